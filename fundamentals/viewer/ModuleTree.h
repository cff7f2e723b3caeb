// The module tree of a container form: groups and leaves, selected only by the form's rules.
#pragma once

#include <QTreeWidget>

namespace corvane {

// What a module tree asks of the form that holds it: whether a node may be selected, and what a
// selection or a click does. The tree knows nothing else of its form.
class TModuleTreeOwner {
public:
    virtual bool AllowSelect(QTreeWidgetItem* node) = 0;
    virtual void NodeSelected(QTreeWidgetItem* node) = 0;
    virtual void NodeClicked(QTreeWidgetItem* node) = 0;

protected:
    ~TModuleTreeOwner() = default;
};

// A read-only tree without expand buttons that never collapses. Every change of the selection,
// by mouse, key or code, goes through SelectNode and so through its owner's rules (the form's: a
// node already selected or a chart node is refused, a group hands the selection to its first
// child). The keys
// Page Up, Page Down and the arrows do nothing here (the host's wizard sees them first); Home
// and End select the first and the last node.
class TModuleTree : public QTreeWidget {
public:
    TModuleTree(TModuleTreeOwner& owner, QWidget* parent);

    // Selects the node as a click would; false when the owner refuses it.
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
    TModuleTreeOwner& owner_;
    QTreeWidgetItem* selected_ = nullptr;
};

}  // namespace corvane
