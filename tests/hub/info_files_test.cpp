// Tests of the info-mine, instant-message, news, private-placement and web-service file readers
// against hand-written fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "hub/ByteFixture.h"
#include "hub/HubTestSupport.h"
#include "platform/GbText.h"
#include "quote/hub/DateTimeText.h"
#include "quote/hub/info/InstantMessages.h"
#include "quote/hub/info/NewsHeadlines.h"
#include "quote/hub/info/PrivatePlacementFiles.h"
#include "quote/hub/info/WebPages.h"
#include "quote/hub/store/InfoMines.h"

using namespace velmora;
using hubtest::ByteFixture;
using hubtest::I32;
using hubtest::Join;
using hubtest::Zeros;

namespace {

platform::Bytes F64(double v) {
    platform::Bytes b;
    platform::ByteWriter(b).F64(v);
    return b;
}
platform::Bytes Raw(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }
// A short-string field: length byte, the text, zeros up to `capacity`.
platform::Bytes Short(std::string_view text, std::size_t capacity) {
    // The unsigned subtraction wraps for text longer than capacity, so callers must pass text that
    // fits. Short("Open", 200) gives the byte 4, four letters and 196 zeros, 201 bytes in all.
    return Join({{static_cast<std::uint8_t>(text.size())}, Raw(text), Zeros(capacity - text.size())});
}
platform::MemoryStream Packed(const platform::Bytes& plain) {
    platform::MemoryStream packed;
    // This helper returns a value, so it has to use EXPECT_TRUE; the ASSERT macros work only in
    // functions returning void. After a packing failure the test therefore goes on with whatever
    // the stream holds.
    EXPECT_TRUE(common::PackStreamTo(platform::MemoryStream(plain), packed, common::PackLevel::Default));
    return packed;
}
// The result is dereferenced unchecked, so pass real dates and times only.
TDateTime At(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0) { return *EncodeDateTime(y, m, d, hh, nn, ss); }

// --- Date-time texts -----------------------------------------------------------------------------

TEST(DateTimeText, ParsesTheSystemFormatOnly) {
    struct Case {
        const char* text;
        std::optional<TDateTime> value;
    };
    // Seconds, or the whole time, may be left out and count as zero; slashes, single digits and
    // outer blanks are accepted. Impossible days, hour 24, a T separator, day-first order and
    // trailing text are refused. The text for day 0 must give the value 0.0, which is why failure
    // is reported as an empty optional and not as zero.
    const Case cases[] = {
        {"2026-12-14 09:30:00", At(2026, 12, 14, 9, 30)},
        {"2026-12-14 09:30", At(2026, 12, 14, 9, 30)},
        {"2026/1/5 7:05:09", At(2026, 1, 5, 7, 5, 9)},
        {"  2026-12-14  ", At(2026, 12, 14)},
        {"1899-12-30 00:00:00", 0.0},
        {"2026-02-30 10:00:00", std::nullopt},
        {"2026-12-14 24:00:00", std::nullopt},
        {"2026-12-14T09:30:00", std::nullopt},
        {"14.12.2026", std::nullopt},
        {"", std::nullopt},
        {"2026-12-14 09:30:00 x", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseDateTime(c.text);
        // Stops the test when one side has a value and the other has none, so the comparison below
        // can dereference both once got is set.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.value, 1e-9) << c.text;
        }
    }
    // 2026-12-14 is day 46370 after 1899-12-30; 12:00 is half a day.
    EXPECT_DOUBLE_EQ(At(2026, 12, 14, 12), 46370.5);
    // Single-digit hours, minutes and seconds are padded to two places. The time 23:59:59 is the
    // fraction 86399/86400, which has no exact binary form, so a formatter that simply cut the
    // fraction could print a second too few.
    EXPECT_EQ(FormatDateTime(At(2026, 12, 14, 9, 5, 7)), "2026-12-14 09:05:07");
    EXPECT_EQ(FormatDateTime(At(2026, 12, 14, 23, 59, 59)), "2026-12-14 23:59:59");
}

// --- Info mines ----------------------------------------------------------------------------------

TEST(InfoMineFiles, BasePathReplacesTheLastFolderName) {
    // The host and port stay as they are, and the last folder becomes NewsMineA whatever it was
    // called. Both folder names used here are eight letters long.
    EXPECT_EQ(TNewsMineFile::BasePath("http://127.0.0.1:27580/NewsMine/"), "http://127.0.0.1:27580/NewsMineA/");
    EXPECT_EQ(TNewsMineFile::BasePath("http://info.test/abcdefgh/"), "http://info.test/NewsMineA/");
    EXPECT_EQ(TNewsMineFile::CategoryPath("http://h/NewsMineA/", 5), "http://h/NewsMineA/XGYB/");
    EXPECT_EQ(TNewsMineFile::CategoryPath("http://h/NewsMineA/", 8), "http://h/NewsMineA/HGSJ/");
    // A number without a folder of its own, such as 9, gives the base path back unchanged.
    EXPECT_EQ(TNewsMineFile::CategoryPath("http://h/NewsMineA/", 9), "http://h/NewsMineA/");
    // The flag alone decides between the two results: the same six digits stand for different
    // securities, so the caller has to say which one it means.
    EXPECT_EQ(MineCodeText("000001", true), "1A0001");
    EXPECT_EQ(MineCodeText("000001", false), "000001");
}

TEST(InfoMineFiles, IndexFileCases) {
    const TDateTime today = At(2026, 12, 14);
    const std::int32_t day = DayNumber(today);
    const std::string base = "http://h/NewsMineA/";
    // After the code and the count, each group takes three lines: date-time, address and title.
    // One group falls on today and one three days earlier, so each switch can be seen to drop
    // exactly one of them.
    const std::string twoGroups =
        "600000\r\n2\r\n2026-12-14 10:00:00\r\na.html\r\nToday's\r\n2026-12-11 15:30:00\r\nb.html\r\nEarlier\r\n";
    struct Case {
        const char* what;
        std::string text;
        TMineCategoryFilter filter;
        bool parsed;
        std::vector<std::string> titles;  // of the entries added, in order
        std::string code;
    };
    // The first flag admits entries of earlier days, the second those of the given day. With
    // minuteOnly the group of 12-14 stays and that of 12-11 goes; historyOnly does the reverse.
    const TMineCategoryFilter both{true, true, day}, minuteOnly{false, true, day}, historyOnly{true, false, day};
    // The count is only an upper limit here: reading ends with the text, so 5 announced groups
    // with one present give one entry. A negative count reads no group yet still counts as parsed.
    // A bad date costs just its own three lines, and the next group is read normally. Without a
    // readable count there is no result at all.
    const Case cases[] = {
        {"both switches", twoGroups, both, true, {"Today's", "Earlier"}, "600000"},
        {"minute chart only drops the earlier days", twoGroups, minuteOnly, true, {"Today's"}, "600000"},
        {"K-line chart only drops today", twoGroups, historyOnly, true, {"Earlier"}, "600000"},
        {"line ends LF", "600000\n1\n2026-12-14 10:00:00\na.html\nT\n", both, true, {"T"}, "600000"},
        {"count larger than the groups present", "600000\r\n5\r\n2026-12-14 10:00\r\na.html\r\nOnly\r\n", both, true,
         {"Only"}, "600000"},
        {"a huge count reads what is there", "600000\r\n2147483647\r\n2026-12-14 10:00\r\na\r\nT\r\n", both, true,
         {"T"}, "600000"},
        {"negative count", "600000\r\n-3\r\n2026-12-14 10:00\r\na\r\nT\r\n", both, true, {}, "600000"},
        {"an unreadable date skips its group",
         "600000\r\n2\r\nyesterday\r\na\r\nBad\r\n2026-12-14 11:00\r\nb\r\nGood\r\n", both, true, {"Good"}, "600000"},
        {"a cut last group is skipped", "600000\r\n2\r\n2026-12-14 10:00\r\na\r\nT\r\n2026-12-14 11:00\r\nb\r\n", both,
         true, {"T"}, "600000"},
        {"code cut to ten characters", "ABCDEFGHIJKL\r\n0\r\n", both, true, {}, "ABCDEFGHIJ"},
        {"count not a number", "600000\r\nmany\r\n2026-12-14 10:00\r\na\r\nT\r\n", both, false, {}, ""},
        {"no count line", "600000\r\n", both, false, {}, ""},
        {"empty file", "", both, false, {}, ""},
    };
    // An index that already holds one entry of category 2. The same object goes into each case, so
    // the expected sizes also show that parsing returns a new index and leaves its input alone.
    TNewsMineDateIndexItem held;
    held.code = "600000";
    held.entries.Replace({{2, At(2026, 12, 1), "Other category", "x"}});
    held.count = 1;
    held.categories.set(2);
    for (const Case& c : cases) {
        const auto got = TNewsMineFile::ParseDateIndex(c.text, 1, held, c.filter, base);
        ASSERT_EQ(got.has_value(), c.parsed) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->code, c.code) << c.what;
        // The category is marked even when no entry was added, as with the negative count. This
        // lets a caller tell a list that was read and found empty from one that was not read.
        EXPECT_TRUE(got->categories.test(1)) << c.what;
        EXPECT_TRUE(got->categories.test(2)) << c.what;
        // The new entries are appended to the held one. With both switches on that makes 1 + 2 = 3
        // entries, and the stored count has to agree.
        ASSERT_EQ(got->entries.Size(), 1 + c.titles.size()) << c.what;
        EXPECT_EQ(got->count, static_cast<std::int32_t>(1 + c.titles.size())) << c.what;
        EXPECT_EQ(got->entries[0].title, "Other category") << c.what;
        // Index 0 is the held entry, so the entries added in this case start at 1.
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(got->entries[i + 1].title, c.titles[i]) << c.what;
            EXPECT_EQ(got->entries[i + 1].category, 1) << c.what;
        }
    }
    // With an empty index passed in, the parsed entries start at 0.
    const auto two = TNewsMineFile::ParseDateIndex(twoGroups, 1, {}, both, base);
    ASSERT_TRUE(two);
    // The file gives only a.html; the stored address puts the base path and the folder of category
    // 1 in front of it.
    EXPECT_EQ(two->entries[0].address, "http://h/NewsMineA/GG/a.html");
    EXPECT_DOUBLE_EQ(two->entries[1].dateTime, At(2026, 12, 11, 15, 30));
    // A category counts as held only if its mark is set and the index belongs to the code asked
    // for. The next two lines break one condition each.
    EXPECT_TRUE(TNewsMineFile::HasCategory(*two, 1, "600000"));
    EXPECT_FALSE(TNewsMineFile::HasCategory(*two, 2, "600000"));
    EXPECT_FALSE(TNewsMineFile::HasCategory(*two, 1, "600001"));
}

