// The quote, minute and history families, the snapshot copies and the snapshot files.
#include "quote/hub/quotes/QuoteService.h"

#include <chrono>
#include <type_traits>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/Paths.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/store/InfoMines.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

// Every family below takes one of these four as its default priority, and SendQuote and
// RequestMarketIndexes replace it per call through AtPriority. The index sweep uses this lowest
// value for the Shenzhen index and kQuoteListPriority for the Shanghai one.
constexpr std::uint8_t kBackgroundPriority = 0;
constexpr std::uint8_t kQuoteListPriority = 1;
constexpr std::uint8_t kCurrentSecurityPriority = 2;
// Carried by the two families whose callers wait in QueueAndWait, DownloadedHistory and TodayBars,
// and also by MultiMinutes, which nobody here waits for.
constexpr std::uint8_t kBlockingPriority = 3;
// The last guard of a blocking download; the channel's own read time-outs answer long before.
constexpr std::chrono::minutes kBlockingWaitLimit{10};

// Index of the last point a series holds, asked for again; 0 when it holds none.
std::int16_t LastHeldPoint(std::size_t held) { return static_cast<std::int16_t>(held > 0 ? held - 1 : 0); }

// A minute file written from a shell record that holds only the item and the points.
template <typename Record, typename Write>
void WriteMinuteFile(const TMinuteFileWork& file, Write write) {
    // Every field except item and minutes keeps its default, so a writer passed in here may use
    // only those two.
    Record shell;
    shell.item = file.item;
    shell.minutes = file.minutes;
    write(shell);
}

// Received bars with their volumes in shares; the first one marked when no older bars exist.
std::vector<THisData> BarsInShares(const THistoryReply& reply, float lot) {
    // Works on a copy, so the decoded reply keeps its volumes in lots. With a lot of 100, a
    // received volume of 25 becomes 2500.
    std::vector<THisData> bars = reply.bars;
    for (auto& bar : bars) bar.volume *= lot;
    // The marker is added into the date itself, so the first bar's date is no plain calendar date
    // from here on and must not be compared as one. The emptiness test has to stay, because
    // front() on an empty vector is undefined.
    if (reply.olderBars == 0 && !bars.empty()) bars.front().date += kCompleteMarker;
    return bars;
}

// What a snapshot of an unknown security carries.
template <typename Record>
void ClearIdentity(Record& out) {
    // Fields not named here or in the ClearUnknown overloads keep what the caller's record held
    // before, so a caller must look at innerCode or code before using the rest.
    out.item.innerCode = 0;
    out.item.code.clear();
    out.period = 0;
}
void ClearUnknown(TStockData& out) {
    ClearIdentity(out);
    out.now.price = 0;
}
void ClearUnknown(TIndexData& out) {
    ClearIdentity(out);
    out.now.value = 0;
    out.bars.Clear();
}

// Logged out nothing arrives: the record shows what the local caches hold.
void ReadLocalCaches(const TLocalData& local, TStockData& stock) {
    // CopyRecord calls this with the table lock held and passes the table's own record, not a
    // copy. What the files hold therefore stays in the table after the snapshot was taken.
    local.ReadStockMinFile(stock);
    local.ReadL2MinuteFile(stock);
    local.ReadDealFile(stock);
    local.ReadL2DealFile(stock);
    local.ReadPriceDetailFile(stock);
    local.ReadCancelDetailFile(stock);
    // The news list is loaded only while the record has none, so later snapshots of the same stock
    // skip this file once it gave items. Market 2 reads from the SZ folder, and any other market
    // value from SH.
    if (stock.newsMine.items.Empty()) {
        const std::string market = stock.item.market == 2 ? "SZ" : "SH";
        stock.newsMine = TNewsMineFile::LoadFromFile(
            platform::LocalPath("Data\\MineData\\" + market + "\\" + stock.item.code + "MineList.dat"));
    }
}
void ReadLocalCaches(const TLocalData& local, TIndexData& index) { local.ReadIndexMinFile(index); }

// These overload pairs let the CopyRecord template treat both record types alike: the last price
// is now.price for a stock but now.value for an index, and each type has its own five-minute
// builder.
float LastPrice(const TStockData& stock) { return stock.now.price; }
float LastPrice(const TIndexData& index) { return index.now.value; }
void BuildTodayFiveMinuteBars(THisData2& bars, std::int32_t date, const TStockData& stock) {
    THistoryDataCenter::BuildStockFiveMinuteBars(bars, date, stock);
}
void BuildTodayFiveMinuteBars(THisData2& bars, std::int32_t date, const TIndexData& index) {
    THistoryDataCenter::BuildIndexFiveMinuteBars(bars, date, index);
}

}  // namespace

// --- Families --------------------------------------------------------------------------------------

