// The optional Level-2 layers of the minute chart and its info-mine markers.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {
namespace {

// Paints the minute chart's optional layers: price and volume averages, a zigzag, a price
// histogram, order chips, a bias pane and the info-mine markers. Most of the figures come from the
// copied data_ and are placed by the scales of the TMinuteAxis handed in. The layers that divide
// by a price span or a largest value first return when it is zero. Series are gathered in a
// TLineBatch and painted once per colour. DrawMarkers and HitInfoMineMarker both place a marker
// with MarkerX, so the mouse is tested against the painted position.
constexpr TColor kBidTunnel = 0x00244DFD;
constexpr TColor kOfferTunnel = 0x0000F88C;
constexpr TColor kZigZag = 0x000202C5;
constexpr TColor kChipBelow = 0x00560EF9;
constexpr TColor kChipAbove = 0x00BEFD24;
constexpr TColor kMinuteLayersWhite = 0x00FFFFFF;

// Days from 1899-12-30 to the date.
double SerialOf(std::int32_t ymd) {
    using namespace std::chrono;
    // Marker times are doubles on this day count, with the time of day as the fraction; 1900-01-01
    // is day 2.
    const sys_days epoch = sys_days(year(1899) / December / 30);
    return double((TTimeUtil::YmdToDate(ymd) - epoch).count());
}

}  // namespace

void TL2MinuteGraph::DrawTunnel(const TMinuteAxis& a) {
    if (!IsStock() || !Profile.GetShowAveBidOfferPrice() || a.pc <= 0 || a.top == a.pc) return;
    // The lines are held inside the price part of the chart. The max keeps hi from falling below
    // lo on a very low chart, which std::clamp requires.
    const int lo = a.T + 21, hi = std::max(lo, a.B - a.Third() - 36);
    auto draw = [&](const std::vector<float>& series, TColor color) {
        if (series.empty()) return;
        // The line starts with the series' value at the first axis index; if that is missing or 0
        // it takes the day's open, and failing that the previous close.
        double last = series.size() > std::size_t(a.first) ? series[std::size_t(a.first)] : 0;
        if (last == 0) last = data_.open;
        if (last == 0) last = a.pc;
        TLineBatch batch;
        batch.MoveTo(a.X0, std::clamp(a.Y(last), lo, hi));
        for (std::size_t i = a.first; i < series.size(); ++i) {
            // A zero entry repeats the last value, so a gap becomes a flat stretch and not a drop
            // to the lower edge.
            if (series[i] != 0) last = series[i];
            batch.LineTo(a.X(int(i)), std::clamp(a.Y(last), lo, hi));
        }
        batch.Draw(canvas_, color);
    };
    draw(data_.aveBidPrices.Items(), kBidTunnel);
    draw(data_.aveOfferPrices.Items(), kOfferTunnel);
}

void TL2MinuteGraph::DrawBiasText() {
    if (!IsStock() || !Profile.GetShowAveBidOfferPrice() || !CursorShown || !CursorBiasValid) return;
    SetFont(canvas_, "宋体", 9, colors_[11]);
    int x = drawLeft_ + 192;
    const int y = drawTop_ + 7;
    auto out = [&](const QString& text, TColor color) {
        texts_.Out(canvas_, x, y, text, color);
        // Each piece starts where the measured width of the one before ends, so the font has to be
        // set before the first call.
        x += canvas_.TextWidth(text);
    };
    out(QStringLiteral("乖离率差:"), colors_[11]);
    out(PercentText(CursorBiasDiff), PriceColor(colors_, CursorBiasDiff, 0));
    out(QStringLiteral("("), colors_[11]);
    out(PercentText(CursorOfferBias), colors_[kFallColor]);
    out(QStringLiteral(" "), colors_[11]);
    out(PercentText(CursorBidBias), colors_[kRiseColor]);
    out(QStringLiteral(")"), colors_[11]);
}

