// The base-data families (code table, ex-rights, finance, former names, board catalogs) and how
// their files reach the stock records.
#include "quote/hub/basedata/BaseDataService.h"

#include "common/ClientMessages.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/basedata/SecurityBaseData.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/HistoryTextFiles.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

constexpr std::uint8_t kBaseDataPriority = 3;
constexpr std::string_view kUnknownIndexName = "未知指数";
// How often a re-login asks again for a download that was cut.
constexpr int kBaseDataRetries = 2;

// Where each paged text or record download lands, and what its pages ask for next.
struct TPagedKind {
    // Goes out as the count of each page request, so its unit follows the kind: text bytes for
    // ex-rights and former names, records for finance.
    std::int32_t pageSize;
    std::string_view file;
    TBaseDownload download;
};
constexpr TPagedKind kExRightsKind{kTextPageBytes, "quanG.dat", TBaseDownload::ExRightsPages};
constexpr TPagedKind kFinanceKind{kFinancePageRecords, "Finance.dat", TBaseDownload::FinancePages};
constexpr TPagedKind kHistoryNamesKind{kTextPageBytes, "HisStockName.dat", TBaseDownload::HistoryNamesPages};

// Maps a page request type to its file, page size and progress entry. Former names are the default
// branch, so a new paged type needs its own case here, in PagesOf and in the choice of family in
// OnPage; otherwise its pages would be stored as former names.
const TPagedKind& PagedKindOf(std::int32_t type) {
    switch (type) {
        case kReqExRightsPage: return kExRightsKind;
        case kReqFinancePage: return kFinanceKind;
        default: return kHistoryNamesKind;
    }
}

// Hands each entry of a base-data text file to the stock its bare code text names (table lock held).
template <typename Entries, typename Take>
void IntoNamedStocks(Entries& entries, TSecurityTables& tables, Take take) {
    // The entries are taken by non-const reference because `take` moves their contents out; the
    // container is used up afterwards. An entry whose market cannot be told from its code, or
    // whose stock is not in the tables, is skipped.
    for (auto& entry : entries) {
        const auto market = MarketOfBareCode(entry.Code);
        TStockData* stock = market ? tables.FindStock(tables.InnerCodeOf(entry.Code, *market)) : nullptr;
        if (stock) take(*stock, entry);
    }
}

std::string BodyOf(const platform::Bytes& body) { return std::string(body.begin(), body.end()); }

}  // namespace

TBaseDataService::TBaseDataService(THubContext& hub, TQuoteService& quotes, TLevel2ListService& level2Lists)
    : THubServiceOf(hub), quotes_(quotes), level2Lists_(level2Lists) {
    // The catalogs get the hub's code table here, before ReloadCodeTable or a catalog reply can
    // make them read a file.
    catalogs_.SetTickerbook(hub.codes);
}

// --- Families --------------------------------------------------------------------------------------

const TBaseDataService::TFamily<platform::WindowHandle> TBaseDataService::CodeTable{
    .type = kReqCodeTable, .name = "code table", .priority = kBaseDataPriority, .build = &BuildCodeTable,
    .apply = &OnCodeTable};
const TBaseDataService::TFamily<TPageAsk> TBaseDataService::CodeTablePages{
    .type = kReqCodeTablePage, .name = "code table page", .priority = kBaseDataPriority, .build = &BuildPage,
    .apply = &OnCodeTablePage};
const TBaseDataService::TFamily<TNothingAsked> TBaseDataService::ExRights{
    .type = kReqExRights, .name = "ex-rights records", .priority = kBaseDataPriority, .build = &BuildWhole,
    .apply = &OnExRights};
// The three paged kinds other than the code table share BuildPage and OnPage. Only the request
// type tells them apart, and OnPage picks the file, the chain and the loader from it.
const TBaseDataService::TFamily<TPageAsk> TBaseDataService::ExRightsPages{
    .type = kReqExRightsPage, .name = "ex-rights page", .priority = kBaseDataPriority, .build = &BuildPage,
    .apply = &OnPage};
const TBaseDataService::TFamily<TNothingAsked> TBaseDataService::Finance{
    .type = kReqFinance, .name = "finance records", .priority = kBaseDataPriority, .build = &BuildWhole,
    .apply = &OnFinance};
const TBaseDataService::TFamily<TPageAsk> TBaseDataService::FinancePages{
    .type = kReqFinancePage, .name = "finance page", .priority = kBaseDataPriority, .build = &BuildPage,
    .apply = &OnPage};
