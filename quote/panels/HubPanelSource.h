// The panels' read interface implemented over the program's market data hub.
#pragma once

#include <functional>

#include "platform/WindowMessages.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

class TDataCenter;

class THubPanelSource final : public IPanelHub {
public:
    // `activeView` names the view a finished highlight repaints (none: nothing is posted);
    // `requestRankings` queues the hub's Level-2 ranking request (none: nothing is asked).
    explicit THubPanelSource(TDataCenter& hub, std::function<platform::WindowHandle()> activeView = {},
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

private:
    TDataCenter& hub_;
    std::function<platform::WindowHandle()> activeView_;
    std::function<void()> requestRankings_;
};

}  // namespace velmora
