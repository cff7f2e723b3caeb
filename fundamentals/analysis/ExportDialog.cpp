// The export dialog.
#include "fundamentals/analysis/ExportDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "fundamentals/analysis/ReportLoader.h"
#include "fundamentals/analysis/WelcomePanel.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Exports the reports of one security over a range of years to a workbook. Export checks the
// choices, turns the chosen dates into jobs_, fixes the layout in runGeneration_ and disables the
// controls; LoadJobs then gives the loader the work and two callbacks. The first callback writes
// the workbook through ExportToExcel, and the second calls EndRun, which enables the controls
// again. running_ spans all of this and blocks closing and a second start.
const QString kExportDialogCaption = QStringLiteral("系统提示");
const QString kExportDialogEmptyDates = QStringLiteral("日期列表为空");

}  // namespace

TExportFrm::TExportFrm(const TStatementDescriptor& statement, const QString& className, const QString& caption)
    : statement_(statement), loader_(new TReportLoader(statement.Files, this)) {
    setObjectName(className);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ViewerFont(12));

    auto* welcome = new TWelcomePanel(QStringLiteral("数据导出"), this);
    welcome->setFixedWidth(130);
    auto* base = new QWidget(this);
    base->setObjectName("pnlBase");

    periods_ = new TReportPeriods(base);
    // The callback uses btnExport_, which is created just below, so no range check may run before
    // that.
    periods_->OnRangeChecked = [this](bool ok) { btnExport_->setEnabled(ok); };

    btnExport_ = new QPushButton(QStringLiteral("导出数据"), base);
    btnExport_->setObjectName("btnExport");
    btnClose_ = new QPushButton(QStringLiteral("退出"), base);
    btnClose_->setObjectName("btnClose");
    connect(btnExport_, &QPushButton::clicked, this, &TExportFrm::Export);
    connect(btnClose_, &QPushButton::clicked, this, &TExportFrm::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExport_);
    buttons->addWidget(btnClose_);
    auto* baseLayout = new QVBoxLayout(base);
    baseLayout->addWidget(periods_);
    baseLayout->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(welcome);
    layout->addWidget(base, 1);
    setFixedSize(470, 250);
}

TExportFrm::~TExportFrm() = default;

// Must come before SetInnerCode, which looks up the security's name in this table.
void TExportFrm::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    loader_->SetTickerbook(table_);
}

void TExportFrm::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    loader_->SetConfig(config_);
}

void TExportFrm::SetInnerCode(std::int64_t innerCode) {
    innerCode_ = innerCode;
    // Without a table the earlier name stays, while a code the table does not know clears it.
    if (!table_) return;
    common::TTickerbookItem item;
    const int index = table_->IndexOf(innerCode);
    name_ = index >= 0 && table_->GetItem(index, item) ? item.name : std::string();
}

QString TExportFrm::SecurityName() const { return TChildBaseFrame::ConvertText(name_); }

void TExportFrm::SetDateList(const std::vector<std::uint32_t>& dates) { periods_->SetDates(dates); }

int TExportFrm::ShowModal() { return exec(); }

void TExportFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Sets the button for the dates given during set-up, before the user has changed anything in
    // the range.
    btnExport_->setEnabled(periods_->CheckDateRange());
}

