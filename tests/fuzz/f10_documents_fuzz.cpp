// libFuzzer target of the document decoders: catalogues and texts of every class that has them.

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"

using namespace f10;
using f10fuzz::DecodeWith;
using Content = std::span<const std::uint8_t>;

namespace {

// Each row gives file class, record kind and decoder. One class can hold several records, so the
// kind tells them apart: class 10 has titles under 17 and text under 18. Each loader needs the
// clear function of its own part, which is why the rows name both. Classes 40 and 41 have only
// their text here; their info records are in the fund table.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {10, 17, [](Content c) { DecodeWith(TStockGSWDFile::LoadTitles, TStockGSWDFile::ClearTitles, c); }},
    {10, 18, [](Content c) { DecodeWith(TStockGSWDFile::LoadContent, TStockGSWDFile::ClearContent, c); }},
    {44, 57, [](Content c) { DecodeWith(TDebt_ZQGGFile::LoadTitles, TDebt_ZQGGFile::ClearTitles, c); }},
    {44, 58, [](Content c) { DecodeWith(TDebt_ZQGGFile::LoadContent, TDebt_ZQGGFile::ClearContent, c); }},
    {40, 52, [](Content c) { DecodeWith(TFundSCFXFile::LoadContent, TFundSCFXFile::ClearContent, c); }},
    {41, 54, [](Content c) { DecodeWith(TFundJJKMFile::LoadContent, TFundJJKMFile::ClearContent, c); }},
};

}  // namespace

// No length is checked before the table takes over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
