// The hub's quote, minute and history replies.

#include "quote/hub/DataCenter.h"
#include "quote/hub/LocalData.h"
#include "quote/hub/QuoteReplies.h"
#include "quote/hub/QuoteRequests.h"

namespace velmora {
namespace {

std::span<const std::uint8_t> DataOf(const platform::MemoryStream& reply) { return reply.Data(); }

float LotOf(std::uint8_t kind) { return TradesInLotsOfTen(kind) ? 10.0f : 100.0f; }

// Received bars with their volumes in shares; the first one marked when no older bars exist.
std::vector<THisData> BarsInShares(const THistoryReply& reply, float lot) {
    std::vector<THisData> bars = reply.bars;
    for (auto& bar : bars) bar.volume *= lot;
    if (reply.olderBars == 0 && !bars.empty()) bars.front().date += kCompleteMarker;
    return bars;
}

}  // namespace

void TDataCenter::QuoteReply(const std::string& context, platform::MemoryStream& reply) {
    const auto snapshot = DecodeStockQuoteReply(DataOf(reply));
    if (!snapshot) return;
    const std::int64_t code = InnerCodeOfContext(context);
    {
        auto lock = LockTables();
        const int i = FindStock(code);
        if (i < 0) return;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        ApplyStockSnapshot(stock, *snapshot, LotOf(stock.item.kind));
    }
    NotifyDataArrived(TDataArrivedKind::Quote, code);
}

void TDataCenter::IndexQuoteReply(const std::string& context, platform::MemoryStream& reply) {
    const auto record = DecodeIndexQuoteReply(DataOf(reply));
    if (!record) return;
    const std::int64_t code = InnerCodeOfContext(context);
    {
        auto lock = LockTables();
        const int i = FindIndex(code);
        if (i < 0) return;
        TIndexData& index = indexes_[static_cast<std::size_t>(i)];
        ApplyIndexQuote(index, *record, LotOf(index.item.kind));
    }
    NotifyDataArrived(TDataArrivedKind::Quote, code);
}

void TDataCenter::BreadthReply(const std::string&, platform::MemoryStream& reply) {
    const auto breadth = DecodeBreadthReply(DataOf(reply));
    if (!breadth) return;
    auto lock = LockTables();
    for (auto& index : indexes_)
        if (index.item.market == breadth->market) ApplyBreadth(index, *breadth);
}

void TDataCenter::StockMinutesReply(const std::string&, platform::MemoryStream& reply) {
    const auto minutes = DecodeMinuteReply(DataOf(reply));
    if (!minutes) return;
    const std::int64_t code = MergeMinuteReply(*minutes);
    if (code != 0) NotifyDataArrived(TDataArrivedKind::Minutes, code);
}

void TDataCenter::IndexMinutesReply(const std::string& context, platform::MemoryStream& reply) {
    // One routine for both: the security the reply names decides its table.
    StockMinutesReply(context, reply);
}

std::int64_t TDataCenter::MergeMinuteReply(const TMinuteReply& minutes) {
    const std::int64_t code = tickerbook_->FindInnerCode(minutes.code, minutes.market);
    if (code == 0) return 0;
    auto lock = LockTables();
    if (IsIndex(code)) {
        const int i = FindIndex(code);
        if (i < 0) return 0;
        TIndexData& index = indexes_[static_cast<std::size_t>(i)];
        if (!MergeTodayMinutes(index.minutes, minutes, LotOf(index.item.kind), true)) return 0;
        localData_->WriteIndexL2MinuteFile(index);
    } else {
        const int i = FindStock(code);
        if (i < 0) return 0;
        TStockData& stock = stocks_[static_cast<std::size_t>(i)];
        if (!MergeTodayMinutes(stock.minutes, minutes, LotOf(stock.item.kind), false)) return 0;
        localData_->WriteL2MinuteFile(stock);
    }
    return code;
}

void TDataCenter::HistoryMinutesReply(const THistoryMinutesCallback& callback, platform::MemoryStream& reply) {
    const auto minutes = DecodeMinuteReply(DataOf(reply));
    if (!minutes || !callback) return;
    const std::int64_t code = tickerbook_->FindInnerCode(minutes->code, minutes->market);
    std::vector<TL2LocadMinuteData> points;
    if (!ConvertHistoryMinutes(*minutes, LotOf(tickerbook_->GetKind(code)), points)) return;
    auto lock = LockTables();
    callback(points);
}

void TDataCenter::ReceiveHistory(const std::string& context, platform::MemoryStream& reply) {
    std::int32_t from = 0, to = 0;
    if (!DateRangeOfContext(context, from, to)) return;
    const auto history = DecodeHistoryReply(DataOf(reply));
    if (!history) return;
    const std::int64_t code = tickerbook_->FindInnerCode(history->code, history->market);
    {
        auto lock = LockTables();
        if (code == 0 || FindSecurity(code) < 0) return;
        const auto bars = BarsInShares(*history, LotOf(tickerbook_->GetKind(code)));
        history_->MergeHisData(bars, history->series, to, from, code);
        history_->RefreshCacheEntry(history->series == 1 ? 1 : 4, code);
    }
    NotifyDataArrived(TDataArrivedKind::HistoryBars, code);
}

std::vector<THisFileMerge> TDataCenter::CollectTodayBars(platform::MemoryStream& reply) {
    std::vector<THisFileMerge> merges;
    const auto today = DecodeTodayBarsReply(DataOf(reply));
    if (!today) return merges;
    auto lock = LockTables();
    const std::int32_t date = today->date == 0 ? CodeTableDate() : today->date;
    merges.reserve(today->bars.size());
    for (const auto& received : today->bars) {
        const std::int64_t code = tickerbook_->FindInnerCode(received.code, received.market);
        if (code == 0 || FindSecurity(code) < 0) continue;
        const THisData bar{date, received.open, received.high, received.low, received.close, received.amount,
                           received.volume * LotOf(tickerbook_->GetKind(code))};
        if (auto merge = history_->PrepareMerge(std::span(&bar, 1), 1, date, date, code))
            merges.push_back(std::move(*merge));
    }
    return merges;
}

void TDataCenter::WriteTodayBars(const std::vector<THisFileMerge>& merges) const {
    for (const auto& merge : merges) history_->ApplyMerge(merge);
}

void TDataCenter::ReceiveTodayBars(const std::string&, platform::MemoryStream& reply) {
    WriteTodayBars(CollectTodayBars(reply));
}

void TDataCenter::RecalcStockFigures(int stockIndex) {
    auto lock = LockTables();
    if (stockIndex < 0 || stockIndex >= StockCount()) return;
    velmora::RecalcStockFigures(stocks_[static_cast<std::size_t>(stockIndex)]);
}

double TDataCenter::CalcPE1(std::int64_t code) const {
    if (IsIndex(code)) return 0;
    auto lock = LockTables();
    const int i = FindStock(code);
    return i < 0 ? 0 : velmora::CalcPE1(stocks_[static_cast<std::size_t>(i)]);
}

double TDataCenter::CalcPE2(std::int64_t code) const {
    if (IsIndex(code)) return 0;
    auto lock = LockTables();
    const int i = FindStock(code);
    return i < 0 ? 0 : velmora::CalcPE2(stocks_[static_cast<std::size_t>(i)]);
}

}  // namespace velmora
