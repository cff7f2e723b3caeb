// The chart host offscreen: its layout, the requests of each mode, the routing of the wheel,
// Esc, a security set twice and the paint's frame lines.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "charts/MinuteChartSupport.h"
#include "common/InnerCode.h"
#include "panels/FakePanelHub.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartHost.h"

namespace {

using namespace velmora;

// Drives a TGraphHolder that paints into images instead of a window and checks it through
// recording test doubles. The fixture builds a new host for each test, in minute mode on kStock
// with bounds of 1000 by 700. What the host asks for ends up as text in the request recorder's log
// or as a count in the bar source, the securities it steps to are collected in chosen_, and its
// painting is judged by reading pixels. Requests() empties the log before it triggers a refresh,
// so its result holds that refresh alone.
constexpr std::int64_t kStock = common::InnerCodeOf("600000", common::kMarketShanghai, common::kKindAShare);
// NextSecurity() hands this code out, and the log marks it as "other", being neither kStock nor
// kIndex.
constexpr std::int64_t kNext = common::InnerCodeOf("600004", common::kMarketShanghai, common::kKindAShare);
constexpr std::int64_t kIndex = common::kShanghaiCompositeIndex;

// Every request as "name arguments", in the order asked.
class RecordingRequests final : public IChartRequests {
public:
    std::vector<std::string> log;
    // Counted apart from the log, so steps through the browse list never show up in the request
    // lists the tests compare.
    int nextSteps = 0, priorSteps = 0;

    void RequestMinutes(std::int64_t code) override { Add("Minutes", code); }
    void RequestQuote(std::int64_t code) override { Add("Quote", code); }
    void RequestPriceLevelDeals(std::int64_t code) override { Add("PriceLevelDeals", code); }
    void RequestOrderChip(std::int64_t code) override { Add("OrderChip", code); }
    void RequestHistory(std::uint8_t period, std::int64_t code) override {
        Add("History " + std::to_string(period), code);
    }
    void RequestHandRate(std::int32_t f, std::int32_t t, std::int64_t code) override { Range("HandRate", f, t, code); }
    void RequestInnerOuter(std::int32_t f, std::int32_t t, std::int64_t code) override { Range("InnerOuter", f, t, code); }
    // Logged under the shorter name "RelativeChange", which is the word the expected lists must
    // use.
    void BuildRelativeChangeSeries(std::int32_t f, std::int32_t t, std::int64_t code) override {
        Range("RelativeChange", f, t, code);
    }
    void RequestBigOrders(std::int32_t f, std::int32_t t, std::int64_t code) override { Range("BigOrders", f, t, code); }
    void RequestTractorNum(std::int32_t f, std::int32_t t, std::int64_t code) override { Range("TractorNum", f, t, code); }
    void RequestMarketIndexes() override { log.push_back("MarketIndexes"); }
    // The flag is written as a digit: 50 ticks from start -1 with noBackFill set for kStock gives
    // "Ticks 50 -1 1 stock".
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) override {
        Add("Ticks " + std::to_string(count) + " " + std::to_string(start) + " " + std::to_string(noBackFill), code);
    }
    void RequestInfoMines(std::int64_t code) override { Add("InfoMines", code); }
    bool IsIndex(std::int64_t code) const override { return code == kIndex; }
    std::string SecurityName(std::int64_t code) const override { return code == kIndex ? "上证指数" : "东泰"; }
    // The comma operator counts the step first and then returns the fixed code, so repeated steps
    // keep giving kNext.
    std::int64_t NextSecurity() override { return ++nextSteps, kNext; }
    std::int64_t PriorSecurity() override { return ++priorSteps, kStock; }
    // The item gets its code even when the result is false, so only the return value tells the
    // host that the security is not known.
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override {
        item.innerCode = code;
        return code != unknown;
    }
    std::int64_t unknown = 0;  // a security the code table does not hold

private:
    // The security becomes a word, so an expected entry reads "Quote stock" or "Quote index"
    // instead of carrying the numeric code.
    void Add(const std::string& name, std::int64_t code) {
        log.push_back(name + (code == kIndex ? " index" : code == kStock ? " stock" : " other"));
    }
    // Puts the date range between the name and the security: HandRate from 5 to 9 for kStock
    // becomes "HandRate 5-9 stock".
    void Range(const std::string& name, std::int32_t f, std::int32_t t, std::int64_t code) {
        Add(name + " " + std::to_string(f) + "-" + std::to_string(t), code);
    }
};

