// The kinds of view the main window's MDI area shows.
#pragma once

#include <cstdint>

namespace velmora {

// The kinds of view the main window's MDI area shows; the command hub keeps which one is on view.
enum TChildWindowType : std::uint8_t {
  cwtGrid,              // quote list
  cwtGraph,             // chart window
  cwtMultiGraph,        // multi-chart grid
  cwtChart,             // composite ranking page
  cwtDeal,              // deal details
  cwtIndexDeal,         // minute deals of an index
  cwtDayLine,           // K-line table
  cwtStockInfo,         // fundamentals host
  cwtCompanyInfo,       // text-fundamentals host
  cwtNavigate,          // no window
  cwtEconomic,          // no window
  cwtFicCenter,         // no window
  cwtDosMenu,           // keyboard menu page
  cwtGraphFuture,       // no window
  cwtDealFuture,        // no window
  cwtGridFuture,        // no window
  cwtGridFutureStock,   // no window
  cwtGridFutureInRank,  // no window
  cwtGridFutureOutRank, // no window
  cwtJJRadar,           // no window
  cwtKesh,              // no window
  cwtKeshIndex,         // web home page
  cwtCGDSIndex,         // the same web window, at the page its caller navigates to
};

inline constexpr int kChildWindowTypeCount = cwtCGDSIndex + 1;
static_assert(kChildWindowTypeCount == 23);

}  // namespace velmora
