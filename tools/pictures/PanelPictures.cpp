// Renders the quote panels against the sample market into PNG files, offscreen:
//   velmora-pictures OUTPUT-FOLDER GROUP...
// Each group is one row of the table below; scripts/pictures.sh names the groups.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/PackedStream.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/panels/Level2Graphs.h"
#include "quote/panels/MarketDataPanels.h"
#include "quote/panels/PanelHost.h"
#include "quote/panels/QuoteBooks.h"
#include "quote/panels/RelationStockPanel.h"
#include "quote/panels/TransStat.h"
#include "quote/panels/TransactionPanel.h"
#include "tools/pictures/ChartPictures.h"
#include "tools/pictures/KLinePictures.h"
#include "tools/pictures/MinuteChartPictures.h"
#include "tools/pictures/SampleMarketData.h"

namespace {

using namespace velmora;

// What every group draws with: the hub over the sample market and the panels' view of it.
struct TPictureContext {
    // The context doesn't own the hub or the source: main keeps both alive until the last group
    // has run, and groups that change hub records change them for the groups after them.
    TDataCenter& hub;
    THubPanelSource& source;
    TPictureSecurities securities;
    QString folder;
    const sim::SampleMarket* market = nullptr;  // the sample the hub was filled from
    // Null until main sets it, together with market, before the first group runs; MultiGraph,
    // BoxCharts and MinuteCharts dereference both without a check.
    const sim::MarketDay* day = nullptr;
};

// Grabs the host at its current size, so the size, the panel bounds and the data must be in place
// before the call. The result goes into the group's ok flag.
bool PanelPicturesSave(TPanelHost& host, const TPictureContext& context, const char* name) {
    const QString file = context.folder + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png");
    const bool saved = host.grab().toImage().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.toLocal8Bit().constData());
    return saved;
}

// Draws three books, each in a host of its own. The books take the quote from the source and are
// sized from their own row figures, so a change of row height carries through to the pictures.
bool QuoteBooks(TPictureContext& context) {
    bool ok = true;
    // The price panel's book: ten levels with the status strip for a Shenzhen share, five levels
    // for a Shanghai share without the Level-2 preference.
    const struct {
        std::int64_t code;
        bool level2Shanghai;
        const char* name;
    } books[] = {{context.securities.shenzhenShare, false, "quote-book-ten-levels"},
                 {context.securities.shanghaiShare, false, "quote-book-five-levels"}};
    for (const auto& b : books) {
        // The preference and the current security belong to the hub, not to the host: they stay as
        // the last row set them once the loop is done.
        context.hub.Config()->SetLevel2SH(b.level2Shanghai);
        context.hub.Browse().SetCurrentSecurity(b.code);
        TPanelHost host;
        auto& book = host.Add<stockprice::TOffersPanel>(context.source);
        book.SetSecurity(b.code);
        // Asked for after SetSecurity, because the two books differ in their number of levels; the
        // host then gets just this height.
        const int height = book.RequiredHeight();
        host.resize(219, height);
        book.SetBoundsRect({0, 0, 219, height});
        book.HandOver(context.source.Quote(b.code));
        // The save stands before `&& ok` so that an earlier failure doesn't skip it: the remaining
        // pictures are still written while the group reports false.
        ok = PanelPicturesSave(host, context, b.name) && ok;
    }
    // The order-book panel's book under its title.
    TPanelHost host;
    auto& book = host.Add<pkpanel::TOffersPanel>(context.source);
    book.SetSecurity(context.securities.shenzhenShare);
    book.HandOver(context.source.Quote(context.securities.shenzhenShare));
    // The title, two gaps and 21 rows. The host is made one pixel larger than the panel's right
    // and bottom edges, 221 against 220 and height + 2 against height + 1, and the panel starts
    // one pixel in from the left.
    const int height = pkpanel::TOffersPanel::kTitleHeight + 2 * pkpanel::TOffersPanel::kGap + 21 * book.RowHeight();
    host.resize(221, height + 2);
    book.SetBoundsRect({1, 0, 220, height + 1});
    return PanelPicturesSave(host, context, "order-book-quote-book") && ok;
}

