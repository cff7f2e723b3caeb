// Fund files against hand-written bodies: every field at the offset of the layout tables.
#include <gtest/gtest.h>

#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals_core/BodyFixture.h"

using namespace f10;
using namespace f10test;

TEST(F10FundFiles, HoldingsTopTenEntriesAndRowsOfSixtyFourBytes) {
    Body file(22, 30);
    file.U32(9).U32(0xAAAA).U16(1);
    // A top-ten entry has the code before the name and packs its fields without padding, then
    // carries its own counted history. The 64-byte rows below have the name first, so the two
    // layouts cannot share a reader.
    file.Text(7, "600000").Text(11, "share").F64(12.5).U16(1).Add(Block(24).I32(0, 20071231).F64(8, 350).F64(16, 1.25));
    file.U16(2);
    // The last two Doubles are easily mixed up: 48 is the share of the float, 56 the share of the
    // total. IsBond() depends on the one at 56.
    file.Add(Block(64).Text(0, 11, "share").Text(11, 13, "600000").F64(24, 1000).F64(32, 5).F64(40, 350).F64(48, 1.25)
                 .F64(56, 0.001));
    file.Add(Block(64).Text(0, 11, "bond").Text(11, 13, "010107").F64(24, 200).F64(56, 0));

    TFundTZMXData rec;
    TFundTZMXFile::LoadFromStream(file, rec);
    EXPECT_EQ(rec.Spare, 0xAAAAu);
    ASSERT_EQ(rec.Top10.size(), 1u);
    EXPECT_EQ(rec.Top10[0].Name.Text(), "share");
    EXPECT_EQ(rec.Top10[0].NetShare, 12.5);
    ASSERT_EQ(rec.Top10[0].History.size(), 1u);
    EXPECT_EQ(rec.Top10[0].History[0], (TFundTZMX_StockHis{20071231, 0, 350, 1.25}));
    ASSERT_EQ(rec.Holdings.size(), 2u);
    EXPECT_EQ(rec.Holdings[0].Code.Text(), "600000");
    EXPECT_EQ(rec.Holdings[0].MarketValue, 1000);
    EXPECT_EQ(rec.Holdings[0].FloatShare, 1.25);
    EXPECT_FALSE(rec.Holdings[0].IsBond()) << "0.001 of the capital is a share";
    EXPECT_TRUE(rec.Holdings[1].IsBond()) << "exactly 0 is a bond";
    // A bond's share of the capital is zero within 1e-12: a rounding residue stays a bond.
    for (auto [share, bond] : {std::pair{1e-13, true}, {-1e-13, true}, {1e-11, false}, {-1e-11, false}}) {
        // A default record is enough here, because the result is expected to follow TotalShare
        // alone. The values lie one decade on either side of 1e-12, with both signs, so a test
        // without the absolute value would fail on -1e-11.
        TFundTZMX_Stock holding;
        holding.TotalShare = share;
        EXPECT_EQ(holding.IsBond(), bond) << share;
    }
}

