// The multi-chart grid's registration: its view over the program's hub and its command.
#include "quote/charts/grid/MultiGraphFeature.h"

#include <memory>

#include "common/Tickerbook.h"
#include "quote/charts/grid/HubMultiGraphSource.h"
#include "quote/charts/grid/MultiGraphView.h"
#include "quote/hub/HubServices.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"
#include "quote/views/ShellHub.h"

namespace velmora {
namespace {

// Shows the grid; coming from a view other than the quote list or the keyboard menu, it loads the
// browse list at the current security, and an index starts the grid at 600000.
void ShowMultiGraph(ICommandHub& commandHub) {
    QWidget* view = commandHub.EnsureView(cwtMultiGraph);
    const TChildWindowType current = commandHub.CurrentView();
    if (current != cwtGrid && current != cwtDosMenu) {
        IShellHub* hub = commandHub.Hub();
        std::int64_t code = hub ? hub->CurrentSecurity() : 0;
        if (hub && hub->IsIndex(code)) {
            const std::shared_ptr<common::ITickerbook> table = hub->Tickerbook();
            if (const std::int64_t share = table ? table->FindInnerCode("600000", common::kMarketShanghai) : 0) {
                hub->SetCurrentSecurity(share);
                code = share;
            }
        }
        if (auto* grid = dynamic_cast<IMultiGraphView*>(view)) grid->LoadListAt(code);
    }
    commandHub.RefreshView(view);
    commandHub.ShowChildWindow(cwtMultiGraph);
}

}  // namespace

void RegisterMultiGraph(IFeatureRegistry& registry) {
    ICommandHub& commandHub = registry.CommandHub();
    registry.SetViewCreator(cwtMultiGraph, [&commandHub]() -> QWidget* {
        return new TfrmMultiGraph(std::make_unique<THubMultiGraphSource>(ProgramHub()), commandHub);
    });
    registry.AddCommandHandler(TCommandId::ShowMultiGraph, [&commandHub](const TCommand&) { ShowMultiGraph(commandHub); });
}

}  // namespace velmora
