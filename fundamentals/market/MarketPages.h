// The market-information pages' registration with the fundamentals viewer.
#pragma once

namespace corvane {

class TFrameRegistry;

// The news and comment channels, the company and fund documents, the code lists, the board
// statistics and financial ranking, the trade and market rankings, the new issues and the
// share-reform pages (modules 166, 201-205).
void RegisterMarketPages(TFrameRegistry& registry);

}  // namespace corvane
