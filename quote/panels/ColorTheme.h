// The shared colour scheme of the owner-drawn views, and price colours.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "quote/panels/Color.h"

namespace velmora {

inline constexpr int kThemeColorCount = 85;
inline constexpr int kSchemeCount = 5;
// Roles every view shares: a price above, equal to (or not comparable with) and below its reference.
inline constexpr int kRiseColor = 14;
inline constexpr int kFlatColor = 15;
inline constexpr int kFallColor = 16;
// Roles the panels share.
inline constexpr int kBackColor = 0;
inline constexpr int kLineColor = 3;
inline constexpr int kLabelColor = 11;
inline constexpr int kVolumeColor = 18;
inline constexpr int kNameColor = 18;

using ColorBlock = std::array<TColor, kThemeColorCount>;

// The colour scheme all owner-drawn views paint with: one shared object, chosen by the command hub
// from the configured scheme. Views copy the colours for each paint and never keep them longer,
// so a new scheme shows on their next repaint.
class TColorTheme {
public:
    // The shared theme, created on first use (scheme index 0, every colour black until a scheme is
    // selected). It lives while any holder keeps a reference.
    static std::shared_ptr<TColorTheme> Create();
    // How many holders keep the shared theme (0 when none exists).
    static long UseCount();
    // Scheme `index` of the table; index 5 and anything beyond the table give scheme 0.
    static const ColorBlock& Scheme(int index);

    // Copies a scheme into the shared colours; the index is kept as given.
    void SelectScheme(std::uint8_t index);
    std::uint8_t SchemeIndex() const;
    ColorBlock Colors() const;
    TColor Color(int index) const;  // black outside 0..84

private:
    TColorTheme() = default;

    mutable std::mutex mutex_;
    std::uint8_t schemeIndex_ = 0;
    ColorBlock colors_{};
};

// Rise colour above the reference, fall colour below it, flat colour when equal or not comparable.
TColor PriceColor(const ColorBlock& colors, double value, double reference);
TColor PriceColor(const TColorTheme& theme, double value, double reference);

}  // namespace velmora
