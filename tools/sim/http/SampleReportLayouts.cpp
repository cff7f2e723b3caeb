// The report pages of a sample share from its statements' figures.
#include "tools/sim/http/SampleReportLayouts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// The nearest multiple of `unit`, halves away from zero: 12.346 by 0.01 gives 1235 units, 12.35.
double ToUnit(double value, double unit) { return std::round(value / unit) * unit; }
double Cents(double value) { return ToUnit(value, 0.01); }
// a as a percentage of b, 0 where b is 0.
double Percent(double a, double b) { return b != 0 ? Cents(a / b * 100) : 0; }
// The change in percent, 120 after 100 giving 20; 0 where the earlier figure is 0 and no rate
// exists.
double Growth(double now, double before) { return before != 0 ? Cents((now / before - 1) * 100) : 0; }
double Ratio(double a, double b) { return b != 0 ? ToUnit(a / b, 0.001) : 0; }

// The year-end before a report date: the opening figures of its year.
std::uint32_t OpeningDate(std::uint32_t date) { return (date / 10000 - 1) * 10000 + 1231; }

// The days from the start of a report's year to its date, both counted.
int PeriodDays(std::uint32_t date) {
    using namespace std::chrono;
    const auto day = [](std::uint32_t d) {
        // Parts a yyyymmdd number: 20240331 gives 2024, 3 and 31. The last part is spelled with
        // its namespace because `day` alone names this lambda here.
        return sys_days{year(static_cast<int>(d / 10000)) / month(d / 100 % 100) / std::chrono::day(d % 100)};
    };
    // Counting from the year-end before makes the first of January day 1: 20240331 less 20231231
    // is 91 days, 20230331 less 20221231 is 90.
    return static_cast<int>((day(date) - day(OpeningDate(date))).count());
}

// The inventory a report carries: a general company's, or the repossessed assets of a financial
// one (a thousandth of its assets).
double InventoryBase(const SampleReport& r) { return r.inventory > 0 ? r.inventory : Cents(r.totalAssets * 0.001); }

// The inventory's four items, each an amount and its provision; the amounts less the provisions
// make the balance sheet's inventory.
struct InventoryItem {
    const char* name;
    double amount;
    double provision;
};
// Three items are fixed parts of the base, two of them with a provision, and the fourth takes
// whatever is left. The impairment page reads its inventory provisions from here, so the order of
// the items matters to it as well.
std::array<InventoryItem, 4> InventoryOf(const SampleReport& r) {
    const double base = InventoryBase(r);
    std::array<InventoryItem, 4> items{{{"原材料", Cents(base * 0.36), 0},
                                        {"在产品", Cents(base * 0.20), 0},
                                        {"库存商品", Cents(base * 0.41), 0},
                                        {"周转材料", 0, 0}}};
    items[0].provision = Cents(items[0].amount * 0.03);
    items[2].provision = Cents(items[2].amount * 0.04);
    // Must follow the provisions, which it counts in. With a base of 1000 the first three items
    // net to 349.2, 200 and 393.6, so this one is 57.2 and the four nets make 1000 again.
    items[3].amount = base - (items[0].amount - items[0].provision) - items[1].amount - (items[2].amount - items[2].provision);
    return items;
}

// The twenty rows of the impairment provisions (each total the sum of its items).
std::array<double, 20> ImpairmentOf(const SampleReport& r) {
    // Rows 0, 3, 6, 9, 12 and 15 are totals of the rows under them; rows not set below stay 0, and
    // two of these (11 and 17) are still added into their totals.
    std::array<double, 20> rows{};
    // A company without receivables is provisioned on its short loans instead. The ageing page
    // makes the same choice, and the two must stay alike for its amounts to fit.
    const double receivables = r.receivables > 0 ? r.receivables : r.shortLoans;
    rows[1] = Cents(receivables * 0.05);
    rows[2] = Cents(receivables * 0.004);
    rows[0] = rows[1] + rows[2];
    rows[4] = Cents(r.cash * 0.001);
    rows[5] = Cents(r.cash * 0.0005);
    rows[3] = rows[4] + rows[5];
    // Taken from the inventory page's items rather than worked out again, so that both pages show
    // the same provisions. The goods come first here, the raw materials second.
    const auto inventory = InventoryOf(r);
    rows[7] = inventory[2].provision;
    rows[8] = inventory[0].provision;
    rows[6] = rows[7] + rows[8];
    // Without long investments a hundredth of the long loans stands in: loans of 1,000,000 count
    // as 10,000 and give a provision of 100.
    rows[10] = Cents((r.longInvest > 0 ? r.longInvest : r.longLoans * 0.01) * 0.01);
    rows[9] = rows[10] + rows[11];
    rows[13] = Cents(r.fixedAssets * 0.004);
    rows[14] = Cents(r.fixedAssets * 0.002);
    rows[12] = rows[13] + rows[14];
    rows[16] = Cents(r.intangible * 0.01);
    rows[15] = rows[16] + rows[17];
    return rows;
}

}  // namespace

