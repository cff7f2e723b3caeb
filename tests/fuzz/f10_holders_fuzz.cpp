// libFuzzer target of the top-ten holder decoders: holders, last periods, latest changes, every class.

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/HolderFiles.h"

using namespace f10;
using f10fuzz::DecodeWith;
using Content = std::span<const std::uint8_t>;

namespace {

// Each row gives file class, record kind and decoder. Class 0 has three records, kinds 1 to 3, and
// class 38 has two, 48 and 49, so the class alone does not settle which loader fits. A loader and
// its clear function must name the same record; when adding a row, change both names together.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {0, 1, [](Content c) { DecodeWith(TStockSDGDFile::LoadLast12HolderNum, TStockSDGDFile::ClearLast12HolderNum, c); }},
    {0, 2, [](Content c) { DecodeWith(TStockSDGDFile::LoadTop10Holders, TStockSDGDFile::ClearTop10Holders, c); }},
    {0, 3, [](Content c) { DecodeWith(TStockSDGDFile::LoadNewChangeHolders, TStockSDGDFile::ClearNewChangeHolders, c); }},
    {3, 8, [](Content c) { DecodeWith(TStockLTGDFile::LoadTop10Holders, TStockLTGDFile::ClearTop10Holders, c); }},
    {38, 48, [](Content c) { DecodeWith(TFundSDCYFile::LoadTop10Holders, TFundSDCYFile::ClearTop10Holders, c); }},
    {38, 49, [](Content c) { DecodeWith(TFundSDCYFile::LoadNewChangeHolders, TFundSDCYFile::ClearNewChangeHolders, c); }},
    {70, 84, [](Content c) { DecodeWith(TDEBT_ZZ_SDCYFile::LoadTop10Holders, TDEBT_ZZ_SDCYFile::ClearTop10Holders, c); }},
};

}  // namespace

// Input of any length, even none, is handed on as it came.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
