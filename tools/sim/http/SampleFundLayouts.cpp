// The pages of a sample fund from its portfolio and net values.
#include "tools/sim/http/SampleFundLayouts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/InnerCode.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleReportLayouts.h"

namespace sim {
namespace {

double Hundredths(double value) { return std::round(value * 100) / 100; }
std::string N(double value) { return LayoutNumber(value); }
std::string I(std::int64_t value) { return std::to_string(value); }
// Fields in a layout are set apart by single spaces, so a name with a space inside would run into
// the next field. Works on its own copy; the caller's name stays as it is.
std::string Token(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The quarter end before a report date.
std::uint32_t PreviousQuarter(std::uint32_t date) { return SampleQuarterEnds(date - 1, 1).front(); }

// erase_if keeps the portfolio's order, which the callers depend on when they cut the list to its
// first ten or six. A fund holding no A shares gives an empty list.
std::vector<SampleFundHolding> Stocks(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    auto holdings = SampleFundPortfolio(market, fund, date);
    std::erase_if(holdings, [](const SampleFundHolding& h) { return h.security->kind != common::kKindAShare; });
    return holdings;
}

// The industries of a fund's shares at a date, largest first: name, part of the net assets and
// value (10,000 yuan), each the sum of its holdings as the holdings page shows them.
struct Industry {
    std::string name;
    double part = 0, value = 0;
};
// Adds the holdings up per industry name in a map, then copies the sums into a list that can be
// ordered by size. An empty portfolio gives an empty list.
std::vector<Industry> Industries(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    std::map<std::string, Industry> byName;
    for (const SampleFundHolding& h : Stocks(market, fund, date)) {
        // A name met for the first time starts with both sums at zero. The entry's own name stays
        // empty here; the list below takes it from the map's key.
        Industry& industry = byName[std::string(SampleIndustryName(h.security->industry))];
        industry.part += h.netShare, industry.value += h.value;
    }
    std::vector<Industry> industries;
    // Rounded once, after the sum, which also clears the binary residue of adding: parts of 3.10
    // and 2.05 give exactly the 5.15 to be shown.
    for (auto& [name, industry] : byName) industries.push_back({name, Hundredths(industry.part), Hundredths(industry.value)});
    // The stable sort leaves industries of equal part in the map's name order, so the page comes
    // out the same each time.
    std::stable_sort(industries.begin(), industries.end(), [](const Industry& a, const Industry& b) { return a.part > b.part; });
    return industries;
}

// The pointer looks into the given list and holds only while that list lives unchanged. Null means
// that the date had no such industry.
const Industry* IndustryOf(const std::vector<Industry>& industries, const std::string& name) {
    for (const Industry& industry : industries)
        if (industry.name == name) return &industry;
    return nullptr;
}

// a as a percentage of b, to two decimals: 1 of 3 gives 33.33. A zero base gives 0 instead of a
// division by zero, and a negative a keeps its sign.
double PartOf(double a, double b) { return b != 0 ? Hundredths(a / b * 100) : 0; }

}  // namespace

// Writes two blocks, the largest holdings with their past quarters and then the whole portfolio.
// Each w= is the size of the list that the loop after it walks, here and on the other pages, so a
// change to one needs the same change to the other.
std::string SampleFundHoldingsPage(const FundPage& page) {
    const auto holdings = SampleFundPortfolio(page.market, page.fund, page.date);
    const auto history = SampleQuarterEnds(page.date, 4);
    // The pies' ten largest: a fund's shares, a money fund's bonds (it holds no shares).
    auto top = Stocks(page.market, page.fund, page.date);
    // The fallback comes before the cut, so a list of bonds is held to ten as well.
    if (top.empty()) top = holdings;
    if (top.size() > 10) top.resize(10);
    // Percentage of the circulating shares. Anything but an A share gets 0, so that its row still
    // has the same number of fields.
    const auto floatPart = [](const SampleFundHolding& h, double units) {
        return h.security->kind == common::kKindAShare ? PartOf(units, h.security->circulatingShares) : 0.0;
    };
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(top.size()));
    for (const SampleFundHolding& h : top) {
        out += " t7=" + h.security->code + " t11=" + Token(h.security->name) + " d=" + N(h.netShare) + " w=" +
               I(static_cast<std::int64_t>(history.size()));
        for (std::uint32_t then : history) {
            // Asked of the fund for each quarter, while the circulating shares are the security's
            // one figure: all four quarters are measured against the same base.
            const double units = SampleFundHoldingOf(page.market, page.fund, *h.security, then);
            out += " u=" + I(then) + " x4 d=" + N(units) + " d=" + N(floatPart(h, units));
        }
    }
    out += " w=" + I(static_cast<std::int64_t>(holdings.size()));
    for (const SampleFundHolding& h : holdings) {
        // The part of the total shares likewise has meaning only for A shares; other holdings
        // write 0 to keep five numbers in each row.
        const bool share = h.security->kind == common::kKindAShare;
        out += " t11=" + Token(h.security->name) + " t13=" + h.security->code + " d=" + N(h.value) + " d=" + N(h.netShare) +
               " d=" + N(h.units) + " d=" + N(floatPart(h, h.units)) + " d=" + N(share ? PartOf(h.units, h.security->totalShares) : 0);
    }
    return out;
}

std::string SampleFundIndustriesPage(const FundPage& page) {
    const auto industries = Industries(page.market, page.fund, page.date);
    const auto before = Industries(page.market, page.fund, PreviousQuarter(page.date));
    const auto history = SampleQuarterEnds(page.date, 4);
    // then[k] holds the industries at history[k]. They are worked out once here, not again for
    // each industry's row.
    std::vector<std::vector<Industry>> then;
    for (std::uint32_t d : history) then.push_back(Industries(page.market, page.fund, d));
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(industries.size()));
    for (const Industry& industry : industries) out += " t52=" + industry.name + " f=" + N(industry.part);
    out += " w=" + I(static_cast<std::int64_t>(industries.size()));
    for (const Industry& industry : industries) {
        const Industry* was = IndustryOf(before, industry.name);
        // An industry missing a quarter ago counts as zero, so its whole part is the increase. One
        // sold off since then has no row, as the loop walks only the present industries.
        const double partBefore = was ? was->part : 0, valueBefore = was ? was->value : 0;
        // An unchanged part counts as 增持. A part of 5.15 after 5.40 gives 减持 and -0.25; the
        // difference is rounded again because subtracting two rounded values can leave a binary
        // residue.
        out += " t51=" + industry.name + " d=" + N(industry.value) + " f=" + N(industry.part) + (industry.part >= partBefore ? " t21=增持" : " t21=减持") +
               " f=" + N(Hundredths(industry.part - partBefore)) + " d=" + N(Hundredths(industry.value - valueBefore));
        // The reports that list the industry: one whose holdings had none of it has no row for it.
        std::vector<std::pair<std::uint32_t, double>> held;
        // A part that rounds to 0.00 is left out too. The rows are gathered first because their
        // number is written ahead of them.
        for (std::size_t k = 0; k < history.size(); ++k)
            if (const Industry* at = IndustryOf(then[k], industry.name); at && at->part > 0) held.emplace_back(history[k], at->part);
        out += " w=" + I(static_cast<std::int64_t>(held.size()));
        for (const auto& [d, part] : held) out += " u=" + I(d) + " f=" + N(part);
        out += " w=" + I(static_cast<std::int64_t>(held.size()));
        // The same reports a second time, now with the fund's unit value at each date beside the
        // part.
        for (const auto& [d, part] : held)
            out += " u=" + I(d) + " f=" + N(part) + " f=" + N(SampleFundUnitValue(page.fund, d, page.market.TradeDate()));
    }
    return out;
}

