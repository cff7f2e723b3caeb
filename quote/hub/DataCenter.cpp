// The hub: its tables, snapshots, hidden window and shared services.
#include "quote/hub/DataCenter.h"
#include "quote/hub/Level2ListReplies.h"

#include <algorithm>
#include <type_traits>

#include "common/Verbary.h"
#include "common/Zip.h"
#include "common/download/HttpDownCenter.h"
#include "platform/Paths.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/records/SecurityTable.h"
#include "quote/hub/InfoMines.h"
#include "quote/hub/QuoteReplies.h"
#include "quote/hub/store/UserProfile.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCodeTableFile = "System\\CodeTable.dat";
constexpr std::string_view kVersionListFile = ".\\System\\FileV2.dat";
constexpr std::string_view kLoggedInElsewhereText =
    "您的帐号在别处被登录，您的行情传输已中断。请检查您的帐号是否被盗用。如有疑问，请与我们联系。";
// The user number the configuration keeps while nobody is logged in.
constexpr std::int64_t kLoggedOutUserNumber = -3;

// A fresh record of either table for a code-table item.
template <typename Record>
Record NewRecord(const common::TTickerbookItem& item) {
    Record record;
    record.item = item;
    record.now.prevClose = item.prevClose;
    if constexpr (std::is_same_v<Record, TStockData>) record.newsMine.code = item.code;
    return record;
}

// What a snapshot of an unknown security carries.
template <typename Record>
void ClearIdentity(Record& out) {
    out.item.innerCode = 0;
    out.item.code.clear();
    out.period = 0;
}
void ClearUnknown(TStockData& out) {
    ClearIdentity(out);
    out.now.price = 0;
}
void ClearUnknown(TIndexData& out) {
    ClearIdentity(out);
    out.now.value = 0;
    out.bars.Clear();
}

// Logged out nothing arrives: the record shows what the local caches hold.
void ReadLocalCaches(const TLocalData& local, TStockData& stock) {
    local.ReadStockMinFile(stock);
    local.ReadL2MinuteFile(stock);
    local.ReadDealFile(stock);
    local.ReadL2DealFile(stock);
    local.ReadPriceDetailFile(stock);
    local.ReadCancelDetailFile(stock);
    if (stock.newsMine.items.Empty()) {
        const std::string market = stock.item.market == 2 ? "SZ" : "SH";
        stock.newsMine = TNewsMineFile::LoadFromFile(
            platform::LocalPath("Data\\MineData\\" + market + "\\" + stock.item.code + "MineList.dat"));
    }
}
void ReadLocalCaches(const TLocalData& local, TIndexData& index) { local.ReadIndexMinFile(index); }

float LastPrice(const TStockData& stock) { return stock.now.price; }
float LastPrice(const TIndexData& index) { return index.now.value; }
void BuildFiveMinuteBars(THisData2& bars, std::int32_t date, const TStockData& stock) {
    THistoryDataCenter::BuildStockFiveMinuteBars(bars, date, stock);
}
void BuildFiveMinuteBars(THisData2& bars, std::int32_t date, const TIndexData& index) {
    THistoryDataCenter::BuildIndexFiveMinuteBars(bars, date, index);
}

bool SameFolder(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

}  // namespace

bool TradesInLotsOfTen(std::uint8_t kind) {
    return kind == common::kKindGovernmentBond || kind == common::kKindCorporateBond ||
           kind == common::kKindConvertibleBond || kind == common::kKindRepo;
}

// The hidden window: turns channel events into work on the user-interface thread.
class TDataCenter::HiddenWindow : public platform::MessageReceiver {
public:
    explicit HiddenWindow(TDataCenter& hub) : hub_(hub) { Register(); }
    ~HiddenWindow() override { Unregister(); }

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) override {
        switch (msg) {
        case WM_HUB_RELOAD_BASE_DATA: hub_.ReloadBaseData(); break;
        case WM_HUB_LEVEL2_REFUSED: hub_.HandleLevel2Error(); break;
        case WM_HUB_CONNECTION_LOST: hub_.HandleConnectionLost(); break;
        case WM_HUB_LOGGED_IN_ELSEWHERE: hub_.HandleLoggedInElsewhere(); break;
        case WM_HUB_LEVEL2_LISTS:
            if (hub_.OnLevel2Lists) hub_.OnLevel2Lists(hub_);
            break;
        case WM_HUB_CHECK_UPDATE: hub_.CheckForUpdate(); break;
        case WM_HUB_CHECK_BASE_DATA: hub_.CheckBaseData(); break;
        default: break;  // every other message is left alone
        }
        return 0;
    }

private:
    TDataCenter& hub_;
};

