// The sample market's financial statements of an A share: income, balance sheet and cash flow, each
// a date list and one report per date.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <span>

#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

constexpr std::size_t kOldIncomeSize = 23208;
constexpr std::size_t kNewIncomeSize = 2096;
constexpr std::size_t kOldBalanceSize = 72704;
constexpr std::size_t kNewBalanceSize = 2376;
constexpr std::size_t kOldCashFlowSize = 24568;
constexpr std::size_t kNewCashFlowSize = 4768;
constexpr std::size_t kNoteField = 1008;  // 1001 bytes of text, 7 padding bytes

// The note fields of the pre-2007 balance sheet (each 8 bytes behind its value; 62400 is the note
// of the unshown value at 62392) and of the pre-2007 cash flow.
constexpr std::uint32_t kBalanceNotes[] = {
    48,    1128,  2144,  3160,  4176,  5192,  6240,  7256,  8280,  9296,  10312, 11328, 12344, 13360, 14376,
    15392, 16408, 17424, 18472, 19488, 20512, 21528, 22544, 23568, 24608, 25632, 26656, 27672, 28688, 29704,
    30720, 31736, 32768, 33784, 34800, 35816, 36840, 37888, 38904, 39928, 40960, 41976, 42992, 44024, 45040,
    46056, 47072, 48088, 49104, 50128, 51144, 52160, 53176, 54200, 55216, 56240, 57296, 58312, 59344, 60360,
    61376, 62400, 63416, 64432, 65448, 66472, 67512, 68552, 69624, 70640, 71664};
constexpr std::uint32_t kCashFlowNotes[] = {40,    1064,  2088,  3104,  4120,  5400,  6432,  7448,
                                            8472,  9504,  10520, 11536, 12576, 13592, 14608, 15632,
                                            16648, 17664, 18744, 19760, 20904, 21952, 22968};

// The current-year offsets of the pre-2007 items that carry a note (1032-byte items: the two
// values, 8 spare bytes, the note of 1001 bytes at +24, 7 padding bytes).
constexpr std::uint32_t kNotedItems[] = {48,    5288,  6320,  7352,  8384,  9416,  10448, 11480, 12512, 13544,
                                         14576, 15608, 16640, 17704, 1096,  2128,  3160,  4224,  18984, 20016,
                                         21048, 22096};

