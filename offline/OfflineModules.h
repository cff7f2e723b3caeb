// What the offline downloader can fetch: the module table and the catalogues the window offers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace stashel {

// How a module's files are fetched.
enum class TPlanKind : std::uint8_t {
    DateList,    // a date list, extra files, then one file per listed date of the period
    Single,      // one file
    Documents,   // a document title list, then the documents of the period
    DataAndDoc,  // a fund's issue file, then its first document
    News,        // a news channel: file list, title pages of the period, articles
};

// One row of the module table. The folder is the one the fundamentals viewer reads for that
// module, below the cache root and on the server ("Stock/ZCFZ2"); files of a security lie one
// folder further down, in the folder of its code text.
struct TOfflineModule {
    std::uint8_t Module = 0;
    std::string_view Folder;
    TPlanKind Plan = TPlanKind::Single;
};

std::span<const TOfflineModule> OfflineModules();
// The row of a module number; nullptr for a number without a folder and plan.
const TOfflineModule* FindOfflineModule(int module);

// A catalogue as data: rows in tree order, each a group (module 0) or a leaf, with its depth
// below the root (1 = a child of the root).
struct TCatalogueRow {
    int Depth = 1;
    std::string_view Caption;  // UTF-8
    std::uint8_t Module = 0;
};

// The seven pages of the window, in page order.
enum class TCataloguePage : std::uint8_t { Index, Stock, Fund, DebtGZ, DebtQZ, DebtHG, DebtZZ };
inline constexpr int kCataloguePageCount = 7;

struct TCatalogue {
    std::string_view Root;  // UTF-8; the tree of a bond page has no root and no rows
    std::span<const TCatalogueRow> Rows;
};
TCatalogue CatalogueOf(TCataloguePage page);

}  // namespace stashel