void TExportFrm::closeEvent(QCloseEvent* event) {
    // The worker still loads into this dialog.
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

// Escape comes here without passing through closeEvent, so both need the check.
void TExportFrm::reject() {
    if (!running_) QDialog::reject();
}

void TExportFrm::Refuse(const QString& text, bool warning) { ViewerServices().message(this, kExportDialogCaption, text, warning); }

// Goes from inner code to code and from there to the number the loader works with; without a table
// the result is 0.
std::int32_t TExportFrm::SecurityNumber(std::int64_t innerCode) const {
    return table_ ? table_->NumberOfCode(table_->GetCode(innerCode)) : 0;
}

f10::TL2ExportJobList TExportFrm::BuildJobList(int beginYear, int endYear) const {
    f10::TL2ExportJobList jobs;
    for (std::uint32_t date : periods_->ChosenDates(beginYear, endYear)) {
        f10::TL2ExportJobRow job;
        // The job row holds the 64-bit code as two 32-bit halves: 0x100000002 becomes low 2 and
        // high 1. A low half of 0x80000000 or more turns negative here, which LoadJobs has to
        // undo.
        job.InnerCodeLow = static_cast<std::int32_t>(innerCode_ & 0xFFFFFFFF);
        job.InnerCodeHigh = static_cast<std::int32_t>(innerCode_ >> 32);
        job.ReportDate = date;
        jobs.push_back(job);
    }
    return jobs;
}

// All refusals come before running_ is set and the controls are disabled, so they can simply
// return.
void TExportFrm::Export() {
    if (running_) return;
    if (!excel::ExcelAvailable()) return Refuse(QString::fromUtf8(excel::kNoSpreadsheet.data(),
                                                                  static_cast<int>(excel::kNoSpreadsheet.size())),
                                                true);
    if (periods_->Dates().empty()) return Refuse(kExportDialogEmptyDates);
    if (!periods_->HasReportType()) return Refuse(QStringLiteral("您尚未选择报告期"));
    const int begin = periods_->BeginYear(), end = periods_->EndYear();
    // A year of 0 is refused like a reversed range. Equal years pass and give a range of one year,
    // while 2010 to 2008 is refused.
    if (begin == 0 || end == 0 || end < begin)
        return Refuse(QStringLiteral("日期范围选择错误，起始日期不能大于截止日期，请重新选择！"));
    ClearData();
    jobs_ = BuildJobList(begin, end);
    if (jobs_.empty()) return Refuse(QStringLiteral("没有相关数据披露！"));

    running_ = true;
    // Fixed for the whole run, because loading and writing must use the same layout.
    runGeneration_ = periods_->NewLayout() ? f10::TGeneration::From2007 : f10::TGeneration::Pre2007;
    btnExport_->setEnabled(false);
    btnClose_->setEnabled(false);
    periods_->setEnabled(false);
    TShowAnimationFrm::ShowProgress(true, this);
    LoadJobs();
}

void TExportFrm::LoadJobs() {
    f10::TExportJobList work;
    for (const f10::TL2ExportJobRow& job : jobs_) {
        // Joins the halves again. The low one goes through uint32_t first: a low half of -1 would
        // otherwise be sign-extended to 64 one bits and wipe out the high half.
        const std::int64_t innerCode = (static_cast<std::int64_t>(job.InnerCodeHigh) << 32) |
                                       static_cast<std::uint32_t>(job.InnerCodeLow);
        work.push_back({SecurityNumber(innerCode), job.ReportDate});
    }
    loader_->Start(
        work, runGeneration_,
        [this](const std::vector<f10::TStatementRecord>& reports) {
            // Stops before the busy cursor is set, so no empty workbook is written; the controls
            // come back through EndRun.
            if (reports.empty()) {
                TShowAnimationFrm::HideProgress();
                return Refuse(NoReportsMessage(), true);
            }
            // Stays on while the workbook is written and is taken off by EndRun.
            QApplication::setOverrideCursor(Qt::BusyCursor);
            ExportToExcel(reports);
        },
        [this](const std::optional<QString>& failure) {
            // Comes before the message, so the dialog is usable again when the failure is shown.
            EndRun();
            if (failure) Refuse(*failure);
        });
}

void TExportFrm::ExportToExcel(const std::vector<f10::TStatementRecord>& reports) {
    const std::string code = table_ ? table_->GetCode(innerCode_) : std::string();
    const std::string name = excel::ConvertText(name_);
    // The progress object lives just as long as the writing and is gone before a file or message
    // opens.
    const excel::TExportResult result = [&] {
        const TWorkbookProgress progress;
        return statement_.WriteWorkbook(runGeneration_, reports, name, code);
    }();
    if (result.Written) OpenWrittenFile(this, result.File.string());
    else if (!result.Message.empty()) Refuse(QString::fromStdString(result.Message));
}

void TExportFrm::EndRun() {
    QApplication::restoreOverrideCursor();
    // No new range check is needed: the range passed before the run, and periods_ was disabled
    // during it.
    btnExport_->setEnabled(true);
    btnClose_->setEnabled(true);
    periods_->setEnabled(true);
    ClearData();
    TShowAnimationFrm::HideProgress();
    // Stays set until the clean-up above is done, so the dialog cannot be closed halfway through
    // it.
    running_ = false;
}

void TExportFrm::ClearData() { f10::TExportFile::ClearL2JobList(jobs_); }

}  // namespace corvane
