// Bond, repurchase and convertible-bond files against hand-written bodies from the layout tables.
#include <gtest/gtest.h>

#include "fundamentals/core/decoders/BondFiles.h"
#include "fundamentals_core/BodyFixture.h"

using namespace f10;
using namespace f10test;

// The blocks are filled by offset, and fields of one type get different values where possible, so
// that a field read from a neighbour's place gives a wrong value. The maturity date, for example,
// is the 20140102 at offset 208 and not the 20140101 at 200.
TEST(F10BondFiles, GovernmentOverviewAndIssueBlocks) {
    // The doubles start at multiples of 8. The bytes left between fields, such as 4 to 7 and 212
    // to 215, stay zero.
    Block overview(248);
    overview.I32(0, 20071231).Text(8, 101, "name").Text(109, 51, "short").Text(160, 11, "kind").Text(171, 13, "010107")
        .F64(184, 100).I32(192, 7).I32(196, 20070101).I32(200, 20140101).I32(204, 20070201).I32(208, 20140102)
        .F64(216, 3.25).Text(224, 24, "fixed");
    TDebt_GZ_GKXXData gkxx;
    // The decoder gets the 11 header bytes with class 45 and kind 59, and the block straight after
    // them.
    TDebt_GZ_GKXXFile::LoadFromStream(Body(45, 59).Add(overview), gkxx);
    EXPECT_EQ(gkxx.Code.Text(), "010107");
    EXPECT_EQ(gkxx.FaceValue, 100);
    EXPECT_EQ(gkxx.Years, 7);
    EXPECT_EQ(gkxx.InterestStart, 20070101);
    EXPECT_EQ(gkxx.MaturityDate, 20140102);
    EXPECT_EQ(gkxx.Yield, 3.25);
    EXPECT_EQ(gkxx.InterestMode.Text(), "fixed");

    // The last text starts at 84 and takes 28 bytes, which fills the 112 bytes exactly. Three
    // dates lie close together; the interest start is the one at 80.
    Block issue(112);
    issue.I32(0, 1).Text(8, 24, "issuer").F64(32, 300).I32(40, 20070101).I32(44, 20070201).I32(48, 7)
        .Text(52, 12, "SH").F64(64, 280).F64(72, 99.5).I32(80, 20070102).Text(84, 28, "fixed rate");
    TDebt_GZ_FXZLData fxzl;
    TDebt_GZ_FXZLFile::LoadFromStream(Body(47, 61).Add(issue), fxzl);
    EXPECT_EQ(fxzl.Issuer.Text(), "issuer");
    EXPECT_EQ(fxzl.Planned, 300);
    EXPECT_EQ(fxzl.Years, 7);
    EXPECT_EQ(fxzl.Market.Text(), "SH");
    EXPECT_EQ(fxzl.Price, 99.5);
    EXPECT_EQ(fxzl.InterestStart, 20070102);
    EXPECT_EQ(fxzl.InterestMode.Text(), "fixed rate");
}

