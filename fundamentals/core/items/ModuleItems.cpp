// The generic dated-report and single-file data items.
#include "fundamentals/core/items/ModuleItems.h"

namespace f10 {
// Fetches a module's files by its TModuleFiles row and turns the answers into records and page
// events, for a dated module and for a single-file one. Setting a security computes the folders
// and queues the first requests; a dated report waits until SelectDate names its date. Answers
// come back through ParseData, which tells date list, report and side files apart by the header's
// record kind, publishes the record and then fires its event. The paths asked for last, kept under
// state_, decide in IsStale which answers still count. Handlers have their own mutex, and neither
// lock is held during a fetch, a decode or a handler.
void FireItemEvent(std::mutex& mutex, const TF10DataItem::TItemEvent& event, TF10DataItem& sender) {
    TF10DataItem::TItemEvent handler;
    {
        // Copied under the lock but run after its release: a handler may set the item's events
        // itself, which locks the same mutex and would deadlock otherwise.
        std::lock_guard lock(mutex);
        handler = event;
    }
    if (!handler) return;
    try {
        handler(sender);
    } catch (...) {
        // A page's handler must not break the item's work.
    }
}

// One pass from left to right, so inserted text is not searched for marks again. "%s_%d.F10" with
// code "ABC" and number 20231231 gives "ABC_20231231.F10". A '%' before another character, or at
// the very end, is copied as it stands.
std::string FormatFileName(std::string_view pattern, std::string_view code, std::int64_t number) {
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            name += pattern[i + 1] == 's' ? std::string(code) : std::to_string(number);
            ++i;
        } else {
            name += pattern[i];
        }
    }
    return name;
}

// ---- Dated-report module ----

TDatedReportItemBase::TDatedReportItemBase(const TModuleFiles& files)
    : files_(files),
      dateListFile_(files.DateListFile),
      sidePaths_(files.Sides.size()),
      onSideReady_(files.Sides.size()) {
    // Own copies of the names, since SetSideFile may replace them. The same index addresses a side
    // in files_.Sides, sideFiles_, sidePaths_ and onSideReady_.
    for (const TSideFile& side : files.Sides) sideFiles_.emplace_back(side.Name);
}

TDatedReportItemBase::TDatedReportItemBase(common::THttpDownCenter& centre, const TModuleFiles& files)
    : TF10DataItem(centre),
      files_(files),
      dateListFile_(files.DateListFile),
      sidePaths_(files.Sides.size()),
      onSideReady_(files.Sides.size()) {
    for (const TSideFile& side : files.Sides) sideFiles_.emplace_back(side.Name);
}

// The base takes the security first, because Start builds folders and file names from it. Set the
// page's events before this call: Start already fires the side events while emptying the sides.
void TDatedReportItemBase::SetInnerCode(std::int64_t innerCode) {
    TF10DataItem::SetInnerCode(innerCode);
    Start();
}

void TDatedReportItemBase::SetCode(std::string_view codeText) {
    TF10DataItem::SetCode(codeText);
    Start();
}

void TDatedReportItemBase::Start() {
    if (!SetFolders(files_.Folder, files_.PerSecurity)) {
        SetStatus(kStatusEmpty);  // a code text that cannot name a file: nothing to ask for
        return;
    }
    RequestDateList(false);
    // Sides marked AfterDates are left out here; ParseData asks for them once the date list is
    // decoded.
    for (std::size_t i = 0; i < files_.Sides.size(); ++i)
        if (!files_.Sides[i].AfterDates) RequestSide(i);
}

