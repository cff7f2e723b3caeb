// The news headlines, the private-placement files and the web services' page readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Bytes.h"
#include "quote/hub/DateTimeText.h"

namespace velmora {

// Posted to the private-placement window when one of its files arrived.
inline constexpr std::uint32_t WM_PRIVATEPLACEMENT_DATA = 1235;
// Posted to the web-quote home window when a web token arrived: time for its credit call.
inline constexpr std::uint32_t WM_WEB_TOKEN_ARRIVED = 1436;

// --- News headlines ---------------------------------------------------------------------------

// One headline of the broadcast line: name "[hh:nn]title" (or "[mm-dd hh:nn]title" for another
// day), value the link. Texts stay the bytes of the news file.
struct TNewsHeadline {
    std::string name;
    std::string link;
    bool operator==(const TNewsHeadline&) const = default;
};

// The headlines of a news text: CR and LF removed, "|" starting a new line; line 0 is not used,
// each following group of three lines is link, date and time, title. A time that does not parse
// counts as `now`; `now` also decides which times are today's.
std::vector<TNewsHeadline> ParseNewsList(std::string_view text, TDateTime now);

// --- Private placement ------------------------------------------------------------------------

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

// --- Web services -----------------------------------------------------------------------------

// The add-on program names of the add-on directory page, comma-separated: the last path part of
// each link's address, in page order. Only the text through the last "exe" is read; the names
// are converted from UTF-8 to GB2312.
std::string ParseAddOnList(std::string_view page);
// The text between the first "<token>" and the first "</token>" after it; empty without them.
std::string ParseWebToken(std::string_view page);
// Every byte but the unreserved ones (A-Z a-z 0-9 - _ . ~) as %XX.
std::string PercentEncode(std::string_view value);
// The credit call: base + "/Quenlo/tool/addcent.aspx?t=...&u=...&c=..." with each value
// percent-encoded.
std::string WebCreditAddress(std::string_view productServer, std::string_view token, std::string_view user,
                             int count);
// True only for the service's success answer: "1", blanks and line ends around it allowed.
bool IsWebCreditSuccess(std::string_view reply);

}  // namespace velmora