void TL2MinuteGraph::DrawZigZag(const TMinuteAxis& a) {
    const auto& m = data_.minutes.Items();
    const int n = int(m.size());
    const int f = a.first;
    if (n <= f || a.pc <= 0 || a.top == a.pc) return;
    std::vector<double> P(std::size_t(n), 0.0), Q(std::size_t(n), 0.0);
    // Candidates are found from the latest minute back to the earliest, so the ones a new
    // candidate may strike out, up to three minutes later, are already there.
    for (int i = n - 1; i >= f; --i) {
        const double p = m[std::size_t(i)].price;
        if (p == 0) continue;
        const double before = i - 1 >= f ? double(m[std::size_t(i - 1)].price) : p;
        const double hi = std::max(p, before), lo = std::min(p, before);
        const int last = std::min(i + 3, n - 1);
        // The higher of this price and the one before becomes a peak candidate if it is less than
        // 1 % of p above p. For p = 10.00, a previous price of 10.05 gives the peak 10.05, while
        // 10.20 gives none. Lower peaks in the next three minutes are then erased; troughs mirror
        // this.
        if (p / 100 > hi - p) {
            P[std::size_t(i)] = hi;
            for (int k = i + 1; k <= last; ++k)
                if (P[std::size_t(k)] != 0 && P[std::size_t(k)] < hi) P[std::size_t(k)] = 0;
        }
        if (p / 100 > p - lo) {
            Q[std::size_t(i)] = lo;
            for (int k = i + 1; k <= last; ++k)
                if (Q[std::size_t(k)] != 0 && Q[std::size_t(k)] > lo) Q[std::size_t(k)] = 0;
        }
    }
    TLineBatch batch;
    int taken = 0;  // 0 none yet, 1 last was a peak, 2 a trough
    for (int j = n - 1; j >= f; --j) {
        const double peak = P[std::size_t(j)], trough = Q[std::size_t(j)];
        if (peak == 0 && trough == 0) continue;
        const bool isPeak = peak != 0;
        // Peaks and troughs must alternate, so a second one of the same kind is passed over. A
        // minute holding both counts as a peak.
        if (taken != 0 && ((isPeak && taken != 2) || (!isPeak && taken != 1))) continue;
        const double value = isPeak ? peak : trough;
        // Index f + 1 lands on X0 and index 250 on X0 + W; with f = 10 a minute is W / 239 wide.
        const int x = a.X0 + Round(double(j - f - 1) * a.W / (249 - f));
        const int y = Round(a.Ym - (value - a.pc) * a.Third() / (a.top - a.pc));
        if (taken == 0) batch.MoveTo(x, y);
        else batch.LineTo(x, y);
        taken = isPeak ? 1 : 2;
    }
    batch.Draw(canvas_, kZigZag);
}

void TL2MinuteGraph::DrawPriceHistogram(const TMinuteAxis& a) {
    const double pc = a.pc;
    double largest = 0;
    for (const auto& level : PriceLevels) largest = std::max(largest, double(level.volume));
    if (!(pc > 0 && data_.price != 0 && data_.high >= data_.low && largest > 0) || a.top == pc) return;
    const int Wa = a.W - (Profile.GetShowVirtualAuction() ? AuctionWidth : 0);
    // The longest bar takes a quarter of the plot width less 2 pixels, after the auction's part
    // has been taken off.
    const int m = Round(Wa / 4.0 - 2);
    const int N = std::max(GridCount, 1);
    const double w = (a.top - pc) / N;
    const int v = Round(double(a.Ym - a.T - 20) / N);
    const int cents = Round(w / 0.01);
    const int right = a.R - 62;
    for (const auto& level : PriceLevels) {
        const double price = level.price;
        const bool above = price >= pc;
        const int k = int(std::floor(std::fabs(price - pc) / w));
        if (k >= N) continue;
        const double edge = above ? pc + k * w : pc - k * w;
        // A level is placed by whole grid fields from pc and then by cents within the field. With
        // pc 10, top 10.40, N = 4 and 100 pixels, w is 0.10, v 25 and cents 10; price 10.24 has k
        // = 2 and d = 4 * 25 / 10 = 10, so y is Ym - 60. The test for 0 guards fields too narrow
        // to round to a cent.
        const int d = Round(double(Round(std::fabs(price - edge) * 100)) * v / (cents == 0 ? 1 : cents));
        int y = above ? a.Ym - v * k - d : a.Ym + v * k + d;
        if (y < a.T) y = a.T + 3;
        y = std::min(y, a.B);
        const int length = Round(m * level.volume / largest);
        const double share = level.volume != 0 ? level.outerVolume / level.volume : 0;
        // The bar is split by the outer share of the volume, growing leftwards: length 50 with
        // share 0.6 gives 30 pixels in the rise colour, then 20 in the other. A canvas line omits
        // its end point, so the second part begins exactly where the first stops.
        const int first = Round(length * std::clamp(share, 0.0, 1.0));
        if (first > 0) Line(canvas_, right, y, right - first, y, colors_[kRiseColor]);
        if (length > first) Line(canvas_, right - first, y, right - length, y, colors_[17]);
    }
}

