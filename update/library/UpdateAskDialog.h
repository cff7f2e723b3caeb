// The prompt of an optional update: "发现新的升级文件，是否现在就升级？" with the weekly reminder.
#pragma once

#include <QDialog>
#include <chrono>

#include "update/library/UpdateReminder.h"

class QCheckBox;
class QPushButton;

namespace updater {

// "是" accepts, "否" (and Escape) declines. However it closes, the reminder is stored: off for a
// week when "一周内不提醒我" is ticked, else on.
class TfrmUpdateAsk : public QDialog {
public:
    TfrmUpdateAsk(TUpdateReminder reminder, std::chrono::sys_days today, QWidget* parent = nullptr);

    QPushButton* YesButton() const { return yes_; }
    QPushButton* NoButton() const { return no_; }
    QCheckBox* NotNotifyBox() const { return notNotify_; }

    void done(int result) override;

private:
    TUpdateReminder reminder_;
    std::chrono::sys_days today_;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QCheckBox* notNotify_ = nullptr;
};

}  // namespace updater
