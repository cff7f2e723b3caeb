// Level-2 market lists and statistics: request bodies, reply decoding and merging.
#include "quote/hub/level2lists/Level2ListReplies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/Bytes.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/records/CodeField.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/hub/requests/RequestBody.h"

namespace velmora {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

constexpr std::size_t kListEntrySize = 160;   // 10 entries of 16 bytes
constexpr std::size_t kRankingItemSize = 18;  // code text, market, two 4-byte values
// A 4-byte time, the 10-byte security and two 4-byte values: 4 + 10 + 8 = 22. ReadMarketListItems
// checks the count against this size, so it must change together with the fields read there.
constexpr std::size_t kMarketListItemSize = 22;

// A request body: type, length (filled in when taken), then what `fill` writes.
template <typename Fill>
std::string Body(std::int32_t type, Fill&& fill) {
    TRequestBody body(type);
    fill(body.Out());
    return body.Take();
}

// The code goes into a field of fixed width with the market byte right behind it, the same layout
// ReadSec takes apart.
void WriteSec(ByteWriter& out, std::string_view code, std::uint8_t market) {
    out.FixedString(code, kCodeField);
    out.U8(market);
}

// Gives 0 without a lookup when the payload ended early. Callers cannot tell that 0 from a lookup
// result, so they test the reader itself once their items are read.
std::int64_t ReadSec(ByteReader& in, const TInnerCodeOf& innerCodeOf) {
    const std::string code = in.FixedString(kCodeField);
    const std::uint8_t market = in.U8();
    return in.Ok() ? innerCodeOf(code, market) : 0;
}

// Writes sizeof(T) bytes, lowest first, by shifting, so the stored block is the same whatever the
// byte order of the machine. `at` needs no alignment.
template <typename T>
void PutLe(std::uint8_t* at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

// Writes the 10 entries of one ranking list (16 bytes each: inner code, two 4-byte values as
// received) at `at`, after zero-filling the list.
void WriteRankingEntries(std::uint8_t* at, ByteReader& in, const TInnerCodeOf& innerCodeOf) {
    std::memset(at, 0, kListEntrySize);
    for (int i = 0; i < 10; ++i) {
        const std::int64_t code = ReadSec(in, innerCodeOf);
        const std::uint32_t first = in.U32();
        const std::uint32_t second = in.U32();
        // Entry 3, for example, starts at byte 48: inner code in 48-55, first value in 56-59,
        // second in 60-63.
        std::uint8_t* entry = at + static_cast<std::size_t>(i) * 16;
        PutLe(entry, static_cast<std::uint64_t>(code));
        PutLe(entry + 8, first);
        PutLe(entry + 12, second);
    }
}

// The items of 10022-10024: int32 time, sec, two 4-byte values.
struct TMarketListItem {
    std::int32_t time = 0;
    std::int64_t innerCode = 0;
    float first = 0;
    // Kept as raw bits because the meaning depends on the reply type: ApplyThresholdList takes
    // them as an integer for active stocks and as a float for the other two lists.
    std::uint32_t secondBits = 0;
};

// A count of 0 gives an empty vector, which is a valid answer that clears a list; nullopt means
// the payload does not hold what it announces.
std::optional<std::vector<TMarketListItem>> ReadMarketListItems(ByteReader& in, const TInnerCodeOf& innerCodeOf) {
    const std::int32_t n = in.I32();
    // The count is checked against the bytes left before the vector is sized, so a corrupt count
    // cannot cause a huge allocation.
    if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), kMarketListItemSize)) return std::nullopt;
    std::vector<TMarketListItem> items(static_cast<std::size_t>(n));
    for (auto& item : items) {
        item.time = in.I32();
        item.innerCode = ReadSec(in, innerCodeOf);
        item.first = in.F32();
        item.secondBits = in.U32();
    }
    if (!in.Ok()) return std::nullopt;
    return items;
}

