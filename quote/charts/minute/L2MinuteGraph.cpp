// The Level-2 intraday chart: geometry, ranges, lines, volume, data box, input and pop-up menu.
#include "quote/charts/minute/L2MinuteGraph.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GbText.h"
#include "quote/hub/PriceLimits.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/Level2Graphs.h"

namespace velmora {
namespace {

// Paints the live intraday chart of a stock or index and handles its cursor, data box, tabs and
// pop-up menu. Each Paint takes a snapshot from the hub into data_, derives the price and volume
// ranges, builds one axis from them and hands it to the drawing steps. Input handlers mostly
// change cursor, box, tab or profile state, which the next Paint turns into pixels. Cursor
// positions count from AxisStart, so a record's number is CursorIndex + AxisStart. Some steps
// leave results for later ones: DrawPriceLines finds LatestMinute, and DrawCursorAndBox fills the
// Cursor fields that the order details use.
constexpr TColor kL2MinuteGraphWhite = 0x00FFFFFF;
constexpr TColor kVolumeUp = 0x00FCFC54;
constexpr TColor kVolumeDown = 0x0088F8F0;

QString Gb(const std::string& text) { return QString::fromStdString(platform::GbToUtf8(text)); }

// Tag 0 makes a separator. `check` marks the rows that switch a layer of the chart; their tags go
// through FlagOf to a profile flag, the other rows run a command or open the order details.
struct TMenuRow {
    int tag;
    const char* caption;
    bool check;
};

constexpr TMenuRow kMenuRows[] = {
    {kTagAddCustomStock, "加入到自选股", false}, {kTagBelongModul, "所属板块", false},
    {kTagF10, "个股资料[F9]", false},          {kTagKLine, "K线", false},
    {kTagBuyDetails, "查看现价曾委买明细", false}, {kTagSellDetails, "查看现价曾委卖明细", false},
    {0, "-", false},
    {kTagAuction, "集合竞价", true},           {kTagPriceVolume, "分价成交量", true},
    {kTagTunnel, "盘口隧道", true},            {kTagOperatingLines, "操盘线", true},
    {kTagZigZag, "折线", true},                {kTagOrderChips, "委托筹码分布", true},
};

// The default covers the order chips, so a new check row without its own case would switch those
// instead.
ProfileFlag FlagOf(int tag) {
    switch (tag) {
        case kTagAuction: return ProfileFlag::ShowVirtualAuction;
        case kTagPriceVolume: return ProfileFlag::ShowPriceVolume;
        case kTagTunnel: return ProfileFlag::ShowAveBidOfferPrice;
        case kTagOperatingLines: return ProfileFlag::ShowAveBidOfferVolume;
        case kTagZigZag: return ProfileFlag::ShowMinZigZag;
        default: return ProfileFlag::ShowMinOrderChip;
    }
}

}  // namespace

TL2MinuteGraph::TL2MinuteGraph(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub, IPanelHub& panels)
    : TBaseGraph(canvas, code), hub_(hub) {
    PanelHub = &panels;
    Title = QStringLiteral("分时走势");
    BuildPopupMenu();
    tabs_ = std::make_unique<TCustomDrawTabs>(canvas);
    tabs_->SetTabIndex(0);
    // Connected after SetTabIndex(0), so the initial selection does not call back into a chart
    // still being built.
    tabs_->OnTabChange = [this](int, int) { TabChanged(); };
    DetailSecurity = code;
    detailPanel_ = std::make_unique<TOrderDetailPanel>(canvas, panels);
    detailPanel_->Visible = false;
    detailPanel_->SetSecurity(code);
}

TL2MinuteGraph::~TL2MinuteGraph() = default;

// --- Data ------------------------------------------------------------------------------------------

void TL2MinuteGraph::LoadData() {
    // The drawing steps of one paint read this snapshot, so lines, labels and box agree with each
    // other even if the hub receives new data meanwhile.
    data_ = hub_.MinuteData(Key());
    snapshot_.code = data_.code;
    snapshot_.item = data_.item;
    snapshot_.isIndex = data_.isIndex;
    if (data_.isIndex) {
        IndexRange();
    } else {
        PriceLevels = data_.priceLevels;
        StockRange();
    }
}

void TL2MinuteGraph::StockRange() {
    const auto& minutes = data_.minutes.Items();
    const double pc = PrevClose();
    // Set before the check on the previous close, so the volume bars have their scale even when no
    // price range can be computed.
    MaxVolume = VolumeScaleTop(minutes, 0, 99999999999.0f);
    if (pc <= 0) return;
    // The average bid and offer prices count toward the range only while the tunnel is shown;
    // switched off, they must not stretch the scale.
    const bool tunnel = Profile.GetShowAveBidOfferPrice();
    const std::span<const float> none;
    const TPriceRange range =
        StockPriceRange(pc, data_.high, data_.low, minutes, tunnel ? std::span(data_.aveBidPrices.Items()) : none,
                        tunnel ? std::span(data_.aveOfferPrices.Items()) : none, GridCount,
                        velmora::UsesThreeDecimals(data_.item.kind));
    TopPrice = float(range.top);
    BottomPrice = float(range.bottom);
}

void TL2MinuteGraph::IndexRange() {
    const double pc = PrevClose();
    const double high = data_.high, low = data_.low;
    // Without usable prices the volume scale becomes 0, which DrawLabels and DrawVolumeBars take
    // as nothing to draw.
    if (!(data_.price > 0 && pc > 0 && high > 0 && low > 0 && high >= low)) {
        TopPrice = float(high);
        BottomPrice = float(low);
        MaxVolume = 0;
        return;
    }
    double span = std::max(high - pc, pc - low);
    // The range reaches at least 1 percent to either side, so a quiet day is not blown up to full
    // height. Close 3000, high 3012 and low 2994 give a span of 12, raised to 30: the scale runs
    // from 2970 to 3030. A high of 3060 gives 2940 to 3060.
    if (span / pc < 0.01) span = pc * 0.01;
    TopPrice = float(pc + span);
    BottomPrice = float(pc - span);
    // Counting from record 11 keeps a heavy opening auction from flattening the bars after it.
    MaxVolume = VolumeScaleTop(data_.minutes.Items(), 11, std::numeric_limits<float>::max());
}

// With the auction shown the axis begins at record 0, otherwise at record 10; an index has no
// auction strip whatever the profile says.
void TL2MinuteGraph::ApplyAuctionSwitch() {
    AxisStart = !data_.isIndex && Profile.GetShowVirtualAuction() ? 0 : 10;
}

TMinuteAxis TL2MinuteGraph::Axis() const {
    // TopPrice and AxisStart must be current when this is called, which is why Paint builds the
    // axis after LoadData. The 55 is the height outside the plot: 20 above it for the title, 35
    // below for time labels and tabs.
    return TMinuteAxis::Of(drawLeft_, drawTop_, drawRight_, drawBottom_, 55, AxisStart, PrevClose(), TopPrice);
}

// --- Paint ------------------------------------------------------------------------------------------

void TL2MinuteGraph::Paint() {
    texts_.Clear();
    // The security kind decides the auction switch, so the snapshot comes first when there is none yet.
    if (data_.code != Key()) data_ = hub_.MinuteData(Key());
    ApplyAuctionSwitch();
    // Runs before LoadData because it sets the GridCount that goes into the stock's price range.
    DrawFrameAndGrid();
    LoadData();
    // Repeated because LoadData has replaced the snapshot that the switch depends on.
    ApplyAuctionSwitch();
    const TMinuteAxis axis = Axis();
    DrawTitle();
    DrawLabels(axis);
    DrawTunnel(axis);
    if (Profile.GetShowMinZigZag()) DrawZigZag(axis);
    DrawPriceLines(axis);
    if (data_.isIndex) {
        TMomentumInput input{PrevClose(), data_.open, data_.price, data_.high, data_.low,
                             data_.item.market == common::kMarketShanghai ? 100.0 : 50.0};
        DrawMomentumBars(canvas_, colors_, axis, data_.minutes.Items(), input);
    } else {
        if (Profile.GetShowPriceVolume()) DrawPriceHistogram(axis);
        if (Profile.GetShowMinOrderChip()) DrawOrderChips(axis);
    }
    DrawVolumeBars(axis);
    if (Profile.GetShowAveBidOfferVolume()) DrawOperatingLines(axis);
    if (BiasTab) DrawBiasPane(axis);
    // Painted over the chart layers so that the box covers them.
    if (CursorShown) DrawCursorAndBox(axis);
    DrawBiasText();
    DrawMarkers(axis);
    DrawTabs();
    // Comes last, so the order details lie on top of everything else.
    if (detailPanel_->Visible) detailPanel_->Paint();
}

void TL2MinuteGraph::DrawFrameAndGrid() {
    const int L = drawLeft_, T = drawTop_, R = drawRight_, B = drawBottom_;
    // The layout is worked out here because the axis needs a price range that is not loaded yet.
    // The plot is cut into thirds: two for prices, with the previous close at Ym between them, and
    // the lowest for volume. Bounds 722 wide and 505 high give W = 600, C = 450 and a third of
    // 150.
    const int X0 = L + 62, W = R - L - 122, C = B - T - 55, third = C / 3;
    const int Ym = T + 20 + third;
    FillSolidRect(canvas_, {L, T, R + 1, B + 1}, colors_[0]);
    canvas_.Brush.Style = bsClear;
    canvas_.Pen = TPen{colors_[3]};
    canvas_.Rectangle(L, T, R + 1, B + 1);
    canvas_.Rectangle(L + 1, T, R, B);
    canvas_.Rectangle(X0, T + 20, R - 60, B - 35);
    AuctionWidth = 0;
    if (IsStock() && Profile.GetShowVirtualAuction()) {
        AuctionWidth = Round(W * 10.0 / 250);
        FillSolidRect(canvas_, {L + 63, T + 21, X0 + AuctionWidth, B - 36}, colors_[9]);
        Line(canvas_, X0 + AuctionWidth, T + 21, X0 + AuctionWidth, B - 36, colors_[3]);
    }
    const int N = std::max(GridCount, 1);
    for (int k = 1; k <= N - 1; ++k) {
        const int y = T + 20 + Round(double(k) * third / N);
        DotHLine(canvas_, L + 63, y, R - 62, colors_[84], 2);
        DotHLine(canvas_, L + 63, y + third, R - 62, colors_[84], 2);
        // With the bias tab open the volume keeps only the upper half of its third, so its grid
        // stops at N / 2: for N = 6 the lines at one, two and three sixths.
        if (!BiasTab || k <= N / 2) DotHLine(canvas_, L + 63, y + 2 * third, R - 62, colors_[84], 2);
    }
    if (BiasTab) Line(canvas_, L + 63, T + 20 + 2 * third + C / 6, R - 61, T + 20 + 2 * third + C / 6, colors_[84]);
    const int Wc = W - AuctionWidth, x0 = X0 + AuctionWidth;
    for (int j = 1; j <= 3; ++j) {
        const int x = x0 + Round(Wc * j / 4.0);
        DotVLine(canvas_, x, T + 21, B - 37, colors_[84], 1);
        // The middle line stands for the midday break, labelled 13:01, and is made two pixels
        // wide.
        if (j == 2) DotVLine(canvas_, x + 1, T + 21, B - 37, colors_[84], 1);
    }
    for (int j = 0; j <= 3; ++j) DotVLine(canvas_, x0 + Round(Wc * j / 4.0 + Wc / 8.0), T + 21, B - 37, colors_[84], 2);
    for (int y : {Ym, T + 20 + 2 * C / 3}) {
        Line(canvas_, X0, y, R - 61, y, colors_[3]);
        Line(canvas_, X0, y + 1, R - 61, y + 1, colors_[3]);
    }
    // At least 5 steps: a height of 600 gives 8, one of 300 gives 4 and is raised to 5.
    GridCount = C / 75 > 4 ? C / 75 : 5;
}

void TL2MinuteGraph::DrawTitle() {
    const int T = drawTop_, R = drawRight_, X0 = drawLeft_ + 62;
    SetFont(canvas_, "宋体", 11, colors_[6]);
    const QString title = QStringLiteral("%1[%2]").arg(Gb(data_.item.name), Gb(data_.item.code));
    texts_.Out(canvas_, X0, T + 4, title, colors_[6]);
    if (!IsStock()) return;
    const QString name = Gb(data_.item.name);
    if (name.contains(QLatin1String("PT")) || name.contains(QLatin1Char('N')) || name.contains(QStringLiteral("Ｎ")))
        return;
    // A first test with the labels' usual place saves working out the limits when the title
    // already reaches it; the test on the real position follows below.
    if (X0 + canvas_.TextWidth(title) >= R - 233 - 10) return;
    const int kind = data_.item.kind;
    if (kind == 3 || kind == 5) return;
    // A previous close of 10.00 gives limits of 11.00 and 9.00 at 10 percent, 10.50 and 9.50 at 5.
    const int percent = name.contains(QLatin1String("ST")) || name.startsWith(QLatin1Char('S')) ? 5 : 10;
    const bool three = kind == 4 || kind == 6;
    // The limits on the share's own step (a Shenzhen B share's on a cent), shown with its decimals.
    const TPriceLimits limits = DailyPriceLimits(PrevClose(), percent, LimitStepDecimals(data_.item.kind, data_.item.market));
    // The places leave a price of five characters half a space or more after its colon; a wider
    // one (a bond's 113.78, a fund's 110.000) pushes its label, and the pair before it, to the
    // left rather than against or over the colon.
    const QString upLabel = QStringLiteral("涨停:"), downLabel = QStringLiteral("跌停:");
    const QString up = PriceText(limits.up, three), down = PriceText(limits.down, three);
    const int gap = canvas_.TextWidth(QStringLiteral(" ")) / 2;
    // Positions are worked out from right to left, each the smaller of its usual place and the one
    // its text needs. With a price 50 wide, a label 35 and a gap of 3, the lower label moves from
    // R - 142 to R - 151, the upper price then ends at R - 164 and its label starts at R - 252.
    const int downLabelX = std::min(R - 142, R - 63 - canvas_.TextWidth(down) - gap - canvas_.TextWidth(downLabel));
    const int upRight = std::min(R - 155, downLabelX - 13);
    const int upLabelX = std::min(R - 233, upRight - canvas_.TextWidth(up) - gap - canvas_.TextWidth(upLabel));
    if (X0 + canvas_.TextWidth(title) >= upLabelX - 10) return;
    texts_.Out(canvas_, upLabelX, T + 4, upLabel, colors_[6]);
    texts_.Right(canvas_, upRight, T + 4, up, colors_[kRiseColor]);
    texts_.Out(canvas_, downLabelX, T + 4, downLabel, colors_[6]);
    texts_.Right(canvas_, R - 63, T + 4, down, colors_[kFallColor]);
}

void TL2MinuteGraph::DrawLabels(const TMinuteAxis& a) {
    const int Wc = a.W - AuctionWidth;
    const int q = Wc / 4, xs = a.L + AuctionWidth + 47;
    SetFont(canvas_, "Verdana", 7, colors_[13]);
    const char* times[] = {IsIndexChart() ? "09:31" : "09:25", "10:30", "13:01", "14:00", "15:00"};
    for (int j = 0; j < 5; ++j) texts_.Out(canvas_, xs + j * q, a.B - 35, QString::fromLatin1(times[j]), colors_[13]);

    const double pc = a.pc;
    const bool three = velmora::UsesThreeDecimals(data_.item.kind);
    SetFont(canvas_, "Verdana", 7, colors_[kFlatColor]);
    texts_.Right(canvas_, a.L + 59, a.Ym - 8, PriceText(pc, three), colors_[kFlatColor]);
    texts_.Out(canvas_, a.R - 56, a.Ym - 8, QStringLiteral("0.00%"), colors_[kFlatColor]);
    const int N = std::max(GridCount, 1), third = a.Third();
    if (pc > 0 && data_.price != 0 && data_.high >= data_.low) {
        // Labels above and below the previous close share this step, as the scale is symmetric
        // about it.
        const double step = (TopPrice - pc) / N;
        for (int k = 1; k <= N; ++k) {
            const int dy = Round(double(k) * third / N);
            const QString percent = PercentText(std::fabs(k * step / pc * 100));
            texts_.Right(canvas_, a.L + 59, a.Ym - 8 - dy, PriceText(pc + k * step, three), colors_[kRiseColor]);
            texts_.Out(canvas_, a.R - 57, a.Ym - 8 - dy, percent, colors_[kRiseColor]);
            texts_.Right(canvas_, a.L + 59, a.Ym - 8 + dy, PriceText(pc - k * step, three), colors_[kFallColor]);
            texts_.Out(canvas_, a.R - 57, a.Ym - 8 + dy, percent, colors_[kFallColor]);
        }
    }
    if (MaxVolume != 0) {
        const int base = a.B - 39 - (BiasTab ? Round(a.C / 6.0) : 0);
        // With the bias tab the same MaxVolume fills half the height, so a grid step is worth
        // twice as much. For 600 lots and N = 6 the labels are 200 and 400; without the tab they
        // run from 100 to 500.
        const double v = hub_.VolumeToLots(MaxVolume, Key()) / N * (BiasTab ? 2 : 1);
        const int last = BiasTab ? N / 2 - 1 : N - 1;
        SetFont(canvas_, "Verdana", 7, colors_[17]);
        for (int k = 1; k <= last; ++k)
            texts_.Right(canvas_, a.L + 59, base - Round(double(k) * third / N), QString::number(SafeRound(k * v)),
                         colors_[17]);
    }
}

void TL2MinuteGraph::DrawPriceLines(const TMinuteAxis& a) {
    const auto& minutes = data_.minutes.Items();
    // Found before the early return below, because the cursor and its box need the last priced
    // minute even when no line can be drawn. It stays 0 when no minute has a price.
    LatestMinute = 0;
    for (std::size_t i = 0; i < minutes.size(); ++i)
        if (minutes[i].price != 0) LatestMinute = int(i);
    // A top equal to the previous close is a scale without height, on which no price can be
    // placed.
    if (a.pc == 0 || a.top == a.pc) return;
    const int lo = a.T + 21, hi = a.B - a.Third() - 36;
    auto y = [&](double p) { return std::clamp(a.Y(p), lo, std::max(lo, hi)); };
    auto line = [&](auto value, TColor color) {
        double start = minutes.size() > std::size_t(a.first) ? value(minutes[a.first]) : 0;
        // A missing or zero first value falls back to the day's open, then to the previous close,
        // so the line never starts at zero.
        if (start == 0) start = data_.open;
        if (start == 0) start = a.pc;
        TLineBatch batch;
        batch.MoveTo(a.X0, y(start));
        double last = start;
        for (std::size_t i = a.first; i < minutes.size(); ++i) {
            const double v = value(minutes[i]);
            // Minutes without a value repeat the last one, which keeps the line level through
            // gaps.
            if (v != 0) last = v;
            batch.LineTo(a.X(int(i)), y(last));
        }
        batch.Draw(canvas_, color);
    };
    line([](const TL2LocadMinuteData& m) { return double(m.price); }, colors_[21]);
    if (IsStock()) line([](const TL2LocadMinuteData& m) { return double(m.averagePrice); }, colors_[22]);
}

void TL2MinuteGraph::DrawVolumeBars(const TMinuteAxis& a) {
    if (MaxVolume == 0) return;
    const auto& minutes = data_.minutes.Items();
    const int H = BiasTab ? a.C / 6 : a.Third();
    const int base = a.B - 36 - (BiasTab ? a.C / 6 : 0);
    // One batch for each colour, so the bars are drawn in three calls instead of one for each
    // minute.
    TLineBatch flat, up, down;  // by the price against the minute before
    for (std::size_t i = a.first; i < minutes.size(); ++i) {
        if (minutes[i].volume == 0) continue;
        TLineBatch* batch = &flat;
        // The first bar on the axis is not compared with the record hidden before it and keeps the
        // flat colour.
        if (i > std::size_t(a.first)) {
            if (minutes[i].price > minutes[i - 1].price) batch = &up;
            else if (minutes[i].price < minutes[i - 1].price) batch = &down;
        }
        // A volume above the scale is cut at the pane's height, so it cannot run into the prices.
        const int top = std::max(base - Round(minutes[i].volume / MaxVolume * H), base - H);
        batch->VLine(a.X(int(i)), base, top);
    }
    flat.Draw(canvas_, kL2MinuteGraphWhite);
    up.Draw(canvas_, kVolumeUp);
    down.Draw(canvas_, kVolumeDown);
}

void TL2MinuteGraph::DrawCursorAndBox(const TMinuteAxis& a) {
    // The stored position is corrected here, not just the drawn one: keyboard steps and a resize
    // can leave it outside the plot.
    if (CursorX <= a.X0) CursorX = a.X0 + 1;
    if (CursorX >= a.R - 60) CursorX = a.R - 61;
    Line(canvas_, CursorX, a.T + 21, CursorX, a.B - 36, colors_[59]);
    // The box and its shadow stay inside the plot area: on either axis they would hide its labels.
    BoxLeft = std::clamp(BoxLeft, a.X0, a.R - 60 - kBoxWidth - 3);
    if (BoxTop > a.B - 35) BoxTop = a.T + 20;

    // From cursor position to record number: with AxisStart 10, position 30 is record 40, and 245
    // would be 255 and stops at 250.
    const int index = std::min(std::clamp(CursorIndex, 0, 250) + AxisStart, 250);
    const auto& minutes = data_.minutes.Items();
    // Cleared first, so a minute without figures does not keep those of the minute shown before.
    // ShowOrderDetails then sends a price of 0 as well.
    CursorPrice = CursorAverage = CursorRef = CursorVolume = CursorAmount = CursorChange = 0;
    CursorBidBias = CursorOfferBias = CursorBiasDiff = 0;
    CursorBiasValid = false;
    // A minute past the day's last traded one has no figures yet: the box shows its time only.
    const bool traded =
        std::size_t(index) < minutes.size() && index <= LatestMinute && minutes[std::size_t(LatestMinute)].price != 0;
    if (traded) {
        const TL2LocadMinuteData& m = minutes[std::size_t(index)];
        CursorPrice = m.price;
        // An index's minute average is its shares' amount over their volume, in yuan, not points:
        // an index has no average to show (its box leaves the row blank).
        CursorAverage = IsIndexChart() ? 0 : m.averagePrice;
        CursorVolume = m.volume;
        CursorAmount = m.amount;
        CursorRef = float(a.pc);
        CursorChange = CursorPrice > 0 && CursorRef > 0 ? CursorPrice - CursorRef : 0;
        CursorThreeDecimals = data_.item.kind >= 3 && data_.item.kind <= 6;
        if (IsStock() && CursorPrice > 0 && data_.aveBidPrices.Size() > std::size_t(index) &&
            data_.aveOfferPrices.Size() > std::size_t(index)) {
            // Distance from the traded price in percent of that price: price 10.00, average bid
            // 9.90 and average offer 10.20 give 1 and 2, a difference of 1.
            CursorBidBias = std::fabs(CursorPrice - data_.aveBidPrices[std::size_t(index)]) * 100 / CursorPrice;
            CursorOfferBias = std::fabs(CursorPrice - data_.aveOfferPrices[std::size_t(index)]) * 100 / CursorPrice;
            CursorBiasDiff = CursorOfferBias - CursorBidBias;
            CursorBiasValid = true;
        }
    }

    const int x = BoxLeft, y = BoxTop;
    // The shadow goes first, 3 pixels right and down, so that the box covers all but its edge.
    FillSolidRect(canvas_, {x + 3, y + 3, x + kBoxWidth + 3, y + kBoxHeight + 3}, colors_[54]);
    FillSolidRect(canvas_, {x, y, x + kBoxWidth, y + kBoxHeight}, colors_[0]);
    canvas_.Brush.Style = bsClear;
    canvas_.Pen = TPen{colors_[52]};
    canvas_.Rectangle(x, y, x + kBoxWidth, y + kBoxHeight);
    Line(canvas_, x + 1, y + 3, x + kBoxWidth - 1, y + 3, colors_[3]);
    Line(canvas_, x + 1, y + 146, x + kBoxWidth - 1, y + 146, colors_[3]);
    FillSolidRect(canvas_, {x + 1, y + 4, x + 58, y + 16}, colors_[52]);
    SetFont(canvas_, "Verdana", 9, colors_[11]);
    texts_.Out(canvas_, x + 9, y + 2, QString::fromStdString(TTimeUtil::L2MinuteIndexToText(index, false)), colors_[11]);

    const bool index_ = IsIndexChart();
    const char* labels[5];
    // The rows are ordered differently for an index and a stock; the value(row, ...) calls below
    // must follow the same order as these labels.
    if (index_) {
        const char* l[] = {"指  数", "涨  跌", "成交额", "成交量", "均  价"};
        std::copy(std::begin(l), std::end(l), labels);
    } else {
        const char* l[] = {"价  格", "均  价", "涨  跌", "成交量", "成交额"};
        std::copy(std::begin(l), std::end(l), labels);
    }
    SetFont(canvas_, "宋体", 9, colors_[11]);
    const int labelY[] = {18, 42, 66, 90, 114};
    for (int k = 0; k < 5; ++k) texts_.Out(canvas_, x + 5, y + labelY[k], QString::fromUtf8(labels[k]), colors_[11]);
    if (!traded) return;
    const int valueY[] = {28, 52, index_ ? 77 : 76, 101, 125};
    const double pc = CursorRef;
    const bool three = CursorThreeDecimals;
    const TColor changeColor = PriceColor(colors_, CursorChange, 0);
    const QString lots = QString::number(SafeRound(hub_.VolumeToLots(CursorVolume, Key())));
    auto value = [&](int row, const QString& text, TColor color, int size) {
        SetFont(canvas_, "宋体", size, color);
        texts_.Right(canvas_, x + 57, y + valueY[row], text, color);
    };
    if (index_) {
        value(0, PriceText(CursorPrice, three), PriceColor(colors_, CursorPrice, pc), 9);
        value(1, PriceText(CursorChange, three), changeColor, 9);
        // An index's amount is shown in units of ten thousand: 25000000 appears as 2500. A stock's
        // is shown in full.
        value(2, QString::number(SafeRound(CursorAmount / 10000.0)), colors_[17], 8);
        value(3, lots, colors_[17], 8);
    } else {
        value(0, PriceText(CursorPrice, three), PriceColor(colors_, CursorPrice, pc), 9);
        value(1, PriceText(CursorAverage, three), PriceColor(colors_, CursorAverage, pc), 9);
        value(2, PriceText(CursorChange, three), changeColor, 9);
        value(3, lots, colors_[17], 8);
        value(4, QString::number(SafeRound(CursorAmount)), colors_[17], 8);
    }
}

void TL2MinuteGraph::DrawTabs() {
    const int L = drawLeft_, R = drawRight_, B = drawBottom_;
    // Rebuilt at each paint because an index has one tab and a stock two.
    tabs_->ClearTabs();
    tabs_->AddTab({QStringLiteral("分时量"), nullptr});
    if (IsStock()) tabs_->AddTab({QStringLiteral("乖离率"), nullptr});
    // Moving from a stock with the second tab selected to an index leaves tab 1 of a single tab;
    // the selection then returns to the volume tab.
    if (tabs_->TabIndex() > tabs_->GetTabCount() - 1) {
        BiasTab = false;
        tabs_->SetTabIndex(0);
        TabChanged();
    }
    tabs_->SetBoundsRect({L, B - 20, R, B - 20 + std::max(tabs_->TabHeight(), 18)});
    tabs_->TabColors = TTabColors{colors_[6], colors_[0], colors_[7], colors_[0], colors_[75]};
    tabs_->Paint();
}

// Relies on the order in DrawTabs: position 0 is the volume, position 1 the bias pane.
void TL2MinuteGraph::TabChanged() { BiasTab = tabs_->TabIndex() == 1; }

// --- Keyboard cursor and input -------------------------------------------------------------------

namespace {
// Whole-number arithmetic: width 600, first 10 and index 120 give 72000 / 239 = 301 pixels from
// the plot's left edge. The last index, 240 here, lands just past the right edge, and
// DrawCursorAndBox pulls it back inside.
int KeyboardX(int left, int width, int index, int first) { return left + 62 + (width * index) / (249 - first); }
}  // namespace

// The first press only brings up a hidden cursor, at the last priced minute; later ones step left
// and stop at 0. CursorRight likewise begins at the left end.
void TL2MinuteGraph::CursorLeft() {
    if (CursorShown) {
        if (CursorIndex > 0) --CursorIndex;
    } else {
        CursorShown = true;
        CursorIndex = std::max(LatestMinute - AxisStart, 0);
    }
    CursorX = KeyboardX(drawLeft_, drawRight_ - drawLeft_ - 122, CursorIndex, AxisStart);
}

void TL2MinuteGraph::CursorRight() {
    // The last point of the axis is 250: the cursor stops there.
    if (CursorShown) {
        if (CursorIndex < 250 - AxisStart) ++CursorIndex;
    } else {
        CursorShown = true;
        CursorIndex = 0;
    }
    CursorX = KeyboardX(drawLeft_, drawRight_ - drawLeft_ - 122, CursorIndex, AxisStart);
}

void TL2MinuteGraph::GoFirst() {
    CursorShown = true;
    CursorIndex = 0;
    CursorX = KeyboardX(drawLeft_, drawRight_ - drawLeft_ - 122, CursorIndex, AxisStart);
}

void TL2MinuteGraph::GoLast() {
    CursorShown = true;
    // Goes by the snapshot's update time, whereas CursorLeft starts from the last record with a
    // price.
    const int at = TTimeUtil::HmsToL2MinuteIndex(data_.updateTime) - AxisStart;
    CursorIndex = std::clamp(at, AxisStart, 250 - AxisStart);
    CursorX = KeyboardX(drawLeft_, drawRight_ - drawLeft_ - 122, CursorIndex, AxisStart);
}

// The box is painted only with the cursor, so without it there is nothing to hit, even though
// BoxLeft and BoxTop keep their values.
bool TL2MinuteGraph::IsOverInfoBox(int x, int y) const {
    return CursorShown && BoxLeft < x && x < BoxLeft + kBoxWidth && BoxTop < y && y < BoxTop + kBoxHeight;
}

void TL2MinuteGraph::MouseDown(QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
    Handled = 0;
    if (!PtInGraph(x, y)) return;
    // The box is tested first because it lies over the chart: a press with any button inside it
    // starts a drag and neither toggles the cursor nor opens the menu.
    if (IsOverInfoBox(x, y)) {
        DraggingBox = true;
        Handled = 1;
    } else if (tabs_->PtInPanel(x, y)) {
        tabs_->MouseDown(button, shift, x, y);
        Handled = 1;
    } else if (button == TMouseButton::mbRight) {
        EnablePopupItems();
        PopupAtCursor(popupMenu_.get());
    } else if (button == TMouseButton::mbLeft) {
        CursorShown = !CursorShown;
        DraggingBox = false;
        // The box reads the minute under the line, where the click puts it.
        PlaceCursorAt(x);
        Handled = 1;
    }
}

void TL2MinuteGraph::PlaceCursorAt(int x) {
    const int X0 = drawLeft_ + 62, right = drawRight_ - 60;
    const int cx = std::clamp(x, X0, right);
    CursorX = cx;
    // Inverse of the axis: with a plot 600 wide and AxisStart 10, a click 300 from the left gives
    // 240 * 300 / 600 = 120. A plot without width yields 0 instead of a division by zero.
    CursorIndex = right > X0 ? Round(double(250 - AxisStart) * (cx - X0) / (right - X0)) : 0;
}

void TL2MinuteGraph::MouseMove(QWidget*, TShiftState, int x, int y) {
    Handled = 0;
    if (CursorShown) {
        Handled = 1;
        PlaceCursorAt(x);
    }
    if (DraggingBox) {
        // The box's top left corner jumps to the mouse. Here just its lower edge is held inside
        // the chart; DrawCursorAndBox limits it sideways.
        BoxLeft = x;
        BoxTop = y;
        Handled = 1;
        if (y + kBoxHeight > drawBottom_) BoxTop = drawBottom_ - kBoxHeight;
    }
    // The order details have no close button here: they vanish when the mouse moves out of
    // DetailRect.
    if (detailPanel_->Visible && !PointInRect(DetailRect, x, y)) {
        detailPanel_->Visible = false;
        Handled = 1;
    }
}

void TL2MinuteGraph::MouseUp(QWidget*, TMouseButton, TShiftState, int, int) { DraggingBox = false; }

void TL2MinuteGraph::DblClick(QWidget*, int, int) {}

// --- Pop-up menu -----------------------------------------------------------------------------------

void TL2MinuteGraph::BuildPopupMenu() {
    QMenu& menu = *popupMenu_;
    for (const TMenuRow& row : kMenuRows) {
        if (row.tag == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(row.caption));
        action->setData(row.tag);
        action->setCheckable(row.check);
        // This is the state at construction; PopupMenuPopup reads the flags again each time the
        // menu opens.
        if (row.check) action->setChecked(Profile.GetFlag(FlagOf(row.tag)));
        const int tag = row.tag;
        QObject::connect(action, &QAction::triggered, [this, tag] { PopupItemClick(tag); });
        if (tag == kTagBuyDetails) buyDetailItem_ = action;
        if (tag == kTagSellDetails) sellDetailItem_ = action;
    }
    QObject::connect(&menu, &QMenu::aboutToShow, [this] { PopupMenuPopup(); });
}

// Returns null for a tag not in the menu, and the callers use the result unchecked, so they may
// ask only for tags listed in kMenuRows. Separators carry no data and read as tag 0.
QAction* TL2MinuteGraph::MenuItem(int tag) const {
    for (QAction* action : popupMenu_->actions())
        if (action->data().toInt() == tag) return action;
    return nullptr;
}

void TL2MinuteGraph::EnablePopupItems() {
    // Asks the hub directly, since data_ may still belong to the security painted before.
    const bool stock = !hub_.MinuteData(Key()).isIndex;
    MenuItem(kTagAddCustomStock)->setEnabled(stock);
    MenuItem(kTagBelongModul)->setEnabled(stock);
}

void TL2MinuteGraph::PopupMenuPopup() {
    if (data_.code != Key()) data_ = hub_.MinuteData(Key());
    const bool stock = !data_.isIndex;
    // These rows have no meaning for an index and are hidden, not just greyed like the two in
    // EnablePopupItems.
    for (int tag : {kTagPriceVolume, kTagTunnel, kTagOperatingLines, kTagOrderChips, kTagBuyDetails, kTagSellDetails})
        MenuItem(tag)->setVisible(stock);
    for (int tag : {kTagAuction, kTagPriceVolume, kTagTunnel, kTagOperatingLines, kTagZigZag, kTagOrderChips})
        MenuItem(tag)->setChecked(Profile.GetFlag(FlagOf(tag)));
}

void TL2MinuteGraph::PopupItemClick(int tag) {
    switch (tag) {
        case kTagAddCustomStock: Execute({.id = TCommandId::AddCustomStock, .code = Key()}); return;
        case kTagBelongModul: Execute({.id = TCommandId::ShowBelongBoards}); return;
        case kTagF10: Execute({.id = TCommandId::ShowF10, .code = Key()}); return;
        case kTagKLine: Execute({.id = TCommandId::ShowKLineChart, .code = Key()}); return;
        case kTagBuyDetails:
        case kTagSellDetails: {
            // The menu opened at the mouse: the cursor line marks where the user asked.
            ShowOrderDetails(tag == kTagBuyDetails ? 0 : 1, CursorX, drawTop_ + 120);
            return;
        }
        default:
            break;
    }
    // Commands have returned by now, so what is left are the check rows.
    const ProfileFlag flag = FlagOf(tag);
    Profile.SetFlag(flag, !Profile.GetFlag(flag));
    // Qt has already flipped the check mark on the click; setting it from the profile keeps the
    // two from drifting apart.
    MenuItem(tag)->setChecked(Profile.GetFlag(flag));
    // Moves the axis start at once, so cursor input arriving before the repaint already counts
    // from the right record.
    if (tag == kTagAuction) ApplyAuctionSwitch();
    Handled = 1;
    Execute({.id = TCommandId::RepaintGraph});
}

void TL2MinuteGraph::Execute(const TCommand& command) {
    // Without a command receiver the command is dropped silently.
    if (Commands) Commands->Execute(command);
}

void TL2MinuteGraph::ShowBuyOrderDetails(int x, int y) { ShowOrderDetails(0, x, y); }

void TL2MinuteGraph::ShowSellOrderDetails(int x, int y) { ShowOrderDetails(1, x, y); }

void TL2MinuteGraph::ShowOrderDetails(std::int16_t side, int x, int y) {
    // An area of 400 by 200, mostly to the right of x. From the menu y is the chart's top + 120,
    // so it begins at + 20, level with the plot.
    DetailRect = {x - 100, y - 100, x + 300, y + 100};
    detailPanel_->SetSecurity(Key());
    detailPanel_->Side = std::uint8_t(side);
    // The price under the cursor as of the last paint that drew the box; the request below uses
    // the same one.
    detailPrice_ = CursorPrice;
    // A dropped request gets no reply: only a queued one is waited for.
    if (hub_.RequestOrderDetails(side, CursorPrice, Key())) hub_.WaitForOrderDetails();
    // The panel is 2 pixels smaller on each side than DetailRect, the area the mouse has to leave
    // before MouseMove hides it.
    detailPanel_->SetBoundsRect({DetailRect.Left + 2, DetailRect.Top + 2, DetailRect.Right - 2, DetailRect.Bottom - 2});
    detailPanel_->Visible = true;
    Handled = 1;
}

}  // namespace velmora
