// Quotes, today's minutes, the minute series and history bars of the securities; snapshot copies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "quote/hub/requests/HubContext.h"
#include "quote/hub/channel/TcpPacket.h"
#include "quote/hub/store/HistoryDataCenter.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/requests/ReplySecurity.h"
#include "quote/hub/requests/RequestFamily.h"

namespace velmora {

// Receives the minute points of a past day (TQuoteService::RequestHistoryMinutes).
using THistoryMinutesCallback = std::function<void(const std::vector<TL2LocadMinuteData>& points)>;

// What a request of the quote families carries to its reply.
struct THistoryMinutesAsk {  // the minutes of a past day
    std::int64_t code = 0;
    std::int32_t date = 0;
    THistoryMinutesCallback callback;
};
struct THistoryAsk {  // history bars of a range
    std::int64_t code = 0;
    THistoryRange range;
};

// Quotes, minutes and history of the securities the tables hold. Requests run on any thread
// (user-interface thread unless stated); a security the tables do not hold asks for nothing.
// Replies run on the channel thread: records change under the table lock, files are written and
// the data-arrived sink hears of it after the lock was left. Windows read records only through the
// snapshot copies, which share the records' large lists, so a copy costs the same however much
// Level-2 data a record holds.
class TQuoteService : public THubServiceOf<TQuoteService> {
public:
    template <typename Asked, typename Reply>
    using TFamily = TRequestFamily<TQuoteService, Asked, Reply>;

    explicit TQuoteService(THubContext& hub) : THubServiceOf(hub) {}

    // --- Families -------------------------------------------------------------------------------
    // The quote of a stock (10101) or an index (10007); the sink hears Quote.
    static const TFamily<std::int64_t, TStockSnapshot> StockQuote;
    static const TFamily<std::int64_t, TIndexQuoteRecord> IndexQuote;
    // The breadth counts (10008) of the security's market, into every index of that market.
    static const TFamily<std::int64_t, TBreadthCounts> Breadth;
    // Today's minutes (10004) from the last point held on; the reply names its security. Minutes.
    static const TFamily<std::int64_t, TMinuteReply> Minutes;
    // Today's minutes of many securities in one request, the last listed first; one sink call
    // names the last security changed.
    static const TFamily<std::vector<std::int64_t>, std::vector<TcpSubRecord>> MultiMinutes;
    // The minutes of a past day, handed to the callback under the table lock (it must not wait for
    // the user-interface thread); nothing for an empty or refused reply. Not into the tables.
    static const TFamily<THistoryMinutesAsk, TMinuteReply> HistoryMinutes;
    // The four Level-2 average series of a stock's day (10052, 10053, 10200, 10201); Minutes.
    static const TFamily<std::int64_t, TSecPayload> AveBidPrices;
    static const TFamily<std::int64_t, TSecPayload> AveOfferPrices;
    static const TFamily<std::int64_t, TSecPayload> AveBidVolumes;
    static const TFamily<std::int64_t, TSecPayload> AveOfferVolumes;
    // History bars (10027) of the range asked: merged into the file, the cached series refreshed;
    // HistoryBars. The blocking download's variant refreshes the day series only and tells nobody.
    static const TFamily<THistoryAsk, THistoryReply> History;
    static const TFamily<THistoryAsk, THistoryReply> DownloadedHistory;
    // Today's bar of every security (10030), each merged into its day file.
    static const TFamily<TNothingAsked, TTodayBarsReply> TodayBars;

    // --- Requests -------------------------------------------------------------------------------
    // The quote of a stock, or of an index with the breadth of its market.
    void RequestQuote(std::int64_t code);
    // Quotes of the Shanghai composite and the Shenzhen component index, and both breadths.
    void RequestMarketIndexes();
    // Today's minutes, then for a stock the four average series.
    void RequestMinutes(std::int64_t code);
    void RequestMultiMinutes(std::span<const std::int64_t> codes);
    // The minutes of a past day (see HistoryMinutes); a cancelled `token` stops the callback.
    void RequestHistoryMinutes(std::int32_t date, THistoryMinutesCallback callback, std::int64_t code,
                               std::shared_ptr<common::TCallbackToken> token = nullptr);
    // The bars a series lacks; nothing when it is complete and up to date.
    void RequestHistory(std::uint8_t period, std::int64_t code);
    // Blocking downloads for the data-management window: they keep handling window messages while
    // they wait and end once the reply is stored, the request is dropped, or the user is offline.
    // True when a reply was stored.
    bool DownloadHistory(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    bool DownloadTodayBars();

    // --- Snapshot copies (any thread) ------------------------------------------------------------
    // Copies the stock's record into `out` with `period` (1-3 day bars, 4-7 five-minute bars,
    // 0 none). An index leaves `out` untouched; an unknown stock clears its inner code, code text,
    // price and period. While logged out the stock's local caches are read into its record first.
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code);
    // The same for an index; a non-index leaves `out` untouched.
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code);
    // Only the now-block, for the views: what the snapshot copies' now-block would hold, all zero
    // for a security of the other table or none.
    TAllStockNowData GetStockNow(std::int64_t code);
    TAllIndexNowData GetIndexNow(std::int64_t code);

