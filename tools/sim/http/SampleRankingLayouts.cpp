// The rankings of the sample market.
#include "tools/sim/http/SampleRankingLayouts.h"

#include <algorithm>
#include <array>
#include <functional>

#include "common/InnerCode.h"
#include "tools/sim/SampleTrading.h"
#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// A layout parts its items by blanks, so a name with a blank inside would be cut in two when the
// layout is read.
std::string Word(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The share is borrowed, not copied: a list of these is of use only while the market's securities
// stay where they are.
struct Ranked {
    const SampleSecurity* share;
    SampleMove move;
};

// The market's A shares with a price and their moves over a period, as the market server's day
// and day bars give them.
std::vector<Ranked> Moves(const SampleMarket& market, int period) {
    // One day's view serves every share of the call, so it is built once, outside the loop.
    const MarketDay day(market);
    std::vector<Ranked> shares;
    for (const SampleSecurity& s : market.Securities())
        if (s.kind == common::kKindAShare && s.prevClose > 0) shares.push_back({&s, SampleMoveOf(day, s, period)});
    return shares;
}

// Those of one market or both (0).
std::vector<Ranked> Shares(const std::vector<Ranked>& moves, std::uint8_t area) {
    std::vector<Ranked> shares;
    for (const Ranked& r : moves)
        if (area == 0 || r.share->market == area) shares.push_back(r);
    return shares;
}

// The first `count` of `shares` by `key`, largest first (or smallest with `ascending`), among those
// `keep` accepts.
std::vector<Ranked> Rank(std::vector<Ranked> shares, const std::function<double(const SampleMove&)>& key, bool ascending,
                         const std::function<bool(const SampleMove&)>& keep, std::size_t count) {
    // The filter runs before the sort and the cut, so that `count` counts accepted shares only;
    // filtering after the cut would leave a table short.
    std::erase_if(shares, [&](const Ranked& r) { return !keep(r.move); });
    // Equal keys keep the market's order, so the same market gives the same page each time. The
    // two directions are two strict comparisons: negating one to get the other would call equal
    // keys smaller than each other, which a sort must not be told.
    std::stable_sort(shares.begin(), shares.end(), [&](const Ranked& a, const Ranked& b) {
        return ascending ? key(a.move) < key(b.move) : key(a.move) > key(b.move);
    });
    if (shares.size() > count) shares.resize(count);
    return shares;
}

// The order in which a page's tables follow one another: both markets together (0), then Shenzhen,
// then Shanghai.
constexpr std::array<std::uint8_t, 3> kAreas = {0, common::kMarketShenzhen, common::kMarketShanghai};
// The trade pages' lists are the first and the last fifty ("前50名", "后50名"); the other rankings
// hold ten.
constexpr std::size_t kTradeRankingRows = 50, kRankingRows = 10;

}  // namespace

// Writes eighteen tables one after another: for each of three periods the first rows and then the
// last ones, each for the three areas. The folder settles only the key and, for "Index/ZDF", the
// filter; an unknown folder ranks by the move without that filter.
std::string SampleTradeRankingLayout(const SampleMarket& market, std::string_view folder) {
    std::function<double(const SampleMove&)> key = [](const SampleMove& m) { return m.change; };
    if (folder == "Index/ZF") key = [](const SampleMove& m) { return m.amplitude; };
    if (folder == "Index/HSL") key = [](const SampleMove& m) { return m.turnover; };
    if (folder == "Index/CJL") key = [](const SampleMove& m) { return m.volume; };
    if (folder == "Index/CJE") key = [](const SampleMove& m) { return m.amount; };
    const bool byMove = folder == "Index/ZDF";
    std::string out = "S T";
    for (int period = 0; period < 3; ++period) {
        // Worked out once per period and shared by the six tables below, which only filter and
        // sort copies of it.
        const std::vector<Ranked> moves = Moves(market, period);
        for (const bool bottom : {false, true})
            for (const std::uint8_t area : kAreas) {
                // In the move's column an unmoved share (change 0) stands in neither list. The
                // other columns take every share, so in a small market one share can stand in both
                // the first and the last list.
                const auto keep = [&](const SampleMove& m) { return !byMove || (bottom ? m.change < 0 : m.change > 0); };
                const auto rows = Rank(Shares(moves, area), key, bottom, keep, kTradeRankingRows);
                // The row count goes ahead of the rows and is the real one, 0 for an empty table,
                // since fewer shares than fifty may be left.
                out += " w=" + std::to_string(rows.size());
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const SampleMove& m = rows[i].move;
                    // The same figures are written whichever column ranks the rows; the folder
                    // changes only which shares are listed and in what order.
                    out += " u=" + std::to_string(i + 1) + " t7=" + rows[i].share->code + " t21=" + Word(rows[i].share->name) +
                           " f=" + LayoutNumber(m.change) + " f=" + LayoutNumber(m.amplitude) + " f=" + LayoutNumber(m.turnover) +
                           " f=" + LayoutNumber(m.open) + " x4 f=" + LayoutNumber(m.close) + " f=" + LayoutNumber(m.high) +
                           " f=" + LayoutNumber(m.low) + " d=" + LayoutNumber(m.volume) + " d=" + LayoutNumber(m.amount);
                }
            }
    }
    return out;
}

