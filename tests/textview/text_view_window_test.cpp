// The text viewer's window: requests, cache, late replies, offline texts and what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <stdexcept>
#include <thread>

#include "common/F10CachePaths.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "fundamentals/ViewerTestSupport.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "textview/TextViewWindow.h"
#include "textview/TitleManager.h"
#include "tools/sim/http/SampleTextF10Files.h"

namespace {

using quillet::TfrmF10TXTView;
using viewertest::ProcessUntil;
using viewertest::Settle;

// Packs the way the replies are expected to arrive. The check is an EXPECT because an ASSERT
// returns without a value and so cannot stand in a function that returns one; a failed pack is
// recorded and the test runs on.
platform::Bytes Pack(const platform::Bytes& plain) {
    platform::MemoryStream source(plain), packed;
    EXPECT_TRUE(common::PackStreamTo(source, packed, common::PackLevel::Default));
    return packed.Data();
}

// The window with its requests caught: the test answers them, on a worker thread as the centre does.
class TextViewWindowTest : public viewertest::ViewerTest {
protected:
    // The request hooks are set before the window is built, because its constructor takes them.
    // They capture the fixture, so the window must not outlive it. User number 1 puts the tests on
    // line; the off-line test sets it back to -3.
    void SetUp() override {
        ViewerTest::SetUp();
        quillet::TTextViewRequests requests;
        requests.AddTask = [this](common::TDataReq req) { queued_.push_back(std::move(req)); };
        requests.ClearTasks = [this] { ++cleared_; };
        window_ = std::make_unique<TfrmF10TXTView>(&panel_, requests);
        window_->SetConfig(config_);
        window_->SetCodeTable(codeTable_);
        window_->SetWizard(wizard_);
        panel_.show();
        window_->show();
        QApplication::setActiveWindow(&panel_);
        window_->FitToParent();
        config_->SetUserNumber(1);
    }
    // The window goes first: its destruction calls the ClearTasks hook, and the panel, the
    // configuration and the counter must still be there for that.
    void TearDown() override {
        window_.reset();
        config_->SetUserNumber(-3);
        ViewerTest::TearDown();
    }

    // Answers the queued request for `address` with `reply` on another thread; false when none is queued.
    bool Answer(const std::string& address, const platform::Bytes& reply) {
        // Takes the first match, so of two requests for the same address the older one is
        // answered. The request is moved out before the erase, which ends the element's life.
        for (auto it = queued_.begin(); it != queued_.end(); ++it) {
            if (it->Body != address) continue;
            common::TDataReq req = std::move(*it);
            queued_.erase(it);
            bool ran = false;
            // The lambda holds references to locals of this call, so the join must come before any
            // return. It also orders the write of `ran` before the read below.
            std::thread worker([&] {
                platform::MemoryStream stream(reply);
                ran = req.Callback.Invoke(req.Context, stream);
            });
            worker.join();
            Settle();
            // False therefore has a second meaning: the request was found, but its callback
            // refused the reply.
            return ran;
        }
        return false;
    }
    std::string Address(const char* file) const { return config_->GetTextF10URL() + file; }
    // Answers both requests of a sample security with its generated files.
    void AnswerSample(const char* code, std::uint8_t market) {
        // The code must be in the market table, as the result of Find is dereferenced. Titles are
        // answered before the text, as they are asked for. A failed ASSERT here leaves only this
        // helper; the calling test goes on.
        const auto files = sim::SampleTextF10Of(market_, *market_.Find(code, market));
        const std::string folder = market == 1 ? "sourceSHa/" : "sourceSZa/";
        ASSERT_TRUE(Answer(Address((folder + code + ".F10").c_str()), Pack(files.titleFile)));
        ASSERT_TRUE(Answer(Address((folder + code + ".TXT").c_str()), Pack(files.textFile)));
    }
    // Goes through 16 link slots. In Qt a widget counts as visible only while its ancestors are
    // shown too, so a hidden title area gives an empty list, and the panel has to be shown in
    // SetUp.
    std::vector<QString> VisibleTitles() {
        std::vector<QString> titles;
        for (int i = 0; i < 16; ++i)
            if (window_->Titles().Link(i)->isVisible()) titles.push_back(window_->Titles().Link(i)->text());
        return titles;
    }
    QString Text() const { return window_->TextArea()->toPlainText(); }
    QString Header() const { return window_->Header()->text(); }
    std::string NameOf(const char* code, std::uint8_t market) const { return market_.Find(code, market)->name; }
    // An A share other than 600000.
    const sim::SampleSecurity& OtherShare() const {
        // The first match may lie in either market, so callers choose the folder from its
        // `market`. Leaving out 600000 matters because the callers have already used that share:
        // what it left behind must be distinguishable.
        for (const auto& s : market_.Securities())
            if (s.kind == common::kKindAShare && s.code != "600000") return s;
        throw std::logic_error("no second A share");
    }

