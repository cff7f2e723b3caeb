// The figures behind the sample fundamentals files.
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleF10Files.h"

#include <array>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>

#include "common/InnerCode.h"
#include "tools/sim/KeptPerSecurity.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/SampleReportLayouts.h"

namespace sim {
namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

std::uint32_t CodeSeed(const SampleSecurity& security) {
    return static_cast<std::uint32_t>(std::stoul(security.code)) + security.market * 1'000'000u;
}

double Round(double value, double unit) { return std::round(value / unit) * unit; }

// The holders of a fund's and a bond's list, largest first, with the percentages of a typical list;
// each holder's share moves at most 4 % from period to period, less than the gap to its neighbours.
struct HolderTable {
    std::array<const char*, 10> names;
    std::array<double, 10> percents;
    const char* type;
};
const HolderTable& TableOf(SampleHolderList list) {
    static const HolderTable kFund{{"长宁人寿保险股份有限公司－分红", "安和人寿保险股份有限公司－传统", "沧海人寿保险股份有限公司",
                                    "新禾人寿保险股份有限公司－分红", "泰丰人寿保险有限责任公司－投连", "汇通证券股份有限公司",
                                    "普惠保障基金一零三组合", "企业年金计划－华泽银行", "张建国", "李秀英"},
                                   {4.8, 3.1, 2.2, 1.5, 1.1, 0.84, 0.62, 0.47, 0.35, 0.27},
                                   "基金份额"};
    static const HolderTable kBond{{"华泽银行股份有限公司－可转债基金", "长宁人寿保险股份有限公司－分红", "普惠保障基金二零一组合",
                                    "企业年金计划－恒川银行", "安和财产保险股份有限公司－传统", "债券增强型证券投资基金",
                                    "汇通证券股份有限公司", "沧海人寿保险股份有限公司", "信用债券型证券投资基金", "新禾人寿保险股份有限公司"},
                                   {9.6, 6.2, 4.4, 3.1, 2.2, 1.6, 1.2, 0.9, 0.68, 0.5},
                                   "可转债"};
    switch (list) {
        case SampleHolderList::Bond: return kBond;
        default: return kFund;
    }
}

using Days = std::chrono::sys_days;
Days DayOf(std::int32_t yyyymmdd) {
    using namespace std::chrono;
    return sys_days{year(yyyymmdd / 10000) / month(static_cast<unsigned>(yyyymmdd / 100 % 100)) /
                    day(static_cast<unsigned>(yyyymmdd % 100))};
}
std::int32_t DateOf(Days day) {
    const std::chrono::year_month_day ymd{day};
    return int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 + static_cast<int>(unsigned(ymd.day()));
}

// The last trading day of a month, counted once per month: every net value, holding and report
// date of the funds' pages asks for it.
std::int32_t MonthEnd(int year, int month) {
    using namespace std::chrono;
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::int32_t> counted;
    std::lock_guard guard(lock);
    const auto [it, added] = counted.try_emplace({year, month}, 0);
    if (added) {
        Days day{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / last};
        while (!IsTradingDay(DateOf(day))) day -= days(1);
        it->second = DateOf(day);
    }
    return it->second;
}

// The first trading day on or after yyyymmdd.
std::int32_t TradingDayFrom(std::int32_t date) {
    Days day = DayOf(date);
    while (!IsTradingDay(DateOf(day))) day += std::chrono::days(1);
    return DateOf(day);
}

// The trading day `count` trading days after yyyymmdd (before it for a negative count), from a
// trading day.
std::int32_t TradingDaysAfter(std::int32_t date, int count) {
    Days day = DayOf(date);
    const std::chrono::days step(count < 0 ? -1 : 1);
    for (int left = count < 0 ? -count : count; left > 0;) {
        day += step;
        if (IsTradingDay(DateOf(day))) --left;
    }
    return DateOf(day);
}

// The month ends of a year before the trading date, newest first.
std::vector<std::int32_t> MonthEnds(int year, std::int32_t tradeDate) {
    std::vector<std::int32_t> ends;
    for (int month = 12; month >= 1; --month)
        if (const std::int32_t end = MonthEnd(year, month); end < tradeDate) ends.push_back(end);
    return ends;
}

// The fund's start: January six years before the trading year.
int StartYear(std::int32_t tradeDate) { return tradeDate / 10000 - 6; }

// A money fund's daily income per 10,000 units and seven-day yield on a day it publishes them.
SampleNetValue MoneyFundIncomeOn(const SampleSecurity& fund, std::int32_t date) {
    const double yield = 1.5 + static_cast<double>(Mix(CodeSeed(fund), static_cast<std::uint32_t>(date)) % 230) / 100.0;
    const double income = yield / 100.0 * 10000.0 / 365.0;
    return {static_cast<std::uint32_t>(date), static_cast<float>(Round(income, 0.0001)), static_cast<float>(Round(yield, 0.001))};
}

// What a money fund pays a unit for a year that has ended before the trading date: its income at
// each month end for the days of the month, to the tenth of a fen (0 for a year not ended).
double MoneyFundYearIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate) {
    if (MonthEnd(year, 12) >= tradeDate) return 0;
    double perUnit = 0;
    for (std::int32_t end : MonthEnds(year, tradeDate)) perUnit += MoneyFundIncomeOn(fund, end).unit / 10000.0 * 365.0 / 12.0;
    return std::round(perUnit * 1000) / 1000;
}

// The walk month by month from the start to the end of `lastYear`, oldest first: each month end's
// unit value and the dividends paid by then. Each December a dividend of 0.05 leaves the unit value
// and stays in the cumulative one; a money fund's unit value stays at 1 yuan and it pays its year's
// income in December, which the cumulative value keeps alike.
struct MonthValue {
    std::int32_t end = 0;
    double unit = 0, paid = 0;
};
std::vector<MonthValue> MonthWalk(const SampleSecurity& fund, int lastYear, std::int32_t tradeDate) {
    double unit = 1.0, paid = 0;
    std::vector<MonthValue> walk;
    for (int y = StartYear(tradeDate); y <= lastYear; ++y)
        for (int month = 1; month <= 12; ++month) {
            // -5 % to 5 % a month in steps of 0.1 %, never none: a value that stood still for a
            // month would read the same on every day of it.
            const int mixed = static_cast<int>(Mix(CodeSeed(fund), static_cast<std::uint32_t>(y * 100 + month)) % 100);
            const double step = fund.market == kMoneyFundMarket ? 0 : (mixed < 50 ? mixed - 50 : mixed - 49) / 1000.0;
            unit *= 1 + step;
            if (month == 12 && unit > 1.05) unit -= 0.05, paid += 0.05;
            if (month == 12 && fund.market == kMoneyFundMarket) paid += MoneyFundYearIncome(fund, y, tradeDate);
            walk.push_back({MonthEnd(y, month), unit, paid});
        }
    return walk;
}

thread_local SampleFigures currentFigures = SampleFigures::Normal;
thread_local std::int32_t currentTradeDate = 0;

bool Wide() { return currentFigures == SampleFigures::MarketWide; }

}  // namespace

SampleFiguresScope::SampleFiguresScope(SampleFigures figures, std::int32_t tradeDate)
    : previous_(currentFigures), previousDate_(currentTradeDate) {
    currentFigures = figures;
    currentTradeDate = tradeDate;
}
SampleFiguresScope::SampleFiguresScope(const SampleMarket& market) : previous_(currentFigures), previousDate_(currentTradeDate) {
    if (market.Figures() != SampleFigures::MarketWide) return;
    currentFigures = SampleFigures::MarketWide;
    currentTradeDate = market.TradeDate();
}
SampleFiguresScope::~SampleFiguresScope() {
    currentFigures = previous_;
    currentTradeDate = previousDate_;
}
SampleFigures CurrentSampleFigures() { return currentFigures; }
int SampleTinyProfitYear() { return Wide() && currentTradeDate > 0 ? currentTradeDate / 10000 - 3 : 0; }

int SampleHolderAccounts(const SampleSecurity& security) {
    if (Wide()) return (security.kind == common::kKindAShare ? 7654000 : 3457000) + static_cast<int>(std::stoul(security.code) % 89) * 7;
    // Each its own count: a share's from 18,000 to some 440,000 accounts, a fund's or a bond's fewer.
    const std::uint32_t h = Mix(CodeSeed(security), 71);
    return security.kind == common::kKindAShare ? 18000 + static_cast<int>(h % 420000) : 3000 + static_cast<int>(h % 90000);
}

double SampleHolderBase(const SampleSecurity& security, SampleHolderList list) {
    if (Wide() && list == SampleHolderList::Fund) return SampleFundUnits(security);
    // A bond's holders hold parts of its issue, in bonds of 100 yuan.
    if (list == SampleHolderList::Bond) return std::round(SampleBondTermsOf(security, 0).issueSize * 1e6);
    const double shares = (list == SampleHolderList::Tradable ? security.circulatingShares : security.totalShares) * 10000.0;
    return shares > 0 ? shares : 100'000'000.0;
}

