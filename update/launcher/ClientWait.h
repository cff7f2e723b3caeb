// Waiting for the client to end: its single-instance lock and process id, a polite close, then force.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace launcher {

struct TClientWaitTimes {
    // The client ends by itself after an accepted update; this long it is given for that.
    std::chrono::milliseconds grace{5000};
    // After the close request: the client logs out and saves the user's files first.
    std::chrono::milliseconds closeGrace{60000};
    // After the termination request, before the process is killed.
    std::chrono::milliseconds terminateGrace{5000};
    std::chrono::milliseconds poll{100};
};

enum class TClientEnd {
    NotRunning,      // no client held the lock
    Ended,           // it ended within the grace time
    Closed,          // it ended after the close request
    Terminated,      // it had to be terminated (or killed)
    StillRunning,    // it survived even that
};

// Waits for the running client of `caption` (found by its single-instance lock, which records its
// process id) to end. `forcing` is called once the grace time has passed without that. The lock is
// looked for in `lockFolder`, or in the temporary folder where it is empty.
TClientEnd WaitForClientToEnd(const std::string& caption, const TClientWaitTimes& times,
                              const std::function<void()>& forcing, const std::string& lockFolder = {});

}  // namespace launcher
