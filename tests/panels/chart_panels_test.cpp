// Minute cache files and the side panels holding charts: paths, bytes, requests, late replies.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "panels/FakeCharts.h"
#include "panels/panel_fixture.h"
#include "platform/WindowMessages.h"
#include "quote/panels/ChartPanels.h"
#include "quote/panels/MinuteCache.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Exercises the minute cache and the chart panels against a fake hub and recording charts, using
// real files in a temporary folder. A panel told to show a day first reads that day's file under
// hub.root; if the file is absent, unreadable or short of a whole day, a request lands in
// hub.minuteRequests. The test plays the server by calling Reply on that request, which merely
// posts a message. DeliverPosted then handles the message on the test's own thread, where the file
// is written and, if the panel still shows that security and date, the chart gets its data. Checks
// made between Reply and DeliverPosted therefore see the old state.
Bytes ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The parent folders are made first because ofstream creates no directories. Truncation matters
// where one path is written repeatedly, as in the loop over broken files: a shorter content must
// not keep the tail of a longer one.
void WriteAll(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A compressed container made here with zlib: little-endian plain length, then the zlib stream.
Bytes Container(const Bytes& plain) {
    // compressBound gives the worst-case room. compress2 then puts the real stream length in size,
    // and that many bytes are appended below, not the whole buffer.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 2);
    const auto n = static_cast<std::uint32_t>(plain.size());
    Bytes out{std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)};
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    return out;
}

// Reverses Container. It reads four header bytes without looking at the size, so a caller must
// make sure they are there first. The top byte is widened to unsigned before the shift, as 0x80 or
// more moved up 24 bits would reach the sign bit of int.
Bytes Plain(const Bytes& container) {
    const std::uint32_t n = container[0] | container[1] << 8 | container[2] << 16 | std::uint32_t(container[3]) << 24;
    Bytes plain(n);
    uLongf size = n;
    // size goes in as the room in the buffer and comes back as the length written, to which the
    // vector is then trimmed.
    uncompress(plain.data(), &size, container.data() + 4, static_cast<uLong>(container.size() - 4));
    plain.resize(size);
    return plain;
}

// The price climbs by 0.01 a minute from the given start, so minute 0 holds exactly that start.
// Tests tell days apart by it: Day(251, 11.0f) begins at 11, a default day at 10.
std::vector<TL2LocadMinuteData> Day(std::size_t count, float price = 10.0f) {
    std::vector<TL2LocadMinuteData> minutes(count);
    for (std::size_t i = 0; i < count; ++i) minutes[i] = {price + 0.01f * static_cast<float>(i), price, 1000, 100};
    return minutes;
}

TEST(MinuteCacheFile, PathsFollowTheMarketTheDateAndTheCode) {
    const fs::path root = "/r";
    EXPECT_EQ(minutecache::FilePath(root, 2, 20261214, "000002"), fs::path("/r/Data/His2/Min/SZ/20261214/000002.dat"));
    EXPECT_EQ(minutecache::FilePath(root, 1, 20261214, "600000"), fs::path("/r/Data/His2/Min/SH/20261214/600000.dat"));
    EXPECT_EQ(minutecache::FilePath(root, 7, 20261214, "900901"), fs::path("/r/Data/His2/Min/SH/20261214/900901.dat"));
    // Code texts that could leave the folder, and days that are none, give no file.
    for (const char* code : {"", "../000002", "a/b", "..", "0000000001"})
        EXPECT_TRUE(minutecache::FilePath(root, 2, 20261214, code).empty()) << code;
    EXPECT_TRUE(minutecache::FilePath(root, 2, 0, "000002").empty());
}

// Gives each test a folder of its own, named by process id and test name, so test programs running
// side by side do not see one another's cache files.
class MinuteCacheTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        root = fs::temp_directory_path() / ("velmora-minute-cache-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left if it ended before
        // TearDown; a stale day file would suppress a request that a test counts.
        fs::remove_all(root);
        fs::create_directories(root);
        hub.root = root.string() + "/";
        hub.AddStock(MakeItem(stockA, 2, 2, 10.0f, "甲", "000002"));
        hub.AddStock(MakeItem(stockB, 1, 2, 20.0f, "乙", "600000"));
        hub.AddStock(MakeItem(index, 1, common::kKindIndex, 3000.0f, "指数", "000001"));
    }
    void TearDown() override { fs::remove_all(root); }
    // Spells the path out without minutecache::FilePath, so a mistake there shows up as a missing
    // file instead of agreeing with itself.
    fs::path FileOf(const char* market, std::int32_t date, const char* code) const {
        return root / "Data/His2/Min" / market / std::to_string(date) / (std::string(code) + ".dat");
    }
    static void DeliverPosted() { platform::DrainMessages(); }

    fs::path root;
    // The hexadecimal digits are the digits of the code text: 0x600000 belongs to "600000", not to
    // the decimal number.
    const std::int64_t stockA = TestCode(0x000002, 2, 2);
    const std::int64_t stockB = TestCode(0x600000, 1, 2);
    const std::int64_t index = TestCode(0x000001, 1, common::kKindIndex);
    RecordingChartMakers charts;
};