namespace {

// A share's holders: the controlling holder with restricted shares (28.4 % of the capital, at most
// what is not tradable) and fourteen holders of tradable shares, each a fixed part of the float; a
// holder appears on the list of all holders and on the tradable list with the same holding. Each
// company has its own: its parent group named after it, two industrial holders of its own, seven
// of the market's institutions and the index and equity funds, their parts drawn from its seed.
constexpr double kTradableParts[] = {12.4, 6.3, 3.8, 3.1, 2.5, 1.8, 1.3, 1.1, 0.98, 0.74, 0.56, 0.42, 0.35, 0.28};  // % of the float
constexpr std::size_t kTradableCount = std::size(kTradableParts);
constexpr const char* kInstitutions[] = {
    "瀚海中央结算有限公司", "华岳证券金融股份有限公司", "中元资产管理有限责任公司", "长宁人寿保险股份有限公司－分红",
    "普惠保障基金一一八组合", "安和人寿保险股份有限公司－传统", "普惠保障基金四一三组合", "新禾人寿保险股份有限公司－分红",
    "沧海人寿保险股份有限公司－传统", "普惠保障基金一零四组合", "泰丰人寿保险有限责任公司－分红", "普惠养老基金八零二组合",
};
constexpr std::size_t kInstitutionsHeld = 7;
constexpr const char* kFunds[] = {
    "蓝筹50交易型开放式指数证券投资基金", "核心300交易型开放式指数证券投资基金", "价值精选混合型证券投资基金",
    "成长先锋混合型证券投资基金", "红利优选股票型证券投资基金",
};
// Invented places and words: a real city's investment company or a real group is no sample's holder.
constexpr const char* kPlaces[] = {"澜沂", "禾陂", "岚湄", "沣屿", "棠溆", "梧汀", "鹭渚", "椿湾", "芷滨", "蕤川", "翎源", "漪丘", "苒塘", "溆岭", "霁浦", "黛屿"};
constexpr const char* kGroupWords[] = {"澄沣", "禾钧", "岚泽", "屹诚", "璞川", "翊衡", "沅晟", "棠岳", "骏澜", "澈宇", "昱禾", "峻霖"};

// The company's name without the special-treatment mark and blanks.
std::string PlainName(const SampleSecurity& share) {
    std::string name = share.name;
    for (const char* mark : {"*ST", "ST"})
        if (name.starts_with(mark)) {
            name.erase(0, std::string_view(mark).size());
            break;
        }
    std::erase(name, ' ');
    return name;
}

std::string ControllingHolder(const SampleSecurity& share) { return PlainName(share) + "集团有限公司"; }

// The share's fourteen holders of tradable shares, each with its part of the float.
std::vector<std::pair<std::string, double>> TradableHoldersOf(const SampleSecurity& share) {
    const std::uint32_t seed = CodeSeed(share);
    std::vector<std::string> names;
    names.push_back(std::string(kPlaces[Mix(seed, 31) % std::size(kPlaces)]) + "城市建设投资开发有限公司");
    names.push_back(std::string(kGroupWords[Mix(seed, 32) % std::size(kGroupWords)]) + "实业发展集团有限公司");
    std::vector<std::size_t> institutions(std::size(kInstitutions));
    for (std::size_t i = 0; i < institutions.size(); ++i) institutions[i] = i;
    for (std::size_t i = institutions.size() - 1; i > 0; --i) std::swap(institutions[i], institutions[Mix(seed, 40 + static_cast<std::uint32_t>(i)) % (i + 1)]);
    for (std::size_t i = 0; i < kInstitutionsHeld; ++i) names.push_back(kInstitutions[institutions[i]]);
    for (const char* fund : kFunds) names.push_back(fund);
    // Who holds the largest part: a shuffle of the parts, the industrial holders among the nine
    // largest (the company trades with them: they stand on its list of the ten largest holders).
    std::vector<std::size_t> parts(kTradableCount);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = i;
    for (std::size_t i = parts.size() - 1; i > 0; --i) std::swap(parts[i], parts[Mix(seed, 60 + static_cast<std::uint32_t>(i)) % (i + 1)]);
    for (std::size_t industrial = 0; industrial < 2; ++industrial)
        for (std::size_t other = 2; parts[industrial] >= 9 && other < parts.size(); ++other)
            if (parts[other] < 9) std::swap(parts[industrial], parts[other]);
    std::vector<std::pair<std::string, double>> holders;
    for (std::size_t i = 0; i < names.size(); ++i) holders.emplace_back(std::move(names[i]), kTradableParts[parts[i]]);
    return holders;
}

// A holding's move from period to period: at most 4 %, less than the gap to the neighbours.
double HoldingMove(const SampleSecurity& security, std::size_t holder, std::uint32_t date) {
    return (static_cast<double>(Mix(CodeSeed(security) + static_cast<std::uint32_t>(holder), date) % 9) - 4) / 100.0;
}
double HoldingScale(const SampleSecurity& security) { return 0.9 + static_cast<double>(CodeSeed(security) % 11) * 0.02; }

// Every holder of the share at a date with its holding, unranked.
std::vector<SampleHolder> ShareHolders(const SampleSecurity& share, std::uint32_t date) {
    const double total = SampleHolderBase(share, SampleHolderList::All), tradable = SampleHolderBase(share, SampleHolderList::Tradable);
    const double scale = HoldingScale(share);
    std::vector<SampleHolder> holders;
    // The state shares of the structure (SampleShareStructure), at any date of the lists: undoing
    // a bonus issue (at most 5 per 10) and the rights issue (3 per 10) shrinks them, listing
    // restricted shares leaves them.
    const double stateShares = std::floor(SampleShareStructure(share)[8] * 10000 / (1.5 * 1.3) / 100) * 100;
    const auto tradableHolders = TradableHoldersOf(share);
    // The controlling holder's stake, 28.4 % of the capital, in state shares (at most those
    // there are) while they are more than the largest holder of tradable shares can hold; a share
    // whose capital is nearly all listed has it hold its stake in tradable shares.
    const double stake = Round(total * 0.284 * scale * (1 + HoldingMove(share, 99, date)), 100);
    double largestPart = 0;
    for (const auto& holder : tradableHolders) largestPart = std::max(largestPart, holder.second);
    const double mostTradable = tradable * largestPart * scale * 1.04 / 100.0;
    if (stateShares > mostTradable)
        holders.push_back({ControllingHolder(share), std::min(stake, stateShares), 0, "国家股"});
    else
        holders.push_back({ControllingHolder(share), stake, 0, "流通A股"});
    for (std::size_t i = 0; i < tradableHolders.size(); ++i) {
        const auto& [name, percent] = tradableHolders[i];
        holders.push_back({name, Round(tradable * percent * scale * (1 + HoldingMove(share, i, date)) / 100.0, 100), 0, "流通A股"});
    }
    return holders;
}

}  // namespace

double SampleHolding(const SampleSecurity& share, std::string_view holder, std::uint32_t date) {
    for (const SampleHolder& h : ShareHolders(share, date))
        if (h.name == holder) return h.shares;
    return 0;
}

std::vector<SampleHolder> SampleRelatedParties(const SampleSecurity& share, std::uint32_t date) {
    std::vector<SampleHolder> parties;
    for (SampleHolder& h : SampleTopHolders(share, SampleHolderList::All, date))
        if (h.name.ends_with("集团有限公司") || h.name.ends_with("开发有限公司")) parties.push_back(std::move(h));
    return parties;
}

std::vector<std::string_view> SampleFundHolders() {
    return std::vector<std::string_view>(std::begin(kFunds), std::end(kFunds));
}

namespace {

// A fund's or a bond's list: its table's parts of `base`.
std::vector<SampleHolder> TableHolders(const SampleSecurity& security, SampleHolderList list, std::uint32_t date, double base) {
    std::vector<SampleHolder> holders;
    const HolderTable& table = TableOf(list);
    const double scale = HoldingScale(security);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        const double shares = Round(base * table.percents[i] * scale * (1 + HoldingMove(security, i, date)) / 100.0, 100);
        // Unrounded: a page rounds each part, and what the parts leave is what the holdings leave.
        holders.push_back({table.names[i], shares, shares / base * 100.0, table.type});
    }
    return holders;
}

}  // namespace

std::vector<SampleHolder> SampleTopHolders(const SampleSecurity& security, SampleHolderList list, std::uint32_t date) {
    const double base = SampleHolderBase(security, list);
    std::vector<SampleHolder> holders;
    if (list == SampleHolderList::All || list == SampleHolderList::Tradable) {
        for (SampleHolder& h : ShareHolders(security, date))
            if (list == SampleHolderList::All || h.type == "流通A股") holders.push_back(std::move(h));
        std::stable_sort(holders.begin(), holders.end(), [](const SampleHolder& a, const SampleHolder& b) { return a.shares > b.shares; });
        holders.resize(std::min<std::size_t>(holders.size(), 10));
        for (SampleHolder& h : holders) h.percent = Round(h.shares / base * 100.0, 0.01);
        return holders;
    }
    return TableHolders(security, list, date, base);
}

std::vector<SampleHolder> SampleBondHolders(const SampleSecurity& bond, std::uint32_t date, std::int32_t tradeDate) {
    return TableHolders(bond, SampleHolderList::Bond, date, SampleBondsOutstandingAt(bond, date, tradeDate));
}

std::array<double, 24> SampleShareStructure(const SampleSecurity& share) {
    const auto round = [](double v) { return std::round(v * 100) / 100; };
    const double total = round(share.totalShares), a = round(std::min(share.circulatingShares, share.totalShares));
    const double rest = total - a;
    std::array<double, 24> amounts{};
    amounts[3] = round(rest * 0.1);    // B
    amounts[4] = round(rest * 0.06);   // H
    amounts[8] = round(rest * 0.4);    // state
    amounts[9] = round(rest * 0.12);   // domestic legal persons
    amounts[11] = round(rest * 0.08);  // state-owned legal persons
    amounts[13] = round(rest * 0.12);  // raised legal-person shares
    amounts[16] = round(rest * 0.08);  // transferred allotments
    amounts[7] = amounts[8] + amounts[9] + amounts[11];
    amounts[6] = amounts[7] + amounts[13] + amounts[16];
    amounts[2] = a;
    amounts[5] = round(rest - amounts[3] - amounts[4] - amounts[6]);  // other tradable: what is left
    amounts[1] = amounts[2] + amounts[3] + amounts[4] + amounts[5];
    amounts[0] = amounts[1] + amounts[6];
    for (double& amount : amounts) amount = round(amount);  // as the file's text carries them
    return amounts;
}

