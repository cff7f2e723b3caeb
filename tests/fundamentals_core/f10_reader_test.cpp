// The header, the version rule, date lists, the body primitives and the class table against byte fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/UnpackedFile.h"
#include "fundamentals/core/F10Reader.h"
#include "fundamentals_core/F10Fixtures.h"

using namespace f10test;
using f10::TF10DateListRec;
using f10::TF10FileHeader;
using f10::TF10Reader;
using f10::TTextField;

namespace {

// A row of a fixed size with a text field inside, as the list layouts have them.
struct TSampleRow {
    std::int32_t Date = 0;
    // One length byte and four characters: the 5 counts the whole field, not the text.
    TTextField<5> Name;
    double Share = 0;
    // The size in the content, 4 + 5 + 8, with no padding. The struct in memory may be larger
    // because of the alignment of the double, so sizeof must not take its place.
    static constexpr std::size_t kSize = 17;
    // The order here is the order in the content; it must change together with the layout.
    static constexpr auto Fields() { return std::tuple{&TSampleRow::Date, &TSampleRow::Name, &TSampleRow::Share}; }
};
VELMORA_RECORD_SIZE(TSampleRow, 17);

// A decoder written the house way, for the header-mismatch rule.
struct TSampleRec {
    std::int32_t Stamp = 0;
    std::string Title;
};
// The class and kind are checked before the first assignment, so a body of another type returns
// with the record as the caller left it. Once the body opens, both fields are assigned even when
// the content has run out, which gives 0 and an empty text.
void LoadSample(std::span<const std::uint8_t> content, TSampleRec& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(7, 14)) return;
    rec.Stamp = in.I32();
    rec.Title = in.Text(5);
}

}  // namespace

