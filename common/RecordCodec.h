// Field-list encoding and decoding of fixed-layout little-endian records.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Bytes.h"

// One mechanism for every fixed-layout record of the hub: a record lists its members, in file
// order, in a static Fields() function; the encoder and decoder walk that list, and the record's
// byte size is computed from it at compile time and checked against the size the layout names.
//
//   struct TDealData {
//       std::int32_t time = 0; float price = 0; float volume = 0;
//       static constexpr std::size_t kSize = 12;
//       static constexpr auto Fields() { return std::tuple{&TDealData::time, &TDealData::price, &TDealData::volume}; }
//   };
//
// Members may be integers, float, double, std::array of those or of records, and nested records.
// Every value is little-endian; floats keep their bits exactly as received.
namespace velmora {

template <typename T>
concept LaidOutRecord = requires { T::Fields(); };

namespace codec_detail {

template <typename T>
struct ArrayTraits : std::false_type {};
template <typename E, std::size_t N>
struct ArrayTraits<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr std::size_t kCount = N;
};

template <typename C, typename M>
M MemberTypeOf(M C::*);
template <auto Member>
using MemberType = decltype(MemberTypeOf(Member));

}  // namespace codec_detail

// Bytes of one value in a file or reply.
template <typename T>
constexpr std::size_t WireSize() {
    if constexpr (std::is_arithmetic_v<T>) {
        return sizeof(T);
    } else if constexpr (codec_detail::ArrayTraits<T>::value) {
        return codec_detail::ArrayTraits<T>::kCount * WireSize<typename codec_detail::ArrayTraits<T>::Element>();
    } else {
        static_assert(LaidOutRecord<T>, "a record needs a Fields() list");
        return std::apply([](auto... member) { return (WireSize<decltype(codec_detail::MemberTypeOf(member))>() + ... + 0); },
                          T::Fields());
    }
}

template <typename T>
void Encode(platform::ByteWriter& out, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        out.F32(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out.F64(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) out.U8(static_cast<std::uint8_t>(value));
        else if constexpr (sizeof(T) == 2) out.U16(static_cast<std::uint16_t>(value));
        else if constexpr (sizeof(T) == 4) out.U32(static_cast<std::uint32_t>(value));
        else out.U64(static_cast<std::uint64_t>(value));
    } else if constexpr (codec_detail::ArrayTraits<T>::value) {
        for (const auto& element : value) Encode(out, element);
    } else {
        std::apply([&](auto... member) { (Encode(out, value.*member), ...); }, T::Fields());
    }
}

// Reads into `value`; a read past the end leaves zeros and fails the reader (check in.Ok()).
template <typename T>
void DecodeInto(platform::ByteReader& in, T& value) {
    if constexpr (std::is_same_v<T, float>) {
        value = in.F32();
    } else if constexpr (std::is_same_v<T, double>) {
        value = in.F64();
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) value = static_cast<T>(in.U8());
        else if constexpr (sizeof(T) == 2) value = static_cast<T>(in.U16());
        else if constexpr (sizeof(T) == 4) value = static_cast<T>(in.U32());
        else value = static_cast<T>(in.U64());
    } else if constexpr (codec_detail::ArrayTraits<T>::value) {
        for (auto& element : value) DecodeInto(in, element);
    } else {
        std::apply([&](auto... member) { (DecodeInto(in, value.*member), ...); }, T::Fields());
    }
}

template <typename T>
T Decode(platform::ByteReader& in) {
    T value{};
    DecodeInto(in, value);
    return value;
}

// Up to `count` records, never more than the bytes that remain can hold (a count from a file or
// a peer is never trusted for an allocation). A negative count reads nothing.
template <typename T>
std::vector<T> DecodeList(platform::ByteReader& in, std::int64_t count) {
    constexpr std::size_t size = WireSize<T>();
    const std::size_t present = count <= 0 ? 0 : std::min<std::uint64_t>(count, in.Remaining() / size);
    std::vector<T> items(present);
    for (auto& item : items) DecodeInto(in, item);
    return items;
}

template <typename List>
void EncodeList(platform::ByteWriter& out, const List& items) {
    for (const auto& item : items) Encode(out, item);
}

// A text in a fixed field of N bytes (zero-terminated, the bytes after the terminator zero).
template <std::size_t N>
std::string TextOf(const std::array<char, N>& field) {
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}
template <std::size_t N>
std::array<char, N> TextField(std::string_view text) {
    std::array<char, N> field{};
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field.begin());
    return field;
}

}  // namespace velmora

// Checks, where a record is declared, that its member list adds up to the size its layout gives.
#define VELMORA_RECORD_SIZE(Type, bytes)                 \
    static_assert(Type::kSize == (bytes));              \
    static_assert(::velmora::WireSize<Type>() == (bytes), #Type " members do not add up to its layout size")