bool Level2Graphs(TPictureContext& context) {
    const std::int64_t code = context.securities.shenzhenShare;
    bool ok = true;
    {
        // The best ask's queue changes between two paints: for 1500 ms the sell side shows the
        // changed, removed and new orders highlighted and the earlier volume in a balloon.
        TPanelHost host;
        auto& queues = host.Add<TOrderQueueGraph>(context.source);
        queues.SetSecurity(code);
        host.resize(760, 200);
        queues.SetBoundsRect({0, 0, 760, 200});
        // This picture is thrown away. The paint shows the graph the queue as it stands, so that
        // the next one has something to differ from.
        host.grab();
        {
            // The inner block gives the lock back before the second paint.
            auto lock = context.hub.Tables().Lock();
            TStockData& record = context.hub.Tables().StockAt(context.hub.Tables().FindSecurity(code));
            std::vector<TL2SubOrder> orders(record.bestAsk.entries.begin(), record.bestAsk.entries.end());
            // Needs a queue with at least one order; FillSampleMarket puts forty there. The list
            // is copied, its first order raised by 1000 shares, and the copy put in place of the
            // old list.
            orders.front().volume += 1000;
            record.bestAsk.entries = TL2SubOrderList(std::move(orders));
        }
        ok = PanelPicturesSave(host, context, "order-queue-graph") && ok;
    }
    {
        TPanelHost host;
        auto& orders = host.Add<TOrderRankingGraph>(context.source);
        host.resize(760, 180);
        orders.SetBoundsRect({0, 0, 760, 180});
        ok = PanelPicturesSave(host, context, "order-ranking-graph") && ok;
    }
    {
        TPanelHost host;
        auto& deals = host.Add<TNowDealRankGraph>(context.source);
        host.resize(760, 180);
        deals.SetBoundsRect({0, 0, 760, 180});
        ok = PanelPicturesSave(host, context, "deal-ranking-graph") && ok;
    }
    return ok;
}

// Shows the bare controls in fixed states, with no market data; of the context just the folder is
// used, by the save.
bool PanelBases(TPictureContext& context) {
    TPanelHost host;
    host.resize(420, 150);
    // Stays empty and is not opened: the third tab of each strip gets its address, which makes it
    // the one tab with a menu.
    QMenu menu;
    const auto theme = TColorTheme::Create();
    // The strip's two styles: tabs standing on a baseline, and tabs hanging from a line.
    for (int style = 0; style < 2; ++style) {
        auto& tabs = host.Add<TCustomDrawTabs>();
        tabs.TabStyle = static_cast<std::uint8_t>(style);
        tabs.TabColors = TTabColors{theme->Color(7), theme->Color(3), theme->Color(0), theme->Color(6), theme->Color(75)};
        for (const char* caption : {"委托明细", "即时成交榜", "委托成交榜", "逐笔成交"})
            tabs.AddTab({QString::fromUtf8(caption), std::string(caption) == "委托成交榜" ? &menu : nullptr});
        // The first strip selects a plain tab, the second the tab that carries the menu, so both
        // cases are in one picture.
        tabs.SetTabIndex(style == 0 ? 0 : 2);
        // Forty pixels per strip of thirty: style 0 covers 10 to 40 and style 1 covers 50 to 80,
        // above the horizontal bar at 110.
        tabs.SetBoundsRect({0, 10 + style * 40, 380, 10 + style * 40 + 30});
    }
    auto& vertical = host.Add<TDrawScrollBar>();
    vertical.SetBoundsRect({396, 0, 412, 150});
    vertical.SetMax(20);
    vertical.SetPosition(6);
    auto& horizontal = host.Add<TDrawScrollBar>();
    // The first bar keeps the default direction; this one has to be switched before it is drawn.
    horizontal.Vertical = false;
    horizontal.SetBoundsRect({10, 110, 380, 126});
    horizontal.SetMax(10);
    horizontal.SetPosition(7);
    return PanelPicturesSave(host, context, "panel-bases");
}

