// The six Level-2 indicators placed under the bars from the snapshot's day series, the DTLD
// stochastic and the three special-line overlays.
#include <algorithm>

#include "quote/charts/technical/Indicators.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts::indicators {

using namespace routines;

namespace {

// Lays a day series under the bars, newest element under the newest bar; a series longer than
// the bars loses its oldest surplus elements.
template <typename Element, typename Value>
TTechLine AlignNewest(const std::vector<Element>& series, std::size_t n, Value value) {
    TTechLine line(n, 0.0f);
    const std::size_t m = series.size();
    const std::size_t shown = std::min(m, n);
    for (std::size_t k = 0; k < shown; ++k) line[n - shown + k] = value(series[m - shown + k], n - shown + k);
    return line;
}

const TStockData& Stock(const TIndicatorInput& in) {
    static const TStockData kNone;
    return in.stock ? *in.stock : kNone;
}

}  // namespace

TTechValue Voler(const TIndicatorInput& in) {
    return {AlignNewest(Stock(in).handRates.Items(), in.Size(), [](const THandRate& e, std::size_t) { return e.rate; })};
}

TTechValue Bvsv(const TIndicatorInput& in) {
    const auto& series = Stock(in).innerOuter.Items();
    return {AlignNewest(series, in.Size(), [](const TInner_Outter& e, std::size_t) { return e.inner; }),
            AlignNewest(series, in.Size(), [](const TInner_Outter& e, std::size_t) { return e.outer; })};
}

TTechValue Lbsb(const TIndicatorInput& in) {
    const auto& V = in.V();
    TTechLine line = AlignNewest(Stock(in).innerOuter.Items(), in.Size(), [&V](const TInner_Outter& e, std::size_t i) {
        return V[i] == 0 ? 0.0f : (e.inner - e.outer) / V[i];
    });
    // A bar without volume repeats the value before it.
    const auto& series = Stock(in).innerOuter.Items();
    const std::size_t first = in.Size() - std::min(series.size(), in.Size());
    for (std::size_t i = std::max<std::size_t>(first, 1); i < line.size(); ++i)
        if (V[i] == 0) line[i] = line[i - 1];
    return {line};
}

TTechValue Ci(const TIndicatorInput& in) {
    return {AlignNewest(Stock(in).relativeChange.Items(), in.Size(), [](float v, std::size_t) { return v; })};
}

TTechValue Bbobso(const TIndicatorInput& in) {
    const auto& series = Stock(in).bigOrders.Items();
    return {AlignNewest(series, in.Size(), [](const TBigOrder& e, std::size_t) { return e.values[0]; }),
            AlignNewest(series, in.Size(), [](const TBigOrder& e, std::size_t) { return e.values[1]; })};
}

TTechValue Tbts(const TIndicatorInput& in) {
    return {AlignNewest(Stock(in).tractorNums.Items(), in.Size(),
                        [](const TTractorNum& e, std::size_t) { return static_cast<float>(e.count); })};
}

TTechValue Dtld(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    constexpr std::int32_t kWindow = 27;
    TFloatArray ll = Llv(L, kWindow), hh = Hhv(H, kWindow);
    // Before the window fills, running extremes.
    ll[0] = L[0];
    hh[0] = H[0];
    for (std::size_t i = 1; i <= std::min<std::size_t>(kWindow - 2, n - 1); ++i) {
        ll[i] = std::min(L[i], ll[i - 1]);
        hh[i] = std::max(H[i], hh[i - 1]);
    }
    TFloatArray rsv(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) rsv[i] = hh[i] == ll[i] ? 0.0f : (C[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    TTechValue r(4);
    r[0] = Sma(Sma(rsv, 3, 1), 3, 1);
    r[1] = Sma(r[0], 3, 1);
    r[2] = TTechLine(n, 0.0f);
    r[3] = TTechLine(n, 100.0f);
    const TTechLine &K = r[0], &D = r[1];
    for (std::size_t i = 1; i < n; ++i) {
        if (K[i - 1] < D[i - 1] && K[i] >= D[i] && K[i] < 30) r[2][i] = 20;
        if (K[i - 1] > D[i - 1] && K[i] <= D[i] && D[i] > 75) r[3][i] = 85;
    }
    return r;
}

TTechValue Hjlp(const TIndicatorInput& in) {
    const auto& C = in.C();
    return {Ema(C, 250), Ema(C, 30), Ema(C, 120), Ema(C, 18)};
}

TTechValue Cpyh(const TIndicatorInput& in) { return {Ema(in.C(), 18), Ma(in.C(), 20)}; }

TTechValue Cpeh(const TIndicatorInput& in) { return Hjlp(in); }

}  // namespace velmora::charts::indicators