void TDatedReportItemBase::Clear() {
    std::string dateList, report;
    // One blank string per side, so that the swap leaves sidePaths_ blank at full length and it
    // can still be indexed.
    std::vector<std::string> sides(files_.Sides.size());
    {
        std::lock_guard lock(state_);
        // With the date at 0 a later Refresh asks for no report until SelectDate is called again.
        date_ = 0;
        datesTaken_ = false;
        // Once the paths are blank, IsStale reports answers still under way for them as stale, so
        // they cannot refill what is emptied below.
        dateList.swap(dateListPath_);
        report.swap(reportPath_);
        sides.swap(sidePaths_);
        sidePaths_.resize(files_.Sides.size());
    }
    ForgetShown(dateList);
    ForgetShown(report);
    // Records are reset before their events fire, so a handler that reads them at once finds them
    // empty.
    dates_.Reset();
    FireDatesReady();
    ClearReport();
    FireDataReady();
    for (std::size_t i = 0; i < sides.size(); ++i) {
        ForgetShown(sides[i]);
        ClearSide(i);
        FireSideReady(i);
    }
}

void TDatedReportItemBase::Refresh() {
    if (LocalFolder().empty()) return;
    bool datesTaken = false;
    {
        // Read into a local because RequestDateList takes state_ itself.
        std::lock_guard lock(state_);
        datesTaken = datesTaken_;
    }
    // Without its date list the page has no report to refresh and would keep its failure.
    if (!datesTaken) RequestDateList(true);
    const std::uint32_t date = CurrentDate();
    if (date != 0) RequestReport(date, true);
    for (std::size_t i = 0; i < files_.Sides.size(); ++i)
        if (files_.Sides[i].Refreshed) FetchSide(i, true);
}

void TDatedReportItemBase::SetOnSideReady(std::size_t index, TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    if (index < onSideReady_.size()) onSideReady_[index] = std::move(handler);
}

void TDatedReportItemBase::SetDateListFile(std::string_view pattern) {
    {
        std::lock_guard lock(state_);
        if (dateListFile_ == pattern) return;
        dateListFile_ = pattern;
    }
    // Before a security is set only the name is kept; Start uses it later.
    if (!LocalFolder().empty()) RequestDateList(false);
}

void TDatedReportItemBase::SetSideFile(std::size_t index, std::string_view pattern) {
    if (index >= files_.Sides.size()) return;
    {
        std::lock_guard lock(state_);
        if (sideFiles_[index] == pattern) return;
        sideFiles_[index] = pattern;
    }
    if (!LocalFolder().empty()) RequestSide(index);
}

void TDatedReportItemBase::RequestSide(std::size_t index) { FetchSide(index, false); }

// Empties the side even when forced, unlike RequestReport, which keeps the shown report during a
// refresh.
void TDatedReportItemBase::FetchSide(std::size_t index, bool force) {
    if (index >= files_.Sides.size()) return;
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    std::string pattern;
    {
        std::lock_guard lock(state_);
        pattern = sideFiles_[index];
    }
    const std::string name = FormatFileName(pattern, CodeText());
    const std::string path = folder + name;
    std::string previous;
    {
        // The new path must be in place before FetchFile, or IsStale would turn its answer away.
        // From here on an answer for the previous path is stale.
        std::lock_guard lock(state_);
        previous.swap(sidePaths_[index]);
        sidePaths_[index] = path;
    }
    ForgetShown(previous);
    ForgetShown(path);
    ClearSide(index);
    FireSideReady(index);
    FetchFile(kFetchFresh, path, force, RemoteFolder() + name);
}

// The date is not checked against the list, and choosing the current date again empties the report
// and requests it anew.
void TDatedReportItemBase::SelectDate(std::uint32_t date) {
    if (date == 0) return;
    {
        std::lock_guard lock(state_);
        date_ = date;
    }
    RequestReport(date, false);
}

std::uint32_t TDatedReportItemBase::CurrentDate() const {
    std::lock_guard lock(state_);
    return date_;
}

void TDatedReportItemBase::SetOnDatesReady(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onDatesReady_ = std::move(handler);
}

void TDatedReportItemBase::SetOnDataReady(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onDataReady_ = std::move(handler);
}

