// The one rule for typed keys: while a text input has the focus, keys go to it.
#pragma once

class QWidget;

namespace platform {

// Whether `widget` takes typed keys itself: a line edit (a cell editor is one), an editable text
// box, an editable combo box or a spin box (date boxes included), shown in its window and enabled.
// Whatever sees keys before the focused widget (a key preview, the keyboard wizard, a hot-key grab)
// leaves them to such a widget.
bool TakesTypedKeys(const QWidget* widget);

// Whether the application's focused widget takes typed keys (false when no window of the
// application is active).
bool TypingHasFocus();

}  // namespace platform
