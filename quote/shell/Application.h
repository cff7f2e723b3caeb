// The program's application object.
#pragma once

#include <QApplication>
#include <functional>

namespace velmora {

// The program's application object: an error that escapes an event handler is not shown and
// does not travel through the event loop; the installed handler runs instead.
class TVelmoraApplication : public QApplication {
public:
    TVelmoraApplication(int& argc, char** argv);

    // Runs for every error an event handler let through; errors of the handler itself are dropped.
    void SetExceptionHandler(std::function<void()> handler) { onException_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> onException_;
};

}  // namespace velmora
