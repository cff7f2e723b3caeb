// The message list, the message notifier and the info-mine setup, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "outside/TempRoot.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/shell/info/MessageList.h"
#include "quote/shell/info/MessageNotifier.h"
#include "quote/shell/info/NewsMineSetup.h"

namespace {

using namespace velmora;

// Two lists of messages and the read marks, as the hub would give them.
class FakeMessages final : public IInstantMessageSource {
public:
    // The lists the fake hands out. They are public so that a test can fill them before it opens a
    // window.
    std::vector<TInstantMessage> today, all;
    // Ids in the order they were marked read. Repeats are kept, so comparing with an exact vector
    // also proves that nothing was marked twice.
    std::vector<std::int32_t> marked;
    std::vector<TInstantMessage> TodayMessages() const override { return today; }
    std::vector<TInstantMessage> MessageList() const override { return all; }
    // Takes the front of today's messages as the newest and gives nothing when there are none; the
    // longer list is not consulted.
    std::optional<TInstantMessage> NewestMessage() const override {
        if (!today.empty()) return today.front();
        return std::nullopt;
    }
    void MarkMessageRead(std::int32_t id) override { marked.push_back(id); }
};

// 2026-12-14 09:05 as days since 1899-12-30.
constexpr double kMorning = 46370 + (9 * 60 + 5) / 1440.0;

// Gives each test a fresh source with two messages of today (11 and 12) and one of the day before
// (5).
class InfoWindowsTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        source_ = std::make_shared<FakeMessages>();
        // Message 11 carries markup in its text, and 12 has an empty text for the case where the
        // page must stay. The 0.01 of a day puts 12 about 14 minutes after 11.
        source_->today = {{11, kMorning, "今日提示", "早盘<b>提示</b>"}, {12, kMorning + 0.01, "第二条", ""}};
        // The text mixes a CR LF pair, a double space, an ampersand and a script tag, so one
        // message covers line breaks, kept spaces and escaping.
        source_->all = {{5, kMorning - 1, "旧消息", "line one\r\nline  two & <script>alert(1)</script>"}};
    }
    // Shared with the windows under test, so a test can still read the marks they leave.
    std::shared_ptr<FakeMessages> source_;
};

TEST_F(InfoWindowsTest, MessageTextIsShownAsTypedWithLineBreaksAndSpacesKept) {
    // CR LF becomes a single break, each space a non-breaking one so that runs do not collapse,
    // and the markup characters become entities.
    EXPECT_EQ(MessageTextHtml(QStringLiteral("a <b> & c\r\nd  e")),
              QStringLiteral("a&nbsp;&lt;b&gt;&nbsp;&amp;&nbsp;c<br>d&nbsp;&nbsp;e"));
    TFrmJSXX list(source_);
    // The id is set before the list is filled, because filling picks the row to show by it.
    list.SetCurrentMessage(5);
    list.FillList();
    // Non-breaking spaces are turned back into plain ones, so the comparison does not depend on
    // which kind the text box returns.
    EXPECT_EQ(list.Text()->toPlainText().replace(QChar(0xA0), QLatin1Char(' ')),
              QStringLiteral("line one\nline  two & <script>alert(1)</script>"));
    EXPECT_EQ(list.TitleLabel()->text(), QStringLiteral("旧消息"));
    // One whole day less than kMorning moves the date from the 14th to the 13th and leaves the
    // time at 09:05.
    EXPECT_EQ(list.DateLabel()->text(), QStringLiteral("2026年12月13日 09:05"));
}

TEST_F(InfoWindowsTest, StatusLineOpeningFocusesTheFirstRowAndMarksItRead) {
    TFrmJSXX list(source_);
    list.SetCurrentMessage(12);  // left from an earlier opening
    // Opening from the status line must override the id left above: the first row, 11, gets the
    // focus, not 12.
    list.OpenFromStatusLine();
    ASSERT_EQ(list.List()->topLevelItemCount(), 3);  // today's first, then the list
    EXPECT_EQ(list.List()->topLevelItem(0)->text(0), QStringLiteral("2026年12月14日 09:05"));
    EXPECT_EQ(list.List()->topLevelItem(2)->text(1), QStringLiteral("旧消息"));
    EXPECT_EQ(list.List()->currentItem(), list.List()->topLevelItem(0));
    // Exactly one mark: neither the stale id 12 nor a second mark of 11 may appear.
    EXPECT_EQ(source_->marked, std::vector<std::int32_t>{11});
    EXPECT_TRUE(list.List()->isColumnHidden(2) && list.List()->isColumnHidden(4));

    // Choosing another row shows it and marks it read; an empty text keeps the page.
    const QString shown = list.Text()->toPlainText();
    // Changing the current item in code stands in for the user's choice of a row.
    list.List()->setCurrentItem(list.List()->topLevelItem(1));
    EXPECT_EQ(list.CurrentMessage(), 12);
    EXPECT_EQ(list.TitleLabel()->text(), QStringLiteral("第二条"));
    // Message 12 has no text, so the title changes while the page still holds message 11's text.
    EXPECT_EQ(list.Text()->toPlainText(), shown);
    EXPECT_EQ(source_->marked.back(), 12);
}

TEST_F(InfoWindowsTest, NotifierOpeningFocusesItsMessageEvenWhenNotFirst) {
    TFrmJSXX list(source_);
    list.OpenMessage(5);
    EXPECT_EQ(list.List()->currentItem(), list.List()->topLevelItem(2));
    // The first mark must already be 5; focusing the top row on the way would have put 11 in
    // front.
    EXPECT_EQ(source_->marked.front(), 5);
    // A message no longer listed: nothing is shown.
    TFrmJSXX other(source_);
    // Id 99 is in neither list, so filling must leave no current row instead of falling back to
    // the first one.
    other.SetCurrentMessage(99);
    other.FillList();
    EXPECT_EQ(other.List()->currentItem(), nullptr);
    EXPECT_TRUE(other.TitleLabel()->text().isEmpty());
}

