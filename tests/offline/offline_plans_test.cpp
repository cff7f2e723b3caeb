// The fetch plans against the HTTP test server: what each plan asks for, in which order, and
// what lands in the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/TestFolder.h"
#include "common/PackedStream.h"
#include "offline/DownloadRun.h"
#include "offline/OfflineObjects.h"
#include "platform/Paths.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"

namespace {

namespace fs = std::filesystem;
using namespace stashel;

// Each test writes packed files into a web folder, runs the real download objects against a local
// HTTP server that serves it, and then checks the request paths in order, the cached files and the
// failure count. SetUp moves the global client root into the same temporary folder, so the cache
// under client/Data/F10 starts out empty for each test. Put and PutDateList lay out the served
// files, Download runs one module, and Asked and Cached look at the outcome. A session carries
// state from one download to the next: the files it has already asked for and a running failure
// count.
class OfflinePlans : public ::testing::Test {
protected:
    void SetUp() override {
        // The root folder is global to the process, so the old one is kept before it is replaced
        // and other tests in the same run get it back.
        oldRoot_ = platform::RootFolder();
        platform::SetRootFolder(folder_ / "client");
        // The server starts before the test body has written a file, so it has to find the files
        // on disk when they are asked for.
        server_ = std::make_unique<sim::HttpSimServer>(folder_ / "web");
    }
    void TearDown() override {
        // The server goes first, while the folder it serves still exists; the folder itself is
        // removed only with the fixture.
        server_.reset();
        platform::SetRootFolder(oldRoot_);
    }

    // A file on the server, with the 11-byte header (class, kind) and the body `body` writes.
    void Put(const std::string& relative, std::uint8_t fileClass, std::uint8_t kind,
             const std::function<void(platform::ByteWriter&)>& body = {}) {
        // Without a body the file is only its header, which is enough where the downloader looks
        // at class and kind and not at the contents.
        sim::F10FileWriter file(fileClass, kind);
        if (body) body(file.Body());
        file.Save(folder_ / "web" / relative);
    }
    // A date list: a UInt32 stamp, a UInt16 count, then the dates.
    void PutDateList(const std::string& relative, std::uint8_t fileClass, std::vector<std::uint32_t> dates,
                     std::uint8_t kind = 0) {
        Put(relative, fileClass, kind, [&](platform::ByteWriter& out) {
            out.U32(7);
            // The count field has 16 bits, so a list can hold at most 65535 dates.
            out.U16(static_cast<std::uint16_t>(dates.size()));
            for (auto d : dates) out.U32(d);
        });
    }
    std::string Base() const { return server_->Url("/"); }
    // The list runs from the start of the server and across sessions, so a second download in one
    // test adds to the paths of the first.
    std::vector<std::string> Asked() const {
        std::vector<std::string> paths;
        for (const auto& r : server_->Requests()) paths.push_back(r.path);
        return paths;
    }
    bool Cached(const std::string& relative) const { return fs::is_regular_file(folder_ / "client/Data/F10" / relative); }

    // One download of a module, as the window runs it.
    int Download(TOfflineSession& session, int module, int period, const std::string& code = {}) {
        // The object is new for each call; whatever is remembered between two calls lives in the
        // session the caller passes in.
        auto object = OfflineModuleFactory(module, session);
        EXPECT_NE(object, nullptr);
        object->SetPeriod(period);
        object->SetCode(code);
        object->Download();
        // This is the session's total so far, not the count of this module. With one session the
        // test of rejected files sees 2, then 3, then 4.
        return session.Failures();
    }

