// The command hub and the container forms, offscreen: routing, history, page cache, tree, keys,
// help, progress and the full-screen view.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "common/F10Viewer.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/F10Form.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ModuleTree.h"
#include "fundamentals/viewer/ScrollBox.h"
#include "fundamentals/ProbePages.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/ViewerTestSupport.h"
#include "tools/sim/http/HttpSimServer.h"

using namespace corvane;
using viewertest::ProcessUntil;
using viewertest::Settle;

namespace {

// Fixture for the tests below. It builds a hub whose forms sit on a host panel, swaps the message
// and help services for recorders, and offers helpers that read the hub's state. The hub is
// reached through its factory and not held here, so a test can destroy it and TearDown still
// works.
class HubTest : public viewertest::ViewerTest {
protected:
    // The order matters. The services are saved before they are replaced, and the probe pages are
    // registered before CreateForms, because the stock form already shows page 1 once SetUp is
    // done. Config, code table and wizard are handed over before the forms exist.
    void SetUp() override {
        ViewerTest::SetUp();
        // A copy taken before the two assignments below, so that TearDown can put back what was
        // there before this test.
        services_ = ViewerServices();
        // Both lambdas capture this. They must be out of the shared services before the fixture
        // dies, which is why TearDown restores them.
        ViewerServices().inform = [this](QWidget*, const QString& text) { informed_.append(text); };
        // Returning true reports the topic as opened, although the call is just written down for
        // the help test to read.
        ViewerServices().openHelp = [this](const std::string& file, int context) {
            opened_.push_back({file, context});
            return true;
        };
        SetApplicationWindow(app_.Handle());
        RegisterProbePages(FrameRegistry());
        panel_.show();
        TControlCenter& hub = Hub();
        hub.SetConfig(config_);
        hub.SetCodeTable(codeTable_);
        hub.SetWizard(wizard_);
        hub.CreateForms(panel_.Handle());
        Settle();
    }
    // The hub goes first, while panel_ is still alive: the forms are children of the panel, and
    // destroying the hub frees them together with their pages. The registry is emptied afterwards,
    // which also drops factories that a test registered with references to its own locals.
    void TearDown() override {
        TControlCenterFactory::Destroy();
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        FrameRegistry().Clear();
        SetApplicationWindow(platform::kNoWindow);
        ViewerServices() = services_;
        ViewerTest::TearDown();
    }

    static TControlCenter& Hub() { return TControlCenterFactory::ControlCenter(); }
    static TF10Frm* Active() { return Hub().ActiveForm(); }
    // Gives 0 when there is no active form or the form has no page, so a test can compare the
    // result without checking pointers first.
    static TModule PageShown() {
        return Active() && Active()->CurrentFrame() ? Active()->CurrentFrame()->Module() : TModule(0);
    }
    // The history as pairs of security and page, oldest first, so back() is the latest entry. A
    // new vector is built at each call; a result kept in a variable is a snapshot that later
    // navigation does not alter.
    static std::vector<std::pair<std::int64_t, int>> Routes() {
        std::vector<std::pair<std::int64_t, int>> routes;
        // Inserting at the front turns the order round: entries read as 4, 3, 2 end up as 2, 3, 4.
        for (const TRoute& r : Hub().History().NewestFirst()) routes.insert(routes.begin(), {r.innerCode, r.module});
        return routes;
    }
    // Looks for the exact caption and returns the first node that has it in tree order, or
    // nullptr. Tests use the nullptr to show that a form lacks a node.
    static QTreeWidgetItem* Node(TF10Frm* form, const char* caption) {
        for (QTreeWidgetItem* node : form->Tree()->NodesInOrder()) {
            if (node->text(0) == QString::fromUtf8(caption)) return node;
        }
        return nullptr;
    }
    // Sends a real mouse click, so the tree's own handling decides what follows. The click goes to
    // the viewport because visualItemRect answers in viewport coordinates. A missing node ends
    // this helper with a failure, but the calling test carries on.
    static void Click(TF10Frm* form, const char* caption) {
        QTreeWidgetItem* node = Node(form, caption);
        ASSERT_NE(node, nullptr) << caption;
        TModuleTree* tree = form->Tree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    TViewerServices services_;
    // Texts passed to the inform service, in the order they came.
    QStringList informed_;
    // Help file and context number of each call to openHelp, in order.
    std::vector<std::pair<std::string, int>> opened_;
    viewertest::HostPanel panel_;
    viewertest::AppWindow app_;
    // Evaluated when the fixture is constructed, so Code has to work before SetUp has run.
    std::int64_t pufa_ = Code("600000", 1);
};

// --- Forms and routing ------------------------------------------------------------------------

TEST_F(HubTest, SevenFormsFillTheHostPanelAndTheStockFormIsActive) {
    int forms = 0;
    // The loop follows kFormCount, while the literal 7 after it pins the number, so adding or
    // removing a form makes the test fail until it is adapted.
    for (int k = 0; k < kFormCount; ++k) {
        TF10Frm* form = Hub().Form(static_cast<TFormKind>(k));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &panel_);
        EXPECT_EQ(form->geometry(), QRect(0, 0, 997, 697));
        EXPECT_TRUE(form->isVisible());
        ++forms;
    }
    EXPECT_EQ(forms, 7);
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Stock));
    EXPECT_EQ(Hub().GetActiveInnerCode(), 0);
    EXPECT_EQ(PageShown(), 1);  // the start page

    // A second creation changes nothing; a resized panel is followed by FitForms.
    TF10Frm* stock = Hub().Form(TFormKind::Stock);
    // The pointer comparison shows that the existing form was kept and not replaced by an equal
    // one.
    Hub().CreateForms(panel_.Handle());
    EXPECT_EQ(Hub().Form(TFormKind::Stock), stock);
    panel_.resize(800, 500);
    Hub().FitForms();
    // The forms stay three pixels smaller than the panel in both directions: 800 - 3 = 797 and 500
    // - 3 = 497.
    EXPECT_EQ(stock->geometry(), QRect(0, 0, 797, 497));
}

