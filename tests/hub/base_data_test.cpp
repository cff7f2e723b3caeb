// Tests of base-data downloads and files.
#include "quote/hub/store/BaseDataFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "hub/HubTestSupport.h"
#include "outside/TempRoot.h"
#include "quote/hub/basedata/SecurityBaseData.h"
#include "quote/hub/store/HistoryTextFiles.h"
#include "tools/sim/SampleMarket.h"

using hubtest::I32;
using hubtest::Join;
using hubtest::Zeros;
using platform::Bytes;
using namespace velmora;

namespace {

// Checks how base data travels from server reply to disk: request bodies, decoding of pages,
// joining pages in order, and storing the code table and finance files, then the parsing of the
// text files on ex-rights and former names. Expected bytes are mostly written out by hand, so an
// encoder and decoder that share a mistake do not hide it. The file tests store under the test's
// root folder and read back through the packed-file loader, and refused input must leave the
// earlier file as it was.
Bytes Plain(const std::filesystem::path& file) {
    platform::MemoryStream plain;
    EXPECT_TRUE(common::LoadPackedFile(file, plain));
    return plain.Data();
}

// Uses EXPECT because ASSERT works only in functions returning void; after a failed pack the test
// is marked failed but still goes on with whatever was written.
Bytes Packed(const Bytes& plain) {
    platform::MemoryStream packed;
    EXPECT_TRUE(common::PackStreamTo(platform::MemoryStream(plain), packed, common::PackLevel::Default));
    return packed.Data();
}

// `count` 98-byte items of the sample market, as the server delivers them.
Bytes SampleItems(std::size_t first, std::size_t count) {
    // Built once with a fixed seed, so separate calls with the same range give the same bytes and
    // can be compared. Asking past the last security throws from at() rather than reading beyond
    // the list.
    static const sim::SampleMarket market({.seed = 3, .securities = 700});
    Bytes items;
    platform::ByteWriter w(items);
    for (std::size_t i = first; i < first + count; ++i)
        common::CodeTableFile::EncodeItem(market.Securities().at(i).ToItem(), w);
    return items;
}

TEST(BaseDataRequests, Bodies) {
    // Type and total length, both 32-bit little-endian: 0x2711 is 10001, and the length 8 counts
    // the head itself.
    EXPECT_EQ(EncodeBaseDataRequest(kReqCodeTable), (Bytes{0x11, 0x27, 0, 0, 0x08, 0, 0, 0}));
    // A page request adds the first index and the count, so the length is 8 + 4 + 4 = 16; 300 is
    // 0x012C.
    EXPECT_EQ(EncodePageRequest(kReqCodeTablePage, 300, 300),
              (Bytes{0x95, 0x2A, 0, 0, 0x10, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x2C, 0x01, 0, 0}));
    EXPECT_EQ(EncodePageRequest(kReqExRightsPage, 0, kTextPageBytes),
              (Bytes{0x98, 0x2A, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x50, 0, 0}));
}

TEST(BaseDataPages, DecodesPagesAndRefusesShortOnes) {
    const Bytes items = SampleItems(0, 2);
    // The code table page has a 16-byte head: trade date, four bytes that none of the checks below
    // look at, first index 300 and count 2. The text page further down has only first and count,
    // so the layout must be chosen by the caller.
    const Bytes codePage = Join({{0x5E, 0x29, 0x35, 0x01}, {9, 9, 9, 9}, {0x2C, 0x01, 0, 0}, {0x02, 0, 0, 0}, items});
    auto page = DecodePage(TPageLayout::CodeTable, codePage);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->TradeDate, 20261214);
    EXPECT_EQ(page->First, 300);
    EXPECT_EQ(page->Count, 2);
    EXPECT_EQ(Bytes(page->Data.begin(), page->Data.end()), items);

    const Bytes textPage{0x00, 0x50, 0, 0, 0x03, 0, 0, 0, 'a', 'b', 'c'};
    auto text = DecodePage(TPageLayout::Text, textPage);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->First, 20480);
    EXPECT_EQ(Bytes(text->Data.begin(), text->Data.end()), (Bytes{'a', 'b', 'c'}));

    // A count of zero is a valid page, not a short one.
    auto last = DecodePage(TPageLayout::Finance, Bytes{0x2C, 0x01, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Count, 0);

    EXPECT_FALSE(DecodePage(TPageLayout::Text, Bytes{0, 0, 0, 0, 0x04, 0, 0, 0, 'a', 'b', 'c'}));
    // One record of 133 bytes is present, but the count times 133 is far beyond 32 bits, so the
    // size check must not be fooled by overflow.
    EXPECT_FALSE(DecodePage(TPageLayout::Finance, Join({I32(0), I32(0x7FFFFFFF), Zeros(133)})));
    EXPECT_FALSE(DecodePage(TPageLayout::CodeTable, Bytes{1, 2, 3}));
    EXPECT_FALSE(DecodePage(TPageLayout::Text, Bytes{}));
}

