// Starting the program as main() does against the simulated market and HTTP servers.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "quote/shell/LoginDialog.h"
#include "quote/shell/ProgramStart.h"
#include "tools/sim/http/HttpSimServer.h"

namespace shelltest {

// "System/Setwell.ini" under `root` pointing at the simulated market on `marketPort` and at the
// HTTP test server for every address; `addresses` adds lines to section Addresses, `program`
// lines to section Program (each line ending in "\n").
inline void WriteSimSettings(const std::filesystem::path& root, std::uint16_t marketPort,
                             const sim::HttpSimServer& http, const std::string& addresses = {},
                             const std::string& program = {}) {
    const std::string web = http.Url("/");
    std::ofstream ini(root / "System" / "Setwell.ini");
    ini << "[Servers]\nCount=1\nServer1=sim=127.0.0.1:" << marketPort << "\nIndex=0\n"
        << "[Addresses]\nDataURL=" << http.Url("") << "\nInfoURL=" << web << "\nNewsURL=" << web
        << "\nWebURL=" << web << "\nF10URL=" << web << "\nTextF10URL=" << web << "\nUpdateURL=" << web << "\n"
        << addresses;
    if (!program.empty()) ini << "[Program]\n" << program;
}

// The K-line chart's indicator table as the program installs it, copied under `root`: without it a
// chart window is a placeholder that says the file is missing. Returns the installed file.
inline std::filesystem::path InstallShippedTechParam(const std::filesystem::path& root) {
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "System" / "techparam.cfg";
    std::filesystem::create_directories(root / "System");
    std::filesystem::copy_file(shipped, root / "System" / "techparam.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    return shipped;
}

// Starts the program as main() does and presses "登录" in its login dialog, closing the dialog
// when it is still open afterwards. False when the start failed or no login dialog came up.
// `beforeLogin` runs while the login dialog is up, before the press.
inline bool StartAndPressLogin(std::unique_ptr<velmora::TProgramStart>& program,
                               const velmora::TMainWindowPrompts& prompts,
                               const std::function<void()>& beforeLogin = {}) {
    bool pressed = false;
    QTimer presser;
    presser.setInterval(5);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<velmora::TfrmLogin*>(QApplication::activeModalWidget());
        if (!dialog || pressed) return;
        presser.stop();
        pressed = true;
        if (beforeLogin) beforeLogin();
        QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
        if (dialog->isVisible()) QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    });
    presser.start();
    program = std::make_unique<velmora::TProgramStart>(prompts);
    return program->Start() && pressed;
}

}  // namespace shelltest