void PutF64(platform::Bytes& image, std::size_t at, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) image[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
void PutU32(platform::Bytes& image, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A record image whose every 8-byte slot after the head holds its own offset, or all zeros for
// the sample figures (PutFigures).
platform::Bytes ValuedImage(std::size_t size, StatementValues values, int seed) {
    platform::Bytes image(size);
    (void)seed;
    if (values == StatementValues::Offsets)
        for (std::size_t at = 16; at + 8 <= size; at += 8) PutF64(image, at, static_cast<double>(at));
    return image;
}

using Figures = SampleReport;
// A company's share capital at a date (yuan) and its capital reserve's parts: the company's own
// part of `reserveBase` (its capital when it listed), and what its capital changes have added
// (the premiums of the shares sold since, the shares to be turned from it later).
struct Capital {
    double shares = 0, reserveBase = 0, reserveAdded = 0;
};
using CapitalOn = std::function<Capital(std::uint32_t)>;

// `scale`: the company's size in units of a company of 2,000 million shares of 1 yuan; `capital`:
// its share capital at the date.
// A seed of kWeakSeed or more: a company under special treatment, whose costs exceed its sales.
constexpr int kWeakSeed = 1 << 24;
// The seed mixes the code and the market, so that no two companies share a shape by a remainder.
int SeedOf(const SampleSecurity& share) {
    std::uint32_t h = static_cast<std::uint32_t>(std::stoul(share.code)) * 0x9E3779B1u ^ (share.market * 0x85EBCA6Bu + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return static_cast<int>(h % 1000003) + (IsSpecialTreatment(share) ? kWeakSeed : 0);
}

Figures FiguresOf(std::uint32_t date, SampleCompanyKind kind, int seed, double scale, const Capital& capital) {
    const bool financial = kind != SampleCompanyKind::General, securities = kind == SampleCompanyKind::Securities;
    const bool weak = seed >= kWeakSeed;
    seed %= kWeakSeed;
    Figures f{};
    const int year = static_cast<int>(date / 10000);
    const double months = static_cast<double>(date / 100 % 100);
    // Market-wide figures: a company of the largest size (its amounts to 12 integer digits) whose
    // profit in one year before the listed quarters is next to nothing, so that its growth runs to
    // millions of percent.
    const bool wide = CurrentSampleFigures() == SampleFigures::MarketWide;
    // Each company grows at its own pace, 3 to 13 % a year (the market-wide company 8 %).
    const std::uint32_t paceBits = static_cast<std::uint32_t>(seed) * 0x85EBCA6Bu ^ 0xC2B2AE35u;
    const double growth = wide ? 1.08 : 1.03 + static_cast<double>(paceBits % 11) / 100;
    // The market-wide companies are of one size class, each a little under its top by its seed, so
    // that no two show the same items.
    const double wideSize = (financial ? 0.5 : 7.0) * (1.0 - static_cast<double>(seed) / 2.0e7);
    const double size = (wide ? wideSize : scale) * std::pow(growth, year - 2006);
    const double part = months / 12.0 * (1.0 + static_cast<double>((date / 100 * 7 + static_cast<std::uint32_t>(seed)) % 9) / 100.0);
    const auto round = [](double v) { return std::round(v * 100) / 100; };
    const auto amount = [&](double yearly) { return round(yearly * size * part); };
    // Each company its own shape: its costs, debts and reserves lean by its seed.
    const double lean = static_cast<double>(seed % 13) - 6 + static_cast<double>(seed / 13 % 1000) / 1000;  // -6 .. 7
    // The reserves lean besides by parts of the seed of their own, a thousandth of the capital
    // each, so that two companies seldom show the same reserves per share.
    const std::uint32_t mixed = static_cast<std::uint32_t>(seed) * 0x9E3779B1u ^ 0x5BD1E995u;
    const double capitalReserveLean = static_cast<double>(mixed % 400) / 1000, surplusLean = static_cast<double>((mixed >> 12) % 200) / 1000;
    // Before 2007 the operating profit leaves out investment income, and no impairment is shown.
    const bool old = date < 20070101;
    if (securities) {
        // A securities company earns its commissions, brokerage the most of them, and trades on its
        // own account (its investment income); the interest on its clients' deposits is a small part.
        f.interestIn = amount(0.9e9);
        f.interestOut = amount(0.42e9);
        f.interestNet = f.interestIn - f.interestOut;
        f.brokerage = amount(5.4e9 * (1 + lean * 0.02));
        f.underwriting = amount(1.3e9);
        f.assetManagement = amount(0.5e9);
        f.fees = f.brokerage + f.underwriting + f.assetManagement;
        f.invest = amount(2.1e9);
        f.revenue = f.interestNet + f.fees + f.invest;
        // Each item on a base of its own, so that no two items read alike.
        f.tax = amount(0.46e9);
        f.admin = amount(4.2e9);
        f.impairment = old ? 0 : amount(0.1e9);
    } else if (financial) {
        f.interestIn = amount(9.6e9);
        // Each bank pays its own rates and runs at its own cost.
        f.interestOut = amount(4.1e9 * (1 + lean * 0.02));
        f.interestNet = f.interestIn - f.interestOut;
        f.fees = amount(1.2e9);
        f.invest = amount(0.3e9);
        f.revenue = f.interestNet + f.fees + f.invest;
        f.tax = amount(0.4e9);
        f.admin = amount(2.3e9 * (1 + (static_cast<double>((paceBits >> 8) % 9) - 4) * 0.05));
        f.impairment = old ? 0 : amount(0.9e9);
    } else {
        f.revenue = amount(8.4e9);
        f.cost = amount((weak ? 8.2e9 : 6.1e9) * (1 + lean * 0.01));
        f.tax = amount(0.08e9);
        f.selling = amount(0.52e9 * (1 + lean * 0.03));
        // Its administration and financing cost their own parts of the sales.
        f.admin = amount(0.41e9 * (1 + (static_cast<double>((paceBits >> 8) % 9) - 4) * 0.05));
        f.finance = amount(0.09e9 * (1 + (static_cast<double>((paceBits >> 16) % 7) - 3) * 0.1));
        f.impairment = old ? 0 : amount(0.03e9);
        f.invest = amount(0.12e9);
        f.opProfit = f.revenue - f.cost - f.tax - f.selling - f.admin - f.finance - f.impairment + f.invest;
        f.grossProfit = f.revenue - f.cost - f.tax;
        if (old) f.opProfit = f.grossProfit - f.selling - f.admin - f.finance;
    }
    if (securities || financial) {
        f.opExpenses = f.tax + f.admin + f.impairment;
        f.opProfit = f.revenue - f.opExpenses;
        if (old) {
            f.revenue = f.interestIn + f.fees;
            f.grossProfit = f.revenue - f.interestOut - f.tax;
            f.opProfit = f.grossProfit - f.admin;
        }
    }
    f.nonOpIn = amount(0.02e9);
    f.nonOpOut = amount(0.01e9);
    if (wide && year == SampleTinyProfitYear()) f.nonOpOut = f.opProfit + f.nonOpIn + (old ? f.invest : 0) - amount(2e4);
    f.totalProfit = f.opProfit + f.nonOpIn - f.nonOpOut + (old ? f.invest : 0);
    f.incomeTax = round(f.totalProfit * 0.25);
    f.minority = round((f.totalProfit - f.incomeTax) * 0.02);
    // From 2007 the net profit includes the minority's share; before, it is after it.
    f.netProfit = f.totalProfit - f.incomeTax - (old ? f.minority : 0);
    f.parentProfit = f.netProfit - (old ? 0 : f.minority);

    const auto stock = [&](double value) { return round(value * size * (1.0 + months / 100.0)); };
    f.capital = capital.shares;
    // To four decimals, as reports give it: rounded once more to the cent on a page, a value kept as
    // a single and one kept as a double then show the same cents (1.6355, not 1.635).
    f.eps = std::round(f.parentProfit / f.capital * 10000) / 10000;
    if (securities) {
        // Its clients' deposits are held in its cash, and owed to them; it holds shares and bonds to
        // trade on its own account.
        f.clientDeposits = stock(19e9);
        f.cash = f.clientDeposits + stock(7e9);
        f.tradingAssets = stock(9e9 * (1 + lean * 0.02));
        f.receivables = stock(0.6e9);
        f.currentAssets = f.cash + f.tradingAssets + f.receivables;
        f.longInvest = stock(1.2e9);
        f.minorityEquity = stock(0.2e9);
        f.fixedAssets = stock(1.5e9) + f.minorityEquity;
        f.nonCurrentAssets = f.longInvest + f.fixedAssets;
        f.clientFunds = stock(20e9);
        f.borrowings = stock(2e9);
        f.staffPay = stock(0.8e9);
        f.taxPayable = stock(0.23e9);
        f.currentLiab = f.clientFunds + f.borrowings + f.staffPay + f.taxPayable;
        f.bonds = stock(1e9);
        f.riskReserve = stock(0.9e9);
    } else if (financial) {
        // A bank lends the deposits it takes: its debts are more than nine tenths of its assets.
        f.cash = stock(12e9);
        f.centralBank = stock(38e9);
        f.interbank = stock(9e9);
        f.shortLoans = stock(95e9);
        f.currentAssets = f.cash + f.centralBank + f.interbank + f.shortLoans;
        f.longLoans = stock(120e9);
        f.minorityEquity = stock(1.6e9);
        f.fixedAssets = stock(3e9) + f.minorityEquity;
        f.nonCurrentAssets = f.longLoans + f.fixedAssets;
        f.deposits = stock(226e9);
        f.interbankDeposits = stock(22e9);
        f.staffPay = stock(1.1e9);
        f.currentLiab = f.deposits + f.interbankDeposits + f.staffPay;
        f.bonds = stock(12e9);
        f.riskReserve = stock(2.5e9);
    } else {
        f.cash = stock(3.1e9);
        f.receivables = stock(1.7e9);
        f.inventory = stock(2.4e9);
        f.currentAssets = f.cash + f.receivables + f.inventory;
        f.longInvest = stock(0.8e9);
        f.minorityEquity = stock(0.35e9);
        f.fixedAssets = stock(5.6e9) + f.minorityEquity;
        f.intangible = stock(0.6e9);
        f.nonCurrentAssets = f.longInvest + f.fixedAssets + f.intangible;
        f.borrowings = stock(1.9e9);
        f.payables = stock(2.2e9 * (1 + lean * 0.04));
        f.taxPayable = stock(0.3e9);
        f.currentLiab = f.borrowings + f.payables + f.taxPayable;
        f.longBorrowings = stock(1.6e9 * (1 - lean * 0.05));
        f.bonds = stock(0.5e9);
    }
    f.totalAssets = f.currentAssets + f.nonCurrentAssets;
    f.nonCurrentLiab = f.longBorrowings + f.bonds;
    f.totalLiab = f.currentLiab + f.nonCurrentLiab;
    f.capitalReserve = round(capital.reserveBase * (0.6 + lean * 0.05 + capitalReserveLean) + capital.reserveAdded);
    f.surplus = round(f.capital * (0.2 + lean * 0.02 + surplusLean));
    // The retained profit closes the balance; the minority's interest comes with the subsidiaries'
    // fixed assets.
    f.retained = f.totalAssets - f.totalLiab - f.minorityEquity - f.capital - f.capitalReserve - f.surplus - f.riskReserve;
    f.equity = f.capital + f.capitalReserve + f.surplus + f.riskReserve + f.retained;
    f.totalEquity = f.equity + f.minorityEquity;
    f.totalLE = f.totalLiab + f.totalEquity;

    f.salesCash = financial ? f.interestIn + f.fees : round(f.revenue * 1.12);
    f.opIn = f.salesCash;
    f.goodsCash = financial ? f.interestOut : round(f.cost * 1.05);
    f.staffCash = amount(financial ? 1.4e9 : 0.6e9);
    f.taxCash = round(f.incomeTax + f.tax);
    f.opOut = f.goodsCash + f.staffCash + f.taxCash;
    f.opNet = f.opIn - f.opOut;
    f.investBack = amount(0.2e9);
    f.invIn = f.investBack;
    f.buildCash = amount(0.9e9);
    f.invOut = f.buildCash;
    f.invNet = f.invIn - f.invOut;
    f.loansIn = amount(0.7e9);
    f.finIn = f.loansIn;
    f.repay = amount(0.5e9);
    f.dividends = amount(0.3e9);
    f.finOut = f.repay + f.dividends;
    f.finNet = f.finIn - f.finOut;
    f.fx = amount(-0.004e9);
    f.netChange = f.opNet + f.invNet + f.finNet + f.fx;
    f.closingCash = f.cash;
    f.openingCash = f.closingCash - f.netChange;
    return f;
}

// Where a layout keeps a figure: the offset of its current-year value.
struct Place {
    std::uint32_t at;
    double Figures::*figure;
};
using F = Figures;
// From 2007: income values are runs of Doubles (general at 16, financial at 360, by row number).
constexpr std::uint32_t NewGeneralIncome(std::uint32_t n) { return 16 + 8 * n; }
constexpr std::uint32_t NewFinancialIncome(std::uint32_t n) { return 360 + 8 * n; }
const Place kIncomeNewGeneral[] = {
    {NewGeneralIncome(0), &F::revenue},     {NewGeneralIncome(2), &F::revenue},    {NewGeneralIncome(3), &F::cost},
    {NewGeneralIncome(4), &F::tax},         {NewGeneralIncome(5), &F::selling},    {NewGeneralIncome(7), &F::admin},
    {NewGeneralIncome(8), &F::finance},     {NewGeneralIncome(10), &F::impairment}, {NewGeneralIncome(12), &F::invest},
    {NewGeneralIncome(15), &F::opProfit},   {NewGeneralIncome(18), &F::nonOpIn},   {NewGeneralIncome(19), &F::nonOpOut},
    {NewGeneralIncome(22), &F::totalProfit}, {NewGeneralIncome(23), &F::incomeTax}, {NewGeneralIncome(26), &F::netProfit},
    {NewGeneralIncome(29), &F::parentProfit}, {NewGeneralIncome(30), &F::minority}, {NewGeneralIncome(32), &F::eps},
    {NewGeneralIncome(33), &F::eps}};
const Place kIncomeNewFinancial[] = {
    {NewFinancialIncome(0), &F::revenue},      {NewFinancialIncome(1), &F::interestNet},
    {NewFinancialIncome(2), &F::interestIn},   {NewFinancialIncome(3), &F::interestOut},
    {NewFinancialIncome(11), &F::fees},        {NewFinancialIncome(14), &F::brokerage},
    {NewFinancialIncome(15), &F::underwriting}, {NewFinancialIncome(16), &F::assetManagement},
    {NewFinancialIncome(24), &F::invest},
    {NewFinancialIncome(30), &F::opExpenses},  {NewFinancialIncome(42), &F::tax},
    {NewFinancialIncome(43), &F::admin},       {NewFinancialIncome(52), &F::impairment},
    {NewFinancialIncome(55), &F::opProfit},    {NewFinancialIncome(57), &F::nonOpIn},
    {NewFinancialIncome(59), &F::nonOpOut},    {NewFinancialIncome(63), &F::totalProfit},
    {NewFinancialIncome(64), &F::incomeTax},   {NewFinancialIncome(66), &F::netProfit},
    {NewFinancialIncome(67), &F::parentProfit}, {NewFinancialIncome(68), &F::minority},
    {NewFinancialIncome(85), &F::eps},         {NewFinancialIncome(86), &F::eps}};
// Before 2007 every income item has its own place (the prior year 8 bytes behind).
const Place kIncomeOldGeneral[] = {
    {16, &F::revenue},    {32, &F::cost},          {48, &F::tax},          {5288, &F::grossProfit},
    {7352, &F::selling},  {8384, &F::admin},       {9416, &F::finance},    {10448, &F::opProfit},
    {11480, &F::invest},  {13544, &F::nonOpIn},    {14576, &F::nonOpOut},  {15608, &F::totalProfit},
    {16640, &F::incomeTax}, {17672, &F::minority}, {17704, &F::netProfit}};
const Place kIncomeOldFinancial[] = {
    {16, &F::revenue},       {1080, &F::interestIn},   {2128, &F::fees},         {18968, &F::interestOut},
    {18984, &F::interestOut}, {23192, &F::tax},        {5288, &F::grossProfit},  {8384, &F::admin},
    {10448, &F::opProfit},   {11480, &F::invest},      {13544, &F::nonOpIn},     {14576, &F::nonOpOut},
    {15608, &F::totalProfit}, {16640, &F::incomeTax},  {17672, &F::minority},    {17704, &F::netProfit}};
const Place kBalanceNewGeneral[] = {
    {16, &F::cash},          {40, &F::receivables},     {104, &F::inventory},    {160, &F::currentAssets},
    {184, &F::longInvest},   {200, &F::fixedAssets},    {256, &F::fixedAssets},  {264, &F::intangible},
    {320, &F::intangible},   {352, &F::nonCurrentAssets}, {360, &F::totalAssets}, {368, &F::borrowings},
    {392, &F::payables},     {440, &F::taxPayable},     {504, &F::currentLiab},  {512, &F::longBorrowings},
    {520, &F::bonds},        {552, &F::nonCurrentLiab}, {584, &F::nonCurrentLiab}, {592, &F::totalLiab},
    {600, &F::capital},      {624, &F::capitalReserve}, {640, &F::surplus},      {664, &F::retained},
    {680, &F::minorityEquity}, {696, &F::totalEquity}, {704, &F::totalLE}};
const Place kBalanceNewFinancial[] = {
    {712, &F::centralBank},  {720, &F::interbank},      {992, &F::shortLoans},   {1344, &F::currentAssets},
    {736, &F::cash},         {744, &F::clientDeposits}, {1048, &F::receivables}, {848, &F::tradingAssets}, {1512, &F::longInvest},  {1824, &F::borrowings},  {2016, &F::clientFunds},
    {2136, &F::taxPayable},
    {1352, &F::longLoans},   {1656, &F::longLoans},     {1600, &F::fixedAssets}, {1800, &F::nonCurrentAssets},
    {1808, &F::totalAssets}, {1816, &F::interbankDeposits}, {1936, &F::deposits}, {2128, &F::staffPay},
    {2152, &F::bonds},       {2240, &F::nonCurrentLiab}, {2256, &F::totalLiab},  {2264, &F::capital},
    {2272, &F::capitalReserve}, {2288, &F::surplus},    {2296, &F::riskReserve}, {2304, &F::retained},
    {2312, &F::minorityEquity}, {2344, &F::equity},   {2352, &F::totalEquity}, {2360, &F::totalLE}};
const Place kBalanceOldGeneral[] = {
    {6232, &F::cash},        {11320, &F::receivables},  {15384, &F::inventory},  {18448, &F::currentAssets},
    {24, &F::longInvest},    {40, &F::longInvest},      {1064, &F::longInvest},  {1120, &F::fixedAssets},
    {6200, &F::fixedAssets}, {37880, &F::intangible},   {40936, &F::intangible}, {44000, &F::totalAssets},
    {44016, &F::borrowings}, {46048, &F::payables},     {50120, &F::taxPayable}, {56224, &F::currentLiab},
    {63408, &F::longBorrowings}, {64424, &F::bonds},    {67480, &F::nonCurrentLiab}, {69568, &F::totalLiab}, {69576, &F::minorityEquity},
    {69592, &F::capital},    {69608, &F::capital},      {69616, &F::capitalReserve}, {70632, &F::surplus},
    {71656, &F::retained},   {72680, &F::equity},       {72688, &F::totalLE}};
const Place kBalanceOldFinancial[] = {
    {6232, &F::cash},        {18464, &F::centralBank},  {19480, &F::interbank},  {22536, &F::shortLoans},
    {27664, &F::tradingAssets}, {24584, &F::receivables}, {24, &F::longInvest},   {40, &F::longInvest},    {1064, &F::longInvest},
    {57288, &F::borrowings}, {60352, &F::clientFunds},  {50120, &F::taxPayable},
    {18448, &F::currentAssets}, {32760, &F::longLoans}, {37864, &F::longLoans},  {1120, &F::fixedAssets},
    {6200, &F::fixedAssets}, {44000, &F::totalAssets},  {56232, &F::deposits},   {57272, &F::interbankDeposits},
    {48080, &F::staffPay},   {56224, &F::currentLiab},  {64424, &F::bonds},      {67480, &F::nonCurrentLiab},
    {69568, &F::totalLiab},  {69576, &F::minorityEquity}, {69592, &F::capital},      {69608, &F::capital},    {69616, &F::capitalReserve},
    {70632, &F::surplus},    {71656, &F::retained},     {72680, &F::equity},     {72688, &F::totalLE}};
const Place kCashFlowNewGeneral[] = {
    {16, &F::salesCash},     {48, &F::opIn},            {56, &F::goodsCash},     {72, &F::staffCash},
    {104, &F::taxCash},      {120, &F::opOut},          {128, &F::opNet},        {136, &F::investBack},
    {192, &F::invIn},        {200, &F::buildCash},      {248, &F::invOut},       {256, &F::invNet},
    {280, &F::loansIn},      {296, &F::finIn},          {304, &F::repay},        {320, &F::dividends},
    {360, &F::finOut},       {368, &F::finNet},         {376, &F::fx},           {384, &F::netChange},
    {392, &F::openingCash},  {480, &F::closingCash}};
const Place kCashFlowNewFinancial[] = {
    {688, &F::salesCash},    {864, &F::opIn},           {1104, &F::staffCash},   {1176, &F::taxCash},
    {1192, &F::goodsCash},   {1200, &F::opOut},         {1208, &F::opNet},       {1392, &F::opNet},
    {1400, &F::investBack},  {1480, &F::invIn},         {1504, &F::buildCash},   {1552, &F::invOut},
    {1560, &F::invNet},      {1600, &F::loansIn},       {1624, &F::finIn},       {1632, &F::repay},
    {1656, &F::dividends},   {1704, &F::finOut},        {1712, &F::finNet},      {1720, &F::fx},
    {1736, &F::netChange},   {1744, &F::openingCash},   {1752, &F::closingCash}, {2384, &F::netChange}};
const Place kCashFlowOldGeneral[] = {
    {32, &F::salesCash},     {2072, &F::opIn},          {2080, &F::goodsCash},   {3096, &F::staffCash},
    {5128, &F::opOut},       {5136, &F::opNet},         {5392, &F::investBack},  {8456, &F::invIn},
    {8464, &F::buildCash},   {10512, &F::invOut},       {11528, &F::invNet},     {13584, &F::loansIn},
    {15616, &F::finIn},      {15624, &F::repay},        {16640, &F::dividends},  {18672, &F::finOut},
    {18680, &F::finNet},     {16, &F::fx},              {18728, &F::netChange},  {19752, &F::netProfit},
    {20888, &F::opNet},      {23992, &F::netChange}};
const Place kCashFlowOldFinancial[] = {
    {5144, &F::salesCash},   {5280, &F::opIn},          {5288, &F::goodsCash},   {3096, &F::staffCash},
    {5128, &F::opOut},       {5136, &F::opNet},         {24560, &F::opNet},      {5392, &F::investBack},
    {8456, &F::invIn},       {8464, &F::buildCash},     {10512, &F::invOut},     {11528, &F::invNet},
    {13584, &F::loansIn},    {15616, &F::finIn},        {15624, &F::repay},      {16640, &F::dividends},
    {18672, &F::finOut},     {18680, &F::finNet},       {16, &F::fx},            {18728, &F::netChange},
    {19752, &F::netProfit},  {23992, &F::netChange}};

enum class Statement { Income, Balance, CashFlow };

// Writes a report's figures into its record image (all other values stay zero), the prior year's
// where the layout keeps them: `prior` bytes behind the current value.
using FiguresAt = std::function<Figures(std::uint32_t)>;
void PutFigures(platform::Bytes& image, Statement statement, std::uint32_t date, std::uint8_t layoutFlag, const FiguresAt& figures) {
    const bool old = date < 20061232, financial = layoutFlag == 0;
    std::span<const Place> places;
    std::uint32_t prior = 0;
    switch (statement) {
        case Statement::Income:
            places = old ? (financial ? std::span<const Place>(kIncomeOldFinancial) : kIncomeOldGeneral)
                         : (financial ? std::span<const Place>(kIncomeNewFinancial) : kIncomeNewGeneral);
            prior = old ? 8 : 1040;
            break;
        case Statement::Balance:
            places = old ? (financial ? std::span<const Place>(kBalanceOldFinancial) : kBalanceOldGeneral)
                         : (financial ? std::span<const Place>(kBalanceNewFinancial) : kBalanceNewGeneral);
            break;
        case Statement::CashFlow:
            places = old ? (financial ? std::span<const Place>(kCashFlowOldFinancial) : kCashFlowOldGeneral)
                         : (financial ? std::span<const Place>(kCashFlowNewFinancial) : kCashFlowNewGeneral);
            prior = old ? 0 : 2376;
            break;
    }
    const Figures now = figures(date), before = figures(date - 10000);
    for (const Place& place : places) {
        PutF64(image, place.at, now.*place.figure);
        if (prior) PutF64(image, place.at + prior, before.*place.figure);
    }
}

struct BreakdownRow {
    std::uint8_t kind;
    const char* name;
    double income, incomeShare, cost, costShare, profit, profitShare;
    const char* remark;
};

void WriteRows(F10FileWriter& f, std::span<const BreakdownRow> rows) {
    auto& b = f.Body();
    b.U16(static_cast<std::uint16_t>(rows.size()));
    for (const BreakdownRow& r : rows) {
        b.U8(r.kind);
        f.Text(platform::Utf8ToGb(r.name), 103);
        for (double v : {r.income, r.incomeShare, r.cost, r.costShare, r.profit, r.profitShare}) b.F64(v);
        f.Text(platform::Utf8ToGb(r.remark), 24);
    }
}

void Append(F10FileWriter& f, const platform::Bytes& image, std::size_t from, std::size_t size) {
    f.Body().Write(image.data() + from, size);
}

void PutNote(platform::Bytes& image, std::uint32_t at, const char* utf8) {
    const std::string note = platform::Utf8ToGb(utf8);
    std::copy(note.begin(), note.end(), image.begin() + at);
}

// The record of a statement whose body is the whole record: the head, values everywhere,
// empty note fields, then the notes of `notes` (offset, UTF-8 text).
platform::Bytes WholeRecord(std::size_t size, std::uint32_t date, std::uint8_t layoutFlag, StatementValues values,
                            int seed, std::span<const std::uint32_t> noteFields,
                            std::initializer_list<std::pair<std::uint32_t, const char*>> notes) {
    platform::Bytes image = ValuedImage(size, values, seed);
    PutU32(image, 0, 20000 + static_cast<std::uint32_t>(seed));
    PutU32(image, 4, date);
    image[8] = layoutFlag;
    for (std::uint32_t at : noteFields) std::fill(image.begin() + at, image.begin() + at + kNoteField, 0);
    for (const auto& [at, text] : notes) PutNote(image, at, text);
    return image;
}

F10FileWriter WholeRecordFile(std::uint8_t fileClass, std::uint8_t kind, const platform::Bytes& image) {
    F10FileWriter f(fileClass, kind);
    Append(f, image, 0, image.size());
    return f;
}

F10FileWriter DateListFile(std::uint8_t fileClass, const std::vector<std::uint32_t>& dates) {
    F10FileWriter list(fileClass, 0);
    list.Body().U32(1);
    list.Body().U16(static_cast<std::uint16_t>(dates.size()));
    for (std::uint32_t date : dates) list.Body().U32(date);
    return list;
}

}  // namespace

namespace {

// The reports of a company of a size (FiguresOf); the sample functions below take the size from
// the seed.
F10FileWriter IncomeReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed, const FiguresAt& figures) {
    static const BreakdownRow kRows[] = {
        {0, "存贷款业务", 1234567890.0, 82.5, 456789000.0, 75.0, 777778890.0, 85.25, "主营"},
        {0, "中间业务", 261832110.0, 17.5, 152263000.0, 25.0, 109569110.0, 14.75, ""},
        {1, "华东地区", 1496400000.0, 100.0, 609052000.0, 100.0, 887348000.0, 0.0, ""},
    };
    F10FileWriter f(19, 27);
    const bool old = date < 20061232;
    // The breakdown of the report's own revenue: two lines of business and the one region.
    BreakdownRow rows[3];
    std::copy(std::begin(kRows), std::end(kRows), rows);
    if (values == StatementValues::Sample) {
        const Figures report = figures(date);
        const double cost = layoutFlag == 0 ? report.interestOut : report.cost;
        const auto round = [](double v) { return std::round(v * 100) / 100; };
        const double income0 = round(report.revenue * 0.825), cost0 = round(cost * 0.75);
        const double incomes[] = {income0, report.revenue - income0, report.revenue};
        const double costs[] = {cost0, cost - cost0, cost};
        const double profit = report.revenue - cost;
        for (int i = 0; i < 3; ++i) {
            BreakdownRow& r = rows[i];
            r.income = incomes[i];
            r.cost = costs[i];
            r.profit = incomes[i] - costs[i];
            r.incomeShare = round(incomes[i] / report.revenue * 100);
            r.costShare = cost > 0 ? round(costs[i] / cost * 100) : 0;
            // A region's line discloses its income and cost, not its part of the profit.
            r.profitShare = profit != 0 && r.kind == 0 ? round(r.profit / profit * 100) : 0;
            if (layoutFlag != 0 && i < 2) r.name = i == 0 ? "主营产品" : "其他产品";
            // A securities company's lines: its brokerage and the rest of its business.
            if (layoutFlag == 0 && report.brokerage > 0 && i < 2) r.name = i == 0 ? "证券经纪业务" : "自营、承销及其他业务";
        }
    }
    platform::Bytes image = ValuedImage(old ? kOldIncomeSize : kNewIncomeSize, values, seed);
    PutU32(image, 0, 20000 + static_cast<std::uint32_t>(seed));
    PutU32(image, 4, date);
    image[8] = layoutFlag;
    if (old) {
        for (std::uint32_t item : kNotedItems) std::fill(image.begin() + item + 16, image.begin() + item + 1032, 0);
        const std::string note = platform::Utf8ToGb("本期主营业务税金及附加包括营业税、城市维护建设税及教育费附加。");
        std::copy(note.begin(), note.end(), image.begin() + 48 + 24);
        const std::string profit = platform::Utf8ToGb("主营业务利润较上年同期增长12.5%。");
        std::copy(profit.begin(), profit.end(), image.begin() + 5288 + 24);
        std::fill(image.begin() + 6320 + 24, image.begin() + 6320 + 30, ' ');  // a note of blanks only
        if (values == StatementValues::Sample) PutFigures(image, Statement::Income, date, layoutFlag, figures);
        Append(f, image, 0, 9);
        Append(f, image, 16, 18944);
        WriteRows(f, rows);
        Append(f, image, 18968, 4240);
    } else {
        if (values == StatementValues::Sample) PutFigures(image, Statement::Income, date, layoutFlag, figures);
        Append(f, image, 0, 9);
        WriteRows(f, std::span(rows, 2));
        Append(f, image, 16, 344);
        Append(f, image, 1056, 344);
        Append(f, image, 360, 696);
        Append(f, image, 1400, 696);
    }
    return f;
}

// A company's external guarantees (10,000 yuan, to the cent): its own part of its assets, 0.2 to 1.1 %.
double GuaranteesOf(int seed, const Figures& f) {
    const double part = 0.002 + static_cast<double>(seed % kWeakSeed % 19) * 0.0005;
    return std::round(f.totalAssets * part / 100) / 100;
}

F10FileWriter BalanceReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed, const FiguresAt& figures) {
    const bool old = date < 20061232;
    platform::Bytes image =
        old ? WholeRecord(kOldBalanceSize, date, layoutFlag, values, seed, kBalanceNotes,
                          {{6240, "货币资金期末余额中含外币存款折合人民币1,200万元。"},
                           {24608, "坏账准备按账龄分析法计提。"},
                           {62400, "长期负债均为银行借款。"},
                           {7256, "      "}})
            : WholeRecord(kNewBalanceSize, date, layoutFlag, values, seed, {}, {});
    // The total external guarantees (in 10,000 yuan) end the record.
    if (values == StatementValues::Sample) {
        PutFigures(image, Statement::Balance, date, layoutFlag, figures);
        PutF64(image, image.size() - 8, GuaranteesOf(seed, figures(date)));
    }
    return WholeRecordFile(20, 28, image);
}

F10FileWriter CashFlowReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed, const FiguresAt& figures) {
    platform::Bytes image =
        date >= 20061232 ? WholeRecord(kNewCashFlowSize, date, layoutFlag, values, seed, {}, {})
                         : WholeRecord(kOldCashFlowSize, date, layoutFlag, values, seed, kCashFlowNotes,
                                       {{40, "销售商品收到的现金较上年同期增长8.3%。"},
                                        {18744, "净利润调节项目见财务报表附注。"},
                                        {1064, " \t \r\n "}});
    if (values == StatementValues::Sample) PutFigures(image, Statement::CashFlow, date, layoutFlag, figures);
    return WholeRecordFile(18, 26, image);
}

