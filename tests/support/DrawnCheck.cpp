// The check of what a window draws.
#include "support/DrawnCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace drawncheck {
namespace {

constexpr double kRunSlack = 2.0;   // pixels a run may reach past its room sideways: its advance
                                    // holds the last glyph's bearing
constexpr double kLineSlack = 3.0;  // up or down: a run's box holds the font's whole line height
constexpr int kFar = INT_MAX / 4;   // "no limit" for an area
// Pixels a column may reach past what its list shows: its cells' margins and grid line, no text
// (a text cut there is listed with its cell or caption).
constexpr int kColumnSlack = 8;
// Room the window manager's title bar takes beside the caption: the window's icon, three buttons
// and the margins between them.
constexpr int kCaptionReserve = 96;
const char* const kElidesProperty = "drawncheck_elides";
const QChar kEllipsis(0x2026);

// One run of text as painted: a font's glyphs on one line.
struct TRun {
    QString text;
    QRectF box;   // the line box in the painted device's coordinates
    QRectF clip;  // the painter's clip then (its bounding box); null without one
    bool underlined = false;
};

// A paint engine that keeps the text runs and draws nothing.
class TRecordingEngine : public QPaintEngine {
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        QPainter* painter = this->painter();
        const QTransform transform = painter ? painter->combinedTransform() : QTransform();
        const QRectF line(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        TRun run{item.text(), transform.mapRect(line), QRectF(), item.font().underline()};
        if (painter && painter->hasClipping()) run.clip = transform.mapRect(painter->clipBoundingRect());
        runs.push_back(run);
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TRun> runs;
};

// A device with the resolution of the widget it stands in for, so that fonts measure alike.
class TRecorder : public QPaintDevice {
public:
    explicit TRecorder(const QWidget& like) : dpiX_(like.logicalDpiX()), dpiY_(like.logicalDpiY()) {}
    ~TRecorder() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<TRun>& Runs() const { return engine_.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 20000;
        case PdmWidthMM: return 20000 * 254 / (dpiX_ * 10);
        case PdmHeightMM: return 20000 * 254 / (dpiY_ * 10);
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return QPaintDevice::metric(metric);
    }

private:
    int dpiX_, dpiY_;
    mutable TRecordingEngine engine_;
};

// The runs a widget paints itself, its children left out, in its own coordinates.
std::vector<TRun> PaintedRuns(QWidget& widget) {
    TRecorder recorder(widget);
    widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    std::vector<TRun> runs;
    for (const TRun& run : recorder.Runs())
        if (run.box.width() > 0.5) runs.push_back(run);
    return runs;
}

// The option a view paints its cells with.
struct TViewAccess : QAbstractItemView {
    static void Init(const QAbstractItemView& view, QStyleOptionViewItem* option) {
        (view.*(&TViewAccess::initViewItemOption))(option);
    }
};

QString WidgetPath(const QWidget* root, const QWidget* widget) {
    QStringList names;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
            names.prepend(w->objectName());
        else if (w == widget)
            names.prepend(QString::fromLatin1(w->metaObject()->className()));
        if (w == root || w->isWindow()) break;
    }
    if (widget->window() != root->window() || widget->isWindow())
        names.prepend('[' + widget->window()->windowTitle() + ']');
    return names.join('/');
}

bool InLayout(const QLayout* layout, const QWidget* widget) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return true;
        if (item->layout() && InLayout(item->layout(), widget)) return true;
    }
    return false;
}

bool IsViewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The part of `widget` its parents show, in its own coordinates. A scroll area's content is shown
// wherever the area can scroll to.
QRect VisibleArea(const QWidget* widget) {
    QRect area = widget->rect();
    QPoint offset(0, 0);
    // Past a scroll area's viewport, the directions it scrolls in are no longer cut.
    bool freeX = false, freeY = false;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        offset += w->pos();
        if (IsViewport(parent)) {
            const auto* scroll = static_cast<const QAbstractScrollArea*>(parent->parentWidget());
            freeX = freeX || scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            freeY = freeY || scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        }
        QRect room = parent->rect().translated(-offset);
        if (freeX) {
            room.setLeft(-kFar);
            room.setRight(kFar);
        }
        if (freeY) {
            room.setTop(-kFar);
            room.setBottom(kFar);
        }
        area &= room;
    }
    return area;
}

// A widget inside a panel folded to nothing (of no width or height) is not shown by intent.
bool Collapsed(const QWidget& widget) {
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (w->width() <= 0 || w->height() <= 0) return true;
        if (w->isWindow()) break;
    }
    return false;
}

