// The minute cache file and the history intraday chart and window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <thread>

#include "charts/MinuteChartSupport.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "panels/canvas_fixture.h"
#include "platform/Paths.h"
#include "quote/charts/minute/HistoryMinuteChartMaker.h"
#include "quote/charts/minute/HistoryMinuteWindow.h"
#include "quote/panels/MinuteCache.h"
#include "quote/panels/ColorTheme.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// One record {10.0, 9.5, 1000.0, 100.0} as the file holds it: the plain length 16 (LE), then a
// zlib stream with one stored block and the Adler-32 of the 16 plain bytes.
const std::string kOneRecordFile = std::string(
    "\x10\x00\x00\x00"
    "\x78\x01"
    "\x01\x10\x00\xef\xff"
    "\x00\x00\x20\x41\x00\x00\x18\x41\x00\x00\x7a\x44\x00\x00\xc8\x42"
    "\x0e\x58\x02\x83", 4 + 2 + 5 + 16 + 4);

// Load is checked against bytes laid out by hand, so reader and writer cannot agree on a wrong
// format. Save is checked only by its length prefix and its unpacked content, since a compressor
// may encode the same 16 bytes differently from the stored block above.
TEST(MinuteCacheFile, ReadsTheHandWrittenBytesAndWritesTheSamePlainRecords) {
    TestFolder folder;
    const auto file = folder / "one.dat";
    WriteFile(file, kOneRecordFile);
    std::vector<TL2LocadMinuteData> minutes;
    ASSERT_TRUE(minutecache::Load(file, minutes));
    ASSERT_EQ(minutes.size(), 1u);
    EXPECT_EQ(minutes[0], (TL2LocadMinuteData{10.0f, 9.5f, 1000.0f, 100.0f}));

    const auto written = folder / "Data/His2/Min/SH/20260305/600010.dat";
    ASSERT_TRUE(minutecache::Save(written, minutes));  // creates the folders
    const std::string bytes = ReadFile(written);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x10\x00\x00\x00", 4));
    platform::MemoryStream plain;
    ASSERT_TRUE(common::LoadPackedFile(written, plain));
    // Offset 11 skips the 4 length bytes, the 2-byte zlib header and the 5-byte header of the
    // stored block. The 16 bytes after it are the four plain floats.
    EXPECT_EQ(std::string(plain.Data().begin(), plain.Data().end()), kOneRecordFile.substr(11, 16));
    // No records: no file.
    EXPECT_FALSE(minutecache::Save(folder / "none.dat", {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.dat"));
}

TEST(MinuteCacheFile, RejectsWrongLengthsAndKeepsWhatItHad) {
    TestFolder folder;
    platform::MemoryStream plain;
    plain.Data().assign(4004, 0);  // 250.25 records
    ASSERT_TRUE(common::PackStreamToFile(plain, folder / "odd.dat", common::PackLevel::Default));
    // The explicit length 11 (4 prefix bytes and 7 letters) is needed because the prefix contains
    // zero bytes, at which a plain C string would end.
    WriteFile(folder / "damaged.dat", std::string("\x10\x00\x00\x00garbage", 11));
    // Starting with one record lets the test tell a Load that leaves the vector alone from one
    // that clears it before failing.
    std::vector<TL2LocadMinuteData> minutes{{1, 2, 3, 4}};
    for (const char* name : {"odd.dat", "missing.dat"}) {
        EXPECT_FALSE(minutecache::Load(folder / name, minutes)) << name;
        EXPECT_EQ(minutes.size(), 1u) << name;
    }
    // A container that cannot be unpacked reads as a day without records: asked for again.
    EXPECT_TRUE(minutecache::Load(folder / "damaged.dat", minutes));
    // Here Load succeeds and replaces the old record with nothing, unlike the two failures above,
    // which leave the vector untouched.
    EXPECT_TRUE(minutes.empty());
}

TEST(MinuteCacheFile, AShenzhenSecurityLiesUnderSZAndEveryOtherMarketUnderSH) {
    // Market 7 shows that SH is the fallback for a value other than 2, not a match on 1.
    const struct {
        std::uint8_t market;
        const char* path;
    } cases[] = {{2, "root/Data/His2/Min/SZ/20260305/000001.dat"},
                 {1, "root/Data/His2/Min/SH/20260305/000001.dat"},
                 {7, "root/Data/His2/Min/SH/20260305/000001.dat"}};
    // generic_string gives forward slashes on Windows too, so one expected text serves each
    // platform. The market is cast to int because a uint8_t would be printed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(minutecache::FilePath("root", c.market, 20260305, "000001").generic_string(), c.path) << int(c.market);
}

// Runs the real window against a fake hub and a temporary folder. A test puts a cache file in
// place or delivers an answer through hub.historyRequests, then reads the result from
// window->Graph().
class HistoryWindow : public testing::Test {
protected:
    void SetUp() override {
        platform::SetRootFolder(folder.Path());
        theme->SelectScheme(0);
        // The platform root and the hub's root name the same temporary folder, so a file saved at
        // CacheOf is the one the window finds.
        hub.root = folder.Path().string() + "/";
        stock = TestCode(600010, common::kMarketShanghai, common::kKindAShare);
        index = TestCode(1, common::kMarketShanghai, common::kKindIndex);
        auto item = MakeItem(stock, common::kMarketShanghai, common::kKindAShare, 10.0f, "浦江股份");
        // The text code names the cache file: it has to equal CacheOf's default for a saved day to
        // be found.
        item.code = "600010";
        hub.Add(item);
        auto indexItem = MakeItem(index, common::kMarketShanghai, common::kKindIndex, 3000.0f, "上证指数");
        indexItem.code = "000001";
        hub.Add(indexItem);
        window = std::make_unique<THistoryMinuteWindow>(hub);
    }
    void TearDown() override {
        // The window goes first, while the hub and the root folder it worked with are still in
        // place. Clearing the root afterwards keeps later tests from inheriting a deleted folder.
        window.reset();
        platform::SetRootFolder({});
    }
    std::filesystem::path CacheOf(std::int32_t day, const char* code = "600010") const {
        return minutecache::FilePath(folder.Path(), common::kMarketShanghai, day, code);
    }
    // Runs what other threads have posted to this one. The rounds repeat so that work posted by a
    // handler gets its turn too.
    static void Pump() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    TestFolder folder;
    std::shared_ptr<TColorTheme> theme = TColorTheme::Create();
    FakeMinuteHub hub;
    std::int64_t stock = 0, index = 0;
    // Declared last and so destroyed first, before the hub it was built on, even when a test ends
    // early.
    std::unique_ptr<THistoryMinuteWindow> window;
};

// Cached records are shown at once, and the server is asked unless they make a whole day: 251
// records need no request, while 120 are shown and still cause one.
TEST_F(HistoryWindow, TheCacheFileDecidesWhetherTheServerIsAsked) {
    const struct {
        const char* what;
        std::size_t records;  // 0: no file
        bool damaged;
        std::size_t shown;
        int requests;
    } cases[] = {
        {"whole day", 251, false, 251, 0},
        {"half a day", 120, false, 120, 1},
        {"no file", 0, false, 0, 1},
        {"4004 plain bytes", 0, true, 0, 1},
    };
    // Raised before use, so the cases run on 20260302 to 20260305 and none finds the file of an
    // earlier one.
    std::int32_t day = 20260301;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++day;
        if (c.records > 0) {
            ASSERT_TRUE(minutecache::Save(CacheOf(day), SampleMinutes(c.records, 10.0f)));
        }
        if (c.damaged) {
            platform::MemoryStream plain;
            // This container unpacks without error, but 4004 bytes are not a whole number of
            // 16-byte records, so Load refuses it and the day counts as not cached.
            plain.Data().assign(4004, 1);
            ASSERT_TRUE(common::PackStreamToFile(plain, CacheOf(day), common::PackLevel::Default));
        }
        // The hub keeps the requests of earlier cases, so only the growth of the list belongs to
        // this one.
        const std::size_t before = hub.historyRequests.size();
        window->ShowDay(day, stock);
        EXPECT_EQ(window->Graph().Minutes.size(), c.shown);
        EXPECT_EQ(int(hub.historyRequests.size() - before), c.requests);
        // The whole-day case comes first and leaves the list empty, where back() would be
        // undefined.
        if (c.requests > 0) {
            EXPECT_EQ(hub.historyRequests.back().date, day);
            EXPECT_EQ(hub.historyRequests.back().code, stock);
        }
    }
}

TEST_F(HistoryWindow, CaptionNamesTheSecurityAndTheDay) {
    window->ShowDay(20260305, stock);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("历史分时走势::浦江股份(2026年3月5日)"));
    window->ShowDay(20261214, index);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("历史分时走势::上证指数(2026年12月14日)"));
}

