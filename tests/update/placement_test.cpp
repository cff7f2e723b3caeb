// Placing the downloaded files: targets, zips, rights, running programs, retries, refusals, versions.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include "UpdateTestSupport.h"
#include "common/UpdateFolder.h"
#include "platform/ProcessStart.h"
#include "update/launcher/FilePlacement.h"
#include "update/launcher/LauncherWork.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher;
using common::TNewReleaseSoft;
using common::TVersionList;

// Fills the update folder of a temporary program folder, runs PlaceUpdateFiles and checks what
// ends up where, what stays behind and what the user is told. A version list gives each file its
// target folder and says whether it is an archive to unpack; a file without a record goes to the
// program folder. The options replace waiting, status and messages with recorders in the fixture,
// so retry passes take no time and can be counted. The last test covers RecordPlacedVersions,
// which turns the names that remained into the new installed list.
TNewReleaseSoft Record(const std::string& name, std::int32_t version, const std::string& target = "", bool zipped = false) {
    return {name, version, 1, 0, "", static_cast<std::uint8_t>(zipped), target};
}

// An ASSERT in here leaves only this helper, not the test that called it.
void MakeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::create_directories(file.parent_path());
    int error = 0;
    // ZIP_TRUNCATE drops the entries of an archive already there, so a file name can be used again
    // from case to case.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // The 0 leaves the buffer with the caller. libzip reads it only in zip_close, so `entries`
        // must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Only the permission bits; a file that is missing gives 0.
mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class PlacementTest : public ::testing::Test {
protected:
    fs::path Update() const { return common::UpdateFolderPath(program_.Path()); }
    // The options keep the pointer to the list and capture this fixture, so both must outlive the
    // call that uses them. Without a list the entry is null and no file has a record.
    TPlacementOptions Options(const TVersionList* list = nullptr) {
        TPlacementOptions options;
        options.programFolder = program_.Path();
        options.lists = {list};
        options.wait = [this](std::chrono::milliseconds pause) {
            // Stored before the hook runs, so the hook gets the number of the current wait,
            // starting at 1.
            waits_.push_back(pause);
            if (onWait_) onWait_(waits_.size());
        };
        options.status = [this](const std::string& text) { statuses_.push_back(text); };
        options.tell = [this](const std::string& title, const std::string& text, bool) { told_.push_back(title + ": " + text); };
        return options;
    }

    TestFolder program_;
    std::vector<std::chrono::milliseconds> waits_;
    // Lets a test change the folder between two passes; empty means that nothing happens.
    std::function<void(std::size_t)> onWait_;
    std::vector<std::string> statuses_;
    std::vector<std::string> told_;
};

TEST_F(PlacementTest, FilesGoToTheirRecordsFoldersAndZipsUnpackThere) {
    // The target is written with a backslash and still has to become the folder System; an empty
    // target is the program folder itself, where the archive unpacks with its own subfolders.
    const TVersionList list{9, {Record("a.dll", 4, "System\\"), Record("b.zip", 2, "", true)}};
    WriteFile(Update() / "a.dll", "library a");
    MakeZip(Update() / "b.zip", {{"top.txt", "top"}, {"docs/readme.txt", "readme"}});
    WriteFile(Update() / "c.txt", "no record");
    // The pending list lies in the same folder as the downloads and has to be passed over, neither
    // placed nor reported.
    WriteFile(Update() / common::kPendingListName, "the pending list is no download");
    const auto report = PlaceUpdateFiles(Options(&list));
    EXPECT_EQ(ReadFile(program_ / "System/a.dll"), "library a");
    EXPECT_EQ(ReadFile(program_ / "top.txt"), "top");
    EXPECT_EQ(ReadFile(program_ / "docs/readme.txt"), "readme");
    EXPECT_EQ(ReadFile(program_ / "c.txt"), "no record");  // no record: the program folder
    EXPECT_FALSE(fs::exists(program_ / common::kPendingListName));
    EXPECT_EQ(report.placed, (std::vector<std::string>{"c.txt", "b.zip", "a.dll"}));  // last to first
    EXPECT_TRUE(report.remaining.empty());
    for (const char* name : {"a.dll", "b.zip", "c.txt"}) EXPECT_FALSE(fs::exists(Update() / name)) << name;
    EXPECT_EQ(statuses_, (std::vector<std::string>{"正在搜索文件", "正在处理c.txt", "正在处理b.zip", "正在处理a.dll"}));
    EXPECT_TRUE(told_.empty());
    EXPECT_TRUE(waits_.empty());
}