TEST(F10FundFiles, NetValueYearsTrendAndPremiums) {
    // The net-value date list holds years; each names its data file.
    TF10DateListRec years;
    // Although the entries are years and not dates, the ordinary date-list layout applies: stamp,
    // 16-bit count, then 32-bit values, kept in the order of the file.
    TFundJJJZFile::LoadDateList(Body(23, 0).U32(1).U16(2).U32(2008).U32(2007), years);
    EXPECT_EQ(years.Dates, (std::vector<std::uint32_t>{2008, 2007}));
    EXPECT_EQ(FormatFileName("%s_%d.F10", "510010", years.Dates[1]), "510010_2007.F10");

    TFundJJJZData values;
    // The spare fields take one and two bytes, so the row count stands at body offset 7 and the
    // rows start at 9. Reading this head through an aligned struct would shift everything after
    // it.
    TFundJJJZFile::LoadList(Body(23, 32).U32(1).U8(0xB).U16(0xCCCC).U16(2).Add(Block(12).I32(0, 20071228).F32(4, 1.5f)
        .F32(8, 3.25f)).Add(Block(12).I32(0, 20071227)), values);
    EXPECT_EQ(values.Spare1, 0xB);
    EXPECT_EQ(values.Spare2, 0xCCCC);
    ASSERT_EQ(values.Values.size(), 2u);
    EXPECT_EQ(values.Values[0], (TFundJJJZ_List{20071228, 1.5f, 3.25f}));

    TFundJJJZ_TrendData trend;
    // Three lists follow each other, each behind its own count. The empty weekly list is just two
    // zero bytes, and the monthly count must be read right after them.
    TFundJJJZFile::LoadTrend(Body(23, 31).U32(1).U8(0).U32(0).U16(1).Add(Block(16).I32(0, 20071228).F32(4, 2.5f)
        .F64(8, 5261.56)).U16(0).U16(2).Add(Block(16).I32(0, 1)).Add(Block(16).I32(0, 2)), trend);
    ASSERT_EQ(trend.Daily.size(), 1u);
    EXPECT_EQ(trend.Daily[0], (TFundJJJZ_Trend{20071228, 2.5f, 5261.56}));
    EXPECT_TRUE(trend.Weekly.empty());
    // Different lengths of 1, 0 and 2 make a swap of the three lists visible.
    ASSERT_EQ(trend.Monthly.size(), 2u);
    EXPECT_EQ(trend.Monthly[1].Date, 2u);

    TFundSTSLData premiums;
    // The Singles are compared exactly. That works because the expected literals are Singles too:
    // 0.9f has the same bits on both sides, while a Double 0.9 would differ.
    TFundSTSLFile::LoadList(Body(24, 34).U32(1).U16(0).U16(1).Add(Block(20).I32(0, 20071228).F32(4, 1).F32(8, 0.9f)
        .F32(12, -0.1f).F32(16, -10)), premiums);
    ASSERT_EQ(premiums.Rows.size(), 1u);
    EXPECT_EQ(premiums.Rows[0], (TFundSTSL_List{20071228, 1, 0.9f, -0.1f, -10}));

    TFundSTSL_TrendData premiumTrend;
    // The premium trend has two lists where the net-value trend has three: the first count is the
    // weekly one, the second the monthly one.
    TFundSTSLFile::LoadTrend(Body(24, 33).U32(1).U32(0).U16(0).U16(1).Add(Block(12).I32(0, 7).F32(4, 1).F32(8, 2)),
                             premiumTrend);
    EXPECT_TRUE(premiumTrend.Weekly.empty());
    ASSERT_EQ(premiumTrend.Monthly.size(), 1u);
    EXPECT_EQ(premiumTrend.Monthly[0], (TFundSTSL_Trend{7, 1, 2}));
}

