// The security list of the compare and trend dialogs: the reference security and the securities
// the user adds by typing, from one of the reference's boards or through the security picker,
// with the count of the checked ones against the dialog's limit.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Tickerbook.h"
#include "fundamentals/analysis/SecurityItems.h"
#include "fundamentals/core/BoardCatalogue.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;

namespace corvane {

class TBoardRows;

// What differs between the dialogs that use the list.
struct TSecurityListParams {
    int Limit = 200;  // checked entries a run may take, the reference included
    // The count line's selected part carries the kind word ("已选中3只股票") or not ("已选中3只").
    bool SelectedCountNamesKind = true;
    // Escape puts the focus on the typing box.
    bool EscapeFocusesBox = false;
};

// The reference security's kind: what can be added and which quick checks apply.
enum class TReferenceKind { Stock, Fund, Other };

class TSecurityList : public QWidget {
public:
    explicit TSecurityList(const TSecurityListParams& params, QWidget* parent = nullptr);
    ~TSecurityList() override;

    // Keeps the table and hands it to the board catalogue.
    void SetTickerbook(std::shared_ptr<common::ITickerbook> table);
    // The reference security: its name, kind, captions, and the list with it alone.
    void SetInnerCode(std::int64_t innerCode);
    // The reference's boards in the board box; run when the dialog is shown.
    void FillBoards();
    // Adds a security unchecked (the reference: at the top, checked, locked); the entry's index,
    // the existing one when listed, -1 for a number below 1 or a blank name.
    int AddSecurity(std::int32_t number, const QString& name);
    void RefreshSelectionCount(bool warn);
    bool SelectionWithinLimit() const;
    // "共N只股票  已选中M只股票", a carriage return, "最多允许选择200只股票" (the label shows two lines).
    QString CountLine() const { return countLine_; }

    // What the dialog reads: the kind word, the limit message, the checked numbers in list order.
    QString KindWord() const { return kindWord_; }
    TReferenceKind Kind() const { return kind_; }
    QString LimitMessage() const;
    std::vector<std::int32_t> CheckedNumbers() const;
    // The reference's display name (empty when the table does not know it).
    QString ReferenceName() const { return name_; }
    std::int32_t ReferenceNumber() const { return number_; }
    // The matches of a typed text for the reference's kind.
    TSecurityEntries SearchSecurities(const QString& text) const;

    // Told when the reference's name is set (the dialogs put it into their captions).
    std::function<void(const QString& name)> OnSecurityName;

    // The controls, for the dialogs' tests.
    TSecurityItems* Items() const { return items_; }
    QListView* CheckList() const { return CheckListStock_; }
    QComboBox* BoardBox() const { return ComboBoard_; }
    TSecurityCombo* TypingBox() const { return ComboStock_; }
    QLabel* CountLabel() const { return lblStockList_; }
    QPushButton* AddButton() const { return btnAddStock_; }
    QPushButton* AllBoardsButton() const { return btnAllBoard_; }
    QToolButton* SelectButton() const { return btnStockSelAll_; }
    QPushButton* InvertButton() const { return btnStockSelRever_; }
    QPushButton* ClearButton() const { return btnStockClear_; }
    QGroupBox* BoardGroup() const { return GroupBoxBoard_; }
    QGroupBox* AddGroup() const { return GroupBoxAddStock_; }
    QGroupBox* ListGroup() const { return GroupBoxStockList_; }
    // The quick checks by their texts ("全选", "A股", "B股", "封闭基金", "开放基金").
    QAction* QuickCheck(const QString& text) const;
    // A choice of a board entry, as the user's choice in the box runs it.
    void ChooseBoard(int index);
    // "添加": the typing box's chosen entry into the list, checked.
    void AddTyped();
    // "全部板块": the security picker, its securities appended unchecked.
    void PickFromBoards();

private:
    void LoadBoard(std::int32_t catalogId);
    void QuickCheckBy(const std::function<bool(std::int32_t number, bool checked)>& rule, bool warn);
    std::uint8_t KindOfNumber(std::int32_t number) const;

    TSecurityListParams params_;
    std::shared_ptr<common::ITickerbook> table_;
    std::unique_ptr<f10::TF10ModulAndStock> catalogue_;
    std::int32_t number_ = 0;
    QString name_;
    TReferenceKind kind_ = TReferenceKind::Other;
    QString kindWord_;
    QString countLine_;

    QGroupBox* GroupBoxBoard_;
    QComboBox* ComboBoard_;
    TBoardRows* boardRows_;
    bool toldCuts_ = false;
    QPushButton* btnAllBoard_;
    QGroupBox* GroupBoxAddStock_;
    TSecurityCombo* ComboStock_;
    QPushButton* btnAddStock_;
    QGroupBox* GroupBoxStockList_;
    TSecurityItems* items_;
    QListView* CheckListStock_;
    QToolButton* btnStockSelAll_;
    QPushButton* btnStockSelRever_;
    QPushButton* btnStockClear_;
    QLabel* lblStockList_;
    QMenu* PopupMenuStock_;
    QMenu* PopupMenuFund_;
};

}  // namespace corvane
