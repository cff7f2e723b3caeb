// The figures behind the sample fundamentals files: one small deterministic model, so that two
// files describing the same thing (the profile's holder count and the holder list, a fund's net
// values by year and its trend) agree, and every figure keeps the proportions of a real market.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/SampleMarket.h"

namespace sim {

// The figures the model gives on this thread while the scope lives (Normal outside any scope),
// for the market of a trading date.
class SampleFiguresScope {
public:
    explicit SampleFiguresScope(SampleFigures figures, std::int32_t tradeDate = 0);
    // A market-wide market's figures; a normal market leaves those of the scope around it.
    explicit SampleFiguresScope(const SampleMarket& market);
    ~SampleFiguresScope();
    SampleFiguresScope(const SampleFiguresScope&) = delete;
    SampleFiguresScope& operator=(const SampleFiguresScope&) = delete;

private:
    SampleFigures previous_;
    std::int32_t previousDate_;
};
SampleFigures CurrentSampleFigures();
// With market-wide figures, the year whose profit is next to nothing, so that the growth out of it
// runs to millions of percent: three years before the scope's trading year, before the quarters the
// results pages list (0 without a trading date: no such year).
int SampleTinyProfitYear();

// The shareholder accounts of a security (the profile's 股东户数 and the holder files' count).
int SampleHolderAccounts(const SampleSecurity& security);

// Which holders a list names: all holders of a share, its tradable holders, a fund's or a bond's.
enum class SampleHolderList { All, Tradable, Fund, Bond };

struct SampleHolder {
    std::string name;  // UTF-8
    double shares = 0;   // shares, units or bonds
    double percent = 0;  // of the base the list is ranked against, 25.5 meaning 25.5 %
    std::string type;  // UTF-8: 流通A股, 国家股, 基金份额 ...
};

// The base a list's ratios are taken of: total shares, tradable shares, fund units or bonds issued
// (a bond's list at a date: SampleBondHolders).
double SampleHolderBase(const SampleSecurity& security, SampleHolderList list);
// The ten largest holders at a report date, ranked by holding (the same names at every date, the
// holdings moving a little from period to period); a share's holders of tradable shares hold the
// same on its list of all holders and on its tradable list.
std::vector<SampleHolder> SampleTopHolders(const SampleSecurity& security, SampleHolderList list, std::uint32_t date);
// A bond's ten largest holders at a report date: parts of the bonds outstanding then
// (SampleBondsOutstandingAt), each percent of them.
std::vector<SampleHolder> SampleBondHolders(const SampleSecurity& bond, std::uint32_t date, std::int32_t tradeDate);
// A share holder's holding at a date (0 for one that holds none): the same on every list naming it.
double SampleHolding(const SampleSecurity& share, std::string_view holder, std::uint32_t date);
// The holders a share's company trades with (its related parties), largest first: the controlling
// holder and the industrial groups among its ten largest holders.
std::vector<SampleHolder> SampleRelatedParties(const SampleSecurity& share, std::uint32_t date);
// The funds among a share's holders of tradable shares, largest first (its page of fund holdings).
std::vector<std::string_view> SampleFundHolders();

// A share's capital structure in 10,000 shares, in the 24 amounts of the structure file: the
// total and the tradable A shares the code table's (the profile's), the rest of the capital split
// into B, H and other tradable shares and the non-tradable kinds; every subtotal the sum of its
// parts.
std::array<double, 24> SampleShareStructure(const SampleSecurity& share);

// A fund's net values published in a year before the trading date, newest first: those at the
// month ends (their last trading days), a walk from 1.00 at the fund's start, the cumulative value
// the unit value plus the dividends paid (a money fund's unit value stays at 1.00); after the last month end,
// those at the ends of the whole weeks since (SampleWeekEndsBefore, SampleNetValuesOn).
struct SampleNetValue {
    std::uint32_t date = 0;
    float unit = 0;
    float cumulative = 0;
};
std::vector<SampleNetValue> SampleNetValues(const SampleSecurity& fund, int year, std::int32_t tradeDate);
// The newest `count` month-end net values, newest first, across the years.
std::vector<SampleNetValue> SampleLatestNetValues(const SampleSecurity& fund, std::int32_t tradeDate, std::size_t count);
// The newest net value published before the trading date (SampleNetValues).
std::optional<SampleNetValue> SampleNewestNetValue(const SampleSecurity& fund, std::int32_t tradeDate);
// The `count` trading days before the trading date, and the last trading days of the `count` whole
// weeks before its week, newest first.
std::vector<std::int32_t> SampleTradingDaysBefore(std::int32_t tradeDate, std::size_t count);
std::vector<std::int32_t> SampleWeekEndsBefore(std::int32_t tradeDate, std::size_t count);
// A fund's net values on trading days: a month end's as SampleNetValues, a day between two month
// ends on the straight line between them (by calendar days).
std::vector<SampleNetValue> SampleNetValuesOn(const SampleSecurity& fund, const std::vector<std::int32_t>& dates,
                                              std::int32_t tradeDate);
// A fund's units: those of the code table (SampleFundUnitsOf for market-wide figures), else a thousand million.
double SampleFundUnits(const SampleSecurity& fund);
// How a closed-end fund's units are held (parts of 1): the public's and the insurers' tradable, the
// sponsors' not, each sponsor's part of the units in percent; an expansion is placed in the same parts.
inline constexpr double kSampleFundPublicPart = 0.9, kSampleFundInsurersPart = 0.075;
inline constexpr std::array<double, 2> kSampleFundSponsorPercents = {1.5, 1.0};
double SampleFundSponsorsPart();
// A closed-end fund's expansions, newest first: two placements of a tenth of today's units each,
// in the Junes of the last two years, at the month's net value in fen; the units it was founded with
// are today's less those placed (a money fund's: today's, without expansions).
// The days of an expansion are the trading days of its month counted from the first
// (SampleFundExpansionDay); it lists at the month end.
struct SampleFundExpansion {
    std::uint32_t date = 0;  // the month end the units were placed at
    double price = 0;        // yuan a unit: the month's unit net value to the fen
    double before = 0;       // units before the placement
    double placed = 0;       // units placed
};
std::vector<SampleFundExpansion> SampleFundExpansions(const SampleSecurity& fund, std::int32_t tradeDate);
double SampleFundFoundingUnits(const SampleSecurity& fund, std::int32_t tradeDate);
// A fund's listing on the exchange: the February end of its founding year, six years before the
// trading year; it trades (has bars) from then on.
std::int32_t SampleFundListingDate(std::int32_t tradeDate);
// The `count`th trading day after the first of an expansion's month (0: the first).
std::int32_t SampleFundExpansionDay(const SampleFundExpansion& expansion, int count);
// A fund's unit net value at a report date: the walk's value of that month (a money fund: 1 yuan).
double SampleFundUnitValue(const SampleSecurity& fund, std::uint32_t date, std::int32_t tradeDate);
// A closed-end fund's prices at the dates of its net values: its K-line's close on the last trading
// day up to each, as the market server's bars show it.
std::vector<double> SampleFundPrices(const SampleMarket& market, const SampleSecurity& fund, const std::vector<SampleNetValue>& values);
// A money fund's daily income per 10,000 units and seven-day annualised yield (%) on the days of a
// year it publishes its net values (SampleNetValues), newest first (in the fields of SampleNetValue).
std::vector<SampleNetValue> SampleMoneyFundIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate);
// What a money fund pays a unit for a year ended before the trading date, in its December (its
// month-end incomes for the days of their months, to 0.001 yuan); 0 for a year not ended.
double SampleMoneyFundYearIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate);

