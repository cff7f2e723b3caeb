// The shared pieces of the security picker and the security list.
#include "fundamentals/analysis/SecurityItems.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "fundamentals/viewer/ChildBaseFrame.h"

namespace corvane {

// Turns code-table items into security numbers, searches the table for typed text, and supplies
// the checkable list model and the typing box that work with the results. A key pressed in the box
// pads and opens the drop-down; its release asks Matcher for securities and swaps them in; Enter,
// in the box or in the open list, ends in OnEnter, and Chosen gives the entry to act on. The model
// changes its rows between the matching begin and end calls and reports new checks with
// dataChanged, so attached views stay in step. Number 0 stands for no security throughout.
std::int32_t SecurityNumberOf(const common::TTickerbookItem& item) {
    const std::string& code = item.code;
    // Six digits at most keep the number below 1,000,000, so the Shenzhen offset cannot run into a
    // code: "000001" gives 1000001 there and 1 elsewhere.
    if (code.empty() || code.size() > 6) return 0;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), n);
    // The end test refuses codes with trailing letters, such as "60000A", which from_chars would
    // otherwise accept as 60000. A leading minus parses too, hence the test for a negative result.
    if (ec != std::errc{} || end != code.data() + code.size() || n < 0) return 0;
    return item.market == common::kMarketShenzhen ? n + 1'000'000 : n;
}

std::int32_t SecurityNumber(const common::ITickerbook& table, std::int64_t innerCode) {
    common::TTickerbookItem item;
    const int index = table.IndexOf(innerCode);
    return index >= 0 && table.GetItem(index, item) ? SecurityNumberOf(item) : 0;
}

// `item` is passed to the table only when the number leads to an index, so callers must look at
// the result before they use it.
bool ItemOfNumber(const common::ITickerbook& table, std::int32_t number, common::TTickerbookItem& item) {
    const int index = table.IndexOf(table.InnerCodeOfNumber(number));
    return index >= 0 && table.GetItem(index, item);
}

TSecurityEntries SearchSecurities(const common::ITickerbook& table, std::string_view text,
                                  std::initializer_list<std::uint8_t> kinds, std::initializer_list<std::uint8_t> keepKinds) {
    TSecurityEntries matches;
    if (text.empty()) return matches;
    // Shared by the searches of the different kinds, so a security found under two kinds is listed
    // once, at its first place.
    std::unordered_set<std::int64_t> seen;
    for (std::uint8_t kind : kinds) {
        // Each kind's answer is a list of its own: joined, the last code of one and the first of
        // the next would run together.
        const std::string found = table.Search(text, kind);
        std::string_view rest = found;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            // A trailing comma leaves an empty rest and ends the loop. An empty piece between two
            // commas fails to parse and is skipped below.
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            std::int64_t innerCode = 0;
            const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), innerCode);
            // The code is entered into `seen` only after it parsed as a whole number. For
            // "12,x,12" the first piece passes, the second fails to parse and the third fails the
            // insertion.
            if (ec != std::errc{} || end != piece.data() + piece.size() || !seen.insert(innerCode).second) continue;
            common::TTickerbookItem item;
            const int index = table.IndexOf(innerCode);
            if (index < 0 || !table.GetItem(index, item)) continue;
            if (keepKinds.size() != 0 && std::find(keepKinds.begin(), keepKinds.end(), item.kind) == keepKinds.end())
                continue;
            // A security without a name could not be added: it is not offered.
            const QString name = TChildBaseFrame::ConvertText(item.name);
            if (name.trimmed().isEmpty()) continue;
            matches.push_back({name, SecurityNumberOf(item)});
        }
    }
    return matches;
}

// --- TSecurityItems ------------------------------------------------------------------------------

TSecurityItems::TSecurityItems(bool checkable, QObject* parent) : QAbstractListModel(parent), checkable_(checkable) {}

// The list is flat: a valid parent is an entry, and entries have no children.
int TSecurityItems::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TSecurityItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    const TRow& row = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.Entry.Text;
    case Qt::UserRole: return row.Entry.Number;
    case Qt::CheckStateRole:
        if (!checkable_) return {};
        return row.Checked ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

// Only this path calls OnUserCheck. Checks set by code through SetChecked or CheckEach do not, so
// a handler can tell the user's clicks from the program's changes.
void TSecurityItems::UserToggle(int row) {
    if (!checkable_ || row < 0 || row >= Count() || Locked(row)) return;
    const bool checked = !Checked(row);
    SetChecked(row, checked);
    if (OnUserCheck) OnUserCheck(row, checked);
}

Qt::ItemFlags TSecurityItems::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (Locked(index.row())) return Qt::NoItemFlags;  // shown disabled: it cannot be changed
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Returns the first row with this number, or -1. The scan is linear, so adding many entries with
// one lookup each grows with the square of the list.
int TSecurityItems::IndexOfNumber(std::int32_t number) const {
    for (int i = 0; i < Count(); ++i)
        if (Entry(i).Number == number) return i;
    return -1;
}