// Newest first, with the date itself when it is a quarter's end: three from 20240515 are 20240331,
// 20231231 and 20230930. As yyyymmdd numbers the dates compare in calendar order.
std::vector<std::uint32_t> SampleQuarterEnds(std::uint32_t date, std::size_t count) {
    std::vector<std::uint32_t> ends;
    for (std::uint32_t year = date / 10000; ends.size() < count; --year)
        for (std::uint32_t mmdd : {1231u, 930u, 630u, 331u})
            if (year * 10000 + mmdd <= date && ends.size() < count) ends.push_back(year * 10000 + mmdd);
    return ends;
}

// Fills a table of 102 numbers addressed by the page's byte offsets, then writes it in offset
// order with the plan's text at its end. An indicator is one number or three in a row, for the
// report and the same date one and two years earlier.
std::string SampleIndicatorsLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const auto report = [&](int yearsBack) { return SampleReportOf(market, share, date - static_cast<std::uint32_t>(yearsBack) * 10000, financial); };
    const SampleReport r = report(0);
    std::array<double, 102> v{};
    // Offsets run from 8 to 816 in steps of 8, so 8 is the first number and 816 the last (index
    // 101). An offset that is never put leaves 0.
    const auto put = [&](std::size_t offset, double value) { v[(offset - 8) / 8] = value; };
    // An indicator with its history: the report, one and two years earlier.
    const auto history = [&](std::size_t offset, double (*of)(const SampleReport&, const SampleReport&)) {
        // The formula gets a report and the one a year before it, so the oldest of the three
        // growths reads a report three years back. It is a plain function pointer: the lambdas
        // passed here can capture nothing, `financial` included.
        for (int k = 0; k < 3; ++k) put(offset + 8 * static_cast<std::size_t>(k), of(report(k), report(k + 1)));
    };
    const double capital = r.capital;
    put(8, r.eps);
    put(16, r.eps);
    // Takes three quarters of the net non-operating result out of the profit: a profit of 100 with
    // 20 in and 4 out leaves 88, which over a capital of 200 is 0.44.
    put(24, Ratio(r.parentProfit - (r.nonOpIn - r.nonOpOut) * 0.75, capital));
    put(32, Ratio(r.capitalReserve, capital));
    put(40, Ratio(r.surplus, capital));
    put(48, SampleNetAssetsPerShare(r));
    put(56, SampleNetAssetsPerShare(r));
    put(64, Ratio(r.opNet, capital));
    put(72, Ratio(r.retained, capital));
    put(80, Ratio(r.retained, capital));
    history(88, [](const SampleReport& x, const SampleReport&) { return Percent(x.parentProfit, x.equity); });
    history(112, [](const SampleReport& x, const SampleReport&) { return Percent(x.totalProfit, x.totalAssets); });
    history(136, [](const SampleReport& x, const SampleReport&) { return Percent(x.netProfit, x.totalAssets); });
    history(160, [](const SampleReport& x, const SampleReport& y) {
        return Growth(x.parentProfit / x.equity, y.parentProfit / y.equity);
    });
    history(184, [](const SampleReport& x, const SampleReport&) { return Percent(x.netProfit, x.revenue); });
    // Measured on the mean of this equity and that of the same date a year earlier: a profit of 15
    // on 120 and 80 is 15 %.
    put(208, Percent(r.parentProfit, (r.equity + report(1).equity) / 2));
    history(224, [](const SampleReport& x, const SampleReport& y) { return Growth(x.revenue, y.revenue); });
    history(248, [](const SampleReport& x, const SampleReport& y) { return Growth(x.totalProfit, y.totalProfit); });
    history(272, [](const SampleReport& x, const SampleReport& y) { return Growth(x.totalAssets, y.totalAssets); });
    history(296, [](const SampleReport& x, const SampleReport& y) { return Growth(x.opProfit, y.opProfit); });
    history(320, [](const SampleReport& x, const SampleReport& y) { return Growth(x.netProfit, y.netProfit); });
    history(344, [](const SampleReport& x, const SampleReport& y) { return Growth(x.equity, y.equity); });
    // A bank or a securities company has no cost of sales and does not part its assets and debts
    // into current and long ones: the gross margin and the current ratios stay empty.
    const bool parted = !financial;
    // The cost itself tells whether there is a gross margin, since the lambda cannot see `parted`;
    // without the test a company with no cost would show a margin of 100 %.
    history(368, [](const SampleReport& x, const SampleReport&) { return x.cost > 0 ? Percent(x.revenue - x.cost, x.revenue) : 0; });
    history(392, [](const SampleReport& x, const SampleReport&) { return Percent(x.opProfit, x.revenue); });
    history(416, [](const SampleReport& x, const SampleReport&) { return Percent(x.cost, x.revenue); });
    // These three cells take a fixed value instead of a figure from the reports, as do those at
    // 752 and 800.
    for (std::size_t k = 0; k < 3; ++k) put(440 + 8 * k, 9999);
    history(464, [](const SampleReport& x, const SampleReport&) { return Percent(x.selling, x.revenue); });
    history(488, [](const SampleReport& x, const SampleReport&) { return Percent(x.finance, x.revenue); });
    // The turnovers (times) stand in the page's percent cells as the others do: 3.43 times is 343 %.
    history(512, [](const SampleReport& x, const SampleReport&) { return Percent(x.revenue, x.receivables); });
    history(536, [](const SampleReport& x, const SampleReport&) { return Percent(x.revenue, x.inventory); });
    history(560, [](const SampleReport& x, const SampleReport&) { return Percent(x.admin, x.revenue); });
    history(584, [](const SampleReport& x, const SampleReport&) { return Percent(x.revenue, x.totalAssets); });
    // The days a turnover takes: the days of the report's period (the year to its date, 365 for a
    // whole year) times the balance over the period's revenue.
    const double days = static_cast<double>(PeriodDays(date));
    // Receivables of 200 against a revenue of 1000 in a 90-day quarter take 18 days. Using the
    // period's own days keeps a quarter's figure comparable with a year's; a missing balance or
    // revenue gives 0.
    put(608, r.revenue > 0 && r.receivables > 0 ? Cents(days * r.receivables / r.revenue) : 0);
    put(616, r.revenue > 0 && r.inventory > 0 ? Cents(days * r.inventory / r.revenue) : 0);
    history(624, [](const SampleReport& x, const SampleReport&) { return Percent(x.salesCash, x.revenue); });
    history(648, [](const SampleReport& x, const SampleReport&) { return Percent(x.opNet, x.netProfit); });
    put(672, parted ? Percent(r.opNet, r.currentLiab) : 0);
    put(680, parted ? Percent(r.currentAssets, r.currentLiab) : 0);  // the page defines both ratios ×100 %
    put(688, Percent(r.nonCurrentLiab, r.totalAssets));
    put(696, Percent(r.totalLiab, r.totalAssets));
    // The current ratio without the inventory: assets of 300 with 100 of inventory against debts
    // of 160 give 125, where the ratio above gives 187.5.
    put(704, parted ? Percent(r.currentAssets - r.inventory, r.currentLiab) : 0);
    put(712, parted ? Percent(r.currentLiab, r.totalLiab) : 0);
    put(720, Percent(r.totalLiab, r.equity));
    history(728, [](const SampleReport& x, const SampleReport&) { return Percent(x.equity, x.totalAssets); });
    for (std::size_t k = 0; k < 3; ++k) put(752 + 8 * k, 9999);
    history(776, [](const SampleReport& x, const SampleReport&) { return Percent(x.fixedAssets, x.totalAssets); });
    for (std::size_t k = 0; k < 3; ++k) put(800 + 8 * k, 9999);
    std::string out = "S x4";
    for (double value : v) out += " d=" + LayoutNumber(value);
    // A year-end's plan: that year's own, as the dividend page lists it (the newest year-end's the
    // leading proposal).
    std::string plan = "不分配不转增";
    // Only a 31 December report looks for a plan. Other dates, and a year with no entry in the
    // list, keep the text set above.
    if (date % 10000 == 1231)
        for (const SampleDividend& d : SampleDividendsOf(market, share, market.TradeDate() / 10000, financial))
            if (d.year == static_cast<int>(date / 10000)) plan = SampleSchemeText(d);
    return out + " t56=" + plan;
}

