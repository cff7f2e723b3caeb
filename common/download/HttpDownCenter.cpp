// The queued and the blocking HTTP download centres.
#include "common/download/HttpDownCenter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "common/download/CurlLibrary.h"
#include "common/download/HttpTransfer.h"

namespace common {
namespace {

// Runs HTTP downloads in two ways over the same transfer type: a priority queue drained by one
// worker thread, and a blocking fetch on the caller's thread. In the queued centre a request goes
// from AddTask into the sorted queue, then to Run, which fetches it and invokes its callback.
// Public methods and worker share the queue, the running address, the flags and the progress
// handlers under one mutex. Cancelling relies on an epoch read before each transfer starts, so
// that a Cut made after that reading still reaches it.
TProxySettings ReadProxy(const THttpConfigSource& config) {
    return config.GetProxy ? config.GetProxy() : TProxySettings{};
}

// Downloads must never compete with the user interface for the processor.
void LowerThisThreadToIdlePriority() {
    // Linux keeps the nice value per thread, so passing the thread id lowers this thread alone; 19
    // is the weakest priority. The result is ignored: on failure the downloads simply run at the
    // old priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace

class THttpDownCenter::Impl {
public:
    Impl(THttpConfigSource config, const THttpClientOptions& options)
        : config_(std::move(config)), transfer_(options), events_(std::make_shared<download::WorkEvents>()) {
        // Set before the worker starts, so its first transfer already uses the proxy.
        transfer_.SetProxy(ReadProxy(config_));
        worker_ = std::thread([this] { Run(); });
    }

    // Must run on a thread other than the worker, which it joins. The flag is set under the mutex
    // so that the worker cannot miss it between testing its wait condition and falling asleep. The
    // second Cut covers a transfer begun after StopAll, possible when a callback calls CancelAll,
    // which resets stopped_, and queues again.
    ~Impl() {
        StopAll();
        {
            std::lock_guard lock(mutex_);
            terminating_ = true;
        }
        wake_.notify_all();
        transfer_.Cut();
        worker_.join();
    }

    void AddTask(TDataReq req) {
        if (req.Context.empty() || req.Body.empty()) return;
        // Asked before the mutex is taken, so the configuration's getter does not run under it.
        bool online = !config_.GetOnline || config_.GetOnline();
        if (!online && req.Context != "Login" && req.Context != "ServerList") return;
        {
            std::lock_guard lock(mutex_);
            // Only the address decides what is a duplicate: a second request with another context
            // or callback is dropped too.
            if (req.Body == runningUrl_) return;
            for (const auto& queued : queue_)
                if (queued.Body == req.Body) return;
            // Highest priority first; equal priorities keep their arrival order.
            auto at = std::upper_bound(queue_.begin(), queue_.end(), req.Priority,
                                       [](std::uint8_t p, const TDataReq& q) { return p > q.Priority; });
            // With queued priorities 5, 3, 3, 1 a new 3 lands just before the 1, the first entry
            // it exceeds.
            queue_.insert(at, std::move(req));
        }
        wake_.notify_one();
    }

    void StopAll() { Cancel(true); }
    void CancelAll() { Cancel(false); }

    // The local queue is declared before the lock and so destroyed after it. A running transfer is
    // left alone.
    void ClearTasks() {
        std::deque<TDataReq> disposed;  // released outside the lock: callbacks may own anything
        std::lock_guard lock(mutex_);
        disposed.swap(queue_);
    }

    void Withdraw(const std::vector<std::string>& urls) {
        std::deque<TDataReq> disposed;  // released outside the lock, as in ClearTasks
        std::lock_guard lock(mutex_);
        const auto listed = [&](const std::string& url) { return std::find(urls.begin(), urls.end(), url) != urls.end(); };
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (listed(it->Body)) {
                disposed.push_back(std::move(*it));
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
        if (!runningUrl_.empty() && listed(runningUrl_)) {
            // Inside the lock, as in Cancel: the transfer of that request is the one cut.
            transfer_.Cut();
            // Lets the address be queued again at once, while the cut transfer is still winding
            // down.
            runningUrl_.clear();
        }
    }

    void ResetProxy() { transfer_.SetProxy(ReadProxy(config_)); }

    void SetEvents(download::WorkEvents events) {
        // A new set replaces the old one instead of changing it: the worker holds its own pointer,
        // so a running transfer keeps the handlers it began with.
        auto shared = std::make_shared<const download::WorkEvents>(std::move(events));
        std::lock_guard lock(mutex_);
        events_ = std::move(shared);
    }

    template <typename Member, typename Handler>
    void SetEvent(Member member, Handler handler) {
        std::lock_guard lock(mutex_);
        // Copying and replacing under one lock keeps two setters on different threads from losing
        // each other's handler.
        auto events = std::make_shared<download::WorkEvents>(*events_);
        (*events).*member = std::move(handler);
        events_ = std::move(events);
    }

private:
    void Cancel(bool stopForGood) {
        std::deque<TDataReq> disposed;
        {
            std::lock_guard lock(mutex_);
            // Passing false also clears an earlier stop, so the worker fetches again after
            // CancelAll.
            stopped_ = stopForGood;
            disposed.swap(queue_);
            // Inside the lock, so that a request taken before this point is cut.
            transfer_.Cut();
            // The cut transfer ends empty: the same address asked for again must be fetched anew.
            runningUrl_.clear();
        }
    }

    void Run() {
        LowerThisThreadToIdlePriority();
        platform::MemoryStream reply;  // reused for every request
        for (;;) {
            TDataReq req;
            std::uint64_t epoch = 0;
            std::shared_ptr<const download::WorkEvents> events;
            {
                std::unique_lock lock(mutex_);
                // The condition is tested before sleeping, so a request queued while the worker
                // was busy needs no further notification.
                wake_.wait(lock, [this] { return terminating_ || !queue_.empty(); });
                // Tested ahead of the queue: requests still waiting at shutdown are dropped.
                if (terminating_) return;
                req = std::move(queue_.front());
                queue_.pop_front();
                if (stopped_) {
                    lock.unlock();
                    continue;  // disposed unanswered
                }
                runningUrl_ = req.Body;
                // Read under the same lock that took the request: a Cancel comes either earlier,
                // and empties the queue, or later, and its Cut follows this epoch.
                epoch = transfer_.Epoch();
                events = events_;
            }
            // Bytes received before a failure are discarded, so the callback sees an empty stream
            // rather than part of a reply.
            if (!transfer_.GetWithResume(req.Body, reply, epoch, *events)) reply.Clear();
            reply.Seek(0);
            {
                std::lock_guard lock(mutex_);
                runningUrl_.clear();  // from here on the callback may queue the same address again
            }
            // Runs without the mutex, so the callback may call AddTask or CancelAll. It must take
            // what it needs before returning: the same stream is emptied for the next request,
            // which waits until then.
            req.Callback.Invoke(req.Context, reply);
            reply.Clear();
        }
    }

    const THttpConfigSource config_;
    download::HttpTransfer transfer_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::deque<TDataReq> queue_;
    std::string runningUrl_;
    bool stopped_ = false;
    bool terminating_ = false;
    std::shared_ptr<const download::WorkEvents> events_;
    std::thread worker_;  // last: starts after everything above exists
};

bool PrepareHttpTransfers() { return download::LoadCurl() != nullptr; }

THttpDownCenter::THttpDownCenter(THttpConfigSource config, THttpClientOptions options)
    : impl_(std::make_unique<Impl>(std::move(config), options)) {}
THttpDownCenter::~THttpDownCenter() = default;

void THttpDownCenter::AddTask(TDataReq req) { impl_->AddTask(std::move(req)); }
void THttpDownCenter::StopAll() { impl_->StopAll(); }
void THttpDownCenter::CancelAll() { impl_->CancelAll(); }
void THttpDownCenter::ClearTasks() { impl_->ClearTasks(); }
void THttpDownCenter::Withdraw(const std::vector<std::string>& urls) { impl_->Withdraw(urls); }
void THttpDownCenter::ResetProxy() { impl_->ResetProxy(); }
void THttpDownCenter::SetOnWorkBegin(TWorkBeginEvent h) { impl_->SetEvent(&download::WorkEvents::begin, std::move(h)); }
void THttpDownCenter::SetOnWork(TWorkEvent h) { impl_->SetEvent(&download::WorkEvents::work, std::move(h)); }
void THttpDownCenter::SetOnWorkEnd(TWorkEndEvent h) { impl_->SetEvent(&download::WorkEvents::end, std::move(h)); }
void THttpDownCenter::SetWorkEvents(TWorkBeginEvent begin, TWorkEvent work, TWorkEndEvent end) {
    // The handlers are matched by position, so their order must follow the fields of WorkEvents.
    impl_->SetEvents({std::move(begin), std::move(work), std::move(end)});
}

class THttpBlockDownCenter::Impl {
public:
    explicit Impl(const THttpClientOptions& options) : transfer_(options) {}

    void Download(THttpBlockDownCenter& owner, const std::string& url, platform::MemoryStream& stream,
                  std::stop_token stop) {
        if (url.empty()) return;
        std::lock_guard lock(downloading_);  // one client: callers on several threads take turns
        download::WorkEvents events{owner.OnWorkBegin, owner.OnWork, owner.OnWorkEnd};
        // The epoch is taken first: a stop requested before the callback is registered cuts at once.
        const std::uint64_t epoch = transfer_.Epoch();
        // Declared after the lock and so destroyed before it: once the next caller gets its turn,
        // a late stop on this token can no longer cut that caller's transfer.
        const std::stop_callback cut(stop, [this] { transfer_.Cut(); });
        if (!transfer_.GetWithResume(url, stream, epoch, events)) stream.Clear();
        stream.Seek(0);
    }

    download::HttpTransfer transfer_;
    std::mutex downloading_;
};

THttpBlockDownCenter::THttpBlockDownCenter(THttpClientOptions options) : impl_(std::make_unique<Impl>(options)) {}
THttpBlockDownCenter::~THttpBlockDownCenter() = default;

// Only the proxy getter is used; GetOnline is not consulted for blocking downloads.
void THttpBlockDownCenter::SetConfig(THttpConfigSource config) { impl_->transfer_.SetProxy(ReadProxy(config)); }
void THttpBlockDownCenter::Download(const std::string& url, platform::MemoryStream& stream, std::stop_token stop) {
    impl_->Download(*this, url, stream, std::move(stop));
}
// Does not take downloading_, which the running download holds to its end; waiting for it would
// defeat the cut.
void THttpBlockDownCenter::Disconnect() { impl_->transfer_.Cut(); }

}  // namespace common
