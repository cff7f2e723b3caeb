// Fund files: holdings, net values, premiums, allocations, statements, sponsors, custodian, managers, issues, profile.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"

// Records of the fund files (area "Fund"), each field in the file's order unless a record says
// otherwise. Texts stay GBK bytes: TTextField<n> for the length-prefixed fields of n bytes,
// std::string for counted texts. Spare members hold the bytes no page shows.
namespace f10 {

// ---- Class 22, kind 30: holdings -------------------------------------------------------------

struct TFundTZMX_StockHis {  // 24 bytes
    std::uint32_t Date = 0;
    std::uint32_t Spare = 0;
    double Holding = 0;     // 万股/张
    double FloatShare = 0;  // % of the tradable A shares
    static constexpr std::size_t kSize = 24;
    // Spare has to stay in this list: without it Holding would be read from byte 4 instead of byte
    // 8. With it the widths give 4 + 4 + 8 + 8 = 24.
    F10_FIELDS(TFundTZMX_StockHis, &TFundTZMX_StockHis::Date, &TFundTZMX_StockHis::Spare, &TFundTZMX_StockHis::Holding,
               &TFundTZMX_StockHis::FloatShare);
};
// The size is stated again outside the type, so adding or widening a field means changing kSize
// and this figure together.
VELMORA_RECORD_SIZE(TFundTZMX_StockHis, 24);

// The length varies with the history, so the record has a Layout() and no kSize: a head of 7 + 11
// + 8 = 26 bytes, then the list of 24-byte history rows. The next holding starts only after the
// last of them.
struct TFundTZMX_Top10Rec {
    TTextField<7> Spare;
    TTextField<11> Name;
    double NetShare = 0;  // % of the fund's net value
    std::vector<TFundTZMX_StockHis> History;
    // The tuple holds pointers to members, not values, so it can be evaluated at compile time
    // without a record and serves any record of this type.
    static constexpr auto Layout() {
        return std::tuple{&TFundTZMX_Top10Rec::Spare, &TFundTZMX_Top10Rec::Name, &TFundTZMX_Top10Rec::NetShare,
                          List16(&TFundTZMX_Top10Rec::History)};
    }
    // The spare bytes and the history rows take part too, so two rows that look alike on a page
    // can still be unequal. A NaN in NetShare makes a record unequal even to itself.
    bool operator==(const TFundTZMX_Top10Rec&) const = default;
};

// The two texts fill 11 + 13 = 24 bytes, which puts the first of the five doubles at byte 24 and
// the end at 24 + 40 = 64.
struct TFundTZMX_Stock {  // 64 bytes
    TTextField<11> Name;
    TTextField<13> Code;
    double MarketValue = 0;  // 万元
    double NetShare = 0;     // %
    double Holding = 0;      // 万股/张
    double FloatShare = 0;   // 0 or less shows "-"
    double TotalShare = 0;   // 0 or less shows "-"; 0 (within 1e-12) marks a bond
    static constexpr std::size_t kSize = 64;
    // The tolerance works on both sides of zero, but the limit itself is outside: 5e-13 is a bond,
    // 1e-12 is not. A negative total such as -1 shows "-" and still is no bond, so do not replace
    // this test by the "0 or less" rule. A default record counts as a bond.
    bool IsBond() const { return std::fabs(TotalShare) < 1e-12; }
    F10_FIELDS(TFundTZMX_Stock, &TFundTZMX_Stock::Name, &TFundTZMX_Stock::Code, &TFundTZMX_Stock::MarketValue,
               &TFundTZMX_Stock::NetShare, &TFundTZMX_Stock::Holding, &TFundTZMX_Stock::FloatShare,
               &TFundTZMX_Stock::TotalShare);
};
VELMORA_RECORD_SIZE(TFundTZMX_Stock, 64);

// After a head of 8 bytes come two lists. The rows of Top10 vary in length, so the place of
// Holdings is known only once all of Top10 has been read.
struct TFundTZMXData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundTZMX_Top10Rec> Top10;
    std::vector<TFundTZMX_Stock> Holdings;
    static constexpr auto Layout() {
        return std::tuple{&TFundTZMXData::Stamp, &TFundTZMXData::Spare, List16(&TFundTZMXData::Top10),
                          List16(&TFundTZMXData::Holdings)};
    }
    bool operator==(const TFundTZMXData&) const = default;
};

// ---- Class 23: net values (kind 32 a year, kind 31 the trend); the date list holds years ------

struct TFundJJJZ_List {  // 12 bytes
    std::uint32_t Date = 0;
    float UnitValue = 0;   // 单位净值; on the money-fund page the income per 10,000 units
    float TotalValue = 0;  // 累计净值; on the money-fund page the seven-day annualised yield
    static constexpr std::size_t kSize = 12;
    F10_FIELDS(TFundJJJZ_List, &TFundJJJZ_List::Date, &TFundJJJZ_List::UnitValue, &TFundJJJZ_List::TotalValue);
};
VELMORA_RECORD_SIZE(TFundJJJZ_List, 12);

// The head is 4 + 1 + 2 = 7 bytes, so the list begins at an odd place in the file. The members
// have to be read one by one; copying the struct as a block would bring in the compiler's padding.
struct TFundJJJZData {
    // The rows decide whether there is data, not this stamp: a stamp above 0 over an empty list
    // still means none.
    std::uint32_t Stamp = 0;
    std::uint8_t Spare1 = 0;
    std::uint16_t Spare2 = 0;
    std::vector<TFundJJJZ_List> Values;  // none: the file holds no data
    static constexpr auto Layout() {
        return std::tuple{&TFundJJJZData::Stamp, &TFundJJJZData::Spare1, &TFundJJJZData::Spare2,
                          List16(&TFundJJJZData::Values)};
    }
    bool operator==(const TFundJJJZData&) const = default;
};

// As the earliest date stands last, a chart in time order starts from back(), not from front().
struct TFundJJJZ_Trend {  // 16 bytes; the last row of a series is its earliest date
    std::uint32_t Date = 0;
    float TotalValue = 0;
    double IndexClose = 0;  // Shanghai composite
    static constexpr std::size_t kSize = 16;
    F10_FIELDS(TFundJJJZ_Trend, &TFundJJJZ_Trend::Date, &TFundJJJZ_Trend::TotalValue, &TFundJJJZ_Trend::IndexClose);
};
VELMORA_RECORD_SIZE(TFundJJJZ_Trend, 16);

// The second spare is four bytes here and two in the yearly record, so the head is 4 + 1 + 4 = 9
// bytes against 7. The two files cannot share a layout.
struct TFundJJJZ_TrendData {
    std::uint32_t Stamp = 0;
    std::uint8_t Spare1 = 0;
    std::uint32_t Spare2 = 0;
    // The three series have the same type, so swapping two of them in Layout() would compile and
    // silently exchange their rows. Each is a list of its own and may be empty, so check before
    // taking back() for the earliest row.
    std::vector<TFundJJJZ_Trend> Daily, Weekly, Monthly;
    static constexpr auto Layout() {
        return std::tuple{&TFundJJJZ_TrendData::Stamp, &TFundJJJZ_TrendData::Spare1, &TFundJJJZ_TrendData::Spare2,
                          List16(&TFundJJJZ_TrendData::Daily), List16(&TFundJJJZ_TrendData::Weekly),
                          List16(&TFundJJJZ_TrendData::Monthly)};
    }
    bool operator==(const TFundJJJZ_TrendData&) const = default;
};