TEST_F(InfoWindowsTest, NotifierRisesToOneTaskbarAboveTheBottomAndGoesTheTickAfterItsClick) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The notifier frees itself, so the test holds it through a QPointer, which turns null on
    // deletion, and never deletes it.
    QPointer<TPopupMsg> notifier = new TPopupMsg;
    notifier->SetInterval(5);
    EXPECT_EQ(notifier->GetInterval(), 5);
    TFormPopup& window = notifier->Window();
    EXPECT_EQ(window.size(), QSize(181, 117));
    // It starts with its top edge at the screen's bottom, so nothing of it shows before the first
    // tick.
    EXPECT_EQ(window.pos(), QPoint(work.width() - 181, screen.height()));
    std::vector<std::int32_t> opened;
    window.onOpen = [&](const TInstantMessage& m) { opened.push_back(m.id); };
    notifier->ShowMessage(source_->today[0]);
    EXPECT_EQ(window.TitleLabel()->text(), QStringLiteral("今日提示"));

    // 40 pixels per tick, stopping at the target.
    const int target = screen.height() - 117 - (screen.height() - work.height());
    int previous = window.y();
    // The ticks are called by hand, without running the event loop in between, so each pass is one
    // step. The limit of 20 ends the loop if the window never arrives.
    for (int tick = 0; tick < 20 && window.y() > target; ++tick) {
        notifier->Tick();
        EXPECT_EQ(previous - window.y(), 40);
        previous = window.y();
    }
    EXPECT_LE(window.y(), target);
    // The last step may pass the target, but by less than one step of 40 pixels.
    EXPECT_GT(window.y(), target - 40);
    notifier->Tick();
    EXPECT_EQ(window.y(), previous);  // stays
    EXPECT_FALSE(notifier->Ticking());  // and wakes nobody while it is open

    QTest::mouseClick(window.TitleLabel(), Qt::LeftButton);
    // The click hands the message to onOpen once and hides the window at once; the timer runs
    // again only to free the notifier on a later tick.
    EXPECT_EQ(opened, std::vector<std::int32_t>{11});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(notifier->Ticking());
    // Bounds the wait to two seconds, so a notifier that is never freed fails the test instead of
    // hanging it.
    QElapsedTimer clock;
    clock.start();
    while (notifier && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(notifier.isNull());  // freed with its window
}

// A click on the notifier's picture closes it when the click ends: closed at the press, the
// release would land on whatever lay beneath.
TEST_F(InfoWindowsTest, ThePictureClosesTheNotifierAtTheEndOfItsClick) {
    QPointer<TPopupMsg> notifier = new TPopupMsg;
    TFormPopup& window = notifier->Window();
    notifier->ShowMessage(source_->today[0]);
    ASSERT_TRUE(window.isVisible());
    // The point is 12 pixels above the bottom edge of the 117 pixel high window. Press and release
    // are sent apart so that the state between them can be checked.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(90, 105));
    EXPECT_TRUE(window.isVisible());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(90, 105));
    EXPECT_FALSE(window.isVisible());
    QElapsedTimer clock;
    clock.start();
    while (notifier && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(notifier.isNull());  // freed with its window
}

TEST_F(InfoWindowsTest, InfoMineSetupMirrorsTheSixteenProfileKeys) {
    const auto& rows = NewsMineBoxes();
    ASSERT_EQ(rows.size(), 16u);
    // One dialog serves both passes, so the second opening must read the profile again and not
    // show the boxes as they were left.
    TfrmNewsMineSetup setup;
    for (std::size_t pass = 0; pass < 2; ++pass) {
        {
            // Pass 0 sets flags 0, 3, 6 and so on, pass 1 sets 2, 5, 8 and so on. The block ends
            // this object's life before the dialog opens.
            TUserProfile profile;
            for (std::size_t i = 0; i < rows.size(); ++i) profile.SetFlag(rows[i].flag, (i + pass) % 3 == 0);
        }
        // exec() blocks, so the checks are queued first and run in the dialog's own event loop;
        // the click on OK at their end lets exec() return.
        QTimer::singleShot(0, [&] {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(setup.Box(i)->isChecked(), (i + pass) % 3 == 0) << i;
                EXPECT_EQ(setup.Box(i)->text(), QString::fromUtf8(rows[i].caption));
                // Pass 0 leaves the even boxes checked and pass 1 the odd ones, a pattern unlike
                // the one loaded, so unsaved boxes would show.
                setup.Box(i)->setChecked(i % 2 == pass);
            }
            setup.OkButton()->click();
        });
        EXPECT_EQ(setup.exec(), QDialog::Accepted);
        // A new profile object, so the flags come from what the dialog stored and not from the one
        // filled above.
        const TUserProfile profile;
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(profile.GetFlag(rows[i].flag), i % 2 == pass) << i;
    }
    // The keys as the profile file names them.
    const std::string text = [] {
        std::ifstream in(TUserProfile().File());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Only the presence of each name in the file is checked, not its value.
    for (const char* key : {"ShowHisYB", "ShowMinYB", "ShowHisXW", "ShowMinXW", "ShowHisXGYB", "ShowMinXGYB",
                            "ShowHisGG", "ShowMinGG", "ShowHisYC", "ShowMinYC", "ShowHisJRTS", "ShowMinJRTS",
                            "ShowHisHGSJ", "ShowMinHGSJ", "ShowHisYZBW", "ShowMinYZBW"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

}  // namespace
