// Tests of INI files.
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using platform::IniFile;

// Gives each test a folder of its own, removed again afterwards. Write always uses the same file
// name in it, so a second call replaces the file under any IniFile already opened on it; some
// tests rely on that.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time apart. The folder
        // is still cleared first, since a run that broke off may have left one behind under a
        // reused id.
        dir_ = fs::temp_directory_path() / ("velmora-ini-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(std::string_view text) {
        fs::path file = dir_ / "test.ini";
        // Binary mode keeps the line endings as given. The stream is a temporary that closes at
        // the end of the statement, so the text is on disk before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string Read(const fs::path& file) {
        std::string text;
        EXPECT_TRUE(platform::ReadWholeFile(file, text));
        return text;
    }
    fs::path dir_;
};

TEST_F(IniFileTest, RewriteKeepsCommentsUnknownEntriesAndOrder) {
    fs::path file = Write(
        "; written by hand\r\n"
        "[User Setting]\r\n"
        "ShowZLine = 1\r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "# about the next section\r\n"
        "[Other]\r\n"
        "a=1\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("user setting", "showzline"), "1");  // names match in any case
    // Only a written line is laid out anew: "ShowZLine = 1" loses the blanks around its equals
    // sign, while the lines not written keep their bytes.
    EXPECT_TRUE(ini.WriteBool("User Setting", "ShowZLine", false));
    // A new key goes directly after the last key of its section, ahead of the blank line and the
    // comment that lead to the next one.
    EXPECT_TRUE(ini.WriteInt("User Setting", "HideKey", 40000));
    // A section that does not exist yet is added at the end, set off by a blank line, with the CR
    // LF endings the file already uses.
    EXPECT_TRUE(ini.WriteString("History", "End Date", "20261214"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Read(file),
              "; written by hand\r\n"
              "[User Setting]\r\n"
              "ShowZLine=0\r\n"
              "Unknown=keep me\r\n"
              "HideKey=40000\r\n"
              "\r\n"
              "# about the next section\r\n"
              "[Other]\r\n"
              "a=1\r\n"
              "\r\n"
              "[History]\r\n"
              "End Date=20261214\r\n");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"User Setting", "Other", "History"}));
    EXPECT_EQ(ini.Keys("User Setting"), (std::vector<std::string>{"ShowZLine", "Unknown", "HideKey"}));
}

TEST_F(IniFileTest, StoredValuesReadBackUnchanged) {
    // These values hold what a line parser could trim or misread: outer blanks, quotes, further
    // equals signs, a semicolon, brackets. Writing must store them so that reading gives back the
    // same bytes.
    const std::string values[] = {"", " leading", "trailing\t", "\"quoted\"", "\"", "a=b=c", "x ; not a comment",
                                  "C:\\Program Files\\", "本地行情=127.0.0.1:27501", "[not a section]"};
    fs::path file = dir_ / "values.ini";
    {
        IniFile ini(file);
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(ini.WriteString("S", "k" + std::to_string(i), values[i])) << i;
        ASSERT_TRUE(ini.Save());
    }
    IniFile again(file);
    // The default "missing" tells a lost key from the first value, which is empty and must be read
    // as empty.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again.ReadString("S", "k" + std::to_string(i), "missing"), values[i]) << i;
    // The value in brackets must not have become a section of its own.
    EXPECT_EQ(again.Sections(), std::vector<std::string>{"S"});
}