// ---- Class 24: premium and discount (kind 34 a year, kind 33 the trend); years in the date list

struct TFundSTSL_List {  // 20 bytes
    std::uint32_t Date = 0;
    float NetValue = 0;
    float Price = 0;
    // The premium and its rate are taken as stored. Nothing here works them out again from Price
    // and NetValue, so a net value of 0 causes no division in this record.
    float Premium = 0;
    float PremiumRate = 0;  // %
    static constexpr std::size_t kSize = 20;
    F10_FIELDS(TFundSTSL_List, &TFundSTSL_List::Date, &TFundSTSL_List::NetValue, &TFundSTSL_List::Price,
               &TFundSTSL_List::Premium, &TFundSTSL_List::PremiumRate);
};
VELMORA_RECORD_SIZE(TFundSTSL_List, 20);

// The spare is two bytes here and four in the trend record, so the list starts after 6 bytes here
// and after 8 there. Reading one file with the other's record would shift every row.
struct TFundSTSLData {
    std::uint32_t Stamp = 0;
    std::uint16_t Spare = 0;
    std::vector<TFundSTSL_List> Rows;
    static constexpr auto Layout() {
        return std::tuple{&TFundSTSLData::Stamp, &TFundSTSLData::Spare, List16(&TFundSTSLData::Rows)};
    }
    bool operator==(const TFundSTSLData&) const = default;
};

// This is the yearly row without its two premium figures: 20 - 8 = 12 bytes. Code that derives a
// rate from these rows has to catch a NetValue of 0 before dividing by it.
struct TFundSTSL_Trend {  // 12 bytes
    std::uint32_t Date = 0;
    float NetValue = 0;
    float Price = 0;
    static constexpr std::size_t kSize = 12;
    F10_FIELDS(TFundSTSL_Trend, &TFundSTSL_Trend::Date, &TFundSTSL_Trend::NetValue, &TFundSTSL_Trend::Price);
};
VELMORA_RECORD_SIZE(TFundSTSL_Trend, 12);

// There is no daily series, unlike in the net value trend, so code shared by the two trend pages
// cannot count on a Daily member.
struct TFundSTSL_TrendData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundSTSL_Trend> Weekly, Monthly;
    static constexpr auto Layout() {
        return std::tuple{&TFundSTSL_TrendData::Stamp, &TFundSTSL_TrendData::Spare, List16(&TFundSTSL_TrendData::Weekly),
                          List16(&TFundSTSL_TrendData::Monthly)};
    }
    bool operator==(const TFundSTSL_TrendData&) const = default;
};

// ---- Class 25, kind 35: industry allocation --------------------------------------------------

struct TFundHYTZ_Top10 {  // 56 bytes
    // The name is 52 bytes wide here and 51 in TFundHYTZ_ListRec. TTextField<52> and
    // TTextField<51> are different types, so matching an industry between the two lists means
    // comparing their texts.
    TTextField<52> Industry;
    float NetShare = 0;
    static constexpr std::size_t kSize = 56;
    F10_FIELDS(TFundHYTZ_Top10, &TFundHYTZ_Top10::Industry, &TFundHYTZ_Top10::NetShare);
};
VELMORA_RECORD_SIZE(TFundHYTZ_Top10, 56);

struct TFundHYTZ_Proportion {  // 8 bytes
    std::uint32_t Date = 0;
    float NetShare = 0;
    static constexpr std::size_t kSize = 8;
    F10_FIELDS(TFundHYTZ_Proportion, &TFundHYTZ_Proportion::Date, &TFundHYTZ_Proportion::NetShare);
};
VELMORA_RECORD_SIZE(TFundHYTZ_Proportion, 8);

// Drawing from a base in the last row needs at least one row, so test for an empty list first. If
// the lines are scaled by division, a base value of 0 has to be caught as well.
struct TFundHYTZ_Trend {  // 12 bytes; the last row is the base of both lines
    std::uint32_t Date = 0;
    float IndustryShare = 0;
    float NetValue = 0;
    static constexpr std::size_t kSize = 12;
    F10_FIELDS(TFundHYTZ_Trend, &TFundHYTZ_Trend::Date, &TFundHYTZ_Trend::IndustryShare, &TFundHYTZ_Trend::NetValue);
};
VELMORA_RECORD_SIZE(TFundHYTZ_Trend, 12);

// The head takes 51 + 8 + 4 + 21 + 4 + 8 = 96 bytes, followed by two lists. MarketValue lies at
// byte 51, where an aligned struct would not have it, so the members are filled one at a time.
struct TFundHYTZ_ListRec {
    TTextField<51> Industry;
    double MarketValue = 0;  // 万元
    float NetShare = 0;
    TTextField<21> Change;
    float NetShareChange = 0;
    double MarketValueChange = 0;
    std::vector<TFundHYTZ_Proportion> History;
    // This list is counted apart from History, so the two may differ in length and must not be
    // walked with one index.
    std::vector<TFundHYTZ_Trend> Trend;
    static constexpr auto Layout() {
        return std::tuple{&TFundHYTZ_ListRec::Industry,       &TFundHYTZ_ListRec::MarketValue,
                          &TFundHYTZ_ListRec::NetShare,       &TFundHYTZ_ListRec::Change,
                          &TFundHYTZ_ListRec::NetShareChange, &TFundHYTZ_ListRec::MarketValueChange,
                          List16(&TFundHYTZ_ListRec::History), List16(&TFundHYTZ_ListRec::Trend)};
    }
    bool operator==(const TFundHYTZ_ListRec&) const = default;
};

// Each industry is read through its own Layout(), including its two inner lists. There is no row
// size to step by, so a wrong width in TFundHYTZ_ListRec would displace every industry after the
// first.
struct TFundHYTZData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundHYTZ_Top10> Top10;
    std::vector<TFundHYTZ_ListRec> Industries;
    static constexpr auto Layout() {
        return std::tuple{&TFundHYTZData::Stamp, &TFundHYTZData::Spare, List16(&TFundHYTZData::Top10),
                          List16(&TFundHYTZData::Industries)};
    }
    bool operator==(const TFundHYTZData&) const = default;
};

// ---- Class 26, kind 36: balance sheet, one 320-byte block ------------------------------------

struct TFundZCFZData {
    // This stamp is signed, unlike those of the records with lists, so a test for above 0 needs no
    // cast.
    std::int32_t Stamp = 0;
    std::uint32_t Spare = 0;
    // The 21 values fill bytes 8 to 175. The total of the assets is not the last of them: it has
    // index 19, and index 20 holds the fund's net asset value.
    std::array<double, 21> Assets{};       // 银行存款 .. 资产总计, *基金资产净值
    // Here too the last value stands apart: index 17 is the net value per unit, after the grand
    // total at index 16. Adding up the whole array would mix items, totals and a per-unit figure.
    // The sizes give 8 + 168 + 144 = 320.
    std::array<double, 18> Liabilities{};  // 应付账款 .. 负债及持有人权益合计, *基金单位净值
    static constexpr std::size_t kSize = 320;
    F10_FIELDS(TFundZCFZData, &TFundZCFZData::Stamp, &TFundZCFZData::Spare, &TFundZCFZData::Assets,
               &TFundZCFZData::Liabilities);
};
VELMORA_RECORD_SIZE(TFundZCFZData, 320);

