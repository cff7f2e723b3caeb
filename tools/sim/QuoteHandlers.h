// The simulated server's quote, minute and history requests.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SimReplies.h"

namespace sim {

// How many of the most recent trading days the 5-minute history reaches back.
inline constexpr int kFiveMinuteHistoryDays = 100;

// The quote, minute and history requests: stock quote (10101), index quote (10007), market breadth
// (10008), minute points of today or a past day (10004; a combined minute request arrives as a run
// of these), the four Level-2 average series sent with them (10052, 10053, 10200, 10201), history
// bars (10027) and today's bar of every security (10030), answered from `day`.
// `movingQuotes`: each further quote of a security moves its price a little around the close (the
// first one is the close) and comes a round of 3 s later within the session's last half hour of
// continuous trading, as a live market's quotes do; otherwise every quote is the close at 15:00:00.
void RegisterQuoteHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day, bool movingQuotes = false);
// The same with the moves shared by the price table's replies, so that both show one quote.
class QuoteMotion;
void RegisterQuoteHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day, std::shared_ptr<const QuoteMotion> motion);

}  // namespace sim
