// The share-reform files against hand-written bodies.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/ShareReformFiles.h"
#include "fundamentals_core/BodyFixture.h"

using namespace f10;
using namespace f10test;

namespace {

// A long text with a signed 32-bit length.
Body& Long(Body& body, std::string_view text) { return body.I32(static_cast<std::int32_t>(text.size())).Add(Bytes(text.begin(), text.end())); }

}  // namespace

TEST(F10ShareReform, CarriedOutRowsWithLongTextsAndAnEmptyOne) {
    Body body(91, 108);
    body.U32(20060301).U16(2);
    body.Text(11, "600001").Text(21, "name1");
    Long(body, "plan one").I32(20060215).F32(3.2f);
    Long(body, "").F32(5.5f);  // a commitment of length 0
    body.Text(11, "000002").Text(21, "name2");
    body.I32(-7);  // a negative length: an empty text, reading goes on
    body.I32(20060220).F32(2.5f);
    Long(body, "keeps shares").F32(7.25f);
    TIndexDataYSSData rec;
    LoadYJSS(body, rec);
    EXPECT_EQ(rec.Stamp, 20060301u);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Code.Text(), "600001");
    EXPECT_EQ(rec.Rows[0].Name.Text(), "name1");
    EXPECT_EQ(rec.Rows[0].Summary, "plan one");
    EXPECT_EQ(rec.Rows[0].Date, 20060215);
    EXPECT_FLOAT_EQ(rec.Rows[0].Consideration, 3.2f);
    EXPECT_EQ(rec.Rows[0].Commitment, "");
    EXPECT_FLOAT_EQ(rec.Rows[0].PrevClose, 5.5f);
    EXPECT_EQ(rec.Rows[1].Summary, "");
    EXPECT_EQ(rec.Rows[1].Date, 20060220);
    EXPECT_EQ(rec.Rows[1].Commitment, "keeps shares");
    EXPECT_FLOAT_EQ(rec.Rows[1].PrevClose, 7.25f);

    // A file of another class leaves the record empty, whatever it held.
    Body other(92, 109);
    other.U32(1).U16(0);
    LoadYJSS(other, rec);
    EXPECT_EQ(rec.Stamp, 0u);
    EXPECT_TRUE(rec.Rows.empty());
}

TEST(F10ShareReform, TruncatedAndOversizedLengthsKeepWhatTheBytesHold) {
    Body body(92, 109);
    body.U32(1).U16(3);
    body.Text(11, "600003").Text(21, "n");
    Long(body, "summary");
    body.I32(1000).Add(Bytes{'a', 'b', 'c'});  // promises 1000 bytes, the file ends after 3
    TIndexDataWSSData rec;
    LoadWSS(body, rec);
    ASSERT_EQ(rec.Rows.size(), 1u);
    EXPECT_EQ(rec.Rows[0].Summary, "summary");
    EXPECT_EQ(rec.Rows[0].Commitment, "abc");
    EXPECT_EQ(rec.Rows[0].RegisterDate, 0);

    Body full(92, 109);
    full.U32(1).U16(1).Text(11, "000004").Text(21, "m");
    Long(full, "s");
    Long(full, "c").I32(20060301).I32(0).I32(20060305).I32(20060310).F32(4.5f);
    LoadWSS(full, rec);
    ASSERT_EQ(rec.Rows.size(), 1u);
    EXPECT_EQ(rec.Rows[0].ResumeDate, 20060301);
    EXPECT_EQ(rec.Rows[0].RegisterDate, 0);
    EXPECT_EQ(rec.Rows[0].VoteDate, 20060305);
    EXPECT_EQ(rec.Rows[0].MeetingDate, 20060310);
    EXPECT_FLOAT_EQ(rec.Rows[0].SuspendPrice, 4.5f);
}

TEST(F10ShareReform, ComparisonRowNameFirstMembershipsAndBoardNames) {
    Body body(93, 110);
    body.U32(7).U16(1).Text(21, "name").Text(11, "600005");
    Long(body, "plan").F32(3).F32(20).F32(2).F32(40).F32(60).F32(8.5f);
    body.U16(2).Add(Block(62).Text(0, 11, "600005").Text(11, 51, "Banks")).Add(Block(62).Text(0, 11, "600005").Text(11, 51, "Shanghai"));
    body.U16(1).Text(51, "Banks").U16(1).Text(51, "Shanghai").U16(0).U16(2).Text(51, "A").Text(51, "B");
    TIndexDataTYBKData rec;
    LoadTYBK(body, rec);
    ASSERT_EQ(rec.Rows.size(), 1u);
    EXPECT_EQ(rec.Rows[0].Code.Text(), "600005");
    EXPECT_EQ(rec.Rows[0].Name.Text(), "name");
    EXPECT_EQ(rec.Rows[0].Summary, "plan");
    EXPECT_FLOAT_EQ(rec.Rows[0].PE, 20);
    EXPECT_FLOAT_EQ(rec.Rows[0].PrevClose, 8.5f);
    ASSERT_EQ(rec.Members.size(), 2u);
    EXPECT_EQ(rec.Members[1].Board.Text(), "Shanghai");
    EXPECT_EQ(rec.Boards[rbIndustry].size(), 1u);
    EXPECT_EQ(rec.Boards[rbRegion][0].Text(), "Shanghai");
    EXPECT_TRUE(rec.Boards[rbConcept].empty());
    ASSERT_EQ(rec.Boards[rbMainForce].size(), 2u);
    EXPECT_EQ(rec.Boards[rbMainForce][1].Text(), "B");
}

