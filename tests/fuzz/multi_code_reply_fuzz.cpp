// libFuzzer target of the reassembly of a combined request's answer across reply packets: the
// request's run of per-security requests, then reply bodies split into sub-records, each offered
// to the open request as the channel offers them.
// Input: uint16 length of the request body, the body, then reply bodies, each uint16 length + bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "quote/hub/channel/MultiCodeReply.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::span<const std::uint8_t> Take(std::span<const std::uint8_t>& input) {
    if (input.size() < 2) return input = {}, std::span<const std::uint8_t>{};
    const std::size_t length = std::min<std::size_t>(input[0] | std::size_t{input[1]} << 8, input.size() - 2);
    const auto piece = input.subspan(2, length);
    input = input.subspan(2 + length);
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    const auto request = Take(input);
    velmora::TMultiCodeReply reply(request);
    std::size_t taken = 0;
    std::size_t takenBytes = 0;
    while (!input.empty()) {
        const auto body = Take(input);
        const auto records = velmora::SplitSubRecords(body);
        if (!records) continue;
        for (const auto& record : *records) {
            const bool wasComplete = reply.Complete();
            if (!reply.Offer(record)) continue;
            Check(!wasComplete);  // a complete answer takes nothing more
            ++taken;
            takenBytes += record.Whole.size();
        }
    }
    // The answer is the taken sub-records, whole, and never more of them than the request had parts.
    Check(reply.Reply().size() == takenBytes);
    Check(request.size() >= taken * (velmora::kRequestHeaderSize + 10));
    return 0;
}
