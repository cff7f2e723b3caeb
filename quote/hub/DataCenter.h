// The market data hub: security tables, requests over the market channel and data events.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "common/download/HttpDownCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataArrived.h"
#include "quote/hub/BaseDataProgress.h"
#include "quote/hub/HistoryDataCenter.h"
#include "quote/hub/InstantMessages.h"
#include "quote/hub/WebServices.h"
#include "quote/hub/store/BaseDataFiles.h"
#include "quote/hub/store/CatalogFiles.h"
#include "quote/hub/Level2ListReplies.h"
#include "quote/hub/Level2MarketLists.h"
#include "quote/hub/LoginMessages.h"
#include "quote/hub/records/MarketListRecords.h"
#include "quote/hub/channel/LoginProtocol.h"
#include "quote/hub/PriceTableRows.h"
#include "quote/hub/QuoteReplies.h"
#include "quote/hub/QuoteRequests.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/channel/TcpDownCenter.h"

namespace common {
class IZip;
class IVerbary;
class THttpDownCenter;
}  // namespace common

namespace velmora {

class TLocalData;
class TUserProfile;
struct TLoginWait;

// Messages of the hub's hidden window.
inline constexpr std::uint32_t WM_HUB_RELOAD_BASE_DATA = 1425;     // fetch the base data again
inline constexpr std::uint32_t WM_HUB_LEVEL2_REFUSED = WM_TCP_LEVEL2_REFUSED;  // posted by the channel
inline constexpr std::uint32_t WM_HUB_CONNECTION_LOST = 1427;      // posted by ChannelDisconnected
inline constexpr std::uint32_t WM_HUB_LOGGED_IN_ELSEWHERE = WM_TCP_LOGGED_IN_ELSEWHERE;  // posted by the channel
inline constexpr std::uint32_t WM_HUB_LEVEL2_LISTS = 1430;         // the hub's own: raise OnLevel2Lists
inline constexpr std::uint32_t WM_HUB_CHECK_UPDATE = 1431;         // the hub's own: a newer program exists
inline constexpr std::uint32_t WM_HUB_CHECK_BASE_DATA = 1436;      // the hub's own: a base-data download failed

// Waits of the hub. The defaults are the program's; tests shorten them.
struct TDataCenterTimes {
    // Longest wait of a login for its reply; a little over the channel's own connect time-out,
    // after which the channel answers by itself.
    std::chrono::milliseconds LoginWait{100000};
    // Between the logout that follows an accepted update and the end of the program.
    std::chrono::milliseconds UpdateExitPause{4000};
    // Longest wait for an order-detail reply: the channel's read time-out (90 s) and a margin.
    std::chrono::milliseconds OrderDetailWait{95000};
    // Stall and connect limits of the HTTP downloads.
    common::THttpClientOptions Http{};
};

// The updater's version check until the updater exists: 1, nothing new.
int CheckUpdateStandIn(common::ICommonConfigCenter& config);

// Receives the minute points of a past day (TDataCenter::RequestHistoryMinutes).
using THistoryMinutesCallback = std::function<void(const std::vector<TL2LocadMinuteData>& points)>;
class TDataCenter;
struct TLevel2State;  // DataCenterLevel2.cpp
struct TTickWindow;  // Level2Replies.h
std::shared_ptr<TLevel2State> MakeLevel2State();
using THubEvent = std::function<void(TDataCenter& sender)>;

// The Shanghai composite index, the current security of a new hub.
using common::kShanghaiCompositeIndex;

// Lot sizes: kinds 7, 8, 10 and 11 trade in lots of 10 shares, every other kind in lots of 100.
bool TradesInLotsOfTen(std::uint8_t kind);

// True when a div 5 equals b div 5.
constexpr bool SameFiveBlock(std::int32_t a, std::int32_t b) { return a / 5 == b / 5; }

// The market data hub: the one owner of both channels, the code table, the configuration, the
// local store and the two security tables (one TStockData per stock, one TIndexData per index,
// both in ascending inner-code order as the code table delivers them).
//
// Threads: every public operation runs on the user-interface thread unless it says otherwise;
// reply handlers run on the channel threads and change the tables only inside the table lock.
// Windows read records only through the snapshot copies, which share the records' large lists,
// so a copy costs the same however much Level-2 data a record holds.
//
// Securities are passed as 64-bit inner codes.
class TDataCenter {
public:
    // Builds the hub over the root folder (platform::RootFolder()); see the creation order in the
    // source. A missing code table leaves both tables empty.
    explicit TDataCenter(TDataCenterTimes times = {});
    ~TDataCenter();
    TDataCenter(const TDataCenter&) = delete;
    TDataCenter& operator=(const TDataCenter&) = delete;

    // --- Locks -------------------------------------------------------------------------------
    // The table lock (re-entrant): guards both tables and every list or block filled from
    // replies. Held only while records are read or written, never while waiting or showing.
    void Lock() const { tableLock_.lock(); }
    void Unlock() const { tableLock_.unlock(); }
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockTables() const {
        return std::unique_lock(tableLock_);
    }
    // The message lock: guards the instant-message stamp flag and the news headlines only.
    void LockMessages() const { messageLock_.lock(); }
    void UnlockMessages() const { messageLock_.unlock(); }