const TQuoteService::TFamily<std::int64_t, TStockSnapshot> TQuoteService::StockQuote{
    .type = kStockQuoteRequestType, .name = "stock quote", .priority = kCurrentSecurityPriority,
    .build = &BuildQuote, .decode = &DecodeStockQuoteReply, .apply = &OnStockQuote,
    .arrived = TDataArrivedKind::Quote};
// Shares BuildQuote with StockQuote. The builder receives the family's type as an argument, so
// 10007 or 10101 in the body is the only difference between the two requests, while the replies
// need separate decoders and handlers.
const TQuoteService::TFamily<std::int64_t, TIndexQuoteRecord> TQuoteService::IndexQuote{
    .type = kIndexQuoteRequestType, .name = "index quote", .priority = kCurrentSecurityPriority,
    .build = &BuildQuote, .decode = &DecodeIndexQuoteReply, .apply = &OnIndexQuote,
    .arrived = TDataArrivedKind::Quote};
// Sets no arrived kind, and OnBreadth correspondingly returns no code.
const TQuoteService::TFamily<std::int64_t, TBreadthCounts> TQuoteService::Breadth{
    .type = kBreadthRequestType, .name = "market breadth", .priority = kCurrentSecurityPriority,
    .build = &BuildBreadth, .decode = &DecodeBreadthReply, .apply = &OnBreadth};
const TQuoteService::TFamily<std::int64_t, TMinuteReply> TQuoteService::Minutes{
    .type = kMinuteRequestType, .name = "today's minutes", .priority = kCurrentSecurityPriority,
    .build = &BuildMinutes, .decode = &DecodeMinuteReply, .apply = &OnMinutes,
    .arrived = TDataArrivedKind::Minutes};
// Uses the same request type as Minutes, but the body is several minute requests in a row. The
// reply is therefore first split into sub-records, and OnMultiMinutes decodes each one with
// DecodeMinuteReply.
const TQuoteService::TFamily<std::vector<std::int64_t>, std::vector<TcpSubRecord>> TQuoteService::MultiMinutes{
    .type = kMinuteRequestType, .name = "today's minutes of many", .priority = kBlockingPriority,
    .build = &BuildMultiMinutes, .decode = &SplitSubRecords, .apply = &OnMultiMinutes,
    .arrived = TDataArrivedKind::Minutes, .multiCode = true};
// Again type 10004, now with a past date in the body. The points go to the callback stored in the
// ask and not into the tables, which is why no arrived kind is set.
const TQuoteService::TFamily<THistoryMinutesAsk, TMinuteReply> TQuoteService::HistoryMinutes{
    .type = kMinuteRequestType, .name = "minutes of a past day", .priority = kCurrentSecurityPriority,
    .build = &BuildHistoryMinutes, .decode = &DecodeMinuteReply, .apply = &OnHistoryMinutes};
// The four average families differ only in type, name and the series they fill. Builder and
// handler find the record member through AveSeriesOf(type), so a further series needs an entry
// there as well as a family here. The decoder only separates the security from the payload, and
// the points are read later in ApplyAveSeriesReply.
const TQuoteService::TFamily<std::int64_t, TSecPayload> TQuoteService::AveBidPrices{
    .type = kAveBidPriceRequestType, .name = "average bid prices", .priority = kCurrentSecurityPriority,
    .build = &BuildAveSeries, .decode = &SplitSec, .apply = &OnAveSeries, .arrived = TDataArrivedKind::Minutes};
const TQuoteService::TFamily<std::int64_t, TSecPayload> TQuoteService::AveOfferPrices{
    .type = kAveOfferPriceRequestType, .name = "average offer prices", .priority = kCurrentSecurityPriority,
    .build = &BuildAveSeries, .decode = &SplitSec, .apply = &OnAveSeries, .arrived = TDataArrivedKind::Minutes};
const TQuoteService::TFamily<std::int64_t, TSecPayload> TQuoteService::AveBidVolumes{
    .type = kAveBidVolumeRequestType, .name = "average bid volumes", .priority = kCurrentSecurityPriority,
    .build = &BuildAveSeries, .decode = &SplitSec, .apply = &OnAveSeries, .arrived = TDataArrivedKind::Minutes};
const TQuoteService::TFamily<std::int64_t, TSecPayload> TQuoteService::AveOfferVolumes{
    .type = kAveOfferVolumeRequestType, .name = "average offer volumes", .priority = kCurrentSecurityPriority,
    .build = &BuildAveSeries, .decode = &SplitSec, .apply = &OnAveSeries, .arrived = TDataArrivedKind::Minutes};
const TQuoteService::TFamily<THistoryAsk, THistoryReply> TQuoteService::History{
    .type = kHistoryRequestType, .name = "history bars", .priority = kQuoteListPriority, .build = &BuildHistory,
    .decode = &DecodeHistoryReply, .apply = &OnHistory, .arrived = TDataArrivedKind::HistoryBars};
