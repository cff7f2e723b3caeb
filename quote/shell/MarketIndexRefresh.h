// Keeps the status line's two market indexes moving while logged in, whichever view is open.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace velmora {

// Every interval while online: the status line is repainted with the figures that arrived, and
// the figures are asked for again (a short while later the line is repainted once more).
class TMarketIndexRefresh {
public:
    static constexpr std::chrono::milliseconds kInterval{3000};
    static constexpr std::chrono::milliseconds kRepaintAfter{400};

    TMarketIndexRefresh(std::function<bool()> online, std::function<void()> request, std::function<void()> repaint,
                        std::chrono::milliseconds interval = kInterval);
    ~TMarketIndexRefresh();
    TMarketIndexRefresh(const TMarketIndexRefresh&) = delete;
    TMarketIndexRefresh& operator=(const TMarketIndexRefresh&) = delete;

private:
    void Tick();

    std::function<bool()> online_;
    std::function<void()> request_;
    std::function<void()> repaint_;
    QTimer timer_;
    QTimer repaintLater_;
};

}  // namespace velmora
