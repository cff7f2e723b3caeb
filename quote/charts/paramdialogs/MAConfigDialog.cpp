// The moving-average dialog.
#include "quote/charts/paramdialogs/MAConfigDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/GbText.h"
#include "quote/charts/paramdialogs/FramedItemDelegate.h"

namespace velmora::charts {

namespace {
// Edits one moving-average group at a time and writes each change straight into the shared
// parameter set, so the chart can redraw from it. SetGroup and the group combo both end in
// GroupChosen, which loads a group into current_ and the controls; the change handlers then alter
// current_ and Store it whole. While loading_ is set, the control signals are ignored. Only
// Confirm writes the user file; Discard puts back the set copied at construction.
const char* const kLetters[] = {"D", "W", "M"};
}

TfrmMAConfig::TfrmMAConfig(TTechParam& params, IChartPreview& preview, QWidget* parent)
    : QDialog(parent, Qt::Tool), params_(params), preview_(preview) {
    setWindowTitle(QStringLiteral("均线系统参数设置"));
    setWindowOpacity(220.0 / 255.0);
    // Taken before any control can write to the set, so that Discard returns to the state from
    // before the dialog.
    params_.GetAll(backup_);

    comboMAGroup = new QComboBox(this);
    comboMAGroup->setItemDelegate(new FramedItemDelegate(16, comboMAGroup));
    comboMAGroup->addItems({QStringLiteral("第一组"), QStringLiteral("第二组"), QStringLiteral("第三组"),
                            QStringLiteral("第四组"), QStringLiteral("第五组")});
    comboMAPeriod = new QComboBox(this);
    comboMAPeriod->setItemDelegate(new FramedItemDelegate(16, comboMAPeriod));
    comboMAPeriod->addItems({QStringLiteral("日线"), QStringLiteral("周线"), QStringLiteral("月线")});
    edtMAGroupName = new QLineEdit(this);
    edtMAGroupName->installEventFilter(this);
    chkPreview = new QCheckBox(QStringLiteral("预览"), this);
    chkPreview->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);
    btnDefault = new QPushButton(QStringLiteral("缺省"), this);

    auto* group = new QGroupBox(QStringLiteral("价格移动平均线(MA)"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(comboMAGroup, 0, 0, 1, 2);
    grid->addWidget(comboMAPeriod, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("名称"), group), 1, 0);
    grid->addWidget(edtMAGroupName, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("周期"), group), 2, 0);
    for (std::size_t i = 0; i < edtPMA.size(); ++i) {
        edtPMA[i] = new QSpinBox(group);
        edtPMA[i]->setRange(0, kTechParamMax);  // 0 switches that average off
        // Two averages share a row, each as label plus box: i = 3 lands in row 4, with its label
        // in column 2 and its box in column 3.
        const int row = 3 + static_cast<int>(i) / 2, column = static_cast<int>(i) % 2 * 2;
        grid->addWidget(new QLabel(QStringLiteral("%1:").arg(i + 1), group), row, column);
        grid->addWidget(edtPMA[i], row, column + 1);
        connect(edtPMA[i], &QSpinBox::valueChanged, this, [this, i](int value) {
            if (!loading_) PeriodChanged(i, value);
        });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPreview);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnDefault);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Connected after addItems, which moves the index from -1 to 0 and would otherwise load the
    // first group and call the chart during construction. The fields therefore hold no group's
    // values until SetGroup runs.
    connect(comboMAGroup, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!loading_) GroupChosen(entry);
    });
    connect(comboMAPeriod, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!loading_) LetterChanged(entry);
    });
    connect(edtMAGroupName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_) NameChanged(text);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Discard(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
}

// "MA3" gives digit 3 and entry 2. A short name or a non-digit gives 0 and ends at the first
// group, while "MA9" is clamped to the fifth.
void TfrmMAConfig::SetGroup(const std::string& name) {
    currentName_ = name;
    params_.GetParam(name, current_);
    const int digit = name.size() > 2 && name[2] >= '0' && name[2] <= '9' ? name[2] - '0' : 0;
    const int entry = std::clamp(digit - 1, 0, 4);
    {
        // Selecting the entry that is already current emits no signal, so the signal is blocked
        // and GroupChosen called directly; it then runs exactly once either way.
        const QSignalBlocker block(comboMAGroup);
        comboMAGroup->setCurrentIndex(entry);
    }
    GroupChosen(entry);
}

