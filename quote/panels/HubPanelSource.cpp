// Copies what one paint needs out of the hub's records under its table lock.
#include "quote/panels/HubPanelSource.h"

#include "quote/hub/DataCenter.h"

namespace velmora {

THubPanelSource::THubPanelSource(TDataCenter& hub, std::function<platform::WindowHandle()> activeView,
                                 std::function<void()> requestRankings)
    : hub_(hub), activeView_(std::move(activeView)), requestRankings_(std::move(requestRankings)) {}

TPanelQuote THubPanelSource::Quote(std::int64_t code) const {
    TPanelQuote quote;
    auto lock = hub_.LockTables();
    const int at = hub_.FindSecurity(code);
    if (at < 0) return quote;
    quote.code = code;
    if (hub_.IsIndex(code)) {
        const TIndexData& record = hub_.IndexAt(at);
        quote.isIndex = true;
        quote.item = record.item;
        quote.index = record.now;
    } else {
        const TStockData& record = hub_.StockAt(at);
        quote.item = record.item;
        quote.stock = record.now;
        quote.statusCode = static_cast<char>(record.financeSpare);
        quote.bestBid = record.bestBid;
        quote.bestAsk = record.bestAsk;
    }
    return quote;
}

bool THubPanelSource::Item(std::int64_t code, common::TTickerbookItem& item) const {
    const auto& book = hub_.Tickerbook();
    return code > 0 && book && book->GetItemByInnerCode(item, code);
}

double THubPanelSource::PrevClose(std::int64_t code) const { return hub_.GetPrevClose(code); }

double THubPanelSource::VolumeToLots(double volume, std::int64_t code) const { return hub_.VolumeToLots(volume, code); }

std::int64_t THubPanelSource::CurrentSecurity() const { return hub_.CurrentSecurity(); }

bool THubPanelSource::IsIndex(std::int64_t code) const { return hub_.IsIndex(code); }

bool THubPanelSource::Level2Shanghai() const {
    const auto& config = hub_.Config();
    return config && config->GetLevel2SH();
}

TL2RankBlock THubPanelSource::Level2Rankings() const {
    auto lock = hub_.LockTables();
    return hub_.Level2Lists().level2Rankings;
}

void THubPanelSource::RequestLevel2Rankings() {
    if (requestRankings_) requestRankings_();
}

void THubPanelSource::RefreshActiveView() {
    if (!activeView_) return;
    const platform::WindowHandle view = activeView_();
    if (view != platform::kNoWindow) platform::PostMessage(view, kPanelRefreshViewMessage);
}

}  // namespace velmora
