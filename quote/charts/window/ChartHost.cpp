// The chart window's composite chart: layout, paint, input routing and the periodic requests.
#include "quote/charts/window/ChartHost.h"

#include <cstdlib>

#include "platform/GbText.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Forwards the chart's data requests to the hub's services and runs a composite chart whose parts
// share one canvas. CreateGraphs has to run before layout, painting or input, since these
// dereference the parts it makes. Mode picks which of two charts, both laid out on the same
// rectangle, is painted and gets the mouse, while SetBounds recomputes the rectangles when the
// strip or the price panel opens or closes. Mouse handlers leave their outcome in public fields
// such as NeedRepaint and Cursor instead of painting. Cursor steps, wheel zooms and period changes
// on the K-line chart end in RequestMissingHistory, which fetches the bars the new view lacks.
void THubChartRequests::RequestMinutes(std::int64_t code) { hub_.Quotes().RequestMinutes(code); }
void THubChartRequests::RequestQuote(std::int64_t code) { hub_.Quotes().RequestQuote(code); }
void THubChartRequests::RequestPriceLevelDeals(std::int64_t code) { hub_.Level2().Request(TLevel2Service::PriceLevelDeals, code); }
void THubChartRequests::RequestOrderChip(std::int64_t code) { hub_.Level2Lists().Request(TLevel2ListService::OrderChips, code); }
void THubChartRequests::RequestHistory(std::uint8_t period, std::int64_t code) { hub_.Quotes().RequestHistory(period, code); }
// The Level-2 list requests take the code first and then the range, while this interface passes
// the range first. All three are integers, so a swapped order would compile without complaint.
void THubChartRequests::RequestHandRate(std::int32_t from, std::int32_t to, std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::HandRates, {code, from, to});
}
void THubChartRequests::RequestInnerOuter(std::int32_t from, std::int32_t to, std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::InnerOuter, {code, from, to});
}
// Unlike the neighbouring range calls, this one goes to a method of its own on the list service
// and passes its arguments in the interface's order.
void THubChartRequests::BuildRelativeChangeSeries(std::int32_t from, std::int32_t to, std::int64_t code) {
    hub_.Level2Lists().BuildRelativeChangeSeries(from, to, code);
}
void THubChartRequests::RequestBigOrders(std::int32_t from, std::int32_t to, std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::BigOrders, {code, from, to});
}
void THubChartRequests::RequestTractorNum(std::int32_t from, std::int32_t to, std::int64_t code) {
    hub_.Level2Lists().Request(TLevel2ListService::TractorNums, {code, from, to});
}
void THubChartRequests::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }
void THubChartRequests::RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) {
    hub_.Level2().RequestTicks(count, start, noBackFill, code);
}
void THubChartRequests::RequestInfoMines(std::int64_t code) { hub_.Info().RequestInfoMines(code); }
bool THubChartRequests::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }
// The code table holds names in GB bytes; the host shows them.
std::string THubChartRequests::SecurityName(std::int64_t code) const {
    return platform::GbToUtf8(hub_.Tables().GetSecurityName(code));
}
std::int64_t THubChartRequests::NextSecurity() { return hub_.Browse().NextSecurity(); }
std::int64_t THubChartRequests::PriorSecurity() { return hub_.Browse().PriorSecurity(); }
// Returns false both when there is no ticker book yet and when the book has no entry for the code,
// so callers need no null test of their own. Without a book the item is left untouched.
bool THubChartRequests::Item(std::int64_t code, common::TTickerbookItem& item) const {
    const auto& book = hub_.Tickerbook();
    return book && book->GetItemByInnerCode(item, code);
}

namespace {

constexpr std::int16_t kCursorSizeAll = -22;
constexpr std::int16_t kCursorVSplit = -15;

bool Inside(const TRect& r, int x, int y) { return PointInRect(r, x, y); }

// What the chart shows for a security the code table does not know: no quote, bars or minutes
// will come for it.
constexpr const char* kNoDataText = "没有该证券的行情数据";

}  // namespace

// Stores the references and makes no parts: the four part pointers stay null until CreateGraphs.
// The canvas and the requests object must outlive the host.
TGraphHolder::TGraphHolder(TCanvas& canvas, IChartRequests& requests, const TChartHostSources& sources)
    : canvas_(canvas), requests_(requests), sources_(sources) {}

