// The grid of the compare and trend views: securities down, values across, a unit, stripes, an
// average row on top, sorting that keeps the average on top and the empty cells at the bottom.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;

namespace corvane {

class TUnitButton;

enum class TResultRowKind { Security, Reference, Average };

// One row: a name and one value in yuan per value column.
struct TResultRow {
    QString Name;
    std::vector<double> Values;
    TResultRowKind Kind = TResultRowKind::Security;
};

// The rows as texts (value / unit with a fixed number of decimals, thousands separators) and as
// the numbers shown, which the sort compares: never the texts, whose separators depend on nothing
// a parser should guess.
class TResultGridModel : public QAbstractTableModel {
public:
    static constexpr int kShownValueRole = Qt::UserRole + 1;  // double: value / unit
    static constexpr int kEmptyRole = Qt::UserRole + 2;       // bool: the text is drawn "-"
    static constexpr int kKindRole = Qt::UserRole + 3;        // TResultRowKind as int

    explicit TResultGridModel(int decimals, QObject* parent = nullptr);

    void SetNameCaption(const QString& caption);
    // The value columns' captions, then the rows: one reset.
    void SetData(const QStringList& captions, std::vector<TResultRow> rows);
    void SetUnit(double divisor);
    double Unit() const { return divisor_; }
    const std::vector<TResultRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TCell {
        QString text;
        double shown = 0;
        bool empty = true;
    };
    void Format();

    int decimals_;
    double divisor_ = 1;
    QString nameCaption_;
    QStringList captions_;
    std::vector<TResultRow> rows_;
    std::vector<std::vector<TCell>> cells_;  // per row, per value column
};

// The order of rows sorted by a value column: the average row first, then the non-empty values
// ascending (or descending), then the empty ones; ties keep the securities' order.
class TResultSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// How a cell is drawn.
struct TResultCellLook {
    QColor background;
    QColor text;
    bool bold = false;
    QString shown;
};

// Draws the cells by the look the grid gives them.
class TResultGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A header of two lines: a band caption over the value columns on the upper line (the name
// column's band has none), the columns' captions below.
class TBandHeader : public QHeaderView {
public:
    explicit TBandHeader(QWidget* parent = nullptr);
    void SetBandCaption(const QString& caption) { band_ = caption; }
    const QString& BandCaption() const { return band_; }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString band_;
};

// The grid: column 0 the names, fixed at the left while the values scroll, then the value columns
// under the band "指标名称". A click on a value column's header sorts by it, ascending first and
// then alternately; the name column does not sort.
class TResultGrid : public QTableView {
public:
    TResultGrid(int decimals, QWidget* parent = nullptr);

    TResultGridModel* Model() const { return model_; }
    TResultSortProxy* Proxy() const { return proxy_; }
    // Fills the grid in the securities' order and fits the columns.
    void SetData(const QStringList& captions, std::vector<TResultRow> rows);
    // A new unit: the rows back in the securities' order, columns fitted to the new texts.
    void SetUnit(double divisor);
    // A header click on `column`.
    void SortBy(int column);
    // The rows in the securities' order again.
    void ClearSort();
    // 30 pixels more than the widest of the caption and the texts, in the grid's font.
    void FitColumns();

    // The cell at a shown row (after sorting) as it is drawn.
    TResultCellLook LookOf(int row, int column, bool selected) const;
    static TResultCellLook LookOf(const QModelIndex& index, bool selected);
    QString TextAt(int row, int column) const;

    // The view over the name column that stays at the left.
    QTableView* NameColumn() const { return names_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void PlaceNameColumn();

    TResultGridModel* model_;
    TResultSortProxy* proxy_;
    QTableView* names_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

// The strip over a view's grid: a label at the left, then the unit menu (at 元), "导出数据" and
// "退出", which closes `view`. The view connects the menu and the export itself.
class TResultStrip : public QWidget {
public:
    TResultStrip(const char* labelName, QDialog* view, QWidget* parent);

    QLabel* Label() const { return label_; }
    TUnitButton* Unit() const { return unit_; }
    QPushButton* ExportButton() const { return export_; }

private:
    QLabel* label_;
    TUnitButton* unit_;
    QPushButton* export_;
};

}  // namespace corvane

#include <functional>

#include "fundamentals/excel/StatementSheets.h"
#include "fundamentals/excel/Workbook.h"

namespace corvane {

// A security's name as the views show it: UTF-8 through the display conversion.
QString SecurityText(const excel::TSecurity& security);

// The views' export: the busy window and the busy cursor while `write` runs (its filling progress
// goes to the busy window), both restored also after a failure; a written workbook is opened by
// the desktop (or its place told where the desktop does not open it), a refusal
// ("没有EXCEL,请安装" ...) shown in a warning box "系统提示".
void ExportWorkbook(QWidget* owner, const std::function<excel::TExportResult()>& write);
// Says, in the same warning box, that a run which got not one report writes no workbook.
void RefuseEmptyWorkbook(QWidget* owner);

}  // namespace corvane
