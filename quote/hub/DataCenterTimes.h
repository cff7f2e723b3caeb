// The waits of the hub: the program's defaults, shortened by tests.
#pragma once

#include <chrono>

#include "common/download/HttpDownCenter.h"

namespace velmora {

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

}  // namespace velmora