bool Holds(const QRectF& room, const QRectF& box) {
    return room.adjusted(-kRunSlack, -kLineSlack, kRunSlack, kLineSlack).contains(box);
}

// By how much `box` reaches out of `room`, as words.
QString Overhang(const QRectF& room, const QRectF& box) {
    if (room.isEmpty()) return QStringLiteral("nothing of it is shown");
    QStringList sides;
    if (box.right() > room.right() + kRunSlack) sides << QStringLiteral("%1 px right").arg(qRound(box.right() - room.right()));
    if (box.left() < room.left() - kRunSlack) sides << QStringLiteral("%1 px left").arg(qRound(room.left() - box.left()));
    if (box.bottom() > room.bottom() + kLineSlack)
        sides << QStringLiteral("%1 px down").arg(qRound(box.bottom() - room.bottom()));
    if (box.top() < room.top() - kLineSlack) sides << QStringLiteral("%1 px up").arg(qRound(room.top() - box.top()));
    return sides.join(QStringLiteral(", "));
}

bool Elided(const QString& drawn, const QString& source) {
    if (drawn.contains(kEllipsis) && !source.contains(kEllipsis)) return true;
    return !source.isNull() && drawn.contains(QStringLiteral("...")) && !source.contains(QStringLiteral("..."));
}

bool DeclaresElision(const QWidget* widget, int column = -1) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant declared = w->property(kElidesProperty);
        if (declared.isValid()) {
            if (declared.typeId() == QMetaType::Bool) return declared.toBool();
            for (const QVariant& c : declared.toList())
                if (c.toInt() == column) return true;
            return false;
        }
        if (w->isWindow()) break;
    }
    return false;
}

// The runs of one cell or widget as one text, lines top to bottom.
QString Joined(std::vector<TRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
        return std::abs(a.box.center().y() - b.box.center().y()) > 2 ? a.box.center().y() < b.box.center().y()
                                                                      : a.box.left() < b.box.left();
    });
    QString text;
    for (const TRun& run : runs) text += run.text;
    return text;
}

QString Quoted(const QString& text) { return '"' + QString(text).replace('\n', QStringLiteral("\\n")) + '"'; }

// --- Item views ---------------------------------------------------------------------------------

