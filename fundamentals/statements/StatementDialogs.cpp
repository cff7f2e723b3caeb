// The statement dialogs' stand-ins.
#include "fundamentals/statements/StatementDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fundamentals/core/F10Texts.h"

namespace corvane {

// Shows the security, the dates and a tree of row labels that a caller hands over, and logs the
// calls. The setters for security, dates and report date store their value and redraw the summary
// through ShowState, which rebuilds the text from all three. The code table must come before
// SetInnerCode, which looks the name up at once. Both row setters go through SetRows and replace
// the tree.
TStatementDialog::TStatementDialog(TKind kind, const QString& className, const QString& caption) : kind_(kind) {
    setObjectName(className);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName("lblSummary");
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    content_ = new QTreeWidget(this);
    content_->setObjectName("tvContent");
    content_->setHeaderHidden(true);
    layout->addWidget(content_, 1);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(420, 480);
}

void TStatementDialog::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    calls_.emplace_back("SetTickerbook");
    table_ = std::move(table);
}

void TStatementDialog::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    calls_.emplace_back("SetConfig");
    config_ = std::move(config);
}

void TStatementDialog::SetInnerCode(std::int64_t innerCode) {
    calls_.push_back("SetInnerCode " + std::to_string(innerCode));
    innerCode_ = innerCode;
    // Clearing first keeps the previous security's name from staying when the lookup fails;
    // ShowState then falls back to the number.
    name_.clear();
    common::TTickerbookItem item;
    if (table_ && table_->IndexOf(innerCode) >= 0 && table_->GetItemByInnerCode(item, innerCode))
        name_ = QString::fromStdString(item.name);
    ShowState();
}

void TStatementDialog::SetDateList(const std::vector<std::uint32_t>& dates) {
    std::string line = "SetDateList";
    for (std::uint32_t date : dates) line += " " + std::to_string(date);
    calls_.push_back(line);
    dates_ = dates;
    ShowState();
}

void TStatementDialog::SetReportDate(std::uint32_t date) {
    calls_.push_back("SetReportDate " + std::to_string(date));
    reportDate_ = date;
    ShowState();
}

void TStatementDialog::SetOldRows(const f10::TStatementLayout& rows) { SetRows("SetOldRows", rows); }
void TStatementDialog::SetNewRows(const f10::TStatementLayout& rows) { SetRows("SetNewRows", rows); }

void TStatementDialog::SetRows(const char* call, const f10::TStatementLayout& rows) {
    calls_.push_back(std::string(call) + " " + std::string(rows.Name));
    // Old and new rows share one tree, so without this the second list would be appended to the
    // first.
    content_->clear();
    for (const f10::TContentEntry& entry : f10::ContentTree(rows)) {
        auto* top = new QTreeWidgetItem(content_, {QString::fromStdString(entry.Text)});
        // Only the top entries get a check box, because an item without a check state shows none.
        top->setCheckState(0, Qt::Unchecked);
        for (const std::string& child : entry.Children)
            new QTreeWidgetItem(top, {QString::fromStdString(child)});
    }
    content_->expandAll();
}

int TStatementDialog::ShowModal() {
    calls_.emplace_back("ShowModal");
    // With WA_DeleteOnClose set, the dialog is gone by the time exec() returns, so no member may
    // be touched after it; the call is logged beforehand.
    return exec();
}

void TStatementDialog::ShowState() {
    QString text = name_.isEmpty() ? QString::number(innerCode_) : name_;
    if (!dates_.empty()) {
        // The range runs from the last element to the first, so a list with the newest date in
        // front reads oldest to newest. A single date appears at both ends.
        text += QStringLiteral("\n") + QString::fromStdString(f10::TTimeUtil::IntToDateText(dates_.back())) +
                QStringLiteral(" - ") + QString::fromStdString(f10::TTimeUtil::IntToDateText(dates_.front()));
    } else if (kind_ == TKind::Compare) {
        text += QStringLiteral("\n日期列表为空");
    }
    // Zero means that no report date was handed over, and the line is left out.
    if (reportDate_ != 0)
        text += QStringLiteral("\n") + QString::fromStdString(f10::TTimeUtil::IntToDateText(reportDate_));
    summary_->setText(text);
}

}  // namespace corvane
