// The system settings dialog.
#include "quote/shell/settings/SettingDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Desktop.h"
#include "quote/views/KeyCodes.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

// The Qt keys a hot key can be made of, looked up through the key handlers' numbering.
std::uint16_t VirtualKeyOfQtKey(int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    std::uint16_t key = 0;
    common::TShiftState shift = 0;
    return VirtualKeyOf(press, key, shift) ? key : 0;
}

int QtKeyOfVirtualKey(std::uint16_t key) {
    if (key == 0) return 0;
    static const std::vector<int> candidates = [] {
        std::vector<int> keys;
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) keys.push_back(k);
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) keys.push_back(k);
        for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) keys.push_back(k);
        for (int k : {Qt::Key_Space, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert,
                      Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Minus,
                      Qt::Key_Plus, Qt::Key_Period, Qt::Key_Comma})
            keys.push_back(k);
        return keys;
    }();
    for (int qtKey : candidates)
        if (VirtualKeyOfQtKey(qtKey) == key) return qtKey;
    return 0;
}

}  // namespace

QKeyCombination HotKeyCombination(std::uint16_t key, std::uint16_t modifiers) {
    const int qtKey = QtKeyOfVirtualKey(key);
    if (qtKey == 0) return QKeyCombination();
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & platform::kHotKeyShift) qtModifiers |= Qt::ShiftModifier;
    if (modifiers & platform::kHotKeyControl) qtModifiers |= Qt::ControlModifier;
    if (modifiers & platform::kHotKeyAlt) qtModifiers |= Qt::AltModifier;
    return QKeyCombination(qtModifiers, static_cast<Qt::Key>(qtKey));
}

bool HotKeyOfCombination(QKeyCombination combination, std::uint16_t& key, std::uint16_t& modifiers) {
    const std::uint16_t number = VirtualKeyOfQtKey(combination.key());
    if (number == 0) return false;
    key = number;
    modifiers = 0;
    const Qt::KeyboardModifiers qtModifiers = combination.keyboardModifiers();
    if (qtModifiers.testFlag(Qt::ShiftModifier)) modifiers |= platform::kHotKeyShift;
    if (qtModifiers.testFlag(Qt::ControlModifier)) modifiers |= platform::kHotKeyControl;
    if (qtModifiers.testFlag(Qt::AltModifier)) modifiers |= platform::kHotKeyAlt;
    return true;
}

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void THotKeyEdit::SetCombination(QKeyCombination combination) {
    combination_ = combination;
    setText(combination.key() == Qt::Key_unknown || combination == QKeyCombination()
                ? QString()
                : QKeySequence(combination).toString(QKeySequence::NativeText));
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A modifier alone is not a key yet; Tab and Backtab keep moving the focus.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    SetCombination(QKeyCombination(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
                                   static_cast<Qt::Key>(key)));
    event->accept();
}

TfrmSetting::TfrmSetting(QWidget* parent, std::shared_ptr<common::IL2SetwellCenter> config)
    : QDialog(parent), config_(std::move(config)) {
    setWindowTitle(U("系统设置"));
    setFixedSize(334, 292);
    auto* quotes = new QGroupBox(U("行情选择"), this);
    quotes->setGeometry(8, 4, 318, 76);
    chkUseLevel2_ = new QCheckBox(U("优先使用Level-2行情"), quotes);
    chkUseLevel2_->setGeometry(14, 22, 290, 20);
    auto* note = new QLabel(U("注：目前Level-2行情只适于上证所的证券"), quotes);
    note->setGeometry(14, 48, 290, 18);
    auto* options = new QGroupBox(U("操作选项"), this);
    options->setGeometry(8, 86, 318, 80);
    rb8183Flat_ = new QRadioButton(U("81、83排行榜采用嵌入页面方式"), options);
    rb8183Flat_->setGeometry(14, 22, 290, 20);
    rb8183Popup_ = new QRadioButton(U("81、83排行榜采用弹出窗口方式"), options);
    rb8183Popup_->setGeometry(14, 48, 290, 20);
    auto* hide = new QGroupBox(U("快速隐藏/显示"), this);
    hide->setGeometry(8, 172, 318, 70);
    auto* keyLabel = new QLabel(U("快捷键"), hide);
    keyLabel->setGeometry(14, 30, 50, 20);
    edtHideKey_ = new THotKeyEdit(hide);
    edtHideKey_->SetCombination(QKeyCombination(Qt::ControlModifier, Qt::Key_Q));
    edtHideKey_->setGeometry(70, 28, 160, 24);
    btnOk_ = new QPushButton(U("确定"), this);
    btnOk_->setGeometry(166, 254, 75, 28);
    btnCancel_ = new QPushButton(U("取消"), this);
    btnCancel_->setGeometry(251, 254, 75, 28);
    connect(btnOk_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    profile_ = TUserProfile();  // read the profile as it stands now
    chkUseLevel2_->setChecked(config_->GetLevel2SH());
    rb8183Flat_->setChecked(profile_.GetIsFlat8183());
    rb8183Popup_->setChecked(!profile_.GetIsFlat8183());
}

void TfrmSetting::OkClick() {
    config_->SetLevel2SH(chkUseLevel2_->isChecked());
    profile_.SetIsFlat8183(rb8183Flat_->isChecked());
    accept();
}

bool TfrmSetting::Run(std::uint16_t& key, std::uint16_t& modifiers) {
    edtHideKey_->SetCombination(HotKeyCombination(key, modifiers));
    if (exec() != QDialog::Accepted) return false;
    HotKeyOfCombination(edtHideKey_->Combination(), key, modifiers);
    return true;
}

}  // namespace velmora
