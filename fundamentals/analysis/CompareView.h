// The compare view: chosen statement lines of several securities at one report date, under their
// average, in a sortable grid with a unit menu, and the same comparison as a workbook.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "fundamentals/analysis/ResultGrid.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/excel/StatementSheets.h"

class QLabel;
class QPushButton;

namespace corvane {

class TUnitButton;

// Shown modally by the compare dialog and freed when closed. The report list stays the dialog's;
// it must outlive the view.
class TCompareView : public QDialog {
public:
    explicit TCompareView(f10::TStatement statement, QWidget* parent = nullptr);

    void SetReportDate(std::uint32_t date);
    // The reports of the date's layout, the cleaned contents (one column each) and the securities,
    // the reference first (its name gives the caption); builds the matrix.
    void SetReports(const excel::TReportList& reports, std::vector<std::string> contents,
                    std::vector<excel::TSecurity> securities);

    // One row per security, one value in yuan per content; 0 where there is none.
    const excel::TMatrix& Matrix() const { return matrix_; }
    // Per content, the mean of the non-zero values (0 when all are zero).
    const std::vector<double>& Averages() const { return averages_; }
    TResultGrid* Grid() const { return grid_; }
    TUnitButton* UnitButton() const { return unit_; }
    QPushButton* ExportButton() const { return export_; }
    // Writes the comparison, in yuan whatever the grid shows.
    void Export();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowData();

    f10::TStatement statement_;
    std::uint32_t date_ = 0;
    excel::TReportList reports_;
    std::vector<std::string> contents_;
    std::vector<excel::TSecurity> securities_;
    excel::TMatrix matrix_;
    std::vector<double> averages_;
    QLabel* report_;
    TUnitButton* unit_;
    QPushButton* export_;
    TResultGrid* grid_;
};

// The rows of a compare grid: "平均值", then the securities in order, the first the reference.
std::vector<TResultRow> CompareRows(const std::vector<excel::TSecurity>& securities, const excel::TMatrix& matrix,
                                    const std::vector<double>& averages);
// The caption of a statement's comparison for the reference's name (the dialog's and the view's).
QString CompareCaption(f10::TStatement statement, const QString& name);
// Per column, the mean of the non-zero values; 0 when all are zero.
std::vector<double> NonZeroAverages(const excel::TMatrix& matrix, std::size_t columns);

}  // namespace corvane
