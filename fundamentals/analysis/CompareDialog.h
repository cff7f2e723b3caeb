// The compare dialog of the statement pages: chosen statement lines of several securities at one
// report date, shown in the compare view or written to a new workbook.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/analysis/StatementDescriptor.h"
#include "fundamentals/core/ExportLists.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/excel/StatementSheets.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

class TReportLoader;
class TSecurityList;

// Shown modally without owner; frees itself when closed. A run loads the checked securities'
// reports of the chosen date on a worker of its own, one at a time in list order, under the busy
// window; each report reaches the dialog on the user-interface thread in job order. The buttons
// stay disabled and closing is refused until the run ends.
class TCompareFrm : public QDialog {
public:
    TCompareFrm(const TStatementDescriptor& statement, const QString& className);
    ~TCompareFrm() override;

    // Set-up, in the order the statement pages call it.
    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    void SetInnerCode(std::int64_t innerCode);
    // Keeps a copy of the dates, lists them and takes the first.
    void SetDateList(const std::vector<std::uint32_t>& dates);
    // The page's report date: chosen in the date list when listed.
    void SetReportDate(std::uint32_t date);
    // The row lists of both layouts; each rebuilds the content tree, so the one set last shows.
    // The lists must outlive the dialog (the pages' row tables are static).
    void SetOldRows(const f10::TStatementLayout& rows);
    void SetNewRows(const f10::TStatementLayout& rows);
    int ShowModal();

    // "数据比较" and "导出Excel": a refusal, or the loading started (Running() until it ends).
    void Compare();
    void ExportToExcel();
    bool Running() const { return running_; }

    // What the dialog holds and shows, for the tests.
    std::uint32_t ReportDate() const { return reportDate_; }
    TSecurityList* Securities() const { return securities_; }
    QTreeWidget* ContentTree() const { return content_; }
    QComboBox* ReportDates() const { return comboReportDate_; }
    QPushButton* CompareButton() const { return btnCompare_; }
    QPushButton* ExcelButton() const { return btnExcel_; }
    QPushButton* CloseButton() const { return btnClose_; }
    // The checked contents, cleaned, in tree order.
    std::vector<std::string> CheckedContents() const;
    // One job per checked security in list order, at the report date.
    f10::TExportJobList BuildJobList() const;
    // The result's securities: the checked ones in list order, each once, those the code table
    // knows.
    std::vector<excel::TSecurity> ResultSecurities() const;
    // The content quick checks.
    void CheckAllContents();
    void InvertContents();
    void ClearContents();
    // A press on a content node's label: toggles it when it is the selected node already.
    void PressContent(QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TAction { View, Workbook };
    void Run(TAction action);
    void LoadContent(const f10::TStatementLayout* rows);
    void ReportDateChanged(int index);
    void Refuse(const QString& text, bool warning = false);
    void ShowCompareView(const excel::TReportList& reports);
    void WriteWorkbook(const excel::TReportList& reports);
    void EndRun();
    void ClearData();
    f10::TGeneration Generation() const { return f10::GenerationOf(reportDate_); }

    const TStatementDescriptor& statement_;
    TReportLoader* loader_;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> table_;
    std::vector<std::uint32_t> dates_;
    std::uint32_t reportDate_ = 0;
    const f10::TStatementLayout* oldRows_ = nullptr;
    const f10::TStatementLayout* newRows_ = nullptr;
    bool cascade_;
    bool boardsFilled_ = false;
    bool pressedWasCurrent_ = false;
    Qt::CheckState pressedState_ = Qt::Unchecked;
    QTreeWidgetItem* pressed_ = nullptr;

    f10::TExportJobList jobs_;
    bool running_ = false;

    TSecurityList* securities_;
    QTreeWidget* content_;
    QComboBox* comboReportDate_;
    QWidget* choices_;
    QPushButton* btnCompare_;
    QPushButton* btnExcel_;
    QPushButton* btnClose_;
};

}  // namespace corvane
