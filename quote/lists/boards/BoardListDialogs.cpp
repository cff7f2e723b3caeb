// The two board list dialogs over the hub's board catalogue.
#include "quote/lists/boards/BoardListDialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/GbText.h"
#include "quote/lists/boards/BoardCatalog.h"

namespace velmora {
namespace {

// Shows the board catalogue as a tree and the boards of one security as a list, and hands the
// chosen board back through Picked(). Both dialogs read through their TBoardListLinks: boards may
// be null, which leaves them empty, and boardsChanged may be unset, but inform and known are
// called unchecked and must be set for the tree dialog. A double click is resolved to a catalogue
// id, from the item's data in the tree and from the row's position in the list. Each pick clears
// the old choice first, so a caller reading Picked() after a plain close gets a default one.
QString Utf8(const std::string& gb) { return QString::fromStdString(platform::GbToUtf8(gb)); }

}  // namespace

// --- 行业板块 -------------------------------------------------------------------------------------

TStockModulFrm::TStockModulFrm(TBoardListLinks links, QWidget* parent)
    : QDialog(parent), links_(std::move(links)), tree_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("行业板块"));
    setFixedSize(kClientSize);
    tree_->setGeometry(8, 8, 290, 232);
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the tree does not emit customContextMenuRequested, the signal that opens
    // menu_ below.
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* hint = new QLabel(QStringLiteral("双击板块名称查看板块行情"), this);
    hint->setGeometry(8, 244, 200, 18);
    auto* menuHint = new QLabel(QStringLiteral("选中板块后，单击鼠标右键可以进行“系统板块变成自\n定义板块”操作"), this);
    menuHint->setGeometry(8, 264, 290, 32);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setGeometry(232, 300, 66, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    menu_.addAction(QStringLiteral("(&S)系统板块变自定义板块"), this, [this] { ConvertSelected(); });
    // A scroll area reports this point in its viewport's coordinates, so it is mapped through the
    // viewport and not through the tree itself.
    connect(tree_, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_.popup(tree_->viewport()->mapToGlobal(at)); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });
    Fill();
}

// Rebuilds the tree from the catalogue; items, entries and parents share the same indexes.
// CatalogTreeParents gives -1 or a valid index and has broken up loops, so each item gets exactly
// one place and the tree owns them all at the end.
void TStockModulFrm::Fill() {
    tree_->clear();
    tree_->setEnabled(false);
    TBoardCatalogs entries;
    if (links_.boards) links_.boards->GetCatalogs(0, kStockCatalogs, entries);
    const std::vector<int> parents = CatalogTreeParents(entries);
    // Every node first, then each under its parent: a parent may come after its children.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(entries.size());
    for (const TBoardCatalog& entry : entries) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, Utf8(entry.Name));
        item->setData(0, kIdRole, entry.Id);
        items.push_back(item);
    }
    // With parents {-1, 2, 0}, item 1 is hung under item 2 before item 2 itself goes under item 0;
    // addChild accepts a parent that is not in the tree yet.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int parent = parents[i];
        if (parent < 0) {
            tree_->addTopLevelItem(items[i]);
        } else {
            items[static_cast<std::size_t>(parent)]->addChild(items[i]);
        }
    }
    tree_->setEnabled(true);
}

// Judges by the item's place in the tree, not by its catalogue level, so an entry moved to the top
// for an unknown parent or a loop is refused too. export_ only chooses the wording: true for the
// conversion, false for viewing.
QString TStockModulFrm::Refusal(const QTreeWidgetItem* item, bool export_) const {
    if (item->parent() == nullptr)
        return export_ ? QStringLiteral("很抱歉,一级分类不允许导出！") : QStringLiteral("很抱歉,一级分类不能列出");
    if (item->text(0) == QStringLiteral("所有概念板块")) {
        return export_ ? QStringLiteral("很抱歉,此分类不允许导出！请选择下一级．")
                       : QStringLiteral("很抱歉,此分类不能列出！请选择下一级．");
    }
    return {};
}

// Stays open when no item is current or the item is refused. Otherwise accept() closes the dialog
// even if there are no boards to ask, and picked_ then stays cleared.
void TStockModulFrm::PickSelected() {
    picked_ = {};
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return;
    if (const QString refused = Refusal(item, false); !refused.isEmpty()) {
        links_.inform(refused);
        return;
    }
    const int id = item->data(0, kIdRole).toInt();
    if (id >= 0 && links_.boards) {
        std::string name;
        links_.boards->GetCatalogName(id, kStockCatalogs, name);
        std::vector<std::int64_t> codes;
        links_.boards->GetCatalogStocks(id, kStockCatalogs, codes);
        picked_.name = platform::GbToUtf8(name);
        // Securities the code table does not know are dropped here, so the choice can hold fewer
        // codes than the catalogue, or none.
        for (std::int64_t code : codes)
            if (links_.known(code)) picked_.codes.push_back(code);
    }
    accept();
}

