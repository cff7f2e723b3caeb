// The main window's action list, menus, toolbar, tools and custom-board submenus, and the idle
// update of the actions' states.
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "common/Tickerbook.h"
#include "platform/GbText.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/qt/Process.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/AboutBox.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ResearchWindows.h"
#include "common/ClientMessages.h"
#include "quote/shell/web/WebWindows.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

// Creates the main window's commands as named actions and puts the same QAction objects into the
// menu bar, the toolbar and the pop-ups, so a state set once shows in each place. The actions must
// be created before the menus and the toolbar, because the builders look them up by name and use
// the result at once. Many handlers end in a call to the control center, which also reports the
// chart's state. The idle update reads that state, the login and the current security back into
// the enabled and checked marks. The indicator, tools and custom-board submenus can be refilled
// later from their own sources.
constexpr std::int64_t ShanghaiIndex(std::string_view code) {
    return common::InnerCodeOf(code, common::kMarketShanghai, common::kKindIndex);
}
// Market and kind go into the inner code because six digits alone do not name a security: the same
// digits can be an index in one market and a share in the other.
constexpr std::int64_t ShenzhenIndex(std::string_view code) {
    return common::InnerCodeOf(code, common::kMarketShenzhen, common::kKindIndex);
}
// The stock and fund archive actions fall back to these two securities when the current one is of
// another kind.
constexpr std::int64_t kShanghaiAShare600000 = common::InnerCodeOf("600000", common::kMarketShanghai, common::kKindAShare);
constexpr std::int64_t kShanghaiFund500001 = common::InnerCodeOf("500001", common::kMarketShanghai, common::kKindFund);

struct IndexAction {
    // The key under which AddAction registers the action and the builders find it. It must be
    // unique across all the tables, since a second action of the same name takes over the entry in
    // actions_.
    const char* name;
    const char* caption;
    std::int64_t code;
};
// Minute charts of the market indexes.
const IndexAction kMarketIndexes[] = {
    {"actSHIndex", "上证指数", ShanghaiIndex("000001")},   {"actSHAIndex", "上证A股", ShanghaiIndex("000002")},
    {"actSHBIndex", "上证B股", ShanghaiIndex("000003")},   {"actSHFundIndex", "上证基金", ShanghaiIndex("000011")},
    {"actSH180Index", "上证180", ShanghaiIndex("000010")}, {"actSZIndex", "深圳指数", ShenzhenIndex("399001")},
    {"actSZAIndex", "成份A指", ShenzhenIndex("399002")},   {"actSZBIndex", "成份B指", ShenzhenIndex("399003")},
    {"actSZFundIndex", "基金指数", ShenzhenIndex("399305")}, {"actSZAllIndex", "深证综指", ShenzhenIndex("399106")},
    {"actSZ100Index", "深证100", ShenzhenIndex("399004")},
};
// K-line charts of the market indexes.
const IndexAction kIndexKLines[] = {
    {"actTechSHIndex", "上证指数", ShanghaiIndex("000001")},  {"actTechSHAIndex", "上证A股", ShanghaiIndex("000002")},
    {"actTechSHBIndex", "上证B股", ShanghaiIndex("000003")},  {"actTechSZIndex", "深证成指", ShenzhenIndex("399001")},
    {"actTechSZAIndex", "深证A股", ShenzhenIndex("399002")},  {"actTechSZBIndex", "深证B股", ShenzhenIndex("399003")},
};

struct ValueAction {
    const char* name;
    const char* caption;
    // The argument of the row's command. What it means depends on the table: a list kind, a bar
    // period, a layout, a tool or a page.
    int value;
};
// The value is the kind handed to ShowMarketPriceTable and not the row's position: the first row
// carries 12.
const ValueAction kQuoteLists[] = {
    {"actIndexPrice", "指数报价", 12}, {"actSHAPrice", "A股", 0},    {"actSHBPrice", "B股", 1},
    {"actSHFundPrice", "基金", 2},     {"actSHWarrantPrice", "权证", 4}, {"actSZAPrice", "A股", 5},
    {"actSZBPrice", "B股", 6},         {"actSZFundPrice", "基金", 7},  {"actSZWarrantPrice", "权证", 9},
};
// Order and values both matter. The toolbar pop-up puts a separator before the fourth row, which
// splits day, week and month from the minute bars, and UpdateActions takes the values 1 to 3 as
// the periods that allow the index overlay.
const ValueAction kPeriods[] = {
    {"actTechDayLine", "日线", 1},     {"actTechWeekLine", "周线", 2},   {"actTechMonthLine", "月线", 3},
    {"actTech5Min", "五分钟线", 4},    {"actTech15Min", "十五分钟线", 5}, {"actTech30Min", "三十分钟线", 6},
    {"actTech60Min", "六十分钟线", 7},
};
// The groups count from 1 because 0 means no average lines, the value that actTechNoMA sends and
// UpdateActions tests.
const ValueAction kMAGroups[] = {
    {"actTechMAGroup1", "第一组均线", 1}, {"actTechMAGroup2", "第二组均线", 2}, {"actTechMAGroup3", "第三组均线", 3},
    {"actTechMAGroup4", "第四组均线", 4}, {"actTechMAGroup5", "第五组均线", 5},
};
// The values do not follow the row order: the first row is layout 1 and the second layout 0.
// UpdateActions compares the value with the chart's layout, so rows can be moved but not
// renumbered.
const ValueAction kLayouts[] = {
    {"actTechKV", "K线+量", 1}, {"actTechKVT", "K线+量+指标", 0}, {"actTechK", "K线", 2},
    {"actTechKT", "K线+指标", 3}, {"actTechT", "指标", 4},
};
const ValueAction kStyles[] = {{"actTechCandle", "蜡烛线", 0}, {"actTechAmerica", "美国线", 1}, {"actTechTrend", "趋势线", 2}};
const ValueAction kLineTools[] = {
    {"actLineSelect", "选择", 1},  {"actLineLine", "直线", 2},    {"actParallelLine", "平行线", 4},
    {"actGoldenLine", "黄金分割线", 3}, {"actGanLine", "甘氏线", 5}, {"actDrawText", "文字", 6},
};
const ValueAction kColors[] = {
    {"actColor1", "黑色经典", 1}, {"actColor2", "黄色舒服", 2}, {"actColor3", "白色淡雅", 3},
    {"actColor4", "黑白分明", 4}, {"actColor5", "蓝色海洋", 5},
};
const ValueAction kDealPages[] = {{"actTransaction", "成交明细", 1}, {"actTransReview", "盘口还原", 2}, {"actCancellation", "撤单明细", 3}};

