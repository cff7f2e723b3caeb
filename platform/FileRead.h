// Reading a local file whole, with a bound on its size and every failure told as a value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Export.h"

namespace platform {

// How reading a local file whole went. A failing disk is an Unreadable file, never an exception.
enum class FileRead { Read, Missing, Unreadable, TooLarge };

// Reads a whole file of at most `maxBytes`; `out` is untouched unless the result is Read.
// ReadWholeFile (Paths.h) is this without a bound.
COMMON_API FileRead ReadLocalFile(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes);

}  // namespace platform