const TBaseDataService::TFamily<TNothingAsked> TBaseDataService::HistoryNames{
    .type = kReqHistoryNames, .name = "former names", .priority = kBaseDataPriority, .build = &BuildWhole,
    .apply = &OnHistoryNames};
const TBaseDataService::TFamily<TPageAsk> TBaseDataService::HistoryNamesPages{
    .type = kReqHistoryNamesPage, .name = "former names page", .priority = kBaseDataPriority, .build = &BuildPage,
    .apply = &OnPage};
// Both catalog families end in OnCatalogFile, which tells the catalogs from their members by the
// type.
const TBaseDataService::TFamily<TNothingAsked> TBaseDataService::Catalogs{
    .type = kReqCatalogs, .name = "board catalogs", .priority = kBaseDataPriority, .build = &BuildWhole,
    .apply = &OnCatalogFile};
const TBaseDataService::TFamily<TNothingAsked> TBaseDataService::CatalogMembers{
    .type = kReqCatalogMembers, .name = "board members", .priority = kBaseDataPriority, .build = &BuildWhole,
    .apply = &OnCatalogFile};

std::string TBaseDataService::BuildWhole(const TBaseDataService&, std::int32_t type, const TNothingAsked&) {
    return BodyOf(EncodeBaseDataRequest(type));
}

// Sends the same body as BuildWhole. It exists because this family carries a window, which stays
// on this side for OnCodeTable and is not part of the request.
std::string TBaseDataService::BuildCodeTable(const TBaseDataService&, std::int32_t type,
                                             const platform::WindowHandle&) {
    return BodyOf(EncodeBaseDataRequest(type));
}

// Only the position and the count are sent. The chain and the window remain in the ask and come
// back to the reply handler with it.
std::string TBaseDataService::BuildPage(const TBaseDataService&, std::int32_t type, const TPageAsk& ask) {
    return BodyOf(EncodePageRequest(type, ask.first, ask.count));
}

std::filesystem::path TBaseDataService::SystemFile(std::string_view name) const {
    return platform::ResolvePath(std::filesystem::path(hub_.config->GetAppFolder()), "System\\" + std::string(name));
}

// --- Requests --------------------------------------------------------------------------------------

bool TBaseDataService::Queued(TBaseDownload download, bool queued) {
    // Dropped (logged out): open until a login asks for it again.
    if (!queued) progress_.Finished(download, false);
    // Handed back unchanged, so a request method can record a dropped request and return the
    // outcome in one expression.
    return queued;
}

bool TBaseDataService::RequestCodeTable(platform::WindowHandle replyWindow) {
    // Started has to come before Request. The reply is handled on the channel thread and could
    // otherwise call Finished on an idle entry, which ignores it; the later Started would then
    // leave a completed download marked as running. The other request methods keep the same order.
    progress_.Started(TBaseDownload::CodeTable, replyWindow);
    return Queued(TBaseDownload::CodeTable, Request(CodeTable, replyWindow));
}

bool TBaseDataService::RequestCodeTablePage(platform::WindowHandle replyWindow, std::int32_t first,
                                            std::int32_t count) {
    // The pair -1, -1 means a fresh download: it opens the progress entry and begins a new chain
    // at record 0. Both values must be -1; any other pair is taken as an actual position.
    if (first == -1 && count == -1) {
        progress_.Started(TBaseDownload::CodeTablePages, replyWindow);
        return Queued(TBaseDownload::CodeTablePages,
                      Request(CodeTablePages, TPageAsk{codeTablePages_.Start(), 0, kCodeTablePageItems, replyWindow}));
    }
    // A page asked for by position joins the current chain and does not touch the progress entry,
    // so a drop here is told only by the return value.
    return Request(CodeTablePages, TPageAsk{codeTablePages_.Current(), first, count, replyWindow});
}

bool TBaseDataService::RequestExRights() {
    progress_.Started(TBaseDownload::ExRights);
    return Queued(TBaseDownload::ExRights, Request(ExRights, {}));
}

bool TBaseDataService::RequestFinance() {
    progress_.Started(TBaseDownload::Finance);
    return Queued(TBaseDownload::Finance, Request(Finance, {}));
}

bool TBaseDataService::RequestHistoryNames() {
    progress_.Started(TBaseDownload::HistoryNames);
    return Queued(TBaseDownload::HistoryNames, Request(HistoryNames, {}));
}

