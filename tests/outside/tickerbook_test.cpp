// Tests of the securities code table.
#include "common/Tickerbook.h"

#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "common/PackedStream.h"
#include "outside/TempRoot.h"
#include "tools/sim/SampleMarket.h"

using common::TTickerbookItem;
using platform::Bytes;

namespace {

// Builds a fixed-width record field: the given bytes first, then zeros up to size. More bytes than
// size would be cut off.
Bytes Field(std::initializer_list<std::uint8_t> bytes, std::size_t size) {
    Bytes b(bytes);
    b.resize(size, 0);
    return b;
}

// Sets the parts one after another with nothing between them, so the position of a field follows
// from the widths of those before it.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Pieces of two code-table items, written out by hand.
// 600000 "东泰银行" (GB2312), Shanghai A share, left out of bulk history downloads.
const Bytes kShareCode = {0x00, 0x00, 0x60, 0x00, 0x01, 0x01, 0x02, 0x01};
const Bytes kShareName = Field({0xB6, 0xAB, 0xCC, 0xA9, 0xD2, 0xF8, 0xD0, 0xD0}, 33);
// The code text takes ten bytes: its length, here 6, then nine bytes of digits padded with zeros.
const Bytes kShareCodeText = {6, '6', '0', '0', '0', '0', '0', 0, 0, 0};
// Numbers are stored low byte first: the history word is 0x03000000, and the float bytes 00 00 28
// 41 are 0x41280000, which is 10.5.
const Bytes kShareTail = {0x00, 0x00, 0x00, 0x03,   // history word
                          0x02, 0x01,               // kind, market
                          0x00, 0x00, 0x28, 0x41,   // previous close 10.5
                          'I', 0, 0, 0, 0, 0, 0};   // industry
const Bytes kShareFigures = {0x00, 0x00, 0xFA, 0x44,   // circulating shares 2000
                             0x00, 0x00, 0x48, 0x41};  // volume-ratio base 12.5

// The widths add up to the 98 bytes of a stored item: 8 + 33 + 22 + 10 + 17 + 8. The pieces must
// be defined above this line, because objects of one source file are initialised in the order they
// appear.
const Bytes kShareItem98 = Join({kShareCode, kShareName, Field({'D', 'T', 'Y', 'H'}, 22), kShareCodeText,
                                 kShareTail, kShareFigures});
// 000001 "上证指数", the Shanghai composite index.
const Bytes kIndexItem98 = Join({{0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01},
                                 Field({0xC9, 0xCF, 0xD6, 0xA4, 0xD6, 0xB8, 0xCA, 0xFD}, 33),
                                 Field({'S', 'Z', 'Z', 'S'}, 22),
                                 {6, '0', '0', '0', '0', '0', '1', 0, 0, 0},
                                 {0, 0, 0, 0, 0x01, 0x01, 0x00, 0x80, 0x3B, 0x45, 0, 0, 0, 0, 0, 0, 0},
                                 Field({}, 8)});
// Trading date 20261214, previous trading date 20261211, two items (the share first).
const Bytes kHeader = {0x5E, 0x29, 0x35, 0x01, 0x5B, 0x29, 0x35, 0x01, 0x02, 0x00};

class TickerbookTest : public TempRootTest {
protected:
    // Packs a plain table into the container form that LoadFromFile expects and returns the path.
    // EXPECT_TRUE is used because a function that returns a value cannot use ASSERT.
    std::filesystem::path WritePacked(const Bytes& plain, const char* name = "CodeTable.dat") {
        auto file = root_ / "System" / name;
        EXPECT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), file, common::PackLevel::Default));
        return file;
    }
    // GoogleTest builds a new fixture object for each test, so every test starts with a table of
    // its own.
    std::shared_ptr<common::ITickerbook> book_ = common::CreateTickerbookObject();
};

