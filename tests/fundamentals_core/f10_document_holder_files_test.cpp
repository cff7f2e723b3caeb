// Document catalogues and texts, top-ten holder files: hand-written bodies from the layout tables.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals_core/BodyFixture.h"
#include "platform/GbText.h"

using namespace f10;
using namespace f10test;

namespace {

// A title file: stamp, spare byte, `types` rows of 28 bytes, `titles` rows of 156 bytes.
Body TitleFile(int fileClass, int kind, int types, int titles) {
    // Body writes the class and kind into the header that the loaders compare before they read
    // anything, so one builder serves both the matching and the rejected files below. The rows
    // follow without padding: TitleFile(10, 17, 2, 2) has a body of 7 + 2 * 28 + 2 + 2 * 156 = 377
    // bytes.
    Body file(fileClass, kind);
    file.U32(20071231).U8(0x5A).U16(static_cast<std::uint16_t>(types));
    for (int t = 1; t <= types; ++t) file.Add(Block(28).I32(0, t).Text(4, 24, "type" + std::to_string(t)));
    file.U16(static_cast<std::uint16_t>(titles));
    // Title t refers to type t, so its name is found only while t is not above the number of
    // types. With 0 types and 3 titles, the type numbers 1 to 3 all lack a catalogue row.
    for (int t = 1; t <= titles; ++t)
        file.Add(Block(156).I32(0, 1000 + t).I32(4, t).Text(8, 144, "title" + std::to_string(t)).I32(152, 20070101 + t));
    return file;
}

}  // namespace

// The body is written by hand rather than with TitleFile, because it needs a GB name, a title that
// nearly fills its field, and a type number outside the catalogue.
TEST(F10Documents, TitleFileTypesAndTitlesAtTheirOffsets) {
    // The four characters take two bytes each in GB, so the name is 8 bytes long and fits both the
    // 24-byte type field and the 144-byte title field.
    const std::string gbName = platform::Utf8ToGb("年度报告");
    Body file(10, 17);
    file.U32(20071231).U8(7).U16(1).Add(Block(28).I32(0, 4).Text(4, 24, gbName));
    // The second title has 143 characters in a field of 144 bytes, which leaves one byte for the
    // terminator. Its type 9 is deliberately absent from the catalogue, whose one row is type 4.
    file.U16(2)
        .Add(Block(156).I32(0, 1234).I32(4, 4).Text(8, 144, gbName).I32(152, 20080315))
        .Add(Block(156).I32(0, 1235).I32(4, 9).Text(8, 144, std::string(143, 'x')).I32(152, 20080316));
    ASSERT_EQ(file.BodySize(), 7u + 28 + 2 + 2 * 156);

    TStockGSWDTitleData rec;
    TStockGSWDFile::LoadTitles(file, rec);
    EXPECT_EQ(rec.Stamp, 20071231u);
    EXPECT_EQ(rec.Spare, 7);
    ASSERT_EQ(rec.Types.size(), 1u);
    EXPECT_EQ(rec.Types[0].TypeNo, 4);
    EXPECT_EQ(rec.Types[0].Name.Text(), gbName) << "texts stay GB2312 bytes";
    ASSERT_EQ(rec.Titles.size(), 2u);
    EXPECT_EQ(rec.Titles[0].DocumentNo, 1234);
    EXPECT_EQ(rec.Titles[0].Date, 20080315);
    EXPECT_EQ(rec.Titles[1].Title.Text(), std::string(143, 'x'));
    EXPECT_EQ(rec.Titles[1].Date, 20080316);
    EXPECT_EQ(rec.TypeName(rec.Titles[0].TypeNo), gbName);
    EXPECT_EQ(rec.TypeName(rec.Titles[1].TypeNo), "") << "a type number the catalogue lacks has no name";
}

TEST(F10Documents, TitleFileWithoutTypesListsEveryTitle) {
    TStockGSWDTitleData rec;
    // With a type count of 0 the title count follows directly at body offset 7, so a loader that
    // assumed at least one type row would read titles from the wrong place.
    TStockGSWDFile::LoadTitles(TitleFile(10, 17, 0, 3), rec);
    EXPECT_TRUE(rec.Types.empty());
    ASSERT_EQ(rec.Titles.size(), 3u);
    for (const auto& title : rec.Titles) EXPECT_EQ(rec.TypeName(title.TypeNo), "");
}

