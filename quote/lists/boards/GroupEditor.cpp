// The two group editors: one dialog whose group controls the own-stock editor hides.
#include "quote/lists/boards/GroupEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "platform/GbText.h"

namespace velmora {
namespace {

// Runs a modal-style dialog that edits groups of securities in memory and writes them to a file
// only on confirmation. The working copy is edit_: the button handlers change it, then FillGroups
// and ShowMembers rebuild the lists from it, so the widgets hold no data of their own beyond the
// code kept on each member row. Both kinds of editor share every control and handler; the
// own-stock kind hides the group controls, yet the hidden group list still carries the current
// group. Confirm needs the file to have loaded as writable, and cancelling simply drops edit_.
constexpr int kCodeRole = Qt::UserRole;

}  // namespace

// Later initialisers read links_, not the parameter, because links has already been moved from;
// this relies on links_ being declared before allModel_ in the class.
TfrmGroupEditor::TfrmGroupEditor(TGroupKind kind, TGroupEditorLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      kind_(kind),
      links_(std::move(links)),
      edit_(kind),
      groupLabel_(new QLabel(QStringLiteral("板块名称"), this)),
      memberLabel_(new QLabel(QStringLiteral("包含股票"), this)),
      allLabel_(new QLabel(QStringLiteral("所有股票"), this)),
      groups_(new QListWidget(this)),
      members_(new QListWidget(this)),
      all_(new QTableView(this)),
      allModel_(new TSecurityListModel(links_.codeTable, this)),
      search_(new QLineEdit(this)),
      add_(new QPushButton(QStringLiteral("<< 加入"), this)),
      remove_(new QPushButton(QStringLiteral("删除 >>"), this)),
      newGroup_(new QPushButton(QStringLiteral("新增"), this)),
      deleteGroup_(new QPushButton(QStringLiteral("删除"), this)),
      rename_(new QPushButton(QStringLiteral("重命名"), this)),
      ok_(new QPushButton(kind == TGroupKind::CustomBoards ? QStringLiteral("确定(&O)") : QStringLiteral("确定"), this)),
      cancel_(new QPushButton(kind == TGroupKind::CustomBoards ? QStringLiteral("取消(&C)") : QStringLiteral("取消"), this)) {
    const bool boards = kind_ == TGroupKind::CustomBoards;
    setWindowTitle(boards ? QStringLiteral("板块管理") : QStringLiteral("自选股管理"));
    // The controls are placed by absolute coordinates in PlaceControls, so the size is fixed to
    // match them.
    setFixedSize(boards ? kBoardEditorSize : kOwnStockEditorSize);
    members_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    groups_->setSelectionMode(QAbstractItemView::SingleSelection);
    all_->setModel(allModel_);
    all_->setSelectionBehavior(QAbstractItemView::SelectRows);
    all_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    all_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    all_->verticalHeader()->hide();
    all_->verticalHeader()->setDefaultSectionSize(18);
    // The code column keeps its width; the name column takes what is left beside the scroll bar.
    all_->setColumnWidth(0, 56);
    all_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    all_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    all_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filters catch Enter before the table or the search box handles it; see eventFilter.
    all_->installEventFilter(this);
    search_->installEventFilter(this);
    // An auto-default button in a QDialog is pressed by Enter. Switching that off lets Enter in
    // the search box or the list do its own work instead of firing a button.
    for (QPushButton* button : {add_, remove_, newGroup_, deleteGroup_, rename_, ok_, cancel_}) button->setAutoDefault(false);
    groupLabel_->setVisible(boards);
    groups_->setVisible(boards);
    newGroup_->setVisible(boards);
    deleteGroup_->setVisible(boards);
    rename_->setVisible(boards);
    PlaceControls();

    connect(add_, &QPushButton::clicked, this, &TfrmGroupEditor::AddSelected);
    connect(remove_, &QPushButton::clicked, this, &TfrmGroupEditor::RemoveSelected);
    connect(newGroup_, &QPushButton::clicked, this, &TfrmGroupEditor::NewGroup);
    connect(deleteGroup_, &QPushButton::clicked, this, &TfrmGroupEditor::DeleteGroup);
    connect(rename_, &QPushButton::clicked, this, &TfrmGroupEditor::RenameGroup);
    connect(ok_, &QPushButton::clicked, this, &TfrmGroupEditor::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Fires when the user picks another group. FillGroups blocks this signal and calls ShowMembers
    // itself.
    connect(groups_, &QListWidget::currentRowChanged, this, [this](int) { ShowMembers(); });
    connect(all_, &QTableView::doubleClicked, this, [this] { AddSelected(); });
    connect(members_, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    connect(search_, &QLineEdit::textChanged, this, &TfrmGroupEditor::SearchChanged);

    allModel_->Filter({}, true);
    // Loading comes before FillGroups, which reads the groups from edit_ and selects the first one
    // if there is one.
    edit_.Load(links_.file);
    FillGroups(0);
}

// The two layouts must fit kBoardEditorSize and kOwnStockEditorSize. The own-stock layout sets no
// geometry for the group controls because the constructor has hidden them.
void TfrmGroupEditor::PlaceControls() {
    if (kind_ == TGroupKind::CustomBoards) {
        groupLabel_->setGeometry(8, 6, 130, 18);
        groups_->setGeometry(8, 26, 130, 250);
        memberLabel_->setGeometry(146, 6, 130, 18);
        members_->setGeometry(146, 26, 130, 250);
        add_->setGeometry(284, 80, 80, 25);
        remove_->setGeometry(284, 115, 80, 25);
        allLabel_->setGeometry(372, 6, 138, 18);
        search_->setGeometry(372, 26, 138, 22);
        all_->setGeometry(372, 52, 138, 224);
        newGroup_->setGeometry(8, 288, 60, 25);
        deleteGroup_->setGeometry(74, 288, 60, 25);
        rename_->setGeometry(140, 288, 60, 25);
        ok_->setGeometry(340, 288, 80, 25);
        cancel_->setGeometry(428, 288, 80, 25);
    } else {
        memberLabel_->setGeometry(8, 6, 130, 18);
        members_->setGeometry(8, 26, 130, 240);
        add_->setGeometry(146, 80, 80, 25);
        remove_->setGeometry(146, 115, 80, 25);
        // As wide as the board editor's list: a name of four characters reads whole beside the code.
        allLabel_->setGeometry(234, 6, 138, 18);
        search_->setGeometry(234, 26, 138, 22);
        all_->setGeometry(234, 52, 138, 214);
        ok_->setGeometry(202, 276, 80, 25);
        cancel_->setGeometry(292, 276, 80, 25);
    }
}

void TfrmGroupEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (kind_ == TGroupKind::OwnStocks) search_->setFocus();
    // The flag keeps the notice to once per dialog, even if the dialog is hidden and shown again.
    if (!edit_.Writable() && !toldUnreadable_) {
        toldUnreadable_ = true;
        // A zero timer puts the message off until control is back in the event loop, so it does
        // not interrupt the show event. With this as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            links_.inform(QStringLiteral("文件无法读取，确定时不会覆盖它：") +
                          QString::fromStdString(links_.file.filename().string()));
        });
    }
}

