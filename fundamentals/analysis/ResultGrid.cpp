// The grid of the compare and trend views.
#include "fundamentals/analysis/ResultGrid.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "fundamentals/viewer/kit/UnitButton.h"

namespace corvane {
namespace {

// Shows named rows of figures in a sortable grid whose name column stays in place, and runs a
// workbook export under the busy window. The model divides the raw values by the unit and formats
// them once per change of data or unit; the proxy orders the rows, and the delegate paints what
// LookOf decides. A second table over the left edge shows the names through the same proxy and
// selection. New data or a new unit first drops the sort, then refills the model, then refits the
// columns.
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);

// The compare grid's zeros as the pages draw them, and the trend grid's three-decimal ones.
bool ShownAsDash(const QString& text) {
    // The view points into these bytes, so they need a variable that outlives it.
    const QByteArray bytes = text.toUtf8();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return DrawnAsDash(view, true) || view == "0.000" || view == "0.000%";
}

// Works on indexes of the model and of the proxy alike, since the proxy passes the role on to its
// source.
TResultRowKind KindOf(const QModelIndex& index) {
    return static_cast<TResultRowKind>(index.data(TResultGridModel::kKindRole).toInt());
}

}  // namespace

// --- Model -------------------------------------------------------------------------------------

TResultGridModel::TResultGridModel(int decimals, QObject* parent) : QAbstractTableModel(parent), decimals_(decimals) {}

void TResultGridModel::SetNameCaption(const QString& caption) {
    nameCaption_ = caption;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// The texts are rebuilt inside the reset, so no view reads cells that do not fit the new rows and
// captions.
void TResultGridModel::SetData(const QStringList& captions, std::vector<TResultRow> rows) {
    beginResetModel();
    captions_ = captions;
    rows_ = std::move(rows);
    Format();
    endResetModel();
}

void TResultGridModel::SetUnit(double divisor) {
    beginResetModel();
    // A divisor of zero or below falls back to 1, which shows the values undivided and keeps
    // Format from dividing by zero.
    divisor_ = divisor > 0 ? divisor : 1;
    Format();
    endResetModel();
}

// Builds one cell per row and caption from the raw values, which stay untouched, so a change of
// unit never divides twice. With divisor 10000 a value of 25000 is kept as 2.5, and sorting uses
// that number rather than its rounded text.
void TResultGridModel::Format() {
    cells_.assign(rows_.size(), {});
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        std::vector<TCell>& cells = cells_[r];
        cells.resize(static_cast<std::size_t>(captions_.size()));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            TCell& cell = cells[c];
            // A row may have fewer values than there are captions; the remaining cells count as 0.
            cell.shown = c < rows_[r].Values.size() ? rows_[r].Values[c] / divisor_ : 0;
            cell.text = QString::fromStdString(f10::FormatAmount(cell.shown, decimals_));
            // Judged by the text, not the number: a small value whose text comes out as 0.000 is
            // empty as well.
            cell.empty = ShownAsDash(cell.text);
        }
    }
}

int TResultGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The name column comes before the captions, so value column c belongs to caption and cell c - 1.
int TResultGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1 + captions_.size(); }

QVariant TResultGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TResultRow& row = rows_[static_cast<std::size_t>(index.row())];
    // Answered before the columns are told apart, because drawing, sorting and measuring ask for
    // the kind from whichever cell they hold.
    if (role == kKindRole) return static_cast<int>(row.Kind);
    if (index.column() == 0) {
        if (role == Qt::DisplayRole) return row.Name;
        if (role == kEmptyRole) return ShownAsDash(row.Name);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    const TCell& cell = cells_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column() - 1)];
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    case kShownValueRole: return cell.shown;
    case kEmptyRole: return cell.empty;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant TResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0) return nameCaption_;
    return section - 1 < captions_.size() ? captions_[section - 1] : QVariant();
}

// --- Sorting -----------------------------------------------------------------------------------

bool TResultSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Qt asks lessThan(right, left) for a descending sort; `Before` says which row is shown first.
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    const auto before = [ascending](const QModelIndex& a, const QModelIndex& b) {
        const bool averageA = KindOf(a) == TResultRowKind::Average;
        const bool averageB = KindOf(b) == TResultRowKind::Average;
        // Average rows lead in both directions. Two of them compare as equal, which a strict
        // ordering needs.
        if (averageA || averageB) return averageA && !averageB;
        const bool emptyA = a.data(TResultGridModel::kEmptyRole).toBool();
        const bool emptyB = b.data(TResultGridModel::kEmptyRole).toBool();
        // Empty cells go last in both directions: 7, empty, 2 becomes 2, 7, empty when ascending
        // and 7, 2, empty when descending.
        if (emptyA || emptyB) return !emptyA;
        const double va = a.data(TResultGridModel::kShownValueRole).toDouble();
        const double vb = b.data(TResultGridModel::kShownValueRole).toDouble();
        // The comparison itself turns with the direction, because the swapped arguments of a
        // descending sort are put back below. Leaving the reversal to Qt alone would also turn
        // round the places of the average and empty rows.
        return ascending ? va < vb : va > vb;
    };
    return ascending ? before(left, right) : before(right, left);
}

