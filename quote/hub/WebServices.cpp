// The news headlines, the private-placement files and the web services' page readers.
#include "quote/hub/WebServices.h"

#include <algorithm>

#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

namespace velmora {
namespace {

// Parses news text and web pages, reads and writes the private-placement records, and builds the
// credit call's address. The placement loaders unpack a file into memory and pass the plain bytes
// to the decoders, which return either a complete result or nothing. The encoders write the same
// field layout the decoders read, so the two sides must change together. The page readers work on
// views of their input and return copied strings.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The lines of a text whose line breaks are "|" (a final "|" ends the last line).
std::vector<std::string_view> BarLines(std::string_view text) {
    // The views point into `text`, which must outlive them. Empty lines are kept, since callers
    // find fields by position: "a||b|" gives "a", "" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        lines.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return lines;
}

constexpr std::size_t kNameCapacity = 50;
// The smallest possible entry, one with no items: a length byte and 50 name bytes, then a
// four-byte count, 55 bytes in all. It bounds the entry count before memory is reserved.
constexpr std::size_t kMinStatEntry = (kNameCapacity + 1) + 4;
// As above, but with a four-byte value and a one-byte item count: 56 bytes.
constexpr std::size_t kMinPlacementEntry = (kNameCapacity + 1) + 4 + 1;

TPrivatePlacementHolding ReadHolding(platform::ByteReader& in) {
    TPrivatePlacementHolding h;
    h.reportDate = in.I32();
    h.stockCode = in.I32();
    h.stockName = in.ShortString(11);
    h.shares = in.F32();
    h.ratio = in.F32();
    h.shareKind = in.U8();
    // Padding that keeps the next float on a four-byte boundary. The fields so far take 4 + 4 + 12
    // + 4 + 4 + 1 = 29 bytes, so this reaches 32; the skip after the rank ends the item at 40.
    in.Skip(3);
    h.added = in.F32();
    h.rank = in.U8();
    in.Skip(3);
    return h;
}

// Must mirror ReadHolding field by field, padding included, or every later item would be read from
// the wrong offset.
void WriteHolding(platform::ByteWriter& out, const TPrivatePlacementHolding& h) {
    out.I32(h.reportDate);
    out.I32(h.stockCode);
    out.ShortString(h.stockName, 11);
    out.F32(h.shares);
    out.F32(h.ratio);
    out.U8(h.shareKind);
    out.Zeros(3);
    out.F32(h.added);
    out.U8(h.rank);
    out.Zeros(3);
}

// The strings take 7 and 53 bytes with their length bytes, so the three floats start at 60 without
// padding and the item ends at 72.
TPrivatePlacementStock ReadStock(platform::ByteReader& in) {
    TPrivatePlacementStock s;
    s.code = in.ShortString(6);
    s.name = in.ShortString(52);
    s.shares = in.F32();
    s.ratio = in.F32();
    s.amount = in.F32();
    return s;
}

void WriteStock(platform::ByteWriter& out, const TPrivatePlacementStock& s) {
    out.ShortString(s.code, 6);
    out.ShortString(s.name, 52);
    out.F32(s.shares);
    out.F32(s.ratio);
    out.F32(s.amount);
}

std::optional<platform::MemoryStream> LoadPlain(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    std::error_code ec;
    // The error_code overload reports a failed file check as false instead of throwing. A missing
    // file, a failed load and empty content all give the same empty result.
    if (!std::filesystem::is_regular_file(file, ec) || !common::LoadPackedFile(file, plain) || plain.Empty())
        return std::nullopt;
    return plain;
}

}  // namespace

std::vector<TNewsHeadline> ParseNewsList(std::string_view text, TDateTime now) {
    std::string joined;
    joined.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') joined.push_back(c);
    const std::vector<std::string_view> lines = BarLines(joined);
    std::vector<TNewsHeadline> headlines;
    for (std::size_t i = 0; 3 * i + 3 < lines.size(); ++i) {
        const TDateTime when = ParseDateTime(lines[3 * i + 2]).value_or(now);
        const std::string time =
            DayNumber(when) == DayNumber(now) ? FormatHourMinute(when) : FormatMonthDayHourMinute(when);
        // The title and link are copied because the line views point into `joined`, which ends
        // with this function.
        headlines.push_back(
            {"[" + time + "]" + std::string(Trim(lines[3 * i + 3])), std::string(Trim(lines[3 * i + 1]))});
    }
    return headlines;
}

std::string_view PrivatePlacementServerName(TPrivatePlacementFileKind kind) {
    switch (kind) {
        case TPrivatePlacementFileKind::Placement: return "PrivatePlacement.dat";
        case TPrivatePlacementFileKind::Stat: return "PrivatePlacementStat.dat";
        case TPrivatePlacementFileKind::Stock: return "PrivatePlacementStock.Dat";
    }
    return {};
}

std::string_view PrivatePlacementSavedName(TPrivatePlacementFileKind kind) {
    // Only the stock file differs, in the case of its extension, which matters on a case-sensitive
    // file system.
    return kind == TPrivatePlacementFileKind::Stock ? std::string_view("PrivatePlacementStock.dat")
                                                     : PrivatePlacementServerName(kind);
}

std::optional<TPrivatePlacementList> TPrivatePlacementFile::DecodeList(std::span<const std::uint8_t> plain) {
    platform::ByteReader in(plain);
    const std::int32_t count = in.I32();
    // The count comes from the file, so it is tested against the content before the reserve; a
    // damaged count must not cause a huge allocation.
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kMinStatEntry)) return std::nullopt;
    TPrivatePlacementList list;
    list.entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TPrivatePlacementInfo info;
        info.name = in.ShortString(kNameCapacity);
        const std::int32_t n = in.I32();
        // The same test for the items, at 40 bytes each. One bad entry rejects the whole list, so
        // callers never get a partial one.
        if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), kPrivatePlacementHoldingSize))
            return std::nullopt;
        info.items.reserve(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) info.items.push_back(ReadHolding(in));
        if (!in.Ok()) return std::nullopt;
        list.entries.push_back(std::move(info));
    }
    return list;
}

