// The floating detail window of the share-reform lists: one at most, always on top.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace corvane {

// Where the window goes: the bottom right corner of the work area, the area's origin included.
QPoint FloatDetailPlace(const QRect& workArea, const QSize& frame);

class TFloatDetail : public QWidget {
public:
    TFloatDetail();
    // The text shown (re-wrapped to the window's width when it is resized).
    void SetText(const QString& text);
    QString Text() const { return text_; }
    QPlainTextEdit* Memo() const { return MemoText_; }
    // "复制到剪贴板": the whole text, not only what shows.
    void CopyToClipboard() const;

    static constexpr int kClientWidth = 489;
    static constexpr int kClientHeight = 242;

private:
    QString text_;
    QPlainTextEdit* MemoText_;
};

// Opens the window with a caption and a text (made on first use and placed; an open one keeps its
// place), or closes it.
void ShowFloatDetail(const QString& title, const QString& text);
void CloseFloatDetail();
// The window when open.
TFloatDetail* FloatDetail();

}  // namespace corvane