bool TBaseDataService::RequestExRightsPage(std::int32_t first, std::int32_t count) {
    return RequestPages(ExRightsPages, first, count);
}

bool TBaseDataService::RequestFinancePage(std::int32_t first, std::int32_t count) {
    return RequestPages(FinancePages, first, count);
}

bool TBaseDataService::RequestHistoryNamesPage(std::int32_t first, std::int32_t count) {
    return RequestPages(HistoryNamesPages, first, count);
}

bool TBaseDataService::RequestCatalogFiles() {
    // Both results are taken before they are combined, so the members are asked for even when the
    // catalogs request was dropped.
    const bool catalogs = RequestCatalogFile(Catalogs, TBaseDownload::Catalogs);
    const bool members = RequestCatalogFile(CatalogMembers, TBaseDownload::CatalogMembers);
    return catalogs && members;
}

bool TBaseDataService::RequestCatalogFile(const TFamily<TNothingAsked>& family, TBaseDownload download) {
    progress_.Started(download);
    return Queued(download, Request(family, {}));
}

// Each paged kind collects its pages in its own object, so the three downloads can run side by
// side without mixing chains. The cases must match those of PagedKindOf.
TPagedDownload& TBaseDataService::PagesOf(std::int32_t pageType) {
    switch (pageType) {
        case kReqExRightsPage: return exRightsPages_;
        case kReqFinancePage: return financePages_;
        default: return historyNamePages_;
    }
}

bool TBaseDataService::RequestPages(const TFamily<TPageAsk>& family, std::int32_t first, std::int32_t count) {
    TPagedDownload& pages = PagesOf(family.type);
    const TPagedKind& kind = PagedKindOf(family.type);
    // Works like RequestCodeTablePage: -1, -1 opens the progress entry and a new chain, anything
    // else continues the current one. No window is set in the ask, since these kinds do not report
    // to a single window.
    if (first == -1 && count == -1) {
        progress_.Started(kind.download);
        return Queued(kind.download, Request(family, TPageAsk{pages.Start(), 0, kind.pageSize}));
    }
    return Request(family, TPageAsk{pages.Current(), first, count});
}

// Repeats a download through its ordinary request method, so progress is recorded as for a first
// request. Paged downloads start again from their first page in a new chain; pages received before
// the cut are not continued. The results can be ignored because Queued has already marked a
// dropped request as failed, which leaves it for the next re-login.
void TBaseDataService::RequestAgain(TBaseDownload download, platform::WindowHandle window) {
    switch (download) {
        case TBaseDownload::CodeTable: RequestCodeTable(window); break;
        case TBaseDownload::CodeTablePages: RequestCodeTablePage(window, -1, -1); break;
        case TBaseDownload::ExRights: RequestExRights(); break;
        case TBaseDownload::ExRightsPages: RequestExRightsPage(-1, -1); break;
        case TBaseDownload::Finance: RequestFinance(); break;
        case TBaseDownload::FinancePages: RequestFinancePage(-1, -1); break;
        case TBaseDownload::HistoryNames: RequestHistoryNames(); break;
        case TBaseDownload::HistoryNamesPages: RequestHistoryNamesPage(-1, -1); break;
        case TBaseDownload::Catalogs: RequestCatalogFile(Catalogs, download); break;
        case TBaseDownload::CatalogMembers: RequestCatalogFile(CatalogMembers, download); break;
    }
}

int TBaseDataService::Resume() {
    int givenUp = 0;
    // TakeForRetry returns its own list and has released the progress lock by the time the loop
    // runs. That matters because every RequestAgain calls Started, which takes the same
    // non-recursive mutex. It also means givenUp is final before the first request goes out.
    for (const auto& open : progress_.TakeForRetry(kBaseDataRetries, givenUp)) RequestAgain(open.Download, open.Window);
    return givenUp;
}

// No window is named for the code table, and the return values are not needed: a request that is
// dropped stays open as failed and is taken up by Resume.
void TBaseDataService::ReloadAll() {
    RequestCodeTable(platform::kNoWindow);
    RequestExRights();
    RequestHistoryNames();
    RequestFinance();
}

// --- Replies (channel thread) ----------------------------------------------------------------------

void TBaseDataService::Ended(TBaseDownload download, bool stored) {
    // The state is set before the message is posted, so the thread that handles the message
    // already finds the download marked as failed.
    progress_.Finished(download, stored);
    // Whether a re-login will ask again is known on the user-interface thread, after the
    // connection-lost message that a transfer failure posts before this reply.
    if (!stored) hub_.PostToHub(WM_HUB_CHECK_BASE_DATA);
}

