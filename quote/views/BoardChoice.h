// A board chosen in one of the board dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// A board chosen in a board dialog; an empty name: none chosen.
struct TBoardChoice {
  std::string name;  // UTF-8
  std::vector<std::int64_t> codes;
};

}  // namespace velmora
