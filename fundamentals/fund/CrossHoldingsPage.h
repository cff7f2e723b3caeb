// The stocks that two or more funds of one management company hold at a report date: per stock
// the company's holding and per fund its own; a click on a stock shows the funds' pie and the
// company's recent holdings, a click on a fund opens that fund's holdings.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"

class QFrame;

namespace corvane {

class TFundGSCCFrame : public TListPage {
public:
    TFundGSCCFrame();

    // The stock a row belongs to (0 for the first stock): every row of one stock gives the same.
    int StockOfRow(int row) const;
    // A click on a cell of the table, as the mouse gives it.
    void ClickCell(int row, int column);
    // A click beside the page's controls hides the float.
    void DoClick() override;

    QFrame* Float() const { return float_; }
    const TChartSeries& FundsPie() const { return fundsPie_; }
    const TChartSeries& HistoryBars() const { return historyBars_; }

    static constexpr int kFloatWidth = 557;
    static constexpr int kFloatHeight = 240;

private:
    void FillStocks(TF10ListView* list);
    void ShowStockCharts(int stock);

    f10::TDatedReportItem<f10::TFundGSCCData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundGSCCData> shown_;
    QFrame* float_ = nullptr;
    TPageChart* nowChart_ = nullptr;
    TPageChart* historyChart_ = nullptr;
    TChartSeries fundsPie_, historyBars_;
};

}  // namespace corvane