// One toolbar button: caption, bitmap, and the action or the period pop-up it stands for. A
// caption "|" starts a new group.
struct ToolbarRow {
    const char* caption;
    // A file in the image folder. If it cannot be loaded, the button shows its caption alone.
    const char* bitmap;
    const char* action;  // nullptr: the period pop-up (for "周期") or a separator
};
const ToolbarRow kToolbar[] = {
    {"分时", "tlb_minute.bmp", "actMinute"},  {"K线", "tlb_hist.bmp", "actKLine"},
    {"F9", "tlb_F9.bmp", "actShowF9"},        {"报价", "tlb_61.bmp", "actShowGrid"},
    {"|", nullptr, nullptr},                 {"明细", "tlb_f1_0.bmp", "actTransaction"},
    {"|", nullptr, nullptr},                 {"机构股票池", "tlb_InstitutionStocks.bmp", "actIndex"},
    {"|", nullptr, nullptr},                 {"周期", "tlb_period.bmp", nullptr},
    {"自选股", "tlb_custom.bmp", "actToggleCustomStocks"}, {"板块", "tlb_classfy.bmp", "actClassify"},
    {"|", nullptr, nullptr},                 {"主页", "tlb_home.bmp", "actHomepage"},
};

}  // namespace

// Makes the action a child of the window, which therefore frees it, and registers it under its
// name for Action(). With an empty `run` nothing is connected, and the caller can attach a handler
// of its own.
QAction* TfrmMain::AddAction(const char* name, const QString& caption, std::function<void()> run, bool checkable) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    // The handler does not get Qt's checked argument. Qt flips a checkable action before it emits
    // triggered, so that mark is only provisional until UpdateActions sets it from the real state.
    if (run) connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    actions_[action->objectName()] = action;
    return action;
}

// Gives null for an unknown name. The builders and UpdateActions use the result directly, so a
// name there must match its AddAction call exactly, upper and lower case included.
QAction* TfrmMain::Action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// The key is the title as it was passed to AddMenu, with any mnemonic: the system menu is found as
// "系统(&S)" and not as "系统".
QMenu* TfrmMain::Menu(const QString& title) const {
    auto it = menus_.find(title);
    return it == menus_.end() ? nullptr : it->second;
}

QMenu* TfrmMain::AddMenu(QWidget* parent, const QString& title) {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
        menu = bar->addMenu(title);
    } else {
        // The parent must be a menu bar or a menu; whatever is not a menu bar is taken for a menu
        // without a further check.
        menu = static_cast<QMenu*>(parent)->addMenu(title);
    }
    menus_.emplace(title, menu);
    return menu;
}

// Makes the row selected in the quote list the current security, so that a toolbar button acts on
// the row the user sees marked. It does so only while the grid is the active window; with another
// window in front, or nothing selected, the current security stays as it was.
void TfrmMain::TakeQuoteListSelection() {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (!active || commandHub_->View(cwtGrid) == nullptr || active->widget() != commandHub_->View(cwtGrid)) return;
    if (auto* list = dynamic_cast<IPriceTableView*>(active->widget())) {
        const std::int64_t selected = list->GetSelectedSecurity();
        if (selected > 0) hub_->Browse().SetCurrentSecurity(selected);
    }
}

