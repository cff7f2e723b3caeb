// The download progress form.
#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace common {
class THttpBlockDownCenter;
}

namespace velmora {

// "正在下载": the progress of a blocking download, on top, with a button that cuts it.
class TfrmDown : public QDialog {
public:
    // `downloader` is the blocking downloader whose transfer "取消" cuts.
    TfrmDown(QWidget* owner, common::THttpBlockDownCenter& downloader);

    QProgressBar* ProgressBar() const { return progress_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void CancelClick();

    common::THttpBlockDownCenter& downloader_;
    QProgressBar* progress_;
    QPushButton* cancel_;
};

}  // namespace velmora
