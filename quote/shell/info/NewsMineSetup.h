// The info-mine settings dialog: which categories' markers the charts draw.
#pragma once

#include <QDialog>
#include <vector>

#include "quote/hub/store/UserProfile.h"

class QCheckBox;
class QPushButton;

namespace velmora {

// One box of the dialog and the profile key it mirrors.
struct TNewsMineBox {
    const char* tab;    // "股票" or "大盘"
    const char* group;  // "K线" or "分时"
    const char* caption;
    ProfileFlag flag;
};
const std::vector<TNewsMineBox>& NewsMineBoxes();

// "信息地雷设置": each box shows its profile key on every show; OK writes them all.
class TfrmNewsMineSetup : public QDialog {
public:
    explicit TfrmNewsMineSetup(QWidget* parent = nullptr);
    // The box of a row of NewsMineBoxes().
    QCheckBox* Box(std::size_t row) const { return boxes_[row]; }
    QPushButton* OkButton() const { return btnOk_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();

    std::vector<QCheckBox*> boxes_;
    QPushButton* btnOk_;
};

}  // namespace velmora
