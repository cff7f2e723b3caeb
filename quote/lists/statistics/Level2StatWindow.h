// The Level-2 statistics pages window: a stock's big orders and tractor runs, five market rankings.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/WindowMessages.h"
#include "quote/lists/statistics/StatPageBrowser.h"
#include "quote/lists/statistics/StatisticsHub.h"
#include "quote/views/ViewInterfaces.h"

class QFrame;

namespace velmora {

class ICommandHub;

// "数据统计分析": a group bar of seven items and a page view. Market rankings are asked for with
// the day count and come back on the channel thread, stored under the window's lock and posted
// as WM_LEVEL2STAT_PAGE; the page is then built, written to "Data/Temp/webtemp.html" under the
// root folder and shown. Links "stock://CODE.M/" select a stock, "zorvc://D" set the day count;
// both are handled here and never followed.
class TfrmLevel2Stat : public QWidget, public platform::MessageReceiver, public ILevel2StatView {
public:
    // The group bar's items: 0, 1 the stock's pages (6, 7), 2-6 the market pages 1-5.
    static constexpr int kItems = 7;

    TfrmLevel2Stat(std::unique_ptr<ILevel2StatHub> hub, ICommandHub& commands, const TStatPageBrowserFactory& browser,
                   QWidget* parent = nullptr);
    ~TfrmLevel2Stat() override;

    void SetSecurity(std::int64_t code) override;
    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // A group item's click.
    void ClickItem(int item);
    // The page view's question before a navigation; true: handled here and cancelled.
    bool HandleNavigation(const QString& address);
    // Builds a page (1-7) and shows it.
    void ShowPage(int page);

    int Page() const { return page_; }
    int Days() const { return days_; }
    std::int64_t Security() const { return security_; }
    QToolButton& Item(int item) { return *items_[std::size_t(item)]; }
    QWidget& StockGroup() { return *stockGroup_; }
    IStatPageBrowser& Browser() { return *browser_; }
    // The page file under the root folder.
    static std::string PageFilePath();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TStoredLists;
    // Writes the page file and shows it; a page that cannot be written shows a blank page.
    void ShowHtml(const std::string& text);
    void RequestMarketPage(int page);
    TStatPageSecurity PageSecurity(std::int64_t code) const;

    std::unique_ptr<ILevel2StatHub> hub_;
    ICommandHub& commands_;
    std::shared_ptr<TStoredLists> lists_;  // shared with the reply callbacks in flight
    std::unique_ptr<IStatPageBrowser> browser_;
    std::int64_t security_ = 0;
    int days_ = 5;
    int page_ = -1;
    QWidget* stockGroup_ = nullptr;
    std::array<QToolButton*, kItems> items_{};
    bool placed_ = false;  // the first show placed it in the main window
};

}  // namespace velmora
