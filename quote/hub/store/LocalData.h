// The local data store: folders and fixed-record cache files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/records/MarketListRecords.h"
#include "quote/hub/records/SecurityRecords.h"

namespace velmora {

// The start index and the tick count of each segment of a tick file ("Data\Deal2\..."), as it
// was last written.
struct TTickFileSegment {
    std::int32_t startIndex = 0;
    std::size_t ticks = 0;
    bool operator==(const TTickFileSegment&) const = default;
};
using TTickFileShape = std::vector<TTickFileSegment>;

// The local data store: the folder tree under the root folder and the plain fixed-record cache
// files of the hub (quote snapshots, per-security intraday and Level-2 caches, Level-2 market-list
// caches, Level-2 statistic histories).
//
// - Every path is resolved under the root folder through the platform's path table, so the
//   different spellings the system uses ("data\now", "Data\Now") reach one file; nothing depends
//   on the current directory.
// - Files are rewritten whole through a temporary file renamed over the old one: a failed write
//   keeps the previous file.
// - Readers trust no count: they read only the whole elements that lie in the file.
// - A per-security file is named after the security's code text, which must be 1-9 letters and
//   digits; anything else (the text comes from the server) is refused. Its folder comes from the
//   market byte: 1 "Sh", 2 "Sz", 7 "Fund"; any other market reads and writes nothing.
// Errors are never raised: readers and writers answer false and change nothing further.
// No lock of its own: the hub calls it under its table lock.
class TLocalData {
public:
    // `rootFolder` empty: the program's root folder.
    explicit TLocalData(std::filesystem::path rootFolder = {});

    const std::filesystem::path& RootFolder() const { return root_; }
    // The root folder with a trailing separator, as the hub hands it out.
    std::string GetRootPath() const;
    // A path of the system ("Data\Temp\L2Rank.dat") under this store's root folder.
    std::filesystem::path PathOf(std::string_view relative) const;

    // Creates the data folder tree under `rootFolder` (the root folder when empty), missing
    // parents included; false when a folder could not be made.
    static bool CreateFolders(const std::filesystem::path& rootFolder = {});
    static bool ForceFolder(const std::filesystem::path& folder);
    // Deletes every file of `folder` whose name matches `mask` ("*.dat"; "*.*" is every file),
    // read-only ones too. Sub-folders are neither entered nor deleted. Returns the files deleted.
    static int DeleteFiles(const std::filesystem::path& folder, std::string_view mask);
    // Deletes a file even when it is read-only; true when it is gone (or was never there).
    static bool DeleteFileForced(const std::filesystem::path& file);

    // Deletes the volatile files: snapshots, intraday and Level-2 caches, market-list caches,
    // info-mine lists and news data.
    void ClearTempData() const;
    // ClearTempData, then the day and 5-minute histories of Shanghai and Shenzhen.
    void ClearAllData() const;

    // Snapshot files ("data\now\allstock.dat", "data\now\allindex.dat"): no header, one element
    // per security in table order. Writing nothing leaves the old file; a missing file leaves
    // `blocks` as passed; otherwise `blocks` gets the whole elements present.
    bool WriteAllStockNow(std::span<const TAllStockNowData> blocks) const;
    bool ReadAllStockNow(std::vector<TAllStockNowData>& blocks) const;
    bool WriteAllIndexNow(std::span<const TAllIndexNowData> blocks) const;
    bool ReadAllIndexNow(std::vector<TAllIndexNowData>& blocks) const;

