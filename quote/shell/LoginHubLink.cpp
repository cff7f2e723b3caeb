// The login dialog's link to the market data hub.
#include "quote/shell/LoginHubLink.h"

#include "quote/hub/HubServices.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/info/WebService.h"
#include "quote/hub/session/SessionService.h"

namespace velmora {

// Forwards each of the login dialog's requests to one of the hub's services and keeps nothing but
// the hub reference. Login and its abort go to the session, the base data is asked for whole or in
// pages, and the two list requests go to the web and info services.
void TLoginHubLink::ApplyHttpProxy() { hub_.ApplyHttpProxy(); }

std::int64_t TLoginHubLink::Login(const std::string& userName, const std::string& password, std::int32_t& errorCode) {
    return hub_.Session().Login(userName, password, errorCode);
}

void TLoginHubLink::AbortLogin() { hub_.Session().AbortLogin(); }

void TLoginHubLink::RequestCodeTable(platform::WindowHandle window, bool paged) {
    if (paged) {
        // Both modes pass the window on, since the arrival of the code table is posted there.
        hub_.BaseData().RequestCodeTablePage(window, -1, -1);
    } else {
        hub_.BaseData().RequestCodeTable(window);
    }
}

void TLoginHubLink::RequestCatalogFiles() { hub_.BaseData().RequestCatalogFiles(); }

void TLoginHubLink::RequestRemainingBaseData(bool paged) {
    // Whole: names, finance, ex-rights. Paged: finance, names, ex-rights (the last one posts 0x541).
    if (paged) {
        hub_.BaseData().RequestFinancePage(-1, -1);
        hub_.BaseData().RequestHistoryNamesPage(-1, -1);
        // Moved ahead of the other two, its 0x541 could be posted while finance or names are still
        // loading.
        hub_.BaseData().RequestExRightsPage(-1, -1);
    } else {
        hub_.BaseData().RequestHistoryNames();
        hub_.BaseData().RequestFinance();
        hub_.BaseData().RequestExRights();
    }
}

void TLoginHubLink::RequestAddOnList() { hub_.Web().Request(TWebService::AddOnDirectory, {}); }
void TLoginHubLink::RequestNewsList() { hub_.Info().Request(TInfoService::NewsList, {}); }

}  // namespace velmora