    // --- Look-ups (any thread) ---------------------------------------------------------------
    // Index of the security in the index table (kind 1) or the stock table (any other kind);
    // -1 when absent. The index is valid only while the caller holds the table lock.
    int FindSecurity(std::int64_t code) const;
    // True when the code table knows the security as an index.
    bool IsIndex(std::int64_t code) const;
    // Previous close of the record's code-table item; -1 when the security is not in the tables.
    double GetPrevClose(std::int64_t code) const;
    // Name (GB2312 bytes) and code text from the code table; empty when unknown.
    std::string GetSecurityName(std::int64_t code) const;
    std::string GetCodeText(std::int64_t code) const;
    // The root folder with a trailing separator; every local path is relative to it.
    std::string GetRootPath() const;
    // Lots to shares and back: x 10 for kinds 7, 8, 10 and 11, x 100 otherwise.
    double LotsToVolume(double lots, std::int64_t code) const;
    double VolumeToLots(double volume, std::int64_t code) const;
    // Volume over circulating shares, as a fraction; 0 for an index, an unknown security or
    // circulating shares of 0.01 (x 10,000) or less.
    double CalcTurnoverRate(double volume, std::int64_t code) const;
    // Trading date (yyyymmdd) of the code table last loaded.
    std::int32_t CodeTableDate() const { return codeTableDate_.load(); }

    // --- Records (the caller holds the table lock) -------------------------------------------
    int StockCount() const { return static_cast<int>(stocks_.size()); }
    int IndexCount() const { return static_cast<int>(indexes_.size()); }
    TStockData& StockAt(int index) { return stocks_.at(static_cast<std::size_t>(index)); }
    TIndexData& IndexAt(int index) { return indexes_.at(static_cast<std::size_t>(index)); }
    TLevel2MarketLists& Level2Lists() { return level2Lists_; }