TGraphHolder::~TGraphHolder() = default;

// The three source pointers are dereferenced here without a test, so they must be set. The parts
// get neither bounds nor colours from this method; SetBounds and SetColors have to follow it.
void TGraphHolder::CreateGraphs(std::int64_t code) {
    Security = code;
    SecurityName = requests_.SecurityName(code);
    pricePanel_ = std::make_unique<TPricePanelGraph>(canvas_, *sources_.panels, code);
    minuteChart_ = std::make_unique<TL2MinuteGraph>(canvas_, code, *sources_.minutes, *sources_.panels);
    klineChart_ = std::make_unique<charts::THistoryGraph>(canvas_, *sources_.klines, code);
    klineChart_->SetTechName(QStringLiteral("MACD"));
    strip_ = std::make_unique<TLevel2Window>(canvas_, *sources_.panels);
    strip_->SetSecurity(code);
    // The casts give the list one common pointer type. The strip is not in it, as it gets the
    // panel hub through its constructor.
    for (TBaseGraph* graph : {static_cast<TBaseGraph*>(pricePanel_.get()), static_cast<TBaseGraph*>(minuteChart_.get()),
                              static_cast<TBaseGraph*>(klineChart_.get())})
        graph->PanelHub = sources_.panels;
    // The callbacks capture this, which is sound because the host owns the strip and so outlives
    // it. A security picked in the strip takes the same path as one reached by the wheel.
    strip_->OnSecurityChosen = [this](TCustomDrawDataPanel&, const common::TTickerbookItem& item) {
        SecurityChosen(item);
    };
    // Opening or closing the strip changes where the charts end, so both events lay out the whole
    // host again on the unchanged bounds.
    strip_->OnUp = [this](TCustomDrawPanel&) { Relayout(); };
    strip_->OnDown = [this](TCustomDrawPanel&) { Relayout(); };
    // Must come after klineChart_ is made, because it writes into that chart's model.
    SetChipVisible(false);
}

// The colours are kept even before the parts exist, hence the tests. Paint reads the kept block
// for the background, the borders and the no-data text.
void TGraphHolder::SetColors(const ColorBlock& colors) {
    Colors = colors;
    if (pricePanel_) pricePanel_->SetColors(colors);
    if (minuteChart_) minuteChart_->SetColors(colors);
    if (klineChart_) klineChart_->SetColors(colors);
    if (strip_) strip_->SetColors(colors);
}

// The name is looked up again even for an unchanged code, so a name that has changed in the code
// table since is picked up. With a new code the parts switch first, then the strip goes back to
// the state its mode starts with: open for minutes, collapsed for K-lines. A strip the user had
// opened or closed by hand is therefore reset. No data is requested here.
void TGraphHolder::SetSecurity(std::int64_t code) {
    SecurityName = requests_.SecurityName(code);
    if (code == Security) return;
    Security = code;
    pricePanel_->SetSecurity(code);
    minuteChart_->SetSecurity(code);
    klineChart_->SetSecurity(code);
    strip_->SetSecurity(code);
    if (Mode == kMinuteMode) {
        strip_->PanelState = kPanelExpanded;
        Relayout();
    } else if (Mode == kKLineMode) {
        CollapseLevel2Window();
    }
}

// The strip's state has to be set before SetBounds, which reads it to find the bottom of the
// chart. This method requests no data either, so the caller follows it with RequestData.
void TGraphHolder::SetMode(std::uint8_t mode) {
    Mode = mode;
    pricePanel_->SetChartMode(mode);
    if (mode == kKLineMode) {
        CollapseLevel2Window();
    } else if (mode == kMinuteMode) {
        strip_->PanelState = kPanelExpanded;
        SetBounds(BoundsRect);
    }
}

void TGraphHolder::CollapseLevel2Window() {
    strip_->PanelState = kPanelCollapsed;
    SetBounds(BoundsRect);
}

