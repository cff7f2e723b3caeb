// Adding a security to and removing it from the own stocks of "Data/Group/ZXG.dat".
#pragma once

#include <cstdint>
#include <filesystem>

#include "quote/hub/store/CustomStockFile.h"

namespace velmora {

inline constexpr int kMaxOwnStocks = 150;

enum class TOwnStockChange {
    Done,          // written
    Unchanged,     // already there (add) or not there (remove): nothing written
    NoSelection,   // no security given
    Full,          // the group already holds 150 securities
    Unreadable,    // the file exists but does not decode: left as it is
    NotSaved,      // the file could not be written
};

// Both read the file again first, so an addition another window wrote in between is kept. The own
// stocks are the first group (created as "自选股" when there is none); other groups stay as they are.
// `data` receives what the file holds afterwards (or what it held when nothing was written).
TOwnStockChange AddOwnStockToFile(const std::filesystem::path& file, std::int64_t code, TCustomStockData& data);
TOwnStockChange RemoveOwnStockFromFile(const std::filesystem::path& file, std::int64_t code, TCustomStockData& data);

}  // namespace velmora
