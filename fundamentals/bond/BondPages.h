// The government-bond and corporate-bond pages: profile, issue, interest and the related-bond
// lists; the notices page of the five bond families.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "fundamentals/bond/BondPageKit.h"
#include "fundamentals/core/items/BondItems.h"

class QPlainTextEdit;
class QTreeWidget;

namespace corvane {

class TFrameRegistry;
class TNotePanel;

enum class TBondFamily : std::uint8_t { Treasury, Corporate };

// 概况信息 (58 / 67) and 发行资料 (57 / 66).
std::unique_ptr<TBondPage> NewBondProfilePage(TBondFamily family);
std::unique_ptr<TBondPage> NewBondIssuePage(TBondFamily family);

// 付息资料 (59 / 68): the terms with the rate explanation behind a link, and the rate changes.
class TBondInterestPage : public TBondPage {
public:
    explicit TBondInterestPage(TBondFamily family);
    // The floating panel with the rate explanation.
    TNotePanel* Note() const { return note_; }

    static inline const QString kLinkText = QStringLiteral("点击查看");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusMoved(QTreeWidgetItem* row, int column);

    f10::TSingleFileItem<f10::TDebt_GZ_ZQFXData>* item_ = nullptr;
    TNotePanel* note_ = nullptr;
};

// The six related-bond lists (62-64, 71-73): one page with a member table.
struct TBondListMember {
    TModule module;
    TBondFamily family;
    const char* title;           // " 相同发行人 "
    int sortColumn;              // sorted descending by it after each fill
    bool codeConverted;          // the code column through the text conversion
    void (*load)(std::span<const std::uint8_t>, f10::TDebtBondListData&);
};
const std::vector<TBondListMember>& BondListMembers();
std::unique_ptr<TBondPage> NewBondListPage(TModule module);
// The order of two cells of a related-bond list: below 0 when `a` comes first ascending. Columns
// 5, 6 and 8 compare their leading numbers ("2.90%" before "10.00%"), the others their texts
// byte by byte as stored.
int BondListCompare(const QString& a, const QString& b, int column);

// 债券公告 (60, 69, 108, 113, 118): the notices of a bond by kind, the chosen one as text.
class TBondNoticesPage : public TChildBaseFrame {
public:
    explicit TBondNoticesPage(int kind = 0);

    void SetKind(int kind) override;
    bool SameClassAs(const TChildBaseFrame& other) const override {
        return TChildBaseFrame::SameClassAs(other) && other.Module() == Module();
    }
    int Kind() const { return item_->Kind(); }
    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(const std::string& codeText) override;

    TF10ListView* List() const { return list_; }
    QPlainTextEdit* Content() const { return content_; }
    QLabel* Heading() const { return heading_; }
    f10::TBondNoticesItem* Item() const { return item_; }

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillTitleList();
    void ShowDocument();
    void ChooseRow(QTreeWidgetItem* row);

    f10::TBondNoticesItem* item_ = nullptr;
    TF10ListView* list_ = nullptr;
    QPlainTextEdit* content_ = nullptr;
    QLabel* heading_ = nullptr;
};

// Registers the bond and repo pages.
void RegisterBondPages(TFrameRegistry& registry);

}  // namespace corvane
