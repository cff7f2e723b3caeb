// The hub's session: login, abort, logout, the server host, the version check after a login and
// the instant-message downloads a login starts.

#include "common/download/HttpDownCenter.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/channel/MachineId.h"

namespace velmora {

// One login's wait: written by the reply handler on the channel thread, read by the waiting login.
// A wait ends once: by the reply, by the user's abort or by the time limit; whatever comes later
// changes nothing (a reply after an abort is dropped unread).
struct TLoginWait {
    std::mutex lock;
    std::atomic<bool> done{false};
    std::int64_t session = kSessionNoReply;
    std::int32_t errorCode = kLoginNoReplyCode;

    // Ends the wait with this result unless it has ended already.
    void End(std::int64_t result, std::int32_t code) {
        std::lock_guard guard(lock);
        if (done) return;
        session = result;
        errorCode = code;
        done = true;
    }
};

namespace {

constexpr std::uint8_t kLoginPriority = 3;
constexpr std::int32_t kMessageSetAfterLogin = 181;

}  // namespace

int CheckUpdateStandIn(common::ICommonConfigCenter&) { return 1; }

std::int64_t TDataCenter::Login(const std::string& userName, const std::string& password, std::int32_t& errorCode) {
    // A login always starts a new connection, and so a new scrambling key.
    channel_->Disconnect();
    const auto server = ChooseServer(config_->GetServerList(), config_->GetServerIndex());
    if (!server || server->Host.empty()) return kSessionNoServer;
    channel_->SetHost(server->Host);
    channel_->SetPort(server->Port);

    auto wait = std::make_shared<TLoginWait>();
    {
        std::lock_guard guard(sessionLock_);
        userName_ = userName;
        password_ = password;
        currentLogin_ = wait;
    }
    const platform::Bytes body = EncodeLoginBody(userName, password, GetMachineId(), config_->GetVersion());
    common::TDataReq request;
    request.Context = "login";
    request.Body.assign(body.begin(), body.end());
    request.Priority = kLoginPriority;
    request.Callback = common::TReqCallback(
        [this, wait](const std::string&, platform::MemoryStream& reply) { LoginReply(*wait, reply); });
    if (!channel_->AddRequest(request)) return kSessionNoServer;

    platform::PumpMessagesUntil([&] { return wait->done.load(); }, times_.LoginWait);
    if (!wait->done) {
        // No reply in time: the channel gives the request up with its connection.
        wait->End(kSessionNoReply, kLoginNoReplyCode);
        channel_->Disconnect();
    }
    {
        std::lock_guard guard(sessionLock_);
        if (currentLogin_ == wait) currentLogin_.reset();
    }
    std::lock_guard guard(wait->lock);
    errorCode = wait->errorCode;
    return wait->session;
}

void TDataCenter::AbortLogin() {
    std::shared_ptr<TLoginWait> wait;
    {
        std::lock_guard guard(sessionLock_);
        wait = currentLogin_;
    }
    if (wait) wait->End(kSessionAborted, 0);
    channel_->Disconnect();
}

void TDataCenter::LoginReply(TLoginWait& wait, platform::MemoryStream& reply) {
    std::lock_guard guard(wait.lock);
    if (wait.done) return;  // aborted or given up: the login no longer waits for this
    bool newerProgram = false;
    const auto decoded = DecodeLoginReply(reply.Data());
    if (decoded && !decoded->Accepted) {
        wait.session = kSessionRefused;
        wait.errorCode = decoded->ErrorCode;
    } else if (decoded && !decoded->UserNumber) {
        wait.session = kSessionRefused;  // accepted, but no user number to log in with
    } else if (decoded) {
        config_->SetAccountClass(static_cast<char>(decoded->AccountClass));
        // Level-2 quotes for both markets; the user may switch Shanghai off until the next login.
        config_->SetLevel2SH(true);
        config_->SetLevel2SZ(true);
        config_->SetUserId(decoded->UserIdText);
        config_->SetUserNumber(*decoded->UserNumber);
        config_->SetLoginParams(decoded->Params);
        {
            std::lock_guard session(sessionLock_);
            webAccount_ = ParseLoginParams(decoded->Params);
        }
        wait.session = *decoded->UserNumber;
        wait.errorCode = 0;
        messageSetNumber_ = kMessageSetAfterLogin;
        RequestTodayMessages();
        RequestMessageList();
        const int version = config_->GetVersion();
        newerProgram = decoded->NewestVersion.value_or(version) > version;
    }
    wait.done = true;
    // The updater shows windows and may end the program: that is work for the user-interface
    // thread, after this login has been answered.
    if (newerProgram) platform::PostMessage(HubWindow(), WM_HUB_CHECK_UPDATE);
}

void TDataCenter::CheckForUpdate() {
    if (!OnCheckUpdate || OnCheckUpdate(*config_) != 0) return;
    // The launcher was started: it replaces the files once this program has ended.
    Logout();
    platform::PumpMessagesUntil([] { return false; }, times_.UpdateExitPause);
    if (OnTerminate) OnTerminate();
}

void TDataCenter::Logout() {
    config_->SetUserNumber(kSessionLoggedOut);
    baseProgress_.Clear();  // the next login asks for the base data afresh
    channel_->RemoveRequests(3);
    channel_->Disconnect();
    // Cancelled, not stopped for good: the downloads of the next login must run.
    http_->CancelAll();
}

void TDataCenter::SetServerHost(const std::string& host) {
    {
        std::lock_guard guard(sessionLock_);
        serverHost_ = host;
    }
    channel_->Disconnect();
    channel_->SetHost(host);
}

std::string TDataCenter::ServerHost() const {
    std::lock_guard guard(sessionLock_);
    return serverHost_;
}

TLoginWebAccount TDataCenter::LoginWebAccount() const {
    std::lock_guard guard(sessionLock_);
    return webAccount_;
}

}  // namespace velmora
