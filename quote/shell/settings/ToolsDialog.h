// The external tools dialogs: the tool list kept in System/3rdPart.ini and one tool's details.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "quote/shell/settings/DialogPrompts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class IniFile;
}

namespace velmora {

// The program's icon as the tool dialogs show it (33 x 33); null when it has none.
QPixmap ProgramIconOf(const QString& program);

// "工具信息": name, program and start parameters of one tool. Kept between uses: adding a tool
// starts from what it showed last.
class Tfrm3rdInfo : public QDialog {
public:
    explicit Tfrm3rdInfo(QWidget* parent, TDialogPrompts prompts = {});
    QLineEdit* EditName() const { return editName_; }
    QLineEdit* EditApp() const { return editApp_; }
    QLineEdit* EditParam() const { return editParam_; }
    QLabel* Icon() const { return image_; }
    QPushButton* OkButton() const { return btnOk_; }
    void ShowIconOf(const QString& program);
    void OkClick();
    // The file chooser of "浏览"; replaceable (the tests answer it). Empty: nothing chosen.
    std::function<QString(const QString& startFolder)> chooseProgram;

private:
    TDialogPrompts prompts_;
    QLineEdit* editName_;
    QLineEdit* editApp_;
    QLineEdit* editParam_;
    QLabel* image_;
    QPushButton* btnOk_;
};

// "设置第三方工具": the tools of System/3rdPart.ini, one section per tool in the order added.
// Every change is written to the file at once; OK only tells the main window to rebuild its
// tools menu.
class TfrmSetup3rd : public QDialog {
public:
    // `programFolder`: the folder holding System/.
    TfrmSetup3rd(QWidget* parent, const std::filesystem::path& programFolder, TDialogPrompts prompts = {});
    ~TfrmSetup3rd() override;

    Tfrm3rdInfo& Info() { return *info_; }
    // The modal run of the tool dialog; replaceable: true for OK.
    std::function<bool(Tfrm3rdInfo&)> runInfo;

    QListWidget* Tools() const { return listTools_; }
    QLabel* FileName() const { return lblFileName_; }
    QLabel* Icon() const { return image_; }

    void AddClick();
    void ModifyClick();
    void RemoveClick();
    void ToolChosen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString SelectedTool() const;

    TDialogPrompts prompts_;
    std::unique_ptr<platform::IniFile> ini_;
    std::unique_ptr<Tfrm3rdInfo> info_;
    QListWidget* listTools_;
    QLabel* lblFileName_;
    QLabel* image_;
};

}  // namespace velmora
