// The report pages of a sample share, written from its statements' figures (SampleReportOf): key
// indicators, impairment provisions, equity changes, inventory, the results forecast and the
// funds holding it. Each function returns a body layout for F10LayoutWriter.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {

std::string SampleIndicatorsLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
std::string SampleImpairmentLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
std::string SampleEquityChangesLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
std::string SampleInventoryLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// The receivables by age at the date and at the year-end before, with their bad-debt provisions.
std::string SampleAgeingLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
std::string SampleForecastLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// The related-party trades: purchases from the controlling holder, services to and a guarantee for
// the other related holders (SampleRelatedParties), each a part of the report's revenue or costs.
std::string SampleRelatedTradesLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);

// The funds among the share's tradable holders at a report date (SampleHolding), each with its
// holdings at the six quarter ends up to the date; and the funds' total at each report date.
// With the share's capital history, each holding a part of the float at its own date (else of today's).
std::string SampleFundHoldingsLayout(const SampleSecurity& share, std::uint32_t date,
                                     const std::vector<SampleCapitalChange>* capital = nullptr);
std::string SampleFundHoldingHistoryLayout(const SampleSecurity& share, const std::vector<std::uint32_t>& reportDates,
                                           const std::vector<SampleCapitalChange>* capital = nullptr);

// The quarter ends up to `date` (itself first when it is one), newest first.
std::vector<std::uint32_t> SampleQuarterEnds(std::uint32_t date, std::size_t count);

}  // namespace sim
