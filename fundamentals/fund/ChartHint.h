// The link "绘图说明" beside a chart and the floating panel it opens with the rules the chart is
// drawn by.
#pragma once

#include <QLabel>
#include <QStringList>

#include "fundamentals/viewer/kit/NotePanel.h"

namespace corvane {

class TChartHint : public QLabel {
public:
    // The link is a child of `parent`; the panel floats over `page`, `lines` in its memo.
    TChartHint(const QStringList& lines, QWidget* parent, QWidget* page);

    TNotePanel* Panel() const { return panel_; }
    // Shows the panel at the link's place on the page (kept inside the page's width).
    void ShowPanel();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList lines_;
    QWidget* page_;
    TNotePanel* panel_;
};

}  // namespace corvane