// Registers the command set under the names that the menus, the toolbar and UpdateActions use
// later. The handlers keep a reference to the object behind commandHub_, so that object must stay
// the same for as long as the actions can be triggered.
void TfrmMain::CreateActions() {
    TControlCenter& cc = *commandHub_;
    auto notOnline = [this](const QString& text) { prompts_.inform(MainCaption(), text); };

    // System.
    AddAction("actLogin", U("登录"), [&cc] { cc.Login(); });
    AddAction("actLogout", U("登出"), [this, &cc] {
        cc.Logout();
        // Offline now: the login action is enabled before it runs (a disabled action ignores
        // its trigger, and the state update after this event has not run yet).
        UpdateActions();
        Action(QStringLiteral("actLogin"))->trigger();
    });
    AddAction("actDownData", U("常规数据下载"), [this, notOnline] {
        if (Online()) {
            // Without a research_ object the click does nothing, even when online.
            if (research_) research_->RunDataMan();
        } else {
            notOnline(U("请先登录服务器。"));
        }
    });
    AddAction("actDownInfo", U("资讯下载"), [&cc] { cc.ShowOfflineDownloader(); });
    AddAction("actExit", U("退出"), [this] { Exit(); });
    // The exit command from the control center goes through the action, so both ways of leaving
    // run the same handler.
    cc.AddCommandHandler(TCommandId::ExitProgram, [this](const TCommand&) { Action(QStringLiteral("actExit"))->trigger(); });
    for (const auto& c : kColors) {
        const std::string code = "C" + std::to_string(c.value);
        AddAction(c.name, U(c.caption), [&cc, code] { cc.CmdColorScheme(code); }, true);
    }
    // actHideKey is registered only further down. This works because the name is looked up at the
    // click and not here.
    AddAction("actSetting", U("系统设置"), [this] { Action(QStringLiteral("actHideKey"))->trigger(); });
    AddAction("actClearData", U("清理本地数据"), [this] {
        if (prompts_.ask(U("问题"), U("清理本地数据，将删除所有的历史数据，是否继续？"))) hub_->LocalData().ClearAllData();
    });
    AddAction("actSetupNetwork", U("通讯设置"), nullptr);  // the settings dialog belongs to another part
    AddAction("actHideKey", U("隐藏快捷"), [this] { ChangeHideKey(); });

    // Market indexes and quote lists.
    for (const auto& a : kMarketIndexes) {
        AddAction(a.name, U(a.caption), [&cc, code = a.code] {
            cc.Execute({.id = TCommandId::ShowSecurityChart, .code = code, .value = kMinuteMode});
        });
    }
    // Sends the same command as the minute actions above, with the K-line mode as its value. The
    // names must differ because indexes occur in both tables: Shanghai 000001 is actSHIndex there
    // and actTechSHIndex here.
    for (const auto& a : kIndexKLines) {
        AddAction(a.name, U(a.caption), [&cc, code = a.code] {
            cc.Execute({.id = TCommandId::ShowSecurityChart, .code = code, .value = kKLineMode});
        });
    }
    for (const auto& a : kQuoteLists) AddAction(a.name, U(a.caption), [&cc, kind = a.value] { cc.ShowMarketPriceTable(kind); });
    AddAction("actSHRanking", U("排行榜"), [&cc] { cc.ShowRanking("81"); });
    AddAction("actSZRanking", U("排行榜"), [&cc] { cc.ShowRanking("83"); });
    AddAction("actSetCustomStock", U("自定义板块管理"), [&cc] { cc.ShowCustomBoardManager(); });
    AddAction("actSystemBoard", U("系统板块"), [&cc] { cc.ShowStockModul(); });
    AddAction("actShowGrid", U("报价表"), [&cc] { cc.ShowPriceList("61"); });

    // Technical analysis: the chart window's commands.
    const auto chart = [&cc](TCommandId id, int value = 0, std::string text = {}) {
        // Copies of this helper live on in the handlers after CreateActions returns. That works
        // because it refers to the control center itself and to no local object.
        cc.Execute({.id = id, .value = value, .text = std::move(text)});
    };
    // The group makes the periods exclusive. A click on the period already marked leaves it marked
    // but still sends the command.
    auto* periods = new QActionGroup(this);
    for (const auto& a : kPeriods)
        periods->addAction(AddAction(a.name, U(a.caption), [chart, p = a.value] { chart(TCommandId::SetKLinePeriod, p); }, true));
    // These have no action group. UpdateActions keeps the marks exclusive by comparing each value
    // with the chart's present group.
    for (const auto& a : kMAGroups)
        AddAction(a.name, U(a.caption), [chart, g = a.value] { chart(TCommandId::ChooseMAGroup, g); }, true);
    AddAction("actTechNoMA", U("取消均线"), [chart] { chart(TCommandId::SelectMAGroup, 0); }, true);
    AddAction("actTechSetMA", U("均线设置"), [chart] { chart(TCommandId::ShowTechParams, 0, "MA1"); });
    AddAction("actTechParam", U("指标"), [chart] { chart(TCommandId::ShowTechParams, 0, "MACD"); });
    AddAction("actTechModifyParam", U("修改参数"), [&cc, chart] {
        // Opens the parameters of the indicator the chart shows at the moment of the click;
        // without a chart nothing happens.
        if (const TChartState state = cc.ChartState(); state.present) chart(TCommandId::ShowTechParams, 0, state.indicator);
    });
    AddAction("actTechChip", U("筹码分布"), nullptr, true);
    // The command carries no target state, so the chart decides between on and off, and
    // UpdateActions copies chipVisible back into the mark.
    connect(Action(QStringLiteral("actTechChip")), &QAction::triggered, this, [chart] { chart(TCommandId::ToggleTechChip); });
    // The opposite of the chart's present setting (the action's own check state may be stale).
    AddAction("actTechAutoQuan", U("自动除权"), [&cc, chart] {
        const TChartState state = cc.ChartState();
        // Sends 0 when a chart is present and has the setting on, otherwise 1, which includes the
        // case of no chart at all. The index overlay below follows the same rule.
        chart(TCommandId::SetAutoQuan, !(state.present && state.autoQuan));
    }, true);
    // This caption is only the starting text; UpdateActions exchanges it according to the chart's
    // direction.
    AddAction("actTechUserQuanMethod", U("向下复权"), [chart] { chart(TCommandId::ToggleQuanDirection); });
    for (const auto& a : kLayouts)
        AddAction(a.name, U(a.caption), [chart, l = a.value] { chart(TCommandId::SetKLineLayout, l); }, true);
    for (const auto& a : kStyles)
        AddAction(a.name, U(a.caption), [chart, s = a.value] { chart(TCommandId::SetKLineStyle, s); }, true);
    AddAction("actTechSuperpose", U("叠加大盘"), [&cc, chart] {
        const TChartState state = cc.ChartState();
        chart(TCommandId::SetIndexSuperposed, !(state.present && state.indexSuperposed));
    }, true);
    for (const auto& a : kLineTools)
        AddAction(a.name, U(a.caption), [chart, t = a.value] { chart(TCommandId::SetLineTool, t); }, true);
    // Visibility belongs to the action, so the drawing menu, which still receives it in
    // BuildMenus, does not show it.
    Action(QStringLiteral("actLineSelect"))->setVisible(false);
    AddAction("actMultiGraph", U("多股同列"), [chart] { chart(TCommandId::ShowMultiGraph); });
    // Sends the command only when the chart window is the current view and shows K-lines, and
    // otherwise tells the user why not. The test is made at the click because UpdateActions does
    // not disable the two actions that use it.
    auto kLineOnly = [this, &cc, chart](const QString& refusal, TCommandId id) {
        const TChartState state = cc.ChartState();
        if (cc.CurrentView() == cwtGraph && state.present && state.mode == kKLineMode) {
            chart(id);
        } else {
            prompts_.inform(MainCaption(), refusal);
        }
    };
    AddAction("actOX", U("OX图"), [kLineOnly] { kLineOnly(U("对不起，只有在k线状态下才可以查看OX图"), TCommandId::ShowOXChart); });
    AddAction("actSidu", U("四度空间图"),
              [kLineOnly] { kLineOnly(U("对不起，只有在k线状态下才可以查看四度空间图"), TCommandId::ShowSiDuChart); });
    AddAction("actTechCustomParam", U("自定义指标"), nullptr);

    // Fundamentals.
    AddAction("actMarketInfo", U("财经档案"), [this, &cc] {
        // The index becomes the current security first, so that the archive and the rest of the
        // window refer to the same one.
        hub_->Browse().SetCurrentSecurity(kShanghaiComposite);
        cc.ShowF10Form(kShanghaiComposite);
    });
    // Shows the archive of the current security if its kind is in the list, otherwise that of the
    // fallback, which then becomes the current security. With a fund of kind 6 current,
    // actFundInfo keeps it, while actStockInfo accepts 2, 4 and 13 and so switches to 600000.
    // Without a ticker book the kind is 0, which is in neither list, so the fallback is used.
    auto showArchive = [this, &cc](std::initializer_list<std::uint8_t> kinds, std::int64_t fallback) {
        const std::uint8_t kind = hub_->Tickerbook() ? hub_->Tickerbook()->GetKind(CurrentSecurity()) : 0;
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) hub_->Browse().SetCurrentSecurity(fallback);
        // The current security is read again here, so that a fallback set just before is the one
        // shown.
        cc.ShowF10Form(CurrentSecurity());
    };
    AddAction("actStockInfo", U("个股档案"), [showArchive] { showArchive({2, 4, 13}, kShanghaiAShare600000); });
    AddAction("actFundInfo", U("基金档案"), [showArchive] { showArchive({6}, kShanghaiFund500001); });

    // Toolbar actions.
    AddAction("actPrev", U("向前"), [&cc] { cc.PriorSecurity(); });
    AddAction("actNext", U("向后"), [&cc] { cc.NextSecurity(); });
    AddAction("actMinute", U("分时"), [this, &cc] {
        // Has to run before CurrentSecurity() is read; otherwise the chart would open for the
        // security chosen earlier and not for the marked row.
        TakeQuoteListSelection();
        cc.Execute({.id = TCommandId::ShowMinuteChart, .code = CurrentSecurity()});
    }, true);
    AddAction("actKLine", U("K线"), [this, &cc] {
        TakeQuoteListSelection();
        cc.Execute({.id = TCommandId::ShowKLineChart, .code = CurrentSecurity()});
    }, true);
    AddAction("actShowF9", U("F9档案"), [this, &cc] {
        TakeQuoteListSelection();
        cc.ShowF10Form(CurrentSecurity());
    });
    for (const auto& a : kDealPages)
        AddAction(a.name, U(a.caption), [this, &cc, page = a.value] {
            // The deal page call takes no security, so the marked row must already be stored as
            // the current one.
            TakeQuoteListSelection();
            cc.ShowDealPage(page);
        });
    AddAction("actToggleCustomStocks", U("自选股"), [&cc] { cc.ToggleOwnStocks(); });
    AddAction("actClassify", U("所属板块"), [&cc] { cc.ShowBelongModul(0); });
    AddAction("actExpertOnline", U("专家在线"), [this, &cc] {
        cc.OpenHomePage(config_->GetProgramSetting(common::ProgramSetting::ExpertChatHost) + "/zorvchat/login.asp");
    });
    auto showWeb = [&cc](TChildWindowType type, const std::string& address) {
        // The window is opened before its view is looked up, since the view may not exist until
        // then. A view that is missing or is no web page is left alone.
        cc.ShowChildWindow(type);
        if (auto* page = dynamic_cast<IWebPageView*>(cc.View(type))) page->Navigate(address);
    };
    // Read once and copied into the next two handlers, so a changed setting does not reach them
    // until the actions are created again. The contest address, by contrast, is read at each
    // click.
    const std::string webInfo = config_->GetProgramSetting(common::ProgramSetting::WebInfoHost);
    AddAction("actIndex", U("首页"), [showWeb, webInfo] { showWeb(cwtKeshIndex, webInfo + "/Quenlo/index.html"); });
    AddAction("actJGGPC", U("机构股票池"), [showWeb, webInfo] { showWeb(cwtKeshIndex, webInfo + "/Quenlo/denglu.html"); });
    AddAction("actCGDS", U("炒股大赛"), [this, showWeb] {
        showWeb(cwtCGDSIndex, config_->GetProgramSetting(common::ProgramSetting::ContestURL));
    });
    AddAction("actMNJY", U("模拟交易"), [this] {
        // Created at the first click and then kept, so the host setting is read only that one
        // time.
        if (!simTrading_)
            simTrading_ = std::make_unique<TSimulatedTrading>(
                config_->GetProgramSetting(common::ProgramSetting::SimTradeHost), Handle());
        simTrading_->Open();
    });
    AddAction("actMyInfo", U("我的信息(&I)"), [this, notOnline] {
        const TLoginWebAccount account = hub_->Session().LoginWebAccount();
        // Being online is not enough: the window is filled from both account fields, so an empty
        // one leads to the same message.
        if (!Online() || account.X.empty() || account.XX.empty()) {
            notOnline(U("请先登录服务器"));
            return;
        }
        TfrmChangePWD window(config_->GetProgramSetting(common::ProgramSetting::SignOnHost) +
                                 "/sso/pages/modifyPassword.faces",
                             this);
        window.userId = account.X;
        window.productId = account.XX;
        // exec() returns only when the dialog is closed, so the dialog can be a local object, and
        // both fields have to be set before this call.
        window.exec();
    });
    // This name begins with a capital A, unlike the others, and the lookup is case-sensitive.
    AddAction("ActTrade", U("交易"), [this] {
        const auto program = platform::ResolvePath(config_->GetAppFolder(),
                                                   config_->GetProgramSetting(common::ProgramSetting::BrokerTradeProgram));
        std::error_code error;
        // The overload with an error code does not throw, so a program that is missing or cannot
        // be examined simply makes the click do nothing.
        if (std::filesystem::is_regular_file(program, error)) platform::StartDetached(program.string(), {});
    });
    AddAction("actPrivateInvest", U("私募揭秘"), [this, notOnline] {
        if (Online()) {
            if (research_) research_->ShowPrivatePlacement();
        } else {
            notOnline(U("请先登录服务器"));
        }
    });
    AddAction("actInstitutionStocks", U("机构股票池"), [this] {
        if (research_) research_->ShowInstitutionStocks();
    });
    AddAction("actInstitue", U("机构视点"), nullptr);
    AddAction("actLearning", U("趋势攻略"), [this] {
        // The page is appended without a slash, so GetWebURL has to end in one. The host settings
        // used above are joined with a slash of their own.
        TfrmBrowserIE::ShowBrowserPage(config_->GetWebURL() + "TrendLearning/main.html", this);
    });
    AddAction("actLevel2Stat", U("数据统计"), [&cc] { cc.Execute({.id = TCommandId::ShowLevel2StatPages}); });
    AddAction("actAlertStocks", U("异动股票"), nullptr);
    AddAction("actAttack", U("盘中出击"), [&cc] { cc.Execute({.id = TCommandId::ShowAlertMonitor}); });
    AddAction("actAddExternal", U("设置外部工具"), nullptr);

    // Help.
    AddAction("actHelp", U("用户手册"), [&cc] { cc.ShowHelp({}); });
    AddAction("actHomepage", U("澜石网站"), [&cc] { cc.OpenHomePage({}); });
    AddAction("actForum", U("远帆论坛"), [this, &cc] {
        cc.OpenHomePage(config_->GetProgramSetting(common::ProgramSetting::ForumHost) + "/bbs/index.asp");
    });
    AddAction("actAbout", U("关于"), [this, &cc] {
        TfrmAbout about(this, [&cc](const std::string& address) { cc.OpenHomePage(address); });
        about.exec();
    });
}

