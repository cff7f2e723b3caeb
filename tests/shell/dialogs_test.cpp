// Tests of the about box, splash and progress form, offscreen.
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <thread>

#include "common/PackedStream.h"
#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "quote/shell/AboutBox.h"
#include "quote/shell/DownloadProgress.h"
#include "quote/shell/Splash.h"
#include "shell/ShellTestSupport.h"
#include "support/LoopbackServer.h"

namespace {

using namespace velmora;

// Drives the splash, the about box and the download form as real widgets, with simulated clicks
// and keys, and checks what each one shows and how it closes. The tests that wait for a timer, a
// click's delayed effect or another thread poll through ProcessUntil, which keeps the event loop
// running meanwhile. The splash is tracked by the static TfrmSplash::Current(), so each step there
// has to end with it null before the next splash is made.
class DialogsTest : public shelltest::ShellTest {};

TEST_F(DialogsTest, SplashShowsTheInstalledVersionAndClosesByTimerOrClick) {
    // The stamp is read low byte first: 0x41 + 0x01 * 256 = 65 + 256 = 321, the number expected in
    // the version text below.
    platform::Bytes list = {0x41, 0x01, 0x00, 0x00};  // version list stamp 321
    ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(list), root_ / "System" / "FileV2.dat",
                                         common::PackLevel::Default));
    // The test never deletes this splash. Once Current() is null the pointer must not be used
    // until it is assigned again.
    auto* splash = new TfrmSplash(30);
    splash->show();
    EXPECT_EQ(TfrmSplash::Current(), splash);
    EXPECT_EQ(splash->size(), QSize(430, 272));
    EXPECT_EQ(splash->VersionText(), QStringLiteral("(C) 321 版"));
    EXPECT_EQ(common::CreateSetwellCenterObject()->GetImageFolder(), root_.string() + "/IMG/Kesh/");
    EXPECT_TRUE(shelltest::ProcessUntil([] { return TfrmSplash::Current() == nullptr; }));

    splash = new TfrmSplash();
    splash->show();
    // Without its picture: black, with the version in white at the lower right.
    const QImage shot = splash->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(380, 150), QColor(Qt::black));
    int white = 0;
    // Counts bright pixels in a box of 91 by 16, 1456 in all. Asking for just over 20 proves that
    // text was drawn without depending on the font or its smoothing.
    for (int y = 225; y < 241; ++y)
        for (int x = 329; x < 420; ++x) white += qGray(shot.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 20);
    QTest::mouseClick(splash, Qt::LeftButton);
    EXPECT_TRUE(shelltest::ProcessUntil([] { return TfrmSplash::Current() == nullptr; }));

    new TfrmSplash();
    // Current() is checked right after this call with no event processing between, so the release
    // has to take effect at once.
    TfrmSplash::FreeCurrent();
    EXPECT_EQ(TfrmSplash::Current(), nullptr);
    TfrmSplash::FreeCurrent();  // none open: nothing happens
}

TEST_F(DialogsTest, AboutBoxShowsVersionAndContactsAndOpensTheExchangeSite) {
    // Collects the addresses handed to the callback, so the click starts no browser. It is
    // declared before the box because the lambda holds a reference to it.
    std::vector<std::string> opened;
    TfrmAbout about(nullptr, [&](const std::string& address) { opened.push_back(address); });
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于本系统"));
    // The installed version (the installed list's number, 1 without a list), and the copyright
    // holder first among the contact lines.
    EXPECT_EQ(about.VersionText(), QStringLiteral("版本：%1").arg(common::CreateSetwellCenterObject()->GetVersion()));
    const QStringList contacts = about.ContactText().split('\n');
    // Stops the test here on a wrong count, since contacts[0] needs at least one line.
    ASSERT_EQ(contacts.size(), 3);
    EXPECT_EQ(contacts[0], QStringLiteral("版权所有 澜石投资"));
    QTest::mouseClick(about.LinkPicture(), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:27580/"});
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(DialogsTest, CancelCutsTheRunningDownloadAndClosesTheProgressForm) {
    testsupport::LoopbackServer server([](int fd) { testsupport::DrainUntilClosed(fd); });  // never answers
    common::THttpBlockDownCenter downloader;
    TfrmDown form(nullptr, downloader);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("正在下载"));
    EXPECT_EQ(form.ProgressBar()->value(), 0);

    // Written by the download thread and polled by the test thread, hence atomic.
    std::atomic<bool> done{false};
    platform::MemoryStream stream;
    std::thread download([&] {
        downloader.Download("http://127.0.0.1:" + std::to_string(server.Port()) + "/big.zip", stream);
        done = true;
    });
    // The click must come after the connection is accepted, or there would be no running transfer
    // to cut.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return server.Accepted() == 1; }));
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return done.load(); }, 3000));
    // The stream belongs to the download thread until this join; only then may it be read.
    download.join();
    EXPECT_TRUE(stream.Empty());

    form.show();  // nothing running: the button only closes the form
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
