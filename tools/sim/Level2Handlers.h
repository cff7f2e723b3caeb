// The simulated market server's answers to the Level-2 requests of one security.
#pragma once

#include <memory>

#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketServer.h"

namespace sim {

// The most ticks one tick reply carries.
inline constexpr std::int32_t kMaxTicksPerReply = 2000;

// Ticks (10014; a negative start asks for the newest), deals by price (10015), cancellations from
// an index on (10016), best queues (10019), related quotes (10105), full order queues (10106) and
// the orders at one price level (10202), answered from `day` as it stands at its clock. A security the
// market does not hold, or an index, is answered with error 1100.
void RegisterLevel2Handlers(MarketServer& server, std::shared_ptr<const Level2Day> day);

}  // namespace sim
