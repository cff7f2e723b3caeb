// Collects the answer of a combined request (TDataReq::MultiCode) across reply packets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "quote/hub/channel/TcpPacket.h"

namespace velmora {

// A combined request is a run of requests for one security each (code text in 9 bytes and the
// market byte right after the 8 header bytes). A server may spread their sub-records over several
// packets, in any order: each sub-record is taken by the part it belongs to, and the request is
// answered once every part has one.
class TMultiCodeReply {
public:
    // The parts of `body`; a body that is not a run of whole requests has none.
    explicit TMultiCodeReply(std::span<const std::uint8_t> body);

    // Takes the sub-record when it answers a part still open: a success of the same type and
    // security, or an error (which carries no security) of the same type. False otherwise: the
    // sub-record belongs to some other request.
    bool Offer(const TcpSubRecord& record);
    bool Complete() const;
    // Every taken sub-record, headers included, in arrival order.
    const platform::Bytes& Reply() const { return reply_; }

private:
    struct Part {
        std::int32_t Type = 0;
        std::span<const std::uint8_t> Security;  // code text (9) and market (1)
        bool Answered = false;
    };
    std::vector<Part> parts_;
    platform::Bytes reply_;
};

}  // namespace velmora