void TDatedReportItemBase::RequestDateList(bool force) {
    std::string pattern;
    {
        std::lock_guard lock(state_);
        pattern = dateListFile_;
    }
    const std::string name = FormatFileName(pattern, CodeText());
    const std::string path = LocalFolder() + name;
    {
        std::lock_guard lock(state_);
        dateListPath_ = path;
        // Stays false until ParseData decodes a list, which is how Refresh knows that the list is
        // still owed. The dates shown are left alone.
        datesTaken_ = false;
    }
    FetchFile(kFetchFresh, path, force, RemoteFolder() + name);
}

void TDatedReportItemBase::RequestReport(std::uint32_t date, bool force) {
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    const std::string name = FormatFileName(files_.DataFile, CodeText(), date);
    const std::string path = folder + name;
    std::string previous;
    {
        std::lock_guard lock(state_);
        previous = reportPath_;
        reportPath_ = path;  // from here on an answer for another date is superseded
    }
    // A newly chosen date must not show the old date's report, so it is emptied first. A refresh
    // keeps it on screen until the answer comes.
    if (!force) {
        ForgetShown(previous);
        ForgetShown(path);
        ClearReport();
        FireDataReady();
    }
    FetchFile(ReportMode(date), path, force, RemoteFolder() + name);
}

// Picks the fetch mode; the first matching rule wins. Dates are read as year, month, day in one
// number: with FreshLatestHalfYear alone and 20240630 first in the list, 20240630 % 10000 is 630,
// so it is fetched fresh. 20240331 gives 331 and 20231231 further down is not the latest, so both
// try the cache first.
std::uint8_t TDatedReportItemBase::ReportMode(std::uint32_t date) const {
    if (files_.ReportCacheThenFresh) return kFetchCacheThenFresh;
    const auto dates = dates_.Get();
    // While no list has arrived no date counts as the latest, and both fresh rules are passed
    // over.
    const bool latest = !dates->Dates.empty() && dates->Dates.front() == date;
    if (files_.FreshLatest && latest) return kFetchFresh;
    if (!files_.FreshLatestHalfYear) return kFetchCacheFirst;
    const bool halfYear = date % 10000 == 630 || date % 10000 == 1231;
    return latest && halfYear ? kFetchFresh : kFetchCacheFirst;
}

bool TDatedReportItemBase::ParseData(std::span<const std::uint8_t> content) {
    const auto header = PeekHeader(content);
    if (!header || header->FileClass != files_.FileClass) return false;
    // Kind 0 is the date list and is tested first, so DataKind and the side kinds must be other
    // values, and distinct from one another, for their files to reach their decoders.
    if (header->RecordKind == 0) {
        auto dates = std::make_shared<TF10DateListRec>();
        LoadDateList(content, *dates);
        // Worked out before Publish, which is handed the pointer by move.
        const bool empty = dates->Dates.empty() || (files_.DateStampStatus && dates->Stamp == 0);
        dates_.Publish(std::move(dates));
        {
            std::lock_guard lock(state_);
            datesTaken_ = true;
        }
        // A list with dates leaves the status alone; the report's own answer sets it.
        if (empty) SetStatus(kStatusEmpty);
        // These sides are emptied and requested before the dates event, so their side events reach
        // the page first.
        for (std::size_t i = 0; i < files_.Sides.size(); ++i)
            if (files_.Sides[i].AfterDates) RequestSide(i);
        FireDatesReady();
        return true;
    }
    if (header->RecordKind == files_.DataKind) {
        const bool hasData = DecodeReport(content);
        // A report without data is still a decoded file: the status turns to empty, but the result
        // is true.
        SetStatus(hasData ? kStatusData : kStatusEmpty);
        FireDataReady();
        return true;
    }
    // Side files leave the item's status as it is; only their own event fires.
    for (std::size_t i = 0; i < files_.Sides.size(); ++i) {
        if (header->RecordKind != files_.Sides[i].Kind) continue;
        DecodeSide(i, content);
        FireSideReady(i);
        return true;
    }
    return false;
}

