// Tests of the custom stock group files.
#include "quote/hub/store/CustomStockFile.h"

#include <gtest/gtest.h>

#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "hub/HubTestSupport.h"

using hubtest::Join;
using hubtest::Zeros;
using platform::Bytes;
using velmora::GroupFileStatus;
using velmora::TCustomStockData;
using velmora::TCustomStockFile;
using velmora::TCustomStockGroup;

namespace {

// The low 32 bits spell the code in hex digits, so a key ending in 00600000 stands for 600000.
// Stored low byte first it becomes 00 00 60 00 01 01 02 01, the first key's bytes in kOneGroup.
constexpr std::int64_t kPudong = 0x0102010100600000;  // 600000, Shanghai A share
constexpr std::int64_t kIndex = 0x0101010200399001;   // 399001, Shenzhen index

// One group "AB" holding 600000 and 399001, as the file's plain content.
const Bytes kOneGroup = Join({
    {0x01, 0x00, 0x00, 0x00},                                  // G = 1
    {0x02, 'A', 'B'}, Zeros(48),                               // name: length byte and 50 bytes
    {0x02, 0x00, 0x00, 0x00},                                  // n = 2
    {0x00, 0x00, 0x60, 0x00, 0x01, 0x01, 0x02, 0x01},          // 600000
    {0x01, 0x90, 0x39, 0x00, 0x02, 0x01, 0x01, 0x01},          // 399001
});

TCustomStockData OneGroup() { return {1, {{"AB", 2, {kPudong, kIndex}}}}; }

// Unpacks the file so that tests compare content and not compressed bytes. A function that returns
// a value cannot use ASSERT_TRUE, so a failed load is recorded here and the caller still gets
// whatever the stream holds.
Bytes Plain(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    EXPECT_TRUE(common::LoadPackedFile(file, plain));
    return plain.Data();
}

// Encoder and decoder are each held against the hand-written bytes; a round trip alone would miss
// a mistake made the same way in both.
TEST(GroupFile, LayoutMatchesHandWrittenBytes) {
    EXPECT_EQ(TCustomStockFile::EncodePlain(OneGroup()), kOneGroup);

    TCustomStockData data;
    ASSERT_EQ(TCustomStockFile::DecodePlain(kOneGroup, data), GroupFileStatus::Loaded);
    ASSERT_EQ(data.count, 1);
    EXPECT_EQ(data.groups[0].name, "AB");
    EXPECT_EQ(data.groups[0].count, 2);
    EXPECT_EQ(data.groups[0].keys, (std::vector<std::int64_t>{kPudong, kIndex}));

    TestFolder dir;
    const auto file = dir / "Data/Group/ZXG.dat";  // folder created by the save
    ASSERT_TRUE(TCustomStockFile::SaveToFile(file, OneGroup()));
    EXPECT_EQ(Plain(file), kOneGroup);
    ASSERT_EQ(TCustomStockFile::LoadFromFile(file, data), GroupFileStatus::Loaded);
    EXPECT_EQ(data.groups[0].keys.size(), 2u);
}

TEST(GroupFile, EdgeCasesOfTheLayout) {
    TestFolder dir;
    // No groups: the plain content is the four bytes of G = 0, and it loads as no groups.
    ASSERT_TRUE(TCustomStockFile::SaveToFile(dir / "empty.dat", TCustomStockData{}));
    EXPECT_EQ(Plain(dir / "empty.dat"), Zeros(4));
    // data starts with a group in it, so the checks after the load also show that old content is
    // dropped.
    TCustomStockData data = OneGroup();
    EXPECT_EQ(TCustomStockFile::LoadFromFile(dir / "empty.dat", data), GroupFileStatus::Loaded);
    EXPECT_EQ(data.count, 0);
    EXPECT_TRUE(data.groups.empty());

    // A 60-byte name is stored cut to its first 50 bytes.
    const std::string longName(60, 'x');
    ASSERT_TRUE(TCustomStockFile::SaveToFile(dir / "long.dat", {1, {{longName, 1, {kPudong}}}}));
    const Bytes plain = Plain(dir / "long.dat");
    // Byte 4 is the name's length byte, right behind the four bytes of G; it holds the cut length,
    // 50 and not 60.
    EXPECT_EQ(plain[4], 50);
    ASSERT_EQ(TCustomStockFile::LoadFromFile(dir / "long.dat", data), GroupFileStatus::Loaded);
    EXPECT_EQ(data.groups[0].name, std::string(50, 'x'));

    // The count field decides how many keys go out, never more than are held.
    EXPECT_EQ(TCustomStockFile::EncodePlain({1, {{"AB", 9, {kPudong, kIndex}}}}), kOneGroup);

    // data still holds the 50-byte name from the load above; a missing file must clear it as well.
    EXPECT_EQ(TCustomStockFile::LoadFromFile(dir / "none.dat", data), GroupFileStatus::Missing);
    EXPECT_TRUE(data.groups.empty());
}

TEST(GroupFile, DamagedContentKeepsWhatIsPresentAndNeverThrows) {
    Bytes hugeCount = kOneGroup;
    // The key count follows 4 bytes of G and 51 bytes of name, so it starts at byte 4 + 51 = 55.
    hugeCount[55] = 0xFF, hugeCount[56] = 0xFF, hugeCount[57] = 0xFF, hugeCount[58] = 0x7F;  // n = 2^31 - 1
    Bytes hugeGroups = kOneGroup;
    hugeGroups[3] = 0x7F;  // G = 2^31 - 1 + ... : far more groups than bytes
    Bytes negative = kOneGroup;
    // Four FF bytes read as -1 in a signed 32-bit field.
    negative[0] = 0xFF, negative[1] = 0xFF, negative[2] = 0xFF, negative[3] = 0xFF;
    struct Case {
        const char* what;
        Bytes plain;
        std::size_t groups;
        std::size_t keysOfFirst;
    };
    // The content is 75 bytes long, with the keys at 59 and 67. Cutting 3 bytes leaves 5 of the
    // second key's 8, so one key survives. The first 20 bytes end 16 bytes into the 51-byte name,
    // so that group is dropped whole.
    const Case cases[] = {
        {"ends inside the second key", Bytes(kOneGroup.begin(), kOneGroup.end() - 3), 1, 1},
        {"ends inside the name", Bytes(kOneGroup.begin(), kOneGroup.begin() + 20), 0, 0},
        {"key count past the end", hugeCount, 1, 2},
        {"group count past the end", hugeGroups, 1, 2},
        {"negative group count", negative, 0, 0},
        {"no content at all", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCustomStockData data;
        EXPECT_EQ(TCustomStockFile::DecodePlain(c.plain, data), GroupFileStatus::Damaged);
        ASSERT_EQ(data.groups.size(), c.groups);
        EXPECT_EQ(data.count, static_cast<std::int32_t>(c.groups));
        if (c.groups) {
            EXPECT_EQ(data.groups[0].keys.size(), c.keysOfFirst);
            // The count follows the keys actually read and not the field in the file: 2 instead of
            // 2147483647 for the huge key count.
            EXPECT_EQ(data.groups[0].count, static_cast<std::int32_t>(c.keysOfFirst));
            EXPECT_EQ(data.groups[0].keys[0], kPudong);
        }
    }

    // A container that does not inflate gives no groups.
    TCustomStockData data = OneGroup();
    EXPECT_EQ(TCustomStockFile::LoadFromStream(platform::MemoryStream(Bytes{9, 0, 0, 0, 1, 2, 3}), data),
              GroupFileStatus::Damaged);
    EXPECT_TRUE(data.groups.empty());
}

TEST(GroupFile, DamagedFileIsKeptAsBackupAndTheNewSaveSucceeds) {
    TestFolder dir;
    const auto file = dir / "Data/Group/ZXG.dat";
    WriteFile(file, "not a container");
    // Occupies the first backup name, so the damaged file has to go to the next one, .bad2,
    // without overwriting this.
    WriteFile(dir / "Data/Group/ZXG.dat.bad", "an older backup");

    TCustomStockGroup own(dir.Path());
    EXPECT_EQ(own.Load(), GroupFileStatus::Damaged);
    EXPECT_EQ(own.GetGroupCount(), 0);
    own.SetGroupStocks("自选股", {kPudong});
    ASSERT_TRUE(own.Save());

    EXPECT_EQ(ReadFile(dir / "Data/Group/ZXG.dat.bad"), "an older backup");
    EXPECT_EQ(ReadFile(dir / "Data/Group/ZXG.dat.bad2"), "not a container");
    TCustomStockGroup again(dir.Path());
    // No Load() is called on this object, so finding the group shows that it read the saved file
    // by itself.
    EXPECT_EQ(again.GetGroupStocks("自选股"), std::vector<std::int64_t>{kPudong});

    // A sound file is simply replaced: no backup.
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(std::filesystem::exists(dir / "Data/Group/ZXG.dat.bad3"));
}

TEST(GroupFile, FailedWriteKeepsTheOldFile) {
    TestFolder dir;
    const auto file = dir / "ZXG.dat";
    ASSERT_TRUE(TCustomStockFile::SaveToFile(file, OneGroup()));
    const std::string before = ReadFile(file);

    // Enough keys that even the compressed file outgrows the limit.
    TCustomStockData big{1, {{"big", 20000, {}}}};
    // The cast comes first so that the product is computed in 64 bits; the largest is about 1.66 *
    // 10^13. The keys make 160000 bytes of plain content, spread widely enough not to pack below
    // the limit.
    for (int i = 0; i < 20000; ++i) big.groups[0].keys.push_back(static_cast<std::int64_t>(i) * 7919 * 104729);
    {
        // The inner block ends the limit's lifetime before the file is read back.
        hubtest::FileSizeLimit limit(4096);
        EXPECT_FALSE(TCustomStockFile::SaveToFile(file, big));
    }
    EXPECT_EQ(ReadFile(file), before);
}

TEST(OwnStockGroups, LookUpAndChangeGroupsByName) {
    TestFolder dir;
    TCustomStockGroup own(dir.Path());  // no file yet: no groups
    EXPECT_EQ(own.GetGroupCount(), 0);
    own.SetGroupStocks("B", {1});
    own.SetGroupStocks("A", {2, 3});
    own.SetGroupStocks("C", {});  // no keys: nothing is created
    own.SetGroupStocks("B", {});  // ... and nothing is emptied
    // Names come in the order of creation, not sorted: B was set before A.
    EXPECT_EQ(own.GetGroupNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(own.GetGroupStocks("B"), std::vector<std::int64_t>{1});
    EXPECT_TRUE(own.GetGroupStocks("b").empty());  // names compare as bytes, case included

    own.SetGroupStocks("B", {4});
    EXPECT_EQ(own.GetGroupNames(), (std::vector<std::string>{"B", "A"}));  // replaced in place
    const std::string longName = std::string(50, 'n') + "tail";
    own.SetGroupStocks(longName, {5});
    EXPECT_EQ(own.GetGroupNames().back(), std::string(50, 'n'));
    // The 54-byte name was cut to 50 on storing, yet the full name still finds the group, so a
    // lookup must apply the same cut.
    EXPECT_EQ(own.GetGroupStocks(longName), std::vector<std::int64_t>{5});

    ASSERT_TRUE(own.Save());
    TCustomStockGroup other(dir.Path());
    EXPECT_EQ(other.GetGroupNames(), own.GetGroupNames());
    EXPECT_EQ(other.GetGroupStocks("A"), (std::vector<std::int64_t>{2, 3}));

    // Load without a file keeps the groups held.
    std::filesystem::remove(own.FilePath());
    // Unlike TCustomStockFile::LoadFromFile, which empties its output for a missing file, the
    // group object keeps B, A and the cut long name.
    EXPECT_EQ(other.Load(), GroupFileStatus::Missing);
    EXPECT_EQ(other.GetGroupCount(), 3);
}

}  // namespace
