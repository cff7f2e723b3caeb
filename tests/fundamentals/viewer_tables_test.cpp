// Tables of the fundamentals viewer: module captions, category routing, help topics and the history.
#include <gtest/gtest.h>

#include "fundamentals/viewer/ModuleTable.h"
#include "fundamentals/viewer/RouteHistory.h"

using namespace corvane;

namespace {

// Checks the viewer's lookup tables and its page history without creating widgets. The lookups
// turn a module or category number into a caption, a form with its label, or a help context, and
// are sampled mostly at the edges of number ranges, including values that fall back to a default.
// The history tests each start with an empty history, push pairs of security and module, and step
// through them while comparing entries and position. A page opened by a step back may report
// itself by a push, and that push must not add an entry.
TEST(ModuleTable, CaptionsOfSampleModules) {
    const std::pair<int, const char*> cases[] = {
        {1, "快速导航"},   {2, "大股东"},       {12, "未知板块"},        {13, "公司概况"},
        {28, "公司评论"},  {29, "快速导航"},     {43, "货币市场型基金每万份收益情况"},
        {56, "快速导航"},  {64, "相同付息方式"}, {65, "快速导航"},        {73, "相同付息方式"},
        {79, "回购品种"},  {103, "关联交易"},    {104, "快速导航"},       {108, "债券公告"},
        {118, "债券公告"}, {119, "快速导航"},    {188, "债市评论"},       {189, "未知板块"},
        {195, "未知板块"}, {200, "未知板块"},    {203, " 数据中心之未实施"}, {214, "权证学堂"},
        {0, "未知板块"},   {215, "未知板块"},    {255, "未知板块"},
    };
    for (const auto& [module, caption] : cases) EXPECT_EQ(ModuleName(static_cast<TModule>(module)), caption) << module;
}

TEST(ModuleTable, EveryModuleOfAContainerHasACaption) {
    for (int m = 1; m <= 214; ++m) {
        // The only gaps between 1 and 214 are 12 and the block from 189 to 200.
        const bool unknown = m == 12 || (m >= 189 && m <= 200);
        EXPECT_EQ(ModuleName(static_cast<TModule>(m)) == "未知板块", unknown) << m;
    }
}

TEST(ModuleTable, CategoriesRouteToFormsWithTheirHistoryLabels) {
    const struct {
        int category;
        TFormKind form;
        const char* label;
    } cases[] = {
        {0, TFormKind::Stock, "个股档案"},          {1, TFormKind::Index, "财经档案"},
        {2, TFormKind::Stock, "个股档案"},          {3, TFormKind::Fund, "基金档案"},
        {4, TFormKind::TreasuryBond, "国债档案"},   {5, TFormKind::CorporateBond, "企债档案"},
        {6, TFormKind::ConvertibleBond, "可转债档案"}, {7, TFormKind::Repo, "国债回购档案"},
        {8, TFormKind::Stock, "金融债档案"},        {9, TFormKind::Stock, "央行票据档案"},
        {10, TFormKind::Stock, "短期融资券档案"},   {11, TFormKind::Stock, "个股档案"},
        {127, TFormKind::Stock, "个股档案"},        {0x81, TFormKind::Index, "财经档案"},  // masked with 0x7F
        {0x83, TFormKind::Fund, "基金档案"},
    };
    for (const auto& c : cases) {
        // The top bit is ignored: 0x83 & 0x7F is 3, so it routes like category 3. Categories 8 to
        // 10 share the stock form but keep their own labels, while 11 and 127 get the plain stock
        // route.
        const TCategoryRoute route = RouteOfCategory(static_cast<std::uint8_t>(c.category));
        EXPECT_EQ(route.form, c.form) << c.category;
        EXPECT_STREQ(route.label, c.label) << c.category;
    }
}

TEST(ModuleTable, HelpContexts) {
    const std::pair<int, int> cases[] = {
        {1, 10211},   {11, 10267},  {12, 0},       {13, 10231},  {28, 10222},  {29, 10311},
        {42, 10355},  {43, 0},      {44, 10331},   {55, 10354},  {56, 104111}, {64, 104153},
        {65, 104211}, {73, 104253}, {74, 104311},  {79, 104323}, {80, 104411}, {103, 104477},
        {104, 0},     {118, 0},     {119, 10111},  {125, 10112}, {128, 10113}, {138, 10114},
        {143, 10115}, {144, 10119}, {145, 10115},  {170, 10116}, {175, 10117}, {181, 10118},
        {182, 10119}, {185, 10115}, {186, 10119},  {187, 101110}, {188, 101110}, {189, 0},
        {201, 0},     {0, 0},
    };
    // The contexts do not follow the module numbers evenly: 144 gives 10119 while 143 and 145 both
    // give 10115. Modules without a context give 0.
    for (const auto& [module, context] : cases) EXPECT_EQ(HelpContextOf(static_cast<TModule>(module)), context) << module;
}

// --- History ----------------------------------------------------------------------------------

std::vector<int> Modules(const TRouteHistory& history) {
    std::vector<int> modules;
    // Inserting at the front turns the newest-first order round, so the expected lists read in the
    // order of the pushes.
    for (const TRoute& r : history.NewestFirst()) modules.insert(modules.begin(), r.module);
    return modules;
}

TEST(RouteHistory, ElevenPagesKeepTheLastTen) {
    TRouteHistory history;
    // The eleventh push drops module 1, the oldest, which leaves ten entries and the position at
    // index 9.
    for (int m = 1; m <= 11; ++m) EXPECT_TRUE(history.Push({600000, static_cast<TModule>(m)}));
    EXPECT_EQ(Modules(history), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const auto nav = history.UpdateNav();
    EXPECT_TRUE(nav.back);
    EXPECT_FALSE(nav.forward);
    EXPECT_EQ(history.Position(), 9);
}

TEST(RouteHistory, BackTwiceThenANewPageDropsTheForwardEntries) {
    TRouteHistory history;
    for (int m : {2, 3, 4, 5}) history.Push({1, static_cast<TModule>(m)});
    EXPECT_EQ(history.Back(), (TRoute{1, 4}));
    EXPECT_TRUE(history.Push({1, 4}));  // the jump's page reports itself: not recorded again
    EXPECT_EQ(history.Back(), (TRoute{1, 3}));
    history.Push({1, 3});
    // The position is now at index 1, on module 3, yet 4 and 5 are still there for Forward. Only a
    // push of a different page cuts them off, as the next one does.
    EXPECT_EQ(Modules(history), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(history.Push({1, 13}));
    EXPECT_EQ(Modules(history), (std::vector<int>{2, 3, 13}));
    EXPECT_EQ(history.Position(), 2);
    // The jump's target has been used up, so a later push of that page is not mistaken for its
    // arrival.
    EXPECT_EQ(history.Pending(), TRoute{});
}

TEST(RouteHistory, TheSamePageTwiceIsRecordedOnce) {
    TRouteHistory history;
    EXPECT_TRUE(history.Push({7, 2}));
    EXPECT_FALSE(history.Push({7, 2}));
    EXPECT_TRUE(history.Push({8, 2}));  // another security is another entry
    EXPECT_EQ(history.Count(), 2);
}

TEST(RouteHistory, EndsOfTheHistoryOnlyFixThePosition) {
    TRouteHistory history;
    EXPECT_EQ(history.Back(), std::nullopt);
    EXPECT_EQ(history.Forward(), std::nullopt);
    auto nav = history.UpdateNav();
    EXPECT_FALSE(nav.back);
    EXPECT_FALSE(nav.forward);
    // An empty history has position -1, and the failed steps above must not move it.
    EXPECT_EQ(history.Position(), -1);

    history.Push({1, 2});
    history.Push({1, 3});
    EXPECT_EQ(history.Forward(), std::nullopt);
    EXPECT_EQ(history.Position(), 1);
    EXPECT_EQ(history.Back(), (TRoute{1, 2}));
    // A step past the oldest entry returns nothing and leaves the position at 0, so Forward still
    // finds module 3.
    EXPECT_EQ(history.Back(), std::nullopt);
    EXPECT_EQ(history.Position(), 0);
    EXPECT_EQ(history.Forward(), (TRoute{1, 3}));
}

TEST(RouteHistory, PickCountsFromTheNewestEntry) {
    TRouteHistory history;
    for (int m : {2, 3, 4}) history.Push({1, static_cast<TModule>(m)});
    EXPECT_EQ(history.SelectedLine(), 0);
    EXPECT_EQ(history.Pick(0), std::nullopt);  // the current entry
    EXPECT_EQ(history.Pick(2), (TRoute{1, 2}));
    EXPECT_EQ(history.SelectedLine(), 2);
    EXPECT_EQ(history.Pick(3), std::nullopt);  // no such line
    EXPECT_EQ(history.Pick(-1), std::nullopt);
    // The two refused picks have left the position where the valid one put it.
    EXPECT_EQ(history.Position(), 0);
}

}  // namespace
