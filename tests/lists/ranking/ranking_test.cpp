// The composite ranking: value texts, the page block's bytes, panel layout, keys, mouse, menu and refresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstring>
#include <map>

#include "lists/support/FakeCommandHub.h"
#include "quote/lists/ranking/RankingWindow.h"
#include "quote/panels/ColorTheme.h"

namespace {

using namespace velmora;

// A hub with one page whose block is written by hand: list k, entry i at (k-1)*160 + i*16:
// inner code (8 bytes), price (4), value (4), little-endian.
class FakeRankingHub : public IRankingHub {
public:
    // Kind counts from 1 and row from 0, with no bounds check. Kind 12, row 9 starts at 11 * 160 +
    // 9 * 16 = 1904 and ends at 1920, the end of the twelfth list. The values are copied in the
    // host's byte order, so the layout above assumes a little-endian machine.
    void Put(int kind, int row, std::int64_t code, float price, float value) {
        std::uint8_t* at = block.data() + (kind - 1) * 160 + row * 16;
        std::memcpy(at, &code, 8);
        std::memcpy(at + 8, &price, 4);
        std::memcpy(at + 12, &value, 4);
    }
    // Any page other than 81 gets a zeroed block, which decodes to entries with code 0.
    TRankingPageBlock GetRankingBlock(int page) const override { return page == 81 ? block : TRankingPageBlock{}; }
    // An unknown code gives a default security instead of an error, so empty places can be looked
    // up as well.
    TRankingSecurity Security(std::int64_t code) const override {
        const auto it = securities.find(code);
        return it == securities.end() ? TRankingSecurity{} : it->second;
    }
    void RequestRankingBlock(int page) override { requests->push_back(page); }
    void RequestMarketIndexes() override { ++*indexRequests; }
    bool IsFlat() const override { return *flat; }
    void SetFlat(bool on) override { *flat = on; }

    TRankingPageBlock block{};
    // The last number of each security is its previous close. Against it, a price of 10.5 for
    // security 7 is a rise from 10, and 4 for security 8 is a fall from 5.
    std::map<std::int64_t, TRankingSecurity> securities{{7, {"600007", "七号", 1, 10.0f}}, {8, {"000008", "八号", 1, 5.0f}}};
    std::shared_ptr<std::vector<int>> requests = std::make_shared<std::vector<int>>();
    std::shared_ptr<int> indexRequests = std::make_shared<int>(0);
    std::shared_ptr<bool> flat = std::make_shared<bool>(false);
};

TEST(RankingTexts, ValuesFollowTheirKindsFormatAndDivisor) {
    struct Case {
        int kind;
        float value;
        const char* text;
    } const cases[] = {
        {1, 2.5f, "2.50%"},          {3, 0.0123f, "1.23"},   {2, 1.23456789e8f, "1.23亿"}, {2, 1.5e8f, "1.5亿"},
        {2, 2e8f, "2亿"},             {8, 12.345f, "12.35"},  {5, -3.2f, "-3.20%"},         {1, 0.0f, "--"},
        {4, std::nanf(""), "--"},
    };
    for (const Case& c : cases) EXPECT_EQ(RankingValueText(c.kind, c.value), QString::fromUtf8(c.text)) << c.kind;
    // A price of 0 counts as no price and shows dashes, not "0.00".
    EXPECT_EQ(RankingPriceText(0, 1), "--");
    EXPECT_EQ(RankingPriceText(1.5f, 4), "1.500");  // classes 3-6 show three decimals
    EXPECT_EQ(RankingPriceText(1.5f, 1), "1.50");
    // The row count is part of the title, and the kind decides between the first (前) and the last
    // (后) places.
    EXPECT_EQ(RankingTitle(7, 10), QStringLiteral("5分钟涨幅前10名"));
    EXPECT_EQ(RankingTitle(12, 3), QStringLiteral("委比后3名"));
}

// The first and the last entry of the block are written, so a wrong stride or an index off by one
// shows up at one of the two ends. Kind k is found at index k - 1.
TEST(RankingTexts, ThePageBlockDecodesListByKindAndEntryByRow) {
    FakeRankingHub hub;
    hub.Put(1, 0, 7, 10.5f, 3.0f);
    hub.Put(12, 9, 8, 4.0f, -1.0f);
    const TRankingPage page = DecodeRankingPage(hub.block);
    EXPECT_EQ(page[0][0].code, 7);
    EXPECT_FLOAT_EQ(page[0][0].price, 10.5f);
    EXPECT_FLOAT_EQ(page[0][0].value, 3.0f);
    EXPECT_EQ(page[11][9].code, 8);
    EXPECT_FLOAT_EQ(page[11][9].value, -1.0f);
    // An entry never written keeps code 0, which marks an empty place.
    EXPECT_EQ(page[5][5].code, 0);
}

// The pop-up refers to the command hub and the page log kept here. Both outlive it, because each
// test holds its window in a local variable.
class RankingWindowTest : public testing::Test {
protected:
    void SetUp() override { theme_->SelectScheme(0); }
    std::shared_ptr<TColorTheme> theme_ = TColorTheme::Create();  // kept: the views share it
    // Only list 1 gets data, in rows 0 and 1; every other place on the page is empty. The entries
    // are put in before the hub moves into the window, as the local pointer is null after that.
    std::unique_ptr<TfrmPopup8183> MakePopup() {
        auto hub = std::make_unique<FakeRankingHub>();
        hub_ = hub.get();
        hub->Put(1, 0, 7, 10.5f, 3.0f);   // rises: above its previous close of 10
        hub->Put(1, 1, 8, 4.0f, -2.0f);   // falls
        return std::make_unique<TfrmPopup8183>(std::move(hub), commands_, [this](const std::string& page) {
            shown_.push_back(page);
        });
    }
    static void Key(QWidget& window, Qt::Key key) { QTest::keyClick(&window, key); }

