// A client stand-in for the launcher's tests. update_fake_client CAPTION MODE FOLDER holds the
// single-instance lock of CAPTION and writes "holding" into FOLDER, then by MODE:
//   quick     ends after 300 ms;
//   polite    ends on the close request, writing "closed" into FOLDER first;
//   stubborn  ignores the close request and the termination request.
// Started again by the launcher (update_fake_client --root FOLDER), it writes "restarted.txt" into
// FOLDER: its working folder, then its arguments, one a line.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/qt/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--root") {
        // Written whole before it appears under its name.
        const std::string folder = argv[2];
        {
            std::ofstream out(folder + "/restarted.tmp");
            out << QDir::currentPath().toStdString() << "\n";
            for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
        }
        std::rename((folder + "/restarted.tmp").c_str(), (folder + "/restarted.txt").c_str());
        return 0;
    }
    if (argc < 4) return 2;
    const std::string mode = argv[2];
    const std::string folder = argv[3];
    platform::SingleInstance instance(QString::fromUtf8(argv[1]));
    if (!instance.TryBecomeFirst()) return 3;
    if (mode == "stubborn") signal(SIGTERM, SIG_IGN);
    instance.OnCloseRequest = [&] {
        if (mode == "stubborn") return;
        std::ofstream(folder + "/closed") << "closed";
        app.quit();
    };
    if (mode == "quick") QTimer::singleShot(300, &app, &QCoreApplication::quit);
    std::ofstream(folder + "/holding") << getpid();
    return app.exec();
}
