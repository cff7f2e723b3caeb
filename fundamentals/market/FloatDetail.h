// The floating detail window of the share-reform lists: one at most, always on top.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFont;
class QTreeWidget;

namespace corvane {

// Where the window goes: the bottom right corner of the work area, the area's origin included.
QPoint FloatDetailPlace(const QRect& workArea, const QSize& frame);

// The lines of a text as a memo of `width` pixels wraps it in `font`: each paragraph from a new
// line, broken at word boundaries where it can be and anywhere else where it must.
QStringList WrappedLines(const QString& text, const QFont& font, int width);

// The text as a list of its wrapped lines (one row per line, 20 pixels high, no header, no
// border), wrapped again when the window is resized; a context menu copies the whole text.
class TFloatDetail : public QWidget {
public:
    TFloatDetail();
    // The text shown, one row per line of it at the window's width.
    void SetText(const QString& text);
    QString Text() const { return text_; }
    QTreeWidget* Lines() const { return TLContent_; }
    // The width the lines are wrapped to: the list's less its scroll bar and cell margins.
    int WrapWidth() const;
    // "复制到剪贴板": the whole text, not only what shows.
    void CopyToClipboard() const;

    static constexpr int kClientWidth = 489;
    static constexpr int kClientHeight = 242;
    static constexpr int kRowHeight = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    QTreeWidget* TLContent_;
};

// Opens the window with a caption and a text (made on first use and placed; an open one keeps its
// place), or closes it.
void ShowFloatDetail(const QString& title, const QString& text);
void CloseFloatDetail();
// The window when open.
TFloatDetail* FloatDetail();

}  // namespace corvane
