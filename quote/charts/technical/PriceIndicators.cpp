// The 40 indicators computed from the bars alone. Lines start as zeros; "prev" (the line's value
// one bar earlier, 0 at bar 0) stands wherever a divisor is 0. Windowed sums slide in double
// precision so that every indicator costs O(n) whatever its period. Intermediate series live in the
// engine's work arrays and results in the lines of the previous result, so that a call over the
// same bars allocates nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "quote/charts/technical/Indicators.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts::indicators {

using namespace routines;

namespace {

float Prev(const TTechLine& line, std::size_t i) { return i ? line[i - 1] : 0.0f; }

// num / den, or the line's previous value when den is 0.
float Quotient(float num, float den, const TTechLine& line, std::size_t i) { return den == 0.0f ? Prev(line, i) : num / den; }

void Minus(const TFloatArray& a, const TFloatArray& b, TFloatArray& out) {
    out.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
}

// Sum of x[i-k+1..i] for every i >= k - 1 (earlier entries unused), sliding in double.
const std::vector<double>& WindowSums(const TIndicatorInput& in, const TFloatArray& x, std::size_t k) {
    std::vector<double>& out = in.WorkDoubles(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= k) sum -= x[i - k];
        out[i] = sum;
    }
    return out;
}

// Window extremes in work arrays.
const TFloatArray& Highest(const TIndicatorInput& in, const TFloatArray& x, std::int32_t k) {
    TFloatArray& y = in.Work(x.size());
    Hhv(x, k, y, in.Work(x.size()));
    return y;
}
const TFloatArray& Lowest(const TIndicatorInput& in, const TFloatArray& x, std::int32_t k) {
    TFloatArray& y = in.Work(x.size());
    Llv(x, k, y, in.Work(x.size()));
    return y;
}

// The raw stochastic value of KDJ, SLOWKD.
const TFloatArray& Rsv(const TIndicatorInput& in, std::int32_t n) {
    const auto& C = in.C();
    const TFloatArray &llv = Lowest(in, in.L(), n), &hhv = Highest(in, in.H(), n);
    TFloatArray& rsv = in.Work(C.size());
    for (std::size_t i = 0; i < C.size(); ++i) {
        const float den = hhv[i] - llv[i];
        rsv[i] = den == 0.0f ? Prev(rsv, i) : (C[i] - llv[i]) / den * 100.0f;
    }
    return rsv;
}

// Appends copies of the open, high, low and close lines: SAR's crossing marks compare its close line.
void CopyBars(const TIndicatorInput& in, TTechValue& r) {
    for (const auto* column : {&in.O(), &in.H(), &in.L(), &in.C()}) r.push_back(in.Copy(*column));
}

// BOLL's three lines over the n >= N + 1 closes C.
// MID = TSMA(C, N): a float running sum divided by N, as TPMA::CalcSMA computes it; the quotient is
// taken as the double product with 1/N rounded to float, which is the float quotient itself for
// every float sum not below 2^-126 N (the double product is nearer the quotient than any quotient
// of two floats comes to a rounding boundary of floats). The window sums of C and C^2 slide along
// in double and the sum of (C - m)^2 is expanded from them; sigma is the root of that sum times
// 1/N, in double before it becomes a float. Each block of bars is taken in two passes: the running
// sums (chains of dependent adds), then MID, the roots and the bands (several bars at a time).
[[gnu::always_inline]] inline void BollLines(const float* C, std::size_t n, std::size_t N, float* mid, float* upper,
                                             float* lower) {
    constexpr float kWidth = 1.805f;
    const double fn = static_cast<double>(N), inverse = 1.0 / fn;
    float run = 0;
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < N; ++i) {
        run = run + C[i];
        const double c = C[i];
        s1 += c, s2 += c * c;
    }
    std::fill(mid, mid + (N - 1), 0.0f);
    mid[N - 1] = run / static_cast<float>(N);
    const std::size_t bandStart = std::min(2 * N - 1, n);
    std::fill(upper, upper + bandStart, 0.0f);
    std::fill(lower, lower + bandStart, 0.0f);
    // Blocks small enough that a block's roots and bands and the next block's sums fit the processor's
    // window together, which overlaps them: the sums are chains of dependent adds and leave it idle.
    constexpr std::size_t kBlock = 40;
    float runs[kBlock];
    double sums[kBlock], squares[kBlock];
    for (std::size_t first = N; first < n; first += kBlock) {
        const std::size_t count = std::min(n - first, kBlock);
        const float* in = C + first;
        const float* out = C + first - N;
        for (std::size_t j = 0; j < count; ++j) {
            const double c = in[j], o = out[j];
            runs[j] = run = in[j] - out[j] + run;
            s1 += c, s2 += c * c;
            sums[j] = s1 -= o;
            squares[j] = s2 -= o * o;
        }
        float* m = mid + first;
        for (std::size_t j = 0; j < count; ++j) m[j] = static_cast<float>(static_cast<double>(runs[j]) * inverse);
        const std::size_t from = bandStart > first ? std::min(bandStart - first, count) : 0;
        float* up = upper + first;
        float* down = lower + first;
        for (std::size_t j = from; j < count; ++j) {
            const double md = m[j];
            const double spread = std::max(squares[j] - 2 * md * sums[j] + fn * md * md, 0.0);
            const float sigma = static_cast<float>(std::sqrt(spread * inverse));
            up[j] = m[j] + kWidth * sigma;
            down[j] = m[j] - kWidth * sigma;
        }
    }
}

