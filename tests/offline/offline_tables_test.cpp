// The offline downloader's tables: module numbers and folders, catalogues, news paging, months.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/decoders/ConvertiblePageFiles.h"
#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/core/items/BondItems.h"
#include "offline/DownloadRun.h"
#include "offline/OfflineModules.h"
#include "offline/OfflineObjects.h"

namespace {

using namespace stashel;

// These tests hold the downloader's tables against the viewer's own file tables and check its pure
// functions, without any download. Module numbers go through FindOfflineModule, and the folder and
// plan found there must match what the pages read, since both sides meet only in the cache
// folders. The later tests flatten the catalogue trees with Leaves and work through news pages,
// month ranges and closing messages. The loops print the module or case with a failed check,
// because a failed expectation does not stop the loop.
TEST(OfflineModuleTable, NumbersWithoutAFolderGiveNoObjectAndEveryOtherOneDoes) {
    // These 12 numbers, the 16 from 104 to 119 and the 67 from 189 to 255 have no module. That
    // leaves 161 of the 256 numbers which must have one.
    std::set<int> unused{0, 1, 29, 56, 58, 59, 65, 67, 68, 74, 80, 90};
    for (int n = 104; n <= 119; ++n) unused.insert(n);
    for (int n = 189; n <= 255; ++n) unused.insert(n);
    // The factory needs a session to build an object. Download is never called, so nothing tries
    // to connect to this address.
    TOfflineSession session("http://127.0.0.1:1/", nullptr);
    for (int module = 0; module <= 255; ++module) {
        const bool expected = !unused.count(module);
        EXPECT_EQ(FindOfflineModule(module) != nullptr, expected) << module;
        // Table and factory are checked against the same expectation, so a row without an object
        // fails just as an object without a row does.
        EXPECT_EQ(OfflineModuleFactory(module, session) != nullptr, expected) << module;
    }
}

TEST(OfflineModuleTable, PlansFollowTheModuleKinds) {
    // The sample holds at least one module for each of five plan kinds. A module given the wrong
    // kind would ask the server for the wrong set of files.
    const struct {
        int module;
        TPlanKind plan;
    } cases[] = {{2, TPlanKind::DateList},  {13, TPlanKind::Single},    {23, TPlanKind::Documents},
                 {27, TPlanKind::News},     {36, TPlanKind::DataAndDoc}, {37, TPlanKind::DataAndDoc},
                 {44, TPlanKind::DateList}, {60, TPlanKind::Documents}, {151, TPlanKind::Single},
                 {166, TPlanKind::DateList}, {175, TPlanKind::Single},  {188, TPlanKind::News}};
    for (const auto& c : cases) {
        // The next line dereferences the result, so an unknown number has to end the test here.
        ASSERT_NE(FindOfflineModule(c.module), nullptr) << c.module;
        EXPECT_EQ(FindOfflineModule(c.module)->Plan, c.plan) << c.module;
    }
}

// A module's files must land where the viewer reads them: every folder the viewer's class table
// names is taken as it spells it (the statement modules' "2" folders included), the pages built
// so far read exactly the module's folder, and only folders the viewer's tables do not name yet
// (news channels, pages still to come) keep the module table's own name.
TEST(OfflineModuleTable, EveryModuleFolderIsTheViewersFolder) {
    std::set<std::string> viewer;
    for (const auto& row : f10::F10ClassFolders()) viewer.insert(std::string(row.Folder));
    // A folder counts as known if the viewer names it directly. In the convertible-bond area the
    // first 8 characters, "Debt/ZZ/", are replaced by "Stock/", so Debt/ZZ/GSGK is looked up as
    // Stock/GSGK.
    auto inViewer = [&](std::string folder) {
        if (viewer.count(folder)) return true;
        // The convertible-bond area reuses the share classes.
        if (folder.starts_with("Debt/ZZ/")) return viewer.count("Stock/" + folder.substr(8)) > 0;
        return false;
    };
    // An entry here only excuses a folder from being found in the viewer's table. The comparison
    // of spellings further down still applies to it.
    const std::set<std::string> notYetInViewer{
        "Stock/GLWL", "Index/JJCX", "Index/ZXCX"};
    for (const auto& module : OfflineModules()) {
        const std::string folder(module.Folder);
        // This skips both checks below, but only for news under Index/; news modules in other
        // areas are compared like the rest.
        if (module.Plan == TPlanKind::News && folder.starts_with("Index/")) continue;  // each channel its own folder
        EXPECT_TRUE(inViewer(folder) || notYetInViewer.count(folder)) << int(module.Module) << " " << folder;
        // A folder the viewer spells otherwise (any case, or without its "2") would be a second copy.
        for (const std::string& other : viewer) {
            std::string a = folder, b = other;
            std::transform(a.begin(), a.end(), a.begin(), ::toupper);
            std::transform(b.begin(), b.end(), b.begin(), ::toupper);
            // If a module said Stock/ZCFZ while the viewer reads Stock/ZCFZ2, adding the "2" would
            // make them equal here and the exact comparison would then fail. The opposite case, a
            // "2" the viewer does not have, is already caught by the lookup above.
            if (a == b || a + "2" == b) {
                EXPECT_EQ(folder, other) << int(module.Module);
            }
        }
    }
    // Each row pairs a module number with the file table its page reads, and only the folder is
    // compared. The "Debt/ZZ" argument moves a share page's table to the bond area, so modules 4
    // and 86 use the same function but must have different folders.
    const struct {
        int module;
        f10::TModuleFiles files;
    } pages[] = {{13, f10::ProfileFiles()},        {4, f10::ManagersFiles()},
                 {14, f10::DividendsFiles()},      {7, f10::ResultsFiles()},
                 {86, f10::ManagersFiles("Debt/ZZ")}, {93, f10::DividendsFiles("Debt/ZZ")},
                 {92, f10::ResultsFiles("Debt/ZZ")},
                 {30, corvane::kFundGLRFiles},        {35, corvane::kFundJJGKFiles},
                 {38, corvane::kFundJJJLFiles},       {39, corvane::kFundFHSPFiles},
                 {40, corvane::kFundFEJGFiles},       {42, corvane::kFundFQRFiles},
                 {48, corvane::kFundCWZBFiles},       {49, corvane::kFundZCFZFiles},
                 {50, corvane::kFundLRFPFiles},       {55, corvane::kFundTGRFiles},
                 {44, corvane::kFundJJJZFiles},       {54, corvane::kFundSTSLFiles},
                 {43, corvane::kFundSYQKFiles},       {33, corvane::kFundCCTZFiles},
                 {31, corvane::kFundGSYJFiles},       {32, corvane::kFundTZMXFiles},
                 {45, corvane::kFundZCTZFiles},
                 {34, corvane::kFundHYTZFiles},       {41, corvane::kFundSDCYFiles},
                 {46, corvane::kFundGSCCFiles},       {47, corvane::kFundCPTJFiles},
                 {83, f10::ConvertibleBasicFiles()},
                 {84, f10::ConvertibleIssueFiles()},  {85, f10::ConvertibleProfileFiles()},
                 {88, f10::ConvertibleChangesFiles()}, {89, f10::ConversionTermsFiles()},
                 {87, f10::ForecastFiles("Debt/ZZ")},   {94, f10::IndicatorsFiles("Debt/ZZ")},
                 {98, f10::ImpairmentFiles("Debt/ZZ")}, {99, f10::EquityChangesFiles("Debt/ZZ")},
                 {100, f10::AgeingFiles("Debt/ZZ")},    {101, f10::InventoryFiles("Debt/ZZ")},
                 {102, f10::AuditFiles("Debt/ZZ")},     {103, f10::RelatedTradesFiles("Debt/ZZ")},
                 {91, f10::HoldersFiles(f10::THolderKind::ConvertibleBond)}};
    for (const auto& page : pages) EXPECT_EQ(FindOfflineModule(page.module)->Folder, page.files.Folder) << page.module;
    // The market-wide pages of the index read the folders of their kind tables.
    const auto sameFolders = [](const auto& table) {
        for (const auto& row : table) {
            // A failed assertion returns from the lambda, not from the test: the rest of this
            // table is skipped and the next table is still checked.
            ASSERT_NE(FindOfflineModule(row.Module), nullptr) << int(row.Module);
            EXPECT_EQ(FindOfflineModule(row.Module)->Folder, row.Folder) << int(row.Module);
        }
    };
    sameFolders(corvane::kTradeKinds);
    sameFolders(corvane::kRankKinds);
    sameFolders(corvane::kBoardKinds);
    sameFolders(corvane::kNewIssueKinds);
    EXPECT_EQ(FindOfflineModule(166)->Folder, "Index/CWSJ");
    EXPECT_EQ(FindOfflineModule(36)->Folder, corvane::kFundSCFXFiles.Folder);
    EXPECT_EQ(FindOfflineModule(37)->Folder, corvane::kFundJJKMFiles.Folder);
    // The bond and repo pages read their module's folder, the bond notices their kind's.
    for (int module : {57, 62, 63, 64, 66, 71, 72, 73, 75, 77, 78, 79})
        EXPECT_EQ(FindOfflineModule(module)->Folder, f10::BondModuleFiles(module)->Folder) << module;
    // The module number is taken from the notice kind's own row, so the test ties the two folders
    // together without fixing the number.
    for (int kind : {1, 2})
        EXPECT_EQ(FindOfflineModule(f10::BondNoticeKindOf(kind)->module)->Folder, f10::BondNoticeKindOf(kind)->folder) << kind;
    // These three folders are written out instead of being read from the viewer's tables, so they
    // fail even when both sides are changed alike.
    EXPECT_EQ(FindOfflineModule(16)->Folder, "Stock/ZCFZ2");
    EXPECT_EQ(FindOfflineModule(17)->Folder, "Stock/LRFP2");
    EXPECT_EQ(FindOfflineModule(18)->Folder, "Stock/XJLL2");
    // The convertible bond's issuer statements, where its pages read them.
    EXPECT_EQ(FindOfflineModule(95)->Folder, f10::StatementFiles(f10::TStatement::BalanceSheet, "Debt/ZZ").Folder);
    EXPECT_EQ(FindOfflineModule(96)->Folder, f10::StatementFiles(f10::TStatement::Income, "Debt/ZZ").Folder);
    EXPECT_EQ(FindOfflineModule(97)->Folder, f10::StatementFiles(f10::TStatement::CashFlow, "Debt/ZZ").Folder);
}

// Where the downloader and a page both know a module, the downloader fetches what the page reads:
// a date list and one report per date for a dated page, one file for the others, in the page's folder.
TEST(OfflineModuleTable, EveryModuleAPageReadsIsFetchedAsThePageReadsIt) {
    const struct {
        int module;
        f10::TModuleFiles files;
    } pages[] = {
        {13, f10::ProfileFiles()},           {4, f10::ManagersFiles()},          {14, f10::DividendsFiles()},
        {7, f10::ResultsFiles()},            {10, f10::ForecastFiles()},         {8, f10::RelatedCompaniesFiles()},
        {9, f10::AuditFiles()},              {11, f10::RelatedTradesFiles()},    {15, f10::IndicatorsFiles()},
        {19, f10::ImpairmentFiles()},        {20, f10::EquityChangesFiles()},    {21, f10::AgeingFiles()},
        {22, f10::InventoryFiles()},         {6, f10::FundHoldingsFiles()},      {86, f10::ManagersFiles("Debt/ZZ")},
        {93, f10::DividendsFiles("Debt/ZZ")}, {92, f10::ResultsFiles("Debt/ZZ")},
        {91, f10::HoldersFiles(f10::THolderKind::ConvertibleBond)},
    };
    for (const auto& page : pages) {
        // Adds the module number to any failure inside the loop, including those that print
        // nothing of their own.
        SCOPED_TRACE(page.module);
        const TOfflineModule* module = FindOfflineModule(page.module);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->Folder, page.files.Folder);
        // A "%d" in the data file's name is the place for a date, so the page reads one file per
        // date. The comparison works both ways: a dated page needs the DateList plan, and a page
        // without dates must not have it.
        const bool dated = page.files.DataFile.find("%d") != std::string_view::npos;
        EXPECT_EQ(module->Plan == TPlanKind::DateList, dated) << page.files.DataFile;
    }
    // The convertible bonds' inventory details are dated as the shares' are.
    EXPECT_EQ(FindOfflineModule(101)->Plan, TPlanKind::DateList);
}

