// The fund pages of the fundamentals viewer.
#pragma once

namespace corvane {

class TFrameRegistry;

// Registers the page of every fund module built here.
void RegisterFundPages(TFrameRegistry& registry);

}  // namespace corvane