// --- Creation and destruction -----------------------------------------------------------------

TDataCenter::TDataCenter(TDataCenterTimes times) : times_(times) {
    window_ = std::make_unique<HiddenWindow>(*this);
    zip_ = common::CreateZip();
    localData_ = std::make_unique<TLocalData>();

    config_ = common::CreateSetwellCenterObject();
    config_->LoadVersionList(kVersionListFile);
    if (!SameFolder(config_->GetAppFolder(), GetRootPath())) config_->SetAppFolder(GetRootPath());

    http_ = std::make_unique<common::THttpDownCenter>(common::HttpConfigFrom(config_), times_.Http);
    channel_.reset(TTcpDownCenter::Instance());
    channel_->SetOwnerWindow(HubWindow());
    channel_->SetOnDisconnect([this](TTcpDownCenter&) { ChannelDisconnected(); });

    // The code table, its records and the catalogs are loaded once, by ResetBaseData below.
    tickerbook_ = common::CreateTickerbookObject();
    verbary_ = common::CreateVerbaryObject();
    history_ = std::make_unique<THistoryDataCenter>(localData_->RootFolder());
    history_->SetTickerbook(tickerbook_);

    currentSecurity_ = kShanghaiCompositeIndex;
    browsePosition_ = 0;
    if (auto server = ChooseServer(config_->GetServerList(), config_->GetServerIndex())) serverHost_ = server->Host;
    catalogs_.SetTickerbook(tickerbook_);
    ResetBaseData();
    userProfile_ = std::make_unique<TUserProfile>();
}

TDataCenter::~TDataCenter() {
    EndLevel2Waits();
    // No message is handled while the hub comes apart; the window itself goes last.
    window_->Unregister();
    // The channels go first: once they are gone no reply handler can reach the hub.
    if (http_) http_->StopAll();
    http_.reset();
    if (channel_) channel_->Disconnect();
    channel_.reset();
    {
        auto lock = LockTables();
        stocks_.clear();
        indexes_.clear();
    }
    config_.reset();
    userProfile_.reset();
    window_.reset();
}

namespace {
std::mutex hubLock;
TDataCenter* hub = nullptr;
TDataCenterTimes hubTimes;
}  // namespace

TDataCenter* GetDataCenter() {
    std::lock_guard guard(hubLock);
    if (!hub) hub = new TDataCenter(hubTimes);
    return hub;
}

void SetDataCenterTimes(TDataCenterTimes times) {
    std::lock_guard guard(hubLock);
    hubTimes = times;
}

void FreeDataCenter() {
    TDataCenter* old = nullptr;
    {
        std::lock_guard guard(hubLock);
        std::swap(old, hub);
    }
    delete old;
}

// --- Look-ups ---------------------------------------------------------------------------------

int TDataCenter::FindStock(std::int64_t code) const { return TableIndexOf(stocks_, code); }
int TDataCenter::FindIndex(std::int64_t code) const { return TableIndexOf(indexes_, code); }

int TDataCenter::FindSecurity(std::int64_t code) const {
    auto lock = LockTables();
    return IsIndex(code) ? FindIndex(code) : FindStock(code);
}

bool TDataCenter::IsIndex(std::int64_t code) const { return tickerbook_->GetKind(code) == common::kKindIndex; }

double TDataCenter::GetPrevClose(std::int64_t code) const {
    auto lock = LockTables();
    double prevClose = -1;
    WithRecord(code, [&](const auto& record) { prevClose = record.item.prevClose; });
    return prevClose;
}

std::string TDataCenter::GetSecurityName(std::int64_t code) const {
    common::TTickerbookItem item;
    return tickerbook_->GetItemByInnerCode(item, code) ? item.name : std::string();
}

std::string TDataCenter::GetCodeText(std::int64_t code) const { return tickerbook_->GetCode(code); }

std::string TDataCenter::GetRootPath() const { return localData_->GetRootPath(); }

double TDataCenter::LotsToVolume(double lots, std::int64_t code) const {
    return lots * (TradesInLotsOfTen(tickerbook_->GetKind(code)) ? 10 : 100);
}

double TDataCenter::VolumeToLots(double volume, std::int64_t code) const {
    return volume / (TradesInLotsOfTen(tickerbook_->GetKind(code)) ? 10 : 100);
}

double TDataCenter::CalcTurnoverRate(double volume, std::int64_t code) const {
    if (IsIndex(code)) return 0;
    auto lock = LockTables();
    const int i = FindStock(code);
    if (i < 0) return 0;
    return TurnoverRate(volume, stocks_[static_cast<std::size_t>(i)].item);
}

