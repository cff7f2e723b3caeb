// Message boxes, the desktop and the about box of the viewer.
#include "fundamentals/viewer/ViewerServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace corvane {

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
    services.openFile = [](const std::string& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
    };
    services.openFolder = [](const std::string& folder) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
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
        QObject::connect(folder, &QPushButton::clicked, box,
                         [path = written.absolutePath().toStdString()] { ViewerServices().openFolder(path); });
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
    if (!ViewerServices().openFile(file)) ViewerServices().showWritten(owner, file);
}

}  // namespace corvane