// The changes of the largest six shares held, then of the bonds (the page lists them after the
// shares: a money fund's page has only bonds).
std::string SampleFundChangesPage(const FundPage& page) {
    auto rows = Stocks(page.market, page.fund, page.date);
    // Cut before the other holdings are added, so the limit of six applies to the shares alone.
    if (rows.size() > 6) rows.resize(6);
    for (const SampleFundHolding& h : SampleFundPortfolio(page.market, page.fund, page.date))
        if (h.security->kind != common::kKindAShare) rows.push_back(h);
    const std::uint32_t before = PreviousQuarter(page.date);
    const double netAssets = SampleFundNetAssets(page.fund, page.date, page.market.TradeDate());
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(rows.size()));
    for (const SampleFundHolding& h : rows) {
        // Zero units a quarter ago make the holding 新进, and PartOf then gives 0 percent for want
        // of a base. With 1000 units before and 1200 now, the change is 200, 增持, 20 percent. A
        // holding sold off entirely has no row.
        const double was = SampleFundHoldingOf(page.market, page.fund, *h.security, before);
        const double change = Hundredths(h.units - was);
        const char* kind = was == 0 ? "新进" : change >= 0 ? "增持" : "减持";
        out += " t41=" + Token(h.security->name) + " t7=" + h.security->code + (h.security->kind == common::kKindAShare ? " b=0" : " b=1") +
               " t23=" + kind + " d=" + N(change) + " f=" + N(PartOf(change, was)) + " x4 d=" + N(Hundredths(change * h.price)) + " f=" +
               N(PartOf(change * h.price, netAssets)) + " x4";
    }
    return out;
}

