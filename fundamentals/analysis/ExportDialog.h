// The export dialog of the statement pages: one security's reports over a range of years and
// chosen report types, written to a new workbook.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/analysis/ReportPeriods.h"
#include "fundamentals/analysis/StatementDescriptor.h"
#include "fundamentals/core/ExportLists.h"
#include "fundamentals/core/decoders/StatementFiles.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace corvane {

class TReportLoader;

// Shown modally without owner; frees itself when closed. A run loads the reports on a worker of
// its own, one at a time in date-list order, under the busy window; the dialog's controls stay
// disabled and closing is refused until the run ends.
class TExportFrm : public QDialog {
public:
    TExportFrm(const TStatementDescriptor& statement, const QString& className, const QString& caption);
    ~TExportFrm() override;

    // Set-up, in the order the statement pages call it.
    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    void SetInnerCode(std::int64_t innerCode);
    // Keeps a copy of the dates and fills both year lists.
    void SetDateList(const std::vector<std::uint32_t>& dates);
    int ShowModal();

    // The export button's run: a refusal, or the loading started (Running() until it ends).
    void Export();
    bool Running() const { return running_; }

    // For the tests: what the dialog holds and shows.
    QString SecurityName() const;
    QComboBox* BeginYears() const { return periods_->BeginYears(); }
    QComboBox* EndYears() const { return periods_->EndYears(); }
    QCheckBox* ReportType(TReportType type) const { return periods_->ReportType(type); }
    QPushButton* ExportButton() const { return btnExport_; }
    QPushButton* CloseButton() const { return btnClose_; }
    // The jobs of the chosen types and years, as the run builds them.
    f10::TL2ExportJobList BuildJobList(int beginYear, int endYear) const;
    bool NewLayout() const { return periods_->NewLayout(); }
    // The number the report files use for a security, from the code table (0 without one).
    std::int32_t SecurityNumber(std::int64_t innerCode) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Refuse(const QString& text, bool warning = false);
    void LoadJobs();
    void ExportToExcel(const std::vector<f10::TStatementRecord>& reports);
    void EndRun();
    void ClearData();

    const TStatementDescriptor& statement_;
    std::string name_;  // GB2312 bytes
    TReportLoader* loader_;
    std::int64_t innerCode_ = 0;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> table_;
    f10::TL2ExportJobList jobs_;
    bool running_ = false;
    f10::TGeneration runGeneration_ = f10::TGeneration::Pre2007;  // fixed while a run loads

    TReportPeriods* periods_;
    QPushButton* btnExport_;
    QPushButton* btnClose_;
};

}  // namespace corvane
