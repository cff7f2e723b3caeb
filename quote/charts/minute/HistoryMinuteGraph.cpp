// The intraday chart of one past day.
#include "quote/charts/minute/HistoryMinuteGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/GbText.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

// Draws one past trading day from a copied list of minute records: price and average lines on top,
// volume bars below. SetData derives the day's open, high, low and last from the records, the
// owner supplies PrevClose, and Paint turns both into a scale and then into pixels. Paint's order
// matters: the range comes first because the axis is built from TopPrice, and the auction strip's
// width comes before the grid and time labels that it shifts. While PrevClose is 0 the frame is
// painted without price lines or price steps.
THistoryMinuteGraph::THistoryMinuteGraph(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub)
    : TBaseGraph(canvas, code), Theme(TColorTheme::Create()), hub_(hub) {
    Title = QStringLiteral("历史分时走势");
}

void THistoryMinuteGraph::ClearData() { Minutes.clear(); }

// A price of 0 means a minute without a price: it touches neither low nor last. Prices 0, 10.2,
// 10.1, 0 give high 10.2, low 10.1 and last 10.1.
void THistoryMinuteGraph::SetData(const std::vector<TL2LocadMinuteData>& minutes) {
    Minutes = minutes;
    DayHigh = 0;
    DayLow = Minutes.empty() ? 0 : Minutes[0].price;
    DayLast = 0;
    float largest = 0;
    for (const auto& m : Minutes) {
        DayHigh = std::max(DayHigh, double(m.price));
        if (m.price > 0) {
            if (DayLow <= 0 || m.price < DayLow) DayLow = m.price;
            DayLast = m.price;
        }
        largest = std::max(largest, m.volume);
    }
    // With ten records or fewer the open stays 0, which the line drawing below takes as unknown
    // and replaces with the previous close.
    DayOpen = Minutes.size() > 10 ? Minutes[9].price : 0;
    // This scale holds only while PrevClose is not positive; otherwise Paint computes its own.
    MaxVolume = largest;
}

