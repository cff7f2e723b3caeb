// The version check as the program runs it.
#include "update/library/UpdaterProgram.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QWidget>
#include <thread>

#include "update/library/LauncherStart.h"
#include "update/library/UpdateAskDialog.h"
#include "update/library/UpdateListWindow.h"
#include "update/library/UpdateReminder.h"
#include "update/library/UpdateSource.h"

namespace updater {
namespace {

// Runs `work` on a worker thread while the user-interface thread keeps handling its events.
void RunBesideTheEventLoop(const std::function<void()>& work) {
    QEventLoop loop;
    // The quit is queued to the loop's thread, so work that ends before exec starts still ends the
    // loop; a direct call that early would be lost. `work` must not let an exception out, since
    // that would terminate the program.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back while waiting, so a click cannot start something else in the middle
    // of the check.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker refers to `loop` and `work`, so it must have ended before this returns; the join
    // also makes its results visible to the caller.
    worker.join();
}

}  // namespace

QWidget* MainWindowOf(const std::string& caption) {
    const QString title = QString::fromStdString(caption);
    // Dialogs are passed over because one may carry the same caption as the window sought.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == title && !widget->inherits("QDialog")) return widget;
    return nullptr;
}

TUpdateCheckServices ProgramCheckServices(const common::ICommonConfigCenter& config, const std::string& caption,
                                          QWidget* owner) {
    // Read once and copied into the services, but the copies still point to `config`, which must
    // outlive them.
    const TUpdateSource source = UpdateSourceOf(config);
    TUpdateCheckServices services;
    services.programFolder = source.programFolder;
    services.online = [&config] { return config.GetOnline(); };
    services.fetchServerList = [source] {
        std::optional<common::TVersionList> list;
        RunBesideTheEventLoop([&] { list = FetchRemoteVersionList(source); });
        return list;
    };
    // The day and the file are read at each call, not when the services are built.
    services.reminderDue = [folder = source.programFolder] { return TUpdateReminder(folder).ShouldNotify(LocalToday()); };
    services.askUser = [folder = source.programFolder, owner] {
        TfrmUpdateAsk prompt(TUpdateReminder(folder), LocalToday(), owner);
        return prompt.exec() == QDialog::Accepted;
    };
    services.runListWindow = [source, owner](const std::vector<common::TNewReleaseSoft>& offered) {
        TfrmUpdateList::Options options;
        options.source = source;
        return RunUpdateListForm(std::move(options), offered, owner);
    };
    services.startLauncher = [folder = source.programFolder, caption] {
        return StartLauncher(folder, MainProgramFile(), caption);
    };
    return services;
}

}  // namespace updater
