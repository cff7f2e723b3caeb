// Message boxes, the desktop and the about box of the viewer.
#include "fundamentals/viewer/ViewerServices.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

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
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "Written: %s\n", file.c_str());
            return true;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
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

}  // namespace corvane
