// What the security picker and the security list of the compare and trend dialogs share: the
// security number of a code-table item, the search by code or pinyin, a list model of securities
// and the typing box.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Tickerbook.h"

class QMouseEvent;

namespace corvane {

// One security as the lists show it: its text and its security number (0: a blank filler row).
struct TSecurityEntry {
    QString Text;
    std::int32_t Number = 0;
    bool operator==(const TSecurityEntry&) const = default;
};
using TSecurityEntries = std::vector<TSecurityEntry>;

// The number the report files and the board catalogue use: the code digits, plus 1,000,000 in
// Shenzhen; 0 for a code that is not one to six digits.
std::int32_t SecurityNumberOf(const common::TTickerbookItem& item);
// The same for an inner code of the table; 0 when the table does not know it.
std::int32_t SecurityNumber(const common::ITickerbook& table, std::int64_t innerCode);
// The code-table item of a security number; false when the table does not know it.
bool ItemOfNumber(const common::ITickerbook& table, std::int32_t number, common::TTickerbookItem& item);

// The code table's matches of a typed text for each kind in turn, in the order it gives them, each
// security once; `keepKinds` (when not empty) keeps only items of those kinds. Pieces that are no
// inner code the table knows, and securities without a name, are skipped. Texts are the display
// names.
TSecurityEntries SearchSecurities(const common::ITickerbook& table, std::string_view text,
                                  std::initializer_list<std::uint8_t> kinds,
                                  std::initializer_list<std::uint8_t> keepKinds = {});

// A list of securities, optionally with check boxes. A locked entry is always checked and cannot be
// changed (the reference security). Whole lists are set in one reset. A click anywhere on an entry
// toggles it (the view calls UserToggle), so the check box itself takes no clicks of its own.
class TSecurityItems : public QAbstractListModel {
public:
    explicit TSecurityItems(bool checkable, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(entries_.size()); }
    const TSecurityEntry& Entry(int row) const { return entries_[static_cast<std::size_t>(row)].Entry; }
    int IndexOfNumber(std::int32_t number) const;
    int IndexOfText(const QString& text) const;
    bool Checked(int row) const { return entries_[static_cast<std::size_t>(row)].Checked; }
    bool Locked(int row) const { return entries_[static_cast<std::size_t>(row)].Locked; }
    int CheckedCount() const;

    void Clear();
    void Set(TSecurityEntries entries);
    void Append(const TSecurityEntry& entry, bool checked = false);
    // Appends many in one step.
    void AppendAll(std::span<const TSecurityEntry> entries);
    void Insert(int row, const TSecurityEntry& entry, bool checked, bool locked);
    void Remove(int row);
    // Sets the check of an entry that is not locked; false when nothing changed.
    bool SetChecked(int row, bool checked);
    // Sets the checks of every unlocked entry at once: `rule` gives the new check of each.
    void CheckEach(const std::function<bool(int row, bool checked)>& rule);

    // The user's click on an entry: toggles it (unless locked) and tells OnUserCheck.
    void UserToggle(int row);
    std::function<void(int row, bool checked)> OnUserCheck;

private:
    struct TRow {
        TSecurityEntry Entry;
        bool Checked = false;
        bool Locked = false;
    };
    bool checkable_;
    std::vector<TRow> entries_;
};

// The typing box: an editable drop-down whose entries are the securities matching the typed code
// or pinyin. A key other than Up, Down and Enter pads the list with blank rows up to five and opens
// it; on its release the entries become the matches of the trimmed text (unless that text is
// itself an entry). Enter runs OnEnter; Escape stays in the box. A click on a button beside the
// open list closes the list and presses the button.
class TSecurityCombo : public QComboBox {
public:
    explicit TSecurityCombo(QWidget* parent = nullptr);

    std::function<TSecurityEntries(const QString& text)> Matcher;
    std::function<void()> OnEnter;
    // Escape puts the focus on the box (it already has it when typing; a caller may move it away).
    bool EscapeFocuses = false;

    // The chosen entry: the current one, or the first when none is current; number 0 when the box
    // has no entry or the chosen one is a blank row.
    TSecurityEntry Chosen() const;
    int EntryOf(const QString& text) const;
    // Entries and text emptied.
    void Empty();
    // The key handlers, as the box runs them on its keys (also those typed in its open list).
    void KeyDown(int key);
    void KeyUp(int key);
    void CloseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hidePopup() override;

private:
    // A press outside the open list on an enabled button of the box's window: the button is
    // clicked after the list has closed.
    void PressButtonUnder(QWidget& list, const QMouseEvent& press);
};

}  // namespace corvane
