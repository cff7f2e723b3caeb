// The trade rankings, market rankings and new-issue pages: one file per kind, shown from the cache
// at once and replaced by the download.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ListView.h"

class QButtonGroup;
class QLabel;

namespace corvane {

class TF10ListView;

using TTradeItem = f10::TSingleFileItem<f10::TIndexTradeData>;
using TRankItem = f10::TSingleFileItem<f10::TIndexRankData>;
using TNewIssueItem = f10::TSingleFileItem<f10::TIndexNewStockData>;

// The base of the three pages: a title bar, a panel of choices, the lists; the item made for the
// kind shown (each kind has its own folder).
class TRankingPage : public TChildBaseFrame {
public:
    void SetTitle(const QString& title) override;
    void SetInnerCode(std::int64_t innerCode) override;
    int Kind() const { return kind_; }

protected:
    TRankingPage();
    // The kind's folder, file, class and kind (no folder: the page stays empty).
    virtual f10::TModuleFiles FilesOf(int kind) const = 0;
    virtual void MakeItem() = 0;
    virtual void FillPage() = 0;
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    template <typename Item, typename Record>
    Item* NewItem(bool (*hasData)(const Record&), void (*load)(std::span<const std::uint8_t>, Record&)) {
        auto item = f10::MakeItem<Item>(FilesOf(kind_), f10::TRecordDecoder<Record>{load, hasData});
        Item* raw = item.get();
        raw->SetOnDataReady([post = PostHook(kFillMessage)](f10::TF10DataItem&) { post(); });
        SetDataItem(std::move(item));
        if (codeTable_) raw->SetCodeTable(codeTable_.get());
        if (config_) raw->SetConfig(config_.get());
        return raw;
    }
    // Shows `kind`: its row of `kinds` (nullptr for none) gives the module.
    template <typename Table>
    auto ChooseKind(const Table& kinds, int kind) {
        kind_ = kind;
        const auto* row = FindKind(kinds, kind);
        SetModule(row ? row->Module : 0);
        return row;
    }
    // A radio group in the choices panel; a change refills the lists.
    QButtonGroup* AddChoice(const char* name, const QString& caption, const QStringList& entries, int x, int width);
    void PostFill();

    static constexpr std::uint32_t kFillMessage = 1124;
    int kind_ = 0;
    int itemKind_ = -1;
    QWidget* pnlTop1_;
    QLabel* lblTitle_;
    QWidget* pnlInfo_;
    QWidget* pnlTop_;
    QLabel* lblDate_;
};

// The market rankings and new-issue pages: one list under a strip `strip` high (choices or a
// note), the list fitted to its rows and `emptyHeight` high without them.
class TRankingListPage : public TRankingPage {
public:
    TF10ListView* List() const { return TLInfo_; }

protected:
    TRankingListPage(int strip, int emptyHeight) : strip_(strip), emptyHeight_(emptyHeight) {}
    // The list, made where the page's own widgets are made (its place in the focus order).
    void AddList(const std::vector<TColumnPlan>& columns);
    void resizeEvent(QResizeEvent* event) override;

    TF10ListView* TLInfo_ = nullptr;

private:
    const int strip_;
    const int emptyHeight_;
};

// Trade rankings (kinds 1-5): the top and bottom 50 of a market and period.
class TIndexTradeFrame : public TRankingPage {
public:
    TIndexTradeFrame();
    std::optional<TPageFamily> Family() const override { return TPageFamily::TradeRanking; }
    void SetKind(int kind) override;
    TF10ListView* Top() const { return TLTop50_; }
    TF10ListView* Bottom() const { return TLBottom50_; }
    QButtonGroup* Market() const { return rgMarket_; }
    QButtonGroup* Period() const { return rgTime_; }
    // The design column (TTradeColumn) at a list's visual position.
    int ColumnAt(int position) const;

protected:
    f10::TModuleFiles FilesOf(int kind) const override;
    void MakeItem() override;
    void FillPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList(TF10ListView* list, const std::vector<f10::TIndexTrade>& rows);
    TTradeItem* item_ = nullptr;
    QButtonGroup* rgMarket_;
    QButtonGroup* rgTime_;
    TF10ListView* TLTop50_;
    TF10ListView* TLBottom50_;
};

// Market rankings (kinds 1-6): rises or falls in a row, closes at lows or highs, amount jumps.
class TIndexRankFrame : public TRankingListPage {
public:
    TIndexRankFrame();
    std::optional<TPageFamily> Family() const override { return TPageFamily::MarketRanking; }
    void SetKind(int kind) override;
    QButtonGroup* Market() const { return rgMarket_; }

protected:
    f10::TModuleFiles FilesOf(int kind) const override;
    void MakeItem() override;
    void FillPage() override;

private:
    TRankItem* item_ = nullptr;
    QButtonGroup* rgMarket_;
};

// New issues (kind 1) and new listings (kind 2) of the last three months.
class TIndexNewStockFrame : public TRankingListPage {
public:
    TIndexNewStockFrame();
    std::optional<TPageFamily> Family() const override { return TPageFamily::NewStocks; }
    void SetKind(int kind) override;
    QLabel* CutOff() const { return lblDate_; }

protected:
    f10::TModuleFiles FilesOf(int kind) const override;
    void MakeItem() override;
    void FillPage() override;

private:
    TNewIssueItem* item_ = nullptr;
};

}  // namespace corvane
