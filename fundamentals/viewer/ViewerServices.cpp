// Message boxes, the desktop and the about box of the viewer.
#include "fundamentals/viewer/ViewerServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <memory>

namespace corvane {
namespace {

// The desktop's opener takes the file: its exit status says whether a program took it ("no method
// available" on a desktop without one for the file's type), where the desktop's own launch only
// says that the opener started. It runs in the background of a shell that waits for it, so that
// the owner going (which ends the shell) leaves the opener and the program it started running;
// they write nowhere this process reads.
void OpenOnDesktop(QObject* owner, const QString& file, std::function<void()> notOpened) {
    auto* opener = new QProcess(owner);
    opener->setProgram(QStringLiteral("/bin/sh"));
    opener->setArguments({QStringLiteral("-c"), QStringLiteral("xdg-open \"$1\" & wait $!"), QStringLiteral("sh"), file});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto ended = std::make_shared<bool>(false);
    auto end = [opener, ended, notOpened = std::move(notOpened)](bool opened) {
        if (*ended) return;
        *ended = true;
        opener->deleteLater();
        if (!opened && notOpened) notOpened();
    };
    QObject::connect(opener, &QProcess::finished, opener, [end](int code, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) end(false);
    });
    opener->start();
}

// Where the exported file is, when its folder could not be opened; does not wait for the user.
void ShowFolderNotOpened(QWidget* owner, const QString& folder) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("系统提示"),
                                QStringLiteral("无法打开文件夹，导出的文件在：\n") + QDir::toNativeSeparators(folder),
                                QMessageBox::Ok, owner);
    box->setObjectName("FolderNotOpenedMessage");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the path can be copied
    box->open();
}

}  // namespace

TViewerServices TViewerServices::Defaults() {
    TViewerServices services;
    services.inform = [](QWidget* owner, const QString& text) {
        QMessageBox::information(owner, QStringLiteral("F10 资料"), text);
    };
    services.message = [](QWidget* owner, const QString& caption, const QString& text, bool warning) {
        // The messages break their lines with a carriage return, which a label does not.
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(13), QChar('\n'));
        QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, lines, QMessageBox::Ok, owner);
        box.exec();
    };
    services.openHelp = [](const std::string& file, int) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
    };
    services.openFile = [](QWidget* owner, const std::string& file, std::function<void()> notOpened) {
        OpenOnDesktop(owner, QString::fromStdString(file), std::move(notOpened));
    };
    services.openFolder = [](QWidget* owner, const std::string& folder, std::function<void()> notOpened) {
        OpenOnDesktop(owner, QString::fromStdString(folder), std::move(notOpened));
    };
    services.showWritten = [](QWidget* owner, const std::string& file) {
        const QFileInfo written(QString::fromStdString(file));
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("系统提示"),
                                    QStringLiteral("数据已导出到文件：\n") + QDir::toNativeSeparators(written.absoluteFilePath()),
                                    QMessageBox::Ok, owner);
        box->setObjectName("WrittenFileMessage");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the path can be copied
        QPushButton* folder = box->addButton(QStringLiteral("打开所在文件夹"), QMessageBox::ActionRole);
        folder->setObjectName("btnOpenFolder");
        // The box closes with the click: the opener and the word of its failure belong to its owner.
        QObject::connect(folder, &QPushButton::clicked, box, [alive = QPointer<QWidget>(owner), owned = owner != nullptr,
                                                               path = written.absolutePath()] {
            if (owned && !alive) return;
            ViewerServices().openFolder(alive, path.toStdString(), [alive, owned, path] {
                if (owned && !alive) return;
                ShowFolderNotOpened(alive, path);
            });
        });
        box->open();
    };
    services.showAbout = [](QWidget* owner) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("F10 资料"),
                        QStringLiteral("F10 资料\nCorvane 证券基本资料浏览"), QMessageBox::Ok, owner);
        box.exec();
    };
    return services;
}

TViewerServices& ViewerServices() {
    static TViewerServices services = TViewerServices::Defaults();
    return services;
}

void OpenWrittenFile(QWidget* owner, const std::string& file) {
    const QPointer<QWidget> alive(owner);
    ViewerServices().openFile(owner, file, [alive, owned = owner != nullptr, file] {
        if (owned && !alive) return;
        ViewerServices().showWritten(alive, file);
    });
}

}  // namespace corvane