// Fills the menu bar with the actions that CreateActions registered. The tools, custom-board and
// indicator menus are kept in members because other methods refill them later.
void TfrmMain::BuildMenus() {
    TControlCenter& cc = *commandHub_;
    menuBar_ = menuBar();
    menuBar_->setObjectName(QStringLiteral("主菜单"));
    auto add = [this](QMenu* menu, const char* name) { menu->addAction(Action(QString::fromLatin1(name))); };

    QMenu* system = AddMenu(menuBar_, U("系统(&S)"));
    add(system, "actLogin");
    add(system, "actLogout");
    QMenu* data = AddMenu(system, U("数据管理"));
    for (const char* name : {"actClearData", "actDownData", "actDownInfo"}) add(data, name);
    system->addSeparator();
    QMenu* colors = AddMenu(system, U("颜色方案"));
    for (const auto& c : kColors) add(colors, c.name);
    add(system, "actSetupNetwork");
    add(system, "actSetting");
    Action(QStringLiteral("actSetting"))->setVisible(false);
    toolsMenu_ = AddMenu(system, U("外部工具"));
    toolsMenu_->addAction(Action(QStringLiteral("actAddExternal")));
    // menuAction() is the entry that stands for the submenu in its parent, so hiding it takes the
    // whole submenu out of the system menu. BuildToolsMenu goes on filling the hidden menu.
    toolsMenu_->menuAction()->setVisible(false);
    Action(QStringLiteral("actAddExternal"))->setVisible(false);
    system->addSeparator();
    add(system, "actExit");

    QMenu* market = AddMenu(menuBar_, U("大盘"));
    add(market, "actSHIndex");
    QMenu* shClasses = AddMenu(market, U("上证分类"));
    for (const char* name : {"actSHAIndex", "actSHBIndex", "actSHFundIndex", "actSH180Index"}) add(shClasses, name);
    add(market, "actSZIndex");
    QMenu* szClasses = AddMenu(market, U("深圳分类"));
    for (const char* name : {"actSZAIndex", "actSZBIndex", "actSZFundIndex", "actSZAllIndex", "actSZ100Index"})
        add(szClasses, name);

    QMenu* quotes = AddMenu(menuBar_, U("报价"));
    add(quotes, "actIndexPrice");
    QMenu* sh = AddMenu(quotes, U("上证"));
    for (const char* name : {"actSHAPrice", "actSHBPrice", "actSHFundPrice", "actSHWarrantPrice", "actSHRanking"}) add(sh, name);
    QMenu* sz = AddMenu(quotes, U("深证"));
    for (const char* name : {"actSZAPrice", "actSZBPrice", "actSZFundPrice", "actSZWarrantPrice", "actSZRanking"}) add(sz, name);
    quotes->addSeparator();
    add(quotes, "actSystemBoard");
    boardMenu_ = AddMenu(quotes, U("自定义板块"));
    // Until RebuildCustomBoardMenu finds a board file, the manager is the only entry here.
    add(boardMenu_, "actSetCustomStock");
    QMenu* own = AddMenu(quotes, U("自选股"));
    own->addAction(U("自选股维护"), this, [&cc] { cc.ShowOwnStockManager(); });
    own->addSeparator();
    // The key named in the caption is plain text; this entry sets no shortcut of its own.
    own->addAction(U("查看自选股  F6"), this, [&cc] { cc.ToggleOwnStocks(); });
    quotes->addSeparator();
    add(quotes, "actAttack");  // the alert monitor

    QMenu* tech = AddMenu(menuBar_, U("技术分析"));
    QMenu* indexKLines = AddMenu(tech, U("指数日K线"));
    for (std::size_t i = 0; i < std::size(kIndexKLines); ++i) {
        // Rows 0 to 2 are Shanghai indexes and 3 to 5 Shenzhen ones, so the separator falls
        // between the markets. A row added to the first half would have to move this number.
        if (i == 3) indexKLines->addSeparator();
        add(indexKLines, kIndexKLines[i].name);
    }
    periodPopup_ = AddMenu(tech, U("K线周期"));
    for (std::size_t i = 0; i < std::size(kPeriods); ++i) add(periodPopup_, kPeriods[i].name);
    QMenu* ma = AddMenu(tech, U("均线系统"));
    for (const auto& a : kMAGroups) add(ma, a.name);
    add(ma, "actTechNoMA");
    ma->addSeparator();
    add(ma, "actTechSetMA");
    QMenu* indicators = AddMenu(tech, U("分析指标"));
    indicatorMenu_ = AddMenu(indicators, U("指标"));
    add(indicators, "actTechModifyParam");
    add(indicators, "actTechCustomParam");
    add(tech, "actTechChip");
    QMenu* quan = AddMenu(tech, U("除权复权"));
    quan->addAction(U("前复权"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                    [&cc] { cc.Execute({.id = TCommandId::QuanForward}); });
    quan->addAction(U("后复权"), QKeySequence(Qt::CTRL | Qt::Key_T), this,
                    [&cc] { cc.Execute({.id = TCommandId::QuanBackward}); });
    quan->addSeparator();
    // Sends a fixed 0 and so always asks for off, whereas actTechAutoQuan asks for the opposite of
    // the present setting.
    quan->addAction(U("不复权"), this, [&cc] { cc.Execute({.id = TCommandId::SetAutoQuan, .value = 0}); });
    QMenu* layouts = AddMenu(tech, U("显示模式"));
    for (const char* name : {"actTechKV", "actTechKVT", "actTechKT", "actTechK"}) add(layouts, name);
    QMenu* styles = AddMenu(tech, U("主图类型"));
    for (const auto& a : kStyles) add(styles, a.name);
    add(tech, "actTechSuperpose");
    lineToolPopup_ = AddMenu(tech, U("画线"));
    for (const auto& a : kLineTools) add(lineToolPopup_, a.name);
    add(tech, "actMultiGraph");
    tech->addSeparator();
    add(tech, "actOX");
    add(tech, "actSidu");

    QMenu* info = AddMenu(menuBar_, U("资讯"));
    for (const char* name : {"actMarketInfo", "actStockInfo", "actFundInfo"}) add(info, name);
    QMenu* newsMine = AddMenu(info, U("信息地雷"));
    newsMine->addAction(U("信息地雷设置"));  // the setup dialog belongs to another part
    newsMineToggle_ = newsMine->addAction(U("信息地雷 开/关"));
    newsMineToggle_->setCheckable(true);
    add(info, "actLevel2Stat");
    connect(newsMineToggle_, &QAction::triggered, this, [this] {
        profile_->SetShowNewsMine(!profile_->GetShowNewsMine());
        // Qt has already flipped the mark when this handler runs. Setting it from the profile
        // makes the stored setting decide what the user sees.
        newsMineToggle_->setChecked(profile_->GetShowNewsMine());
    });

    // The entry opens the institution stock pool; actJGGPC (the web login page) keeps no entry.
    menuBar_->addAction(Action(QStringLiteral("actInstitutionStocks")));
    menuBar_->addAction(Action(QStringLiteral("actPrivateInvest")));

    QMenu* help = AddMenu(menuBar_, U("帮助"));
    add(help, "actHelp");
    Action(QStringLiteral("actHelp"))->setVisible(false);
    add(help, "actForum");
    Action(QStringLiteral("actForum"))->setVisible(false);
    help->addSeparator();
    add(help, "actHomepage");
    help->addSeparator();
    add(help, "actAbout");
    // Comes after indicatorMenu_ has been set, since the method clears that menu straight away.
    BuildIndicatorMenu();
}

// Refills the indicator menu from the names the service supplies and can be called again whenever
// they change. Without a supplier the menu stays empty.
void TfrmMain::BuildIndicatorMenu() {
    indicatorMenu_->clear();
    // clear() deletes the entries, which the menu owns, but not the group, which is a child of the
    // window. Without this line each refill would leave an old group behind.
    delete indicatorGroup_;
    indicatorGroup_ = new QActionGroup(this);
    std::vector<std::string> names;
    if (commandHub_->Services().indicatorNames) names = commandHub_->Services().indicatorNames();
    for (const auto& name : names) {
        if (name.empty() || name == "VOLMA") continue;
        // The caption doubles as the indicator's name: IndicatorClick sends it to the chart and
        // SyncIndicatorMenu compares it with the chart's answer. It must not be translated or
        // decorated.
        QAction* button = indicatorMenu_->addAction(QString::fromStdString(name));
        button->setCheckable(true);
        // A starting mark only; SyncIndicatorMenu replaces it as soon as a chart reports its own
        // indicator.
        button->setChecked(name == "MACD");
        indicatorGroup_->addAction(button);
        connect(button, &QAction::triggered, this, [this, button] { IndicatorClick(button->text()); });
    }
}

void TfrmMain::IndicatorClick(const QString& name) {
    commandHub_->Execute({.id = TCommandId::SelectTech, .value = 1, .text = name.toStdString()});
    // The mark is taken from the chart after the command and not from the click, so it stays right
    // if the chart keeps its former indicator.
    SyncIndicatorMenu();
}

// Without a chart the marks stay as they are. If the chart's indicator has no entry in the menu,
// as with the skipped VOLMA, no entry remains marked.
void TfrmMain::SyncIndicatorMenu() {
    const TChartState chart = commandHub_->ChartState();
    if (!chart.present || !indicatorMenu_) return;
    const QString current = QString::fromStdString(chart.indicator);
    for (QAction* button : indicatorMenu_->actions()) button->setChecked(button->text() == current);
}

// Builds one tool button for each row of kToolbar that is not a separator. The action rows must
// name registered actions, and the period row gets a menu instead.
void TfrmMain::BuildToolbar() {
    const std::string imageFolder = config_->GetImageFolder();
    const auto icon = platform::ResolvePath(imageFolder, "mainico.ico");
    if (QFileInfo::exists(QString::fromStdString(icon.string()))) {
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon.string())));
    }

    toolBar_ = addToolBar(U("工具栏"));
    toolBar_->setObjectName(U("工具栏"));
    toolBar_->setMovable(false);
    toolBar_->clear();
    // A "|" row only sets this flag, and the separator is added with the next button. Two such
    // rows in a row therefore give one separator, and one at the end gives none.
    bool newGroup = false;
    for (const auto& row : kToolbar) {
        if (QString::fromUtf8(row.caption) == QStringLiteral("|")) {
            newGroup = true;
            continue;
        }
        QAction* groupStart = newGroup ? toolBar_->addSeparator() : nullptr;
        newGroup = false;
        QPixmap bitmap(QString::fromStdString(platform::ResolvePath(imageFolder, row.bitmap).string()));
        // White pixels become transparent, so the button's background shows through around the
        // drawing.
        if (!bitmap.isNull()) bitmap.setMask(bitmap.createMaskFromColor(Qt::white));
        if (!row.action) {  // the period pop-up
            auto* button = new QToolButton(toolBar_);
            button->setText(U(row.caption));
            button->setPopupMode(QToolButton::InstantPopup);
            // A menu separate from periodPopup_ but filled with the same actions, so the marked
            // period agrees in both.
            auto* popup = new QMenu(button);
            for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
                if (i == 3) popup->addSeparator();
                popup->addAction(Action(QString::fromLatin1(kPeriods[i].name)));
            }
            button->setMenu(popup);
            if (!bitmap.isNull()) {
                button->setIcon(bitmap);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            toolBar_->addWidget(button);
            continue;
        }
        auto* button = new QToolButton(toolBar_);
        // setDefaultAction copies the action's own text and icon to the button, so the row's
        // caption and bitmap have to be set after it. They can differ: actIndex is called "首页",
        // while its row says "机构股票池".
        button->setDefaultAction(Action(QString::fromLatin1(row.action)));
        button->setText(U(row.caption));
        if (!bitmap.isNull()) {
            button->setIcon(bitmap);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // Qt shows and hides a toolbar widget through the action that addWidget returns; hiding
        // the button itself would not work.
        QAction* item = toolBar_->addWidget(button);
        item->setObjectName(U(row.caption));
        if (QString::fromUtf8(row.caption) == U("机构股票池")) {  // hidden, and the start of its group with it
            item->setVisible(false);
            // Left visible, this separator would stand directly beside that of the next group with
            // nothing between them.
            if (groupStart) groupStart->setVisible(false);
        }
    }
}

