// The viewer's download centre.
#include "fundamentals/viewer/ViewerDownloads.h"

#include <memory>

#include "common/SetwellCenter.h"

namespace corvane {
namespace {
std::unique_ptr<common::THttpDownCenter> g_center;
}  // namespace

common::THttpDownCenter& ViewerDownCenter() {
    if (!g_center) {
        std::shared_ptr<common::ISetwellCenter> config = common::CreateSetwellCenterObject();
        g_center = std::make_unique<common::THttpDownCenter>(common::HttpConfigFrom(config));
    }
    return *g_center;
}

common::THttpDownCenter* ExistingViewerDownCenter() { return g_center.get(); }

void DestroyViewerDownCenter() {
    if (!g_center) return;
    g_center->StopAll();
    g_center->SetOnWorkBegin(nullptr);
    g_center->SetOnWork(nullptr);
    g_center->SetOnWorkEnd(nullptr);
    g_center.reset();  // the destructor cuts a running transfer and joins the worker
}

}  // namespace corvane