    // Declared first and so destroyed last, after the server that reads from it.
    TestFolder folder_;
    fs::path oldRoot_;
    std::unique_ptr<sim::HttpSimServer> server_;
};

// Period 2007 keeps 20070331 and 20070630 and drops 20061231. That makes five requests: the date
// list, the two extra files, then the two dated files in the order of the list.
TEST_F(OfflinePlans, DatedModuleTakesItsListExtrasAndTheDatesOfThePeriodOnce) {
    PutDateList("Stock/SDGD/600000/600000_DateList.F10", 0, {20070331, 20070630, 20061231});
    Put("Stock/SDGD/600000/600000_Last12.F10", 0, 1);
    Put("Stock/SDGD/600000/600000_NewChange.F10", 0, 3);
    for (const char* date : {"20070331", "20070630", "20061231"})
        Put(std::string("Stock/SDGD/600000/600000_") + date + ".F10", 0, 2);

    TOfflineSession session(Base(), nullptr);
    EXPECT_EQ(Download(session, 2, 2007, "600000"), 0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{
                           "/Stock/SDGD/600000/600000_DateList.F10", "/Stock/SDGD/600000/600000_Last12.F10",
                           "/Stock/SDGD/600000/600000_NewChange.F10", "/Stock/SDGD/600000/600000_20070331.F10",
                           "/Stock/SDGD/600000/600000_20070630.F10"}));
    for (const char* name : {"DateList", "Last12", "NewChange", "20070331", "20070630"})
        EXPECT_TRUE(Cached(std::string("Stock/SDGD/600000/600000_") + name + ".F10")) << name;
    EXPECT_FALSE(Cached("Stock/SDGD/600000/600000_20061231.F10"));
    // A finished download must leave no .part file beside the stored one.
    EXPECT_FALSE(fs::exists(folder_ / "client/Data/F10/Stock/SDGD/600000/600000_20070331.F10.part"));

    // The same run asks nothing again; the next run asks only for the date list again.
    Download(session, 2, 2007, "600000");
    EXPECT_EQ(Asked().size(), 5u);
    // A new session has asked for nothing yet, so it fetches the date list anew in case dates were
    // added. The other four files are already in the cache and are not asked for, which takes the
    // total from 5 to 6.
    TOfflineSession next(Base(), nullptr);
    Download(next, 2, 2007, "600000");
    EXPECT_EQ(Asked().size(), 6u);
    EXPECT_EQ(Asked().back(), "/Stock/SDGD/600000/600000_DateList.F10");

    // Without a server the cache serves the date list, and nothing counts as failed.
    server_->Stop();
    // A third session is needed here: `next` has already asked for the date list and would not try
    // the stopped server at all.
    TOfflineSession offline(Base(), nullptr);
    EXPECT_EQ(Download(offline, 2, 2007, "600000"), 0);
}

// The period is year and month here, 200803. January to March 2008 are taken, 20080430 is too
// late, and 20071231 is left out although it is earlier, because it belongs to another year.
TEST_F(OfflinePlans, BoardModuleTakesTheDatesOfTheYearUpToTheMonth) {
    PutDateList("Index/HYBK/DateList.F10", 84, {20080131, 20080229, 20080331, 20080430, 20071231});
    for (const char* date : {"20080131", "20080229", "20080331", "20080430", "20071231"})
        Put(std::string("Index/HYBK/") + date + "_IndexBoard.F10", 84, 101);
    TOfflineSession session(Base(), nullptr);
    EXPECT_EQ(Download(session, 162, 200803), 0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/Index/HYBK/DateList.F10", "/Index/HYBK/20080131_IndexBoard.F10",
                                                 "/Index/HYBK/20080229_IndexBoard.F10",
                                                 "/Index/HYBK/20080331_IndexBoard.F10"}));
}

