// Tests of the status line, by pixels.
#include "quote/shell/StatusBar.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "shell/ShellTestSupport.h"

namespace {

using namespace velmora;
using shelltest::CountColor;
using shelltest::LeftmostOf;

TAllIndexNowData Index(float value, float prevClose, float amount, std::int16_t up, std::int16_t down,
                       std::int16_t flat) {
    TAllIndexNowData data;
    data.value = value;
    data.prevClose = prevClose;
    data.amount = amount;
    data.breadth = {up, down, flat};
    return data;
}

const TAllIndexNowData kRising = Index(3050.5f, 3000.0f, 1.2345e11f, 500, 300, 50);
const TAllIndexNowData kFalling = Index(9800.0f, 10000.0f, 9.5e10f, 200, 700, 40);

class StatusBarTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        bar_ = std::make_unique<TStatusBar>(canvas_, receiver_.Handle(), [this] { ++bulletinRepaints_; },
                                            TStatusFeed{[this] { return counts_; }, [this] { return headlines_; }},
                                            common::CreateSetwellCenterObject());
    }

    QImage Render(int width, const TAllIndexNowData& shanghai, const TAllIndexNowData& shenzhen, bool online = true) {
        QImage image(width, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        TCanvasScope scope(canvas_, image);
        bar_->SetBounds(TRect{0, 0, width, 40});
        bar_->SetIndexes(shanghai, shenzhen);
        bar_->Paint(online);
        return image;
    }
    TColor Color(int index) const { return theme_->Color(index); }
    static int Middle(int width) { return (width - 128) / 2; }

    RecordingReceiver receiver_;
    int bulletinRepaints_ = 0;
    TCanvas canvas_;
    TMessageCounts counts_;
    std::vector<std::string> headlines_;
    std::unique_ptr<TStatusBar> bar_;
};

TEST_F(StatusBarTest, ClicksHitTheAreasOfTheTwoRows) {
    Render(800, kRising, kFalling);  // R = 800, M = 336
    struct Case {
        int x, y, area;
    };
    const Case cases[] = {
        {2, 5, saNone},         {3, 5, saShanghai},    {330, 5, saShanghai},  {331, 5, saNone},
        {339, 5, saNone},       {340, 5, saShenzhen},  {668, 5, saShenzhen},  {669, 5, saNone},
        {799, 19, saNone},      {0, 20, saBulletin},   {589, 39, saBulletin}, {590, 25, saNone},
        {591, 25, saMessages},  {671, 25, saMessages}, {672, 25, saNone},     {760, 30, saNone},
    };
    for (const auto& c : cases) EXPECT_EQ(bar_->HitTest(c.x, c.y), c.area) << c.x << "," << c.y;

    const Case hand[] = {{0, 0, 1}, {700, 19, 1}, {60, 25, 0}, {61, 25, 1}};
    for (const auto& c : hand) EXPECT_EQ(bar_->IsHotSpot(c.x, c.y), c.area == 1) << c.x << "," << c.y;
}

TEST_F(StatusBarTest, IndexesShowInTheRiseAndFallColours) {
    const int w = 1024, m = Middle(w);
    const QImage image = Render(w, kRising, kFalling);
    const QRect shanghaiValues(23, 1, 170, 19), shenzhenValues(m + 19, 1, 170, 19);
    EXPECT_GT(CountColor(image, shanghaiValues, Color(kRiseColor)), 40);
    EXPECT_EQ(CountColor(image, shanghaiValues, Color(kFallColor)), 0);
    EXPECT_GT(CountColor(image, shenzhenValues, Color(kFallColor)), 40);
    EXPECT_EQ(CountColor(image, shenzhenValues, Color(kRiseColor)), 0);
    // The arrows right after the change.
    EXPECT_GT(CountColor(image, QRect(131, 4, 12, 14), Color(kRiseColor)), 0);
    EXPECT_GT(CountColor(image, QRect(m + 131, 4, 12, 14), Color(kFallColor)), 0);
    // Breadth counts: Shanghai's labels in their colours, Shenzhen's in the frame colour.
    EXPECT_GT(CountColor(image, QRect(m - 130, 2, 40, 16), Color(kRiseColor)), 0);
    EXPECT_GT(CountColor(image, QRect(w - 243, 2, 30, 16), Color(kRiseColor)), 0);
    EXPECT_GT(CountColor(image, QRect(w - 203, 2, 30, 16), Color(kFallColor)), 0);
}