std::array<double, 24> SampleShareStructureAt(const SampleSecurity& share, const SampleCapitalChange& then) {
    const auto round = [](double v) { return std::round(v * 100) / 100; };
    const auto today = SampleShareStructure(share);
    std::array<double, 24> amounts{};
    amounts[2] = then.tradable;
    amounts[3] = then.b;
    amounts[4] = then.h;
    amounts[5] = then.other;
    amounts[1] = round(amounts[2] + amounts[3] + amounts[4] + amounts[5]);
    // The non-tradable shares split as today's; without any today, the restricted ones are "other".
    // A new listing's are all its founders' (the state and the legal persons who founded it): none
    // were raised from other legal persons and no rights were transferred.
    const double fixed = round(then.total - amounts[1]);
    const double founders = today[8] + today[9] + today[11];
    const bool foundersOnly = then.foundersOnly && founders > 0;
    const double part = foundersOnly ? fixed / founders : today[6] > 0 ? fixed / today[6] : 0;
    for (std::size_t i : {8u, 9u, 11u}) amounts[i] = round(today[i] * part);
    if (foundersOnly) {
        // The cents the rounding left go to the largest founder.
        const std::size_t largest = today[8] >= today[9] && today[8] >= today[11] ? 8 : today[9] >= today[11] ? 9 : 11;
        amounts[largest] = round(fixed - (amounts[8] + amounts[9] + amounts[11] - amounts[largest]));
    } else {
        amounts[13] = round(today[13] * part);
    }
    amounts[7] = round(amounts[8] + amounts[9] + amounts[11]);
    if (!foundersOnly) amounts[today[6] > 0 ? 16 : 17] = round(fixed - amounts[7] - amounts[13]);
    amounts[6] = round(amounts[7] + amounts[13] + amounts[16] + amounts[17]);
    amounts[0] = round(amounts[1] + amounts[6]);
    return amounts;
}

namespace {

std::vector<SampleNetValue> MonthEndNetValues(const SampleSecurity& fund, int year, std::int32_t tradeDate) {
    std::vector<SampleNetValue> rows;
    for (const MonthValue& m : MonthWalk(fund, year, tradeDate))
        if (m.end / 10000 == year && m.end < tradeDate)
            rows.insert(rows.begin(), {static_cast<std::uint32_t>(m.end), static_cast<float>(Round(m.unit, 0.0001)),
                                       static_cast<float>(Round(m.unit + m.paid, 0.0001))});
    return rows;
}

}  // namespace

std::vector<SampleNetValue> SampleNetValues(const SampleSecurity& fund, int year, std::int32_t tradeDate) {
    std::vector<SampleNetValue> rows = MonthEndNetValues(fund, year, tradeDate);
    // Since the last month end the fund has published its value at the end of each whole week.
    std::int32_t lastMonthEnd = 0;
    for (const MonthValue& m : MonthWalk(fund, tradeDate / 10000, tradeDate))
        if (m.end < tradeDate) lastMonthEnd = std::max(lastMonthEnd, m.end);
    std::vector<std::int32_t> weeks = SampleWeekEndsBefore(tradeDate, 5);
    std::erase_if(weeks, [&](std::int32_t day) { return day <= lastMonthEnd || day / 10000 != year; });
    const std::vector<SampleNetValue> weekly = SampleNetValuesOn(fund, weeks, tradeDate);
    rows.insert(rows.begin(), weekly.begin(), weekly.end());
    return rows;
}

std::vector<SampleNetValue> SampleLatestNetValues(const SampleSecurity& fund, std::int32_t tradeDate, std::size_t count) {
    std::vector<SampleNetValue> rows;
    for (int year = tradeDate / 10000; rows.size() < count && year > tradeDate / 10000 - 6; --year)
        for (const SampleNetValue& r : MonthEndNetValues(fund, year, tradeDate))
            if (rows.size() < count) rows.push_back(r);
    return rows;
}

std::optional<SampleNetValue> SampleNewestNetValue(const SampleSecurity& fund, std::int32_t tradeDate) {
    for (int year = tradeDate / 10000; year > tradeDate / 10000 - 2; --year)
        if (const auto rows = SampleNetValues(fund, year, tradeDate); !rows.empty()) return rows.front();
    return std::nullopt;
}

std::vector<std::int32_t> SampleTradingDaysBefore(std::int32_t tradeDate, std::size_t count) {
    std::vector<std::int32_t> days;
    for (Days day = DayOf(tradeDate) - std::chrono::days(1); days.size() < count; day -= std::chrono::days(1))
        if (IsTradingDay(DateOf(day))) days.push_back(DateOf(day));
    return days;
}

std::vector<std::int32_t> SampleWeekEndsBefore(std::int32_t tradeDate, std::size_t count) {
    using namespace std::chrono;
    std::vector<std::int32_t> ends;
    // The Sunday that closes the last whole week before the trading date's.
    Days sunday = DayOf(tradeDate) - days(1);
    while (weekday(sunday) != Sunday) sunday -= days(1);
    for (int weeks = 0; ends.size() < count && weeks < 520; ++weeks, sunday -= days(7))
        for (Days day = sunday; day > sunday - days(7); day -= days(1))
            if (IsTradingDay(DateOf(day))) {
                ends.push_back(DateOf(day));
                break;
            }
    return ends;
}

std::vector<SampleNetValue> SampleNetValuesOn(const SampleSecurity& fund, const std::vector<std::int32_t>& dates,
                                              std::int32_t tradeDate) {
    std::vector<SampleNetValue> rows;
    if (dates.empty()) return rows;
    const int lastYear = *std::max_element(dates.begin(), dates.end()) / 10000;
    const std::vector<MonthValue> walk = MonthWalk(fund, lastYear, tradeDate);
    for (std::int32_t date : dates) {
        const auto next = std::find_if(walk.begin(), walk.end(), [date](const MonthValue& m) { return m.end >= date; });
        if (next == walk.end()) continue;
        double unit = next->unit, cumulative = next->unit + next->paid;
        if (next->end != date && next != walk.begin()) {
            // On the line between the month ends around the day, the dividend paid at the later one.
            const MonthValue& before = *std::prev(next);
            const double part = static_cast<double>((DayOf(date) - DayOf(before.end)).count()) /
                                static_cast<double>((DayOf(next->end) - DayOf(before.end)).count());
            cumulative = before.unit + before.paid + part * (next->unit + next->paid - before.unit - before.paid);
            unit = cumulative - before.paid;
        }
        rows.push_back({static_cast<std::uint32_t>(date), static_cast<float>(Round(unit, 0.0001)), static_cast<float>(Round(cumulative, 0.0001))});
    }
    return rows;
}

double SampleFundUnits(const SampleSecurity& fund) {
    if (Wide()) return SampleFundUnitsOf(fund.code, SampleFigures::MarketWide);
    return fund.totalShares > 0 ? fund.totalShares * 10000.0 : 1.0e9;
}

double SampleFundSponsorsPart() {
    double percent = 0;
    for (double p : kSampleFundSponsorPercents) percent += p;
    return percent / 100;
}

double SampleFundUnitValue(const SampleSecurity& fund, std::uint32_t date, std::int32_t tradeDate) {
    if (fund.market == kMoneyFundMarket) return 1.0;
    for (const SampleNetValue& r : MonthEndNetValues(fund, static_cast<int>(date / 10000), tradeDate))
        if (r.date / 100 == date / 100) return r.unit;
    return 1.0;
}

std::vector<SampleFundExpansion> SampleFundExpansions(const SampleSecurity& fund, std::int32_t tradeDate) {
    const double units = SampleFundUnits(fund), placed = Round(units * 0.1, 1e6);
    std::vector<SampleFundExpansion> expansions;
    for (int yearsBack = 1; yearsBack <= 2; ++yearsBack) {
        const auto date = static_cast<std::uint32_t>(MonthEnd(tradeDate / 10000 - yearsBack, 6));
        // Units are placed at a price in whole fen, the net value's.
        expansions.push_back({date, Round(SampleFundUnitValue(fund, date, tradeDate), 0.01), units - placed * yearsBack, placed});
    }
    return expansions;
}

std::int32_t SampleFundListingDate(std::int32_t tradeDate) { return (tradeDate / 10000 - 6) * 10000 + 228; }

std::int32_t SampleFundExpansionDay(const SampleFundExpansion& expansion, int count) {
    return TradingDaysAfter(TradingDayFrom(static_cast<std::int32_t>(expansion.date / 100 * 100 + 1)), count);
}

double SampleFundFoundingUnits(const SampleSecurity& fund, std::int32_t tradeDate) {
    const auto expansions = SampleFundExpansions(fund, tradeDate);
    return expansions.empty() ? SampleFundUnits(fund) : expansions.back().before;
}

std::vector<double> SampleFundPrices(const SampleMarket& market, const SampleSecurity& fund, const std::vector<SampleNetValue>& values) {
    const auto bars = MarketDay(market).SharedDayBars(fund);
    std::vector<double> prices;
    for (const SampleNetValue& value : values) {
        double close = 0;
        for (const MarketDay::Bar& bar : *bars)
            if (bar.date <= static_cast<std::int32_t>(value.date)) close = bar.close;
        prices.push_back(std::round(close * 1000) / 1000);
    }
    return prices;
}

SampleFundDividendDays SampleFundDividendDaysOf(const SampleSecurity& fund, int year) {
    // Ex on one of the last fifteen trading days of December, by the fund's code.
    const std::uint32_t own = Mix(CodeSeed(fund), 97 + static_cast<std::uint32_t>(year));
    SampleFundDividendDays days;
    days.exDate = TradingDaysAfter(MonthEnd(year, 12), -static_cast<int>(CodeSeed(fund) % 15));
    days.record = TradingDaysAfter(days.exDate, -1);
    days.notice = TradingDaysAfter(days.record, -3 - static_cast<int>(own % 4));
    return days;
}

double SampleFundNetAssets(const SampleSecurity& fund, std::uint32_t date, std::int32_t tradeDate) {
    return Round(SampleFundUnits(fund) / 10000.0 * SampleFundUnitValue(fund, date, tradeDate), 0.01);
}

double SampleFundStockShare(std::uint32_t date) { return 58 + static_cast<double>(date / 100 % 100) / 10.0; }
double SampleFundTreasuryShare(std::uint32_t date) { return 18 - static_cast<double>(date / 100 % 100) / 20.0; }

double SampleCloseOn(const SampleMarket& market, const SampleSecurity& security, std::uint32_t date) {
    const auto bars = MarketDay(market).SharedDayBars(security);
    const auto after = std::upper_bound(bars->begin(), bars->end(), static_cast<std::int32_t>(date),
                                        [](std::int32_t d, const MarketDay::Bar& bar) { return d < bar.date; });
    return after == bars->begin() ? 0.0 : Round(std::prev(after)->close, 0.001);
}

