// Which base-data downloads are open, failed or given up.

#include "quote/hub/basedata/BaseDataProgress.h"

namespace velmora {

// Retries is reset only when the entry was idle. A repeat of a failed download therefore keeps its
// count, and the limit in TakeForRetry holds across several re-logins.
void TBaseDataProgress::Started(TBaseDownload download, platform::WindowHandle window) {
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(download)];
    if (e.Now == State::Idle) e.Retries = 0;
    e.Now = State::Running;
    e.Window = window;
}

void TBaseDataProgress::Finished(TBaseDownload download, bool stored) {
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(download)];
    // Without this check a late reply would reopen an entry that TakeForRetry, GiveUpFailed or
    // Clear had closed.
    if (e.Now == State::Idle) return;  // given up meanwhile
    e.Now = stored ? State::Idle : State::Failed;
}

std::vector<TBaseDataProgress::Open> TBaseDataProgress::TakeForRetry(int maxRetries, int& givenUp) {
    std::lock_guard guard(lock_);
    std::vector<Open> open;
    givenUp = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.Now == State::Idle) continue;
        // Only a download that failed uses up a retry; one dropped unsent from the queue had none.
        if (e.Now == State::Failed) {
            // With maxRetries 2, the first two failures raise Retries to 1 and 2 and are handed
            // out; the third finds 2 >= 2 and is closed.
            if (e.Retries >= maxRetries) {
                e.Now = State::Idle;
                ++givenUp;
                continue;
            }
            ++e.Retries;
        }
        // The state is left as it is; the caller's new request moves it to Running through
        // Started.
        open.push_back({static_cast<TBaseDownload>(i), e.Window});
    }
    return open;
}

int TBaseDataProgress::GiveUpFailed() {
    std::lock_guard guard(lock_);
    int failed = 0;
    for (Entry& e : entries_)
        if (e.Now == State::Failed) {
            e.Now = State::Idle;
            ++failed;
        }
    return failed;
}

void TBaseDataProgress::Clear() {
    std::lock_guard guard(lock_);
    entries_.fill({});
}

}  // namespace velmora
