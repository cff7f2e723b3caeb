// The bounded reader of fundamentals file contents.
#include "fundamentals/core/F10Reader.h"

namespace f10 {

// Reads go through one byte reader whose failure lasts: a short header, a wrong class or kind, or
// a cut-off text marks it failed, and later reads give nothing.
bool TF10Reader::ReadHeader(TF10FileHeader& header) {
    // Checked up front because Read alone would accept a partial header and fill the rest with
    // zeros.
    if (!in_.CanRead(TF10FileHeader::kSize)) {
        in_.Fail();
        return false;
    }
    Read(header_);
    header = header_;
    return true;
}

bool TF10Reader::OpenBody(std::uint8_t fileClass, std::uint8_t recordKind) {
    if (!in_.Seek(0)) return false;
    TF10FileHeader header;
    if (!ReadHeader(header)) return false;
    if (header.FileClass == fileClass && header.RecordKind == recordKind) return true;
    in_.Fail();
    return false;
}

std::string TF10Reader::Text(std::size_t n) {
    if (n == 0) return {};
    const std::size_t length = U8();
    const std::size_t field = n - 1;
    const std::size_t present = std::min(field, Remaining());
    auto bytes = in_.View(present);
    // Failing comes after the view, as a failed reader would give no bytes.
    if (present < field) in_.Fail();
    // With n = 9 and a length byte of 12, at most 8 bytes are text.
    return std::string(reinterpret_cast<const char*>(bytes.data()), std::min(length, present));
}

std::string TF10Reader::Counted(std::uint64_t length) {
    if (!Ok()) return {};
    const std::size_t present = static_cast<std::size_t>(std::min<std::uint64_t>(length, Remaining()));
    auto bytes = in_.View(present);
    if (present < length) in_.Fail();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace f10
