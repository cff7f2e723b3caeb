// The holding pages' data items against the HTTP test server: side files, the date and history
// types of the share structure, and the fresh report of the latest half-year of fund holdings.
#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Model.h"

using namespace f10test;

namespace {

const std::string kHeldShareCode = "600000";

std::string File(const char* module, const std::string& name) {
    return std::string("Stock/") + module + "/" + kHeldShareCode + "/" + kHeldShareCode + name;
}

TEST(HoldingItems, HoldersFetchTheirSideFilesOnceAndRefreshAsksForThemAgain) {
    F10Environment env;
    PageProbe probe;
    std::atomic<int> sides{0};
    auto item = f10::NewHoldersItem(f10::THolderKind::All);
    env.Wire(*item, probe);
    for (std::size_t i = 0; i < 2; ++i) item->SetOnSideReady(i, [&](f10::TF10DataItem&) { ++sides; });
    item->SetInnerCode(env.InnerCode(kHeldShareCode));
    env.Settle();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));
    EXPECT_EQ(item->Side<f10::kLast12Side>()->Periods.size(), 12u);
    EXPECT_EQ(item->Side<f10::kNewChangeSide>()->Entries.size(), 5u);
    EXPECT_EQ(env.Gets(File("SDGD", "_Last12.F10")), 1u);
    EXPECT_EQ(env.Gets(File("SDGD", "_NewChange.F10")), 1u);
    EXPECT_EQ(sides.load(), 3 * 2);  // each side: emptied by Clear, emptied by its request, filled

    const std::uint32_t date = env.files.reportDates[0];
    item->SelectDate(date);
    env.Settle();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.statuses.size() >= 1 && probe.statuses.back() == f10::kStatusData; }));
    EXPECT_EQ(item->Data()->Holders.size(), 10u);
    const std::string holders = File("SDGD", "_" + std::to_string(date) + ".F10");
    EXPECT_EQ(env.Gets(holders), 1u);

    // Refresh: the report forced, both side files again; the date list not.
    item->Refresh();
    env.Settle();
    EXPECT_EQ(env.Gets(holders), 2u);
    EXPECT_EQ(env.Gets(File("SDGD", "_Last12.F10")), 2u);
    EXPECT_EQ(env.Gets(File("SDGD", "_NewChange.F10")), 2u);
    EXPECT_EQ(env.Gets(File("SDGD", "_DateList.F10")), 1u);
    EXPECT_EQ(item->Side<f10::kLast12Side>()->Periods.size(), 12u);

    // The tradable holders read their own class and kinds.
    PageProbe tradableProbe;  // outlives the item, whose worker may still call it
    auto tradable = f10::NewHoldersItem(f10::THolderKind::Tradable);
    env.Wire(*tradable, tradableProbe);
    tradable->SetInnerCode(env.InnerCode(kHeldShareCode));
    env.Settle();
    EXPECT_EQ(tradable->Side<f10::kLast12Side>()->Periods.size(), 12u);
    EXPECT_EQ(env.Gets(File("LTGD", "_NewChange.F10")), 1u);
}

TEST(HoldingItems, ShareStructureFetchesTheChosenDateListAndHistoryOnce) {
    F10Environment env;
    PageProbe probe;
    auto item = f10::NewShareStructureItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kHeldShareCode));
    env.Settle();
    EXPECT_EQ(env.Gets(File("GBJG", "_ChangeDates.F10")), 1u);
    EXPECT_EQ(env.Gets(File("GBJG", "_ChangeHistory.F10")), 1u);
    // Listed, a rights issue, an additional issue, a bonus issue, restricted shares listed.
    EXPECT_EQ(item->Side<f10::kHistorySide>()->Rows.size(),
              sim::SampleCapitalChanges(env.market, *env.market.Find(kHeldShareCode, common::kMarketShanghai), false).size());

    item->SetDateListFile(f10::kReportDatesFile);
    item->SetDateListFile(f10::kReportDatesFile);  // the same choice again fetches nothing
    item->SetSideFile(f10::kHistorySide, f10::kReportHistoryFile);
    env.Settle();
    EXPECT_EQ(env.Gets(File("GBJG", "_ReportDates.F10")), 1u);
    EXPECT_EQ(env.Gets(File("GBJG", "_ReportHistory.F10")), 1u);
    EXPECT_EQ(item->Side<f10::kHistorySide>()->Rows.front().Reason.Text(), platform::Utf8ToGb("定期报告"));
    item->SetDateListFile(f10::kChangeDatesFile);
    env.Settle();
    EXPECT_EQ(env.Gets(File("GBJG", "_ChangeDates.F10")), 2u);

    // The choices outlive the security.
    item->SetInnerCode(env.InnerCode("600016"));
    env.Settle();
    EXPECT_EQ(env.server->RequestsFor("/Stock/GBJG/600016/600016_ReportHistory.F10").size(), 1u);

    const std::uint32_t date = env.files.reportDates[1];
    item->SelectDate(date);
    env.Settle();
    EXPECT_EQ(item->Data()->Date, static_cast<std::int32_t>(date));
    EXPECT_EQ(item->Data()->Amounts[0], sim::SampleShareStructure(*env.market.Find("600016", common::kMarketShanghai))[0]);
}

TEST(HoldingItems, FundHoldingsOfTheLatestHalfYearAreFetchedFreshOthersFromTheCache) {
    F10Environment env;
    // A date list led by a year end, and both reports on the server and in the cache.
    sim::F10FileWriter list(4, 0);
    list.Body().U32(1);
    list.Body().U16(3);
    for (std::uint32_t date : {20251231u, 20250630u, 20250930u}) list.Body().U32(date);
    list.Save(env.ServerFile(File("JJCC", "_DateList.F10")));
    const std::string sample = env.ServerBytes(File("JJCC", "_" + std::to_string(env.files.reportDates[0]) + ".F10"));
    for (const char* date : {"20251231", "20250630", "20250930"}) {
        const std::string name = File("JJCC", std::string("_") + date + ".F10");
        WriteFile(env.ServerFile(name), sample);
        env.Cache(name, sample);
    }
    PageProbe probe;
    auto item = f10::NewFundHoldingsItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kHeldShareCode));
    env.Settle();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));
    env.Settle();
    // The history is asked for once the date list is known.
    EXPECT_EQ(env.Gets(File("JJCC", "_History.F10")), 1u);
    EXPECT_EQ(item->Side<f10::kHistorySide>()->Rows.size(), 4u);

    item->SelectDate(20251231);
    env.Settle();
    EXPECT_EQ(env.Gets(File("JJCC", "_20251231.F10")), 1u);
    EXPECT_EQ(item->Data()->Funds.size(), 5u);
    item->SelectDate(20250630);  // a half-year, but not the list's first date
    item->SelectDate(20250930);
    env.Settle();
    EXPECT_EQ(env.Gets(File("JJCC", "_20250630.F10")), 0u);
    EXPECT_EQ(env.Gets(File("JJCC", "_20250930.F10")), 0u);
    EXPECT_EQ(item->Data()->Funds.size(), 5u);
}

}  // namespace
