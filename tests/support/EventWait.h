// Waiting in a test for what the program does next, on the program's own event loop.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs the event loop until `done()` or `limitMs`. The loop sleeps between events instead of
// spinning: on a two-core machine a spinning wait takes a core from the servers and the test
// beside it. A short beat still wakes it to ask again for what no event announces (a file
// written, another thread's state). True once `done()` has held: the condition is not asked again
// on the way out, where what another thread did since could turn it false.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer beat;
    beat.start(5);
    for (;;) {
        if (done()) return true;
        if (clock.elapsed() >= limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace testsupport