    // Per-security caches; readers act only when the file exists.
    bool ReadStockMinFile(TStockData& stock) const;  // now-block, minute block, quote time
    bool ReadIndexMinFile(TIndexData& index) const;
    bool WriteDealFile(const TStockData& stock) const;  // an empty deal list keeps the old file
    bool ReadDealFile(TStockData& stock) const;
    bool WriteL2MinuteFile(const TStockData& stock) const;
    bool ReadL2MinuteFile(TStockData& stock) const;
    bool WriteIndexL2MinuteFile(const TIndexData& index) const;
    bool WriteL2DealFile(const TStockData& stock) const;  // the tick segments
    // The same file, ending exactly as a whole write would leave it. When the file still holds
    // `written` (checked by its size) and the segments only grew at the end (the last one longer,
    // new ones after it), just the new ticks and segments are appended and the counts patched;
    // otherwise the file is written whole. `written` becomes the segments' shape (empty when the
    // write failed).
    bool WriteL2DealFile(const TStockData& stock, TTickFileShape& written) const;
    bool ReadL2DealFile(TStockData& stock) const;
    bool WritePriceDetailFile(const TStockData& stock) const;
    bool ReadPriceDetailFile(TStockData& stock) const;
    bool WriteCancelDetailFile(const TStockData& stock) const;  // buy side, then sell side
    bool ReadCancelDetailFile(TStockData& stock) const;
    bool WriteAveBidPrices(const TStockData& stock) const;
    bool WriteAveOfferPrices(const TStockData& stock) const;
    bool WriteAveBidVolumes(const TStockData& stock) const;
    bool WriteAveOfferVolumes(const TStockData& stock) const;
    // Level-2 statistic histories: Shanghai and Shenzhen only.
    bool WriteHandRateHistory(const TStockData& stock) const;
    bool WriteInnerOuterHistory(const TStockData& stock) const;
    bool WriteTractorNumHistory(const TStockData& stock) const;
    bool WriteBigOrderHistory(const TStockData& stock) const;

    // Level-2 market-list caches in "Data\Temp": each list with the int32 stamp the hub keeps
    // beside it. Readers change nothing when the file is missing.
    bool WriteActivityStocks(std::int32_t threshold, std::int32_t stamp, const std::vector<THighActivityStocks>& list) const;
    bool ReadActivityStocks(std::int32_t threshold, std::int32_t& stamp, std::vector<THighActivityStocks>& list) const;
    bool WriteBigDealStocks(std::int32_t threshold, std::int32_t stamp, const std::vector<TBigDealStocks>& list) const;
    bool ReadBigDealStocks(std::int32_t threshold, std::int32_t& stamp, std::vector<TBigDealStocks>& list) const;
    // `rate` in percent (0.01 ... 0.2); the file is named after rate x 100 rounded.
    bool WriteHandRateStocks(std::int32_t stamp, const std::vector<THighHandRateStocks>& list, double rate) const;
    bool ReadHandRateStocks(std::int32_t& stamp, std::vector<THighHandRateStocks>& list, double rate) const;
    bool WriteIndustryRank(const TL2IndustryList& lists) const;
    bool ReadIndustryRank(TL2IndustryList& lists) const;
    bool WriteIndustryCaps(const TIndustryCapsBlock& block) const;
    bool ReadIndustryCaps(TIndustryCapsBlock& block) const;
    bool WriteL2Rank(const TL2RankBlock& block) const;
    bool ReadL2Rank(TL2RankBlock& block) const;
    // Alert files: marker -1, the next alert number, the count, then per alert its 17 fixed bytes
    // and its text as zero-terminated bytes. Readers empty the list and zero the number first.
    bool WriteAttackAlerts(std::int32_t nextNumber, const TChangeStocks& alerts) const;
    bool ReadAttackAlerts(std::int32_t& nextNumber, TChangeStocks& alerts) const;
    bool ReadUnusualAlerts(std::int32_t& nextNumber, TChangeStocks& alerts) const;

    // A code text a per-security file may be named after: 1-9 ASCII letters and digits.
    static bool IsSafeCodeText(std::string_view code);

private:
    std::filesystem::path root_;
};

// Makes the root folder the current directory, for code that still opens relative paths. The
// store itself never relies on it. False when the directory could not be changed.
bool ResetCurrentFolder();

}  // namespace velmora
