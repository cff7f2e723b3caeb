// The updater in the program: the version check after a login, and the launcher's close request.
#include "quote/shell/UpdateWiring.h"

#include <QTimer>

#include "platform/qt/SingleInstance.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/session/SessionService.h"
#include "quote/shell/MainWindow.h"
#include "update/library/Renfold.h"

namespace velmora {

void ConnectUpdater(IHubServices& hub, TfrmMain& window, platform::SingleInstance& instance,
                    std::function<void()> endProgram) {
    const platform::WindowHandle handle = window.Handle();
    hub.Session().OnCheckUpdate = [handle](common::ICommonConfigCenter& config) {
        return CheckUpdate(handle, kMainCaption, &config, 0);
    };
    hub.Session().OnTerminate = endProgram;
    // Not inside the socket's handler: closing logs out and waits. The program then ends, also
    // when the request came while it was still starting.
    instance.OnCloseRequest = [&window, endProgram] {
        QTimer::singleShot(0, &window, [&window, endProgram] {
            window.CloseWithoutQuestion();
            if (endProgram) endProgram();
        });
    };
}

}  // namespace velmora
