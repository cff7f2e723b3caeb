// The alert monitor's list: a virtual table over the merged alerts that pass the tab's filter.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "quote/lists/alerts/AlertBook.h"

namespace velmora {

// Rows are positions in the book's merged alerts, kept in the list's row order; texts are made
// only for the rows on screen. A fill with the filter of the last one after the book merely
// grew adds the new rows and merges them in, instead of rebuilding the rows.
class TAlertListModel : public QAbstractTableModel {
public:
    explicit TAlertListModel(const TAlertBook& book, QObject* parent = nullptr);

    void Fill(TAlertTypes types, TDisplayType kind);
    void Clear();

    std::size_t AlertAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::vector<std::uint32_t>& Rows() const { return rows_; }
    TAlertColumn SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void SortRows(std::vector<std::uint32_t>& rows) const;

    const TAlertBook& book_;
    std::vector<std::uint32_t> rows_;
    TAlertColumn sortColumn_ = TAlertColumn::Time;
    bool ascending_ = true;
    // What the rows were filled from.
    bool filled_ = false;
    TAlertTypes types_ = 0;
    TDisplayType kind_ = TDisplayType::dtAll;
    std::uint64_t generation_ = 0;
    std::size_t scanned_ = 0;
};

}  // namespace velmora