// --- Drawing -----------------------------------------------------------------------------------

void TResultGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cell is painted here in full, without the base class, so the selection colour comes from
    // LookOf and not from the widget style.
    const TResultCellLook look = TResultGrid::LookOf(index, option.state & QStyle::State_Selected);
    painter->save();
    painter->fillRect(option.rect, look.background);
    QFont font = option.font;
    font.setBold(look.bold);
    painter->setFont(font);
    painter->setPen(look.text);
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(option.rect.adjusted(3, 0, -3, 0), static_cast<int>(align), look.shown);
    painter->restore();
}

// --- Header ------------------------------------------------------------------------------------

TBandHeader::TBandHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // A header made by hand is not clickable by default, and without this sectionClicked would not
    // arrive for SortBy.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize TBandHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Room for two lines of text, the band above and the captions below: a font height of 14 gives
    // 2 * (14 + 6) = 40.
    size.setHeight(2 * (fontMetrics().height() + 6));
    return size;
}

void TBandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int half = rect.height() / 2;
    // The lower part takes the odd pixel: of a height of 41 the upper part gets 20 and the lower
    // 21.
    const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    painter->save();
    painter->fillRect(rect, WinColor(kColorBand));
    painter->setPen(QColor(160, 160, 160));
    painter->drawLine(rect.left(), rect.top() + half, rect.right(), rect.top() + half);
    painter->drawLine(rect.right(), lower.top(), rect.right(), rect.bottom());
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->setPen(Qt::black);
    QString caption = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    // The base class's painting is not used, so the sort arrow has to be added to the caption as
    // text.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        caption += sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
    painter->drawText(lower.adjusted(2, 0, -2, 0), Qt::AlignCenter, caption);
    if (logicalIndex > 0 && !band_.isEmpty() && model()) {
        // The band spans the value columns: each section draws its part of the centred caption.
        const int last = model()->columnCount() - 1;
        // Viewport positions include the horizontal scrolling, so each section works out the same
        // rectangle. With three value columns of 100 starting at 100, it runs from 100 to 400, the
        // caption is centred at 250, and the clip leaves each section its own slice.
        const int left = sectionViewportPosition(1);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
        painter->drawText(QRect(left, rect.top(), right - left, half), Qt::AlignCenter, band_);
        painter->setPen(QColor(160, 160, 160));
        // Only the last section closes the band on the right; lines in between would cut the
        // shared caption.
        if (logicalIndex == last) painter->drawLine(rect.right(), rect.top(), rect.right(), rect.top() + half);
    } else {
        painter->setPen(QColor(160, 160, 160));
        painter->drawLine(rect.right(), rect.top(), rect.right(), rect.top() + half);
    }
    painter->restore();
}

// --- Grid --------------------------------------------------------------------------------------