void TBaseDataService::NewCodeTable() {
    // Clearing comes before the reload because ResetBaseData, through ReloadCodeTable, puts the
    // saved quote snapshots back.
    quotes_.ClearVolatileData();
    ResetBaseData();
}

std::optional<std::int64_t> TBaseDataService::OnCodeTable(TBaseDataService& self, std::int32_t,
                                                          const platform::WindowHandle& replyWindow,
                                                          TAnswer<TRawReply>& answer) {
    // A reply that is not a sound code table leaves the old one in place.
    const bool stored = !answer.Empty() && StoreCodeTableContainer(self.SystemFile("CodeTable.dat"), answer.bytes);
    // The table is reloaded before the download is closed and before the window is told, so
    // whoever reacts to the message works with the new table.
    if (stored) self.NewCodeTable();
    self.Ended(TBaseDownload::CodeTable, stored);
    platform::PostMessage(replyWindow, WM_CODE_TABLE_LOADED);
    return std::nullopt;
}

std::optional<std::int64_t> TBaseDataService::OnCodeTablePage(TBaseDataService& self, std::int32_t,
                                                              const TPageAsk& ask, TAnswer<TRawReply>& answer) {
    // Take checks the reply against the chain it was asked for and says how to go on: ignore it,
    // ask for the next page, finish or fail.
    auto out = self.codeTablePages_.Take(ask.chain, answer.bytes);
    switch (out.Result) {
        // A reply of a replaced chain ends here without touching the progress or telling the
        // window. If a restart has put chain 5 in place of chain 4, a late page of 4 must not
        // close the download that 5 is still filling; chain 5 reports its own end.
        case TPagedDownload::Step::Stale: return std::nullopt;
        case TPagedDownload::Step::Next:
            // The next page keeps the same chain and window, so the window is still known when the
            // last page arrives. As long as pages follow, the handler returns here and no message
            // is posted.
            if (self.Request(CodeTablePages, TPageAsk{ask.chain, out.NextFirst, kCodeTablePageItems, ask.replyWindow}))
                return std::nullopt;
            // The channel refused the next page, so no reply would ever move this chain on. It is
            // abandoned and the download closed as failed, and a retry begins again at the first
            // page.
            self.codeTablePages_.Abandon(ask.chain);
            self.Ended(TBaseDownload::CodeTablePages, false);
            break;
        case TPagedDownload::Step::Done:
            // The file is replaced only by a table that counts out; otherwise the old one stays.
            if (!out.Data.empty()) WriteCodeTablePages(self.SystemFile("CodeTable.dat"), out.TradeDate, out.Data);
            // Runs on every completed chain, also when it brought no data; the tables are then
            // loaded again from the file already there.
            self.NewCodeTable();
            self.Ended(TBaseDownload::CodeTablePages, true);
            break;
        case TPagedDownload::Step::Failed: self.Ended(TBaseDownload::CodeTablePages, false); break;
    }
    // Reached when the chain is done, has failed or could not send its next page, so a download
    // that was not replaced gives its window one message at its end.
    platform::PostMessage(ask.replyWindow, WM_CODE_TABLE_LOADED);
    return std::nullopt;
}

