// Tests of the root folder and paths.
#include "platform/Paths.h"

#include "platform/FileRead.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>

namespace fs = std::filesystem;

// Gives each test an empty root folder of its own and makes it the root that LocalPath resolves
// against.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora-paths-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The root is shared by the whole process. Setting it here for each test also undoes the
        // test that moves it elsewhere.
        platform::SetRootFolder(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Creates the parent folders first, since an output stream cannot create them and would fail
    // silently.
    static void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::path root_;
};

TEST_F(PathsTest, MixedSpellingsNameOneFile) {
    // Nothing exists on disk yet, so the lower-case folders get their standard spelling, "Data"
    // and "Now", without a match to copy.
    fs::path a = platform::LocalPath("data\\now\\allstock.dat");
    fs::path b = platform::LocalPath("Data\\Now\\allstock.dat");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, root_ / "Data" / "Now" / "allstock.dat");
    Touch(a);
    // Now the file exists, and a request in any letter case leads to it, the file name included.
    EXPECT_EQ(platform::LocalPath("DATA/NOW/AllStock.DAT"), a);
}

TEST_F(PathsTest, ExistingSpellingOnDiskWins) {
    Touch(root_ / "DEBT" / "GZ" / "a.F10");
    // The folder on disk is "DEBT", so the path takes that spelling and not the "Debt" of the
    // request. On a case-sensitive file system the file would otherwise not be found.
    EXPECT_EQ(platform::LocalPath("Debt\\GZ\\a.F10"), root_ / "DEBT" / "GZ" / "a.F10");
    EXPECT_TRUE(fs::exists(platform::LocalPath("debt/gz/A.f10")));
}

TEST_F(PathsTest, RootOptionMovesTheRoot) {
    const char* argv[] = {"velmora", "--root", "/tmp/elsewhere"};
    EXPECT_TRUE(platform::ApplyRootOption(3, argv));
    EXPECT_EQ(platform::RootFolder(), fs::path("/tmp/elsewhere"));
    const char* none[] = {"velmora"};
    EXPECT_FALSE(platform::ApplyRootOption(1, none));
}

