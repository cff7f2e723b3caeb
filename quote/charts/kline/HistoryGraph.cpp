// The K-line chart: painting, input, hit tests and pop-up menus.
#include "quote/charts/kline/HistoryGraph.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/GbText.h"
#include "quote/charts/kline/DenseColumns.h"
#include "platform/Paths.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"
#include "platform/qt/Utf8Text.h"

namespace velmora::charts {

namespace {

// The zigzag and Z-line switches of the main menu, which the chart carries out itself.
constexpr int kTagZigZag = 1910;
// Both tags lie outside the values MenuCommandForTag knows, so PopupMenuClick has to test for them
// before it asks for a command. They also stay clear of the indicator range 1801 to 1899, where a
// tag would be taken for the choice of an indicator.
constexpr int kTagZLine = 1920;

const char* const kPeriodNames[] = {"", "日K线", "周K线", "月K线", "5分钟K线", "15分钟K线", "30分钟K线", "60分钟K线", "自定义"};
const char* const kPeriodUnits[] = {"", "日", "周", "月", "分钟", "分钟", "分钟", "分钟", ""};
// Minutes in one bar, by period number. The zeros belong to periods that count in days, weeks or
// months; DrawRangeTitle reads this table in its branch for periods above kPeriodMonth.
constexpr int kMinutesPerBar[] = {0, 0, 0, 0, 5, 15, 30, 60};

using platform::U;

// A number with `decimals` decimals; a value that rounds to zero reads "0", never "-0".
QString ScaleText(double value, int decimals) {
    // The sign is judged on the rounded text, not on the value: -0.004 with two decimals prints as
    // "-0.00", whose digits read back as zero, so the result is "0.00". The same value with three
    // decimals keeps its sign and gives "-0.004".
    const QString text = QString::number(value, 'f', decimals);
    return text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0 ? text.mid(1) : text;
}

// FormatFloat for the chart's pictures: digits after the point as the picture has them, signed as
// the scale labels are.
QString FormatFloat(const char* picture, double value) {
    // Only the part after the point matters: "####0.00" yields two decimals and "#########0",
    // which has no point, yields none. Counting stops at the first character that is neither '0'
    // nor '#', and the digits before the point set no minimum width.
    const char* point = std::strchr(picture, '.');
    int decimals = 0;
    if (point != nullptr)
        for (const char* c = point + 1; *c == '0' || *c == '#'; ++c) ++decimals;
    return ScaleText(value, decimals);
}

// Decimals of a scale whose gridlines lie `step` apart: at least `fewest`, and as many as keep each
// label within a tenth of a step of its gridline's value (a fund's MACD moves by thousandths), up
// to what a float holds.
int ScaleDecimals(double step, int fewest) {
    // Rounding to d decimals can be off by half a unit of the last digit, which must not exceed a
    // tenth of a step. A step of 0.02 with two decimals could be off by 0.005, more than 0.002, so
    // a third decimal is added; 0.0005 then passes. The factor just below 1 keeps a step of
    // exactly 0.05 at two decimals in spite of floating-point noise.
    constexpr int kMost = 6;
    int decimals = fewest;
    while (decimals < kMost && step < 5 * std::pow(10.0, -decimals) * (1 - 1e-9)) ++decimals;
    return decimals;
}

// Splits a yyyymmdd number by division, so 20240305 becomes 2024.03.05.
QString YmdDots(std::uint32_t ymd) {
    return QString::asprintf("%04u.%02u.%02u", ymd / 10000, ymd / 100 % 100, ymd % 100);
}

// Minute bars carry month, day, hour and minute in the lowest eight digits of their stamp; what
// stands above them is cut off. 2403051430 leaves 03051430, which reads as month 3, day 5, 14:30.
QString StampText(std::uint32_t stamp) {
    const std::uint32_t s = stamp % 100000000;
    return QString::asprintf("%u月%u日 %02u:%02u", s / 1000000, s / 10000 % 100, s / 100 % 100, s % 100);
}

// Day 0 is 30 December 1899 and the fraction is the time of day. Taking the floor drops that
// fraction, also for values below zero, so 45000.75 gives 20230315 just as 45000 does.
std::uint32_t YmdOfDateTime(double days) {
    using namespace std::chrono;
    const sys_days day = sys_days(year{1899} / December / 30) + std::chrono::days(static_cast<int>(std::floor(days)));
    return static_cast<std::uint32_t>(TTimeUtil::DateToYmd(day));
}

}  // namespace

// Turns a menu tag into a command, or into nothing when the tag has no command. It fills in only
// what the tag itself tells; PopupMenuClick adds the security's key and, for an indicator, the
// name. The tag ranges must agree with those given out in BuildPopupMenus and AddLayoutItems.
std::optional<TCommand> MenuCommandForTag(int tag) {
    using C = TCommandId;
    if (tag >= 1101 && tag <= 1107) return TCommand{.id = C::SetKLinePeriod, .value = tag - 1100};
    // Menu order differs from layout number. The first entry, bars with volume, is layout 1, and
    // the second, which adds the indicator, is layout 0. Tag 1203 reads index 2 and gives layout
    // 3. RefreshPopupMenu holds the same table and must change along with this one.
    static constexpr int kLayouts[] = {1, 0, 3, 2, 4};
    if (tag >= 1201 && tag <= 1205) return TCommand{.id = C::SetKLineLayout, .value = kLayouts[tag - 1201]};
    // Tool number by menu position, again out of sequence: tag 1703 gives tool 4 and tag 1704
    // gives tool 3. RefreshPopupMenu ticks the active tool through an equal table.
    static constexpr int kTools[] = {2, 4, 3, 5, 6};
    if (tag >= 1702 && tag <= 1706) return TCommand{.id = C::SetLineTool, .value = kTools[tag - 1702]};
    // The value 1 is the same for every indicator. Which one was picked travels in the command's
    // text, so the tag's offset from 1801 is never turned back into a name.
    if (tag >= 1801 && tag < 1900) return TCommand{.id = C::SelectTech, .value = 1};  // and show the chart
    switch (tag) {
    case 1300: return TCommand{.id = C::AddCustomStock};
    case 1400: return TCommand{.id = C::ShowBelongBoards};
    case 1500: return TCommand{.id = C::ToggleTechChip};
    case 1601: return TCommand{.id = C::QuanForward};
    case 1602: return TCommand{.id = C::QuanBackward};
    case 1605: return TCommand{.id = C::SetAutoQuan, .value = 0};
    case 1900: return TCommand{.id = C::ShowF10};
    case 2000: return TCommand{.id = C::ShowMinuteChart};
    case 3000: return TCommand{.id = C::ShowTechParams};
    default: return std::nullopt;
    }
}

// The callbacks set up here capture this object's address, so it must stay where it is for as long
// as DrawCentre, DrawInfo and the menus can call back. The menus come last because they list the
// indicator names held by the model.
THistoryGraph::THistoryGraph(TCanvas& canvas, IKLineSource& source, std::int64_t key)
    : TBaseGraph(canvas, key),
      Model(&source, TTechParamFactory::GetTechParam(), TTechEngineFactory::GetEngine()),
      DrawCentre(canvas, DrawInfo),
      techMenu_(std::make_unique<QMenu>()) {
    Model.Key = key;
    // Gives the drawing tools the price at a pixel row, read from the model's current axis at the
    // moment of the call. The first argument is ignored since a price depends on the row alone.
    DrawCentre.SetPriceEvent([this](int, int y) { return Model.PriceAtY(y); });
    DrawInfo.OnSecurityChange = [this](TKLineDrawInfoObj& info) { DrawCentre.SecurityChanged(info); };
    DrawCentre.SetStoreFile(platform::LocalPath("Data\\KLineDraw.dat"));
    BuildPopupMenus();
}

THistoryGraph::~THistoryGraph() = default;

void THistoryGraph::LoadData() { Model.LoadData(); }

// Keeps the former key before it is overwritten, and passes the new one to the model, which has
// its own copy. SyncDrawInfo later hands the model's key on to the drawings at the next full
// paint.
void THistoryGraph::SetSecurity(std::int64_t key) {
    previousKey_ = key_;
    key_ = key;
    Model.SetSecurity(key);
}

void THistoryGraph::SetTechName(const QString& name) {
    const std::string text = name.toStdString();
    // These three names leave the graph's own TechName as it was, so it still holds the last other
    // indicator chosen. The model is told of every name, these included.
    if (text != "CPYH" && text != "CPEH" && text != "HJLP") TechName = name;
    Model.SetTechName(text);
}

// Drops the cursor, the selected region, the superposed index and the active drawing tool, and
// clears what DrawCentre holds. Scroll position, layout and period are left alone.
void THistoryGraph::ResetChart() {
    Model.CursorFollowsMouse = Model.CursorShown = Model.RegionSelected = Model.IndexSuperposed = false;
    DrawCentre.Tool = dtNone;
    DrawCentre.ClearAll();
}

// Copies the geometry, bar range and price range of this paint to the drawing layer, which
// converts between pixels, bars and prices with them. Paint calls it after CalcValueRanges, since
// lowest and highest price are out of date before that.
void THistoryGraph::SyncDrawInfo() {
    DrawInfo.Left = Model.KLineRect.Left;
    DrawInfo.Top = Model.KLineRect.Top;
    DrawInfo.Right = Model.KLineRect.Right;
    DrawInfo.Bottom = Model.KLineRect.Bottom;
    DrawInfo.CandleWidth = Model.CandleWidth;
    DrawInfo.BarPitch = Model.BarPitch;
    DrawInfo.LastBar = Model.LastIndex;
    DrawInfo.FirstBar = Model.FirstIndex;
    DrawInfo.Lowest = Model.MinPrice;
    DrawInfo.Highest = Model.MaxPrice;
    const auto& dates = Model.KLine.Bars().dates.Items();
    // The list is copied again when its length or either end has changed, which spares a copy of
    // all dates at every paint. The size test comes first, so by the time front() and back() are
    // read both lists have the same length, and the empty() tests cover the case of none.
    if (DrawInfo.Dates.size() != dates.size() || (!dates.empty() && DrawInfo.Dates.front() != dates.front()) ||
        (!dates.empty() && DrawInfo.Dates.back() != dates.back()))
        DrawInfo.Dates.assign(dates.begin(), dates.end());
    // Comes after frame, prices and dates, so whatever a change of security sets off in the
    // drawing layer finds the values of this paint.
    DrawInfo.SetSecurity(Model.Key);
}

void THistoryGraph::SetFont(const char* name, int size, TColor color, TFontStyles style) {
    canvas_.Font.Name = U(name);
    canvas_.Font.Size = size;
    canvas_.Font.Color = color;
    canvas_.Font.Style = style;
}

QString THistoryGraph::PriceText(double value) const {
    return QString::number(value, 'f', Model.ThreeDecimals ? 3 : 2);
}

// --- paint -------------------------------------------------------------------------------------

void THistoryGraph::Write(int x, int y, const QString& text) {
    canvas_.TextOut(x, y, text);
    // Records each text with its position in the order drawn; Paint empties the list first, so it
    // describes one paint. Text that goes through the free helpers, such as DrawTextRight or
    // DrawPriceLeft, does not pass here and is not in the list.
    written_.push_back({text, x, y});
}

// Runs from data to pixels: load, lay out, choose the visible bars, find their value ranges, then
// draw from back to front. Each step reads what the one before left in the model, so the order
// cannot be changed freely. Later drawing covers earlier drawing, with the user's own drawings on
// top.
void THistoryGraph::Paint() {
    written_.clear();
    // The layout is worked out from these bounds, so they must be in the model before CalcLayout
    // runs.
    Model.Bounds = outerRect_;
    Model.LoadData();
    Model.CalcLayout();
    const TRect& b = outerRect_;
    // The rectangle's right and bottom are the last column and row of the chart, while a fill
    // stops short of its right and bottom edge; hence the added 1.
    FillSolidRect(canvas_, {b.Left, b.Top, b.Right + 1, b.Bottom + 1}, C(0));
    Model.VisibleCount = Model.CalcVisibleCount();
    // The count depends on the new layout and is stored before the range is set. Dragging calls
    // this with the same two arguments after changing ScrollOffset, so the range asked for is the
    // newest one and the scrolling comes on top.
    Model.SetVisibleRange(Model.BarCount - Model.VisibleCount, Model.BarCount - 1);
    // Fills in the high and low of the visible bars, with their positions, which DrawMainPane
    // needs for the two extreme marks.
    Model.KLine.CalcVisibleRange(Model.FirstIndex, Model.LastIndex);
    DrawFrame();
    DrawTitle();
    // With no bars to show, the chart ends as background, frame and title. Painted is not set on
    // this path, so until one full paint has succeeded the mouse handlers do not act on bars or
    // tips.
    if (Model.LastIndex < Model.FirstIndex || Model.FirstIndex < 0 || Model.LastIndex < 0) return;
    Model.CalcValueRanges();
    // The label and the chips name the price at the cursor's row on this axis: since the mouse
    // last moved the security, period or visible bars may have changed it.
    if (Model.CursorFollowsMouse) Model.CursorPrice = Model.PriceAtY(MouseY);
    // Has to follow CalcValueRanges and precede DrawCentre.DrawAll, which places its figures by
    // these values.
    SyncDrawInfo();
    const int layout = Model.Layout;
    if (layout <= 3) DrawPriceAxis();
    if (layout <= 1) DrawVolumeAxis();
    if (layout != 4) DrawDateAxis();
    // Comes before the bars, so the candles lie over the distribution, and before DrawCursor,
    // which prints the shares above and below the cursor price that are summed up here.
    if (!Model.IsIndexShown && Model.ShowChip && layout < 4) DrawChipDistribution();
    if (Model.ShowRangeTitle) DrawRangeTitle();
    if (layout != 4) DrawMainPane();
    if (layout == 0 || layout == 3 || layout == 4) DrawTechPane();
    if (layout == 0 || layout == 3) {
        const bool zigzag = Model.Source->ProfileFlag("ShowZigZag"), channels = Model.Source->ProfileFlag("ShowZLine");
        if (zigzag || channels) DrawZigZag(zigzag, channels);
    }
    // New data or another period can leave the cursor on a bar that is gone. It is brought back in
    // range before the cursor lines, legends and tips read it.
    Model.ClampCursor();
    const bool cursor = Model.CursorShown || Model.CursorFollowsMouse;
    // While the data tip or the region box is dragged, its parts are drawn whatever the cursor
    // flags say, and while a pane border is dragged the border line replaces cursor and tips. The
    // other modes go by the cursor flags and by whether a region is selected.
    switch (Model.MouseMode) {
    case mmDataTip:
        DrawCursor();
        DrawLegends(Model.CursorIndex);
        DrawDataTip();
        DrawQuanTip();
        break;
    case mmRegionBox:
        DrawCursor();
        DrawRegionBounds();
        DrawLegends(Model.CursorIndex);
        DrawRegionStats();
        break;
    case mmSplit:
        DrawSplitLine();
        break;
    default:
        if (cursor) {
            DrawCursor();
            DrawLegends(Model.CursorIndex);
            if (Model.RegionSelected) {
                DrawRegionBounds();
                DrawRegionStats();
            } else {
                DrawDataTip();
                DrawQuanTip();
            }
        } else if (Model.MouseMode == mmIdle) {
            // Without a cursor the row above the price pane holds either the legends of the newest
            // visible bar or the start date. Both are written at that same height, so they must
            // not be drawn together; the range title already names the start when it is on.
            if (Model.ShowRangeTitle) DrawLegends(Model.LastIndex);
            else DrawStartDate();
        }
        break;
    }
    DrawCentre.DrawAll();
    // Opens the mouse handlers: from here on the bar range, pane rectangles and price axis they
    // compute with are filled in.
    Model.Painted = true;
}

void THistoryGraph::DrawFrame() {
    const TRect& b = outerRect_;
    const TColor c = C(3);
    canvas_.Brush.Style = bsClear;
    DrawFrameRect(canvas_, b.Left, b.Top, b.Right + 1, b.Bottom + 1, c);
    const auto& m = Model;
    // Separates the plot from the column of axis labels at the right, 61 pixels wide. It stops at
    // the top of the date row, which runs across the full width.
    DrawVLine(canvas_, b.Right - 61, b.Top + 1, m.DateRect.Top, c);
    auto h = [&](int y) { DrawHLine(canvas_, b.Left + 1, y, b.Right - 61, c); };
    h(m.TitleRect.Bottom);
    // Draws the borders of just the panes the layout shows: 0 has price, volume and indicator, 1
    // price and volume, 2 price alone, 3 price and indicator, 4 the indicator alone. Each gap
    // between two borders is a row for legends.
    switch (m.Layout) {
    case 0: h(m.KLineRect.Top), h(m.KLineRect.Bottom), h(m.VolumeRect.Top), h(m.VolumeRect.Bottom), h(m.TechRect.Top); break;
    case 1: h(m.KLineRect.Top), h(m.KLineRect.Bottom), h(m.VolumeRect.Top); break;
    case 2: h(m.KLineRect.Top); break;
    case 3: h(m.KLineRect.Top), h(m.KLineRect.Bottom), h(m.TechRect.Top); break;
    case 4: h(m.TechRect.Top); break;
    default: break;
    }
    DrawHLine(canvas_, b.Left + 1, m.DateRect.Top, b.Right - 1, c);
}

void THistoryGraph::DrawTitle() {
    const bool index = Model.IsIndexShown;
    const common::TTickerbookItem& item = index ? Model.Index.item : Model.Stock.item;
    const QString name = QString::fromStdString(platform::GbToUtf8(item.name));
    const QString code = QString::fromStdString(item.code);
    // A period outside the table is shown under the nearest entry instead of reading past the
    // array's end.
    const QString period = U(kPeriodNames[std::clamp<int>(Model.Period, 1, 8)]);
    // The field widths pad on the left: a name of four characters gets four spaces before it. The
    // name is converted first, so the width counts characters rather than the bytes of the stored
    // text. An index's code is not padded, a stock's is brought to six places.
    const QString text = index ? QString("%1[%2]: %3").arg(name, 8).arg(code, period)
                               : QString("%1[%2]: %3").arg(name, 8).arg(code, 6).arg(period);
    SetFont("宋体", 9, C(6));
    canvas_.Font.Charset = GB2312_CHARSET;
    const TRect& b = outerRect_;
    // Clears a patch fitted to the text, with two pixels to spare on either side. The font must be
    // set by now, because the width and height are measured with whatever font the canvas holds.
    FillSolidRect(canvas_, {b.Left + 2, b.Top + 3, b.Left + canvas_.TextWidth(text) + 6, b.Top + canvas_.TextHeight(text) + 4}, C(7));
    canvas_.Brush.Style = bsClear;
    Write(b.Left + 4, b.Top + 4, text);
}

void THistoryGraph::DrawRangeTitle() {
    const auto& m = Model;
    // Both ends lie past the data when the range has not yet been fitted to a shorter series;
    // there is no date to print then.
    if (m.BarCount == 0 || (m.FirstIndex >= m.BarCount && m.LastIndex >= m.BarCount)) return;
    QString text;
    const std::int64_t count = m.LastIndex - m.FirstIndex + 1;
    // Days, weeks and months are counted in bars, both ends included, so bars 10 to 14 give 5.
    if (m.Period <= kPeriodMonth) {
        text = QString("%1～%2(%3%4)").arg(YmdDots(m.DateOf(m.FirstIndex)), YmdDots(m.DateOf(m.LastIndex))).arg(count).arg(U(kPeriodUnits[m.Period]));
    } else {
        // Minute periods state a length of time instead of a number of bars: 48 bars of five
        // minutes read as 240 minutes.
        text = QString("%1～%2(%3%4)").arg(StampText(m.DateOf(m.FirstIndex)), StampText(m.DateOf(m.LastIndex)))
                   .arg(count * kMinutesPerBar[m.Period]).arg(U("分钟"));
    }
    SetFont("宋体", 9, C(6));
    canvas_.Brush.Style = bsClear;
    DrawTextRight(canvas_, outerRect_.Right - 60, outerRect_.Top + 4, text);
}

void THistoryGraph::DrawStartDate() {
    const auto& m = Model;
    if (m.BarCount == 0) return;
    SetFont("宋体", 9, C(6));
    canvas_.Brush.Style = bsClear;
    const std::uint32_t first = m.DateOf(m.FirstIndex);
    // Uses the row where the legends stand when there is a cursor; Paint draws one or the other.
    Write(outerRect_.Left + 2, m.KLineRect.Top - 13,
                    U("起始日期:") + (m.Period <= kPeriodMonth ? YmdDots(first) : StampText(first)));
}

void THistoryGraph::DrawPriceAxis() {
    const auto& k = Model.KLineRect;
    for (const TAxisTick& tick : Model.PriceAxis()) {
        DrawDotHLine(canvas_, k.Left, tick.y, k.Right - 2, C(84), 3);
        // Lifting the label by six pixels sets its middle level with the gridline instead of
        // hanging it below.
        DrawPriceLeft(canvas_, k.Right + 2, tick.y - 6, float(tick.value), C(14), Model.ThreeDecimals, false);
    }
}

void THistoryGraph::DrawVolumeAxis() {
    const auto& v = Model.VolumeRect;
    // Whole-pixel thirds: a pane 100 high gives 33, with gridlines 33 and 66 pixels above the
    // bottom. The remainder stays in the top part, and the bottom edge, zero, gets no label.
    const int e = v.Height() / 3;
    DrawDotHLine(canvas_, v.Left, v.Bottom - e, v.Right - 2, C(84), 3);
    DrawDotHLine(canvas_, v.Left, v.Bottom - 2 * e, v.Right - 2, C(84), 3);
    SetFont("Verdana", 8, C(18));
    canvas_.Brush.Style = bsClear;
    for (int i = 0; i < 3; ++i) {
        // Counts down from the top: a maximum of 9000 labels the rows 9000, 6000 and 3000.
        const double value = Model.MaxVolume - i * (Model.MaxVolume / 3);
        // An index shows its volume in units of ten thousand. A stock's is turned into lots by the
        // data source, which needs the key for it. The legends, the data tip and the region
        // statistics follow the same split.
        const double shown = Model.IsIndexShown ? value / 10000 : Model.Source->VolumeToLots(value, Model.Key);
        Write(v.Right + 2, v.Top + i * e - 6, FormatFloat("#########0", shown));
    }
}

void THistoryGraph::DrawDateAxis() {
    const auto ticks = Model.DateTicks();
    const int top = Model.DateRect.Top;
    const bool days = Model.Period <= kPeriodMonth;
    bool withYear = false;
    // Month numbers alone are ambiguous once the ticks cover more than two calendar years. Ticks
    // from 2022 to 2024 differ by 2, so March 2024 reads "24.3"; from 2023 to 2024 the difference
    // is 1 and it reads "3". Fewer than three ticks never bring in the year.
    if (days && ticks.size() >= 3) withYear = std::abs(ticks.front().year - ticks.back().year) > 1;
    const bool large = days && !withYear;
    SetFont("Verdana", large ? 9 : 8, C(13));
    const int y = days && withYear ? top : top - 1;
    // Shared by the drawing below and by the check against the next label, so that the width
    // measured there is that of the text really drawn.
    const auto labelOf = [&](const TDateTick& tick) {
        if (!days) return QString("%1.%2").arg(tick.month).arg(tick.day);
        if (withYear) return QString::asprintf("%02d.%d", tick.year % 100, tick.month);
        return QString::number(tick.month);
    };
    // The plot ends at the frame line one pixel left of the date row's right; the axis column is
    // not the dates'.
    const int plotRight = Model.DateRect.Right - 1;
    canvas_.Brush.Style = bsClear;
    // Ticks come newest first: only the newest label can reach past the plot. It moves to the
    // left of its tick, and is left out when there it would run into the next label.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const int x = Model.BarX(ticks[i].bar);
        // The tick mark is drawn before the label's fate is settled, so a tick whose label is left
        // out still shows.
        DrawVLine(canvas_, x, top, top + 6, C(3));
        const QString text = labelOf(ticks[i]);
        int left = x + 3;
        if (left + canvas_.TextWidth(text) > plotRight) {
            left = x - 2 - canvas_.TextWidth(text);
            // The next label belongs to an older bar further left. It starts 3 pixels right of its
            // tick, and another 3 are kept free after it. With that tick at 300 and a label 30
            // wide the limit is 336; a newest tick at 340 with a label 20 wide would start at 318
            // and is dropped.
            const int floor = i + 1 < ticks.size()
                                  ? Model.BarX(ticks[i + 1].bar) + 3 + canvas_.TextWidth(labelOf(ticks[i + 1])) + 3
                                  : Model.DateRect.Left;
            if (left < floor) continue;
        }
        Write(left, y, text);
    }
}

