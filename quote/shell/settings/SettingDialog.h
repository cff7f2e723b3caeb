// The system settings dialog: Level-2 preference, 81/83 ranking placement and the hide hot key.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "common/SetwellCenter.h"
#include "quote/hub/store/UserProfile.h"

#include <QKeyCombination>
#include <QLineEdit>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velmora {

// A hot key (virtual key, modifier flags Alt 1, Ctrl 2, Shift 4) as the editor's key
// combination and back; an empty combination / false when the key has no Qt key.
QKeyCombination HotKeyCombination(std::uint16_t key, std::uint16_t modifiers);
bool HotKeyOfCombination(QKeyCombination combination, std::uint16_t& key, std::uint16_t& modifiers);

// A box that takes one key combination, as pressed, and shows it.
class THotKeyEdit : public QLineEdit {
public:
    explicit THotKeyEdit(QWidget* parent);
    QKeyCombination Combination() const { return combination_; }
    void SetCombination(QKeyCombination combination);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QKeyCombination combination_;
};

// "系统设置". Shown again and again: it keeps what it last showed.
class TfrmSetting : public QDialog {
public:
    TfrmSetting(QWidget* parent, std::shared_ptr<common::IL2SetwellCenter> config);

    // Runs the dialog modally with the hot-key editor set to the key; on OK true with the
    // editor's key and modifiers (unchanged when the editor holds no usable key).
    bool Run(std::uint16_t& key, std::uint16_t& modifiers);

    QCheckBox* UseLevel2() const { return chkUseLevel2_; }
    QRadioButton* Flat8183() const { return rb8183Flat_; }
    QRadioButton* Popup8183() const { return rb8183Popup_; }
    THotKeyEdit* HideKeyEdit() const { return edtHideKey_; }
    QPushButton* OkButton() const { return btnOk_; }
    QPushButton* CancelButton() const { return btnCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();

    std::shared_ptr<common::IL2SetwellCenter> config_;
    TUserProfile profile_;
    QCheckBox* chkUseLevel2_;
    QRadioButton* rb8183Flat_;
    QRadioButton* rb8183Popup_;
    THotKeyEdit* edtHideKey_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace velmora
