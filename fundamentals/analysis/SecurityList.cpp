// The security list of the compare and trend dialogs.
#include "fundamentals/analysis/SecurityList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <unordered_set>

#include "fundamentals/analysis/SecurityPicker.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Builds the panel in which the user gathers and checks securities around one reference security.
// SetTickerbook has to come before SetInnerCode, which fixes the reference's number, name and
// kind; FillBoards and the search depend on these. Securities arrive from a chosen board, from
// typed text or from the picker, and go through AddSecurity or, in bulk, through AppendAll after
// the same tests. Changes to the list or its checks end in RefreshSelectionCount, which rewrites
// the count line and can warn above the limit. Once listed, the reference sits in row 0, checked
// and locked.
constexpr std::uint8_t kSecurityListShareCatalogue = 1;
constexpr std::uint8_t kFundCatalogue = 2;
// Compared with the table's market of a fund: the quick check "开放基金" goes by market, while "封闭基金"
// goes by kind.
constexpr int kOpenFundMarket = 7;
// In pixels; it also sets the least row height in sizeHint.
constexpr int kGlyphSize = 12;
// Compared with the converted name of a path's top category; FillBoards leaves such paths out.
const QString kConceptBoards = QStringLiteral("概念板块");

// Reads the level back from the leading blanks that TBoardRows puts before a name: "  X" gives 2,
// and 0 means a top-level category. Drawing and ChooseBoard both rely on this, so the blanks must
// stay in the display text.
int IndentOf(const QString& text) {
    int blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' ')) ++blanks;
    return blanks;
}

// The board box's rows: indented by level, top-level rows with their own glyph and never drawn
// as selected.
class TBoardItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        const int indent = IndentOf(text);
        const bool top = indent == 0;
        // A category is painted as unselected even when the list marks it, since for a stock's
        // boards it is not a choice.
        const bool selected = !top && (option.state & QStyle::State_Selected);
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // Two widths of "H" per level plus a margin of 2 pixels: at level 2 with an "H" of 8
        // pixels the glyph starts 34 pixels from the left.
        const int offset = indent * 2 * option.fontMetrics.horizontalAdvance(QLatin1Char('H')) + 2;
        // Centred in the row: a height of 20 leaves 4 pixels above the glyph of 12.
        const QRect glyph(option.rect.left() + offset, option.rect.top() + (option.rect.height() - kGlyphSize) / 2,
                          kGlyphSize, kGlyphSize);
        // Glyph 0: a folder for a category; glyph 1: a leaf for a board.
        p->setPen(QColor(0x40, 0x40, 0x40));
        p->setBrush(top ? QColor(0xF0, 0xC0, 0x40) : QColor(0x60, 0xA0, 0xE0));
        if (top) p->drawRect(glyph.adjusted(0, 2, -1, -1));
        else p->drawEllipse(glyph.adjusted(2, 2, -2, -2));
        p->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
        const QRect textRect(glyph.right() + 3, option.rect.top(), option.rect.right() - glyph.right() - 3,
                             option.rect.height());
        // The blanks are trimmed because the offset already shows the level; drawn as well, they
        // would indent the name twice.
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text.trimmed());
        p->restore();
    }
    // Keeps a row at least 14 pixels high, so the glyph fits even with a small font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), kGlyphSize + 2));
        return size;
    }
};

}  // namespace

// The board box's rows: a model of its own, so that a catalogue of many entries costs a small row
// each and is laid out only as far as the drop-down shows.
class TBoardRows : public QAbstractListModel {
public:
    // Names stay as bytes and are converted in data(), so only the rows that are asked for pay for
    // the conversion.
    struct TRow {
        std::int32_t Id = 0;
        int Depth = 0;     // leading blanks of the text
        std::string Name;  // GB2312 bytes
    };
    using QAbstractListModel::QAbstractListModel;