TEST(F10FundFiles, IndustryAndAssetAllocationEntriesWithTheirTwoLists) {
    Body industries(25, 35);
    industries.U32(1).U32(0).U16(1).Add(Block(56).Text(0, 52, "manufacturing").F32(52, 30.5f)).U16(1);
    // The fixed part of an industry is packed into 51 + 8 + 4 + 21 + 4 + 8 = 96 bytes. The first
    // Double therefore starts at an odd offset, and the fields must be read one by one.
    industries.Text(51, "manufacturing").F64(12345.5).F32(30.5f).Text(21, "up").F32(1.5f).F64(-200);
    industries.U16(1).Add(Block(8).I32(0, 20070630).F32(4, 29));
    // The second list has rows of 12 bytes, the first rows of 8. Their lengths differ as well, so
    // reading them in the wrong order would not go unnoticed.
    industries.U16(2).Add(Block(12).I32(0, 20070930).F32(4, 30).F32(8, 1.2f)).Add(Block(12).I32(0, 20070630));
    TFundHYTZData hytz;
    TFundHYTZFile::LoadFromStream(industries, hytz);
    ASSERT_EQ(hytz.Top10.size(), 1u);
    EXPECT_EQ(hytz.Top10[0].NetShare, 30.5f);
    ASSERT_EQ(hytz.Industries.size(), 1u);
    const auto& industry = hytz.Industries[0];
    EXPECT_EQ(industry.MarketValue, 12345.5);
    EXPECT_EQ(industry.NetShare, 30.5f);
    EXPECT_EQ(industry.Change.Text(), "up");
    EXPECT_EQ(industry.NetShareChange, 1.5f);
    EXPECT_EQ(industry.MarketValueChange, -200);
    EXPECT_EQ(industry.History, (std::vector<TFundHYTZ_Proportion>{{20070630, 29}}));
    ASSERT_EQ(industry.Trend.size(), 2u);
    EXPECT_EQ(industry.Trend[0], (TFundHYTZ_Trend{20070930, 30, 1.2f}));

    // Asset allocation: the file has the Double total before the Single share.
    Body assets(37, 47);
    // The two totals come before the count of the worth trend, so this file has no fixed head of
    // stamp, spare and count as the industry file does.
    assets.U32(1).U32(0).F64(98765.25).F64(-12.5).U16(1).Add(Block(24).I32(0, 20071231).F64(8, 9e4).F64(16, 5261.56));
    assets.U16(1).Text(51, "stocks").F64(50000.75).F32(60.5f).Text(21, "down").F32(-2.5f).F64(-1000);
    // The trend row here is 16 bytes, because its last field is a Double at 8; the industry trend
    // ends with a Single at 8 and takes 12.
    assets.U16(1).Add(Block(8).I32(0, 20070630).F32(4, 63)).U16(1).Add(Block(16).I32(0, 20070630).F32(4, 63).F64(8, 1.01));
    TFundZCTZData zctz;
    TFundZCTZFile::LoadFromStream(assets, zctz);
    EXPECT_EQ(zctz.NetAssets, 98765.25);
    EXPECT_EQ(zctz.ValueChange, -12.5);
    EXPECT_EQ(zctz.WorthTrend, (std::vector<TFundZCTZ_WorthTrend>{{20071231, 0, 9e4, 5261.56}}));
    ASSERT_EQ(zctz.Assets.size(), 1u);
    EXPECT_EQ(zctz.Assets[0].Total, 50000.75);
    EXPECT_EQ(zctz.Assets[0].Share, 60.5f);
    EXPECT_EQ(zctz.Assets[0].ShareChange, -2.5f);
    EXPECT_EQ(zctz.Assets[0].TotalChange, -1000);
    EXPECT_EQ(zctz.Assets[0].Trend, (std::vector<TFundZCTZ_Trend>{{20070630, 63, 1.01}}));
}

TEST(F10FundFiles, StatementBlocksOfFixedSize) {
    // Balance sheet: 320 bytes, 21 asset Doubles from 8, 18 liability Doubles from 176.
    Block balance(320);
    // Each value is its offset divided by 8, for example 168 / 8 = 21 and 176 / 8 = 22. The checks
    // at both ends of the two arrays thus show that the liabilities begin right after the 21st
    // asset, and 8 + 39 * 8 = 320 closes the block.
    balance.I32(0, 20071231).F64(8, 1).F64(168, 21).F64(176, 22).F64(312, 39);
    TFundZCFZData zcfz;
    TFundZCFZFile::LoadFromStream(Body(26, 36).Add(balance), zcfz);
    EXPECT_EQ(zcfz.Stamp, 20071231);
    EXPECT_EQ(zcfz.Assets.front(), 1);
    EXPECT_EQ(zcfz.Assets.back(), 21);
    EXPECT_EQ(zcfz.Liabilities.front(), 22);
    EXPECT_EQ(zcfz.Liabilities.back(), 39);

    // Income statement: 728 bytes; row 44 this year at 712, last year at 720.
    Block income(728);
    // Row r has this year at 8 + 16 * r and last year 8 bytes later. Row 44 gives 712 and 720, and
    // the block ends at 728, so there are 45 rows.
    income.I32(0, 1).F64(8, 100).F64(16, 99).F64(712, 44.5).F64(720, 43.5);
    TFundLRFPData lrfp;
    TFundLRFPFile::LoadFromStream(Body(27, 37).Add(income), lrfp);
    EXPECT_EQ(lrfp.Rows[0], (TFundLRFPRow{100, 99}));
    EXPECT_EQ(lrfp.Rows[44], (TFundLRFPRow{44.5, 43.5}));

    // Financial indicators: 120 bytes, 14 Doubles from 8.
    Block indicators(120);
    // The last of the 14 Doubles stands at 8 + 13 * 8 = 112 and ends with the block at 120.
    indicators.I32(0, 1).F64(8, 1.5).F64(112, 14.5);
    TFundCWZBData cwzb;
    TFundCWZBFile::LoadFromStream(Body(31, 41).Add(indicators), cwzb);
    EXPECT_EQ(cwzb.Values.front(), 1.5);
    EXPECT_EQ(cwzb.Values.back(), 14.5);

    // A block cut short keeps the fields read and zeroes the rest.
    Bytes cut = Body(26, 36).Add(balance).bytes();
    // 11 is the length of the file header and 180 the part of the body that is kept. The last
    // asset at 168 to 175 is whole, but the first liability at 176 to 183 has just four of its
    // bytes and must come out as 0, not as a half-read number.
    cut.resize(11 + 180);
    TFundZCFZData part;
    TFundZCFZFile::LoadFromStream(cut, part);
    EXPECT_EQ(part.Assets.back(), 21);
    EXPECT_EQ(part.Liabilities.front(), 0);
}

