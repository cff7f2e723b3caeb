// The status line.
#include "quote/shell/StatusBar.h"

#include "platform/Paths.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"
#include "common/ClientMessages.h"

namespace velmora {
namespace {

// Paints a two-row status line: two stock indexes above, the bulletin strip and message counts
// below, and a brand block at the right across both rows. SetBounds comes first, as the layout is
// worked out from its rectangle; SetIndexes stores the figures and Paint draws them. Paint also
// remembers the colours, online state and message counts it used, which NeedsRepaint compares with
// the current ones. The blink timer never draws; it posts WM_STATUS_REPAINT and leaves painting to
// the window.
constexpr int kRowHeight = 20;

// Sets every font attribute, because the canvas is shared and keeps what the last drawing left.
// The clear brush lets text stand on the background without a filled box.
void UseFont(TCanvas& canvas, const QString& name, int size, TColor color) {
    canvas.Font.Name = name;
    canvas.Font.Charset = GB2312_CHARSET;
    canvas.Font.Style = 0;
    canvas.Font.Size = size;
    canvas.Font.Color = color;
    canvas.Brush.Style = bsClear;
}

void UseSimSun(TCanvas& canvas, int size, TColor color) { UseFont(canvas, QStringLiteral("宋体"), size, color); }

void DrawCount(TCanvas& canvas, int x, int y, std::int16_t count, TColor color) {
    UseFont(canvas, QStringLiteral("Courier New"), 8, color);
    // Counts arrive in a signed 16-bit field; read as unsigned, a stored -25536 shows as 40000.
    canvas.TextOut(x, y, QString::number(static_cast<std::uint16_t>(count)));
}

// A picture of the skin folder; a missing one leaves the bitmap empty and is not drawn.
void LoadSkinPicture(TBitmap& bitmap, const std::string& appFolder, std::string_view name) {
    const auto file = platform::ResolvePath(appFolder, std::string("IMG\\Kesh\\") + std::string(name));
    bitmap.LoadFromFile(QString::fromStdString(file.string()));
    bitmap.Transparent = true;
}

// The value and reference an index block shows: without a previous close there is no price,
// and without a price no previous close.
struct IndexValues {
    double price;
    double prevClose;
    bool Complete() const { return price > 0 && prevClose > 0; }
};

IndexValues ValuesOf(const TAllIndexNowData& data) {
    double price = data.value;
    double prevClose = data.prevClose;
    // The order of the two tests makes both values zero if either is missing: price 3000 with no
    // previous close gives 0 and 0, so change and percent are 0 as well.
    if (prevClose <= 0) price = 0;
    if (price <= 0) prevClose = 0;
    return {price, prevClose};
}

}  // namespace

// The bulletin takes feed.headlines before feed is moved into feed_. Members are initialised in
// the order the class declares them, so broadcast_ has to be declared ahead of feed_.
TStatusBar::TStatusBar(TCanvas& canvas, platform::WindowHandle notify, TBulletinRepaint repaintBulletin,
                       TStatusFeed feed, std::shared_ptr<common::IL2SetwellCenter> config)
    : canvas_(canvas),
      config_(std::move(config)),
      theme_(TColorTheme::Create()),
      broadcast_(canvas, std::move(repaintBulletin), feed.headlines),
      feed_(std::move(feed)) {
    colors_ = theme_->Colors();
    // A blank holds the place until the first SetBounds puts in the welcome text.
    broadcast_.SetText(QStringLiteral(" "));
    blinkTimer_.setInterval(kBlinkIntervalMs);
    QObject::connect(&blinkTimer_, &QTimer::timeout, [this, notify] {
        lightPhase_ = !lightPhase_;
        platform::PostMessage(notify, WM_STATUS_REPAINT);
    });
    // Without a configuration the pictures are looked for under the program's root folder, and the
    // brand address stays empty.
    skinFolder_ = config_ ? config_->GetAppFolder() : platform::RootFolder().string();
    if (config_) brandAddress_ = QString::fromStdString(config_->GetProgramSetting(common::ProgramSetting::BrandAddressText));
}

TStatusBar::~TStatusBar() { blinkTimer_.stop(); }

void TStatusBar::SetBounds(const TRect& rect) {
    rect_ = rect;
    // The strip ends 210 pixels before the right edge, the same limit HitTest uses; change both
    // together.
    broadcast_.SetBounds(TRect{rect.Left, rect.Bottom - kRowHeight, rect.Right - 210, rect.Bottom});
    // The welcome text waits for the strip's first bounds; later resizes leave the current text
    // alone.
    if (firstBounds_) {
        firstBounds_ = false;
        broadcast_.SetText(WelcomeText());
    }
}

// NeedsRepaint compares new figures with these copies, so ask it before storing them here;
// afterwards the change no longer shows.
void TStatusBar::SetIndexes(const TAllIndexNowData& shanghai, const TAllIndexNowData& shenzhen) {
    shanghai_ = shanghai;
    shenzhen_ = shenzhen;
}

int TStatusBar::Middle() const { return rect_.Left + (rect_.Width() - 128) / 2; }

void TStatusBar::Paint(bool online, bool bulletin) {
    online_ = online;
    painted_ = true;
    colors_ = theme_->Colors();
    // The frame fills the whole rectangle and so must come first. It covers the bulletin strip
    // too, which is drawn again here only when bulletin is true, otherwise by PaintBulletin.
    PaintFrame();
    PaintShanghai();
    PaintShenzhen();
    PaintMessages();
    PaintBrand();
    if (bulletin) broadcast_.Paint();
}

void TStatusBar::PaintBulletin() { broadcast_.Paint(); }

bool TStatusBar::NeedsRepaint(const TAllIndexNowData& shanghai, const TAllIndexNowData& shenzhen, bool online) const {
    if (!painted_ || online != online_ || !(shanghai == shanghai_) || !(shenzhen == shenzhen_)) return true;
    // A missing message feed counts as default counts, just as in PaintMessages, so its absence
    // alone never asks for a repaint.
    if ((feed_.messages ? feed_.messages() : TMessageCounts{}) != paintedCounts_) return true;
    return theme_->Colors() != colors_;
}

void TStatusBar::PaintFrame() {
    const auto [l, t, r, b] = rect_;
    FillSolidRect(canvas_, rect_, colors_[0]);
    DrawVLine(canvas_, l, t, b, colors_[11]);
    DrawVLine(canvas_, r - 1, t, b, colors_[11]);
    DrawHLine(canvas_, l, t, r, colors_[11]);
    // The line between the rows stops at the brand block, which spans both.
    DrawHLine(canvas_, l, t + kRowHeight, r - 128, colors_[11]);
    DrawHLine(canvas_, l, b - 1, r, colors_[11]);
}

// Price, change with its arrow and change percent from `x` on, then the amount in 100 millions
// on a wide line where it fits before the breadth counts (at 800 pixels it would run into them).
void TStatusBar::PaintIndexValues(const TAllIndexNowData& data, int x, int priceY, int room) {
    const int t = rect_.Top;
    const IndexValues v = ValuesOf(data);
    const TColor color = PriceColor(colors_, v.price, v.prevClose);
    const double change = v.price - v.prevClose;
    // The guard avoids dividing by zero. With 3030 against 3000 the change is 30 and the percent
    // 1.
    const double percent = v.prevClose > 0 ? change / v.prevClose * 100 : 0;
    DrawPriceRight(canvas_, x + 80, priceY, static_cast<float>(v.price), color, false, false);
    DrawPriceRight(canvas_, x + 130, t + 2, static_cast<float>(change), color, false, false);
    if (v.price != v.prevClose) {
        UseSimSun(canvas_, 9, color);
        canvas_.TextOut(x + 131, t + 4, v.price > v.prevClose ? QStringLiteral("↑") : QStringLiteral("↓"));
    }
    DrawPriceRight(canvas_, x + 190, t + 2, static_cast<float>(percent), color, false, true);
    if (v.Complete() && rect_.Width() >= kWideFrom && room >= kAmountWidth) {
        // An amount of 345600000000 is shown as 3456, followed by its unit.
        DrawPriceRight(canvas_, x + 240, t + 2, data.amount / 100000000.0f, colors_[17], false, false);
        UseSimSun(canvas_, 9, colors_[11]);
        canvas_.TextOut(x + 242, t + 4, QStringLiteral("亿"));
    }
}

void TStatusBar::PaintShanghai() {
    const int l = rect_.Left, t = rect_.Top;
    UseSimSun(canvas_, 12, colors_[60]);
    canvas_.TextOut(l + 3, t + 2, QStringLiteral("沪"));
    DrawVLine(canvas_, l + 22, t + 1, t + kRowHeight, colors_[11]);
    const int m = Middle();
    // The last argument is the room up to the breadth counts: at width 1024 it is 448 - 130 = 318
    // pixels.
    PaintIndexValues(shanghai_, l, t + 2, m - 130 - l);
    // The counts only where they clear the values.
    if (!ValuesOf(shanghai_).Complete() || m - 130 < l + kValuesWidth) return;

    const bool wide = rect_.Width() >= kWideFrom;
    UseSimSun(canvas_, 9, colors_[kRiseColor]);
    canvas_.TextOut(m - 130, t + 4, QStringLiteral("涨"));
    canvas_.Font.Color = colors_[kFallColor];
    canvas_.TextOut(m - 90, t + 4, QStringLiteral("跌"));
    if (wide) {
        canvas_.Font.Color = colors_[kFlatColor];
        canvas_.TextOut(m - 50, t + 4, QStringLiteral("平"));
    }
    DrawCount(canvas_, m - 115, t + 2, shanghai_.breadth[0], colors_[kRiseColor]);
    DrawCount(canvas_, m - 75, t + 2, shanghai_.breadth[1], colors_[kFallColor]);
    // The third count, unchanged stocks, appears only on a wide line, together with its label
    // above.
    if (wide) DrawCount(canvas_, m - 35, t + 2, shanghai_.breadth[2], colors_[kFlatColor]);
}

void TStatusBar::PaintShenzhen() {
    const int r = rect_.Right, t = rect_.Top;
    const int m = Middle();
    DrawVLine(canvas_, m - 4, t + 1, t + kRowHeight, colors_[11]);
    UseSimSun(canvas_, 12, colors_[60]);
    canvas_.TextOut(m, t + 2, QStringLiteral("深"));
    DrawVLine(canvas_, m + 18, t + 1, t + kRowHeight, colors_[11]);
    // The room works out the same as in the Shanghai half, 1024 - 258 - 448 = 318, so both halves
    // lose their counts at about the same width.
    PaintIndexValues(shenzhen_, m, t + 1, r - 258 - m);
    if (!ValuesOf(shenzhen_).Complete() || r - 258 < m + kValuesWidth) return;

    const bool wide = rect_.Width() >= kWideFrom;
    UseSimSun(canvas_, 9, colors_[11]);
    canvas_.TextOut(r - 258, t + 4, QStringLiteral("涨"));
    canvas_.TextOut(r - 218, t + 4, QStringLiteral("跌"));
    if (wide) canvas_.TextOut(r - 178, t + 4, QStringLiteral("平"));
    DrawCount(canvas_, r - 243, t + 2, shenzhen_.breadth[0], colors_[kRiseColor]);
    DrawCount(canvas_, r - 203, t + 2, shenzhen_.breadth[1], colors_[kFallColor]);
    if (wide) DrawCount(canvas_, r - 163, t + 2, shenzhen_.breadth[2], colors_[kFlatColor]);
}

void TStatusBar::LoadLightPictures() {
    if (lightPicturesLoaded_) return;
    // Set before loading, so a missing picture is not looked for again at every paint.
    lightPicturesLoaded_ = true;
    LoadSkinPicture(light_, skinFolder_, "Light.bmp");
    LoadSkinPicture(unlight_, skinFolder_, "UnLight.bmp");
}

void TStatusBar::PaintMessages() {
    LoadLightPictures();
    const auto [l, t, r, b] = rect_;
    DrawVLine(canvas_, l + 60, t + 21, b - 1, colors_[11]);
    UseSimSun(canvas_, 12, colors_[60]);
    canvas_.TextOut(5, t + 23, QStringLiteral("公告栏"));

    // In the label's font.
    const TMessageCounts counts = feed_.messages ? feed_.messages() : TMessageCounts{};
    // Kept for NeedsRepaint, which reports a change once the feed's counts differ from those
    // drawn.
    paintedCounts_ = counts;
    canvas_.TextOut(r - 168, t + 23, QString::number(counts.unread));
    canvas_.TextOut(r - 158, t + 23, QStringLiteral("/"));
    canvas_.TextOut(r - 148, t + 23, QString::number(counts.total));

    // The light blinks while unread messages wait.
    if (counts.unread > 0) {
        // Starting a running timer would begin its interval anew, and frequent repaints could then
        // hold the blink back.
        if (!blinkTimer_.isActive()) blinkTimer_.start();
        const TBitmap& picture = lightPhase_ ? light_ : unlight_;
        if (!picture.Empty()) canvas_.Draw(r - 198, t + 23, picture);
    } else {
        if (!unlight_.Empty()) canvas_.Draw(r - 198, t + 23, unlight_);
        // With nothing unread the timer stops, and with it the repaint messages it posts.
        blinkTimer_.stop();
    }
}

void TStatusBar::PaintBrand() {
    const auto [l, t, r, b] = rect_;
    // The small mark in the corner is red while online and gray otherwise.
    FillSolidRect(canvas_, TRect{r - 8, b - 9, r - 2, b - 2}, online_ ? clRed : clGray);
    DrawVLine(canvas_, r - 128, t + 1, b - 1, colors_[11]);
    UseSimSun(canvas_, 12, colors_[60]);
    canvas_.TextOut(r - 99, t + 2, QStringLiteral("澜石"));
    canvas_.TextOut(r - 113, t + 20, brandAddress_);
}

int TStatusBar::HitTest(int x, int y) const {
    const auto [l, t, r, b] = rect_;
    // At width 1024 from 0, the lower row gives the bulletin below 814 and the messages from 815
    // to 895; 814 itself and the brand block give saNone.
    if (y >= t + kRowHeight) {
        if (x < r - 210) return saBulletin;
        if (x > r - 210 && x < r - 128) return saMessages;
        return saNone;
    }
    const int m = Middle();
    // With the middle at 448, Shanghai answers from 3 to 442 and Shenzhen from 452 to 892; the gap
    // around the dividing line belongs to neither.
    if (x > l + 2 && x < m - 5) return saShanghai;
    if (x > m + 3) return x < r - 131 ? saShenzhen : saNone;
    return saNone;
}

bool TStatusBar::IsHotSpot(int x, int y) const {
    // In the lower row the 60-pixel label at the left is left out. The upper row counts as a
    // whole, so a hot spot there can still give saNone in HitTest.
    if (y >= rect_.Top + kRowHeight) return x > rect_.Left + 60;
    return true;
}

}  // namespace velmora
