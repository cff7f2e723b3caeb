// Trace lines appended to the channel's log file.
#include "quote/hub/DebugLog.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/Paths.h"

namespace velmora {

// Appends time-stamped lines to a log file, one at a time behind a shared mutex, while the plain
// trace call discards its text.
void DebugLog(std::string_view) {}

void DebugLogToFile(std::string_view text) {
    static std::mutex lock;
    try {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);

        std::lock_guard guard(lock);
        std::FILE* file = std::fopen(platform::LocalPath("zorv2.log").c_str(), "ab");
        if (!file) return;
        // The view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(file, "%s\t%.*s\r\n", stamp, static_cast<int>(text.size()), text.data());
        std::fclose(file);
    } catch (...) {
    }
}

}  // namespace velmora