    // Owned by the window made last, so it may be used only while that window lives.
    FakeRankingHub* hub_ = nullptr;
    liststest::FakeCommandHub commands_;
    std::vector<std::string> shown_;
};

TEST_F(RankingWindowTest, PanelsLayOutInAThreeByThreeGridWithTheirKindsAndRowCounts) {
    auto popup = MakePopup();
    popup->resize(614, 422);
    popup->SelectMarket(81);
    popup->grab();  // lays out while painting
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("沪市A股综合排名"));
    EXPECT_EQ(*hub_->requests, std::vector<int>{81});
    // Whole-number thirds of the window: 614 / 3 = 204 and 422 / 3 = 140, with the remainder left
    // unused.
    EXPECT_EQ(popup->PanelWidth(), 204);
    EXPECT_EQ(popup->PanelHeight(), 140);
    // The kind of each panel, row by row from the top left. The order is fixed and not numeric,
    // and kinds 6, 8 and 10 have no panel.
    const int kinds[] = {1, 7, 9, 5, 11, 12, 4, 3, 2};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(popup->Panel(i).Kind(), kinds[i]);
        // The remainder gives the column and the quotient the row: panel 5 is in column 2, row 1,
        // so it starts at 408, 140.
        EXPECT_EQ(popup->Panel(i).Box().Left, i % 3 * 204);
        EXPECT_EQ(popup->Panel(i).Box().Top, i / 3 * 140);
        EXPECT_GE(popup->Panel(i).Rows(), 1);
        EXPECT_LE(popup->Panel(i).Rows(), 10);
    }
    // Too small for a row: one row; panels never narrower than 160 x 40.
    popup->resize(200, 60);
    // Sizes are worked out while painting, so each resize needs another grab before they are read.
    popup->grab();
    // A third of 200 is 66 and a third of 60 is 20; both fall below the minimum and are raised to
    // it.
    EXPECT_EQ(popup->PanelWidth(), 160);
    EXPECT_EQ(popup->PanelHeight(), 40);
    EXPECT_EQ(popup->Panel(0).Rows(), 1);
    // Tall panels show ten rows at most.
    popup->resize(614, 3000);
    popup->grab();
    EXPECT_EQ(popup->Panel(0).Rows(), 10);
}