// The header decides whether a download is stored: class and kind must both be what the module
// expects. A rejected file counts as a failure and stays out of the cache, but the plan goes on to
// its next file.
TEST_F(OfflinePlans, FilesTheViewerWouldRejectAreNotStored) {
    // A date list of another kind: not stored, no dated file, the extra files all the same.
    PutDateList("Stock/LTGD/600000/600000_DateList.F10", 3, {20070331}, 9);
    Put("Stock/LTGD/600000/600000_Last12.F10", 3, 7);
    Put("Stock/LTGD/600000/600000_NewChange.F10", 0, 3);  // the top holders' class, not the float holders'
    TOfflineSession session(Base(), nullptr);
    // The two failures are the date list with the wrong kind and NewChange with the wrong class.
    // The date 20070331 is never asked for, because a rejected list yields no dates.
    EXPECT_EQ(Download(session, 5, 2007, "600000"), 2);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/Stock/LTGD/600000/600000_DateList.F10",
                                                 "/Stock/LTGD/600000/600000_Last12.F10",
                                                 "/Stock/LTGD/600000/600000_NewChange.F10"}));
    EXPECT_FALSE(Cached("Stock/LTGD/600000/600000_DateList.F10"));
    EXPECT_TRUE(Cached("Stock/LTGD/600000/600000_Last12.F10"));
    EXPECT_FALSE(Cached("Stock/LTGD/600000/600000_NewChange.F10"));

    // A single file that does not unpack, and one the server does not have.
    WriteFile(folder_ / "web/Stock/GSGK/600000/600000_General.F10", "not packed");
    // The file arrives but cannot be unpacked, which raises the session's count from 2 to 3.
    EXPECT_EQ(Download(session, 13, 2007, "600000"), 3);
    EXPECT_FALSE(Cached("Stock/GSGK/600000/600000_General.F10"));
    // Nothing was put on the server for 600001, so this failure is the request itself, the fourth
    // in the session.
    EXPECT_EQ(Download(session, 7, 2007, "600001"), 4);
}

TEST_F(OfflinePlans, StatementsAndShareStructureUseTheViewersFiles) {
    PutDateList("Stock/ZCFZ2/600000/600000_DateList.F10", 20, {20071231});
    Put("Stock/ZCFZ2/600000/600000_20071231.F10", 20, 28);
    PutDateList("Stock/GBJG/600000/600000_ChangeDates.F10", 1, {20070601});
    // Share structure has two date lists. 20071231 stands only in this one, so its dated file can
    // reach the cache only if the second list is followed too.
    PutDateList("Stock/GBJG/600000/600000_ReportDates.F10", 1, {20071231, 20070601});
    Put("Stock/GBJG/600000/600000_ChangeHistory.F10", 1, 5);
    Put("Stock/GBJG/600000/600000_ReportHistory.F10", 1, 5);
    Put("Stock/GBJG/600000/600000_20070601.F10", 1, 4);
    Put("Stock/GBJG/600000/600000_20071231.F10", 1, 4);
    TOfflineSession session(Base(), nullptr);
    EXPECT_EQ(Download(session, 16, 2007, "600000"), 0);
    EXPECT_TRUE(Cached("Stock/ZCFZ2/600000/600000_20071231.F10"));
    // The count includes module 16 from above, so 0 says that both modules ran without a failure.
    EXPECT_EQ(Download(session, 3, 2007, "600000"), 0);
    for (const char* name : {"ChangeDates", "ReportDates", "ChangeHistory", "ReportHistory", "20070601", "20071231"})
        EXPECT_TRUE(Cached(std::string("Stock/GBJG/600000/600000_") + name + ".F10")) << name;
}

// The inventory details are read as a date list and one report per date: that is what is fetched.
TEST_F(OfflinePlans, InventoryDetailsFetchTheDateListAndTheReportsThePageReads) {
    PutDateList("Stock/CHMX/600000/600000_DateList.F10", 11, {20071231});
    Put("Stock/CHMX/600000/600000_20071231.F10", 11, 19);
    TOfflineSession session(Base(), nullptr);
    EXPECT_EQ(Download(session, 22, 2007, "600000"), 0);
    EXPECT_TRUE(Cached("Stock/CHMX/600000/600000_DateList.F10"));
    EXPECT_TRUE(Cached("Stock/CHMX/600000/600000_20071231.F10"));
}