std::string SampleFundTradingPage(const FundPage& page) {
    // The half-year's turnover of its holdings: shares traded twice over, treasury bonds a third,
    // repos a tenth of the net assets; the report month moves it.
    const double netAssets = SampleFundNetAssets(page.fund, page.date, page.market.TradeDate());
    // The month modulo 7 moves the pace between 0.8 and 1.4: June gives 0.8 + 0.6 = 1.4, December
    // (12 % 7 = 5) gives 1.3.
    const double pace = 0.8 + static_cast<double>(page.date / 100 % 100 % 7) / 10.0;
    double held = 0, treasuryHeld = 0;
    for (const SampleFundHolding& h : SampleFundPortfolio(page.market, page.fund, page.date)) {
        if (h.security->kind == common::kKindAShare) held += h.value;
        if (h.security->kind == common::kKindGovernmentBond) treasuryHeld += h.value;
    }
    const double stocks = Hundredths(held * 2 * pace);
    const double treasury = Hundredths(treasuryHeld / 3 * pace);
    // The first total is shares plus treasury bonds, without the repos; the last is a thousandth
    // of the share turnover. At a pace of 1.4, shares of 1000 and treasury bonds of 300 give 2800
    // and 140, together 2940.
    const double totals[] = {stocks + treasury, stocks, treasury, Hundredths(netAssets * 0.1 * pace), Hundredths(stocks * 0.001)};
    // The parts add up to one, so the rows divide each total among them. Their number must match
    // the w=3 below and the branch names.
    static constexpr double kVenues[] = {0.5, 0.3, 0.2};
    std::string out = "S u=0 w=3";
    for (std::size_t v = 0; v < std::size(kVenues); ++v) {
        static constexpr const char* kBranches[] = {"上海南京西路营业部", "深圳深南大道营业部", "北京金融大街营业部"};
        out += " t104=" + SampleSecuritiesCompanyName(page.market, v) + kBranches[v];
        // Each amount is followed by its row's percentage, the same for all five: 2940 at 0.5
        // writes 1470 and 50.
        for (double total : totals) out += " d=" + N(Hundredths(total * kVenues[v])) + " d=" + N(kVenues[v] * 100);
    }
    return out;
}

