// The lists of the fundamentals pages.
#include "fundamentals/viewer/kit/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {
namespace {

// Draws a tree widget as a table and gives its columns widths at which the texts show whole where
// there is room. Each change of columns, bands, size or layout runs one fitting pass: measure
// planned and least widths, share out the room, resize the header's sections, then decide whether
// long texts wrap. The cell delegate and the band header hold no state beyond the list pointer and
// ask the list for looks, bands and wrapping while they paint. Rows are added under a fill guard,
// whose end lays the list out; only then can the panel be fitted to the rows.
constexpr int kBoldRole = Qt::UserRole + 40;
// Unlike kBoldRole, which is stored in column 0 and speaks for its whole row, the roles from here
// on are stored in the cell they concern.
constexpr int kLinkRole = Qt::UserRole + 41;
constexpr int kBoldCellRole = Qt::UserRole + 42;
constexpr int kCellColourRole = Qt::UserRole + 43;
constexpr int kPlainCellRole = Qt::UserRole + 44;
constexpr int kRowHeight = 20;
constexpr int kCellPadding = 2 * 4 + 1;     // the text's margins in a cell and its grid line
constexpr int kCaptionPadding = 2 * 3 + 2;  // a caption's margins and its frame
constexpr int kAutoWidthDefault = 100;      // a column without a width, scaled with the others
constexpr int kWrapCharacters = 8;          // a long text wraps in no less than this many characters

// A figure or a date: digits with signs, separators, units of time and "%", no words.
bool IsFigure(const QString& text) {
    // At least one digit is needed, so "1,234.5%" is a figure while "-" alone is not. One
    // character outside this set makes the whole text words, which may then be wrapped or left out
    // of the measuring.
    static const QString kMarks = QStringLiteral("+-.,%:/()年月日 ");
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) digit = true;
        else if (!kMarks.contains(c)) return false;
    }
    return digit;
}

// The widest line of a text.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The height of one line of wrapped text.
int LineHeight(const QFontMetrics& metrics) {
    // Measured with the same word-wrap call as in WrappedWidth, so that a multiple of this height
    // can be compared with the height of a wrapped box.
    return metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("X")).height();
}

// The least width at which a text wraps onto at most `lines` lines.
int WrappedWidth(const QFontMetrics& metrics, const QString& text, int lines) {
    // Binary search between the full width and that width divided by the lines. For a text 120
    // wide on 2 lines it starts with 60 to 120 and tries 90; if that fits, 75 is next. `high` is
    // at each step either the full width or a width that passed, so a text that fits nowhere
    // narrower gets its full width.
    int high = TextWidth(metrics, text);
    if (lines <= 1) return high;
    int low = high / lines;
    const int limit = lines * LineHeight(metrics);
    while (low < high) {
        const int mid = (low + high) / 2;
        const QRect box = metrics.boundingRect(QRect(0, 0, mid, 10000), Qt::TextWordWrap, text);
        // The width is checked as well as the height: a word that cannot be broken sticks out of a
        // narrow box without adding a line.
        if (box.height() <= limit && box.width() <= mid) high = mid;
        else low = mid + 1;
    }
    return high;
}