double SeedScale(int seed) { return 1.0 + seed * 0.15; }
// A company without a capital history: its size's capital at every date.
CapitalOn SizeCapital(double scale) {
    return [scale](std::uint32_t) {
        const double shares = std::round(2.0e9 * scale * 100) / 100;
        return Capital{shares, shares, 0};
    };
}
// A share's size: today's total shares.
double ShareScale(const SampleSecurity& share) { return share.totalShares > 0 ? share.totalShares * 10000.0 / 2.0e9 : 1.0; }
// A share's capital: its capital history's at each date.
CapitalOn ShareCapital(const SampleMarket& market, const SampleSecurity& share, bool financial) {
    if (!(share.totalShares > 0)) return SizeCapital(ShareScale(share));
    return [&market, &share, financial](std::uint32_t date) {
        const auto changes = SampleCapitalChanges(market, share, financial);
        const double listed = changes.empty() ? 0 : std::round(changes.back().total * 10000);
        const double turnedLater = SampleReserveMovesBetween(changes, date, 99991231).turned;
        return Capital{SampleShareCapitalOn(market, share, date, financial), listed,
                       SampleReserveMovesBetween(changes, 0, date).premium + turnedLater};
    };
}

// The figures a share's company reports: a bank's or a securities company's own in any layout; a
// general company's, or a bank's in a financial layout (its half-year report of 2006).
SampleCompanyKind KindOf(const SampleSecurity& share, bool financial) {
    const SampleCompanyKind kind = SampleCompanyKindOf(share);
    return kind == SampleCompanyKind::General && financial ? SampleCompanyKind::Bank : kind;
}

