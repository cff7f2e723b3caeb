// The five fetch plans of the offline downloader and the cache rule they share.
#include "offline/OfflineObjects.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "common/F10CachePaths.h"
#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "platform/Paths.h"

namespace stashel {
namespace {

namespace fs = std::filesystem;
using f10::FormatFileName;

// ---- What the viewer accepts ----

struct TExpected {
    std::uint8_t FileClass = 0;
    std::uint8_t Kind = 0;
};

// The class and kind the viewer expects of a file of a folder, by the scheme's tables; the
// convertible-bond folders reuse the share classes. Nothing when the scheme does not name it.
std::optional<TExpected> ExpectedOf(std::string_view folder, std::string_view pattern) {
    // Looks a pattern up in the tables of one folder. The search goes on past a folder entry whose
    // class lacks the pattern, so a folder listed under several classes is tried with each of
    // them, and the first match wins.
    auto find = [&](std::string_view wanted) -> std::optional<TExpected> {
        for (const auto& place : f10::F10ClassFolders()) {
            if (place.Folder != wanted) continue;
            // Kind 0 is skipped because it is the kind a date list carries in its header (see
            // FetchDateList), so it can't serve as the expected kind of a dated or content file.
            for (const auto& file : f10::FilesOfClass(place.FileClass))
                if (file.Kind != 0 && file.Pattern == pattern) return TExpected{file.FileClass, file.Kind};
        }
        return std::nullopt;
    };
    // The folder's own entry goes first; the share folder is a fallback. "Debt/ZZ/ZCFZ2", if the
    // tables lack it, is looked up as "Stock/ZCFZ2".
    if (auto direct = find(folder)) return direct;
    constexpr std::string_view kConvertible = "Debt/ZZ/";
    if (folder.starts_with(kConvertible)) return find("Stock/" + std::string(folder.substr(kConvertible.size())));
    return std::nullopt;
}

// Whether a packed file unpacks and carries the expected header (any file of the scheme when
// nothing is expected).
bool Carries(const platform::Bytes& packed, const std::optional<TExpected>& expected) {
    platform::Bytes content;
    if (!f10::UnpackF10(packed, content)) return false;
    const auto header = f10::PeekHeader(content);
    if (!header) return false;
    // Both numbers must match: a file that unpacks well but belongs to another module, or is
    // another file of the same module, is refused.
    if (expected) return header->FileClass == expected->FileClass && header->RecordKind == expected->Kind;
    return f10::IsKnownFile(header->FileClass, header->RecordKind);
}

// Unpacked content with at least one byte; empty otherwise.
platform::Bytes Unpacked(const platform::Bytes& packed) {
    platform::Bytes content;
    f10::UnpackF10(packed, content);
    return content;
}

// ---- Date-list plan ----

class TWithDateListOfflineObject final : public TOfflineObject {
public:
    using TOfflineObject::TOfflineObject;

private:
    // These modules have no code in their file names and read the period as year and month;
    // DateListNames, Matches and FetchDatedFile all branch on this range.
    bool MarketWide() const { return Module() >= 162 && Module() <= 166; }

    // The lists come first because they name the dated files. A list that could not be had adds no
    // dates, but the extra files and the dates of another list are still fetched.
    void RunPlan() override {
        std::vector<std::uint32_t> dates;
        for (std::string_view pattern : DateListNames()) FetchDateList(FormatFileName(pattern, Code()), dates);
        FetchExtraFiles();
        for (std::uint32_t date : dates) {
            if (Stopped()) return;
            if (Matches(date)) FetchDatedFile(date);
        }
    }

    // The share structure keeps two date lists, as the viewer reads them.
    std::vector<std::string_view> DateListNames() const {
        if (MarketWide()) return {"DateList.F10"};
        // Both lists feed one set of dates, so a date found in both leads to one dated file.
        if (Module() == 3) return {"%s_ChangeDates.F10", "%s_ReportDates.F10"};
        return {"%s_DateList.F10"};
    }