// Draws every cell by the list's conventions, with grid lines.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TF10ListView* list) : QStyledItemDelegate(list), list_(list) {}

    // The base class's painting is not called, so a cell shows only what is drawn here. Selection
    // in particular appears just as the background that LookOf picks, and an icon or check box set
    // on an item would not appear.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QTreeWidgetItem* row = list_->itemFromIndex(index);
        if (!row) return;
        const TF10ListView::TCellLook look = list_->LookOf(row, index.column());
        painter->save();
        painter->fillRect(option.rect, look.background);
        painter->setPen(QColor(0xD8, 0xD8, 0xD8));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont font = option.font;
        font.setUnderline(look.underlined);
        font.setBold(look.bold);
        painter->setFont(font);
        painter->setPen(look.text);
        int align = row->textAlignment(index.column());
        // An item without an alignment of its own reports 0, which would draw the text at the top
        // of the cell.
        if (!align) align = Qt::AlignLeft | Qt::AlignVCenter;
        if (list_->WrapsCell(row, index.column())) align |= Qt::TextWordWrap;
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), align, look.shown);
        if (option.state & QStyle::State_HasFocus && list_->selectionBehavior() == QAbstractItemView::SelectItems) {
            painter->setPen(QPen(QColor(0x55, 0x77, 0xAA), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    // A fixed row height wins over everything. Otherwise a row is at least kRowHeight high and
    // grows with its wrapped text: a text box 34 high makes the cell 38.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_->RowHeight() > 0 ? list_->RowHeight() : std::max(kRowHeight, size.height()));
        // A cell that wraps its text as it is drawn: as high as its lines at its column's width.
        const QTreeWidgetItem* row = list_->itemFromIndex(index);
        const int align = row ? row->data(index.column(), Qt::TextAlignmentRole).toInt() : 0;
        // The 8 pixels are the left and right margins of 4 that paint() leaves; with another value
        // here the text would break into lines differently from the measured ones.
        const int width = list_->columnWidth(index.column()) - 8;
        const bool wraps = (align & Qt::TextWordWrap) || (row && list_->WrapsCell(row, index.column()));
        if (list_->RowHeight() <= 0 && wraps && width > 0) {
            const QRect box = QFontMetrics(option.font).boundingRect(QRect(0, 0, width, 1 << 20), align | Qt::TextWordWrap,
                                                                     list_->ShownText(row, index.column()));
            size.setHeight(std::max(size.height(), box.height() + 4));
        }
        return size;
    }

private:
    TF10ListView* list_;
};

// The header: column captions centred on the band colour, with a band row above them when the
// list has bands.
class TBandHeader : public QHeaderView {
public:
    explicit TBandHeader(TF10ListView* list) : QHeaderView(Qt::Horizontal, list), list_(list) {
        setDefaultAlignment(Qt::AlignCenter);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        // Bands over columns without captions: the band row alone, no empty row of captions.
        const bool captionRow = list_->Bands().empty() || HasCaptions();
        // With one caption line the height is 22 without bands, 42 with bands over captions, and
        // 22 for bands alone. Whatever changes the bands, captions or lines must call
        // updateGeometry() on the header, or the old height stays.
        size.setHeight((captionRow ? CaptionRowHeight() : 0) + 2 + (list_->Bands().empty() ? 0 : kRowHeight));
        return size;
    }

    // Captions of one line in a row of the usual height; more lines as high as they need.
    int CaptionRowHeight() const {
        // Captions are drawn with word wrap only when more than one line is allowed, so a single
        // line needs no measuring.
        if (list_->HeaderLines() <= 1) return kRowHeight;
        return std::max(kRowHeight, list_->HeaderLines() * LineHeight(fontMetrics()) + 6);
    }

protected:
    bool HasCaptions() const {
        for (int c = 0; c < count(); ++c)
            if (!model()->headerData(c, Qt::Horizontal).toString().isEmpty()) return true;
        return false;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), WinColor(list_->HeaderColour() ? list_->HeaderColour() : kColorBand));
        const bool captionRow = list_->Bands().empty() || HasCaptions();
        // When no column has a caption, the bands take the header's whole height and the caption
        // loop below is skipped.
        const int bandHeight = list_->Bands().empty() ? 0 : (captionRow ? kRowHeight : height());
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        for (const TBandPlan& band : list_->Bands()) {
            const int left = sectionViewportPosition(band.firstColumn);
            int width = 0;
            // Hidden sections have size 0 and add nothing. The sum takes a band's columns to lie
            // side by side in column order, and stops at the last column if the band is planned
            // wider than the list.
            for (int c = band.firstColumn; c < band.firstColumn + band.columns && c < count(); ++c) width += sectionSize(c);
            const QRect area(left, 0, width, bandHeight);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            painter.setPen(band.colour.isValid() ? band.colour : QColor(Qt::black));
            QFont font = this->font();
            font.setUnderline(band.underlined);
            painter.setFont(font);
            painter.drawText(area, Qt::AlignCenter, band.caption);
            painter.setFont(this->font());
            // Back to the frame colour, because the next band's rectangle is drawn before its
            // caption colour is chosen.
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        for (int c = 0; captionRow && c < count(); ++c) {
            if (isSectionHidden(c)) continue;
            const QRect area(sectionViewportPosition(c), bandHeight, sectionSize(c), height() - bandHeight);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            // A caption may have a colour and font of its own (headers that act as choices).
            const QVariant colour = model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole);
            painter.setPen(colour.isValid() ? colour.value<QBrush>().color() : QColor(Qt::black));
            const QVariant font = model()->headerData(c, Qt::Horizontal, Qt::FontRole);
            painter.setFont(font.isValid() ? font.value<QFont>() : this->font());
            const QString caption = model()->headerData(c, Qt::Horizontal).toString();
            const auto align = static_cast<Qt::Alignment>(
                model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            const int wrap = list_->HeaderLines() > 1 ? Qt::TextWordWrap : 0;
            // An alignment of 0 means that the caption has none of its own and is centred. The
            // 3-pixel margins on both sides are part of kCaptionPadding, which the column fitting
            // adds to a caption's width.
            painter.drawText(area.adjusted(3, 0, -3, 0), static_cast<int>(align ? align : Qt::AlignCenter) | wrap, caption);
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        (void)event;
    }

    // A press in the band row that hits a band is reported with the band's index and goes no
    // further. Any other press, or one without a handler set, is left to QHeaderView.
    void mousePressEvent(QMouseEvent* event) override {
        const int x = event->position().toPoint().x();
        if (event->position().y() < (list_->Bands().empty() ? 0 : kRowHeight) && list_->OnBandClicked) {
            for (int b = 0; b < static_cast<int>(list_->Bands().size()); ++b) {
                const TBandPlan& band = list_->Bands()[static_cast<std::size_t>(b)];
                const int left = sectionViewportPosition(band.firstColumn);
                int width = 0;
                for (int c = band.firstColumn; c < band.firstColumn + band.columns && c < count(); ++c) width += sectionSize(c);
                if (x >= left && x < left + width) {
                    list_->OnBandClicked(b);
                    return;
                }
            }
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    TF10ListView* list_;
};

}  // namespace

TF10ListView::TF10ListView(QWidget* parent) : QTreeWidget(parent) {
    // The header is replaced first, since the settings made through header() further down would
    // otherwise land on the one being discarded.
    setHeader(new TBandHeader(this));
    setItemDelegate(new TCellDelegate(this));
    setRootIsDecorated(false);
    setIndentation(0);
    // Uniform heights let the view measure one row for all of them. FitColumns switches this off
    // while texts wrap and restores it afterwards.
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setFont(ViewerFont());
    header()->setStretchLastSection(false);
    // Columns as narrow as planned (a 1-pixel column holding a key), not the style's least.
    header()->setMinimumSectionSize(1);
    // A width the page gives a column itself becomes the width the column is fitted from.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // `fitting_` keeps the list's own resizing from being taken for a new plan. Hiding a
        // section reports size 0, which must not overwrite the plan, because 0 there means a
        // column without a width.
        if (fitting_ || size <= 0 || column >= static_cast<int>(planned_.size()) || header()->isSectionHidden(column))
            return;
        planned_[static_cast<std::size_t>(column)] = size;
        FitColumns();
    });
    // Wheel turns go to the page's scroll box: the list itself never scrolls.
    setAttribute(Qt::WA_NoMousePropagation, false);
}

