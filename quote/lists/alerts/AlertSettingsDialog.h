// The alert monitor's options dialog "异动出击设置": the alert sound and the auto-show switch.
#pragma once

#include <QDialog>

#include "quote/hub/store/UserProfile.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace velmora {

// Shows the profile's two switches and stores them with OK ("确定"); Cancel stores nothing.
class TfrmAdvStockSetting : public QDialog {
public:
    explicit TfrmAdvStockSetting(QWidget* parent = nullptr);

    QCheckBox* SoundBox() const { return sound_; }
    QCheckBox* AutoShowBox() const { return autoShow_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QTabWidget* Pages() const { return pages_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Store();

    TUserProfile profile_;  // joins the shared profile
    QTabWidget* pages_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* autoShow_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace velmora
