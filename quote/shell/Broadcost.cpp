// The scrolling bulletin line of the status line.
#include "quote/shell/Broadcost.h"

#include "quote/panels/DrawUtils.h"

namespace velmora {

// Scrolls one headline at a time through the area right of a fixed label. The timer merely asks
// for a repaint: Paint draws the text at x_ and then calls Advance, which moves x_ left and picks
// the next headline once the current one is out. SetBounds, SetText and SetShown end in
// FollowScrollState, so the timer is reconsidered whenever its conditions change. Reload refills
// the list, falls back to the welcome text when it is empty, and sets next_ for Advance.
QString WelcomeText() { return QStringLiteral("欢迎使用澜石软件"); }

namespace {

void UseLabelFont(TCanvas& canvas, int size, TColor color) {
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Charset = GB2312_CHARSET;
    canvas.Font.Style = 0;
    canvas.Font.Size = size;
    canvas.Font.Color = color;
    canvas.Brush.Style = bsClear;
}

}  // namespace

TBroadcost::TBroadcost(TCanvas& canvas, TBulletinRepaint repaint, THeadlineSource headlines)
    : canvas_(canvas), theme_(TColorTheme::Create()), headlines_(std::move(headlines)) {
    colors_ = theme_->Colors();
    x_ = rect_.Right;
    timer_.setInterval(kScrollIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [repaint = std::move(repaint)] {
        if (repaint) repaint();
    });
    FollowScrollState();
}

TBroadcost::~TBroadcost() { timer_.stop(); }

void TBroadcost::SetBounds(const TRect& rect) {
    rect_ = rect;
    FollowScrollState();
}

void TBroadcost::SetText(const QString& text) {
    // -1 marks the width as unmeasured. The same text set again keeps its width and merely starts
    // over from the right edge.
    if (text != text_) textWidth_ = -1;
    text_ = text;
    x_ = rect_.Right;
    FollowScrollState();
}

void TBroadcost::SetShown(bool shown) {
    shown_ = shown;
    FollowScrollState();
}

void TBroadcost::FollowScrollState() {
    // The text is drawn from l + 61 to r - 2: an area without those pixels shows nothing.
    const bool moving = shown_ && !text_.isEmpty() && rect_.Right - 2 > rect_.Left + 61;
    if (moving == timer_.isActive()) return;
    if (moving) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

void TBroadcost::Reload() {
    std::vector<std::string> names;
    if (headlines_) names = headlines_();
    items_.clear();
    for (const auto& name : names) items_.push_back(QString::fromStdString(name));
    if (items_.empty()) {
        SetText(WelcomeText());
        next_ = 0;
    } else {
        SetText(items_[0]);
        next_ = 1;
    }
}

void TBroadcost::Paint() {
    // The colours follow the scheme from one paint to the next.
    colors_ = theme_->Colors();
    const auto [l, t, r, b] = rect_;

    FillSolidRect(canvas_, rect_, colors_[0]);
    DrawVLine(canvas_, l, t, b, colors_[11]);
    DrawVLine(canvas_, r, t, b, colors_[11]);
    DrawHLine(canvas_, l, t, r, colors_[11]);
    DrawHLine(canvas_, l, b - 1, r, colors_[11]);

    DrawVLine(canvas_, l + 60, t + 1, b - 1, colors_[11]);
    UseLabelFont(canvas_, 12, colors_[60]);
    canvas_.TextOut(5, t + 2, QStringLiteral("公告栏"));

    FillSolidRect(canvas_, TRect{l + 61, t + 1, r - 2, b - 2}, colors_[0]);
    if (text_.isEmpty()) return;
    PaintText(x_, TRect{l + 61, t, r, b});
    Advance();
}

void TBroadcost::PaintText(int x, const TRect& clip) {
    if (text_.isEmpty()) return;
    UseLabelFont(canvas_, 12, colors_[10]);
    // Measured at size 12, before the font drops to 11 for drawing. Advance measures at 12 as
    // well, so whichever runs first caches the same number.
    if (textWidth_ < 0) textWidth_ = canvas_.TextWidth(text_);
    canvas_.Font.Size = 11;
    canvas_.SetClipRect(clip);
    canvas_.TextOut(x, rect_.Top + 4, text_);
    canvas_.ResetClip();
}

void TBroadcost::Advance() {
    if (text_.isEmpty()) return;
    if (textWidth_ < 0) {
        UseLabelFont(canvas_, 12, colors_[10]);
        textWidth_ = canvas_.TextWidth(text_);
    }
    x_ -= kStepPixels;
    // With Left 0 and a width of 100, x_ = -36 gives 64 > 61 and the text stays; the next step to
    // -40 gives 60 and it is replaced.
    if (x_ + textWidth_ > rect_.Left + 61) return;

    // The text has left the area: the next headline, or the hub's list again after the last.
    const int k = next_;
    next_ = k + 1;
    // With three items, next_ 1 and 2 show items 1 and 2; at 3 the test is 4 > 3 and Reload starts
    // over, setting next_ itself.
    if (k + 1 > static_cast<int>(items_.size())) {
        Reload();
    } else {
        SetText(items_[static_cast<std::size_t>(k)]);
    }
}

}  // namespace velmora
