// The sample market's base data as the server delivers it.
#include "tools/sim/SampleBaseData.h"

#include <cmath>
#include <map>

#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/SampleShareFinance.h"
#include "tools/sim/SampleTrading.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

using common::kKindAShare;

platform::Bytes Pack(const platform::Bytes& plain) {
    platform::MemoryStream packed;
    common::PackStreamTo(platform::MemoryStream(plain), packed, common::PackLevel::Default);
    return packed.TakeData();
}

std::string Line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const auto& f : fields) line += (line.empty() ? "" : ",") + f;
    return line + "\r\n";
}

std::string SampleBaseDataFigure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Hundredths of yuan per 10 shares make thousandths per share.
std::string PerShareFigure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::uint8_t BondType(std::uint8_t kind) {
    switch (kind) {
        case common::kKindGovernmentBond:
        case common::kKindCorporateBond: return 1;
        case common::kKindConvertibleBond: return 2;
        case common::kKindRepo: return 3;
        default: return 0;
    }
}

// A money amount of the finance block (yuan, a single): the single nearest to `yuan` among those
// whose ten-thousands, rounded half away from zero as the 财 tab and the price table round them,
// are the amount's own. From 2^24 yuan on a single steps by more than a yuan, so the plain nearest
// one may read a 万 apart from the pages (4,288,707.58万 carried as 4,288,707.38万); beyond 2^37
// yuan its steps are wider than a 万 and the nearest is the closest it comes.
float AmountSingle(double yuan) {
    const double wan = std::round(yuan / 10000);
    const float nearest = static_cast<float>(yuan);
    const auto reads = [&](float f) { return std::round(double(f) / 10000) == wan; };
    if (reads(nearest)) return nearest;
    const float next = std::nextafter(nearest, wan * 10000 > double(nearest) ? HUGE_VALF : -HUGE_VALF);
    return reads(next) ? next : nearest;
}

// The status character of a security that trades as usual ("正常状态"): every one of the sample,
// those under special treatment too (they trade, within narrower limits).
constexpr std::uint8_t kTradingNormally = 'g';

// One 133-byte finance record: code, market and the 123-byte block. A share's figures are those of
// its newest report, as its fundamentals pages show them.
void WriteFinance(platform::ByteWriter& w, const SampleMarket& market, const SampleSecurity& s, bool financial) {
    const std::int32_t tradeDate = market.TradeDate();
    const std::int32_t year = tradeDate / 10000;
    const bool warrant = s.kind == common::kKindCallWarrant || s.kind == common::kKindPutWarrant;
    const bool share = HasShareFinance(s);
    SampleShareFinance f = share                            ? SampleShareFinanceOf(market, s, financial)
                           : s.kind == common::kKindFund ? SampleFundFinanceOf(s, tradeDate)
                                                         : SampleShareFinance{};
    const bool bond = BondType(s.kind) == 1 || BondType(s.kind) == 2;
    // A bond's shares are the bonds issued, dated as its outstanding amount (the code table's).
    if (bond) f.reportDate = SampleBondOutstandingDate(tradeDate);
    w.FixedString(s.code, 9);
    w.U8(s.market);
    w.F32(s.totalShares);                                              // 0: total shares (10,000s)
    // 4: total and current assets, net assets per share, revenue, a figure no column shows, total profit
    w.F32(AmountSingle(f.totalAssets));
    w.F32(AmountSingle(f.currentAssets));
    w.F32(static_cast<float>(f.netAssetsPerShare));
    w.F32(AmountSingle(f.revenue));
    w.F32(0);
    w.F32(AmountSingle(f.totalProfit));
    w.F32(AmountSingle(f.netProfit));                                  // 28
    w.I32(f.shareholders);                                             // 32: shareholders
    w.I32(f.reportDate);                                               // 36: report date
    w.F32(static_cast<float>(f.earningsPerShare));                     // 40: earnings per share
    // 44: current and quick ratio, last year's and this year's earnings per share
    for (double ratio : {f.currentRatio, f.quickRatio, f.lastYearEarnings, f.earningsPerShare}) w.F32(share ? static_cast<float>(ratio) : 0);
    w.FixedString(s.underlyingCode, 9);                                // 60
    w.U8(s.underlyingMarket);                                          // 69
    w.U8(BondType(s.kind));                                            // 70
    // 71: a bond's terms, as its fundamentals pages state them
    SampleBondTerms terms = bond ? SampleBondTermsOf(s, tradeDate) : SampleBondTerms{};
    if (BondType(s.kind) == 3) terms = {.start = (year - 2) * 10000 + 301, .maturity = (year + 4) * 10000 + 301, .coupon = 3.5};
    w.F32(static_cast<float>(terms.coupon));                           // 71: coupon
    // 75: conversion price, the one in force (its pages' 转股价格)
    w.F32(s.kind == common::kKindConvertibleBond ? static_cast<float>(SampleConversionPriceAt(market, s, tradeDate)) : 0);
    w.I32(terms.start);                                                // 79: value date
    w.I32(terms.maturity);                                             // 83: maturity
    w.U8(s.kind == common::kKindConvertibleBond);                      // 87: conversion allowed
    w.U8(s.kind == common::kKindConvertibleBond);                      // 88: put-back allowed
    w.I32(BondType(s.kind) == 1 ? 95 : 0);                             // 89: standard-bond rate
    w.U8(0);                                                           // 93
    w.U8(0);                                                           // 94
    w.U8(kTradingNormally);                                            // 95: status
    w.I32(warrant ? static_cast<std::int32_t>(s.prevClose * 1000) : 0);  // 96: exercise price
    w.U8(warrant ? 'E' : 0);                                           // 100
    w.I32(warrant ? 1 : 0);                                            // 101
    w.I32(warrant ? year * 10000 + 601 : 0);                           // 105
    w.I32(warrant ? year * 10000 + 607 : 0);                           // 109
    w.Zeros(9);                                                        // 113
    w.U8(static_cast<std::uint8_t>(s.warrantSide));                    // 122
}