// Decodes into a local vector and moves it into the table only after the last item was read, so a
// truncated reply leaves the industry's former list in place. Each item takes 14 bytes: the
// 10-byte security and a 4-byte price.
bool ApplyIndustryStocks(ByteReader& in, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf) {
    const int industry = IndustryIndexOf(in.FixedString(7));
    const std::int32_t n = in.I32();
    if (!in.Ok() || industry < 0 || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), 14)) return false;
    std::vector<TL2IndustryStocks> stocks(static_cast<std::size_t>(n));
    for (auto& stock : stocks) {
        stock.innerCode = ReadSec(in, innerCodeOf);
        stock.price = in.F32();
    }
    if (!in.Ok()) return false;
    lists.industryStocks[static_cast<std::size_t>(industry)] = std::move(stocks);
    return true;
}

// 10022, 10023, 10024: the list the reply's threshold names, its stamp and items.
// The list changed, or -1 when the reply names no list of the table or does not hold its items.
int ApplyThresholdList(std::int32_t type, ByteReader& in, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf) {
    // Stays -1 when no table entry matches. The threshold has to be read by type first, because
    // active stocks send an integer and the other two a float.
    int list = -1;
    if (type == kActiveStocksRequestType) {
        const std::int32_t threshold = in.I32();
        const auto& table = TLevel2MarketLists::kActivityThresholds;
        const auto* at = std::find(table.begin(), table.end(), threshold);
        list = at == table.end() ? -1 : static_cast<int>(at - table.begin());
    } else if (type == kBigDealStocksRequestType) {
        list = ReplyBigDealList(in.F32());
    } else {
        list = ReplyHandRateList(in.F32());
    }
    const std::int32_t stamp = in.I32();
    if (!in.Ok() || list < 0) return -1;
    // All items are decoded before a target is touched; stamp and items therefore change together
    // or not at all.
    auto items = ReadMarketListItems(in, innerCodeOf);
    if (!items) return -1;
    const auto index = static_cast<std::size_t>(list);
    if (type == kActiveStocksRequestType) {
        auto& target = lists.activeStocks[index];
        target.stamp = stamp;
        target.items.clear();
        for (const auto& item : *items)
            target.items.push_back({item.time, item.innerCode, item.first, static_cast<std::int32_t>(item.secondBits)});
    } else if (type == kBigDealStocksRequestType) {
        auto& target = lists.bigDeals[index];
        target.stamp = stamp;
        target.items.clear();
        for (const auto& item : *items)
            target.items.push_back({item.time, item.innerCode, item.first, std::bit_cast<float>(item.secondBits)});
    } else {
        auto& target = lists.highTurnover[index];
        target.stamp = stamp;
        target.items.clear();
        // The second value is scaled by 100 here, unlike in the big-deal branch: a received 0.05
        // is stored as 5.
        for (const auto& item : *items)
            target.items.push_back({item.time, item.innerCode, item.first, std::bit_cast<float>(item.secondBits) * 100});
    }
    return list;
}

bool ApplyLevel2Rankings(ByteReader& in, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf) {
    const std::int32_t groups = in.I32();
    if (!in.Ok() || groups < 0 || !in.CanHold(static_cast<std::uint64_t>(groups), 1 + 10 * kRankingItemSize)) return false;
    // Works on a copy that starts from the block held. Groups the reply does not mention keep
    // their entries, and a reply that breaks off changes nothing.
    TL2RankBlock block = lists.level2Rankings;
    for (std::int32_t g = 0; g < groups; ++g) {
        const std::uint8_t number = in.U8();
        // Numbers count from 1, so group 3 lands at byte 2 * 160 = 320. If a number occurs twice,
        // the later group overwrites the earlier one.
        if (number >= 1 && number <= 9) {
            WriteRankingEntries(block.data() + (number - 1u) * kListEntrySize, in, innerCodeOf);
        } else {
            // A group outside 1-9 must still be consumed, or the next group's number would be read
            // from the middle of this one.
            in.Skip(10 * kRankingItemSize);
        }
    }
    if (!in.Ok()) return false;
    lists.level2Rankings = block;
    return true;
}