void THistoryGraph::DrawMainPane() {
    // Drawn before the bars so that they stay readable on top of the dotted line.
    if (Model.IndexSuperposed) DrawSuperposedLine();
    switch (Model.BarStyle) {
    case 0: DrawCandles(); break;
    case 1: DrawAmericanBars(false); break;
    default: DrawAmericanBars(true); break;
    }
    DrawMALines();
    // After the averages: a mark's figure stands on the background, no line through it.
    if (!Model.RegionSelected)
        DrawExtremeMarks(Model.KLine.rangeHighIndex, Model.KLine.rangeLowIndex, Model.KLine.rangeLow, Model.KLine.rangeHigh);
    // Both kinds of mark belong to single trading days, so weekly, monthly and minute bars show
    // none. HitQuanMarker and HitInfoMineMarker apply the same condition, which keeps invisible
    // marks from being clicked.
    if (Model.Period == kPeriodDay) {
        DrawQuanMarks();
        DrawInfoMineMarks(MineHover);
    }
}

// Draws the volume of one bar during the loop over the price bars, so both panes share one pass
// and one rising or falling decision. A rising bar is hollow and a falling one solid. With `thin`
// given, the bar is a single column added to that batch instead of drawn at once.
void THistoryGraph::DrawVolumeBar(std::int64_t i, bool rising, TColumnLines* thin) {
    const auto& m = Model;
    // Layouts above 1 have no volume pane, and without a positive maximum there is no scale to
    // place a bar on.
    if (m.Layout > 1 || m.MaxVolume <= 0) return;
    const int vy = m.VolumeY(m.KLine.Bars().volume[std::size_t(i)]);
    if (vy <= 0) return;
    const int x = m.BarX(i);
    const TColor color = C(rising ? 29 : 30);
    if (thin != nullptr) {
        thin->Add(x, vy, m.VolumeRect.Bottom, color);
        return;
    }
    const int left = x - m.HalfWidth;
    if (rising) {
        canvas_.Brush.Style = bsClear;
        DrawFrameRect(canvas_, left, vy, left + m.CandleWidth, m.VolumeRect.Bottom + 1, color);
    } else {
        FillSolidRect(canvas_, {left, vy, left + m.CandleWidth, m.VolumeRect.Bottom + 1}, color);
    }
}

void THistoryGraph::DrawCandles() {
    const auto& m = Model;
    // Written as a negated "greater than" so that it also refuses a range that is not a number,
    // not just an empty or reversed one. A usable range is needed before any price is turned into
    // a row.
    if (!(m.MaxPrice > m.MinPrice) || m.KLineRect.Height() <= 0) return;
    const auto& bars = m.KLine.Bars();
    const std::string& special = m.KLine.SpecialName();
    const auto& sv = m.KLine.GetSpecialValues();
    // BarPitch is in eighths of a pixel, as the conversions from mouse position to bar show. Below
    // 9 a bar has little more than one pixel, too narrow for a body, so it shrinks to a line from
    // high to low. A pitch of 64 means 8 pixels per bar.
    const bool thin = m.BarPitch < 9;
    TColumnLines lines(canvas_), volumes(canvas_);
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex; ++i) {
        const std::size_t u = std::size_t(i);
        const float open = bars.open[u], close = bars.close[u];
        // When open and close are equal the previous close decides: at 10.00 a bar after a close
        // of 10.20 counts as falling, after 10.00 or 9.90 as rising. The first bar has nothing
        // before it and counts as rising.
        bool rising = close > open || (close == open && !(i > 0 && bars.close[u - 1] > close));
        TColor color = C(rising ? 29 : 30);
        // The special indicators change the colour alone. Whether the body is hollow, and how the
        // volume bar looks, still depends on `rising`.
        if (special == "CPYH" && !sv.empty() && u < sv[0].size()) {
            color = C(close > sv[0][u] ? 29 : 30);
        } else if (special == "CPEH" && sv.size() >= 2 && u < sv[1].size()) {
            // Blue is the default, and yellow asks for three things at once: the first line above
            // its value 20 bars ago, the second above its value 3 bars ago, and the second above
            // the first. The test i > 20 comes first and keeps both look-backs inside the data.
            color = clBlue;
            if (i > 20 && sv[0][u] > sv[0][u - 20] && sv[1][u] > sv[1][u - 3] && sv[1][u] > sv[0][u]) color = clYellow;
        }
        const int x = m.BarX(i), yh = m.PriceY(bars.high[u]), yl = m.PriceY(bars.low[u]);
        if (thin) {
            lines.Add(x, yh, yl, color);
        } else {
            const int yo = m.PriceY(open), yc = m.PriceY(close);
            const int top = std::min(yo, yc), bottom = std::max(yo, yc);
            const int left = x - m.HalfWidth;
            // The wick is drawn in two pieces, high to body here and body to low further down. One
            // line from high to low would run through the inside of a hollow body.
            DrawVLine(canvas_, x, yh, top, color);
            // Equal rows leave the body no height, so it is drawn as a dash of the candle's width.
            // This also happens when open and close differ by less than a pixel.
            if (yo == yc) {
                DrawHLine(canvas_, left, yo, left + m.CandleWidth, color);
            } else if (rising) {
                canvas_.Brush.Style = bsClear;
                DrawFrameRect(canvas_, left, top, left + m.CandleWidth, bottom + 1, color);
            } else {
                FillSolidRect(canvas_, {left, top, left + m.CandleWidth, bottom + 1}, color);
            }
            DrawVLine(canvas_, x, bottom, yl + 1, color);
        }
        DrawVolumeBar(i, rising, thin ? &volumes : nullptr);
    }
}