namespace {

// A fund holds no more than this part of a share's float or of a bond's amount outstanding.
constexpr double kMostOfAShare = 0.05, kMostOfABond = 0.2;

// The bonds a fund holds at a date, one of each kind: a closed-end fund the market's first of the
// kind, a money fund the one maturing first (its instruments are short); none before its listing or
// after its maturity.
std::vector<const SampleSecurity*> FundBonds(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    std::vector<const SampleSecurity*> bonds;
    const bool money = fund.market == kMoneyFundMarket;
    for (const std::uint8_t kind : {common::kKindGovernmentBond, common::kKindCorporateBond}) {
        const SampleSecurity* chosen = nullptr;
        std::int32_t chosenMaturity = 0;
        for (const SampleSecurity& s : market.Securities()) {
            if (s.kind != kind) continue;
            const SampleBondTerms terms = SampleBondTermsOf(s, market.TradeDate());
            if (terms.listingDate > static_cast<std::int32_t>(date) || terms.maturity <= static_cast<std::int32_t>(date)) continue;
            if (chosen == nullptr || (money && terms.maturity < chosenMaturity)) chosen = &s, chosenMaturity = terms.maturity;
            if (!money) break;
        }
        if (chosen) bonds.push_back(chosen);
    }
    return bonds;
}

}  // namespace

std::vector<SampleFundHolding> SampleFundPortfolio(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    std::vector<SampleFundHolding> holdings;
    const double netAssets = SampleFundNetAssets(fund, date, market.TradeDate());
    // Units held of a target value at the day's close, within the part of the security a fund may hold.
    const auto hold = [&](const SampleSecurity* security, double target, double most) {
        const double price = SampleCloseOn(market, *security, date);
        if (!(price > 0) || !(target > 0)) return;
        const double units = Round(std::min(target / price, most), 0.01);
        if (!(units > 0)) return;
        const double value = Round(units * price, 0.01);
        holdings.push_back({security, units, value, Round(value / netAssets * 100, 0.01), price});
    };
    // A money fund holds money-market instruments: short bonds and deposits, no shares.
    if (fund.market != kMoneyFundMarket) {
        std::vector<const SampleSecurity*> shares;
        for (const SampleSecurity& s : market.Securities())
            if (s.kind == common::kKindAShare && s.prevClose > 0 && s.circulatingShares > 0 && (Wide() || shares.size() < 30)) shares.push_back(&s);
        // A market-wide fund holds the shares of the largest float: its holdings stay within them.
        if (Wide()) {
            std::stable_sort(shares.begin(), shares.end(),
                             [](const SampleSecurity* a, const SampleSecurity* b) { return a->circulatingShares > b->circulatingShares; });
            if (shares.size() > 30) shares.resize(30);
        }
        static constexpr double kWeights[] = {0.16, 0.14, 0.12, 0.11, 0.10, 0.09, 0.08, 0.075, 0.07, 0.055};
        // The shares held and their order move with the quarter.
        const std::size_t quarter = date / 10000 * 4 + date / 100 % 100 / 3;
        const std::size_t count = shares.empty() ? 0 : std::min(std::size(kWeights), shares.size());
        for (std::size_t i = 0; i < count; ++i) {
            const SampleSecurity* share = shares[(quarter + i * 7) % shares.size()];
            if (std::any_of(holdings.begin(), holdings.end(), [&](const SampleFundHolding& h) { return h.security == share; })) continue;
            hold(share, netAssets * SampleFundStockShare(date) * kWeights[i] / 100, share->circulatingShares * kMostOfAShare);
        }
    }
    for (const SampleSecurity* bond : FundBonds(market, fund, date)) {
        const bool treasury = bond->kind == common::kKindGovernmentBond;
        const double share = fund.market == kMoneyFundMarket ? (treasury ? 30.0 : 20.0) : treasury ? SampleFundTreasuryShare(date) : 8.0;
        hold(bond, netAssets * share / 100, SampleBondsOutstandingAt(*bond, date, market.TradeDate()) / 10000 * kMostOfABond);
    }
    return holdings;
}

double SampleFundHoldingOf(const SampleMarket& market, const SampleSecurity& fund, const SampleSecurity& security,
                           std::uint32_t date) {
    for (const SampleFundHolding& h : SampleFundPortfolio(market, fund, date))
        if (h.security == &security) return h.units;
    return 0;
}

std::vector<SampleNetValue> SampleMoneyFundIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate) {
    std::vector<SampleNetValue> rows;
    for (const SampleNetValue& value : SampleNetValues(fund, year, tradeDate))
        rows.push_back(MoneyFundIncomeOn(fund, static_cast<std::int32_t>(value.date)));
    return rows;
}

double SampleMoneyFundYearIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate) {
    return MoneyFundYearIncome(fund, year, tradeDate);
}

SampleBondTerms SampleBondTermsOf(const SampleSecurity& bond, std::int32_t tradeDate) {
    const std::uint32_t seed = CodeSeed(bond);
    SampleBondTerms terms;
    terms.years = bond.kind == common::kKindGovernmentBond ? 7 : 5;
    int startYear = tradeDate / 10000 - 1 - static_cast<int>(seed % 3);
    // A bond named by its year ("国债0701", "远泰债08") was issued that year, for a term long enough
    // to run beyond the trading year.
    const std::string_view name = bond.name;
    std::size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9') ++digits;
    if ((digits == 2 || digits == 4) && bond.kind != common::kKindConvertibleBond && tradeDate > 0) {
        const int named = 2000 + std::stoi(std::string(name.substr(name.size() - digits, 2)));
        if (named <= tradeDate / 10000) {
            startYear = named;
            for (int term : {5, 7, 10, 15, 20, 30})
                if (term >= terms.years && startYear + term > tradeDate / 10000 + 1) {
                    terms.years = term;
                    break;
                }
        }
    }
    // Issued, subscribed and listed on trading days: the value date is the issue's day.
    const int month = 1 + static_cast<int>(seed % 12);
    terms.start = TradingDayFrom(startYear * 10000 + month * 100 + 15);
    terms.issueDate = terms.start;
    terms.listingDate = TradingDayFrom(DateOf(DayOf(terms.start) + std::chrono::days(21)));
    terms.maturity = terms.start + terms.years * 10000;
    terms.interestEnd = DateOf(DayOf(terms.maturity) - std::chrono::days(1));
    terms.issueEnd = TradingDayFrom(DateOf(DayOf(terms.start) + std::chrono::days(4)));
    if (bond.kind == common::kKindConvertibleBond) {
        std::chrono::year_month_day opens = std::chrono::year_month_day(DayOf(terms.issueEnd)) + std::chrono::months(6);
        if (!opens.ok()) opens = opens.year() / opens.month() / std::chrono::last;
        terms.conversionStart = TradingDayFrom(DateOf(std::chrono::sys_days(opens)));
    }
    terms.issueSize = bond.kind == common::kKindGovernmentBond      ? 280 + static_cast<double>(seed % 5) * 20
                      : bond.kind == common::kKindConvertibleBond ? 15 + static_cast<double>(seed % 4) * 5
                                                                  : 20 + static_cast<double>(seed % 3) * 10;
    terms.coupon = bond.kind == common::kKindGovernmentBond  ? 2.5 + static_cast<double>(seed % 5) * 0.2
                   : bond.kind == common::kKindConvertibleBond ? 0.4
                                                               : 3.8 + static_cast<double>(seed % 5) * 0.25;
    return terms;
}

namespace {

struct DividendKind {
    double payout;  // the part of the year's earnings paid in cash
    int dates;
    const char* status;
};
constexpr DividendKind kDividendKinds[] = {
    {0, 0, "预案"},  // the leading proposal
    {0.25, 1, "实施"},
    {0.24, 1, "实施"},
    {0.12, 0, "股东大会未通过"},
    {0, 1, "实施"},  // nothing paid: not listed
    {0.3, 1, "实施"},
};

// The dividends without their cash: the shares they give shape the capital history, and the cash,
// a part of the earnings per share, is paid over that capital.
std::array<SampleDividend, 6> DividendPlans(const SampleSecurity& share, int tradeYear) {
    // Each company its own bonus issue (shares given and turned from the reserve, per 10) in one of
    // the two newest years carried out.
    static constexpr std::array<std::array<double, 2>, 8> kBonuses = {{{1, 2}, {0, 3}, {2, 0}, {0, 5}, {3, 2}, {1, 0}, {0, 4}, {2, 3}}};
    // Neighbouring codes take neighbouring entries: no two of eight in a row give the same.
    const std::uint32_t seed = CodeSeed(share), h = Mix(seed, 41);
    const std::array<double, 2>& bonus = kBonuses[seed % kBonuses.size()];
    const std::size_t bonusRow = 1 + (h >> 16) % 2;
    std::array<SampleDividend, 6> dividends;
    for (std::size_t i = 0; i < dividends.size(); ++i) {
        const DividendKind& k = kDividendKinds[i];
        const bool given = i == bonusRow;
        SampleDividend& d = dividends[i];
        d.year = tradeYear - 1 - static_cast<int>(i);
        d.bonus = given ? bonus[0] : 0;
        d.reserve = given ? bonus[1] : 0;
        // A company under special treatment makes losses and carries a deficit: it gives no shares
        // out of its profit, it turns them all from its capital reserve.
        if (IsSpecialTreatment(share)) d.reserve += d.bonus, d.bonus = 0;
        d.dates = k.dates;
        d.status = k.status;
        if (!k.dates) continue;
        // Ex on a trading day of its own from mid-May into early July after the year (before the
        // restricted shares list in late July); registered the trading day before, announced a week
        // or two before that; the shares list the next trading day, the cash is paid days later.
        const std::uint32_t own = Mix(seed, 67 + static_cast<std::uint32_t>(d.year));
        const auto from = [](std::int32_t date, int days) {
            return TradingDayFrom(DateOf(DayOf(date) + std::chrono::days(days)));
        };
        const auto before = [](std::int32_t date, int days) {
            return LatestTradingDay(DateOf(DayOf(date) - std::chrono::days(days)));
        };
        d.exDate = from((d.year + 1) * 10000 + 515, static_cast<int>(own % 50));
        d.record = before(d.exDate, 1);
        d.announced = before(d.record, 7 + static_cast<int>((own >> 8) % 5));
        d.listing = from(d.exDate, 1);
        d.pay = from(d.exDate, 4 + static_cast<int>((own >> 12) % 4));
    }
    return dividends;
}

}  // namespace