TEST_F(HubTest, EachCategoryShowsItsFormWithTheSecurity) {
    // One row for each category with the form it must bring up and the start page that must be
    // recorded. The call warrant has no form of its own and shares the stock form. It stands after
    // the repo, so the stock form really has to come forward again.
    const struct {
        std::int64_t code;
        TFormKind form;
        TModule startPage;
    } cases[] = {
        {pufa_, TFormKind::Stock, 1},
        {Code("000001", 1), TFormKind::Index, 119},
        {FirstOfKind(common::kKindFund), TFormKind::Fund, 29},
        {FirstOfKind(common::kKindGovernmentBond), TFormKind::TreasuryBond, 56},
        {FirstOfKind(common::kKindCorporateBond), TFormKind::CorporateBond, 65},
        {FirstOfKind(common::kKindConvertibleBond), TFormKind::ConvertibleBond, 80},
        {FirstOfKind(common::kKindRepo), TFormKind::Repo, 74},
        {FirstOfKind(common::kKindCallWarrant), TFormKind::Stock, 1},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.code, 0);
        Hub().ShowSecurity(true, c.code);
        EXPECT_EQ(Active(), Hub().Form(c.form)) << c.code;
        EXPECT_EQ(Hub().GetActiveInnerCode(), c.code);
        EXPECT_EQ(Active()->CurrentFrame()->InnerCode(), c.code);
        EXPECT_EQ(Active()->CodeNum()->text().toStdString(), codeTable_->GetCode(c.code));
        // The eight rows stay below the history's limit of ten, and neighbouring rows differ in
        // security, so each one adds an entry.
        EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{c.code, c.startPage}));
    }
    Hub().ShowSecurity(true, pufa_);
    EXPECT_EQ(Active()->CodeName()->text().toStdString(), market_.Find("600000", 1)->name);
}

TEST_F(HubTest, SecurityZeroBringsItsFormForwardButLoadsAndRecordsNothing) {
    Hub().ShowSecurity(true, Code("000001", 1));
    // Taken before the call with 0, to compare the whole history and not just its length.
    const auto before = Routes();
    Hub().ShowSecurity(true, 0);
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Stock));
    // The stock form has not been given a security in this test, so its start page still carries
    // 0.
    EXPECT_EQ(Active()->CurrentFrame()->InnerCode(), 0);
    EXPECT_EQ(Routes(), before);
}

// --- History ----------------------------------------------------------------------------------