std::string SampleMarketRankingLayout(const SampleMarket& market, std::string_view folder) {
    // What tells one column from another: how its shares are chosen and sorted, and which two
    // figures close a row. `accumulated` and `change` name those two cells, not always the figure
    // in them: the amount columns put the day's change in the first and the amount's change in the
    // second.
    struct Column {
        std::string_view folder;
        std::function<double(const SampleMove&)> key;
        bool ascending;
        std::function<bool(const SampleMove&)> keep;
        std::function<double(const SampleMove&)> accumulated;
        std::function<double(const SampleMove&)> change;
        bool days;  // the first number the days in a row, else the rank
    };
    const auto change = [](const SampleMove& m) { return m.change; };
    const auto accumulated = [](const SampleMove& m) { return m.accumulated; };
    const auto amountChange = [](const SampleMove& m) { return m.amountChange; };
    // Ascending order puts the deepest falls first: an accumulated -12 stands before -5. A row of
    // days needs at least two, so a share that rose today only is not in "Index/LXSZ".
    const Column columns[] = {
        {"Index/LXSZ", accumulated, false, [](const SampleMove& m) { return m.change > 0 && m.days > 1; }, accumulated, change, true},
        {"Index/LXXD", accumulated, true, [](const SampleMove& m) { return m.change < 0 && m.days > 1; }, accumulated, change, true},
        {"Index/ZDSP", change, true, [](const SampleMove& m) { return m.close <= m.low; }, change, change, false},
        {"Index/ZGSP", change, false, [](const SampleMove& m) { return m.close >= m.high; }, change, change, false},
        {"Index/CJTJ", amountChange, true, [](const SampleMove& m) { return m.amountChange < 0; }, change, amountChange, false},
        {"Index/CJTZ", amountChange, false, [](const SampleMove& m) { return m.amountChange > 0; }, change, amountChange, false},
    };
    // A folder that matches none of the columns gets the first one, the rises in a row.
    const Column* column = &columns[0];
    for (const Column& c : columns)
        if (c.folder == folder) column = &c;
    std::string out = "S T";
    const std::vector<Ranked> moves = Moves(market, 0);
    for (const std::uint8_t area : kAreas) {
        const auto rows = Rank(Shares(moves, area), column->key, column->ascending, column->keep, kRankingRows);
        out += " w=" + std::to_string(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SampleMove& m = rows[i].move;
            // With `days` set the cell tells the length of the run, so the top row of a share that
            // rose four days running shows 4, not 1.
            out += " i=" + std::to_string(column->days ? m.days : static_cast<int>(i + 1)) + " t7=" + rows[i].share->code + " t21=" +
                   Word(rows[i].share->name) + " f=" + LayoutNumber(m.close) + " f=" + LayoutNumber(column->accumulated(m)) + " f=" +
                   LayoutNumber(column->change(m));
        }
    }
    return out;
}

// Works out each share's eight indicators once per market, then sorts the same rows anew for each
// indicator and writes the first ten. Dates are yyyymmdd numbers, so taking off 10000 gives the
// same day a year earlier.
std::string SampleFinanceRankingLayout(const SampleMarket& market, std::uint32_t date) {
    struct Row {
        const SampleSecurity* share;
        std::array<double, 8> indicators;
    };
    // A percentage with two decimals: 1.234 after 1 gives 2340 / 100 = 23.4. It is 0 where there
    // is no earlier figure to divide by.
    const auto growth = [](double now, double before) { return before != 0 ? std::round((now / before - 1) * 10000) / 100 : 0; };
    std::string out = "S u=0";
    for (const std::uint8_t area : {common::kMarketShenzhen, common::kMarketShanghai}) {
        std::vector<Row> rows;
        for (const SampleSecurity& s : market.Securities()) {
            if (s.kind != common::kKindAShare || s.market != area || s.totalShares <= 0) continue;
            const SampleReport now = SampleReportOf(market, s, date, SampleFinancialCompany(s)), before = SampleReportOf(market, s, date - 10000, SampleFinancialCompany(s));
            // Left unrounded, because its growth is worked out from it too; only the indicator's
            // own cell rounds it.
            const auto roe = [](const SampleReport& r) { return r.equity != 0 ? r.parentProfit / r.equity * 100 : 0; };
            rows.push_back({&s,
                            {growth(now.eps, before.eps), growth(SampleNetAssetsPerShare(now), SampleNetAssetsPerShare(before)),
                             std::round(roe(now) * 100) / 100, growth(roe(now), roe(before)), growth(now.revenue, before.revenue),
                             growth(now.opProfit, before.opProfit), growth(now.netProfit, before.netProfit),
                             growth(now.equity, before.equity)}});
        }
        for (std::size_t k = 0; k < 8; ++k) {
            // The sort starts from the order the indicator before left, so shares with equal
            // values keep that order.
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return a.indicators[k] > b.indicators[k]; });
            // Only the writing stops at ten: the rows are not cut, as the next indicator must
            // choose among all of them.
            const std::size_t count = std::min<std::size_t>(rows.size(), 10);
            out += " u=" + std::to_string(count);
            for (std::size_t i = 0; i < count; ++i) {
                out += " t7=" + rows[i].share->code + " t25=" + Word(rows[i].share->name);
                for (double v : rows[i].indicators) out += " d=" + LayoutNumber(v);
            }
        }
    }
    return out;
}

}  // namespace sim