bool ApplyAlerts(std::span<const std::uint8_t> payload, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf,
                 bool& replaced) {
    auto reply = DecodeAlertReply(payload, innerCodeOf);
    if (!reply || reply->alerts.empty()) return false;
    // Numbers below the hub's own next number were merged before; a reply that would leave a gap
    // after them waits for the one that fills it.
    if (reply->first < 0 || reply->first > lists.unusualNextNumber) return false;
    // With next number 120 and a reply of 8 alerts from 115, the first 5 are already held; merging
    // starts at index 5 and the next number becomes 115 + 8 = 123.
    const auto alreadyHeld = static_cast<int>(lists.unusualNextNumber - reply->first);
    const auto count = static_cast<std::int32_t>(reply->alerts.size());
    replaced = MergeAlerts(lists.unusualAlerts, reply->alerts, alreadyHeld) > 0;
    // The maximum keeps the number from going back when an old reply arrives late: 5 alerts from
    // 100 end at 105, and 120 stays.
    lists.unusualNextNumber = std::max(lists.unusualNextNumber, reply->first + count);
    return true;
}

// The bytes of one fixed block or list of items after the sec, by type.
template <typename T>
bool ReplaceList(SharedList<T>& list, ByteReader& in, std::int64_t n) {
    // Also catches a count the caller failed to read, since the reader remembers the failure. The
    // count is 64 bits wide so that both the 16-bit and the 32-bit counts of ApplyStockStat fit.
    if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), WireSize<T>())) return false;
    std::vector<T> items(static_cast<std::size_t>(n));
    for (auto& item : items) DecodeInto(in, item);
    if (!in.Ok()) return false;
    list.Replace(std::move(items));
    return true;
}

// Decodes into a local value first, so `block` is never left half overwritten by a short reply.
template <typename T>
bool ReadBlock(T& block, ByteReader& in) {
    T value{};
    DecodeInto(in, value);
    if (!in.Ok()) return false;
    block = value;
    return true;
}

// The flag is set only after the whole block was decoded; a failed reply leaves both the flag and
// the earlier block as they were.
template <typename T>
bool ReadStatBlock(T& block, bool& arrived, ByteReader& in) {
    if (!ReadBlock(block, in)) return false;
    arrived = true;
    return true;
}

// Merges received day records into the series held. False covers a malformed reply, an empty one
// and one that brings nothing new, so a caller must not read it as an error.
template <typename T>
bool MergeSeries(SharedList<T>& series, ByteReader& in) {
    // The count stands behind the first four bytes, which are stepped over and not used.
    in.Skip(4);
    const std::int32_t n = in.I32();
    if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), WireSize<T>())) return false;
    std::vector<T> incoming(static_cast<std::size_t>(n));
    for (auto& record : incoming) DecodeInto(in, record);
    if (!in.Ok() || incoming.empty()) return false;
    std::vector<T> merged = MergeDaySeries(series.Items(), incoming);
    // The comparison avoids replacing the list, and reporting a change, when the merge gives the
    // same records again.
    if (merged == series.Items()) return false;
    series.Replace(std::move(merged));
    return true;
}

}  // namespace

