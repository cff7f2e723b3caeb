// A user for the update's end-to-end test, preloaded into the client it starts: presses "登录" in
// the login dialog, "是" in the update prompt, "开始下载" and then "完成" in the update list, each
// once, and notes each press with the process id in the file $UPDATE_STANDIN_LOG. Processes the
// client starts (the launcher, the client it restarts) go without it.
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <cstdlib>
#include <fstream>

namespace {

__attribute__((constructor)) void OnlyThisProcess() { unsetenv("LD_PRELOAD"); }

void Note(const QString& press) {
    if (const char* log = std::getenv("UPDATE_STANDIN_LOG"))
        std::ofstream(log, std::ios::app) << getpid() << ' ' << press.toStdString() << '\n';
}

void StartPressing() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* user = new QTimer(QCoreApplication::instance());
    auto* pressed = new QSet<QString>;
    QObject::connect(user, &QTimer::timeout, [pressed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            const QString text = button->text();
            const bool wanted = text == QStringLiteral("登录") || text == QStringLiteral("是") ||
                                text == QStringLiteral("开始下载") || text == QStringLiteral("完成");
            if (!wanted || pressed->contains(text) || !button->isVisible() || !button->isEnabled()) continue;
            pressed->insert(text);
            Note(text);
            // Queued: what the press starts (a login, a download) runs outside this timer's handler,
            // which would otherwise not fire again until that ended.
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            return;
        }
    });
    user->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPressing)
