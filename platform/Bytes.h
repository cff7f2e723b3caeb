// Bounds-checked little-endian byte reader and writer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Bounds-checked little-endian reader over bytes from a file or a peer.
// A read past the end returns zero, reads nothing and makes the reader fail for good,
// so a decoder checks Ok() once after a run of reads. Counts that come from the input
// are checked with CanHold() before anything is allocated.
class COMMON_API ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
    explicit ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}
    // A reader only views its bytes: reading a temporary would outlive it.
    ByteReader(Bytes&&) = delete;
    ByteReader(std::string&&) = delete;

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    std::size_t Size() const { return size_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
    bool AtEnd() const { return Remaining() == 0; }

    // True when `count` records of `recordSize` bytes fit in what remains (overflow-safe).
    bool CanHold(std::uint64_t count, std::size_t recordSize) const {
        if (!ok_) return false;
        if (recordSize == 0) return true;
        return count <= Remaining() / recordSize;
    }
    bool CanRead(std::size_t n) const { return ok_ && n <= size_ - pos_; }

    bool Seek(std::size_t pos) {
        if (!ok_ || pos > size_) return Fail(), false;
        pos_ = pos;
        return true;
    }
    bool Skip(std::size_t n) {
        if (!CanRead(n)) return Fail(), false;
        pos_ += n;
        return true;
    }

    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::int8_t I8() { return Get<std::int8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::int16_t I16() { return Get<std::int16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    std::uint64_t U64() { return Get<std::uint64_t>(); }
    std::int64_t I64() { return Get<std::int64_t>(); }
    float F32() { return std::bit_cast<float>(Get<std::uint32_t>()); }
    double F64() { return std::bit_cast<double>(Get<std::uint64_t>()); }

    // Copies n bytes out; fails (and writes nothing) when fewer remain.
    bool Read(void* out, std::size_t n) {
        if (!CanRead(n)) return Fail(), false;
        if (n) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // A view of the next n bytes; empty and failed when fewer remain.
    std::span<const std::uint8_t> View(std::size_t n) {
        if (!CanRead(n)) return Fail(), std::span<const std::uint8_t>{};
        auto v = std::span<const std::uint8_t>(data_ + pos_, n);
        pos_ += n;
        return v;
    }
    Bytes Take(std::size_t n) {
        auto v = View(n);
        return Bytes(v.begin(), v.end());
    }
    // A fixed field of n bytes holding a zero-terminated text; the text stops at the first zero.
    std::string FixedString(std::size_t n) {
        auto v = View(n);
        std::size_t len = 0;
        while (len < v.size() && v[len] != 0) ++len;
        return std::string(reinterpret_cast<const char*>(v.data()), len);
    }
    // A length byte followed by a field of `capacity` bytes (a short string); the length is capped by the field.
    std::string ShortString(std::size_t capacity) {
        std::size_t len = U8();
        auto v = View(capacity);
        if (len > v.size()) len = v.size();
        return std::string(reinterpret_cast<const char*>(v.data()), len);
    }

private:
    template <typename T>
    T Get() {
        if (!CanRead(sizeof(T))) return Fail(), T{};
        T v{};
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<T>(v | (static_cast<T>(data_[pos_ + i]) << (8 * i)));
        pos_ += sizeof(T);
        return v;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Little-endian writer appending to (or patching) a byte vector.
class COMMON_API ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}

    std::size_t Size() const { return out_.size(); }

    void U8(std::uint8_t v) { out_.push_back(v); }
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    void U16(std::uint16_t v) { Put(v); }
    void I16(std::int16_t v) { Put(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) { Put(v); }
    void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v) { Put(v); }
    void I64(std::int64_t v) { Put(static_cast<std::uint64_t>(v)); }
    void F32(float v) { Put(std::bit_cast<std::uint32_t>(v)); }
    void F64(double v) { Put(std::bit_cast<std::uint64_t>(v)); }
    void Write(const void* data, std::size_t n) {
        auto p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void Write(std::span<const std::uint8_t> bytes) { Write(bytes.data(), bytes.size()); }
    void Zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    // A text in a fixed field of n bytes, cut to n - 1 bytes so it stays zero-terminated.
    void FixedString(std::string_view s, std::size_t n) {
        if (n == 0) return;
        std::size_t len = std::min(s.size(), n - 1);
        Write(s.data(), len);
        Zeros(n - len);
    }
    // A length byte and a field of `capacity` bytes (a short string).
    void ShortString(std::string_view s, std::size_t capacity) {
        std::size_t len = std::min(s.size(), capacity);
        U8(static_cast<std::uint8_t>(len));
        Write(s.data(), len);
        Zeros(capacity - len);
    }
    // Overwrites 4 bytes at an earlier offset (a length filled in after the body).
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    template <typename T>
    void Put(T v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes& out_;
};

// A memory stream with a position, as the stream helpers of the design expect:
// writing at the position overwrites and extends; reading stops at the end.
class COMMON_API MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(Bytes bytes) : data_(std::move(bytes)) {}

    const Bytes& Data() const { return data_; }
    Bytes& Data() { return data_; }
    Bytes TakeData() { pos_ = 0; return std::move(data_); }
    std::size_t Size() const { return data_.size(); }
    bool Empty() const { return data_.empty(); }
    std::size_t Position() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = std::min(pos, data_.size()); }
    void Clear() { data_.clear(); pos_ = 0; }
    void SetSize(std::size_t n) { data_.resize(n); pos_ = std::min(pos_, n); }

    void Write(const void* p, std::size_t n) {
        if (n == 0) return;
        if (pos_ + n > data_.size()) data_.resize(pos_ + n);
        std::memcpy(data_.data() + pos_, p, n);
        pos_ += n;
    }
    std::size_t Read(void* p, std::size_t n) {
        n = std::min(n, data_.size() - pos_);
        if (n) std::memcpy(p, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    Bytes data_;
    std::size_t pos_ = 0;
};

}  // namespace platform