// The vectors of the wide kernels (eight floats) and of the baseline ones (four floats, as many as
// the baseline registers compare at once).
template <std::size_t kLanes>
struct LaneTypes;
template <>
struct LaneTypes<4> {
    using Values = float __attribute__((vector_size(16)));
    using Masks = std::int32_t __attribute__((vector_size(16)));
};
template <>
struct LaneTypes<8> {
    using Values = Floats;
    using Masks = routines::Masks;
};

// DMI's PDI, MDI and DX of one bar from the float window sums of true range and moves; a divisor
// of 0 gives 0.
struct Directions {
    float pdi, mdi, dx;
};
Directions DirectionsOf(float sumTr, float sumUp, float sumDown) {
    const float p = sumTr == 0 ? 0.0f : sumUp * 100.0f / sumTr;
    const float m = sumTr == 0 ? 0.0f : sumDown * 100.0f / sumTr;
    return {p, m, p + m == 0 ? 0.0f : std::fabs(p - m) * 100.0f / std::fabs(p + m)};
}

// The same for bars from..n-1, kLanes bars at a time: the divisions apart from any chain and from
// one another. The divisor 0 is replaced by 1 before dividing and its quotient by 0 after.
template <std::size_t kLanes>
[[gnu::always_inline]] inline void DirectionLines(const float* st, const float* sp, const float* sm, float* pdi,
                                                  float* mdi, float* dx, std::size_t from, std::size_t n) {
    using Lanes = typename LaneTypes<kLanes>::Values;
    using LaneMasks = typename LaneTypes<kLanes>::Masks;
    const Lanes kZero = {}, kOne = kZero + 1.0f, kHundred = kZero + 100.0f;
    const LaneMasks kMagnitude = LaneMasks{} + 0x7FFFFFFF;
    std::size_t i = from;
    for (; i + kLanes <= n; i += kLanes) {
        Lanes tr, up, down;
        std::memcpy(&tr, st + i, sizeof tr);
        std::memcpy(&up, sp + i, sizeof up);
        std::memcpy(&down, sm + i, sizeof down);
        const LaneMasks none = tr == kZero;
        const Lanes den = reinterpret_cast<Lanes>((reinterpret_cast<LaneMasks>(tr) & ~none) | (reinterpret_cast<LaneMasks>(kOne) & none));
        const Lanes p = reinterpret_cast<Lanes>(reinterpret_cast<LaneMasks>(up * kHundred / den) & ~none);
        const Lanes m = reinterpret_cast<Lanes>(reinterpret_cast<LaneMasks>(down * kHundred / den) & ~none);
        const Lanes both = p + m;
        const LaneMasks flat = both == kZero;
        const Lanes size = reinterpret_cast<Lanes>((reinterpret_cast<LaneMasks>(both) & kMagnitude & ~flat) | (reinterpret_cast<LaneMasks>(kOne) & flat));
        const Lanes gap = reinterpret_cast<Lanes>(reinterpret_cast<LaneMasks>(p - m) & kMagnitude);
        const Lanes d = reinterpret_cast<Lanes>(reinterpret_cast<LaneMasks>(gap * kHundred / size) & ~flat);
        std::memcpy(pdi + i, &p, sizeof p);
        std::memcpy(mdi + i, &m, sizeof m);
        std::memcpy(dx + i, &d, sizeof d);
    }
    for (; i < n; ++i) {
        const Directions one = DirectionsOf(st[i], sp[i], sm[i]);
        pdi[i] = one.pdi, mdi[i] = one.mdi, dx[i] = one.dx;
    }
}


// DMI's bars and period, and its work arrays (n floats each).
struct DmiBars {
    const float *high, *low, *close;
    std::size_t n, period;
};
struct DmiWork {
    float *tr, *up, *down, *sumTr, *sumUp, *sumDown, *dx;
};

// Each bar's true range and directional moves for bars from..to-1 (from >= 1), kLanes bars at a
// time: the range is the first of the largest of the three, as std::max over the list takes it,
// and a move below 0 (as std::max(move, 0) compares) becomes 0. No branch on the bars' values.
template <std::size_t kLanes>
[[gnu::always_inline]] inline void MovesOf(const DmiBars& bars, const DmiWork& w, std::size_t from, std::size_t to) {
    using Lanes = typename LaneTypes<kLanes>::Values;
    using LaneMasks = typename LaneTypes<kLanes>::Masks;
    const float *H = bars.high, *L = bars.low, *C = bars.close;
    const Lanes kZero = {};
    const LaneMasks kMagnitude = LaneMasks{} + 0x7FFFFFFF;
    std::size_t i = from;
    for (; i + kLanes <= to; i += kLanes) {
        Lanes h, l, c, hp, lp, cp;
        std::memcpy(&h, H + i, sizeof h);
        std::memcpy(&l, L + i, sizeof l);
        std::memcpy(&c, C + i, sizeof c);
        std::memcpy(&hp, H + i - 1, sizeof hp);
        std::memcpy(&lp, L + i - 1, sizeof lp);
        std::memcpy(&cp, C + i - 1, sizeof cp);
        const LaneMasks a = reinterpret_cast<LaneMasks>(c - l) & kMagnitude,
                        b = reinterpret_cast<LaneMasks>(h - c) & kMagnitude,
                        d = reinterpret_cast<LaneMasks>(l - cp) & kMagnitude;
        const LaneMasks aBelowB = reinterpret_cast<Lanes>(a) < reinterpret_cast<Lanes>(b);
        const LaneMasks first = (a & ~aBelowB) | (b & aBelowB);
        const LaneMasks belowD = reinterpret_cast<Lanes>(first) < reinterpret_cast<Lanes>(d);
        const LaneMasks range = (first & ~belowD) | (d & belowD);
        const Lanes rise = h - hp, fall = lp - l;
        const LaneMasks riseBelow = rise < kZero, fallBelow = fall < kZero;
        const LaneMasks u = reinterpret_cast<LaneMasks>(rise) & ~riseBelow;
        const LaneMasks v = reinterpret_cast<LaneMasks>(fall) & ~fallBelow;
        std::memcpy(w.tr + i, &range, sizeof range);
        std::memcpy(w.up + i, &u, sizeof u);
        std::memcpy(w.down + i, &v, sizeof v);
    }
    for (; i < to; ++i) {
        w.tr[i] = std::max({std::fabs(C[i] - L[i]), std::fabs(H[i] - C[i]), std::fabs(L[i] - C[i - 1])});
        w.up[i] = std::max(H[i] - H[i - 1], 0.0f);
        w.down[i] = std::max(L[i - 1] - L[i], 0.0f);
    }
}

