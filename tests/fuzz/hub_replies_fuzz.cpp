// libFuzzer target of every reply the hub reads from the network, dispatched by request type.
// Input: int32 request type (little-endian), then the reply data as the channel hands it over.
// A type that no family has picks a family by its value, so mutated types still land somewhere.
//
// Each family is fed through its own row: the row's decoder, then the record-level apply of the
// decoded reply on scratch records (the hub runs that apply under its table lock). Families that
// decode inside their apply call the same decode-and-apply function the service calls. Downloads
// have no request type: they are keyed 90001 and up.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/PackedStream.h"
#include "platform/Bytes.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/info/NewsHeadlines.h"
#include "quote/hub/info/PrivatePlacementFiles.h"
#include "quote/hub/info/WebPages.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/InfoMines.h"

using namespace velmora;

namespace {

using TBytes = std::span<const std::uint8_t>;

// Inner codes of the scratch market: every code text in either market is known.
std::int64_t InnerCodeOf(const std::string& code, std::uint8_t market) {
    // The low 24 bits come from the hash of the code and the market sits from bit 40 up, so the
    // parts never overlap: market 1 adds 1 << 40 to the hash part, and one code gets different
    // numbers in two markets. The market is widened to 64 bits before the shift, since shifting a
    // 32-bit int by 40 is undefined. Two codes whose hashes share the low 24 bits get the same
    // number.
    return static_cast<std::int64_t>(std::hash<std::string>{}(code) & 0xFFFFFF) | std::int64_t{market} << 40;
}

// A view over the same bytes, not a copy: it is valid only as long as the input and has no
// terminating zero.
std::string_view Text(TBytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// The row's decoder, then `use` with the decoded reply.
template <typename Family, typename Use>
void Decoded(const Family& family, TBytes bytes, Use use) {
    if (bytes.empty()) return;  // the channel hands empty replies to no decoder
    // A reply the decoder refuses ends here, so the apply functions behind `use` meet only decoded
    // replies.
    if (auto reply = family.decode(bytes)) use(*reply);
}

struct TEntry {
    std::int32_t type;
    // A plain function pointer, so ordinary functions and template instances such as
    // Level2List<...> can stand in one table.
    void (*feed)(TBytes bytes);
};

void StockQuote(TBytes b) {
    Decoded(TQuoteService::StockQuote, b, [](const TStockSnapshot& snapshot) {
        TStockData stock;
        stock.item.kind = common::kKindAShare;
        ApplyStockSnapshot(stock, snapshot, 100);
    });
}
void IndexQuote(TBytes b) {
    Decoded(TQuoteService::IndexQuote, b, [](const TIndexQuoteRecord& record) {
        TIndexData index;
        ApplyIndexQuote(index, record, 100);
    });
}
void Breadth(TBytes b) {
    Decoded(TQuoteService::Breadth, b, [](const TBreadthCounts& counts) {
        TIndexData index;
        ApplyBreadth(index, counts);
    });
}
void Minutes(TBytes b) {
    Decoded(TQuoteService::Minutes, b, [](const TMinuteReply& reply) {
        // Each pass starts from an empty list, so the index merge never sees what the stock merge
        // left.
        for (bool isIndex : {false, true}) {
            TL2LocadMinuteList held;
            MergeTodayMinutes(held, reply, 100, isIndex);
            MergeTodayMinutes(held, reply, 10, isIndex);  // again, over what the first merge left
        }
        // The same decoded reply is also read as history, into a list of its own.
        std::vector<TL2LocadMinuteData> points;
        ConvertHistoryMinutes(reply, 100, points);
    });
}
// Each sub-record with a non-zero status goes through the whole Minutes feed, its decoder
// included. One input can thus run many minute merges, each on fresh records; a sub-record without
// data stops at the empty check in Decoded.
void MultiMinutes(TBytes b) {
    Decoded(TQuoteService::MultiMinutes, b, [](const std::vector<TcpSubRecord>& records) {
        for (const auto& record : records)
            if (record.Status != 0) Minutes(record.Data());
    });
}
// The row itself is the template argument, so its type number reaches the apply although the
// captureless lambda holds no state. One body thereby serves the four price and volume rows.
template <const TQuoteService::TFamily<std::int64_t, TSecPayload>& Family>
void AveSeries(TBytes b) {
    Decoded(Family, b, [](const TSecPayload& sec) {
        TStockData stock;
        // The decoder only splits off sec.rest; the series in it is read inside the apply, which
        // picks its reading by type. The second call meets a stock that already holds the series.
        ApplyAveSeriesReply(Family.type, sec.rest, stock);
        ApplyAveSeriesReply(Family.type, sec.rest, stock);
    });
}
// The empty lambda leaves only the decoder to run; the decoded reply is dropped.
void History(TBytes b) { Decoded(TQuoteService::History, b, [](const THistoryReply&) {}); }
void TodayBars(TBytes b) { Decoded(TQuoteService::TodayBars, b, [](const TTodayBarsReply&) {}); }

void Ticks(TBytes b) {
    Decoded(TLevel2Service::Ticks, b, [](const TTickReply& reply) {
        // The hub merges only a reply that answers the window it asked for.
        if (!TickReplyAnswers(reply, TTickWindow{-1, static_cast<std::int32_t>(reply.ticks.size())})) return;
        // The merge starts again from no segments for each rebuild rule, so the two rules do not
        // mix.
        for (TDealRebuild rebuild : {TDealRebuild::Shanghai, TDealRebuild::Shenzhen}) {
            TTickMerge merge = MergeTickReply({}, reply.start, reply.ticks, rebuild);
            // The same ticks go in again at half the start: a reply starting at 100 is merged at
            // 100 and then at 50, one starting at 0 twice at the same place. How many ticks there
            // are decides whether the two runs meet. The call finishes before its result replaces
            // merge, so the old segments are intact while it reads them.
            merge = MergeTickReply(merge.segments, reply.start / 2, reply.ticks, rebuild);
            // The window functions run on the merged segments only to be exercised; neither their
            // results nor the total are checked, so a fault shows only as a crash or a sanitizer
            // report.
            std::int32_t total = 0;
            CopyTickWindow(merge.segments, 20, -1, total);
            CopyTickWindow(merge.segments, 30, reply.start, total);
            MissingTickWindow(merge.segments, 20, reply.start);
            BackFillWindow(merge.segments);
        }
    });
}
void PriceLevelDeals(TBytes b) { Decoded(TLevel2Service::PriceLevelDeals, b, [](const auto&) {}); }
void CancelDetails(TBytes b) {
    Decoded(TLevel2Service::CancelDetails, b, [](const TNamedReply<TCancelReply>& reply) {
        // A far start only zero-fills the list up to it (bounded by kMaxCancelDetails); kept
        // small so that the run spends its time on the bytes.
        if (!reply.items || reply.items->start > 65536) return;
        // A start of exactly 65536 still gets here; 65537 does not. Absent items were ruled out
        // first, before start was read through them.
        TStockData stock;
        ApplyCancelReply(stock, *reply.items, 100);
    });
}
void BestQueues(TBytes b) {
    Decoded(TLevel2Service::BestQueues, b, [](const TNamedReply<TBestQueueReply>& reply) {
        TStockData stock;
        ApplyBestQueues(stock, *reply.items);
    });
}
void OrderQueues(TBytes b) {
    Decoded(TLevel2Service::OrderQueues, b, [](const TNamedReply<TOrderQueueReply>& reply) {
        TSZTransAllData queues;
        ApplyOrderQueues(queues, *reply.items);
    });
}
void OrderDetails(TBytes b) {
    Decoded(TLevel2Service::OrderDetails, b, [](const TNamedReply<TOrderDetailReply>& reply) {
        if (!reply.items) return;
        TStockData stock;
        // Pairs 0 to 4, both ends included, go into the same stock, so each later apply meets what
        // the earlier ones left.
        for (int pair = 0; pair <= 4; ++pair) ApplyOrderDetails(stock, pair, *reply.items);
    });
}
void RelatedQuotes(TBytes b) {
    Decoded(TLevel2Service::RelatedQuotes, b, [](const TNamedReply<std::vector<TSZFullTransReturnItem>>& reply) {
        if (!reply.items) return;
        TSZRelationStockData related;
        ApplyRelatedQuotes(related, *reply.items, &InnerCodeOf);
    });
}

void RankingBlock(TBytes b) {
    // There is no separate decoder here: the apply reads the raw bytes, and an input of just the
    // four type bytes gives it an empty reply.
    TLevel2MarketLists lists;
    ApplyRankingReply(b, lists, &InnerCodeOf);
}
// The parameter is `const auto&` so that rows of any family type fit; only the row's type number
// is used.
template <const auto& Family>
void Level2List(TBytes b) {
    TLevel2MarketLists lists;
    ApplyLevel2ListReply(Family.type, b, lists, &InnerCodeOf);
    ApplyLevel2ListReply(Family.type, b, lists, &InnerCodeOf);  // over the first reply's lists
}
template <const TLevel2ListService::TFamily<std::int64_t, TSecPayload>& Family>
void StockStat(TBytes b) {
    Decoded(Family, b, [](const TSecPayload& sec) {
        TStockData stock;
        ApplyStockStat(Family.type, sec.rest, stock);
    });
}
// Differs from StockStat in the ask type of its rows and in applying twice, so that a series also
// lands on one already held.
template <const TLevel2ListService::TFamily<TSeriesAsk, TSecPayload>& Family>
void Series(TBytes b) {
    Decoded(Family, b, [](const TSecPayload& sec) {
        TStockData stock;
        ApplySeriesReply(Family.type, sec.rest, stock);
        ApplySeriesReply(Family.type, sec.rest, stock);
    });
}
template <const TLevel2ListService::TFamily<TMarketStatsAsk, TRawReply>& Family>
void MarketStats(TBytes b) {
    // Goes straight to the decoding function with the row's type, past the empty check in Decoded;
    // the result is dropped.
    DecodeMarketStats(Family.type, b, &InnerCodeOf);
}

void BoardQuotes(TBytes b) {
    Decoded(TPriceTableService::BoardQuotes, b, [](const std::vector<TQuoteListRow>& rows) {
        TStockData stock;
        // One stock takes all the rows in turn, whatever security each belongs to, so every row
        // after the first overwrites a filled record.
        for (const auto& row : rows) ApplyQuoteListRow(stock, row, 100, 93000);
    });
}
void CustomQuotes(TBytes b) { Decoded(TPriceTableService::CustomQuotes, b, [](const auto&) {}); }
void IndexList(TBytes b) {
    Decoded(TPriceTableService::IndexList, b, [](const std::vector<TIndexListRow>& rows) {
        TIndexData index;
        for (const auto& row : rows) ApplyIndexListRow(index, row.price, row.open, row.high, row.low, row.volume, row.amount, 100);
    });
}

void Login(TBytes b) {
    Decoded(TSessionService::LoginRequest, b, [](const TLoginReply& reply) { ParseLoginParams(reply.Params); });
}

// --- Downloads ------------------------------------------------------------------------------------

void InfoMine(TBytes b) {
    TNewsMineDateIndexItem index;
    const TMineCategoryFilter filter{true, true, 46000};
    // The index is not reset between the categories, so the second parse starts from what the
    // first one left in it.
    for (int category : {1, 6}) TNewsMineFile::SafeParseDateIndex(Text(b), index, category, filter, "http://mine/");
}
void MessageList(TBytes b) { Decoded(TInfoService::MessageList, b, [](const TJSXX& list) { CountMessages(list); }); }
void TodayMessages(TBytes b) {
    Decoded(TInfoService::TodayMessages, b, [](const TJSXX& list) {
        // Merging the list with itself pairs each message with its own twin; the next call has an
        // empty list as first argument.
        MergeTodayMessages(list, list);
        MergeTodayMessages({}, list);
    });
}
void NewsList(TBytes b) { ParseNewsList(Text(b), 46000.5); }
void PrivatePlacement(TBytes b) {
    platform::MemoryStream packed(platform::Bytes(b.begin(), b.end()));
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(packed, plain)) return;
    // Both decoders get the same unpacked bytes, so each is also tried on data laid out for the
    // other. Input that does not unpack reaches neither.
    TPrivatePlacementFile::DecodeList(plain.Data());
    TPrivatePlacementFile::DecodePlacement(plain.Data());
}
void WebPages(TBytes b) {
    ParseAddOnList(Text(b));
    ParseWebToken(Text(b));
    IsWebCreditSuccess(Text(b));
}

// The order matters twice: the first row with a matching type wins, and a type without a row picks
// one by position. Adding, removing or moving a row therefore changes where saved inputs of
// unknown type land. MultiMinutes is keyed by its negated type because under the shared type the
// Minutes row above would take all of its input.
const TEntry kEntries[] = {
    {TSessionService::LoginRequest.type, &Login},
    {TQuoteService::Minutes.type, &Minutes},
    {TQuoteService::IndexQuote.type, &IndexQuote},
    {TQuoteService::Breadth.type, &Breadth},
    {TPriceTableService::IndexList.type, &IndexList},
    {TLevel2Service::Ticks.type, &Ticks},
    {TLevel2Service::PriceLevelDeals.type, &PriceLevelDeals},
    {TLevel2Service::CancelDetails.type, &CancelDetails},
    {TLevel2ListService::RankingBlock.type, &RankingBlock},
    {TLevel2Service::BestQueues.type, &BestQueues},
    {TLevel2ListService::IndustryStats.type, &Level2List<TLevel2ListService::IndustryStats>},
    {TLevel2ListService::IndustryStocks.type, &Level2List<TLevel2ListService::IndustryStocks>},
    {TLevel2ListService::ActiveStocks.type, &Level2List<TLevel2ListService::ActiveStocks>},
    {TLevel2ListService::BigDealStocks.type, &Level2List<TLevel2ListService::BigDealStocks>},
    {TLevel2ListService::HighTurnoverStocks.type, &Level2List<TLevel2ListService::HighTurnoverStocks>},
    {TLevel2ListService::Level2Rankings.type, &Level2List<TLevel2ListService::Level2Rankings>},
    {TQuoteService::History.type, &History},
    {TQuoteService::TodayBars.type, &TodayBars},
    {TQuoteService::AveBidPrices.type, &AveSeries<TQuoteService::AveBidPrices>},
    {TQuoteService::AveOfferPrices.type, &AveSeries<TQuoteService::AveOfferPrices>},
    {TLevel2ListService::UnusualStocks.type, &Level2List<TLevel2ListService::UnusualStocks>},
    {TLevel2ListService::HandRates.type, &Series<TLevel2ListService::HandRates>},
    {TLevel2ListService::InnerOuter.type, &Series<TLevel2ListService::InnerOuter>},
    {TLevel2ListService::TractorNums.type, &Series<TLevel2ListService::TractorNums>},
    {TLevel2ListService::BigOrders.type, &Series<TLevel2ListService::BigOrders>},
    {TLevel2ListService::OrderChips.type, &StockStat<TLevel2ListService::OrderChips>},
    {TLevel2ListService::DealStat.type, &StockStat<TLevel2ListService::DealStat>},
    {TLevel2ListService::BigOrderStat.type, &StockStat<TLevel2ListService::BigOrderStat>},
    {TLevel2ListService::BigCancelStat.type, &StockStat<TLevel2ListService::BigCancelStat>},
    {TLevel2ListService::StockStatList.type, &StockStat<TLevel2ListService::StockStatList>},
    {TLevel2ListService::TractorStatList.type, &StockStat<TLevel2ListService::TractorStatList>},
    {TLevel2ListService::BigBuyStats.type, &MarketStats<TLevel2ListService::BigBuyStats>},
    {TLevel2ListService::BigSellStats.type, &MarketStats<TLevel2ListService::BigSellStats>},
    {TLevel2ListService::BigBidCancelStats.type, &MarketStats<TLevel2ListService::BigBidCancelStats>},
    {TLevel2ListService::BigAskCancelStats.type, &MarketStats<TLevel2ListService::BigAskCancelStats>},
    {TLevel2ListService::MarketTractorStats.type, &MarketStats<TLevel2ListService::MarketTractorStats>},
    {TQuoteService::StockQuote.type, &StockQuote},
    {TPriceTableService::BoardQuotes.type, &BoardQuotes},
    {TPriceTableService::CustomQuotes.type, &CustomQuotes},
    {TLevel2Service::RelatedQuotes.type, &RelatedQuotes},
    {TLevel2Service::OrderQueues.type, &OrderQueues},
    {TQuoteService::AveBidVolumes.type, &AveSeries<TQuoteService::AveBidVolumes>},
    {TQuoteService::AveOfferVolumes.type, &AveSeries<TQuoteService::AveOfferVolumes>},
    {TLevel2Service::OrderDetails.type, &OrderDetails},
    {-TQuoteService::MultiMinutes.type, &MultiMinutes},  // the same type as Minutes, the whole body
    {90001, &InfoMine},
    {90002, &TodayMessages},
    {90003, &MessageList},
    {90004, &NewsList},
    {90005, &PrivatePlacement},
    {90006, &WebPages},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    platform::ByteReader in(TBytes(data, 4));
    // The bytes 91 5F 01 00 (hex) give 90001, the InfoMine row.
    const std::int32_t type = in.I32();
    const TBytes reply(data + 4, size - 4);
    for (const TEntry& entry : kEntries) {
        if (entry.type != type) continue;
        entry.feed(reply);
        return 0;
    }
    constexpr auto count = sizeof(kEntries) / sizeof(kEntries[0]);
    // The cast to unsigned keeps the index in range for negative types. With 51 rows, a type of -1
    // that no row has becomes 4294967295, which 51 divides evenly, so it lands on row 0, the login
    // reply.
    kEntries[static_cast<std::uint32_t>(type) % count].feed(reply);
    return 0;
}
