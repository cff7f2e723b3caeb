// The one mechanism behind the body decoders: a record lists its body's parts in file order, one decoder walks the list.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "fundamentals/core/F10File.h"
#include "fundamentals/core/F10Reader.h"

// A fixed-size record (a row of a list, a fixed block, a whole body of fixed size) lists its
// fields in Fields() and is read in one piece (common/RecordCodec.h). A record whose body holds
// counted texts or lists lists the parts of the body, in file order, in a static Layout():
//
//   struct TFundTGRData {
//       std::uint32_t Stamp = 0;
//       TTextField<101> Name;
//       std::string Intro;
//       std::vector<TFundTGR_Fund> Funds;
//       static constexpr auto Layout() {
//           return std::tuple{&TFundTGRData::Stamp, &TFundTGRData::Name, Counted32(&TFundTGRData::Intro),
//                             List16(&TFundTGRData::Funds)};
//       }
//   };
//
// A bare member reads a number, an array, a text field, a fixed block, or a nested record with a
// Layout() of its own. Counted32/Counted16/CountedI32 read a counted text; List16/List32 a count and that many
// rows (fixed rows in one piece, rows with a Layout() one after the other; a member that is an
// array of lists reads that many lists in turn); ListCountedBy reads as many rows as a count read
// before into another member. Where a record keeps its fields in another order than the file, the
// members are declared in the record's order and Layout() gives the file's order.
//
// Everything goes through TF10Reader, so nothing is read outside the content, a count is never
// trusted beyond the bytes that remain, and a body that ends early leaves the rest zero or empty.
// The Fields() list and the comparison of a fixed row, in one line.
#define F10_FIELDS(Type, ...)                                          \
    static constexpr auto Fields() { return std::tuple{__VA_ARGS__}; } \
    bool operator==(const Type&) const = default

