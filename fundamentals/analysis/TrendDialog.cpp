// The trend dialog.
#include "fundamentals/analysis/TrendDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "fundamentals/analysis/ReportLoader.h"
#include "fundamentals/analysis/ResultGrid.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/TrendView.h"
#include "fundamentals/analysis/WelcomePanel.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Lets the user pick securities, a year range and one statement row, then loads the matching
// reports and shows them as a trend view or writes them to a workbook. Both buttons lead to Run,
// which checks the choices, fills jobs_ and starts the loader; its first callback delivers the
// reports and its second ends the run. Between those points running_ blocks closing and further
// runs, and the controls stay disabled. The row tree is rebuilt from the old or new row list
// whenever a range check succeeds, so the checked row belongs to the layout being loaded.
const QString kTrendDialogCaption = QStringLiteral("系统提示");

// The trend's list: 20 securities at most, the reference counted; the count line names the kind
// once per line.
constexpr TSecurityListParams kTrendList{.Limit = 20, .SelectedCountNamesKind = false, .EscapeFocusesBox = true};

// The patterns are UTF-8 and %1 takes the security's name. A value outside the enumeration falls
// through to the bare name.
const char* TrendDialogCaptionPattern(f10::TStatement statement) {
    switch (statement) {
    case f10::TStatement::Income: return "【%1】与其他个股的利润及利润分配表趋势比较";
    case f10::TStatement::BalanceSheet: return "【%1】与其他个股的资产负债表趋势比较";
    case f10::TStatement::CashFlow: return "【%1】与其他个股的现金流量表趋势比较";
    }
    return "%1";
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TTrendFrm::TTrendFrm(const TStatementDescriptor& statement, const QString& className, const QString& caption)
    : statement_(statement), loader_(new TReportLoader(statement.Files, this)) {
    setObjectName(className);
    setWindowTitle(caption);
    // Closing deletes the dialog, so it has to be created on the heap and not touched by its owner
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ViewerFont(12));

    auto* welcome = new TWelcomePanel(QStringLiteral("趋势比较"), this);
    welcome->setFixedWidth(129);
    auto* base = new QWidget(this);
    base->setObjectName("pnlBase");
    // The list, periods and tree all sit under this one widget, which lets SetControlsEnabled
    // switch them together.
    choices_ = new QWidget(base);
    securities_ = new TSecurityList(kTrendList, choices_);
    securities_->OnSecurityName = [this](const QString& name) {
        setWindowTitle(QString::fromUtf8(TrendDialogCaptionPattern(statement_.Statement)).arg(name));
    };

    periods_ = new TReportPeriods(choices_);
    // RangeChecked uses the tree and two buttons that are created further down, so no range check
    // may be triggered before they exist.
    periods_->OnRangeChecked = [this](bool ok) { RangeChecked(ok); };

    auto* contentBox = new QGroupBox(QStringLiteral("选择比较内容"), choices_);
    contentBox->setObjectName("GroupBoxContent");
    content_ = new QTreeWidget(contentBox);
    content_->setObjectName("CheckTreeContent");
    content_->setHeaderHidden(true);
    // Row captions whole: the column as wide as the longest, scrolled sideways where it is wider.
    content_->header()->setStretchLastSection(false);
    content_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    content_->setColumnCount(1);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the tree itself.
    content_->viewport()->installEventFilter(this);
    connect(content_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ContentChanged(item); });
    auto* contentLayout = new QVBoxLayout(contentBox);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    contentLayout->addWidget(content_);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(periods_);
    right->addWidget(contentBox, 1);
    auto* choices = new QHBoxLayout(choices_);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(securities_, 1);
    choices->addLayout(right, 1);

    btnTrend_ = new QPushButton(QStringLiteral("趋势比较"), base);
    btnTrend_->setObjectName("btnTrend");
    btnExcel_ = new QPushButton(QStringLiteral("导出Excel"), base);
    btnExcel_->setObjectName("btnExcel");
    btnClose_ = new QPushButton(QStringLiteral("退出"), base);
    btnClose_->setObjectName("btnClose");
    connect(btnTrend_, &QPushButton::clicked, this, &TTrendFrm::Trend);
    connect(btnExcel_, &QPushButton::clicked, this, &TTrendFrm::Export);
    connect(btnClose_, &QPushButton::clicked, this, &TTrendFrm::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTrend_);
    buttons->addWidget(btnExcel_);
    buttons->addWidget(btnClose_);

    auto* baseLayout = new QVBoxLayout(base);
    baseLayout->addWidget(choices_, 1);
    baseLayout->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(welcome);
    layout->addWidget(base, 1);
    setFixedSize(645 + 129, 430);
}

