// libFuzzer target of the board catalogs ("catas.dat") and their members ("stocks.dat"), both
// once unpacked: the first two bytes say where the input divides into the two files; both are
// decoded, stored as the server sends them and queried as the windows ask.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "common/PackedStream.h"
#include "quote/hub/store/CatalogFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto [catas, stocks] = fuzzsupport::SplitInTwo(data, size);

    const velmora::TBoardCatalogs catalogs = velmora::DecodeCatalogs(catas);
    if (catalogs.size() != catas.size() / velmora::TBoardCatalog::kSize) __builtin_trap();
    (void)velmora::DecodeCatalogMembers(stocks);

    const auto folder = fuzzsupport::ScratchFolder();
    common::PackStreamToFile(platform::MemoryStream(platform::Bytes(catas.begin(), catas.end())), folder / "catas.dat",
                             common::PackLevel::Fastest);
    common::PackStreamToFile(platform::MemoryStream(platform::Bytes(stocks.begin(), stocks.end())), folder / "stocks.dat",
                             common::PackLevel::Fastest);
    velmora::TF10ModulAndStock store;
    store.LoadFromFolder(folder);
    std::vector<std::int64_t> members;
    velmora::TBoardCatalogs list;
    std::vector<velmora::TL2ModulInfo> modules;
    for (const auto& c : catalogs) {
        store.GetCatalogStocks(c.Id, c.Kind, members);
        store.GetCatalogs(c.Level, c.Kind, list);
    }
    for (const auto& m : store.Members()) store.GetStockModules(m.Kind, modules, m.InnerCode);
    return 0;
}