// The planned widths are rebuilt from the new columns before the fitting, which reads them. Widths
// asked for through SetLeastWidth are not touched and go on applying by column index.
void TF10ListView::SetColumns(const std::vector<TColumnPlan>& columns) {
    columns_ = columns;
    setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const TColumnPlan& column : columns) captions << column.caption;
    setHeaderLabels(captions);
    planned_.clear();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
        header()->setSectionResizeMode(c, QHeaderView::Fixed);
        planned_.push_back(columns[c].width);
    }
    FitColumns();
    header()->updateGeometry();  // with or without captions, the header's height
}

// Unlike resizing a section through the header, this also accepts 0, which turns the column into
// one that shares the remaining room. An index outside the planned columns is ignored.
void TF10ListView::SetPlannedWidth(int column, int width) {
    if (column < 0 || column >= static_cast<int>(planned_.size())) return;
    planned_[static_cast<std::size_t>(column)] = width;
    FitColumns();
}

void TF10ListView::SetAutoWidth(bool on) {
    autoWidth_ = on;
    FitColumns();
}

// Fewer than 1 line counts as 1. The header's new height is applied before the columns are fitted,
// since the number of lines also changes how narrow a caption may become.
void TF10ListView::SetHeaderLines(int lines) {
    headerLines_ = std::max(1, lines);
    header()->updateGeometry();
    updateGeometries();
    FitColumns();
}