// DMI's four lines. Block by block: the moves of a block (several bars at a time), then their
// window sums (in double, adding each bar and taking back the one N bars before) in one loop with
// the ADX of the block before, so that the two chains overlap, then PDI, MDI and DX of the block
// (several bars at a time). ADX starts at bar 2N as the mean of DX over N + 1..2N and ADXR at bar
// 3N + 1; fewer bars leave them 0.
template <std::size_t kLanes>
[[gnu::always_inline]] inline void DmiLines(DmiBars bars, DmiWork w, float* pdi, float* mdi, float* adx, float* adxr) {
    const std::size_t n = bars.n, N = bars.period;
    std::fill(pdi, pdi + N, 0.0f);
    std::fill(mdi, mdi + N, 0.0f);
    std::fill(adx, adx + std::min(2 * N, n), 0.0f);
    std::fill(adxr, adxr + std::min(3 * N + 1, n), 0.0f);
    const float *tr = w.tr, *up = w.up, *down = w.down, *dx = w.dx;
    double st = 0, sp = 0, sm = 0;
    float mean = 0, a = 0;
    const float fn = static_cast<float>(N);
    const std::size_t meanFrom = N + 1, adxFrom = 2 * N, adxrFrom = 3 * N + 1;
    constexpr std::size_t kBlock = 128;
    std::size_t done = 1;      // bars whose sums are taken
    std::size_t smoothed = 1;  // bars whose ADX is taken
    while (smoothed < n) {
        const std::size_t next = std::min(n, done + kBlock);
        MovesOf<kLanes>(bars, w, done, next);
        const std::size_t count = next - done, adxTo = std::min(done, smoothed + kBlock);
        for (std::size_t k = 0; k < std::max(count, adxTo - smoothed); ++k) {
            if (k < count) {
                const std::size_t i = done + k;
                st += tr[i], sp += up[i], sm += down[i];
                if (i > N) st -= tr[i - N], sp -= up[i - N], sm -= down[i - N];
                w.sumTr[i] = static_cast<float>(st), w.sumUp[i] = static_cast<float>(sp), w.sumDown[i] = static_cast<float>(sm);
            }
            const std::size_t i = smoothed + k;
            if (i >= adxTo || i < meanFrom) continue;
            if (i < adxFrom) {
                mean += dx[i];
            } else if (i == adxFrom) {
                mean += dx[i];
                adx[i] = a = mean / fn;
            } else {
                adx[i] = a = ((fn - 1) * a + dx[i]) / fn;
                if (i >= adxrFrom) adxr[i] = (a + adx[i - N]) / 2;
            }
        }
        smoothed = adxTo;
        const std::size_t from = std::max(done, N);
        if (from < next) DirectionLines<kLanes>(w.sumTr, w.sumUp, w.sumDown, pdi, mdi, w.dx, from, next);
        done = next;
    }
}
}  // namespace

TTechValue Expma(const TIndicatorInput& in) {
    // Both averages in one pass: two independent chains that overlap.
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.UnfilledLines(2, n);
    const float f0 = 2.0f / static_cast<float>(in.P(0) + 1), f1 = 2.0f / static_cast<float>(in.P(1) + 1);
    float* e0 = r[0].data();
    float* e1 = r[1].data();
    float y0 = e0[0] = C[0], y1 = e1[0] = C[0];
    for (std::size_t i = 1; i < n; ++i) {
        e0[i] = y0 = y0 + (C[i] - y0) * f0;
        e1[i] = y1 = y1 + (C[i] - y1) * f1;
    }
    return r;
}

TTechValue Macd(const TIndicatorInput& in) {
    // The three averages run side by side in one pass: DIF = EMA(C, p0) - EMA(C, p1),
    // DEA = EMA(DIF, p2), MACD = DIF - DEA.
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.UnfilledLines(3, n);  // every value is written below
    EmaStep fast(in.P(0), n), slow(in.P(1), n), signal(in.P(2), n);
    float* dif = r[0].data();
    float* dea = r[1].data();
    float* macd = r[2].data();
    dif[0] = fast.Start(C[0]) - slow.Start(C[0]);
    dea[0] = signal.Start(dif[0]);
    macd[0] = dif[0] - dea[0];
    for (std::size_t i = 1; i < n; ++i) {
        dif[i] = fast.Next(C[i]) - slow.Next(C[i]);
        dea[i] = signal.Next(dif[i]);
        macd[i] = dif[i] - dea[i];
    }
    return r;
}