// With bounds 0,0 to 1000,700, the price panel shown and the strip open, the chart ends at y 700 -
// 200 = 500 and x 1000 - 220 = 780, and the strip takes 0,505 to 779,700. With the strip collapsed
// only its tab row and 2 pixels are held back. The strip's PanelState and PricePanelVisible must
// be up to date before the call.
void TGraphHolder::SetBounds(const TRect& rect) {
    BoundsRect = rect;
    Left = rect.Left;
    Top = rect.Top;
    Right = rect.Right;
    Bottom = rect.Bottom;
    const int chartBottom =
        strip_->PanelState == kPanelCollapsed ? Bottom - strip_->TabBarHeight() - 2 : Bottom - kOpenStripHeight;
    // Set even while the panel is hidden, so a hit test on the panel has to check
    // PricePanelVisible first, as the mouse handlers do.
    panelRect_ = {Right - TPricePanelGraph::kWidth, Top, Right, Bottom - 1};
    pricePanel_->SetBoundsRect(panelRect_);
    const int chartRight = PricePanelVisible ? Right - kPanelColumn : Right;
    chartRect_ = {Left, Top, chartRight, chartBottom};
    minuteChart_->SetBoundsRect(chartRect_);
    klineChart_->SetBoundsRect(chartRect_);
    strip_->SetBoundsRect({Left, chartBottom + 5, PricePanelVisible ? Right - kPanelColumn - 1 : Right, Bottom});
    strip_->Layout();
}

// Parts are painted over the cleared background, then the no-data text, and the borders last so
// that no part covers them.
void TGraphHolder::Paint() {
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Colors[0];
    canvas_.FillRect(BoundsRect);
    if (PricePanelVisible) pricePanel_->Paint();
    if (Mode == kMinuteMode) {
        minuteChart_->Paint();
    } else if (Mode == kKLineMode) {
        // SetPeriod and SelectIndicator can leave the host and the model set at different times,
        // so the host's Period is pushed into the model before each K-line paint.
        klineChart_->Model.SetPeriod(Period);
        klineChart_->Paint();
    }
    // The strip is painted in its band whenever it has room (its tab row at least).
    if (strip_->Height() > 0) strip_->Paint();
    common::TTickerbookItem item;
    // A Security of 0 or less counts as none chosen and shows no text. The flag is recomputed at
    // each paint, so the text goes away once the code table knows the security.
    NoDataShown = Security > 0 && !requests_.Item(Security, item);
    if (NoDataShown) {
        canvas_.Font.Name = QStringLiteral("宋体");
        canvas_.Font.Size = 12;
        canvas_.Font.Color = Colors[6];
        canvas_.Brush.Style = bsClear;
        const QString text = QString::fromUtf8(kNoDataText);
        canvas_.TextOut((chartRect_.Left + chartRect_.Right - canvas_.TextWidth(text)) / 2,
                        (chartRect_.Top + chartRect_.Bottom - canvas_.TextHeight(text)) / 2, text);
    }
    canvas_.Pen.Mode = pmCopy;
    canvas_.Pen.Color = Colors[4];
    canvas_.Pen.Width = 2;
    canvas_.MoveTo(Left + 1, Top);
    canvas_.LineTo(Left + 1, Bottom);
    if (PricePanelVisible) {
        canvas_.MoveTo(panelRect_.Left - 1, panelRect_.Top);
        canvas_.LineTo(panelRect_.Left - 1, panelRect_.Bottom);
    }
    canvas_.MoveTo(Right - 1, Top);
    canvas_.LineTo(Right - 1, Bottom);
    // The borders were drawn 2 wide; the width is put back because the parts share this canvas and
    // its pen.
    canvas_.Pen.Width = 1;
}

void TGraphHolder::RequestMinuteData() { requests_.RequestMinutes(Security); }

void TGraphHolder::RequestHistoryData() { requests_.RequestHistory(Period, Security); }

// The chart lays itself out as its next paint will and asks for more bars when those it has do
// not fill it or end before the trade date.
void TGraphHolder::RequestMissingHistory() {
    if (Mode != kKLineMode) return;
    charts::TKLineModel& model = klineChart_->Model;
    model.SetPeriod(Period);
    // The model needs the period and the area before Prepare, and WantsHistory is read only after
    // it; otherwise the answer would describe an earlier layout.
    model.Bounds = klineChart_->OuterRect();
    model.Prepare();
    if (model.WantsHistory) RequestHistoryData();
}

// An index gets its minutes requested, other securities their ticks. A hidden panel asks for
// nothing, which saves the requests on each periodic refresh.
void TGraphHolder::RefreshPricePanel() {
    if (!PricePanelVisible) return;
    if (requests_.IsIndex(Security))
        requests_.RequestMinutes(Security);
    else
        requests_.RequestTicks(50, -1, true, Security);
    pricePanel_->RefreshStockPanel();
}