TEST(F10BondFiles, InterestDataWithA32BitCountOfRateChanges) {
    // The body is the same for the government and the corporate file; only class and kind in the
    // header differ. It is appended field by field because the counted note has no fixed length,
    // so the place of everything after it depends on the text.
    auto file = [](int fileClass, int kind) {
        Body body(fileClass, kind);
        body.U32(1).U32(2).F64(0.25).F64(3.5).Counted("note").Text(41, "June 1").I32(20140101).F64(2.25).F64(1.25)
            .Text(31, "yearly").Text(21, "simple").U32(2)
            .Add(Block(36).I32(0, 20070101).I32(4, 20080101).F32(8, 3.5f).Text(12, 24, "base rate"))
            .Add(Block(36).I32(0, 20080101));
        return body;
    };
    TDebt_GZ_ZQFXData rec;
    TDEBT_GZ_ZQFXFile::LoadFromStream(file(46, 60), rec);
    EXPECT_EQ(rec.PaymentsPerYear, 2u);
    EXPECT_EQ(rec.StepRate, 0.25);
    EXPECT_EQ(rec.CouponRate, 3.5);
    EXPECT_EQ(rec.RateNote, "note");
    EXPECT_EQ(rec.PayDay.Text(), "June 1");
    EXPECT_EQ(rec.MaturityDate, 20140101);
    // Two doubles follow the maturity date; the spread is the second, 1.25.
    EXPECT_EQ(rec.Spread, 1.25);
    EXPECT_EQ(rec.InterestMode.Text(), "simple");
    // The count before the rows is 32 bits wide here, and each row takes 36 bytes: two dates, a
    // float and a 24-byte text.
    ASSERT_EQ(rec.RateChanges.size(), 2u);
    EXPECT_EQ(rec.RateChanges[0].To, 20080101);
    EXPECT_EQ(rec.RateChanges[0].Rate, 3.5f);
    EXPECT_EQ(rec.RateChanges[0].Reason.Text(), "base rate");

    // A government file given to the corporate decoder leaves an empty record, not the old one.
    TDebt_QZ_ZQFXData corporate = rec;
    // The record starts as a copy of the filled one, so equality with a fresh record shows that a
    // header of the wrong class and kind clears it and reads nothing.
    TDEBT_QZ_ZQFXFile::LoadFromStream(file(46, 60), corporate);
    EXPECT_EQ(corporate, TDebt_QZ_ZQFXData{});
    TDEBT_QZ_ZQFXFile::LoadFromStream(file(52, 66), corporate);
    // With the header of class 52 and kind 66 the same body gives the same record as the
    // government file did.
    EXPECT_EQ(corporate, rec);

    // A count of 0xFFFFFFFF is bounded by the rows there are.
    Bytes huge = file(46, 60).bytes();
    // The two 36-byte rows end the file and the 4-byte count stands just before them, so it begins
    // 76 bytes from the end.
    const std::size_t countAt = huge.size() - 2 * 36 - 4;
    huge[countAt] = huge[countAt + 1] = huge[countAt + 2] = huge[countAt + 3] = 0xFF;
    // Only 72 bytes follow the count, enough for two rows, so the decoder must stop there whatever
    // the count says.
    TDEBT_GZ_ZQFXFile::LoadFromStream(huge, rec);
    EXPECT_EQ(rec.RateChanges.size(), 2u);
}

TEST(F10BondFiles, BondListRowsOf232BytesUnderSixPairs) {
    // One row is used for all six files. Its last field, a float at 228, ends it at 232 bytes.
    Block row(232);
    row.Text(0, 51, "bond").Text(51, 22, "010107").Text(73, 103, "issuer").I32(176, 20070101).I32(180, 20140101)
        .F64(184, 300).F32(192, 3.5f).Text(196, 32, "yearly").F32(228, 6.5f);
    // The loaders share one signature and one record type, so a table of function pointers runs
    // the same checks on each. Each pair of class and kind belongs to one loader.
    struct Pair {
        int fileClass, kind;
        void (*load)(std::span<const std::uint8_t>, TDebtBondListData&);
    } pairs[] = {{48, 62, TDebt_GZ_TFXRFile::LoadFromStream}, {49, 63, TDebt_GZ_XJQXFile::LoadFromStream},
                 {51, 65, TDebt_GZ_XTFXFile::LoadFromStream}, {57, 71, TDebt_QZ_TFXRFile::LoadFromStream},
                 {58, 72, TDebt_QZ_XJQXFile::LoadFromStream}, {59, 73, TDebt_QZ_XTFXFile::LoadFromStream}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.fileClass);
        TDebtBondListData rec;
        // The rows come after a 32-bit number and a 16-bit count, unlike the 32-bit count of the
        // interest data.
        pair.load(Body(pair.fileClass, pair.kind).U32(9).U16(2).Add(row).Add(row), rec);
        ASSERT_EQ(rec.Bonds.size(), 2u);
        // The second row is the one checked: its fields are right only if the first was stepped
        // over by exactly 232 bytes.
        EXPECT_EQ(rec.Bonds[1].Issuer.Text(), "issuer");
        EXPECT_EQ(rec.Bonds[1].MaturityDate, 20140101);
        EXPECT_EQ(rec.Bonds[1].Amount, 300);
        EXPECT_EQ(rec.Bonds[1].CouponRate, 3.5f);
        EXPECT_EQ(rec.Bonds[1].PayMode.Text(), "yearly");
        EXPECT_EQ(rec.Bonds[1].RemainingYears, 6.5f);
    }
}

