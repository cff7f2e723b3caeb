// The 40 indicators computed from the bars alone. Lines start as zeros; "prev" (the line's value
// one bar earlier, 0 at bar 0) stands wherever a divisor is 0. Windowed sums slide in double
// precision so that every indicator costs O(n) whatever its period.
#include <algorithm>
#include <cmath>

#include "quote/charts/technical/Indicators.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts::indicators {

using namespace routines;

namespace {

float Prev(const TTechLine& line, std::size_t i) { return i ? line[i - 1] : 0.0f; }

// num / den, or the line's previous value when den is 0.
float Quotient(float num, float den, const TTechLine& line, std::size_t i) { return den == 0.0f ? Prev(line, i) : num / den; }

TFloatArray Minus(const TFloatArray& a, const TFloatArray& b) {
    TFloatArray out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
    return out;
}

// Sum of x[i-k+1..i] for every i >= k - 1 (earlier entries unused), sliding in double.
std::vector<double> WindowSums(const TFloatArray& x, std::size_t k) {
    std::vector<double> out(x.size(), 0.0);
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= k) sum -= x[i - k];
        out[i] = sum;
    }
    return out;
}

// The raw stochastic value of KDJ, SLOWKD.
TFloatArray Rsv(const TIndicatorInput& in, std::int32_t n) {
    const auto& C = in.C();
    const TFloatArray llv = Llv(in.L(), n), hhv = Hhv(in.H(), n);
    TFloatArray rsv(C.size(), 0.0f);
    for (std::size_t i = 0; i < C.size(); ++i) {
        const float den = hhv[i] - llv[i];
        rsv[i] = den == 0.0f ? Prev(rsv, i) : (C[i] - llv[i]) / den * 100.0f;
    }
    return rsv;
}

// Appends copies of the open, high, low and close lines.
void CopyBars(const TIndicatorInput& in, TTechValue& r) {
    for (const auto* column : {&in.O(), &in.H(), &in.L(), &in.C()}) r.push_back(in.Copy(*column));
}

}  // namespace

TTechValue Expma(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(2, n);
    for (int k = 0; k < 2; ++k) {
        const float f = 2.0f / static_cast<float>(in.P(k) + 1);
        TTechLine& y = r[k];
        y[0] = C[0];
        for (std::size_t i = 1; i < n; ++i) y[i] = y[i - 1] + (C[i] - y[i - 1]) * f;
    }
    CopyBars(in, r);
    return r;
}

TTechValue Macd(const TIndicatorInput& in) {
    // The three averages run side by side in one pass: DIF = EMA(C, p0) - EMA(C, p1),
    // DEA = EMA(DIF, p2), MACD = DIF - DEA.
    const auto& C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(3, n);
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
    r[1] = Ma(r[0], in.P(1));
    return r;
}

TTechValue Kdj(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(3, n);
    const std::int32_t N = in.P(0), m1 = in.P(1), m2 = in.P(2);
    if (m1 == 0 || m2 == 0) return r;
    // The raw value and the two smoothings in one pass, written as K = RSV / M1 + K' (M1 - 1) / M1
    // with the two factors taken out of the dependent chain.
    const TFloatArray highest = Hhv(H, N), lowest = Llv(L, N);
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
    TTechValue r = in.Lines(3, n);
    SmaStep up1(in.P(0), 1), down1(in.P(0), 1), up2(in.P(1), 1), down2(in.P(1), 1);
    float* rsi1 = r[0].data();
    float* rsi2 = r[1].data();
    auto strength = [](float up, float down, float prev) {
        const float sum = up + down;
        return sum == 0 ? prev : up * 100.0f / sum;
    };
    // RSIMA = MA(RSI1, M), the running mean of Ma() folded into the same pass.
    float* ma = r[2].data();
    const std::size_t M = in.P(2);
    const bool maOn = M >= 1 && n >= M + 1;
    const float fm = static_cast<float>(M);
    float head = 0, mean = 0;  // kept in registers: the next value builds on them
    auto average = [&](std::size_t i, float value) {
        if (!maOn) return;
        if (i < M) {
            head += value;
            if (i == M - 1) ma[i] = mean = head / fm;
        } else {
            ma[i] = mean = mean + (value - rsi1[i - M]) / fm;
        }
    };
    float last1 = rsi1[0] = strength(up1.Start(0), down1.Start(0), 0);
    float last2 = rsi2[0] = strength(up2.Start(0), down2.Start(0), 0);
    average(0, last1);
    for (std::size_t i = 1; i < n; ++i) {
        const float d = C[i] - C[i - 1];
        const float u = std::max(d, 0.0f), w = std::max(-d, 0.0f);  // no branch on the price's direction
        rsi1[i] = last1 = strength(up1.Next(u), down1.Next(w), last1);
        rsi2[i] = last2 = strength(up2.Next(u), down2.Next(w), last2);
        average(i, last1);
    }
    return r;
}

