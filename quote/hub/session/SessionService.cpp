// The session: login, abort, logout, the server host and the version check after a login.
#include "quote/hub/session/SessionService.h"

#include "common/ClientMessages.h"
#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/channel/MachineId.h"
#include "quote/hub/channel/TcpDownCenter.h"
#include "quote/hub/info/InfoService.h"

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

}  // namespace

int CheckUpdateStandIn(common::ICommonConfigCenter&) { return 1; }

const TSessionService::TFamily TSessionService::LoginRequest{
    .type = kLoginRequestType, .name = "login", .priority = kLoginPriority, .context = "login",
    .build = &BuildLogin, .decode = &DecodeLoginReply, .apply = &OnLogin};

TSessionService::TSessionService(THubContext& hub, TInfoService& info, TBaseDataService& baseData,
                                 const TDataCenterTimes& times)
    : THubServiceOf(hub), info_(info), baseData_(baseData), times_(times) {}

TSessionService::~TSessionService() = default;

std::string TSessionService::BuildLogin(const TSessionService& self, std::int32_t, const TLoginAsk& ask) {
    const platform::Bytes body =
        EncodeLoginBody(ask.userName, ask.password, GetMachineId(), self.hub_.config->GetVersion());
    return std::string(body.begin(), body.end());
}

std::int64_t TSessionService::Login(const std::string& userName, const std::string& password,
                                    std::int32_t& errorCode) {
    TTcpDownCenter& channel = *hub_.channel;
    // A login always starts a new connection, and so a new scrambling key.
    channel.Disconnect();
    const auto server = ChooseServer(hub_.config->GetServerList(), hub_.config->GetServerIndex());
    if (!server || server->Host.empty()) return kSessionNoServer;
    channel.SetHost(server->Host);
    channel.SetPort(server->Port);

    auto wait = std::make_shared<TLoginWait>();
    {
        std::lock_guard guard(sessionLock_);
        userName_ = userName;
        password_ = password;
        currentLogin_ = wait;
    }
    if (!Request(LoginRequest, TLoginAsk{wait, userName, password})) return kSessionNoServer;

    platform::PumpMessagesUntil([&] { return wait->done.load(); }, times_.LoginWait);
    if (!wait->done) {
        // No reply in time: the channel gives the request up with its connection.
        wait->End(kSessionNoReply, kLoginNoReplyCode);
        channel.Disconnect();
    }
    {
        std::lock_guard guard(sessionLock_);
        if (currentLogin_ == wait) currentLogin_.reset();
    }
    std::lock_guard guard(wait->lock);
    errorCode = wait->errorCode;
    return wait->session;
}

std::int64_t TSessionService::LoginAgain() {
    std::string userName;
    std::string password;
    {
        std::lock_guard guard(sessionLock_);
        userName = userName_;
        password = password_;
    }
    std::int32_t errorCode = 0;
    return Login(userName, password, errorCode);
}

void TSessionService::AbortLogin() {
    std::shared_ptr<TLoginWait> wait;
    {
        std::lock_guard guard(sessionLock_);
        wait = currentLogin_;
    }
    if (wait) wait->End(kSessionAborted, 0);
    hub_.channel->Disconnect();
}

std::optional<std::int64_t> TSessionService::OnLogin(TSessionService& self, std::int32_t, const TLoginAsk& ask,
                                                     TAnswer<TLoginReply>& answer) {
    TLoginWait& wait = *ask.wait;
    std::lock_guard guard(wait.lock);
    if (wait.done) return std::nullopt;  // aborted or given up: the login no longer waits for this
    bool newerProgram = false;
    const auto& decoded = answer.reply;
    common::IL2SetwellCenter& config = *self.hub_.config;
    if (decoded && !decoded->Accepted) {
        wait.session = kSessionRefused;
        wait.errorCode = decoded->ErrorCode;
    } else if (decoded && !decoded->UserNumber) {
        wait.session = kSessionRefused;  // accepted, but no user number to log in with
    } else if (decoded) {
        config.SetAccountClass(static_cast<char>(decoded->AccountClass));
        // Level-2 quotes for both markets; the user may switch Shanghai off until the next login.
        config.SetLevel2SH(true);
        config.SetLevel2SZ(true);
        config.SetUserId(decoded->UserIdText);
        config.SetUserNumber(*decoded->UserNumber);
        config.SetLoginParams(decoded->Params);
        {
            std::lock_guard session(self.sessionLock_);
            self.webAccount_ = ParseLoginParams(decoded->Params);
        }
        wait.session = *decoded->UserNumber;
        wait.errorCode = 0;
        self.info_.LoggedIn();
        const int version = config.GetVersion();
        newerProgram = decoded->NewestVersion.value_or(version) > version;
    }
    wait.done = true;
    // The updater shows windows and may end the program: that is work for the user-interface
    // thread, after this login has been answered.
    if (newerProgram) self.hub_.PostToHub(WM_HUB_CHECK_UPDATE);
    return std::nullopt;
}

void TSessionService::CheckForUpdate() {
    if (!OnCheckUpdate || OnCheckUpdate(*hub_.config) != 0) return;
    // The launcher was started: it replaces the files once this program has ended.
    Logout();
    platform::PumpMessagesUntil([] { return false; }, times_.UpdateExitPause);
    if (OnTerminate) OnTerminate();
}

void TSessionService::Logout() {
    hub_.config->SetUserNumber(kSessionLoggedOut);
    baseData_.ForgetProgress();  // the next login asks for the base data afresh
    hub_.channel->RemoveRequests(3);
    hub_.channel->Disconnect();
    // Cancelled, not stopped for good: the downloads of the next login must run.
    hub_.http->CancelAll();
}

TLoginWebAccount TSessionService::LoginWebAccount() const {
    std::lock_guard guard(sessionLock_);
    return webAccount_;
}

}  // namespace velmora