// Asks for what the current mode shows, then for what both modes need. The order counts: the strip
// must follow the quote in minute mode, and its second call further down is skipped there so that
// it is not refreshed twice.
void TGraphHolder::RequestData() {
    if (Mode == kMinuteMode) {
        requests_.RequestMinutes(Security);
        requests_.RequestQuote(Security);
        // The strip's queues right behind the quote, ahead of anything that lets the market move
        // on (the market indexes' quotes): the queue shown beside the book is the book's moment's.
        strip_->RefreshData();
        requests_.RequestPriceLevelDeals(Security);
        requests_.RequestOrderChip(Security);
    } else if (Mode == kKLineMode) {
        const charts::TKLineModel& model = klineChart_->Model;
        // Periods 1 to 3 ask for the quote and perhaps a Level-2 series, 4 to 7 for minutes and
        // the quote. Any other period goes straight to the history check.
        if (model.Period >= 1 && model.Period <= 3) {
            requests_.RequestQuote(Security);
            // The Level-2 series are daily: week and month bars ask for the quote only.
            const std::string& name = model.Period == 1 ? model.TechName : std::string();
            // The range is that of the bars the model holds now; RequestMissingHistory prepares
            // the model only further down. An indicator without a branch here needs no extra
            // series from this method.
            const auto from = static_cast<std::int32_t>(model.GetFirstVisibleDate());
            const auto to = static_cast<std::int32_t>(model.GetLastVisibleDate());
            if (name == "VOLER")
                requests_.RequestHandRate(from, to, Security);
            else if (name == "BVSV" || name == "LBSB")
                requests_.RequestInnerOuter(from, to, Security);
            else if (name == "CI")
                requests_.BuildRelativeChangeSeries(from, to, Security);
            else if (name == "BBOBSO")
                requests_.RequestBigOrders(from, to, Security);
            else if (name == "TBTS")
                requests_.RequestTractorNum(from, to, Security);
        } else if (model.Period >= 4 && model.Period <= 7) {
            requests_.RequestMinutes(Security);
            requests_.RequestQuote(Security);
        }
        // Runs for every period, whichever branch was taken above, and sends a request only if the
        // model lacks bars.
        RequestMissingHistory();
        klineChart_->Model.RequestSuperposedIndex();
    }
    requests_.RequestMarketIndexes();
    RefreshPricePanel();
    if (Mode != kMinuteMode) strip_->RefreshData();
    // The first call finds 0, sends the request and sets 1. The next nine calls count from 1 to
    // 10, and the eleventh finds 10 and sends it again, so the request goes out on one call in
    // ten.
    if (RefreshCount % 10 == 0) {
        RefreshCount = 1;
        requests_.RequestInfoMines(Security);
    } else {
        ++RefreshCount;
    }
}

// The callback runs first, because RequestData asks for whatever Security holds and this method
// does not change it. The owner is expected to call SetSecurity from the callback; without that
// the requests would be for the old security.
void TGraphHolder::SecurityChosen(const common::TTickerbookItem& item) {
    if (OnSecurityChosen) OnSecurityChosen(item);
    RequestData();
}

void TGraphHolder::SetPricePanelVisible(bool visible) {
    if (visible == PricePanelVisible) return;
    PricePanelVisible = visible;
    SetBounds(BoundsRect);
}

TBaseGraph& TGraphHolder::CurrentChart() const {
    return Mode == kKLineMode ? static_cast<TBaseGraph&>(*klineChart_) : static_cast<TBaseGraph&>(*minuteChart_);
}