TEST_F(HubTest, ElevenPagesKeepTenWithBackEnabledAndForwardDisabled) {
    // One page more than the history holds. The eleventh entry pushes out page 1, which leaves 2
    // to 11: ten entries, with 2 at the front and 11 at the back.
    const TModule pages[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (TModule m : pages) Hub().GoToModule(m, pufa_);
    ASSERT_EQ(Routes().size(), 10u);
    EXPECT_EQ(Routes().front().second, 2);
    EXPECT_EQ(Routes().back().second, 11);
    EXPECT_TRUE(Active()->Button("btnPrev")->isEnabled());
    EXPECT_FALSE(Active()->Button("btnNext")->isEnabled());
}

TEST_F(HubTest, BackTwiceThenANewPageDropsTheForwardPages) {
    // Builds the history 2, 3, 4, 5 with 5 as the current entry. Two steps back make 3 current
    // while 4 and 5 remain ahead of it, which is why the next button is enabled.
    for (TModule m : {2, 3, 4, 5}) Hub().GoToModule(m, pufa_);
    Active()->Button("btnPrev")->click();
    EXPECT_EQ(PageShown(), 4);
    Active()->Button("btnPrev")->click();
    EXPECT_EQ(PageShown(), 3);
    EXPECT_EQ(Routes().size(), 4u);  // the jumps recorded nothing
    EXPECT_TRUE(Active()->Button("btnNext")->isEnabled());
    Hub().GoToModule(13, pufa_);
    // Opening 13 from entry 3 cuts off 4 and 5 and appends 13, leaving 2, 3, 13. The new entry is
    // the last one, so there is nothing to go forward to.
    EXPECT_EQ(Routes(), (std::vector<std::pair<std::int64_t, int>>{{pufa_, 2}, {pufa_, 3}, {pufa_, 13}}));
    EXPECT_FALSE(Active()->Button("btnNext")->isEnabled());
}

TEST_F(HubTest, TheSamePageTwiceIsRecordedOnce) {
    Hub().GoToModule(2, pufa_);
    Hub().GoToModule(2, pufa_);
    Hub().ShowSecurity(true, pufa_);  // reloads page 2 and reports it again
    // Three loads, one entry: a page equal to the current entry is not added. It also shows that
    // ShowSecurity stays on page 2 and does not go back to the start page, which would have given
    // a second entry.
    EXPECT_EQ(Routes(), (std::vector<std::pair<std::int64_t, int>>{{pufa_, 2}}));
}

TEST_F(HubTest, BackFromAFundPageShowsTheStockPageOfThatEntry) {
    // The two entries belong to different forms, so stepping through them has to switch the form
    // as well as the page and the security.
    const std::int64_t fund = FirstOfKind(common::kKindFund);
    Hub().GoToModule(2, pufa_);
    Hub().GoToModule(35, fund);
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Fund));
    Hub().GoBack();
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Stock));
    EXPECT_EQ(PageShown(), 2);
    EXPECT_EQ(Active()->CurrentFrame()->InnerCode(), pufa_);
    // Still two: back and forward move the position in the history and add nothing to it.
    EXPECT_EQ(Routes().size(), 2u);
    Hub().GoForward();
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Fund));
    EXPECT_EQ(PageShown(), 35);
    EXPECT_EQ(Routes().size(), 2u);
}

TEST_F(HubTest, HistoryMenuLinesAndPicks) {
    // The menu object is fetched once, and BuildHistoryMenu refills that same object. Its actions
    // are read anew through the index after each rebuild and are not kept across one.
    QMenu* menu = Active()->HistoryMenu();
    Active()->BuildHistoryMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    // With no entry yet the menu holds a single placeholder line. The start page shown without a
    // security has therefore not been recorded.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("空"));
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->actions()[0]->trigger();  // does nothing
    EXPECT_EQ(PageShown(), 1);

    Hub().GoToModule(2, pufa_);
    Hub().GoToModule(13, pufa_);
    Active()->BuildHistoryMenu();
    const QString name = QString::fromStdString(market_.Find("600000", 1)->name);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("个股档案-公司概况-%1(600000)").arg(name));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("个股档案-大股东-%1(600000)").arg(name));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_EQ(PageShown(), 2);
    Active()->BuildHistoryMenu();
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_EQ(Routes().size(), 2u);
}

// --- Index form: market-wide pages stay --------------------------------------------------------

TEST_F(HubTest, AnotherIndexReloadsOnlyTheShareReformPages) {
    const std::int64_t sh = Code("000001", 1), sz = Code("399001", 2);
    Hub().GoToModule(130, sh);
    TChildBaseFrame* news = Active()->CurrentFrame();
    ASSERT_EQ(news->Module(), 130);
    // Read from the page and not assumed to be sh, since the point is that the value stays the
    // same when another index is chosen.
    const std::int64_t shownBefore = news->InnerCode();
    Hub().ShowSecurity(true, sz);
    // The same page object is still shown, so it was not rebuilt for the second index either.
    EXPECT_EQ(Active()->CurrentFrame(), news);
    EXPECT_EQ(news->InnerCode(), shownBefore);  // not reloaded
    // The next share-reform page opens with the index chosen last.
    Hub().GoToModule(203, sz);
    EXPECT_EQ(PageShown(), 203);
    EXPECT_EQ(Active()->CurrentFrame()->InnerCode(), sz);

    Hub().ShowSecurity(true, sh);  // on a share-reform page another index reloads it
    EXPECT_EQ(Active()->CurrentFrame()->InnerCode(), sh);
}

// --- The page cache ------------------------------------------------------------------------------