TEST_F(MinuteCacheTest, FilesHoldSixteenByteRecordsInOneContainer) {
    const fs::path file = FileOf("SZ", 20261214, "000002");
    // Negative and zero values are included to show that the floats are stored unchanged, with no
    // range check on them.
    ASSERT_TRUE(minutecache::Save(file, {{10.5f, 10.25f, 1000.0f, 100.0f}, {-1.0f, 0.5f, 2.0f, 0.0f}}));
    const Bytes container = ReadAll(file);
    ASSERT_GE(container.size(), 4u);
    // The header counts plain bytes, not packed ones: two records of 16 bytes make 32, which is
    // 0x20.
    EXPECT_EQ(Bytes(container.begin(), container.begin() + 4), (Bytes{0x20, 0, 0, 0}));
    // Four floats a record, low byte first: 10.5 is 0x41280000 and becomes 00 00 28 41, and -1.0
    // is 0xBF800000 and becomes 00 00 80 BF.
    const Bytes expected{0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x24, 0x41, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0xC8, 0x42,
                         0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Plain(container), expected);
    // A container made elsewhere reads back the same.
    WriteAll(file, Container(expected));
    std::vector<TL2LocadMinuteData> minutes;
    ASSERT_TRUE(minutecache::Load(file, minutes));
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0], (TL2LocadMinuteData{10.5f, 10.25f, 1000.0f, 100.0f}));
    EXPECT_EQ(minutes[1].price, -1.0f);
    // No minutes: nothing written.
    EXPECT_FALSE(minutecache::Save(FileOf("SZ", 20261215, "000002"), {}));
    EXPECT_FALSE(fs::exists(FileOf("SZ", 20261215, "000002")));
}

// Load may refuse a file or accept it as holding no records. The panel must treat both alike: ask
// the hub and leave the chart without data. 33 bytes are refused because they are not a multiple
// of the 16-byte record.
TEST_F(MinuteCacheTest, BrokenFilesAreAskedForAgain) {
    const struct {
        const char* what;
        Bytes content;
        bool accepted;
    } cases[] = {
        {"33 plain bytes", Container(Bytes(33, 1)), false},
        {"not a container", Bytes{1, 2, 3, 4, 5, 6, 7}, true},  // reads as no records
        {"empty file", Bytes{}, true},
    };
    for (const auto& c : cases) {
        const fs::path file = FileOf("SZ", 20261210, "000002");
        WriteAll(file, c.content);
        // Starts with three minutes so the result shows what Load did to them: a refusal leaves
        // all three, an accepted file without records empties the vector.
        std::vector<TL2LocadMinuteData> minutes = Day(3);
        EXPECT_EQ(minutecache::Load(file, minutes), c.accepted) << c.what;
        EXPECT_EQ(minutes.size(), c.accepted ? 0u : 3u) << c.what;
        // The hub outlives the loop's panels, so the list is emptied to count this case's request
        // alone.
        hub.minuteRequests.clear();
        stockprice::TStockMinute panel(canvas, hub, charts.makers);
        panel.SetSecurity(stockA);
        panel.ShowDay(20261210);
        EXPECT_EQ(hub.minuteRequests.size(), 1u) << c.what;
        EXPECT_EQ(charts.minute->setDataCalls, 0) << c.what;
    }
}