TEST(F10FundFiles, TradingStatisticsShareStructureDividends) {
    // Trading statistics: 184-byte rows, the share fields are Doubles.
    Block venue(184);
    // After the name come five bands of an amount and a ratio, with band b at 104 + 16 * b. The
    // ratio of band 3 is therefore at 112 + 48 = 160. The written values count the Doubles from 1,
    // so a value tells its place.
    venue.Text(0, 104, "venue").F64(104, 1).F64(112, 2).F64(120, 3).F64(160, 8).F64(168, 9).F64(176, 10);
    TFundCPTJData cptj;
    TFundCPTJFile::LoadFromStream(Body(28, 38).U32(1).U32(0).U16(1).Add(venue), cptj);
    ASSERT_EQ(cptj.Rows.size(), 1u);
    EXPECT_EQ(cptj.Rows[0].Venue.Text(), "venue");
    EXPECT_EQ(cptj.Rows[0].Bands[0], (TFundCPTJ_Band{1, 2}));
    EXPECT_EQ(cptj.Rows[0].Bands[1].Amount, 3);
    EXPECT_EQ(cptj.Rows[0].Bands[3].Ratio, 8);
    EXPECT_EQ(cptj.Rows[0].Bands[4], (TFundCPTJ_Band{9, 10}));

    Block change(168);
    // The seven Doubles fill 8 to 63 and the text starts at 64. Checking the first and the last
    // Double fixes both ends of that run.
    change.I32(0, 20070101).F64(8, 200000).F64(56, 7).Text(64, 104, "reason");
    TFundFEJGData fejg;
    // This head has a stamp and a count but no spare field between them, unlike the trading
    // statistics above.
    TFundFEJGFile::LoadFromStream(Body(29, 39).U32(1).U16(1).Add(change), fejg);
    ASSERT_EQ(fejg.Changes.size(), 1u);
    EXPECT_EQ(fejg.Changes[0].Total, 200000);
    EXPECT_EQ(fejg.Changes[0].SponsorNonTradable, 7);
    EXPECT_EQ(fejg.Changes[0].Reason.Text(), "reason");

    Block dividend(64);
    // The file order of the dates is record date, ex date, notice date, although the notice is the
    // earliest of the three here. The dates differ, so a swapped pair would show.
    dividend.Text(0, 24, "2007").F64(24, 1).F64(32, 2).F64(40, 3).I32(48, 20070401).I32(52, 20070402).I32(56, 20070301)
        .I32(60, -1);
    TFundFHSPData fhsp;
    TFundFHSPFile::LoadFromStream(Body(30, 40).U32(1).U16(1).Add(dividend), fhsp);
    ASSERT_EQ(fhsp.Dividends.size(), 1u);
    EXPECT_EQ(fhsp.Dividends[0].Accumulated, 3);
    EXPECT_EQ(fhsp.Dividends[0].RecordDate, 20070401);
    EXPECT_EQ(fhsp.Dividends[0].ExDate, 20070402);
    EXPECT_EQ(fhsp.Dividends[0].NoticeDate, 20070301);
    // The -1 written as a signed value has all bits set, and the unsigned field reads the same
    // four bytes as 0xFFFFFFFF.
    EXPECT_EQ(fhsp.Dividends[0].Spare, 0xFFFFFFFFu);
}

