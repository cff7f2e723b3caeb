// The login dialog's link to the market data hub.
#pragma once

#include "quote/shell/LoginDialog.h"

namespace velmora {

class IHubServices;

// The login dialog's way to the market data hub.
class TLoginHubLink final : public ILoginHub {
public:
    explicit TLoginHubLink(IHubServices& hub) : hub_(hub) {}

    void ApplyHttpProxy() override;
    std::int64_t Login(const std::string& userName, const std::string& password, std::int32_t& errorCode) override;
    void AbortLogin() override;
    void RequestCodeTable(platform::WindowHandle window, bool paged) override;
    void RequestCatalogFiles() override;
    void RequestRemainingBaseData(bool paged) override;
    void RequestAddOnList() override;
    void RequestNewsList() override;

private:
    IHubServices& hub_;
};

}  // namespace velmora