std::string SampleFundCrossHoldingsPage(const FundPage& page, const std::vector<const SampleSecurity*>& funds, std::size_t shares) {
    // The shares two or more of the company's funds hold at the date, as their portfolios give
    // them, in the order the first fund holding each lists it; each with every fund holding it.
    std::vector<const SampleSecurity*> common;
    for (const SampleSecurity* fund : funds)
        for (const SampleFundHolding& h : Stocks(page.market, *fund, page.date)) {
            // Compares addresses, so a share counts as listed only if the portfolios point to the
            // same security object.
            if (std::find(common.begin(), common.end(), h.security) != common.end()) continue;
            const auto holders = std::count_if(funds.begin(), funds.end(), [&](const SampleSecurity* f) {
                return SampleFundHoldingOf(page.market, *f, *h.security, page.date) > 0;
            });
            if (holders >= 2) common.push_back(h.security);
        }
    // Cut only after all funds are searched; the shares found first stay.
    if (common.size() > shares) common.resize(shares);
    const std::uint32_t before = PreviousQuarter(page.date);
    // Units of one share over all the given funds at a date, used for the present, the previous
    // quarter and the history below.
    const auto company = [&](const SampleSecurity& share, std::uint32_t date) {
        double sum = 0;
        for (const SampleSecurity* fund : funds) sum += SampleFundHoldingOf(page.market, *fund, share, date);
        return Hundredths(sum);
    };
    // Both sample funds are the one company's: its caption names it as the fund profile does.
    std::string out = "S u=0 t101=" + Token(SampleFundCompanyOf(page.market).name) + " w=" + I(static_cast<std::int64_t>(common.size()));
    for (const SampleSecurity* share : common) {
        const double float_ = share->circulatingShares;
        // Both the holding and its change are set against the circulating shares, not against the
        // earlier holding: 500 units after 420, of 10000 circulating, give 5 percent and a change
        // of 80, or 0.8 percent.
        const double total = company(*share, page.date), was = company(*share, before);
        out += " t51=" + Token(share->name) + " d=" + N(total) + " f=" + N(PartOf(total, float_)) + " d=" + N(Hundredths(total - was)) +
               " f=" + N(PartOf(total - was, float_));
        std::vector<const SampleSecurity*> holders;
        for (const SampleSecurity* fund : funds)
            if (SampleFundHoldingOf(page.market, *fund, *share, page.date) > 0) holders.push_back(fund);
        out += " w=" + I(static_cast<std::int64_t>(holders.size()));
        for (const SampleSecurity* fund : holders) {
            const double held = SampleFundHoldingOf(page.market, *fund, *share, page.date);
            // A fund that has sold the share since has no row here, but its old units are in the
            // sum for the previous quarter, so the funds' changes need not add up to the share's.
            const double heldBefore = SampleFundHoldingOf(page.market, *fund, *share, before);
            out += " t56=" + Token(fund->name) + " d=" + N(held) + " f=" + N(PartOf(held, float_)) + " x4 d=" + N(Hundredths(held - heldBefore)) +
                   " f=" + N(PartOf(held - heldBefore, float_)) + " x4";
        }
        const auto periods = SampleQuarterEnds(page.date, 6);
        out += " w=" + I(static_cast<std::int64_t>(periods.size()));
        for (std::uint32_t then : periods) out += " u=" + I(then) + " x4 d=" + N(company(*share, then));
    }
    return out;
}

std::string SampleFundSponsorsPage(const FundPage& page) {
    const auto& kParts = kSampleFundSponsorPercents;
    // In ten thousands of units, the scale of the sponsors' amounts.
    const double units = SampleFundUnits(page.fund) / 10000.0;
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(std::size(kParts)));
    // The fund's company and the market's lead securities company, with their legal persons.
    const SampleFundCompany company = SampleFundCompanyOf(page.market);
    // The first sponsor is the fund's company; sponsor i after it is securities company i - 1.
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        std::string name = company.name, legal = company.legalPerson, about = company.profile;
        if (i > 0) {
            name = SampleSecuritiesCompanyName(page.market, i - 1);
            // Stands when no A share of the market bears the company's name; a match below puts
            // its chairman here instead.
            legal = "孙建平";
            // A listed share carries the short name, so the full company name is rebuilt from it
            // to compare. The prefix test comes first and spares building that string for nearly
            // every security.
            for (const SampleSecurity& s : page.market.Securities())
                if (s.kind == common::kKindAShare && name.starts_with(s.name) && name == s.name + "股份有限公司") {
                    const SampleCompany broker = SampleCompanyOf(s);
                    legal = broker.chairman;
                    about = s.name + "总部设在" + broker.city + "，经营" + broker.business;
                }
        }
        // The sponsor's percentage applied to the fund's units: 25 percent of 20000 gives 5000.
        out += " t101=" + name + " t21=" + legal + " d=" + N(Hundredths(units * kParts[i] / 100)) + " f=" + N(kParts[i]) + " x8 x4 c=" + about;
    }
    return out;
}

}  // namespace sim