// Draws each bar as a high-low line with a dash at the close, or, with `closeLine`, just gathers
// the closes for one connected line. The volume bars are drawn in both cases, since no other
// routine draws them for these styles.
void THistoryGraph::DrawAmericanBars(bool closeLine) {
    const auto& m = Model;
    if (!(m.MaxPrice > m.MinPrice) || m.KLineRect.Height() <= 0) return;
    const auto& bars = m.KLine.Bars();
    const bool thin = m.BarPitch < 9;
    // points_ is a buffer shared by all the routines that draw lines; reusing it saves an
    // allocation per line. Each user has to empty it first, and its contents do not outlast the
    // next such call.
    points_.clear();
    TColumnLines lines(canvas_), volumes(canvas_);
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex; ++i) {
        const std::size_t u = std::size_t(i);
        const float open = bars.open[u], close = bars.close[u];
        // Ties are settled by the direction of the bar before, whereas DrawCandles compares the
        // two closes. The result affects the volume bar here, as the price bar has one colour for
        // both directions.
        const bool rising = close > open || (close == open && m.KLine.PrevBarRising(i));
        const int x = m.BarX(i);
        if (closeLine) {
            points_.push_back({x, m.PriceY(close)});
        } else if (thin) {
            lines.Add(x, m.PriceY(bars.high[u]), m.PriceY(bars.low[u]), ColorFromRgb(0, 176, 176));
        } else {
            DrawVLine(canvas_, x, m.PriceY(bars.high[u]), m.PriceY(bars.low[u]), C(31));
            DrawHLine(canvas_, x, m.PriceY(close), x + m.CandleWidth, C(31));
        }
        DrawVolumeBar(i, rising, thin ? &volumes : nullptr);
    }
    // Puts the batched columns on the canvas before the close line, which therefore lies over
    // them.
    lines.Flush();
    volumes.Flush();
    if (closeLine && !points_.empty()) {
        canvas_.Pen = TPen{C(21), 1, psSolid, pmCopy};
        DenseSolidPolyline(canvas_, points_);
    }
}

// Marks the highest and lowest bar with an arrow and a figure. DrawMainPane passes the extremes of
// the visible bars and DrawRegionStats those of the selected region. A mark whose bar is not in
// view is left out.
void THistoryGraph::DrawExtremeMarks(std::int64_t highBar, std::int64_t lowBar, float low, float high) {
    const auto& m = Model;
    if (!(m.MaxPrice > m.MinPrice)) return;
    SetFont("Verdana", 7, C(11));
    const int mid = m.KLineRect.Left + (m.KLineRect.Right - m.KLineRect.Left) / 2;
    auto mark = [&](std::int64_t bar, float price, bool isLow) {
        if (bar < m.FirstIndex || bar > m.LastIndex) return;
        const int x = m.BarX(bar);
        // Measures upwards from the pane's bottom in proportion to the price: with a range of 10
        // to 20 and a height of 200, a price of 15 stands 100 pixels above it.
        const int y = m.KLineRect.Bottom - Nearest((price - m.MinPrice) / (m.MaxPrice - m.MinPrice) * m.KLineRect.Height());
        const QString text = FormatFloat(m.ThreeDecimals ? "####0.000" : "####0.00", price);
        canvas_.Brush.Style = bsClear;
        // The figure goes towards the middle of the pane, to the left of a bar in the right half
        // and to the right otherwise, so it does not run over the pane's edge.
        if (x > mid) {
            DrawArrow(canvas_, x - 2, y, true, C(11));
            canvas_.Brush = TBrush{C(0), bsSolid};  // the figure on the background
            Write(x - (isLow ? 14 : 15) - canvas_.TextWidth(text), y - 3, text);
        } else {
            DrawArrow(canvas_, x + 2, y, false, C(11));
            canvas_.Brush = TBrush{C(0), bsSolid};
            Write(x + (isLow ? 13 : 12), y - 3, text);
        }
        canvas_.Brush.Style = bsClear;
    };
    mark(highBar, high, false);
    mark(lowBar, low, true);
}

void THistoryGraph::DrawMALines() {
    const auto& m = Model;
    canvas_.Brush.Style = bsClear;
    // The averages of both panes go over the bars together, each over the ones before it.
    TFillBatch layer(canvas_, true);
    // Draws one average from the later of its first valid bar and the first visible one. With
    // `skipAbove`, leading values are skipped only if they lie above `hi`; otherwise also those
    // below `lo`. `toY` picks the scale, so price and volume share this code.
    auto line = [&](const std::vector<float>& values, std::int64_t start, float lo, float hi, TColor color, bool skipAbove,
                    auto toY) {
        std::int64_t i = std::max(start, m.FirstIndex);
        const std::int64_t last = std::min<std::int64_t>(m.LastIndex, std::int64_t(values.size()) - 1);
        while (i <= last && (skipAbove ? values[std::size_t(i)] > hi : (values[std::size_t(i)] < lo || values[std::size_t(i)] > hi))) ++i;
        // Fewer than two points make no line. The same return covers averages that are not ready
        // within the visible bars or never come into range.
        if (i >= last) return;
        points_.clear();
        // Once a line has started, values out of range are held at the edge instead of breaking
        // it. For a range of 10 to 20 the values 22, 21, 19, 23 begin at 19 and continue along the
        // edge at 20.
        for (; i <= last; ++i) points_.push_back({m.BarX(i), toY(std::clamp(values[std::size_t(i)], lo, hi))});
        canvas_.Pen = TPen{color, 1, psSolid, pmCopy};
        DenseSolidPolyline(canvas_, points_, &layer);
    };
    if (m.MaxPrice > m.MinPrice) {
        auto py = [&](float v) { return m.PriceY(v); };
        const std::string& special = m.KLine.SpecialName();
        if (special.empty()) {
            // The loop index is the slot and also fixes the colour, so an average keeps its colour
            // when others are switched off. A period of 1 or less is skipped, because an average
            // over one bar only repeats the price.
            for (std::size_t i = 0; i < 7; ++i) {
                const TPMA* ma = m.KLine.GetPriceMA(i);
                if (ma == nullptr || ma->Period() <= 1) continue;
                line(ma->Values(), ma->Period(), m.MinPrice, m.MaxPrice, C(32 + int(i)), false, py);
            }
        } else {
            const auto& sv = m.KLine.GetSpecialValues();
            // CPYH draws just its first line, the one DrawCandles compares the closes with; the
            // others draw all they have. These lines begin at the first visible bar, with no
            // warm-up added.
            const std::size_t count = special == "CPYH" ? std::min<std::size_t>(1, sv.size()) : sv.size();
            for (std::size_t k = 0; k < count; ++k) line(sv[k], m.FirstIndex, m.MinPrice, m.MaxPrice, C(32 + int(k)), false, py);
        }
    }
    // Volume averages start even when they are low, since zero is a proper bottom of this scale.
    // Only leading values above the maximum are passed over.
    if (m.Layout <= 1 && m.MaxVolume > 0) {
        auto vy = [&](float v) { return m.VolumeY(v); };
        for (std::size_t i = 0; i < 3; ++i) {
            const TPMA* ma = m.KLine.GetVolumeMA(i);
            if (ma == nullptr || ma->Period() <= 1) continue;
            line(ma->Values(), ma->Period(), 0, m.MaxVolume, C(32 + int(i)), true, vy);
        }
    }
}

// Lays the index over the stock's price axis by comparing relative change, not level. Both start
// from a base, and the index line shows what the stock would cost had it moved by the same
// percentage.
void THistoryGraph::DrawSuperposedLine() {
    const auto& m = Model;
    if (m.IndexCloses.empty() || !(m.MaxPrice > m.MinPrice) || m.KLineRect.Height() <= 0) return;
    std::int64_t first = 0, last = 0;
    m.AlignmentRange(first, last);
    if (first == last || m.IndexBase == 0) return;
    // The stock's base is the close before the first aligned bar, so that bar's own move counts
    // too. When there is no earlier bar its own close has to do.
    const float f = first > 0 ? m.KLine.GetBar(first - 1).close : m.KLine.GetBar(first).close;
    const float g = m.IndexBase;
    const int y0 = m.PriceY(m.KLine.GetBar(first).close);
    DrawDotHLine(canvas_, m.BarX(first), y0, m.BarX(last), C(11), 3);
    points_.clear();
    points_.push_back({m.BarX(first), y0});
    for (std::int64_t k = first + 1; k <= last; ++k) {
        const float close = m.IndexCloses[std::size_t(k - first)];
        // A missing index close adds no point, so the line runs straight from the day before to
        // the day after.
        if (close <= 0) continue;
        // With a stock base of 10, an index base of 3000 and a close of 3150, the index is up 5
        // percent and the point lies at price 10.5. An index that moves further than the price
        // axis reaches is held at the pane's edge.
        const int y = std::clamp(m.PriceY(f * (1 + (close - g) / g)), m.KLineRect.Top, m.KLineRect.Bottom - 1);
        points_.push_back({m.BarX(k), y});
    }
    canvas_.Pen = TPen{C(65), 1, psDot, pmCopy};
    canvas_.Brush.Style = bsClear;
    DenseSolidPolyline(canvas_, points_);
    // The pen keeps its style after use, and later lines would come out dotted without this.
    canvas_.Pen.Style = psSolid;
}

// Marks the days on which a stock's rights changed, along the bottom of the price pane. An entry
// with a flag shows the letter G and the others a small triangle, whose side and colour tell the
// adjustment's direction and whether it takes in that day.
void THistoryGraph::DrawQuanMarks() {
    const auto& m = Model;
    if (m.IsIndexShown || m.BarCount == 0 || m.Stock.exRights.Empty()) return;
    const int s = std::clamp(m.CandleWidth + 1, 6, 12);
    const int y = m.KLineRect.Bottom - 8;
    const std::int32_t base = m.KLine.quanBaseDate;
    const bool forward = m.KLine.quanDirection == 0;
    for (const TQuanData& q : m.Stock.exRights) {
        // The date may fall on a day without a bar, such as a suspension. Snapping it gives the
        // date of a bar, which can then be compared for equality below.
        const std::uint32_t d = m.SnapToBarDate(std::uint32_t(q.date));
        for (std::int64_t i = m.FirstIndex; i <= m.LastIndex; ++i) {
            if (m.DateOf(i) != d) continue;
            const int x = m.BarX(i);
            if (q.flag != 0) {
                SetFont("宋体", 9, clBlue, fsBold);
                canvas_.Brush.Style = bsClear;
                Write(x, y - 2, QStringLiteral("G"));
                continue;
            }
            // Forward adjustment takes in the events from the base date on, backward those up to
            // it. With base 20230601 and forward direction an event of 20240115 is covered and one
            // of 20220110 is not. A base of 0 means no adjustment, so nothing is covered.
            const bool covered = base != 0 && (forward ? std::int32_t(d) >= base : std::int32_t(d) <= base);
            const TColor color = covered ? C(forward ? 29 : 30) : C(49);
            canvas_.Pen = TPen{color, 1, psSolid, pmCopy};
            canvas_.Brush = TBrush{color, bsSolid};
            if (forward) canvas_.Polygon({{x, y}, {x + s, y}, {x, y + s}});
            else canvas_.Polygon({{x, y}, {x - s, y}, {x, y + s}});
            canvas_.Brush.Style = bsClear;
        }
    }
}

void THistoryGraph::DrawInfoMineMarks(bool hover) {
    const auto& m = Model;
    if (!m.Source->ProfileFlag("ShowNewsMine") || m.BarCount == 0) return;
    const auto& entries = (m.IsIndexShown ? m.Index.newsMineIndex : m.Stock.newsMineIndex).entries;
    if (entries.Empty()) return;
    std::vector<std::uint32_t> marked;
    for (const auto& item : entries) {
        static const char* const kIndexSwitches[] = {"ShowHisJRTS", "ShowHisYZBW", "ShowHisHGSJ"};
        static const char* const kStockSwitches[] = {"ShowHisGG", "ShowHisXW", "ShowHisYB", "ShowHisYC", "ShowHisXGYB"};
        // Each kind of news has its own switch. An index uses categories 6 to 8 and a stock 1 to
        // 5, shifted to start at 0 in the tables. A category outside these ranges has no switch
        // here and is drawn.
        if (m.IsIndexShown && item.category >= 6 && item.category <= 8 && !m.Source->ProfileFlag(kIndexSwitches[item.category - 6])) continue;
        if (!m.IsIndexShown && item.category >= 1 && item.category <= 5 && !m.Source->ProfileFlag(kStockSwitches[item.category - 1])) continue;
        std::uint32_t d = m.SnapToBarDate(YmdOfDateTime(item.dateTime));
        // Older news is dropped, but news later than the last visible bar is moved onto that bar,
        // so what arrived after the latest close still shows.
        if (d < m.DateOf(m.FirstIndex)) continue;
        if (d > m.DateOf(m.LastIndex)) d = m.DateOf(m.LastIndex);
        std::int64_t bar = -1;
        for (std::int64_t i = m.FirstIndex; i <= m.LastIndex && bar < 0; ++i)
            if (m.DateOf(i) == d) bar = i;
        if (bar < 0) continue;
        // The first mark of a date stands at the top and a second one 3 pixels lower, so both can
        // be seen. Further marks of the same date land on the second.
        const bool lower = std::find(marked.begin(), marked.end(), d) != marked.end();
        if (!lower) marked.push_back(d);
        const int x = m.BarX(bar), t = m.KLineRect.Top + (lower ? 3 : 0);
        const std::initializer_list<TPoint> diamond{{x, t + 1}, {x + 3, t + 4}, {x, t + 7}, {x - 3, t + 4}};
        if (hover) {
            canvas_.Pen = TPen{C(11), 1, psSolid, pmCopy};
            canvas_.Brush.Style = bsClear;
        } else {
            canvas_.Pen = TPen{C(83), 1, psSolid, pmCopy};
            canvas_.Brush = TBrush{C(83), bsSolid};
        }
        canvas_.Polygon(diamond);
        canvas_.Brush.Style = bsClear;
    }
}

