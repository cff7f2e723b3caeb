// The export dialog.
#include "fundamentals/analysis/ExportDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "fundamentals/analysis/WelcomePanel.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/excel/Progress.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

const QString kCaption = QStringLiteral("系统提示");
const QString kEmptyDates = QStringLiteral("日期列表为空");
constexpr int kLastOldYear = 2006;

int YearOf(std::uint32_t date) { return static_cast<int>(date > 10000 ? date / 10000 : date); }

int SelectedYear(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

}  // namespace

TExportFrm::TExportFrm(const TStatementDescriptor& statement, const QString& className, const QString& caption)
    : statement_(statement), item_(std::make_unique<f10::TExportDataItem>(statement.Files)) {
    setObjectName(className);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ViewerFont(12));

    auto* welcome = new TWelcomePanel(QStringLiteral("数据导出"), this);
    welcome->setFixedWidth(130);
    auto* base = new QWidget(this);
    base->setObjectName("pnlBase");

    auto* types = new QGroupBox(QStringLiteral("选择报告期"), base);
    types->setObjectName("GroupReportDate");
    auto* typeLayout = new QVBoxLayout(types);
    const char* typeNames[kReportTypes] = {"一季报", "中报", "三季报", "年报", "全部类型"};
    for (int i = 0; i < kReportTypes; ++i) {
        types_[i] = new QCheckBox(QString::fromUtf8(typeNames[i]), types);
        typeLayout->addWidget(types_[i]);
        connect(types_[i], &QCheckBox::toggled, this, [this, i] { GroupReportDateChange(i); });
    }

    auto* range = new QGroupBox(QStringLiteral("选择时间范围"), base);
    range->setObjectName("GroupDateRange");
    auto* rangeLayout = new QVBoxLayout(range);
    auto* lblBegin = new QLabel(QStringLiteral("起始年份"), range);
    lblBegin->setObjectName("lblBegin");
    comboBeginDate_ = new QComboBox(range);
    comboBeginDate_->setObjectName("comboBeginDate");
    auto* lblEnd = new QLabel(QStringLiteral("截止年份"), range);
    lblEnd->setObjectName("lblEnd");
    comboEndDate_ = new QComboBox(range);
    comboEndDate_->setObjectName("comboEndDate");
    for (QWidget* w : {static_cast<QWidget*>(lblBegin), static_cast<QWidget*>(comboBeginDate_),
                       static_cast<QWidget*>(lblEnd), static_cast<QWidget*>(comboEndDate_)})
        rangeLayout->addWidget(w);
    rangeLayout->addStretch(1);
    connect(comboBeginDate_, &QComboBox::activated, this, [this] {
        FillEndYears();
        btnExport_->setEnabled(CheckDateRange());
    });
    connect(comboEndDate_, &QComboBox::activated, this, [this] { btnExport_->setEnabled(CheckDateRange()); });

    btnExport_ = new QPushButton(QStringLiteral("导出数据"), base);
    btnExport_->setObjectName("btnExport");
    btnClose_ = new QPushButton(QStringLiteral("退出"), base);
    btnClose_->setObjectName("btnClose");
    connect(btnExport_, &QPushButton::clicked, this, &TExportFrm::Export);
    connect(btnClose_, &QPushButton::clicked, this, &TExportFrm::close);

    choices_ = new QWidget(base);
    auto* choices = new QHBoxLayout(choices_);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(types);
    choices->addWidget(range);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExport_);
    buttons->addWidget(btnClose_);
    auto* baseLayout = new QVBoxLayout(base);
    baseLayout->addWidget(choices_);
    baseLayout->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(welcome);
    layout->addWidget(base, 1);
    setFixedSize(470, 250);

    // Runs on the worker: the record is copied before the next load replaces it.
    item_->OnReport = [this](f10::TExportDataItem& item) {
        const f10::TStatementRecord& rec = item.Record(runGeneration_);
        if (rec.Stamp() != 0) collected_.push_back(rec);
    };
}

TExportFrm::~TExportFrm() {
    if (worker_.joinable()) worker_.join();
}

void TExportFrm::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    item_->SetTickerbook(table_);
}

void TExportFrm::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    item_->SetConfig(config_);
}

void TExportFrm::SetInnerCode(std::int64_t innerCode) {
    innerCode_ = innerCode;
    if (!table_) return;
    common::TTickerbookItem item;
    const int index = table_->IndexOf(innerCode);
    name_ = index >= 0 && table_->GetItem(index, item) ? item.name : std::string();
}

