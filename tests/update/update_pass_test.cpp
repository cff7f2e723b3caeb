// The download pass against the simulated update server: what is stored, what is refused and why.
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "common/UpdateFolder.h"
#include "update/library/UpdatePass.h"

namespace {

namespace fs = std::filesystem;
using namespace updater;
using sim::SampleUpdateFile;

// Runs the download pass on hand-made rows and checks three sides of the outcome: the returned
// result, the files left in the update folder and the requests the server saw. A test puts its
// files on the simulated server with Serve, turns them into rows through Listed with a ticked
// flag, and hands the rows to a TUpdatePass built from Source. The folder is read back after the
// pass, so a refused file has to be missing on disk as well as from the result.
class UpdatePassTest : public updatetest::UpdateServerTest {
protected:
    // Each call builds a new pass, and its stop flag stays false throughout. The test that stops a
    // pass midway therefore builds its own TUpdatePass.
    TPassResult Run(const std::vector<TPassRow>& rows, TUpdateSource source, TPassEvents events = {}) {
        TUpdatePass pass(std::move(source));
        const std::atomic<bool> stop{false};
        return pass.Run(rows, stop, events);
    }
    fs::path UpdateFolder() const { return common::UpdateFolderPath(program_.Path()); }
    std::vector<std::string> UpdateFiles() const {
        std::vector<std::string> names;
        // With the error code a missing folder yields no entries instead of throwing, so "no
        // folder" and "empty folder" both come back as an empty list.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(UpdateFolder(), error)) names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(UpdatePassTest, TheTickedFilesAreStoredCheckedInAnEmptiedUpdateFolder) {
    Serve(9, {{.name = "a.dll", .content = "library a", .version = 4},
              {.name = "b.dll", .content = "library b"},
              {.name = "说明.txt", .content = "notes", .version = 3, .targetDir = "Help\\"}});
    // Planted before the pass; the exact list of names compared below fails if it survives.
    WriteFile(UpdateFolder() / "stale.bin", "from an earlier pass");
    std::vector<std::string> log;
    TPassEvents events;
    events.rowStarted = [&](std::size_t row) { log.push_back("start " + std::to_string(row)); };
    events.rowDone = [&](std::size_t row) { log.push_back("done " + std::to_string(row)); };
    std::int64_t lastReceived = 0, lastExpected = 0;
    events.progress = [&](std::int64_t received, std::int64_t expected) {
        lastReceived = received;
        lastExpected = expected;  // the list's size
    };
    // The middle row is listed but not ticked. The third name is given in the bytes the list uses,
    // while the stored file is looked for under its UTF-8 name.
    const auto result = Run({{Listed("a.dll"), true}, {Listed("b.dll"), false}, {Listed("\xCB\xB5\xC3\xF7.txt"), true}},
                            Source(), events);
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.fetched.size(), 2u);
    EXPECT_EQ(result.fetched[0], (common::TNewReleaseSoft{"a.dll", 4, 0, 0, "", 0, ""}));  // name and version only
    EXPECT_EQ(result.fetched[1].FileName, "\xCB\xB5\xC3\xF7.txt");
    // The third file was served with a target folder of Help, yet it lies directly in the update
    // folder next to a.dll.
    EXPECT_EQ(UpdateFiles(), (std::vector<std::string>{"a.dll", "说明.txt"}));
    EXPECT_EQ(ReadFile(UpdateFolder() / "a.dll"), "library a");
    // The unticked row 1 reports its start and end too, so a listener can count through all the
    // rows.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "done 0", "start 1", "done 1", "start 2", "done 2"}));
    // Progress counts within one file: the last one, "notes", has 5 bytes. A running total would
    // end at 14, with the 9 bytes of "library a" added.
    EXPECT_EQ(lastReceived, 5);
    EXPECT_EQ(lastExpected, 5);
    EXPECT_TRUE(http_->RequestsFor("/b.dll").empty());
}

TEST_F(UpdatePassTest, AFileThatFailsIsNotKeptAndEndsThePass) {
    struct Case {
        const char* what;
        SampleUpdateFile file;
        std::function<void(sim::HttpSimServer&)> arrange;
        bool withKey;
        std::size_t requests;  // of the file
        std::string reason;
    };
    // A file that fails after a request is asked for three times before the pass gives up. In the
    // first case "library a" has 9 bytes against a listed 10, so each try fails on size. The cut
    // reply ends with failed set but an empty reason. Without a key the pass refuses before any
    // request, hence 0.
    const Case cases[] = {
        {"a length other than the list's", {.name = "a.dll", .content = "library a", .listedSize = 10}, {}, true, 3,
         "升级文件a.dll大小不符，不能升级"},
        {"a reply cut short", {.name = "a.dll", .content = std::string(50000, 'a')},
         [](sim::HttpSimServer& s) { s.CutAlways("/a.dll", 1000); }, true, 3, ""},
        {"a signature of other bytes",
         {.name = "a.dll", .content = "library a", .signature = SampleUpdateFile::Signature::Wrong}, {}, true, 3,
         "升级文件a.dll签名校验失败，已删除，不能升级"},
        {"no signature", {.name = "a.dll", .content = "library a", .signature = SampleUpdateFile::Signature::None}, {},
         true, 3, "升级文件a.dll签名校验失败，已删除，不能升级"},
        {"no publisher key: nothing is installed", {.name = "a.dll", .content = "library a"}, {}, false, 0,
         "没有设置升级文件发布者的公钥，不能升级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One server serves the whole loop, so a cut arranged for one case has to be lifted before
        // the next.
        http_->ResetControls();
        Serve(9, {c.file, {.name = "b.dll", .content = "library b"}});
        if (c.arrange) c.arrange(*http_);
        // Taken before the pass so that requests made by earlier cases are not counted in this
        // one.
        const auto before = http_->RequestsFor("/a.dll").size();
        TUpdateSource source = Source();
        if (!c.withKey) source.publisherKey.clear();
        const auto result = Run({{Listed("a.dll"), true}, {Listed("b.dll"), true}}, source);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(result.fetched.empty());
        EXPECT_TRUE(UpdateFiles().empty());  // neither the failed file nor any after it
        EXPECT_EQ(http_->RequestsFor("/a.dll").size() - before, c.requests);
    }
}

TEST_F(UpdatePassTest, HostileRecordsAreNeverWrittenOutsideTheUpdateFolder) {
    // The server holds a file that a hostile list names in other ways. Its name is this test's own,
    // so nothing else in the shared temporary folder can bear it.
    const std::string x = program_.Path().filename().string() + "-payload";
    Serve(9, {{.name = x, .content = "payload"}});
    const common::TNewReleaseSoft good = Listed(x);
    // The other fields stay those of the file the server holds; a case changes only the name and
    // the target.
    const auto hostile = [&](const std::string& name, const std::string& target) {
        common::TNewReleaseSoft record = good;
        record.FileName = name;
        record.TargetDir = target;
        return record;
    };
    // Four bad names with an empty target, then the good name with an absolute target and with one
    // that climbs two levels.
    for (const auto& record : {hostile("../" + x, ""), hostile("a/b", ""), hostile("", ""), hostile("a\\..\\" + x, ""),
                               hostile(x, "/etc/"), hostile(x, "..\\..\\")}) {
        SCOPED_TRACE(record.FileName + " -> " + record.TargetDir);
        const auto result = Run({{record, true}}, Source());
        EXPECT_TRUE(result.failed);
        EXPECT_TRUE(UpdateFiles().empty());
        EXPECT_FALSE(fs::exists(program_ / x));
        EXPECT_FALSE(fs::exists(program_.Path().parent_path() / x));
    }
}

TEST_F(UpdatePassTest, AStopEndsThePassBeforeTheNextRow) {
    Serve(9, {{.name = "a.dll", .content = "library a"}, {.name = "b.dll", .content = "library b"}});
    TUpdatePass pass(Source());
    std::atomic<bool> stop{false};
    TPassEvents events;
    // Raised once row 0 is done, so the pass has to notice it before it starts row 1.
    events.rowDone = [&](std::size_t) { stop = true; };
    const auto result = pass.Run({{Listed("a.dll"), true}, {Listed("b.dll"), true}}, stop, events);
    // A stop is not a failure: the file completed before it stays in the result.
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.fetched.size(), 1u);
    EXPECT_EQ(result.fetched[0].FileName, "a.dll");
    EXPECT_TRUE(http_->RequestsFor("/b.dll").empty());
}

}  // namespace