// Collects the module numbers of a catalogue page in row order, for the whole page or for one
// group. The rows are a flat list in which Depth gives the nesting: a group at depth 1 owns the
// rows of depth 2 or more that follow it and ends at the next row of depth 1 or 0. A caption that
// does not occur gives an empty list.
std::vector<int> Leaves(TCataloguePage page, std::string_view group = {}) {
    std::vector<int> modules;
    const TCatalogue catalogue = CatalogueOf(page);
    int groupDepth = 0;
    // With no group named, collecting is on from the first row and is never switched off.
    bool inside = group.empty();
    for (const auto& row : catalogue.Rows) {
        if (!group.empty()) {
            // The group's own row only opens the group. The continue keeps it out of the result
            // and away from the depth test, which would close the group again at once.
            if (row.Caption == group) {
                inside = true;
                groupDepth = row.Depth;
                continue;
            }
            // The row that ends the group falls through to the next test with inside already
            // false, so it is not collected either.
            if (inside && row.Depth <= groupDepth) inside = false;
        }
        // Module 0 marks a heading, which has nothing to download.
        if (inside && row.Module != 0) modules.push_back(row.Module);
    }
    return modules;
}

TEST(OfflineCatalogues, LeavesComeInTreeOrderAndEveryLeafHasAPlan) {
    EXPECT_EQ(CatalogueOf(TCataloguePage::Stock).Root, "个股档案下载");
    // The order is that of the tree, not of the numbers, so the vectors are compared unsorted.
    EXPECT_EQ(Leaves(TCataloguePage::Stock),
              (std::vector<int>{13, 3, 2, 5, 6, 7, 14, 15, 16, 17, 18, 23, 24, 25, 27, 28}));
    std::vector<int> data;
    for (int m = 151; m <= 170; ++m) data.push_back(m);
    EXPECT_EQ(Leaves(TCataloguePage::Index, "数据资讯"), data);
    EXPECT_EQ(Leaves(TCataloguePage::Fund), (std::vector<int>{35, 44, 54, 32, 39, 49, 50, 30, 40, 51, 52, 53}));
    // "基金分红" is a leaf at group level; the fund page offers no money-market yield module.
    const auto fund = CatalogueOf(TCataloguePage::Fund).Rows;
    const auto dividends = std::find_if(fund.begin(), fund.end(), [](const auto& r) { return r.Module == 39; });
    EXPECT_EQ(dividends->Depth, 1);
    // The four bond pages have no rows and so no leaves to look up, and the loop after this one
    // goes through the other three pages only.
    for (auto page : {TCataloguePage::DebtGZ, TCataloguePage::DebtQZ, TCataloguePage::DebtHG, TCataloguePage::DebtZZ})
        EXPECT_TRUE(CatalogueOf(page).Rows.empty());
    for (auto page : {TCataloguePage::Index, TCataloguePage::Stock, TCataloguePage::Fund})
        for (int module : Leaves(page)) EXPECT_NE(FindOfflineModule(module), nullptr) << module;
}

