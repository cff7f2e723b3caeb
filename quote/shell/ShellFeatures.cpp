// The shell's registration with the command hub, and the list of every feature folder's.
#include "quote/shell/ShellFeatures.h"

#include <string>
#include <vector>

#include "quote/charts/grid/MultiGraphFeature.h"
#include "quote/charts/kline/KLineChartFeatures.h"
#include "quote/charts/minute/MinuteChartFeatures.h"
#include "quote/charts/window/ChartWindowFeature.h"
#include "quote/hub/HubServices.h"
#include "quote/lists/alerts/AlertMonitorFeature.h"
#include "quote/lists/boards/BoardsFeature.h"
#include "quote/lists/details/DetailsFeature.h"
#include "quote/lists/keyboardmenu/KeyboardMenuFeature.h"
#include "quote/lists/pricetable/PriceTableFeature.h"
#include "quote/lists/ranking/RankingFeature.h"
#include "quote/lists/statistics/StatisticsFeature.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/KLinePeriodCodes.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/fundamentals/FundamentalsHostFeatures.h"
#include "quote/shell/web/KeshTopWindow.h"
#include "quote/shell/web/StatPageWebView.h"
#include "quote/views/PlaceholderView.h"
#include "quote/views/orderbook/OrderBookView.h"

namespace velmora {
namespace {

// One typed code: what it runs, given the command hub and the text as typed.
struct TypedCommand {
    std::string code;
    // Takes the hub as an argument instead of capturing it, so the table can be built without one;
    // RegisterShellFeatures binds the hub to each row.
    std::function<void(TControlCenter& center, const std::string& typed)> run;
};

// A typed code of the command hub's own.
TypedCommand Own(std::string code, void (TControlCenter::*command)(const std::string&)) {
    // The typed text is passed on because several codes share one method, which can tell them
    // apart only by that text.
    return {std::move(code), [command](TControlCenter& center, const std::string& typed) { (center.*command)(typed); }};
}

// A typed code that hands a numbered command to the feature that owns it; the typed text goes
// along.
TypedCommand Numbered(std::string code, TCommand command) {
    return {std::move(code), [command](TControlCenter& center, const std::string& typed) {
                // A copy is filled in, since the captured command serves every later call and must
                // not keep the text of an earlier one. A row that sets its own text keeps it.
                TCommand withText = command;
                if (withText.text.empty()) withText.text = typed;
                center.Execute(withText);
            }};
}

// The program's typed codes, in the order the command table lists them.
std::vector<TypedCommand> TypedCommands() {
    using C = TCommandId;
    std::vector<TypedCommand> rows = {
        Own("01", &TControlCenter::CmdDealDetail),
        Numbered("03", {.id = C::ShowIndexChart}),
        Numbered("04", {.id = C::ShowIndexChart}),
        Numbered("05", {.id = C::ToggleMinuteKLine}),
        Own("06", &TControlCenter::CmdPriceList),
        Numbered("006", {.id = C::ShowMultiGraph}),
        Own("09", &TControlCenter::CmdF10),
        Own("10", &TControlCenter::CmdF9),
    };
    // These rows carry the same command id as "03" and "04" and no value, so the typed text added
    // by Numbered is all that distinguishes one index from another.
    for (const char* code : {"50", "100", "180", "300"}) rows.push_back(Numbered(code, {.id = C::ShowIndexChart}));
    rows.push_back(Numbered("08", {.id = C::CycleKLinePeriod}));
    // Periods count from 1 and the tables from 0: period 3 takes kPeriodCodes[2] and sends value
    // 3. Both tables therefore need at least seven entries, in period order.
    for (int period = 1; period <= 7; ++period) {
        rows.push_back(Numbered(kPeriodCodes[std::size_t(period - 1)], {.id = C::ShowKLinePeriod, .value = period}));
    }
    // A second spelling of the same seven commands, so a period's name and its code send the same
    // id and value.
    for (int period = 1; period <= 7; ++period) {
        rows.push_back(Numbered(kPeriodNames[std::size_t(period - 1)], {.id = C::ShowKLinePeriod, .value = period}));
    }
    for (const char* code : {"51", "61", "62", "63", "64"}) rows.push_back(Own(code, &TControlCenter::CmdPriceList));
    // No market number is passed separately; ShowRanking gets it as text, "81" to "89".
    for (int market = 81; market <= 89; ++market) rows.push_back(Own(std::to_string(market), &TControlCenter::ShowRanking));
    // "K0" is K-line and volume (layout 1), "K1" the full layout 0.
    constexpr int kLayoutOfTypedCode[] = {1, 0, 2, 3, 4};
    // k indexes kLayoutOfTypedCode, so a further typed code needs a further entry there. "K2" to
    // "K4" send their own digit.
    for (int k = 0; k <= 4; ++k) {
        rows.push_back(Numbered("K" + std::to_string(k), {.id = C::SetKLineLayout, .value = kLayoutOfTypedCode[k]}));
    }
    // The scheme number travels only inside the text, as in "C3", and CmdColorScheme has to take
    // it from there.
    for (int scheme = 1; scheme <= 5; ++scheme) {
        rows.push_back(Own("C" + std::to_string(scheme), &TControlCenter::CmdColorScheme));
    }
    return rows;
}

// The kinds of view with a window.
constexpr TChildWindowType kWindowKinds[] = {
    cwtGrid,    cwtGraph,     cwtMultiGraph,  cwtChart,   cwtDeal,      cwtIndexDeal,
    cwtDayLine, cwtStockInfo, cwtCompanyInfo, cwtDosMenu, cwtKeshIndex, cwtCGDSIndex,
};

}  // namespace

// Binds the typed rows, then the handlers for commands sent by views, then the placeholder views.
// The lambdas hold the hub by reference, so it must outlive whatever keeps them.
void RegisterShellFeatures(TControlCenter& center) {
    for (const TypedCommand& row : TypedCommands()) {
        // The function is copied out of the row because the table is a temporary that is gone
        // after this loop.
        center.AddCommand(row.code, [&center, run = row.run](const std::string& typed) { run(center, typed); });
    }
    // What the views and their parts ask of the command hub itself.
    using C = TCommandId;
    center.AddCommandHandler(C::ShowDealDetail, [&center](const TCommand&) { center.ShowDealDetail(); });
    center.AddCommandHandler(C::AddCustomStock, [&center](const TCommand& c) { center.AddCustomStock(c.code); });
    center.AddCommandHandler(C::ShowBelongBoards, [&center](const TCommand& c) { center.ShowBelongModul(c.code); });
    center.AddCommandHandler(C::ShowSystemBoards, [&center](const TCommand&) { center.ShowStockModul(); });
    center.AddCommandHandler(C::ShowCustomBoardManager, [&center](const TCommand&) { center.ShowCustomBoardManager(); });
    center.AddCommandHandler(C::ShowF10, [&center](const TCommand& c) { center.ShowF10Form(c.code); });
    center.AddCommandHandler(C::SelectSecurity, [&center](const TCommand& c) { center.SelectSecurity(c.code); });
    center.AddCommandHandler(C::ShowMarketList, [&center](const TCommand& c) { center.ShowMarketPriceTable(c.value); });
    center.AddCommandHandler(C::ShowCustomBoard, [&center](const TCommand& c) { center.ShowCustomBoard(c.value); });
    center.AddCommandHandler(C::ShowNewsInfo, [&center](const TCommand& c) {
        // The service is looked up when the command runs, not at registration; while the entry is
        // empty the command does nothing. The value carries the entry's position in the date
        // index, from and to the date range.
        if (center.Services().showNewsInfo) center.Services().showNewsInfo(c.code, c.value, c.from, c.to);
    });
    for (TChildWindowType type : kWindowKinds) {
        // The kind is captured by value, so each creator keeps its own caption after the loop has
        // moved on. Every call makes a new view.
        center.SetViewCreator(type, [type] { return new TPlaceholderView(ChildWindowCaption(type)); });
    }
    // The ranking popup has no kind of its own in kWindowKinds and borrows the caption of
    // cwtChart.
    center.SetRankingPopupCreator([] { return new TPlaceholderView(ChildWindowCaption(cwtChart)); });
}

void RegisterFeatures(TControlCenter& center) {
    // This has to stay first: run after the folders, it would put placeholders back over the views
    // they registered.
    RegisterShellFeatures(center);
    // The special charts say in the program's information box when the chart has no bars.
    RegisterChartWindow(center)->inform = [&center](const QString& text) {
        // Looked up at each message, so an empty inform entry just drops the text.
        if (center.Services().inform) center.Services().inform(MainCaption(), text);
    };
    RegisterMultiGraph(center);
    RegisterOrderBookFeature(center);
    // The hub is passed as a function, so ProgramHub() is called when the feature asks for it and
    // not during registration.
    RegisterMinuteChartFeatures(center, [] { return &ProgramHub(); });
    RegisterKLineChartFeatures(center, [] { return &ProgramHub(); });
    RegisterWebWindows(center);
    RegisterFundamentalsHosts(center);
    // The list folders register here, after the shell.
    RegisterAlertMonitor(center);
    RegisterKeyboardMenu(center);
    // Leads to the same ShowRanking that the typed codes "81" to "89" run, with the page as text.
    RegisterRanking(center, [&center](const std::string& page) { center.ShowRanking(page); });
    // The statistics feature hands its pages widget back through this callback, which is how the
    // hub comes to know the window.
    RegisterLevel2Statistics(center, MakeStatPageWebView, [&center](QWidget* pages) { center.SetLevel2StatWindow(pages); });
    RegisterPriceTable(center);
    RegisterDetailViews(center);
    // These four entries are handed over directly, not through a lambda that reads Services() at
    // each call as inform does above, so fill them in before registration.
    RegisterBoardLists(center, center.Services().runStockModul, center.Services().runBelongModul,
                       center.Services().runCustomBoardManager, center.Services().runOwnStockManager);
}

}  // namespace velmora
