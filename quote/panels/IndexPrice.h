// The index container of the chart window's price panel: market figures, minute list, small charts.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/ChartPanels.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"
#include "quote/panels/ChartMode.h"
#include "quote/panels/CommandSink.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora::indexprice {

// The index's figures under eighteen label lines (separators included).
class TIndexMarket : public TCustomDrawDataPanel {
public:
    TIndexMarket(TCanvas& canvas, IPanelHub& hub);
    void Paint() override;
    int PanelHeight() const { return height_; }
    int RowStep() const { return rowStep_; }
    // Rise, flat or fall colour index of a value against the code table's previous close.
    static int ValueColorIndex(float value, float prevClose);
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    int height_ = 0;
    int rowStep_ = 0;
    int separatorStep_ = 3;
    std::vector<TBookCell> cells_;
};

// The index's minutes of today, newest at the bottom; the opening-call minutes are left out.
class TIndexTrans : public TCustomDrawDataPanel {
public:
    static constexpr int kFirstListedMinute = 10;
    using TCustomDrawDataPanel::TCustomDrawDataPanel;
    void Paint() override;
    // The first record shown for `count` records and `rows` rows; count or more: nothing to show.
    static int FirstRecord(int count, int rows);
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    TPanelQuote snapshot_;
    std::vector<TBookCell> cells_;
};

enum TIndexTab : int { kTabMinutes, kTabTrend };

class TIndexPrice : public TCustomDrawDataPanel {
public:
    TIndexPrice(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers = ChartMakers());
    ~TIndexPrice() override;

    // Where the container's menu and double clicks go (nowhere while unset).
    ICommandSink* Commands = nullptr;
    // The chart window's mode: the trend tab shows the chart the window does not.
    std::uint8_t ChartMode = kMinuteMode;

    void SetSecurity(std::int64_t key) override;
    // The small chart shown (the index's day or its bars) takes its data from the cache and asks
    // the hub for the rest.
    void RefreshData() override;
    void SetColors(const ColorBlock& block) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick(int x, int y) override;
    void LayoutPanels();

    TIndexMarket& Market() const { return *market_; }
    TCustomDrawTabs& Tabs() const { return *tabs_; }
    TIndexTrans& MinuteList() const { return *minuteList_; }
    TIndexMinute& Minute() const { return *minute_; }
    TIndexHistory& History() const { return *history_; }

private:
    std::unique_ptr<TIndexMarket> market_;
    std::unique_ptr<TCustomDrawTabs> tabs_;
    std::unique_ptr<TIndexTrans> minuteList_;
    std::unique_ptr<TIndexMinute> minute_;
    std::unique_ptr<TIndexHistory> history_;
};

}  // namespace velmora::indexprice
