// The rule for typed keys.
#include "platform/qt/TypingFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

bool TakesTypedKeys(const QWidget* widget) {
    // A hidden or disabled input (a closed editing box that kept the focus) takes nothing.
    if (!widget || !widget->isVisibleTo(widget->window()) || !widget->isEnabled()) return false;
    // A line edit takes its keys even when read-only: a key box reads the keys pressed in it.
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    // A read-only text box (a memo that shows a document) leaves its keys to the window.
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    return false;
}

bool TypingHasFocus() { return QApplication::activeWindow() && TakesTypedKeys(QApplication::focusWidget()); }

}  // namespace platform
