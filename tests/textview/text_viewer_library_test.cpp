// The text viewer library as the program links it: its exports, and downloads from the HTTP test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <fstream>

#include "fundamentals/ViewerTestSupport.h"
#include "textview/TextViewerExports.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleTextF10Files.h"

namespace {

using viewertest::ProcessUntil;

// Runs the library's exports inside a host panel, with a configuration and a text server that
// belong to this test alone. The library keeps one viewer between calls, so the order matters:
// F9Initialization creates it as a direct child of the panel, F9ShowCodeNum picks the security,
// and DestroyF9 must come before the panel, configuration and server go away. The tests see the
// result from outside, through the panel's child widgets, GetF9ActiveInnerID, the requests the
// server counted and the files left under the root folder. User number 1 precedes the tests that
// download; without it the viewer works off line.
class TextViewerLibrary : public viewertest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        sim::WriteSampleTextF10Files(market_, root_ / "web", {"600000", "000001"});
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        // The configuration of this root folder, with the text server's address.
        config_.reset();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the new configuration object is created.
        std::ofstream(root_ / "System" / "Setwell.ini") << "[Addresses]\nTextF10URL=" << http_->Url("/") << "\n";
        config_ = common::CreateSetwellCenterObject();
        panel_.resize(800, 600);
        panel_.show();
    }
    void TearDown() override {
        // First, while the panel, the configuration and the server still exist; a viewer left over
        // would also break the next test's expectation that nothing is initialised.
        DestroyF9();
        http_.reset();
        config_->SetUserNumber(-3);
        ViewerTest::TearDown();
    }

    bool Initialise() { return F9Initialization(app_.Handle(), panel_.Handle(), wizard_, codeTable_, config_); }
    // Direct children only: the viewer's own inner widgets would otherwise count as further
    // viewers.
    QList<QWidget*> Viewers() const { return panel_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
    // A hidden label with the right text does not count, so a title that was built but not shown
    // fails the test.
    bool ShowsLabel(const QString& text) const {
        for (QLabel* label : panel_.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
    // A missing text pane reads as an empty string too, so an empty result alone does not prove
    // that the pane exists.
    QString Text() const {
        auto* text = panel_.findChild<QPlainTextEdit*>();
        return text ? text->toPlainText() : QString();
    }

    viewertest::AppWindow app_;
    viewertest::HostPanel panel_;
    std::unique_ptr<sim::HttpSimServer> http_;
};

TEST_F(TextViewerLibrary, EveryExportBeforeInitialisationDoesNothing) {
    const struct {
        const char* name;
        void (*call)();
    } calls[] = {
        {"F9ShowCodeNum", [] { F9ShowCodeNum(1); }},
        {"F9ChangeWindowPos", [] { F9ChangeWindowPos(); }},
        {"F9RefreshData", [] { F9RefreshData(); }},
        {"F9ResetProxyServer", [] { F9ResetProxyServer(); }},
        {"DestroyF9", [] { DestroyF9(); }},
    };
    // Checked after each call rather than once at the end, so a failure names the export that
    // caused it.
    for (const auto& c : calls) {
        c.call();
        EXPECT_TRUE(Viewers().empty()) << c.name;
        EXPECT_EQ(GetF9ActiveInnerID(), 0) << c.name;
    }
    EXPECT_TRUE(http_->Requests().empty());
    // A parent that is no registered window gives no viewer, and says so.
    EXPECT_FALSE(F9Initialization(app_.Handle(), 0, wizard_, codeTable_, config_));
    EXPECT_EQ(GetF9ActiveInnerID(), 0);
}

TEST_F(TextViewerLibrary, OneViewerFittedToItsParentUntilDestroyed) {
    ASSERT_TRUE(Initialise());
    ASSERT_EQ(Viewers().size(), 1u);
    QWidget* viewer = Viewers().front();
    F9ChangeWindowPos();
    // The panel is 800 x 600 and the viewer 3 smaller each way: 800 - 3 = 797 and 600 - 3 = 597.
    EXPECT_EQ(viewer->geometry(), QRect(0, 0, 797, 597));

    // A second initialisation keeps the first viewer.
    ASSERT_TRUE(Initialise());
    EXPECT_EQ(Viewers(), QList<QWidget*>{viewer});

    // Off line without a cache the security stays the active one, with nothing to show.
    const std::int64_t pufa = Code("600000", 1);
    F9ShowCodeNum(pufa);
    EXPECT_EQ(GetF9ActiveInnerID(), pufa);
    EXPECT_EQ(Text(), QStringLiteral("未找到本地数据，请连接服务器后察看。"));

    DestroyF9();
    // No events are handled in between, so the viewer has to leave the panel within DestroyF9
    // itself.
    EXPECT_TRUE(Viewers().empty());
    EXPECT_EQ(GetF9ActiveInnerID(), 0);
    ASSERT_TRUE(Initialise());
    EXPECT_EQ(Viewers().size(), 1u);
    EXPECT_EQ(GetF9ActiveInnerID(), 0) << "a fresh viewer shows no security";
}

TEST_F(TextViewerLibrary, OnLineTheTitlesAndTheFirstSectionComeFromTheServer) {
    config_->SetUserNumber(1);
    ASSERT_TRUE(Initialise());
    F9ChangeWindowPos();
    const std::int64_t pufa = Code("600000", 1);
    F9ShowCodeNum(pufa);
    // The replies arrive through the event loop, so the wait has to keep handling events; a plain
    // sleep would never see the text.
    ASSERT_TRUE(ProcessUntil([&] { return Text().startsWith(QStringLiteral("【最新提示】")); }, 20000));
    EXPECT_TRUE(ShowsLabel(QStringLiteral("公司概况")));
    EXPECT_TRUE(ShowsLabel(QStringLiteral("经营分析")));
    EXPECT_EQ(http_->RequestsFor("/sourceSHa/600000.F10").size(), 1u);
    EXPECT_EQ(http_->RequestsFor("/sourceSHa/600000.TXT").size(), 1u);
    // The cached file ends in lower-case .txt although the request asked for .TXT, which matters
    // on a file system that tells case apart.
    EXPECT_TRUE(std::filesystem::exists(root_ / "Data/F10/sourceSHa/600000.txt"));

    // A file the server does not have: the security is still the active one.
    const std::int64_t other = FirstOfKind(common::kKindBShare);
    F9ShowCodeNum(other);
    ASSERT_TRUE(ProcessUntil([&] { return ShowsLabel(QStringLiteral("没有相关资料")); }, 20000));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(GetF9ActiveInnerID(), other);
}

TEST_F(TextViewerLibrary, DestroyedWhileDownloadsAreQueuedNothingReachesTheFreedViewer) {
    config_->SetUserNumber(1);
    ASSERT_TRUE(Initialise());
    // The first reply is held: its request runs, the others wait in the queue.
    http_->HoldReplies("/sourceSHa/600000.F10");
    F9ShowCodeNum(Code("600000", 1));
    F9ShowCodeNum(Code("000001", 1));
    F9ShowCodeNum(Code("000001", 2));
    // Makes sure a request is really under way when the viewer is destroyed; otherwise the test
    // could pass without a download to interrupt.
    ASSERT_TRUE(http_->WaitForArrivals("/sourceSHa/600000.F10", 1, std::chrono::seconds(20)));
    DestroyF9();
    EXPECT_TRUE(Viewers().empty());
    http_->ReleaseReplies("/sourceSHa/600000.F10");
    // Gives a late reply or a queued start twenty chances to be delivered, so a callback into the
    // destroyed viewer would happen here.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_TRUE(http_->RequestsFor("/sourceSZa/000001.TXT").empty()) << "the queue went with the viewer";
    EXPECT_FALSE(std::filesystem::exists(root_ / "Data/F10/sourceSZa/000001.F10"));
}

}  // namespace
