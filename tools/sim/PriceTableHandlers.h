// The simulated market server's price-table requests: board pages, custom quote lists, index lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleShareFinance.h"

namespace sim {

// One security as the price-table replies describe it after the day's last point. Volumes are
// in lots, except the book totals and the inner and outer volumes of warrants (kinds 3 and 5),
// which arrive in shares as in the quote reply.
struct PriceRow {
    const SampleSecurity* security = nullptr;
    float price = 0, open = 0, high = 0, low = 0, lots = 0, amount = 0;
    float orderRatio = 0;  // percent x 100
    std::uint32_t trades = 0;
    float inner = 0, outer = 0, bidTotal = 0, bidAverage = 0, askTotal = 0, askAverage = 0, bidPrice = 0,
          askPrice = 0;
    std::array<float, 3> tail{};  // the last minute's lots, P/E 1, P/E 2
    SampleShareFinance finance;   // the newest report's figures the P/E ratios are taken of
};

// The rows of every security of the sample market, in its (inner-code) order.
std::vector<PriceRow> PriceRowsOf(const MarketDay& day);

// A row as its security's quote shows it after a move of the market.
PriceRow RowAt(const PriceRow& row, QuoteMotion::Move move);

// The server's sort key of a row for sort field 1-32 (fields it cannot sort by give 0).
float SortKeyOf(const PriceRow& row, int field);

// A board (61 Shanghai A shares ... 72 Shenzhen bonds) in the server's order: by the field's key,
// ascending or descending, equal keys in code order. An unknown board has no rows.
std::vector<PriceRow> BoardOrder(const std::vector<PriceRow>& rows, int board, int field, bool ascending);

// Board quotes sorted and paged by the server (10102), quotes of a list of securities (10104) and
// the index quotes of a market (10012), answered from `day`.
// With `motion`, each row is its security's next moving quote, as the quote replies move it.
class QuoteMotion;
void RegisterPriceTableHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day,
                                std::shared_ptr<const QuoteMotion> motion = nullptr);

}  // namespace sim