TEST(InfoMineFiles, AFailedParseClearsTheCategoryButKeepsItsEntries) {
    TNewsMineDateIndexItem index;
    index.code = "600000";
    // Starts at -1 so that the 0 expected below must have been written by the call.
    index.count = -1;
    index.categories.set(1).set(3);
    index.entries.Replace({{1, 46000.5, "a", "x"}, {3, 46001.5, "b", "y"}});
    // The second line is no number, so the parse of category 1 fails. The failure clears the code,
    // the count and the mark of category 1, while category 3 stays marked.
    TNewsMineFile::SafeParseDateIndex("600000\r\nnot a count\r\n", index, 1, {true, true, 46370}, "b/");
    EXPECT_EQ(index.code, "");
    EXPECT_EQ(index.count, 0);
    EXPECT_FALSE(index.categories.test(1));
    EXPECT_TRUE(index.categories.test(3));
    // The entries outlive the failure although count is now 0, so the two need not agree
    // afterwards. The entry of the failed category gets date 0; the one of category 3 keeps its
    // own.
    ASSERT_EQ(index.entries.Size(), 2u);
    EXPECT_EQ(index.entries[0].dateTime, 0);
    EXPECT_EQ(index.entries[1].dateTime, 46001.5);
}

// A list file's plain content: code, count, then per item three short strings, text length,
// text, number and date-time.
platform::Bytes MineItem(std::int32_t textLength, std::string_view text) {
    // The length is passed apart from the text so that a case can announce more bytes than follow.
    // The three short strings take 201 + 101 + 21 = 323 bytes; with a five-byte text the item is
    // 323 + 4 + 5 + 4 + 8 = 344 bytes.
    return Join({Short("Title", 200), Short("Source", 100), Short("GG", 20), I32(textLength), Raw(text), I32(42),
                 F64(46370.25)});
}