// Refills the external tools from the ini file. Each section is one tool: its name is the caption,
// App the program and Param the arguments.
void TfrmMain::BuildToolsMenu() {
    if (!toolsMenu_) return;
    // A copy of the list, so that removing entries does not disturb the loop.
    const QList<QAction*> entries = toolsMenu_->actions();
    // Entry 0 is actAddExternal, which belongs to the window and is kept. Of three entries, 1 and
    // 2 are removed.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        toolsMenu_->removeAction(entries[i]);
        // Deletion waits for the event loop, so an entry whose handler is still running is not
        // destroyed under it.
        entries[i]->deleteLater();
    }
    const auto file = platform::ResolvePath(config_->GetAppFolder(), "System\\3rdPart.ini");
    platform::EnsureParentFolder(file);
    platform::IniFile ini(file);
    bool first = true;
    for (const std::string& section : ini.Sections()) {
        // Added with the first section only, so an ini file without tools leaves no separator at
        // the end of the menu.
        if (first) toolsMenu_->addSeparator();
        first = false;
        const std::string program = ini.ReadString(section, "App");
        const std::string parameters = ini.ReadString(section, "Param");
        QAction* entry = toolsMenu_->addAction(QString::fromStdString(section));
        std::error_code error;
        // A tool whose program is missing still appears, but a click on it does nothing. The path
        // is used as written, so a relative one counts from the working directory and not from the
        // application folder.
        if (!program.empty() && std::filesystem::is_regular_file(program, error)) {
            connect(entry, &QAction::triggered, this, [this, program, parameters] { ToolClick(program, parameters); });
        }
    }
}