// Draws volume by price level as horizontal bars growing leftwards from the end of the span.
// Without a cursor the span is all visible bars; with one it reaches from the first visible bar,
// or the region's other end, to the cursor. It also sums the volume on either side of the cursor
// price for DrawCursor.
void THistoryGraph::DrawChipDistribution() {
    auto& m = Model;
    std::int64_t from = m.FirstIndex, to = m.LastIndex;
    int spanStart = m.KLineRect.Left - 1, spanEnd = m.KLineRect.Right - 1;
    if (m.CursorShown || m.CursorFollowsMouse) {
        const std::int64_t cursor = std::clamp(m.CursorIndex, m.FirstIndex, m.LastIndex);
        const std::int64_t other = m.RegionSelected ? std::clamp(m.RegionEndIndex, m.FirstIndex, m.LastIndex) : m.FirstIndex;
        from = std::min(cursor, other), to = std::max(cursor, other);
        // One or two bars give no distribution worth showing, so at least three are required.
        if (to - from + 1 < 3) return;
        spanStart = m.BarX(from), spanEnd = m.BarX(to);
    }
    TVolumeChip chip;
    m.KLine.CalcVolumeChip(from, to, chip);
    if (chip.count <= 0 || chip.maxVolume == 0 || chip.cells.empty()) return;
    const TColor c1 = m.CursorFollowsMouse ? C(48) : C(46), c2 = m.CursorFollowsMouse ? C(47) : C(46);
    TColor color = c1;
    m.ChipAbove = m.ChipBelow = 0;
    // Levels are prices in hundredths: level 1050 is a price of 10.50, which is why they are
    // divided by 100.0 for the axis and for the cursor price.
    const int lowLevel = chip.low, highLevel = chip.high;
    const int yLow = m.PriceY(lowLevel / 100.0), yHigh = m.PriceY(highLevel / 100.0);
    const int levels = highLevel - lowLevel;
    // Interpolates between the rows of the lowest and highest level, so only those two go through
    // the price axis. With level 1000 at row 300 and level 1100 at row 100, level 1050 lies at row
    // 200. A single level would divide by zero and takes the low row directly.
    auto rowOf = [&](int level) {
        const int y = levels == 0 ? yLow : yLow + Nearest(double(yHigh - yLow) * (level - lowLevel) / levels);
        return std::clamp(y, m.KLineRect.Top + 1, m.KLineRect.Bottom - 1);
    };
    const double width = spanEnd - spanStart;
    bool switched = false;
    int runStart = lowLevel;
    float runAmount = -1;
    TColor runColor = color;
    auto flush = [&](int endLevel) {
        if (runAmount < 0) return;
        // The largest amount fills half of the span and the others are in proportion: with a span
        // of 400 pixels and half the largest amount the bar is 100 long.
        const int w = Nearest(runAmount * width / chip.maxVolume / 2);
        const int y1 = rowOf(runStart), y2 = rowOf(endLevel);
        if (w <= 0) return;
        if (y1 == y2) DrawHLine(canvas_, spanEnd - w, y1, spanEnd, runColor);
        else FillSolidRect(canvas_, {spanEnd - w, std::min(y1, y2), spanEnd, std::max(y1, y2) + 1}, runColor);
    };
    // Neighbouring levels of equal amount and colour are joined into one block, which saves
    // drawing many thin rows. A run is drawn when the next level differs. The starting amount of
    // -1 stands for "no run yet" and can match no real one.
    for (int level = lowLevel; level <= highLevel; ++level) {
        // A level below the base wraps to a huge unsigned number, fails the size test and counts
        // as empty, just like one above the last cell.
        const std::size_t cell = std::size_t(level - chip.base);
        const float amount = cell < chip.cells.size() ? chip.cells[cell] : 0.0f;
        if (m.CursorFollowsMouse) {
            // Levels rise through the loop, so the cursor price is crossed at most once and one
            // switch of colour is enough. A level equal to the cursor price counts as above.
            if (level / 100.0 >= m.CursorPrice) {
                m.ChipAbove += amount;
                if (!switched) switched = true, color = c2;
            } else {
                m.ChipBelow += amount;
            }
        }
        if (amount != runAmount || color != runColor) {
            flush(level - 1);
            runStart = level;
            runAmount = amount;
            runColor = color;
        }
    }
    // The loop draws a run only when a different one begins, so the last has to be finished here.
    flush(highLevel);
    canvas_.Brush.Style = bsClear;
}

// Draws the turning points joined by a red line, the channels around each leg, or both. The turns
// are listed from newest to oldest.
void THistoryGraph::DrawZigZag(bool zigzag, bool channels) {
    const auto& m = Model;
    if (!(m.MaxPrice > m.MinPrice)) return;
    std::vector<float> H, L;
    m.ZigZag(H, L);
    auto yOf = [&](float v) { return m.KLineRect.Bottom - Nearest((v - m.MinPrice) / (m.MaxPrice - m.MinPrice) * m.KLineRect.Height()); };
    std::vector<std::int64_t> turns;
    // Goes back to the very first bar, not just the first visible one, so that a leg which began
    // further left still enters the pane at the right slope. The clipping below cuts off what lies
    // outside.
    for (std::int64_t k = m.LastIndex; k >= 0; --k)
        if (H[std::size_t(k)] != 0 || L[std::size_t(k)] != 0) turns.push_back(k);
    if (zigzag) {
        points_.clear();
        for (std::int64_t k : turns) points_.push_back({m.BarX(k), yOf(H[std::size_t(k)] != 0 ? H[std::size_t(k)] : L[std::size_t(k)])});
        canvas_.Pen = TPen{clRed, 1, psSolid, pmCopy};
        canvas_.SetClipRect(m.KLineRect);
        DenseSolidPolyline(canvas_, points_);
        canvas_.ResetClip();
    }
    if (channels) {
        const auto& bars = m.KLine.Bars();
        canvas_.Pen = TPen{0xF0F0F0, 1, psSolid, pmCopy};
        canvas_.SetClipRect(m.KLineRect);
        for (std::size_t t = 1; t < turns.size(); ++t) {
            // The list runs backwards in time, so t is the earlier end of the leg and t - 1 the
            // later.
            const std::int64_t k = turns[t], i = turns[t - 1];  // k before i
            const double xk = m.BarX(k), xi = m.BarX(i);
            if (xk == xi) continue;  // ends that share an x have no channel
            const double tk = (bars.low[std::size_t(k)] + bars.high[std::size_t(k)]) / 2.0;
            const double fi = (bars.low[std::size_t(i)] + bars.high[std::size_t(i)]) / 2.0;
            const double w = std::sqrt((fi - tk) * (fi - tk) + (xk - xi) * (xk - xi));
            // Together with the two differences this is the line through both midpoints, (fi - tk)
            // * x + (xk - xi) * p + B = 0, where x is a pixel column and p a price. Putting in xk
            // and tk gives zero. Dividing by w yields the signed distance of any point from it.
            const double B = xi * tk - xk * fi;
            double Cmax = -1e300, Dmin = 1e300;
            // Measures the highs and lows strictly between the two turns. The largest and smallest
            // distance are how far the leg's line has to shift to either side to touch the
            // outermost of them.
            for (std::int64_t e = k + 1; e < i; ++e) {
                for (double p : {double(bars.high[std::size_t(e)]), double(bars.low[std::size_t(e)])}) {
                    const double dist = ((fi - tk) * m.BarX(e) + (xk - xi) * p + B) / w;
                    Cmax = std::max(Cmax, dist), Dmin = std::min(Dmin, dist);
                }
            }
            // With no bar between the turns both distances still hold their extreme starting
            // values, which must not reach the drawing.
            if (w == 0 || i - k < 2) continue;
            for (double shift : {Cmax, Dmin}) {
                // The line's equation solved for the price at a given column, with the shift put
                // in. Both channel edges therefore run parallel to the leg.
                auto price = [&](double x) { return ((fi - tk) * x + B - shift * w) / (xi - xk); };
                canvas_.MoveTo(int(xk), m.PriceY(price(xk)));
                canvas_.LineTo(int(xi), m.PriceY(price(xi)));
            }
        }
        canvas_.ResetClip();
    }
}

// --- indicator pane ----------------------------------------------------------------------------

void THistoryGraph::DrawTechAxis(const std::string& kind) {
    const auto& r = Model.TechRect;
    const int h = r.Height();
    SetFont("Verdana", 8, C(44));
    canvas_.Brush.Style = bsClear;
    // A plain scale in fifths. With a maximum of 50 and a minimum of 0 the labels from the top are
    // 50, 40, 30, 20 and 10; the minimum itself is not written. Kind "d" may do without decimals,
    // while the others have at least two.
    if (kind.empty() || kind == "f" || kind == "d") {
        for (int i = 1; i <= 4; ++i) DrawDotHLine(canvas_, r.Left, r.Top + Nearest(i * h / 5.0), r.Right - 2, C(84), 3);
        const double range = double(Model.TechMax) - Model.TechMin;
        if (Model.TechMax >= Model.TechMin && range / 5 != 0) {
            const int decimals = ScaleDecimals(range / 5, kind == "d" ? 0 : 2);
            for (int j = 0; j <= 4; ++j)
                Write(r.Right + 2, r.Top + Nearest(j * h / 5.0) - 4,
                                ScaleText(Model.TechMax - j * range / 5, decimals));
        }
    } else if (kind == "p" || kind == "-p") {
        // A fixed percentage scale, with lines at two, five and eight tenths of the height
        // whatever the values are. "p" has 100 at the top and reads 80, 50, 20 downwards; "-p" has
        // 0 at the top and reads 20, 50, 80.
        const char* const labels[] = {"20", "50", "80"};
        const int rows[] = {2, 5, 8};
        const bool upside = kind == "-p";
        Write(r.Right + 3, r.Top - 7, upside ? QStringLiteral("0") : QStringLiteral("100"));
        for (int k = 0; k < 3; ++k) {
            const int y = r.Top + Nearest(rows[k] * h / 10.0);
            DrawDotHLine(canvas_, r.Left, y, r.Right - 2, C(45), 3);
            Write(r.Right + 3, y - 7, QString::fromLatin1(upside ? labels[k] : labels[2 - k]));
        }
    } else if (kind == "p100") {
        const double range = double(Model.TechMax) - Model.TechMin;
        // The range is the divisor below, and nothing can be placed without it.
        if (range == 0) return;
        for (int v : {100, 0, -100}) {
            const int y = r.Bottom - Nearest((v - Model.TechMin) / range * h);
            // A line close to the pane's edge would merge with the frame, and one outside would
            // run through another pane, so both are left out.
            if (y > r.Top + 1 && y < r.Bottom - 2) DrawDotHLine(canvas_, r.Left + 1, y, r.Right - 2, C(45), 3);
            Write(r.Right + 3, y - 6, QString::number(v));
        }
    }
}

// Draws line `r` of the indicator from bar `s`, the first for which it has a meaningful value, or
// from the first visible bar if that is later. `inverted` turns the scale upside down. The range
// must be positive, which DrawTechPane checks before it calls.
void THistoryGraph::Curve(const TTechValue& v, std::size_t r, std::int64_t s, bool dotted, bool inverted) {
    const auto& m = Model;
    if (r >= v.size()) return;
    const auto& line = v[r];
    const std::int64_t start = std::max(m.FirstIndex, s);
    if (start >= m.LastIndex || std::int64_t(line.size()) < m.LastIndex) return;
    const std::int64_t last = std::min<std::int64_t>(m.LastIndex, std::int64_t(line.size()) - 1);
    const double range = double(m.TechMax) - m.TechMin;
    points_.clear();
    for (std::int64_t i = start; i <= last; ++i) {
        const float value = std::clamp(line[std::size_t(i)], m.TechMin, m.TechMax);
        // Upside down, the largest value lies on the bottom row and the smallest on the top one,
        // the same direction as the axis of kind "-p".
        const int y = inverted ? m.TechRect.Bottom - Nearest(m.TechRect.Height() * (m.TechMax - value) / range) : m.TechY(value);
        points_.push_back({m.BarX(i), y});
    }
    // DrawLegends gives the figure of line r the same colour, so the two offsets of 39 belong
    // together.
    canvas_.Pen = TPen{C(39 + int(r)), 1, dotted ? psDot : psSolid, pmCopy};
    canvas_.Brush.Style = bsClear;
    DenseSolidPolyline(canvas_, points_);
    canvas_.Pen.Style = psSolid;
}

void THistoryGraph::ZeroLine(TColor color) {
    const auto& m = Model;
    // A zero outside the range would put the line into a neighbouring pane or onto the edge, where
    // it would mislead; it is left out.
    if (m.TechMin <= 0 && 0 <= m.TechMax) DrawDotHLine(canvas_, m.TechRect.Left + 1, m.TechY(0), m.TechRect.Right - 2, color, 3);
}

// Draws a vertical stick from zero to each value, in one colour for values above zero and in
// another for the rest. Values are clamped to the range first, so none reaches past the pane.
void THistoryGraph::Sticks(const TTechValue& v, std::size_t r, std::int64_t s) {
    const auto& m = Model;
    if (r >= v.size()) return;
    const auto& line = v[r];
    const std::int64_t start = std::max(m.FirstIndex, s);
    if (start >= m.LastIndex || std::int64_t(line.size()) < m.LastIndex) return;
    // Values all on one side of zero put the zero row beyond the pane: the sticks then stand on
    // the pane's edge nearest to zero.
    const int zero = m.TechY(0);
    TColumnLines sticks(canvas_);
    for (std::int64_t i = start; i <= m.LastIndex && i < std::int64_t(line.size()); ++i) {
        const float value = std::clamp(line[std::size_t(i)], m.TechMin, m.TechMax);
        sticks.Add(m.BarX(i), m.TechY(value), zero, C(value > 0 ? 14 : 16));
    }
}

