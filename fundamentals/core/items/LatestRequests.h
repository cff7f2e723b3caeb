// Queues downloads so that an address asked for again answers whoever asked for it last.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "common/DataReq.h"
#include "common/download/HttpDownCenter.h"

namespace f10 {

// The download centre refuses an address that is already queued or being fetched, and answers
// only the request it kept. A page that asks for the same file again (a refresh, a second page
// of the same module) would then never be answered. The router keeps one entry per address in
// flight: a second request for it takes the entry over, and the one download answers the
// requester that asked last, with that requester's context.
class TLatestRequests {
public:
    // The router of the deliverable's queued centre.
    static TLatestRequests& Instance();

    // Queues `url` on `centre`, or hands the download already in flight for it to `answer`.
    // `answer` runs on the centre's worker, at most once; a request the centre refuses or
    // disposes is forgotten and answers nobody.
    void Request(common::THttpDownCenter& centre, const std::string& url, const std::string& context,
                 std::uint8_t priority, common::TReqCallback answer);

    // Addresses in flight (for the tests).
    std::size_t InFlight() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        std::string context;
        common::TReqCallback answer;
    };
    class Guard;

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t nextId_ = 0;
};

}  // namespace f10
