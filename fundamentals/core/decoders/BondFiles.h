// Bond, repurchase and convertible-bond files: overviews, issues, interest data, bond lists, terms, share changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"

// Records of the files in "Debt/GZ" (government bonds), "Debt/QZ" (corporate bonds), "Debt/HG"
// (repurchase) and "Debt/ZZ" (convertible bonds). Bond notices (class 44) are documents
// (DocumentFiles.h), the convertible bond's ten largest holders (class 70) holder files
// (HolderFiles.h). Texts stay GBK bytes; Spare members hold the bytes no page shows.
namespace f10 {

// ---- Class 45, kind 59: government-bond overview, one 248-byte block -------------------------

struct TDebt_GZ_GKXXData {
    std::int32_t Stamp = 0;
    // The four spare bytes are read like other fields because the block is taken by position:
    // Stamp and Spare1 fill offsets 0 to 7, so Name starts at 8. They also take part in the
    // equality test, so two blocks that differ only here are unequal.
    std::uint32_t Spare1 = 0;
    TTextField<101> Name;
    TTextField<51> ShortName;
    TTextField<11> Kind;
    // The odd text widths close up again here: 8 + 101 + 51 + 11 + 13 = 184, a multiple of 8,
    // where FaceValue begins. Widening one text means narrowing another, or the numbers after it
    // are read from the wrong bytes.
    TTextField<13> Code;
    double FaceValue = 0;
    std::int32_t Years = 0;
    std::int32_t InterestStart = 0;
    std::int32_t InterestEnd = 0;
    std::int32_t ListingDate = 0;
    std::int32_t MaturityDate = 0;
    // Holds offsets 212 to 215, between the last date and Yield at 216. Without it Yield would be
    // assembled from these four bytes and half of its own.
    std::uint32_t Spare2 = 0;
    double Yield = 0;
    TTextField<24> InterestMode;
    // The widths in file order: 4 + 4 + 101 + 51 + 11 + 13 + 8 + five times 4 + 4 + 8 + 24 = 248.
    static constexpr std::size_t kSize = 248;
    // With no Layout() in the record, ReadBody takes the one-piece branch and the order in this
    // list is what describes the bytes, so it must follow the members above. The macro ends in a
    // defaulted comparison without a semicolon, which is why the use supplies one.
    F10_FIELDS(TDebt_GZ_GKXXData, &TDebt_GZ_GKXXData::Stamp, &TDebt_GZ_GKXXData::Spare1, &TDebt_GZ_GKXXData::Name,
               &TDebt_GZ_GKXXData::ShortName, &TDebt_GZ_GKXXData::Kind, &TDebt_GZ_GKXXData::Code,
               &TDebt_GZ_GKXXData::FaceValue, &TDebt_GZ_GKXXData::Years, &TDebt_GZ_GKXXData::InterestStart,
               &TDebt_GZ_GKXXData::InterestEnd, &TDebt_GZ_GKXXData::ListingDate, &TDebt_GZ_GKXXData::MaturityDate,
               &TDebt_GZ_GKXXData::Spare2, &TDebt_GZ_GKXXData::Yield, &TDebt_GZ_GKXXData::InterestMode);
};
// The size is written here as well as in kSize, so a changed width means changing both.
VELMORA_RECORD_SIZE(TDebt_GZ_GKXXData, 248);

// ---- Classes 46 and 52 (kinds 60, 66): interest data of government and corporate bonds -------

struct TDebtRateChange {  // 36 bytes
    std::int32_t From = 0;
    std::int32_t To = 0;
    // A 4-byte float, unlike the 8-byte rates of the record that holds these rows. As a double it
    // would stretch the row from 36 to 40 bytes, and rows after the first would start too late.
    float Rate = 0;
    TTextField<24> Reason;
    // 4 + 4 + 4 + 24 = 36, which is also the step from one row to the next in the list.
    static constexpr std::size_t kSize = 36;
    F10_FIELDS(TDebtRateChange, &TDebtRateChange::From, &TDebtRateChange::To, &TDebtRateChange::Rate,
               &TDebtRateChange::Reason);
};
VELMORA_RECORD_SIZE(TDebtRateChange, 36);

// The body has no fixed size: a counted text sits in its middle and a counted list at its end. The
// other parts and the two 4-byte counts come to 145 bytes, so a 10-byte note and two rate changes
// make 145 + 10 + 2 * 36 = 227.
struct TDebt_GZ_ZQFXData {
    std::uint32_t Stamp = 0;
    std::uint32_t PaymentsPerYear = 0;
    double StepRate = 0;
    double CouponRate = 0;
    // Its length is read from the four bytes at body offset 24, and its own bytes follow at 28.
    // PayDay therefore starts at 28 plus that length, and the later parts move with it.
    std::string RateNote;  // offered as "点击查看" when not empty
    TTextField<41> PayDay;
    std::int32_t MaturityDate = 0;
    double BaseRate = 0;
    double Spread = 0;
    TTextField<31> PayMode;
    TTextField<21> InterestMode;
    // Being last, the list can grow without moving another part. A count of zero gives an empty
    // vector, which is a valid body.
    std::vector<TDebtRateChange> RateChanges;  // a UInt32 count
    static constexpr auto Layout() {
        // The steps run from left to right and each one starts where the previous one stopped, so
        // this order is the file format. Swapping two neighbours of the same type, such as
        // BaseRate and Spread, still compiles and still uses the right number of bytes, but
        // exchanges their values.
        return std::tuple{&TDebt_GZ_ZQFXData::Stamp,        &TDebt_GZ_ZQFXData::PaymentsPerYear,
                          &TDebt_GZ_ZQFXData::StepRate,     &TDebt_GZ_ZQFXData::CouponRate,
                          Counted32(&TDebt_GZ_ZQFXData::RateNote), &TDebt_GZ_ZQFXData::PayDay,
                          &TDebt_GZ_ZQFXData::MaturityDate, &TDebt_GZ_ZQFXData::BaseRate,
                          &TDebt_GZ_ZQFXData::Spread,       &TDebt_GZ_ZQFXData::PayMode,
                          &TDebt_GZ_ZQFXData::InterestMode, List32(&TDebt_GZ_ZQFXData::RateChanges)};
    }
    // Compares the texts and rows by content as well as the numbers. The doubles follow
    // floating-point rules, so a record holding a NaN is not equal even to its own copy.
    bool operator==(const TDebt_GZ_ZQFXData&) const = default;
};
using TDebt_QZ_ZQFXData = TDebt_GZ_ZQFXData;

// ---- Class 47, kind 61: government-bond issue, one 112-byte block ----------------------------

struct TDebt_GZ_FXZLData {
    std::int32_t Stamp = 0;
    // Fills offsets 4 to 7, so that Issuer covers 8 to 31 and Planned starts at 32.
    std::uint32_t Spare = 0;
    TTextField<24> Issuer;
    double Planned = 0;
    std::int32_t IssueDate = 0;
    std::int32_t ListingDate = 0;
    std::int32_t Years = 0;
    // Twelve bytes from offset 52 to 63, which puts Actual at 64. This text is shorter than the
    // other two in the block, so the widths cannot be exchanged.
    TTextField<12> Market;
    double Actual = 0;
    double Price = 0;
    std::int32_t InterestStart = 0;
    TTextField<28> InterestMode;
    // 4 + 4 + 24 + 8 + 4 + 4 + 4 + 12 + 8 + 8 + 4 + 28 = 112.
    static constexpr std::size_t kSize = 112;
    F10_FIELDS(TDebt_GZ_FXZLData, &TDebt_GZ_FXZLData::Stamp, &TDebt_GZ_FXZLData::Spare, &TDebt_GZ_FXZLData::Issuer,
               &TDebt_GZ_FXZLData::Planned, &TDebt_GZ_FXZLData::IssueDate, &TDebt_GZ_FXZLData::ListingDate,
               &TDebt_GZ_FXZLData::Years, &TDebt_GZ_FXZLData::Market, &TDebt_GZ_FXZLData::Actual,
               &TDebt_GZ_FXZLData::Price, &TDebt_GZ_FXZLData::InterestStart, &TDebt_GZ_FXZLData::InterestMode);
};
VELMORA_RECORD_SIZE(TDebt_GZ_FXZLData, 112);

// ---- Bond lists: classes 48, 49, 51 and 57, 58, 59 -------------------------------------------

struct TDebt_GZ_TFXR {  // 232 bytes
    TTextField<51> ShortName;
    TTextField<22> Code;
    // The three leading texts take 51 + 22 + 103 = 176 bytes, so IssueDate is at 176, MaturityDate
    // at 180 and Amount at 184.
    TTextField<103> Issuer;
    std::int32_t IssueDate = 0;
    std::int32_t MaturityDate = 0;
    double Amount = 0;  // 亿元
    float CouponRate = 0;
    TTextField<32> PayMode;
    float RemainingYears = 0;
    // 176 bytes of text, 8 of dates, 8 for Amount, 4 for CouponRate, 32 for PayMode and 4 for
    // RemainingYears make 232.
    static constexpr std::size_t kSize = 232;
    F10_FIELDS(TDebt_GZ_TFXR, &TDebt_GZ_TFXR::ShortName, &TDebt_GZ_TFXR::Code, &TDebt_GZ_TFXR::Issuer,
               &TDebt_GZ_TFXR::IssueDate, &TDebt_GZ_TFXR::MaturityDate, &TDebt_GZ_TFXR::Amount,
               &TDebt_GZ_TFXR::CouponRate, &TDebt_GZ_TFXR::PayMode, &TDebt_GZ_TFXR::RemainingYears);
};
VELMORA_RECORD_SIZE(TDebt_GZ_TFXR, 232);

// Bonds of the same issuer, with a near maturity, with the same interest mode: one layout.
struct TDebtBondListData {
    std::uint32_t Stamp = 0;
    // The count has 16 bits, so one file can announce at most 65535 bonds. Rows have no Layout()
    // of their own and are read through the reader's List, not one by one through ReadBody.
    std::vector<TDebt_GZ_TFXR> Bonds;  // none: no data
    // Four bytes of stamp and two of count come before the rows: three bonds give a body of 4 + 2
    // + 3 * 232 = 702 bytes.
    static constexpr auto Layout() { return std::tuple{&TDebtBondListData::Stamp, List16(&TDebtBondListData::Bonds)}; }
    bool operator==(const TDebtBondListData&) const = default;
};
using TDebt_GZ_TFXRData = TDebtBondListData;
using TDebt_GZ_XJQXData = TDebtBondListData;
using TDebt_GZ_XTFXData = TDebtBondListData;

// ---- Class 53, kind 67: corporate-bond overview, one 424-byte block --------------------------

struct TDebt_QZ_GKXXData {
    std::int32_t Stamp = 0;
    std::uint32_t Spare = 0;
    // This block resembles the government-bond overview but is not a longer version of it. Kind
    // and FaceValue follow Name directly, while Code and Years come only after Company, so neither
    // field list can serve for the other.
    TTextField<101> Name;
    TTextField<27> Kind;
    double FaceValue = 0;
    std::int32_t InterestStart = 0;
    std::int32_t ListingDate = 0;
    double Yield = 0;
    TTextField<11> CreditRating;
    TTextField<101> Company;
    TTextField<12> Code;
    std::int32_t Years = 0;
    // InterestEnd and MaturityDate stand at offsets 288 and 292, far from InterestStart at 144 and
    // ListingDate at 148. Grouping the dates together would break the reading of what lies between
    // them.
    std::int32_t InterestEnd = 0;
    std::int32_t MaturityDate = 0;
    TTextField<21> InterestMode;
    TTextField<107> RatingAgency;
    // Checkpoints for the sum: FaceValue ends at 144, Yield at 160, Company at 272, MaturityDate
    // at 296, and the last two texts add 21 + 107 to reach 424.
    static constexpr std::size_t kSize = 424;
    F10_FIELDS(TDebt_QZ_GKXXData, &TDebt_QZ_GKXXData::Stamp, &TDebt_QZ_GKXXData::Spare, &TDebt_QZ_GKXXData::Name,
               &TDebt_QZ_GKXXData::Kind, &TDebt_QZ_GKXXData::FaceValue, &TDebt_QZ_GKXXData::InterestStart,
               &TDebt_QZ_GKXXData::ListingDate, &TDebt_QZ_GKXXData::Yield, &TDebt_QZ_GKXXData::CreditRating,
               &TDebt_QZ_GKXXData::Company, &TDebt_QZ_GKXXData::Code, &TDebt_QZ_GKXXData::Years,
               &TDebt_QZ_GKXXData::InterestEnd, &TDebt_QZ_GKXXData::MaturityDate, &TDebt_QZ_GKXXData::InterestMode,
               &TDebt_QZ_GKXXData::RatingAgency);
};
VELMORA_RECORD_SIZE(TDebt_QZ_GKXXData, 424);

// ---- Class 55, kind 69: corporate-bond issue -------------------------------------------------

struct TDebt_QZ_FXZLBlock {  // 400 bytes
    // Offsets within this block count from its own start, not from the start of the body, where
    // the stamp comes first: Planned is at 104 here and at 108 in the body.
    TTextField<104> CompanyName;
    double Planned = 0;
    std::int32_t IssueDate = 0;
    std::int32_t ListingDate = 0;
    std::int32_t Years = 0;
    TTextField<12> Market;
    double Actual = 0;
    double Price = 0;
    std::int32_t InterestStart = 0;
    TTextField<21> InterestMode;
    // Starts at 177, right after the 21-byte InterestMode. No filler is needed from here on
    // because only texts remain, and 177 + 101 + 21 + 101 gives 400.
    TTextField<101> LegalName;  // the issuer table
    TTextField<21> LegalRepresentative;
    TTextField<101> Address;
    static constexpr std::size_t kSize = 400;
    F10_FIELDS(TDebt_QZ_FXZLBlock, &TDebt_QZ_FXZLBlock::CompanyName, &TDebt_QZ_FXZLBlock::Planned,
               &TDebt_QZ_FXZLBlock::IssueDate, &TDebt_QZ_FXZLBlock::ListingDate, &TDebt_QZ_FXZLBlock::Years,
               &TDebt_QZ_FXZLBlock::Market, &TDebt_QZ_FXZLBlock::Actual, &TDebt_QZ_FXZLBlock::Price,
               &TDebt_QZ_FXZLBlock::InterestStart, &TDebt_QZ_FXZLBlock::InterestMode, &TDebt_QZ_FXZLBlock::LegalName,
               &TDebt_QZ_FXZLBlock::LegalRepresentative, &TDebt_QZ_FXZLBlock::Address);
};
VELMORA_RECORD_SIZE(TDebt_QZ_FXZLBlock, 400);

// A fixed row with one number and four texts: 4 + 31 + 101 + 31 + 33 = 200.
struct TDebt_QZ_Guarantee {  // 200 bytes
    std::int32_t NoticeDate = 0;
    TTextField<31> GuarantorType;
    TTextField<101> Guarantor;
    TTextField<31> Term;
    TTextField<33> Method;
    static constexpr std::size_t kSize = 200;
    F10_FIELDS(TDebt_QZ_Guarantee, &TDebt_QZ_Guarantee::NoticeDate, &TDebt_QZ_Guarantee::GuarantorType,
               &TDebt_QZ_Guarantee::Guarantor, &TDebt_QZ_Guarantee::Term, &TDebt_QZ_Guarantee::Method);
};
VELMORA_RECORD_SIZE(TDebt_QZ_Guarantee, 200);

struct TDebt_QZ_FXZLData {
    std::int32_t Stamp = 0;
    // Kept as a block of its own so that it is read in one piece after the stamp. The two are
    // separate steps, so any padding in memory between Stamp and the block's doubles has no
    // counterpart in the file.
    TDebt_QZ_FXZLBlock Issue;
    std::vector<TDebt_QZ_Guarantee> Guarantees;  // a UInt32 count
    static constexpr auto Layout() {
        // The list count lies at body offset 404 and the rows start at 408, so two guarantees end
        // the body at 808.
        return std::tuple{&TDebt_QZ_FXZLData::Stamp, &TDebt_QZ_FXZLData::Issue, List32(&TDebt_QZ_FXZLData::Guarantees)};
    }
    bool operator==(const TDebt_QZ_FXZLData&) const = default;
};

// ---- Class 60, kind 74: repurchase overview --------------------------------------------------

struct TDebt_HG_HGGKBlock {  // 314 bytes
    TTextField<51> ShortName;
    TTextField<7> Code;
    TTextField<256> Kind;
    // 51 + 7 + 256 = 314. The block consists of texts alone, so its size need not be a multiple of
    // 4 or 8.
    static constexpr std::size_t kSize = 314;
    F10_FIELDS(TDebt_HG_HGGKBlock, &TDebt_HG_HGGKBlock::ShortName, &TDebt_HG_HGGKBlock::Code, &TDebt_HG_HGGKBlock::Kind);
};
VELMORA_RECORD_SIZE(TDebt_HG_HGGKBlock, 314);

struct TDebt_HG_Rate {  // 76 bytes, a conversion rate
    TTextField<51> ShortName;
    TTextField<9> Code;
    // The two texts take 51 + 9 = 60 bytes, then four 4-byte numbers complete the 76. Years and
    // Ratio are floats and the two between them integers; a wrong type here would keep the size
    // and still give a meaningless value.
    float Years = 0;
    std::int32_t MaturityDate = 0;
    std::int32_t FaceValue = 0;  // 元
    float Ratio = 0;
    static constexpr std::size_t kSize = 76;
    F10_FIELDS(TDebt_HG_Rate, &TDebt_HG_Rate::ShortName, &TDebt_HG_Rate::Code, &TDebt_HG_Rate::Years,
               &TDebt_HG_Rate::MaturityDate, &TDebt_HG_Rate::FaceValue, &TDebt_HG_Rate::Ratio);
};
VELMORA_RECORD_SIZE(TDebt_HG_Rate, 76);

struct TDebt_HG_HGGKData {
    std::int32_t Stamp = 0;
    TDebt_HG_HGGKBlock Info;
    std::vector<TDebt_HG_Rate> Rates;
    static constexpr auto Layout() {
        // The count is at 4 + 314 = 318 and the first rate at 320. It is a 16-bit count, unlike
        // the 32-bit one of the corporate-bond guarantees, and reading four bytes here would
        // swallow the start of the first rate.
        return std::tuple{&TDebt_HG_HGGKData::Stamp, &TDebt_HG_HGGKData::Info, List16(&TDebt_HG_HGGKData::Rates)};
    }
    bool operator==(const TDebt_HG_HGGKData&) const = default;
};

// ---- Classes 61, 62, 63 (kinds 75, 76, 77): repurchase rules, concept, kinds -----------------

struct TDebtHGTextData {
    std::uint32_t Stamp = 0;
    std::string Text;  // shown whole
    // The text length is at offset 4 and the text at 8, so a 20-byte text makes a body of 28
    // bytes. Three file classes share this record, and nothing in it tells which of them it was
    // read from.
    static constexpr auto Layout() { return std::tuple{&TDebtHGTextData::Stamp, Counted32(&TDebtHGTextData::Text)}; }
    bool operator==(const TDebtHGTextData&) const = default;
};
using TDebt_HG_HGGZData = TDebtHGTextData;
using TDebt_HG_HGGNData = TDebtHGTextData;
using TDebt_HG_HGPZData = TDebtHGTextData;

// ---- Class 64, kind 78: convertible-bond basic data ------------------------------------------

struct TDebt_ZZ_JBZLBlock {  // 816 bytes
    TTextField<101> FullName;
    TTextField<101> Company;
    TTextField<21> Market;
    TTextField<17> Kind;
    double Planned = 0;
    double Actual = 0;
    std::int32_t IssueDate = 0;
    // Follows the single date at 256, so that Price starts at 264. Spare2 does the same after
    // Years, putting FaceValue at 280.
    std::uint32_t Spare1 = 0;
    double Price = 0;
    std::int32_t Years = 0;
    std::uint32_t Spare2 = 0;
    double FaceValue = 0;
    std::int32_t ListingDate = 0;
    std::int32_t MaturityDate = 0;
    std::int32_t InterestStart = 0;
    std::int32_t InterestEnd = 0;
    TTextField<21> InterestMode;
    TTextField<31> PayMode;
    // Two texts of 21 and 31 bytes end at 356; these four bytes bring the offset to 360, where the
    // four rates begin.
    std::int32_t PaymentsPerYear = 0;
    double CouponRate = 0;
    double BaseRate = 0;
    double Spread = 0;
    double StepRate = 0;
    TTextField<31> StepMode;
    TTextField<11> CreditRating;
    TTextField<101> RatingAgency;
    // Callable and Puttable are one byte each, at offsets 535 and 536. They are kept as numbers,
    // not bool, so values other than 0 and 1 survive the reading and count as set.
    std::uint8_t Callable = 0;   // non-zero: "可赎回"
    std::uint8_t Puttable = 0;   // non-zero: "可回售"
    // Fifteen bytes from 537 to 551, so ShareRate starts at 552 and Related at 560; 560 + 256 =
    // 816.
    TTextField<15> ConversionCode;
    double ShareRate = 0;
    TTextField<256> Related;
    static constexpr std::size_t kSize = 816;
    F10_FIELDS(TDebt_ZZ_JBZLBlock, &TDebt_ZZ_JBZLBlock::FullName, &TDebt_ZZ_JBZLBlock::Company,
               &TDebt_ZZ_JBZLBlock::Market, &TDebt_ZZ_JBZLBlock::Kind, &TDebt_ZZ_JBZLBlock::Planned,
               &TDebt_ZZ_JBZLBlock::Actual, &TDebt_ZZ_JBZLBlock::IssueDate, &TDebt_ZZ_JBZLBlock::Spare1,
               &TDebt_ZZ_JBZLBlock::Price, &TDebt_ZZ_JBZLBlock::Years, &TDebt_ZZ_JBZLBlock::Spare2,
               &TDebt_ZZ_JBZLBlock::FaceValue, &TDebt_ZZ_JBZLBlock::ListingDate, &TDebt_ZZ_JBZLBlock::MaturityDate,
               &TDebt_ZZ_JBZLBlock::InterestStart, &TDebt_ZZ_JBZLBlock::InterestEnd, &TDebt_ZZ_JBZLBlock::InterestMode,
               &TDebt_ZZ_JBZLBlock::PayMode, &TDebt_ZZ_JBZLBlock::PaymentsPerYear, &TDebt_ZZ_JBZLBlock::CouponRate,
               &TDebt_ZZ_JBZLBlock::BaseRate, &TDebt_ZZ_JBZLBlock::Spread, &TDebt_ZZ_JBZLBlock::StepRate,
               &TDebt_ZZ_JBZLBlock::StepMode, &TDebt_ZZ_JBZLBlock::CreditRating, &TDebt_ZZ_JBZLBlock::RatingAgency,
               &TDebt_ZZ_JBZLBlock::Callable, &TDebt_ZZ_JBZLBlock::Puttable, &TDebt_ZZ_JBZLBlock::ConversionCode,
               &TDebt_ZZ_JBZLBlock::ShareRate, &TDebt_ZZ_JBZLBlock::Related);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_JBZLBlock, 816);

struct TDebt_ZZ_JBZLData {
    std::int32_t Stamp = 0;
    TDebt_ZZ_JBZLBlock Info;
    // Two steps, 4 + 816 = 820 bytes, with no count in the body. The stamp stays outside the block
    // because the block's offsets start after it.
    static constexpr auto Layout() { return std::tuple{&TDebt_ZZ_JBZLData::Stamp, &TDebt_ZZ_JBZLData::Info}; }
    bool operator==(const TDebt_ZZ_JBZLData&) const = default;
};

// ---- Class 65, kind 79: convertible-bond interest data ---------------------------------------

struct TDebt_ZZ_ZQFXData {
    std::uint32_t Stamp = 0;
    double CouponRate = 0;
    std::int32_t PaymentsPerYear = 0;
    TTextField<31> PayMode;
    TTextField<21> InterestMode;
    double StepRate = 0;
    double Spread = 0;
    double BaseRate = 0;
    std::string RateNote;
    TTextField<41> PayDay;
    std::int32_t MaturityDate = 0;
    // Not the order of the government and corporate interest data: CouponRate comes right after
    // the stamp, Spread precedes BaseRate, and there is no list of rate changes. The fixed parts
    // and the text's length take 141 bytes, and only PayDay and MaturityDate move with the length
    // of RateNote.
    static constexpr auto Layout() {
        return std::tuple{&TDebt_ZZ_ZQFXData::Stamp,    &TDebt_ZZ_ZQFXData::CouponRate,
                          &TDebt_ZZ_ZQFXData::PaymentsPerYear, &TDebt_ZZ_ZQFXData::PayMode,
                          &TDebt_ZZ_ZQFXData::InterestMode,    &TDebt_ZZ_ZQFXData::StepRate,
                          &TDebt_ZZ_ZQFXData::Spread,   &TDebt_ZZ_ZQFXData::BaseRate,
                          Counted32(&TDebt_ZZ_ZQFXData::RateNote), &TDebt_ZZ_ZQFXData::PayDay,
                          &TDebt_ZZ_ZQFXData::MaturityDate};
    }
    bool operator==(const TDebt_ZZ_ZQFXData&) const = default;
};

// ---- Class 66, kind 80: convertible-bond issue -----------------------------------------------

struct TDebt_ZZ_Underwriter {  // 160 bytes
    TTextField<101> Name;
    TTextField<35> Kind;
    double Amount = 0;
    double Ratio = 0;
    double FirmCommitment = 0;
    // 101 + 35 = 136 bytes of text and three doubles make 160.
    static constexpr std::size_t kSize = 160;
    F10_FIELDS(TDebt_ZZ_Underwriter, &TDebt_ZZ_Underwriter::Name, &TDebt_ZZ_Underwriter::Kind,
               &TDebt_ZZ_Underwriter::Amount, &TDebt_ZZ_Underwriter::Ratio, &TDebt_ZZ_Underwriter::FirmCommitment);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_Underwriter, 160);

// Two counted texts split the body into three runs of fixed fields, so only the fields before
// Target have constant offsets. With both texts empty and no underwriters the body is 205 bytes,
// the two lengths and the list count included.
struct TDebt_ZZ_FXZLData {
    std::uint32_t Stamp = 0;
    double Size = 0;
    double FaceValue = 0;
    double Price = 0;
    std::int32_t IssueStart = 0;
    std::int32_t IssueEnd = 0;
    // Its length is at offset 36 and its bytes start at 40. A 12-byte text puts TenderMethod at
    // 52.
    std::string Target;
    TTextField<51> TenderMethod;
    TTextField<11> IssueCode;
    double MinSubscription = 0;
    double Cost = 0;
    double Raised = 0;
    std::string Result;
    TTextField<31> UnderwritingMode;
    double Underwritten = 0;
    double UnderwrittenAmount = 0;
    double UnderwritingFee = 0;
    double FirmCommitment = 0;
    double PlannedAmount = 0;
    // Each row adds 160 bytes, so two underwriters bring the smallest body from 205 to 525. The
    // totals before the list are read from the file as they stand; nothing here derives them from
    // the rows.
    std::vector<TDebt_ZZ_Underwriter> Underwriters;  // a UInt32 count
    static constexpr auto Layout() {
        return std::tuple{&TDebt_ZZ_FXZLData::Stamp,           &TDebt_ZZ_FXZLData::Size,
                          &TDebt_ZZ_FXZLData::FaceValue,       &TDebt_ZZ_FXZLData::Price,
                          &TDebt_ZZ_FXZLData::IssueStart,      &TDebt_ZZ_FXZLData::IssueEnd,
                          Counted32(&TDebt_ZZ_FXZLData::Target), &TDebt_ZZ_FXZLData::TenderMethod,
                          &TDebt_ZZ_FXZLData::IssueCode,       &TDebt_ZZ_FXZLData::MinSubscription,
                          &TDebt_ZZ_FXZLData::Cost,            &TDebt_ZZ_FXZLData::Raised,
                          Counted32(&TDebt_ZZ_FXZLData::Result), &TDebt_ZZ_FXZLData::UnderwritingMode,
                          &TDebt_ZZ_FXZLData::Underwritten,    &TDebt_ZZ_FXZLData::UnderwrittenAmount,
                          &TDebt_ZZ_FXZLData::UnderwritingFee, &TDebt_ZZ_FXZLData::FirmCommitment,
                          &TDebt_ZZ_FXZLData::PlannedAmount,   List32(&TDebt_ZZ_FXZLData::Underwriters)};
    }
    bool operator==(const TDebt_ZZ_FXZLData&) const = default;
};

// ---- Class 67, kind 81: convertible-bond security overview -----------------------------------

struct TDebt_ZZ_ZQGKBlockA {  // 544 bytes: the security table and its detail panel
    TTextField<52> ShortName;
    float InitialConversionPrice = 0;
    float ConversionPrice = 0;
    TTextField<52> Industry;
    // The amounts per bond and the rates in this block are floats, while the larger totals are
    // doubles. The choice belongs to the file: a double here would push ShareName from 116 to 120.
    float FaceValue = 0;
    TTextField<52> ShareName;
    std::int32_t OnlineIssueDate = 0;
    std::int32_t DelistingDate = 0;
    // One byte at 176, which together with the seven of Code fills 177 to 183 and brings
    // ListingDate to 184.
    std::uint8_t TaxFree = 0;  // non-zero: "是"
    TTextField<7> Code;
    std::int32_t ListingDate = 0;
    std::uint32_t Spare1 = 0;
    double Unconverted = 0;  // 万元
    TTextField<24> Region;
    float CouponRate = 0;
    float EarningsPerShare = 0;
    TTextField<21> Exchange;
    // The unusual width closes the gap left by Exchange, which ends at 253: 253 + 259 = 512, where
    // Changed begins.
    TTextField<259> HotTopics;  // blank: "暂无"
    double Changed = 0;  // 万元
    double Issued = 0;   // 亿元
    float Years = 0;
    // Stands between the 4-byte Years and TotalShares, which starts at 536 and ends the block at
    // 544.
    std::uint32_t Spare2 = 0;
    double TotalShares = 0;  // 万股
    static constexpr std::size_t kSize = 544;
    F10_FIELDS(TDebt_ZZ_ZQGKBlockA, &TDebt_ZZ_ZQGKBlockA::ShortName, &TDebt_ZZ_ZQGKBlockA::InitialConversionPrice,
               &TDebt_ZZ_ZQGKBlockA::ConversionPrice, &TDebt_ZZ_ZQGKBlockA::Industry, &TDebt_ZZ_ZQGKBlockA::FaceValue,
               &TDebt_ZZ_ZQGKBlockA::ShareName, &TDebt_ZZ_ZQGKBlockA::OnlineIssueDate,
               &TDebt_ZZ_ZQGKBlockA::DelistingDate, &TDebt_ZZ_ZQGKBlockA::TaxFree, &TDebt_ZZ_ZQGKBlockA::Code,
               &TDebt_ZZ_ZQGKBlockA::ListingDate, &TDebt_ZZ_ZQGKBlockA::Spare1, &TDebt_ZZ_ZQGKBlockA::Unconverted,
               &TDebt_ZZ_ZQGKBlockA::Region, &TDebt_ZZ_ZQGKBlockA::CouponRate, &TDebt_ZZ_ZQGKBlockA::EarningsPerShare,
               &TDebt_ZZ_ZQGKBlockA::Exchange, &TDebt_ZZ_ZQGKBlockA::HotTopics, &TDebt_ZZ_ZQGKBlockA::Changed,
               &TDebt_ZZ_ZQGKBlockA::Issued, &TDebt_ZZ_ZQGKBlockA::Years, &TDebt_ZZ_ZQGKBlockA::Spare2,
               &TDebt_ZZ_ZQGKBlockA::TotalShares);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_ZQGKBlockA, 544);

struct TDebt_ZZ_ZQGKBlockB {  // 864 bytes: the company tables
    TTextField<101> ChineseName;
    TTextField<101> EnglishName;
    TTextField<81> RegisteredAddress;
    TTextField<81> OfficeAddress;
    TTextField<51> Region;
    TTextField<81> Email;
    TTextField<7> AreaCode;
    TTextField<51> Phone;
    TTextField<51> Fax;
    TTextField<21> Contact;
    TTextField<21> LegalRepresentative;
    TTextField<21> GeneralManager;
    TTextField<7> PostCode;
    // Thirteen texts before this one end at 675, and its 85 bytes carry the offset to 760, where
    // Capital is the only double of the block.
    TTextField<85> HomePage;
    double Capital = 0;  // 万元
    TTextField<24> RegistrationNo;
    std::int32_t FoundingDate = 0;
    TTextField<21> Lawyers;
    TTextField<21> Accountants;
    TTextField<26> Appraisers;
    // After Capital ends at 768, 24 + 4 + 21 + 21 + 26 add the remaining 96 bytes, giving 864.
    static constexpr std::size_t kSize = 864;
    F10_FIELDS(TDebt_ZZ_ZQGKBlockB, &TDebt_ZZ_ZQGKBlockB::ChineseName, &TDebt_ZZ_ZQGKBlockB::EnglishName,
               &TDebt_ZZ_ZQGKBlockB::RegisteredAddress, &TDebt_ZZ_ZQGKBlockB::OfficeAddress,
               &TDebt_ZZ_ZQGKBlockB::Region, &TDebt_ZZ_ZQGKBlockB::Email, &TDebt_ZZ_ZQGKBlockB::AreaCode,
               &TDebt_ZZ_ZQGKBlockB::Phone, &TDebt_ZZ_ZQGKBlockB::Fax, &TDebt_ZZ_ZQGKBlockB::Contact,
               &TDebt_ZZ_ZQGKBlockB::LegalRepresentative, &TDebt_ZZ_ZQGKBlockB::GeneralManager,
               &TDebt_ZZ_ZQGKBlockB::PostCode, &TDebt_ZZ_ZQGKBlockB::HomePage, &TDebt_ZZ_ZQGKBlockB::Capital,
               &TDebt_ZZ_ZQGKBlockB::RegistrationNo, &TDebt_ZZ_ZQGKBlockB::FoundingDate, &TDebt_ZZ_ZQGKBlockB::Lawyers,
               &TDebt_ZZ_ZQGKBlockB::Accountants, &TDebt_ZZ_ZQGKBlockB::Appraisers);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_ZQGKBlockB, 864);

struct TDebt_ZZ_ZQGKBlockC {  // 120 bytes: the first-issue table
    TTextField<44> IssueMethod;
    std::int32_t IssueDate = 0;
    std::int32_t ListingDate = 0;
    float IssuePrice = 0;
    double IssueShares = 0;  // 万股
    double Raised = 0;       // 万元
    float IssuePE = 0;
    // Keeps IssueCost at 80: IssuePE ends at 76 and these four bytes fill the rest.
    std::uint32_t Spare = 0;
    double IssueCost = 0;  // 元
    float LotRate = 0;
    TTextField<28> Currency;
    // 44 + 4 + 4 + 4 + 8 + 8 + 4 + 4 + 8 + 4 + 28 = 120.
    static constexpr std::size_t kSize = 120;
    F10_FIELDS(TDebt_ZZ_ZQGKBlockC, &TDebt_ZZ_ZQGKBlockC::IssueMethod, &TDebt_ZZ_ZQGKBlockC::IssueDate,
               &TDebt_ZZ_ZQGKBlockC::ListingDate, &TDebt_ZZ_ZQGKBlockC::IssuePrice, &TDebt_ZZ_ZQGKBlockC::IssueShares,
               &TDebt_ZZ_ZQGKBlockC::Raised, &TDebt_ZZ_ZQGKBlockC::IssuePE, &TDebt_ZZ_ZQGKBlockC::Spare,
               &TDebt_ZZ_ZQGKBlockC::IssueCost, &TDebt_ZZ_ZQGKBlockC::LotRate, &TDebt_ZZ_ZQGKBlockC::Currency);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_ZQGKBlockC, 120);

// The fixed part is the stamp and three blocks, 4 + 544 + 864 + 120 = 1532 bytes, followed by nine
// counted texts. With no text filled in, the nine lengths alone still take 36 bytes, for a body of
// 1568.
struct TDebt_ZZ_ZQGKData {
    std::int32_t Stamp = 0;
    TDebt_ZZ_ZQGKBlockA Security;
    TDebt_ZZ_ZQGKBlockB Company;
    TDebt_ZZ_ZQGKBlockC FirstIssue;
    // The nine counted texts; the first, third, fourth and fifth are shown by no page.
    std::string Text1;
    // Can only be reached through the text before it: if Text1 has 5 bytes, this length lies at
    // 1532 + 4 + 5 = 1541. That is why texts no page shows are read too.
    std::string MainBusiness;
    std::string Text3;
    std::string Text4;
    std::string Text5;
    std::string CompanyProfile;
    std::string Underwriter;
    std::string ListingSponsor;
    std::string RateNote;
    // The nine texts carry no tag, only their position. Leaving one out or moving it would hand
    // its content to the next member without any error.
    static constexpr auto Layout() {
        return std::tuple{&TDebt_ZZ_ZQGKData::Stamp,   &TDebt_ZZ_ZQGKData::Security,
                          &TDebt_ZZ_ZQGKData::Company, &TDebt_ZZ_ZQGKData::FirstIssue,
                          Counted32(&TDebt_ZZ_ZQGKData::Text1),          Counted32(&TDebt_ZZ_ZQGKData::MainBusiness),
                          Counted32(&TDebt_ZZ_ZQGKData::Text3),          Counted32(&TDebt_ZZ_ZQGKData::Text4),
                          Counted32(&TDebt_ZZ_ZQGKData::Text5),          Counted32(&TDebt_ZZ_ZQGKData::CompanyProfile),
                          Counted32(&TDebt_ZZ_ZQGKData::Underwriter),    Counted32(&TDebt_ZZ_ZQGKData::ListingSponsor),
                          Counted32(&TDebt_ZZ_ZQGKData::RateNote)};
    }
    bool operator==(const TDebt_ZZ_ZQGKData&) const = default;
};

// ---- Class 68, kind 82: conversion terms -----------------------------------------------------

struct TDebt_ZZ_ZGTKData {
    std::uint32_t Stamp = 0;
    std::int32_t ConversionStart = 0;
    std::int32_t ConversionEnd = 0;
    // The stamp and the two dates take 12 bytes, so this double starts at 12 and the first text
    // length at 28. The parts are read one at a time, so no filler is needed to align it.
    double InitialRatio = 0;
    double InitialPrice = 0;
    std::string PriceAdjustment;     // 转股价格调整标准
    std::string PriceBasis;          // 转股价格确定标准
    std::string Redemption;          // 赎回条款
    std::string PutBack;             // 回售条款
    std::string ForcedConversion;    // 强制性转股条款
    std::string Remainder;           // 转换余股处理
    std::string PriceRevision;       // 转股价格修正
    std::string DownwardRevision;    // 特别向下修正条款
    // Eight texts in a row are told apart only by their order. If PriceAdjustment has 3 bytes, the
    // length of PriceBasis is at 28 + 4 + 3 = 35; an absent clause still needs its zero length to
    // keep the later ones in place.
    static constexpr auto Layout() {
        return std::tuple{&TDebt_ZZ_ZGTKData::Stamp,        &TDebt_ZZ_ZGTKData::ConversionStart,
                          &TDebt_ZZ_ZGTKData::ConversionEnd, &TDebt_ZZ_ZGTKData::InitialRatio,
                          &TDebt_ZZ_ZGTKData::InitialPrice,
                          Counted32(&TDebt_ZZ_ZGTKData::PriceAdjustment),  Counted32(&TDebt_ZZ_ZGTKData::PriceBasis),
                          Counted32(&TDebt_ZZ_ZGTKData::Redemption),       Counted32(&TDebt_ZZ_ZGTKData::PutBack),
                          Counted32(&TDebt_ZZ_ZGTKData::ForcedConversion), Counted32(&TDebt_ZZ_ZGTKData::Remainder),
                          Counted32(&TDebt_ZZ_ZGTKData::PriceRevision),    Counted32(&TDebt_ZZ_ZGTKData::DownwardRevision)};
    }
    bool operator==(const TDebt_ZZ_ZGTKData&) const = default;
};

// ---- Class 69, kind 83: share changes --------------------------------------------------------

struct TDebt_ZZ_FEBDHis {  // 32 bytes: the three bar series
    std::int32_t Date = 0;
    std::uint32_t Spare = 0;
    // The three values are shares of a whole, while the members of the same names in TDebt_ZZ_FEBD
    // are amounts. Here the earlier part comes before the current one, the reverse of that row.
    double ConvertedBefore = 0;  // 期初已转份额占比
    double ConvertedNow = 0;     // 本期转股份额占比
    double Unconverted = 0;      // 未转股份额占比
    static constexpr std::size_t kSize = 32;
    F10_FIELDS(TDebt_ZZ_FEBDHis, &TDebt_ZZ_FEBDHis::Date, &TDebt_ZZ_FEBDHis::Spare, &TDebt_ZZ_FEBDHis::ConvertedBefore,
               &TDebt_ZZ_FEBDHis::ConvertedNow, &TDebt_ZZ_FEBDHis::Unconverted);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_FEBDHis, 32);

struct TDebt_ZZ_FEBD {  // 96 bytes
    TTextField<48> Reason;
    // ConvertedNow comes first in this row. As both are doubles, swapping it with ConvertedBefore
    // would keep the 96 bytes and go unnoticed except in the figures.
    double ConvertedNow = 0;     // 万元
    double ConvertedBefore = 0;  // 万元
    double Unconverted = 0;      // 万元
    std::int32_t ChangeDate = 0;
    std::int32_t NoticeDate = 0;
    // The last 16 bytes of the row: 48 + 24 + 8 = 80. They must stay in the record, or the next
    // row would be read 16 bytes early.
    std::array<std::uint8_t, 16> Spare{};
    static constexpr std::size_t kSize = 96;
    F10_FIELDS(TDebt_ZZ_FEBD, &TDebt_ZZ_FEBD::Reason, &TDebt_ZZ_FEBD::ConvertedNow, &TDebt_ZZ_FEBD::ConvertedBefore,
               &TDebt_ZZ_FEBD::Unconverted, &TDebt_ZZ_FEBD::ChangeDate, &TDebt_ZZ_FEBD::NoticeDate,
               &TDebt_ZZ_FEBD::Spare);
};
VELMORA_RECORD_SIZE(TDebt_ZZ_FEBD, 96);

struct TDebt_ZZ_FEBDData {
    std::uint32_t Stamp = 0;
    std::vector<TDebt_ZZ_FEBDHis> History;
    std::vector<TDebt_ZZ_FEBD> Changes;  // none: no data
    // The second count has no fixed place; it follows the history rows. With two history rows it
    // is at 4 + 2 + 2 * 32 = 70, and one change then ends the body at 168. A wrong history row
    // size would therefore spoil the changes as well.
    static constexpr auto Layout() {
        return std::tuple{&TDebt_ZZ_FEBDData::Stamp, List16(&TDebt_ZZ_FEBDData::History),
                          List16(&TDebt_ZZ_FEBDData::Changes)};
    }
    bool operator==(const TDebt_ZZ_FEBDData&) const = default;
};

// ---- Decoder classes -------------------------------------------------------------------------

struct TDebt_GZ_GKXXFile : TBodyFile<45, 59, TDebt_GZ_GKXXData> {};
struct TDebt_GZ_FXZLFile : TBodyFile<47, 61, TDebt_GZ_FXZLData> {};
// The six bond-list decoders fill the same record type, so the compiler cannot tell a government
// list from a corporate one. Only the class and kind given here keep them apart.
struct TDebt_GZ_TFXRFile : TBodyFile<48, 62, TDebt_GZ_TFXRData> {};
struct TDebt_GZ_XJQXFile : TBodyFile<49, 63, TDebt_GZ_XJQXData> {};
struct TDebt_GZ_XTFXFile : TBodyFile<51, 65, TDebt_GZ_XTFXData> {};
struct TDebt_QZ_GKXXFile : TBodyFile<53, 67, TDebt_QZ_GKXXData> {};
struct TDebt_QZ_FXZLFile : TBodyFile<55, 69, TDebt_QZ_FXZLData> {};
// Uses the government-bond alias because the row layout is the same; the next two do likewise. A
// change to TDebt_GZ_TFXR thus affects corporate lists too.
struct TDebt_QZ_TFXRFile : TBodyFile<57, 71, TDebt_GZ_TFXRData> {};
struct TDebt_QZ_XJQXFile : TBodyFile<58, 72, TDebt_GZ_XJQXData> {};
struct TDebt_QZ_XTFXFile : TBodyFile<59, 73, TDebt_GZ_XTFXData> {};
struct TDebt_HG_HGGKFile : TBodyFile<60, 74, TDebt_HG_HGGKData> {};
struct TDebt_HG_HGGZFile : TBodyFile<61, 75, TDebt_HG_HGGZData> {};
struct TDebt_HG_HGGNFile : TBodyFile<62, 76, TDebt_HG_HGGNData> {};
struct TDebt_HG_HGPZFile : TBodyFile<63, 77, TDebt_HG_HGPZData> {};
struct TDebt_ZZ_JBZLFile : TBodyFile<64, 78, TDebt_ZZ_JBZLData> {};
struct TDebt_ZZ_FXZLFile : TBodyFile<66, 80, TDebt_ZZ_FXZLData> {};
struct TDebt_ZZ_ZQGKFile : TBodyFile<67, 81, TDebt_ZZ_ZQGKData> {};
struct TDebt_ZZ_ZGTKFile : TBodyFile<68, 82, TDebt_ZZ_ZGTKData> {};
struct TDebt_ZZ_FEBDFile : TBodyFile<69, 83, TDebt_ZZ_FEBDData> {};

// The interest-data decoders empty their record before they look at the file: a file of another
// class or kind leaves it empty.
struct TDEBT_GZ_ZQFXFile : TBodyFile<46, 60, TDebt_GZ_ZQFXData, TOtherFile::Cleared> {};
// Reads the same record type as class 46, under another header pair, so a change to that Layout()
// must hold for both files.
struct TDEBT_QZ_ZQFXFile : TBodyFile<52, 66, TDebt_QZ_ZQFXData, TOtherFile::Cleared> {};
// Shares the clearing mode with the two above but has its own record, since its parts come in a
// different order.
struct TDEBT_ZZ_ZQFXFile : TBodyFile<65, 79, TDebt_ZZ_ZQFXData, TOtherFile::Cleared> {};

}  // namespace f10
