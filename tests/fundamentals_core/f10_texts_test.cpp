// Date, report-period, amount and unit texts of the fundamentals pages.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/core/items/F10DataItem.h"
#include "fundamentals/core/items/ModuleItems.h"

using f10::TTimeUtil;

// An unusable date becomes 1900-01-01, which the full-date texts show as "-". The month text has
// no such rule and shows it as "1900.01".
TEST(F10Texts, DateTexts) {
    struct Case {
        std::int64_t date;
        const char* dateText;   // IntToDateText
        const char* dashText;   // DateToSepText('-')
        const char* monthText;  // IntToMonthText
    } cases[] = {
        {20070305, "2007年03月05日", "2007-03-05", "2007.03"},
        {20071231, "2007年12月31日", "2007-12-31", "2007.12"},
        {0, "-", "-", "1900.01"},
        {20070230, "-", "-", "1900.01"},  // impossible dates become 1900-01-01
        {18991231, "-", "-", "1900.01"},  // below the range
        {21000101, "-", "-", "1900.01"},  // above the range
        {20991231, "2099年12月31日", "2099-12-31", "2099.12"},
        {20080229, "2008年02月29日", "2008-02-29", "2008.02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(TTimeUtil::IntToDateText(c.date), c.dateText);
        // The separator form takes a date, not a number, so the replacement of bad dates happens
        // in IntToDate before it.
        EXPECT_EQ(TTimeUtil::DateToSepText('-', TTimeUtil::IntToDate(c.date)), c.dashText);
        EXPECT_EQ(TTimeUtil::IntToMonthText(c.date), c.monthText);
    }
    EXPECT_EQ(TTimeUtil::DateToSepText('.', TTimeUtil::IntToDate(20070305)), "2007.03.05");
    EXPECT_EQ(TTimeUtil::DateToText(TTimeUtil::kZeroDate), "-");
    EXPECT_EQ(TTimeUtil::DateToSepText('/', TTimeUtil::kZeroDate), "-");
}

// Only the four quarter ends have a name of their own. Other days give month and day after a
// space, to follow the year, or one common name for a non-standard period.
TEST(F10Texts, ReportPeriods) {
    struct Case {
        std::uint32_t date;
        const char* periodText;  // after the year, as the pages show it
        const char* periodName;
    } cases[] = {
        {20070331, "一季季报", "2007年一季季报"},
        {20070630, "中报", "2007年中报"},
        {20070930, "三季度报", "2007年三季季报"},  // the two texts of the third quarter differ
        {20071231, "年报", "2007年年报"},
        {20070415, " 04.15", "2007年非标准报告期"},
        {20070101, " 01.01", "2007年非标准报告期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(f10::TF10DataItem::ReportPeriodText(c.date), c.periodText);
        EXPECT_EQ(TTimeUtil::ReportPeriodName(c.date), c.periodName);
    }
}

TEST(F10Texts, AmountsInEveryUnitWhateverTheLocale) {
    // A locale with other separators (where the machine has one) must not change the texts.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // The first locale that is installed wins. A failed call returns null and changes nothing, so
    // without any of them the cases run in the current locale.
    for (const char* other : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, other)) break;

    struct Case {
        double value;
        std::size_t unit;  // 0 元, 1 万元, 2 百万元, 3 亿元
        const char* text;  // as the cell shows it
    } cases[] = {
        {1234567.891, 0, "1,234,567.89"},
        {123456789, 3, "1.23"},
        {123456789, 1, "12,345.68"},
        {123456789, 2, "123.46"},
        {-9876543.21, 0, "-9,876,543.21"},
        {999.999, 0, "1,000.00"},
        {0, 0, "-"},
        {0, 3, "-"},
        {-0.001, 0, "-"},  // rounds to zero: no minus sign, so the cell shows "-"
        {100, 3, "-"},     // too small for the unit
        {12.5, 0, "12.50"},
        {NAN, 0, "-"},
    };
    // The value is divided by the unit before it is rounded to two places: 123456789 in 万元 is
    // 12345.6789 and shows "12,345.68". CellText then turns a result of zero into "-", so 100 in
    // 亿元 shows no amount.
    const auto units = f10::MoneyUnits();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << units[c.unit].Caption);
        EXPECT_EQ(f10::CellText(f10::FormatAmountIn(c.value, units[c.unit].Divisor)), c.text);
    }
    // The locale is restored before the ASSERT below, which leaves the test on failure and would
    // otherwise pass the changed locale on to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());

    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[0].ButtonText, "单位：元");
    EXPECT_EQ(units[3].Caption, "亿元");
    EXPECT_EQ(units[3].ButtonText, "单位：亿元");
    for (const char* zero : {"", "0", "0.00", "0.00%"}) EXPECT_EQ(f10::CellText(zero), "-");
    // Only a zero becomes "-"; the smallest shown percentage passes unchanged.
    EXPECT_EQ(f10::CellText("0.01%"), "0.01%");
}

// The code replaces %s and the number replaces %d. A pattern without one of them ignores that
// argument, so "DateList.F10" comes back as it is.
TEST(F10Texts, FileNamePatterns) {
    EXPECT_EQ(f10::FormatFileName("%s_DateList.F10", "600000"), "600000_DateList.F10");
    EXPECT_EQ(f10::FormatFileName("%s_%d.F10", "600000", 20071231), "600000_20071231.F10");
    EXPECT_EQ(f10::FormatFileName("%s_%d_Content.F10", "600000", 17), "600000_17_Content.F10");
    EXPECT_EQ(f10::FormatFileName("%d_IndexBoard.F10", "", 20080331), "20080331_IndexBoard.F10");
    EXPECT_EQ(f10::FormatFileName("DateList.F10", "600000"), "DateList.F10");
}