// Sends the same request as History, but its handler reports no code, because the caller learns
// the outcome from QueueAndWait.
const TQuoteService::TFamily<THistoryAsk, THistoryReply> TQuoteService::DownloadedHistory{
    .type = kHistoryRequestType, .name = "downloaded history bars", .priority = kBlockingPriority,
    .build = &BuildHistory, .decode = &DecodeHistoryReply, .apply = &OnDownloadedHistory};
const TQuoteService::TFamily<TNothingAsked, TTodayBarsReply> TQuoteService::TodayBars{
    .type = kTodayBarsRequestType, .name = "today's bars", .priority = kBlockingPriority,
    .build = &BuildTodayBars, .decode = &DecodeTodayBarsReply, .apply = &OnTodayBars};

// --- Builders --------------------------------------------------------------------------------------

std::string TQuoteService::BuildQuote(const TQuoteService& self, std::int32_t type, const std::int64_t& code) {
    return BuildSecurityRequest(type, self.hub_.RequestSecurityOf(code));
}

std::string TQuoteService::BuildBreadth(const TQuoteService& self, std::int32_t, const std::int64_t& code) {
    // Only the market of the code goes out. One request per market is enough, since OnBreadth
    // applies the reply to every index of that market.
    return BuildBreadthRequest(self.hub_.RequestSecurityOf(code).market);
}

std::string TQuoteService::TodaysMinuteRequest(std::int64_t code) const {
    // The number of held points is read under the table lock, because replies on the channel
    // thread can grow the series meanwhile. With 120 points held, the request starts at point 119,
    // so the reply overlaps the last one; with none held it starts at 0. Date 0 asks for today. An
    // unknown code gives an empty body.
    const TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    std::size_t held = 0;
    if (!tables.WithRecord(code, [&](const auto& record) { held = record.minutes.Size(); })) return {};
    return BuildMinuteRequest(hub_.RequestSecurityOf(code), 0, LastHeldPoint(held));
}

std::string TQuoteService::BuildMinutes(const TQuoteService& self, std::int32_t, const std::int64_t& code) {
    return self.TodaysMinuteRequest(code);
}

std::string TQuoteService::BuildMultiMinutes(const TQuoteService& self, std::int32_t,
                                             const std::vector<std::int64_t>& codes) {
    std::string body;
    // Each part is a complete 24-byte request with its own type and length, so three known codes
    // make 72 bytes, the last code first. An unknown code adds nothing and does not stop the
    // others.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) body += self.TodaysMinuteRequest(*it);
    return body;
}

std::string TQuoteService::BuildHistoryMinutes(const TQuoteService& self, std::int32_t, const THistoryMinutesAsk& ask) {
    // A code missing from the code table gives an empty body. The first point is 0 because nothing
    // of a past day is held that could shorten the request.
    if (self.hub_.codes->IndexOf(ask.code) < 0) return {};
    return BuildMinuteRequest(self.hub_.RequestSecurityOf(ask.code), ask.date, 0);
}

std::string TQuoteService::BuildAveSeries(const TQuoteService& self, std::int32_t type, const std::int64_t& code) {
    const TSecurityTables& tables = *self.hub_.tables;
    // Average series exist only in stock records, so an index gets an empty body. The type has to
    // be one that AveSeriesOf knows, as its member pointer is used below without a test.
    if (tables.IsIndex(code)) return {};
    std::size_t held = 0;
    {
        // The lock covers only the lookup and the size, since the stock pointer must not be used
        // after it is released. With 50 values held the start point becomes 49, and with none it
        // is 0.
        auto lock = tables.Lock();
        const TStockData* stock = tables.FindStock(code);
        if (!stock) return {};
        held = (stock->*AveSeriesOf(type)).Size();
    }
    return BuildAveSeriesRequest(type, self.hub_.RequestSecurityOf(code),
                                 static_cast<std::uint16_t>(LastHeldPoint(held)));
}

std::string TQuoteService::BuildHistory(const TQuoteService& self, std::int32_t, const THistoryAsk& ask) {
    return BuildHistoryRequest(self.hub_.RequestSecurityOf(ask.code), ask.range.series, ask.range.fromDate,
                               ask.range.toDate);
}

std::string TQuoteService::BuildTodayBars(const TQuoteService&, std::int32_t, const TNothingAsked&) {
    return BuildTodayBarsRequest();
}

// --- Requests --------------------------------------------------------------------------------------

void TQuoteService::SendQuote(std::int64_t code, std::uint8_t priority) {
    // The two kinds have separate request types and reply layouts, so the family must fit the
    // code. A stock reply handler drops index codes and the other way round. The priority given
    // here replaces the family's own.
    if (hub_.tables->IsIndex(code)) {
        Send(*this, IndexQuote, code, AtPriority(priority));
    } else {
        Send(*this, StockQuote, code, AtPriority(priority));
    }
}