    // Adds the dates of one list to `dates`. The file is stored after its header has passed the
    // check, so an error page from the server can't replace a good cached list.
    void FetchDateList(const std::string& name, std::vector<std::uint32_t>& dates) {
        const TFetched file = GetFile(name, TFileKind::Index);
        if (file.Packed.empty()) return Fail();  // neither the server nor the cache has it
        const platform::Bytes content = Unpacked(file.Packed);
        const auto header = f10::PeekHeader(content);
        // A date list is known by record kind 0. An unreadable fresh download counts as a failure;
        // an unreadable cached copy just adds no dates.
        if (!header || header->RecordKind != 0) {
            if (!file.FromCache) Fail();
            return;
        }
        f10::TF10DateListRec list;
        f10::LoadDateList(content, list);
        // Keeps the order in which dates first appear and drops repeats, within one list as well
        // as between two.
        for (std::uint32_t date : list.Dates)
            if (std::find(dates.begin(), dates.end(), date) == dates.end()) dates.push_back(date);
        Store(name, file);
    }

    // Dates are year, month and day in one number, so dividing by 100 leaves the month and by
    // 10000 the year.
    bool Matches(std::uint32_t date) const {
        const auto period = static_cast<std::uint32_t>(Period());
        // The period is a month here and takes the year up to its end: 202405 takes 20240331
        // (202403 <= 202405, same year) but neither 20240610 nor 20231229.
        if (MarketWide()) return date / 100 <= period && date / 10000 == period / 100;
        // The period may be a year, a month or a day, told apart by its size alone: 2024, 202403
        // and 20240331 each take the date 20240331.
        return date / 10000 == period || date / 100 == period || date == period;
    }

    // The pattern goes along with the finished name because the viewer's tables are searched by
    // pattern, placeholders included: "%s_%d.F10" is the key, not the name with code and date
    // filled in.
    void FetchDatedFile(std::uint32_t date) {
        std::string_view pattern = "%s_%d.F10";
        if (Module() >= 162 && Module() <= 165) pattern = "%d_IndexBoard.F10";
        if (Module() == 166) pattern = "%d_IndexFinanceRank.F10";
        FetchChecked(FormatFileName(pattern, Code(), date), pattern);
    }

    // These files don't depend on the period, so they are asked for on each run of the plan; after
    // the first success the cached copy answers.
    void FetchExtraFiles() {
        for (std::string_view pattern : ExtraFiles()) {
            if (Stopped()) return;
            FetchChecked(FormatFileName(pattern, Code()), pattern);
        }
    }