TEST_F(PlacementTest, ARunningProgramIsReplacedKeepingItsRights) {
    // A private copy, so that the running program is the very file to be replaced. Linux refuses
    // to write into a program that is being run, so the new content has to come as another file
    // under the same name.
    fs::copy_file("/bin/sleep", program_ / "sleeper");
    ::chmod((program_ / "sleeper").c_str(), 0750);
    const auto running = platform::StartProgram((program_ / "sleeper").string(), {"60"});
    ASSERT_TRUE(running);
    fs::create_directories(Update());
    fs::copy_file("/bin/true", Update() / "sleeper");
    ::chmod((Update() / "sleeper").c_str(), 0644);
    const auto report = PlaceUpdateFiles(Options());
    EXPECT_EQ(report.placed, std::vector<std::string>{"sleeper"});
    EXPECT_EQ(ReadFile(program_ / "sleeper"), ReadFile("/bin/true"));
    // The rights are those of the old file, 0750, not the 0644 of the download; otherwise the
    // program could not be started after an update.
    EXPECT_EQ(ModeOf(program_ / "sleeper"), 0750u);
    EXPECT_TRUE(platform::ProcessRunning(*running));  // the old program runs on undisturbed
    platform::KillProcess(*running);
}

TEST_F(PlacementTest, ACopyThatFailsHalfwayLeavesTheOldFileAndItsDownload) {
    WriteFile(program_ / "lib.so", "old library");
    WriteFile(Update() / "lib.so", std::string(256 * 1024, 'n'));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, the write beyond the limit fails with an error
    // that the placement can handle.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The file has 256 KiB, so the copy breaks off after 64 KiB. Only the soft limit is lowered,
    // which allows it to be raised again below.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TPlacementOptions options = Options();
    // The limit holds for the whole call, so further passes would fail in the same way.
    options.retryPasses = 0;
    const auto report = PlaceUpdateFiles(options);
    // Put back before the checks, because limit and signal handler apply to the whole test
    // process.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile(program_ / "lib.so"), "old library");
    EXPECT_TRUE(fs::exists(Update() / "lib.so"));
    EXPECT_EQ(report.remaining, std::vector<std::string>{"lib.so"});
    EXPECT_EQ(told_, std::vector<std::string>{"错误: 复制文件出错，请手工复制Update目录下的文件"});
}

TEST_F(PlacementTest, ATargetBusyForAWhileIsPlacedInALaterPassOneBusyForGoodIsGivenUp) {
    // A folder in the file's place cannot be replaced by a file: the target is busy.
    WriteFile(program_ / "busy.dll" / "inside", "x");
    WriteFile(Update() / "busy.dll", "new");
    onWait_ = [this](std::size_t count) {
        // The first pass fails, and so do those after waits 1 and 2. The third wait frees the name
        // and the pass after it succeeds, which gives exactly 3 waits.
        if (count == 3) fs::remove_all(program_ / "busy.dll");
    };
    auto report = PlaceUpdateFiles(Options());
    EXPECT_EQ(waits_.size(), 3u);
    EXPECT_EQ(waits_[0], std::chrono::milliseconds(1000));
    EXPECT_EQ(report.placed, std::vector<std::string>{"busy.dll"});
    EXPECT_EQ(ReadFile(program_ / "busy.dll"), "new");
    EXPECT_TRUE(told_.empty());

    WriteFile(program_ / "stuck.dll" / "inside", "x");
    WriteFile(Update() / "stuck.dll", "new");
    waits_.clear();
    // Without the hook the folder stays in the way through every pass.
    onWait_ = nullptr;
    report = PlaceUpdateFiles(Options());
    // Options() leaves retryPasses at its default, so this count fixes that default at 100, one
    // wait for each retry.
    EXPECT_EQ(waits_.size(), 100u);  // the retry passes, then the user is told
    EXPECT_EQ(report.remaining, std::vector<std::string>{"stuck.dll"});
    EXPECT_TRUE(fs::exists(Update() / "stuck.dll"));
    EXPECT_EQ(told_, std::vector<std::string>{"错误: 复制文件出错，请手工复制Update目录下的文件"});
}