// Draws the price bars again in the indicator pane, for indicators whose lines are prices. They
// are placed by the indicator's range, not the price pane's, so that bars and lines fit each
// other.
void THistoryGraph::TechCandles() {
    const auto& m = Model;
    const auto& bars = m.KLine.Bars();
    const double range = double(m.TechMax) - m.TechMin;
    auto y = [&](float value) { return m.TechRect.Top + Nearest(m.TechRect.Height() * (m.TechMax - value) / range); };
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex && i < std::int64_t(bars.Size()); ++i) {
        const std::size_t u = std::size_t(i);
        const float open = bars.open[u], high = bars.high[u], low = bars.low[u], close = bars.close[u];
        const bool rising = close > open || (close == open && m.KLine.PrevBarRising(i));
        const int x = m.BarX(i), left = x - m.HalfWidth;
        const TColor color = C(rising ? 29 : 30);
        if (m.BarPitch < 9) {
            DrawVLine(canvas_, x, y(high), y(low), color);
            continue;
        }
        const int yo = y(open), yc = y(close);
        // A rising bar is hollow and needs its wick in two parts, high to close and open to low. A
        // falling one can have a single line, because the solid body covers the middle of it.
        if (rising) {
            DrawVLine(canvas_, x, y(high), yc, color);
            if (yo == yc) DrawHLine(canvas_, left, yo, left + m.CandleWidth, color);
            else {
                canvas_.Brush.Style = bsClear;
                DrawFrameRect(canvas_, left, std::min(yo, yc), left + m.CandleWidth, std::max(yo, yc) + 1, color);
            }
            DrawVLine(canvas_, x, yo, y(low), color);
        } else {
            DrawVLine(canvas_, x, y(high), y(low), color);
            if (yo == yc) DrawHLine(canvas_, left, yo, left + m.CandleWidth, color);
            else FillSolidRect(canvas_, {left, std::min(yo, yc), left + m.CandleWidth, std::max(yo, yc) + 1}, color);
        }
    }
}

void THistoryGraph::TechBars() {
    const auto& m = Model;
    const auto& bars = m.KLine.Bars();
    const double range = double(m.TechMax) - m.TechMin;
    auto y = [&](float value) { return m.TechRect.Top + Nearest(m.TechRect.Height() * (m.TechMax - value) / range); };
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex && i < std::int64_t(bars.Size()); ++i) {
        const std::size_t u = std::size_t(i);
        TColor color = C(29);
        // The first bar has no earlier close and keeps the rising colour. From the second on, a
        // bar falls if it closes below its open, or at its open and below the close before.
        if (i > 0) {
            if (bars.close[u] < bars.open[u]) color = C(30);
            else if (bars.close[u] == bars.open[u] && bars.close[u] < bars.close[u - 1]) color = C(30);
        }
        const int x = m.BarX(i);
        DrawVLine(canvas_, x, y(bars.high[u]), y(bars.low[u]), color);
        // Below this pitch there is no room for the dash that marks the close.
        if (m.BarPitch >= 9) DrawHLine(canvas_, x, y(bars.close[u]), x + m.CandleWidth, color);
    }
}

void THistoryGraph::SarDots(const TTechValue& v, std::int64_t s) {
    const auto& m = Model;
    if (v.empty()) return;
    const auto& line = v[0];
    const double range = double(m.TechMax) - m.TechMin;
    // A value worked out at bar i is shown on bar i + 1, so the loop runs one bar behind the
    // visible range. The first visible bar gets the value of the bar just before it, which for bar
    // 0 does not exist and is skipped.
    for (std::int64_t i = std::max(m.FirstIndex - 1, s); i <= m.LastIndex - 1 && i < m.BarCount; ++i) {
        if (i < 0 || std::size_t(i) >= line.size()) continue;
        const float value = line[std::size_t(i)];
        const int x = m.BarX(i + 1), y = m.TechRect.Top + Nearest(m.TechRect.Height() * (m.TechMax - value) / range);
        // The colour tells the side: a dot below the close of its own bar i takes one colour, at
        // or above it the other. The bar it is drawn over plays no part in that.
        const TColor color = C(value < m.KLine.Bars().close[std::size_t(i)] ? 14 : 16);
        // A circle of radius zero would not show, so the narrowest bars get a single pixel.
        if (m.HalfWidth == 0) {
            DrawHLine(canvas_, x, y, x + 1, color);
        } else {
            canvas_.Pen = TPen{color, 1, psSolid, pmCopy};
            canvas_.Brush.Style = bsClear;
            canvas_.Ellipse(x - m.HalfWidth, y - m.HalfWidth, x + m.HalfWidth + 1, y + m.HalfWidth + 1);
        }
    }
}

void THistoryGraph::TwrBoxes(const TTechValue& v) {
    const auto& m = Model;
    if (v.size() < 4) return;
    const double range = double(m.TechMax) - m.TechMin;
    auto y = [&](float value) { return m.TechRect.Top + Nearest(m.TechRect.Height() * (m.TechMax - value) / range); };
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex && std::size_t(i) < v[0].size(); ++i) {
        const std::size_t u = std::size_t(i);
        if (u >= v[3].size()) break;
        const int x = m.BarX(i);
        const int a = y(v[1][u]), b = y(v[2][u]), c = y(v[3][u]);
        if (m.HalfWidth == 0) {
            DrawVLine(canvas_, x, a, b, C(29));
            DrawVLine(canvas_, x, b, c, C(30));
            continue;
        }
        canvas_.Brush.Style = bsClear;
        DrawFrameRect(canvas_, x - m.HalfWidth, std::min(a, b), x + m.HalfWidth, std::max(a, b) + 1, C(29));
        FillSolidRect(canvas_, {x - m.HalfWidth, std::min(b, c), x + m.HalfWidth, std::max(b, c) + 1}, C(30));
    }
}

void THistoryGraph::DrawTechPane() {
    auto& m = Model;
    TTechParamData data;
    m.TechParam().GetParam(m.TechName, data);
    // Indicators made of price lines get the plain scale whatever axis kind their parameters name,
    // since percentages would not fit them.
    DrawTechAxis(HasPriceLines(m.TechName) ? std::string() : data.coorAttr);
    QString title = QString::fromStdString(platform::GbToUtf8(data.fullName));
    if (!data.params.empty()) {
        QStringList values;
        for (const auto& p : data.params) values << QString::number(p.value);
        title += QStringLiteral(" :: (") + values.join(',') + QStringLiteral(")");
    }
    SetFont("宋体", 9, C(11));
    canvas_.Brush.Style = bsClear;
    DrawTextRight(canvas_, m.TechRect.Right - 1, m.TechRect.Top - 12, title);
    const TTechValue& v = m.KLine.GetTechValues();
    canvas_.Pen.Width = 1;
    // Axis and title are already drawn, so an indicator without values still shows its name.
    // Passing this test is what allows the routines below to divide by the range.
    if (!(m.TechMax - m.TechMin > 0)) return;
    // Always five entries, with 0 for parameters the indicator does not have and any beyond the
    // fifth ignored, so p0 to p4 can be read for every indicator.
    std::vector<std::int64_t> p(5, 0);
    for (std::size_t i = 0; i < data.params.size() && i < 5; ++i) p[i] = data.params[i].value;
    const std::int64_t p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3], p4 = p[4];
    const std::string& n = m.TechName;
    auto is = [&n](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (n == name) return true;
        return false;
    };
    // Whatever the values, nothing of the indicator reaches the panes around it.
    const TRect& t = m.TechRect;
    canvas_.SetClipRect({t.Left, t.Top, t.Right + 1, t.Bottom + 1});
    // One branch per indicator, picking the routines and the first bar of each line. Averages of
    // averages add their periods: MTM with 12 and 6 starts its second line at bar 18. Later calls
    // draw over earlier ones, so bars and zero lines come first. A name without a branch draws no
    // values.
    if (n == "EXPMA") TechCandles(), Curve(v, 0, p0), Curve(v, 1, p1);
    else if (n == "MACD") ZeroLine(C(4)), Sticks(v, 2, m.LegendWarmup(2)), Curve(v, 0, m.LegendWarmup(0)), Curve(v, 1, m.LegendWarmup(1));
    else if (n == "MTM") ZeroLine(clWhite), Curve(v, 0, p0), Curve(v, 1, p0 + p1);
    else if (n == "KDJ") Curve(v, 0, p0 + p1), Curve(v, 1, p0 + p1 + p2), Curve(v, 2, p0 + p1 + p2);
    else if (n == "RSI") Curve(v, 0, p0 + 1), Curve(v, 1, p1 + 1), Curve(v, 2, p0 + p2);
    else if (is({"OBV", "ASI"})) Curve(v, 0, 0);
    else if (n == "PSY") Curve(v, 0, p0 + 1);
    else if (n == "BOLL") TechBars(), Curve(v, 0, p0), Curve(v, 1, 2 * p0 + 1), Curve(v, 2, 2 * p0 + 1);
    else if (n == "WR") Curve(v, 0, p0, false, true);
    else if (is({"CCI", "WVAD", "MFI"})) Curve(v, 0, p0), Curve(v, 1, p0 + p1);
    else if (is({"ROC", "OSC", "EMV"})) ZeroLine(clWhite), Curve(v, 0, p0), Curve(v, 1, p0 + p1);
    else if (is({"BRAR", "PMA2"})) Curve(v, 0, p0), Curve(v, 1, p0);
    else if (n == "BIAS") ZeroLine(clWhite), Curve(v, 0, p0), Curve(v, 1, p1), Curve(v, 2, p2);
    else if (n == "CR") ZeroLine(clWhite), Curve(v, 0, p0), Curve(v, 1, p1), Curve(v, 2, p2), Curve(v, 3, p3), Curve(v, 4, p4);
    else if (n == "B3612") ZeroLine(clWhite), Curve(v, 0, 6), Curve(v, 1, 12);
    else if (n == "DMI") Curve(v, 0, p0), Curve(v, 1, p0), Curve(v, 2, p0), Curve(v, 3, p0);
    else if (n == "TREND") TechCandles(), Curve(v, 0, p0), Curve(v, 1, p0), Curve(v, 2, p0);
    else if (n == "TAPI") ZeroLine(clWhite), Curve(v, 0, p0), Curve(v, 1, p0);
    else if (n == "SAR") TechBars(), SarDots(v, p0);
    else if (n == "DMA") Curve(v, 0, std::max(p0, p1)), Curve(v, 1, p0 + std::max(p0, p1));
    else if (n == "TRIX") Curve(v, 0, p0), Curve(v, 1, p0 + p1, true);
    else if (is({"VR", "PMA1", "AMV", "VMA"})) Curve(v, 0, p0), Curve(v, 1, p1);
    else if (n == "TWR") TwrBoxes(v), Curve(v, 0, p0);
    else if (n == "CHAIKIN") ZeroLine(C(45)), Curve(v, 0, std::max(p0, p1));
    else if (n == "MASS") Curve(v, 0, std::max(p0, p1));
    else if (n == "SLOWKD") Curve(v, 0, p0 + p1 + p2), Curve(v, 1, p0 + p1 + p2 + p3);
    else if (n == "ACD") Curve(v, 0, 1), Curve(v, 1, p0);
    else if (n == "BDZX") Curve(v, 0, p0 + p1 + 21), Curve(v, 1, p0 + p1 + p2 + 21);
    else if (n == "CYHT") Curve(v, 0, p0 + p1), Curve(v, 1, p0 + p1 + p2);
    else if (n == "DKX") Curve(v, 0, 20), Curve(v, 1, p0 + 20);
    else if (n == "QLCX") Curve(v, 0, p0), Curve(v, 1, p0 + p3);
    else if (is({"VOLER", "LBSB", "CI", "TBTS"})) Sticks(v, 0, 0);
    else if (n == "BVSV") Sticks(v, 0, 0), Sticks(v, 1, 0);
    else if (n == "BBOBSO") Sticks(v, 0, 1), Sticks(v, 1, 1);
    else if (n == "DTLD") Curve(v, 0, 0), Curve(v, 1, 0), Curve(v, 2, 0), Curve(v, 3, 0);
    // Legends, cursor and tips are drawn after this and lie outside the pane; they would be cut
    // away if the clipping stayed on.
    canvas_.ResetClip();
}

// Writes the values at one bar in the row above each pane: averages or special lines, volume
// averages, then indicator lines. Paint passes the cursor's bar, or the last visible one when
// there is no cursor.
void THistoryGraph::DrawLegends(std::int64_t index) {
    const auto& m = Model;
    // The inner maximum keeps the upper bound from falling below the lower one, which clamping
    // does not allow.
    index = std::clamp(index, m.FirstIndex, std::max(m.FirstIndex, m.LastIndex));
    if (index == 0) return;
    canvas_.Brush.Style = bsClear;
    const auto& k = m.KLineRect;
    if (m.Layout <= 3) {
        const std::string& special = m.KLine.SpecialName();
        if (special.empty()) {
            // With six or more long averages the columns and the type are made smaller so that
            // more of them fit across the pane.
            const bool small = m.KLine.CountLongMAs() >= 6;
            const int column = small ? 95 : 110, y = small ? k.Top - 12 : k.Top - 13;
            for (std::size_t i = 0; i < 7; ++i) {
                const TPMA* ma = m.KLine.GetPriceMA(i);
                // An average says nothing until enough bars lie before it, so one of 20 bars
                // appears from index 21 on.
                if (ma == nullptr || ma->Period() <= 1 || ma->Period() >= index || std::size_t(index) >= ma->Values().size()) continue;
                SetFont("Verdana", small ? 7 : 8, C(32 + int(i)));
                const QString text = QString("%1MA: %2  ").arg(ma->Period()).arg(FormatFloat(m.ThreeDecimals ? "###0.000" : "###0.00", ma->GetValue(std::size_t(index))));
                // The column comes from the slot, not from how many were written, so an entry does
                // not jump sideways when one before it is missing.
                const int x = k.Left + column * int(i) + 2;
                if (x <= k.Right - canvas_.TextWidth(text) - 3) Write(x, y, text);
            }
        } else {
            TTechParamData data;
            m.TechParam().GetParam(special, data);
            // No line of a special indicator is labelled before the bar index reaches its largest
            // parameter, so the labels appear together rather than one by one.
            std::int32_t widest = 0;
            for (const auto& p : data.params) widest = std::max(widest, p.value);
            const auto& sv = m.KLine.GetSpecialValues();
            if (widest <= index) {
                const bool small = data.labels.size() >= 5;
                const int column = small ? 85 : 100;
                for (std::size_t j = 0; j < data.labels.size() && j < sv.size(); ++j) {
                    if (sv[j].empty() || std::size_t(index) >= sv[j].size()) continue;
                    const int x = k.Left + column * int(j) + 2;
                    if (x > k.Right - 120) continue;
                    SetFont("Verdana", small ? 7 : 8, C(39 + int(j)));
                    Write(x, k.Top - 13, QString("%1: %2").arg(QString::fromStdString(platform::GbToUtf8(data.labels[j].text)), FormatFloat("#######0.00", sv[j][std::size_t(index)])));
                }
            }
        }
    }
    if (m.Layout <= 1) {
        for (std::size_t i = 0; i < 3; ++i) {
            const TPMA* ma = m.KLine.GetVolumeMA(i);
            if (ma == nullptr || ma->Period() <= 1 || ma->Period() >= index || std::size_t(index) >= ma->Values().size()) continue;
            const double value = ma->GetValue(std::size_t(index));
            SetFont("Verdana", 8, C(32 + int(i)));
            Write(k.Left + 100 * int(i) + 2, m.VolumeRect.Top - 13,
                            QString("%1MA: %2").arg(ma->Period()).arg(FormatFloat("#########0", m.IsIndexShown ? value / 10000 : m.Source->VolumeToLots(value, m.Key))));
        }
    }
    if (m.Layout == 0 || m.Layout == 3 || m.Layout == 4) {
        // The first line's warm-up decides for the whole row, and the loop below then tests each
        // line's own.
        if (index < m.LegendWarmup(0)) return;
        TTechParamData data;
        m.TechParam().GetParam(m.TechName, data);
        const auto& v = m.KLine.GetTechValues();
        const bool small = data.labels.size() >= 5;
        const int column = small ? 85 : 100;
        const auto& t = m.TechRect;
        // An indicator drawn over the bars has the bars' open, high, low and close after its lines.
        const TIndicatorEntry* entry = FindIndicator(m.TechName);
        const auto& bars = m.KLine.Bars();
        const std::vector<const std::vector<float>*> barLines =
            entry && entry->overBars && !v.empty()
                ? std::vector<const std::vector<float>*>{&bars.open.Items(), &bars.high.Items(), &bars.low.Items(), &bars.close.Items()}
                : std::vector<const std::vector<float>*>{};
        // Labels beyond the indicator's own lines take the open, high, low and close in turn. With
        // two lines, labels 0 and 1 are theirs and labels 2 to 5 are the four prices.
        for (std::size_t i = 0; i < data.labels.size() && i < v.size() + barLines.size(); ++i) {
            const std::vector<float>& line = i < v.size() ? v[i] : *barLines[i - v.size()];
            if (line.empty() || std::size_t(index) >= line.size() || index < m.LegendWarmup(i)) continue;
            const int x = t.Left + column * int(i) + 2;
            if (x > t.Right - 120) continue;
            SetFont("Verdana", small ? 7 : 8, C(39 + int(i)));
            Write(x, t.Top - 13, QString("%1: %2").arg(QString::fromStdString(platform::GbToUtf8(data.labels[i].text)), FormatFloat("#######0.00", line[std::size_t(index)])));
        }
    }
}

