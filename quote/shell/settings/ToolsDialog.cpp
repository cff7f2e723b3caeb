// The external tools dialogs.
#include "quote/shell/settings/ToolsDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

QPushButton* Button(QWidget* parent, const char* caption, int x, int y) {
    auto* button = new QPushButton(U(caption), parent);
    button->setGeometry(x, y, 70, 26);
    return button;
}

}  // namespace

QPixmap ProgramIconOf(const QString& program) {
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile()) return {};
    const QIcon icon = QFileIconProvider().icon(file);
    return icon.isNull() ? QPixmap() : icon.pixmap(33, 33);
}

// --- Tfrm3rdInfo ------------------------------------------------------------------------------

Tfrm3rdInfo::Tfrm3rdInfo(QWidget* parent, TDialogPrompts prompts) : QDialog(parent), prompts_(std::move(prompts)) {
    if (!prompts_.inform) prompts_ = TDialogPrompts::Defaults(this);
    setWindowTitle(U("工具信息"));
    setFixedSize(338, 175);
    for (auto [text, y] : {std::pair{"工具名称", 14}, {"可执行程序", 46}, {"启动参数", 78}}) {
        auto* label = new QLabel(U(text), this);
        label->move(10, y + 3);
    }
    editName_ = new QLineEdit(this);
    editName_->setGeometry(90, 12, 190, 22);
    editApp_ = new QLineEdit(this);
    editApp_->setGeometry(90, 44, 190, 22);
    editParam_ = new QLineEdit(this);
    editParam_->setGeometry(90, 76, 190, 22);
    image_ = new QLabel(this);
    image_->setGeometry(292, 12, 33, 33);
    auto* note = new QLabel(U("注：启动参数可以为空。"), this);
    note->move(90, 106);
    btnOk_ = Button(this, "确定", 98, 138);
    auto* browse = Button(this, "浏览", 176, 138);
    auto* cancel = Button(this, "取消", 254, 138);
    chooseProgram = [this](const QString& startFolder) {
        return QFileDialog::getOpenFileName(this, QString(), startFolder, U("可执行程序 (*)"));
    };
    connect(btnOk_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = chooseProgram(QFileInfo(editApp_->text()).absolutePath());
        if (chosen.isEmpty()) return;
        editApp_->setText(chosen);
        ShowIconOf(chosen);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm3rdInfo::ShowIconOf(const QString& program) { image_->setPixmap(ProgramIconOf(program)); }

void Tfrm3rdInfo::OkClick() {
    if (editName_->text().trimmed().isEmpty()) return prompts_.inform(U("提示"), U("名称不能为空"));
    if (editApp_->text().trimmed().isEmpty()) return prompts_.inform(U("提示"), U("程序不能为空"));
    accept();
}

// --- TfrmSetup3rd -----------------------------------------------------------------------------

TfrmSetup3rd::TfrmSetup3rd(QWidget* parent, const std::filesystem::path& programFolder, TDialogPrompts prompts)
    : QDialog(parent), prompts_(std::move(prompts)) {
    if (!prompts_.inform) prompts_ = TDialogPrompts::Defaults(this);
    const auto file = programFolder / "System" / "3rdPart.ini";
    platform::EnsureParentFolder(file);
    ini_ = std::make_unique<platform::IniFile>(file, platform::IniFile::Options{.writeThrough = true});
    info_ = std::make_unique<Tfrm3rdInfo>(this);
    runInfo = [](Tfrm3rdInfo& dialog) { return dialog.exec() == QDialog::Accepted; };

    setWindowTitle(U("设置第三方工具"));
    setFixedSize(340, 263);
    auto* listLabel = new QLabel(U("工具列表："), this);
    listLabel->move(10, 8);
    listTools_ = new QListWidget(this);
    listTools_->setGeometry(10, 26, 150, 190);
    auto* fileLabel = new QLabel(U("文件："), this);
    fileLabel->move(172, 8);
    image_ = new QLabel(this);
    image_->setGeometry(172, 28, 33, 33);
    lblFileName_ = new QLabel(this);
    lblFileName_->setGeometry(172, 66, 160, 18);
    auto* note = new QLabel(U("通过设置第三方工具，您可以在Level-2报价软件中\n直接调用其它的交易软件，或者其它您喜欢的软件。"), this);
    note->setGeometry(172, 90, 160, 90);
    note->setWordWrap(true);
    auto* ok = Button(this, "确定", 10, 228);
    auto* cancel = Button(this, "取消", 88, 228);
    auto* add = Button(this, "新增", 172, 188);
    auto* modify = Button(this, "修改", 250, 188);
    auto* remove = Button(this, "移除", 250, 228);
    add->setObjectName(QStringLiteral("btnAdd"));
    modify->setObjectName(QStringLiteral("btnModify"));
    remove->setObjectName(QStringLiteral("btnRemove"));
    connect(listTools_, &QListWidget::currentRowChanged, this, [this] { ToolChosen(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(modify, &QPushButton::clicked, this, [this] { ModifyClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveClick(); });
}

TfrmSetup3rd::~TfrmSetup3rd() = default;

void TfrmSetup3rd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ini_->Reload();
    listTools_->clear();
    for (const std::string& section : ini_->Sections()) listTools_->addItem(QString::fromStdString(section));
    if (listTools_->count() > 0) listTools_->setCurrentRow(0);
    ToolChosen();
}

QString TfrmSetup3rd::SelectedTool() const {
    const QListWidgetItem* item = listTools_->currentItem();
    return item ? item->text() : QString();
}

void TfrmSetup3rd::ToolChosen() {
    const QString tool = SelectedTool();
    if (tool.isEmpty()) return;
    const QString program = QString::fromStdString(ini_->ReadString(tool.toStdString(), "App"));
    lblFileName_->setText(QFontMetrics(lblFileName_->font()).elidedText(program, Qt::ElideMiddle, width() - 100));
    image_->setPixmap(ProgramIconOf(program));
}

void TfrmSetup3rd::AddClick() {
    if (!runInfo(*info_)) return;
    const QString name = info_->EditName()->text();
    if (!listTools_->findItems(name, Qt::MatchExactly).isEmpty()) {
        prompts_.inform(U("提示"), U("您输入的名称已经存在，请重新输入"));
        return;
    }
    const std::string section = name.toStdString();
    ini_->WriteString(section, "Name", section);
    ini_->WriteString(section, "App", info_->EditApp()->text().toStdString());
    ini_->WriteString(section, "Param", info_->EditParam()->text().toStdString());
    listTools_->addItem(name);
}

void TfrmSetup3rd::ModifyClick() {
    const QString tool = SelectedTool();
    if (tool.isEmpty()) return;
    const std::string section = tool.toStdString();
    info_->EditName()->setText(QString::fromStdString(ini_->ReadString(section, "Name")));
    info_->EditApp()->setText(QString::fromStdString(ini_->ReadString(section, "App")));
    info_->EditParam()->setText(QString::fromStdString(ini_->ReadString(section, "Param")));
    info_->EditName()->setEnabled(false);
    info_->ShowIconOf(info_->EditApp()->text());
    if (runInfo(*info_)) {
        ini_->WriteString(section, "Name", info_->EditName()->text().toStdString());
        ini_->WriteString(section, "App", info_->EditApp()->text().toStdString());
        ini_->WriteString(section, "Param", info_->EditParam()->text().toStdString());
        ToolChosen();
    }
    info_->EditName()->setEnabled(true);
}

void TfrmSetup3rd::RemoveClick() {
    const QString tool = SelectedTool();
    if (tool.isEmpty()) return;
    if (!prompts_.ask(U("问题"), U("确定要从列表中移除吗？"))) return;
    ini_->EraseSection(tool.toStdString());
    delete listTools_->takeItem(listTools_->currentRow());
    lblFileName_->clear();
    image_->clear();
}

}  // namespace velmora