TEST_F(HistoryWindow, AnAnswerArrivesOnTheWindowsThreadAndIsCached) {
    window->ShowDay(20260305, stock);
    window->SetPrevClose(10.0f);
    ASSERT_EQ(hub.historyRequests.size(), 1u);
    const auto day = SampleMinutes(251, 10.0f);
    // The hub calls back on its channel thread; nothing changes until the window's thread runs.
    std::thread channel([&] { hub.historyRequests[0].Deliver(day); });
    // After the join the delivery is over, so an empty graph means that the answer is waiting in
    // the window's queue. Without the join the check would race with the channel thread.
    channel.join();
    EXPECT_TRUE(window->Graph().Minutes.empty());
    Pump();
    EXPECT_EQ(window->Graph().Minutes.size(), 251u);
    std::vector<TL2LocadMinuteData> cached;
    ASSERT_TRUE(minutecache::Load(CacheOf(20260305), cached));
    EXPECT_EQ(cached, day);
    // An empty answer changes nothing.
    hub.historyRequests[0].Deliver({});
    Pump();
    EXPECT_EQ(window->Graph().Minutes.size(), 251u);
}

// Two barriers are tested: switching days cancels the old request, and OnDayMinutes compares the
// answer's day and code with those shown, for an answer that was already queued.
TEST_F(HistoryWindow, AnAnswerForTheDayShownBeforeIsNeitherShownNorWrittenUnderTheNewDay) {
    window->ShowDay(20260305, stock);
    window->ShowDay(20260306, stock);
    ASSERT_EQ(hub.historyRequests.size(), 2u);
    const auto late = SampleMinutes(251, 12.0f);
    hub.historyRequests[0].Deliver(late);                // cancelled: never reaches the window
    window->OnDayMinutes(20260305, stock, late);         // and had it been posted already: refused
    Pump();
    EXPECT_TRUE(window->Graph().Minutes.empty());
    // A late answer saved here would do lasting harm: its 251 records would pass for a whole day,
    // and the server would not be asked for the right ones again.
    EXPECT_FALSE(std::filesystem::exists(CacheOf(20260306)));
    // The answer for the day shown is taken.
    hub.historyRequests[1].Deliver(SampleMinutes(251, 10.0f));
    Pump();
    EXPECT_EQ(window->Graph().Minutes.size(), 251u);
    EXPECT_TRUE(std::filesystem::exists(CacheOf(20260306)));
}