std::array<SampleDividend, 6> SampleDividendsOf(const SampleMarket& market, const SampleSecurity& share, int tradeYear, bool financial) {
    // Each company its own part of the earnings paid.
    const std::uint32_t h = Mix(CodeSeed(share), 41);
    const double payoutScale = 0.8 + static_cast<double>((h >> 8) % 5) * 0.1;
    auto dividends = DividendPlans(share, tradeYear);
    for (std::size_t i = 0; i < dividends.size(); ++i) {
        const double eps = SampleEarningsPerShare(market, share, static_cast<std::uint32_t>(dividends[i].year * 10000 + 1231), financial);
        dividends[i].cash = eps > 0 ? Round(eps * 10 * kDividendKinds[i].payout * payoutScale, 0.01) : 0;
        // A scheme paying no cash has no day it pays it.
        if (!(dividends[i].cash > 0)) dividends[i].pay = 0;
    }
    return dividends;
}

bool SamplePaid(const SampleDividend& r) { return r.cash > 0 || r.bonus > 0 || r.reserve > 0; }

bool SampleDividendShown(const SampleDividend& r, bool first) {
    const bool proposal = std::string_view(r.status) == "预案";
    return proposal ? first : SamplePaid(r);
}

std::string SampleSchemeText(const SampleDividend& r) {
    if (!SamplePaid(r)) return "不分配不转增";
    char text[96];
    std::string out = "10";
    // Cash is always paid before tax, whatever else the scheme gives.
    if (r.cash > 0) std::snprintf(text, sizeof text, "派%.2f元(含税)", r.cash), out += text;
    if (r.bonus > 0) std::snprintf(text, sizeof text, "送%g股", r.bonus), out += text;
    if (r.reserve > 0) std::snprintf(text, sizeof text, "转增%g股", r.reserve), out += text;
    return out;
}

double SampleConvertedPart(const SampleSecurity& bond, std::int32_t date, std::int32_t tradeDate) {
    const SampleBondTerms terms = SampleBondTermsOf(bond, tradeDate);
    if (date < terms.conversionStart) return 0;
    const auto quarter = [](std::int32_t d) { return d / 10000 * 4 + (d / 100 % 100 - 1) / 3; };
    const int quarters = quarter(date) - quarter(terms.conversionStart);
    const double pace = 0.02 + static_cast<double>(CodeSeed(bond) % 5) * 0.012;
    return std::min(0.9, Round(pace * (quarters + 1), 0.0001));
}

double SampleBondIssued(const SampleSecurity& bond, std::int32_t tradeDate) {
    return SampleBondTermsOf(bond, tradeDate).issueSize * 100;  // 100 million yuan at 100 yuan a bond
}

std::int32_t SampleBondOutstandingDate(std::int32_t tradeDate) {
    return static_cast<std::int32_t>(SampleQuarterEnds(static_cast<std::uint32_t>(tradeDate), 1).front());
}

double SampleBondOutstanding(const SampleSecurity& bond, std::int32_t tradeDate) {
    return SampleBondsOutstandingAt(bond, static_cast<std::uint32_t>(SampleBondOutstandingDate(tradeDate)), tradeDate) / 10000;
}

double SampleBondsOutstandingAt(const SampleSecurity& bond, std::uint32_t date, std::int32_t tradeDate) {
    const double issued = SampleBondIssued(bond, tradeDate) * 10000;
    if (bond.kind != common::kKindConvertibleBond) return issued;
    return issued * (1 - SampleConvertedPart(bond, static_cast<std::int32_t>(date), tradeDate));
}

double SampleAccruedInterest(const SampleSecurity& bond, std::int32_t date) {
    const SampleBondTerms terms = SampleBondTermsOf(bond, date);
    std::int32_t paid = date / 10000 * 10000 + terms.start % 10000;
    if (paid > date) paid -= 10000;
    return terms.coupon * static_cast<double>((DayOf(date) - DayOf(paid)).count()) / 365;
}

double SampleYieldToMaturity(const SampleSecurity& bond, std::int32_t date) {
    const SampleBondTerms terms = SampleBondTermsOf(bond, date);
    if (date >= terms.maturity) return 0;
    // The payments still to come: years from the date, amount per 100 yuan.
    std::vector<std::pair<double, double>> payments;
    std::int32_t pay = date / 10000 * 10000 + terms.start % 10000;
    if (pay <= date) pay += 10000;
    for (; pay <= terms.maturity; pay += 10000)
        payments.emplace_back(static_cast<double>((DayOf(pay) - DayOf(date)).count()) / 365, terms.coupon);
    payments.back().second += 100;
    const double paid = bond.prevClose + SampleAccruedInterest(bond, date);
    const auto worth = [&](double rate) {
        double sum = 0;
        for (const auto& [years, amount] : payments) sum += amount / std::pow(1 + rate, years);
        return sum;
    };
    // The worth falls as the rate rises: halve the bracket until it is far below a basis point.
    double low = -0.9, high = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2;
        (worth(middle) > paid ? low : high) = middle;
    }
    return (low + high) / 2 * 100;
}

SampleShareBoards SampleBoardsOf(const SampleSecurity& share) {
    static constexpr const char* kMainForce[] = {"基金重仓", "社保重仓", "券商重仓", "保险重仓", "QFII重仓"};
    const bool shenzhen = share.market == common::kMarketShenzhen;
    return {std::string(SampleIndustryName(share.industry)), shenzhen ? "深圳" : "上海",
            shenzhen ? std::vector<std::string>{"深圳本地股", "融资融券", "深股通"} : std::vector<std::string>{"上海本地股", "融资融券", "沪股通"},
            kMainForce[CodeSeed(share) % std::size(kMainForce)]};
}

namespace {

// The day a share first listed: the market's five newest listings (its last A shares) within the
// last months, the others years ago, each from its own seed.
struct Listing {
    std::int32_t date = 0;
    bool newest = false;
    std::int64_t place = 0;  // among the listed shares, in code order
};
Listing ListingOf(const SampleMarket& market, const SampleSecurity& share) {
    const std::uint32_t seed = CodeSeed(share);
    // The listed shares' places in code order and their count, once per market.
    struct Places {
        std::map<const SampleSecurity*, std::int64_t> place;
        std::int64_t count = 0;
    };
    static KeptPerMarket<Places> kept;
    const auto places = kept.Of(market, [&] {
        Places p;
        for (const SampleSecurity& s : market.Securities())
            if (s.kind == common::kKindAShare && s.totalShares > 0 && s.prevClose > 0) p.place[&s] = p.count++;
        return p;
    });
    const auto at = places->place.find(&share);
    const std::int64_t index = at == places->place.end() ? places->count : at->second;
    const auto fromNewest = static_cast<int>(places->count - index) - 1;
    const bool newest = at != places->place.end() && fromNewest < 5;
    const Days today = DayOf(market.TradeDate());
    if (newest) return {LatestTradingDay(DateOf(today - std::chrono::days(3 + 12 * fromNewest))), true, index};
    // The older listings spread over the years from 1994 to 2005 (before the share reform), each
    // share in a span of its own (its place among them shuffled by a stride prime to their count),
    // so that no two share a day.
    const auto older = std::max<std::int64_t>(1, places->count - 5);
    const Days first = DayOf(19940103), last = DayOf(20051231);
    const std::int64_t span = std::max<std::int64_t>(1, (last - first).count() / older);
    std::int64_t stride = 37;
    while (std::gcd(stride, older) != 1) stride += 2;
    const std::int64_t place = (index * stride + 11) % older;
    const std::int64_t offset = place * span + static_cast<std::int64_t>(Mix(seed, 22) % static_cast<std::uint32_t>(std::max<std::int64_t>(1, span / 4)));
    return {LatestTradingDay(DateOf(first + std::chrono::days(offset))), false, index};
}

// The capital history's one rounding: 10,000 shares to the share.
double WholeShares(double tenThousands) { return std::round(tenThousands * 10000) / 10000; }

}  // namespace

SampleFirstIssue SampleFirstIssueOf(const SampleMarket& market, const SampleSecurity& share) {
    const std::uint32_t seed = CodeSeed(share);
    SampleFirstIssue issue;
    const Listing listing = ListingOf(market, share);
    issue.listingDate = listing.date;
    issue.issueDate = LatestTradingDay(DateOf(DayOf(issue.listingDate) - std::chrono::days(14)));
    const double price = share.prevClose > 0 ? share.prevClose : 10.0;
    // A newest listing's price counts back from today's: its listing day opens about there, so
    // that the few days since move within the daily limit.
    issue.price = Round(listing.newest ? price / kSampleListingMove : price * (0.3 + static_cast<double>(seed % 20) / 100.0), 0.01);
    // The capital and the float the history starts from (today's less what the changes since have
    // added): its float then is what the first issue listed.
    const auto changes = SampleCapitalChanges(market, share, false);
    issue.shares = changes.empty() ? Round(share.circulatingShares, 0.01) : changes.back().tradable;
    issue.sharesAfter = changes.empty() ? Round(share.totalShares, 0.01) : changes.back().total;
    issue.raised = Round(issue.price * issue.shares, 0.01);
    issue.costs = Round(issue.raised / 40, 0.01);
    issue.lotteryRate = Round(0.1 + static_cast<double>(Mix(seed, 24) % 800) / 1000.0, 0.0001);
    return issue;
}

double SampleIssuePriceEarnings(const SampleMarket& market, const SampleSecurity& share, const SampleFirstIssue& issue, bool financial) {
    const double earnings = SampleReportOf(market, share, static_cast<std::uint32_t>((issue.issueDate / 10000 - 1) * 10000 + 1231), financial).eps;
    return earnings > 0 ? Round(issue.price / earnings, 0.01) : 0;
}

