// The crossing marks of two lines, sixty-four bars at a time.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts {

namespace {

// A bar's side: above where the first line's hundredfold, rounded to a whole number (ties to even),
// is greater than the second's, below where it is smaller, neither where they are equal. The
// products are 32-bit floats, as all indicator arithmetic: a double product misses the ties that
// the float product hits (0.025 x 100 is 2.5 in float, 2.5000000373 in double). Whole floats
// compare as the 64-bit integers they convert to. A product that is not a number or above 9e18 in
// size cannot become such an integer and spoils the whole calculation.
//
// The sides of sixty-four bars as bits (bit k: bar k).
struct TSides {
    std::uint64_t above = 0, below = 0;
};

// With the baseline's instructions, sixteen bars at a time. The products become 32-bit integers,
// rounded as the processor rounds (to even), and compare as such; a product that does not fit (or
// a NaN) becomes the one "indefinite" integer, the smallest. A word where one appears is done again
// the long way: below 2^23 adding and taking back 2^23 rounds the magnitude
// (routines::RoundToEven), from 2^23 on a float is whole.
class TBaselineSides {
public:
    TSides Word(const float* a, const float* b) {
        __m128i outside = _mm_setzero_si128();
        const TSides sides = Sides(a, b, [&outside](const float* from) {
            const __m128i whole = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(from), _mm_set1_ps(100.0f)));
            outside = _mm_or_si128(outside, _mm_cmpeq_epi32(whole, _mm_set1_epi32(INT32_MIN)));
            return whole;
        });
        if (_mm_movemask_epi8(outside) == 0) return sides;
        return Sides(a, b, [this](const float* from) { return Rounded(from); });
    }
    bool Spoiled() const { return _mm_movemask_ps(bad_) != 0; }

private:
    static __m128i Greater(__m128i x, __m128i y) { return _mm_cmpgt_epi32(x, y); }
    static __m128i Greater(__m128 x, __m128 y) { return _mm_castps_si128(_mm_cmpgt_ps(x, y)); }
    template <typename TRound>
    static TSides Sides(const float* a, const float* b, TRound round) {
        TSides sides;
        for (int part = 0; part < 4; ++part) {
            __m128i above[4], below[4];
            for (int q = 0; q < 4; ++q) {
                const auto ra = round(a + 16 * part + 4 * q), rb = round(b + 16 * part + 4 * q);
                above[q] = Greater(ra, rb);
                below[q] = Greater(rb, ra);
            }
            sides.above |= std::uint64_t{Bits(above)} << 16 * part;
            sides.below |= std::uint64_t{Bits(below)} << 16 * part;
        }
        return sides;
    }
    __m128 Rounded(const float* from) {
        const __m128 hundred = _mm_set1_ps(100.0f), whole = _mm_set1_ps(0x1p23f), limit = _mm_set1_ps(9e18f);
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128 value = _mm_mul_ps(_mm_loadu_ps(from), hundred);
        const __m128 magnitude = _mm_andnot_ps(sign, value);
        bad_ = _mm_or_ps(bad_, _mm_cmpnle_ps(magnitude, limit));
        const __m128 small = _mm_cmplt_ps(magnitude, whole);
        const __m128 near = _mm_or_ps(_mm_sub_ps(_mm_add_ps(magnitude, whole), whole), _mm_and_ps(sign, value));
        return _mm_or_ps(_mm_and_ps(small, near), _mm_andnot_ps(small, value));
    }
    // Sixteen lane masks as sixteen bits, in order.
    static unsigned Bits(const __m128i (&masks)[4]) {
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(masks[0], masks[1]), _mm_packs_epi32(masks[2], masks[3]));
        return static_cast<unsigned>(_mm_movemask_epi8(bytes));
    }

    __m128 bad_ = _mm_setzero_ps();  // lanes whose products spoil the calculation
};

