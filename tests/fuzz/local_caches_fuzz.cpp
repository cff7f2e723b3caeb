// libFuzzer target of the snapshot files and the local caches: the first byte picks a file, the
// rest is written there and read back by the store, as the hub reads it at start or on a switch.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Paths.h"
#include "quote/hub/store/LocalData.h"

namespace {

using velmora::TLocalData;

// The code and market must agree with the file names in Readers(): this stock goes with the Sh
// paths that contain 600000. If one side changes alone, the store looks for another file than the
// one just written.
velmora::TStockData Stock() {
    velmora::TStockData stock;
    stock.item.code = "600000";
    stock.item.market = 1;
    return stock;
}

// The counterpart of Stock() for the one per-index file, Sh\000001.dat.
velmora::TIndexData Index() {
    velmora::TIndexData index;
    index.item.code = "000001";
    index.item.market = 1;
    return index;
}

// Pairs a file with the store call that reads it; the two must name the same file, or the input is
// written but never read.
struct CacheReader {
    const char* file;  // as the store names it, below the root folder
    std::function<void(const TLocalData&)> read;
};

const std::vector<CacheReader>& Readers() {
    // Built once, on the first call. The first input byte selects by position, so a moved row
    // changes which file saved inputs go to. Each reader creates its own target records, so
    // nothing read in one run carries over into the next. The 5 passed for the activity and
    // big-deal lists matches the 5 in their file names.
    static const std::vector<CacheReader> readers{
        {"data\\now\\allstock.dat", [](const TLocalData& s) { std::vector<velmora::TAllStockNowData> b; s.ReadAllStockNow(b); }},
        {"data\\now\\allindex.dat", [](const TLocalData& s) { std::vector<velmora::TAllIndexNowData> b; s.ReadAllIndexNow(b); }},
        {"Data\\Min\\Sh\\600000.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadStockMinFile(x); }},
        {"Data\\Min\\Sh\\000001.dat", [](const TLocalData& s) { auto x = Index(); s.ReadIndexMinFile(x); }},
        {"Data\\Deal\\Sh\\600000.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadDealFile(x); }},
        {"Data\\Min2\\Sh\\600000.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadL2MinuteFile(x); }},
        {"Data\\Deal2\\Sh\\600000.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadL2DealFile(x); }},
        {"Data\\Deal2\\Sh\\600000_pd.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadPriceDetailFile(x); }},
        {"Data\\Deal2\\Sh\\600000_cd.dat", [](const TLocalData& s) { auto x = Stock(); s.ReadCancelDetailFile(x); }},
        {"Data\\Temp\\Activity5.dat",
         [](const TLocalData& s) { std::int32_t stamp = 0; std::vector<velmora::THighActivityStocks> l; s.ReadActivityStocks(5, stamp, l); }},
        {"Data\\Temp\\BigDeal5.dat",
         [](const TLocalData& s) { std::int32_t stamp = 0; std::vector<velmora::TBigDealStocks> l; s.ReadBigDealStocks(5, stamp, l); }},
        {"Data\\Temp\\IndustRank.dat", [](const TLocalData& s) { velmora::TL2IndustryList l; s.ReadIndustryRank(l); }},
        {"Data\\Temp\\IndustCaps.dat", [](const TLocalData& s) { velmora::TIndustryCapsBlock b; s.ReadIndustryCaps(b); }},
        {"Data\\Temp\\L2Rank.dat", [](const TLocalData& s) { velmora::TL2RankBlock b; s.ReadL2Rank(b); }},
        {"Data\\Temp\\Attack.dat",
         [](const TLocalData& s) { std::int32_t n = 0; velmora::TChangeStocks a; s.ReadAttackAlerts(n, a); }},
        {"Data\\Temp\\Unusual.dat",
         [](const TLocalData& s) { std::int32_t n = 0; velmora::TChangeStocks a; s.ReadUnusualAlerts(n, a); }},
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The store has the same root folder as the write below, which is how it finds the file.
    static const TLocalData store(fuzzsupport::ScratchFolder());
    const auto [pick, rest] = fuzzsupport::Choose(data, size, Readers().size());
    const CacheReader& reader = Readers()[pick];
    // The write must come before the read, or the store would see the file of an earlier run or
    // none.
    fuzzsupport::WriteInput(platform::ResolvePath(fuzzsupport::ScratchFolder(), reader.file), rest);
    reader.read(store);
    return 0;
}
