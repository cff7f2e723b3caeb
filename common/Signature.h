// Detached signatures of downloaded programs: the publisher's key decides what may run or be installed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace common {

enum class TSignatureCheck { Good, NoKey, WeakKey, NoSignature, BadSignature, Unreadable };

// RSA publisher keys shorter than this are refused (WeakKey): their signatures can be forged.
inline constexpr int kMinPublisherRsaBits = 2048;

// Verifies `signature` (raw bytes of an Ed25519 signature, or an RSA PKCS#1 v1.5 SHA-256 one)
// over `content` with the publisher's public key in PEM form. Anything but Good means the
// content must not run or be installed.
COMMON_API TSignatureCheck VerifySignature(std::string_view content, std::string_view signature,
                                           std::string_view publicKeyPem);

// The same for a file and its detached signature beside it (the file name followed by ".sig").
COMMON_API TSignatureCheck VerifySignedFile(const std::filesystem::path& file, std::string_view publicKeyPem);

// The publisher's PEM key from its file; empty when the file is missing, unreadable or too large
// to be a key (nothing then passes the check).
COMMON_API std::string ReadPublicKeyFile(const std::filesystem::path& file);

}  // namespace common