TEST(BaseDataPages, BufferTakesOnlyTheNextPage) {
    // Item size 1 and a limit of 10 items, so bytes and items count alike.
    TPageBuffer buffer(1, 10);
    const Bytes data{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'};
    // The data is taken from the start of the letters whatever `first` says; only position and
    // count decide whether a page is taken.
    auto page = [&](std::int32_t first, std::int32_t count) {
        return TBaseDataPage{0, first, count, std::span(data).subspan(0, static_cast<std::size_t>(count))};
    };
    struct Step {
        std::int32_t first, count;
        bool taken;
        std::size_t total;
    };
    // The steps share one buffer, so their order matters: a page is taken only if it starts at the
    // current total. At 7, four more would make 11 and are refused, while three make exactly 10. A
    // refusal leaves the total alone, so the right page can still follow.
    const Step steps[] = {
        {1, 2, false, 0},   // a chain starts at 0
        {0, 3, true, 3},
        {0, 3, false, 3},   // a repeated page
        {4, 2, false, 3},   // a gap
        {3, 4, true, 7},
        {7, 4, false, 7},   // beyond the limit
        {7, 3, true, 10},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(buffer.Append(page(s.first, s.count)), s.taken) << s.first << "+" << s.count;
        EXPECT_EQ(buffer.Count(), s.total);
    }
    buffer.Reset();
    EXPECT_TRUE(buffer.Empty());
}

class BaseDataFileTest : public TempRootTest {};

TEST_F(BaseDataFileTest, PagedCodeTableOf617Items) {
    TPageBuffer buffer(kCodeTableItemSize, kMaxBaseDataRecords);
    const Bytes all = SampleItems(0, 617);
    std::int32_t first = 0;
    // Two full pages and a rest: 300 + 300 + 17 = 617, the last starting at byte 600 * 98 = 58800.
    // The date is varied with n so that the file shows which page's date was kept; 20261211 + 17
    // gives 20261228.
    for (std::int32_t n : {300, 300, 17}) {
        auto slice = std::span(all).subspan(static_cast<std::size_t>(first) * 98, static_cast<std::size_t>(n) * 98);
        ASSERT_TRUE(buffer.Append({20261211 + n, first, n, slice}));
        first += n;
    }
    const auto file = root_ / "System" / "CodeTable.dat";
    ASSERT_TRUE(WriteCodeTablePages(file, buffer.TradeDate(), buffer.Data()));
    const Bytes plain = Plain(file);
    // The last page's date twice, then 617 = 0x0269 items.
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 10), (Bytes{0x6C, 0x29, 0x35, 0x01, 0x6C, 0x29, 0x35, 0x01, 0x69, 0x02}));
    EXPECT_EQ(Bytes(plain.begin() + 10, plain.end()), all);
    auto book = common::CreateTickerbookObject();
    ASSERT_TRUE(book->LoadFromFile(file));
    EXPECT_EQ(book->GetCount(), 617);
}

TEST_F(BaseDataFileTest, ACorruptCodeTableKeepsTheOldFile) {
    const auto file = root_ / "System" / "CodeTable.dat";
    // Plain layout: two dates, a 16-bit count and the items, here 4 + 4 + 2 + 2 * 98 = 206 bytes.
    const Bytes good = Packed(Join({I32(20261214), I32(20261211), {0x02, 0x00}, SampleItems(0, 2)}));
    ASSERT_TRUE(StoreCodeTableContainer(file, good));

    const Bytes bad[] = {
        Bytes{0x10, 0, 0, 0, 1, 2, 3},                                                 // no zlib stream
        Packed(Join({I32(20261214), I32(20261211), {0x03, 0x00}, SampleItems(0, 2)})),   // count 3, two items
        Packed(Join({I32(20261214), I32(20261211), {0x01, 0x00}, SampleItems(0, 2)})),   // bytes beyond the count
        Packed(Join({I32(20261214), I32(20261211), {0x00, 0x00}})),                      // no items at all
    };
    for (const auto& reply : bad) EXPECT_FALSE(StoreCodeTableContainer(file, reply));
    // One byte short of a 98-byte item, so the pages hold no whole number of items.
    EXPECT_FALSE(WriteCodeTablePages(file, 20261214, Bytes(97, 0)));
    std::string kept;
    ASSERT_TRUE(platform::ReadWholeFile(file, kept));
    // Compares the packed bytes themselves, so the container must have been stored as received and
    // not touched by the refused replies.
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), good);
}

