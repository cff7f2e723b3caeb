// The compare dialog.
#include "fundamentals/analysis/CompareDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_set>

#include "fundamentals/analysis/CompareView.h"
#include "fundamentals/analysis/ReportLoader.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/WelcomePanel.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Collects a choice of securities, one report date and a set of statement lines, loads the
// matching reports and shows them in a compare view or writes a workbook. Run checks the choices,
// builds jobs_, disables the controls and starts the loader with two callbacks: one receives the
// reports and shows or writes them, the other calls EndRun. reportDate_ feeds the jobs and also
// decides which of the two row layouts fills the content tree. While running_ is set, closing,
// changing the date and starting again are refused, because the callbacks read the checked
// securities and contents again from the widgets.
const QString kCompareDialogCaption = QStringLiteral("系统提示");
const QString kCompareDialogEmptyDates = QStringLiteral("日期列表为空");

// Calls state on each node as the walk reaches it, after earlier nodes have already changed. That
// suits a constant answer: with cascading, a section passes its state down and its rows then
// receive the same value again. A state that depends on other nodes needs the two passes of
// InvertContents.
void SetEveryCheck(QTreeWidget* tree, const std::function<Qt::CheckState(QTreeWidgetItem*)>& state) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) (*it)->setCheckState(0, state(*it));
}

}  // namespace

// statement_ is held by reference and read again at the end of a run, so the descriptor must
// outlive the dialog.
TCompareFrm::TCompareFrm(const TStatementDescriptor& statement, const QString& className)
    : statement_(statement),
      loader_(new TReportLoader(statement.Files, this)),
      cascade_(f10::ContentChecksCascade(statement.Statement)) {
    setObjectName(className);
    setWindowTitle(CompareCaption(statement_.Statement, QString()));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ViewerFont(12));

    auto* welcome = new TWelcomePanel(QStringLiteral("数据比较"), this);
    welcome->setFixedWidth(129);

    choices_ = new QWidget(this);
    securities_ = new TSecurityList(TSecurityListParams{}, choices_);
    securities_->OnSecurityName = [this](const QString& name) {
        setWindowTitle(CompareCaption(statement_.Statement, name));
    };

    auto* dateGroup = new QGroupBox(QStringLiteral("选择报告期"), choices_);
    dateGroup->setObjectName("GroupBoxReportDate");
    comboReportDate_ = new QComboBox(dateGroup);
    comboReportDate_->setObjectName("comboReportDate");
    (new QVBoxLayout(dateGroup))->addWidget(comboReportDate_);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, which is why
    // SetDateList calls ReportDateChanged itself.
    connect(comboReportDate_, &QComboBox::activated, this, &TCompareFrm::ReportDateChanged);

    auto* contentGroup = new QGroupBox(QStringLiteral("内容列表"), choices_);
    contentGroup->setObjectName("GroupBoxContent");
    content_ = new QTreeWidget(contentGroup);
    content_->setObjectName("CheckTreeContent");
    content_->setHeaderHidden(true);
    // Row captions whole: the column as wide as the longest, scrolled sideways where it is wider.
    content_->header()->setStretchLastSection(false);
    content_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Mouse presses in an item view arrive at its viewport, so a filter on the tree itself would
    // miss them.
    content_->viewport()->installEventFilter(this);
    auto* selAll = new QPushButton(QStringLiteral("全选"), contentGroup);
    selAll->setObjectName("btnContentSelAll");
    auto* selRever = new QPushButton(QStringLiteral("反选"), contentGroup);
    selRever->setObjectName("btnContentSelRever");
    auto* clear = new QPushButton(QStringLiteral("清空"), contentGroup);
    clear->setObjectName("btnContentClear");
    connect(selAll, &QPushButton::clicked, this, &TCompareFrm::CheckAllContents);
    connect(selRever, &QPushButton::clicked, this, &TCompareFrm::InvertContents);
    connect(clear, &QPushButton::clicked, this, &TCompareFrm::ClearContents);
    // Toggles on a label click when the node was current before the press and its check has not
    // changed since. Say a current node is Unchecked: a click on its label leaves it Unchecked,
    // equal to pressedState_, and PressContent checks it. A click on its box has already made it
    // Checked, so a second toggle, which would undo the first, is skipped. A first click on
    // another node just selects it.
    connect(content_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // A click on the check box itself has toggled the node already.
        if (node == pressed_ && pressedWasCurrent_ && node->checkState(0) == pressedState_) PressContent(node);
        pressed_ = nullptr;
    });
    auto* contentButtons = new QHBoxLayout;
    for (QPushButton* b : {selAll, selRever, clear}) contentButtons->addWidget(b);
    auto* contentLayout = new QVBoxLayout(contentGroup);
    contentLayout->addWidget(content_, 1);
    contentLayout->addLayout(contentButtons);

    btnCompare_ = new QPushButton(QStringLiteral("数据比较"), this);
    btnCompare_->setObjectName("btnCompare");
    btnExcel_ = new QPushButton(QStringLiteral("导出Excel"), this);
    btnExcel_->setObjectName("btnExcel");
    btnClose_ = new QPushButton(QStringLiteral("退出"), this);
    btnClose_->setObjectName("btnClose");
    connect(btnCompare_, &QPushButton::clicked, this, &TCompareFrm::Compare);
    connect(btnExcel_, &QPushButton::clicked, this, &TCompareFrm::ExportToExcel);
    connect(btnClose_, &QPushButton::clicked, this, &TCompareFrm::close);

    auto* right = new QVBoxLayout;
    right->addWidget(dateGroup);
    right->addWidget(contentGroup, 1);
    auto* choices = new QHBoxLayout(choices_);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(securities_, 1);
    choices->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnCompare_, btnExcel_, btnClose_}) buttons->addWidget(b);
    auto* base = new QVBoxLayout;
    base->addWidget(choices_, 1);
    base->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(welcome);
    layout->addLayout(base, 1);
    // 129 is the fixed width of the welcome panel, giving 774 in all; a change to one has to be
    // made to the other.
    setFixedSize(645 + 129, 430);
}