// A source without bars that counts what the K-line chart asks of it (the superposed index).
class NoBars final : public charts::IKLineSource {
public:
    // History and quote requests share this one count, so a test cannot tell from it which of the
    // two was asked for.
    int requests = 0;
    bool IsIndex(std::int64_t code) const override { return code == kIndex; }
    // Only the period is filled in; the rest of the data stays as the caller passed it, which is
    // how the chart comes to have no bars.
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t) override { out.period = period; }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t) override { out.period = period; }
    std::int32_t TradeDate() const override { return 20261214; }
    void RequestHistory(std::uint8_t, std::int64_t) override { ++requests; }
    void RequestQuote(std::int64_t) override { ++requests; }
    std::string NameAtDate(std::int32_t, std::int64_t) const override { return "东泰"; }
    double VolumeToLots(double v, std::int64_t) const override { return v / 100; }
    double TurnoverRate(double, std::int64_t) const override { return 0; }
    bool ProfileFlag(std::string_view) const override { return false; }
    void SetProfileFlag(std::string_view, bool) override {}
};

// The doubles are members that the host refers to for its whole life, so a test can change them,
// or read what they recorded, between two calls to the host.
class ChartHostTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        // The parameters are read from a copy in the test's own folder. Overwriting lets SetUp
        // succeed when an earlier run left a folder of the same name behind.
        std::filesystem::copy_file(VELMORA_TECHPARAM_FILE, folder_ / "techparam.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        // The factory is pointed at the folder before the host and its charts exist, so that they
        // are created with these parameters.
        charts::TTechParamFactory::Reset(folder_);
        host_ = std::make_unique<TGraphHolder>(canvas_, requests_, TChartHostSources{&panels_, &minutes_, &klines_});
        host_->CreateGraphs(kStock);
        host_->SetMode(kMinuteMode);
        host_->SetBounds({0, 0, 1000, 700});
        // Connected after the security, mode and bounds are set, so chosen_ holds only what is
        // chosen during the test itself.
        host_->OnSecurityChosen = [this](const common::TTickerbookItem& item) { chosen_.push_back(item.innerCode); };
    }
    void TearDown() override {
        // The host goes first, so no chart is left when the parameter factory is reset and its
        // folder is deleted.
        host_.reset();
        charts::TTechParamFactory::Reset();
        std::filesystem::remove_all(folder_);
    }
    // Clearing first drops what SetMode, SetSecurity or an earlier refresh logged. The result is a
    // copy, so a later call does not change a list already taken.
    std::vector<std::string> Requests() {
        requests_.log.clear();
        host_->RequestData();
        return requests_.log;
    }

    // The process id keeps test processes running at the same time out of each other's folders.
    // Tests within one process reuse the name, which works because TearDown removes the folder.
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                    ("chart-host-" + std::to_string(::getpid()));
    TCanvas canvas_;
    test::FakePanelHub panels_;
    test::FakeMinuteHub minutes_;
    NoBars klines_;
    RecordingRequests requests_;
    std::vector<std::int64_t> chosen_;
    // Declared last: members are destroyed in reverse order, so the host would go before the
    // canvas and the sources it refers to even without the reset in TearDown.
    std::unique_ptr<TGraphHolder> host_;
};

