// libFuzzer target of the fund decoders (classes 22-43).

#include "F10DecoderFuzz.h"
#include "fundamentals/core/decoders/FundFiles.h"

using namespace f10;
using f10fuzz::DecodeWith;
using Content = std::span<const std::uint8_t>;

namespace {

// Serves the classes that have one record with the plain LoadFromStream and Clear pair; those with
// several records need a lambda in the table to name the pair.
template <typename File>
void Body(Content c) {
    DecodeWith(File::LoadFromStream, File::Clear, c);
}

// Each row gives file class, record kind and decoder. Classes 23 and 24 appear twice, since trend
// and list are separate records: 31 and 32, then 33 and 34. Classes 40 and 41 pair LoadInfo with
// the plain Clear, while their texts, kinds 52 and 54, are in the document table. Class 38 is in
// the holder table.
const f10fuzz::FuzzDecoder kDecoders[] = {
    {22, 30, Body<TFundTZMXFile>},
    {23, 31, [](Content c) { DecodeWith(TFundJJJZFile::LoadTrend, TFundJJJZFile::ClearTrend, c); }},
    {23, 32, [](Content c) { DecodeWith(TFundJJJZFile::LoadList, TFundJJJZFile::ClearList, c); }},
    {24, 33, [](Content c) { DecodeWith(TFundSTSLFile::LoadTrend, TFundSTSLFile::ClearTrend, c); }},
    {24, 34, [](Content c) { DecodeWith(TFundSTSLFile::LoadList, TFundSTSLFile::ClearList, c); }},
    {25, 35, Body<TFundHYTZFile>},
    {26, 36, Body<TFundZCFZFile>},
    {27, 37, Body<TFundLRFPFile>},
    {28, 38, Body<TFundCPTJFile>},
    {29, 39, Body<TFundFEJGFile>},
    {30, 40, Body<TFundFHSPFile>},
    {31, 41, Body<TFundCWZBFile>},
    {32, 42, Body<TFundFQRFile>},
    {33, 43, Body<TFundTGRFile>},
    {34, 44, Body<TFundGLRFile>},
    {35, 45, Body<TFundJJJLFile>},
    {36, 46, Body<TFundCCTZFile>},
    {37, 47, Body<TFundZCTZFile>},
    {39, 50, Body<TFundGSYJFile>},
    {40, 51, [](Content c) { DecodeWith(TFundSCFXFile::LoadInfo, TFundSCFXFile::Clear, c); }},
    {41, 53, [](Content c) { DecodeWith(TFundJJKMFile::LoadInfo, TFundJJKMFile::Clear, c); }},
    {42, 55, Body<TFundGSCCFile>},
    {43, 56, Body<TFundJJGKFile>},
};

}  // namespace

// The table is the only thing that sets this target apart from the other families.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return f10fuzz::FuzzFamily(kDecoders, data, size);
}