// Narrow lines leave out what would overlap: the amounts where they would run into the breadth
// counts (800 pixels, the smallest window, showed them over each other), the counts where they
// would run into the values, and the unchanged counts up to 720 pixels.
TEST_F(StatusBarTest, NarrowLinesLeaveOutAmountsAndCountsThatWouldOverlap) {
    struct Case {
        int width;
        bool amounts, counts, unchanged;
    };
    const Case cases[] = {{720, false, false, false}, {721, false, false, false}, {770, false, false, false},
                          {778, false, true, true},   {800, false, true, true},   {900, false, true, true},
                          {904, true, true, true},    {1024, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int w = c.width, m = Middle(w);
        const QImage image = Render(w, kRising, kFalling);
        EXPECT_EQ(CountColor(image, QRect(195, 1, 47, 19), Color(17)) > 0, c.amounts);      // Shanghai amount
        EXPECT_EQ(CountColor(image, QRect(m + 195, 1, 47, 19), Color(17)) > 0, c.amounts);  // Shenzhen amount
        // The counts' places, but never over the values before them (rise-coloured as well).
        EXPECT_EQ(CountColor(image, QRect(std::max(m - 130, 195), 1, 30, 19), Color(kRiseColor)) > 0, c.counts);
        EXPECT_EQ(CountColor(image, QRect(std::max(w - 243, m + 195), 1, 30, 19), Color(kRiseColor)) > 0, c.counts);
        EXPECT_EQ(CountColor(image, QRect(m - 50, 1, 40, 19), Color(kFlatColor)) > 0, c.unchanged);
        EXPECT_EQ(CountColor(image, QRect(w - 163, 1, 30, 19), Color(kFlatColor)) > 0, c.unchanged);
        // Whatever is shown, the Shenzhen counts begin after its values end.
        if (c.counts) {
            EXPECT_GE(w - 258, m + 195);
        }
    }
}

TEST_F(StatusBarTest, IncompleteOrUnchangedIndexesShowNoArrowAndNoCounts) {
    const int w = 1024, m = Middle(w);
    // No previous close: zeros in the flat colour, no arrow, no counts.
    QImage image = Render(w, Index(3050.5f, 0, 1e11f, 5, 6, 7), Index(9800, 9800, 1e11f, 5, 6, 7));
    EXPECT_GT(CountColor(image, QRect(23, 1, 60, 19), Color(kFlatColor)), 10);
    EXPECT_EQ(CountColor(image, QRect(23, 1, 170, 19), Color(kRiseColor)), 0);
    EXPECT_EQ(CountColor(image, QRect(131, 1, 12, 19), Color(kFlatColor)), 0);
    EXPECT_EQ(CountColor(image, QRect(m - 130, 1, 125, 19), Color(kRiseColor)), 0);
    EXPECT_EQ(CountColor(image, QRect(m - 130, 1, 125, 19), Color(kFallColor)), 0);
    // Equal price and previous close: flat values, no arrow, counts shown.
    EXPECT_GT(CountColor(image, QRect(m + 19, 1, 60, 19), Color(kFlatColor)), 10);
    EXPECT_EQ(CountColor(image, QRect(m + 131, 1, 12, 19), Color(kFlatColor)), 0);
    EXPECT_GT(CountColor(image, QRect(w - 243, 2, 30, 16), Color(kRiseColor)), 0);
}

TEST_F(StatusBarTest, OnlineMarkIsRedOnlineAndGreyOffline) {
    EXPECT_EQ(shelltest::PixelAt(Render(800, kRising, kFalling, true), 795, 35), clRed);
    EXPECT_EQ(shelltest::PixelAt(Render(800, kRising, kFalling, false), 795, 35), clGray);
}

TEST_F(StatusBarTest, BulletinTextMovesFourPixelsPerPaint) {
    const QRect textArea(61, 21, 800 - 210 - 61, 18);
    Render(800, kRising, kFalling);  // starts at the right edge, outside the area
    const int first = LeftmostOf(Render(800, kRising, kFalling), textArea, Color(10));
    const int second = LeftmostOf(Render(800, kRising, kFalling), textArea, Color(10));
    ASSERT_GT(first, 0);
    EXPECT_EQ(first - second, TBroadcost::kStepPixels);
}

TEST_F(StatusBarTest, HeadlinesFollowEachOtherAndAreReloadedAfterTheLast) {
    // A narrow line keeps each cycle short.
    auto nextText = [&] {
        const QString now = bar_->Broadcast().Text();
        for (int i = 0; i < 200 && bar_->Broadcast().Text() == now; ++i) Render(300, kRising, kFalling);
        return bar_->Broadcast().Text();
    };
    Render(300, kRising, kFalling);
    EXPECT_EQ(bar_->Broadcast().Text(), WelcomeText());
    headlines_ = {"[09:31] A", "[09:32] B"};
    EXPECT_EQ(nextText(), QStringLiteral("[09:31] A"));
    headlines_ = {"[10:00] C"};  // picked up only when the cycle ends
    EXPECT_EQ(nextText(), QStringLiteral("[09:32] B"));
    EXPECT_EQ(nextText(), QStringLiteral("[10:00] C"));
    headlines_.clear();
    EXPECT_EQ(nextText(), WelcomeText());
}

TEST_F(StatusBarTest, UnreadMessagesBlinkTheLightAndTimersAskForRepaints) {
    // No light pictures in this root folder: the status line still paints.
    counts_ = {2, 5};
    Render(800, kRising, kFalling);
    EXPECT_TRUE(bar_->BlinkTimerActive());
    counts_ = {0, 5};
    Render(800, kRising, kFalling);
    EXPECT_FALSE(bar_->BlinkTimerActive());
    EXPECT_TRUE(bar_->Broadcast().ScrollTimerActive());
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return bulletinRepaints_ >= 2; }));
}