// Merges alerts in O(kept + incoming): the kept ones without a newer alert of their security and
// type keep their order, followed by the incoming ones that no later incoming alert replaces.
std::size_t MergeAlerts(TChangeStocks& kept, const TChangeStocks& incoming, int first) {
    constexpr std::int32_t kLastAlertTime = 150000;
    // One alert is kept per security and alert type; an alert's time, value and text play no part
    // in the match.
    struct Key {
        std::int64_t code;
        std::uint8_t type;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<std::int64_t>()(k.code) * 31 + k.type; }
    };
    std::unordered_map<Key, std::size_t, KeyHash> lastIncoming;  // key -> index of its last incoming alert
    // A negative `first` counts as 0. One at or past the end of `incoming` leaves the loops
    // nothing to do, and the function returns 0 with `kept` untouched.
    const std::size_t from = static_cast<std::size_t>(std::max(first, 0));
    for (std::size_t i = from; i < incoming.size(); ++i) {
        const TAlertStock& alert = incoming[i];
        // Alerts left out here never enter the map, so they neither remove a kept alert nor get
        // appended below. A time of exactly 150000 still passes.
        if (alert.time > kLastAlertTime || common::InnerCodeHigh(alert.innerCode) < 0) continue;
        lastIncoming[{alert.innerCode, alert.alertType}] = i;
    }
    if (lastIncoming.empty()) return 0;
    // The old alerts must go before the new ones are appended, because the new ones carry the same
    // keys and would be erased as well.
    const std::size_t replaced = std::erase_if(kept, [&](const TAlertStock& old) { return lastIncoming.contains({old.innerCode, old.alertType}); });
    for (std::size_t i = from; i < incoming.size(); ++i) {
        const TAlertStock& alert = incoming[i];
        auto at = lastIncoming.find({alert.innerCode, alert.alertType});
        // For incoming X, Y, X' where X and X' share a key, the map holds index 2 for that key and
        // 1 for Y; so Y and X' are appended, in that order, and X is dropped.
        if (at != lastIncoming.end() && at->second == i) kept.push_back(alert);
    }
    return replaced;
}

// The position of a row is the index into the industry stock lists, through IndustryIndexOf.
// Inserting or moving a row therefore changes which slot an industry uses, and the row count has
// to agree with kIndustryCount.
const std::array<TIndustry, kIndustryCount> kIndustries{{
    {"A", "农、林、牧、渔业"},
    {"B", "采掘业"},
    {"C0", "食品、饮料"},
    {"C1", "纺织、服装、皮毛"},
    {"C2", "木材、家具"},
    {"C3", "造纸、印刷"},
    {"C4", "石油、化学、塑胶、塑料"},
    {"C5", "电子"},
    {"C6", "金属、非金属"},
    {"C7", "机械、设备、仪表"},
    {"C8", "医药、生物制品"},
    {"C9", "其他制造业"},
    {"D", "电力、煤气及水的生产和供应业"},
    {"E", "建筑业"},
    {"F", "交通运输、仓储业"},
    {"G", "信息技术业"},
    {"H", "批发和零售贸易"},
    {"I", "金融、保险业"},
    {"J", "房地产业"},
    {"K", "社会服务业"},
    {"L", "传播与文化产业"},
    {"M", "综合类"},
    {"O", "其他类"},
}};

// Needs an exact match. The -1 for an unknown code makes ApplyIndustryStocks refuse the reply.
int IndustryIndexOf(std::string_view code) {
    for (std::size_t i = 0; i < kIndustries.size(); ++i)
        if (code == kIndustries[i].code) return static_cast<int>(i);
    return -1;
}

// An unknown threshold falls back to list 0. Replies do not use this function, because there an
// unknown threshold must be refused and not filed under the first list.
std::size_t ActivityListOf(std::int32_t threshold) {
    const auto& table = TLevel2MarketLists::kActivityThresholds;
    const auto* at = std::find(table.begin(), table.end(), threshold);
    return at == table.end() ? 0 : static_cast<std::size_t>(at - table.begin());
}

std::size_t BigDealListOf(std::int32_t threshold) {
    const auto& table = TLevel2MarketLists::kBigDealThresholds;
    const auto* at = std::find(table.begin(), table.end(), threshold);
    return at == table.end() ? 0 : static_cast<std::size_t>(at - table.begin());
}

// Compares doubles for equality, so the caller has to pass a value taken from the table; a
// computed rate that is off by the last bit ends up at list 0.
std::size_t HandRateListOf(double ratePercent) {
    const auto& table = TLevel2MarketLists::kHandRates;
    const auto* at = std::find(table.begin(), table.end(), ratePercent);
    return at == table.end() ? 0 : static_cast<std::size_t>(at - table.begin());
}