// A share's figures as its own seed, size and capital history make them, the retained profit
// closing the balance.
Figures BalancedFiguresOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    return FiguresOf(date, KindOf(share, financial), SeedOf(share), ShareScale(share), ShareCapital(market, share, financial)(date));
}

std::uint32_t YearEnd(int year) { return static_cast<std::uint32_t>(year * 10000 + 1231); }
// The first year-end from which the retained profit is carried: it covers every dividend the
// dividend page lists.
int CarryBaseYear(const SampleMarket& market) { return market.TradeDate() / 10000 - 6; }

// The cash dividends carried out whose ex-date falls after `from` up to `to`, paid over the capital
// of the day before the ex-date.
double CashPaidBetween(const SampleMarket& market, const SampleSecurity& share, bool financial, std::uint32_t from, std::uint32_t to) {
    if (!(share.totalShares > 0)) return 0;
    const std::int32_t listed = SampleFirstIssueOf(market, share).listingDate;
    double paid = 0;
    for (const SampleDividend& r : SampleDividendsOf(market, share, market.TradeDate() / 10000, financial)) {
        if (!r.dates || !(r.cash > 0) || !SampleListedFor(r, listed) || std::string_view(r.status) != "实施") continue;
        const auto ex = static_cast<std::uint32_t>(r.exDate);
        if (ex > from && ex <= to) paid += r.cash / 10 * SampleShareCapitalOn(market, share, ex - 1, financial);
    }
    return paid;
}

