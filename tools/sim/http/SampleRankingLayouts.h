// The market-information rankings of the sample market, written from each share's moves
// (SampleMoveOf) and reports (SampleReportOf). Each function returns a body layout for
// F10LayoutWriter.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/sim/SampleMarket.h"

namespace sim {

// A trading ranking (class 82) of its column ("Index/ZDF" by move, "Index/ZF" amplitude,
// "Index/HSL" turnover, "Index/CJL" volume, "Index/CJE" amount): for the day, the week and the
// month, the ten first and the ten last of both markets, Shenzhen and Shanghai; the move's
// column lists only rises first and only falls last.
std::string SampleTradeRankingLayout(const SampleMarket& market, std::string_view folder);
// A market ranking (class 83) of its column: rises and falls in a row ("Index/LXSZ", "Index/LXXD"),
// closing at the low and the high ("Index/ZDSP", "Index/ZGSP"), the amount falling and rising
// against the usual day ("Index/CJTJ", "Index/CJTZ").
std::string SampleMarketRankingLayout(const SampleMarket& market, std::string_view folder);
// The financial rankings at a report date: for Shenzhen and then Shanghai, the ten first by each
// of the eight growth and return indicators.
std::string SampleFinanceRankingLayout(const SampleMarket& market, std::uint32_t date);

}  // namespace sim