// The threshold comes back as a float while the table is searched for a whole number, hence the
// rounding. -1 tells ApplyThresholdList to drop the reply.
int ReplyBigDealList(float thresholdLots) {
    const std::int64_t rounded = SafeRound(thresholdLots);
    const auto& table = TLevel2MarketLists::kBigDealThresholds;
    const auto* at = std::find(table.begin(), table.end(), rounded);
    return at == table.end() ? -1 : static_cast<int>(at - table.begin());
}

int ReplyHandRateList(float rateFraction) {
    const auto& table = TLevel2MarketLists::kHandRates;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Allows for the float's rounding: the two rates match when they differ by less than
        // 0.000001 percent. A received 0.05f is about 5.0000000745 percent; against a table rate
        // of 5 that gives about -0.0745 here, which truncates to 0.
        const double difference = (table[i] - double(rateFraction) * 100) * 1e6;
        // A NaN or infinite rate matches no entry.
        if (std::isfinite(difference) && std::trunc(difference) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::string BuildRankingBlockRequest(std::uint16_t page) {
    return Body(kRankingBlockRequestType, [&](ByteWriter& out) { out.U16(page); });
}

std::string BuildIndustryStatsRequest() {
    return Body(kIndustryStatsRequestType, [](ByteWriter&) {});
}

std::string BuildLevel2RankingsRequest() {
    return Body(kLevel2RankingsRequestType, [](ByteWriter& out) { out.U8(1); });
}

std::string BuildIndustryStocksRequest(std::string_view industryCode) {
    // The code field is 7 bytes wide, as ApplyIndustryStocks expects it in the reply.
    return Body(kIndustryStocksRequestType, [&](ByteWriter& out) { out.FixedString(industryCode, 7); });
}

namespace {
template <typename Value>
std::string ThresholdRequest(std::int32_t type, Value value) {
    return Body(type, [&](ByteWriter& out) {
        out.U8(1);
        // The type of `value` alone picks the encoding. Anything but a float is written as an
        // int32, so passing a double would lose its fraction.
        if constexpr (std::is_same_v<Value, float>) {
            out.F32(value);
        } else {
            out.I32(value);
        }
        out.I32(-1);
        out.I32(100);
    });
}
}  // namespace

std::string BuildActiveStocksRequest(std::int32_t threshold) { return ThresholdRequest(kActiveStocksRequestType, threshold); }
std::string BuildBigDealStocksRequest(float thresholdLots) { return ThresholdRequest(kBigDealStocksRequestType, thresholdLots); }
std::string BuildHighTurnoverRequest(float rateFraction) { return ThresholdRequest(kHighTurnoverRequestType, rateFraction); }

// ApplyAlerts refuses a reply that begins above the hub's next number, so asking from a higher
// number than that gains nothing.
std::string BuildUnusualStocksRequest(std::int32_t nextNumber) {
    return Body(kUnusualStocksRequestType, [&](ByteWriter& out) {
        out.I32(nextNumber);
        out.I32(-1);
    });
}

// The dates are written as given, without checking their order, and `type` is not checked against
// the series ApplySeriesReply knows.
std::string BuildSeriesRequest(std::int32_t type, std::string_view code, std::uint8_t market, std::int32_t fromDate,
                               std::int32_t toDate) {
    return Body(type, [&](ByteWriter& out) {
        WriteSec(out, code, market);
        out.I32(fromDate);
        out.I32(toDate);
    });
}

std::string BuildStockStatRequest(std::int32_t type, std::string_view code, std::uint8_t market) {
    return Body(type, [&](ByteWriter& out) { WriteSec(out, code, market); });
}

std::string BuildMarketStatsRequest(std::int32_t type, std::uint8_t market) {
    return Body(type, [&](ByteWriter& out) { out.U8(market); });
}

bool ApplyRankingReply(std::span<const std::uint8_t> payload, TLevel2MarketLists& lists, const TInnerCodeOf& innerCodeOf) {
    ByteReader in(payload);
    const std::uint16_t page = in.U16();
    const std::int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), 1 + 10 * kRankingItemSize)) return false;
    // Only pages from kFirstRankingPage on, kRankingPages of them, have a slot; the subtraction
    // below relies on this test.
    const bool pageKept = page >= TLevel2MarketLists::kFirstRankingPage &&
                          page < TLevel2MarketLists::kFirstRankingPage + TLevel2MarketLists::kRankingPages;
    TRankingPageBlock block{};
    // Starting from the page held lets a reply carry just some of the 12 lists; the others keep
    // their entries.
    if (pageKept) block = lists.rankingPages[page - TLevel2MarketLists::kFirstRankingPage];
    for (std::int32_t l = 0; l < count; ++l) {
        const std::uint8_t number = in.U8();
        // List 12 begins at byte 11 * 160 = 1760. Lists of a page that is not kept are skipped
        // too, never written.
        if (pageKept && number >= 1 && number <= 12) {
            WriteRankingEntries(block.data() + (number - 1u) * kListEntrySize, in, innerCodeOf);
        } else {
            in.Skip(10 * kRankingItemSize);
        }
    }
    if (!in.Ok() || !pageKept) return false;
    lists.rankingPages[page - TLevel2MarketLists::kFirstRankingPage] = block;
    return true;
}

