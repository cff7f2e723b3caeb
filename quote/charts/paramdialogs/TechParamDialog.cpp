// The indicator parameter dialog.
#include "quote/charts/paramdialogs/TechParamDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/GbText.h"
#include "quote/charts/paramdialogs/FramedItemDelegate.h"

namespace velmora::charts {

namespace {
// Edits the parameters of one indicator, or of the volume averages, directly in the shared set
// while the chart follows. SetIndicator fixes the mode and fills the name list, NameChosen loads
// the chosen section, ParamChosen shows one of its values, and ValueTyped stores a changed value.
// Each stage calls the next itself, because signals are ignored while loading_ is set. Confirm
// saves the user file; Discard restores the copy made at construction.
QString FromGb(const std::string& text) { return QString::fromStdString(platform::GbToUtf8(text)); }

// A string of blanks only gives an empty result. Otherwise " KDJ " has first = 1 and last = 3, so
// three characters are taken from position 1.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

TfrmTechParam::TfrmTechParam(TTechParam& params, IChartPreview& preview, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), params_(params), preview_(preview) {
    setWindowTitle(QStringLiteral("技术指标参数设定"));
    setWindowOpacity(220.0 / 255.0);
    // Copied before any edit is possible; Discard writes this whole set back, covering every
    // indicator touched in the session.
    params_.GetAll(backup_);

    comboTechName = new QComboBox(this);
    comboTechParamList = new QComboBox(this);
    comboTechParamList->setItemDelegate(new FramedItemDelegate(16, comboTechParamList));
    edtTechValue = new QSpinBox(this);
    // The engine uses 1..999, so the dialog offers exactly that.
    edtTechValue->setRange(kTechParamMin, kTechParamMax);
    lblComments = new QLabel(this);
    chkPreview = new QCheckBox(QStringLiteral("预览"), this);
    chkPreview->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);
    btnDefault = new QPushButton(QStringLiteral("缺省"), this);

