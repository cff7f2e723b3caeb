// Priority queue of the market requests waiting for the channel.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "common/DataReq.h"

namespace velmora {

// Context the hub gives its combined minute request (TDataReq::MultiCode); the channel never reads it.
inline constexpr std::string_view kMultiCodeContext = "multicode";
// Custom-list quotes: several may wait at once, so a new one never replaces a queued one.
inline constexpr std::int32_t kNeverReplacedType = 10104;

inline constexpr std::uint8_t kAlonePriority = 3;        // sent in a batch of its own
inline constexpr std::size_t kBatchBodyLimit = 2000;      // a batch ends after passing this total
inline constexpr std::size_t kBatchMaxRequests = 11;

// Higher priority first.
inline bool CompareTcpTaskPriority(const common::TDataReq& a, const common::TDataReq& b) {
    return a.Priority > b.Priority;
}

// The bytes a queued request puts on the wire: its declared length, or the whole body of a
// MultiCode request. Empty when the body does not hold a well-formed request head.
std::span<const std::uint8_t> RequestWireBytes(const common::TDataReq& req);
// The request type read from the body; 0 when the body holds no well-formed request head.
std::int32_t RequestTypeOf(const common::TDataReq& req);

// The channel's queue: requests wait here, highest priority first, until the worker takes them
// as a batch. One lock, held only for list work; no request in here has been answered.
class TTcpTaskQueue {
public:
    // Queues the request (which must have well-formed wire bytes). The first queued request of the
    // same type whose priority is not higher is discarded unanswered (never for type 10104);
    // equal priorities keep their arrival order. Signals the worker.
    void Add(common::TDataReq req);
    // Discards, unanswered, every queued request whose priority is at most `priority`.
    void RemoveRequests(std::uint8_t priority);
    // Discards every queued request unanswered.
    void Clear();

    // Takes the next batch from the head: requests of the head's priority, ending after a
    // priority-3 request, after the request whose bytes take the total over 2000, or at 11.
    // Resets the signal when the queue is left empty.
    std::vector<common::TDataReq> TakeBatch();

    // Waits for the signal (a queued request or Wake) for at most `timeout`; true when signalled.
    bool WaitForWork(std::chrono::milliseconds timeout);
    // Signals the worker without queueing anything (used to stop it).
    void Wake();

    std::size_t Count() const;

private:
    mutable std::mutex lock_;
    std::condition_variable signal_;
    bool signalled_ = false;
    std::vector<common::TDataReq> list_;
};

}  // namespace velmora