// Each of the twenty rows goes out as a pair, this report's figure and that of the same date a
// year earlier, not of the opening year-end.
std::string SampleImpairmentLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const auto now = ImpairmentOf(SampleReportOf(market, share, date, financial));
    const auto before = ImpairmentOf(SampleReportOf(market, share, date - 10000, financial));
    std::string out = "S x4";
    for (std::size_t i = 0; i < now.size(); ++i) out += " d=" + LayoutNumber(now[i]) + " d=" + LayoutNumber(before[i]);
    return out;
}

// Builds six sections of opening, increase, decrease and closing for the period and for the one a
// year before, writes them in pairs, and then gives the reasons for this period's changes. The
// moves and the capital history that correct the figures also supply the reasons, so the two
// agree.
std::string SampleEquityChangesLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    // A share without a share count has no history: its reserve then shows the plain difference,
    // and no capital change is named.
    const std::vector<SampleCapitalChange> history =
        share.totalShares > 0 ? SampleCapitalChanges(market, share, financial) : std::vector<SampleCapitalChange>{};
    // Each section's opening, increase, decrease and closing for the year to `to`.
    const auto changes = [&](std::uint32_t to) {
        const SampleReport open = SampleReportOf(market, share, OpeningDate(to), financial), close = SampleReportOf(market, share, to, financial);
        // In order: capital, capital reserve, surplus, a section that stays 0, undistributed
        // profit, and the total.
        std::array<std::array<double, 4>, 6> sections{};
        const double opening[] = {open.capital, open.capitalReserve, open.surplus, 0, open.retained};
        const double closing[] = {close.capital, close.capitalReserve, close.surplus, 0, close.retained};
        for (std::size_t s = 0; s < 5; ++s) {
            const double change = closing[s] - opening[s];
            // The plain difference, on one side only: from 500 to 650 is an increase of 150, from
            // 650 to 500 a decrease of 150.
            sections[s] = {opening[s], std::max(change, 0.0), std::max(-change, 0.0), closing[s]};
        }
        // The undistributed profit earns the period's profit and pays the dividends and the reserves.
        const SampleRetainedMoves moves = SampleRetainedMovesOf(market, share, to, financial);
        // Replaces the difference by the moves behind it: a profit of 100 with 30 paid, 10 to
        // reserves and 5 given shows 100 and 45, not a bare 55. Without carried moves the
        // difference stays.
        if (moves.carried) sections[4] = {opening[4], Cents(moves.profit), Cents(moves.paid + moves.reserves + moves.given), closing[4]};
        // The capital reserve takes the premiums of the shares sold and gives the shares turned.
        const SampleReserveMoves reserve = SampleReserveMovesBetween(history, OpeningDate(to), to);
        // Both sides are shown here too: premiums of 80 and 50 turned into shares stand as 80 and
        // 50, where the difference would tell only 30.
        if (reserve.premium > 0 || reserve.turned > 0) sections[1] = {opening[1], Cents(reserve.premium), Cents(reserve.turned), closing[1]};
        // The total: the equity, the risk reserve of a financial company among its changes.
        const double risk = close.riskReserve - open.riskReserve;
        sections[5] = {open.equity, std::max(risk, 0.0), std::max(-risk, 0.0), close.equity};
        // Has to come after the replacements above, or the total's increase and decrease would not
        // be the sums of the sections as written.
        for (std::size_t s = 0; s < 5; ++s) sections[5][1] += sections[s][1], sections[5][2] += sections[s][2];
        return std::pair{sections, moves};
    };
    // The moves are kept for this period only, since the reasons speak of it alone; the earlier
    // period gives just its figures.
    const auto [now, moves] = changes(date);
    const auto before = changes(date - 10000).first;
    // Numbers go out in pairs, this period's and the earlier one's; a pair of zeros leads the page
    // and another leads each section.
    std::string out = "S x4 d=0 d=0";
    for (std::size_t s = 0; s < 6; ++s) {
        out += " d=0 d=0";
        for (std::size_t k = 0; k < 4; ++k) out += " d=" + LayoutNumber(now[s][k]) + " d=" + LayoutNumber(before[s][k]);
    }
    // A reason for each section that changed this period, none for one that did not; the
    // undistributed profit's names what moved it.
    std::string retained;
    const auto add = [&](bool moved, const char* why) {
        if (moved) retained += (retained.empty() ? "" : "，") + std::string(why);
    };
    // Without carried moves the section may still show a difference, so a profit or a loss is
    // named in that case whatever the figure.
    add(!moves.carried || moves.profit != 0, moves.profit < 0 ? "本期发生净亏损" : "本期实现净利润");
    add(moves.paid > 0, "分配现金股利");
    add(moves.reserves > 0, "提取盈余公积");
    add(moves.given > 0, "送红股");
    // The capital and its reserve name the period's capital changes by their kinds.
    std::string capital, reserve;
    // Two changes of one kind within the period, such as two allotments, name their reason once.
    const auto name = [](std::string& text, bool moved, const char* why) {
        if (moved && text.find(why) == std::string::npos) text += (text.empty() ? "" : "，") + std::string(why);
    };
    for (auto c = history.rbegin(); c != history.rend(); ++c) {
        // A change dated on the opening year-end is already in the opening figures and is left
        // out, one on the report date is in: for 20240630 that is after 20231231 and up to
        // 20240630. The reserve's moves are asked for with the same two dates.
        if (c->date <= OpeningDate(date) || c->date > date) continue;
        name(capital, c->given > 0, "送红股");
        name(capital, c->turned > 0, "资本公积转增股本");
        name(capital, c->sold > 0 && c->reason.starts_with("配股"), "配股");
        name(capital, c->sold > 0 && c->reason.starts_with("增发"), "增发新股");
        name(capital, c->sold > 0 && c->reason.starts_with("可转债"), "可转债转股");
        // Only shares sold above 1 yuan bring a premium into the reserve.
        name(reserve, c->sold > 0 && c->price > 1, "股本溢价");
        name(reserve, c->turned > 0, "资本公积转增股本");
    }
    // In the order of the sections, which the loop below relies on. The total has no reason, and
    // the fourth is not written while its section stays 0.
    const std::string reasons[] = {capital, reserve, "提取法定盈余公积", "提取法定公益金", retained};
    for (std::size_t s = 0; s < std::size(reasons); ++s)
        out += now[s][1] != 0 || now[s][2] != 0 ? " c=" + reasons[s] : std::string(" c");
    return out;
}

