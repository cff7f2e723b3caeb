// The title file's bytes, the section ranges and the arrangement of the title links.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/GbText.h"
#include "textview/TitleFile.h"
#include "textview/TitleLayout.h"

namespace {

using quillet::TTitleTable;

// A title file written by hand from its layout: the count at byte 10, entry i at 16 + 256 * i with
// its title at 11, the section's offset at 155 and its length at 159.
struct TitleFixture {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4112, 0);
    explicit TitleFixture(std::uint16_t count) {
        bytes[10] = static_cast<std::uint8_t>(count);
        bytes[11] = static_cast<std::uint8_t>(count >> 8);
    }
    TitleFixture& Entry(int i, const std::string& utf8, std::int32_t offset, std::int32_t length) {
        const std::string gb = platform::Utf8ToGb(utf8);
        const std::size_t at = 16 + 256 * static_cast<std::size_t>(i);
        std::memcpy(&bytes[at + 11], gb.data(), std::min<std::size_t>(gb.size(), 64));
        for (int k = 0; k < 4; ++k) {
            bytes[at + 155 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(offset) >> (8 * k));
            bytes[at + 159 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * k));
        }
        return *this;
    }
};

TEST(TitleFile, ReadsCountTitlesAndRanges) {
    TitleFixture file(3);
    file.Entry(0, "最新提示", 0, 10).Entry(1, "公司概况", 10, 250).Entry(2, "财务分析", 260, 0x01020304);
    TTitleTable table;
    ASSERT_TRUE(quillet::ReadTitleFile(file.bytes, table));
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(platform::GbToUtf8(table.entries[1].title), "公司概况");
    EXPECT_EQ(table.entries[1].offset, 10);
    EXPECT_EQ(table.entries[1].length, 250);
    EXPECT_EQ(table.entries[2].length, 0x01020304);
    EXPECT_EQ(table.entries[3], quillet::TTitleEntry{});
}

TEST(TitleFile, CountsLengthsAndCutFiles) {
    // A 64-byte title without a zero byte is taken whole; bytes after the table are ignored.
    TitleFixture full(1);
    full.Entry(0, std::string(64, 'A'), 0, 1);
    full.bytes.resize(5000, 0xFF);
    // A file cut inside entry 1: entry 2 is not there, so only two titles show.
    TitleFixture cut(3);
    cut.Entry(0, "甲", 0, 1).Entry(1, "乙", 1, 1).Entry(2, "丙", 2, 1);
    cut.bytes.resize(16 + 256 + 100);
    std::vector<std::uint8_t> headOnly = TitleFixture(5).bytes;
    headOnly.resize(16);

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool read;
        int count;
    } cases[] = {
        {"64-byte title", full.bytes, true, 1},
        {"count above 16", TitleFixture(40).bytes, true, 16},
        {"cut in entry 1", cut.bytes, true, 2},
        {"head only", headOnly, true, 0},
        {"shorter than the head", std::vector<std::uint8_t>(15, 1), false, 0},
        {"empty", {}, false, 0},
    };
    for (const auto& c : cases) {
        TTitleTable table;
        table.count = 9;
        table.entries[5].title = "old";
        EXPECT_EQ(quillet::ReadTitleFile(c.bytes, table), c.read) << c.what;
        EXPECT_EQ(table.count, c.count) << c.what;
        EXPECT_EQ(table.entries[5].title, "") << c.what << ": never the previous table's titles";
    }
    TTitleTable table;
    quillet::ReadTitleFile(full.bytes, table);
    EXPECT_EQ(table.entries[0].title, std::string(64, 'A'));
    quillet::ReadTitleFile(cut.bytes, table);
    EXPECT_EQ(platform::GbToUtf8(table.entries[1].title), "乙");
    EXPECT_EQ(table.entries[1].offset, 0) << "the cut entry's range is past the cut";
}

TEST(TitleFile, SectionsStayInsideTheText) {
    const std::string text = "0123456789";
    const struct {
        std::int32_t offset, length;
        const char* shown;
    } cases[] = {
        {0, 10, "0123456789"}, {3, 4, "3456"}, {9, 1, "9"},  {10, 0, ""},        {9, 2, ""},
        {-1, 3, ""},           {2, -1, ""},   {11, 1, ""}, {2, 0x7FFFFFFF, ""}, {0x7FFFFFFF, 0x7FFFFFFF, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quillet::SectionText(text, {"", c.offset, c.length}), c.shown) << c.offset << "+" << c.length;
    }
    EXPECT_EQ(quillet::SectionText("", {"", 0, 5}), "");
}

TEST(TitleLayout, RowsBoxesAndCentring) {
    using quillet::TBox;
    const quillet::TLinkSize link{40, 12};
    // Each box is 8 wider and higher than its link, 4 apart; a row is 4 + n * 52 wide.
    const struct {
        int count;
        bool shown;
        TBox frame;
        TBox firstBox, lastBox;
    } cases[] = {
        {0, false, {}, {}, {}},
        // One row: the frame is 4 + 24 high; its box tops are 4 below the frame.
        {3, true, {(700 - 160) / 2, (78 - 28) / 2, 160, 28}, {274, 29, 48, 20}, {378, 29, 48, 20}},
        // Rows of 8 and 1: the second row's boxes 4 below the first's.
        {9, true, {(700 - 420) / 2, (78 - 52) / 2, 420, 52}, {144, 17, 48, 20}, {144, 41, 48, 20}},
        {16, true, {(700 - 420) / 2, (78 - 52) / 2, 420, 52}, {144, 17, 48, 20}, {508, 41, 48, 20}},
    };
    for (const auto& c : cases) {
        const auto placed = quillet::ArrangeTitles(std::vector(c.count, link), 700, 78);
        EXPECT_EQ(placed.shown, c.shown) << c.count;
        ASSERT_EQ(placed.links.size(), static_cast<std::size_t>(c.count));
        if (!c.shown) continue;
        EXPECT_EQ(placed.frame, c.frame) << c.count;
        EXPECT_EQ(placed.boxes.front(), c.firstBox) << c.count;
        EXPECT_EQ(placed.boxes.back(), c.lastBox) << c.count;
        EXPECT_EQ(placed.links.front(), (TBox{c.firstBox.left + 4, c.firstBox.top + 4, 40, 12})) << c.count;
    }
    // Rows of 8 and 1: link 8 starts the second row at the left edge of the first.
    const auto nine = quillet::ArrangeTitles(std::vector(9, link), 700, 78);
    EXPECT_EQ(nine.links[8].left, nine.links[0].left);
    EXPECT_EQ(nine.links[7].top, nine.links[0].top);
    EXPECT_GT(nine.links[8].top, nine.links[7].top);

    // Links of their own widths: the wider row sets the frame, both rows start at its left.
    std::vector<quillet::TLinkSize> mixed(10, link);
    mixed[9].width = 500;
    const auto wide = quillet::ArrangeTitles(mixed, 700, 78);
    EXPECT_EQ(wide.frame.width, 4 + 52 + 508 + 4);
    EXPECT_EQ(wide.frame.left, (700 - 568) / 2);
    EXPECT_EQ(wide.boxes[8].left, wide.frame.left + 4);
    EXPECT_EQ(wide.boxes[9], (TBox{wide.frame.left + 4 + 52, wide.boxes[8].top, 508, 20}));
}

}  // namespace
