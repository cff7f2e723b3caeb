// The board list dialogs: "行业板块" (the whole system catalogue as a tree, with the conversion of
// a board into a custom board) and "所属板块" (the boards of one security with their sizes).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "quote/hub/store/CatalogFiles.h"
#include "quote/views/BoardChoice.h"

namespace velmora {

struct TBoardListLinks {
    const TF10ModulAndStock* boards = nullptr;
    std::function<bool(std::int64_t code)> known;  // the code table knows the security
    std::filesystem::path groupFolder;             // "Data/Group" under the root folder
    std::function<void(const QString& text)> inform;
    std::function<void()> boardsChanged;  // a custom board was added: the board menus are rebuilt
};

class TStockModulFrm : public QDialog {
public:
    static constexpr QSize kClientSize{306, 332};

    explicit TStockModulFrm(TBoardListLinks links, QWidget* parent = nullptr);

    // A double click: the selected board and its known securities, then the dialog closes.
    void PickSelected();
    // "(&S)系统板块变自定义板块" on the selected board.
    void ConvertSelected();
    const TBoardChoice& Picked() const { return picked_; }
    QTreeWidget& Tree() { return *tree_; }
    QMenu& Menu() { return menu_; }
    // Catalogue ids of the tree's items (column 0's data).
    static constexpr int kIdRole = Qt::UserRole;

private:
    void Fill();
    // A refusal for the top level or "所有概念板块"; empty when the item may be used.
    QString Refusal(const QTreeWidgetItem* item, bool export_) const;

    TBoardListLinks links_;
    QTreeWidget* tree_;
    QMenu menu_;
    TBoardChoice picked_;
};

class TBelongModulFrm : public QDialog {
public:
    static constexpr QSize kClientSize{189, 246};

    TBelongModulFrm(TBoardListLinks links, std::int64_t security, QWidget* parent = nullptr);

    void PickSelected();
    const TBoardChoice& Picked() const { return picked_; }
    QTreeWidget& List() { return *list_; }

private:
    TBoardListLinks links_;
    std::int64_t security_;
    TL2ModulInfo info_;
    QTreeWidget* list_;
    TBoardChoice picked_;
};

}  // namespace velmora