TEST(F10FundFiles, SponsorsCustodianManagementCompanyManagers) {
    Body sponsors(32, 42);
    sponsors.U32(1).U32(0).U16(2);
    // A sponsor is 101 + 21 + 8 + 4 + 12 = 146 fixed bytes followed by a counted text. The 12 zero
    // bytes belong to the layout; leaving them out would make the reader take the text's length
    // from the wrong place.
    sponsors.Text(101, "sponsor").Text(21, "rep").F64(3000).F32(10).Zeros(8).Zeros(4).Counted("profile");
    sponsors.Text(101, "second").Text(21, "").F64(0).F32(0).Zeros(12).Counted("");
    TFundFQRData fqr;
    TFundFQRFile::LoadFromStream(sponsors, fqr);
    ASSERT_EQ(fqr.Sponsors.size(), 2u);
    EXPECT_EQ(fqr.Sponsors[0].Holding, 3000);
    EXPECT_EQ(fqr.Sponsors[0].Share, 10);
    EXPECT_EQ(fqr.Sponsors[0].Profile, "profile");
    // The second name can be right only if the reader moved past the first profile by its real
    // length.
    EXPECT_EQ(fqr.Sponsors[1].Name.Text(), "second");
    EXPECT_EQ(fqr.Sponsors[1].Profile, "") << "a counted text of length 0 is an empty text";

    Body custodian(33, 43);
    // The list of funds comes after the profile, so its position depends on the length of that
    // text. The code of a fund, at 101 + 51 = 152, is checked below to show that the list was
    // reached correctly.
    custodian.U32(1).Text(101, "bank").I32(19840101).Text(21, "rep").F64(250.5).Text(101, "address").Text(21, "head")
        .Text(21, "contact").Text(51, "phone").Text(51, "fax").Text(7, "100000").Counted("profile").U16(1)
        .Add(Block(159).Text(0, 101, "company").Text(101, 51, "fund").Text(152, 7, "500001"));
    TFundTGRData tgr;
    TFundTGRFile::LoadFromStream(custodian, tgr);
    EXPECT_EQ(tgr.FoundingDate, 19840101);
    EXPECT_EQ(tgr.Capital, 250.5);
    EXPECT_EQ(tgr.PostCode.Text(), "100000");
    EXPECT_EQ(tgr.Profile, "profile");
    ASSERT_EQ(tgr.Funds.size(), 1u);
    EXPECT_EQ(tgr.Funds[0].FundCode.Text(), "500001");

    // Management company: read in file order into the record's order.
    Body company(34, 44);
    // The layout resembles the custodian's but has an 81-byte mail text between the fax and the
    // post code. Reading this file with the custodian's field order would go wrong from there on.
    company.U32(1).Text(101, "name").I32(19980301).Text(21, "rep").F64(1.5).Text(101, "address").Text(21, "manager")
        .Text(21, "contact").Text(51, "phone").Text(51, "fax").Text(81, "mail").Text(7, "200120").Counted("text");
    TFundGLRData glr;
    TFundGLRFile::LoadFromStream(company, glr);
    EXPECT_EQ(glr.Name.Text(), "name");
    EXPECT_EQ(glr.FoundingDate, 19980301) << "the date read right after the name";
    EXPECT_EQ(glr.LegalRepresentative.Text(), "rep");
    EXPECT_EQ(glr.Capital, 1.5);
    EXPECT_EQ(glr.GeneralManager.Text(), "manager");
    EXPECT_EQ(glr.Contact.Text(), "contact");
    EXPECT_EQ(glr.Email.Text(), "mail");
    EXPECT_EQ(glr.PostCode.Text(), "200120") << "the 7-byte text read last before the counted text";
    EXPECT_EQ(glr.Profile, "text");

    Body managers(35, 45);
    // Two 32-bit values stand between the name and the sex, and the start date is the first of
    // them. The second is 0 here but still has to be read, or the fields after it would move by
    // four bytes.
    managers.U32(1).U16(1).Text(21, "manager").I32(20050101).I32(0).Text(3, "M").I32(19700101).Text(11, "master")
        .Text(21, "CN").Counted("resume");
    TFundJJJLData jjjl;
    TFundJJJLFile::LoadFromStream(managers, jjjl);
    ASSERT_EQ(jjjl.Managers.size(), 1u);
    EXPECT_EQ(jjjl.Managers[0].StartDate, 20050101);
    EXPECT_EQ(jjjl.Managers[0].Sex.Text(), "M");
    EXPECT_EQ(jjjl.Managers[0].Birth, 19700101);
    EXPECT_EQ(jjjl.Managers[0].Nationality.Text(), "CN");
    EXPECT_EQ(jjjl.Managers[0].Resume, "resume");
}

