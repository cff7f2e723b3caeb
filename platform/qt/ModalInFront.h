// Modal windows in front of the windows that stay on top.
#pragma once

#include <QObject>

namespace platform {

// A modal window (dialog, message box) that opens while a window of the application that stays on
// top is shown would open under it, out of reach, while it blocks every window a user can see. It
// opens on top itself and stays there while it is shown; it is left as it was once hidden.
// One per application, for every modal window it shows.
class ModalInFront : public QObject {
public:
    // Installs it on the application once.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ModalInFront(QObject* parent) : QObject(parent) {}
};

}  // namespace platform
