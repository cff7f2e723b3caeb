// The company profile, senior managers, dividends and results files, from hand-written bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals_core/F10Fixtures.h"

namespace {

using namespace f10test;
using f10::TStockGSGKData;

// A body of `size` zero bytes whose fields are set at the layout tables' offsets.
struct LayoutBody {
    // Gaps and fields that a test leaves out stay zero, so a loader sees them as empty texts or
    // zero numbers. The size is fixed here; no later call makes the body grow.
    explicit LayoutBody(std::size_t size) : bytes(size, 0) {}
    // Overwrites the bytes at the offset and returns the body, so calls can be chained; where two
    // calls overlap, the later one wins. The offset plus the size of the value must stay within
    // the size given to the constructor, because the copy does not check it.
    LayoutBody& Put(std::size_t offset, const Bytes& value) {
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    // A text field: its length byte, then the text.
    LayoutBody& Field(std::size_t offset, std::string_view text) {
        // The length has a single byte, so a text may have at most 255 bytes. The text must also
        // fit the width of its field in the layout, or it runs into the next one.
        bytes[offset] = static_cast<std::uint8_t>(text.size());
        return Put(offset + 1, Text(text));
    }
    // The cast keeps the bit pattern, so a negative number such as -1 goes into the file as four
    // FF bytes and reads back unchanged.
    LayoutBody& I32(std::size_t offset, std::int32_t v) { return Put(offset, U32(static_cast<std::uint32_t>(v))); }
    LayoutBody& F64(std::size_t offset, double v) {
        Bytes b(8);
        std::memcpy(b.data(), &v, 8);  // little-endian hosts only, as the build requires
        return Put(offset, b);
    }
    Bytes bytes;
};

// Unlike a Field, this has a four-byte length and no fixed width: "t1" takes 4 + 2 = 6 bytes and
// "t10" takes 7. The next item starts right behind it, so a wrong length would shift what follows.
Bytes Counted(std::string_view text) { return Cat({U32(static_cast<std::uint32_t>(text.size())), Text(text)}); }

// A profile body with the identity block of `block` bytes and the thirteen texts "t1".."t13".
Bytes ProfileBody(std::size_t block) {
    const std::size_t a = block;
    // The fixed part is a four-byte stamp, the identity block, 352 bytes on the first issue, 88
    // bytes for eleven doubles and a four-byte shareholder count. That makes 1587 bytes with a
    // block of 1139 and 1792 with one of 1344.
    LayoutBody body(4 + a + 352 + 88 + 4);
    body.I32(0, 20261214);
    // The 4 in these offsets is the stamp in front, so the second number is the place inside the
    // identity block.
    body.Field(4 + 0, "SHORT").Field(4 + 41, "600000").Field(4 + 48, "BANK").Field(4 + 99, "HOT;TOPIC");
    body.Field(4 + 355, "SH").Field(4 + 406, "SSE").Field(4 + 417, "NAMECN").Field(4 + 518, "NAMEEN");
    body.Field(4 + 781, "AREA").Field(4 + 829, "LEGAL").Field(4 + 871, "CONTACT");
    body.F64(4 + 912, 1953522.5).Field(4 + 920, "REGNO").I32(4 + 992, 19921019).Field(4 + 1054, "a@x;b@y");
    // The home-page field begins at 1135: in a 1139-byte block only its length and three bytes.
    body.Field(4 + 1135, block > 1139 ? "www.a;www.b" : "www");
    // These three offsets exist only in the larger block. In the smaller one, 1216 would already
    // lie 77 bytes inside the first-issue data and damage it.
    if (block > 1139) body.Field(4 + 1216, "LAW").Field(4 + 1257, "ACCT").Field(4 + 1298, "APPRAISER");
    // From here on the offsets move with the block size, so the same first-issue layout is 205
    // bytes further on in the larger form.
    const std::size_t fi = 4 + a;
    body.Field(fi + 0, "METHOD").F64(fi + 48, 10.0).F64(fi + 56, 18.75).Field(fi + 64, "UNDERWRITER");
    body.I32(fi + 168, 19990924).I32(fi + 172, 77).F64(fi + 176, 40000).F64(fi + 184, 1500.5);
    body.Field(fi + 192, "SPONSOR").I32(fi + 296, 19991110).F64(fi + 304, 398500).F64(fi + 312, 0.25);
    body.F64(fi + 320, 390000);
    // 356 is the stamp plus the 352 first-issue bytes, and the 444 below is 356 + 88, just behind
    // the last figure. Slots 0, 3, 9 and 10 are filled and the other seven stay zero, so a figure
    // index that is off by one does not find its value.
    const std::size_t fig = 356 + a;
    body.F64(fig + 0, 1.75).F64(fig + 3 * 8, 15.32).F64(fig + 9 * 8, 1000.5).F64(fig + 10 * 8, 2000.25);
    body.I32(444 + a, 214733);
    Bytes texts;
    // Each text carries its own place, so a text in the wrong slot shows where it came from. The
    // last four take 7 bytes each, which the damaged-file test relies on when it cuts texts off
    // the end.
    for (int i = 1; i <= 13; ++i) texts = Cat({texts, Counted("t" + std::to_string(i))});
    return Cat({body.bytes, texts});
}

// The file does not state the block size, so the loader has to derive it from the header's
// version. A wrong choice shows in everything after the identity block, since all of it would be
// read 205 bytes off.
TEST(StockProfileFile, IdentityBlockSizeFollowsTheVersion) {
    struct Case { int version, minor; std::size_t block; };
    // The two numbers do not work as one ordered version: 0.9 has the larger block although 1.0
    // has the smaller. In these cases the smaller block goes with a major number below 2 together
    // with a minor number below 5, which is why 2.4 is large and 1.4 is small.
    for (const Case c : {Case{1, 4, 1139}, Case{0, 3, 1139}, Case{1, 0, 1139}, Case{0, 9, 1344}, Case{1, 5, 1344}, Case{2, 0, 1344},
                         Case{2, 4, 1344}, Case{3, 1, 1344}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << "." << c.minor);
        TStockGSGKData rec;
        f10::LoadStockGSGK(Cat({Header(16, 24, c.version, c.minor), ProfileBody(c.block)}), rec);
        EXPECT_EQ(rec.Stamp, 20261214);
        const auto& id = rec.Identity;
        EXPECT_EQ(id.ShortName.Text(), "SHORT");
        EXPECT_EQ(id.Code.Text(), "600000");
        EXPECT_EQ(id.Industry.Text(), "BANK");
        EXPECT_EQ(id.HotTopics.Text(), "HOT;TOPIC");
        EXPECT_EQ(id.Region.Text(), "SH");
        EXPECT_EQ(id.ListingPlace.Text(), "SSE");
        EXPECT_EQ(id.NameCn.Text(), "NAMECN");
        EXPECT_EQ(id.NameEn.Text(), "NAMEEN");
        EXPECT_EQ(id.Area.Text(), "AREA");
        EXPECT_EQ(id.LegalPerson.Text(), "LEGAL");
        EXPECT_EQ(id.Contact.Text(), "CONTACT");
        EXPECT_DOUBLE_EQ(id.Capital, 1953522.5);
        EXPECT_EQ(id.RegistrationNumber.Text(), "REGNO");
        EXPECT_EQ(id.Founded, 19921019);
        EXPECT_EQ(id.Emails.Text(), "a@x;b@y");
        if (c.block == 1344) {
            EXPECT_EQ(id.HomePages.Text(), "www.a;www.b");
            EXPECT_EQ(id.LawFirm.Text(), "LAW");
            EXPECT_EQ(id.Accountant.Text(), "ACCT");
            EXPECT_EQ(id.Appraiser.Text(), "APPRAISER");
        } else {
            // Cut short; the three fields after it are empty.
            EXPECT_EQ(id.HomePages.Text(), "www");
            EXPECT_TRUE(id.LawFirm.Empty());
            EXPECT_TRUE(id.Accountant.Empty());
            EXPECT_TRUE(id.Appraiser.Empty());
        }
        const auto& fi = rec.FirstIssue;
        EXPECT_EQ(fi.Method.Text(), "METHOD");
        EXPECT_DOUBLE_EQ(fi.Price, 10.0);
        EXPECT_DOUBLE_EQ(fi.PriceEarnings, 18.75);
        EXPECT_EQ(fi.Underwriter.Text(), "UNDERWRITER");
        EXPECT_EQ(fi.IssueDate, 19990924);
        EXPECT_DOUBLE_EQ(fi.Shares, 40000);
        EXPECT_DOUBLE_EQ(fi.Costs, 1500.5);
        EXPECT_EQ(fi.Sponsor.Text(), "SPONSOR");
        EXPECT_EQ(fi.ListingDate, 19991110);
        EXPECT_DOUBLE_EQ(fi.Raised, 398500);
        EXPECT_DOUBLE_EQ(fi.LotteryRate, 0.25);
        EXPECT_DOUBLE_EQ(fi.SharesAfter, 390000);
        EXPECT_DOUBLE_EQ(rec.Figures[TStockGSGKData::kEps], 1.75);
        EXPECT_DOUBLE_EQ(rec.Figures[TStockGSGKData::kNetAssets], 15.32);
        EXPECT_DOUBLE_EQ(rec.Figures[TStockGSGKData::kTradableShares], 1000.5);
        EXPECT_DOUBLE_EQ(rec.Figures[TStockGSGKData::kTotalShares], 2000.25);
        EXPECT_EQ(rec.Shareholders, 214733);
        // The texts are numbered from 1 in the file and from 0 in the record, so slot 0 holds
        // "t1".
        for (int i = 0; i < 13; ++i) EXPECT_EQ(rec.Texts[i], "t" + std::to_string(i + 1));
    }
}

TEST(StockProfileFile, DamagedFilesNeverCrashOrTouchTheRecord) {
    // A counted text longer than the bytes left is cut to them; the texts before it stay whole.
    Bytes body = ProfileBody(1344);
    // Dropping 21 bytes leaves "t10" as the last whole text. The text that claims 1000000 bytes
    // then lands in slot 10 with the three bytes that are there, and nothing is left for slots 11
    // and 12.
    const Bytes head(body.begin(), body.end() - 3 * 7);  // without texts 11 to 13 (7 bytes each)
    const Bytes file = Cat({Header(16, 24), head, U32(1000000), Text("cut")});
    TStockGSGKData rec;
    f10::LoadStockGSGK(file, rec);
    EXPECT_EQ(rec.Texts[9], "t10");
    EXPECT_EQ(rec.Texts[10], "cut");
    EXPECT_EQ(rec.Texts[11], "");
    EXPECT_EQ(rec.Texts[12], "");

    // A text is kept up to its first zero byte.
    const Bytes zeroed = Cat({Header(16, 24), Bytes(body.begin(), body.end() - 7), Counted(std::string("a\0b", 3))});
    TStockGSGKData rec2;
    f10::LoadStockGSGK(zeroed, rec2);
    // The count is 3 and all three bytes are in the file, since the string was built with an
    // explicit length; still only the part before the zero is kept. The text replaces "t13", hence
    // slot 12.
    EXPECT_EQ(rec2.Texts[12], "a");

    // Another class or kind, or a short header, leaves the record as it was.
    for (const Bytes& other : {Cat({Header(16, 25), body}), Cat({Header(17, 24), body}), B({0x46, 0x31})}) {
        // The record starts with values that differ from the defaults; with an empty one, a loader
        // that cleared it before rejecting the file would go unnoticed.
        TStockGSGKData kept;
        kept.Stamp = 5;
        kept.Texts[0] = "old";
        f10::LoadStockGSGK(other, kept);
        EXPECT_EQ(kept.Stamp, 5);
        EXPECT_EQ(kept.Texts[0], "old");
    }
    // A truncated body leaves the fields past the end zero.
    TStockGSGKData shortRec;
    // Sixty bytes hold the stamp and the first three identity fields, which end at byte 57. The
    // founding date at 996 and the shareholder count at 1788 are past the end.
    f10::LoadStockGSGK(Cat({Header(16, 24), Bytes(body.begin(), body.begin() + 60)}), shortRec);
    EXPECT_EQ(shortRec.Identity.ShortName.Text(), "SHORT");
    EXPECT_EQ(shortRec.Identity.Founded, 0);
    EXPECT_EQ(shortRec.Shareholders, 0);
    // A partly filled record counts as having data; a default one does not.
    EXPECT_EQ(f10::StockGSGKHasData(shortRec), true);
    EXPECT_FALSE(f10::StockGSGKHasData(TStockGSGKData{}));
}

// A person row of 2452 bytes.
Bytes ManagerRow(std::uint8_t list, std::string_view name, std::string_view resume, std::string_view other) {
    // The last field starts at 2196 and has 256 bytes, a length byte and up to 255 of text, which
    // ends the row exactly at 2452.
    LayoutBody row(2452);
    row.Put(0, B({list})).Field(1, "CAT").Field(22, name).Field(43, "POST").F64(64, 12000).I32(72, 200105);
    row.I32(76, 20260630).F64(80, 960000.5).Put(88, B({1})).Field(89, "EDU").I32(140, 1966).Field(144, "CN");
    // The resume has no length byte, so it is written with Put instead of Field. It ends at its
    // first zero byte or at the end of its 2001 bytes, from 195 up to 2196.
    row.Put(195, Text(resume)).Field(2196, other);
    return row.bytes;
}

TEST(StockManagersFile, RowsAtTheirOffsets) {
    const std::string longResume(2001, 'r');  // fills the field: no zero byte
    // Behind the header come the stamp, the as-of date and a two-byte row count, then the rows
    // without gaps. The second row proves the stride: it reads correctly only if the first took
    // 2452 bytes.
    const Bytes file = Cat({Header(2, 6), U32(9), U32(20261130), U16(2), ManagerRow(2, "NAME1", "CV", "OTHER"),
                            ManagerRow(7, "NAME2", longResume, "")});
    f10::TStockGGRYRec rec;
    f10::LoadStockGGRY(file, rec);
    EXPECT_EQ(rec.Stamp, 9);
    EXPECT_EQ(rec.AsOf, 20261130);
    ASSERT_EQ(rec.Rows.size(), 2u);
    const auto& r = rec.Rows[0];
    EXPECT_EQ(r.List, 2);
    EXPECT_EQ(r.Category.Text(), "CAT");
    EXPECT_EQ(r.Name.Text(), "NAME1");
    EXPECT_EQ(r.Post.Text(), "POST");
    EXPECT_DOUBLE_EQ(r.Shares, 12000);
    // The start of office has six digits, year and month, while the end below has eight. Both come
    // back as stored, so code that uses them must not expect one format.
    EXPECT_EQ(r.OfficeStart, 200105);
    EXPECT_EQ(r.OfficeEnd, 20260630);
    EXPECT_DOUBLE_EQ(r.Pay, 960000.5);
    EXPECT_EQ(r.Gender, 1);
    EXPECT_EQ(r.Education.Text(), "EDU");
    EXPECT_EQ(r.BirthYear, 1966);
    EXPECT_EQ(r.Nationality.Text(), "CN");
    EXPECT_EQ(r.ResumeText(), "CV");
    EXPECT_EQ(r.OtherPosts.Text(), "OTHER");
    EXPECT_EQ(rec.Rows[1].List, 7);
    EXPECT_EQ(rec.Rows[1].ResumeText(), longResume);
    EXPECT_TRUE(f10::StockGGRYHasData(rec));

    // A count beyond the rows present keeps the whole rows only; n = 0 has no data.
    f10::TStockGGRYRec cut;
    // The count says three, but only 2455 bytes follow: one row of 2452 and three bytes that
    // cannot form another.
    f10::LoadStockGGRY(Cat({Header(2, 6), U32(9), U32(0), U16(3), ManagerRow(0, "A", "", ""), B({1, 2, 3})}), cut);
    EXPECT_EQ(cut.Rows.size(), 1u);
    f10::TStockGGRYRec none;
    // The stamp is 9 here, so a stamp without rows is not enough to count as data.
    f10::LoadStockGGRY(Cat({Header(2, 6), U32(9), U32(0), U16(0)}), none);
    EXPECT_FALSE(f10::StockGGRYHasData(none));
}

// Each list has its own two-byte count and starts where the one before ends. A wrong row size in
// one list therefore breaks the lists behind it as well.
TEST(StockDividendsFile, FourListsInFileOrder) {
    LayoutBody bonus(80);
    // The dates within a row all differ, so reading a neighbouring field gives a visibly wrong
    // value. The -1 at offset 4 has no expectation below.
    bonus.I32(0, 2025).I32(4, -1).F64(8, 4.1).F64(16, 1).F64(24, 2).I32(32, 20260320).I32(36, 20260610);
    bonus.I32(40, 20260611).I32(44, 20260612).I32(48, 20260618).Field(52, "STATUS");
    LayoutBody rights(72);
    rights.I32(0, 2018).F64(8, 3).F64(16, 8.8).I32(24, 20180301).I32(28, 20180315).I32(32, 20180316);
    rights.I32(36, 20180317).I32(40, 20180328).I32(44, 20180410).Field(48, "PG");
    LayoutBody issue(344);
    issue.I32(0, 2019).Field(4, "KIND").F64(112, 180000).F64(120, 15.5).F64(128, 279000).F64(136, 0.5);
    issue.F64(144, 90000).F64(152, 80000).I32(160, 20190901).I32(164, 20190905).I32(168, 20190906);
    issue.I32(172, 20190920).Field(176, "UNDERWRITING").Field(277, "ZF");
    const Bytes file = Cat({Header(17, 25), U32(3), U16(1), bonus.bytes, U16(1), rights.bytes, U16(1), issue.bytes,
                            U16(2), U32(2025), Counted("S1"), U32(2024), Counted("")});
    f10::TStockFHSPData rec;
    f10::LoadStockFHSP(file, rec);
    EXPECT_EQ(rec.Stamp, 3);
    ASSERT_EQ(rec.Dividends.size(), 1u);
    const auto& d = rec.Dividends[0];
    EXPECT_EQ(d.Year, 2025);
    EXPECT_DOUBLE_EQ(d.Cash, 4.1);
    EXPECT_DOUBLE_EQ(d.Bonus, 1);
    EXPECT_DOUBLE_EQ(d.Reserve, 2);
    EXPECT_EQ(d.Announced, 20260320);
    EXPECT_EQ(d.RecordDate, 20260610);
    EXPECT_EQ(d.ExDate, 20260611);
    EXPECT_EQ(d.ListingDate, 20260612);
    EXPECT_EQ(d.PayDate, 20260618);
    EXPECT_EQ(d.Status.Text(), "STATUS");
    ASSERT_EQ(rec.Rights.size(), 1u);
    const auto& p = rec.Rights[0];
    EXPECT_EQ(p.Year, 2018);
    EXPECT_DOUBLE_EQ(p.Ratio, 3);
    EXPECT_DOUBLE_EQ(p.Price, 8.8);
    EXPECT_EQ(p.Announced, 20180301);
    EXPECT_EQ(p.PayFrom, 20180317);
    EXPECT_EQ(p.PayTo, 20180328);
    EXPECT_EQ(p.ListingDate, 20180410);
    EXPECT_EQ(p.Status.Text(), "PG");
    ASSERT_EQ(rec.Additional.size(), 1u);
    const auto& z = rec.Additional[0];
    EXPECT_EQ(z.Year, 2019);
    EXPECT_EQ(z.ShareKind.Text(), "KIND");
    EXPECT_DOUBLE_EQ(z.PublicShares, 180000);
    EXPECT_DOUBLE_EQ(z.Price, 15.5);
    EXPECT_DOUBLE_EQ(z.Raised, 279000);
    EXPECT_DOUBLE_EQ(z.PlacementRatio, 0.5);
    EXPECT_DOUBLE_EQ(z.OfflineShares, 90000);
    EXPECT_DOUBLE_EQ(z.OnlineShares, 80000);
    EXPECT_EQ(z.RecordDate, 20190901);
    EXPECT_EQ(z.StartDate, 20190905);
    EXPECT_EQ(z.ExDate, 20190906);
    EXPECT_EQ(z.ListingDate, 20190920);
    EXPECT_EQ(z.Underwriting.Text(), "UNDERWRITING");
    EXPECT_EQ(z.Status.Text(), "ZF");
    ASSERT_EQ(rec.Schemes.size(), 2u);
    EXPECT_EQ(rec.Schemes[0].Year, 2025);
    EXPECT_EQ(rec.Schemes[0].Text, "S1");
    EXPECT_EQ(rec.Schemes[1].Year, 2024);
    // A scheme with an empty text still gives a row, with its year kept.
    EXPECT_EQ(rec.Schemes[1].Text, "");
    EXPECT_TRUE(f10::StockFHSPHasData(rec));

    // A scheme text longer than the bytes left is cut to them.
    f10::TStockFHSPData cut;
    f10::LoadStockFHSP(Cat({Header(17, 25), U32(0), U16(0), U16(0), U16(0), U16(1), U32(2025), U32(500), Text("abc")}),
                       cut);
    ASSERT_EQ(cut.Schemes.size(), 1u);
    EXPECT_EQ(cut.Schemes[0].Text, "abc");
    // The record holds one scheme but no dividend, rights or additional issue, and schemes alone
    // do not count as data.
    EXPECT_FALSE(f10::StockFHSPHasData(cut));
}

TEST(StockResultsFile, PackedRowsOf28Bytes) {
    // A row is a four-byte date and three doubles, 4 + 3 * 8 = 28, so the doubles start at 4, 12
    // and 20. A plain struct with eight-byte alignment would take 32 bytes, so its layout cannot
    // be laid over the file.
    LayoutBody row1(28), row2(28);
    row1.I32(0, 20250630).F64(4, -0.12).F64(12, -1.5e8).F64(20, -6e8);
    row2.I32(0, 20251231).F64(4, 1.25).F64(12, 2e9).F64(20, 5e8);
    f10::TStockYJZKData rec;
    f10::LoadStockYJZK(Cat({Header(5, 12), U32(4), U16(2), row1.bytes, row2.bytes}), rec);
    EXPECT_EQ(rec.Stamp, 4);
    ASSERT_EQ(rec.Rows.size(), 2u);
    EXPECT_EQ(rec.Rows[0].Date, 20250630);
    EXPECT_DOUBLE_EQ(rec.Rows[0].Eps, -0.12);
    EXPECT_DOUBLE_EQ(rec.Rows[0].YearProfit, -1.5e8);
    EXPECT_DOUBLE_EQ(rec.Rows[0].PeriodProfit, -6e8);
    EXPECT_EQ(rec.Rows[1].Date, 20251231);
    EXPECT_DOUBLE_EQ(rec.Rows[1].PeriodProfit, 5e8);
    f10::TStockYJZKData other;
    other.Stamp = 1;
    // Only the kind differs from the accepted file, 13 instead of 12. The stamp of 1 must survive,
    // so the check has to come before the first write to the record.
    f10::LoadStockYJZK(Cat({Header(5, 13), U32(4), U16(2), row1.bytes}), other);
    EXPECT_EQ(other.Stamp, 1);
    EXPECT_TRUE(other.Rows.empty());
}

// The area changes the folder alone: class, kind and name pattern stay the same for convertibles.
// The class and kind must match the headers that the loaders above accept, such as 16 and 24 for
// the profile.
TEST(StockPageModules, FilesAndAreas) {
    struct Case { f10::TModuleFiles files; std::string_view folder; int fileClass, kind; std::string_view name; };
    for (const Case& c : {Case{f10::ProfileFiles(), "Stock/GSGK", 16, 24, "%s_General.F10"},
                          Case{f10::ManagersFiles(), "Stock/GGRY", 2, 6, "%s_Manager.F10"},
                          Case{f10::DividendsFiles(), "Stock/FHSP", 17, 25, "%s_Bonus.F10"},
                          Case{f10::ResultsFiles(), "Stock/YJZK", 5, 12, "%s_Profits.F10"},
                          Case{f10::ManagersFiles(f10::kConvertibleArea), "Debt/ZZ/GGRY", 2, 6, "%s_Manager.F10"},
                          Case{f10::DividendsFiles(f10::kConvertibleArea), "Debt/ZZ/FHSP", 17, 25, "%s_Bonus.F10"},
                          Case{f10::ResultsFiles(f10::kConvertibleArea), "Debt/ZZ/YJZK", 5, 12, "%s_Profits.F10"}}) {
        EXPECT_EQ(c.files.Folder, c.folder);
        EXPECT_EQ(c.files.FileClass, c.fileClass);
        EXPECT_EQ(c.files.DataKind, c.kind);
        EXPECT_EQ(c.files.DataFile, c.name);
        EXPECT_TRUE(c.files.PerSecurity);
    }
}

}  // namespace