QString TExportFrm::SecurityName() const { return TChildBaseFrame::ConvertText(name_); }

void TExportFrm::SetDateList(const std::vector<std::uint32_t>& dates) {
    dates_ = dates;
    FillBeginYears();
    FillEndYears();
}

int TExportFrm::ShowModal() { return exec(); }

void TExportFrm::FillBeginYears() {
    comboBeginDate_->clear();
    std::vector<int> years;
    for (std::uint32_t date : dates_) {
        const int year = YearOf(date);
        if (std::find(years.begin(), years.end(), year) != years.end()) continue;
        years.push_back(year);
        comboBeginDate_->addItem(QString::number(year) + QStringLiteral("年"), year);
    }
    if (comboBeginDate_->count() == 0) comboBeginDate_->addItem(kEmptyDates, 0);
    comboBeginDate_->setCurrentIndex(0);
}

void TExportFrm::FillEndYears() {
    const int remembered = SelectedYear(comboEndDate_);
    comboEndDate_->clear();
    const int begin = SelectedYear(comboBeginDate_);
    std::vector<int> years;
    if (begin != 0) {
        for (std::uint32_t date : dates_) {
            const int year = YearOf(date);
            if (year < begin || std::find(years.begin(), years.end(), year) != years.end()) continue;
            years.push_back(year);
            comboEndDate_->addItem(QString::number(year) + QStringLiteral("年"), year);
        }
    }
    if (comboEndDate_->count() == 0) comboEndDate_->addItem(kEmptyDates, 0);
    const int again = comboEndDate_->findData(remembered);
    comboEndDate_->setCurrentIndex(remembered != 0 && again >= 0 ? again : 0);
}

bool TExportFrm::CheckDateRange() {
    if (comboBeginDate_->currentIndex() < 0 || comboEndDate_->currentIndex() < 0) return true;
    const int a = SelectedYear(comboBeginDate_), b = SelectedYear(comboEndDate_);
    const int low = std::min(a, b), high = std::max(a, b);
    const bool anyNew = high > kLastOldYear;
    const bool anyOld = low <= kLastOldYear;
    if (anyNew && anyOld) {
        ViewerServices().message(this, kCaption,
                                 QStringLiteral("对不起，由于2007年01月01日之后的数据与之前的数据格式不一致，") +
                                     QChar(13) + QStringLiteral("所以不能同时导出，如果您要导出数据请分两次导出"),
                                 false);
        return false;
    }
    newLayout_ = anyNew;
    return true;
}

void TExportFrm::GroupReportDateChange(int index) {
    if (index == rtAll) {
        const bool all = types_[rtAll]->isChecked();
        for (int i = 0; i < rtAll; ++i) {
            if (all) types_[i]->setChecked(false);
            types_[i]->setEnabled(!all);
        }
        return;
    }
    for (int i = 0; i < rtAll; ++i)
        if (!types_[i]->isChecked()) return;
    for (int i = 0; i < rtAll; ++i) types_[i]->setChecked(false);
    types_[rtAll]->setChecked(true);
}

void TExportFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    btnExport_->setEnabled(CheckDateRange());
}

