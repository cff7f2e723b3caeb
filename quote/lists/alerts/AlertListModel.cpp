// The alert monitor's virtual list.
#include "quote/lists/alerts/AlertListModel.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace velmora {

namespace {
// Serves the book's filtered alerts to a Qt view as a flat table whose rows are merged positions.
// Fill takes positions from the book and sorts them, sort reorders them in place, and data follows
// a position back to its alert when the view asks. The book is held by reference, so it has to
// outlive the model, and its generation tells Fill whether kept positions still count.
QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }
}  // namespace

TAlertListModel::TAlertListModel(const TAlertBook& book, QObject* parent) : QAbstractTableModel(parent), book_(book) {}

// The sort is stable: rows that compare equal keep the order they had, which after a fresh fill is
// merged order.
void TAlertListModel::SortRows(std::vector<std::uint32_t>& rows) const {
    std::stable_sort(rows.begin(), rows.end(), [this](std::uint32_t a, std::uint32_t b) {
        return CompareAlertRows(book_, a, b, sortColumn_, ascending_) < 0;
    });
}

void TAlertListModel::Fill(TAlertTypes types, TDisplayType kind) {
    beginResetModel();
    const std::size_t total = book_.Alerts().size();
    // Kept rows can be extended only under the same filter and generation. With 100 alerts scanned
    // and 103 in the book, just positions 100 to 102 are tested.
    const bool grew = filled_ && types == types_ && kind == kind_ && generation_ == book_.Generation() && total >= scanned_;
    if (grew) {
        std::vector<std::uint32_t> added = book_.Rows(types, kind, scanned_);
        SortRows(added);
        const auto middle = static_cast<std::ptrdiff_t>(rows_.size());
        rows_.insert(rows_.end(), added.begin(), added.end());
        // Merging needs both halves sorted by this same comparison, so it has to match the one in
        // SortRows. At a tie the older rows stay ahead.
        std::inplace_merge(rows_.begin(), rows_.begin() + middle, rows_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return CompareAlertRows(book_, a, b, sortColumn_, ascending_) < 0;
        });
    } else {
        rows_ = book_.Rows(types, kind);
        SortRows(rows_);
    }
    filled_ = true;
    types_ = types;
    kind_ = kind;
    generation_ = book_.Generation();
    // Counts the alerts examined, not the rows that passed, so rejected alerts are not tested
    // again.
    scanned_ = total;
    endResetModel();
}

void TAlertListModel::Clear() {
    beginResetModel();
    rows_.clear();
    // Without this the next fill could take the emptied rows for a complete earlier fill and add
    // only the new tail.
    filled_ = false;
    endResetModel();
}

int TAlertListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TAlertListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kAlertColumnCount; }

QVariant TAlertListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const std::size_t at = rows_[static_cast<std::size_t>(index.row())];
    const TAlertStock& alert = book_.Alerts()[at];
    const auto column = static_cast<TAlertColumn>(index.column());
    if (role == Qt::ForegroundRole)
        return column == TAlertColumn::Type ? Rgb(AlertTypeColor(alert.alertType)) : QColor(Qt::white);
    if (role != Qt::DisplayRole) return {};
    switch (column) {
        case TAlertColumn::Time: return QString::fromStdString(AlertTimeText(alert.time));
        case TAlertColumn::Name: return QString::fromStdString(book_.Security(alert.innerCode).name);
        case TAlertColumn::Code: return QString::fromStdString(book_.Security(alert.innerCode).code);
        case TAlertColumn::Type: return QString::fromStdString(AlertTypeName(alert.alertType));
        case TAlertColumn::InnerCode: return QVariant::fromValue<qlonglong>(alert.innerCode);
        case TAlertColumn::Index: return QVariant::fromValue<qulonglong>(at);
        case TAlertColumn::Text: return QString::fromStdString(alert.text);
    }
    return {};
}

QVariant TAlertListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // In the order of TAlertColumn; the three hidden columns have no title.
    static const char* const kTitles[kAlertColumnCount] = {"时间", "名称", "代码", "类型内容", "", "", ""};
    if (role == Qt::DisplayRole && section >= 0 && section < kAlertColumnCount) return QString::fromUtf8(kTitles[section]);
    if (role == Qt::ForegroundRole) return Rgb(0x09C0D2);
    if (role == Qt::FontRole) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

void TAlertListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kAlertColumnCount) return;
    beginResetModel();
    // Column and direction are kept even when there are no rows, and later fills sort by them.
    sortColumn_ = static_cast<TAlertColumn>(column);
    ascending_ = order == Qt::AscendingOrder;
    SortRows(rows_);
    endResetModel();
}

}  // namespace velmora