TTechValue Roc(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size(), p = in.P(0);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = p; i < n; ++i) r[0][i] = Quotient((C[i] - C[i - p]) * 100.0f, C[i - p], r[0], i);
    r[1] = Ma(r[0], in.P(1));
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
    const TFloatArray mc = Ma(C, N);
    TFloatArray dev(n);
    for (std::size_t i = 0; i < n; ++i) dev[i] = std::fabs(mc[i] - C[i]);
    const TFloatArray md = Ma(dev, N);
    TTechValue r = in.Lines(4, n);
    for (std::size_t i = 0; i < n; ++i) {
        const float typ = (O[i] + H[i] + L[i] + C[i]) / 4.0f;
        r[0][i] = Quotient(typ - mc[i], 0.015f * md[i], r[0], i);
    }
    r[1] = Ma(r[0], in.P(1));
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
    std::vector<int> rises(n + 1, 0);  // rises[i] = number of rising bars among 1..i-1
    for (std::size_t k = 1; k < n; ++k) rises[k + 1] = rises[k] + (C[k] > C[k - 1] ? 1 : 0);
    for (std::size_t i = N + 1; i < n; ++i)
        r[0][i] = static_cast<float>(rises[i + 1] - rises[i + 1 - N]) * 100.0f / static_cast<float>(N);
    return r;
}

TTechValue Wr(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    if (n - 1 < static_cast<std::size_t>(N)) return {};
    const TFloatArray hh = Hhv(in.H(), N), ll = Llv(in.L(), N);
    TTechValue r = in.Lines(1, n);
    for (std::size_t i = N - 1; i < n; ++i) r[0][i] = hh[i] == ll[i] ? 0.0f : (hh[i] - C[i]) * 100.0f / (hh[i] - ll[i]);
    return r;
}

TTechValue Brar(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    TFloatArray up(n, 0.0f), dn(n, 0.0f), ho(n, 0.0f), ol(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        up[i] = std::max(H[i] - C[i - 1], 0.0f);
        dn[i] = std::max(C[i - 1] - L[i], 0.0f);
        ho[i] = H[i] - O[i];
        ol[i] = O[i] - L[i];
    }
    const auto su = WindowSums(up, N), sd = WindowSums(dn, N), sho = WindowSums(ho, N), sol = WindowSums(ol, N);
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
        const auto sums = WindowSums(C, N);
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
    TFloatArray up(n, 0.0f), dn(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const float mid = (H[i - 1] + L[i - 1]) / 2;
        up[i] = std::max(H[i] - mid, 0.0f);
        dn[i] = std::max(mid - L[i], 0.0f);
    }
    const auto su = WindowSums(up, N), sd = WindowSums(dn, N);
    TTechValue r = in.Lines(5, n);
    for (std::size_t i = N; i < n; ++i) r[0][i] = Quotient(static_cast<float>(su[i]) * 100.0f, static_cast<float>(sd[i]), r[0], i);
    for (int k = 1; k <= 4; ++k) r[k] = Tsma(r[0], in.P(k));
    return r;
}