TResultGrid::TResultGrid(int decimals, QWidget* parent) : QTableView(parent) {
    setObjectName("dtrlView");
    setFont(ViewerFont());
    model_ = new TResultGridModel(decimals, this);
    proxy_ = new TResultSortProxy(this);
    proxy_->setSourceModel(model_);
    // The rows are put in order by the sort calls in SortBy and ClearSort, not by changes to the
    // data.
    proxy_->setDynamicSortFilter(false);
    setModel(proxy_);
    setItemDelegate(new TResultGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);  // no focus rectangle
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    auto* header = new TBandHeader(this);
    header->setFont(ViewerFont());
    setHorizontalHeader(header);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });

    // The names over the grid's left edge, sharing its rows, selection and vertical scrolling.
    names_ = new QTableView(this);
    names_->setObjectName("dxTreeList1Column1");
    names_->setFont(ViewerFont());
    names_->setModel(proxy_);
    // Must follow setModel, which gives the view a selection model of its own. Sharing the grid's
    // makes a row selected in one table appear selected in both.
    names_->setSelectionModel(selectionModel());
    names_->setItemDelegate(itemDelegate());
    names_->setSelectionBehavior(QAbstractItemView::SelectRows);
    names_->setSelectionMode(QAbstractItemView::SingleSelection);
    names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_->setFocusPolicy(Qt::NoFocus);
    names_->setWordWrap(false);
    names_->verticalHeader()->hide();
    // Has to equal the row height of the outer grid, or names and figures drift apart down the
    // page.
    names_->verticalHeader()->setDefaultSectionSize(20);
    auto* namesHeader = new TBandHeader(names_);
    namesHeader->setFont(ViewerFont());
    names_->setHorizontalHeader(namesHeader);
    names_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    names_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    names_->setFrameShape(QFrame::NoFrame);
    // Keeps the names above the grid's own viewport, where the scrolled value columns would
    // otherwise cover them.
    viewport()->stackUnder(names_);
    // The two bars drive each other without a loop: setting a bar to the value it already has
    // emits nothing, so the echo stops at the bar that moved first.
    connect(names_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, names_->verticalScrollBar(), &QScrollBar::setValue);
    // A reset can bring more columns, which the names table must hide again. The connection is
    // made after both tables have taken the proxy, so they handle the signal before this runs.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { PlaceNameColumn(); });
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] { PlaceNameColumn(); });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) names_->setColumnWidth(0, size);
        PlaceNameColumn();
    });
    names_->show();
}

void TResultGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceNameColumn();
}

void TResultGrid::updateGeometries() {
    // The base class settles the header height and the viewport first; PlaceNameColumn reads both.
    QTableView::updateGeometries();
    PlaceNameColumn();
}

void TResultGrid::PlaceNameColumn() {
    // Geometry updates can arrive while the constructor is still setting up the outer grid, before
    // the names table exists.
    if (!names_) return;
    for (int column = 1; column < proxy_->columnCount(); ++column) names_->setColumnHidden(column, true);
    names_->setColumnWidth(0, columnWidth(0));
    // Covers the header and the viewport inside the frame. With a frame of 1, a name column of
    // 120, a header of 40 and a viewport of 300, the table sits at (1, 1) and measures 121 by 340.
    names_->setGeometry(frameWidth(), frameWidth(), columnWidth(0) + 1, viewport()->height() + horizontalHeader()->height());
    // Equal header heights put the first name level with the first row of figures.
    names_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void TResultGrid::SetData(const QStringList& captions, std::vector<TResultRow> rows) {
    // Dropped before the new rows arrive, so they appear in the order given and a sort on an old
    // column does not carry over.
    ClearSort();
    model_->SetData(captions, std::move(rows));
    // The cast relies on the constructor having installed a TBandHeader. Without captions there
    // are no value columns for a band to span.
    static_cast<TBandHeader*>(horizontalHeader())->SetBandCaption(captions.isEmpty() ? QString() : QStringLiteral("指标名称"));
    FitColumns();
}

void TResultGrid::SetUnit(double divisor) {
    ClearSort();
    model_->SetUnit(divisor);
    // Other divisors give texts of other lengths, so the widths are measured again.
    FitColumns();
}

// The name column and columns out of range are ignored. Clicks on column 2 go ascending,
// descending, ascending; a click on column 3 then starts ascending again.
void TResultGrid::SortBy(int column) {
    if (column <= 0 || column >= model_->columnCount()) return;
    order_ = column == sortColumn_ && order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    proxy_->sort(column, order_);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order_);
}

void TResultGrid::ClearSort() {
    sortColumn_ = -1;
    order_ = Qt::AscendingOrder;
    // Column -1 takes the proxy back to the order of the model's rows.
    proxy_->sort(-1);
    horizontalHeader()->setSortIndicatorShown(false);
}

// Measures the caption and the text of each row, so the cost grows with rows times columns. A
// widest text of 70 pixels gives a column of 100. A new width for column 0 reaches the names table
// through sectionResized.
void TResultGrid::FitColumns() {
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (int column = 0; column < model_->columnCount(); ++column) {
        int widest = metrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < model_->rowCount(); ++row) {
            const QModelIndex index = model_->index(row, column);
            // The average row is drawn bold: its texts are measured as drawn.
            const QFontMetrics& m = KindOf(index) == TResultRowKind::Average ? boldMetrics : metrics;
            widest = std::max(widest, m.horizontalAdvance(index.data().toString()));
        }
        setColumnWidth(column, widest + 30);
    }
}