void TfrmMain::ToolClick(const std::string& program, const std::string& parameters) {
    // Param is a single line in the ini file and is split here into separate arguments.
    platform::StartDetached(program, platform::SplitArguments(parameters));
}

// Lists the custom boards from the board file below the manager entry. If the menu or the file
// does not exist, it returns before clearing, and the present entries stay.
void TfrmMain::RebuildCustomBoardMenu() {
    const auto file = platform::ResolvePath(hub_->GetRootPath(), "Data\\Group\\CustomBoard.dat");
    std::error_code error;
    if (!boardMenu_ || !std::filesystem::exists(file, error)) return;
    TCustomStockData data;
    TCustomStockFile::LoadFromFile(file, data);
    // Deletes the board entries, which the menu owns, but only takes out the manager action, which
    // belongs to the window. That one is therefore added again below.
    boardMenu_->clear();
    QAction* manage = Action(QStringLiteral("actSetCustomStock"));
    manage->setData(QStringLiteral("CustomBoard_Def"));
    boardMenu_->addAction(manage);
    boardMenu_->addSeparator();
    for (std::size_t i = 0; i < data.groups.size(); ++i) {
        // Names are stored in a GB encoding and must be converted before Qt can show them; the
        // surrounding blanks are cut off.
        const QString name = QString::fromStdString(platform::GbToUtf8(data.groups[i].name)).trimmed();
        QAction* entry = boardMenu_->addAction(name);
        // The entry carries the board's position and not its name, so two boards of the same name
        // stay apart: the first group becomes CustomBoard_0. The position is that of the last
        // rebuild, so a changed board file calls for a new one.
        const QString itemName = QStringLiteral("CustomBoard_%1").arg(i);
        entry->setObjectName(itemName);
        connect(entry, &QAction::triggered, this, [this, itemName] { CustomBoardClick(itemName); });
    }
}

