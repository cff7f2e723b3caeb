// The hub's quote, minute and history replies.

#include <chrono>
#include <type_traits>

#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/QuoteReplies.h"
#include "quote/hub/QuoteRequests.h"
#include "quote/hub/channel/TcpPacket.h"

namespace velmora {
namespace {

// Builds request bodies for quotes, breadth, minutes and history, queues each with a priority, and
// applies what comes back to the hub's tables and files. A request method checks that the code is
// known, then binds a lambda that passes the reply to the matching handler. Handlers decode first,
// ignore replies that don't decode, and change the tables only under the table lock. Minute files
// and today's bars are collected under that lock and written after it is released. The two
// download methods share this path but block in QueueAndWait until the handler has run.
constexpr std::uint8_t kBackgroundPriority = 0;
constexpr std::uint8_t kListPriority = 1;
constexpr std::uint8_t kCurrentSecurityPriority = 2;
constexpr std::uint8_t kBlockingPriority = 3;
// The last guard of a blocking download; the channel's own read time-outs answer long before.
constexpr std::chrono::minutes kBlockingWaitLimit{10};

std::span<const std::uint8_t> DataOf(const platform::MemoryStream& reply) { return reply.Data(); }

// Index of the last point a series holds, asked for again; 0 when it holds none.
std::int16_t LastHeldPoint(std::size_t held) { return static_cast<std::int16_t>(held > 0 ? held - 1 : 0); }

// Factor from received volumes to shares: a received volume of 25 becomes 250 for kinds that trade
// in lots of ten and 2500 for the rest.
float LotOf(std::uint8_t kind) { return TradesInLotsOfTen(kind) ? 10.0f : 100.0f; }

// The reference must be stripped first: decltype of an auto& parameter is a reference type, which
// would never equal TIndexData.
template <typename Record>
constexpr bool kIsIndexRecord = std::is_same_v<std::remove_cvref_t<Record>, TIndexData>;

// A quote reply into the record it was asked for: the reply's layout follows the record's table.
bool ApplyQuoteReply(TStockData& stock, std::span<const std::uint8_t> data) {
    const auto snapshot = DecodeStockQuoteReply(data);
    // A reply that doesn't decode leaves the record untouched, and the false result keeps
    // QuoteReply from announcing it.
    if (snapshot) ApplyStockSnapshot(stock, *snapshot, LotOf(stock.item.kind));
    return snapshot.has_value();
}
bool ApplyQuoteReply(TIndexData& index, std::span<const std::uint8_t> data) {
    const auto record = DecodeIndexQuoteReply(data);
    if (record) ApplyIndexQuote(index, *record, LotOf(index.item.kind));
    return record.has_value();
}

// A minute file written from a shell record that holds only the item and the points.
template <typename Record, typename Write>
void WriteMinuteFile(const TMinuteFileWork& file, Write write) {
    // Only item and minutes are filled in, so the writer passed in must not rely on another field
    // of the record.
    Record shell;
    shell.item = file.item;
    shell.minutes = file.minutes;
    write(shell);
}

// Received bars with their volumes in shares; the first one marked when no older bars exist.
std::vector<THisData> BarsInShares(const THistoryReply& reply, float lot) {
    std::vector<THisData> bars = reply.bars;
    for (auto& bar : bars) bar.volume *= lot;
    // The marker is added onto the date itself, so code reading these bars must expect a first
    // date that is larger than a plain one.
    if (reply.olderBars == 0 && !bars.empty()) bars.front().date += kCompleteMarker;
    return bars;
}

}  // namespace

// --- Requests ---------------------------------------------------------------------------------------

TRequestSecurity TDataCenter::RequestSecurityOf(std::int64_t code) const {
    // Doesn't check the code; callers make sure first that it is known.
    return {tickerbook_->GetCode(code), static_cast<std::uint8_t>(tickerbook_->GetMarket(code))};
}

void TDataCenter::QueueQuoteRequest(std::int64_t code, std::uint8_t priority) {
    // The type sent must agree with the table the code lives in, because QuoteReply picks the
    // decoder by the record it finds, not by anything in the reply.
    const std::int32_t type = IsIndex(code) ? kIndexQuoteRequestType : kStockQuoteRequestType;
    QueueRequest(MarketRequest(BuildSecurityRequest(type, RequestSecurityOf(code)), priority,
                         [this, code](const std::string&, auto& r) { QuoteReply(code, r); }));
}

// Breadth belongs to a market, not to one security: only the market is sent, and BreadthReply
// applies the answer to each index of that market.
void TDataCenter::QueueBreadthRequest(std::int64_t code, std::uint8_t priority) {
    QueueRequest(MarketRequest(BuildBreadthRequest(RequestSecurityOf(code).market), priority,
                         [this](const std::string&, auto& r) { BreadthReply(r); }));
}

void TDataCenter::RequestQuote(std::int64_t code) {
    if (FindSecurity(code) < 0) return;
    QueueQuoteRequest(code, kCurrentSecurityPriority);
    if (IsIndex(code)) QueueBreadthRequest(code, kCurrentSecurityPriority);
}

void TDataCenter::RequestMarketIndexes() {
    const std::pair<std::int64_t, std::uint8_t> indexes[] = {{kShanghaiCompositeIndex, kListPriority},
                                                            {common::kShenzhenComponentIndex, kBackgroundPriority}};
    // Without a code table the indexes have no code text or market to ask with.
    const auto held = [this](std::int64_t code) { return FindSecurity(code) >= 0; };
    // Both quotes are queued before either breadth request.
    for (const auto& [code, priority] : indexes)
        if (held(code)) QueueQuoteRequest(code, priority);
    for (const auto& [code, priority] : indexes)
        if (held(code)) QueueBreadthRequest(code, priority);
}

// Asks from the last point held: with 120 points the request starts at 119, with none at 0. The
// date 0 stands for today, where RequestHistoryMinutes passes a real date. An empty string means
// that the code has no record, and callers then have nothing to send.
std::string TDataCenter::TodaysMinuteRequest(std::int64_t code) {
    auto lock = LockTables();
    std::size_t held = 0;
    if (!WithRecord(code, [&](const auto& record) { held = record.minutes.Size(); })) return {};
    return BuildMinuteRequest(RequestSecurityOf(code), 0, LastHeldPoint(held));
}

void TDataCenter::RequestMinutes(std::int64_t code) {
    std::string body = TodaysMinuteRequest(code);
    if (body.empty()) return;
    QueueRequest(MarketRequest(std::move(body), kCurrentSecurityPriority,
                         [this](const std::string&, auto& r) { MinutesReply(r); }));
    // The four average series are fields of TStockData, so an index is done after its minutes.
    if (IsIndex(code)) return;
    RequestAveBidPrices(code);
    RequestAveOfferPrices(code);
    RequestAveBidVolumes(code);
    RequestAveOfferVolumes(code);
}

// The type and the member pointer must name the same series: the pointer only measures how much is
// held, while the reply is sorted in by type alone.
void TDataCenter::RequestAveSeries(std::int32_t type, SharedList<float> TStockData::*series, std::int64_t code) {
    if (IsIndex(code)) return;
    std::size_t held = 0;
    {
        // The lock covers just the lookup and the size; the request is queued after it is
        // released.
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        held = (stocks_[static_cast<std::size_t>(i)].*series).Size();
    }
    QueueRequest(MarketRequest(BuildAveSeriesRequest(type, RequestSecurityOf(code), static_cast<std::uint16_t>(LastHeldPoint(held))),
                               kCurrentSecurityPriority, [this, type](const std::string&, platform::MemoryStream& reply) {
                             ReceiveAveSeries(type, reply.Data());
                         }));
}

void TDataCenter::RequestAveBidPrices(std::int64_t code) {
    RequestAveSeries(kAveBidPriceRequestType, &TStockData::aveBidPrices, code);
}
void TDataCenter::RequestAveOfferPrices(std::int64_t code) {
    RequestAveSeries(kAveOfferPriceRequestType, &TStockData::aveOfferPrices, code);
}
void TDataCenter::RequestAveBidVolumes(std::int64_t code) {
    RequestAveSeries(kAveBidVolumeRequestType, &TStockData::aveBidVolumes, code);
}
void TDataCenter::RequestAveOfferVolumes(std::int64_t code) {
    RequestAveSeries(kAveOfferVolumeRequestType, &TStockData::aveOfferVolumes, code);
}

void TDataCenter::RequestMultiMinutes(std::span<const std::int64_t> codes) {
    std::string body;
    // Bodies are joined last code first, and unknown codes add nothing. If none is known the body
    // stays empty and no request goes out.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) body += TodaysMinuteRequest(*it);
    if (body.empty()) return;
    common::TDataReq req = MarketRequest(std::move(body), kBlockingPriority,
                                   [this](const std::string&, auto& r) { MultiMinutesReply(r); });
    // The joined body holds several requests, and MultiMinutesReply splits the answer into
    // sub-records again.
    req.MultiCode = true;
    QueueRequest(req);
}

void TDataCenter::RequestHistoryMinutes(std::int32_t date, THistoryMinutesCallback callback, std::int64_t code,
                                        std::shared_ptr<common::TCallbackToken> token) {
    // The tickerbook is enough here, without a table record, because the points go to the callback
    // and are not merged into the tables.
    if (tickerbook_->IndexOf(code) < 0) return;
    QueueRequest(MarketRequest(BuildMinuteRequest(RequestSecurityOf(code), date, 0), kCurrentSecurityPriority,
                         [this, callback = std::move(callback)](const std::string&, auto& r) {
                             HistoryMinutesReply(callback, r);
                         },
                         std::move(token)));
}

void TDataCenter::RequestHistory(std::uint8_t period, std::int64_t code) {
    // Declared outside the locked block so that the request can be queued after the lock is gone.
    // It stays empty when RangeToRequest finds nothing to ask for.
    std::optional<THistoryRange> range;
    {
        auto lock = LockTables();
        if (FindSecurity(code) < 0) return;
        range = history_->RangeToRequest(period, code, tickerbook_->GetPrevTradeDate(), CodeTableDate());
    }
    if (!range) return;
    // The range travels with the handler because the merge needs the dates that were asked for.
    QueueRequest(MarketRequest(BuildHistoryRequest(RequestSecurityOf(code), range->series, range->fromDate, range->toDate), kListPriority,
                         [this, range = *range](const std::string&, auto& r) { ReceiveHistory(range, r); }));
}

// Sends a request and waits for its handler, returning true only if a non-empty reply was handled.
// Don't call it while holding the table lock or from the channel thread: the handlers run on that
// thread and take that lock, so the wait could not end before its limit.
bool TDataCenter::QueueAndWait(common::TDataReq req) {
    // Shared with the handler, since a reply may still arrive after the wait has given up and this
    // function has returned.
    auto stored = std::make_shared<std::atomic<int>>(0);  // 0 waiting, 1 stored, 2 answered without data
    common::TReqHandler handler = [stored, inner = std::move(req.Callback)](const std::string& c, auto& r) {
        // Read before the inner handler gets the stream, so nothing it does there can change the
        // result.
        const bool empty = r.Empty();
        inner.Invoke(c, r);
        // Set last, so the waiting thread goes on only once the inner handler has finished
        // storing.
        stored->store(empty ? 2 : 1);
    };
    req.Callback = common::TReqCallback(std::move(handler));
    if (!QueueRequest(req)) return false;
    // Messages are still pumped during the wait. It ends on an answer, on going offline or at the
    // limit; the last two leave the state at 0, which returns false.
    platform::PumpMessagesUntil([&] { return stored->load() != 0 || !config_->GetOnline(); }, kBlockingWaitLimit);
    return stored->load() == 1;
}

bool TDataCenter::DownloadHistory(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    if (tickerbook_->IndexOf(code) < 0) return false;
    const THistoryRange range{1, fromDate, toDate};
    return QueueAndWait(MarketRequest(BuildHistoryRequest(RequestSecurityOf(code), range.series, fromDate, toDate),
                                kBlockingPriority,
                                [this, range](const std::string&, auto& r) { ReceiveDownloadedHistory(range, r); }));
}

bool TDataCenter::DownloadTodayBars() {
    return QueueAndWait(MarketRequest(BuildTodayBarsRequest(), kBlockingPriority,
                                [this](const std::string&, auto& r) { ReceiveTodayBars(r); }));
}

// --- Replies ----------------------------------------------------------------------------------------

void TDataCenter::QuoteReply(std::int64_t code, platform::MemoryStream& reply) {
    bool applied = false;
    {
        auto lock = LockTables();
        WithRecord(code, [&](auto& record) { applied = ApplyQuoteReply(record, DataOf(reply)); });
    }
    // Sent after the lock is released, so a listener can read the tables without waiting for this
    // thread.
    if (applied) NotifyDataArrived(TDataArrivedKind::Quote, code);
}

void TDataCenter::BreadthReply(platform::MemoryStream& reply) {
    const auto breadth = DecodeBreadthReply(DataOf(reply));
    if (!breadth) return;
    auto lock = LockTables();
    for (auto& index : indexes_)
        if (index.item.market == breadth->market) ApplyBreadth(index, *breadth);
}

void TDataCenter::MinutesReply(platform::MemoryStream& reply) {
    const auto minutes = DecodeMinuteReply(DataOf(reply));
    if (!minutes) return;
    std::optional<TMinuteFileWork> file;
    {
        auto lock = LockTables();
        file = MergeMinuteReply(*minutes);
    }
    // Empty when the code is unknown or the merge reported nothing to store; then there is neither
    // a file nor a notification.
    if (!file) return;
    SaveMinuteFiles({*file});
    NotifyDataArrived(TDataArrivedKind::Minutes, file->item.innerCode);
}

void TDataCenter::MultiMinutesReply(platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    const auto records = SplitSubRecords(DataOf(reply));
    if (!records) return;
    std::vector<TMinuteFileWork> files;
    {
        auto lock = LockTables();
        for (const auto& record : *records) {
            // A sub-record of another type or with status 0 is skipped alone; the others are still
            // merged.
            if (record.Type != kMinuteRequestType || record.Status == 0) continue;
            if (const auto minutes = DecodeMinuteReply(record.Data())) {
                if (auto file = MergeMinuteReply(*minutes)) files.push_back(std::move(*file));
            }
        }
    }
    SaveMinuteFiles(files);
    // One notification covers the batch. It carries the code of the last merged record, or 0 when
    // none was merged.
    NotifyDataArrived(TDataArrivedKind::Minutes, files.empty() ? 0 : files.back().item.innerCode);
}

// The caller must hold the table lock. The security is found from the code and market inside the
// reply, so one method serves both single and joined replies.
std::optional<TMinuteFileWork> TDataCenter::MergeMinuteReply(const TMinuteReply& minutes) {
    const std::int64_t code = tickerbook_->FindInnerCode(minutes.code, minutes.market);
    if (code == 0) return std::nullopt;
    std::optional<TMinuteFileWork> file;
    WithRecord(code, [&](auto& record) {
        constexpr bool index = kIsIndexRecord<decltype(record)>;
        // Item and points are taken out together under the lock, which lets SaveMinuteFiles work
        // without the tables.
        if (MergeTodayMinutes(record.minutes, minutes, LotOf(record.item.kind), index))
            file = TMinuteFileWork{index, record.item, record.minutes};
    });
    return file;
}

// The minute files are written after the table lock was left, so a refresh of many securities
// never keeps the tables from the user interface while the disk works. Replies come one after
// another on the channel thread, so a file is never written twice at once.
void TDataCenter::SaveMinuteFiles(const std::vector<TMinuteFileWork>& files) const {
    for (const auto& file : files) {
        if (file.index) {
            WriteMinuteFile<TIndexData>(file, [this](const auto& shell) { localData_->WriteIndexL2MinuteFile(shell); });
        } else {
            WriteMinuteFile<TStockData>(file, [this](const auto& shell) { localData_->WriteL2MinuteFile(shell); });
        }
    }
}

void TDataCenter::HistoryMinutesReply(const THistoryMinutesCallback& callback, platform::MemoryStream& reply) {
    const auto minutes = DecodeMinuteReply(DataOf(reply));
    if (!minutes || !callback) return;
    const std::int64_t code = tickerbook_->FindInnerCode(minutes->code, minutes->market);
    std::vector<TL2LocadMinuteData> points;
    if (!ConvertHistoryMinutes(*minutes, LotOf(tickerbook_->GetKind(code)), points)) return;
    // The callback runs with the table lock held, so it should be short and must not wait for
    // another thread that needs the tables.
    auto lock = LockTables();
    callback(points);
}

// Merges a history reply and returns its security's code, or 0 when the reply doesn't decode or
// the security isn't held. ReceiveHistory uses that 0 to skip its notification.
std::int64_t TDataCenter::StoreHistoryReply(const THistoryRange& range, platform::MemoryStream& reply,
                                            bool dayOnlyRefresh) {
    const auto history = DecodeHistoryReply(DataOf(reply));
    if (!history) return 0;
    const std::int64_t code = tickerbook_->FindInnerCode(history->code, history->market);
    auto lock = LockTables();
    if (code == 0 || FindSecurity(code) < 0) return 0;
    const auto bars = BarsInShares(*history, LotOf(tickerbook_->GetKind(code)));
    // The end date comes before the start date in this call, the reverse of their order in
    // THistoryRange.
    history_->MergeHisData(bars, history->series, range.toDate, range.fromDate, code);
    // The series named in the reply decides here, not the one in the range. Series 1 refreshes
    // cache entry 1; another series refreshes entry 4, unless dayOnlyRefresh is set.
    if (history->series == 1) {
        history_->RefreshCacheEntry(1, code);
    } else if (!dayOnlyRefresh) {
        history_->RefreshCacheEntry(4, code);
    }
    return code;
}

void TDataCenter::ReceiveHistory(const THistoryRange& range, platform::MemoryStream& reply) {
    if (const std::int64_t code = StoreHistoryReply(range, reply, false))
        NotifyDataArrived(TDataArrivedKind::HistoryBars, code);
}

void TDataCenter::ReceiveDownloadedHistory(const THistoryRange& range, platform::MemoryStream& reply) {
    // The returned code is dropped and nothing is announced; the caller of DownloadHistory learns
    // the outcome from its return value.
    StoreHistoryReply(range, reply, true);
}

std::vector<THisFileMerge> TDataCenter::CollectTodayBars(platform::MemoryStream& reply) {
    std::vector<THisFileMerge> merges;
    const auto today = DecodeTodayBarsReply(DataOf(reply));
    if (!today) return merges;
    auto lock = LockTables();
    // A reply without a date of its own takes the code table's date for all its bars.
    const std::int32_t date = today->date == 0 ? CodeTableDate() : today->date;
    merges.reserve(today->bars.size());
    for (const auto& received : today->bars) {
        const std::int64_t code = tickerbook_->FindInnerCode(received.code, received.market);
        if (code == 0 || FindSecurity(code) < 0) continue;
        const THisData bar{date, received.open, received.high, received.low, received.close, received.amount,
                           received.volume * LotOf(tickerbook_->GetKind(code))};
        // Each merge covers a single day, from date to date, and is only prepared here; a security
        // without a resulting merge is left out.
        if (auto merge = history_->PrepareMerge(std::span(&bar, 1), 1, date, date, code))
            merges.push_back(std::move(*merge));
    }
    return merges;
}

void TDataCenter::WriteTodayBars(const std::vector<THisFileMerge>& merges) const {
    for (const auto& merge : merges) history_->ApplyMerge(merge);
}

void TDataCenter::ReceiveTodayBars(platform::MemoryStream& reply) {
    // CollectTodayBars releases the lock on return, so the merges are applied without holding up
    // users of the tables.
    WriteTodayBars(CollectTodayBars(reply));
}

void TDataCenter::RecalcStockFigures(int stockIndex) {
    auto lock = LockTables();
    // Checked under the lock, so the count can't change between the test and the access.
    if (stockIndex < 0 || stockIndex >= StockCount()) return;
    // The namespace is needed: the member function of the same name would otherwise hide the free
    // one.
    velmora::RecalcStockFigures(stocks_[static_cast<std::size_t>(stockIndex)]);
}

double TDataCenter::CalcPE1(std::int64_t code) const {
    if (IsIndex(code)) return 0;
    auto lock = LockTables();
    const int i = FindStock(code);
    // An unknown code gives 0, the same value an index gets, so 0 can't be read as a computed
    // ratio.
    return i < 0 ? 0 : velmora::CalcPE1(stocks_[static_cast<std::size_t>(i)]);
}

double TDataCenter::CalcPE2(std::int64_t code) const {
    if (IsIndex(code)) return 0;
    auto lock = LockTables();
    const int i = FindStock(code);
    return i < 0 ? 0 : velmora::CalcPE2(stocks_[static_cast<std::size_t>(i)]);
}

}  // namespace velmora