TEST(InfoMineFiles, ListFileCases) {
    struct Case {
        const char* what;
        platform::Bytes plain;
        int items;  // -1: the record is empty
    };
    // Unlike the index file, a list file is taken whole or not at all: with 3 items announced and
    // one present, even the complete item is dropped. A negative text length is no failure, and
    // the number and date-time are read right after it. In the cut case, 1048575 bytes are
    // announced but only 3 + 4 + 8 = 15 follow.
    const Case cases[] = {
        {"two items", Join({Short("600000", 10), I32(2), MineItem(5, "Hello"), MineItem(0, "")}), 2},
        {"negative text length reads no text", Join({Short("600000", 10), I32(1), MineItem(-4, "")}), 1},
        {"text of 1 MiB empties the record", Join({Short("600000", 10), I32(1), MineItem(1048576, "")}), -1},
        {"text cut short", Join({Short("600000", 10), I32(1), MineItem(1048575, "abc")}), -1},
        {"count beyond the items", Join({Short("600000", 10), I32(3), MineItem(1, "x")}), -1},
        {"huge count", Join({Short("600000", 10), I32(0x7FFFFFFF), MineItem(1, "x")}), -1},
        {"only the code", Short("600000", 10), -1},
    };
    for (const Case& c : cases) {
        platform::MemoryStream packed = Packed(c.plain);
        const TNewsMine mine = TNewsMineFile::LoadFromStream(packed);
        if (c.items < 0) {
            // Comparing with a default record shows that the code, which was read before the
            // failure, is dropped too.
            EXPECT_EQ(mine, TNewsMine{}) << c.what;
            continue;
        }
        EXPECT_EQ(mine.code, "600000") << c.what;
        ASSERT_EQ(mine.items.Size(), static_cast<std::size_t>(c.items)) << c.what;
        EXPECT_EQ(mine.items[0].text200, "Title") << c.what;
        EXPECT_EQ(mine.items[0].text100, "Source") << c.what;
        EXPECT_EQ(mine.items[0].text20, "GG") << c.what;
        EXPECT_EQ(mine.items[0].number, 42) << c.what;
        EXPECT_DOUBLE_EQ(mine.items[0].dateTime, 46370.25) << c.what;
    }
    platform::MemoryStream two = Packed(cases[0].plain);
    EXPECT_EQ(TNewsMineFile::LoadFromStream(two).items[0].body, "Hello");
    // Not a container, and a missing file.
    platform::MemoryStream junk(Raw("not packed at all"));
    // Data that cannot be unpacked and a missing file give the same empty record, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(TNewsMineFile::LoadFromStream(junk), TNewsMine{});
    EXPECT_EQ(TNewsMineFile::LoadFromFile("/nonexistent/600000MineList.dat"), TNewsMine{});
}

