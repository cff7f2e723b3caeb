// Tests of the compressed container against byte fixtures.
#include "common/PackedStream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <optional>
#include <sstream>

#include "TestFolder.h"

using common::PackLevel;
using platform::Bytes;
using platform::MemoryStream;

namespace {

// 31 characters, which is the 0x1F that opens kContainer. A change of this text needs new
// container bytes too: the length, the deflate data and the checksum in the last four bytes.
const std::string kPlain = "hello, hello, hello, container!";
// kPlain as a container: int32 length 31, then the zlib stream (deflate at level 6).
const Bytes kContainer = {0x1F, 0x00, 0x00, 0x00, 0x78, 0x9C, 0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0xD7, 0x51, 0xC8, 0x40, 0xA1,
                          0x92, 0xF3, 0xF3, 0x4A, 0x12, 0x33, 0xF3, 0x52, 0x8B, 0x14, 0x01, 0xB0, 0x34, 0x0B, 0x05};
// The zlib stream of 999 bytes 'A'.
const Bytes k999A = {0x78, 0x9C, 0x73, 0x74, 0x1C, 0x05, 0xA3, 0x60, 0x14, 0x0C, 0x73, 0x00, 0x00, 0x8B, 0x14, 0xFD, 0xA8};
// The zlib stream of nothing.
const Bytes kEmptyStream = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};

// Takes the head by value, so the shared fixtures stay as they are. The tests use it to put a
// hand-written length before a stream, or stray bytes after one.
Bytes Join(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The count must not exceed the size, or the erase would start before the first byte.
// Cut(kContainer, 6) takes the four checksum bytes and the last two of the deflate data.
Bytes Cut(Bytes bytes, std::size_t count) {
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end());
    return bytes;
}

std::string Text(const MemoryStream& stream) {
    return std::string(stream.Data().begin(), stream.Data().end());
}

// The container read piece by piece, keeping at most `limit` plain bytes.
std::optional<common::TPackedPrefix> Prefix(const Bytes& container, std::size_t limit) {
    // Built from iterators rather than a C string, because the length field holds zero bytes that
    // would end the text early.
    std::istringstream in(std::string(container.begin(), container.end()));
    common::TPackedPrefix prefix;
    // A refusal must also leave no plain bytes behind, so each test that expects nullopt checks
    // this on the way.
    if (!common::UnpackPrefix(in, limit, prefix)) {
        EXPECT_TRUE(prefix.Plain.empty());
        return std::nullopt;
    }
    return prefix;
}

MemoryStream Stream(const std::string& text) {
    return MemoryStream(Bytes(text.begin(), text.end()));
}