// Checks the file layout against bytes written by hand, independently of the sample market's own
// encoder, so an error made alike in writing and reading cannot hide.
TEST_F(TickerbookTest, HandWrittenFileLoadsInInnerCodeOrder) {
    // Guards the hand-written items first: one missing byte would shift every field after it and
    // make the later failures hard to read.
    ASSERT_EQ(kShareItem98.size(), common::CodeTableFile::kItemSize);
    ASSERT_EQ(kIndexItem98.size(), common::CodeTableFile::kItemSize);
    // The file lists the share before the index. The positions checked below are the other way
    // round, so loading has to sort the items.
    ASSERT_TRUE(book_->LoadFromFile(WritePacked(Join({kHeader, kShareItem98, kIndexItem98}))));

    EXPECT_EQ(book_->GetCount(), 2);
    EXPECT_EQ(book_->GetTradeDate(), 20261214);
    EXPECT_EQ(book_->GetPrevTradeDate(), 20261211);
    const std::int64_t index = 0x0101010100000001, share = 0x0102010100600000;
    EXPECT_EQ(book_->IndexOf(index), 0);  // low half first: 1 before 0x600000
    EXPECT_EQ(book_->IndexOf(share), 1);
    EXPECT_EQ(book_->FindInnerCode("600000", 1), share);
    EXPECT_EQ(book_->FindInnerCode("000001", 1), index);
    // The length is given because a plain literal would end at its first zero. Padding zeros must
    // not count as part of the code.
    EXPECT_EQ(book_->FindInnerCode(std::string_view("600000\0\0\0", 9), 1), share);  // a whole 9-byte field

    TTickerbookItem item;
    ASSERT_TRUE(book_->GetItemByInnerCode(item, share));
    EXPECT_EQ(item.name, "\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0");
    EXPECT_EQ(item.secondName, "DTYH");
    EXPECT_EQ(item.code, "600000");
    EXPECT_EQ(item.historyWord, 0x03000000);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.market, 1);
    EXPECT_EQ(item.prevClose, 10.5f);
    EXPECT_EQ(item.industry, "I");
    EXPECT_EQ(item.circulatingShares, 2000.0f);
    EXPECT_EQ(item.volumeRatioBase, 12.5f);

    // The 114-byte record callers copy: the second name gets a 33-byte field, a spare byte and
    // four zero bytes close it.
    Bytes record;
    platform::ByteWriter w(record);
    item.Encode(w);
    // 8 + 33 + 33 + 10 + 17 + 8 + 5 bytes make 114. The second name is 11 bytes wider than in the
    // file, so this record cannot be exchanged for the 98-byte item.
    EXPECT_EQ(record, Join({kShareCode, kShareName, Field({'D', 'T', 'Y', 'H'}, 33), kShareCodeText, kShareTail,
                            kShareFigures, Field({}, 5)}));
    platform::ByteReader r(record);
    EXPECT_EQ(TTickerbookItem::Decode(r), item);
    // Decoding must also use up the five closing bytes, or the next of several records in a row
    // would start at the wrong place.
    EXPECT_TRUE(r.Ok() && r.AtEnd());
}

TEST_F(TickerbookTest, GeneratedTableFindsEveryItem) {
    sim::SampleMarket market(sim::SampleMarketOptions{7, 300, 20261214});
    ASSERT_TRUE(market.WriteCodeTable(platform::LocalPath("System\\CodeTable.dat")));
    // Written as System\CodeTable.dat and read in lower case: both Windows-style paths have to
    // lead to the same file, even where file names are case-sensitive.
    ASSERT_TRUE(book_->LoadFromFile(platform::LocalPath("system\\codetable.dat")));

    const auto& all = market.Securities();
    ASSERT_EQ(book_->GetCount(), static_cast<int>(all.size()));
    EXPECT_EQ(book_->GetTradeDate(), market.TradeDate());
    EXPECT_EQ(book_->GetPrevTradeDate(), market.PrevTradeDate());
    // Compares position by position, which works because Securities() has the same inner code
    // order as the loaded table. The check on neighbours at the end of the loop proves that order.
    for (int i = 0; i < book_->GetCount(); ++i) {
        const sim::SampleSecurity& s = all[static_cast<std::size_t>(i)];
        SCOPED_TRACE(s.code);
        TTickerbookItem item;
        ASSERT_TRUE(book_->GetItem(i, item));
        EXPECT_EQ(item, s.ToItem());
        EXPECT_EQ(book_->IndexOf(s.InnerCode()), i);
        EXPECT_EQ(book_->FindInnerCode(s.code, s.market), s.InnerCode());
        EXPECT_EQ(book_->GetKind(s.InnerCode()), s.kind);
        EXPECT_EQ(book_->GetMarket(s.InnerCode()), s.market);
        EXPECT_EQ(book_->GetCode(s.InnerCode()), s.code);
        if (i > 0) {
            EXPECT_TRUE(common::InnerCodeLess(all[static_cast<std::size_t>(i) - 1].InnerCode(), s.InnerCode()));
        }
    }
    // Adds up the lists of the ten kinds. Their total must equal the table's size, so no security
    // is left out and none has a kind outside this set.
    std::size_t listed = 0;
    for (std::uint8_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        auto codes = book_->ListByKind(kind);
        listed += codes.size();
        for (auto code : codes) EXPECT_EQ(book_->GetKind(code), kind);
        // The two exchanges and the money fund market must divide each kind completely, with no
        // other market in use.
        EXPECT_EQ(book_->ListByMarketKind(1, kind).size() + book_->ListByMarketKind(2, kind).size() +
                      book_->ListByMarketKind(sim::kMoneyFundMarket, kind).size(),
                  codes.size());
    }
    EXPECT_EQ(listed, all.size());
}

