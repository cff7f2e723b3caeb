// The Level-2 statistics pages window: group bar, requests, replies under the lock, pages, links.
#include "quote/lists/statistics/Level2StatWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "common/ClientMessages.h"
#include "platform/Paths.h"
#include "quote/hub/PriceDecimals.h"
#include "quote/views/CommandHub.h"
#include "quote/views/KeyCodes.h"
#include "quote/views/ToolWindowPlace.h"

namespace velmora {

using common::messages::WM_LEVEL2STAT_PAGE;

// The last non-empty ranking of each kind, replaced on the channel thread, read on the
// user-interface thread, both under `lock`.
struct TfrmLevel2Stat::TStoredLists {
    // Guards the five lists; `window` is atomic and is read and written without it.
    std::mutex lock;
    TBigBuyStatList bigBuys;
    TBigSellStatList bigSells;
    TBigBidCancelStatList bidCancels;
    TBigAskCancelStatList askCancels;
    TMarketTractorStatList tractors;
    // Where a finished reply posts its page number. The callbacks hold this struct through a
    // shared pointer, so they can still read the handle after the widget is gone.
    std::atomic<platform::WindowHandle> window{platform::kNoWindow};
};

namespace {

// Drops one trailing character `c`.
QString DropTrailing(QString text, QChar c) {
    if (text.endsWith(c)) text.chop(1);
    return text;
}

}  // namespace

// Builds the group bar, then the page view, and registers for messages last, when everything
// HandleMessage touches exists. The hub passes to this window; `commands` is kept by reference and
// must outlive it.
TfrmLevel2Stat::TfrmLevel2Stat(std::unique_ptr<ILevel2StatHub> hub, ICommandHub& commands,
                               const TStatPageBrowserFactory& browser, QWidget* parent)
    : QWidget(parent), hub_(std::move(hub)), commands_(commands), lists_(std::make_shared<TStoredLists>()) {
    setWindowTitle(QStringLiteral("数据统计分析"));
    resize(699, 432);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedWidth(169);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QWidget#groupBar{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 palette(button),"
                                      "stop:1 palette(dark));}"
                                      "QLabel{background:#D6DDF7;color:#215DC6;font-weight:bold;padding:3px;}"
                                      "QToolButton{border:none;text-align:left;padding:2px 2px 2px 18px;color:#1F5BC6;}"
                                      "QToolButton:hover{text-decoration:underline;}"));
    bar->setObjectName(QStringLiteral("groupBar"));
    auto* groups = new QVBoxLayout(bar);
    groups->setContentsMargins(8, 8, 8, 8);
    groups->setSpacing(8);
    const char* const captions[kItems] = {"大单统计",       "拖拉机单统计",   "大买单前10名",  "大卖单前10名",
                                          "撤买大单前10名", "撤卖大单前10名", "拖拉机单前10名"};
    // Adds one titled group with the items `first` to `last`. The index ties caption, button and
    // action together: captions[i], items_[i] and ClickItem(i) must stay in step.
    const auto addGroup = [&](const char* title, int first, int last) {
        auto* group = new QWidget(bar);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new QLabel(QString::fromUtf8(title), group));
        for (int i = first; i <= last; ++i) {
            auto* item = new QToolButton(group);
            item->setText(QString::fromUtf8(captions[i]));
            item->setToolButtonStyle(Qt::ToolButtonTextOnly);
            item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            item->setCursor(Qt::PointingHandCursor);
            // `i` is captured by value, because the loop variable is gone by the time a click
            // arrives.
            connect(item, &QToolButton::clicked, this, [this, i] { ClickItem(i); });
            column->addWidget(item);
            items_[std::size_t(i)] = item;
        }
        groups->addWidget(group);
        return group;
    };
    // Kept apart from the market group because SetSecurity hides it for an index.
    stockGroup_ = addGroup("个股数据统计", 0, 1);
    addGroup("市场数据统计", 2, 6);
    groups->addStretch();
    layout->addWidget(bar);

    browser_ = browser ? browser(this) : MakeTextPageBrowser(this);
    // Set before any page can be shown, so that the links of the first page already come here.
    browser_->OnBeforeNavigate = [this](const QString& address) { return HandleNavigation(address); };
    layout->addWidget(browser_->Widget(), 1);

    lists_->window = Register();
}