TEST(F10BondFiles, CorporateOverviewAndIssueWithGuarantees) {
    // The last text starts at 317 and takes 107 bytes, which makes 424. Two dates stand next to
    // each other at 288 and 292; the maturity date is the second.
    Block overview(424);
    overview.I32(0, 1).Text(8, 101, "name").Text(109, 27, "corporate").F64(136, 100).I32(144, 20070101)
        .I32(148, 20070201).F64(152, 5.5).Text(160, 11, "AAA").Text(171, 101, "company").Text(272, 12, "122001")
        .I32(284, 5).I32(288, 20120101).I32(292, 20120102).Text(296, 21, "fixed").Text(317, 107, "agency");
    TDebt_QZ_GKXXData gkxx;
    TDebt_QZ_GKXXFile::LoadFromStream(Body(53, 67).Add(overview), gkxx);
    EXPECT_EQ(gkxx.Kind.Text(), "corporate");
    EXPECT_EQ(gkxx.Yield, 5.5);
    EXPECT_EQ(gkxx.CreditRating.Text(), "AAA");
    EXPECT_EQ(gkxx.Code.Text(), "122001");
    EXPECT_EQ(gkxx.Years, 5);
    EXPECT_EQ(gkxx.MaturityDate, 20120102);
    EXPECT_EQ(gkxx.RatingAgency.Text(), "agency");

    // The issue and the issuer's details share one block of 400 bytes, the address filling its
    // last 101. The block is followed by a 32-bit count and then by guarantees of 200 bytes each.
    Block issue(400);
    issue.Text(0, 104, "company").F64(104, 10).I32(112, 20070101).I32(116, 20070201).I32(120, 5).Text(124, 12, "SH")
        .F64(136, 9.5).F64(144, 100).I32(152, 20070102).Text(156, 21, "fixed").Text(177, 101, "legal")
        .Text(278, 21, "rep").Text(299, 101, "address");
    Block guarantee(200);
    guarantee.I32(0, 20061201).Text(4, 31, "type").Text(35, 101, "guarantor").Text(136, 31, "5 years").Text(167, 33, "joint");
    TDebt_QZ_FXZLData fxzl;
    TDebt_QZ_FXZLFile::LoadFromStream(Body(55, 69).I32(1).Add(issue).U32(1).Add(guarantee), fxzl);
    EXPECT_EQ(fxzl.Issue.Years, 5);
    // The planned and actual amounts are set to 10 and 9.5, so a mix-up of the two doubles would
    // show.
    EXPECT_EQ(fxzl.Issue.Actual, 9.5);
    EXPECT_EQ(fxzl.Issue.LegalName.Text(), "legal");
    EXPECT_EQ(fxzl.Issue.Address.Text(), "address");
    ASSERT_EQ(fxzl.Guarantees.size(), 1u);
    EXPECT_EQ(fxzl.Guarantees[0].Guarantor.Text(), "guarantor");
    EXPECT_EQ(fxzl.Guarantees[0].Method.Text(), "joint");

    // The record still holds the guarantee from the load above, so an empty list afterwards shows
    // that old rows do not survive a new load.
    TDebt_QZ_FXZLFile::LoadFromStream(Body(55, 69).I32(1).Add(issue).U32(0), fxzl);
    EXPECT_EQ(fxzl.Issue.LegalName.Text(), "legal") << "the issue and issuer tables without guarantees";
    EXPECT_TRUE(fxzl.Guarantees.empty());
}

