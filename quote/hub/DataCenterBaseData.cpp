// The hub's base-data downloads (code table, ex-rights, finance, former names, board catalogs) and
// how their files reach the stock records.

#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/HistoryTextFiles.h"
#include "quote/hub/SecurityBaseData.h"

namespace velmora {
namespace {

// Fetches the base-data files, stores them in the System folder and loads them from there into the
// stock records. A request is first marked as started in baseProgress_ and then queued; its reply
// arrives on the channel thread, replaces the file, refreshes the records under the table lock and
// marks the download as ended. Large files can also come in pages, where each reply queues the
// next page until the chain is done, fails or is overtaken by a newer one. Failed downloads stay
// on record, so that a re-login can ask for them again or the user can be told that the data is
// incomplete.
constexpr std::uint8_t kBaseDataPriority = 3;
constexpr std::string_view kUnknownIndexName = "未知指数";
constexpr std::string_view kBaseDataIncompleteText = "基础数据未能下载完整，部分行情资料可能缺失。请稍后重新登录。";
// How often a re-login asks again for a download that was cut.
constexpr int kBaseDataRetries = 2;

// Where each paged text or record download lands, and what its pages ask for next.
struct TPagedKind {
    std::int32_t pageType;
    // The unit depends on the kind: bytes for the two text files, records for finance.
    std::int32_t pageSize;
    std::string_view file;
};
constexpr TPagedKind kExRightsKind{kReqExRightsPage, kTextPageBytes, "quanG.dat"};
constexpr TPagedKind kFinanceKind{kReqFinancePage, kFinancePageRecords, "Finance.dat"};
constexpr TPagedKind kHistoryNamesKind{kReqHistoryNamesPage, kTextPageBytes, "HisStockName.dat"};

// This switch, PagedKindOf and PagesOf have to agree on every page type. A type missing from one
// of them falls through to the history names, so a new paged download needs a case in all three.
TBaseDownload PagedDownloadOf(std::int32_t type) {
    switch (type) {
        case kReqExRightsPage: return TBaseDownload::ExRightsPages;
        case kReqFinancePage: return TBaseDownload::FinancePages;
        default: return TBaseDownload::HistoryNamesPages;
    }
}

const TPagedKind& PagedKindOf(std::int32_t type) {
    switch (type) {
        case kReqExRightsPage: return kExRightsKind;
        case kReqFinancePage: return kFinanceKind;
        default: return kHistoryNamesKind;
    }
}

// Hands each entry of a base-data text file to the stock its bare code text names (table lock held).
template <typename Entries, typename FindStock, typename Take>
void IntoNamedStocks(Entries& entries, const common::ITickerbook& codes, FindStock findStock, Take take) {
    for (auto& entry : entries) {
        // The entries carry a code without its market, so the market is derived from the code
        // first. If none can be derived, or the code is not in the stock table, the index is
        // negative and the entry is skipped.
        const auto market = MarketOfBareCode(entry.Code);
        const int i = market ? findStock(codes.FindInnerCode(entry.Code, *market)) : -1;
        // The entry is passed on modifiable, and callers move its records out, so the entries are
        // used up after this call.
        if (i >= 0) take(static_cast<std::size_t>(i), entry);
    }
}

}  // namespace

std::filesystem::path TDataCenter::SystemFile(std::string_view name) const {
    return platform::ResolvePath(std::filesystem::path(config_->GetAppFolder()), "System\\" + std::string(name));
}

bool TDataCenter::QueueBaseDataRequest(const platform::Bytes& body, common::TReqHandler handler) {
    common::TDataReq request;
    request.Body.assign(body.begin(), body.end());
    request.Priority = kBaseDataPriority;
    request.Callback = common::TReqCallback(std::move(handler));
    // False means the request was not queued and its callback will bring no reply, so the caller
    // has to close the download itself, as Queued does.
    return channel_->AddRequest(request);
}

// --- Requests ---------------------------------------------------------------------------------

bool TDataCenter::RequestCodeTable(platform::WindowHandle replyWindow) {
    // Marked before queueing, because the reply runs on the channel thread and could otherwise end
    // the download before it was started. The window is recorded too, so that a retry answers the
    // same one.
    baseProgress_.Started(TBaseDownload::CodeTable, replyWindow);
    return Queued(TBaseDownload::CodeTable,
                  QueueBaseDataRequest(EncodeBaseDataRequest(kReqCodeTable),
                        [this, replyWindow](const std::string&, platform::MemoryStream& reply) {
                            CodeTableReply(replyWindow, reply);
                        }));
}

bool TDataCenter::RequestCodeTablePage(platform::WindowHandle replyWindow, std::int32_t first, std::int32_t count) {
    // The pair -1, -1 asks for the whole table: a new chain starts at item 0 and the progress is
    // tracked. Other values ask for one page within the current chain and leave the progress
    // record alone.
    if (first == -1 && count == -1) {
        baseProgress_.Started(TBaseDownload::CodeTablePages, replyWindow);
        return Queued(TBaseDownload::CodeTablePages,
                      QueueCodeTablePage(replyWindow, codeTablePages_.Start(), 0, kCodeTablePageItems));
    }
    return QueueCodeTablePage(replyWindow, codeTablePages_.Current(), first, count);
}

bool TDataCenter::QueueCodeTablePage(platform::WindowHandle replyWindow, std::uint32_t chain, std::int32_t first,
                                     std::int32_t count) {
    // The callback carries its chain number, by which Take recognises a late reply to a chain that
    // has since been replaced.
    return QueueBaseDataRequest(EncodePageRequest(kReqCodeTablePage, first, count),
                        [this, replyWindow, chain](const std::string&, platform::MemoryStream& reply) {
                            CodeTablePageReply(replyWindow, chain, reply);
                        });
}

bool TDataCenter::RequestExRights() {
    baseProgress_.Started(TBaseDownload::ExRights);
    return Queued(TBaseDownload::ExRights,
                  QueueBaseDataRequest(EncodeBaseDataRequest(kReqExRights),
                        [this](const std::string&, platform::MemoryStream& reply) { ExRightsReply(reply); }));
}

bool TDataCenter::RequestFinance() {
    baseProgress_.Started(TBaseDownload::Finance);
    return Queued(TBaseDownload::Finance,
                  QueueBaseDataRequest(EncodeBaseDataRequest(kReqFinance),
                        [this](const std::string&, platform::MemoryStream& reply) { FinanceReply(reply); }));
}

bool TDataCenter::RequestHistoryNames() {
    baseProgress_.Started(TBaseDownload::HistoryNames);
    return Queued(TBaseDownload::HistoryNames,
                  QueueBaseDataRequest(EncodeBaseDataRequest(kReqHistoryNames),
                        [this](const std::string&, platform::MemoryStream& reply) { HistoryNamesReply(reply); }));
}

bool TDataCenter::RequestExRightsPage(std::int32_t first, std::int32_t count) {
    return RequestPages(kReqExRightsPage, first, count);
}

bool TDataCenter::RequestFinancePage(std::int32_t first, std::int32_t count) {
    return RequestPages(kReqFinancePage, first, count);
}

bool TDataCenter::RequestHistoryNamesPage(std::int32_t first, std::int32_t count) {
    return RequestPages(kReqHistoryNamesPage, first, count);
}

bool TDataCenter::RequestCatalogFiles() {
    // Both results are stored before they are combined; a direct && would skip the second request
    // whenever the first was refused.
    const bool catalogs = RequestCatalogFile(kReqCatalogs);
    const bool members = RequestCatalogFile(kReqCatalogMembers);
    return catalogs && members;
}

bool TDataCenter::RequestCatalogFile(std::int32_t type) {
    const TBaseDownload download = type == kReqCatalogs ? TBaseDownload::Catalogs : TBaseDownload::CatalogMembers;
    baseProgress_.Started(download);
    return Queued(download, QueueBaseDataRequest(EncodeBaseDataRequest(type),
                                                 [this, type](const std::string&, platform::MemoryStream& reply) {
                                                     CatalogFileReply(type, reply);
                                                 }));
}

// Passes the queueing result through and closes a refused download as failed. Unlike
// BaseDownloadEnded it posts no check, so a refusal alone brings up no warning.
bool TDataCenter::Queued(TBaseDownload download, bool queued) {
    // Dropped (logged out): open until a login asks for it again.
    if (!queued) baseProgress_.Finished(download, false);
    return queued;
}

// Reply handlers call this after the file and the records are in place, so a download marked as
// stored can already be read from the tables.
void TDataCenter::BaseDownloadEnded(TBaseDownload download, bool stored) {
    baseProgress_.Finished(download, stored);
    // Whether a re-login will ask again is known on the user-interface thread, after the
    // connection-lost message that a transfer failure posts before this reply.
    if (!stored) platform::PostMessage(HubWindow(), WM_HUB_CHECK_BASE_DATA);
}

// Repeats a download from its recorded kind. Paged ones are asked for with -1, -1 and so begin
// again at the first page under a new chain, whatever had arrived before the cut. The window
// matters only to the two code-table downloads. The catalog files are asked for singly, so that
// one failure does not fetch both.
void TDataCenter::RequestBaseDownload(TBaseDownload download, platform::WindowHandle window) {
    switch (download) {
        case TBaseDownload::CodeTable: RequestCodeTable(window); break;
        case TBaseDownload::CodeTablePages: RequestCodeTablePage(window, -1, -1); break;
        case TBaseDownload::ExRights: RequestExRights(); break;
        case TBaseDownload::ExRightsPages: RequestExRightsPage(-1, -1); break;
        case TBaseDownload::Finance: RequestFinance(); break;
        case TBaseDownload::FinancePages: RequestFinancePage(-1, -1); break;
        case TBaseDownload::HistoryNames: RequestHistoryNames(); break;
        case TBaseDownload::HistoryNamesPages: RequestHistoryNamesPage(-1, -1); break;
        case TBaseDownload::Catalogs: RequestCatalogFile(kReqCatalogs); break;
        case TBaseDownload::CatalogMembers: RequestCatalogFile(kReqCatalogMembers); break;
    }
}

void TDataCenter::ResumeBaseData() {
    int givenUp = 0;
    // TakeForRetry yields the downloads that may still be repeated and counts in givenUp those
    // that have used up their retries. The warning waits until the others are queued and appears
    // once, whatever the count.
    for (const auto& open : baseProgress_.TakeForRetry(kBaseDataRetries, givenUp))
        RequestBaseDownload(open.Download, open.Window);
    if (givenUp > 0) ReportBaseDataIncomplete();
}

void TDataCenter::CheckBaseData() {
    if (recovering_ || !config_->GetOnline()) return;
    if (baseProgress_.GiveUpFailed() > 0) ReportBaseDataIncomplete();
}

void TDataCenter::ReportBaseDataIncomplete() {
    if (OnShowWarning) OnShowWarning(std::string(kBaseDataIncompleteText));
}

// Uses the whole-file requests rather than the paged ones, and leaves the catalog files out.
void TDataCenter::ReloadBaseData() {
    RequestCodeTable(platform::kNoWindow);
    RequestExRights();
    RequestHistoryNames();
    RequestFinance();
}

TPagedDownload& TDataCenter::PagesOf(std::int32_t pageType) {
    switch (pageType) {
        case kReqExRightsPage: return exRightsPages_;
        case kReqFinancePage: return financePages_;
        default: return historyNamePages_;
    }
}

bool TDataCenter::RequestPages(std::int32_t pageType, std::int32_t first, std::int32_t count) {
    TPagedDownload& pages = PagesOf(pageType);
    if (first == -1 && count == -1) {
        baseProgress_.Started(PagedDownloadOf(pageType));
        // The first page starts at 0 and has the size set for its kind; later pages take their
        // start from the NextFirst that Take returns.
        return Queued(PagedDownloadOf(pageType), QueuePage(pageType, pages.Start(), 0, PagedKindOf(pageType).pageSize));
    }
    return QueuePage(pageType, pages.Current(), first, count);
}

bool TDataCenter::QueuePage(std::int32_t pageType, std::uint32_t chain, std::int32_t first, std::int32_t count) {
    return QueueBaseDataRequest(EncodePageRequest(pageType, first, count),
                        [this, pageType, chain](const std::string&, platform::MemoryStream& reply) {
                            PageReply(pageType, chain, reply);
                        });
}

// --- Replies (channel thread) -----------------------------------------------------------------

void TDataCenter::NewCodeTable() {
    ClearVolatileData();
    ResetBaseData();
}

void TDataCenter::CodeTableReply(platform::WindowHandle replyWindow, platform::MemoryStream& reply) {
    // A reply that is not a sound code table leaves the old one in place.
    const bool stored = !reply.Empty() && StoreCodeTableContainer(SystemFile("CodeTable.dat"), reply.Data());
    if (stored) NewCodeTable();
    BaseDownloadEnded(TBaseDownload::CodeTable, stored);
    // Posted on success and failure alike, so the window is not left waiting. The message does not
    // say which it was.
    platform::PostMessage(replyWindow, WM_CODE_TABLE_LOADED);
}

void TDataCenter::CodeTablePageReply(platform::WindowHandle replyWindow, std::uint32_t chain,
                                     platform::MemoryStream& reply) {
    auto out = codeTablePages_.Take(chain, reply.Data());
    switch (out.Result) {
        // No message here: this chain was replaced, and the window hears from the chain that took
        // over.
        case TPagedDownload::Step::Stale: return;
        case TPagedDownload::Step::Next:
            // Once the next page is queued the download is still running, so neither the progress
            // nor the window is touched. The code after the switch is reached only when the chain
            // has ended.
            if (QueueCodeTablePage(replyWindow, chain, out.NextFirst, kCodeTablePageItems)) return;
            // The next page could not be queued, so no further reply will carry this chain on. It
            // is closed here and counted as failed.
            codeTablePages_.Abandon(chain);
            BaseDownloadEnded(TBaseDownload::CodeTablePages, false);
            break;
        case TPagedDownload::Step::Done:
            // The file is replaced only by a table that counts out; otherwise the old one stays.
            if (!out.Data.empty()) WriteCodeTablePages(SystemFile("CodeTable.dat"), out.TradeDate, out.Data);
            NewCodeTable();
            BaseDownloadEnded(TBaseDownload::CodeTablePages, true);
            break;
        // File and tables stay as they were; only the progress record changes and the window is
        // told.
        case TPagedDownload::Step::Failed: BaseDownloadEnded(TBaseDownload::CodeTablePages, false); break;
    }
    platform::PostMessage(replyWindow, WM_CODE_TABLE_LOADED);
}

void TDataCenter::PageReply(std::int32_t pageType, std::uint32_t chain, platform::MemoryStream& reply) {
    TPagedDownload& pages = PagesOf(pageType);
    const TPagedKind& kind = PagedKindOf(pageType);
    // Take checks the chain, adds the page and decides what follows. Only Done hands over data for
    // the file; Next gives the start of the following page.
    auto out = pages.Take(chain, reply.Data());
    switch (out.Result) {
        case TPagedDownload::Step::Stale: return;
        case TPagedDownload::Step::Next:
            if (QueuePage(pageType, chain, out.NextFirst, kind.pageSize)) return;
            pages.Abandon(chain);
            BaseDownloadEnded(PagedDownloadOf(pageType), false);
            break;
        case TPagedDownload::Step::Done:
            if (!out.Data.empty()) {
                const auto file = SystemFile(kind.file);
                // Finance pages are records and need their own writer, while the other two kinds
                // are stored as text.
                if (pageType == kReqFinancePage) {
                    WriteFinancePages(file, out.Data);
                } else {
                    StoreTextFile(file, out.Data);
                }
            }
            // The records are loaded from the file rather than from out.Data, so a paged download
            // passes through the same loading code as a whole-file one.
            if (pageType == kReqExRightsPage) ApplyExRights();
            else if (pageType == kReqFinancePage) LoadFinance();
            else LoadHistoryNames();
            BaseDownloadEnded(PagedDownloadOf(pageType), true);
            break;
        case TPagedDownload::Step::Failed: BaseDownloadEnded(PagedDownloadOf(pageType), false); break;
    }
    // Reached when the chain is done or has failed, but not between pages or for a stale reply,
    // since those cases return above.
    if (pageType == kReqExRightsPage) PostExRightsLoaded();
}

void TDataCenter::ExRightsReply(platform::MemoryStream& reply) {
    // StoreTextFile alone decides whether the reply is usable. If it refuses, the records keep
    // their present ex-rights data, but the loaded message is still posted.
    const bool stored = StoreTextFile(SystemFile(kExRightsKind.file), reply.Data());
    if (stored) ApplyExRights();
    BaseDownloadEnded(TBaseDownload::ExRights, stored);
    PostExRightsLoaded();
}

void TDataCenter::FinanceReply(platform::MemoryStream& reply) {
    // The emptiness test comes first, so an empty reply never reaches the container code and the
    // present finance file stays.
    const bool stored = !reply.Empty() && StoreFinanceContainer(SystemFile(kFinanceKind.file), reply.Data());
    if (stored) LoadFinance();
    BaseDownloadEnded(TBaseDownload::Finance, stored);
}

void TDataCenter::HistoryNamesReply(platform::MemoryStream& reply) {
    const bool stored = StoreTextFile(SystemFile(kHistoryNamesKind.file), reply.Data());
    if (stored) LoadHistoryNames();
    BaseDownloadEnded(TBaseDownload::HistoryNames, stored);
}

void TDataCenter::CatalogFileReply(std::int32_t type, platform::MemoryStream& reply) {
    // Any other type is ignored without ending a download, because the choice below would book it
    // as catalog members.
    if (type != kReqCatalogs && type != kReqCatalogMembers) return;
    // Kept for the next code-table load, which reloads the catalogs. An empty reply ends the
    // download as failed, like the other files: asked again within the retries, then reported.
    const bool stored =
        !reply.Empty() && StorePackedFile(SystemFile(type == kReqCatalogs ? "catas.dat" : "stocks.dat"), reply.Data());
    BaseDownloadEnded(type == kReqCatalogs ? TBaseDownload::Catalogs : TBaseDownload::CatalogMembers, stored);
}

void TDataCenter::PostExRightsLoaded() const { platform::PostMessage(mainWindow_, WM_EX_RIGHTS_LOADED, 0, 1); }

// --- Files into the records -------------------------------------------------------------------

void TDataCenter::ApplyBaseDataFiles() {
    ApplyExRights();
    LoadFinance();
    LoadHistoryNames();
}

void TDataCenter::ApplyExRights() {
    TQuan quan;
    // The file is parsed before the lock is taken, so that readers of the tables do not wait for
    // disk work. LoadFinance and LoadHistoryNames do the same.
    THistoryTextFiles::LoadQuanTextFile(SystemFile(kExRightsKind.file), quan);
    auto lock = LockTables();
    // Only stocks named in the file are changed; the rest keep the ex-rights records they had.
    IntoNamedStocks(quan, *tickerbook_, [this](std::int64_t code) { return FindStock(code); },
                    [this](std::size_t i, TDiskQuanData& block) { stocks_[i].exRights.Replace(std::move(block.Records)); });
}

void TDataCenter::LoadFinance() {
    const auto records = ReadFinanceFile(SystemFile(kFinanceKind.file));
    // Held to the end of the method, and BuildRelatedSecurities takes the lock again inside it, so
    // the table lock has to allow repeated locking by one thread.
    auto lock = LockTables();
    for (const auto& record : records) {
        // Finance records bring their market along, so the code is looked up directly instead of
        // through IntoNamedStocks.
        const int i = FindStock(tickerbook_->FindInnerCode(record.Code, record.Market));
        if (i >= 0) stocks_[static_cast<std::size_t>(i)].finance = DecodeFinanceBlock(record);
    }
    // Rebuilt once after the loop, still under the same lock, so that no other holder of the lock
    // sees new finance data beside old relations.
    BuildRelatedSecurities();
}

void TDataCenter::LoadHistoryNames() {
    THisStockName names;
    THistoryTextFiles::LoadHisNameTextFile(SystemFile(kHistoryNamesKind.file), names);
    auto lock = LockTables();
    IntoNamedStocks(names, *tickerbook_, [this](std::int64_t code) { return FindStock(code); },
                    [this](std::size_t i, THisStockNameItem& entry) {
                        // Replaces the whole list instead of adding to it, so loading the same
                        // file again does not double the names.
                        stocks_[i].historyNames.Replace(std::move(entry.Items));
                    });
}

void TDataCenter::BuildRelatedSecurities() {
    auto lock = LockTables();
    // The namespace is needed: inside the class the bare name would find this member function and
    // hide the free one.
    velmora::BuildRelatedSecurities(stocks_, *tickerbook_);
}

std::string TDataCenter::GetNameAtDate(std::int32_t date, std::int64_t code) const {
    std::string name = GetSecurityName(code);
    // Indexes have no former names here, so the date is ignored for them. An index without a name
    // gets the placeholder, converted to GB like the other names, so that callers receive one
    // encoding.
    if (IsIndex(code)) return name.empty() ? platform::Utf8ToGb(kUnknownIndexName) : name;
    auto lock = LockTables();
    const int i = FindStock(code);
    // A security outside the stock table gets its current name, which may be empty. For a stock,
    // NameAtDate receives the current name along with the former ones and reads them while the
    // lock is still held.
    return i < 0 ? name : NameAtDate(stocks_[static_cast<std::size_t>(i)].historyNames, date, std::move(name));
}

}  // namespace velmora
