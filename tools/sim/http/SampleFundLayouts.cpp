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
std::string Token(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The quarter end before a report date.
std::uint32_t PreviousQuarter(std::uint32_t date) { return SampleQuarterEnds(date - 1, 1).front(); }

std::vector<SampleFundHolding> Stocks(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    auto holdings = SampleFundPortfolio(market, fund, date);
    std::erase_if(holdings, [](const SampleFundHolding& h) { return h.security->kind != common::kKindAShare; });
    return holdings;
}

// The industries of a fund's shares at a date, largest first: name and part of the net assets.
std::vector<std::pair<std::string, double>> Industries(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    std::map<std::string, double> parts;
    for (const SampleFundHolding& h : Stocks(market, fund, date)) parts[std::string(SampleIndustryName(h.security->industry))] += h.netShare;
    std::vector<std::pair<std::string, double>> industries(parts.begin(), parts.end());
    for (auto& industry : industries) industry.second = Hundredths(industry.second);
    std::stable_sort(industries.begin(), industries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return industries;
}

double IndustryPart(const std::vector<std::pair<std::string, double>>& industries, const std::string& name) {
    for (const auto& [industry, part] : industries)
        if (industry == name) return part;
    return 0;
}

double PartOf(double a, double b) { return b != 0 ? Hundredths(a / b * 100) : 0; }

}  // namespace

std::string SampleFundHoldingsPage(const FundPage& page) {
    const auto holdings = SampleFundPortfolio(page.market, page.fund, page.date);
    const auto history = SampleQuarterEnds(page.date, 4);
    std::string out = "S u=0";
    const auto stocks = Stocks(page.market, page.fund, page.date);
    out += " w=" + I(static_cast<std::int64_t>(stocks.size()));
    for (const SampleFundHolding& h : stocks) {
        out += " t7=" + h.security->code + " t11=" + Token(h.security->name) + " d=" + N(h.netShare) + " w=" +
               I(static_cast<std::int64_t>(history.size()));
        for (std::uint32_t then : history) {
            const double units = SampleFundHoldingOf(page.market, page.fund, *h.security, then);
            out += " u=" + I(then) + " x4 d=" + N(units) + " d=" + N(PartOf(units, h.security->circulatingShares));
        }
    }
    out += " w=" + I(static_cast<std::int64_t>(holdings.size()));
    for (const SampleFundHolding& h : holdings) {
        const bool share = h.security->kind == common::kKindAShare;
        out += " t11=" + Token(h.security->name) + " t13=" + h.security->code + " d=" + N(h.value) + " d=" + N(h.netShare) +
               " d=" + N(h.units) + " d=" + N(share ? PartOf(h.units, h.security->circulatingShares) : 0) + " d=" +
               N(share ? PartOf(h.units, h.security->totalShares) : 0);
    }
    return out;
}

std::string SampleFundIndustriesPage(const FundPage& page) {
    const auto industries = Industries(page.market, page.fund, page.date);
    const auto before = Industries(page.market, page.fund, PreviousQuarter(page.date));
    const double netAssets = SampleFundNetAssets(page.fund, page.date, page.market.TradeDate());
    const double netAssetsBefore = SampleFundNetAssets(page.fund, PreviousQuarter(page.date), page.market.TradeDate());
    const auto history = SampleQuarterEnds(page.date, 4);
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(industries.size()));
    for (const auto& [name, part] : industries) out += " t52=" + name + " f=" + N(part);
    out += " w=" + I(static_cast<std::int64_t>(industries.size()));
    for (const auto& [name, part] : industries) {
        const double was = IndustryPart(before, name);
        const double value = Hundredths(netAssets * part / 100), valueBefore = Hundredths(netAssetsBefore * was / 100);
        out += " t51=" + name + " d=" + N(value) + " f=" + N(part) + (part >= was ? " t21=增持" : " t21=减持") + " f=" +
               N(Hundredths(part - was)) + " d=" + N(Hundredths(value - valueBefore));
        // The reports that list the industry: one whose holdings had none of it has no row for it.
        std::vector<std::pair<std::uint32_t, double>> held;
        for (std::uint32_t then : history)
            if (const double thenPart = IndustryPart(Industries(page.market, page.fund, then), name); thenPart > 0)
                held.emplace_back(then, thenPart);
        out += " w=" + I(static_cast<std::int64_t>(held.size()));
        for (const auto& [then, thenPart] : held) out += " u=" + I(then) + " f=" + N(thenPart);
        out += " w=" + I(static_cast<std::int64_t>(held.size()));
        for (const auto& [then, thenPart] : held)
            out += " u=" + I(then) + " f=" + N(thenPart) + " f=" + N(SampleFundUnitValue(page.fund, then, page.market.TradeDate()));
    }
    return out;
}