// An active drawing tool takes every press, wherever it lands. A press on the strip ends here and
// leaves NeedRepaint as it was; in the other cases NeedRepaint is overwritten with the chart's own
// answer.
void TGraphHolder::MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) {
    // The press position is kept for MouseMove, which measures the length of a drag from it.
    DownX = x;
    DownY = y;
    if (GetDrawTool() != 0) {
        klineChart_->MouseDown(sender, button, shift, x, y);
        return;
    }
    if (PricePanelVisible && pricePanel_->PtInGraph(x, y)) {
        pricePanel_->MouseDown(sender, button, shift, x, y);
    } else if (strip_->Visible && Inside(strip_->BoundsRect(), x, y)) {
        strip_->MouseDown(button, shift, x, y);
        return;
    }
    if (Mode == kKLineMode) {
        // Cleared before the press is passed on, so that a wish left from an earlier event is not
        // taken for this one.
        klineChart_->RepaintWanted = false;
        if (klineChart_->PtInGraph(x, y)) klineChart_->MouseDown(sender, button, shift, x, y);
        NeedRepaint = klineChart_->RepaintWanted;
    } else {
        minuteChart_->Handled = 0;
        if (minuteChart_->PtInGraph(x, y)) minuteChart_->MouseDown(sender, button, shift, x, y);
        NeedRepaint = minuteChart_->RepaintWanted();
    }
}

// Exactly one of the first branches handles the move and picks the cursor: drawing tool, price
// panel, then the chart of the mode. The strip is tested last and on its own, so its cursor wins
// wherever the pointer is over it.
void TGraphHolder::MouseMove(QWidget* sender, TShiftState shift, int x, int y) {
    MoveX = x;
    MoveY = y;
    if (GetDrawTool() != 0) {
        klineChart_->MouseMove(sender, shift, x, y);
        Cursor = klineChart_->CursorShape;
    } else if (PricePanelVisible && pricePanel_->PtInGraph(x, y)) {
        pricePanel_->MouseMove(sender, shift, x, y);
        Cursor = pricePanel_->Cursor;
    } else if (Mode == kMinuteMode) {
        TL2MinuteGraph& chart = *minuteChart_;
        chart.Handled = 0;
        if (chart.PtInGraph(x, y)) chart.MouseMove(sender, shift, x, y);
        Cursor = chart.IsOverInfoBox(x, y) ? kCursorSizeAll : crDefault;
        NeedRepaint = chart.RepaintWanted();
        int index = -1;
        // Tested after the info box, so a marker under the pointer replaces the box's cursor with
        // the hand.
        if (chart.HitInfoMineMarker(x, y, index)) Cursor = crHandPoint;
    } else if (Mode == kKLineMode) {
        charts::THistoryGraph& chart = *klineChart_;
        if (chart.PtInGraph(x, y)) chart.MouseMove(sender, shift, x, y);
        switch (chart.Model.MouseMode) {
        case charts::mmDataTip:
        case charts::mmRegionBox:
            Cursor = crHandPoint;
            NeedRepaint = true;
            break;
        case charts::mmSplit:
            Cursor = kCursorVSplit;
            NeedRepaint = true;
            break;
        case charts::mmDrag:
            // Small movements do not count as a drag. After a press at x 100, moving to 104
            // changes nothing, while 105 or 95 shows the hand and asks for a repaint. Vertical
            // movement is not looked at.
            if (std::abs(MoveX - DownX) >= 5) {
                Cursor = crHandPoint;
                NeedRepaint = true;
            }
            break;
        case charts::mmIdle: {
            int index = -1;
            std::string name;
            // The order settles overlaps: a box that can be moved comes before markers and titles,
            // and those before the pane split, which is tested by height alone.
            if (chart.HitDataTip(x, y) || chart.HitRegionBox(x, y))
                Cursor = kCursorSizeAll;
            else if (chart.HitQuanMarker(x, y, index) || chart.HitIndicatorTitle(x, y, name))
                Cursor = crHandPoint;
            else if (chart.HitPaneSplit(y))
                Cursor = kCursorVSplit;
            else
                Cursor = crDefault;
            if (chart.Model.CursorFollowsMouse) NeedRepaint = true;
            break;
        }
        default:
            break;
        }
    }
    if (strip_->Visible && Inside(strip_->BoundsRect(), x, y)) {
        strip_->MouseMove(shift, x, y);
        Cursor = strip_->Cursor;
    }
}

// There is no test of the position, unlike in MouseDown: the chart must hear of the release even
// outside its area, or a drag begun inside it would not end.
void TGraphHolder::MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) {
    if (GetDrawTool() != 0)
        klineChart_->MouseUp(sender, button, shift, x, y);
    else
        CurrentChart().MouseUp(sender, button, shift, x, y);
    RequestMissingHistory();  // a drag may have scrolled to the first bar
    NeedRepaint = true;
}

