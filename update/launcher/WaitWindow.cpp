// The launcher's small wait window.
#include "update/launcher/WaitWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace launcher {

// Shows a status text above a busy bar and stays open until the work is declared finished.
// Accepting, rejecting or pressing Esc all lead to done(), which ignores them while done_ is
// false, so SetDone must be called before accept. The methods touch widgets directly and therefore
// belong on the window's thread.
TfrmHint::TfrmHint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Auto Update"));
    setFixedSize(236, 91);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    // The name in the selector keeps the border off the label, since QLabel is itself a QFrame.
    panel->setStyleSheet(QStringLiteral("QFrame#panel { background: rgb(83, 169, 255); border: 2px solid rgb(117, 210, 255);"
                                        " border-radius: 6px; }"));
    info_ = new QLabel(QStringLiteral("正在等待主程序关闭"), panel);
    info_->setAlignment(Qt::AlignCenter);
    info_->setStyleSheet(QStringLiteral("color: rgb(0, 132, 196); background: white; border-radius: 3px; padding: 4px;"));
    animation_ = new QProgressBar(panel);
    animation_->setFixedSize(144, 20);
    animation_->setTextVisible(false);
    animation_->setRange(0, 0);  // runs while the work runs
    auto* inner = new QVBoxLayout(panel);
    inner->addStretch(1);
    inner->addWidget(info_);
    inner->addWidget(animation_, 0, Qt::AlignHCenter);
    inner->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TfrmHint::SetStatus(const QString& text) { info_->setText(text); }

void TfrmHint::SetDone() {
    done_ = true;
    // Leaving the 0 to 0 range stops the busy animation; value 1 of 1 then shows a full bar.
    animation_->setRange(0, 1);
    animation_->setValue(1);
}

void TfrmHint::done(int result) {
    if (!done_) return;
    QDialog::done(result);
}

}  // namespace launcher