// Passes the codes on unfiltered, unlike PickSelected: the code-list file receives all of them,
// and ConvertToCustomBoard applies known only to the members of the new board. If there are no
// boards to ask, the name stays empty and the conversion refuses it with a message.
void TStockModulFrm::ConvertSelected() {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return;
    if (const QString refused = Refusal(item, true); !refused.isEmpty()) {
        links_.inform(refused);
        return;
    }
    const int id = item->data(0, kIdRole).toInt();
    std::string name;
    std::vector<std::int64_t> codes;
    if (id >= 0 && links_.boards) {
        links_.boards->GetCatalogName(id, kStockCatalogs, name);
        links_.boards->GetCatalogStocks(id, kStockCatalogs, codes);
    }
    // CustomBoard.dat in the group folder is also the file the custom-board editor opens, so an
    // added board appears there the next time it loads.
    const TBoardConversion done =
        ConvertToCustomBoard(links_.groupFolder, links_.groupFolder / "CustomBoard.dat", name, codes, links_.known);
    // The message and the added flag are tested separately because both can be set: when only the
    // code-list file could not be written, the board is still added.
    if (!done.message.isEmpty()) links_.inform(done.message);
    if (!done.added) return;
    // Shows the name as stored, which can differ from the tree's text: cut to the file's limit and
    // with a leading "*" replaced.
    setWindowTitle(QStringLiteral("行业板块...[") + Utf8(done.boardName) + QStringLiteral("]已导入到自定义板块"));
    if (links_.boardsChanged) links_.boardsChanged();
}

// --- 所属板块 -------------------------------------------------------------------------------------

TBelongModulFrm::TBelongModulFrm(TBoardListLinks links, std::int64_t security, QWidget* parent)
    : QDialog(parent), links_(std::move(links)), security_(security), list_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("所属板块"));
    setFixedSize(kClientSize);
    list_->setGeometry(6, 6, 177, 190);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("板块名称"), QStringLiteral("股票数")});
    // Both titles whole in the narrow dialog: the name column takes what the count leaves.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tree's header stretches its last section by default, which would override the fixed width
    // of the count column.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    list_->setColumnWidth(1, list_->fontMetrics().horizontalAdvance(QStringLiteral("股票数")) + 14);
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight);
    auto* hint = new QLabel(QStringLiteral("双击查看板块行情"), this);
    hint->setGeometry(6, 200, 120, 18);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setGeometry(118, 216, 64, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });

    std::vector<TL2ModulInfo> infos;
    if (links_.boards) links_.boards->GetStockModules(kStockCatalogs, infos, security_);
    // info_ keeps its empty id list in this case, and PickSelected returns early on that.
    if (infos.empty()) return;
    info_ = infos.front();
    // links_.boards needs no test in this loop: infos can only be filled by a call through it.
    for (std::size_t i = 0; i < info_.CatalogIds.size(); ++i) {
        std::vector<std::int64_t> codes;
        links_.boards->GetCatalogStocks(info_.CatalogIds[i], kStockCatalogs, codes);
        // One row is added for each id, in order and even without a name, because PickSelected
        // turns the row's position back into an index of CatalogIds. Sorting the list or skipping
        // a row would make it pick another board.
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, i < info_.CatalogNames.size() ? Utf8(info_.CatalogNames[i]) : QString());
        row->setText(1, QString::number(codes.size()));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TBelongModulFrm::PickSelected() {
    picked_ = {};
    const QTreeWidgetItem* row = list_->currentItem();
    if (row == nullptr || info_.CatalogIds.empty()) return;
    // indexOfTopLevelItem takes a non-const pointer although it only searches for it, hence the
    // cast.
    const int position = list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
    if (position < 0 || position >= static_cast<int>(info_.CatalogIds.size())) return;
    const std::int32_t id = info_.CatalogIds[static_cast<std::size_t>(position)];
    if (id >= 0 && links_.boards) {
        std::string name;
        links_.boards->GetCatalogName(id, kStockCatalogs, name);
        picked_.name = platform::GbToUtf8(name);
        // The codes go into the choice without the known filter, so their number matches the count
        // shown in the row.
        links_.boards->GetCatalogStocks(id, kStockCatalogs, picked_.codes);
    }
    accept();
}

}  // namespace velmora
