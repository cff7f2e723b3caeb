// The Qt application of the platform tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "platform/qt/QtMessageLoop.h"

// The one application object of the program, with the message loop installed.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        EXPECT_TRUE(platform::InstallQtMessageLoop());
        return a;
    }();
    return *app;
}

// Runs the event loop until `done()` or a generous time-out.
inline bool RunLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    limit.start(5000);
    loop.exec();
    return done();
}
