// Conversion between GB2312 bytes and UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Texts in files and replies are GB2312/GBK bytes; inside the program text is UTF-8.
// These two functions are the boundary. Neither fails on bad input:
// - a byte that starts no valid character becomes U+FFFD (GbToUtf8) or '?' (Utf8ToGb), and
//   conversion goes on with the next byte;
// - a character cut off at the end (a fixed-size field filled to the brim) is left out;
// - a character that GBK cannot hold becomes '?', so peers and files only ever get
//   one- and two-byte characters.
// GBK input is read as GB18030, its superset.
COMMON_API std::string GbToUtf8(std::string_view gb);
COMMON_API std::string Utf8ToGb(std::string_view utf8);

}  // namespace platform
