// The download progress form.
#include "quote/shell/DownloadProgress.h"

#include <QProgressBar>
#include <QPushButton>

#include "common/download/HttpDownCenter.h"

namespace velmora {

// Shows a percentage bar that others move through ProgressBar(), and a button that cuts the
// transfer of a downloader held by reference, which must outlive the form.
TfrmDown::TfrmDown(QWidget* owner, common::THttpBlockDownCenter& downloader)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      downloader_(downloader),
      progress_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("正在下载"));
    setFixedSize(361, 137);
    progress_->setGeometry(16, 32, 329, 22);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    cancel_->setGeometry(140, 84, 81, 28);
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void TfrmDown::CancelClick() {
    // Cuts the transfer first, so the form doesn't vanish while its download is still running.
    downloader_.Disconnect();
    close();
}

}  // namespace velmora
