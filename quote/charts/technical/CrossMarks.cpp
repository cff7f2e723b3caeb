// The crossing marks of two lines, sixteen bars at a time.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechRoutines.h"

namespace velmora::charts {

namespace {

// A bar's side: +1 where the first line's hundredfold, rounded to a whole number (ties to even),
// lies above the second's, -1 below, 0 where they are equal. The products are 32-bit floats, as
// all indicator arithmetic: a double product misses the ties that the float product hits (0.025 x
// 100 is 2.5 in float, 2.5000000373 in double). Whole floats compare as the 64-bit integers they
// convert to. A product that is not a number or above 9e18 in size cannot become such an integer
// and spoils the whole calculation: its lanes are set in `bad`.
//
// The sides of sixteen bars as bytes, with the baseline's instructions: below 2^23 adding and
// taking back 2^23 rounds the magnitude (routines::RoundToEven), from 2^23 on a float is whole.
inline __m128i SixteenSides(const float* a, const float* b, __m128i& bad) {
    const __m128 hundred = _mm_set1_ps(100.0f), whole = _mm_set1_ps(0x1p23f), limit = _mm_set1_ps(9e18f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    auto rounded = [&](const float* from) {
        const __m128 value = _mm_mul_ps(_mm_loadu_ps(from), hundred);
        const __m128 magnitude = _mm_andnot_ps(sign, value);
        bad = _mm_or_si128(bad, _mm_castps_si128(_mm_cmpnle_ps(magnitude, limit)));
        const __m128 small = _mm_cmplt_ps(magnitude, whole);
        const __m128 near = _mm_or_ps(_mm_sub_ps(_mm_add_ps(magnitude, whole), whole), _mm_and_ps(sign, value));
        return _mm_or_ps(_mm_and_ps(small, near), _mm_andnot_ps(small, value));
    };
    __m128i quarters[4];
    for (int q = 0; q < 4; ++q) {
        const __m128 ra = rounded(a + 4 * q), rb = rounded(b + 4 * q);
        quarters[q] = _mm_sub_epi32(_mm_castps_si128(_mm_cmplt_ps(ra, rb)), _mm_castps_si128(_mm_cmpgt_ps(ra, rb)));
    }
    return _mm_packs_epi16(_mm_packs_epi32(quarters[0], quarters[1]), _mm_packs_epi32(quarters[2], quarters[3]));
}

// Eight sides as 32-bit lanes with AVX2, whose rounding instruction rounds to even at once.
[[gnu::target("avx2")]] inline __m256i EightSidesWide(const float* a, const float* b, __m256i& bad) {
    const __m256 hundred = _mm256_set1_ps(100.0f), limit = _mm256_set1_ps(9e18f), sign = _mm256_set1_ps(-0.0f);
    const __m256 fa = _mm256_mul_ps(_mm256_loadu_ps(a), hundred), fb = _mm256_mul_ps(_mm256_loadu_ps(b), hundred);
    const __m256 outside = _mm256_or_ps(_mm256_cmp_ps(_mm256_andnot_ps(sign, fa), limit, _CMP_NLE_UQ),
                                        _mm256_cmp_ps(_mm256_andnot_ps(sign, fb), limit, _CMP_NLE_UQ));
    bad = _mm256_or_si256(bad, _mm256_castps_si256(outside));
    const __m256 ra = _mm256_round_ps(fa, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 rb = _mm256_round_ps(fb, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    return _mm256_sub_epi32(_mm256_castps_si256(_mm256_cmp_ps(ra, rb, _CMP_LT_OQ)),
                            _mm256_castps_si256(_mm256_cmp_ps(ra, rb, _CMP_GT_OQ)));
}

// Sixteen sides as bytes with AVX2.
[[gnu::target("avx2")]] inline __m128i SixteenSidesWide(const float* a, const float* b, __m128i& bad) {
    __m256i outside = _mm256_setzero_si256();
    const __m256i low = EightSidesWide(a, b, outside), high = EightSidesWide(a + 8, b + 8, outside);
    // The packing works within each half: the words come out as 0-3, 8-11, 4-7, 12-15.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    bad = _mm_or_si128(bad, _mm_or_si128(_mm256_castsi256_si128(outside), _mm256_extracti128_si256(outside, 1)));
    return _mm_packs_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// The bars among sixteen sides that turn against the last side that was not 0 before them
// (`last`, updated), as bits. Each bar takes the last side that was not 0 up to it, by a scan of
// four doubling steps, and is compared with the bar before.
[[gnu::always_inline]] inline unsigned TurnedSides(__m128i side, std::int8_t& last) {
    const __m128i zero = _mm_setzero_si128();
    __m128i held = side;
    held = _mm_or_si128(held, _mm_and_si128(_mm_cmpeq_epi8(held, zero), _mm_slli_si128(held, 1)));
    held = _mm_or_si128(held, _mm_and_si128(_mm_cmpeq_epi8(held, zero), _mm_slli_si128(held, 2)));
    held = _mm_or_si128(held, _mm_and_si128(_mm_cmpeq_epi8(held, zero), _mm_slli_si128(held, 4)));
    held = _mm_or_si128(held, _mm_and_si128(_mm_cmpeq_epi8(held, zero), _mm_slli_si128(held, 8)));
    held = _mm_or_si128(held, _mm_and_si128(_mm_cmpeq_epi8(held, zero), _mm_set1_epi8(last)));
    const __m128i before = _mm_or_si128(_mm_slli_si128(held, 1), _mm_cvtsi32_si128(static_cast<std::uint8_t>(last)));
    last = static_cast<std::int8_t>(_mm_extract_epi16(held, 7) >> 8);
    // +1 against -1 is the only pair whose bits differ in all but the lowest place.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_xor_si128(side, before), _mm_set1_epi8(-2))));
}

// The lanes of each set bit of a byte, in order, and their count: the bars of a group that turn,
// written without a branch per bar.
struct TLaneList {
    std::array<std::uint32_t, 8> lanes{};
    std::uint32_t count = 0;
};
constexpr std::array<TLaneList, 256> kLaneLists = [] {
    std::array<TLaneList, 256> lists{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned lane = 0; lane < 8; ++lane)
            if (bits >> lane & 1) lists[bits].lanes[lists[bits].count++] = lane;
    return lists;
}();

// Appends bar + lane for each lane set in `bits` at out[found...] (eight values written, `found`
// advanced by their count).
[[gnu::always_inline]] inline void AppendLanes(unsigned bits, std::uint32_t bar, std::uint32_t* out,
                                               std::size_t& found) {
    const TLaneList& list = kLaneLists[bits];
    const __m128i base = _mm_set1_epi32(static_cast<int>(bar));
    const auto* lanes = reinterpret_cast<const __m128i*>(list.lanes.data());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + found), _mm_add_epi32(_mm_loadu_si128(lanes), base));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + found + 4), _mm_add_epi32(_mm_loadu_si128(lanes + 1), base));
    found += list.count;
}

// The marks of bars first..first+count-1 (count at most kBlock), sixteen bars at a time: the bars
// that turn are listed without a branch; the marks alternate, a turn up following a turn down.
template <__m128i (*kSides)(const float*, const float*, __m128i&)>
[[gnu::always_inline]] inline void Marks(std::span<const std::uint32_t> dates, const float* a, const float* b,
                                         std::vector<TTechMarker>& marks) {
    const std::size_t n = dates.size();
    constexpr std::size_t kBlock = 1024;
    std::uint32_t turned[kBlock + 16];
    __m128i bad = _mm_setzero_si128();
    std::int8_t last = 0;  // 0 until the lines first differ
    bool upFirst = false;  // the kind of the first mark
    for (std::size_t from = 0; from < n; from += kBlock) {
        const std::size_t count = std::min(kBlock, n - from);
        std::size_t found = 0;
        auto group = [&](std::size_t i, __m128i sides) {
            const unsigned turns = TurnedSides(sides, last);
            AppendLanes(turns & 0xFF, static_cast<std::uint32_t>(i), turned, found);
            AppendLanes(turns >> 8, static_cast<std::uint32_t>(i + 8), turned, found);
        };
        std::size_t i = from;
        for (; i + 16 <= from + count; i += 16) group(i, kSides(a + i, b + i, bad));
        if (i < from + count) {  // the last bars, beside equal zeros that turn nothing
            float restA[16] = {}, restB[16] = {};
            std::copy(a + i, a + from + count, restA);
            std::copy(b + i, b + from + count, restB);
            group(i, kSides(restA, restB, bad));
        }
        if (found > 0 && marks.empty()) {
            const std::uint32_t bar = turned[0];
            upFirst = routines::RoundToEven(a[bar] * 100.0f) > routines::RoundToEven(b[bar] * 100.0f);
        }
        for (std::size_t k = 0; k < found; ++k) {
            const bool up = (marks.size() % 2 == 0) == upFirst;
            marks.push_back(
                {static_cast<std::int32_t>(dates[turned[k]] % 100000000u), up ? kMarkCrossUp : kMarkCrossDown});
        }
    }
    if (_mm_movemask_epi8(bad) != 0) marks.clear();
}

void MarksBaseline(std::span<const std::uint32_t> dates, const float* a, const float* b,
                   std::vector<TTechMarker>& marks) {
    Marks<SixteenSides>(dates, a, b, marks);
}

[[gnu::target("avx2")]] void MarksWide(std::span<const std::uint32_t> dates, const float* a, const float* b,
                                       std::vector<TTechMarker>& marks) {
    Marks<SixteenSidesWide>(dates, a, b, marks);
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