    // Modules without extra files get an empty list, which makes FetchExtraFiles do nothing.
    std::vector<std::string_view> ExtraFiles() const {
        switch (Module()) {
            case 2: case 5: return {"%s_Last12.F10", "%s_NewChange.F10"};
            case 3: return {"%s_ChangeHistory.F10", "%s_ReportHistory.F10"};
            case 6: return {"%s_History.F10"};
            case 41: case 91: return {"%s_NewChange.F10"};
            case 43: case 44: case 54: return {"%s_Trend.F10"};
            default: return {};
        }
    }
};

// ---- Single-file plan ----

struct TSingleName {
    std::string_view Pattern;
    // An initializer_list doesn't own its numbers. They stay valid because the rows are
    // initialised in place in kSingleNames, which lives as long as the program.
    std::initializer_list<int> Modules;
};

// Pattern and the modules that use it. Each module stands in one row; a module added to a second
// row would fetch both files, since the plan doesn't stop at the first match.
const TSingleName kSingleNames[] = {
    {"%s_Manager.F10", {4, 38, 86}},   {"%s_Profits.F10", {7, 92}},     {"%s_Audit.F10", {9, 102}},
    {"%s_Trade.F10", {11, 103}},       {"%s_General.F10", {13, 35}},    {"%s_Bonus.F10", {14, 39, 93}},
    {"%s_Manage.F10", {30, 31}},       {"%s_Struct.F10", {40}},         {"%s_owner.F10", {55}},
    {"%s_Issue.F10", {57, 66, 84}},    {"%s_Issuer.F10", {62, 71}},     {"%s_Remain.F10", {63}},
    {"%s_Interest.F10", {72}},         {"%s_Pay.F10", {64, 73}},        {"%s_Rule.F10", {75}},
    {"%s_Info.F10", {77, 83, 85, 89}}, {"%s_Idea.F10", {78}},           {"%s_Kind.F10", {79}},
    {"%s_Change.F10", {88}},           {"IndexTrade.F10", {151, 152, 153, 154, 155}},
    {"IndexRank.F10", {156, 157, 158, 159, 160, 161}},
    {"%d_Content.F10", {175, 186}},    {"IndexNewStock.F10", {176, 177}},
};

class TSingleOfflineObject final : public TOfflineObject {
public:
    using TOfflineObject::TOfflineObject;

private:
    // Modules 22 and 101 name no file of their own: they fetch nothing.
    void RunPlan() override {
        // The 1 fills the number placeholder of "%d_Content.F10", the one pattern here that has
        // it, and so asks for document 1. The period plays no part in this plan.
        for (const auto& row : kSingleNames)
            for (int module : row.Modules)
                if (module == Module()) FetchChecked(FormatFileName(row.Pattern, Code(), 1), row.Pattern);
    }
};

// ---- Document plan ----

class TDocumentOfflieObject final : public TOfflineObject {
public:
    using TOfflineObject::TOfflineObject;

private:
    // Gets the title list, picks the titles whose date falls in the period and fetches each one's
    // document by its number. The list is an index file, so new titles show up once per run.
    void RunPlan() override {
        const std::string name = FormatFileName("%s_Titles.F10", Code());
        const TFetched file = GetFile(name, TFileKind::Index);
        if (file.Packed.empty()) return Fail();  // neither the server nor the cache has it
        const platform::Bytes content = Unpacked(file.Packed);
        // Content that doesn't unpack is not stored, which leaves an earlier cached list in place.
        if (content.empty()) {
            if (!file.FromCache) Fail();
            return;
        }
        f10::TStockGSWDTitleData titles;
        const auto header = f10::PeekHeader(content);
        // Shares and bonds have title files of different classes with their own loaders, but both
        // fill the same structure, so the loop below serves both.
        if (header && header->FileClass == 10) f10::TStockGSWDFile::LoadTitles(content, titles);
        if (header && header->FileClass == 44) f10::TDebt_ZQGGFile::LoadTitles(content, titles);
        // Stored before the documents are fetched, so a stop in the middle still leaves the list
        // in the cache.
        Store(name, file);
        const auto period = Period();
        for (const auto& title : titles.Titles) {
            if (Stopped()) return;
            // As in the date-list plan, the period may be a day, a month or a year: a title of
            // 20240515 is taken for 20240515, 202405 and 2024.
            if (title.Date == period || title.Date / 100 == period || title.Date / 10000 == period)
                FetchChecked(FormatFileName("%s_%d_Content.F10", Code(), title.DocumentNo), "%s_%d_Content.F10");
        }
    }
};

// ---- Issue-file plan (funds' first issue and expansion) ----

class TDataAndDocOfflineObject final : public TOfflineObject {
public:
    using TOfflineObject::TOfflineObject;

private:
    // The period is not looked at: the issue file names its documents itself, and the first of
    // them is taken. The issue file counts as content, so once cached it is not asked for again.
    void RunPlan() override {
        if (Module() != 36 && Module() != 37) return;
        const std::string name = FormatFileName("%s_Open.F10", Code());
        const TFetched file = GetFile(name, TFileKind::Content);
        if (file.Packed.empty()) {
            if (!file.FromCache) Fail();
            return;
        }
        const platform::Bytes content = Unpacked(file.Packed);
        const auto header = f10::PeekHeader(content);
        if (!header) {
            if (!file.FromCache) Fail();
            return;
        }
        std::int32_t number = 0;
        // The record kind decides which loader fits the content. Another kind leaves the number at
        // 0, and then the issue file is stored without a document.
        if (header->RecordKind == 53) {
            f10::TFundJJKMData info;
            f10::TFundJJKMFile::LoadInfo(content, info);
            if (!info.Documents.empty()) number = info.Documents.front().DocumentNo;
        } else if (header->RecordKind == 51) {
            f10::TFundSCFXData info;
            f10::TFundSCFXFile::LoadInfo(content, info);
            if (!info.Documents.empty()) number = info.Documents.front().DocumentNo;
        }
        Store(name, file);
        // 0 means that no document was named; asking for it would count a failure for a file that
        // nobody listed.
        if (number > 0 && !Stopped())
            FetchChecked(FormatFileName("%s_%d_Content.F10", Code(), number), "%s_%d_Content.F10");
    }
};

// ---- News plan ----

class TIndexNewsOffline final : public TOfflineObject {
public:
    using TOfflineObject::TOfflineObject;

private:
    // The file list tells which title pages exist, each page lists articles, and each article is a
    // file of its own. Without a usable file list the list stays empty and the plan still fetches
    // page 1.
    void RunPlan() override {
        f10::TNewsFileListData list;
        {
            const TFetched file = GetFile("FileList.F10", TFileKind::Index);
            const platform::Bytes content = Unpacked(file.Packed);
            const auto header = f10::PeekHeader(content);
            // All news files share class 81; the record kind tells the file list (96), a title
            // page (97) and an article (98) apart.
            if (header && header->FileClass == 81 && header->RecordKind == 96) {
                f10::TIndexNewsFile::LoadFileList(content, list);
                Store("FileList.F10", file);
            } else if (!file.FromCache) {
                Fail();
            }
        }
        std::vector<int> keys;
        for (const auto& entry : list.Periods) keys.push_back(entry.Period);
        // The list's period type decides how its keys are read, as months or as weeks; see
        // NewsPages.
        const auto pages = NewsPages(Module(), Period(), static_cast<int>(list.PeriodType), keys);
        for (int page : pages) {
            if (Stopped()) return;
            try {
                FetchPage(page);
            } catch (const std::exception&) {
                Fail();  // one page's error leaves the next page to follow
            }
        }
    }

