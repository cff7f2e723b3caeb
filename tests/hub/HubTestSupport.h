// Helpers for hub tests: root folders, hubs and waits.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/Bytes.h"

namespace hubtest {

// Bytes written by hand: each piece a list of byte values, joined in order.
inline platform::Bytes Join(std::initializer_list<platform::Bytes> pieces) {
    platform::Bytes all;
    for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}
inline platform::Bytes Zeros(std::size_t n) { return platform::Bytes(n, 0); }
inline platform::Bytes I32(std::int32_t v) {
    platform::Bytes b;
    platform::ByteWriter(b).I32(v);
    return b;
}

// While alive, files of the process cannot grow past `bytes`: writing more fails (EFBIG) instead
// of raising SIGXFSZ. Lets a test make a write fail even when it runs as root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_{};
};

}  // namespace hubtest
