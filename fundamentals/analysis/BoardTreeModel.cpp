// The security picker's tree.
#include "fundamentals/analysis/BoardTreeModel.h"

#include "fundamentals/viewer/ChildBaseFrame.h"

namespace corvane {

// Presents a board tree and a list of fixed rows to Qt views as one single-column tree, reading
// names and ids from the catalogue on demand. Each index carries one number: below the tree's size
// it is a catalogue node, from there on a fixed row. index() packs that number; parent(),
// ChildCount() and data() unpack it, so it holds only until Set() swaps the tree.
TBoardTreeModel::TBoardTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TBoardTreeModel::Set(const f10::TF10ModulAndStock* catalogue, f10::TBoardTree tree, std::vector<TFixedRow> fixed) {
    beginResetModel();
    catalogue_ = catalogue;
    tree_ = std::move(tree);
    fixed_ = std::move(fixed);
    endResetModel();
}

std::size_t TBoardTreeModel::ChildCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return tree_.ChildCount(f10::TBoardTree::kTop) + fixed_.size();
    const quintptr node = NodeOf(parent);
    return IsFixed(node) ? 0 : tree_.ChildCount(static_cast<std::uint32_t>(node));
}

QModelIndex TBoardTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // A fixed parent counts zero children, so it is turned away here and its number never reaches
    // the tree below.
    if (row < 0 || column != 0 || static_cast<std::size_t>(row) >= ChildCount(parent)) return {};
    const auto r = static_cast<std::size_t>(row);
    if (!parent.isValid()) {
        const std::size_t tops = tree_.ChildCount(f10::TBoardTree::kTop);
        // With 10 nodes, 3 of them at the top, row 4 gets 10 + (4 - 3) = 11, which data() turns
        // back into fixed_[1].
        return createIndex(row, 0,
                           r < tops ? quintptr{tree_.Child(f10::TBoardTree::kTop, r)} : tree_.Size() + (r - tops));
    }
    return createIndex(row, 0, quintptr{tree_.Child(static_cast<std::uint32_t>(NodeOf(parent)), r)});
}

QModelIndex TBoardTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || IsFixed(NodeOf(child))) return {};
    const std::uint32_t parent = tree_.Parent(static_cast<std::uint32_t>(NodeOf(child)));
    if (parent == f10::TBoardTree::kTop) return {};
    // The row is the parent's place among its own siblings, so this index equals the one index()
    // gives for it.
    return createIndex(static_cast<int>(tree_.Row(parent)), 0, quintptr{parent});
}

int TBoardTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(ChildCount(parent));
}

int TBoardTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TBoardTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TBoardTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::UserRole)) return {};
    const quintptr node = NodeOf(index);
    if (IsFixed(node)) {
        const TFixedRow& row = fixed_[node - tree_.Size()];
        return role == Qt::DisplayRole ? QVariant(row.Text) : QVariant(row.Number);
    }
    // A node's number is its place in this tree, not in the catalogue, so it is translated before
    // either lookup.
    const std::uint32_t position = tree_.Position(static_cast<std::uint32_t>(node));
    if (role == Qt::UserRole) return catalogue_->CatalogHead(position).Id;
    return TChildBaseFrame::ConvertText(catalogue_->CatalogName(position));
}

}  // namespace corvane
