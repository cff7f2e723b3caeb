// The trend view: one statement line of several securities over their report dates, as a grid
// (the oldest date at the left) and as a line chart in values or percent change, with a unit menu,
// and the same data as a workbook.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "fundamentals/analysis/ResultGrid.h"
#include "fundamentals/analysis/TrendChart.h"
#include "fundamentals/core/ExportLists.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/excel/StatementSheets.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace corvane {

class TPageChart;
class TUnitButton;

// The line that names a run's reports that did not come, security by security in the list's
// order, each with its report dates in the run's order ("" when none is missing). A run asks for
// many: past the first `kMissingListed` it gives their number.
inline constexpr int kMissingListed = 12;
QString MissingReportsText(const f10::TExportJobList& missing, const std::vector<excel::TSecurity>& securities);

// Shown modally by the trend dialog and freed when closed. The report list stays the dialog's; it
// must outlive the view.
class TTrendView : public QDialog {
public:
    explicit TTrendView(f10::TStatement statement, QWidget* parent = nullptr);

    // The reports of one layout in the order loaded (date by date, the page's order), the cleaned
    // content label and the securities, the reference first; builds the dates and the matrix.
    void SetReports(const excel::TReportList& reports, std::string content, std::vector<excel::TSecurity> securities);
    // The run's jobs whose report did not come, named under the strip: the grid and the chart
    // cannot tell them (a date without any report has no column). After SetReports.
    void SetMissing(const f10::TExportJobList& missing);

    const std::vector<std::uint32_t>& Dates() const { return dates_; }
    const excel::TMatrix& Matrix() const { return matrix_; }
    TResultGrid* Grid() const { return grid_; }
    TPageChart* Chart() const { return chart_; }
    TUnitButton* UnitButton() const { return unit_; }
    QToolButton* NumberButton() const { return number_; }
    QToolButton* PercentButton() const { return percent_; }
    QPushButton* ExportButton() const { return export_; }
    QLabel* ContentLabel() const { return label_; }
    // What the chart shows now.
    const TTrendChartData& ChartData() const { return chartData_; }
    void Export();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void DrawChart();

    f10::TStatement statement_;
    excel::TReportList reports_;
    std::string content_;
    std::vector<excel::TSecurity> securities_;
    std::vector<std::uint32_t> dates_;
    excel::TMatrix matrix_;
    TTrendChartData chartData_;
    TPageChart* chart_;
    QWidget* tools_;
    QToolButton* number_;
    QToolButton* percent_;
    QLabel* label_;
    QLabel* missing_;
    TUnitButton* unit_;
    QPushButton* export_;
    TResultGrid* grid_;
};

}  // namespace corvane