void TQuoteService::RequestQuote(std::int64_t code) {
    // An unknown code sends nothing at all. For an index the breadth counts of its market are
    // asked for after the quote.
    if (hub_.tables->FindSecurity(code) < 0) return;
    SendQuote(code, kCurrentSecurityPriority);
    if (hub_.tables->IsIndex(code)) Request(Breadth, code);
}

void TQuoteService::RequestMarketIndexes() {
    const std::pair<std::int64_t, std::uint8_t> indexes[] = {{common::kShanghaiCompositeIndex, kQuoteListPriority},
                                                            {common::kShenzhenComponentIndex, kBackgroundPriority}};
    // Without a code table the indexes have no code text or market to ask with.
    const auto held = [this](std::int64_t code) { return hub_.tables->FindSecurity(code) >= 0; };
    // Two passes put both quotes into the queue before either breadth request. An index missing
    // from the tables is skipped in both passes, without affecting the other one.
    for (const auto& [code, priority] : indexes)
        if (held(code)) SendQuote(code, priority);
    for (const auto& [code, priority] : indexes)
        if (held(code)) Send(*this, Breadth, code, AtPriority(priority));
}

void TQuoteService::RequestMinutes(std::int64_t code) {
    // The request is built first and queued by hand, so that a failed build also stops the four
    // average series. An index ends after its minutes because it has no such series. For a stock,
    // five requests go out, the minutes first.
    auto minutes = RequestOf(*this, Minutes, code);
    if (!minutes) return;
    hub_.Queue(Minutes.route, std::move(*minutes));
    if (hub_.tables->IsIndex(code)) return;
    for (const auto* series : {&AveBidPrices, &AveOfferPrices, &AveBidVolumes, &AveOfferVolumes})
        Request(*series, code);
}

void TQuoteService::RequestMultiMinutes(std::span<const std::int64_t> codes) {
    // The codes are copied into the ask, so the caller's array needs to live only until this call
    // returns.
    Request(MultiMinutes, std::vector<std::int64_t>(codes.begin(), codes.end()));
}

void TQuoteService::RequestHistoryMinutes(std::int32_t date, THistoryMinutesCallback callback, std::int64_t code,
                                          std::shared_ptr<common::TCallbackToken> token) {
    // The callback travels inside the ask and is called by OnHistoryMinutes. Nothing is reported
    // to the caller if the reply is missing or cannot be converted.
    Send(*this, HistoryMinutes, THistoryMinutesAsk{code, date, std::move(callback)}, WithToken(std::move(token)));
}

void TQuoteService::RequestHistory(std::uint8_t period, std::int64_t code) {
    std::optional<THistoryRange> range;
    {
        // The lock keeps the lookup, the table date and the range computed from them consistent.
        // It is released before the request is built and queued. An empty range means that no
        // request goes out.
        const TSecurityTables& tables = *hub_.tables;
        auto lock = tables.Lock();
        if (tables.FindSecurity(code) < 0) return;
        range = hub_.history->RangeToRequest(period, code, hub_.codes->GetPrevTradeDate(), tables.CodeTableDate());
    }
    if (range) Request(History, THistoryAsk{code, *range});
}

// Turns an asynchronous request into a blocking call by wrapping its handler with one that also
// records the outcome. The result is true only when the reply carried data and the original
// handler has finished. A refused queue, an empty reply, going offline or the time limit all give
// false.
bool TQuoteService::QueueAndWait(common::TDataReq req) {
    // Shared ownership is needed because the handler may still run after the wait has ended by
    // time-out or loss of connection, when this function's locals are gone.
    auto stored = std::make_shared<std::atomic<int>>(0);  // 0 waiting, 1 stored, 2 answered without data
    common::TReqHandler handler = [stored, inner = std::move(req.Callback)](const std::string& c, auto& r) {
        // Emptiness is read before the inner handler runs, since that handler receives the reply
        // by non-const reference and may change it. The state is stored last, so the waiting
        // caller cannot return before the reply's data was merged.
        const bool empty = r.Empty();
        inner.Invoke(c, r);
        stored->store(empty ? 2 : 1);
    };
    req.Callback = common::TReqCallback(std::move(handler));
    if (!hub_.Queue(TRoute::Market, std::move(req))) return false;
    const auto config = hub_.config;
    // The online flag is part of the condition so that a logout ends the wait at once and not
    // after ten minutes. If the answer was stored just before the logout, the check below still
    // returns true.
    platform::PumpMessagesUntil([&] { return stored->load() != 0 || !config->GetOnline(); }, kBlockingWaitLimit);
    return stored->load() == 1;
}