TTrendFrm::~TTrendFrm() = default;

// The loader and the security list get the same table; the copy kept here serves ChosenSecurities.
void TTrendFrm::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    loader_->SetTickerbook(table_);
    securities_->SetTickerbook(table_);
}

void TTrendFrm::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    loader_->SetConfig(config_);
}

void TTrendFrm::SetInnerCode(std::int64_t innerCode) { securities_->SetInnerCode(innerCode); }

void TTrendFrm::SetDateList(const std::vector<std::uint32_t>& dates) { periods_->SetDates(dates); }

void TTrendFrm::SetOldRows(const f10::TStatementLayout& rows) {
    // Only the address is kept and read again at later range checks, so the caller's row list must
    // outlive the dialog.
    oldRows_ = &rows;
    LoadContent(oldRows_);
}

void TTrendFrm::SetNewRows(const f10::TStatementLayout& rows) {
    newRows_ = &rows;
    LoadContent(newRows_);
}

int TTrendFrm::ShowModal() { return exec(); }

// Rebuilding drops the user's check, so a row must be chosen again afterwards. A null list leaves
// the current tree as it is.
void TTrendFrm::LoadContent(const f10::TStatementLayout* rows) {
    if (!rows) return;
    // Sections with rows are no contents of their own where their checks would cascade.
    const bool sectionsCheckable = !f10::ContentChecksCascade(statement_.Statement);
    // Setting the initial check states would otherwise emit itemChanged for the new rows and call
    // ContentChanged in the middle of the rebuild.
    const QSignalBlocker quiet(content_);
    content_->clear();
    for (const f10::TContentEntry& entry : f10::ContentTree(*rows)) {
        auto* top = new QTreeWidgetItem(content_, {QString::fromStdString(entry.Text)});
        // A section without children is a row in its own right and stays checkable for every
        // statement.
        if (entry.Children.empty() || sectionsCheckable) top->setCheckState(0, Qt::Unchecked);
        else top->setFlags(top->flags() & ~Qt::ItemIsUserCheckable);
        for (const std::string& child : entry.Children)
            (new QTreeWidgetItem(top, {QString::fromStdString(child)}))->setCheckState(0, Qt::Unchecked);
    }
    content_->expandAll();
}

// itemChanged also reports cleared checks and other edits, so only a row that has just become
// checked gets past the first test.
void TTrendFrm::ContentChanged(QTreeWidgetItem* item) {
    if (checking_ || item->checkState(0) != Qt::Checked) return;
    // One row at a time: a new check clears the one before.
    checking_ = true;
    // Clearing a check emits itemChanged again before setCheckState returns; those nested calls
    // stop at the checking_ test.
    for (QTreeWidgetItemIterator it(content_); *it; ++it)
        if (*it != item && (*it)->checkState(0) == Qt::Checked) (*it)->setCheckState(0, Qt::Unchecked);
    checking_ = false;
}