// Takes the text after the first underscore as the board's position: "CustomBoard_3" opens board
// 3. Text that is not a number, such as "Def", opens board 0.
void TfrmMain::CustomBoardClick(const QString& itemName) {
    bool ok = false;
    const int index = itemName.section(QLatin1Char('_'), 1).toInt(&ok);
    commandHub_->ShowCustomBoard(ok ? index : 0);
}

// Copies the state of the login, the settings, the chart and the current security into the
// actions, and never the other way round. setChecked does not emit triggered, so setting the marks
// sends no command.
void TfrmMain::UpdateActions() {
    // Before CreateActions has run, the lookups below would all give null.
    if (actions_.empty()) return;
    TControlCenter& cc = *commandHub_;
    const bool online = Online();
    Action(QStringLiteral("actLogin"))->setEnabled(!online);
    Action(QStringLiteral("actLogout"))->setEnabled(online);
    const int scheme = config_->GetColorScheme();
    // Compares the row's position and not its value: scheme 0 marks actColor1, whose command is
    // "C1". The rows must therefore stay in the order of the schemes.
    for (std::size_t i = 0; i < std::size(kColors); ++i)
        Action(QString::fromLatin1(kColors[i].name))->setChecked(static_cast<int>(i) == scheme);
    const TChartState chart = cc.ChartState();
    for (const auto& a : kMAGroups) Action(QString::fromLatin1(a.name))->setChecked(chart.maGroup == a.value);
    Action(QStringLiteral("actTechNoMA"))->setChecked(chart.maGroup == 0);

    const std::int64_t current = CurrentSecurity();
    const bool index = hub_->Tables().IsIndex(current);
    // Without a ticker book this is false, so the deal review and the cancellations stay disabled.
    const bool shanghai = hub_->Tickerbook() && hub_->Tickerbook()->GetMarket(current) == common::kMarketShanghai;
    Action(QStringLiteral("actTransReview"))->setEnabled(!index && shanghai);
    Action(QStringLiteral("actCancellation"))->setEnabled(!index && shanghai);
    Action(QStringLiteral("actTechChip"))->setEnabled(!index);

    const bool graph = chart.present;
    // A chart can be present while another window is in front, so this is kept apart from `graph`.
    const bool onChart = cc.CurrentView() == cwtGraph;
    const bool kLine = graph && chart.mode == kKLineMode;
    for (const auto& a : kLayouts) Action(QString::fromLatin1(a.name))->setChecked(graph && chart.layout == a.value);
    for (const auto& a : kPeriods) Action(QString::fromLatin1(a.name))->setChecked(graph && chart.period == a.value);
    for (const auto& a : kStyles) Action(QString::fromLatin1(a.name))->setChecked(graph && chart.style == a.value);
    QAction* superpose = Action(QStringLiteral("actTechSuperpose"));
    superpose->setChecked(graph && chart.indexSuperposed);
    // Day, week and month bars only.
    superpose->setEnabled(kLine && chart.period >= 1 && chart.period <= 3 && !index);
    QAction* autoQuan = Action(QStringLiteral("actTechAutoQuan"));
    autoQuan->setChecked(graph && chart.autoQuan);
    autoQuan->setEnabled(kLine && !index);
    // Stricter than the action above, as the chart window must also be in front. The menu is found
    // by its title, so the text here has to match the one in BuildMenus.
    if (QMenu* quan = Menu(U("除权复权"))) quan->setEnabled(onChart && kLine);
    // Direction 0 on a present chart gives the first text; any other direction, or no chart, gives
    // the second.
    Action(QStringLiteral("actTechUserQuanMethod"))
        ->setText(graph && chart.quanDirection == 0 ? U("向上复权") : U("向下复权"));
    // Without a chart this mark keeps its last state, unlike the layout, period and style marks,
    // which are cleared.
    if (graph) Action(QStringLiteral("actTechChip"))->setChecked(chart.chipVisible);
    SyncIndicatorMenu();

    QAction* minute = Action(QStringLiteral("actMinute"));
    QAction* kLineAction = Action(QStringLiteral("actKLine"));
    minute->setChecked(onChart && graph && chart.mode == kMinuteMode);
    kLineAction->setChecked(onChart && kLine);
    // The button of the mode already in front is disabled. This reads the mark just set, so it has
    // to follow the setChecked calls.
    minute->setEnabled(!minute->isChecked());
    kLineAction->setEnabled(!kLineAction->isChecked());
    // The mark of actKLine stands for a K-line chart in front, the one case in which an indicator
    // can be chosen from the menu.
    if (indicatorMenu_) indicatorMenu_->setEnabled(kLineAction->isChecked());
}

}  // namespace velmora