bool TQuoteService::DownloadHistory(std::int32_t fromDate, std::int32_t toDate, std::int64_t code) {
    if (hub_.codes->IndexOf(code) < 0) return false;
    // Series 1 asks for day bars. Both dates also reach StoreHistoryReply through the ask, where
    // they bound the merge.
    auto req = RequestOf(*this, DownloadedHistory, THistoryAsk{code, THistoryRange{1, fromDate, toDate}});
    return req && QueueAndWait(std::move(*req));
}

bool TQuoteService::DownloadTodayBars() {
    auto req = RequestOf(*this, TodayBars, TNothingAsked{});
    return req && QueueAndWait(std::move(*req));
}

// --- Replies (channel thread) ------------------------------------------------------------------------

std::optional<std::int64_t> TQuoteService::OnStockQuote(TQuoteService& self, std::int32_t, const std::int64_t& code,
                                                           TAnswer<TStockSnapshot>& answer) {
    // Uses the code of the request, not one from the reply. The stock is looked up again under the
    // lock because the tables may have changed while the request was under way. An index code or
    // an unknown one drops the reply without reporting a code.
    if (!answer.reply) return std::nullopt;
    TSecurityTables& tables = *self.hub_.tables;
    auto lock = tables.Lock();
    TStockData* stock = tables.IsIndex(code) ? nullptr : tables.FindStock(code);
    if (!stock) return std::nullopt;
    // The lot of the security's kind goes along with the snapshot, so the record's kind must be
    // set before quotes arrive.
    ApplyStockSnapshot(*stock, *answer.reply, LotOf(stock->item.kind));
    return code;
}

std::optional<std::int64_t> TQuoteService::OnIndexQuote(TQuoteService& self, std::int32_t, const std::int64_t& code,
                                                           TAnswer<TIndexQuoteRecord>& answer) {
    if (!answer.reply) return std::nullopt;
    TSecurityTables& tables = *self.hub_.tables;
    auto lock = tables.Lock();
    // Mirrors OnStockQuote: a code that is no longer an index, or no longer held, drops the reply.
    TIndexData* index = tables.IsIndex(code) ? tables.FindIndex(code) : nullptr;
    if (!index) return std::nullopt;
    ApplyIndexQuote(*index, *answer.reply, LotOf(index->item.kind));
    return code;
}

std::optional<std::int64_t> TQuoteService::OnBreadth(TQuoteService& self, std::int32_t, const std::int64_t&,
                                                        TAnswer<TBreadthCounts>& answer) {
    if (!answer.reply) return std::nullopt;
    TSecurityTables& tables = *self.hub_.tables;
    auto lock = tables.Lock();
    // The market comes from the reply, and several indexes can share it, so the requested code is
    // not needed. The lock is held for the whole pass over the table.
    for (auto& index : tables.Indexes())
        if (index.item.market == answer.reply->market) velmora::ApplyBreadth(index, *answer.reply);
    return std::nullopt;
}

// The caller must hold the table lock, as both OnMinutes and OnMultiMinutes do. The security is
// taken from the code text and market in the reply, which is what lets one multi-code answer fill
// many records. The result carries copies of the item and points, so it can be written after the
// lock is released, and it is empty when the code is unknown or the merge reports no change.
std::optional<TMinuteFileWork> TQuoteService::MergeMinuteReply(const TMinuteReply& minutes) {
    const std::int64_t code = hub_.tables->InnerCodeOf(minutes.code, minutes.market);
    if (code == 0) return std::nullopt;
    std::optional<TMinuteFileWork> file;
    hub_.tables->WithRecord(code, [&](auto& record) {
        // WithRecord calls the lambda with either record type, so the kind is known at compile
        // time here. It is stored as a flag in the work item for SaveMinuteFiles, which no longer
        // sees the record.
        constexpr bool index = std::is_same_v<std::remove_cvref_t<decltype(record)>, TIndexData>;
        if (MergeTodayMinutes(record.minutes, minutes, LotOf(record.item.kind), index))
            file = TMinuteFileWork{index, record.item, record.minutes};
    });
    return file;
}

// The minute files are written after the table lock was left, so a refresh of many securities
// never keeps the tables from the user interface while the disk works. Replies come one after
// another on the channel thread, so a file is never written twice at once.
void TQuoteService::SaveMinuteFiles(const std::vector<TMinuteFileWork>& files) const {
    const TLocalData& local = *hub_.local;
    for (const auto& file : files) {
        // The flag set in MergeMinuteReply picks the shell type and the writer again.
        if (file.index) {
            WriteMinuteFile<TIndexData>(file, [&](const auto& shell) { local.WriteIndexL2MinuteFile(shell); });
        } else {
            WriteMinuteFile<TStockData>(file, [&](const auto& shell) { local.WriteL2MinuteFile(shell); });
        }
    }
}