// --- Instant messages ----------------------------------------------------------------------------

// Two messages as the list files hold them: id, title field (201 bytes), text length, text,
// date-time, read flag.
platform::Bytes TwoMessages() {
    // The second message has text length 0, so its date-time follows the length directly. Its read
    // flag is 1, which shows that the flag is stored per message.
    return Join({I32(2),
                 I32(7), Short("Open", 200), I32(5), Raw("Hello"), F64(46370.375), {0},
                 I32(9), Short("Close", 200), I32(0), F64(46370.625), {1}});
}

TEST(InstantMessageFiles, ListFileMatchesTheLayout) {
    const auto list = TJSXXFile::Decode(TwoMessages());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->messages[0], (TJSXXInfo{7, "Open", "Hello", 46370.375, 0}));
    EXPECT_EQ(list->messages[1], (TJSXXInfo{9, "Close", "", 46370.625, 1}));
    // Encoding must reproduce the fixture byte for byte, including the zeros that fill the unused
    // part of each title field.
    EXPECT_EQ(TJSXXFile::Encode(*list), TwoMessages());
    // Byte offsets of the first message: id at 4, title length at 8, text length at 209.
    const ByteFixture written(TJSXXFile::Encode(*list));
    // The count takes bytes 0 to 3 and the id bytes 4 to 7. The title field begins at 8 and is 201
    // bytes long, which puts the text length at 8 + 201 = 209.
    EXPECT_EQ(written.GetI32(4), 7);
    EXPECT_EQ(written.GetU8(8), 4);
    EXPECT_EQ(written.GetI32(209), 5);
    // A message without text takes 218 bytes, so the file has 4 + 2 * 218 + 5 = 445 bytes; the 5
    // is the text Hello.
    EXPECT_EQ(written.Size(), 4u + 2 * (4 + 201 + 4 + 8 + 1) + 5);
}