// With AVX2, thirty-two bars at a time; its rounding instruction rounds to even at once. A
// product's bits shifted left by one (its sign dropped) lie above those of 9e18 for a larger
// product, an infinity and a NaN alike: the largest of them tells whether any product spoils.
class TWideSides {
public:
    [[gnu::target("avx2")]] TSides Word(const float* a, const float* b) {
        const auto [above0, below0] = ThirtyTwo(a, b);
        const auto [above1, below1] = ThirtyTwo(a + 32, b + 32);
        return {above0 | std::uint64_t{above1} << 32, below0 | std::uint64_t{below1} << 32};
    }
    [[gnu::target("avx2")]] bool Spoiled() const {
        const __m256i limit = _mm256_set1_epi32(static_cast<int>(std::bit_cast<std::uint32_t>(9e18f) << 1));
        const __m256i over = _mm256_cmpeq_epi32(_mm256_max_epu32(worst_, limit), limit);
        return _mm256_movemask_epi8(over) != -1;
    }

private:
    struct TBits {
        std::uint32_t above, below;
    };
    [[gnu::target("avx2")]] TBits ThirtyTwo(const float* a, const float* b) {
        const __m256 hundred = _mm256_set1_ps(100.0f);
        __m256i above[4], below[4];
        for (int e = 0; e < 4; ++e) {
            const __m256 fa = _mm256_mul_ps(_mm256_loadu_ps(a + 8 * e), hundred);
            const __m256 fb = _mm256_mul_ps(_mm256_loadu_ps(b + 8 * e), hundred);
            worst_ = _mm256_max_epu32(worst_, _mm256_slli_epi32(_mm256_castps_si256(fa), 1));
            worst_ = _mm256_max_epu32(worst_, _mm256_slli_epi32(_mm256_castps_si256(fb), 1));
            const __m256 ra = _mm256_round_ps(fa, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            const __m256 rb = _mm256_round_ps(fb, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            above[e] = _mm256_castps_si256(_mm256_cmp_ps(ra, rb, _CMP_GT_OQ));
            below[e] = _mm256_castps_si256(_mm256_cmp_ps(ra, rb, _CMP_LT_OQ));
        }
        return {Bits(above), Bits(below)};
    }
    // Thirty-two lane masks as thirty-two bits, in order. The packing works within each half: the
    // bytes come out in runs of four as eights 0 1 2 3 (first halves), 0 1 2 3 (second halves).
    [[gnu::target("avx2")]] static std::uint32_t Bits(const __m256i (&masks)[4]) {
        const __m256i bytes =
            _mm256_packs_epi16(_mm256_packs_epi32(masks[0], masks[1]), _mm256_packs_epi32(masks[2], masks[3]));
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(ordered));
    }

    __m256i worst_{};  // per lane, the largest product's bits without the sign
};

// x + y + carry, and the carry out.
[[gnu::always_inline]] inline std::uint64_t AddWithCarry(std::uint64_t x, std::uint64_t y, std::uint64_t& carry) {
    std::uint64_t sum;
    const bool first = __builtin_add_overflow(x, y, &sum);
    const bool second = __builtin_add_overflow(sum, carry, &sum);
    carry = first || second;
    return sum;
}

// The marks of all bars, sixty-four at a time. A bar above is marked when the last bar before it
// on either side was below, and the other way round. In bits: a carry starts at each bar below,
// runs through the bars that are not above and stops at the first bar above, which it sets; the
// carry that leaves a word's top (the last side was below) enters the next word. The marks
// alternate, a turn up following a turn down: only the first one's kind is looked up.
template <typename TKernel>
[[gnu::always_inline]] inline void Marks(std::span<const std::uint32_t> dates, const float* a, const float* b,
                                         std::vector<TTechMarker>& marks) {
    const std::size_t n = dates.size();
    constexpr std::size_t kWords = 16;  // words whose turning bars are found before they are written
    TKernel kernel;
    std::uint64_t afterBelow = 0, afterAbove = 0;
    std::int32_t kinds[2] = {0, 0};  // of the first mark and the second
    for (std::size_t block = 0; block < n; block += 64 * kWords) {
        std::uint64_t turned[kWords];
        std::size_t words = 0, found = 0;
        for (std::size_t from = block; from < n && words < kWords; from += 64, ++words) {
            // The word's dates are read only after the block's words: asked for now, they arrive
            // while the words are worked out instead of stalling the writing of the marks.
            for (std::size_t line = 0; line < 64; line += 16) __builtin_prefetch(dates.data() + from + line);
            TSides sides;
            if (from + 64 <= n) {
                sides = kernel.Word(a + from, b + from);
            } else {  // the last bars, beside equal zeros that turn nothing
                float restA[64] = {}, restB[64] = {};
                std::copy(a + from, a + n, restA);
                std::copy(b + from, b + n, restB);
                sides = kernel.Word(restA, restB);
            }
            const std::uint64_t up = AddWithCarry(~sides.above, sides.below, afterBelow) & sides.above;
            const std::uint64_t down = AddWithCarry(~sides.below, sides.above, afterAbove) & sides.below;
            turned[words] = up | down;
            found += static_cast<std::size_t>(std::popcount(turned[words]));
            if (kinds[0] == 0 && turned[words] != 0) {
                const bool upFirst = (up & (turned[words] & (0 - turned[words]))) != 0;
                kinds[0] = upFirst ? kMarkCrossUp : kMarkCrossDown;
                kinds[1] = upFirst ? kMarkCrossDown : kMarkCrossUp;
            }
        }
        const std::size_t before = marks.size();
        marks.resize(before + found);
        TTechMarker* out = marks.data() + before;
        std::size_t parity = before % 2;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint32_t* wordDates = dates.data() + block + 64 * w;
            for (std::uint64_t bits = turned[w]; bits != 0; bits &= bits - 1) {
                *out++ = {static_cast<std::int32_t>(wordDates[std::countr_zero(bits)] % 100000000u), kinds[parity]};
                parity ^= 1;
            }
        }
    }
    if (kernel.Spoiled()) marks.clear();
}

void MarksBaseline(std::span<const std::uint32_t> dates, const float* a, const float* b,
                   std::vector<TTechMarker>& marks) {
    Marks<TBaselineSides>(dates, a, b, marks);
}

[[gnu::target("avx2")]] void MarksWide(std::span<const std::uint32_t> dates, const float* a, const float* b,
                                       std::vector<TTechMarker>& marks) {
    Marks<TWideSides>(dates, a, b, marks);
}

}  // namespace

void CrossMarks(std::span<const std::uint32_t> dates, const TTechLine& first, const TTechLine& second,
                std::vector<TTechMarker>& marks) {
    marks.clear();
    if (first.size() < dates.size() || second.size() < dates.size()) return;
    if (routines::WideVectors())
        MarksWide(dates, first.data(), second.data(), marks);
    else
        MarksBaseline(dates, first.data(), second.data(), marks);
}

std::vector<TTechMarker> CrossMarks(std::span<const std::uint32_t> dates, const TTechLine& first,
                                    const TTechLine& second) {
    std::vector<TTechMarker> marks;
    CrossMarks(dates, first, second, marks);
    return marks;
}

}  // namespace velmora::charts
