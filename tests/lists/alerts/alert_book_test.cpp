// The alert monitor's merge, latest alert, tab filters, row order and latest-alert bar.
#include <gtest/gtest.h>

#include <QColor>
#include <optional>

#include "lists/alerts/FakeAlertLists.h"
#include "quote/lists/alerts/AlertBook.h"
#include "quote/lists/alerts/AlertListModel.h"
#include "quote/lists/alerts/LatestAlertBar.h"

namespace {

using namespace velmora;
using alerttest::Alert;
using alerttest::FakeAlertLists;

// Follows alerts from the hub's two lists to the data behind the display. TAlertBook merges the
// attack list and then the unusual list into one sequence, and a position in that sequence is what
// Latest(), Rows(), the list model and the latest-alert bar exchange. A change in the lists
// reaches the others only through Merge(), so each test merges before it fills the model or offers
// an alert to the bar. The lists are fakes whose contents and revision the test sets itself.
TEST(AlertBook, MergesTheAttackListThenTheUnusualListWithTheirOrigins) {
    FakeAlertLists lists;
    lists.attack = {Alert(93000, 1, 2), Alert(93100, 2, 2)};
    lists.unusual = {Alert(92500, 3, 10)};
    TAlertBook book(alerttest::Lookup);
    EXPECT_TRUE(book.Merge(lists));
    ASSERT_EQ(book.Alerts().size(), 3u);
    EXPECT_EQ(book.Alerts()[0].innerCode, 1);
    EXPECT_EQ(book.Alerts()[2].innerCode, 3);
    EXPECT_EQ(book.Origin(1), TDisplayType::dtFight);
    EXPECT_EQ(book.Origin(2), TDisplayType::dtChange);
}

TEST(AlertBook, TheLatestAlertFollowsTimeThenInnerCodeAndNeverComesFromAnEmptyList) {
    struct Case {
        const char* name;
        TChangeStocks attack, unusual;
        // The position in the merged sequence, so an unusual alert counts from the length of the
        // attack list; nullopt when both lists are empty.
        std::optional<std::size_t> latest;
    };
    // Ties are settled differently inside a list and between lists. Two equal alerts in one list
    // keep the first, position 0, but an equal pair across the lists goes to the unusual one,
    // position 1. With time 0 and codes -3 and -1 the first stays, although -1 is the greater
    // code.
    const Case cases[] = {
        {"both empty", {}, {}, std::nullopt},
        {"greatest time, then greatest code", {}, {Alert(93000, 5, 1), Alert(93100, 3, 1), Alert(93100, 4, 1)}, 2},
        {"a full tie keeps the first", {}, {Alert(93000, 5, 1), Alert(93000, 5, 2)}, 0},
        {"time 0 and codes below 1 give the first", {}, {Alert(0, -3, 1), Alert(0, -1, 1)}, 0},
        {"an empty unusual list leaves the attack list's", {Alert(0, -5, 1)}, {}, 0},
        {"an empty attack list leaves the unusual list's", {}, {Alert(0, -5, 1)}, 0},
        {"the later of the two", {Alert(100500, 1, 1)}, {Alert(100000, 9, 1)}, 0},
        {"equal times: the greater code", {Alert(100000, 9, 1)}, {Alert(100000, 7, 1)}, 0},
        {"a full tie between the lists: the unusual one", {Alert(100000, 7, 1)}, {Alert(100000, 7, 1)}, 1},
    };
    for (const Case& c : cases) {
        FakeAlertLists lists;
        lists.attack = c.attack;
        lists.unusual = c.unusual;
        TAlertBook book;
        book.Merge(lists);
        EXPECT_EQ(book.Latest(), c.latest) << c.name;
    }
}

TEST(AlertBook, AGrownListAppendsOnlyItsTailAndAnyOtherChangeRebuilds) {
    FakeAlertLists lists;
    lists.attack = {Alert(93000, 1, 2)};
    lists.unusual = {Alert(93000, 2, 1), Alert(93100, 3, 1)};
    TAlertBook book;
    ASSERT_TRUE(book.Merge(lists));
    // A new book has no earlier state to extend, so its merge is the reference: the book that grew
    // step by step must hold the same alerts and the same latest one.
    const auto sameAsAFreshMerge = [&] {
        TAlertBook fresh;
        fresh.Merge(lists);
        return fresh.Alerts() == book.Alerts() && fresh.Latest() == book.Latest();
    };

    lists.Append(Alert(93500, 4, 6));
    lists.Append(Alert(93400, 5, 6));
    // False means that earlier positions still hold and rows were only added at the end; true
    // means that they must be read again.
    EXPECT_FALSE(book.Merge(lists));
    EXPECT_EQ(lists.asked.back(), 2u);  // only the two new alerts were copied
    EXPECT_TRUE(sameAsAFreshMerge());
    // One attack and two unusual alerts fill positions 0 to 2, so the new ones are 3 and 4. The
    // one at 3 has the later time, 09:35 against 09:34.
    EXPECT_EQ(book.Latest(), 3u);

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Each change shows itself in another way. The replacement keeps the length and raises only
    // the revision. The grown attack list leaves the revision alone, so its length must be
    // noticed; it also moves every unusual alert up one position, which rules out a plain append.
    const Change changes[] = {
        {"an alert replaced", [&] { lists.Replace(0, Alert(94000, 2, 1)); }},
        {"the list shrank (a new day)", [&] { lists.Reload(lists.attack, {Alert(91500, 8, 10)}); }},
        {"the attack list grew", [&] { lists.attack.push_back(Alert(95000, 9, 2)); }},
    };
    // The changes build on one another, since the lists and the book live on through the loop.
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(book.Merge(lists)) << change.name;
        EXPECT_TRUE(sameAsAFreshMerge()) << change.name;
    }
}

