// libFuzzer target of the compressed container: whatever the bytes, unpacking either fails cleanly
// or gives exactly the announced length, and what it gives packs and unpacks to itself.

#include <cstddef>
#include <cstdint>

#include "common/PackedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::MemoryStream source(platform::Bytes(data, data + size));
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(source, plain)) {
        if (!plain.Empty()) __builtin_trap();
        return 0;
    }
    if (size >= 4) {
        const std::uint32_t announced = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        if (plain.Size() != announced) __builtin_trap();
    }
    platform::MemoryStream packed;
    platform::MemoryStream again;
    if (!common::PackStreamTo(plain, packed, common::PackLevel::Fastest)) return 0;
    if (!common::UnpackStreamTo(packed, again) || again.Data() != plain.Data()) __builtin_trap();
    return 0;
}