void TF10ListView::SetLeastWidth(int column, int width) {
    if (column < 0) return;
    // The vector grows on demand, with 0 meaning that nothing was asked, so a width may be asked
    // for before the columns are set.
    if (asked_.size() <= static_cast<std::size_t>(column)) asked_.resize(static_cast<std::size_t>(column) + 1, 0);
    asked_[static_cast<std::size_t>(column)] = width;
    FitColumns();
}

// The result is the largest of three needs: the caption wrapped onto the header's lines, the
// widest cell that counts, and the width asked for through SetLeastWidth. An empty column without
// a caption may therefore shrink to 0.
int TF10ListView::LeastColumnWidth(int column, bool wrapLong) const {
    const QString caption = headerItem()->text(column);
    const QVariant captionFont = headerItem()->data(column, Qt::FontRole);
    const QFontMetrics captionMetrics(captionFont.isValid() ? captionFont.value<QFont>() : header()->font());
    int least = caption.isEmpty() ? 0 : WrappedWidth(captionMetrics, caption, headerLines_) + kCaptionPadding;
    // A column without a width of its own holds the long texts (titles, names): they may be cut,
    // its figures and dates show whole like every text of the other columns. Columns scaled to
    // the width show every text. Rows that grow with their text wrap a long one in its column.
    const bool figuresOnly =
        (column < static_cast<int>(planned_.size()) && planned_[static_cast<std::size_t>(column)] == 0 && !autoWidth_) ||
        wordWrap();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(font());
    const QFontMetrics boldMetrics(bold);
    // The cap for long texts when wrapping is allowed. If the bold character is 12 wide it is 8 *
    // 12 + 9 = 105: a text needing 300 then counts as 105, one needing 60 still as 60, and a
    // figure keeps its full need.
    const int wrapWidth = kWrapCharacters * boldMetrics.horizontalAdvance(QChar(0x4E2D)) + kCellPadding;
    // The iterator also visits rows under a collapsed parent, so their texts already have their
    // width when the parent is opened.
    for (QTreeWidgetItemIterator it(const_cast<TF10ListView*>(this)); *it; ++it) {
        if ((*it)->isHidden()) continue;
        const QString shown = ShownText(*it, column);
        if (shown.isEmpty() || (figuresOnly && !IsFigure(shown))) continue;
        const int need = TextWidth(DrawnBold(*it, column) ? boldMetrics : plainMetrics, shown) + kCellPadding;
        least = std::max(least, wrapLong && !IsFigure(shown) ? std::min(need, wrapWidth) : need);
    }
    if (static_cast<std::size_t>(column) < asked_.size()) least = std::max(least, asked_[static_cast<std::size_t>(column)]);
    return least;
}

// Fills both vectors with one entry per column. A planned width of -1 marks a hidden column, and
// whoever reads the vectors must skip it.
void TF10ListView::PlannedAndLeast(std::vector<int>& planned, std::vector<int>& least, bool wrapLong) const {
    const int count = columnCount();
    planned.assign(static_cast<std::size_t>(count), 0);
    least.assign(static_cast<std::size_t>(count), 0);
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (header()->isSectionHidden(c)) {
            planned[i] = -1;
            continue;
        }
        planned[i] = c < static_cast<int>(planned_.size()) ? planned_[i] : header()->sectionSize(c);
        least[i] = LeastColumnWidth(c, wrapLong);
    }
    // A band's caption is spread over its columns.
    for (const TBandPlan& band : bands_) {
        // A caption wider than its columns' least widths is shared out in equal parts, rounded up.
        // If it needs 100 and two columns have 30 and 41, 29 are missing and each gets 15. `have`
        // stays as it was during the sharing, so every shown column gets the same part.
        const int need = QFontMetrics(header()->font()).horizontalAdvance(band.caption) + kCaptionPadding;
        int have = 0, shown = 0;
        for (int c = band.firstColumn; c < band.firstColumn + band.columns && c < count; ++c)
            if (planned[static_cast<std::size_t>(c)] >= 0) have += least[static_cast<std::size_t>(c)], ++shown;
        for (int c = band.firstColumn; need > have && shown > 0 && c < band.firstColumn + band.columns && c < count; ++c)
            if (planned[static_cast<std::size_t>(c)] >= 0) least[static_cast<std::size_t>(c)] += (need - have + shown - 1) / shown;
    }
}

