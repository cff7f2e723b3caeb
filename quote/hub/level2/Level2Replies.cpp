// Decodes the Level-2 replies of one security and merges them into its record.
#include "quote/hub/level2/Level2Replies.h"

#include <algorithm>

#include "platform/Bytes.h"
#include "quote/hub/level2/Level2Requests.h"
#include "quote/hub/records/CodeField.h"

namespace velmora {
namespace {

using platform::ByteReader;

// Most decoders here skip this field; DecodeTickReply reads it, because its caller gets code and
// market back.
constexpr std::size_t kSecField = 10;      // code text and market
// A best-queue reply must be longer than this; one of exactly 30 bytes is refused.
constexpr std::size_t kBestQueueMinimum = 30;
constexpr std::size_t kOrderDetailGap = 2;  // bytes between the header and the entries
// The latest hhmmss a tick may carry; a reply with a later one is refused before any arithmetic.
constexpr std::uint32_t kLastTickTime = 235959;

// Reads a count and checks that the bytes left hold that many records of `size` bytes.
std::optional<std::int32_t> CheckedCount(ByteReader& in, std::size_t size) {
    // The negative test comes before the unsigned cast, which would turn -1 into a huge count.
    // Callers may size a list by the result, since the bytes for it are known to be there.
    const std::int32_t n = in.I32();
    if (!in.Ok() || n < 0 || !in.CanHold(static_cast<std::uint64_t>(n), size)) return std::nullopt;
    return n;
}

// A joined segment: the earlier one's ticks, then the later one's ticks past the earlier one's end.
void JoinInto(TL2FullTransAllItem& earlier, const TL2FullTransAllItem& later) {
    // A later segment that ends inside the earlier one adds nothing.
    if (later.EndIndex() <= earlier.EndIndex()) return;
    // The segments must touch or overlap, or this difference would be negative. With the earlier
    // one covering 0 to 10 and the later 8 to 15, ends excluded, 2 ticks are skipped and 5
    // appended. Where both hold a tick, the earlier segment's copy stays.
    const auto skip = static_cast<std::size_t>(earlier.EndIndex() - later.startIndex);
    earlier.ticks.Mutate([&](std::vector<TL2FullTrans>& ticks) {
        ticks.insert(ticks.end(), later.ticks.begin() + static_cast<std::ptrdiff_t>(skip), later.ticks.end());
    });
}

// Counts ticks held, not the index range: gaps between segments do not count. MergeTickSegment
// takes the difference of two such sums as its result.
std::int64_t CoveredTicks(const std::vector<TL2FullTransAllItem>& segments) {
    std::int64_t covered = 0;
    for (const auto& segment : segments) covered += static_cast<std::int64_t>(segment.ticks.Size());
    return covered;
}

// The top bit of direction carries the side; the other bits are ignored here.
bool SellInitiated(const TL2FullTrans& tick) { return (tick.direction & 0x80) != 0; }

// The side travels inside the deal's time: a sell-initiated deal has kSellInitiatedTime added. The
// volume is passed separately because a Shanghai deal sums several ticks.
TDealData DealOf(const TL2FullTrans& tick, float volume) {
    const auto time = static_cast<std::int32_t>(tick.time);
    return {SellInitiated(tick) ? time + kSellInitiatedTime : time, tick.price, volume};
}

TBestQueueBlock DecodeBestQueueBlock(ByteReader& in) {
    TBestQueueBlock block;
    DecodeInto(in, block.header);
    if (in.Ok() && in.CanHold(block.header.entryCount, TL2SubOrder::kSize))
        block.entries = DecodeList<TL2SubOrder>(in, block.header.entryCount);
    else
        in.Fail();
    return block;
}

// A block without entries empties the queue and resets its header too, so no old header stays
// beside an empty list.
void ApplyBestQueueBlock(TL2OrderQueueTrans& queue, const TBestQueueBlock& block) {
    if (block.header.entryCount > 0) {
        queue.header = block.header;
        queue.entries.Replace(block.entries);
    } else {
        queue.header = {};
        queue.entries.Clear();
    }
}

std::optional<std::vector<TSZTransAllDataItem>> DecodeTransAllItems(ByteReader& in, std::int32_t count) {
    // The count is used unchecked, so the caller must first have ruled out negative values and
    // tested it against the bytes left.
    std::vector<TSZTransAllDataItem> items(static_cast<std::size_t>(count));
    for (auto& item : items)
        if (!DecodeTransAllItem(in, item)) return std::nullopt;
    return items;
}

// Applies set to each entry whose inner code equals the given one, not just the first match.
// Without a match the values stay as they are.
template <typename Entry>
void SetEntryValues(SharedList<Entry>& entries, std::int64_t code, const TInnerCodeOf& innerCodeOf,
                    const std::function<void(Entry&)>& set) {
    entries.Mutate([&](std::vector<Entry>& list) {
        for (auto& entry : list)
            if (innerCodeOf(TextOf(entry.code), entry.market) == code) set(entry);
    });
}

}  // namespace

// --- Ticks ----------------------------------------------------------------------------------------

std::optional<TTickReply> DecodeTickReply(std::span<const std::uint8_t> data) {
    // Refuses a reply without ticks as well as a damaged one. Whether it fits the request is left
    // to TickReplyAnswers.
    ByteReader in(data);
    TTickReply reply;
    reply.code = in.FixedString(kCodeField);
    reply.market = in.U8();
    reply.start = in.I32();
    const auto n = CheckedCount(in, TL2FullTrans::kSize);
    if (!n || *n == 0) return std::nullopt;
    reply.ticks = DecodeList<TL2FullTrans>(in, *n);
    // The bound also keeps the cast to a signed time in DealOf in range. It checks only the upper
    // limit, not that the minutes and seconds are valid.
    const bool timesInDay = std::all_of(reply.ticks.begin(), reply.ticks.end(),
                                        [](const TL2FullTrans& tick) { return tick.time <= kLastTickTime; });
    if (!timesInDay) return std::nullopt;
    return reply;
}

bool TickReplyAnswers(const TTickReply& reply, TTickWindow asked) {
    const auto n = static_cast<std::int64_t>(reply.ticks.size());
    // Summed in 64 bits, since start comes from the reply and could overflow 32.
    const std::int64_t end = std::int64_t{reply.start} + n;
    if (reply.start < 0 || n > asked.count || end > kMaxDayTicks) return false;
    // A negative asked.start sets no position, so any range is accepted. Otherwise the reply must
    // lie inside the window: for start 100 and count 50, 30 ticks from 120 fit, but 31 do not.
    return asked.start < 0 || (reply.start >= asked.start && end <= std::int64_t{asked.start} + asked.count);
}

// Finds what still has to be fetched for a wanted range; nothing means it is already held. A
// negative start is passed on unchanged.
std::optional<TTickWindow> MissingTickWindow(const TL2FullTransAll& segments, std::int32_t count, std::int32_t start) {
    if (start < 0) return TTickWindow{start, count};
    const auto& list = segments.Items();
    // The segment holding `start`, or the last one before it.
    const auto after = std::find_if(list.begin(), list.end(),
                                    [&](const TL2FullTransAllItem& s) { return s.startIndex > start; });
    // True for an empty list too. It must come before std::prev, which has no element to step back
    // to here.
    if (after == list.begin()) return TTickWindow{start, count};
    const auto& held = *std::prev(after);
    const std::int64_t wantedEnd = static_cast<std::int64_t>(start) + count;
    if (held.EndIndex() >= wantedEnd) return std::nullopt;
    // Fetching starts where the held segment ends, or at start when that segment ends before it.
    // With 0 to 100 held and 100 ticks wanted from 50, the window is 100 to 150.
    const std::int64_t from = std::max<std::int64_t>(held.EndIndex(), start);
    std::int64_t wanted = wantedEnd - from;
    // A short request before a later segment is resized to the gap, at most kTickStep. It may
    // grow, so that one reply closes the gap, or shrink, so that ticks already held are not
    // fetched again.
    if (wanted < kTickStep && after != list.end()) wanted = std::min<std::int64_t>(after->startIndex - from, kTickStep);
    return TTickWindow{static_cast<std::int32_t>(from), static_cast<std::int32_t>(wanted)};
}

// Gives the stretch just before the newest segment, at most kTickStep ticks. Once each reply is
// merged, the next call reaches further back, until the newest segment starts at 0 and nothing is
// returned.
std::optional<TTickWindow> BackFillWindow(const TL2FullTransAll& segments) {
    const auto& list = segments.Items();
    if (list.empty() || list.back().startIndex <= 0) return std::nullopt;
    const std::int32_t newest = list.back().startIndex;
    std::int64_t from = std::max(newest - kTickStep, 0);
    // Stops at the end of the segment before: with the newest starting at 500 and that one ending
    // at 450, no more than 450 to 500 is asked for.
    if (list.size() >= 2 && from < list[list.size() - 2].EndIndex()) from = list[list.size() - 2].EndIndex();
    if (from >= newest) return std::nullopt;
    return TTickWindow{static_cast<std::int32_t>(from), static_cast<std::int32_t>(newest - from)};
}

// Returns how many ticks were gained, not how many came. The segments stay sorted by start, with
// at least one missing tick between neighbours.
std::int64_t MergeTickSegment(TL2FullTransAll& segments, std::int32_t start, std::vector<TL2FullTrans> ticks) {
    if (ticks.empty() || start < 0) return 0;
    const std::int64_t end = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(ticks.size());
    if (!segments.Empty()) {
        const auto& newest = segments.Back();
        // A reply already inside the newest segment returns before Mutate, so the stored list is
        // not touched at all.
        if (start >= newest.startIndex && newest.EndIndex() >= end) return 0;
    }
    return segments.Mutate([&](std::vector<TL2FullTransAllItem>& list) {
        const std::int64_t before = CoveredTicks(list);
        auto at = std::find_if(list.begin(), list.end(),
                               [&](const TL2FullTransAllItem& s) { return s.startIndex >= start; });
        // An index, because insert and erase invalidate iterators. An equal start is inserted
        // before the held segment, which then counts as a later neighbour and is joined.
        auto i = static_cast<std::size_t>(at - list.begin());
        list.insert(at, TL2FullTransAllItem{start, TL2FullTransList(std::move(ticks))});
        // The later neighbours it reaches (a long reply may reach past more than one).
        while (i + 1 < list.size() && list[i].EndIndex() >= list[i + 1].startIndex) {
            JoinInto(list[i], list[i + 1]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
        // One earlier neighbour is enough to look at, as held segments never touch each other. It
        // comes after the later ones, so it takes over the whole joined run.
        if (i > 0 && list[i - 1].EndIndex() >= list[i].startIndex) {
            JoinInto(list[i - 1], list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return CoveredTicks(list) - before;
    });
}

std::vector<TDealData> BuildDealList(const TL2FullTransList& ticks, bool shanghai) {
    std::vector<TDealData> deals;
    deals.reserve(ticks.Size());
    // Outside Shanghai each tick is a deal of its own.
    if (!shanghai) {
        for (const auto& tick : ticks) deals.push_back(DealOf(tick, tick.volume));
        return deals;
    }
    const auto& list = ticks.Items();
    for (std::size_t i = 0; i < list.size();) {
        // Summed as double, so that adding many float volumes loses less precision.
        double volume = list[i].volume;
        std::size_t last = i;
        while (last + 1 < list.size() &&
               list[last + 1].time / 5 == list[last].time / 5)  // the hub's SameFiveBlock
            volume += list[++last].volume;
        // The combined deal takes time, side and price from the last tick of its block.
        deals.push_back(DealOf(list[last], static_cast<float>(volume)));
        i = last + 1;
    }
    return deals;
}

TTickMerge MergeTickReply(const TL2FullTransAll& held, std::int32_t start, std::vector<TL2FullTrans> ticks,
                          TDealRebuild rebuild) {
    // Works on a copy, so held stays as it was and can be compared with the result below.
    TTickMerge merge{held, 0, std::nullopt};
    merge.added = MergeTickSegment(merge.segments, start, std::move(ticks));
    // A tick list that no longer shares its storage with the held one was changed. A back-fill
    // that does not reach the newest segment leaves it shared, so the deals are not rebuilt. The
    // empty test guards held.Back().
    const bool newestChanged = merge.added > 0 && (held.Empty() || !merge.segments.Back().ticks.SharesWith(held.Back().ticks));
    if (newestChanged && rebuild != TDealRebuild::None)
        merge.deals = BuildDealList(merge.segments.Back().ticks, rebuild == TDealRebuild::Shanghai);
    return merge;
}

std::vector<TL2FullTrans> CopyTickWindow(const TL2FullTransAll& segments, std::int32_t count, std::int32_t start,
                                         std::int32_t& total) {
    // Without segments, total keeps the value the caller gave it.
    if (segments.Empty()) return {};
    // Set before the count is looked at, so a call with count 0 can be used to learn the total
    // alone.
    total = static_cast<std::int32_t>(segments.Back().EndIndex());
    if (count <= 0) return {};
    // A negative start asks for the newest ticks. With total 3 and count 5 it becomes -2: the
    // first two places stay default ticks and the last three are filled.
    if (start < 0) start = total - count;
    // Sized in full at once; places that fall into a gap between segments keep default ticks, so
    // the result always has count entries.
    std::vector<TL2FullTrans> window(static_cast<std::size_t>(count));
    const std::int64_t windowEnd = static_cast<std::int64_t>(start) + count;
    for (const auto& segment : segments) {
        // Relies on the segments being sorted by start. One that ends before the window is passed
        // by the inner loop, whose range is then empty.
        if (segment.startIndex >= windowEnd) break;
        const std::int64_t from = std::max<std::int64_t>(segment.startIndex, start);
        const std::int64_t to = std::min(segment.EndIndex(), windowEnd);
        for (std::int64_t k = from; k < to; ++k)
            window[static_cast<std::size_t>(k - start)] = segment.ticks[static_cast<std::size_t>(k - segment.startIndex)];
    }
    return window;
}

// --- Deals by price and cancellations --------------------------------------------------------------

std::optional<std::vector<TL2PriceTrans>> DecodePriceLevelReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kSecField);
    // A count of 0 is refused like damage, so a caller never gets an empty list.
    const auto n = CheckedCount(in, TL2PriceTrans::kSize);
    if (!n || *n == 0) return std::nullopt;
    return DecodeList<TL2PriceTrans>(in, *n);
}

std::optional<TCancelReply> DecodeCancelReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kSecField);
    TCancelReply reply;
    reply.side = in.U8();
    reply.start = in.I32();
    const auto n = CheckedCount(in, TL2CancelDetail::kSize);
    // A negative start is refused here because ApplyCancelReply uses it as an offset into the
    // list.
    if (!n || *n == 0 || reply.start < 0) return std::nullopt;
    reply.items = DecodeList<TL2CancelDetail>(in, *n);
    return reply;
}

bool ApplyCancelReply(TStockData& stock, const TCancelReply& reply, float lot) {
    const std::int64_t length = static_cast<std::int64_t>(reply.start) + static_cast<std::int64_t>(reply.items.size());
    // Checked before anything is changed, so a refused reply leaves both lists intact and cannot
    // make them grow without limit.
    if (length > kMaxCancelDetails) return false;
    TL2CancelDetailList& list = reply.side != 0 ? stock.cancelledSells : stock.cancelledBuys;
    list.Mutate([&](std::vector<TL2CancelDetail>& items) {
        // The list ends where the reply ends. With start 2 and 3 items it gets 5 places: a list of
        // 8 loses its last three, and a list of 1 gets a default entry at index 1.
        items.resize(static_cast<std::size_t>(length));
        auto at = items.begin() + reply.start;
        // Volumes are multiplied by lot on the way in, so the stored list must not be scaled
        // again.
        for (const auto& item : reply.items) *at++ = {item.time, item.price, item.volume * lot};
    });
    return true;
}

// --- Order queues ------------------------------------------------------------------------------------

std::optional<TBestQueueReply> DecodeBestQueueReply(std::span<const std::uint8_t> data) {
    if (data.size() <= kBestQueueMinimum) return std::nullopt;
    ByteReader in(data);
    in.Skip(kSecField);
    TBestQueueReply reply;
    reply.bid = DecodeBestQueueBlock(in);
    reply.ask = DecodeBestQueueBlock(in);
    // Covers both blocks. The ask block begins where the bid block ends, so a failure in the first
    // makes the whole reply unusable.
    if (!in.Ok()) return std::nullopt;
    return reply;
}

void ApplyBestQueues(TStockData& stock, const TBestQueueReply& reply) {
    ApplyBestQueueBlock(stock.bestBid, reply.bid);
    ApplyBestQueueBlock(stock.bestAsk, reply.ask);
}

std::optional<TOrderQueueReply> DecodeOrderQueueReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kSecField);
    const std::int32_t n1 = in.I32();
    const std::int32_t n2 = in.I32();
    if (!in.Ok() || n1 < 0 || n2 < 0) return std::nullopt;
    TOrderQueueReply reply;
    // Each list repeats its count before its items; a repeat that differs leaves both lists empty.
    const std::int32_t bidCount = in.I32();
    if (!in.Ok()) return std::nullopt;
    // The comma sets the flag and then returns the reply. Differing counts are a valid result that
    // empties the stored queues, unlike nothing, which gives no reply to apply.
    if (bidCount != n1) return reply.countsAgree = false, reply;
    // Bounds the count by the size of an item's head alone, before the list is allocated; each
    // item is still checked as it is decoded.
    if (!in.CanHold(static_cast<std::uint64_t>(n1), TSZTransAllDataItem::kHeadSize)) return std::nullopt;
    auto bids = DecodeTransAllItems(in, n1);
    if (!bids) return std::nullopt;
    const std::int32_t askCount = in.I32();
    if (!in.Ok()) return std::nullopt;
    if (askCount != n2) return reply.countsAgree = false, reply;
    if (!in.CanHold(static_cast<std::uint64_t>(n2), TSZTransAllDataItem::kHeadSize)) return std::nullopt;
    auto asks = DecodeTransAllItems(in, n2);
    if (!asks) return std::nullopt;
    // Moved in only now, so a differing ask count does not return the bids already decoded.
    reply.bids = std::move(*bids);
    reply.asks = std::move(*asks);
    return reply;
}

