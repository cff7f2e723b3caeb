// The shared blocking download centre and its downloads beside the message loop.
#include "quote/shell/SharedDownload.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/WindowMessages.h"

namespace velmora {

common::THttpBlockDownCenter& SharedBlockDownCenter() {
    // Never destroyed: a download thread may still hold it while the program ends.
    static auto* shared = new common::THttpBlockDownCenter();
    return *shared;
}

QByteArray BlockDownload(common::THttpBlockDownCenter& centre, const std::string& address,
                         common::THttpConfigSource config,
                         const std::function<void(std::int64_t, std::int64_t)>& progress) {
    static std::mutex busy;
    std::unique_lock lock(busy, std::try_to_lock);
    if (!lock) return {};
    struct Transfer {
        platform::MemoryStream stream;
        std::atomic<std::int64_t> expected{0}, received{0};
        std::atomic<bool> done{false};
    };
    auto transfer = std::make_shared<Transfer>();
    centre.SetConfig(std::move(config));
    centre.OnWorkBegin = [transfer](common::TWorkMode, std::int64_t maximum) {
        transfer->expected = maximum;
        transfer->received = 0;
    };
    centre.OnWork = [transfer](common::TWorkMode, std::int64_t count) { transfer->received = count; };
    centre.OnWorkEnd = nullptr;
    std::thread worker([&centre, address, transfer] {
        centre.Download(address, transfer->stream);
        transfer->done = true;
    });
    // The centre's own bounds end every transfer; the wait needs none of its own.
    platform::PumpMessagesUntil(
        [&] {
            if (progress) progress(transfer->expected.load(), transfer->received.load());
            return transfer->done.load();
        },
        std::chrono::hours(24));
    worker.join();
    centre.OnWorkBegin = nullptr;
    centre.OnWork = nullptr;
    const auto& bytes = transfer->stream.Data();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace velmora