// --- overlays ----------------------------------------------------------------------------------

void THistoryGraph::DrawCursor() {
    auto& m = Model;
    const int x = m.BarX(m.CursorIndex);
    if (m.Layout <= 3) {
        // In a region the line is shortened to meet the two horizontals that DrawRegionBounds
        // draws 5 pixels below the top and 6 above the bottom.
        if (m.RegionSelected) DrawVLine(canvas_, x, m.KLineRect.Top + 5, m.KLineRect.Bottom - 6, C(59));
        else DrawVLine(canvas_, x, m.KLineRect.Top + 1, m.KLineRect.Bottom, C(59));
    }
    if (m.Layout <= 1) DrawVLine(canvas_, x, m.VolumeRect.Top + 1, m.VolumeRect.Bottom, C(59));
    if (m.Layout == 0 || m.Layout == 3 || m.Layout == 4) DrawVLine(canvas_, x, m.TechRect.Top + 1, m.TechRect.Bottom, C(59));
    // What follows belongs to the mouse's row in the price pane: the chip shares, the horizontal
    // line and the price label. Outside that pane the row has no price, so just the vertical lines
    // remain.
    if (!m.CursorFollowsMouse || MouseY < m.KLineRect.Top + 1 || MouseY > m.KLineRect.Bottom - 1 || m.Layout > 3) return;
    const auto& k = m.KLineRect;
    // Stays empty when no chip box is drawn, and the horizontal line is then made in one piece.
    TRect chipBox{};
    if (MouseY > k.Top + 7 && m.ShowChip && m.ChipAbove + m.ChipBelow > 0) {
        const double sum = double(m.ChipAbove) + m.ChipBelow;
        // Shares of the volume counted by DrawChipDistribution: 3 above and 1 below give 75% and
        // 25%.
        const double a = m.ChipAbove / sum * 100, b = m.ChipBelow / sum * 100;
        // The box goes to the right of the cursor while 56 pixels are free there. In a region it
        // goes right only if the other end lies to the left, so it does not cover the selected
        // bars.
        bool right = x < k.Right - 56;
        if (m.RegionSelected) right = right && m.BarX(m.RegionEndIndex) < x;
        // The box stands centred on the mouse's row, but near the pane's top and bottom it moves in
        // to stay inside: above lies the title, below the volume pane's labels.
        const int y = std::clamp(MouseY, k.Top + 14, k.Bottom - 13);
        const TRect box = right ? TRect{x + 2, y - 13, x + 45, y + 13} : TRect{x - 42, y - 13, x - 1, y + 13};
        chipBox = box;
        FillSolidRect(canvas_, box, C(0));
        DrawDotHLine(canvas_, box.Left, box.Top, box.Right - 1, C(59), 3);
        DrawDotHLine(canvas_, box.Left, box.Bottom - 1, box.Right - 1, C(59), 3);
        DrawDotVLine(canvas_, box.Left, box.Top, box.Bottom - 1, C(59), 3);
        DrawDotVLine(canvas_, box.Right - 1, box.Top, box.Bottom - 1, C(59), 3);
        canvas_.Brush.Style = bsClear;
        const QString ta = FormatFloat("##0", a) + "%", tb = FormatFloat("##0", b) + "%";
        SetFont("Verdana", 7, C(14));
        if (right) Write(x + 10, y - 12, ta);
        else DrawTextRight(canvas_, x - 5, y - 12, ta);
        SetFont("Verdana", 7, C(16));
        if (right) Write(x + 10, y + 1, tb);
        else DrawTextRight(canvas_, x - 5, y + 1, tb);
    }
    // A box moved in off the mouse's row keeps its figures clear of the line.
    if (chipBox.Right > chipBox.Left && (MouseY != (chipBox.Top + chipBox.Bottom) / 2)) {
        // The line is drawn in two parts, up to the box and on from it, because the box's figures
        // stand where an unbroken line would run.
        DrawDotHLine(canvas_, k.Left + 1, MouseY, chipBox.Left - 1, C(59), 3);
        DrawDotHLine(canvas_, chipBox.Right, MouseY, k.Right - 1, C(59), 3);
    } else {
        DrawDotHLine(canvas_, k.Left + 1, MouseY, k.Right - 1, C(59), 3);
    }
    // The label hangs below the mouse's row, but at the pane's lowest rows it rises to stay
    // beside the pane: below lie the volume pane's own labels.
    const int labelTop = std::min(MouseY, k.Bottom - 14);
    canvas_.Brush = TBrush{C(0), bsSolid};
    DrawFrameRect(canvas_, k.Right + 1, labelTop, k.Right + 57, labelTop + 14, C(53));
    canvas_.Brush.Style = bsClear;
    DrawPriceLeft(canvas_, k.Right + 3, labelTop + 1, m.CursorPrice, C(11), m.ThreeDecimals, false);
}

// Draws a framed panel with a shadow 3 pixels wide at the right and 4 deep below, set off from the
// upper left corner. The brush is left clear, so text written next does not paint a background of
// its own.
void THistoryGraph::DrawBox(int x, int y, int w, int h, TColor fill) {
    FillSolidRect(canvas_, {x + w, y + 4, x + w + 3, y + h + 4}, C(54));
    FillSolidRect(canvas_, {x + 3, y + h, x + w + 3, y + h + 4}, C(54));
    canvas_.Brush = TBrush{fill, bsSolid};
    DrawFrameRect(canvas_, x, y, x + w, y + h, C(53));
    canvas_.Brush.Style = bsClear;
}

void THistoryGraph::DrawDataTip() {
    const auto& m = Model;
    const std::int64_t i = m.CursorIndex;
    if (i < 0 || i >= m.BarCount) return;
    const THisData bar = m.KLine.GetBar(i);
    // Asks for the name the security had on the bar's date, which can differ from today's.
    const QString name = QString::fromStdString(m.Source->NameAtDate(bar.date, m.Key));
    // The width follows the name and is kept, because HitDataTip and the dragging in MouseMove
    // need the size of the tip last drawn.
    DataTipWidth = canvas_.TextWidth(name) + 70;
    const int X = DataTipPos.X, Y = DataTipPos.Y, W = DataTipWidth;
    DrawBox(X, Y, W, kDataTipHeight, C(50));
    DrawHLine(canvas_, X + 1, Y + 3, X + W - 1, C(53));
    DrawHLine(canvas_, X + 1, Y + 171, X + W - 1, C(53));
    FillSolidRect(canvas_, {X + 1, Y + 4, X + W - 2, Y + 18}, C(52));
    SetFont("宋体", 9, C(51));
    canvas_.Brush.Style = bsClear;
    QString dateText;
    if (m.Period <= kPeriodMonth) {
        // A date that cannot be converted is printed as its plain number, so one bad bar does not
        // break off the paint.
        try {
            dateText = QString::fromStdString(TTimeUtil::DateToChineseText(TTimeUtil::YmdToDate(bar.date)));
        } catch (...) {
            dateText = QString::number(bar.date);
        }
    } else {
        dateText = StampText(std::uint32_t(bar.date));
    }
    Write(X + 6, Y + 5, dateText);
    static const char* const kLabels[] = {"股票名称", "开 盘 价", "最 高 价", "最 低 价", "收 盘 价", "成 交 量", "成 交 额", "涨 跌 幅", "振    幅", "换 手 率"};
    SetFont("宋体", 9, C(11));
    for (int k = 0; k < 10; ++k) Write(X + 6, Y + 21 + 15 * k, U(kLabels[k]));
    DrawDotVLine(canvas_, X + 56, Y + 21, Y + 169, C(84), 4);
    // The first bar has no close before it, so its own open serves as the base for change and
    // amplitude.
    const float prev = i > 0 ? m.KLine.GetBar(i - 1).close : bar.open;
    const bool rising = bar.close > bar.open || (bar.close == bar.open && !(bar.close < prev));
    const TColor priceColor = C(rising ? 14 : 16);
    const int right = X + W - 5;
    SetFont("宋体", 9, priceColor);
    DrawTextRight(canvas_, right, Y + 21, name);
    const float prices[] = {bar.open, bar.high, bar.low, bar.close};
    for (int k = 0; k < 4; ++k) DrawPriceRightSmall(canvas_, right, Y + 34 + 15 * k, prices[k], priceColor, m.ThreeDecimals, false);
    SetFont("Verdana", 7, C(17));
    const bool index = m.IsIndexShown;
    DrawTextRight(canvas_, right, Y + 96, FormatFloat("#######0", index ? bar.volume / 1e4 : m.Source->VolumeToLots(bar.volume, m.Key)));
    // Amounts are shown in hundred millions for an index and in ten thousands for a stock:
    // 300,000,000 reads 3 for the one and 30000 for the other.
    DrawTextRight(canvas_, right, Y + 111, FormatFloat("#######0", index ? bar.amount / 1e8 : bar.amount / 1e4));
    // Both percentages refer to the previous close. With 10 before, a close of 10.5, a high of
    // 10.8 and a low of 10 the change is 5 and the amplitude 8. A base of zero or less gives 0
    // instead of a division by it.
    const double change = prev > 0 ? (bar.close - prev) / prev * 100 : 0;
    const double amplitude = prev > 0 ? (bar.high - bar.low) / prev * 100 : 0;
    const TColor changeColor = PriceColor(colors_, change, 0);
    DrawPriceRightSmall(canvas_, right, Y + 124, float(change), changeColor, false, true);
    DrawPriceRightSmall(canvas_, right, Y + 139, float(amplitude), changeColor, false, true);
    const double turnover = index ? 0 : m.Source->TurnoverRate(bar.volume, m.Key) * 100;
    DrawPriceRightSmall(canvas_, right, Y + 154, float(turnover), C(11), false, true);
}

// Says where the rights tip goes, or returns an empty rectangle if the cursor's bar has none. The
// width is measured with the canvas's current font, so a caller has to set the tip's font first.
TRect THistoryGraph::QuanTipRect() const {
    const auto& m = Model;
    if (m.IsIndexShown || m.CursorIndex < 0 || m.CursorIndex >= m.BarCount) return {};
    const std::uint32_t d = m.DateOf(m.CursorIndex);
    for (const TQuanData& q : m.Stock.exRights) {
        if (m.SnapToBarDate(std::uint32_t(q.date)) != d) continue;
        QString third;
        if (q.bonusShares != 0) third += U(" 送股比例:") + QString::asprintf("%.2f", q.bonusShares);
        if (q.transferredShares != 0) third += U(" 转送比例:") + QString::asprintf("%.2f", q.transferredShares);
        if (q.cashDividend != 0) third += U(" 利润分红:") + QString::asprintf("%.4f", q.cashDividend);
        if (q.rightsShares != 0) third += U(" 配股比例:") + QString::asprintf("%.2f", q.rightsShares);
        if (q.rightsPrice != 0) third += U(" 配股价格:") + QString::asprintf("%.2f", q.rightsPrice);
        int width = 120;
        // The fixed line fits in 120 pixels; the tip is widened only if the figures have more
        // characters than that line.
        if (third.size() > U("点击进行复权操作").size()) width = canvas_.TextWidth(third) + 20;
        int X = m.BarX(m.CursorIndex);
        // Near the right end the tip opens to the left: from a bar at 500 with a width of 120 and
        // the last bar at 580 it starts at 380.
        if (X + width > m.BarX(m.LastIndex)) X -= width;
        return {X, m.KLineRect.Bottom, X + width, m.KLineRect.Bottom + 60};
    }
    return {};
}

