// Keeps a page's floating panels inside the page.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace corvane {

// A floating panel of a page (a note, a chart window, a list of funds) lies where the page puts it,
// moved left as far as it passes the page's right edge; while it is shown and reaches below the
// page's end, the page grows to hold it (the scroll box then scrolls to it), and it gets its own
// height back when the panel hides.
class TFloatHolder : public QObject {
public:
    explicit TFloatHolder(QWidget* page);

    // A panel that is a child of the page, or of a child panel at the page's left edge.
    void Hold(QWidget* panel);
    // The page's height without its floating panels.
    int ContentHeight() const { return contentHeight_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QWidget* page_;
    std::vector<QPointer<QWidget>> panels_;
    int contentHeight_ = 0;
    int applied_ = -1;  // the page's height as the last fit left it
    bool fitting_ = false;
};

}  // namespace corvane
