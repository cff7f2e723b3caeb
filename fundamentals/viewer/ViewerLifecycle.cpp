// Start and end of the viewer in its host.
#include "fundamentals/viewer/ViewerLifecycle.h"

#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerDownloads.h"

namespace corvane {
namespace {
platform::WindowHandle g_savedAppWindow = platform::kNoWindow;
}  // namespace

void InitializeViewer(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                      std::shared_ptr<common::IHintwisp> wizard, std::shared_ptr<common::ITickerbook> codeTable,
                      std::shared_ptr<common::ISetwellCenter> config, TPageRegistration registration) {
    g_savedAppWindow = ApplicationWindow();
    TControlCenter& hub = TControlCenterFactory::ControlCenter();
    hub.SetConfig(std::move(config));
    hub.SetCodeTable(std::move(codeTable));
    hub.SetWizard(std::move(wizard));
    if (!hub.HasForms()) {
        FrameRegistry().Clear();
        if (registration) registration(FrameRegistry());
    }
    hub.CreateForms(parentWnd);
    SetApplicationWindow(appHandle);
}

void ResetViewerProxy() { ViewerDownCenter().ResetProxy(); }

void DestroyViewer() {
    SetApplicationWindow(g_savedAppWindow);
    if (common::THttpDownCenter* center = ExistingViewerDownCenter()) {
        center->StopAll();
        center->SetOnWorkBegin(nullptr);
        center->SetOnWork(nullptr);
        center->SetOnWorkEnd(nullptr);
    }
    TControlCenterFactory::Destroy();
    TShowAnimationFrm::HideProgress();
    DestroyViewerDownCenter();
}

}  // namespace corvane
