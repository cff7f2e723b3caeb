// The composite ranking's registration: its embedded page and its pop-up over the program's hub.
#include "quote/lists/ranking/RankingFeature.h"

#include <memory>

#include "quote/hub/DataCenter.h"
#include "quote/lists/ranking/HubRankingSource.h"
#include "quote/lists/ranking/RankingWindow.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {

// Hands the registry two factories, one for the embedded page and one for the pop-up, which build
// a new window with its own hub source per call. The hub is looked up when a window is created,
// not here. `commands` is captured by reference and must outlive both factories.
void RegisterRanking(IFeatureRegistry& registry, std::function<void(const std::string& page)> showRanking) {
    ICommandHub& commands = registry.CommandHub();
    registry.SetViewCreator(cwtChart, [&commands, showRanking]() -> QWidget* {
        return new TfrmChart(std::make_unique<THubRankingSource>(*GetDataCenter()), commands, showRanking);
    });
    registry.SetRankingPopupCreator([&commands, showRanking]() -> QWidget* {
        return new TfrmPopup8183(std::make_unique<THubRankingSource>(*GetDataCenter()), commands, showRanking);
    });
}

}  // namespace velmora