// The days of a fund's dividend of a year, each fund its own trading days: it goes ex in the
// December whose month-end net value it has left (SampleNetValues), registered the trading day
// before and announced days before that.
struct SampleFundDividendDays {
    std::int32_t notice = 0, record = 0, exDate = 0;
};
SampleFundDividendDays SampleFundDividendDaysOf(const SampleSecurity& fund, int year);

// A fund's net assets at a report date (10,000 yuan): its units at the date's net value.
double SampleFundNetAssets(const SampleSecurity& fund, std::uint32_t date, std::int32_t tradeDate);
// The part of a fund's net assets a closed-end fund aims to hold in shares and in treasury bonds at
// a report date (%): the report month moves the mix.
double SampleFundStockShare(std::uint32_t date);
double SampleFundTreasuryShare(std::uint32_t date);
// A security's close on the last trading day up to a date, as the market server's day bars give it
// (0 before its first bar).
double SampleCloseOn(const SampleMarket& market, const SampleSecurity& security, std::uint32_t date);
// A fund's holdings at a report date, the one set its statements, allocation and holdings pages
// show: a closed-end fund ten A shares of the market (changing from quarter to quarter) making up
// its part in shares, largest first, then a treasury and a corporate bond, each the whole of its
// class; a money fund the shortest treasury and corporate bond and no shares. Each is valued at the
// security's close on the date and holds no more than a small part of a share's float or of a
// bond's amount outstanding; what a holding falls short of its aim stays in deposits.
struct SampleFundHolding {
    const SampleSecurity* security = nullptr;
    double units = 0;     // 10,000 shares or bonds
    double value = 0;     // 10,000 yuan: the units at the close
    double netShare = 0;  // % of the net assets
    double price = 0;     // yuan: the close on the date
};
std::vector<SampleFundHolding> SampleFundPortfolio(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date);
// A fund's holding of a security at a date (10,000 units; 0 when it holds none).
double SampleFundHoldingOf(const SampleMarket& market, const SampleSecurity& fund, const SampleSecurity& security,
                           std::uint32_t date);

