// Priority queue of market requests.
#include "quote/hub/channel/TcpTaskQueue.h"

#include <algorithm>

#include "quote/hub/channel/TcpPacket.h"

namespace velmora {

// Keeps waiting requests in one vector sorted by falling priority, so the head is the next to go
// out. Add reads the type from the body, drops at most one queued request it supersedes and
// inserts by priority; TakeBatch cuts a run off the front. signalled_ shares the list's lock and
// outlasts the notify, so a signal raised before WaitForWork starts waiting is still seen.
std::span<const std::uint8_t> RequestWireBytes(const common::TDataReq& req) {
    const auto body = AsBytes(req.Body);
    const auto head = ParseRequestHead(body);
    if (!head) return {};
    if (req.MultiCode) return body;
    return body.first(head->Length);
}

std::int32_t RequestTypeOf(const common::TDataReq& req) {
    const auto head = ParseRequestHead(AsBytes(req.Body));
    return head ? head->Type : 0;
}

void TTcpTaskQueue::Add(common::TDataReq req) {
    const std::int32_t type = RequestTypeOf(req);
    {
        std::lock_guard guard(lock_);
        if (type != kNeverReplacedType) {
            // The scan runs from the highest priority down and stops at the first match. With one
            // type queued at priorities 2 and 1, a new request of priority 1 replaces only the
            // second.
            auto replaced = std::find_if(list_.begin(), list_.end(), [&](const common::TDataReq& queued) {
                return queued.Priority <= req.Priority && RequestTypeOf(queued) == type;
            });
            if (replaced != list_.end()) list_.erase(replaced);
        }
        // After the last request of at least the same priority: the list stays sorted and
        // requests of one priority go out in the order they came.
        auto at = std::upper_bound(list_.begin(), list_.end(), req, CompareTcpTaskPriority);
        list_.insert(at, std::move(req));
        signalled_ = true;
    }
    signal_.notify_one();
}

// Leaves signalled_ set even when the list becomes empty; the next TakeBatch then returns an empty
// batch and resets it.
void TTcpTaskQueue::RemoveRequests(std::uint8_t priority) {
    std::lock_guard guard(lock_);
    std::erase_if(list_, [&](const common::TDataReq& queued) { return queued.Priority <= priority; });
}

void TTcpTaskQueue::Clear() {
    std::lock_guard guard(lock_);
    list_.clear();
}

std::vector<common::TDataReq> TTcpTaskQueue::TakeBatch() {
    std::vector<common::TDataReq> batch;
    std::lock_guard guard(lock_);
    std::size_t total = 0;
    std::size_t taken = 0;
    while (taken < list_.size()) {
        const common::TDataReq& next = list_[taken];
        if (taken > 0 && next.Priority != list_.front().Priority) break;
        // Added before the limit test, so the request that crosses the limit still goes: sizes
        // 1500, 600 and 100 give a batch of two, 2100 bytes.
        total += RequestWireBytes(next).size();
        ++taken;
        if (next.Priority >= kAlonePriority || total > kBatchBodyLimit || taken >= kBatchMaxRequests) break;
    }
    batch.assign(std::make_move_iterator(list_.begin()), std::make_move_iterator(list_.begin() + taken));
    list_.erase(list_.begin(), list_.begin() + taken);
    // While requests remain the flag stays set, so the next WaitForWork returns at once.
    if (list_.empty()) signalled_ = false;
    return batch;
}

bool TTcpTaskQueue::WaitForWork(std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    return signal_.wait_for(guard, timeout, [&] { return signalled_; });
}

void TTcpTaskQueue::Wake() {
    {
        std::lock_guard guard(lock_);
        signalled_ = true;
    }
    signal_.notify_all();
}

std::size_t TTcpTaskQueue::Count() const {
    std::lock_guard guard(lock_);
    return list_.size();
}

}  // namespace velmora