// The 3 s refresh repaints the status line only when a whole paint would show something new.
TEST_F(StatusBarTest, ARefreshThatBringsNoChangeNeedsNoRepaint) {
    EXPECT_TRUE(bar_->NeedsRepaint(kRising, kFalling, true));  // never painted
    TAllIndexNowData moved = kRising;
    moved.value += 0.01f;
    TAllIndexNowData wider = kFalling;
    wider.breadth[2] += 1;
    struct Case {
        const char* what;
        TAllIndexNowData shanghai, shenzhen;
        bool online;
        TMessageCounts counts;
        int scheme;
        bool repaint;
    };
    const Case cases[] = {
        {"the same figures", kRising, kFalling, true, {}, 0, false},
        {"Shanghai moved", moved, kFalling, true, {}, 0, true},
        {"a Shenzhen count", kRising, wider, true, {}, 0, true},
        {"offline", kRising, kFalling, false, {}, 0, true},
        {"a new message", kRising, kFalling, true, {0, 1}, 0, true},
        {"another colour scheme", kRising, kFalling, true, {}, 2, true},
    };
    for (const Case& c : cases) {
        counts_ = {};
        theme_->SelectScheme(0);
        Render(800, kRising, kFalling, true);
        counts_ = c.counts;
        theme_->SelectScheme(static_cast<std::uint8_t>(c.scheme));
        EXPECT_EQ(bar_->NeedsRepaint(c.shanghai, c.shenzhen, c.online), c.repaint) << c.what;
    }
    theme_->SelectScheme(0);
}

// The scroll timer runs only while a text can be seen moving: a text, an area with room for it and
// a window on screen; it runs again as soon as that holds again.
TEST_F(StatusBarTest, TheBulletinScrollsOnlyWhileThereIsSomethingToSeeMove) {
    TBroadcost& line = bar_->Broadcast();
    bar_->SetBounds(TRect{0, 0, 800, 40});
    struct Step {
        const char* what;
        std::function<void()> change;
        bool running;
    };
    const Step steps[] = {
        {"the welcome text on a shown line", [] {}, true},
        {"the window hidden", [&] { line.SetShown(false); }, false},
        {"a headline while hidden", [&] { line.SetText(QStringLiteral("[09:31] A")); }, false},
        {"shown again", [&] { line.SetShown(true); }, true},
        {"no text", [&] { line.SetText({}); }, false},
        {"a text again", [&] { line.SetText(QStringLiteral("[09:32] B")); }, true},
        {"a line too narrow to show a pixel of text", [&] { bar_->SetBounds(TRect{0, 0, 273, 40}); }, false},
        {"one pixel wider", [&] { bar_->SetBounds(TRect{0, 0, 274, 40}); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(line.ScrollTimerActive(), step.running) << step.what;
    }
}

// The scroll steps ask for the bulletin line alone, and painting it alone leaves the status line
// exactly as a whole paint would: a second bar, painted whole twice, is the reference.
TEST_F(StatusBarTest, ScrollStepsRepaintTheBulletinLineAloneAsTheWholeLineWouldPaintIt) {
    TStatusBar reference(canvas_, receiver_.Handle(), {}, TStatusFeed{[this] { return counts_; }, [this] { return headlines_; }},
                         common::CreateSetwellCenterObject());
    headlines_ = {"[09:31] A"};
    for (int width : {800, 1280}) {
        SCOPED_TRACE(width);
        QImage whole(width, 40, QImage::Format_RGB32), stepped(width, 40, QImage::Format_RGB32);
        for (int step = 0; step < 3; ++step) {
            {
                TCanvasScope scope(canvas_, whole);
                reference.SetBounds(TRect{0, 0, width, 40});
                reference.SetIndexes(kRising, kFalling);
                reference.Paint(true);
            }
            if (step == 0) {
                stepped = Render(width, kRising, kFalling);
            } else {
                TCanvasScope scope(canvas_, stepped);
                bar_->PaintBulletin();
            }
            EXPECT_EQ(stepped, whole) << "step " << step;
        }
        const auto [l, t, r, b] = bar_->BulletinBounds();
        EXPECT_EQ(QRect(l, t, r - l, b - t), QRect(0, 20, width - 210, 20));
    }

    // The steps call for the bulletin line's repaint; the status line's message is not posted.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return bulletinRepaints_ >= 2; }));
    EXPECT_EQ(receiver_.Count(), 0u);
}

TEST_F(StatusBarTest, TheMessageLightIsTheSkinsPictureWithoutItsCornerColour) {
    // 8 x 8 magenta, its lower left pixel (the transparent colour) black.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixel(0, 7, qRgb(0, 0, 0));
    const std::string appFolder = common::CreateSetwellCenterObject()->GetAppFolder();
    const std::filesystem::path file = platform::ResolvePath(appFolder, "IMG\\Kesh\\UnLight.bmp");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));

    QImage image = Render(800, kRising, kFalling);  // no unread message: the unlit light
    EXPECT_EQ(CountColor(image, QRect(800 - 198, 23, 8, 8), ColorFromRgb(255, 0, 255)), 63);
}

}  // namespace
