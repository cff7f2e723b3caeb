// The private-placement window "私募揭秘": shareholders, the stocks they hold, their history.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "quote/hub/info/PrivatePlacementFiles.h"
#include "quote/views/ViewBase.h"

class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class IHubServices;
class TControlCenter;

// What the window shows of the three private-placement files. Texts are GB2312 bytes as stored.
struct TPlacementStockRow {      // a held stock (72-byte item)
    std::string code;
    std::string name;
    float shares = 0;
    float ratio = 0;             // percent
    float amount = 0;            // a ratio in the stock list, yuan in a shareholder's list
};
struct TPlacementHolder {        // a shareholder, or the stock list's entry
    std::string name;
    std::int32_t funds = 0;      // yuan
    std::vector<TPlacementStockRow> stocks;
};
struct TPlacementHistoryRow {    // a holding at a report date (40-byte item)
    std::int32_t reportDate = 0;
    std::int32_t stockCode = 0;
    std::string stockName;
    float shares = 0;
    float ratio = 0;
    std::uint8_t shareKind = 0;  // 1 A shares in circulation, other B shares
    float added = 0;
    std::uint8_t rank = 0;
};
struct TPlacementHistory {
    std::string name;
    std::vector<TPlacementHistoryRow> items;
};
struct TPlacementLists {
    std::vector<TPlacementHolder> holders;   // "PrivatePlacement.dat"
    std::vector<TPlacementHistory> history;  // "PrivatePlacementStat.dat"
    std::vector<TPlacementHolder> stocks;    // "PrivatePlacementStock.dat"
};

// Where the window gets its lists: the saved files at creation, the hub's copies on message 1235.
class IPrivatePlacementSource {
public:
    virtual ~IPrivatePlacementSource() = default;
    // The three files as saved; a missing file gives an empty list.
    virtual TPlacementLists LoadSaved() const = 0;
    // Asks the hub to download the three files again.
    virtual void RequestDownloads() = 0;
    // The hub's copies, taken under its lock.
    virtual TPlacementLists Copy() const = 0;
    // Where the hub posts message 1235 when a file has arrived.
    virtual void SetWindow(platform::WindowHandle window) = 0;
};

// What the window does with a chosen security (an inner code).
struct TPlacementActions {
    // The inner code of a code text, 0 when the code table has none.
    std::function<std::int64_t(const std::string& codeText)> findSecurity;
    std::function<void(std::int64_t code)> setCurrentSecurity;
    std::function<void(std::uint8_t module, std::int64_t code)> goToF10Module;
    std::function<void(std::int64_t code)> showKLineChart;
};

// The actions of the running program: the hub's code table and current security, and the command
// hub's fundamentals module and K-line chart.
TPlacementActions ProgramPlacementActions(IHubServices& hub, TControlCenter& commandHub);

// The hub's source (PrivatePlacementHubLink.cpp): its saved files, downloads and copies.
std::unique_ptr<IPrivatePlacementSource> CreateHubPlacementSource(IHubServices& hub);

// The cell texts of the three lists, as the window shows them.
QString PlacementFunds(std::int32_t yuan);               // 10 000 yuan, truncated
QString PlacementStockCell(const QString& text);         // "", "0", "0.00", "0.00%": "-"

// "私募揭秘": a shareholder page, a stock page and a history page, switched by the group bar on
// the left and the links of the lists. Column headers sort numerically where the cells are
// numbers.
class TFrmPrivatePlacement : public TfrmBase<QWidget>, public platform::MessageReceiver {
public:
    enum Page { kStockPage = 0, kHolderPage = 1, kHistoryPage = 2 };
    static constexpr std::uint8_t kF10Module = 5;

    TFrmPrivatePlacement(IPrivatePlacementSource& source, TPlacementActions actions, QWidget* owner = nullptr);
    ~TFrmPrivatePlacement() override;

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // The group bar's two items.
    void ShowHolders();
    void ShowStocks();
    // A click on a cell of the shareholder list or the history list.
    void HolderClicked(int row, int column);
    void HistoryClicked(int row);
    void Back();

    const TPlacementLists& Lists() const { return lists_; }
    int CurrentPage() const;
    QTreeWidget* StockList() const { return stocks_; }
    QTreeWidget* HolderList() const { return holders_; }
    QTreeWidget* HistoryList() const { return history_; }
    QLabel* StockHeader() const { return stockHeader_; }
    QLabel* HistoryHeader() const { return historyHeader_; }
    QLabel* StockBack() const { return stockBack_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillHolders();
    void FillStockRows(const std::vector<TPlacementStockRow>& rows, bool amountsInTenThousands);
    void StockFocused(QTreeWidgetItem* item);
    std::int64_t Find(const QString& codeText) const;

    IPrivatePlacementSource& source_;
    TPlacementActions actions_;
    TPlacementLists lists_;
    QStackedWidget* pages_;
    QTreeWidget* stocks_;
    QTreeWidget* holders_;
    QTreeWidget* history_;
    QLabel* stockHeader_;
    QLabel* historyHeader_;
    QLabel* stockBack_;
    QLabel* historyBack_;
    bool filling_ = false;
};

}  // namespace velmora