// The opening side is the year-end before the date, so a quarter's page compares with the start of
// its year. Both sides list the same four items in the same order, which lets one index serve
// both.
std::string SampleInventoryLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const auto opening = InventoryOf(SampleReportOf(market, share, OpeningDate(date), financial));
    const auto closing = InventoryOf(SampleReportOf(market, share, date, financial));
    std::string out = "S x4 w=" + std::to_string(closing.size());
    for (std::size_t i = 0; i < closing.size(); ++i)
        out += std::string(" t101=") + closing[i].name + " t11=元 d=" + LayoutNumber(opening[i].amount) + " d=" + LayoutNumber(opening[i].provision) +
               " d=" + LayoutNumber(closing[i].amount) + " d=" + LayoutNumber(closing[i].provision);
    return out;
}

// Pairs the share's related parties with the fixed trades by position and sizes each trade as a
// part of the report's figures. The shorter list sets the number of rows, so a share without
// parties gets a page of 0 rows.
std::string SampleRelatedTradesLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    struct Trade {
        const char* kind;
        const char* content;
        bool tenThousands;  // the amount in 10,000 yuan
        double part;        // of the costs (purchases) or the revenue
    };
    static constexpr Trade kTrades[] = {{"购销商品", "采购原材料。", true, 0.04}, {"提供劳务", "", false, 0.006}, {"担保", "为关联方提供担保。", false, 0.02}};
    const SampleReport r = SampleReportOf(market, share, date, financial);
    // A company with no cost of sales is measured by its operating expenses, so that its purchases
    // do not come out as 0.
    const double purchases = r.cost > 0 ? r.cost : r.opExpenses;
    const std::vector<SampleHolder> parties = SampleRelatedParties(share, date);
    const std::size_t count = std::min(parties.size(), std::size(kTrades));
    std::string out = "S w=" + std::to_string(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Trade& t = kTrades[i];
        // Only the first trade is a part of the costs. A cost of 50,000,000 gives 2,000,000 yuan,
        // written as 200 because that trade counts in 10,000 yuan.
        const double yuan = (i == 0 ? purchases : r.revenue) * t.part;
        std::string name = parties[i].name;
        // A blank inside the name would end the item early in the layout.
        std::erase(name, ' ');
        out += std::string(" D t11=") + (t.tenThousands ? "万元" : "元") + " t201=" + name + " t101=" +
               (i == 0 ? "控股股东" : "参股股东") + " t101=" + t.kind + " d=" +
               LayoutNumber(t.tenThousands ? Cents(yuan / 10000) : Cents(yuan)) + (*t.content ? std::string(" C=") + t.content : std::string(" C"));
    }
    return out;
}

