// The one bounded reader of fundamentals file contents, used by every decoder.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/RecordCodec.h"
#include "platform/Bytes.h"

// Every fundamentals file, once unpacked, is an 11-byte header followed by a little-endian body
// packed without gaps. Bodies are built from a few primitives: numbers, fixed blocks, text fields
// of n bytes, counted texts and counted lists. The files come from a server and a cache that may
// hold anything, so every decoder reads through TF10Reader, which never reads outside the content:
//
// - A number or a fixed block that does not fit reads as zero (a block: its fields up to the end,
//   zeros after).
// - A text field of n bytes shows at most n - 1 bytes, whatever its length byte says.
// - A counted text or a counted list never holds more than the bytes that remain can hold:
//   nothing is allocated for a count the content cannot back.
// - Once a read runs past the end the reader is finished: Ok() turns false and every later read
//   gives zero, an empty text or an empty list. A damaged file leaves a record zeroed or partly
//   filled, never a crash.
//
// A decoder of a body, by the house pattern:
//
//   void LoadAudit(std::span<const std::uint8_t> content, TAuditData& rec) {
//       TF10Reader in(content);
//       if (!in.OpenBody(7, 14)) return;                  // header of another class or kind: untouched
//       rec.Stamp = in.I32();
//       rec.Title = in.Text(101);                         // text field of 101 bytes
//       rec.Rows = in.Rows16<TAuditRow>([](TF10Reader& r) {
//           TAuditRow row;
//           row.Date = r.I32();
//           row.Firm = r.Text(111);
//           row.Note = r.CountedText16();
//           return row;
//       });
//   }
//
// Rows of a fixed size are records with a Fields() list (common/RecordCodec.h), read with
// List16<Row>() / List32<Row>(); text fields inside them are TTextField<n>.
namespace f10 {

// The 11-byte header that begins every unpacked fundamentals file.
struct TF10FileHeader {
    std::array<std::uint8_t, 7> Server{};  // written by the server; no reader examines them
    std::uint8_t Version = 0;
    std::uint8_t MinorVersion = 0;
    std::uint8_t FileClass = 0;   // the module family the file belongs to
    std::uint8_t RecordKind = 0;  // 0: a date list; else the body layout

    static constexpr std::size_t kSize = 11;
    static constexpr auto Fields() {
        return std::tuple{&TF10FileHeader::Server, &TF10FileHeader::Version, &TF10FileHeader::MinorVersion,
                          &TF10FileHeader::FileClass, &TF10FileHeader::RecordKind};
    }
    bool operator==(const TF10FileHeader&) const = default;
};
VELMORA_RECORD_SIZE(TF10FileHeader, 11);

// A length-prefixed text field of N bytes: a length byte, then N - 1 bytes of which the first
// `Length` are GBK text. Kept as stored; Text() never shows more than N - 1 bytes.
template <std::size_t N>
struct TTextField {
    static_assert(N >= 1, "a text field holds at least its length byte");
    std::uint8_t Length = 0;
    std::array<std::uint8_t, N - 1> Bytes{};

    static constexpr std::size_t kSize = N;
    static constexpr auto Fields() { return std::tuple{&TTextField::Length, &TTextField::Bytes}; }

    std::size_t Size() const { return std::min<std::size_t>(Length, N - 1); }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(Bytes.data()), Size()); }
    bool Empty() const { return Size() == 0; }
    bool operator==(const TTextField&) const = default;
};

class TF10Reader {
public:
    // Views `content` (an unpacked file), which must outlive the reader.
    explicit TF10Reader(std::span<const std::uint8_t> content) : in_(content) {}
    TF10Reader(platform::Bytes&&) = delete;

    // Reads the header at the current position (the start, for a fresh reader). All 11 bytes must
    // be there: a shorter content gives false and finishes the reader.
    bool ReadHeader(TF10FileHeader& header);
    // The first step of every body decoder: from the start, reads the header and checks its class
    // and kind. False when the header is short or names another class or kind; the reader is then
    // finished and the decoder leaves its record as it was.
    bool OpenBody(std::uint8_t fileClass, std::uint8_t recordKind);
    // The header read last (zeros before one was read).
    const TF10FileHeader& Header() const { return header_; }