TEST(F10FundFiles, HoldingChangesPerformanceCrossHoldings) {
    Block change(104);
    // The code starts at the odd offset 41 and the kind is a single byte at 48, yet the Doubles
    // stand at multiples of 8. The gap after the Single at 80 comes from that alignment.
    change.Text(0, 41, "share").Text(41, 7, "600000").U8(48, 1).Text(49, 23, "added").F64(72, 150.5).F32(80, 12.5f)
        .F64(88, 3000).F32(96, 0.5f);
    TFundCCTZData cctz;
    TFundCCTZFile::LoadFromStream(Body(36, 46).U32(1).U32(0).U16(1).Add(change), cctz);
    ASSERT_EQ(cctz.Changes.size(), 1u);
    const auto& c = cctz.Changes[0];
    EXPECT_EQ(c.Kind, 1);
    EXPECT_EQ(c.ChangeType.Text(), "added");
    EXPECT_EQ(c.HoldingChange, 150.5);
    EXPECT_EQ(c.ChangeRate, 12.5f);
    EXPECT_EQ(c.ValueChange, 3000) << "the Double at 88, after four bytes the table leaves unnamed";
    EXPECT_EQ(c.NetShareChange, 0.5f);

    Body performance(39, 50);
    // The empty second list is written as a bare count of 0, directly before the count of the fund
    // rows. The two comparison lists share the 12-byte row, so only their order tells them apart.
    performance.U32(1).Text(101, "company").U16(1).Add(Block(12).I32(0, 20071231).F32(4, 1.5f)).U16(0).U16(1)
        .Add(Block(112).U8(0, 1).Text(1, 51, "fund").Text(52, 12, "500001").F64(64, 30).I32(80, 19980301).F64(88, 1.2)
                 .F64(96, 5).F64(104, 25));
    TFundGSYJData gsyj;
    TFundGSYJFile::LoadFromStream(performance, gsyj);
    EXPECT_EQ(gsyj.Company.Text(), "company");
    // The third member is 0 because the Single at offset 8 of the row is not written.
    EXPECT_EQ(gsyj.ClosedEnd, (std::vector<TFundGSYJ_Compare>{{20071231, 1.5f, 0}}));
    EXPECT_TRUE(gsyj.OpenEnd.empty());
    ASSERT_EQ(gsyj.Funds.size(), 1u);
    EXPECT_EQ(gsyj.Funds[0].Kind, 1);
    EXPECT_EQ(gsyj.Funds[0].Size, 30);
    EXPECT_EQ(gsyj.Funds[0].FoundingDate, 19980301);
    EXPECT_EQ(gsyj.Funds[0].LastYear, 25);

    Body cross(42, 55);
    cross.U32(1).U32(0).Text(101, "company").U16(1).Text(51, "share").F64(100).F32(1.5f).F64(-10).F32(-0.5f);
    // The row ends with a Single at 80 but is 88 bytes long. The four bytes at its end must be
    // skipped too, or the count of the history that follows would be misread.
    cross.U16(1).Add(Block(88).Text(0, 56, "fund").F64(56, 60).F32(64, 0.9f).F64(72, -5).F32(80, -0.2f));
    cross.U16(1).Add(Block(16).I32(0, 20070630).F64(8, 110));
    TFundGSCCData gscc;
    TFundGSCCFile::LoadFromStream(cross, gscc);
    ASSERT_EQ(gscc.Shares.size(), 1u);
    EXPECT_EQ(gscc.Shares[0].ChangeRatio, -0.5f);
    ASSERT_EQ(gscc.Shares[0].Funds.size(), 1u);
    EXPECT_EQ(gscc.Shares[0].Funds[0].Change, -5) << "the Double at 72, after four unnamed bytes";
    EXPECT_EQ(gscc.Shares[0].Funds[0].ChangeRatio, -0.2f);
    // The Double stands at 8 while the date ends at 4; the 0 in the middle is the record's member
    // for the bytes between them.
    EXPECT_EQ(gscc.Shares[0].History, (std::vector<TFundGSCC_Last6>{{20070630, 0, 110}}));
}