// ---- Class 27, kind 37: income statement, one 728-byte block ---------------------------------

struct TFundLRFPRow {
    // The two years of a line lie side by side in the file, not in two separate columns. Counting
    // from 0, row n starts at byte 8 + 16 * n, so row 2 has ThisYear at byte 40 and LastYear at
    // byte 48.
    double ThisYear = 0;
    double LastYear = 0;
    static constexpr std::size_t kSize = 16;
    F10_FIELDS(TFundLRFPRow, &TFundLRFPRow::ThisYear, &TFundLRFPRow::LastYear);
};
VELMORA_RECORD_SIZE(TFundLRFPRow, 16);

struct TFundLRFPData {
    std::int32_t Stamp = 0;
    std::uint32_t Spare = 0;
    // A row carries no caption, only its index from 0 to 44, so the captions of a page must keep
    // exactly this order. The block size fixes the count: 8 + 45 * 16 = 728.
    std::array<TFundLRFPRow, 45> Rows{};  // 一、收入 .. 期末基金未分配净收益
    static constexpr std::size_t kSize = 728;
    F10_FIELDS(TFundLRFPData, &TFundLRFPData::Stamp, &TFundLRFPData::Spare, &TFundLRFPData::Rows);
};
VELMORA_RECORD_SIZE(TFundLRFPData, 728);

// ---- Class 28, kind 38: trading statistics ---------------------------------------------------

struct TFundCPTJ_Band {  // an amount (万元) and its share (%)
    double Amount = 0;
    double Ratio = 0;
    static constexpr std::size_t kSize = 16;
    F10_FIELDS(TFundCPTJ_Band, &TFundCPTJ_Band::Amount, &TFundCPTJ_Band::Ratio);
};
VELMORA_RECORD_SIZE(TFundCPTJ_Band, 16);

struct TFundCPTJ {  // 184 bytes
    // After these 104 bytes band n starts at 104 + 16 * n, and the fifth ends at 104 + 80 = 184.
    // By its caption the first band joins shares and government bonds, which the next two give
    // apart, so the five amounts are not to be added up.
    TTextField<104> Venue;
    // 股票国债成交, 股票成交, 国债成交, 回购成交, 佣金
    std::array<TFundCPTJ_Band, 5> Bands{};
    static constexpr std::size_t kSize = 184;
    F10_FIELDS(TFundCPTJ, &TFundCPTJ::Venue, &TFundCPTJ::Bands);
};
VELMORA_RECORD_SIZE(TFundCPTJ, 184);

// The rows have one size, so three venues take 3 * 184 = 552 bytes of the list.
struct TFundCPTJData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundCPTJ> Rows;
    static constexpr auto Layout() {
        return std::tuple{&TFundCPTJData::Stamp, &TFundCPTJData::Spare, List16(&TFundCPTJData::Rows)};
    }
    bool operator==(const TFundCPTJData&) const = default;
};

// ---- Class 29, kind 39: share structure ------------------------------------------------------

struct TFundFEJG {  // 168 bytes, one change each
    std::uint32_t Date = 0;
    // This word brings the first double to byte 8. The seven amounts then end at byte 63, and
    // Reason fills bytes 64 to 167.
    std::uint32_t Spare = 0;
    // The total and its parts are stored side by side and nothing here checks that they agree, so
    // a sum made from the parts may differ from this figure.
    double Total = 0;               // 万份
    double Tradable = 0;
    double SponsorTradable = 0;
    double Public = 0;
    double Insurers = 0;
    double NonTradable = 0;
    double SponsorNonTradable = 0;
    TTextField<104> Reason;
    static constexpr std::size_t kSize = 168;
    F10_FIELDS(TFundFEJG, &TFundFEJG::Date, &TFundFEJG::Spare, &TFundFEJG::Total, &TFundFEJG::Tradable,
               &TFundFEJG::SponsorTradable, &TFundFEJG::Public, &TFundFEJG::Insurers, &TFundFEJG::NonTradable,
               &TFundFEJG::SponsorNonTradable, &TFundFEJG::Reason);
};
VELMORA_RECORD_SIZE(TFundFEJG, 168);

// No spare word follows this stamp, in contrast to the trading statistics, so the list begins at
// byte 4 rather than byte 8.
struct TFundFEJGData {
    std::uint32_t Stamp = 0;
    std::vector<TFundFEJG> Changes;
    static constexpr auto Layout() { return std::tuple{&TFundFEJGData::Stamp, List16(&TFundFEJGData::Changes)}; }
    bool operator==(const TFundFEJGData&) const = default;
};

// ---- Class 30, kind 40: dividends ------------------------------------------------------------

struct TFundFHSP {  // 64 bytes; amounts per ten units
    TTextField<24> Year;
    double Proposed = 0;
    double Paid = 0;
    double Accumulated = 0;
    // The dates are signed here and unsigned in the net value rows. Comparing the two kinds
    // directly converts the signed one, so -1 would become 4294967295 and count as the latest
    // date.
    std::int32_t RecordDate = 0;
    std::int32_t ExDate = 0;
    std::int32_t NoticeDate = 0;
    // The fields before it use 24 + 3 * 8 + 3 * 4 = 60 bytes, but rows are 64 bytes apart. Without
    // this word the second row would be read 4 bytes too early and the third 8 bytes too early.
    std::uint32_t Spare = 0;
    static constexpr std::size_t kSize = 64;
    F10_FIELDS(TFundFHSP, &TFundFHSP::Year, &TFundFHSP::Proposed, &TFundFHSP::Paid, &TFundFHSP::Accumulated,
               &TFundFHSP::RecordDate, &TFundFHSP::ExDate, &TFundFHSP::NoticeDate, &TFundFHSP::Spare);
};
VELMORA_RECORD_SIZE(TFundFHSP, 64);

struct TFundFHSPData {
    std::uint32_t Stamp = 0;
    std::vector<TFundFHSP> Dividends;
    static constexpr auto Layout() { return std::tuple{&TFundFHSPData::Stamp, List16(&TFundFHSPData::Dividends)}; }
    bool operator==(const TFundFHSPData&) const = default;
};

// ---- Class 31, kind 41: financial indicators, one 120-byte block -----------------------------

struct TFundCWZBData {
    // The three groups share one array with no mark between them, so a page finds its figures by
    // index: the two asset figures are Values[12] and Values[13]. Units change from one value to
    // the next, so no single number format fits the whole array.
    std::int32_t Stamp = 0;
    std::uint32_t Spare = 0;
    // 净收益(万元) .. 单位可分配净收益(元) (income), 资产净值(万元) .. 累计净值增长率 (net value),
    // 资产总值(万元), 股东权益比例 (assets)
    std::array<double, 14> Values{};
    static constexpr std::size_t kSize = 120;
    F10_FIELDS(TFundCWZBData, &TFundCWZBData::Stamp, &TFundCWZBData::Spare, &TFundCWZBData::Values);
};
VELMORA_RECORD_SIZE(TFundCWZBData, 120);

// ---- Class 32, kind 42: sponsors -------------------------------------------------------------