    // Members are destroyed in reverse order, so with the window declared last, the panel, the
    // queue and the counter used by its hooks outlive it.
    viewertest::HostPanel panel_;
    // Kept in the order asked; the tests rely on it when they index the queue.
    std::vector<common::TDataReq> queued_;
    int cleared_ = 0;
    std::unique_ptr<TfrmF10TXTView> window_;
};

TEST_F(TextViewWindowTest, OnLineAShareIsAskedForCachedAndShown) {
    const std::int64_t pufa = Code("600000", 1);
    window_->ShowSecurity(pufa);
    EXPECT_EQ(Header().toStdString(), "600000  " + NameOf("600000", 1));
    ASSERT_EQ(queued_.size(), 2u);
    EXPECT_EQ(queued_[0].Body, Address("sourceSHa/600000.F10"));
    EXPECT_EQ(queued_[0].Priority, 2);
    EXPECT_EQ(queued_[1].Body, Address("sourceSHa/600000.TXT"));
    EXPECT_EQ(queued_[1].Priority, 0);
    // The context is the bare code, without market or folder; Answer hands it back to the callback
    // unchanged.
    EXPECT_EQ(queued_[0].Context, "600000");
    EXPECT_EQ(Text(), "") << "nothing is read from the cache while on line";

    const auto files = sim::SampleTextF10Of(market_, *market_.Find("600000", 1));
    const platform::Bytes titles = Pack(files.titleFile), text = Pack(files.textFile);
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.F10"), titles));
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.TXT"), text));
    // Cached as sent, still packed; the text file always as ".txt".
    std::string cached;
    // The comparison is with the packed bytes, so storing the unpacked content would fail here.
    ASSERT_TRUE(platform::ReadWholeFile(root_ / "Data/F10/sourceSHa/600000.F10", cached));
    EXPECT_EQ(cached, std::string(titles.begin(), titles.end()));
    ASSERT_TRUE(platform::ReadWholeFile(root_ / "Data/F10/sourceSHa/600000.txt", cached));
    EXPECT_EQ(cached, std::string(text.begin(), text.end()));

    const std::vector<QString> expected = {"最新提示", "公司概况", "财务分析", "股东研究", "股本结构",
                                           "分红扩股", "高管介绍", "行业地位", "经营分析"};
    EXPECT_EQ(VisibleTitles(), expected);
    EXPECT_TRUE(Text().startsWith("【最新提示】")) << Text().toStdString();
    // Links count from 0, so Link(4) is the fifth title. Until this click the first section is
    // shown without anyone choosing it.
    QTest::mouseClick(window_->Titles().Link(4), Qt::LeftButton);
    EXPECT_TRUE(Text().startsWith("【股本结构】")) << Text().toStdString();
    EXPECT_TRUE(Text().contains(QString::fromStdString(NameOf("600000", 1))));

    // Nine titles: rows of eight and one, each link inside its fuchsia box, inside the frame.
    auto& mgr = window_->Titles();
    // With eight to a row, index 8 falls in row 1, column 0: the same x as link 0 and below link
    // 7.
    EXPECT_EQ(mgr.Link(8)->x(), mgr.Link(0)->x());
    EXPECT_GT(mgr.Link(8)->y(), mgr.Link(7)->y());
    // Four pixels on each side: a link of 60 by 20 would need a box of 68 by 28.
    EXPECT_EQ(mgr.Box(3)->geometry(), mgr.Link(3)->geometry().adjusted(-4, -4, 4, 4));
    EXPECT_TRUE(mgr.Frame()->geometry().contains(mgr.Box(8)->geometry()));
    const QImage image = window_->grab().toImage();
    // A widget's geometry is relative to its parent, while the image has the window's coordinates,
    // so the parent's origin within the window is added.
    const QRect box = mgr.Box(0)->geometry().translated(mgr.Box(0)->parentWidget()->mapTo(window_.get(), QPoint()));
    // Samples the box's left edge at half height, which is its border; the link starts four pixels
    // further in.
    EXPECT_EQ(QColor(image.pixel(box.left(), box.center().y())), QColor(Qt::magenta));
    const QRect textArea(window_->TextArea()->mapTo(window_.get(), QPoint()), window_->TextArea()->size());
    EXPECT_GT(viewertest::CountColor(image, textArea, QColor(Qt::yellow)), 20) << "the section in yellow";
}

TEST_F(TextViewWindowTest, ALateReplyIsCachedUnderItsOwnFolderAndShownOnlyForItsSecurity) {
    // The Shanghai composite and the Shenzhen share share the code text 000001.
    const std::int64_t composite = Code("000001", 1), shenzhen = Code("000001", 2);
    ASSERT_NE(composite, 0);
    ASSERT_NE(shenzhen, 0);
    window_->ShowSecurity(composite);
    window_->ShowSecurity(shenzhen);
    // Two requests for each security: moving on to the second did not take back the first one's.
    ASSERT_EQ(queued_.size(), 4u);
    AnswerSample("000001", 1);  // late: the Shenzhen share is shown by now
    // Both securities have the code 000001, so the code alone cannot tell which folder a reply
    // belongs to.
    EXPECT_TRUE(std::filesystem::exists(root_ / "Data/F10/sourceSHa/000001.F10"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "Data/F10/sourceSHa/000001.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Data/F10/sourceSZa/000001.F10"));
    EXPECT_EQ(VisibleTitles(), std::vector<QString>{});
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Header().toStdString(), "000001  " + NameOf("000001", 2));

