// The column catalogue as data: one row per column with its width, how its value is written and
// how it is coloured; one formatter per set reads the rows.
#include "quote/lists/pricetable/PriceColumns.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/GbText.h"
#include "quote/panels/NumberText.h"

namespace velmora {
namespace {

// How a cell's value is written.
enum class TFormat : std::uint8_t {
    RowNumber,  // drawn by the row
    Stored,     // a stored GB2312 text
    Fixed,      // `decimals` decimals
    Price,      // the row's price decimals
    Integer,    // a whole number as stored
    Dash,       // always "-"
    PE,         // "-" without net profit, the P/E when positive, else "亏损"
};

// How a cell is coloured: a scheme colour, or rise/fall of a value against a reference.
inline constexpr int kRiseFall = -1;

// One catalogue row, read by Format. `format` decides whether `value` or `text` is used, and
// `color` whether the `compared`/`reference` pair is, so a pointer that the row's format does not
// need may stay null. The data row type is the parameter, which lets one Format serve all three
// sets.
template <typename Row>
struct TColumnDef {
    // In width units, not pixels: the table multiplies by its unit width, so 6 at a unit of 16 px
    // gives 96 px.
    std::uint8_t width = 0;
    TFormat format = TFormat::Stored;
    // Read for Fixed only; Price takes its decimals from the caller.
    std::uint8_t decimals = 0;
    double (*value)(const Row&) = nullptr;      // Fixed, Price, Integer, PE
    const std::string Row::*text = nullptr;     // Text
    // An index into the ColorBlock. kRiseFall is -1 and no index, so it has to be tested before
    // the block is accessed.
    int color = kPlainTextColor;                // or kRiseFall
    double (*compared)(const Row&) = nullptr;   // rise/fall: the value compared ...
    double (*reference)(const Row&) = nullptr;  // ... with this one
};

// The lambda names its parameter type Row, so the function using the macro needs a local alias of
// that name. It captures nothing and therefore converts to the plain function pointer in
// TColumnDef; the cast brings integer and floating fields to the same double signature.
#define VALUE(field) [](const Row& r) -> double { return static_cast<double>(r.field); }
// A constant reference for RiseFall, so that a value is coloured by comparing it with 0, as
// OrderRatio is.
#define ZERO [](const Row&) -> double { return 0; }

// Leaves `value` and the comparison pair null, so `color` has to be a scheme index here, not
// kRiseFall.
template <typename Row>
constexpr TColumnDef<Row> Text(std::uint8_t width, const std::string Row::*text, int color) {
    return {width, TFormat::Stored, 0, nullptr, text, color};
}
// For a figure in one fixed scheme colour; the comparison pair stays null.
template <typename Row>
constexpr TColumnDef<Row> Number(std::uint8_t width, TFormat format, std::uint8_t decimals, double (*value)(const Row&),
                                 int color) {
    return {width, format, decimals, value, nullptr, color};
}
// Sets kRiseFall together with both comparison functions, because Format calls them without a null
// check.
template <typename Row>
constexpr TColumnDef<Row> RiseFall(std::uint8_t width, TFormat format, std::uint8_t decimals,
                                   double (*value)(const Row&), double (*compared)(const Row&),
                                   double (*reference)(const Row&)) {
    return {width, format, decimals, value, nullptr, kRiseFall, compared, reference};
}

// --- Quote set ----------------------------------------------------------------------------------
// "成交量" and "振幅" are neither prices nor compared with one: they take the flat colour.
using QuoteDef = TColumnDef<TPTAllStockRow>;
// A column's id is its position in this array. The order has to match QuoteColumnNames and the id
// runs further down; a row inserted in the middle shifts every later id. The array is built on the
// first call and lasts until the program ends, so pointers handed out by DefOf stay valid.
const std::array<QuoteDef, 38>& QuoteDefs() {
    using Row = TPTAllStockRow;
    using enum TFormat;
    // The value shown and the value coloured can differ: id 3 shows ChangePercent but compares
    // Price with PrevClose, so a price of 10.50 after a close of 10.00 is coloured from 10.50
    // against 10.00. Ids 13 to 16 compare the bid and ask sides with each other, so the two sides
    // swap value and reference.
    static const std::array<QuoteDef, 38> defs = {{
        {3, RowNumber, 0, nullptr, nullptr, kRowNumberColor},
        Text<Row>(6, &Row::Code, kQuoteCodeColor),
        Text<Row>(5, &Row::Name, kQuoteCodeColor),
        RiseFall<Row>(4, Fixed, 2, VALUE(ChangePercent), VALUE(Price), VALUE(PrevClose)),
        RiseFall<Row>(4, Price, 0, VALUE(Change), VALUE(Price), VALUE(PrevClose)),
        RiseFall<Row>(5, Price, 0, VALUE(Price), VALUE(Price), VALUE(PrevClose)),
        Number<Row>(5, Fixed, 0, VALUE(Volume), kFlatColor),
        Number<Row>(6, Fixed, 2, VALUE(TurnoverRate), kFigureColor),
        Number<Row>(5, Fixed, 2, VALUE(FloatMarketValue), kFigureColor),
        Number<Row>(7, Price, 0, VALUE(PrevClose), kFlatColor),
        RiseFall<Row>(5, Price, 0, VALUE(Open), VALUE(Open), VALUE(PrevClose)),
        RiseFall<Row>(5, Price, 0, VALUE(High), VALUE(High), VALUE(PrevClose)),
        RiseFall<Row>(5, Price, 0, VALUE(Low), VALUE(Low), VALUE(PrevClose)),
        RiseFall<Row>(5, Fixed, 0, VALUE(BidVolumeTotal), VALUE(BidVolumeTotal), VALUE(AskVolumeTotal)),
        RiseFall<Row>(7, Price, 0, VALUE(BidAvgPrice), VALUE(BidAvgPrice), VALUE(AskAvgPrice)),
        RiseFall<Row>(5, Fixed, 0, VALUE(AskVolumeTotal), VALUE(AskVolumeTotal), VALUE(BidVolumeTotal)),
        RiseFall<Row>(5, Price, 0, VALUE(AskAvgPrice), VALUE(AskAvgPrice), VALUE(BidAvgPrice)),
        RiseFall<Row>(5, Price, 0, VALUE(BidPrice), VALUE(BidPrice), VALUE(PrevClose)),
        RiseFall<Row>(7, Price, 0, VALUE(AskPrice), VALUE(AskPrice), VALUE(PrevClose)),
        Number<Row>(5, Fixed, 0, VALUE(Amount), kFigureColor),
        Number<Row>(5, Fixed, 0, VALUE(TradeCount), kFigureColor),
        Number<Row>(5, Fixed, 0, VALUE(OuterVolume), kFallColor),
        Number<Row>(5, Fixed, 0, VALUE(InnerVolume), kRiseColor),
        Number<Row>(5, Fixed, 2, VALUE(VolumeRatio), kFigureColor),
        RiseFall<Row>(5, Fixed, 2, VALUE(OrderRatio), VALUE(OrderRatio), ZERO),
        Number<Row>(5, Fixed, 2, VALUE(Amplitude), kFlatColor),
        Number<Row>(5, Fixed, 2, VALUE(LotsPerTrade), kFigureColor),
        Number<Row>(5, Fixed, 0, VALUE(TotalMarketValue), kFigureColor),
        Number<Row>(6, Fixed, 2, VALUE(BullBearPower), kPlainTextColor),
        Number<Row>(5, Fixed, 2, VALUE(LastVolume), kPlainTextColor),
        Number<Row>(5, Fixed, 2, VALUE(PE1), kPlainTextColor),
        Number<Row>(5, Fixed, 2, VALUE(PE2), kPlainTextColor),
        Number<Row>(8, Fixed, 4, VALUE(AccruedInterest), kPlainTextColor),
        Number<Row>(6, Fixed, 3, VALUE(YieldToMaturity), kPlainTextColor),
        Number<Row>(4, Fixed, 4, VALUE(NetValue), kPlainTextColor),
        Number<Row>(7, Fixed, 4, VALUE(PrevAccumNetValue), kPlainTextColor),
        Number<Row>(4, Fixed, 2, VALUE(PremiumRate), kPlainTextColor),
        Text<Row>(5, &Row::ExerciseAllowed, kPlainTextColor),
    }};
    return defs;
}

// --- Finance set: code and name plain, every figure in the figure colour ------------------------
using FinanceDef = TColumnDef<TPTStockFinanceRow>;
// Ids are positions here as well and have to match FinanceColumnNames.
const std::array<FinanceDef, 37>& FinanceDefs() {
    using Row = TPTStockFinanceRow;
    using enum TFormat;
    constexpr int F = kFigureColor;
    // Id 3 is the one row in PE format: Format gives it only a colour and FinanceCell writes its
    // text. The Integer rows pass through double, which holds whole numbers exactly up to 2^53.
    static const std::array<FinanceDef, 37> defs = {{
        {3, RowNumber, 0, nullptr, nullptr, kRowNumberColor},
        Text<Row>(6, &Row::Code, kPlainTextColor),
        Text<Row>(5, &Row::Name, kPlainTextColor),
        Number<Row>(5, PE, 2, VALUE(PE), F),
        Number<Row>(6, Fixed, 0, VALUE(TotalShares), F),
        Number<Row>(6, Fixed, 2, VALUE(FloatShares), F),
        Number<Row>(6, Fixed, 0, VALUE(TotalAssets), F),
        Number<Row>(6, Fixed, 0, VALUE(CurrentAssets), F),
        Number<Row>(6, Fixed, 2, VALUE(NetAssetPerShare), F),
        Number<Row>(8, Fixed, 0, VALUE(Revenue), F),
        Number<Row>(6, Fixed, 0, VALUE(TotalProfit), F),
        Number<Row>(6, Fixed, 0, VALUE(NetProfit), F),
        Number<Row>(6, Fixed, 0, VALUE(Shareholders), F),
        Number<Row>(6, Fixed, 2, VALUE(EPS), F),
        Number<Row>(6, Fixed, 2, VALUE(CurrentRatio), F),
        Number<Row>(6, Fixed, 2, VALUE(QuickRatio), F),
        Number<Row>(6, Fixed, 2, VALUE(AvgHolding), F),
        Number<Row>(8, Fixed, 2, VALUE(AvgHoldingValue), F),
        Number<Row>(8, Fixed, 3, VALUE(PrevYearEPS), F),
        Number<Row>(8, Fixed, 3, VALUE(ThisYearEPS), F),
        Text<Row>(6, &Row::Underlying, F),
        Text<Row>(6, &Row::BondType, F),
        Number<Row>(6, Fixed, 4, VALUE(CouponRate), F),
        Number<Row>(6, Fixed, 3, VALUE(ConversionPrice), F),
        Number<Row>(6, Integer, 0, VALUE(ValueDate), F),
        Number<Row>(6, Integer, 0, VALUE(MaturityDate), F),
        Text<Row>(6, &Row::ConversionAllowed, F),
        Text<Row>(6, &Row::PutAllowed, F),
        Number<Row>(7, Fixed, 2, VALUE(StdBondRate), F),
        Text<Row>(6, &Row::SubscribeAllowed, F),
        Text<Row>(6, &Row::RedeemAllowed, F),
        {5, Dash, 0, nullptr, nullptr, F},
        Number<Row>(6, Fixed, 3, VALUE(ExercisePrice), F),
        Text<Row>(6, &Row::ExerciseStyle, F),
        Number<Row>(6, Fixed, 2, VALUE(ExerciseRatio), F),
        Number<Row>(7, Integer, 0, VALUE(ExerciseStart), F),
        Number<Row>(7, Integer, 0, VALUE(ExerciseEnd), F),
    }};
    return defs;
}

// --- Index set ----------------------------------------------------------------------------------
using IndexDef = TColumnDef<TPTIndexRow>;
// Ids are positions, matching IndexColumnNames. Prices use a fixed two decimals, because an index
// row comes without the market and class that QuoteCell needs.
const std::array<IndexDef, 9>& IndexDefs() {
    using Row = TPTIndexRow;
    using enum TFormat;
    static const std::array<IndexDef, 9> defs = {{
        {3, RowNumber, 0, nullptr, nullptr, kRowNumberColor},
        Text<Row>(6, &Row::Code, kPlainTextColor),
        Text<Row>(5, &Row::Name, kPlainTextColor),
        RiseFall<Row>(5, Fixed, 2, VALUE(Price), VALUE(Price), VALUE(PrevClose)),
        RiseFall<Row>(5, Fixed, 2, VALUE(Open), VALUE(Open), VALUE(PrevClose)),
        RiseFall<Row>(5, Fixed, 2, VALUE(High), VALUE(High), VALUE(PrevClose)),
        RiseFall<Row>(5, Fixed, 2, VALUE(Low), VALUE(Low), VALUE(PrevClose)),
        Number<Row>(7, Fixed, 0, VALUE(Volume), kFigureColor),
        Number<Row>(7, Fixed, 0, VALUE(Amount), kFigureColor),
    }};
    return defs;
}

#undef VALUE
#undef ZERO

// --- Column lists per list kind -----------------------------------------------------------------
template <std::size_t N>
using Ids = std::array<std::int32_t, N>;

// A list from runs of ids (first, last), written out at compile time.
template <std::size_t N>
constexpr Ids<N> Runs(std::initializer_list<std::pair<int, int>> runs) {
    // N has to equal the total length of the runs. Too small an N writes past the array, which a
    // constexpr variable rejects at compile time; too large an N compiles and leaves trailing
    // zeros, that is, extra row-number columns.
    Ids<N> ids{};
    std::size_t at = 0;
    // Both ends are included: {0, 30} and {34, 35} give 31 + 2 = 33 ids, the N of kFundQuotes.
    for (auto [first, last] : runs)
        for (int id = first; id <= last; ++id) ids[at++] = id;
    return ids;
}

// Each quote list begins with the run 0 to 29 and differs only after it, so position 3 is id 3 in
// all of them; the table's default sort column relies on this.
constexpr auto kShareQuotes = Runs<32>({{0, 31}});
constexpr auto kFundQuotes = Runs<33>({{0, 30}, {34, 35}});
constexpr auto kBondQuotes = Runs<32>({{0, 29}, {32, 33}});
constexpr auto kWarrantQuotes = Runs<33>({{0, 30}, {36, 37}});
constexpr auto kOtherQuotes = Runs<30>({{0, 29}});
// Position and id part ways here: position 3 shows id 19 (ThisYearEPS) in place of the PE column,
// and id 18 stands where 14 would be. The count is 3 + 1 + 10 + 1 + 3 = 18.
constexpr auto kShareFinance = Runs<18>({{0, 2}, {19, 19}, {4, 13}, {18, 18}, {15, 17}});
constexpr auto kFundFinance = Runs<19>({{0, 2}, {29, 30}, {4, 17}});
constexpr auto kBondFinance = Runs<26>({{0, 2}, {20, 25}, {4, 17}, {26, 28}});
constexpr auto kWarrantFinance = Runs<24>({{0, 2}, {20, 20}, {31, 36}, {4, 17}});
// Of the finance lists, this is the one that includes id 3, the PE column.
constexpr auto kOtherFinance = Runs<18>({{0, 17}});
constexpr auto kIndexColumns = Runs<9>({{0, 8}});

// The lists of the list kinds: 0-9 the market lists, any other kind the last row.
struct TKindColumns {
    // Views of the constexpr arrays above; those have static storage, so the spans can be returned
    // to callers without copying.
    std::span<const std::int32_t> quote, finance;
};
constexpr TKindColumns kShares{kShareQuotes, kShareFinance}, kFunds{kFundQuotes, kFundFinance},
    kBonds{kBondQuotes, kBondFinance}, kWarrants{kWarrantQuotes, kWarrantFinance}, kOthers{kOtherQuotes, kOtherFinance};
// Indexed by list kind: 0, 1, 5 and 6 are shares, 2 and 7 funds, 3 and 8 bonds, 4 and 9 warrants.
constexpr std::array<TKindColumns, 10> kColumnsOfKind = {kShares, kShares, kFunds,    kBonds, kWarrants,
                                                         kShares, kShares, kFunds, kBonds, kWarrants};

// The bound check sends kinds from 10 up to kOthers, among them 10 and 11, the lists that mix
// markets.
const TKindColumns& ColumnsOfKind(std::uint8_t kind) { return kind < kColumnsOfKind.size() ? kColumnsOfKind[kind] : kOthers; }

// --- Formatting ---------------------------------------------------------------------------------
template <typename Row>
TCellText Format(const TColumnDef<Row>& def, const Row& row, int priceDecimals, const ColorBlock& colors) {
    TCellText cell;
    // The colour is settled first and for every format, so a cell whose text stays empty still has
    // one.
    cell.color = def.color == kRiseFall ? PriceColor(colors, def.compared(row), def.reference(row))
                                        : colors[static_cast<std::size_t>(def.color)];
    switch (def.format) {
        case TFormat::RowNumber: break;
        // The row keeps its texts in GB2312, while Qt expects UTF-8 here.
        case TFormat::Stored: cell.text = QString::fromStdString(platform::GbToUtf8(row.*def.text)); break;
        case TFormat::Fixed: cell.text = FixedText(def.value(row), def.decimals); break;
        // `def.decimals` is ignored: the same column can need different decimals from row to row.
        case TFormat::Price: cell.text = FixedText(def.value(row), priceDecimals); break;
        // The cast cuts off any fraction.
        case TFormat::Integer: cell.text = QString::number(static_cast<long long>(def.value(row))); break;
        case TFormat::Dash: cell.text = QStringLiteral("-"); break;
        // Leaves the text empty; FinanceCell fills it in, since the rule needs NetProfit as well
        // as the PE value.
        case TFormat::PE: break;  // the finance set's own rule
    }
    return cell;
}

template <typename Defs>
const auto* DefOf(const Defs& defs, int id) {
    // A null result means the id is outside the set, for instance the -1 that the table's
    // ColumnIdAt returns for a bad position; callers have to test it.
    return id >= 0 && static_cast<std::size_t>(id) < defs.size() ? &defs[static_cast<std::size_t>(id)] : nullptr;
}

TCellText Outside(const ColorBlock& colors) { return {QStringLiteral("-"), colors[kPlainTextColor]}; }

}  // namespace

int ColumnCountOf(std::uint8_t set) {
    switch (set) {
        // Counts come from the name tables and not from the Defs arrays, so the two have to stay
        // equally long for names and widths to cover the same ids.
        case csQuote: return static_cast<int>(QuoteColumnNames.size());
        case csFinance: return static_cast<int>(FinanceColumnNames.size());
        case csIndex: return static_cast<int>(IndexColumnNames.size());
        default: return 0;
    }
}

std::string_view ColumnName(std::uint8_t set, int id) {
    // An unknown set has a count of 0 and returns here too, so the last branch below can only mean
    // the index set.
    if (id < 0 || id >= ColumnCountOf(set)) return {};
    const auto at = static_cast<std::size_t>(id);
    return set == csQuote ? QuoteColumnNames[at] : set == csFinance ? FinanceColumnNames[at] : IndexColumnNames[at];
}

int ColumnWidth(std::uint8_t set, int id) {
    switch (set) {
        // DefOf yields null for an id outside the set, which becomes width 0 and so a cell that
        // takes no room.
        case csQuote: return DefOf(QuoteDefs(), id) ? DefOf(QuoteDefs(), id)->width : 0;
        case csFinance: return DefOf(FinanceDefs(), id) ? DefOf(FinanceDefs(), id)->width : 0;
        case csIndex: return DefOf(IndexDefs(), id) ? DefOf(IndexDefs(), id)->width : 0;
        default: return 0;
    }
}

// The span refers to static data, so it stays valid when the caller later asks for another list
// kind.
std::span<const std::int32_t> QuoteColumnsOf(std::uint8_t listKind) { return ColumnsOfKind(listKind).quote; }
std::span<const std::int32_t> FinanceColumnsOf(std::uint8_t listKind) { return ColumnsOfKind(listKind).finance; }
std::span<const std::int32_t> IndexColumns() { return kIndexColumns; }

TCellText QuoteCell(int id, const TPTAllStockRow& row, TRowMarket market, const ColorBlock& colors) {
    const QuoteDef* def = DefOf(QuoteDefs(), id);
    if (!def) return Outside(colors);
    // Decimals are worked out per call from the market and class passed in, so rows of one table
    // can differ.
    return Format(*def, row, PriceDecimals(market.market, market.securityClass), colors);
}

TCellText FinanceCell(int id, const TPTStockFinanceRow& row, const ColorBlock& colors) {
    const FinanceDef* def = DefOf(FinanceDefs(), id);
    if (!def) return Outside(colors);
    // The 2 only fills the price-decimals parameter; no finance column has the Price format.
    TCellText cell = Format(*def, row, 2, colors);
    if (def->format == TFormat::PE) {
        // NetProfit is tested first: with NetProfit 0 the cell is "-" even if PE is 15. With
        // NetProfit not 0, a PE of 15 is written with two decimals, and a PE of 0 or below gives
        // the loss text.
        cell.text = row.NetProfit == 0 ? QStringLiteral("-")
                    : row.PE > 0      ? FixedText(row.PE, 2)
                                      : QStringLiteral("亏损");
    }
    return cell;
}

TCellText IndexCell(int id, const TPTIndexRow& row, const ColorBlock& colors) {
    const IndexDef* def = DefOf(IndexDefs(), id);
    if (!def) return Outside(colors);
    // As in the finance set, no index column has the Price format, so the 2 has no effect on the
    // text.
    return Format(*def, row, 2, colors);
}

}  // namespace velmora