TTechValue B3612(const TIndicatorInput& in) {
    const std::size_t n = in.Size();
    if (n < 12) return {};
    const TFloatArray t3 = Tsma(in.C(), 3), t6 = Tsma(in.C(), 6), t12 = Tsma(in.C(), 12);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 1; i < n; ++i) {
        r[0][i] = t3[i] - t6[i];
        r[1][i] = t6[i] - t12[i];
    }
    return r;
}

TTechValue Osc(const TIndicatorInput& in) {
    const auto& C = in.C();
    const TFloatArray ma = Ma(C, in.P(0));
    TTechValue r(2, TTechLine(C.size()));
    for (std::size_t i = 0; i < C.size(); ++i) r[0][i] = (C[i] - ma[i]) * 100.0f;
    r[1] = Ema(r[0], in.P(1));
    return r;
}

TTechValue Dmi(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    if (n - 1 < N) return {};
    struct Move {
        float tr, plus, minus;
    };
    // True range and directional moves of bar j >= 1, recomputed when it leaves the window.
    auto move = [&](std::size_t j) {
        return Move{std::max({std::fabs(C[j] - L[j]), std::fabs(H[j] - C[j]), std::fabs(L[j] - C[j - 1])}),
                    std::max(H[j] - H[j - 1], 0.0f), std::max(L[j - 1] - L[j], 0.0f)};
    };
    TTechValue r = in.Lines(4, n);
    TFloatArray dx(n, 0.0f);
    double st = 0, sp = 0, sm = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const Move in1 = move(i);
        st += in1.tr, sp += in1.plus, sm += in1.minus;
        if (i > N) {
            const Move out = move(i - N);
            st -= out.tr, sp -= out.plus, sm -= out.minus;
        }
        if (i < N) continue;
        const float sumTr = static_cast<float>(st);
        const float pdi = sumTr == 0 ? 0.0f : static_cast<float>(sp) * 100.0f / sumTr;
        const float mdi = sumTr == 0 ? 0.0f : static_cast<float>(sm) * 100.0f / sumTr;
        r[0][i] = pdi;
        r[1][i] = mdi;
        dx[i] = pdi + mdi == 0 ? 0.0f : std::fabs(pdi - mdi) * 100.0f / std::fabs(pdi + mdi);
    }
    // ADX starts at bar 2N and ADXR at bar 3N + 1; fewer bars leave them 0.
    if (2 * N < n) {
        float sum = 0;
        for (std::size_t i = N + 1; i <= 2 * N; ++i) sum += dx[i];
        TTechLine &adx = r[2], &adxr = r[3];
        const float fn = static_cast<float>(N);
        adx[2 * N] = sum / fn;
        for (std::size_t i = 2 * N + 1; i < n; ++i) adx[i] = ((fn - 1) * adx[i - 1] + dx[i]) / fn;
        for (std::size_t i = 3 * N + 1; i < n; ++i) adxr[i] = (adx[i] + adx[i - N]) / 2;
    }
    return r;
}

TTechValue Emv(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &V = in.V();
    const std::size_t n = in.Size();
    const std::int32_t N = in.P(0);
    const TFloatArray mav = Ma(V, N);
    TFloatArray hl(n), vr(n, 0.0f), mid(n, 0.0f), x(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) hl[i] = H[i] - L[i];
    const TFloatArray mahl = Ma(hl, N);
    for (std::size_t i = 0; i < n; ++i) {
        vr[i] = Quotient(mav[i], V[i], vr, i);
        if (i >= 1) mid[i] = Quotient(((H[i] + L[i]) - (H[i - 1] + L[i - 1])) * 100.0f, H[i] + L[i], mid, i);
        x[i] = Quotient(vr[i] * mid[i] * hl[i], mahl[i], x, i);
    }
    TTechValue r(3);
    r[0] = Ma(x, N);
    r[1] = Ma(r[0], in.P(1));
    r[2] = TTechLine(n, 0.0f);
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
    r[1] = Tsma(r[0], static_cast<std::int32_t>(N));
    return r;
}

