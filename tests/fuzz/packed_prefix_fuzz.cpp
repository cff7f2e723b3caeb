// libFuzzer target of the container's start read piece by piece (the board catalogue files): the
// first two bytes give the limit, the rest is the container. Within the limit the answer is the
// whole unpacking's; past it a sound container gives exactly the start of its plain bytes, and a
// refusal leaves nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/PackedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t limit = data[0] | std::size_t{data[1]} << 8;
    const std::span<const std::uint8_t> container(data + 2, size - 2);
    std::istringstream in(std::string(container.begin(), container.end()));
    common::TPackedPrefix prefix;
    const bool ok = common::UnpackPrefix(in, limit, prefix);
    if (!ok && (!prefix.Plain.empty() || prefix.Announced != 0)) __builtin_trap();
    if (prefix.Plain.size() > limit) __builtin_trap();

    platform::Bytes whole;
    const bool wholeOk = common::UnpackBytes(container, whole);
    if (wholeOk && whole.size() <= limit) {
        if (!ok || prefix.Plain != whole || !prefix.Whole()) __builtin_trap();
    } else if (wholeOk) {
        if (!ok || prefix.Announced != whole.size() ||
            !std::equal(prefix.Plain.begin(), prefix.Plain.end(), whole.begin()) || prefix.Plain.size() != limit)
            __builtin_trap();
    } else if (ok && prefix.Whole()) {
        __builtin_trap();  // a damaged container within the limit is refused as a whole one is
    }
    return 0;
}