void TL2MinuteGraph::DrawOrderChips(const TMinuteAxis& a) {
    if (data_.orderChips.Empty() || MaxVolume == 0 || a.top == a.pc) return;
    // The chips come in lots, the chart's volumes in shares: the scale in the security's own lot.
    const double u = hub_.VolumeToLots(MaxVolume, Key());
    // Written this way the test also stops on NaN; u is the divisor for the bar lengths below.
    if (!(u > 0)) return;
    const int third = a.Third();
    const int xs = a.X0 + (Profile.GetShowVirtualAuction() ? AuctionWidth : 0);
    const TPen saved = canvas_.Pen;
    for (const auto& chip : data_.orderChips) {
        const int y = Round(a.Ym - third * (chip.price - a.pc) / (a.top - a.pc));
        // Chips on or beyond the upper and lower edges of the price part are left out.
        if (y >= a.Ym + third || y <= a.T + 20) continue;
        TColor color = colors_[kFlatColor];
        if (data_.price != chip.price) color = chip.price < data_.price ? kChipBelow : kChipAbove;
        const int cap = xs + third;
        // With third = 60 and u = 1000, a chip of 500 is 30 pixels long; one of 2000 would be 120
        // and is cut to 60. Bars that reach the cap get a short dotted tail.
        const int end = std::min(xs + Round(third * chip.volume / u), cap);
        Line(canvas_, xs, y, end, y, color);
        if (end == cap) DotHLine(canvas_, cap, y, cap + 4, kMinuteLayersWhite, 2);
    }
    // Line and the dotted tail work with the canvas pen, so the caller's pen is put back.
    canvas_.Pen = saved;
}

void TL2MinuteGraph::DrawOperatingLines(const TMinuteAxis& a) {
    if (!IsStock()) return;
    const auto& bids = data_.aveBidVolumes.Items();
    const auto& offers = data_.aveOfferVolumes.Items();
    const int f = a.first;
    double vm = 0;
    for (std::size_t i = f; i < bids.size(); ++i) vm = std::max(vm, double(bids[i]));
    for (std::size_t i = f; i < offers.size(); ++i) vm = std::max(vm, double(offers[i]));
    if (vm <= 0) return;
    vm *= 1.1;
    // With the bias tab open the lower third is shared: the lines keep the upper half and
    // DrawBiasPane uses the lower one. For C = 360, H drops from 120 to 60 and the base line rises
    // by 60 pixels.
    const int H = BiasTab ? a.C / 6 : a.Third();
    const int Yv = a.B - 36 - (BiasTab ? a.C / 6 : 0);
    const int N = std::max(GridCount, 1);
    SetFont(canvas_, "Verdana", 7, colors_[18]);
    for (int k = 1; k <= N - 1; ++k)
        texts_.Out(canvas_, a.R - 57, Yv - Round(double(H) * k / N) - 2, QString::number(SafeRound(vm / N * k)),
                   colors_[18]);
    auto draw = [&](const std::vector<float>& series, TColor color) {
        TLineBatch batch;
        bool started = false;
        for (std::size_t j = f; j < series.size(); ++j) {
            const int x = a.X0 + Round(double(int(j) - f) / (250 - f) * a.W);
            const int y = Yv - Round(series[j] * H / vm);
            // The first point only sets the position, so no line is drawn from the batch's origin
            // to the series.
            if (!started) batch.MoveTo(x, y), started = true;
            else batch.LineTo(x, y);
        }
        batch.Draw(canvas_, color);
    };
    draw(offers, colors_[kFallColor]);
    draw(bids, colors_[kRiseColor]);
}

