// The check that a downloaded add-on program carries the publisher's detached signature.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

enum class TAddOnCheck { Good, NoKey, WeakKey, NoSignature, BadSignature, Unreadable };

// RSA publisher keys shorter than this are refused (WeakKey): their signatures can be forged.
inline constexpr int kMinPublisherRsaBits = 2048;

// Verifies `signature` (raw bytes of an Ed25519 signature, or an RSA PKCS#1 v1.5 SHA-256 one)
// over `content` with the publisher's public key in PEM form. Anything but Good means the
// program must not run.
TAddOnCheck VerifyAddOnSignature(std::string_view content, std::string_view signature, std::string_view publicKeyPem);

// The same for a file and its detached signature beside it (the file name followed by ".sig").
TAddOnCheck VerifyAddOnFile(const std::filesystem::path& program, std::string_view publicKeyPem);

// What the user is told when an add-on is refused.
std::string AddOnCheckText(TAddOnCheck check);

}  // namespace velmora
