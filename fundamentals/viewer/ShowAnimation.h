// The busy window: a text, a progress bar and an optional Cancel button over long jobs.
#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/WindowMessages.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvane {

// Messages sent to the busy window; wParam the bar's total parts, lParam the parts done.
inline constexpr std::uint32_t WM_ANIM_DOWNLOADING = 1124;  // "正在下载数据......"
inline constexpr std::uint32_t WM_ANIM_FILLING = 1125;      // "正在填充数据......"
inline constexpr std::uint32_t WM_ANIM_PREPARING = 1126;    // "正在准备数据......"
inline constexpr std::uint32_t WM_ANIM_ADJUSTING = 1127;    // "正在调整表格......"

// A small stay-on-top window without border, 330 pixels wide, centred on the desktop. There is
// at most one in the process. User-interface thread only: callers send it the messages above
// and then let the application process pending events so that it repaints.
class TShowAnimationFrm : public QWidget, public platform::MessageReceiver {
public:
    // Creates the window when there is none and shows it (not modal): 100 pixels high with the
    // Cancel button, 80 without (the button then lies below the visible area). Resets Cancelled.
    // `owner` is the window the job runs in (nullptr: none): the busy window stays over it, and
    // while the owner runs modal, the clicks the window system delivers still reach the button.
    static TShowAnimationFrm* ShowProgress(bool withCancel, QWidget* owner);
    // Frees the window; nothing when there is none.
    static void HideProgress();
    // The window while it exists, else nullptr.
    static TShowAnimationFrm* Instance();

    bool Cancelled() const { return cancelled_; }
    QLabel* Info() const { return lblInfo_; }
    QProgressBar* Bar() const { return barProgress_; }
    QPushButton* CancelButton() const { return btnCancel_; }

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    explicit TShowAnimationFrm(QWidget* owner);
    ~TShowAnimationFrm() override;

    QLabel* lblInfo_;
    QProgressBar* barProgress_;
    QPushButton* btnCancel_;
    bool cancelled_ = false;
};

}  // namespace corvane
