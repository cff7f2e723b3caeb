// The keyboard menu page "传统菜单": the program's main functions as a full-window text menu.
#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "quote/lists/keyboardmenu/KeyboardMenu.h"
#include "quote/panels/CommandSink.h"
#include "quote/views/ViewBase.h"

namespace velmora {

// What the page uses outside itself; every entry may be empty.
struct TKeyboardMenuLinks {
    ICommandSink* commands = nullptr;
    std::function<std::filesystem::path()> rootFolder;
    std::function<void(std::span<const std::int64_t> codes)> setBrowseList;
    std::function<void()> requestIndexes;
};

// Numbered entries in large yellow letters on black, painted into an off-screen image and copied
// to the window in one step; driven by the arrow keys, Enter and Esc or by the mouse (the first
// click selects, a second click on the selected entry opens it).
class TfrmDosMenu : public TfrmBaseMDI {
public:
    explicit TfrmDosMenu(TKeyboardMenuLinks links, QWidget* parent = nullptr);

    TKeyboardMenu& Menu() { return menu_; }
    const TMenuLayout& Layout() const { return layout_; }
    // The entries' font (the columns are at least as wide as the widest entry in it).
    static QFont EntryFont();
    const QImage& Image() const { return image_; }
    // The marker's rectangle for the current selection; empty when nothing is selected.
    QRect MarkerRect() const;

    // Enter: opens the selected entry or runs it.
    void OpenSelected();
    void RunCommand(const TMenuItem& entry);
    // Reloads the custom boards from "Data/Group/CustomBoard.dat"; a missing file keeps them.
    void ReloadBoards();
    // Paints the menu into the off-screen image.
    void PaintMenu();
    void RefreshData() override;

protected:
    void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::filesystem::path Root() const;

    TKeyboardMenuLinks links_;
    TKeyboardMenu menu_;
    TMenuLayout layout_;
    QImage image_;
    QImage marker_;
};

}  // namespace velmora
