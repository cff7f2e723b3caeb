// The frame base and the busy window, offscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/ViewerTestSupport.h"

using namespace corvane;
using viewertest::ProcessUntil;
using viewertest::Settle;

namespace {

// A data item that records what the frame asks of it and reports status when told.
class RecordingItem : public f10::TF10DataItem {
public:
    // Keeps a reference, so the log must outlive the item. The tests declare the log before the
    // page for that reason.
    explicit RecordingItem(std::vector<std::string>& log) : log_(log) {}
    ~RecordingItem() override {
        // Runs while this class's overrides still exist; from the base destructor a virtual call
        // would no longer reach them.
        Detach();
        log_.push_back("destroyed");
        SetStatus(kStatusEmpty);  // a late report of an item going away
    }
    void SetInnerCode(std::int64_t code) override {
        TF10DataItem::SetInnerCode(code);
        // The absence of this entry is how a test proves that the base frame did not pass the
        // security on.
        log_.push_back("code " + std::to_string(code));
    }
    void Clear() override {}
    void Refresh() override { log_.push_back("refresh"); }
    // Lets a test raise a status at a moment and on a thread of its choosing, as a download worker
    // would.
    void Report(std::uint8_t kind) { SetStatus(kind); }

protected:
    // Parsing and accepting both refuse, so within this class a status comes only from Report and
    // the destructor.
    bool ParseData(std::span<const std::uint8_t>) override { return false; }
    bool Accepts(const f10::TF10FileHeader&) const override { return false; }

private:
    std::vector<std::string>& log_;
};

// A page with a recording item that counts its own messages.
class RecordingPage : public TChildBaseFrame {
public:
    explicit RecordingPage(std::vector<std::string>& log) {
        resize(600, 400);
        auto item = f10::MakeItem<RecordingItem>(log);
        // The raw pointer is taken before ownership moves to the frame, and it is valid only while
        // the page holds the item.
        item_ = item.get();
        SetDataItem(std::move(item));
        // The hook is a copyable callable that posts message 1125 to this page. It may be called
        // from another thread and even after the page has gone.
        dataReady_ = PostHook(1125);
        SetModule(13);
    }
    RecordingItem* item_;
    std::function<void()> dataReady_;
    std::vector<std::uint32_t> messages_;

protected:
    // Status reports do not end up here: the frame deals with them itself, so a test that sends
    // both kinds finds only 1125 in the list.
    void PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) override { messages_.push_back(msg); }
};

// Frees the download centre after each test. It is reached through a static factory, so it would
// otherwise carry over into the next test.
class FrameTest : public viewertest::ViewerTest {
protected:
    void TearDown() override {
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        ViewerTest::TearDown();
    }
};

TEST_F(FrameTest, TheBaseHandsSecurityAndSettingsToTheItem) {
    std::vector<std::string> log;
    RecordingPage page(log);
    std::vector<bool> exportEnabled;
    page.OnExportEnabled = [&](bool on) { exportEnabled.push_back(on); };
    const std::int64_t pufa = Code("600000", 1);
    // Without a code table the item has no text for a code, and without settings it counts as
    // offline.
    EXPECT_EQ(page.item_->GetCodeText(pufa), "");
    EXPECT_FALSE(page.item_->IsOnline());
    page.SetCodeTable(codeTable_);
    page.SetConfig(config_);
    // Changed after SetConfig on purpose: the item has to see the new value through the shared
    // settings and not through an earlier copy.
    config_->SetUserNumber(1);
    EXPECT_EQ(page.item_->GetCodeText(pufa), "600000");
    EXPECT_TRUE(page.item_->IsOnline());
    config_->SetUserNumber(-3);
    page.SetInnerCode(pufa);
    page.SetCode("010107");
    page.RefreshData();
    EXPECT_EQ(page.InnerCode(), pufa);
    EXPECT_EQ(page.CodeText(), "010107");
    EXPECT_EQ(exportEnabled, (std::vector<bool>{false, false}));
    // The base stores the security; handing it to the item is the page's own step.
    EXPECT_EQ(log, (std::vector<std::string>{"refresh"}));
}

