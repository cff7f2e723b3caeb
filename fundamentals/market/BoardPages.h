// The board statistics and financial ranking pages: a date list, then one file of rows per date.
#pragma once

#include <QString>
#include <cstdint>

#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/kit/ListPage.h"

class QLabel;

namespace corvane {

class TDateCombo;

using TBoardItem = f10::TDatedReportItem<f10::TIndexBoardData>;
using TFinanceRankItem = f10::TDatedReportItem<f10::TIndexFinanceRankData>;

// The drop-down text of a report date: the year and the period ("2005年报", "2005中报", "2005 08.15").
QString ReportDateText(std::uint32_t date);

// Board statistics of kinds 1-4 (industry, region, concept, main force).
class TIndexBoardFrame : public TListPage {
public:
    TIndexBoardFrame();

    std::optional<TPageFamily> Family() const override { return TPageFamily::Boards; }
    void SetKind(int kind) override;
    void SetInnerCode(std::int64_t innerCode) override;
    int Kind() const { return kind_; }
    TBoardItem* Item() const { return item_; }

private:
    void MakeItem();
    void FillRows(TF10ListView* list);

    int kind_ = 0;
    int itemKind_ = -1;
    TBoardItem* item_ = nullptr;
};

// The financial ranking (module 166): the Shanghai and Shenzhen lists ranked by the indicator
// whose header was clicked (columns 3-10), that column in blue.
class TIndexFinanceFrame : public TChildBaseFrame {
public:
    TIndexFinanceFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    // Shows a ranking file, by the first indicator.
    void ShowRanking(std::shared_ptr<const f10::TIndexFinanceRankData> data);
    // A click on the header of `column` of either list; columns 0-2 change nothing.
    void ChooseColumn(int column);
    int ChosenColumn() const { return chosen_; }
    TF10ListView* Shanghai() const { return TLInfo_SH_; }
    TF10ListView* Shenzhen() const { return TLInfo_SZ_; }
    TDateCombo* DateCombo() const { return ComboDateList_; }
    TFinanceRankItem* Item() const { return item_; }

    static constexpr int kWidth = 860;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillList(TF10ListView* list, const std::vector<f10::TIndexFinanceRank>& rows);
    void Relayout();

    TFinanceRankItem* item_ = nullptr;
    std::shared_ptr<const f10::TIndexFinanceRankData> shown_;
    int chosen_ = 0;
    QWidget* pnlTop1_;
    QLabel* lblTitle_;
    TDateCombo* ComboDateList_;
    QWidget* pnlInfo_;
    TF10ListView* TLInfo_SH_;
    TF10ListView* TLInfo_SZ_;
    QLabel* note_;
};

}  // namespace corvane
