// The changes of a fund's holdings at a report date: stocks first (purple), then bonds (black).
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

class TFundCCTZFrame : public TListPage {
public:
    TFundCCTZFrame();
    static const std::vector<TField<f10::TFundCCTZ>>& Fields();
    // The stock rows at the top of the list.
    int StockCount() const { return stockCount_; }

    static constexpr unsigned kStockColour = 0x800080;  // purple ($BBGGRR)

private:
    f10::TDatedReportItem<f10::TFundCCTZData>* item_ = nullptr;
    int stockCount_ = 0;
};

}  // namespace corvane
