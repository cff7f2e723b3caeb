// The day-history download dialog driven offscreen over a scripted source: the pickers' rules,
// a complete run, a run cut by the user, a run with a failing security and "退出" during a run.
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

#include "quote/shell/HistoryDownload.h"
#include "shell/ShellTestSupport.h"

namespace {

using namespace velmora;

// Drives TfrmDataMan with synthetic mouse clicks over FakeSource, and checks both what the dialog
// asks of its source and what it shows. A download runs inside the click itself, so when
// mouseClick on the download button returns the run is over and results can be checked at once.
// FakeSource records each history request as a Call and then enters its `during` hook, still
// inside the run; from there the tests read the dialog's mid-run state or click again. The source
// is built before the dialog that refers to it, and a test that changes the saved date does so
// before the dialog exists.
struct Call {
    std::int32_t from, to;
    std::int64_t code;
};

// A code table of `n` securities, the third left out of bulk downloads, with scripted downloads.
class FakeSource : public IHistoryDownloadSource {
public:
    // Inner codes run up from 1000, so the default table holds 1000 to 1004 and 1002 is the one
    // left out. The text code keeps six digits only while `n` is at most 10.
    explicit FakeSource(int n = 5) {
        for (int i = 0; i < n; ++i) {
            common::TTickerbookItem item;
            item.innerCode = 1000 + i;
            item.code = "60000" + std::to_string(i);
            // SkippedByHistoryDownload looks at the highest byte of this word: 3 there takes the
            // security out of the run, 1 leaves it in.
            item.historyWord = i == 2 ? 0x03000000 : 0x01000000;
            items.push_back(item);
        }
    }
    std::int32_t TradeDate() const override { return tradeDate; }
    std::int32_t LastCompletedDay() const override { return lastCompleted; }
    int Count() const override { return static_cast<int>(items.size()); }
    // An index outside the table returns false and leaves `item` as the caller had it.
    bool Item(int index, common::TTickerbookItem& item) const override {
        if (index < 0 || index >= Count()) return false;
        item = items[static_cast<std::size_t>(index)];
        return true;
    }
    std::string CodeText(std::int64_t code) const override { return "C" + std::to_string(code); }
    // The order matters: the call is recorded first, so the hook receives its number counted from
    // 1, and the result is looked up after the hook has run. The count goes on over several runs,
    // as `calls` is not cleared between them.
    bool DownloadHistory(std::int32_t from, std::int32_t to, std::int64_t code) override {
        calls.push_back({from, to, code});
        if (during) during(static_cast<int>(calls.size()));
        // Only the presence of the key counts, so an entry set to false would fail the security as
        // well.
        return !failing.count(code);
    }
    bool DownloadTodayBars() override {
        ++todayBars;
        return true;
    }
    std::int32_t SavedEndDate() const override { return saved; }
    // SavedEndDate gives this date back, so a second dialog on the same source sees what the first
    // one stored. `saves` counts the calls, which tells "nothing stored" from "the same date
    // stored again".
    void SaveEndDate(std::int32_t date) override {
        saved = date;
        ++saves;
    }

