// The figures behind the sample fundamentals files: one small deterministic model, so that two
// files describing the same thing (the profile's holder count and the holder list, a fund's net
// values by year and its trend) agree, and every figure keeps the proportions of a real market.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SampleMarket.h"

namespace sim {

// The shareholder accounts of a security (the profile's 股东户数 and the holder files' count).
int SampleHolderAccounts(const SampleSecurity& security);

// Which holders a list names: all holders of a share, its tradable holders, a fund's or a bond's.
enum class SampleHolderList { All, Tradable, Fund, Bond };

struct SampleHolder {
    std::string name;  // UTF-8
    double shares = 0;   // shares, units or bonds
    double percent = 0;  // of the base the list is ranked against, 25.5 meaning 25.5 %
    std::string type;  // UTF-8: 流通A股, 限售流通股, 基金份额 ...
};

// The base a list's ratios are taken of: total shares, tradable shares, fund units or bonds.
double SampleHolderBase(const SampleSecurity& security, SampleHolderList list);
// The ten largest holders at a report date, ranked by holding (the same names at every date, the
// holdings moving a little from period to period without changing the order).
std::vector<SampleHolder> SampleTopHolders(const SampleSecurity& security, SampleHolderList list, std::uint32_t date);

// A share's capital structure in 10,000 shares, in the 24 amounts of the structure file: the
// total and the tradable A shares the code table's (the profile's), the rest of the capital split
// into B, H and other tradable shares and the non-tradable kinds; every subtotal the sum of its
// parts.
std::array<double, 24> SampleShareStructure(const SampleSecurity& share);

// A fund's net values at the month ends (their last trading days) of a year up to the trading
// date, newest first: a walk
// from 1.00 at the fund's start, the cumulative value the unit value plus the dividends paid.
struct SampleNetValue {
    std::uint32_t date = 0;
    float unit = 0;
    float cumulative = 0;
};
std::vector<SampleNetValue> SampleNetValues(const SampleSecurity& fund, int year, std::int32_t tradeDate);
// A money fund's daily income per 10,000 units and seven-day annualised yield (%) at the month
// ends of a year up to the trading date, newest first (in the fields of SampleNetValue).
std::vector<SampleNetValue> SampleMoneyFundIncome(const SampleSecurity& fund, int year, std::int32_t tradeDate);

// A bond's terms: issued and interest from `start`, maturing `years` later, a fixed coupon.
struct SampleBondTerms {
    std::int32_t issueDate = 0;
    std::int32_t start = 0;
    std::int32_t listingDate = 0;
    std::int32_t maturity = 0;
    std::int32_t interestEnd = 0;  // the day before maturity
    int years = 0;
    double coupon = 0;  // %
};
SampleBondTerms SampleBondTermsOf(const SampleSecurity& bond, std::int32_t tradeDate);

// The number a code list and a holder's other holdings name a security by (Shenzhen + 1,000,000).
std::int64_t SampleSecurityNumber(const SampleSecurity& security);

}  // namespace sim