TEST_F(FrameTest, StatusPicturesByKind) {
    std::vector<std::string> log;
    RecordingPage page(log);
    page.show();
    QWidget* panel = page.StatusPanel();
    auto picture = [&] { return panel->findChild<QLabel*>("imgStatus")->pixmap().toImage(); };
    const struct {
        int kind;
        // Kind 1 must stand before kind 3, whose picture is compared with the one saved for kind
        // 1. Kind 2 follows a shown kind, so it tests that a visible panel is hidden again.
        bool shown;
    } cases[] = {{0, true}, {1, true}, {3, true}, {2, false}, {4, false}};
    QImage offline, empty;
    for (const auto& c : cases) {
        page.ShowStatus(static_cast<std::uint8_t>(c.kind));
        EXPECT_EQ(panel->isVisible(), c.shown) << c.kind;
        if (!c.shown) continue;
        // The page is 600 wide, so the 250 wide panel is centred at x = 175.
        EXPECT_EQ(panel->geometry(), QRect((600 - 250) / 2, 150, 250, 80)) << c.kind;
        if (c.kind == 0) offline = picture();
        if (c.kind == 1) empty = picture();
        if (c.kind == 3) {
            EXPECT_EQ(picture(), empty);  // kind 3 shows the no-data picture
        }
    }
    // A missing picture would have size 0 x 0, so this makes sure the comparison below is between
    // two real pictures.
    EXPECT_EQ(offline.size(), QSize(250, 80));
    EXPECT_NE(offline, empty);
}

TEST_F(FrameTest, StatusReportsFromTheWorkerArriveAsMessages) {
    std::vector<std::string> log;
    RecordingPage page(log);
    page.show();
    page.SetInnerCode(1);  // hooks the item's status to the frame
    std::thread worker([&] {
        page.item_->Report(kStatusOffline);
        page.dataReady_();
    });
    // Both reports have been made once join returns, yet delivery needs this thread's event loop,
    // which has not run since.
    worker.join();
    EXPECT_FALSE(page.StatusPanel()->isVisible());  // only posted so far
    // Waits for both effects, as the status and the hook's message are posted separately.
    ASSERT_TRUE(ProcessUntil([&] { return page.StatusPanel()->isVisible() && !page.messages_.empty(); }));
    EXPECT_EQ(page.messages_, std::vector<std::uint32_t>{1125});
    page.item_->Report(kStatusData);
    ASSERT_TRUE(ProcessUntil([&] { return !page.StatusPanel()->isVisible(); }));
}

TEST_F(FrameTest, MessagesToAFreedPageAreDropped) {
    std::vector<std::string> log;
    auto page = std::make_unique<RecordingPage>(log);
    page->SetInnerCode(1);
    // A copy, because the page's own hook is destroyed along with the page.
    const auto dataReady = page->dataReady_;
    const platform::WindowHandle handle = page->Handle();
    RecordingItem* item = page->item_;
    item->Report(kStatusEmpty);
    // Two messages are now queued for the page, one from the status and one from the hook, and
    // neither is processed before the page is freed.
    dataReady();
    page.reset();  // the item goes first; its last report and the queued messages are dropped
    EXPECT_EQ(log.back(), "destroyed");
    dataReady();  // a hook still held by a worker after the page went
    // A handle whose window is gone makes posting fail instead of queuing the message.
    EXPECT_FALSE(platform::PostMessage(handle, WM_F10_FRAMESTATUS, 1));
    Settle();
    SUCCEED();  // nothing was delivered to the freed page (the sanitizers check the memory)
}

TEST_F(FrameTest, MemoFillsOneRowPerLine) {
    QTreeWidget list;
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"old"}));
    TChildBaseFrame::FillTreeListFromMemo(QStringLiteral("第一行\r\n第二行\n"), &list);
    // The trailing line break yields an empty third row, and the old row is gone, otherwise there
    // would be four. The carriage returns do not reach the cell texts.
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("第一行"));
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("第二行"));
    EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
}

TEST_F(FrameTest, ConvertTextReadsGbBytesUpToTheFirstZero) {
    // The explicit length of 13 covers eight GB bytes, the zero and "junk"; without it the
    // constructor would stop at the zero and the cut would go untested. Two bytes make one
    // character, so four characters remain.
    const std::string gb("\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0\0junk", 13);  // 东泰银行
    EXPECT_EQ(TChildBaseFrame::ConvertText(gb), QStringLiteral("东泰银行"));
}

// --- Busy window ---------------------------------------------------------------------------------

