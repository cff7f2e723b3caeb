// The rows of the detail tables: numbering within a second, ticks, deals by price, the restored
// orders of the replay, cancellations, an index's minute rows and the K-line table's rows.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "quote/lists/details/DetailRows.h"
#include "lists/details/FakeDetailSource.h"

namespace {

using namespace velmora;

using detailtest::Push;


class DetailRowsTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kThemeColorCount; ++i) colors_[static_cast<std::size_t>(i)] = static_cast<TColor>(1000 + i);
    }
    static std::vector<std::string> Column(const std::vector<TDetailRow>& rows, std::size_t c) {
        std::vector<std::string> texts;
        for (const TDetailRow& row : rows) texts.push_back(row[c].text);
        return texts;
    }
    static TL2FullTrans Tick(std::uint32_t time, float price, float volume, std::uint8_t direction = 0,
                             std::uint32_t group = 0, std::int8_t side = 0) {
        return TL2FullTrans{time, price, volume, direction, group, side};
    }
    ColorBlock colors_{};
};

TEST_F(DetailRowsTest, RecordsOfOneSecondAreNumberedAndEveryTableCountsAfresh) {
    const std::vector<TL2FullTrans> ticks = {Tick(93000, 10, 100), Tick(93000, 10, 100), Tick(93000, 10, 100),
                                             Tick(93001, 10, 100), Tick(93001, 10, 100), Tick(100000, 10, 100)};
    const std::vector<std::string> expected = {"09:30:00", "2", "3", "09:30:01", "2", "10:00:00"};
    EXPECT_EQ(Column(TickRows(ticks, 10, 2, colors_), 0), expected);
    // A table starting inside a second shows its first time in full.
    const std::vector<TL2FullTrans> later(ticks.begin() + 1, ticks.end());
    EXPECT_EQ(Column(TickRows(later, 10, 2, colors_), 0)[0], "09:30:00");
    EXPECT_EQ(Column(ReplayRows(ticks, 0, 10, ticks, 2, colors_), 1), expected);
    TL2CancelDetailList cancels;
    for (const TL2FullTrans& tick : ticks) Push(cancels, {static_cast<std::int32_t>(tick.time), 10.f, 100.f});
    EXPECT_EQ(Column(CancelRows(cancels, 0, 10, 10, 2, colors_), 1), expected);
}

TEST_F(DetailRowsTest, TickRowsShowSideTextsAndColoursAndStopAtAnEmptyRecord) {
    const std::vector<TL2FullTrans> ticks = {Tick(93000, 10.5f, 300, 1), Tick(93001, 10.4f, 200, 255),
                                             Tick(93002, 10.45f, 100, 0), Tick(0, 0, 0), Tick(93003, 9, 1)};
    const std::vector<TDetailRow> rows = TickRows(ticks, 10, 2, colors_);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"10.50", "10.40", "10.45"}));
    EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"多方", "空方", "-"}));
    EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{"300", "200", "100"}));
    EXPECT_EQ(Column(rows, 4), (std::vector<std::string>{"3150.00", "2080.00", "1045.00"}));
    EXPECT_EQ(rows[0][1].color, colors_[14]);
    EXPECT_EQ(rows[1][2].color, colors_[16]);
    EXPECT_EQ(rows[2][1].color, colors_[15]);
    EXPECT_EQ(rows[0][0].color, colors_[6]);
    EXPECT_EQ(rows[0][3].color, colors_[60]);
    // At most the lines asked for; classes 3 to 6 show three decimals.
    EXPECT_EQ(TickRows(ticks, 2, 2, colors_).size(), 2u);
    EXPECT_EQ(TickRows(ticks, 1, PriceDecimals(4), colors_)[0][1].text, "10.500");
    EXPECT_EQ(PriceDecimals(2), 2);
    EXPECT_EQ(PriceDecimals(6), 3);
    EXPECT_EQ(PriceDecimals(7), 2);
}

