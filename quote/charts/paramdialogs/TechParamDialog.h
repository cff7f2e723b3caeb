// The indicator parameter dialog: edits one indicator's parameters (or the volume averages) in the
// user set while the chart shows the effect.
#pragma once

#include <QDialog>
#include <string>

#include "quote/charts/paramdialogs/ChartPreview.h"
#include "quote/charts/technical/TechParam.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace velmora::charts {

class TfrmTechParam : public QDialog {
    Q_OBJECT
public:
    TfrmTechParam(TTechParam& params, IChartPreview& preview, QWidget* parent = nullptr);

    // "VOLMA" edits the volume averages; any other name an indicator.
    void SetIndicator(const std::string& name);

    QComboBox* comboTechName = nullptr;
    QComboBox* comboTechParamList = nullptr;
    QSpinBox* edtTechValue = nullptr;
    QLabel* lblComments = nullptr;
    QCheckBox* chkPreview = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDefault = nullptr;

    const std::string& CurrentName() const { return currentName_; }

private:
    bool VolumeMode() const { return shownIndicator_.empty(); }
    void FillNames();
    void NameChosen();
    void ParamChosen();
    void ValueTyped(int value);
    void Confirm();
    void RestoreDefaults();
    void Discard();

    TTechParam& params_;
    IChartPreview& preview_;
    TTechParamSet backup_;
    std::string currentName_;
    std::string shownIndicator_;
    TTechParamData current_;
    bool loading_ = false;  // controls are being filled: their change signals are not the user's
};

}  // namespace velmora::charts