TEST(InstantMessageFiles, DamagedListsAreRefused) {
    struct Case {
        const char* what;
        platform::Bytes plain;
    };
    // One bad message refuses the whole list: where 3 are announced and one complete message is
    // present, that one is not returned either. The last case has two bytes where the count needs
    // four.
    const Case cases[] = {
        {"text over 16 MiB", Join({I32(1), I32(1), Short("T", 200), I32(16 * 1024 * 1024 + 1), Raw("abc")})},
        {"text cut short", Join({I32(1), I32(1), Short("T", 200), I32(10), Raw("abc")})},
        {"count beyond the messages", Join({I32(3), I32(1), Short("T", 200), I32(0), F64(1), {0}})},
        {"negative count", I32(-1)},
        {"no count", {1, 2}},
    };
    for (const Case& c : cases) EXPECT_FALSE(TJSXXFile::Decode(c.plain)) << c.what;
    // Decode takes plain bytes while LoadFromStream expects them packed, hence the packing in the
    // next line.
    EXPECT_FALSE(TJSXXFile::LoadFromStream(platform::MemoryStream(Raw("junk"))));
    EXPECT_TRUE(TJSXXFile::LoadFromStream(Packed(TwoMessages())));
}

TEST(InstantMessageFiles, FilesRoundTripAndMissingFilesChangeNothing) {
    TestFolder dir;
    const auto file = dir.Path() / "Data/IM/181TodayjsxxList.dat";
    TJSXX list = *TJSXXFile::Decode(TwoMessages());
    ASSERT_TRUE(TJSXXFile::SaveToFile(file, list));  // creates the folder
    TJSXX back;
    ASSERT_TRUE(TJSXXFile::LoadFromFile(file, back));
    EXPECT_EQ(back, list);
    // LoadFromFile fills the list it is given only on success, so a caller may pass the list it
    // already holds and lose nothing on a failure. Both a missing and a damaged file are tried on
    // the same list.
    TJSXX untouched = list;
    EXPECT_FALSE(TJSXXFile::LoadFromFile(dir.Path() / "missing.dat", untouched));
    EXPECT_EQ(untouched, list);
    WriteFile(file, "damaged");
    EXPECT_FALSE(TJSXXFile::LoadFromFile(file, untouched));
    EXPECT_EQ(untouched, list);
}

