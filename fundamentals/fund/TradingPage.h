// How a fund's trades were spread over the brokerage seats it used at a report date: the banded
// table of seats and the pie of one trade type's shares, chosen in the combo or by a band's caption.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/ChartHint.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QComboBox;

namespace corvane {

class TFundCPTJFrame : public TListPage {
public:
    TFundCPTJFrame();
    static const std::vector<TField<f10::TFundCPTJ>>& Fields();
    // The seats' pie of trade type `type` (0 股票国债成交 .. 4 佣金): a slice per seat with a share
    // above 0, in the seat's own colour by its row.
    static TChartSeries SeatPie(const std::vector<f10::TFundCPTJ>& rows, int type);

    QComboBox* TypeCombo() const { return types_; }
    const TChartSeries& Pie() const { return pieChart_->Model().series.front(); }
    TChartHint* Hint() const { return hint_; }
    // Draws the pie of a trade type; a type outside 0 .. 4 leaves it as it is.
    void DrawPie(int type);

    static constexpr int kChartHeight = 224 + 40 + 10;

private:
    f10::TDatedReportItem<f10::TFundCPTJData>* item_ = nullptr;
    TPageChart* pieChart_ = nullptr;
    QComboBox* types_ = nullptr;
    TChartHint* hint_ = nullptr;
};

}  // namespace corvane
