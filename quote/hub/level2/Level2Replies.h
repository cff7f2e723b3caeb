// Decoding of the Level-2 replies of one security and what each changes in the security's record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quote/hub/records/SecurityRecords.h"

// Every decoder checks each count and length against the bytes present: a short or lying reply
// decodes to nothing and so changes nothing. The hub calls the Apply functions under its table
// lock; they touch nothing but the record or list given.
namespace velmora {

// --- Ticks and tick segments --------------------------------------------------------------------

// Reply of 10014: the ticks from `start` on, volumes as sent (lots).
struct TTickReply {
    std::string code;
    std::uint8_t market = 0;
    std::int32_t start = 0;
    std::vector<TL2FullTrans> ticks;
};
// Nothing when the reply announces no ticks, holds fewer bytes than its ticks need or has a tick
// time past 235959 (hhmmss).
std::optional<TTickReply> DecodeTickReply(std::span<const std::uint8_t> data);

struct TTickWindow {
    std::int32_t start = 0;
    std::int32_t count = 0;
    bool operator==(const TTickWindow&) const = default;
};

// The most ticks a day can hold: no reply places a tick at or past this index.
inline constexpr std::int64_t kMaxDayTicks = 4'000'000;

// True when `reply` answers the request for the window `asked` (a negative start asks for the
// newest `count`): at most `count` ticks, from the start asked for on and within the window, and
// within a day. A reply past these would make the window arithmetic overflow and the back-fill
// ask for ticks no day holds.
bool TickReplyAnswers(const TTickReply& reply, TTickWindow asked);

// The window a request for `count` ticks from `start` must ask for: nothing when the segment
// holding `start` reaches the window's end; otherwise from that segment's end to the window's end,
// widened up to the next segment (at most kTickStep ticks) while shorter than kTickStep. A negative
// start, or one no segment starts at or before, goes out unchanged.
std::optional<TTickWindow> MissingTickWindow(const TL2FullTransAll& segments, std::int32_t count, std::int32_t start);

// The next back-fill step: up to kTickStep ticks before the newest segment, not reaching back into
// the segment before it; nothing when there are no segments or the newest starts at 0.
std::optional<TTickWindow> BackFillWindow(const TL2FullTransAll& segments);

// Inserts the ticks (volumes already in shares) as a segment starting at `start` and joins it
// with every neighbour it reaches. Nothing happens when the newest segment already covers them.
// Returns how many tick positions the segments cover now that they did not cover before.
std::int64_t MergeTickSegment(TL2FullTransAll& segments, std::int32_t start, std::vector<TL2FullTrans> ticks);

// The deal list from the newest segment's ticks. Shenzhen: one deal per tick. Shanghai: a run of
// ticks each in the same five-second block as the one before becomes one deal with the last
// tick's time and price and the run's volume. A tick whose direction has its top bit set makes a
// sell-initiated deal (time + kSellInitiatedTime).
std::vector<TDealData> BuildDealList(const TL2FullTransList& ticks, bool shanghai);

// How a tick reply rebuilds the deal list: not at all (Shanghai while the Level-2 preference is
// on), five-second runs (Shanghai) or one deal per tick (Shenzhen).
enum class TDealRebuild : std::uint8_t { None, Shanghai, Shenzhen };

// A tick reply merged into a copy of the segments held: the new segments (sharing what did not
// change), the positions they newly cover and, when the newest segment changed and `rebuild` asks
// for it, the new deal list.
struct TTickMerge {
    TL2FullTransAll segments;
    std::int64_t added = 0;
    std::optional<std::vector<TDealData>> deals;
};
TTickMerge MergeTickReply(const TL2FullTransAll& held, std::int32_t start, std::vector<TL2FullTrans> ticks,
                          TDealRebuild rebuild);

// The window [start, start + count) of the day's ticks, zero-filled where no segment holds them,
// and the number of ticks known (the newest segment's end). A negative start counts back from
// that end. No segments: an empty window and `total` unchanged.
std::vector<TL2FullTrans> CopyTickWindow(const TL2FullTransAll& segments, std::int32_t count, std::int32_t start,
                                         std::int32_t& total);

// --- Deals by price and cancellations -----------------------------------------------------------

// Reply of 10015; nothing unless it holds at least one item and all it announces.
std::optional<std::vector<TL2PriceTrans>> DecodePriceLevelReply(std::span<const std::uint8_t> data);

// Reply of 10016: side (0 buy, else sell), first index and the items (volumes in lots).
struct TCancelReply {
    std::uint8_t side = 0;
    std::int32_t start = 0;
    std::vector<TL2CancelDetail> items;
};
// Nothing unless it holds at least one item and all it announces, and start is not negative.
std::optional<TCancelReply> DecodeCancelReply(std::span<const std::uint8_t> data);

// The most cancellations one side may hold; a reply placing items beyond it is ignored.
inline constexpr std::int64_t kMaxCancelDetails = 4'000'000;

// The side's list becomes `start + n` long (zero items between the old end and start), the
// items from start on replaced; volumes x `lot`. False, and nothing changed, past kMaxCancelDetails.
bool ApplyCancelReply(TStockData& stock, const TCancelReply& reply, float lot);

// --- Order queues ---------------------------------------------------------------------------------

// Reply of 10019: the bid block, then the ask block, each a header and its entries.
struct TBestQueueBlock {
    TL2OrderQueueHeader header;
    std::vector<TL2SubOrder> entries;
};
struct TBestQueueReply {
    TBestQueueBlock bid;
    TBestQueueBlock ask;
};
// Nothing for 30 bytes or less, or when a block runs past the end.
std::optional<TBestQueueReply> DecodeBestQueueReply(std::span<const std::uint8_t> data);
// Each block with entries replaces its queue; one without entries empties it, header zeroed.
void ApplyBestQueues(TStockData& stock, const TBestQueueReply& reply);

// Reply of 10106. `countsAgree` is false when the repeated counts differ from the first ones.
struct TOrderQueueReply {
    bool countsAgree = true;
    std::vector<TSZTransAllDataItem> bids;
    std::vector<TSZTransAllDataItem> asks;
};
// Nothing when a count is negative or an item runs past the end.
std::optional<TOrderQueueReply> DecodeOrderQueueReply(std::span<const std::uint8_t> data);
// Both lists replaced; both empty when the counts disagree.
void ApplyOrderQueues(TSZTransAllData& queues, const TOrderQueueReply& reply);

// Reply of 10202: the 16-byte header and its entries.
struct TOrderDetailReply {
    TL2OrderQueueHisHeader header;
    std::vector<TL2SubOrderHis> entries;
};
// Nothing when the header is cut short or the entries run past the end.
std::optional<TOrderDetailReply> DecodeOrderDetailReply(std::span<const std::uint8_t> data);
// Pair 1-3 owns slots 2p-1 (reply side not 0) and 2p (side 0); the chosen slot's entries are
// replaced, its header zeroed when there are none. Other pair numbers change nothing.
void ApplyOrderDetails(TStockData& stock, int pair, const TOrderDetailReply& reply);

// --- Related quotes ---------------------------------------------------------------------------------

// Reply of 10105; nothing unless it holds at least one item and all it announces.
std::optional<std::vector<TSZFullTransReturnItem>> DecodeRelatedQuoteReply(std::span<const std::uint8_t> data);
// The inner code of a code text and market (0 when unknown).
using TInnerCodeOf = std::function<std::int64_t(const std::string& code, std::uint8_t market)>;
// Every entry of the item's list (1-4) with the item's inner code takes the item's values; items of
// other list numbers or unknown securities are skipped.
void ApplyRelatedQuotes(TSZRelationStockData& related, std::span<const TSZFullTransReturnItem> items,
                        const TInnerCodeOf& innerCodeOf);

}  // namespace velmora
