// The HTTP test server's fundamentals tree read with the client's own decoders: its figures agree
// wherever two files describe the same thing, and every page of the sample securities has files.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "common/InnerCode.h"
#include "common/TestFolder.h"
#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/BondFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/core/decoders/ShareReformFiles.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "hub/ChannelHarness.h"
#include "quote/hub/basedata/SecurityBaseData.h"
#include "quote/hub/info/InstantMessages.h"
#include "quote/hub/level2/Level2Replies.h"
#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/store/BaseDataFiles.h"
#include "quote/hub/store/HistoryTextFiles.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/charts/technical/BaseKLine.h"
#include "platform/GbText.h"
#include "tools/sim/FaultPlan.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleBaseData.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleInfoFiles.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleReportLayouts.h"
#include "tools/sim/http/SampleTextF10Files.h"

using namespace f10;
using namespace f10test;

namespace {

// One tree for every case: the demo's server writes the whole market.
class SampleFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TestFolder;
        market_ = new sim::SampleMarket;
        files_ = new sim::SampleF10Files(sim::WriteSampleF10Files(*market_, folder_->Path()));
    }
    static void TearDownTestSuite() {
        delete files_;
        delete market_;
        delete folder_;
    }

    static std::filesystem::path Root() { return folder_->Path(); }
    static const sim::SampleMarket& Market() { return *market_; }
    static const sim::F10SampleRoles Roles() { return sim::SampleF10Roles(*market_); }
    // What a company does, as its name says: a bank, a securities company or a general company.
    enum class Kind { General, Bank, Securities };
    static Kind KindByName(const sim::SampleSecurity& s) {
        return s.name.ends_with("银行") ? Kind::Bank : s.name.ends_with("证券") ? Kind::Securities : Kind::General;
    }
    // The first Shanghai share of a general company (its statements in the general layouts).
    static const sim::SampleSecurity* GeneralShare() {
        for (const sim::SampleSecurity& s : market_->Securities())
            if (s.kind == common::kKindAShare && s.market == common::kMarketShanghai && KindByName(s) == Kind::General &&
                !sim::IsSpecialTreatment(s))
                return &s;
        return nullptr;
    }

    static platform::Bytes Content(const std::filesystem::path& file) {
        const std::string packed = ReadFile(file);
        platform::Bytes content;
        EXPECT_TRUE(UnpackF10(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), content))
            << file;
        return content;
    }
    template <typename Record>
    static Record Load(const std::filesystem::path& file, void (*load)(std::span<const std::uint8_t>, Record&)) {
        Record rec;
        load(Content(file), rec);
        return rec;
    }
    static std::vector<std::uint32_t> Dates(const std::filesystem::path& list) {
        TF10DateListRec dates;
        LoadDateList(Content(list), dates);
        return dates.Dates;
    }
    static std::string Utf8(std::string_view gb) { return platform::GbToUtf8(std::string(gb)); }

    static inline TestFolder* folder_ = nullptr;
    static inline sim::SampleMarket* market_ = nullptr;
    static inline sim::SampleF10Files* files_ = nullptr;
};

}  // namespace

TEST_F(SampleFigures, TheNewSampleSecuritiesAreThere) {
    const auto roles = Roles();
    ASSERT_EQ(roles.convertibleBonds.size(), 2u);
    ASSERT_NE(roles.financial, nullptr);
    EXPECT_EQ(roles.financial->industry, "I");
    EXPECT_EQ(roles.financial->code, "600002");
    EXPECT_EQ(roles.convertibleBonds[1]->code, "110002");
    ASSERT_NE(roles.specialTreatment, nullptr);
    EXPECT_EQ(roles.specialTreatment->code, "600005");
}

// The sample's holders are invented, as its companies are: no list names a well-known real
// institution (a fund's, a bond's and every share's holders, with either kind of figures).
TEST_F(SampleFigures, TheHoldersAreInvented) {
    static constexpr const char* kReal[] = {"中信", "中国人寿", "工商银行", "建设银行", "农业银行", "中国银行", "招商", "平安",
                                            "社保", "汇金", "中国证券金融", "香港中央结算", "太平洋人寿", "新华人寿", "泰康",
                                            "上证50交易型", "沪深300交易型", "基本养老保险",
                                            // cities, whose investment companies are real firms
                                            "武汉", "苏州", "无锡", "宁波", "佛山", "青岛", "成都", "厦门", "合肥", "长沙", "南京",
                                            "杭州", "温州", "大连", "烟台", "常州"};
    const auto roles = Roles();
    const std::uint32_t newest = files_->reportDates.front();
    for (const sim::SampleFigures figures : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
        const sim::SampleFiguresScope scope(figures, Market().TradeDate());
        std::set<std::string> named;
        for (const sim::SampleSecurity& s : Market().Securities())
            if (s.kind == common::kKindAShare)
                for (const auto list : {sim::SampleHolderList::All, sim::SampleHolderList::Tradable})
                    for (const auto& h : sim::SampleTopHolders(s, list, newest)) named.insert(h.name);
        for (const auto& [fund, list] : {std::pair{roles.fund, sim::SampleHolderList::Fund}, std::pair{roles.convertibleBond, sim::SampleHolderList::Bond}})
            for (const auto& h : sim::SampleTopHolders(*fund, list, newest)) named.insert(h.name);
        for (const auto name : sim::SampleFundHolders()) named.insert(std::string(name));
        for (const std::string& name : named)
            for (const char* real : kReal) EXPECT_EQ(name.find(real), std::string::npos) << name;
    }
}

// Top-ten holder lists of every kind: named holders ranked by holding, the ratio each holding's
// part of the base it is measured against, the count of accounts the profile's and the last
// periods' newest, other holdings naming securities of the right kind.
TEST_F(SampleFigures, HolderListsAreRankedAndAgreeWithTheProfile) {
    const auto roles = Roles();
    struct Case {
        const sim::SampleSecurity* security;
        std::string folder;
        void (*load)(std::span<const std::uint8_t>, TTop10HolderDataRec&);
        bool tradable;
        std::uint8_t otherKind;
    };
    std::vector<Case> cases;
    for (const sim::SampleSecurity* share : {roles.share, roles.financial, roles.specialTreatment}) {
        if (!share) continue;
        cases.push_back({share, "Stock/SDGD", TStockSDGDFile::LoadTop10Holders, false, common::kKindAShare});
        cases.push_back({share, "Stock/LTGD", TStockLTGDFile::LoadTop10Holders, true, common::kKindAShare});
    }
    for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund})
        cases.push_back({fund, "Fund/SDCY", TFundSDCYFile::LoadTop10Holders, false, common::kKindFund});
    for (const sim::SampleSecurity* bond : roles.convertibleBonds)
        cases.push_back({bond, "Debt/ZZ/SDCY", TDEBT_ZZ_SDCYFile::LoadTop10Holders, false, common::kKindAShare});

    const std::regex counter("(股东|持有人)[0-9]+");
    // A company's form with no name before it ("证券股份有限公司").
    const std::regex nameless("(证券|银行|保险|信托|基金)?(股份)?有限(责任)?公司.*");
    for (const Case& c : cases) {
        const auto dir = Root() / c.folder / c.security->code;
        const auto dates = Dates(dir / (c.security->code + "_DateList.F10"));
        ASSERT_FALSE(dates.empty()) << dir;
        // A share's lists are measured against its capital or float at their date (its capital
        // history's report rows), a fund's against its units.
        // A convertible bond's against its bonds outstanding at their date (its issue less the part
        // its conversions page says was converted by then).
        TStockGBJGHistory reports;
        if (c.folder.starts_with("Stock/"))
            TStockGBJGFile::LoadHistory(Content(Root() / "Stock/GBJG" / c.security->code / (c.security->code + "_ReportHistory.F10")), reports);
        TDebt_ZZ_FEBDData conversions;
        if (c.folder.starts_with("Debt/"))
            conversions = Load(Root() / "Debt/ZZ/FEBD" / c.security->code / (c.security->code + "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream);
        for (std::uint32_t date : dates) {
            double base = (c.tradable ? c.security->circulatingShares : c.security->totalShares) * 10000.0;
            for (const auto& row : reports.Rows)
                if (row.Date == date) base = (c.tradable ? row.TradableA : row.Total) * 10000.0;
            if (c.folder.starts_with("Debt/")) {
                base = 0;
                for (const auto& row : conversions.History)
                    if (row.Date == static_cast<std::int32_t>(date)) base = c.security->totalShares * 10000.0 * row.Unconverted / 100;
                EXPECT_GT(base, 0) << c.security->code << " no conversions row of " << date;
            }
            const auto file = dir / (c.security->code + "_" + std::to_string(date) + ".F10");
            const TTop10HolderDataRec rec = Load(file, c.load);
            SCOPED_TRACE(file.string());
            ASSERT_EQ(rec.Holders.size(), 10u);
            std::set<std::string> names;
            double sum = 0;
            for (std::size_t i = 0; i < rec.Holders.size(); ++i) {
                const auto& h = rec.Holders[i];
                const std::string name = Utf8(h.Name.Text());
                EXPECT_FALSE(std::regex_match(name, counter)) << name;
                EXPECT_FALSE(std::regex_match(name, nameless)) << name;
                names.insert(name);
                EXPECT_EQ(h.Rank, i + 1);
                if (i > 0) EXPECT_LT(h.Shares, rec.Holders[i - 1].Shares) << name;
                if (base > 0) EXPECT_NEAR(h.Percent, h.Shares / base * 100, 0.006) << name;
                sum += h.Percent;
                for (const auto& other : h.Others) {
                    const sim::SampleSecurity* held = nullptr;
                    for (const auto& s : Market().Securities())
                        if (std::stoll(s.code) + (s.market == common::kMarketShenzhen ? 1000000 : 0) == other.SecurityNumber)
                            held = &s;
                    ASSERT_NE(held, nullptr) << other.SecurityNumber;
                    EXPECT_EQ(held->kind, c.otherKind) << held->code;
                    EXPECT_NE(held, c.security);
                }
                for (const auto& then : h.History) EXPECT_LE(then.Date, date);
            }
            EXPECT_EQ(names.size(), 10u);
            EXPECT_LE(sum, 100.0);
            // The pie's 其他 of a fund's and a bond's list (100 less the parts, summed as singles) is what
            // the holdings leave, to the cent. (A share's parts are the cents its structure page gives.)
            if (base > 0 && !c.folder.starts_with("Stock/")) {
                float parts = 0;
                double held = 0;
                for (const auto& h : rec.Holders) {
                    parts += static_cast<float>(h.Percent);
                    held += h.Shares;
                }
                char pie[32], left[32];
                std::snprintf(pie, sizeof pie, "%.2f", 100 - static_cast<double>(parts));
                std::snprintf(left, sizeof left, "%.2f", 100 - held / base * 100);
                EXPECT_STREQ(pie, left);
            }
            EXPECT_GT(rec.HolderCount, 0);
            EXPECT_LT(rec.HolderCount, 1e7);
            if (base > 0) EXPECT_NEAR(rec.AverageHolding, base / rec.HolderCount, 0.01);
        }
        const TTop10HolderDataRec newest =
            Load(dir / (c.security->code + "_" + std::to_string(dates.front()) + ".F10"), c.load);
        if (c.folder.starts_with("Stock/")) {
            TStockGSGKData profile;
            LoadStockGSGK(Content(Root() / "Stock/GSGK" / c.security->code / (c.security->code + "_General.F10")), profile);
            EXPECT_EQ(newest.HolderCount, profile.Shareholders) << c.folder << " " << c.security->code;
            TTop10Last12HolderNumRec last12;
            (c.tradable ? TStockLTGDFile::LoadLast12HolderNum
                        : TStockSDGDFile::LoadLast12HolderNum)(Content(dir / (c.security->code + "_Last12.F10")), last12);
            ASSERT_EQ(last12.Periods.size(), 12u);
            EXPECT_EQ(last12.Periods.front().HolderCount, newest.HolderCount);
            // Earlier periods a few percent off the newest, never a runaway count.
            for (const auto& period : last12.Periods)
                EXPECT_NEAR(period.HolderCount, newest.HolderCount, newest.HolderCount * 0.07) << period.Date;
        }
    }
    // A fund's latest changes name the fund by its number (the page's heading shows its name).
    TTop10NewChangeDataRec changes;
    TFundSDCYFile::LoadNewChangeHolders(
        Content(Root() / "Fund/SDCY" / roles.fund->code / (roles.fund->code + "_NewChange.F10")), changes);
    EXPECT_EQ(changes.Stamp, static_cast<std::uint32_t>(std::stoll(roles.fund->code)));
}

// Both funds' balance sheets and income statements: each total the sum of its items, assets =
// liabilities + holders' equity = the net assets plus the liabilities, the unit value the walk's.
TEST_F(SampleFigures, FundStatementsBalance) {
    const auto roles = Roles();
    for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
        SCOPED_TRACE(fund->code);
        const auto sum = [](const auto& values, int from, int to) {
            double total = 0;
            for (int i = from; i <= to; ++i) total += values[static_cast<std::size_t>(i)];
            return total;
        };
        const auto balances = Root() / "Fund/ZCFZ" / fund->code;
        const auto dates = Dates(balances / (fund->code + "_DateList.F10"));
        ASSERT_FALSE(dates.empty());
        for (std::uint32_t date : dates) {
            const auto b = Load(balances / (fund->code + "_" + std::to_string(date) + ".F10"), TFundZCFZFile::LoadFromStream);
            const auto& a = b.Assets;
            const auto& l = b.Liabilities;
            EXPECT_NEAR(a[10], a[11] + a[12], 0.005);
            EXPECT_NEAR(a[13], sum(a, 14, 18), 0.005);
            EXPECT_NEAR(a[19], sum(a, 0, 10) + a[13], 0.005) << date;
            EXPECT_NEAR(l[10], sum(l, 0, 9), 0.005);
            EXPECT_NEAR(l[15], sum(l, 11, 14), 0.005);
            EXPECT_NEAR(l[16], l[10] + l[15], 0.005);
            EXPECT_NEAR(a[19], l[16], 0.005) << date;
            EXPECT_NEAR(a[20], l[15], 0.005);
            EXPECT_GT(l[17], 0.2);
        }
        const auto incomes = Root() / "Fund/LRFP" / fund->code;
        for (std::uint32_t date : Dates(incomes / (fund->code + "_DateList.F10"))) {
            const auto rec = Load(incomes / (fund->code + "_" + std::to_string(date) + ".F10"), TFundLRFPFile::LoadFromStream);
            for (double TFundLRFPRow::*year : {&TFundLRFPRow::ThisYear, &TFundLRFPRow::LastYear}) {
                std::array<double, 45> r{};
                for (std::size_t i = 0; i < r.size(); ++i) r[i] = rec.Rows[i].*year;
                EXPECT_NEAR(r[1], sum(r, 2, 6), 0.005);
                EXPECT_NEAR(r[7], sum(r, 8, 11), 0.005);
                EXPECT_NEAR(r[12], sum(r, 13, 20), 0.005);
                EXPECT_NEAR(r[0], r[1] + r[7] + r[12], 0.005) << date;
                EXPECT_NEAR(r[27], sum(r, 28, 33), 0.005);
                EXPECT_NEAR(r[21], sum(r, 22, 27), 0.005);
                EXPECT_NEAR(r[34], r[0] - r[21], 0.005);
                EXPECT_NEAR(r[37], r[34] + r[35] + r[36], 0.005);
                EXPECT_NEAR(r[42], r[39] + r[40] + r[41], 0.005);
                EXPECT_NEAR(r[44], r[42] - r[43], 0.005);
                EXPECT_GT(r[0], 0);
            }
        }
    }
}

// The share structure: the newest the profile's total and tradable A shares, each report date's
// the capital history's then, every subtotal the sum of its parts, the change history ending at
// today's A shares.
// Every holder of a share holds a class its capital structure of the list's date has, and the
// holders of a class hold no more than the class: for every share of the sample, either figures.
TEST_F(SampleFigures, TheHoldersHoldClassesTheStructureHas) {
    static const std::map<std::string, std::size_t> kClass = {
        {"流通A股", 2}, {"流通B股", 3}, {"流通H股", 4}, {"国家股", 8}, {"境内法人股", 9}, {"国有法人股", 11}, {"募集法人股", 13}, {"转配股", 16}};
    for (const sim::SampleFigures figures : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
        const sim::SampleFiguresScope scope(figures, Market().TradeDate());
        std::vector<std::string> faults;
        for (const sim::SampleSecurity& s : Market().Securities()) {
            if (s.kind != common::kKindAShare || !(s.totalShares > 0) || !(s.prevClose > 0)) continue;
            const auto changes = sim::SampleCapitalChanges(Market(), s, false);
            for (const std::uint32_t date : sim::SampleListedReportDates(Market(), s, files_->reportDates)) {
                const auto structure = sim::SampleShareStructureAt(s, sim::SampleCapitalAt(changes, date));
                std::map<std::string, double> held;
                for (const auto& h : sim::SampleTopHolders(s, sim::SampleHolderList::All, date)) held[h.type] += h.shares;
                for (const auto& [type, shares] : held) {
                    const std::string where = s.code + " " + std::to_string(date) + " " + type + " ";
                    const auto of = kClass.find(type);
                    if (of == kClass.end() || !(structure[of->second] > 0))
                        faults.push_back(where + "not in the structure");
                    else if (shares > structure[of->second] * 10000 + 0.5)
                        faults.push_back(where + std::to_string(shares) + " > " + std::to_string(structure[of->second] * 10000));
                }
            }
        }
        EXPECT_TRUE(faults.empty()) << static_cast<int>(figures) << ": " << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
    }
}

TEST_F(SampleFigures, TheShareStructureAgreesWithTheProfile) {
    const auto roles = Roles();
    for (const sim::SampleSecurity* share : {Market().Find("600000", common::kMarketShanghai), roles.financial, roles.specialTreatment}) {
        ASSERT_NE(share, nullptr);
        SCOPED_TRACE(share->code);
        TStockGSGKData profile;
        LoadStockGSGK(Content(Root() / "Stock/GSGK" / share->code / (share->code + "_General.F10")), profile);
        const auto dir = Root() / "Stock/GBJG" / share->code;
        const auto dates = Dates(dir / (share->code + "_ReportDates.F10"));
        ASSERT_FALSE(dates.empty());
        TStockGBJGHistory reports;
        TStockGBJGFile::LoadHistory(Content(dir / (share->code + "_ReportHistory.F10")), reports);
        // Each report date's structure: the capital history's at that date, every subtotal the sum of its parts.
        for (std::uint32_t date : dates) {
            SCOPED_TRACE(date);
            TStockGBJGData structure;
            TStockGBJGFile::LoadStructure(Content(dir / (share->code + "_" + std::to_string(date) + ".F10")), structure);
            const auto& a = structure.Amounts;
            if (date == dates.front()) {
                EXPECT_NEAR(a[0], profile.Figures[TStockGSGKData::kTotalShares], 0.005);
                EXPECT_NEAR(a[2], profile.Figures[TStockGSGKData::kTradableShares], 0.005);
            }
            EXPECT_NEAR(a[0], a[1] + a[6], 0.005);
            EXPECT_NEAR(a[1], a[2] + a[3] + a[4] + a[5], 0.005);
            EXPECT_NEAR(a[6], a[7] + a[13] + a[14] + a[15] + a[16] + a[17], 0.005);
            EXPECT_NEAR(a[7], a[8] + a[9] + a[10] + a[11] + a[12], 0.005);
            for (double amount : a) EXPECT_GE(amount, 0);
            bool reported = false;
            for (const auto& row : reports.Rows)
                if (row.Date == date) {
                    reported = true;
                    EXPECT_NEAR(a[0], row.Total, 0.005);
                    EXPECT_NEAR(a[2], row.TradableA, 0.005);
                    EXPECT_NEAR(a[3], row.TradableB, 0.005);
                    EXPECT_NEAR(a[4], row.TradableH, 0.005);
                    EXPECT_NEAR(a[5], row.TradableOther, 0.005);
                }
            EXPECT_TRUE(reported);
        }
        TStockGBJGData newest;
        TStockGBJGFile::LoadStructure(Content(dir / (share->code + "_" + std::to_string(dates.front()) + ".F10")), newest);
        TStockGBJGHistory changes;
        TStockGBJGFile::LoadHistory(Content(dir / (share->code + "_ChangeHistory.F10")), changes);
        ASSERT_FALSE(changes.Rows.empty());
        EXPECT_NEAR(changes.Rows.front().TradableA, newest.Amounts[2], 0.005);
        EXPECT_NEAR(changes.Rows.front().Total, newest.Amounts[0], 0.005);
    }
}

namespace {

// The value of a row found by its label (blanks trimmed) in either half of a layout.
double RowValue(const TStatementLayout& layout, const TStatementRecord& rec, std::string_view label) {
    const auto trim = [](std::string_view text) {
        const auto first = text.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    for (auto rows : {layout.Rows, layout.RightRows})
        for (const TStatementRow& row : rows)
            if (trim(row.Label) == label) {
                const auto at = layout.Offsets(row).Current;
                return at == kNoOffset ? 0 : rec.Value(at);
            }
    ADD_FAILURE() << "no row " << label << " in " << layout.Name;
    return 0;
}

// A subtotal and the rows it sums ('-' before a label subtracts the row).
struct Sum {
    TStatement statement;
    TLayoutSlot slot;
    const char* total;
    std::vector<const char*> rows;
};

const std::vector<Sum>& Sums() {
    using S = TStatement;
    using L = TLayoutSlot;
    static const std::vector<Sum> sums = {
        // Income statements.
        {S::Income, L::NewGeneral, "二、营业利润",
         {"一、营业收入", "-减：营业成本", "-营业税金及附加", "-销售费用", "-营业费用", "-管理费用", "-财务费用", "-勘探费用",
          "-资产减值损失", "加：公允价值变动净收益（损失以“-”号填列）", "投资收益（损失以“-”号填列）", "加：其他业务利润"}},
        {S::Income, L::NewGeneral, "三、利润总额",
         {"二、营业利润", "加：投资收益", "补贴收入", "营业外收入", "-减：营业外支出", "影响营业利润的其他科目"}},
        {S::Income, L::NewGeneral, "四、净利润", {"三、利润总额", "-减：所得税", "影响利润总额的其他科目"}},
        {S::Income, L::NewGeneral, "四、净利润", {"（一）、归属于母公司所有者的净利润", "（二）、少数股东损益"}},
        {S::Income, L::NewFinancial, "利息净收入", {"利息收入", "-利息支出"}},
        {S::Income, L::NewFinancial, "一、营业收入",
         {"利息净收入", "已赚保费", "手续费及佣金净收入", "投资收益", "公允价值变动收益", "汇兑收益", "其他业务收入"}},
        {S::Income, L::NewFinancial, "二、营业支出",
         {"营业税金及附加（其他业务成本后）", "业务及管理费", "资产减值损失", "其他业务成本"}},
        {S::Income, L::NewFinancial, "三、营业利润", {"一、营业收入", "-二、营业支出"}},
        {S::Income, L::NewFinancial, "四、利润总额", {"三、营业利润", "加：营业外收入", "-减：营业外支出"}},
        {S::Income, L::NewFinancial, "五、净利润", {"四、利润总额", "-减：所得税费用"}},
        {S::Income, L::NewFinancial, "五、净利润", {"归属于母公司所有者的净利润", "少数股东损益"}},
        {S::Income, L::OldGeneral, "二、主营业务利润", {"一、主营业务收入", "-减：主营业务成本", "-主营业务税金及附加"}},
        {S::Income, L::OldGeneral, "三、营业利润", {"二、主营业务利润", "加：其他业务利润", "-减：营业费用", "-管理费用", "-财务费用"}},
        {S::Income, L::OldGeneral, "四、利润总额", {"三、营业利润", "加：投资收益", "补贴收入", "营业外收入", "-减：营业外支出"}},
        {S::Income, L::OldGeneral, "五、净利润", {"四、利润总额", "-减：所得税", "-少数股东损益", "加：未确认的投资损失"}},
        {S::Income, L::OldFinancial, "四、主营业务利润", {"一、主营业务收入", "-二、主营业务支出", "-三、主营业务税金及附加"}},
        {S::Income, L::OldFinancial, "六、利润总额", {"五、营业利润", "加：投资收益", "营业外收入", "-减：营业外支出"}},
        {S::Income, L::OldFinancial, "七、净利润", {"六、利润总额", "-减：所得税", "-少数股东权益"}},
        // Balance sheets.
        {S::BalanceSheet, L::NewGeneral, "流动资产合计",
         {"货币资金", "交易性金融资产", "应收票据", "应收账款净额", "预付帐款", "应收利息", "应收股利", "其他应收款", "存货",
          "待摊费用", "一年内到期的非流动资产", "其他流动资产"}},
        {S::BalanceSheet, L::NewGeneral, "资产总计", {"流动资产合计", "非流动资产合计"}},
        {S::BalanceSheet, L::NewGeneral, "负债合计", {"流动负债合计", "非流动负债合计"}},
        {S::BalanceSheet, L::NewGeneral, "所有者权益（或股东权益）合计",
         {"实收资本（或股本）", "资本公积", "-库存股", "盈余公积", "未分配利润", "少数股东权益"}},
        {S::BalanceSheet, L::NewGeneral, "负债和所有者权益（或股东权益）总计", {"负债合计", "所有者权益（或股东权益）合计"}},
        {S::BalanceSheet, L::NewGeneral, "负债和所有者权益（或股东权益）总计", {"资产总计"}},
        {S::BalanceSheet, L::NewFinancial, "资产总计", {"流动资产合计", "非流动资产合计"}},
        {S::BalanceSheet, L::NewFinancial, "所有者权益合计", {"归属于母公司所有者权益合计", "少数股东权益"}},
        {S::BalanceSheet, L::NewFinancial, "负债和所有者权益总计", {"负债合计", "所有者权益合计"}},
        {S::BalanceSheet, L::NewFinancial, "负债和所有者权益总计", {"资产总计"}},
        {S::BalanceSheet, L::OldGeneral, "资产总计",
         {"流动资产合计", "长期投资净额", "固定资产合计", "无形资产及其他资产合计", "递延税项借项"}},
        {S::BalanceSheet, L::OldGeneral, "负债合计", {"流动负债合计", "长期负债合计", "递延税项贷项"}},
        {S::BalanceSheet, L::OldGeneral, "负债和股东权益合计", {"负债合计", "少数股东权益", "所有者权益"}},
        {S::BalanceSheet, L::OldGeneral, "负债和股东权益合计", {"资产总计"}},
        {S::BalanceSheet, L::OldFinancial, "资产总计",
         {"流动资产合计", "长期资产合计", "长期投资合计", "固定资产合计", "无形资产及其他资产合计"}},
        {S::BalanceSheet, L::OldFinancial, "负债合计", {"流动负债合计", "长期负债合计"}},
        {S::BalanceSheet, L::OldFinancial, "负债及股东权益合计", {"负债合计", "少数股东权益", "股东权益合计"}},
        {S::BalanceSheet, L::OldFinancial, "负债及股东权益合计", {"资产总计"}},
        // Cash flows: each section's net the inflow less the outflow, the net change their sum.
        {S::CashFlow, L::NewGeneral, "经营活动产生的现金流量净额", {"经营活动现金流入小计", "-经营活动现金流出小计"}},
        {S::CashFlow, L::NewGeneral, "投资活动产生的现金流量净额", {"投资活动现金流入小计", "-投资活动现金流出小计"}},
        {S::CashFlow, L::NewGeneral, "筹资活动产生的现金流量净额", {"筹资活动现金流入小计", "-筹资活动现金流出小计"}},
        {S::CashFlow, L::NewGeneral, "五、现金及现金等价物净增加额",
         {"经营活动产生的现金流量净额", "投资活动产生的现金流量净额", "筹资活动产生的现金流量净额",
          "四、汇率变动对现金及现金等价物的影响"}},
        {S::CashFlow, L::NewGeneral, "六、期末现金及现金等价物余额",
         {"五、现金及现金等价物净增加额", "加:期初现金及现金等价物余额"}},
        {S::CashFlow, L::NewFinancial, "经营活动产生的现金流量净额", {"经营活动现金流入小计", "-经营活动现金流出小计"}},
        {S::CashFlow, L::NewFinancial, "五、现金及现金等价物净增加额",
         {"营业活动产生的现金流量净额", "投资活动产生的现金流量净额", "筹资活动产生的现金流量净额", "汇率变动对现金的影响",
          "其他原因对现金的影响"}},
        {S::CashFlow, L::NewFinancial, "期末现金及现金等价物余额",
         {"五、现金及现金等价物净增加额", "加：期初现金及现金等价物余额"}},
        {S::CashFlow, L::OldGeneral, "经营活动产生的现金流量净额", {"经营活动现金流入小计", "-经营活动现金流出小计"}},
        {S::CashFlow, L::OldGeneral, "五、现金及现金等价物净增加额",
         {"经营活动产生的现金流量净额", "投资活动产生的现金流量净额", "筹资活动产生的现金流量净额", "四、汇率变动对现金的影响"}},
        {S::CashFlow, L::OldFinancial, "经营活动产生的现金流量净额", {"经营活动现金流入小计", "-经营活动现金流出小计"}},
        {S::CashFlow, L::OldFinancial, "六、现金及现金等价物净增加额",
         {"营业活动产生的现金流量净额", "投资活动产生的现金流量净额", "筹资活动产生的现金流量净额", "五、汇率变动对现金的影响"}},
    };
    return sums;
}

}  // namespace

// Every report of a general company, a bank and the securities company: each subtotal the sum of
// its rows, the balance sheet balanced, and the figures moving from one report to the next.
TEST_F(SampleFigures, StatementsBalanceAndChangeFromPeriodToPeriod) {
    const auto roles = Roles();
    ASSERT_NE(roles.financial, nullptr);
    std::set<std::pair<int, int>> checked;  // statement, slot
    const sim::SampleSecurity* bank = Market().Find("600000", common::kMarketShanghai);
    const sim::SampleSecurity* general = GeneralShare();
    ASSERT_NE(general, nullptr);
    for (const sim::SampleSecurity* share : {general, bank, roles.financial}) {
        for (TStatement statement : {TStatement::Income, TStatement::BalanceSheet, TStatement::CashFlow}) {
            const TStatementFiles& files = StatementFiles(statement);
            const auto dir = Root() / files.Folder / share->code;
            const auto dates = Dates(dir / (share->code + "_DateList.F10"));
            std::map<int, std::vector<double>> firstValues;  // by slot: the first sum's total, report by report
            for (std::uint32_t date : dates) {
                TStatementRecord rec;
                ASSERT_TRUE(LoadStatement(files, GenerationOf(date), Content(dir / (share->code + "_" + std::to_string(date) + ".F10")), rec));
                const TLayoutSlot slot = SlotOf(GenerationOf(date), rec.IsFinancial());
                EXPECT_EQ(rec.IsFinancial(), sim::SampleFinancialCompany(*share) || date == 20060630) << share->code << " " << date;
                const TStatementLayout& layout = StatementLayout(statement, slot);
                bool first = true;
                for (const Sum& sum : Sums()) {
                    if (sum.statement != statement || sum.slot != slot) continue;
                    double expected = 0;
                    for (const char* row : sum.rows)
                        expected += row[0] == '-' ? -RowValue(layout, rec, row + 1) : RowValue(layout, rec, row);
                    const double total = RowValue(layout, rec, sum.total);
                    EXPECT_NEAR(total, expected, 0.011) << share->code << " " << date << " " << layout.Name << " " << sum.total;
                    EXPECT_NE(total, 0) << share->code << " " << date << " " << sum.total;
                    if (first) firstValues[static_cast<int>(slot)].push_back(total);
                    first = false;
                }
                checked.insert({static_cast<int>(statement), static_cast<int>(slot)});
            }
            for (const auto& [slot, totals] : firstValues)
                for (std::size_t i = 1; i < totals.size(); ++i) EXPECT_NE(totals[i], totals[i - 1]) << share->code;
        }
    }
    EXPECT_EQ(checked.size(), 12u) << "every statement in all four layouts";

    // A minority's share in the profit comes with a minority interest in the equity, in every layout.
    struct Minority {
        TLayoutSlot slot;
        const char* profit;    // the income statement's row
        const char* interest;  // the balance sheet's
    };
    const Minority minorities[] = {{TLayoutSlot::NewGeneral, "（二）、少数股东损益", "少数股东权益"},
                                   {TLayoutSlot::NewFinancial, "少数股东损益", "少数股东权益"},
                                   {TLayoutSlot::OldGeneral, "少数股东损益", "少数股东权益"},
                                   {TLayoutSlot::OldFinancial, "少数股东权益", "少数股东权益"}};
    std::set<int> minoritySlots;
    for (const sim::SampleSecurity* share : {general, bank, roles.financial}) {
        const auto load = [&](TStatement statement, std::uint32_t date) {
            const TStatementFiles& files = StatementFiles(statement);
            TStatementRecord rec;
            EXPECT_TRUE(LoadStatement(files, GenerationOf(date),
                                      Content(Root() / files.Folder / share->code / (share->code + "_" + std::to_string(date) + ".F10")), rec));
            return rec;
        };
        const auto& incomeFiles = StatementFiles(TStatement::Income);
        for (std::uint32_t date : Dates(Root() / incomeFiles.Folder / share->code / (share->code + "_DateList.F10"))) {
            const TStatementRecord income = load(TStatement::Income, date), balance = load(TStatement::BalanceSheet, date);
            const TLayoutSlot slot = SlotOf(GenerationOf(date), income.IsFinancial());
            for (const Minority& m : minorities) {
                if (m.slot != slot) continue;
                minoritySlots.insert(static_cast<int>(slot));
                const double profit = RowValue(StatementLayout(TStatement::Income, slot), income, m.profit);
                const double interest = RowValue(StatementLayout(TStatement::BalanceSheet, slot), balance, m.interest);
                EXPECT_NE(profit, 0) << share->code << " " << date;
                EXPECT_GT(interest, 0) << share->code << " " << date << " " << m.profit << " " << profit;
            }
        }
    }
    EXPECT_EQ(minoritySlots.size(), 4u);

    // The profile of either company: the newest report's earnings per share, its total shares the
    // balance sheet's capital.
    for (const sim::SampleSecurity* share : {general, bank, roles.financial}) {
        const auto profileFile = Root() / "Stock/GSGK" / share->code / (share->code + "_General.F10");
        TStockGSGKData profile;
        LoadStockGSGK(Content(profileFile), profile);
        EXPECT_EQ(Utf8(profile.Identity.Industry.Text()), sim::SampleIndustryName(share->industry)) << share->code;
        const std::uint32_t newest = files_->reportDates.front();
        const bool financial = sim::SampleFinancialCompany(*share);
        const TLayoutSlot slot = SlotOf(TGeneration::From2007, financial);
        for (TStatement statement : {TStatement::Income, TStatement::BalanceSheet}) {
            const TStatementFiles& files = StatementFiles(statement);
            TStatementRecord rec;
            ASSERT_TRUE(LoadStatement(files, TGeneration::From2007,
                                      Content(Root() / files.Folder / share->code / (share->code + "_" + std::to_string(newest) + ".F10")), rec));
            const TStatementLayout& layout = StatementLayout(statement, slot);
            if (statement == TStatement::Income)
                EXPECT_DOUBLE_EQ(profile.Figures[TStockGSGKData::kEps], RowValue(layout, rec, "（一）基本每股收益")) << share->code;
            else
                EXPECT_DOUBLE_EQ(profile.Figures[TStockGSGKData::kTotalShares] * 10000,
                                 RowValue(layout, rec, financial ? "实收资本（或股本)" : "实收资本（或股本）"))
                    << share->code;
        }
    }
}

// Each company's statements are of its own kind, with either kind of figures: a bank's in the
// financial layouts with its interest, deposits and loans, no inventories and debts above nine tenths
// of its assets; the securities company's with its brokerage commissions, its own trading and its
// clients' deposits, its interest a small part, and no deposits from the public or loans; a general
// company's with its inventories and cost of sales. The key indicators follow: no current ratios or
// inventory turnover for a financial company, its debt ratio the balance sheet's.
TEST_F(SampleFigures, EachCompanysStatementsAreOfItsOwnKind) {
    const sim::SampleSecurity* general = GeneralShare();
    ASSERT_NE(general, nullptr);
    struct Case {
        std::string code;
        std::uint8_t market;
        Kind kind;
    };
    const std::vector<Case> cases = {{"600000", common::kMarketShanghai, Kind::Bank},
                                     {"000001", common::kMarketShenzhen, Kind::Bank},
                                     {"600002", common::kMarketShanghai, Kind::Securities},
                                     {general->code, common::kMarketShanghai, Kind::General}};
    for (const Case& c : cases) {
        const sim::SampleSecurity* s = Market().Find(c.code, c.market);
        ASSERT_NE(s, nullptr) << c.code;
        EXPECT_EQ(KindByName(*s), c.kind) << c.code << " " << s->name;
    }
    TestFolder wideFolder;
    std::vector<std::string> codes;
    for (const Case& c : cases) codes.push_back(c.code);
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    std::vector<std::uint32_t> dates = files_->reportDates;
    dates.push_back(20061231);
    for (const auto& [figures, tree] : {std::pair{"normal", Root()}, std::pair{"market-wide", wideFolder.Path()}}) {
        for (const Case& c : cases) {
            const std::filesystem::path root = tree;
            const auto file = [&](const char* folder, std::uint32_t date) {
                return root / folder / c.code / (c.code + "_" + std::to_string(date) + ".F10");
            };
            for (std::uint32_t d : dates) {
                SCOPED_TRACE(std::string(figures) + " " + c.code + " " + std::to_string(d));
                TStatementRecord income, balance;
                ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", d)), income));
                ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(file("Stock/ZCFZ2", d)), balance));
                const bool financial = c.kind != Kind::General, old = GenerationOf(d) != TGeneration::From2007;
                EXPECT_EQ(income.IsFinancial(), financial);
                EXPECT_EQ(balance.IsFinancial(), financial);
                if (income.IsFinancial() != financial || balance.IsFinancial() != financial) continue;
                const auto& incomeLayout = StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), financial));
                const auto& balanceLayout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), financial));
                const auto in = [&](const char* row) { return RowValue(incomeLayout, income, row); };
                const auto on = [&](const char* row) { return RowValue(balanceLayout, balance, row); };
                const double debtRatio = on("负债合计") / on("资产总计");
                switch (c.kind) {
                    case Kind::General:
                        EXPECT_GT(on("存货"), 0);
                        EXPECT_GT(in(old ? "减：主营业务成本" : "减：营业成本"), 0);
                        break;
                    case Kind::Bank:
                        EXPECT_EQ(on("存货"), 0);
                        EXPECT_GT(in(old ? "其中：利息收入" : "利息净收入"), 0);
                        EXPECT_GT(on(old ? "短期存款" : "吸收存款"), 0);
                        EXPECT_GT(on("短期贷款"), 0);
                        EXPECT_GT(on("中长期贷款"), 0);
                        EXPECT_GT(debtRatio, 0.9);
                        if (!old) EXPECT_EQ(in("其中：代理买卖证券业务净收入"), 0);
                        break;
                    case Kind::Securities:
                        EXPECT_EQ(on("存货"), 0);
                        EXPECT_EQ(on(old ? "短期存款" : "吸收存款"), 0);
                        EXPECT_EQ(on("短期贷款"), 0);
                        EXPECT_EQ(on("中长期贷款"), 0);
                        EXPECT_GT(on(old ? "自营证券" : "交易性金融资产"), 0);
                        EXPECT_GT(on(old ? "应付代理证券款" : "代理买卖证券款"), 0);
                        EXPECT_LT(debtRatio, 0.9);
                        if (!old) {
                            const double brokerage = in("其中：代理买卖证券业务净收入");
                            EXPECT_GT(brokerage, in("手续费及佣金净收入") / 2);
                            EXPECT_LE(brokerage, in("手续费及佣金净收入"));
                            EXPECT_GT(in("投资收益"), 0);
                            EXPECT_LT(in("利息净收入"), in("一、营业收入") * 0.1);
                            EXPECT_GT(on("其中：客户资金存款"), 0);
                            EXPECT_LE(on("其中：客户资金存款"), on("货币资金"));
                        }
                        break;
                }
                // Items the books draw apart read apart: none the same amount as another by a shared base.
                if (financial && !old) {
                    EXPECT_NE(on("货币资金"), on("应付债券"));
                    EXPECT_NE(on("少数股东权益"), on("应交税费"));
                    EXPECT_NE(in("营业税金及附加（其他业务成本后）"), in("委托客户资产管理业务净收入"));
                    EXPECT_NE(in("利息净收入"), in("利息支出"));
                }
                // The key indicators of the shares whose every page is served.
                if (old || !std::filesystem::exists(file("Stock/CWZB", d))) continue;
                const auto indicators = Load(file("Stock/CWZB", d), TStockCWZBFile::LoadFromStream);
                EXPECT_NEAR(indicators.At(696), debtRatio * 100, 0.006) << "资产负债率";
                if (financial)
                    for (const std::size_t at : {368u, 536u, 680u, 704u}) EXPECT_EQ(indicators.At(at), 0) << "indicator at " << at;
            }
        }
    }
    // Every A share of the market: its statements of its kind's layouts.
    const std::uint32_t newest = files_->reportDates.front();
    for (const sim::SampleSecurity& s : Market().Securities()) {
        if (s.kind != common::kKindAShare) continue;
        TStatementRecord balance;
        ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::BalanceSheet), TGeneration::From2007,
                                  Content(Root() / "Stock/ZCFZ2" / s.code / (s.code + "_" + std::to_string(newest) + ".F10")), balance));
        EXPECT_EQ(balance.IsFinancial(), KindByName(s) != Kind::General) << s.code << " " << s.name;
    }
}

// A fund's net values walk: one file a year holding that year's dates, the cumulative value at or
// above the unit value, no month moving more than a tenth; the money fund's yield a few percent.
TEST_F(SampleFigures, NetValuesWalkByYearAndTheMoneyFundYieldsAFewPercent) {
    const auto roles = Roles();
    struct Case {
        const sim::SampleSecurity* fund;
        const char* folder;
        bool money;
    };
    for (const Case c : {Case{roles.fund, "Fund/JJJZ", false}, Case{roles.moneyFund, "Fund/SYQK", true}}) {
        const auto dir = Root() / c.folder / c.fund->code;
        const auto years = Dates(dir / (c.fund->code + "_DateList.F10"));
        ASSERT_EQ(years.size(), 3u);
        std::set<std::vector<float>> contents;
        for (std::uint32_t year : years) {
            const auto rec = Load(dir / (c.fund->code + "_" + std::to_string(year) + ".F10"), TFundJJJZFile::LoadList);
            ASSERT_FALSE(rec.Values.empty()) << year;
            std::vector<float> values;
            for (std::size_t i = 0; i < rec.Values.size(); ++i) {
                const auto& v = rec.Values[i];
                EXPECT_EQ(v.Date / 10000, year);
                EXPECT_TRUE(sim::IsTradingDay(static_cast<std::int32_t>(v.Date))) << v.Date;
                EXPECT_LT(static_cast<std::int32_t>(v.Date), Market().TradeDate());
                if (i > 0) EXPECT_LT(v.Date, rec.Values[i - 1].Date) << "newest first";
                values.push_back(v.UnitValue);
                if (c.money) {
                    EXPECT_GE(v.TotalValue, 1.0f) << v.Date;
                    EXPECT_LE(v.TotalValue, 4.0f) << v.Date;
                    EXPECT_NEAR(v.UnitValue, v.TotalValue / 100 * 10000 / 365, 0.01) << v.Date;
                } else {
                    EXPECT_GE(v.TotalValue, v.UnitValue) << v.Date;
                    EXPECT_GT(v.UnitValue, 0.2f);
                    if (i > 0) EXPECT_LT(std::fabs(v.UnitValue / rec.Values[i - 1].UnitValue - 1), 0.1) << v.Date;
                }
            }
            contents.insert(values);
        }
        EXPECT_EQ(contents.size(), years.size()) << "each year its own values";
    }
    // A fund's value moves every month, so that no two days between month ends read the same.
    for (const auto& s : Market().Securities()) {
        if (s.kind != common::kKindFund || s.market == sim::kMoneyFundMarket) continue;
        const auto values = sim::SampleLatestNetValues(s, Market().TradeDate(), 48);
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_NE(values[i].unit, values[i - 1].unit) << s.code << " " << values[i].date << " and " << values[i - 1].date;
    }
}

// Bonds with real terms: the maturity the start plus the term, the coupon a few percent and the
// same on every page of the bond.
TEST_F(SampleFigures, BondsHaveTheirTermsOnEveryPage) {
    const auto roles = Roles();
    const std::int32_t today = Market().TradeDate();
    {
        const auto code = roles.treasuryBond->code;
        const auto info = Load(Root() / "Debt/GZ/GKXX" / code / (code + "_Info.F10"), TDebt_GZ_GKXXFile::LoadFromStream);
        EXPECT_EQ(info.MaturityDate, info.InterestStart + info.Years * 10000);
        EXPECT_LT(info.InterestStart, today);
        EXPECT_GT(info.MaturityDate, today);
        EXPECT_LE(info.InterestStart, info.ListingDate);
        EXPECT_LT(info.InterestEnd, info.MaturityDate);
        const auto issue = Load(Root() / "Debt/GZ/FXZL" / code / (code + "_Issue.F10"), TDebt_GZ_FXZLFile::LoadFromStream);
        EXPECT_EQ(issue.InterestStart, info.InterestStart);
        EXPECT_EQ(issue.Years, info.Years);
        const auto data = Load(Root() / "Debt/GZ/ZQFX" / code / (code + "_Data.F10"), TDEBT_GZ_ZQFXFile::LoadFromStream);
        EXPECT_GT(data.CouponRate, 1.0);
        EXPECT_LT(data.CouponRate, 6.0);
        EXPECT_EQ(data.MaturityDate, info.MaturityDate);
        EXPECT_EQ(data.StepRate, 0);
        // The interest page's rate rows end where the overview's interest does.
        ASSERT_FALSE(data.RateChanges.empty());
        EXPECT_EQ(data.RateChanges.back().To, info.InterestEnd);
    }
    {
        const auto code = roles.corporateBond->code;
        const auto info = Load(Root() / "Debt/QZ/GKXX" / code / (code + "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
        EXPECT_EQ(info.MaturityDate, info.InterestStart + info.Years * 10000);
        const auto data = Load(Root() / "Debt/QZ/ZQFX" / code / (code + "_Data.F10"), TDEBT_QZ_ZQFXFile::LoadFromStream);
        EXPECT_GT(data.CouponRate, 1.0);
        EXPECT_LT(data.CouponRate, 8.0);
        EXPECT_EQ(data.MaturityDate, info.MaturityDate);
        EXPECT_LT(info.InterestEnd, info.MaturityDate);
        ASSERT_FALSE(data.RateChanges.empty());
        EXPECT_EQ(data.RateChanges.back().To, info.InterestEnd);
    }
    for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
        const auto info = Load(Root() / "Debt/ZZ/JBZL" / bond->code / (bond->code + "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream);
        EXPECT_EQ(info.Info.MaturityDate, info.Info.InterestStart + info.Info.Years * 10000) << bond->code;
        EXPECT_GT(info.Info.CouponRate, 0);
        EXPECT_LT(info.Info.CouponRate, 3.0);
    }
}

// Every folder of the client's class table that a page of the sample securities or the index
// reads holds that security's files, and every list names files that are there; the fund's
// allocation classes carry the names its pies are drawn of.
TEST_F(SampleFigures, EveryPageOfTheSampleSecuritiesHasItsFiles) {
    const auto roles = Roles();
    std::vector<std::pair<std::string, const sim::SampleSecurity*>> areas = {
        {"Stock/", roles.share},          {"Fund/", roles.fund},    {"Fund/", roles.moneyFund}, {"Debt/GZ/", roles.treasuryBond},
        {"Debt/QZ/", roles.corporateBond}, {"Debt/HG/", roles.repo}};
    for (const sim::SampleSecurity* share : {roles.financial, roles.specialTreatment})
        if (share) areas.push_back({"Stock/", share});
    for (const sim::SampleSecurity* bond : roles.convertibleBonds) areas.push_back({"Debt/ZZ/", bond});
    // Folders of one kind of security only, and the channels that are no security's.
    const std::set<std::string> notPerSecurity = {"Fund/SYQK", "Fund/News", "Debt/GZ/News", "Debt/QZ/News", "Debt/HG/News"};
    std::vector<std::string> missing;
    for (const TF10ClassFolder& row : F10ClassFolders()) {
        const std::string folder(row.Folder);
        if (folder.starts_with("Index/")) {
            if (!std::filesystem::exists(Root() / folder) || std::filesystem::is_empty(Root() / folder)) missing.push_back(folder);
            continue;
        }
        if (notPerSecurity.contains(folder)) {
            if (!std::filesystem::exists(Root() / folder)) missing.push_back(folder);
            continue;
        }
        for (const auto& [area, security] : areas)
            if (security && folder.starts_with(area) && !std::filesystem::exists(Root() / folder / security->code))
                missing.push_back(folder + "/" + security->code);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);

    const auto code = roles.fund->code;
    const auto dates = Dates(Root() / "Fund/ZCTZ" / code / (code + "_DateList.F10"));
    ASSERT_FALSE(dates.empty());
    const auto allocation = Load(Root() / "Fund/ZCTZ" / code / (code + "_" + std::to_string(dates.front()) + ".F10"),
                                 TFundZCTZFile::LoadFromStream);
    std::map<std::string, double> classes;
    for (const auto& a : allocation.Assets) classes[Utf8(a.Item.Text())] = a.Share;
    EXPECT_NEAR(classes["股票"] + classes["国债及现金"] + classes["除国债以外债券"] + classes["其他资产"], 100, 0.01);
    EXPECT_NEAR(classes["国债"] + classes["现金"], classes["国债及现金"], 0.01);
}

namespace {

// One kind of agreement between the sample pages: a check that lists every figure that breaks it.
using Faults = std::vector<std::string>;
struct Agreement {
    const char* what;
    std::function<void(Faults&)> check;
};

// Runs a table of agreements: each row fails on its own with the figures that break it.
void ExpectAgreements(const std::vector<Agreement>& rows) {
    int broken = 0;
    for (const Agreement& row : rows) {
        Faults faults;
        row.check(faults);
        if (faults.empty()) continue;
        ++broken;
        if (faults.size() > 6) faults.resize(6);
        ADD_FAILURE() << row.what << ":\n  " << ::testing::PrintToString(faults);
    }
    std::printf("%d of %zu agreements broken\n", broken, rows.size());
}

std::string Fault(const std::string& where, double shown, double expected) {
    return where + ": " + std::to_string(shown) + " against " + std::to_string(expected);
}
void Near(Faults& faults, const std::string& where, double shown, double expected, double tolerance) {
    if (!(std::fabs(shown - expected) <= tolerance)) faults.push_back(Fault(where, shown, expected));
}

// Whether GB2312 bytes end on a whole character.
bool WholeCharacters(std::string_view gb) {
    std::size_t at = 0;
    while (at < gb.size()) at += static_cast<std::uint8_t>(gb[at]) >= 0x80 ? 2 : 1;
    return at == gb.size();
}

}  // namespace

// The share pages of every sample share: the key indicators, the results, the holders and the
// notes derive from the statements, the holder lists and the profile.
TEST_F(SampleFigures, ThePagesOfAShareAgree) {
    const auto roles = Roles();
    std::vector<const sim::SampleSecurity*> shares = {Market().Find("600000", common::kMarketShanghai), roles.share};
    for (const sim::SampleSecurity* s : {roles.financial, roles.specialTreatment})
        if (s && std::find(shares.begin(), shares.end(), s) == shares.end()) shares.push_back(s);
    if (shares[1] == shares[0]) shares.erase(shares.begin() + 1);
    const auto financial = [&](const sim::SampleSecurity* s) { return sim::SampleFinancialCompany(*s); };
    const auto file = [&](const char* folder, const sim::SampleSecurity* s, const std::string& name) {
        return Root() / folder / s->code / (s->code + name);
    };
    const auto dated = [&](const char* folder, const sim::SampleSecurity* s, std::uint32_t date) {
        return file(folder, s, "_" + std::to_string(date) + ".F10");
    };
    const auto profile = [&](const sim::SampleSecurity* s) {
        TStockGSGKData rec;
        LoadStockGSGK(Content(file("Stock/GSGK", s, "_General.F10")), rec);
        return rec;
    };
    // A statement's row of a report of the newest generation.
    const auto statement = [&](const sim::SampleSecurity* s, TStatement which, std::uint32_t date, std::string_view general,
                               std::string_view financialLabel) {
        const TStatementFiles& files = StatementFiles(which);
        TStatementRecord rec;
        if (!LoadStatement(files, GenerationOf(date), Content(dated(std::string(files.Folder).c_str(), s, date)), rec)) return 0.0;
        const TLayoutSlot slot = SlotOf(GenerationOf(date), rec.IsFinancial());
        return RowValue(StatementLayout(which, slot), rec, rec.IsFinancial() ? financialLabel : general);
    };
    const auto eps = [&](const sim::SampleSecurity* s, std::uint32_t d) {
        return statement(s, TStatement::Income, d, "（一）基本每股收益", "（一）基本每股收益");
    };
    // The parent's equity: the owners' less the minority's interest (the financial layout shows it).
    const auto equity = [&](const sim::SampleSecurity* s, std::uint32_t d) {
        const double owners = statement(s, TStatement::BalanceSheet, d, "所有者权益（或股东权益）合计", "归属于母公司所有者权益合计");
        return financial(s) ? owners : owners - statement(s, TStatement::BalanceSheet, d, "少数股东权益", "少数股东权益");
    };
    const auto capital = [&](const sim::SampleSecurity* s, std::uint32_t d) {
        return statement(s, TStatement::BalanceSheet, d, "实收资本（或股本）", "实收资本（或股本)");
    };
    const auto parentProfit = [&](const sim::SampleSecurity* s, std::uint32_t d) {
        return statement(s, TStatement::Income, d, "（一）、归属于母公司所有者的净利润", "归属于母公司所有者的净利润");
    };
    const auto reportDates = files_->reportDates;
    const auto where = [](const sim::SampleSecurity* s, const char* page, std::uint32_t date) {
        return s->code + " " + page + " " + std::to_string(date);
    };

    ExpectAgreements({
        {"重要财务指标's earnings and net assets per share are the statements' and the profile's",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 for (std::uint32_t d : reportDates) {
                     const auto rec = Load(dated("Stock/CWZB", s, d), TStockCWZBFile::LoadFromStream);
                     Near(f, where(s, "每股收益", d), rec.At(8), eps(s, d), 0.0005);
                     Near(f, where(s, "每股净资产", d), rec.At(48), equity(s, d) / capital(s, d), 0.006);
                 }
                 const auto newest = Load(dated("Stock/CWZB", s, reportDates.front()), TStockCWZBFile::LoadFromStream);
                 const auto p = profile(s);
                 Near(f, where(s, "公司概况 每股收益", 0), p.Figures[TStockGSGKData::kEps], newest.At(8), 0.0005);
                 Near(f, where(s, "公司概况 每股净资产", 0), p.Figures[TStockGSGKData::kNetAssets], newest.At(48), 0.0005);
             }
         }},
        {"重要财务指标's ratios are those of the statements",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : reportDates) {
                     const auto rec = Load(dated("Stock/CWZB", s, d), TStockCWZBFile::LoadFromStream);
                     const double revenue = statement(s, TStatement::Income, d, "一、营业收入", "一、营业收入");
                     const double net = statement(s, TStatement::Income, d, "四、净利润", "五、净利润");
                     const double assets = statement(s, TStatement::BalanceSheet, d, "资产总计", "资产总计");
                     const double debt = statement(s, TStatement::BalanceSheet, d, "负债合计", "负债合计");
                     Near(f, where(s, "净资产收益率", d), rec.At(88), parentProfit(s, d) / equity(s, d) * 100, 0.006);
                     Near(f, where(s, "净利润率", d), rec.At(184), net / revenue * 100, 0.006);
                     Near(f, where(s, "资产负债率", d), rec.At(696), debt / assets * 100, 0.006);
                 }
         }},
        {"业绩状况: the period's profit within the year's, both the statements'",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 TStockYJZKData rec;
                 LoadStockYJZK(Content(file("Stock/YJZK", s, "_Profits.F10")), rec);
                 for (const auto& row : rec.Rows) {
                     const auto d = static_cast<std::uint32_t>(row.Date);
                     if (row.YearProfit > 0 && row.PeriodProfit > row.YearProfit)
                         f.push_back(Fault(where(s, "当期 above 累计", d), row.PeriodProfit, row.YearProfit));
                     if (std::find(reportDates.begin(), reportDates.end(), d) == reportDates.end()) continue;
                     Near(f, where(s, "累计净利润", d), row.YearProfit, parentProfit(s, d), 0.01);
                     Near(f, where(s, "每股收益", d), row.Eps, eps(s, d), 0.0005);
                 }
             }
         }},
        {"a holder on 大股东 and 大流通股东 holds the same tradable shares",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : Dates(file("Stock/SDGD", s, "_DateList.F10"))) {
                     const auto all = Load(dated("Stock/SDGD", s, d), TStockSDGDFile::LoadTop10Holders);
                     const auto tradable = Load(dated("Stock/LTGD", s, d), TStockLTGDFile::LoadTop10Holders);
                     for (const auto& h : all.Holders)
                         for (const auto& t : tradable.Holders)
                             if (h.Name.Text() == t.Name.Text() && Utf8(h.ShareType.Text()) == "流通A股")
                                 Near(f, where(s, Utf8(h.Name.Text()).c_str(), d), h.Shares, t.Shares, 0.5);
                 }
         }},
        {"a holder's holdings of other shares are those the other share's 大股东 list shows at the date",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : Dates(file("Stock/SDGD", s, "_DateList.F10")))
                     for (const auto& h : Load(dated("Stock/SDGD", s, d), TStockSDGDFile::LoadTop10Holders).Holders)
                         for (const auto& other : h.Others) {
                             char code[8];
                             std::snprintf(code, sizeof code, "%06d", other.SecurityNumber % 1000000);
                             const auto list = Root() / "Stock/SDGD" / code / (std::string(code) + "_" + std::to_string(d) + ".F10");
                             const std::string w = where(s, Utf8(h.Name.Text()).c_str(), d) + " in " + code;
                             if (!std::filesystem::exists(list)) continue;
                             double shown = -1;
                             for (const auto& there : Load(list, TStockSDGDFile::LoadTop10Holders).Holders)
                                 if (there.Name.Text() == h.Name.Text()) shown = there.Shares;
                             Near(f, w, other.Shares, shown, 0.5);
                         }
         }},
        {"基金持仓: each fund's part of the float is its holding over the float, the total the funds' sum",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 // The float of the report's date (10,000 shares), as the capital history has it.
                 TStockGBJGHistory reports;
                 TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", s, "_ReportHistory.F10")), reports);
                 TStockJJCCAllHistoryData history;
                 TStockJJCCFile::LoadHistory(Content(file("Stock/JJCC", s, "_History.F10")), history);
                 for (std::uint32_t d : Dates(file("Stock/JJCC", s, "_DateList.F10"))) {
                     double tradable = s->circulatingShares;
                     for (const auto& row : reports.Rows)
                         if (row.Date == d) tradable = row.TradableA;
                     TStockJJCCData rec;
                     TStockJJCCFile::LoadInFund(Content(dated("Stock/JJCC", s, d)), rec);
                     double shares = 0, percent = 0;
                     for (const auto& fund : rec.Funds) {
                         Near(f, where(s, "基金持仓比例", d), fund.PercentOfTradable, fund.Shares / tradable * 100, 0.006);
                         shares += fund.Shares;
                         percent += fund.PercentOfTradable;
                         std::set<std::uint32_t> periods;
                         for (const auto& then : fund.History) {
                             periods.insert(then.Date);
                             if (then.Date == d) Near(f, where(s, "基金持仓历史", d), then.Shares, fund.Shares, 0.00005);
                         }
                         if (periods.size() != fund.History.size()) f.push_back(where(s, "基金持仓历史 repeats a date", d));
                     }
                     Near(f, where(s, "基金持仓比例之和", d), percent, shares / tradable * 100, 0.03);
                     for (const auto& row : history.Rows)
                         if (row.Date == d) Near(f, where(s, "基金持仓合计", d), row.Shares, shares, 0.0005);
                 }
             }
         }},
        {"总经理 on 高级管理人员 is the profile's",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 TStockGGRYRec managers;
                 LoadStockGGRY(Content(file("Stock/GGRY", s, "_Manager.F10")), managers);
                 const std::string manager = Utf8(profile(s).Identity.GeneralManager.Text());
                 for (const auto& m : managers.Rows)
                     if (Utf8(m.Post.Text()) == "总经理" && m.List != TStockGGRYInfo::kChanges && Utf8(m.Name.Text()) != manager)
                         f.push_back(s->code + " 总经理 " + Utf8(m.Name.Text()) + " against " + manager);
             }
         }},
        {"上市地点 fits its field whole",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 const std::string place = profile(s).Identity.ListingPlace.Text();
                 const std::string expected = s->market == common::kMarketShenzhen ? "深交所" : "上交所";
                 if (!WholeCharacters(place) || Utf8(place) != expected) f.push_back(s->code + " 上市地点 " + Utf8(place));
             }
         }},
        {"存货明细: provisions below their amounts, the net the balance sheet's inventory",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : reportDates) {
                     const auto rec = Load(dated("Stock/CHMX", s, d), TStockCHMXFile::LoadFromStream);
                     double net = 0;
                     for (const auto& row : rec.Rows) {
                         if (row.ClosingProvision >= row.ClosingAmount && row.ClosingAmount > 0)
                             f.push_back(Fault(where(s, "期末跌价准备", d), row.ClosingProvision, row.ClosingAmount));
                         if (row.OpeningProvision >= row.OpeningAmount && row.OpeningAmount > 0)
                             f.push_back(Fault(where(s, "期初跌价准备", d), row.OpeningProvision, row.OpeningAmount));
                         net += row.ClosingAmount - row.ClosingProvision;
                     }
                     if (!financial(s)) Near(f, where(s, "存货", d), net, statement(s, TStatement::BalanceSheet, d, "存货", "存货"), 0.05);
                 }
         }},
        {"股东权益增减变动表: opening + increase - decrease = closing, the closing the balance sheet's",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : reportDates) {
                     TStockQYZJData rec;
                     LoadStockQYZJ(Content(dated("Stock/QYZJ", s, d)), rec);
                     for (std::size_t section = 0; section < TStockQYZJData::kSections; ++section) {
                         Near(f, where(s, "本期", d) + " section " + std::to_string(section),
                              rec.Current(section, 1) + rec.Current(section, 2) - rec.Current(section, 3), rec.Current(section, 4), 0.05);
                         Near(f, where(s, "上年", d) + " section " + std::to_string(section),
                              rec.PriorYear(section, 1) + rec.PriorYear(section, 2) - rec.PriorYear(section, 3),
                              rec.PriorYear(section, 4), 0.05);
                     }
                     Near(f, where(s, "期末股本", d), rec.Current(0, 4), capital(s, d), 0.05);
                     Near(f, where(s, "期末股东权益合计", d), rec.Current(5, 4), equity(s, d), 0.05);
                 }
         }},
        {"资产减值准备明细表: each total the sum of its items, the inventory's that of 存货明细",
         [&](Faults& f) {
             const std::pair<std::size_t, std::vector<std::size_t>> totals[] = {
                 {0, {1, 2}}, {3, {4, 5}}, {6, {7, 8}}, {9, {10, 11}}, {12, {13, 14}}, {15, {16, 17}}};
             for (const auto* s : shares)
                 for (std::uint32_t d : reportDates) {
                     const auto rec = Load(dated("Stock/JZZB", s, d), TStockJZZBFile::LoadFromStream);
                     for (const auto& [total, items] : totals) {
                         double sum = 0, prior = 0;
                         for (std::size_t item : items) sum += rec.Current(item), prior += rec.PriorYear(item);
                         Near(f, where(s, "减值准备合计", d) + " row " + std::to_string(total), rec.Current(total), sum, 0.005);
                         Near(f, where(s, "上年减值准备合计", d) + " row " + std::to_string(total), rec.PriorYear(total), prior, 0.005);
                     }
                     const auto inventory = Load(dated("Stock/CHMX", s, d), TStockCHMXFile::LoadFromStream);
                     double provisions = 0;
                     for (const auto& row : inventory.Rows) provisions += row.ClosingProvision;
                     Near(f, where(s, "存货跌价准备", d), rec.Current(6), provisions, 0.005);
                 }
         }},
        {"利润表's revenue breakdown sums to the revenue",
         [&](Faults& f) {
             const TStatementFiles& files = StatementFiles(TStatement::Income);
             for (const auto* s : shares)
                 for (std::uint32_t d : Dates(file("Stock/LRFP2", s, "_DateList.F10"))) {
                     TStatementRecord rec;
                     if (!LoadStatement(files, GenerationOf(d), Content(dated("Stock/LRFP2", s, d)), rec)) continue;
                     const TLayoutSlot slot = SlotOf(GenerationOf(d), rec.IsFinancial());
                     const double revenue = RowValue(StatementLayout(TStatement::Income, slot), rec,
                                                     GenerationOf(d) == TGeneration::From2007 ? "一、营业收入" : "一、主营业务收入");
                     std::map<int, double> byKind;
                     for (const auto& row : rec.Breakdown) byKind[row.Kind] += row.Income;
                     for (const auto& [kind, sum] : byKind)
                         Near(f, where(s, "主营构成", d) + " kind " + std::to_string(kind), sum, revenue, 0.05);
                 }
         }},
        {"应收账款账龄: parts of 100 %, the provisions the impairment page's bad debts, the net the balance sheet's receivables",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : reportDates) {
                     const auto rec = Load(dated("Stock/ZLFX", s, d), TStockZLFXFile::LoadFromStream);
                     for (const std::size_t column : {0u, 3u}) {  // closing, opening
                         double amounts = 0, parts = 0, provisions = 0;
                         for (const auto& row : rec.Rows) {
                             amounts += row.Values[column], parts += row.Values[column + 1], provisions += row.Values[column + 2];
                             if (row.Values[column + 2] >= row.Values[column]) f.push_back(Fault(where(s, "坏账准备 above 金额", d), row.Values[column + 2], row.Values[column]));
                         }
                         Near(f, where(s, "账龄比例合计", d), parts, 100, 0.05);
                         for (const auto& row : rec.Rows) Near(f, where(s, "账龄比例", d), row.Values[column + 1], row.Values[column] / amounts * 100, 0.02);
                         if (column != 0) continue;
                         Near(f, where(s, "坏账准备", d), provisions, Load(dated("Stock/JZZB", s, d), TStockJZZBFile::LoadFromStream).Current(1), 0.005);
                         if (!financial(s))
                             Near(f, where(s, "应收账款", d), amounts - provisions, statement(s, TStatement::BalanceSheet, d, "应收账款净额", "应收账款净额"), 0.05);
                     }
                 }
         }},
        {"公司概况's dividend and issue texts are 分红送配's rows, whose schemes by year are the year's dividend",
         [&](Faults& f) {
             const auto number = [](double v) {
                 char text[32];
                 std::snprintf(text, sizeof text, "%g", v);
                 return std::string(text);
             };
             for (const auto* s : shares) {
                 TStockFHSPData rec;
                 LoadStockFHSP(Content(file("Stock/FHSP", s, "_Bonus.F10")), rec);
                 std::map<int, std::string> schemes;
                 for (const auto& scheme : rec.Schemes) {
                     std::string text = Utf8(scheme.Text);
                     text.erase(0, text.find_first_not_of(' '));
                     text.erase(text.find_last_not_of(' ') + 1);
                     schemes[scheme.Year] = text;
                 }
                 std::string newest;  // the newest dividend carried out and paying something
                 for (const auto& row : rec.Dividends) {
                     const bool paid = row.Cash > 0 || row.Bonus > 0 || row.Reserve > 0;
                     if (newest.empty() && paid && Utf8(row.Status.Text()) == "实施")
                         newest = std::to_string(row.Year) + "年度：" + schemes[row.Year];
                     if (!schemes.contains(row.Year)) continue;
                     char cash[32];
                     std::snprintf(cash, sizeof cash, "10派%.2f元(含税)", row.Cash);
                     const std::string& text = schemes[row.Year];
                     const auto has = [&](const std::string& part) { return text.find(part) != std::string::npos; };
                     const bool agrees = (row.Cash > 0) == has(cash) && (row.Bonus > 0) == has("送" + number(row.Bonus) + "股") &&
                                         (row.Reserve > 0) == has("转增" + number(row.Reserve) + "股") && paid != has("不分配");
                     if (!agrees) f.push_back(s->code + " " + std::to_string(row.Year) + " 分配方案 " + text);
                 }
                 const auto p = profile(s);
                 if (Utf8(p.Texts[TStockGSGKData::kDividendScheme]) != newest)
                     f.push_back(s->code + " 公司概况 " + Utf8(p.Texts[TStockGSGKData::kDividendScheme]) + " against " + newest);
                 if (!rec.Additional.empty()) {
                     const auto& issue = rec.Additional.front();
                     const std::string expected = std::to_string(issue.Year) + "年：增发普通股" + number(issue.PublicShares / 10000) + "亿股";
                     if (Utf8(p.Texts[TStockGSGKData::kAdditionalScheme]) != expected)
                         f.push_back(s->code + " 公司概况 " + Utf8(p.Texts[TStockGSGKData::kAdditionalScheme]) + " against " + expected);
                 }
             }
         }},
        {"公司概况's first issue: issued before it lists, after the company's founding, below today's price and within the float, "
         "raising its price times its shares; each share its own, the newest listings those of 新股",
         [&](Faults& f) {
             const std::int32_t today = Market().TradeDate();
             std::set<std::pair<std::int32_t, double>> issues;
             for (const auto* s : shares) {
                 const auto p = profile(s);
                 const auto& i = p.FirstIssue;
                 const std::string w = s->code + " 首发";
                 if (!(p.Identity.Founded < i.IssueDate && i.IssueDate < i.ListingDate && i.ListingDate <= today))
                     f.push_back(w + " dates " + std::to_string(p.Identity.Founded) + " " + std::to_string(i.IssueDate) + " " + std::to_string(i.ListingDate));
                 if (!(i.Price > 0 && i.Price < s->prevClose)) f.push_back(Fault(w + " 发行价", i.Price, s->prevClose));
                 if (!(i.Shares > 0 && i.Shares <= s->circulatingShares)) f.push_back(Fault(w + " 发行量", i.Shares, s->circulatingShares));
                 if (!(i.SharesAfter >= i.Shares && i.SharesAfter <= s->totalShares)) f.push_back(Fault(w + " 发行后总股本", i.SharesAfter, s->totalShares));
                 Near(f, w + " 募集资金", i.Raised, i.Price * i.Shares, 0.01);
                 issues.insert({i.IssueDate, i.Price});
             }
             if (shares.size() > 1 && issues.size() == 1) f.push_back("every share's first issue the same");
             for (const auto& r : Load(Root() / "Index/XGFX/IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks) {
                 TStockGSGKData p;
                 LoadStockGSGK(Content(Root() / "Stock/GSGK" / r.Code.Text() / (r.Code.Text() + "_General.F10")), p);
                 const std::string w = r.Code.Text() + " 新股";
                 Near(f, w + " 发行日", p.FirstIssue.IssueDate, r.ListingDate, 0);  // the issues' page dates its rows by their issue
                 Near(f, w + " 发行价", p.FirstIssue.Price, r.Price, 0.00005);
                 Near(f, w + " 发行量", p.FirstIssue.Shares, r.Shares, 0.005);
             }
         }},
        {"分红送配's additional issue: within the share's capital, below today's price, raising its price times its shares",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 TStockFHSPData rec;
                 LoadStockFHSP(Content(file("Stock/FHSP", s, "_Bonus.F10")), rec);
                 for (const auto& issue : rec.Additional) {
                     const std::string w = s->code + " 增发";
                     if (!(issue.PublicShares > 0 && issue.PublicShares < s->totalShares)) f.push_back(Fault(w + " 发行量", issue.PublicShares, s->totalShares));
                     if (!(issue.Price > 0 && issue.Price < s->prevClose)) f.push_back(Fault(w + " 发行价", issue.Price, s->prevClose));
                     Near(f, w + " 募集资金", issue.Raised, issue.Price * issue.PublicShares, 0.01);
                 }
             }
         }},
        {"分红送配's cash dividends within the year's earnings; 重要财务指标's year-end plan the year's row",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 TStockFHSPData rec;
                 LoadStockFHSP(Content(file("Stock/FHSP", s, "_Bonus.F10")), rec);
                 TStockYJZKData results;
                 LoadStockYJZK(Content(file("Stock/YJZK", s, "_Profits.F10")), results);
                 for (const auto& row : rec.Dividends) {
                     for (const auto& r : results.Rows)
                         if (r.Date == row.Year * 10000 + 1231 && row.Cash / 10 > std::max(r.Eps, 0.0))
                             f.push_back(Fault(s->code + " " + std::to_string(row.Year) + " 每股派息", row.Cash / 10, r.Eps));
                     const auto d = static_cast<std::uint32_t>(row.Year * 10000 + 1231);
                     if (std::find(reportDates.begin(), reportDates.end(), d) == reportDates.end()) continue;
                     const std::string plan = Utf8(Load(dated("Stock/CWZB", s, d), TStockCWZBFile::LoadFromStream).DividendPlan.Text());
                     char cash[32];
                     std::snprintf(cash, sizeof cash, "10派%.2f元(含税)", row.Cash);
                     const bool paid = row.Cash > 0 || row.Bonus > 0 || row.Reserve > 0;
                     if ((row.Cash > 0) != (plan.find(cash) != std::string::npos) || paid == (plan.find("不分配") != std::string::npos))
                         f.push_back(s->code + " " + std::to_string(row.Year) + " 分配预案 " + plan);
                 }
             }
         }},
        {"关联企业: a related company holding a part of the share holds the part 大股东 shows",
         [&](Faults& f) {
             for (const auto* s : shares)
                 for (std::uint32_t d : Dates(file("Stock/GLGS", s, "_DateList.F10"))) {
                     TStockGLGSData related;
                     TStockGLGSFile::LoadFromStream(Content(dated("Stock/GLGS", s, d)), related);
                     const auto holders = Load(dated("Stock/SDGD", s, d), TStockSDGDFile::LoadTop10Holders).Holders;
                     for (const auto& row : related.Rows) {
                         if (row.TheirShare <= 0) continue;
                         double shown = -1;
                         for (const auto& h : holders)
                             if (h.Name.Text() == row.Name.Text()) shown = h.Percent;
                         Near(f, where(s, Utf8(row.Name.Text()).c_str(), d), row.TheirShare, shown, 0.006);
                     }
                 }
         }},
        {"控股股东: the party the related companies and the related trades name so is the first of 大股东",
         [&](Faults& f) {
             const auto largest = [&](const sim::SampleSecurity* s, std::uint32_t d) {
                 const auto holders = Load(dated("Stock/SDGD", s, d), TStockSDGDFile::LoadTop10Holders).Holders;
                 return holders.empty() ? std::string() : Utf8(holders.front().Name.Text());
             };
             const auto check = [&](const std::string& where, const std::string& named, const std::string& first) {
                 if (named != first) f.push_back(where + " 控股股东 " + named + ", 大股东 first " + first);
             };
             for (const auto* s : shares) {
                 for (std::uint32_t d : Dates(file("Stock/GLGS", s, "_DateList.F10"))) {
                     TStockGLGSData related;
                     TStockGLGSFile::LoadFromStream(Content(dated("Stock/GLGS", s, d)), related);
                     for (const auto& row : related.Rows)
                         if (Utf8(row.Relation.Text()) == "控股股东") check(where(s, "关联企业", d), Utf8(row.Name.Text()), largest(s, d));
                 }
                 const std::uint32_t d = reportDates.front();
                 for (const auto& row : Load(file("Stock/GLJY", s, "_Trade.F10"), TStockGLJYFile::LoadFromStream).Rows)
                     if (Utf8(row.Relation.Text()) == "控股股东") check(where(s, "关联交易", d), Utf8(row.Party.Text()), largest(s, d));
             }
         }},
        {"关联交易: the parties among the share's largest holders, each amount within the newest report's revenue",
         [&](Faults& f) {
             for (const auto* s : shares) {
                 const std::uint32_t d = reportDates.front();
                 std::set<std::string> holders;
                 for (const auto& h : Load(dated("Stock/SDGD", s, d), TStockSDGDFile::LoadTop10Holders).Holders) holders.insert(Utf8(h.Name.Text()));
                 const double revenue = statement(s, TStatement::Income, d, "一、营业收入", "一、营业收入");
                 for (const auto& row : Load(file("Stock/GLJY", s, "_Trade.F10"), TStockGLJYFile::LoadFromStream).Rows) {
                     const std::string party = Utf8(row.Party.Text());
                     if (!holders.contains(party)) f.push_back(s->code + " 关联方 " + party + " no holder");
                     const double yuan = row.Amount * (Utf8(row.Unit.Text()) == "万元" ? 10000 : 1);
                     if (!(yuan > 0 && yuan < revenue)) f.push_back(Fault(s->code + " 关联交易金额 " + party, yuan, revenue));
                 }
             }
         }},
    });
}

// Every sample company is its own: no two show the same reserves per share, founding, issue or
// listing day, ten largest holders, count of holders or days of a rights or additional issue; their
// growth, administration costs, firms and forecast reasons differ; each English name renders its
// Chinese one, and companies of two trades never show one business.
TEST_F(SampleFigures, EachSampleCompanyIsItsOwn) {
    struct Company {
        const sim::SampleSecurity* share;
        TStockGSGKData profile;
        std::vector<std::string> holders, tradableHolders;  // the newest lists' names in order
    };
    const std::uint32_t newest = files_->reportDates.front();
    std::vector<Company> companies;
    for (const sim::SampleSecurity& s : Market().Securities()) {
        if (s.kind != common::kKindAShare) continue;
        const auto at = [&](const char* folder, const std::string& name) { return Root() / folder / s.code / (s.code + name); };
        if (!std::filesystem::exists(at("Stock/GSGK", "_General.F10"))) continue;
        Company c{&s, {}, {}, {}};
        LoadStockGSGK(Content(at("Stock/GSGK", "_General.F10")), c.profile);
        // The holder lists of the shares whose pages the demo serves; the model's for the others.
        const auto holders = at("Stock/SDGD", "_" + std::to_string(newest) + ".F10");
        if (std::filesystem::exists(holders)) {
            for (const auto& h : Load(holders, TStockSDGDFile::LoadTop10Holders).Holders) c.holders.push_back(Utf8(h.Name.Text()));
            for (const auto& h : Load(at("Stock/LTGD", "_" + std::to_string(newest) + ".F10"), TStockLTGDFile::LoadTop10Holders).Holders)
                c.tradableHolders.push_back(Utf8(h.Name.Text()));
        } else {
            for (const auto& h : sim::SampleTopHolders(s, sim::SampleHolderList::All, newest)) c.holders.push_back(h.name);
            for (const auto& h : sim::SampleTopHolders(s, sim::SampleHolderList::Tradable, newest)) c.tradableHolders.push_back(h.name);
        }
        companies.push_back(std::move(c));
    }
    ASSERT_GT(companies.size(), 20u);
    // The pairs of companies that show the same value.
    const auto sameIn = [&](Faults& f, const char* what, const std::function<std::string(const Company&)>& value) {
        std::map<std::string, std::string> seen;
        for (const Company& c : companies) {
            const auto [it, added] = seen.emplace(value(c), c.share->code);
            if (!added) f.push_back(it->second + " and " + c.share->code + " " + what + " " + it->first);
        }
    };
    const auto number = [](double v) { return std::to_string(v); };
    // The company's name without the special-treatment mark, and the trade word it ends with.
    const auto plain = [](const Company& c) { return std::regex_replace(c.share->name, std::regex("^\\*?ST| "), ""); };
    ExpectAgreements({
        {"公司概况 业绩前瞻: each company's outlook within 5 points of its own 净利润增长率 of the year to date, a loss a loss",
         [&](Faults& f) {
             std::size_t growing = 0;
             const std::regex band("同比(增长|下降)([0-9]+)%-([0-9]+)%");
             for (const Company& c : companies) {
                 const auto page = Root() / "Stock/CWZB" / c.share->code / (c.share->code + "_" + std::to_string(newest) + ".F10");
                 if (!std::filesystem::exists(page)) continue;
                 const auto indicators = Load(page, TStockCWZBFile::LoadFromStream);
                 const std::string outlook = Utf8(c.profile.Texts[TStockGSGKData::kOutlook]);
                 const std::string at = c.share->code + " " + outlook;
                 std::smatch m;
                 if (indicators.At(8) < 0) {
                     if (outlook.find("亏损") == std::string::npos) f.push_back(at + " against 每股收益 " + std::to_string(indicators.At(8)));
                 } else if (std::regex_search(outlook, m, band)) {
                     ++growing;
                     const double sign = m[1].str() == "增长" ? 1 : -1;
                     const double low = std::min(sign * std::stod(m[2].str()), sign * std::stod(m[3].str()));
                     const double high = std::max(sign * std::stod(m[2].str()), sign * std::stod(m[3].str()));
                     const double growth = indicators.At(320);
                     if (growth < low || growth > high) f.push_back(Fault(at + " 净利润增长率", growth, low));
                 }
             }
             if (growing < 3) f.push_back("only " + std::to_string(growing) + " outlooks of growth");
         }},
        {"资产负债表: each company its own external guarantees, a part of its assets",
         [&](Faults& f) {
             std::map<std::string, std::string> seen;
             for (const Company& c : companies) {
                 const auto page = Root() / "Stock/ZCFZ2" / c.share->code / (c.share->code + "_" + std::to_string(newest) + ".F10");
                 TStatementRecord balance;
                 if (!std::filesystem::exists(page) || !LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(newest), Content(page), balance))
                     continue;
                 // The record of 2007 on ends with the guarantees (10,000 yuan) at 2368.
                 const double guarantees = balance.Value(2368);
                 const double assets = RowValue(StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(newest), balance.IsFinancial())), balance, "资产总计");
                 if (!(guarantees > 0) || guarantees * 10000 > assets * 0.02) f.push_back(Fault(c.share->code + " 对外担保总额(万元)", guarantees, assets / 10000));
                 if (const auto [it, added] = seen.emplace(std::to_string(guarantees), c.share->code); !added)
                     f.push_back(it->second + " and " + c.share->code + " 对外担保总额 " + it->first);
             }
             if (seen.size() < 4) f.push_back(std::to_string(seen.size()) + " balance sheets");
         }},
        {"公积金: each company its own reserves per share",
         [&](Faults& f) {
             sameIn(f, "每股资本公积/每股盈余公积", [&](const Company& c) {
                 return number(c.profile.Figures[TStockGSGKData::kCapitalReserve]) + "/" + number(c.profile.Figures[TStockGSGKData::kSurplusReserve]);
             });
         }},
        {"公司概况: each company its own founding, issue and listing day",
         [&](Faults& f) {
             sameIn(f, "成立时间", [](const Company& c) { return std::to_string(c.profile.Identity.Founded); });
             sameIn(f, "发行时间", [](const Company& c) { return std::to_string(c.profile.FirstIssue.IssueDate); });
             sameIn(f, "上市时间", [](const Company& c) { return std::to_string(c.profile.FirstIssue.ListingDate); });
         }},
        {"大股东, 大流通股东: each company its own ten largest holders",
         [&](Faults& f) {
             const auto joined = [](const std::vector<std::string>& names) {
                 std::string text;
                 for (const std::string& n : names) text += n + ";";
                 return text;
             };
             sameIn(f, "十大股东", [&](const Company& c) { return joined(c.holders); });
             sameIn(f, "十大流通股东", [&](const Company& c) { return joined(c.tradableHolders); });
             for (const Company& c : companies)
                 if (c.holders.size() != 10 || c.tradableHolders.size() != 10) f.push_back(c.share->code + " lists fewer than ten holders");
         }},
        {"中文名称: the company's name and its form; a special-treatment mark belongs to the short name only",
         [&](Faults& f) {
             for (const Company& c : companies)
                 if (const std::string cn = Utf8(c.profile.Identity.NameCn.Text()); cn != plain(c) + "股份有限公司")
                     f.push_back(c.share->code + " " + cn);
         }},
        {"英文名称: the Chinese name in pinyin and English, no code; one pinyin word for one name's two first characters",
         [&](Faults& f) {
             std::map<std::string, std::string> pinyinOf;  // the first two characters' pinyin
             for (const Company& c : companies) {
                 const std::string en = Utf8(c.profile.Identity.NameEn.Text()), name = plain(c);
                 if (!en.ends_with(" Co., Ltd.") || std::regex_search(en, std::regex("[0-9(]"))) f.push_back(c.share->code + " " + en);
                 const bool bank = name.ends_with("银行"), broker = name.ends_with("证券");
                 if (bank != (en.find(" Bank ") != std::string::npos) || broker != (en.find(" Securities ") != std::string::npos))
                     f.push_back(c.share->code + " " + name + ": " + en);
                 const auto [it, added] = pinyinOf.emplace(name.substr(0, 6), en.substr(0, en.find(' ')));
                 if (!added && it->second != en.substr(0, en.find(' '))) f.push_back(name + ": " + en + " against " + it->second);
             }
             // A few names rendered by hand.
             const std::pair<const char*, const char*> rendered[] = {
                 {"澜泰银行", "Lantai Bank Co., Ltd."}, {"嘉安农业", "Jia'an Agriculture Co., Ltd."},
                 {"天中钢铁", "Tianzhong Iron & Steel Co., Ltd."}, {"*ST海泰", "Haitai Co., Ltd."}};
             for (const auto& [name, english] : rendered) {
                 sim::SampleSecurity s;
                 s.code = "600999";
                 s.market = common::kMarketShanghai;
                 s.name = name;
                 if (sim::SampleCompanyOf(s).nameEn != english) f.push_back(std::string(name) + ": " + sim::SampleCompanyOf(s).nameEn);
             }
         }},
        {"股东户数: each company its own count of holders, as far apart as a market's",
         [&](Faults& f) {
             sameIn(f, "股东户数", [](const Company& c) { return std::to_string(c.profile.Shareholders); });
             const auto [fewest, most] = std::minmax_element(companies.begin(), companies.end(), [](const Company& a, const Company& b) {
                 return a.profile.Shareholders < b.profile.Shareholders;
             });
             if (most->profile.Shareholders < 2 * fewest->profile.Shareholders)
                 f.push_back("股东户数 from " + std::to_string(fewest->profile.Shareholders) + " to only " + std::to_string(most->profile.Shareholders));
         }},
        {"主承销商: each company its own, not itself; its listing sponsor the same firm",
         [&](Faults& f) {
             std::set<std::string> underwriters;
             for (const Company& c : companies) {
                 const std::string underwriter = Utf8(c.profile.FirstIssue.Underwriter.Text());
                 underwriters.insert(underwriter);
                 if (underwriter.empty() || underwriter == Utf8(c.profile.Identity.NameCn.Text()) || underwriter != Utf8(c.profile.FirstIssue.Sponsor.Text()))
                     f.push_back(c.share->code + " " + underwriter + " / " + Utf8(c.profile.FirstIssue.Sponsor.Text()));
             }
             if (underwriters.size() < 4) f.push_back(std::to_string(underwriters.size()) + " underwriters for " + std::to_string(companies.size()) + " companies");
         }},
        {"律师事务所, 会计师事务所: the companies' firms are not one firm",
         [&](Faults& f) {
             std::set<std::string> lawFirms, accountants;
             for (const Company& c : companies)
                 lawFirms.insert(Utf8(c.profile.Identity.LawFirm.Text())), accountants.insert(Utf8(c.profile.Identity.Accountant.Text()));
             if (lawFirms.size() < 4) f.push_back(std::to_string(lawFirms.size()) + " law firms for " + std::to_string(companies.size()) + " companies");
             if (accountants.size() < 4) f.push_back(std::to_string(accountants.size()) + " accountants for " + std::to_string(companies.size()) + " companies");
         }},
        {"配股, 增发: each company its own days and years, its own part of its capital issued",
         [&](Faults& f) {
             std::map<std::int32_t, std::string> rightsOn, additionalOn;
             std::set<int> years;
             for (const Company& c : companies) {
                 for (const auto& r : sim::SampleRightsIssuesOf(Market(), *c.share)) {
                     years.insert(r.year);
                     if (const auto [it, added] = rightsOn.emplace(r.notice, c.share->code); !added)
                         f.push_back(it->second + " and " + c.share->code + " 配股公告日 " + std::to_string(r.notice));
                 }
                 for (const auto& a : sim::SampleAdditionalIssuesOf(Market(), *c.share))
                     if (const auto [it, added] = additionalOn.emplace(a.listing, c.share->code); !added)
                         f.push_back(it->second + " and " + c.share->code + " 增发上市日 " + std::to_string(a.listing));
             }
             if (years.size() < 3) f.push_back(std::to_string(years.size()) + " years of rights issues");
             // The additional issues: each company its own part of its capital (to the per cent).
             std::set<long> parts;
             for (const Company& c : companies)
                 for (const auto& a : sim::SampleAdditionalIssuesOf(Market(), *c.share)) parts.insert(std::lround(a.shares / c.share->totalShares * 100));
             if (parts.size() < 4) f.push_back(std::to_string(parts.size()) + " parts of the capital issued for " + std::to_string(companies.size()) + " companies");
         }},
        {"利润表: each company grows at its own pace and spends its own part of its sales on administration",
         [&](Faults& f) {
             const int lastYear = Market().TradeDate() / 10000 - 1;
             const auto yearEnd = [](int year) { return static_cast<std::uint32_t>(year * 10000 + 1231); };
             double slowest = 1e9, fastest = -1e9;
             std::set<long> adminParts;  // tenths of a per cent
             for (const Company& c : companies) {
                 const bool financial = sim::SampleFinancialCompany(*c.share);
                 const sim::SampleReport now = sim::SampleReportOf(Market(), *c.share, yearEnd(lastYear), financial);
                 const sim::SampleReport then = sim::SampleReportOf(Market(), *c.share, yearEnd(lastYear - 6), financial);
                 const double growth = (std::pow(now.revenue / then.revenue, 1.0 / 6) - 1) * 100;
                 slowest = std::min(slowest, growth), fastest = std::max(fastest, growth);
                 if (!financial) adminParts.insert(std::lround(now.admin / now.revenue * 1000));
             }
             if (fastest - slowest < 5) f.push_back(Fault("the yearly growth of the sales spans only", fastest - slowest, 5));
             if (adminParts.size() < 4) f.push_back(std::to_string(adminParts.size()) + " parts of the sales spent on administration");
         }},
        {"资产负债表: no two companies show the same amount of one item at a date, in either kind of figures",
         [&](Faults& f) {
             using R = sim::SampleReport;
             const std::pair<const char*, double R::*> items[] = {
                 {"货币资金", &R::cash},           {"应收账款", &R::receivables},      {"存货", &R::inventory},
                 {"流动资产合计", &R::currentAssets}, {"长期股权投资", &R::longInvest},  {"固定资产", &R::fixedAssets},
                 {"无形资产", &R::intangible},     {"非流动资产合计", &R::nonCurrentAssets}, {"资产总计", &R::totalAssets},
                 {"短期借款", &R::borrowings},     {"应付账款", &R::payables},         {"应交税费", &R::taxPayable},
                 {"流动负债合计", &R::currentLiab}, {"长期借款", &R::longBorrowings},  {"应付债券", &R::bonds},
                 {"负债合计", &R::totalLiab},      {"股本", &R::capital},              {"资本公积", &R::capitalReserve},
                 {"盈余公积", &R::surplus},        {"未分配利润", &R::retained},       {"少数股东权益", &R::minorityEquity},
                 {"所有者权益合计", &R::totalEquity}};
             for (const sim::SampleFigures kind : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
                 const sim::SampleFiguresScope scope(kind, Market().TradeDate());
                 const std::string kindName = kind == sim::SampleFigures::Normal ? "normal " : "market-wide ";
                 for (const std::uint32_t date : {newest, files_->reportDates.back()}) {
                     std::map<std::pair<std::string, long long>, std::string> seen;  // item and cents -> code
                     for (const Company& c : companies) {
                         const R report = sim::SampleReportOf(Market(), *c.share, date, sim::SampleFinancialCompany(*c.share));
                         for (const auto& [name, item] : items) {
                             const long long cents = std::llround(report.*item * 100);
                             if (cents == 0) continue;
                             if (const auto [it, added] = seen.emplace(std::pair(std::string(name), cents), c.share->code); !added)
                                 f.push_back(kindName + it->second + " and " + c.share->code + " " + name + " " + std::to_string(date) + " " +
                                             number(report.*item));
                         }
                     }
                 }
             }
         }},
        {"业绩预告: the companies give reasons of their own",
         [&](Faults& f) {
             std::set<std::string> reasons;
             for (const Company& c : companies) {
                 const std::string layout = sim::SampleForecastLayout(Market(), *c.share, newest, sim::SampleFinancialCompany(*c.share));
                 const std::size_t at = layout.find(" c=");
                 if (at == std::string::npos) {
                     f.push_back(c.share->code + " forecast without a reason");
                     continue;
                 }
                 reasons.insert(layout.substr(at + 3, layout.find(" c=", at + 3) - at - 3));
             }
             if (reasons.size() < 4) f.push_back(std::to_string(reasons.size()) + " reasons among " + std::to_string(companies.size()) + " forecasts");
         }},
        {"主营业务: a business of the company's own trade, one trade's business no other's",
         [&](Faults& f) {
             std::map<std::string, std::set<std::string>> tradesOf;  // business -> the trade words showing it
             for (const Company& c : companies) {
                 const std::string name = plain(c), business = Utf8(c.profile.Texts[TStockGSGKData::kMainBusiness]);
                 if (business.empty() || business.find(name) != std::string::npos || business.size() > 120) f.push_back(c.share->code + " " + business);
                 if (name.size() > 6) tradesOf[business].insert(name.substr(6));  // a name under special treatment has no trade word
             }
             for (const auto& [business, trades] : tradesOf)
                 if (trades.size() > 1) f.push_back(business + " of " + std::to_string(trades.size()) + " trades");
         }},
    });
}

// A company's history starts at its founding: the newest listing (days old) shows no result of a
// period before it was founded, no dividend or issue before it listed, and as its float what its
// first issue listed.
TEST_F(SampleFigures, ANewListingsHistoryStartsAtItsFounding) {
    const auto at = [&](const char* folder, const std::string& code, const char* name) { return Root() / folder / code / (code + name); };
    const sim::SampleSecurity* newest = nullptr;
    TStockGSGKData profile;
    for (const sim::SampleSecurity& s : Market().Securities()) {
        if (s.kind != common::kKindAShare || !std::filesystem::exists(at("Stock/GSGK", s.code, "_General.F10"))) continue;
        TStockGSGKData p;
        LoadStockGSGK(Content(at("Stock/GSGK", s.code, "_General.F10")), p);
        if (!newest || p.FirstIssue.ListingDate > profile.FirstIssue.ListingDate) newest = &s, profile = p;
    }
    ASSERT_NE(newest, nullptr);
    SCOPED_TRACE(newest->code);
    const std::int32_t founded = profile.Identity.Founded, listed = profile.FirstIssue.ListingDate;
    ASSERT_GT(listed, Market().TradeDate() - 10000) << "no listing of the last year";
    ASSERT_LT(founded, listed);
    EXPECT_NEAR(profile.Figures[TStockGSGKData::kTradableShares], profile.FirstIssue.Shares, 0.005);
    // The first issue adds a part of the capital before it, not several times it.
    EXPECT_LE(profile.FirstIssue.Shares * 3, profile.FirstIssue.SharesAfter - profile.FirstIssue.Shares);

    TStockYJZKData results;
    LoadStockYJZK(Content(at("Stock/YJZK", newest->code, "_Profits.F10")), results);
    EXPECT_FALSE(results.Rows.empty());
    for (const auto& row : results.Rows) EXPECT_GE(row.Date, founded) << "业绩状况";

    TStockFHSPData dividends;
    LoadStockFHSP(Content(at("Stock/FHSP", newest->code, "_Bonus.F10")), dividends);
    for (const auto& d : dividends.Dividends) {
        EXPECT_GE(d.Year * 10000 + 1231, listed) << "分红 of " << d.Year;
        for (std::int32_t date : {d.Announced, d.RecordDate, d.ExDate, d.ListingDate, d.PayDate})
            if (date != 0) EXPECT_GE(date, listed) << "分红 of " << d.Year;
    }
    for (const auto& r : dividends.Rights) EXPECT_GE(r.ExDate, listed) << "配股 of " << r.Year;
    for (const auto& a : dividends.Additional) EXPECT_GE(a.ListingDate, listed) << "增发 of " << a.Year;
    for (const auto& scheme : dividends.Schemes) EXPECT_GE(scheme.Year * 10000 + 1231, listed) << "方案 of " << scheme.Year;

    // Its statements: no period before its founding; their share capital the structure's (before its
    // listing, the shares before its first issue).
    const auto statementDates = Dates(at("Stock/ZCFZ2", newest->code, "_DateList.F10"));
    ASSERT_FALSE(statementDates.empty()) << "资产负债表";
    for (std::uint32_t d : statementDates) EXPECT_GE(static_cast<std::int32_t>(d), founded) << "资产负债表 " << d;

    // 股本结构 from its listing: the first issue's row, and at its listing (no report date of its
    // own yet) the profile's capital and float.
    const auto gbjg = [&](const std::string& name) { return at("Stock/GBJG", newest->code, ("_" + name + ".F10").c_str()); };
    ASSERT_TRUE(std::filesystem::exists(gbjg("ReportDates"))) << "股本结构";
    const auto structureDates = Dates(gbjg("ReportDates"));
    ASSERT_FALSE(structureDates.empty());
    for (std::uint32_t d : structureDates) EXPECT_GE(static_cast<std::int32_t>(d), listed) << "股本结构 " << d;
    EXPECT_EQ(static_cast<std::int32_t>(structureDates.back()), listed);
    TStockGBJGData structure;
    TStockGBJGFile::LoadStructure(Content(gbjg(std::to_string(structureDates.front()))), structure);
    EXPECT_NEAR(structure.Amounts[0], profile.Figures[TStockGSGKData::kTotalShares], 0.005) << "股本结构 总股本";
    EXPECT_NEAR(structure.Amounts[2], profile.Figures[TStockGSGKData::kTradableShares], 0.005) << "股本结构 流通A股";
    EXPECT_NEAR(structure.Amounts[2], profile.FirstIssue.Shares, 0.005);
    TStockGBJGHistory changes, reports;
    TStockGBJGFile::LoadHistory(Content(gbjg("ChangeHistory")), changes);
    TStockGBJGFile::LoadHistory(Content(gbjg("ReportHistory")), reports);
    ASSERT_EQ(changes.Rows.size(), 1u) << "nothing has changed its capital since it listed";
    EXPECT_EQ(static_cast<std::int32_t>(changes.Rows.front().Date), listed);
    EXPECT_EQ(Utf8(changes.Rows.front().Reason.Text()), "首次公开发行上市");
    EXPECT_NEAR(changes.Rows.front().Total, profile.FirstIssue.SharesAfter, 0.005);
    for (const auto& row : reports.Rows) {
        EXPECT_GE(static_cast<std::int32_t>(row.Date), listed) << "股本结构 report";
        EXPECT_NEAR(row.Total, structure.Amounts[0], 0.005);
        EXPECT_NEAR(row.TradableA, structure.Amounts[2], 0.005);
    }
    for (std::uint32_t d : statementDates) {
        TStatementRecord balance;
        if (!LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(at("Stock/ZCFZ2", newest->code, ("_" + std::to_string(d) + ".F10").c_str())), balance)) continue;
        const auto& layout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), balance.IsFinancial()));
        // Before its listing: the shares before its first issue.
        const double capital = static_cast<std::int32_t>(d) >= listed ? structure.Amounts[0] : profile.FirstIssue.SharesAfter - profile.FirstIssue.Shares;
        EXPECT_NEAR(RowValue(layout, balance, "实收资本（或股本）") / 10000, capital, 0.005) << "资产负债表 " << d;
    }

    // 大股东 and 大流通股东 at its listing: ten holders each, within the capital and the float, a
    // holder of tradable shares holding the same on both lists.
    std::map<std::string, double> tradable;
    for (const auto& [folder, page, load, base] :
         {std::tuple{"Stock/SDGD", "大股东", TStockSDGDFile::LoadTop10Holders, structure.Amounts[0]},
          std::tuple{"Stock/LTGD", "大流通股东", TStockLTGDFile::LoadTop10Holders, structure.Amounts[2]}}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(std::filesystem::exists(at(folder, newest->code, "_DateList.F10")));
        const auto dates = Dates(at(folder, newest->code, "_DateList.F10"));
        ASSERT_FALSE(dates.empty());
        EXPECT_EQ(dates, structureDates);
        const auto holders = Load(at(folder, newest->code, ("_" + std::to_string(dates.front()) + ".F10").c_str()), load).Holders;
        ASSERT_EQ(holders.size(), 10u);
        double sum = 0;
        for (const auto& h : holders) {
            EXPECT_GT(h.Shares, 0);
            EXPECT_NEAR(h.Percent, h.Shares / (base * 10000) * 100, 0.006) << Utf8(h.Name.Text());
            for (const auto& then : h.History) EXPECT_GE(static_cast<std::int32_t>(then.Date), listed);
            sum += h.Shares;
            if (Utf8(h.ShareType.Text()) != "流通A股") continue;
            const auto [it, added] = tradable.emplace(Utf8(h.Name.Text()), h.Shares);
            if (!added) EXPECT_EQ(it->second, h.Shares) << it->first;
        }
        EXPECT_LE(sum, base * 10000);
        const auto last12 = Load(at(folder, newest->code, "_Last12.F10"), std::string_view(folder) == "Stock/SDGD" ? TStockSDGDFile::LoadLast12HolderNum : TStockLTGDFile::LoadLast12HolderNum);
        for (const auto& period : last12.Periods) EXPECT_GE(static_cast<std::int32_t>(period.Date), listed) << "股东户数";
    }

    // Every listing of the last months, either figures: the capital of a report before it is the
    // capital after it less the shares it sold (the new-issue page's), those a part of it.
    const auto issued = Load(Root() / "Index/XGFX/IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks;
    ASSERT_FALSE(issued.empty());
    for (const sim::SampleFigures figures : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
        const sim::SampleFiguresScope scope(figures, Market().TradeDate());
        for (const auto& row : issued) {
            const sim::SampleSecurity* s = Market().Find(row.Code.Text(), common::kMarketShanghai);
            if (!s) s = Market().Find(row.Code.Text(), common::kMarketShenzhen);
            ASSERT_NE(s, nullptr);
            SCOPED_TRACE(s->code + " " + std::to_string(static_cast<int>(figures)));
            const sim::SampleFirstIssue issue = sim::SampleFirstIssueOf(Market(), *s);
            const std::uint32_t before = files_->reportDates.front();
            ASSERT_LT(static_cast<std::int32_t>(before), issue.listingDate);
            EXPECT_NEAR(issue.sharesAfter, s->totalShares, 0.005);
            const sim::SampleReport report = sim::SampleReportOf(Market(), *s, before, false);
            EXPECT_NEAR(report.capital, (issue.sharesAfter - row.Shares) * 10000, 1);
            EXPECT_LE(row.Shares * 3, issue.sharesAfter - row.Shares);
        }
    }
}

// The pages of both sample funds: the profile's figures those of the net-value pages, the holdings
// and industries within the net assets and of one portfolio, each report date its own figures.
TEST_F(SampleFigures, ThePagesOfAFundAgree) {
    const auto roles = Roles();
    const std::vector<const sim::SampleSecurity*> funds = {roles.fund, roles.moneyFund};
    const sim::SampleSecurity* fund = roles.fund;
    const auto file = [&](const char* folder, const sim::SampleSecurity* s, const std::string& name) {
        return Root() / folder / s->code / (s->code + name);
    };
    const auto dated = [&](const char* folder, const sim::SampleSecurity* s, std::uint32_t date) {
        return file(folder, s, "_" + std::to_string(date) + ".F10");
    };
    const auto dates = [&](const char* folder, const sim::SampleSecurity* s) { return Dates(file(folder, s, "_DateList.F10")); };
    const auto where = [](const sim::SampleSecurity* s, const char* page, std::uint32_t date) {
        return s->code + " " + page + " " + std::to_string(date);
    };
    // The newest net value of a fund's net-value page (its newest year's first row).
    const auto newestValue = [&](const sim::SampleSecurity* s) {
        const auto years = dates("Fund/JJJZ", s);
        if (years.empty()) return TFundJJJZ_List{};
        const auto rec = Load(dated("Fund/JJJZ", s, years.front()), TFundJJJZFile::LoadList);
        return rec.Values.empty() ? TFundJJJZ_List{} : rec.Values.front();
    };
    const auto netAssets = [&](std::uint32_t d) {  // 万元, the allocation page's
        return Load(dated("Fund/ZCTZ", fund, d), TFundZCTZFile::LoadFromStream).NetAssets;
    };
    // The funds' pages with market-wide figures.
    TestFolder wide;
    sim::WriteSampleF10Files(Market(), wide.Path(), {roles.fund->code, roles.moneyFund->code}, sim::SampleFigures::MarketWide);

    ExpectAgreements({
        {"基金净值's newest value is the last published before the trading date: the last month end's, or a whole week's end since",
         [&](Faults& f) {
             const std::int32_t today = Market().TradeDate();
             std::int32_t monthEnd = 0;
             for (std::int32_t day : sim::SampleTradingDaysBefore(today, 30))
                 if (day / 100 < today / 100) monthEnd = std::max(monthEnd, day);
             const std::int32_t published = std::max(monthEnd, sim::SampleWeekEndsBefore(today, 1).front());
             for (const auto* s : funds)
                 if (s->market != sim::kMoneyFundMarket) Near(f, where(s, "最新净值日期", published), newestValue(s).Date, published, 0);
         }},
        {"基金概况's 最新净值, 累计净值 and 升贴水率 are those of 基金净值 and 基金升贴水; the fees a few percent",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto profile = Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream);
                 const auto value = newestValue(s);
                 Near(f, where(s, "最新净值", value.Date), profile.A.NetValue, value.UnitValue, 0.00005);
                 Near(f, where(s, "累计净值", value.Date), profile.A.TotalValue, value.TotalValue, 0.00005);
                 if (profile.A.TotalValue < profile.A.NetValue) f.push_back(Fault(where(s, "累计净值 below 净值", 0), profile.A.TotalValue, profile.A.NetValue));
                 if (!(profile.B.ManagementFee > 0 && profile.B.ManagementFee < 3)) f.push_back(Fault(where(s, "管理费率", 0), profile.B.ManagementFee, 1.5));
                 if (!WholeCharacters(profile.B.Exchange.Text())) f.push_back(where(s, "上市地点 cut", 0));
                 if (s->market == sim::kMoneyFundMarket) {
                     Near(f, where(s, "货币基金净值", 0), profile.A.NetValue, 1.0, 0.00005);
                     continue;
                 }
                 const auto years = dates("Fund/STSL", s);
                 const auto premium = Load(dated("Fund/STSL", s, years.front()), TFundSTSLFile::LoadList);
                 if (!premium.Rows.empty()) Near(f, where(s, "升贴水率", 0), profile.A.PremiumRate, premium.Rows.front().PremiumRate, 0.005);
             }
         }},
        {"基金份额结构: no two funds hold the same units or were founded with the same, in either kind of figures",
         [&](Faults& f) {
             for (const sim::SampleFigures kind : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
                 const sim::SampleFiguresScope scope(kind, Market().TradeDate());
                 std::map<std::string, std::string> seen;  // units, founding units -> code
                 for (const sim::SampleSecurity& s : Market().Securities()) {
                     if (s.kind != common::kKindFund && s.market != sim::kMoneyFundMarket) continue;
                     const std::string structure = std::to_string(sim::SampleFundUnits(s)) + "/" +
                                                   std::to_string(sim::SampleFundFoundingUnits(s, Market().TradeDate()));
                     if (const auto [it, added] = seen.emplace(structure, s.code); !added)
                         f.push_back(std::string(kind == sim::SampleFigures::Normal ? "normal " : "market-wide ") + it->second + " and " +
                                     s.code + " 份额 " + structure);
                 }
                 if (seen.size() < 2) f.push_back(std::to_string(seen.size()) + " funds");
             }
         }},
        {"the sponsors hold parts of the units that sum within 100 %",
         [&](Faults& f) {
             const double units = sim::SampleFundUnits(*fund) / 10000;  // 10,000 units
             for (std::uint32_t d : dates("Fund/FQR", fund)) {
                 const auto rec = Load(dated("Fund/FQR", fund, d), TFundFQRFile::LoadFromStream);
                 double sum = 0;
                 for (const auto& sponsor : rec.Sponsors) {
                     sum += sponsor.Share;
                     Near(f, where(fund, "发起人份额", d), sponsor.Holding / units * 100, sponsor.Share, 0.01);
                 }
                 if (sum > 100) f.push_back(Fault(where(fund, "发起人合计", d), sum, 100));
             }
         }},
        {"投资明细: holdings within the net assets, no security twice",
         [&](Faults& f) {
             for (std::uint32_t d : dates("Fund/TZMX", fund)) {
                 const auto rec = Load(dated("Fund/TZMX", fund, d), TFundTZMXFile::LoadFromStream);
                 std::set<std::string> codes;
                 double sum = 0, stocks = 0;
                 for (const auto& h : rec.Holdings) {
                     const std::string code = h.Code.Text();
                     if (!codes.insert(code).second) f.push_back(where(fund, ("持仓 twice " + code).c_str(), d));
                     sum += h.NetShare;
                     Near(f, where(fund, ("占净值 " + code).c_str(), d), h.NetShare, h.MarketValue / netAssets(d) * 100, 0.02);
                     if (h.TotalShare > 1e-12) {
                         stocks += h.NetShare;
                         const sim::SampleSecurity* share = Market().Find(code, code.starts_with("6") ? common::kMarketShanghai : common::kMarketShenzhen);
                         if (share) Near(f, where(fund, ("占流通 " + code).c_str(), d), h.FloatShare, h.Holding / share->circulatingShares * 100, 0.006);
                     }
                 }
                 if (sum > 100) f.push_back(Fault(where(fund, "持仓合计", d), sum, 100));
                 std::map<std::string, double> classes;
                 for (const auto& a : Load(dated("Fund/ZCTZ", fund, d), TFundZCTZFile::LoadFromStream).Assets) classes[Utf8(a.Item.Text())] = a.Share;
                 Near(f, where(fund, "股票占净值", d), stocks, classes["股票"], 0.06);
             }
         }},
        {"a money fund holds money-market instruments: no shares on its holdings, allocation, balance sheet or income statement",
         [&](Faults& f) {
             const sim::SampleSecurity* money = roles.moneyFund;
             for (std::uint32_t d : dates("Fund/TZMX", money)) {
                 const auto rec = Load(dated("Fund/TZMX", money, d), TFundTZMXFile::LoadFromStream);
                 for (const auto& h : rec.Holdings)
                     if (!h.IsBond()) f.push_back(where(money, ("持仓 share " + h.Code.Text()).c_str(), d));
                 for (const auto& t : rec.Top10)
                     for (const sim::SampleSecurity& s : Market().Securities())
                         if (s.kind == common::kKindAShare && s.code == t.Spare.Text()) f.push_back(where(money, ("十大 share " + s.code).c_str(), d));
                 if (rec.Holdings.empty()) f.push_back(where(money, "持仓 empty", d));
                 for (const auto& a : Load(dated("Fund/ZCTZ", money, d), TFundZCTZFile::LoadFromStream).Assets)
                     if (Utf8(a.Item.Text()) == "股票") f.push_back(Fault(where(money, "资产配置 股票", d), a.Share, 0));
                 const auto changes = Load(dated("Fund/CCTZ", money, d), TFundCCTZFile::LoadFromStream).Changes;
                 if (changes.empty()) f.push_back(where(money, "持仓调整 empty", d));
                 for (const auto& c : changes)
                     if (c.Kind != 1) f.push_back(where(money, ("持仓调整 share " + c.Code.Text()).c_str(), d));
             }
             for (std::uint32_t d : dates("Fund/ZCFZ", money)) {
                 const auto b = Load(dated("Fund/ZCFZ", money, d), TFundZCFZFile::LoadFromStream);
                 for (std::size_t i : {10, 11, 12})
                     if (b.Assets[i] != 0) f.push_back(Fault(where(money, ("资产负债表 股票 " + std::to_string(i)).c_str(), d), b.Assets[i], 0));
             }
             for (std::uint32_t d : dates("Fund/LRFP", money)) {
                 const auto rec = Load(dated("Fund/LRFP", money, d), TFundLRFPFile::LoadFromStream);
                 for (std::size_t i : {2, 10})  // 股票差价收入, 股息收入
                     if (rec.Rows[i].ThisYear != 0 || rec.Rows[i].LastYear != 0)
                         f.push_back(Fault(where(money, ("利润表 股票 " + std::to_string(i)).c_str(), d), rec.Rows[i].ThisYear, 0));
             }
         }},
        {"基金持仓 values each holding at the security's close on the report date, as the market server's day bars give it",
         [&](Faults& f) {
             const sim::MarketDay day(Market());
             for (const auto* s : funds)
                 for (std::uint32_t d : dates("Fund/TZMX", s))
                     for (const auto& h : Load(dated("Fund/TZMX", s, d), TFundTZMXFile::LoadFromStream).Holdings) {
                         const sim::SampleSecurity* held = nullptr;
                         for (const sim::SampleSecurity& x : Market().Securities())
                             if (x.code == h.Code.Text() && x.kind != common::kKindIndex) held = &x;
                         if (!held) {
                             f.push_back(where(s, ("持仓 unknown " + h.Code.Text()).c_str(), d));
                             continue;
                         }
                         double close = 0;
                         for (const auto& bar : day.DayBars(*held))
                             if (bar.date <= static_cast<std::int32_t>(d)) close = bar.close;
                         Near(f, where(s, ("市值 " + h.Code.Text()).c_str(), d), h.MarketValue, h.Holding * close, h.Holding * 0.0005 + 0.006);
                     }
         }},
        {"no fund holds more of a bond than its amount outstanding, nor of a share than its float, in either kind of figures",
         [&](Faults& f) {
             for (const sim::SampleFigures kind : {sim::SampleFigures::Normal, sim::SampleFigures::MarketWide}) {
                 const sim::SampleFiguresScope scope(kind, Market().TradeDate());
                 const std::string figures = kind == sim::SampleFigures::Normal ? "normal " : "market-wide ";
                 for (std::uint32_t d : dates("Fund/TZMX", fund)) {
                     std::map<const sim::SampleSecurity*, double> held;  // both funds together, 万股/张
                     for (const auto* s : funds)
                         for (const sim::SampleFundHolding& h : sim::SampleFundPortfolio(Market(), *s, d)) held[h.security] += h.units;
                     for (const auto& [security, units] : held) {
                         const double most = security->kind == common::kKindAShare
                                                 ? security->circulatingShares
                                                 : sim::SampleBondsOutstandingAt(*security, d, Market().TradeDate()) / 10000;
                         if (units > most) f.push_back(Fault(figures + security->code + " 持有 " + std::to_string(d), units, most));
                     }
                 }
             }
         }},
        {"资产配置's pies: each slice under its own group, the 国债及现金 pie adding up to its class, the classes to the net assets",
         [&](Faults& f) {
             for (const auto* s : funds)
                 for (std::uint32_t d : dates("Fund/ZCTZ", s)) {
                     const auto rec = Load(dated("Fund/ZCTZ", s, d), TFundZCTZFile::LoadFromStream);
                     double mainShare = 0, mainTotal = 0, inner = 0, treasuryAndCash = 0;
                     for (const auto& a : rec.Assets) {
                         const std::string name = Utf8(a.Item.Text());
                         // The page's pies: the main classes in one, 国债, 现金 and 金融债 in the other.
                         if (name == "股票" || name == "国债及现金" || name == "除国债以外债券" || name == "其他资产") mainShare += a.Share, mainTotal += a.Total;
                         if (name == "国债" || name == "现金" || name == "金融债") inner += a.Share;
                         if (name == "国债及现金") treasuryAndCash = a.Share;
                     }
                     Near(f, where(s, "国债及现金 pie", d), inner, treasuryAndCash, 0.005);
                     Near(f, where(s, "主类 合计", d), mainShare, 100, 0.05);
                     Near(f, where(s, "主类 总值", d), mainTotal, rec.NetAssets, 0.011);
                 }
         }},
        {"资产负债表: the deposits and what the investments cost more than nothing, in either kind of figures",
         [&](Faults& f) {
             for (const auto& tree : {Root(), wide.Path()})
                 for (const auto* s : funds)
                     for (std::uint32_t d : Dates(tree / "Fund/ZCFZ" / s->code / (s->code + "_DateList.F10"))) {
                         const auto b = Load(tree / "Fund/ZCFZ" / s->code / (s->code + "_" + std::to_string(d) + ".F10"), TFundZCFZFile::LoadFromStream);
                         for (std::size_t i : {0, 14})
                             if (!(b.Assets[i] > 0)) f.push_back(Fault(where(s, ("资产 " + std::to_string(i)).c_str(), d), b.Assets[i], 0));
                         if (s->market != sim::kMoneyFundMarket && !(b.Assets[11] > 0)) f.push_back(Fault(where(s, "股票投资成本", d), b.Assets[11], 0));
                     }
         }},
        {"资产负债表: each line its own figure, in either kind of figures",
         [&](Faults& f) {
             for (const auto& tree : {Root(), wide.Path()})
                 for (const auto* s : funds)
                     for (std::uint32_t d : Dates(tree / "Fund/ZCFZ" / s->code / (s->code + "_DateList.F10"))) {
                         const auto b = Load(tree / "Fund/ZCFZ" / s->code / (s->code + "_" + std::to_string(d) + ".F10"), TFundZCFZFile::LoadFromStream);
                         // The lines that are no total of others: their figures each their own.
                         std::map<double, std::string> seen;
                         const auto line = [&](const char* side, std::size_t i, double value) {
                             if (value == 0) return;
                             const std::string name = std::string(side) + std::to_string(i);
                             if (const auto [it, added] = seen.emplace(value, name); !added)
                                 f.push_back(where(s, (it->second + " and " + name + " " + std::to_string(value)).c_str(), d));
                         };
                         for (std::size_t i = 0; i <= 18; ++i)
                             if (i != 13) line("资产 ", i, b.Assets[i]);
                         for (std::size_t i = 0; i <= 14; ++i)
                             if (i != 10) line("负债 ", i, b.Liabilities[i]);
                         line("负债 ", 10, b.Liabilities[10]);
                     }
         }},
        {"利润表: the previous year's column is the previous year's figures, not this year's again",
         [&](Faults& f) {
             for (const auto* s : funds)
                 for (std::uint32_t d : dates("Fund/LRFP", s)) {
                     const auto rec = Load(dated("Fund/LRFP", s, d), TFundLRFPFile::LoadFromStream);
                     if (std::all_of(rec.Rows.begin(), rec.Rows.end(), [](const TFundLRFPRow& r) { return r.ThisYear == r.LastYear; }))
                         f.push_back(Fault(where(s, "上年数 = 本年数", d), rec.Rows[0].LastYear, rec.Rows[0].ThisYear));
                 }
         }},
        {"资产配置: the header's 市值变动 is the main classes' 总值变动 together",
         [&](Faults& f) {
             for (std::uint32_t d : dates("Fund/ZCTZ", fund)) {
                 const auto rec = Load(dated("Fund/ZCTZ", fund, d), TFundZCTZFile::LoadFromStream);
                 double sum = 0;
                 // The sub-classes (国债, 现金) are parts of these, not beside them.
                 for (const auto& a : rec.Assets)
                     for (const char* main : {"股票", "国债及现金", "除国债以外债券", "其他资产"})
                         if (Utf8(a.Item.Text()) == main) sum += a.TotalChange;
                 Near(f, where(fund, "市值变动", d), rec.ValueChange, sum, 0.005);
             }
         }},
        {"资产配置: treasury bonds and cash add up to their row; each row's change against the report before its own",
         [&](Faults& f) {
             const auto reports = dates("Fund/ZCTZ", fund);
             const auto classes = [&](std::uint32_t d) {
                 std::map<std::string, TFundZCTZ_ListRec> rows;
                 for (const auto& a : Load(dated("Fund/ZCTZ", fund, d), TFundZCTZFile::LoadFromStream).Assets) rows[Utf8(a.Item.Text())] = a;
                 return rows;
             };
             for (std::size_t i = 0; i < reports.size(); ++i) {
                 const std::uint32_t d = reports[i];
                 auto rows = classes(d);
                 Near(f, where(fund, "国债+现金 总值", d), rows["国债"].Total + rows["现金"].Total, rows["国债及现金"].Total, 0.005);
                 Near(f, where(fund, "国债+现金 占净值", d), rows["国债"].Share + rows["现金"].Share, rows["国债及现金"].Share, 0.005);
                 if (i + 1 == reports.size()) continue;
                 auto before = classes(reports[i + 1]);
                 for (const auto& [name, row] : rows) {
                     Near(f, where(fund, ("占净值变动 " + name).c_str(), d), row.ShareChange, row.Share - before[name].Share, 0.006);
                     Near(f, where(fund, ("总值变动 " + name).c_str(), d), row.TotalChange, row.Total - before[name].Total, 0.006);
                 }
             }
         }},
        {"行业配置: the pie and the table the same industries, their sum the shares' part of the net assets",
         [&](Faults& f) {
             for (std::uint32_t d : dates("Fund/HYTZ", fund)) {
                 const auto rec = Load(dated("Fund/HYTZ", fund, d), TFundHYTZFile::LoadFromStream);
                 std::map<std::string, double> pie, table;
                 double sum = 0;
                 for (const auto& t : rec.Top10) pie[Utf8(t.Industry.Text())] = t.NetShare;
                 for (const auto& t : rec.Industries) table[Utf8(t.Industry.Text())] = t.NetShare, sum += t.NetShare;
                 if (pie != table) f.push_back(where(fund, "饼图 and 表 differ", d));
                 if (sum > 100) f.push_back(Fault(where(fund, "行业合计", d), sum, 100));
                 double stocks = 0;
                 for (const auto& h : Load(dated("Fund/TZMX", fund, d), TFundTZMXFile::LoadFromStream).Holdings)
                     if (h.TotalShare > 1e-12) stocks += h.NetShare;
                 Near(f, where(fund, "行业合计 against 股票", d), sum, stocks, 0.06);
             }
         }},
        {"each report date its own holdings and trading statistics",
         [&](Faults& f) {
             std::set<std::set<std::string>> holdings;
             std::set<std::string> trading;
             const auto list = dates("Fund/TZMX", fund);
             for (std::uint32_t d : list) {
                 std::set<std::string> codes;
                 for (const auto& h : Load(dated("Fund/TZMX", fund, d), TFundTZMXFile::LoadFromStream).Top10) codes.insert(h.Spare.Text());
                 holdings.insert(codes);
                 const auto bytes = Content(dated("Fund/CPTJ", fund, d));
                 trading.insert(std::string(bytes.begin() + 15, bytes.end()));
             }
             if (holdings.size() != list.size()) f.push_back(fund->code + " 基金持仓 repeat across dates");
             if (trading.size() != dates("Fund/CPTJ", fund).size()) f.push_back(fund->code + " 操盘统计 repeat across dates");
         }},
        {"the company's cross holdings: shares two or more funds hold, six distinct periods up to the report date, the funds' sum",
         [&](Faults& f) {
             for (const auto* s : funds)
                 for (std::uint32_t d : dates("Fund/GSCC", s)) {
                     const auto rec = Load(dated("Fund/GSCC", s, d), TFundGSCCFile::LoadFromStream);
                     for (const auto& share : rec.Shares) {
                         if (share.Funds.size() < 2) f.push_back(where(s, "交叉持股 held by one fund", d));
                         std::set<std::uint32_t> periods;
                         double funds = 0;
                         for (const auto& then : share.History) {
                             periods.insert(then.Date);
                             if (then.Date > d) f.push_back(where(s, "交叉持股 period after the report", then.Date));
                         }
                         if (periods.size() != share.History.size()) f.push_back(where(s, "交叉持股 periods repeat", d));
                         for (const auto& fundRow : share.Funds) funds += fundRow.Holding;
                         Near(f, where(s, "交叉持股合计", d), share.Holding, funds, 0.011);
                     }
                 }
         }},
        {"交叉持仓 names the funds 管理公司业绩 lists as the company's, each share with every one of them whose 基金持仓 holds it, "
         "at that holding",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 std::map<std::string, const sim::SampleSecurity*> company;  // name -> fund
                 for (const auto& row : Load(file("Fund/GSYJ", s, "_Manage.F10"), TFundGSYJFile::LoadFromStream).Funds)
                     for (const auto* other : funds)
                         if (other->code == row.Code.Text()) company[Utf8(row.Name.Text())] = other;
                 for (std::uint32_t d : dates("Fund/GSCC", s)) {
                     std::map<std::string, std::map<std::string, double>> held;  // share -> fund -> 万股
                     for (const auto& [name, other] : company)
                         for (const auto& h : Load(dated("Fund/TZMX", other, d), TFundTZMXFile::LoadFromStream).Holdings)
                             if (!h.IsBond()) held[Utf8(h.Name.Text())][name] = h.Holding;
                     const auto rec = Load(dated("Fund/GSCC", s, d), TFundGSCCFile::LoadFromStream);
                     std::set<std::string> listed;
                     for (const auto& share : rec.Shares) {
                         const std::string name = Utf8(share.Share.Text());
                         listed.insert(name);
                         std::map<std::string, double> shown;
                         for (const auto& row : share.Funds) shown[Utf8(row.Fund.Text())] = row.Holding;
                         for (const auto& [fundName, holding] : shown)
                             if (!company.contains(fundName)) f.push_back(where(s, ("交叉持仓 " + name + " names " + fundName).c_str(), d));
                         for (const auto& [fundName, holding] : held[name]) {
                             if (!shown.contains(fundName)) f.push_back(where(s, ("交叉持仓 " + name + " leaves out " + fundName).c_str(), d));
                             else Near(f, where(s, ("交叉持仓 " + name + " " + fundName).c_str(), d), shown[fundName], holding, 0.005);
                         }
                     }
                     // A share two of the company's funds hold, among the largest, is listed.
                     for (const auto& [name, byFund] : held)
                         if (byFund.size() >= 2 && rec.Shares.empty()) f.push_back(where(s, ("交叉持仓 without " + name).c_str(), d));
                 }
             }
         }},
        {"货币基金每万份收益 is published on the days of 基金净值: each year's rows on its net values' days",
         [&](Faults& f) {
             const auto* s = roles.moneyFund;
             for (std::uint32_t year : dates("Fund/JJJZ", s)) {
                 std::set<std::uint32_t> valued, income;
                 for (const auto& v : Load(dated("Fund/JJJZ", s, year), TFundJJJZFile::LoadList).Values) valued.insert(v.Date);
                 if (exists(dated("Fund/SYQK", s, year)))
                     for (const auto& v : Load(dated("Fund/SYQK", s, year), TFundJJJZFile::LoadList).Values) income.insert(v.Date);
                 for (std::uint32_t d : valued)
                     if (!income.contains(d)) f.push_back(where(s, "每万份收益 missing", d));
                 for (std::uint32_t d : income)
                     if (!valued.contains(d)) f.push_back(where(s, "每万份收益 without a net value", d));
             }
         }},
        {"the fund's financial indicators: its net value that of 基金净值 at the date",
         [&](Faults& f) {
             for (std::uint32_t d : dates("Fund/CWZB", fund)) {
                 const auto rec = Load(dated("Fund/CWZB", fund, d), TFundCWZBFile::LoadFromStream);
                 const auto year = Load(dated("Fund/JJJZ", fund, d / 10000), TFundJJJZFile::LoadList);
                 for (const auto& v : year.Values)
                     if (v.Date / 100 == d / 100) Near(f, where(fund, "单位资产净值", d), rec.Values[8], v.UnitValue, 0.00005);
                 Near(f, where(fund, "资产净值", d), rec.Values[7], netAssets(d), 0.011);
             }
         }},
        {"基金管理人's results: the company's funds with their profile's size, founding and net values, its averages theirs",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto rec = Load(file("Fund/GSYJ", s, "_Manage.F10"), TFundGSYJFile::LoadFromStream);
                 if (Utf8(rec.Company.Text()) != Utf8(Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream).B.Company.Text()))
                     f.push_back(s->code + " 基金管理人 " + Utf8(rec.Company.Text()));
                 std::map<std::uint8_t, std::vector<const sim::SampleSecurity*>> byKind;
                 for (const auto& row : rec.Funds) {
                     const std::string place = s->code + " 旗下基金 " + row.Code.Text();
                     const sim::SampleSecurity* held = nullptr;
                     for (const auto* other : funds)
                         if (other->code == row.Code.Text()) held = other;
                     if (!held) {
                         f.push_back(place + " not a sample fund");
                         continue;
                     }
                     byKind[row.Kind].push_back(held);
                     const auto profile = Load(file("Fund/JJGK", held, "_General.F10"), TFundJJGKFile::LoadFromStream);
                     const auto units = Load(file("Fund/FEJG", held, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
                     if (!units.empty()) Near(f, place + " 规模", row.Size * 10000, units.front().Total, 0.005);
                     Near(f, place + " 成立日", row.FoundingDate, profile.B.FoundingDate, 0);
                     if (Utf8(row.Name.Text()) != Utf8(profile.A.ShortName.Text())) f.push_back(place + " " + Utf8(row.Name.Text()));
                     // The newest value, and its changes since the month ends three and twelve months before
                     // the last one (the month ends of months before the trading date's): the changes of the
                     // value the row shows.
                     std::vector<TFundJJJZ_List> values;  // month ends, newest first across the years
                     for (std::uint32_t year : dates("Fund/JJJZ", held))
                         for (const auto& v : Load(dated("Fund/JJJZ", held, year), TFundJJJZFile::LoadList).Values)
                             if (static_cast<std::int32_t>(v.Date / 100) < Market().TradeDate() / 100) values.push_back(v);
                     if (values.size() < 13) continue;
                     Near(f, place + " 净值", row.UnitValue, newestValue(held).UnitValue, 0.00005);
                     Near(f, place + " 近三月", row.Last3Months, (row.UnitValue / values[3].UnitValue - 1) * 100, 0.006);
                     Near(f, place + " 近一年", row.LastYear, (row.UnitValue / values[12].UnitValue - 1) * 100, 0.006);
                 }
                 for (const auto& [kind, points] : {std::pair{std::uint8_t{0}, &rec.ClosedEnd}, std::pair{std::uint8_t{1}, &rec.OpenEnd}}) {
                     // 最新数据日期 (the newest point's) is the day of the net values the list shows.
                     for (const auto* held : byKind[kind])
                         if (points->empty()) f.push_back(where(s, "管理公司业绩 without a point", 0));
                         else Near(f, where(s, ("最新数据日期 of " + held->code).c_str(), 0), points->front().Date, newestValue(held).Date, 0);
                     for (const auto& point : *points) {
                         double sum = 0;
                         for (const auto* held : byKind[kind])
                             for (const auto& v : Load(dated("Fund/JJJZ", held, point.Date / 10000), TFundJJJZFile::LoadList).Values)
                                 if (v.Date == point.Date) sum += v.UnitValue;
                         const double n = static_cast<double>(byKind[kind].size());
                         Near(f, where(s, "平均净值", point.Date), point.AverageValue, n > 0 ? sum / n : 0, 0.00005);
                     }
                 }
             }
         }},
        {"市场发行 and 扩募: the issue the profile's, each expansion placed at its day's net value, the unit structure after each",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto profile = Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream);
                 const auto issue = Load(file("Fund/SCFX", s, "_Open.F10"), TFundSCFXFile::LoadInfo);
                 Near(f, where(s, "发行份额", 0), issue.Amount, profile.B.IssueShares, 0.00005);
                 Near(f, where(s, "募集资金", 0), issue.Amount * issue.Price, profile.B.Raised, 0.00005);
                 Near(f, where(s, "发行日", 0), issue.IssueDate, profile.B.IssueDate, 0);
                 Near(f, where(s, "上市日", 0), issue.ListingDate, profile.B.ListingDate, 0);
                 Near(f, where(s, "中签率", 0), issue.LotRate, issue.Amount * 1e8 / issue.AppliedShares * 100, 0.0001);
                 if (Utf8(issue.FundType.Text()) != Utf8(profile.A.FundType.Text())) f.push_back(s->code + " 基金类型 " + Utf8(issue.FundType.Text()));
                 const auto expansions = Load(file("Fund/JJKM", s, "_Open.F10"), TFundJJKMFile::LoadInfo).Expansions;
                 const auto units = Load(file("Fund/FEJG", s, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
                 if (units.empty()) f.push_back(s->code + " 份额结构 empty");
                 else Near(f, where(s, "最新份额", 0), units.front().Total, (s->totalShares > 0 ? s->totalShares : 100000.0), 0.005);
                 for (const auto& change : units)
                     if (Utf8(change.Reason.Text()) == "基金设立") Near(f, where(s, "设立份额", change.Date), change.Total, profile.B.IssueShares * 10000, 0.005);
                 double base = profile.B.IssueShares * 1e8;  // units before each expansion, oldest first
                 for (auto e = expansions.rbegin(); e != expansions.rend(); ++e) {
                     const auto d = static_cast<std::uint32_t>(e->Date);
                     Near(f, where(s, "扩募前份额", d), e->BaseShares, base, 0.5);
                     // The page shows the ratio in percent to two decimals and the price to the fen.
                     const double ratio = e->PlacingRatio, price = std::round(double(e->PlacingPrice) * 100) / 100;
                     Near(f, where(s, "应配售", d), e->HolderEntitled, e->BaseShares * ratio / 100, e->BaseShares * 0.00005 + 0.00005);
                     Near(f, where(s, "配售合计", d), e->PlacedTotal, e->HolderSubscribed + e->SponsorSubscribed + e->InstitutionSubscribed + e->UnderwriterRemainder, 0.5);
                     Near(f, where(s, "配售价 in fen", d), e->PlacingPrice, price, 0.000001);
                     Near(f, where(s, "募集资金", d), e->Raised, e->PlacedTotal * price, 0.005);
                     Near(f, where(s, "募集净额", d), e->NetRaised, e->Raised - e->PlacingCost, 0.00005);
                     for (const auto& v : Load(dated("Fund/JJJZ", s, d / 10000), TFundJJJZFile::LoadList).Values)
                         if (v.Date / 100 == d / 100) Near(f, where(s, "配售价", d), price, v.UnitValue, 0.005);
                     base += e->PlacedTotal;
                     bool listed = false;
                     for (const auto& change : units)
                         if (change.Date == d) listed = true, Near(f, where(s, "扩募后份额", d), change.Total, base / 10000, 0.005);
                     if (!listed) f.push_back(where(s, "扩募 not in 份额结构", d));
                 }
                 if (!expansions.empty()) Near(f, where(s, "扩募后总份额", 0), base / 10000, (s->totalShares > 0 ? s->totalShares : 100000.0), 0.005);
             }
         }},
        {"基金扩募书列表 lists each expansion's prospectus on the day it was announced",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto info = Load(file("Fund/JJKM", s, "_Open.F10"), TFundJJKMFile::LoadInfo);
                 std::multiset<std::int32_t> announced, listed;
                 for (const auto& e : info.Expansions) announced.insert(e.ProspectusDate);
                 for (const auto& d : info.Documents) listed.insert(d.Date);
                 if (announced != listed)
                     for (const auto& d : info.Documents) f.push_back(Fault(where(s, "扩募书", 0), d.Date, announced.empty() ? 0 : *announced.rbegin()));
             }
         }},
        {"a fund's holders hold only funds the demo serves",
         [&](Faults& f) {
             for (const auto* s : funds)
                 for (std::uint32_t d : dates("Fund/SDCY", s))
                     for (const auto& h : Load(dated("Fund/SDCY", s, d), TFundSDCYFile::LoadTop10Holders).Holders)
                         for (const auto& other : h.Others)
                             if (other.SecurityNumber != sim::SampleSecurityNumber(*roles.fund) &&
                                 other.SecurityNumber != sim::SampleSecurityNumber(*roles.moneyFund))
                                 f.push_back(where(s, "holder's other fund", static_cast<std::uint32_t>(other.SecurityNumber)));
         }},
        {"托管人: the bank 基金概况 names, with its profile's founding, legal person and capital; the funds in its custody the sample funds",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto profile = Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream);
                 const auto custodian = Load(file("Fund/TGR", s, "_owner.F10"), TFundTGRFile::LoadFromStream);
                 const std::string name = Utf8(custodian.Name.Text());
                 if (name != Utf8(profile.B.Custodian.Text())) f.push_back(s->code + " 托管人 " + name + " against " + Utf8(profile.B.Custodian.Text()));
                 const sim::SampleSecurity* bank = nullptr;
                 for (const auto& share : Market().Securities())
                     if (share.kind == common::kKindAShare && name == share.name + "股份有限公司") bank = &share;
                 if (!bank) {
                     f.push_back(s->code + " 托管人 " + name + " no sample share");
                 } else {
                     TStockGSGKData bankProfile;
                     LoadStockGSGK(Content(Root() / "Stock/GSGK" / bank->code / (bank->code + "_General.F10")), bankProfile);
                     Near(f, where(s, "托管人成立日期", 0), custodian.FoundingDate, bankProfile.Identity.Founded, 0);
                     Near(f, where(s, "托管人注册资本", 0), custodian.Capital * 10000, bankProfile.Identity.Capital, 0.01);
                     if (Utf8(custodian.LegalRepresentative.Text()) != Utf8(bankProfile.Identity.LegalPerson.Text()))
                         f.push_back(s->code + " 托管人法人代表 " + Utf8(custodian.LegalRepresentative.Text()));
                 }
                 for (const auto& held : custodian.Funds) {
                     const sim::SampleSecurity* heldFund = nullptr;
                     for (const auto* other : funds)
                         if (other->code == held.FundCode.Text()) heldFund = other;
                     if (!heldFund) {
                         f.push_back(s->code + " 托管基金 " + held.FundCode.Text() + " not a sample fund");
                         continue;
                     }
                     const auto heldProfile = Load(file("Fund/JJGK", heldFund, "_General.F10"), TFundJJGKFile::LoadFromStream);
                     if (Utf8(held.FundName.Text()) != Utf8(heldProfile.A.ShortName.Text()) || Utf8(held.Company.Text()) != Utf8(heldProfile.B.Company.Text()))
                         f.push_back(s->code + " 托管基金 " + Utf8(held.FundName.Text()) + " " + Utf8(held.Company.Text()));
                 }
             }
         }},
        {"基金经理: one manager after another from the fund's founding, the newest in office; their company founded before the fund",
         [&](Faults& f) {
             const std::int32_t today = Market().TradeDate();
             for (const auto* s : funds) {
                 const auto profile = Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream);
                 auto managers = Load(file("Fund/JJJL", s, "_Manager.F10"), TFundJJJLFile::LoadFromStream).Managers;
                 std::sort(managers.begin(), managers.end(), [](const TFundJJJL& a, const TFundJJJL& b) { return a.StartDate < b.StartDate; });
                 if (managers.empty()) f.push_back(s->code + " 基金经理 empty");
                 for (std::size_t i = 0; i < managers.size(); ++i) {
                     const auto& m = managers[i];
                     const std::string w = s->code + " 基金经理 " + Utf8(m.Name.Text());
                     const std::int32_t from = i == 0 ? profile.B.FoundingDate : managers[i - 1].EndDate;
                     Near(f, w + " 任职日期", m.StartDate, from, 0);
                     if (i + 1 == managers.size() ? m.EndDate != 0 : !(m.EndDate > m.StartDate && m.EndDate <= today))
                         f.push_back(Fault(w + " 离任日期", m.EndDate, m.StartDate));
                 }
                 const auto company = Load(file("Fund/GLR", s, "_Manage.F10"), TFundGLRFile::LoadFromStream);
                 if (Utf8(company.Name.Text()) != Utf8(profile.B.Company.Text())) f.push_back(s->code + " 基金管理人 " + Utf8(company.Name.Text()));
                 if (!(company.FoundingDate > 0 && company.FoundingDate < profile.B.FoundingDate))
                     f.push_back(Fault(s->code + " 基金管理人成立日期", company.FoundingDate, profile.B.FoundingDate));
             }
         }},
        {"市场发行 and 扩募: the applicants a lot to a hundred lots each; the sponsors and insurers subscribe their parts of the units "
         "that 份额结构 and 发起人 show",
         [&](Faults& f) {
             for (const auto* s : funds) {
                 const auto issue = Load(file("Fund/SCFX", s, "_Open.F10"), TFundSCFXFile::LoadInfo);
                 const double each = issue.Applicants > 0 ? issue.AppliedShares / issue.Applicants : 0;
                 if (!(each >= 1000 && each <= 100000)) f.push_back(Fault(where(s, "每户申购份额", 0), each, 100000));
                 const auto units = Load(file("Fund/FEJG", s, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
                 const auto part = [&](std::uint32_t date, double TFundFEJG::*field) {
                     for (const auto& change : units)
                         if (change.Date == date && change.Total > 0) return change.*field / change.Total;
                     return -1.0;
                 };
                 const auto sponsorDates = dates("Fund/FQR", s);
                 if (!sponsorDates.empty() && !units.empty()) {
                     double sponsors = 0;
                     for (const auto& sponsor : Load(dated("Fund/FQR", s, sponsorDates.front()), TFundFQRFile::LoadFromStream).Sponsors) sponsors += sponsor.Share;
                     Near(f, where(s, "发起人份额", 0), sponsors / 100, part(units.front().Date, &TFundFEJG::SponsorNonTradable), 0.0001);
                 }
                 for (const auto& e : Load(file("Fund/JJKM", s, "_Open.F10"), TFundJJKMFile::LoadInfo).Expansions) {
                     const auto d = static_cast<std::uint32_t>(e.Date);
                     Near(f, where(s, "发起人认购", d), e.SponsorSubscribed, e.PlacedTotal * part(d, &TFundFEJG::SponsorNonTradable), 0.0002);
                     Near(f, where(s, "机构认购", d), e.InstitutionSubscribed, e.PlacedTotal * part(d, &TFundFEJG::Insurers), 0.0002);
                 }
             }
         }},
    });
}

// The pages of the sample bonds: the issue size, dates, coupon and term the bond's on every page
// that shows them, lists naming each bond once, each convertible bond its own conversions.
TEST_F(SampleFigures, ThePagesOfABondAgree) {
    const auto roles = Roles();
    const std::int32_t today = Market().TradeDate();
    const auto file = [&](const char* folder, const sim::SampleSecurity* s, const char* name) {
        return Root() / folder / s->code / (s->code + name);
    };
    // The bond lists of a treasury and a corporate bond, by folder.
    struct ListFile {
        const sim::SampleSecurity* bond;
        const char* folder;
        const char* name;
        void (*load)(std::span<const std::uint8_t>, TDebtBondListData&);
    };
    const std::vector<ListFile> lists = {
        {roles.treasuryBond, "Debt/GZ/TFXR", "_Issuer.F10", TDebt_GZ_TFXRFile::LoadFromStream},
        {roles.treasuryBond, "Debt/GZ/XJQX", "_Remain.F10", TDebt_GZ_XJQXFile::LoadFromStream},
        {roles.treasuryBond, "Debt/GZ/XTFX", "_Pay.F10", TDebt_GZ_XTFXFile::LoadFromStream},
        {roles.corporateBond, "Debt/QZ/TFXR", "_Issuer.F10", TDebt_QZ_TFXRFile::LoadFromStream},
        {roles.corporateBond, "Debt/QZ/XJQX", "_Interest.F10", TDebt_QZ_XJQXFile::LoadFromStream},
        {roles.corporateBond, "Debt/QZ/XTFX", "_Pay.F10", TDebt_QZ_XTFXFile::LoadFromStream},
    };
    const auto treasuryIssue = Load(file("Debt/GZ/FXZL", roles.treasuryBond, "_Issue.F10"), TDebt_GZ_FXZLFile::LoadFromStream);
    const auto corporateIssue = Load(file("Debt/QZ/FXZL", roles.corporateBond, "_Issue.F10"), TDebt_QZ_FXZLFile::LoadFromStream);
    const auto corporateInfo = Load(file("Debt/QZ/GKXX", roles.corporateBond, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
    const double treasuryCoupon = Load(file("Debt/GZ/ZQFX", roles.treasuryBond, "_Data.F10"), TDEBT_GZ_ZQFXFile::LoadFromStream).CouponRate;
    const double corporateCoupon = Load(file("Debt/QZ/ZQFX", roles.corporateBond, "_Data.F10"), TDEBT_QZ_ZQFXFile::LoadFromStream).CouponRate;

    ExpectAgreements({
        {"发行规模 the same on a bond's issue page, its basic data and the bond lists",
         [&](Faults& f) {
             Near(f, "010107 实际发行", treasuryIssue.Actual, treasuryIssue.Planned, 0.005);
             Near(f, "112001 实际发行", corporateIssue.Issue.Actual, corporateIssue.Issue.Planned, 0.005);
             for (const ListFile& l : lists)
                 for (const auto& b : Load(file(l.folder, l.bond, l.name), l.load).Bonds)
                     if (b.Code.Text() == l.bond->code)
                         Near(f, std::string(l.folder) + " 发行量",
                              b.Amount, l.bond == roles.treasuryBond ? treasuryIssue.Planned : corporateIssue.Issue.Planned, 0.005);
             for (const auto* bond : roles.convertibleBonds) {
                 const auto info = Load(file("Debt/ZZ/JBZL", bond, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                 const auto issue = Load(file("Debt/ZZ/FXZL", bond, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream);
                 const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                 Near(f, bond->code + " 发行规模 (发行资料)", issue.Size, info.Actual, 0.005);
                 Near(f, bond->code + " 发行规模 (证券概况)", profile.Security.Issued, info.Actual, 0.005);
                 Near(f, bond->code + " 计划发行", info.Planned, info.Actual, 0.005);
             }
         }},
        {"the code table's 流通 (10,000 bonds of 100 yuan, the quote's 换手 divides by it) is what the pages say is "
         "outstanding: the issue, a convertible bond's 未转股; its 总股本 the issue",
         [&](Faults& f) {
             std::map<std::string, common::TTickerbookItem> items;
             for (const auto& item : Market().CodeTable().items) items[item.code] = item;
             // 万元 of 100-yuan bonds: a hundred 10,000s of bonds.
             const auto check = [&](const sim::SampleSecurity* bond, double issued, double outstanding) {
                 const auto& item = items.at(bond->code);
                 Near(f, bond->code + " 流通", item.circulatingShares * 100.0, outstanding, outstanding * 1e-6 + 0.01);
                 Near(f, bond->code + " 总股本", bond->totalShares * 100.0, issued, issued * 1e-6);
             };
             check(roles.treasuryBond, treasuryIssue.Actual * 10000, treasuryIssue.Actual * 10000);
             check(roles.corporateBond, corporateIssue.Issue.Actual * 10000, corporateIssue.Issue.Actual * 10000);
             for (const auto* bond : roles.convertibleBonds) {
                 const auto info = Load(file("Debt/ZZ/JBZL", bond, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                 const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream).Security;
                 check(bond, info.Actual * 10000, profile.Unconverted);
             }
         }},
        {"相同发行人 lists the bonds of the page's bond's issuer, the bond among them",
         [&](Faults& f) {
             for (const ListFile& l : lists) {
                 if (std::string_view(l.folder).find("TFXR") == std::string_view::npos) continue;
                 const auto bonds = Load(file(l.folder, l.bond, l.name), l.load).Bonds;
                 const auto own = std::find_if(bonds.begin(), bonds.end(), [&](const auto& b) { return b.Code.Text() == l.bond->code; });
                 if (own == bonds.end()) {
                     f.push_back(std::string(l.folder) + " without " + l.bond->code);
                     continue;
                 }
                 for (const auto& b : bonds)
                     if (b.Issuer.Text() != own->Issuer.Text()) f.push_back(std::string(l.folder) + " " + b.Code.Text() + " " + Utf8(b.Issuer.Text()));
             }
         }},
        {"a bond is issued before it lists",
         [&](Faults& f) {
             if (treasuryIssue.IssueDate >= treasuryIssue.ListingDate) f.push_back("010107 发行日 after 上市日");
             if (corporateIssue.Issue.IssueDate >= corporateIssue.Issue.ListingDate) f.push_back("112001 发行日 after 上市日");
             for (const auto* bond : roles.convertibleBonds) {
                 const auto info = Load(file("Debt/ZZ/JBZL", bond, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                 const auto issue = Load(file("Debt/ZZ/FXZL", bond, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream);
                 const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                 if (!(issue.IssueStart <= issue.IssueEnd && issue.IssueEnd < info.ListingDate))
                     f.push_back(bond->code + " 发行期 " + std::to_string(issue.IssueStart) + "-" + std::to_string(issue.IssueEnd) +
                                 " against 上市 " + std::to_string(info.ListingDate));
                 if (profile.Security.OnlineIssueDate >= profile.Security.ListingDate || profile.Security.ListingDate != info.ListingDate)
                     f.push_back(bond->code + " 证券概况's dates");
             }
         }},
        {"coupon and term the bond's on every page",
         [&](Faults& f) {
             for (const ListFile& l : lists)
                 for (const auto& b : Load(file(l.folder, l.bond, l.name), l.load).Bonds) {
                     if (b.Code.Text() != l.bond->code) continue;
                     Near(f, std::string(l.folder) + " 利率", b.CouponRate,
                          l.bond == roles.treasuryBond ? treasuryCoupon : corporateCoupon, 0.0001);
                 }
             for (const auto* bond : roles.convertibleBonds) {
                 const auto info = Load(file("Debt/ZZ/JBZL", bond, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                 const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                 Near(f, bond->code + " 证券概况 票面利率", profile.Security.CouponRate, info.CouponRate, 0.0001);
                 Near(f, bond->code + " 证券概况 期限", profile.Security.Years, info.Years, 0.0001);
             }
             for (const auto& g : corporateIssue.Guarantees)
                 if (Utf8(g.Term.Text()) != std::to_string(corporateInfo.Years) + "年")
                     f.push_back("112001 担保期限 " + Utf8(g.Term.Text()) + " of a bond of " + std::to_string(corporateInfo.Years) + " years");
             if (corporateIssue.Guarantees.empty()) f.push_back("112001 no guarantee");
         }},
        {"可转债发行资料: the underwriters took up (万元) what the subscribers left, their rows summing to the total",
         [&](Faults& f) {
             for (const auto* bond : roles.convertibleBonds) {
                 const auto issue = Load(file("Debt/ZZ/FXZL", bond, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream);
                 if (!(issue.FirmCommitment > 0 && issue.FirmCommitment < issue.UnderwrittenAmount * 0.1))
                     f.push_back(Fault(bond->code + " 总包销数量(万元) against 总承销金额(万元)", issue.FirmCommitment, issue.UnderwrittenAmount));
                 Near(f, bond->code + " 总承销金额(万元)", issue.UnderwrittenAmount, issue.Size * 10000, 0.005);
                 double rows = 0;
                 for (const auto& u : issue.Underwriters) rows += u.FirmCommitment;
                 Near(f, bond->code + " 包销金额 rows", rows, issue.FirmCommitment, 0.005);
             }
         }},
        {"each convertible bond its own conversions, converted and unconverted making the issue",
         [&](Faults& f) {
             std::set<std::string> contents;
             for (const auto* bond : roles.convertibleBonds) {
                 const auto bytes = Content(file("Debt/ZZ/FEBD", bond, "_Change.F10"));
                 contents.insert(std::string(bytes.begin() + 15, bytes.end()));
                 const auto changes = Load(file("Debt/ZZ/FEBD", bond, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream);
                 for (const auto& h : changes.History)
                     Near(f, bond->code + " 份额占比 " + std::to_string(h.Date), h.ConvertedBefore + h.ConvertedNow + h.Unconverted, 100, 0.01);
                 const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream).Security;
                 Near(f, bond->code + " 已转换 + 未转换", profile.Changed + profile.Unconverted, profile.Issued * 10000, 0.05);
             }
             if (contents.size() != roles.convertibleBonds.size()) f.push_back("two convertible bonds with the same conversions");
         }},
        {"a list of bonds names each bond once",
         [&](Faults& f) {
             for (const ListFile& l : lists) {
                 std::set<std::string> names;
                 for (const auto& b : Load(file(l.folder, l.bond, l.name), l.load).Bonds)
                     if (!names.insert(Utf8(b.ShortName.Text())).second) f.push_back(std::string(l.folder) + " twice " + Utf8(b.ShortName.Text()));
             }
         }},
        {"证券概况's issuer: founded and first issued as its share's profile says, below the share's price",
         [&](Faults& f) {
             for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                 const auto rec = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                 const sim::SampleSecurity* share = Market().Find(bond->underlyingCode, bond->underlyingMarket);
                 if (!share) continue;
                 TStockGSGKData profile;
                 LoadStockGSGK(Content(Root() / "Stock/GSGK" / share->code / (share->code + "_General.F10")), profile);
                 const auto& issue = rec.FirstIssue;
                 const std::string w = bond->code + " 证券概况 ";
                 Near(f, w + "成立日期", rec.Company.FoundingDate, profile.Identity.Founded, 0);
                 Near(f, w + "发行日期", issue.IssueDate, profile.FirstIssue.IssueDate, 0);
                 Near(f, w + "上市日期", issue.ListingDate, profile.FirstIssue.ListingDate, 0);
                 Near(f, w + "发行价", issue.IssuePrice, profile.FirstIssue.Price, 0.0005);
                 Near(f, w + "发行量", issue.IssueShares, profile.FirstIssue.Shares, 0.005);
                 Near(f, w + "募集资金", issue.Raised, profile.FirstIssue.Raised, 0.005);
                 Near(f, w + "发行费用", issue.IssueCost, profile.FirstIssue.Costs * 10000, 0.5);
                 Near(f, w + "中签率", issue.LotRate, profile.FirstIssue.LotteryRate, 0.00005);
                 if (!(issue.IssuePrice > 0 && issue.IssuePrice < share->prevClose)) f.push_back(Fault(w + "发行价", issue.IssuePrice, share->prevClose));
             }
         }},
        {"the repo's bonds have their remaining terms, its three texts differ",
         [&](Faults& f) {
             const auto info = Load(file("Debt/HG/HGGK", roles.repo, "_Info.F10"), TDebt_HG_HGGKFile::LoadFromStream);
             for (const auto& rate : info.Rates) {
                 if (!(rate.Years > 0 && rate.Years <= 30)) f.push_back(Fault("回购 期限(年) " + rate.Code.Text(), rate.Years, 10));
                 if (rate.MaturityDate <= today) f.push_back("回购 到期日 " + std::to_string(rate.MaturityDate));
                 const auto day = [](std::int32_t d) {
                     return std::chrono::sys_days(std::chrono::year(d / 10000) / std::chrono::month(static_cast<unsigned>(d / 100 % 100)) /
                                                  std::chrono::day(static_cast<unsigned>(d % 100)));
                 };
                 Near(f, "回购 期限 against 到期日 " + rate.Code.Text(), rate.Years, (day(rate.MaturityDate) - day(today)).count() / 365.0, 0.01);
             }
             const auto rule = Load(file("Debt/HG/HGGZ", roles.repo, "_Rule.F10"), TDebt_HG_HGGZFile::LoadFromStream).Text;
             const auto idea = Load(file("Debt/HG/HGGN", roles.repo, "_Idea.F10"), TDebt_HG_HGGNFile::LoadFromStream).Text;
             const auto kind = Load(file("Debt/HG/HGPZ", roles.repo, "_Kind.F10"), TDebt_HG_HGPZFile::LoadFromStream).Text;
             if (rule == idea || rule == kind || idea == kind) f.push_back("回购规则, 回购概念 and 回购品种 repeat a text");
         }},
    });
}

// The index's rankings: each list sorted by its figure, naming shares of its market, with moves
// within the daily limits and prices about the share's; the financial rankings the shares' reports.
TEST_F(SampleFigures, TheRankingsRankTheirFigures) {
    const auto index = Root() / "Index";
    const auto share = [&](const std::string& code) {
        return Market().Find(code, code.starts_with("6") ? common::kMarketShanghai : common::kMarketShenzhen);
    };
    // Whether a list of a market names only its shares: 0 both, else the market.
    const auto ofMarket = [](const std::string& code, std::uint8_t area) {
        return area == 0 || (area == common::kMarketShanghai) == code.starts_with("6");
    };
    const auto trade = [&](const char* column) { return Load(index / column / "IndexTrade.F10", TIndexTradeFile::LoadFromStream); };
    const auto lists = [](const TIndexMarketTrade& p) {
        return std::vector<std::tuple<const std::vector<TIndexTrade>*, bool, std::uint8_t>>{
            {&p.TopBoth, false, 0}, {&p.TopShenzhen, false, common::kMarketShenzhen}, {&p.TopShanghai, false, common::kMarketShanghai},
            {&p.BottomBoth, true, 0}, {&p.BottomShenzhen, true, common::kMarketShenzhen},
            {&p.BottomShanghai, true, common::kMarketShanghai}};
    };
    const auto sorted = [](Faults& f, const std::string& where, const std::vector<double>& values, bool ascending) {
        for (std::size_t i = 1; i < values.size(); ++i)
            if (ascending ? values[i] < values[i - 1] : values[i] > values[i - 1]) f.push_back(Fault(where, values[i], values[i - 1]));
    };

    ExpectAgreements({
        {"涨跌幅排行: sorted by the move, 前 the rises and 后 the falls, each list of its market",
         [&](Faults& f) {
             const auto rec = trade("ZDF");
             for (std::size_t period = 0; period < 3; ++period)
                 for (const auto& [rows, bottom, area] : lists(rec.Periods[period])) {
                     const std::string where = "ZDF period " + std::to_string(period) + (bottom ? " 后" : " 前") + std::to_string(area);
                     std::vector<double> moves;
                     for (const auto& r : *rows) {
                         moves.push_back(r.Change);
                         if (bottom ? r.Change >= 0 : r.Change <= 0) f.push_back(Fault(where + " " + r.Code.Text(), r.Change, 0));
                         if (!ofMarket(r.Code.Text(), area)) f.push_back(where + " names " + r.Code.Text());
                     }
                     if (rows->empty()) f.push_back(where + " empty");
                     sorted(f, where, moves, bottom);
                 }
         }},
        {"the trading rankings: each column sorted by its own figure",
         [&](Faults& f) {
             const std::pair<const char*, float TIndexTrade::*> columns[] = {
                 {"ZF", &TIndexTrade::Amplitude}, {"HSL", &TIndexTrade::Turnover}};
             for (const auto& [column, figure] : columns) {
                 const auto rec = trade(column);
                 for (const auto& [rows, bottom, area] : lists(rec.Periods[0])) {
                     std::vector<double> values;
                     for (const auto& r : *rows) values.push_back(r.*figure);
                     sorted(f, std::string(column) + (bottom ? " 后" : " 前") + std::to_string(area), values, bottom);
                 }
             }
             for (const char* column : {"CJL", "CJE"}) {
                 const auto rec = trade(column);
                 for (const auto& [rows, bottom, area] : lists(rec.Periods[0])) {
                     std::vector<double> values;
                     for (const auto& r : *rows) values.push_back(std::string(column) == "CJL" ? r.Volume : r.Amount);
                     sorted(f, std::string(column) + (bottom ? " 后" : " 前") + std::to_string(area), values, bottom);
                 }
             }
         }},
        {"a ranked share's day: moves within its limit, open, close, high and low about its price",
         [&](Faults& f) {
             for (const char* column : {"ZDF", "ZF", "HSL", "CJL", "CJE"}) {
                 const auto rec = trade(column);
                 for (const auto& [rows, bottom, area] : lists(rec.Periods[0]))
                     for (const auto& r : *rows) {
                         const sim::SampleSecurity* s = share(r.Code.Text());
                         if (!s) {
                             f.push_back(std::string(column) + " names no share " + r.Code.Text());
                             continue;
                         }
                         const double limit = sim::IsSpecialTreatment(*s) ? 5 : 10;
                         const std::string where = std::string(column) + " " + s->code;
                         if (std::fabs(r.Change) > limit) f.push_back(Fault(where + " 涨跌幅", r.Change, limit));
                         for (double price : {r.Open, r.Close, r.High, r.Low})
                             if (std::fabs(price / s->prevClose - 1) > limit / 100 + 0.0001) f.push_back(Fault(where + " price", price, s->prevClose));
                         if (!(r.Low <= std::min(r.Open, r.Close) && std::max(r.Open, r.Close) <= r.High)) f.push_back(where + " outside high and low");
                         Near(f, where + " 收盘", r.Close, s->prevClose * (1 + r.Change / 100), 0.0051);
                     }
             }
         }},
        {"连续上涨 rises and 连续下跌 falls, each sorted",
         [&](Faults& f) {
             for (const auto& [column, falls] : {std::pair{"LXSZ", false}, std::pair{"LXXD", true}}) {
                 const auto rec = Load(index / column / "IndexRank.F10", TIndexRankFile::LoadFromStream);
                 for (const auto* rows : {&rec.Both, &rec.Shenzhen, &rec.Shanghai}) {
                     std::vector<double> values;
                     for (const auto& r : *rows) {
                         values.push_back(r.Accumulated);
                         if (falls ? r.Accumulated >= 0 : r.Accumulated <= 0) f.push_back(Fault(std::string(column) + " " + r.Code.Text(), r.Accumulated, 0));
                     }
                     sorted(f, column, values, falls);
                 }
             }
         }},
        {"financial rankings: each list in its indicator's order, naming shares of its market",
         [&](Faults& f) {
             for (std::uint32_t d : Dates(index / "CWSJ" / "DateList.F10")) {
                 const auto rec = Load(index / "CWSJ" / (std::to_string(d) + "_IndexFinanceRank.F10"), TIndexFinanceRankFile::LoadFromStream);
                 for (const auto& [lists, area] : {std::pair{&rec.Shenzhen, common::kMarketShenzhen}, std::pair{&rec.Shanghai, common::kMarketShanghai}})
                     for (std::size_t k = 0; k < 8; ++k) {
                         std::vector<double> values;
                         for (const auto& r : (*lists)[k]) {
                             values.push_back(r.Indicators[k]);
                             if (!ofMarket(r.Code.Text(), area)) f.push_back("CWSJ " + std::to_string(d) + " names " + r.Code.Text());
                         }
                         sorted(f, "CWSJ " + std::to_string(d) + " indicator " + std::to_string(k), values, false);
                     }
             }
         }},
        {"a financial ranking's return on equity is the share's key indicator's",
         [&](Faults& f) {
             for (std::uint32_t d : Dates(index / "CWSJ" / "DateList.F10")) {
                 const auto rec = Load(index / "CWSJ" / (std::to_string(d) + "_IndexFinanceRank.F10"), TIndexFinanceRankFile::LoadFromStream);
                 for (const auto* lists : {&rec.Shenzhen, &rec.Shanghai})
                     for (const auto& list : *lists)
                         for (const auto& r : list) {
                             const auto file = Root() / "Stock/CWZB" / r.Code.Text() / (r.Code.Text() + "_" + std::to_string(d) + ".F10");
                             if (!std::filesystem::exists(file)) continue;
                             Near(f, "CWSJ ROE " + r.Code.Text(), r.Indicators[2], Load(file, TStockCWZBFile::LoadFromStream).At(88), 0.006);
                         }
             }
         }},
    });
    // Every market ranking has shares to show in each of its lists (a page with data).
    for (const char* column : {"LXSZ", "LXXD", "ZDSP", "ZGSP", "CJTJ", "CJTZ"}) {
        const auto rec = Load(index / column / "IndexRank.F10", TIndexRankFile::LoadFromStream);
        for (const auto* rows : {&rec.Both, &rec.Shenzhen, &rec.Shanghai}) EXPECT_FALSE(rows->empty()) << column;
    }
}

// The index's market pages: the boards' averages their shares' figures, the new issues and the
// share reforms real shares with their own prices, holders and figures, one consideration a share.
TEST_F(SampleFigures, TheMarketPagesAgree) {
    const auto roles = Roles();
    const auto index = Root() / "Index";
    const std::int32_t today = Market().TradeDate();
    const std::uint32_t newest = files_->reportDates.front();
    const auto share = [&](const std::string& code) {
        return Market().Find(code, code.starts_with("6") ? common::kMarketShanghai : common::kMarketShenzhen);
    };
    const auto report = [&](const sim::SampleSecurity* s, std::uint32_t d) { return sim::SampleReportOf(Market(), *s, d, sim::SampleFinancialCompany(*s)); };
    const auto noBlanks = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    std::vector<const sim::SampleSecurity*> shares;  // the A shares the boards share out
    for (const auto& s : Market().Securities())
        if (s.kind == common::kKindAShare && s.totalShares > 0) shares.push_back(&s);
    // The considerations of the reforms carried out, by code.
    const auto carriedOut = Load(index / "YJSS" / "YJSS.F10", LoadYJSS);
    std::map<std::string, double> considerations;
    std::map<std::string, std::int32_t> reformDays;
    for (const auto& row : carriedOut.Rows) considerations[row.Code.Text()] = row.Consideration, reformDays[row.Code.Text()] = row.Date;
    const auto plan = [&](double consideration) { return "每10股送" + number(consideration) + "股"; };
    // The share a row names by its code and name, or none (a fault).
    const auto named = [&](Faults& f, const std::string& where, const std::string& code, const std::string& name) {
        const sim::SampleSecurity* s = share(code);
        if (s && Utf8(name) == noBlanks(s->name)) return s;
        f.push_back(where + " names no share");
        return static_cast<const sim::SampleSecurity*>(nullptr);
    };

    ExpectAgreements({
        {"板块: the industry, region and main-force boards share out the A shares, an industry board's averages those of its shares "
         "(their capital that of the report date's); a profile's region and concepts and a reform's boards are boards of the board pages",
         [&](Faults& f) {
             std::set<std::string> boardNames;
             // A share's capital at a report date, as its capital history has it.
             const auto capitalAt = [&](const sim::SampleSecurity* s, std::uint32_t d) {
                 return sim::SampleCapitalAt(sim::SampleCapitalChanges(Market(), *s, sim::SampleFinancialCompany(*s)), d);
             };
             for (std::uint32_t date : files_->reportDates) {
                 double totalShares = 0, eps = 0;
                 for (const auto* s : shares) totalShares += capitalAt(s, date).total, eps += report(s, date).eps;
                 for (const char* column : {"HYBK", "DYBK", "GNBK", "ZLBK"}) {
                     const auto rec = Load(index / column / (std::to_string(date) + "_IndexBoard.F10"), TIndexBoardFile::LoadFromStream);
                     double companies = 0, boardShares = 0, boardEps = 0;
                     for (const auto& b : rec.Boards) {
                         const std::string where = std::string(column) + " " + Utf8(b.Name.Text()) + " " + std::to_string(date);
                         boardNames.insert(Utf8(b.Name.Text()));
                         companies += b.Companies, boardShares += b.Companies * b.AverageShares, boardEps += b.Companies * b.AverageEarnings;
                         if (b.AverageTradableShares > b.AverageShares + 0.01) f.push_back(Fault(where + " 流通股本", b.AverageTradableShares, b.AverageShares));
                         if (std::string(column) != "HYBK") continue;
                         std::vector<const sim::SampleSecurity*> members;
                         for (const auto* s : shares)
                             if (sim::SampleIndustryName(s->industry) == Utf8(b.Name.Text())) members.push_back(s);
                         Near(f, where + " 公司数", b.Companies, static_cast<double>(members.size()), 0);
                         if (members.empty()) continue;
                         double total = 0, tradable = 0, e = 0, nav = 0, revenue = 0, roe = 0;
                         for (const auto* s : members) {
                             const sim::SampleReport r = report(s, date);
                             const sim::SampleCapitalChange then = capitalAt(s, date);
                             total += then.total, tradable += then.tradable, e += r.eps, nav += sim::SampleNetAssetsPerShare(r);
                             revenue += r.revenue / 10000, roe += r.parentProfit / r.equity * 100;
                         }
                         const double n = static_cast<double>(members.size());
                         Near(f, where + " 平均总股本", b.AverageShares, total / n, 0.01);
                         Near(f, where + " 平均流通股本", b.AverageTradableShares, tradable / n, 0.01);
                         Near(f, where + " 平均每股收益", b.AverageEarnings, e / n, 0.0006);
                         Near(f, where + " 平均每股净资产", b.AverageNetAssets, nav / n, 0.0006);
                         Near(f, where + " 平均主营收入", b.AverageRevenue, revenue / n, 0.01);
                         Near(f, where + " 平均净资产收益率", b.AverageReturnOnEquity, roe / n, 0.006);
                     }
                     if (std::string(column) == "GNBK") continue;  // a share has several concepts
                     Near(f, std::string(column) + " 公司数合计", companies, static_cast<double>(shares.size()), 0);
                     Near(f, std::string(column) + " 总股本合计", boardShares, totalShares, 0.05 * static_cast<double>(rec.Boards.size()));
                     // Each board's average carries four decimals: its rounding times its companies.
                     Near(f, std::string(column) + " 每股收益合计", boardEps, eps, 0.00005 * companies);
                 }
             }
             for (const sim::SampleSecurity* s : {roles.share, roles.financial, roles.specialTreatment}) {
                 TStockGSGKData profile;
                 LoadStockGSGK(Content(Root() / "Stock/GSGK" / s->code / (s->code + "_General.F10")), profile);
                 std::vector<std::string> named = {Utf8(profile.Identity.Region.Text())};
                 std::string concepts = Utf8(profile.Identity.HotTopics.Text()) + ";";
                 for (std::size_t at = concepts.find(';'); at != std::string::npos; concepts.erase(0, at + 1), at = concepts.find(';'))
                     named.push_back(concepts.substr(0, at));
                 for (const std::string& board : named)
                     if (!boardNames.contains(board)) f.push_back(s->code + " 公司概况 names board " + board);
             }
             for (const auto& m : Load(index / "TYBK" / "QLTTYBK.F10", LoadTYBK).Members)
                 if (!boardNames.contains(Utf8(m.Board.Text()))) f.push_back("TYBK " + m.Code.Text() + " in board " + Utf8(m.Board.Text()));
         }},
        {"新股: the market's shares by their names, listed within the three months, issued below their price and within their float",
         [&](Faults& f) {
             const auto months = [](std::int32_t date) { return date / 10000 * 12 + date / 100 % 100; };
             for (const char* column : {"XGFX", "XGSS"}) {
                 const auto rec = Load(index / column / "IndexNewStock.F10", TIndexNewStockFile::LoadFromStream);
                 if (rec.Stocks.empty()) f.push_back(std::string(column) + " empty");
                 for (std::size_t i = 0; i < rec.Stocks.size(); ++i) {
                     const auto& r = rec.Stocks[i];
                     const std::string where = std::string(column) + " " + r.Code.Text();
                     const sim::SampleSecurity* s = share(r.Code.Text());
                     if (!s || s->kind != common::kKindAShare) {
                         f.push_back(where + " names no share");
                         continue;
                     }
                     if (Utf8(r.Name.Text()) != noBlanks(s->name)) f.push_back(where + " " + Utf8(r.Name.Text()) + " against " + s->name);
                     if (!(r.Shares > 0 && r.Shares <= s->circulatingShares)) f.push_back(Fault(where + " 发行量", r.Shares, s->circulatingShares));
                     if (!(r.Price > 0 && r.Price < s->prevClose)) f.push_back(Fault(where + " 发行价", r.Price, s->prevClose));
                     if (r.ListingDate > today || months(today) - months(r.ListingDate) > 3) f.push_back(Fault(where + " 上市日", r.ListingDate, today));
                     if (i > 0 && r.ListingDate > rec.Stocks[i - 1].ListingDate) f.push_back(where + " not newest first");
                 }
             }
         }},
        {"股改: real shares at their price, one consideration a share on every page, a reform carried out or not",
         [&](Faults& f) {
             for (const auto& row : carriedOut.Rows) {
                 const std::string where = "YJSS " + row.Code.Text();
                 const sim::SampleSecurity* s = named(f, where, row.Code.Text(), row.Name.Text());
                 if (!s) continue;
                 Near(f, where + " 昨收价", row.PrevClose, s->prevClose, 0.0051);
                 if (Utf8(row.Summary) != plan(row.Consideration)) f.push_back(where + " " + Utf8(row.Summary) + " against " + number(row.Consideration));
                 // The reform in the capital history: the float holders given the consideration on its
                 // day, the restricted shares listed since, none left non-tradable today.
                 if (!sim::IsTradingDay(row.Date)) f.push_back(where + " carried out on " + std::to_string(row.Date) + ", no trading day");
                 const auto changes = sim::SampleCapitalChanges(Market(), *s, sim::SampleFinancialCompany(*s));
                 const auto reform = std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.reason == "股权分置改革"; });
                 if (reform == changes.end() || static_cast<std::int32_t>(reform->date) != row.Date || reform + 1 == changes.end()) {
                     f.push_back(where + " no reform on its day in the capital history");
                     continue;
                 }
                 Near(f, where + " 对价后流通A股", reform->tradable, std::round((reform + 1)->tradable * (1 + row.Consideration / 10)), 1);
                 Near(f, where + " 股改总股本", reform->total, (reform + 1)->total, 0.005);
                 if (std::none_of(changes.begin(), reform, [](const auto& c) { return c.reason == "限售股份上市流通"; }))
                     f.push_back(where + " no restricted shares listed since the reform");
                 const auto today = sim::SampleShareStructureAt(*s, changes.front());
                 Near(f, where + " 非流通股 today", today[6], 0, 0.005);
             }
             for (const auto& row : Load(index / "WSS" / "WSS.F10", LoadWSS).Rows) {
                 const std::string where = "WSS " + row.Code.Text();
                 const sim::SampleSecurity* s = named(f, where, row.Code.Text(), row.Name.Text());
                 if (!s) continue;
                 if (considerations.contains(row.Code.Text())) f.push_back(where + " also carried out");
                 for (const auto& c : sim::SampleCapitalChanges(Market(), *s, sim::SampleFinancialCompany(*s)))
                     if (c.reason == "股权分置改革") f.push_back(where + " reformed in the capital history");
                 Near(f, where + " 停盘价", row.SuspendPrice, s->prevClose, 0.0051);
                 if (!(row.RegisterDate < row.VoteDate && row.VoteDate <= row.MeetingDate && row.MeetingDate < row.ResumeDate))
                     f.push_back(where + " dates out of order");
             }
             const auto tybk = Load(index / "TYBK" / "QLTTYBK.F10", LoadTYBK);
             for (const auto& row : tybk.Rows) {
                 const std::string where = "TYBK " + row.Code.Text();
                 const sim::SampleSecurity* s = named(f, where, row.Code.Text(), row.Name.Text());
                 if (!s) continue;
                 if (!considerations.contains(row.Code.Text())) f.push_back(where + " not carried out");
                 else Near(f, where + " 对价", row.Consideration, considerations[row.Code.Text()], 0.00001);
                 if (Utf8(row.Summary) != plan(row.Consideration)) f.push_back(where + " " + Utf8(row.Summary));
                 const sim::SampleReport r = report(s, newest);
                 Near(f, where + " 昨收盘", row.PrevClose, s->prevClose, 0.0051);
                 Near(f, where + " 市盈率", row.PE, s->prevClose / r.eps, 0.01);
                 Near(f, where + " 市净率", row.PB, s->prevClose / sim::SampleNetAssetsPerShare(r), 0.01);
                 // The float's part of the capital on either side of the reform in the capital history.
                 const auto changes = sim::SampleCapitalChanges(Market(), *s, sim::SampleFinancialCompany(*s));
                 const auto before = sim::SampleCapitalAt(changes, static_cast<std::uint32_t>(reformDays[row.Code.Text()] - 1)),
                            after = sim::SampleCapitalAt(changes, static_cast<std::uint32_t>(reformDays[row.Code.Text()]));
                 Near(f, where + " 股改后可流通股比例", row.RatioAfter, after.tradable / after.total * 100, 0.01);
                 Near(f, where + " 股改前流通股比例", row.RatioBefore, before.tradable / before.total * 100, 0.01);
                 std::set<std::string> boards;
                 for (const auto& m : tybk.Members)
                     if (m.Code.Text() == row.Code.Text()) boards.insert(Utf8(m.Board.Text()));
                 if (!boards.contains(std::string(sim::SampleIndustryName(s->industry)))) f.push_back(where + " not in its industry");
                 for (const auto& list : tybk.Boards)
                     if (std::none_of(list.begin(), list.end(), [&](const auto& b) { return boards.contains(Utf8(b.Text())); }))
                         f.push_back(where + " in no board of a filter");
             }
             for (const auto& row : Load(index / "GGGL" / "GGGL.F10", LoadGGGL).Rows) {
                 const std::string where = "GGGL " + row.Code.Text();
                 const sim::SampleSecurity* s = named(f, where, row.Code.Text(), row.Name.Text());
                 if (!s) continue;
                 const double holding = sim::SampleHolding(*s, Utf8(row.Holder.Text()), newest);
                 Near(f, where + " 持股数", row.Shares, holding, 0.5);
                 Near(f, where + " 持股比例", row.Ratio, holding / (s->totalShares * 10000) * 100, 0.006);
             }
             for (std::uint32_t month : Dates(index / "GGFA" / "GGFAList.F10"))
                 for (const auto& row : Load(index / "GGFA" / ("GGFA_" + std::to_string(month) + ".F10"), LoadGGFA).Rows) {
                     const std::string where = "GGFA " + std::to_string(month) + " " + row.Code.Text();
                     if (!considerations.contains(row.Code.Text())) {
                         f.push_back(where + " not carried out");
                         continue;
                     }
                     if (Utf8(row.Plan) != plan(considerations[row.Code.Text()])) f.push_back(where + " " + Utf8(row.Plan));
                     for (const auto& done : carriedOut.Rows)
                         if (done.Code.Text() == row.Code.Text() && static_cast<std::uint32_t>(done.Date) / 100 != month)
                             f.push_back(Fault(where + " 实施日期", done.Date, month));
                 }
         }},
    });
}

// The key indicators of a year-end show that year's own dividend plan, as the dividend page lists
// it: each year the dividend page lists, not only the newest (the pages the demo serves).
TEST_F(SampleFigures, EachYearEndsIndicatorsShowThatYearsDividendPlan) {
    const auto roles = Roles();
    TestFolder pages;
    for (const sim::SampleSecurity* s : {Market().Find("600000", common::kMarketShanghai), roles.share, roles.financial}) {
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(s->code);
        TStockFHSPData dividends;
        LoadStockFHSP(Content(Root() / "Stock/FHSP" / s->code / (s->code + "_Bonus.F10")), dividends);
        ASSERT_GE(dividends.Schemes.size(), 3u);
        std::set<std::string> plans;
        for (const auto& scheme : dividends.Schemes) {
            const auto date = static_cast<std::uint32_t>(scheme.Year * 10000 + 1231);
            sim::F10FileWriter page(15, 23);
            sim::F10LayoutValues values;
            values.name = s->name;
            values.code = s->code;
            values.tradeDate = Market().TradeDate();
            sim::WriteF10Layout(page, sim::SampleIndicatorsLayout(Market(), *s, date, sim::SampleFinancialCompany(*s)), values);
            const auto file = pages.Path() / (s->code + "_" + std::to_string(date) + ".F10");
            page.Save(file);
            const auto trim = [](std::string text) {
                text.erase(0, text.find_first_not_of(' '));
                text.erase(text.find_last_not_of(' ') + 1);
                return text;
            };
            const std::string plan = trim(Utf8(Load(file, TStockCWZBFile::LoadFromStream).DividendPlan.Text()));
            EXPECT_EQ(plan, trim(Utf8(scheme.Text))) << scheme.Year;
            plans.insert(plan);
        }
        EXPECT_GT(plans.size(), 1u) << "every year the same plan";
    }
}

namespace {

// The figures the pages of the sample securities show, by security and figure: every page that
// shows a figure adds what it shows.
class Ledger {
public:
    void Add(const std::string& figure, const std::string& page, double value) { numbers_[figure].push_back({page, value}); }
    void Add(const std::string& figure, const std::string& page, const std::string& text) { texts_[figure].push_back({page, text}); }
    // The figures two pages show differently (beyond the precision of a Single).
    std::vector<std::string> Disagreements() const {
        std::vector<std::string> found;
        for (const auto& [figure, shown] : numbers_)
            for (const auto& [page, value] : shown)
                if (std::fabs(value - shown.front().second) > 0.00006 + std::fabs(value) * 2e-7)
                    found.push_back(figure + ": " + shown.front().first + " " + std::to_string(shown.front().second) + ", " + page + " " +
                                    std::to_string(value));
        for (const auto& [figure, shown] : texts_)
            for (const auto& [page, text] : shown)
                if (text != shown.front().second) found.push_back(figure + ": " + shown.front().first + " " + shown.front().second + ", " + page + " " + text);
        return found;
    }
    // The figures shown on two pages or more, counted once per page that shows them.
    std::size_t Compared() const {
        std::size_t compared = 0;
        for (const auto& [figure, shown] : numbers_) compared += shown.size() > 1 ? shown.size() : 0;
        for (const auto& [figure, shown] : texts_) compared += shown.size() > 1 ? shown.size() : 0;
        return compared;
    }
    std::size_t Shared() const {
        std::size_t shared = 0;
        for (const auto& [figure, shown] : numbers_) shared += shown.size() > 1;
        for (const auto& [figure, shown] : texts_) shared += shown.size() > 1;
        return shared;
    }

private:
    std::map<std::string, std::vector<std::pair<std::string, double>>> numbers_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts_;
};


// The finance file the market server serves for `market`, read as the client reads it: each
// security's block by its code.
std::map<std::string, velmora::TFinanceBlock> FinanceBlocksOf(const sim::SampleMarket& market) {
    const sim::SampleBaseData base(market);
    TestFolder folder;
    {
        std::ofstream out(folder.Path() / "Finance.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(base.Finance.data()), static_cast<std::streamsize>(base.Finance.size()));
    }
    std::map<std::string, velmora::TFinanceBlock> blocks;
    for (const auto& record : velmora::ReadFinanceFile(folder.Path() / "Finance.dat"))
        blocks[record.Code] = velmora::DecodeFinanceBlock(record);
    return blocks;
}

// The market server the demo runs beside the HTTP server, on the same day, asked over 127.0.0.1
// through the client's channel: its replies are read with the client's own decoders.
class MarketAnswers {
public:
    MarketAnswers(const sim::SampleMarket& market, bool moving, bool wide = false) {
        std::string error;
        std::vector<std::string> args = {"--port", "0", "--trade-date", std::to_string(market.TradeDate())};
        if (!moving) args.push_back("--still-quotes");
        if (wide) args.push_back("--market-wide-figures");
        service_ = std::make_unique<sim::SimMarketService>(*sim::ParseSimCommandLine(args, error));
        channel_ = std::make_unique<velmora::TTcpDownCenter>(config_, velmora::testing::FastTimes());
        channel_->SetHost("127.0.0.1");
        channel_->SetPort(service_->Server().Port());
    }
    ~MarketAnswers() { channel_.reset(); }
    // The market the server runs (of the figures it was started with).
    const sim::SampleMarket& Market() const { return service_->Market(); }

    platform::Bytes Ask(const platform::Bytes& body) {
        common::TDataReq req;
        req.Context = std::to_string(asked_);
        req.Body.assign(body.begin(), body.end());
        req.Priority = 3;
        req.Callback = answers_.Callback();
        EXPECT_TRUE(channel_->AddRequest(req));
        EXPECT_TRUE(answers_.WaitFor(++asked_));
        const auto answer = answers_.Find(req.Context);
        return answer ? answer->Reply : platform::Bytes{};
    }
    // type, length, the code text in 9 bytes, the market, then `rest`.
    static platform::Bytes Request(std::int32_t type, const sim::SampleSecurity& s, const platform::Bytes& rest = {}) {
        platform::Bytes body;
        platform::ByteWriter w(body);
        w.I32(type);
        w.I32(static_cast<std::int32_t>(18 + rest.size()));
        w.FixedString(s.code, 9);
        w.U8(s.market);
        w.Write(rest.data(), rest.size());
        return body;
    }
    std::optional<velmora::TStockSnapshot> Quote(const sim::SampleSecurity& s) { return velmora::DecodeStockQuoteReply(Ask(Request(10101, s))); }
    // Today's bar of every security, which the K-line ends with.
    std::vector<velmora::TTodayBar> TodayBars() {
        platform::Bytes body;
        platform::ByteWriter w(body);
        w.I32(10030);
        w.I32(12);
        w.I32(0);
        const auto reply = velmora::DecodeTodayBarsReply(Ask(body));
        return reply ? reply->bars : std::vector<velmora::TTodayBar>{};
    }
    std::optional<velmora::TIndexQuoteRecord> IndexQuote(const sim::SampleSecurity& s) {
        return velmora::DecodeIndexQuoteReply(Ask(Request(10007, s)));
    }
    // `series` 1 day bars, 2 five-minute bars.
    std::vector<velmora::THisData> DayBars(const sim::SampleSecurity& s, std::int32_t from, std::int32_t to, std::uint16_t series = 1) {
        platform::Bytes rest;
        platform::ByteWriter w(rest);
        w.U16(series);
        w.I32(from);
        w.I32(to);
        const auto reply = velmora::DecodeHistoryReply(Ask(Request(10027, s, rest)));
        return reply ? reply->bars : std::vector<velmora::THisData>{};
    }
    std::vector<velmora::TMinutePoint> Minutes(const sim::SampleSecurity& s, std::int32_t date) {
        platform::Bytes rest;
        platform::ByteWriter w(rest);
        w.I32(date);
        w.I16(0);
        const auto reply = velmora::DecodeMinuteReply(Ask(Request(10004, s, rest)));
        return reply ? reply->points : std::vector<velmora::TMinutePoint>{};
    }
    std::vector<velmora::TL2PriceTrans> PriceLevels(const sim::SampleSecurity& s) {
        return velmora::DecodePriceLevelReply(Ask(Request(10015, s))).value_or(std::vector<velmora::TL2PriceTrans>{});
    }
    velmora::TStockData Series(const sim::SampleSecurity& s, std::int32_t from, std::int32_t to) {
        velmora::TStockData stock;
        for (const std::int32_t type : {velmora::kHandRateRequestType, velmora::kInnerOuterRequestType}) {
            const std::string body = velmora::BuildSeriesRequest(type, s.code, s.market, from, to);
            const platform::Bytes reply = Ask(platform::Bytes(body.begin(), body.end()));
            if (reply.size() > 10) velmora::ApplySeriesReply(type, std::span(reply).subspan(10), stock);
        }
        return stock;
    }
    std::optional<velmora::TQuoteListRow> PriceTableRow(const sim::SampleSecurity& s) {
        platform::Bytes body;
        platform::ByteWriter w(body);
        w.I32(10104);
        w.I32(8 + 4 + 10);
        w.I32(1);
        w.FixedString(s.code, 9);
        w.U8(s.market);
        const auto rows = velmora::DecodeCustomQuotesReply(Ask(body));
        if (!rows || rows->size() != 1) return std::nullopt;
        return rows->front();
    }
    std::optional<velmora::TBestQueueReply> BestQueues(const sim::SampleSecurity& s) {
        return velmora::DecodeBestQueueReply(Ask(Request(10019, s)));
    }
    std::vector<velmora::TL2FullTrans> NewestTicks(const sim::SampleSecurity& s, std::int32_t count) {
        platform::Bytes rest;
        platform::ByteWriter w(rest);
        w.I32(-1);
        w.I32(count);
        const auto reply = velmora::DecodeTickReply(Ask(Request(10014, s, rest)));
        return reply ? reply->ticks : std::vector<velmora::TL2FullTrans>{};
    }

private:
    std::shared_ptr<velmora::testing::FakeConfig> config_ = std::make_shared<velmora::testing::FakeConfig>();
    std::unique_ptr<sim::SimMarketService> service_;
    std::unique_ptr<velmora::TTcpDownCenter> channel_;
    velmora::testing::AnswerLog answers_;
    std::size_t asked_ = 0;
};

double Hundredths(double value) { return std::round(value * 100) / 100; }
float AsShown(double value) { return static_cast<float>(value); }

// The value of a statement row by any of its labels (blanks trimmed), if the layout has one.
std::optional<double> StatementRow(const TStatementLayout& layout, const TStatementRecord& rec, std::initializer_list<std::string_view> labels) {
    const auto trim = [](std::string_view text) {
        const auto first = text.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    for (auto rows : {layout.Rows, layout.RightRows})
        for (const TStatementRow& row : rows)
            for (std::string_view label : labels)
                if (trim(row.Label) == label) {
                    const auto at = layout.Offsets(row).Current;
                    if (at != kNoOffset) return rec.Value(at);
                }
    return std::nullopt;
}
// A written tree of the sample's files: its name in traces, its folder, and whether it holds the
// market-wide figures.
struct Figures {
    const char* name;
    std::filesystem::path root;
    bool wide;
};
// A security's file in a written tree; a value, so that rows run after the loop over the trees
// keep their own.
struct FileIn {
    std::filesystem::path root;
    std::filesystem::path operator()(const char* folder, const std::string& code, const std::string& name) const {
        return root / folder / code / (code + name);
    }
};
// The demo's tree and the market-wide one, each with its name in the rows.
std::array<std::pair<std::string, FileIn>, 2> BothTrees(const std::filesystem::path& normal, const std::filesystem::path& wide) {
    return {std::pair{std::string("normal"), FileIn{normal}}, std::pair{std::string("market-wide"), FileIn{wide}}};
}

}  // namespace

// No two pages of a sample security show one figure differently: earnings and net assets per
// share, holdings, net values, issue sizes, coupons, terms and the manager, read from every page
// that shows them; with the normal and with market-wide figures.
TEST_F(SampleFigures, NoTwoPagesOfASecurityDisagree) {
    const auto roles = Roles();
    const std::uint32_t newest = files_->reportDates.front();
    // 000012: a share one of whose market-wide amounts (2,847,537.48万) the plain nearest single reads
    // a 万 apart.
    std::vector<std::string> codes = {"600000", "000001", "000012"};
    for (const sim::SampleSecurity* s : {roles.share, roles.financial, roles.specialTreatment, roles.fund, roles.moneyFund,
                                         roles.treasuryBond, roles.corporateBond})
        if (s) codes.push_back(s->code);
    // The convertible bonds, and their issuers whose capital their conversions grow (their own pages
    // in either tree).
    std::vector<const sim::SampleSecurity*> issuers;
    for (const sim::SampleSecurity* s : roles.convertibleBonds) {
        codes.push_back(s->code), issuers.push_back(Market().Find(s->underlyingCode, s->underlyingMarket));
        if (issuers.back()) codes.push_back(issuers.back()->code);
    }
    // The securities companies, whose own profiles name them in full where a list has their short name.
    for (const sim::SampleSecurity& s : Market().Securities())
        if (s.kind == common::kKindAShare && s.name.ends_with("证券")) codes.push_back(s.code);
    TestFolder wideFolder;
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    for (const auto& tree : {std::pair{"normal", Root()}, std::pair{"market-wide", wideFolder.Path()}}) {
        SCOPED_TRACE(tree.first);
        const std::filesystem::path& root = tree.second;
        Ledger ledger;
        const auto file = [&](const char* folder, const std::string& code, const std::string& name) {
            return root / folder / code / (code + name);
        };
        const auto at = [](std::uint32_t date) { return " " + std::to_string(date); };
        // A figure as a page shows it to the cent: one figure rounds alike wherever it is kept.
        const auto cents = [](double value) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", value);
            return std::string(text);
        };
        std::vector<const sim::SampleSecurity*> shares = {Market().Find("600000", common::kMarketShanghai), roles.share};
        for (const sim::SampleSecurity* s : {roles.financial, roles.specialTreatment})
            if (s) shares.push_back(s);
        for (const sim::SampleSecurity* s : shares) {
            const std::string c = s->code;
            TStockGSGKData profile;
            LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), profile);
            ledger.Add(c + " 每股收益" + at(newest), "公司概况", profile.Figures[TStockGSGKData::kEps]);
            ledger.Add(c + " 每股净资产" + at(newest), "公司概况", profile.Figures[TStockGSGKData::kNetAssets]);
            ledger.Add(c + " 总经理", "公司概况", Utf8(profile.Identity.GeneralManager.Text()));
            TStockGGRYRec managers;
            LoadStockGGRY(Content(file("Stock/GGRY", c, "_Manager.F10")), managers);
            for (const auto& m : managers.Rows)
                if (Utf8(m.Post.Text()) == "总经理" && m.List != TStockGGRYInfo::kChanges) ledger.Add(c + " 总经理", "高级管理人员", Utf8(m.Name.Text()));
            for (std::uint32_t d : files_->reportDates) {
                const auto indicators = Load(file("Stock/CWZB", c, "_" + std::to_string(d) + ".F10"), TStockCWZBFile::LoadFromStream);
                ledger.Add(c + " 每股收益" + at(d), "重要财务指标", indicators.At(8));
                ledger.Add(c + " 每股收益到分" + at(d), "重要财务指标", cents(indicators.At(8)));
                ledger.Add(c + " 每股净资产" + at(d), "重要财务指标", indicators.At(48));
                TStatementRecord income;
                if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", c, "_" + std::to_string(d) + ".F10")), income))
                    ledger.Add(c + " 每股收益" + at(d), "利润表",
                               RowValue(StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial())), income, "（一）基本每股收益"));
                for (const auto& [folder, page, load] :
                     {std::tuple{"Stock/SDGD", "大股东", TStockSDGDFile::LoadTop10Holders}, std::tuple{"Stock/LTGD", "大流通股东", TStockLTGDFile::LoadTop10Holders}})
                    for (const auto& h : Load(file(folder, c, "_" + std::to_string(d) + ".F10"), load).Holders) {
                        if (Utf8(h.ShareType.Text()) == "流通A股") ledger.Add(c + " " + Utf8(h.Name.Text()) + at(d), page, h.Shares);
                        for (const auto& then : h.History)
                            if (Utf8(h.ShareType.Text()) == "流通A股")
                                ledger.Add(c + " " + Utf8(h.Name.Text()) + at(then.Date), std::string(page) + " history", then.Shares);
                    }
                TStockJJCCData funds;
                TStockJJCCFile::LoadInFund(Content(file("Stock/JJCC", c, "_" + std::to_string(d) + ".F10")), funds);
                for (const auto& fund : funds.Funds) {
                    ledger.Add(c + " " + Utf8(fund.FundName.Text()) + at(d), "基金持仓", fund.Shares * 10000);
                    for (const auto& then : fund.History) ledger.Add(c + " " + Utf8(fund.FundName.Text()) + at(then.Date), "基金持仓 history", then.Shares * 10000);
                }
            }
            TStockYJZKData results;
            LoadStockYJZK(Content(file("Stock/YJZK", c, "_Profits.F10")), results);
            for (const auto& row : results.Rows) {
                ledger.Add(c + " 每股收益" + at(static_cast<std::uint32_t>(row.Date)), "业绩状况", row.Eps);
                ledger.Add(c + " 每股收益到分" + at(static_cast<std::uint32_t>(row.Date)), "业绩状况", cents(row.Eps));
            }
            // The capital history (股本结构's changes) gives each date's total capital: the
            // statements' share capital and the equity changes' capital row at that date, and the
            // earnings per share are the profit of the period over it.
            TStockGBJGHistory changes;
            TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", c, "_ChangeHistory.F10")), changes);
            ASSERT_FALSE(changes.Rows.empty());
            const auto capitalAt = [&](std::uint32_t date) {
                for (const auto& row : changes.Rows)
                    if (static_cast<std::uint32_t>(row.Date) <= date) return row.Total;
                return changes.Rows.back().Total;
            };
            const auto perShare = [&](double profit, std::uint32_t date) { return std::round(profit / (capitalAt(date) * 10000) * 10000) / 10000; };
            const auto capital = [&](std::uint32_t date) { return c + " 总股本(万股)" + at(date); };
            for (const auto& row : results.Rows)
                ledger.Add(c + " 每股收益" + at(static_cast<std::uint32_t>(row.Date)), "业绩状况 净利润÷股本结构总股本",
                           perShare(row.YearProfit, static_cast<std::uint32_t>(row.Date)));
            std::vector<std::uint32_t> statementDates = files_->reportDates;
            statementDates.insert(statementDates.end(), {20061231, 20060630});
            for (std::uint32_t d : statementDates) {
                ledger.Add(capital(d), "股本结构", capitalAt(d));
                TStatementRecord balance, income;
                if (LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(file("Stock/ZCFZ2", c, "_" + std::to_string(d) + ".F10")), balance)) {
                    const auto& layout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), balance.IsFinancial()));
                    const auto shares = StatementRow(layout, balance, {"股本", "实收资本（或股本）", "实收资本（或股本)"});
                    EXPECT_TRUE(shares) << c << " " << d;
                    if (shares) ledger.Add(capital(d), "资产负债表", *shares / 10000);
                }
                if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", c, "_" + std::to_string(d) + ".F10")), income)) {
                    const auto& layout = StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial()));
                    const auto profit = StatementRow(layout, income, {"（一）、归属于母公司所有者的净利润", "归属于母公司所有者的净利润"});
                    const auto eps = StatementRow(layout, income, {"（一）基本每股收益"});
                    if (profit && eps) {
                        ledger.Add(c + " 每股收益" + at(d), "利润表", *eps);
                        ledger.Add(c + " 每股收益" + at(d), "利润表 净利润÷股本结构总股本", perShare(*profit, d));
                    }
                }
            }
            // The equity changes' capital row: its opening (the year-end before) and closing, this
            // report's and the year before's.
            for (std::uint32_t d : files_->reportDates) {
                const auto equity = Load(file("Stock/QYZJ", c, "_" + std::to_string(d) + ".F10"), TStockQYZJFile::LoadFromStream);
                for (const auto& [date, shown] : {std::pair{d, equity.Current(0, 4)}, std::pair{d - 10000, equity.PriorYear(0, 4)},
                                                   std::pair{(d / 10000 - 1) * 10000 + 1231, equity.Current(0, 1)},
                                                   std::pair{(d / 10000 - 2) * 10000 + 1231, equity.PriorYear(0, 1)}}) {
                    ledger.Add(capital(date), "股本结构", capitalAt(date));
                    ledger.Add(capital(date), "股东权益增减变动表", shown / 10000);
                }
                // 未分配利润 earns the period's profit of the parent's owners and pays the dividends
                // whose ex-date falls in the period and what goes to the reserves.
                TStatementRecord income;
                if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", c, "_" + std::to_string(d) + ".F10")), income)) {
                    const auto& layout = StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial()));
                    const auto profit = StatementRow(layout, income, {"（一）、归属于母公司所有者的净利润", "归属于母公司所有者的净利润"});
                    if (profit) {
                        ledger.Add(c + " 未分配利润本期增加" + at(d), "利润表 归属于母公司所有者的净利润", Hundredths(*profit));
                        ledger.Add(c + " 未分配利润本期增加" + at(d), "股东权益增减变动表", Hundredths(equity.Current(4, 2)));
                    }
                }
                TStockFHSPData dividends;
                LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
                // A bonus issue's shares given (送股) come out of it, turned ones (转增) out of the
                // capital reserve: the capital it added split in their parts.
                double paid = 0, given = 0;
                for (const auto& b : dividends.Dividends)
                    if (b.ExDate > static_cast<std::int32_t>((d / 10000 - 1) * 10000 + 1231) && b.ExDate <= static_cast<std::int32_t>(d) &&
                        Utf8(b.Status.Text()) == "实施") {
                        const double before = capitalAt(static_cast<std::uint32_t>(b.ExDate) - 1);
                        paid += b.Cash / 10 * before * 10000;
                        if (b.Bonus > 0) given += (capitalAt(static_cast<std::uint32_t>(b.ExDate)) - before) * 10000 * b.Bonus / (b.Bonus + b.Reserve);
                    }
                ledger.Add(c + " 未分配利润本期减少" + at(d), "分红送配 现金股利与送股 + 股东权益增减变动表 盈余公积本期增加",
                           Hundredths(paid + given + equity.Current(2, 2) + equity.Current(3, 2)));
                ledger.Add(c + " 未分配利润本期减少" + at(d), "股东权益增减变动表", Hundredths(equity.Current(4, 3)));
            }
        }
        // The funds' net values.
        for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
            const std::string c = fund->code;
            const auto years = Dates(file("Fund/JJJZ", c, "_DateList.F10"));
            // A month end's value by its month (a report's date is the calendar's month end); those
            // published weekly since the last month end by their days.
            const auto valueAt = [&](std::uint32_t date) {
                return c + " 净值" + (static_cast<std::int32_t>(date / 100) < Market().TradeDate() / 100 ? at(date / 100) : at(date));
            };
            for (std::uint32_t year : years)
                for (const auto& v : Load(file("Fund/JJJZ", c, "_" + std::to_string(year) + ".F10"), TFundJJJZFile::LoadList).Values)
                    ledger.Add(valueAt(v.Date), "基金净值", v.UnitValue);
            if (!years.empty()) {
                const auto newestValue = Load(file("Fund/JJJZ", c, "_" + std::to_string(years.front()) + ".F10"), TFundJJJZFile::LoadList).Values.front();
                ledger.Add(valueAt(newestValue.Date), "基金概况",
                           Load(file("Fund/JJGK", c, "_General.F10"), TFundJJGKFile::LoadFromStream).A.NetValue);
            }
            if (std::filesystem::exists(root / "Fund/STSL" / c))
                for (std::uint32_t year : Dates(file("Fund/STSL", c, "_DateList.F10")))
                    for (const auto& row : Load(file("Fund/STSL", c, "_" + std::to_string(year) + ".F10"), TFundSTSLFile::LoadList).Rows)
                        ledger.Add(valueAt(row.Date), "基金升贴水", row.NetValue);
            if (std::filesystem::exists(root / "Fund/CWZB" / c))
                for (std::uint32_t d : Dates(file("Fund/CWZB", c, "_DateList.F10")))
                    ledger.Add(c + " 净值" + at(d / 100), "财务指标",
                               Load(file("Fund/CWZB", c, "_" + std::to_string(d) + ".F10"), TFundCWZBFile::LoadFromStream).Values[8]);
        }
        // The funds' books: one holdings set gives the balance sheet's investments, the allocation,
        // the holdings list and the industries; the income statement carries the balance sheet's
        // undistributed income, pays what the dividend page paid, and its previous year's column
        // is the previous year's report.
        for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
            const std::string c = fund->code;
            const auto dated = [&](const char* folder, std::uint32_t d) { return file(folder, c, "_" + std::to_string(d) + ".F10"); };
            const auto kindOf = [&](const std::string& code) {
                for (const sim::SampleSecurity& s : Market().Securities())
                    if (s.code == code && s.kind != common::kKindIndex) return s.kind;
                return std::uint8_t{0};
            };
            const auto dividends = Load(file("Fund/FHSP", c, "_Bonus.F10"), TFundFHSPFile::LoadFromStream).Dividends;
            const auto incomeDates = Dates(file("Fund/LRFP", c, "_DateList.F10"));
            for (std::uint32_t d : Dates(file("Fund/ZCFZ", c, "_DateList.F10"))) {
                const auto balance = Load(dated("Fund/ZCFZ", d), TFundZCFZFile::LoadFromStream);
                const auto& a = balance.Assets;
                std::map<std::string, TFundZCTZ_ListRec> classes;
                for (const auto& row : Load(dated("Fund/ZCTZ", d), TFundZCTZFile::LoadFromStream).Assets) classes[Utf8(row.Item.Text())] = row;
                const auto key = [&](const char* figure) { return c + " " + figure + at(d); };
                ledger.Add(key("股票(万元)"), "基金资产负债表 股票投资市值", Hundredths(a[10] / 10000));
                ledger.Add(key("股票(万元)"), "资产配置 股票", Hundredths(classes["股票"].Total));
                ledger.Add(key("债券(万元)"), "基金资产负债表 债券投资市值", Hundredths(a[13] / 10000));
                ledger.Add(key("债券(万元)"), "资产配置 国债 + 除国债以外债券", Hundredths(classes["国债"].Total + classes["除国债以外债券"].Total));
                ledger.Add(key("现金(万元)"), "基金资产负债表 银行存款", Hundredths(a[0] / 10000));
                ledger.Add(key("现金(万元)"), "资产配置 现金", Hundredths(classes["现金"].Total));
                ledger.Add(key("国债及现金(万元)"), "资产配置 国债及现金", Hundredths(classes["国债及现金"].Total));
                ledger.Add(key("国债及现金(万元)"), "资产配置 国债 + 现金", Hundredths(classes["国债"].Total + classes["现金"].Total));
                // The holdings list is the whole of each class: its rows add up to the class.
                std::map<std::uint8_t, double> held;
                std::map<std::string, double> industries;
                for (const auto& h : Load(dated("Fund/TZMX", d), TFundTZMXFile::LoadFromStream).Holdings) {
                    const std::uint8_t kind = kindOf(h.Code.Text());
                    held[kind] += h.MarketValue;
                    if (kind == common::kKindAShare)
                        if (const sim::SampleSecurity* share = Market().Find(h.Code.Text(), h.Code.Text().starts_with("6") ? common::kMarketShanghai : common::kMarketShenzhen))
                            industries[std::string(sim::SampleIndustryName(share->industry))] += h.MarketValue;
                }
                ledger.Add(key("股票(万元)"), "基金持仓 股票合计", Hundredths(held[common::kKindAShare]));
                ledger.Add(key("国债(万元)"), "基金持仓 国债合计", Hundredths(held[common::kKindGovernmentBond]));
                ledger.Add(key("国债(万元)"), "资产配置 国债", Hundredths(classes["国债"].Total));
                ledger.Add(key("除国债以外债券(万元)"), "基金持仓 其他债券合计", Hundredths(held[common::kKindCorporateBond]));
                ledger.Add(key("除国债以外债券(万元)"), "资产配置 除国债以外债券", Hundredths(classes["除国债以外债券"].Total));
                if (std::filesystem::exists(dated("Fund/HYTZ", d))) {
                    for (const auto& row : Load(dated("Fund/HYTZ", d), TFundHYTZFile::LoadFromStream).Industries)
                        ledger.Add(c + " 行业 " + Utf8(row.Industry.Text()) + at(d), "行业配置", Hundredths(row.MarketValue));
                    for (const auto& [name, value] : industries) ledger.Add(c + " 行业 " + name + at(d), "基金持仓 行业合计", Hundredths(value));
                }
                // The holding changes: each the holdings list's change from the report before.
                const auto holdingsDates = Dates(file("Fund/TZMX", c, "_DateList.F10"));
                if (const auto next = std::find(holdingsDates.begin(), holdingsDates.end(), d);
                    next != holdingsDates.end() && next + 1 != holdingsDates.end() && std::filesystem::exists(dated("Fund/CCTZ", d))) {
                    std::map<std::string, double> now, then;
                    for (const auto& h : Load(dated("Fund/TZMX", d), TFundTZMXFile::LoadFromStream).Holdings) now[h.Code.Text()] = h.Holding;
                    for (const auto& h : Load(dated("Fund/TZMX", *(next + 1)), TFundTZMXFile::LoadFromStream).Holdings) then[h.Code.Text()] = h.Holding;
                    for (const auto& change : Load(dated("Fund/CCTZ", d), TFundCCTZFile::LoadFromStream).Changes) {
                        const std::string code = change.Code.Text();
                        ledger.Add(c + " 持仓变动 " + code + at(d), "基金持仓调整", change.HoldingChange);
                        ledger.Add(c + " 持仓变动 " + code + at(d), "基金持仓 两期之差", Hundredths(now[code] - then[code]));
                    }
                }
                if (std::find(incomeDates.begin(), incomeDates.end(), d) == incomeDates.end()) continue;
                const auto income = Load(dated("Fund/LRFP", d), TFundLRFPFile::LoadFromStream);
                ledger.Add(key("期末未分配收益"), "基金资产负债表 未分配收益", balance.Liabilities[14]);
                ledger.Add(key("期末未分配收益"), "利润表 期末基金未分配净收益", income.Rows[44].ThisYear);
                // Paid in the year to the date: the dividends gone ex in it, at the units paid in (实收基金).
                const double units = balance.Liabilities[11];
                double paid = 0;
                for (const auto& row : dividends)
                    if (static_cast<std::uint32_t>(row.ExDate) / 10000 == d / 10000 && static_cast<std::uint32_t>(row.ExDate) <= d) paid += row.Paid / 10;
                ledger.Add(key("本期已分配净收益"), "利润表", income.Rows[43].ThisYear);
                if (fund->market != sim::kMoneyFundMarket || d % 10000 == 1231) ledger.Add(key("本期已分配净收益"), "基金分红", Hundredths(paid * units));
                // A money fund pays its income out as it earns it: the months' income per 10,000 units.
                if (fund->market == sim::kMoneyFundMarket && std::filesystem::exists(root / "Fund/SYQK" / c)) {
                    double perUnit = 0;
                    for (const auto& month : Load(file("Fund/SYQK", c, "_" + std::to_string(d / 10000) + ".F10"), TFundJJJZFile::LoadList).Values)
                        if (month.Date <= d) perUnit += month.UnitValue / 10000.0 * 365.0 / 12.0;
                    // The year's whole is paid to the tenth of a fen a unit.
                    if (d % 10000 == 1231) perUnit = std::round(perUnit * 1000) / 1000;
                    ledger.Add(key("本期已分配净收益"), "每万份基金单位收益", Hundredths(perUnit * units));
                }
                for (std::size_t i = 0; i < income.Rows.size(); ++i) {
                    ledger.Add(c + " 利润表 " + std::to_string(i) + at(d), "利润表 本年数", income.Rows[i].ThisYear);
                    if (std::find(incomeDates.begin(), incomeDates.end(), d - 10000) != incomeDates.end())
                        ledger.Add(c + " 利润表 " + std::to_string(i) + at(d - 10000), "下一年利润表 上年数", income.Rows[i].LastYear);
                }
            }
        }
        // The bonds' issue sizes, coupons and terms.
        {
            const std::string t = roles.treasuryBond->code, q = roles.corporateBond->code;
            const auto gz = Load(file("Debt/GZ/GKXX", t, "_Info.F10"), TDebt_GZ_GKXXFile::LoadFromStream);
            const auto gzIssue = Load(file("Debt/GZ/FXZL", t, "_Issue.F10"), TDebt_GZ_FXZLFile::LoadFromStream);
            const auto gzData = Load(file("Debt/GZ/ZQFX", t, "_Data.F10"), TDEBT_GZ_ZQFXFile::LoadFromStream);
            ledger.Add(t + " 票面利率", "付息资料", gzData.CouponRate);
            ledger.Add(t + " 期限", "基本资料", gz.Years);
            ledger.Add(t + " 期限", "发行资料", gzIssue.Years);
            ledger.Add(t + " 发行量", "发行资料", gzIssue.Planned);
            const auto qz = Load(file("Debt/QZ/GKXX", q, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
            const auto qzIssue = Load(file("Debt/QZ/FXZL", q, "_Issue.F10"), TDebt_QZ_FXZLFile::LoadFromStream);
            ledger.Add(q + " 票面利率", "付息资料", Load(file("Debt/QZ/ZQFX", q, "_Data.F10"), TDEBT_QZ_ZQFXFile::LoadFromStream).CouponRate);
            ledger.Add(q + " 期限", "基本资料", qz.Years);
            ledger.Add(q + " 期限", "发行资料", qzIssue.Issue.Years);
            ledger.Add(q + " 发行量", "发行资料", qzIssue.Issue.Planned);
            for (const auto& [code, folder, name, load] :
                 {std::tuple{t, "Debt/GZ/TFXR", "_Issuer.F10", TDebt_GZ_TFXRFile::LoadFromStream},
                  std::tuple{t, "Debt/GZ/XJQX", "_Remain.F10", TDebt_GZ_XJQXFile::LoadFromStream},
                  std::tuple{t, "Debt/GZ/XTFX", "_Pay.F10", TDebt_GZ_XTFXFile::LoadFromStream},
                  std::tuple{q, "Debt/QZ/TFXR", "_Issuer.F10", TDebt_QZ_TFXRFile::LoadFromStream},
                  std::tuple{q, "Debt/QZ/XJQX", "_Interest.F10", TDebt_QZ_XJQXFile::LoadFromStream},
                  std::tuple{q, "Debt/QZ/XTFX", "_Pay.F10", TDebt_QZ_XTFXFile::LoadFromStream}})
                for (const auto& b : Load(file(folder, code, name), load).Bonds) {
                    ledger.Add(b.Code.Text() + " 发行量", folder, b.Amount);
                    ledger.Add(b.Code.Text() + " 票面利率", folder, b.CouponRate);
                }
            for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                const std::string c = bond->code;
                const auto info = Load(file("Debt/ZZ/JBZL", c, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                const auto profile = Load(file("Debt/ZZ/ZQGK", c, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream).Security;
                const auto data = Load(file("Debt/ZZ/ZQFX", c, "_Data.F10"), TDEBT_ZZ_ZQFXFile::LoadFromStream);
                ledger.Add(c + " 发行规模", "基本资料", info.Actual);
                ledger.Add(c + " 发行规模", "可转债发行资料", Load(file("Debt/ZZ/FXZL", c, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream).Size);
                ledger.Add(c + " 发行规模", "证券概况", profile.Issued);
                ledger.Add(c + " 票面利率", "基本资料", info.CouponRate);
                ledger.Add(c + " 票面利率", "证券概况", profile.CouponRate);
                ledger.Add(c + " 票面利率", "付息资料", data.CouponRate);
                ledger.Add(c + " 期限", "基本资料", info.Years);
                ledger.Add(c + " 期限", "证券概况", profile.Years);
                ledger.Add(bond->underlyingCode + " 每股收益" + at(newest), c + " 证券概况", profile.EarningsPerShare);
                ledger.Add(bond->underlyingCode + " 每股收益到分" + at(newest), c + " 证券概况", cents(profile.EarningsPerShare));
                TStockYJZKData shareResults;
                if (const auto results = file("Stock/YJZK", bond->underlyingCode, "_Profits.F10"); std::filesystem::exists(results))
                    LoadStockYJZK(Content(results), shareResults);
                for (const auto& row : shareResults.Rows)
                    if (static_cast<std::uint32_t>(row.Date) == newest)
                        ledger.Add(bond->underlyingCode + " 每股收益到分" + at(newest), "业绩状况", cents(row.Eps));
            }
        }
        // The funds' issues, expansions and their company's results.
        for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
            const std::string c = fund->code;
            const auto profile = Load(file("Fund/JJGK", c, "_General.F10"), TFundJJGKFile::LoadFromStream);
            ledger.Add(c + " 发行份额", "基金概况", profile.B.IssueShares);
            ledger.Add(c + " 发行份额", "市场发行", Load(file("Fund/SCFX", c, "_Open.F10"), TFundSCFXFile::LoadInfo).Amount);
            ledger.Add(c + " 成立日", "基金概况", profile.B.FoundingDate);
            ledger.Add(c + " 基金管理人", "基金概况", Utf8(profile.B.Company.Text()));
            const auto units = Load(file("Fund/FEJG", c, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
            if (!units.empty()) ledger.Add(c + " 份额", "份额结构", units.front().Total);
            const auto expansions = Load(file("Fund/JJKM", c, "_Open.F10"), TFundJJKMFile::LoadInfo).Expansions;
            // An expansion is placed at its month's net value in whole fen.
            for (const auto& e : expansions) {
                const auto month = static_cast<std::uint32_t>(e.Date) / 100;
                ledger.Add(c + " 配售价(元)" + at(month), "扩募", e.PlacingPrice);
                for (const auto& v : Load(file("Fund/JJJZ", c, "_" + std::to_string(month / 100) + ".F10"), TFundJJJZFile::LoadList).Values)
                    if (v.Date / 100 == month) ledger.Add(c + " 配售价(元)" + at(month), "基金净值 到分", AsShown(Hundredths(v.UnitValue)));
            }
            const auto results = Load(file("Fund/GSYJ", c, "_Manage.F10"), TFundGSYJFile::LoadFromStream);
            ledger.Add(c + " 基金管理人", "基金管理人", Utf8(results.Company.Text()));
            for (const auto& row : results.Funds) {
                ledger.Add(row.Code.Text() + " 成立日", c + " 基金管理人", row.FoundingDate);
                ledger.Add(row.Code.Text() + " 份额", c + " 基金管理人", row.Size * 10000);
            }
        }
        // The shares' dividend texts, bad debts and the reforms' holders.
        for (const sim::SampleSecurity* s : shares) {
            const std::string c = s->code;
            TStockGSGKData profile;
            LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), profile);
            TStockFHSPData dividends;
            LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
            const std::string text = Utf8(profile.Texts[TStockGSGKData::kDividendScheme]);
            const auto year = std::atoi(text.c_str());
            ledger.Add(c + " 分配方案 " + std::to_string(year), "公司概况", text.substr(text.find("：") == std::string::npos ? text.size() : text.find("：") + 3));
            for (const auto& scheme : dividends.Schemes)
                if (scheme.Year == year) {
                    std::string shown = Utf8(scheme.Text);
                    shown.erase(0, shown.find_first_not_of(' '));
                    shown.erase(shown.find_last_not_of(' ') + 1);
                    ledger.Add(c + " 分配方案 " + std::to_string(year), "分红送配", shown);
                }
            for (std::uint32_t d : files_->reportDates) {
                double provisions = 0;
                for (const auto& row : Load(file("Stock/ZLFX", c, "_" + std::to_string(d) + ".F10"), TStockZLFXFile::LoadFromStream).Rows) provisions += row.Values[2];
                ledger.Add(c + " 应收账款坏账准备" + at(d), "应收账款账龄", provisions);
                ledger.Add(c + " 应收账款坏账准备" + at(d), "资产减值准备",
                           Load(file("Stock/JZZB", c, "_" + std::to_string(d) + ".F10"), TStockJZZBFile::LoadFromStream).Current(1));
            }
            for (const auto& row : Load(root / "Index/GGGL/GGGL.F10", LoadGGGL).Rows)
                if (row.Code.Text() == c) {
                    ledger.Add(c + " " + Utf8(row.Holder.Text()) + at(newest), "个股关联", row.Shares);
                    for (const auto& h : Load(file("Stock/SDGD", c, "_" + std::to_string(newest) + ".F10"), TStockSDGDFile::LoadTop10Holders).Holders)
                        if (h.Name.Text() == row.Holder.Text()) ledger.Add(c + " " + Utf8(h.Name.Text()) + at(newest), "大股东", h.Shares);
                }
        }
        // Both sample funds are one company's: every page naming it names the same one.
        for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
            const std::string c = fund->code;
            ledger.Add("基金管理公司", c + " 基金概况", Utf8(Load(file("Fund/JJGK", c, "_General.F10"), TFundJJGKFile::LoadFromStream).B.Company.Text()));
            ledger.Add("基金管理公司", c + " 基金管理公司业绩", Utf8(Load(file("Fund/GSYJ", c, "_Manage.F10"), TFundGSYJFile::LoadFromStream).Company.Text()));
            for (std::uint32_t d : Dates(file("Fund/GSCC", c, "_DateList.F10")))
                ledger.Add("基金管理公司", c + " 交叉持仓" + at(d), Utf8(Load(file("Fund/GSCC", c, "_" + std::to_string(d) + ".F10"), TFundGSCCFile::LoadFromStream).Company.Text()));
            if (std::filesystem::exists(file("Fund/TGR", c, "_owner.F10")))
                for (const auto& kept : Load(file("Fund/TGR", c, "_owner.F10"), TFundTGRFile::LoadFromStream).Funds)
                    ledger.Add("基金管理公司", c + " 基金托管人 " + kept.FundCode.Text(), Utf8(kept.Company.Text()));
        }
        // A share's controlling holder: one name on its holder list, its related companies and its
        // related trades, whatever the length of the field each holds it in.
        for (const sim::SampleSecurity* s : shares) {
            const std::string c = s->code;
            for (std::uint32_t d : Dates(file("Stock/GLGS", c, "_DateList.F10"))) {
                const auto holders = Load(file("Stock/SDGD", c, "_" + std::to_string(d) + ".F10"), TStockSDGDFile::LoadTop10Holders).Holders;
                if (!holders.empty()) ledger.Add(c + " 控股股东" + at(d), "大股东", Utf8(holders.front().Name.Text()));
                TStockGLGSData related;
                TStockGLGSFile::LoadFromStream(Content(file("Stock/GLGS", c, "_" + std::to_string(d) + ".F10")), related);
                for (const auto& row : related.Rows)
                    if (Utf8(row.Relation.Text()) == "控股股东") ledger.Add(c + " 控股股东" + at(d), "关联企业", Utf8(row.Name.Text()));
            }
            for (const auto& row : Load(file("Stock/GLJY", c, "_Trade.F10"), TStockGLJYFile::LoadFromStream).Rows)
                if (Utf8(row.Relation.Text()) == "控股股东") ledger.Add(c + " 控股股东" + at(newest), "关联交易", Utf8(row.Party.Text()));
        }
        // The quote column's 财 tab of the market server started with market-wide figures, as the
        // walk's and the testers' runs start it beside the HTTP server's market-wide pages: its
        // finance file and code table against the pages' shares, earnings, net assets and units.
        if (std::string_view(tree.first) == "market-wide") {
            std::string error;
            const std::vector<std::string> args = {"--port", "0", "--trade-date", std::to_string(Market().TradeDate()), "--market-wide-figures"};
            const auto line = sim::ParseSimCommandLine(args, error);
            ASSERT_TRUE(line) << error;
            const sim::SimMarketService service(*line);
            auto finance = FinanceBlocksOf(service.Market());
            const auto quoted = [&](const sim::SampleSecurity& s) { return service.Market().Find(s.code, s.market); };
            for (const sim::SampleSecurity* s : shares) {
                const std::string c = s->code;
                const velmora::TFinanceBlock& f = finance[c];
                TStockGSGKData profile;
                LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), profile);
                ledger.Add(c + " 总股本(万股)", "财", f.totalShares);
                ledger.Add(c + " 总股本(万股)", "公司概况", profile.Figures[TStockGSGKData::kTotalShares]);
                ledger.Add(c + " 流通股(万股)", "码表", quoted(*s)->circulatingShares);
                ledger.Add(c + " 流通股(万股)", "公司概况", profile.Figures[TStockGSGKData::kTradableShares]);
                ledger.Add(c + " 报告期", "财", f.reportDate);
                ledger.Add(c + " 报告期", "利润表", newest);
                ledger.Add(c + " 每股收益" + at(newest), "财", f.earningsPerShare);
                ledger.Add(c + " 每股净资产到分" + at(newest), "财", cents(f.figures[2]));
            }
            for (const sim::SampleSecurity* fund : {roles.fund}) {
                const std::string c = fund->code;
                const velmora::TFinanceBlock& f = finance[c];
                const auto units = Load(file("Fund/FEJG", c, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
                ASSERT_FALSE(units.empty());
                ledger.Add(c + " 总份额(万份)", "财", f.totalShares);
                ledger.Add(c + " 总份额(万份)", "基金份额结构", units.front().Total);
                ledger.Add(c + " 流通份额(万份)", "码表", quoted(*fund)->circulatingShares);
                ledger.Add(c + " 流通份额(万份)", "基金份额结构", units.front().Tradable);
                ledger.Add(c + " 最新净值(元)", "财 每股净资产", f.figures[2]);
                ledger.Add(c + " 最新净值(元)", "基金概况", Load(file("Fund/JJGK", c, "_General.F10"), TFundJJGKFile::LoadFromStream).A.NetValue);
            }
        }
        // The 财 tab's amounts in 万元 as it shows them (the block's yuan over 10,000, rounded half
        // away from zero) against the statements' figures rounded alike, with either figures. A
        // single's steps are finer than a 万 below 2^37 yuan, so there the tab reads the statement's
        // own 万 (4,288,707.58万 reads 4,288,708, not 4,288,707); beyond, the nearest a single holds.
        {
            std::string error;
            std::vector<std::string> args = {"--port", "0", "--trade-date", std::to_string(Market().TradeDate())};
            if (std::string_view(tree.first) == "market-wide") args.push_back("--market-wide-figures");
            const auto line = sim::ParseSimCommandLine(args, error);
            ASSERT_TRUE(line) << error;
            const sim::SimMarketService service(*line);
            auto finance = FinanceBlocksOf(service.Market());
            const auto wan = [&](const std::string& figure, const char* page, double tab, double shown) {
                if (std::fabs(shown) < 137438953472.0) {
                    ledger.Add(figure + "(万元)", "财", std::round(tab / 10000));
                    ledger.Add(figure + "(万元)", page, std::round(shown / 10000));
                } else {
                    ledger.Add(figure + "(元) 单精度", "财", tab);
                    ledger.Add(figure + "(元) 单精度", page, AsShown(shown));
                }
            };
            std::vector<const sim::SampleSecurity*> reported = shares;
            reported.push_back(Market().Find("000012", common::kMarketShenzhen));
            reported.push_back(Market().Find("000001", common::kMarketShenzhen));  // the Shenzhen bank
            for (const sim::SampleSecurity* issuer : issuers)
                if (std::filesystem::exists(file("Stock/ZCFZ2", issuer->code, "_" + std::to_string(newest) + ".F10"))) reported.push_back(issuer);
            for (const sim::SampleSecurity* s : reported) {
                ASSERT_NE(s, nullptr);
                const std::string c = s->code;
                const velmora::TFinanceBlock& f = finance[c];
                TStatementRecord income, balance;
                ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::Income), GenerationOf(newest), Content(file("Stock/LRFP2", c, "_" + std::to_string(newest) + ".F10")), income));
                ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(newest), Content(file("Stock/ZCFZ2", c, "_" + std::to_string(newest) + ".F10")), balance));
                const auto& incomeRows = StatementLayout(TStatement::Income, SlotOf(GenerationOf(newest), income.IsFinancial()));
                const auto& balanceRows = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(newest), balance.IsFinancial()));
                const auto revenue = StatementRow(incomeRows, income, {"一、营业收入", "一、营业总收入"});
                const auto profit = StatementRow(incomeRows, income, {"四、净利润", "五、净利润"});
                const auto assets = StatementRow(balanceRows, balance, {"资产总计"});
                ASSERT_TRUE(revenue && profit && assets) << c;
                wan(c + " 财 营业收入" + at(newest), "利润表", f.figures[3], *revenue);
                wan(c + " 财 净利润" + at(newest), "利润表", f.netProfit, *profit);
                wan(c + " 财 资产总计" + at(newest), "资产负债表", f.figures[0], *assets);
                // The tab shows the net assets per share to the thousandth: the parent's equity over
                // the capital, not the pages' figure to the cent padded with a 0.
                const bool bank = balance.IsFinancial();
                const auto owners = StatementRow(balanceRows, balance, {bank ? "归属于母公司所有者权益合计" : "所有者权益（或股东权益）合计"});
                const auto minority = StatementRow(balanceRows, balance, {"少数股东权益"});
                const auto capital = StatementRow(balanceRows, balance, {"实收资本（或股本）", "实收资本（或股本)"});
                ASSERT_TRUE(owners && minority && capital) << c;
                // The capital of the report's date, its per-share figures', is the 财 tab's 总股本.
                ledger.Add(c + " 总股本(万股)" + at(newest), "财", f.totalShares);
                ledger.Add(c + " 总股本(万股)" + at(newest), "资产负债表 股本", *capital / 1e4);
                ledger.Add(c + " 每股收益到分" + at(newest), "财", cents(f.earningsPerShare));
                const auto thousandths = [](double value) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%.3f", value);
                    return std::string(text);
                };
                ledger.Add(c + " 每股净资产到厘" + at(newest), "财", thousandths(f.figures[2]));
                ledger.Add(c + " 每股净资产到厘" + at(newest), "资产负债表 归属母公司权益÷股本",
                           thousandths((bank ? *owners : *owners - *minority) / *capital));
                ledger.Add(c + " 每股净资产到分" + at(newest), "财", cents(f.figures[2]));
                // The price table's finance columns: last year's annual and this year's earnings per
                // share, the current and the quick ratio (times) of the company's own statements.
                const std::uint32_t lastYearEnd = (newest / 10000 - 1) * 10000 + 1231;
                ledger.Add(c + " 每股收益" + at(lastYearEnd), "财 上年每股收益", f.ratios[2]);
                ledger.Add(c + " 每股收益" + at(newest), "财 本年每股收益", f.ratios[3]);
                ledger.Add(c + " 每股收益" + at(newest), "利润表 基本每股收益", RowValue(incomeRows, income, "（一）基本每股收益"));
                ledger.Add(c + " 流动比(%)" + at(newest), "财 流动比率×100%", f.ratios[0] * 100.0);
                ledger.Add(c + " 速动比(%)" + at(newest), "财 速动比率×100%", f.ratios[1] * 100.0);
                if (std::filesystem::exists(file("Stock/CWZB", c, "_" + std::to_string(newest) + ".F10"))) {
                    const auto indicators = Load(file("Stock/CWZB", c, "_" + std::to_string(newest) + ".F10"), TStockCWZBFile::LoadFromStream);
                    ledger.Add(c + " 每股收益" + at(lastYearEnd), "重要财务指标",
                               Load(file("Stock/CWZB", c, "_" + std::to_string(lastYearEnd) + ".F10"), TStockCWZBFile::LoadFromStream).At(8));
                    ledger.Add(c + " 流动比(%)" + at(newest), "重要财务指标", indicators.At(680));
                    ledger.Add(c + " 速动比(%)" + at(newest), "重要财务指标", indicators.At(704));
                }
            }
        }
        // Across the two servers (normal figures): what the market server sends of a security's
        // day, history, Level-2 series and finance file against the pages that show the same
        // figure, keyed by security, quantity with its unit and date.
        // A money fund is quoted per unit as its net value is: its quote, its K-line and the 财
        // tab's net value of one scale (so that its market value is its units at its net value).
        {
            MarketAnswers market(Market(), false, std::string_view(tree.first) == "market-wide");
            const sim::SampleSecurity& fund = *roles.moneyFund;
            const std::int32_t today = Market().TradeDate();
            const velmora::TFinanceBlock finance = FinanceBlocksOf(market.Market())[fund.code];
            // Powers of ten: a price and a net value of one scale differ by less than one.
            const auto scale = [](double value) { return value > 0 ? std::to_string(std::lround(std::log10(value))) : std::string("none"); };
            const std::string figure = fund.code + " 每份价格的量级";
            const auto quote = market.Quote(fund);
            ASSERT_TRUE(quote);
            ledger.Add(figure, "行情 最新价", scale(quote->price));
            const auto bars = market.DayBars(fund, today - 100, today);
            ledger.Add(figure, "日K线 收盘", bars.empty() ? "none" : scale(bars.back().close));
            ledger.Add(figure, "财 每股净资产", scale(finance.figures[2]));
            const double value = Load(file("Fund/JJGK", fund.code, "_General.F10"), TFundJJGKFile::LoadFromStream).A.NetValue;
            ledger.Add(figure, "基金概况 最新净值", scale(value));
            // Its prices stay within a few thousandths of that net value, as a money fund's do: its
            // day bars of every year (the week and month bars are made of them), the five-minute
            // bars and minutes of its last past day and of today, its ticks and its quote.
            const std::string near = fund.code + " 价格离净值千分之五内";
            const auto within = [&](const std::string& page, double low, double high) {
                const double off = std::max(value - low, high - value);
                ledger.Add(near, page, off <= 0.005 ? std::string("是") : "离净值 " + std::to_string(off));
            };
            ledger.Add(near, "基金概况 最新净值", std::string("是"));
            const auto years = market.DayBars(fund, 19900101, today);
            ASSERT_GT(years.size(), 1000u);  // from its listing, years back
            // The lowest and highest of a series' prices.
            const auto range = [](const auto& rows, auto low, auto high) {
                double lowest = 1e30, highest = -1e30;
                for (const auto& row : rows) lowest = std::min(lowest, double(low(row))), highest = std::max(highest, double(high(row)));
                return std::pair{lowest, highest};
            };
            const auto barLow = [](const velmora::THisData& bar) { return bar.low; };
            const auto barHigh = [](const velmora::THisData& bar) { return bar.high; };
            const auto [dayLow, dayHigh] = range(years, barLow, barHigh);
            within("日K线", dayLow, dayHigh);
            const std::int32_t lastDay = years.back().date;
            const auto fives = market.DayBars(fund, lastDay, lastDay, 2);
            ASSERT_FALSE(fives.empty());
            const auto [fiveLow, fiveHigh] = range(fives, barLow, barHigh);
            within("5分钟K线 " + std::to_string(lastDay), fiveLow, fiveHigh);
            const auto minutePrice = [](const velmora::TMinutePoint& p) { return p.price; };
            for (const std::int32_t date : {lastDay, 0}) {
                const auto minutes = market.Minutes(fund, date);
                ASSERT_FALSE(minutes.empty()) << date;
                const auto [low, high] = range(minutes, minutePrice, minutePrice);
                within("分时 " + std::to_string(date), low, high);
            }
            const auto ticks = market.NewestTicks(fund, 5000);
            ASSERT_FALSE(ticks.empty());
            const auto tickPrice = [](const velmora::TL2FullTrans& t) { return t.price; };
            const auto [tickLow, tickHigh] = range(ticks, tickPrice, tickPrice);
            within("逐笔成交", tickLow, tickHigh);
            within("行情 最高最低", quote->low, quote->high);
        }
        // The index's trading rankings describe the day as it ends: after the moving quotes have
        // made their last move, each ranked share's row is its quote and its K-line's last bar, and
        // its week ends there; with either kind of figures.
        {
            MarketAnswers moving(Market(), true, std::string_view(tree.first) == "market-wide");
            const sim::SampleMarket& served = moving.Market();
            const std::int32_t today = Market().TradeDate();
            const auto key = [](const std::string& code, const char* quantity, std::int64_t date) {
                return code + " " + quantity + " " + std::to_string(date);
            };
            const auto shareOf = [&](const std::string& code) {
                return served.Find(code, code[0] == '6' ? common::kMarketShanghai : common::kMarketShenzhen);
            };
            // Every quote moves the market a round: past the last one, every quote repeats it.
            const sim::SampleSecurity* composite = served.Find("000001", common::kMarketShanghai);
            ASSERT_NE(composite, nullptr);
            for (int round = 0; round <= sim::QuoteMotion::kLastRound; ++round) ASSERT_TRUE(moving.IndexQuote(*composite));
            std::set<const sim::SampleSecurity*> ranked;
            for (const char* column : {"ZDF", "HSL", "CJL", "CJE"}) {
                const auto trade = Load(root / "Index" / column / "IndexTrade.F10", TIndexTradeFile::LoadFromStream);
                for (std::size_t period = 0; period < 2; ++period)
                    for (const auto* list : {&trade.Periods[period].TopBoth, &trade.Periods[period].BottomBoth})
                        for (const TIndexTrade& row : *list) {
                            const sim::SampleSecurity* s = shareOf(row.Code.Text());
                            ASSERT_NE(s, nullptr) << row.Code.Text();
                            const std::string page = std::string("交易数据 ") + column + (period == 0 ? " 日报" : " 周报");
                            if (period == 0) {
                                ranked.insert(s);
                                ledger.Add(key(s->code, "收盘价(元) 收市", today), page, row.Close);
                                ledger.Add(key(s->code, "最高价(元) 收市", today), page, row.High);
                                ledger.Add(key(s->code, "最低价(元) 收市", today), page, row.Low);
                                ledger.Add(key(s->code, "开盘价(元) 收市", today), page, row.Open);
                                ledger.Add(key(s->code, "涨跌幅(%) 收市", today), page, row.Change);
                                ledger.Add(key(s->code, "成交量(手) 收市", today), page, row.Volume);
                                ledger.Add(key(s->code, "成交额(万元) 收市", today), page, row.Amount);
                                ledger.Add(key(s->code, "换手率(%) 收市", today), page, row.Turnover);
                            } else {
                                ledger.Add(key(s->code, "5日涨跌幅(%) 收市", today), page, row.Change);
                                const auto bars = moving.DayBars(*s, today - 10000, today);
                                ASSERT_FALSE(bars.empty());
                                const auto quote = moving.Quote(*s);
                                ASSERT_TRUE(quote);
                                // A share listed fewer than five days ago moved from its listing day's open.
                                const double before = bars.size() >= 5 ? bars[bars.size() - 5].close : bars.front().open;
                                ledger.Add(key(s->code, "5日涨跌幅(%) 收市", today), "日K线", AsShown(Hundredths((quote->price - before) / before * 100)));
                            }
                        }
            }
            std::map<std::string, float> todayAmounts;  // by code and market
            for (const velmora::TTodayBar& bar : moving.TodayBars()) todayAmounts[bar.code + std::to_string(bar.market)] = bar.amount;
            for (const char* folder : {"Index/LXSZ", "Index/LXXD", "Index/CJTZ", "Index/CJTJ"})
                for (const auto& row : Load(root / folder / "IndexRank.F10", TIndexRankFile::LoadFromStream).Both) {
                    const sim::SampleSecurity* s = shareOf(row.Code.Text());
                    ASSERT_NE(s, nullptr);
                    ranked.insert(s);
                    ledger.Add(key(s->code, "收盘价(元) 收市", today), folder, row.Close);
                    if (std::string_view(folder) != "Index/CJTZ" && std::string_view(folder) != "Index/CJTJ") {
                        ledger.Add(key(s->code, "涨跌幅(%) 收市", today), folder, row.Change);
                        continue;
                    }
                    // 增减幅: the day's amount against the day before's, as the K-line's last two bars hold
                    // them (the past bars and today's).
                    const auto bars = moving.DayBars(*s, today - 10000, today);
                    ASSERT_FALSE(bars.empty());
                    const double before = bars.back().amount;
                    const double amount = todayAmounts[s->code + std::to_string(s->market)];
                    ledger.Add(key(s->code, "成交额增减幅(%) 收市", today), folder, row.Change);
                    ledger.Add(key(s->code, "成交额增减幅(%) 收市", today), "日K线", AsShown(Hundredths((amount / before - 1) * 100)));
                    ledger.Add(key(s->code, "成交额增减 收市", today), folder, std::string(folder) == "Index/CJTZ" ? "增" : "减");
                    ledger.Add(key(s->code, "成交额增减 收市", today), "日K线", amount > before ? "增" : "减");
                }
            // 最低价收盘 and 最高价收盘 list only shares whose quote closes at its low or high, as many
            // of them as the page holds (ten), and the day ends with some of each.
            for (const auto& [folder, atLow] : {std::pair{"Index/ZDSP", true}, std::pair{"Index/ZGSP", false}}) {
                std::set<std::string> listed;
                for (const auto& row : Load(root / folder / "IndexRank.F10", TIndexRankFile::LoadFromStream).Both)
                    listed.insert(row.Code.Text());
                std::string closing;
                std::size_t closers = 0;
                for (const sim::SampleSecurity& s : served.Securities()) {
                    if (s.kind != common::kKindAShare || s.prevClose <= 0) continue;
                    const auto quote = moving.Quote(s);
                    ASSERT_TRUE(quote);
                    const bool atExtreme = quote->price == (atLow ? quote->low : quote->high);
                    if (atExtreme) {
                        ++closers;
                        closing += " " + s.code;
                    }
                    if (listed.contains(s.code)) {
                        const std::string figure = key(s.code, atLow ? "收于最低价 收市" : "收于最高价 收市", today);
                        ledger.Add(figure, folder, "是");
                        ledger.Add(figure, "行情", atExtreme ? "是" : "否");
                    }
                }
                EXPECT_GT(closers, 0u) << tree.first << " " << folder;
                EXPECT_EQ(listed.size(), std::min<std::size_t>(closers, 10)) << tree.first << " " << folder << " closing there:" << closing;
            }
            std::map<std::pair<std::string, std::uint8_t>, velmora::TTodayBar> todayBars;
            for (const auto& bar : moving.TodayBars()) todayBars[{bar.code, bar.market}] = bar;
            for (const sim::SampleSecurity* s : ranked) {
                const auto quote = moving.Quote(*s);
                ASSERT_TRUE(quote);
                ledger.Add(key(s->code, "收盘价(元) 收市", today), "行情", quote->price);
                ledger.Add(key(s->code, "最高价(元) 收市", today), "行情", quote->high);
                ledger.Add(key(s->code, "最低价(元) 收市", today), "行情", quote->low);
                ledger.Add(key(s->code, "开盘价(元) 收市", today), "行情", quote->open);
                ledger.Add(key(s->code, "涨跌幅(%) 收市", today), "行情", AsShown(Hundredths((quote->price - s->prevClose) / s->prevClose * 100)));
                ledger.Add(key(s->code, "成交量(手) 收市", today), "行情", quote->volume);
                ledger.Add(key(s->code, "成交额(万元) 收市", today), "行情", Hundredths(double(quote->amount) / 10000));
                ledger.Add(key(s->code, "换手率(%) 收市", today), "行情",
                           AsShown(Hundredths(velmora::TurnoverRate(double(quote->volume) * sim::MarketDay::LotSize(s->kind), s->ToItem()) * 100)));
                // The K-line's last bar: today's, once the quotes have stopped.
                const auto found = todayBars.find({s->code, s->market});
                const velmora::TTodayBar bar = found == todayBars.end() ? velmora::TTodayBar{} : found->second;
                ledger.Add(key(s->code, "收盘价(元) 收市", today), "日K线 当日", bar.close);
                ledger.Add(key(s->code, "最高价(元) 收市", today), "日K线 当日", bar.high);
                ledger.Add(key(s->code, "最低价(元) 收市", today), "日K线 当日", bar.low);
                ledger.Add(key(s->code, "开盘价(元) 收市", today), "日K线 当日", bar.open);
                ledger.Add(key(s->code, "成交量(手) 收市", today), "日K线 当日", bar.volume);
                ledger.Add(key(s->code, "成交额(万元) 收市", today), "日K线 当日", Hundredths(double(bar.amount) / 10000));
            }
        }
        if (std::string_view(tree.first) == "normal") {
            MarketAnswers market(Market(), false);
            const std::int32_t today = Market().TradeDate();
            const auto key = [](const std::string& code, const char* quantity, std::int64_t date) {
                return code + " " + quantity + " " + std::to_string(date);
            };
            // The quote column's 财 tab (the finance file) against the statements and the fund's units.
            auto finance = FinanceBlocksOf(Market());
            for (const sim::SampleSecurity* s : shares) {
                const velmora::TFinanceBlock& f = finance[s->code];
                const std::uint32_t d = static_cast<std::uint32_t>(f.reportDate);
                ledger.Add(key(s->code, "报告期", 0), "财", f.reportDate);
                ledger.Add(key(s->code, "报告期", 0), "利润表", newest);
                ledger.Add(key(s->code, "每股收益(元)", d), "财", f.earningsPerShare);
                ledger.Add(key(s->code, "总股本(万股)", 0), "财", f.totalShares);
                ledger.Add(key(s->code, "总股本(万股)", 0), "码表", s->totalShares);
                // The tab's two P/E ratios carry the sign of the earnings they divide by: a loss
                // reads "亏损", not "-".
                if (const auto quote = market.Quote(*s)) {
                    const auto sign = [](double v) { return v > 0 ? "盈利" : v < 0 ? "亏损" : "-"; };
                    ledger.Add(key(s->code, "市盈率1 盈亏", d), "财 市盈率1", sign(quote->pe1));
                    ledger.Add(key(s->code, "市盈率1 盈亏", d), "财 净利润", sign(f.netProfit));
                    ledger.Add(key(s->code, "市盈率2 盈亏", d), "财 市盈率2", sign(quote->pe2));
                    ledger.Add(key(s->code, "市盈率2 盈亏", d), "财 每股收益", sign(f.earningsPerShare));
                }
                TStatementRecord income, balance;
                if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(newest), Content(file("Stock/LRFP2", s->code, "_" + std::to_string(newest) + ".F10")), income)) {
                    const auto& layout = StatementLayout(TStatement::Income, SlotOf(GenerationOf(newest), income.IsFinancial()));
                    ledger.Add(key(s->code, "每股收益(元)", newest), "利润表", AsShown(RowValue(layout, income, "（一）基本每股收益")));
                    if (const auto v = StatementRow(layout, income, {"一、营业收入", "一、营业总收入"})) {
                        ledger.Add(key(s->code, "营业收入(元)", newest), "利润表", AsShown(*v));
                        ledger.Add(key(s->code, "营业收入(元)", d), "财", f.figures[3]);
                    }
                    if (const auto v = StatementRow(layout, income, {"四、净利润", "五、净利润"})) {
                        ledger.Add(key(s->code, "净利润(元)", newest), "利润表", AsShown(*v));
                        ledger.Add(key(s->code, "净利润(元)", d), "财", f.netProfit);
                    }
                }
                if (LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(newest), Content(file("Stock/ZCFZ2", s->code, "_" + std::to_string(newest) + ".F10")), balance)) {
                    const auto& layout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(newest), balance.IsFinancial()));
                    if (const auto v = StatementRow(layout, balance, {"资产总计"})) {
                        ledger.Add(key(s->code, "资产总计(元)", newest), "资产负债表", AsShown(*v));
                        ledger.Add(key(s->code, "资产总计(元)", d), "财", f.figures[0]);
                    }
                }
            }
            for (const sim::SampleSecurity* fund : {roles.fund}) {
                const velmora::TFinanceBlock& f = finance[fund->code];
                const auto units = Load(file("Fund/FEJG", fund->code, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
                ASSERT_FALSE(units.empty());
                ledger.Add(key(fund->code, "总份额(万份)", 0), "财", f.totalShares);
                ledger.Add(key(fund->code, "总份额(万份)", 0), "基金份额结构", units.front().Total);
                ledger.Add(key(fund->code, "流通份额(万份)", 0), "码表", fund->circulatingShares);
                ledger.Add(key(fund->code, "流通份额(万份)", 0), "基金份额结构", units.front().Tradable);
                // The 财 tab's net value is the newest one the fund pages show, of its date.
                const auto profile = Load(file("Fund/JJGK", fund->code, "_General.F10"), TFundJJGKFile::LoadFromStream);
                const auto years = Dates(file("Fund/JJJZ", fund->code, "_DateList.F10"));
                ASSERT_FALSE(years.empty());
                const auto values = Load(file("Fund/JJJZ", fund->code, "_" + std::to_string(years.front()) + ".F10"), TFundJJJZFile::LoadList).Values;
                ASSERT_FALSE(values.empty());
                const TFundJJJZ_List& newestValue = values.front();
                ledger.Add(key(fund->code, "净值日期", 0), "财 报告日期", f.reportDate);
                ledger.Add(key(fund->code, "净值日期", 0), "基金净值", newestValue.Date);
                ledger.Add(key(fund->code, "最新净值(元)", 0), "财 每股净资产", f.figures[2]);
                ledger.Add(key(fund->code, "最新净值(元)", 0), "基金概况", profile.A.NetValue);
                ledger.Add(key(fund->code, "最新净值(元)", 0), "基金净值", newestValue.UnitValue);
                // The premium: the fund's close that day, as its K-line shows it, against that net value.
                const auto bars = market.DayBars(*fund, static_cast<std::int32_t>(newestValue.Date) - 100, static_cast<std::int32_t>(newestValue.Date));
                ASSERT_FALSE(bars.empty());
                const double close = bars.back().close;
                const auto premiums = Load(file("Fund/STSL", fund->code, "_" + std::to_string(years.front()) + ".F10"), TFundSTSLFile::LoadList).Rows;
                ASSERT_FALSE(premiums.empty());
                ledger.Add(key(fund->code, "市价(元)", newestValue.Date), "日K线", AsShown(close));
                ledger.Add(key(fund->code, "市价(元)", newestValue.Date), "基金升贴水", premiums.front().Price);
                ledger.Add(key(fund->code, "升贴水率(%)", newestValue.Date), "日K线 收盘÷基金净值", Hundredths((close - newestValue.UnitValue) / newestValue.UnitValue * 100));
                ledger.Add(key(fund->code, "升贴水率(%)", newestValue.Date), "基金概况", Hundredths(profile.A.PremiumRate));
                ledger.Add(key(fund->code, "升贴水率(%)", newestValue.Date), "基金升贴水", Hundredths(premiums.front().PremiumRate));
            }
            // Level-2 day series against the day's data tip and price panel, the deals by price
            // against the day's volume, a past day's minutes against its bar.
            for (const sim::SampleSecurity* s : shares) {
                const auto quote = market.Quote(*s);
                ASSERT_TRUE(quote);
                const auto bars = market.DayBars(*s, today - 100, today);
                ASSERT_GE(bars.size(), 2u);
                const velmora::TStockData series = market.Series(*s, bars.front().date, today);
                const float lot = sim::MarketDay::LotSize(s->kind);
                for (std::size_t k = 0; k < series.handRates.Size(); ++k)
                    ledger.Add(key(s->code, "换手率(%)", series.handRates[k].date), "VOLER", series.handRates[k].rate);
                for (const auto& bar : bars)
                    ledger.Add(key(s->code, "换手率(%)", bar.date), "日K线 数据提示", AsShown(velmora::TurnoverRate(double(bar.volume) * lot, s->ToItem()) * 100));
                ledger.Add(key(s->code, "换手率(%)", today), "日K线 数据提示", AsShown(velmora::TurnoverRate(double(quote->volume) * lot, s->ToItem()) * 100));
                // Today's day in the series too (-1 where it is missing), as the chart's last bar is today's.
                float outer = -1, inner = -1;
                for (std::size_t k = 0; k < series.innerOuter.Size(); ++k)
                    if (series.innerOuter[k].date == today) outer = series.innerOuter[k].outer, inner = series.innerOuter[k].inner;
                ledger.Add(key(s->code, "外盘(手)", today), "BVSV", outer);
                ledger.Add(key(s->code, "内盘(手)", today), "BVSV", inner);
                ledger.Add(key(s->code, "外盘(手)", today), "分时 价格面板", quote->volumeA);
                ledger.Add(key(s->code, "内盘(手)", today), "分时 价格面板", quote->volumeB);
                double dealt = 0;
                for (const auto& level : market.PriceLevels(*s)) dealt += level.volume;
                ledger.Add(key(s->code, "成交量(手)", today), "分价成交明细", dealt);
                ledger.Add(key(s->code, "成交量(手)", today), "行情", quote->volume);
                const velmora::THisData& before = bars[bars.size() - 2];
                const auto minutes = market.Minutes(*s, before.date);
                ASSERT_FALSE(minutes.empty());
                float high = 0, low = 1e9f;
                for (std::size_t i = sim::MarketDay::kFirstTrade; i < minutes.size(); ++i) {
                    high = std::max(high, minutes[i].price);
                    low = std::min(low, minutes[i].price);
                }
                for (const auto& [quantity, minute, bar] : {std::tuple{"最高价(元)", high, before.high}, std::tuple{"最低价(元)", low, before.low},
                                                            std::tuple{"收盘价(元)", minutes.back().price, before.close},
                                                            std::tuple{"成交量(手)", minutes.back().volume, before.volume}}) {
                    ledger.Add(key(s->code, quantity, before.date), "历史分时", minute);
                    ledger.Add(key(s->code, quantity, before.date), "日K线", bar);
                }
            }
            // The funds' trend pages draw the composite at its own K-line's closes.
            const sim::SampleSecurity* composite = Market().Find("000001", common::kMarketShanghai);
            const auto compositeBars = market.DayBars(*composite, 19900101, today);
            for (const sim::SampleSecurity* fund : {roles.fund}) {
                const auto trend = Load(file("Fund/JJJZ", fund->code, "_Trend.F10"), TFundJJJZFile::LoadTrend);
                for (const auto& row : trend.Monthly) {
                    ledger.Add(key("000001", "收盘点位", row.Date), fund->code + " 基金净值走势", AsShown(row.IndexClose));
                    for (const auto& bar : compositeBars)
                        if (bar.date == static_cast<std::int32_t>(row.Date)) ledger.Add(key("000001", "收盘点位", row.Date), "日K线", AsShown(Hundredths(bar.close)));
                }
            }
            // With moving quotes: the price table moves with the quotes (a round's volume between
            // two quotes), the ticks stop where the moves stop, in the phase the quote gives, at
            // prices on whole cents.
            MarketAnswers moving(Market(), true);
            for (const sim::SampleSecurity* s : shares) {
                const auto first = moving.Quote(*s);
                const auto row = moving.PriceTableRow(*s);
                const auto third = moving.Quote(*s);
                ASSERT_TRUE(first && row && third);
                ledger.Add(key(s->code, "每轮成交量(手)", today), "行情", (third->volume - first->volume) / 2);
                ledger.Add(key(s->code, "每轮成交量(手)", today), "价格表", row->volume - first->volume);
                const auto ticks = moving.NewestTicks(*s, 50);
                ASSERT_FALSE(ticks.empty());
                // The newest tick is the newest quote: its time and price, the ticks' lots its volume.
                ledger.Add(key(s->code, "最新成交时间", today), "行情", third->time);
                ledger.Add(key(s->code, "最新成交时间", today), "逐笔成交", ticks.back().time);
                ledger.Add(key(s->code, "最新价(元)", today), "行情", third->price);
                ledger.Add(key(s->code, "最新价(元)", today), "逐笔成交", ticks.back().price);
                double dealt = 0;
                for (const auto& level : moving.PriceLevels(*s)) dealt += level.volume;
                ledger.Add(key(s->code, "成交量(手) 走动中", today), "行情", third->volume);
                ledger.Add(key(s->code, "成交量(手) 走动中", today), "分价成交明细", dealt);
                ledger.Add(key(s->code, "交易阶段", today), "行情", third->flag == 2 ? "连续竞价" : "收盘");
                ledger.Add(key(s->code, "交易阶段", today), "逐笔成交", ticks.back().time < 145700 ? "连续竞价" : "收盘");
                for (const auto& tick : ticks)
                    ledger.Add(key(s->code, "成交价(整分)", tick.time), "逐笔成交",
                               tick.price == static_cast<float>(std::round(double(tick.price) * 100) / 100) ? "yes" : "no");
                ledger.Add(key(s->code, "成交价(整分)", ticks.back().time), "最小价位", "yes");
                // Today's day of the Level-2 series is the newest quote's, not the first one's.
                {
                    const velmora::TStockData series = moving.Series(*s, today, today);
                    const float lot = sim::MarketDay::LotSize(s->kind);
                    const std::string rate = key(s->code, "换手率(%) 走动中", today), outer = key(s->code, "外盘(手) 走动中", today),
                                      inner = key(s->code, "内盘(手) 走动中", today);
                    ledger.Add(rate, "行情", AsShown(velmora::TurnoverRate(double(third->volume) * lot, s->ToItem()) * 100));
                    ledger.Add(outer, "行情", third->volumeA);
                    ledger.Add(inner, "行情", third->volumeB);
                    ledger.Add(rate, "VOLER", series.handRates.Empty() ? -1.0 : series.handRates.Back().rate);
                    ledger.Add(outer, "BVSV", series.innerOuter.Empty() ? -1.0 : series.innerOuter.Back().outer);
                    ledger.Add(inner, "BVSV", series.innerOuter.Empty() ? -1.0 : series.innerOuter.Back().inner);
                }
                // The queues at the best prices are the book the moving quote shows.
                const auto queues = moving.BestQueues(*s);
                ASSERT_TRUE(queues);
                ledger.Add(key(s->code, "买一价(元)", today), "买卖队列", queues->bid.header.price);
                ledger.Add(key(s->code, "买一价(元)", today), "行情", third->bids[0].price);
                ledger.Add(key(s->code, "卖一价(元)", today), "买卖队列", queues->ask.header.price);
                ledger.Add(key(s->code, "卖一价(元)", today), "行情", third->offers[0].price);
            }
            // The composites' amounts go at the same average share price every day: the past day
            // bars' amount over volume is today's quote's, not points.
            for (const char* code : {"000001", "399001"}) {
                const sim::SampleSecurity* index = Market().Find(code, code[0] == '0' ? common::kMarketShanghai : common::kMarketShenzhen);
                const auto quote = market.IndexQuote(*index);
                ASSERT_TRUE(quote);
                const std::string figure = key(code, "成交额÷成交量(元/手, 取整)", 0);
                ledger.Add(figure, "行情", std::round(double(quote->amount) / quote->volume));
                const auto bars = market.DayBars(*index, today - 100, today);
                ASSERT_GE(bars.size(), 3u);
                for (std::size_t k = 0; k + 1 < bars.size(); ++k)
                    ledger.Add(figure, "日K线 " + std::to_string(bars[k].date), std::round(double(bars[k].amount) / bars[k].volume));
            }
            // The notifier's closing comment against the composites' day.
            TestFolder infoFolder;
            sim::WriteSampleInfoFiles(Market(), infoFolder.Path());
            velmora::TJSXX messages;
            ASSERT_TRUE(velmora::TJSXXFile::LoadFromFile(infoFolder.Path() / (std::to_string(sim::SampleInfoOptions{}.messageSet) + "TodayjsxxList.dat"), messages));
            const auto shanghai = market.IndexQuote(*composite);
            ASSERT_TRUE(shanghai);
            // The 10:30 headline's amount against the composites' minutes to 10:30, in hundreds of
            // millions passed (0 for a quiet morning).
            {
                std::ifstream in(infoFolder.Path() / sim::kSampleNewsFile, std::ios::binary);
                const std::string news = platform::GbToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
                const std::string figure = key("000001+399001", "10:30成交额(亿, 整百)", today);
                std::smatch said;
                if (std::regex_search(news, said, std::regex("10:30:00\\|两市成交额突破([0-9]*)((?:万)?)亿")))
                    ledger.Add(figure, "资讯", (said[1].length() ? std::stod(said[1]) : 1) * (said[2].length() ? 10000 : 1));
                else if (news.find("10:30:00|两市早盘成交清淡") != std::string::npos)
                    ledger.Add(figure, "资讯", 0);
                else
                    ledger.Add(figure, "资讯", -1);
                // The minute charts beside moving quotes, as the demo's market server shows them.
                double amount = 0;
                for (const sim::SampleSecurity* index : {composite, Market().Find("399001", common::kMarketShenzhen)}) {
                    const auto minutes = moving.Minutes(*index, today);
                    ASSERT_GT(minutes.size(), std::size_t{sim::MarketDay::kFirstTrade + 60});
                    amount += minutes[sim::MarketDay::kFirstTrade + 60].amount;
                }
                ledger.Add(figure, "分时 (09:30-10:30)", std::floor(amount / 1e10) * 100);
            }
            for (const auto& m : messages.messages) {
                const std::string title = platform::GbToUtf8(m.title);
                if (!title.starts_with("收盘点评")) continue;
                ledger.Add(key("000001", "收盘涨跌", today), "即时消息", title.find("收涨") != std::string::npos ? "涨" : title.find("收跌") != std::string::npos ? "跌" : "平");
                ledger.Add(key("000001", "收盘涨跌", today), "行情", shanghai->value > composite->prevClose ? "涨" : shanghai->value < composite->prevClose ? "跌" : "平");
            }
        }
        // The day's messages against the market server's day, with either kind of figures (the
        // HTTP server writes them from the market of its figures): the composites' opens in words
        // (小幅 under half a percent, 大幅 from one percent), the Shanghai composite's first five
        // minutes, the bank shares' afternoon to 13:10 and where it left the composite.
        {
            const bool wide = std::string_view(tree.first) == "market-wide";
            // The minute charts beside moving quotes, as the demo's market server shows them.
            MarketAnswers market(Market(), true, wide);
            const sim::SampleMarket& served = market.Market();
            const std::int32_t today = served.TradeDate();
            const auto key = [today](const std::string& code, const char* quantity) { return code + " " + quantity + " " + std::to_string(today); };
            TestFolder infoFolder;
            sim::WriteSampleInfoFiles(served, infoFolder.Path(), {.movingQuotes = true});
            velmora::TJSXX messages;
            ASSERT_TRUE(velmora::TJSXXFile::LoadFromFile(infoFolder.Path() / (std::to_string(sim::SampleInfoOptions{}.messageSet) + "TodayjsxxList.dat"), messages));
            std::string opening = "none", board = "none";
            for (const auto& m : messages.messages) {
                const std::string title = platform::GbToUtf8(m.title);
                if (title.starts_with("沪深两市早盘")) opening = platform::GbToUtf8(m.text);
                if (title.find("午后") != std::string::npos) board = platform::GbToUtf8(m.text);
            }
            const auto said = [](const std::string& text, const char* pattern) {
                std::smatch found;
                return std::regex_search(text, found, std::regex(pattern)) ? found[1].str() + found[2].str() : std::string("none");
            };
            const sim::SampleSecurity* shanghai = served.Find("000001", common::kMarketShanghai);
            const sim::SampleSecurity* shenzhen = served.Find("399001", common::kMarketShenzhen);
            for (const auto& [index, name] : {std::pair{shanghai, "沪指"}, std::pair{shenzhen, "深成指"}}) {
                const auto quote = market.IndexQuote(*index);
                ASSERT_TRUE(quote);
                const float change = (quote->open - index->prevClose) / index->prevClose * 100, size = std::fabs(change);
                char words[64] = "平开";
                if (change != 0)
                    std::snprintf(words, sizeof words, "%s%s%.2f%%", size < 0.5f ? "小幅" : size >= 1 ? "大幅" : "", change > 0 ? "高开" : "低开",
                                  static_cast<double>(size));
                ledger.Add(key(index->code, "开盘(较昨收)"), "行情", std::string(words));
                ledger.Add(key(index->code, "开盘(较昨收)"), "即时消息 09:35",
                           said(opening, (std::string(name) + "((?:小幅|大幅)?(?:高开|低开)[0-9.]+%|平开)()").c_str()));
            }
            // The day still trades: no message of it is dated after the quotes' time (the closing
            // comment waits for the close).
            {
                const auto quote = market.IndexQuote(*shanghai);
                ASSERT_TRUE(quote);
                std::int32_t newest = 0;
                for (const auto& m : messages.messages) {
                    const long seconds = std::lround((m.dateTime - std::floor(m.dateTime)) * 86400);
                    newest = std::max(newest, static_cast<std::int32_t>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60));
                }
                ledger.Add(key("000001", "行情时间"), "行情", double(quote->time));
                ledger.Add(key("000001", "行情时间"), "行情与即时消息中较晚者", double(std::max(quote->time, newest)));
            }
            // Each composite's first five minutes, as the comment words them (both at once where alike).
            for (const auto& [index, pattern] : {std::pair{shanghai, "(?:随后两市|随后沪指)震荡(走高|回落|整理)()"},
                                                 std::pair{shenzhen, "(?:随后两市|，深成指)震荡(走高|回落|整理)()"}}) {
                const auto minutes = market.Minutes(*index, today);
                ASSERT_GT(minutes.size(), 140u);
                const float opened = minutes[sim::MarketDay::kFirstTrade].price, at0935 = minutes[sim::MarketDay::kFirstTrade + 5].price;
                ledger.Add(key(index->code, "开盘后五分钟"), "分时", at0935 > opened ? "走高" : at0935 < opened ? "回落" : "整理");
                ledger.Add(key(index->code, "开盘后五分钟"), "即时消息 09:35", said(opening, pattern));
            }
            const auto shanghaiMinutes = market.Minutes(*shanghai, today);
            ASSERT_GT(shanghaiMinutes.size(), 140u);
            // The board F9 lists the banks under, from the morning's close (11:30) to 13:10.
            double afternoon = 0;
            std::size_t banks = 0, up = 0, down = 0;
            const sim::SampleSecurity* bank = served.Find("600000", common::kMarketShanghai);
            ASSERT_TRUE(bank);
            const std::string bankBoard(sim::SampleIndustryName(bank->industry));
            for (const sim::SampleSecurity& s : served.Securities())
                if (sim::SampleIndustryCounts(s) && s.industry == bank->industry) {
                    const auto minutes = market.Minutes(s, today);
                    ASSERT_GT(minutes.size(), 140u);
                    const float noon = minutes[130].price, now = minutes[140].price;
                    afternoon += (now - noon) / noon * 100;
                    ++banks, up += now > noon, down += now < noon;
                }
            ASSERT_GT(banks, 1u);
            const char* way = afternoon > 0 ? "走强" : afternoon < 0 ? "走弱" : "持平";
            ledger.Add(key(bankBoard, "午后(11:30-13:10)"), "分时", std::string(up == banks || down == banks ? "集体" : "个股涨跌互现，整体") + way);
            ledger.Add(key(bankBoard, "午后(11:30-13:10)"), "即时消息 13:10",
                       said(board, ("午后" + bankBoard + "板块(集体|个股涨跌互现，整体)?(走强|走弱|持平)").c_str()));
            const float noon = shanghaiMinutes[130].price, now = shanghaiMinutes[140].price, close = shanghai->prevClose;
            ledger.Add(key("000001", "13:10较昨收"), "分时",
                       noon <= close && now > close   ? "翻红"
                       : noon >= close && now < close ? "翻绿"
                       : now > close                  ? "维持红盘"
                       : now < close                  ? "仍在水下"
                                                      : "平盘");
            ledger.Add(key("000001", "13:10较昨收"), "即时消息 13:10", said(board, "沪指(翻红|翻绿|维持红盘|仍在水下|平盘)()"));
            // The 11:30 headline: the industry whose shares moved most on average by the morning's
            // close, and that move.
            std::map<std::string, std::pair<double, int>> industries;  // name -> the moves' sum, shares
            std::vector<std::string> order;
            for (const sim::SampleSecurity& s : served.Securities())
                if (s.kind == common::kKindAShare && !s.industry.empty() && s.prevClose > 0) {
                    const auto minutes = market.Minutes(s, today);
                    ASSERT_GT(minutes.size(), 130u);
                    const std::string name(sim::SampleIndustryName(s.industry));
                    if (!industries.contains(name)) order.push_back(name);
                    industries[name].first += (minutes[130].price - s.prevClose) / s.prevClose * 100;
                    ++industries[name].second;
                }
            ASSERT_FALSE(order.empty());
            std::string active;
            double most = -1, move = 0;
            for (const std::string& name : order)
                if (const double mean = industries[name].first / industries[name].second; std::fabs(mean) > most) most = std::fabs(mean), move = mean, active = name;
            char moved[96];
            std::snprintf(moved, sizeof moved, "%s板块早盘%s，平均%s%.2f%%", active.c_str(), move > 0 ? "领涨" : move < 0 ? "领跌" : "平稳",
                          move >= 0 ? "上涨" : "下跌", std::fabs(move));
            ledger.Add(key("行业板块", "早盘(09:30-11:30)最活跃"), "分时", std::string(moved));
            std::ifstream in(infoFolder.Path() / sim::kSampleNewsFile, std::ios::binary);
            const std::string news = platform::GbToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
            ledger.Add(key("行业板块", "早盘(09:30-11:30)最活跃"), "资讯 11:30", said(news, "11:30:00\\|([^|\r\n]*)()"));
        }
        // The ex-rights the dividend page lists drop the bars, with either kind of figures (the
        // market server started with the same figures as the pages): the first bar after an
        // ex-rights date opens within 2 % of the exchange's reference price, not at the price before.
        {
            const bool wide = std::string_view(tree.first) == "market-wide";
            MarketAnswers market(Market(), false, wide);
            const std::int32_t today = Market().TradeDate();
            const auto key = [](const std::string& code, const char* quantity, std::int64_t date) {
                return code + " " + quantity + " " + std::to_string(date);
            };
            const sim::SampleBaseData base(market.Market());
            velmora::TQuan quan;
            ASSERT_TRUE(velmora::THistoryTextFiles::ParseQuanText(base.ExRightsText, quan));
            for (const sim::SampleSecurity* s : shares) {
                TStockFHSPData dividends;
                LoadStockFHSP(Content(file("Stock/FHSP", s->code, "_Bonus.F10")), dividends);
                const auto held = std::find_if(quan.begin(), quan.end(), [&](const velmora::TDiskQuanData& q) { return q.Code == s->code; });
                const auto bars = market.DayBars(*s, 19900101, today);
                for (const auto& b : dividends.Dividends)
                    if (b.ExDate != 0 && b.ExDate < today && Utf8(b.Status.Text()) == "实施" && (b.Cash > 0 || b.Bonus > 0 || b.Reserve > 0)) {
                        const std::string figure = key(s->code, "除权(每10股送转派)", b.ExDate);
                        ledger.Add(figure, "分红送配", std::to_string(b.Bonus + b.Reserve) + " " + std::to_string(Hundredths(b.Cash)));
                        bool listed = false;
                        if (held != quan.end())
                            for (const auto& r : held->Records)
                                if (r.date == b.ExDate) {
                                    listed = true;
                                    // The record's cash dividend is yuan per share (the page's is per 10).
                                    ledger.Add(figure, "除权数据", std::to_string(double(r.bonusShares + r.transferredShares)) + " " +
                                                                      std::to_string(Hundredths(double(r.cashDividend) * 10)));
                                }
                        if (!listed) ledger.Add(figure, "除权数据", "none");
                        const auto first = std::find_if(bars.begin(), bars.end(), [&](const velmora::THisData& bar) { return bar.date >= b.ExDate; });
                        if (first == bars.begin() || first == bars.end()) continue;
                        const double reference = (std::prev(first)->close - b.Cash / 10) / (1 + (b.Bonus + b.Reserve) / 10);
                        const std::string drop = key(s->code, "除权后开盘(距参考价2%内)", b.ExDate);
                        ledger.Add(drop, "分红送配", "yes");
                        ledger.Add(drop, "日K线", std::fabs(first->open / reference - 1) < 0.02 ? "yes" : "no");
                    }
                // The rights issue's ratio and price, as the ex-rights records give them.
                for (const auto& r : dividends.Rights) {
                    if (r.ExDate >= today) continue;
                    const std::string figure = key(s->code, "除权(每10股配股 配股价)", r.ExDate);
                    ledger.Add(figure, "分红送配", std::to_string(float(r.Ratio)) + " " + std::to_string(float(r.Price)));
                    std::string listed = "none";
                    if (held != quan.end())
                        for (const auto& q : held->Records)
                            if (q.date == r.ExDate) listed = std::to_string(q.rightsShares) + " " + std::to_string(q.rightsPrice);
                    ledger.Add(figure, "除权数据", listed);
                }
                // The chart's adjusted bars, both ways, run through the ex-rights dates without a
                // jump: where the first bar after one opens at the exchange's reference price (worked
                // out from the page's figures per 10 shares), it opens at the adjusted close before it.
                std::map<std::int32_t, double> references;
                const auto referenceAt = [&](std::int32_t date, double cash, double shares, double rights, double price) {
                    const auto first = std::find_if(bars.begin(), bars.end(), [&](const velmora::THisData& bar) { return bar.date >= date; });
                    if (first == bars.begin() || first == bars.end()) return;
                    const double reference = (std::prev(first)->close - cash / 10 + price * rights / 10) / (1 + (shares + rights) / 10);
                    references.emplace(first->date, reference);
                };
                for (const auto& b : dividends.Dividends)
                    if (b.ExDate != 0 && b.ExDate < today && Utf8(b.Status.Text()) == "实施" && (b.Cash > 0 || b.Bonus > 0 || b.Reserve > 0))
                        referenceAt(b.ExDate, b.Cash, b.Bonus + b.Reserve, 0, 0);
                for (const auto& r : dividends.Rights)
                    if (r.ExDate < today) referenceAt(r.ExDate, 0, 0, r.Ratio, r.Price);
                if (held != quan.end() && !references.empty()) {
                    std::vector<std::uint32_t> d;
                    std::vector<float> o, h, l, c, a, v;
                    for (const auto& bar : bars) {
                        const auto reference = references.find(bar.date);
                        d.push_back(bar.date), o.push_back(reference == references.end() ? bar.open : static_cast<float>(reference->second));
                        h.push_back(bar.high), l.push_back(bar.low), c.push_back(bar.close), a.push_back(bar.amount), v.push_back(bar.volume);
                    }
                    velmora::THisData2 history;
                    history.dates.Replace(d), history.open.Replace(o), history.high.Replace(h), history.low.Replace(l);
                    history.close.Replace(c), history.amount.Replace(a), history.volume.Replace(v);
                    for (const auto& [way, direction, base] : {std::tuple{"前复权", 0, 19910101}, std::tuple{"后复权", 1, today}}) {
                        velmora::charts::TBaseKLine series;
                        series.SetQuanList(held->Records);
                        series.quanDirection = static_cast<std::uint8_t>(direction);
                        series.quanBaseDate = base;
                        series.SetHistory(history);
                        const auto& dates = series.Bars().dates.Items();
                        for (const auto& [date, reference] : references) {
                            const auto k = static_cast<std::size_t>(std::find(dates.begin(), dates.end(), static_cast<std::uint32_t>(date)) - dates.begin());
                            const double before = series.Bars().close[k - 1], open = series.Bars().open[k];
                            const std::string jump = key(s->code, (std::string(way) + "参考价开盘(复权后距前收0.2%内)").c_str(), date);
                            ledger.Add(jump, "分红送配", "yes");
                            ledger.Add(jump, way, std::fabs(open / before - 1) < 0.002 ? "yes" : "no: " + std::to_string(before) + " to " + std::to_string(open));
                        }
                    }
                }
            }
        }
        // The items of the closing round: each figure in its caption's unit, each entity once, each
        // company its own, histories that hold their own period. Figures two pages show go to the
        // ledger; what one page must hold by itself goes to a table of rules.
        std::vector<Agreement> rules;
        std::deque<std::string> whats;  // the rows' names, alive while the rows run
        const auto named = [&](std::string text) { return whats.emplace_back(std::move(text)).c_str(); };
        const auto exists = [](const std::filesystem::path& p) { return std::filesystem::exists(p); };
        const std::int32_t today = Market().TradeDate();
        const auto codeOf = [](std::int64_t number) {
            char text[8];
            std::snprintf(text, sizeof text, "%06lld", static_cast<long long>(number % 1000000));
            return std::string(text);
        };
        // New issues by their issue date, new listings by their listing date: the company profile's.
        for (const auto& [column, figure, page] : {std::tuple{"XGFX", " 发行日期", "新股发行信息"}, std::tuple{"XGSS", " 上市日期", "新股上市信息"}}) {
            if (!exists(root / "Index" / column / "IndexNewStock.F10")) continue;
            for (const auto& r : Load(root / "Index" / column / "IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks) {
                const std::string c = r.Code.Text();
                ledger.Add(c + figure, page, r.ListingDate);
                if (!exists(file("Stock/GSGK", c, "_General.F10"))) continue;
                TStockGSGKData p;
                LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), p);
                ledger.Add(c + " 发行日期", "公司概况", p.FirstIssue.IssueDate);
                ledger.Add(c + " 上市日期", "公司概况", p.FirstIssue.ListingDate);
                ledger.Add(c + " 中签率", "公司概况", p.FirstIssue.LotteryRate);
            }
        }
        // The day of each article of a news channel, as its title pages date it (yyyymmdd by the
        // article's number).
        const auto articleDays = [&](const std::filesystem::path& folder) {
            std::map<std::int32_t, std::int32_t> days;
            if (exists(folder))
                for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                    if (!entry.path().filename().string().starts_with("Titles_")) continue;
                    for (const auto& t : Load(entry.path(), TIndexNewsFile::LoadTitles).Titles) {
                        const std::chrono::year_month_day day(std::chrono::sys_days(std::chrono::year(1899) / 12 / 30) +
                                                              std::chrono::days(static_cast<int>(t.DateTime)));
                        days[t.ArticleNo] = static_cast<int>(day.year()) * 10000 + static_cast<int>(static_cast<unsigned>(day.month())) * 100 +
                                            static_cast<int>(static_cast<unsigned>(day.day()));
                    }
                }
            return days;
        };
        // An article of a new-issue channel tells the issues the new-issue page lists that were issued
        // by its day, one of a past year only those of that year; with none, it says the sample had
        // none that year.
        const auto issuedBy = [&](std::int32_t issued, std::int32_t day) {
            return issued <= day && (day / 10000 == today / 10000 || issued / 10000 == day / 10000);
        };
        const auto noneIn = [](std::int32_t day) {
            return std::to_string(day / 10000) + "年截至" + std::to_string(day / 100 % 100) + "月" + std::to_string(day % 100) + "日，样本市场无新股发行";
        };
        const auto articleNumber = [](const std::string& name) { return std::stoi(name.substr(name.rfind('/') + 1)); };
        // The allotment articles tell the lotteries of the new issues: each issue's date and rate.
        if (exists(root / "Index/XGFX/IndexNewStock.F10") && exists(root / "Index/SGZQ"))
            rules.push_back({"新股申购中签: every article names the new issues' lotteries by its day", [&](Faults& f) {
                                 const auto issues = Load(root / "Index/XGFX/IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks;
                                 const auto days = articleDays(root / "Index/SGZQ");
                                 const std::regex lottery("([0-9]{6})[^0-9]*?中签率([0-9.]+)%，发行日期([0-9]{4})-([0-9]{2})-([0-9]{2})");
                                 std::size_t articles = 0;
                                 for (const auto& entry : std::filesystem::directory_iterator(root / "Index/SGZQ")) {
                                     if (!entry.path().filename().string().ends_with("_Content.F10")) continue;
                                     ++articles;
                                     const std::string html = Utf8(Load(entry.path(), TIndexNewsFile::LoadContent).Html);
                                     std::map<std::string, std::pair<double, std::int32_t>> told;
                                     for (auto it = std::sregex_iterator(html.begin(), html.end(), lottery); it != std::sregex_iterator(); ++it)
                                         told[(*it)[1].str()] = {std::stod((*it)[2].str()), std::stoi((*it)[3].str() + (*it)[4].str() + (*it)[5].str())};
                                     const std::string where = entry.path().filename().string() + " ";
                                     const auto dated = days.find(articleNumber(entry.path().filename().string()));
                                     if (dated == days.end()) {
                                         f.push_back(where + "on no title page");
                                         continue;
                                     }
                                     const std::int32_t day = dated->second;
                                     std::size_t due = 0;
                                     for (const auto& r : issues) {
                                         const auto one = told.find(r.Code.Text());
                                         if (!issuedBy(r.ListingDate, day)) {
                                             if (one != told.end()) f.push_back(where + "of " + std::to_string(day) + " names " + r.Code.Text() + " issued " + std::to_string(r.ListingDate));
                                             continue;
                                         }
                                         ++due;
                                         if (one == told.end()) {
                                             f.push_back(where + "does not name " + r.Code.Text());
                                             continue;
                                         }
                                         if (one->second.second != r.ListingDate) f.push_back(where + r.Code.Text() + " issued " + std::to_string(one->second.second));
                                         if (!(one->second.first > 0 && one->second.first < 100)) f.push_back(where + r.Code.Text() + " rate " + std::to_string(one->second.first));
                                         if (exists(file("Stock/GSGK", r.Code.Text(), "_General.F10"))) {
                                             TStockGSGKData p;
                                             LoadStockGSGK(Content(file("Stock/GSGK", r.Code.Text(), "_General.F10")), p);
                                             if (std::fabs(p.FirstIssue.LotteryRate - one->second.first) > 0.00005)
                                                 f.push_back(where + r.Code.Text() + " rate " + std::to_string(one->second.first) + ", profile " +
                                                             std::to_string(p.FirstIssue.LotteryRate));
                                         }
                                     }
                                     if (due == 0 && html.find(noneIn(day)) == std::string::npos) f.push_back(where + "of " + std::to_string(day) + " does not say its year had no issue: " + html);
                                 }
                                 if (articles == 0) f.push_back("no allotment article");
                             }});
        // The news channels' articles name what the pages show: the new issues' count, funds, prices
        // and price-earnings ratios, a fund's month-end net values, the bonds' coupons, a B share's
        // close and the reforms carried out, dated on trading days; no two articles of a channel and
        // a day say the same.
        if (exists(root / "Index/XGFX/IndexNewStock.F10"))
            rules.push_back({"新闻频道: the articles' figures are the pages', each article of a day its own", [&, file, root](Faults& f) {
                const auto articles = [&](const std::filesystem::path& folder) {
                    std::vector<std::pair<std::string, std::string>> found;
                    if (exists(folder))
                        for (const auto& entry : std::filesystem::directory_iterator(folder))
                            if (entry.path().filename().string().ends_with("_Content.F10"))
                                found.emplace_back(folder.filename().string() + "/" + entry.path().filename().string(),
                                                   Utf8(Load(entry.path(), TIndexNewsFile::LoadContent).Html));
                    if (found.empty()) f.push_back(folder.string() + ": no article");
                    return found;
                };
                const auto number = [](const std::smatch& m, std::size_t i) { return std::stod(m[i].str()); };
                const auto ymd = [](const std::smatch& m, std::size_t i) { return std::stoi(m[i].str() + m[i + 1].str() + m[i + 2].str()); };
                const auto profile = [&](const std::string& code) -> std::optional<TStockGSGKData> {
                    if (!exists(file("Stock/GSGK", code, "_General.F10"))) return std::nullopt;
                    TStockGSGKData p;
                    LoadStockGSGK(Content(file("Stock/GSGK", code, "_General.F10")), p);
                    return p;
                };
                std::map<std::string, TIndexNewStock> issues;
                for (const auto& r : Load(root / "Index/XGFX/IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks) issues[r.Code.Text()] = r;
                std::size_t profiles = 0;
                const std::regex totals("近期共([0-9]+)只新股发行，合计募集资金([0-9.]+)万元；其中([0-9]{6})[^0-9]*发行([0-9.]+)万股，募集资金([0-9.]+)万元");
                // The issues by an article's day and the funds they raised; an article of a day
                // without any says so.
                const auto due = [&](const std::map<std::int32_t, std::int32_t>& days, const std::string& name, const std::string& html) {
                    const auto dated = days.find(articleNumber(name));
                    std::pair<std::size_t, double> sum{0, 0.0};
                    if (dated == days.end()) {
                        f.push_back(name + " on no title page");
                        return sum;
                    }
                    for (const auto& [code, r] : issues)
                        if (issuedBy(r.ListingDate, dated->second)) ++sum.first, sum.second += std::round(r.Price * r.Shares * 100) / 100;
                    if (sum.first == 0 && html.find(noneIn(dated->second)) == std::string::npos)
                        f.push_back(name + " of " + std::to_string(dated->second) + " does not say its year had no issue: " + html);
                    return sum;
                };
                const auto told = [&](const std::map<std::int32_t, std::int32_t>& days, const std::string& name, const TIndexNewStock& issue) {
                    const auto dated = days.find(articleNumber(name));
                    if (dated != days.end() && !issuedBy(issue.ListingDate, dated->second))
                        f.push_back(name + " of " + std::to_string(dated->second) + " tells " + issue.Code.Text() + " issued " + std::to_string(issue.ListingDate));
                };
                const auto totalDays = articleDays(root / "Index/XGTJ");
                for (const auto& [name, html] : articles(root / "Index/XGTJ")) {
                    const auto [count, raisedBy] = due(totalDays, name, html);
                    if (count == 0) continue;
                    std::smatch m;
                    if (!std::regex_search(html, m, totals)) {
                        f.push_back(name + " names no totals: " + html);
                        continue;
                    }
                    if (std::stoul(m[1].str()) != count) f.push_back(name + " " + m[1].str() + " issues of " + std::to_string(count));
                    Near(f, name + " 合计募集资金", number(m, 2), raisedBy, 0.005);
                    const auto issue = issues.find(m[3].str());
                    if (issue == issues.end()) {
                        f.push_back(name + " " + m[3].str() + " not on 新股发行信息");
                        continue;
                    }
                    told(totalDays, name, issue->second);
                    Near(f, name + " 发行量", number(m, 4), issue->second.Shares, 0.005);
                    Near(f, name + " 募集资金", number(m, 5), issue->second.Price * issue->second.Shares, 0.006);
                    if (const auto p = profile(issue->first)) ++profiles, Near(f, name + " 募集资金 公司概况", number(m, 5), p->FirstIssue.Raised, 0.005);
                }
                const std::regex priced("([0-9]{6})[^0-9]*?(?:发行价|以)([0-9.]+)元[^0-9]*市盈率([0-9.]+)倍");
                for (const char* folder : {"Index/XGYJ", "Index/XGQZ"}) {
                    const auto days = articleDays(root / folder);
                    for (const auto& [name, html] : articles(root / folder)) {
                        if (due(days, name, html).first == 0) continue;
                        std::smatch m;
                        if (!std::regex_search(html, m, priced)) {
                            f.push_back(name + " names no price: " + html);
                            continue;
                        }
                        const auto issue = issues.find(m[1].str());
                        if (issue == issues.end()) {
                            f.push_back(name + " " + m[1].str() + " not on 新股发行信息");
                            continue;
                        }
                        told(days, name, issue->second);
                        Near(f, name + " 发行价", number(m, 2), issue->second.Price, 0.005);
                        if (const auto p = profile(issue->first)) {
                            ++profiles;
                            Near(f, name + " 发行价 公司概况", number(m, 2), p->FirstIssue.Price, 0.005);
                            Near(f, name + " 发行市盈率 公司概况", number(m, 3), p->FirstIssue.PriceEarnings, 0.005);
                        }
                    }
                }
                if (profiles == 0 && std::string_view(tree.first) == "normal") f.push_back("no new issue's profile to compare with");
                // A fund's month-end net values, as its net-value page of the year lists them.
                const std::regex valued("（([0-9]{6})）([0-9]{4})-([0-9]{2})-([0-9]{2})单位净值([0-9.]+)元，累计净值([0-9.]+)元");
                for (const std::filesystem::path& folder : {root / "Index/JJGG", root / "Index/JJDT", root / "Index/JJSJ", root / "Index/JJSB", root / "Index/JJPL",
                                                            root / "Fund/News"})
                    for (const auto& [name, html] : articles(folder)) {
                        std::smatch m;
                        if (!std::regex_search(html, m, valued)) {
                            f.push_back(name + " names no net value: " + html);
                            continue;
                        }
                        const std::string code = m[1].str();
                        const std::int32_t date = ymd(m, 2);
                        if (!sim::IsTradingDay(date)) f.push_back(name + " " + std::to_string(date) + " not a trading day");
                        const auto page = file("Fund/JJJZ", code, "_" + std::to_string(date / 10000) + ".F10");
                        if (!exists(page)) {
                            f.push_back(name + " " + code + " without a net-value page of " + std::to_string(date / 10000));
                            continue;
                        }
                        const auto values = Load(page, TFundJJJZFile::LoadList).Values;
                        const auto row = std::find_if(values.begin(), values.end(), [&](const TFundJJJZ_List& v) { return v.Date == static_cast<std::uint32_t>(date); });
                        if (row == values.end()) {
                            f.push_back(name + " " + std::to_string(date) + " not on 基金净值");
                            continue;
                        }
                        Near(f, name + " 单位净值", number(m, 5), row->UnitValue, 0.00006);
                        Near(f, name + " 累计净值", number(m, 6), row->TotalValue, 0.00006);
                    }
                // The bonds' coupons, as their issue terms give them.
                const std::regex coupon("（([0-9]{6})）票面利率([0-9.]+)%");
                for (const char* folder : {"Index/ZQGG", "Index/ZQZX", "Index/ZSPL"})
                    for (const auto& [name, html] : articles(root / folder)) {
                        std::size_t told = 0;
                        for (auto it = std::sregex_iterator(html.begin(), html.end(), coupon); it != std::sregex_iterator(); ++it, ++told) {
                            const std::string code = (*it)[1].str();
                            double shown = -1;
                            if (code == roles.treasuryBond->code)
                                shown = Load(file("Debt/GZ/ZQFX", code, "_Data.F10"), TDEBT_GZ_ZQFXFile::LoadFromStream).CouponRate;
                            else if (code == roles.corporateBond->code)
                                shown = Load(file("Debt/QZ/ZQFX", code, "_Data.F10"), TDEBT_QZ_ZQFXFile::LoadFromStream).CouponRate;
                            else f.push_back(name + " " + code + " not a sample bond");
                            if (shown >= 0) Near(f, name + " " + code + " 票面利率", std::stod((*it)[2].str()), shown, 0.005);
                        }
                        if (told == 0) f.push_back(name + " names no coupon: " + html);
                    }
                // A B share's close of a day, as its K-line gives it.
                {
                    MarketAnswers market(Market(), false, std::string_view(tree.first) == "market-wide");
                    const std::regex closed("（([0-9]{6})）([0-9]{4})-([0-9]{2})-([0-9]{2})收盘([0-9.]+)(美元|港元)");
                    for (const auto& [name, html] : articles(root / "Index/BGZL")) {
                        std::smatch m;
                        if (!std::regex_search(html, m, closed)) {
                            f.push_back(name + " names no close: " + html);
                            continue;
                        }
                        const auto b = std::find_if(Market().Securities().begin(), Market().Securities().end(), [&](const sim::SampleSecurity& s) {
                            return s.kind == common::kKindBShare && s.code == m[1].str();
                        });
                        if (b == Market().Securities().end()) {
                            f.push_back(name + " " + m[1].str() + " not a B share");
                            continue;
                        }
                        if ((m[6].str() == "美元") != (b->market == common::kMarketShanghai)) f.push_back(name + " " + b->code + " in " + m[6].str());
                        const std::int32_t date = ymd(m, 2);
                        const auto bars = market.DayBars(*b, date, date);
                        if (bars.size() != 1) f.push_back(name + " " + b->code + " without a day bar on " + std::to_string(date));
                        else Near(f, name + " " + b->code + " 收盘", number(m, 5), bars.front().close, 0.0006);
                    }
                }
                // The reforms carried out with their consideration and day; those ahead not yet carried out.
                const auto carried = Load(root / "Index/YJSS/YJSS.F10", LoadYJSS).Rows;
                const std::regex reformed("（([0-9]{6})）股权分置改革方案实施：流通股股东每10股获送([0-9.]+)股，实施日期([0-9]{4})-([0-9]{2})-([0-9]{2})");
                for (const char* folder : {"Index/QLTGGGG", "Index/FADP"})
                    for (const auto& [name, html] : articles(root / folder)) {
                        std::smatch m;
                        if (!std::regex_search(html, m, reformed)) {
                            f.push_back(name + " names no reform: " + html);
                            continue;
                        }
                        const auto row = std::find_if(carried.begin(), carried.end(), [&](const auto& r) { return r.Code.Text() == m[1].str(); });
                        if (row == carried.end()) {
                            f.push_back(name + " " + m[1].str() + " not on 已实施股改");
                            continue;
                        }
                        Near(f, name + " 对价", number(m, 2), row->Consideration, 0.00001);
                        if (ymd(m, 3) != row->Date) f.push_back(name + " 实施日期 " + std::to_string(ymd(m, 3)) + " against " + std::to_string(row->Date));
                        if (!sim::IsTradingDay(ymd(m, 3))) f.push_back(name + " 实施日期 " + std::to_string(ymd(m, 3)) + " not a trading day");
                    }
                const auto ahead = Load(root / "Index/WSS/WSS.F10", LoadWSS).Rows;
                const std::regex pending("（([0-9]{6})）尚未实施股权分置改革");
                for (const auto& [name, html] : articles(root / "Index/FAYC")) {
                    std::smatch m;
                    if (!std::regex_search(html, m, pending)) f.push_back(name + " names no reform ahead: " + html);
                    else if (std::none_of(ahead.begin(), ahead.end(), [&](const auto& r) { return r.Code.Text() == m[1].str(); }))
                        f.push_back(name + " " + m[1].str() + " not on 未实施股改");
                }
                // The channels of the index: the articles of one day (a title page's) each their own text.
                const std::regex issueNumber("第[0-9]+期");
                for (const auto& channel : std::filesystem::directory_iterator(root / "Index")) {
                    if (!exists(channel.path() / "Titles_1.F10")) continue;
                    std::map<std::string, std::set<std::string>> days;  // by title page
                    for (const auto& [name, html] : articles(channel.path())) {
                        const std::string article = name.substr(name.find('/') + 1);
                        const std::string page = article.substr(0, article.find('_') - 1);
                        if (!days[page].insert(std::regex_replace(html, issueNumber, "")).second) f.push_back(name + " repeats an article of its day: " + html);
                    }
                }
            }});
        // A fund's issue and expansions in units and yuan, its company written once.
        for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
            const std::string c = fund->code;
            const auto profile = Load(file("Fund/JJGK", c, "_General.F10"), TFundJJGKFile::LoadFromStream);
            const auto issue = Load(file("Fund/SCFX", c, "_Open.F10"), TFundSCFXFile::LoadInfo);
            ledger.Add(c + " 发行份额(份)", "基金概况", profile.B.IssueShares * 1e8);
            ledger.Add(c + " 发行份额(份)", "市场发行", issue.Amount * 1e8);
            ledger.Add(c + " 发行份额(份)", "市场发行 有效申购份额×中签率", std::round(issue.AppliedShares * issue.LotRate / 100));
            const auto units = Load(file("Fund/FEJG", c, "_Struct.F10"), TFundFEJGFile::LoadFromStream).Changes;
            for (std::size_t i = 0; i + 1 < units.size(); ++i)
                ledger.Add(c + " 扩募份额(份)" + at(units[i].Date), "份额结构", (units[i].Total - units[i + 1].Total) * 1e4);
            const auto expansions = Load(file("Fund/JJKM", c, "_Open.F10"), TFundJJKMFile::LoadInfo).Expansions;
            if (!expansions.empty()) ledger.Add(c + " 发行份额(份)", "基金扩募 基准份额", expansions.back().BaseShares);
            for (const auto& e : expansions) {
                const auto when = at(static_cast<std::uint32_t>(e.Date));
                ledger.Add(c + " 扩募份额(份)" + when, "基金扩募", e.PlacedTotal);
                ledger.Add(c + " 扩募募集资金(元)" + when, "基金扩募", e.Raised);
                ledger.Add(c + " 扩募募集资金(元)" + when, "基金扩募 配售总数×配售价格", std::round(e.PlacedTotal * e.PlacingPrice * 100) / 100);
            }
            const auto company = Load(file("Fund/GLR", c, "_Manage.F10"), TFundGLRFile::LoadFromStream);
            for (const auto& [figure, jjgk, glr] :
                 {std::tuple{" 地址", Utf8(profile.B.Address.Text()), Utf8(company.Address.Text())},
                  std::tuple{" 电话", Utf8(profile.B.Phone.Text()), Utf8(company.Phone.Text())},
                  std::tuple{" 邮编", Utf8(profile.B.PostCode.Text()), Utf8(company.PostCode.Text())},
                  std::tuple{" 公司简介", Utf8(profile.CompanyProfile), Utf8(company.Profile)}}) {
                ledger.Add(Utf8(profile.B.Company.Text()) + figure, c + " 基金概况", jjgk);
                ledger.Add(Utf8(company.Name.Text()) + figure, c + " 基金管理人", glr);
            }
            ledger.Add(Utf8(company.Name.Text()) + " 成立年份", c + " 基金管理人", company.FoundingDate / 10000);
            // The net income in yuan where the caption says yuan.
            if (exists(root / "Fund/CWZB" / c))
                for (std::uint32_t d : Dates(file("Fund/CWZB", c, "_DateList.F10"))) {
                    const auto v = Load(file("Fund/CWZB", c, "_" + std::to_string(d) + ".F10"), TFundCWZBFile::LoadFromStream).Values;
                    ledger.Add(c + " 净收益(元)" + at(d), "财务指标 净收益(万元)", v[0] * 1e4);
                    ledger.Add(c + " 净收益(元)" + at(d), "财务指标 折合净收益(元)", v[1]);
                }
            // The dividends paid: the dividend page's sum, the profile's total.
            const auto paid = Load(file("Fund/FHSP", c, "_Bonus.F10"), TFundFHSPFile::LoadFromStream).Dividends;
            double total = 0;
            for (const auto& d : paid) total += d.Paid;
            ledger.Add(c + " 累计分红(元/份)", "分红送配 各年之和", total / 10);
            if (!paid.empty()) ledger.Add(c + " 累计分红(元/份)", "分红送配 累计", paid.front().Accumulated / 10);
            ledger.Add(c + " 累计分红(元/份)", "基金概况", profile.A.Dividends);
            // The cumulative net value is the unit value and the dividends paid since the founding.
            ledger.Add(c + " 累计分红(元/份)", "基金概况 累计净值−最新净值", std::round((profile.A.TotalValue - profile.A.NetValue) * 1000) / 1000);
            rules.push_back({named(c + " 基金经理: born in a year"), [&, c](Faults& f) {
                                 for (const auto& m : Load(file("Fund/JJJL", c, "_Manager.F10"), TFundJJJLFile::LoadFromStream).Managers)
                                     if (m.Birth < 1930 || m.Birth > today / 10000 - 20) f.push_back(Fault(c + " 出生日期", m.Birth, 1970));
                             }});
        }
        // The convertible bonds: the issue in yuan, the unconverted amount once, the issuer's figures
        // its share's, its conversion code the share's code.
        for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
            const std::string c = bond->code, share = bond->underlyingCode;
            const auto issue = Load(file("Debt/ZZ/FXZL", c, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream);
            ledger.Add(c + " 发行规模(元)", "可转债发行资料 发行规模", issue.Size * 1e8);
            ledger.Add(c + " 发行规模(元)", "可转债发行资料 实际募集金额+发行费用", issue.Raised + issue.Cost);
            ledger.Add(c + " 发行规模(元)", "可转债发行资料 总承销数量(张)", issue.Underwritten * 100);
            ledger.Add(c + " 发行规模(元)", "可转债发行资料 总承销金额(万元)", issue.UnderwrittenAmount * 1e4);
            double rows = 0;
            for (const auto& u : issue.Underwriters) rows += u.Amount;
            ledger.Add(c + " 发行规模(元)", "可转债发行资料 承销数量(万张)之和", rows * 1e4 * 100);
            const auto profile = Load(file("Debt/ZZ/ZQGK", c, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
            ledger.Add(c + " 未转股份额(万元)", "证券概况", profile.Security.Unconverted);
            const auto conversions = Load(file("Debt/ZZ/FEBD", c, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream);
            const auto& changes = conversions.Changes;
            const auto newestChange = std::max_element(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.ChangeDate < b.ChangeDate; });
            if (newestChange != changes.end()) ledger.Add(c + " 未转股份额(万元)", "份额变动", newestChange->Unconverted);
            // The page's chart and table: the same periods, each period's unconverted part alike
            // (the chart's percentage, the table's of its amounts, to a tenth of a percent).
            std::set<std::int32_t> charted, listed;
            for (const auto& h : conversions.History) {
                charted.insert(static_cast<std::int32_t>(h.Date));
                ledger.Add(c + " 未转股占比(%)" + at(h.Date), "份额变动 示意图", std::round(h.Unconverted * 10) / 10);
            }
            for (const auto& change : changes) {
                listed.insert(change.ChangeDate);
                const double whole = change.ConvertedBefore + change.ConvertedNow + change.Unconverted;
                ledger.Add(c + " 未转股占比(%)" + at(static_cast<std::uint32_t>(change.ChangeDate)), "份额变动 表", std::round(change.Unconverted / whole * 1000) / 10);
            }
            const auto dates = [](const std::set<std::int32_t>& periods) {
                std::string text;
                for (std::int32_t d : periods) text += std::to_string(d) + " ";
                return text;
            };
            ledger.Add(c + " 份额变动期间", "份额变动 示意图", dates(charted));
            ledger.Add(c + " 份额变动期间", "份额变动 表", dates(listed));
            const auto info = Load(file("Debt/ZZ/JBZL", c, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
            ledger.Add(c + " 可转股代码", "基本资料", std::string(info.ConversionCode.Text()));
            ledger.Add(c + " 可转股代码", "正股", share);
            // The issuer: its share's company and results.
            ledger.Add(share + " 总股本(万股)", c + " 证券概况", profile.Security.TotalShares);
            ledger.Add(share + " 总股本(万股)", c + " 证券概况 注册资本", profile.Company.Capital);
            ledger.Add(share + " 中文名称", c + " 证券概况", Utf8(profile.Company.ChineseName.Text()));
            ledger.Add(share + " 英文名称", c + " 证券概况", Utf8(profile.Company.EnglishName.Text()));
            ledger.Add(share + " 注册地址", c + " 证券概况", Utf8(profile.Company.RegisteredAddress.Text()));
            ledger.Add(share + " 法人代表", c + " 证券概况", Utf8(profile.Company.LegalRepresentative.Text()));
            ledger.Add(share + " 总经理", c + " 证券概况", Utf8(profile.Company.GeneralManager.Text()));
            ledger.Add(share + " 中文名称", c + " 基本资料 发行人", Utf8(info.Company.Text()));
            for (std::uint32_t d : files_->reportDates) {
                ledger.Add(share + " 每股收益" + at(d), c + " 重要财务指标",
                           Load(file("Debt/ZZ/CWZB", c, "_" + std::to_string(d) + ".F10"), TStockCWZBFile::LoadFromStream).At(8));
                TStatementRecord income, balance;
                if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Debt/ZZ/LRFP2", c, "_" + std::to_string(d) + ".F10")), income))
                    ledger.Add(share + " 每股收益" + at(d), c + " 利润表",
                               RowValue(StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial())), income, "（一）基本每股收益"));
                // The capital of the report's date: its bonds' conversions have grown it since.
                if (LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(file("Debt/ZZ/ZCFZ2", c, "_" + std::to_string(d) + ".F10")), balance) &&
                    !balance.IsFinancial())
                    ledger.Add(share + " 总股本(万股)" + at(d), c + " 资产负债表 实收资本",
                               RowValue(StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), false)), balance, "实收资本（或股本）") / 1e4);
                // Nothing has changed the capital since the newest report.
                if (d == files_->reportDates.front()) ledger.Add(share + " 总股本(万股)" + at(d), c + " 证券概况", profile.Security.TotalShares);
                if (exists(file("Stock/GBJG", share, "_ChangeHistory.F10"))) {
                    TStockGBJGHistory h;
                    TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", share, "_ChangeHistory.F10")), h);
                    for (const auto& row : h.Rows)  // newest first
                        if (row.Date <= d) {
                            ledger.Add(share + " 总股本(万股)" + at(d), "股本结构变化", row.Total);
                            break;
                        }
                }
            }
            TStockYJZKData results;
            LoadStockYJZK(Content(file("Debt/ZZ/YJZK", c, "_Profits.F10")), results);
            for (const auto& row : results.Rows) ledger.Add(share + " 每股收益" + at(static_cast<std::uint32_t>(row.Date)), c + " 业绩状况", row.Eps);
            if (exists(file("Stock/GSGK", share, "_General.F10"))) {
                TStockGSGKData p;
                LoadStockGSGK(Content(file("Stock/GSGK", share, "_General.F10")), p);
                ledger.Add(share + " 总股本(万股)", "公司概况", p.Figures[TStockGSGKData::kTotalShares]);
                ledger.Add(share + " 中文名称", "公司概况", Utf8(p.Identity.NameCn.Text()));
                ledger.Add(share + " 英文名称", "公司概况", Utf8(p.Identity.NameEn.Text()));
                ledger.Add(share + " 注册地址", "公司概况", Utf8(p.Identity.RegisteredAddress.Text()));
                ledger.Add(share + " 法人代表", "公司概况", Utf8(p.Identity.LegalPerson.Text()));
                ledger.Add(share + " 总经理", "公司概况", Utf8(p.Identity.GeneralManager.Text()));
                // The company keeps the securities company that underwrote and sponsored its first issue.
                ledger.Add(share + " 主承销商", "公司概况 主承销商", Utf8(p.FirstIssue.Underwriter.Text()));
                ledger.Add(share + " 主承销商", "公司概况 上市推荐人", Utf8(p.FirstIssue.Sponsor.Text()));
            }
            ledger.Add(share + " 主承销商", c + " 证券概况 承销商", Utf8(profile.Underwriter));
            // The bond's profile names its share's first issue: the firm that underwrote and sponsored it.
            ledger.Add(share + " 主承销商", c + " 证券概况 上市推荐人", Utf8(profile.ListingSponsor));
            for (const auto& u : issue.Underwriters)
                if (Utf8(u.Kind.Text()) == "主承销商") {
                    // The list's short name: the securities company of that name, as its own profile names it.
                    std::string full = Utf8(u.Name.Text()) + "股份有限公司";
                    for (const sim::SampleSecurity& s : Market().Securities()) {
                        std::string name = s.name;
                        std::erase(name, ' ');
                        if (s.kind == common::kKindAShare && name == Utf8(u.Name.Text()) && exists(file("Stock/GSGK", s.code, "_General.F10"))) {
                            TStockGSGKData own;
                            LoadStockGSGK(Content(file("Stock/GSGK", s.code, "_General.F10")), own);
                            full = Utf8(own.Identity.NameCn.Text());
                        }
                    }
                    ledger.Add(share + " 主承销商", c + " 发行资料 主承销商", full);
                }
            rules.push_back({named(c + " 发行资料: the costs a part of the issue, the underwriters and people named"), [&, c, issue](Faults& f) {
                                 if (!(issue.Cost > issue.Size * 1e8 * 0.001 && issue.Cost < issue.Size * 1e8 * 0.05))
                                     f.push_back(Fault(c + " 发行费用(元)", issue.Cost, issue.Size * 1e8 * 0.012));
                                 for (const auto& u : issue.Underwriters)
                                     if (std::regex_search(Utf8(u.Name.Text()), std::regex("承销商[0-9]"))) f.push_back(c + " 承销商 " + Utf8(u.Name.Text()));
                             }});
            // The conversions wait for the conversion period the bond's terms name (six months after
            // the issue closed) and fall once a quarter at the bond's pace, on its page and as steps
            // of its issuer's capital.
            rules.push_back({named(c + " 转股: within 转股条款's period, one a quarter, each quarter alike"), [&, c, share, issue](Faults& f) {
                                 const auto terms = Load(file("Debt/ZZ/ZGTK", c, "_Info.F10"), TDebt_ZZ_ZGTKFile::LoadFromStream);
                                 using namespace std::chrono;
                                 const year_month_day closed{sys_days{year(issue.IssueEnd / 10000) / (issue.IssueEnd / 100 % 100) / (issue.IssueEnd % 100)}};
                                 const year_month_day half = closed + months(6);
                                 const auto opens = static_cast<std::int32_t>(int(half.year()) * 10000 + unsigned(half.month()) * 100 + unsigned(half.day()));
                                 if (terms.ConversionStart < opens || terms.ConversionStart > opens + 10)
                                     f.push_back(Fault(c + " 转换起始日 six months after the issue closed", terms.ConversionStart, opens));
                                 const auto quarter = [](std::int32_t d) { return d / 10000 * 4 + (d / 100 % 100 - 1) / 3; };
                                 const auto within = [&](std::int32_t d) { return d >= terms.ConversionStart && d <= terms.ConversionEnd; };
                                 std::map<int, double> paced;  // quarter: converted in it (万元)
                                 double pace = 0;
                                 for (const auto& row : Load(file("Debt/ZZ/FEBD", c, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream).Changes) {
                                     if (Utf8(row.Reason.Text()) != "转股") continue;
                                     const std::string at = c + " 份额变动 " + std::to_string(row.ChangeDate);
                                     if (!within(row.ChangeDate)) f.push_back(at + " outside " + std::to_string(terms.ConversionStart) + "-" + std::to_string(terms.ConversionEnd));
                                     if (!paced.emplace(quarter(row.ChangeDate), row.ConvertedNow).second) f.push_back(at + " a second in its quarter");
                                     // Short of the 90 % a bond stops at, each quarter converts the pace.
                                     const double whole = row.ConvertedBefore + row.ConvertedNow + row.Unconverted;
                                     if (row.ConvertedBefore + row.ConvertedNow < whole * 0.9 - 0.01) {
                                         if (pace == 0) pace = row.ConvertedNow;
                                         Near(f, at + " 本期转股份额(万元) against the quarters before", row.ConvertedNow, pace, 0.02);
                                     }
                                 }
                                 if (paced.empty() || !(pace > 0)) f.push_back(c + " 份额变动: no conversion");
                                 if (!exists(file("Stock/GBJG", share, "_ChangeHistory.F10"))) return;
                                 TStockGBJGHistory h;
                                 TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", share, "_ChangeHistory.F10")), h);
                                 std::set<int> quarters;
                                 for (const auto& row : h.Rows) {
                                     if (Utf8(row.Reason.Text()) != "可转债转股") continue;
                                     const std::string at = share + " 股本结构变化 可转债转股 " + std::to_string(row.Date);
                                     if (!within(static_cast<std::int32_t>(row.Date))) f.push_back(at + " outside " + c + "'s conversion period");
                                     if (!quarters.insert(quarter(static_cast<std::int32_t>(row.Date))).second) f.push_back(at + " a second in its quarter");
                                 }
                                 // From the quarter the period opens in, none left without.
                                 if (quarters.empty() || *quarters.begin() != quarter(terms.ConversionStart))
                                     f.push_back(share + " 股本结构变化: conversions not from " + std::to_string(terms.ConversionStart) + "'s quarter");
                                 for (int q = quarters.empty() ? 0 : *quarters.begin(); !quarters.empty() && q < *quarters.rbegin(); ++q)
                                     if (!quarters.contains(q)) f.push_back(share + " 股本结构变化: no conversion in " + std::to_string(q / 4) + " Q" + std::to_string(q % 4 + 1));
                             }});
        }
        // The repo's conversion rates: a percent, the term left to the bond's maturity.
        if (exists(file("Debt/HG/HGGK", roles.repo->code, "_Info.F10")))
            rules.push_back({"回购概况: 折算比例 a percent, 期限 the years left to the maturity", [&](Faults& f) {
                                 const auto days = [](std::int32_t d) {
                                     return std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(d / 10000), std::chrono::month(d / 100 % 100),
                                                                                            std::chrono::day(d % 100)));
                                 };
                                 for (const auto& r : Load(file("Debt/HG/HGGK", roles.repo->code, "_Info.F10"), TDebt_HG_HGGKFile::LoadFromStream).Rates) {
                                     if (!(r.Ratio > 50 && r.Ratio <= 100)) f.push_back(Fault(r.Code.Text() + " 折算比例", r.Ratio, 95));
                                     Near(f, r.Code.Text() + " 期限(年)", r.Years, std::round((days(r.MaturityDate) - days(today)).count() / 365.0 * 100) / 100, 0.0051);
                                 }
                             }});
        // The shares: ratios as the page defines them, holdings against the float of their date,
        // each company its own.
        std::map<std::string, std::vector<std::string>> identities;  // what no two companies share
        for (const sim::SampleSecurity* s : shares) {
            const std::string c = s->code;
            TStockGSGKData profile;
            LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), profile);
            const auto& id = profile.Identity;
            for (const auto& [what, text] : {std::pair{"注册地址", id.RegisteredAddress.Text()}, std::pair{"办公地址", id.OfficeAddress.Text()},
                                             std::pair{"电话", id.Phone.Text()}, std::pair{"工商登记号", id.RegistrationNumber.Text()},
                                             std::pair{"英文名称", id.NameEn.Text()}, std::pair{"法人代表", id.LegalPerson.Text()},
                                             std::pair{"总经理", id.GeneralManager.Text()}})
                identities[what].push_back(Utf8(text));
            const std::string region = Utf8(id.Region.Text()), name = Utf8(s->nameGb);
            rules.push_back({named(c + " 公司概况: its region's address and headquarters, its own business"), [=](Faults& f) {
                                 const std::string registered = Utf8(profile.Identity.RegisteredAddress.Text()), office = Utf8(profile.Identity.OfficeAddress.Text());
                                 if (!registered.starts_with(region) || !office.starts_with(region)) f.push_back(c + " " + region + ": " + registered + " / " + office);
                                 const std::string intro = Utf8(profile.Texts[TStockGSGKData::kIntroduction]);
                                 if (intro.find("总部设在" + region) == std::string::npos) f.push_back(c + " " + region + ": " + intro);
                                 const std::string business = Utf8(profile.Texts[TStockGSGKData::kMainBusiness]);
                                 const bool bank = name.find("银行") != std::string::npos, broker = name.find("证券") != std::string::npos;
                                 if (bank != (business.find("存款") != std::string::npos)) f.push_back(c + " " + name + ": " + business);
                                 if (broker != (business.find("证券经纪") != std::string::npos)) f.push_back(c + " " + name + ": " + business);
                             }});
            for (std::uint32_t d : files_->reportDates) {
                const auto indicators = Load(file("Stock/CWZB", c, "_" + std::to_string(d) + ".F10"), TStockCWZBFile::LoadFromStream);
                TStatementRecord balance;
                if (LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(file("Stock/ZCFZ2", c, "_" + std::to_string(d) + ".F10")), balance) &&
                    !balance.IsFinancial()) {
                    const auto layout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), false));
                    const double current = RowValue(layout, balance, "流动资产合计"), liabilities = RowValue(layout, balance, "流动负债合计"),
                                 inventory = RowValue(layout, balance, "存货");
                    ledger.Add(c + " 流动比(%)" + at(d), "重要财务指标", indicators.At(680));
                    ledger.Add(c + " 流动比(%)" + at(d), "资产负债表 流动资产÷流动负债×100%", std::round(current / liabilities * 10000) / 100);
                    ledger.Add(c + " 速动比(%)" + at(d), "重要财务指标", indicators.At(704));
                    ledger.Add(c + " 速动比(%)" + at(d), "资产负债表 (流动资产-存货)÷流动负债×100%", std::round((current - inventory) / liabilities * 10000) / 100);
                    // The turnovers are times, shown in the page's percent cells: revenue over the balance ×100 %.
                    TStatementRecord income;
                    if (LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", c, "_" + std::to_string(d) + ".F10")), income)) {
                        const double revenue = RowValue(StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), false)), income, "一、营业收入");
                        for (const auto& [quantity, offset, base] : {std::tuple{" 应收账款周转率(%)", 512, RowValue(layout, balance, "应收账款净额")},
                                                                     std::tuple{" 存货周转率(%)", 536, inventory},
                                                                     std::tuple{" 总资产周转率(%)", 584, RowValue(layout, balance, "资产总计")}}) {
                            ledger.Add(c + quantity + at(d), "重要财务指标", indicators.At(static_cast<std::size_t>(offset)));
                            ledger.Add(c + quantity + at(d), "利润表÷资产负债表×100%", std::round(revenue / base * 10000) / 100);
                        }
                        // The turnover days: the days of the report's period (the year to its date,
                        // 365 for a whole year) times the balance over the period's revenue.
                        const auto day = [](std::uint32_t ymd) {
                            return std::chrono::sys_days(std::chrono::year(static_cast<int>(ymd / 10000)) / std::chrono::month(ymd / 100 % 100) /
                                                         std::chrono::day(ymd % 100));
                        };
                        const double days = static_cast<double>((day(d) - day((d / 10000 - 1) * 10000 + 1231)).count());
                        for (const auto& [quantity, offset, base] : {std::tuple{" 应收款周转(天)", 608, RowValue(layout, balance, "应收账款净额")},
                                                                     std::tuple{" 存货周转(天)", 616, inventory}}) {
                            ledger.Add(c + quantity + at(d), "重要财务指标", indicators.At(static_cast<std::size_t>(offset)));
                            ledger.Add(c + quantity + at(d), "报告期天数×资产负债表÷利润表", std::round(days * base / revenue * 100) / 100);
                        }
                    }
                }
            }
            // The tradable holders' parts: of the float at their date, as the capital history has it.
            TStockGBJGHistory reports;
            TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", c, "_ReportHistory.F10")), reports);
            const auto floatAt = [&](std::uint32_t date) {
                double tradable = 0;
                std::uint32_t found = 0;
                for (const auto& row : reports.Rows)
                    if (row.Date <= date && row.Date >= found) found = row.Date, tradable = row.TradableA;
                return tradable * 10000;
            };
            for (std::uint32_t d : files_->reportDates) {
                const auto list = Load(file("Stock/LTGD", c, "_" + std::to_string(d) + ".F10"), TStockLTGDFile::LoadTop10Holders);
                for (const auto& h : list.Holders) {
                    const std::string name = Utf8(h.Name.Text());
                    if (floatAt(d) > 0) {
                        ledger.Add(c + " " + name + " 占流通股(%)" + at(d), "大流通股东", h.Percent);
                        ledger.Add(c + " " + name + " 占流通股(%)" + at(d), "股本结构 当期流通A股", std::round(h.Shares / floatAt(d) * 10000) / 100);
                    }
                    for (const auto& then : h.History)
                        if (floatAt(then.Date) > 0) ledger.Add(c + " " + name + " 占流通股(%)" + at(then.Date), "大流通股东 history", then.Percent);
                    for (const auto& other : h.Others)
                        ledger.Add(codeOf(other.SecurityNumber) + " " + name + " 占流通股(%)" + at(d), c + " 大流通股东 其他持股", other.Percent);
                }
            }
            // The funds' holdings: parts of the float at their date too.
            for (std::uint32_t d : files_->reportDates) {
                TStockJJCCData funds;
                TStockJJCCFile::LoadInFund(Content(file("Stock/JJCC", c, "_" + std::to_string(d) + ".F10")), funds);
                for (const auto& fund : funds.Funds) {
                    const std::string key = c + " " + Utf8(fund.FundName.Text()) + " 基金占流通股(%)";
                    ledger.Add(key + at(d), "基金持仓", fund.PercentOfTradable);
                    if (floatAt(d) > 0) ledger.Add(key + at(d), "股本结构 当期流通A股", std::round(fund.Shares * 1e4 / floatAt(d) * 10000) / 100);
                    for (const auto& then : fund.History)
                        if (floatAt(then.Date) > 0) {
                            ledger.Add(key + at(then.Date), "基金持仓 history", then.Percent);
                            ledger.Add(key + at(then.Date), "股本结构 当期流通A股", std::round(then.Shares * 1e4 / floatAt(then.Date) * 10000) / 100);
                        }
                }
            }
            // The capital history: every change of the capital a page names a row of its own, dated
            // as the page dates it, the capital after it following from the row before (older);
            // the oldest row the first issue the profile shows, every row adding up.
            rules.push_back({named(c + " 股本结构: every change of capital the pages name"), [&, c, profile](Faults& f) {
                                 TStockFHSPData dividends;
                                 LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
                                 TStockGBJGHistory changes;
                                 TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", c, "_ChangeHistory.F10")), changes);
                                 const auto& rows = changes.Rows;
                                 if (rows.empty()) return f.push_back(c + " no capital history");
                                 // The row of a change on a date whose reason names it, and the row before it.
                                 const auto changeOn = [&](std::int32_t date, const char* kind, const std::string& what) -> std::size_t {
                                     for (std::size_t i = 0; i + 1 < rows.size(); ++i)
                                         if (static_cast<std::int32_t>(rows[i].Date) == date && Utf8(rows[i].Reason.Text()).find(kind) != std::string::npos) return i;
                                     f.push_back(c + " " + what + " on " + std::to_string(date) + ": no change in the capital history");
                                     return rows.size();
                                 };
                                 const auto near = [&](const std::string& what, double shown, double expected) {
                                     if (std::fabs(shown - expected) > 0.02) f.push_back(Fault(c + " " + what, shown, expected));
                                 };
                                 for (const auto& d : dividends.Dividends) {
                                     if (d.Bonus + d.Reserve <= 0 || d.ExDate <= profile.FirstIssue.ListingDate || d.ExDate >= today) continue;
                                     const std::string w = std::to_string(d.Year) + " 送转";
                                     // Named by what it gave: shares out of the profit, out of the reserve, or both.
                                     const char* kind = d.Bonus > 0 && d.Reserve > 0 ? "送股、转增股本" : d.Bonus > 0 ? "送股" : "转增股本";
                                     const std::size_t i = changeOn(d.ExDate, kind, w);
                                     if (i == rows.size()) continue;
                                     // Every class of share gets the bonus.
                                     const double factor = 1 + (d.Bonus + d.Reserve) / 10;
                                     near(w + " 总股本", rows[i].Total, rows[i + 1].Total * factor);
                                     near(w + " 流通A股", rows[i].TradableA, rows[i + 1].TradableA * factor);
                                     near(w + " 流通B股", rows[i].TradableB, rows[i + 1].TradableB * factor);
                                     near(w + " 流通H股", rows[i].TradableH, rows[i + 1].TradableH * factor);
                                     near(w + " 其他流通股", rows[i].TradableOther, rows[i + 1].TradableOther * factor);
                                 }
                                 for (const auto& r : dividends.Rights) {
                                     const std::string w = std::to_string(r.Year) + " 配股";
                                     const std::size_t i = changeOn(r.ListingDate, "配股", w);
                                     if (i == rows.size()) continue;
                                     near(w + " 流通A股", rows[i].TradableA, rows[i + 1].TradableA * (1 + r.Ratio / 10));
                                     if (!(rows[i].Total > rows[i + 1].Total)) f.push_back(Fault(c + " " + w + " 总股本", rows[i].Total, rows[i + 1].Total));
                                 }
                                 for (const auto& a : dividends.Additional) {
                                     const std::string w = std::to_string(a.Year) + " 增发";
                                     const std::size_t i = changeOn(a.ListingDate, "增发", w);
                                     if (i == rows.size()) continue;
                                     near(w + " 总股本", rows[i].Total - rows[i + 1].Total, a.PublicShares);
                                     near(w + " 流通A股", rows[i].TradableA - rows[i + 1].TradableA, a.PublicShares);
                                 }
                                 const auto& first = rows.back();
                                 if (static_cast<std::int32_t>(first.Date) != profile.FirstIssue.ListingDate)
                                     f.push_back(Fault(c + " 首次上市日", first.Date, profile.FirstIssue.ListingDate));
                                 near("首发后总股本", first.Total, profile.FirstIssue.SharesAfter);
                                 for (std::size_t i = 0; i < rows.size(); ++i) {
                                     const auto& row = rows[i];
                                     const double tradable = row.TradableA + row.TradableB + row.TradableH + row.TradableOther;
                                     if (!(row.TradableA > 0 && tradable <= row.Total + 0.005))
                                         f.push_back(Fault(c + " " + std::to_string(row.Date) + " 流通股 within 总股本", tradable, row.Total));
                                     if (i + 1 < rows.size() && !(row.Date > rows[i + 1].Date)) f.push_back(c + " " + std::to_string(row.Date) + " out of order");
                                     if (Utf8(row.Reason.Text()).find("股权分置改革第") != std::string::npos) f.push_back(c + " " + Utf8(row.Reason.Text()));
                                 }
                             }});
            // The dividend page: only the leading row may still be a proposal; a year after it was
            // either carried out or turned down.
            rules.push_back({named(c + " 分红送配: past years carried out or turned down"), [&, c](Faults& f) {
                                 TStockFHSPData dividends;
                                 LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
                                 for (std::size_t i = 1; i < dividends.Dividends.size(); ++i) {
                                     const auto& d = dividends.Dividends[i];
                                     if (Utf8(d.Status.Text()).find("预案") != std::string::npos)
                                         f.push_back(c + " " + std::to_string(d.Year) + " still " + Utf8(d.Status.Text()));
                                 }
                             }});
            // The changes of equity: a reason only where its row changed.
            rules.push_back({named(c + " 股东权益增减变动表: reasons only for rows that changed"), [&, c](Faults& f) {
                                 for (std::uint32_t d : files_->reportDates) {
                                     TStockQYZJData q;
                                     LoadStockQYZJ(Content(file("Stock/QYZJ", c, "_" + std::to_string(d) + ".F10")), q);
                                     for (std::size_t s = 0; s < TStockQYZJData::kReasons; ++s) {
                                         const bool changed = q.Current(s, 2) != 0 || q.Current(s, 3) != 0;
                                         if (!changed && !q.Reasons[s].empty()) f.push_back(c + at(d) + " section " + std::to_string(s) + ": " + Utf8(q.Reasons[s]));
                                         if (changed && q.Reasons[s].empty()) f.push_back(c + at(d) + " section " + std::to_string(s) + " without a reason");
                                     }
                                 }
                             }});
        }
        // The text fundamentals' sections, as the tree serves them, carry the figures and names of
        // the pages, of the tree's kind of figures.
        for (const sim::SampleSecurity* s : shares) {
            const std::string c = s->code;
            const std::filesystem::path source = root / (s->market == common::kMarketShanghai ? "sourceSHa" : "sourceSZa");
            const platform::Bytes titles = Content(source / (c + ".F10")), texts = Content(source / (c + ".TXT"));
            ASSERT_GE(titles.size(), 16u) << c;
            const auto u32 = [&](std::size_t at) {
                return static_cast<std::uint32_t>(titles[at] | titles[at + 1] << 8 | titles[at + 2] << 16 | static_cast<std::uint32_t>(titles[at + 3]) << 24);
            };
            std::map<std::string, std::string> sections;
            for (std::size_t i = 0; i < static_cast<std::size_t>(titles[10] | titles[11] << 8) && 16 + 256 * (i + 1) <= titles.size(); ++i) {
                const std::size_t entry = 16 + 256 * i;
                const std::string title(reinterpret_cast<const char*>(&titles[entry + 11]));
                const std::uint32_t offset = u32(entry + 155), length = u32(entry + 159);
                if (offset + length <= texts.size()) sections[Utf8(title)] = Utf8(std::string(reinterpret_cast<const char*>(texts.data()) + offset, length));
            }
            TStockGSGKData profile;
            LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), profile);
            std::smatch m;
            const std::string& latest = sections["最新提示"];
            rules.push_back({named(c + " F10 最新提示: the figures of the pages"), [=](Faults& f) {
                                 if (!std::regex_search(latest, std::regex("每股收益：-?[0-9.]+元")) ||
                                     !std::regex_search(latest, std::regex("股东户数：[0-9]+户")))
                                     f.push_back(c + " 最新提示 without its figures: " + latest);
                             }});
            // Each figure keyed once for both sides, so that a figure the text leaves out disagrees too.
            const auto shown = [&](const std::string& figure, const std::string& section, const std::string& pattern) {
                ledger.Add(c + " " + figure, "F10 " + section,
                           std::regex_search(sections[section], m, std::regex(pattern)) ? m[1].str() : std::string("(none)"));
            };
            ledger.Add(c + " 每股收益到分" + at(newest), "公司概况", cents(profile.Figures[TStockGSGKData::kEps]));
            if (std::regex_search(latest, m, std::regex("每股收益：(-?[0-9.]+)元")))
                ledger.Add(c + " 每股收益到分" + at(newest), "F10 最新提示", cents(std::stod(m[1].str())));
            ledger.Add(c + " 每股净资产到分" + at(newest), "公司概况", cents(profile.Figures[TStockGSGKData::kNetAssets]));
            shown("每股净资产到分" + at(newest), "最新提示", "每股净资产：(-?[0-9.]+)元");
            ledger.Add(c + " 股东户数 text", "公司概况", std::to_string(profile.Shareholders));
            shown("股东户数 text", "最新提示", "股东户数：([0-9]+)户");
            shown("股东户数 text", "股东研究", "股东户数：([0-9]+)户");
            ledger.Add(c + " 公司名称", "公司概况", Utf8(profile.Identity.NameCn.Text()));
            shown("公司名称", "公司概况", "公司名称：([^\\n]+)");
            ledger.Add(c + " 法人代表", "公司概况", Utf8(profile.Identity.LegalPerson.Text()));
            shown("法人代表", "公司概况", "法人代表：([^\\n]+)");
            // The newest report's revenue and profit, as the income statement has them.
            TStatementRecord income;
            ASSERT_TRUE(LoadStatement(StatementFiles(TStatement::Income), GenerationOf(newest),
                                      Content(file("Stock/LRFP2", c, "_" + std::to_string(newest) + ".F10")), income));
            const auto& layout = StatementLayout(TStatement::Income, SlotOf(GenerationOf(newest), income.IsFinancial()));
            if (const auto v = StatementRow(layout, income, {"一、营业收入", "一、营业总收入"})) ledger.Add(c + " 营业收入(万元)" + at(newest), "利润表", cents(*v / 10000));
            if (const auto v = StatementRow(layout, income, {"四、净利润", "五、净利润"})) ledger.Add(c + " 净利润(万元)" + at(newest), "利润表", cents(*v / 10000));
            shown("营业收入(万元)" + at(newest), "财务分析", "营业收入(-?[0-9.]+)万元");
            shown("净利润(万元)" + at(newest), "财务分析", "净利润(-?[0-9.]+)万元");
            // The three largest holders, in order, as the holder list names them.
            std::string top;
            const auto holders = Load(file("Stock/SDGD", c, "_" + std::to_string(newest) + ".F10"), TStockSDGDFile::LoadTop10Holders).Holders;
            for (std::size_t i = 0; i < holders.size() && i < 3; ++i) top += Utf8(holders[i].Name.Text()) + ";";
            ledger.Add(c + " 前三大股东", "大股东", top);
            const auto linesOf = [&](const std::string& section, const std::regex& pattern) {
                std::string found;
                std::istringstream lines(sections[section]);
                for (std::string line; std::getline(lines, line);)
                    if (std::regex_search(line, m, pattern)) found += m[1].str() + ";";
                return found;
            };
            ledger.Add(c + " 前三大股东", "F10 股东研究", linesOf("股东研究", std::regex("^  (.+) [0-9]+股$")));
            // The dividends: every year the dividend page's table lists, in its words. The page
            // lists a proposal only as its first row, and a row paying nothing only as that
            // proposal; its schemes by year are those of the years it lists carried out.
            TStockFHSPData dividends;
            LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
            std::string years, carriedOut;
            for (std::size_t i = 0; i < dividends.Dividends.size(); ++i) {
                const auto& d = dividends.Dividends[i];
                const std::string status = Utf8(d.Status.Text());
                const bool paying = d.Cash != 0 || d.Bonus != 0 || d.Reserve != 0;
                if (status == "预案" ? i > 0 : !paying) continue;
                sim::SampleDividend plan;
                plan.cash = d.Cash, plan.bonus = d.Bonus, plan.reserve = d.Reserve;
                years += std::to_string(d.Year) + "年度：" + sim::SampleSchemeText(plan) + "（" + status + "）;";
                if (status == "实施") carriedOut += std::to_string(d.Year) + "年;";
            }
            std::string schemeYears;
            for (const auto& scheme : dividends.Schemes) schemeYears += std::to_string(scheme.Year) + "年;";
            ledger.Add(c + " 分红", "分红送配", years);
            ledger.Add(c + " 分红", "F10 分红扩股", linesOf("分红扩股", std::regex("^([0-9]{4}年度：.+)$")));
            // The rights issues and additional issues the dividend page lists, with their figures
            // and days as it gives them.
            std::string rights, additional;
            for (const auto& r : dividends.Rights)
                rights += std::to_string(r.Year) + "年配股：每10股配" + cents(r.Ratio) + "股，配股价" + cents(r.Price) + "元，公告日期" +
                          std::to_string(r.Announced) + "，股权登记日" + std::to_string(r.RecordDate) + "，除权日" + std::to_string(r.ExDate) +
                          "，缴款起始日" + std::to_string(r.PayFrom) + "，缴款截止日" + std::to_string(r.PayTo) + "，配股上市日" +
                          std::to_string(r.ListingDate) + "（" + Utf8(r.Status.Text()) + "）;";
            for (const auto& a : dividends.Additional)
                additional += std::to_string(a.Year) + "年增发：" + Utf8(a.ShareKind.Text()) + cents(a.PublicShares) + "万股，发行价格" + cents(a.Price) +
                              "元，实际募集资金" + cents(a.Raised) + "万元，股权登记日" + std::to_string(a.RecordDate) + "，增发起始日" +
                              std::to_string(a.StartDate) + "，增发股上市日" + std::to_string(a.ListingDate) + "（" + Utf8(a.Status.Text()) + "）;";
            if (c == "600000") EXPECT_TRUE(!rights.empty() && !additional.empty()) << "600000's rights issue and additional issue";
            ledger.Add(c + " 配股", "分红送配", rights);
            ledger.Add(c + " 配股", "F10 分红扩股", linesOf("分红扩股", std::regex("^([0-9]{4}年配股：.+)$")));
            ledger.Add(c + " 增发", "分红送配", additional);
            ledger.Add(c + " 增发", "F10 分红扩股", linesOf("分红扩股", std::regex("^([0-9]{4}年增发：.+)$")));
            ledger.Add(c + " 实施分红年度", "分红送配", carriedOut);
            ledger.Add(c + " 实施分红年度", "分红送配 按年度", schemeYears);
        }
        // Each company its own ratios: no two share their margins, debts or reserves per share.
        rules.push_back({"每家公司: its own ratios", [&](Faults& f) {
                             std::map<std::string, std::vector<std::pair<std::string, double>>> ratios;
                             for (const sim::SampleSecurity* s : shares) {
                                 const auto indicators = Load(file("Stock/CWZB", s->code, "_" + std::to_string(newest) + ".F10"), TStockCWZBFile::LoadFromStream);
                                 TStockGSGKData p;
                                 LoadStockGSGK(Content(file("Stock/GSGK", s->code, "_General.F10")), p);
                                 for (const auto& [what, value] : {std::pair{"净利润率", indicators.At(184)}, std::pair{"资产负债率", indicators.At(696)},
                                                                   std::pair{"每股资本公积", p.Figures[TStockGSGKData::kCapitalReserve]},
                                                                   std::pair{"每股盈余公积", p.Figures[TStockGSGKData::kSurplusReserve]}})
                                     ratios[what].emplace_back(s->code, value);
                             }
                             for (const auto& [what, values] : ratios)
                                 for (std::size_t i = 0; i < values.size(); ++i)
                                     for (std::size_t k = i + 1; k < values.size(); ++k)
                                         if (values[i].second == values[k].second)
                                             f.push_back(values[i].first + " and " + values[k].first + " " + what + " " + std::to_string(values[i].second));
                         }});
        // Each company its own dividend history: no two give the same shares in the same year.
        rules.push_back({"每家公司: its own bonus issues", [&](Faults& f) {
                             std::map<std::string, std::string> given;  // year and shares per 10 -> the share
                             for (const sim::SampleSecurity* s : shares) {
                                 TStockFHSPData dividends;
                                 LoadStockFHSP(Content(file("Stock/FHSP", s->code, "_Bonus.F10")), dividends);
                                 for (const auto& d : dividends.Dividends) {
                                     if (d.Bonus + d.Reserve <= 0) continue;
                                     const std::string plan = std::to_string(d.Year) + " 10送" + std::to_string(d.Bonus) + "转" + std::to_string(d.Reserve);
                                     if (given.contains(plan)) f.push_back(given[plan] + " and " + s->code + " " + plan);
                                     given[plan] = s->code;
                                 }
                             }
                         }});
        for (const auto& [what, values] : identities)
            for (std::size_t i = 0; i < values.size(); ++i)
                for (std::size_t k = i + 1; k < values.size(); ++k)
                    if (values[i] == values[k]) {
                        ledger.Add(std::string("two companies' ") + what, "every company", "its own");
                        ledger.Add(std::string("two companies' ") + what, shares[i]->code + " and " + shares[k]->code, "the same: " + values[i]);
                    }
        // The special-treatment share's weak results: small or no earnings, no rise forecast, no cash paid.
        if (roles.specialTreatment && exists(file("Stock/GSGK", roles.specialTreatment->code, "_General.F10")))
            rules.push_back({"*ST: weak results", [&](Faults& f) {
                                 const std::string c = roles.specialTreatment->code;
                                 TStockGSGKData p;
                                 LoadStockGSGK(Content(file("Stock/GSGK", c, "_General.F10")), p);
                                 if (p.Figures[TStockGSGKData::kEps] > 0.1) f.push_back(Fault(c + " 每股收益", p.Figures[TStockGSGKData::kEps], 0));
                                 const auto forecast = Load(file("Stock/YJYG", c, "_" + std::to_string(newest) + ".F10"), TStockYJYGFile::LoadFromStream);
                                 const std::string kind = Utf8(forecast.Kind.Text());
                                 if (kind.find("预增") != std::string::npos || kind.find("略增") != std::string::npos) f.push_back(c + " 业绩预告 " + kind);
                                 TStockFHSPData dividends;
                                 LoadStockFHSP(Content(file("Stock/FHSP", c, "_Bonus.F10")), dividends);
                                 for (const auto& d : dividends.Dividends)
                                     if (d.Year >= today / 10000 - 3 && d.Cash > 0) f.push_back(Fault(c + " 派现 " + std::to_string(d.Year), d.Cash, 0));
                             }});
        // A convertible bond's holders within its issue.
        rules.push_back({"可转债持有人: parts of the bonds outstanding at the list's date, within them", [&](Faults& f) {
                             for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                                 const std::string c = bond->code;
                                 const double issued = Load(file("Debt/ZZ/JBZL", c, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info.Actual * 1e6;  // 100 yuan each
                                 const auto conversions = Load(file("Debt/ZZ/FEBD", c, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream).History;
                                 for (std::uint32_t d : Dates(file("Debt/ZZ/SDCY", c, "_DateList.F10"))) {
                                     double bonds = 0;
                                     for (const auto& row : conversions)
                                         if (row.Date == static_cast<std::int32_t>(d)) bonds = issued * row.Unconverted / 100;
                                     double sum = 0;
                                     for (const auto& h : Load(file("Debt/ZZ/SDCY", c, "_" + std::to_string(d) + ".F10"), TDEBT_ZZ_SDCYFile::LoadTop10Holders).Holders) {
                                         sum += h.Shares;
                                         Near(f, c + at(d) + " " + Utf8(h.Name.Text()), h.Percent, h.Shares / bonds * 100, 0.006);
                                     }
                                     if (sum > bonds) f.push_back(Fault(c + at(d) + " 前十名持有", sum, bonds));
                                 }
                             }
                         }});
        // Bonds named by their year issued that year.
        rules.push_back({"债券: a bond named by its year issued that year", [&](Faults& f) {
                             for (const sim::SampleSecurity* bond : {roles.treasuryBond, roles.corporateBond}) {
                                 std::smatch m;
                                 const std::string name = bond->name;
                                 if (!std::regex_search(name, m, std::regex("([0-9]{2})([0-9]{2})?$"))) continue;
                                 const int year = 2000 + std::stoi(m[1].str());
                                 const auto gz = bond->kind == common::kKindGovernmentBond
                                                     ? Load(file("Debt/GZ/FXZL", bond->code, "_Issue.F10"), TDebt_GZ_FXZLFile::LoadFromStream).IssueDate
                                                     : Load(file("Debt/QZ/FXZL", bond->code, "_Issue.F10"), TDebt_QZ_FXZLFile::LoadFromStream).Issue.IssueDate;
                                 if (gz / 10000 != year) f.push_back(name + " issued " + std::to_string(gz));
                             }
                         }});
        // The funds' allocation charts end at their report date.
        rules.push_back({"资产配置: a report's charts end at its date", [&](Faults& f) {
                             const std::string c = roles.fund->code;
                             for (std::uint32_t d : Dates(file("Fund/ZCTZ", c, "_DateList.F10")))
                                 for (const auto& w : Load(file("Fund/ZCTZ", c, "_" + std::to_string(d) + ".F10"), TFundZCTZFile::LoadFromStream).WorthTrend)
                                     if (w.Date > d) f.push_back(c + at(d) + " draws " + std::to_string(w.Date));
                         }});
        // The small-board code list names small-board shares only.
        if (exists(root / "Index/ZXCX/1_Content.F10"))
            rules.push_back({"全部中小板代码: the small board's shares (002xxx) and no other", [&](Faults& f) {
                                 const std::string html = Load(root / "Index/ZXCX/1_Content.F10", TIndexNewsFile::LoadContent).Html;
                                 const std::regex link("view:([0-9]+)");
                                 std::size_t named = 0;
                                 for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it, ++named) {
                                     const std::int64_t number = std::stoll((*it)[1].str());
                                     const std::string c = codeOf(number);
                                     const sim::SampleSecurity* share = Market().Find(c, common::kMarketShenzhen);
                                     if (number < 1000000 || !share || share->kind != common::kKindAShare || !c.starts_with("002"))
                                         f.push_back("ZXCX names " + std::to_string(number));
                                 }
                                 if (named == 0) f.push_back("ZXCX names no share");
                             }});
        // A code list's folder holds the list its page shows, no article nobody reads.
        rules.push_back({"全部基金代码, 全部中小板代码, 全部债券代码: the list only", [&](Faults& f) {
                             for (const char* folder : {"Index/JJCX", "Index/ZXCX", "Index/ZQCX"}) {
                                 if (!exists(root / folder)) continue;
                                 if (!exists(root / folder / "1_Content.F10")) f.push_back(std::string(folder) + " holds no list");
                                 for (const auto& entry : std::filesystem::directory_iterator(root / folder))
                                     if (entry.path().filename() != "1_Content.F10") f.push_back(std::string(folder) + " holds " + entry.path().filename().string());
                             }
                         }});
        // A news period's title page holds the articles of its period.
        rules.push_back({"资讯: a year's titles dated in that year", [&](Faults& f) {
                             for (const char* folder : {"Index/SGZQ", "Index/JRTS", "Index/SSGG", "Debt/GZ/News"}) {
                                 if (!exists(root / folder)) continue;
                                 for (int year = today / 10000 - 2; year < today / 10000; ++year) {
                                     const auto titles = root / folder / ("Titles_" + std::to_string(year) + ".F10");
                                     if (!exists(titles)) continue;
                                     for (const auto& t : Load(titles, TIndexNewsFile::LoadTitles).Titles) {
                                         const auto day = std::chrono::year_month_day(std::chrono::sys_days(std::chrono::year(1899) / 12 / 30) +
                                                                                      std::chrono::days(static_cast<int>(t.DateTime)));
                                         if (static_cast<int>(day.year()) != year) f.push_back(std::string(folder) + " " + std::to_string(year) + " holds " + Utf8(t.Title.Text()));
                                     }
                                 }
                             }
                         }});
        // No filler where a page shows a name, a person or a number.
        rules.push_back({"placeholders: names, people and numbers a reader can use", [&](Faults& f) {
                             std::vector<std::pair<std::string, std::string>> shown;
                             for (const sim::SampleSecurity* fund : {roles.fund, roles.moneyFund}) {
                                 const auto p = Load(file("Fund/JJGK", fund->code, "_General.F10"), TFundJJGKFile::LoadFromStream);
                                 for (const auto& text : {p.B.Contact.Text(), p.B.Phone.Text(), p.B.Fax.Text(), p.B.IssueCoordinator.Text(), p.B.Lawyers.Text(),
                                                          p.B.ListingSponsor.Text(), p.B.Accountants.Text(), p.B.Sponsors.Text()})
                                     shown.emplace_back(fund->code + " 基金概况", Utf8(text));
                                 if (p.B.Duration <= 0 && fund->market != sim::kMoneyFundMarket) f.push_back(fund->code + " 存续期 " + std::to_string(p.B.Duration));
                             }
                             const std::string q = roles.corporateBond->code;
                             const auto qz = Load(file("Debt/QZ/GKXX", q, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
                             shown.emplace_back(q + " 基本资料", Utf8(qz.Company.Text()));
                             shown.emplace_back(q + " 基本资料", Utf8(qz.RatingAgency.Text()));
                             const auto qi = Load(file("Debt/QZ/FXZL", q, "_Issue.F10"), TDebt_QZ_FXZLFile::LoadFromStream);
                             for (const auto& text : {qi.Issue.CompanyName.Text(), qi.Issue.LegalName.Text(), qi.Issue.LegalRepresentative.Text()})
                                 shown.emplace_back(q + " 发行资料", Utf8(text));
                             for (const auto& g : qi.Guarantees) shown.emplace_back(q + " 担保", Utf8(g.Guarantor.Text()));
                             for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                                 const auto info = Load(file("Debt/ZZ/JBZL", bond->code, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                                 shown.emplace_back(bond->code + " 基本资料", Utf8(info.Company.Text()));
                                 shown.emplace_back(bond->code + " 基本资料", Utf8(info.RatingAgency.Text()));
                                 shown.emplace_back(bond->code + " 基本资料", Utf8(info.Related.Text()));
                                 const auto p = Load(file("Debt/ZZ/ZQGK", bond->code, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                                 for (const auto& text : {p.Company.ChineseName.Text(), p.Company.EnglishName.Text(), p.Company.Contact.Text(),
                                                          p.Company.LegalRepresentative.Text(), p.Company.GeneralManager.Text(), p.Company.Phone.Text(),
                                                          p.Company.Lawyers.Text(), p.Company.Accountants.Text(), p.Company.Appraisers.Text()})
                                     shown.emplace_back(bond->code + " 证券概况", Utf8(text));
                                 shown.emplace_back(bond->code + " 证券概况", Utf8(p.Underwriter));
                                 shown.emplace_back(bond->code + " 证券概况", Utf8(p.ListingSponsor));
                             }
                             const std::regex filler("联系人|发行协调人|律师事务所|会计师事务所|上市推荐人|发起人|发行股份有限公司|法人代表|总经理|信用评级有限公司|"
                                                     "Issuer|正股|律师|会计师|评估师|承销证券公司|担保人[0-9]|承销商[0-9]|0[0-9]{2,3}-[0-9]{1,4}");
                             for (const auto& [where, text] : shown)
                                 if (text.empty() || std::regex_match(text, filler)) f.push_back(where + " \"" + text + "\"");
                         }});
        // A year's results: each quarter's profit in line with the other quarters listed, the
        // year's profit to the date the earnings per share times the shares (within the rounding
        // of the earnings), on the share's page and on its convertible bond's.
        rules.push_back({"业绩状况: quarters in line, the profit the earnings per share × the shares of the date", [&](Faults& f) {
                             std::vector<std::pair<std::string, std::filesystem::path>> pages;
                             for (const sim::SampleSecurity* s : shares) pages.emplace_back(s->code, file("Stock/YJZK", s->code, "_Profits.F10"));
                             for (const sim::SampleSecurity* bond : roles.convertibleBonds)
                                 pages.emplace_back(bond->underlyingCode, file("Debt/ZZ/YJZK", bond->code, "_Profits.F10"));
                             for (const auto& [code, page] : pages) {
                                 const sim::SampleSecurity* s = Market().Find(code, code[0] == '6' ? common::kMarketShanghai : common::kMarketShenzhen);
                                 const auto history = sim::SampleCapitalChanges(Market(), *s, sim::SampleFinancialCompany(*s));
                                 TStockYJZKData results;
                                 LoadStockYJZK(Content(page), results);
                                 std::vector<double> quarters;
                                 for (const auto& row : results.Rows) {
                                     const double capital = sim::SampleCapitalAt(history, static_cast<std::uint32_t>(row.Date)).total * 10000.0;
                                     Near(f, code + " 每股收益×总股本" + at(static_cast<std::uint32_t>(row.Date)), row.Eps * capital, row.YearProfit, 0.0005 * capital + 0.01);
                                     quarters.push_back(std::fabs(row.PeriodProfit));
                                 }
                                 std::vector<double> sorted = quarters;
                                 std::sort(sorted.begin(), sorted.end());
                                 const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
                                 for (std::size_t i = 0; i < quarters.size(); ++i)
                                     if (!(quarters[i] > median / 4 && quarters[i] < median * 4))
                                         f.push_back(Fault(code + " 当期净利润" + at(static_cast<std::uint32_t>(results.Rows[i].Date)), results.Rows[i].PeriodProfit, median));
                             }
                         }});
        // A long name is a name: no run of four characters met twice in it.
        rules.push_back({"names: no part of a name repeated", [&](Faults& f) {
                             const auto repeats = [](const std::string& utf8) {
                                 std::vector<std::string> chars;
                                 for (std::size_t i = 0; i < utf8.size();) {
                                     const auto lead = static_cast<unsigned char>(utf8[i]);
                                     const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                                     chars.push_back(utf8.substr(i, n));
                                     i += n;
                                 }
                                 std::set<std::string> runs;
                                 for (std::size_t i = 0; i + 4 <= chars.size(); ++i)
                                     if (!runs.insert(chars[i] + chars[i + 1] + chars[i + 2] + chars[i + 3]).second) return true;
                                 return false;
                             };
                             std::vector<std::pair<std::string, std::string>> names;
                             for (const sim::SampleSecurity* s : shares) {
                                 TStockGSGKData p;
                                 LoadStockGSGK(Content(file("Stock/GSGK", s->code, "_General.F10")), p);
                                 names.emplace_back(s->code + " 公司概况", Utf8(p.Identity.NameCn.Text()));
                                 for (const auto& h : Load(file("Stock/SDGD", s->code, "_" + std::to_string(newest) + ".F10"), TStockSDGDFile::LoadTop10Holders).Holders)
                                     names.emplace_back(s->code + " 大股东", Utf8(h.Name.Text()));
                             }
                             for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                                 names.emplace_back(bond->code + " 基本资料", Utf8(Load(file("Debt/ZZ/JBZL", bond->code, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info.Company.Text()));
                                 names.emplace_back(bond->code + " 证券概况",
                                                    Utf8(Load(file("Debt/ZZ/ZQGK", bond->code, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream).Company.ChineseName.Text()));
                             }
                             for (const auto& [where, name] : names)
                                 if (name.empty() || repeats(name)) f.push_back(where + " \"" + name + "\"");
                         }});
        ExpectAgreements(rules);
        const auto disagreements = ledger.Disagreements();
        // Which quantities disagree, each with its count (the security and date left out).
        std::map<std::string, int> byQuantity;
        for (const std::string& d : disagreements) {
            const std::string figure = d.substr(0, d.find(':'));
            const auto first = figure.find(' '), last = figure.rfind(' ');
            ++byQuantity[first == last ? figure : figure.substr(first + 1, last - first - 1)];
        }
        std::string tally;
        for (const auto& [quantity, count] : byQuantity) tally += quantity + " x" + std::to_string(count) + "; ";
        EXPECT_TRUE(disagreements.empty()) << tally << "\n" << disagreements.size() << " figures disagree: "
                                           << ::testing::PrintToString(std::vector(disagreements.begin(),
                                                                                   disagreements.begin() + std::min<std::size_t>(disagreements.size(), 12)));
        EXPECT_GT(ledger.Shared(), 100u) << "figures shown on two pages or more";
        std::cout << "[ ledger   ] " << tree.first << ": " << ledger.Compared() << " figures compared, " << ledger.Shared()
                  << " shown on two pages or more, " << disagreements.size() << " disagree\n";
    }
}

// A bond's and the repo's figures in every window that shows them, with the demo's and with
// market-wide figures: a convertible bond's holder lists against its bonds outstanding, the
// overviews' yield against the bond's price, the 财 tab's ratio rows (the quote's two ratio fields)
// under the captions the client gives them, and the repo's total and float.
TEST_F(SampleFigures, ABondsWindowsAgreeWithEitherFigures) {
    const auto roles = Roles();
    const std::int32_t today = Market().TradeDate();
    std::vector<std::string> codes = {roles.treasuryBond->code, roles.corporateBond->code, roles.repo->code};
    for (const sim::SampleSecurity* bond : roles.convertibleBonds) codes.push_back(bond->code);
    TestFolder wideFolder;
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    const auto day = [](std::int32_t d) {
        return std::chrono::sys_days(std::chrono::year(d / 10000) / std::chrono::month(static_cast<unsigned>(d / 100 % 100)) /
                                     std::chrono::day(static_cast<unsigned>(d % 100)));
    };
    const auto years = [&](std::int32_t from, std::int32_t to) { return static_cast<double>((day(to) - day(from)).count()) / 365; };
    // The convention of the overviews' 到期收益率: a bond paying its coupon once a year on the
    // anniversaries of its value date is bought at its clean price plus the interest accrued since
    // the last one (calendar days of a 365-day year); the yield, compounded yearly, discounts each
    // payment still to come over its days of a 365-day year to that.
    const auto accrued = [&](double coupon, std::int32_t valueDate, std::int32_t date) {
        std::int32_t last = date / 10000 * 10000 + valueDate % 10000;
        if (last > date) last -= 10000;
        return coupon * years(last, date);
    };
    const auto worth = [&](double yield, double coupon, std::int32_t maturity, std::int32_t date) {
        double sum = 0;
        for (std::int32_t pay = maturity; pay > date; pay -= 10000)
            sum += (coupon + (pay == maturity ? 100 : 0)) / std::pow(1 + yield / 100, years(date, pay));
        return sum;
    };
    for (const Figures& figures : {Figures{"demo", Root(), false}, Figures{"market-wide", wideFolder.Path(), true}}) {
        SCOPED_TRACE(figures.name);
        const std::filesystem::path& root = figures.root;
        const auto file = [&](const char* folder, const sim::SampleSecurity* s, const std::string& name) {
            return root / folder / s->code / (s->code + name);
        };
        MarketAnswers market(Market(), false, figures.wide);
        auto finance = FinanceBlocksOf(market.Market());
        ExpectAgreements({
            {"十大持有人一览: a convertible bond's holders hold parts of the bonds outstanding at the list's date (份额变动's "
             "未转股 part of the issue), each 持有比例 of them, the ten together less than them",
             [&](Faults& f) {
                 for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                     const auto info = Load(file("Debt/ZZ/JBZL", bond, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                     const auto conversions = Load(file("Debt/ZZ/FEBD", bond, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream);
                     const auto outstanding = [&](std::uint32_t date) {
                         for (const auto& row : conversions.History)
                             if (row.Date == static_cast<std::int32_t>(date)) return info.Actual * 1e6 * row.Unconverted / 100;  // 亿元 in 100-yuan bonds
                         f.push_back(bond->code + " 份额变动 without " + std::to_string(date));
                         return 0.0;
                     };
                     for (std::uint32_t date : Dates(file("Debt/ZZ/SDCY", bond, "_DateList.F10"))) {
                         const std::string w = bond->code + " " + std::to_string(date) + " ";
                         const double bonds = outstanding(date);
                         const auto list = Load(file("Debt/ZZ/SDCY", bond, "_" + std::to_string(date) + ".F10"), TDEBT_ZZ_SDCYFile::LoadTop10Holders);
                         double held = 0;
                         for (const auto& h : list.Holders) {
                             held += h.Shares;
                             Near(f, w + Utf8(h.Name.Text()) + " 持有比例", h.Percent, h.Shares / bonds * 100, 0.005);
                             for (const auto& then : h.History)
                                 Near(f, w + Utf8(h.Name.Text()) + " 持有历史 " + std::to_string(then.Date) + " 持有比例", then.Percent,
                                      then.Shares / outstanding(static_cast<std::uint32_t>(then.Date)) * 100, 0.005);
                         }
                         if (!(held > 0 && held < bonds)) f.push_back(Fault(w + "the ten's bonds against those outstanding", held, bonds));
                         Near(f, w + "户均持有", list.AverageHolding, bonds / list.HolderCount, 0.01);
                     }
                 }
             }},
            {"到期收益率: the overviews' yield is that of the bond's previous close, below its coupon above par",
             [&](Faults& f) {
                 const auto check = [&](const sim::SampleSecurity* bond, double yield, std::int32_t valueDate, std::int32_t maturity,
                                        const TDebt_GZ_ZQFXData& interest) {
                     if (interest.PaymentsPerYear != 1) f.push_back(bond->code + " pays " + std::to_string(interest.PaymentsPerYear) + " times a year");
                     const double price = market.Market().Find(bond->code, bond->market)->prevClose;
                     Near(f, bond->code + " 到期收益率 " + std::to_string(yield) + " worth", worth(yield, interest.CouponRate, maturity, today),
                          price + accrued(interest.CouponRate, valueDate, today), 0.005);
                     if (price > 100.5 && !(yield < interest.CouponRate)) f.push_back(Fault(bond->code + " 到期收益率 at " + std::to_string(price), yield, interest.CouponRate));
                 };
                 const auto treasury = Load(file("Debt/GZ/GKXX", roles.treasuryBond, "_Info.F10"), TDebt_GZ_GKXXFile::LoadFromStream);
                 check(roles.treasuryBond, treasury.Yield, treasury.InterestStart, treasury.MaturityDate,
                       Load(file("Debt/GZ/ZQFX", roles.treasuryBond, "_Data.F10"), TDEBT_GZ_ZQFXFile::LoadFromStream));
                 const auto corporate = Load(file("Debt/QZ/GKXX", roles.corporateBond, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
                 check(roles.corporateBond, corporate.Yield, corporate.InterestStart, corporate.MaturityDate,
                       Load(file("Debt/QZ/ZQFX", roles.corporateBond, "_Data.F10"), TDEBT_QZ_ZQFXFile::LoadFromStream));
             }},
            {"财 tab: a Shenzhen bond's quote carries its 每百元应计利息 and 到期收益率 (its overview's, as the tab rounds it), a "
             "Shanghai bond's nothing under the share's captions",
             [&](Faults& f) {
                 int shenzhen = 0, shanghai = 0;
                 for (const sim::SampleSecurity& s : market.Market().Securities()) {
                     if (s.kind != common::kKindGovernmentBond && s.kind != common::kKindCorporateBond && s.kind != common::kKindConvertibleBond)
                         continue;
                     const auto quote = market.Quote(s);
                     if (!quote) {
                         f.push_back(s.code + " no quote");
                         continue;
                     }
                     if (s.market != common::kMarketShenzhen) {
                         ++shanghai;
                         if (quote->pe1 != 0 || quote->pe2 != 0) f.push_back(s.code + " 市盈率1 " + std::to_string(quote->pe1) + " 市盈率2 " + std::to_string(quote->pe2));
                         continue;
                     }
                     ++shenzhen;
                     const velmora::TFinanceBlock& terms = finance[s.code];
                     Near(f, s.code + " 每百元应计利息", quote->pe1, accrued(terms.couponRate, terms.valueDate, today), 1e-4);
                     Near(f, s.code + " 到期收益率 worth", worth(quote->pe2, terms.couponRate, terms.maturityDate, today), s.prevClose + quote->pe1, 0.005);
                     if (s.code == roles.corporateBond->code && s.market == roles.corporateBond->market) {
                         const auto overview = Load(file("Debt/QZ/GKXX", roles.corporateBond, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
                         Near(f, s.code + " 到期收益率 (财 against 概况)", quote->pe2, overview.Yield, 1e-4);
                         if (std::lround(quote->pe2) != std::lround(overview.Yield)) f.push_back(s.code + " 到期收益率 shown apart");
                     }
                 }
                 if (shenzhen < 3 || shanghai < 3) f.push_back(std::to_string(shenzhen) + " Shenzhen and " + std::to_string(shanghai) + " Shanghai bonds");
             }},
            {"财 转股价格, Level-2 相关证券: a convertible bond's finance block and its related values carry the price in force "
             "its 证券概况 shows, its issuer's 总股本 the one the 证券概况 names",
             [&](Faults& f) {
                 const sim::Level2Day level2(std::make_shared<const sim::MarketDay>(market.Market()));
                 for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
                     const auto profile = Load(file("Debt/ZZ/ZQGK", bond, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                     Near(f, bond->code + " 转股价格", finance[bond->code].conversionPrice, profile.Security.ConversionPrice, 0.005);
                     Near(f, bond->code + " 转股价格 (Level-2)", level2.Related(*market.Market().Find(bond->code, bond->market)).conversionPrice,
                          profile.Security.ConversionPrice, 0.005);
                     if (!(profile.Security.ConversionPrice < profile.Security.InitialConversionPrice))
                         f.push_back(Fault(bond->code + " 转股价格 against the initial", profile.Security.ConversionPrice, profile.Security.InitialConversionPrice));
                     Near(f, bond->code + " 正股总股本", finance[bond->underlyingCode].totalShares, profile.Security.TotalShares, 0.005);
                 }
             }},
            {"财 tab of a repo: 总股本 and 流通A/B股 one amount, 换手 a part of it",
             [&](Faults& f) {
                 int repos = 0;
                 for (const sim::SampleSecurity& s : market.Market().Securities()) {
                     if (s.kind != common::kKindRepo) continue;
                     ++repos;
                     const common::TTickerbookItem item = s.ToItem();
                     const velmora::TFinanceBlock& block = finance[s.code];
                     if (!(block.totalShares > 0 && block.totalShares == item.circulatingShares))
                         f.push_back(Fault(s.code + " 总股本 against 流通", block.totalShares, item.circulatingShares));
                     const auto quote = market.Quote(s);
                     if (!quote) {
                         f.push_back(s.code + " no quote");
                         continue;
                     }
                     velmora::TStockData stock;
                     stock.item = item;
                     velmora::ApplyStockSnapshot(stock, *quote, velmora::LotOf(s.kind));
                     if (!(stock.now.turnover > 0 && stock.now.turnover <= 1)) f.push_back(Fault(s.code + " 换手", stock.now.turnover, 1));
                 }
                 if (repos < 2) f.push_back("no repos");
             }},
        });
    }
}

// A fund or a bond trades from the 上市日期 its pages show, either figures: its day bars begin on
// the first trading day from then, and a past day before it has neither minutes nor five-minute bars.
TEST_F(SampleFigures, AFundsAndABondsBarsStartAtTheirListing) {
    const auto roles = Roles();
    const std::int32_t today = Market().TradeDate();
    std::vector<const sim::SampleSecurity*> securities = {roles.fund, roles.moneyFund, roles.treasuryBond, roles.corporateBond};
    securities.insert(securities.end(), roles.convertibleBonds.begin(), roles.convertibleBonds.end());
    std::vector<std::string> codes;
    for (const sim::SampleSecurity* s : securities) codes.push_back(s->code);
    // yyyymmdd `days` calendar days on.
    const auto shift = [](std::int32_t ymd, int days) {
        const std::chrono::year_month_day d{std::chrono::sys_days(std::chrono::year(ymd / 10000) / std::chrono::month(static_cast<unsigned>(ymd / 100 % 100)) /
                                                                  std::chrono::day(static_cast<unsigned>(ymd % 100))) +
                                            std::chrono::days(days)};
        return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 + static_cast<int>(static_cast<unsigned>(d.day()));
    };
    TestFolder wideFolder;
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    for (const Figures& figures : {Figures{"demo", Root(), false}, Figures{"market-wide", wideFolder.Path(), true}}) {
        SCOPED_TRACE(figures.name);
        const auto file = [&](const char* folder, const sim::SampleSecurity* s, const char* suffix) {
            return figures.root / folder / s->code / (s->code + suffix);
        };
        const auto listingOf = [&](const sim::SampleSecurity* s) -> std::int32_t {
            switch (s->kind) {
                case common::kKindFund: return static_cast<std::int32_t>(Load(file("Fund/JJGK", s, "_General.F10"), TFundJJGKFile::LoadFromStream).B.ListingDate);
                case common::kKindGovernmentBond: return Load(file("Debt/GZ/GKXX", s, "_Info.F10"), TDebt_GZ_GKXXFile::LoadFromStream).ListingDate;
                case common::kKindCorporateBond: return Load(file("Debt/QZ/GKXX", s, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream).ListingDate;
                default: return Load(file("Debt/ZZ/JBZL", s, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info.ListingDate;
            }
        };
        MarketAnswers market(Market(), false, figures.wide);
        for (const sim::SampleSecurity* s : securities) {
            SCOPED_TRACE(s->code);
            const std::int32_t listed = listingOf(s);
            ASSERT_GT(listed, 19900101);
            ASSERT_LT(listed, today);
            const auto bars = market.DayBars(*s, 19900101, today);
            ASSERT_FALSE(bars.empty());
            std::int32_t first = listed;
            while (!sim::IsTradingDay(first)) first = shift(first, 1);
            EXPECT_EQ(bars.front().date, first) << "listed " << listed;
            // The first day opens at the issue price (a bond's par, a fund's net value of the day)
            // and the walk still meets the quote: the previous trading day closes at its previous close.
            const auto value = sim::SampleNetValuesOn(*s, {first}, today);
            const double issued = s->kind != common::kKindFund ? 100 : value.empty() ? 1.0 : value.front().unit;
            EXPECT_NEAR(bars.front().open, issued, issued * 0.01) << "listed " << listed;
            const auto last = std::find_if(bars.begin(), bars.end(), [&](const auto& bar) { return bar.date == Market().PrevTradeDate(); });
            ASSERT_NE(last, bars.end());
            EXPECT_NEAR(last->close, s->prevClose, 0.0005);
            // The trading day before the listing.
            const std::int32_t before = sim::LatestTradingDay(shift(listed, -1));
            EXPECT_TRUE(market.Minutes(*s, before).empty()) << before;
            EXPECT_TRUE(market.DayBars(*s, before, before, 2).empty()) << before;
        }
    }
}

// Shares whose capital changed in the years their reports cover, one of each kind of change: on
// 股东权益增减变动表 each change is named by its kind, the capital reserve takes a sale's premium
// and gives the shares turned from it, and the undistributed profit gives the shares given; the
// cash flow pays the cash dividends that went ex in its period, over the capital of the day before.
TEST_F(SampleFigures, TheEquityChangesAndTheCashFlowFollowTheCapitalHistory) {
    const auto roles = Roles();
    const std::vector<std::uint32_t> reportDates = files_->reportDates;
    const auto yearEndBefore = [](std::uint32_t date) { return (date / 10000 - 1) * 10000 + 1231; };
    // The reports' periods and the year before each: from the oldest's prior year on.
    const std::uint32_t from = yearEndBefore(reportDates.back() - 10000), to = reportDates.front();
    // A change of each kind in each year: its reason and whether the company's bonus issue gives
    // shares, turns them from the reserve or both.
    std::vector<const sim::SampleSecurity*> shares;
    std::set<std::string> kinds;
    for (const sim::SampleSecurity& s : Market().Securities()) {
        if (s.kind != common::kKindAShare || !(s.totalShares > 0)) continue;
        std::string gives;
        for (const sim::SampleDividend& d : sim::SampleDividendsOf(Market(), s, Market().TradeDate() / 10000, sim::SampleFinancialCompany(s)))
            gives += std::string(d.bonus > 0 ? "送" : "") + (d.reserve > 0 ? "转" : "");
        const auto changes = sim::SampleCapitalChanges(Market(), s, sim::SampleFinancialCompany(s));
        for (std::size_t i = 0; i + 1 < changes.size(); ++i)
            if (changes[i].date > from && changes[i].date <= to && changes[i].total > changes[i + 1].total &&
                kinds.insert(changes[i].reason + gives + std::to_string(changes[i].date / 10000)).second && (shares.empty() || shares.back() != &s))
                shares.push_back(&s);
    }
    ASSERT_GE(shares.size(), 4u) << "too few capital changes in the reports' years";
    std::vector<std::string> codes;
    for (const auto* s : shares) codes.push_back(s->code);
    // The convertible bonds on them: their conversions are capital changes too.
    std::map<const sim::SampleSecurity*, std::vector<const sim::SampleSecurity*>> bondsOn;
    for (const sim::SampleSecurity& b : Market().Securities())
        if (b.kind == common::kKindConvertibleBond)
            if (const auto* issuer = Market().Find(b.underlyingCode, b.underlyingMarket); std::ranges::find(shares, issuer) != shares.end())
                bondsOn[issuer].push_back(&b);
    TestFolder folder;
    sim::WriteSampleF10Files(Market(), folder.Path(), codes);
    const auto file = [&](const char* module, const sim::SampleSecurity* s, const std::string& name) {
        return folder.Path() / module / s->code / (s->code + name);
    };
    // The kinds a reason names, "，" between them.
    const auto kindsOf = [](const std::string& text) {
        constexpr std::string_view kComma = "，";
        std::set<std::string> kinds;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(kComma, start), text.size());
            if (end > start) kinds.insert(text.substr(start, end - start));
            start = end + kComma.size();
        }
        return kinds;
    };
    const auto joined = [](const std::set<std::string>& kinds) {
        std::string text;
        for (const std::string& k : kinds) text += k + ";";
        return text;
    };
    // What the capital changes of a period did, by the dividend page and the capital history.
    struct Moves {
        double given = 0, turned = 0, sold = 0, premium = 0, cash = 0;  // yuan
        std::set<std::string> capital, reserve;              // the kinds named
    };
    struct Pages {
        const sim::SampleSecurity* share;
        TStockFHSPData dividends;
        TStockGBJGHistory history;
    };
    const auto movesOf = [&](Faults& f, const Pages& p, std::uint32_t opening, std::uint32_t closing) {
        Moves m;
        const auto& rows = p.history.Rows;  // newest first
        const auto capitalBefore = [&](std::int32_t date) {
            for (const auto& row : rows)
                if (static_cast<std::int32_t>(row.Date) < date) return row.Total * 10000;
            return rows.back().Total * 10000;
        };
        for (const auto& b : p.dividends.Dividends)
            if (Utf8(b.Status.Text()) == "实施" && b.ExDate > static_cast<std::int32_t>(opening) && b.ExDate <= static_cast<std::int32_t>(closing))
                m.cash += b.Cash / 10 * capitalBefore(b.ExDate);
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const auto date = static_cast<std::int32_t>(rows[i].Date);
            const double added = (rows[i].Total - rows[i + 1].Total) * 10000;
            if (date <= static_cast<std::int32_t>(opening) || date > static_cast<std::int32_t>(closing) || added == 0) continue;
            bool known = false;
            for (const auto& b : p.dividends.Dividends)
                if (b.ExDate == date && b.Bonus + b.Reserve > 0) {
                    known = true;
                    m.given += added * b.Bonus / (b.Bonus + b.Reserve);
                    m.turned += added * b.Reserve / (b.Bonus + b.Reserve);
                    if (b.Bonus > 0) m.capital.insert("送红股");
                    if (b.Reserve > 0) m.capital.insert("资本公积转增股本"), m.reserve.insert("资本公积转增股本");
                }
            // Shares sold: their par to the capital, what they paid above it to the reserve.
            const auto sold = [&](double price, const char* kind) {
                known = true;
                m.sold += added, m.premium += added * (price - 1);
                m.capital.insert(kind), m.reserve.insert("股本溢价");
            };
            for (const auto& r : p.dividends.Rights)
                if (r.ListingDate == date) sold(r.Price, "配股");
            for (const auto& a : p.dividends.Additional)
                if (a.ListingDate == date) sold(a.Price, "增发新股");
            // A conversion: its shares paid at the bond's price in force (the pages of a bond show
            // it: SampleFigures.TheCapitalHistoryStartsAtTheFirstIssueAndGrowsByTheSchemes).
            if (Utf8(rows[i].Reason.Text()) == "可转债转股" && bondsOn.contains(p.share)) {
                if (bondsOn.at(p.share).size() != 1) f.push_back(p.share->code + " has more than one convertible bond");
                sold(sim::SampleConversionPriceAt(Market(), *bondsOn.at(p.share).front(), date), "可转债转股");
            }
            if (!known) f.push_back(p.share->code + " capital change of " + std::to_string(date) + " on no page of 分红送配");
        }
        return m;
    };
    std::vector<Pages> pages;
    for (const auto* s : shares) {
        Pages p{s, {}, {}};
        LoadStockFHSP(Content(file("Stock/FHSP", s, "_Bonus.F10")), p.dividends);
        TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", s, "_ChangeHistory.F10")), p.history);
        ASSERT_FALSE(p.history.Rows.empty()) << s->code;
        pages.push_back(std::move(p));
    }
    ExpectAgreements({
        {"股东权益增减变动表: the capital's and the capital reserve's changes by the kinds of the capital changes",
         [&](Faults& f) {
             for (const Pages& p : pages)
                 for (std::uint32_t d : reportDates) {
                     const auto equity = Load(file("Stock/QYZJ", p.share, "_" + std::to_string(d) + ".F10"), TStockQYZJFile::LoadFromStream);
                     const std::string at = p.share->code + " " + std::to_string(d);
                     for (const bool current : {true, false}) {
                         const std::uint32_t closing = current ? d : d - 10000;
                         const Moves m = movesOf(f, p, yearEndBefore(closing), closing);
                         const auto value = [&](std::size_t section, std::size_t item) {
                             return current ? equity.Current(section, item) : equity.PriorYear(section, item);
                         };
                         const std::string where = at + (current ? " 本期" : " 上年");
                         Near(f, where + " 股本本期增加", value(0, 2), m.given + m.turned + m.sold, 0.05);
                         Near(f, where + " 资本公积本期增加", value(1, 2), m.premium, 1);
                         Near(f, where + " 资本公积本期减少", value(1, 3), m.turned, 1);
                     }
                     const Moves m = movesOf(f, p, yearEndBefore(d), d);
                     if (const auto shown = kindsOf(Utf8(equity.Reasons[0])); shown != m.capital)
                         f.push_back(at + " 股本变动原因 " + joined(shown) + " against " + joined(m.capital));
                     if (const auto shown = kindsOf(Utf8(equity.Reasons[1])); shown != m.reserve)
                         f.push_back(at + " 资本公积变动原因 " + joined(shown) + " against " + joined(m.reserve));
                 }
         }},
        {"股东权益增减变动表: the undistributed profit pays the cash dividends, the shares given and the reserves",
         [&](Faults& f) {
             for (const Pages& p : pages)
                 for (std::uint32_t d : reportDates) {
                     const auto equity = Load(file("Stock/QYZJ", p.share, "_" + std::to_string(d) + ".F10"), TStockQYZJFile::LoadFromStream);
                     const Moves m = movesOf(f, p, yearEndBefore(d), d);
                     Near(f, p.share->code + " 未分配利润本期减少 " + std::to_string(d), equity.Current(4, 3),
                          m.cash + m.given + equity.Current(2, 2) + equity.Current(3, 2), 1);
                 }
         }},
        {"现金流量表: the dividends paid those going ex in the period",
         [&](Faults& f) {
             for (const Pages& p : pages)
                 for (std::uint32_t d : reportDates) {
                     TStatementRecord cash;
                     const bool loaded = LoadStatement(StatementFiles(TStatement::CashFlow), GenerationOf(d),
                                                       Content(file("Stock/XJLL2", p.share, "_" + std::to_string(d) + ".F10")), cash);
                     const auto paid = loaded ? StatementRow(StatementLayout(TStatement::CashFlow, SlotOf(GenerationOf(d), cash.IsFinancial())), cash,
                                                             {"分配股利、利润或偿付利息所支付的现金", "分配股利或利润所支付的现金"})
                                              : std::nullopt;
                     if (!paid) {
                         f.push_back(p.share->code + " " + std::to_string(d) + " no 分配股利 row");
                         continue;
                     }
                     Near(f, p.share->code + " 分配股利 " + std::to_string(d), *paid, movesOf(f, p, yearEndBefore(d), d).cash, 1);
                 }
         }},
    });
}

// The capital history, the dividend page, the equity changes and the statements tell one story of
// a company's shares, with the normal and with market-wide figures: a bonus issue adds its ratio of
// the capital the day before (to the share), each company goes ex on days of its own in the season
// of the year's meetings, and a report before the first listing counts the shares of then.
TEST_F(SampleFigures, TheCapitalHistoryTheDividendDaysAndTheEarningsAgree) {
    const auto roles = Roles();
    const std::vector<std::uint32_t> reportDates = files_->reportDates;
    const sim::SampleSecurity* newest = sim::SampleNewestListing(Market());
    ASSERT_NE(newest, nullptr);
    // 600000, the newest listing, the special-treatment share (a bonus issue paying no cash) and the
    // first shares whose bonus issue falls in the reports' years.
    std::vector<std::string> codes = {"600000", newest->code, roles.specialTreatment->code};
    const std::uint32_t from = (reportDates.back() / 10000 - 2) * 10000 + 1231;
    for (const sim::SampleSecurity& s : Market().Securities()) {
        if (s.kind != common::kKindAShare || !(s.totalShares > 0) || codes.size() >= 8 || std::ranges::find(codes, s.code) != codes.end()) continue;
        const auto changes = sim::SampleCapitalChanges(Market(), s, sim::SampleFinancialCompany(s));
        for (const auto& c : changes)
            if (c.date > from && c.given + c.turned > 0) {
                codes.push_back(s.code);
                break;
            }
    }
    ASSERT_GE(codes.size(), 5u);
    TestFolder normalFolder, wideFolder;
    sim::WriteSampleF10Files(Market(), normalFolder.Path(), codes);
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    const auto yearEndBefore = [](std::uint32_t date) { return (date / 10000 - 1) * 10000 + 1231; };
    const auto dayBefore = [](std::int32_t date) {
        const auto day = std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(date / 10000), std::chrono::month(date / 100 % 100),
                                                                           std::chrono::day(date % 100))) - std::chrono::days(1);
        const std::chrono::year_month_day ymd(day);
        return static_cast<std::int32_t>(int(ymd.year()) * 10000 + unsigned(ymd.month()) * 100 + unsigned(ymd.day()));
    };
    std::vector<Agreement> rows;
    std::deque<std::string> whats;
    for (const auto& tree : BothTrees(normalFolder.Path(), wideFolder.Path())) {
        const std::string kind = tree.first;
        const FileIn file = tree.second;
        rows.push_back({whats.emplace_back(kind + " 分红送配, 股本变动, 股东权益增减变动表: a bonus issue adds its ratio of the capital the day before, "
                                                  "to the share; the equity changes' 股本本期增加 the history's steps").c_str(),
                        [&, file, kind](Faults& f) {
                            std::size_t bonuses = 0;
                            for (const std::string& code : codes) {
                                TStockFHSPData dividends;
                                LoadStockFHSP(Content(file("Stock/FHSP", code, "_Bonus.F10")), dividends);
                                TStockGBJGHistory history;
                                TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", code, "_ChangeHistory.F10")), history);
                                const auto& h = history.Rows;  // newest first
                                if (h.empty()) {
                                    f.push_back(code + " no capital history");
                                    continue;
                                }
                                for (const auto& b : dividends.Dividends) {
                                    if (Utf8(b.Status.Text()) != "实施" || !(b.Bonus + b.Reserve > 0) || b.ExDate <= static_cast<std::int32_t>(h.back().Date))
                                        continue;
                                    std::size_t i = 0;
                                    while (i + 1 < h.size() && static_cast<std::int32_t>(h[i].Date) != b.ExDate) ++i;
                                    if (i + 1 >= h.size()) {
                                        f.push_back(code + " bonus issue going ex on " + std::to_string(b.ExDate) + " not in the capital history");
                                        continue;
                                    }
                                    ++bonuses;
                                    Near(f, code + " " + std::to_string(b.ExDate) + " 送转股 (股)", (h[i].Total - h[i + 1].Total) * 10000,
                                         h[i + 1].Total * 10000 * (b.Bonus + b.Reserve) / 10, 1);
                                }
                                // The capital's increase of a year on the equity page: the history's steps, to the share.
                                for (std::uint32_t d : reportDates)
                                    for (const bool current : {true, false}) {
                                        const std::uint32_t closing = current ? d : d - 10000, opening = yearEndBefore(closing);
                                        double steps = 0;
                                        for (std::size_t i = 0; i + 1 < h.size(); ++i)
                                            if (h[i].Date > opening && h[i].Date <= closing) steps += (h[i].Total - h[i + 1].Total) * 10000;
                                        const auto page = file("Stock/QYZJ", code, "_" + std::to_string(d) + ".F10");
                                        if (!std::filesystem::exists(page)) continue;  // a report before the listing
                                        const auto equity = Load(page, TStockQYZJFile::LoadFromStream);
                                        Near(f, code + " " + std::to_string(closing) + " 股本本期增加", current ? equity.Current(0, 2) : equity.PriorYear(0, 2), steps,
                                             0.5);
                                    }
                            }
                            if (bonuses < 3) f.push_back(kind + ": only " + std::to_string(bonuses) + " bonus issues");
                        }});
        rows.push_back({whats.emplace_back(kind + " 分红送配: record and ex dates on trading days in May to August after the year, the record day the "
                                                  "trading day before the ex-date, the shares and the cash after it").c_str(),
                        [&, file](Faults& f) {
                            std::size_t shareOnly = 0;  // bonus issues paying no cash
                            for (const std::string& code : codes) {
                                TStockFHSPData dividends;
                                LoadStockFHSP(Content(file("Stock/FHSP", code, "_Bonus.F10")), dividends);
                                for (const auto& b : dividends.Dividends) {
                                    if (b.ExDate == 0) continue;
                                    const std::string at = code + " " + std::to_string(b.Year) + " ";
                                    if (!sim::IsTradingDay(b.ExDate) || !sim::IsTradingDay(b.RecordDate))
                                        f.push_back(at + "股权登记日/除权除息日 " + std::to_string(b.RecordDate) + "/" + std::to_string(b.ExDate));
                                    if (b.ExDate / 10000 != b.Year + 1 || b.ExDate / 100 % 100 < 5 || b.ExDate / 100 % 100 > 8)
                                        f.push_back(at + "除权除息日 " + std::to_string(b.ExDate));
                                    if (b.RecordDate != sim::LatestTradingDay(dayBefore(b.ExDate))) f.push_back(at + "股权登记日 " + std::to_string(b.RecordDate));
                                    if (!(b.Announced > b.Year * 10000 + 1231 && b.Announced < b.RecordDate)) f.push_back(at + "公告日 " + std::to_string(b.Announced));
                                    if (b.ListingDate <= b.ExDate || !sim::IsTradingDay(b.ListingDate)) f.push_back(at + "上市日 " + std::to_string(b.ListingDate));
                                    // The cash is paid after the ex-date; a scheme paying none has no payment date.
                                    if (b.Cash > 0 ? b.PayDate <= b.ExDate : b.PayDate != 0)
                                        f.push_back(at + "派" + std::to_string(b.Cash) + " 派息日 " + std::to_string(b.PayDate));
                                    shareOnly += b.Cash == 0 && b.Bonus + b.Reserve > 0;
                                }
                            }
                            if (shareOnly == 0) f.push_back("no bonus issue paying no cash");
                        }});
        rows.push_back({whats.emplace_back(kind + " 分红送配, 业绩状况, 资产负债表: a year that made a loss gives no shares out of its profit (送股); "
                                                  "the capital reserve at the year-end holds the shares it turns").c_str(),
                        [&, file](Faults& f) {
                            std::size_t lossYears = 0;
                            for (const std::string& code : codes) {
                                TStockFHSPData dividends;
                                LoadStockFHSP(Content(file("Stock/FHSP", code, "_Bonus.F10")), dividends);
                                TStockYJZKData results;
                                LoadStockYJZK(Content(file("Stock/YJZK", code, "_Profits.F10")), results);
                                for (const auto& b : dividends.Dividends) {
                                    if (!(b.Bonus + b.Reserve > 0)) continue;
                                    const std::int32_t yearEnd = b.Year * 10000 + 1231;
                                    const std::string at = code + " " + std::to_string(b.Year) + " ";
                                    for (const auto& row : results.Rows)
                                        if (row.Date == yearEnd && row.Eps <= 0) {
                                            ++lossYears;
                                            if (b.Bonus > 0) f.push_back(at + "每股收益 " + std::to_string(row.Eps) + ", 送" + std::to_string(b.Bonus) + "股");
                                        }
                                    TStatementRecord balance;
                                    if (!std::filesystem::exists(file("Stock/ZCFZ2", code, "_" + std::to_string(yearEnd) + ".F10")) ||
                                        !LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(static_cast<std::uint32_t>(yearEnd)),
                                                       Content(file("Stock/ZCFZ2", code, "_" + std::to_string(yearEnd) + ".F10")), balance))
                                        continue;
                                    const auto& layout = StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(static_cast<std::uint32_t>(yearEnd)), balance.IsFinancial()));
                                    const auto reserve = StatementRow(layout, balance, {"资本公积"});
                                    const auto capital = StatementRow(layout, balance, {"实收资本（或股本）", "实收资本（或股本)"});
                                    if (reserve && capital && *reserve + 0.5 < *capital * b.Reserve / 10)
                                        f.push_back(Fault(at + "资本公积 against 转增" + std::to_string(b.Reserve) + "股", *reserve, *capital * b.Reserve / 10));
                                }
                            }
                            if (lossYears == 0) f.push_back("no bonus issue of a year that made a loss");
                        }});
        rows.push_back({whats.emplace_back(kind + " 利润表, 资产负债表: a report before the first listing counts the shares before its issue").c_str(),
                        [&, file](Faults& f) {
                            TStockGSGKData profile;
                            LoadStockGSGK(Content(file("Stock/GSGK", newest->code, "_General.F10")), profile);
                            const double before = (profile.FirstIssue.SharesAfter - profile.FirstIssue.Shares) * 10000;
                            std::size_t reports = 0;
                            for (std::uint32_t d : Dates(file("Stock/LRFP2", newest->code, "_DateList.F10"))) {
                                const bool listed = static_cast<std::int32_t>(d) >= profile.FirstIssue.ListingDate;
                                TStatementRecord income, balance;
                                if (!LoadStatement(StatementFiles(TStatement::Income), GenerationOf(d), Content(file("Stock/LRFP2", newest->code, "_" + std::to_string(d) + ".F10")), income) ||
                                    !LoadStatement(StatementFiles(TStatement::BalanceSheet), GenerationOf(d), Content(file("Stock/ZCFZ2", newest->code, "_" + std::to_string(d) + ".F10")), balance))
                                    continue;
                                const auto eps = StatementRow(StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial())), income, {"（一）基本每股收益"});
                                const auto profit = StatementRow(StatementLayout(TStatement::Income, SlotOf(GenerationOf(d), income.IsFinancial())), income,
                                                                 {"（一）、归属于母公司所有者的净利润", "归属于母公司所有者的净利润"});
                                const auto capital = StatementRow(StatementLayout(TStatement::BalanceSheet, SlotOf(GenerationOf(d), balance.IsFinancial())), balance, {"实收资本（或股本）"});
                                if (!eps || !profit || !capital) continue;
                                ++reports;
                                const std::string at = newest->code + " " + std::to_string(d);
                                const double shares = listed ? *capital : before;
                                if (!listed) Near(f, at + " 实收资本（或股本）", *capital, before, 0.5);
                                Near(f, at + " 基本每股收益", *eps, std::round(*profit / shares * 10000) / 10000, 0.00006);
                            }
                            if (reports == 0) f.push_back(newest->code + ": no statements");
                        }});
    }
    // The ex-dates of the companies' dividends, by the dividend pages the demo serves.
    rows.push_back({"分红送配: each company its own ex-dates, a season's days spread over", [&](Faults& f) {
                        std::map<int, std::set<std::int32_t>> exDates;  // by year
                        std::map<int, std::size_t> paid;
                        for (const sim::SampleSecurity& s : Market().Securities()) {
                            const auto page = Root() / "Stock/FHSP" / s.code / (s.code + "_Bonus.F10");
                            if (s.kind != common::kKindAShare || !std::filesystem::exists(page)) continue;
                            TStockFHSPData dividends;
                            LoadStockFHSP(Content(page), dividends);
                            for (const auto& b : dividends.Dividends)
                                if (b.ExDate != 0) exDates[b.Year].insert(b.ExDate), ++paid[b.Year];
                        }
                        if (exDates.empty()) f.push_back("no dividend dates");
                        for (const auto& [year, dates] : exDates)
                            if (dates.size() * 3 < std::min<std::size_t>(paid[year], 60))
                                f.push_back(std::to_string(year) + ": " + std::to_string(paid[year]) + " dividends go ex on " + std::to_string(dates.size()) + " days");
                    }});
    ExpectAgreements(rows);
}

// The capital history starts at the first issue and grows by the schemes the dividend page shows:
// its first float what the issue sold, a new listing's capital its founders' shares and the A
// shares it listed, a rights issue every class's ratio; a bond's issuer has its own capital pages.
TEST_F(SampleFigures, TheCapitalHistoryStartsAtTheFirstIssueAndGrowsByTheSchemes) {
    const auto roles = Roles();
    std::vector<std::string> codes = {"600000"}, newListings, issuers;
    for (const sim::SampleSecurity& s : Market().Securities())
        if (s.kind == common::kKindAShare && s.totalShares > 0 && s.prevClose > 0 &&
            sim::SampleFirstIssueOf(Market(), s).listingDate > Market().TradeDate() - 10000)
            codes.push_back(s.code), newListings.push_back(s.code);
    ASSERT_GE(newListings.size(), 2u);
    for (const sim::SampleSecurity* bond : roles.convertibleBonds) {
        const sim::SampleSecurity* issuer = Market().Find(bond->underlyingCode, bond->underlyingMarket);
        ASSERT_NE(issuer, nullptr) << bond->code;
        codes.push_back(bond->code), issuers.push_back(issuer->code);
    }
    codes.insert(codes.end(), issuers.begin(), issuers.end());
    TestFolder normalFolder, wideFolder;
    sim::WriteSampleF10Files(Market(), normalFolder.Path(), codes);
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    std::vector<Agreement> rows;
    std::deque<std::string> whats;
    for (const auto& tree : BothTrees(normalFolder.Path(), wideFolder.Path())) {
        const std::string kind = tree.first;
        const FileIn file = tree.second;
        const auto history = [&, file](const std::string& code) {
            TStockGBJGHistory h;
            TStockGBJGFile::LoadHistory(Content(file("Stock/GBJG", code, "_ChangeHistory.F10")), h);
            return h.Rows;  // newest first
        };
        rows.push_back({whats.emplace_back(kind + " 概况 新股发行信息, 股本变动: the history's first row the first issue's, its float the shares "
                                                  "the issue sold, its total the capital after it").c_str(),
                        [&, file, history](Faults& f) {
                            for (const std::string& code : codes) {
                                if (!std::filesystem::exists(file("Stock/GSGK", code, "_General.F10"))) continue;
                                TStockGSGKData profile;
                                LoadStockGSGK(Content(file("Stock/GSGK", code, "_General.F10")), profile);
                                const auto h = history(code);
                                if (h.empty()) {
                                    f.push_back(code + " no capital history");
                                    continue;
                                }
                                if (Utf8(h.back().Reason.Text()) != "首次公开发行上市") f.push_back(code + " first row " + Utf8(h.back().Reason.Text()));
                                Near(f, code + " 发行数量 against the first 流通A股", profile.FirstIssue.Shares, h.back().TradableA, 0.005);
                                Near(f, code + " 发行后总股本 against the first 总股本", profile.FirstIssue.SharesAfter, h.back().Total, 0.005);
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " 股本结构 变动日期: the dates offered are the history's change days, each with the "
                                                  "structure of that day").c_str(),
                        [&, file, history](Faults& f) {
                            for (const std::string& code : codes) {
                                if (!std::filesystem::exists(file("Stock/GBJG", code, "_ChangeHistory.F10"))) continue;
                                const auto h = history(code);
                                std::vector<std::uint32_t> changed;
                                for (const auto& row : h) changed.push_back(static_cast<std::uint32_t>(row.Date));
                                std::sort(changed.begin(), changed.end(), std::greater<>());
                                const auto offered = Dates(file("Stock/GBJG", code, "_ChangeDates.F10"));
                                if (offered != changed) {
                                    f.push_back(code + " 变动日期 offers " + std::to_string(offered.size()) + " dates from " +
                                                std::to_string(offered.empty() ? 0 : offered.front()) + ", the history " +
                                                std::to_string(changed.size()) + " changes");
                                    continue;
                                }
                                for (const auto& row : h) {
                                    TStockGBJGData structure;
                                    TStockGBJGFile::LoadStructure(Content(file("Stock/GBJG", code, "_" + std::to_string(row.Date) + ".F10")), structure);
                                    Near(f, code + " 总股本 " + std::to_string(row.Date), structure.Amounts[0], row.Total, 0.005);
                                    Near(f, code + " 流通A股 " + std::to_string(row.Date), structure.Amounts[2], row.TradableA, 0.005);
                                }
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " 股本结构 of a new listing at its listing: its founders' shares and the A shares it listed, "
                                                  "no B, H, other tradable shares, raised legal-person shares or transferred allotments").c_str(),
                        [&, file, history](Faults& f) {
                            for (const std::string& code : newListings) {
                                TStockGSGKData profile;
                                LoadStockGSGK(Content(file("Stock/GSGK", code, "_General.F10")), profile);
                                const auto dates = Dates(file("Stock/GBJG", code, "_ReportDates.F10"));
                                if (dates.empty() || static_cast<std::int32_t>(dates.back()) != profile.FirstIssue.ListingDate) {
                                    f.push_back(code + " no structure at its listing");
                                    continue;
                                }
                                TStockGBJGData structure;
                                TStockGBJGFile::LoadStructure(Content(file("Stock/GBJG", code, "_" + std::to_string(dates.back()) + ".F10")), structure);
                                const auto& a = structure.Amounts;
                                for (const auto& [name, at] : {std::pair{"流通B股", 3}, {"流通H股", 4}, {"其他流通股", 5}, {"转配股", 16}})
                                    Near(f, code + " " + name, a[at], 0, 0);
                                Near(f, code + " 流通A股", a[2], profile.FirstIssue.Shares, 0.005);
                                Near(f, code + " 未流通股份", a[6], profile.FirstIssue.SharesAfter - profile.FirstIssue.Shares, 0.005);
                                Near(f, code + " 发起人股份", a[7], a[6], 0.005);
                                Near(f, code + " 募集法人股", a[13], 0, 0);
                                const auto h = history(code);
                                for (const auto& row : h)
                                    if (row.TradableB != 0 || row.TradableH != 0 || row.TradableOther != 0)
                                        f.push_back(code + " " + std::to_string(row.Date) + " B/H/other in the history");
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " 分红送配 配股, 股本变动: a rights issue grows every class by its ratio").c_str(),
                        [&, file, history](Faults& f) {
                            std::size_t withB = 0;
                            for (const std::string& code : codes) {
                                if (!std::filesystem::exists(file("Stock/FHSP", code, "_Bonus.F10"))) continue;
                                TStockFHSPData dividends;
                                LoadStockFHSP(Content(file("Stock/FHSP", code, "_Bonus.F10")), dividends);
                                const auto h = history(code);
                                for (const auto& r : dividends.Rights) {
                                    std::size_t i = 0;
                                    while (i + 1 < h.size() && static_cast<std::int32_t>(h[i].Date) != r.ListingDate) ++i;
                                    if (i + 1 >= h.size()) {
                                        f.push_back(code + " rights listed on " + std::to_string(r.ListingDate) + " not in the capital history");
                                        continue;
                                    }
                                    const auto& after = h[i];
                                    const auto& before = h[i + 1];
                                    const std::string at = code + " " + std::to_string(r.ListingDate) + " ";
                                    for (const auto& [name, column] : {std::pair{"总股本", &TStockGBJGChange::Total}, {"流通A股", &TStockGBJGChange::TradableA},
                                                                       {"流通B股", &TStockGBJGChange::TradableB}, {"流通H股", &TStockGBJGChange::TradableH},
                                                                       {"其他流通股", &TStockGBJGChange::TradableOther}})
                                        Near(f, at + name, after.*column - before.*column, before.*column * r.Ratio / 10, 0.0002);
                                    if (before.TradableB > 0) ++withB;
                                }
                            }
                            if (withB == 0) f.push_back(kind + ": no rights issue of a share with B shares");
                        }});
        // A bond's conversion price in force at a date: its initial one divided, to the fen, by 1 plus
        // the shares per share of each bonus issue its issuer's dividend page shows gone ex after the
        // bond's issue up to the date.
        const auto priceAt = [&, file](const sim::SampleSecurity& bond, const std::string& issuer, std::int32_t date) {
            const auto profile = Load(file("Debt/ZZ/ZQGK", bond.code, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
            TStockFHSPData dividends;
            LoadStockFHSP(Content(file("Stock/FHSP", issuer, "_Bonus.F10")), dividends);
            std::vector<std::pair<std::int32_t, double>> issues;
            for (const auto& b : dividends.Dividends)
                if (Utf8(b.Status.Text()) == "实施" && b.Bonus + b.Reserve > 0 && b.ExDate > profile.Security.OnlineIssueDate && b.ExDate <= date &&
                    b.ExDate < Market().TradeDate())
                    issues.emplace_back(b.ExDate, (b.Bonus + b.Reserve) / 10);
            std::sort(issues.begin(), issues.end());
            double price = profile.Security.InitialConversionPrice;
            for (const auto& issue : issues) price = std::round(price / (1 + issue.second) * 100) / 100;
            return std::pair{price, issues.size()};
        };
        rows.push_back({whats.emplace_back(kind + " 证券概况 转股价格, 转股条款: a convertible bond's price in force is its initial one adjusted by "
                                                  "each bonus issue of its issuer since the bond's issue; the terms name the initial one").c_str(),
                        [&, file, kind, priceAt](Faults& f) {
                            std::size_t adjusted = 0;
                            for (std::size_t i = 0; i < roles.convertibleBonds.size(); ++i) {
                                const sim::SampleSecurity& bond = *roles.convertibleBonds[i];
                                const auto profile = Load(file("Debt/ZZ/ZQGK", bond.code, "_Info.F10"), TDebt_ZZ_ZQGKFile::LoadFromStream);
                                const auto terms = Load(file("Debt/ZZ/ZGTK", bond.code, "_Info.F10"), TDebt_ZZ_ZGTKFile::LoadFromStream);
                                const auto [price, issues] = priceAt(bond, issuers[i], Market().TradeDate());
                                adjusted += issues;
                                Near(f, bond.code + " 转股价格", profile.Security.ConversionPrice, price, 0.005);
                                Near(f, bond.code + " 初始转股价格 (转股条款)", terms.InitialPrice, profile.Security.InitialConversionPrice, 0.005);
                                Near(f, bond.code + " 初始转换比例 (转股条款)", terms.InitialRatio, 100 / terms.InitialPrice, 0.0001);
                            }
                            if (adjusted == 0) f.push_back(kind + ": no bonus issue after a convertible bond's issue");
                        }});
        rows.push_back({whats.emplace_back(kind + " 份额变动, 股本结构变化: each quarter's conversions add the amount converted over the price "
                                                  "in force to the issuer's 总股本 and 流通A股 at the quarter's end").c_str(),
                        [&, file, history, priceAt](Faults& f) {
                            for (std::size_t i = 0; i < roles.convertibleBonds.size(); ++i) {
                                const sim::SampleSecurity& bond = *roles.convertibleBonds[i];
                                const auto changes = Load(file("Debt/ZZ/FEBD", bond.code, "_Change.F10"), TDebt_ZZ_FEBDFile::LoadFromStream).Changes;
                                const auto h = history(issuers[i]);
                                std::size_t converted = 0;
                                for (const auto& change : changes) {
                                    if (Utf8(change.Reason.Text()) != "转股" || !(change.ConvertedNow > 0)) continue;
                                    ++converted;
                                    const std::string at = bond.code + " " + std::to_string(change.ChangeDate) + " ";
                                    std::size_t row = 0;
                                    while (row + 1 < h.size() && static_cast<std::int32_t>(h[row].Date) != change.ChangeDate) ++row;
                                    if (row + 1 >= h.size()) {
                                        f.push_back(at + "conversion not in " + issuers[i] + "'s capital history");
                                        continue;
                                    }
                                    if (Utf8(h[row].Reason.Text()) != "可转债转股") f.push_back(at + "change " + Utf8(h[row].Reason.Text()));
                                    const double shares = change.ConvertedNow / priceAt(bond, issuers[i], change.ChangeDate).first;  // 万股
                                    Near(f, at + "总股本 added", h[row].Total - h[row + 1].Total, shares, 0.00011);
                                    Near(f, at + "流通A股 added", h[row].TradableA - h[row + 1].TradableA, shares, 0.00011);
                                }
                                if (converted == 0) f.push_back(bond.code + " no conversions");
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " 股本结构 of a convertible bond's issuer: its own capital pages, the model's capital history").c_str(),
                        [&, file, history](Faults& f) {
                            for (const std::string& code : issuers) {
                                // The demo's whole tree has them too.
                                if (!std::filesystem::exists(Root() / "Stock/GBJG" / code / (code + "_ChangeHistory.F10")))
                                    f.push_back(code + " no 股本结构 in the demo's tree");
                                const sim::SampleSecurity* issuer = Market().Find(code, common::kMarketShanghai);
                                if (!issuer) issuer = Market().Find(code, common::kMarketShenzhen);
                                if (!std::filesystem::exists(file("Stock/GBJG", code, "_ChangeHistory.F10")) ||
                                    Dates(file("Stock/GBJG", code, "_ReportDates.F10")).empty()) {
                                    f.push_back(code + " no 股本结构");
                                    continue;
                                }
                                const auto model = sim::SampleCapitalChanges(Market(), *issuer, sim::SampleFinancialCompany(*issuer));
                                const auto h = history(code);
                                if (h.size() != model.size()) f.push_back(code + " " + std::to_string(h.size()) + " changes against " + std::to_string(model.size()));
                                for (std::size_t i = 0; i < h.size() && i < model.size(); ++i) {
                                    Near(f, code + " " + std::to_string(h[i].Date) + " 总股本", h[i].Total, model[i].total, 0.005);
                                    Near(f, code + " " + std::to_string(h[i].Date) + " 流通A股", h[i].TradableA, model[i].tradable, 0.005);
                                }
                            }
                        }});
    }
    ExpectAgreements(rows);
}


// The weekend's review is dated on the Sunday before the trading day, on any weekday.
TEST_F(SampleFigures, TheWeekendReviewIsDatedOnTheWeekend) {
    using namespace std::chrono;
    const auto daysOf = [](std::int32_t ymd) { return sys_days{year{ymd / 10000} / (ymd / 100 % 100) / (ymd % 100)}; };
    // A Monday, a Tuesday and a Friday.
    for (const std::int32_t date : {20261214, 20261215, 20261218}) {
        ASSERT_TRUE(sim::IsTradingDay(date)) << date;
        const sim::SampleMarket market(sim::SampleMarketOptions{.tradeDate = date});
        TestFolder folder;
        sim::WriteSampleInfoFiles(market, folder.Path());
        velmora::TJSXX messages;
        ASSERT_TRUE(velmora::TJSXXFile::LoadFromFile(folder.Path() / (std::to_string(sim::SampleInfoOptions{}.messageSet) + "jsxxList.dat"), messages));
        bool found = false;
        for (const auto& m : messages.messages) {
            if (platform::GbToUtf8(m.title) != "周末要闻回顾") continue;
            found = true;
            const sys_days day = sys_days{year{1899} / December / 30} + days{static_cast<int>(std::floor(m.dateTime))};
            EXPECT_EQ(weekday(day), Sunday) << date;
            EXPECT_LT(day, daysOf(date)) << date;
            EXPECT_GE(day, daysOf(date) - days{7}) << date;
        }
        EXPECT_TRUE(found) << date;
    }
}

// The notifier's closing comment says what the composites did on the day of the market server,
// on rising and on falling days alike, and how much: 小幅 under half a percent, 大幅 from two.
TEST_F(SampleFigures, TheClosingCommentFollowsTheComposites) {
    std::set<std::string> ways;
    for (std::int32_t date = 20261201; date <= 20261231; date += 1) {
        if (!sim::IsTradingDay(date)) continue;
        const sim::SampleMarket market(sim::SampleMarketOptions{.tradeDate = date});
        const sim::SampleSecurity* composite = market.Find("000001", common::kMarketShanghai);
        ASSERT_NE(composite, nullptr);
        const float close = sim::MarketDay(market).TodayBar(*composite).close;
        const double change = std::fabs((double(close) - composite->prevClose) / composite->prevClose * 100);
        const std::string size = close == composite->prevClose ? "" : change < 0.5 ? "小幅" : change >= 2 ? "大幅" : "";
        const std::string way = "沪指" + size + (close > composite->prevClose ? "收涨" : close < composite->prevClose ? "收跌" : "平盘");
        ways.insert(close > composite->prevClose ? "up" : close < composite->prevClose ? "down" : "flat");
        TestFolder folder;
        sim::WriteSampleInfoFiles(market, folder.Path());
        velmora::TJSXX messages;
        ASSERT_TRUE(velmora::TJSXXFile::LoadFromFile(folder.Path() / (std::to_string(sim::SampleInfoOptions{}.messageSet) + "TodayjsxxList.dat"), messages));
        bool commented = false;
        for (const auto& m : messages.messages) {
            const std::string title = platform::GbToUtf8(m.title);
            if (!title.starts_with("收盘点评")) continue;
            commented = true;
            EXPECT_NE(title.find(way), std::string::npos) << date << " " << title;
        }
        EXPECT_TRUE(commented) << date;
    }
    EXPECT_TRUE(ways.contains("up") && ways.contains("down")) << "a rising and a falling day among those tried";
}
// Every date the pages give a dividend, a rights issue, an additional issue, a bond's issue, a
// fund's dividend or its expansion falls on a trading day of the sample's calendar (weekends and the exchanges'
// holidays closed), with the normal and with market-wide figures; the days follow one another as
// the events do, each fund keeps its own days, and an issue raises the count it shows times the
// price it shows.
TEST_F(SampleFigures, EveryDateOnThePagesIsATradingDay) {
    const auto roles = Roles();
    std::vector<std::string> codes = {"600000", "000001", "600002", "600005"};
    for (const sim::SampleSecurity* s : {roles.share, roles.financial, roles.specialTreatment, roles.fund, roles.moneyFund, roles.treasuryBond,
                                         roles.corporateBond})
        if (s) codes.push_back(s->code);
    for (const sim::SampleSecurity* s : roles.convertibleBonds) codes.push_back(s->code);
    TestFolder wideFolder;
    sim::WriteSampleF10Files(Market(), wideFolder.Path(), codes, sim::SampleFigures::MarketWide);
    const auto trading = [](Faults& f, const std::string& what, std::int32_t date) {
        if (!sim::IsTradingDay(date)) f.push_back(what + " " + std::to_string(date));
    };
    const auto tradingDayBefore = [](std::int32_t date) {
        auto day = std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(date / 10000), std::chrono::month(date / 100 % 100),
                                                                     std::chrono::day(date % 100)));
        do {
            day -= std::chrono::days(1);
            const std::chrono::year_month_day ymd(day);
            date = int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 + static_cast<int>(unsigned(ymd.day()));
        } while (!sim::IsTradingDay(date));
        return date;
    };
    std::vector<Agreement> rows;
    std::deque<std::string> whats;
    for (const auto& tree : BothTrees(Root(), wideFolder.Path())) {
        const std::string kind = tree.first;
        const FileIn file = tree.second;
        const std::filesystem::path root = file.root;
        // The securities of a kind whose pages the tree holds (the normal tree: every one).
        const auto held = [&, root](std::uint8_t securityKind, const char* folder) {
            std::vector<const sim::SampleSecurity*> found;
            for (const sim::SampleSecurity& s : Market().Securities())
                if (s.kind == securityKind && std::filesystem::exists(root / folder / s.code)) found.push_back(&s);
            return found;
        };
        rows.push_back({whats.emplace_back(kind + " 分红送配: the dividends', rights issues' and additional issues' days on trading days, each in "
                                                  "its order; the rights registered the trading day before they go ex").c_str(),
                        [&, held, file](Faults& f) {
                            const auto shares = held(common::kKindAShare, "Stock/FHSP");
                            std::size_t rights = 0, additional = 0;
                            if (shares.size() < 4) f.push_back("only " + std::to_string(shares.size()) + " dividend pages");
                            for (const sim::SampleSecurity* s : shares) {
                                TStockFHSPData rec;
                                LoadStockFHSP(Content(file("Stock/FHSP", s->code, "_Bonus.F10")), rec);
                                for (const auto& d : rec.Dividends)
                                    for (std::int32_t date : {d.Announced, d.RecordDate, d.ExDate, d.ListingDate, d.PayDate})
                                        if (date != 0) trading(f, s->code + " " + std::to_string(d.Year) + " 分红", date);
                                for (const auto& r : rec.Rights) {
                                    ++rights;
                                    const std::string at = s->code + " 配股 ";
                                    trading(f, at + "公告日", r.Announced);
                                    trading(f, at + "股权登记日", r.RecordDate);
                                    trading(f, at + "除权日", r.ExDate);
                                    trading(f, at + "缴款起始日", r.PayFrom);
                                    trading(f, at + "缴款终止日", r.PayTo);
                                    trading(f, at + "配股流通上市日", r.ListingDate);
                                    if (!(r.Announced < r.RecordDate && r.ExDate < r.PayTo && r.PayFrom < r.PayTo && r.PayTo < r.ListingDate))
                                        f.push_back(at + "days out of order");
                                    if (r.RecordDate != tradingDayBefore(r.ExDate)) f.push_back(at + "股权登记日 " + std::to_string(r.RecordDate) + " 除权日 " + std::to_string(r.ExDate));
                                }
                                for (const auto& a : rec.Additional) {
                                    ++additional;
                                    const std::string at = s->code + " 增发 ";
                                    trading(f, at + "股权登记日", a.RecordDate);
                                    trading(f, at + "增发起始日", a.StartDate);
                                    trading(f, at + "增发股上市日", a.ListingDate);
                                    if (a.ExDate != 0) trading(f, at + "除权日", a.ExDate);
                                    if (!(a.RecordDate < a.StartDate && a.StartDate < a.ListingDate)) f.push_back(at + "days out of order");
                                }
                            }
                            if (rights == 0 || additional == 0) f.push_back("no rights or additional issues");
                        }});
        rows.push_back({whats.emplace_back(kind + " 股改: the days of the reforms carried out and of those ahead on trading days").c_str(),
                        [&, root](Faults& f) {
                            const auto carried = Load(root / "Index/YJSS/YJSS.F10", LoadYJSS).Rows;
                            const auto ahead = Load(root / "Index/WSS/WSS.F10", LoadWSS).Rows;
                            if (carried.empty() || ahead.empty()) f.push_back("no reforms carried out or ahead");
                            for (const auto& r : carried) trading(f, r.Code.Text() + " 实施日期", r.Date);
                            for (const auto& r : ahead) {
                                const std::string at = r.Code.Text() + " 未实施 ";
                                trading(f, at + "股权登记日", r.RegisterDate);
                                trading(f, at + "网络投票起始日", r.VoteDate);
                                trading(f, at + "股东会议召开日", r.MeetingDate);
                                trading(f, at + "最晚复盘日期", r.ResumeDate);
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " 分红送配: an additional issue raises the count it shows times the price it shows (to the fen)").c_str(),
                        [&, held, file](Faults& f) {
                            for (const sim::SampleSecurity* s : held(common::kKindAShare, "Stock/FHSP")) {
                                TStockFHSPData rec;
                                LoadStockFHSP(Content(file("Stock/FHSP", s->code, "_Bonus.F10")), rec);
                                for (const auto& a : rec.Additional) {
                                    const double shownPrice = std::round(a.Price * 100) / 100;
                                    Near(f, s->code + " 增发 实际募集资金(万元)", a.Raised, std::round(a.PublicShares * shownPrice * 100) / 100, 0.005);
                                }
                            }
                        }});
        rows.push_back({whats.emplace_back(kind + " bonds: issued, subscribed, valued from and listed on trading days").c_str(), [&, held, file](Faults& f) {
                            std::size_t bonds = 0;
                            for (const sim::SampleSecurity* b : held(common::kKindGovernmentBond, "Debt/GZ/GKXX")) {
                                ++bonds;
                                const auto info = Load(file("Debt/GZ/GKXX", b->code, "_Info.F10"), TDebt_GZ_GKXXFile::LoadFromStream);
                                trading(f, b->code + " 起息日", info.InterestStart);
                                trading(f, b->code + " 上市日", info.ListingDate);
                                const auto issue = Load(file("Debt/GZ/FXZL", b->code, "_Issue.F10"), TDebt_GZ_FXZLFile::LoadFromStream);
                                trading(f, b->code + " 发行日", issue.IssueDate);
                                trading(f, b->code + " 发行资料 上市日", issue.ListingDate);
                            }
                            for (const sim::SampleSecurity* b : held(common::kKindCorporateBond, "Debt/QZ/GKXX")) {
                                ++bonds;
                                const auto info = Load(file("Debt/QZ/GKXX", b->code, "_Info.F10"), TDebt_QZ_GKXXFile::LoadFromStream);
                                trading(f, b->code + " 起息日", info.InterestStart);
                                trading(f, b->code + " 上市日", info.ListingDate);
                                const auto issue = Load(file("Debt/QZ/FXZL", b->code, "_Issue.F10"), TDebt_QZ_FXZLFile::LoadFromStream);
                                trading(f, b->code + " 发行日", issue.Issue.IssueDate);
                                trading(f, b->code + " 发行资料 上市日", issue.Issue.ListingDate);
                            }
                            for (const sim::SampleSecurity* b : held(common::kKindConvertibleBond, "Debt/ZZ/JBZL")) {
                                ++bonds;
                                const auto info = Load(file("Debt/ZZ/JBZL", b->code, "_Info.F10"), TDebt_ZZ_JBZLFile::LoadFromStream).Info;
                                trading(f, b->code + " 发行日", info.IssueDate);
                                trading(f, b->code + " 上市日", info.ListingDate);
                                trading(f, b->code + " 起息日", info.InterestStart);
                                const auto issue = Load(file("Debt/ZZ/FXZL", b->code, "_Issue.F10"), TDebt_ZZ_FXZLFile::LoadFromStream);
                                trading(f, b->code + " 发行起始日", issue.IssueStart);
                                trading(f, b->code + " 发行截止日", issue.IssueEnd);
                            }
                            if (bonds < 3) f.push_back("only " + std::to_string(bonds) + " bonds");
                        }});
        rows.push_back({whats.emplace_back(kind + " 基金分红: each fund its own trading days, going ex in the December whose month-end net value "
                                                  "it has left, registered the trading day before, announced before that").c_str(),
                        [&, held, file](Faults& f) {
                            std::map<std::string, std::set<std::int32_t>> exDays;  // by fund
                            for (const sim::SampleSecurity* s : held(common::kKindFund, "Fund/FHSP")) {
                                const auto paid = Load(file("Fund/FHSP", s->code, "_Bonus.F10"), TFundFHSPFile::LoadFromStream).Dividends;
                                for (const auto& d : paid) {
                                    const int year = std::atoi(Utf8(d.Year.Text()).c_str());
                                    const std::string at = s->code + " " + std::to_string(year) + " ";
                                    trading(f, at + "公告日", d.NoticeDate);
                                    trading(f, at + "权益登记日", d.RecordDate);
                                    trading(f, at + "除息日", d.ExDate);
                                    exDays[s->code].insert(d.ExDate);
                                    if (!(d.NoticeDate < d.RecordDate && d.RecordDate == tradingDayBefore(d.ExDate))) f.push_back(at + "days out of order");
                                    if (d.ExDate / 100 != year * 100 + 12) f.push_back(at + "除息日 " + std::to_string(d.ExDate) + " not in the year's December");
                                    // The net values of the year's November and December month ends, where the page lists the year.
                                    const auto values = file("Fund/JJJZ", s->code, "_" + std::to_string(year) + ".F10");
                                    if (!std::filesystem::exists(values)) continue;
                                    std::uint32_t november = 0, december = 0;
                                    for (const auto& v : Load(values, TFundJJJZFile::LoadList).Values) {
                                        if (v.Date / 100 % 100 == 12) december = v.Date;
                                        if (v.Date / 100 % 100 == 11) november = v.Date;
                                    }
                                    if (!(static_cast<std::int32_t>(november) < d.ExDate && d.ExDate <= static_cast<std::int32_t>(december)))
                                        f.push_back(at + "除息日 " + std::to_string(d.ExDate) + " outside the net values of " + std::to_string(november) + " to " +
                                                    std::to_string(december));
                                }
                            }
                            if (exDays.size() < 2) f.push_back(std::to_string(exDays.size()) + " funds paying dividends");
                            for (auto a = exDays.begin(); a != exDays.end(); ++a)
                                for (auto b = std::next(a); b != exDays.end(); ++b)
                                    if (a->second == b->second) f.push_back(a->first + " and " + b->first + " pay on the same days");
                        }});
        rows.push_back({whats.emplace_back(kind + " 基金扩募: the prospectus, base, record, ex, payment and listing days on trading days, "
                                                  "in that order").c_str(),
                        [&, held, file](Faults& f) {
                            std::size_t expansions = 0;
                            for (const sim::SampleSecurity* s : held(common::kKindFund, "Fund/JJKM")) {
                                for (const auto& e : Load(file("Fund/JJKM", s->code, "_Open.F10"), TFundJJKMFile::LoadInfo).Expansions) {
                                    ++expansions;
                                    const std::string at = s->code + " 扩募 " + std::to_string(e.Date) + " ";
                                    const std::int32_t order[] = {e.ProspectusDate, e.BaseDate, e.RecordDate, e.ExDate, e.HolderPayStart, e.HolderPayEnd,
                                                                  e.UnderwriterPayStart, e.UnderwriterPayEnd, e.ListingDate};
                                    for (std::int32_t date : order) trading(f, at, date);
                                    for (std::int32_t date : {e.SponsorPayStart, e.SponsorPayEnd, e.InstitutionPayStart, e.InstitutionPayEnd}) trading(f, at + "配售缴款", date);
                                    for (std::size_t i = 1; i < std::size(order); ++i)
                                        if (order[i - 1] >= order[i]) f.push_back(at + "days out of order at " + std::to_string(order[i]));
                                }
                            }
                            if (expansions == 0) f.push_back("no expansions");
                        }});
    }
    // The subscription notice: on the subscription day of the issue the new issues' page lists newest.
    rows.push_back({"新股申购提示: on a trading day, the newest issue's day on 新股发行信息, naming it", [&](Faults& f) {
                        TestFolder folder;
                        sim::WriteSampleInfoFiles(Market(), folder.Path(), sim::SampleInfoOptions{.today = Market().TradeDate()});
                        velmora::TJSXX messages;
                        if (!velmora::TJSXXFile::LoadFromFile(folder.Path() / (std::to_string(sim::SampleInfoOptions{}.messageSet) + "jsxxList.dat"), messages)) {
                            f.push_back("no message list");
                            return;
                        }
                        const auto issues = Load(Root() / "Index/XGFX/IndexNewStock.F10", TIndexNewStockFile::LoadFromStream).Stocks;
                        if (issues.empty()) {
                            f.push_back("no new issues");
                            return;
                        }
                        std::size_t notices = 0;
                        for (const auto& m : messages.messages) {
                            if (platform::GbToUtf8(m.title) != "新股申购提示") continue;
                            ++notices;
                            const auto day = std::chrono::sys_days(std::chrono::year(1899) / std::chrono::December / 30) +
                                             std::chrono::days(static_cast<int>(std::floor(m.dateTime)));
                            const std::chrono::year_month_day ymd(day);
                            const std::int32_t date = int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 + static_cast<int>(unsigned(ymd.day()));
                            trading(f, "新股申购提示", date);
                            Near(f, "新股申购提示 against the newest issue", date, issues.front().ListingDate, 0);
                            if (platform::GbToUtf8(m.text).find(issues.front().Code.Text()) == std::string::npos)
                                f.push_back("新股申购提示 names not " + issues.front().Code.Text() + ": " + platform::GbToUtf8(m.text));
                        }
                        if (notices != 1) f.push_back(std::to_string(notices) + " subscription notices");
                    }});
    ExpectAgreements(rows);
}
