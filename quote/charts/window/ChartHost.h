// The chart window's composite chart: price panel, minute chart, K-line chart and Level-2 strip on
// one canvas, with their layout, input routing and periodic data requests.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "common/Tickerbook.h"
#include "quote/charts/kline/HistoryGraph.h"
#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/panels/Level2Window.h"
#include "quote/panels/PricePanelGraph.h"
#include "quote/charts/window/GraphHolder.h"

namespace velmora {

// Declares a composite chart and the narrow interface through which it asks for market data. The
// host owns its four parts, reads their content through the pointers in TChartHostSources and
// sends requests through IChartRequests, which THubChartRequests carries out on the hub. The chart
// window creates the host, calls CreateGraphs once, then sets colours and bounds and passes on
// paint and mouse events. Results of those events come back in public fields, while the chart
// commands reach the same object through IGraphHolder.
class IHubServices;

// What the host asks of the market data hub; a table of calls so that tests can record them.
class IChartRequests {
public:
    virtual ~IChartRequests() = default;
    virtual void RequestMinutes(std::int64_t code) = 0;
    virtual void RequestQuote(std::int64_t code) = 0;
    virtual void RequestPriceLevelDeals(std::int64_t code) = 0;
    virtual void RequestOrderChip(std::int64_t code) = 0;
    virtual void RequestHistory(std::uint8_t period, std::int64_t code) = 0;
    // For this and the other range requests the host passes the dates of the first and last
    // visible bar, narrowed to 32 bits.
    virtual void RequestHandRate(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual void RequestInnerOuter(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual void BuildRelativeChangeSeries(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual void RequestBigOrders(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual void RequestTractorNum(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual void RequestMarketIndexes() = 0;
    virtual void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) = 0;
    virtual void RequestInfoMines(std::int64_t code) = 0;
    // Decides whether the price panel's refresh asks for minutes or ticks, and whether a double
    // click looks for quan markers.
    virtual bool IsIndex(std::int64_t code) const = 0;
    virtual std::string SecurityName(std::int64_t code) const = 0;  // UTF-8
    // Steps the browse list; the new inner code (0 when the list is empty).
    virtual std::int64_t NextSecurity() = 0;
    virtual std::int64_t PriorSecurity() = 0;
    // False means the security is unknown: the host then paints its no-data text and the wheel
    // does not move to that security. The item may be used only after true.
    virtual bool Item(std::int64_t code, common::TTickerbookItem& item) const = 0;
};

// The requests over the program's hub.
class THubChartRequests final : public IChartRequests {
public:
    explicit THubChartRequests(IHubServices& hub) : hub_(hub) {}
    void RequestMinutes(std::int64_t code) override;
    void RequestQuote(std::int64_t code) override;
    void RequestPriceLevelDeals(std::int64_t code) override;
    void RequestOrderChip(std::int64_t code) override;
    void RequestHistory(std::uint8_t period, std::int64_t code) override;
    void RequestHandRate(std::int32_t from, std::int32_t to, std::int64_t code) override;
    void RequestInnerOuter(std::int32_t from, std::int32_t to, std::int64_t code) override;
    void BuildRelativeChangeSeries(std::int32_t from, std::int32_t to, std::int64_t code) override;
    void RequestBigOrders(std::int32_t from, std::int32_t to, std::int64_t code) override;
    void RequestTractorNum(std::int32_t from, std::int32_t to, std::int64_t code) override;
    void RequestMarketIndexes() override;
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) override;
    void RequestInfoMines(std::int64_t code) override;
    bool IsIndex(std::int64_t code) const override;
    std::string SecurityName(std::int64_t code) const override;
    std::int64_t NextSecurity() override;
    std::int64_t PriorSecurity() override;
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override;

private:
    // Held by reference, so the hub must outlive this object.
    IHubServices& hub_;
};

// The read interfaces the parts draw from.
struct TChartHostSources {
    // The null defaults are only a starting value: CreateGraphs dereferences all three pointers.
    IPanelHub* panels = nullptr;
    IMinuteChartHub* minutes = nullptr;
    charts::IKLineSource* klines = nullptr;
};

// Inline members that reach into a chart or the strip have no null test, so even simple getters
// such as GetDrawTool may be called only after CreateGraphs.
class TGraphHolder final : public IGraphHolder {
public:
    // Height of the open strip, taken from the bottom of the bounds; the charts end where it
    // begins.
    static constexpr int kOpenStripHeight = 200;
    // Width taken from the charts and the strip while the price panel is shown. The panel itself
    // is placed by its own width constant, so the two have to fit together.
    static constexpr int kPanelColumn = 220;

    TGraphHolder(TCanvas& canvas, IChartRequests& requests, const TChartHostSources& sources);
    ~TGraphHolder() override;

    // Counts RequestData calls to space out the info mine request. Starting at 0 makes the first
    // call send it.
    int RefreshCount = 0;
    // The last rectangle given to SetBounds, kept so that a change of strip, panel or mode can lay
    // out again without asking the window.
    TRect BoundsRect;
    std::int16_t Cursor = 0;
    std::int64_t Security = 0;
    std::string SecurityName;
    std::string IndicatorName;
    std::uint8_t Mode = kMinuteMode;
    int Bottom = 0, Left = 0, Top = 0, Right = 0;
    bool ChipVisible = false;
    int DownX = 0, DownY = 0, MoveX = 0, MoveY = 0;
    // Set by the mouse handlers for the window to read after the event. The host does not repaint
    // by itself, and Paint does not clear the flag.
    bool NeedRepaint = false;
    bool NoDataShown = false;  // the last paint said that the code table does not know the security
    bool PricePanelVisible = true;
    // Only stored and returned here. Layout, painting and hit tests go by PricePanelVisible.
    bool PricePanelWanted = true;
    // Kept while the minute chart is shown and passed to the K-line model before it is prepared or
    // painted.
    std::uint8_t Period = kFirstPeriod;
    bool AutoQuan = false;
    // Means something only while QuanMarkerHit is true; -1 stands for no marker. InfoMineIndex
    // goes with InfoMineHit in the same way.
    int QuanMarkerIndex = -1;
    bool QuanMarkerHit = false;
    int InfoMineIndex = -1;
    bool InfoMineHit = false;
    // The title hit by the last click on the K-line chart, empty if there was none; TechNameHit
    // tells the two apart.
    std::string ClickedTechName;
    bool TechNameHit = false;
    ColorBlock Colors{};
    // May be empty. It runs before the data requests of SecurityChosen, which read Security
    // afterwards.
    std::function<void(const common::TTickerbookItem& item)> OnSecurityChosen;

    // Creates the four parts on the code; once, by the chart window.
    void CreateGraphs(std::int64_t code);
    TPricePanelGraph& PricePanel() const { return *pricePanel_; }
    TL2MinuteGraph& MinuteChart() const { return *minuteChart_; }
    charts::THistoryGraph& KLineChart() const { return *klineChart_; }
    TLevel2Window& Level2Strip() const { return *strip_; }

    void SetColors(const ColorBlock& colors);
    void SetBounds(const TRect& rect);
    void Paint();
    // Run this after changing the strip's PanelState directly, since the rectangles do not follow
    // by themselves.
    void Relayout() { SetBounds(BoundsRect); }
    void CollapseLevel2Window();
    void SecurityChosen(const common::TTickerbookItem& item);
    void RequestMinuteData();
    void RequestHistoryData();
    // Asks for the bars the K-line chart lacks to fill its area (nothing in minute mode).
    void RequestMissingHistory();

    void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(QWidget* sender, TShiftState shift, int x, int y);
    void MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y);
    void DblClick(QWidget* sender, int x, int y);
    void Click(QWidget* sender, int x, int y);
    void MouseWheelDown(TShiftState shift, TPoint pos, bool& handled) { Wheel(true, pos, handled); }
    void MouseWheelUp(TShiftState shift, TPoint pos, bool& handled) { Wheel(false, pos, handled); }
    // Reads the model's flag directly, so it can be true while the minute chart is the one shown.
    bool IsRegionSelected() const { return klineChart_->Model.RegionSelected; }
    void SetDrawingHostForm(QWidget* form) { klineChart_->SetDrawingHostForm(form); }

    // IGraphHolder
    std::uint8_t GetMode() const override { return Mode; }
    void SetMode(std::uint8_t mode) override;
    std::uint8_t GetPeriod() const override { return Period; }
    void SetPeriod(std::uint8_t period) override;
    std::int64_t GetSecurity() const override { return Security; }
    void SetSecurity(std::int64_t code) override;
    std::string GetIndicatorName() const override { return IndicatorName; }
    bool GetChipVisible() const override { return ChipVisible; }
    void SetChipVisible(bool visible) override;
    bool GetPricePanelShown() const override { return PricePanelVisible; }
    void SetPricePanelVisible(bool visible) override;
    bool GetPricePanelWanted() const override { return PricePanelWanted; }
    void SetPricePanelWanted(bool wanted) override { PricePanelWanted = wanted; }
    void RequestData() override;
    void RefreshPricePanel() override;
    void SelectIndicator(const std::string& name) override;
    void SelectMAGroup(int group) override;
    int GetWindowLayout() const override { return klineChart_->Model.Layout; }
    void SetWindowLayout(int layout) override;
    int GetKLineStyle() const override { return klineChart_->Model.BarStyle; }
    // The model stores the style in one byte, so values outside 0 to 255 would be cut down by the
    // cast.
    void SetKLineStyle(int style) override { klineChart_->Model.BarStyle = static_cast<std::uint8_t>(style); }
    bool GetIndexSuperposed() const override { return klineChart_->Model.IndexSuperposed; }
    void SetIndexSuperposed(bool on) override;
    bool GetAutoQuan() const override { return AutoQuan; }
    void SetAutoQuan(bool on) override;
    int GetQuanDirection() const override { return klineChart_->Model.QuanDirection; }
    void SetQuanDirection(int direction) override;
    void SetManualQuanDate(std::int32_t date) override;
    // 0 means no tool. Any other value sends mouse presses, moves and releases to the K-line chart
    // and turns the wheel off.
    int GetDrawTool() const override { return klineChart_->GetDrawTool(); }
    void SetDrawTool(int tool) override { klineChart_->SetDrawTool(static_cast<std::uint8_t>(tool)); }
    void DeleteSelectedDrawing() override;
    bool CancelCursor() override;
    bool IsCursorShown() const override { return klineChart_->Model.CursorShown; }
    void OpenCursorBar() override;
    void GoLast() override;
    void GoFirst() override;
    void CursorLeft(common::TShiftState shift) override;
    void CursorRight(common::TShiftState shift) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void SetCursorFollowsMouse(bool on) override { klineChart_->Model.CursorFollowsMouse = on; }
    void ResetChart() override { klineChart_->ResetChart(); }
    void ReloadVolumeMA() override { klineChart_->Model.ReloadVolumeMA(); }

    // The rectangle of the shown chart (both charts share it).
    TRect ChartRect() const { return chartRect_; }
    TRect StripRect() const { return strip_->BoundsRect(); }
    TRect PanelRect() const { return panelRect_; }

private:
    // Any mode other than K-line gives the minute chart.
    TBaseGraph& CurrentChart() const;
    void Wheel(bool down, TPoint pos, bool& handled);
    void StepSecurity(bool next);
    void AfterKLineMove();

    TCanvas& canvas_;
    IChartRequests& requests_;
    TChartHostSources sources_;
    // The host is the sole owner of the parts. They are destroyed in reverse order, so the strip,
    // whose callbacks point back to the host, goes first.
    std::unique_ptr<TPricePanelGraph> pricePanel_;
    std::unique_ptr<TL2MinuteGraph> minuteChart_;
    std::unique_ptr<charts::THistoryGraph> klineChart_;
    std::unique_ptr<TLevel2Window> strip_;
    // Written by SetBounds alone and empty of meaning before its first call.
    TRect chartRect_, panelRect_;
};

}  // namespace velmora