// Does for ex-rights, finance and former names what OnCodeTablePage does for the code table:
// collects pages until the chain ends, then writes the file and loads it into the stock records.
std::optional<std::int64_t> TBaseDataService::OnPage(TBaseDataService& self, std::int32_t pageType,
                                                     const TPageAsk& ask, TAnswer<TRawReply>& answer) {
    TPagedDownload& pages = self.PagesOf(pageType);
    const TPagedKind& kind = PagedKindOf(pageType);
    // The next page has to go out through the family this reply came from. Another family would
    // change the request type, and with it the chain and file the following reply is matched to.
    const auto& family = pageType == kReqExRightsPage ? ExRightsPages
                         : pageType == kReqFinancePage ? FinancePages
                                                        : HistoryNamesPages;
    auto out = pages.Take(ask.chain, answer.bytes);
    switch (out.Result) {
        case TPagedDownload::Step::Stale: return std::nullopt;
        case TPagedDownload::Step::Next:
            // A page that was sent ends this call; the download stays open and the ex-rights
            // message waits for the last page.
            if (self.Request(family, TPageAsk{ask.chain, out.NextFirst, kind.pageSize})) return std::nullopt;
            pages.Abandon(ask.chain);
            self.Ended(kind.download, false);
            break;
        case TPagedDownload::Step::Done:
            // A chain that completes without data leaves the stored file untouched, and the load
            // below reads that file again.
            if (!out.Data.empty()) {
                const auto file = self.SystemFile(kind.file);
                // Finance pages are joined records and need their own writer to become a file that
                // ReadFinanceFile can read. The two text kinds are stored as they were collected.
                if (pageType == kReqFinancePage) {
                    WriteFinancePages(file, out.Data);
                } else {
                    StoreTextFile(file, out.Data);
                }
            }
            // The loaders read from disk and not from the collected pages, so the file has to be
            // written first. Whole downloads, paged downloads and a code-table reload thus share
            // one way into the records.
            if (pageType == kReqExRightsPage) self.ApplyExRights();
            else if (pageType == kReqFinancePage) self.LoadFinance();
            else self.LoadHistoryNames();
            // Closed only after loading, so a download that counts as finished is already in the
            // stock records.
            self.Ended(kind.download, true);
            break;
        case TPagedDownload::Step::Failed: self.Ended(kind.download, false); break;
    }
    // Ex-rights receivers are told after success and after failure alike, but not for a stale
    // reply or between pages, since those cases have returned above.
    if (pageType == kReqExRightsPage) self.PostExRightsLoaded();
    return std::nullopt;
}

std::optional<std::int64_t> TBaseDataService::OnExRights(TBaseDataService& self, std::int32_t, const TNothingAsked&,
                                                         TAnswer<TRawReply>& answer) {
    // The whole download goes to the same file as the paged one, so whichever ends last decides
    // what the next load finds.
    const bool stored = StoreTextFile(self.SystemFile(kExRightsKind.file), answer.bytes);
    if (stored) self.ApplyExRights();
    self.Ended(TBaseDownload::ExRights, stored);
    // Posted on failure too, so a receiver waiting for the end is not left waiting; the records
    // are then the earlier ones.
    self.PostExRightsLoaded();
    return std::nullopt;
}

std::optional<std::int64_t> TBaseDataService::OnFinance(TBaseDataService& self, std::int32_t, const TNothingAsked&,
                                                        TAnswer<TRawReply>& answer) {
    // An empty reply is turned away before the store function is called, so it cannot replace the
    // finance file. The records are reloaded only when the new file was stored.
    const bool stored = !answer.Empty() && StoreFinanceContainer(self.SystemFile(kFinanceKind.file), answer.bytes);
    if (stored) self.LoadFinance();
    self.Ended(TBaseDownload::Finance, stored);
    return std::nullopt;
}

std::optional<std::int64_t> TBaseDataService::OnHistoryNames(TBaseDataService& self, std::int32_t,
                                                             const TNothingAsked&, TAnswer<TRawReply>& answer) {
    const bool stored = StoreTextFile(self.SystemFile(kHistoryNamesKind.file), answer.bytes);
    // On failure the former names already in the stock records stay in use.
    if (stored) self.LoadHistoryNames();
    self.Ended(TBaseDownload::HistoryNames, stored);
    return std::nullopt;
}

std::optional<std::int64_t> TBaseDataService::OnCatalogFile(TBaseDataService& self, std::int32_t type,
                                                            const TNothingAsked&, TAnswer<TRawReply>& answer) {
    // Read at once, so the board windows show what the login has just stored. An empty reply ends
    // the download as failed, like the other files: asked again within the retries, then reported.
    const bool catalogs = type == kReqCatalogs;
    // The type picks the file here, and below it picks the matching reader and progress entry; the
    // three choices must agree.
    const std::filesystem::path file = self.SystemFile(catalogs ? "catas.dat" : "stocks.dat");
    const bool stored = !answer.Empty() && StorePackedFile(file, answer.bytes);
    // Only the half that has just arrived is read again. The other file has its own reply, and the
    // two can come in either order.
    if (stored) catalogs ? self.catalogs_.ReadCatalogFile(file) : self.catalogs_.ReadStockFile(file);
    self.Ended(catalogs ? TBaseDownload::Catalogs : TBaseDownload::CatalogMembers, stored);
    return std::nullopt;
}

void TBaseDataService::PostExRightsLoaded() const { hub_.receivers.Post(WM_EX_RIGHTS_LOADED, 0, 1); }

// --- Code table and files ------------------------------------------------------------------------------

