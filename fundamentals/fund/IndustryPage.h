// How a fund's stock investments are spread over industries at a report date: the pie of the ten
// largest, the table of every industry and, on a click on an industry's name, a floating panel
// with its share history and its growth against the fund's net value.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/fund/TrendFloat.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

class TFundHYTZFrame : public TListPage {
public:
    TFundHYTZFrame();
    static const std::vector<TField<f10::TFundHYTZ_ListRec>>& Fields();

    // The ten largest industries and "其它  " with the rest of 100.
    const TChartSeries& Pie() const { return pieChart_->Model().series.front(); }
    TTrendFloat* Float() const { return float_; }
    // A click on a cell of the table, as the mouse gives it.
    void ClickCell(int row, int column);

    static constexpr int kChartHeight = 230 + 40;

private:
    void FillPie();

    f10::TDatedReportItem<f10::TFundHYTZData>* item_ = nullptr;
    TPageChart* pieChart_ = nullptr;
    TTrendFloat* float_ = nullptr;
};

}  // namespace corvane
