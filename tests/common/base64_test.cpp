// Tests of Base64 decoding.
#include "common/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, DecodesWholeGroupsOnly) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWE", "Man"},  // 7 characters: only the first group counts
        {"TWE", ""},
        {"", ""},
        {"+/+/", "\xFB\xFF\xBF"},
        {"AAAA", std::string(3, '\0')},
        {"TQ==TWFu", "MMan"},  // every group stands alone
        {"TW!u", ""},          // outside the alphabet
        {"TWFuTW u", ""},      // one bad group spoils the text
        {"T===", ""},
        {"TQ=u", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(common::DecodeBase64(c.text), c.bytes) << c.text;
}

TEST(Base64, QuadDecodesOneGroup) {
    EXPECT_EQ(common::DecodeBase64Quad("YWJj"), "abc");
    EXPECT_EQ(common::DecodeBase64Quad("YWI="), "ab");
    EXPECT_EQ(common::DecodeBase64Quad("YQ=="), "a");
    EXPECT_EQ(common::DecodeBase64Quad("YWJ"), "");
}

}  // namespace
