// Base64 decoding of byte strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

// Base64 decoding (RFC 4648 alphabet) of byte strings held in std::string, one char a byte.
namespace common {

// Decodes the text in whole groups of four characters; characters after the last whole group
// are ignored, so a text shorter than four characters gives nothing. A group with a character
// outside the alphabet (or misplaced padding) makes the whole result empty.
COMMON_API std::string DecodeBase64(std::string_view text);

// Decodes one group of four characters into three bytes, or into one or two when its fourth,
// or third and fourth, characters are the padding "=". Empty when the group is not valid.
COMMON_API std::string DecodeBase64Quad(std::string_view quad);

}  // namespace common
