// The trend dialog of the statement pages: one statement line of a few securities over chosen
// years and report types, shown in the trend view or written to a new workbook.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/analysis/ReportPeriods.h"
#include "fundamentals/analysis/StatementDescriptor.h"
#include "fundamentals/core/ExportLists.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/excel/StatementSheets.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

class TReportLoader;
class TSecurityList;

// Shown modally without owner; frees itself when closed. A run loads the reports on a worker,
// date by date and within a date in list order, under the busy window; the dialog's controls stay
// disabled and closing is refused until the run (and the view it opens) ends.
class TTrendFrm : public QDialog {
public:
    TTrendFrm(const TStatementDescriptor& statement, const QString& className, const QString& caption);
    ~TTrendFrm() override;

    // Set-up, in the order the statement pages call it.
    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    void SetInnerCode(std::int64_t innerCode);
    void SetDateList(const std::vector<std::uint32_t>& dates);
    // Each keeps its row list and rebuilds the content tree from it.
    void SetOldRows(const f10::TStatementLayout& rows);
    void SetNewRows(const f10::TStatementLayout& rows);
    int ShowModal();

    // "趋势比较" and "导出Excel": a refusal, or the loading started (Running() until it ends).
    void Trend();
    void Export();
    bool Running() const { return running_; }

    // For the tests: what the dialog holds and shows.
    TReportPeriods* Periods() const { return periods_; }
    QTreeWidget* ContentTree() const { return content_; }
    TSecurityList* Securities() const { return securities_; }
    QPushButton* TrendButton() const { return btnTrend_; }
    QPushButton* ExcelButton() const { return btnExcel_; }
    QPushButton* CloseButton() const { return btnClose_; }
    // The checked row's label, cleaned; empty when none is checked.
    std::string CheckedContent() const;
    // The jobs of the chosen years and types for the checked securities: date by date in the
    // page's order, within a date in list order. False when the years are no range.
    bool BuildJobList(f10::TExportJobList& jobs) const;
    bool NewLayout() const { return periods_->NewLayout(); }
    // The securities handed to the view and the writer: checked, known to the code table, each
    // once, the reference first.
    std::vector<excel::TSecurity> ChosenSecurities() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TRun { View, Workbook };
    void Run(TRun run);
    void LoadContent(const f10::TStatementLayout* rows);
    void RangeChecked(bool inOneLayout);
    void ContentChanged(QTreeWidgetItem* item);
    void Refuse(const QString& text, bool warning = false);
    // The jobs of the run whose report is not among `reports`.
    f10::TExportJobList MissingJobs(const std::vector<f10::TStatementRecord>& reports) const;
    void ShowTrendView(const excel::TReportList& reports, const f10::TExportJobList& missing);
    void ExportToExcel(const excel::TReportList& reports);
    void EndRun();
    void SetControlsEnabled(bool enabled);

    const TStatementDescriptor& statement_;
    TReportLoader* loader_;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> table_;
    const f10::TStatementLayout* oldRows_ = nullptr;
    const f10::TStatementLayout* newRows_ = nullptr;
    f10::TExportJobList jobs_;
    bool running_ = false;
    bool checking_ = false;  // while one check clears the others

    QWidget* choices_;
    TSecurityList* securities_;
    TReportPeriods* periods_;
    QTreeWidget* content_;
    QPushButton* btnTrend_;
    QPushButton* btnExcel_;
    QPushButton* btnClose_;
};

}  // namespace corvane
