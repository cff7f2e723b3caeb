// The stock pages' registration with the fundamentals viewer.
#pragma once

namespace corvane {

class TFrameRegistry;

// Modules 13 (company profile), 4 (senior managers), 14 (dividends), 7 (results overview), 2 and 5
// (top-ten holders and tradable holders), 3 (share structure) and 6 (fund holdings).
void RegisterStockPages(TFrameRegistry& registry);

}  // namespace corvane