TEST(F10BondFiles, RepurchaseOverviewRatesAndTexts) {
    TDebt_HG_HGGKData hggk;
    // The first block is 314 bytes long, so what follows is not aligned: the 16-bit count begins
    // at 11 + 4 + 314 = 329, an odd offset. Fields therefore have to be read byte by byte or
    // copied out.
    TDebt_HG_HGGKFile::LoadFromStream(
        Body(60, 74).I32(1).Add(Block(314).Text(0, 51, "GC001").Text(51, 7, "204001").Text(58, 256, "pledged")).U16(1)
            .Add(Block(76).Text(0, 51, "bond").Text(51, 9, "010107").F32(60, 7).I32(64, 20140101).I32(68, 100)
                     .F32(72, 0.9f)),
        hggk);
    EXPECT_EQ(hggk.Info.Kind.Text(), "pledged");
    ASSERT_EQ(hggk.Rates.size(), 1u);
    EXPECT_EQ(hggk.Rates[0].Years, 7);
    EXPECT_EQ(hggk.Rates[0].FaceValue, 100);
    // The file stores a 4-byte float, and 0.9f is not equal to the double 0.9, so the expected
    // value has to be a float too.
    EXPECT_EQ(hggk.Rates[0].Ratio, 0.9f);

    // The three text files differ only in class and kind; each holds a 32-bit number and one
    // counted text, read into the same record type.
    struct TextFile {
        int fileClass, kind;
        void (*load)(std::span<const std::uint8_t>, TDebtHGTextData&);
    } texts[] = {{61, 75, TDebt_HG_HGGZFile::LoadFromStream},
                 {62, 76, TDebt_HG_HGGNFile::LoadFromStream},
                 {63, 77, TDebt_HG_HGPZFile::LoadFromStream}};
    for (const auto& text : texts) {
        TDebtHGTextData rec;
        text.load(Body(text.fileClass, text.kind).U32(3).Counted("rules"), rec);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(rec, (TDebtHGTextData{3, "rules"})) << text.fileClass;
    }
}

TEST(F10BondFiles, ConvertibleBasicDataBlockOf816Bytes) {
    Block info(816);
    // Parts that are not written, such as 101 to 201 and 368 to 383, stay zero and are not checked
    // below. The last text takes 256 bytes from 560 and so ends the block at 816.
    info.Text(0, 101, "full").Text(202, 21, "SH").Text(223, 17, "kind").F64(240, 10).F64(248, 9).I32(256, 20070101)
        .F64(264, 100).I32(272, 5).F64(280, 100).I32(288, 20070201).I32(300, 20120101).Text(304, 21, "fixed")
        .Text(325, 31, "yearly").I32(356, 1).F64(360, 1.5).F64(384, 0.2).Text(392, 31, "step").Text(423, 11, "AA")
        .Text(434, 101, "agency").U8(535, 2).U8(536, 0).Text(537, 15, "190001").F64(552, 0.5).Text(560, 256, "related");
    TDebt_ZZ_JBZLData rec;
    TDebt_ZZ_JBZLFile::LoadFromStream(Body(64, 78).I32(1).Add(info), rec);
    const auto& b = rec.Info;
    EXPECT_EQ(b.Kind.Text(), "kind");
    EXPECT_EQ(b.Actual, 9);
    EXPECT_EQ(b.Price, 100);
    EXPECT_EQ(b.Years, 5);
    // The end of interest is the date at 300; the date at 288 is a different field.
    EXPECT_EQ(b.InterestEnd, 20120101);
    EXPECT_EQ(b.PayMode.Text(), "yearly");
    EXPECT_EQ(b.PaymentsPerYear, 1);
    EXPECT_EQ(b.StepRate, 0.2);
    EXPECT_EQ(b.CreditRating.Text(), "AA");
    EXPECT_EQ(b.Callable, 2) << "any non-zero byte is callable";
    EXPECT_EQ(b.Puttable, 0);
    EXPECT_EQ(b.ConversionCode.Text(), "190001");
    EXPECT_EQ(b.ShareRate, 0.5);
    EXPECT_EQ(b.Related.Text(), "related");
}

