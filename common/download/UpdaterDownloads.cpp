// The updater's blocking downloads: longer read waits, the configuration's proxy.
#include "common/download/UpdaterDownloads.h"

namespace common {

THttpClientOptions UpdaterHttpOptions() {
    THttpClientOptions options;
    options.ReadTimeout = std::chrono::milliseconds(10000);
    return options;
}

std::unique_ptr<THttpBlockDownCenter> CreateUpdaterDownCenter(const ICommonConfigCenter* config,
                                                              THttpClientOptions options) {
    auto center = std::make_unique<THttpBlockDownCenter>(options);
    if (config) center->SetConfig(HttpConfigFrom(config));
    return center;
}

}  // namespace common