TEST_F(RankingWindowTest, RowsShowNamePriceAndValueInTheirColours) {
    auto popup = MakePopup();
    popup->resize(614, 422);
    popup->SelectMarket(81);
    const QImage image = popup->grab().toImage();
    const ColorBlock colors = TColorTheme::Create()->Colors();
    const TDrawMarketRanking& panel = popup->Panel(0);
    const TRect list = panel.ListRect();
    // Counts the pixels of exactly one colour in one row, between two x positions, the right one
    // excluded. Rows start one pixel below the top of the list.
    const auto count = [&](int row, TColor colour, int fromX, int toX) {
        int n = 0;
        const int top = list.Top + 1 + row * panel.RowHeight();
        for (int y = top; y < top + panel.RowHeight(); ++y)
            for (int x = fromX; x < toX; ++x) n += image.pixelColor(x, y) == ToQColor(colour);
        return n;
    };
    // The value cell is searched in the last third of the list plus a fifth of that third. With a
    // list 200 wide, c is 66 and the search covers the last 66 + 13 = 79 pixels.
    const int c = list.Width() / 3;
    // Row 0 is selected on the focused panel 0: its background is the complement of colour 0.
    EXPECT_GT(count(0, 0xFFFFFF - colors[0], list.Left, list.Right), 0);
    EXPECT_GT(count(0, colors[14], list.Right - c - c / 5, list.Right), 0);  // a rise in the value cell
    EXPECT_GT(count(1, colors[16], list.Right - c - c / 5, list.Right), 0);  // a fall
    // The whole falling row is searched, so neither its price nor its value may use the colour of
    // a rise.
    EXPECT_EQ(count(1, colors[14], list.Left, list.Right), 0);
}

TEST_F(RankingWindowTest, KeysWrapAroundRowsAndPanelsAndEnterSelectsTheSecurity) {
    auto popup = MakePopup();
    popup->resize(614, 422);
    popup->SelectMarket(81);
    popup->show();
    popup->grab();
    // The number of rows depends on the height and is known only after the grab above has laid out
    // the panels.
    const int last = popup->Panel(0).Rows() - 1;
    Key(*popup, Qt::Key_Up);
    EXPECT_EQ(popup->Panel(0).SelectedRow(), last);
    Key(*popup, Qt::Key_Down);
    EXPECT_EQ(popup->Panel(0).SelectedRow(), 0);
    Key(*popup, Qt::Key_Down);
    // Moving left from panel 0 wraps to panel 8, and the selected row, now 1, goes along to the
    // new panel.
    Key(*popup, Qt::Key_Left);
    EXPECT_EQ(popup->FocusedPanel(), 8);
    EXPECT_EQ(popup->Panel(8).SelectedRow(), 1);
    EXPECT_FALSE(popup->Panel(0).Focused());
    Key(*popup, Qt::Key_Right);
    EXPECT_EQ(popup->FocusedPanel(), 0);
    Key(*popup, Qt::Key_Return);
    ASSERT_EQ(commands_.commands.size(), 1u);
    EXPECT_EQ(commands_.commands[0].id, TCommandId::SelectSecurity);
    // Back on panel 0 with row 1 selected, Enter picks the security stored there, which is 8.
    EXPECT_EQ(commands_.commands[0].code, 8);
    Key(*popup, Qt::Key_F5);  // any other key goes to the command hub
    // 0x74 is the Windows virtual-key code of F5: the command hub receives such codes and not Qt's
    // key values.
    EXPECT_EQ(commands_.keys, std::vector<std::uint16_t>{0x74});
    Key(*popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->RefreshTimer().isActive());  // a closed pop-up asks for nothing
}

