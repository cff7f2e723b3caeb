// The file download dialog "下载文件".
#include "quote/shell/DownloadFileDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <fstream>
#include <stop_token>
#include <thread>

#include "common/Zip.h"
#include "platform/WindowMessages.h"

namespace velmora {

namespace {

// The user asked for this file and watches its progress, and closing the dialog stops it: no
// whole-life cap, however long a large file takes.
common::THttpClientOptions UserFileDownload() {
    common::THttpClientOptions options;
    options.MaxLifetime = {};
    return options;
}

}  // namespace

// What the download thread shares with the dialog: the reply and the progress, read by the
// user-interface thread while it waits.
struct TfrmDownloadFile::Transfer {
    // Not guarded like the atomics below: the worker fills it, and Run reads it only after joining
    // the worker.
    platform::MemoryStream stream;
    std::atomic<std::int64_t> maximum{0};
    std::atomic<std::int64_t> count{0};
    std::atomic<bool> done{false};
    // Set only by closeEvent. It lets Run treat a download as failed even when part of the file
    // had already arrived.
    std::atomic<bool> cut{false};
    // A close before the transfer has begun cuts it as well as one during it.
    std::stop_source stop;
};

TfrmDownloadFile::TfrmDownloadFile(QWidget* owner, common::THttpConfigSource config)
    : TfrmBase<QDialog>(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowCloseButtonHint),
      downloader_(UserFileDownload()) {
    downloader_.SetConfig(std::move(config));
    setWindowTitle(QString::fromUtf8("下载文件"));
    setFixedSize(265, 55);
    setWindowOpacity(220.0 / 255.0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::fromUtf8("正在下载: "), this));
    fileName_ = new QLabel(this);
    line->addWidget(fileName_, 1);
    layout->addLayout(line);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    // A range of 0 to 1 with value 0 draws an empty bar. A range of 0 to 0 would make Qt show its
    // moving busy indicator instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    layout->addWidget(progress_);
    if (owner) move(owner->geometry().center() - rect().center());
}

TfrmDownloadFile::~TfrmDownloadFile() {
    if (transfer_ && !transfer_->done) transfer_->stop.request_stop();
}

void TfrmDownloadFile::SetTargetFile(const std::filesystem::path& path) {
    target_ = path;
    std::error_code error;
    // A folder that can't be created raises nothing here; it shows later, when Run fails to open
    // the archive for writing.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
}

// Blocks until the whole job is over. The archive is collected in memory on a worker thread, while
// writing, unpacking and deleting happen afterwards on the calling thread. Name, address and
// target must be set before the call.
void TfrmDownloadFile::Run() {
    show();
    fileName_->setText(QString::fromUtf8("【") + displayName_ + QString::fromUtf8("】"));
    auto transfer = std::make_shared<Transfer>();
    transfer_ = transfer;
    downloader_.OnWorkBegin = [transfer](common::TWorkMode, std::int64_t maximum) {
        transfer->maximum = maximum;
        transfer->count = 0;
    };
    downloader_.OnWork = [transfer](common::TWorkMode, std::int64_t count) { transfer->count = count; };
    // Clearing the maximum sends the bar back to its empty state, the same one used while the
    // length is unknown.
    downloader_.OnWorkEnd = [transfer](common::TWorkMode) {
        transfer->maximum = 0;
        transfer->count = 0;
    };
    std::thread worker([this, transfer] {
        downloader_.Download(address_, transfer->stream, transfer->stop.get_token());
        transfer->done = true;
    });
    // Pumping messages instead of simply joining keeps the bar painting and lets closeEvent run,
    // which is the only way for the user to stop the transfer.
    platform::PumpMessagesUntil(
        [&] {
            const std::int64_t maximum = transfer->maximum, count = transfer->count;
            if (maximum > 0) {
                progress_->setRange(0, 1000);
                // Scaled to thousandths: 500,000 of 2,000,000 bytes gives 250. The count is capped
                // at the maximum because the worker updates the two separately, and a larger count
                // would push the value past 1000.
                progress_->setValue(static_cast<int>(std::min<std::int64_t>(count, maximum) * 1000 / maximum));
            } else {
                progress_->setRange(0, 1);
                progress_->setValue(0);
            }
            return transfer->done.load();
        },
        std::chrono::hours(24));
    // Needed even when the wait above ran out, since the worker still uses `downloader_` and the
    // stream until it ends.
    worker.join();
    progress_->setRange(0, 1);
    progress_->setValue(0);

    if (transfer->cut || transfer->stream.Size() == 0 || target_.empty()) success_ = false;
    if (success_) {
        std::ofstream out(target_, std::ios::binary | std::ios::trunc);
        const auto& bytes = transfer->stream.Data();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the last buffered bytes, so a full disk is noticed here
        // and not taken for success.
        out.close();
        if (!out) success_ = false;
    }
    if (success_) {
        // The zip service refuses an archive whose entries would leave the folder.
        if (!common::CreateZip()->UnzipAll(target_, target_.parent_path())) success_ = false;
    }
    std::error_code error;
    // Runs after success and failure alike, so no partial archive stays behind; a file that
    // already stood at this path goes too. A failed delete doesn't change the result.
    if (!target_.empty()) std::filesystem::remove(target_, error);
}

void TfrmDownloadFile::closeEvent(QCloseEvent* event) {
    // Once the worker is done a close no longer cuts anything, and the finished archive is still
    // unpacked.
    if (transfer_ && !transfer_->done) {
        transfer_->cut = true;
        transfer_->stop.request_stop();
    }
    TfrmBase<QDialog>::closeEvent(event);
}

bool RunDownloadFile(QWidget* owner, common::THttpConfigSource config, const std::string& target,
                     const QString& title, const std::string& address) {
    // The dialog can live on the stack because Run returns only after its worker has been joined.
    TfrmDownloadFile dialog(owner, std::move(config));
    dialog.SetTargetFile(target);
    dialog.SetDisplayName(title);
    dialog.SetSourceAddress(address);
    dialog.Run();
    return dialog.Success();
}

}  // namespace velmora
