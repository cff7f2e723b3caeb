#pragma once
#include <cstddef>

namespace velmora {

// A security's code in replies and local files: a fixed field of 9 bytes, zero-padded.
inline constexpr std::size_t kCodeField = 9;
// A security at the head of a reply: its code field and market byte.
inline constexpr std::size_t kSecSize = 10;

}  // namespace velmora
