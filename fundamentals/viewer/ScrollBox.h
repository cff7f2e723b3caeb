// The scroll box of a container form: one page at a time, placed by the form, scrolled as a whole.
#pragma once

#include <QScrollArea>
#include <functional>

namespace corvane {

// Pages are children of an inner canvas that grows to hold them, so a page taller or wider than
// the box scrolls as a whole. A wheel turn scrolls one line per event.
class TScrollBox : public QScrollArea {
public:
    static constexpr int kLine = 8;  // pixels of one scroll line

    explicit TScrollBox(QWidget* parent);

    // The widget pages are placed on (in canvas coordinates; (0, 0) is the top-left of the content).
    QWidget* Canvas() const { return canvas_; }
    void Adopt(QWidget* page);
    void ScrollToTop();
    // Sizes the canvas to the viewport and to every page on it.
    void UpdateCanvas();

    // The box was resized (the form places its page again) or clicked (not on a page).
    std::function<void()> OnResized;
    std::function<void()> OnClicked;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* canvas_;
    bool updating_ = false;
};

}  // namespace corvane
