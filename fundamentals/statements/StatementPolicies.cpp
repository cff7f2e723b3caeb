// The balance sheet's and the cash-flow statement's policies of the statement page.
#include "fundamentals/statements/StatementPolicies.h"

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/statements/IncomePage.h"

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

namespace {
using B = TStatementPolicy::TBold;
using N = TStatementPolicy::TNotePlacement;
// The captions' colour of the 2007 cash-flow lists.
constexpr unsigned kColorCashFlowHeader = 15663103;
}  // namespace

// Supplies the policies that make the one statement page into a particular statement. The balance
// sheet and the cash flow are written out in full here; the convertible bond's three are copies of
// a share's policy with a few fields replaced. Each is a function-local static, built at the first
// call and returned by reference for the rest of the program. A bond's policy calls the share's
// function inside its own initializer, so the share's policy exists first, whichever page opens
// first.
const TStatementPolicy& BalanceSheetPolicy() {
    static const TStatementPolicy policy{
        .statement = f10::TStatement::BalanceSheet,
        .module = 16,
        .title = QStringLiteral(" 资产负债 "),
        .heights = {788, 1298, 895, 2498},
        .valueColumns = {1, 1, 1, 1},
        .headers = {false, false, false, false},
        .notes = {true, true, false, false},
        .bold = {B::ByLabel, B::ByLabel, B::ByLabel, B::ByLabel},
        .headerColour = {kColorBand, kColorBand, kColorBand, kColorBand},
        .rewriteLabels = {false, false, false, false},
        .notePlacement = N::FixedLeft,
        .noteLeft = 128,
        // Both records end with the guarantees: 72696 before 2007, 2368 from 2007 on.
        .guarantee = {72696, 2368},
        .dialogClasses = {QStringLiteral("TStockZCFZExportFrm"), QStringLiteral("TStockZCFZCompareFrm"),
                          QStringLiteral("TTrendStockZCFZFrm")},
        .dialogCaptions = {QStringLiteral("个股资产负债数据导出"), QStringLiteral("个股资产负债数据对比"),
                           QStringLiteral("个股资产负债数据趋势")},
    };
    return policy;
}

// The four values in each array follow the layout slots, so an entry moved in one array must move
// in the others. Members not named here keep their defaults: guarantee stays at kNoOffset, so this
// statement has no guarantee line. Designated initializers must keep the struct's declaration
// order.
const TStatementPolicy& CashFlowPolicy() {
    static const TStatementPolicy policy{
        .statement = f10::TStatement::CashFlow,
        .module = 18,
        .title = QStringLiteral(" 现金流量 "),
        .heights = {1111, 2828, 1194, 4441},
        .valueColumns = {1, 1, 2, 2},
        .headers = {false, false, true, true},
        .notes = {true, false, false, false},
        .bold = {B::ByLabel, B::ByLabel, B::ByLabel, B::ByLabel},
        .headerColour = {kColorBand, kColorBand, kColorCashFlowHeader, kColorCashFlowHeader},
        .rewriteLabels = {true, true, false, false},
        .notePlacement = N::RightAligned,
        .noteLeft = 128,
        .dialogClasses = {QStringLiteral("TStockXJLLExportFrm"), QStringLiteral("TStockXJLLCompareFrm"),
                          QStringLiteral("TTrendStockXJLLFrm")},
        .dialogCaptions = {QStringLiteral("个股现金流量数据导出"), QStringLiteral("个股现金流量数据对比"),
                           QStringLiteral("个股现金流量数据趋势")},
    };
    return policy;
}

namespace {

// A share's statement as the convertible bond's module: the bond's folders, no dialogs.
TStatementPolicy ConvertibleOf(const TStatementPolicy& share, TModule module) {
    // Works on a copy, so the share's policy stays as it is. What is not replaced below (heights,
    // columns, guarantee offsets) follows the share's, and a change there reaches the bond's page
    // too.
    TStatementPolicy policy = share;
    policy.module = module;
    policy.area = f10::kConvertibleArea;
    policy.offersDialogs = false;
    return policy;
}

}  // namespace

const TStatementPolicy& ConvertibleBalanceSheetPolicy() {
    static const TStatementPolicy policy = ConvertibleOf(BalanceSheetPolicy(), 95);
    return policy;
}

const TStatementPolicy& ConvertibleIncomePolicy() {
    // The lambda runs once, at the first call, and lets one more field be set before the policy
    // becomes const.
    static const TStatementPolicy policy = [] {
        TStatementPolicy income = ConvertibleOf(IncomePolicy(), 96);
        income.datedPre2007Captions = false;
        return income;
    }();
    return policy;
}

const TStatementPolicy& ConvertibleCashFlowPolicy() {
    static const TStatementPolicy policy = ConvertibleOf(CashFlowPolicy(), 97);
    return policy;
}

}  // namespace corvane
