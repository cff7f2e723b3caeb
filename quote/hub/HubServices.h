// The hub's services and parts as its users reach them, without the facade's lifetime and events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/WindowMessages.h"

namespace common {
class IVerbary;
}  // namespace common

namespace velmora {

class TBaseDataService;
class TBrowseList;
class TInfoService;
class TLevel2ListService;
class TLevel2Service;
class TLocalData;
class TPriceTableService;
class TQuoteService;
class TSecurityTables;
class TSessionService;
class TUserProfile;
class TWebService;

// What a feature, panel or window works over: the services (a caller includes the header of the
// service it uses), the shared parts and the receivers of the hub's messages. Only the program's
// start and main window need the facade itself (TDataCenter: its creation, hidden window, events
// and data-arrived sink). Same threads as the facade's.
class IHubServices {
public:
    virtual ~IHubServices() = default;

    virtual TSecurityTables& Tables() const = 0;
    virtual TBrowseList& Browse() const = 0;
    virtual TQuoteService& Quotes() const = 0;
    virtual TLevel2Service& Level2() const = 0;
    virtual TLevel2ListService& Level2Lists() const = 0;
    virtual TPriceTableService& PriceTables() const = 0;
    virtual TBaseDataService& BaseData() const = 0;
    virtual TSessionService& Session() const = 0;
    virtual TInfoService& Info() const = 0;
    virtual TWebService& Web() const = 0;

    virtual const std::shared_ptr<common::IL2SetwellCenter>& Config() const = 0;
    virtual const std::shared_ptr<common::ITickerbook>& Tickerbook() const = 0;
    virtual const std::shared_ptr<common::IVerbary>& Verbary() const = 0;
    virtual TLocalData& LocalData() const = 0;
    virtual TUserProfile& UserProfile() const = 0;
    virtual std::string GetRootPath() const = 0;

    virtual void AddReceiver(std::uint32_t msg, platform::WindowHandle window) = 0;
    virtual void RemoveReceiver(std::uint32_t msg, platform::WindowHandle window) = 0;
    virtual void CancelPendingRequests() = 0;
    virtual void ApplyHttpProxy() = 0;
    // The sink also hears every arrival of Level-2 market lists (user-interface thread), after
    // the handlers set before it.
    virtual void AddLevel2ListsSink(std::function<void()> sink) = 0;
};

// The program's hub (GetDataCenter's), built on first use (user-interface thread).
IHubServices& ProgramHub();

}  // namespace velmora