SampleRetainedMoves MovesOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial,
                            const Figures& now) {
    const std::uint32_t opening = YearEnd(static_cast<int>(date / 10000) - 1);
    const double surplusBefore = BalancedFiguresOf(market, share, opening, financial).surplus;
    double given = 0;
    if (share.totalShares > 0)
        for (const SampleCapitalChange& c : SampleCapitalChanges(market, share, financial))
            if (c.date > opening && c.date <= date) given += std::round(c.given * 10000 * 100) / 100;
    return {true, now.parentProfit, CashPaidBetween(market, share, financial, opening, date), std::max(now.surplus - surplusBefore, 0.0), given};
}

// The retained profit of each year-end from the base year's to last year's, carried.
std::vector<double> CarriedYearEnds(const SampleMarket& market, const SampleSecurity& share, bool financial) {
    const int base = CarryBaseYear(market), last = market.TradeDate() / 10000 - 1;
    std::vector<double> ends{BalancedFiguresOf(market, share, YearEnd(base), financial).retained};
    for (int year = base + 1; year <= last; ++year) {
        const SampleRetainedMoves m = MovesOf(market, share, YearEnd(year), financial, BalancedFiguresOf(market, share, YearEnd(year), financial));
        ends.push_back(ends.back() + m.profit - m.paid - m.reserves - m.given);
    }
    return ends;
}

