// Tests of the colour schemes and price colours.
#include "quote/panels/ColorTheme.h"

#include <gtest/gtest.h>

#include <cmath>

#include "quote/panels/HelpLinks.h"

using velmora::TColorTheme;

namespace {

// Checks the colour tables by sampling entries, then the shared theme object that hands them out,
// and finally how a price picks its colour. Holders obtained from Create share one theme, so a
// scheme selected through one is seen by the others until the last lets go. PriceColor reads its
// result from the selected block. The help address builder is tested here as well.
TEST(ColorTheme, FiveSchemesOf85ColoursWithRiseFlatFall) {
    struct RiseFlatFall {
        velmora::TColor rise, flat, fall;
    };
    // In scheme 3 flat and fall are the same black, so colour alone does not tell them apart
    // there.
    const RiseFlatFall expected[velmora::kSchemeCount] = {
        {0x5050FF, 0xF8FCF8, 0x50F850}, {0x5050FF, 0x000000, 0x50F850}, {0x5050FF, 0x000000, 0x50F850},
        {0x666666, 0x000000, 0x000000}, {0x5050FF, 0xF8FCF8, 0x50F850},
    };
    const velmora::TColor background[velmora::kSchemeCount] = {0x000000, 0xF0F8F8, 0xF2F2E6, 0xFFFFFF, 0x300000};
    const velmora::TColor gridLines[velmora::kSchemeCount] = {0x000080, 0x00002C, 0x00002C, 0x444444, 0x00002C};
    for (int s = 0; s < velmora::kSchemeCount; ++s) {
        const velmora::ColorBlock& scheme = TColorTheme::Scheme(s);
        EXPECT_EQ(scheme.size(), 85u);
        // Entries 14, 15 and 16 are rise, flat and fall in that order; 0 and 84 are the two ends
        // of the table, so a table with a lost or extra entry shows up.
        EXPECT_EQ(scheme[14], expected[s].rise) << s;
        EXPECT_EQ(scheme[15], expected[s].flat) << s;
        EXPECT_EQ(scheme[16], expected[s].fall) << s;
        EXPECT_EQ(scheme[0], background[s]) << s;
        EXPECT_EQ(scheme[84], gridLines[s]) << s;
    }
    EXPECT_EQ(TColorTheme::Scheme(1)[63], 0xFFDB70u);
    EXPECT_EQ(TColorTheme::Scheme(4)[9], 0x800040u);
}

TEST(ColorTheme, OneSharedThemeWhileHoldersRemain) {
    auto first = TColorTheme::Create();
    // A new theme reports index 0 yet holds no scheme's colours: SelectScheme(0) is still needed
    // to load them.
    EXPECT_EQ(first->Colors(), velmora::ColorBlock{});  // black until a scheme is chosen
    auto second = TColorTheme::Create();
    EXPECT_EQ(first, second);
    EXPECT_EQ(TColorTheme::UseCount(), 2);
    second->SelectScheme(3);
    EXPECT_EQ(first->Colors(), TColorTheme::Scheme(3));
    second.reset();
    EXPECT_EQ(TColorTheme::UseCount(), 1);
    EXPECT_EQ(first->SchemeIndex(), 3);
    first.reset();
    EXPECT_EQ(TColorTheme::UseCount(), 0);
    EXPECT_EQ(TColorTheme::Create()->SchemeIndex(), 0);  // a new theme after the last holder left
}

// Valid indices are 0 to 4. A higher one is remembered as given, while the colours fall back to
// scheme 0, so SchemeIndex may be outside the table.
TEST(ColorTheme, SchemeFiveAndBeyondShowSchemeZero) {
    auto theme = TColorTheme::Create();
    for (std::uint8_t index : {5, 9, 255}) {
        theme->SelectScheme(index);
        EXPECT_EQ(theme->SchemeIndex(), index);
        EXPECT_EQ(theme->Colors(), TColorTheme::Scheme(0));
    }
    // The last entry is 84, so 85 and -1 lie just outside the table and give black.
    EXPECT_EQ(theme->Color(85), 0u);
    EXPECT_EQ(theme->Color(-1), 0u);
}

// The topic adds "::/" and the window adds ">", each left out when its text is empty.
TEST(HelpLinks, FileTopicAndWindow) {
    EXPECT_EQ(velmora::MakeHtmlHelpUrl("Help/velmora.chm", "intro.htm", ""), "Help/velmora.chm::/intro.htm");
    EXPECT_EQ(velmora::MakeHtmlHelpUrl("a.chm", "", ""), "a.chm");
    EXPECT_EQ(velmora::MakeHtmlHelpUrl("a.chm", "t.htm", "main"), "a.chm::/t.htm>main");
    EXPECT_EQ(velmora::MakeHtmlHelpUrl("a.chm", "", "main"), "a.chm>main");
}

TEST(ColorTheme, PriceColorComparesWithTheReference) {
    auto theme = velmora::TColorTheme::Create();
    // Without this the block would be all black and the expectations could not tell rise, fall and
    // flat apart.
    theme->SelectScheme(0);
    const velmora::ColorBlock colors = theme->Colors();
    EXPECT_EQ(velmora::PriceColor(colors, 10.01, 10.0), colors[velmora::kRiseColor]);
    EXPECT_EQ(velmora::PriceColor(colors, 9.99, 10.0), colors[velmora::kFallColor]);
    EXPECT_EQ(velmora::PriceColor(colors, 10.0, 10.0), colors[velmora::kFlatColor]);
    // NaN is neither above nor below anything, so a missing price or reference ends up flat.
    EXPECT_EQ(velmora::PriceColor(*theme, std::nan(""), 10.0), colors[velmora::kFlatColor]);
    EXPECT_EQ(velmora::PriceColor(*theme, 10.0, std::nan("")), colors[velmora::kFlatColor]);
}

}  // namespace
