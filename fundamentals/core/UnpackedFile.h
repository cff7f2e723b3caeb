// A fundamentals file unpacked into a buffer the thread lends and takes back.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Bytes.h"

namespace f10 {

// A file unpacked into a buffer lent by the calling thread's small pool and given back when this
// ends. Pages unpack files one after another, and a fresh buffer per file (allocation, zero fill,
// page faults, the heap given back and taken again) costs more than the inflate itself. Loans
// nest: a load started while an outer one still reads its content (an event handler asking for
// another file) takes another buffer, never the outer one's. Not to be handed to another thread.
class TUnpackedFile {
public:
    TUnpackedFile();
    ~TUnpackedFile();
    TUnpackedFile(const TUnpackedFile&) = delete;
    TUnpackedFile& operator=(const TUnpackedFile&) = delete;

    // UnpackF10 into the lent buffer; false, with no content, as UnpackF10.
    bool Unpack(std::span<const std::uint8_t> packed);
    std::span<const std::uint8_t> Content() const { return buffer_; }

private:
    platform::Bytes buffer_;
};

}  // namespace f10
