// The pages of a sample fund written from its portfolio and net values (SampleF10Model.h): its
// holdings, industries, holding changes, trading statistics, the company's cross holdings, the
// sponsors and the financial indicators. Each function returns a body layout for F10LayoutWriter.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SampleMarket.h"

namespace sim {

struct FundPage {
    const SampleMarket& market;
    const SampleSecurity& fund;
    std::uint32_t date;  // the report date of the file
    const std::vector<std::uint32_t>& reportDates;
};

std::string SampleFundHoldingsPage(const FundPage& page);
std::string SampleFundIndustriesPage(const FundPage& page);
std::string SampleFundChangesPage(const FundPage& page);
std::string SampleFundTradingPage(const FundPage& page);
// The company's cross holdings: the first `shares` shares two or more of its `funds` hold at the
// page's date, each with the funds holding it.
std::string SampleFundCrossHoldingsPage(const FundPage& page, const std::vector<const SampleSecurity*>& funds, std::size_t shares);
std::string SampleFundSponsorsPage(const FundPage& page);

}  // namespace sim