// Replies still in flight find no window and post nothing.
TfrmLevel2Stat::~TfrmLevel2Stat() {
    // The handle is cleared before Unregister, so a callback that reads it from here on does not
    // get the one being given up.
    lists_->window = platform::kNoWindow;
    Unregister();
}

std::string TfrmLevel2Stat::PageFilePath() { return (platform::RootFolder() / "Data" / "Temp" / "webtemp.html").string(); }

void TfrmLevel2Stat::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceOnFirstShow(*this, placed_);  // inside the main window, never over its menus
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the security is taken afresh from the hub only when the program itself shows the
    // window.
    if (!event->spontaneous()) SetSecurity(hub_->CurrentSecurity());
}

void TfrmLevel2Stat::keyPressEvent(QKeyEvent* event) {
    std::uint16_t key = 0;
    common::TShiftState shift = 0;
    // A key without a virtual key code takes Qt's default path. Escape closes the window, and
    // other keys go to the command hub, so that its keyboard commands also work while this window
    // has the focus.
    if (!VirtualKeyOf(*event, key, shift)) return QWidget::keyPressEvent(event);
    if (key == common::VK_ESCAPE) {
        close();
    } else {
        commands_.HandleKeyDown(key, shift);
    }
    event->accept();
}

// Remembers the security and asks the hub for its data again if a stock page is current. -1 is the
// value of `page_` before any page message, so the first show already requests the big-order
// statistics. An index has no stock pages: the group is hidden and nothing is requested.
void TfrmLevel2Stat::SetSecurity(std::int64_t code) {
    security_ = code;
    const bool index = hub_->IsIndex(code);
    stockGroup_->setVisible(!index);
    if (index) return;
    if (page_ == -1 || page_ == 6) {
        hub_->RequestStockStatList(code);
    } else if (page_ == 7) {
        hub_->RequestTractorStatList(code);
    }
}

// The view is blanked first, so the old page does not stay up under a new choice. Stock items
// request fresh data and at once show what the hub already holds; market items leave the view
// blank until their reply is posted back to HandleMessage.
void TfrmLevel2Stat::ClickItem(int item) {
    browser_->ShowBlank();
    if (item == 0) {
        hub_->RequestStockStatList(security_);
        ShowPage(6);
    } else if (item == 1) {
        hub_->RequestTractorStatList(security_);
        ShowPage(7);
    } else if (item >= 2 && item < kItems) {
        // Items 2 to 6 are pages 1 to 5: item 4, for example, asks for page 3.
        RequestMarketPage(item - 1);
    }
}

// The callback runs on the channel thread, so it captures the shared lists and the page number but
// not `this`, which may be destroyed before the reply comes. It stores the list and posts; the
// page itself is built later on the user-interface thread.
void TfrmLevel2Stat::RequestMarketPage(int page) {
    hub_->RequestMarketStats(page, days_, [lists = lists_, page](const TMarketStats& stats) {
        {
            std::lock_guard guard(lists->lock);
            switch (page) {
                // An empty reply leaves the earlier list in place, yet the message is still
                // posted, so the page then shows that earlier list.
                case 1: if (!stats.bigTrades.empty()) lists->bigBuys = stats.bigTrades; break;
                case 2: if (!stats.bigTrades.empty()) lists->bigSells = stats.bigTrades; break;
                case 3: if (!stats.bigCancels.empty()) lists->bidCancels = stats.bigCancels; break;
                case 4: if (!stats.bigCancels.empty()) lists->askCancels = stats.bigCancels; break;
                case 5: if (!stats.tractors.empty()) lists->tractors = stats.tractors; break;
                default: break;
            }
        }
        // Posted after the lock is released, since the page built in answer takes the same lock in
        // ShowPage.
        platform::PostMessage(lists->window.load(), WM_LEVEL2STAT_PAGE, static_cast<platform::WParam>(page));
    });
}

platform::LResult TfrmLevel2Stat::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam) {
    if (msg != WM_LEVEL2STAT_PAGE) return 0;
    page_ = static_cast<int>(wParam);
    ShowPage(page_);
    return 0;
}

// Cuts the hub's record down to what a page needs. For pages 1 to 5 it runs through the lookup
// while ShowPage holds the list lock, which is not recursive, so it must not take that lock
// itself.
TStatPageSecurity TfrmLevel2Stat::PageSecurity(std::int64_t code) const {
    const TStatSecurity security = hub_->Security(code);
    return {security.code, security.name, security.market, security.kind};
}