// The carried year-ends, worked out once per share of the newest market (a copy not of the
// market's own each time).
std::vector<double> YearEndsOf(const SampleMarket& market, const SampleSecurity& share, bool financial) {
    const auto& all = market.Securities();
    if (all.empty() || &share < all.data() || &share >= all.data() + all.size()) return CarriedYearEnds(market, share, financial);
    using Key = std::tuple<std::ptrdiff_t, bool, int>;
    struct Kept {
        std::pair<std::uint64_t, const SampleSecurity*> market{};
        std::map<Key, std::vector<double>> ends;
    };
    static std::mutex lock;
    static Kept kept;
    const std::pair<std::uint64_t, const SampleSecurity*> marketKey{market.Identity(), all.data()};
    const Key key{&share - all.data(), financial, static_cast<int>(CurrentSampleFigures())};
    {
        std::lock_guard guard(lock);
        if (kept.market == marketKey)
            if (const auto it = kept.ends.find(key); it != kept.ends.end()) return it->second;
    }
    std::vector<double> ends = CarriedYearEnds(market, share, financial);
    std::lock_guard guard(lock);
    if (kept.market != marketKey) {
        kept.ends.clear();
        kept.market = marketKey;
    }
    kept.ends.emplace(key, ends);
    return ends;
}

}  // namespace

