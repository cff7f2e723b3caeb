// DES and triple DES over byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

// DES and triple DES (encrypt-decrypt-encrypt) over byte strings held in std::string.
namespace common {

enum class DesMode { Ecb = 0, Cbc = 1 };

// Encrypts or decrypts `data` with an 8-byte key (DES) or a 24-byte key of three 8-byte keys
// (triple DES). In Cbc mode `iv` is the 8-byte initialisation vector; Ecb ignores it.
// Before encrypting, the data is padded with spaces to the next multiple of 8 bytes, a whole
// block of spaces when it already is one; before decrypting, a ragged tail is padded with
// spaces. The padding is never removed. False (and `result` empty) for a key or vector of
// the wrong size.
COMMON_API bool DesCrypt(std::string_view key, std::string_view data, bool encrypt, std::string& result,
                         std::string_view iv, DesMode mode);

// The standard key schedule: per round its 48-bit subkey as two words of 24 bits (the halves
// feeding S-boxes 1-4 and 5-8), so 32 words for an 8-byte key and 96 for a 24-byte key.
// Empty for a key of another size.
COMMON_API std::vector<std::uint32_t> DesCreateKeys(std::string_view key);

}  // namespace common