// The expected rectangles follow from the 1000 by 700 bounds. The strip starts 5 pixels below the
// chart in each case; it is expanded in minute mode and down to its tab bar in K-line mode.
TEST_F(ChartHostTest, LayoutFollowsThePriceColumnAndTheStrip) {
    // The collapsed strip keeps its tab bar (the tabs' height and 3) and 2 pixels above it.
    const int tabBar = host_->Level2Strip().Tabs().TabHeight() + 3;
    ASSERT_EQ(host_->Level2Strip().TabBarHeight(), tabBar);
    const int collapsed = 700 - tabBar - 2;
    struct Case {
        std::uint8_t mode;
        bool panel;
        TRect chart, strip;
    };
    // With the price panel shown the chart ends at 780 and the strip at 779, just left of the
    // panel's column at 781; hidden, both reach 1000. In minute mode the chart is 500 high and the
    // strip takes 505 to 700.
    for (const Case& c : {Case{kMinuteMode, true, {0, 0, 780, 500}, {0, 505, 779, 700}},
                          Case{kMinuteMode, false, {0, 0, 1000, 500}, {0, 505, 1000, 700}},
                          Case{kKLineMode, true, {0, 0, 780, collapsed}, {0, collapsed + 5, 779, 700}},
                          Case{kKLineMode, false, {0, 0, 1000, collapsed}, {0, collapsed + 5, 1000, 700}}}) {
        SCOPED_TRACE(int(c.mode) * 10 + c.panel);
        host_->SetMode(c.mode);
        host_->SetPricePanelVisible(c.panel);
        EXPECT_EQ(host_->ChartRect(), c.chart);
        // Both charts get the rectangle, whichever of them the mode shows, so a change of mode
        // finds the other one already placed.
        EXPECT_EQ(host_->KLineChart().OuterRect(), c.chart);
        EXPECT_EQ(host_->MinuteChart().OuterRect(), c.chart);
        EXPECT_EQ(host_->StripRect(), c.strip);
        // The price panel keeps its column whether shown or not.
        EXPECT_EQ(host_->PricePanel().OuterRect(), (TRect{781, 0, 1000, 699}));
    }
}

