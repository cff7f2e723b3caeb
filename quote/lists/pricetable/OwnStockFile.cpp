// Own-stock additions and removals, each a read-modify-write of the whole file.
#include "quote/lists/pricetable/OwnStockFile.h"

#include <algorithm>

#include "platform/GbText.h"

namespace velmora {
namespace {

// Reads the file into `data`; a missing file is no groups. False when the file does not decode.
bool ReadOwnStocks(const std::filesystem::path& file, TCustomStockData& data) {
    // Clears first, so a caller's earlier content cannot survive when the file is missing.
    TCustomStockFile::ClearData(data);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return true;
    return TCustomStockFile::LoadFromFile(file, data) == GroupFileStatus::Loaded;
}

// May append to `groups`, which invalidates references into that vector taken before the call.
TCustomStock& FirstGroup(TCustomStockData& data) {
    if (data.groups.empty()) {
        // The stored count starts at 0; Save sets it from the keys before writing.
        data.groups.push_back({platform::Utf8ToGb("自选股"), 0, {}});
        data.count = 1;
    }
    return data.groups.front();
}

TOwnStockChange Save(const std::filesystem::path& file, TCustomStockData& data) {
    TCustomStock& group = FirstGroup(data);
    // Both stored counts are taken from the vectors just before writing, so callers change `keys`
    // without keeping the counts in step.
    group.count = static_cast<std::int32_t>(group.keys.size());
    data.count = static_cast<std::int32_t>(data.groups.size());
    return TCustomStockFile::SaveToFile(file, data) ? TOwnStockChange::Done : TOwnStockChange::NotSaved;
}

}  // namespace

TOwnStockChange AddOwnStockToFile(const std::filesystem::path& file, std::int64_t code, TCustomStockData& data) {
    if (!ReadOwnStocks(file, data)) return TOwnStockChange::Unreadable;
    const std::vector<std::int64_t> none;
    // `none` is a named vector so that both branches are lvalues and `keys` binds without a copy.
    const std::vector<std::int64_t>& keys = data.groups.empty() ? none : data.groups.front().keys;
    // Tested before the duplicate check: with 149 keys the 150th is still added, with 150 even a
    // code already present returns Full.
    if (static_cast<int>(keys.size()) >= kMaxOwnStocks) return TOwnStockChange::Full;
    if (code == -1) return TOwnStockChange::NoSelection;
    if (std::find(keys.begin(), keys.end(), code) != keys.end()) return TOwnStockChange::Unchanged;
    FirstGroup(data).keys.push_back(code);
    return Save(file, data);
}

TOwnStockChange RemoveOwnStockFromFile(const std::filesystem::path& file, std::int64_t code, TCustomStockData& data) {
    // Returns before the file is read, so here `data` stays as the caller passed it.
    if (code == -1) return TOwnStockChange::NoSelection;
    if (!ReadOwnStocks(file, data)) return TOwnStockChange::Unreadable;
    if (data.groups.empty()) return TOwnStockChange::Unchanged;
    std::vector<std::int64_t>& keys = data.groups.front().keys;
    // Shifts the kept keys forward in their order, so every occurrence of the code goes in one
    // pass.
    const auto removed = std::remove(keys.begin(), keys.end(), code);
    if (removed == keys.end()) return TOwnStockChange::Unchanged;
    keys.erase(removed, keys.end());
    return Save(file, data);
}

}  // namespace velmora