    // One reset for the whole catalogue instead of a signal per row.
    void Set(std::vector<TRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    // The user role carries the catalogue id that ChooseBoard hands to LoadBoard; the text carries
    // the level as leading blanks.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const TRow& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::UserRole) return row.Id;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString(static_cast<qsizetype>(row.Depth), QLatin1Char(' ')) +
                   TChildBaseFrame::ConvertText(row.Name);
        return {};
    }

private:
    std::vector<TRow> rows_;
};

// Creates the widgets, the two quick-check menus and the connections. The list is still empty here
// and gets its reference only with SetInnerCode; the boards wait for FillBoards.
TSecurityList::TSecurityList(const TSecurityListParams& params, QWidget* parent)
    : QWidget(parent), params_(params), catalogue_(std::make_unique<f10::TF10ModulAndStock>(CatalogueFolder())) {
    setObjectName("SecurityList");

    GroupBoxBoard_ = new QGroupBox(QStringLiteral("选择所属板块"), this);
    GroupBoxBoard_->setObjectName("GroupBoxBoard");
    ComboBoard_ = new QComboBox(GroupBoxBoard_);
    ComboBoard_->setObjectName("ComboBoard");
    boardRows_ = new TBoardRows(ComboBoard_);
    ComboBoard_->setModel(boardRows_);
    ComboBoard_->setItemDelegate(new TBoardItemDelegate(ComboBoard_));
    ComboBoard_->setMaxVisibleItems(20);
    // Its width from the layout, not from measuring every row; rows of one height.
    ComboBoard_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoard_->setMinimumContentsLength(12);
    if (auto* rows = qobject_cast<QListView*>(ComboBoard_->view())) rows->setUniformItemSizes(true);
    btnAllBoard_ = new QPushButton(QStringLiteral("全部板块"), GroupBoxBoard_);
    btnAllBoard_->setObjectName("btnAllBoard");
    auto* boardRow = new QHBoxLayout(GroupBoxBoard_);
    boardRow->addWidget(ComboBoard_, 1);
    boardRow->addWidget(btnAllBoard_);

    GroupBoxAddStock_ = new QGroupBox(QStringLiteral("手工添加证券"), this);
    GroupBoxAddStock_->setObjectName("GroupBoxAddStock");
    ComboStock_ = new TSecurityCombo(GroupBoxAddStock_);
    ComboStock_->setObjectName("ComboStock");
    // Set from the parameters, because the box itself leaves the focus where it is on Escape
    // unless told otherwise.
    ComboStock_->EscapeFocuses = params_.EscapeFocusesBox;
    btnAddStock_ = new QPushButton(QStringLiteral("添加"), GroupBoxAddStock_);
    btnAddStock_->setObjectName("btnAddStock");
    auto* addRow = new QHBoxLayout(GroupBoxAddStock_);
    addRow->addWidget(ComboStock_, 1);
    addRow->addWidget(btnAddStock_);

    GroupBoxStockList_ = new QGroupBox(QStringLiteral("证券列表"), this);
    GroupBoxStockList_->setObjectName("GroupBoxStockList");
    // The view shows this model directly, so a row of the view is a row of the model, and the
    // click handler can pass it on unchanged.
    items_ = new TSecurityItems(true, this);
    CheckListStock_ = new QListView(GroupBoxStockList_);
    CheckListStock_->setObjectName("CheckListStock");
    CheckListStock_->setModel(items_);
    CheckListStock_->setUniformItemSizes(true);
    CheckListStock_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnStockSelAll_ = new QToolButton(GroupBoxStockList_);
    btnStockSelAll_->setObjectName("btnStockSelAll");
    btnStockSelAll_->setText(QStringLiteral("选择"));
    btnStockSelAll_->setPopupMode(QToolButton::InstantPopup);
    btnStockSelRever_ = new QPushButton(QStringLiteral("反选"), GroupBoxStockList_);
    btnStockSelRever_->setObjectName("btnStockSelRever");
    btnStockClear_ = new QPushButton(QStringLiteral("清空"), GroupBoxStockList_);
    btnStockClear_->setObjectName("btnStockClear");
    lblStockList_ = new QLabel(GroupBoxStockList_);
    lblStockList_->setObjectName("lblStockList");
    auto* tools = new QHBoxLayout;
    tools->addWidget(btnStockSelAll_);
    tools->addWidget(btnStockSelRever_);
    tools->addWidget(btnStockClear_);
    tools->addStretch(1);
    auto* listColumn = new QVBoxLayout(GroupBoxStockList_);
    listColumn->addWidget(CheckListStock_, 1);
    listColumn->addLayout(tools);
    listColumn->addWidget(lblStockList_);

    PopupMenuStock_ = new QMenu(this);
    PopupMenuStock_->setObjectName("PopupMenuStock");
    PopupMenuFund_ = new QMenu(this);
    PopupMenuFund_->setObjectName("PopupMenuFund");
    // The rules return the new check of an entry, not whether to touch it. "A股" therefore checks
    // the A shares and also unchecks the other unlocked entries.
    auto always = [](std::int32_t, bool) { return true; };
    // Returns a rule bound to one kind. The kind is captured by value because the rule outlives
    // this call inside the menu's connection.
    auto ofKind = [this](std::uint8_t kind) {
        return [this, kind](std::int32_t number, bool) { return KindOfNumber(number) == kind; };
    };
    connect(PopupMenuStock_->addAction(QStringLiteral("全选")), &QAction::triggered, this, [=, this] { QuickCheckBy(always, true); });
    connect(PopupMenuStock_->addAction(QStringLiteral("A股")), &QAction::triggered, this,
            [=, this] { QuickCheckBy(ofKind(common::kKindAShare), true); });
    connect(PopupMenuStock_->addAction(QStringLiteral("B股")), &QAction::triggered, this,
            [=, this] { QuickCheckBy(ofKind(common::kKindBShare), true); });
    connect(PopupMenuFund_->addAction(QStringLiteral("全选")), &QAction::triggered, this, [=, this] { QuickCheckBy(always, true); });
    connect(PopupMenuFund_->addAction(QStringLiteral("封闭基金")), &QAction::triggered, this,
            [=, this] { QuickCheckBy(ofKind(common::kKindFund), true); });
    // Asks for the market at the moment of the click, so a table set after construction is used.
    // Without a table the rule answers false.
    connect(PopupMenuFund_->addAction(QStringLiteral("开放基金")), &QAction::triggered, this, [this] {
        QuickCheckBy([this](std::int32_t number, bool) {
            return table_ && table_->GetMarket(table_->InnerCodeOfNumber(number)) == kOpenFundMarket;
        }, true);
    });
    // Only the starting menu; SetInnerCode switches to the one that suits a share or a fund.
    btnStockSelAll_->setMenu(PopupMenuStock_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBoxBoard_);
    layout->addWidget(GroupBoxAddStock_);
    layout->addWidget(GroupBoxStockList_, 1);

    // Inverting can push the selection over the limit, so it warns; clearing only lowers the count
    // and does not. The locked reference stays checked in both cases.
    connect(btnStockSelRever_, &QPushButton::clicked, this, [this] { QuickCheckBy([](std::int32_t, bool checked) { return !checked; }, true); });
    connect(btnStockClear_, &QPushButton::clicked, this, [this] { QuickCheckBy([](std::int32_t, bool) { return false; }, false); });
    connect(CheckListStock_, &QListView::clicked, this, [this](const QModelIndex& index) { items_->UserToggle(index.row()); });
    // Warns only when the click set a check. While the user unchecks entries to get back under the
    // limit, no message interrupts.
    items_->OnUserCheck = [this](int, bool checked) { RefreshSelectionCount(checked); };
    // `activated` comes from the user's choice only, so the setCurrentIndex calls inside
    // ChooseBoard do not start it again.
    connect(ComboBoard_, &QComboBox::activated, this, &TSecurityList::ChooseBoard);
    connect(btnAllBoard_, &QPushButton::clicked, this, &TSecurityList::PickFromBoards);
    connect(btnAddStock_, &QPushButton::clicked, this, &TSecurityList::AddTyped);
    // Enter in the box and the add button share one path, so both give the same message when
    // nothing matches.
    ComboStock_->OnEnter = [this] { AddTyped(); };
    ComboStock_->Matcher = [this](const QString& text) { return SearchSecurities(text); };
    // Gives the label its text before a security is set; the empty list needs no warning.
    RefreshSelectionCount(false);
}