TCompareFrm::~TCompareFrm() = default;

// The loader and the security list get table_ and not the parameter, which is empty after the
// move.
void TCompareFrm::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    loader_->SetTickerbook(table_);
    securities_->SetTickerbook(table_);
}

void TCompareFrm::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    loader_->SetConfig(config_);
}

void TCompareFrm::SetInnerCode(std::int64_t innerCode) { securities_->SetInnerCode(innerCode); }

void TCompareFrm::SetDateList(const std::vector<std::uint32_t>& dates) {
    dates_ = dates;
    comboReportDate_->clear();
    for (std::uint32_t date : dates_)
        comboReportDate_->addItem(QString::fromStdString(f10::TTimeUtil::IntToDateText(date)), date);
    // This entry carries no date, so ReportDateChanged gets an invalid QVariant and leaves
    // reportDate_ alone. If that is still 0, Run refuses with the same text.
    if (dates_.empty()) comboReportDate_->addItem(kCompareDialogEmptyDates);
    comboReportDate_->setCurrentIndex(0);
    ReportDateChanged(0);
}

// The date is kept even when the list lacks it, since jobs and Generation() read reportDate_ and
// not the combo box. A date of 0 skips the search, and findData gives -1 for an unlisted one; in
// both cases the shown entry stays.
void TCompareFrm::SetReportDate(std::uint32_t date) {
    reportDate_ = date;
    const int at = date == 0 ? -1 : comboReportDate_->findData(date);
    if (at >= 0) comboReportDate_->setCurrentIndex(at);
}

void TCompareFrm::ReportDateChanged(int index) {
    // A date change during a run would rebuild the tree, and the checks that the run's callback
    // still has to read would be lost.
    if (index < 0 || running_) return;
    const QVariant date = comboReportDate_->itemData(index);
    if (date.isValid()) reportDate_ = date.toUInt();
    // reportDate_ must be stored before this line, because Generation() derives the layout from
    // it. The row list may still be null during set-up, when the dates come before the rows;
    // LoadContent then does nothing.
    LoadContent(Generation() == f10::TGeneration::Pre2007 ? oldRows_ : newRows_);
}

void TCompareFrm::SetOldRows(const f10::TStatementLayout& rows) {
    oldRows_ = &rows;
    LoadContent(oldRows_);
}

void TCompareFrm::SetNewRows(const f10::TStatementLayout& rows) {
    newRows_ = &rows;
    LoadContent(newRows_);
}

// Rebuilds the tree from nothing, so checks made earlier are dropped, and item pointers taken from
// the old tree are no longer valid.
void TCompareFrm::LoadContent(const f10::TStatementLayout* rows) {
    if (!rows) return;
    content_->clear();
    for (const f10::TContentEntry& entry : f10::ContentTree(*rows)) {
        auto* top = new QTreeWidgetItem(content_, {QString::fromStdString(entry.Text)});
        // Cascading: a section passes its check to its rows and shows whether all, some or none
        // of them are checked.
        if (cascade_ && !entry.Children.empty()) top->setFlags(top->flags() | Qt::ItemIsAutoTristate);
        // An item gets a check box only once it has a check state, so even Unchecked has to be
        // set.
        top->setCheckState(0, Qt::Unchecked);
        for (const std::string& child : entry.Children)
            (new QTreeWidgetItem(top, {QString::fromStdString(child)}))->setCheckState(0, Qt::Unchecked);
    }
    content_->expandAll();
}

