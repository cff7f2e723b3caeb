// The session: login, abort, logout, the server host and the version check after a login.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "quote/hub/DataCenterTimes.h"
#include "quote/hub/channel/LoginProtocol.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestFamily.h"

namespace common {
class ICommonConfigCenter;
}

namespace velmora {

class TBaseDataService;
class TInfoService;
struct TLoginWait;  // SessionService.cpp

// What the login request carries to its reply: the login's wait, and what its body is built from.
struct TLoginAsk {
    std::shared_ptr<TLoginWait> wait;
    std::string userName;
    std::string password;
};

// The updater's version check until the updater exists: 1, nothing new.
int CheckUpdateStandIn(common::ICommonConfigCenter& config);

// The session with the market server. User-interface thread unless stated.
class TSessionService : public THubServiceOf<TSessionService> {
public:
    using TFamily = TRequestFamily<TSessionService, TLoginAsk, TLoginReply>;

    TSessionService(THubContext& hub, TInfoService& info, TBaseDataService& baseData, const TDataCenterTimes& times);
    ~TSessionService();

    // The login request (type 1): the reply ends the login's wait; an accepted one stores the
    // account in the configuration and starts the instant-message downloads.
    static const TFamily LoginRequest;

    // Logs in to the configured market server and returns the session id: the user number
    // (positive), or kSessionNoServer (no usable server entry; nothing sent), kSessionNoReply (no
    // reply within the login wait; error code 1003), kSessionRefused (the server's error code) or
    // kSessionAborted. Pumps messages while it waits. The name and password are kept in memory for
    // the automatic re-login.
    std::int64_t Login(const std::string& userName, const std::string& password, std::int32_t& errorCode);
    // The automatic re-login with the name and password of the last login.
    std::int64_t LoginAgain();
    // Ends a waiting login with kSessionAborted at once and disconnects the channel.
    void AbortLogin();
    // Ends the session: logged out in the configuration, every queued market request dropped,
    // the channel disconnected and every HTTP download cancelled (later ones are fetched again).
    void Logout();
    // The values of "x" and "xx" of the last accepted login.
    TLoginWebAccount LoginWebAccount() const;

    // Runs the version check after a login that announced a newer program (the hidden window's
    // WM_HUB_CHECK_UPDATE): when the launcher was started, logs out and ends the program.
    void CheckForUpdate();
    // The updater's CheckUpdate bound by the shell to its application window and caption; until
    // then CheckUpdateStandIn. 0 means the launcher was started.
    std::function<int(common::ICommonConfigCenter& config)> OnCheckUpdate = CheckUpdateStandIn;
    // Ends the program after an accepted update (assigned by the shell).
    std::function<void()> OnTerminate;

private:
    static std::string BuildLogin(const TSessionService& self, std::int32_t type, const TLoginAsk& ask);
    static std::optional<std::int64_t> OnLogin(TSessionService& self, std::int32_t type, const TLoginAsk& ask,
                                               TAnswer<TLoginReply>& answer);

    TInfoService& info_;
    TBaseDataService& baseData_;
    const TDataCenterTimes times_;
    mutable std::mutex sessionLock_;  // the members below
    // Last login, kept for the automatic re-login (memory only).
    std::string userName_;
    std::string password_;
    std::shared_ptr<TLoginWait> currentLogin_;
    TLoginWebAccount webAccount_;
};

}  // namespace velmora
