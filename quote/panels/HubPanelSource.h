// The panels' read interface implemented over the program's market data hub.
#pragma once

#include <functional>

#include "platform/WindowMessages.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// Declares the class that lets panels read market data and ask for more without knowing the hub's
// services. It keeps no market data itself: reads return copies taken from the hub at the time of
// the call, and requests are forwarded. Callbacks given to the constructor or set later redirect
// some of the requests.
class IHubServices;

class THubPanelSource final : public IPanelHub {
public:
    // `activeView` names the view a finished highlight repaints (none: nothing is posted);
    // `requestRankings` replaces the hub's own Level-2 ranking request (10025).
    explicit THubPanelSource(IHubServices& hub, std::function<platform::WindowHandle()> activeView = {},
                             std::function<void()> requestRankings = {});

    TPanelQuote Quote(std::int64_t code) const override;
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override;
    double PrevClose(std::int64_t code) const override;
    double VolumeToLots(double volume, std::int64_t code) const override;
    std::int64_t CurrentSecurity() const override;
    bool IsIndex(std::int64_t code) const override;
    bool Level2Shanghai() const override;
    TL2RankBlock Level2Rankings() const override;
    void RequestLevel2Rankings() override;
    void RefreshActiveView() override;
    void RequestOrderQueues(std::int64_t code) override;
    void RequestCancelDetails(std::int64_t code) override;
    void RequestBestQueues(std::int64_t code) override;
    TPanelStockDetail StockDetail(std::int64_t code) const override;
    std::int64_t FindInnerCode(std::string_view codeText, std::uint8_t market) const override;
    std::string RootPath() const override;
    std::int32_t TradeDate() const override;
    void RequestStatistic(TStatKind kind, std::int64_t code) override;
    void RequestRelatedQuotes(std::int64_t code) override;
    void RequestPricePanelData(std::int64_t code) override;
    void RequestHistory(std::uint8_t period, std::int64_t code) override;
    void RequestHistoryMinutes(std::int32_t date, std::int64_t code, TPanelMinutesCallback callback,
                               std::shared_ptr<common::TCallbackToken> token) override;

    // Replace the hub's own statistics (10065-10067) and related-quote (10105) requests when set.
    std::function<void(TStatKind kind, std::int64_t code)> requestStatistic;
    // Looked at on each request, so it may be set or cleared after construction; an empty one
    // means the hub's own request is used.
    std::function<void(std::int64_t code)> requestRelatedQuotes;

private:
    // Not owned: the hub must outlive this object.
    IHubServices& hub_;
    // May be empty. It may also return no window, and then nothing is posted either.
    std::function<platform::WindowHandle()> activeView_;
    // Fixed at construction, unlike the two public callbacks above, which can be changed at run
    // time.
    std::function<void()> requestRankings_;
};

}  // namespace velmora