TEST_F(RankingWindowTest, APressPicksPanelAndRowAndPressesOutsideTheGridAreIgnored) {
    auto popup = MakePopup();
    popup->resize(614, 422);
    popup->SelectMarket(81);
    popup->show();
    popup->grab();
    const TDrawMarketRanking& panel = popup->Panel(4);
    // Rows begin one pixel below the list's top, so this is the first pixel line of row 2.
    const int y = panel.ListRect().Top + panel.RowHeight() * 2 + 1;
    QTest::mouseClick(popup.get(), Qt::LeftButton, {}, QPoint(panel.Box().Left + 20, y));
    EXPECT_EQ(popup->FocusedPanel(), 4);
    EXPECT_EQ(popup->Panel(4).SelectedRow(), 2);
    popup->resize(800, 422);  // the grid keeps its 3 x 266 width; nothing right of it
    popup->grab();
    // With 800 pixels the panels are 266 wide and the grid ends at 798. The press at x = 799 is
    // still inside the window but in no panel, so the focus stays on panel 4.
    QTest::mouseClick(popup.get(), Qt::LeftButton, {}, QPoint(3 * popup->PanelWidth() + 1, 10));
    EXPECT_EQ(popup->FocusedPanel(), 4);
}

TEST_F(RankingWindowTest, TheRowMenuActsOnRealRowsOnlyAndSwitchesTheDisplayMode) {
    auto popup = MakePopup();
    popup->resize(614, 422);
    popup->SelectMarket(81);
    popup->grab();
    popup->MenuAction(kMenuKLine);  // panel 0, row 0: security 7
    // The security is selected before its chart is opened, and the chart command carries the same
    // code.
    EXPECT_EQ(commands_.Ids(), (std::vector{TCommandId::SelectSecurity, TCommandId::ShowKLineChart}));
    EXPECT_EQ(commands_.commands[1].code, 7);
    commands_.commands.clear();
    // Row 5 of the list was never filled, so its code is 0 and none of the four row actions may
    // send a command.
    popup->Panel(0).SetSelectedRow(5);  // an empty place
    for (int tag : {kMenuKLine, kMenuMinute, kMenuOwnStock, kMenuBoards}) popup->MenuAction(tag);
    EXPECT_TRUE(commands_.commands.empty());
    // From the pop-up: Escape to the command hub first, then the other form.
    popup->MenuAction(kMenuSwitch);
    EXPECT_EQ(commands_.keys, std::vector<std::uint16_t>{0x1B});
    EXPECT_TRUE(*hub_->flat);
    // The callback gets the page number as text, so the other form can open on the same market.
    EXPECT_EQ(shown_, std::vector<std::string>{"81"});
    ASSERT_EQ(popup->RowMenu().actions().size(), 5);
    EXPECT_EQ(popup->RowMenu().actions()[4]->text(), QStringLiteral("切换显示方式"));
}

TEST_F(RankingWindowTest, TheEmbeddedPageShowsFourColumnsRefreshesIndexesAndLeavesEscapeToTheCommandHub) {
    auto hub = std::make_unique<FakeRankingHub>();
    // The reference is taken before the move and stays good afterwards, since moving the pointer
    // does not move the hub itself.
    FakeRankingHub& fake = *hub;
    *fake.flat = true;
    TfrmChart page(std::move(hub), commands_, [this](const std::string& p) { shown_.push_back(p); });
    EXPECT_EQ(page.windowTitle(), QStringLiteral("综合排行"));
    EXPECT_TRUE(page.Panel(3).WideLayout());
    page.SelectMarket(83);
    page.SetViewActive(true);
    // Choosing the market asks for the page once, and activating the view asks for it again at
    // once, without waiting for the timer.
    EXPECT_EQ(*fake.requests, (std::vector<int>{83, 83}));
    EXPECT_EQ(*fake.indexRequests, 1);
    EXPECT_TRUE(page.RefreshTimer().isActive());
    EXPECT_EQ(page.RefreshTimer().interval(), 6000);
    page.show();
    QTest::keyClick(&page, Qt::Key_Escape);
    // The embedded page passes Escape (0x1B) on and stays visible, whereas the pop-up closes
    // itself.
    EXPECT_EQ(commands_.keys, std::vector<std::uint16_t>{0x1B});
    EXPECT_TRUE(page.isVisible());
    page.MenuAction(kMenuSwitch);  // from the embedded page: straight to the pop-up
    EXPECT_FALSE(*fake.flat);
    // Still only the Escape typed above: switching from here sends no key of its own, unlike the
    // switch from the pop-up.
    EXPECT_EQ(commands_.keys.size(), 1u);
    page.SetViewActive(false);
    EXPECT_FALSE(page.RefreshTimer().isActive());
}

}  // namespace