TEST_F(HubTest, PageCacheKeepsTheShownAndThePreviousPage) {
    // Pages are handed straight to the form here, without the hub's routing, to follow which page
    // objects live and which are freed.
    TF10Frm* form = Hub().Form(TFormKind::Stock);
    // Builds a new page at each call. When the form already holds that page, it keeps its own
    // object and the new one is not shown.
    auto page = [](TModule m) { return FrameRegistry().CreateModule(m); };
    form->ShowFrame(page(2));
    // A QPointer turns null when its object is deleted, so the checks below can tell a freed page
    // from a hidden one.
    QPointer<TChildBaseFrame> a = form->CurrentFrame();
    form->ShowFrame(page(3));
    QPointer<TChildBaseFrame> b = form->CurrentFrame();
    form->ShowFrame(page(2));  // A, B, A: the first A comes back
    EXPECT_EQ(form->CurrentFrame(), a.data());
    EXPECT_EQ(form->PreviousFrame(), b.data());
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    form->ShowFrame(page(2));  // the same class again: kept
    EXPECT_EQ(form->CurrentFrame(), a.data());
    // Before this call page 2 is current and page 3 is previous. Page 13 becomes current, page 2
    // moves to previous, and page 3 has no place left and is deleted. The next call pushes out
    // page 2 in the same way.
    form->ShowFrame(page(13));  // A, B, A, C: B goes
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(form->PreviousFrame(), a.data());
    form->ShowFrame(page(14));  // C, D: A goes
    EXPECT_TRUE(a.isNull());
    // A null page is ignored and leaves page 14 in place, so a module that yields no page does not
    // blank the form.
    form->ShowFrame(nullptr);
    EXPECT_EQ(form->CurrentFrame()->Module(), 14);
}

TEST_F(HubTest, StartPageIsCentredAndOtherPagesStartAtTheTop) {
    TF10Frm* form = Active();
    TChildBaseFrame* start = form->CurrentFrame();
    const QSize box = form->ScrollBox()->viewport()->size();
    // Half of the spare room goes to each side of the 736 by 492 page. In a smaller box the
    // difference is negative, for example (700 - 736) / 2 = -18, and the max with 0 keeps the
    // page's top left corner reachable.
    EXPECT_EQ(start->pos(), QPoint(std::max(0, (box.width() - 736) / 2), std::max(0, (box.height() - 492) / 2)));
    Hub().GoToModule(2, pufa_);
    EXPECT_EQ(form->CurrentFrame()->y(), 0);
    EXPECT_EQ(form->CurrentFrame()->x(), std::max(0, (box.width() - form->CurrentFrame()->width()) / 2));
}

// --- The tree --------------------------------------------------------------------------------

TEST_F(HubTest, TreeRules) {
    // Gives the form a security first, so that the pages opened from the tree are recorded under
    // it.
    Hub().ShowSecurity(true, pufa_);
    TF10Frm* form = Active();
    Click(form, "股东股本");  // a group opens its first child
    EXPECT_EQ(form->Tree()->SelectedNode(), Node(form, "股本结构"));
    EXPECT_EQ(PageShown(), 3);
    EXPECT_EQ(form->ItemName()->text(), QStringLiteral("股本结构："));
    // Page and history are saved here to show that a click on the node already selected neither
    // rebuilds the page nor adds an entry.
    TChildBaseFrame* page = form->CurrentFrame();
    const auto routes = Routes();
    Click(form, "股本结构");  // the selected page: nothing happens
    EXPECT_EQ(form->CurrentFrame(), page);
    EXPECT_EQ(Routes(), routes);
    EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{pufa_, 3}));

    // Keys: the arrows and page keys do not move the tree; Home and End do.
    form->Tree()->setFocus();
    // Selection is checked once after the four keys. None of them may move it, because a moved
    // selection would open another page.
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Left}) QTest::keyClick(form->Tree(), Qt::Key(key));
    EXPECT_EQ(form->Tree()->SelectedNode(), Node(form, "股本结构"));
    QTest::keyClick(form->Tree(), Qt::Key_End);
    EXPECT_EQ(form->Tree()->SelectedNode(), Node(form, "公司章程"));  // the last node
    QTest::keyClick(form->Tree(), Qt::Key_Home);
    // Home reaches the first node, whose page is the start page, so the key opens the page as well
    // as selecting the node.
    EXPECT_EQ(form->Tree()->SelectedNode(), Node(form, "快速导航"));
    EXPECT_EQ(PageShown(), 1);
}

TEST_F(HubTest, AnActionRunFromCodeMovesTheTreeAndRunsOnce) {
    // Counts how often the page is built. This is sharper than the history check further down: if
    // moving the tree ran the action a second time, the repeated entry would be dropped from the
    // history, but built would be 2.
    int built = 0;
    // Replaces the probe page already registered as 13, so it must come before the action that
    // opens that page. The factory refers to the local built and must not be run after this test
    // body ends.
    FrameRegistry().RegisterModule(13, [&built] {
        ++built;
        return std::make_unique<TProbePage>(13);
    });
    Hub().ShowSecurity(true, pufa_);
    const std::size_t routes = Routes().size();
    Active()->ExecuteAction("actGeneral");
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Active()->Tree()->SelectedNode(), Node(Active(), "公司概况"));
    EXPECT_EQ(Routes().size(), routes + 1);

    // The managers' page has its node under 公司基本资料.
    Active()->ExecuteAction("actManagers");
    EXPECT_EQ(PageShown(), 4);
    EXPECT_EQ(Active()->Tree()->SelectedNode(), Node(Active(), "高级管理人员"));
    EXPECT_EQ(Active()->ItemName()->text(), QStringLiteral("高级管理人员："));
    // An action without handler changes nothing but the caption.
    Active()->ExecuteAction("actCollect");
    EXPECT_EQ(PageShown(), 4);
    // Page and module number are checked separately, since an action that shows no page must not
    // leave the form claiming another module.
    EXPECT_EQ(Active()->ModuleNumber(), 4);
}

