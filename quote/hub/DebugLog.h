// Trace sink of the market channel.
#pragma once

#include <string_view>

namespace velmora {

// Trace sink of the market channel and its socket. It keeps nothing: traces may come close to
// request bodies, and those carry the account password.
void DebugLog(std::string_view text);

// Appends "yyyy/mm/dd hh:nn:ss", a TAB, the text and CR LF to "zorv2.log" in the root folder,
// creating the file when missing. Safe from any thread; every error is swallowed.
void DebugLogToFile(std::string_view text);

}  // namespace velmora
