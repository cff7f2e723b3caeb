// libFuzzer target of the bond, repurchase and convertible-bond decoders (classes 45-69).

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/BondFiles.h"

using namespace f10;
using Content = std::span<const std::uint8_t>;

namespace {

// Binds one decoder class's static LoadFromStream and Clear into a plain function of the content
// alone, the shape a table entry holds. It fits only classes with a single record under these two
// names.
template <typename File>
void Body(Content c) {
    f10fuzz::DecodeWith(File::LoadFromStream, File::Clear, c);
}

// Each row gives file class, record kind and decoder. In this family the kind is the class plus
// 14, as in 45 and 59 or 69 and 83; classes 50, 54 and 56 have no row.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {45, 59, Body<TDebt_GZ_GKXXFile>}, {46, 60, Body<TDEBT_GZ_ZQFXFile>}, {47, 61, Body<TDebt_GZ_FXZLFile>},
    {48, 62, Body<TDebt_GZ_TFXRFile>}, {49, 63, Body<TDebt_GZ_XJQXFile>}, {51, 65, Body<TDebt_GZ_XTFXFile>},
    {52, 66, Body<TDEBT_QZ_ZQFXFile>}, {53, 67, Body<TDebt_QZ_GKXXFile>}, {55, 69, Body<TDebt_QZ_FXZLFile>},
    {57, 71, Body<TDebt_QZ_TFXRFile>}, {58, 72, Body<TDebt_QZ_XJQXFile>}, {59, 73, Body<TDebt_QZ_XTFXFile>},
    {60, 74, Body<TDebt_HG_HGGKFile>}, {61, 75, Body<TDebt_HG_HGGZFile>}, {62, 76, Body<TDebt_HG_HGGNFile>},
    {63, 77, Body<TDebt_HG_HGPZFile>}, {64, 78, Body<TDebt_ZZ_JBZLFile>}, {65, 79, Body<TDEBT_ZZ_ZQFXFile>},
    {66, 80, Body<TDebt_ZZ_FXZLFile>}, {67, 81, Body<TDebt_ZZ_ZQGKFile>}, {68, 82, Body<TDebt_ZZ_ZGTKFile>},
    {69, 83, Body<TDebt_ZZ_FEBDFile>},
};

}  // namespace

// Passes the input on unchecked, so an empty one reaches FuzzFamily too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