void ApplyOrderQueues(TSZTransAllData& queues, const TOrderQueueReply& reply) {
    // Reset first, so a reply whose counts disagree leaves empty queues rather than the earlier
    // ones.
    queues = {};
    if (!reply.countsAgree) return;
    queues.bidCount = static_cast<std::int32_t>(reply.bids.size());
    queues.bids.Replace(reply.bids);
    queues.askCount = static_cast<std::int32_t>(reply.asks.size());
    queues.asks.Replace(reply.asks);
}

std::optional<TOrderDetailReply> DecodeOrderDetailReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kSecField);
    TOrderDetailReply reply;
    DecodeInto(in, reply.header);
    if (!in.Ok()) return std::nullopt;
    const std::uint16_t m = reply.header.entryCount;
    // Returns before the gap is skipped, so a reply that ends right after its header is accepted.
    if (m == 0) return reply;
    in.Skip(kOrderDetailGap);
    if (!in.Ok() || !in.CanHold(m, TL2SubOrderHis::kSize)) return std::nullopt;
    reply.entries = DecodeList<TL2SubOrderHis>(in, m);
    return reply;
}

void ApplyOrderDetails(TStockData& stock, int pair, const TOrderDetailReply& reply) {
    if (pair < 1 || pair > 3) return;
    // Each pair takes two slots, the first for a side other than 0: pair 1 uses 0 and 1, pair 3
    // uses 4 and 5. The range test above keeps the index from 0 to 5.
    const std::size_t slot = static_cast<std::size_t>(2 * pair - 2) + (reply.header.side != 0 ? 0 : 1);
    TL2OrderQueueTransHis& target = stock.orderDetails[slot];
    if (reply.header.entryCount > 0) {
        target.header = reply.header;
        target.entries.Replace(reply.entries);
    } else {
        target.header = {};
        target.entries.Clear();
    }
}