TEST_F(ChartHostTest, EachModeAsksForItsDataAndInformationMinesEveryTenthCall) {
    // This is call 1 of the count that the loop below carries on, and InfoMines is part of it. The
    // order matters, as the whole list is compared.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Minutes stock", "Quote stock", "PriceLevelDeals stock",
                                                     "OrderChip stock", "MarketIndexes", "Ticks 50 -1 1 stock",
                                                     "InfoMines stock"}));
    // Starts at 2 because the first refresh was made above; with mines on calls 1, 11 and 21 the
    // gap is ten calls.
    for (int call = 2; call <= 21; ++call) {
        const std::vector<std::string> log = Requests();
        const bool mines = std::find(log.begin(), log.end(), "InfoMines stock") != log.end();
        EXPECT_EQ(mines, call == 11 || call == 21) << call;
    }

    host_->SetMode(kKLineMode);
    // Takes the visible dates from the chart's own model, so the expected text matches whatever
    // range the chart reports while it has no bars.
    const auto range = [&] {
        const auto& m = host_->KLineChart().Model;
        return std::to_string(m.GetFirstVisibleDate()) + "-" + std::to_string(m.GetLastVisibleDate());
    };
    struct Case {
        std::uint8_t period;
        const char* indicator;
        std::vector<std::string> expected;  // before the requests of every mode
    };
    // An indicator's extra request is made only in period 1: VOLER asks for HandRate there but not
    // in period 2, and LBSB drops InnerOuter in period 3. Periods 4 and 7 ask for minutes first,
    // whatever the indicator.
    for (const Case& c : {Case{1, "VOLER", {"Quote stock", "HandRate " + range() + " stock"}},
                          Case{1, "BVSV", {"Quote stock", "InnerOuter " + range() + " stock"}},
                          Case{1, "LBSB", {"Quote stock", "InnerOuter " + range() + " stock"}},
                          Case{3, "LBSB", {"Quote stock"}},
                          Case{1, "CI", {"Quote stock", "RelativeChange " + range() + " stock"}},
                          Case{1, "BBOBSO", {"Quote stock", "BigOrders " + range() + " stock"}},
                          Case{1, "TBTS", {"Quote stock", "TractorNum " + range() + " stock"}},
                          Case{1, "KDJ", {"Quote stock"}},
                          Case{2, "VOLER", {"Quote stock"}},
                          Case{4, "VOLER", {"Minutes stock", "Quote stock"}},
                          Case{7, "MACD", {"Minutes stock", "Quote stock"}}}) {
        SCOPED_TRACE(std::to_string(c.period) + c.indicator);
        host_->SelectIndicator(c.indicator);
        host_->SetPeriod(c.period);
        std::vector<std::string> expected = c.expected;
        // Without bars the chart asks for its period's history too.
        expected.insert(expected.end(),
                        {"History " + std::to_string(c.period) + " stock", "MarketIndexes", "Ticks 50 -1 1 stock"});
        std::vector<std::string> log = Requests();
        // Which case meets the tenth call depends on how many refreshes went before, so the mines
        // request is taken out before comparing.
        std::erase(log, "InfoMines stock");
        EXPECT_EQ(log, expected);
    }

    // An index's price panel asks for its minutes instead of ticks; a hidden panel for nothing.
    host_->SetMode(kMinuteMode);
    // The list below holds "Minutes index" twice: once at its head for the chart and once at its
    // end for the price panel, where a stock has its ticks.
    host_->SetSecurity(kIndex);
    std::vector<std::string> log = Requests();
    std::erase(log, "InfoMines index");
    EXPECT_EQ(log, (std::vector<std::string>{"Minutes index", "Quote index", "PriceLevelDeals index", "OrderChip index",
                                             "MarketIndexes", "Minutes index"}));
    host_->SetPricePanelVisible(false);
    log = Requests();
    // The mines request comes last when it is made, so it would hide the entry that back() is
    // meant to look at.
    std::erase(log, "InfoMines index");
    EXPECT_EQ(log.back(), "MarketIndexes");
}

// Setting the security already shown must not reset anything, while a different one expands the
// strip again and passes its key to the chart and the price panel.
TEST_F(ChartHostTest, TheSameSecurityKeepsEveryPartsState) {
    host_->SelectMAGroup(3);
    host_->Level2Strip().PanelState = kPanelCollapsed;
    host_->SetSecurity(kStock);
    EXPECT_EQ(host_->Level2Strip().PanelState, kPanelCollapsed);
    EXPECT_EQ(host_->KLineChart().Model.MAGroup, 3);
    EXPECT_EQ(host_->SecurityName, "东泰");
    host_->SetSecurity(kIndex);
    EXPECT_EQ(host_->Level2Strip().PanelState, kPanelExpanded);
    EXPECT_EQ(host_->KLineChart().Key(), kIndex);
    EXPECT_EQ(host_->PricePanel().Key(), kIndex);
    EXPECT_EQ(host_->SecurityName, "上证指数");
}