    std::vector<common::TTickerbookItem> items;
    // The trading date lies after the last completed day, so a run up to the default end needs
    // both parts: history up to the 11th and today's bars for the 14th.
    std::int32_t tradeDate = 20261214;
    std::int32_t lastCompleted = 20261211;
    std::int32_t saved = 20261130;
    int saves = 0;
    int todayBars = 0;
    std::vector<Call> calls;
    std::map<std::int64_t, bool> failing;
    std::function<void(int)> during;  // after the n-th history call was made, before it returns
};

class DataManTest : public shelltest::ShellTest {};

// The saved end of 30 November gives a start of 1 December. The end picker and the upper limit of
// both pickers come from the trading date.
TEST_F(DataManTest, PickersStartFromTheSavedEndAndKeepStartBeforeEnd) {
    FakeSource source;
    TfrmDataMan dialog(source);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据下载"));
    EXPECT_EQ(dialog.StartDate()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(dialog.EndDate()->date(), QDate(2026, 12, 14));
    EXPECT_EQ(dialog.StartDate()->maximumDate(), QDate(2026, 12, 14));
    EXPECT_EQ(dialog.EndDate()->maximumDate(), QDate(2026, 12, 14));
    EXPECT_EQ(dialog.StartDate()->displayFormat(), QStringLiteral("yyyy年MM月dd日"));
    EXPECT_TRUE(dialog.Status()->isHidden());
    EXPECT_TRUE(dialog.Progress()->isHidden());

    dialog.EndDate()->setDate(QDate(2026, 11, 20));  // before the start: the start follows
    EXPECT_EQ(dialog.StartDate()->date(), QDate(2026, 11, 20));
    dialog.StartDate()->setDate(QDate(2026, 12, 10));  // after the end: the end follows
    EXPECT_EQ(dialog.EndDate()->date(), QDate(2026, 12, 10));
}

TEST_F(DataManTest, ACompleteRunFetchesEverySecurityThenTodayAndStoresTheEndDate) {
    FakeSource source;
    TfrmDataMan dialog(source);
    dialog.show();
    std::vector<QString> statuses;
    std::vector<int> progress;
    QString caption;
    // Starts as true so that the check for false below can hold only if the hook ran and found
    // both pickers disabled.
    bool pickersEnabled = true;
    // The running state has to be caught here, because the caption and the pickers are back to
    // normal once the click returns. Texts and progress are collected per call, while the caption
    // and the picker state keep the value of the last call.
    source.during = [&](int) {
        statuses.push_back(dialog.Status()->text());
        progress.push_back(dialog.Progress()->value());
        caption = dialog.DownloadButton()->text();
        pickersEnabled = dialog.StartDate()->isEnabled() || dialog.EndDate()->isEnabled();
    };
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);

    // The third security is skipped; the end is cut to the last completed day.
    ASSERT_EQ(source.calls.size(), 4u);
    const std::int64_t expected[] = {1000, 1001, 1003, 1004};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(source.calls[i].code, expected[i]);
        EXPECT_EQ(source.calls[i].from, 20261201);
        EXPECT_EQ(source.calls[i].to, 20261211);
    }
    EXPECT_EQ(statuses, (std::vector<QString>{"正在下载[C1000]", "正在下载[C1001]", "正在下载[C1003]", "正在下载[C1004]"}));
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 3, 4}));  // one step per security, skipped ones too
    EXPECT_EQ(caption, QStringLiteral("中止"));
    EXPECT_FALSE(pickersEnabled);
    EXPECT_EQ(source.todayBars, 1);
    // Five securities, the skipped one included, plus one step for today's bars.
    EXPECT_EQ(dialog.Progress()->maximum(), 6);  // n + 1
    EXPECT_EQ(dialog.Progress()->value(), 6);
    EXPECT_EQ(dialog.Status()->text(), QStringLiteral("下载完成"));
    EXPECT_EQ(source.saved, 20261214);  // the end picker's date, not the cut one
    EXPECT_EQ(dialog.DownloadButton()->text(), QStringLiteral("执行"));
    EXPECT_TRUE(dialog.StartDate()->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
}

// The start on the 12th is past the last completed day, the 11th, so no security is asked for and
// the only step is today's bars. The end date is stored all the same.
TEST_F(DataManTest, AStartAfterTheLastCompletedDayFetchesOnlyTodaysBars) {
    FakeSource source;
    source.saved = 20261211;  // the next run starts on the 12th
    TfrmDataMan dialog(source);
    ASSERT_EQ(dialog.StartDate()->date(), QDate(2026, 12, 12));
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_TRUE(source.calls.empty());
    EXPECT_EQ(source.todayBars, 1);
    EXPECT_EQ(dialog.Progress()->maximum(), 1);
    EXPECT_EQ(source.saved, 20261214);
}

