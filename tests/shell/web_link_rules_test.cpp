// The home page's link rules, add-on names, UrlEncode and the web token.
#include <gtest/gtest.h>

#include "common/InnerCode.h"
#include "quote/shell/web/WebLinkRules.h"

namespace {

using namespace velmora;
using Kind = THomeLinkAction::Kind;

// Expected securities are built with InnerCodeOf, so the tables below carry just a code and a
// market. A table made this way would follow any change of the encoding without failing, which is
// why two literal values are compared at the end of the next test.
constexpr std::int64_t Index(const char* code, std::uint8_t market) {
    return common::InnerCodeOf(code, market, common::kKindIndex);
}

// A missing or unreadable number counts as 1, numbers 1 to 9 pick an index, 10 is the own-stocks
// action, and 0 and 11 lie just outside the range. The link is cancelled even then, so the browser
// never follows such an address.
TEST(WebLinkRules, EnterVlmNumbersSelectTheIndexesAndAlwaysCancel) {
    struct Case {
        const char* url;
        Kind kind;
        std::int64_t security;
    };
    const Case cases[] = {
        {"http://h/EnterVLM", Kind::IndexChart, Index("000001", 1)},       // nothing after: 1
        {"http://h/EnterVLMabc", Kind::IndexChart, Index("000001", 1)},    // not a number: 1
        {"http://h/EnterVLM1", Kind::IndexChart, Index("000001", 1)},
        {"http://h/EnterVLM2", Kind::IndexChart, Index("000010", 1)},
        {"http://h/EnterVLM3", Kind::IndexChart, Index("000002", 1)},
        {"http://h/EnterVLM4", Kind::IndexChart, Index("000003", 1)},
        {"http://h/EnterVLM5", Kind::IndexChart, Index("000011", 1)},
        {"http://h/EnterVLM6", Kind::IndexChart, Index("399002", 2)},
        {"http://h/EnterVLM7", Kind::IndexChart, Index("399003", 2)},
        {"http://h/EnterVLM8", Kind::IndexChart, Index("399106", 2)},
        {"http://h/EnterVLM9", Kind::IndexChart, Index("399004", 2)},
        {"http://h/EnterVLM10", Kind::OwnStocks, 0},
        {"http://h/EnterVLM0", Kind::Nothing, 0},
        {"http://h/EnterVLM11", Kind::Nothing, 0},
        {"http://h/denglu/EnterVLM6", Kind::IndexChart, Index("399002", 2)},  // EnterVLM comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const THomeLinkAction action = HomeLinkRule(c.url, "77");
        EXPECT_TRUE(action.cancel);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.security, c.security);
    }
    // These literals pin the encoding itself: the six digits of the code stand as hex digits in
    // the low 32 bits and the market in the byte above them, so 399002 in market 2 ends in 02
    // 00399002.
    EXPECT_EQ(Index("000001", 1), 0x0101010100000001);
    EXPECT_EQ(Index("399002", 2), 0x0101010200399002);
}

