// A fundamentals file unpacked into a buffer the thread lends and takes back.
#include "fundamentals/core/UnpackedFile.h"

#include <new>
#include <vector>

#include "fundamentals/core/F10File.h"

namespace f10 {
namespace {

// What a thread keeps between loans: a few buffers (the depth loads nest to), none larger than
// the largest files of ordinary pages, so that a rare huge file is not held for good.
constexpr std::size_t kKeptBuffers = 4;
constexpr std::size_t kKeptCapacity = std::size_t{1} << 20;

std::vector<platform::Bytes>& FreeBuffers() {
    thread_local std::vector<platform::Bytes> buffers;
    return buffers;
}

}  // namespace

TUnpackedFile::TUnpackedFile() {
    auto& free = FreeBuffers();
    if (free.empty()) return;
    buffer_ = std::move(free.back());
    free.pop_back();
}

TUnpackedFile::~TUnpackedFile() {
    if (buffer_.capacity() == 0 || buffer_.capacity() > kKeptCapacity) return;
    auto& free = FreeBuffers();
    if (free.size() >= kKeptBuffers) return;
    try {
        free.reserve(kKeptBuffers);
        buffer_.clear();
        free.push_back(std::move(buffer_));
    } catch (const std::bad_alloc&) {
        // The buffer is simply freed.
    }
}

bool TUnpackedFile::Unpack(std::span<const std::uint8_t> packed) { return UnpackF10(packed, buffer_); }

}  // namespace f10