TEST_F(ChartHostTest, TheWheelStepsTheBrowseListOrZooms) {
    bool handled = false;
    // Over the price panel in minute mode: one step, Handled untouched.
    host_->MouseWheelDown(0, {900, 300}, handled);
    EXPECT_EQ(requests_.nextSteps, 1);
    EXPECT_FALSE(handled);
    EXPECT_EQ(chosen_, (std::vector<std::int64_t>{kNext}));
    // Over the minute chart: one step and Handled.
    host_->MouseWheelUp(0, {300, 300}, handled);
    EXPECT_EQ(requests_.priorSteps, 1);
    EXPECT_TRUE(handled);
    // With a drawing tool the wheel does nothing.
    host_->SetMode(kKLineMode);
    host_->SetDrawTool(2);
    handled = false;
    host_->MouseWheelDown(0, {900, 300}, handled);
    // Still 1 from the first step, so the wheel turn with the tool active added none.
    EXPECT_EQ(requests_.nextSteps, 1);
    // In K-line mode the wheel zooms (no bars here: only the repaint shows it) and steps nothing.
    host_->SetDrawTool(0);
    host_->NeedRepaint = false;
    host_->MouseWheelUp(0, {300, 300}, handled);
    EXPECT_TRUE(host_->NeedRepaint);
    EXPECT_EQ(requests_.priorSteps, 1);
}

// CancelCursor() returns true when it found no region or cursor to cancel, and false when it used
// the key press up on one.
TEST_F(ChartHostTest, EscCancelsToolRegionAndCursorInTurn) {
    EXPECT_TRUE(host_->CancelCursor());  // minute mode, no cursor
    host_->MinuteChart().CursorShown = true;
    EXPECT_FALSE(host_->CancelCursor());
    EXPECT_FALSE(host_->MinuteChart().CursorShown);

    host_->SetMode(kKLineMode);
    auto& model = host_->KLineChart().Model;
    host_->SetDrawTool(3);
    model.RegionSelected = true;
    model.SetCursorShown(true);
    // One call ends the tool and clears the region together but leaves the cursor. The second call
    // hides the cursor, and the third finds nothing and returns true.
    EXPECT_FALSE(host_->CancelCursor());
    EXPECT_EQ(host_->GetDrawTool(), 0);
    EXPECT_FALSE(model.RegionSelected);
    EXPECT_TRUE(model.CursorShown);
    EXPECT_FALSE(host_->CancelCursor());
    EXPECT_FALSE(model.CursorShown);
    EXPECT_TRUE(host_->CancelCursor());
    // Ending a tool with nothing else to cancel still says there was nothing.
    host_->SetDrawTool(3);
    EXPECT_TRUE(host_->CancelCursor());
    EXPECT_EQ(host_->GetDrawTool(), 0);
}

TEST_F(ChartHostTest, APaintAsksForNothingTheRefreshAsksForWhatThePaintLacked) {
    QImage image(1000, 700, QImage::Format_RGB32);
    const auto paint = [&] {
        TCanvasScope scope(canvas_, image);
        host_->Paint();
    };
    host_->SetMode(kKLineMode);
    host_->SetIndexSuperposed(true);  // switched on: the index is asked for at once
    // Both requests come from the switch itself, before any paint or refresh; the count is then
    // set to zero so that the paints are measured alone.
    EXPECT_EQ(klines_.requests, 2);
    requests_.log.clear();
    klines_.requests = 0;
    // Paints each mode twice and returns to K-line mode, so neither a repeated paint nor a change
    // of mode may ask for data.
    for (std::uint8_t mode : {kKLineMode, kMinuteMode, kKLineMode}) {
        host_->SetMode(mode);
        paint();
        paint();
    }
    EXPECT_TRUE(requests_.log.empty());
    EXPECT_EQ(klines_.requests, 0);
    // The chart has no bars: the refresh asks for the period's history and the superposed index.
    const std::vector<std::string> log = Requests();
    EXPECT_NE(std::find(log.begin(), log.end(), "History 1 stock"), log.end());
    EXPECT_EQ(klines_.requests, 2);
}