std::string SampleAgeingLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    // The receivables by age, each bracket's part of the amount and its provision rate; the
    // provisions make the impairment page's bad debts on receivables and the amounts less the
    // provisions the balance sheet's receivables.
    struct Bracket {
        const char* name;
        // The parts add up to 1 over the four brackets. The rates only weigh the brackets against
        // each other: the provisions are scaled to a given total and are not amount times rate.
        double part, rate;
    };
    static constexpr Bracket kBrackets[] = {{"一年以内", 0.78, 0.02}, {"一至二年", 0.14, 0.1}, {"二至三年", 0.05, 0.3}, {"三年以上", 0.03, 0.5}};
    using Row = std::array<double, 3>;  // amount, part (%), provision
    const auto rows = [&](std::uint32_t at) {
        const SampleReport r = SampleReportOf(market, share, at, financial);
        // Row 1 of the impairment page, the provision on receivables; reading it there keeps the
        // two pages in step.
        const double provisions = ImpairmentOf(r)[1];
        // The balance sheet's figure is already net, so the provisions are added back to get the
        // amounts by age: a net 100,000 with 5,000 provided is a gross 105,000.
        const double net = r.receivables > 0 ? r.receivables : r.shortLoans, gross = net + provisions;
        double weights = 0;
        for (const Bracket& b : kBrackets) weights += b.part * b.rate;
        std::array<Row, std::size(kBrackets)> out{};
        // The last bracket takes what the others leave, so that the parts make the totals whole.
        double amounts = 0, parts = 0, provided = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const bool last = i + 1 == out.size();
            const double amount = last ? Cents(gross - amounts) : Cents(gross * kBrackets[i].part);
            // The four weights sum to 0.0596, and the first bracket's 0.0156 of it takes 1,308.72
            // of a provision of 5,000.
            const double provision = last ? Cents(provisions - provided) : Cents(provisions * kBrackets[i].part * kBrackets[i].rate / weights);
            out[i] = {amount, last ? Cents(100 - parts) : Percent(amount, gross), provision};
            // The sums take the rounded values as written, so the last bracket also absorbs the
            // cents lost to rounding.
            amounts += amount, parts += out[i][1], provided += provision;
        }
        return out;
    };
    const auto closing = rows(date), opening = rows(OpeningDate(date));
    std::string out = "S x4 w=" + std::to_string(closing.size());
    for (std::size_t i = 0; i < closing.size(); ++i) {
        out += std::string(" t104=") + kBrackets[i].name;
        // Closing before opening, the other way round from the inventory page.
        for (const Row* row : {&closing[i], &opening[i]})
            for (double v : *row) out += " d=" + LayoutNumber(v);
    }
    return out;
}