TEST(MatchMask, IsCaseInsensitiveWithWildcards) {
    struct Case { const char* name; const char* mask; bool match; };
    const Case cases[] = {
        {"A.DAT", "*.dat", true},   {"a.dat.bak", "*.dat", false}, {"600000.day", "60????.DAY", true},
        {"60000.day", "60????.day", false}, {"x", "*", true},      {"", "*", true},
        {"abc", "a*c*", true},      {"abd", "a*c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::MatchMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST_F(PathsTest, AtomicWriteReplacesReadOnlyFileAndKeepsOldOnFailure) {
    fs::path f = platform::LocalPath("Data/Group/ZXG.dat");
    ASSERT_TRUE(platform::WriteFileAtomic(f, "old", 3));
    // The file itself can no longer be opened for writing by an ordinary user. Replacing it by a
    // rename needs rights on the folder only, so the next write must still succeed.
    fs::permissions(f, fs::perms::owner_read);
    ASSERT_TRUE(platform::WriteFileAtomic(f, "new!", 4));
    std::string got;
    ASSERT_TRUE(platform::ReadWholeFile(f, got));
    EXPECT_EQ(got, "new!");
    // A write into a folder that cannot be created fails and touches nothing.
    Touch(root_ / "blocker");
    // The parent is a regular file here, so no folder can be made in its place.
    EXPECT_FALSE(platform::WriteFileAtomic(root_ / "blocker" / "x.dat", "y", 1));
    EXPECT_TRUE(platform::ReadWholeFile(f, got));
    EXPECT_EQ(got, "new!");
}

TEST_F(PathsTest, ParentStepsStayUnderTheRoot) {
    // Steps are resolved within the root: in "Data/../../System" the first ".." cancels "Data" and
    // the second has nothing left to leave, so it is dropped. Leading, doubled and trailing
    // separators vanish as well.
    const struct {
        const char* relative;
        fs::path expected;
    } cases[] = {
        {"..\\..\\etc\\passwd", root_ / "etc" / "passwd"},
        {"Data/../../System/./x.ini", root_ / "System" / "x.ini"},
        {"/Data//Now/", root_ / "Data" / "Now"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::LocalPath(c.relative), c.expected) << c.relative;
}

TEST_F(PathsTest, AFolderIsNoFileToRead) {
    fs::create_directories(root_ / "Data");
    std::string got = "kept";
    EXPECT_FALSE(platform::ReadWholeFile(root_ / "Data", got));
    // A failed read leaves the caller's string as it was, so a default placed there beforehand
    // survives.
    EXPECT_EQ(got, "kept");
}

// A read error is a value, never an exception: /proc/self/mem reads with EIO at offset 0.
TEST_F(PathsTest, ReadingAFileReportsEveryFailureAsAValue) {
    Touch(root_ / "ten.ini");
    // Replaces the single byte from Touch with ten, the size that the two bound rows below are
    // measured against.
    std::ofstream(root_ / "ten.ini", std::ios::trunc) << "0123456789";
    fs::create_directories(root_ / "Data");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((root_ / "Data" / "pipe.dat").c_str(), 0600), 0);
    const struct {
        const char* name;
        fs::path file;
        std::uintmax_t maxBytes;
        platform::FileRead result;
    } cases[] = {
        {"a failing read (EIO)", "/proc/self/mem", 1 << 20, platform::FileRead::Unreadable},
        {"a folder", root_ / "Data", 1 << 20, platform::FileRead::Unreadable},
        {"a named pipe without a writer (opening it waited for one)", root_ / "Data" / "pipe.dat", 1 << 20,
         platform::FileRead::Unreadable},
        {"missing", root_ / "none.ini", 1 << 20, platform::FileRead::Missing},
        {"missing folder", root_ / "none" / "x.ini", 1 << 20, platform::FileRead::Missing},
        {"one byte past the bound", root_ / "ten.ini", 9, platform::FileRead::TooLarge},
        {"at the bound", root_ / "ten.ini", 10, platform::FileRead::Read},
    };
    for (const auto& c : cases) {
        std::string got = "kept";
        EXPECT_EQ(platform::ReadLocalFile(c.file, got, c.maxBytes), c.result) << c.name;
        // The bound is inclusive: ten bytes pass a limit of 10 and are refused at 9. A refused
        // file hands over none of its bytes.
        EXPECT_EQ(got, c.result == platform::FileRead::Read ? "0123456789" : "kept") << c.name;
    }
    std::string got = "kept";
    EXPECT_FALSE(platform::ReadWholeFile("/proc/self/mem", got));
    EXPECT_EQ(got, "kept");
}

TEST_F(PathsTest, LeftoverTemporaryFilesAreRecognisedAndOnlyTheyAreRemoved) {
    struct Case {
        const char* name;
        bool leftover;
    };
    // A leftover is a file name, then ".~tmp", then exactly eight lower-case hexadecimal digits
    // and nothing more. Every other row breaks one part of that pattern.
    const Case cases[] = {
        {"allstock.dat.~tmp0a1b2c3d", true},
        {"ZXG.dat.~tmpffffffff", true},
        {"a.~tmp0a1b2c3", false},    // seven digits
        {"a.~tmp0A1B2C3D", false},   // never written in capitals
        {"a.~tmp0a1b2c3dX", false},  // something after the digits
        {".~tmp0a1b2c3d", false},    // no file it belongs to
        {"notes.tmp12345678", false},
        {"allstock.dat", false},
    };
    const fs::path folder = root_ / "Data" / "Now";
    fs::create_directories(folder / "deeper");
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsLeftoverTempFile(c.name), c.leftover) << c.name;
        std::ofstream(folder / c.name) << "x";
        std::ofstream(folder / "deeper" / c.name) << "x";
    }
    // A link to a folder elsewhere is not followed.
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "kept.dat.~tmp0a1b2c3d") << "x";
    // The folder behind the link holds a file with a matching name, so following the link would
    // delete it and raise the count to five.
    fs::create_directory_symlink(elsewhere, folder / "link");

    // Two of the names match, and each lies both in the folder and in the one below it: 2 x 2 = 4.
    EXPECT_EQ(platform::RemoveLeftoverTempFiles(root_ / "Data"), 4);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.name), !c.leftover) << c.name;
        EXPECT_EQ(fs::exists(folder / "deeper" / c.name), !c.leftover) << c.name;
    }
    EXPECT_TRUE(fs::exists(elsewhere / "kept.dat.~tmp0a1b2c3d"));

    // The temporary files of this system's own writes carry such names.
    EXPECT_TRUE(platform::IsLeftoverTempFile(platform::TempFileBeside(folder / "allstock.dat").filename().string()));
    // The temporary file has to be in the target's folder, because a rename replaces a file in one
    // step only within one file system.
    EXPECT_EQ(platform::TempFileBeside(folder / "allstock.dat").parent_path(), folder);
}

