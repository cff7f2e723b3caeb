// What the simulated server's handlers share: the security field, answers and seeded numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/InnerCode.h"
#include "platform/Bytes.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// A price rounded to the nearest tick: whole steps divided in double, so that the float is the
// nearest to the cent (51.45, not 51.449997) and a volume times the price comes to whole cents.
inline float RoundTo(double value, float tick) {
    const double steps = std::round(1.0 / tick);
    return static_cast<float>(std::round(value * steps) / steps);
}

inline constexpr std::size_t kCodeField = 9;  // a code text, zero-terminated
// Answer of a request for a security the sample market does not hold.
inline constexpr std::int32_t kNoSuchSecurityCode = 1100;

inline std::vector<SubRecord> Answer(std::int32_t type, platform::Bytes data) {
    return {SubRecord{type, 1, std::move(data)}};
}
inline std::vector<SubRecord> NoSuchSecurity(std::int32_t type) {
    return {SubRecord::Error(type, kNoSuchSecurityCode)};
}

inline bool IsIndex(const SampleSecurity& security) { return security.kind == common::kKindIndex; }
// The shares a market's rising and falling counts are of: its A and B shares, not its funds and bonds.
inline bool IsShare(const SampleSecurity& security) {
    return security.kind == common::kKindAShare || security.kind == common::kKindBShare;
}

// The code text and market that open most requests; nothing when the market does not hold them.
inline const SampleSecurity* SecurityOf(const SampleMarket& market, platform::ByteReader& in) {
    const std::string code = in.FixedString(kCodeField);
    const std::uint8_t marketByte = in.U8();
    return in.Ok() ? market.Find(code, marketByte) : nullptr;
}

inline void WriteSecurity(platform::ByteWriter& out, const SampleSecurity& security) {
    out.FixedString(security.code, kCodeField);
    out.U8(security.market);
}

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

}  // namespace sim
