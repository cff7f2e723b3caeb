// Answers the Level-2 requests of one security from the simulated Level-2 day.
#include "tools/sim/Level2Handlers.h"

#include <algorithm>

#include "platform/Bytes.h"
#include "tools/sim/SimReplies.h"
#include "tools/sim/QuoteHandlers.h"

namespace sim {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

// The stock that opens the request's fields; nothing for an unknown security or an index.
const SampleSecurity* StockOf(const Level2Day& day, ByteReader& in) {
    // Reads from the caller's reader by reference, so the handlers call this before reading their
    // own fields, which follow the security's in the request.
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    // The null test comes first, so IsIndex is not called when the lookup found nothing; both
    // cases reach the handlers as null and get the same NoSuchSecurity answer.
    return security && !IsIndex(*security) ? security : nullptr;
}

// Sends one window of the day's ticks. A negative start asks for the newest ticks, any other start
// is an index into the day's list.
std::vector<SubRecord> TickWindow(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    const std::int32_t start = in.I32();
    const std::int32_t count = in.I32();
    // Checked once after the last read, so a request whose fields fail to read gets the same
    // answer as an unknown security, before any ticks are worked out.
    if (!security || !in.Ok()) return NoSuchSecurity(request.Type);
    const auto ticks = day.Ticks(*security);
    const auto total = static_cast<std::int64_t>(ticks->size());
    // A negative count becomes 0 and a large one is cut to the reply's limit.
    const std::int64_t wanted = std::clamp<std::int64_t>(count, 0, kMaxTicksPerReply);
    // With 1000 ticks and 300 wanted, start -1 gives from 700, start 900 stays 900, and start 2000
    // is pulled back to 1000.
    const std::int64_t from = start < 0 ? std::max<std::int64_t>(0, total - wanted) : std::min<std::int64_t>(start, total);
    // Cuts the window at the end of the list: in the same example, from 900 leaves 100 ticks and
    // from 1000 leaves none, which is still a normal answer with a count of 0.
    const std::int64_t n = std::min(wanted, total - from);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    // The window actually used goes out ahead of the ticks, since from and n can differ from the
    // start and count requested.
    out.I32(static_cast<std::int32_t>(from));
    out.I32(static_cast<std::int32_t>(n));
    for (std::int64_t k = from; k < from + n; ++k) {
        const auto& tick = (*ticks)[static_cast<std::size_t>(k)];
        out.I32(tick.time);
        out.F32(tick.price);
        out.F32(tick.lots);
        out.U8(tick.direction);
        out.U32(tick.orderGroup);
        out.I8(tick.orderSide);
    }
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> PriceLevelDeals(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    if (!security) return NoSuchSecurity(request.Type);
    const auto levels = day.PriceLevels(*security);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.I32(static_cast<std::int32_t>(levels.size()));
    for (const auto& level : levels) {
        // Lots, as the client's table heads them "成交量(手)"; the inner volume before the outer.
        out.F32(level.price);
        out.F32(level.lots);
        out.F32(level.sellLots);
        out.F32(level.buyLots);
    }
    return Answer(request.Type, std::move(data));
}

// Sends one side's cancellations from start to the end of the list; unlike TickWindow, the request
// carries no count.
std::vector<SubRecord> CancelDetails(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    const std::uint8_t side = in.U8();
    const std::int32_t start = in.I32();
    if (!security || !in.Ok()) return NoSuchSecurity(request.Type);
    // Any side other than 0 is taken as sell, while the reply repeats the side byte just as it was
    // received.
    const auto cancels = day.Cancels(*security, side == 0 ? 0 : 1);
    // A negative start means the beginning here, not the newest entries. With 120 cancellations,
    // start 100 sends 20, and start 500 becomes 120 and sends none.
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(std::max(start, 0)), cancels.size());
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.U8(side);
    out.I32(static_cast<std::int32_t>(from));
    out.I32(static_cast<std::int32_t>(cancels.size() - from));
    for (std::size_t k = from; k < cancels.size(); ++k) {
        out.I32(cancels[k].time);
        out.F32(cancels[k].price);
        out.F32(cancels[k].lots);
    }
    return Answer(request.Type, std::move(data));
}

void WriteBestQueue(ByteWriter& out, const Level2Day::BestQueue& queue) {
    out.F32(queue.price);
    out.I32(queue.totalOrders);
    // Two bytes are enough for the count, as a best queue holds at most kMaxQueueEntries, 50,
    // entries; totalOrders is sent separately and need not equal it.
    out.U16(static_cast<std::uint16_t>(queue.entries.size()));
    for (const auto& entry : queue.entries) {
        out.I32(entry.shares);
        out.U8(entry.status);
        out.I32(entry.earlierShares);
    }
}

std::vector<SubRecord> BestQueues(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    if (!security) return NoSuchSecurity(request.Type);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    // Bid first, then ask: neither block carries a side marker, so only the order tells them
    // apart.
    WriteBestQueue(out, day.BestQueueNow(*security, true));
    WriteBestQueue(out, day.BestQueueNow(*security, false));
    return Answer(request.Type, std::move(data));
}

// Writes the levels without their number, which the caller has to put in front. Orders are in lots
// here, whereas the best queues and OrderDetails send shares.
void WriteQueueLevels(ByteWriter& out, const std::vector<Level2Day::QueueLevel>& levels) {
    for (const auto& level : levels) {
        out.F32(level.price);
        out.I32(level.totalLots);
        out.I32(level.time);
        out.I32(level.increment);
        out.I32(static_cast<std::int32_t>(level.orders.size()));
        for (std::int32_t lots : level.orders) out.I32(lots);
    }
}

std::vector<SubRecord> OrderQueues(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    if (!security) return NoSuchSecurity(request.Type);
    const auto bids = day.FullQueue(*security, true);
    const auto asks = day.FullQueue(*security, false);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    // Both counts go out together first, then each again in front of its own list. With 50 levels
    // a side the reply reads 50, 50, 50, the bids, 50, the asks.
    out.I32(static_cast<std::int32_t>(bids.size()));
    out.I32(static_cast<std::int32_t>(asks.size()));
    out.I32(static_cast<std::int32_t>(bids.size()));
    WriteQueueLevels(out, bids);
    out.I32(static_cast<std::int32_t>(asks.size()));
    WriteQueueLevels(out, asks);
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> RelatedQuotes(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    const std::int32_t k = in.I32();
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number. CanHold
    // then checks k against the request's size, at kCodeField bytes plus one market byte an item,
    // before the loop starts.
    if (!security || !in.Ok() || k < 0 || !in.CanHold(static_cast<std::uint64_t>(k), kCodeField + 1))
        return NoSuchSecurity(request.Type);
    std::vector<std::pair<const SampleSecurity*, Level2Day::RelatedValues>> items;
    for (std::int32_t i = 0; i < k; ++i) {
        const std::string code = in.FixedString(kCodeField);
        const std::uint8_t market = in.U8();
        const SampleSecurity* related = day.Market().Find(code, market);
        // Unknown codes and securities in none of the lists are left out, not answered with
        // blanks. The items are therefore gathered before the count is written: five asked with
        // one unknown and one in no list gives 3.
        if (!related) continue;
        const auto values = day.Related(*related);
        if (values.list != 0) items.emplace_back(related, values);
    }
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.I32(static_cast<std::int32_t>(items.size()));
    for (const auto& [related, values] : items) {
        // Each item names its own security, because after omissions its position no longer matches
        // the request's.
        WriteSecurity(out, *related);
        out.U8(values.list);
        out.F32(values.price);
        out.F32(values.issuePrice);
        out.F32(values.conversionPrice);
        out.F32(values.couponRate);
        out.I32(values.date);
    }
    return Answer(request.Type, std::move(data));
}

std::vector<SubRecord> OrderDetails(const Level2Day& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = StockOf(day, in);
    const std::int16_t side = in.I16();
    const float price = in.F32();
    if (!security || !in.Ok()) return NoSuchSecurity(request.Type);
    // A price off the full queue comes back with no orders, which is still a normal answer. The
    // price sent is the one OrdersAt returns, while the side is the request's own.
    const auto level = day.OrdersAt(*security, side, price);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.I16(side);
    out.F32(level.price);
    out.I32(level.totalOrders);
    out.I32(level.time);
    out.U16(static_cast<std::uint16_t>(level.orders.size()));
    out.U16(0);  // not used
    for (std::int32_t shares : level.orders) out.I32(shares);
    return Answer(request.Type, std::move(data));
}

}  // namespace

// Each handler keeps its own shared pointer to the one day, so the day lives as long as any
// handler does.
void RegisterLevel2Handlers(MarketServer& server, std::shared_ptr<const Level2Day> day) {
    using Answerer = std::vector<SubRecord> (*)(const Level2Day&, const Request&);
    // The answerers share one signature, so a plain function pointer fits them all; a new request
    // type needs a function of that shape and a row here.
    const std::pair<std::int32_t, Answerer> table[] = {
        {10014, TickWindow},  {10015, PriceLevelDeals}, {10016, CancelDetails}, {10019, BestQueues},
        {10105, RelatedQuotes}, {10106, OrderQueues},   {10202, OrderDetails},
    };
    // The table is local to this call, so the lambda copies the function pointer instead of
    // referring to the row. Naming it anew in the capture is needed because C++17 does not let a
    // lambda capture a structured binding directly.
    for (const auto& [type, answerer] : table)
        server.SetHandler(type, [day, answer = answerer](const Request& request) { return answer(*day, request); });
}

}  // namespace sim
