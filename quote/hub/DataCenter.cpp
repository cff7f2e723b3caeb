// The hub's facade: creation of its parts and services, the hidden window and the hub's events.
#include "quote/hub/DataCenter.h"

#include <mutex>

#include "common/ClientMessages.h"
#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/channel/TcpDownCenter.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/info/WebService.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

namespace {

// Builds the market data hub, hands out its services and turns what the channel reports into work
// on the user-interface thread. The channel's disconnect handler only posts to a hidden window,
// whose HandleMessage then calls the matching handler or event. A lost connection leads to at most
// two fresh logins before the loss is announced, while a login elsewhere logs this session out.
// GetDataCenter creates the program's hub on demand and FreeDataCenter deletes it, with a lock
// around the shared pointer. The services hold on to the context and to each other, so they are
// created in dependency order and destroyed in reverse.
constexpr std::string_view kLoggedInElsewhereText =
    "您的帐号在别处被登录，您的行情传输已中断。请检查您的帐号是否被盗用。如有疑问，请与我们联系。";
constexpr std::string_view kBaseDataIncompleteText = "基础数据未能下载完整，部分行情资料可能缺失。请稍后重新登录。";
// The user number the configuration keeps while nobody is logged in.
constexpr std::int64_t kLoggedOutUserNumber = -3;

}  // namespace

// The hidden window: turns channel events into work on the user-interface thread.
class TDataCenter::HiddenWindow : public platform::MessageReceiver {
public:
    explicit HiddenWindow(TDataCenter& hub) : hub_(hub) { Register(); }
    // The hub's destructor has already unregistered the window when this runs, so Unregister has
    // to bear a second call.
    ~HiddenWindow() override { Unregister(); }

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) override {
        switch (msg) {
        case WM_HUB_RELOAD_BASE_DATA: hub_.BaseData().ReloadAll(); break;
        case WM_TCP_LEVEL2_REFUSED:
            if (hub_.OnLevel2Error) hub_.OnLevel2Error(hub_);
            break;
        case WM_HUB_CONNECTION_LOST: hub_.HandleConnectionLost(); break;
        case WM_TCP_LOGGED_IN_ELSEWHERE: hub_.HandleLoggedInElsewhere(); break;
        case WM_HUB_LEVEL2_LISTS:
            if (hub_.OnLevel2Lists) hub_.OnLevel2Lists(hub_);
            break;
        case WM_HUB_CHECK_UPDATE: hub_.Session().CheckForUpdate(); break;
        case WM_HUB_CHECK_BASE_DATA: hub_.CheckBaseData(); break;
        default: break;  // every other message is left alone
        }
        return 0;
    }

private:
    TDataCenter& hub_;
};

// --- Creation and destruction -----------------------------------------------------------------

TDataCenter::TDataCenter(TDataCenterTimes times) {
    // The window comes first because the context is built with its handle.
    window_ = std::make_unique<HiddenWindow>(*this);
    hub_ = std::make_unique<THubContext>(window_->Handle(), times.Http);
    hub_->channel->SetOnDisconnect([this](TTcpDownCenter&) { ChannelDisconnected(); });

    // The order follows what the constructors take: the Level-2 lists need the quotes, the base
    // data needs both, and the session needs info and base data. A line moved above one it depends
    // on would dereference an empty pointer.
    browse_ = std::make_unique<TBrowseList>(*hub_->tables);
    quotes_ = std::make_unique<TQuoteService>(*hub_);
    level2_ = std::make_unique<TLevel2Service>(*hub_, times.OrderDetailWait);
    level2Lists_ = std::make_unique<TLevel2ListService>(*hub_, *quotes_);
    priceTables_ = std::make_unique<TPriceTableService>(*hub_);
    baseData_ = std::make_unique<TBaseDataService>(*hub_, *quotes_, *level2Lists_);
    info_ = std::make_unique<TInfoService>(*hub_);
    web_ = std::make_unique<TWebService>(*hub_);
    session_ = std::make_unique<TSessionService>(*hub_, *info_, *baseData_, times);

    // The code table, its records and the catalogs are loaded once, here.
    baseData_->ResetBaseData();
    hub_->profile = std::make_unique<TUserProfile>();
}

TDataCenter::~TDataCenter() {
    level2_->EndWaits();
    // No message is handled while the hub comes apart; the window itself goes last.
    window_->Unregister();
    // The channels go first: once they are gone no reply handler can reach a service.
    hub_->StopChannels();
    // Exact reverse of the creation order, so a service goes before those it was given: the
    // session before base data and info, the Level-2 lists before the quotes. The context outlives
    // them all.
    session_.reset();
    web_.reset();
    info_.reset();
    baseData_.reset();
    priceTables_.reset();
    level2Lists_.reset();
    level2_.reset();
    quotes_.reset();
    browse_.reset();
    hub_.reset();
    window_.reset();
}

namespace {
// Guards both the hub pointer and the times the next hub is built with.
std::mutex hubLock;
TDataCenter* hub = nullptr;
TDataCenterTimes hubTimes;
}  // namespace

TDataCenter* GetDataCenter() {
    std::lock_guard guard(hubLock);
    // The constructor runs with the lock held, and std::mutex is not recursive, so nothing it
    // calls may come back to GetDataCenter or ProgramHub.
    if (!hub) hub = new TDataCenter(hubTimes);
    return hub;
}

IHubServices& ProgramHub() { return *GetDataCenter(); }

void SetDataCenterTimes(TDataCenterTimes times) {
    std::lock_guard guard(hubLock);
    // A hub that already exists keeps the times it was built with; only a later one sees these.
    hubTimes = times;
}

