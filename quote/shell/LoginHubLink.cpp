#include "quote/shell/LoginHubLink.h"

namespace velmora {

void TLoginHubLink::AbortLogin() {}
void TLoginHubLink::RequestCodeTable(platform::WindowHandle, bool) {}
void TLoginHubLink::RequestCatalogFiles() {}
void TLoginHubLink::RequestRemainingBaseData(bool) {}
void TLoginHubLink::RequestAddOnList() {}
void TLoginHubLink::RequestNewsList() {}

}  // namespace velmora
