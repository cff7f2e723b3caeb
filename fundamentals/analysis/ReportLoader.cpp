// The analysis dialogs' loading of reports.
#include "fundamentals/analysis/ReportLoader.h"

#include <QApplication>
#include <QPushButton>

#include "fundamentals/excel/Progress.h"
#include "fundamentals/viewer/ShowAnimation.h"

namespace corvane {
namespace {

void ShowLoadProgress(std::int32_t all, std::int32_t done) {
    if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance())
        busy->HandleMessage(WM_ANIM_DOWNLOADING, static_cast<platform::WParam>(all), static_cast<platform::LParam>(done));
}

}  // namespace

TReportLoader::TReportLoader(const f10::TStatementFiles& files, QObject* parent)
    : QObject(parent), item_(std::make_unique<f10::TExportDataItem>(files)) {
    // Runs on the worker: the record is copied before the next load replaces it.
    item_->OnReport = [this](f10::TExportDataItem& item) {
        const f10::TStatementRecord& rec = item.Record(generation_);
        if (rec.Stamp() != 0) collected_.push_back(rec);
    };
}

TReportLoader::~TReportLoader() {
    stop_.request_stop();
    JoinWorker();
}

void TReportLoader::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

void TReportLoader::Start(const f10::TExportJobList& jobs, f10::TGeneration generation, TDone done, TEnd end) {
    if (running_) return;
    // A cancelled run's worker ends at once: its download was cut.
    JoinWorker();
    running_ = true;
    generation_ = generation;
    done_ = std::move(done);
    end_ = std::move(end);
    std::vector<f10::TStatementRecord>().swap(collected_);
    stop_ = std::stop_source();
    const std::uint64_t run = ++run_;
    const auto total = static_cast<std::int32_t>(jobs.size());
    ShowLoadProgress(total, 0);
    if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance())
        // Queued: the run's end frees the busy window, whose button is still sending its click.
        connect(busy->CancelButton(), &QPushButton::clicked, this, &TReportLoader::Cancel, Qt::QueuedConnection);
    worker_ = std::thread([this, jobs, total, run, stop = stop_.get_token()] {
        for (std::size_t i = 0; i < jobs.size() && !stop.stop_requested(); ++i) {
            const auto done = static_cast<std::int32_t>(i + 1);
            QMetaObject::invokeMethod(this, [total, done] { ShowLoadProgress(total, done); }, Qt::QueuedConnection);
            item_->Load(jobs[i].Security, jobs[i].ReportDate, stop);
        }
        QMetaObject::invokeMethod(this, [this, run] { Finished(run); }, Qt::QueuedConnection);
    });
}

void TReportLoader::Cancel() {
    if (!running_) return;
    stop_.request_stop();
    running_ = false;
    done_ = nullptr;
    if (TEnd end = std::move(end_)) end(std::nullopt);
}

void TReportLoader::Finished(std::uint64_t run) {
    if (run != run_ || !running_) return;  // a cancelled run: it ended when it was cancelled
    JoinWorker();
    running_ = false;
    TDone done = std::move(done_);
    TEnd end = std::move(end_);
    std::vector<f10::TStatementRecord> reports;
    reports.swap(collected_);
    // The reports are in: what follows is the dialog's, and is not cancelled half way.
    if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance()) {
        busy->CancelButton()->disconnect(this);
        TShowAnimationFrm::ShowProgress(false, busy->parentWidget());
    }
    std::optional<QString> failure;
    try {
        if (done) done(std::move(reports));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (end) end(failure);
}

QString NoReportsMessage() { return QStringLiteral("未能取得任何报告数据，没有导出文件。"); }

TWorkbookProgress::TWorkbookProgress() {
    excel::SetProgressReceiver([](std::uint32_t message, std::int32_t all, std::int32_t done) {
        if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance()) {
            busy->HandleMessage(message, static_cast<platform::WParam>(all), static_cast<platform::LParam>(done));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
}

TWorkbookProgress::~TWorkbookProgress() { excel::SetProgressReceiver({}); }

}  // namespace corvane