void TCompareFrm::CheckAllContents() {
    SetEveryCheck(content_, [](QTreeWidgetItem*) { return Qt::Checked; });
}

void TCompareFrm::ClearContents() {
    SetEveryCheck(content_, [](QTreeWidgetItem*) { return Qt::Unchecked; });
}

// With cascading, just the nodes without children are inverted, since a section's state follows
// from its rows and setting it would overwrite them. A section with one row checked and one
// unchecked swaps the two and stays partly checked. Without cascading, sections are inverted like
// any other node.
void TCompareFrm::InvertContents() {
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(content_); *it; ++it)
        if (!cascade_ || (*it)->childCount() == 0) nodes.push_back(*it);
    // The states are read first: with cascading, a row's change recomputes its section.
    std::vector<Qt::CheckState> states;
    for (QTreeWidgetItem* node : nodes) states.push_back(node->checkState(0));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->setCheckState(0, states[i] == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TCompareFrm::PressContent(QTreeWidgetItem* node) {
    if (!node) return;
    // A partly checked section counts as not checked, so it becomes Checked and, with cascading,
    // so do all its rows.
    node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Runs before the tree handles the press, so it records the current item and check state as they
// were. Reading them in the click handler would be too late, as the press has by then moved the
// current item. The event is passed on, so the tree still reacts normally.
bool TCompareFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = content_->itemAt(mouse->position().toPoint());
        pressedWasCurrent_ = pressed_ && pressed_ == content_->currentItem();
        pressedState_ = pressed_ ? pressed_->checkState(0) : Qt::Unchecked;
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<std::string> TCompareFrm::CheckedContents() const {
    std::vector<std::string> contents;
    for (QTreeWidgetItemIterator it(content_); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        // With cascading, a checked section is skipped because its rows are checked too and are
        // listed themselves. Entries without children count in both modes, and a partly checked
        // section in neither.
        if (node->checkState(0) != Qt::Checked || (cascade_ && node->childCount() > 0)) continue;
        contents.push_back(excel::CleanLabel(node->text(0).toStdString()));
    }
    return contents;
}

// Takes the numbers as the list gives them, without the duplicate and code table tests of
// ResultSecurities.
f10::TExportJobList TCompareFrm::BuildJobList() const {
    f10::TExportJobList jobs;
    for (std::int32_t number : securities_->CheckedNumbers()) jobs.push_back({number, reportDate_});
    return jobs;
}

std::vector<excel::TSecurity> TCompareFrm::ResultSecurities() const {
    std::vector<excel::TSecurity> securities;
    std::unordered_set<std::int32_t> taken;
    for (std::int32_t number : securities_->CheckedNumbers()) {
        common::TTickerbookItem item;
        // insert reports false for a number seen before, so 5, 7, 5 gives 5, 7 with the first
        // position kept. Without a code table the result is empty.
        if (!table_ || !taken.insert(number).second || !ItemOfNumber(*table_, number, item)) continue;
        securities.push_back({number, item.name, item.code});
    }
    return securities;
}

// exec() blocks until the dialog closes and, because of WA_DeleteOnClose, deletes it before
// returning. The dialog must therefore be created with new, and the caller must not use it
// afterwards.
int TCompareFrm::ShowModal() { return exec(); }

void TCompareFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; filling the boards again would repeat the work of the
    // first time. The flag is set before FillBoards, so a show event arriving during the filling
    // returns here.
    if (boardsFilled_) return;
    boardsFilled_ = true;
    securities_->FillBoards();
}

void TCompareFrm::closeEvent(QCloseEvent* event) {
    // The worker still loads into this dialog.
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

// Escape calls reject() without a close event, so the check in closeEvent alone would let the
// dialog go during a run.
void TCompareFrm::reject() {
    if (!running_) QDialog::reject();
}

// Returns void, which lets a check show its message and leave its caller in a single return
// statement.
void TCompareFrm::Refuse(const QString& text, bool warning) { ViewerServices().message(this, kCompareDialogCaption, text, warning); }

void TCompareFrm::Compare() { Run(TAction::View); }
void TCompareFrm::ExportToExcel() { Run(TAction::Workbook); }

// The checks come before any control is disabled, so a refusal leaves the dialog usable and needs
// no EndRun. The test for a spreadsheet program applies to the workbook alone; a view can be
// opened without one.
void TCompareFrm::Run(TAction action) {
    if (running_) return;
    if (action == TAction::Workbook && !excel::ExcelAvailable())
        return Refuse(QString::fromUtf8(excel::kNoSpreadsheet.data(), static_cast<int>(excel::kNoSpreadsheet.size())), true);
    if (reportDate_ == 0) return Refuse(kCompareDialogEmptyDates);
    if (CheckedContents().empty()) return Refuse(QStringLiteral("您尚未选择显示内容"));
    if (!securities_->SelectionWithinLimit()) return Refuse(securities_->LimitMessage());
    ClearData();
    jobs_ = BuildJobList();
    // With a date already assured, an empty list here means that no security is checked.
    if (jobs_.empty()) return Refuse(QStringLiteral("没有相关数据披露！"));

    // Set before the progress window and the loader start, so that closing or a second start is
    // refused from then on.
    running_ = true;
    // Captured by value in the callback, so the reports are always read with the layout they were
    // loaded for.
    const f10::TGeneration generation = Generation();
    // Disabling choices_ also disables the securities, dates and contents inside it, which keeps
    // them equal to what the jobs were built from. The casts give the braced list one element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(btnCompare_), static_cast<QWidget*>(btnExcel_),
                       static_cast<QWidget*>(btnClose_), choices_})
        w->setEnabled(false);
    TShowAnimationFrm::ShowProgress(true, this);
    loader_->Start(
        jobs_, generation,
        [this, action, generation](const std::vector<f10::TStatementRecord>& reports) {
            // A view opens even without reports and refuses the export itself; a workbook has
            // nothing to show, so it stops here.
            if (action == TAction::Workbook && reports.empty()) {
                TShowAnimationFrm::HideProgress();
                return Refuse(NoReportsMessage(), true);
            }
            // This cursor is taken off by EndRun for a workbook and by ShowCompareView for a view.
            QApplication::setOverrideCursor(Qt::BusyCursor);
            if (action == TAction::View) ShowCompareView({generation, reports});
            else WriteWorkbook({generation, reports});
        },
        [this](const std::optional<QString>& failure) {
            // The controls are enabled and the progress window is gone before the failure message
            // opens.
            EndRun();
            if (failure) Refuse(*failure);
        });
}