std::optional<TPrivatePlacement> TPrivatePlacementFile::DecodePlacement(std::span<const std::uint8_t> plain) {
    platform::ByteReader in(plain);
    const std::int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kMinPlacementEntry))
        return std::nullopt;
    TPrivatePlacement placement;
    placement.entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TPrivatePlacementRec rec;
        rec.name = in.ShortString(kNameCapacity);
        rec.value = in.I32();
        const std::uint8_t n = in.U8();
        if (!in.CanHold(n, kPrivatePlacementStockSize)) return std::nullopt;
        rec.items.reserve(n);
        for (int k = 0; k < n; ++k) rec.items.push_back(ReadStock(in));
        // Covers the whole record: the name, value and item count read above have no check of
        // their own.
        if (!in.Ok()) return std::nullopt;
        placement.entries.push_back(std::move(rec));
    }
    return placement;
}

platform::Bytes TPrivatePlacementFile::EncodeList(const TPrivatePlacementList& list) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(static_cast<std::int32_t>(list.entries.size()));
    for (const auto& info : list.entries) {
        w.ShortString(info.name, kNameCapacity);
        w.I32(static_cast<std::int32_t>(info.items.size()));
        for (const auto& h : info.items) WriteHolding(w, h);
    }
    return out;
}

platform::Bytes TPrivatePlacementFile::EncodePlacement(const TPrivatePlacement& placement) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(static_cast<std::int32_t>(placement.entries.size()));
    for (const auto& rec : placement.entries) {
        w.ShortString(rec.name, kNameCapacity);
        w.I32(rec.value);
        // The item count is a single byte. Items beyond the 255th are left out without an error,
        // so 300 items are written as 255 and decoding does not give back the same record.
        const std::size_t n = std::min<std::size_t>(rec.items.size(), 255);
        w.U8(static_cast<std::uint8_t>(n));
        for (std::size_t k = 0; k < n; ++k) WriteStock(w, rec.items[k]);
    }
    return out;
}

