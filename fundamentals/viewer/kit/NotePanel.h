// The floating note panel of pages that explain a cell.
#pragma once

#include <QFont>
#include <QFrame>
#include <QRect>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace corvane {

// Where a note panel opens for a cell (`cell` in list coordinates; `listTop` the list's top in
// the panel's parent, the height of what lies above the list): below the cell, or above it
// when it would reach below `containerHeight` and has room above.
int NotePanelTop(int panelHeight, const QRect& cell, int listTop, int containerHeight);

// The lines a text takes in `font` at `width` pixels, each paragraph wrapped at word breaks.
int DisplayedLines(const QString& text, const QFont& font, int width);

// A floating panel: a title bar with a close button, a read-only memo and a bottom bar with the
// clickable "关闭该窗口". Hidden at start; every close hides it.
class TNotePanel : public QFrame {
public:
    TNotePanel(const QString& title, QWidget* parent);

    // Shows the text (the bytes of a record already converted) and sizes the panel to its lines
    // as the memo shows them (long ones wrapped): |font height| x (lines + extra lines) + title
    // bar + bottom bar.
    void ShowNote(const QString& text, int extraLines = 2);
    // Places the panel for a cell of a list (see NotePanelTop); the left edge stays.
    void PlaceAt(const QRect& cell, int listTop, int containerHeight);

    QPlainTextEdit* Memo() const { return memo_; }
    QLabel* Title() const { return title_; }
    QToolButton* CloseButton() const { return close_; }
    QLabel* CloseBar() const { return bottom_; }

    static constexpr int kTitleHeight = 21;
    static constexpr int kBottomHeight = 26;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_;
    QToolButton* close_;
    QPlainTextEdit* memo_;
    QLabel* bottom_;
};

}  // namespace corvane