TEST_F(DetailRowsTest, AnAmountIsTheShownPriceTimesTheVolume) {
    // Ticks, restored orders and cancellations: a price travels as a 4-byte float just off its cent
    // (53.2f is 53.2000007...); the amount is the price the row shows times the volume, to the cent.
    struct Case {
        float price, volume;
        int decimals;
        const char* amount;
    };
    for (const Case& c : {Case{53.20f, 92300, 2, "4910360.00"}, Case{53.19f, 3800, 2, "202122.00"},
                          Case{53.21f, 5800, 2, "308618.00"}, Case{51.42f, 2800, 2, "143976.00"},
                          Case{51.45f, 2000, 2, "102900.00"}, Case{1.234f, 70000, 3, "86380.00"}}) {
        const std::vector<TL2FullTrans> ticks = {Tick(93000, c.price, c.volume)};
        EXPECT_EQ(TickRows(ticks, 1, c.decimals, colors_)[0][4].text, c.amount) << c.price;
        EXPECT_EQ(ReplayRows(ticks, 0, 1, ticks, c.decimals, colors_)[0][6].text, c.amount) << c.price;
        TL2CancelDetailList cancels;
        Push(cancels, {93000, c.price, c.volume});
        EXPECT_EQ(CancelRows(cancels, 0, 1, 10, c.decimals, colors_)[0][4].text, c.amount) << c.price;
    }
}

TEST_F(DetailRowsTest, PriceLevelRowsCarryTheBarFractionAndBlankZeros) {
    TL2PriceTransList levels;
    Push(levels, {10.5f, 400, 100, 300});
    Push(levels, {10.0f, 800, 800, 0});
    Push(levels, {9.9f, 0, 0, 0});
    const std::vector<TDetailRow> rows = PriceLevelRows(levels, 10.0, 2, colors_);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10.50", "10.00", "9.90"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"400", "800", ""}));
    EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{"300", "", ""}));
    EXPECT_EQ(Column(rows, 4), (std::vector<std::string>{"0.50", "1.00", "0.00"}));
    EXPECT_EQ(rows[0][0].color, colors_[14]);
    EXPECT_EQ(rows[1][0].color, colors_[15]);
    EXPECT_EQ(rows[2][0].color, colors_[16]);
    // A list whose largest volume is 0 shows empty bar cells.
    TL2PriceTransList idle;
    Push(idle, {10.f, 0, 0, 0});
    EXPECT_EQ(PriceLevelRows(idle, 10, 2, colors_)[0][4].text, "");
}

TEST_F(DetailRowsTest, RestoredOrdersShowTheirVolumeSummedOverTheWideWindow) {
    // The wide window: group 4 runs over ticks 0-2 (one before the shown window), group 5 is one
    // tick, group 6 runs to the wide window's end, and a later run of group 4 does not count.
    const std::vector<TL2FullTrans> wide = {
        Tick(93000, 10, 50, 1, 4, 1),   Tick(93001, 10, 100, 1, 4, 1), Tick(93002, 10, 200, 1, 4, 1),
        Tick(93003, 10, 70, 255, 5, -1), Tick(93004, 10, 30, 255, 6, -1), Tick(93005, 10, 40, 255, 6, -1),
        Tick(93006, 10, 999, 1, 4, 1)};
    const std::vector<TL2FullTrans> shown(wide.begin() + 1, wide.begin() + 6);
    const std::vector<TDetailRow> rows = ReplayRows(shown, 1, 10, wide, 2, colors_);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"350", "350", "70", "30", "40"}));
    EXPECT_EQ(Column(rows, 4), (std::vector<std::string>{"100", "200", "70", "70", "70"}));
    EXPECT_EQ(Column(rows, 7), (std::vector<std::string>{"4", "4", "5", "6", "6"}));
    EXPECT_EQ(Column(rows, 8), (std::vector<std::string>{"BUY", "BUY", "SELL", "SELL", "SELL"}));
    // The restored volume takes the direction's colour.
    EXPECT_EQ(rows[0][2].color, colors_[14]);
    EXPECT_EQ(rows[3][4].color, colors_[16]);
    EXPECT_EQ(rows[0][4].color, colors_[6]);

    // A window whose last tick belongs to no order shows the ticks' own volumes.
    std::vector<TL2FullTrans> ending = shown;
    ending.push_back(Tick(93007, 10, 5));
    EXPECT_EQ(Column(ReplayRows(ending, 1, 10, wide, 2, colors_), 2)[0], "100");
}