void WriteCatalog(platform::ByteWriter& w, std::int32_t id, std::string_view nameUtf8, std::int32_t parent,
                  std::uint8_t level, std::uint8_t kind) {
    w.I32(id);
    w.ShortString(platform::Utf8ToGb(nameUtf8), 51);
    w.I32(parent);
    w.U8(level);
    w.U8(kind);
    w.Zeros(2);
}

// stocks.dat numbers a security by its code digits, plus 1,000,000 in Shenzhen.
std::int32_t SampleBaseDataSecurityNumber(const SampleSecurity& s) {
    return std::stoi(s.code) + (s.market == common::kMarketShenzhen ? 1000000 : 0);
}

}  // namespace

SampleBaseData::SampleBaseData(const SampleMarket& market) : TradeDate(market.TradeDate()) {
    const SampleFiguresScope figures(market);
    const common::CodeTableFile table = market.CodeTable();
    platform::ByteWriter items(CodeTableItems);
    for (const auto& item : table.items) common::CodeTableFile::EncodeItem(item, items);
    platform::Bytes plain;
    table.Encode(plain);
    CodeTable = Pack(plain);

    platform::ByteWriter finance(FinanceRecords);
    platform::Bytes catalogs;
    platform::ByteWriter catalogWriter(catalogs);
    platform::Bytes members;
    platform::ByteWriter memberWriter(members);
    WriteCatalog(catalogWriter, kIndustryBoards, "行业板块", 0, 1, 1);
    WriteCatalog(catalogWriter, kRegionBoards, "地区板块", 0, 1, 1);
    WriteCatalog(catalogWriter, kShanghaiBoard, "上海", kRegionBoards, 2, 1);
    WriteCatalog(catalogWriter, kShenzhenBoard, "深圳", kRegionBoards, 2, 1);
    std::map<std::string, std::int32_t> industries;

    std::size_t shares = 0;
    for (const auto& s : market.Securities()) {
        if (s.kind == common::kKindIndex) continue;
        WriteFinance(finance, market, s, SampleFinancialCompany(s));
        if (s.kind != kKindAShare) continue;
        const std::size_t k = shares++;
        // The dividends and rights issues the share's dividend page lists, as its day bars drop at them.
        // Share counts stay per 10 shares; the cash dividend goes per share, in yuan, as the charts
        // add it to the prices.
        if (const auto exRights = SampleExRightsOf(market, s); !exRights.empty()) {
            ExRightsText += s.code + "\r\n" + std::to_string(exRights.size()) + "\r\n";
            for (const SampleExRight& e : exRights)
                ExRightsText += Line({std::to_string(e.date), SampleBaseDataFigure(e.bonus), SampleBaseDataFigure(e.reserve),
                                      PerShareFigure(e.cash / 10), SampleBaseDataFigure(e.rights),
                                      SampleBaseDataFigure(e.rightsPrice), "0"});
        }
        if (k % 4 == 0) {  // a former name
            HistoryNamesText += s.code + "\r\n2\r\n";
            const std::string plain = s.name.substr(s.name.starts_with("*ST") ? 3 : s.name.starts_with("ST") ? 2 : 0);
            HistoryNamesText += Line({platform::Utf8ToGb("S" + plain.substr(0, 6) + "实业"), "19990701", "0"});
            HistoryNamesText += Line({s.nameGb, "20060102", "0"});
        }
        auto [at, added] = industries.emplace(s.industry, 100 + static_cast<std::int32_t>(industries.size()));
        if (added) WriteCatalog(catalogWriter, at->second, SampleIndustryName(s.industry), kIndustryBoards, 2, 1);
        const std::int32_t region = s.market == common::kMarketShanghai ? kShanghaiBoard : kShenzhenBoard;
        memberWriter.I32(SampleBaseDataSecurityNumber(s));
        memberWriter.U8(1);
        memberWriter.U16(2);
        memberWriter.I32(at->second);
        memberWriter.I32(region);
    }
    platform::Bytes financePlain;
    platform::ByteWriter financeFile(financePlain);
    financeFile.U16(static_cast<std::uint16_t>(FinanceCount()));
    financeFile.Write(FinanceRecords);
    Finance = Pack(financePlain);
    Catalogs = Pack(catalogs);
    CatalogMembers = Pack(members);
}

}  // namespace sim