TEST(AlertBook, TabFiltersPassTheirOriginAndTypes) {
    FakeAlertLists lists;
    lists.attack = {Alert(93000, 1, 1)};
    lists.unusual = {Alert(93000, 2, 10), Alert(93000, 3, 1), Alert(93000, 4, 6), Alert(93000, 5, 3),
                     Alert(93000, 6, 0),  Alert(93000, 7, 11), Alert(93000, 8, 16)};
    TAlertBook book;
    book.Merge(lists);
    struct Case {
        const char* name;
        TAlertTypes types;
        TDisplayType kind;
        std::vector<std::uint32_t> rows;
    };
    // The attack alert is at 0 and the unusual types 10, 1, 6, 3, 0, 11 and 16 are at 1 to 7. The
    // type 1 alert at 0 stays out of the institutions tab because of its origin. 0xFFFF has bits
    // for types 0 to 15, so type 16 at position 7 shows up only under dtAll, which ignores the
    // type word.
    const Case cases[] = {
        {"call auction", AlertTypes({10}), TDisplayType::dtChange, {1}},
        {"institutions", AlertTypes({1, 2, 7, 8, 9}), TDisplayType::dtChange, {2}},
        {"attack list only, whatever the types", AlertTypes({1}), TDisplayType::dtFight, {0}},
        {"no types", 0, TDisplayType::dtChange, {}},
        {"research reports", AlertTypes({6}), TDisplayType::dtChange, {3}},
        {"every type word bit: never a type above 15", 0xFFFF, TDisplayType::dtChange, {1, 2, 3, 4, 5, 6}},
        {"show all", 0, TDisplayType::dtAll, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(book.Rows(c.types, c.kind), c.rows) << c.name;
    // The third argument is the first position to look at, so only the end of the book is
    // filtered.
    EXPECT_EQ(book.Rows(0, TDisplayType::dtAll, 6), (std::vector<std::uint32_t>{6, 7}));
}

TEST(AlertBook, TypeTableTimeTextAndUnknownSecurities) {
    struct Case {
        int type;
        const char* name;
        std::uint32_t color;
    };
    const Case cases[] = {{1, "大单异动", 0xFF0000}, {2, "异动出击", 0xFFFF00}, {5, "量比", 0x008000},
                          {6, "研报异动", 0x00FFFF}, {8, "超级大单", 0x00FF00}, {9, "拖拉机单", 0x0000FF},
                          {10, "集合竞价异动", 0xFF00FF}, {0, "", 0x008000}, {11, "", 0x008000}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlertTypeName(c.type), c.name) << c.type;
        EXPECT_EQ(AlertTypeColor(c.type), c.color) << c.type;
    }
    // Seconds are cut off, not rounded: 150059 stays at 15:00.
    EXPECT_EQ(AlertTimeText(93000), "09:30");
    EXPECT_EQ(AlertTimeText(150059), "15:00");
    // 1234567 without its seconds is 12345: minute 45, and hour 123, which becomes 23.
    EXPECT_EQ(AlertTimeText(1234567), "23:45");  // hours and minutes are each taken modulo 100
    TAlertBook book(alerttest::Lookup);
    EXPECT_EQ(book.Security(5).name, "S5");
    EXPECT_EQ(book.Security(5).codeNumber, 600005);
    // Lookup knows codes 1 to 999 only; for 5000 the book still returns an entry, with
    // placeholders for the name and the code.
    const TAlertSecurity& unknown = book.Security(5000);
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.name, "--");
    EXPECT_EQ(unknown.code, "--");
}

