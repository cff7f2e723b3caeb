// Panel, data panel, tab strip and graph bases: title buttons, hit tests, tabs, drawn offscreen.
#include <QImage>
#include <QMenu>
#include <filesystem>

#include "common/SetwellCenter.h"
#include "common/TestFolder.h"
#include "panels/panel_fixture.h"
#include "platform/Paths.h"
#include "quote/panels/BaseGraph.h"
#include "quote/panels/CustomDrawPanel.h"

namespace velmora::test {
namespace {

// A panel that records what reached it.
class ProbePanel : public TCustomDrawDataPanel {
public:
    using TCustomDrawDataPanel::TCustomDrawDataPanel;
    int refreshes = 0;
    void RefreshData() override { ++refreshes; }
};

// Adds nothing to PanelFixture; the derived name gives these tests a suite of their own.
class PanelBasesTest : public PanelFixture {};

// Each button is a 19-pixel square, and the next one starts 21 pixels further left, which leaves a
// gap of 2. With the panel's right edge at 300 the squares begin at 281, 260 and 239. A button
// that is not shown leaves no hole: without close, up moves to 281 and down to 260.
TEST_F(PanelBasesTest, TitleButtonsLieFromTheRightEdgeInTheOrderCloseUpDown) {
    const struct {
        std::uint8_t buttons;
        int close, up, down;  // left edges, -1 for a button not shown
    } cases[] = {
        {kCloseButton | kUpButton | kDownButton, 300 - 19, 300 - 40, 300 - 61},
        {kUpButton | kDownButton, -1, 300 - 19, 300 - 40},
        {kCloseButton | kDownButton, 300 - 19, -1, 300 - 40},
        {kDownButton, -1, -1, 300 - 19},
    };
    // A new panel for each case keeps rectangles of an earlier button set from satisfying a later
    // one.
    for (const auto& c : cases) {
        TCustomDrawPanel panel(canvas);
        panel.SetBoundsRect({100, 20, 300, 120});
        panel.Buttons = c.buttons;
        PaintPanel(panel);
        // The button set is cast to int for the failure message because a std::uint8_t would be
        // streamed as a character.
        const auto check = [&](const TRect& rect, int left, const char* name) {
            if (left < 0) {
                EXPECT_EQ(rect, TRect{}) << name << " " << int(c.buttons);
            } else {
                // The top is the panel's own top, 20, so the square ends at 20 + 19 = 39.
                EXPECT_EQ(rect, (TRect{left, 20, left + 19, 39})) << name << " " << int(c.buttons);
            }
        };
        check(panel.CloseRect(), c.close, "close");
        check(panel.UpRect(), c.up, "up");
        check(panel.DownRect(), c.down, "down");
    }
}

TEST_F(PanelBasesTest, ButtonPicturesComeFromTheImageFolderCentredAndTransparent) {
    TestFolder folder;
    platform::SetRootFolder(folder.Path());
    auto config = common::CreateSetwellCenterObject();
    config->SetImageFolder((folder.Path() / "img").string() + "/");
    std::filesystem::create_directories(folder.Path() / "img");
    // 9 x 9 pictures: a one-pixel white frame (the transparent colour of the lower-left pixel) round a colour.
    const struct {
        const char* file;
        QRgb inside;
    } pictures[] = {{"closebtn.bmp", qRgb(255, 0, 0)}, {"upbtn.bmp", qRgb(0, 255, 0)}, {"downbtn.bmp", qRgb(0, 0, 255)}};
    for (const auto& picture : pictures) {
        // RGB32 carries no alpha, so transparency can only come from the white colour key.
        QImage image(9, 9, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Pixels 1 to 7 are recoloured in both directions. Rows and columns 0 and 8 stay white,
        // including the lower-left pixel (0, 8) that names the transparent colour.
        for (int y = 1; y < 8; ++y)
            for (int x = 1; x < 8; ++x) image.setPixel(x, y, picture.inside);
        // An assertion, because the pixel checks below mean nothing when a picture could not be
        // written.
        ASSERT_TRUE(image.save(QString::fromStdString((folder.Path() / "img" / picture.file).string())));
    }
    TCustomDrawPanel panel(canvas);
    panel.SetBoundsRect({100, 20, 300, 120});
    panel.Buttons = kCloseButton | kUpButton | kDownButton;
    // PaintPanel fills the image with black first, so black where the white frame would be shows
    // that the frame was not copied.
    PaintPanel(panel);
    // Each square's centre holds its picture's colour; the frame was left out.
    EXPECT_EQ(At(300 - 19 + 9, 29), clRed);
    // Offset 9 is the middle of a 19-pixel square, across and down: x = 260 + 9 and y = 20 + 9.
    EXPECT_EQ(At(300 - 40 + 9, 29), clLime);
    EXPECT_EQ(At(300 - 61 + 9, 29), clBlue);
    EXPECT_EQ(At(300 - 19 + 5, 25), clBlack);  // the picture's white frame (offset 5 = (19 - 9) / 2)
    // One pixel further in both directions is the picture's pixel (1, 1), the first coloured one.
    // Together with the check before it, this pins the centring to the exact pixel.
    EXPECT_EQ(At(300 - 19 + 6, 26), clRed);
}

TEST_F(PanelBasesTest, ButtonClicksAndTheHandCursorNeedTheInsideOfAShownButton) {
    TCustomDrawPanel panel(canvas);
    panel.SetBoundsRect({100, 20, 300, 120});
    int closes = 0, ups = 0, downs = 0;
    panel.OnClose = [&](TCustomDrawPanel&) { ++closes; };
    panel.OnUp = [&](TCustomDrawPanel&) { ++ups; };
    panel.OnDown = [&](TCustomDrawPanel&) { ++downs; };

    // No buttons: nothing fires and the cursor stays the arrow everywhere.
    PaintPanel(panel);
    // The sweep covers x from 230 to 299 at a height within the title squares, so it crosses the
    // places where all three buttons would lie, 239 to 300.
    for (int x = 230; x < 300; x += 3) {
        panel.MouseMove(0, x, 25);
        EXPECT_EQ(panel.Cursor, crDefault);
        panel.MouseDown(TMouseButton::mbLeft, 0, x, 25);
    }
    // The counters only rise, so a sum of 0 proves that none of the three handlers ran.
    EXPECT_EQ(closes + ups + downs, 0);

    // The panel is painted again after the button set changes and before any hit test, so the
    // clicks below meet the new layout.
    panel.Buttons = kCloseButton | kUpButton | kDownButton;
    PaintPanel(panel);
    // Close spans 281 to 300, up 260 to 279 and down 239 to 258, all from y = 20 to 39. Edges
    // count as outside, so x = 281 misses close although it is the square's own left edge, and x =
    // 280 belongs to no button.
    const struct {
        int x, y;
        int closes, ups, downs;
        std::int16_t cursor;
    } cases[] = {
        {290, 30, 1, 0, 0, crHandPoint},  // inside close
        {270, 30, 0, 1, 0, crHandPoint},  // inside up
        {250, 30, 0, 0, 1, crHandPoint},  // inside down
        {281, 30, 0, 0, 0, crDefault},    // on close's left border
        {290, 20, 0, 0, 0, crDefault},    // on the top border
        {290, 39, 0, 0, 0, crDefault},    // on the bottom border
        {280, 30, 0, 0, 0, crDefault},    // in the gap between close and up
    };
    for (const auto& c : cases) {
        // Reset for each point, so that the expected values are the effect of one press and not a
        // running total.
        closes = ups = downs = 0;
        // The handlers fire on the press itself; no release is sent. The cursor is read after the
        // move that follows, and the later rows also need that move to turn the hand back into the
        // arrow.
        panel.MouseDown(TMouseButton::mbLeft, 0, c.x, c.y);
        panel.MouseMove(0, c.x, c.y);
        EXPECT_EQ(closes, c.closes) << c.x << "," << c.y;
        EXPECT_EQ(ups, c.ups) << c.x << "," << c.y;
        EXPECT_EQ(downs, c.downs) << c.x << "," << c.y;
        EXPECT_EQ(panel.Cursor, c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(PanelBasesTest, BoundsAndTheStrictInsideTest) {
    TCustomDrawPanel panel(canvas);
    EXPECT_EQ(panel.PanelState, kPanelExpanded);
    EXPECT_TRUE(panel.Visible);
    panel.SetBoundsRect({10, 20, 110, 70});
    EXPECT_EQ(panel.Width(), 100);
    EXPECT_EQ(panel.Height(), 50);
    // Setting the left edge moves the panel and keeps its width of 100, so the right edge goes
    // from 110 to 130. Setting the height keeps the top, so the bottom becomes 20 + 10 = 30.
    panel.SetLeft(30);
    panel.SetHeight(10);
    EXPECT_EQ(panel.BoundsRect(), (TRect{30, 20, 130, 30}));
    // The points test the rectangle {30, 20, 130, 30}. All four edges are outside, which makes
    // (31, 21) the first inside point and (129, 29) the last.
    const struct {
        int x, y;
        bool inside;
    } points[] = {{31, 21, true}, {30, 25, false}, {130, 25, false}, {50, 20, false}, {50, 30, false}, {129, 29, true}};
    for (const auto& p : points) EXPECT_EQ(panel.PtInPanel(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(PanelBasesTest, PaintTakesTheSharedThemeColoursEachTime) {
    TCustomDrawPanel panel(canvas);
    // Gives the panel colours that differ from the shared theme, which the fixture set to scheme
    // 0. Entry 0 is white here and must be 0 after the first paint.
    panel.SetColors(TColorTheme::Scheme(3));
    EXPECT_EQ(panel.Color(0), 0xFFFFFFu);
    PaintPanel(panel);
    EXPECT_EQ(panel.Color(0), 0u);
    // The panel is not told about the new scheme; it picks it up at its next paint.
    theme->SelectScheme(1);
    PaintPanel(panel);
    EXPECT_EQ(panel.Color(0), 0xF0F8F8u);
}

TEST_F(PanelBasesTest, TextOutAlignedPlacesTextAgainstThePoint) {
    TCustomDrawPanel panel(canvas);
    const QString text = QStringLiteral("HH");
    canvas.Font.Size = 9;
    const int width = canvas.TextWidth(text), height = canvas.TextHeight(text);
    // The two alignment codes are numbered differently. Horizontally 0 starts at the point, 1 ends
    // there and 2 centres; vertically 0 hangs below the point, 1 centres and 2 stands on it.
    const struct {
        int hAlign, vAlign;
        int left, top;
    } cases[] = {{0, 0, 200, 100}, {1, 0, 200 - width, 100}, {2, 1, 200 - width / 2, 100 - height / 2},
                 {0, 2, 200, 100 - height}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the measured ink belongs to this call alone.
        image.fill(Qt::black);
        Paint([&] {
            canvas.Brush.Style = bsClear;
            canvas.Font.Color = clBlue;
            panel.TextOutAligned(200, 100, text, clWhite, c.hAlign, c.vAlign);
        });
        const QRect ink = Ink();
        // Containment and not equality, because the glyphs fill less than the measured text box.
        EXPECT_TRUE(QRect(c.left, c.top, width, height).contains(ink)) << c.hAlign << c.vAlign;
        // Ink must also begin in the left half of the box, which would fail if only the second H
        // had been drawn.
        EXPECT_LE(ink.left(), c.left + width / 2);
        EXPECT_EQ(canvas.Font.Color, clBlue);  // the colour is the call's only
    }
}

TEST_F(PanelBasesTest, SelectSecurityAnnouncesKnownKeysOnly) {
    ProbePanel panel(canvas, hub);
    const std::int64_t code = TestCode(0x600000, 1, 2);
    // The stock has to be in the hub before it is selected, as the handler receives a whole item
    // and not just the key.
    hub.AddStock(MakeItem(code, 1, 2, 10.0f, "东泰银行"));
    panel.SelectSecurity(code);  // no handler: nothing
    std::vector<std::int64_t> chosen;
    panel.OnSecurityChosen = [&](TCustomDrawDataPanel&, const common::TTickerbookItem& item) { chosen.push_back(item.innerCode); };
    // Zero and negative keys must announce nothing; the single entry expected in chosen comes from
    // the valid key.
    panel.SelectSecurity(0);
    panel.SelectSecurity(-5);
    panel.SelectSecurity(code);
    EXPECT_EQ(chosen, std::vector<std::int64_t>{code});
    panel.SetSecurity(code);
    EXPECT_EQ(panel.Key(), code);
}

// --- Tab strip -----------------------------------------------------------------------------------

class TabStripTest : public PanelFixture {
protected:
    // The base set-up runs first because it creates the image. The handlers are attached after the
    // tabs are added, so both records start empty in each test.
    void SetUp() override {
        PanelFixture::SetUp();
        tabs.SetBoundsRect({0, 0, 400, 40});
        // The chamfer test reads these colours back: red fills the active tab, gray the inactive
        // ones, and white is the line that closes an inactive tab.
        tabs.TabColors = TTabColors{clRed, clWhite, clBlack, clYellow, clGray};
        tabs.AddTab({QStringLiteral("委托明细"), nullptr});
        tabs.AddTab({QStringLiteral("即时成交榜"), &menu});
        tabs.AddTab({QStringLiteral("委托成交榜"), nullptr});
        tabs.OnChange = [this](TCustomDrawPanel&) { ++changes; };
        tabs.OnTabChange = [this](int from, int to) { events.push_back({from, to}); };
    }
    // Uses the rectangles as they currently stand, so paint the strip before calling it.
    TPoint CentreOf(int index) const {
        const TRect& r = tabs.TabRects(index).Tab;
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // Declared before tabs and therefore destroyed after it, since the second tab holds this
    // menu's address.
    QMenu menu;
    TCustomDrawTabs tabs{canvas};
    int changes = 0;
    std::vector<std::pair<int, int>> events;
};

// Starting at tab 0, the first click gives {0, 2} and the second, on the tab now active, gives {2,
// 2}. OnChange runs for both, so a handler cannot take a call to mean that the index differs.
TEST_F(TabStripTest, ClicksSelectTabsAndTheActiveTabFiresWithEqualIndexes) {
    PaintPanel(tabs);
    const TPoint second = CentreOf(2);
    tabs.MouseDown(TMouseButton::mbLeft, 0, second.X, second.Y);
    const TPoint again = CentreOf(2);
    tabs.MouseDown(TMouseButton::mbLeft, 0, again.X, again.Y);
    tabs.SetTabIndex(0);  // fires nothing
    const TRect& first = tabs.TabRects(0).Tab;
    // Tab 0 is already active here, so a wrong hit would show up as an extra {0, 0} event and not
    // in the index.
    tabs.MouseDown(TMouseButton::mbLeft, 0, first.Left, first.Top + 5);  // on the border: outside
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 2}, {2, 2}}));
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.MouseMove(0, second.X, second.Y);
    EXPECT_EQ(tabs.Cursor, crHandPoint);
    // This point is within the strip's 400 by 40 bounds but on no tab, so being over the strip is
    // not enough for the hand.
    tabs.MouseMove(0, 390, 30);
    EXPECT_EQ(tabs.Cursor, crDefault);
}

TEST_F(TabStripTest, ATabWithAMenuIsWiderByItsArrowArea) {
    PaintPanel(tabs);
    // The widths are measured with the same canvas, so its font must have size 9 before the
    // captions are measured.
    canvas.Font.Size = 9;
    const auto captionWidth = [&](int index) { return canvas.TextWidth(tabs.GetTab(index).Caption) + 9; };
    EXPECT_EQ(tabs.TabRects(0).Arrow, TRect{});
    EXPECT_EQ(tabs.TabRects(0).Tab.Width(), captionWidth(0));
    const auto& withMenu = tabs.TabRects(1);
    // The arrow area takes its width from the text height plus 10, not from the width of the arrow
    // text. It lies inside the tab at its right end, which is why the tab grows by that amount.
    EXPECT_EQ(withMenu.Arrow.Width(), canvas.TextHeight(QStringLiteral(" ▲")) + 10);
    EXPECT_EQ(withMenu.Tab.Width(), captionWidth(1) + withMenu.Arrow.Width());
    EXPECT_EQ(withMenu.Arrow.Right, withMenu.Tab.Right);
    // Tabs start at x = 5 with 2 pixels between them: a first tab 60 wide would end at 65 and the
    // second begin at 67.
    EXPECT_EQ(tabs.TabRects(1).Tab.Left, tabs.TabRects(0).Tab.Right + 2);
    EXPECT_EQ(tabs.TabRects(0).Tab.Left, 5);
    EXPECT_EQ(tabs.TabRects(0).Tab.Bottom, tabs.TabHeight());

    // The arrow opens the menu and selects the tab.
    const TRect& arrow = withMenu.Arrow;
    // The call has to return while the menu is still open, otherwise the visibility check after it
    // could not pass.
    tabs.MouseDown(TMouseButton::mbLeft, 0, (arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}}));
}

// Style 0 cuts the top corners and leaves the active tab open at its bottom edge; style 1 mirrors
// this, cutting the bottom corners and opening at the top.
TEST_F(TabStripTest, ChamferedCornersAndTheOpenEdgeOfTheActiveTab) {
    for (std::uint8_t style : {0, 1}) {
        tabs.TabStyle = style;
        tabs.SetTabIndex(0);
        PaintPanel(tabs);
        const TRect active = tabs.TabRects(0).Tab;
        const TRect other = tabs.TabRects(2).Tab;
        const int middle = (active.Top + active.Bottom) / 2;
        EXPECT_EQ(At(active.Left + 2, middle), clRed) << int(style);   // active fill
        EXPECT_EQ(At(other.Left + 2, middle), clGray) << int(style);   // inactive fill
        if (style == 0) {
            EXPECT_EQ(At(active.Left + 1, active.Top), clBlack);        // chamfered top corner
            EXPECT_EQ(At(active.Left + 1, active.Bottom - 1), clRed);
            EXPECT_EQ(At(active.Left + 5, active.Bottom), clRed);       // opens into the content below
            EXPECT_EQ(At(other.Left + 5, other.Bottom), clWhite);       // closed by the line colour
        } else {
            EXPECT_EQ(At(active.Left + 1, active.Bottom - 1), clBlack);  // chamfered bottom corner
            EXPECT_EQ(At(active.Left + 1, active.Top + 1), clRed);
            EXPECT_EQ(At(active.Left + 5, active.Top), clRed);
            EXPECT_EQ(At(other.Left + 5, other.Top), clWhite);
        }
    }
}

TEST_F(TabStripTest, EditingTheTabList) {
    // With three tabs the valid indexes are 0 to 2. Deleting 3 or -1, or setting 7, must change
    // nothing and must not grow the list.
    tabs.DeleteTab(3);
    tabs.DeleteTab(-1);
    EXPECT_EQ(tabs.GetTabCount(), 3);
    tabs.SetTab(7, {QStringLiteral("x"), nullptr});
    tabs.SetTab(1, {QStringLiteral("分价表"), nullptr});
    EXPECT_EQ(tabs.GetTab(1).Caption, QStringLiteral("分价表"));
    // Deleting a tab shifts the later ones down by one, so the caption set at index 1 is now found
    // at 0.
    tabs.DeleteTab(0);
    EXPECT_EQ(tabs.GetTab(0).Caption, QStringLiteral("分价表"));
    tabs.ClearTabs();
    EXPECT_EQ(tabs.GetTabCount(), 0);
}

// --- Graph base ----------------------------------------------------------------------------------

// A graph that takes its snapshot from the hub in LoadData, as the concrete graphs do.
class ProbeGraph : public TBaseGraph {
public:
    using TBaseGraph::TBaseGraph;
    int loads = 0;
    // Key() must already hold the new security when this runs, because the quote is looked up by
    // it. The null check lets a graph without a hub change its security and still count the load.
    void LoadData() override {
        ++loads;
        if (PanelHub != nullptr) snapshot_ = PanelHub->Quote(Key());
    }
    void Paint() override {}
    void MouseDown(QWidget*, TMouseButton, TShiftState, int, int) override {}
    void MouseMove(QWidget*, TShiftState, int, int) override {}
    void MouseUp(QWidget*, TMouseButton, TShiftState, int, int) override {}
    void DblClick(QWidget*, int, int) override {}
};

class GraphBaseTest : public PanelFixture {};

// After 11 and then 12 the previous key is 11: just one step back is kept. Each SetSecurity loads
// once, which makes two loads.
TEST_F(GraphBaseTest, SetSecurityKeepsThePreviousKeyAndLoadsOnce) {
    ProbeGraph graph(canvas, 7);
    graph.SetSecurity(11);
    graph.SetSecurity(12);
    EXPECT_EQ(graph.Key(), 12);
    EXPECT_EQ(graph.PreviousKey(), 11);
    EXPECT_EQ(graph.loads, 2);
    graph.SetTechName(QStringLiteral("MACD"));
    EXPECT_EQ(graph.TechName, QStringLiteral("MACD"));
}

TEST_F(GraphBaseTest, PtInGraphExcludesTheBorderOfTheDrawingArea) {
    ProbeGraph graph(canvas, 0);
    graph.SetBoundsRect({10, 20, 110, 220});
    EXPECT_EQ(graph.OuterRect(), (TRect{10, 20, 110, 220}));
    // The same strict rule as for panels: for {10, 20, 110, 220} the inside runs from (11, 21) to
    // (109, 219).
    const struct {
        int x, y;
        bool inside;
    } points[] = {{11, 21, true}, {10, 100, false}, {110, 100, false}, {50, 20, false}, {50, 220, false}, {109, 219, true}};
    for (const auto& p : points) EXPECT_EQ(graph.PtInGraph(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(GraphBaseTest, ClassesThreeToSixShowThreeDecimals) {
    ProbeGraph graph(canvas, 0);
    graph.PanelHub = &hub;
    // Each class gets its own key, and its stock is added before SetSecurity, since that call
    // loads the snapshot from the hub. Classes 1, 2 and 7 to 11 must answer false.
    for (std::uint8_t kind = 1; kind <= 11; ++kind) {
        const std::int64_t code = TestCode(0x100000 + kind, 1, kind);
        hub.AddStock(MakeItem(code, 1, kind, 1.0f));
        graph.SetSecurity(code);
        EXPECT_EQ(graph.UsesThreeDecimals(), kind >= 3 && kind <= 6) << int(kind);
    }
    graph.PopupAtCursor(nullptr);  // no menu: nothing
}

}  // namespace
}  // namespace velmora::test
