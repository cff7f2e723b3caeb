// The shell's registration with the command hub, and the list of every feature folder's.
#include "quote/shell/ShellFeatures.h"

#include <string>
#include <vector>

#include "quote/shell/ChartViews.h"
#include "quote/charts/kline/KLineChartFeatures.h"
#include "quote/charts/minute/MinuteChartFeatures.h"
#include "quote/hub/DataCenter.h"
#include "quote/shell/web/KeshTopWindow.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/KLinePeriodCodes.h"
#include "quote/shell/OrderBookView.h"
#include "quote/shell/PlaceholderView.h"
#include "quote/shell/fundamentals/FundamentalsHostFeatures.h"

namespace velmora {
namespace {

using Command = void (TControlCenter::*)(const std::string&);

struct TypedCommand {
    std::string code;
    Command command;
};

// In the order the command table lists them.
std::vector<TypedCommand> ShellCommands() {
    std::vector<TypedCommand> rows = {
        {"01", &TControlCenter::CmdDealDetail},
        {"03", &TControlCenter::ShowIndexMinuteChart},
        {"04", &TControlCenter::ShowIndexMinuteChart},
        {"05", &TControlCenter::CmdToggleChart},
        {"06", &TControlCenter::CmdPriceList},
        {"006", &TControlCenter::CmdMultiGraph},
        {"09", &TControlCenter::CmdF10},
        {"10", &TControlCenter::CmdF9},
    };
    for (const char* code : {"50", "100", "180", "300"}) rows.push_back({code, &TControlCenter::ShowIndexMinuteChart});
    rows.push_back({"08", &TControlCenter::CmdKLinePeriod});
    for (const char* code : kPeriodCodes) rows.push_back({code, &TControlCenter::CmdKLinePeriod});
    for (const char* code : kPeriodNames) rows.push_back({code, &TControlCenter::CmdKLinePeriod});
    for (const char* code : {"51", "61", "62", "63", "64"}) rows.push_back({code, &TControlCenter::CmdPriceList});
    for (int market = 81; market <= 89; ++market)
        rows.push_back({std::to_string(market), &TControlCenter::ShowRanking});
    for (int layout = 0; layout <= 4; ++layout)
        rows.push_back({"K" + std::to_string(layout), &TControlCenter::CmdKLineLayout});
    for (int scheme = 1; scheme <= 5; ++scheme)
        rows.push_back({"C" + std::to_string(scheme), &TControlCenter::CmdColorScheme});
    return rows;
}

// The kinds of view with a window.
constexpr TChildWindowType kWindowKinds[] = {
    cwtGrid,    cwtGraph,     cwtMultiGraph,  cwtChart,   cwtDeal,      cwtIndexDeal,
    cwtDayLine, cwtStockInfo, cwtCompanyInfo, cwtDosMenu, cwtKeshIndex, cwtCGDSIndex,
};

}  // namespace

void RegisterShellFeatures(TControlCenter& center) {
    for (const TypedCommand& row : ShellCommands()) {
        center.AddCommand(row.code,
                          [&center, command = row.command](const std::string& typed) { (center.*command)(typed); });
    }
    for (TChildWindowType type : kWindowKinds) {
        center.SetViewCreator(type, [type] { return new TPlaceholderView(ChildWindowCaption(type)); });
    }
    center.SetRankingPopupCreator([] { return new TPlaceholderView(ChildWindowCaption(cwtChart)); });
}

void RegisterFeatures(TControlCenter& center) {
    RegisterShellFeatures(center);
    RegisterChartViews(center);
    RegisterOrderBookFeature(center);
    RegisterMinuteChartFeatures(center, [] { return GetDataCenter(); });
    RegisterKLineChartFeatures(center, [] { return GetDataCenter(); });
    RegisterWebWindows(center);
    RegisterFundamentalsHosts(center);
    // The chart and list folders register here, after the shell, when they come.
}

}  // namespace velmora
