// The six Level-2 indicators placed under the bars from the snapshot's day series, the DTLD
// stochastic and the three special-line overlays.
#include <algorithm>

#include "quote/charts/technical/Indicators.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts::indicators {

using namespace routines;

namespace {

// Lays a day series under the bars (a line of zeros, one per bar), newest element under the newest
// bar; a series longer than the bars loses its oldest surplus elements.
template <typename Element, typename Value>
void AlignNewest(const std::vector<Element>& series, TTechLine& line, Value value) {
    // With 3 elements and 5 bars, bars 2, 3 and 4 receive elements 0, 1 and 2, and the bars before
    // them stay zero. With 5 elements and 3 bars, elements 2 to 4 fill the whole line.
    const std::size_t n = line.size();
    const std::size_t m = series.size();
    const std::size_t shown = std::min(m, n);
    // The callback also gets the bar's index, so a value can be set against that bar's own data,
    // as Lbsb does with the volume.
    for (std::size_t k = 0; k < shown; ++k) line[n - shown + k] = value(series[m - shown + k], n - shown + k);
}

const TStockData& Stock(const TIndicatorInput& in) {
    // Static because a reference to it is returned and must outlive the call.
    static const TStockData kNone;
    return in.stock ? *in.stock : kNone;
}

}  // namespace

TTechValue Voler(const TIndicatorInput& in) {
    TTechValue r = in.Lines(1, in.Size());
    AlignNewest(Stock(in).handRates.Items(), r[0], [](const THandRate& e, std::size_t) { return e.rate; });
    return r;
}

TTechValue Bvsv(const TIndicatorInput& in) {
    const auto& series = Stock(in).innerOuter.Items();
    TTechValue r = in.Lines(2, in.Size());
    AlignNewest(series, r[0], [](const TInner_Outter& e, std::size_t) { return e.inner; });
    AlignNewest(series, r[1], [](const TInner_Outter& e, std::size_t) { return e.outer; });
    return r;
}

TTechValue Lbsb(const TIndicatorInput& in) {
    const auto& V = in.V();
    TTechValue r = in.Lines(1, in.Size());
    TTechLine& line = r[0];
    AlignNewest(Stock(in).innerOuter.Items(), line, [&V](const TInner_Outter& e, std::size_t i) {
        // The zero here avoids a division by zero and is replaced in the loop below. Otherwise
        // inner 300 and outer 100 on a volume of 1000 give 0.2.
        return V[i] == 0 ? 0.0f : (e.inner - e.outer) / V[i];
    });
    // A bar without volume repeats the value before it.
    const auto& series = Stock(in).innerOuter.Items();
    const std::size_t first = in.Size() - std::min(series.size(), in.Size());
    // Starts at bar 1 at the earliest, since each step reads the bar before. Going upward carries
    // one value through a whole run of bars without volume. Bars older than the series keep their
    // zeros.
    for (std::size_t i = std::max<std::size_t>(first, 1); i < line.size(); ++i)
        if (V[i] == 0) line[i] = line[i - 1];
    return r;
}

TTechValue Ci(const TIndicatorInput& in) {
    TTechValue r = in.Lines(1, in.Size());
    AlignNewest(Stock(in).relativeChange.Items(), r[0], [](float v, std::size_t) { return v; });
    return r;
}

TTechValue Bbobso(const TIndicatorInput& in) {
    const auto& series = Stock(in).bigOrders.Items();
    TTechValue r = in.Lines(2, in.Size());
    AlignNewest(series, r[0], [](const TBigOrder& e, std::size_t) { return e.values[0]; });
    AlignNewest(series, r[1], [](const TBigOrder& e, std::size_t) { return e.values[1]; });
    return r;
}

TTechValue Tbts(const TIndicatorInput& in) {
    TTechValue r = in.Lines(1, in.Size());
    AlignNewest(Stock(in).tractorNums.Items(), r[0],
                [](const TTractorNum& e, std::size_t) { return static_cast<float>(e.count); });
    return r;
}

TTechValue Dtld(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    constexpr std::int32_t kWindow = 27;
    TFloatArray &ll = in.Work(n), &hh = in.Work(n), &spare = in.Work(n);
    Llv(L, kWindow, ll, spare), Hhv(H, kWindow, hh, spare);
    // Before the window fills, running extremes.
    ll[0] = L[0];
    hh[0] = H[0];
    // Rewrites bars 0 to 25; bar 26 is the first with a full window of 27. The second bound keeps
    // a shorter series within its arrays.
    for (std::size_t i = 1; i <= std::min<std::size_t>(kWindow - 2, n - 1); ++i) {
        ll[i] = std::min(L[i], ll[i - 1]);
        hh[i] = std::max(H[i], hh[i - 1]);
    }
    TFloatArray &rsv = in.Work(n), &once = in.Work(n);
    // A flat window has no range to divide by and counts as 0. With a low of 10, a high of 12 and
    // a close of 11.5 the result is 75.
    for (std::size_t i = 0; i < n; ++i) rsv[i] = hh[i] == ll[i] ? 0.0f : (C[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    TTechValue r = in.Lines(4, n);
    // The passes are chained, so their order matters: K is smoothed twice and D is K smoothed once
    // more.
    Sma(rsv, 3, 1, once);
    Sma(once, 3, 1, r[0]);
    Sma(r[0], 3, 1, r[1]);
    std::fill(r[3].begin(), r[3].end(), 100.0f);
    const TTechLine &K = r[0], &D = r[1];
    for (std::size_t i = 1; i < n; ++i) {
        // Strict before and inclusive now: a bar where K only touches D counts as the cross, and a
        // rise from that touch does not signal again. K going 18 to 24 while D goes 20 to 22 marks
        // the second bar.
        if (K[i - 1] < D[i - 1] && K[i] >= D[i] && K[i] < 30) r[2][i] = 20;
        // D is the upper line after this cross, so only the upper of the two has to be above 75.
        if (K[i - 1] > D[i - 1] && K[i] <= D[i] && D[i] > 75) r[3][i] = 85;
    }
    return r;
}

TTechValue Hjlp(const TIndicatorInput& in) {
    const auto& C = in.C();
    TTechValue r = in.Lines(4, C.size());
    // The periods are not in ascending order; readers of the lines by index depend on this order.
    Ema(C, 250, r[0]), Ema(C, 30, r[1]), Ema(C, 120, r[2]), Ema(C, 18, r[3]);
    return r;
}

TTechValue Cpyh(const TIndicatorInput& in) {
    TTechValue r = in.Lines(2, in.Size());
    Ema(in.C(), 18, r[0]), Ma(in.C(), 20, r[1]);
    return r;
}

// Shares the lines of Hjlp, so a change to its periods changes both overlays.
TTechValue Cpeh(const TIndicatorInput& in) { return Hjlp(in); }

}  // namespace velmora::charts::indicators