// Period 2008 is matched against the date in each title row: 1001 (20080115) and 1003 (20080301)
// are fetched, and 1002 (20071231) is not, even though its content file is on the server.
TEST_F(OfflinePlans, DocumentsOfThePeriodFollowTheirTitles) {
    // Titles: stamp, a byte, no types, then 156-byte rows (number at 0, date at 152).
    Put("Stock/RCGG/600000/600000_Titles.F10", 10, 17, [](platform::ByteWriter& out) {
        out.U32(1);
        out.U8(0);
        out.U16(0);
        // The count must equal the number of rows written by the loop below.
        out.U16(3);
        // Only the first element spells out std::pair. It fixes the element type, and the two
        // plain braces after it are converted to that type.
        for (auto [number, date] : {std::pair{1001, 20080115}, {1002, 20071231}, {1003, 20080301}}) {
            out.I32(number);
            out.I32(1);
            // Two 4-byte numbers and these 144 zeros put the date at offset 152, and its own 4
            // bytes close the row at 156.
            out.Zeros(144);
            out.I32(date);
        }
    });
    for (const char* n : {"1001", "1002", "1003"})
        Put(std::string("Stock/RCGG/600000/600000_") + n + "_Content.F10", 10, 18);
    TOfflineSession session(Base(), nullptr);
    EXPECT_EQ(Download(session, 23, 2008, "600000"), 0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/Stock/RCGG/600000/600000_Titles.F10",
                                                 "/Stock/RCGG/600000/600000_1001_Content.F10",
                                                 "/Stock/RCGG/600000/600000_1003_Content.F10"}));
}

// News files, laid out by hand: the file list (stamp, mode at 4, count at 8, 260-byte entries with
// the key at 0), a title page (stamp, page at 4, count at 8, 1040-byte rows with the article at 0)
// and an article (stamp, article number at 4).
// Pages and articles are cached under the names the viewer asks for: the page's number and the
// title row's article number, never the word a file carries inside (here the same in every file).
TEST_F(OfflinePlans, NewsChannelTakesThePagesOfTheMonthAndStoresThemUnderTheNamesAskedFor) {
    Put("Index/GNCJ/FileList.F10", 81, 96, [](platform::ByteWriter& out) {
        out.U32(1);
        out.U32(1);
        out.U32(3);
        // In mode 1 the keys are year and week. March 2008 reaches from week 9, which ends on
        // Sunday the 2nd, to week 14, which begins on Monday the 31st. Weeks 8 and 15 lie outside,
        // so 200809 is the only key taken.
        for (int key : {200808, 200809, 200815}) {
            out.I32(key);
            out.Zeros(256);
        }
    });
    // With 0 in each page and article, a downloader that named files by this word would write
    // Titles_0.F10 and 0_Content.F10, the two names checked for at the end, and the articles would
    // overwrite one another.
    constexpr std::int32_t kSameWord = 0;
    auto titles = [&](const std::string& name, std::vector<int> articles) {
        Put("Index/GNCJ/" + name, 81, 97, [&](platform::ByteWriter& out) {
            out.U32(1);
            out.I32(kSameWord);
            out.U32(static_cast<std::uint32_t>(articles.size()));
            for (int a : articles) {
                out.I32(a);
                // 4 bytes of article number and 1036 zeros make one 1040-byte row.
                out.Zeros(1036);
            }
        });
    };
    // Page 1 is not among the keys of the file list; it is fetched in addition to them and before
    // them.
    titles("Titles_1.F10", {11});
    titles("Titles_200809.F10", {21, 22});
    for (int a : {11, 21, 22}) {
        Put("Index/GNCJ/" + std::to_string(a) + "_Content.F10", 81, 98, [&](platform::ByteWriter& out) {
            out.U32(static_cast<std::uint32_t>(a));  // the stamp tells the files apart
            out.I32(kSameWord);
            out.U32(0);
            out.U64(0);
        });
    }
    TOfflineSession session(Base(), nullptr);
    // The object is built by hand instead of through Download, because the progress callback has
    // to be set before the run starts.
    auto object = OfflineModuleFactory(130, session);
    std::vector<std::pair<int, int>> progress;
    object->SetOnProgress([&](int maximum, int position) { progress.push_back({maximum, position}); });
    object->SetPeriod(200803);
    object->Download();
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/Index/GNCJ/FileList.F10", "/Index/GNCJ/Titles_1.F10",
                                                 "/Index/GNCJ/11_Content.F10", "/Index/GNCJ/Titles_200809.F10",
                                                 "/Index/GNCJ/21_Content.F10", "/Index/GNCJ/22_Content.F10"}));
    // There is one report per article, and the numbers start over with each page. The first is the
    // page's article count less one and the second begins at 2: one article on page 1 gives {0,
    // 2}, two on page 200809 give {1, 2} and {1, 3}.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {1, 3}}));
    for (const char* name : {"Titles_1.F10", "Titles_200809.F10", "11_Content.F10", "21_Content.F10", "22_Content.F10"}) {
        std::string served, cached;
        // Without the served file there is nothing to compare with, so this check ends the test,
        // while a failure to read the cached copy lets the loop go on to the other names.
        ASSERT_TRUE(platform::ReadWholeFile(folder_ / "web/Index/GNCJ" / name, served)) << name;
        EXPECT_TRUE(platform::ReadWholeFile(folder_ / "client/Data/F10/Index/GNCJ" / name, cached)) << name;
        // The cache holds the same bytes the server sent, so the stored file is still packed.
        EXPECT_EQ(cached, served) << name;
    }
    EXPECT_FALSE(Cached("Index/GNCJ/Titles_0.F10"));
    EXPECT_FALSE(Cached("Index/GNCJ/0_Content.F10"));
    EXPECT_EQ(session.Failures(), 0);
}

