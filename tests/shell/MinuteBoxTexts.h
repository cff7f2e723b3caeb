// What a minute chart's data box says, as its last paint drew it.
#pragma once

#include <QRegularExpression>
#include <QStringList>

#include "quote/charts/minute/L2MinuteGraph.h"

namespace shelltest {

// The texts drawn inside the data box at the chart's last paint, top to bottom. The box is drawn
// last: with `fromItsTime`, only those from its time ("hh:mm") on, none when it drew no time.
inline QStringList MinuteBoxTexts(const velmora::TL2MinuteGraph& chart, bool fromItsTime = true) {
    QStringList texts;
    for (const velmora::TDrawnText& text : chart.DrawnTexts())
        if (text.x >= chart.BoxLeft && text.x < chart.BoxLeft + velmora::TL2MinuteGraph::kBoxWidth &&
            text.y >= chart.BoxTop && text.y < chart.BoxTop + velmora::TL2MinuteGraph::kBoxHeight)
            texts << text.text;
    if (!fromItsTime) return texts;
    const qsizetype time = texts.lastIndexOf(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")));
    return time < 0 ? QStringList{} : texts.mid(time);
}

}  // namespace shelltest
