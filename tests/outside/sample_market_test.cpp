// Tests of the simulated servers' sample market.
#include "tools/sim/SampleMarket.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/GbText.h"

namespace {

// Takes each security's 64-bit inner code apart and compares every part with the fields it was
// built from. The low 32 bits are the code's digits read as hexadecimal. The high 32 bits hold,
// from the lowest byte up, the market, a 1, the kind and another 1. Share 600000 of Shanghai (kind
// 2, market 1) thus gives 0x0102010100600000.
TEST(SampleMarket, InnerCodeRulesHoldForEveryKindAndMarket) {
    // Even the 20-security market has to fit all the combinations asked for below: ten kinds, four
    // of them in both markets, which makes at least 14 securities.
    for (int size : {20, 5000}) {
        sim::SampleMarket market(sim::SampleMarketOptions{11, size, 20261214});
        ASSERT_EQ(market.Securities().size(), static_cast<std::size_t>(size));
        std::set<std::pair<int, int>> kindsAndMarkets;
        std::set<std::int64_t> codes;
        for (const auto& s : market.Securities()) {
            SCOPED_TRACE(s.code);
            const std::int64_t code = s.InnerCode();
            // The base is 16, not 10: "399001" must give 0x00399001, so the decimal digits stay
            // readable in the hexadecimal inner code.
            EXPECT_EQ(common::InnerCodeLow(code), static_cast<std::int32_t>(std::stoul(s.code, nullptr, 16)));
            // Made unsigned before the shifts, so that the byte masks below work on plain bits
            // without a sign. The shift binds tighter than the &, so high >> 8 & 0xFF is the
            // second-lowest byte.
            const auto high = static_cast<std::uint32_t>(common::InnerCodeHigh(code));
            EXPECT_EQ(high & 0xFF, s.market);
            EXPECT_EQ(high >> 8 & 0xFF, 1u);
            EXPECT_EQ(high >> 16 & 0xFF, s.kind);
            EXPECT_EQ(high >> 24, 1u);
            // insert reports false in second when the code is already in the set, which is how two
            // securities with one inner code show up.
            EXPECT_TRUE(codes.insert(code).second) << "inner code twice";
            kindsAndMarkets.insert({s.kind, s.market});
        }
        // One of the markets 1 and 2 is enough here. A kind found only under some other market
        // number would fail. There is no kind 9 in the list.
        for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
            EXPECT_TRUE(kindsAndMarkets.count({kind, 1}) || kindsAndMarkets.count({kind, 2})) << size << " " << kind;
        }
        // These four kinds have to be present in Shanghai and in Shenzhen at once, whatever the
        // size.
        for (int kind : {1, 2, 4, 6}) {
            EXPECT_TRUE(kindsAndMarkets.count({kind, 1}) && kindsAndMarkets.count({kind, 2})) << size << " " << kind;
        }
        const sim::SampleSecurity* sh = market.Find("000001", 1);
        const sim::SampleSecurity* sz = market.Find("399001", 2);
        // Both pointers are followed just below, so a missing index has to end the test here.
        ASSERT_TRUE(sh && sz);
        EXPECT_EQ(sh->InnerCode(), 0x0101010100000001);
        EXPECT_EQ(sz->InnerCode(), 0x0101010200399001);
    }
}

TEST(SampleMarket, HoldsEveryIndexTheClientLinksTo) {
    // The market menus, the index K-line menu, the typed index commands and the home page's links.
    const std::pair<const char*, std::uint8_t> linked[] = {
        {"000001", 1}, {"000002", 1}, {"000003", 1}, {"000010", 1}, {"000011", 1}, {"000016", 1}, {"000300", 1},
        {"399001", 2}, {"399002", 2}, {"399003", 2}, {"399004", 2}, {"399106", 2}, {"399305", 2},
    };
    const sim::SampleMarket market;  // the size the demo's server uses
    for (const auto& [code, exchange] : linked) {
        // The exchange is part of the key, because a code text alone is ambiguous: "000001" is the
        // composite index in Shanghai and an ordinary share in Shenzhen.
        const sim::SampleSecurity* index = market.Find(code, exchange);
        ASSERT_NE(index, nullptr) << code;
        EXPECT_EQ(index->kind, common::kKindIndex) << code;
    }
}

// The fund must be there even in the smallest market, and it has to take one of the requested
// places: the total still equals the size asked for.
TEST(SampleMarket, HoldsTheFundArchivesDefaultFundAtEverySize) {
    for (int size : {20, 200, 5000}) {
        const sim::SampleMarket market(sim::SampleMarketOptions{1, size, 20261214});
        const sim::SampleSecurity* fund = market.Find("500001", common::kMarketShanghai);
        ASSERT_NE(fund, nullptr) << size;
        EXPECT_EQ(fund->kind, common::kKindFund) << size;
        EXPECT_EQ(market.Securities().size(), static_cast<std::size_t>(size));
    }
}