std::string SampleFundChangesPage(const FundPage& page) {
    auto stocks = Stocks(page.market, page.fund, page.date);
    const std::uint32_t before = PreviousQuarter(page.date);
    const double netAssets = SampleFundNetAssets(page.fund, page.date, page.market.TradeDate());
    if (stocks.size() > 6) stocks.resize(6);
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(stocks.size()));
    for (const SampleFundHolding& h : stocks) {
        const double was = SampleFundHoldingOf(page.market, page.fund, *h.security, before);
        const double change = Hundredths(h.units - was);
        const char* kind = was == 0 ? "新进" : change >= 0 ? "增持" : "减持";
        out += " t41=" + Token(h.security->name) + " t7=" + h.security->code + " b=0 t23=" + kind + " d=" + N(change) + " f=" +
               N(PartOf(change, was)) + " x4 d=" + N(Hundredths(change * h.security->prevClose)) + " f=" +
               N(PartOf(change * h.security->prevClose, netAssets)) + " x4";
    }
    return out;
}

std::string SampleFundTradingPage(const FundPage& page) {
    // The half-year's turnover of the net assets: shares traded twice over, treasury bonds a third,
    // repos a tenth; the report month moves it.
    const double netAssets = SampleFundNetAssets(page.fund, page.date, page.market.TradeDate());
    const double pace = 0.8 + static_cast<double>(page.date / 100 % 100 % 7) / 10.0;
    const double stocks = Hundredths(netAssets * SampleFundStockShare(page.date) / 100 * 2 * pace);
    const double treasury = Hundredths(netAssets * SampleFundTreasuryShare(page.date) / 100 / 3 * pace);
    const double totals[] = {stocks + treasury, stocks, treasury, Hundredths(netAssets * 0.1 * pace), Hundredths(stocks * 0.001)};
    static constexpr double kVenues[] = {0.5, 0.3, 0.2};
    std::string out = "S u=0 w=3";
    for (std::size_t v = 0; v < std::size(kVenues); ++v) {
        static constexpr const char* kBranches[] = {"上海南京西路营业部", "深圳深南大道营业部", "北京金融大街营业部"};
        out += " t104=" + SampleSecuritiesCompanyName(page.market, v) + kBranches[v];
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
            if (std::find(common.begin(), common.end(), h.security) != common.end()) continue;
            const auto holders = std::count_if(funds.begin(), funds.end(), [&](const SampleSecurity* f) {
                return SampleFundHoldingOf(page.market, *f, *h.security, page.date) > 0;
            });
            if (holders >= 2) common.push_back(h.security);
        }
    if (common.size() > shares) common.resize(shares);
    const std::uint32_t before = PreviousQuarter(page.date);
    const auto company = [&](const SampleSecurity& share, std::uint32_t date) {
        double sum = 0;
        for (const SampleSecurity* fund : funds) sum += SampleFundHoldingOf(page.market, *fund, share, date);
        return Hundredths(sum);
    };
    // Both sample funds are the one company's: its caption names it as the fund profile does.
    std::string out = "S u=0 t101=" + Token(SampleFundCompanyOf(page.market).name) + " w=" + I(static_cast<std::int64_t>(common.size()));
    for (const SampleSecurity* share : common) {
        const double float_ = share->circulatingShares;
        const double total = company(*share, page.date), was = company(*share, before);
        out += " t51=" + Token(share->name) + " d=" + N(total) + " f=" + N(PartOf(total, float_)) + " d=" + N(Hundredths(total - was)) +
               " f=" + N(PartOf(total - was, float_));
        std::vector<const SampleSecurity*> holders;
        for (const SampleSecurity* fund : funds)
            if (SampleFundHoldingOf(page.market, *fund, *share, page.date) > 0) holders.push_back(fund);
        out += " w=" + I(static_cast<std::int64_t>(holders.size()));
        for (const SampleSecurity* fund : holders) {
            const double held = SampleFundHoldingOf(page.market, *fund, *share, page.date);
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
    const double units = SampleFundUnits(page.fund) / 10000.0;
    std::string out = "S u=0 w=" + I(static_cast<std::int64_t>(std::size(kParts)));
    // The fund's company and the market's lead securities company, with their legal persons.
    const SampleFundCompany company = SampleFundCompanyOf(page.market);
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        std::string name = company.name, legal = company.legalPerson, about = company.profile;
        if (i > 0) {
            name = SampleSecuritiesCompanyName(page.market, i - 1);
            legal = "孙建平";
            for (const SampleSecurity& s : page.market.Securities())
                if (s.kind == common::kKindAShare && name.starts_with(s.name) && name == s.name + "股份有限公司") {
                    const SampleCompany broker = SampleCompanyOf(s);
                    legal = broker.chairman;
                    about = s.name + "总部设在" + broker.city + "，经营" + broker.business;
                }
        }
        out += " t101=" + name + " t21=" + legal + " d=" + N(Hundredths(units * kParts[i] / 100)) + " f=" + N(kParts[i]) + " x8 x4 c=" + about;
    }
    return out;
}

}  // namespace sim