TEST(F10ShareReform, RelatedHoldingsRowsOf144Bytes) {
    Block row(144);
    row.Text(0, 11, "600006").Text(11, 21, "n6").Text(32, 104, "holder").F32(136, 12.5f).I32(140, 1234567);
    TIndexDataGGGLData rec;
    LoadGGGL(Body(94, 111).U32(3).U16(1).Add(row), rec);
    ASSERT_EQ(rec.Rows.size(), 1u);
    EXPECT_EQ(rec.Rows[0].Holder.Text(), "holder");
    EXPECT_FLOAT_EQ(rec.Rows[0].Ratio, 12.5f);
    EXPECT_EQ(rec.Rows[0].Shares, 1234567u);
    // A count beyond the file: only the rows it holds.
    LoadGGGL(Body(94, 111).U32(3).U16(5).Add(row), rec);
    EXPECT_EQ(rec.Rows.size(), 1u);
}

// Fixed-size rows read as one block: a row the file's end cuts short keeps the bytes it has and
// zeros after them (a number cut in two keeps its low bytes); rows wholly beyond the end are not
// there.
TEST(F10ShareReform, ARowCutShortByTheEndKeepsItsBytes) {
    Block row(144);
    row.Text(0, 11, "600006").Text(11, 21, "n6").Text(32, 104, "holder").F32(136, 12.5f).I32(140, 123456);  // 0x0001E240
    const Bytes whole = row.bytes();
    const struct {
        std::size_t present;  // bytes of the second row in the file
        std::string holder;
        float ratio;
        std::uint32_t shares;
    } cuts[] = {
        {50, "holder", 0, 0},         // the holder's text whole, the numbers gone
        {35, std::string("ho\0\0\0\0", 6), 0, 0},  // the holder's text cut after two of its six bytes
        {142, "holder", 12.5f, 0xE240},  // the shares' two low bytes
        {144, "holder", 12.5f, 123456},  // whole
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.present);
        TIndexDataGGGLData rec;
        LoadGGGL(Body(94, 111).U32(3).U16(3).Add(row).Add(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut.present))), rec);
        ASSERT_EQ(rec.Rows.size(), 2u);  // the third row is not in the file at all
        EXPECT_EQ(rec.Rows[0].Shares, 123456u);
        EXPECT_EQ(rec.Rows[1].Code.Text(), "600006");
        EXPECT_EQ(rec.Rows[1].Name.Text(), "n6");
        EXPECT_EQ(rec.Rows[1].Holder.Text(), cut.holder);
        EXPECT_FLOAT_EQ(rec.Rows[1].Ratio, cut.ratio);
        EXPECT_EQ(rec.Rows[1].Shares, cut.shares);
    }

    // The comparison's memberships and name tables: the last of each cut short.
    Body body(93, 110);
    body.U32(7).U16(0);
    body.U16(2).Add(Block(62).Text(0, 11, "600005").Text(11, 51, "Banks"));
    const Bytes member = Block(62).Text(0, 11, "600008").Text(11, 51, "Shanghai").bytes();
    body.Add(Bytes(member.begin(), member.begin() + 15));  // the code, the board's length and three letters
    TIndexDataTYBKData rec;
    LoadTYBK(body, rec);
    ASSERT_EQ(rec.Members.size(), 2u);
    EXPECT_EQ(rec.Members[1].Code.Text(), "600008");
    EXPECT_EQ(rec.Members[1].Board.Length, 8);
    EXPECT_EQ(rec.Members[1].Board.Text(), std::string("Sha") + std::string(5, '\0'));
    for (const auto& names : rec.Boards) EXPECT_TRUE(names.empty());

    Body boards(93, 110);
    boards.U32(7).U16(0).U16(0).U16(1).Text(51, "Banks").U16(0).U16(0).U16(2).Text(51, "A");
    const Bytes last = Block(51).Text(0, 51, "Bxyz").bytes();
    boards.Add(Bytes(last.begin(), last.begin() + 3));  // its length and two letters
    LoadTYBK(boards, rec);
    EXPECT_EQ(rec.Boards[rbIndustry][0].Text(), "Banks");
    ASSERT_EQ(rec.Boards[rbMainForce].size(), 2u);
    EXPECT_EQ(rec.Boards[rbMainForce][1].Length, 4);
    EXPECT_EQ(rec.Boards[rbMainForce][1].Text(), std::string("Bx") + std::string(2, '\0'));
}

TEST(F10ShareReform, PlansOfAMonthAndTheMonthList) {
    Body body(96, 113);
    body.U32(200603).U32(99).U16(1).Text(11, "600007").Text(13, "n7").Text(101, "stock");
    body.U16(9).Add(Bytes{'1', '0', ' ', 'f', 'o', 'r', ' ', '3', '.'});
    TIndexGGFAData rec;
    LoadGGFA(body, rec);
    EXPECT_EQ(rec.Word2, 99u);
    ASSERT_EQ(rec.Rows.size(), 1u);
    EXPECT_EQ(rec.Rows[0].Method.Text(), "stock");
    EXPECT_EQ(rec.Rows[0].Plan, "10 for 3.");

    TF10DateListRec months;
    TIndexGGFAFile::LoadDateList(Body(96, 0).U32(0).U16(2).U32(200603).U32(200512), months);
    EXPECT_EQ(months.Dates, (std::vector<std::uint32_t>{200603, 200512}));
}
