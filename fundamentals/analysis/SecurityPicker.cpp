// The security picker.
#include "fundamentals/analysis/SecurityPicker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/Paths.h"

namespace corvane {
namespace {

// Runs the modal security picker: a tree of boards fills a middle list, chosen members move to a
// joined list, and confirming hands the joined securities one by one to OnAddSecurity.
// SetTickerbook must come first, since it builds the tree and without a table the member list
// stays empty. Each step passes on security numbers, while the joined list tells duplicates by
// display text. The constant below goes both to the tree's construction and to the member lookup
// in ChooseNode, so the two must keep using the same value.
constexpr std::uint8_t kSecurityPickerShareCatalogue = 1;

// The fixed nodes: text, number, the list bit that shows them, the (class, market) pairs listed.
struct TFixedNode {
    const char* Text;
    // ChooseNode looks for the node's number here before asking the catalogue, so a board with one
    // of these numbers would never have its own members listed.
    int Number;
    // One bit shared with ListKinds is enough for BuildTree to show the node.
    std::uint8_t Lists;
    // Each pair costs one pass over the whole table and the results are joined in this order: node
    // -2 lists the Shanghai indexes first, then the Shenzhen ones.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> ClassMarkets;
};

// Returns a reference to one vector built on the first call. ChooseNode takes begin() and end()
// from separate calls, which works only because both refer to the same object.
const std::vector<TFixedNode>& FixedNodes() {
    using namespace common;
    static const std::vector<TFixedNode> nodes{
        {"指数", -2, plIndexes, {{kKindIndex, kMarketShanghai}, {kKindIndex, kMarketShenzhen}}},
        {"沪市Ａ股", -3, plShares, {{kKindAShare, kMarketShanghai}}},
        {"沪市Ｂ股", -4, plShares, {{kKindBShare, kMarketShanghai}}},
        {"深市Ａ股", -5, plShares, {{kKindAShare, kMarketShenzhen}}},
        {"深市Ｂ股", -6, plShares, {{kKindBShare, kMarketShenzhen}}},
        {"沪市基金", -7, plFunds, {{kKindFund, kMarketShanghai}}},
        {"深市基金", -8, plFunds, {{kKindFund, kMarketShenzhen}}},
    };
    return nodes;
}

// Code "000001" with name "ABC" gives "000001 [ABC]". In the joined list this text is also the key
// that keeps duplicates out, so its form must be the same for each entry added there.
QString CodeAndName(const std::string& code, const std::string& name) {
    return QString::fromStdString(code) + QStringLiteral(" [") + TChildBaseFrame::ConvertText(name) + QStringLiteral("]");
}

QListView* SecurityListView(TSecurityItems* model, QWidget* parent, const char* name) {
    auto* view = new QListView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setUniformItemSizes(true);  // fixed-height rows: a long list lays out at once
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// The selection model reports indexes in selection order, not in list order. The sort makes
// additions follow the list and lets RemoveSelected walk the rows from the bottom up.
std::vector<int> SelectedRows(const QListView* view) {
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

// A failure to create the folder is swallowed through the error code, and the path is returned
// either way.
std::filesystem::path CatalogueFolder() {
    const std::filesystem::path folder = platform::RootFolder() / "System";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void TellCatalogueCuts(QWidget* owner, const f10::TF10ModulAndStock& catalogue) {
    QStringList lines;
    for (const f10::TCatalogueCut& cut : catalogue.Cuts()) {
        const QString file = QString::fromStdString(cut.File.string());
        // Held above zero marks a cut directory file, whose message gives the count found and the
        // count kept. Otherwise the cut concerns a member file, which is measured against two
        // limits, securities and board numbers.
        if (cut.Held > 0)
            lines << QStringLiteral("板块目录文件 %1 有 %2 条目录，超过上限 %3 条，只读入了前 %4 条。")
                         .arg(file)
                         .arg(cut.Held)
                         .arg(common::kMaxCatalogEntries)
                         .arg(cut.Kept);
        else
            lines << QStringLiteral("板块成分文件 %1 超过上限（%2 个证券或共 %3 个板块编号），只读入了前 %4 个证券。")
                         .arg(file)
                         .arg(common::kMaxMemberEntries)
                         .arg(common::kMaxMemberBoardIds)
                         .arg(cut.Kept);
    }
    if (lines.isEmpty()) return;
    lines << QStringLiteral("文件本身未作改动。");
    // The zero timer puts the message off until control returns to the event loop, so the caller
    // finishes first. With owner as the context object the call is dropped if the dialog is
    // destroyed before then, and the text is captured by value because the lines are gone by that
    // time.
    QTimer::singleShot(0, owner, [owner, text = lines.join(QChar(13))] {
        ViewerServices().message(owner, QStringLiteral("系统提示"), text, true);
    });
}

TfrmAddOtherStock::TfrmAddOtherStock(QWidget* parent)
    : QDialog(parent), catalogue_(std::make_unique<f10::TF10ModulAndStock>(CatalogueFolder())) {
    setObjectName("frmAddOtherStock");
    setWindowTitle(QStringLiteral("请选择证券"));
    setFont(ViewerFont(12));

    // Both models must exist before SecurityListView is called for them, as it attaches the model
    // at once.
    members_ = new TSecurityItems(false, this);
    joined_ = new TSecurityItems(false, this);

    auto* label1 = new QLabel(QStringLiteral("待选板块"), this);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel(QStringLiteral("板块成分"), this);
    label2->setObjectName("Label2");
    lblCount_ = new QLabel(QStringLiteral("总数"), this);
    lblCount_->setObjectName("lblCount");
    lblCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    groups_ = new TBoardTreeModel(this);
    TVGroups_ = new QTreeView(splitter);
    TVGroups_->setObjectName("TVGroups");
    TVGroups_->setHeaderHidden(true);
    TVGroups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVGroups_->setUniformRowHeights(true);  // a long level lays out at once
    TVGroups_->setModel(groups_);
    listStocks_ = SecurityListView(members_, splitter, "listStocks");
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto* btnAddOne = new QPushButton(QStringLiteral("添加 >"), this);
    btnAddOne->setObjectName("btnAddOne");
    auto* btnAddAll = new QPushButton(QStringLiteral("添加全部"), this);
    btnAddAll->setObjectName("btnAddAll");
    auto* btnRemoveOne = new QPushButton(QStringLiteral("< 删除"), this);
    btnRemoveOne->setObjectName("btnRemoveOne");
    auto* btnDelAll = new QPushButton(QStringLiteral("删除全部"), this);
    btnDelAll->setObjectName("btnDelAll");
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnAddOne, btnAddAll, btnRemoveOne, btnDelAll}) buttons->addWidget(b);
    buttons->addStretch(1);

    listJoined_ = SecurityListView(joined_, this, "listJoined");
    auto* label7 = new QLabel(QStringLiteral("手工输入代码"), this);
    label7->setObjectName("Label7");
    ComboStock_ = new TSecurityCombo(this);
    ComboStock_->setObjectName("ComboStock");
    auto* joinedColumn = new QVBoxLayout;
    joinedColumn->addWidget(listJoined_, 1);
    joinedColumn->addWidget(label7);
    joinedColumn->addWidget(ComboStock_);

    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName("btnOK");
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName("btnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1);
    // The count shares cell (0, 1) with the label "板块成分": the label stands at the left, the count
    // at the right edge.
    grid->addWidget(lblCount_, 0, 1, Qt::AlignRight);
    grid->addWidget(splitter, 1, 0, 1, 2);
    grid->addLayout(buttons, 1, 2);
    grid->addLayout(joinedColumn, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    grid->addLayout(bottom, 2, 0, 1, 4);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    resize(640, 420);

    // Connected only after setModel, because the view gets a new selection model with each model
    // it is given. Giving TVGroups_ another model later would silently lose this connection.
    connect(TVGroups_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& node) { ChooseNode(node); });
    connect(btnAddOne, &QPushButton::clicked, this, &TfrmAddOtherStock::AddSelected);
    connect(listStocks_, &QListView::doubleClicked, this, &TfrmAddOtherStock::AddSelected);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmAddOtherStock::AddAll);
    connect(btnRemoveOne, &QPushButton::clicked, this, &TfrmAddOtherStock::RemoveSelected);
    connect(listJoined_, &QListView::doubleClicked, this, &TfrmAddOtherStock::RemoveSelected);
    connect(btnDelAll, &QPushButton::clicked, this, &TfrmAddOtherStock::RemoveAll);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddOtherStock::Confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ComboStock_->OnEnter = [this] { TypedEnter(); };
    // The table is read at each search, so one set after construction is used without
    // reconnecting. Until then a search finds nothing.
    ComboStock_->Matcher = [this](const QString& text) {
        if (!table_) return TSecurityEntries{};
        using namespace common;
        return SearchSecurities(*table_, text.toStdString(),
                                {kKindAShare, kKindBShare, kKindCallWarrant, kKindPutWarrant, kKindFund, kKindIndex});
    };
}

TfrmAddOtherStock::~TfrmAddOtherStock() = default;

// The catalogue gets the table before BuildTree reads the boards from it.
void TfrmAddOtherStock::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    catalogue_->SetTickerbook(table_);
    BuildTree();
}

int TfrmAddOtherStock::ShowModal() { return exec(); }

void TfrmAddOtherStock::BuildTree() {
    TVGroups_->setEnabled(false);
    // Keeps a change of the current node during the refill from reaching ChooseNode while the tree
    // is half replaced.
    const QSignalBlocker quiet(TVGroups_->selectionModel());
    std::vector<TBoardTreeModel::TFixedRow> fixed;
    // ListKinds is read at this moment, so a later change shows only once the tree is built again.
    // Without plShares the board tree is left empty and just the matching fixed nodes remain.
    for (const TFixedNode& node : FixedNodes())
        if (ListKinds & node.Lists) fixed.push_back({QString::fromUtf8(node.Text), node.Number});
    groups_->Set(catalogue_.get(),
                 ListKinds & plShares ? f10::TBoardTree(*catalogue_, kSecurityPickerShareCatalogue) : f10::TBoardTree(),
                 std::move(fixed));
    TVGroups_->setEnabled(true);
}

void TfrmAddOtherStock::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows keep the member list, the joined list and the chosen node as they were, and do
    // not repeat the message about cut files.
    if (shownOnce_) return;
    shownOnce_ = true;
    // The first node's members, without choosing the node.
    ChooseNode(groups_->index(0, 0));
    TellCatalogueCuts(this, *catalogue_);
}

// Appends to the given entries instead of replacing them, so that several pairs can share one
// list. The caller must have checked table_. Items that cannot be read are skipped.
void TfrmAddOtherStock::ListMarketClass(std::uint8_t kind, std::uint8_t market, TSecurityEntries& into) const {
    common::TTickerbookItem item;
    const int count = table_->GetCount();
    for (int i = 0; i < count; ++i) {
        if (!table_->GetItem(i, item) || item.kind != kind || item.market != market) continue;
        into.push_back({QStringLiteral(" ") + CodeAndName(item.code, item.name), SecurityNumberOf(item)});
    }
}

// Fills the member list for a node, either by scanning the table for a fixed node or by asking the
// catalogue for a board. An invalid node or a missing table gives an empty list and "总数[0]".
void TfrmAddOtherStock::ChooseNode(const QModelIndex& node) {
    TSecurityEntries entries;
    if (node.isValid() && table_) {
        const int number = node.data(Qt::UserRole).toInt();
        const auto fixed = std::find_if(FixedNodes().begin(), FixedNodes().end(),
                                        [&](const TFixedNode& f) { return f.Number == number; });
        if (fixed != FixedNodes().end()) {
            for (const auto& [kind, market] : fixed->ClassMarkets) ListMarketClass(kind, market, entries);
        } else {
            f10::TStocks stocks;
            catalogue_->GetCatalogStocks(number, kSecurityPickerShareCatalogue, stocks);
            entries.reserve(stocks.size());
            // The name comes from the catalogue's entry, but the code has to be looked up in the
            // table, from the number by way of the inner code.
            for (const f10::TCatalogStock& stock : stocks)
                entries.push_back({QStringLiteral(" ") + CodeAndName(table_->GetCode(table_->InnerCodeOfNumber(stock.Number)),
                                                                     stock.Name),
                                   stock.Number});
        }
    }
    members_->Set(std::move(entries));
    lblCount_->setText(QStringLiteral("总数[%1]").arg(members_->Count()));
}

// Builds the entry afresh from the number, without the leading space of the member list, so that a
// security has the same text whether it was typed or picked. A number the table does not know gets
// an empty code and name.
TSecurityEntry TfrmAddOtherStock::JoinedEntry(std::int32_t number) const {
    common::TTickerbookItem item;
    const bool known = table_ && ItemOfNumber(*table_, number, item);
    return {CodeAndName(known ? item.code : std::string(), known ? item.name : std::string()), number};
}

void TfrmAddOtherStock::JoinSecurity(std::int32_t number) {
    const TSecurityEntry entry = JoinedEntry(number);
    if (joined_->IndexOfText(entry.Text) < 0) joined_->Append(entry);
}

void TfrmAddOtherStock::AddSelected() {
    const std::vector<int> rows = SelectedRows(listStocks_);
    if (rows.empty() || !table_) return;
    // One insertion for the whole choice: a board of a thousand members is added at once.
    TSecurityEntries added;
    for (int row : rows) {
        TSecurityEntry entry = JoinedEntry(members_->Entry(row).Number);
        // The second test covers entries gathered in this same call, which joined_ does not hold
        // yet.
        if (joined_->IndexOfText(entry.Text) >= 0 ||
            std::any_of(added.begin(), added.end(), [&](const TSecurityEntry& e) { return e.Text == entry.Text; }))
            continue;
        added.push_back(std::move(entry));
    }
    joined_->AppendAll(added);
}

// Goes through the selection, so all members stay selected afterwards and the duplicate test
// applies as for a single addition.
void TfrmAddOtherStock::AddAll() {
    listStocks_->selectAll();
    AddSelected();
}

void TfrmAddOtherStock::RemoveSelected() {
    const std::vector<int> rows = SelectedRows(listJoined_);
    // From the bottom up, since removing a row shifts those below it: with rows 1 and 3 chosen,
    // removing 1 first would turn 3 into 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) joined_->Remove(*row);
}

void TfrmAddOtherStock::RemoveAll() { joined_->Clear(); }

void TfrmAddOtherStock::TypedEnter() {
    const TSecurityEntry chosen = ComboStock_->Chosen();
    // Without a chosen security the typed text stays in the box for correction.
    if (chosen.Number > 0) {
        JoinSecurity(chosen.Number);
        ComboStock_->Empty();
    }
}

// Calls OnAddSecurity in list order before accept(), so the receiver has every security by the
// time ShowModal returns. Cancelling goes to reject and calls nothing.
void TfrmAddOtherStock::Confirm() {
    for (int i = 0; i < joined_->Count(); ++i) {
        const std::int32_t number = joined_->Entry(i).Number;
        common::TTickerbookItem item;
        const bool known = table_ && ItemOfNumber(*table_, number, item);
        // The name passed is the table's own string, not put through ConvertText as the displayed
        // one is, and is empty for an unknown number.
        if (OnAddSecurity) OnAddSecurity(number, known ? item.name : std::string());
    }
    accept();
}

}  // namespace corvane