// The width at which no counted text has to wrap, with the frame on both sides. Hidden columns add
// nothing.
int TF10ListView::LeastWidth() const {
    std::vector<int> planned, least;
    PlannedAndLeast(planned, least, false);
    int width = 2 * frameWidth();
    for (std::size_t c = 0; c < planned.size(); ++c)
        if (planned[c] >= 0) width += least[c];
    return width;
}

void TF10ListView::FitColumns() {
    const int count = columnCount();
    // Resizing a section emits sectionResized, whose handler calls this method again; the flag
    // ends that nested call at once.
    if (count == 0 || fitting_) return;
    fitting_ = true;
    std::vector<int> planned, least;
    PlannedAndLeast(planned, least, false);
    // The texts win: where the list cannot give them their width whole, the long ones wrap.
    const auto shownWidth = [&] {
        int sum = 0;
        for (std::size_t c = 0; c < planned.size(); ++c)
            if (planned[c] >= 0) sum += least[c];
        return sum;
    };
    const int available = AvailableWidth();
    // The least widths are measured a second time, with long texts capped, only if the whole ones
    // do not fit. Rows of a fixed height cannot grow, so their texts are not allowed to wrap.
    if (RowHeight() <= 0 && shownWidth() > available) PlannedAndLeast(planned, least, true);
    const std::vector<int> widths = FitColumnWidths(planned, least, available, autoWidth_);
    bool resized = false;
    for (int c = 0; c < count; ++c) {
        const int width = widths[static_cast<std::size_t>(c)];
        // Hidden columns come back as -1 and are left alone. Skipping equal widths keeps `resized`
        // false when nothing moved, which avoids a needless layout below.
        if (width >= 0 && header()->sectionSize(c) != width) {
            header()->resizeSection(c, width);
            resized = true;
        }
    }
    // A text its column cannot hold wraps there (a cut one in a column of the rest's width too).
    bool wrap = false;
    if (RowHeight() <= 0) {
        const bool was = wrapsLongTexts_;
        // WrapsCell answers false while this flag is off, so it is raised for the trial and then
        // put back, to be compared with the outcome. The trial must follow the resizing, because
        // WrapsCell compares each text with its column's current width.
        wrapsLongTexts_ = true;
        for (QTreeWidgetItemIterator it(this); *it && !wrap; ++it)
            for (int c = 0; c < count && !wrap; ++c) wrap = !(*it)->isHidden() && !header()->isSectionHidden(c) && WrapsCell(*it, c);
        wrapsLongTexts_ = was;
    }
    const bool wrapChanged = wrap != wrapsLongTexts_;
    if (wrapChanged) {
        // The page's own choice is remembered when wrapping starts and comes back when it ends.
        // With uniform heights, a wrapped row would get the height of another row and be cut.
        if (wrap) uniformBeforeWrap_ = uniformRowHeights();
        wrapsLongTexts_ = wrap;
        setUniformRowHeights(!wrap && uniformBeforeWrap_);
    }
    // The view keeps each row's height from its last layout: rows that wrap (or stopped wrapping)
    // in columns of a new width are laid out again, or their text is cut or they stay too tall.
    if (!layingOut_ && (wrapChanged || (resized && (wrapsLongTexts_ || !uniformRowHeights()))))
        scheduleDelayedItemsLayout();
    fitting_ = false;
}

int TF10ListView::AvailableWidth() const {
    // The viewport takes the list's width only when a resize event reaches it, which a hidden
    // list does not get: without a vertical scroll bar it is the list's inside.
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? contentsRect().width() : viewport()->width();
}

void TF10ListView::doItemsLayout() {
    layingOut_ = true;
    // The columns are fitted before the base class lays out the rows, because the height of a
    // wrapped row depends on its column's width.
    FitColumns();
    layingOut_ = false;
    QTreeWidget::doItemsLayout();
}

void TF10ListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumns();
}

