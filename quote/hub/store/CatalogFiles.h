// The board catalogs and the boards each security belongs to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/BoardCatalogFiles.h"
#include "common/Tickerbook.h"

// The board catalogs ("system\catas.dat") and the boards each security belongs to
// ("system\stocks.dat"), both compressed containers stored as the market server sends them.
namespace velmora {

using common::TBoardCatalog;
using common::TBoardCatalogs;

// One member entry of stocks.dat: int32 security number, byte kind, uint16 n, n uint32 catalog ids.
struct TL2StockInfo {
    std::int64_t InnerCode = 0;
    std::uint8_t Kind = 0;
    std::vector<std::int32_t> CatalogIds;
    bool operator==(const TL2StockInfo&) const = default;
};
using TL2StockInfos = std::vector<TL2StockInfo>;

// The boards of one security, with their names.
struct TL2ModulInfo {
    std::int64_t InnerCode = 0;
    std::int32_t Count = 0;
    std::vector<std::int32_t> CatalogIds;
    std::vector<std::string> CatalogNames;
    bool operator==(const TL2ModulInfo&) const = default;
};

using common::DecodeCatalogs;
// Security numbers stay as they are; the catalog object turns them into inner codes. A cut last
// entry is dropped.
TL2StockInfos DecodeCatalogMembers(std::span<const std::uint8_t> plain);

// Which boards a security belongs to and which securities a board holds. Safe from any thread:
// the hub reloads it on the channel thread while windows ask it.
class TF10ModulAndStock {
public:
    // The code table that turns the security numbers of stocks.dat into inner codes.
    void SetTickerbook(std::shared_ptr<const common::ITickerbook> tickerbook);

    // Reads folder / "catas.dat" and folder / "stocks.dat". A missing or damaged file gives an
    // empty list.
    void LoadFromFolder(const std::filesystem::path& folder);
    void ReadCatalogFile(const std::filesystem::path& file);
    void ReadStockFile(const std::filesystem::path& file);
    void Clear();

    // The queries replace what `list` held.
    // The boards of the first member entry of that kind and security (nothing when none); a
    // board unknown in that kind has an empty name.
    void GetStockModules(std::uint8_t kind, std::vector<TL2ModulInfo>& list, std::int64_t innerCode) const;
    // The name of the first catalog of that kind and id; false (name unchanged) when there is none.
    bool GetCatalogName(std::int32_t id, std::uint8_t kind, std::string& name) const;
    // Members of that kind in the catalog or any catalog below it, in member order, each once.
    void GetCatalogStocks(std::int32_t catalogId, std::uint8_t kind, std::vector<std::int64_t>& list) const;
    // Catalogs of that kind (names cut to 50 bytes); only those of `level` when it is above 0,
    // none when it is negative.
    void GetCatalogs(int level, std::uint8_t kind, TBoardCatalogs& list) const;

    TBoardCatalogs Catalogs() const;
    TL2StockInfos Members() const;

private:
    bool FindName(std::int32_t id, std::uint8_t kind, std::string& name) const;  // lock held

    mutable std::mutex lock_;
    std::shared_ptr<const common::ITickerbook> tickerbook_;
    TBoardCatalogs catalogs_;
    TL2StockInfos members_;
};

}  // namespace velmora