TEST_F(HubTest, ModulesOutsideTheContainerLeaveThePageAlone) {
    Hub().GoToModule(2, pufa_);
    TChildBaseFrame* page = Active()->CurrentFrame();
    // Calls the form and not the hub, which would choose a form by itself. Number 29, for
    // instance, is the fund form's start page and so lies outside the stock form.
    for (TModule m : {12, 29, 0, 200}) {
        Active()->GoToModule(m);
        EXPECT_EQ(Active()->CurrentFrame(), page) << int(m);
    }
}

TEST_F(HubTest, DocumentKindsKeepTheDocumentPage) {
    Hub().ShowSecurity(true, pufa_);
    Active()->ExecuteAction("actDQBG");
    // The cast gives nullptr if the action opened some other class of page, and the assertion
    // stops the test before the pointer is used.
    auto* documents = dynamic_cast<TProbeList*>(Active()->CurrentFrame());
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->Kind(), 2);
    EXPECT_EQ(documents->Module(), 24);
    EXPECT_EQ(documents->Title()->text(), QStringLiteral(" 季报中报年报 "));
    Active()->ExecuteAction("actRCGG");
    // The second action reuses the page object and switches its kind from 2 to 1; the module
    // number it reports goes from 24 to 23 with it.
    EXPECT_EQ(Active()->CurrentFrame(), documents);
    EXPECT_EQ(documents->Kind(), 1);
    EXPECT_EQ(documents->Module(), 23);
    EXPECT_EQ(documents->InnerCode(), pufa_);
    // A document page takes the whole viewport, unlike the other pages, which keep their own width
    // and are centred.
    EXPECT_EQ(documents->geometry(), QRect(QPoint(0, 0), Active()->ScrollBox()->viewport()->size()));
}

TEST_F(HubTest, ChartNodesPostToTheHostAndAreNeverSelected) {
    // A copy of the stock form's plan, extended with a group of chart nodes, so the hub's own form
    // is left unchanged.
    TContainerPlan plan = Hub().Form(TFormKind::Stock)->Plan();
    plan.tree.push_back({"行情", {{"分时走势", {}}, {"历史K线", {}}}});
    // A form outside the hub. Being a local, it is destroyed before the panel that is its parent,
    // and the panel then no longer counts it as a child. Code table and security must be set by
    // hand, since no hub does it.
    TF10Frm form(plan, &panel_);
    form.resize(900, 600);
    form.show();
    form.SetCodeTable(codeTable_);
    form.SetInnerCode(pufa_);
    QTreeWidgetItem* before = form.Tree()->SelectedNode();
    Click(&form, "分时走势");
    Click(&form, "历史K线");
    EXPECT_EQ(form.Tree()->SelectedNode(), before);
    // The messages are posted, so they arrive once the event loop runs; checking right after the
    // clicks would be too early.
    ASSERT_TRUE(ProcessUntil([&] { return app_.messages.size() == 2; }));
    // The step through an unsigned 32-bit type keeps a negative low half from being widened with
    // its sign: -1 becomes 4294967295 and not a value with the upper bits set as well.
    const auto low = static_cast<platform::WParam>(static_cast<std::uint32_t>(common::InnerCodeLow(pufa_)));
    EXPECT_EQ(app_.messages[0], (viewertest::AppWindow::Message{common::WM_F10_MINUTECHART, low, common::InnerCodeHigh(pufa_)}));
    EXPECT_EQ(app_.messages[1].msg, common::WM_F10_KLINECHART);
}