// True for words that, with the cell's margins, are wider than the column: a text 150 wide needs
// 159, so it wraps in a column of 120 but not in one of 159. The answer changes with each column
// resize.
bool TF10ListView::WrapsCell(const QTreeWidgetItem* row, int column) const {
    if (!wrapsLongTexts_ || RowHeight() > 0) return false;
    const QString shown = ShownText(row, column);
    if (shown.isEmpty() || IsFigure(shown)) return false;
    QFont drawn = font();
    drawn.setBold(DrawnBold(row, column));
    return TextWidth(QFontMetrics(drawn), shown) + kCellPadding > columnWidth(column);
}

// Works on numbers alone and returns one width per planned entry; negative entries, the hidden
// columns, pass through unchanged. The widths are first shared out by plan, then raised to the
// least ones, and the excess this causes is taken back from columns that have more than their
// least.
std::vector<int> FitColumnWidths(const std::vector<int>& planned, const std::vector<int>& least, int available,
                                 bool autoWidth) {
    const std::size_t count = planned.size();
    std::vector<int> widths(planned);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < count; ++i)
        if (planned[i] >= 0) shown.push_back(i);
    if (shown.empty()) return widths;
    available = std::max(0, available);
    if (autoWidth) {
        long weights = 0;
        for (std::size_t i : shown) weights += planned[i] > 0 ? planned[i] : kAutoWidthDefault;
        int given = 0;
        for (std::size_t i : shown) {
            widths[i] = static_cast<int>((planned[i] > 0 ? planned[i] : kAutoWidthDefault) * static_cast<long>(available) / weights);
            given += widths[i];
        }
        // The last shown column takes what the rounding left. Plans of 100, 200 and 0 in a width
        // of 401 weigh 100, 200 and 100; they get 100, 200 and 100, and the missing 1 makes the
        // last 101.
        widths[shown.back()] += available - given;
    } else {
        int fixed = 0;
        std::vector<std::size_t> stretch;
        for (std::size_t i : shown) {
            if (planned[i] > 0) fixed += planned[i];
            else stretch.push_back(i);
        }
        // Columns without a width share what the fixed ones leave. With a plan of 80, 0, 0 and 201
        // available, 121 are left and split into 60 and 61. If the fixed columns already fill the
        // list, the share is 0 and only the least widths below give these columns room.
        const int left = std::max(0, available - fixed);
        for (std::size_t k = 0; k < stretch.size(); ++k)
            widths[stretch[k]] = left / static_cast<int>(stretch.size()) +
                                 (k + 1 == stretch.size() ? left % static_cast<int>(stretch.size()) : 0);
    }
    // The texts win; what they add beyond the list's width comes from the columns with room to spare.
    int total = 0, added = 0;
    for (std::size_t i : shown) {
        const int need = i < least.size() ? least[i] : 0;
        if (widths[i] < need) {
            added += need - widths[i];
            widths[i] = need;
        }
        total += widths[i];
    }
    // Only what the texts added is taken back, so planned widths that exceed the list on their own
    // stay. Plans of 100 each with least widths 140, 60 and 90 in 300 become 140, 100 and 100,
    // which is 40 too much; the room of 40 and 10 gives up 32 and 8, leaving 140, 68 and 92.
    int over = std::min(added, total - available);
    if (over <= 0) return widths;
    long slack = 0;
    for (std::size_t i : shown) slack += std::max(0, widths[i] - least[i]);
    if (slack <= 0) return widths;
    // Where the columns have less to spare than is needed, all of it is taken and the total stays
    // wider than the list.
    over = static_cast<int>(std::min<long>(over, slack));
    int taken = 0;
    for (std::size_t i : shown) {
        const int room = std::max(0, widths[i] - least[i]);
        const int take = static_cast<int>(static_cast<long>(over) * room / slack);
        widths[i] -= take;
        taken += take;
    }
    // Rounding down can leave a few pixels untaken. With 5 to take from three columns that have 3
    // each to spare, every column gives 1 and the last gives the other 2.
    for (std::size_t k = shown.size(); taken < over && k-- > 0;) {
        const std::size_t i = shown[k];
        const int take = std::min(over - taken, std::max(0, widths[i] - least[i]));
        widths[i] -= take;
        taken += take;
    }
    return widths;
}

