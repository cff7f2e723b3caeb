// The prompt of an optional update.
#include "update/library/UpdateAskDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace updater {

// Asks whether to update now and passes on whether to ask again. Both buttons end in done(), by
// way of accept() and reject(), so that override is the one place where the tick box is read. The
// day handed to the constructor is kept until then and goes to the reminder with the choice.
TfrmUpdateAsk::TfrmUpdateAsk(TUpdateReminder reminder, std::chrono::sys_days today, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      reminder_(std::move(reminder)), today_(today) {
    setWindowTitle(QStringLiteral("Auto Update"));
    setFixedSize(358, 114);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* question = new QLabel(QStringLiteral("发现新的升级文件，是否现在就升级？"), this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    notNotify_ = new QCheckBox(QStringLiteral("一周内不提醒我"), this);
    yes_ = new QPushButton(QStringLiteral("是"), this);
    yes_->setDefault(true);
    no_ = new QPushButton(QStringLiteral("否"), this);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(question, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(notNotify_);
    bottom->addStretch(1);
    bottom->addWidget(yes_);
    bottom->addWidget(no_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
}

void TfrmUpdateAsk::done(int result) {
    // The box says "do not remind" while SaveNotify takes "notify", hence the negation: ticked
    // passes false. The answer plays no part, so a tick counts with "是" too. Saving comes before
    // the base call, which ends exec().
    reminder_.SaveNotify(!notNotify_->isChecked(), today_);
    QDialog::done(result);
}

}  // namespace updater