class BusyWindowTest : public viewertest::ViewerTest {
protected:
    // The busy window is one shared instance, so a window left open would be reused by the next
    // test with its old state.
    void TearDown() override {
        TShowAnimationFrm::HideProgress();
        ViewerTest::TearDown();
    }
};

TEST_F(BusyWindowTest, HeightsWithAndWithoutCancel) {
    TShowAnimationFrm* window = TShowAnimationFrm::ShowProgress(false, nullptr);
    EXPECT_EQ(window->height(), 80);
    EXPECT_EQ(window->width(), 330);
    EXPECT_FALSE(window->CancelButton()->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // click() works on a hidden button too, which sets the flag that the next ShowProgress has to
    // reset.
    window->CancelButton()->click();
    EXPECT_TRUE(window->Cancelled());
    EXPECT_EQ(TShowAnimationFrm::ShowProgress(true, nullptr), window);  // reused, Cancelled reset
    EXPECT_EQ(window->height(), 100);
    EXPECT_TRUE(window->CancelButton()->isVisible());
    EXPECT_FALSE(window->Cancelled());
    // The button ends at 65 + 24 = 89, which fits the height of 100 but not the 80 used without
    // Cancel.
    EXPECT_EQ(window->CancelButton()->geometry(), QRect(136, 65, 54, 24));
}

TEST_F(BusyWindowTest, MessagesSetTextAndBar) {
    TShowAnimationFrm* window = TShowAnimationFrm::ShowProgress(true, nullptr);
    const struct {
        std::uint32_t msg;
        const char* text;
    } cases[] = {{WM_ANIM_DOWNLOADING, "正在下载数据......"},
                 {WM_ANIM_FILLING, "正在填充数据......"},
                 {WM_ANIM_PREPARING, "正在准备数据......"},
                 {WM_ANIM_ADJUSTING, "正在调整表格......"}};
    for (const auto& c : cases) {
        // SendMessage returns after the window has handled the message, so no event loop is needed
        // before the checks. The first parameter becomes the maximum and the second the value.
        platform::SendMessage(window->Handle(), c.msg, 20, 5);
        EXPECT_EQ(window->Info()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(window->Bar()->maximum(), 20);
        EXPECT_EQ(window->Bar()->value(), 5);
    }
    platform::SendMessage(window->Handle(), WM_ANIM_FILLING, 0, 0);  // an empty bar with the text
    EXPECT_EQ(window->Info()->text(), QStringLiteral("正在填充数据......"));
    EXPECT_EQ(window->Bar()->value(), 0);
    window->show();
    // Qt draws a bar with the range 0 to 0 as a moving busy indicator, so the value alone does not
    // prove that it looks empty; the pixels do.
    const QImage bar = window->Bar()->grab().toImage();
    EXPECT_EQ(viewertest::CountColor(bar, bar.rect(), QColor(0x3c, 0x78, 0xd8)), 0);  // no chunk drawn
}

TEST_F(BusyWindowTest, BelongsToItsOwnersWindowAndGoesWithIt) {
    auto* owner = new QWidget;
    auto* inner = new QWidget(owner);
    TShowAnimationFrm* window = TShowAnimationFrm::ShowProgress(true, inner);
    // The window attaches to the top-level window of the widget it is given, not to that inner
    // widget.
    EXPECT_EQ(window->parentWidget(), owner);
    EXPECT_TRUE(window->isWindow());
    // Reused by a job without an owner, then by one with it again.
    EXPECT_EQ(TShowAnimationFrm::ShowProgress(false, nullptr), window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Qt hides a widget when its parent changes, so the window has to be shown again after each
    // change of owner.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TShowAnimationFrm::ShowProgress(true, owner), window);
    EXPECT_TRUE(window->isVisible());
    // An owner freed first takes the window along: nothing is left to free.
    delete owner;
    // The instance pointer must be cleared when the owner deletes its child, or the HideProgress
    // below would work on freed memory.
    EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);
    TShowAnimationFrm::HideProgress();
}

TEST_F(BusyWindowTest, HideWithoutAWindowDoesNothing) {
    TShowAnimationFrm::HideProgress();
    EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);
    QPointer<TShowAnimationFrm> window = TShowAnimationFrm::ShowProgress(false, nullptr);
    TShowAnimationFrm::HideProgress();
    // A QPointer turns null when its object is destroyed, so this shows that the window is deleted
    // at once and not merely hidden.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);
}

}  // namespace