// The bands change both the header's height and the least widths of the columns under them, so the
// geometry is renewed before the fitting.
void TF10ListView::SetBands(const std::vector<TBandPlan>& bands) {
    bands_ = bands;
    header()->updateGeometry();
    updateGeometries();
    FitColumns();
}

void TF10ListView::SetBoldCell(QTreeWidgetItem* row, int column, bool bold) { row->setData(column, kBoldCellRole, bold); }
void TF10ListView::SetLinkCell(QTreeWidgetItem* row, int column, bool link) { row->setData(column, kLinkRole, link); }

void TF10ListView::SetCellFocus(bool on) { setSelectionBehavior(on ? SelectItems : SelectRows); }

// A background of 0 means none: the cell falls back to the selection or row colour. A colour set
// here gives way to the column's own colour but covers the selection.
void TF10ListView::SetMarkedCell(QTreeWidgetItem* row, int column, bool bold, unsigned background) {
    row->setData(column, kBoldCellRole, bold);
    row->setData(column, kCellColourRole, background);
}

// The row is compared by address when cells are painted. The whole viewport is repainted because
// both the cell that was hot and the new one change colour.
void TF10ListView::SetHotCell(const QTreeWidgetItem* row, int column) {
    if (row == hotRow_ && column == hotColumn_) return;
    hotRow_ = row;
    hotColumn_ = column;
    viewport()->update();
}

void TF10ListView::SetPlainCell(QTreeWidgetItem* row, int column, bool plain) { row->setData(column, kPlainCellRole, plain); }

void TF10ListView::SetHeaderLook(int column, const QColor& colour, bool underlined) {
    QTreeWidgetItem* captions = headerItem();
    // An invalid colour removes both the colour and the font, so the caption returns to the
    // header's defaults and `underlined` has no effect.
    if (!colour.isValid()) {
        captions->setData(column, Qt::ForegroundRole, QVariant());
        captions->setData(column, Qt::FontRole, QVariant());
        return;
    }
    captions->setForeground(column, colour);
    QFont font = header()->font();
    font.setUnderline(underlined);
    captions->setFont(column, font);
}

void TF10ListView::SetBoldRow(QTreeWidgetItem* row, bool bold) { row->setData(0, kBoldRole, bold); }

TF10ListView::TCellLook TF10ListView::LookOf(const QTreeWidgetItem* row, int column) const {
    TCellLook look;
    const unsigned style = column < static_cast<int>(columns_.size()) ? columns_[column].style : csPlain;
    const QTreeWidgetItem* parent = row->parent();
    // The index counts among the row's siblings, so the alternating row colours start afresh under
    // each parent.
    const int index = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(row))
                             : indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
    // With the focus on cells, the row of the focused cell is the selected row.
    const bool selected = selectionBehavior() == SelectItems ? row == currentItem() : row->isSelected();
    const unsigned colour = column < static_cast<int>(columns_.size()) ? columns_[column].colour : 0;
    // The first background that applies wins: title column, column colour, the cell's own colour,
    // selection, then the alternating row colours. A selected row therefore shows only in cells
    // without a colour of their own.
    if (style & csTitle) {
        look.background = WinColor(kColorBand);
    } else if (colour != 0) {
        look.background = WinColor(colour);
    } else if (const unsigned own = row->data(column, kCellColourRole).toUInt(); own != 0) {
        look.background = WinColor(own);
    } else if (selected) {
        look.background = WinColor(kColorSelected);
    } else {
        look.background = WinColor(index % 2 == 1 ? kColorRowOdd : kColorRowEven);
    }
    const QString text = row->text(column);
    look.shown = ShownText(row, column);
    // The text colours work the other way round: each later rule overrides the earlier ones, from
    // the sorted column through link and change to the cell's own colour. A link keeps its
    // underline even when its colour is replaced.
    look.text = sortColumnBlue_ && isSortingEnabled() && column == sortColumn() ? Qt::blue : Qt::black;
    if ((style & csLink) || row->data(column, kLinkRole).toBool()) {
        look.text = row == hotRow_ && column == hotColumn_ ? Qt::red : Qt::blue;
        look.underlined = true;
    }
    // The sign is read from the cell's stored text, not from the dash that may be drawn for it. A
    // change of zero counts as a rise and is red.
    if (style & csChange) look.text = ChangeValue(text.toStdString()) >= 0 ? Qt::red : QColor(0, 0x80, 0);
    // A cell given a text colour of its own (by a rule of its row, not of its own text).
    if (const QVariant own = row->data(column, Qt::ForegroundRole); own.isValid()) look.text = own.value<QBrush>().color();
    look.bold = DrawnBold(row, column);
    return look;
}