TEST_F(BaseDataFileTest, FinanceRecords) {
    // One 133-byte record: code, market, then the block: total shares 1000.0, an underlying
    // security "600000" in Shanghai, the status 'g' at 95 and warrant side 'C'.
    const Bytes block = Join({{0x00, 0x00, 0x7A, 0x44}, Zeros(56), {'6', '0', '0', '0', '0', '0', 0, 0, 0}, {0x01},
                              Zeros(25), {'g'}, Zeros(26), {'C'}});
    // The pieces add up to 4 + 56 + 9 + 1 + 25 + 1 + 26 + 1 = 123, which puts the underlying code
    // at 60, its market at 69, the status at 95 and the warrant side at 122. A piece of the wrong
    // length would shift the fields after it.
    ASSERT_EQ(block.size(), kFinanceBlockSize);
    // A 9-byte code padded with zeros and a market byte precede the block: 9 + 1 + 123 = 133.
    const Bytes record = Join({{'5', '8', '0', '0', '0', '1', 0, 0, 0}, {0x01}, block});
    const auto file = root_ / "System" / "Finance.dat";

    // The count says 3, one record is there.
    EXPECT_FALSE(StoreFinanceContainer(file, Packed(Join({{0x03, 0x00}, record}))));
    ASSERT_TRUE(StoreFinanceContainer(file, Packed(Join({{0x01, 0x00}, record}))));
    auto records = ReadFinanceFile(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Code, "580001");
    EXPECT_EQ(records[0].Market, 1);
    const TFinanceBlock decoded = DecodeFinanceBlock(records[0]);
    EXPECT_EQ(decoded.totalShares, 1000.0f);
    EXPECT_EQ(TextOf(decoded.underlyingCode), "600000");
    EXPECT_EQ(decoded.underlyingMarket, 1);
    EXPECT_EQ(decoded.warrantSide, 'C');
    EXPECT_EQ(decoded.statusCode, 'g');
    EXPECT_EQ(SecurityStatusTextOf(decoded.statusCode), std::string_view("正常状态")) << "the quote book's status strip";
    EXPECT_EQ(SecurityStatusTextOf(0), std::string_view("未知"));

    // A file whose count runs past its records reads the records present.
    ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(Join({{0x05, 0x00}, record, record})), file,
                                         common::PackLevel::Default));
    EXPECT_EQ(ReadFinanceFile(file).size(), 2u);
    // No count is passed in: it has to come from the length, 3 * 133 = 399 bytes giving 3.
    ASSERT_TRUE(WriteFinancePages(file, Join({record, record, record})));
    EXPECT_EQ(Plain(file), Join({{0x03, 0x00}, record, record, record}));
    EXPECT_TRUE(ReadFinanceFile(root_ / "missing.dat").empty());
}

TEST_F(BaseDataFileTest, PlainWholeDownloadsArePackedAndStored) {
    // A server may send the whole code table or finance file as its plain content, not packed:
    // the stored file is then the same as from the packed form.
    const Bytes table = Join({I32(20261214), I32(20261211), {0x02, 0x00}, SampleItems(0, 2)});
    const Bytes record = Join({{'6', '0', '0', '0', '0', '0', 0, 0, 0}, {0x01}, Zeros(kFinanceBlockSize)});
    const Bytes finance = Join({{0x02, 0x00}, record, record});
    const auto codeFile = root_ / "System" / "CodeTable.dat";
    const auto financeFile = root_ / "System" / "Finance.dat";
    ASSERT_TRUE(StoreCodeTableContainer(codeFile, table));
    EXPECT_EQ(Plain(codeFile), table);
    ASSERT_TRUE(StoreFinanceContainer(financeFile, finance));
    EXPECT_EQ(Plain(financeFile), finance);
    EXPECT_EQ(ReadFinanceFile(financeFile).size(), 2u);

    // Plain content that is not exactly the file is refused, and the stored files stay.
    const Bytes badTables[] = {
        Join({I32(20261214), I32(20261211), {0x03, 0x00}, SampleItems(0, 2)}),  // count 3, two items
        Join({I32(20261214), I32(20261211), {0x02, 0x00}, SampleItems(0, 2), {0x00}}),  // a byte too many
    };
    for (const auto& reply : badTables) EXPECT_FALSE(StoreCodeTableContainer(codeFile, reply));
    // The count must match in both directions, and a file of zero records is refused even though
    // its length fits its count.
    const Bytes badFinance[] = {Join({{0x03, 0x00}, record, record}), Join({{0x01, 0x00}, record, record}),
                                Bytes{0x00, 0x00}};
    for (const auto& reply : badFinance) EXPECT_FALSE(StoreFinanceContainer(financeFile, reply));
    EXPECT_EQ(Plain(codeFile), table);
    EXPECT_EQ(Plain(financeFile), finance);
}