    AnswerSample("000001", 2);
    EXPECT_EQ(VisibleTitles().size(), 9u);
    // The name is what tells the two apart, since their code is the same.
    EXPECT_TRUE(Text().contains(QString::fromStdString(NameOf("000001", 2))));
    EXPECT_FALSE(Text().contains(QString::fromStdString(NameOf("000001", 1))));
}

TEST_F(TextViewWindowTest, ShortTitleFilesBadRangesAndEmptyReplies) {
    // Fills all nine links first, so that titles left over from this share would show up in the
    // checks below.
    window_->ShowSecurity(Code("600000", 1));
    AnswerSample("600000", 1);
    ASSERT_EQ(VisibleTitles().size(), 9u);

    // A title file cut after its second entry, the second section's range leaving the text.
    const sim::SampleSecurity& next = OtherShare();
    window_->ShowSecurity(next.InnerCode());
    const std::string code = next.code;
    const std::string folder = next.market == 1 ? "sourceSHa/" : "sourceSZa/";
    // A 16-byte head, one full entry of 256 bytes and 200 bytes of the second: 472 in all, enough
    // for the last byte written below, at 16 + 256 + 159 = 431.
    platform::Bytes titles(16 + 256 + 200, 0);
    titles[10] = 9;
    const std::string first = platform::Utf8ToGb("简况"), second = platform::Utf8ToGb("越界");
    // The name stands in GB encoding 11 bytes into its entry; the zero fill ends it.
    std::copy(first.begin(), first.end(), titles.begin() + 16 + 11);
    titles[16 + 159] = 4;                                   // section 0: bytes 0-3
    std::copy(second.begin(), second.end(), titles.begin() + 16 + 256 + 11);
    // The section starts at 2 and is 9 long, so it would end at 11, past the text's 6 bytes.
    titles[16 + 256 + 155] = 2, titles[16 + 256 + 159] = 9;  // section 1: bytes 2-10 of a 6-byte text
    ASSERT_TRUE(Answer(Address((folder + code + ".F10").c_str()), Pack(titles)));
    EXPECT_EQ(VisibleTitles(), (std::vector<QString>{"简况", "越界"})) << "never the previous security's titles";
    ASSERT_TRUE(Answer(Address((folder + code + ".TXT").c_str()), Pack({'a', 'b', 'c', 'd', 'e', 'f'})));
    EXPECT_EQ(Text(), "abcd");
    QTest::mouseClick(window_->Titles().Link(1), Qt::LeftButton);
    EXPECT_EQ(Text(), "") << "a range leaving the text shows nothing";

    // An empty text reply: the links stay, the text goes, the header says so.
    window_->ShowSecurity(Code("600000", 1));
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.F10"), Pack(sim::SampleTextF10Of(market_, *market_.Find("600000", 1)).titleFile)));
    // The empty reply is passed on unpacked, with no bytes at all, and the callback still accepts
    // it.
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.TXT"), {}));
    EXPECT_EQ(VisibleTitles().size(), 9u);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Header(), QString::fromUtf8(quillet::kNoData));

    // A title reply that does not unpack hides the title area; nothing is stored.
    std::filesystem::remove(root_ / "Data/F10/sourceSHa/600000.F10");
    window_->ShowSecurity(Code("600000", 1));
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.F10"), {1, 2, 3, 4, 5}));
    EXPECT_FALSE(window_->TitleArea()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(root_ / "Data/F10/sourceSHa/600000.F10"));
    // Its text then shows no section cut by the previous titles' ranges.
    ASSERT_TRUE(Answer(Address("sourceSHa/600000.TXT"), Pack(sim::SampleTextF10Of(market_, *market_.Find("600000", 1)).textFile)));
    EXPECT_EQ(Text(), "");
}