TEST(InstantMessageFiles, StampFileCases) {
    TestFolder dir;
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nothing: no file
        std::optional<TDateTime> stamp;      // nothing: the current date and time
    };
    // Only the first line is looked at: a blank one gives the current time even though a proper
    // stamp follows it. Anything unreadable falls back to the current time and is not reported as
    // an error.
    const Case cases[] = {
        {"stamped", "2026-12-14 15:05:00\r\nmore\r\n", At(2026, 12, 14, 15, 5)},
        {"no line end", "2026-12-14 15:05:00", At(2026, 12, 14, 15, 5)},
        {"missing file", std::nullopt, std::nullopt},
        {"blank first line", "\r\n2026-12-14 15:05:00\r\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"not a date", "soon\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto file = dir.Path() / "181update.txt";
        // All cases share one file name, so without the removal the missing-file case would read
        // the stamp left by the case before it.
        std::filesystem::remove(file);
        if (c.content) WriteFile(file, *c.content);
        // Taken before the read, so that a fallback result must lie between this moment and the
        // one after the read.
        const TDateTime before = NowDateTime();
        const TDateTime got = TJSXXFile::ReadStampFile(file);
        if (c.stamp) {
            EXPECT_DOUBLE_EQ(got, *c.stamp) << c.what;
        } else {
            // Dates count in days, so 1.0 / 86400 is one second of slack on either side.
            EXPECT_GE(got, before - 1.0 / 86400) << c.what;
            EXPECT_LE(got, NowDateTime() + 1.0 / 86400) << c.what;
        }
    }
}

TEST(InstantMessageFiles, MergeKeepsReadFlagsAndAnnouncesNewMessagesInOrder) {
    TJSXX held;
    // The fields are id, title, text, date-time and read flag; message 1 has been read, message 2
    // has not.
    held.messages = {{1, "a", "", 1, 1}, {2, "b", "", 2, 0}};
    TJSXX incoming;
    // Message 1 arrives unread, and the new message 3 stands between two known ones. The merge
    // must restore the mark of 1 from the held list and announce 3 and 4 in the order they arrive.
    incoming.messages = {{1, "a", "", 1, 0}, {3, "c", "", 3, 0}, {2, "b", "", 2, 0}, {4, "d", "", 4, 0}};
    const TTodayMerge merge = MergeTodayMessages(held, incoming);
    ASSERT_EQ(merge.list.Count(), 4);
    EXPECT_EQ(merge.list.messages[0].read, 1);
    EXPECT_EQ(merge.list.messages[2].read, 0);
    ASSERT_EQ(merge.announced.size(), 2u);
    EXPECT_EQ(merge.announced[0].id, 3);
    EXPECT_EQ(merge.announced[1].id, 4);
    const TMessageCounters counts = CountMessages(merge.list);
    EXPECT_EQ(counts.total, 4);
    // Four messages less the restored mark of message 1 leave three unread.
    EXPECT_EQ(counts.unread, 3);
}

// --- News headlines ------------------------------------------------------------------------------

