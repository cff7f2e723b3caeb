// What the stock pages share: section title bars, list sizing, value texts.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fundamentals/viewer/kit/PageFormat.h"

class QLabel;
class QTreeWidget;
class QWidget;

namespace corvane {

// A section's title bar: the caption in the sections' red at 15 pixels, centred vertically.
QWidget* NewTitleBar(QWidget* parent, const QString& caption, int height, QLabel** label = nullptr);
// A section body: a flat rounded border in 13421772.
QWidget* NewSectionPanel(QWidget* parent);

// Gives every row of a list the height its wrapped texts take in their columns (at least one line).
void FitRowsToText(QTreeWidget* list);
// The bottom edge of a list's last row (header included when shown, frame included), once every
// row is laid out at its natural height.
int ListRowsBottom(QTreeWidget* list);

// A section of a profile page: its title bar, its framed panel, the lists stacked in the panel and
// the room under the last list besides the margin.
struct TStackedSection {
    QWidget* titleBar;
    QWidget* panel;
    std::vector<QTreeWidget*> lists;
    int below = 13;
};
// Lays the sections out from the top, `width` wide: each list `margin` in from its panel and fitted
// to its wrapped rows. Returns the bottom of the last section.
int StackSections(const std::vector<TStackedSection>& sections, int width, int margin);

// Value texts of the pages: "%-.2n" numbers (AmountText, kit/PageFormat.h) and yyyy年mm月dd日 dates ("-" for 0).
QString LongDateText(std::int64_t yyyymmdd);
// "2007.03": the history charts' labels.
QString MonthText(std::int64_t yyyymmdd);
// A record's GB2312 text for display (up to its first zero byte).
QString GbText(std::string_view gb);

}  // namespace corvane