TEST_F(HistoryWindow, EscHidesTheWindow) {
    window->ShowDay(20260305, stock);
    window->show();
    Pump();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent handles the key before it returns, so visibility can be checked without another
    // Pump.
    QApplication::sendEvent(window.get(), &esc);
    EXPECT_FALSE(window->isVisible());
}

// Paints the chart into an image at fixed bounds and checks pixels, the recorded texts and the
// graph's public results against positions worked out from the constants below.
class HistoryGraph : public CanvasFixture {
protected:
    void SetUp() override {
        image = QImage(540, 400, QImage::Format_RGB32);
        CanvasFixture::SetUp();
        theme->SelectScheme(0);
        stock = TestCode(600010, common::kMarketShanghai, common::kKindAShare);
        index = TestCode(1, common::kMarketShanghai, common::kKindIndex);
        hub.Add(MakeItem(stock, common::kMarketShanghai, common::kKindAShare, 10.0f, "浦江股份"));
        hub.Add(MakeItem(index, common::kMarketShanghai, common::kKindIndex, 3000.0f, "上证指数"));
        hub.Add(MakeItem(fund, common::kMarketShanghai, common::kKindFund, 1.0f, "货币基金"));
    }
    // Builds a new graph for each call, so scales and counts from an earlier drawing cannot carry
    // over. The image is blackened for the same reason: old pixels would satisfy the colour
    // checks.
    void Draw(std::int64_t code, float pc, const std::vector<TL2LocadMinuteData>& minutes) {
        graph = std::make_unique<THistoryMinuteGraph>(canvas, code, hub);
        graph->SetBoundsRect({0, 0, kR, kB});
        graph->SetData(minutes);
        graph->PrevClose = pc;
        image.fill(Qt::black);
        Paint([&] { graph->Paint(); });
    }
    TColor Scheme(int i) const { return TColorTheme::Scheme(0)[std::size_t(i)]; }
    // A dotted gridline (colour 84) or the frame's line (colour 3) at the row, or a pixel off it:
    // the labels are placed from the previous-close line, the lines from the top, each rounded.
    bool OnGridline(int x, int row) const {
        // Two neighbouring columns are tried because one alone may fall into a gap of the dotted
        // line; three rows allow for the rounding difference of one pixel.
        for (int y = row - 1; y <= row + 1; ++y)
            for (int dx : {0, 1})
                if (At(x + dx, y) == Scheme(84) || At(x + dx, y) == Scheme(3)) return true;
        return false;
    }
    // The numbers come to kW = 411 and kC = 359. A third of kC is 119, which puts the
    // previous-close line at row 20 + 119 = 139 and the lower end of the price area at row 394 -
    // 119 = 275.
    static constexpr int kR = 533, kB = 394, kX0 = 62, kW = kR - 122, kC = kB - 35;