TEST_F(HubTest, TheConvertibleBondChartActionsPostToTheHostWithoutATreeNode) {
    TF10Frm* bond = Hub().Form(TFormKind::ConvertibleBond);
    const std::int64_t code = FirstOfKind(common::kKindConvertibleBond);
    Hub().ShowSecurity(true, code);
    // Page and heading are saved before the actions, because an action normally sets the heading
    // even when it has no node to select.
    TChildBaseFrame* page = bond->CurrentFrame();
    const QString heading = bond->ItemName()->text();
    for (const char* caption : {"债券分时走势", "债券历史K线"}) EXPECT_EQ(Node(bond, caption), nullptr) << caption;
    bond->ExecuteAction("actDebt_ZZ_Minute");
    bond->ExecuteAction("actDebt_ZZ_History");
    ASSERT_TRUE(ProcessUntil([&] { return app_.messages.size() == 2; }));
    EXPECT_EQ(app_.messages[0].msg, common::WM_F10_MINUTECHART);
    EXPECT_EQ(app_.messages[1].msg, common::WM_F10_KLINECHART);
    EXPECT_EQ(app_.messages[1].lParam, common::InnerCodeHigh(code));
    // The page, its heading and the history stay as they were.
    EXPECT_EQ(bond->CurrentFrame(), page);
    EXPECT_EQ(bond->ItemName()->text(), heading);
    EXPECT_EQ(bond->ModuleNumber(), 80);
}

TEST_F(HubTest, PagesEnableTheExportButtonsOfTheirForm) {
    TF10Frm* stock = Hub().Form(TFormKind::Stock);
    TF10Frm* bond = Hub().Form(TFormKind::TreasuryBond);
    for (const char* name : {"btnExport", "btnCompare", "btnTrend"}) {
        // isHidden asks about the button itself and not about its parents, so the answer does not
        // depend on whether the form is on view.
        EXPECT_FALSE(stock->Button(name)->isHidden()) << name;  // shown, raised by the statement pages
        EXPECT_FALSE(stock->Button(name)->isEnabled()) << name;
        EXPECT_FALSE(bond->Button(name)->isHidden()) << name;
        EXPECT_FALSE(bond->Button(name)->isEnabled()) << name;
    }
    bond->ShowFrame(FrameRegistry().CreateModule(57));
    TChildBaseFrame* page = bond->CurrentFrame();
    // The page reports what it offers through these two calls. Nothing is said about comparing, so
    // that button has to stay disabled.
    page->OnExportEnabled(true);
    page->OnTrendEnabled(true);
    EXPECT_TRUE(bond->Button("btnExport")->isEnabled());
    EXPECT_FALSE(bond->Button("btnCompare")->isEnabled());
    EXPECT_TRUE(bond->Button("btnTrend")->isEnabled());
    bond->ShowFrame(FrameRegistry().CreateModule(58));  // another page starts with them disabled
    EXPECT_FALSE(bond->Button("btnExport")->isEnabled());
    EXPECT_FALSE(bond->Button("btnTrend")->isEnabled());
}

TEST_F(HubTest, APageOpensAnotherSecuritysPageThroughTheHub) {
    Hub().GoToModule(2, pufa_);
    const std::int64_t fund = FirstOfKind(common::kKindFund);
    // The request starts at a stock page but names a fund, so the hub has to change the form; the
    // stock form alone could not show page 35.
    Active()->CurrentFrame()->GoToSecurityModule(35, fund);
    EXPECT_EQ(Active(), Hub().Form(TFormKind::Fund));
    EXPECT_EQ(PageShown(), 35);
    EXPECT_EQ(Routes().back(), (std::pair<std::int64_t, int>{fund, 35}));
}

// --- Keys go to the host's wizard ---------------------------------------------------------------

TEST_F(HubTest, KeysReachTheHostWizard) {
    int escapes = 0;
    std::vector<int> navigation;
    wizard_->SetOnEscape([&escapes] { ++escapes; });
    // Writing 0 to the key marks it as used up. The tree then has nothing left to act on, and the
    // recorded value shows that the Qt key arrives as a virtual key code.
    wizard_->SetOnNavigationKey([&navigation](std::uint16_t& key, common::TShiftState) {
        navigation.push_back(key);
        key = 0;
    });
    Hub().ShowSecurity(true, pufa_);
    Active()->Button("btnExit")->click();  // the user's way out
    EXPECT_EQ(escapes, 1);

    // The form is activated and the tree focused, so that the keys take the way they would for a
    // user working in the tree.
    Active()->activateWindow();
    Active()->Tree()->setFocus();
    QTest::keyClick(Active()->Tree(), Qt::Key_PageDown);  // the wizard sees it first
    EXPECT_EQ(navigation, std::vector<int>{common::VK_NEXT});
    for (const char* digit : {"6", "0"}) {  // typed codes open the wizard's list
        // The event carries the digit as text besides its key code: '6' - '0' is 6, which added to
        // Qt::Key_0 gives Qt::Key_6. sendEvent returns after delivery, so the digits come in
        // order.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, QString::fromLatin1(digit));
        QApplication::sendEvent(Active()->Tree(), &press);
    }
    EXPECT_TRUE(wizard_->IsOpen());
    EXPECT_EQ(wizard_->Typed(), "60");
}

// --- Help ----------------------------------------------------------------------------------

