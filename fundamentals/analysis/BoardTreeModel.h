// The security picker's tree: the board catalogue's nodes of one kind, then the fixed lists.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <vector>

#include "fundamentals/core/BoardCatalogue.h"

namespace corvane {

// Rows are made as the view asks for them, so a node's children cost nothing until it is opened
// and the catalogue is never copied into items. Each node carries its number (Qt::UserRole): a
// catalogue node its id, a fixed node its own negative number.
class TBoardTreeModel : public QAbstractItemModel {
public:
    struct TFixedRow {
        QString Text;
        int Number = 0;
    };

    explicit TBoardTreeModel(QObject* parent = nullptr);

    // The catalogue outlives the model's use of it (the dialog owns both).
    void Set(const f10::TF10ModulAndStock* catalogue, f10::TBoardTree tree, std::vector<TFixedRow> fixed);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // A node as the indexes carry it: a catalogue node, or the tree's size plus a fixed row.
    quintptr NodeOf(const QModelIndex& index) const { return index.internalId(); }
    bool IsFixed(quintptr node) const { return node >= tree_.Size(); }
    std::size_t ChildCount(const QModelIndex& parent) const;

    const f10::TF10ModulAndStock* catalogue_ = nullptr;
    f10::TBoardTree tree_;
    std::vector<TFixedRow> fixed_;
};

}  // namespace corvane