std::optional<std::int64_t> TQuoteService::OnMinutes(TQuoteService& self, std::int32_t, const std::int64_t&,
                                                        TAnswer<TMinuteReply>& answer) {
    if (!answer.reply) return std::nullopt;
    std::optional<TMinuteFileWork> file;
    {
        auto lock = self.hub_.tables->Lock();
        file = self.MergeMinuteReply(*answer.reply);
    }
    // Without a change there is neither a file to write nor a code to report.
    if (!file) return std::nullopt;
    self.SaveMinuteFiles({*file});
    return file->item.innerCode;
}

std::optional<std::int64_t> TQuoteService::OnMultiMinutes(TQuoteService& self, std::int32_t type,
                                                             const std::vector<std::int64_t>&,
                                                             TAnswer<std::vector<TcpSubRecord>>& answer) {
    if (!answer.reply) return std::nullopt;
    std::vector<TMinuteFileWork> files;
    {
        // One lock spans all sub-records, so other threads see the whole batch or nothing of it.
        // Disk work waits until the block ends.
        auto lock = self.hub_.tables->Lock();
        for (const auto& record : *answer.reply) {
            // A record of another type, with status 0, or one that does not decode is passed over
            // alone, and the remaining records are still merged.
            if (record.Type != type || record.Status == 0) continue;
            if (const auto minutes = DecodeMinuteReply(record.Data())) {
                if (auto file = self.MergeMinuteReply(*minutes)) files.push_back(std::move(*file));
            }
        }
    }
    self.SaveMinuteFiles(files);
    // Only one code can be returned for a batch: if three securities changed, it is that of the
    // third. When none changed the result is 0 and not nullopt, which differs from OnMinutes.
    return files.empty() ? 0 : files.back().item.innerCode;
}

std::optional<std::int64_t> TQuoteService::OnHistoryMinutes(TQuoteService& self, std::int32_t,
                                                               const THistoryMinutesAsk& ask,
                                                               TAnswer<TMinuteReply>& answer) {
    if (!answer.reply || !ask.callback) return std::nullopt;
    const TMinuteReply& minutes = *answer.reply;
    const std::int64_t code = self.hub_.tables->InnerCodeOf(minutes.code, minutes.market);
    std::vector<TL2LocadMinuteData> points;
    // The points are converted before the lock is taken, because they go into a local vector and
    // touch no record.
    if (!ConvertHistoryMinutes(minutes, LotOf(self.hub_.codes->GetKind(code)), points)) return std::nullopt;
    // The callback runs on the channel thread with the table lock held. It should be brief and
    // must not wait for another thread that needs the tables. The vector is a local one, so the
    // callback has to copy points it wants to keep.
    auto lock = self.hub_.tables->Lock();
    ask.callback(points);
    return std::nullopt;
}

std::optional<std::int64_t> TQuoteService::OnAveSeries(TQuoteService& self, std::int32_t type, const std::int64_t&,
                                                          TAnswer<TSecPayload>& answer) {
    // One handler serves all four types. The member pointer selects the series to copy below, and
    // a type without a series is rejected before the tables are touched.
    const auto member = AveSeriesOf(type);
    if (!answer.reply || !member) return std::nullopt;
    const TSecPayload& sec = *answer.reply;
    TSecurityTables& tables = *self.hub_.tables;
    const std::int64_t code = tables.InnerCodeOf(sec.code, sec.market);
    TStockData copy;
    bool changed = false;
    {
        auto lock = tables.Lock();
        TStockData* stock = code == 0 || tables.IsIndex(code) ? nullptr : tables.FindStock(code);
        if (!stock) return std::nullopt;
        changed = ApplyAveSeriesReply(type, sec.rest, *stock);
        // Only the item and the one series are copied, which is all that the writers below are
        // given to work with. The copy lets them run after the lock is released.
        copy.item = stock->item;
        copy.*member = stock->*member;
    }
    // An unchanged series skips the file, but the code is still returned at the end, unlike in
    // OnMinutes.
    if (changed) {
        const TLocalData& local = *self.hub_.local;
        switch (type) {
            case kAveBidPriceRequestType: local.WriteAveBidPrices(copy); break;
            case kAveOfferPriceRequestType: local.WriteAveOfferPrices(copy); break;
            case kAveBidVolumeRequestType: local.WriteAveBidVolumes(copy); break;
            // Takes 10201, the one of the four series types not listed above.
            default: local.WriteAveOfferVolumes(copy); break;
        }
    }
    return copy.item.innerCode;
}

