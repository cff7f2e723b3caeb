// The common driver of the fundamentals decoder fuzz targets: one input, every decoder of a family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "platform/Bytes.h"

namespace f10fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Decodes `content` into a fresh record and again into the record it gave, then clears both: nothing
// is read outside the content, nothing is allocated beyond what it backs, and a clearer leaves an
// empty record.
template <typename Record>
void DecodeWith(void (*load)(std::span<const std::uint8_t>, Record&), void (*clear)(Record&),
                std::span<const std::uint8_t> content) {
    Record rec{};
    load(content, rec);
    Record again = rec;
    load(content, again);
    clear(rec);
    clear(again);
    Check(rec == Record{} && again == Record{});
}

struct FuzzDecoder {
    std::uint8_t FileClass = 0;
    std::uint8_t Kind = 0;
    void (*Run)(std::span<const std::uint8_t> content) = nullptr;
};

// Every decoder reads the input as it is (almost always a file of another class or kind); then the
// first byte picks one decoder and the rest becomes a file of that decoder's class and kind.
inline int FuzzFamily(std::span<const FuzzDecoder> decoders, const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    for (const auto& decoder : decoders) decoder.Run(input);
    const auto choice = fuzzsupport::Choose(data, size, decoders.size());
    if (choice.Rest.size() >= 11) {
        const FuzzDecoder& decoder = decoders[choice.Pick];
        platform::Bytes file(choice.Rest.begin(), choice.Rest.end());
        file[9] = decoder.FileClass;
        file[10] = decoder.Kind;
        decoder.Run(file);
    }
    return 0;
}

}  // namespace f10fuzz