    // Volume over circulating shares, as a fraction; 0 for an index, an unknown security or
    // circulating shares of 0.01 (x 10,000) or less.
    double CalcTurnoverRate(double volume, std::int64_t code) const;

    // --- Quote snapshots on disk -----------------------------------------------------------------
    // Writes the now-block of every stock and index to the snapshot files; true when both were written.
    bool SaveSnapshots();
    // Reads the snapshot files back; each file applies only when it holds one block per record.
    void RestoreSnapshots();
    // Deletes the volatile local files and marks every record as holding no quote.
    void ClearVolatileData();

    // The two halves of the today's-bars apply: the work of the files, collected under the table
    // lock, and the writing of it, which needs no lock (public for the benchmark of the first).
    std::vector<THisFileMerge> CollectTodayBars(const TTodayBarsReply& reply);
    void WriteTodayBars(const std::vector<THisFileMerge>& merges) const;

private:
    // A quote request of the security's table (10101 or 10007).
    void SendQuote(std::int64_t code, std::uint8_t priority);
    template <typename Record>
    void CopyRecord(std::uint8_t period, Record& out, std::int64_t code);
    // Queues a request and waits for it (DownloadHistory, DownloadTodayBars).
    bool QueueAndWait(common::TDataReq req);
    // Today's minutes of a reply into the record it names (table lock held); the file to save once
    // the lock was left, nothing when nothing changed.
    std::optional<TMinuteFileWork> MergeMinuteReply(const TMinuteReply& minutes);
    void SaveMinuteFiles(const std::vector<TMinuteFileWork>& files) const;
    // Merges a history reply into the files and cache; the security, 0 when the hub does not hold it.
    std::int64_t StoreHistoryReply(const THistoryRange& range, const THistoryReply& history, bool dayOnlyRefresh);
    // The 24-byte request of today's minutes from the last point held on; empty for a security the
    // tables do not hold.
    std::string TodaysMinuteRequest(std::int64_t code) const;

    // The rows' builders and applies.
    static std::string BuildQuote(const TQuoteService& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildBreadth(const TQuoteService& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildMinutes(const TQuoteService& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildMultiMinutes(const TQuoteService& self, std::int32_t type,
                                         const std::vector<std::int64_t>& codes);
    static std::string BuildHistoryMinutes(const TQuoteService& self, std::int32_t type, const THistoryMinutesAsk& ask);
    static std::string BuildAveSeries(const TQuoteService& self, std::int32_t type, const std::int64_t& code);
    static std::string BuildHistory(const TQuoteService& self, std::int32_t type, const THistoryAsk& ask);
    static std::string BuildTodayBars(const TQuoteService& self, std::int32_t type, const TNothingAsked&);
    static std::optional<std::int64_t> OnStockQuote(TQuoteService& self, std::int32_t type, const std::int64_t& code,
                                                       TAnswer<TStockSnapshot>& answer);
    static std::optional<std::int64_t> OnIndexQuote(TQuoteService& self, std::int32_t type, const std::int64_t& code,
                                                       TAnswer<TIndexQuoteRecord>& answer);
    static std::optional<std::int64_t> OnBreadth(TQuoteService& self, std::int32_t type, const std::int64_t& code,
                                                    TAnswer<TBreadthCounts>& answer);
    static std::optional<std::int64_t> OnMinutes(TQuoteService& self, std::int32_t type, const std::int64_t& code,
                                                    TAnswer<TMinuteReply>& answer);
    static std::optional<std::int64_t> OnMultiMinutes(TQuoteService& self, std::int32_t type,
                                                         const std::vector<std::int64_t>& codes,
                                                         TAnswer<std::vector<TcpSubRecord>>& answer);
    static std::optional<std::int64_t> OnHistoryMinutes(TQuoteService& self, std::int32_t type,
                                                           const THistoryMinutesAsk& ask,
                                                           TAnswer<TMinuteReply>& answer);
    static std::optional<std::int64_t> OnAveSeries(TQuoteService& self, std::int32_t type, const std::int64_t& code,
                                                      TAnswer<TSecPayload>& answer);
    static std::optional<std::int64_t> OnHistory(TQuoteService& self, std::int32_t type, const THistoryAsk& ask,
                                                    TAnswer<THistoryReply>& answer);
    static std::optional<std::int64_t> OnDownloadedHistory(TQuoteService& self, std::int32_t type,
                                                              const THistoryAsk& ask,
                                                              TAnswer<THistoryReply>& answer);
    static std::optional<std::int64_t> OnTodayBars(TQuoteService& self, std::int32_t type, const TNothingAsked&,
                                                      TAnswer<TTodayBarsReply>& answer);
};

}  // namespace velmora