void THistoryGraph::DrawQuanTip() {
    const auto& m = Model;
    // Must come before QuanTipRect, which measures text with this font.
    SetFont("宋体", 9, clBlack);
    const TRect r = QuanTipRect();
    if (r.Width() <= 0) return;
    const std::uint32_t d = m.DateOf(m.CursorIndex);
    const TQuanData* found = nullptr;
    for (const TQuanData& q : m.Stock.exRights)
        if (m.SnapToBarDate(std::uint32_t(q.date)) == d) {
            found = &q;
            break;
        }
    if (found == nullptr) return;
    // Built from the same pieces as in QuanTipRect, whose width was measured on that text. A
    // change to one has to be made in the other, or the line will not fit its box.
    QString third;
    if (found->bonusShares != 0) third += U(" 送股比例:") + QString::asprintf("%.2f", found->bonusShares);
    if (found->transferredShares != 0) third += U(" 转送比例:") + QString::asprintf("%.2f", found->transferredShares);
    if (found->cashDividend != 0) third += U(" 利润分红:") + QString::asprintf("%.4f", found->cashDividend);
    if (found->rightsShares != 0) third += U(" 配股比例:") + QString::asprintf("%.2f", found->rightsShares);
    if (found->rightsPrice != 0) third += U(" 配股价格:") + QString::asprintf("%.2f", found->rightsPrice);
    const int X = r.Left, Y = r.Top, w = r.Width();
    // Tells from the rectangle which way the tip opened: if it starts at the bar itself the arrow
    // goes into the left corner, otherwise into the right, so it points at the bar.
    const bool arrowLeft = X == m.BarX(m.CursorIndex);
    DrawBox(X, Y, w, 60, clYellow);
    DrawHLine(canvas_, X + 1, Y + 3, X + w - 1, C(53));
    DrawHLine(canvas_, X + 1, Y + 56, X + w - 1, C(53));
    FillSolidRect(canvas_, {X + 1, Y + 4, X + w - 2, Y + 18}, ColorFromRgb(54, 133, 203));
    if (arrowLeft) {
        DrawLine(canvas_, X + 4, Y + 6, X + 12, Y + 6, clBlack);
        DrawLine(canvas_, X + 4, Y + 6, X + 4, Y + 14, clBlack);
        DrawLine(canvas_, X + 4, Y + 6, X + 12, Y + 14, clBlack);
    } else {
        DrawLine(canvas_, X + w - 6, Y + 6, X + w - 14, Y + 6, clBlack);
        DrawLine(canvas_, X + w - 6, Y + 6, X + w - 6, Y + 14, clBlack);
        DrawLine(canvas_, X + w - 6, Y + 6, X + w - 14, Y + 14, clBlack);
    }
    canvas_.Brush.Style = bsClear;
    SetFont("宋体", 9, clWhite);
    DrawTextCenter(canvas_, X + 4, X + w - 6, Y + 5, U(found->flag != 0 ? " 股改标记" : " 权息变动标记"));
    SetFont("宋体", 9, clBlack);
    DrawTextCenter(canvas_, X + 4, X + w - 6, Y + 21, U("点击进行复权操作"));
    DrawTextCenter(canvas_, X + 4, X + w - 6, Y + 36, third);
}

// Adds the region's far edge and the two lines between the edges. The near edge is the cursor
// line, which DrawCursor has drawn at a matching height.
void THistoryGraph::DrawRegionBounds() {
    const auto& m = Model;
    if (m.Layout > 3) return;
    const int x1 = m.BarX(m.CursorIndex), x2 = m.BarX(m.RegionEndIndex);
    DrawDotVLine(canvas_, x2, m.KLineRect.Top + 5, m.KLineRect.Bottom - 6, C(59), 2);
    DrawDotHLine(canvas_, x1, m.KLineRect.Top + 5, x2, C(59), 3);
    DrawDotHLine(canvas_, x1, m.KLineRect.Bottom - 6, x2, C(59), 3);
}

void THistoryGraph::DrawRegionStats() {
    const auto& m = Model;
    // The region's end may lie before or after the cursor, so the two are put in order first.
    const std::int64_t lo = std::min(m.CursorIndex, m.RegionEndIndex), hi = std::max(m.CursorIndex, m.RegionEndIndex);
    // A region of a single bar has no statistics, and the box is left out.
    if (lo == hi) return;
    const int X = RegionBoxPos.X, Y = RegionBoxPos.Y;
    DrawBox(X, Y, kRegionBoxWidth, kRegionBoxHeight, C(75));
    DrawHLine(canvas_, X + 1, Y + 3, X + kRegionBoxWidth - 1, C(53));
    DrawHLine(canvas_, X + 1, Y + 157, X + kRegionBoxWidth - 1, C(53));
    canvas_.Brush = TBrush{C(52), bsSolid};
    // A title tab of 15 pixels stands above the box's own position. HitRegionBox and the limits in
    // MouseMove allow for it.
    DrawFrameRect(canvas_, X, Y - 15, X + 56, Y, C(53));
    canvas_.Brush.Style = bsClear;
    SetFont("宋体", 9, C(51));
    Write(X + 5, Y - 13, U("区域统计"));
    SetFont("宋体", 9, C(11));
    const QString unit = U(kPeriodUnits[std::clamp<int>(m.Period, 1, 7)]);
    Write(X + 6, Y + 5, QString("%1～%2 (共%3%4)").arg(YmdDots(m.DateOf(lo)), YmdDots(m.DateOf(hi))).arg(hi - lo + 1).arg(unit));
    DrawDotHLine(canvas_, X + 6, Y + 17, X + 215, C(84), 3);
    static const char* const kLeft[] = {"开盘价", "最高价", "最低价", "收盘价", "成交量", "成交额", "涨跌幅", "  涨跌", "  振幅"};
    for (int k = 0; k < 9; ++k) Write(X + 7, Y + 22 + 15 * k, U(kLeft[k]));
    static const char* const kRight[] = {"  均价", "换手率", "  阳线", "  阴线"};
    for (int k = 0; k < 4; ++k) Write(X + 117, Y + 22 + 15 * k, U(kRight[k]));
    static const char* const kIndex[] = {"涨跌幅", "  涨跌", "  振幅"};
    for (int k = 0; k < 3; ++k) Write(X + 117, Y + 112 + 15 * k, U(kIndex[k]));
    FillSolidRect(canvas_, {X + 163, Y + 92, X + 215, Y + 107}, C(55));
    SetFont("宋体", 9, C(51));
    canvas_.Brush.Style = bsClear;
    DrawTextRight(canvas_, X + 213, Y + 92, U("同期大盘"));
    DrawHLine(canvas_, X + 117, Y + 106, X + 215, C(54));
    DrawDotVLine(canvas_, X + 45, Y + 23, Y + 154, C(84), 4);
    DrawDotVLine(canvas_, X + 155, Y + 23, Y + 82, C(84), 4);
    DrawDotVLine(canvas_, X + 155, Y + 112, Y + 154, C(84), 4);
    DrawDotVLine(canvas_, X + 110, Y + 22, Y + 153, C(84), 3);
    // All the figures come from one call over the ordered range; the rest of the method only
    // places them.
    const TRegionFigures f = m.RegionFigures(lo, hi);
    const bool three = m.ThreeDecimals;
    const TColor pc = PriceColor(colors_, f.close, f.open);
    const float prices[] = {f.open, f.high, f.low, f.close};
    for (int k = 0; k < 4; ++k) DrawPriceRightSmall(canvas_, X + 105, Y + 20 + 15 * k, prices[k], pc, three, false);
    SetFont("Verdana", 7, C(17));
    DrawTextRight(canvas_, X + 105, Y + 82, FormatFloat("#######0", m.IsIndexShown ? f.volume / 1e4 : m.Source->VolumeToLots(f.volume, m.Key)));
    DrawTextRight(canvas_, X + 105, Y + 97, FormatFloat("#######0", m.IsIndexShown ? f.amount / 1e8 : f.amount / 1e4));
    const TColor cc = PriceColor(colors_, f.change, 0);
    DrawPriceRightSmall(canvas_, X + 105, Y + 110, f.changePercent, cc, false, true);
    DrawPriceRightSmall(canvas_, X + 105, Y + 125, f.change, cc, three, false);
    DrawPriceRightSmall(canvas_, X + 105, Y + 140, f.amplitude, cc, false, true);
    DrawPriceRightSmall(canvas_, X + 214, Y + 20, m.IsIndexShown ? 0 : f.average, PriceColor(colors_, f.average, f.open), three, false);
    DrawPriceRightSmall(canvas_, X + 214, Y + 35, float(f.turnover), C(11), false, true);
    SetFont("Verdana", 8, C(14));
    DrawTextRight(canvas_, X + 214, Y + 50, QString::number(f.rising));
    SetFont("Verdana", 8, C(16));
    DrawTextRight(canvas_, X + 214, Y + 65, QString::number(f.falling));
    const TColor ic = PriceColor(colors_, f.indexChange, 0);
    DrawPriceRightSmall(canvas_, X + 214, Y + 110, f.indexChangePercent, ic, false, true);
    DrawPriceRightSmall(canvas_, X + 214, Y + 125, f.indexChange, ic, false, false);
    DrawPriceRightSmall(canvas_, X + 214, Y + 140, f.indexAmplitude, ic, false, true);
    // DrawMainPane leaves out its own extreme marks while a region is selected, and these, for the
    // region's high and low, take their place.
    DrawExtremeMarks(f.highBar, f.lowBar, f.low, f.high);
}

void THistoryGraph::DrawSplitLine() {
    DrawDotHLine(canvas_, Model.KLineRect.Left, Model.SplitY, Model.KLineRect.Right, C(59), 3);
}

// --- input -------------------------------------------------------------------------------------

bool THistoryGraph::HitDataTip(int x, int y) const {
    // With a region selected the statistics box is shown in place of the tip, so the tip must not
    // catch the click.
    if (!Model.CursorShown || Model.RegionSelected) return false;
    return DataTipPos.X < x && x < DataTipPos.X + DataTipWidth && DataTipPos.Y < y && y < DataTipPos.Y + kDataTipHeight;
}

bool THistoryGraph::HitRegionBox(int x, int y) const {
    if (!Model.RegionSelected || Model.BarCount < 2) return false;
    return RegionBoxPos.X < x && x < RegionBoxPos.X + kRegionBoxWidth && RegionBoxPos.Y - 14 < y &&
           y < RegionBoxPos.Y + kRegionBoxHeight;
}

// Besides answering, it stores which border was hit: 0 for the one below the price pane and 1 for
// the one below the volume pane. The two pixel rows just under a pane's bottom count as its
// border. Layouts 2 and 4 show a single pane and have none to drag.
bool THistoryGraph::HitPaneSplit(int y) {
    const auto& m = Model;
    if (m.Layout > 3 || m.Layout == 2) return false;
    if (m.KLineRect.Bottom < y && y < m.KLineRect.Bottom + 3) return Model.SplitIndex = 0, true;
    if (m.Layout == 0 && m.VolumeRect.Bottom < y && y < m.VolumeRect.Bottom + 3) return Model.SplitIndex = 1, true;
    return false;
}

// Finds the legend row under the mouse, the 11 pixel rows directly above a pane, and names what is
// shown there. `name` is written only on a hit. The price pane answers with its special indicator
// or, without one, with the number of its group of averages.
bool THistoryGraph::HitIndicatorTitle(int x, int y, std::string& name) const {
    const auto& m = Model;
    if (x < m.KLineRect.Left || x > m.KLineRect.Right) return false;
    auto row = [y](const TRect& pane) { return pane.Top - 12 < y && y < pane.Top; };
    const int layout = m.Layout;
    if (layout <= 3 && row(m.KLineRect)) {
        name = m.KLine.SpecialName().empty() ? "MA" + std::to_string(m.MAGroup) : m.KLine.SpecialName();
        return true;
    }
    if (layout <= 1 && row(m.VolumeRect)) return name = "VOLMA", true;
    if ((layout == 0 || layout == 3 || layout == 4) && row(m.TechRect)) return name = m.TechName, true;
    return false;
}

// Tells whether the mouse is on a rights mark, and returns the entry's position in the stock's
// list, which MouseDown uses as an index. If several events fit, the first in the list is taken.
bool THistoryGraph::HitQuanMarker(int x, int y, int& index) const {
    const auto& m = Model;
    if (m.Period != kPeriodDay || m.BarCount < 2) return false;
    if (!(m.KLineRect.Left < x && x < m.KLineRect.Right && m.KLineRect.Bottom - 8 < y && y <= m.KLineRect.Bottom)) return false;
    int s = m.CandleWidth + 1;
    if (m.CandleWidth < 5) s = 6;
    s = std::min(s, 12);
    // The inverse of placing a bar, with the pitch in eighths of a pixel: at a pitch of 64, a
    // point 50 pixels into the pane gives 400 / 64, the seventh visible bar.
    auto bar = [&](int px) { return m.FirstIndex + (std::int64_t(px - m.KLineRect.Left - 1) * 8) / m.BarPitch; };
    // The window extends one mark's size to each side, and an event whose date lies between the
    // dates of the bars at its ends is a hit.
    const std::int64_t b1 = bar(x - s), b2 = bar(x + s);
    if (b1 < 0 || b2 < 0 || b1 >= m.BarCount || b2 >= m.BarCount) return false;
    const auto d1 = m.DateOf(b1), d2 = m.DateOf(b2);
    int i = 0;
    for (const TQuanData& q : m.Stock.exRights) {
        if (std::uint32_t(q.date) >= d1 && std::uint32_t(q.date) <= d2) return index = i, true;
        ++i;
    }
    return false;
}

bool THistoryGraph::HitInfoMineMarker(int x, int y, int& index) const {
    const auto& m = Model;
    if (m.Period != kPeriodDay || m.BarCount < 2) return false;
    if (!(m.KLineRect.Left < x && x < m.KLineRect.Right && m.KLineRect.Top < y && y <= m.KLineRect.Top + 9)) return false;
    const auto& entries = (m.IsIndexShown ? m.Index.newsMineIndex : m.Stock.newsMineIndex).entries;
    int i = 0;
    for (const auto& item : entries) {
        // Snaps and moves dates just as DrawInfoMineMarks does, so the test looks where the mark
        // was drawn.
        std::uint32_t d = m.SnapToBarDate(YmdOfDateTime(item.dateTime));
        if (d >= m.DateOf(m.FirstIndex)) {
            if (d > m.DateOf(m.LastIndex)) d = m.DateOf(m.LastIndex);
            for (std::int64_t b = m.FirstIndex; b <= m.LastIndex; ++b)
                if (m.DateOf(b) == d && std::abs(m.BarX(b) - x) <= 3) return index = i, true;
        }
        // Counts entries that are out of view as well, so the result is a position in the full
        // list.
        ++i;
    }
    return false;
}