std::int32_t SampleFoundingDate(const SampleFirstIssue& issue) {
    // Two years before the listing and a few days more, fewer than lie between two listings.
    const auto days = static_cast<int>(Mix(static_cast<std::uint32_t>(issue.listingDate), 23) % 10);
    return DateOf(DayOf(issue.listingDate) - std::chrono::days(730 + days));
}

const SampleSecurity* SampleNewestListing(const SampleMarket& market) {
    const SampleSecurity* newest = nullptr;
    std::int32_t newestDate = 0;
    for (const SampleSecurity& s : market.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        const Listing listing = ListingOf(market, s);
        if (listing.newest && listing.date > newestDate) newest = &s, newestDate = listing.date;
    }
    return newest;
}

std::vector<std::uint32_t> SampleListedReportDates(const SampleMarket& market, const SampleSecurity& share,
                                                   const std::vector<std::uint32_t>& reportDates) {
    const auto listed = static_cast<std::uint32_t>(ListingOf(market, share).date);
    std::vector<std::uint32_t> dates;
    for (std::uint32_t date : reportDates)
        if (date >= listed) dates.push_back(date);
    if (dates.size() < reportDates.size() && (dates.empty() || dates.back() != listed)) dates.push_back(listed);
    return dates;
}

namespace {
std::vector<std::string> SecuritiesCompanies(const SampleMarket& market) {
    std::vector<std::string> names;
    for (const SampleSecurity& s : market.Securities())
        if (s.kind == common::kKindAShare && s.name.ends_with("证券")) {
            std::string name = s.name;
            std::erase(name, ' ');
            names.push_back(name + "股份有限公司");
        }
    if (names.empty()) names = {"汇通证券股份有限公司", "瑞丰证券股份有限公司"};
    return names;
}
}  // namespace

std::string SampleSecuritiesCompanyName(const SampleMarket& market, std::size_t which) {
    const std::vector<std::string> names = SecuritiesCompanies(market);
    return names[which % names.size()];
}

std::string SampleUnderwriterOf(const SampleMarket& market, const SampleSecurity& share, std::size_t which) {
    std::vector<std::string> names = SecuritiesCompanies(market);
    // A securities company does not underwrite its own issues.
    if (names.size() > 2) std::erase(names, SampleCompanyName(share));
    return names[(Mix(CodeSeed(share), 97) + which) % names.size()];
}

SampleFundCompany SampleFundCompanyOf(const SampleMarket& market) {
    SampleFundCompany c;
    const SampleSecurity* fund = market.Find("500001", common::kMarketShanghai);
    std::string name = fund ? fund->name : std::string("长华基金");
    std::erase(name, ' ');
    c.name = name + "管理公司";
    c.founded = 19980327;
    c.capital = 1.5;
    c.legalPerson = "孙建平";
    c.generalManager = "刘志远";
    c.contact = "陈丽华";
    c.address = "北京市西城区金融大街18号";
    c.postCode = "100033";
    c.phone = "010-66210188";
    c.fax = "010-66210199";
    c.email = "service@fund.example.com";
    c.profile = "公司成立于1998年3月，总部设在北京，管理封闭式基金和货币市场基金。";
    c.lawFirm = "澜诚律师事务所";
    c.accountant = "沣和会计师事务所";
    return c;
}

namespace {

// The syllables of the sample's names in pinyin, and each trade word with its English and the
// business of a company of that trade.
struct Syllable {
    const char* text;
    const char* pinyin;
};
constexpr Syllable kSyllables[] = {
    {"华", "hua"},  {"东", "dong"}, {"南", "nan"},   {"中", "zhong"}, {"长", "chang"}, {"新", "xin"},  {"金", "jin"},  {"海", "hai"},
    {"天", "tian"}, {"恒", "heng"}, {"宏", "hong"},  {"安", "an"},    {"明", "ming"},  {"光", "guang"}, {"信", "xin"},  {"盛", "sheng"},
    {"大", "da"},   {"国", "guo"},  {"远", "yuan"},  {"泰", "tai"},   {"永", "yong"},  {"嘉", "jia"},  {"兴", "xing"}, {"福", "fu"},
    // The invented first syllables of names that would spell a real firm's.
    {"澜", "lan"}, {"沣", "feng"}, {"岚", "lan"}, {"澄", "cheng"}, {"棠", "tang"}, {"沅", "yuan"}, {"汀", "ting"},
    {"芷", "zhi"}, {"霁", "ji"}, {"翎", "ling"}, {"蕤", "rui"}, {"湄", "mei"}, {"溆", "xu"}, {"漪", "yi"}, {"苒", "ran"},
    {"黛", "dai"}, {"椿", "chun"}, {"鹭", "lu"}, {"屿", "yu"}, {"梧", "wu"}, {"璞", "pu"}, {"翊", "yi"}, {"昱", "yu"},
    {"峻", "jun"}, {"霖", "lin"}, {"蘅", "heng"}, {"钧", "jun"}, {"澈", "che"}, {"骏", "jun"}, {"沂", "yi"}, {"渚", "zhu"},
    {"滢", "ying"}, {"琪", "qi"}, {"珂", "ke"}, {"瑾", "jin"}, {"杉", "shan"}, {"柘", "zhe"}, {"荻", "di"},
};
struct TradeWord {
    const char* text;
    const char* english;  // empty: the name's trade is its company's form
    const char* industry;
    const char* business;
};
constexpr TradeWord kTradeWords[] = {
    {"钢铁", "Iron & Steel", "C6", "钢铁冶炼、钢材轧制及金属制品的生产和销售。"},
    {"银行", "Bank", "I", "吸收公众存款；发放短期、中期和长期贷款；办理国内外结算；办理票据承兑与贴现。"},
    {"电子", "Electronics", "C5", "电子元器件、集成电路及电子整机的研发、生产和销售。"},
    {"医药", "Pharmaceutical", "C8", "化学原料药、中成药及医疗器械的研发、生产和销售。"},
    {"地产", "Real Estate", "J", "房地产开发经营、物业管理及房屋租赁。"},
    {"汽车", "Automobile", "C7", "乘用车、商用车及汽车零部件的研发、制造和销售。"},
    {"能源", "Energy", "B", "煤炭开采、洗选及煤炭产品的销售。"},
    {"科技", "Technology", "G", "计算机软件开发、信息系统集成及技术服务。"},
    {"化工", "Chemical", "C4", "基础化工原料、化肥及精细化工产品的生产和销售。"},
    {"食品", "Foods", "C0", "乳制品、肉制品及饮料的生产和销售。"},
    {"电力", "Power", "D", "火力、水力发电及热力的生产和供应。"},
    {"机械", "Machinery", "C7", "工程机械、通用设备及其配件的设计、制造和销售。"},
    {"证券", "Securities", "I", "证券经纪；证券投资咨询；证券承销与保荐；证券自营；证券资产管理。"},
    {"传媒", "Media", "L", "图书报刊的出版发行及广播电视节目的制作和经营。"},
    {"航空", "Airlines", "F", "国内、国际航空客货运输及航空器维修。"},
    {"建设", "Construction", "E", "房屋建筑、市政及交通工程的施工总承包。"},
    {"材料", "Materials", "C6", "水泥、玻璃及新型建筑材料的生产和销售。"},
    {"通信", "Communications", "G", "通信设备、光纤光缆的研发、生产和销售及通信工程服务。"},
    {"物流", "Logistics", "F", "仓储、货物运输代理及供应链管理服务。"},
    {"股份", "", "M", "实业投资、商品批发零售及物业经营。"},
    {"纺织", "Textile", "C1", "棉纺、印染及服装的生产和销售。"},
    {"造纸", "Paper", "C3", "机制纸、纸板及纸浆的生产和销售。"},
    {"农业", "Agriculture", "A", "良种培育及粮食作物的种植、加工和销售。"},
    {"商贸", "Trading", "H", "百货零售、商品批发及连锁超市经营。"},
};

const TradeWord* TradeWordOf(std::string_view name) {
    for (const TradeWord& t : kTradeWords)
        if (name.ends_with(t.text)) return &t;
    return nullptr;
}

// The name's characters before its trade word in pinyin, one word ("Tian'an"), then the trade's
// English and the company's form: "华东钢铁" is Huadong Iron & Steel Co., Ltd.
std::string EnglishName(std::string_view name) {
    const TradeWord* trade = TradeWordOf(name);
    std::string_view stem = trade ? name.substr(0, name.size() - std::string_view(trade->text).size()) : name;
    std::string pinyin;
    while (!stem.empty()) {
        const auto s = std::find_if(std::begin(kSyllables), std::end(kSyllables), [&](const Syllable& y) { return stem.starts_with(y.text); });
        if (s == std::end(kSyllables)) break;
        // A syllable opening with a vowel is set apart from the one before it.
        if (!pinyin.empty() && std::string_view("aeo").find(s->pinyin[0]) != std::string_view::npos) pinyin += '\'';
        pinyin += s->pinyin;
        stem.remove_prefix(std::string_view(s->text).size());
    }
    if (!pinyin.empty()) pinyin[0] = static_cast<char>(pinyin[0] - 'a' + 'A');
    const std::string english = trade && *trade->english ? std::string(" ") + trade->english : std::string();
    return pinyin + english + " Co., Ltd.";
}

// A company's business: its trade's, or for a name without a trade word (a share under special
// treatment) the first trade of its industry other than a bank's or a broker's, which its name
// would say.
std::string BusinessOf(const SampleSecurity& share) {
    if (const TradeWord* trade = TradeWordOf(PlainName(share))) return trade->business;
    for (const TradeWord& t : kTradeWords)
        if (share.industry == t.industry && std::string_view(t.text) != "银行" && std::string_view(t.text) != "证券") return t.business;
    return "实业投资、资产管理及咨询服务。";
}

}  // namespace