QString HeaderCaption(const QAbstractItemView& view, int column) {
    return view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QHeaderView* ColumnsHeader(const QAbstractItemView& view) {
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->header();
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
    return nullptr;
}

// What a view's scrolling brings into its viewport, in the viewport's coordinates: the viewport
// itself, widened in each direction the view scrolls in by what its scroll bar has left that way.
// A bar that scrolls by items counts items, not pixels: it reaches as far as there is to go.
QRect ScrollReach(const QAbstractItemView& view) {
    QRect reach = view.viewport()->rect();
    const auto room = [](const QScrollBar* bar, bool perPixel, int& before, int& after) {
        before = perPixel ? bar->value() - bar->minimum() : (bar->value() > bar->minimum() ? kFar : 0);
        after = perPixel ? bar->maximum() - bar->value() : (bar->maximum() > bar->value() ? kFar : 0);
    };
    int before = 0, after = 0;
    if (view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        room(view.horizontalScrollBar(), view.horizontalScrollMode() == QAbstractItemView::ScrollPerPixel, before, after);
        reach.adjust(-before, 0, after, 0);
    }
    if (view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        room(view.verticalScrollBar(), view.verticalScrollMode() == QAbstractItemView::ScrollPerPixel, before, after);
        reach.adjust(0, -before, 0, after);
    }
    return reach;
}

// The runs of one cell as the view's delegate paints it, in the viewport's coordinates.
std::vector<TRun> PaintedCell(QAbstractItemView& view, const QModelIndex& index, const QStyleOptionViewItem& base) {
    QStyleOptionViewItem option = base;
    option.rect = view.visualRect(index);
    if (view.selectionModel() && view.selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (index == view.currentIndex() && view.hasFocus()) option.state |= QStyle::State_HasFocus;
    TRecorder recorder(view);
    {
        QPainter painter(&recorder);
        painter.setFont(option.font);
        view.itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    std::vector<TRun> runs;
    for (const TRun& run : recorder.Runs())
        if (run.box.width() > 0.5) runs.push_back(run);
    return runs;
}

// What is wrong with a cell as drawn ("" when nothing): its text and the fault.
QString CellFault(QAbstractItemView& view, const QModelIndex& index, const QStyleOptionViewItem& base,
                  const QRect& visible) {
    const QRect cell = view.visualRect(index);
    if (cell.width() <= 0 || cell.height() <= 0) return {};
    const QRect port = view.viewport()->rect();
    // A cell the view can scroll to is read there (only where its scroll bars reach): only an
    // elided text counts.
    const QRect reach = ScrollReach(view);
    const bool scrolledTo = reach.contains(cell) && !port.contains(cell);
    if (DeclaresElision(&view, index.column())) return {};

    const std::vector<TRun> runs = PaintedCell(view, index, base);
    if (runs.empty()) return {};
    const QString source = index.data(Qt::DisplayRole).toString();
    const QString drawn = Joined(runs);
    QString fault;
    for (const TRun& run : scrolledTo ? std::vector<TRun>{} : runs) {
        if (!Holds(cell, run.box)) {
            fault = QStringLiteral("reaches past its cell (%1 wide): %2").arg(cell.width()).arg(Overhang(cell, run.box));
            break;
        }
        if (!run.clip.isNull() && !Holds(run.clip, run.box)) {
            fault = QStringLiteral("is cut by its clip: %1").arg(Overhang(run.clip, run.box));
            break;
        }
        if (!Holds(visible, run.box)) {
            fault = QStringLiteral("lies outside what the list shows: %1").arg(Overhang(visible, run.box));
            break;
        }
    }
    if (fault.isEmpty() && Elided(drawn, source))
        fault = QStringLiteral("is elided (the text is %1)").arg(Quoted(source));
    if (fault.isEmpty() && IsScientific(drawn)) fault = QStringLiteral("is a figure in scientific notation");
    return fault.isEmpty() ? QString() : Quoted(drawn) + ' ' + fault;
}

void CheckCells(QWidget* root, QAbstractItemView& view, std::vector<TFinding>& findings) {
    QAbstractItemModel* model = view.model();
    if (!model) return;
    QStyleOptionViewItem base;
    TViewAccess::Init(view, &base);
    const QRect visible = VisibleArea(view.viewport());
    const int height = view.viewport()->height();
    QHeaderView* header = ColumnsHeader(view);
    std::vector<int> columns;
    if (header) {
        for (int v = 0; v < header->count(); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v))) columns.push_back(header->logicalIndex(v));
    } else {
        columns.push_back(0);
    }
    if (columns.empty()) return;
    const bool scrollsY = view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const auto rowBelow = [&](const QModelIndex& index) -> QModelIndex {
        if (auto* tree = qobject_cast<QTreeView*>(&view)) return tree->indexBelow(index);
        return model->index(index.row() + 1, index.column(), index.parent());
    };
    QModelIndex row = view.indexAt(QPoint(view.visualRect(model->index(0, columns.front(), view.rootIndex())).left() + 1, 1));
    if (!row.isValid()) row = model->index(0, columns.front(), view.rootIndex());
    // A column's fault once, at its first row, with the number of rows alike.
    std::map<int, std::pair<QString, int>> faults;
    std::vector<int> order;
    for (; row.isValid(); row = rowBelow(row)) {
        const QRect rect = view.visualRect(row);
        if (rect.top() >= height) {
            if (!scrollsY)
                findings.push_back({WidgetPath(root, &view),
                                    QStringLiteral("rows from row %1 on lie below the list's bottom").arg(row.row() + 1)});
            break;
        }
        for (int column : columns) {
            const QString fault = CellFault(view, row.siblingAtColumn(column), base, visible);
            if (fault.isEmpty()) continue;
            auto [at, first] = faults.try_emplace(column, QStringLiteral("row %1: ").arg(row.row() + 1) + fault, 0);
            if (first) order.push_back(column);
            ++at->second.second;
        }
    }
    for (int column : order) {
        const auto& [fault, rows] = faults[column];
        const QString caption = HeaderCaption(view, column).simplified();
        findings.push_back({WidgetPath(root, &view),
                            QStringLiteral("column %1%2, %3 row(s), %4")
                                .arg(column + 1)
                                .arg(caption.isEmpty() ? QString() : QStringLiteral(" (") + caption + ')')
                                .arg(rows)
                                .arg(fault)});
    }
}

// Columns (and the bands over them) of a list that lie, whole or in part, beyond what the list
// shows and can scroll to: a column nobody can read, with or without rows.
void CheckColumnReach(QWidget* root, QAbstractItemView& view, std::vector<TFinding>& findings) {
    QHeaderView* header = ColumnsHeader(view);
    if (!header || !header->model()) return;
    const QRect reach = ScrollReach(view);
    // What the list's parents show of it, where the view itself does not scroll further.
    const QRect shown = VisibleArea(view.viewport());
    const int left = std::max(reach.left(), view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? reach.left() : shown.left());
    const int right = std::min(reach.right(), view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? reach.right() : shown.right());
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        // A column of a pixel or two holds a key, not a text.
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 2) continue;
        const int start = header->sectionViewportPosition(column);
        const int end = start + header->sectionSize(column) - 1;
        if (start >= left - kColumnSlack && end <= right + kColumnSlack) continue;
        const QString caption = HeaderCaption(view, column).simplified();
        findings.push_back({WidgetPath(root, &view),
                            QStringLiteral("column %1%2 lies beyond what the list shows and can scroll to: %3")
                                .arg(column + 1)
                                .arg(caption.isEmpty() ? QString() : QStringLiteral(" (") + caption + ')')
                                .arg(end > right ? QStringLiteral("%1 px right").arg(end - right)
                                                 : QStringLiteral("%1 px left").arg(left - start))});
    }
}