void TGraphHolder::Click(QWidget* sender, int x, int y) {
    if (Mode == kMinuteMode) {
        int index = -1;
        minuteChart_->MarkerSelected = minuteChart_->HitInfoMineMarker(x, y, index);
    } else if (Mode == kKLineMode) {
        // Both results are cleared first, so after a click elsewhere the window does not act on an
        // indicator title hit earlier.
        TechNameHit = false;
        ClickedTechName.clear();
        std::string name;
        int index = -1;
        if (klineChart_->HitIndicatorTitle(x, y, name)) {
            TechNameHit = true;
            ClickedTechName = name;
            klineChart_->MouseUp(sender, TMouseButton::mbLeft, 0, x, y);
        } else {
            klineChart_->MineHover = klineChart_->HitInfoMineMarker(x, y, index);
        }
    }
}

void TGraphHolder::DblClick(QWidget* sender, int x, int y) {
    NeedRepaint = false;
    QuanMarkerHit = false;
    if (PricePanelVisible && pricePanel_->PtInGraph(x, y)) {
        pricePanel_->DblClick(sender, x, y);
        return;
    }
    if (Mode == kMinuteMode) {
        InfoMineHit = false;
        InfoMineIndex = -1;
        int index = -1;
        InfoMineHit = minuteChart_->HitInfoMineMarker(x, y, index);
        if (InfoMineHit) InfoMineIndex = index;
        minuteChart_->MarkerSelected = InfoMineHit;
    } else if (Mode == kKLineMode) {
        charts::THistoryGraph& chart = *klineChart_;
        // For an index the quan markers are not tested. For other securities a hit ends the
        // method, so one double click does not also zoom into a region.
        if (!requests_.IsIndex(Security)) {
            QuanMarkerIndex = -1;
            int index = -1;
            if (chart.HitQuanMarker(x, y, index)) {
                QuanMarkerHit = true;
                QuanMarkerIndex = index;
                return;
            }
        }
        if (chart.Model.RegionSelected) {
            chart.Model.ZoomToRegion();
            NeedRepaint = true;
        }
        InfoMineHit = false;
        InfoMineIndex = -1;
        int index = -1;
        InfoMineHit = chart.HitInfoMineMarker(x, y, index);
        if (InfoMineHit) InfoMineIndex = index;
        chart.MineHover = InfoMineHit;
    }
}

void TGraphHolder::StepSecurity(bool next) {
    const std::int64_t code = next ? requests_.NextSecurity() : requests_.PriorSecurity();
    common::TTickerbookItem item;
    // The browse list has already moved when this test is made. A 0 from an empty list, or a code
    // the ticker book does not know, leaves the chart as it is.
    if (code != 0 && requests_.Item(code, item)) SecurityChosen(item);
}

void TGraphHolder::Wheel(bool down, TPoint pos, bool& handled) {
    if (GetDrawTool() != 0) return;
    if (PricePanelVisible && pricePanel_->PtInGraph(pos.X, pos.Y)) {
        NeedRepaint = true;
        StepSecurity(down);
    }
    if (Mode == kMinuteMode) {
        // In minute mode the wheel steps through the browse list, and handled reports whether the
        // pointer was on the chart. On the K-line chart the same wheel zooms: down shows more
        // bars, up fewer.
        handled = minuteChart_->PtInGraph(pos.X, pos.Y);
        if (handled) {
            StepSecurity(down);
            NeedRepaint = true;
        }
    } else if (Mode == kKLineMode && klineChart_->PtInGraph(pos.X, pos.Y)) {
        if (down)
            klineChart_->Model.ZoomOut();
        else
            klineChart_->Model.ZoomIn();
        RequestMissingHistory();
        NeedRepaint = true;
    }
}

// Ignored outside K-line mode, so a caller that changes both has to call SetMode before SetPeriod.
void TGraphHolder::SetPeriod(std::uint8_t period) {
    if (Mode != kKLineMode) return;
    Period = period;
    klineChart_->Model.SetPeriod(period);
    RequestMissingHistory();
}

void TGraphHolder::SetChipVisible(bool visible) {
    ChipVisible = visible;
    klineChart_->Model.ShowChip = visible;
}

// Choosing an indicator also switches to the K-line chart, as indicators belong to it; the price
// panel is told of the mode too.
void TGraphHolder::SelectIndicator(const std::string& name) {
    IndicatorName = name;
    Mode = kKLineMode;
    pricePanel_->SetChartMode(Mode);
    klineChart_->SetTechName(QString::fromStdString(name));
}