// Common path of requested and downloaded history. The security and series come from the reply,
// the date span from the ask. Returns 0 when the code is unknown to the tables, in which case
// nothing is merged.
std::int64_t TQuoteService::StoreHistoryReply(const THistoryRange& range, const THistoryReply& history,
                                              bool dayOnlyRefresh) {
    TSecurityTables& tables = *hub_.tables;
    const std::int64_t code = tables.InnerCodeOf(history.code, history.market);
    auto lock = tables.Lock();
    if (code == 0 || tables.FindSecurity(code) < 0) return 0;
    const auto bars = BarsInShares(history, LotOf(hub_.codes->GetKind(code)));
    // Takes the end date before the start date, the reverse of the order in THistoryRange. Both
    // are plain numbers, so the compiler would not notice a swap.
    hub_.history->MergeHisData(bars, history.series, range.toDate, range.fromDate, code);
    // The cache entry is refreshed after the merge so that it reflects the new bars. Series 1
    // refreshes entry 1, and any other series entry 4, unless the caller wants day bars only: a
    // five-minute reply with dayOnlyRefresh set is merged, but entry 4 stays as it was.
    if (history.series == 1) {
        hub_.history->RefreshCacheEntry(1, code);
    } else if (!dayOnlyRefresh) {
        hub_.history->RefreshCacheEntry(4, code);
    }
    return code;
}

std::optional<std::int64_t> TQuoteService::OnHistory(TQuoteService& self, std::int32_t, const THistoryAsk& ask,
                                                        TAnswer<THistoryReply>& answer) {
    if (!answer.reply) return std::nullopt;
    const std::int64_t code = self.StoreHistoryReply(ask.range, *answer.reply, false);
    // Turns the 0 for an unknown security into nullopt, so that no code is reported for bars that
    // were not stored.
    if (code == 0) return std::nullopt;
    return code;
}

std::optional<std::int64_t> TQuoteService::OnDownloadedHistory(TQuoteService& self, std::int32_t,
                                                                  const THistoryAsk& ask,
                                                                  TAnswer<THistoryReply>& answer) {
    if (answer.reply) self.StoreHistoryReply(ask.range, *answer.reply, true);
    return std::nullopt;
}

// First half of storing today's bars: the merges are prepared under the table lock and returned by
// value, and WriteTodayBars applies them once the lock is gone.
std::vector<THisFileMerge> TQuoteService::CollectTodayBars(const TTodayBarsReply& today) {
    std::vector<THisFileMerge> merges;
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    // A reply with date 0 takes the date of the code table. The same date is used for every bar
    // and as both ends of the merge range, so a merge covers exactly one day.
    const std::int32_t date = today.date == 0 ? tables.CodeTableDate() : today.date;
    merges.reserve(today.bars.size());
    for (const auto& received : today.bars) {
        const std::int64_t code = tables.InnerCodeOf(received.code, received.market);
        // Securities the tables do not hold are skipped one by one. If 3 of 5000 are unknown, the
        // other 4997 still go on to be prepared.
        if (code == 0 || tables.FindSecurity(code) < 0) continue;
        const THisData bar{date, received.open, received.high, received.low, received.close, received.amount,
                           received.volume * LotOf(hub_.codes->GetKind(code))};
        // Nothing is added when PrepareMerge returns no work for this bar, so the list can be
        // shorter than the reply.
        if (auto merge = hub_.history->PrepareMerge(std::span(&bar, 1), 1, date, date, code))
            merges.push_back(std::move(*merge));
    }
    return merges;
}

void TQuoteService::WriteTodayBars(const std::vector<THisFileMerge>& merges) const {
    // Must run without the table lock being needed: the merges hold what they need from
    // CollectTodayBars.
    for (const auto& merge : merges) hub_.history->ApplyMerge(merge);
}

std::optional<std::int64_t> TQuoteService::OnTodayBars(TQuoteService& self, std::int32_t, const TNothingAsked&,
                                                          TAnswer<TTodayBarsReply>& answer) {
    // The inner call returns, and so releases its lock, before the writing starts.
    if (answer.reply) self.WriteTodayBars(self.CollectTodayBars(*answer.reply));
    return std::nullopt;
}

// --- Snapshot copies ---------------------------------------------------------------------------------

void TQuoteService::GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) {
    CopyRecord(period, out, code);
}

void TQuoteService::GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) {
    CopyRecord(period, out, code);
}

template <typename Record>
void TQuoteService::CopyRecord(std::uint8_t period, Record& out, std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    constexpr bool index = std::is_same_v<Record, TIndexData>;
    // Asking with the wrong kind of code leaves the caller's record untouched, whereas an unknown
    // code of the right kind clears its identity below.
    if (tables.IsIndex(code) != index) return;
    auto lock = tables.Lock();
    Record* record = nullptr;
    if constexpr (index) {
        record = tables.FindIndex(code);
    } else {
        record = tables.FindStock(code);
    }
    if (!record) {
        ClearUnknown(out);
        return;
    }
    if (!hub_.config->GetOnline()) ReadLocalCaches(*hub_.local, *record);
    // Today's bar, or today's 5-minute bars, from the quote. Day bars come shared from the cache.
    THisData2 bars;
    const auto& now = record->now;
    const std::int32_t today = tables.CodeTableDate();
    // Periods 1 to 3 are served from day bars, with one bar made from the current quote handed
    // along. For periods 4 to 7, today's five-minute bars are built from the record after the held
    // bars were fetched. Period 5, for example, takes the second branch and both of its calls,
    // while period 0 gets just the held bars.
    if (period >= 1 && period <= 3) {
        const THisData quoteBar{today, now.open, now.high, now.low, LastPrice(*record), now.amount, now.volume};
        hub_.history->GetDayBarsWithQuote(period, bars, code, quoteBar);
    } else {
        hub_.history->GetHisData(period, bars, code);
        if (period >= 4 && period <= 7) BuildTodayFiveMinuteBars(bars, today, *record);
    }
    // The whole record is copied first and period and bars are set afterwards. In the other order
    // the copy would overwrite them with the table's values.
    out = *record;
    out.period = period;
    out.bars = std::move(bars);
}