// A bond's terms: issued and interest from `start`, maturing `years` later, a fixed coupon.
struct SampleBondTerms {
    std::int32_t issueDate = 0;
    std::int32_t start = 0;
    std::int32_t listingDate = 0;
    std::int32_t maturity = 0;
    std::int32_t interestEnd = 0;  // the day before maturity
    int years = 0;
    double coupon = 0;  // %
    double issueSize = 0;  // 100 million yuan
    std::int32_t issueEnd = 0;  // the last day of the subscription, before the listing
    // A convertible bond's conversion period opens on the first trading day six months after its
    // issue closed, and runs to its maturity.
    std::int32_t conversionStart = 0;
};
SampleBondTerms SampleBondTermsOf(const SampleSecurity& bond, std::int32_t tradeDate);

// What a share's company does, as its name's trade word says: a general company sells goods, a bank
// takes deposits and lends, a securities company brokers and trades shares for its clients and itself.
// A bank's and a securities company's statements are in the financial layouts.
enum class SampleCompanyKind { General, Bank, Securities };
SampleCompanyKind SampleCompanyKindOf(const SampleSecurity& share);
inline bool SampleFinancialCompany(const SampleSecurity& share) { return SampleCompanyKindOf(share) != SampleCompanyKind::General; }

// The figures of a company's report (yuan, the year to the report date), from which every
// statement, indicator and note of its pages is taken: each subtotal is the sum of its rows, the
// balance sheet balances and the cash flow's net change is the sum of its sections. They grow from
// period to period.
struct SampleReport {
    // Income: general companies sell goods; financial ones earn interest and fees.
    double revenue, cost, tax, grossProfit, selling, admin, finance, impairment, invest, opProfit, nonOpIn, nonOpOut, totalProfit,
        incomeTax, netProfit, minority, parentProfit, eps;
    double interestIn, interestOut, interestNet, fees, opExpenses;
    // A securities company's fees by business: brokerage, underwriting and asset management.
    double brokerage, underwriting, assetManagement;
    // Balance sheet.
    double cash, centralBank, interbank, receivables, inventory, shortLoans, currentAssets, longLoans, longInvest,
        fixedAssets, intangible, nonCurrentAssets, totalAssets;
    double borrowings, payables, deposits, interbankDeposits, staffPay, taxPayable, currentLiab, longBorrowings, bonds,
        nonCurrentLiab, totalLiab, capital, capitalReserve, surplus, riskReserve, retained, equity, totalLE;
    // A securities company's: the clients' deposits among its cash, the shares and bonds it trades
    // on its own account, and what it owes its clients for their deposits.
    double clientDeposits, tradingAssets, clientFunds;
    // The minority's interest in the subsidiaries (its share of their profit is `minority`), outside
    // the parent's equity `equity`; `totalEquity` holds both.
    double minorityEquity, totalEquity;
    // Cash flow.
    double salesCash, opIn, goodsCash, staffCash, taxCash, opOut, opNet, investBack, invIn, buildCash, invOut, invNet,
        loansIn, finIn, repay, dividends, finOut, finNet, fx, netChange, openingCash, closingCash;
};
// A share's report of a date (its statements' figures); `financial` for a company of the financial
// layouts. Any date works: the year-end before a report gives its opening figures. Its capital is
// the capital history's total at the date (SampleCapitalChanges; the first listing's before it), its
// capital reserve a part of its capital at listing moved by the premiums of the shares sold since
// and by the shares turned from it; the cash flow's dividends are the cash dividends gone ex in the
// period.
SampleReport SampleReportOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// How the retained profit moved from the year-end before a report to its date: it earns the parent's
// profit, pays the cash dividends whose ex-date falls in the period, what goes to the reserves and
// the par of the shares given (送股) in the period. Carried so from the sixth year-end before the
// trading year's (before it, it closes the balance).
struct SampleRetainedMoves {
    bool carried = false;  // false: the date is outside the carried years
    double profit = 0, paid = 0, reserves = 0, given = 0;
};
SampleRetainedMoves SampleRetainedMovesOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// A share's capital at a date in shares (yuan of 1-yuan shares): the statements' share capital;
// before its first listing, the shares before its first issue.
double SampleShareCapitalOn(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// The share's net assets per share at a report date: its equity over its capital.
double SampleNetAssetsPerShare(const SampleReport& report);

// A share's dividends of the six years before the trading year, newest first, as its dividend
// page, its profile and its key indicators name them: the leading proposal paying nothing, two
// years carried out, one the holders rejected, one paying nothing and an older year carried out;
// the cash per 10 shares a part of the year's earnings per share. One of the two newest years
// carried out also gives shares, each company its own number in its own year. One carried out goes
// ex on a trading day of the company's own in the May to July after its year, registered the trading
// day before; its shares list and its cash is paid after the ex-date.
struct SampleDividend {
    int year = 0;
    double cash = 0, bonus = 0, reserve = 0;  // per 10 shares
    int dates = 0;  // 1 when its dates are set
    const char* status = "";
    std::int32_t announced = 0, record = 0, exDate = 0, listing = 0, pay = 0;  // 0 without dates
};
std::array<SampleDividend, 6> SampleDividendsOf(const SampleMarket& market, const SampleSecurity& share, int tradeYear, bool financial);
// Whether a company listed at `listingDate` paid or proposed the dividend: none of a year before it listed.
inline bool SampleListedFor(const SampleDividend& dividend, std::int32_t listingDate) {
    return dividend.year * 10000 + 1231 >= listingDate;
}
bool SamplePaid(const SampleDividend& dividend);
// Whether the dividend page lists a row, `first` for the first row it is given: a proposal only
// when it leads, a row paying nothing only as a proposal.
bool SampleDividendShown(const SampleDividend& dividend, bool first);
// A dividend's scheme as the pages word it: "10派4.10元(含税)", "10派3.90元送1股转增2股".
std::string SampleSchemeText(const SampleDividend& dividend);

// The part of a convertible bond converted into shares by a date (0 to 0.9), growing by a pace of
// its own in each calendar quarter from the one its conversion period opens in.
double SampleConvertedPart(const SampleSecurity& bond, std::int32_t date, std::int32_t tradeDate);

// A bond's issue and the amount of it outstanding, in 10,000 bonds of 100 yuan (the unit of the code
// table's shares for a bond, whose volumes count bonds): a convertible bond's less what was converted
// by the newest quarter end, as its pages' 未转股 says; the date of that figure.
double SampleBondIssued(const SampleSecurity& bond, std::int32_t tradeDate);
double SampleBondOutstanding(const SampleSecurity& bond, std::int32_t tradeDate);
std::int32_t SampleBondOutstandingDate(std::int32_t tradeDate);
// The bonds of 100 yuan outstanding at a date: a convertible bond's issue less what was converted
// by then (its conversions page's 未转股 part at a quarter end).
double SampleBondsOutstandingAt(const SampleSecurity& bond, std::uint32_t date, std::int32_t tradeDate);

// A convertible bond's conversion price: the initial one, a tenth above its share's price, and the
// one in force at a date, which each bonus issue of the share gone ex after the bond's issue (and
// before the trading date) divides by 1 plus the shares it gave and turned per share, to the fen.
double SampleInitialConversionPrice(const SampleMarket& market, const SampleSecurity& bond);
double SampleConversionPriceAt(const SampleMarket& market, const SampleSecurity& bond, std::int32_t date);
// A convertible bond's conversions, oldest first: at each quarter end up to the newest before the
// trading date, the amount its conversions page says was converted in the quarter (10,000 yuan),
// turned into new tradable A shares of its share at the price in force then (10,000 shares, whole
// shares: what is left of a bond is paid in cash).
struct SampleConversion {
    std::int32_t date = 0;
    double amount = 0, price = 0, shares = 0;
};
std::vector<SampleConversion> SampleConversionsOf(const SampleMarket& market, const SampleSecurity& bond);

// A bond's interest accrued per 100 yuan of face value on a date: the coupon since the last
// anniversary of its value date (it pays yearly), by calendar days of a 365-day year.
double SampleAccruedInterest(const SampleSecurity& bond, std::int32_t date);
// A bond's yield to maturity on a date, in percent, of its previous close (a clean price per 100
// yuan of face value): the rate, compounded once a year, that discounts the coupons still to come
// (paid yearly on the anniversaries of the value date) and the face value at maturity, each over its
// calendar days of a 365-day year, to the price plus the interest accrued (SampleAccruedInterest).
// 0 for a bond past its maturity.
double SampleYieldToMaturity(const SampleSecurity& bond, std::int32_t date);

// A share's trading over a period ending at the trading date (0 the day, 1 the week, 2 the
// month), as the market server's day and bars give it (SampleTrading.h: SampleMoveOf).
struct SampleMove {
    double open = 0, high = 0, low = 0, close = 0;  // yuan
    double change = 0;     // % of the previous close
    double amplitude = 0;  // (high - low) of the previous close, %
    double turnover = 0;   // % of the float
    double volume = 0;     // lots of 100 shares
    double amount = 0;     // 10,000 yuan
    double amountChange = 0;  // % against the day before's amount
    int days = 0;          // days in a row the share has moved the way it moves today (1-6)
    double accumulated = 0;  // % over those days
};

// The boards a share belongs to, as its profile and the index's board pages name them: its
// industry's, its exchange's region, its concepts and one main-force board.
struct SampleShareBoards {
    std::string industry, region;  // UTF-8
    std::vector<std::string> concepts;
    std::string mainForce;
};
SampleShareBoards SampleBoardsOf(const SampleSecurity& share);

// A share's first public issue: the market's five newest listings (its last A shares) listed within
// the last months, the others between 1994 and 2005, each on a day of its own; issued two weeks
// before the listing below today's price; the shares it sold and the capital after it the capital
// history's first float and total (SampleCapitalChanges; a newest listing's today's: nothing has
// changed them since).
struct SampleFirstIssue {
    std::int32_t issueDate = 0, listingDate = 0;
    double price = 0;        // yuan
    double shares = 0;       // 10,000 shares
    double sharesAfter = 0;  // 10,000 shares
    double raised = 0;       // 10,000 yuan: the price times the shares
    double costs = 0;        // 10,000 yuan: a fortieth of what it raised
    double lotteryRate = 0;  // % of the shares subscribed that were allotted
};
SampleFirstIssue SampleFirstIssueOf(const SampleMarket& market, const SampleSecurity& share);
// The listing day's opening auction: a fifth above the issue price.
inline constexpr double kSampleListingMove = 1.2;
// The issue's price over the earnings per share of the year before it (0 without earnings).
double SampleIssuePriceEarnings(const SampleMarket& market, const SampleSecurity& share, const SampleFirstIssue& issue, bool financial);
// The day a company was founded: two years and a few days before its listing, no two companies' the same.
std::int32_t SampleFoundingDate(const SampleFirstIssue& issue);
// The share listed last (days before the trading date), or none in a market without listings.
const SampleSecurity* SampleNewestListing(const SampleMarket& market);
// The report dates a share's dated pages (holders, structure) name: those on or after its listing,
// its listing date in place of those before it.
std::vector<std::uint32_t> SampleListedReportDates(const SampleMarket& market, const SampleSecurity& share,
                                                   const std::vector<std::uint32_t>& reportDates);

// Officers named where the model names none of a company's own (SampleCompanyOf names each company's).
inline constexpr const char* kSampleChairman = "张明";  // the legal person
inline constexpr const char* kSampleGeneralManager = "赵强";

// The sample market's securities companies by their full names ("盛明证券股份有限公司"): the A shares
// named as one, in code-table order, cycling; they underwrite, sponsor and list its issues.
std::string SampleSecuritiesCompanyName(const SampleMarket& market, std::size_t which);
// The securities company that underwrote and sponsored a company's first issue, each company its own
// among the market's securities companies (never itself), and underwrites its bonds; `which` 1: the
// next one, the deputy of its bonds' issues.
std::string SampleUnderwriterOf(const SampleMarket& market, const SampleSecurity& share, std::size_t which = 0);

// The company managing the sample funds, written the same on every page that names it.
struct SampleFundCompany {
    std::string name;  // UTF-8, no blanks
    std::int32_t founded = 0;
    double capital = 0;  // 100 million yuan
    std::string legalPerson, generalManager, contact, address, postCode, phone, fax, email, profile;
    std::string lawFirm, accountant;  // those of its funds' issues
};
SampleFundCompany SampleFundCompanyOf(const SampleMarket& market);

// A share's company as its profile, its managers and its convertible bond's pages name it: its
// own addresses in its region's city, registration, phone, English name, officers and business
// (a bank's for a bank, a securities company's for a securities company).
struct SampleCompany {
    std::string city;  // UTF-8: 上海, 深圳
    std::string nameEn, registeredAddress, officeAddress, postCode, areaCode, phone, fax, registration;
    std::string chairman, generalManager, secretary;  // the legal person, the manager, the board's secretary
    std::string email, homePage, business;  // email and home page: two each, ";" between
    std::string lawFirm, accountant;  // its lawyers and its auditors
};
SampleCompany SampleCompanyOf(const SampleSecurity& share);
// Why a company's profit rises, falls or turns to a loss, in the words of its forecasts (UTF-8): each
// company its own.
enum class SampleProfitTrend { Rising, Falling, Loss };
std::string SampleForecastReason(const SampleSecurity& share, SampleProfitTrend trend);
// A share's company by its full name: the short name without a special-treatment mark and blanks,
// then its form ("海泰股份有限公司" of "*ST海泰").
std::string SampleCompanyName(const SampleSecurity& share);

// A share's rights issue, as its dividend page lists it: 3 for 10 four to eight years ago on days of
// its own, below today's price, for a share listed before it (none for one listed since). Every holder
// takes it up, each class of share growing by the ratio; the rights shares count from their listing.
struct SampleRightsIssue {
    int year = 0;
    double ratio = 0;  // shares per 10
    double price = 0;  // yuan
    std::int32_t notice = 0, record = 0, exDate = 0, payFrom = 0, payTo = 0, listing = 0;
};
std::vector<SampleRightsIssue> SampleRightsIssuesOf(const SampleMarket& market, const SampleSecurity& share);
// A share's additional issue: two to six years ago and after its rights issue, on days of its own
// (none for a share listed since), a tenth of today's capital sold to the public below today's
// price, tradable A shares from their listing.
struct SampleAdditionalIssue {
    int year = 0;
    double shares = 0;  // 10,000 shares
    double price = 0;   // yuan
    double raised = 0;  // 10,000 yuan: the shares at the price, to the fen
    std::int32_t record = 0, start = 0, listing = 0;
};
std::vector<SampleAdditionalIssue> SampleAdditionalIssuesOf(const SampleMarket& market, const SampleSecurity& share);

// A share reform of the market (SampleReformCarriedOut): the float holders given `consideration`
// shares per 10 by the holders of the non-tradable shares in January or February 2006 (those then
// kSampleFloatBeforeReform of the capital), whose shares turned restricted and listed in thirds on
// the reform's first three anniversaries (SampleCapitalChanges).
struct SampleShareReform {
    const SampleSecurity* share = nullptr;
    bool carriedOut = false;
    std::int32_t date = 0;     // carried out (yyyymmdd, a trading day)
    double consideration = 0;  // shares per 10 tradable shares
};
inline constexpr double kSampleFloatBeforeReform = 0.45;
std::vector<SampleShareReform> SampleShareReforms(const SampleMarket& market);

// A share's capital after each change, newest first (10,000 shares, to the share): restricted shares listed
// in July of the trading year (or the year before; a reformed share's in the years after its reform,
// SampleShareReform), the bonus issues carried out after the first
// listing (SampleDividendsOf) scaling every class of share, the additional issue and the rights
// issue from their listings, the conversions of the convertible bonds on the share
// (SampleConversionsOf) into tradable A shares at their price, and the first listing, whose capital is the profile's capital after
// it (a new listing's without B, H or other tradable shares); the first row today's capital
// (SampleShareStructure). The non-tradable shares are the total
// less the tradable ones. A bonus issue's capital before it is that after it over its factor, so
// that the shares it added are its ratio of the capital before it, to the share.
struct SampleCapitalChange {
    std::uint32_t date = 0;
    double total = 0, tradable = 0;  // tradable: the A shares
    double b = 0, h = 0, other = 0;  // the tradable B, H and other shares
    std::string reason;  // UTF-8
    // What the change added to the capital by where it came from (10,000 shares): given out of the
    // profit (送股), turned from the capital reserve (转增), or sold at `price` yuan (配股, 增发),
    // whose excess over the 1-yuan par goes to the capital reserve.
    double given = 0, turned = 0, sold = 0, price = 0;
    // A new listing's capital: its founders' shares and its first issue's, nothing else issued yet.
    bool foundersOnly = false;
};
std::vector<SampleCapitalChange> SampleCapitalChanges(const SampleMarket& market, const SampleSecurity& share, bool financial);
// The structure after a change of the capital: its total and tradable shares, the non-tradable
// kinds in today's parts, every subtotal the sum of its parts.
std::array<double, 24> SampleShareStructureAt(const SampleSecurity& share, const SampleCapitalChange& then);
// The capital at a date: that of the last change on or before it.
SampleCapitalChange SampleCapitalAt(const std::vector<SampleCapitalChange>& changes, std::uint32_t date);
// The capital reserve's moves by the capital changes after `from` up to `to` (yuan): what the
// shares sold paid over their par, and the shares turned from it.
struct SampleReserveMoves {
    double premium = 0, turned = 0;
};
SampleReserveMoves SampleReserveMovesBetween(const std::vector<SampleCapitalChange>& changes, std::uint32_t from, std::uint32_t to);

// The number a code list and a holder's other holdings name a security by (Shenzhen + 1,000,000).
std::int64_t SampleSecurityNumber(const SampleSecurity& security);

}  // namespace sim
