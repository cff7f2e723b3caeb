// The balance sheet's and the cash-flow statement's pages: the one statement page with their policies.
#pragma once

#include "fundamentals/statements/StatementPage.h"

namespace corvane {

// Two halves per row, the period's figure only, no headers; notes in the pre-2007 lists follow the
// focused value column; the guarantee line below the list.
const TStatementPolicy& BalanceSheetPolicy();

// Pre-2007: one value column without header, labels written at every fill, notes in the general
// list placed right-aligned to the cell. 2007 on: the period and the year before under captions.
const TStatementPolicy& CashFlowPolicy();

// The convertible bond's issuer (modules 95, 96, 97): the share's statements from the bond's
// folders; their date lists raise no export, compare or trend.
const TStatementPolicy& ConvertibleBalanceSheetPolicy();
const TStatementPolicy& ConvertibleIncomePolicy();
const TStatementPolicy& ConvertibleCashFlowPolicy();

}  // namespace corvane