// Covers the rest of the rule: the login link gets the channel appended, links that carry an
// add-on name yield that name or are refused, and whatever is left goes on unchanged.
TEST(WebLinkRules, LoginIsRewrittenOnceAddOnsAreCheckedAndOtherLinksGoOn) {
    const THomeLinkAction login = HomeLinkRule("http://h/Quenlo/denglu.html", "77");
    EXPECT_TRUE(login.cancel);
    EXPECT_EQ(login.kind, Kind::Login);
    EXPECT_EQ(login.address, "http://h/Quenlo/denglu.html?a=77");
    // The rewritten address goes on.
    const THomeLinkAction again = HomeLinkRule(login.address, "77");
    // The browser asks about the rewritten address too. Were it cancelled and rewritten again, the
    // login page would never open.
    EXPECT_FALSE(again.cancel);
    EXPECT_EQ(again.kind, Kind::GoOn);
    // With an empty channel the parameter is still appended, with nothing after its equals sign.
    EXPECT_EQ(HomeLinkRule("http://h/Quenlo/denglu.html", "").address, "http://h/Quenlo/denglu.html?a=");

    struct Case {
        const char* url;
        Kind kind;
        const char* name;
    };
    // The name runs from its two-character prefix to the end of the address, and an escaped prefix
    // is decoded first. A path separator, a query, a blank or a double escape such as %252e ends
    // in Nothing instead of a shortened name.
    const Case cases[] = {
        {"http://h/x/朗峰Tool", Kind::AddOn, "朗峰Tool"},
        {"http://h/x/%E6%9C%97%E5%B3%B0Tool", Kind::AddOn, "朗峰Tool"},  // as the browser encodes it
        {"http://h/x/朗峰../x", Kind::Nothing, ""},
        {"http://h/x/朗峰a/b", Kind::Nothing, ""},
        {"http://h/x/朗峰a\\b", Kind::Nothing, ""},
        {"http://h/x/朗峰%2e%2e", Kind::Nothing, ""},
        {"http://h/x/朗峰Tool?x=1", Kind::Nothing, ""},
        {"http://h/x/朗峰Tool%23part", Kind::Nothing, ""},
        {"http://h/x/朗峰Tool%20x", Kind::Nothing, ""},
        {"http://h/x/朗峰%252e%252e%252fx", Kind::Nothing, ""},
        {"http://h/x/朗峰%2Fetc", Kind::Nothing, ""},
        {"http://h/Quenlo/index.html", Kind::GoOn, ""},
        {"about:blank", Kind::GoOn, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const THomeLinkAction action = HomeLinkRule(c.url, "77");
        EXPECT_EQ(action.kind, c.kind);
        // GoOn is the one kind that lets the browser follow the link; a refused add-on is
        // cancelled like an accepted one, and its name stays empty.
        EXPECT_EQ(action.cancel, c.kind != Kind::GoOn);
        EXPECT_EQ(action.addOn, c.name);
    }
}

TEST(WebLinkRules, AddOnNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The prefix is not part of this check, so "plain" passes. A single dot inside a name is fine
    // while ".." is not, and the last case is a UTF-8 character cut after two of its three bytes.
    const Case cases[] = {
        {"朗峰Tool", true}, {"plain", true},   {"../x", false},  {"a/b", false},      {"a\\b", false},
        {"%2e%2e", false},  {"%2E%2E", false}, {"/abs", false},  {"C:tool", false},   {"", false},
        {"a%2fb", false},   {"a%5Cb", false},  {"..", false},    {"a.b", true},
        // Only letters, digits, '-', '_' and '.': anything else changes the address it is fetched from.
        {"Tool-2_x.v1", true}, {"a?b", false},  {"a#b", false},   {"a b", false},      {"a&b", false},
        {"a%41", false},    {"a\tb", false},  {"朗峰？", false},  {"\xE6\x9C", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeAddOnName(c.name), c.safe) << c.name;
}

TEST(WebLinkRules, UrlEncodeKeepsOnlyLettersAndDigits) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A blank becomes "+", so a real "+" has to become %2B to stay distinct. Encoding goes byte by
    // byte: C0 FF is no valid UTF-8 and still comes out as two escapes.
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "a+b"},
        {"-_.~", "%2D%5F%2E%7E"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
        {"\xC0\xFF", "%C0%FF"},
        {"+%", "%2B%25"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

TEST(WebLinkRules, WebTokenIsDecryptedWithTheKeyAsVectorAndEncoded) {
    // openssl enc -des-cbc -K <"Tq3Wm8Zc"> -iv <"Tq3Wm8Zc"> -nopad of "T0k/42 a" and 8 spaces.
    EXPECT_EQ(DecryptWebToken("hieVRZKby/HkhwX/IshAiA==", "Tq3Wm8Zc"), "T0k/42 a");
    // The eight padding blanks are gone after decryption but the blank inside the token survives,
    // so it shows up here as "+" and the slash as %2F.
    EXPECT_EQ(UrlEncode(DecryptWebToken("hieVRZKby/HkhwX/IshAiA==", "Tq3Wm8Zc")), "T0k%2F42+a");
    EXPECT_EQ(DecryptWebToken("", "Tq3Wm8Zc"), "");
    // DES needs a key of eight bytes; a shorter one gives an empty result, the same as empty
    // input.
    EXPECT_EQ(DecryptWebToken("hieVRZKby/HkhwX/IshAiA==", "short"), "");
    // The other key differs in bits that DES uses (it ignores the lowest bit of each key byte), so
    // the text must come out different; what it comes out as is left open.
    EXPECT_NE(DecryptWebToken("hieVRZKby/HkhwX/IshAiA==", "Xq3Wm8Zc"), "T0k/42 a");
}

}  // namespace
