// What the fund pages share.
#include "fundamentals/fund/FundPageKit.h"

#include <QLabel>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane::fund {

// A cell that holds a text or a double counts as date 0.
QString DateCell(const TCell& cell) {
    const auto* date = std::get_if<std::int64_t>(&cell);
    return QString::fromStdString(f10::TTimeUtil::IntToDateText(date ? *date : 0));
}

QString ComboDateText(std::uint32_t date) { return DateCell(TCell{static_cast<std::int64_t>(date)}); }

// Latin-1 turns each byte into one character, so this suits plain ASCII codes; Chinese names need
// ConvertText.
QString PlainCell(const TCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? QString::fromLatin1(text->c_str()) : QString();
}

// Colours only rows already in the list, so call it after the fill. The callback runs once per
// cell and must give the same answer for a row each time.
void ColourHoldingRows(TF10ListView* list, unsigned stockColour, const std::function<bool(int row)>& stock) {
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        for (int c = 0; c < list->columnCount(); ++c)
            list->topLevelItem(r)->setForeground(c, stock(r) ? WinColor(stockColour) : QColor(Qt::black));
}

// The heading belongs to the charts panel, which deletes it.
QLabel* NewTableHeading(QWidget* charts, const QString& text, const char* name, int top) {
    auto* heading = new QLabel(text, charts);
    heading->setObjectName(name);
    SetTitleLook(heading);  // the list's title, in the title style
    heading->setGeometry(12, top, 220, 40);
    return heading;
}

// Only a double is formatted: an integer field gives an empty text, since Cell stores integers as
// int64.
QString WholeCell(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value ? QString::fromStdString(f10::FormatAmount(*value, 0)) : QString();
}

}  // namespace corvane::fund
