// The update folder's rules: which record names name one file, which target folders may receive one.
#include "common/UpdateFolder.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(UpdateFolder, ARecordNameMustNameOneFile) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"a.dll", true},           {"librenfold.so", true}, {"\xB0\xA1.txt", true},  // GB2312 bytes
        {"", false},               {"a/b", false},          {"a\\b", false},
        {"..", false},             {"../x", false},          {"x..y", false},
        {std::string("a\0b", 3), false},                     {"FileV2.Pending", false},  // the pending list
        {".", false},              {" ", false},             {" . ", false},  // the folder itself, or nothing
        {".a", true},              {"a.", true},             {" a ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(common::IsSafeUpdateFileName(c.name), c.safe) << c.name;
}

TEST(UpdateFolder, TargetFoldersStayInsideTheProgramFolder) {
    TestFolder folder;
    const fs::path program = folder / "App";
    fs::create_directories(program / "system");
    fs::create_directories(folder / "Outside");
    fs::create_directory_symlink(folder / "Outside", program / "Link");
    struct Case {
        std::string target;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"", program},
        {"System\\", program / "system"},  // the folder as it exists on disk
        {"Help\\Pages\\", program / "Help/Pages"},
        {"a\\..\\Help\\", program / "Help"},
        {program.string() + "/Plugins/", program / "Plugins"},  // absolute, inside
        {"..\\Outside\\", std::nullopt},
        {"a/../../Outside/", std::nullopt},
        {(folder / "Outside").string() + "/", std::nullopt},
        {"/etc/", std::nullopt},
        {"C:\\Windows\\", std::nullopt},
        {"Link\\", std::nullopt},  // a link out of the program folder
    };
    for (const auto& c : cases) EXPECT_EQ(common::TargetFolderOf(program, c.target), c.folder) << c.target;
    // A program folder given with its trailing separator is the same folder.
    EXPECT_EQ(common::TargetFolderOf(program.string() + "/", "System\\"), program / "system");
}

}  // namespace