// The stock container's lower panels need ticks, finance figures, statistics and related
// securities, which the sample market does not trade: made up here from the share's day, the same
// on every run.
void FillStockDetail(TPictureContext& context, std::int64_t code, const sim::SampleMarket& market) {
    // Held until the function returns, since the record is written in place; StockPanels reads the
    // quote and the detail after that.
    auto lock = context.hub.Tables().Lock();
    TStockData& record = context.hub.Tables().StockAt(context.hub.Tables().FindSecurity(code));
    // A share without a quote would otherwise start its ticks at zero.
    const float price = record.now.price > 0 ? record.now.price : 10.0f;
    // The seed and the order of the calls to next fix the figures below. An extra call anywhere in
    // the loop shifts every tick after it.
    std::uint32_t state = 17;
    const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    std::vector<TL2FullTrans> ticks;
    std::uint32_t second = 145600;
    float last = price;
    for (int i = 0; i < 120; ++i) {
        // The time is written as HHMMSS, so second 59 needs 41 to reach the next minute: 145659 +
        // 41 = 145700. About two ticks in three keep the second of the one before, which gives the
        // list by seconds something to merge. With 120 ticks the time can't pass 145800, so no
        // carry into the hour is needed.
        if (next() % 3 == 0) second = second % 100 >= 59 ? second + 41 : second + 1;
        const int move = static_cast<int>(next() % 3) - 1;
        // One cent up, down or none for each tick, held at 0.01 so that a cheap share can't reach
        // zero.
        last = std::max(0.01f, last + 0.01f * static_cast<float>(move));
        // 1 for a rise and 255 for a fall. An unchanged price draws once more: one time in five it
        // gives 0, otherwise 1.
        const std::uint8_t direction = move > 0 ? 1 : move < 0 ? 255 : (next() % 5 == 0 ? 0 : 1);
        // Volumes are whole hundreds from 100 to 6000 shares; about one in nine is multiplied by
        // 20, up to 120000, so that large deals occur among the small ones.
        ticks.push_back({second, last, static_cast<float>(100 * (1 + next() % 60) * (next() % 9 == 0 ? 20 : 1)), direction});
    }
    record.tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList(std::move(ticks))}};
    const float lots = record.now.volume / 100;
    // The eight factors add up to 1, so the parts together make the day's whole volume in lots.
    // When one is changed, another has to give way. The fields between them stay 0.
    record.dealStat = {lots * 0.14f, 0, lots * 0.06f, 0, lots * 0.12f, 0, lots * 0.19f, 0,
                       lots * 0.10f, 0, lots * 0.05f, 0, lots * 0.15f, 0, lots * 0.19f, 0};
    record.bigOrderStat = {lots * 0.21f, 0, lots * 0.16f, 0};
    record.bigCancelStat = {lots * 0.03f, 0, lots * 0.05f, 0};
    // As after the three replies: the tables under the pies show figures only once these are set.
    record.dealStatArrived = record.bigOrderStatArrived = record.bigCancelStatArrived = true;
    // The share counts come from the sample market by inner code; when no security matches, the
    // record keeps the counts it had.
    for (const auto& s : market.Securities())
        if (s.InnerCode() == code) {
            record.finance.totalShares = s.totalShares;
            record.item.circulatingShares = s.circulatingShares;
        }
    record.finance.shareholders = 187654;
    record.finance.reportDate = 20260930;
    record.finance.earningsPerShare = 0.512f;
    record.finance.figures[0] = 9.87e10f;
    record.finance.figures[2] = 5.43f;
    record.finance.figures[3] = 3.21e10f;
    record.finance.netProfit = 2.34e9f;
    TAllStockNowData& now = record.now;
    // Volume is in shares here, so this is the price per share; without trades the old average
    // stays.
    if (now.volume > 0) now.averagePrice = now.amount / now.volume;
    now.change = now.price - record.item.prevClose;
    // In percent: a price of 10.50 after a close of 10.00 gives a change of 0.50 and 5 here.
    // Without a previous close it is 0 instead of a division by zero.
    now.changePercent = record.item.prevClose > 0 ? now.change / record.item.prevClose * 100 : 0;
    // A fraction, unlike the percentage above. The circulating shares count in ten thousands:
    // 5000000 shares traded of 20000 such units give 5000000 / 200000000 = 0.025.
    now.turnover = record.item.circulatingShares > 0 ? now.volume / (record.item.circulatingShares * 10000) : 0;
    now.tradeCount = static_cast<std::int32_t>(lots / 23);
    now.volumeRatio = 1.27f;
    now.volumeA = now.volume * 0.54f;
    // Taken as the remainder, so that the two parts add up to the volume.
    now.volumeB = now.volume - now.volumeA;
    record.now.pe1 = 18.7f;
    record.now.pe2 = -1;
    // Related securities: the first Shenzhen convertible bond and warrants of the sample market.
    TSZRelationStockData& related = record.related;
    // A count of 0 also means that the kind is still open: the first match in the market's order
    // fills it and sets the count to 1, and later ones are passed over.
    for (const auto& s : market.Securities()) {
        if (s.market != common::kMarketShenzhen) continue;
        std::array<char, 9> text{};
        // At most 8 of the 9 zeroed characters are written, so the text stays terminated even for
        // a longer code.
        std::copy_n(s.code.begin(), std::min<std::size_t>(s.code.size(), 8), text.begin());
        if (s.kind == common::kKindConvertibleBond && related.convertibleCount == 0) {
            related.convertibleCount = 1;
            related.lists.convertibles = TSZZZDatas{{text, 2, s.prevClose * 1.012f, 100.0f, 8.35f, 1.5f, 20290615}};
        } else if (s.kind == common::kKindCallWarrant && related.callWarrantCount == 0) {
            related.callWarrantCount = 1;
            related.lists.callWarrants = TSZWarrantDatas{{text, 2, s.prevClose * 0.97f, 6.8f, 20270930}};
        } else if (s.kind == common::kKindPutWarrant && related.putWarrantCount == 0) {
            related.putWarrantCount = 1;
            // The put warrant gets 0 where the call warrant gets a price 3 percent below its
            // previous close, so the panel has a row without a price to draw.
            related.lists.putWarrants = TSZWarrantDatas{{text, 2, 0, 9.2f, 20270930}};
        }
    }
}

