// The decimals the quote lists show a security's prices with.
#pragma once

#include <cstdint>

namespace velmora {

// "0.000" for funds (6) and warrants (3) and for Shanghai B shares (market 1, class 4), else "0.00".
constexpr int PriceDecimals(std::uint8_t market, std::uint8_t securityClass) {
    return (market == 1 && securityClass == 4) || securityClass == 3 || securityClass == 6 ? 3 : 2;
}

}  // namespace velmora
