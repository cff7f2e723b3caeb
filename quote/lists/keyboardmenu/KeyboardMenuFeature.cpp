// The keyboard menu page's registration: the view of kind cwtDosMenu over the program's hub.
#include "quote/lists/keyboardmenu/KeyboardMenuFeature.h"

#include "quote/hub/DataCenter.h"
#include "quote/lists/keyboardmenu/KeyboardMenuView.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"
#include "quote/views/ShellHub.h"

namespace velmora {

// Registers a creator that builds the menu page and connects it to the command hub and the data
// center. The links look up the root folder and the shell hub at each call, and a null shell hub
// turns the browse-list and index requests into no-ops.
void RegisterKeyboardMenu(IFeatureRegistry& registry) {
    ICommandHub& commands = registry.CommandHub();
    // The lambdas refer to the command hub itself, not to this function's local reference, so the
    // hub must outlive the creator and the pages built by it.
    registry.SetViewCreator(cwtDosMenu, [&commands]() -> QWidget* {
        TKeyboardMenuLinks links;
        links.commands = &commands;
        links.rootFolder = [] { return std::filesystem::path(GetDataCenter()->GetRootPath()); };
        links.setBrowseList = [&commands](std::span<const std::int64_t> codes) {
            if (IShellHub* hub = commands.Hub()) hub->SetBrowseList(codes, 0);
        };
        links.requestIndexes = [&commands] {
            if (IShellHub* hub = commands.Hub()) hub->RequestMarketIndexes();
        };
        return new TfrmDosMenu(std::move(links));
    });
}

}  // namespace velmora
