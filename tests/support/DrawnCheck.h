// What a shown window draws that a person cannot read, found by painting its widgets onto a
// recorder that keeps every text run with its font and box (never from a page's model):
// - cells of item views (owner-drawn ones too: each cell is painted by the view's own delegate
//   with the option the view paints it with) whose text reaches past the cell, is elided, or lies
//   outside what the view shows and cannot be scrolled to;
// - header sections whose caption (every line of a caption on two lines) reaches past the
//   section or below the header, or is elided;
// - labels, buttons, tabs, captions of child frames and custom-painted widgets whose texts reach
//   past their widget, past a clip the widget paints with, or out of the area its parents show;
//   elided texts ("…") there; figures in scientific notation in cells and widgets alike;
// - captions of windows that their frame cannot hold (the window manager cuts them);
// - floating panels (a widget placed over its siblings) that reach out of the area their page
//   shows, and hint windows outside their window;
// - and everything ChartFindings lists for the charts.
// A page that asks for elision marks the widget with the property "drawncheck_elides": true for
// the whole widget, or a list of column numbers of a list; those texts are not listed.
// Self-contained: Qt Widgets and Qt Charts only, so a test of any program can call it.
#pragma once

#include <vector>

#include "support/DrawnCharts.h"

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace drawncheck {

using TFinding = TChartFinding;

// Every finding under `root` (root included; hidden widgets are skipped).
std::vector<TFinding> DrawnFindings(QWidget* root);

// The cells of a list's first shown row that are drawn as links (underlined), for a walk that
// opens what they open.
std::vector<QModelIndex> DrawnLinks(QAbstractItemView& view);

}  // namespace drawncheck
