// The fund income statement and balance sheet: fixed rows of a report, in a chosen money unit.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "fundamentals/viewer/kit/ListPage.h"

namespace corvane {

// A statement page: the report of the chosen date in a grid of fixed rows; every money value is
// divided by the unit, the per-unit net value never (it is yuan per unit). Headings are bold.
template <class File>
class TFundStatementFrame : public TListPage {
public:
    using Record = typename File::TRecord;

    TFundStatementFrame(const TListPagePlan& plan, const f10::TModuleFiles& files,
                        const std::vector<TGridCell<Record>>& cells, const std::vector<QString>& headings);

    void ResetView() override;

private:
    f10::TDatedReportItem<Record>* item_ = nullptr;
    const std::vector<TGridCell<Record>>& cells_;
    std::vector<QString> headings_;
};

using TFundLRFPFrame = TFundStatementFrame<f10::TFundLRFPFile>;
using TFundZCFZFrame = TFundStatementFrame<f10::TFundZCFZFile>;

// The rows of the two statements: a label and its value cells each.
const std::vector<TGridCell<f10::TFundLRFPData>>& FundIncomeCells();
const std::vector<TGridCell<f10::TFundZCFZData>>& FundBalanceCells();
// The labels drawn bold.
const std::vector<QString>& FundIncomeHeadings();
const std::vector<QString>& FundBalanceHeadings();

std::unique_ptr<TFundLRFPFrame> NewFundIncomePage();
std::unique_ptr<TFundZCFZFrame> NewFundBalancePage();

}  // namespace corvane
