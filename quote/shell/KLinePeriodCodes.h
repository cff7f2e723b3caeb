// The typed codes of the K-line periods, shared by their registration and their command.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace velmora {

// Typed K-line periods: "080".."086" and the names, periods 1 to 7.
inline constexpr std::array<const char*, 7> kPeriodCodes = {"080", "081", "082", "083", "084", "085", "086"};
inline constexpr std::array<const char*, 7> kPeriodNames = {"DAY", "WEEK", "MONTH", "5MIN", "15MIN", "30MIN", "60MIN"};

// The period of a typed code or name; 0 for any other text.
inline int PeriodOfCode(const std::string& code) {
    for (std::size_t i = 0; i < kPeriodCodes.size(); ++i) {
        if (code == kPeriodCodes[i] || code == kPeriodNames[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace velmora