TEST(AlertListModel, RowsSortByTimeTextThenCodeAndFollowTheChosenColumn) {
    FakeAlertLists lists;
    lists.unusual = {Alert(93500, 2, 1), Alert(93000, 5, 1, "b"), Alert(93059, 3, 1), Alert(93000, 1, 10, "a"),
                     Alert(93000, 5000, 6)};
    TAlertBook book(alerttest::Lookup);
    book.Merge(lists);
    TAlertListModel model(book);
    // Rows holds book positions in display order. Times compare as shown text, so 93059 and 93000
    // are both 09:30 and the code number decides: position 2 (600003) comes before position 1
    // (600005).
    model.Fill(0, TDisplayType::dtAll);
    // 09:30 by code number ("--" counts 0), then 09:35.
    EXPECT_EQ(model.Rows(), (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));
    model.sort(int(TAlertColumn::Time), Qt::DescendingOrder);
    EXPECT_EQ(model.Rows(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    model.sort(int(TAlertColumn::Text), Qt::AscendingOrder);  // empty texts first
    EXPECT_EQ(model.Rows().back(), 1u);
    EXPECT_EQ(model.Rows()[3], 3u);
    // Type 10 goes after type 6, which a comparison of the digits as text would reverse.
    model.sort(int(TAlertColumn::Type), Qt::AscendingOrder);
    EXPECT_EQ(model.Rows().back(), 3u);

    // What the list shows of a row: "hh:mm", name, code, the type's name in its colour.
    model.sort(int(TAlertColumn::Time), Qt::AscendingOrder);
    // The row is a display row, so the result depends on the sort just above: row 0 is the unknown
    // security and row 1 is S1.
    const auto cell = [&](int row, TAlertColumn column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, int(column)), role);
    };
    EXPECT_EQ(cell(1, TAlertColumn::Time).toString(), "09:30");
    EXPECT_EQ(cell(1, TAlertColumn::Name).toString(), "S1");
    EXPECT_EQ(cell(1, TAlertColumn::Code).toString(), "600001");
    EXPECT_EQ(cell(1, TAlertColumn::Type).toString(), QString::fromUtf8("集合竞价异动"));
    EXPECT_EQ(cell(1, TAlertColumn::Type, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(cell(0, TAlertColumn::Name).toString(), "--");
}

TEST(AlertListModel, AFillAfterTheBookGrewMergesTheNewRowsIntoTheOrder) {
    FakeAlertLists lists;
    lists.unusual = {Alert(93500, 2, 1), Alert(93000, 5, 1)};
    TAlertBook book(alerttest::Lookup);
    book.Merge(lists);
    TAlertListModel model(book);
    model.Fill(AlertTypes({1}), TDisplayType::dtChange);
    lists.Append(Alert(93200, 7, 1));
    lists.Append(Alert(93200, 8, 6));  // filtered out
    // Fill reads the book and not the lists, so the book has to be merged first.
    book.Merge(lists);
    model.Fill(AlertTypes({1}), TDisplayType::dtChange);
    // The 09:32 alert at position 2 goes between 09:30 at 1 and 09:35 at 0; position 3 has type 6
    // and is left out.
    EXPECT_EQ(model.Rows(), (std::vector<std::uint32_t>{1, 2, 0}));
    // Removing the first alert shifts the others down, so rows kept from the last fill would point
    // at the wrong alerts. The new alert is at 3 and, at 09:20, sorts first.
    lists.Replace(0, Alert(92000, 2, 1));  // a rebuild: every row again
    book.Merge(lists);
    model.Fill(AlertTypes({1}), TDisplayType::dtChange);
    EXPECT_EQ(model.Rows(), (std::vector<std::uint32_t>{3, 0, 1}));
}

TEST(LatestAlertBar, TakesOnlyStrictlyLaterAlertsAndReportsANewSecurity) {
    FakeAlertLists lists;
    lists.unusual = {Alert(93000, 5, 1), Alert(93000, 6, 1), Alert(93100, 5, 2), Alert(93200, 5000, 12),
                     Alert(93100, 7, 1)};
    TAlertBook book(alerttest::Lookup);
    book.Merge(lists);
    TLatestAlertBar bar;
    // Before the first alert the bar shows its own placeholders; the six dashes of the code differ
    // from the two of an unknown security.
    EXPECT_EQ(bar.TimeText(), "--:--");
    EXPECT_EQ(bar.Code(), "------");
    struct Step {
        std::size_t offered;
        bool shown, newSecurity;
        const char *time, *name, *code, *type;
    };
    // All steps go to the same bar, so each is judged against what the steps before it left there.
    // A refused alert changes nothing, not even when it belongs to another security.
    const Step steps[] = {
        {0, true, true, "09:30", "S5", "600005", "大单异动"},
        {1, false, false, "09:30", "S5", "600005", "大单异动"},  // the same time
        {2, true, false, "09:31", "S5", "600005", "异动出击"},   // the same security
        {3, true, true, "09:32", "--", "--", ""},                // unknown security and type
        {4, false, false, "09:32", "--", "--", ""},              // earlier
    };
    for (const Step& s : steps) {
        const TLatestAlertBar::Change change = bar.Offer(book, s.offered);
        EXPECT_EQ(change.shown, s.shown) << s.offered;
        EXPECT_EQ(change.newSecurity, s.newSecurity) << s.offered;
        EXPECT_EQ(bar.TimeText(), s.time) << s.offered;
        EXPECT_EQ(bar.Name(), s.name) << s.offered;
        EXPECT_EQ(bar.Code(), s.code) << s.offered;
        EXPECT_EQ(bar.Type(), s.type) << s.offered;
    }
}

}  // namespace
