// The management company's results: the average unit net value of its closed-end and open-end
// funds in yuan, and its funds of both kinds with totals.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

// Declares the page that shows a company's average net value charts and its funds in two tables
// with totals. A new inner code goes to the base class and the data item; the item's message leads
// to FillData, which ends in Layout. The accessors read back what the widgets currently show.
class QLabel;

namespace corvane {

class TFundGSYJFrame : public TChildBaseFrame {
public:
    // The values 0 and 1 are array indices and are also compared with the Kind of a record's fund,
    // so their order must stay. KindCount is only the array size.
    enum Kind { ClosedEnd, OpenEnd, KindCount };

    TFundGSYJFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;

    static const std::vector<TField<f10::TFundGSYJ_List>>& Fields(Kind kind);
    TF10ListView* Detail(Kind kind) const { return details_[kind]; }
    TF10ListView* Total(Kind kind) const { return totals_[kind]; }
    const TChartModel& Chart(Kind kind) const { return charts_[kind]->Model(); }
    QString Manager() const;
    QString ChartTitle() const;

    static constexpr int kWidth = 700;
    static constexpr int kEmptyListHeight = 36;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillData();
    void Layout();

    // Not owned here: the constructor hands the item to SetDataItem and keeps this pointer to it.
    f10::TSingleFileItem<f10::TFundGSYJData>* item_ = nullptr;
    QLabel* lineTitle_ = nullptr;
    QLabel* manager_ = nullptr;
    QWidget* chartPanel_ = nullptr;
    QWidget* listTitle_ = nullptr;
    QWidget* detailPanel_ = nullptr;
    std::array<TPageChart*, KindCount> charts_{};
    std::array<TF10ListView*, KindCount> details_{};
    std::array<TF10ListView*, KindCount> totals_{};
};

}  // namespace corvane
