// What a fund held at a report date: the ten largest holdings as two pies and a list, the chosen
// holding's history in bars, and the full table of holdings (stocks purple, bonds black).
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QLabel;
class QToolButton;
class QTreeWidget;

namespace corvane {

// A row of the holdings table: its number and the holding.
struct TFundHoldingRow {
    int number = 0;
    f10::TFundTZMX_Stock stock;
};

class TFundTZMXFrame : public TListPage {
public:
    TFundTZMXFrame();
    static const std::vector<TField<TFundHoldingRow>>& Fields();

    // The ten holdings among themselves, and their share of the fund with the rest.
    const TChartSeries& StockPie() const;
    const TChartSeries& InvestPie() const;
    // The chosen holding's history as drawn: up to eight reports.
    const TChartSeries& History() const;
    QTreeWidget* Holdings() const { return tree_; }
    QString HoldingName() const;
    QString HistoryTitle() const;
    // Proportions of the tradable A shares (true) or the numbers held.
    void SetHistoryView(bool proportion);
    void Step(int by);  // the previous (-1) or next (+1) holding

    static constexpr unsigned kStockColour = 0x800080;
    static constexpr unsigned kQuarterColour = 2474495;
    static constexpr unsigned kHalfYearColour = 14849616;
    static constexpr int kChartsHeight = 300;

private:
    void FillCharts();
    void ShowHistory();

    f10::TDatedReportItem<f10::TFundTZMXData>* item_ = nullptr;
    TPageChart* stockPieChart_ = nullptr;
    TPageChart* investPieChart_ = nullptr;
    TPageChart* historyChart_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* holdingName_ = nullptr;
    QToolButton* viewProportion_ = nullptr;
    QToolButton* viewCount_ = nullptr;
    std::vector<f10::TFundTZMX_Top10Rec> top_;
    bool proportion_ = false;
};

}  // namespace corvane