// Handles the market-wide lists by reply type. The ranking pages are not among them: they go
// through ApplyRankingReply, and their type ends in the default branch here without a change.
TListApplied ApplyLevel2ListReply(std::int32_t type, std::span<const std::uint8_t> payload, TLevel2MarketLists& lists,
                                  const TInnerCodeOf& innerCodeOf) {
    TListApplied applied;
    if (payload.empty()) return applied;
    ByteReader in(payload);
    switch (type) {
        case kIndustryStatsRequestType: {
            if (payload.size() <= 4) return applied;
            // The block starts after 4 leading bytes. A longer payload is cut at
            // kIndustryCapsSize; a shorter one overwrites only the beginning and leaves the
            // remaining bytes as they were.
            const std::size_t n = std::min(payload.size() - 4, kIndustryCapsSize);
            std::memcpy(lists.industryStats.data(), payload.data() + 4, n);
            applied.changed = true;
            break;
        }
        case kIndustryStocksRequestType: applied.changed = ApplyIndustryStocks(in, lists, innerCodeOf); break;
        case kActiveStocksRequestType:
        case kBigDealStocksRequestType:
        case kHighTurnoverRequestType: {
            const int list = ApplyThresholdList(type, in, lists, innerCodeOf);
            applied.changed = list >= 0;
            // ApplyThresholdList returns -1 on failure, which must not be cast to an unsigned
            // index. The 0 stored then means nothing unless `changed` is set.
            applied.list = applied.changed ? static_cast<std::size_t>(list) : 0;
            break;
        }
        case kLevel2RankingsRequestType: applied.changed = ApplyLevel2Rankings(in, lists, innerCodeOf); break;
        case kUnusualStocksRequestType:
            // Takes the whole payload and not the reader, because the alert texts are located by
            // position within it.
            applied.changed = applied.alertsChanged = ApplyAlerts(payload, lists, innerCodeOf, applied.alertsReplaced);
            break;
        default: break;
    }
    return applied;
}