// Words a forecast from the report's own profit against that of the same date a year earlier. A
// loss is settled first and returns; otherwise the sign of the growth chooses rise or fall, and an
// earlier profit of 0 reads as a rise of 0 %.
std::string SampleForecastLayout(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const SampleReport now = SampleReportOf(market, share, date, financial), before = SampleReportOf(market, share, date - 10000, financial);
    const double growth = Growth(now.parentProfit, before.parentProfit);
    char result[96];
    if (now.parentProfit < 0) {  // a loss: forecast as one, whatever it is against the year before
        // In 10,000 yuan and without its sign, as the text already says loss: -23,400,000 reads
        // 2340.
        std::snprintf(result, sizeof result, "预计净利润亏损%.0f万元左右。", std::fabs(now.parentProfit) / 10000);
        return "S i=" + std::to_string(date) + " i=0 d=" + LayoutNumber(before.eps) + " t101=预亏 c=" +
               SampleForecastReason(share, SampleProfitTrend::Loss) + " c=" + result;
    }
    // The word carries the direction, so the number goes without a sign: -12.4 becomes a fall of
    // 12 %. The type and the reason below test the growth in the same way and must keep doing so,
    // or the row would contradict itself.
    std::snprintf(result, sizeof result, "预计净利润同比%s%.0f%%左右。", growth >= 0 ? "增长" : "下降", std::fabs(growth));
    return "S i=" + std::to_string(date) + " i=0 d=" + LayoutNumber(before.eps) + (growth >= 0 ? " t101=预增" : " t101=预减") + " c=" +
           SampleForecastReason(share, growth >= 0 ? SampleProfitTrend::Rising : SampleProfitTrend::Falling) + " c=" + result;
}

