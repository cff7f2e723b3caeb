// The fund sponsors page: sponsors of a report period, their total and a sponsor's profile.
#pragma once

#include <memory>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

// A row per sponsor, a total row under the list (holdings summed as doubles, shares as 32-bit
// floats) and the profile of a sponsor in the floating panel from "点击查看".
class TFundFQRFrame : public TListPage {
public:
    TFundFQRFrame();

    void ResetView() override;
    // A click on a cell: the profile of column 4's link, or the panel closed.
    void ClickCell(int row, int column);
    TF10ListView* Total() const { return total_; }

    static const std::vector<TField<f10::TFundFQR>>& Fields();

private:
    void FillRows(TF10ListView* list);
    void AlignTotal();

    f10::TDatedReportItem<f10::TFundFQRData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundFQRData> shown_;
    TF10ListView* total_ = nullptr;
};

}  // namespace corvane
