// libFuzzer target of the share-reform decoders (classes 91-96).

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/ShareReformFiles.h"

using namespace f10;
using Content = std::span<const std::uint8_t>;

namespace {

// Wraps a file type's static load and clear functions in one function signature, so that rows for
// different types fit the same table.
template <typename File>
void Body(Content c) {
    f10fuzz::DecodeWith(File::LoadFromStream, File::Clear, c);
}

// In each row the second number is 17 above the first; 95 has no row.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {91, 108, Body<TIndexYJSSFile>}, {92, 109, Body<TIndexWSSFile>},  {93, 110, Body<TIndexTYBKFile>},
    {94, 111, Body<TIndexGGGLFile>}, {96, 113, Body<TIndexGGFAFile>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
