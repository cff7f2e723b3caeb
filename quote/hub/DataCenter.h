// The market data hub: a small facade over its services, its parts and its events.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/InnerCode.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataArrived.h"
#include "quote/hub/DataCenterTimes.h"
#include "quote/hub/HubServices.h"

namespace common {
class IVerbary;
}  // namespace common

namespace velmora {

class TBaseDataService;
class TBrowseList;
class THistoryDataCenter;
class THubContext;
class TInfoService;
class TLevel2ListService;
class TLevel2Service;
class TLocalData;
class TPriceTableService;
class TQuoteService;
class TSecurityTables;
class TSessionService;
class TTcpDownCenter;
class TUserProfile;
class TWebService;

class TDataCenter;
using THubEvent = std::function<void(TDataCenter& sender)>;

// The Shanghai composite index, the current security of a new hub.
using common::kShanghaiCompositeIndex;

// The market data hub: the one owner of both channels, the code table, the configuration, the
// local store and the two security tables, and of the services that work over them (each in its
// own folder: tables, quotes, level2, level2lists, pricetables, basedata, session, info). A caller
// includes the header of the service it uses; the facade only hands the services out, raises the
// hub's events on the user-interface thread and turns the channel's messages into work there.
//
// Threads: every operation runs on the user-interface thread unless it says otherwise; reply
// handlers run on the channel threads and change the tables only inside the table lock.
// Securities are passed as 64-bit inner codes.
class TDataCenter final : public IHubServices {
public:
    // Builds the hub over the root folder (platform::RootFolder()): the parts, then the services;
    // the code table is loaded (a missing one leaves both tables empty) and the user profile read.
    explicit TDataCenter(TDataCenterTimes times = {});
    ~TDataCenter();
    TDataCenter(const TDataCenter&) = delete;
    TDataCenter& operator=(const TDataCenter&) = delete;

    // --- Services ----------------------------------------------------------------------------
    TSecurityTables& Tables() const override;
    TBrowseList& Browse() const override;
    TQuoteService& Quotes() const override;
    TLevel2Service& Level2() const override;
    TLevel2ListService& Level2Lists() const override;
    TPriceTableService& PriceTables() const override;
    TBaseDataService& BaseData() const override;
    TSessionService& Session() const override;
    TInfoService& Info() const override;
    TWebService& Web() const override;

    // --- Parts -------------------------------------------------------------------------------
    const std::shared_ptr<common::IL2SetwellCenter>& Config() const override;
    const std::shared_ptr<common::ITickerbook>& Tickerbook() const override;
    // The command table of the typed commands (filled by the command hub).
    const std::shared_ptr<common::IVerbary>& Verbary() const override;
    TLocalData& LocalData() const override;
    TUserProfile& UserProfile() const override;
    TTcpDownCenter& TcpChannel() const;
    // The history store: only under the table lock (its Files() need none).
    THistoryDataCenter& HistoryData() const;
    // The root folder with a trailing separator; every local path is relative to it.
    std::string GetRootPath() const override;

    // --- Who hears the hub's messages --------------------------------------------------------
    // The window hears `msg` (WM_PRICETABLE_DATA, WM_EX_RIGHTS_LOADED, WM_NEW_INSTANT_MESSAGE,
    // WM_PRIVATEPLACEMENT_DATA, WM_WEB_TOKEN_ARRIVED) from now on; any thread. A window that is
    // gone is forgotten at the next post.
    void AddReceiver(std::uint32_t msg, platform::WindowHandle window) override;
    void RemoveReceiver(std::uint32_t msg, platform::WindowHandle window) override;

    // --- Data arrived ------------------------------------------------------------------------
    // The data-arrived sink; safe to set while replies arrive.
    void SetDataArrivedSink(TDataArrivedSink sink);
    // Tells the sink, when one is set (after the table lock was left).
    void NotifyDataArrived(TDataArrivedKind kind, std::int64_t code = 0) const;

    // --- The whole hub -----------------------------------------------------------------------
    // Cancels every HTTP download and every queued market request of priority 2 or less.
    void CancelPendingRequests() override;
    // Hands the configuration's current proxy settings to the HTTP download centre.
    void ApplyHttpProxy() override;

    // --- Hidden window and events ------------------------------------------------------------
    platform::WindowHandle HubWindow() const;
    // The channel's disconnect handler (channel thread): posts WM_HUB_CONNECTION_LOST.
    void ChannelDisconnected();
    // Any thread: has OnLevel2Lists raised on the user-interface thread.
    void FireLevel2ListEvent();

    // Raised on the user-interface thread with the hub as sender, when assigned.
    THubEvent OnLevel2Error;     // a Level-2 request was refused
    THubEvent OnLevel2Lists;     // Level-2 market lists arrived
    THubEvent OnConnectionLost;  // both automatic re-logins failed
    // Joins OnLevel2Lists: the sink runs after the handler set before it.
    void AddLevel2ListsSink(std::function<void()> sink) override;
    // Shows a warning box with the text (UTF-8); assigned by the main window.
    std::function<void(const std::string& text)> OnShowWarning;

private:
    class HiddenWindow;

    // The actions of the hidden window's messages (user-interface thread).
    // Logs in again after a lost connection; once logged in, the cut base-data downloads and the
    // two market indexes are asked for again.
    void HandleConnectionLost();
    // After a failed base-data download: unless a re-login is under way, the user hears that the
    // base data could not be completed (OnShowWarning).
    void CheckBaseData();
    void HandleLoggedInElsewhere();
    void ReportBaseDataIncomplete();

    std::unique_ptr<HiddenWindow> window_;
    std::unique_ptr<THubContext> hub_;
    std::unique_ptr<TBrowseList> browse_;
    std::unique_ptr<TQuoteService> quotes_;
    std::unique_ptr<TLevel2Service> level2_;
    std::unique_ptr<TLevel2ListService> level2Lists_;
    std::unique_ptr<TPriceTableService> priceTables_;
    std::unique_ptr<TBaseDataService> baseData_;
    std::unique_ptr<TInfoService> info_;
    std::unique_ptr<TWebService> web_;
    std::unique_ptr<TSessionService> session_;
    std::atomic<bool> recovering_{false};  // a re-login after a lost connection is under way
};

// The one hub of the program, created on first use (user-interface thread).
TDataCenter* GetDataCenter();
// The waits of the hub GetDataCenter builds from now on (the program's defaults until set).
void SetDataCenterTimes(TDataCenterTimes times);
// Frees the hub (when the main window is destroyed); the next GetDataCenter builds a new one.
void FreeDataCenter();

}  // namespace velmora