namespace {

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    // The mask also keeps the set-id and sticky bits, so an unwanted one would show. A file that
    // cannot be examined gives 0, which equals none of the modes expected below.
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

TEST_F(PathsTest, ACopiedFileReplacesItsTargetKeepingTheTargetsRights) {
    const fs::path source = root_ / "Update" / "tool";
    // Source and target get different modes, 0600 and 0751, so the check shows whose rights the
    // result carries.
    const fs::path target = root_ / "tool";
    Touch(source);
    std::ofstream(source, std::ios::trunc) << "new program";
    ::chmod(source.c_str(), 0600);
    std::ofstream(target) << "old program";
    ::chmod(target.c_str(), 0751);
    ASSERT_TRUE(platform::CopyFileAtomic(source, target));
    std::string got;
    ASSERT_TRUE(platform::ReadWholeFile(target, got));
    EXPECT_EQ(got, "new program");
    EXPECT_EQ(ModeOf(target), 0751u);
    // A new target takes the source's rights; a missing source changes nothing.
    ASSERT_TRUE(platform::CopyFileAtomic(source, root_ / "System" / "fresh"));
    // The System folder did not exist before; the copy creates it.
    EXPECT_EQ(ModeOf(root_ / "System" / "fresh"), 0600u);
    EXPECT_FALSE(platform::CopyFileAtomic(root_ / "missing", target));
    ASSERT_TRUE(platform::ReadWholeFile(target, got));
    EXPECT_EQ(got, "new program");
    // So does a write that keeps the rights.
    ASSERT_TRUE(platform::WriteFileAtomic(target, "v3", 2, platform::FileAccess::KeepExisting));
    EXPECT_EQ(ModeOf(target), 0751u);
}

TEST_F(PathsTest, ACopyThatFailsHalfwayLeavesTheOldFileWhole) {
    const fs::path source = root_ / "big";
    const fs::path target = root_ / "lib.so";
    // The source is four times the limit set below, so the write is certain to fail after part of
    // it has been stored.
    std::ofstream(source) << std::string(256 * 1024, 'n');
    std::ofstream(target) << "old library";
    // The disk refuses more than 64 KiB per file: the copy breaks off in the middle.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of this signal ends the process. When it is ignored, the write past the
    // limit fails with an error that the copy can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so an ordinary user may raise it again
    // afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = platform::CopyFileAtomic(source, target);
    // The limit covers every file this process writes, so it is lifted before the result is
    // checked and anything else is written.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    std::string got;
    ASSERT_TRUE(platform::ReadWholeFile(target, got));
    EXPECT_EQ(got, "old library");
    int leftovers = 0;
    // The half-written temporary file must be gone too. Each recognised name adds one to the sum,
    // since true counts as 1.
    for (const auto& entry : fs::directory_iterator(root_)) leftovers += platform::IsLeftoverTempFile(entry.path().filename().string());
    EXPECT_EQ(leftovers, 0);
}