TEST(HistoryText, SplitsIntoSevenFields) {
    using F = std::array<std::string, 7>;
    const std::string y150(150, 'y');
    struct Case {
        std::string line;
        F fields;
    };
    // The first six fields each need a comma to end them, and whatever is left goes to the
    // seventh. With two commas the 5 therefore lands in the last field; with six it stays third.
    // An eighth value stays joined as "g,h".
    const Case cases[] = {
        {"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e", "f", "g"}},
        {"a,b,c,d,e,f,g,h", {"a", "b", "c", "d", "e", "f", "g,h"}},
        {"name,20200101,5", {"name", "20200101", "", "", "", "", "5"}},  // the rest stays for the last field
        {"name,20200101,5,,,,", {"name", "20200101", "5", "", "", "", ""}},
        {"", {"", "", "", "", "", "", ""}},
        {"x," + y150, {"x", "", "", "", "", "", std::string(100, 'y')}},  // 100 bytes kept after a cut
    };
    for (const auto& c : cases) EXPECT_EQ(THistoryTextFiles::SplitTextLine(c.line), c.fields) << c.line;
}

TEST(HistoryText, ExRightsRecords) {
    TQuan quan;
    // Each security is a code line, a count line and that many record lines. Lines end in CRLF
    // here and in LF in the damaged samples.
    ASSERT_TRUE(THistoryTextFiles::ParseQuanText("600000\r\n2\r\n20200615,1,2,,0.5,8.8,0\r\n"
                                                 "20210620,0,0,1.5,0,0,1\r\n000001\r\n0\r\n",
                                                 quan));
    ASSERT_EQ(quan.size(), 2u);
    EXPECT_EQ(quan[0].Code, "600000");
    ASSERT_EQ(quan[0].Records.size(), 2u);
    EXPECT_EQ(quan[0].Records[0], (TQuanData{0, 20200615, 1, 2, 0, 0.5f, 8.8f}));  // empty cash dividend: 0
    // The leading 1 is the record's position within its security. The line's own last figure, also
    // 1, is not among the values expected.
    EXPECT_EQ(quan[0].Records[1], (TQuanData{1, 20210620, 0, 0, 1.5f, 0, 0}));
    EXPECT_EQ(quan[1].Code, "000001");
    // A security with count 0 stays in the list, without records.
    EXPECT_TRUE(quan[1].Records.empty());

    // A damaged file drops everything.
    const char* damaged[] = {
        "600000\n1\n20200615,abc,0,0,0,0,0\n",  // a figure that is no number
        "600000\nx\n",                          // a count that is no number
        "600000\n3\n20200615,1,0,0,0,0,0\n",    // fewer lines than counted
        "600000\n",                             // no count line
    };
    // The first damaged text meets the two securities parsed above, so the empty list shows that a
    // failed parse clears old content.
    for (const char* text : damaged) {
        EXPECT_FALSE(THistoryTextFiles::ParseQuanText(text, quan)) << text;
        EXPECT_TRUE(quan.empty());
    }
}

TEST_F(BaseDataFileTest, HistoryNameFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. OLD's line has only two commas, which sends its 5 to the seventh field and leaves the
    // third value 0; NEW's six commas keep the 5 in place.
    std::ofstream(root_ / "System" / "HisStockName.dat") << "600000\n2\nOLD,19991110,5\nNEW,20060101,5,,,,\n";
    THisStockName names;
    THistoryTextFiles::LoadHisNameTextFile(root_ / "System" / "HisStockName.dat", names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Items, (std::vector<THisStockNameListItem>{{"OLD", 19991110, 0}, {"NEW", 20060101, 5}}));
    // `names` still holds the entry loaded above, so a missing file must empty the list rather
    // than leave it.
    THistoryTextFiles::LoadHisNameTextFile(root_ / "System" / "missing.dat", names);
    EXPECT_TRUE(names.empty());
}

}  // namespace