void FreeDataCenter() {
    TDataCenter* old = nullptr;
    {
        std::lock_guard guard(hubLock);
        // The pointer is taken out under the lock but deleted after it is released, so the
        // destructor runs without holding it. With no hub, old stays null and the delete does
        // nothing.
        std::swap(old, hub);
    }
    delete old;
}

// --- Services and parts -----------------------------------------------------------------------

TSecurityTables& TDataCenter::Tables() const { return *hub_->tables; }
TBrowseList& TDataCenter::Browse() const { return *browse_; }
TQuoteService& TDataCenter::Quotes() const { return *quotes_; }
TLevel2Service& TDataCenter::Level2() const { return *level2_; }
TLevel2ListService& TDataCenter::Level2Lists() const { return *level2Lists_; }
TPriceTableService& TDataCenter::PriceTables() const { return *priceTables_; }
TBaseDataService& TDataCenter::BaseData() const { return *baseData_; }
TSessionService& TDataCenter::Session() const { return *session_; }
TInfoService& TDataCenter::Info() const { return *info_; }
TWebService& TDataCenter::Web() const { return *web_; }

const std::shared_ptr<common::IL2SetwellCenter>& TDataCenter::Config() const { return hub_->config; }
const std::shared_ptr<common::ITickerbook>& TDataCenter::Tickerbook() const { return hub_->codes; }
const std::shared_ptr<common::IVerbary>& TDataCenter::Verbary() const { return hub_->verbary; }
TLocalData& TDataCenter::LocalData() const { return *hub_->local; }
TUserProfile& TDataCenter::UserProfile() const { return *hub_->profile; }
TTcpDownCenter& TDataCenter::TcpChannel() const { return *hub_->channel; }
THistoryDataCenter& TDataCenter::HistoryData() const { return *hub_->history; }
std::string TDataCenter::GetRootPath() const { return hub_->local->GetRootPath(); }

void TDataCenter::AddReceiver(std::uint32_t msg, platform::WindowHandle window) { hub_->receivers.Add(msg, window); }

void TDataCenter::RemoveReceiver(std::uint32_t msg, platform::WindowHandle window) {
    hub_->receivers.Remove(msg, window);
}

void TDataCenter::SetDataArrivedSink(TDataArrivedSink sink) { hub_->SetDataArrivedSink(std::move(sink)); }

void TDataCenter::NotifyDataArrived(TDataArrivedKind kind, std::int64_t code) const {
    hub_->NotifyDataArrived(kind, code);
}

void TDataCenter::CancelPendingRequests() {
    hub_->http->CancelAll();
    // Base-data downloads are queued with priority 3, so this limit leaves them in the queue.
    hub_->channel->RemoveRequests(2);
}

void TDataCenter::ApplyHttpProxy() { hub_->http->ResetProxy(); }

void TDataCenter::AddLevel2ListsSink(std::function<void()> sink) {
    // The previous handler moves into the new one, which makes a chain: adding A and then B runs A
    // before B. Assigning OnLevel2Lists directly afterwards would drop the whole chain. The sink
    // is called unchecked and so must not be empty.
    OnLevel2Lists = [previous = std::move(OnLevel2Lists), sink = std::move(sink)](TDataCenter& hub) {
        if (previous) previous(hub);
        sink();
    };
}

// --- Hidden window and events -----------------------------------------------------------------

platform::WindowHandle TDataCenter::HubWindow() const { return window_->Handle(); }

void TDataCenter::ChannelDisconnected() { platform::PostMessage(HubWindow(), WM_HUB_CONNECTION_LOST); }

void TDataCenter::FireLevel2ListEvent() { platform::PostMessage(HubWindow(), WM_HUB_LEVEL2_LISTS); }

void TDataCenter::HandleConnectionLost() {
    common::IL2SetwellCenter& config = *hub_->config;
    // A loss reported when the user is already logged out needs no recovery.
    if (!config.GetOnline()) return;
    // Keeps CheckBaseData from giving up on failed downloads that Resume may still ask for again.
    recovering_ = true;
    // Two attempts. The user counts as logged out from the first one on, so a further loss
    // reported while a re-login waits does nothing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        config.SetUserNumber(kLoggedOutUserNumber);
        // Needed once only, before the first attempt. The limit is one higher than in
        // CancelPendingRequests, so that it covers base-data requests as well; Resume asks for
        // those again after the login.
        if (attempt == 0) hub_->channel->RemoveRequests(3);
        session_->LoginAgain();
        if (config.GetOnline()) {
            // The session as it was: what was cut is asked for again.
            if (baseData_->Resume() > 0) ReportBaseDataIncomplete();
            quotes_->RequestMarketIndexes();
            recovering_ = false;
            return;
        }
    }
    recovering_ = false;
    baseData_->ForgetProgress();  // the connection-lost notice tells the user
    if (OnConnectionLost) OnConnectionLost(*this);
}

void TDataCenter::CheckBaseData() {
    if (recovering_ || !hub_->config->GetOnline()) return;
    // GiveUpFailed returns how many downloads it gave up; however many there are, the user sees
    // one warning.
    if (baseData_->GiveUpFailed() > 0) ReportBaseDataIncomplete();
}

void TDataCenter::ReportBaseDataIncomplete() {
    if (OnShowWarning) OnShowWarning(std::string(kBaseDataIncompleteText));
}

void TDataCenter::HandleLoggedInElsewhere() {
    // Read before Logout, since afterwards it could no longer tell whether a session was cut.
    // Without one there is nothing to warn about.
    const bool wasLoggedIn = hub_->config->GetOnline();
    session_->Logout();
    if (wasLoggedIn && OnShowWarning) OnShowWarning(std::string(kLoggedInElsewhereText));
}

}  // namespace velmora