TEST_F(PlacementTest, TargetsAndZipEntriesOutsideTheProgramFolderAreRefused) {
    // One target climbs out with "..", one is absolute, and the archive has an acceptable target
    // but an entry that climbs out.
    const TVersionList list{9, {Record("up.dll", 2, "..\\"), Record("etc.dll", 2, "/etc/"), Record("evil.zip", 2, "", true)}};
    WriteFile(Update() / "up.dll", "x");
    WriteFile(Update() / "etc.dll", "x");
    // The acceptable entry comes first: unpacking entry by entry until the bad one turns up would
    // leave fine.txt behind.
    MakeZip(Update() / "evil.zip", {{"fine.txt", "fine"}, {"../evil.txt", "evil"}});
    TPlacementOptions options = Options(&list);
    // Passes are allowed on purpose, so that the empty wait list below shows a decision and not a
    // lack of passes.
    options.retryPasses = 2;
    const auto report = PlaceUpdateFiles(options);
    EXPECT_TRUE(report.placed.empty());
    for (const char* name : {"up.dll", "etc.dll", "evil.zip"}) EXPECT_TRUE(fs::exists(Update() / name)) << name;
    EXPECT_FALSE(fs::exists(program_.Path().parent_path() / "up.dll"));
    EXPECT_FALSE(fs::exists(program_.Path().parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists(program_ / "fine.txt"));  // an archive is refused as a whole
    EXPECT_FALSE(fs::exists("/etc/etc.dll"));
    EXPECT_TRUE(waits_.empty()) << "a refused archive is not tried again";
    // Refused targets share one message with their names joined; the refused archive gets its own.
    EXPECT_EQ(told_, (std::vector<std::string>{"错误: 升级文件up.dll、etc.dll的目标目录不在程序目录下，未安装",
                                               "错误: 升级文件evil.zip不是可以安装的压缩包，未安装"}));
}

// Archives refused for what they hold are refused at once and named; one whose folder is busy
// is tried again.
TEST_F(PlacementTest, AHostileArchiveIsRefusedAtOnce) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        // True where the obstacle lies in the program folder and may go away, false where the
        // archive itself is the reason.
        bool retried;
    } cases[] = {
        {"an entry leaving the folder", [](const fs::path& f) { MakeZip(f, {{"../../evil.txt", "evil"}}); }, false},
        {"an absolute entry", [](const fs::path& f) { MakeZip(f, {{"/tmp/evil.txt", "evil"}}); }, false},
        {"no archive at all", [](const fs::path& f) { WriteFile(f, "PK but not a zip"); }, false},
        {"a link entry",
         [](const fs::path& f) {
             MakeZip(f, {{"link", "/etc/passwd"}});
             int error = 0;
             // Opened a second time because the entry must first exist before its attributes can
             // be changed.
             zip_t* archive = zip_open(f.c_str(), 0, &error);
             ASSERT_NE(archive, nullptr);
             // For a Unix entry the upper 16 bits of the attributes hold the file mode. S_IFLNK
             // makes it a symbolic link, with the entry's content, /etc/passwd, as the link's
             // target.
             ASSERT_EQ(zip_file_set_external_attributes(archive, 0, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16), 0);
             ASSERT_EQ(zip_close(archive), 0);
         },
         false},
        {"a folder in the way of an entry (busy)",
         [this](const fs::path& f) {
             MakeZip(f, {{"busy.txt", "x"}});
             // Creates a folder named busy.txt, which a file of that name cannot replace.
             WriteFile(program_ / "busy.txt" / "inside", "x");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TVersionList list{9, {Record("pack.zip", 2, "", true)}};
        c.make(Update() / "pack.zip");
        waits_.clear(), told_.clear();
        TPlacementOptions options = Options(&list);
        options.retryPasses = 2;
        const auto report = PlaceUpdateFiles(options);
        EXPECT_EQ(report.remaining, std::vector<std::string>{"pack.zip"});
        EXPECT_TRUE(fs::exists(Update() / "pack.zip"));
        // Two retry passes mean two waits for the busy folder; a refused archive gets none.
        EXPECT_EQ(waits_.size(), c.retried ? 2u : 0u);
        EXPECT_EQ(told_, std::vector<std::string>{c.retried ? "错误: 复制文件出错，请手工复制Update目录下的文件"
                                                            : "错误: 升级文件pack.zip不是可以安装的压缩包，未安装"});
        // Clears the obstacle of the busy case; for the others there is nothing to remove.
        fs::remove_all(program_ / "busy.txt");
    }
}

// A run killed while copying leaves "<target>.~tmp<8 hex>" files; the next run removes them from
// the folders it places into, and nothing else.
TEST_F(PlacementTest, TheNextRunRemovesWhatAKilledRunLeftWhereItPlaces) {
    const TVersionList list{9, {Record("a.dll", 2, "Plugins\\"), Record("b.zip", 2, "Help\\", true)}};
    WriteFile(Update() / "a.dll", "new a");
    MakeZip(Update() / "b.zip", {{"b.txt", "new b"}});
    // Plugins and Help are targets of the list. The program folder and System are swept as well,
    // although no record here names them.
    const std::vector<fs::path> leftovers = {program_ / "Plugins/a.dll.~tmp0123abcd", program_ / "Help/b.txt.~tmpdeadbeef",
                                             program_ / "c.so.~tmp00000000", program_ / "System/FileV2.Dat.~tmp9abcdef0"};
    // Each of these differs in one respect: another folder, a subfolder of a swept one, an ending
    // that is not 8 hex digits, and an ordinary file.
    const std::vector<fs::path> kept = {program_ / "Data/x.dat.~tmp0123abcd",         // no placement folder
                                        program_ / "Plugins/Sub/y.dll.~tmp0123abcd",  // below one
                                        program_ / "Plugins/a.dll.~tmpXYZ",           // not the pattern
                                        program_ / "Plugins/notes.txt"};
    for (const auto& file : leftovers) WriteFile(file, std::string(4096, 't'));
    for (const auto& file : kept) WriteFile(file, "keep");
    const auto report = PlaceUpdateFiles(Options(&list));
    EXPECT_EQ(report.placed.size(), 2u);
    for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(ReadFile(program_ / "Plugins/a.dll"), "new a");
    EXPECT_EQ(ReadFile(program_ / "Help/b.txt"), "new b");
}

TEST_F(PlacementTest, ANewLauncherIsLeftForTheUserAndAnEmptyFolderIsNoWork) {
    // The file bears the launcher's own name. It is neither placed nor deleted, but reported as
    // remaining and explained to the user.
    WriteFile(Update() / "pellion", "new launcher");
    const auto report = PlaceUpdateFiles(Options());
    EXPECT_FALSE(fs::exists(program_ / "pellion"));
    EXPECT_TRUE(fs::exists(Update() / "pellion"));
    EXPECT_EQ(report.remaining, std::vector<std::string>{"pellion"});
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_NE(told_[0].find("请您在主程序启动后手动将该文件剪切到"), std::string::npos) << told_[0];

    // A missing update folder and one that holds nothing but the pending list both count as no
    // work.
    fs::remove_all(Update());
    EXPECT_TRUE(PlaceUpdateFiles(Options()).empty);
    WriteFile(Update() / common::kPendingListName, "x");
    EXPECT_TRUE(PlaceUpdateFiles(Options()).empty);
}

TEST_F(PlacementTest, OnlyVersionsWhoseFilesAreInPlaceAreRecorded) {
    const auto installed = common::InstalledListPath(program_.Path());
    // The installed list starts with stamp 5 and knows neither b.dll nor x.dll.
    ASSERT_TRUE(common::WriteLocalVersionList(installed, {5, {Record("a.dll", 3), Record("keep.dll", 1)}}));
    const TVersionList pending{9, {Record("a.dll", 4), Record("keep.dll", 1), Record("b.dll", 2), Record("x.dll", 2)}};
    ASSERT_TRUE(common::WriteLocalVersionList(common::PendingListPath(program_.Path()), pending));
    // b.dll still waits in the update folder; x.dll never had a file (merged without a download).
    RecordPlacedVersions(program_.Path(), pending, {"b.dll"});
    // a.dll moves from 3 to 4 and x.dll is added, but b.dll is left out and the stamp stays 5, so
    // the list does not claim the whole update while a file is missing.
    EXPECT_EQ(common::ReadVersionListFile(installed),
              (TVersionList{5, {Record("a.dll", 4), Record("keep.dll", 1), Record("x.dll", 2)}}));
    // Kept as long as a file remains, since a later run needs its record of b.dll.
    EXPECT_TRUE(fs::exists(common::PendingListPath(program_.Path())));
    RecordPlacedVersions(program_.Path(), pending, {});
    // With nothing remaining the stamp becomes 9. b.dll comes last because records already in the
    // list keep their place and new ones are appended.
    EXPECT_EQ(common::ReadVersionListFile(installed),
              (TVersionList{9, {Record("a.dll", 4), Record("keep.dll", 1), Record("x.dll", 2), Record("b.dll", 2)}}));
    EXPECT_FALSE(fs::exists(common::PendingListPath(program_.Path())));
}

}  // namespace