    std::shared_ptr<TColorTheme> theme = TColorTheme::Create();
    FakeMinuteHub hub;
    std::int64_t stock = 0, index = 0, fund = TestCode(510011, common::kMarketShanghai, common::kKindFund);
    std::unique_ptr<THistoryMinuteGraph> graph;
};

TEST_F(HistoryGraph, AnIndexsVolumeStartsAtRecord11AndAStocksAtRecord0) {
    std::vector<TL2LocadMinuteData> minutes(60, TL2LocadMinuteData{10.0f, 10.0f, 1000, 0});
    minutes[5].volume = 5000;   // an auction minute
    minutes[30].volume = 5000;
    const int base = kB - 16;
    struct Case {
        std::int64_t code;
        // The record that sits at the left edge; records g to 250 are spread over the plot's
        // width.
        std::size_t g;
        bool auctionBar;
    } cases[] = {{stock, 0, true}, {index, 11, false}};
    for (const auto& c : cases) {
        Draw(c.code, 10.0f, minutes);
        // For record 30 a stock gives 62 + round(30 / 250 * 411) = 111 and an index 62 + round(19
        // / 239 * 411) = 95. Record 250 would land on 473 and is held at 472.
        auto x = [&](std::size_t i) { return std::min(kR - 61, kX0 + int(SafeRound(double(i - c.g) / double(250 - c.g) * kW))); };
        EXPECT_EQ(At(x(30), base - 5), Scheme(23));
        // x(5) may be computed only for the stock: with g = 11 the unsigned difference would wrap
        // around to a huge number.
        if (c.auctionBar) {
            EXPECT_EQ(At(x(5), base - 5), Scheme(23));
        }
        // Ten of the 250 steps belong to the auction on a stock's chart: round(411 * 10 / 250) =
        // 16 pixels.
        EXPECT_EQ(graph->AuctionWidth, c.code == stock ? int(SafeRound(kW * 10.0 / 250)) : 0);
    }
    // The title line names the chart.
    Draw(stock, 10.0f, minutes);
    bool title = false;
    for (const auto& t : graph->DrawnTexts()) title = title || t.text.endsWith(QStringLiteral("]:历史分时走势"));
    EXPECT_TRUE(title);
    // The same graph is painted again, so this also relies on DrawnTexts holding the texts of the
    // latest Paint alone.
    graph->ShowTitle = false;
    image.fill(Qt::black);
    Paint([&] { graph->Paint(); });
    for (const auto& t : graph->DrawnTexts()) EXPECT_FALSE(t.text.contains(QStringLiteral("历史分时走势")));
}

TEST_F(HistoryGraph, AnIndexsPriceLineStartsAtRecord10) {
    // Records 1-9 far above the close: a stock's line goes there, an index's never does.
    std::vector<TL2LocadMinuteData> minutes(40, TL2LocadMinuteData{3000.0f, 3000.0f, 0, 0});
    for (std::size_t i = 1; i < 10; ++i) minutes[i].price = 3060.0f;
    for (const auto& [code, climbs] : {std::pair{stock, true}, std::pair{index, false}}) {
        Draw(code, 3000.0f, minutes);
        // Ends as the highest row with the price line's colour. The 29 columns scanned cover
        // records 1 to 9 of a stock, which lie at x 64 to 77.
        int top = kB;
        for (int y = 21; y < kB - kC / 3; ++y)
            for (int x = kX0 + 1; x < kX0 + 30; ++x)
                if (At(x, y) == Scheme(21)) top = std::min(top, y);
        const int ym = 20 + kC / 3;
        // The 2 % rise has to lift the stock's line more than 20 rows above row 139. The index
        // stays at its close, with one row allowed for rounding.
        if (climbs) EXPECT_LT(top, ym - 20);
        else EXPECT_GE(top, ym - 1);
    }
    // Without a previous close: no lines, yet the volume bars.
    minutes[20].volume = 100;
    // A previous close of 0 leaves no base for the price scale. Record 20 holds the only volume,
    // so the maximum of 100 checked below can come from nowhere else.
    Draw(stock, 0.0f, minutes);
    int line = 0;
    for (int y = 21; y < kB - kC / 3; ++y)
        for (int x = kX0 + 1; x < kR - 62; ++x) line += At(x, y) == Scheme(21) ? 1 : 0;
    EXPECT_EQ(line, 0);
    EXPECT_FLOAT_EQ(graph->MaxVolume, 100);
}