// Here 251 records count as a whole day and 120 do not. A part day is drawn and requested in the
// same ShowDay call, so the user sees the morning while the rest is on its way.
TEST_F(MinuteCacheTest, AWholeDayShowsWithoutARequestAndAPartOneIsAskedForUntilWhole) {
    ASSERT_TRUE(minutecache::Save(FileOf("SZ", 20261211, "000002"), Day(251)));
    ASSERT_TRUE(minutecache::Save(FileOf("SZ", 20261212, "000002"), Day(120)));
    stockprice::TStockMinute panel(canvas, hub, charts.makers);
    EXPECT_EQ(charts.madeFor, kPlaceholderChartSecurity);
    EXPECT_FALSE(charts.minute->titleAndTimeAxis);
    EXPECT_TRUE(charts.minute->visible);
    panel.SetBoundsRect({0, 0, 200, 150});
    panel.SetSecurity(stockA);
    // The reference price reaches the chart with the paint, before any day is shown; 10.0 is the
    // value stockA was set up with.
    PaintPanel(panel);
    EXPECT_EQ(charts.minute->reference, 10.0f);
    panel.ShowDay(20261211);
    EXPECT_EQ(charts.minute->data.size(), 251u);
    EXPECT_TRUE(hub.minuteRequests.empty());
    EXPECT_EQ(charts.minute->bounds, panel.BoundsRect());

    // The morning shows at once; every repaint asks again until a whole day was written.
    for (int paint = 1; paint <= 3; ++paint) {
        panel.ShowDay(20261212);
        EXPECT_EQ(charts.minute->data.size(), 120u);
        ASSERT_EQ(hub.minuteRequests.size(), static_cast<std::size_t>(paint));
    }
    EXPECT_EQ(hub.minuteRequests.back().date, 20261212);
    EXPECT_EQ(hub.minuteRequests.back().code, stockA);
    // An empty delivery changes nothing; a whole one is written and ends the requests.
    hub.minuteRequests.back().Reply({});
    DeliverPosted();
    EXPECT_EQ(charts.minute->data.size(), 120u);
    hub.minuteRequests.back().Reply(Day(251, 11.0f));
    DeliverPosted();
    EXPECT_EQ(charts.minute->data.size(), 251u);
    // A first price of 11 proves that the delivered day replaced the one from the file, which
    // began at 10.
    EXPECT_EQ(charts.minute->data[0].price, 11.0f);
    hub.minuteRequests.clear();
    panel.ShowDay(20261212);
    EXPECT_TRUE(hub.minuteRequests.empty());
    std::vector<TL2LocadMinuteData> stored;
    ASSERT_TRUE(minutecache::Load(FileOf("SZ", 20261212, "000002"), stored));
    EXPECT_EQ(stored.size(), 251u);
}

TEST_F(MinuteCacheTest, ALateReplyIsStoredUnderWhatItWasAskedForAndReachesTheUiThreadByMessage) {
    stockprice::TStockMinute panel(canvas, hub, charts.makers);
    panel.SetSecurity(stockA);
    panel.ShowDay(20261212);
    ASSERT_EQ(hub.minuteRequests.size(), 1u);
    // Taken as a copy, so it can still be answered after later ShowDay calls have added to the
    // hub's list.
    const auto askedForA = hub.minuteRequests[0];
    // The panel moves on to another security before the reply comes.
    panel.SetSecurity(stockB);
    panel.ShowDay(20261212);
    EXPECT_EQ(charts.minute->security, stockB);
    std::thread channel([&] { askedForA.Reply(Day(251, 12.0f)); });
    // Joining first makes sure the reply was posted before the check below, so the missing file
    // means a waiting message and not a slow thread.
    channel.join();
    EXPECT_FALSE(fs::exists(FileOf("SZ", 20261212, "000002")));  // nothing yet: the message is pending
    DeliverPosted();
    // Stored under A's path and date; B neither gets a file nor shows A's day.
    std::vector<TL2LocadMinuteData> stored;
    ASSERT_TRUE(minutecache::Load(FileOf("SZ", 20261212, "000002"), stored));
    EXPECT_EQ(stored.size(), 251u);
    EXPECT_FALSE(fs::exists(FileOf("SH", 20261212, "600000")));
    EXPECT_TRUE(panel.Minutes().empty());
    EXPECT_EQ(charts.minute->setDataCalls, 0);
    // A reply for another date of the same security is not shown under the new date either.
    panel.ShowDay(20261211);
    // This request is for 20261211; the next call moves the panel to 20261210, so the reply must
    // be filed under the date it carries, not the date on display.
    const auto askedForB = hub.minuteRequests.back();
    panel.ShowDay(20261210);
    std::thread([&] { askedForB.Reply(Day(251)); }).join();
    DeliverPosted();
    EXPECT_TRUE(fs::exists(FileOf("SH", 20261211, "600000")));
    EXPECT_FALSE(fs::exists(FileOf("SH", 20261210, "600000")));
    EXPECT_EQ(charts.minute->setDataCalls, 0);
    // The day still shown takes its reply, set on the user-interface thread.
    const auto current = hub.minuteRequests.back();
    std::thread([&] { current.Reply(Day(250)); }).join();
    DeliverPosted();
    EXPECT_EQ(charts.minute->data.size(), 250u);
    EXPECT_EQ(charts.minute->dataThread, std::this_thread::get_id());
}