TEST(SampleMarket, SameSeedSameBytes) {
    // Encodes the code table of a 400-security market. The size and date are fixed, so the seed is
    // the one thing that can make two results differ. EXPECT_TRUE is used because an ASSERT cannot
    // stand in a lambda that returns a value.
    auto bytes = [](std::uint32_t seed) {
        platform::Bytes out;
        EXPECT_TRUE(sim::SampleMarket(sim::SampleMarketOptions{seed, 400, 20261214}).CodeTable().Encode(out));
        return out;
    };
    EXPECT_EQ(bytes(3), bytes(3));
    EXPECT_NE(bytes(3), bytes(4));
}

TEST(SampleMarket, DatesNamesAndUnderlyings) {
    sim::SampleMarket market(sim::SampleMarketOptions{2, 1000, 20261213});  // a Sunday
    // A date on a weekend falls back to the last weekday: Sunday the 13th gives Friday the 11th as
    // trading date and Thursday the 10th as the one before.
    EXPECT_EQ(market.TradeDate(), 20261211);
    EXPECT_EQ(market.PrevTradeDate(), 20261210);
    // From a Monday the previous trading date has to step over the weekend, from the 14th to
    // Friday the 11th.
    EXPECT_EQ(sim::SampleMarket(sim::SampleMarketOptions{2, 20, 20261214}).PrevTradeDate(), 20261211);
    for (const auto& s : market.Securities()) {
        SCOPED_TRACE(s.code);
        EXPECT_FALSE(s.name.empty());
        EXPECT_EQ(platform::GbToUtf8(s.nameGb), s.name);  // every name has its GB2312 form
        // The code table keeps the name in 33 bytes and the pinyin in 22, so these limits leave
        // room for a closing zero in each field.
        EXPECT_LE(s.nameGb.size(), 32u);
        EXPECT_LE(s.pinyin.size(), 21u);
        EXPECT_GT(s.prevClose, 0.0f);
        // Kinds 3, 5 and 10 depend on another security. Its code and market must lead to an A
        // share of the same market that really is in the sample, and securities of the other kinds
        // must leave the underlying code empty.
        bool tied = s.kind == 3 || s.kind == 5 || s.kind == 10;
        if (tied) {
            const sim::SampleSecurity* under = market.Find(s.underlyingCode, s.underlyingMarket);
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->kind, common::kKindAShare);
            EXPECT_EQ(under->market, s.market);
        } else {
            EXPECT_TRUE(s.underlyingCode.empty());
        }
        // Of the tied kinds, these two also carry a side: 'C' for kind 3 and 'P' for kind 5.
        if (s.kind == 3 || s.kind == 5) {
            EXPECT_EQ(s.warrantSide, s.kind == 3 ? 'C' : 'P');
        }
    }
    EXPECT_EQ(market.Find("000001", 1)->name, "上证指数");
}

// The sample's companies are invented: no security of a small or of the largest market is named
// after a well-known real firm, a bank and a broker least of all.
TEST(SampleMarket, NamesAreInvented) {
    // Matched against the beginning of a name only, so a name may still hold one of these words
    // further on.
    static constexpr const char* kReal[] = {"国泰", "安信", "中国", "中信", "国信", "光大", "华泰", "华安",
                                            "海信", "长安", "中金", "中远", "国金", "恒大", "东海", "中泰"};
    for (const int size : {200, 5000}) {
        // Only the size is set; the seed and the date keep their defaults.
        const sim::SampleMarket market(sim::SampleMarketOptions{.securities = size});
        for (const auto& s : market.Securities()) {
            // Indexes are exempt, since they carry real names such as "上证指数".
            if (s.kind == common::kKindIndex) continue;
            std::string_view name = s.name;
            // The marks stand before the company's name, so they are taken off first. Otherwise
            // "ST" followed by a listed name would slip past the prefix comparison.
            for (const std::string_view mark : {"*ST", "ST"})
                if (name.starts_with(mark)) name.remove_prefix(mark.size());
            for (const char* real : kReal) EXPECT_FALSE(name.starts_with(real)) << s.code << " " << s.name;
        }
    }
}

// A name tells one security: no two securities of the demo's market share a name, and the
// government bonds of any market (a Shenzhen one numbers on after the Shanghai ones) neither.
TEST(SampleMarket, NoTwoSecuritiesShareAName) {
    for (const int size : {20, 200, 1000, 5000}) {
        const sim::SampleMarket market(sim::SampleMarketOptions{.securities = size});
        std::map<std::string, std::string> seen;  // name -> code
        for (const auto& s : market.Securities()) {
            // In markets of more than 200 securities only the government bonds are compared, so
            // there the other kinds may repeat a name.
            if (size > 200 && s.kind != common::kKindGovernmentBond) continue;
            // emplace keeps the first entry when the name is already known. The iterator then
            // points at the earlier holder, and the message can give both codes.
            if (const auto [it, added] = seen.emplace(s.name, s.code); !added)
                ADD_FAILURE() << size << ": " << it->second << " and " << s.code << " both " << s.name;
        }
    }
}

}  // namespace