bool StockPanels(TPictureContext& context) {
    const std::int64_t code = context.securities.shenzhenShare;
    // Built with the same options as the market in main, because FillStockDetail looks for the
    // hub's share among these securities.
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    FillStockDetail(context, code, market);
    context.hub.Browse().SetCurrentSecurity(code);
    // Both are read once, after FillStockDetail has completed the record, and handed to the panels
    // below; read earlier they would lack its figures.
    const TPanelQuote quote = context.source.Quote(code);
    const TPanelStockDetail detail = context.source.StockDetail(code);
    bool ok = true;
    {
        TPanelHost host;
        auto& panel = host.Add<TMarketDataPanel>(context.source);
        panel.SetSecurity(code);
        host.resize(219, panel.RequiredHeight());
        panel.SetBoundsRect({0, 0, 219, panel.RequiredHeight()});
        panel.HandOver(quote);
        ok = PanelPicturesSave(host, context, "market-data-panel") && ok;
    }
    {
        TPanelHost host;
        auto& panel = host.Add<TFinancePanel>(context.source);
        panel.SetSecurity(code);
        host.resize(219, 200);
        panel.SetBoundsRect({0, 0, 219, 200});
        panel.HandOver(quote, detail);
        ok = PanelPicturesSave(host, context, "finance-panel") && ok;
    }
    {
        // One row per tick beside one row per second.
        TPanelHost host;
        host.resize(440, 300);
        // Mode 1 takes the left half and mode 0 the right, from the same ticks, with two pixels
        // between them.
        for (int mode : {1, 0}) {
            auto& panel = host.Add<TTransactionPanel>(context.source);
            panel.Mode = static_cast<std::uint8_t>(mode);
            panel.SetSecurity(code);
            panel.SetBoundsRect(mode == 1 ? TRect{0, 0, 219, 300} : TRect{221, 0, 440, 300});
            panel.HandOver(quote, detail);
        }
        ok = PanelPicturesSave(host, context, "tick-lists") && ok;
    }
    {
        TPanelHost host;
        host.resize(440, 450);
        // Kept for the check after the save. The panels live in the host, so the pointers hold
        // until this block ends.
        std::vector<const TTransStat*> panels;
        for (int tab : {0, 1}) {
            auto& panel = host.Add<TTransStat>(context.source);
            panel.SetSecurity(code);
            // The tab is chosen before the data is handed over, so each panel gets the detail with
            // its own table in front.
            panel.Tabs().SetTabIndex(tab);
            panel.SetBoundsRect(tab == 0 ? TRect{0, 0, 219, 450} : TRect{221, 0, 440, 450});
            panel.HandOver(detail);
            panels.push_back(&panel);
        }
        ok = PanelPicturesSave(host, context, "trade-statistics") && ok;
        // A table without its shares would picture the window before its data came.
        for (const TTransStat* panel : panels) {
            const auto& cells = panel->Cells();
            // One cell ending in a percent sign is enough to pass. A table without one makes the
            // group fail although its picture has been written.
            if (std::none_of(cells.begin(), cells.end(), [](const TBookCell& c) { return c.text.endsWith(QLatin1Char('%')); })) {
                std::printf("trade-statistics: a table shows no shares\n");
                ok = false;
            }
        }
    }
    {
        TPanelHost host;
        auto& panel = host.Add<TRelationStockPanel>(context.source);
        // The one panel in this group that is switched to visible by hand.
        panel.Visible = true;
        panel.SetSecurity(code);
        host.resize(219, 260);
        panel.SetBoundsRect({0, 0, 219, 260});
        panel.HandOver(detail);
        ok = PanelPicturesSave(host, context, "related-securities") && ok;
    }
    return ok;
}
// Adapts the grid pictures to the signature the group table asks for, as the one-line groups below
// do for theirs.
bool MultiGraph(TPictureContext& context) {
    return RenderGridPictures(context.hub, *context.market, *context.day, context.folder);
}