bool TTrendFrm::eventFilter(QObject* watched, QEvent* event) {
    // A click on the selected row's text toggles its check, as a click on its box does.
    if (watched == content_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTreeWidgetItem* item = content_->itemAt(at);
        const int box = content_->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
        // The filter runs before the tree handles the press, so currentItem() is still the row
        // from before it: the first click on a row selects it and the next one toggles it. Clicks
        // on the box are left to the tree, or they would toggle twice. With an indicator 13 pixels
        // wide, the text area starts beyond 13 + 6 = 19 pixels from the row's left edge.
        if (item && item == content_->currentItem() && (item->flags() & Qt::ItemIsUserCheckable) &&
            at.x() > content_->visualItemRect(item).left() + box) {
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stops at the first checked row, which is enough because ContentChanged keeps at most one
// checked. Run reads an empty result as "nothing chosen".
std::string TTrendFrm::CheckedContent() const {
    for (QTreeWidgetItemIterator it(content_); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked) return excel::CleanLabel((*it)->text(0).toStdString());
    return {};
}

void TTrendFrm::RangeChecked(bool inOneLayout) {
    // A failed check leaves the tree alone and only disables the two run buttons. A successful one
    // rebuilds the tree even if the layout is unchanged.
    if (inOneLayout) LoadContent(periods_->NewLayout() ? newRows_ : oldRows_);
    btnTrend_->setEnabled(inOneLayout);
    btnExcel_->setEnabled(inOneLayout);
}

void TTrendFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Handling them would refill the boards and clear the checked row.
    if (event->spontaneous() || running_) return;
    securities_->FillBoards();
    RangeChecked(periods_->CheckDateRange());
}

void TTrendFrm::closeEvent(QCloseEvent* event) {
    // The worker still loads into this dialog, or its view is open.
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() and not closeEvent(), so a run has to be guarded here
// too.
void TTrendFrm::reject() {
    if (!running_) QDialog::reject();
}

void TTrendFrm::Refuse(const QString& text, bool warning) { ViewerServices().message(this, kTrendDialogCaption, text, warning); }

// Appends to the list without clearing it, so the caller passes an empty one. Dates D1 and D2 with
// securities A and B give A-D1, B-D1, A-D2, B-D2. True with no jobs added means the range is valid
// but holds no chosen date or no checked security.
bool TTrendFrm::BuildJobList(f10::TExportJobList& jobs) const {
    const int begin = periods_->BeginYear(), end = periods_->EndYear();
    if (begin == 0 || end == 0 || end < begin) return false;
    const std::vector<std::int32_t> numbers = securities_->CheckedNumbers();
    for (std::uint32_t date : periods_->ChosenDates(begin, end))
        for (std::int32_t number : numbers) jobs.push_back({number, date});
    return true;
}

std::vector<excel::TSecurity> TTrendFrm::ChosenSecurities() const {
    std::vector<excel::TSecurity> securities;
    if (!table_) return securities;
    for (std::int32_t number : securities_->CheckedNumbers()) {
        common::TTickerbookItem item;
        // Testing for a duplicate first saves a second table lookup. A number the table does not
        // know is skipped silently, so the result can be shorter than the checked list.
        if (std::any_of(securities.begin(), securities.end(), [number](const auto& s) { return s.Number == number; }) ||
            !ItemOfNumber(*table_, number, item))
            continue;
        securities.push_back({number, item.name, table_->GetCode(table_->InnerCodeOfNumber(number))});
    }
    return securities;
}

void TTrendFrm::Trend() { Run(TRun::View); }

void TTrendFrm::Export() {
    // Tested here as well as in Run, so that a call during a run is ignored before the spreadsheet
    // check can raise a message.
    if (running_) return;
    if (!excel::ExcelAvailable()) return Refuse(FromUtf8(excel::kNoSpreadsheet), true);
    Run(TRun::Workbook);
}

// The checks run from the dates to the job list, and the first failure is the only one reported.
// Nothing has been disabled or started by then, so a refusal needs no EndRun.
void TTrendFrm::Run(TRun run) {
    if (running_) return;
    if (periods_->Dates().empty()) return Refuse(QStringLiteral("日期列表为空"));
    if (!periods_->HasReportType()) return Refuse(QStringLiteral("您尚未选择相关报告期"));
    if (CheckedContent().empty()) return Refuse(QStringLiteral("您尚未选择显示内容"));
    if (!securities_->SelectionWithinLimit()) return Refuse(securities_->LimitMessage());
    f10::TExportFile::ClearJobList(jobs_);
    if (!BuildJobList(jobs_)) {
        f10::TExportFile::ClearJobList(jobs_);
        return Refuse(run == TRun::View ? QStringLiteral("日期选择错误，请重新选择！")
                                        : QStringLiteral("日期范围选择错误，起始日期不能大于截止日期，请重新选择！"));
    }
    if (jobs_.empty()) return Refuse(QStringLiteral("没有相关数据披露！"));

    // Set before the loader starts, so closing and a second run are already blocked when it
    // begins. From here only EndRun makes the dialog usable again.
    running_ = true;
    SetControlsEnabled(false);
    TShowAnimationFrm::ShowProgress(true, this);
    const f10::TGeneration generation = NewLayout() ? f10::TGeneration::From2007 : f10::TGeneration::Pre2007;
    loader_->Start(
        jobs_, generation,
        [this, run](const std::vector<f10::TStatementRecord>& reports) {
            // An empty result stops only the workbook. The view still opens and is given every job
            // as missing.
            if (run == TRun::Workbook && reports.empty()) {
                TShowAnimationFrm::HideProgress();
                return Refuse(NoReportsMessage(), true);
            }
            const excel::TReportList list{NewLayout() ? f10::TGeneration::From2007 : f10::TGeneration::Pre2007, reports};
            if (run == TRun::View) ShowTrendView(list, MissingJobs(reports));
            else ExportToExcel(list);
        },
        [this](const std::optional<QString>& failure) {
            // The run ends before the message appears, so the busy window is gone and the controls
            // work again when the user reads it.
            EndRun();
            if (failure) Refuse(*failure);
        });
}

// A job counts as found only if security and report date both match. It reads jobs_, so it has to
// be called before EndRun clears that list.
f10::TExportJobList TTrendFrm::MissingJobs(const std::vector<f10::TStatementRecord>& reports) const {
    f10::TExportJobList missing;
    for (const f10::TExportJobRow& job : jobs_)
        if (std::none_of(reports.begin(), reports.end(), [&](const f10::TStatementRecord& rec) {
                return rec.Stamp() == job.Security && rec.ReportDate() == job.ReportDate;
            }))
            missing.push_back(job);
    return missing;
}

void TTrendFrm::ShowTrendView(const excel::TReportList& reports, const f10::TExportJobList& missing) {
    // The guarded pointer turns null if the view is destroyed during exec(), and deleting null
    // does nothing.
    QPointer<TTrendView> view = new TTrendView(statement_.Statement);
    view->SetReports(reports, CheckedContent(), ChosenSecurities());
    view->SetMissing(missing);
    TShowAnimationFrm::HideProgress();
    // exec() runs its own event loop while running_ is still true, so this dialog cannot be closed
    // beneath the view.
    view->exec();
    // The view reads the reports of this run, which end with it.
    delete view.data();
}

void TTrendFrm::ExportToExcel(const excel::TReportList& reports) {
    TShowAnimationFrm::HideProgress();
    const std::vector<excel::TSecurity> securities = ChosenSecurities();
    const std::string content = CheckedContent();
    // The lambda borrows the locals above and the reports by reference, so it must be called
    // before this method returns.
    ExportWorkbook(this, [&] {
        return excel::ExportTrend(excel::Descriptor(statement_.Statement), reports, securities,
                                  excel::TrendDates(reports), content);
    });
}

void TTrendFrm::SetControlsEnabled(bool enabled) {
    btnTrend_->setEnabled(enabled);
    btnExcel_->setEnabled(enabled);
    btnClose_->setEnabled(enabled);
    choices_->setEnabled(enabled);
}

void TTrendFrm::EndRun() {
    SetControlsEnabled(true);
    f10::TExportFile::ClearJobList(jobs_);
    // Some paths have already hidden the busy window before a message or the view; this call
    // covers those that have not, such as a failed load.
    TShowAnimationFrm::HideProgress();
    running_ = false;
}

}  // namespace corvane
