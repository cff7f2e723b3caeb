// Start and end of the viewer in its host.
#include "fundamentals/viewer/ViewerLifecycle.h"

#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/core/download/F10DownCentres.h"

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

void ResetViewerProxy() { f10::THttpDownCenterFactory::GetHttpDownCenter().ResetProxy(); }

void DestroyViewer() {
    SetApplicationWindow(g_savedAppWindow);
    // The forms go first: every page detaches its item (a callback running now ends first), so no
    // download answers into the library any more. Then the centre stops for good: queued
    // requests are dropped, a running transfer is cut, the worker is joined and the progress
    // events go with the centre.
    TControlCenterFactory::Destroy();
    TShowAnimationFrm::HideProgress();
    f10::THttpDownCenterFactory::FreeHttpDownCenter();
    f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
}

}  // namespace corvane