void TExportFrm::closeEvent(QCloseEvent* event) {
    // The worker still loads into this dialog.
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

void TExportFrm::reject() {
    if (!running_) QDialog::reject();
}

void TExportFrm::Refuse(const QString& text, bool warning) { ViewerServices().message(this, kCaption, text, warning); }

std::int32_t TExportFrm::SecurityNumber(std::int64_t innerCode) const {
    return table_ ? table_->NumberOfCode(table_->GetCode(innerCode)) : 0;
}

f10::TL2ExportJobList TExportFrm::BuildJobList(int beginYear, int endYear) const {
    static constexpr std::array<std::uint32_t, rtAll> kDays{331, 630, 930, 1231};
    f10::TL2ExportJobList jobs;
    for (std::uint32_t date : dates_) {
        const int year = static_cast<int>(date / 10000);
        if (year < beginYear || year > endYear) continue;
        bool wanted = types_[rtAll]->isChecked();
        for (int t = 0; t < rtAll && !wanted; ++t) wanted = types_[t]->isChecked() && date % 10000 == kDays[t];
        if (!wanted) continue;
        f10::TL2ExportJobRow job;
        job.InnerCodeLow = static_cast<std::int32_t>(innerCode_ & 0xFFFFFFFF);
        job.InnerCodeHigh = static_cast<std::int32_t>(innerCode_ >> 32);
        job.ReportDate = date;
        jobs.push_back(job);
    }
    return jobs;
}

void TExportFrm::Export() {
    if (running_) return;
    if (!excel::ExcelAvailable()) return Refuse(QString::fromUtf8(excel::kNoSpreadsheet.data(),
                                                                  static_cast<int>(excel::kNoSpreadsheet.size())),
                                                true);
    if (dates_.empty()) return Refuse(kEmptyDates);
    if (std::none_of(types_.begin(), types_.end(), [](QCheckBox* box) { return box->isChecked(); }))
        return Refuse(QStringLiteral("您尚未选择报告期"));
    const int begin = SelectedYear(comboBeginDate_), end = SelectedYear(comboEndDate_);
    if (begin == 0 || end == 0 || end < begin)
        return Refuse(QStringLiteral("日期范围选择错误，起始日期不能大于截止日期，请重新选择！"));
    ClearData();
    jobs_ = BuildJobList(begin, end);
    if (jobs_.empty()) return Refuse(QStringLiteral("没有相关数据披露！"));

    running_ = true;
    runGeneration_ = newLayout_ ? f10::TGeneration::From2007 : f10::TGeneration::Pre2007;
    btnExport_->setEnabled(false);
    btnClose_->setEnabled(false);
    choices_->setEnabled(false);
    TShowAnimationFrm::ShowProgress(false);
    LoadJobs();
}

void TExportFrm::LoadJobs() {
    struct TJob {
        std::int32_t number;
        std::uint32_t date;
    };
    std::vector<TJob> work;
    for (const f10::TL2ExportJobRow& job : jobs_) {
        const std::int64_t innerCode = (static_cast<std::int64_t>(job.InnerCodeHigh) << 32) |
                                       static_cast<std::uint32_t>(job.InnerCodeLow);
        work.push_back({SecurityNumber(innerCode), job.ReportDate});
    }
    const auto total = static_cast<std::int32_t>(work.size());
    auto progress = [](std::int32_t all, std::int32_t done) {
        if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance())
            busy->HandleMessage(WM_ANIM_DOWNLOADING, static_cast<platform::WParam>(all),
                                static_cast<platform::LParam>(done));
    };
    progress(total, 0);
    worker_ = std::thread([this, work = std::move(work), total, progress] {
        for (std::size_t i = 0; i < work.size(); ++i) {
            const auto done = static_cast<std::int32_t>(i + 1);
            QMetaObject::invokeMethod(this, [progress, total, done] { progress(total, done); }, Qt::QueuedConnection);
            item_->Load(work[i].number, work[i].date);
        }
        QMetaObject::invokeMethod(this, [this] { ReportsLoaded(); }, Qt::QueuedConnection);
    });
}

void TExportFrm::ReportsLoaded() {
    if (worker_.joinable()) worker_.join();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        ExportToExcel(collected_);
    } catch (const std::exception& error) {
        EndRun();
        Refuse(QString::fromUtf8(error.what()));
        return;
    }
    EndRun();
}

void TExportFrm::ExportToExcel(const std::vector<f10::TStatementRecord>& reports) {
    const std::string code = table_ ? table_->GetCode(innerCode_) : std::string();
    const std::string name = excel::ConvertText(name_);
    excel::SetProgressReceiver([](std::uint32_t message, std::int32_t all, std::int32_t done) {
        if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance()) {
            busy->HandleMessage(message, static_cast<platform::WParam>(all), static_cast<platform::LParam>(done));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    const excel::TExportResult result = statement_.WriteWorkbook(runGeneration_, reports, name, code);
    excel::SetProgressReceiver({});
    if (result.Written) ViewerServices().openFile(result.File.string());
    else if (!result.Message.empty()) Refuse(QString::fromStdString(result.Message));
}

void TExportFrm::EndRun() {
    QApplication::restoreOverrideCursor();
    btnExport_->setEnabled(true);
    btnClose_->setEnabled(true);
    choices_->setEnabled(true);
    ClearData();
    TShowAnimationFrm::HideProgress();
    running_ = false;
}

void TExportFrm::ClearData() {
    f10::TExportFile::ClearL2JobList(jobs_);
    std::vector<f10::TStatementRecord>().swap(collected_);
}

}  // namespace corvane