TTechValue Dma(const TIndicatorInput& in) {
    TTechValue r(2);
    r[0] = Minus(Ma(in.C(), in.P(0)), Ma(in.C(), in.P(1)));
    r[1] = Ma(r[0], in.P(2));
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
    const TFloatArray tr = Ema(Ema(Ema(in.C(), N), N), N);
    const std::size_t n = tr.size();
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 1; i < n; ++i) r[0][i] = tr[i - 1] == 0 ? r[0][i - 1] : (tr[i] - tr[i - 1]) / tr[i - 1] * 100;
    r[1] = Ma(r[0], in.P(1));
    return r;
}

TTechValue Wvad(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray x(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) x[i] = Quotient((C[i] - O[i]) * V[i], H[i] - L[i], x, i);
    TTechValue r(2);
    r[0] = Sum(x, in.P(0));
    for (float& v : r[0]) v /= 10000.0f;
    r[1] = Ma(r[0], in.P(1));
    return r;
}

TTechValue Vr(const TIndicatorInput& in) {
    const auto &A = in.A(), &C = in.C();
    const std::size_t n = C.size(), N = in.P(0);
    const std::int32_t M = in.P(1);
    if (n - 1 < std::min<std::size_t>(N, M)) return {};
    TFloatArray uv(n, 0.0f), dv(n, 0.0f), pv(n, 0.0f);
    for (std::size_t j = 1; j < n; ++j) {
        const float a = A[j] / 10000.0f;
        (C[j] > C[j - 1] ? uv : C[j] < C[j - 1] ? dv : pv)[j] = a;
    }
    const auto su = WindowSums(uv, N), sd = WindowSums(dv, N), sp = WindowSums(pv, N);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = N; i < n; ++i) {
        const float u = static_cast<float>(su[i]), d = static_cast<float>(sd[i]), p = static_cast<float>(sp[i]);
        r[0][i] = (d + p) / 2 == 0 ? Prev(r[0], i) : (u + p / 2) * 100.0f / (d + p / 2);
    }
    r[1] = Tsma(r[0], M);
    return r;
}

TTechValue Twr(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    if (n - 1 < static_cast<std::size_t>(N)) return {};
    TTechValue r = in.Lines(4, n);
    r[0] = Tsma(C, N);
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
    const TFloatArray hhv = Hhv(H, static_cast<std::int32_t>(N)), llv = Llv(L, static_cast<std::int32_t>(N));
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
    TTechValue r = in.Lines(3, n);
    constexpr float kWidth = 1.805f;
    const double fn = static_cast<double>(N);
    // Window sums of C and C^2 slide along; the sum of (C - m)^2 is expanded from them.
    // MID = TSMA(C, N): a float running sum divided by N, as TPMA::CalcSMA computes it.
    const float fnf = static_cast<float>(N);
    float run = 0;
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        run = i < N ? run + C[i] : C[i] - C[i - N] + run;
        if (i + 1 >= N) r[0][i] = run / fnf;
        const double c = C[i];
        s1 += c, s2 += c * c;
        if (i >= N) {
            const double out = C[i - N];
            s1 -= out, s2 -= out * out;
        }
        if (i + 1 < 2 * N) continue;
        const double m = r[0][i];
        const double ss = s2 - 2 * m * s1 + fn * m * m;
        const float sigma = static_cast<float>(std::sqrt(std::max(ss, 0.0) / fn));
        r[1][i] = r[0][i] + kWidth * sigma;
        r[2][i] = r[0][i] - kWidth * sigma;
    }
    CopyBars(in, r);
    return r;
}

