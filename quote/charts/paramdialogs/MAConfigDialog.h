// The moving-average dialog: edits the five price-average groups "MA1" ... "MA5" in the user set
// while the chart shows the group being edited.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "quote/charts/paramdialogs/ChartPreview.h"
#include "quote/charts/technical/TechParam.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora::charts {

class TfrmMAConfig : public QDialog {
    Q_OBJECT
public:
    TfrmMAConfig(TTechParam& params, IChartPreview& preview, QWidget* parent = nullptr);

    // "MA1" ... "MA5"; the third character picks the group.
    void SetGroup(const std::string& name);

    QComboBox* comboMAGroup = nullptr;
    QComboBox* comboMAPeriod = nullptr;
    QLineEdit* edtMAGroupName = nullptr;
    std::array<QSpinBox*, 7> edtPMA{};
    QCheckBox* chkPreview = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDefault = nullptr;

    int GroupNumber() const { return groupNumber_; }
    const std::string& CurrentName() const { return currentName_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GroupChosen(int entry);
    void PeriodChanged(std::size_t i, int value);
    void LetterChanged(int entry);
    void NameChanged(const QString& text);
    void Store();
    void Confirm();
    void Discard();
    void RestoreDefaults();

    TTechParam& params_;
    IChartPreview& preview_;
    TTechParamSet backup_;
    std::string currentName_ = "MA1";
    int groupNumber_ = 1;
    TTechParamData current_;
    bool loading_ = false;
};

}  // namespace velmora::charts