bool BoxCharts(TPictureContext& context) { return RenderBoxChartPictures(*context.market, *context.day, context.folder); }

bool MinuteCharts(TPictureContext& context) {
    return RenderMinuteCharts(context.hub, *context.market, *context.day, context.folder);
}

// One group: the word given on the command line and the function that draws it, which returns
// false when a picture could not be made.
struct TPanelPictureGroup {
    const char* name;
    bool (*render)(TPictureContext&);
};

bool KLineCharts(TPictureContext& context) { return RenderKLineCharts(context.folder); }

// Both the usage text and the lookup in main walk this table, so a new row is all a new group
// needs there. Groups run in the order of the command line, not of the table.
constexpr TPanelPictureGroup kPanelPicturesGroups[] = {
    {"panel-bases", PanelBases},
    {"level2-graphs", Level2Graphs},
    {"quote-books", QuoteBooks},
    {"stock-panels", StockPanels},
    {"multi-graph", MultiGraph},
    {"box-charts", BoxCharts},
    {"kline-charts", KLineCharts},
    {"minute-charts", MinuteCharts},
};

}  // namespace

// Returns 2 for a call without a folder and a group, 1 when the setup or a group failed, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-pictures OUTPUT-FOLDER GROUP...\ngroups:");
        for (const auto& group : kPanelPicturesGroups) std::fprintf(stderr, " %s", group.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Must come before QApplication, which picks its platform plugin on construction. A value
    // already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // A fresh root folder holding the sample market's code table; the hub loads it when created.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("velmora-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    // Set before GetDataCenter is called, because the hub looks for its code table under this root
    // while it is created.
    platform::SetRootFolder(root);
    TLocalData::CreateFolders(root);
    const sim::SampleMarket market(sim::SampleMarketOptions{5, 300, 20261214});
    const sim::MarketDay day(market);
    platform::MemoryStream plain;
    // The table is encoded into memory first and packed to disk from there; if either step fails
    // there is nothing for the hub to load, and the run ends.
    if (!market.CodeTable().Encode(plain.Data()) ||
        !common::PackStreamToFile(plain, root / "System/CodeTable.dat", common::PackLevel::Default)) {
        std::fprintf(stderr, "cannot write the sample code table\n");
        return 1;
    }
    int failures = 0;
    {
        // This block ends the life of the source and the context, which refer to the hub, before
        // FreeDataCenter below.
        TDataCenter& hub = *GetDataCenter();
        const auto theme = TColorTheme::Create();
        theme->SelectScheme(0);
        THubPanelSource source(hub);
        // The hub's records are filled here, within the initializer, so every group finds quotes,
        // books and rankings in place.
        TPictureContext context{hub, source, FillSampleMarket(hub, market, day), folder};
        context.market = &market;
        context.day = &day;
        // The groups share one hub, so what an earlier one wrote into it is still there for a
        // later one. A group named twice is drawn twice.
        for (int i = 2; i < argc; ++i) {
            const std::string wanted = argv[i];
            const TPanelPictureGroup* group = nullptr;
            for (const auto& g : kPanelPicturesGroups)
                if (wanted == g.name) group = &g;
            // An unknown name counts as a failure, but the groups after it are still drawn.
            if (group == nullptr) {
                std::fprintf(stderr, "no picture group %s\n", argv[i]);
                ++failures;
                continue;
            }
            failures += group->render(context) ? 0 : 1;
        }
    }
    FreeDataCenter();
    std::error_code ignored;
    // The overload with an error code doesn't throw for a file it can't delete, so a leftover
    // folder doesn't change the exit code.
    std::filesystem::remove_all(root, ignored);
    return failures == 0 ? 0 : 1;
}