SampleCompanyKind SampleCompanyKindOf(const SampleSecurity& share) {
    const TradeWord* trade = TradeWordOf(PlainName(share));
    if (!trade || (share.kind != common::kKindAShare && share.kind != common::kKindBShare)) return SampleCompanyKind::General;
    const std::string_view word = trade->text;
    return word == "银行" ? SampleCompanyKind::Bank : word == "证券" ? SampleCompanyKind::Securities : SampleCompanyKind::General;
}

SampleCompany SampleCompanyOf(const SampleSecurity& share) {
    static constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭"};
    static constexpr const char* kGiven[] = {"建国", "志强", "海峰", "文杰", "国平", "立新", "振华", "晓东", "明辉", "永昌", "春生", "德明",
                                             "丽娟", "秀芳", "红梅", "玉兰"};
    static constexpr const char* kShanghaiRoads[] = {"中山东一路", "南京西路", "陆家嘴环路", "世纪大道", "淮海中路", "四川北路", "浦东南路", "延安东路"};
    static constexpr const char* kShenzhenRoads[] = {"深南大道", "福华一路", "滨河大道", "益田路", "华强北路", "南山大道", "金田路", "彩田路"};
    const std::uint32_t seed = CodeSeed(share);
    const bool shenzhen = share.market == common::kMarketShenzhen;
    const auto person = [&](std::uint32_t salt) {
        const std::uint32_t h = Mix(seed, salt);
        return std::string(kSurnames[h % std::size(kSurnames)]) + kGiven[(h >> 8) % std::size(kGiven)];
    };
    SampleCompany c;
    c.city = shenzhen ? "深圳" : "上海";
    const auto& roads = shenzhen ? kShenzhenRoads : kShanghaiRoads;
    const std::string number = std::to_string(seed % 997 + 1);
    c.registeredAddress = c.city + "市" + roads[seed % std::size(roads)] + number + "号";
    c.officeAddress = c.city + "市" + roads[(seed / 8 + 3) % std::size(roads)] + std::to_string(seed % 389 + 10) + "号";
    c.postCode = shenzhen ? "5180" + std::to_string(10 + seed % 80) : "2000" + std::to_string(10 + seed % 80);
    c.areaCode = shenzhen ? "0755" : "021";
    const std::string line = std::to_string(60000000 + Mix(seed, 7) % 29999999);
    c.phone = c.areaCode + "-" + line;
    c.fax = c.areaCode + "-" + std::to_string(60000000 + Mix(seed, 8) % 29999999);
    c.registration = (shenzhen ? "440301" : "310000") + std::to_string(100000000 + Mix(seed, 9) % 899999999);
    c.chairman = person(1);
    c.generalManager = person(2);
    if (c.generalManager == c.chairman) c.generalManager = person(3);
    c.secretary = person(4);
    c.nameEn = EnglishName(PlainName(share));
    const std::string domain = std::string(shenzhen ? "sz" : "sh") + share.code + ".example.com";
    c.email = "ir@" + domain + ";office@" + domain;
    c.homePage = "www." + domain + ";en." + domain;
    c.business = BusinessOf(share);
    static constexpr const char* kLawFirms[] = {"正衡律师事务所", "明诚律师事务所", "同泽律师事务所", "嘉禾律师事务所",
                                                "立方律师事务所", "远景律师事务所", "汇衡律师事务所", "兴和律师事务所"};
    static constexpr const char* kAccountants[] = {"恒信会计师事务所", "中和正会计师事务所", "嘉信会计师事务所",
                                                   "华展会计师事务所", "诚达会计师事务所", "永和会计师事务所",
                                                   "信泰会计师事务所", "广和会计师事务所", "正源会计师事务所"};
    c.lawFirm = kLawFirms[Mix(seed, 12) % std::size(kLawFirms)];
    c.accountant = kAccountants[Mix(seed, 13) % std::size(kAccountants)];
    return c;
}

std::string SampleForecastReason(const SampleSecurity& share, SampleProfitTrend trend) {
    static constexpr const char* kRising[] = {"主营业务收入增长，投资收益增加。", "产品销量增长，毛利率提高。", "新建项目投产，产能逐步释放。",
                                              "市场需求回暖，产品价格上涨。", "费用控制见效，财务费用下降。", "新市场开拓顺利，订单增加。"};
    static constexpr const char* kFalling[] = {"主营业务收入下降，投资收益减少。", "原材料价格上涨，毛利率下降。", "市场竞争加剧，产品价格下跌。",
                                               "计提资产减值准备增加。", "新项目投入期费用增加。"};
    static constexpr const char* kLoss[] = {"主营业务成本高于收入，持续亏损。", "产品滞销，计提存货跌价准备。", "停产整顿，收入大幅下降。"};
    const std::uint32_t h = Mix(CodeSeed(share), 81);
    switch (trend) {
        case SampleProfitTrend::Rising: return kRising[h % std::size(kRising)];
        case SampleProfitTrend::Falling: return kFalling[h % std::size(kFalling)];
        default: return kLoss[h % std::size(kLoss)];
    }
}

std::string SampleCompanyName(const SampleSecurity& share) { return PlainName(share) + "股份有限公司"; }

namespace {

// The years of a share's rights issue (four to eight years ago) and of its additional issue (two to
// six years ago, after the rights issue), each company its own.
std::pair<int, int> IssueYears(const SampleMarket& market, const SampleSecurity& share) {
    const int tradeYear = market.TradeDate() / 10000;
    const std::uint32_t h = Mix(CodeSeed(share), 53);
    const int rights = tradeYear - 4 - static_cast<int>(h % 5);
    return {rights, std::max(rights + 1, tradeYear - 2 - static_cast<int>((h >> 8) % 5))};
}

// A trading day of a year of the share's own: its place among the listed shares a stride of trading
// days apart from its neighbours' (modulo the year's trading days from 3 January), so that no two
// companies of a year share it while there are fewer than the year has trading days.
std::int32_t OwnTradingDayIn(const SampleMarket& market, const SampleSecurity& share, int year, int shift) {
    const std::int32_t first = TradingDayFrom(year * 10000 + 103);
    int count = 0;
    for (std::int32_t day = first; day / 10000 == year; day = TradingDaysAfter(day, 1)) ++count;
    std::int64_t stride = 7;
    while (std::gcd(stride, static_cast<std::int64_t>(count)) != 1) ++stride;
    const std::int64_t place = ListingOf(market, share).place;
    return TradingDaysAfter(first, static_cast<int>((place * stride + shift) % count));
}

}  // namespace

std::vector<SampleRightsIssue> SampleRightsIssuesOf(const SampleMarket& market, const SampleSecurity& share) {
    const int year = IssueYears(market, share).first;
    if (share.kind != common::kKindAShare || !(share.totalShares > 0) || ListingOf(market, share).date / 10000 >= year) return {};
    // Announced on a trading day of its own; registered ten trading days on, ex the next, paid for
    // over the following week and listed after that, each a trading day counted from the notice.
    const std::int32_t notice = OwnTradingDayIn(market, share, year, 0);
    const auto on = [&](int tradingDays) { return TradingDaysAfter(notice, tradingDays); };
    // The price in fen as a double: the page shows it so, and what was paid is counted of it.
    const double price = std::round(static_cast<double>(share.prevClose) * 70) / 100;
    return {{notice / 10000, 3, price, notice, on(10), on(11), on(12), on(20), on(29)}};
}

std::vector<SampleAdditionalIssue> SampleAdditionalIssuesOf(const SampleMarket& market, const SampleSecurity& share) {
    const int year = IssueYears(market, share).second;
    if (share.kind != common::kKindAShare || !(share.totalShares > 0) || ListingOf(market, share).date / 10000 >= year) return {};
    const std::int32_t record = OwnTradingDayIn(market, share, year, 100);
    const double price = std::round(static_cast<double>(share.prevClose) * 80) / 100;
    // Each company its own part of today's capital, 6 to 14 %.
    const double part = 0.06 + static_cast<double>(Mix(CodeSeed(share), 83) % 9) / 100;
    const double shares = std::round(share.totalShares * part);
    return {{record / 10000, shares, price, std::round(shares * price * 100) / 100, record, TradingDaysAfter(record, 3), TradingDaysAfter(record, 14)}};
}

namespace {
SampleShareReform ReformAt(const SampleSecurity& share, std::int64_t place) {
    static constexpr std::array<std::int32_t, 2> kMonths = {200601, 200602};
    const auto at = static_cast<std::size_t>(place);
    return {&share, SampleReformCarriedOut(at), TradingDayFrom(kMonths[at % 2] * 100 + 10 + static_cast<std::int32_t>(at)),
            static_cast<double>(25 + at * 7 % 16) / 10};
}
}  // namespace

std::vector<SampleShareReform> SampleShareReforms(const SampleMarket& market) {
    std::vector<SampleShareReform> reforms;
    for (const SampleSecurity& s : market.Securities())
        if (s.kind == common::kKindAShare && s.totalShares > 0 && s.prevClose > 0 && reforms.size() < kSampleReformShares)
            reforms.push_back(ReformAt(s, static_cast<std::int64_t>(reforms.size())));
    return reforms;
}

double SampleInitialConversionPrice(const SampleMarket& market, const SampleSecurity& bond) {
    const SampleSecurity* share = market.Find(bond.underlyingCode, bond.underlyingMarket);
    return share ? std::round(share->prevClose * 110) / 100 : 10;
}

double SampleConversionPriceAt(const SampleMarket& market, const SampleSecurity& bond, std::int32_t date) {
    double price = SampleInitialConversionPrice(market, bond);
    const SampleSecurity* share = market.Find(bond.underlyingCode, bond.underlyingMarket);
    if (!share || share->kind != common::kKindAShare) return price;
    const std::int32_t today = market.TradeDate(), issued = SampleBondTermsOf(bond, today).issueDate;
    const auto plans = DividendPlans(*share, today / 10000);
    // Oldest first: each adjustment rounds the price before the next.
    for (auto d = plans.rbegin(); d != plans.rend(); ++d)
        if (d->dates && std::string_view(d->status) == "实施" && d->bonus + d->reserve > 0 && d->exDate > issued && d->exDate <= date &&
            d->exDate < today)
            price = Round(price / (1 + (d->bonus + d->reserve) / 10), 0.01);
    return price;
}

