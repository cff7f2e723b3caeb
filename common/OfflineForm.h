// Exports of the offline fundamentals downloader library.
#pragma once

#include <cstdint>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"

// The two exports of the offline fundamentals downloader library ("libstashel.so"), which the
// main program loads by file name while the user is logged in and binds by these names.
namespace common {

// Creates the downloader form once (later calls show it again) and shows it modally.
// appHandle: the host's application window (0 from the main program).
using TCreateOfflineForm = void (*)(std::uint64_t appHandle, ISetwellCenter* config, ITickerbook* codeTable);
// Frees the form when it exists.
using TFreeOfflineForm = void (*)();

inline constexpr char kOfflineLibraryFile[] = "libstashel.so";
inline constexpr char kCreateOfflineFormName[] = "CreateOfflineForm";
inline constexpr char kFreeOfflineFormName[] = "FreeOfflineForm";

}  // namespace common