TEST(F10BondFiles, ConvertibleInterestIssueTermsAndShareChanges) {
    // The order differs from the government and corporate interest data: the coupon rate comes
    // right after the first number, and the note comes after the doubles. The pay day and the
    // maturity date follow the note, so they are found only if its length is read correctly.
    Body interest(65, 79);
    interest.U32(1).F64(1.5).I32(1).Text(31, "yearly").Text(21, "simple").F64(0.2).F64(0.5).F64(2.25).Counted("note")
        .Text(41, "June 1").I32(20120101);
    TDebt_ZZ_ZQFXData zqfx;
    // The record is filled beforehand, so that values left over from an earlier load would show in
    // the checks.
    zqfx.Stamp = 9;
    zqfx.RateNote = "previous bond";
    TDEBT_ZZ_ZQFXFile::LoadFromStream(interest, zqfx);
    EXPECT_EQ(zqfx.CouponRate, 1.5);
    EXPECT_EQ(zqfx.PayMode.Text(), "yearly");
    EXPECT_EQ(zqfx.BaseRate, 2.25);
    EXPECT_EQ(zqfx.RateNote, "note");
    EXPECT_EQ(zqfx.MaturityDate, 20120101);
    // This file has the class and kind of the basic data, which the interest decoder does not
    // accept.
    TDEBT_ZZ_ZQFXFile::LoadFromStream(Body(64, 78).U32(1), zqfx);
    EXPECT_EQ(zqfx, TDebt_ZZ_ZQFXData{}) << "emptied first, whatever the file";

    // Counted texts and fixed texts alternate with numbers, so one field read with a wrong width
    // moves all that follow. The 160-byte underwriter row at the end is found only if everything
    // before it was read correctly.
    Body issue(66, 80);
    issue.U32(1).F64(1e9).F64(100).F64(100).I32(20070101).I32(20070110).Counted("investors").Text(51, "online")
        .Text(11, "733001").F64(1000).F64(2e7).F64(9.8e8).Counted("result").Text(31, "standby").F64(1).F64(2).F64(3)
        .F64(4).F64(5).U32(1).Add(Block(160).Text(0, 101, "underwriter").Text(101, 35, "lead").F64(136, 6).F64(144, 7)
                                      .F64(152, 8));
    TDebt_ZZ_FXZLData fxzl;
    TDebt_ZZ_FXZLFile::LoadFromStream(issue, fxzl);
    EXPECT_EQ(fxzl.IssueEnd, 20070110);
    EXPECT_EQ(fxzl.Target, "investors");
    EXPECT_EQ(fxzl.IssueCode.Text(), "733001");
    EXPECT_EQ(fxzl.Raised, 9.8e8);
    EXPECT_EQ(fxzl.Result, "result");
    // The five doubles after "standby" are 1 to 5, and the planned amount is the last of them.
    EXPECT_EQ(fxzl.PlannedAmount, 5);
    ASSERT_EQ(fxzl.Underwriters.size(), 1u);
    EXPECT_EQ(fxzl.Underwriters[0].Kind.Text(), "lead");
    EXPECT_EQ(fxzl.Underwriters[0].FirmCommitment, 8);

    Body terms(68, 82);
    terms.U32(1).I32(20070701).I32(20120101).F64(8.5).F64(11.75);
    // Eight counted texts follow the numbers. The first, fifth and eighth are checked below; a
    // text skipped or read twice would shift the later ones.
    for (const char* text : {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}) terms.Counted(text);
    TDebt_ZZ_ZGTKData zgtk;
    TDebt_ZZ_ZGTKFile::LoadFromStream(terms, zgtk);
    EXPECT_EQ(zgtk.ConversionEnd, 20120101);
    EXPECT_EQ(zgtk.InitialRatio, 8.5);
    EXPECT_EQ(zgtk.InitialPrice, 11.75);
    EXPECT_EQ(zgtk.PriceAdjustment, "t1");
    EXPECT_EQ(zgtk.ForcedConversion, "t5");
    EXPECT_EQ(zgtk.DownwardRevision, "t8");
    // Clear is also called on its own here and must empty texts and numbers alike.
    TDebt_ZZ_ZGTKFile::Clear(zgtk);
    EXPECT_EQ(zgtk, TDebt_ZZ_ZGTKData{});

    TDebt_ZZ_FEBDData febd;
    // Two lists follow each other, each with its own 16-bit count. The second count is found only
    // if the first list's 32-byte row was passed exactly.
    TDebt_ZZ_FEBDFile::LoadFromStream(
        Body(69, 83).U32(1).U16(1).Add(Block(32).I32(0, 20071231).F64(8, 10).F64(16, 5).F64(24, 85)).U16(1)
            .Add(Block(96).Text(0, 48, "conversion").F64(48, 1).F64(56, 2).F64(64, 3).I32(72, 20071231).I32(76, 20080105)),
        febd);
    // The second member is 0, as the bytes from 4 to 7, between the date and the first double,
    // were not written.
    EXPECT_EQ(febd.History, (std::vector<TDebt_ZZ_FEBDHis>{{20071231, 0, 10, 5, 85}}));
    ASSERT_EQ(febd.Changes.size(), 1u);
    EXPECT_EQ(febd.Changes[0].Unconverted, 3);
    EXPECT_EQ(febd.Changes[0].NoticeDate, 20080105);
}

