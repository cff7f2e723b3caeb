// libFuzzer target of the market-information decoders (classes 81-89).

#include <cstring>

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"

using namespace f10;
using f10fuzz::DecodeWith;
using Content = std::span<const std::uint8_t>;

namespace {

// Covers the classes with a single record; class 81 has three, so its rows name their loaders
// themselves.
template <typename File>
void Body(Content c) {
    DecodeWith(File::LoadFromStream, File::Clear, c);
}

// Each row gives file class, record kind and decoder. Kinds 96 to 98 are the file list, titles and
// text of class 81; classes 86 to 88 have no row.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {81, 96, [](Content c) { DecodeWith(TIndexNewsFile::LoadFileList, TIndexNewsFile::ClearFileList, c); }},
    {81, 97, [](Content c) { DecodeWith(TIndexNewsFile::LoadTitles, TIndexNewsFile::ClearTitles, c); }},
    {81, 98, [](Content c) { DecodeWith(TIndexNewsFile::LoadContent, TIndexNewsFile::ClearContent, c); }},
    {82, 99, Body<TIndexTradeFile>},
    {83, 100, Body<TIndexRankFile>},
    {84, 101, Body<TIndexBoardFile>},
    {85, 102, Body<TIndexNewStockFile>},
    {89, 106, Body<TIndexFinanceRankFile>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The period texts of whatever a file list holds.
    if (size >= 8) {
        // Byte 0 is the first argument and bytes 4 to 7 the period, hence the minimum of 8; bytes
        // 1 to 3 are not used. memcpy is needed because data + 4 may not be aligned for an int32.
        std::int32_t period = 0;
        std::memcpy(&period, data + 4, 4);
        // Even a meaningless period, negative ones included, must give some text.
        f10fuzz::Check(!NewsPeriodText(data[0], period).empty());
    }
    // The decoders get the whole input again, from byte 0.
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
