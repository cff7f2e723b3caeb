// The multi-chart grid's read interface implemented over the program's market data hub.
#pragma once

#include "quote/charts/grid/MultiGraphHub.h"

namespace velmora {

// Puts the hub behind the interface that the grid reads and requests through, so code that
// includes this header needs only the forward-declared hub type.
class IHubServices;

class THubMultiGraphSource final : public IMultiGraphHub {
public:
    explicit THubMultiGraphSource(IHubServices& hub) : hub_(hub) {}

    std::vector<std::int64_t> BrowseList() const override;
    void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override;
    std::int64_t CurrentSecurity() const override;
    bool IsIndex(std::int64_t code) const override;
    TGridSecurity Security(std::int64_t code) const override;
    void CancelPendingRequests() override;
    void RequestCustomQuotes(std::span<const std::int64_t> codes) override;
    void RequestMultiMinutes(std::span<const std::int64_t> codes) override;
    void RequestMarketIndexes() override;

private:
    // Held by reference and not owned, so the hub must outlive this object.
    IHubServices& hub_;
};

}  // namespace velmora
