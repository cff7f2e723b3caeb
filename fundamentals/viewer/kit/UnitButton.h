// The unit menu of pages with money tables.
#pragma once

#include <QToolButton>
#include <cstdint>
#include <functional>

namespace corvane {

// A button "单位：元" with the menu 元 / 万元 / 百万元 / 亿元 (items N1..N4). Choosing an item sets
// the button text and the divisor and tells the page, which refills its lists from the records
// it holds (no new download).
class TUnitButton : public QToolButton {
public:
    explicit TUnitButton(QWidget* parent = nullptr);

    double Divisor() const { return divisor_; }
    // Back to "单位：元" and 1 (a new security).
    void Reset();
    // Chooses item 0-3 as a click would.
    void Choose(int item);
    QMenu* Menu() const { return menu(); }

    std::function<void()> OnChanged;

private:
    void Choose(int item, bool tell);

    double divisor_ = 1;
};

}  // namespace corvane
