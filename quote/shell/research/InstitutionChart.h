// The institution stock pool's bar chart, as the chart part (a library loaded on first use)
// provides it.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace velmora {

// What the chart draws: groups of three bars under a title, one group per category.
struct TInstitutionBars {
    struct Set {
        QString title;
        QColor color;
        QList<double> values;  // one per category
    };
    QString title;
    QStringList labels;  // one per category; a line break splits a label into lines
    std::array<Set, 3> sets;
    double barWidth = 0.8;  // of a category's width, shared by its bars
};

// The chart in a widget. The widget owns the chart: deleting it (or its parent) ends both.
class IInstitutionChart {
public:
    virtual ~IInstitutionChart() = default;

    virtual QWidget* Widget() = 0;
    // Draws the bars afresh, each with its value ("###0") above it.
    virtual void Draw(const TInstitutionBars& bars) = 0;
    // The value marks above the bars, set by set.
    virtual QStringList ValueMarks() const = 0;
};

// The chart part's one export: a chart whose widget is a child of `parent`.
using TCreateInstitutionChart = IInstitutionChart* (*)(QWidget* parent);
inline constexpr const char* kCreateInstitutionChartName = "VelmoraCreateInstitutionChart";
inline constexpr const char* kChartPartFile = "libvelmora_charts.so";

}  // namespace velmora
