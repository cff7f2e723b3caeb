// How a fund's net assets are spread over asset classes at a report date: two pies, the net
// assets against the index, the table of classes and, for the first two classes, a floating
// panel with the class's share history and its change against the index.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/ChartHint.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/fund/TrendFloat.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QLabel;
class QFrame;

namespace corvane {

class TFundZCTZFrame : public TListPage {
public:
    TFundZCTZFrame();
    static const std::vector<TField<f10::TFundZCTZ_ListRec>>& Fields();
    // The colours of the classes by their row.
    static const std::vector<QColor>& AssetPalette();

    const TChartSeries& MainPie() const { return mainPieChart_->Model().series.front(); }  // 股票, 国债及现金, ...
    const TChartSeries& TreasuryPie() const { return treasuryPieChart_->Model().series.front(); }  // 国债, 现金, 金融债
    const TChartModel& NetAssetsLines() const;
    QString NetAssetsText() const;
    QString ValueChangeText() const;
    // The floating panel of a class (rows 0 and 1 only): its share bars and its lines.
    QFrame* Float() const { return float_; }
    const TChartModel& ClassBars() const { return float_->Bars(); }
    const TChartModel& ClassLines() const { return float_->Lines(); }
    bool ClassWithoutTrend() const { return float_->WithoutTrend(); }
    TChartHint* Hint() const { return hint_; }
    // A click on a cell of the table, as the mouse gives it.
    void ClickCell(int row, int column);

    static constexpr int kChartsHeight = 241 + 40;

private:
    void FillCharts();

    f10::TDatedReportItem<f10::TFundZCTZData>* item_ = nullptr;
    TPageChart* mainPieChart_ = nullptr;
    TPageChart* treasuryPieChart_ = nullptr;
    TPageChart* lines_ = nullptr;
    QLabel* netAssets_ = nullptr;
    QLabel* valueChange_ = nullptr;
    TTrendFloat* float_ = nullptr;
    TChartHint* hint_ = nullptr;
};

}  // namespace corvane