void THistoryGraph::MouseDown(QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
    auto& m = Model;
    // The distances are set again below if a tip or box is grabbed; they start at zero so that
    // none is left from an earlier drag.
    DownX = x, DownY = y, DragDX = DragDY = 0;
    buttonHeld_ = true;
    // An active drawing tool takes the left button, and nothing else reacts to a click until it is
    // put away.
    if (GetDrawTool() != dtNone) {
        if (button == TMouseButton::mbLeft) DrawCentre.MouseDown(x, y);
        return;
    }
    if (button == TMouseButton::mbRight) {
        // The ticks are brought up to date right before a menu opens, since period, layout or
        // indicator may have been changed elsewhere.
        RefreshPopupMenu();
        const bool techPane = m.Layout == 0 || m.Layout == 3 || m.Layout == 4;
        PopupAtCursor(techPane && m.TechRect.Top < y && y < outerRect_.Bottom ? techMenu_.get() : popupMenu_.get());
        return;
    }
    if (button != TMouseButton::mbLeft || !m.Painted) return;
    int marker = 0;
    std::string name;
    // The first match wins, so the order is one of priority: marks, then the floating boxes, then
    // pane borders and titles. A click on the bars themselves is considered only when none of
    // these is hit.
    if (HitQuanMarker(x, y, marker)) {
        m.MouseMode = mmIdle;
        m.PreviousKey = m.Key;
        const auto date = std::uint32_t(m.Stock.exRights[std::size_t(marker)].date);
        // Clicking the mark of the date already chosen clears it; any other mark's date replaces
        // it.
        m.ManualQuanDate = m.ManualQuanDate == date ? 0 : date;
        RepaintWanted = true;
    } else if (HitDataTip(x, y)) {
        // Remembers where inside the box it was grabbed, so that it moves along without jumping to
        // put its corner under the mouse.
        DragDX = x - DataTipPos.X, DragDY = y - DataTipPos.Y;
        m.MouseMode = mmDataTip;
    } else if (HitRegionBox(x, y)) {
        DragDX = x - RegionBoxPos.X, DragDY = y - RegionBoxPos.Y;
        m.MouseMode = mmRegionBox;
    } else if (HitPaneSplit(y)) {
        m.MouseMode = mmSplit;
    } else if (HitIndicatorTitle(x, y, name) || HitInfoMineMarker(x, y, marker)) {
        m.MouseMode = mmIdle;
    } else if ((shift & common::ssCtrl) == 0) {
        const std::int64_t b = m.BarAtX(x);
        if (b > 0) {
            // The same bar becomes the cursor and the grip: a click places the cursor, and moving
            // on with the button held scrolls the chart by the distance from this bar.
            m.CursorIndex = m.GrabIndex = b;
            m.CursorDate = m.DateOf(b);
            m.LocateCursorByDate();
            m.CursorShown = m.CursorFollowsMouse = true;
            // The price label at the click, before any move has placed it.
            MouseX = x, MouseY = y;
            m.CursorPrice = m.PriceAtY(y);
            RepaintWanted = true;
            m.MouseMode = mmDrag;
        }
    } else if (m.Period <= kPeriodMonth && (m.CursorShown || m.CursorFollowsMouse)) {
        // Ctrl with a click sets the other end of a region that starts at the cursor, so a cursor
        // must exist. It is limited to day, week and month bars, whose dates the statistics box
        // prints as plain dates.
        m.RegionEndIndex = m.BarAtX(x);
        m.RegionEndDate = m.DateOf(m.RegionEndIndex);
        m.RegionSelected = true;
        RepaintWanted = true;
    }
}

void THistoryGraph::MouseMove(QWidget*, TShiftState, int x, int y) {
    auto& m = Model;
    if (!m.Painted) return;
    if (GetDrawTool() != dtNone) {
        // With a tool active, movement draws while the button is down; otherwise it just sets the
        // mouse pointer by what lies under it.
        if (buttonHeld_) {
            DrawCentre.MouseMove(x, y);
        } else {
            std::string text;
            DrawCentre.HitTest(x, y, text);
            CursorShape = text == "rmMove" ? -22 : -3;
        }
        return;
    }
    const TRect& b = outerRect_;
    switch (m.MouseMode) {
    case mmDataTip: {
        TPoint p{x - DragDX, y - DragDY};
        // Holds the tip inside the chart on all four sides. The right and bottom limits need its
        // size, hence the stored width.
        if (p.X < b.Left - 1) p.X = b.Left;
        if (p.X + DataTipWidth > b.Right + 1) p.X = b.Right - DataTipWidth;
        if (p.Y < b.Top - 1) p.Y = b.Top;
        if (p.Y + kDataTipHeight > b.Bottom + 1) p.Y = b.Bottom - kDataTipHeight;
        DataTipPos = p;
        RepaintWanted = true;
        break;
    }
    case mmRegionBox: {
        TPoint p{x - DragDX, y - DragDY};
        if (p.X < b.Left - 1) p.X = b.Left;
        if (p.X + kRegionBoxWidth > b.Right + 1) p.X = b.Right - kRegionBoxWidth;
        // The title tab reaches 15 pixels above the box, so at the top the box stops that much
        // lower.
        if (p.Y - 15 < b.Top - 1) p.Y = b.Top + 15;
        if (p.Y + kRegionBoxHeight > b.Bottom + 1) p.Y = b.Bottom - kRegionBoxHeight;
        RegionBoxPos = p;
        RepaintWanted = true;
        break;
    }
    case mmSplit:
        // The row is stored before the panes are divided anew, and DrawSplitLine shows the line at
        // it.
        m.SplitY = y;
        m.DragPaneSplit();
        RepaintWanted = true;
        break;
    case mmDrag:
        // Near the left and right edges scrolling pauses, as the row to bar conversion would name
        // a bar outside the visible ones.
        if (x >= m.KLineRect.Left + m.HalfWidth && x <= m.KLineRect.Right - m.HalfWidth) {
            const std::int64_t bar = m.FirstIndex + (std::int64_t(x - m.KLineRect.Left - 1) * 8) / m.BarPitch;
            if (bar != m.GrabIndex) {
                // If bar 50 was grabbed and the mouse is now over bar 53, the offset drops by 3
                // and the range moves back, which brings bar 50 under the mouse again. GrabIndex
                // therefore stays the same for the whole drag.
                m.ScrollOffset += m.GrabIndex - bar;
                m.SetVisibleRange(m.BarCount - m.VisibleCount, m.BarCount - 1);
                m.LocateCursorByDate();
                RepaintWanted = true;
            }
        }
        break;
    default:
        // Kept even without a cursor: Paint reads the price from this row, and DrawCursor places
        // its line there.
        MouseX = x, MouseY = y;
        if (m.CursorFollowsMouse) {
            m.CursorIndex = m.BarAtX(x);
            // The date keeps the cursor on this bar when the bars are reloaded.
            if (m.CursorIndex >= 0 && m.CursorIndex < m.BarCount) m.CursorDate = m.DateOf(m.CursorIndex);
            m.CursorPrice = m.PriceAtY(y);
            RepaintWanted = true;
        }
        break;
    }
}

void THistoryGraph::MouseUp(QWidget*, TMouseButton, TShiftState, int x, int y) {
    // Comes before the test for a painted chart, so a release is noted in any case and the button
    // does not seem held.
    buttonHeld_ = false;
    if (!Model.Painted) return;
    DragDX = DragDY = 0;
    if (GetDrawTool() != dtNone) DrawCentre.MouseUp(x, y);
    else Model.MouseMode = mmIdle;
}

// Opens the minute chart of the cursor's day. It hands over the close of the bar before as the
// base for that day's changes, or the bar's own open if it is the first, as the data tip does.
// Nothing happens when the cursor is off the data or no handler is set.
void THistoryGraph::OpenCursorBarMinutes() {
    const auto& m = Model;
    if (m.CursorIndex < 0 || m.CursorIndex >= m.BarCount) return;
    const float prev = m.CursorIndex > 0 ? m.KLine.GetBar(m.CursorIndex - 1).close : m.KLine.GetBar(m.CursorIndex).open;
    if (OnOpenDayMinutes) OnOpenDayMinutes(m.CursorDate, m.Key, prev);
}

// --- menus -------------------------------------------------------------------------------------

namespace {

QAction* AddItem(QMenu& menu, const char* caption, int tag) {
    QAction* action = menu.addAction(U(caption));
    // The tag is what both RefreshPopupMenu and PopupMenuClick recognise an entry by. Entries can
    // be ticked by default; plain actions have this turned off by the caller.
    action->setData(tag);
    action->setCheckable(true);
    return action;
}

void AddLayoutItems(QMenu& menu) {
    // The position in this list gives the tag and so the layout, through the tables in
    // MenuCommandForTag and RefreshPopupMenu. Moving a caption means changing both.
    const char* const captions[] = {"K线+量", "K线+量+指标", "K线+指标", "K线", "指标"};
    for (int i = 0; i < 5; ++i) AddItem(menu, captions[i], 1201 + i);
}

}  // namespace

// Fills the main menu and the indicator pane's menu. It is meant to run once per graph: clearing a
// menu removes its entries but not the connection made at the end, so a second run would handle
// every click twice.
void THistoryGraph::BuildPopupMenus() {
    QMenu& main = *popupMenu_;
    main.clear();
    QMenu* periods = main.addMenu(U("周期选择"));
    const char* const periodCaptions[] = {"日线", "周线", "月线", nullptr, "五分钟线", "十五分钟线", "三十分钟线", "六十分钟线"};
    int tag = 1101;
    // The empty entry makes a separator and uses no tag, so the tags run from 1101 to 1107 without
    // a gap and match periods 1 to 7. The five-minute entry gets 1104 and is period 4.
    for (const char* caption : periodCaptions) {
        if (caption == nullptr) periods->addSeparator();
        else AddItem(*periods, caption, tag++);
    }
    AddLayoutItems(*main.addMenu(U("窗口显示")));
    AddItem(main, "加入到自选股", 1300)->setCheckable(false);
    AddItem(main, "所属板块", 1400)->setCheckable(false);
    AddItem(main, "筹码分布", 1500);
    QMenu* quan = main.addMenu(U("复权"));
    AddItem(*quan, "前复权", 1601);
    AddItem(*quan, "后复权", 1602);
    AddItem(*quan, "手动复权", 1603)->setVisible(false);
    quan->addSeparator()->setData(1604);
    AddItem(*quan, "不复权", 1605);
    QMenu* tools = main.addMenu(U("画线"));
    const char* const toolCaptions[] = {"直线", "平行线", "黄金分割线", "甘氏线", "文字"};
    for (int i = 0; i < 5; ++i) AddItem(*tools, toolCaptions[i], 1702 + i);
    QMenu* techs = main.addMenu(U("技术指标"));
    const auto names = Model.TechParam().GetIndicatorNames();
    // "VOLMA" holds the volume averages' periods: no indicator of a pane of its own.
    const auto offered = [&](std::size_t i) { return names[i] != "VOLMA"; };
    // The tag follows the position in the full list, so the omitted name leaves a gap instead of
    // shifting the others. Both menus number alike.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (offered(i)) AddItem(*techs, names[i].c_str(), 1801 + int(i));
    AddItem(main, "个股资料[F9]", 1900)->setCheckable(false);
    AddItem(main, "分时线", 2000)->setCheckable(false);
    main.addSeparator();
    AddItem(main, "折线", kTagZigZag);
    AddItem(main, "趋势线", kTagZLine);

    QMenu& tech = *techMenu_;
    tech.clear();
    AddItem(tech, "修改指标参数", 3000)->setCheckable(false);
    QMenu* switcher = tech.addMenu(U("切换指标"));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (offered(i)) AddItem(*switcher, names[i].c_str(), 1801 + int(i));
    AddLayoutItems(*tech.addMenu(U("窗口显示")));
    // A menu also reports clicks in its submenus, so one connection for each of the two top menus
    // covers all entries.
    for (QMenu* menu : {&main, &tech})
        QObject::connect(menu, &QMenu::triggered, [this](QAction* item) { PopupMenuClick(item); });
}

// Sets ticks and visibility from the current state before a menu is shown. Clicking flips an
// entry's tick by itself, whether or not the state follows, so the ticks cannot be relied on from
// one opening to the next.
void THistoryGraph::RefreshPopupMenu() {
    const auto& m = Model;
    static constexpr int kLayoutOfTag[] = {1, 0, 3, 2, 4};
    static constexpr int kToolOfTag[] = {2, 4, 3, 5, 6};
    const QString techName = QString::fromStdString(m.TechName);
    // Held in a std::function because the lambda calls itself for submenus. A submenu's own entry
    // has no tag and is passed over after its contents are done.
    std::function<void(QMenu&)> walk = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                walk(*action->menu());
                continue;
            }
            // An entry without a tag, such as a separator, yields 0, matches no case and is left
            // as it is.
            const int tag = action->data().toInt();
            if (tag >= 1101 && tag <= 1107) action->setChecked(m.Period == tag - 1100);
            else if (tag >= 1201 && tag <= 1205) action->setChecked(m.Layout == kLayoutOfTag[tag - 1201]);
            else if (tag == 1601) action->setChecked(m.AutoQuan && m.QuanDirection == 0);
            else if (tag == 1602) action->setChecked(m.AutoQuan && m.QuanDirection == 1);
            else if (tag == 1605) action->setChecked(!m.AutoQuan);
            else if (tag >= 1702 && tag <= 1706) action->setChecked(DrawCentre.Tool == kToolOfTag[tag - 1702]);
            else if (tag >= 1801 && tag < 1900) action->setChecked(action->text() == techName);
            else if (tag == 1500) action->setChecked(m.ShowChip), action->setVisible(!m.IsIndexShown);
            else if (tag == 1300 || tag == 1400) action->setVisible(!m.IsIndexShown);
            else if (tag == kTagZigZag) action->setChecked(m.Source->ProfileFlag("ShowZigZag"));
            else if (tag == kTagZLine) action->setChecked(m.Source->ProfileFlag("ShowZLine"));
        }
    };
    walk(*popupMenu_);
    walk(*techMenu_);
}

// Carries out a menu choice. The two line switches are changed here in the profile, the rest
// becomes a command for whoever executes commands. Either way a repaint command follows.
void THistoryGraph::PopupMenuClick(QAction* item) {
    if (item == nullptr) return;
    const int tag = item->data().toInt();
    if (tag == kTagZigZag || tag == kTagZLine) {
        const char* key = tag == kTagZigZag ? "ShowZigZag" : "ShowZLine";
        const bool on = !Model.Source->ProfileFlag(key);
        Model.Source->SetProfileFlag(key, on);
        // Sets the tick from the stored switch, so the entry agrees with it even if its tick was
        // out of date before the click.
        item->setChecked(on);
        RepaintWanted = true;
    } else if (std::optional<TCommand> command = MenuCommandForTag(tag)) {
        command->code = Key();
        // The caption is the indicator's name, as BuildPopupMenus uses the names for captions.
        // Shortening or translating a caption would therefore change which indicator is asked for.
        if (command->id == TCommandId::SelectTech) command->text = item->text().toStdString();
        if (command->id == TCommandId::ShowTechParams) command->text = Model.TechName;
        if (Commands) Commands->Execute(*command);
    } else {
        // An entry with no command attached leaves the chart as it was, so it does not ask for a
        // repaint either.
        return;
    }
    if (Commands) Commands->Execute({.id = TCommandId::RepaintGraph});
}

}  // namespace velmora::charts