TEST(F10Documents, ATitleFileOfAnotherClassEmptiesBothListsOfThePreviousSecurity) {
    TStockGSWDTitleData rec;
    // The record is filled first, because the rejection below proves nothing on a record that was
    // empty already.
    TStockGSWDFile::LoadTitles(TitleFile(10, 17, 2, 2), rec);
    ASSERT_EQ(rec.Types.size(), 2u);

    // Bond notices and company documents share the layout but not the pair.
    TStockGSWDFile::LoadTitles(TitleFile(44, 57, 1, 1), rec);
    EXPECT_EQ(rec, TStockGSWDTitleData{}) << "no document type of the previous security remains";

    // The bytes refused above are accepted here, so it was the class and kind that caused the
    // refusal, not the content. The last step swaps the roles and checks the same rule for the
    // bond loader.
    TDebt_ZQGGFile::LoadTitles(TitleFile(44, 57, 1, 1), rec);
    EXPECT_EQ(rec.Types.size(), 1u);
    TDebt_ZQGGFile::LoadTitles(TitleFile(10, 17, 2, 2), rec);
    EXPECT_EQ(rec, TStockGSWDTitleData{});
}

TEST(F10Documents, ContentOfEachUserTextsOfLengthZeroAndCutShort) {
    // The four loaders share one signature and one record type, so a table of function pointers
    // can drive them all. The class and kind beside each loader are the pair it must accept.
    struct User {
        int fileClass, kind;
        void (*load)(std::span<const std::uint8_t>, TStockGSWDContentData&);
    } users[] = {{10, 18, TStockGSWDFile::LoadContent},
                 {44, 58, TDebt_ZQGGFile::LoadContent},
                 {40, 52, TFundSCFXFile::LoadContent},
                 {41, 54, TFundJJKMFile::LoadContent}};
    for (const auto& user : users) {
        SCOPED_TRACE(user.fileClass);
        // Each loader is given the files of all four users: 16 combinations, of which 4 match and
        // 12 must be refused.
        for (const auto& other : users) {
            Body file(other.fileClass, other.kind);
            file.U32(11).U32(22).Counted("text");
            // The record starts with values that no file here contains, so a loader that returned
            // without touching it would fail in both branches.
            TStockGSWDContentData rec{1, 2, "previous document"};
            user.load(file, rec);
            // Comparing addresses works because both loops take references into the same array;
            // with copies, no pair would ever match.
            if (&other == &user) EXPECT_EQ(rec, (TStockGSWDContentData{11, 22, "text"}));
            else EXPECT_EQ(rec, TStockGSWDContentData{}) << "another user's file leaves the record empty";
        }
    }

    TStockGSWDContentData rec{1, 2, "previous"};
    // A length of 0 is a valid document with an empty text. The two numbers must still be taken
    // from the file, and the old text must not survive.
    TStockGSWDFile::LoadContent(Body(10, 18).U32(5).U32(6).U32(0), rec);
    EXPECT_EQ(rec, (TStockGSWDContentData{5, 6, ""}));

    // A length beyond the file gives the bytes there are.
    TStockGSWDFile::LoadContent(Body(10, 18).U32(5).U32(6).U32(1000).Add(Text("abc")), rec);
    EXPECT_EQ(rec.Text, "abc");
}

namespace {

// The date is cast because Block writes signed 32-bit values while the record compares it as
// unsigned. The named fields end at byte 32, and 32 + 56 = 88 closes the row; the marker in the
// last byte shows that the spare part is kept to its end.
Block HistoryEntry(std::uint32_t date, std::uint16_t rank, double shares, double percent, double change) {
    return Block(88).I32(0, static_cast<std::int32_t>(date)).U16(4, rank).F64(8, shares).F64(16, percent)
        .F64(24, change).U8(87, 0xEE);  // the 56 bytes no page reads end at 87
}

}  // namespace

