// The compare and trend dialogs of the statement pages, as stand-ins that show and record
// what a page hands them.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/core/statements/StatementRows.h"

class QLabel;
class QTreeWidget;

namespace corvane {

// One dialog of the two kinds. The dialogs themselves (their jobs, workbook and charts) come
// later; until then each one takes the same calls in the same order, shows the security, the
// dates and the content tree of the row list handed last, and keeps a line per call. It is shown
// modally and frees itself when closed; the page keeps no reference.
class TStatementDialog : public QDialog {
public:
    enum class TKind { Compare, Trend };

    // `className` names the dialog ("TStockLRFPCompareFrm"), `caption` is its window title.
    TStatementDialog(TKind kind, const QString& className, const QString& caption);

    TKind Kind() const { return kind_; }
    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    // Keeps the security and its name from the code table (empty when the table lacks it).
    void SetInnerCode(std::int64_t innerCode);
    void SetDateList(const std::vector<std::uint32_t>& dates);
    // Compare only.
    void SetReportDate(std::uint32_t date);
    // Compare and trend: each rebuilds the content tree from the list's labels.
    void SetOldRows(const f10::TStatementLayout& rows);
    void SetNewRows(const f10::TStatementLayout& rows);
    int ShowModal();

    // What the page handed over, one line per call in order ("SetOldRows TLInfoJR").
    const std::vector<std::string>& Calls() const { return calls_; }
    QString SecurityName() const { return name_; }
    QTreeWidget* ContentTree() const { return content_; }

private:
    void SetRows(const char* call, const f10::TStatementLayout& rows);
    void ShowState();

    TKind kind_;
    std::vector<std::string> calls_;
    std::shared_ptr<common::ITickerbook> table_;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::int64_t innerCode_ = 0;
    QString name_;
    std::vector<std::uint32_t> dates_;
    std::uint32_t reportDate_ = 0;
    QLabel* summary_;
    QTreeWidget* content_;
};

}  // namespace corvane