std::vector<SampleConversion> SampleConversionsOf(const SampleMarket& market, const SampleSecurity& bond) {
    const std::int32_t today = market.TradeDate();
    if (bond.kind != common::kKindConvertibleBond) return {};
    const SampleBondTerms terms = SampleBondTermsOf(bond, today);
    const double issued = terms.issueSize * 10000;
    // The amounts converted by each quarter end to the 0.01 (10,000 yuan), as the conversions page.
    const auto converted = [&](std::uint32_t end) {
        return std::round(issued * SampleConvertedPart(bond, static_cast<std::int32_t>(end), today) * 100) / 100;
    };
    const std::uint32_t newest = static_cast<std::uint32_t>(SampleBondOutstandingDate(today));
    const auto ends = SampleQuarterEnds(newest, static_cast<std::size_t>(today / 10000 - terms.listingDate / 10000 + 2) * 4);
    std::vector<SampleConversion> conversions;
    for (std::size_t i = ends.size() - 1; i-- > 0;) {
        const auto date = static_cast<std::int32_t>(ends[i]);
        const double amount = converted(ends[i]) - converted(ends[i + 1]);
        if (!(amount > 0) || date >= today) continue;
        const double price = SampleConversionPriceAt(market, bond, date);
        conversions.push_back({date, amount, price, std::floor(amount * 10000 / price) / 10000});
    }
    return conversions;
}

namespace {
std::vector<SampleCapitalChange> WorkCapitalChangesOut(const SampleMarket& market, const SampleSecurity& share) {
    const std::int32_t today = market.TradeDate();
    const std::int32_t listing = ListingOf(market, share).date;
    const auto amounts = SampleShareStructure(share);
    // Each change undone, newest first: the capital before it from that after it.
    struct Change {
        std::int32_t date;
        const char* reason;
        std::function<void(SampleCapitalChange&)> undo;
        double givenPart = 0, turnedPart = 0;  // of the shares added: given, turned (the rest sold)
        double price = 0;                      // yuan a share sold
    };
    std::vector<Change> events;
    const std::int64_t place = ListingOf(market, share).place;
    if (const SampleShareReform reform = ReformAt(share, place); place < static_cast<std::int64_t>(kSampleReformShares) && reform.carriedOut) {
        // The reform gives the float holders their shares; the restricted shares, all but the float
        // then, list in thirds on its anniversaries (nothing else changed the capital in those years).
        const double given = 1 + reform.consideration / 10;
        const auto third = [given](const SampleCapitalChange& c) { return (c.total - c.total * kSampleFloatBeforeReform * given) / 3; };
        for (int year = 3; year >= 1; --year)
            events.push_back({TradingDayFrom(reform.date + year * 10000), "限售股份上市流通",
                              [third](SampleCapitalChange& c) { c.tradable = WholeShares(c.tradable - third(c)); }, 0, 0, 0});
        events.push_back({reform.date, "股权分置改革",
                          [given](SampleCapitalChange& c) { c.tradable = WholeShares(c.tradable / given); }, 0, 0, 0});
    } else {
        // The restricted shares listed last: a tenth of today's float.
        std::int32_t listed = LatestTradingDay((today / 10000) * 10000 + 720);
        if (listed >= today) listed = LatestTradingDay((today / 10000 - 1) * 10000 + 720);
        events.push_back({listed, "限售股份上市流通",
                          [](SampleCapitalChange& c) { c.tradable = WholeShares(c.tradable * 0.9); }, 0, 0, 0});
    }
    // A bonus issue gives every class of share the same shares per 10.
    for (const SampleDividend& d : DividendPlans(share, today / 10000)) {
        if (!d.dates || std::string_view(d.status) != "实施" || d.bonus + d.reserve <= 0) continue;
        const double factor = 1 + (d.bonus + d.reserve) / 10;
        const char* reason = d.bonus > 0 && d.reserve > 0 ? "送股、转增股本" : d.bonus > 0 ? "送股" : "转增股本";
        events.push_back({d.exDate, reason,
                          [factor](SampleCapitalChange& c) {
                              for (double* v : {&c.total, &c.tradable, &c.b, &c.h, &c.other})
                                  *v = WholeShares(*v / factor);
                          },
                          d.bonus / (d.bonus + d.reserve), d.reserve / (d.bonus + d.reserve), 0});
    }
    for (const SampleAdditionalIssue& a : SampleAdditionalIssuesOf(market, share))
        events.push_back({a.listing, "增发新股上市",
                          [shares = a.shares](SampleCapitalChange& c) {
                              c.total = WholeShares(c.total - shares);
                              c.tradable = WholeShares(c.tradable - shares);
                          },
                          0, 0, a.price});
    // The rights go to every holder by the ratio, as the dividend page offers them, each class
    // taking its own up.
    for (const SampleRightsIssue& r : SampleRightsIssuesOf(market, share))
        events.push_back({r.listing, "配股上市",
                          [factor = 1 + r.ratio / 10](SampleCapitalChange& c) {
                              for (double* v : {&c.total, &c.tradable, &c.b, &c.h, &c.other})
                                  *v = WholeShares(*v / factor);
                          },
                          0, 0, r.price});
    // The convertible bonds on the share add tradable A shares: their amounts over the price in force.
    static KeptPerMarket<std::map<const SampleSecurity*, std::vector<const SampleSecurity*>>> bondsOf;
    const auto bonds = bondsOf.Of(market, [&] {
        std::map<const SampleSecurity*, std::vector<const SampleSecurity*>> of;
        for (const SampleSecurity& s : market.Securities())
            if (s.kind == common::kKindConvertibleBond)
                if (const SampleSecurity* issuer = market.Find(s.underlyingCode, s.underlyingMarket)) of[issuer].push_back(&s);
        return of;
    });
    // Two bonds' conversions of a quarter are one change; one on a bonus issue's day comes after it
    // (it converts at the price the issue adjusted): ahead of it here, newest first. The shares are
    // paid at the price in force (what is left of a bond is paid in cash).
    std::map<std::int32_t, std::pair<double, double>> converted;  // date: shares, what they paid
    if (const auto mine = bonds->find(&share); mine != bonds->end())
        for (const SampleSecurity* bond : mine->second)
            for (const SampleConversion& v : SampleConversionsOf(market, *bond))
                converted[v.date].first += v.shares, converted[v.date].second += v.shares * v.price;
    for (const auto& [date, conversion] : converted)
        events.insert(events.begin(), {date, "可转债转股",
                                       [shares = conversion.first](SampleCapitalChange& c) {
                                           c.total = WholeShares(c.total - shares);
                                           c.tradable = WholeShares(c.tradable - shares);
                                       },
                                       0, 0, conversion.second / conversion.first});
    std::stable_sort(events.begin(), events.end(), [](const Change& x, const Change& y) { return x.date > y.date; });
    std::vector<SampleCapitalChange> changes;
    const double total = WholeShares(share.totalShares);
    const double tradable = WholeShares(std::min(share.circulatingShares, share.totalShares));
    // A new listing (nothing has changed its capital since) has only its founders' shares and the
    // A shares it listed: no B, H or other tradable shares.
    const bool newListing = ListingOf(market, share).newest;
    SampleCapitalChange now{0, total, tradable, newListing ? 0 : amounts[3], newListing ? 0 : amounts[4], newListing ? 0 : amounts[5], ""};
    now.foundersOnly = newListing;
    for (const Change& e : events) {
        if (e.date <= listing || e.date >= today) continue;
        now.date = static_cast<std::uint32_t>(e.date);
        now.reason = e.reason;
        now.given = now.turned = now.sold = now.price = 0;
        changes.push_back(now);
        e.undo(now);
        SampleCapitalChange& after = changes.back();
        const double added = WholeShares(after.total - now.total);
        after.given = e.turnedPart > 0 ? WholeShares(added * e.givenPart) : added * e.givenPart;
        after.turned = e.turnedPart > 0 ? added - after.given : 0;
        after.sold = e.price > 0 ? added : 0;
        after.price = e.price;
    }
    now.given = now.turned = now.sold = now.price = 0;
    now.date = static_cast<std::uint32_t>(listing);
    now.reason = "首次公开发行上市";
    changes.push_back(now);
    return changes;
}
}  // namespace

// Every report of a share asks for its capital at its date, and the price table for every share's
// newest report: the history is worked out once per share.
std::vector<SampleCapitalChange> SampleCapitalChanges(const SampleMarket& market, const SampleSecurity& share, bool) {
    static KeptPerSecurity<std::vector<SampleCapitalChange>, SampleMarket::kMaxSecurities * 2> kept;
    return *kept.Of(market, 0, share, [&] { return WorkCapitalChangesOut(market, share); });
}

SampleCapitalChange SampleCapitalAt(const std::vector<SampleCapitalChange>& changes, std::uint32_t date) {
    for (const SampleCapitalChange& c : changes)
        if (c.date <= date) return c;
    return changes.empty() ? SampleCapitalChange{} : changes.back();
}

SampleReserveMoves SampleReserveMovesBetween(const std::vector<SampleCapitalChange>& changes, std::uint32_t from, std::uint32_t to) {
    SampleReserveMoves moves;
    for (const SampleCapitalChange& c : changes)
        if (c.date > from && c.date <= to) {
            moves.premium += std::round(c.sold * 10000 * (c.price - 1) * 100) / 100;
            moves.turned += std::round(c.turned * 10000 * 100) / 100;
        }
    return moves;
}

double SampleShareCapitalOn(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const auto changes = SampleCapitalChanges(market, share, financial);
    if (!changes.empty() && date < changes.back().date) {
        // Before its first listing: the capital after it less the shares it sold.
        const SampleFirstIssue issue = SampleFirstIssueOf(market, share);
        return std::round((issue.sharesAfter - issue.shares) * 10000);
    }
    return std::round(SampleCapitalAt(changes, date).total * 10000);
}

std::int64_t SampleSecurityNumber(const SampleSecurity& security) {
    return std::stoll(security.code) + (security.market == common::kMarketShenzhen ? 1'000'000 : 0);
}

}  // namespace sim
