// The fund financial indicators page: income, net value and asset structure of a report.
#pragma once

#include <array>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/GridFill.h"

namespace corvane {

class TDateCombo;

// Three small label-and-value grids of the chosen report. Export, compare and trend are offered
// as soon as the date list has a date.
class TFundCWZBFrame : public TChildBaseFrame {
public:
    enum List { Income, NetValue, Assets, ListCount };

    TFundCWZBFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;

    TF10ListView* ListOf(List list) const { return lists_[list]; }
    TDateCombo* DateCombo() const { return comboDateList_; }

    static const std::vector<TGridCell<f10::TFundCWZBData>>& Cells();
    static constexpr int kWidth = 572;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDateList();
    void FillData();
    void Layout();

    f10::TDatedReportItem<f10::TFundCWZBData>* item_ = nullptr;
    TDateCombo* comboDateList_ = nullptr;
    QWidget* pnlTL_ = nullptr;
    std::array<TF10ListView*, ListCount> lists_{};
};

}  // namespace corvane
