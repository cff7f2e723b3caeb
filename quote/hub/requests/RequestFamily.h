// A request family as one row: type, priority, body builder, decoder, apply and data-arrived kind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/DataReq.h"
#include "quote/hub/DataArrived.h"

// Every request the hub sends belongs to a family: the quote of a security, the ticks of a
// window, a Level-2 list, a page of the code table. A family is one row (TRequestFamily) of what
// differs between families; the glue that sends a request and hands its reply back (Send,
// Answer) is written once. The service that owns a family keeps its builder and apply private:
// the row is the only way in, for the channel and for tests alike.
namespace velmora {

// Which channel carries a family's requests.
enum class TRoute : std::uint8_t {
    Market,    // the market channel: the body is the encoded request
    Download,  // the HTTP download centre: the body is the address to fetch
};

// A reply as the apply of its family gets it (which may take the decoded reply apart).
template <typename Reply>
struct TAnswer {
    // The bytes as the channel handed them over (after the status byte); empty when the request
    // failed or was refused. Valid only while the apply runs.
    std::span<const std::uint8_t> bytes;
    // The decoded reply: none when the bytes are empty, do not hold a sound reply, or the family
    // decodes inside its apply.
    std::optional<Reply> reply;

    bool Empty() const { return bytes.empty(); }
};

// The reply of a family that decodes inside its apply (the record-level decode-and-apply
// functions that need the record to read the bytes).
struct TRawReply {};

// What a request of a family that needs nothing more carries.
struct TNothingAsked {};

// One request family of service `Service`: `Asked` is what a request carries to its reply
// (a security, a date range, a callback), `Reply` what the decoder makes of the bytes.
template <typename Service, typename Asked, typename Reply>
struct TRequestFamily {
    using TService = Service;
    using TAsked = Asked;
    using TReply = Reply;

    std::int32_t type = 0;        // the request type; 0 for downloads, which have none
    std::string_view name;        // what the family fetches, for logs and the fuzz target
    std::uint8_t priority = 0;    // the queue's priority unless the request names another
    TRoute route = TRoute::Market;
    std::string_view context;     // downloads: the download centre's context (never empty)
    // The body (market) or address (download) of a request; empty: nothing is to be asked.
    std::string (*build)(const Service& service, std::int32_t type, const Asked& asked) = nullptr;
    // The reply bytes as a reply; none when they do not hold one. Never handed empty bytes; no
    // decoder: the apply reads the bytes itself.
    std::optional<Reply> (*decode)(std::span<const std::uint8_t> bytes) = nullptr;
    // What the reply changes. Returns the inner code the data-arrived sink hears of (0: none in
    // particular), or nothing when the sink hears nothing.
    std::optional<std::int64_t> (*apply)(Service& service, std::int32_t type, const Asked& asked,
                                         TAnswer<Reply>& answer) = nullptr;
    std::optional<TDataArrivedKind> arrived;  // what the sink hears when the apply says so
    bool multiCode = false;                   // a run of complete requests answered together
};

// Runs a reply of the family as the channel hands it over (on the channel's thread): decoded,
// applied by the service, and told to the data-arrived sink unless the same request (`request`,
// RequestKey; 0 for none) brought the same bytes last time.
template <typename Service, typename Asked, typename Reply>
void Answer(Service& service, const TRequestFamily<Service, Asked, Reply>& family,
            const std::type_identity_t<Asked>& asked, std::span<const std::uint8_t> bytes, std::uint64_t request = 0) {
    TAnswer<Reply> answer{bytes, std::nullopt};
    if (!bytes.empty() && family.decode) answer.reply = family.decode(bytes);
    const std::optional<std::int64_t> heard = family.apply(service, family.type, asked, answer);
    if (heard && family.arrived && service.Hub().ReplyChanged(request, bytes))
        service.Hub().NotifyDataArrived(*family.arrived, *heard);
}

// A request as the reply memory knows it: its family and its body (what was asked, exactly).
inline std::uint64_t RequestKey(const void* family, std::string_view body) {
    const std::uint64_t h = std::hash<std::string_view>{}(body);
    return (h ^ (reinterpret_cast<std::uintptr_t>(family) * 0x9E3779B97F4A7C15ull)) | 1u;
}

// Options of one request beyond the family's row.
struct TSendOptions {
    std::optional<std::uint8_t> priority;           // instead of the row's
    std::shared_ptr<common::TCallbackToken> token;  // cancelled: the reply is not applied
};
inline TSendOptions AtPriority(std::uint8_t priority) { return TSendOptions{priority, nullptr}; }
inline TSendOptions WithToken(std::shared_ptr<common::TCallbackToken> token) {
    return TSendOptions{std::nullopt, std::move(token)};
}

// The request of a family for `asked`, its callback answering through the row; none when the
// row builds nothing for it. Rows live as long as the program, so the callback keeps a pointer.
template <typename Service, typename Asked, typename Reply>
std::optional<common::TDataReq> RequestOf(Service& service, const TRequestFamily<Service, Asked, Reply>& family,
                                          Asked asked, TSendOptions options = {}) {
    std::string body = family.build(service, family.type, asked);
    if (body.empty()) return std::nullopt;
    common::TDataReq req;
    req.Context = std::string(family.context);
    req.Body = std::move(body);
    req.Priority = options.priority.value_or(family.priority);
    req.MultiCode = family.multiCode;
    const std::uint64_t key = RequestKey(&family, req.Body);
    req.Callback = common::TReqCallback(
        [&service, &family, asked = std::move(asked), key](const std::string&, platform::MemoryStream& reply) {
            Answer(service, family, asked, reply.Data(), key);
        },
        std::move(options.token));
    return req;
}

// Sends a request of the family; false when nothing was built or the channel dropped it (then
// no reply will come).
template <typename Service, typename Asked, typename Reply>
bool Send(Service& service, const TRequestFamily<Service, Asked, Reply>& family, Asked asked,
          TSendOptions options = {}) {
    auto req = RequestOf(service, family, std::move(asked), std::move(options));
    return req && service.Hub().Queue(family.route, std::move(*req));
}

}  // namespace velmora
