// The base data of the securities: code table, ex-rights, finance, former names and board catalogs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/WindowMessages.h"
#include "quote/hub/basedata/BaseDataProgress.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestFamily.h"
#include "quote/hub/store/BaseDataFiles.h"
#include "quote/hub/store/CatalogFiles.h"

namespace velmora {

class TLevel2ListService;
class TQuoteService;

// What a page of a paged download carries to its reply: the chain it belongs to (a download
// started again drops the replies of the old chain) and the records asked for.
struct TPageAsk {
    std::uint32_t chain = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
    platform::WindowHandle replyWindow = platform::kNoWindow;  // the code table's
};

// The base data the hub needs before quotes make sense. Downloads run at priority 3 over the
// market channel, whole or in pages; each is stored under "System\" of the application folder and
// loaded into the stock records. A download is open from its request until its reply was stored;
// a re-login asks again for what was cut (see TBaseDataProgress).
class TBaseDataService : public THubServiceOf<TBaseDataService> {
public:
    template <typename Asked>
    using TFamily = TRequestFamily<TBaseDataService, Asked, TRawReply>;

    TBaseDataService(THubContext& hub, TQuoteService& quotes, TLevel2ListService& level2Lists);

    // --- Families -------------------------------------------------------------------------------
    // The code table whole (10001) or in pages (10901); WM_CODE_TABLE_LOADED goes to the window the
    // request named when it ends, also on failure.
    static const TFamily<platform::WindowHandle> CodeTable;
    static const TFamily<TPageAsk> CodeTablePages;
    // Ex-rights records (10003, pages 10904); WM_EX_RIGHTS_LOADED (lParam 1) to its receivers when
    // it ends.
    static const TFamily<TNothingAsked> ExRights;
    static const TFamily<TPageAsk> ExRightsPages;
    static const TFamily<TNothingAsked> Finance;             // 10100
    static const TFamily<TPageAsk> FinancePages;             // 10902
    static const TFamily<TNothingAsked> HistoryNames;        // 10042
    static const TFamily<TPageAsk> HistoryNamesPages;        // 10903
    static const TFamily<TNothingAsked> Catalogs;            // 10040
    static const TFamily<TNothingAsked> CatalogMembers;      // 10041

    // --- Requests -------------------------------------------------------------------------------
    // Each returns false when the channel dropped the request (logged out, no host): no reply and
    // no message will follow. A page request with first and count -1 starts the download over
    // (the first page, and the page size).
    bool RequestCodeTable(platform::WindowHandle replyWindow);
    bool RequestCodeTablePage(platform::WindowHandle replyWindow, std::int32_t first, std::int32_t count);
    bool RequestExRights();
    bool RequestExRightsPage(std::int32_t first, std::int32_t count);
    bool RequestFinance();
    bool RequestFinancePage(std::int32_t first, std::int32_t count);
    bool RequestHistoryNames();
    bool RequestHistoryNamesPage(std::int32_t first, std::int32_t count);
    // Board catalogs, then members; stored for the next code-table load.
    bool RequestCatalogFiles();
    // Every whole download again but the catalogs (the hidden window's 1425).
    void ReloadAll();

    // --- The session's downloads -----------------------------------------------------------------
    // After a re-login: asks again for the downloads that were cut; how many were given up after
    // too many tries.
    int Resume();
    // Closes the failed downloads when no re-login will come for them; how many there were.
    int GiveUpFailed() { return progress_.GiveUpFailed(); }
    // A login from scratch asks for everything afresh.
    void ForgetProgress() { progress_.Clear(); }

    // --- Code table and files --------------------------------------------------------------------
    // Empties the Level-2 market lists, reloads the code table and fills the lists again from the
    // local caches.
    void ResetBaseData();
    // Loads a code table (empty: "System\CodeTable.dat" of the application folder), rebuilds the
    // tables, applies the base-data files, restores the saved quote snapshots and reloads the boards.
    void ReloadCodeTable(const std::filesystem::path& file = {});
    // The name (GB2312) the security carried at `date`: its code-table name, or for a stock the
    // former name in force then; an index without a name gets "未知指数".
    std::string GetNameAtDate(std::int32_t date, std::int64_t code) const;
    // Boards of the securities, reloaded with every code table.
    TF10ModulAndStock& Boards() { return catalogs_; }

private:
    // A file of "System\" of the application folder.
    std::filesystem::path SystemFile(std::string_view name) const;
    bool Queued(TBaseDownload download, bool queued);
    // Channel thread: a download ended; a failure has the hidden window look at the session.
    void Ended(TBaseDownload download, bool stored);
    void RequestAgain(TBaseDownload download, platform::WindowHandle window);
    bool RequestCatalogFile(const TFamily<TNothingAsked>& family, TBaseDownload download);
    bool RequestPages(const TFamily<TPageAsk>& family, std::int32_t first, std::int32_t count);
    void NewCodeTable();  // after a download, whether or not it replaced the file
    void PostExRightsLoaded() const;
    // The files of "System\" into the stock records (table lock taken here).
    void ApplyBaseDataFiles();
    void ApplyExRights();
    void LoadFinance();  // also rebuilds the related securities
    void LoadHistoryNames();
    TPagedDownload& PagesOf(std::int32_t pageType);

    static std::string BuildWhole(const TBaseDataService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildCodeTable(const TBaseDataService& self, std::int32_t type, const platform::WindowHandle&);
    static std::string BuildPage(const TBaseDataService& self, std::int32_t type, const TPageAsk& ask);
    static std::optional<std::int64_t> OnCodeTable(TBaseDataService& self, std::int32_t type,
                                                   const platform::WindowHandle& replyWindow,
                                                   TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnCodeTablePage(TBaseDataService& self, std::int32_t type, const TPageAsk& ask,
                                                       TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnPage(TBaseDataService& self, std::int32_t type, const TPageAsk& ask,
                                              TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnExRights(TBaseDataService& self, std::int32_t type, const TNothingAsked&,
                                                  TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnFinance(TBaseDataService& self, std::int32_t type, const TNothingAsked&,
                                                 TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnHistoryNames(TBaseDataService& self, std::int32_t type, const TNothingAsked&,
                                                      TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnCatalogFile(TBaseDataService& self, std::int32_t type, const TNothingAsked&,
                                                     TAnswer<TRawReply>& answer);

    TQuoteService& quotes_;
    TLevel2ListService& level2Lists_;
    TBaseDataProgress progress_;
    TPagedDownload codeTablePages_{TPageLayout::CodeTable, kMaxBaseDataRecords};
    TPagedDownload financePages_{TPageLayout::Finance, kMaxBaseDataRecords};
    TPagedDownload exRightsPages_{TPageLayout::Text, kMaxBaseDataText};
    TPagedDownload historyNamePages_{TPageLayout::Text, kMaxBaseDataText};
    TF10ModulAndStock catalogs_;
};

}  // namespace velmora
