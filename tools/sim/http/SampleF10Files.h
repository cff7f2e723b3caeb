// The fundamentals files of the sample market for the simulated HTTP server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {

// One fundamentals file as the server writes it: the 11-byte header, then a body built from the
// layouts' primitives. Texts are given as GB2312 bytes.
class F10FileWriter {
public:
    F10FileWriter(std::uint8_t fileClass, std::uint8_t kind, std::uint8_t version = 2, std::uint8_t minor = 0);

    platform::ByteWriter& Body() { return out_; }
    // A length-prefixed text field of n bytes: the length byte, then n - 1 bytes.
    void Text(std::string_view gb, std::size_t n);
    // A counted text with a UInt32 or a UInt16 length.
    void CountedText32(std::string_view gb);
    void CountedText16(std::string_view gb);

    const platform::Bytes& Content() const { return bytes_; }
    // The compressed container, as the server sends it and the cache keeps it.
    platform::Bytes Packed() const;
    // Writes the packed file, creating its folders; throws std::runtime_error when it cannot.
    void Save(const std::filesystem::path& file) const;

private:
    platform::Bytes bytes_;
    platform::ByteWriter out_{bytes_};
};

// The securities whose fundamentals the tree describes in full: one of each container's kind.
enum class F10Role { Share, Fund, MoneyFund, TreasuryBond, CorporateBond, ConvertibleBond, Repo, Index };
struct F10SampleRoles {
    const SampleSecurity* share = nullptr;
    const SampleSecurity* fund = nullptr;
    const SampleSecurity* moneyFund = nullptr;
    const SampleSecurity* treasuryBond = nullptr;
    const SampleSecurity* corporateBond = nullptr;
    const SampleSecurity* convertibleBond = nullptr;
    const SampleSecurity* repo = nullptr;
    const SampleSecurity* index = nullptr;  // the market-information channels
    // Besides: the first two convertible bonds (the first is convertibleBond), the first Shanghai
    // share under special treatment and the first Shanghai securities company (other than the
    // first Shanghai share), whose statements are of the financial layouts as every bank's are
    // (SampleFinancialCompany). Null where the market has none.
    std::vector<const SampleSecurity*> convertibleBonds;
    const SampleSecurity* specialTreatment = nullptr;
    const SampleSecurity* financial = nullptr;
    const SampleSecurity* Of(F10Role role) const;
};
F10SampleRoles SampleF10Roles(const SampleMarket& market);

// The report dates of every dated module's list: the last four quarter ends before the trading
// date, newest first.
std::vector<std::uint32_t> SampleF10ReportDates(const SampleMarket& market);

// The unpacked content of the tree's first file of a class and kind (documents, holders, fund,
// bond, convertible-bond and market-information files); throws std::invalid_argument when the
// tree has none.
platform::Bytes SampleF10Content(const SampleMarket& market, std::uint8_t fileClass, std::uint8_t kind);

// What the generated tree holds, for the tests.
struct SampleF10Files {
    std::vector<std::string> codes;          // the A shares with files
    std::vector<std::uint32_t> reportDates;  // the dates of every dated module's list, newest first
    std::uint32_t emptyReportDate = 0;       // the one report of each list that has no rows
};

// The company profile, senior managers, dividends and results files of one A share; the profile's
// earnings per share those of the newest report (`financial`: SampleFinancialCompany),
// its first issue the market's (SampleFirstIssueOf).
void WriteSampleStockPages(const SampleMarket& market, const SampleSecurity& share, const std::filesystem::path& folder,
                           bool financial = false);

// The values of a statement report: sample amounts, or each value its own record offset.
enum class StatementValues { Sample, Offsets };
// An income statement report of a date (its generation by the date: up to 20061231 the pre-2007
// body) in the layout of `layoutFlag` (0 financial, else general), with main-business breakdown
// rows (three before 2007, two after) and, before 2007, notes on its first noted items.
F10FileWriter SampleIncomeReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed = 0);
// A balance-sheet or cash-flow report of a date, its body the record in one piece (generation by
// the date, layout by `layoutFlag`); before 2007 with notes on a few noted items, one of blanks.
F10FileWriter SampleBalanceReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed = 0);
F10FileWriter SampleCashFlowReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed = 0);
// The income statements, balance sheets and cash flows of one A share: each a date list
// (`reportDates`, then 20061231 and 20060630) and a report per date below "Stock/LRFP2/<code>",
// "Stock/ZCFZ2/<code>" and "Stock/XJLL2/<code>".
// The earnings per share of a share's report of a date (WriteSampleStatements): its capital is
// the capital history's at the date.
double SampleEarningsPerShare(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// The external guarantees the balance sheet of a report notes (10,000 yuan): the company's own part of its assets.
double SampleExternalGuarantees(const SampleMarket& market, const SampleSecurity& share, std::uint32_t date, bool financial);
// A financial company's reports are all of the financial layouts; a general company's are of
// the general layouts but for the half-year report of 2006.
void WriteSampleStatements(const SampleMarket& market, const SampleSecurity& share, const std::vector<std::uint32_t>& reportDates,
                           const std::filesystem::path& folder, bool financial = false);

// Writes the fundamentals tree of the sample market below `folder`, in the server's layout
// ("Stock/GLGS/600000/600000_DateList.F10"): for each A share the related-companies module (a
// date list and a report per date), the audit-opinions file and the four files of WriteSampleStockPages;
// for the securities of
// SampleF10Roles a file of every class their pages read, with every dated report, document and
// article their lists name; the market-information channels under "Index". With `onlyCodes`, only
// the files of those securities (the channels with the index "000001"). The same market gives the same bytes. Throws
// std::runtime_error when a file cannot be written.
void WriteSampleF10Modules(const SampleMarket& market, const std::vector<std::uint32_t>& reportDates,
                           const std::filesystem::path& folder, const std::vector<std::string>& onlyCodes);

// A name as the pages of the tree being written show it: with market-wide figures, widened as its
// shortest field of the tree has it; else (and outside WriteSampleF10Files) as it is.
std::string SampleShownName(const std::string& name);

// `figures`: the model's figures of a mid-sized market or as wide as a real market's. The text
// pages (WriteSampleTextF10Files) are written with the tree, of the same figures and names.
SampleF10Files WriteSampleF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                                   const std::vector<std::string>& onlyCodes = {},
                                   SampleFigures figures = SampleFigures::Normal);

}  // namespace sim