TEST(F10Holders, HoldersFileEntriesOfVariableLength) {
    Body file(0, 2);
    file.U32(77).F64(1.5).F64(2.5).F64(58120).F64(23456.5).U16(2);
    // Entry 1: 174 + 88 * 2 + 80 * 1 bytes.
    file.Add(Block(170).U16(0, 1).Text(2, 101, "holder one").F64(103, 1.25e8).F64(111, 25.5).Text(119, 51, "A"));
    // The two lists of an entry sit inside it, each behind its own 16-bit count. An entry's length
    // is thus known only after reading both counts, and a wrong step here would shift the second
    // holder.
    file.U16(2).Add(HistoryEntry(20070930, 1, 1.2e8, 24.0, 5e6)).Add(HistoryEntry(20070630, 2, 1.15e8, 23.0, -1));
    file.U16(1).Add(Block(80).I32(0, 600016).F64(8, 3e6).F64(16, 0.75).Text(24, 56, "tradable"));
    // Entry 2: no history, no other holdings.
    file.Add(Block(170).U16(0, 2).Text(2, 101, "holder two").F64(103, 5e7).F64(111, 10)).U16(0).U16(0);
    // The fixed part is 4 + 4 * 8 + 2 = 38 bytes, entry 1 takes 174 + 176 + 80 = 430 and entry 2
    // takes 174, which makes 642. This guards the hand-written body itself before the decoder is
    // judged by it.
    ASSERT_EQ(file.BodySize(), 38u + (174 + 88 * 2 + 80) + 174);

    TTop10HolderDataRec rec;
    TStockSDGDFile::LoadTop10Holders(file, rec);
    EXPECT_EQ(rec.Stamp, 77u);
    EXPECT_EQ(rec.Value1, 1.5);
    EXPECT_EQ(rec.Value2, 2.5);
    EXPECT_EQ(rec.HolderCount, 58120);
    EXPECT_EQ(rec.AverageHolding, 23456.5);
    EXPECT_EQ(rec.Count, 2);
    ASSERT_EQ(rec.Holders.size(), 2u);
    const auto& one = rec.Holders[0];
    EXPECT_EQ(one.Rank, 1);
    EXPECT_EQ(one.Name.Text(), "holder one");
    EXPECT_EQ(one.Shares, 1.25e8);
    EXPECT_EQ(one.Percent, 25.5);
    EXPECT_EQ(one.ShareType.Text(), "A");
    ASSERT_EQ(one.History.size(), 2u);
    EXPECT_EQ(one.History[1].Date, 20070630u);
    EXPECT_EQ(one.History[1].Rank, 2);
    EXPECT_EQ(one.History[1].Change, -1);
    // Index 55 of the spare bytes is row byte 32 + 55 = 87, where HistoryEntry put its marker.
    EXPECT_EQ(one.History[0].Spare[55], 0xEE);
    ASSERT_EQ(one.Others.size(), 1u);
    EXPECT_EQ(one.Others[0].SecurityNumber, 600016);
    EXPECT_EQ(one.Others[0].Percent, 0.75);
    EXPECT_EQ(one.Others[0].HoldingType.Text(), "tradable");
    EXPECT_EQ(rec.Holders[1].Name.Text(), "holder two");
    EXPECT_TRUE(rec.Holders[1].History.empty() && rec.Holders[1].Others.empty());

    // The same bytes under the tradable holders', the fund's and the convertible bond's pairs.
    Bytes content = file.bytes();
    // The braced list needs one tuple type for all its elements, so this compiles only while the
    // three loaders keep the same signature.
    for (auto [fileClass, kind, load] :
         {std::tuple{3, 8, TStockLTGDFile::LoadTop10Holders}, std::tuple{38, 48, TFundSDCYFile::LoadTop10Holders},
          std::tuple{70, 84, TDEBT_ZZ_SDCYFile::LoadTop10Holders}}) {
        // Bytes 9 and 10 of the file header hold the class and the kind. Patching them in a copy
        // leaves the body untouched, so any difference from rec comes from the loader.
        content[9] = static_cast<std::uint8_t>(fileClass);
        content[10] = static_cast<std::uint8_t>(kind);
        TTop10HolderDataRec other;
        load(content, other);
        EXPECT_EQ(other, rec) << fileClass;
    }
}