// --- Snapshots --------------------------------------------------------------------------------

void TDataCenter::GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) {
    CopyRecord(period, out, code);
}

void TDataCenter::GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) {
    CopyRecord(period, out, code);
}

template <typename Record>
void TDataCenter::CopyRecord(std::uint8_t period, Record& out, std::int64_t code) {
    if (IsIndex(code) != std::is_same_v<Record, TIndexData>) return;
    auto lock = LockTables();
    Record* record = nullptr;
    WithRecord(code, [&](auto& held) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(held)>, Record>) record = &held;
    });
    if (!record) {
        ClearUnknown(out);
        return;
    }
    THisData2 bars;
    history_->GetHisData(period, bars, code);
    if (!config_->GetOnline()) ReadLocalCaches(*localData_, *record);
    // Today's bar, or today's 5-minute bars, from the quote.
    const auto& now = record->now;
    if (period >= 1 && period <= 3) {
        THistoryDataCenter::AppendQuoteBar(bars, CodeTableDate(), now.open, now.high, now.low, LastPrice(*record),
                                           now.amount, now.volume);
    } else if (period >= 4 && period <= 7) {
        BuildFiveMinuteBars(bars, CodeTableDate(), *record);
    }
    out = *record;
    out.period = period;
    out.bars = std::move(bars);
}

// --- Browse list ------------------------------------------------------------------------------

void TDataCenter::SetCurrentSecurity(std::int64_t code) {
    currentSecurity_ = code;
    if (IsIndex(code)) {
        auto lock = LockTables();
        browseList_.clear();
        browseList_.reserve(indexes_.size());
        for (const auto& index : indexes_) browseList_.push_back(index.item.innerCode);
    } else {
        browseList_ = tickerbook_->ListByKind(tickerbook_->GetKind(code));
    }
    const auto at = std::find(browseList_.begin(), browseList_.end(), code);
    browsePosition_ = at == browseList_.end() ? 0 : static_cast<int>(at - browseList_.begin());
}

void TDataCenter::SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) {
    if (codes.empty()) return;
    browseList_.assign(codes.begin(), codes.end());
    browsePosition_ = 0;
    currentSecurity_ = browseList_.front();
    if (code <= 0) return;
    const auto at = std::find(browseList_.begin(), browseList_.end(), code);
    if (at == browseList_.end()) return;
    browsePosition_ = static_cast<int>(at - browseList_.begin());
    currentSecurity_ = code;
}

std::int64_t TDataCenter::NextSecurity() {
    if (browseList_.empty()) return currentSecurity_;
    const int count = static_cast<int>(browseList_.size());
    browsePosition_ = browsePosition_ >= count - 1 || browsePosition_ < 0 ? 0 : browsePosition_ + 1;
    currentSecurity_ = browseList_[static_cast<std::size_t>(browsePosition_)];
    return currentSecurity_;
}

std::int64_t TDataCenter::PriorSecurity() {
    if (browseList_.empty()) return currentSecurity_;
    const int count = static_cast<int>(browseList_.size());
    browsePosition_ = browsePosition_ <= 0 || browsePosition_ >= count ? count - 1 : browsePosition_ - 1;
    currentSecurity_ = browseList_[static_cast<std::size_t>(browsePosition_)];
    return currentSecurity_;
}

// --- Base data and maintenance ----------------------------------------------------------------

fs::path TDataCenter::DefaultCodeTableFile() const {
    return platform::ResolvePath(fs::path(config_->GetAppFolder()), kCodeTableFile);
}

void TDataCenter::ResetBaseData() {
    {
        auto lock = LockTables();
        level2Lists_.Clear();
    }
    ReloadCodeTable();
    TLevel2MarketLists cached;
    cached.LoadFrom(*localData_);
    auto lock = LockTables();
    level2Lists_ = std::move(cached);
}

void TDataCenter::ReloadCodeTable(const fs::path& file) {
    tickerbook_->LoadFromFile(file.empty() ? DefaultCodeTableFile() : file);
    BuildTables();
    RestoreSnapshots();
    catalogs_.LoadFromFolder(SystemFile(""));
    codeTableDate_ = tickerbook_->GetTradeDate();
}

void TDataCenter::BuildTables() {
    const int count = tickerbook_->GetCount();
    std::vector<common::TTickerbookItem> items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        common::TTickerbookItem item;
        if (tickerbook_->GetItem(i, item)) items.push_back(std::move(item));
    }
    const auto indexCount = static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.kind == common::kKindIndex; }));

    std::vector<TStockData> stocks;
    std::vector<TIndexData> indexes;
    stocks.reserve(items.size() - indexCount);
    indexes.reserve(indexCount);
    for (const auto& item : items) {
        if (item.kind == common::kKindIndex) {
            indexes.push_back(NewRecord<TIndexData>(item));
        } else {
            stocks.push_back(NewRecord<TStockData>(item));
        }
    }
    {
        auto lock = LockTables();
        stocks_.swap(stocks);
        indexes_.swap(indexes);
    }
    // The old records are freed here, outside the lock.
    ApplyBaseDataFiles();
}

