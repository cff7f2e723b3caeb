// The simulated server's login, logout and base-data answers.
#include "tools/sim/SessionHandlers.h"

#include <algorithm>

#include "common/PackedStream.h"

namespace sim {
namespace {

using platform::Bytes;

constexpr std::int32_t kLoginMark = 1000310;
// 8 bytes before the user name, three text fields of 33, a 4-byte mark and an 11-byte version: 8 +
// 99 + 4 + 11 = 122.
constexpr std::size_t kLoginBodySize = 122;

// A text field as the client writes it: zero-terminated within the field, zeros after the text.
bool ZeroPadded(std::span<const std::uint8_t> field) {
    // A field without any zero fails, so a 33-byte field holds at most 32 bytes of text. An
    // all-zero field passes; the login handler tests the machine id for emptiness itself.
    const auto end = std::find(field.begin(), field.end(), 0);
    return end != field.end() && std::all_of(end, field.end(), [](std::uint8_t b) { return b == 0; });
}

// The login body's length and the padding of its text fields (user, password, machine id at
// 8, 41, 74; version at 111).
bool SoundLoginBody(const Request& request) {
    const std::span<const std::uint8_t> body(request.Body);
    // The length must be settled first: subspan past the end of a shorter body is undefined
    // behaviour.
    if (body.size() != kLoginBodySize) return false;
    return ZeroPadded(body.subspan(8, 33)) && ZeroPadded(body.subspan(41, 33)) && ZeroPadded(body.subspan(74, 33)) &&
           ZeroPadded(body.subspan(111, 11));
}

// A slice [first, first + count) of `size` records of `recordSize` bytes, clipped to what exists.
std::pair<std::int32_t, std::int32_t> Clip(std::int32_t first, std::int32_t count, std::size_t size) {
    // Worked in 64 bits. With 200 records, a request for 100 from 150 gives {150, 50}; a first of
    // 500 gives {200, 0}; a negative first becomes 0 without shortening the count. Since from
    // never exceeds total, the second clamp's upper bound cannot fall below its lower one.
    const auto total = static_cast<std::int64_t>(size);
    const std::int64_t from = std::clamp<std::int64_t>(first, 0, total);
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, total - from);
    return {static_cast<std::int32_t>(from), static_cast<std::int32_t>(n)};
}

SubRecord Whole(const Request& request, std::span<const std::uint8_t> bytes) {
    // Copies the bytes, so the reply does not depend on the source's lifetime.
    return SubRecord{request.Type, 1, Bytes(bytes.begin(), bytes.end())};
}

// A page of records: optional date header, first, count, then the records.
SubRecord SessionHandlersPage(const Request& request, std::span<const std::uint8_t> all, std::size_t recordSize,
               const std::int32_t* tradeDate) {
    platform::ByteReader fields(request.Fields());
    const std::int32_t first = fields.I32();
    const std::int32_t count = fields.I32();
    // The division counts complete records only: 200 bytes of 98-byte records are 2, and the last
    // 4 bytes are never sent.
    auto [from, n] = Clip(first, count, all.size() / recordSize);
    SubRecord reply{request.Type, 1, {}};
    platform::ByteWriter w(reply.Data);
    if (tradeDate) {
        w.I32(*tradeDate);
        w.I32(0);
    }
    // The clipped values go out, not the requested ones, so the header matches the records that
    // follow.
    w.I32(from);
    w.I32(n);
    w.Write(all.subspan(static_cast<std::size_t>(from) * recordSize, static_cast<std::size_t>(n) * recordSize));
    return reply;
}

// The plain content of a compressed container.
Bytes Unpacked(const Bytes& container) {
    platform::MemoryStream packed(container);
    platform::MemoryStream plain;
    common::UnpackStreamTo(packed, plain);
    return plain.TakeData();
}

// A view, not a copy: the string must outlive it.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void RegisterLoginHandler(MarketServer& server, SimAccount account) {
    server.SetHandler(1, [account = std::move(account)](const Request& request) {
        platform::ByteReader r(request.Fields());
        const std::string user = r.FixedString(33);
        const std::string password = r.FixedString(33);
        const std::string machineId = r.FixedString(33);
        const std::int32_t mark = r.I32();
        // The version's value is not used, but reading it makes the Ok() check below cover this
        // field too.
        r.FixedString(11);
        const bool wellFormed = r.Ok() && mark == kLoginMark && !machineId.empty() && SoundLoginBody(request);
        // A malformed body and wrong credentials get the same refusal code.
        if (!wellFormed || user != account.UserName || password != account.Password)
            return std::vector{SubRecord::Error(1, account.RefusalCode)};
        SubRecord reply{1, 1, {}};
        platform::ByteWriter w(reply.Data);
        w.U8(account.AccountClass);
        w.FixedString(std::to_string(account.UserNumber), 32);
        w.FixedString(std::to_string(account.NewestVersion), 11);
        // The width follows the text, with one byte more for the closing zero.
        w.FixedString(account.Params, account.Params.size() + 1);
        return std::vector{std::move(reply)};
    });
}

void RegisterBaseDataHandlers(MarketServer& server, std::shared_ptr<const SampleBaseData> data, bool plainWholeFiles) {
    using Reply = std::vector<SubRecord>;
    if (plainWholeFiles) {
        // Unpacked once at registration and shared with the handler, so requests only copy the
        // result. The paged requests below are the same in both modes.
        auto table = std::make_shared<const Bytes>(Unpacked(data->CodeTable));
        auto finance = std::make_shared<const Bytes>(Unpacked(data->Finance));
        server.SetHandler(10001, [table](const Request& q) { return Reply{Whole(q, *table)}; });
        server.SetHandler(10100, [finance](const Request& q) { return Reply{Whole(q, *finance)}; });
    } else {
        server.SetHandler(10001, [data](const Request& q) { return Reply{Whole(q, data->CodeTable)}; });
        server.SetHandler(10100, [data](const Request& q) { return Reply{Whole(q, data->Finance)}; });
    }
    // Each handler holds the shared pointer, which keeps the data, and this pointer to its date,
    // alive as long as the handler.
    server.SetHandler(10901, [data](const Request& q) { return Reply{SessionHandlersPage(q, data->CodeTableItems, 98, &data->TradeDate)}; });
    server.SetHandler(10003, [data](const Request& q) { return Reply{Whole(q, BytesOf(data->ExRightsText))}; });
    // With a record size of 1, first and count are byte positions in the text, so a page may end
    // in the middle of a line.
    server.SetHandler(10904, [data](const Request& q) { return Reply{SessionHandlersPage(q, BytesOf(data->ExRightsText), 1, nullptr)}; });
    server.SetHandler(10902, [data](const Request& q) { return Reply{SessionHandlersPage(q, data->FinanceRecords, 133, nullptr)}; });
    server.SetHandler(10042, [data](const Request& q) { return Reply{Whole(q, BytesOf(data->HistoryNamesText))}; });
    server.SetHandler(10903, [data](const Request& q) { return Reply{SessionHandlersPage(q, BytesOf(data->HistoryNamesText), 1, nullptr)}; });
    server.SetHandler(10040, [data](const Request& q) { return Reply{Whole(q, data->Catalogs)}; });
    server.SetHandler(10041, [data](const Request& q) { return Reply{Whole(q, data->CatalogMembers)}; });
}

}  // namespace sim