F10FileWriter SampleIncomeReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed) {
    return IncomeReport(date, layoutFlag, values, seed, [seed, layoutFlag](std::uint32_t at) {
        return FiguresOf(at, layoutFlag == 0 ? SampleCompanyKind::Bank : SampleCompanyKind::General, seed, SeedScale(seed),
                         SizeCapital(SeedScale(seed))(at));
    });
}
F10FileWriter SampleBalanceReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed) {
    return BalanceReport(date, layoutFlag, values, seed, [seed, layoutFlag](std::uint32_t at) {
        return FiguresOf(at, layoutFlag == 0 ? SampleCompanyKind::Bank : SampleCompanyKind::General, seed, SeedScale(seed),
                         SizeCapital(SeedScale(seed))(at));
    });
}
F10FileWriter SampleCashFlowReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed) {
    return CashFlowReport(date, layoutFlag, values, seed, [seed, layoutFlag](std::uint32_t at) {
        return FiguresOf(at, layoutFlag == 0 ? SampleCompanyKind::Bank : SampleCompanyKind::General, seed, SeedScale(seed),
                         SizeCapital(SeedScale(seed))(at));
    });
}

SampleRetainedMoves SampleRetainedMovesOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    const int opening = static_cast<int>(date / 10000) - 1;
    if (opening < CarryBaseYear(market) || opening >= market.TradeDate() / 10000) return {};
    return MovesOf(market, share, date, financial, BalancedFiguresOf(market, share, date, financial));
}

