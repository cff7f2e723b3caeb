// Message boxes of the settings and information dialogs, replaceable by the tests.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace velmora {

// The boxes a dialog shows: information, warning and Yes/No question, each with a caption. The
// defaults are Qt message boxes owned by the given window.
struct TDialogPrompts {
    std::function<void(const QString& caption, const QString& text)> inform;
    std::function<void(const QString& caption, const QString& text)> warn;
    std::function<bool(const QString& caption, const QString& text)> ask;  // Yes: true

    static TDialogPrompts Defaults(QWidget* owner);
};

// The text before the first colon and the number after it of "address:port"; the port is 80
// when it is not a number. False when there is no colon.
bool SplitHostPort(const std::string& value, std::string& host, int& port);

// An integer of the text as the dialogs read typed numbers; `fallback` when it is not one.
int IntOfText(const QString& text, int fallback);

}  // namespace velmora