struct TFundFQR {
    TTextField<101> Name;
    TTextField<21> LegalRepresentative;
    double Holding = 0;  // 万份
    float Share = 0;     // %
    // This and Spare2 cover bytes 134 to 145, between Share and Profile. Both must stay in
    // Layout(), or the count of the profile text would be taken from these bytes.
    std::uint64_t Spare1 = 0;
    std::uint32_t Spare2 = 0;
    std::string Profile;
    static constexpr auto Layout() {
        return std::tuple{&TFundFQR::Name,  &TFundFQR::LegalRepresentative, &TFundFQR::Holding, &TFundFQR::Share,
                          &TFundFQR::Spare1, &TFundFQR::Spare2, Counted32(&TFundFQR::Profile)};
    }
    bool operator==(const TFundFQR&) const = default;
};

// A sponsor is a head of 146 bytes and a text of its own length. The third sponsor is therefore
// reached only by reading the first two, never by multiplying a row size.
struct TFundFQRData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundFQR> Sponsors;
    static constexpr auto Layout() {
        return std::tuple{&TFundFQRData::Stamp, &TFundFQRData::Spare, List16(&TFundFQRData::Sponsors)};
    }
    bool operator==(const TFundFQRData&) const = default;
};

// ---- Class 33, kind 43: custodian ------------------------------------------------------------

struct TFundTGR_Fund {  // 159 bytes
    TTextField<101> Company;
    TTextField<51> FundName;
    TTextField<7> FundCode;
    // The record holds texts alone and needs no filling, so the odd size is right: 101 + 51 + 7 =
    // 159, and rows start at 0, 159 and 318.
    static constexpr std::size_t kSize = 159;
    F10_FIELDS(TFundTGR_Fund, &TFundTGR_Fund::Company, &TFundTGR_Fund::FundName, &TFundTGR_Fund::FundCode);
};
VELMORA_RECORD_SIZE(TFundTGR_Fund, 159);

// The fixed part, from the stamp to the post code, is 390 bytes long, with Capital at bytes 130 to
// 137. Profile has any length, so Funds has no fixed place and can only be read after the text.
struct TFundTGRData {
    std::uint32_t Stamp = 0;
    TTextField<101> Name;
    std::int32_t FoundingDate = 0;
    TTextField<21> LegalRepresentative;
    double Capital = 0;  // 亿元
    TTextField<101> Address;
    TTextField<21> Head;
    TTextField<21> Contact;
    TTextField<51> Phone;
    TTextField<51> Fax;
    TTextField<7> PostCode;
    std::string Profile;
    std::vector<TFundTGR_Fund> Funds;
    static constexpr auto Layout() {
        return std::tuple{&TFundTGRData::Stamp,   &TFundTGRData::Name,    &TFundTGRData::FoundingDate,
                          &TFundTGRData::LegalRepresentative,             &TFundTGRData::Capital,
                          &TFundTGRData::Address, &TFundTGRData::Head,    &TFundTGRData::Contact,
                          &TFundTGRData::Phone,   &TFundTGRData::Fax,     &TFundTGRData::PostCode,
                          Counted32(&TFundTGRData::Profile),              List16(&TFundTGRData::Funds)};
    }
    bool operator==(const TFundTGRData&) const = default;
};

// ---- Class 34, kind 44: management company ---------------------------------------------------

// Kept in the record's order (name, legal representative, general manager, founding date, capital,
// address, contact, telephone, fax, post code, e-mail, text); Layout() gives the file's.
struct TFundGLRData {
    std::uint32_t Stamp = 0;
    TTextField<101> Name;
    TTextField<21> LegalRepresentative;
    // In the file this text comes only after Address, at byte 239. Positional initialisers follow
    // the declaration and not Layout(), so name the members when building a record by hand.
    TTextField<21> GeneralManager;
    std::int32_t FoundingDate = 0;
    double Capital = 0;  // 亿元
    TTextField<101> Address;
    TTextField<21> Contact;
    TTextField<51> Phone;
    TTextField<51> Fax;
    TTextField<7> PostCode;
    TTextField<81> Email;
    std::string Profile;
    // Reading in declared order would go wrong right after Name: byte 105 starts the four-byte
    // founding date, not the 21-byte legal representative. Email and PostCode also change places,
    // with 81 bytes before 7. The counted text begins at byte 471.
    static constexpr auto Layout() {
        return std::tuple{&TFundGLRData::Stamp,   &TFundGLRData::Name,           &TFundGLRData::FoundingDate,
                          &TFundGLRData::LegalRepresentative,                    &TFundGLRData::Capital,
                          &TFundGLRData::Address, &TFundGLRData::GeneralManager, &TFundGLRData::Contact,
                          &TFundGLRData::Phone,   &TFundGLRData::Fax,            &TFundGLRData::Email,
                          &TFundGLRData::PostCode, Counted32(&TFundGLRData::Profile)};
    }
    bool operator==(const TFundGLRData&) const = default;
};

// ---- Class 35, kind 45: fund managers --------------------------------------------------------

struct TFundJJJL {
    TTextField<21> Name;
    std::int32_t StartDate = 0;
    std::int32_t EndDate = 0;
    // A GBK character takes two bytes, so next to its length prefix this field has room for one
    // character at most.
    TTextField<3> Sex;
    std::int32_t Birth = 0;  // shown as a plain number
    TTextField<11> Education;
    TTextField<21> Nationality;
    std::string Resume;
    // The fixed part is 21 + 4 + 4 + 3 + 4 + 11 + 21 = 68 bytes, with Birth at byte 32. The résumé
    // then sets the length of the row, so a manager's place depends on the texts before it.
    static constexpr auto Layout() {
        return std::tuple{&TFundJJJL::Name, &TFundJJJL::StartDate, &TFundJJJL::EndDate,     &TFundJJJL::Sex,
                          &TFundJJJL::Birth, &TFundJJJL::Education, &TFundJJJL::Nationality, Counted32(&TFundJJJL::Resume)};
    }
    bool operator==(const TFundJJJL&) const = default;
};

struct TFundJJJLData {
    std::uint32_t Stamp = 0;
    std::vector<TFundJJJL> Managers;
    static constexpr auto Layout() { return std::tuple{&TFundJJJLData::Stamp, List16(&TFundJJJLData::Managers)}; }
    bool operator==(const TFundJJJLData&) const = default;
};

// ---- Class 36, kind 46: holding changes ------------------------------------------------------

struct TFundCCTZ {  // 104 bytes
    TTextField<41> Name;
    TTextField<7> Code;
    // A byte can hold 2 to 255 as well, so test for 0 and for 1 separately; treating everything
    // but 0 as a bond would show rows that do not belong on the page.
    std::uint8_t Kind = 0;  // 0 a stock (listed first), 1 a bond; other kinds are not shown
    TTextField<23> ChangeType;
    // The four fields before it take 41 + 7 + 1 + 23 = 72 bytes, so this double needs no filler in
    // front of it.
    double HoldingChange = 0;  // 万股/张
    float ChangeRate = 0;
    std::uint32_t Spare1 = 0;  // bytes 84-87: the layout names nothing there
    double ValueChange = 0;    // 万元
    float NetShareChange = 0;
    std::uint32_t Spare2 = 0;
    static constexpr std::size_t kSize = 104;
    F10_FIELDS(TFundCCTZ, &TFundCCTZ::Name, &TFundCCTZ::Code, &TFundCCTZ::Kind, &TFundCCTZ::ChangeType,
               &TFundCCTZ::HoldingChange, &TFundCCTZ::ChangeRate, &TFundCCTZ::Spare1, &TFundCCTZ::ValueChange,
               &TFundCCTZ::NetShareChange, &TFundCCTZ::Spare2);
};
VELMORA_RECORD_SIZE(TFundCCTZ, 104);