TEST(F10FundFiles, FirstIssueAndExpansion) {
    Body issue(40, 51);
    // The head is packed: its texts of 21, 101, 101 and 41 bytes leave the numbers after them at
    // unaligned offsets. The document list begins with its count at body offset 308.
    issue.U32(1).Text(21, "closed").F32(1).F64(20).I32(19980301).I32(19980401).Text(101, "underwriter")
        .Text(101, "sponsor").Text(41, "online").F32(0.5f).F64(1e5).F64(2e9).U16(1)
        .Add(Block(108).I32(0, 1234).Text(4, 104, "prospectus"));
    TFundSCFXData scfx;
    TFundSCFXFile::LoadInfo(issue, scfx);
    EXPECT_EQ(scfx.Amount, 20);
    // Two dates follow each other in the file and the listing date is the second. They differ by a
    // month here, so taking the first would fail.
    EXPECT_EQ(scfx.ListingDate, 19980401);
    EXPECT_EQ(scfx.LotRate, 0.5f);
    EXPECT_EQ(scfx.AppliedShares, 2e9);
    ASSERT_EQ(scfx.Documents.size(), 1u);
    EXPECT_EQ(scfx.Documents[0].DocumentNo, 1234);
    EXPECT_EQ(scfx.Documents[0].Title.Text(), "prospectus");

    Block expansion(296);
    // The fields are set at scattered offsets and the rest of the 296 bytes is left alone. The
    // three prices, 1.05 at 4, 1.02 at 176 and 1.01 at 224, differ so that one group's price
    // cannot pass for another's.
    expansion.I32(0, 20020101).F32(4, 1.05f).F32(8, 0.3f).I32(28, 20020201).F64(32, 1e8).Text(56, 104, "underwriter")
        .F64(160, 5e7).F32(176, 1.02f).F64(184, 2e7).I32(212, 20020115).F64(216, 3e6).F32(224, 1.01f).I32(232, 20020120)
        .F64(240, 4e6).I32(256, 20011231).F64(264, 5e8).I32(272, 20011201).F64(280, 6e7).F64(288, 7e6);
    TFundJJKMData jjkm;
    // The document rows are 112 bytes with a date between the number and the title, while those of
    // the first issue are 108 bytes without one. The title therefore starts at 8 here and at 4
    // there.
    TFundJJKMFile::LoadInfo(Body(41, 53).U32(1).U16(1).Add(expansion).U16(1)
                                .Add(Block(112).I32(0, 77).I32(4, 20011201).Text(8, 104, "notice")), jjkm);
    ASSERT_EQ(jjkm.Expansions.size(), 1u);
    const auto& e = jjkm.Expansions[0];
    EXPECT_EQ(e.PlacingRatio, 0.3f);
    EXPECT_EQ(e.ListingDate, 20020201);
    EXPECT_EQ(e.Underwriter.Text(), "underwriter");
    EXPECT_EQ(e.HolderEntitled, 5e7);
    EXPECT_EQ(e.SponsorPrice, 1.02f);
    EXPECT_EQ(e.SponsorEntitled, 2e7);
    EXPECT_EQ(e.SponsorPayEnd, 20020115);
    EXPECT_EQ(e.InstitutionSubscribed, 3e6);
    EXPECT_EQ(e.InstitutionPrice, 1.01f);
    EXPECT_EQ(e.InstitutionPayEnd, 20020120);
    EXPECT_EQ(e.UnderwriterRemainder, 4e6);
    EXPECT_EQ(e.BaseDate, 20011231);
    EXPECT_EQ(e.BaseShares, 5e8);
    EXPECT_EQ(e.ProspectusDate, 20011201);
    EXPECT_EQ(e.PlacedTotal, 6e7);
    // This Double at 288 ends the block at 296, so it also guards the length of the row.
    EXPECT_EQ(e.GivenToHolders, 7e6);
    ASSERT_EQ(jjkm.Documents.size(), 1u);
    EXPECT_EQ(jjkm.Documents[0].DocumentNo, 77);
    EXPECT_EQ(jjkm.Documents[0].Title.Text(), "notice");
}

