// The busy window.
#include "fundamentals/viewer/ShowAnimation.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {
// Cleared also when the owner frees the window with itself.
QPointer<TShowAnimationFrm> g_window;
}  // namespace

TShowAnimationFrm::TShowAnimationFrm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing merely hides the window, so the shared instance stays usable until HideProgress or
    // its owner frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(ViewerFont());
    setAutoFillBackground(true);
    SetBackground(this, kColorBase);
    auto* base = new QWidget(this);  // pnlBase
    base->setObjectName("pnlBase");
    base->setAutoFillBackground(true);
    SetBackground(base, WinColor(14476002));
    base->setGeometry(0, 0, 330, 100);
    lblInfo_ = new QLabel(base);
    lblInfo_->setObjectName("lblInfo");
    lblInfo_->setGeometry(7, 17, 313, 16);
    barProgress_ = new QProgressBar(base);
    barProgress_->setObjectName("barProgress");
    barProgress_->setGeometry(7, 40, 313, 16);
    barProgress_->setTextVisible(false);
    // The bar runs as a busy indicator until the first progress message gives it a real range.
    barProgress_->setRange(0, 0);
    barProgress_->setStyleSheet("QProgressBar { background: #fffbf0; border: 1px solid #a0a0a0; }"
                                "QProgressBar::chunk { background: #3c78d8; }");
    btnCancel_ = new QPushButton(QStringLiteral("取消"), base);
    btnCancel_->setObjectName("btnCancel");
    // The button spans y 65 to 89, so it fits the 100 pixel window but not the 80 pixel one.
    btnCancel_->setGeometry(136, 65, 54, 24);
    // A click just sets the flag; the running job has to poll Cancelled() and stop by itself.
    connect(btnCancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    Register();
}

TShowAnimationFrm::~TShowAnimationFrm() { Unregister(); }

TShowAnimationFrm* TShowAnimationFrm::ShowProgress(bool withCancel, QWidget* owner) {
    // Owned by the job's window: a modal window lets through only the input of the windows it owns.
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    if (!g_window) g_window = new TShowAnimationFrm(ownerWindow);
    TShowAnimationFrm& w = *g_window;
    // An existing window moves to the new job's owner. The flags are passed along because
    // setParent without them resets them and would turn the window into an ordinary child. The
    // change of parent also hides it, which the show() below undoes.
    if (w.parentWidget() != ownerWindow) w.setParent(ownerWindow, w.windowFlags());
    w.setFixedSize(330, withCancel ? 100 : 80);
    w.btnCancel_->setVisible(withCancel);
    // The window is reused between jobs, so a cancel from an earlier job must not stop this one.
    w.cancelled_ = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        // On a free desktop area of 1920 x 1040 at (0, 0) the centre is (959, 519), so a 330 x 100
        // window goes to (794, 469).
        w.move(desk.center() - QPoint(w.width() / 2, w.height() / 2));
    }
    w.show();
    return g_window;
}

// Deleting null does nothing, and the QPointer clears itself. Pointers obtained earlier from
// ShowProgress or Instance dangle afterwards.
void TShowAnimationFrm::HideProgress() { delete g_window.data(); }

TShowAnimationFrm* TShowAnimationFrm::Instance() { return g_window; }

platform::LResult TShowAnimationFrm::HandleMessage(std::uint32_t msg, platform::WParam wParam,
                                                   platform::LParam lParam) {
    const char* text = nullptr;
    switch (msg) {
        case WM_ANIM_DOWNLOADING: text = "正在下载数据......"; break;
        case WM_ANIM_FILLING: text = "正在填充数据......"; break;
        case WM_ANIM_PREPARING: text = "正在准备数据......"; break;
        case WM_ANIM_ADJUSTING: text = "正在调整表格......"; break;
        // Other messages return before the text or the bar is touched.
        default: return 0;
    }
    lblInfo_->setText(QString::fromUtf8(text));
    // total 0: an empty bar (a range of 0..0 would make Qt show a busy bar instead)
    const int total = static_cast<int>(std::min<platform::WParam>(wParam, INT32_MAX));
    // The range is set before the value because the bar ignores a value outside its current range.
    // Parts done are clamped to the total: 60 of 50 shows as 50.
    barProgress_->setRange(0, std::max(total, 1));
    barProgress_->setValue(total == 0 ? 0 : static_cast<int>(std::clamp<platform::LParam>(lParam, 0, total)));
    return 0;
}

}  // namespace corvane