TEST(NewsList, HeadlineCases) {
    // The current time is passed in, so the choice between the short and the dated prefix does not
    // depend on the day the test runs.
    const TDateTime now = At(2026, 12, 14, 14, 0);
    struct Case {
        const char* what;
        std::string text;
        std::vector<TNewsHeadline> headlines;
    };
    // The text is split at the bars. The first piece yields no headline; after it, three pieces
    // each give link, time and title. Seven pieces are 1 + 2 * 3 and give two headlines, while
    // with six the second group lacks its title and is dropped. A time of today shows as hour and
    // minute, another day adds month and day, and an unreadable time counts as now instead of
    // costing the group.
    const Case cases[] = {
        {"one group at 09:30 today", "News|http://a/1|2026-12-14 09:30:00| Rates held ",
         {{"[09:30]Rates held", "http://a/1"}}},
        {"four lines give one", "x|l1|2026-12-14 09:30|t1", {{"[09:30]t1", "l1"}}},
        {"six lines still one", "x|l1|2026-12-14 09:30|t1|l2|2026-12-14 10:00", {{"[09:30]t1", "l1"}}},
        {"seven lines give two", "x|l1|2026-12-14 09:30|t1|l2|2026-12-14 10:00|t2",
         {{"[09:30]t1", "l1"}, {"[10:00]t2", "l2"}}},
        {"another day shows its date", "x|l1|2026-12-11 16:45:00|t1", {{"[12-11 16:45]t1", "l1"}}},
        {"an unreadable time is now", "x|l1|whenever|t1", {{"[14:00]t1", "l1"}}},
        {"line ends are removed first", "x\r\n|l1|2026-12-14\r\n 09:30|t\r\n1|\r\n", {{"[09:30]t1", "l1"}}},
        {"three lines give none", "x|l1|2026-12-14 09:30", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNewsList(c.text, now), c.headlines) << c.what;
}

// --- Private placement ---------------------------------------------------------------------------

TEST(PrivatePlacementFiles, StatFileMatchesTheLayout) {
    // One investor with one 40-byte holding.
    ByteFixture item(40);
    // The numbers are byte offsets. The name has its length at 8 and its letters from 9. The
    // one-byte fields at 28 and 36 are each followed by three bytes that this fixture does not
    // set, so the float after the first one starts at 32.
    item.I32(0, 20260930).I32(4, 600000).U8(8, 4).Text(9, "DTYH").F32(20, 1.5e6f).F32(24, 2.25f).U8(28, 1)
        .F32(32, 5e4f).U8(36, 3);
    const platform::Bytes plain = Join({I32(1), Short("Fund A", 50), I32(1), item.Bytes()});
    const auto list = TPrivatePlacementFile::DecodeList(plain);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries[0].name, "Fund A");
    ASSERT_EQ(list->entries[0].items.size(), 1u);
    EXPECT_EQ(list->entries[0].items[0], (TPrivatePlacementHolding{20260930, 600000, "DTYH", 1.5e6f, 2.25f, 1, 5e4f, 3}));
    EXPECT_EQ(TPrivatePlacementFile::EncodeList(*list), plain);
    // Here two holdings are announced but the bytes of one follow, and below the count is
    // negative. Both refuse the whole list.
    EXPECT_FALSE(TPrivatePlacementFile::DecodeList(Join({I32(1), Short("Fund A", 50), I32(2), item.Bytes()})));
    EXPECT_FALSE(TPrivatePlacementFile::DecodeList(Join({I32(1), Short("Fund A", 50), I32(-1)})));
}