TEST(F10FundFiles, ProfileBlocksOf388And1488BytesAndThreeTexts) {
    // The stamp takes body offsets 0 to 3, so a body offset of the layout table less 4 gives the
    // place in this block. The last text starts at 136 - 4 = 132 and fills 256 bytes, which ends
    // the block exactly at 388.
    Block a(388);  // body offsets 4-391
    a.Text(4 - 4, 51, "short").Text(55 - 4, 7, "510010").Text(83 - 4, 21, "growth").F32(104 - 4, 1.25f)
        .F32(120 - 4, 1000).I32(124 - 4, 20020101).F32(132 - 4, 0.5f).Text(136 - 4, 256, "dividend");
    // This block begins where the first one ends, at 4 + 388 = 392, hence the subtraction of 392.
    // Its last text starts at 1776 - 392 = 1384 and ends at 1488.
    Block b(1488);  // body offsets 392-1879
    b.Text(0, 101, "name").Text(815 - 392, 51, "phone").Text(866 - 392, 51, "fax").F32(920 - 392, 1.5f).F32(924 - 392, 0.25f)
        .I32(928 - 392, 20020301).Text(977 - 392, 103, "target").F64(1080 - 392, 20).F64(1096 - 392, 150)
        .I32(1104 - 392, 15).I32(1112 - 392, 20170301).Text(1116 - 392, 256, "sponsors").Text(1776 - 392, 104, "accountants");
    TFundJJGKData rec;
    // The three counted texts start at body offset 1880, behind both blocks. They have no fixed
    // places, so they must be read in this order.
    TFundJJGKFile::LoadFromStream(Body(43, 56).U32(1).Add(a).Add(b).Counted("goal").Counted("scope").Counted("company"),
                                  rec);
    EXPECT_EQ(rec.A.ShortName.Text(), "short");
    EXPECT_EQ(rec.A.Code.Text(), "510010");
    EXPECT_EQ(rec.A.Style.Text(), "growth");
    EXPECT_EQ(rec.A.NetValue, 1.25f);
    EXPECT_EQ(rec.A.MinRedemption, 1000);
    EXPECT_EQ(rec.A.RedemptionStart, 20020101);
    EXPECT_EQ(rec.A.MaxRedemptionFee, 0.5f);
    EXPECT_EQ(rec.A.LatestDividend.Text(), "dividend");
    EXPECT_EQ(rec.B.Name.Text(), "name");
    EXPECT_EQ(rec.B.Phone.Text(), "phone");
    EXPECT_EQ(rec.B.Fax.Text(), "fax");
    EXPECT_EQ(rec.B.ManagementFee, 1.5f);
    EXPECT_EQ(rec.B.CustodyFee, 0.25f);
    EXPECT_EQ(rec.B.IssueDate, 20020301);
    EXPECT_EQ(rec.B.IssueTarget.Text(), "target");
    EXPECT_EQ(rec.B.IssueShares, 20);
    EXPECT_EQ(rec.B.IssueCost, 150);
    EXPECT_EQ(rec.B.Duration, 15);
    EXPECT_EQ(rec.B.ExpiryDate, 20170301);
    EXPECT_EQ(rec.B.Sponsors.Text(), "sponsors");
    EXPECT_EQ(rec.B.Accountants.Text(), "accountants");
    // The texts differ from each other, so these checks catch a swapped order as well as a block
    // read with the wrong length.
    EXPECT_EQ(rec.InvestmentTarget, "goal");
    EXPECT_EQ(rec.InvestmentScope, "scope");
    EXPECT_EQ(rec.CompanyProfile, "company");
}
