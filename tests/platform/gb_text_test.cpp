// Tests of GB2312 conversion.
#include "platform/GbText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using platform::GbToUtf8;
using platform::Utf8ToGb;

namespace {

struct Pair {
    const char* utf8;
    std::string gb;  // bytes as stored in files and replies
};

const Pair kPairs[] = {
    {"", ""},
    {"A股 600000", "A\xB9\xC9 600000"},
    {"证券分析系统", "\xD6\xA4\xC8\xAF\xB7\xD6\xCE\xF6\xCF\xB5\xCD\xB3"},
    {"您确定要退出本系统吗？",
     "\xC4\xFA\xC8\xB7\xB6\xA8\xD2\xAA\xCD\xCB\xB3\xF6\xB1\xBE\xCF\xB5\xCD\xB3\xC2\xF0\xA3\xBF"},
    {"澜石投资信息平台", "\xC0\xBD\xCA\xAF\xCD\xB6\xD7\xCA\xD0\xC5\xCF\xA2\xC6\xBD\xCC\xA8"},
    {"正在下载数据......", "\xD5\xFD\xD4\xDA\xCF\xC2\xD4\xD8\xCA\xFD\xBE\xDD......"},
};

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

TEST(GbText, ConvertsBothWaysAgainstStoredBytes) {
    for (const auto& p : kPairs) {
        EXPECT_EQ(GbToUtf8(p.gb), p.utf8);
        EXPECT_EQ(Utf8ToGb(p.utf8), p.gb) << p.utf8;
    }
}

TEST(GbText, BadGbBytesBecomeReplacementCharactersAndCutCharactersVanish) {
    struct Case {
        std::string gb;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xD6\xA4\xC8", "证"},                        // a field cut inside its second character
        {"a\x81\x30", "a"},                            // cut inside a four-byte character
        {"\xFF" "A", kReplacement + "A"},              // no character starts with 0xFF
        {"\xD6 x", kReplacement + " x"},               // a lead byte without its second byte
        {"\x80\xD6\xD0", kReplacement + "中"},
    };
    for (const auto& c : cases) EXPECT_EQ(GbToUtf8(c.gb), c.utf8);
}

TEST(GbText, BadUtf8BecomesQuestionMarksAndOnlyTwoByteGbIsWritten) {
    struct Case {
        std::string utf8;
        std::string gb;
    };
    const Case cases[] = {
        {"证\xE5\x88", "\xD6\xA4"},                    // cut inside a character
        {"a\xFF" "b", "a?b"},
        {"\xC0\xAF", "??"},                            // over-long '/'
        {"x\xF0\x9F\x98\x80y", "x?y"},                 // no GBK character for it
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToGb(c.utf8), c.gb);
}

TEST(GbText, ThreadsConvertAtTheSameTime) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                for (const auto& p : kPairs)
                    if (GbToUtf8(p.gb) != p.utf8 || Utf8ToGb(p.utf8) != p.gb) ++wrong;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}