TTechValue Trend(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0), up = in.P(1), down = in.P(2);
    if (N == 0 || n - 1 < static_cast<std::size_t>(std::min({N, up, down}))) return {};
    TTechValue r = in.Lines(3, n);
    const auto sums = WindowSums(C, N);
    const float fu = 1 + static_cast<float>(up) / 100.0f, fd = 1 - static_cast<float>(down) / 100.0f;
    for (std::size_t i = N - 1; i < n; ++i) {
        const float ma = static_cast<float>(sums[i] / N);
        r[0][i] = ma;
        r[1][i] = ma * fu;
        r[2][i] = ma * fd;
    }
    CopyBars(in, r);
    return r;
}

TTechValue Chaikin(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    const std::int32_t p0 = in.P(0), p1 = in.P(1);
    if (n - 1 < static_cast<std::size_t>(p0) || n - 1 < static_cast<std::size_t>(p1)) return {};
    TFloatArray ad(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float before = Prev(ad, i);
        ad[i] = H[i] == L[i] ? before : before + (H[i] + L[i] - 2 * C[i]) * (V[i] / 100.0f) / (L[i] - H[i]);
    }
    const TFloatArray a = Tema(ad, p0), b = Tema(ad, p1);
    if (a.empty() || b.empty()) return {};
    return {Minus(a, b)};
}

TTechValue Slowkd(const TIndicatorInput& in) {
    TTechValue r(2);
    r[0] = Ema(Ema(Rsv(in, in.P(0)), in.P(1)), in.P(2));
    r[1] = Ma(r[0], in.P(3));
    return r;
}

TTechValue Mass(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L();
    const std::size_t n = in.Size();
    const std::int32_t n1 = in.P(0), n2 = in.P(1);
    if (n - 1 < static_cast<std::size_t>(std::max(n1, n2))) return {};
    const TFloatArray e1 = Tema(Minus(H, L), n1);
    if (e1.empty()) return {};
    const TFloatArray e2 = Tema(e1, n1);
    if (e2.empty()) return {};
    TFloatArray ratio(n);
    for (std::size_t i = 0; i < n; ++i) ratio[i] = e2[i] == 0 ? 0.0f : e1[i] / e2[i];
    TTechValue r = in.Lines(1, n);
    TTechLine& mass = r[0];
    const std::size_t w = n2;
    for (std::size_t i = 0; i < w; ++i) mass[w - 1] += ratio[i];
    for (std::size_t i = w; i < n; ++i) mass[i] = mass[i - 1] + ratio[i] - ratio[i - w];
    return r;
}

TTechValue Pma1(const TIndicatorInput& in) { return {Ma(in.C(), in.P(0)), Ma(in.C(), in.P(1))}; }

TTechValue Pma2(const TIndicatorInput& in) { return {in.C(), Ma(in.C(), in.P(0))}; }

TTechValue Acd(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TFloatArray dif(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const float pc = C[i - 1];
        if (C[i] != pc) dif[i] = C[i] - (C[i] > pc ? std::min(L[i], pc) : std::max(H[i], pc));
    }
    TTechValue r(2);
    r[0] = Sum(dif, 0);
    r[1] = Ema(r[0], in.P(0));
    return r;
}