TEST(OfflineNewsPaging, PeriodsTakeTheirWeeksMonthsOrYears) {
    std::vector<int> weeks;
    // Each year is given 53 weeks, although 2008 has only 52. Key 200853 is therefore on offer,
    // and the December case below shows that it is not taken.
    for (int y : {2007, 2008, 2009, 2010})
        for (int w = 1; w <= 53; ++w) weeks.push_back(y * 100 + w);
    auto range = [](int from, int to) {
        // Page 1 leads each expected list, whatever the period and mode.
        std::vector<int> pages{1};
        for (int k = from; k <= to; ++k) pages.push_back(k);
        return pages;
    };
    // For a period that is a bare year, the first four digits of a key decide. 2008 takes 200801,
    // 200812 and 200852 and leaves out both neighbouring years.
    const std::vector<int> years{200701, 200712, 200801, 200812, 200852, 200901};
    // The mode says how a key is read. Period 200803 takes weeks 9 to 14 in mode 1, but in mode 2
    // it takes the key 200803 itself, now read as a month. A bare year gives its keys in either
    // mode, and modes 0 and 4 leave page 1 alone.
    const struct {
        int module, period, mode;
        const std::vector<int>* keys;
        std::vector<int> pages;
    } cases[] = {
        {130, 200803, 1, &weeks, range(200809, 200814)},
        {130, 200811, 1, &weeks, range(200844, 200848)},
        // The last days of December 2008 lie in week 1 of 2009, the first of January 2010 in
        // week 53 of 2009: each month keeps to the weeks of its own year.
        {130, 200812, 1, &weeks, range(200849, 200852)},
        {130, 201001, 1, &weeks, range(201001, 201004)},
        {130, 200803, 2, &weeks, {1, 200803}},
        {130, 200803, 0, &weeks, {1}},
        {27, 2008, 1, &years, {1, 200801, 200812, 200852}},
        {53, 2007, 2, &years, {1, 200701, 200712}},
        {27, 2008, 4, &years, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewsPages(c.module, c.period, c.mode, *c.keys), c.pages) << c.module << " " << c.period << " " << c.mode;
}

TEST(OfflineRunTexts, MonthRangesAndEndMessages) {
    // After 200712 comes 200801, not 200713. The next check swaps the two ends and expects the
    // same ascending list, and equal ends give a single month.
    EXPECT_EQ(MonthRange(200711, 200802), (std::vector<int>{200711, 200712, 200801, 200802}));
    EXPECT_EQ(MonthRange(200802, 200711), (std::vector<int>{200711, 200712, 200801, 200802}));
    EXPECT_EQ(MonthRange(200803, 200803), (std::vector<int>{200803}));

    // The order of the tests matters. A first value of 0 means nothing was chosen, and a stop
    // outranks the 3 failed files counted with it. The third value alone, with a failure count of
    // 0, still reads as one failed file.
    const struct {
        TRunResult result;
        const char* text;
    } cases[] = {
        {{0, false, false, 0}, "没有选择下载项"},
        {{2, false, false, 0}, "数据下载完成"},
        {{2, true, false, 3}, "数据下载已中止"},
        {{2, false, false, 3}, "数据下载未完成：3个文件下载失败"},
        {{2, false, true, 0}, "数据下载未完成：1个文件下载失败"},
    };
    for (const auto& c : cases) EXPECT_EQ(EndMessage(c.result), c.text);
}

}  // namespace