std::optional<TPrivatePlacementList> TPrivatePlacementFile::LoadPrivatePlacementList(const std::filesystem::path& file) {
    // `plain` owns the bytes the decoder reads, so it has to live until decoding is done.
    auto plain = LoadPlain(file);
    return plain ? DecodeList(plain->Data()) : std::nullopt;
}

std::optional<TPrivatePlacement> TPrivatePlacementFile::LoadPrivatePlacement(const std::filesystem::path& file) {
    auto plain = LoadPlain(file);
    return plain ? DecodePlacement(plain->Data()) : std::nullopt;
}

std::string ParseAddOnList(std::string_view page) {
    // Only the text through each "exe" (and the character after it) is read.
    std::string kept;
    for (std::size_t at = page.find("exe"); at != std::string_view::npos; at = page.find("exe")) {
        // Four is "exe" plus the character after it; the min handles a page that ends right at
        // "exe". Text after the last "exe" is never appended.
        const std::size_t take = std::min(at + 4, page.size());
        kept.append(page.substr(0, take));
        page.remove_prefix(take);
    }
    kept = platform::Utf8ToGb(kept);
    std::string list;
    std::string_view rest(kept);
    constexpr std::string_view kOpen = "<a href=";
    for (std::size_t d = rest.find(kOpen); d != std::string_view::npos; d = rest.find(kOpen)) {
        // The link's text runs to its "</a>"; the last link, cut after its "exe", to the end.
        const std::size_t close = rest.find("</a>", d);
        const std::string_view link = rest.substr(d + kOpen.size(), close == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : close - d - kOpen.size());
        // Steps over the four characters of "</a>", or to the end when the link is not closed, so
        // that each pass moves forward and the loop ends.
        rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 4);
        const std::size_t http = link.find("http:");
        if (http == std::string_view::npos) continue;
        std::string_view address = link.substr(http);
        // Cut at the tag's ">" before looking for the last slash, since the link's visible text
        // may contain slashes too. An address ending in "tools/a.exe" then gives "a.exe".
        address = address.substr(0, address.find('>'));
        const std::size_t slash = address.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
        // An address that ends in a slash has no name part and would leave an empty entry in the
        // list.
        if (name.empty()) continue;
        if (!Trim(list).empty()) list += ',';
        list += name;
    }
    return list;
}

std::string ParseWebToken(std::string_view page) {
    constexpr std::string_view kOpen = "<token>", kClose = "</token>";
    const std::size_t open = page.find(kOpen);
    if (open == std::string_view::npos) return {};
    // Searching from behind the opening tag ignores an earlier closing tag and keeps the length
    // below from going negative. An empty token gives the same result as a missing one.
    const std::size_t close = page.find(kClose, open + kOpen.size());
    if (close == std::string_view::npos) return {};
    return std::string(page.substr(open + kOpen.size(), close - open - kOpen.size()));
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: where char is signed, a byte from 0x80 up would be negative, and
    // its shift would index outside kHex. Byte 0xB0 gives "%B0", a space "%20".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string WebCreditAddress(std::string_view productServer, std::string_view token, std::string_view user,
                             int count) {
    // Encoding each value keeps its own "&" or "=" from being read as part of the query: "a&b"
    // goes out as "a%26b". The server part is used as given.
    return std::string(productServer) + "/Quenlo/tool/addcent.aspx?t=" + PercentEncode(token) +
           "&u=" + PercentEncode(user) + "&c=" + PercentEncode(std::to_string(count));
}

// The whole trimmed reply must match, so "1" with a line end passes and "10" does not. Trim also
// removes NUL bytes at either end.
bool IsWebCreditSuccess(std::string_view reply) { return Trim(reply) == "1"; }

}  // namespace velmora
