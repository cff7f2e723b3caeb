// Tests of dates, times, the minute axes and rounding.
#include "quote/hub/TimeUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

using velmora::TTimeUtil;

namespace {

// Pins the clock, calendar and rounding helpers to fixed answers. A time written as an hhmmss
// number maps onto two minute axes, 0 to 241 and 0 to 250, with -1 for a time outside the axis.
// The second axis is also read backwards, to hhmm and to text. The tests share no state, so their
// order doesn't matter.
struct AxisCase {
    const char* what;
    std::int32_t hms;
    int index242;
    int index251;
};

TEST(TimeUtil, ClockTimesOnBothMinuteAxes) {
    // On the first axis 09:30 is slot 0 and 13:00 has its own slot 121, so 13:01 is 122. The
    // second gives 09:15 to 09:25 the slots 0 to 10 and goes on at 11 with 09:31, so 09:30 joins
    // 09:31 in slot 11 and 13:00 joins 13:01 in slot 131.
    const AxisCase cases[] = {
        {"before the open", 91459, -1, -1},
        {"call auction opens", 91500, -1, 0},
        {"09:20 (seconds ignored)", 92059, 0, 5},
        {"call auction ends", 92500, 0, 10},
        {"after the auction", 92800, 0, 11},
        {"09:29", 92900, 0, 11},
        {"open", 93000, 0, 11},
        {"09:31", 93100, 1, 11},
        {"09:32", 93200, 2, 12},
        {"morning close", 113000, 120, 130},
        {"just after the morning close", 113300, 120, 130},
        {"11:36", 113600, -1, -1},
        {"lunch break", 120000, -1, -1},
        {"12:54", 125400, -1, -1},
        {"before the afternoon", 125800, 121, 131},
        {"afternoon open", 130000, 121, 131},
        {"13:01", 130100, 122, 131},
        {"13:02", 130200, 123, 132},
        {"close", 150000, 241, 250},
        {"after the close", 151000, 241, 250},
        {"15:12", 151200, 241, 250},
        {"15:16", 151600, 241, -1},
        {"15:30", 153000, 241, -1},
        {"15:31", 153100, -1, -1},
        {"no such minute", 96000, -1, -1},
        {"no such hour", 250000, -1, -1},
        {"negative", -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TTimeUtil::HmsToMinuteIndex(c.hms), c.index242);
        EXPECT_EQ(TTimeUtil::HmsToL2MinuteIndex(c.hms), c.index251);
    }
}

TEST(TimeUtil, Level2IndexesBackToClockTimes) {
    struct Case {
        int index;
        std::int32_t hhmm;
        const char* text;
        const char* chinese;
    };
    // Outside the axis the number and the text differ: index 252 gives hhmm 0 but the text 15:00,
    // and -5 gives 0 but 09:15. Index 251 still gives 1500.
    const Case cases[] = {
        {-5, 0, "09:15", "09点15分"},  {0, 915, "09:15", "09点15分"},   {10, 925, "09:25", "09点25分"},
        {11, 931, "09:31", "09点31分"}, {130, 1130, "11:30", "11点30分"}, {131, 1301, "13:01", "13点01分"},
        {250, 1500, "15:00", "15点00分"}, {251, 1500, "15:00", "15点00分"}, {252, 0, "15:00", "15点00分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TTimeUtil::L2MinuteIndexToHhmm(c.index), c.hhmm);
        EXPECT_EQ(TTimeUtil::L2MinuteIndexToText(c.index, false), c.text);
        EXPECT_EQ(TTimeUtil::L2MinuteIndexToText(c.index, true), c.chinese);
    }
    // Every trading minute of the axis comes back to its own index.
    for (int i = 0; i <= 250; ++i) EXPECT_EQ(TTimeUtil::HmsToL2MinuteIndex(TTimeUtil::L2MinuteIndexToHhmm(i) * 100), i);
}

TEST(TimeUtil, LocalClockTimes) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 14;
    tm.tm_hour = 9;
    tm.tm_min = 25;
    tm.tm_sec = 7;
    // A negative flag lets mktime decide on daylight saving itself, so the hour stays 9 in the
    // local zone.
    tm.tm_isdst = -1;
    auto time = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    EXPECT_EQ(TTimeUtil::TimeToHms(time), 92507);
    EXPECT_EQ(TTimeUtil::TimeToMinuteIndex(time), 0);
    EXPECT_EQ(TTimeUtil::TimeToL2MinuteIndex(time), 10);
    std::int32_t now = TTimeUtil::NowHms();
    EXPECT_TRUE(now >= 0 && now <= 235959);
}

TEST(TimeUtil, DatesAndTexts) {
    using namespace std::chrono;
    const TTimeUtil::Date day = sys_days{year{2026} / March / 5};
    EXPECT_EQ(TTimeUtil::DateToYmd(day), 20260305);
    EXPECT_EQ(TTimeUtil::YmdToDate(20260305), day);
    EXPECT_EQ(TTimeUtil::DateToChineseText(day), "2026年3月5日");
    EXPECT_EQ(TTimeUtil::DateToSeparatedText('-', day), "2026-03-05");
    EXPECT_EQ(TTimeUtil::DateToSeparatedText('.', day), "2026.03.05");
    const TTimeUtil::Date none = sys_days{year{1900} / January / 1};
    // A year out of range falls back to 1900-01-01, which prints as a dash; a day that doesn't
    // exist, such as 30 February, throws instead.
    EXPECT_EQ(TTimeUtil::YmdToDate(18991231), none);
    EXPECT_EQ(TTimeUtil::YmdToDate(21000101), none);
    EXPECT_EQ(TTimeUtil::DateToChineseText(TTimeUtil::YmdToDate(18991231)), "-");
    EXPECT_THROW(TTimeUtil::YmdToDate(20260230), std::invalid_argument);
    EXPECT_EQ(TTimeUtil::NextYmd(20261231), 20270101);
    EXPECT_EQ(TTimeUtil::NextYmd(20280228), 20280229);
    // The later date comes first here and in DaysBetweenDates, but second in DayDifference.
    EXPECT_EQ(TTimeUtil::DaysBetweenYmd(20270101, 20261231), 1);
    EXPECT_EQ(TTimeUtil::DayDifference(day, day + days{40}), 40);
    EXPECT_EQ(TTimeUtil::DaysBetweenDates(day + days{40}, day), 40);
    // Neither end is counted: between the Mondays 7 and 14 December lie Tuesday to Friday, which
    // makes 4.
    EXPECT_EQ(TTimeUtil::WeekdaysBetweenYmd(20261211, 20261214), 0);  // Friday to Monday
    EXPECT_EQ(TTimeUtil::WeekdaysBetweenYmd(20261207, 20261214), 4);  // Monday to Monday
    EXPECT_EQ(TTimeUtil::WeekdaysBetweenYmd(20261214, 20261207), 0);
    EXPECT_EQ(TTimeUtil::HmsToText(93005), "09:30:05");
    EXPECT_EQ(TTimeUtil::HmsToText(1093005), "09:30:05");  // digits before hhmmss are ignored
    EXPECT_EQ(TTimeUtil::HmsToLongTimeText(150000), "15:00:00");
    EXPECT_EQ(TTimeUtil::HmsToLongTimeText(156100), "--:--:--");
}

TEST(TimeUtil, SafeRoundGoesToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int64_t rounded;
    };
    // 1e15 + 0.5 is still exact in a double, so it is a true tie and goes down to the even
    // neighbour.
    const Case cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                          {1.4999, 1}, {1.5001, 2}, {-0.2, 0},  {1e15 + 0.5, 1000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(velmora::SafeRound(c.value), c.rounded) << c.value;
    // Values with no int64 counterpart give 0: NaN, infinity, and 1e300, which is far above the
    // limit of about 9.2e18.
    EXPECT_EQ(velmora::SafeRound(std::nan("")), 0);
    EXPECT_EQ(velmora::SafeRound(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(velmora::SafeRound(1e300), 0);
}

}  // namespace