void TL2MinuteGraph::DrawBiasPane(const TMinuteAxis& a) {
    if (!IsStock()) return;
    const auto& m = data_.minutes.Items();
    const auto& bids = data_.aveBidPrices.Items();
    const auto& offers = data_.aveOfferPrices.Items();
    // The loop below reads minutes at the indices of the two averages, so neither series may be
    // longer than the minutes.
    if (bids.empty() || offers.empty() || bids.size() > m.size() || offers.size() > m.size()) return;
    const int f = a.first;
    const std::size_t n = std::min(bids.size(), offers.size());
    if (n <= std::size_t(f)) return;
    std::vector<double> value(n, 0.0);
    double hi = -1e300, lo = 1e300;
    for (std::size_t i = f; i < n; ++i) {
        const double p = m[i].price;
        // The value is above zero when the price lies nearer to the bid average than to the offer
        // average: price 10, offer 10.30 and bid 9.90 give (0.30 - 0.10) / 10 = 0.02. A minute
        // without a price counts as 0.
        value[i] = p != 0 ? (std::fabs(p - offers[i]) - std::fabs(p - bids[i])) / p : 0;
        hi = std::max(hi, value[i]);
        lo = std::min(lo, value[i]);
    }
    // A flat series has no scale; going on would divide by zero in every position below.
    if (hi == lo) return;
    const int P = a.Third() / 2, Yb = a.B - 36;
    const int y0 = Yb - Round((0 - lo) * P / (hi - lo));
    if (hi > 0 && lo < 0) DotHLine(canvas_, a.X0, y0, a.R - 61, colors_[11], 2);
    const int N = std::max(GridCount, 1);
    SetFont(canvas_, "Verdana", 7, colors_[11]);
    for (int k = 1; k <= N / 2 - 1; ++k) {
        // The labels stand at every second N-th of the pane's height. With N = 4, hi = 0.03 and lo
        // = -0.01 there is one, at half height: 1 * 4 / 4 * 2 - 1 = 1 %.
        const double label = k * (hi - lo) * 100 / N * 2 + lo * 100;
        const int y = Yb - Round(double(k) * P * 2 / N);
        texts_.Right(canvas_, a.X0 - 3, y - 2, FixedText(label, 2) + QLatin1Char('%'), PriceColor(colors_, label, 0));
        DotHLine(canvas_, a.X0, y, a.R - 61, colors_[84], 3);
    }
    auto point = [&](std::size_t j) {
        return TPoint{a.X0 + Round(double(int(j) - f) / (250 - f) * a.W), Yb - Round((value[j] - lo) * P / (hi - lo))};
    };
    TLineBatch rising, falling;  // the parts above and below zero
    auto segment = [&](TPoint from, TPoint to, double v) {
        TLineBatch& batch = v >= 0 ? rising : falling;
        batch.MoveTo(from.X, from.Y);
        batch.LineTo(to.X, to.Y);
    };
    for (std::size_t j = f + 1; j < n; ++j) {
        const TPoint p1 = point(j - 1), p2 = point(j);
        const double v1 = value[j - 1], v2 = value[j];
        if ((v1 > 0 && v2 < 0) || (v1 < 0 && v2 > 0)) {
            // A segment that changes sign is cut at the zero line so that each part gets its own
            // colour. From 0.02 to -0.01, t is 0.02 / 0.03, so the cut lies two thirds of the way
            // along.
            const double t = v1 / (v1 - v2);
            const TPoint cross{p1.X + Round(t * (p2.X - p1.X)), y0};
            segment(p1, cross, v1);
            segment(cross, p2, v2);
        } else {
            // When one end is exactly zero the other end decides the colour; with both at zero the
            // segment counts as rising.
            segment(p1, p2, v2 != 0 ? v2 : v1);
        }
    }
    rising.Draw(canvas_, colors_[kRiseColor]);
    falling.Draw(canvas_, colors_[kFallColor]);
}

