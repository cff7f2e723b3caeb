// The simulated server's quote, minute and history requests.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketServer.h"

namespace sim {

// Answer of a request for a security the sample market does not hold.
inline constexpr std::int32_t kNoSuchSecurityCode = 1100;
// How many of the most recent trading days the 5-minute history reaches back.
inline constexpr int kFiveMinuteHistoryDays = 100;

// The quote, minute and history requests: stock quote (10101), index quote (10007), market breadth
// (10008), minute points of today or a past day (10004; a combined minute request arrives as a run
// of these), the four Level-2 average series sent with them (10052, 10053, 10200, 10201), history
// bars (10027) and today's bar of every security (10030), answered from `day`.
// `movingQuotes`: each further quote of a security moves its price a little around the close (the
// first one is the close), as a live market's quotes do; otherwise every quote is the close.
void RegisterQuoteHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day, bool movingQuotes = false);

}  // namespace sim