void TGraphHolder::SelectMAGroup(int group) { klineChart_->Model.SelectMAGroup(group); }

void TGraphHolder::SetWindowLayout(int layout) { klineChart_->Model.Layout = static_cast<std::uint8_t>(layout); }

void TGraphHolder::SetIndexSuperposed(bool on) {
    klineChart_->Model.IndexSuperposed = on;
    // Called for off as well as on, after the flag is set, so the model acts on the new state.
    klineChart_->Model.RequestSuperposedIndex();
}

// The flag is kept twice: GetAutoQuan reads the host's copy, the chart uses the model's. Both must
// be changed together.
void TGraphHolder::SetAutoQuan(bool on) {
    AutoQuan = on;
    klineChart_->Model.AutoQuan = on;
}

void TGraphHolder::SetQuanDirection(int direction) {
    klineChart_->Model.SetQuanDirection(static_cast<std::uint8_t>(direction));
}

void TGraphHolder::SetManualQuanDate(std::int32_t date) {
    klineChart_->Model.ManualQuanDate = static_cast<std::uint32_t>(date);
}

void TGraphHolder::DeleteSelectedDrawing() {
    if (GetDrawTool() != 0) klineChart_->DeleteSelectedDrawing();
}

// True means that there was no cursor or region left to take away, false that this call removed
// one. In K-line mode each call removes a single thing: with a region and a cursor shown, the
// first call drops the region, the second the cursor, and the third returns true. An active
// drawing tool is dropped along the way without affecting the result.
bool TGraphHolder::CancelCursor() {
    if (Mode == kMinuteMode) {
        if (!minuteChart_->CursorShown) return true;
        minuteChart_->CursorShown = false;
        return false;
    }
    charts::TKLineModel& model = klineChart_->Model;
    if (GetDrawTool() != 0) SetDrawTool(0);
    if (model.RegionSelected) {
        model.RegionSelected = false;
        return false;
    }
    if (model.CursorShown) {
        model.SetCursorShown(false);
        return false;
    }
    return true;
}

void TGraphHolder::OpenCursorBar() {
    if (Mode != kKLineMode) return;
    // A selected region takes precedence over the cursor's bar, so the same key zooms while a
    // region is marked.
    if (klineChart_->Model.RegionSelected)
        klineChart_->Model.ZoomToRegion();
    else
        klineChart_->OpenCursorBarMinutes();
}

// Copies the indicator name back from the model, so that GetIndicatorName agrees with the chart
// whatever the move did to it.
void TGraphHolder::AfterKLineMove() {
    IndicatorName = klineChart_->Model.TechName;
    RequestMissingHistory();
}

void TGraphHolder::GoLast() {
    if (Mode == kMinuteMode) {
        minuteChart_->GoLast();
        return;
    }
    klineChart_->Model.GoLast();
    AfterKLineMove();
}

void TGraphHolder::GoFirst() {
    if (Mode == kMinuteMode) {
        minuteChart_->GoFirst();
        return;
    }
    klineChart_->Model.GoFirst();
    AfterKLineMove();
}

void TGraphHolder::CursorLeft(common::TShiftState shift) {
    if (Mode == kMinuteMode) {
        minuteChart_->CursorLeft();
        return;
    }
    // The model takes a plain flag, so the shift state is reduced here to whether Ctrl is held.
    // The step may reach past the loaded bars, hence the history check after it.
    klineChart_->Model.CursorLeft((shift & common::ssCtrl) != 0);
    RequestMissingHistory();
}

void TGraphHolder::CursorRight(common::TShiftState shift) {
    if (Mode == kMinuteMode) {
        minuteChart_->CursorRight();
        return;
    }
    klineChart_->Model.CursorRight((shift & common::ssCtrl) != 0);
    RequestMissingHistory();
}

void TGraphHolder::ZoomIn() {
    if (Mode != kKLineMode) return;
    klineChart_->Model.ZoomIn();
    RequestMissingHistory();
}

void TGraphHolder::ZoomOut() {
    if (Mode != kKLineMode) return;
    klineChart_->Model.ZoomOut();
    RequestMissingHistory();
}

}  // namespace velmora