TEST(F10Header, NeedsAllElevenBytesAndKeepsTheServerBytes) {
    // Seven server bytes, then version, minor version, class and kind make eleven. The final 0xAA
    // lies past the header and must not disturb it.
    const Bytes file = B({0x46, 0x31, 0x30, 0x00, 0x01, 0x02, 0x03, 2, 1, 15, 23, 0xAA});
    auto header = f10::PeekHeader(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Server, (std::array<std::uint8_t, 7>{0x46, 0x31, 0x30, 0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(header->Version, 2);
    EXPECT_EQ(header->MinorVersion, 1);
    EXPECT_EQ(header->FileClass, 15);
    EXPECT_EQ(header->RecordKind, 23);

    // Ten bytes is the nearest miss: only the kind is absent. Both ways of getting a header must
    // refuse it, and the reader must also record the failure.
    for (std::size_t size : {0u, 1u, 10u}) {
        SCOPED_TRACE(size);
        const std::span<const std::uint8_t> part = std::span(file).first(size);
        EXPECT_FALSE(f10::PeekHeader(part));
        TF10Reader in(part);
        TF10FileHeader h;
        EXPECT_FALSE(in.ReadHeader(h));
        EXPECT_FALSE(in.Ok());
    }
}

TEST(F10Header, VersionRuleComparesTheVersionByte) {
    // The minor number takes no part: 1.255 is still old and 2.0 is already current. Version 3
    // shows that the rule is "at least 2", not "exactly 2".
    struct Case {
        int version, minor;
        bool current;
    } cases[] = {{0, 0, false}, {1, 9, false}, {1, 255, false}, {2, 0, true}, {2, 255, true}, {3, 0, true}};
    for (const auto& c : cases) {
        auto header = f10::PeekHeader(Header(6, 13, c.version, c.minor));
        ASSERT_TRUE(header);
        EXPECT_EQ(f10::IsCurrentVersion(*header), c.current) << c.version << "." << c.minor;
    }
}

TEST(F10DateList, DecodesTheListAndRefusesWhatIsNoDateList) {
    // Stamp 0x01020304, then dates 20071231 and 20070930 written out byte by byte.
    const Bytes twoDates = B({0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 0x3F, 0x43, 0x32, 0x01, 0x12, 0x42, 0x32, 0x01});
    // The expected record is stamp, count and dates. For the count of 65535, the five bytes left
    // hold one whole date and one stray byte, so the stored count becomes 1, the number of dates
    // actually read.
    struct Case {
        const char* name;
        Bytes content;
        TF10DateListRec expected;
    } cases[] = {
        {"two dates", Cat({Header(6, 0), twoDates}), {0x01020304, 2, {20071231, 20070930}}},
        {"class of another module, kind 0", Cat({Header(22, 0), twoDates}), {0x01020304, 2, {20071231, 20070930}}},
        {"kind not 0", Cat({Header(6, 13), twoDates}), {}},
        {"count 0 reads no further", Cat({Header(6, 0), B({9, 0, 0, 0, 0, 0, 0x3F, 0x43, 0x32, 0x01})}), {9, 0, {}}},
        {"count 65535 on a short body", Cat({Header(6, 0), B({1, 0, 0, 0, 0xFF, 0xFF, 0x3F, 0x43, 0x32, 0x01, 0x12})}),
         {1, 1, {20071231}}},
        {"header only", Header(6, 0), {}},
        {"short header", B({0, 0, 0, 0, 0, 0, 0, 2, 0, 6}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF10DateListRec rec{77, 1, {19990101}};  // whatever was held before is cleared
        // Refused content also clears the record. This differs from body decoders such as
        // LoadSample, which leave theirs alone on a mismatch.
        f10::LoadDateList(c.content, rec);
        EXPECT_EQ(rec, c.expected);
    }
}

TEST(F10Reader, TextFieldsClampTheirLengthByteAndStopAtTheEnd) {
    // All fields are 5 bytes wide, so at most 4 characters follow the length. An oversized length
    // is not an error: 255 is cut to 4 and the reader stays good. Only content that ends inside
    // the field makes it fail, and then the characters present are still returned.
    struct Case {
        const char* name;
        Bytes content;
        std::string text;
        bool ok;
    } cases[] = {
        {"length 3 of 4", B({3, 'a', 'b', 'c', 'd'}), "abc", true},
        {"length 255 clamped to n - 1", B({255, 'a', 'b', 'c', 'd'}), "abcd", true},
        {"length 0", B({0, 'a', 'b', 'c', 'd'}), "", true},
        {"field cut by the end", B({4, 'a', 'b'}), "ab", false},
        {"nothing left", B({}), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF10Reader in(c.content);
        EXPECT_EQ(in.Text(5), c.text);
        EXPECT_EQ(in.Ok(), c.ok);
    }
    // Inside a fixed row the field keeps its bytes, and its text is clamped alike.
    const Bytes row = Cat({B({0x01, 0, 0, 0}), B({200, 'w', 'x', 'y', 'z'}), B({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})});
    TF10Reader in(row);
    auto r = in.Read<TSampleRow>();
    // The raw length byte survives in the field; clamping happens when the text is taken. Code
    // that uses Length directly must therefore expect values above 4.
    EXPECT_EQ(r.Name.Length, 200);
    EXPECT_EQ(r.Name.Text(), "wxyz");
    // The double that follows decodes to 1.0 only if the field took its full 5 bytes, whatever its
    // length byte said.
    EXPECT_EQ(r.Share, 1.0);
}

TEST(F10Reader, CountedTextsNeverReachBeyondTheContent) {
    // Unlike fixed fields, a counted text has no width to clamp to, so a length beyond the content
    // is a failure, though the bytes up to the end are kept. A length that is itself cut, two
    // bytes of four, gives an empty text and not a guess from half a number.
    struct Case {
        const char* name;
        Bytes content;
        bool wide;  // UInt32 length, else UInt16
        std::string text;
        bool ok;
    } cases[] = {
        {"length 0 is an empty text", B({0, 0, 0, 0, 'x'}), true, "", true},
        {"three bytes", B({3, 0, 0, 0, 'x', 'y', 'z', 9}), true, "xyz", true},
        {"L = 0xFFFFFFFF on a short body", B({0xFF, 0xFF, 0xFF, 0xFF, 'x', 'y', 'z'}), true, "xyz", false},
        {"UInt16 length", B({2, 0, 'p', 'q', 'r'}), false, "pq", true},
        {"UInt16 length beyond the end", B({0xFF, 0xFF, 'p'}), false, "p", false},
        {"length cut by the end", B({5, 0}), true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF10Reader in(c.content);
        EXPECT_EQ(c.wide ? in.CountedText32() : in.CountedText16(), c.text);
        EXPECT_EQ(in.Ok(), c.ok);
    }
}

TEST(F10Reader, ListsHoldOnlyTheRowsTheContentBacks) {
    // The trailing eight bytes are 0x4059000000000000 in little-endian order, the double 100.0.
    const Bytes row1 = Cat({B({0x3F, 0x43, 0x32, 0x01}), B({2, 'a', 'b', 0, 0}), B({0, 0, 0, 0, 0, 0, 0x59, 0x40})});
    const Bytes row2 = Cat({B({0x12, 0x42, 0x32, 0x01}), B({1, 'c', 0, 0, 0}), B({0, 0, 0, 0, 0, 0, 0, 0})});

    // The extra 7 is a marker: it can be read back only if the list stopped after 2 + 2 * 17 = 36
    // bytes.
    const Bytes twoRows = Cat({U16(2), row1, row2, B({7})});
    TF10Reader two(twoRows);
    auto rows = two.List16<TSampleRow>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, 20071231);
    EXPECT_EQ(rows[0].Name.Text(), "ab");
    EXPECT_EQ(rows[0].Share, 100.0);
    EXPECT_EQ(rows[1].Name.Text(), "c");
    EXPECT_EQ(two.U8(), 7);  // the list ends where its rows end
    EXPECT_TRUE(two.Ok());

    // A UInt32 count: the same rows.
    const Bytes oneRow = Cat({U32(1), row1});
    TF10Reader wide(oneRow);
    EXPECT_EQ(wide.List32<TSampleRow>().size(), 1u);
    EXPECT_TRUE(wide.Ok());

    // Count 65535 on a short body: the one whole row, nothing allocated for the rest, reading stops.
    const Bytes cut = Cat({B({0xFF, 0xFF}), row1, B({1, 2, 3})});
    TF10Reader shortBody(cut);
    // The 20 bytes after the count hold one row of 17 and three left over. The partial row is
    // dropped, and the reader is marked as failed because the count promised more.
    EXPECT_EQ(shortBody.List16<TSampleRow>().size(), 1u);
    EXPECT_FALSE(shortBody.Ok());
    // After a failure further reads return zero, so a decoder can run to its end without checking
    // each step.
    EXPECT_EQ(shortBody.U32(), 0u);

    // Rows read field by field keep only the rows read whole.
    auto readRow = [](TF10Reader& r) { return std::pair{r.I32(), r.CountedText16()}; };
    // Rows one and two are whole, the second with an empty text. The third announces 9 characters
    // but has one, so the reader fails inside it and the row is discarded, although its number and
    // the "y" were readable.
    const Bytes threeRows = Cat({U16(3), B({1, 0, 0, 0, 1, 0, 'x'}), B({2, 0, 0, 0, 0, 0}), B({3, 0, 0, 0, 9, 0, 'y'})});
    TF10Reader varied(threeRows);
    // The row function builds its pair with braces, which guarantees evaluation from left to
    // right: number first, then text. With parentheses the order of the two reads would be
    // unspecified.
    auto pairs = varied.Rows16<std::pair<std::int32_t, std::string>>(readRow);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair<std::int32_t, std::string>{1, "x"}));
    EXPECT_EQ(pairs[1], (std::pair<std::int32_t, std::string>{2, ""}));
    EXPECT_FALSE(varied.Ok());

    const Bytes huge = Cat({U32(0xFFFFFFFF), B({5, 0, 0, 0, 0, 0})});
    TF10Reader hugeCount(huge);
    using Pair = std::pair<std::int32_t, std::string>;
    // Six bytes make one row, 5 with an empty text. The loop must end when the content does and
    // must not reserve space for four billion rows.
    EXPECT_EQ(hugeCount.Rows32<Pair>(readRow).size(), 1u);
}

TEST(F10Reader, ABlockCutShortKeepsItsLeadingFieldsAndZerosTheRest) {
    // Date and Name take 9 of the 12 bytes, leaving 3 for a double that needs 8. Those three are
    // not turned into a partial value.
    const Bytes content = B({0x3F, 0x43, 0x32, 0x01, 3, 'a', 'b', 'c', 0, 0, 0, 0});
    TF10Reader in(content);
    TSampleRow row;
    row.Share = 5;  // replaced by zero: the field was not in the content
    in.Read(row);
    EXPECT_EQ(row.Date, 20071231);
    EXPECT_EQ(row.Name.Text(), "abc");
    EXPECT_EQ(row.Share, 0.0);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.F64(), 0.0);
}

TEST(F10Reader, ABodyOfAnotherClassOrKindLeavesTheRecordUntouched) {
    const Bytes body = Cat({B({5, 0, 0, 0}), B({2, 'o', 'k', 0, 0})});
    // The starting values -1 and "before" differ from what an empty read gives, which separates
    // "not touched" from "read as nothing". A bare header of the right class and kind counts as a
    // match, so it yields 0 and an empty title.
    struct Case {
        const char* name;
        Bytes content;
        std::int32_t stamp;
        std::string title;
    } cases[] = {
        {"matching", Cat({Header(7, 14), body}), 5, "ok"},
        {"another class (a fund file under a stock name)", Cat({Header(22, 14), body}), -1, "before"},
        {"another kind", Cat({Header(7, 16), body}), -1, "before"},
        {"short header", B({0, 0, 0, 0, 0, 0, 0, 2, 0, 7}), -1, "before"},
        {"header only", Header(7, 14), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSampleRec rec{-1, "before"};
        LoadSample(c.content, rec);
        EXPECT_EQ(rec.Stamp, c.stamp);
        EXPECT_EQ(rec.Title, c.title);
    }
}

TEST(F10Container, UnpacksSoundFilesOnly) {
    const Bytes content = Cat({Header(7, 14), B({1, 2, 3})});
    Bytes out;
    EXPECT_TRUE(f10::UnpackF10(Pack(content), out));
    EXPECT_EQ(out, content);

    Bytes damaged = Pack(content);
    damaged.back() ^= 0xFF;  // the stream's checksum
    for (const Bytes& bad : {Bytes{}, damaged, B({3, 0, 0, 0, 1, 2, 3})}) {
        // The buffer is filled before each attempt, so finding it empty shows that the failed
        // unpack cleared it.
        out = B({9});
        EXPECT_FALSE(f10::UnpackF10(bad, out));
        EXPECT_TRUE(out.empty());
    }
}

// A thread's lent buffers: one given back serves the next file without a new allocation; loans
// that nest never share a buffer, so an outer content survives an inner unpack; a damaged file
// lends no content.
TEST(F10Container, LentBuffersAreReusedAndNeverShared) {
    const Bytes outer = Cat({Header(7, 14), Bytes(5000, 0x11)});
    // Class 7 with kind 15 is no known pair in the class table, yet it unpacks: the container step
    // does not judge the header. The differing sizes and fill bytes make any mix-up of the two
    // contents show.
    const Bytes inner = Cat({Header(7, 15), Bytes(6000, 0x22)});
    const Bytes outerPacked = Pack(outer), innerPacked = Pack(inner);
    // Kept only for comparing addresses. The buffer goes back when the block below ends, so the
    // pointer must not be read through afterwards.
    const std::uint8_t* first = nullptr;
    {
        f10::TUnpackedFile file;
        ASSERT_TRUE(file.Unpack(outerPacked));
        first = file.Content().data();
    }
    {
        f10::TUnpackedFile file;
        ASSERT_TRUE(file.Unpack(outerPacked));
        EXPECT_EQ(file.Content().data(), first);
        {
            f10::TUnpackedFile nested;
            ASSERT_TRUE(nested.Unpack(innerPacked));
            EXPECT_NE(nested.Content().data(), file.Content().data());
            EXPECT_TRUE(std::ranges::equal(nested.Content(), inner));
        }
        // Checked after the nested loan has ended, so neither the inner unpack nor its return may
        // have altered the outer content.
        EXPECT_TRUE(std::ranges::equal(file.Content(), outer));
    }
    f10::TUnpackedFile damaged;
    EXPECT_FALSE(damaged.Unpack(B({3, 0, 0, 0, 1, 2, 3})));
    EXPECT_TRUE(damaged.Content().empty());
}

TEST(F10Classes, KindsBelongToOneClassEachInClassOrder) {
    std::set<int> seen;
    int lastClass = -1, lastKind = 0;
    // Classes may repeat from row to row but never go down, and each kind must be higher than the
    // last when it first appears. A kind may come up again later, provided ClassOfKind still gives
    // the class of that row. Kind 0, the date list, is left out because it occurs under several
    // classes.
    for (const auto& row : f10::F10KindFiles()) {
        EXPECT_GE(row.FileClass, lastClass);
        if (row.Kind != 0) {
            if (!seen.contains(row.Kind)) {
                EXPECT_GT(row.Kind, lastKind) << "kind " << int(row.Kind);
                lastKind = row.Kind;
            }
            seen.insert(row.Kind);
            EXPECT_EQ(f10::ClassOfKind(row.Kind), row.FileClass) << "kind " << int(row.Kind);
        }
        // This holds for kind 0 rows too: every class in the table needs at least one folder.
        EXPECT_FALSE(f10::FoldersOfClass(row.FileClass).empty()) << "class " << int(row.FileClass);
        lastClass = row.FileClass;
    }
    // Kind numbers of classes without a reader are unused.
    for (int unused : {29, 64, 68, 70, 85, 95, 103, 105, 107, 112}) EXPECT_FALSE(f10::ClassOfKind(unused)) << unused;

    // Both numbers must fit together. Kind 0 is known for classes 0 and 84 but not for 7, and 15
    // is a kind of some other class. Class and kind are separate number ranges: 70 is unused as a
    // kind, yet class 70 exists and holds kind 84.
    struct Pair {
        int fileClass, kind;
        bool known;
    } pairs[] = {{0, 0, true}, {7, 14, true}, {7, 0, false}, {7, 15, false}, {84, 0, true}, {96, 113, true},
                 {21, 29, false}, {70, 84, true}};
    for (const auto& p : pairs) EXPECT_EQ(f10::IsKnownFile(p.fileClass, p.kind), p.known) << p.fileClass << "/" << p.kind;
    // A class can be spread over several folders, so callers must handle a list and not expect a
    // single path.
    EXPECT_EQ(f10::FoldersOfClass(44).size(), 5u);
    EXPECT_EQ(f10::FoldersOfClass(58), std::vector<std::string_view>{"Debt/QZ/XJQX"});
}
