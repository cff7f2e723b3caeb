// The module tree of a container form: groups and leaves, selected only by the form's rules.
#pragma once

#include <QTreeWidget>

namespace corvane {

class TF10Frm;

// A read-only tree without expand buttons that never collapses. Every change of the selection,
// by mouse, key or code, goes through SelectNode and so through the form's rules: a node already
// selected or a chart node is refused, a group hands the selection to its first child. The keys
// Page Up, Page Down and the arrows do nothing here (the host's wizard sees them first); Home
// and End select the first and the last node.
class TModuleTree : public QTreeWidget {
public:
    explicit TModuleTree(TF10Frm* form);

    // Selects the node as a click would; false when the form refuses it.
    bool SelectNode(QTreeWidgetItem* node);
    QTreeWidgetItem* SelectedNode() const { return selected_; }
    // Nodes in tree order.
    QList<QTreeWidgetItem*> NodesInOrder() const;
    // Adds a leaf as the last child of `group`, or deletes a node, without moving the selection
    // (a deleted selected node leaves no node selected; its page stays shown).
    QTreeWidgetItem* AddLeaf(QTreeWidgetItem* group, const QString& caption);
    void RemoveNode(QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // No expand buttons, also before the groups of the second level.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    TF10Frm* form_;
    QTreeWidgetItem* selected_ = nullptr;
};

}  // namespace corvane