TEST_F(DetailRowsTest, CancellationRowsNumberFromTheTopAndDashEmptyRecords) {
    TL2CancelDetailList list;
    Push(list, {93000, 10.5f, 200});
    Push(list, {0, 0, 0});
    Push(list, {93005, 9.5f, 100});
    Push(list, {93006, 10.0f, 300});
    const std::vector<TDetailRow> rows = CancelRows(list, 1, 2, 10.0, 2, colors_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"2", "3"}));
    // An empty record shows its time as the first row only, "-" elsewhere.
    EXPECT_EQ(rows[0][1].text, "00:00:00");
    EXPECT_EQ(rows[0][2].text, "-");
    EXPECT_EQ(rows[0][4].text, "-");
    EXPECT_EQ(rows[1][3].text, "9.50");
    EXPECT_EQ(rows[1][4].text, "950.00");
    EXPECT_EQ(rows[1][3].color, colors_[16]);
    EXPECT_EQ(CancelRows(list, 0, 3, 10.0, 2, colors_)[1][1].text, "-");
    EXPECT_TRUE(CancelRows(list, 4, 5, 10.0, 2, colors_).empty());
}

TEST_F(DetailRowsTest, MinuteRowsLabelTheAxisAndStopAtTheIndexsTimeStamp) {
    // Minutes up to index 140 (13:11); the index record's time stamp is 13:05:30.
    std::vector<TL2LocadMinuteData> points;
    for (int m = 0; m <= 140; ++m) points.push_back({1000.f + float(m) * 0.5f, 0, 12345678.f, 25000.f});
    points[10].price = 999.99f;
    points[11].price = 1000.01f;
    points[12].price = 1000.01f;
    points[13].price = 999.5f;
    points[14].volume = -5;
    const TL2LocadMinuteList minutes(points);
    const std::vector<TDetailRow> morning = MinuteRows(minutes, 130530, false, colors_);
    ASSERT_EQ(morning.size(), 121u);
    EXPECT_EQ(morning[0][0].text, "1");
    EXPECT_EQ(morning[0][1].text, "09:30");  // holds the 09:25 minute
    EXPECT_EQ(morning[0][2].text, "999.99");
    EXPECT_EQ(morning[1][1].text, "09:31");
    EXPECT_EQ(morning[120][1].text, "11:30");
    EXPECT_EQ(morning[1][3].text, "3");      // 25000 shares / 10^4
    EXPECT_EQ(morning[1][4].text, "1234.57");
    EXPECT_EQ(morning[4][3].text, "0");      // a negative volume counts 0
    // Colours compare numbers: 999.99 -> 1000.01 is a rise.
    EXPECT_EQ(morning[0][2].color, colors_[15]);
    EXPECT_EQ(morning[1][2].color, colors_[14]);
    EXPECT_EQ(morning[2][2].color, colors_[15]);
    EXPECT_EQ(morning[3][2].color, colors_[16]);

    const std::vector<TDetailRow> afternoon = MinuteRows(minutes, 130530, true, colors_, &morning.back());
    EXPECT_EQ(afternoon[0][0].text, "122");
    EXPECT_EQ(afternoon[0][1].text, "13:00");  // holds the 11:30 minute
    EXPECT_EQ(afternoon[0][2].text, morning[120][2].text);
    EXPECT_EQ(afternoon[0][2].color, colors_[15]);
    EXPECT_EQ(afternoon[120][0].text, "242");
    EXPECT_EQ(afternoon[120][1].text, "15:00");
    // 13:05 is shown, 13:06 is after the time stamp: number and time only.
    EXPECT_EQ(afternoon[5][1].text, "13:05");
    EXPECT_FALSE(afternoon[5][2].text.empty());
    EXPECT_EQ(afternoon[6][1].text, "13:06");
    EXPECT_EQ(afternoon[6][2].text, "");
    EXPECT_EQ(afternoon[6][3].text, "");
    EXPECT_EQ(afternoon[6][4].text, "");
    EXPECT_EQ(afternoon[6][0].text, "128");
    // Minutes the list does not hold yet are empty too.
    EXPECT_EQ(afternoon[20][2].text, "");

    EXPECT_EQ(StampText(93005), "09:30");
    EXPECT_EQ(StampText(143000), "14:30");
}

