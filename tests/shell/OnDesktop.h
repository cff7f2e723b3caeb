// The shell's tests of suites whose names end in "OnDesktop" run on a private X display with a
// window manager: the program's application on Qt's X11 platform, the keys and clicks sent
// through XTest as a keyboard and a mouse send them (support/x11/XKeys.h).
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "quote/shell/HintwispPopup.h"
#include "shell/ShellTestSupport.h"

namespace shelltest {

// The display of this test process; empty when it runs offscreen.
const std::string& DesktopDisplay();

// Whether the keyboard wizard's pop-up shows.
inline bool WizardShown() {
    for (QWidget* widget : QApplication::allWidgets())
        if (dynamic_cast<velmora::THintwispPopup*>(widget) && widget->isVisible()) return true;
    return false;
}

// Runs `body` on the modal window that `open` opens (at once or from a posted command), from that
// window's own loop, and closes it afterwards; false when no modal window came. Any other modal window that comes meanwhile (but
// one that a nested Run waits for) is noted in `strays` and closed: a key gone astray, as Enter
// pressing a dialog's default button, never blocks the test.
class TModalRunner {
public:
    bool Run(const std::function<void()>& open, const std::function<void(QWidget&)>& body) {
        QWidget* own = nullptr;
        QWidget* outer = QApplication::activeModalWidget();
        QTimer watch;
        watch.setInterval(20);
        watchers_.push_back(&watch);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (watchers_.back() != &watch || !top || top == outer || top == own) return;
            if (own) {
                strays << top->objectName() + QStringLiteral(" (") + top->windowTitle() + QStringLiteral(")");
                top->close();
                return;
            }
            own = top;
            body(*own);
            own->close();
        });
        watch.start();
        open();
        // A window opened by a posted command comes a little later.
        if (!own) ProcessUntil([&] { return own != nullptr; }, 10000);
        watch.stop();
        watchers_.pop_back();
        return own != nullptr;
    }

    QStringList strays;  // modal windows that came unasked

private:
    std::vector<QTimer*> watchers_;  // of the runs under way, the innermost last
};

}  // namespace shelltest
