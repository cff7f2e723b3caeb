// Tests of the user profile.
#include "quote/hub/store/UserProfile.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/TestFolder.h"
#include "platform/Paths.h"

using velmora::ProfileFlag;
using velmora::TUserProfile;

namespace {

// Checks the user profile as its callers see it, through typed getters and setters over
// Profile.ini. Each test gets a temporary folder of its own as the platform's root, so it starts
// without a file unless it writes one. Objects open at the same time see each other's changes, and
// the tests look at the file itself to prove what reached the disk.
class Profile : public ::testing::Test {
protected:
    // The folder member is constructed before this body runs, so its path is valid here. The root
    // must be set before a test creates its first profile.
    Profile() { platform::SetRootFolder(dir.Path()); }
    TestFolder dir;
};

TEST_F(Profile, DefaultsWithoutAFile) {
    TUserProfile profile;
    // NetMode is the loop's upper bound: a flag numbered above it would go unchecked.
    for (int f = 0; f <= static_cast<int>(ProfileFlag::NetMode); ++f) {
        const auto flag = static_cast<ProfileFlag>(f);
        EXPECT_EQ(profile.GetFlag(flag), flag == ProfileFlag::NetMode) << f;
    }
    EXPECT_TRUE(profile.GetNetMode());
    EXPECT_FALSE(profile.GetShowMinHGSJ());
    EXPECT_EQ(profile.GetHideKey(), 0);
    EXPECT_EQ(profile.GetHistoryEndDate(), 0);
    EXPECT_DOUBLE_EQ(profile.ReadFloat("Any", "Thing"), 0.0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Profile.ini"));  // reading writes nothing
}

TEST_F(Profile, HoldersShareOneFileWrittenAtOnce) {
    WriteFile(dir / "Profile.ini", "; kept comment\n[User Setting]\nUnknownKey=7\nShowZLine=1\n");
    auto first = std::make_unique<TUserProfile>();
    TUserProfile second;
    EXPECT_TRUE(second.GetShowZLine());

    ASSERT_TRUE(first->SetNetMode(false));
    EXPECT_FALSE(second.GetNetMode());
    // Read back as a signed 16-bit number, 40000 would be 40000 - 65536 = -25536.
    ASSERT_TRUE(first->SetHideKey(40000));  // above 32767: stored unsigned
    EXPECT_EQ(second.GetHideKey(), 40000);

    first.reset();  // the other holder keeps the file
    ASSERT_TRUE(second.SetShowMinGG(true));
    ASSERT_TRUE(second.SetHistoryEndDate(20080131));

    // The second holder is still open, so these lines cannot depend on a save at destruction.
    const std::string text = ReadFile(dir / "Profile.ini");
    for (const char* line : {"; kept comment", "UnknownKey=7", "ShowMinGG=1", "HideKey=40000", "[LoginOption]",
                             "NetMode=0", "[History]", "End Date=20080131"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(Profile, TwoThreadsWritingAtOnceLoseNothing) {
    constexpr int kKeys = 60;
    auto writer = [](const char* section) {
        TUserProfile profile;
        // Values start at 1, so a lost key reading as 0 cannot pass for a written one.
        for (int i = 0; i < kKeys; ++i) profile.WriteInteger(section, "Key" + std::to_string(i), i + 1);
    };
    {
        TUserProfile holder;  // keeps one object open across both writers
        std::thread a(writer, "A"), b(writer, "B");
        a.join();
        b.join();
    }
    TUserProfile fresh;  // the last holder is gone: this one reads the file from disk
    for (const char* section : {"A", "B"})
        for (int i = 0; i < kKeys; ++i) EXPECT_EQ(fresh.ReadInteger(section, "Key" + std::to_string(i)), i + 1);
}

TEST_F(Profile, RefusedWriteIsReported) {
    std::filesystem::create_directories(dir / "Profile.ini");  // a folder where the file should be
    TUserProfile profile;
    EXPECT_FALSE(profile.SetShowNewsMine(true));
    EXPECT_FALSE(profile.WriteBool("User Setting", "Bad\nKey", true));
}

}  // namespace