// All or nothing: one broken alert discards the whole reply, so the numbering that ApplyAlerts
// derives from `first` and the alert count stays right.
std::optional<TAlertReply> DecodeAlertReply(std::span<const std::uint8_t> payload, const TInnerCodeOf& innerCodeOf) {
    // 4 + 10 + 1 + 4 + 1 = 20 bytes, the last being the text's zero byte. A count of 50 thus needs
    // at least 1000 bytes left.
    constexpr std::size_t kSmallestAlert = 4 + kSecSize + 1 + 4 + 1;  // with an empty text
    ByteReader in(payload);
    TAlertReply reply;
    reply.first = in.I32();
    const std::int32_t n = in.I32();
    if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), kSmallestAlert)) return std::nullopt;
    reply.alerts.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        TAlertStock alert;
        alert.time = in.I32();
        alert.innerCode = ReadSec(in, innerCodeOf);
        alert.alertType = in.U8();
        alert.value = in.F32();
        // Must come before the subspan, which needs a position that a failed read has not spoiled.
        if (!in.Ok()) return std::nullopt;
        // The text runs to its zero byte, which must lie inside the payload.
        const auto rest = payload.subspan(in.Position());
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        if (end == rest.end()) return std::nullopt;
        alert.text.assign(reinterpret_cast<const char*>(rest.data()), static_cast<std::size_t>(end - rest.begin()));
        // The search above worked on the payload and did not move the reader; this takes it past
        // the text and its zero byte to the next alert.
        in.Skip(alert.text.size() + 1);
        reply.alerts.push_back(std::move(alert));
    }
    if (!in.Ok()) return std::nullopt;
    return reply;
}

// `rest` is what follows the security in the reply. Three types fill a fixed block and set its
// arrived flag, three replace a whole list; a count of 0 empties that list.
bool ApplyStockStat(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock) {
    ByteReader in(rest);
    switch (type) {
        case kDealStatRequestType: return ReadStatBlock(stock.dealStat, stock.dealStatArrived, in);
        case kBigOrderStatRequestType: return ReadStatBlock(stock.bigOrderStat, stock.bigOrderStatArrived, in);
        case kBigCancelStatRequestType: return ReadStatBlock(stock.bigCancelStat, stock.bigCancelStatArrived, in);
        case kStockStatListRequestType: {
            const std::int32_t n = in.I32();
            return ReplaceList(stock.stockStats, in, n);
        }
        case kTractorStatListRequestType: {
            const std::int32_t n = in.I32();
            return ReplaceList(stock.tractorStats, in, n);
        }
        case kOrderChipRequestType: {
            // The count of this list is 16 bits wide, unlike the 32-bit counts of the two lists
            // above.
            const std::uint16_t n = in.U16();
            return ReplaceList(stock.orderChips, in, n);
        }
        default: return false;
    }
}

// Unlike the lists of ApplyStockStat, these series are merged with the days already held. False
// also means that the reply changed nothing.
bool ApplySeriesReply(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock) {
    ByteReader in(rest);
    switch (type) {
        case kHandRateRequestType: return MergeSeries(stock.handRates, in);
        case kInnerOuterRequestType: return MergeSeries(stock.innerOuter, in);
        case kTractorNumRequestType: return MergeSeries(stock.tractorNums, in);
        case kBigOrdersRequestType: return MergeSeries(stock.bigOrders, in);
        default: return false;
    }
}