void THistoryMinuteGraph::Paint() {
    texts_.Clear();
    colors_ = Theme->Colors();
    common::TTickerbookItem item;
    const bool known = hub_.Item(Key(), item);
    // A security the hub does not know is laid out as a stock, with auction strip and average
    // line.
    const bool index = known && item.kind == common::kKindIndex;
    const int L = drawLeft_, T = drawTop_, R = drawRight_, B = drawBottom_;
    const double pc = PrevClose;

    // Range. The volume scale is the bars drawn in the pane, as on the live chart: an index's from
    // record 11 (its opening auction, record 10, is not drawn), a stock's from record 0.
    const std::size_t firstBar = index ? 11 : 0;
    if (pc > 0) {
        // The two empty lists are where the live chart passes its average bid and offer prices;
        // this chart draws no such lines. Index and stock share this range here.
        const TPriceRange range = StockPriceRange(pc, DayHigh, DayLow, Minutes, {}, {}, GridCount,
                                                  velmora::UsesThreeDecimals(item.kind));
        TopPrice = float(range.top);
        BottomPrice = float(range.bottom);
        MaxVolume = VolumeScaleTop(Minutes, firstBar, 1e15f);
    }
    const TMinuteAxis a = TMinuteAxis::Of(L, T, R, B, 35, 0, pc, TopPrice);
    const int third = a.Third();

    // Frame and grid.
    FillSolidRect(canvas_, {L, T, R + 1, B + 1}, colors_[0]);
    canvas_.Brush.Style = bsClear;
    canvas_.Pen = TPen{colors_[3]};
    canvas_.Rectangle(L, T, R + 1, B + 1);
    canvas_.Rectangle(L + 1, T, R, B);
    canvas_.Rectangle(a.X0, T + 20, R - 60, B - 15);
    AuctionWidth = 0;
    if (!index) {
        // The strip stands for 10 of the axis's 250 minutes: a plot 500 wide gives it 20 pixels.
        AuctionWidth = Round(a.W * 10.0 / 250);
        FillSolidRect(canvas_, {L + 63, T + 21, a.X0 + AuctionWidth, B - 16}, colors_[9]);
        Line(canvas_, a.X0 + AuctionWidth, T + 21, a.X0 + AuctionWidth, B - 16, colors_[3]);
    }
    // At least 1, because N divides the pane height and the price range below.
    const int N = std::max(GridCount, 1);
    for (int k = 1; k <= N - 1; ++k) {
        const int y = T + 20 + Round(double(k) * third / N);
        // The same offsets serve the two price thirds and the volume third: with a third of 150
        // and N = 3 the lines lie 50 and 100 below the top of each.
        for (int add : {0, third, 2 * third}) DotHLine(canvas_, L + 63, y + add, R - 62, colors_[84], 2);
    }
    const int Wc = a.W - AuctionWidth, x0 = a.X0 + AuctionWidth;
    for (int j = 1; j <= 3; ++j) DotVLine(canvas_, x0 + Round(Wc * j / 4.0), T + 21, B - 17, colors_[84], 2);
    for (int j = 0; j <= 3; ++j) DotVLine(canvas_, x0 + Round(Wc * j / 4.0 + Wc / 8.0), T + 21, B - 17, colors_[84], 4);
    for (int y : {a.Ym, T + 20 + (2 * a.C) / 3}) {
        Line(canvas_, a.X0, y, R - 61, y, colors_[3]);
        Line(canvas_, a.X0, y + 1, R - 61, y + 1, colors_[3]);
    }
    // N was taken earlier, so this paint keeps one count throughout and the new one applies from
    // the next. A height of 600 gives 8, one of 200 gives the minimum of 3.
    GridCount = a.C / 75 > 2 ? a.C / 75 : 3;

    // Title and time labels.
    if (ShowTitle) {
        SetFont(canvas_, "宋体", 11, colors_[6]);
        const QString name = QString::fromStdString(platform::GbToUtf8(item.name));
        const QString code = QString::fromStdString(platform::GbToUtf8(item.code));
        texts_.Out(canvas_, a.X0, T + 4, QStringLiteral("%1[%2]:%3").arg(name, code, Title), colors_[6]);
        SetFont(canvas_, "Verdana", 7, colors_[13]);
        const int q = Wc / 4, xs = L + AuctionWidth + 47;
        const char* times[] = {index ? "09:31" : "09:25", "10:30", "13:01", "14:00", "15:00"};
        for (int j = 0; j < 5; ++j) texts_.Out(canvas_, xs + j * q, B - 15, QString::fromLatin1(times[j]), colors_[13]);
    }

    // Price, percent and volume labels.
    const bool three = velmora::UsesThreeDecimals(item.kind);
    SetFont(canvas_, "Verdana", 7, colors_[kFlatColor]);
    texts_.Right(canvas_, L + 59, a.Ym - 8, PriceText(pc, three), colors_[kFlatColor]);
    texts_.Out(canvas_, R - 56, a.Ym - 8, QStringLiteral("0.00%"), colors_[kFlatColor]);
    if (pc > 0 && DayLast != 0 && DayHigh >= DayLow) {
        // The scale is symmetric about the previous close, so one step serves both sides: close
        // 10, top 10.30 and N = 3 give 10.10, 10.20, 10.30 above and 9.90, 9.80, 9.70 below.
        const double step = (TopPrice - pc) / N;
        for (int k = 1; k <= N; ++k) {
            const int dy = Round(double(k) * third / N);
            const QString percent = PercentText(std::fabs(k * step / pc * 100));
            texts_.Right(canvas_, L + 59, a.Ym - 8 - dy, PriceText(pc + k * step, three), colors_[kRiseColor]);
            texts_.Out(canvas_, R - 57, a.Ym - 8 - dy, percent, colors_[kRiseColor]);
            texts_.Right(canvas_, L + 59, a.Ym - 8 + dy, PriceText(pc - k * step, three), colors_[kFallColor]);
            texts_.Out(canvas_, R - 57, a.Ym - 8 + dy, percent, colors_[kFallColor]);
        }
    }
    if (MaxVolume != 0) {
        SetFont(canvas_, "Verdana", 7, colors_[17]);
        // The full scale (k = N) gets no label: it would land on the lowest price label.
        for (int k = 1; k <= N - 1; ++k)
            texts_.Right(canvas_, L + 59, B - 19 - Round(double(k) * third / N),
                         QString::number(SafeRound(hub_.VolumeToLots(k * MaxVolume / N, Key()))), colors_[17]);
    }

    // An index's momentum bars: this chart has no index record of its own, so K is 50.
    if (index && pc > 0)
        DrawMomentumBars(canvas_, colors_, a, Minutes, TMomentumInput{pc, DayOpen, DayLast, DayHigh, DayLow, 50});

    // Price and average lines.
    if (pc != 0 && TopPrice != pc && !Minutes.empty()) {
        // std::clamp needs lo <= hi, which a very low window would break without the max.
        const int lo = T + 21, hi = std::max(lo, B - third - 16);
        auto y = [&](double p) { return std::clamp(a.Y(p), lo, hi); };
        auto x = [&](std::size_t i) { return std::min(Round(a.X0 + double(a.W) * i / 250), R - 61); };
        // A value of 0 repeats the last known one, so a minute without trades draws a flat piece
        // instead of a drop to zero. The start falls back from the first record to the open, then
        // to the previous close.
        auto line = [&](auto value, TColor color, std::size_t from, bool runs) {
            double start = value(Minutes[0]);
            if (start == 0) start = DayOpen;
            if (start == 0) start = pc;
            if (!runs) return;
            TLineBatch batch;
            batch.MoveTo(a.X0, y(start));
            double last = start;
            for (std::size_t i = from; i < Minutes.size(); ++i) {
                const double v = value(Minutes[i]);
                if (v != 0) last = v;
                batch.LineTo(x(i), y(last));
            }
            batch.Draw(canvas_, color);
        };
        line([](const TL2LocadMinuteData& m) { return double(m.price); }, colors_[21], index ? 10 : 1, true);
        line([](const TL2LocadMinuteData& m) { return double(m.averagePrice); }, colors_[22], 1, !index);
    }

    // Volume bars.
    if (MaxVolume != 0) {
        const std::size_t g = firstBar;
        TLineBatch bars;
        for (std::size_t i = g; i < Minutes.size(); ++i) {
            if (Minutes[i].volume == 0) continue;
            // Record g sits on the left edge and the rest spread over the full width, so an index
            // loses no room to the records it skips.
            const int x = std::min(R - 61, a.X0 + Round(double(i - g) / double(250 - g) * a.W));
            const int top = std::max(B - 16 - Round(Minutes[i].volume / MaxVolume * third), B - 16 - third);
            bars.VLine(x, B - 16, top);
        }
        bars.Draw(canvas_, colors_[23]);
    }
}

}  // namespace velmora
