// Where the convertible bond's pages find their files: its own modules and the issuer's modules
// of the share's page families below "Debt/ZZ".
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/ConvertiblePageFiles.h"
#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/decoders/StockPageFiles.h"

namespace {

// The issuer's modules pass the area to the same functions as the share's pages, and only the
// folder may change. ForecastFiles() and ForecastFiles(kConvertibleArea) both give class 8 and
// kind 15, while Stock/YJYG becomes Debt/ZZ/YJYG.
TEST(ConvertibleModules, EveryModuleReadsItsFolderClassAndKind) {
    using f10::kConvertibleArea;
    const struct {
        // The module number is not compared with anything; it labels the row in a failure message.
        int module;
        f10::TModuleFiles files;
        std::string_view folder;
        int fileClass, kind;
        std::string_view name;
    } cases[] = {
        {83, f10::ConvertibleBasicFiles(), "Debt/ZZ/JBZL", 64, 78, "%s_Info.F10"},
        {84, f10::ConvertibleIssueFiles(), "Debt/ZZ/FXZL", 66, 80, "%s_Issue.F10"},
        {85, f10::ConvertibleProfileFiles(), "Debt/ZZ/ZQGK", 67, 81, "%s_Info.F10"},
        {88, f10::ConvertibleChangesFiles(), "Debt/ZZ/FEBD", 69, 83, "%s_Change.F10"},
        {89, f10::ConversionTermsFiles(), "Debt/ZZ/ZGTK", 68, 82, "%s_Info.F10"},
        {90, f10::ConvertibleInterestFiles(), "Debt/ZZ/ZQFX", 65, 79, "%s_Data.F10"},
        {87, f10::ForecastFiles(kConvertibleArea), "Debt/ZZ/YJYG", 8, 15, "%s_%d.F10"},
        {94, f10::IndicatorsFiles(kConvertibleArea), "Debt/ZZ/CWZB", 15, 23, "%s_%d.F10"},
        {98, f10::ImpairmentFiles(kConvertibleArea), "Debt/ZZ/JZZB", 12, 20, "%s_%d.F10"},
        {99, f10::EquityChangesFiles(kConvertibleArea), "Debt/ZZ/QYZJ", 13, 21, "%s_%d.F10"},
        {100, f10::AgeingFiles(kConvertibleArea), "Debt/ZZ/ZLFX", 14, 22, "%s_%d.F10"},
        {101, f10::InventoryFiles(kConvertibleArea), "Debt/ZZ/CHMX", 11, 19, "%s_%d.F10"},
        {102, f10::AuditFiles(kConvertibleArea), "Debt/ZZ/SJYJ", 7, 14, "%s_Audit.F10"},
        {103, f10::RelatedTradesFiles(kConvertibleArea), "Debt/ZZ/GLJY", 9, 16, "%s_Trade.F10"},
        {91, f10::HoldersFiles(f10::THolderKind::ConvertibleBond), "Debt/ZZ/SDCY", 70, 84, "%s_%d.F10"},
        // The share's own rows stay where they were.
        {10, f10::ForecastFiles(), "Stock/YJYG", 8, 15, "%s_%d.F10"},
        {21, f10::AgeingFiles(), "Stock/ZLFX", 14, 22, "%s_%d.F10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(c.files.Folder, c.folder);
        EXPECT_EQ(c.files.FileClass, c.fileClass);
        EXPECT_EQ(c.files.DataKind, c.kind);
        EXPECT_EQ(c.files.DataFile, c.name);
        // This holds for all rows, so the table has no column for it. A module that is not per
        // security would need one.
        EXPECT_TRUE(c.files.PerSecurity);
    }
}

// Folders are checked against literals, but class, record kind and record size are compared
// between the two lookups. A change to a share's row must therefore reach the bond's row as well,
// or this test fails.
TEST(ConvertibleModules, TheIssuersStatementsLieInTheBondsFoldersWithTheSharesClasses) {
    const struct {
        f10::TStatement statement;
        std::string_view share, bond;
    } cases[] = {{f10::TStatement::Income, "Stock/LRFP2", "Debt/ZZ/LRFP2"},
                 {f10::TStatement::BalanceSheet, "Stock/ZCFZ2", "Debt/ZZ/ZCFZ2"},
                 {f10::TStatement::CashFlow, "Stock/XJLL2", "Debt/ZZ/XJLL2"}};
    for (const auto& c : cases) {
        const f10::TStatementFiles& share = f10::StatementFiles(c.statement);
        // Keep this a reference: its address is compared below with that of a second lookup, which
        // passes the area as a plain literal. The function must therefore return a lasting row
        // chosen by the area's text, not a copy made for each call.
        const f10::TStatementFiles& bond = f10::StatementFiles(c.statement, f10::kConvertibleArea);
        EXPECT_EQ(share.Folder, c.share);
        EXPECT_EQ(bond.Folder, c.bond);
        EXPECT_EQ(bond.Statement, c.statement);
        EXPECT_EQ(bond.FileClass, share.FileClass);
        EXPECT_EQ(bond.RecordKind, share.RecordKind);
        EXPECT_EQ(bond.RecordSize, share.RecordSize);
        // The same area gives the same table row every time.
        EXPECT_EQ(&bond, &f10::StatementFiles(c.statement, "Debt/ZZ"));
    }
}

}  // namespace
