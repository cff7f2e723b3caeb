// Helpers of the browser tests: waiting on the event loop and reading a page by script.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <functional>

#include "shell/ShellTestSupport.h"

namespace webtest {

using shelltest::ProcessUntil;

// The web view behind a browser host's view widget.
inline QWebEngineView& WebView(QWidget* view) { return *qobject_cast<QWebEngineView*>(view); }

// The value of a script run in the page of a browser host's view.
inline QVariant Evaluate(QWidget* view, const QString& script) {
    QVariant result;
    bool done = false;
    WebView(view).page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    ProcessUntil([&] { return done; });
    return result;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace webtest