TTechValue Mtm(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size(), p = in.P(0);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = p; i < n; ++i) r[0][i] = C[i] - C[i - p];
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Kdj(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0), m1 = in.P(1), m2 = in.P(2);
    if (m1 == 0 || m2 == 0) return in.Lines(3, n);
    TTechValue r = in.UnfilledLines(3, n);  // bar 0 is 0, every later value is written below
    r[0][0] = r[1][0] = r[2][0] = 0;
    // The raw value and the two smoothings in one pass, written as K = RSV / M1 + K' (M1 - 1) / M1
    // with the two factors taken out of the dependent chain.
    const TFloatArray &highest = Highest(in, H, N), &lowest = Lowest(in, L, N);
    const float k1 = 1.0f / static_cast<float>(m1), k0 = static_cast<float>(m1 - 1) / static_cast<float>(m1);
    const float d1 = 1.0f / static_cast<float>(m2), d0 = static_cast<float>(m2 - 1) / static_cast<float>(m2);
    float* K = r[0].data();
    float* D = r[1].data();
    float* J = r[2].data();
    float rsv = 0, k = 0, d = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float hhv = highest[i], llv = lowest[i];
        const float den = hhv - llv;
        if (den != 0) rsv = (C[i] - llv) / den * 100.0f;
        if (i == 0) continue;
        K[i] = k = rsv * k1 + k * k0;
        D[i] = d = k * d1 + d * d0;
        J[i] = 3 * k - 2 * d;
    }
    return r;
}

TTechValue Rsi(const TIndicatorInput& in) {
    // Both strength lines in one pass over the closes; the average of RSI1 after it.
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.UnfilledLines(3, n);  // every value of RSI1 and RSI2 is written below
    SmaStep up1(in.P(0), 1), down1(in.P(0), 1), up2(in.P(1), 1), down2(in.P(1), 1);
    float* rsi1 = r[0].data();
    float* rsi2 = r[1].data();
    auto strength = [](float up, float down, float prev) {
        const float sum = up + down;
        return sum == 0 ? prev : up * 100.0f / sum;
    };
    float last1 = rsi1[0] = strength(up1.Start(0), down1.Start(0), 0);
    float last2 = rsi2[0] = strength(up2.Start(0), down2.Start(0), 0);
    for (std::size_t i = 1; i < n; ++i) {
        const float d = C[i] - C[i - 1];
        const float u = std::max(d, 0.0f), w = std::max(-d, 0.0f);  // no branch on the price's direction
        rsi1[i] = last1 = strength(up1.Next(u), down1.Next(w), last1);
        rsi2[i] = last2 = strength(up2.Next(u), down2.Next(w), last2);
    }
    // RSIMA = MA(RSI1, M) as Ma() computes it, its steps divided apart from the running sum so that
    // the divisions do not wait for one another.
    float* ma = r[2].data();
    const std::size_t M = in.P(2);
    std::fill(ma, ma + (M >= 1 && n >= M + 1 ? M - 1 : n), 0.0f);
    if (M >= 1 && n >= M + 1) {
        const float fm = static_cast<float>(M);
        float head = 0;
        for (std::size_t i = 0; i < M; ++i) head += rsi1[i];
        float mean = ma[M - 1] = head / fm;
        for (std::size_t i = M; i < n; ++i) ma[i] = (rsi1[i] - rsi1[i - M]) / fm;
        for (std::size_t i = M; i < n; ++i) ma[i] = mean = mean + ma[i];
    }
    return r;
}

TTechValue Roc(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size(), p = in.P(0);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = p; i < n; ++i) r[0][i] = Quotient((C[i] - C[i - p]) * 100.0f, C[i - p], r[0], i);
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Obv(const TIndicatorInput& in) {
    const auto &C = in.C(), &A = in.A();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(1, n);
    for (std::size_t i = 1; i < n; ++i) {
        const float step = A[i] / 10000.0f;
        r[0][i] = C[i] > C[i - 1] ? r[0][i - 1] + step : C[i] < C[i - 1] ? r[0][i - 1] - step : r[0][i - 1];
    }
    return r;
}

TTechValue Cci(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    TFloatArray &mc = in.Work(n), &dev = in.Work(n), &md = in.Work(n);
    Ma(C, N, mc);
    for (std::size_t i = 0; i < n; ++i) dev[i] = std::fabs(mc[i] - C[i]);
    Ma(dev, N, md);
    TTechValue r = in.Lines(4, n);
    for (std::size_t i = 0; i < n; ++i) {
        const float typ = (O[i] + H[i] + L[i] + C[i]) / 4.0f;
        r[0][i] = Quotient(typ - mc[i], 0.015f * md[i], r[0], i);
    }
    Ma(r[0], in.P(1), r[1]);
    // Zone flag: 1 after CCI climbs over -100, -1 after it falls back under 100 (or under -100).
    enum { kNone, kLow, kHigh } state = kNone;
    float lowMark = -100, highMark = -100;
    for (std::size_t i = 0; i < n; ++i) {
        const float v = r[0][i];
        float flag = Prev(r[2], i);
        if (state == kNone) {
            if (v < -100) flag = -1, state = kLow, lowMark = -101;
            else if (v > -100) flag = 1, state = kHigh, highMark = -100;
            else flag = 0;
        } else if (state == kLow) {
            lowMark = std::min(lowMark, v);
            if (lowMark < -100 && v > -100) flag = 1, state = kHigh, highMark = -100;
        } else {
            highMark = std::max(highMark, v);
            if ((highMark > 100 && v < 100) || (highMark <= 100 && v < -100))
                flag = -1, state = kLow, lowMark = std::min(-100.0f, v);
        }
        r[2][i] = flag;
    }
    return r;
}