// Changes arrives with the stocks before the bonds. A sort by another column breaks that order
// unless Kind stays the first key.
struct TFundCCTZData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TFundCCTZ> Changes;
    static constexpr auto Layout() {
        return std::tuple{&TFundCCTZData::Stamp, &TFundCCTZData::Spare, List16(&TFundCCTZData::Changes)};
    }
    bool operator==(const TFundCCTZData&) const = default;
};

// ---- Class 37, kind 47: asset allocation -----------------------------------------------------

struct TFundZCTZ_WorthTrend {  // 24 bytes; the last row is the base of both lines
    std::uint32_t Date = 0;
    std::uint32_t Spare = 0;
    double NetAssets = 0;
    double IndexClose = 0;  // Shanghai composite
    static constexpr std::size_t kSize = 24;
    F10_FIELDS(TFundZCTZ_WorthTrend, &TFundZCTZ_WorthTrend::Date, &TFundZCTZ_WorthTrend::Spare,
               &TFundZCTZ_WorthTrend::NetAssets, &TFundZCTZ_WorthTrend::IndexClose);
};
VELMORA_RECORD_SIZE(TFundZCTZ_WorthTrend, 24);

// The bytes are laid out as in TFundHYTZ_Proportion, yet the types are separate and the member is
// called Share, not NetShare, so rows of one cannot be passed for the other.
struct TFundZCTZ_Proportion {  // 8 bytes
    std::uint32_t Date = 0;
    float Share = 0;
    static constexpr std::size_t kSize = 8;
    F10_FIELDS(TFundZCTZ_Proportion, &TFundZCTZ_Proportion::Date, &TFundZCTZ_Proportion::Share);
};
VELMORA_RECORD_SIZE(TFundZCTZ_Proportion, 8);

// NetValue is a double here and a float in TFundHYTZ_Trend, which makes the row 16 bytes instead
// of 12. Code for both trends has to allow for either type.
struct TFundZCTZ_Trend {  // 16 bytes
    std::uint32_t Date = 0;
    float Share = 0;
    double NetValue = 0;
    static constexpr std::size_t kSize = 16;
    F10_FIELDS(TFundZCTZ_Trend, &TFundZCTZ_Trend::Date, &TFundZCTZ_Trend::Share, &TFundZCTZ_Trend::NetValue);
};
VELMORA_RECORD_SIZE(TFundZCTZ_Trend, 16);

// The record keeps the Single share before the Double total; the file has the total first.
struct TFundZCTZ_ListRec {
    TTextField<51> Item;
    float Share = 0;  // % of the net assets; also the pie slices
    double Total = 0;  // 万元
    TTextField<21> Change;
    float ShareChange = 0;
    double TotalChange = 0;
    std::vector<TFundZCTZ_Proportion> History;
    std::vector<TFundZCTZ_Trend> Trend;
    // Total is read from byte 51 and Share from byte 59. Taking them in declared order would fill
    // Share from the first half of the total and start Total four bytes late. The head ends at 51
    // + 8 + 4 + 21 + 4 + 8 = 96.
    static constexpr auto Layout() {
        return std::tuple{&TFundZCTZ_ListRec::Item,        &TFundZCTZ_ListRec::Total,
                          &TFundZCTZ_ListRec::Share,       &TFundZCTZ_ListRec::Change,
                          &TFundZCTZ_ListRec::ShareChange, &TFundZCTZ_ListRec::TotalChange,
                          List16(&TFundZCTZ_ListRec::History), List16(&TFundZCTZ_ListRec::Trend)};
    }
    bool operator==(const TFundZCTZ_ListRec&) const = default;
};

struct TFundZCTZData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    // Total in the asset rows has the same unit, so a Total of 250 against 1000 here corresponds
    // to a Share of 25. The share is stored as well, so a page need not divide and a value of 0
    // here does no harm to it.
    double NetAssets = 0;    // 万元
    double ValueChange = 0;  // 万元
    // These rows have a fixed 24 bytes, but their number varies, so Assets starts 24 bytes later
    // for each row in this list.
    std::vector<TFundZCTZ_WorthTrend> WorthTrend;
    std::vector<TFundZCTZ_ListRec> Assets;
    static constexpr auto Layout() {
        return std::tuple{&TFundZCTZData::Stamp,     &TFundZCTZData::Spare,
                          &TFundZCTZData::NetAssets, &TFundZCTZData::ValueChange,
                          List16(&TFundZCTZData::WorthTrend), List16(&TFundZCTZData::Assets)};
    }
    bool operator==(const TFundZCTZData&) const = default;
};

// ---- Class 39, kind 50: management company performance --------------------------------------

struct TFundGSYJ_Compare {  // 12 bytes: the date and the Single come first, 4 bytes no page reads after them
    std::uint32_t Date = 0;
    float AverageValue = 0;  // average unit net value of the company's funds
    // Without this word rows would be taken as 8 bytes long, and the second would start here, at
    // byte 8, instead of at byte 12.
    std::uint32_t Spare = 0;
    static constexpr std::size_t kSize = 12;
    F10_FIELDS(TFundGSYJ_Compare, &TFundGSYJ_Compare::Date, &TFundGSYJ_Compare::AverageValue, &TFundGSYJ_Compare::Spare);
};
VELMORA_RECORD_SIZE(TFundGSYJ_Compare, 12);

struct TFundGSYJ_List {  // 112 bytes
    // The same numbers mean stock and bond in TFundCCTZ::Kind, so the two fields must not share
    // constants.
    std::uint8_t Kind = 0;  // 0 closed-end, 1 open-end
    TTextField<51> Name;
    TTextField<12> Code;
    double Size = 0;  // 亿
    // These are bytes 72 to 79, which puts FoundingDate at byte 80. Spare2 then fills bytes 84 to
    // 87, so that UnitValue falls on byte 88.
    std::uint64_t Spare1 = 0;
    std::int32_t FoundingDate = 0;
    std::uint32_t Spare2 = 0;
    double UnitValue = 0;
    double Last3Months = 0;
    double LastYear = 0;
    static constexpr std::size_t kSize = 112;
    F10_FIELDS(TFundGSYJ_List, &TFundGSYJ_List::Kind, &TFundGSYJ_List::Name, &TFundGSYJ_List::Code,
               &TFundGSYJ_List::Size, &TFundGSYJ_List::Spare1, &TFundGSYJ_List::FoundingDate, &TFundGSYJ_List::Spare2,
               &TFundGSYJ_List::UnitValue, &TFundGSYJ_List::Last3Months, &TFundGSYJ_List::LastYear);
};
VELMORA_RECORD_SIZE(TFundGSYJ_List, 112);

