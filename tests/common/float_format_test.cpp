// The FormatFloat pictures, against what the design's pages show.
#include <gtest/gtest.h>

#include "common/FloatFormat.h"

TEST(FloatFormat, WritesThePicturesOfThePagesWithoutScientificNotation) {
    const struct {
        const char* picture;
        double value;
        const char* text;
    } cases[] = {
        {"#0.####", 7828978.5, "7828978.5"},
        {"#,##0.####元", 5998540.8, "5,998,540.8元"},
        {"#,##0.####元", 0.5, "0.5元"},
        {"#,##0.###%", 7, "7%"},
        {"#,##0.###%", 12.34567, "12.346%"},
        {"#,##0%", -1234.5, "-1,235%"},
        {"#,##0.##", 477370216.0, "477,370,216"},
        {"#,##0.##", 4773702.165, "4,773,702.17"},
        {"###0.###", 0.0004, "0"},
        {"###0", 0, "0"},
        {"0.00", 2.005, "2.01"},
        {"0.00", -0.001, "0.00"},
        {"#.##", 0.5, ".5"},
        {"#########0", 123456789012.4, "123456789012"},
        {"####0.000", 12.3456, "12.346"},
        {"0.00;(0.00);零", -3.5, "(3.50)"},
        {"0.00;(0.00);零", 0.001, "零"},
        {"\"约\"#,##0\"万\"", 12345, "约12,345万"},
        {"", 1e20, "100000000000000000000"},
        {"", 0.125, "0.125"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::FormatFloat(c.picture, c.value), c.text) << c.picture << " " << c.value;
}
