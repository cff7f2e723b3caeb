// libFuzzer target of the analysis dialogs' board catalogue: "catas.dat" and "stocks.dat" once
// unpacked (the first two bytes say where the input divides into the two files), read from a
// folder and walked as the dialogs walk it: each entry's members, each member's chains.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "FuzzSupport.h"
#include "common/PackedStream.h"
#include "fundamentals/core/BoardCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto [catas, stocks] = fuzzsupport::SplitInTwo(data, size);
    const auto folder = fuzzsupport::ScratchFolder();
    common::PackStreamToFile(platform::MemoryStream(platform::Bytes(catas.begin(), catas.end())), folder / "catas.dat",
                             common::PackLevel::Fastest);
    common::PackStreamToFile(platform::MemoryStream(platform::Bytes(stocks.begin(), stocks.end())), folder / "stocks.dat",
                             common::PackLevel::Fastest);

    const f10::TF10ModulAndStock catalogue(folder);
    for (std::size_t i = 0; i < catalogue.CatalogCount(); ++i) {
        const common::TBoardCatalog entry = catalogue.Catalog(i);
        f10::TStocks stocks;
        catalogue.GetCatalogStocks(entry.Id, entry.Kind, stocks);
        // Each member once at most.
        if (stocks.size() > catalogue.MemberCount()) __builtin_trap();
        std::string name;
        catalogue.GetCatalogName(entry.Id, entry.Kind, name);
        (void)catalogue.IsInCatalog(entry.ParentId, entry.Id, entry.Kind);
    }
    // The picker's tree: every node once, each below the node it names as parent.
    const f10::TBoardTree tree(catalogue, 1);
    std::size_t reached = 0;
    for (std::uint32_t node = 0; node < tree.Size(); ++node) {
        const std::uint32_t parent = tree.Parent(node);
        if (tree.Child(parent, tree.Row(node)) != node) __builtin_trap();
        reached += tree.ChildCount(node);
    }
    if (reached + tree.ChildCount(f10::TBoardTree::kTop) != tree.Size()) __builtin_trap();
    for (std::size_t i = 0; i < catalogue.MemberCount(); ++i) {
        const common::TCatalogMemberEntry member = catalogue.Member(i);
        f10::TModulInfos paths;
        catalogue.GetStockCatalogPaths(member.Number, member.Kind, paths);
        std::size_t entries = 0;
        for (const f10::TModulInfo& path : paths) {
            // A chain never passes an id twice nor grows past its bound.
            if (path.CatalogIds.size() != path.CatalogNames.size() || path.Count != path.CatalogIds.size() ||
                path.CatalogIds.size() > f10::TF10ModulAndStock::kMaxChainLength)
                __builtin_trap();
            if (std::unordered_set<std::uint32_t>(path.CatalogIds.begin(), path.CatalogIds.end()).size() !=
                path.CatalogIds.size())
                __builtin_trap();
            entries += path.CatalogIds.size();
        }
        if (entries > f10::TF10ModulAndStock::kMaxPathEntries) __builtin_trap();
    }
    return 0;
}
