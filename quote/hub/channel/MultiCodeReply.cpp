// Collects the answer of a combined request across reply packets.

#include "quote/hub/channel/MultiCodeReply.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

// Splits a combined request into its parts and ticks them off as sub-records arrive, gathering the
// accepted ones into one reply. The caller offers each record, and hands out Reply once Complete
// is true. The parts hold views into the request body rather than copies, so that body must
// outlive the collector.
constexpr std::size_t kCodeTextSize = 9;
constexpr std::size_t kSecuritySize = kCodeTextSize + 1;

// Same code text (up to its terminator) and market.
bool SameSecurity(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() < kSecuritySize || b.size() < kSecuritySize) return false;
    const auto text = [](std::span<const std::uint8_t> s) {
        // Bytes after the terminator are ignored, so different padding does not stop a match; a
        // text without a terminator uses all 9 bytes.
        const auto* end = std::find(s.data(), s.data() + kCodeTextSize, 0);
        return std::span<const std::uint8_t>(s.data(), end);
    };
    const auto ta = text(a), tb = text(b);
    return std::equal(ta.begin(), ta.end(), tb.begin(), tb.end()) && a[kCodeTextSize] == b[kCodeTextSize];
}

}  // namespace

TMultiCodeReply::TMultiCodeReply(std::span<const std::uint8_t> body) {
    std::vector<Part> parts;
    while (!body.empty()) {
        const auto head = ParseRequestHead(body);
        // Returning here leaves parts_ empty even if earlier requests were sound, and Complete is
        // then true from the start.
        if (!head || head->Length < kRequestHeaderSize + kSecuritySize) return;
        parts.push_back({head->Type, body.subspan(kRequestHeaderSize, kSecuritySize), false});
        body = body.subspan(head->Length);
    }
    parts_ = std::move(parts);
}

bool TMultiCodeReply::Offer(const TcpSubRecord& record) {
    auto open = std::find_if(parts_.begin(), parts_.end(), [&](const Part& part) {
        if (part.Answered || part.Type != record.Type) return false;
        // An error goes to the first open part of its type, in request order. Two parts for the
        // same security each need a record of their own.
        return record.Status == 0 || SameSecurity(part.Security, record.Data());
    });
    if (open == parts_.end()) return false;
    open->Answered = true;
    reply_.insert(reply_.end(), record.Whole.begin(), record.Whole.end());
    return true;
}

bool TMultiCodeReply::Complete() const {
    return std::all_of(parts_.begin(), parts_.end(), [](const Part& part) { return part.Answered; });
}

}  // namespace velmora
