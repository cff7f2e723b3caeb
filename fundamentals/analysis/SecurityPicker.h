// The security picker of the compare and trend dialogs: securities collected from a board of the
// board catalogue, from the lists of one market and class, or by typing a code or pinyin.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Tickerbook.h"
#include "fundamentals/analysis/BoardTreeModel.h"
#include "fundamentals/analysis/SecurityItems.h"
#include "fundamentals/core/BoardCatalogue.h"

class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace corvane {

// Which lists the tree offers (a bit set).
enum TPickerLists : std::uint8_t {
    plShares = 1,   // the board catalogue and the four share lists
    plFunds = 2,    // the two fund lists
    plIndexes = 4,  // the index list
};

// "请选择证券", shown modally by the caller: set ListKinds, then SetTickerbook (which builds the
// tree), then OnAddSecurity. OK hands each chosen security to OnAddSecurity in list order.
class TfrmAddOtherStock : public QDialog {
public:
    explicit TfrmAddOtherStock(QWidget* parent = nullptr);
    ~TfrmAddOtherStock() override;

    std::uint8_t ListKinds = plShares;
    // Number and the name field of its code-table item (GB2312 bytes).
    std::function<void(std::int32_t number, const std::string& name)> OnAddSecurity;

    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    int ShowModal();

    // What the dialog shows and does, for its callers' tests.
    QTreeView* Tree() const { return TVGroups_; }
    TSecurityItems* Members() const { return members_; }
    TSecurityItems* Joined() const { return joined_; }
    QListView* MemberList() const { return listStocks_; }
    QListView* JoinedList() const { return listJoined_; }
    QLabel* CountLabel() const { return lblCount_; }
    TSecurityCombo* TypingBox() const { return ComboStock_; }
    // Lists the members of a tree node as a choice of it would.
    void ChooseNode(const QModelIndex& node);
    // Adds the selected members ("添加 >"), or every member ("添加全部").
    void AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    // Adds a security to the chosen list unless its text is there already.
    void JoinSecurity(std::int32_t number);
    void Confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTree();
    void ListMarketClass(std::uint8_t kind, std::uint8_t market, TSecurityEntries& into) const;
    void TypedEnter();
    // The chosen list's entry of a security: its code and name (both empty when unknown).
    TSecurityEntry JoinedEntry(std::int32_t number) const;

    std::shared_ptr<common::ITickerbook> table_;
    std::unique_ptr<f10::TF10ModulAndStock> catalogue_;
    bool shownOnce_ = false;

    TBoardTreeModel* groups_;
    QTreeView* TVGroups_;
    QListView* listStocks_;
    QListView* listJoined_;
    TSecurityItems* members_;
    TSecurityItems* joined_;
    QLabel* lblCount_;
    TSecurityCombo* ComboStock_;
};

// The folder of the board catalogue files: the program's "System" folder, created when missing.
std::filesystem::path CatalogueFolder();

// Tells the user, once `owner` is up, which catalogue files were read only in part.
void TellCatalogueCuts(QWidget* owner, const f10::TF10ModulAndStock& catalogue);

}  // namespace corvane
