// The index container of the chart window's price panel.
#include "quote/panels/IndexPrice.h"

#include <algorithm>
#include <cmath>

#include "quote/hub/TimeUtil.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"

namespace velmora::indexprice {

namespace {

// Draws an index's figures, its latest minutes or a small chart, and a row of tabs to choose
// between the lower two. TIndexPrice owns the parts, hands security and colours on to them, and
// has LayoutPanels decide from the tab and the chart mode which lower part is visible and where it
// goes. Layout therefore has to run before painting and before a chart is asked to load its data.
// The figures and the minute list take a fresh quote from the hub at each paint and record each
// text drawn, with position and colour, in their cells.
constexpr int kFlat = 15, kRise = 14, kFall = 16, kAmountColor = 17;

// "-" stands for a separator line. There are twelve labels and six separators, and the
// constructor's height formula counts on that. Paint picks the value by comparing the label text,
// so a label changed here must be changed there too.
constexpr const char* kLabels[] = {"-",        "最新指数", "-",        "指数涨跌", "涨跌幅度", "-",
                                   "总成交额", "总成交量", "-",        "前日收盘", "今日开盘", "今日最高",
                                   "今日最低", "-",        "上涨家数", "平盘家数", "下跌家数", "-"};

// Whole numbers as the formats "0" and "########0" write them: rounded half away from zero.
QString Whole(double value) { return QString::number(static_cast<long long>(std::llround(value))); }

QString TwoDecimals(double value) { return QString::number(value, 'f', 2); }

}  // namespace

TIndexMarket::TIndexMarket(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 12;
    const int h = canvas_.TextHeight(QStringLiteral("H"));
    // Twelve rows of h + 5 and six separators of 3 make 12h + 60 + 18, which is the height below.
    // With h = 16 a row takes 21 pixels and the panel 252 + 18 = 270.
    rowStep_ = h + 5;
    height_ = 12 * h + 78;
}

int TIndexMarket::ValueColorIndex(float value, float prevClose) {
    if (value == 0) return kFlat;
    // Compared in whole hundredths, as the figures are shown with two decimals: 3000.004 against
    // 3000.00 is flat, since both read 3000.00.
    if (std::round(double(value) * 100) == std::round(double(prevClose) * 100)) return kFlat;
    if (value > prevClose) return kRise;
    if (value < prevClose) return kFall;
    // Equal values have already left above, so only a value that cannot be compared, such as NaN,
    // gets here.
    return kFlat;
}

void TIndexMarket::Paint() {
    TCustomDrawDataPanel::Paint();
    // The cells describe the latest paint only, so they start empty each time.
    cells_.clear();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 12;
    canvas_.Font.Style = 0;
    canvas_.Font.Color = Color(kLabelColor);
    canvas_.Pen.Color = Color(kLineColor);
    canvas_.Brush.Style = bsClear;

    const TPanelQuote quote = hub_.Quote(key_);
    const TAllIndexNowData& now = quote.index;
    // The previous close from the code table is the yardstick for the colours. The one in the
    // index data is only shown as a figure, and is itself coloured against this one.
    const float reference = quote.item.prevClose;
    const int right = Left() + Width();
    // Draws a value ending at the right edge and then sets the label colour again, because the
    // next label is drawn with whatever font colour is current.
    const auto value = [&](int y, const QString& text, int colorIndex) {
        const TColor color = Color(colorIndex);
        canvas_.Font.Color = color;
        DrawTextRight(canvas_, right, y, text);
        cells_.push_back({text, {right, y}, color});
        canvas_.Font.Color = Color(kLabelColor);
    };
    const auto priceColor = [&](float v) { return ValueColorIndex(v, reference); };

    int y = Top() + 5;
    for (const char* entry : kLabels) {
        const QString label = QString::fromUtf8(entry);
        if (label == QStringLiteral("-")) {
            canvas_.MoveTo(Left(), y);
            canvas_.LineTo(Left() + Width(), y);
            y += separatorStep_;
            continue;
        }
        canvas_.TextOut(Left(), y, label);
        cells_.push_back({label, {Left(), y}, Color(kLabelColor)});
        // Without a quote the labels and separators still appear, and only the values are left
        // out.
        if (quote.code != 0) {
            if (label == QStringLiteral("最新指数")) value(y, TwoDecimals(now.value), priceColor(now.value));
            // Change and percentage take the colour of the index value, not of their own number.
            // Comparing a change of 12.50 with a previous close of 3000 would always give the
            // falling colour.
            if (label == QStringLiteral("指数涨跌")) value(y, TwoDecimals(now.change), priceColor(now.value));
            if (label == QStringLiteral("涨跌幅度"))
                value(y, TwoDecimals(now.changePercent) + QStringLiteral("%"), priceColor(now.value));
            // 万 is ten thousand: an amount of 1234567890 becomes 123456.789 and is shown as
            // 123457万.
            if (label == QStringLiteral("总成交额"))
                value(y, Whole(double(now.amount) / 10000) + QStringLiteral("万"), kAmountColor);
            // A lot is 100 shares and 万手 ten thousand lots, hence the division by a million:
            // 123456789 is shown as 123万手.
            if (label == QStringLiteral("总成交量"))
                value(y, Whole(double(now.volume) / 1e6) + QStringLiteral("万手"), kAmountColor);
            if (label == QStringLiteral("前日收盘")) value(y, TwoDecimals(now.prevClose), priceColor(now.prevClose));
            if (label == QStringLiteral("今日开盘")) value(y, TwoDecimals(now.open), priceColor(now.open));
            if (label == QStringLiteral("今日最高")) value(y, TwoDecimals(now.high), priceColor(now.high));
            if (label == QStringLiteral("今日最低")) value(y, TwoDecimals(now.low), priceColor(now.low));
            // The breadth reply stores rising, falling, unchanged in that order.
            if (label == QStringLiteral("上涨家数")) value(y, QString::number(now.breadth[0]), kRise);
            if (label == QStringLiteral("平盘家数")) value(y, QString::number(now.breadth[2]), kFlat);
            if (label == QStringLiteral("下跌家数")) value(y, QString::number(now.breadth[1]), kFall);
        }
        y += rowStep_;
    }
}

// The list ends at the newest minute but never starts before the first listed one. With 20 rows,
// 240 records start at 220 and fill the rows; 15 records start at 10 and fill five; 8 records also
// give 10, which is past the end, so nothing is drawn.
int TIndexTrans::FirstRecord(int count, int rows) { return std::max(kFirstListedMinute, count - rows); }

void TIndexTrans::Paint() {
    TCustomDrawDataPanel::Paint();
    cells_.clear();
    snapshot_ = hub_.Quote(key_);
    canvas_.Font.Charset = GB2312_CHARSET;
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Style = 0;
    const int s = canvas_.TextHeight(QStringLiteral("H")) + 2;
    const int rows = s > 0 ? Height() / s : 0;
    const int count = static_cast<int>(snapshot_.minutes.Size());
    const float reference = snapshot_.item.prevClose;
    canvas_.Brush.Style = bsClear;
    // The record number selects the minute and its time text, while k counts rows from the top of
    // the panel. Both limits are needed: the records may run out before the rows do.
    for (int record = FirstRecord(count, rows), k = 0; record < count && k < rows; ++record, ++k) {
        const TL2LocadMinuteData& minute = snapshot_.minutes[static_cast<std::size_t>(record)];
        const int y = Top() + 5 + k * s;
        canvas_.Font.Size = 11;  // the price leaves its own sizes behind
        const QString time = QString::fromStdString(TTimeUtil::L2MinuteIndexToText(record, false));
        canvas_.Font.Color = Color(11);
        canvas_.TextOut(Left() + 5, y, time);
        cells_.push_back({time, {Left() + 5, y}, Color(11)});
        const TColor priceColor = PriceColor(colors_, minute.price, reference);
        DrawPriceRight(canvas_, Left() + 112, y, minute.price, priceColor, false, false);
        // The price is drawn in two fonts without a decimal point, but the cell keeps it as
        // ordinary text with two decimals.
        cells_.push_back({QString::number(minute.price, 'f', 2), {Left() + 112, y}, priceColor});
        // A negative volume is shown as 0. Lots are rounded, not cut off: 250 shares give 2.5 and
        // are shown as 3.
        const QString lots = Whole(std::max(0.0, double(minute.volume) / 100));
        canvas_.Font.Size = 11;
        canvas_.Font.Color = Color(17);
        DrawTextRight(canvas_, Left() + Width() - 11, y, lots);
        cells_.push_back({lots, {Left() + Width() - 11, y}, Color(17)});
    }
}

TIndexPrice::TIndexPrice(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub) {
    // All parts draw on the container's canvas and read from the same hub, and both must outlive
    // them.
    market_ = std::make_unique<TIndexMarket>(canvas, hub);
    minuteList_ = std::make_unique<TIndexTrans>(canvas, hub);
    tabs_ = std::make_unique<TCustomDrawTabs>(canvas);
    tabs_->TabStyle = 1;
    minute_ = std::make_unique<TIndexMinute>(canvas, hub, makers);
    history_ = std::make_unique<TIndexHistory>(canvas, hub, makers);
    // Both charts start hidden; LayoutPanels shows one once the trend tab is chosen.
    minute_->Visible = false;
    history_->Visible = false;
    // The tabs must be added in the order of TIndexTab, since the tab index is compared with its
    // values.
    tabs_->AddTab({QStringLiteral("明细")});
    tabs_->AddTab({QStringLiteral("走势")});
    tabs_->SetTabIndex(kTabMinutes);
}

TIndexPrice::~TIndexPrice() = default;

void TIndexPrice::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    // Hidden parts get the key as well, so switching tabs never brings up the previous security.
    market_->SetSecurity(key);
    minuteList_->SetSecurity(key);
    minute_->SetSecurity(key);
    history_->SetSecurity(key);
}