// --- Related quotes --------------------------------------------------------------------------------

std::optional<std::vector<TSZFullTransReturnItem>> DecodeRelatedQuoteReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kSecField);
    const auto k = CheckedCount(in, TSZFullTransReturnItem::kSize);
    if (!k || *k == 0) return std::nullopt;
    return DecodeList<TSZFullTransReturnItem>(in, *k);
}

void ApplyRelatedQuotes(TSZRelationStockData& related, std::span<const TSZFullTransReturnItem> items,
                        const TInnerCodeOf& innerCodeOf) {
    auto& lists = related.lists;
    for (const auto& item : items) {
        const std::int64_t code = innerCodeOf(TextOf(item.code), item.market);
        // A code of 0 must not be searched for, as it would match every entry whose own inner code
        // is also 0.
        if (code == 0) continue;
        // The list number decides where the values go and what the shared fields mean: date is the
        // end of conversion, the maturity or the exercise date.
        switch (item.listNumber) {
        case 1:
            SetEntryValues<TSZZZData>(lists.convertibles, code, innerCodeOf, [&](TSZZZData& e) {
                e.price = item.price;
                e.issuePrice = item.issuePrice;
                e.conversionPrice = item.conversionPrice;
                e.couponRate = item.couponRate;
                e.conversionEndDate = item.date;
            });
            break;
        case 2:
            SetEntryValues<TSZQZData>(lists.bonds, code, innerCodeOf, [&](TSZQZData& e) {
                e.price = item.price;
                e.issuePrice = item.issuePrice;
                e.couponRate = item.couponRate;
                e.maturityDate = item.date;
            });
            break;
        case 3:
        case 4:
            SetEntryValues<TSZWarrantData>(item.listNumber == 3 ? lists.callWarrants : lists.putWarrants, code,
                                           innerCodeOf, [&](TSZWarrantData& e) {
                                               e.price = item.price;
                                               // For warrants the issuePrice field of the item
                                               // carries the exercise price.
                                               e.exercisePrice = item.issuePrice;
                                               e.exerciseDate = item.date;
                                           });
            break;
        // Items with another list number are passed over, and the rest of the reply is still
        // applied.
        default:
            break;
        }
    }
}

}  // namespace velmora
