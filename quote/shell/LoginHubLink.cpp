// The login dialog's link to the market data hub.
#include "quote/shell/LoginHubLink.h"

namespace velmora {

void TLoginHubLink::AbortLogin() { hub_.AbortLogin(); }

void TLoginHubLink::RequestCodeTable(platform::WindowHandle window, bool paged) {
    if (paged) {
        hub_.RequestCodeTablePage(window, -1, -1);
    } else {
        hub_.RequestCodeTable(window);
    }
}

void TLoginHubLink::RequestCatalogFiles() { hub_.RequestCatalogFiles(); }

void TLoginHubLink::RequestRemainingBaseData(bool paged) {
    // Whole: names, finance, ex-rights. Paged: finance, names, ex-rights (the last one posts 0x541).
    if (paged) {
        hub_.RequestFinancePage(-1, -1);
        hub_.RequestHistoryNamesPage(-1, -1);
        hub_.RequestExRightsPage(-1, -1);
    } else {
        hub_.RequestHistoryNames();
        hub_.RequestFinance();
        hub_.RequestExRights();
    }
}

void TLoginHubLink::RequestAddOnList() { hub_.RequestAddOnList(); }
void TLoginHubLink::RequestNewsList() { hub_.RequestNewsList(); }

}  // namespace velmora
