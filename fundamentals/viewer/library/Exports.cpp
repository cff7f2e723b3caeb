// The sixteen exported functions of the fundamentals viewer library: thin entries into its hub.
#include "common/F10Viewer.h"
#include "fundamentals/viewer/ViewerLifecycle.h"
#include "fundamentals/viewer/library/PageFolders.h"

// Gives the viewer a C-linkage surface, with names that stay unmangled and visible to the loader.
// Start, proxy reset and shutdown go to free functions, the other entries to the hub. The hub is
// looked up afresh on each call and no pointer to it is kept here, so calls after shutdown do not
// reach for a stale one.
#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

using corvane::TControlCenter;
using corvane::TControlCenterFactory;

namespace {
// The hub when it exists; every export but two does nothing without one.
TControlCenter* Hub() { return TControlCenterFactory::Existing(); }
}  // namespace

// The shared pointers are moved on, so this entry keeps no share of them. The page registration is
// handed over as a function for the viewer to call.
CORVANE_EXPORT void F10Initialization(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                                      std::shared_ptr<common::IHintwisp> wizard,
                                      std::shared_ptr<common::ITickerbook> codeTable,
                                      std::shared_ptr<common::ISetwellCenter> config) {
    corvane::InitializeViewer(appHandle, parentWnd, std::move(wizard), std::move(codeTable), std::move(config),
                               &corvane::RegisterPageFolders);
}

CORVANE_EXPORT void F10ResetProxyServer() { corvane::ResetViewerProxy(); }

CORVANE_EXPORT void F10ShowInnerCode(std::int64_t innerCode) {
    if (TControlCenter* hub = Hub()) hub->ShowSecurity(true, innerCode);
}

CORVANE_EXPORT void F10GoToModule(std::int64_t innerCode, std::uint32_t module) {
    // Only the low byte names the module, so 0x105 selects the same one as 5.
    if (TControlCenter* hub = Hub()) hub->GoToModule(static_cast<corvane::TModule>(module & 0xFF), innerCode);
}

CORVANE_EXPORT void F10ChangeWindowPos() {
    if (TControlCenter* hub = Hub()) hub->FitForms();
}

CORVANE_EXPORT void F10RefreshData() {
    if (TControlCenter* hub = Hub()) hub->RefreshData();
}

CORVANE_EXPORT void F10GotoNavigate() {
    if (TControlCenter* hub = Hub()) hub->ShowNavigation();
}

// Uses ControlCenter(), which returns a reference, instead of Hub(), so there is no null case
// here.
CORVANE_EXPORT void F10ShowHelp() { TControlCenterFactory::ControlCenter().ShowHelp(); }

CORVANE_EXPORT void F10ShowAbout() {
    if (TControlCenter* hub = Hub()) hub->ShowAbout();
}

CORVANE_EXPORT std::int64_t GetF10ActiveInnerCode() {
    const TControlCenter* hub = Hub();
    // 0 is the answer when there is no hub to ask.
    return hub ? hub->GetActiveInnerCode() : 0;
}

CORVANE_EXPORT void DestroyF10() { corvane::DestroyViewer(); }

CORVANE_EXPORT void F10PrintData() {
    if (TControlCenter* hub = Hub()) hub->PrintData();
}

CORVANE_EXPORT void F10SendEmailAsAttachment() {
    if (TControlCenter* hub = Hub()) hub->SendEmailAsAttachment();
}

CORVANE_EXPORT void F10SendEmailAsText() {
    if (TControlCenter* hub = Hub()) hub->SendEmailAsText();
}

CORVANE_EXPORT void F10SaveDataToFile() {
    if (TControlCenter* hub = Hub()) hub->SaveDataToFile();
}

CORVANE_EXPORT void F10CopyDataToClipBoard() {
    if (TControlCenter* hub = Hub()) hub->CopyDataToClipBoard();
}
