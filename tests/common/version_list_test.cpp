// Version lists against hand-written byte fixtures of both formats; the legacy migration.
#include "common/VersionList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestFolder.h"
#include "common/PackedStream.h"

using common::TNewReleaseSoft;
using common::TVersionList;
using platform::Bytes;

namespace {

// Writes little-endian. The cast to unsigned comes before the shift, so a negative value gives its
// two's complement bytes: -2 becomes FE FF FF FF.
void Put32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// A length byte, then the text without a terminator. The text must fit its field, 100 or 255
// bytes, or it would run into the next one.
void PutShort(Bytes& bytes, std::size_t at, const std::string& text) {
    bytes[at] = static_cast<std::uint8_t>(text.size());
    std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

// One 468-byte record laid out by hand: name at 0 (length byte + 100), version 101, size 105,
// kind 109, reserved 110 (length byte + 255), zipped 366, target folder 367 (length byte + 100).
Bytes Record(const std::string& name, std::int32_t version, std::int32_t size, std::uint8_t kind,
             const std::string& reserved, std::uint8_t zipped, const std::string& target) {
    Bytes bytes(468, 0);
    PutShort(bytes, 0, name);
    Put32(bytes, 101, version);
    Put32(bytes, 105, size);
    bytes[109] = kind;
    PutShort(bytes, 110, reserved);
    bytes[366] = zipped;
    PutShort(bytes, 367, target);
    return bytes;
}

// One 366-byte legacy record: name, version 101, size 105, then 257 bytes nobody reads.
Bytes LegacyRecord(const std::string& name, std::int32_t version, std::int32_t size) {
    // The filler 0xEE makes a reader that strays into the unused bytes return visibly wrong
    // values. The 101 bytes of the name field are zeroed first.
    Bytes bytes(366, 0xEE);
    std::fill(bytes.begin(), bytes.begin() + 101, 0);
    PutShort(bytes, 0, name);
    Put32(bytes, 101, version);
    Put32(bytes, 105, size);
    return bytes;
}

// The stamp is followed directly by the records. No count is stored, so a reader has to derive it
// from the size.
Bytes Stamped(std::int32_t stamp, std::initializer_list<Bytes> records) {
    Bytes bytes(4, 0);
    Put32(bytes, 0, stamp);
    for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// Goes through the real packer, so the tests of downloaded lists depend on PackStreamTo working.
Bytes Packed(const Bytes& plain) {
    platform::MemoryStream packed;
    EXPECT_TRUE(common::PackStreamTo(platform::MemoryStream(plain), packed, common::PackLevel::Default));
    return packed.Data();
}

// These three are the decoded form of the records in ThreeRecords; change both together. The third
// has a negative version, so the field must be read as signed.
const TNewReleaseSoft kA{"a.dll", 3, 1234, 1, "xy", 0, "System\\"};
const TNewReleaseSoft kB{"b.zip", 7, 99, 0, "", 1, ""};
const TNewReleaseSoft kC{"Pellion", -2, 0, 2, "", 0, "/opt/x/"};

Bytes ThreeRecords(std::int32_t stamp) {
    return Stamped(stamp, {Record("a.dll", 3, 1234, 1, "xy", 0, "System\\"), Record("b.zip", 7, 99, 0, "", 1, ""),
                           Record("Pellion", -2, 0, 2, "", 0, "/opt/x/")});
}

// 4 + 3 × 468 = 1408 bytes. Encoding must give back the same bytes, so the unused part of each
// text field has to be written as zeros, as Record leaves it.
TEST(VersionList, ThreeRecordsUnpackTo1408BytesAndBack) {
    const Bytes plain = ThreeRecords(20240309);
    ASSERT_EQ(plain.size(), 1408u);
    const TVersionList list = common::DecodePlainVersionList(plain);
    EXPECT_EQ(list.Stamp, 20240309);
    EXPECT_EQ(list.Records, (std::vector<TNewReleaseSoft>{kA, kB, kC}));
    EXPECT_EQ(common::EncodeVersionList(list), plain);
}

TEST(VersionList, OnlyWholeRecordsAfterTheStampCount) {
    struct Case {
        const char* what;
        std::size_t tail;
        std::size_t records;
    };
    // The count is (size - 4) / 468, rounded down. For the tail of 464 that is (1872 - 4) / 468 =
    // 3, where dividing the whole size would give 4. The added record of zeros counts although its
    // name is empty.
    const Case cases[] = {
        {"100 trailing bytes (1508 in all)", 100, 3},
        // 4 + 3 × 468 + 464 is 4 × 468 bytes, but the tail after the stamp is no record.
        {"a tail four bytes short of a record", 464, 3},
        {"one more whole record", 468, 4},
    };
    for (const auto& c : cases) {
        Bytes plain = ThreeRecords(1);
        plain.resize(plain.size() + c.tail, 0);
        EXPECT_EQ(common::DecodePlainVersionList(plain).Records.size(), c.records) << c.what;
    }
    const TVersionList stampOnly = common::DecodePlainVersionList(Bytes{0x2A, 0, 0, 0});
    EXPECT_EQ(stampOnly.Stamp, 42);
    EXPECT_TRUE(stampOnly.Records.empty());
    // Too short for a stamp: the plain decoder gives a default list, while DecodeVersionList below
    // gives no value for the same three bytes.
    EXPECT_EQ(common::DecodePlainVersionList(Bytes{1, 2, 3}), TVersionList{});
}

// An empty download is refused although UnpackStreamTo accepts an empty source, so a failed fetch
// can be told from a list without records. The smallest good list is a bare stamp.
TEST(VersionList, ADownloadedListThatIsNotOneIsAFailedFetch) {
    EXPECT_FALSE(common::DecodeVersionList(Bytes{}));
    EXPECT_FALSE(common::DecodeVersionList(Bytes{1, 2, 3, 4, 5, 6, 7, 8}));  // not a container
    EXPECT_FALSE(common::DecodeVersionList(Packed(Bytes{1, 2, 3})));       // shorter than a stamp
    const auto stampOnly = common::DecodeVersionList(Packed(Bytes{7, 0, 0, 0}));
    ASSERT_TRUE(stampOnly);
    EXPECT_EQ(stampOnly->Stamp, 7);
    EXPECT_TRUE(stampOnly->Records.empty());
    const auto full = common::DecodeVersionList(Packed(ThreeRecords(5)));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Records.size(), 3u);
}

// A server list is bounded by what an installation holds; past it the fetch fails, also when the
// container hides a long list behind a few bytes of zlib.
TEST(VersionList, AServerListPastTheBoundIsAFailedFetch) {
    // Builds a list of zeroed records with stamp 9. Zeros pack about a thousandfold, so 100,000
    // records, 46,800,004 plain bytes, shrink to some tens of kilobytes.
    const auto list = [](std::size_t records) {
        Bytes plain(4 + records * common::TNewReleaseSoft::kSize, 0);
        plain[0] = 9;
        return Packed(plain);
    };
    // The bound itself still decodes and one more record does not. The longest list stays below
    // the 256 MiB that a container may announce, so the record bound has to refuse it.
    const struct {
        const char* name;
        Bytes packed;
        std::optional<std::size_t> records;
    } cases[] = {
        {"the most records", list(common::kMaxVersionRecords), common::kMaxVersionRecords},
        {"one record more", list(common::kMaxVersionRecords + 1), std::nullopt},
        {"100,000 records in a few bytes", list(100'000), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = common::DecodeVersionList(c.packed);
        EXPECT_EQ(decoded ? std::optional(decoded->Records.size()) : std::nullopt, c.records) << c.name;
    }
    // A container that announces more than the bound is refused on its header alone.
    Bytes announced = list(1);
    // Little-endian 0x0D200000, which is 220,200,960 bytes and again under the container's own
    // limit. The stream behind it still holds a single record.
    announced[0] = 0, announced[1] = 0, announced[2] = 0x20, announced[3] = 0x0D;  // 210 MB
    EXPECT_FALSE(common::DecodeVersionList(announced));
}

// Reading the installed list, which does not exist yet, finds FileV.Dat in the same folder,
// converts it, writes the new file and removes the old one. Fields the legacy format lacks get
// fixed values: kind 2, empty texts, not zipped.
TEST(VersionList, TheLegacyListIsTakenOverOnce) {
    TestFolder folder;
    const auto installed = folder / "System/FileV2.Dat";
    const auto legacy = folder / "System/FileV.Dat";
    const Bytes plain = Stamped(77, {LegacyRecord("a.dll", 3, 1000), LegacyRecord("b.exe", 5, 2000)});
    const Bytes packed = Packed(plain);
    WriteFile(legacy, std::string(packed.begin(), packed.end()));

    const TVersionList list = common::ReadLocalVersionList(installed);
    const TVersionList expected{77, {{"a.dll", 3, 1000, 2, "", 0, ""}, {"b.exe", 5, 2000, 2, "", 0, ""}}};
    EXPECT_EQ(list, expected);
    EXPECT_FALSE(std::filesystem::exists(legacy));
    // Read again with the plain file reader, which shows that the converted list reached the disk
    // and was not merely returned.
    EXPECT_EQ(common::ReadVersionListFile(installed), expected);
}

// Writing an empty list returns false and keeps the stored one, stamp included: 9 stays and 10 is
// not taken. Readers get an empty list for a missing or damaged file, so they cannot tell the two
// apart.
TEST(VersionList, WritingNoRecordsLeavesTheFileAsItWas) {
    TestFolder folder;
    const auto file = folder / "System/FileV2.Dat";
    ASSERT_TRUE(common::WriteLocalVersionList(file, {9, {kA}}));
    const std::string before = ReadFile(file);
    EXPECT_FALSE(common::WriteLocalVersionList(file, {10, {}}));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(common::ReadVersionListFile(file), (TVersionList{9, {kA}}));
    // Missing or damaged: an empty list.
    EXPECT_EQ(common::ReadVersionListFile(folder / "none.Dat"), TVersionList{});
    WriteFile(folder / "bad.Dat", "not a list");
    EXPECT_EQ(common::ReadLocalVersionList(folder / "bad.Dat"), TVersionList{});
}

// Names are compared by case and over their full length, in finding and in merging alike.
TEST(VersionList, NamesMatchExactly) {
    const std::vector<TNewReleaseSoft> records{kA, kB};
    EXPECT_FALSE(common::FindVersionRecord(records, "A.DLL"));
    EXPECT_FALSE(common::FindVersionRecord(records, "a.dl"));
    ASSERT_TRUE(common::FindVersionRecord(records, "b.zip"));
    EXPECT_EQ(common::FindVersionRecord(records, "b.zip")->Version, 7);

    std::vector<TNewReleaseSoft> merged = records;
    // A new name is appended, while a known one is replaced in its place: b.zip stays at index 1
    // and A.DLL lands at index 2.
    common::MergeVersionRecord(merged, {"A.DLL", 9, 1, 0, "", 0, ""});  // another file
    common::MergeVersionRecord(merged, {"b.zip", 8, 1, 0, "", 0, ""});  // replaces b.zip
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], kA);
    EXPECT_EQ(merged[1].Version, 8);
    EXPECT_EQ(merged[2].FileName, "A.DLL");
}

}  // namespace