TTechValue Psy(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    TTechValue r = in.Lines(1, n);
    std::vector<double>& rises = in.WorkDoubles(n + 1);  // rises[i] = number of rising bars among 1..i-1
    rises[0] = rises[1] = 0;
    std::int64_t count = 0;  // counted in an integer, so that one count need not wait for the last
    for (std::size_t k = 1; k < n; ++k) rises[k + 1] = static_cast<double>(count += C[k] > C[k - 1] ? 1 : 0);
    for (std::size_t i = N + 1; i < n; ++i)
        r[0][i] = static_cast<float>(rises[i + 1] - rises[i + 1 - N]) * 100.0f / static_cast<float>(N);
    return r;
}

TTechValue Wr(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    if (n - 1 < static_cast<std::size_t>(N)) return {};
    const TFloatArray &hh = Highest(in, in.H(), N), &ll = Lowest(in, in.L(), N);
    TTechValue r = in.Lines(1, n);
    for (std::size_t i = N - 1; i < n; ++i) r[0][i] = hh[i] == ll[i] ? 0.0f : (hh[i] - C[i]) * 100.0f / (hh[i] - ll[i]);
    return r;
}

TTechValue Brar(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    TFloatArray &up = in.Work(n), &dn = in.Work(n), &ho = in.Work(n), &ol = in.Work(n);
    for (std::size_t i = 1; i < n; ++i) {
        up[i] = std::max(H[i] - C[i - 1], 0.0f);
        dn[i] = std::max(C[i - 1] - L[i], 0.0f);
        ho[i] = H[i] - O[i];
        ol[i] = O[i] - L[i];
    }
    const auto &su = WindowSums(in, up, N), &sd = WindowSums(in, dn, N), &sho = WindowSums(in, ho, N),
               &sol = WindowSums(in, ol, N);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = N; i < n; ++i) {
        r[0][i] = Quotient(static_cast<float>(su[i]) * 2 * 100, static_cast<float>(sd[i]), r[0], i);
        r[1][i] = Quotient(static_cast<float>(sho[i]) * 2 * 100, static_cast<float>(sol[i]), r[1], i);
    }
    return r;
}

TTechValue Bias(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(3, n);
    for (int k = 0; k < 3; ++k) {
        const std::size_t N = in.P(k);
        if (n - 1 < N) continue;  // too few bars for this line: it stays 0
        const auto& sums = WindowSums(in, C, N);
        for (std::size_t i = N - 1; i < n; ++i) {
            const float ma = static_cast<float>(sums[i] / static_cast<double>(N));
            r[k][i] = Quotient((C[i] - ma) * 100.0f, C[i], r[k], i);
        }
    }
    return r;
}

TTechValue Cr(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L();
    const std::size_t n = in.Size(), N = in.P(0);
    if (n - 1 < N) return {};
    TFloatArray &up = in.Work(n), &dn = in.Work(n);
    for (std::size_t i = 1; i < n; ++i) {
        const float mid = (H[i - 1] + L[i - 1]) / 2;
        up[i] = std::max(H[i] - mid, 0.0f);
        dn[i] = std::max(mid - L[i], 0.0f);
    }
    const auto &su = WindowSums(in, up, N), &sd = WindowSums(in, dn, N);
    TTechValue r = in.Lines(5, n);
    for (std::size_t i = N; i < n; ++i) r[0][i] = Quotient(static_cast<float>(su[i]) * 100.0f, static_cast<float>(sd[i]), r[0], i);
    for (int k = 1; k <= 4; ++k) Tsma(r[0], in.P(k), r[k]);
    return r;
}

TTechValue B3612(const TIndicatorInput& in) {
    const std::size_t n = in.Size();
    if (n < 12) return {};
    TFloatArray &t3 = in.Work(n), &t6 = in.Work(n), &t12 = in.Work(n);
    Tsma(in.C(), 3, t3), Tsma(in.C(), 6, t6), Tsma(in.C(), 12, t12);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 1; i < n; ++i) {
        r[0][i] = t3[i] - t6[i];
        r[1][i] = t6[i] - t12[i];
    }
    return r;
}