    // Stores a title page and then fetches its articles in the order of the titles. An article
    // that can't be had is counted and the next one follows.
    void FetchPage(int page) {
        const std::string name = FormatFileName("Titles_%d.F10", {}, page);
        // The newest page changes; older pages are as fixed as their articles.
        const TFetched file = GetFile(name, page == 1 ? TFileKind::Index : TFileKind::Content);
        const platform::Bytes content = Unpacked(file.Packed);
        const auto header = f10::PeekHeader(content);
        if (!header || header->FileClass != 81 || header->RecordKind != 97) {
            if (!file.FromCache && !Stopped()) Fail();
            return;
        }
        f10::TTitlesData titles;
        f10::TIndexNewsFile::LoadTitles(content, titles);
        Store(name, file);  // the viewer asks for the page by its number, whatever the file says inside
        const int count = static_cast<int>(titles.Titles.size());
        for (int j = 0; j < count; ++j) {
            if (Stopped()) return;
            FetchArticle(titles.Titles[static_cast<std::size_t>(j)].ArticleNo);
            ReportProgress(count - 1, j + 2);
        }
    }

    // Articles are content files: one that is listed on several pages is downloaded for the first
    // and read from the cache for the others.
    void FetchArticle(std::int32_t number) {
        const std::string name = FormatFileName("%d_Content.F10", {}, number);
        const TFetched file = GetFile(name, TFileKind::Content);
        const platform::Bytes content = Unpacked(file.Packed);
        const auto header = f10::PeekHeader(content);
        if (!header || header->FileClass != 81 || header->RecordKind != 98) {
            if (!file.FromCache && !Stopped()) Fail();
            return;
        }
        Store(name, file);  // and for the article by the title row's number
    }
};

// The ISO 8601 week of a day, as year * 100 + week.
int IsoWeek(std::chrono::sys_days day) {
    using namespace std::chrono;
    const weekday wd{day};
    const int isoDay = wd.iso_encoding();  // Monday 1 .. Sunday 7
    // An ISO week belongs to the year of its Thursday. Friday 2021-01-01 has isoDay 5, so its
    // Thursday is 2020-12-31, 365 days after 1 January 2020: 365 / 7 + 1 = 53, giving 202053.
    const sys_days thursday = day + days{4 - isoDay};
    const year_month_day ymd{thursday};
    const sys_days yearStart = sys_days{ymd.year() / January / 1};
    const int week = static_cast<int>((thursday - yearStart).count() / 7 + 1);
    return static_cast<int>(ymd.year()) * 100 + week;
}

}  // namespace

// ---- Session ----

TOfflineSession::TOfflineSession(std::string baseUrl, const common::ICommonConfigCenter* config, bool online)
    : baseUrl_(std::move(baseUrl)), config_(config), online_(online) {}

// Each download object gets a downloader of its own, so disconnecting it on a stop cuts that
// object's transfer and no other's.
std::unique_ptr<common::THttpBlockDownCenter> TOfflineSession::NewDownloader() const {
    return f10::NewOfflineDownloader(config_);
}

// The path is marked when it is asked for, not when the download succeeds, so a failed refresh
// isn't repeated in the same run while a cached copy can answer. The lock lets objects on
// different threads share the set.
bool TOfflineSession::FirstAskInRun(const std::string& relative) {
    std::lock_guard lock(mutex_);
    return refreshed_.insert(relative).second;
}

// ---- Base object ----

TOfflineObject::TOfflineObject(const TOfflineModule& module, TOfflineSession& session)
    : module_(module), session_(session), downloader_(session.NewDownloader()) {}

TOfflineObject::~TOfflineObject() = default;

void TOfflineObject::SetStopped(bool stopped) {
    // The flag goes up before the connection is cut, so the plan, when its transfer breaks off,
    // already sees the stop and Fail doesn't count it.
    stopped_ = stopped;
    if (stopped) downloader_->Disconnect();
}

// A stop that came before the download (from another thread) is kept: the object is new for
// each module, so there is no earlier stop to clear.
void TOfflineObject::Download() {
    // An empty code is let through, as market-wide modules and news have none. A code that is
    // given but not usable ends the run quietly, with no failure counted.
    if (!Code().empty() && !CodeUsable()) return;
    RunPlan();
}

// Six zeros are the code table's placeholder, no security: the viewer never keeps its files.
bool TOfflineObject::CodeUsable() const { return common::IsSafeCodeText(code_) && code_ != "000000"; }

// The same relative path names the file below the cache root and on the server, which keeps the
// two trees alike.
std::string TOfflineObject::Relative(const std::string& name) const {
    return common::F10RelativePath(module_.Folder, code_, name);
}

// Tries the cache, then the server, then the cache again if a refresh brought nothing. FromCache
// tells the caller where the bytes came from, and with that whether to store them and whether bad
// content is a failure.
TOfflineObject::TFetched TOfflineObject::GetFile(const std::string& name, TFileKind kind) {
    TFetched fetched;
    const std::string relative = Relative(name);
    const fs::path local = common::F10CacheFile(relative);
    auto fromCache = [&] {
        std::string bytes;
        if (!platform::ReadWholeFile(local, bytes)) return false;  // a failing disk is a missing file
        fetched.Packed.assign(bytes.begin(), bytes.end());
        fetched.FromCache = !fetched.Packed.empty();
        return fetched.FromCache;
    };
    std::error_code ec;
    const bool cached = fs::is_regular_file(local, ec);
    // FirstAskInRun must stay last: it marks the path as a side effect, and the tests before it
    // keep content files and off-line runs from marking anything.
    const bool refresh = kind == TFileKind::Index && session_.Online() && session_.FirstAskInRun(relative);
    // An empty or unreadable cached file makes fromCache return false, and the file is then
    // downloaded as if it were not there. Being off line suppresses refreshes, not the download of
    // a file that is absent from the cache.
    if (cached && !refresh && fromCache()) return fetched;
    if (Stopped()) return fetched;
    platform::MemoryStream stream;
    downloader_->Download(common::F10RemoteAddress(session_.BaseURL(), relative), stream);
    fetched.Packed = stream.TakeData();
    fetched.FromCache = false;
    // Serves the old copy when the refresh failed. FromCache becomes true again, so the copy isn't
    // written back.
    if (fetched.Packed.empty() && cached) fromCache();
    return fetched;
}

bool TOfflineObject::Store(const std::string& name, const TFetched& file) {
    // Having nothing to write counts as success.
    if (file.FromCache || file.Packed.empty()) return true;
    const fs::path target = common::F10CacheFile(Relative(name));
    // The temporary file lies in the target's own folder, so the rename stays on one volume and a
    // reader sees either the old file or the complete new one.
    const fs::path temporary = target.string() + ".part";
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    {
        // The inner block closes the stream before the rename; Windows refuses to rename a file
        // that is still open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.Packed.data()), static_cast<std::streamsize>(file.Packed.size()));
        // The stream keeps its error state, so this one test also catches a failed open or write.
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temporary, target, ec);
    if (ec) {
        // Reuses `ec`, which is fine as the failure is already decided; whether the leftover could
        // be removed changes nothing.
        fs::remove(temporary, ec);
        session_.CountFailure();
        return false;
    }
    return true;
}

// A cached copy ends the job without being unpacked. Fresh bytes are stored after the check;
// refused ones leave no file behind, so a later run asks the server again.
void TOfflineObject::FetchChecked(const std::string& name, std::string_view pattern) {
    const TFetched file = GetFile(name, TFileKind::Content);
    if (file.FromCache) return;
    if (file.Packed.empty() || !Carries(file.Packed, ExpectedOf(module_.Folder, pattern))) {
        Fail();
        return;
    }
    Store(name, file);
}

// A transfer cut by a stop looks like a missing file, so nothing is counted once the stop flag is
// up.
void TOfflineObject::Fail() {
    if (!Stopped()) session_.CountFailure();
}

void TOfflineObject::ReportProgress(int maximum, int position) const {
    // Runs on the thread that called Download, between two articles; a slow callback slows the
    // plan.
    if (onProgress_) onProgress_(maximum, position);
}

// The object keeps references to the table row and the session, so both must outlive it.
std::unique_ptr<TOfflineObject> OfflineModuleFactory(int module, TOfflineSession& session) {
    const TOfflineModule* row = FindOfflineModule(module);
    if (!row) return nullptr;
    switch (row->Plan) {
        case TPlanKind::DateList: return std::make_unique<TWithDateListOfflineObject>(*row, session);
        case TPlanKind::Single: return std::make_unique<TSingleOfflineObject>(*row, session);
        case TPlanKind::Documents: return std::make_unique<TDocumentOfflieObject>(*row, session);
        case TPlanKind::DataAndDoc: return std::make_unique<TDataAndDocOfflineObject>(*row, session);
        case TPlanKind::News: return std::make_unique<TIndexNewsOffline>(*row, session);
    }
    return nullptr;
}

// Channels in the list below take a year as period, the others a month. Mode 2 means month keys
// and mode 1 week keys; with another mode page 1 stands alone.
std::vector<int> NewsPages(int module, int period, int mode, const std::vector<int>& keys) {
    std::vector<int> pages{1};
    constexpr int kYearChannels[] = {27, 28, 53, 61, 70, 76, 81, 82};
    const bool byYear = std::find(std::begin(kYearChannels), std::end(kYearChannels), module) != std::end(kYearChannels);
    if (byYear) {
        if (mode == 1 || mode == 2)
            for (int key : keys)
                if (key / 100 == period) pages.push_back(key);
        return pages;
    }
    if (mode == 2) {
        // The month is its own page number. It isn't looked up in `keys`, so a month the server
        // lacks shows as a failed page.
        pages.push_back(period);
    } else if (mode == 1) {
        using namespace std::chrono;
        const int y = period / 100;
        const unsigned m = static_cast<unsigned>(period % 100);
        // A period without a valid month keeps page 1 and skips the calendar arithmetic, which
        // needs a real month.
        if (m < 1 || m > 12) return pages;
        const year_month ym{year{y}, month{m}};
        // Weeks of the month's first and last day. A week that spans two months is taken for both:
        // 202448 holds 25 November to 1 December 2024.
        int low = IsoWeek(sys_days{ym / 1});
        int high = IsoWeek(sys_days{ym / last});
        // The first days of January may lie in the last week of the year before, the last days of
        // December in week 1 of the next: a month keeps to the weeks of its own year.
        if (low / 100 < y) low = y * 100 + 1;
        // 28 December lies in the last ISO week of its year. For 202412 the 31st gives 202501, so
        // `high` becomes 202452 and the range is 202448 to 202452. For 202101 `low` moves from
        // 202053 to 202101.
        if (high / 100 > y) high = IsoWeek(sys_days{year{y} / December / 28});
        for (int key : keys)
            if (key >= low && key <= high) pages.push_back(key);
    }
    return pages;
}

}  // namespace stashel