TEST_F(IniFileTest, LineEndingsRoundTripByteForByte) {
    struct Case {
        const char* title;
        std::string text;
        std::string value;  // of S/k, read back after each save
    };
    // Only one CR directly before an LF belongs to the line ending; any other is part of the
    // value. So "k=v\r\r\n" gives "v\r", and "k=v\r\r" without an LF keeps both.
    const Case cases[] = {
        {"LF", "[S]\nk=v\n", "v"},
        {"CR LF", "[S]\r\nk=v\r\n", "v"},
        {"mixed endings", "[S]\r\nk=v\nj=w\r\n", "v"},
        {"no ending on the last line", "[S]\nk=v", "v"},
        {"carriage returns ending the value", "[S]\nk=v\r\r", "v\r\r"},
        {"carriage returns before CR LF", "[S]\r\nk=v\r\r\n", "v\r"},
        {"carriage returns before LF", "[S]\nk=v\r\r\n", "v\r"},
        {"a lone CR inside a line", "[S]\nk=a\rb\n", "a\rb"},
        {"blank lines of both kinds", "\r\n\n[S]\n\r\nk=v\n\n", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const fs::path file = Write(c.text);
        // The second round opens what the first one saved, so a change that only shows after a
        // rewrite is caught as well.
        for (int save = 0; save < 2; ++save) {
            IniFile ini(file);
            EXPECT_EQ(ini.ReadString("S", "k"), c.value);
            ASSERT_TRUE(ini.Save());
            EXPECT_EQ(Read(file), c.text) << "save " << save;
        }
    }
}

TEST_F(IniFileTest, AByteOrderMarkIsSkippedOnReadingAndKeptOnWriting) {
    // Editors on the desktop save settings with the mark; the first section must not be lost to it.
    const std::string bom = "\xEF\xBB\xBF";
    const fs::path file = Write(bom + "[Proxy]\r\nHost=10.0.0.1\r\n[Other]\r\na=1\r\n");
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadString("Proxy", "Host"), "10.0.0.1");
        EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Proxy", "Other"}));
        ASSERT_TRUE(ini.WriteString("Proxy", "Port", "8080"));
        ASSERT_TRUE(ini.Save());
    }
    // The mark stays at the very start, and the new key takes the CR LF endings and its place
    // before [Other].
    EXPECT_EQ(Read(file), bom + "[Proxy]\r\nHost=10.0.0.1\r\nPort=8080\r\n[Other]\r\na=1\r\n");

    // A mark before a key of the first section's lines, and a mark alone.
    IniFile keyFirst(Write(bom + "k=v\n[S]\nk=w\n"));
    // The key above the first header belongs to no section, so S gives its own "w" and not "v".
    EXPECT_EQ(keyFirst.ReadString("S", "k"), "w");
    EXPECT_EQ(keyFirst.Text(), bom + "k=v\n[S]\nk=w\n");
    IniFile markOnly(Write(bom));
    ASSERT_TRUE(markOnly.WriteString("S", "k", "v"));
    // A file with nothing but the mark counts as empty: no blank line is put before the first
    // section, unlike when one is added after existing text.
    EXPECT_EQ(markOnly.Text(), bom + "[S]\nk=v\n");
    // A mark inside the file is text like any other.
    IniFile inside(Write("[A]\n" + bom + "[S]\nk=v\n"));
    // With the mark in front, the line does not begin with a bracket and so is no section header.
    EXPECT_FALSE(inside.HasSection("S"));
}