void TBaseDataService::ResetBaseData() {
    // The lists are emptied while the old tables are still in place and filled only after the
    // reload, so LoadCaches runs with the new code table and rebuilt records.
    level2Lists_.Clear();
    ReloadCodeTable();
    level2Lists_.LoadCaches();
}

void TBaseDataService::ReloadCodeTable(const std::filesystem::path& file) {
    // A given path replaces only the code table. The ex-rights, finance, former-name and catalog
    // files still come from the System folder.
    const std::filesystem::path codeTable =
        file.empty() ? platform::ResolvePath(std::filesystem::path(hub_.config->GetAppFolder()), "System\\CodeTable.dat")
                     : file;
    // The order of the steps below matters. The codes are loaded first because the tables are
    // rebuilt after them, and the base-data files and snapshots come after Rebuild because they
    // fill the records it sets up.
    hub_.codes->LoadFromFile(codeTable);
    hub_.tables->Rebuild();
    // The records start empty: the next replies fill them again, the same bytes as before too.
    hub_.ForgetReplies();
    // Puts the files on disk into the new records at once, so the stocks have their base data
    // without waiting for another download.
    ApplyBaseDataFiles();
    quotes_.RestoreSnapshots();
    catalogs_.LoadFromFolder(SystemFile(""));
    // The date is taken from the codes just loaded, so the tables carry the trade date of the same
    // code table they were rebuilt with.
    hub_.tables->SetCodeTableDate(hub_.codes->GetTradeDate());
}

// Each of the three takes the table lock for itself and releases it, so another thread may see
// ex-rights already applied while finance is still to come.
void TBaseDataService::ApplyBaseDataFiles() {
    ApplyExRights();
    LoadFinance();
    LoadHistoryNames();
}

void TBaseDataService::ApplyExRights() {
    TQuan quan;
    // The file is read and parsed before the table lock is taken, so other threads are not held up
    // by disk access. LoadFinance and LoadHistoryNames do the same.
    THistoryTextFiles::LoadQuanTextFile(SystemFile(kExRightsKind.file), quan);
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    // Replace swaps out the whole set of a stock and does not add to it, so loading the same file
    // twice gives no duplicates. A stock the file does not name keeps what it had.
    IntoNamedStocks(quan, tables, [](TStockData& stock, TDiskQuanData& block) {
        stock.exRights.Replace(std::move(block.Records));
    });
}

void TBaseDataService::LoadFinance() {
    const auto records = ReadFinanceFile(SystemFile(kFinanceKind.file));
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    for (const auto& record : records) {
        // A finance record states its market, so the inner code is formed directly and not guessed
        // from the bare code as in IntoNamedStocks. Records of securities outside the tables are
        // skipped.
        if (TStockData* stock = tables.FindStock(tables.InnerCodeOf(record.Code, record.Market)))
            stock->finance = DecodeFinanceBlock(record);
    }
    // Runs once after all finance blocks are in place and still under the lock, so no other thread
    // holding it meets new finance data with the old relations.
    BuildRelatedSecurities(tables.Stocks(), *hub_.codes);
}

void TBaseDataService::LoadHistoryNames() {
    THisStockName names;
    THistoryTextFiles::LoadHisNameTextFile(SystemFile(kHistoryNamesKind.file), names);
    TSecurityTables& tables = *hub_.tables;
    auto lock = tables.Lock();
    // Works as for ex-rights: the list of each named stock is replaced as a whole and its items
    // are moved, not copied.
    IntoNamedStocks(names, tables, [](TStockData& stock, THisStockNameItem& entry) {
        stock.historyNames.Replace(std::move(entry.Items));
    });
}

std::string TBaseDataService::GetNameAtDate(std::int32_t date, std::int64_t code) const {
    const TSecurityTables& tables = *hub_.tables;
    // The current name is fetched first, as it is the answer for any security without a stock
    // record and the starting value for NameAtDate.
    std::string name = tables.GetSecurityName(code);
    // An index leaves before former names are looked at, so `date` has no effect on it. The
    // fallback text is converted because the other names returned here are in the GB encoding.
    if (tables.IsIndex(code)) return name.empty() ? platform::Utf8ToGb(kUnknownIndexName) : name;
    auto lock = tables.Lock();
    const TStockData* stock = tables.FindStock(code);
    // The lock is held while the former names are read, since LoadHistoryNames may replace them
    // from the channel thread. Only one branch is evaluated, so `name` is still intact when there
    // is no stock record.
    return stock ? NameAtDate(stock->historyNames, date, std::move(name)) : name;
}

}  // namespace velmora
