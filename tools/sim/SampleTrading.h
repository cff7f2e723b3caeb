// A share's trading as every window of both simulated servers shows it: the rankings of the
// fundamentals pages take their moves from the market server's day and history, and the history's
// ex-rights are the dividends and rights issues the dividend page lists.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {

// One ex-rights date of a share (per 10 shares): the first trading day without the entitlement.
struct SampleExRight {
    std::int32_t date = 0;  // yyyymmdd as the dividend page gives it
    double bonus = 0, reserve = 0, cash = 0, rights = 0, rightsPrice = 0;
};
// The ex-rights of an A share up to the trading date, oldest first: the dividends carried out and
// the rights issue its dividend page lists (nothing for other securities).
std::vector<SampleExRight> SampleExRightsOf(const SampleMarket& market, const SampleSecurity& security);
// The price a share's close `before` gives after the ex-rights date (the exchange's reference price).
double SampleExRightsPrice(const SampleExRight& exRight, double before);

// A share's trading over a period ending at the trading date (0 the day, 1 the week of five days,
// 2 the month of 21), from its day as it ends (after the moving quotes' last move) and its day bars: the period's prices, its change from the
// close before it, its volume (lots of 100 shares) and amount (10,000 yuan), the days in a row the
// close moved today's way and the change over them, and today's amount against the average of
// the last 20 days.
SampleMove SampleMoveOf(const MarketDay& day, const SampleSecurity& share, int period);

}  // namespace sim
