// The private-placement files: their records, names and readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace velmora {

// 40-byte item of "PrivatePlacementStat.dat": one holding of an investor at a report date.
struct TPrivatePlacementHolding {
    std::int32_t reportDate = 0;  // yyyymmdd
    std::int32_t stockCode = 0;   // the six digits as a number
    std::string stockName;        // at most 11 bytes
    float shares = 0;
    float ratio = 0;              // percent
    std::uint8_t shareKind = 0;   // 1 A shares in circulation, other B shares
    float added = 0;              // newly bought or added shares
    std::uint8_t rank = 0;        // among the ten largest holders of circulating shares
    bool operator==(const TPrivatePlacementHolding&) const = default;
};
inline constexpr std::size_t kPrivatePlacementHoldingSize = 40;

// 72-byte item of "PrivatePlacement.dat" and "PrivatePlacementStock.dat".
struct TPrivatePlacementStock {
    std::string code;  // at most 6 bytes
    std::string name;  // at most 52 bytes
    float shares = 0;
    float ratio = 0;   // percent
    float amount = 0;  // shown in units of 10,000
    bool operator==(const TPrivatePlacementStock&) const = default;
};
inline constexpr std::size_t kPrivatePlacementStockSize = 72;

struct TPrivatePlacementInfo {
    std::string name;  // at most 50 bytes
    std::vector<TPrivatePlacementHolding> items;
    bool operator==(const TPrivatePlacementInfo&) const = default;
};
struct TPrivatePlacementList {
    std::vector<TPrivatePlacementInfo> entries;
    bool operator==(const TPrivatePlacementList&) const = default;
};

struct TPrivatePlacementRec {
    std::string name;  // at most 50 bytes
    std::int32_t value = 0;
    std::vector<TPrivatePlacementStock> items;  // at most 255
    bool operator==(const TPrivatePlacementRec&) const = default;
};
struct TPrivatePlacement {
    std::vector<TPrivatePlacementRec> entries;
    bool operator==(const TPrivatePlacement&) const = default;
};

// The three private-placement files, as the server names them and as they are saved.
enum class TPrivatePlacementFileKind : std::uint8_t { Placement, Stat, Stock };
std::string_view PrivatePlacementServerName(TPrivatePlacementFileKind kind);  // "PrivatePlacementStock.Dat" ...
std::string_view PrivatePlacementSavedName(TPrivatePlacementFileKind kind);   // "PrivatePlacementStock.dat" ...

// Readers of the files: the plain content, or a compressed container (file or stream). Nothing
// when the content is damaged (counts or items that do not fit it).
class TPrivatePlacementFile {
public:
    static std::optional<TPrivatePlacementList> DecodeList(std::span<const std::uint8_t> plain);
    static std::optional<TPrivatePlacement> DecodePlacement(std::span<const std::uint8_t> plain);
    static platform::Bytes EncodeList(const TPrivatePlacementList& list);
    static platform::Bytes EncodePlacement(const TPrivatePlacement& placement);
    static std::optional<TPrivatePlacementList> LoadPrivatePlacementList(const std::filesystem::path& file);
    static std::optional<TPrivatePlacement> LoadPrivatePlacement(const std::filesystem::path& file);
};

}  // namespace velmora
