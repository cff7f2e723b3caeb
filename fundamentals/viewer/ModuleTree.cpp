// The module tree of a container form.
#include "fundamentals/viewer/ModuleTree.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Shows the nodes of a container and passes user input on to the owner. Mouse presses, Home, End
// and calling code all select through SelectNode, which asks the owner, stores the node and then
// reports it. Qt's own selection is switched off, so selected_ is the one record of the selection,
// and the delegate reads it while painting. Nodes must therefore be deleted through RemoveNode,
// which clears selected_ before it could dangle.
constexpr int kRowHeight = 22;

// Group nodes bold, leaves plain; the selected leaf keeps the tree's background and turns red.
class TModuleNodeDelegate : public QStyledItemDelegate {
public:
    TModuleNodeDelegate(TModuleTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QTreeWidgetItem* node = tree_->itemFromIndex(index);
        // A node counts as a group by having children, not by its depth, so second-level groups
        // are bold too.
        const bool group = node && node->childCount() > 0;
        // Without these flags the style paints neither a highlight bar nor a focus frame.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.font.setBold(group);
        if (!group && node == tree_->SelectedNode()) {
            opt.palette.setColor(QPalette::Text, Qt::red);
        }
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }

private:
    TModuleTree* tree_;
};

// The pictures of the two levels: a closed book for groups, a sheet for leaves.
QIcon LevelIcon(bool group) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (group) {
        p.setPen(QColor(0x2C, 0x5A, 0x9A));
        p.setBrush(QColor(0x5B, 0x8F, 0xD6));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(5, 9), QPointF(11, 9));
    } else {
        p.setPen(QColor(0x88, 0x88, 0x88));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QColor(0xE0, 0x6C, 0x1C));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
        p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
    }
    return QIcon(picture);
}

}  // namespace

// The owner is kept by reference and must stay valid for as long as the tree handles input.
TModuleTree::TModuleTree(TModuleTreeOwner& owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {
    setObjectName("TVModules");
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(19);
    setEditTriggers(NoEditTriggers);
    // Otherwise Qt would select rows by itself, without asking the owner and without updating
    // selected_.
    setSelectionMode(NoSelection);
    setIconSize(QSize(16, 16));
    setItemDelegate(new TModuleNodeDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setFont(ViewerFont());
    // Images by level: 0 for groups, 1 for leaves.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        // Every node is redone, not just the new row, because a leaf that receives its first child
        // becomes a group and needs the other picture.
        for (QTreeWidgetItem* node : NodesInOrder()) node->setIcon(0, LevelIcon(node->childCount() > 0));
    });
}

bool TModuleTree::SelectNode(QTreeWidgetItem* node) {
    if (!node || !owner_.AllowSelect(node)) return false;
    // Stored before the owner is told, so that SelectedNode already gives the new node inside
    // NodeSelected. A refused node returns above and leaves the old selection in place.
    selected_ = node;
    scrollToItem(node);
    // Qt sees no selection change, so the old and new red captions need an explicit repaint.
    viewport()->update();
    owner_.NodeSelected(node);
    return true;
}

QList<QTreeWidgetItem*> TModuleTree::NodesInOrder() const {
    QList<QTreeWidgetItem*> nodes;
    // The iterator takes a non-const tree, hence the cast; nothing is changed here. Parents come
    // before their children, and positions in the list are out of date once a node is added or
    // removed.
    for (QTreeWidgetItemIterator it(const_cast<TModuleTree*>(this)); *it; ++it) nodes.append(*it);
    return nodes;
}

QTreeWidgetItem* TModuleTree::AddLeaf(QTreeWidgetItem* group, const QString& caption) {
    auto* node = new QTreeWidgetItem(QStringList{caption});
    group->addChild(node);
    // Users cannot expand a group, so a leaf under a collapsed one would stay out of reach. The
    // group owns the new node.
    group->setExpanded(true);
    return node;
}

void TModuleTree::RemoveNode(QTreeWidgetItem* node) {
    // Deleting a node deletes its children with it, so the walk starts at the selected node and
    // goes up: removing any ancestor must clear the selection as well.
    for (QTreeWidgetItem* n = selected_; n; n = n->parent()) {
        if (n == node) {
            selected_ = nullptr;
            break;
        }
    }
    delete node;
    viewport()->update();
}

void TModuleTree::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    if (!node || event->button() != Qt::LeftButton) return;
    SelectNode(node);
    // Called even when SelectNode refused the node, so the owner still hears of a click on one
    // that is already selected.
    owner_.NodeClicked(node);
}

// Qt sends the second press of a double click here, so it does not select or click the node again.
void TModuleTree::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TModuleTree::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            event->accept();  // kept by the tree, and unused
            return;
        case Qt::Key_Home:
        case Qt::Key_End: {
            const QList<QTreeWidgetItem*> nodes = NodesInOrder();
            if (!nodes.isEmpty()) SelectNode(event->key() == Qt::Key_Home ? nodes.front() : nodes.back());
            event->accept();
            return;
        }
        // An ignored key travels on to the parent widget.
        default: event->ignore();
    }
}

}  // namespace corvane