void TfrmMAConfig::GroupChosen(int entry) {
    if (entry < 0) return;
    groupNumber_ = entry + 1;
    preview_.SelectMAGroup(groupNumber_);
    currentName_ = "MA" + std::to_string(groupNumber_);
    params_.GetParam(currentName_, current_);
    // The setters below fire the same signals as typing; unguarded, they would store the group
    // while it is only partly loaded.
    loading_ = true;
    // Anything other than "W" or "M", an empty value included, is shown as the daily entry.
    const std::string& letter = current_.coorAttr;
    comboMAPeriod->setCurrentIndex(letter == "W" ? 1 : letter == "M" ? 2 : 0);
    edtMAGroupName->setText(current_.labels.empty() ? QString()
                                                    : QString::fromStdString(platform::GbToUtf8(current_.labels[0].text)));
    // A group with fewer than seven periods shows 0 for the missing ones.
    for (std::size_t i = 0; i < edtPMA.size(); ++i)
        edtPMA[i]->setValue(i < current_.params.size() ? ClampMAPeriod(current_.params[i].value) : 0);
    loading_ = false;
}

void TfrmMAConfig::Store() {
    params_.SetParam(currentName_, current_);
}

// Missing periods before the edited one are filled in so that positions keep their meaning: with
// five stored, editing the seventh box adds "N6" and "N7" at 0 and then sets the latter.
void TfrmMAConfig::PeriodChanged(std::size_t i, int value) {
    while (current_.params.size() <= i) current_.params.push_back({"N" + std::to_string(current_.params.size() + 1), 0});
    current_.params[i].value = value;
    Store();
    if (chkPreview->isChecked()) preview_.SelectMAGroup(groupNumber_);
}

void TfrmMAConfig::LetterChanged(int entry) {
    if (entry < 0 || entry > 2) return;
    // The combo entries and kLetters must keep the same order.
    current_.coorAttr = kLetters[entry];
    Store();
    if (chkPreview->isChecked()) preview_.SelectMAGroup(groupNumber_);
}

void TfrmMAConfig::NameChanged(const QString& text) {
    if (current_.labels.empty()) current_.labels.emplace_back();
    // The set holds GB text while Qt delivers UTF-8, so the name is converted first and cut in its
    // stored encoding.
    current_.labels[0].text = CutGbText(platform::Utf8ToGb(text.toStdString()));
    Store();
}

bool TfrmMAConfig::eventFilter(QObject* watched, QEvent* event) {
    // A name left blank is replaced when the field loses focus. The setText goes through
    // textChanged into NameChanged, so the replacement is stored as well.
    if (watched == edtMAGroupName && event->type() == QEvent::FocusOut && edtMAGroupName->text().trimmed().isEmpty())
        edtMAGroupName->setText(QStringLiteral("缺省"));
    return QDialog::eventFilter(watched, event);
}

void TfrmMAConfig::Confirm() {
    // If saving fails the dialog stays open with the edits still in the set, and the user can try
    // again or discard.
    if (!params_.SaveUserParams()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("参数文件保存失败：%1").arg(QString::fromStdString(params_.UserFile().string())));
        return;
    }
    // Runs whatever the preview box says, so edits made with the preview off reach the chart now.
    preview_.SelectMAGroup(groupNumber_);
    done(QDialog::Accepted);
}

void TfrmMAConfig::Discard() {
    // The set must be restored before the chart is called, as the chart shows the group from it.
    params_.SetAll(backup_);
    preview_.SelectMAGroup(groupNumber_);
    done(QDialog::Rejected);
}

void TfrmMAConfig::RestoreDefaults() {
    TTechParamData shipped;
    params_.GetDefaultParam(currentName_, shipped);
    // An empty name means no default section was found; storing that empty record would overwrite
    // the group. Only this group is reset, and the file stays as it is until Confirm.
    if (!shipped.name.empty()) params_.SetParam(currentName_, shipped);
    preview_.SelectMAGroup(groupNumber_);
    // Reloads current_ and the controls, which still hold the values from before the reset.
    SetGroup(currentName_);
}

}  // namespace velmora::charts