// Both modules ask for a file called IndexTrade.F10, and only the folder keeps one from replacing
// the other.
TEST_F(OfflinePlans, SingleFilesOfMarketModulesLandInTheirOwnFolders) {
    for (const char* folder : {"ZDF", "ZF"}) Put(std::string("Index/") + folder + "/IndexTrade.F10", 82, 99);
    TOfflineSession session(Base(), nullptr);
    Download(session, 151, 200803);
    Download(session, 152, 200803);
    EXPECT_TRUE(Cached("Index/ZDF/IndexTrade.F10"));
    EXPECT_TRUE(Cached("Index/ZF/IndexTrade.F10"));
    EXPECT_EQ(session.Failures(), 0);
}

TEST_F(OfflinePlans, CodeTextsThatLeaveTheirFolderFetchNothing) {
    TOfflineSession session(Base(), nullptr);
    // Module 13 needs no date list, so an accepted code would lead straight to a request. Two of
    // these codes would climb out of the folder, one holds a space, and 000000 stands for no
    // security.
    for (const char* code : {"..", "../600000", "60 00", "000000"}) Download(session, 13, 2007, code);
    EXPECT_TRUE(Asked().empty()) << "nor the code table's placeholder";
}

TEST_F(OfflinePlans, AStopEndsTheRunBeforeTheNextSecurity) {
    for (const char* code : {"600000", "600004", "600005"}) Put(std::string("Stock/GSGK/") + code + "/" + code + "_General.F10", 16, 24);
    // The status handler has to exist before the run it stops, since the run takes its events in
    // the constructor. It therefore reaches the run through this pointer, which is set before
    // Run() is called.
    TDownloadRun* running = nullptr;
    std::vector<std::string> statuses;
    TRunEvents events;
    events.Status = [&](const std::string& text) {
        statuses.push_back(text);
        // The stop comes from inside the run's own status call for the second security. Whether
        // 600004 is still fetched is left open; the test only fixes that 600000 is stored and
        // 600005 is not started.
        if (text.find("600004") != std::string::npos) running->Stop();
    };
    TDownloadRun run(Base(), nullptr, {{13, "公司概况", {"600000", "600004", "600005"}, {2008}}}, events);
    running = &run;
    const TRunResult result = run.Run();
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(EndMessage(result), "数据下载已中止");
    // The next two lines index into the list, so a shorter one must end the test here.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], "正在更新：公司概况...");
    // The first status names the module alone; those for a single security add its code and the
    // period in brackets.
    EXPECT_EQ(statuses[1], "正在更新：600000(2008)公司概况");
    EXPECT_TRUE(Cached("Stock/GSGK/600000/600000_General.F10"));
    EXPECT_FALSE(Cached("Stock/GSGK/600005/600005_General.F10"));
    // A file absent from the cache could also be a failed download, so the request log is checked
    // to show that it was never asked for.
    EXPECT_EQ(server_->RequestsFor("/Stock/GSGK/600005/600005_General.F10").size(), 0u);
}

}  // namespace