// Whether a cell's text stands for a missing value ("-", "--", "无"): such a cell opens nothing.
bool IsPlaceholder(const QString& text) {
    const QString bare = text.trimmed();
    if (bare.isEmpty()) return false;
    if (bare == QStringLiteral("无")) return true;
    for (const QChar c : bare)
        if (c != '-' && c != QChar(0x2014) && c != QChar(0xFF0D)) return false;
    return true;
}

// Cells drawn in a link's style (underlined) whose text stands for a missing value, in a column
// whose links are captions of what they open ("点击查看"): nothing to open there, yet the list
// invites a click. (In a column of linked figures a missing figure may still open its history.)
void CheckLinkStyle(QWidget* root, QAbstractItemView& view, std::vector<TFinding>& findings) {
    QAbstractItemModel* model = view.model();
    if (!model) return;
    QStyleOptionViewItem base;
    TViewAccess::Init(view, &base);
    const int height = view.viewport()->height();
    const auto isCaption = [](const QString& text) {
        return !IsPlaceholder(text) && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    for (int c = 0; c < model->columnCount(view.rootIndex()); ++c) {
        bool captions = false;
        int placeholderRow = -1;
        QString placeholder;
        for (int r = 0; r < model->rowCount(view.rootIndex()); ++r) {
            const QModelIndex cell = model->index(r, c, view.rootIndex());
            const QRect rect = view.visualRect(cell);
            if (rect.isEmpty() || rect.top() >= height) continue;
            for (const TRun& run : PaintedCell(view, cell, base)) {
                if (!run.underlined) continue;
                captions = captions || isCaption(run.text.trimmed());
                if (placeholderRow < 0 && IsPlaceholder(run.text)) {
                    placeholderRow = r;
                    placeholder = run.text;
                }
            }
        }
        if (!captions || placeholderRow < 0) continue;
        const QString caption = HeaderCaption(view, c).simplified();
        findings.push_back({WidgetPath(root, &view),
                            QStringLiteral("column %1%2, row %3: %4 is drawn as a link where there is nothing to open")
                                .arg(c + 1)
                                .arg(caption.isEmpty() ? QString() : QStringLiteral(" (") + caption + ')')
                                .arg(placeholderRow + 1)
                                .arg(Quoted(placeholder))});
    }
}

void CheckHeader(QWidget* root, QHeaderView& header, std::vector<TFinding>& findings) {
    if (!header.model() || DeclaresElision(&header)) return;
    const QRect visible = VisibleArea(header.viewport());
    const bool across = header.orientation() == Qt::Horizontal;
    const QWidget* where = header.parentWidget() ? header.parentWidget() : &header;
    // A caption once, at its first run that does not fit (a caption may be drawn in several runs:
    // its lines, and the fonts its characters come from).
    std::set<int> listed;
    std::set<QString> listedTexts;
    for (const TRun& run : PaintedRuns(*header.viewport())) {
        QString text = run.text.trimmed();
        if (text.isEmpty()) continue;
        QString bare = text;
        bare.remove(kEllipsis);
        if (bare.endsWith(QStringLiteral("..."))) bare.chop(3);
        // The section whose caption holds the run, nearest to it.
        int section = -1;
        double nearest = 0;
        for (int s = 0; s < header.count(); ++s) {
            if (header.isSectionHidden(s)) continue;
            const QString caption = header.model()->headerData(s, header.orientation()).toString();
            if (bare.isEmpty() || !caption.contains(bare)) continue;
            const double middle = header.sectionViewportPosition(s) + header.sectionSize(s) / 2.0;
            const double distance = std::abs((across ? run.box.center().x() : run.box.center().y()) - middle);
            if (section < 0 || distance < nearest) {
                section = s;
                nearest = distance;
            }
        }
        QString fault;
        QString caption = text;
        if (section >= 0) {
            caption = header.model()->headerData(section, header.orientation()).toString();
            const QRect port = header.viewport()->rect();
            const QRect room = across ? QRect(header.sectionViewportPosition(section), 0, header.sectionSize(section), port.height())
                                      : QRect(0, header.sectionViewportPosition(section), port.width(), header.sectionSize(section));
            if (!Holds(room, run.box))
                fault = QStringLiteral("reaches past its section (%1 x %2): %3")
                            .arg(room.width())
                            .arg(room.height())
                            .arg(Overhang(room, run.box));
            else if (Elided(text, caption))
                fault = QStringLiteral("is elided");
        } else if (text.contains(kEllipsis)) {
            fault = QStringLiteral("is elided");
        }
        if (fault.isEmpty() && !run.clip.isNull() && !Holds(run.clip, run.box))
            fault = QStringLiteral("is cut by its clip: %1").arg(Overhang(run.clip, run.box));
        if (fault.isEmpty() && !Holds(visible, run.box))
            fault = QStringLiteral("lies outside what the list shows: %1").arg(Overhang(visible, run.box));
        if (fault.isEmpty()) continue;
        if (section >= 0 ? !listed.insert(section).second : !listedTexts.insert(text).second) continue;
        findings.push_back({WidgetPath(root, where), QStringLiteral("header %1%2 %3")
                                                    .arg(Quoted(caption),
                                                         caption == text ? QString()
                                                                         : QStringLiteral(" (drawn \"%1\")").arg(text),
                                                         fault)});
    }
}

// --- Widgets that paint their own texts ---------------------------------------------------------

// The text a widget is given, for telling an elided text from one that holds "…" itself; null
// when the widget's kind is not known.
QString SourceText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return QString(button->text()).remove('&');
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        return texts.join(' ');
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(&widget)) return frame->windowTitle();
    return QString();
}

