// The stock pages' registration with the fundamentals viewer.
#pragma once

namespace corvane {

class TFrameRegistry;

// Modules 13 (company profile), 4 (senior managers), 14 (dividends) and 7 (results overview).
void RegisterStockPages(TFrameRegistry& registry);

}  // namespace corvane