TEST_F(TextViewWindowTest, OffLineTextsComeFromTheCache) {
    // From here on the window reads the cache instead of asking.
    config_->SetUserNumber(-3);
    const std::int64_t pufa = Code("600000", 1);
    window_->ShowSecurity(pufa);
    EXPECT_EQ(Text(), QString::fromUtf8(quillet::kNoLocalData));

    // Both files cached (an earlier version's ".Txt" spelling included): links and the first section.
    const auto files = sim::SampleTextF10Of(market_, *market_.Find("600000", 1));
    const platform::Bytes titles = Pack(files.titleFile), text = Pack(files.textFile);
    // The ASSERTs return from the lambda only, so a failed write is reported but does not stop the
    // test.
    const auto write = [](const std::filesystem::path& file, const platform::Bytes& bytes) {
        ASSERT_TRUE(platform::EnsureParentFolder(file));
        ASSERT_TRUE(platform::WriteFileAtomic(file, bytes.data(), bytes.size()));
    };
    write(root_ / "Data/F10/sourceSHa/600000.F10", titles);
    write(root_ / "Data/F10/sourceSHa/600000.Txt", text);
    // Showing the same security again reads the cache anew, so files that arrived in between are
    // found.
    window_->ShowSecurity(pufa);
    EXPECT_EQ(VisibleTitles().size(), 9u);
    EXPECT_TRUE(Text().startsWith("【最新提示】"));
    EXPECT_TRUE(queued_.empty());

    // Titles cached without their text: the previous security's text does not stay under them.
    const sim::SampleSecurity* other = &OtherShare();
    const std::string folder = other->market == 1 ? "sourceSHa/" : "sourceSZa/";
    write(root_ / "Data/F10" / (folder + other->code + ".F10"), Pack(sim::SampleTextF10Of(market_, *other).titleFile));
    window_->ShowSecurity(other->InnerCode());
    EXPECT_EQ(VisibleTitles().size(), 9u);
    EXPECT_EQ(Text(), "");
}

