// Downloads in flight and the requester each of them answers.
#include "fundamentals/core/items/LatestRequests.h"

#include <memory>

namespace f10 {

// Lives as long as the request queued for an entry: when the centre drops or disposes the request
// unanswered, the entry goes with it, so a later request for the address is queued anew.
class TLatestRequests::Guard {
public:
    Guard(TLatestRequests& owner, std::string url, std::uint64_t id) : owner_(owner), url_(std::move(url)), id_(id) {}
    ~Guard() { Take(); }

    // The entry's requester, removing the entry (once).
    bool Take(Entry* out = nullptr) {
        std::lock_guard lock(owner_.mutex_);
        auto it = owner_.entries_.find(url_);
        if (it == owner_.entries_.end() || it->second.id != id_) return false;
        if (out) *out = std::move(it->second);
        owner_.entries_.erase(it);
        return true;
    }

private:
    TLatestRequests& owner_;
    const std::string url_;
    const std::uint64_t id_;
};

TLatestRequests& TLatestRequests::Instance() {
    static TLatestRequests router;
    return router;
}

void TLatestRequests::Request(common::THttpDownCenter& centre, const std::string& url, const std::string& context,
                              std::uint8_t priority, std::uint64_t requester, common::TReqCallback answer, bool anew) {
    std::lock_guard requesting(requesting_);
    std::uint64_t id = 0;
    std::map<common::THttpDownCenter*, std::vector<std::string>> withdrawn;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(url);
        if (it != entries_.end() && anew) {
            // Its transfer may have been answered before this request: fetched again, and its
            // answer, whenever it comes, finds no entry of its own.
            withdrawn[it->second.centre].push_back(url);
            entries_.erase(it);
            it = entries_.end();
        }
        if (it != entries_.end()) {
            it->second.requester = requester;
            it->second.context = context;
            it->second.answer = std::move(answer);
        } else {
            id = ++nextId_;
            entries_.emplace(url, Entry{id, requester, &centre, context, std::move(answer)});
        }
        for (auto other = entries_.begin(); other != entries_.end();) {
            if (other->second.requester == requester) {
                ++other;
                continue;
            }
            withdrawn[other->second.centre].push_back(other->first);
            other = entries_.erase(other);
        }
    }
    // Outside the lock: requests the centre disposes or refuses are destroyed inside its calls,
    // and their guards take the lock.
    for (auto& [owner, urls] : withdrawn) owner->Withdraw(urls);
    if (id == 0) return;  // the download in flight answers this requester now
    auto guard = std::make_shared<Guard>(*this, url, id);
    common::TDataReq req;
    req.Context = context;
    req.Body = url;
    req.Priority = priority;
    req.Callback = common::TReqCallback([guard](const std::string&, platform::MemoryStream& reply) {
        Entry entry;
        if (guard->Take(&entry)) entry.answer.Invoke(entry.context, reply);
    });
    centre.AddTask(std::move(req));
}

std::size_t TLatestRequests::InFlight() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace f10
