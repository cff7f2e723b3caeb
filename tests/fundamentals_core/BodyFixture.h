// Hand-written file bodies for the decoder tests: appended field by field, fixed blocks by offset.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fundamentals_core/F10Fixtures.h"

namespace f10test {

// The value is split by shifting, lowest byte first, so the result is the same on any host: 0x0102
// in two bytes gives 02 01. The size must not exceed 8, since a shift by 64 bits or more is
// undefined.
inline Bytes LittleEndian(std::uint64_t v, std::size_t size) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return out;
}

// A fixed block of `size` zero bytes whose fields are put at the offsets of a layout table.
class Block {
public:
    explicit Block(std::size_t size) : bytes_(size) {}

    // The braces make one byte of value v; parentheses would make v zero bytes.
    Block& U8(std::size_t at, std::uint8_t v) { return Put(at, Bytes{v}); }
    Block& U16(std::size_t at, std::uint16_t v) { return Put(at, LittleEndian(v, 2)); }
    Block& I32(std::size_t at, std::int32_t v) { return Put(at, LittleEndian(static_cast<std::uint32_t>(v), 4)); }
    Block& F32(std::size_t at, float v) { return Put(at, LittleEndian(std::bit_cast<std::uint32_t>(v), 4)); }
    Block& F64(std::size_t at, double v) { return Put(at, LittleEndian(std::bit_cast<std::uint64_t>(v), 8)); }
    // A length-prefixed text field of n bytes.
    Block& Text(std::size_t at, std::size_t n, std::string_view text) {
        // One byte of the field goes to the length, so a field of 11 bytes takes at most 10
        // characters.
        EXPECT_LT(text.size(), n) << "text longer than its field at " << at;
        Bytes field(n);
        field[0] = static_cast<std::uint8_t>(text.size());
        // A failed expectation does not stop the test, so the copy is still limited to the n - 1
        // bytes after the length.
        std::memcpy(field.data() + 1, text.data(), std::min(text.size(), n - 1));
        return Put(at, field);
    }
    const Bytes& bytes() const { return bytes_; }

private:
    // A field that would pass the end of the block is reported and left out; the block never
    // grows.
    Block& Put(std::size_t at, const Bytes& value) {
        EXPECT_LE(at + value.size(), bytes_.size()) << "field outside the block at " << at;
        if (at + value.size() <= bytes_.size()) std::copy(value.begin(), value.end(), bytes_.begin() + at);
        return *this;
    }
    Bytes bytes_;
};

// A file: the header, then fields appended in file order.
class Body {
public:
    Body(int fileClass, int kind) : bytes_(Header(fileClass, kind)) {}

    Body& U8(std::uint8_t v) { return Add(Bytes{v}); }
    Body& U16(std::uint16_t v) { return Add(LittleEndian(v, 2)); }
    Body& U32(std::uint32_t v) { return Add(LittleEndian(v, 4)); }
    Body& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Body& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
    Body& F64(double v) { return Add(LittleEndian(std::bit_cast<std::uint64_t>(v), 8)); }
    Body& Zeros(std::size_t n) { return Add(Bytes(n)); }
    // The field is built in a Block of its own, so the length byte and zero fill match those of
    // text inside a fixed block.
    Body& Text(std::size_t n, std::string_view text) { return Add(Block(n).Text(0, n, text).bytes()); }
    // Writes a 32-bit length and then the characters, without terminator or padding.
    Body& Counted(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        return Add(Bytes(text.begin(), text.end()));
    }
    Body& Add(const Block& block) { return Add(block.bytes()); }
    Body& Add(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const Bytes& bytes() const { return bytes_; }
    // Lets a Body be passed straight to a decoder. The span views bytes_, so it is valid only
    // while the Body lives and nothing more is appended.
    operator std::span<const std::uint8_t>() const { return bytes_; }
    // The 11 bytes are the header put in by the constructor.
    std::size_t BodySize() const { return bytes_.size() - 11; }

private:
    Bytes bytes_;
};

}  // namespace f10test