std::optional<TMarketStats> DecodeMarketStats(std::int32_t type, std::span<const std::uint8_t> payload,
                                              const TInnerCodeOf& innerCodeOf) {
    TMarketStats stats;
    stats.type = type;
    // An empty payload is a valid answer with no items, distinct from the nullopt of a malformed
    // one.
    if (payload.empty()) return stats;
    ByteReader in(payload);
    // Steps over the leading byte; the count follows it.
    in.U8();
    const std::int32_t n = in.I32();
    if (!in.Ok() || n < 0) return std::nullopt;
    const auto count = static_cast<std::uint64_t>(n);
    if (type == kBigBuyStatsRequestType || type == kBigSellStatsRequestType) {
        // Three floats after the security; the size has to agree with the number of `values` the
        // loop reads.
        if (!in.CanHold(count, kSecSize + 12)) return std::nullopt;
        stats.bigTrades.resize(count);
        for (auto& item : stats.bigTrades) {
            item.innerCode = ReadSec(in, innerCodeOf);
            for (auto& v : item.values) v = in.F32();
        }
    } else if (type == kBigBidCancelStatsRequestType || type == kBigAskCancelStatsRequestType) {
        if (!in.CanHold(count, kSecSize + 8)) return std::nullopt;
        stats.bigCancels.resize(count);
        for (auto& item : stats.bigCancels) {
            item.innerCode = ReadSec(in, innerCodeOf);
            for (auto& v : item.values) v = in.F32();
        }
    } else if (type == kMarketTractorStatsRequestType) {
        // The smallest possible item, a security and an inner count of 0. What the inner lists
        // need is checked item by item below.
        if (!in.CanHold(count, kSecSize + 4)) return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i) {
            TMarketTractorStatItem item;
            item.innerCode = ReadSec(in, innerCodeOf);
            const std::int32_t m = in.I32();
            if (!in.Ok() || m < 0 || !in.CanHold(static_cast<std::uint64_t>(m), TTractorStat::kSize)) return std::nullopt;
            item.tractors.resize(static_cast<std::size_t>(m));
            for (auto& tractor : item.tractors) DecodeInto(in, tractor);
            stats.tractors.push_back(std::move(item));
        }
    } else {
        return std::nullopt;
    }
    if (!in.Ok()) return std::nullopt;
    return stats;
}

// For each stock bar of the range, the stock's change over its previous bar minus the index's
// change on the same day. Both series must be in ascending date order. An empty result means that
// the range or a matching index day is not there.
std::vector<float> BuildRelativeChange(const THisData2& stock, const THisData2& index, std::int32_t fromDate,
                                       std::int32_t toDate) {
    // Keeps the last eight decimal digits: 20240115 stays as it is, and 120240115 would give the
    // same day.
    auto dateOf = [](const THisData2& bars, std::size_t i) { return static_cast<std::int32_t>(bars.dates[i] % 100000000u); };
    // The first bar has no earlier close, so its own open stands in.
    auto closeBefore = [](const THisData2& bars, std::size_t i) { return i == 0 ? bars.open[0] : bars.close[i - 1]; };
    const std::size_t stockBars = stock.Size();
    std::size_t i = 0;
    while (i < stockBars && dateOf(stock, i) < fromDate) ++i;
    if (i == stockBars) return {};
    std::size_t end = i;
    while (end < stockBars && dateOf(stock, end) < toDate) ++end;
    // The stock needs a bar on or after `toDate`; a history that ends earlier gives no values at
    // all.
    if (end == stockBars) return {};
    // Both ends count. With bars on the 3rd, 4th and 8th and a range from the 4th to the 6th, i =
    // 1 and end = 2, so n = 2 and the bar of the 8th is included.
    const std::size_t n = end - i + 1;
    const std::size_t indexBars = index.Size();
    if (indexBars == 0 || dateOf(stock, i) < dateOf(index, 0)) return {};
    std::size_t k = 0;
    while (k < indexBars && dateOf(index, k) < dateOf(stock, i)) ++k;
    // The index must have a bar on the very day the stock's range begins; the nearest day is not
    // accepted.
    if (k == indexBars || dateOf(index, k) != dateOf(stock, i)) return {};
    std::vector<float> values(n);
    for (std::size_t l = 0; l < n; ++l) {
        // `k` only moves forward, so both series are walked once. Index days on which the stock
        // has no bar are passed over, while a stock day the index lacks ends the search with an
        // empty result.
        const std::int32_t day = dateOf(stock, i + l);
        while (k < indexBars && dateOf(index, k) != day) ++k;
        if (k == indexBars) return {};
        // A stock going from 10 to 10.5 while the index goes from 3000 to 3030 gives 1.05 - 1.01 =
        // 0.04, a fraction and not a percentage.
        values[l] = stock.close[i + l] / closeBefore(stock, i + l) - index.close[k] / closeBefore(index, k);
    }
    return values;
}

}  // namespace velmora