TEST_F(IniFileTest, LinesAddedAfterAnUnendedLastLineKeepItsValue) {
    struct Case {
        const char* title;
        std::string text;
        std::string written;
    };
    // In the last row the value is "v\r". Adding just an LF would turn that CR into part of a CR
    // LF ending and shorten the value to "v". Ending the line with CR LF instead gives "v\r\r\n",
    // which reads back as "v\r".
    const Case cases[] = {
        {"LF file", "[S]\nk=v", "[S]\nk=v\nn=1\n"},
        {"CR LF file", "[S]\r\nk=v", "[S]\r\nk=v\r\nn=1\r\n"},
        {"value ending in CR", "[S]\nk=v\r", "[S]\nk=v\r\r\nn=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const fs::path file = Write(c.text);
        // The expected value comes from the file before the change, so the check holds whatever
        // the row's value is.
        const std::string before = IniFile(file).ReadString("S", "k");
        {
            IniFile ini(file);
            ASSERT_TRUE(ini.WriteInt("S", "n", 1));
            ASSERT_TRUE(ini.Save());
        }
        EXPECT_EQ(Read(file), c.written);
        IniFile again(file);
        EXPECT_EQ(again.ReadString("S", "k"), before);
        EXPECT_EQ(again.ReadInt("S", "n"), 1);
        // Saving without a change must leave the repaired ending alone and not add another CR each
        // time.
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(Read(file), c.written);
    }
}

TEST_F(IniFileTest, LineBreaksCannotAddKeysOrSections) {
    IniFile ini(dir_ / "x.ini");
    ASSERT_TRUE(ini.WriteString("Proxy", "Host", "old"));
    EXPECT_FALSE(ini.WriteString("Proxy", "Host", "evil\n[Proxy]\nUse=1"));
    // The length is given because the literal would otherwise end at its NUL, and the test would
    // write a plain "a".
    EXPECT_FALSE(ini.WriteString("Proxy", "Host", std::string("a\0b", 3)));
    EXPECT_FALSE(ini.WriteString("Proxy\n[X]", "Host", "v"));
    EXPECT_FALSE(ini.WriteString("Proxy", "Use=1\r\nHost", "v"));
    EXPECT_FALSE(ini.WriteString("Proxy", "", "v"));
    EXPECT_EQ(ini.ReadString("Proxy", "Host"), "old");
    // Refused writes leave no trace in memory either: no extra section, no extra key, and the old
    // value stays.
    EXPECT_EQ(ini.Text(), "[Proxy]\nHost=old\n");
}

TEST_F(IniFileTest, TypedValuesFallBackToTheirDefaults) {
    IniFile ini(Write("[T]\nnum= -42 \nbad=12x\nflag=2\nzero=0\nreal=0.1\n"));
    // Blanks around a number are ignored, but the whole rest must be a number: "12x" gives the
    // default, not 12.
    EXPECT_EQ(ini.ReadInt("T", "num", 7), -42);
    EXPECT_EQ(ini.ReadInt("T", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInt("T", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("T", "flag"));  // any non-zero integer is true
    EXPECT_FALSE(ini.ReadBool("T", "zero", true));
    EXPECT_TRUE(ini.ReadBool("T", "missing", true));
    EXPECT_FALSE(ini.ReadBool("T", "bad", false));
    EXPECT_EQ(ini.ReadFloat("T", "real"), 0.1);
    ASSERT_TRUE(ini.WriteFloat("T", "real", 1.0 / 3));
    // One third has no finite decimal form, so exact equality requires the text to carry enough
    // digits to restore the same double.
    EXPECT_EQ(ini.ReadFloat("T", "real"), 1.0 / 3);
    EXPECT_TRUE(ini.DeleteKey("T", "num"));
    EXPECT_FALSE(ini.HasKey("T", "num"));
    // Erasing finds the section in any letter case, as reading does.
    EXPECT_TRUE(ini.EraseSection("t"));
    EXPECT_FALSE(ini.HasSection("T"));
}

TEST_F(IniFileTest, WriteThroughSavesEachWriteAndOwnerOnlyFilesArePrivate) {
    fs::path file = dir_ / "private.ini";
    IniFile ini(file, IniFile::Options{true, platform::FileAccess::OwnerOnly});
    ASSERT_TRUE(ini.WriteString("Proxy", "Password", "p"));
    // No Save is called: with write-through on, the write itself has already put the text on disk.
    EXPECT_EQ(Read(file), "[Proxy]\nPassword=p\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask leaves the nine permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, AMissingFileIsEmptyAndAFolderCannotBeRead) {
    // Opening a file that does not exist is no error; it acts as empty settings, and reads give
    // the caller's default.
    IniFile missing(dir_ / "none.ini");
    EXPECT_TRUE(missing.Sections().empty());
    EXPECT_EQ(missing.ReadString("A", "b", "def"), "def");
    fs::create_directories(dir_ / "folder.ini");
    IniFile folder(dir_ / "folder.ini");
    EXPECT_FALSE(folder.Reload());
    // Saving to a path that is a folder has to report failure, so the caller knows nothing was
    // stored.
    EXPECT_FALSE(folder.Save());
}

TEST_F(IniFileTest, ThreadsReadAndWriteAtOnce) {
    IniFile ini(dir_ / "threads.ini");
    // Each thread writes its own section and reads the other's, so reads overlap with changes to
    // the same object. The values read are ignored, since they depend on timing.
    auto work = [&](int id) {
        for (int i = 0; i < 300; ++i) {
            ini.WriteInt("S" + std::to_string(id), "k" + std::to_string(i % 10), i);
            ini.ReadInt("S" + std::to_string(1 - id), "k" + std::to_string(i % 10));
            // The last save in the loop is at i = 250. Later writes reach the disk only through
            // another save, hence the one after the joins.
            if (i % 50 == 0) ini.Save();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    ASSERT_TRUE(ini.Save());
    IniFile again(dir_ / "threads.ini");
    // Key k9 is written whenever i ends in 9, the last time at 299.
    EXPECT_EQ(again.ReadInt("S0", "k9"), 299);
    EXPECT_EQ(again.ReadInt("S1", "k9"), 299);
}

// A settings file the disk fails to give (EIO) or one past the bound reads as defaults, says
// why, and is never written over: nothing of it is lost.
TEST_F(IniFileTest, UnreadableAndOversizedFilesGiveDefaultsAndAreKept) {
    // The text is eight bytes past the bound. It starts with a valid b=1, so reading the default 7
    // below proves that no part of an oversized file is used.
    const std::string big = "[A]\nb=1\n" + std::string(IniFile::kMaxBytes, ';');
    const fs::path oversized = Write(big);
    const struct {
        const char* name;
        fs::path file;
        platform::FileRead read;
    } cases[] = {
        {"a failing disk", "/proc/self/mem", platform::FileRead::Unreadable},
        {"past the bound", oversized, platform::FileRead::TooLarge},
    };
    for (const auto& c : cases) {
        // With write-through on, the result of a write includes the save, which is why WriteInt
        // can report the refusal below.
        IniFile ini(c.file, IniFile::Options{.writeThrough = true});
        EXPECT_EQ(ini.LastRead(), c.read) << c.name;
        EXPECT_EQ(ini.ReadInt("A", "b", 7), 7) << c.name;
        EXPECT_FALSE(ini.Reload()) << c.name;
        EXPECT_FALSE(ini.WriteInt("A", "b", 2)) << c.name << ": the write is not saved";
        EXPECT_FALSE(ini.Save()) << c.name;
    }
    EXPECT_EQ(fs::file_size(oversized), big.size());
    // Once the file is a settings file again it reads and saves.
    IniFile ini(oversized);
    // This replaces the oversized file, which has the same path. The object still holds the failed
    // read, so Reload must succeed before it will save again.
    Write("[A]\nb=1\n");
    ASSERT_TRUE(ini.Reload());
    EXPECT_EQ(ini.LastRead(), platform::FileRead::Read);
    EXPECT_EQ(ini.ReadInt("A", "b"), 1);
    EXPECT_TRUE(ini.WriteInt("A", "b", 2) && ini.Save());
    EXPECT_EQ(Read(oversized), "[A]\nb=2\n");
}

// Lookups go through an index: the first of duplicates still wins after keys and sections are
// added, deleted and erased around it, and a value keeps its bytes, NUL included.
TEST_F(IniFileTest, LookupsFollowEveryChange) {
    // The length of 30 counts the NUL inside the last value; without it the string would end there
    // and lose the rest of the text.
    IniFile ini(Write(std::string("[A]\nk=1\nK=2\n[a]\nk=3\n[B]\nn=\0 2\n", 30)));
    // Three entries match in any letter case: k=1, K=2 and the k=3 of the second section. The
    // first one in the file wins.
    EXPECT_EQ(ini.ReadString("a", "K"), "1");
    EXPECT_EQ(ini.ReadString("B", "n"), std::string("\0 2", 3));
    EXPECT_EQ(ini.ReadInt("B", "n", 5), 5);
    ASSERT_TRUE(ini.WriteString("A", "new", "x"));  // inserted after the last key, before nothing
    // Deletes the first match only, so K=2, hidden until now, becomes the answer.
    ASSERT_TRUE(ini.DeleteKey("A", "k"));
    EXPECT_EQ(ini.ReadString("A", "k"), "2");
    EXPECT_EQ(ini.ReadString("A", "new"), "x");
    // Removes the first of the two sections with all its keys. The lookup must then move on to the
    // second and find 3, not an entry of the erased one.
    ASSERT_TRUE(ini.EraseSection("A"));
    EXPECT_EQ(ini.ReadString("A", "k"), "3");
    ASSERT_TRUE(ini.EraseSection("a"));
    EXPECT_FALSE(ini.HasSection("A"));
    // Erasing the sections above moved this one towards the start, so its index entry must have
    // moved along.
    EXPECT_EQ(ini.ReadString("B", "n"), std::string("\0 2", 3));
    ASSERT_TRUE(ini.WriteString("C", "m", "4"));
    EXPECT_EQ(ini.ReadString("c", "M"), "4");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"B", "C"}));
}
