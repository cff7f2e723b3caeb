// The download centres of the fundamentals deliverables and their singletons.
#include "fundamentals/core/download/F10DownCentres.h"

#include <mutex>

namespace f10 {
namespace {

// One lazily created object per deliverable. Get and Free come from the user-interface thread;
// the lock only keeps a stray call from another thread from tearing the pointer.
template <typename T>
class Singleton {
public:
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

}  // namespace

common::THttpClientOptions F10ClientOptions() {
    common::THttpClientOptions options;
    options.ReadTimeout = std::chrono::milliseconds(5000);
    return options;
}

common::THttpClientOptions ReportClientOptions() {
    using std::chrono::milliseconds;
    common::THttpClientOptions options;
    options.ReadTimeout = milliseconds(5000);
    options.MaxFruitlessResumes = 0;  // a stall that brought nothing ends the report
    options.ConnectTimeout = milliseconds(5000);
    options.MaxBodyBytes = kMaxPackedReportSize;
    options.DeadlineBase = milliseconds(5000);
    options.DeadlineBytesPerSecond = 4096;
    options.MaxLifetime = milliseconds(60000);
    return options;
}

common::THttpConfigSource ProcessConfigSource() {
    return common::HttpConfigFrom(std::shared_ptr<common::ISetwellCenter>(common::CreateSetwellCenterObject()));
}

common::THttpDownCenter& THttpDownCenterFactory::GetHttpDownCenter() {
    return g_viewerCentre.Get(
        [] { return std::make_unique<common::THttpDownCenter>(ProcessConfigSource(), F10ClientOptions()); });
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
