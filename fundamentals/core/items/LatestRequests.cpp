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

    // Removes the entry (once).
    void Take() {
        std::lock_guard lock(owner_.mutex_);
        auto it = owner_.entries_.find(url_);
        if (it != owner_.entries_.end() && it->second.id == id_) owner_.entries_.erase(it);
    }

    // The answer to deliver next: the entry stays in flight while it is delivered, so that a
    // request meanwhile takes it over instead of asking the server again for a file that is
    // about to be cached. The entry goes once no answer is left.
    bool TakeAnswer(Entry& out) {
        std::lock_guard lock(owner_.mutex_);
        auto it = owner_.entries_.find(url_);
        if (it == owner_.entries_.end() || it->second.id != id_) return false;
        if (!it->second.answer) {
            owner_.entries_.erase(it);
            return false;
        }
        out.context = it->second.context;
        out.answer = std::move(it->second.answer);
        it->second.answer = common::TReqCallback();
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

bool TLatestRequests::Request(common::THttpDownCenter& centre, const std::string& url, const std::string& context,
                              std::uint8_t priority, std::uint64_t requester, common::TReqCallback answer, bool anew,
                              const std::function<bool()>& arrived) {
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
        // Not in flight: an answer delivered since the caller looked may have brought the file.
        if (it == entries_.end() && !anew && arrived && arrived()) return false;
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
    if (id == 0) return true;  // the download in flight answers this requester now
    auto guard = std::make_shared<Guard>(*this, url, id);
    common::TDataReq req;
    req.Context = context;
    req.Body = url;
    req.Priority = priority;
    req.Callback = common::TReqCallback([guard](const std::string&, platform::MemoryStream& reply) {
        // A request that took the entry over while an answer was delivered gets the same reply.
        Entry entry;
        while (guard->TakeAnswer(entry)) entry.answer.Invoke(entry.context, reply);
    });
    centre.AddTask(std::move(req));
    return true;
}

std::size_t TLatestRequests::InFlight() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace f10
