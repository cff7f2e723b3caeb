// The title links of the text viewer: sixteen underlined captions in fuchsia boxes.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

#include "textview/TitleLayout.h"

namespace quillet {

// A rectangle with a black inside and a fuchsia edge: a link's box and the frame around them.
class TRectShape : public QWidget {
public:
    explicit TRectShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A title caption that reports clicks with its index.
class TTitleLink : public QLabel {
public:
    TTitleLink(int index, QWidget* parent);
    std::function<void(int index)> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int index_;
};

// Builds the sixteen links (each with its box) and the frame on the title area, all hidden, and
// arranges the first few of them on request. The area owns the widgets.
class TTitleMgr {
public:
    static constexpr int kLinks = 16;

    explicit TTitleMgr(QWidget* panel);

    // The caption of link `index`; returns index, or -1 (and changes nothing) outside 0-15.
    int SetTitle(int index, const QString& text);
    // Shows the first `count` links in their boxes inside the frame and hides the others; a count
    // above 16 changes nothing, one of 0 or below hides everything. Always 0.
    int Arrange(int count);

    // A click on a link, with its index.
    std::function<void(int index)> OnClick;

    TTitleSpacing Spacing;
    TTitleLink* Link(int index) const { return links_[index]; }
    TRectShape* Box(int index) const { return boxes_[index]; }
    TRectShape* Frame() const { return frame_; }

private:
    QWidget* panel_;
    TRectShape* frame_;
    std::array<TTitleLink*, kLinks> links_{};
    std::array<TRectShape*, kLinks> boxes_{};
};

}  // namespace quillet