TEST_F(HubTest, HelpOpensTheTopicOfThePageOrSaysTheFileIsMissing) {
    Hub().ShowSecurity(true, pufa_);
    Hub().ShowHelp();
    EXPECT_EQ(informed_, QStringList{QStringLiteral("帮助文件丢失，无法打开！")});
    EXPECT_TRUE(opened_.empty());

    std::filesystem::create_directories(root_ / "Help");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // help is asked for.
    std::ofstream(root_ / "Help" / "help.chm") << "help";
    Hub().GoToModule(2, pufa_);
    Hub().ShowHelp();
    Hub().GoToModule(43, FirstOfKind(common::kKindFund));
    Hub().ShowHelp();  // module 43 has no topic
    Hub().GoToModule(187, Code("000001", 1));
    Hub().ShowHelp();
    // Three requests follow the creation of the file, but two openings are recorded: 10242 for
    // page 2 and 101110 for page 187. Page 43 opens nothing and shows no message either, as the
    // unchanged count of informed_ confirms.
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0].second, 10242);
    EXPECT_EQ(opened_[1].second, 101110);
    EXPECT_EQ(std::filesystem::path(opened_[0].first), root_ / "Help" / "help.chm");
    EXPECT_EQ(informed_.size(), 1);
}

// --- Download progress ---------------------------------------------------------------------------

TEST_F(HubTest, ProgressMessagesDriveTheDownloadBar) {
    TF10Frm* form = Active();
    // SendMessage returns after the form has handled the message, so the bar can be checked at
    // once. The first parameter is the total and becomes the maximum.
    platform::SendMessage(form->Handle(), WM_F10_DOWNLOADBEGIN, 1000);
    EXPECT_TRUE(form->ProgressPanel()->isVisible());
    EXPECT_EQ(form->ProgressBar()->maximum(), 1000);
    EXPECT_EQ(form->ProgressBar()->value(), 0);
    // The parameter is the amount reached so far, which is set as the bar's value.
    platform::SendMessage(form->Handle(), WM_F10_DOWNLOADWORK, 400);
    EXPECT_EQ(form->ProgressBar()->value(), 400);
    platform::SendMessage(form->Handle(), 1127, 0);  // not the container's
    EXPECT_TRUE(form->ProgressPanel()->isVisible());
    platform::SendMessage(form->Handle(), WM_F10_DOWNLOADEND, 0);
    EXPECT_FALSE(form->ProgressPanel()->isVisible());
}

TEST_F(HubTest, ADownloadReportsToTheFormThatShowedAPageLast) {
    const std::filesystem::path served = root_ / "served";
    std::filesystem::create_directories(served);
    std::ofstream(served / "file.dat") << std::string(5000, 'x');
    sim::HttpSimServer http(served);
    config_->SetUserNumber(1);  // on line

    Hub().GoToModule(35, FirstOfKind(common::kKindFund));  // the fund form showed a page last
    TF10Frm* fund = Active();
    // Atomic because the callback may run on the download worker while this thread reads the flag.
    std::atomic<bool> answered{false};
    common::TDataReq req;
    req.Context = "progress";
    req.Body = http.Url("/file.dat");
    req.Callback = common::TReqCallback([&answered](const std::string&, platform::MemoryStream&) { answered = true; });
    f10::THttpDownCenterFactory::GetHttpDownCenter().AddTask(std::move(req));
    // The download worker runs at the lowest priority: on a busy machine the file comes when the
    // processor is free, the bound is only for a download that never comes.
    constexpr int kDownloadBoundMs = 120000;
    // Answer and bar are awaited together: progress reaches the form through messages, so the bar
    // can still be behind when the answer is already there.
    ASSERT_TRUE(ProcessUntil([&] { return answered && fund->ProgressBar()->value() == 5000; }, kDownloadBoundMs));
    ASSERT_TRUE(ProcessUntil([&] { return !fund->ProgressPanel()->isVisible(); }, kDownloadBoundMs));
    EXPECT_EQ(fund->ProgressBar()->maximum(), 5000);
    EXPECT_NE(Hub().Form(TFormKind::Stock)->ProgressBar()->maximum(), 5000);  // the other forms hear nothing
    config_->SetUserNumber(-3);
}

