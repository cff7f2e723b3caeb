// The compare view.
#include "fundamentals/analysis/CompareView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/UnitButton.h"

namespace corvane {
namespace {

// Turns the loaded reports into a matrix of securities by contents, puts an average row on top and
// shows the result in a grid. SetReports is the entry point: it stores its inputs, sets the
// caption, builds the matrix and averages and then calls ShowData. A change in the unit menu goes
// to the grid alone and leaves the stored values in yuan. Export builds the workbook from the
// stored inputs, so SetReports has to come before it.
const char* CompareViewCaptionPattern(f10::TStatement statement) {
    switch (statement) {
    case f10::TStatement::Income: return "【%1】与其他个股的利润及利润分配表数据比较";
    case f10::TStatement::BalanceSheet: return "【%1】与其他个股的资产负债表数据比较";
    case f10::TStatement::CashFlow: return "【%1】与其他个股的现金流量表比较";
    }
    return "%1";
}

constexpr int kTenThousand = 1;  // the unit menu's 万元, where a view starts

}  // namespace

// An empty name leaves the brackets empty, as in the compare dialog's title before a security name
// is known.
QString CompareCaption(f10::TStatement statement, const QString& name) {
    return QString::fromUtf8(CompareViewCaptionPattern(statement)).arg(name);
}

// A zero stands for a missing value and is left out of both sum and count: 10, 0 and 20 average to
// 15 and not 10. Rows too short for a column are skipped, and a column without values keeps 0,
// which also avoids a division by zero.
std::vector<double> NonZeroAverages(const excel::TMatrix& matrix, std::size_t columns) {
    std::vector<double> averages(columns, 0);
    for (std::size_t j = 0; j < columns; ++j) {
        double sum = 0;
        int count = 0;
        for (const auto& row : matrix)
            if (j < row.size() && row[j] != 0) {
                sum += row[j];
                ++count;
            }
        if (count > 0) averages[j] = sum / count;
    }
    return averages;
}

// Pairs security i with matrix row i, so both must be in the same order. A security beyond the end
// of the matrix still gets its row, with no values.
std::vector<TResultRow> CompareRows(const std::vector<excel::TSecurity>& securities, const excel::TMatrix& matrix,
                                    const std::vector<double>& averages) {
    std::vector<TResultRow> rows;
    rows.reserve(securities.size() + 1);
    rows.push_back({QStringLiteral("平均值"), averages, TResultRowKind::Average});
    for (std::size_t i = 0; i < securities.size(); ++i)
        rows.push_back({SecurityText(securities[i]), i < matrix.size() ? matrix[i] : std::vector<double>{},
                        i == 0 ? TResultRowKind::Reference : TResultRowKind::Security});
    return rows;
}

TCompareView::TCompareView(f10::TStatement statement, QWidget* parent) : QDialog(parent), statement_(statement) {
    setObjectName("TCompareViewFrm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setFont(ViewerFont());
    resize(657, 456);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new TResultStrip("rlblReport", this, this);
    report_ = strip->Label();
    report_->setText(QStringLiteral("报告期："));
    unit_ = strip->Unit();
    unit_->Choose(kTenThousand);  // before OnChanged: nothing to refill yet
    export_ = strip->ExportButton();
    layout->addWidget(strip);
    grid_ = new TResultGrid(2, this);
    grid_->setObjectName("dtrlCompareView");
    layout->addWidget(grid_, 1);

    // Rescaling needs no new matrix, because the grid is given the divisor and not converted
    // numbers.
    unit_->OnChanged = [this] { grid_->SetUnit(unit_->Divisor()); };
    connect(export_, &QPushButton::clicked, this, [this] { Export(); });
}

void TCompareView::SetReportDate(std::uint32_t date) { date_ = date; }

void TCompareView::SetReports(const excel::TReportList& reports, std::vector<std::string> contents,
                              std::vector<excel::TSecurity> securities) {
    reports_ = reports;
    contents_ = std::move(contents);
    securities_ = std::move(securities);
    // The parameters are empty after the moves above, so everything from here on reads the
    // members.
    setWindowTitle(CompareCaption(statement_, securities_.empty() ? QString() : SecurityText(securities_.front())));
    matrix_ = excel::BuildCompare(excel::Descriptor(statement_), reports_, securities_, contents_);
    // The column count comes from the contents and not from the matrix, so each caption has an
    // average even when the matrix has no rows.
    averages_ = NonZeroAverages(matrix_, contents_.size());
    ShowData();
}

void TCompareView::ShowData() {
    QStringList captions;
    for (const std::string& content : contents_) captions << QString::fromStdString(content);
    // The unit is set before the data, so that the new rows appear in the unit chosen in the menu.
    grid_->Model()->SetUnit(unit_->Divisor());
    grid_->SetData(captions, CompareRows(securities_, matrix_, averages_));
}

void TCompareView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid_->FitColumns();  // the font is final once shown
}

void TCompareView::Export() {
    // A view of a run that got not one report has nothing to write: an empty workbook would pass
    // for an export.
    if (reports_.Records.empty()) return RefuseEmptyWorkbook(this);
    // Neither the grid's rows nor its divisor are passed on, so sorting or another unit does not
    // change the workbook.
    ExportWorkbook(this, [this] {
        return excel::ExportCompare(excel::Descriptor(statement_), reports_, securities_, contents_);
    });
}

}  // namespace corvane