// Builds the text from the stored lists (pages 1 to 5) or from a hub copy of the stock's data (6
// and 7). Any other number leaves the text empty, and ShowHtml then changes nothing.
void TfrmLevel2Stat::ShowPage(int page) {
    const TStatSecurityLookup lookup = [this](std::int64_t code) { return PageSecurity(code); };
    std::string text;
    if (page >= 1 && page <= 5) {
        // Held while the text is built, so the channel thread cannot replace a list halfway
        // through; released before the file is written.
        std::lock_guard guard(lists_->lock);
        switch (page) {
            case 1: text = statpages::BigTradePage(1, lists_->bigBuys, days_, lookup); break;
            case 2: text = statpages::BigTradePage(2, lists_->bigSells, days_, lookup); break;
            case 3: text = statpages::BigCancelPage(3, lists_->bidCancels, days_, lookup); break;
            case 4: text = statpages::BigCancelPage(4, lists_->askCancels, days_, lookup); break;
            default: text = statpages::MarketTractorPage(lists_->tractors, days_, lookup); break;
        }
    } else if (page == 6 || page == 7) {
        const TStockStatCopy stock = hub_->StockStats(security_);
        const TStatSecurity security = hub_->Security(security_);
        const int decimals = PriceDecimals(security.market, security.kind);
        text = page == 6 ? statpages::StockStatPage(stock.name, stock.days, decimals)
                         : statpages::TractorPage(stock.name, stock.runs, decimals);
    }
    ShowHtml(text);
}

// One fixed file serves all the pages, so each new page replaces the one before. An empty text
// leaves the view as it is.
void TfrmLevel2Stat::ShowHtml(const std::string& text) {
    if (text.empty()) return;
    const std::filesystem::path path = PageFilePath();
    std::error_code error;
    // Removed first, so that a failed write cannot bring the previous page back as if it were the
    // new one.
    std::filesystem::remove(path, error);
    {
        // Binary, because PageFileBytes already ends its lines with CR LF. The inner block closes
        // the stream, and so flushes it, before the page view opens the file.
        std::ofstream file(path, std::ios::binary);
        file << statpages::PageFileBytes(text);
        // After a failed open or write the file is removed, and the check below turns that into a
        // blank page.
        if (!file) std::filesystem::remove(path, error);
    }
    if (std::filesystem::exists(path, error)) {
        browser_->ShowFile(QString::fromStdString(path.string()));
    } else {
        browser_->ShowBlank();
    }
}

// Returns true for the two private schemes even when their value is unusable, so the page view
// does not try to follow them. Other addresses, such as the page file's own, return false and load
// normally.
bool TfrmLevel2Stat::HandleNavigation(const QString& address) {
    // Only the schemes are matched without regard to case.
    const QString lower = address.toLower();
    if (const qsizetype at = lower.indexOf(QStringLiteral("zorvc://")); at >= 0) {
        const QString value = DropTrailing(DropTrailing(address, QLatin1Char('\\')).mid(at + 8), QLatin1Char('/'));
        bool ok = false;
        const int days = value.toInt(&ok);
        if (ok && days >= 1 && days <= 5) {
            // The day count is kept even if no market page is current; the next market request
            // then uses it.
            days_ = days;
            if (page_ >= 1 && page_ <= 5) RequestMarketPage(page_);
        }
        return true;
    }
    if (const qsizetype at = lower.indexOf(QStringLiteral("stock://")); at >= 0) {
        const QString link = DropTrailing(DropTrailing(address, QLatin1Char('\\')).mid(at + 8), QLatin1Char('/'));
        // "CODE.M": the market travels with the code; a bare code is a Shanghai one.
        const qsizetype dot = link.lastIndexOf(QLatin1Char('.'));
        // A dot in first place has no code before it and does not count as a separator. "CODE.2"
        // gives code "CODE" and market 2; a market that is not a number falls back to 1.
        bool ok = dot > 0;
        const int market = ok ? link.mid(dot + 1).toInt(&ok) : 1;
        const QString code = dot > 0 ? link.left(dot) : link;
        const std::int64_t security = hub_->FindSecurity(code.toStdString(), static_cast<std::uint8_t>(ok ? market : 1));
        // 0 means the code table does not hold the code: nothing is selected, but the link still
        // counts as handled.
        if (security != 0) commands_.Execute({.id = TCommandId::SelectSecurity, .code = security});
        return true;
    }
    return false;
}

}  // namespace velmora