struct TFundGSYJData {
    std::uint32_t Stamp = 0;
    TTextField<101> Company;
    // Both series have one type, so exchanging them in Layout() would compile and show each
    // average under the other's heading. They are separate lists and need not cover the same
    // dates.
    std::vector<TFundGSYJ_Compare> ClosedEnd, OpenEnd;
    // Unlike the averages, both kinds of fund stand in this one list, and only
    // TFundGSYJ_List::Kind tells them apart.
    std::vector<TFundGSYJ_List> Funds;
    static constexpr auto Layout() {
        return std::tuple{&TFundGSYJData::Stamp, &TFundGSYJData::Company, List16(&TFundGSYJData::ClosedEnd),
                          List16(&TFundGSYJData::OpenEnd), List16(&TFundGSYJData::Funds)};
    }
    bool operator==(const TFundGSYJData&) const = default;
};

// ---- Class 40, kind 51: first issue (documents: kind 52) -------------------------------------

struct TFundSCFXTitle {  // 108 bytes
    // This number leads to the text, in a content file of kind 52. The position of the row in the
    // list does not, so sorting or filtering the titles must carry the number along.
    std::int32_t DocumentNo = 0;
    TTextField<104> Title;
    static constexpr std::size_t kSize = 108;
    F10_FIELDS(TFundSCFXTitle, &TFundSCFXTitle::DocumentNo, &TFundSCFXTitle::Title);
};
VELMORA_RECORD_SIZE(TFundSCFXTitle, 108);

struct TFundSCFXData {
    // The field is unsigned, so a plain test for "0 or less" catches only 0. A value such as
    // 0xFFFFFFFF is below 0 only after a cast to a signed 32-bit number.
    std::uint32_t Stamp = 0;  // 0 or less: no data
    TTextField<21> FundType;
    float Price = 0;    // 元
    double Amount = 0;  // 亿份
    std::int32_t IssueDate = 0;
    std::int32_t ListingDate = 0;
    TTextField<101> Underwriter;
    TTextField<101> ListingSponsor;
    TTextField<41> Method;
    float LotRate = 0;  // %
    double Applicants = 0;
    double AppliedShares = 0;
    std::vector<TFundSCFXTitle> Documents;
    // The fixed part adds up to 308 bytes, and the list of 108-byte titles follows. IssueDate and
    // ListingDate have one type, as have Underwriter and ListingSponsor, so a swap within either
    // pair would still compile.
    static constexpr auto Layout() {
        return std::tuple{&TFundSCFXData::Stamp,       &TFundSCFXData::FundType,      &TFundSCFXData::Price,
                          &TFundSCFXData::Amount,      &TFundSCFXData::IssueDate,     &TFundSCFXData::ListingDate,
                          &TFundSCFXData::Underwriter, &TFundSCFXData::ListingSponsor, &TFundSCFXData::Method,
                          &TFundSCFXData::LotRate,     &TFundSCFXData::Applicants,    &TFundSCFXData::AppliedShares,
                          List16(&TFundSCFXData::Documents)};
    }
    bool operator==(const TFundSCFXData&) const = default;
};

// ---- Class 41, kind 53: expansion (documents: kind 54) ---------------------------------------

struct TFundJJKMInfo {  // 296 bytes, one expansion each
    std::int32_t Date = 0;
    float PlacingPrice = 0;
    float PlacingRatio = 0;
    std::int32_t RecordDate = 0;
    std::int32_t ExDate = 0;
    std::int32_t HolderPayStart = 0;
    std::int32_t HolderPayEnd = 0;
    std::int32_t ListingDate = 0;
    double Raised = 0;
    double PlacingCost = 0;
    double NetRaised = 0;
    TTextField<104> Underwriter;
    double HolderEntitled = 0;
    double HolderSubscribed = 0;
    float SponsorPrice = 0;
    // The four spare words each follow a four-byte field and bring the next double to a multiple
    // of 8. This one covers bytes 180 to 183 and puts SponsorEntitled at byte 184.
    std::uint32_t Spare1 = 0;
    double SponsorEntitled = 0;
    double SponsorSubscribed = 0;
    double SponsorRemainder = 0;
    std::int32_t SponsorPayStart = 0;
    std::int32_t SponsorPayEnd = 0;
    // The institutions' amount comes before their price, while the sponsors' price comes before
    // their amounts. This is the order of the file, so do not regroup the fields to look alike.
    double InstitutionSubscribed = 0;
    float InstitutionPrice = 0;
    std::int32_t InstitutionPayStart = 0;
    std::int32_t InstitutionPayEnd = 0;
    // Bytes 236 to 239: the three four-byte fields before it end at byte 236, and
    // UnderwriterRemainder has to start at byte 240.
    std::uint32_t Spare2 = 0;
    double UnderwriterRemainder = 0;
    std::int32_t UnderwriterPayStart = 0;
    std::int32_t UnderwriterPayEnd = 0;
    std::int32_t BaseDate = 0;
    std::uint32_t Spare3 = 0;
    double BaseShares = 0;
    std::int32_t ProspectusDate = 0;
    std::uint32_t Spare4 = 0;
    double PlacedTotal = 0;
    double GivenToHolders = 0;
    static constexpr std::size_t kSize = 296;
    // A swap of two neighbours of one type, such as RecordDate and ExDate, still compiles and
    // leaves the sum at 296, so the size does not reveal it. Compare this list with the
    // declarations after any change.
    F10_FIELDS(TFundJJKMInfo, &TFundJJKMInfo::Date, &TFundJJKMInfo::PlacingPrice, &TFundJJKMInfo::PlacingRatio,
               &TFundJJKMInfo::RecordDate, &TFundJJKMInfo::ExDate, &TFundJJKMInfo::HolderPayStart,
               &TFundJJKMInfo::HolderPayEnd, &TFundJJKMInfo::ListingDate, &TFundJJKMInfo::Raised,
               &TFundJJKMInfo::PlacingCost, &TFundJJKMInfo::NetRaised, &TFundJJKMInfo::Underwriter,
               &TFundJJKMInfo::HolderEntitled, &TFundJJKMInfo::HolderSubscribed, &TFundJJKMInfo::SponsorPrice,
               &TFundJJKMInfo::Spare1, &TFundJJKMInfo::SponsorEntitled, &TFundJJKMInfo::SponsorSubscribed,
               &TFundJJKMInfo::SponsorRemainder, &TFundJJKMInfo::SponsorPayStart, &TFundJJKMInfo::SponsorPayEnd,
               &TFundJJKMInfo::InstitutionSubscribed, &TFundJJKMInfo::InstitutionPrice,
               &TFundJJKMInfo::InstitutionPayStart, &TFundJJKMInfo::InstitutionPayEnd, &TFundJJKMInfo::Spare2,
               &TFundJJKMInfo::UnderwriterRemainder, &TFundJJKMInfo::UnderwriterPayStart,
               &TFundJJKMInfo::UnderwriterPayEnd, &TFundJJKMInfo::BaseDate, &TFundJJKMInfo::Spare3,
               &TFundJJKMInfo::BaseShares, &TFundJJKMInfo::ProspectusDate, &TFundJJKMInfo::Spare4,
               &TFundJJKMInfo::PlacedTotal, &TFundJJKMInfo::GivenToHolders);
};
VELMORA_RECORD_SIZE(TFundJJKMInfo, 296);

