// Colours and fonts of the viewer's forms and pages.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace corvane {

// A colour as the forms were designed with: blue in the high byte, red in the low byte ($BBGGRR).
inline QColor WinColor(unsigned bgr) {
    return QColor::fromRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                           static_cast<int>((bgr >> 16) & 0xFF));
}

inline constexpr unsigned kColorBase = 16448250;      // $FAFAFA: forms and pages
inline constexpr unsigned kColorBand = 15987699;      // $F3F3F3: bands, headers and title columns
inline constexpr unsigned kColorRowOdd = 0xFFFFFF;    // rows whose index within their parent is odd
inline constexpr unsigned kColorRowEven = 0xEEFFFF;   // even rows, the first row included
inline constexpr unsigned kColorSelected = 15135487;  // $E6F2FF: the selected row
inline constexpr unsigned kColorNote = 15461355;      // floating panels
inline constexpr unsigned kColorNoteTitle = 13815758; // their title bars
inline constexpr unsigned kColorTitle = 235;        // $0000EB: the pages' titles
inline constexpr unsigned kColorHotLight = 0xCC6600;  // $CC6600: the system's colour of links
inline constexpr unsigned kColorProgress = 16542597;  // the download bar of a container

// The forms' font: 12 pixels high, a font with the Chinese characters.
QFont ViewerFont(int pixelSize = 12, bool bold = false);

// A page's title: the font 15 pixels high, bold, in the title colour.
void SetTitleLook(QWidget* title);

// Fills the widget's background with a designed colour.
void SetBackground(QWidget* widget, QColor colour);
inline void SetBackground(QWidget* widget, unsigned bgr) { SetBackground(widget, WinColor(bgr)); }

}  // namespace corvane