TEST_F(DetailRowsTest, PeriodRowsListTheBarsNewestFirstWithChangeAmplitudeAndTurnover) {
    const std::vector<THisData> bars = {
        {20240102, 10.f, 10.5f, 9.5f, 10.f, 1e6f, 1e5f},
        {20240103, 10.f, 11.f, 9.8f, 10.5f, 2e6f, 2e5f},
        {20240104, 10.5f, 10.6f, 9.9f, 10.5f, 3e6f, 3e5f},
    };
    const auto turnover = [](double volume) { return volume / 1e7; };
    const std::vector<TDetailRow> rows = PeriodRows(bars, 1, turnover, colors_);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"2024-01-04", "2024-01-03", "2024-01-02"}));
    EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{"10.50", "10.50", "10.00"}));
    EXPECT_EQ(Column(rows, 6), (std::vector<std::string>{"300000", "200000", "100000"}));
    EXPECT_EQ(Column(rows, 7), (std::vector<std::string>{"3000000.00", "2000000.00", "1000000.00"}));
    // Change and amplitude over the older bar's close; the oldest over its own open.
    EXPECT_EQ(Column(rows, 8), (std::vector<std::string>{"0.00%", "5.00%", "0.00%"}));
    EXPECT_EQ(Column(rows, 9), (std::vector<std::string>{"6.67%", "12.00%", "10.00%"}));
    EXPECT_EQ(Column(rows, 10), (std::vector<std::string>{"3.00%", "2.00%", "1.00%"}));
    EXPECT_EQ(rows[0][8].color, colors_[15]);
    EXPECT_EQ(rows[1][8].color, colors_[14]);
    // Prices take their colour against the older bar, as numbers; the oldest row is flat.
    EXPECT_EQ(rows[0][2].color, colors_[14]);  // open 10.5 over 10.0
    EXPECT_EQ(rows[0][3].color, colors_[15]);  // close 10.5 = 10.5
    EXPECT_EQ(rows[0][4].color, colors_[16]);  // high 10.6 under 11
    EXPECT_EQ(rows[1][4].color, colors_[14]);
    for (std::size_t c = 2; c <= 5; ++c) EXPECT_EQ(rows[2][c].color, colors_[15]);

    // One bar: flat prices and a change from its own open; minute periods show the raw date.
    const std::vector<THisData> one = {{1231500, 10.f, 10.f, 9.f, 9.5f, 0, 0}};
    const std::vector<TDetailRow> single = PeriodRows(one, 4, turnover, colors_);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0][1].text, "01231500");
    EXPECT_EQ(single[0][8].text, "-5.00%");
    EXPECT_EQ(single[0][8].color, colors_[16]);
    EXPECT_EQ(single[0][2].color, colors_[15]);
    EXPECT_EQ(PeriodName(1), "日");
    EXPECT_EQ(PeriodName(7), "60分钟");
    // Numbers, not texts: 999.99 -> 1000.01 is a rise.
    const std::vector<THisData> wide = {{20240102, 999.99f, 999.99f, 999.99f, 999.99f, 0, 0},
                                        {20240103, 1000.01f, 1000.01f, 1000.01f, 1000.01f, 0, 0}};
    EXPECT_EQ(PeriodRows(wide, 1, turnover, colors_)[0][3].color, colors_[14]);
}

}  // namespace