// A date stands between the number and the title, so the row is four bytes longer than
// TFundSCFXTitle and its title starts at byte 8 instead of byte 4.
struct TFundJJKMTitle {  // 112 bytes
    std::int32_t DocumentNo = 0;
    std::int32_t Date = 0;
    TTextField<104> Title;
    static constexpr std::size_t kSize = 112;
    F10_FIELDS(TFundJJKMTitle, &TFundJJKMTitle::DocumentNo, &TFundJJKMTitle::Date, &TFundJJKMTitle::Title);
};
VELMORA_RECORD_SIZE(TFundJJKMTitle, 112);

// The two lists are independent: a title names no expansion, so equal positions in Expansions and
// Documents do not belong together.
struct TFundJJKMData {
    std::uint32_t Stamp = 0;
    std::vector<TFundJJKMInfo> Expansions;
    std::vector<TFundJJKMTitle> Documents;
    static constexpr auto Layout() {
        return std::tuple{&TFundJJKMData::Stamp, List16(&TFundJJKMData::Expansions), List16(&TFundJJKMData::Documents)};
    }
    bool operator==(const TFundJJKMData&) const = default;
};

// ---- Class 42, kind 55: cross holdings of a management company -------------------------------

struct TFundGSCC_Detail {  // 88 bytes
    TTextField<56> Fund;
    double Holding = 0;  // 万
    float Ratio = 0;     // of the A shares
    std::uint32_t Spare1 = 0;  // bytes 68-71: the layout names nothing there
    double Change = 0;
    float ChangeRatio = 0;
    // The fields in use end at byte 84 and rows are 88 bytes apart, so this word keeps the next
    // fund's name in its place.
    std::uint32_t Spare2 = 0;
    static constexpr std::size_t kSize = 88;
    F10_FIELDS(TFundGSCC_Detail, &TFundGSCC_Detail::Fund, &TFundGSCC_Detail::Holding, &TFundGSCC_Detail::Ratio,
               &TFundGSCC_Detail::Spare1, &TFundGSCC_Detail::Change, &TFundGSCC_Detail::ChangeRatio,
               &TFundGSCC_Detail::Spare2);
};
VELMORA_RECORD_SIZE(TFundGSCC_Detail, 88);

// Whatever the type is called, the number of these rows is not fixed at six: History is a counted
// list, so loop up to its size.
struct TFundGSCC_Last6 {  // 16 bytes
    std::uint32_t Date = 0;
    std::uint32_t Spare = 0;
    double Holding = 0;
    static constexpr std::size_t kSize = 16;
    F10_FIELDS(TFundGSCC_Last6, &TFundGSCC_Last6::Date, &TFundGSCC_Last6::Spare, &TFundGSCC_Last6::Holding);
};
VELMORA_RECORD_SIZE(TFundGSCC_Last6, 16);

// The four figures are the same as in TFundGSCC_Detail but stand without spare words, so they take
// 8 + 4 + 8 + 4 = 24 bytes here and 32 there. Ratio is at byte 59 and Change at byte 63, and the
// head ends at byte 75.
struct TFundGSCC_StockRec {
    TTextField<51> Share;
    double Holding = 0;  // 万
    float Ratio = 0;
    double Change = 0;
    float ChangeRatio = 0;
    std::vector<TFundGSCC_Detail> Funds;
    std::vector<TFundGSCC_Last6> History;
    static constexpr auto Layout() {
        return std::tuple{&TFundGSCC_StockRec::Share,  &TFundGSCC_StockRec::Holding,
                          &TFundGSCC_StockRec::Ratio,  &TFundGSCC_StockRec::Change,
                          &TFundGSCC_StockRec::ChangeRatio, List16(&TFundGSCC_StockRec::Funds),
                          List16(&TFundGSCC_StockRec::History)};
    }
    bool operator==(const TFundGSCC_StockRec&) const = default;
};

// Three levels are nested: the company, its shares, and the funds and history of each share. A
// share is read to the end of both inner lists before the next one starts. The company's own head
// is 4 + 4 + 101 = 109 bytes.
struct TFundGSCCData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    TTextField<101> Company;
    std::vector<TFundGSCC_StockRec> Shares;
    static constexpr auto Layout() {
        return std::tuple{&TFundGSCCData::Stamp, &TFundGSCCData::Spare, &TFundGSCCData::Company,
                          List16(&TFundGSCCData::Shares)};
    }
    bool operator==(const TFundGSCCData&) const = default;
};

// ---- Class 43, kind 56: fund profile ---------------------------------------------------------

struct TFundJJGKBlockA {  // body offsets 4-391
    TTextField<51> ShortName;
    TTextField<7> Code;
    TTextField<21> FundType;
    TTextField<21> Style;
    float NetValue = 0;
    float TotalValue = 0;
    float PremiumRate = 0;
    float Dividends = 0;
    float MinRedemption = 0;
    std::int32_t RedemptionStart = 0;
    float MaxSubscriptionFee = 0;
    float MaxRedemptionFee = 0;
    TTextField<256> LatestDividend;
    // Four texts take 100 bytes, eight four-byte numbers 32, and the dividend text 256, which
    // makes 388. Starting after the four-byte stamp, the block ends at body byte 391.
    static constexpr std::size_t kSize = 388;
    F10_FIELDS(TFundJJGKBlockA, &TFundJJGKBlockA::ShortName, &TFundJJGKBlockA::Code, &TFundJJGKBlockA::FundType,
               &TFundJJGKBlockA::Style, &TFundJJGKBlockA::NetValue, &TFundJJGKBlockA::TotalValue,
               &TFundJJGKBlockA::PremiumRate, &TFundJJGKBlockA::Dividends, &TFundJJGKBlockA::MinRedemption,
               &TFundJJGKBlockA::RedemptionStart, &TFundJJGKBlockA::MaxSubscriptionFee,
               &TFundJJGKBlockA::MaxRedemptionFee, &TFundJJGKBlockA::LatestDividend);
};
VELMORA_RECORD_SIZE(TFundJJGKBlockA, 388);