TTechValue Osc(const TIndicatorInput& in) {
    const auto& C = in.C();
    TFloatArray& ma = in.Work(C.size());
    Ma(C, in.P(0), ma);
    TTechValue r = in.Lines(2, C.size());
    for (std::size_t i = 0; i < C.size(); ++i) r[0][i] = (C[i] - ma[i]) * 100.0f;
    Ema(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Dmi(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    // Each bar's true range and directional moves, kept for the bar that leaves the window N bars
    // later; their window sums, and the bars' DX.
    TFloatArray &tr = in.UnfilledWork(n), &up = in.UnfilledWork(n), &down = in.UnfilledWork(n);
    TFloatArray &sumTr = in.UnfilledWork(n), &sumUp = in.UnfilledWork(n), &sumDown = in.UnfilledWork(n),
                &dx = in.UnfilledWork(n);
    TTechValue r = in.UnfilledLines(4, n);
    const DmiBars bars{H.data(), L.data(), C.data(), n, N};
    const DmiWork work{tr.data(), up.data(), down.data(), sumTr.data(), sumUp.data(), sumDown.data(), dx.data()};
    // Eight bars a vector in the wide form, four in the baseline form, whose 128-bit registers take
    // the comparisons of four lanes at once (eight lanes' comparisons are split lane by lane there).
    if (WideVectors()) RunWide<DmiLines<8>>(bars, work, r[0].data(), r[1].data(), r[2].data(), r[3].data());
    else DmiLines<4>(bars, work, r[0].data(), r[1].data(), r[2].data(), r[3].data());
    return r;
}

TTechValue Emv(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &V = in.V();
    const std::size_t n = in.Size();
    const std::int32_t N = in.P(0);
    TFloatArray &mav = in.Work(n), &hl = in.Work(n), &vr = in.Work(n), &mid = in.Work(n), &x = in.Work(n);
    TFloatArray& mahl = in.Work(n);
    Ma(V, N, mav);
    for (std::size_t i = 0; i < n; ++i) hl[i] = H[i] - L[i];
    Ma(hl, N, mahl);
    for (std::size_t i = 0; i < n; ++i) {
        vr[i] = Quotient(mav[i], V[i], vr, i);
        if (i >= 1) mid[i] = Quotient(((H[i] + L[i]) - (H[i - 1] + L[i - 1])) * 100.0f, H[i] + L[i], mid, i);
        x[i] = Quotient(vr[i] * mid[i] * hl[i], mahl[i], x, i);
    }
    TTechValue r = in.Lines(3, n);
    Ma(x, N, r[0]);
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Tapi(const TIndicatorInput& in) {
    const auto &A = in.A(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 0; i < n; ++i) {
        float t = C[i] != 0 ? A[i] * 100.0f / C[i] : 0.0f;
        if (t < 10) t *= 100;
        r[0][i] = t;
    }
    Tsma(r[0], static_cast<std::int32_t>(N), r[1]);
    return r;
}

TTechValue Dma(const TIndicatorInput& in) {
    const std::size_t n = in.Size();
    TFloatArray &fast = in.Work(n), &slow = in.Work(n);
    Ma(in.C(), in.P(0), fast);
    Ma(in.C(), in.P(1), slow);
    TTechValue r = in.Lines(2, n);
    Minus(fast, slow, r[0]);
    Ma(r[0], in.P(2), r[1]);
    return r;
}

TTechValue Asi(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(1, n);
    float lastRange = 100;
    for (std::size_t i = 1; i < n; ++i) {
        const float pc = C[i - 1], po = O[i - 1];
        const float a = std::fabs(H[i] - pc), b = std::fabs(L[i] - pc), c = std::fabs(H[i] - L[i]), d = std::fabs(pc - po);
        float range;
        if (a >= b && a >= c) range = a + b / 2 + d / 4;
        else if (b > a && b >= c) range = b + a / 2 + d / 4;
        else range = c + d / 4;
        const float k = a >= b ? a : b;
        if (range == 0) range = lastRange;
        else lastRange = range;
        const float x = C[i] * 3 / 2 - O[i] / 2 - po / 4 - pc * 3 / 4;
        const float si = 50 * x / range * k / 3 * 100;
        r[0][i] = r[0][i - 1] + static_cast<float>(RoundEven(si));
    }
    return r;
}

TTechValue Trix(const TIndicatorInput& in) {
    const std::int32_t N = in.P(0);
    const std::size_t n = in.Size();
    TFloatArray &e1 = in.Work(n), &e2 = in.Work(n), &tr = in.Work(n);
    Ema(in.C(), N, e1), Ema(e1, N, e2), Ema(e2, N, tr);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 1; i < n; ++i) r[0][i] = tr[i - 1] == 0 ? r[0][i - 1] : (tr[i] - tr[i - 1]) / tr[i - 1] * 100;
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Wvad(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray& x = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = Quotient((C[i] - O[i]) * V[i], H[i] - L[i], x, i);
    TTechValue r = in.Lines(2, n);
    Sum(x, in.P(0), r[0]);
    for (float& v : r[0]) v /= 10000.0f;
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Vr(const TIndicatorInput& in) {
    const auto &A = in.A(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    const std::int32_t M = in.P(1);
    if (n - 1 < std::min<std::size_t>(N, M)) return {};
    TFloatArray &uv = in.Work(n), &dv = in.Work(n), &pv = in.Work(n);
    for (std::size_t j = 1; j < n; ++j) {
        const float a = A[j] / 10000.0f;
        (C[j] > C[j - 1] ? uv : C[j] < C[j - 1] ? dv : pv)[j] = a;
    }
    const auto &su = WindowSums(in, uv, N), &sd = WindowSums(in, dv, N), &sp = WindowSums(in, pv, N);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = N; i < n; ++i) {
        const float u = static_cast<float>(su[i]), d = static_cast<float>(sd[i]), p = static_cast<float>(sp[i]);
        r[0][i] = (d + p) / 2 == 0 ? Prev(r[0], i) : (u + p / 2) * 100.0f / (d + p / 2);
    }
    Tsma(r[0], M, r[1]);
    return r;
}

TTechValue Twr(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    if (n - 1 < static_cast<std::size_t>(N)) return {};
    TTechValue r = in.Lines(4, n);
    Tsma(C, N, r[0]);
    TTechLine &U = r[1], &M = r[2], &D = r[3];
    U[0] = M[0] = D[0] = C[0];
    bool rising = true;
    for (std::size_t i = 1; i < n; ++i) {
        if (C[i] >= C[i - 1]) {
            U[i] = C[i];
            if (rising) {
                M[i] = D[i] = C[i - 1];
            } else {
                D[i] = D[i - 1];
                if (M[i - 1] >= U[i]) {
                    M[i] = U[i];
                } else {
                    rising = true;
                    M[i] = M[i - 1];
                }
            }
        } else {
            D[i] = C[i];
            if (!rising) {
                U[i] = M[i] = C[i - 1];
            } else {
                U[i] = U[i - 1];
                if (M[i - 1] > D[i]) {
                    rising = false;
                    M[i] = M[i - 1];
                } else {
                    M[i] = D[i];
                }
            }
        }
    }
    return r;
}

TTechValue Sar(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L();
    const std::size_t n = in.Size();
    const std::size_t N = in.P(0);
    if (n < N) return in.Lines(5, n);
    TTechValue r = in.Lines(1, n);
    CopyBars(in, r);
    const TFloatArray &hhv = Highest(in, H, static_cast<std::int32_t>(N)), &llv = Lowest(in, L, static_cast<std::int32_t>(N));
    const float step = static_cast<float>(in.P(1)) / 100.0f, maximum = static_cast<float>(in.P(2)) / 100.0f;
    TTechLine& sar = r[0];
    const std::size_t start = N - 1;
    bool up = (H[start] + L[start]) / 2 >= (hhv[start] + llv[start]) / 2;
    sar[start] = up ? llv[start] : hhv[start];
    if (maximum < step) return r;
    float af = 0;
    for (std::size_t i = N; i < n; ++i) {
        if (H[i] > H[i - 1]) af = std::min(af + step, maximum);
        if (up && L[i] < sar[i - 1]) {
            up = false, af = 0, sar[i] = hhv[i];
        } else if (!up && H[i] > sar[i - 1]) {
            up = true, af = 0, sar[i] = llv[i];
        } else {
            sar[i] = sar[i - 1] + af * ((up ? H[i] : L[i]) - sar[i - 1]);
        }
    }
    return r;
}

TTechValue Boll(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (N == 0 || n - 1 < N) return {};
    TTechValue r = in.UnfilledLines(3, n);  // every value is written below
    Run<BollLines>(C.data(), n, N, r[0].data(), r[1].data(), r[2].data());
    return r;
}

TTechValue Trend(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0), up = in.P(1), down = in.P(2);
    if (N == 0 || n - 1 < static_cast<std::size_t>(std::min({N, up, down}))) return {};
    TTechValue r = in.Lines(3, n);
    const auto& sums = WindowSums(in, C, N);
    const float fu = 1 + static_cast<float>(up) / 100.0f, fd = 1 - static_cast<float>(down) / 100.0f;
    for (std::size_t i = N - 1; i < n; ++i) {
        const float ma = static_cast<float>(sums[i] / N);
        r[0][i] = ma;
        r[1][i] = ma * fu;
        r[2][i] = ma * fd;
    }
    return r;
}

TTechValue Chaikin(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    const std::int32_t p0 = in.P(0), p1 = in.P(1);
    if (n - 1 < static_cast<std::size_t>(p0) || n - 1 < static_cast<std::size_t>(p1)) return {};
    TFloatArray& ad = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float before = Prev(ad, i);
        ad[i] = H[i] == L[i] ? before : before + (H[i] + L[i] - 2 * C[i]) * (V[i] / 100.0f) / (L[i] - H[i]);
    }
    TFloatArray &a = in.Work(n), &b = in.Work(n);
    Tema(ad, p0, a), Tema(ad, p1, b);
    if (a.empty() || b.empty()) return {};
    TTechValue r = in.Lines(1, n);
    Minus(a, b, r[0]);
    return r;
}

TTechValue Slowkd(const TIndicatorInput& in) {
    const TFloatArray& rsv = Rsv(in, in.P(0));
    TFloatArray& k = in.Work(rsv.size());
    Ema(rsv, in.P(1), k);
    TTechValue r = in.Lines(2, rsv.size());
    Ema(k, in.P(2), r[0]);
    Ma(r[0], in.P(3), r[1]);
    return r;
}

TTechValue Mass(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L();
    const std::size_t n = in.Size();
    const std::int32_t n1 = in.P(0), n2 = in.P(1);
    if (n - 1 < static_cast<std::size_t>(std::max(n1, n2))) return {};
    TFloatArray &range = in.Work(n), &e1 = in.Work(n), &e2 = in.Work(n), &ratio = in.Work(n);
    Minus(H, L, range);
    Tema(range, n1, e1);
    if (e1.empty()) return {};
    Tema(e1, n1, e2);
    if (e2.empty()) return {};
    for (std::size_t i = 0; i < n; ++i) ratio[i] = e2[i] == 0 ? 0.0f : e1[i] / e2[i];
    TTechValue r = in.Lines(1, n);
    TTechLine& mass = r[0];
    const std::size_t w = n2;
    for (std::size_t i = 0; i < w; ++i) mass[w - 1] += ratio[i];
    for (std::size_t i = w; i < n; ++i) mass[i] = mass[i - 1] + ratio[i] - ratio[i - w];
    return r;
}

TTechValue Pma1(const TIndicatorInput& in) {
    TTechValue r = in.Lines(2, in.Size());
    Ma(in.C(), in.P(0), r[0]);
    Ma(in.C(), in.P(1), r[1]);
    return r;
}

TTechValue Pma2(const TIndicatorInput& in) {
    TTechValue r = in.Lines(2, in.Size());
    r[0].assign(in.C().begin(), in.C().end());
    Ma(in.C(), in.P(0), r[1]);
    return r;
}

TTechValue Acd(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TFloatArray& dif = in.Work(n);
    for (std::size_t i = 1; i < n; ++i) {
        const float pc = C[i - 1];
        if (C[i] != pc) dif[i] = C[i] - (C[i] > pc ? std::min(L[i], pc) : std::max(H[i], pc));
    }
    TTechValue r = in.Lines(2, n);
    Sum(dif, 0, r[0]);
    Ema(r[0], in.P(0), r[1]);
    return r;
}

TTechValue Amv(const TIndicatorInput& in) {
    const auto &O = in.O(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray &amov = in.Work(n), &sa = in.Work(n), &sv = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) amov[i] = (O[i] + C[i]) / 2 * V[i];
    TTechValue r = in.Lines(2, n);
    for (int k = 0; k < 2; ++k) {
        Sum(amov, in.P(k), sa), Sum(V, in.P(k), sv);
        for (std::size_t i = 0; i < n; ++i) r[k][i] = Quotient(sa[i], sv[i], r[k], i);
    }
    return r;
}

TTechValue Bdzx(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(2, n);
    if (n <= 20) return r;
    TFloatArray &q = in.Work(n), &x = in.Work(n), &eq = in.Work(n), &sd = in.Work(n), &y = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) q[i] = (H[i] + L[i] + 2 * C[i]) / 4;
    Ema(q, 21, eq), Std(q, 21, sd);
    for (std::size_t i = 0; i < n; ++i) x[i] = sd[i] == 0 ? Prev(x, i) : ((q[i] - eq[i]) / sd[i] * 100 + 200) / 4;
    Ema(x, in.P(0), y);
    for (float& v : y) v = (v - 25) * 1.56f;
    Ema(y, in.P(1), r[0]);
    for (float& v : r[0]) v *= 1.22f;
    Ema(r[0], in.P(2), r[1]);
    return r;
}

TTechValue Cyht(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    const TFloatArray &llv = Lowest(in, L, N), &hhv = Highest(in, H, N);
    TFloatArray& x = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float den = hhv[i] - llv[i];
        x[i] = den == 0 ? Prev(x, i) : ((2 * C[i] + H[i] + L[i] + O[i]) / 5 - llv[i]) / den * 100;
    }
    TTechValue r = in.Lines(2, n);
    Ema(x, in.P(1), r[0]);
    Ema(r[0], in.P(2), r[1]);
    return r;
}