void TCompareFrm::ShowCompareView(const excel::TReportList& reports) {
    // The view deletes itself in exec(), which sets the QPointer to null and turns the later
    // delete into a no-op. A plain pointer would be freed twice.
    QPointer<TCompareView> view = new TCompareView(statement_.Statement);
    view->SetReportDate(reportDate_);
    view->SetReports(reports, CheckedContents(), ResultSecurities());
    TShowAnimationFrm::HideProgress();
    QApplication::restoreOverrideCursor();
    // Replaces the busy cursor just removed, so that the restore in EndRun again has exactly one
    // override to take off.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    view->exec();
    // The view reads the reports of this run, which end with it.
    delete view.data();
}

void TCompareFrm::WriteWorkbook(const excel::TReportList& reports) {
    const std::vector<excel::TSecurity> securities = ResultSecurities();
    const std::vector<std::string> contents = CheckedContents();
    // The lambda limits the life of the progress object: it is destroyed before the written file
    // is opened or a message appears.
    const excel::TExportResult result = [&] {
        const TWorkbookProgress progress;
        return excel::ExportCompare(excel::Descriptor(statement_.Statement), reports, securities, contents);
    }();
    // A result that is neither written nor has a message ends the run silently.
    if (result.Written) OpenWrittenFile(this, result.File.string());
    else if (!result.Message.empty()) Refuse(QString::fromStdString(result.Message), true);
}

void TCompareFrm::EndRun() {
    // Without an override cursor this call does nothing, so runs that ended before setting one can
    // come through here too.
    QApplication::restoreOverrideCursor();
    for (QWidget* w : {static_cast<QWidget*>(btnCompare_), static_cast<QWidget*>(btnExcel_),
                       static_cast<QWidget*>(btnClose_), choices_})
        w->setEnabled(true);
    ClearData();
    TShowAnimationFrm::HideProgress();
    // Cleared last, so closing stays refused until the jobs are cleared and the progress window is
    // hidden.
    running_ = false;
}

void TCompareFrm::ClearData() { f10::TExportFile::ClearJobList(jobs_); }

}  // namespace corvane
