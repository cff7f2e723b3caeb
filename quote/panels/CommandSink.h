// The commands the panels, charts and views hand up, by number, to whoever carries them out.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// What a command asks for. The feature that owns a command registers its handler with the command
// hub (IFeatureRegistry::AddCommandHandler); the parts that ask for it only know its number.
enum class TCommandId : std::uint16_t {
    // The command hub's own.
    ShowDealDetail,    // the deal details (or the K-line table) of the security on screen
    AddCustomStock,    // code
    ShowBelongBoards,  // the boards of `code`; 0: of the security on screen
    ShowF10,           // the fundamentals of `code`
    ShowNewsInfo,      // the info-mine entry `value` of `code`, listing the dates from..to
    SelectSecurity,    // `code`, chosen in a view's own search
    HideAlertMonitor,  // the floating alert-monitor window
    ShowAlertMonitor,  // the alert monitor, brought up
    ShowMarketList,    // the price table's market list `value`
    ShowCustomBoard,   // the custom board at position `value`
    ExitProgram,       // the main window's exit, which asks first
    ShowSystemBoards,  // the system board catalogue; a picked board goes to the price table
    ShowCustomBoardManager,  // the custom-board editor

    // The chart window's.
    ShowMinuteChart,        // of `code`
    ShowKLineChart,         // of `code`
    ShowSecurityChart,      // `code` in chart mode `value` (4 keeps the mode)
    ShowIndexChart,         // the minute chart of the index a typed code names (`text`: "03", "04", ...)
    ToggleMinuteKLine,      // minute chart <-> K-line chart
    SetKLinePeriod,         // `value` 1-7
    ShowKLinePeriod,        // the K-line chart at period `value` 1-7 (a typed period)
    CycleKLinePeriod,       // the next period of the chart or of the K-line table
    SetKLineLayout,         // `value` 0-4
    SetKLineStyle,          // `value` 0 candles, 1 American bars, 2 trend line
    SetIndexSuperposed,     // `value` 1 on, 0 off
    ToggleTechChip,         // the chip distribution on or off
    SetChipVisible,         // `value` 1 shows, 0 hides the chip distribution (no repaint)
    TechChipShown,          // the chart shows (`value` 1) or hides (0) its chips, for the menu
    SelectTech,             // indicator `text`; `value` 1 also shows the chart
    ShowTechParams,         // the parameter dialog of indicator or moving-average group `text`
    RunTechParam,           // the indicator parameter dialog of `text` (the program supplies it)
    RunMAConfig,            // the moving-average dialog of group `value` 1-5 (the program supplies it)
    SelectMAGroup,          // moving-average group `value` 0 (none) - 5
    ChooseMAGroup,          // the same, made the current group first (its menu entry)
    QuanForward,            // ex-rights adjustment on, forward
    QuanBackward,           // ex-rights adjustment on, backward
    SetAutoQuan,            // ex-rights adjustment `value` 1 on, 0 off
    ToggleQuanDirection,
    SetLineTool,            // drawing tool `value` 0 none .. 6 text
    SetCursorFollowsMouse,  // `value` 1 on
    ResetChartModes,
    ZoomIn,
    ZoomOut,
    ApplyVolumeMAParams,
    RepaintGraph,
    ShowOXChart,
    ShowSiDuChart,
    TogglePricePanel,
    RefreshPricePanel,
    DeleteDrawing,
    ChartEnter,  // Enter on the chart: the cursor bar's day, else minute <-> K-line chart

    // The multi-chart grid's.
    ShowMultiGraph,
    // The Level-2 statistics'.
    ShowLevel2StatPages,  // the statistics pages window, stay-on-top

    Count  // not a command: how many numbers there are
};

// One command with its arguments; a command reads only those its number names.
struct TCommand {
    TCommandId id{};
    std::int64_t code = 0;  // a security
    int value = 0;          // a period, layout, tool, group, switch ...
    std::string text{};     // an indicator name, a typed code
    std::int32_t from = 0;  // a date range (yyyymmdd)
    std::int32_t to = 0;
};

// Where the parts hand their commands: the command hub in the program, a recorder in tests.
class ICommandSink {
public:
    // Carries the command out; false when nobody has taken on its number.
    virtual bool Execute(const TCommand& command) = 0;

protected:
    ~ICommandSink() = default;
};

}  // namespace velmora