namespace f10 {

enum class TCountWidth { U16, U32, I32 };  // I32: a signed length, negative for none

namespace layout {

template <typename Member>
struct TCountedText {
    Member Target;
    TCountWidth Width;
};

template <typename Member>
struct TList {
    Member Target;
    TCountWidth Width;
};

template <typename Member, typename CountMember>
struct TListCountedBy {
    Member Target;
    CountMember Count;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

template <typename T>
struct IsArray : std::false_type {};
template <typename E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};

}  // namespace layout

template <typename T>
concept HasBodyLayout = requires { T::Layout(); };

template <typename C>
constexpr auto Counted32(std::string C::*text) {
    return layout::TCountedText<std::string C::*>{text, TCountWidth::U32};
}
// A counted text with an Int32 length: a negative length reads as empty.
template <typename C>
constexpr auto CountedI32(std::string C::*text) {
    return layout::TCountedText<std::string C::*>{text, TCountWidth::I32};
}
template <typename C>
constexpr auto Counted16(std::string C::*text) {
    return layout::TCountedText<std::string C::*>{text, TCountWidth::U16};
}
template <typename C, typename L>
constexpr auto List16(L C::*list) {
    return layout::TList<L C::*>{list, TCountWidth::U16};
}
template <typename C, typename L>
constexpr auto List32(L C::*list) {
    return layout::TList<L C::*>{list, TCountWidth::U32};
}
template <typename C, typename L, typename N>
constexpr auto ListCountedBy(L C::*list, N C::*count) {
    return layout::TListCountedBy<L C::*, N C::*>{list, count};
}

template <typename Record>
void ReadBody(TF10Reader& in, Record& rec);

namespace layout {

template <typename T>
constexpr bool IsArrayOfLayouts = false;
template <typename E, std::size_t N>
constexpr bool IsArrayOfLayouts<std::array<E, N>> = HasBodyLayout<E>;

template <typename T>
void ReadValue(TF10Reader& in, T& value) {
    if constexpr (HasBodyLayout<T>) {
        ReadBody(in, value);
    } else if constexpr (IsArrayOfLayouts<T>) {
        for (auto& element : value) ReadBody(in, element);
    } else {
        in.Read(value);
    }
}

template <typename Row>
std::vector<Row> ReadRows(TF10Reader& in, std::uint64_t count) {
    if constexpr (HasBodyLayout<Row>) {
        return in.Rows<Row>(count, [](TF10Reader& r) {
            Row row{};
            ReadBody(r, row);
            return row;
        });
    } else {
        return in.List<Row>(count);
    }
}

template <typename Lists>
void ReadLists(TF10Reader& in, Lists& target, TCountWidth width) {
    if constexpr (IsVector<Lists>::value) {
        const std::uint64_t count = width == TCountWidth::U32 ? in.U32() : in.U16();
        target = ReadRows<typename Lists::value_type>(in, count);
    } else {
        static_assert(IsArray<Lists>::value && IsVector<typename Lists::value_type>::value,
                      "a list is a vector of rows or an array of such vectors");
        for (auto& list : target) ReadLists(in, list, width);
    }
}

template <typename Record, typename M>
void RunStep(TF10Reader& in, Record& rec, M Record::*member) {
    ReadValue(in, rec.*member);
}
template <typename Record, typename M>
void RunStep(TF10Reader& in, Record& rec, const TCountedText<M>& step) {
    switch (step.Width) {
        case TCountWidth::U16: rec.*(step.Target) = in.CountedText16(); break;
        case TCountWidth::U32: rec.*(step.Target) = in.CountedText32(); break;
        case TCountWidth::I32: rec.*(step.Target) = in.CountedTextI32(); break;
    }
}
template <typename Record, typename M>
void RunStep(TF10Reader& in, Record& rec, const TList<M>& step) {
    ReadLists(in, rec.*(step.Target), step.Width);
}
template <typename Record, typename M, typename N>
void RunStep(TF10Reader& in, Record& rec, const TListCountedBy<M, N>& step) {
    auto& list = rec.*(step.Target);
    list = ReadRows<typename std::remove_cvref_t<decltype(list)>::value_type>(in, rec.*(step.Count));
}

}  // namespace layout

// Reads a record's body from the reader's position: by its Layout(), or in one piece.
template <typename Record>
void ReadBody(TF10Reader& in, Record& rec) {
    if constexpr (HasBodyLayout<Record>) {
        std::apply([&](const auto&... step) { (layout::RunStep(in, rec, step), ...); }, Record::Layout());
    } else {
        in.Read(rec);
    }
}

// What a decoder does with its record when the file is not one of its own.
enum class TOtherFile {
    Untouched,       // a short header, or another class or kind, leaves the record as it was
    Cleared,         // the record is emptied first, whatever the file holds
    ClearedByWhole,  // a whole header of another class or kind empties it; a short one leaves it
};

// The decoder of a body with the header pair (FileClass, Kind). On a match the record starts
// empty, so a body that ends early leaves zeros, never values of the record's earlier contents.
template <std::uint8_t FileClass, std::uint8_t Kind, typename Record, TOtherFile Other = TOtherFile::Untouched>
void LoadBody(std::span<const std::uint8_t> content, Record& rec) {
    if constexpr (Other == TOtherFile::Cleared) rec = Record{};
    TF10Reader in(content);
    if (!in.OpenBody(FileClass, Kind)) {
        if (Other == TOtherFile::ClearedByWhole && content.size() >= TF10FileHeader::kSize) rec = Record{};
        return;
    }
    rec = Record{};
    ReadBody(in, rec);
}

// Every clearer: frees the record's lists and texts and zeroes it.
template <typename Record>
void ClearRecord(Record& rec) {
    rec = Record{};
}

// The body decoder and clearer of a file class whose one record kind has one record.
template <std::uint8_t FileClass, std::uint8_t Kind, typename Record, TOtherFile Other = TOtherFile::Untouched>
struct TBodyFile {
    using TRecord = Record;
    static constexpr std::uint8_t kFileClass = FileClass;
    static constexpr std::uint8_t kKind = Kind;
    static constexpr auto LoadFromStream = &LoadBody<FileClass, Kind, Record, Other>;
    static constexpr auto Clear = &ClearRecord<Record>;
};

// The date list of a dated module (its class byte is not compared).
struct TDatedFile {
    static constexpr auto LoadDateList = &f10::LoadDateList;
    static constexpr auto ClearDateList = &f10::ClearDateList;
};

}  // namespace f10