bool TL2MinuteGraph::MarkerShown(const TNewsMineDateIndexListItem& item) const {
    static constexpr ProfileFlag kStock[] = {ProfileFlag::ShowMinGG, ProfileFlag::ShowMinXW, ProfileFlag::ShowMinYB,
                                             ProfileFlag::ShowMinYC, ProfileFlag::ShowMinXGYB};
    static constexpr ProfileFlag kIndex[] = {ProfileFlag::ShowMinJRTS, ProfileFlag::ShowMinYZBW,
                                             ProfileFlag::ShowMinHGSJ};
    // The range test has to stand before the subtraction, since the category picks the array
    // element: on an index, category 7 reads kIndex[1]. A category outside the security's own
    // range is not shown.
    if (data_.isIndex) return item.category >= 6 && item.category <= 8 && Profile.GetFlag(kIndex[item.category - 6]);
    return item.category >= 1 && item.category <= 5 && Profile.GetFlag(kStock[item.category - 1]);
}

namespace {
bool IsToday(const TNewsMineDateIndexListItem& item, std::int32_t tradeDate) {
    if (tradeDate < 19000101) return false;
    const double day = SerialOf(tradeDate);
    // Dropping the fraction compares the days alone, whatever the item's time of day.
    return std::floor(item.dateTime) == day;
}
}  // namespace

int TL2MinuteGraph::MarkerX(const TNewsMineDateIndexListItem& item) const {
    const double fraction = item.dateTime - std::floor(item.dateTime);
    // Rounding to whole seconds absorbs the inexact fraction. A fraction of 0.4375 is 37800
    // seconds, which the next line turns into 103000.
    const int seconds = int(std::lround(fraction * 86400));
    const int hms = seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
    int e = TTimeUtil::HmsToL2MinuteIndex(hms);
    if (e == 0) e = 1;
    // A time without an index goes to the first position up to 150000 and to the last one, 241,
    // after it; 241 lands on X0 + W.
    if (e < 0) e = hms < 150001 ? 1 : 241;
    // These match X0 and W of TMinuteAxis::Of and have to change together with it; the hit test
    // has no axis at hand.
    const int X0 = drawLeft_ + 62, W = drawRight_ - drawLeft_ - 122;
    return X0 + Round(double(e) / 241 * W);
}

void TL2MinuteGraph::DrawMarkers(const TMinuteAxis& a) {
    const std::int32_t today = hub_.TradeDate();
    for (const auto& item : data_.mines) {
        if (!MarkerShown(item) || !IsToday(item, today)) continue;
        const int x = MarkerX(item);
        // The diamond reaches 3 pixels to each side of x, the same distance HitInfoMineMarker
        // accepts.
        const TPoint diamond[] = {{x, a.T + 21}, {x + 3, a.T + 24}, {x, a.T + 27}, {x - 3, a.T + 24}};
        canvas_.Pen = TPen{MarkerSelected ? colors_[11] : colors_[83]};
        canvas_.Brush = TBrush{colors_[83], MarkerSelected ? bsClear : bsSolid};
        canvas_.Polygon(diamond);
    }
    // The brush is left clear so that what is drawn next is not filled with the marker colour.
    canvas_.Brush.Style = bsClear;
}

bool TL2MinuteGraph::HitInfoMineMarker(int x, int y, int& index) const {
    const int L = drawLeft_, T = drawTop_, R = drawRight_;
    // Only the strip down to T + 26 can hit, which spares the search for mouse positions
    // elsewhere.
    if (!(L < x && x < R && T < y && y <= T + 26)) return false;
    const std::int32_t today = hub_.TradeDate();
    const auto& items = data_.mines.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!IsToday(items[i], today)) continue;
        if (std::abs(MarkerX(items[i]) - x) <= 3) {
            // The result is a position in data_.mines, the first match winning where markers
            // overlap; index stays untouched when false is returned.
            index = int(i);
            return true;
        }
    }
    return false;
}

}  // namespace velmora