bool TDataCenter::SaveSnapshots() {
    std::vector<TAllStockNowData> stockBlocks;
    std::vector<TAllIndexNowData> indexBlocks;
    {
        auto lock = LockTables();
        stockBlocks.reserve(stocks_.size());
        for (const auto& stock : stocks_) stockBlocks.push_back(stock.now);
        indexBlocks.reserve(indexes_.size());
        for (const auto& index : indexes_) indexBlocks.push_back(index.now);
    }
    const bool stocksWritten = localData_->WriteAllStockNow(stockBlocks);
    const bool indexesWritten = localData_->WriteAllIndexNow(indexBlocks);
    return stocksWritten && indexesWritten;
}

void TDataCenter::RestoreSnapshots() {
    std::vector<TAllStockNowData> stockBlocks;
    std::vector<TAllIndexNowData> indexBlocks;
    localData_->ReadAllStockNow(stockBlocks);
    localData_->ReadAllIndexNow(indexBlocks);
    auto lock = LockTables();
    if (!stockBlocks.empty() && stockBlocks.size() == stocks_.size()) {
        for (std::size_t i = 0; i < stocks_.size(); ++i) stocks_[i].now = stockBlocks[i];
    }
    if (!indexBlocks.empty() && indexBlocks.size() == indexes_.size()) {
        for (std::size_t i = 0; i < indexes_.size(); ++i) indexes_[i].now = indexBlocks[i];
    }
}

void TDataCenter::ClearVolatileData() {
    localData_->ClearTempData();
    auto lock = LockTables();
    for (auto& stock : stocks_) stock.updateTime = 0;
    for (auto& index : indexes_) index.updateTime = 0;
}

void TDataCenter::CancelPendingRequests() {
    http_->CancelAll();
    channel_->RemoveRequests(2);
}

void TDataCenter::ApplyHttpProxy() { http_->ResetProxy(); }

void TDataCenter::MergeAlertList(TChangeStocks& kept, const TChangeStocks& incoming, int first) {
    MergeAlerts(kept, incoming, first);
}

// --- Session ----------------------------------------------------------------------------------

// --- Hidden window and events -----------------------------------------------------------------

platform::WindowHandle TDataCenter::HubWindow() const { return window_->Handle(); }

void TDataCenter::ChannelDisconnected() { platform::PostMessage(HubWindow(), WM_HUB_CONNECTION_LOST); }

void TDataCenter::FireLevel2ListEvent() { platform::PostMessage(HubWindow(), WM_HUB_LEVEL2_LISTS); }

void TDataCenter::HandleLevel2Error() {
    if (OnLevel2Error) OnLevel2Error(*this);
}

void TDataCenter::HandleConnectionLost() {
    if (!config_->GetOnline()) return;
    recovering_ = true;
    // Two attempts. The user counts as logged out from the first one on, so a further loss
    // reported while a re-login waits does nothing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        config_->SetUserNumber(kLoggedOutUserNumber);
        if (attempt == 0) channel_->RemoveRequests(3);
        std::int32_t errorCode = 0;
        Login(userName_, password_, errorCode);
        if (config_->GetOnline()) {
            // The session as it was: what was cut is asked for again.
            ResumeBaseData();
            RequestMarketIndexes();
            recovering_ = false;
            return;
        }
    }
    recovering_ = false;
    baseProgress_.Clear();  // the connection-lost notice tells the user
    if (OnConnectionLost) OnConnectionLost(*this);
}

void TDataCenter::HandleLoggedInElsewhere() {
    const bool wasLoggedIn = config_->GetOnline();
    Logout();
    if (wasLoggedIn && OnShowWarning) OnShowWarning(std::string(kLoggedInElsewhereText));
}

void TDataCenter::SetDataArrivedSink(TDataArrivedSink sink) {
    std::lock_guard guard(sinkLock_);
    dataArrived_ = std::move(sink);
}

void TDataCenter::NotifyDataArrived(TDataArrivedKind kind, std::int64_t code) const {
    TDataArrivedSink sink;
    {
        std::lock_guard guard(sinkLock_);
        sink = dataArrived_;
    }
    if (sink) sink(kind, 0, code);
}

}  // namespace velmora