TEST(F10BondFiles, ConvertibleOverviewThreeBlocksAndNineTexts) {
    // Floats and doubles are mixed in this block: a float takes 4 bytes, so 52 and 56 are two
    // separate prices, of which the conversion price is the second. The double at 536 ends the
    // block at 544.
    Block a(544);
    a.Text(0, 52, "short").F32(52, 10.5f).F32(56, 9.5f).Text(60, 52, "industry").F32(112, 100).Text(116, 52, "share")
        .I32(168, 20070101).I32(172, 20120101).U8(176, 1).Text(177, 7, "110001").I32(184, 20070201).F64(192, 300)
        .Text(200, 24, "region").F32(224, 1.5f).F32(228, 0.35f).Text(232, 21, "SH").Text(253, 259, "   ").F64(512, 1)
        .F64(520, 2).F32(528, 5).F64(536, 9e4);
    // Only some of the company fields are filled; the ranges between them stay zero.
    Block b(864);
    b.Text(0, 101, "chinese").Text(101, 101, "english").Text(415, 81, "mail").Text(496, 7, "021").Text(668, 7, "200000")
        .Text(675, 85, "home").F64(760, 5e4).Text(768, 24, "reg").I32(792, 19980101).Text(838, 26, "appraisers");
    Block c(120);
    c.Text(0, 44, "online").I32(44, 20070101).I32(48, 20070201).F32(52, 100).F64(56, 3e4).F64(64, 3e6).F32(72, 20)
        .F64(80, 1e6).F32(88, 0.1f).Text(92, 28, "RMB");
    Body file(67, 81);
    file.I32(1).Add(a).Add(b).Add(c);
    // The nine texts are numbered in file order, so each check below shows which position a member
    // is read from. The temporary string lives until the call has copied its characters.
    for (int i = 1; i <= 9; ++i) file.Counted("text" + std::to_string(i));
    TDebt_ZZ_ZQGKData rec;
    TDebt_ZZ_ZQGKFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Security.ConversionPrice, 9.5f);
    EXPECT_EQ(rec.Security.TaxFree, 1);
    EXPECT_EQ(rec.Security.Code.Text(), "110001");
    EXPECT_EQ(rec.Security.Unconverted, 300);
    EXPECT_EQ(rec.Security.EarningsPerShare, 0.35f);
    // A text of three spaces comes back as it is, neither trimmed nor taken for empty.
    EXPECT_EQ(rec.Security.HotTopics.Text(), "   ");
    EXPECT_EQ(rec.Security.Years, 5);
    EXPECT_EQ(rec.Security.TotalShares, 9e4);
    EXPECT_EQ(rec.Company.Email.Text(), "mail");
    EXPECT_EQ(rec.Company.AreaCode.Text(), "021");
    EXPECT_EQ(rec.Company.PostCode.Text(), "200000");
    EXPECT_EQ(rec.Company.Capital, 5e4);
    EXPECT_EQ(rec.Company.FoundingDate, 19980101);
    EXPECT_EQ(rec.Company.Appraisers.Text(), "appraisers");
    EXPECT_EQ(rec.FirstIssue.IssueShares, 3e4);
    EXPECT_EQ(rec.FirstIssue.IssuePE, 20);
    EXPECT_EQ(rec.FirstIssue.IssueCost, 1e6);
    EXPECT_EQ(rec.FirstIssue.Currency.Text(), "RMB");
    EXPECT_EQ(rec.Text1, "text1");
    EXPECT_EQ(rec.MainBusiness, "text2");
    // Texts three to five are not checked themselves, but they have to be passed over correctly
    // for the sixth to be found here.
    EXPECT_EQ(rec.CompanyProfile, "text6");
    EXPECT_EQ(rec.Underwriter, "text7");
    EXPECT_EQ(rec.ListingSponsor, "text8");
    EXPECT_EQ(rec.RateNote, "text9");
}
