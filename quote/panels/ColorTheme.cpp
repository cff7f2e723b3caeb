// The colour schemes and the price colours.
#include "quote/panels/ColorTheme.h"

namespace velmora {
namespace {

// One row per colour role, one column per scheme: 0 the default (light text on black), 1 and 2 light
// backgrounds, 3 black on white, 4 a dark-blue variant of 0.
constexpr std::array<std::array<TColor, kSchemeCount>, kThemeColorCount> kRoles{{
    {0x000000, 0xF0F8F8, 0xF2F2E6, 0xFFFFFF, 0x300000},  //  0 background of panels, graphs, tab strips, quote windows
    {0x000000, 0xFFFFFF, 0xF2F2E6, 0xFFFFFF, 0x000000},  //  1
    {0x700000, 0xE0E0E0, 0xF2F2E6, 0xFFFFFF, 0x700000},  //  2
    {0x000080, 0xA0A0A0, 0xA0A0A0, 0x000000, 0x000060},  //  3 frame, outline and grid lines; lines of tab strips
    {0x000080, 0xA0A0A0, 0xA0A0A0, 0x000000, 0x000080},  //  4 chart window separators; detail-table lines
    {0xE1E1E1, 0x000000, 0x000000, 0x000000, 0xFFFFFF},  //  5 Level-2 table labels; order-detail balloon
    {0xE1E1E1, 0x000000, 0x000000, 0x000000, 0xA8A8A8},  //  6 tab captions; detail-table text; order-detail title
    {0x000080, 0xD0D0D0, 0xD0D0D0, 0xECECEC, 0x000060},  //  7 header bands, active tab; order-queue background
    {0x000080, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000060},  //  8
    {0x333333, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800040},  //  9 plot-area fill of the minute charts
    {0x4FF2F9, 0x202020, 0x202020, 0x000000, 0x00FFFF},  // 10 headline text (order-detail header line, broadcast line)
    {0xE1E1E1, 0x404040, 0x404040, 0x000000, 0xC0C0C0},  // 11 secondary text ("more" marker); status-bar frame
    {0xC0C0C0, 0x606060, 0x606060, 0x000000, 0xC0C0C0},  // 12
    {0xC0C0C0, 0x606060, 0x606060, 0x000000, 0xC0C0C0},  // 13 axis scale text of the charts
    {0x5050FF, 0x5050FF, 0x5050FF, 0x666666, 0x5050FF},  // 14 rise: price above its reference; buy-side queue volumes
    {0xF8FCF8, 0x000000, 0x000000, 0x000000, 0xF8FCF8},  // 15 flat: price equal to its reference, or not a number
    {0x50F850, 0x50F850, 0x50F850, 0x000000, 0x50F850},  // 16 fall: price below its reference; sell-side queue volumes
    {0xFCFC54, 0x404040, 0x404040, 0x000000, 0xFFFF00},  // 17 neutral numbers; small scale text of minute charts
    {0x4FF2F9, 0x000000, 0x000000, 0x000000, 0x00FFFF},  // 18 security name in price panels; quote-book volumes
    {0x4FF2F9, 0x000000, 0x000000, 0x000000, 0x00FFFF},  // 19
    {0x4FF2F9, 0x808080, 0x808080, 0x000000, 0x00FFFF},  // 20
    {0xF0F0FF, 0x000000, 0x000000, 0x000000, 0xF0F0FF},  // 21 price line of the minute charts
    {0x4FF2F9, 0x0098C8, 0x0098C8, 0x000000, 0x00FFFF},  // 22 average-price line of the minute charts
    {0x4FF2F9, 0x800000, 0x800000, 0x000000, 0x00FFFF},  // 23 volume bars of the minute charts
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000},  // 24
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000},  // 25
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000},  // 26
    {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF},  // 27
    {0x008000, 0x008000, 0x008000, 0x008000, 0x008000},  // 28
    {0x5050FF, 0x0000F0, 0x5050FF, 0x000000, 0x0000F8},  // 29 rising bar of the K-line chart
    {0xFCFC54, 0x009000, 0x50F850, 0x000000, 0xF8FC00},  // 30 falling bar of the K-line chart
    {0x808000, 0x800000, 0x800000, 0x000000, 0x808000},  // 31
    {0x4FF2F9, 0xA00000, 0xA00000, 0x000000, 0x00FCF8},  // 32 K-line moving averages 1 to 7: 32 to 38
    {0xF800F8, 0xB0B038, 0xB0B038, 0x000000, 0xF800F8},  // 33
    {0x50F850, 0xC050C0, 0xC050C0, 0x000000, 0x00FC00},  // 34
    {0xF80000, 0xF80000, 0xF80000, 0x000000, 0xF80000},  // 35
    {0x0080F8, 0x0080F8, 0x0080F8, 0x000000, 0x0080F8},  // 36
    {0xC0D0E0, 0x505050, 0x505050, 0x000000, 0xC0D0E0},  // 37
    {0x0000FF, 0x0000FF, 0x0000FF, 0x000000, 0x0000FF},  // 38
    {0xF8FCF8, 0x404040, 0x404040, 0x000000, 0xF8FCF8},  // 39 indicator line 1 of the K-line chart (line n uses 38 + n)
    {0x4FF2F9, 0xA00000, 0xA00000, 0x000000, 0x00FCF8},  // 40
    {0xF800F8, 0xB0B038, 0xB0B038, 0x000000, 0xF800F8},  // 41
    {0x00FC00, 0xC050C0, 0xC050C0, 0x000000, 0x00FC00},  // 42
    {0xF80000, 0xF80000, 0xF80000, 0x000000, 0xF80000},  // 43
    {0xEBAA50, 0x800000, 0x800000, 0x000000, 0xEBAA50},  // 44
    {0xEBAA50, 0x808000, 0xC08040, 0xC08040, 0xEBAA50},  // 45
    {0x703030, 0xD0D0D0, 0xD0D0D0, 0xD0D0D0, 0x703030},  // 46 K-line chips (46, or 47 and 48 when split)
    {0x000060, 0xD0D0FF, 0xD0D0FF, 0x0000C0, 0x000060},  // 47 chip distribution, first part when split
    {0x006000, 0xD0FFD0, 0xD0FFD0, 0x00C000, 0x006000},  // 48 chip distribution, second part when split
    {0xC0C0C0, 0xA0A0A0, 0xA0A0A0, 0xD0D0D0, 0xC0C0C0},  // 49
    {0x000000, 0xF0F8F8, 0xF0F8F8, 0xFFFFFF, 0x300000},  // 50 fill of the chart information boxes
    {0xE1E1E1, 0x000000, 0x000000, 0x000000, 0xFFFFFF},  // 51 text of the chart information boxes
    {0x000080, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x0000C0},  // 52 title band of the chart information boxes
    {0x000080, 0x808080, 0x808080, 0x000000, 0x0000F0},  // 53 frame of the chart information boxes
    {0x404040, 0x606060, 0x606060, 0x404040, 0x404040},  // 54 markers inside the chart information boxes
    {0x404040, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x404040},  // 55 label fill in the region-statistics box
    {0x800000, 0x800000, 0x800000, 0xFFFFFF, 0x800000},  // 56
    {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0x000000, 0xC0C0C0},  // 57
    {0x4FF2F9, 0xF0F8F8, 0x00FFFF, 0x000000, 0x00FFFF},  // 58
    {0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0},  // 59
    {0x4FF2F9, 0x404040, 0x404040, 0x000000, 0x00FFFF},  // 60 status-bar text
    {0x000080, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x000080},  // 61
    {0xC0C0C0, 0x404040, 0x404040, 0x000000, 0xC0C0C0},  // 62
    {0xC56A31, 0xFFDB70, 0xDEA596, 0xFFFFFF, 0xC56A31},  // 63
    {0x800000, 0x000080, 0x000080, 0x000000, 0x800000},  // 64
    {0x4FF2F9, 0x404040, 0x404040, 0x000000, 0x00FFFF},  // 65
    {0xC0C0C0, 0xA8A8A8, 0xA8A8A8, 0x000000, 0xC0C0C0},  // 66
    {0x1DB0E2, 0x1DB0E2, 0x1DB0E2, 0xFFFFFF, 0x1DB0E2},  // 67
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},  // 68
    {0x1DB0E2, 0x1DB0E2, 0x1DB0E2, 0xFFFFFF, 0x1DB0E2},  // 69
    {0x0000F0, 0x0000F0, 0x0000F0, 0x000000, 0x0000F0},  // 70
    {0x008000, 0x008000, 0x008000, 0x000000, 0x008000},  // 71
    {0x000080, 0x000080, 0x000080, 0x000000, 0x000080},  // 72
    {0x800000, 0x808080, 0xC0C0C0, 0x999999, 0x800000},  // 73 selected row; changed order in a fresh queue
    {0xE1E1E1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},  // 74 text on that fill (selected row, changed order)
    {0x333333, 0x999999, 0xDDDDDD, 0xCCCCCC, 0x333333},  // 75 inactive tabs; scroll-bar background; balloon fill
    {0x000080, 0x99A8AC, 0x99A8AC, 0xFFFFFF, 0x000080},  // 76 page header of the Level-2 statistics window
    {0x000000, 0xD8E9EC, 0xD8E9EC, 0xFFFFFF, 0x000000},  // 77 page background of the Level-2 statistics window
    {0x808080, 0x808080, 0x808080, 0x000000, 0x808080},  // 78 removed order in a fresh queue (struck out)
    {0x808080, 0x808080, 0x808080, 0x000000, 0x808080},  // 79 order without earlier volume, fresh queue
    {0x800000, 0x800000, 0x800000, 0x000000, 0x800000},  // 80
    {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0x000000, 0xC0C0C0},  // 81 order with earlier volume, fresh queue
    {0x800080, 0x800080, 0x800080, 0x000000, 0x800080},  // 82
    {0x7777FE, 0x000000, 0x000000, 0x000000, 0x000000},  // 83
    {0x000080, 0x00002C, 0x00002C, 0x444444, 0x00002C},  // 84 dotted grid lines of the Level-2 tables and the charts
}};