TSecurityList::~TSecurityList() = default;

// The catalogue gets the same table, so both resolve securities alike. The list is not refreshed
// here: call SetInnerCode afterwards, since without a table it finds neither name nor kind and the
// list stays empty.
void TSecurityList::SetTickerbook(std::shared_ptr<common::ITickerbook> table) {
    table_ = std::move(table);
    catalogue_->SetTickerbook(table_);
}

// Makes another security the reference and starts the list afresh, dropping what was gathered. The
// board box is not refilled here; FillBoards reads the new number and kind and so has to follow.
void TSecurityList::SetInnerCode(std::int64_t innerCode) {
    // Cleared first, so an unknown code does not keep the name and number of the previous
    // reference.
    name_.clear();
    number_ = 0;
    std::uint8_t kind = 0;
    if (table_) {
        common::TTickerbookItem item;
        const int index = table_->IndexOf(innerCode);
        if (index >= 0 && table_->GetItem(index, item)) {
            name_ = TChildBaseFrame::ConvertText(item.name);
            if (OnSecurityName) OnSecurityName(name_);
        }
        kind = table_->GetKind(innerCode);
        number_ = SecurityNumber(*table_, innerCode);
    }
    // The kind decides the word used in titles and messages, the quick-check menu, which boards
    // are offered and what the search looks for.
    if (kind == common::kKindAShare || kind == common::kKindBShare) {
        kind_ = TReferenceKind::Stock;
        kindWord_ = QStringLiteral("股票");
        btnStockSelAll_->setMenu(PopupMenuStock_);
    } else if (kind == common::kKindFund) {
        kind_ = TReferenceKind::Fund;
        kindWord_ = QStringLiteral("基金");
        btnStockSelAll_->setMenu(PopupMenuFund_);
    } else {
        kind_ = TReferenceKind::Other;
        kindWord_.clear();
    }
    GroupBoxAddStock_->setTitle(QStringLiteral("手工添加%1代码或拼音").arg(kindWord_));
    GroupBoxStockList_->setTitle(kindWord_ + QStringLiteral("列表"));
    items_->Clear();
    // AddSecurity compares with `number_` to recognise the reference, so the number must be set
    // before this call. An unknown security has number 0 and adds nothing.
    AddSecurity(number_, name_);
    RefreshSelectionCount(true);
}

