// The alert monitor's options dialog.
#include "quote/lists/alerts/AlertSettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

// Edits two profile switches in a fixed-size modal form. The constructor only builds the controls
// and leaves both boxes unticked; showEvent fills them from the profile, and the OK button writes
// them back through Store. Between those two points the ticks live in the check boxes alone, so
// rejecting the dialog needs no undo.
TfrmAdvStockSetting::TfrmAdvStockSetting(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("异动出击设置"));
    setObjectName(QStringLiteral("frmAdvStockSetting"));
    setModal(true);
    setFixedSize(495, 383);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    auto* page = new QWidget(pages_);
    auto* pageLayout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QString::fromUtf8("项目"), page);
    auto* groupLayout = new QVBoxLayout(group);
    sound_ = new QCheckBox(QString::fromUtf8("声音提示开关"), group);
    autoShow_ = new QCheckBox(QString::fromUtf8("自动弹出主界面"), group);
    groupLayout->addWidget(sound_);
    groupLayout->addWidget(autoShow_);
    groupLayout->addStretch(1);
    pageLayout->addWidget(group);
    pages_->addTab(page, QString::fromUtf8("其他设置"));
    layout->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QString::fromUtf8("确定"), this);
    cancel_ = new QPushButton(QString::fromUtf8("取消"), this);
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Stores before accept() ends the dialog, so the profile already holds the new values when
        // a caller's exec() returns.
        Store();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Loading here instead of in the constructor lets a dialog shown again drop ticks left by a
// cancelled run.
void TfrmAdvStockSetting::showEvent(QShowEvent* event) {
    sound_->setChecked(profile_.GetAdvStockSound());
    autoShow_->setChecked(profile_.GetAdvStockAutoShowForm());
    pages_->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TfrmAdvStockSetting::Store() {
    profile_.SetAdvStockSound(sound_->isChecked());
    profile_.SetAdvStockAutoShowForm(autoShow_->isChecked());
}

}  // namespace velmora