// Must admit the same kinds that ParseData handles, so a new kind of file has to be added in both.
bool TDatedReportItemBase::Accepts(const TF10FileHeader& header) const {
    if (header.FileClass != files_.FileClass) return false;
    if (header.RecordKind == 0 || header.RecordKind == files_.DataKind) return true;
    for (const TSideFile& side : files_.Sides)
        if (header.RecordKind == side.Kind) return true;
    return false;
}

// Compares whole paths. After a change from 20231231 to 20230630 the first report's path no longer
// equals reportPath_ and its answer is stale; choosing 20231231 again makes it welcome once more.
bool TDatedReportItemBase::IsStale(const std::string& localPath) const {
    std::lock_guard lock(state_);
    // Tested first because paths not yet asked for are blank too and would match a blank argument.
    if (localPath.empty()) return true;
    if (localPath == dateListPath_ || localPath == reportPath_) return false;
    for (const std::string& side : sidePaths_)
        if (localPath == side) return false;
    return true;
}

void TDatedReportItemBase::FireDatesReady() { FireItemEvent(pageEventsMutex_, onDatesReady_, *this); }
void TDatedReportItemBase::FireDataReady() { FireItemEvent(pageEventsMutex_, onDataReady_, *this); }
void TDatedReportItemBase::FireSideReady(std::size_t index) {
    TItemEvent handler;
    {
        // Only the copy is made under this lock: FireItemEvent locks the same mutex again, so it
        // must be free by then.
        std::lock_guard lock(pageEventsMutex_);
        if (index < onSideReady_.size()) handler = onSideReady_[index];
    }
    FireItemEvent(pageEventsMutex_, handler, *this);
}

// ---- Single-file module ----

TSingleFileItemBase::TSingleFileItemBase(const TModuleFiles& files) : files_(files) {}

TSingleFileItemBase::TSingleFileItemBase(common::THttpDownCenter& centre, const TModuleFiles& files)
    : TF10DataItem(centre), files_(files) {}

void TSingleFileItemBase::SetInnerCode(std::int64_t innerCode) {
    TF10DataItem::SetInnerCode(innerCode);
    Start();
}

void TSingleFileItemBase::SetCode(std::string_view codeText) {
    TF10DataItem::SetCode(codeText);
    Start();
}

// As in the dated module, a code text that gives no folder ends with the empty status and no
// request.
void TSingleFileItemBase::Start() {
    if (!SetFolders(files_.Folder, files_.PerSecurity)) {
        SetStatus(kStatusEmpty);
        return;
    }
    RequestFile(false);
}

void TSingleFileItemBase::Clear() {
    // The path is rebuilt from the security set now, as this class remembers no path of its own.
    ForgetShown(LocalFolder() + FormatFileName(files_.DataFile, CodeText()));
    ClearRecord();
    FireDataReady();
}

void TSingleFileItemBase::Refresh() {
    // No folder means no security has been set, so there is nothing to fetch.
    if (!LocalFolder().empty()) RequestFile(true);
}

void TSingleFileItemBase::SetOnDataReady(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onDataReady_ = std::move(handler);
}

// SingleFileMode chooses between cache and server; `force` marks a refresh.
void TSingleFileItemBase::RequestFile(bool force) {
    const std::string name = FormatFileName(files_.DataFile, CodeText());
    FetchFile(files_.SingleFileMode, LocalFolder() + name, force, RemoteFolder() + name);
}

bool TSingleFileItemBase::ParseData(std::span<const std::uint8_t> content) {
    const auto header = PeekHeader(content);
    if (!header || !Accepts(*header)) return false;
    // DecodeRecord publishes the record before the status and the event, so a handler finds the
    // new record in place.
    const bool hasData = DecodeRecord(content);
    SetStatus(hasData ? kStatusData : kStatusEmpty);
    FireDataReady();
    return true;
}

bool TSingleFileItemBase::Accepts(const TF10FileHeader& header) const {
    return header.FileClass == files_.FileClass && header.RecordKind == files_.DataKind;
}

void TSingleFileItemBase::FireDataReady() { FireItemEvent(pageEventsMutex_, onDataReady_, *this); }

}  // namespace f10
