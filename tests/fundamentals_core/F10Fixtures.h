// Hand-written byte fixtures of fundamentals files for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/PackedStream.h"
#include "platform/Bytes.h"

namespace f10test {

using platform::Bytes;

// Bytes from a list of byte values.
inline Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The 11 header bytes: seven server bytes, version, minor version, class, kind.
inline Bytes Header(int fileClass, int kind, int version = 2, int minor = 0) {
    return B({0x46, 0x31, 0x30, 0x00, 0x01, 0x02, 0x03, version, minor, fileClass, kind});
}

inline Bytes U16(std::uint16_t v) { return B({v & 0xFF, v >> 8}); }
inline Bytes U32(std::uint32_t v) { return B({static_cast<int>(v & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                                               static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 24)}); }

// The compressed container of `content`, as the server sends and the cache keeps it.
inline Bytes Pack(const Bytes& content) {
    platform::MemoryStream plain(content), packed;
    common::PackStreamTo(plain, packed, common::PackLevel::Default);
    return packed.TakeData();
}

}  // namespace f10test