bool PaintsOwnTexts(const QWidget& widget) {
    return !qobject_cast<const QAbstractScrollArea*>(&widget) && !IsViewport(&widget) &&
           !qobject_cast<const QLineEdit*>(&widget) && !qobject_cast<const QAbstractSpinBox*>(&widget) &&
           !qobject_cast<const QScrollBar*>(&widget) && !qobject_cast<const QMenu*>(&widget) &&
           !qobject_cast<const QRubberBand*>(&widget) && !qobject_cast<const QFocusFrame*>(&widget);
}

void CheckWidgetTexts(QWidget* root, QWidget& widget, std::vector<TFinding>& findings) {
    if (DeclaresElision(&widget)) return;
    const std::vector<TRun> runs = PaintedRuns(widget);
    if (runs.empty()) return;
    const QString source = SourceText(widget);
    const QRect own = widget.rect();
    const QRect visible = VisibleArea(&widget);
    QString fault;
    for (const TRun& run : runs) {
        if (!Holds(own, run.box)) {
            fault = QStringLiteral("reaches past its widget (%1 x %2): %3")
                        .arg(own.width())
                        .arg(own.height())
                        .arg(Overhang(own, run.box));
            break;
        }
        if (!run.clip.isNull() && !Holds(run.clip, run.box)) {
            fault = QStringLiteral("is cut by its clip: %1 (run %2)").arg(Overhang(run.clip, run.box), Quoted(run.text));
            break;
        }
        if (!Holds(visible, run.box)) {
            fault = QStringLiteral("lies outside what its parents show: %1").arg(Overhang(visible, run.box));
            break;
        }
    }
    const QString drawn = Joined(runs);
    if (fault.isEmpty() && Elided(drawn, source)) fault = QStringLiteral("is elided");
    if (fault.isEmpty() && IsScientific(drawn)) fault = QStringLiteral("is a figure in scientific notation");
    if (fault.isEmpty()) return;
    const QString text = source.isNull() ? drawn : source;
    findings.push_back({WidgetPath(root, &widget), QStringLiteral("text %1 %2").arg(Quoted(text.left(120)), fault)});
}

