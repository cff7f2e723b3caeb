// The seven exported functions of the text viewer library: the one viewer window and its lifetime.
#include "textview/TextViewerExports.h"

#include <QPointer>
#include <exception>

#include "fundamentals/core/download/F10DownCentres.h"
#include "platform/qt/WindowWidgets.h"
#include "textview/TextViewWindow.h"

namespace {

QPointer<quillet::TfrmF10TXTView> g_viewer;
// The library's application window: the host's while a viewer exists, else what it was before.
platform::WindowHandle g_appWindow = platform::kNoWindow;
platform::WindowHandle g_savedAppWindow = platform::kNoWindow;

// Runs `work` on the viewer when there is one; nothing of the viewer's escapes the C interface.
template <class Work>
void OnViewer(Work work) {
    if (!g_viewer) return;
    try {
        work(*g_viewer);
    } catch (...) {
    }
}

}  // namespace

QUILLET_API bool F9Initialization(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                                  std::shared_ptr<common::IHintwisp> wizard,
                                  std::shared_ptr<common::ITickerbook> codeTable,
                                  std::shared_ptr<common::ISetwellCenter> config) {
    g_savedAppWindow = g_appWindow;
    try {
        if (!g_viewer) {
            QWidget* parent = platform::WindowWidget(parentWnd);
            if (!parent) return false;
            auto* viewer = new quillet::TfrmF10TXTView(parent);
            viewer->SetWizard(std::move(wizard));
            viewer->SetConfig(std::move(config));
            viewer->SetCodeTable(std::move(codeTable));
            viewer->show();
            g_viewer = viewer;
        }
    } catch (const std::exception&) {
        return false;
    }
    g_appWindow = appHandle;
    return true;
}

QUILLET_API void F9ShowCodeNum(std::int64_t innerCode) {
    OnViewer([&](quillet::TfrmF10TXTView& viewer) { viewer.ShowSecurity(innerCode); });
}

QUILLET_API void F9ChangeWindowPos() {
    OnViewer([](quillet::TfrmF10TXTView& viewer) { viewer.FitToParent(); });
}

QUILLET_API void F9RefreshData() {
    OnViewer([](quillet::TfrmF10TXTView& viewer) { viewer.RefreshData(); });
}

QUILLET_API void F9ResetProxyServer() {
    OnViewer([](quillet::TfrmF10TXTView& viewer) { viewer.ResetProxy(); });
}

QUILLET_API std::int64_t GetF9ActiveInnerID() { return g_viewer ? g_viewer->InnerCode() : 0; }

QUILLET_API void DestroyF9() {
    g_appWindow = g_savedAppWindow;
    try {
        // The viewer drops its queued requests and waits for a completion running for it; then the
        // centre stops, cutting a running transfer and joining its worker, so nothing of the
        // viewer runs any more. The next viewer gets a new centre.
        delete g_viewer.data();
        g_viewer.clear();
        f10::TTextViewDownCenter::Free();
    } catch (...) {
    }
    g_viewer.clear();
}