// Measuring, wrapping and painting all take their text from here, so a cell drawn as "-" is also
// measured as "-". A column with csNoDash or a cell marked plain keeps its text as it stands.
QString TF10ListView::ShownText(const QTreeWidgetItem* row, int column) const {
    const unsigned style = column < static_cast<int>(columns_.size()) ? columns_[column].style : csPlain;
    const QString text = row->text(column);
    const bool plain = (style & csNoDash) || row->data(column, kPlainCellRole).toBool();
    return !plain && DrawnAsDash(text.toStdString(), dashZeros_) ? QStringLiteral("-") : text;
}

bool TF10ListView::DrawnBold(const QTreeWidgetItem* row, int column) const {
    const unsigned style = column < static_cast<int>(columns_.size()) ? columns_[column].style : csPlain;
    return (style & csBold) || row->data(0, kBoldRole).toBool() || row->data(column, kBoldCellRole).toBool();
}

// Although const, this resizes the list to a provisional height and leaves it there; the caller
// must set the final height, as FitHeight does.
int TF10ListView::ContentHeight(int emptyHeight) const {
    if (topLevelItemCount() == 0) return emptyHeight;
    QTreeWidgetItem* last = topLevelItem(topLevelItemCount() - 1);
    while (last->childCount() > 0 && last->isExpanded()) last = last->child(last->childCount() - 1);
    // Lay the rows out at full height first, so that the last row has its rectangle.
    const int rows = [this] {
        int n = 0;
        for (QTreeWidgetItemIterator it(const_cast<TF10ListView*>(this)); *it; ++it) ++n;
        return n;
    }();
    // A generous height, not an exact one: 10 rows under a 22-pixel header give 10 * 20 * 2 + 22 +
    // 100 = 522. Rows in collapsed parents are counted too, which only makes it larger.
    const_cast<TF10ListView*>(this)->resize(width(), rows * kRowHeight * 2 + header()->sizeHint().height() + 100);
    const_cast<TF10ListView*>(this)->doItemsLayout();
    // The rectangle is in viewport coordinates, which begin below the header and inside the frame,
    // and bottom() is the last pixel itself. A bottom of 199 with a 22-pixel header and a 1-pixel
    // frame gives 200 + 22 + 2 = 224.
    return visualItemRect(last).bottom() + 1 + header()->sizeHint().height() + 2 * frameWidth();
}

int TF10ListView::EmptyHeight() const {
    return (isHeaderHidden() ? 0 : header()->sizeHint().height()) + 2 * frameWidth();
}

// Sets the panel's fixed height and returns it. `above` and `below` are the room the panel needs
// around the list; without rows they count as part of `emptyHeight`, while with rows they are
// added to the list's height.
int TF10ListView::FitHeight(QWidget* panel, int emptyHeight, int above, int below) {
    if (topLevelItemCount() == 0) {
        // The designed height, or more where the header is higher in this font.
        const int height = std::max(emptyHeight, above + EmptyHeight() + below);
        panel->setFixedHeight(height);
        return height;
    }
    const int listHeight = ContentHeight(emptyHeight);
    resize(width(), listHeight);
    const int height = listHeight + above + below + 13;
    panel->setFixedHeight(height);
    return height;
}

// Meant to live as long as the filling: updates are off from here until the destructor, and the
// list must outlive this object. Clearing deletes the old rows, so pointers to them are no longer
// valid, but the header's captions stay.
TListFill::TListFill(QTreeWidget* list) : list_(list) {
    list_->setUpdatesEnabled(false);
    list_->clear();
}

TListFill::~TListFill() {
    // The layout runs before updates come back on, so the first painting already has the fitted
    // columns. The call is virtual and reaches TF10ListView's own layout, which fits the columns
    // to the new rows.
    list_->doItemsLayout();
    list_->setUpdatesEnabled(true);
}

}  // namespace corvane
