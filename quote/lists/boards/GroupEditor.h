// The custom-board editor "板块管理" and the own-stock editor "自选股管理": groups, their members
// and a searchable list of all securities, saved when the user confirms.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/Tickerbook.h"
#include "quote/lists/boards/GroupEdit.h"
#include "quote/lists/boards/SecurityListModel.h"

namespace velmora {

// What an editor needs outside itself; the message boxes and the input box may be replaced (tests).
struct TGroupEditorLinks {
    std::shared_ptr<const common::ITickerbook> codeTable;
    std::filesystem::path file;  // "Data/Group/CustomBoard.dat" or "Data/Group/ZXG.dat" under the root
    std::function<void(const QString& text)> inform;
    std::function<bool(const QString& text)> confirm;  // Yes: true
    // An input box: the answer, or nothing when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& value)> input;
    // After the file was written: the board menu rebuilt, or the own stocks shown.
    std::function<void()> saved;
};

class TfrmGroupEditor : public QDialog {
public:
    static constexpr QSize kBoardEditorSize{518, 324};
    static constexpr QSize kOwnStockEditorSize{380, 309};

    TfrmGroupEditor(TGroupKind kind, TGroupEditorLinks links, QWidget* parent = nullptr);

    // --- The buttons ------------------------------------------------------------------------------
    void AddSelected();     // "<< 加入"
    void RemoveSelected();  // "删除 >>"
    void NewGroup();        // "新增"
    void RenameGroup();     // "重命名"
    void DeleteGroup();     // "删除"
    void Confirm();         // "确定"

    const TGroupEdit& Edit() const { return edit_; }
    QListWidget& GroupList() { return *groups_; }
    QListWidget& MemberList() { return *members_; }
    QTableView& AllList() { return *all_; }
    TSecurityListModel& AllModel() { return *allModel_; }
    QLineEdit& Search() { return *search_; }
    QLabel& MemberLabel() { return *memberLabel_; }
    // Selects the rows of these securities in the list of all securities.
    void SelectInAllList(const std::vector<std::int64_t>& codes);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceControls();
    void FillGroups(int current);
    void ShowMembers();
    void SearchChanged(const QString& text);
    int CurrentGroup() const;

    TGroupKind kind_;
    TGroupEditorLinks links_;
    TGroupEdit edit_;
    bool toldUnreadable_ = false;
    QLabel* groupLabel_;
    QLabel* memberLabel_;
    QLabel* allLabel_;
    QListWidget* groups_;
    QListWidget* members_;
    QTableView* all_;
    TSecurityListModel* allModel_;
    QLineEdit* search_;
    QPushButton *add_, *remove_, *newGroup_, *deleteGroup_, *rename_, *ok_, *cancel_;
};

}  // namespace velmora
