// The application object with its exception hook.
#include "quote/shell/Application.h"

namespace velmora {

TVelmoraApplication::TVelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVelmoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            if (onException_) onException_();
        } catch (...) {
            // The error handling's own error is swallowed as well.
        }
        return false;
    }
}

}  // namespace velmora