// The background depends on selection, column and row, the text colour and weight on the row's
// kind, so a selected average row stays navy and bold.
TResultCellLook TResultGrid::LookOf(const QModelIndex& index, bool selected) {
    TResultCellLook look;
    if (selected)
        look.background = WinColor(kColorSelected);
    else if (index.column() == 0)
        look.background = WinColor(kColorBand);
    else
        look.background = WinColor(index.row() % 2 == 0 ? kColorRowEven : kColorRowOdd);
    look.text = Qt::black;
    switch (KindOf(index)) {
    case TResultRowKind::Reference: look.text = kMaroon; break;
    case TResultRowKind::Average:
        look.text = kNavy;
        look.bold = true;
        break;
    case TResultRowKind::Security: break;
    }
    // The dash is put in only for drawing; the model's text stays as formatted, and TextAt returns
    // that text.
    look.shown = index.data(TResultGridModel::kEmptyRole).toBool() ? QStringLiteral("-") : index.data().toString();
    return look;
}

// Row and column count as shown, after sorting, not as in the model.
TResultCellLook TResultGrid::LookOf(int row, int column, bool selected) const {
    return LookOf(proxy_->index(row, column), selected);
}

QString TResultGrid::TextAt(int row, int column) const { return proxy_->index(row, column).data().toString(); }

// --- Strip -------------------------------------------------------------------------------------

TResultStrip::TResultStrip(const char* labelName, QDialog* view, QWidget* parent) : QWidget(parent) {
    setObjectName("rpnlMainTop");
    setFixedHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    label_ = new QLabel(this);
    label_->setObjectName(labelName);
    // The stretch gives the label the spare width and keeps the buttons at the right edge.
    layout->addWidget(label_, 1);
    unit_ = new TUnitButton(this);
    unit_->setFixedWidth(105);
    layout->addWidget(unit_);
    export_ = new QPushButton(QStringLiteral("导出数据"), this);
    export_->setObjectName("btnExport");
    layout->addWidget(export_);
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName("btnClose");
    layout->addWidget(close);
    // Goes through the dialog's close, so its closeEvent still has its say.
    connect(close, &QPushButton::clicked, view, &QDialog::close);
}

}  // namespace corvane

#include <QApplication>
#include <QMessageBox>

#include "fundamentals/analysis/ReportLoader.h"
#include "fundamentals/excel/Progress.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "platform/GbText.h"

namespace corvane {

QString SecurityText(const excel::TSecurity& security) {
    // The name is turned from GB bytes into UTF-8 first, since fromStdString reads UTF-8.
    return QString::fromStdString(excel::ConvertText(platform::GbToUtf8(security.Name)));
}

void RefuseEmptyWorkbook(QWidget* owner) {
    QMessageBox::warning(owner, QString::fromUtf8(excel::kMessageCaption.data(), excel::kMessageCaption.size()),
                         NoReportsMessage());
}

// Runs `write` on the calling thread under a busy cursor and the busy window, then opens the file
// or shows the result's message. Without a spreadsheet program `write` is not called at all. An
// exception from `write` passes on to the caller once the busy state is undone.
void ExportWorkbook(QWidget* owner, const std::function<excel::TExportResult()>& write) {
    const auto warn = [owner](std::string_view text) {
        QMessageBox::warning(owner, QString::fromUtf8(excel::kMessageCaption.data(), excel::kMessageCaption.size()),
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    if (!excel::ExcelAvailable()) {
        warn(excel::kNoSpreadsheet);
        return;
    }
    // Declared outside the block so that it outlives the busy state, which ends before a message
    // is shown or the file is opened.
    excel::TExportResult result;
    {
        // Undone on every way out, an exception included.
        struct TBusy {
            explicit TBusy(QWidget* over) {
                QApplication::setOverrideCursor(Qt::BusyCursor);
                TShowAnimationFrm::ShowProgress(false, over);
                excel::SetProgressReceiver([](std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
                    if (TShowAnimationFrm* busy = TShowAnimationFrm::Instance()) {
                        busy->HandleMessage(message, wParam, lParam);
                        // `write` holds this thread, so the busy window can repaint only when
                        // events are handled between its progress messages.
                        QApplication::processEvents();
                    }
                });
                // Lets the busy window appear before `write` takes over the thread.
                QApplication::processEvents();
            }
            ~TBusy() {
                // Undone in reverse: the receiver goes before the window it reports to, and the
                // one cursor set above is taken off last.
                excel::SetProgressReceiver({});
                TShowAnimationFrm::HideProgress();
                QApplication::restoreOverrideCursor();
            }
        } busy(owner);
        result = write();
    }
    if (result.Written)
        OpenWrittenFile(owner, result.File.string());
    else
        warn(result.Message);
}

}  // namespace corvane
