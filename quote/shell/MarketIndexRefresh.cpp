// The status line's periodic refresh of the two market indexes.

#include "quote/shell/MarketIndexRefresh.h"

namespace velmora {

// Runs a cycle of two timers: each tick of the repeating one paints the figures at hand and
// requests new ones, then starts the single-shot one, whose later repaint shows the reply.
TMarketIndexRefresh::TMarketIndexRefresh(std::function<bool()> online, std::function<void()> request,
                                         std::function<void()> repaint, std::chrono::milliseconds interval)
    : online_(std::move(online)), request_(std::move(request)), repaint_(std::move(repaint)) {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    repaintLater_.setSingleShot(true);
    repaintLater_.setInterval(kRepaintAfter);
    QObject::connect(&repaintLater_, &QTimer::timeout, [this] { repaint_(); });
    timer_.start();
}

TMarketIndexRefresh::~TMarketIndexRefresh() {
    timer_.stop();
    repaintLater_.stop();
}

void TMarketIndexRefresh::Tick() {
    if (!online_()) return;
    repaint_();
    request_();
    // Starting a running timer begins its wait anew, so an interval below kRepaintAfter would keep
    // postponing this second repaint.
    repaintLater_.start();
}

}  // namespace velmora