TTechValue Dkx(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(2, n);
    if (n < 20) return r;
    TFloatArray& mid = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) mid[i] = (3 * C[i] + L[i] + O[i] + H[i]) / 6;
    for (std::size_t i = 19; i < n; ++i) {
        float sum = 0;
        for (int w = 20; w >= 1; --w) sum += static_cast<float>(w) * mid[i + w - 20];
        r[0][i] = sum / 210;
    }
    Ma(r[0], in.P(0), r[1]);
    return r;
}

TTechValue Mfi(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray &typ = in.Work(n), &p = in.Work(n), &g = in.Work(n), &sp = in.Work(n), &sg = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) typ[i] = (H[i] + L[i] + C[i]) / 3;
    for (std::size_t i = 1; i < n; ++i) {
        if (typ[i] > typ[i - 1]) p[i] = typ[i] * V[i];
        if (typ[i] < typ[i - 1]) g[i] = typ[i] * V[i];
    }
    const std::int32_t N = in.P(0);
    Sum(p, N, sp), Sum(g, N, sg);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 0; i < n; ++i) r[0][i] = Quotient(sp[i] * 100, sp[i] + sg[i], r[0], i);
    Ma(r[0], in.P(1), r[1]);
    return r;
}

TTechValue Qlcx(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    TFloatArray& sv = in.Work(n);
    Sum(in.V(), N, sv);
    const TFloatArray &hhv = Highest(in, in.H(), N), &llv = Lowest(in, in.L(), N);
    TFloatArray &f = in.Work(n), &x = in.Work(n), &total = in.Work(n), &y1 = in.Work(n), &y2 = in.Work(n);
    for (std::size_t i = 0; i < n; ++i) {
        f[i] = Quotient(sv[i], (hhv[i] - llv[i]) * 100, f, i);
        if (i >= 1) x[i] = (C[i] - C[i - 1]) * f[i];
    }
    Sum(x, 0, total);
    Sma(total, in.P(1), 1, y1);
    Sma(y1, in.P(2), 1, y2);
    TTechValue r = in.Lines(2, n);
    Minus(y1, y2, r[0]);
    Ma(r[0], in.P(3), r[1]);
    return r;
}

TTechValue Vma(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    TFloatArray& t = in.Work(C.size());
    for (std::size_t i = 0; i < C.size(); ++i) t[i] = (H[i] + L[i] + C[i] + O[i]) / 4;
    TTechValue r = in.Lines(2, C.size());
    Ma(t, in.P(0), r[0]);
    Ma(t, in.P(1), r[1]);
    return r;
}

}  // namespace velmora::charts::indicators
