// The analysis dialogs' report loader against the HTTP test server: cache, download, storing.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <stop_token>

#include "fundamentals/core/items/ExportDataItem.h"
#include "tests/fundamentals_core/F10Fixtures.h"
#include "tests/fundamentals_core/F10ItemsHarness.h"

namespace {

using namespace f10test;
using f10::TExportDataItem;
using f10::TGeneration;

// These are the record sizes of the two generations: the item expects kNewSize for reports dated
// after 20061231 and kOldSize up to that date.
constexpr std::uint32_t kNewSize = 2376;
constexpr std::uint32_t kOldSize = 72704;

// A balance-sheet file (class 20, kind 28): the header, then the record whole: security number,
// report date, layout flag, and the first current-period amount at offset 16.
Bytes BalanceFile(std::int32_t number, std::uint32_t date, double amount, int version = 2, int fileClass = 20,
                  std::uint32_t size = kNewSize) {
    // The three leading fields take only 9 bytes. Resizing fills the rest with zeros up to the
    // record size, so the amount can be copied to offset 16 whatever that size is, as long as it
    // is at least 24.
    Bytes record = Cat({U32(static_cast<std::uint32_t>(number)), U32(date), B({1})});
    record.resize(size, 0);
    std::memcpy(record.data() + 16, &amount, sizeof amount);
    return Pack(Cat({Header(fileClass, 28, version, 0), record}));
}

// The conversion goes by iterators, so zero bytes inside the packed file are kept. A conversion
// through a C string would cut it at the first one.
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The same relative path names the file in the cache, on the server and in the request counter, so
// the tests can follow one report through all three.
std::string Relative(std::uint32_t date) {
    return "Stock/ZCFZ2/600000/600000_" + std::to_string(date) + ".F10";
}

// The two handlers append to events_, so a test sees not just which outcome was announced but also
// whether it was announced once. Comparing with kReport or kNone fails on a double or a missing
// call.
class ExportDataItemTest : public ::testing::Test {
protected:
    ExportDataItemTest() {
        item_.SetTickerbook(env_.codeTable);
        item_.SetConfig(env_.config);
        item_.OnReport = [this](TExportDataItem&) { events_.push_back("report"); };
        item_.OnNoReport = [this](TExportDataItem&) { events_.push_back("none"); };
    }
    // The blocking centre is shared by the process, so it is freed here to keep its state out of
    // the next test. The destructor body runs before the members are destroyed, so env_ and item_
    // still exist at that moment.
    ~ExportDataItemTest() override { f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter(); }

    // Load answers through the handlers before it returns, so the events can be read right away.
    // They are cleared first because one test loads many times with the same item.
    std::vector<std::string> Load(std::uint32_t date) {
        events_.clear();
        item_.Load(600000, date);
        return events_;
    }