TEST_F(TickerbookTest, UnknownSecuritiesAreReportedAsSuch) {
    sim::SampleMarket market(sim::SampleMarketOptions{1, 20, 20261214});
    ASSERT_TRUE(market.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
    ASSERT_TRUE(book_->LoadFromFile(root_ / "System" / "CodeTable.dat"));
    // A well-formed inner code of a Shanghai A share, 699999, that the sample does not hold. The
    // lookups must fail because it is absent, not because it is malformed.
    const std::int64_t unknown = 0x0102010100699999;
    EXPECT_LT(book_->IndexOf(0), 0);
    EXPECT_LT(book_->IndexOf(unknown), 0);
    EXPECT_LT(book_->IndexOfCode("699999"), 0);
    EXPECT_EQ(book_->FindInnerCode("699999", 1), 0);
    EXPECT_EQ(book_->FindInnerCode("399001", 1), 0);  // the right code in the wrong market
    EXPECT_EQ(book_->FindInnerCode("0000010000", 1), 0);  // longer than a code text can be
    EXPECT_EQ(book_->FindInnerCode("", 1), 0);
    EXPECT_EQ(book_->GetKind(unknown), 0);
    EXPECT_EQ(book_->GetMarket(unknown), 0);
    EXPECT_EQ(book_->GetCategory(unknown), 0);
    EXPECT_EQ(book_->GetCode(unknown), "");
    EXPECT_EQ(book_->InnerCodeOfNumber(699999), 0);
    EXPECT_EQ(book_->NumberOfCode("699999"), 0);
    // Filled in beforehand to show that a failed lookup leaves the caller's item as it was.
    TTickerbookItem untouched;
    untouched.code = "keep";
    EXPECT_FALSE(book_->GetItem(-1, untouched));
    // GetCount() is the first position past the end, as valid positions run from 0 to GetCount() -
    // 1.
    EXPECT_FALSE(book_->GetItem(book_->GetCount(), untouched));
    EXPECT_FALSE(book_->GetItemByInnerCode(untouched, unknown));
    EXPECT_EQ(untouched.code, "keep");
}

// A failed load must not leave the old table in use. Count, dates and lookups all have to be those
// of an empty table, whether the container or the table inside it is damaged.
TEST_F(TickerbookTest, DamagedFilesGiveAnEmptyTable) {
    Bytes good = Join({kHeader, kShareItem98, kIndexItem98});
    Bytes longCount = good;
    // The item count follows two 4-byte dates, so its low byte is at offset 8.
    longCount[8] = 3;  // announces a third item that is not there
    platform::MemoryStream packed;
    ASSERT_TRUE(common::PackStreamTo(platform::MemoryStream(good), packed, common::PackLevel::Default));
    // Loses its last six bytes after packing, so the damage is in the container and not in the
    // table it carries.
    Bytes cutContainer(packed.Data().begin(), packed.Data().end() - 6);
    struct Case {
        const char* name;
        Bytes file;  // written as it stands
    };
    platform::MemoryStream longPacked;
    ASSERT_TRUE(common::PackStreamTo(platform::MemoryStream(longCount), longPacked, common::PackLevel::Default));
    // The first three are not sound containers. The last one unpacks well, and only its announced
    // count gives it away.
    const Case cases[] = {
        {"empty file", {}},
        {"not a container", {'C', 'o', 'd', 'e', 'T', 'a', 'b', 'l', 'e'}},
        {"cut container", cutContainer},
        {"count beyond the items", longPacked.Data()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good table is loaded before each case, otherwise the empty table expected below could
        // be left over from the case before.
        ASSERT_TRUE(book_->LoadFromFile(WritePacked(good)));
        ASSERT_EQ(book_->GetCount(), 2);
        auto file = root_ / "System" / "damaged.dat";
        // Written directly and not through WritePacked, which would wrap the damaged bytes in a
        // sound container.
        ASSERT_TRUE(platform::WriteFileAtomic(file, c.file.data(), c.file.size()));
        EXPECT_FALSE(book_->LoadFromFile(file));
        EXPECT_EQ(book_->GetCount(), 0);
        EXPECT_EQ(book_->GetTradeDate(), 0);
        EXPECT_EQ(book_->FindInnerCode("600000", 1), 0);
    }
    EXPECT_FALSE(book_->LoadFromFile(root_ / "System" / "missing.dat"));
    EXPECT_EQ(book_->GetCount(), 0);
    // A header alone (or a cut plain table inside a sound container) holds no table either.
    EXPECT_FALSE(book_->LoadFromFile(WritePacked(Bytes(kHeader.begin(), kHeader.begin() + 9))));
    // The header announces two items, but the second has 97 of its 98 bytes. The complete first
    // item must not be kept either.
    EXPECT_FALSE(book_->LoadFromFile(WritePacked(Join({kHeader, kShareItem98, Field({}, 97)}))));
}

TEST_F(TickerbookTest, NumberOfAnExactNameWhenNoCodeMatches) {
    // A third item: the share 600001 under the index's name, which the name then names.
    const Bytes twin = Join({{0x01, 0x00, 0x60, 0x00, 0x01, 0x01, 0x02, 0x01},
                             Field({0xC9, 0xCF, 0xD6, 0xA4, 0xD6, 0xB8, 0xCA, 0xFD}, 33), Field({'S', 'Z', 'Z', 'S'}, 22),
                             {6, '6', '0', '0', '0', '0', '1', 0, 0, 0}, kShareTail, kShareFigures});
    // Works on a copy, as the other tests share kHeader. Offset 8 is the low byte of the item
    // count, now 3.
    Bytes header = kHeader;
    header[8] = 3;
    ASSERT_TRUE(book_->LoadFromFile(WritePacked(Join({header, kShareItem98, kIndexItem98, twin}))));
    ASSERT_EQ(book_->GetCount(), 3);
    struct Case {
        std::string text;
        std::int32_t number;
    };
    // A text is tried as a code first and as a full name after that. The name shared by index and
    // share gives 600001 and not the index's number, 1. Names must match byte for byte apart from
    // padding zeros, so a part of a name or a trailing space gives 0.
    const Case cases[] = {
        {"600000", 600000},
        {"\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0", 600000},          // 东泰银行
        {std::string("\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0\0\0", 10), 600000},  // a zero-padded field
        {"\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD", 600001},          // the index's name: the share's
        {"\xB6\xAB\xCC\xA9", 0},                                 // a part of a name
        {"\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0 ", 0},                 // not exact
        {"DTYH", 0},                                                // the second name is no name
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(book_->NumberOfCode(c.text), c.number) << c.text;
}

TEST_F(TickerbookTest, NumbersCategoriesAndSearch) {
    sim::SampleMarket market(sim::SampleMarketOptions{3, 200, 20261214});
    ASSERT_TRUE(market.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
    ASSERT_TRUE(book_->LoadFromFile(root_ / "System" / "CodeTable.dat"));

    // Security numbers: the code as a decimal number, plus one million in Shenzhen.
    for (const auto& s : market.Securities()) {
        if (s.kind == common::kKindIndex) continue;
        // Here the digits are read as decimal, unlike in the inner code. Shenzhen's "000001"
        // becomes 1,000,001, while Shanghai's "600000" stays 600000.
        std::int32_t number = std::stoi(s.code) + (s.market == 2 ? 1'000'000 : 0);
        EXPECT_EQ(book_->InnerCodeOfNumber(number), s.InnerCode()) << s.code;
    }
    // "000001" is both the Shanghai composite index and a Shenzhen share: code texts name the share.
    const std::int64_t szShare = sim::InnerCodeOf("000001", 2, common::kKindAShare);
    EXPECT_EQ(book_->IndexOfCode("000001"), book_->IndexOf(szShare));
    EXPECT_EQ(book_->NumberOfCode("000001"), 1'000'001);
    // Without the added million the number 1 belongs to Shanghai, so it leads to the index,
    // although the text "000001" leads to the share.
    EXPECT_EQ(book_->InnerCodeOfNumber(1), sim::InnerCodeOf("000001", 1, common::kKindIndex));

    struct KindCategory {
        std::uint8_t kind, category;
    };
    // Categories are coarser than kinds: 2, 3, 4 and 5 all fall into category 2, while each of the
    // others has one of its own.
    for (auto [kind, category] : {KindCategory{1, 1}, KindCategory{2, 2}, KindCategory{3, 2}, KindCategory{4, 2},
                                  KindCategory{5, 2}, KindCategory{6, 3}, KindCategory{7, 4}, KindCategory{8, 5},
                                  KindCategory{10, 6}, KindCategory{11, 7}}) {
        auto codes = book_->ListByKind(kind);
        // front() on an empty list is undefined, so an absent kind has to stop the test first.
        ASSERT_FALSE(codes.empty()) << int(kind);
        EXPECT_EQ(book_->GetCategory(codes.front()), category) << int(kind);
    }

    // Search by code or pinyin initials (any case), inner codes in decimal, in table order.
    const sim::SampleSecurity* first = market.Find("600000", 1);
    ASSERT_NE(first, nullptr);
    std::string expected;
    // Rebuilds the expected answer from the sample itself. Search must give the same inner codes
    // in the same order, with commas between them and none at the ends.
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && s.code.starts_with("60000"))
            expected += (expected.empty() ? "" : ",") + std::to_string(s.InnerCode());
    EXPECT_EQ(book_->Search("60000", common::kKindAShare), expected);
    std::string lower = first->pinyin;
    for (auto& c : lower) c = static_cast<char>(std::tolower(c));
    // Looks for the code anywhere in the answer, because other shares may have the same initials.
    EXPECT_NE(book_->Search(lower, common::kKindAShare).find(std::to_string(first->InnerCode())), std::string::npos);
    // The digits match A shares, but the kind limits the search, so nothing is found among the
    // funds.
    EXPECT_EQ(book_->Search("60000", common::kKindFund), "");
    // An empty text must find nothing, although every code begins with it.
    EXPECT_EQ(book_->Search("", common::kKindAShare), "");
}

// Reloads the file while another thread looks securities up. The contents stay the same, so a
// lookup must succeed whether it meets the old table or the new one; a miss would mean that an
// empty or half-built table could be seen.
TEST_F(TickerbookTest, LookupsWhileANewTableLoads) {
    sim::SampleMarket market(sim::SampleMarketOptions{5, 500, 20261214});
    auto file = root_ / "System" / "CodeTable.dat";
    ASSERT_TRUE(market.WriteCodeTable(file));
    ASSERT_TRUE(book_->LoadFromFile(file));
    std::thread loader([&] {
        for (int i = 0; i < 5; ++i) book_->LoadFromFile(file);
    });
    int found = 0;
    for (int round = 0; round < 20; ++round)
        for (const auto& s : market.Securities()) {
            TTickerbookItem item;
            // The position is used in a second call, and a reload may come between the two. That
            // works here because the same file puts each item at the same position again.
            int index = book_->IndexOf(s.InnerCode());
            if (index >= 0 && book_->GetItem(index, item) && item.code == s.code) ++found;
        }
    loader.join();
    // All 20 rounds over the 500 securities have to succeed, 10,000 lookups in total.
    EXPECT_EQ(found, 20 * static_cast<int>(market.Securities().size()));
}

}  // namespace

// Checks InnerCodeOf against fixed values. "1A0001" shows that code texts are read as hexadecimal,
// so a letter from A to F is a valid digit and gives 0x001A0001 in the low half.
TEST(InnerCode, BuiltFromCodeDigitsMarketAndKind) {
    struct Case {
        std::string_view code;
        std::uint8_t market, kind;
        std::int64_t expected;  // as the code-table items above carry it
    } cases[] = {
        {"600000", common::kMarketShanghai, common::kKindAShare, 0x0102010100600000},
        {"000001", common::kMarketShanghai, common::kKindIndex, 0x0101010100000001},
        {"399001", common::kMarketShenzhen, common::kKindIndex, 0x0101010200399001},
        {"000002", common::kMarketShenzhen, common::kKindAShare, 0x0102010200000002},
        {"1A0001", common::kMarketShanghai, common::kKindIndex, 0x01010101001A0001},
    };
    for (const auto& c : cases) EXPECT_EQ(common::InnerCodeOf(c.code, c.market, c.kind), c.expected) << c.code;
    // The two named constants are compared with the second and third case by position, so the
    // order of the cases matters.
    EXPECT_EQ(common::kShanghaiCompositeIndex, cases[1].expected);
    EXPECT_EQ(common::kShenzhenComponentIndex, cases[2].expected);
}