struct TFundJJGKBlockB {  // body offsets 392-1879
    TTextField<101> Name;
    TTextField<101> Address;
    TTextField<101> Company;
    TTextField<7> PostCode;
    TTextField<11> Exchange;
    TTextField<21> Contact;
    TTextField<81> Email;
    TTextField<51> Phone;
    TTextField<51> Fax;
    // The nine texts before it take 525 bytes. These three bring ManagementFee to byte 528 of the
    // block, body offset 920.
    std::array<std::uint8_t, 3> Spare1{};
    float ManagementFee = 0;
    float CustodyFee = 0;
    std::int32_t IssueDate = 0;
    std::int32_t ListingDate = 0;
    TTextField<41> IssueMethod;
    // Together with IssueMethod this gives 41 + 103 = 144 bytes, so IssueShares starts at 544 +
    // 144 = 688 within the block. Changing the width would move every field after it.
    TTextField<103> IssueTarget;
    double IssueShares = 0;  // 亿
    double Raised = 0;       // 亿
    double IssueCost = 0;    // 万
    std::int32_t Duration = 0;  // shown as a plain number
    std::int32_t FoundingDate = 0;
    std::int32_t ExpiryDate = 0;
    TTextField<256> Sponsors;
    TTextField<101> Custodian;
    TTextField<101> IssueCoordinator;
    TTextField<101> Lawyers;
    TTextField<101> ListingSponsor;
    // Three bytes wider than the four names before it, which brings the block from byte 1384 to
    // its end at 1488.
    TTextField<104> Accountants;
    static constexpr std::size_t kSize = 1488;
    F10_FIELDS(TFundJJGKBlockB, &TFundJJGKBlockB::Name, &TFundJJGKBlockB::Address, &TFundJJGKBlockB::Company,
               &TFundJJGKBlockB::PostCode, &TFundJJGKBlockB::Exchange, &TFundJJGKBlockB::Contact,
               &TFundJJGKBlockB::Email, &TFundJJGKBlockB::Phone, &TFundJJGKBlockB::Fax, &TFundJJGKBlockB::Spare1,
               &TFundJJGKBlockB::ManagementFee, &TFundJJGKBlockB::CustodyFee, &TFundJJGKBlockB::IssueDate,
               &TFundJJGKBlockB::ListingDate, &TFundJJGKBlockB::IssueMethod, &TFundJJGKBlockB::IssueTarget,
               &TFundJJGKBlockB::IssueShares, &TFundJJGKBlockB::Raised, &TFundJJGKBlockB::IssueCost,
               &TFundJJGKBlockB::Duration, &TFundJJGKBlockB::FoundingDate, &TFundJJGKBlockB::ExpiryDate,
               &TFundJJGKBlockB::Sponsors, &TFundJJGKBlockB::Custodian, &TFundJJGKBlockB::IssueCoordinator,
               &TFundJJGKBlockB::Lawyers, &TFundJJGKBlockB::ListingSponsor, &TFundJJGKBlockB::Accountants);
};
VELMORA_RECORD_SIZE(TFundJJGKBlockB, 1488);

// The stamp and the two blocks have fixed sizes, so the first counted text always starts at 4 +
// 388 + 1488 = 1880. The places of the other two depend on the texts before them.
struct TFundJJGKData {
    std::uint32_t Stamp = 0;
    TFundJJGKBlockA A;
    TFundJJGKBlockB B;
    std::string InvestmentTarget;
    std::string InvestmentScope;
    std::string CompanyProfile;
    // Fields of the blocks are reached through A and B, but each block counts as one step in this
    // order. The three texts have the same type, so exchanging two of them would compile and put
    // one text under another's heading.
    static constexpr auto Layout() {
        return std::tuple{&TFundJJGKData::Stamp, &TFundJJGKData::A, &TFundJJGKData::B,
                          Counted32(&TFundJJGKData::InvestmentTarget), Counted32(&TFundJJGKData::InvestmentScope),
                          Counted32(&TFundJJGKData::CompanyProfile)};
    }
    bool operator==(const TFundJJGKData&) const = default;
};

// ---- Decoder classes -------------------------------------------------------------------------

struct TFundTZMXFile : TBodyFile<22, 30, TFundTZMXData>, TDatedFile {};

// The date list of the net values holds years; the data file of a year is "%s_<year>.F10".
struct TFundJJJZFile : TDatedFile {
    // Both files have class 23, and only the kind separates them: 32 for the year, 31 for the
    // trend. The number must go with the matching record, because the two bodies differ from byte
    // 5 on.
    static constexpr auto LoadList = &LoadBody<23, 32, TFundJJJZData>;
    static constexpr auto LoadTrend = &LoadBody<23, 31, TFundJJJZ_TrendData>;
    // The year and the trend are cleared separately, so clearing one leaves the other's rows in
    // place. A change of fund needs both.
    static constexpr auto ClearList = &ClearRecord<TFundJJJZData>;
    static constexpr auto ClearTrend = &ClearRecord<TFundJJJZ_TrendData>;
};
// Built like the net values, with class 24 and again the higher kind for the year: 34 against 33
// for the trend.
struct TFundSTSLFile : TDatedFile {
    static constexpr auto LoadList = &LoadBody<24, 34, TFundSTSLData>;
    static constexpr auto LoadTrend = &LoadBody<24, 33, TFundSTSL_TrendData>;
    static constexpr auto ClearList = &ClearRecord<TFundSTSLData>;
    static constexpr auto ClearTrend = &ClearRecord<TFundSTSL_TrendData>;
};

// From class 25 to class 37 the kind is the class plus 10. That does not hold throughout, as 22
// goes with 30 and 39 with 50, so give both numbers and never compute one from the other.
struct TFundHYTZFile : TBodyFile<25, 35, TFundHYTZData>, TDatedFile {};
struct TFundZCFZFile : TBodyFile<26, 36, TFundZCFZData>, TDatedFile {};
struct TFundLRFPFile : TBodyFile<27, 37, TFundLRFPData>, TDatedFile {};
struct TFundCPTJFile : TBodyFile<28, 38, TFundCPTJData>, TDatedFile {};
// Without the TDatedFile base: the changes carry their own dates, row by row.
struct TFundFEJGFile : TBodyFile<29, 39, TFundFEJGData> {};
struct TFundFHSPFile : TBodyFile<30, 40, TFundFHSPData> {};
struct TFundCWZBFile : TBodyFile<31, 41, TFundCWZBData>, TDatedFile {};
struct TFundFQRFile : TBodyFile<32, 42, TFundFQRData>, TDatedFile {};
struct TFundTGRFile : TBodyFile<33, 43, TFundTGRData> {};
struct TFundGLRFile : TBodyFile<34, 44, TFundGLRData> {};
struct TFundJJJLFile : TBodyFile<35, 45, TFundJJJLData> {};
struct TFundCCTZFile : TBodyFile<36, 46, TFundCCTZData>, TDatedFile {};
struct TFundZCTZFile : TBodyFile<37, 47, TFundZCTZData>, TDatedFile {};
// The distance between class and kind grows from here on: 11 for this file, 13 for classes 42 and
// 43, as the kinds in between belong to documents and second files.
struct TFundGSYJFile : TBodyFile<39, 50, TFundGSYJData> {};
struct TFundGSCCFile : TBodyFile<42, 55, TFundGSCCData>, TDatedFile {};
struct TFundJJGKFile : TBodyFile<43, 56, TFundJJGKData> {};

// First issue and expansion: an information file and the documents it lists.
struct TFundSCFXFile {
    static constexpr auto LoadInfo = &LoadBody<40, 51, TFundSCFXData>;
    // No address operator is needed, unlike in the line above, because LoadDocumentContent is
    // already a pointer to the loader. It empties the text record before reading, so a failed load
    // does not leave the previous document on show.
    static constexpr auto LoadContent = LoadDocumentContent<40, 52>;
    // This empties the information record alone. The document text stays until ClearContent or the
    // next LoadContent, so leaving a fund takes both clears.
    static constexpr auto Clear = &ClearRecord<TFundSCFXData>;
    static constexpr auto ClearContent = &ClearRecord<TStockGSWDContentData>;
};
struct TFundJJKMFile {
    // Information has kind 53 and the document text kind 54, both under class 41. A DocumentNo
    // from Documents belongs to this class only; the same number under class 40 is a first-issue
    // document.
    static constexpr auto LoadInfo = &LoadBody<41, 53, TFundJJKMData>;
    static constexpr auto LoadContent = LoadDocumentContent<41, 54>;
    static constexpr auto Clear = &ClearRecord<TFundJJKMData>;
    static constexpr auto ClearContent = &ClearRecord<TStockGSWDContentData>;
};

}  // namespace f10