TEST(F10Holders, AnnouncedEntriesBeyondTheFileAreNotInvented) {
    Body file(0, 2);
    // 65535 is the largest count the 16-bit field can hold, while one entry follows. The loader
    // has to stop at the end of the data instead of adding empty holders.
    file.U32(1).F64(0).F64(0).F64(0).F64(0).U16(65535);
    file.Add(Block(170).U16(0, 1).Text(2, 101, "only")).U16(0).U16(0);
    TTop10HolderDataRec rec;
    TStockSDGDFile::LoadTop10Holders(file, rec);
    // Count and Holders.size() can differ, so code that walks the holders must take its bound from
    // the vector.
    EXPECT_EQ(rec.Count, 65535) << "the count the file announces";
    ASSERT_EQ(rec.Holders.size(), 1u) << "only the entries the file holds";
    EXPECT_EQ(rec.Holders[0].Name.Text(), "only");
}

TEST(F10Holders, ShareDecodersEmptyTheirRecordForAnotherFileFundAndBondDecodersKeepIt) {
    Body file(0, 2);
    // The holder count of 9 makes the held record differ from a default one; otherwise keeping and
    // emptying would look the same.
    file.U32(1).F64(0).F64(0).F64(9).F64(0).U16(0);
    TTop10HolderDataRec held;
    TStockSDGDFile::LoadTop10Holders(file, held);
    ASSERT_EQ(held.HolderCount, 9);

    TTop10HolderDataRec rec = held;
    TStockLTGDFile::LoadTop10Holders(file, rec);  // class 0 given to the tradable holders' decoder
    EXPECT_EQ(rec, TTop10HolderDataRec{});
    // The record is restored because the share decoder has just emptied it. No second restore is
    // needed before the bond decoder, since the fund decoder must have left it equal to held.
    rec = held;
    TFundSDCYFile::LoadTop10Holders(file, rec);
    EXPECT_EQ(rec, held);
    TDEBT_ZZ_SDCYFile::LoadTop10Holders(file, rec);
    EXPECT_EQ(rec, held);
}

TEST(F10Holders, LastPeriodsAndNewChanges) {
    TTop10Last12HolderNumRec last12;
    TStockLTGDFile::LoadLast12HolderNum(
        Body(3, 7).U32(5).U16(2).Add(Block(24).I32(0, 20071231).F64(8, 58000).F64(16, 12000.5))
            .Add(Block(24).I32(0, 20070930).F64(8, 57000).F64(16, 12500)),
        last12);
    ASSERT_EQ(last12.Periods.size(), 2u);
    // The Doubles start at 8 and the date ends at 4. Bytes 4 to 7 are not written here, and the
    // record's second member is expected to be 0.
    EXPECT_EQ(last12.Periods[0], (TTop10HolderNum{20071231, 0, 58000, 12000.5}));
    EXPECT_EQ(last12.Periods[1].Date, 20070930u);

    TTop10NewChangeDataRec changes;
    // The row has no gaps: the rank at 4 takes two bytes, the name runs from 6 to 63, the two
    // Doubles fill 64 to 79, and the last text runs from 80 to 135.
    TFundSDCYFile::LoadNewChangeHolders(
        Body(38, 49).U32(5).U16(1).Add(
            Block(136).I32(0, 20080110).U16(4, 3).Text(6, 58, "holder").F64(64, 1e6).F64(72, 1.5).Text(80, 56, "B")),
        changes);
    ASSERT_EQ(changes.Entries.size(), 1u);
    const auto& entry = changes.Entries[0];
    EXPECT_EQ(entry.Date, 20080110u);
    EXPECT_EQ(entry.Rank, 3);
    EXPECT_EQ(entry.Name.Text(), "holder");
    EXPECT_EQ(entry.Shares, 1e6);
    EXPECT_EQ(entry.Percent, 1.5);
    EXPECT_EQ(entry.ShareType.Text(), "B");
}
