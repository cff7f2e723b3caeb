// The detail windows' registration: their views over the program's hub.
#include "quote/lists/details/DetailsFeature.h"

#include <memory>

#include "quote/hub/DataCenter.h"
#include "quote/lists/details/DayLineTableView.h"
#include "quote/lists/details/DealDetailView.h"
#include "quote/lists/details/HubDetailSource.h"
#include "quote/lists/details/MinuteDealView.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {

// Registers creators for three kinds of view. Each call of a creator builds a new view with a
// detail source of its own over the data centre, which is looked up at that moment and must exist
// by then. The command hub is captured by reference and must outlive the creators.
void RegisterDetailViews(IFeatureRegistry& registry) {
    ICommandHub& commandHub = registry.CommandHub();
    registry.SetViewCreator(cwtDeal, [&commandHub]() -> QWidget* {
        return new TfrmDetail(std::make_unique<THubDetailSource>(*GetDataCenter()), &commandHub);
    });
    registry.SetViewCreator(cwtIndexDeal, []() -> QWidget* {
        return new TfrmIndexDealNew(std::make_unique<THubDetailSource>(*GetDataCenter()));
    });
    registry.SetViewCreator(cwtDayLine, [&commandHub]() -> QWidget* {
        return new TfrmDayLineNew(std::make_unique<THubDetailSource>(*GetDataCenter()), &commandHub);
    });
}

}  // namespace velmora