    // False once a read ran past the end; from then on every read gives zero or empty.
    bool Ok() const { return in_.Ok(); }
    std::size_t Position() const { return in_.Position(); }
    std::size_t Remaining() const { return in_.Remaining(); }
    bool AtEnd() const { return in_.AtEnd(); }

    std::uint8_t U8() { return in_.U8(); }
    std::int8_t I8() { return in_.I8(); }
    std::uint16_t U16() { return in_.U16(); }
    std::int16_t I16() { return in_.I16(); }
    std::uint32_t U32() { return in_.U32(); }
    std::int32_t I32() { return in_.I32(); }
    std::uint64_t U64() { return in_.U64(); }
    std::int64_t I64() { return in_.I64(); }
    float F32() { return in_.F32(); }   // Single
    double F64() { return in_.F64(); }  // Double
    // Passes over bytes the layout does not use; past the end it finishes the reader.
    void Skip(std::size_t n) { in_.Skip(n); }

    // A fixed block (a record with a Fields() list, a number or an array), field by field: the
    // fields that fit get their values, those after the end zero.
    template <typename T>
    void Read(T& value) {
        velmora::DecodeInto(in_, value);
    }
    template <typename T>
    T Read() {
        T value{};
        Read(value);
        return value;
    }

    // A length-prefixed text field of n bytes (n >= 1): at most n - 1 bytes of text, and never
    // more than the field holds when the content ends inside it.
    std::string Text(std::size_t n);
    // A counted text: a UInt32 (or UInt16) length L, then L bytes. A length beyond the end gives the
    // bytes that remain and finishes the reader. Length 0 gives an empty text.
    std::string CountedText32() { return Counted(U32()); }
    std::string CountedText16() { return Counted(U16()); }
    // A counted text whose length is an Int32: a negative length reads as an empty text and the
    // reading goes on behind the length.
    std::string CountedTextI32() {
        const std::int32_t length = I32();
        return length > 0 ? Counted(static_cast<std::uint64_t>(length)) : std::string();
    }

    // A count (UInt16 or UInt32) followed by rows of a fixed size, read in one piece. Only the
    // rows the content holds are read; a count that promises more finishes the reader.
    template <typename Row>
    std::vector<Row> List16() {
        return List<Row>(U16());
    }
    template <typename Row>
    std::vector<Row> List32() {
        return List<Row>(U32());
    }
    // `count` rows of a fixed size whose count came separately.
    template <typename Row>
    std::vector<Row> List(std::uint64_t count) {
        constexpr std::size_t size = velmora::WireSize<Row>();
        static_assert(size > 0, "a row of a list has a size");
        const std::uint64_t present = std::min<std::uint64_t>(count, Remaining() / size);
        std::vector<Row> rows(static_cast<std::size_t>(present));
        for (auto& row : rows) Read(row);
        if (present < count) in_.Fail();
        return rows;
    }

    // A count (UInt16 or UInt32) followed by rows that hold texts or lists, each read by
    // `readRow(TF10Reader&) -> Row`. Reading stops at the end: only rows read whole are kept,
    // and a count that promises more finishes the reader.
    template <typename Row, typename ReadRow>
    std::vector<Row> Rows16(ReadRow&& readRow) {
        return Rows<Row>(U16(), readRow);
    }
    template <typename Row, typename ReadRow>
    std::vector<Row> Rows32(ReadRow&& readRow) {
        return Rows<Row>(U32(), readRow);
    }
    template <typename Row, typename ReadRow>
    std::vector<Row> Rows(std::uint64_t count, ReadRow&& readRow) {
        std::vector<Row> rows;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t before = Position();
            if (!Ok() || AtEnd()) {
                in_.Fail();
                break;
            }
            Row row = readRow(*this);
            // A row that ran past the end is incomplete; one that read nothing would repeat forever.
            if (!Ok() || Position() == before) {
                in_.Fail();
                break;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    std::string Counted(std::uint64_t length);

    platform::ByteReader in_;
    TF10FileHeader header_;
};

}  // namespace f10