// Works back from each label's row to its gridline number, then computes the price that line
// stands for and compares it with the printed text.
TEST_F(HistoryGraph, EveryPriceLabelIsThePriceOfItsGridline) {
    struct Case {
        const char* what;
        bool isFund;
        float pc, high, low;
        double tick;
    } cases[] = {
        {"a money-market fund on a quiet day", true, 1.000f, 1.001f, 0.999f, 0.001},
        {"a share on a quiet day", false, 10.00f, 10.03f, 9.98f, 0.01},
        {"a share moving 3.7 %", false, 10.00f, 10.37f, 9.80f, 0.01},
    };
    const int third = kC / 3, ym = 20 + third;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TL2LocadMinuteData> minutes{{c.high, c.high, 100, 1}, {c.low, c.low, 100, 1}};
        Draw(c.isFund ? fund : stock, c.pc, minutes);
        image.fill(Qt::black);
        Paint([&] { graph->Paint(); });  // the grid count of this height
        const int n = graph->GridCount;
        ASSERT_EQ(n, 4);
        int prices = 0;
        for (const auto& t : graph->DrawnTexts()) {
            // Price labels sit at x 59, left of the plot, in the rise or fall colour. Other texts,
            // including one in a neutral colour at the previous close, are skipped.
            if (t.x != 59 || (t.color != Scheme(kRiseColor) && t.color != Scheme(kFallColor))) continue;
            ++prices;
            // A label's y lies 8 pixels above the row it names.
            const int row = t.y + 8;
            // k counts gridlines from the previous close, positive upwards. With n = 4, row 109
            // gives 30 * 4 / 119 = 1.008, so k = 1.
            const int k = int(SafeRound(double(ym - row) * n / third));
            // Rounding to the nearest k would forgive a label several pixels off, so the distance
            // is computed again from k: 119 / 4 = 29.75 gives 30, as in the example.
            ASSERT_EQ(std::abs(ym - row), int(SafeRound(double(std::abs(k)) * third / n))) << t.text.toStdString();
            EXPECT_TRUE(OnGridline(kX0 + 150, row)) << t.text.toStdString();
            // The tolerance of a hundredth of a tick rejects a scale whose steps are not whole
            // ticks. A top of 10.03 over 10.00 would put the first of four lines at 10.0075;
            // printed as 10.01 it would be 0.0025 off, where 0.0001 is allowed.
            EXPECT_NEAR(t.text.toDouble(), c.pc + k * (graph->TopPrice - c.pc) / n, c.tick / 100)
                << t.text.toStdString() << " at k " << k;
        }
        // n labels above the previous close and n below; this also keeps the loop from passing
        // when the filter matches nothing.
        EXPECT_EQ(prices, 2 * n);
    }
}

// Drives the chart through what MakeHistoryMinuteChart returns, with the same bounds as Draw, so
// the same pixel positions apply.
TEST_F(HistoryGraph, TheSidePanelsChartIsTheSameChartWithoutItsTitle) {
    std::vector<TL2LocadMinuteData> minutes(60, TL2LocadMinuteData{10.0f, 10.0f, 1000, 500});
    auto chart = MakeHistoryMinuteChart(canvas, stock, hub);
    chart->SetBoundsRect({0, 0, kR, kB});
    chart->SetReferencePrice(10.0f);
    chart->SetData(minutes);
    chart->SetTitleAndTimeAxis(false);
    image.fill(Qt::black);
    Paint([&] { chart->Paint(); });
    EXPECT_EQ(CountPainted(), 0);  // hidden until the panel shows it
    chart->SetVisible(true);
    Paint([&] { chart->Paint(); });
    EXPECT_EQ(At(kX0, 30), Scheme(3));  // the plot frame
    // Column 67 is where record 3 falls: 62 + round(3 / 250 * 411) = 67.
    EXPECT_EQ(At(kX0 + 5, kB - 20), Scheme(23));  // a volume bar
    // Without a title line nothing is written in the top 20 pixels right of the price scale.
    EXPECT_EQ(Ink(QRect(kX0 + 1, 1, kW - 2, 18)).isNull() || Ink(QRect(kX0 + 1, 1, kW - 2, 18)).height() <= 1, true);
}

}  // namespace
