// The research lists of the sample market for the simulated HTTP server.
#pragma once

#include <filesystem>
#include <string>

#include "tools/sim/SampleMarket.h"

namespace sim {

// The institution stock pool of the sample market: the six top-15 lists of its A shares, ranked
// by figures derived from each share's size and price, as the UTF-8 XML document.
std::string SampleInstitutionStocksXml(const SampleMarket& sample);

// Writes it as "InstStocks/InstStocks.xml" below the served folder.
void WriteSampleResearchFiles(const SampleMarket& sample, const std::filesystem::path& folder);

}  // namespace sim
