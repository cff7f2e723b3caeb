// The download centres of the fundamentals deliverables and their singletons.
#include "fundamentals/core/download/F10DownCentres.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <string_view>

#include "fundamentals/core/decoders/StatementFiles.h"

namespace f10 {
namespace {

// One lazily created object per deliverable. Get and Free come from the user-interface thread;
// the lock only keeps a stray call from another thread from tearing the pointer.
template <typename T>
class Singleton {
public:
    // The first call, or the first after Free, builds the object while the mutex is held.
    // std::mutex is not recursive, so make must not call Get or Free on the same singleton. The
    // reference returned dangles once Free has run.
    template <typename Make>
    T& Get(Make make) {
        std::lock_guard lock(mutex_);
        if (!object_) object_ = make();
        return *object_;
    }
    void Free() {
        std::unique_ptr<T> object;
        {
            std::lock_guard lock(mutex_);
            object.swap(object_);
        }
        // Destroyed outside the lock: a centre joins its worker, whose callbacks may call Get.
    }

private:
    std::mutex mutex_;
    std::unique_ptr<T> object_;
};

Singleton<common::THttpDownCenter> g_viewerCentre;
Singleton<common::THttpBlockDownCenter> g_viewerBlockCentre;
Singleton<TTextViewDownCenter> g_textViewCentre;

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char may
               // hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    // Without the length test the subtraction would wrap for a short text and substr would throw.
    return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

// "<code>_<date>.F10": one report date's file of the security.
bool IsReportName(std::string_view name, std::string_view code) {
    // The 5 covers the underscore and the four characters of ".F10"; the length test leaves at
    // least one character for the date and keeps name[code.size()] in range. For code 600000 and
    // name 600000_20231231.F10 the date has 19 - 6 - 5 = 8 characters. The ending is not tested
    // here: PageFileBound has done so before the call.
    if (code.empty() || name.size() <= code.size() + 5 || !name.starts_with(code) || name[code.size()] != '_')
        return false;
    const std::string_view date = name.substr(code.size() + 1, name.size() - code.size() - 5);
    return std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

common::THttpClientOptions F10ClientOptions() {
    common::THttpClientOptions options;
    options.ReadTimeout = std::chrono::milliseconds(5000);
    return options;
}

std::uint64_t PageFileBound(const std::string& url) {
    std::string_view path(url);
    path = path.substr(0, path.find_first_of("?#"));
    // The last three parts of the path: module, security, file name.
    std::array<std::string_view, 3> parts{};
    // Filled from the back: name, security, module. The path x/ABC/600000/DateList.F10 gives
    // DateList.F10, 600000 and ABC; once the slashes run out, the parts still to fill are empty.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const std::size_t slash = path.rfind('/');
        *part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    const auto [module, security, name] = parts;
    if (!EndsWithNoCase(name, ".F10")) return 0;
    // Date lists are matched by their ending, whatever the module. Their 262157 plain bytes give a
    // bound of 4 + 262157 + 64 + 16 + 0 + 13 = 262254.
    for (std::string_view list : {"DateList.F10", "_ChangeDates.F10", "_ReportDates.F10", "GGFAList.F10"})
        if (EndsWithNoCase(name, list)) return PackedSizeBound(kMaxDateListFileSize);
    for (TStatement statement : {TStatement::Income, TStatement::BalanceSheet, TStatement::CashFlow}) {
        const std::string_view folder = StatementFiles(statement).Folder;
        // The last part of the folder is compared; without a slash rfind gives npos, and npos + 1
        // is 0, so the whole folder is taken. A name in a statement folder that is no report name
        // falls through to the general bound.
        if (EqualNoCase(module, folder.substr(folder.rfind('/') + 1)) && IsReportName(name, security))
            return kMaxPackedReportSize;
    }
    return kMaxPackedPageFileSize;
}

common::THttpClientOptions PageClientOptions() {
    common::THttpClientOptions options = F10ClientOptions();
    options.BodyBoundOf = PageFileBound;
    return options;
}

common::THttpClientOptions ReportClientOptions() {
    using std::chrono::milliseconds;
    // Starts from the defaults, not from F10ClientOptions, so a change there does not reach the
    // reports.
    common::THttpClientOptions options;
    options.ReadTimeout = milliseconds(5000);
    options.MaxFruitlessResumes = 0;  // a stall that brought nothing ends the report
    options.ConnectTimeout = milliseconds(5000);
    options.MaxBodyBytes = kMaxPackedReportSize;
    options.DeadlineBase = milliseconds(5000);
    // At this rate the largest body allowed, 204800 bytes, adds 50 s to the 5 s base: 55 s, still
    // under the 60 s lifetime.
    options.DeadlineBytesPerSecond = 4096;
    options.MaxLifetime = milliseconds(60000);
    return options;
}

common::THttpConfigSource ProcessConfigSource() {
    return common::HttpConfigFrom(std::shared_ptr<common::ISetwellCenter>(common::CreateSetwellCenterObject()));
}

common::THttpDownCenter& THttpDownCenterFactory::GetHttpDownCenter() {
    return g_viewerCentre.Get(
        [] { return std::make_unique<common::THttpDownCenter>(ProcessConfigSource(), PageClientOptions()); });
}

void THttpDownCenterFactory::FreeHttpDownCenter() { g_viewerCentre.Free(); }

common::THttpBlockDownCenter& THttpBlockDownCenterFactory::GetHttpBlockDownCenter() {
    return g_viewerBlockCentre.Get([] { return std::make_unique<common::THttpBlockDownCenter>(ReportClientOptions()); });
}

void THttpBlockDownCenterFactory::FreeHttpBlockDownCenter() { g_viewerBlockCentre.Free(); }

TTextViewDownCenter::TTextViewDownCenter(common::THttpConfigSource config, common::THttpClientOptions options)
    : centre_(std::move(config), options) {}

TTextViewDownCenter& TTextViewDownCenter::Get() {
    return g_textViewCentre.Get(
        [] { return std::make_unique<TTextViewDownCenter>(ProcessConfigSource(), F10ClientOptions()); });
}

void TTextViewDownCenter::Free() { g_textViewCentre.Free(); }

std::unique_ptr<common::THttpBlockDownCenter> NewOfflineDownloader(const common::ICommonConfigCenter* config) {
    auto centre = std::make_unique<common::THttpBlockDownCenter>(F10ClientOptions());
    if (config) centre->SetConfig(common::HttpConfigFrom(config));
    return centre;
}

}  // namespace f10
