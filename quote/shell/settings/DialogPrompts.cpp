// Default message boxes of the settings and information dialogs.
#include "quote/shell/settings/DialogPrompts.h"

#include <QMessageBox>
#include <QPointer>
#include <string>

namespace velmora {

// Builds the default message boxes and parses the numbers and host:port texts the dialogs read.
// The boxes hold their owner through a QPointer, so one shown after the owner is deleted gets a
// null parent instead of a dangling one.
TDialogPrompts TDialogPrompts::Defaults(QWidget* owner) {
    QPointer<QWidget> guard(owner);
    TDialogPrompts prompts;
    prompts.inform = [guard](const QString& caption, const QString& text) {
        QMessageBox::information(guard.data(), caption, text);
    };
    prompts.warn = [guard](const QString& caption, const QString& text) {
        QMessageBox::warning(guard.data(), caption, text);
    };
    prompts.ask = [guard](const QString& caption, const QString& text) {
        return QMessageBox::question(guard.data(), caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    return prompts;
}

bool SplitHostPort(const std::string& value, std::string& host, int& port) {
    const auto colon = value.find(':');
    if (colon == std::string::npos) return false;
    host = value.substr(0, colon);
    // "host:8001" gives 8001; "host:" and "host:x" give 80 and still return true.
    port = IntOfText(QString::fromStdString(value.substr(colon + 1)), 80);
    return true;
}

int IntOfText(const QString& text, int fallback) {
    bool ok = false;
    // toInt takes the whole trimmed text or nothing: " 81 " gives 81, "81a" gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace velmora