void TIndexPrice::RefreshData() {
    // Layout comes first because it sets the Visible flags tested below; only the chart on show
    // asks for data.
    LayoutPanels();
    if (minute_->Visible) minute_->ShowDay(hub_.TradeDate());
    // The bars follow the hub's current security and fall back on the panel's own key when there
    // is none.
    if (history_->Visible) history_->PrepareChart(hub_.CurrentSecurity() > 0 ? hub_.CurrentSecurity() : key_);
}

void TIndexPrice::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    market_->SetColors(block);
    minuteList_->SetColors(block);
    minute_->SetColors(block);
    history_->SetColors(block);
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    tabs_->TabColors = {Color(3), Color(3), Color(0), Color(5), Color(0)};
    tabs_->SetColors(colors_);
}

void TIndexPrice::LayoutPanels() {
    market_->SetBoundsRect({Left(), Top(), Left() + Width(), Top() + market_->PanelHeight()});
    const int tabHeight = tabs_->Visible ? tabs_->TabHeight() : 0;
    tabs_->SetBoundsRect({Left(), Top() + Height() - tabHeight - 2, Left() + Width(), Top() + Height() - 2});
    const int tab = tabs_->TabIndex();
    // The tab decides between list and chart, and the chart window's mode decides which chart. A
    // mode other than the two below leaves both charts' visibility as it was.
    minuteList_->Visible = tab == kTabMinutes;
    if (ChartMode == kKLineMode) {
        history_->Visible = false;
        minute_->Visible = tab == kTabTrend;
    } else if (ChartMode == kMinuteMode) {
        minute_->Visible = false;
        history_->Visible = tab == kTabTrend;
    }
    // The space between figures and tabs. With Top 0, height 500, figures 270 and tabs 20, the
    // body covers 270 to 479 and the tabs start at 478; the tabs are painted last and cover the
    // shared pixel row.
    const TRect body = Bounds(Left() - 1, market_->BoundsRect().Bottom, Width() + 1,
                              Height() - market_->PanelHeight() - tabHeight - 1);
    if (minute_->Visible) {
        minute_->SetBoundsRect(body);
    } else if (history_->Visible) {
        history_->SetBoundsRect(body);
    } else {
        minuteList_->SetBoundsRect(body);
    }
}

void TIndexPrice::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    tabs_->TabColors = {Color(3), Color(3), Color(0), Color(5), Color(0)};
    // ChartMode is a public field that can change without notice, so visibility and bounds are
    // worked out again before the parts are painted.
    LayoutPanels();
    market_->Paint();
    if (minuteList_->Visible) minuteList_->Paint();
    if (minute_->Visible) minute_->Paint();
    if (history_->Visible) history_->Paint();
    tabs_->Paint();
}

void TIndexPrice::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    if (!tabs_->PtInPanel(x, y)) return;
    // Remembered because the tabs handle the click themselves: only a changed index shows that
    // another tab was chosen, and a click on the current tab loads nothing.
    const int before = tabs_->TabIndex();
    tabs_->MouseDown(button, shift, x, y);
    if (tabs_->TabIndex() != before) RefreshData();  // the new tab's chart asks for its data
}

void TIndexPrice::DblClick(int x, int y) {
    // Commands may be unset, and then a double click on the list does nothing.
    if (minuteList_->Visible && minuteList_->PtInPanel(x, y) && Commands)
        Commands->Execute({.id = TCommandId::ShowDealDetail});
}

}  // namespace velmora::indexprice
