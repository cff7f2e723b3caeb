// The one spelling of the fundamentals cache paths and server addresses.
#include <gtest/gtest.h>

#include "common/F10CachePaths.h"
#include "common/TestFolder.h"
#include "platform/Paths.h"

namespace {

// Points the root folder at a test folder for the test's lifetime.
class RootFolderScope {
public:
    explicit RootFolderScope(const std::filesystem::path& root) : old_(platform::RootFolder()) {
        platform::SetRootFolder(root);
    }
    ~RootFolderScope() { platform::SetRootFolder(old_); }

private:
    std::filesystem::path old_;
};

}  // namespace

TEST(F10CachePaths, EveryDeliverableReachesTheSameFileWhateverTheCase) {
    TestFolder folder;
    RootFolderScope root(folder.Path());

    // New folders get the program's spelling.
    EXPECT_EQ(common::F10CacheFile("STOCK\\GLGS\\600000\\600000_DateList.F10"),
              folder.Path() / "Data/F10/Stock/GLGS/600000/600000_DateList.F10");

    // A tree the offline downloader wrote in capitals is found, and written to, in its spelling.
    WriteFile(folder / "DATA/f10/DEBT/GZ/FXZL/010107/010107_Issue.F10", "x");
    EXPECT_EQ(common::F10CacheFile("Debt/GZ/FXZL/010107/010107_Issue.F10"),
              folder.Path() / "DATA/f10/DEBT/GZ/FXZL/010107/010107_Issue.F10");
    EXPECT_EQ(common::F10CacheFile("Debt\\GZ\\FXZL\\010108\\010108_Issue.F10"),
              folder.Path() / "DATA/f10/DEBT/GZ/FXZL/010108/010108_Issue.F10");

    // The text viewer writes ".txt" and finds a ".Txt" left by an earlier version.
    WriteFile(folder / "DATA/f10/sourceSHa/600000.Txt", "t");
    EXPECT_EQ(common::F10CacheFile(common::TextViewerTextFile(1, "600000")),
              folder.Path() / "DATA/f10/sourceSHa/600000.Txt");
}

TEST(F10CachePaths, RelativePathsAndAddresses) {
    EXPECT_EQ(common::F10RelativePath("Stock\\GLGS\\", "600000", "600000_13.F10"), "Stock/GLGS/600000/600000_13.F10");
    EXPECT_EQ(common::F10RelativePath("Index/HYBK", "", "DateList.F10"), "Index/HYBK/DateList.F10");
    EXPECT_EQ(common::F10RemoteAddress("http://127.0.0.1:27580/", "Debt\\QZ\\XJQX\\122001\\122001_Interest.F10"),
              "http://127.0.0.1:27580/Debt/QZ/XJQX/122001/122001_Interest.F10");

    EXPECT_EQ(common::TextViewerTitleFile(1, "600000"), "sourceSHa/600000.F10");
    EXPECT_EQ(common::TextViewerTextFile(2, "000001"), "sourceSZa/000001.txt");
    EXPECT_EQ(common::TextViewerRemoteTextFile(1, "000001"), "sourceSHa/000001.TXT");
    EXPECT_EQ(common::TextViewerRemoteTextFile(0, "000001"), "");
    EXPECT_EQ(common::TextViewerTitleFile(3, "600000"), "");
    EXPECT_EQ(common::TextViewerTextFile(1, "../x"), "");

    struct Case {
        const char* code;
        bool safe;
    } cases[] = {{"600000", true}, {"RB0805", true}, {"123456789", true}, {"", false}, {"1234567890", false},
                 {"..", false}, {"60/00", false}, {"60\\00", false}, {"600 00", false}, {"\xC6\xD6", false}};
    for (const auto& c : cases) EXPECT_EQ(common::IsSafeCodeText(c.code), c.safe) << c.code;
}