TEST(PrivatePlacementFiles, PlacementFileMatchesTheLayout) {
    ByteFixture item(72);
    // Here the security code is text, with its length at 0, whereas the stat file stores it as a
    // number. Its six characters end just before the length byte of the name at 7.
    item.U8(0, 6).Text(1, "600000").U8(7, 4).Text(8, "DTYH").F32(60, 2e6f).F32(64, 1.75f).F32(68, 880.0f);
    // The holding count is a single byte here, against four bytes in the stat file. Fund B has a
    // count of 0, so nothing follows it, and its negative value must survive unchanged.
    const platform::Bytes plain = Join({I32(2), Short("Fund A", 50), I32(15200), {1}, item.Bytes(),
                                        Short("Fund B", 50), I32(-3), {0}});
    const auto placement = TPrivatePlacementFile::DecodePlacement(plain);
    ASSERT_TRUE(placement);
    ASSERT_EQ(placement->entries.size(), 2u);
    EXPECT_EQ(placement->entries[0].name, "Fund A");
    EXPECT_EQ(placement->entries[0].value, 15200);
    ASSERT_EQ(placement->entries[0].items.size(), 1u);
    EXPECT_EQ(placement->entries[0].items[0], (TPrivatePlacementStock{"600000", "DTYH", 2e6f, 1.75f, 880.0f}));
    EXPECT_EQ(placement->entries[1].value, -3);
    EXPECT_TRUE(placement->entries[1].items.empty());
    EXPECT_EQ(TPrivatePlacementFile::EncodePlacement(*placement), plain);
    // The count byte says 2 but only one 72-byte record follows.
    EXPECT_FALSE(TPrivatePlacementFile::DecodePlacement(Join({I32(1), Short("Fund A", 50), I32(0), {2}, item.Bytes()})));
    // The two names differ only in the case of the extension, which matters wherever file names or
    // web paths are case-sensitive, so neither can stand in for the other.
    EXPECT_EQ(PrivatePlacementServerName(TPrivatePlacementFileKind::Stock), "PrivatePlacementStock.Dat");
    EXPECT_EQ(PrivatePlacementSavedName(TPrivatePlacementFileKind::Stock), "PrivatePlacementStock.dat");
}

// --- Web services --------------------------------------------------------------------------------

TEST(WebServicePages, AddOnPageCases) {
    struct Case {
        const char* what;
        std::string page;
        std::string list;
    };
    const Case cases[] = {
        {"no exe", "<a href=http://h/f/readme.txt>readme</a>", ""},
        {"two programs", "<a href=http://h/f/A.exe>A.exe</a><br><a href=http://h/f/B.exe>B.exe</a>", "A.exe,B.exe"},
        {"names from UTF-8", "<a href=http://h/f/行情.exe>x</a>", platform::Utf8ToGb("行情.exe")},
        {"a link without an address", "<a href=/f/A.exe>A</a><a href=http://h/f/B.exe>B</a>", "B.exe"},
        {"text after the last exe is not read", "<a href=http://h/A.exe>A</a><a href=http://h/notes.txt>n</a>",
         "A.exe"},
        {"no link", "setup.exe is ready", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAddOnList(c.page), c.list) << c.what;
}

TEST(WebServicePages, TokenAndCredit) {
    // The characters +, / and = come through as they are; encoding them is left to the building of
    // the credit address. The first complete pair wins, and a tag without its partner gives an
    // empty token.
    EXPECT_EQ(ParseWebToken("<html><token>Abc+/=</token></html>"), "Abc+/=");
    EXPECT_EQ(ParseWebToken("before <token>T1</token> after <token>T2</token>"), "T1");
    EXPECT_EQ(ParseWebToken("<token>open only"), "");
    EXPECT_EQ(ParseWebToken("close only</token>"), "");
    EXPECT_EQ(ParseWebToken(""), "");

    struct Reply {
        const char* text;
        bool success;
    };
    // The answer must be exactly 1 once outer blanks and line ends are dropped. 10 and 401 contain
    // that digit, so a test for a prefix or a substring would wrongly accept them.
    for (const Reply& r : {Reply{"1", true}, Reply{" 1\r\n", true}, Reply{"-1", false}, Reply{"401", false},
                           Reply{"0", false}, Reply{"", false}, Reply{"10", false}})
        EXPECT_EQ(IsWebCreditSuccess(r.text), r.success) << '"' << r.text << '"';

    // The user name is escaped from its GB bytes, so the first character becomes %D5%C5. A bare &
    // in the name would start a new parameter, and a bare + in the token could be read as a blank;
    // the blank itself is written as %20.
    EXPECT_EQ(WebCreditAddress("http://w.test", "a+b/c=", platform::Utf8ToGb("张 三&x"), 3),
              "http://w.test/Quenlo/tool/addcent.aspx?t=a%2Bb%2Fc%3D&u=%D5%C5%20%C8%FD%26x&c=3");
}

}  // namespace
