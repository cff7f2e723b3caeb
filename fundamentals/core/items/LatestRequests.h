// Queues downloads so that an address asked for again answers whoever asked for it last.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/DataReq.h"
#include "common/download/HttpDownCenter.h"

namespace f10 {

// The download centre refuses an address that is already queued or being fetched, and answers
// only the request it kept. A page that asks for the same file again (a refresh, a second page
// of the same module) would then never be answered. The router keeps one entry per address in
// flight: a second request for it takes the entry over, and the one download answers the
// requester that asked last, with that requester's context. A request that must have the file as
// the server holds it now (a refresh) never takes a download over: that one may already carry the
// server's answer from before the request. It is withdrawn and the address queued anew.
//
// Only the latest requester is served, so the downloads of every other requester are of no use
// once it asks: they are withdrawn from their centre (queued ones dropped, a running one cut), and
// the page the user opens now is not kept waiting behind the files of a page already left.
class TLatestRequests {
public:
    // The router of the deliverable's queued centre.
    static TLatestRequests& Instance();

    // Queues `url` on `centre` for `requester`, or hands the download already in flight for it to
    // `answer` (unless `anew`: then that download is withdrawn and the address queued again), and
    // withdraws the downloads of every other requester. An address stays in flight until its
    // answer has returned, so a request while it is delivered is answered from the same reply.
    // `answer` runs on the centre's worker; a request the centre refuses, disposes or has
    // withdrawn is forgotten and answers nobody.
    // `arrived` (not for `anew`): asked, under the lock that delivery takes, when the address is
    // not in flight; true means the file came meanwhile: nothing is asked for or withdrawn and
    // false is returned.
    bool Request(common::THttpDownCenter& centre, const std::string& url, const std::string& context,
                 std::uint8_t priority, std::uint64_t requester, common::TReqCallback answer, bool anew,
                 const std::function<bool()>& arrived = {});

    // Addresses in flight (for the tests).
    std::size_t InFlight() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        std::uint64_t requester = 0;
        common::THttpDownCenter* centre = nullptr;
        std::string context;
        common::TReqCallback answer;
    };
    class Guard;

    // One request at a time, from the entries' change to the centre's: between them another
    // request for a withdrawn address would find the centre still holding it and be refused.
    // Never held by a guard, which the centre may release inside any of its calls.
    std::mutex requesting_;
    mutable std::mutex mutex_;  // guards the entries
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t nextId_ = 0;
};

}  // namespace f10