// Two forms show pages by turns while downloads start: each download's bar goes away on the form
// it came up on. A download that took the begin of one form and the end of the other left a bar
// standing for good.
TEST_F(HubTest, ADownloadEndsOnTheFormItBeganOnWhileFormsTakeTurns) {
    const std::filesystem::path served = root_ / "served";
    std::filesystem::create_directories(served);
    std::ofstream(served / "file.dat") << std::string(5000, 'x');
    sim::HttpSimServer http(served);
    config_->SetUserNumber(1);  // on line

    TF10Frm* fund = Hub().Form(TFormKind::Fund);
    TF10Frm* stock = Hub().Form(TFormKind::Stock);
    common::THttpDownCenter& centre = f10::THttpDownCenterFactory::GetHttpDownCenter();
    // Whether a change of form falls between the begin and the end of a download is a matter of
    // timing, so one round would prove little; forty give it many chances.
    constexpr int kDownloads = 40;
    constexpr int kDownloadBoundMs = 120000;  // only for a download that never comes
    for (int i = 0; i < kDownloads; ++i) {
        // The callback refers to this round's flag, so the loop below waits for the answer before
        // the round may end.
        std::atomic<bool> answered{false};
        common::TDataReq req;
        req.Context = "progress";
        req.Body = http.Url("/file.dat?turn=" + std::to_string(i));  // a new address each time
        req.Callback = common::TReqCallback([&answered](const std::string&, platform::MemoryStream&) { answered = true; });
        centre.AddTask(std::move(req));
        // The forms take turns as fast as they can while the worker picks the download up.
        QElapsedTimer waited;
        waited.start();
        // No events are processed in this loop. Progress messages posted meanwhile wait in the
        // queue until Settle delivers them, begin before end.
        while (!answered && waited.elapsed() < kDownloadBoundMs) {
            fund->HookDownloadProgress();
            stock->HookDownloadProgress();
        }
        ASSERT_TRUE(answered) << "download " << i;
        // The end was posted before the answer: what is posted now hides the bar it showed.
        Settle();
        // Both forms are checked, since either may have been the one that showed the bar. The
        // first bar left standing ends the test and names the round.
        ASSERT_FALSE(fund->ProgressPanel()->isVisible()) << "download " << i;
        ASSERT_FALSE(stock->ProgressPanel()->isVisible()) << "download " << i;
    }
    config_->SetUserNumber(-3);
}

// --- Scroll box and full screen -------------------------------------------------------------------

TEST_F(HubTest, AWheelTurnScrollsOneLine) {
    Hub().GoToModule(2, pufa_);
    TChildBaseFrame* page = Active()->CurrentFrame();
    // Makes the page taller than the box so that there is something to scroll; Settle lets the
    // scroll bar take over the new range before it is read.
    page->resize(page->width(), 3000);
    Settle();
    TScrollBox* box = Active()->ScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    auto turn = [&](int delta) {
        // The angle delta is 120 for one notch of a usual wheel, and a negative value scrolls
        // down.
        QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(bar->value(), TScrollBox::kLine);
    turn(-360);  // a faster turn is still one event, one line
    // -360 is worth three notches, yet the bar goes from one line to two, not to four: the sign of
    // the delta sets the direction and its size is ignored.
    EXPECT_EQ(bar->value(), 2 * TScrollBox::kLine);
    turn(120);
    EXPECT_EQ(bar->value(), TScrollBox::kLine);
}

TEST_F(HubTest, FullScreenViewShowsThePageAndGivesItBack) {
    Hub().GoToModule(2, pufa_);
    TF10Frm* form = Active();
    TScrollBox* box = form->ScrollBox();
    QString caption;
    bool boxInside = false;
    // ShowFullScreen does not return while its dialog is open, so the checks are queued beforehand
    // and run inside the dialog's own event loop. Closing the dialog there lets the call return.
    QTimer::singleShot(0, [&] {
        auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a dialog the caption stays empty and boxInside false, which the expectations
        // below report.
        if (!view) return;
        caption = view->windowTitle();
        boxInside = view->isAncestorOf(box);
        view->reject();
    });
    form->ShowFullScreen();
    const QString name = QString::fromStdString(market_.Find("600000", 1)->name);
    EXPECT_EQ(caption, QStringLiteral("[全屏查看](600000)%1").arg(name));
    EXPECT_TRUE(boxInside);
    // The view borrows the form's own scroll box and not a copy, so after closing it has to be
    // back under the form and visible.
    EXPECT_TRUE(form->isAncestorOf(box));
    EXPECT_TRUE(box->isVisible());
}

// --- Destruction ------------------------------------------------------------------------------

TEST_F(HubTest, DestroyingTheHubFreesTheForms) {
    // Watches a form and its page across the destruction; a plain pointer could not tell that its
    // object has gone.
    QPointer<TF10Frm> stock = Hub().Form(TFormKind::Stock);
    QPointer<TChildBaseFrame> page = stock->CurrentFrame();
    TControlCenterFactory::Destroy();
    EXPECT_TRUE(stock.isNull());
    EXPECT_TRUE(page.isNull());
    // Existing looks without creating, so it has to be asked first: the ControlCenter call on the
    // next line makes a new hub, which TearDown then destroys.
    EXPECT_EQ(TControlCenterFactory::Existing(), nullptr);
    EXPECT_EQ(TControlCenterFactory::ControlCenter().ActiveForm(), nullptr);  // a new hub without forms
    TControlCenterFactory::ControlCenter().ShowSecurity(true, pufa_);     // does nothing
    EXPECT_EQ(TControlCenterFactory::ControlCenter().GetActiveInnerCode(), 0);
}

}  // namespace