    // --- Snapshot copies (any thread) --------------------------------------------------------
    // Copies the stock's record into `out` with `period` (1-3 day bars, 4-7 five-minute bars,
    // 0 none). An index leaves `out` untouched; an unknown stock clears its inner code, code text,
    // price and period. While logged out the stock's local caches are read into its record first.
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code);
    // The same for an index; a non-index leaves `out` untouched.
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code);
    // Only the now-block, for the views (DataCenterViews.cpp): what the snapshot copies' now-block
    // would hold, all zero for a security of the other table or none.
    TAllStockNowData GetStockNow(std::int64_t code);
    TAllIndexNowData GetIndexNow(std::int64_t code);

    // --- Browse list (page up, page down; user-interface thread, not locked) -----------------
    // Makes the security current; the browse list becomes every index of the index table (for an
    // index) or every security of its kind, and the position its place there (0 when absent).
    void SetCurrentSecurity(std::int64_t code);
    // An empty list changes nothing. Otherwise the list is taken, and the security `code` (when
    // positive and in the list) or else the first entry becomes current.
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code = 0);
    // Moves one place, wrapping at both ends, and returns the new current security; with an
    // empty list the current security stays.
    std::int64_t NextSecurity();
    std::int64_t PriorSecurity();
    std::vector<std::int64_t> GetBrowseList() const { return browseList_; }
    std::int64_t CurrentSecurity() const { return currentSecurity_; }
    int BrowsePosition() const { return browsePosition_; }

    // --- Base data and maintenance ------------------------------------------------------------
    // Empties the Level-2 market lists, reloads the code table and fills the lists again from
    // the local caches.
    void ResetBaseData();
    // Loads a code table (empty: "System\CodeTable.dat" of the application folder), rebuilds the
    // tables and restores the saved quote snapshots.
    void ReloadCodeTable(const std::filesystem::path& file = {});
    // Rebuilds both tables from the code table, in its order, with empty records.
    void BuildTables();
    // Writes the now-block of every stock and index to the snapshot files; true when both were written.
    bool SaveSnapshots();
    // Reads the snapshot files back; each file applies only when it holds one block per record.
    void RestoreSnapshots();
    // Deletes the volatile local files and marks every record as holding no quote.
    void ClearVolatileData();
    // Cancels every HTTP download and every queued market request of priority 2 or less.
    void CancelPendingRequests();
    // Hands the configuration's current proxy settings to the HTTP download centre.
    void ApplyHttpProxy();
    // Queues a market request (any thread). False when the channel drops it (offline, no host,
    // a malformed body): its callback will then never run, so the caller must not wait for it.
    bool QueueRequest(const common::TDataReq& req) { return channel_->AddRequest(req); }

    // Merges the incoming alerts from `first` on (negative counts as 0) into `kept`: alerts after
    // 15:00:00 or with a negative high half are skipped; an alert replaces the kept one of the same
    // security and type and goes to the end.
    static void MergeAlertList(TChangeStocks& kept, const TChangeStocks& incoming, int first);

    // --- Quotes, minutes and history (DataCenterQuotes.cpp) -------------------------------------
    // Requests; a security the tables do not hold asks for nothing.
    // Quote of a stock (10101), or of an index (10007) with the breadth of its market (10008).
    void RequestQuote(std::int64_t code);
    // Quotes of the Shanghai composite and the Shenzhen component index, and both breadths.
    void RequestMarketIndexes();
    // Today's minutes from the last point held on (10004), then for a stock the four Level-2
    // average series (10052, 10053, 10200, 10201).
    void RequestMinutes(std::int64_t code);
    void RequestAveBidPrices(std::int64_t code);
    void RequestAveOfferPrices(std::int64_t code);
    void RequestAveBidVolumes(std::int64_t code);
    void RequestAveOfferVolumes(std::int64_t code);
    // Today's minutes of many securities in one request, the last listed first.
    void RequestMultiMinutes(std::span<const std::int64_t> codes);
    // The minutes of a past day, handed to `callback` on the channel thread (see HistoryMinutesReply);
    // a cancelled `token` stops the callback.
    void RequestHistoryMinutes(std::int32_t date, THistoryMinutesCallback callback, std::int64_t code,
                               std::shared_ptr<common::TCallbackToken> token = nullptr);
    // The bars a series lacks (10027); nothing when it is complete and up to date.
    void RequestHistory(std::uint8_t period, std::int64_t code);
    // Blocking downloads for the data-management window: they keep handling window messages while
    // they wait and end once the reply is stored, the request is dropped, or the user is offline.
    // True when a reply was stored.
    bool DownloadHistory(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    bool DownloadTodayBars();

    // Reply handlers, run on the channel thread. `reply` holds the data after the status byte
    // (the whole reply body for MultiMinutesReply); an empty reply changes nothing. Records change
    // under the table lock, the sink hears of it after the lock was left. Each handler is handed
    // what its request captured (the security asked for, the date range), never a context text.
    // The quote of security `code`: a stock quote (10101) for a stock, an index quote (10007) for
    // an index.
    void QuoteReply(std::int64_t code, platform::MemoryStream& reply);
    void BreadthReply(platform::MemoryStream& reply);
    // Today's minutes of a stock or an index: the security the reply names decides its table.
    void MinutesReply(platform::MemoryStream& reply);
    // The combined minute request: the whole reply body, every minute sub-record applied under one
    // hold of the lock; one sink call names the last security changed.
    void MultiMinutesReply(platform::MemoryStream& reply);
    // The converted points of a past day go to `callback`, called under the table lock (it must
    // not wait for the user-interface thread); nothing is called for an empty or refused reply.
    void HistoryMinutesReply(const THistoryMinutesCallback& callback, platform::MemoryStream& reply);
    // History bars (10027) of the range the request asked for (its dates): merged into the file, the
    // cached series refreshed, sink HistoryBars.
    void ReceiveHistory(const THistoryRange& range, platform::MemoryStream& reply);
    // The same for a blocking download: the day series is refreshed, the sink hears nothing.
    void ReceiveDownloadedHistory(const THistoryRange& range, platform::MemoryStream& reply);
    // Today's bar of every security (10030): each merged into its day file. The records are read
    // under the table lock; the files are written after it was left.
    void ReceiveTodayBars(platform::MemoryStream& reply);
    // The two halves of ReceiveTodayBars: the work of the files, collected under the table lock,
    // and the writing of it, which needs no lock.
    std::vector<THisFileMerge> CollectTodayBars(platform::MemoryStream& reply);
    void WriteTodayBars(const std::vector<THisFileMerge>& merges) const;

    // Recomputes the derived figures of stock `stockIndex` (table lock held by the caller or taken here).
    void RecalcStockFigures(int stockIndex);
    // P/E values of a stock from its finance block and quote; 0 for an index or an unknown security.
    double CalcPE1(std::int64_t code) const;
    double CalcPE2(std::int64_t code) const;

    // --- Level-2 market lists and statistics (DataCenterLevel2Lists.cpp) ------------------------
    // Market lists; nothing is sent while the Shanghai Level-2 preference is off. Thresholds and
    // rates outside their tables ask for the first one.
    void RequestRankingBlock(int page);  // pages 80 to 89
    void RequestIndustryStats();
    void RequestIndustryStocks(int industry);  // 0 to 22
    void RequestActiveStocks(std::int32_t threshold);
    void RequestBigDealStocks(std::int32_t threshold);
    void RequestHighTurnoverStocks(double ratePercent);
    void RequestLevel2Rankings();
    void RequestUnusualStocks();  // from the next alert number held
    // Copies (any thread). Out-of-table thresholds and rates give the first list of the kind.
    TRankingPageBlock GetRankingBlock(int page) const;  // zeros outside 80 to 89
    TIndustryCapsBlock GetIndustryStats() const;
    TL2RankBlock GetLevel2Rankings() const;
    std::vector<TL2IndustryStocks> GetIndustryStocks(int industry) const;  // empty outside 0 to 22
    TStampedList<THighActivityStocks> GetActiveStocks(std::int32_t threshold) const;
    TStampedList<TBigDealStocks> GetBigDealStocks(std::int32_t threshold) const;
    TStampedList<THighHandRateStocks> GetHighTurnoverStocks(double ratePercent) const;
    TChangeStocks GetUnusualStocks() const;
    TChangeStocks GetAttackStocks() const;
    std::int32_t NextAlertNumber() const;
    // Statistics of one stock (blocks 10065-10067, lists 10068-10069, order chips 10064) and its day
    // series (10060-10063) for a date range.
    void RequestDealStat(std::int64_t code);
    void RequestBigOrderStat(std::int64_t code);
    void RequestBigCancelStat(std::int64_t code);
    void RequestStockStatList(std::int64_t code);
    void RequestTractorStatList(std::int64_t code);
    void RequestOrderChip(std::int64_t code);
    void RequestHandRate(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    void RequestInnerOuter(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    void RequestTractorNum(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    void RequestBigOrders(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    // Market-wide statistic lists of a market (1 Shanghai, 2 Shenzhen): 10070 big buys, 10071 big
    // sells, 10072 big bid cancellations, 10073 big ask cancellations, 10074 tractors. `callback`
    // runs once on the channel thread with the list (empty when the reply was), unless `token` was
    // cancelled first; it must only copy the list and post a message.
    using TMarketStatsCallback = std::function<void(const TMarketStats& stats)>;
    void RequestMarketStats(std::int32_t type, std::uint8_t market, TMarketStatsCallback callback,
                            std::shared_ptr<common::TCallbackToken> token);
    // The relative change series of a stock against the Shanghai composite (user-interface thread).
    void BuildRelativeChangeSeries(std::int32_t fromDate, std::int32_t toDate, std::int64_t code);

    // Reply handlers (channel thread): records change under the table lock; caches are written,
    // the sink told and the Level-2-lists event fired after it was left.
    void ReceiveRankingBlock(std::span<const std::uint8_t> payload);
    void ReceiveLevel2List(std::int32_t type, std::span<const std::uint8_t> payload);
    void ReceiveStockStat(std::int32_t type, std::span<const std::uint8_t> payload);
    void ReceiveSeries(std::int32_t type, std::span<const std::uint8_t> payload);
    void ReceiveAveSeries(std::int32_t type, std::span<const std::uint8_t> payload);
    void ReceiveMarketStats(std::int32_t type, std::span<const std::uint8_t> payload,
                            const TMarketStatsCallback& callback);

    // --- Price tables (DataCenterPriceTable.cpp) -------------------------------------------------
    // The price table window, which hears WM_PRICETABLE_DATA after each quote-list or index-list
    // reply; while there is none the message goes nowhere.
    void SetPriceTableWindow(platform::WindowHandle window) { priceTableWindow_ = window; }
    // A server-sorted page of a board (10102, priority 1).
    void RequestBoardQuotes(const TBoardSortRequest& request);
    // A quote list as custom-quote requests (10104): one up to 100 entries, three parts up to 599,
    // chunks of 200 beyond; the rows of every part of the list are kept together.
    void RequestQuoteList(std::span<const std::int64_t> codes);
    // One custom-quote request, its rows a list of their own; nothing for an empty list.
    void RequestCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority);
    // The index quotes of a market (10012).
    void RequestIndexList(std::uint8_t market, std::uint8_t priority);
    // A number for a new list of quote rows (any thread): the replies of older lists are dropped.
    std::uint64_t NewQuoteList() { return ++quoteLists_; }
    // Reply handlers (channel thread): the now-blocks change under the table lock, the rows are
    // built after it was left, then WM_PRICETABLE_DATA goes to the price table window. A refused
    // reply (a row count that is negative or does not fit the data) changes nothing and posts nothing.
    void ReceiveBoardQuotes(std::uint64_t list, platform::MemoryStream& reply);
    void ReceiveCustomQuotes(const TQuoteListChunk& chunk, platform::MemoryStream& reply);
    void ReceiveIndexList(platform::MemoryStream& reply);
    // A copy of the quote rows of the last replies (every part of the current list, in list order).
    void GetQuoteRows(TPTAllStockData& rows) const;
    // Local rows from the hub's own tables, sorted and paged. The table lock is held only while
    // the records' fields are copied. A builder without any matching security returns no rows and
    // leaves `firstRow` and `total` as they were.
    void BuildBoardQuoteRows(const TSortState& state, std::int32_t& firstRow, TPTAllStockData& rows,
                             std::int32_t& total) const;
    void BuildBoardFinanceRows(const TSortState& state, TPTStockFinanceData& rows) const;
    // Rows of the listed securities the hub holds as stocks.
    void BuildListQuoteRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn, std::uint8_t order,
                            std::int32_t firstRow, std::int32_t rowCount, TPTAllStockData& rows) const;
    void BuildListFinanceRows(std::span<const std::int64_t> codes, std::uint8_t sortColumn, std::uint8_t order,
                              std::int32_t firstRow, std::int32_t rowCount, TPTStockFinanceData& rows) const;
    // Every index of both markets from `firstRow` to the last one; `pageSize` is not used.
    void BuildIndexRows(std::uint8_t sortColumn, std::uint8_t order, std::int32_t firstRow, std::int32_t pageSize,
                        TPTIndexData& rows) const;
    // --- Level-2 data of one security (DataCenterLevel2.cpp) -------------------------------------
    // Requests: nothing is queued for an index or a stock the table does not hold.
    // Ticks [start, start + count) that the segments lack (start < 0: the newest), at priority 1.
    // With `noBackFill` false the reply starts filling in the day backwards (see ReceiveTicks).
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code);
    bool SendTickRequest(std::int32_t count, std::int32_t start, std::uint8_t priority, bool noBackFill,
                         std::int64_t code, bool backFill = false);
    // User-interface thread: `count` ticks from `start` (negative: the newest count), zero where
    // not held yet, and the number of the day's ticks known (unchanged when none); asks for what
    // is missing.
    void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count, std::int32_t start,
                  std::int64_t code);
    void RequestPriceLevelDeals(std::int64_t code);
    // Both sides from the cancellations held: buy at priority 2, then sell at priority 1, so the
    // second never replaces the first in the queue.
    void RequestCancelDetails(std::int64_t code);
    // Only while the Shanghai Level-2 preference is on.
    void RequestBestQueues(std::int64_t code);
    void RequestOrderQueues(std::int64_t code);
    // Nothing for a stock without related securities.
    void RequestRelatedQuotes(std::int64_t code);
    // The orders at one price level into order-detail slots 1-2, 3-4 or 5-6. Each marks
    // OrderDetailBusy until its reply comes or the request ends unanswered; false when nothing was
    // queued (and the flag is clear).
    bool RequestOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool RequestBuyOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool RequestSellOrderDetails(std::int16_t side, float price, std::int64_t code);
    bool OrderDetailBusy() const;
    // User-interface thread: handles window messages until OrderDetailBusy clears, the user goes
    // offline, the hub is being destroyed or TDataCenterTimes::OrderDetailWait has passed. True
    // when the flag cleared. The hub may be gone when it returns false.
    bool WaitForOrderDetails();

    // Reply handlers (channel thread). A tick reply names no security of its own: the request's
    // is handed over, with its flags (`backFill` marks a back-fill step, whose reply ends the chain
    // when it adds no ticks) and the window it asked for: a reply that does not answer it
    // (TickReplyAnswers) changes nothing. The others take the security from the reply.
    void ReceiveTicks(std::int64_t code, bool noBackFill, bool backFill, const TTickWindow& asked,
                      platform::MemoryStream& reply);
    void ReceivePriceLevelDeals(platform::MemoryStream& reply);
    void ReceiveCancelDetails(platform::MemoryStream& reply);
    void ReceiveBestQueues(platform::MemoryStream& reply);
    void ReceiveOrderQueues(platform::MemoryStream& reply);
    void ReceiveRelatedQuotes(platform::MemoryStream& reply);
    void ReceiveOrderDetails(int pair, platform::MemoryStream& reply);

    // --- Session (DataCenterLogin.cpp) ---------------------------------------------------------
    // Logs in to the configured market server and returns the session id: the user number
    // (positive), or kSessionNoServer (no usable server entry; nothing sent), kSessionNoReply (no
    // reply within the login wait; error code 1003), kSessionRefused (the server's error code) or
    // kSessionAborted. User-interface thread: pumps messages while it waits. The name and password
    // are kept in memory for the automatic re-login.
    std::int64_t Login(const std::string& userName, const std::string& password, std::int32_t& errorCode);
    // Ends a waiting Login with kSessionAborted at once and disconnects the channel.
    void AbortLogin();
    // Ends the session: logged out in the configuration, every queued market request dropped,
    // the channel disconnected and every HTTP download cancelled (later ones are fetched again).
    void Logout();
    // The market-server host text; setting it disconnects the channel and points it at the host
    // (the port stays). The next Login takes the host from the server list again.
    void SetServerHost(const std::string& host);
    std::string ServerHost() const;
    // The values of "x" and "xx" of the last accepted login.
    TLoginWebAccount LoginWebAccount() const;
    // Number of the instant-message set: 0 until a login was accepted, then 181.
    std::int32_t MessageSetNumber() const { return messageSetNumber_.load(); }
    // Instant-message downloads (HTTP, priority 0) of the message set: today's list and all.
    void RequestTodayMessages();
    void RequestMessageList();
    // Runs the version check after a login that announced a newer program (user-interface thread).
    void CheckForUpdate();

    // Receives 0x541 and other messages for the main window (0: none yet).
    void SetMainWindow(platform::WindowHandle window) { mainWindow_ = window; }
    // The updater's CheckUpdate bound by the shell to its application window and caption; until
    // then CheckUpdateStandIn. Run on the user-interface thread; 0 means the launcher was started.
    std::function<int(common::ICommonConfigCenter& config)> OnCheckUpdate = CheckUpdateStandIn;
    // Ends the program after an accepted update (assigned by the shell).
    std::function<void()> OnTerminate;

    // --- Base data (DataCenterBaseData.cpp) --------------------------------------------------
    // Downloads at priority 3, whole or in pages. A page request with first and count -1 starts the
    // download over (the first page, and the page size). Each returns false when the channel
    // dropped the request (logged out, no host): no reply and no message will follow.
    // The code table posts WM_CODE_TABLE_LOADED to `replyWindow` when it ends, also on failure.
    bool RequestCodeTable(platform::WindowHandle replyWindow);
    bool RequestCodeTablePage(platform::WindowHandle replyWindow, std::int32_t first, std::int32_t count);
    // The ex-rights download posts WM_EX_RIGHTS_LOADED (lParam 1) to the main window when it ends.
    bool RequestExRights();
    bool RequestExRightsPage(std::int32_t first, std::int32_t count);
    bool RequestFinance();
    bool RequestFinancePage(std::int32_t first, std::int32_t count);
    bool RequestHistoryNames();
    bool RequestHistoryNamesPage(std::int32_t first, std::int32_t count);
    // Board catalogs (10040), then members (10041); stored for the next code-table load.
    bool RequestCatalogFiles();

    // The files of "System\" into the stock records (table lock taken here).
    void ApplyExRights();
    void LoadFinance();  // also rebuilds the related securities
    void LoadHistoryNames();
    void BuildRelatedSecurities();
    // The name (GB2312) the security carried at `date`: its code-table name, or for a stock the
    // former name in force then; an index without a name gets "未知指数".
    std::string GetNameAtDate(std::int32_t date, std::int64_t code) const;
    // Boards of the securities, reloaded with every code table.
    TF10ModulAndStock& Catalogs() { return catalogs_; }

    // --- Info mines, instant messages, news and web services (DataCenterInfo.cpp) --------------
    // HTTP downloads; their reply handlers run on the download thread, change what they hold
    // under the table lock (lists) or the message lock (stamp flag, headlines), and reach windows
    // only by posted messages. Errors while queueing are swallowed.
    // Info mines of the security: the index files of the categories switched on in the profile.
    void RequestInfoMines(std::int64_t code);
    // One category's index file (folder address + code text + ".dat"), unless already held.
    void RequestInfoMineCategory(int category, const std::string& folderAddress, std::int64_t code);
    // True when the security's date index holds its code text and an entry of the category.
    bool HasInfoMineCategory(int category, std::int64_t code) const;
    void ReceiveInfoMine(int category, std::int64_t code, platform::MemoryStream& reply);

    // The message stamp; a later stamp than the one held sets MessagesChanged.
    void RequestMessageUpdate();
    bool MessagesChanged() const;
    void ReceiveMessageUpdate(platform::MemoryStream& reply);
    // Today's list: every message not held before is announced to the main window (0x54A).
    void ReceiveTodayMessages(platform::MemoryStream& reply);
    void ReceiveMessageList(platform::MemoryStream& reply);
    // Marks the first of today's messages with the id read and recounts.
    void MarkMessageRead(std::int32_t id);
    void CountUnreadMessages();
    int MessageCount() const { return messageCount_.load(); }
    int UnreadMessageCount() const { return unreadMessageCount_.load(); }
    bool HasUnreadMessages() const { return UnreadMessageCount() != 0; }
    // Copies under the table lock.
    TJSXX TodayMessages() const;
    TJSXX AllMessages() const;
    TJSXXInfo NewestMessage() const;
    // "Data/IM/" of the root folder, and a file there.
    std::filesystem::path MessageFile(std::string_view name) const;

    // News headlines of the broadcast line; the reply is kept in "Data/NewsData/NewsList.txt".
    void RequestNewsList();
    void ReceiveNewsList(platform::MemoryStream& reply);
    void ParseNewsList(std::string_view text);
    // A copy taken under the message lock.
    std::vector<TNewsHeadline> NewsHeadlines() const;

    // Private placement: each file is saved and read into the hub's copy, then 1235 goes to the
    // private-placement window.
    void RequestPrivatePlacement();
    void RequestPrivatePlacementStat();
    void RequestPrivatePlacementStock();
    void ReceivePrivatePlacement(TPrivatePlacementFileKind kind, platform::MemoryStream& reply);
    TPrivatePlacement GetPrivatePlacement() const;
    TPrivatePlacementList GetPrivatePlacementStat() const;
    TPrivatePlacement GetPrivatePlacementStock() const;
    void SetPrivatePlacementWindow(platform::WindowHandle window) { privatePlacementWindow_ = window; }

    // Web services of the web-quote home window.
    void RequestAddOnList();
    void ReceiveAddOnList(platform::MemoryStream& reply);
    std::string AddOnList() const;  // comma-separated names (GB2312)
    // Empties the token and fetches a new one; its reply raises the credit counter and posts
    // WM_WEB_TOKEN_ARRIVED to the home window, which then sends the credit call.
    void RequestWebToken();
    void ReceiveWebToken(platform::MemoryStream& reply);
    std::string WebToken() const;
    // Nothing for a blank user name.
    void PostWebCredit(const std::string& token, const std::string& user, int count);
    // Only the service's exact success answer resets the credit counter.
    void ReceiveWebCredit(platform::MemoryStream& reply);
    int WebCreditCount() const { return webCreditCount_.load(); }
    void SetHomeWindow(platform::WindowHandle window) { homeWindow_ = window; }

    // --- Hidden window and events ------------------------------------------------------------
    platform::WindowHandle HubWindow() const;
    // The channel's disconnect handler (channel thread): posts WM_HUB_CONNECTION_LOST.
    void ChannelDisconnected();
    // Any thread: has OnLevel2Lists raised on the user-interface thread.
    void FireLevel2ListEvent();
    // The actions of messages 1425 to 1428 (user-interface thread).
    void ReloadBaseData();
    void HandleLevel2Error();
    // Logs in again after a lost connection; once logged in, the cut base-data downloads and the
    // two market indexes are asked for again.
    void HandleConnectionLost();
    // After a failed base-data download: unless a re-login is under way, the user hears that the
    // base data could not be completed (OnShowWarning).
    void CheckBaseData();
    void HandleLoggedInElsewhere();

    // The data-arrived sink; safe to set while replies arrive.
    void SetDataArrivedSink(TDataArrivedSink sink);
    // Channel thread, after the table lock was left: tells the sink, when one is set.
    void NotifyDataArrived(TDataArrivedKind kind, std::int64_t code = 0) const;

    // Raised on the user-interface thread with the hub as sender, when assigned.
    THubEvent OnLevel2Error;     // a Level-2 request was refused
    THubEvent OnLevel2Lists;     // Level-2 market lists arrived
    THubEvent OnConnectionLost;  // both automatic re-logins failed
    // Shows a warning box with the text (UTF-8); assigned by the main window.
    std::function<void(const std::string& text)> OnShowWarning;

    // --- Parts --------------------------------------------------------------------------------
    const std::shared_ptr<common::IL2SetwellCenter>& Config() const { return config_; }
    const std::shared_ptr<common::ITickerbook>& Tickerbook() const { return tickerbook_; }
    // The command table of the typed commands (filled by the command hub).
    const std::shared_ptr<common::IVerbary>& Verbary() const { return verbary_; }
    common::IZip& Zip() const { return *zip_; }
    TLocalData& LocalData() const { return *localData_; }
    TUserProfile& UserProfile() const { return *userProfile_; }
    common::THttpDownCenter& HttpDownCenter() const { return *http_; }
    TTcpDownCenter& TcpChannel() const { return *channel_; }
    // The history store: only under the table lock (its Files() need none).
    THistoryDataCenter& HistoryData() const { return *history_; }

private:
    class HiddenWindow;

    int FindStock(std::int64_t code) const;  // table lock held
    int FindIndex(std::int64_t code) const;  // table lock held
    // Calls `use` with the record of `code`, a TStockData or a TIndexData by the code table's kind
    // (table lock held); false, and nothing called, when the tables do not hold the security.
    // Code written once for both tables takes the record as `auto&`.
    template <typename Use>
    bool WithRecord(std::int64_t code, Use&& use) {
        return VisitRecord(*this, code, use);
    }
    template <typename Use>
    bool WithRecord(std::int64_t code, Use&& use) const {
        return VisitRecord(*this, code, use);
    }
    template <typename Hub, typename Use>
    static bool VisitRecord(Hub& hub, std::int64_t code, Use& use) {
        const bool index = hub.IsIndex(code);
        const int i = index ? hub.FindIndex(code) : hub.FindStock(code);
        if (i < 0) return false;
        if (index) use(hub.indexes_[static_cast<std::size_t>(i)]);
        else use(hub.stocks_[static_cast<std::size_t>(i)]);
        return true;
    }
    // GetStockData and GetIndexData: the snapshot copy of one table's record.
    template <typename Record>
    void CopyRecord(std::uint8_t period, Record& out, std::int64_t code);
    // Today's minutes of a reply into the record it names (table lock held); the file to save once
    // the lock was left, nothing when nothing changed.
    std::optional<TMinuteFileWork> MergeMinuteReply(const TMinuteReply& minutes);
    void SaveMinuteFiles(const std::vector<TMinuteFileWork>& files) const;
    // Merges a history reply into the files and cache; the security, 0 when the hub does not hold it.
    std::int64_t StoreHistoryReply(const THistoryRange& range, platform::MemoryStream& reply, bool dayOnlyRefresh);
    void RequestAveSeries(std::int32_t type, SharedList<float> TStockData::*series, std::int64_t code);
    TRequestSecurity RequestSecurityOf(std::int64_t code) const;
    // Level-2 statistics: the stock a reply names (its sec), -1 when the stock table lacks it.
    int StockOfSec(const TSecPayload& sec) const;  // table lock held
    void QueueStockStat(std::int32_t type, std::int64_t code);
    void QueueSeries(std::int32_t type, std::int32_t fromDate, std::int32_t toDate, std::int64_t code);
    void QueueLevel2List(std::int32_t type, std::string body);
    // A quote request of the security's table (10101 or 10007), and the breadth of its market (10008).
    void QueueQuoteRequest(std::int64_t code, std::uint8_t priority);
    void QueueBreadthRequest(std::int64_t code, std::uint8_t priority);
    // The 24-byte request of today's minutes from the last point held on; empty for a security the
    // tables do not hold.
    std::string TodaysMinuteRequest(std::int64_t code);
    // Queues a request and waits for it (DownloadHistory, DownloadTodayBars).
    bool QueueAndWait(common::TDataReq req);
    std::filesystem::path DefaultCodeTableFile() const;
    std::filesystem::path SystemFile(std::string_view name) const;
    // Queues a market request; false when the channel dropped it.
    bool QueueBaseDataRequest(const platform::Bytes& body, common::TReqHandler handler);
    void LoginReply(TLoginWait& wait, platform::MemoryStream& reply);  // channel thread
    void ApplyBaseDataFiles();  // after every table build
    // The reply handlers (channel thread). A paged download's requests carry its chain number.
    bool QueueCodeTablePage(platform::WindowHandle replyWindow, std::uint32_t chain, std::int32_t first,
                            std::int32_t count);
    bool QueuePage(std::int32_t pageType, std::uint32_t chain, std::int32_t first, std::int32_t count);
    bool RequestPages(std::int32_t pageType, std::int32_t first, std::int32_t count);
    TPagedDownload& PagesOf(std::int32_t pageType);
    void CodeTableReply(platform::WindowHandle replyWindow, platform::MemoryStream& reply);
    void CodeTablePageReply(platform::WindowHandle replyWindow, std::uint32_t chain, platform::MemoryStream& reply);
    void ExRightsReply(platform::MemoryStream& reply);
    void FinanceReply(platform::MemoryStream& reply);
    void HistoryNamesReply(platform::MemoryStream& reply);
    void CatalogFileReply(std::int32_t type, platform::MemoryStream& reply);
    void PageReply(std::int32_t pageType, std::uint32_t chain, platform::MemoryStream& reply);
    void NewCodeTable();  // after a download, whether or not it replaced the file
    // The base-data downloads of the session: which are open, asked for again after a re-login.
    bool RequestCatalogFile(std::int32_t type);
    bool Queued(TBaseDownload download, bool queued);
    void BaseDownloadEnded(TBaseDownload download, bool stored);  // channel thread
    void RequestBaseDownload(TBaseDownload download, platform::WindowHandle window);
    void ResumeBaseData();
    void ReportBaseDataIncomplete();
    void PostExRightsLoaded() const;

    // Last login, kept for the automatic re-login (memory only).
    std::string userName_;
    std::string password_;

    std::unique_ptr<HiddenWindow> window_;
    std::shared_ptr<common::IZip> zip_;
    std::unique_ptr<TLocalData> localData_;
    std::shared_ptr<common::IL2SetwellCenter> config_;
    std::shared_ptr<common::IVerbary> verbary_;
    std::unique_ptr<common::THttpDownCenter> http_;
    std::unique_ptr<TTcpDownCenter> channel_;  // the program's one channel; the hub frees it
    std::shared_ptr<common::ITickerbook> tickerbook_;
    std::unique_ptr<TUserProfile> userProfile_;
    std::unique_ptr<THistoryDataCenter> history_;

    mutable std::recursive_mutex tableLock_;
    mutable std::mutex messageLock_;

    mutable std::mutex sinkLock_;
    TDataArrivedSink dataArrived_;

    std::vector<std::int64_t> browseList_;
    int browsePosition_ = 0;
    std::int64_t currentSecurity_ = kShanghaiCompositeIndex;

    std::atomic<std::int32_t> codeTableDate_{0};
    std::vector<TStockData> stocks_;
    std::vector<TIndexData> indexes_;
    TLevel2MarketLists level2Lists_;

    // Session.
    const TDataCenterTimes times_;
    mutable std::mutex sessionLock_;  // the members below
    std::shared_ptr<TLoginWait> currentLogin_;
    std::string serverHost_;
    TLoginWebAccount webAccount_;
    std::atomic<std::int32_t> messageSetNumber_{0};
    std::atomic<platform::WindowHandle> mainWindow_{platform::kNoWindow};

    // Base data: the paged downloads and the board catalogs.
    TPagedDownload codeTablePages_{TPageLayout::CodeTable, kMaxBaseDataRecords};
    TPagedDownload financePages_{TPageLayout::Finance, kMaxBaseDataRecords};
    TPagedDownload exRightsPages_{TPageLayout::Text, kMaxBaseDataText};
    TPagedDownload historyNamePages_{TPageLayout::Text, kMaxBaseDataText};
    TF10ModulAndStock catalogs_;

    // Price tables.
    void QueueCustomQuotes(std::span<const std::int64_t> codes, std::uint8_t priority, TQuoteListChunk chunk);
    // Copies under the table lock what the rows of the stocks need.
    std::vector<TPriceTableSource> BoardSources(std::uint8_t market, std::uint8_t securityClass) const;
    std::vector<TPriceTableSource> ListSources(std::span<const std::int64_t> codes) const;
    // Applies the rows of a quote-list reply under the table lock; the sources of the stocks changed.
    std::vector<TAppliedQuoteRow> ApplyQuoteListRows(const std::vector<TQuoteListRow>& rows, bool indexesToo);
    // Builds the reply rows (no lock held), keeps them as the chunk's rows and tells the window.
    void StoreQuoteRows(const TQuoteListChunk& chunk, const std::vector<TAppliedQuoteRow>& applied);
    std::atomic<platform::WindowHandle> priceTableWindow_{platform::kNoWindow};
    std::atomic<std::uint64_t> quoteLists_{0};
    mutable std::mutex quoteRowsLock_;  // quoteRows_ only
    TQuoteRowList quoteRows_;
    // Level-2: order-detail wait and tick-file writing (DataCenterLevel2.cpp).
    bool QueueOrderDetails(int pair, std::int16_t side, float price, std::int64_t code);
    void EndLevel2Waits();
    std::shared_ptr<TLevel2State> level2_ = MakeLevel2State();
    TBaseDataProgress baseProgress_;
    std::atomic<bool> recovering_{false};  // a re-login after a lost connection is under way
    // Instant messages (lists under the table lock, the changed flag under the message lock).
    TJSXX allMessages_;
    TJSXX todayMessages_;
    TJSXXInfo newestMessage_;
    bool messagesChangedFlag_ = true;
    std::atomic<int> messageCount_{0};
    std::atomic<int> unreadMessageCount_{0};
    // News headlines (message lock).
    std::vector<TNewsHeadline> newsHeadlines_;
    // Private placement (table lock).
    TPrivatePlacement privatePlacement_;
    TPrivatePlacementList privatePlacementStat_;
    TPrivatePlacement privatePlacementStock_;
    std::atomic<platform::WindowHandle> privatePlacementWindow_{platform::kNoWindow};
    // Web services: strings the user-interface thread reads, under their own lock.
    mutable std::mutex webLock_;
    std::string addOnList_;
    std::string webToken_;
    std::atomic<int> webCreditCount_{0};
    std::atomic<platform::WindowHandle> homeWindow_{platform::kNoWindow};
};

// The one hub of the program, created on first use (user-interface thread).
TDataCenter* GetDataCenter();
// The waits of the hub GetDataCenter builds from now on (the program's defaults until set).
void SetDataCenterTimes(TDataCenterTimes times);
// Frees the hub (when the main window is destroyed); the next GetDataCenter builds a new one.
void FreeDataCenter();

}  // namespace velmora
