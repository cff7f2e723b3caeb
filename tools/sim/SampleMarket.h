// The sample market: securities of both exchanges for the simulated servers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Tickerbook.h"

namespace sim {

using common::InnerCodeOf;

// The market byte of money-market funds in the code table.
inline constexpr std::uint8_t kMoneyFundMarket = 7;

// One security of the sample market, as the simulated servers describe it.
struct SampleSecurity {
    std::string code;                // "600000"
    std::uint8_t market = 0;         // 1 Shanghai, 2 Shenzhen, 7 money-market funds
    std::uint8_t kind = 0;           // code-table kind (common::kKind...)
    std::string name;                // UTF-8
    std::string nameGb;              // the name as stored: GB2312 bytes
    std::string pinyin;              // initials, upper-case ("DTYH")
    float prevClose = 0;             // yuan
    float totalShares = 0;           // in 10,000 shares (a bond's: bonds issued)
    float circulatingShares = 0;     // in 10,000 shares (a bond's: bonds outstanding)
    float volumeRatioBase = 0;       // average volume of the past days, in lots of 100 shares
    std::string industry;            // industry code ("C5") of a share; empty for others
    std::int32_t historyWord = 0;    // highest byte 3: left out of bulk history downloads
    // Warrants and convertible bonds: the underlying share; warrants: 'C' call or 'P' put.
    std::string underlyingCode;
    std::uint8_t underlyingMarket = 0;
    char warrantSide = 0;

    std::int64_t InnerCode() const { return InnerCodeOf(code, market, kind); }
    common::TTickerbookItem ToItem() const;
};

// Whether the exchanges trade on a day yyyymmdd: a weekday other than New Year's Day, Labour Day,
// the National Day week (1-7 October) and the spring festival week.
bool IsTradingDay(std::int32_t ymd);
// The last trading day on or before yyyymmdd.
std::int32_t LatestTradingDay(std::int32_t ymd);
// The machine's local date, yyyymmdd: the day the simulated servers' programs trade on unless told
// another (the client compares its code table's date with the same local date).
std::int32_t MachineDate();
// Whether yyyymmdd is a date the sample market can trade up to (from 1990 on).
bool IsValidSampleDate(std::int32_t ymd);
// The day the simulated servers' programs trade on: the last trading day up to yyyymmdd, or up to
// the machine's date for 0.
std::int32_t SampleDayOf(std::int32_t ymd);

// Shares in one lot of a code-table kind: 10 for bonds and repos, 100 otherwise.
float LotShares(std::uint8_t kind);
// A share under special treatment ("ST" or "*ST" before its name): daily limits of 5 %.
bool IsSpecialTreatment(const SampleSecurity& security);

// How wide the sample's figures run: a mid-sized market's, or as wide as a real market reaches
// (amounts of 12 integer digits, growth rates from a tiny base in the millions of percent, each
// name as long as the shortest field that holds it, plans of three lines). The same model gives both.
enum class SampleFigures { Normal, MarketWide };
// A market-wide fund is one of the largest: 150 thousand million units.
inline constexpr double kSampleWideFundUnits = 1.5e11;
// A fund's units: a thousand million (a market-wide fund's kSampleWideFundUnits), each fund up to
// 40 % under by its code in steps of a thousandth, so that no two funds hold the same units.
double SampleFundUnitsOf(std::string_view code, SampleFigures figures);

struct SampleMarketOptions {
    std::uint32_t seed = 1;
    int securities = 200;            // 20 to 5,000
    std::int32_t tradeDate = 20261214;  // yyyymmdd; a day without trading moves back to the last trading day
    // Market-wide: the funds' units those of the market-wide fundamentals, and what the market
    // server works out of its reports (its finance file, the quotes' ratios) of market-wide figures.
    SampleFigures figures = SampleFigures::Normal;
};

// The share reform of the market's first nine listed A shares (those with a capital and a price, in
// the market's order): two of three carried it out, their non-tradable shares listed in the years
// after it, so that today their whole capital floats; the third has not yet.
inline constexpr std::size_t kSampleReformShares = 9;
inline bool SampleReformCarriedOut(std::size_t place) { return place < kSampleReformShares && place % 3 != 2; }

// A small but complete market, the same for the same options: the Shanghai composite (000001) and
// the Shenzhen component index (399001) and, from 100 securities on, every other index the client
// links to, A and B shares of both markets,
// funds (the closed-end fund 500001 first and, from two Shanghai funds on, a money-market fund),
// government, corporate and convertible bonds, repos, call and put warrants on shares.
class SampleMarket {
public:
    static constexpr int kMinSecurities = 20;
    static constexpr int kMaxSecurities = 5000;

    explicit SampleMarket(const SampleMarketOptions& options = {});

    std::int32_t TradeDate() const { return tradeDate_; }
    std::int32_t PrevTradeDate() const { return prevTradeDate_; }
    SampleFigures Figures() const { return figures_; }
    // In ascending inner-code order.
    const std::vector<SampleSecurity>& Securities() const { return securities_; }
    const SampleSecurity* Find(std::string_view code, std::uint8_t market) const;

    // Tells this market from every other of the process (a copy holds the same figures and keeps
    // it), so that what is worked out from a market can be kept for it.
    std::uint64_t Identity() const { return identity_; }

    common::CodeTableFile CodeTable() const;
    // Writes "CodeTable.dat" (compressed) as the market server delivers it; false when it cannot.
    bool WriteCodeTable(const std::filesystem::path& file) const;

private:
    std::uint64_t identity_ = 0;
    std::int32_t tradeDate_ = 0;
    std::int32_t prevTradeDate_ = 0;
    SampleFigures figures_ = SampleFigures::Normal;
    std::vector<SampleSecurity> securities_;
    std::map<std::pair<std::string, std::uint8_t>, std::size_t, std::less<>> byCode_;
};

// What is worked out once from a market and kept for it, for the newest market asked about only (a
// process that makes many markets keeps one): a table over the securities that many pages and
// replies ask for. A market is known by its identity and where its securities lie, so a copy
// works out its own (what is kept may point into the securities).
template <class Value>
class KeptPerMarket {
public:
    template <class Make>
    std::shared_ptr<const Value> Of(const SampleMarket& market, Make&& make) {
        const Key key{market.Identity(), market.Securities().data()};
        {
            std::lock_guard guard(lock_);
            if (value_ && key_ == key) return value_;
        }
        auto value = std::make_shared<const Value>(make());
        std::lock_guard guard(lock_);
        key_ = key;
        value_ = value;
        return value;
    }

private:
    using Key = std::pair<std::uint64_t, const SampleSecurity*>;
    std::mutex lock_;
    Key key_{};
    std::shared_ptr<const Value> value_;
};

}  // namespace sim
