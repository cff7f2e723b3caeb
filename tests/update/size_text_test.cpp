// Byte counts as the updater's windows show them.
#include <gtest/gtest.h>

#include "update/library/SizeText.h"

namespace {

TEST(SizeText, KilobytesUpToOneMegabyteThenMegabytes) {
    struct Case {
        std::int64_t bytes;
        const char* column;
    };
    const Case cases[] = {
        {0, "0.00 KB"},          {1536, "1.50 KB"},           {512 * 1024, "512.00 KB"},
        {1048576, "1,024.00 KB"}, {1048577, "1.00 MB"},        {3 * 1048576, "3.00 MB"},
        {1073741824, "1,024.00 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(updater::SizeColumnText(c.bytes), c.column) << c.bytes;
    // Each count of the progress line in its own unit, without a blank before the unit.
    EXPECT_EQ(updater::ProgressText(512 * 1024, 3 * 1048576), "512.00KB / 3.00MB");
    EXPECT_EQ(updater::ProgressText(2 * 1048576, 3 * 1048576), "2.00MB / 3.00MB");
    EXPECT_EQ(updater::ProgressText(100 * 1024, 500 * 1024), "100.00KB / 500.00KB");
}

}  // namespace