    auto* group = new QGroupBox(QStringLiteral("设定参数值"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(comboTechName, 0, 0, 1, 2);
    grid->addWidget(comboTechParamList, 1, 0);
    grid->addWidget(edtTechValue, 1, 1);
    grid->addWidget(lblComments, 2, 0, 1, 2);
    grid->addWidget(chkPreview, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnDefault);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(comboTechName, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) NameChosen();
    });
    connect(comboTechParamList, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) ParamChosen();
    });
    connect(edtTechValue, &QSpinBox::valueChanged, this, [this](int value) {
        if (!loading_) ValueTyped(value);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Discard(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
}

void TfrmTechParam::SetIndicator(const std::string& name) {
    const bool volume = name == "VOLMA";
    setWindowTitle(volume ? QStringLiteral("成交量均线参数设定") : QStringLiteral("技术指标参数设定"));
    // An empty shownIndicator_ is what VolumeMode tests, so it must be set before FillNames
    // filters the list by mode. It also remembers which indicator the chart returns to on closing.
    shownIndicator_ = volume ? std::string() : name;
    currentName_ = name;
    params_.GetParam(name, current_);
    FillNames();
    {
        const QSignalBlocker block(comboTechName);
        const int index = comboTechName->findText(QString::fromStdString(currentName_));
        // If the name is not listed, the combo stays on its first entry and NameChosen adopts that
        // one in place of the requested name.
        if (index >= 0) comboTechName->setCurrentIndex(index);
    }
    NameChosen();
}

void TfrmTechParam::FillNames() {
    // Clearing and refilling moves the current index, which would otherwise run NameChosen on a
    // half-built list.
    const QSignalBlocker block(comboTechName);
    comboTechName->clear();
    for (const std::string& name : params_.GetIndicatorNames()) {
        if (Trimmed(name).empty()) continue;
        // Both sides are booleans: volume mode keeps just "VOLMA", the other mode keeps everything
        // else.
        if ((name == "VOLMA") == VolumeMode()) comboTechName->addItem(QString::fromStdString(name));
    }
    comboTechName->setEnabled(comboTechName->count() != 1);
}

void TfrmTechParam::NameChosen() {
    if (comboTechName->currentIndex() >= 0) currentName_ = comboTechName->currentText().toStdString();
    // The chart switches to the chosen indicator even with the preview box off; that box governs
    // the repaint after a value changes.
    if (!VolumeMode()) preview_.SelectTech(currentName_, true);
    params_.GetParam(currentName_, current_);
    loading_ = true;
    comboTechParamList->clear();
    if (current_.params.empty()) {
        comboTechParamList->setEnabled(false);
        // The normal minimum would turn 0 into 1, so it is lowered to let the disabled box show 0
        // for an indicator without parameters.
        edtTechValue->setMinimum(0);
        edtTechValue->setValue(0);
        edtTechValue->setEnabled(false);
        lblComments->clear();
        // Must be reset on this early return too, or the controls would ignore the user from then
        // on.
        loading_ = false;
        return;
    }
    for (const auto& item : current_.params) comboTechParamList->addItem(FromGb(item.name));
    comboTechParamList->setEnabled(true);
    comboTechParamList->setCurrentIndex(0);
    loading_ = false;
    // The index change above was suppressed, so the first parameter is shown by a direct call.
    ParamChosen();
}

void TfrmTechParam::ParamChosen() {
    const int index = comboTechParamList->currentIndex();
    if (index < 0 || index >= static_cast<int>(current_.params.size())) {
        lblComments->clear();
        return;
    }
    loading_ = true;
    // Undoes the minimum of 0 left by an indicator without parameters. Raising it can change the
    // value by itself, which is why loading_ is already set.
    edtTechValue->setMinimum(kTechParamMin);
    edtTechValue->setValue(current_.params[index].value);
    edtTechValue->setEnabled(true);
    loading_ = false;
    TTechParamData shipped;
    params_.GetDefaultParam(currentName_, shipped);
    // A parameter with no counterpart in the default section is shown with a recommendation of 0.
    const int recommended = index < static_cast<int>(shipped.params.size()) ? shipped.params[index].value : 0;
    lblComments->setText(QStringLiteral("最大:%1, 最小:%2, 推荐:%3").arg(kTechParamMax).arg(kTechParamMin).arg(recommended));
}

void TfrmTechParam::ValueTyped(int value) {
    const int index = comboTechParamList->currentIndex();
    if (value <= 0 || index < 0 || index >= static_cast<int>(current_.params.size())) return;
    current_.params[index].value = value;
    // The whole section is stored, so current_ must hold the other parameters' present values as
    // well.
    params_.SetParam(currentName_, current_);
    // Volume averages keep their own periods in the chart and are re-read on each change, whether
    // or not the preview box is ticked.
    if (currentName_ == "VOLMA") preview_.ApplyVolumeMAParams();
    if (chkPreview->isChecked()) preview_.RepaintGraph();
}

void TfrmTechParam::Confirm() {
    // On failure the dialog stays open and the edits remain in the set.
    if (!params_.SaveUserParams()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("参数文件保存失败：%1").arg(QString::fromStdString(params_.UserFile().string())));
        return;
    }
    // The user may have browsed to other indicators; the chart goes back to the one given to
    // SetIndicator.
    if (!VolumeMode()) preview_.SelectTech(shownIndicator_, true);
    done(QDialog::Accepted);
}

void TfrmTechParam::RestoreDefaults() {
    TTechParamData shipped;
    params_.GetDefaultParam(currentName_, shipped);
    // Without a shipped section there is nothing to restore (storing it would wipe the parameters).
    if (!shipped.name.empty()) params_.SetParam(currentName_, shipped);
    preview_.RepaintGraph();
    // Reloads the controls from the set. It also makes the current indicator the one the chart
    // returns to on closing.
    SetIndicator(currentName_);
}

void TfrmTechParam::Discard() {
    // Restored first, so that the chart calls below draw from the old parameters.
    params_.SetAll(backup_);
    if (!VolumeMode()) preview_.SelectTech(shownIndicator_, true);
    preview_.RepaintGraph();
    done(QDialog::Rejected);
}

}  // namespace velmora::charts
