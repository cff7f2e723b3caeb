// The update launcher: pellion MAIN_PROGRAM CAPTION [--root FOLDER]. Waits for the client to end,
// places the downloaded files, records their versions and starts the client again.
#include <QApplication>
#include <QMessageBox>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "update/launcher/LauncherWork.h"
#include "update/launcher/WaitWindow.h"

int main(int argc, char** argv) {
    const bool rooted = platform::ApplyRootOption(argc, argv);
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--root") {
            ++i;
            continue;
        }
        if (argument.rfind("--root=", 0) == 0) continue;
        positional.push_back(argument);
    }
    // Both the main program and its caption, or nothing at all is done.
    if (positional.size() < 2 || positional[0].empty() || positional[1].empty()) return 0;
    const std::string mainProgram = positional[0];
    const std::string caption = positional[1];

    QApplication app(argc, argv);
    launcher::TfrmHint window;

    launcher::TLauncherJob job;
    job.programFolder = platform::RootFolder();
    job.caption = caption;
    // The worker's texts and questions are handled on the window's thread.
    job.status = [&window](const std::string& text) {
        QMetaObject::invokeMethod(&window, [&window, text] { window.SetStatus(QString::fromStdString(text)); },
                                  Qt::QueuedConnection);
    };
    job.tell = [&window](const std::string& title, const std::string& text, bool error) {
        QMetaObject::invokeMethod(
            &window,
            [title, text, error] {
                QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, QString::fromStdString(title),
                                QString::fromStdString(text));
                box.exec();
            },
            Qt::BlockingQueuedConnection);
    };
    std::thread worker([&] {
        launcher::RunLauncherJob(job);
        QMetaObject::invokeMethod(
            &window,
            [&] {
                // The client is started again in every case, with the root folder it was given.
                std::vector<std::string> arguments;
                if (rooted) arguments = {"--root", platform::RootFolder().string()};
                launcher::RestartClient(mainProgram, arguments);
                window.SetDone();
                window.accept();
            },
            Qt::QueuedConnection);
    });
    window.show();
    window.exec();
    worker.join();
    return 0;
}