SampleReport SampleReportOf(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    Figures f = BalancedFiguresOf(market, share, date, financial);
    const int opening = static_cast<int>(date / 10000) - 1, base = CarryBaseYear(market);
    // The dividends the cash flow pays: the cash dividends going ex in the period.
    f.dividends = std::round(CashPaidBetween(market, share, financial, YearEnd(opening), date) * 100) / 100;
    f.finOut = f.repay + f.dividends;
    f.finNet = f.finIn - f.finOut;
    f.netChange = f.opNet + f.invNet + f.finNet + f.fx;
    f.openingCash = f.closingCash - f.netChange;
    if (opening < base || opening >= market.TradeDate() / 10000) return f;
    const SampleRetainedMoves m = MovesOf(market, share, date, financial, f);
    const double retained = std::round((YearEndsOf(market, share, financial)[static_cast<std::size_t>(opening - base)] + m.profit - m.paid - m.reserves - m.given) * 100) / 100;
    // The cash takes up what the profit kept adds; a loss is borrowed.
    const double more = retained - f.retained;
    f.retained = retained;
    if (more >= 0) {
        f.cash += more;
        f.currentAssets += more;
        f.totalAssets += more;
        f.closingCash = f.cash;
        f.openingCash = f.closingCash - f.netChange;
    } else {
        (KindOf(share, financial) == SampleCompanyKind::Bank ? f.interbankDeposits : f.borrowings) -= more;
        f.currentLiab -= more;
        f.totalLiab -= more;
    }
    f.equity = f.capital + f.capitalReserve + f.surplus + f.riskReserve + f.retained;
    f.totalEquity = f.equity + f.minorityEquity;
    f.totalLE = f.totalLiab + f.totalEquity;
    return f;
}

double SampleNetAssetsPerShare(const SampleReport& report) {
    return report.capital > 0 ? std::round(report.equity / report.capital * 100) / 100 : 0;
}

double SampleExternalGuarantees(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    return GuaranteesOf(SeedOf(share), SampleReportOf(market, share, date, financial || date == 20060630));
}

double SampleEarningsPerShare(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial) {
    return BalancedFiguresOf(market, share, date, financial).eps;
}

void WriteSampleStatements(const SampleMarket& market, const SampleSecurity& share, const std::vector<std::uint32_t>& reportDates,
                           const std::filesystem::path& folder, bool financial) {
    // The sample's quarter ends, then two reports of the first generation; the half-year report of
    // 2006 is one of the financial layout.
    std::vector<std::uint32_t> dates = reportDates;
    dates.push_back(20061231);
    dates.push_back(20060630);
    // No report of a period ending before the company was founded.
    const std::int32_t founded = SampleFoundingDate(SampleFirstIssueOf(market, share));
    std::erase_if(dates, [&](std::uint32_t date) { return static_cast<std::int32_t>(date) < founded; });
    const int seed = SeedOf(share);
    struct Statement {
        const char* folder;
        std::uint8_t fileClass;
        F10FileWriter (*report)(std::uint32_t, std::uint8_t, StatementValues, int, const FiguresAt&);
    };
    for (const Statement& statement : {Statement{"LRFP2", 19, &IncomeReport}, Statement{"ZCFZ2", 20, &BalanceReport},
                                       Statement{"XJLL2", 18, &CashFlowReport}}) {
        const auto file = [&](const std::string& name) {
            return folder / "Stock" / statement.folder / share.code / (share.code + name);
        };
        DateListFile(statement.fileClass, dates).Save(file("_DateList.F10"));
        for (std::uint32_t date : dates) {
            const std::uint8_t flag = financial || date == 20060630 ? 0 : 1;
            const FiguresAt figures = [&](std::uint32_t at) { return SampleReportOf(market, share, at, flag == 0); };
            statement.report(date, flag, StatementValues::Sample, seed, figures)
                .Save(file("_" + std::to_string(date) + ".F10"));
        }
    }
}

}  // namespace sim