TTechValue Amv(const TIndicatorInput& in) {
    const auto &O = in.O(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray amov(n);
    for (std::size_t i = 0; i < n; ++i) amov[i] = (O[i] + C[i]) / 2 * V[i];
    TTechValue r = in.Lines(2, n);
    for (int k = 0; k < 2; ++k) {
        const TFloatArray sa = Sum(amov, in.P(k)), sv = Sum(V, in.P(k));
        for (std::size_t i = 0; i < n; ++i) r[k][i] = Quotient(sa[i], sv[i], r[k], i);
    }
    return r;
}

TTechValue Bdzx(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(2, n);
    if (n <= 20) return r;
    TFloatArray q(n), x(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) q[i] = (H[i] + L[i] + 2 * C[i]) / 4;
    const TFloatArray eq = Ema(q, 21), sd = Std(q, 21);
    for (std::size_t i = 0; i < n; ++i) x[i] = sd[i] == 0 ? Prev(x, i) : ((q[i] - eq[i]) / sd[i] * 100 + 200) / 4;
    TFloatArray y = Ema(x, in.P(0));
    for (float& v : y) v = (v - 25) * 1.56f;
    r[0] = Ema(y, in.P(1));
    for (float& v : r[0]) v *= 1.22f;
    r[1] = Ema(r[0], in.P(2));
    return r;
}

TTechValue Cyht(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    const TFloatArray llv = Llv(L, N), hhv = Hhv(H, N);
    TFloatArray x(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float den = hhv[i] - llv[i];
        x[i] = den == 0 ? Prev(x, i) : ((2 * C[i] + H[i] + L[i] + O[i]) / 5 - llv[i]) / den * 100;
    }
    TTechValue r(2);
    r[0] = Ema(x, in.P(1));
    r[1] = Ema(r[0], in.P(2));
    return r;
}

TTechValue Dkx(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    const std::size_t n = C.size();
    TTechValue r = in.Lines(2, n);
    if (n < 20) return r;
    TFloatArray mid(n);
    for (std::size_t i = 0; i < n; ++i) mid[i] = (3 * C[i] + L[i] + O[i] + H[i]) / 6;
    for (std::size_t i = 19; i < n; ++i) {
        float sum = 0;
        for (int w = 20; w >= 1; --w) sum += static_cast<float>(w) * mid[i + w - 20];
        r[0][i] = sum / 210;
    }
    r[1] = Ma(r[0], in.P(0));
    return r;
}

TTechValue Mfi(const TIndicatorInput& in) {
    const auto &H = in.H(), &L = in.L(), &C = in.C(), &V = in.V();
    const std::size_t n = C.size();
    TFloatArray typ(n), p(n, 0.0f), g(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) typ[i] = (H[i] + L[i] + C[i]) / 3;
    for (std::size_t i = 1; i < n; ++i) {
        if (typ[i] > typ[i - 1]) p[i] = typ[i] * V[i];
        if (typ[i] < typ[i - 1]) g[i] = typ[i] * V[i];
    }
    const std::int32_t N = in.P(0);
    const TFloatArray sp = Sum(p, N), sg = Sum(g, N);
    TTechValue r = in.Lines(2, n);
    for (std::size_t i = 0; i < n; ++i) r[0][i] = Quotient(sp[i] * 100, sp[i] + sg[i], r[0], i);
    r[1] = Ma(r[0], in.P(1));
    return r;
}

TTechValue Qlcx(const TIndicatorInput& in) {
    const auto& C = in.C();
    const std::size_t n = C.size();
    const std::int32_t N = in.P(0);
    const TFloatArray sv = Sum(in.V(), N), hhv = Hhv(in.H(), N), llv = Llv(in.L(), N);
    TFloatArray f(n, 0.0f), x(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        f[i] = Quotient(sv[i], (hhv[i] - llv[i]) * 100, f, i);
        if (i >= 1) x[i] = (C[i] - C[i - 1]) * f[i];
    }
    const TFloatArray y1 = Sma(Sum(x, 0), in.P(1), 1);
    const TFloatArray y2 = Sma(y1, in.P(2), 1);
    TTechValue r(2);
    r[0] = Minus(y1, y2);
    r[1] = Ma(r[0], in.P(3));
    return r;
}

TTechValue Vma(const TIndicatorInput& in) {
    const auto &O = in.O(), &H = in.H(), &L = in.L(), &C = in.C();
    TFloatArray t(C.size());
    for (std::size_t i = 0; i < C.size(); ++i) t[i] = (H[i] + L[i] + C[i] + O[i]) / 4;
    return {Ma(t, in.P(0)), Ma(t, in.P(1))};
}

}  // namespace velmora::charts::indicators