TEST_F(MinuteCacheTest, NoReplyReachesAPanelThatIsGone) {
    {
        auto panel = std::make_unique<stockprice::TStockMinute>(canvas, hub, charts.makers);
        panel->SetSecurity(stockA);
        panel->ShowDay(20261212);
        std::thread([&] { hub.minuteRequests[0].Reply(Day(251)); }).join();  // posted, not yet handled
        // Two replies meet a dead panel: one was already queued, the other comes afterwards.
        // Neither may touch it, and neither is stored, unlike a late reply to a living panel that
        // has moved on.
        panel.reset();
        hub.minuteRequests[0].Reply(Day(251));  // after the panel: cancelled
    }
    DeliverPosted();
    EXPECT_FALSE(fs::exists(FileOf("SZ", 20261212, "000002")));
}

TEST_F(MinuteCacheTest, BothIndexPanelsShareTheIndexFile) {
    hub.quotes[index].item.prevClose = 3000.0f;
    indexprice::TIndexMinute ofIndexUnit(canvas, hub, charts.makers);
    // charts.minute follows the chart made last, so the first panel's chart has to be kept before
    // the second panel is built.
    RecordingMinuteChart* first = charts.minute;
    stockprice::TIndexMinute ofStockUnit(canvas, hub, charts.makers);
    EXPECT_EQ(ofIndexUnit.MinuteFilePath(20261212, index), ofStockUnit.MinuteFilePath(20261212, index));
    EXPECT_EQ(ofIndexUnit.MinuteFilePath(20261212, index), FileOf("SH", 20261212, "000001"));
    ofIndexUnit.SetSecurity(index);
    PaintPanel(ofIndexUnit);
    EXPECT_EQ(first->reference, 3000.0f);
    ofIndexUnit.ShowDay(20261212);
    std::thread([&] { hub.minuteRequests.back().Reply(Day(251)); }).join();
    DeliverPosted();
    // The stock container's panel finds the day the other one wrote without asking; its paint
    // draws that day and asks for nothing.
    ofStockUnit.HandOver(hub.Quote(index));
    EXPECT_EQ(charts.minute->reference, 3000.0f);
    // The first panel has already asked once, so the count is compared with this value instead of
    // zero.
    const std::size_t requests = hub.minuteRequests.size();
    ofStockUnit.ShowDay(20261212);
    EXPECT_EQ(hub.minuteRequests.size(), requests);
    EXPECT_EQ(charts.minute->data.size(), 251u);
    const int before = charts.minute->paints;
    PaintPanel(ofStockUnit);
    EXPECT_EQ(charts.minute->paints, before + 1);
    EXPECT_EQ(hub.minuteRequests.size(), requests);
}

// PrepareChart asks the hub for bars when the chart says it needs them: the first call makes no
// request, the second, with needsBars set, makes one. Security and bounds are checked after the
// paint.
TEST_F(MinuteCacheTest, TheKLinePanelConfiguresItsChartAndAsksForMissingBars) {
    TStockHistory panel(canvas, hub, charts.makers);
    RecordingHistoryChart& chart = *charts.history;
    EXPECT_EQ(charts.madeFor, kPlaceholderChartSecurity);
    EXPECT_FALSE(chart.dateRangeCaption);
    EXPECT_EQ(chart.indicator, "MACD");
    EXPECT_EQ(chart.layout, 1);
    EXPECT_EQ(chart.period, 1);
    EXPECT_TRUE(chart.visible);
    EXPECT_EQ(chart.pixelsPerDivision, 20);
    EXPECT_EQ(chart.zoom, 16);
    panel.SetBoundsRect({0, 0, 200, 150});
    panel.PrepareChart(stockA);
    EXPECT_TRUE(hub.historyRequests.empty());
    chart.needsBars = true;
    panel.PrepareChart(stockA);
    EXPECT_EQ(hub.historyRequests, (std::vector<std::pair<std::uint8_t, std::int64_t>>{{1, stockA}}));
    PaintPanel(panel);
    EXPECT_EQ(chart.security, stockA);
    EXPECT_EQ(chart.bounds, panel.BoundsRect());
    EXPECT_EQ(chart.paints, 1);
    // Without the chart subsystem a panel keeps its place and paints nothing.
    TIndexHistory bare(canvas, hub, TChartMakers{});
    EXPECT_EQ(bare.Chart(), nullptr);
    bare.PrepareChart(index);
    PaintPanel(bare);
}

}  // namespace
}  // namespace velmora::test
