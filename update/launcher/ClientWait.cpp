// Waiting for the client to end.
#include "update/launcher/ClientWait.h"

#include <thread>

#include "platform/ProcessStart.h"
#include "platform/qt/SingleInstance.h"

namespace launcher {
namespace {

// Waits for a process to end with growing force: time to end by itself, a close request, a
// termination request, then a kill. WaitForClientToEnd takes the process id from the
// single-instance lock and returns at the first stage that succeeds. This helper does the timed
// waits; it looks at the process before the clock, so even a zero limit recognises one that is
// already gone.
bool EndsWithin(platform::ProcessId pid, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (platform::ProcessRunning(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

}  // namespace

TClientEnd WaitForClientToEnd(const std::string& caption, const TClientWaitTimes& times,
                              const std::function<void()>& forcing, const std::string& lockFolder) {
    platform::SingleInstance instance(QString::fromStdString(caption), nullptr, QString::fromStdString(lockFolder));
    const auto pid = instance.FirstProcessId();
    if (!pid) return TClientEnd::NotRunning;
    if (EndsWithin(*pid, times.grace, times.poll)) return TClientEnd::Ended;

    // Reached only when the grace time ran out, so a client that ends by itself never triggers the
    // callback, which may be empty.
    if (forcing) forcing();
    // As a user closes it: its files saved, logged out, no questions. A client still starting takes
    // no request yet: it is asked again.
    const auto deadline = std::chrono::steady_clock::now() + times.closeGrace;
    // Set once the request is accepted; from then on the loop only waits and does not ask again.
    bool asked = false;
    while (platform::ProcessRunning(*pid) && std::chrono::steady_clock::now() < deadline) {
        if (!asked) asked = instance.AskFirstToClose(1000);
        std::this_thread::sleep_for(times.poll);
    }
    if (!platform::ProcessRunning(*pid)) return TClientEnd::Closed;
    platform::AskProcessToEnd(*pid);
    if (EndsWithin(*pid, times.terminateGrace, times.poll)) return TClientEnd::Terminated;
    platform::KillProcess(*pid);
    return EndsWithin(*pid, times.terminateGrace, times.poll) ? TClientEnd::Terminated : TClientEnd::StillRunning;
}

}  // namespace launcher
