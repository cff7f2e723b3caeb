// A stock's finance block as the finance file keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "common/RecordCodec.h"

namespace velmora {

// A stock's finance figures: the 123-byte block of a "System\Finance.dat" record, copied
// unchanged into the stock record.
struct TFinanceBlock {
    float totalShares = 0;                 // 0: in 10,000s
    std::array<float, 6> figures{};        // 4: balance-sheet and income figures of the price table
    float netProfit = 0;                   // 28: yuan
    std::int32_t shareholders = 0;         // 32
    std::int32_t reportDate = 0;           // 36: yyyymmdd
    float earningsPerShare = 0;            // 40
    std::array<float, 4> ratios{};         // 44: further per-share and ratio figures
    std::array<char, 9> underlyingCode{};  // 60: bonds and warrants
    std::uint8_t underlyingMarket = 0;     // 69
    std::uint8_t bondType = 0;             // 70: 1 bond, 2 convertible, 3 repo
    float couponRate = 0;                  // 71
    float conversionPrice = 0;             // 75
    std::int32_t valueDate = 0;            // 79
    std::int32_t maturityDate = 0;         // 83
    std::uint8_t conversionAllowed = 0;    // 87
    std::uint8_t putAllowed = 0;           // 88
    std::int32_t stdBondRate = 0;          // 89: standard-bond conversion rate
    std::uint8_t subscribeAllowed = 0;     // 93
    std::uint8_t redeemAllowed = 0;        // 94
    std::uint8_t statusCode = 0;           // 95: the security's status character ('g' trading normally)
    std::int32_t exercisePrice = 0;        // 96
    std::uint8_t exerciseStyle = 0;        // 100: letter, American or European
    std::int32_t exerciseRatio = 0;        // 101
    std::int32_t exerciseStart = 0;        // 105
    std::int32_t exerciseEnd = 0;          // 109
    std::array<std::uint8_t, 9> unread{};  // 113
    std::uint8_t warrantSide = 0;          // 122: 'C' call, 'P' put

    static constexpr std::size_t kSize = 123;
    static constexpr auto Fields() {
        using T = TFinanceBlock;
        return std::tuple{&T::totalShares, &T::figures, &T::netProfit, &T::shareholders, &T::reportDate,
                          &T::earningsPerShare, &T::ratios, &T::underlyingCode, &T::underlyingMarket, &T::bondType,
                          &T::couponRate, &T::conversionPrice, &T::valueDate, &T::maturityDate,
                          &T::conversionAllowed, &T::putAllowed, &T::stdBondRate, &T::subscribeAllowed,
                          &T::redeemAllowed, &T::statusCode, &T::exercisePrice, &T::exerciseStyle, &T::exerciseRatio,
                          &T::exerciseStart, &T::exerciseEnd, &T::unread, &T::warrantSide};
    }
    bool operator==(const TFinanceBlock&) const = default;
};
VELMORA_RECORD_SIZE(TFinanceBlock, 123);

// The texts of the status characters of the finance block.
struct TSecurityStatus {
    char code;
    std::string_view text;
};
inline constexpr std::array<TSecurityStatus, 9> kSecurityStatuses{{
    {'>', "停牌"}, {'?', "恢复"}, {'e', "首日上市"}, {'f', "增发新股"}, {'g', "正常状态"},
    {'h', "上网定价发行"}, {'i', "上网竞价发行"}, {'j', "国债挂牌分销"}, {'k', "长期停牌"},
}};

// The text of a status character; "未知" for one the table does not hold.
constexpr std::string_view SecurityStatusTextOf(std::uint8_t code) {
    for (const TSecurityStatus& status : kSecurityStatuses)
        if (static_cast<std::uint8_t>(status.code) == code) return status.text;
    return "未知";
}

}  // namespace velmora