int TSecurityItems::IndexOfText(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (Entry(i).Text == text) return i;
    return -1;
}

int TSecurityItems::CheckedCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const TRow& r) { return r.Checked; }));
}

void TSecurityItems::Clear() { Set({}); }

// The new entries start unchecked and unlocked, whatever stood in their rows before; a locked
// entry has to be put back with Insert.
void TSecurityItems::Set(TSecurityEntries entries) {
    beginResetModel();
    entries_.clear();
    entries_.reserve(entries.size());
    for (TSecurityEntry& e : entries) entries_.push_back({std::move(e), false, false});
    endResetModel();
}

void TSecurityItems::Append(const TSecurityEntry& entry, bool checked) {
    beginInsertRows({}, Count(), Count());
    entries_.push_back({entry, checked, false});
    endInsertRows();
}

// The last row given to beginInsertRows is inclusive: four entries added to three rows announce
// rows 3 to 6. An empty span would announce 3 to 2, which Qt does not allow, hence the early
// return.
void TSecurityItems::AppendAll(std::span<const TSecurityEntry> entries) {
    if (entries.empty()) return;
    beginInsertRows({}, Count(), Count() + static_cast<int>(entries.size()) - 1);
    for (const TSecurityEntry& e : entries) entries_.push_back({e, false, false});
    endInsertRows();
}

// A row outside the list is clamped, not refused: 9 in a list of three entries appends at row 3.
// This is the only way to get a locked entry.
void TSecurityItems::Insert(int row, const TSecurityEntry& entry, bool checked, bool locked) {
    row = std::clamp(row, 0, Count());
    beginInsertRows({}, row, row);
    entries_.insert(entries_.begin() + row, TRow{entry, checked, locked});
    endInsertRows();
}

void TSecurityItems::Remove(int row) {
    if (row < 0 || row >= Count()) return;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

// The signal goes out only for a real change. A false result covers a row out of range, a locked
// entry and a check that already had this value.
bool TSecurityItems::SetChecked(int row, bool checked) {
    if (row < 0 || row >= Count()) return false;
    TRow& r = entries_[static_cast<std::size_t>(row)];
    if (r.Locked || r.Checked == checked) return false;
    r.Checked = checked;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::CheckStateRole});
    return true;
}

// `rule` sees the old check, which lets it invert. The checks are written without a signal per row
// and reported once for the whole range, so the views refresh once even for a large list.
void TSecurityItems::CheckEach(const std::function<bool(int row, bool checked)>& rule) {
    for (int i = 0; i < Count(); ++i) {
        TRow& r = entries_[static_cast<std::size_t>(i)];
        if (!r.Locked) r.Checked = rule(i, r.Checked);
    }
    // An empty list has no first or last index to report.
    if (Count() > 0) emit dataChanged(index(0), index(Count() - 1), {Qt::CheckStateRole});
}

// --- TSecurityCombo ------------------------------------------------------------------------------

namespace {

constexpr int kPaddedEntries = 5;

bool IsNavigation(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// setCompleter acts on the text field, so it has to follow setEditable. Without it, Qt's own
// completion would change the text while the user types. NoInsert keeps Enter from adding the
// typed text as an entry.
TSecurityCombo::TSecurityCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(10);
    // The keys come to the box itself (its text field is its focus proxy), and to the list while
    // it is open: typing goes on there, the keys are handed to the box.
    view()->installEventFilter(this);
    // A click outside the open list closes it; on a button of the box's window it also presses it.
    view()->parentWidget()->installEventFilter(this);
}

// KeyUp leaves no entry current, so Enter straight after typing takes the first match.
TSecurityEntry TSecurityCombo::Chosen() const {
    if (count() == 0) return {};
    const int at = currentIndex() >= 0 ? currentIndex() : 0;
    return {itemText(at), itemData(at).toInt()};
}

int TSecurityCombo::EntryOf(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) return i;
    return -1;
}

void TSecurityCombo::Empty() {
    clear();
    clearEditText();
}