std::array<ColorBlock, kSchemeCount> BuildSchemes() {
    std::array<ColorBlock, kSchemeCount> schemes{};
    for (int role = 0; role < kThemeColorCount; ++role)
        for (int s = 0; s < kSchemeCount; ++s) schemes[s][role] = kRoles[role][s];
    return schemes;
}

std::mutex g_sharedMutex;
std::weak_ptr<TColorTheme> g_shared;

}  // namespace

std::shared_ptr<TColorTheme> TColorTheme::Create() {
    std::lock_guard lock(g_sharedMutex);
    if (auto theme = g_shared.lock()) return theme;
    std::shared_ptr<TColorTheme> theme(new TColorTheme);
    g_shared = theme;
    return theme;
}

long TColorTheme::UseCount() {
    std::lock_guard lock(g_sharedMutex);
    return g_shared.use_count();
}

const ColorBlock& TColorTheme::Scheme(int index) {
    static const std::array<ColorBlock, kSchemeCount> schemes = BuildSchemes();
    return schemes[index >= 0 && index < kSchemeCount ? index : 0];
}

void TColorTheme::SelectScheme(std::uint8_t index) {
    const ColorBlock& scheme = Scheme(index);
    std::lock_guard lock(mutex_);
    schemeIndex_ = index;
    colors_ = scheme;
}

std::uint8_t TColorTheme::SchemeIndex() const {
    std::lock_guard lock(mutex_);
    return schemeIndex_;
}

ColorBlock TColorTheme::Colors() const {
    std::lock_guard lock(mutex_);
    return colors_;
}

TColor TColorTheme::Color(int index) const {
    if (index < 0 || index >= kThemeColorCount) return 0;
    std::lock_guard lock(mutex_);
    return colors_[static_cast<std::size_t>(index)];
}

TColor PriceColor(const ColorBlock& colors, double value, double reference) {
    if (value > reference) return colors[kRiseColor];
    if (value < reference) return colors[kFallColor];
    return colors[kFlatColor];  // equal, or either is not a number
}

TColor PriceColor(const TColorTheme& theme, double value, double reference) {
    return PriceColor(theme.Colors(), value, reference);
}

}  // namespace velmora
