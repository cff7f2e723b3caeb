// The launcher's small wait window: one status line and a running bar.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace launcher {

// Borderless, on top, centred, 236 × 91: "正在等待主程序关闭" at first; it refuses to close until
// the work is done.
class TfrmHint : public QDialog {
public:
    explicit TfrmHint(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    QLabel* InfoLabel() const { return info_; }
    // The work has ended: the window may close now.
    void SetDone();

    void done(int result) override;

private:
    bool done_ = false;
    QLabel* info_ = nullptr;
    QProgressBar* animation_ = nullptr;
};

}  // namespace launcher
