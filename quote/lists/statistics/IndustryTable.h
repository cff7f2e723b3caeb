// The industry names of the Level-2 statistics, over the hub's table of the 23 industries.
#pragma once

#include <string_view>

#include "quote/hub/level2lists/Level2ListReplies.h"

namespace velmora {

inline constexpr int kOtherIndustry = 22;  // "O", never listed

// The name of the industry of a code, compared without regard to case; empty when none has it.
std::string_view IndustryCodeToName(std::string_view code);

}  // namespace velmora