// Returns the row of the security, or -1 when it has no number or no name. One that is already
// listed keeps its row and its check. The reference goes in at row 0, checked and locked; others
// are appended unchecked.
int TSecurityList::AddSecurity(std::int32_t number, const QString& name) {
    if (number < 1 || name.trimmed().isEmpty()) return -1;
    const int listed = items_->IndexOfNumber(number);
    if (listed >= 0) return listed;
    if (number == number_) {
        items_->Insert(0, {name, number}, true, true);
        return 0;
    }
    items_->Append({name, number});
    return items_->Count() - 1;
}

// Recomputes the count from the model each time, so it needs no bookkeeping by the callers. `warn`
// decides only about the message; the red colour follows the limit in either case.
void TSecurityList::RefreshSelectionCount(bool warn) {
    const int all = items_->Count();
    const int checked = items_->CheckedCount();
    // Made a text because the last line uses the form of arg that fills two places at once, which
    // takes strings.
    const QString limit = QString::number(params_.Limit);
    countLine_ = QStringLiteral("共%1只%2  已选中%3只").arg(all).arg(kindWord_).arg(checked) +
                 (params_.SelectedCountNamesKind ? kindWord_ : QString()) + QChar(13) +
                 QStringLiteral("最多允许选择%1只%2").arg(limit, kindWord_);
    // The label breaks the line where the count line has its carriage return.
    lblStockList_->setText(QString(countLine_).replace(QChar(13), QChar('\n')));
    // The limit itself is still allowed: with a limit of 20, a selection of 20 is within it and 21
    // is over.
    const bool over = checked > params_.Limit;
    QPalette palette = lblStockList_->palette();
    // The normal colour is taken from this widget, not from the label, whose own palette may still
    // hold the red of the last call.
    palette.setColor(QPalette::WindowText, over ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    lblStockList_->setPalette(palette);
    if (over && warn)
        ViewerServices().message(this, QStringLiteral("您选择了过多的") + kindWord_,
                                 QStringLiteral("已选中%1只%2").arg(checked).arg(kindWord_) + QChar(13) +
                                     QStringLiteral("最多允许选择%1只").arg(limit) + QChar(13) +
                                     QStringLiteral("请手动删减多余的") + kindWord_,
                                 false);
}

bool TSecurityList::SelectionWithinLimit() const { return items_->CheckedCount() <= params_.Limit; }

QString TSecurityList::LimitMessage() const {
    return QStringLiteral("您选择了过多的%1，请确认选择数量在%2只以下").arg(kindWord_).arg(params_.Limit);
}

// Numbers come in list order. The reference, when listed, is in row 0 and checked, so its number
// comes first.
std::vector<std::int32_t> TSecurityList::CheckedNumbers() const {
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Checked(i)) numbers.push_back(items_->Entry(i).Number);
    return numbers;
}

