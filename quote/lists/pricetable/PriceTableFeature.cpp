// The price table's registration: its window over the program's hub as the quote-list view.
#include "quote/lists/pricetable/PriceTableFeature.h"

#include <memory>

#include "quote/hub/HubServices.h"
#include "quote/lists/pricetable/HubPriceTableSource.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {

void RegisterPriceTable(IFeatureRegistry& registry) {
    ICommandSink* commands = &registry.CommandHub();
    registry.SetViewCreator(cwtGrid, [commands]() -> QWidget* {
        return new TfrmPriceTable(std::make_unique<THubPriceTableSource>(ProgramHub()), commands);
    });
}

}  // namespace velmora
