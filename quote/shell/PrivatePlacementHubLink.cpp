// The private-placement window's link to the hub's private-placement service.
#include "quote/hub/DataCenter.h"
#include "quote/shell/PrivatePlacementWindow.h"

namespace velmora {
namespace {

// Until the hub keeps the three private-placement files, the window sees none: no saved files,
// no downloads, empty copies and no message 1235.
class THubPlacementSource final : public IPrivatePlacementSource {
public:
    explicit THubPlacementSource(TDataCenter& hub) : hub_(hub) {}
    TPlacementLists LoadSaved() const override { return {}; }
    void RequestDownloads() override {}
    TPlacementLists Copy() const override { return {}; }
    void SetWindow(platform::WindowHandle) override {}

private:
    [[maybe_unused]] TDataCenter& hub_;
};

}  // namespace

std::unique_ptr<IPrivatePlacementSource> CreateHubPlacementSource(TDataCenter& hub) {
    return std::make_unique<THubPlacementSource>(hub);
}

}  // namespace velmora