// --- Windows and floats -------------------------------------------------------------------------

void CheckCaption(QWidget* root, QWidget& window, std::vector<TFinding>& findings) {
    const Qt::WindowType type = window.windowType();
    if (type != Qt::Window && type != Qt::Dialog) return;
    if (window.windowFlags() & Qt::FramelessWindowHint || window.windowTitle().isEmpty()) return;
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kCaptionReserve;
    if (window.frameGeometry().width() < needed)
        findings.push_back({WidgetPath(root, &window), QStringLiteral("caption %1 needs %2 px, the window is %3 wide")
                                                      .arg(Quoted(window.windowTitle()))
                                                      .arg(needed)
                                                      .arg(window.frameGeometry().width())});
}

// A panel placed over a sibling painted before it, not by a layout.
bool IsFloating(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    if (!parent || widget.isWindow() || InLayout(parent->layout(), &widget)) return false;
    // A label's text is checked where it is drawn; a panel is what floats.
    if (qobject_cast<const QLabel*>(&widget)) return false;
    const QRect rect = widget.geometry();
    for (QObject* object : parent->children()) {
        if (object == &widget) break;
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (!sibling || sibling->isWindow() || !sibling->isVisible()) continue;
        const QRect both = rect & sibling->geometry();
        if (both.width() > 4 && both.height() > 4) return true;
    }
    return false;
}

void CheckFloat(QWidget* root, QWidget& widget, std::vector<TFinding>& findings) {
    if (widget.isWindow()) {
        // A hint belongs inside the window it explains.
        if (widget.windowType() != Qt::ToolTip || !widget.parentWidget()) return;
        const QWidget* owner = widget.parentWidget();
        const QRect shown = VisibleArea(owner).translated(owner->mapToGlobal(QPoint(0, 0)));
        const QRect hint = widget.frameGeometry();
        const QRect window(owner->window()->mapToGlobal(QPoint(0, 0)), owner->window()->size());
        if (!window.contains(hint))
            findings.push_back({WidgetPath(root, &widget), QStringLiteral("hint reaches out of its window: %1")
                                                          .arg(Overhang(window, hint))});
        (void)shown;
        return;
    }
    if (!IsFloating(widget)) return;
    const QWidget* parent = widget.parentWidget();
    const QRect shown = VisibleArea(parent);
    const QRect rect = widget.geometry();
    if (!shown.contains(rect))
        findings.push_back({WidgetPath(root, &widget),
                            QStringLiteral("floating panel (%1 x %2) reaches out of what its page shows: %3")
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(Overhang(shown, rect))});
}

}  // namespace

std::vector<TFinding> DrawnFindings(QWidget* root) {
    std::vector<TFinding> findings;
    if (!root || !root->isVisible()) return findings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || Collapsed(*widget)) continue;
        if (widget->isWindow()) CheckCaption(root, *widget, findings);
        CheckFloat(root, *widget, findings);
        if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            CheckHeader(root, *header, findings);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            CheckCells(root, *view, findings);
            CheckColumnReach(root, *view, findings);
            CheckLinkStyle(root, *view, findings);
        } else if (PaintsOwnTexts(*widget)) {
            CheckWidgetTexts(root, *widget, findings);
        }
    }
    for (TFinding& finding : ChartFindings(root)) findings.push_back(std::move(finding));
    return findings;
}

std::vector<QModelIndex> DrawnLinks(QAbstractItemView& view) {
    std::vector<QModelIndex> links;
    QAbstractItemModel* model = view.model();
    if (!model || !view.isVisible()) return links;
    QStyleOptionViewItem base;
    TViewAccess::Init(view, &base);
    const QModelIndex first = view.indexAt(QPoint(1, 1)).isValid() ? view.indexAt(QPoint(1, 1))
                                                                  : model->index(0, 0, view.rootIndex());
    if (!first.isValid()) return links;
    for (int column = 0; column < model->columnCount(first.parent()); ++column) {
        const QModelIndex cell = first.siblingAtColumn(column);
        const QRect rect = view.visualRect(cell);
        if (rect.isEmpty() || !view.viewport()->rect().intersects(rect)) continue;
        for (const TRun& run : PaintedCell(view, cell, base))
            if (run.underlined && !run.text.trimmed().isEmpty()) {
                links.push_back(cell);
                break;
            }
    }
    return links;
}

}  // namespace drawncheck