// Sends each container through the three ways of unpacking: into another stream, in place, and as
// a prefix. They must agree on the text but not on the position: UnpackStreamTo stops after what
// it wrote, UnpackStream rewinds to 0.
TEST(PackedStream, UnpacksHandMadeContainers) {
    struct Case {
        const char* what;
        Bytes container;
        std::string plain;
    };
    // The length is little-endian: E7 03 00 00 is 0xE7 + 3 × 256 = 999.
    const Case cases[] = {
        {"known stream", kContainer, kPlain},
        {"bytes after the stream are ignored", Join(kContainer, {0xDE, 0xAD}), kPlain},
        {"length 0 with an empty stream", Join({0, 0, 0, 0}, kEmptyStream), ""},
        {"999 bytes", Join({0xE7, 0x03, 0, 0}, k999A), std::string(999, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream dest;
        EXPECT_TRUE(common::UnpackStreamTo(MemoryStream(c.container), dest));
        EXPECT_EQ(Text(dest), c.plain);
        EXPECT_EQ(dest.Position(), c.plain.size());

        MemoryStream inPlace(c.container);
        common::UnpackStream(inPlace);
        EXPECT_EQ(Text(inPlace), c.plain);
        EXPECT_EQ(inPlace.Position(), 0u);

        // Within its limit the start read piece by piece is the whole.
        const auto prefix = Prefix(c.container, c.plain.size());
        // The limit equals the plain size here, the largest prefix that is still the whole. The
        // assertion must stop the test, since the next lines dereference the optional.
        ASSERT_TRUE(prefix);
        EXPECT_EQ(std::string(prefix->Plain.begin(), prefix->Plain.end()), c.plain);
        EXPECT_TRUE(prefix->Whole());
    }
}

TEST(PackedStream, TheStartOfALongerContainerIsReadAlone) {
    const Bytes longer = Join({0xE7, 0x03, 0, 0}, k999A);
    // Past the limit only the start is inflated; the rest, damaged or not, is not read.
    for (const Bytes& container : {longer, Cut(longer, 6)}) {
        // The second container lacks its checksum and the end of its deflate data, yet ten bytes
        // can be had from it. A full unpack would refuse it.
        const auto prefix = Prefix(container, 10);
        ASSERT_TRUE(prefix);
        EXPECT_EQ(std::string(prefix->Plain.begin(), prefix->Plain.end()), std::string(10, 'A'));
        // Comes from the length field, not from counting: 10 bytes are kept while 999 are
        // announced, so Whole() is false.
        EXPECT_EQ(prefix->Announced, 999u);
        EXPECT_FALSE(prefix->Whole());
    }
    // 0xFF starts a deflate block of the reserved type 3, so inflating fails before the ten bytes
    // are there. Damage ahead of the limit counts, unlike damage behind it.
    EXPECT_FALSE(Prefix(Join({0xE7, 0x03, 0, 0}, {0x78, 0x9C, 0xFF, 0xFF}), 10));  // bad zlib data at its start
    // An empty input is a success with nothing in it, whereas the missing file below is a failure.
    const auto empty = Prefix({}, 10);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Plain.empty());
    common::TPackedPrefix missing;
    EXPECT_FALSE(common::LoadPackedFilePrefix("/nonexistent/catas.dat", 10, missing));
}

// Checks what each way of unpacking leaves after a refusal: UnpackStreamTo empties its
// destination, UnpackStream throws and keeps the container bytes, and the prefix reader returns
// nothing.
TEST(PackedStream, DamagedContainersAreRefused) {
    Bytes huge = {0x01, 0x00, 0x00, 0x10};  // 256 MiB + 1
    // Deflate reaches about 1032 to 1 at best, so 256 MiB needs some 254 KiB. With 300 KiB behind
    // the header, the ratio is no ground for refusing this row.
    huge.resize(4 + (300 << 10), 0);        // more than deflate would need for it
    Bytes flippedChecksum = kContainer;
    // One changed bit in the last checksum byte leaves the deflate data whole, so the text
    // inflates correctly and just the final comparison can fail.
    flippedChecksum.back() ^= 1;
    struct Case {
        const char* what;
        Bytes container;
    };
    // The rows announcing 1000 and 998 bracket the true 999, so both too little and too much
    // output must be noticed. 00 00 00 01 announces 16 MiB for a stream of 17 bytes.
    const Case cases[] = {
        {"header cut short", {0x1F, 0x00, 0x00}},
        {"negative length", Join({0xFF, 0xFF, 0xFF, 0xFF}, k999A)},
        {"more than 256 MiB", huge},
        {"far more than the stream could hold", Join({0x00, 0x00, 0x00, 0x01}, k999A)},
        {"announces 1000, inflates to 999", Join({0xE8, 0x03, 0, 0}, k999A)},
        {"announces 998, inflates to 999", Join({0xE6, 0x03, 0, 0}, k999A)},
        {"zlib data cut short", Cut(kContainer, 6)},
        {"checksum damaged", flippedChecksum},
        {"no zlib header", {0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}},
        {"length 0 without a stream", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Old content and a position at its end show that a failure clears both, including bytes
        // that stood before the write position.
        MemoryStream dest(Bytes{1, 2, 3});
        dest.Seek(3);
        EXPECT_FALSE(common::UnpackStreamTo(MemoryStream(c.container), dest));
        EXPECT_TRUE(dest.Empty());
        EXPECT_EQ(dest.Position(), 0u);

        MemoryStream inPlace(c.container);
        EXPECT_THROW(common::UnpackStream(inPlace), common::PackedStreamError);
        EXPECT_EQ(inPlace.Data(), c.container);

        // The limit of 1 MiB lies far past the 999 bytes, so the reader gets to the end of the
        // stream, where a wrong length or checksum shows. With a limit of 10, a cut stream passes,
        // as the test above shows.
        EXPECT_FALSE(Prefix(c.container, 1 << 20));
    }
}

TEST(PackedStream, UnpackWritesAtTheDestinationPosition) {
    MemoryStream dest = Stream("abc");
    dest.Seek(3);
    ASSERT_TRUE(common::UnpackStreamTo(MemoryStream(kContainer), dest));
    EXPECT_EQ(Text(dest), "abc" + kPlain);
    EXPECT_EQ(dest.Position(), 3 + kPlain.size());

    // Starting at 1, the 31 new bytes cover the five old ones and run on past them, so nothing of
    // "bcdef" is left.
    dest = Stream("abcdef");
    dest.Seek(1);
    ASSERT_TRUE(common::UnpackStreamTo(MemoryStream(kContainer), dest));
    EXPECT_EQ(Text(dest), "a" + kPlain);  // overwrites from the position on, like any stream write
}

// An empty source counts as success in both directions, and the destination is emptied rather than
// left alone. Four zero bytes are something else: a header without a stream, which is refused
// above.
TEST(PackedStream, EmptySourceClearsTheDestination) {
    MemoryStream dest = Stream("old");
    EXPECT_TRUE(common::UnpackStreamTo(MemoryStream(), dest));
    EXPECT_TRUE(dest.Empty());

    dest = Stream("old");
    EXPECT_TRUE(common::PackStreamTo(MemoryStream(), dest, PackLevel::Default));
    EXPECT_TRUE(dest.Empty());  // no container at all, not one announcing 0 bytes
}

TEST(PackedStream, PacksLengthAndZlibStreamAtEachLevel) {
    std::string plain;
    // 200 pieces of 12 characters make 2400 bytes, repetitive enough for the compressing levels to
    // get below half.
    for (int i = 0; i < 200; ++i) plain += "600000 " + std::to_string(1000 + i * 7) + ";";
    struct Case {
        PackLevel level;
        std::uint8_t zlibFlags;  // the second header byte names the level class
    };
    // Store and Fastest share the flag byte 0x01, so the first block byte is checked as well to
    // tell them apart.
    for (const auto& c : {Case{PackLevel::Store, 0x01}, Case{PackLevel::Fastest, 0x01}, Case{PackLevel::Default, 0x9C},
                          Case{PackLevel::Best, 0xDA}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // The two bytes in front show that packing writes at the position. They shift the layout:
        // length at 2 to 5, zlib header at 6 and 7, first block at 8.
        MemoryStream dest = Stream("xy");
        dest.Seek(2);
        ASSERT_TRUE(common::PackStreamTo(Stream(plain), dest, c.level));
        const Bytes& out = dest.Data();
        EXPECT_EQ(dest.Position(), out.size());
        ASSERT_GT(out.size(), 8u);
        EXPECT_EQ(out[0], 'x');
        EXPECT_EQ(out[1], 'y');
        platform::ByteReader header(out.data() + 2, 4);
        EXPECT_EQ(header.I32(), static_cast<std::int32_t>(plain.size()));
        EXPECT_EQ(out[6], 0x78);
        EXPECT_EQ(out[7], c.zlibFlags);
        if (c.level == PackLevel::Store) EXPECT_EQ(out[8], 0x01);  // one final stored block
        else EXPECT_LT(out.size(), plain.size() / 2);

        // Inflated with zlib itself and not with UnpackStreamTo, so a mistake shared by packing
        // and unpacking cannot hide. The buffer has exactly the plain size, so longer output would
        // be an error.
        Bytes inflated(plain.size());
        uLongf size = inflated.size();
        ASSERT_EQ(uncompress(inflated.data(), &size, out.data() + 6, out.size() - 6), Z_OK);
        EXPECT_EQ(std::string(inflated.begin(), inflated.end()), plain);
    }
}

TEST(PackedStream, FileRoundTripCreatesFoldersAndReplacesReadOnlyFiles) {
    TestFolder folder;
    const auto file = folder / "Data/His2/SH/600000.day";
    const MemoryStream source = Stream(kPlain);
    ASSERT_TRUE(common::PackStreamToFile(source, file, PackLevel::Default));

    // Loading writes from the position on, so "old" stays in front, but then rewinds to 0, where
    // UnpackStreamTo stays at the end.
    MemoryStream loaded = Stream("old");
    loaded.Seek(3);
    ASSERT_TRUE(common::LoadPackedFile(file, loaded));
    EXPECT_EQ(Text(loaded), "old" + kPlain);
    EXPECT_EQ(loaded.Position(), 0u);

    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    ASSERT_TRUE(common::PackStreamToFile(Stream("new"), file, PackLevel::Default));
    MemoryStream reloaded;
    ASSERT_TRUE(common::LoadPackedFile(file, reloaded));
    EXPECT_EQ(Text(reloaded), "new");

    ASSERT_TRUE(common::PackStreamToFile(MemoryStream(), file, PackLevel::Default));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);  // an empty source gives an empty file
    // The empty file loads as a success and clears the stream, matching how an empty source is
    // packed.
    reloaded = Stream("stale");
    EXPECT_TRUE(common::LoadPackedFile(file, reloaded));
    EXPECT_TRUE(reloaded.Empty());
}

// The two failures differ for the caller: a missing file leaves the destination untouched, a
// damaged one empties it.
TEST(PackedStream, LoadingMissingOrDamagedFiles) {
    TestFolder folder;
    MemoryStream dest = Stream("kept");
    EXPECT_FALSE(common::LoadPackedFile(folder / "missing.dat", dest));
    EXPECT_EQ(Text(dest), "kept");

    WriteFile(folder / "damaged.dat", std::string(kContainer.begin(), kContainer.end() - 3));
    EXPECT_FALSE(common::LoadPackedFile(folder / "damaged.dat", dest));
    EXPECT_TRUE(dest.Empty());
}

TEST(PackedStream, FailedFileWritesKeepTheOldFile) {
    TestFolder folder;
    const auto file = folder / "ZXG.dat";
    ASSERT_TRUE(common::PackStreamToFile(Stream(kPlain), file, PackLevel::Default));
    const std::string before = ReadFile(file);

    // A folder cannot be made where a file stands.
    WriteFile(folder / "blocker", "x");
    EXPECT_FALSE(common::PackStreamToFile(Stream(kPlain), folder / "blocker/sub/a.dat", PackLevel::Default));

    // A write that fails part-way (the file size limit of the process) leaves the old content.
    std::string noise(64 << 10, '\0');
    std::mt19937 random(7);
    for (auto& c : noise) c = static_cast<char>(random());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write return an error instead.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // without privileges.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are restored, so a failed
    // expectation neither runs under the limit nor skips the restoring.
    const bool written = common::PackStreamToFile(Stream(noise), file, PackLevel::Default);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(file), before);
}

}  // namespace
