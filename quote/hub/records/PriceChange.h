#pragma once
// The change and change percent the hub fills in where a reply leaves them out.
#include <cmath>

namespace velmora {

// A price the server marks as missing (NaN) or that cannot be one.
inline bool IsBrokenPrice(float price) { return std::isnan(price) || price < 0; }

inline float ChangeOf(float price, float prevClose) {
    return prevClose > 0 && price > 0 ? static_cast<float>(static_cast<double>(price) - prevClose) : 0.0f;
}

inline float ChangePercentOf(float price, float prevClose) {
    return prevClose > 0 && price > 0 ? static_cast<float>((static_cast<double>(price) - prevClose) / prevClose * 100)
                                      : 0.0f;
}

}  // namespace velmora
