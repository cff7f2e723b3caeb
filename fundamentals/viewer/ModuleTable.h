// What the viewer knows of every module number: its caption, its container, its help topic.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// A module number names one page (stock 1-28, fund 29-55, treasury bonds 56-64, corporate bonds
// 65-73, repo 74-79, convertible bonds 80-103, market information 119-188 and 201-214).
using TModule = std::uint8_t;

// The caption of a module (UTF-8); "未知板块" for numbers without one (0, 12, 189-200, 215-255).
std::string ModuleName(TModule module);

// The seven container forms, in the order the hub creates and keeps them.
enum class TFormKind : std::uint8_t { Stock, Fund, TreasuryBond, CorporateBond, ConvertibleBond, Repo, Index };
inline constexpr int kFormCount = 7;

// How a code-table category (masked with 0x7F) is shown: by which form, and the label its
// history lines start with.
struct TCategoryRoute {
    TFormKind form;
    const char* label;  // UTF-8
};
TCategoryRoute RouteOfCategory(std::uint8_t category);

// The context number of a module's help topic; 0 when it has none.
int HelpContextOf(TModule module);

// The start page of every container: 1, 29, 56, 65, 74, 80, 119.
bool IsStartModule(TModule module);

}  // namespace corvane