// Enter in the search box goes to the list; in the own-stock editor Enter in the list adds.
bool TfrmGroupEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == search_) {
            all_->setFocus();
            // A current row left from earlier is kept. Otherwise the first match is selected, so
            // in the own-stock editor typing a code and pressing Enter twice adds it.
            if (!all_->currentIndex().isValid() && allModel_->rowCount() > 0) all_->selectRow(0);
            return true;
        }
        // In the board editor Enter in the list is not taken here and goes on to the normal
        // handling.
        if (enter && watched == all_ && kind_ == TGroupKind::OwnStocks) {
            AddSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives -1 when there is no current row, which the callers test before using it as an index.
int TfrmGroupEditor::CurrentGroup() const { return groups_->currentRow(); }

// Rebuilds the group list from edit_ and selects the row nearest to the wanted one. After deleting
// row 2 of three groups, two remain and clamp(2, 0, 1) selects row 1.
void TfrmGroupEditor::FillGroups(int current) {
    // Without the block, clearing and filling would emit currentRowChanged and run ShowMembers on
    // a half-built list.
    QSignalBlocker block(groups_);
    groups_->clear();
    for (const TEditGroup& group : edit_.Groups()) groups_->addItem(group.name);
    // The count test is needed for clamp too: with no groups its upper bound would be -1, below
    // the lower bound, which is undefined.
    if (groups_->count() > 0) groups_->setCurrentRow(std::clamp(current, 0, groups_->count() - 1));
    ShowMembers();
}

void TfrmGroupEditor::ShowMembers() {
    // Clearing comes before the group check, so having no current group leaves an empty list
    // rather than the members of the last one.
    members_->clear();
    const int group = CurrentGroup();
    if (group < 0 || group >= static_cast<int>(edit_.Groups().size())) return;
    const TEditGroup& shown = edit_.Groups()[static_cast<std::size_t>(group)];
    if (kind_ == TGroupKind::CustomBoards) memberLabel_->setText(shown.name + QStringLiteral(" 所含股票"));
    for (std::int64_t code : shown.members) {
        // Passing members_ as parent appends the item and gives the list ownership. The text is
        // only for display and may be empty for a code the table does not know; the code stored
        // under kCodeRole is what RemoveSelected uses.
        auto* row = new QListWidgetItem(SecurityName(links_.codeTable.get(), code), members_);
        row->setData(kCodeRole, QVariant::fromValue<qlonglong>(code));
    }
}

// The model keeps its code texts in GB encoding, so the typed text is converted before it is
// compared. The own-stock editor stays limited to the stock-like classes while searching; the
// board editor searches all classes.
void TfrmGroupEditor::SearchChanged(const QString& text) {
    allModel_->Filter(platform::Utf8ToGb(text.toStdString()), kind_ == TGroupKind::OwnStocks);
}

void TfrmGroupEditor::SelectInAllList(const std::vector<std::int64_t>& codes) {
    all_->clearSelection();
    for (std::int64_t code : codes) {
        const int row = allModel_->RowOf(code);
        // Codes that the current filter hides have no row and are skipped. Select adds to what is
        // already selected, and Rows extends it over both columns, which selectedRows in
        // AddSelected requires.
        if (row >= 0) all_->selectionModel()->select(allModel_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TfrmGroupEditor::AddSelected() {
    if (kind_ == TGroupKind::OwnStocks) groups_->setFocus();
    std::vector<std::int64_t> codes;
    // The codes are collected before anything else changes, because clearing the search below
    // resets the model and with it the selection.
    for (const QModelIndex& index : all_->selectionModel()->selectedRows()) codes.push_back(allModel_->CodeAt(index.row()));
    const int group = CurrentGroup();
    // A board must exist before it can take members. The own-stock editor goes on even without a
    // group, since AddMembers may create the first one.
    if (kind_ == TGroupKind::CustomBoards && edit_.Groups().empty()) return;
    // An empty answer means the codes were accepted; otherwise it is the text to show, and the
    // selection stays for another try.
    const QString refused = edit_.AddMembers(group, codes);
    if (!refused.isEmpty()) {
        links_.inform(refused);
        return;
    }
    if (group < 0) FillGroups(0);  // the own stocks' first group may just have been made
    ShowMembers();
    if (kind_ == TGroupKind::OwnStocks && !codes.empty()) {
        // Clearing a non-empty box emits textChanged, which runs the filter again through
        // SearchChanged. The focus then returns to the box, ready for the next code.
        search_->clear();  // lists every security again
        search_->setFocus();
    }
}

void TfrmGroupEditor::RemoveSelected() {
    std::vector<std::int64_t> codes;
    // The codes are copied out first, because ShowMembers deletes the row items these pointers
    // refer to.
    for (const QListWidgetItem* row : members_->selectedItems()) codes.push_back(row->data(kCodeRole).toLongLong());
    if (codes.empty()) return;
    if (kind_ == TGroupKind::CustomBoards && CurrentGroup() < 0) return;
    edit_.RemoveMembers(CurrentGroup(), codes);
    ShowMembers();
}

void TfrmGroupEditor::NewGroup() {
    // The own-stock path asks for no name and applies no limit; it adds a group under a fixed name
    // and selects the last row.
    if (kind_ == TGroupKind::OwnStocks) {
        edit_.AddGroup(QStringLiteral("自选股"));
        FillGroups(static_cast<int>(edit_.Groups().size()) - 1);
        return;
    }
    // The limit is tested before the input box opens, so the user does not type a name that cannot
    // be used.
    if (static_cast<int>(edit_.Groups().size()) >= TGroupEdit::kMaxBoards) {
        links_.inform(QStringLiteral("抱歉，自定义板块不能超过10个"));
        return;
    }
    // The prompt suggests a name numbered by the present count: with three boards it ends in 3. No
    // value means the user cancelled, which differs from an empty name, as that still goes to
    // AddGroup.
    const std::optional<QString> name =
        links_.input(QStringLiteral("新增板块名称"),
                     QStringLiteral("请输入新的板块名称，如:自定义板块%1").arg(edit_.Groups().size()), QString());
    if (!name) return;
    const QString refused = edit_.AddGroup(*name);
    if (!refused.isEmpty()) {
        links_.inform(refused);
        return;
    }
    FillGroups(static_cast<int>(edit_.Groups().size()) - 1);
}

void TfrmGroupEditor::RenameGroup() {
    const int group = CurrentGroup();
    if (group < 0) return;
    const bool boards = kind_ == TGroupKind::CustomBoards;
    // The present name is offered as the starting value. A refused name leaves both edit_ and the
    // list as they were.
    const std::optional<QString> name =
        links_.input(boards ? QStringLiteral("修改板块名称") : QStringLiteral("修改自选股描述"),
                     boards ? QString() : QStringLiteral("提示"), edit_.Groups()[static_cast<std::size_t>(group)].name);
    if (!name) return;
    const QString refused = edit_.RenameGroup(group, *name);
    if (!refused.isEmpty()) {
        links_.inform(refused);
        return;
    }
    FillGroups(group);
}

void TfrmGroupEditor::DeleteGroup() {
    const int group = CurrentGroup();
    if (group < 0) return;
    if (!links_.confirm(kind_ == TGroupKind::CustomBoards ? QStringLiteral("是否删除此类板块")
                                                          : QStringLiteral("是否删除自选股")))
        return;
    edit_.DeleteGroup(group);
    // The same row number now selects the group that followed the deleted one, or the new last
    // group if the last was deleted.
    FillGroups(group);
}

void TfrmGroupEditor::Confirm() {
    // Writing edit_ after a failed read would replace the user's file with incomplete data, so
    // nothing is saved and the dialog stays open.
    if (!edit_.Writable()) {
        links_.inform(QStringLiteral("文件无法读取，没有保存，原文件保持不变：") +
                      QString::fromStdString(links_.file.filename().string()));
        return;
    }
    // A failed save also keeps the dialog open with the edits intact, so the user can try again.
    if (!TCustomStockFile::SaveToFile(links_.file, edit_.ToData())) {
        links_.inform(QStringLiteral("文件无法保存：") + QString::fromStdString(links_.file.filename().string()));
        return;
    }
    accept();
    // The callback runs only after a successful write and once the dialog has been accepted. It
    // may be left empty; inform, confirm and input are called without such a check and must be
    // set.
    if (links_.saved) links_.saved();
}

}  // namespace velmora