TEST_F(ChartHostTest, PaintShowsTheModesChartAndTheFrameLines) {
    ColorBlock colors{};
    colors[0] = 0x000000;
    colors[4] = 0x0000C0;  // red in the scheme's BGR order
    // The remaining entries are grey with a red part of 0x80, so a red part of 0xC0 in the image
    // points to entry 4.
    for (std::size_t i = 5; i < colors.size(); ++i) colors[i] = 0x808080;
    host_->SetColors(colors);
    host_->SelectMAGroup(2);
    QImage image(1000, 700, QImage::Format_RGB32);
    {
        TCanvasScope scope(canvas_, image);
        host_->SetMode(kKLineMode);
        host_->Paint();
    }
    // Read after the scope has closed. Height 300 crosses the chart and the price panel, so the
    // pixels at x 1, 780 and 999 lie on the three vertical frame lines.
    const QRgb frame = image.pixel(1, 300);
    EXPECT_EQ(qRed(frame), 0xC0);
    EXPECT_EQ(qRed(image.pixel(999, 300)), 0xC0);
    EXPECT_EQ(qRed(image.pixel(780, 300)), 0xC0);  // the price panel's left edge - 1
    // The moving-average group survives the host's paint.
    EXPECT_EQ(host_->KLineChart().Model.MAGroup, 2);
}

TEST_F(ChartHostTest, ASecurityTheCodeTableDoesNotKnowIsSaidToHaveNoData) {
    ColorBlock colors{};
    for (std::size_t i = 1; i < colors.size(); ++i) colors[i] = 0x808080;
    colors[6] = 0x00FF00;  // the text of the line
    host_->SetColors(colors);
    // The middle of the chart, where the line stands, in each mode.
    const auto textPixels = [&](std::uint8_t mode) {
        QImage image(1000, 700, QImage::Format_RGB32);
        {
            TCanvasScope scope(canvas_, image);
            host_->SetMode(mode);
            host_->Paint();
        }
        const TRect chart = host_->ChartRect();
        // For the minute chart, 780 by 500, the centre is (390, 250) and the area covers x 290 to
        // 489 and y 235 to 264. QRect's right() and bottom() are inclusive, hence the <= in the
        // loops.
        const QRect middle((chart.Left + chart.Right) / 2 - 100, (chart.Top + chart.Bottom) / 2 - 15, 200, 30);
        int count = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) count += image.pixel(x, y) == qRgb(0, 0xFF, 0);
        return count;
    };
    for (std::uint8_t mode : {kMinuteMode, kKLineMode}) {
        SCOPED_TRACE(int(mode));
        // On the second pass this follows an unknown security, so it also checks that the message
        // and NoDataShown go away again.
        host_->SetSecurity(kStock);
        EXPECT_EQ(textPixels(mode), 0);
        EXPECT_FALSE(host_->NoDataShown);
        // Must be set before SetSecurity, so that Item() already answers false when the host looks
        // the code up.
        requests_.unknown = kNext;
        host_->SetSecurity(kNext);
        EXPECT_GT(textPixels(mode), 30);
        EXPECT_TRUE(host_->NoDataShown);
        requests_.unknown = 0;
    }
}

}  // namespace

namespace {

// Both presses fall in the price panel's column, at x 900 and then 950. The different values show
// which press the host and the K-line chart each saw last.
TEST_F(ChartHostTest, ADrawingToolTakesEveryPressEvenOverThePricePanel) {
    host_->SetMode(kKLineMode);
    host_->SetDrawTool(2);
    host_->MouseDown(nullptr, TMouseButton::mbLeft, 0, 900, 300);
    EXPECT_EQ(host_->KLineChart().DownX, 900);
    EXPECT_EQ(host_->DownX, 900);
    host_->MouseUp(nullptr, TMouseButton::mbLeft, 0, 900, 300);
    EXPECT_TRUE(host_->NeedRepaint);
    // Without the tool a press over the price panel is not the K-line chart's.
    host_->SetDrawTool(0);
    host_->MouseDown(nullptr, TMouseButton::mbLeft, 0, 950, 310);
    // Still the 900 of the first press, while the host's own DownX has moved on to 950.
    EXPECT_EQ(host_->KLineChart().DownX, 900);
    EXPECT_EQ(host_->DownX, 950);
}

}  // namespace
