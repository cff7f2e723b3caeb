// The download of one file with its small progress window.
#include "update/library/OneFileDownload.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/download/UpdaterDownloads.h"
#include "platform/Paths.h"
#include "update/library/SizeText.h"

namespace updater {

// Fetches one address into a file on a worker thread while a small dialog shows the progress.
// Showing the dialog starts the worker, which collects the reply in memory, writes the file and
// posts the outcome to Finished on the window's thread. Finished joins the worker and sets
// reported_, and until then done() ignores attempts to close. The download centre's callbacks post
// their widget changes in the same way.
TfrmDownLoadFile::TfrmDownLoadFile(std::string address, std::filesystem::path file, const std::string& moduleName,
                                   const common::ICommonConfigCenter* config, common::THttpClientOptions http,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      address_(std::move(address)), file_(std::move(file)), center_(common::CreateUpdaterDownCenter(config, http)) {
    setFixedSize(345, 100);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("QFrame#panel { background: rgb(159, 187, 177); border: 5px solid rgb(233, 239, 233);"
                                        " border-radius: 4px; }"));
    panel->setObjectName(QStringLiteral("panel"));
    description_ = new QLabel(QStringLiteral("模块名称：") + QString::fromStdString(moduleName), panel);
    progress_ = new QLabel(QStringLiteral("0/0"), panel);
    progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_ = new QProgressBar(panel);
    bar_->setTextVisible(false);
    // A range of 0 to 1 draws an empty bar, whereas 0 to 0 would turn it into a busy indicator;
    // the lower limit of 1 on the reported length avoids the same thing.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(12, 8, 12, 8);
    inner->addWidget(description_);
    inner->addWidget(progress_);
    inner->addWidget(bar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    // Progress arrives on the worker; the window changes on its own thread.
    center_->OnWorkBegin = [this](common::TWorkMode mode, std::int64_t length) {
        if (mode != common::TWorkMode::wmRead) return;
        maximum_ = length;
        QMetaObject::invokeMethod(
            this, [this, length] { bar_->setRange(0, static_cast<int>(std::max<std::int64_t>(length, 1))); },
            Qt::QueuedConnection);
    };
    center_->OnWork = [this](common::TWorkMode mode, std::int64_t count) {
        // Read once, so the check, the text and the bar all use the same length. Without a
        // positive length the label stays at 0/0.
        const std::int64_t maximum = maximum_;
        if (mode != common::TWorkMode::wmRead || maximum <= 0) return;
        QMetaObject::invokeMethod(
            this,
            [this, count, maximum] {
                progress_->setText(QString::fromStdString(ProgressText(count, maximum)));
                // QProgressBar ignores values outside its range, so a count of 1200 for a length
                // of 1000 is shown as 1000.
                bar_->setValue(static_cast<int>(std::min(count, maximum)));
            },
            Qt::QueuedConnection);
    };
}

TfrmDownLoadFile::~TfrmDownLoadFile() {
    center_->Disconnect();
    // The worker uses the address, the file path and the download centre, so it must end before
    // the members are destroyed; destroying a joinable std::thread would also terminate the
    // program.
    if (worker_.joinable()) worker_.join();
}

void TfrmDownLoadFile::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. A running worker must not be replaced, and a
    // finished download must not start again.
    if (worker_.joinable() || reported_) return;
    worker_ = std::thread([this] {
        platform::MemoryStream stream;
        center_->Download(address_, stream);
        // Nothing (or a reply cut short, which the download centre gives as nothing) keeps the old file.
        const bool ok = !stream.Empty() &&
                        platform::WriteFileAtomic(file_, stream.Data().data(), stream.Size(),
                                                  platform::FileAccess::KeepExisting, platform::FileSync::Flush);
        // The result is captured by value, because the worker's local is gone by the time the
        // queued call may run.
        QMetaObject::invokeMethod(this, [this, ok] { Finished(ok); }, Qt::QueuedConnection);
    });
}

void TfrmDownLoadFile::Finished(bool ok) {
    // The wait is short, since posting this call is the last thing the worker does.
    if (worker_.joinable()) worker_.join();
    // Must be set before done(), which would otherwise drop the result and leave the dialog open.
    reported_ = true;
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmDownLoadFile::done(int result) {
    if (!reported_) return;
    QDialog::done(result);
}

int DownloadOneFile(const common::ICommonConfigCenter& config, const std::string& address, const std::string& file,
                    const std::string& moduleName, common::THttpClientOptions http, QWidget* parent) {
    if (!config.GetOnline() || address.empty() || file.empty()) return 0;
    // A name such as "/tmp/a.dat" is used as given, while "data/a.dat" is resolved below the root
    // folder.
    const std::filesystem::path target =
        file.front() == '/' ? std::filesystem::path(file) : platform::ResolvePath(platform::RootFolder(), file);
    try {
        TfrmDownLoadFile window(address, target, moduleName, &config, http, parent);
        // Blocks in the dialog's own event loop, which also delivers the worker's queued calls. An
        // exception from building or running the window counts as a failed download.
        return window.exec() == QDialog::Accepted ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace updater