TAllStockNowData TQuoteService::GetStockNow(std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    // An index code or an unknown stock gives a default block. Otherwise the block is returned by
    // value, copied while the lock is held, so the caller needs no lock to read it.
    if (tables.IsIndex(code)) return {};
    auto lock = tables.Lock();
    TStockData* stock = tables.FindStock(code);
    if (!stock) return {};
    // Logged out nothing arrives: the block is the one the local minute file holds.
    if (!hub_.config->GetOnline()) hub_.local->ReadStockMinFile(*stock);
    return stock->now;
}

TAllIndexNowData TQuoteService::GetIndexNow(std::int64_t code) {
    TSecurityTables& tables = *hub_.tables;
    if (!tables.IsIndex(code)) return {};
    auto lock = tables.Lock();
    TIndexData* index = tables.FindIndex(code);
    if (!index) return {};
    // Loads into the table's own record, so later readers see the file's values too.
    if (!hub_.config->GetOnline()) hub_.local->ReadIndexMinFile(*index);
    return index->now;
}

double TQuoteService::CalcTurnoverRate(double volume, std::int64_t code) const {
    const TSecurityTables& tables = *hub_.tables;
    // An index and an unknown stock both give 0, so a caller cannot tell them from a stock without
    // turnover.
    if (tables.IsIndex(code)) return 0;
    auto lock = tables.Lock();
    const TStockData* stock = tables.FindStock(code);
    return stock ? TurnoverRate(volume, stock->item) : 0;
}

// --- Snapshot files ----------------------------------------------------------------------------------

bool TQuoteService::SaveSnapshots() {
    std::vector<TAllStockNowData> stockBlocks;
    std::vector<TAllIndexNowData> indexBlocks;
    {
        // The blocks are copied in table order under the lock and written after it is released.
        // They are stored without their codes beside them, and RestoreSnapshots relies on that
        // order.
        const TSecurityTables& tables = *hub_.tables;
        auto lock = tables.Lock();
        stockBlocks.reserve(tables.Stocks().size());
        for (const auto& stock : tables.Stocks()) stockBlocks.push_back(stock.now);
        indexBlocks.reserve(tables.Indexes().size());
        for (const auto& index : tables.Indexes()) indexBlocks.push_back(index.now);
    }
    // Both results are taken before they are combined, so a failed stock file does not keep the
    // index file from being written.
    const bool stocksWritten = hub_.local->WriteAllStockNow(stockBlocks);
    const bool indexesWritten = hub_.local->WriteAllIndexNow(indexBlocks);
    return stocksWritten && indexesWritten;
}

void TQuoteService::RestoreSnapshots() {
    std::vector<TAllStockNowData> stockBlocks;
    std::vector<TAllIndexNowData> indexBlocks;
    // The files are read before the lock is taken, so the tables stay available during the disk
    // work.
    hub_.local->ReadAllStockNow(stockBlocks);
    hub_.local->ReadAllIndexNow(indexBlocks);
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    auto& stocks = tables.Stocks();
    auto& indexes = tables.Indexes();
    // Blocks are assigned by position, so the tables must be loaded, and in the order they had
    // when saved, before this is called. A differing count restores nothing: 5000 blocks for 5001
    // stocks are all ignored. Stocks and indexes are judged separately, so one can be restored
    // without the other.
    if (!stockBlocks.empty() && stockBlocks.size() == stocks.size()) {
        for (std::size_t i = 0; i < stocks.size(); ++i) stocks[i].now = stockBlocks[i];
    }
    if (!indexBlocks.empty() && indexBlocks.size() == indexes.size()) {
        for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i].now = indexBlocks[i];
    }
}

void TQuoteService::ClearVolatileData() {
    hub_.local->ClearTempData();
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    // Only the update times are reset here; quotes, minutes and bars in the records stay.
    for (auto& stock : tables.Stocks()) stock.updateTime = 0;
    for (auto& index : tables.Indexes()) index.updateTime = 0;
}

}  // namespace velmora