// Runs for the box on the release of a key. The kind of the reference limits the result, so shares
// are not offered beside a fund; with no table or another kind there are no matches.
TSecurityEntries TSecurityList::SearchSecurities(const QString& text) const {
    if (!table_) return {};
    using namespace common;
    const std::string typed = text.toStdString();
    switch (kind_) {
    case TReferenceKind::Stock:
        // The warrant kinds widen the search, but the second list keeps only items that are A or B
        // shares themselves. The qualified name is needed because this member hides the free
        // function.
        return corvane::SearchSecurities(*table_, typed, {kKindAShare, kKindBShare, kKindCallWarrant, kKindPutWarrant},
                                         {kKindAShare, kKindBShare});
    case TReferenceKind::Fund: return corvane::SearchSecurities(*table_, typed, {kKindFund});
    case TReferenceKind::Other: break;
    }
    return {};
}

// Looks only in the menu now attached. "全选" is in both menus, so the kind of the reference decides
// which action is returned; a text of the other menu gives null.
QAction* TSecurityList::QuickCheck(const QString& text) const {
    for (QAction* action : btnStockSelAll_->menu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

std::uint8_t TSecurityList::KindOfNumber(std::int32_t number) const {
    return table_ ? table_->GetKind(table_->InnerCodeOfNumber(number)) : 0;
}

// Translates rows to security numbers for the rule and refreshes the count once at the end, not
// per entry. CheckEach skips the locked reference, so no rule can uncheck it.
void TSecurityList::QuickCheckBy(const std::function<bool(std::int32_t number, bool checked)>& rule, bool warn) {
    items_->CheckEach([&](int row, bool checked) { return rule(items_->Entry(row).Number, checked); });
    RefreshSelectionCount(warn);
}

// Lists the boards for the current reference: for a stock, the catalogue paths that contain it;
// for a fund, the whole fund catalogue. For another kind the box is emptied.
void TSecurityList::FillBoards() {
    if (!catalogue_) return;
    GroupBoxBoard_->setEnabled(false);
    std::vector<TBoardRows::TRow> rows;
    if (kind_ == TReferenceKind::Stock) {
        f10::TModulInfos paths;
        catalogue_->GetStockCatalogPaths(number_, kSecurityListShareCatalogue, paths);
        for (const f10::TModulInfo& path : paths) {
            // Ids and names are read side by side, so only the levels present in both are used.
            const std::size_t levels = std::min(path.CatalogIds.size(), path.CatalogNames.size());
            // The last element of a path is its top category. Paths without levels and those under
            // the concept boards are skipped whole.
            if (levels == 0 || TChildBaseFrame::ConvertText(path.CatalogNames[levels - 1]) == kConceptBoards) continue;
            for (std::size_t depth = 0; depth < levels; ++depth) {
                // A path runs from the board up to its category, while the box shows the category
                // first. With three levels, depths 0, 1 and 2 take positions 2, 1 and 0.
                const std::size_t at = levels - 1 - depth;
                rows.push_back(
                    {static_cast<std::int32_t>(path.CatalogIds[at]), static_cast<int>(depth), path.CatalogNames[at]});
            }
        }
    } else if (kind_ == TReferenceKind::Fund) {
        for (std::uint32_t at : catalogue_->CatalogPositions(0, kFundCatalogue)) {
            const common::TCatalogHead head = catalogue_->CatalogHead(at);
            // Catalogue levels count from 1 and the box from 0: level 3 becomes depth 2. The
            // maximum keeps a level of 0 from giving a negative depth.
            rows.push_back({head.Id, std::max(0, head.Level - 1), catalogue_->CatalogName(at)});
        }
    }
    boardRows_->Set(std::move(rows));
    // No board is preselected, as the list still holds what the user gathered and not a board's
    // members.
    ComboBoard_->setCurrentIndex(-1);
    GroupBoxBoard_->setEnabled(true);
    if (!toldCuts_) {
        // Set before the call, so the catalogue's cuts are told once for this widget, however
        // often the boards are filled.
        toldCuts_ = true;
        TellCatalogueCuts(this, *catalogue_);
    }
}

// Moves from a stock's category to a board next to it, then loads that board. With rows "A", " b",
// "C", " d", a click on "C" selects and loads " d". For funds the loop does not run, so an entry
// of whatever level is loaded.
void TSecurityList::ChooseBoard(int index) {
    const int count = ComboBoard_->count();
    if (!catalogue_ || index < 0 || index >= count) return;
    // A category of a stock's boards is not a choice: the next entry is taken (the previous one for
    // the last). When only categories can be reached that way, nothing is loaded.
    int at = index;
    // Stops the walk from going back and forth between categories. If the last two rows are
    // categories, a click on the first goes to the last, then back to a visited row, and ends
    // there.
    std::vector<bool> visited(static_cast<std::size_t>(count), false);
    while (kind_ == TReferenceKind::Stock && IndentOf(ComboBoard_->itemText(at)) == 0) {
        visited[static_cast<std::size_t>(at)] = true;
        const int next = at + 1 < count ? at + 1 : at - 1;
        // A single category has no row before or after it and gives -1. The box then shows the
        // clicked entry again and the list stays as it was.
        if (next < 0 || visited[static_cast<std::size_t>(next)]) {
            ComboBoard_->setCurrentIndex(index);
            return;
        }
        at = next;
    }
    ComboBoard_->setCurrentIndex(at);
    LoadBoard(ComboBoard_->itemData(at).toInt());
}

// Replaces the list by the reference and the members of one board. What was gathered before is
// dropped; the new members come in unchecked, leaving the choice to the user.
void TSecurityList::LoadBoard(std::int32_t catalogId) {
    items_->Clear();
    AddSecurity(number_, name_);
    for (QGroupBox* group : {GroupBoxAddStock_, GroupBoxStockList_, GroupBoxBoard_}) group->setEnabled(false);
    // The destructor enables the groups again however the function is left, also when reading the
    // catalogue throws.
    struct TEnableAgain {
        TSecurityList* list;
        ~TEnableAgain() {
            for (QGroupBox* group : {list->GroupBoxAddStock_, list->GroupBoxStockList_, list->GroupBoxBoard_})
                group->setEnabled(true);
        }
    } enableAgain{this};
    f10::TStocks stocks;
    catalogue_->GetCatalogStocks(catalogId, kind_ == TReferenceKind::Fund ? kFundCatalogue : kSecurityListShareCatalogue, stocks);
    // The members go in as one insertion, whatever the board's size.
    TSecurityEntries members;
    members.reserve(stocks.size());
    // Starts with the reference's number, so the reference cannot appear a second time as an
    // ordinary, unlocked member.
    std::unordered_set<std::int32_t> listed{number_};
    for (const f10::TCatalogStock& stock : stocks) {
        const QString name = TChildBaseFrame::ConvertText(stock.Name);
        if (stock.Number < 1 || name.trimmed().isEmpty()) continue;
        if (stock.Number == number_) {
            AddSecurity(stock.Number, name);  // the reference, when the table had no name for it
            continue;
        }
        // A security that the board names twice is taken once, at its first place. The set spares
        // a search through the list for each member.
        if (listed.insert(stock.Number).second) members.push_back({name, stock.Number});
    }
    items_->AppendAll(members);
    RefreshSelectionCount(true);
}

// Adds the chosen entry of the box to the list and checks it. With no entry current, that is the
// first match, so a code or pinyin can be typed and entered without opening the list.
void TSecurityList::AddTyped() {
    const TSecurityEntry chosen = ComboStock_->Chosen();
    if (chosen.Number == 0) {
        // Nothing matches what was typed: say so and keep the text for correcting it.
        const QString typed = ComboStock_->currentText().trimmed();
        // Enter in an empty box is no mistake worth a message.
        if (typed.isEmpty()) return;
        ViewerServices().message(this, QStringLiteral("系统提示"),
                                 QStringLiteral("找不到代码或拼音为“%1”的%2，请检查后重新输入")
                                     .arg(typed, kindWord_.isEmpty() ? QStringLiteral("证券") : kindWord_),
                                 false);
        ComboStock_->setFocus();
        return;
    }
    // A security already in the list gives its existing row, so typing it again checks and shows
    // that row instead of adding a second one.
    const int at = AddSecurity(chosen.Number, chosen.Text);
    // A security that cannot be added checks and selects nothing.
    if (at >= 0) {
        // Has no effect on the reference, which is locked and already checked.
        items_->SetChecked(at, true);
        CheckListStock_->setCurrentIndex(items_->index(at));
    }
    RefreshSelectionCount(true);
    // Emptied only after an attempt with a real entry, and the focus goes back to the box, so the
    // next code can be typed at once.
    ComboStock_->Empty();
    ComboStock_->setFocus();
}

// Lets the user pick from the boards in a dialog of its own and appends the result. Unlike
// LoadBoard, it keeps the present list and its checks.
void TSecurityList::PickFromBoards() {
    TfrmAddOtherStock picker(this);
    // Follows the reference's kind, so the dialog offers the same sort of security as the list;
    // for another kind it offers shares, funds and indexes together.
    picker.ListKinds = kind_ == TReferenceKind::Stock ? plShares
                       : kind_ == TReferenceKind::Fund ? plFunds
                                                       : plShares | plFunds | plIndexes;
    picker.SetTickerbook(table_);
    // The picker hands over its securities one by one; they go into the list as one insertion.
    std::vector<std::pair<std::int32_t, QString>> chosen;
    // Only collects. The name is converted at once, and the list is touched after the dialog has
    // returned.
    picker.OnAddSecurity = [&chosen](std::int32_t number, const std::string& name) {
        chosen.emplace_back(number, TChildBaseFrame::ConvertText(name));
    };
    picker.ShowModal();
    TSecurityEntries added;
    std::unordered_set<std::int32_t> listed;
    // Numbers already listed are noted first, so picking them again adds nothing and leaves their
    // checks alone.
    for (int i = 0; i < items_->Count(); ++i) listed.insert(items_->Entry(i).Number);
    for (const auto& [number, name] : chosen) {
        if (number < 1 || name.trimmed().isEmpty()) continue;
        // The reference goes through AddSecurity, which locks it in row 0; appended with the
        // others it would be an ordinary, unchecked entry.
        if (number == number_) {
            AddSecurity(number, name);
            listed.insert(number);
            continue;
        }
        if (listed.insert(number).second) added.push_back({name, number});
    }
    items_->AppendAll(added);
    // The appended securities are unchecked, so they cannot take the selection over the limit and
    // no warning is needed.
    RefreshSelectionCount(false);
}

}  // namespace corvane
