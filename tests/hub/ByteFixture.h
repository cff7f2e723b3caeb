// Hand-written byte fixtures for the hub tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/Bytes.h"

namespace hubtest {

// A record written by hand: values placed at the offsets a layout table gives, little-endian, the
// rest zero. Reading back at an offset checks a record our own code wrote against the same table.
class ByteFixture {
public:
    explicit ByteFixture(std::size_t size) : bytes_(size, 0) {}
    explicit ByteFixture(platform::Bytes bytes) : bytes_(std::move(bytes)) {}

    ByteFixture& U8(std::size_t at, std::uint8_t v) { return Put(at, v, 1); }
    ByteFixture& I16(std::size_t at, std::int16_t v) { return Put(at, static_cast<std::uint16_t>(v), 2); }
    ByteFixture& U16(std::size_t at, std::uint16_t v) { return Put(at, v, 2); }
    ByteFixture& I32(std::size_t at, std::int32_t v) { return Put(at, static_cast<std::uint32_t>(v), 4); }
    ByteFixture& F32(std::size_t at, float v) { return Put(at, std::bit_cast<std::uint32_t>(v), 4); }
    ByteFixture& Text(std::size_t at, std::string_view text) {
        std::memcpy(bytes_.data() + at, text.data(), text.size());
        return *this;
    }

    std::uint8_t GetU8(std::size_t at) const { return bytes_.at(at); }
    std::int16_t GetI16(std::size_t at) const { return static_cast<std::int16_t>(Get(at, 2)); }
    std::int32_t GetI32(std::size_t at) const { return static_cast<std::int32_t>(Get(at, 4)); }
    float GetF32(std::size_t at) const { return std::bit_cast<float>(static_cast<std::uint32_t>(Get(at, 4))); }

    const platform::Bytes& Bytes() const { return bytes_; }
    std::span<const std::uint8_t> Span() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    ByteFixture& Put(std::size_t at, std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
    std::uint64_t Get(std::size_t at, int n) const {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_.at(at + i)) << (8 * i);
        return v;
    }
    platform::Bytes bytes_;
};

}  // namespace hubtest