    F10Environment env_;
    // It is declared after env_ and therefore destroyed before it, which matters because the item
    // is given the environment's code table and configuration.
    TExportDataItem item_{f10::StatementFiles(f10::TStatement::BalanceSheet)};
    std::vector<std::string> events_;
};

const std::vector<std::string> kReport{"report"};
const std::vector<std::string> kNone{"none"};

TEST_F(ExportDataItemTest, CacheAndServerCases) {
    constexpr std::uint32_t d = 20071231;
    // The number in the file, 4242, differs from the 600000 that is loaded, so the check of
    // Stamp() can tell which of the two the record took.
    const std::string good = Str(BalanceFile(4242, d, 7.5));
    const struct {
        const char* what;
        bool online;
        std::string cached;  // empty: no cached file
        std::string served;  // "-": not on the server
        std::vector<std::string> events;
        std::string cachedAfter;  // what the cache holds afterwards ("-": no file)
        std::size_t gets;
    } cases[] = {
        {"current cached file, off line", false, good, "-", kReport, good, 0},
        {"outdated cached file replaced when on line", true, Str(BalanceFile(4242, d, 1.0, 1)), good, kReport, good, 1},
        {"outdated cached file off line", false, Str(BalanceFile(4242, d, 1.0, 1)), good, kNone,
         Str(BalanceFile(4242, d, 1.0, 1)), 0},
        {"damaged cached file replaced", true, "not a container", good, kReport, good, 1},
        {"nothing cached, off line", false, "", good, kNone, "-", 0},
        {"nothing cached, downloaded", true, "", good, kReport, good, 1},
        {"empty reply", true, "", "", kNone, "-", 1},
        {"missing on the server", true, "", "-", kNone, "-", 1},
        {"reply of another statement", true, "", Str(BalanceFile(4242, d, 7.5, 2, 19)), kNone, "-", 1},
        {"reply without a report", true, "", Str(BalanceFile(0, d, 7.5)), kNone, "-", 1},
        {"reply beyond the size limit", true, "", Str(BalanceFile(4242, d, 7.5, 2, 20, 120 * 1024)), kNone, "-", 1},
        // Another date's report is none: before, it was kept under the requested date's name,
        // where the statement pages showed it as that date's.
        {"reply dated otherwise", true, "", Str(BalanceFile(4242, 20061231, 7.5)), kNone, "-", 1},
        {"cached file dated otherwise, fetched again", true, Str(BalanceFile(4242, 20061231, 7.5)), good, kReport,
         good, 1},
        {"cached file dated otherwise, off line", false, Str(BalanceFile(4242, 20061231, 7.5)), "-", kNone,
         Str(BalanceFile(4242, 20061231, 7.5)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one environment. Removing both files first keeps a report stored by one
        // case from answering the next.
        std::filesystem::remove(env_.CacheFile(Relative(d)));
        std::filesystem::remove(env_.ServerFile(Relative(d)));
        if (!c.cached.empty()) env_.Cache(Relative(d), c.cached);
        // The marker for a missing file is a dash and not an empty string, because an empty string
        // stands for a file of length 0, which the server does deliver.
        if (c.served != "-") {
            std::filesystem::create_directories(env_.ServerFile(Relative(d)).parent_path());
            std::ofstream(env_.ServerFile(Relative(d)), std::ios::binary) << c.served;
        }
        env_.SetOnline(c.online);
        // The counter runs on over all cases, so only its difference across the load says how many
        // requests this case made.
        const std::size_t before = env_.Gets(Relative(d));
        EXPECT_EQ(Load(d), c.events);
        EXPECT_EQ(env_.Gets(Relative(d)) - before, c.gets);
        if (c.cachedAfter == "-") {
            EXPECT_FALSE(env_.Cached(Relative(d)));
        } else {
            // This covers failures as well: an outdated or wrongly dated cached file must stay
            // byte for byte when there is no connection to replace it.
            EXPECT_EQ(env_.CacheBytes(Relative(d)), c.cachedAfter);
        }
        const f10::TStatementRecord& rec = item_.Record(TGeneration::From2007);
        if (c.events == kReport) {
            EXPECT_EQ(rec.Stamp(), 600000);  // the number loaded, not the file's
            EXPECT_EQ(rec.Value(16), 7.5);
        } else {
            // The item is reused, and the third case fails right after a successful one. A stamp
            // of 0 therefore shows that a failed load clears the earlier report.
            EXPECT_EQ(rec.Stamp(), 0);
        }
    }
}

TEST_F(ExportDataItemTest, TheRequestedDateChoosesTheGenerationAndTheCodeMustBeSafe) {
    env_.SetOnline(false);
    // 20061232 is no calendar day, merely the next integer after 20061231. It pins the boundary
    // between the generations exactly and shows that dates are compared as plain numbers.
    for (std::uint32_t date : {20061231u, 20061232u}) {
        const bool old = date == 20061231u;
        env_.Cache(Relative(date), Str(BalanceFile(1, date, 3.0, 2, 20, old ? kOldSize : kNewSize)));
        EXPECT_EQ(Load(date), kReport) << date;
        const TGeneration g = old ? TGeneration::Pre2007 : TGeneration::From2007;
        EXPECT_EQ(item_.Record(g).Value(16), 3.0) << date;
        EXPECT_EQ(item_.Record(g).Image().size(), old ? kOldSize : kNewSize);
    }
    // The Shenzhen share 000001 is security number 1000001; a number the table lacks is no report.
    env_.Cache("Stock/ZCFZ2/000001/000001_20071231.F10", Str(BalanceFile(1, 20071231, 2.0)));
    events_.clear();
    // The item is called directly because the Load helper is fixed to 600000; that is also why the
    // events are cleared by hand.
    item_.Load(1000001, 20071231);
    EXPECT_EQ(events_, kReport);
    EXPECT_EQ(item_.CodeText(), "000001");
    events_.clear();
    item_.Load(999999, 20071231);
    EXPECT_EQ(events_, kNone);
    // The code text of the previous security, 000001, must go too, so that a failed lookup does
    // not leave the item under another share's name.
    EXPECT_EQ(item_.CodeText(), "");
}

TEST_F(ExportDataItemTest, AStallingServerEndsInNoReport) {
    common::THttpClientOptions options = f10::F10ClientOptions();
    // A short read timeout and a single fruitless resume bound the waiting, so the test ends
    // quickly although the server does not finish its reply.
    options.ReadTimeout = std::chrono::milliseconds(200);
    options.MaxFruitlessResumes = 1;
    // The item receives a pointer to this centre, so the centre is declared first and outlives it.
    common::THttpBlockDownCenter centre(options);
    TExportDataItem item(f10::StatementFiles(f10::TStatement::BalanceSheet), &centre);
    item.SetTickerbook(env_.codeTable);
    item.SetConfig(env_.config);
    int none = 0, reports = 0;
    item.OnReport = [&](TExportDataItem&) { ++reports; };
    item.OnNoReport = [&](TExportDataItem&) { ++none; };
    const Bytes file = BalanceFile(1, 20071231, 1.0);
    std::filesystem::create_directories(env_.ServerFile(Relative(20071231)).parent_path());
    std::ofstream(env_.ServerFile(Relative(20071231)), std::ios::binary) << Str(file);
    env_.server->StallAlways("/" + Relative(20071231), 10);
    item.Load(600000, 20071231);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(env_.Cached(Relative(20071231)));
}

TEST_F(ExportDataItemTest, AStopCutsTheDownloadWhereverItComesAndStoresNothing) {
    constexpr std::uint32_t d = 20071231;
    std::filesystem::create_directories(env_.ServerFile(Relative(d)).parent_path());
    std::ofstream(env_.ServerFile(Relative(d)), std::ios::binary) << Str(BalanceFile(1, d, 1.0));
    const std::string path = "/" + Relative(d);
    // The case without held replies must come first: once HoldReplies is set, it stays in force
    // until the release after the loop.
    for (const bool during : {false, true}) {
        SCOPED_TRACE(during ? "while the server holds the reply" : "before the download begins");
        // Before the download begins, the server would answer at once: nothing is asked.
        if (during) env_.server->HoldReplies(path);
        std::stop_source stop;
        if (!during) stop.request_stop();
        const std::size_t before = env_.Gets(Relative(d));
        // Load blocks its caller, so it runs on another thread while this one requests the stop.
        // The events are read here only through the future, which also orders the two threads'
        // access to events_.
        auto loaded = std::async(std::launch::async, [&] {
            events_.clear();
            item_.Load(600000, d, stop.get_token());
            return events_;
        });
        if (during) {
            // Waiting for the arrival makes sure that the stop hits a running transfer. Without it
            // the stop could come before the request, which is the other case again.
            ASSERT_TRUE(env_.server->WaitForArrivals(path, 1, std::chrono::seconds(30)));
            stop.request_stop();
        }
        EXPECT_EQ(loaded.get(), kNone);
        // The request that was held has arrived but is not counted as a GET, so the count stays
        // unchanged in both cases.
        EXPECT_EQ(env_.Gets(Relative(d)), before);
        EXPECT_FALSE(env_.Cached(Relative(d)));
    }
    env_.server->ReleaseReplies(path);
}

}  // namespace