TEST_F(TextViewWindowTest, SecuritiesWithoutFilesAskNothing) {
    window_->ShowSecurity(Code("600000", 1));
    AnswerSample("600000", 1);
    queued_.clear();
    // An inner code the table does not know has no market: no request, no stale links.
    window_->ShowSecurity(123456789);
    EXPECT_TRUE(queued_.empty());
    EXPECT_EQ(Header(), QString::fromUtf8(quillet::kNoData));
    EXPECT_EQ(VisibleTitles(), std::vector<QString>{});
    EXPECT_EQ(Text(), "");
    // The unknown code is still kept as the current one.
    EXPECT_EQ(window_->InnerCode(), 123456789);

    // A refresh asks for the kept security again.
    window_->ShowSecurity(Code("600000", 1));
    window_->RefreshData();
    // Two requests from ShowSecurity and two from the refresh; index 2 is the refresh's title
    // request. The files cached earlier do not spare the asking while on line.
    ASSERT_EQ(queued_.size(), 4u);
    EXPECT_EQ(queued_[2].Body, queued_[0].Body);
}

TEST_F(TextViewWindowTest, DestroyedWithRepliesOutstandingNoCompletionTouchesIt) {
    window_->ShowSecurity(Code("600000", 1));
    ASSERT_EQ(queued_.size(), 2u);
    window_.reset();
    EXPECT_EQ(cleared_, 1) << "its queued requests are withdrawn";
    // The hook only counts, so the requests are still here, like those already under way when the
    // window goes. Their callbacks must refuse the reply without reaching the window.
    for (common::TDataReq& req : queued_) {
        platform::MemoryStream reply(Pack({1, 2, 3}));
        EXPECT_FALSE(req.Callback.Invoke(req.Context, reply));
    }
    Settle();
    EXPECT_FALSE(std::filesystem::exists(root_ / "Data/F10/sourceSHa/600000.F10"));
}

TEST_F(TextViewWindowTest, KeysGoToTheWizardFirst) {
    std::vector<std::uint16_t> keys;
    // The key comes by reference: it is noted first, then set to 0.
    wizard_->SetOnFunctionKey([&](std::uint16_t& key, common::TShiftState) {
        keys.push_back(key);
        key = 0;
    });
    window_->TextArea()->setFocus();
    // Focus may arrive only with later events, so the test waits for it before sending the key.
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::focusWidget() == window_->TextArea(); }));
    QTest::keyClick(window_->TextArea(), Qt::Key_F5);
    // Exactly one entry: a key passed on twice would fail as well.
    EXPECT_EQ(keys, std::vector<std::uint16_t>{common::VK_F(5)});
}

}  // namespace

// Titles are the server's text: markup in them shows as written, a local image is never loaded.
TEST(TextViewTitles, HostileTitlesShowAsPlainText) {
    TestFolder folder;
    // Were the picture drawn, its solid red would be counted below; the black panel adds no red of
    // its own.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = QString::fromStdString((folder.Path() / "red.png").string());
    ASSERT_TRUE(red.save(picture));
    QWidget panel;
    panel.resize(800, 200);
    panel.setStyleSheet(QStringLiteral("background: black"));
    quillet::TTitleMgr titles(&panel);
    const QString hostile[] = {
        QStringLiteral("<img src=\"file://") + picture + QStringLiteral("\">"),
        QStringLiteral("<img src=\"") + picture + QStringLiteral("\" width=40 height=40>"),
        QStringLiteral("<font color=red size=7>红</font>"),
        QStringLiteral("<b>粗</b><i>斜</i>"),
        QStringLiteral("<span style=\"background:red\">&nbsp;&nbsp;&nbsp;&nbsp;</span>"),
    };
    // Each title replaces the last in slot 0, so the link is arranged and measured anew every
    // time.
    for (const QString& title : hostile) {
        ASSERT_EQ(titles.SetTitle(0, title), 0);
        titles.Arrange(1);
        panel.show();
        QLabel* link = titles.Link(0);
        // QLabel returns its text as set even when it renders it as rich text, so this alone
        // proves little; the width and the pixels show how it was drawn.
        EXPECT_EQ(link->text(), title);
        // The whole title, markup included, is what is drawn: the link is as wide as its letters.
        EXPECT_GE(link->sizeHint().width(), link->fontMetrics().horizontalAdvance(title)) << title.toStdString();
        const QImage image = link->grab().toImage();
        EXPECT_EQ(viewertest::CountColor(image, image.rect(), QColor(Qt::red)), 0) << title.toStdString();
    }
}