// An end equal to the last completed day is not past it, so the step for today's bars drops out.
// The maximum is 5 although four calls are made, because the skipped security still counts.
TEST_F(DataManTest, AnEndUpToTheLastCompletedDayFetchesNoTodaysBars) {
    FakeSource source;
    TfrmDataMan dialog(source);
    dialog.EndDate()->setDate(QDate(2026, 12, 11));
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(source.calls.size(), 4u);
    EXPECT_EQ(source.todayBars, 0);
    EXPECT_EQ(dialog.Progress()->maximum(), 5);
    EXPECT_EQ(source.saved, 20261211);
}

TEST_F(DataManTest, StopEndsAfterTheCurrentSecurityAndStoresNoEndDate) {
    FakeSource source;
    TfrmDataMan dialog(source);
    dialog.show();
    source.during = [&](int n) {
        // This click lands on the same button while the first click is still being handled. The
        // second security's call then returns normally, and the run ends before a third one is
        // made.
        if (n == 2) QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);  // "中止"
    };
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(source.calls.size(), 2u);
    EXPECT_EQ(source.todayBars, 0);
    EXPECT_EQ(dialog.Status()->text(), QStringLiteral("用户中止"));
    EXPECT_EQ(source.saves, 0);
    EXPECT_EQ(dialog.DownloadButton()->text(), QStringLiteral("执行"));
    EXPECT_TRUE(dialog.StartDate()->isEnabled());
    EXPECT_FALSE(dialog.Running());

    // A new run goes through again.
    source.during = nullptr;
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    // Two calls of the cut run plus four of the new one: the run starts over from the first
    // security instead of resuming.
    EXPECT_EQ(source.calls.size(), 6u);
    EXPECT_EQ(source.saves, 1);
}

// One failure neither ends the loop nor holds back today's bars. It only keeps the saved date at
// 30 November, so the same span is offered again and the gap can be filled.
TEST_F(DataManTest, AFailingSecurityLetsTheRunGoOnButStoresNoEndDate) {
    FakeSource source;
    source.failing[1001] = true;
    TfrmDataMan dialog(source);
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(source.calls.size(), 4u);
    EXPECT_EQ(source.todayBars, 1);
    EXPECT_EQ(source.saves, 0);
    EXPECT_EQ(source.saved, 20261130);
    // The comma sets this text apart from the plain one of a complete run; what follows it is left
    // open here.
    EXPECT_TRUE(dialog.Status()->text().startsWith(QStringLiteral("下载完成，"))) << dialog.Status()->text().toStdString();
    // The next dialog offers the same start again.
    TfrmDataMan next(source);
    EXPECT_EQ(next.StartDate()->date(), QDate(2026, 12, 1));
}

TEST_F(DataManTest, ExitDuringARunAsksAndGoesOnWhenAnsweredNo) {
    FakeSource source;
    std::vector<QString> asked;
    bool answer = false;
    // The third argument stands in for the question box, which would otherwise wait for a user. It
    // notes the question and returns the answer, false meaning that the run goes on.
    TfrmDataMan dialog(source, nullptr, [&](QWidget*, const QString& text) {
        asked.push_back(text);
        return answer;
    });
    dialog.show();
    source.during = [&](int n) {
        // The exit button and the Escape key are both tried, since each must lead to the same
        // question.
        if (n == 1) QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        if (n == 2) QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<QString>{"正在下载数据，是否退出？", "正在下载数据，是否退出？"}));
    EXPECT_EQ(source.calls.size(), 4u);
    EXPECT_EQ(source.saves, 1);
    EXPECT_TRUE(dialog.isVisible());

    // Not running: "退出" closes without asking.
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(dialog.isVisible());
}

// A yes acts like a stop followed by a close: the second security's call is finished, then neither
// today's bars nor the end date follow.
TEST_F(DataManTest, ExitAnsweredYesStopsTheRunAndClosesTheDialog) {
    FakeSource source;
    TfrmDataMan dialog(source, nullptr, [](QWidget*, const QString&) { return true; });
    dialog.show();
    source.during = [&](int n) {
        if (n == 2) QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    };
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(source.calls.size(), 2u);
    EXPECT_EQ(source.todayBars, 0);
    EXPECT_EQ(source.saves, 0);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