namespace {
// The tradable shares at a date, the base of the funds' percentages. The history counts in 10,000
// shares, so 8500 there is 85,000,000; with no history, or none tradable at the date, the holder
// list's base is used instead.
double TradableAt(const SampleSecurity& share, std::uint32_t date, const std::vector<SampleCapitalChange>* capital) {
    const double then = capital ? SampleCapitalAt(*capital, date).tradable * 10000.0 : 0;
    return then > 0 ? then : SampleHolderBase(share, SampleHolderList::Tradable);
}
}  // namespace

// Lists each fund with its holding at the date and its history over six quarter-ends, newest
// first. Holdings are written in 10,000 shares, while the percentages are worked out on whole
// shares.
std::string SampleFundHoldingsLayout(const SampleSecurity& share, std::uint32_t date, const std::vector<SampleCapitalChange>* capital) {
    // The funds take these in turn by their position, the first, third and so on going to the
    // first company.
    static constexpr const char* kCompanies[] = {"恒远基金管理有限公司", "泰和基金管理有限公司"};
    const double tradable = TradableAt(share, date, capital);
    const auto funds = SampleFundHolders();
    const auto history = SampleQuarterEnds(date, 6);
    std::string out = "u=0 u=0 x8 w=" + std::to_string(funds.size());
    for (std::size_t i = 0; i < funds.size(); ++i) {
        const double shares = SampleHolding(share, funds[i], date);
        out += std::string(" t51=") + kCompanies[i % 2] + " t51=" + std::string(funds[i]) + " i=" + std::to_string(i + 1) +
               " d=" + LayoutNumber(shares / 10000) + " d=" + LayoutNumber(2.0 + 0.9 * static_cast<double>(i)) + " d=" + LayoutNumber(Percent(shares, tradable)) +
               " w=" + std::to_string(history.size());
        for (std::uint32_t then : history) {
            const double held = SampleHolding(share, funds[i], then);
            // Each quarter is divided by the tradable shares of its own date; today's base would
            // misstate the older percentages once more shares had become tradable.
            out += " u=" + std::to_string(then) + " d=" + LayoutNumber(held / 10000) + " d=" + LayoutNumber(Percent(held, TradableAt(share, then, capital)));
        }
    }
    return out;
}

// One row per date, in the order given, with the holdings of all the funds added up before the
// percentage is taken. It sums the same holdings the page above lists fund by fund, so the two
// agree at a common date.
std::string SampleFundHoldingHistoryLayout(const SampleSecurity& share, const std::vector<std::uint32_t>& reportDates,
                                           const std::vector<SampleCapitalChange>* capital) {
    std::string out = "u=1 w=" + std::to_string(reportDates.size());
    for (std::uint32_t date : reportDates) {
        double shares = 0;
        for (std::string_view fund : SampleFundHolders()) shares += SampleHolding(share, fund, date);
        out += " u=" + std::to_string(date) + " d=" + LayoutNumber(shares / 10000) + " d=" + LayoutNumber(Percent(shares, TradableAt(share, date, capital)));
    }
    return out;
}

}  // namespace sim