// Runs before the key's character reaches the text field. Up and Down are left to the box, and
// Enter returns before the padding, so OnEnter sees the entries as they are.
void TSecurityCombo::KeyDown(int key) {
    if (IsNavigation(key)) return;
    if (IsEnter(key)) {
        if (OnEnter) OnEnter();
        return;
    }
    if (key == Qt::Key_Escape && EscapeFocuses) setFocus();
    // Saved before the padding, because adding the first entry to an empty box overwrites the edit
    // text.
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    const bool padded = count() < kPaddedEntries;
    while (count() < kPaddedEntries) addItem(QStringLiteral(" "), 0);
    if (padded) {
        // Adding to an empty box makes its first entry current and its text the edit text.
        setCurrentIndex(-1);
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    if (hasFocus() && !view()->isVisible()) showPopup();
}

// Replaces the entries by the matches of the trimmed text but puts the text back as typed, blanks
// included. A text equal to an entry keeps the list, so a choice just made is not searched again.
void TSecurityCombo::KeyUp(int key) {
    if (IsNavigation(key) || IsEnter(key) || key == Qt::Key_Escape) return;
    const QString typed = lineEdit()->text();
    const QString text = typed.trimmed();
    if (EntryOf(text) >= 0) return;
    const TSecurityEntries matches = Matcher && !text.isEmpty() ? Matcher(text) : TSecurityEntries{};
    const bool open = view()->isVisible();
    // Entries that are no match go (the blank rows too); new matches are added in found order.
    for (int i = count() - 1; i >= 0; --i)
        if (std::none_of(matches.begin(), matches.end(), [&](const TSecurityEntry& m) { return m.Text == itemText(i); }))
            removeItem(i);
    // Kept entries already stand in their order, so position `i` fits: with matches A, B, C and B
    // still listed, A goes to 0, B is then at 1 and is skipped, and C goes to 2.
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (EntryOf(matches[i].Text) < 0) insertItem(static_cast<int>(i), matches[i].Text, matches[i].Number);
    // No entry may be current while the user types. Clearing the index also clears the edit text,
    // so the typed text is set again afterwards.
    setCurrentIndex(-1);
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(static_cast<int>(typed.size()));
    // The base version is called so that CloseUp does not run: on an empty box it would clear the
    // text the user is still typing.
    if (open && count() == 0) QComboBox::hidePopup();
}

// Settles the choice when the list closes: a text that is an entry stays, otherwise the first
// entry becomes current and its text replaces the typed one.
void TSecurityCombo::CloseUp() {
    if (count() == 0) {
        setCurrentIndex(-1);
        return;
    }
    if (EntryOf(lineEdit()->text().trimmed()) < 0) setCurrentIndex(0);
}

void TSecurityCombo::hidePopup() {
    QComboBox::hidePopup();
    CloseUp();
}

void TSecurityCombo::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    KeyDown(key);
    // Taken here: passed on, Enter would press the dialog's default button and Escape close it.
    if (IsEnter(key) || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TSecurityCombo::keyReleaseEvent(QKeyEvent* event) {
    QComboBox::keyReleaseEvent(event);
    // A held key sends repeated releases; the search waits for the last, real one.
    if (!event->isAutoRepeat()) KeyUp(event->key());
}

// Both pointers are guarded because the button or the list may be deleted before the queued call
// runs. Buttons of other windows and disabled ones are left alone.
void TSecurityCombo::PressButtonUnder(QWidget& list, const QMouseEvent& press) {
    if (list.rect().contains(press.position().toPoint())) return;
    QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(press.globalPosition().toPoint()));
    if (!button || button->window() != window() || !button->isEnabled()) return;
    // Pressed once the list has closed (its close-up chooses the entry the button then takes);
    // the press itself is not replayed, else a platform that replays it would press twice.
    const bool replay = !list.testAttribute(Qt::WA_NoMouseReplay);
    list.setAttribute(Qt::WA_NoMouseReplay);
    QPointer<QWidget> guard = &list;
    // Queued, so the click comes after this press has been handled and the list has closed. The
    // list's replay attribute is put back first, to the value it had.
    QMetaObject::invokeMethod(
        this,
        [button, guard, replay] {
            if (guard) guard->setAttribute(Qt::WA_NoMouseReplay, !replay);
            if (button && button->isEnabled()) button->click();
        },
        Qt::QueuedConnection);
}

bool TSecurityCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->parentWidget() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) PressButtonUnder(*view()->parentWidget(), *press);
        return QComboBox::eventFilter(watched, event);
    }
    if (watched != view() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QComboBox::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    // Enter in the open list takes the entry under the cursor, then adds as in the box.
    if (IsEnter(key)) {
        if (event->type() == QEvent::KeyPress) {
            // The highlighted row is made current before OnEnter, which would otherwise work with
            // the earlier choice. With no highlighted row, Chosen falls back to the first entry.
            if (view()->currentIndex().isValid()) setCurrentIndex(view()->currentIndex().row());
            QComboBox::hidePopup();
            if (OnEnter) OnEnter();
        }
        // The release is swallowed as well, so one Enter counts once.
        return true;
    }
    const bool listKey = IsNavigation(key) || key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (listKey) return QComboBox::eventFilter(watched, event);
    // Other keys go to the box as a copy and run through its key handlers. Returning true keeps
    // the list from using the letters for its own keyboard search.
    QKeyEvent copy(keyEvent->type(), key, keyEvent->modifiers(), keyEvent->text(), keyEvent->isAutoRepeat());
    QCoreApplication::sendEvent(this, &copy);
    return true;
}

}  // namespace corvane
