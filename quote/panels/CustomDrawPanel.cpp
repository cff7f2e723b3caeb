// Bases of the owner-drawn panels: bounds, title buttons, text placing, tabs.
#include "quote/panels/CustomDrawPanel.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <map>
#include <mutex>

#include "quote/panels/DrawUtils.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// The three title-button pictures of an image folder, loaded once per folder and shared by
// every panel (panels are created by the dozen with each quote window).
struct TCustomDrawPanel::ButtonImages {
    TBitmap up, down, close;
};

namespace {

// Declared here because the constructor needs it; the body stands in the second unnamed namespace
// at the end, which in one source file is the same namespace.
std::shared_ptr<const TCustomDrawPanel::ButtonImages> LoadButtonImages(const std::string& folder);

}  // namespace

// Holding theme_ as a shared pointer keeps the common theme alive as long as the panel. The
// colours themselves are not taken here but at each Paint.
TCustomDrawPanel::TCustomDrawPanel(TCanvas& canvas) : canvas_(canvas) {
    config_ = common::CreateSetwellCenterObject();
    images_ = LoadButtonImages(config_ ? config_->GetImageFolder() : std::string());
    theme_ = TColorTheme::Create();
}

TCustomDrawPanel::~TCustomDrawPanel() = default;

void TCustomDrawPanel::DoClose() {
    if (OnClose) OnClose(*this);
}

void TCustomDrawPanel::DoUp() {
    if (OnUp) OnUp(*this);
}

void TCustomDrawPanel::DoDown() {
    if (OnDown) OnDown(*this);
}

// The block lasts only until the next base Paint, which overwrites colors_ with the shared theme's
// colours.
void TCustomDrawPanel::SetColors(const ColorBlock& block) { colors_ = block; }

// A derived Paint calls this first to work with the current scheme. One that then fills its whole
// bounds has to call DrawButtons again, since the fill covers the buttons drawn here.
void TCustomDrawPanel::Paint() {
    colors_ = theme_->Colors();
    DrawButtons();
}

// The hit rectangles date from the last DrawButtons, so the flag is tested too: a button switched
// off since then still has its old rectangle until the next paint. The rectangles lie apart, so
// one press fires at most one button.
void TCustomDrawPanel::MouseDown(TMouseButton, TShiftState, int x, int y) {
    if ((Buttons & kUpButton) != 0 && PointInRect(upRect_, x, y)) DoUp();
    if ((Buttons & kDownButton) != 0 && PointInRect(downRect_, x, y)) DoDown();
    if ((Buttons & kCloseButton) != 0 && PointInRect(closeRect_, x, y)) DoClose();
}

void TCustomDrawPanel::MouseMove(TShiftState, int x, int y) {
    // Reset on every move, so the hand disappears once the mouse leaves a button. Overrides call
    // this first and only add their own hand areas afterwards.
    Cursor = crDefault;
    if (OnShownButton(x, y)) Cursor = crHandPoint;
}

void TCustomDrawPanel::MouseUp(TMouseButton, TShiftState, int, int) {}
void TCustomDrawPanel::MouseWheel(TShiftState, int, TPoint, bool&) {}
void TCustomDrawPanel::MouseWheelDown(TShiftState, TPoint, bool&) {}
void TCustomDrawPanel::MouseWheelUp(TShiftState, TPoint, bool&) {}
void TCustomDrawPanel::DblClick(int, int) {}

// Makes the same tests as MouseDown, so the hand shows just where a press would act.
bool TCustomDrawPanel::OnShownButton(int x, int y) const {
    return ((Buttons & kUpButton) != 0 && PointInRect(upRect_, x, y)) ||
           ((Buttons & kDownButton) != 0 && PointInRect(downRect_, x, y)) ||
           ((Buttons & kCloseButton) != 0 && PointInRect(closeRect_, x, y));
}

// Keeps the rectangle and the four separate numbers in step. Right and Bottom lie one past the
// panel: {10, 20, 110, 70} gives a width of 100 and a height of 50.
void TCustomDrawPanel::SetBoundsRect(const TRect& rect) {
    bounds_ = rect;
    left_ = rect.Left;
    top_ = rect.Top;
    width_ = rect.Right - rect.Left;
    height_ = rect.Bottom - rect.Top;
}

void TCustomDrawPanel::RebuildBounds() { bounds_ = Bounds(left_, top_, width_, height_); }

// The width is kept, so this moves the panel instead of stretching it; SetTop does the same with
// the height.
void TCustomDrawPanel::SetLeft(int value) {
    if (value == left_) return;
    left_ = value;
    RebuildBounds();
}

void TCustomDrawPanel::SetTop(int value) {
    if (value == top_) return;
    top_ = value;
    RebuildBounds();
}

void TCustomDrawPanel::SetWidth(int value) {
    if (value == width_) return;
    width_ = value;
    RebuildBounds();
}

void TCustomDrawPanel::SetHeight(int value) {
    if (value == height_) return;
    height_ = value;
    RebuildBounds();
}

// Places the buttons from the right edge inwards: close, then up, then down. With a right edge of
// 200 and size S, close spans 200-S to 200 and up ends at 198-S. A hidden button takes no room, so
// the next one moves into its place.
void TCustomDrawPanel::DrawButtons() {
    int right = bounds_.Right;
    const int top = top_;
    const auto place = [&](std::uint8_t flag, const TBitmap& bitmap, TRect& hitRect) {
        if ((Buttons & flag) == 0) {
            // Clears the place a button had while it was shown, so no old rectangle outlives the
            // paint.
            hitRect = TRect{};
            return;
        }
        hitRect = TRect{right - kTitleButtonSize, top, right, top + kTitleButtonSize};
        // The picture is centred in the square, but the whole square takes the click, whatever the
        // picture's size.
        canvas_.Draw(hitRect.Left + (kTitleButtonSize - bitmap.Width()) / 2,
                     hitRect.Top + (kTitleButtonSize - bitmap.Height()) / 2, bitmap);
        right -= kTitleButtonSize + 2;
    };
    place(kCloseButton, images_->close, closeRect_);
    place(kUpButton, images_->up, upRect_);
    place(kDownButton, images_->down, downRect_);
}

// The alignment codes differ by axis: hAlign 1 puts the right edge at x and 2 the centre, while
// vAlign 1 puts the middle at y and 2 the bottom. A text 40 wide at x = 100 starts at 60 for
// hAlign 1 and at 80 for 2. Sizes come from the canvas's current font, so set it before calling.
void TCustomDrawPanel::TextOutAligned(int x, int y, const QString& text, TColor color, int hAlign, int vAlign) {
    const TColor before = canvas_.Font.Color;
    canvas_.Font.Color = color;
    if (hAlign == 1) x -= canvas_.TextWidth(text);
    if (hAlign == 2) x -= canvas_.TextWidth(text) / 2;
    if (vAlign == 1) y -= canvas_.TextHeight(text) / 2;
    if (vAlign == 2) y -= canvas_.TextHeight(text);
    canvas_.TextOut(x, y, text);
    canvas_.Font.Color = before;
}

// --- Data panel ----------------------------------------------------------------------------------

TCustomDrawDataPanel::TCustomDrawDataPanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawPanel(canvas), hub_(hub) {}

// Only reports the choice to the handler; key_ stays as it is until SetSecurity is called.
void TCustomDrawDataPanel::SelectSecurity(std::int64_t key) {
    if (key <= 0 || !OnSecurityChosen) return;
    common::TTickerbookItem item;
    hub_.Item(key, item);  // an unknown key passes the empty item on
    OnSecurityChosen(*this, item);
}

void TCustomDrawDataPanel::SetSecurity(std::int64_t key) { key_ = key; }

void TCustomDrawDataPanel::RefreshData() {}

// --- Tab strip -----------------------------------------------------------------------------------

TCustomDrawTabs::TCustomDrawTabs(TCanvas& canvas) : TCustomDrawPanel(canvas) {
    // The height below is measured in this font, and Paint sets the same size again; change both
    // together or the captions no longer fit tabHeight_.
    canvas_.Font.Size = 9;
    tabHeight_ = canvas_.TextHeight(QStringLiteral("H")) + 3;
}

TCustomDrawTabs::~TCustomDrawTabs() { ClearTabs(); }

// tabs_ and tabRects_ run in parallel, one entry each per tab, so every insertion or removal has
// to touch both. A new tab gets its place at the next Paint.
void TCustomDrawTabs::AddTab(const TTab& tab) {
    tabs_.push_back(tab);
    tabRects_.push_back({});
}

void TCustomDrawTabs::DeleteTab(int index) {
    if (index < 0 || index >= GetTabCount()) return;
    tabs_.erase(tabs_.begin() + index);
    tabRects_.erase(tabRects_.begin() + index);
}

void TCustomDrawTabs::ClearTabs() {
    tabs_.clear();
    tabRects_.clear();
}

void TCustomDrawTabs::SetTab(int index, const TTab& tab) {
    if (index < 0 || index >= GetTabCount()) return;
    tabs_[static_cast<std::size_t>(index)] = tab;
}

// Called after tabIndex_ is set, so handlers already see the new tab. Pressing the active tab also
// comes here, with both indexes equal.
void TCustomDrawTabs::DoTabChange(int oldIndex, int newIndex) {
    if (OnChange) OnChange(*this);
    if (OnTabChange) OnTabChange(oldIndex, newIndex);
}

void TCustomDrawTabs::Paint() {
    TCustomDrawPanel::Paint();
    const int left = Left();
    const int top = Top();
    const int bottom = top + tabHeight_;
    // Needed on each paint, because drawing the captions leaves the brush at bsClear.
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = TabColors.BackColor;
    canvas_.FillRect(BoundsRect());
    canvas_.Font.Size = 9;
    canvas_.Font.Color = TabColors.TextColor;
    canvas_.Font.Style = 0;
    canvas_.Pen.Color = TabColors.LineColor;
    canvas_.Pen.Width = 1;
    canvas_.Pen.Style = psSolid;
    // Style 0 has its base line at the bottom, with the content below; other styles have it at the
    // top and hang the tabs from it.
    if (TabStyle == 0) {
        canvas_.MoveTo(left, bottom);
        canvas_.LineTo(left + Width(), bottom);
    } else {
        canvas_.MoveTo(left, top);
        canvas_.LineTo(left + Width(), top);
    }

    int x = left + 5;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const TTab& tab = tabs_[i];
        const bool hasMenu = tab.Menu != nullptr;
        const QString arrow = hasMenu ? QStringLiteral(" ▲") : QString();
        const int arrowWidth = canvas_.TextHeight(arrow) + 10;
        // For a strip at left 0, a first caption 30 wide without a menu starts its tab at 5 and
        // ends it at 44; the next tab starts at 46.
        const int captionEnd = x + canvas_.TextWidth(tab.Caption) + 9;
        const TRect arrowArea = hasMenu ? TRect{captionEnd, top, captionEnd + arrowWidth, bottom} : TRect{};
        const int right = hasMenu ? captionEnd + arrowWidth : captionEnd;
        const TRect tabArea{x, top, right, bottom};
        const bool active = static_cast<int>(i) == tabIndex_;
        const TColor fill = active ? TabColors.ActiveColor : TabColors.InactiveColor;

        // The fill, row by row, with the corners on the open side chamfered.
        canvas_.Pen.Color = fill;
        for (int y = top; y < bottom; ++y) {
            // In style 0 the top three rows are inset by 3, 2 and 1; in the others only the last
            // row is, by 1.
            int inset = 0;
            if (TabStyle == 0 && y - top < 3) inset = 3 - (y - top);
            if (TabStyle != 0 && y == bottom - 1) inset = 1;
            canvas_.MoveTo(x + 1 + inset, y);
            canvas_.LineTo(right - inset, y);
        }

        canvas_.Pen.Color = TabColors.LineColor;
        canvas_.Brush.Style = bsClear;
        TextOutAligned((x + right) / 2, (top + bottom) / 2, tab.Caption + arrow, TabColors.TextColor, 2, 1);

        const TColor openEdge = active ? TabColors.ActiveColor : TabColors.LineColor;
        if (TabStyle == 0) {
            canvas_.Polyline({{x, top + 3}, {x + 3, top}, {right - 3, top}, {right, top + 3}, {right, bottom}, {x, bottom}});
            canvas_.Pen.Color = openEdge;  // the active tab opens into the content below
            canvas_.MoveTo(right - 1, bottom);
            canvas_.LineTo(x, bottom);
            canvas_.Pen.Color = TabColors.LineColor;
            // The outline above was left open on the left side; this stroke closes it.
            canvas_.LineTo(x, top + 3);
        } else {
            canvas_.Polyline({{x, top}, {right, top}, {right, bottom - 3}, {right - 3, bottom}, {x + 3, bottom},
                              {x, bottom - 3}, {x, top}});
            canvas_.Pen.Color = openEdge;
            canvas_.MoveTo(right - 1, top);
            canvas_.LineTo(x, top);
            canvas_.Pen.Color = TabColors.LineColor;
        }
        // MouseDown and MouseMove work from these, so a changed tab list takes clicks at its new
        // places only after a paint.
        tabRects_[i] = TTabRects{tabArea, arrowArea};
        x = right + 2;
    }
    // Drawn a second time because the background fill and the tabs went over the buttons of the
    // base Paint.
    DrawButtons();
}

void TCustomDrawTabs::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseDown(button, shift, x, y);
    const int old = tabIndex_;
    for (std::size_t i = 0; i < tabs_.size() && i < tabRects_.size(); ++i) {
        const int index = static_cast<int>(i);
        // The arrow is tested first because it lies inside the tab's own rectangle. A press there
        // opens the menu and also makes the tab active.
        if (tabs_[i].Menu != nullptr && PointInRect(tabRects_[i].Arrow, x, y)) {
            PopupMenuAt(*tabs_[i].Menu, x, y);
            tabIndex_ = index;
            DoTabChange(old, index);
        } else if (PointInRect(tabRects_[i].Tab, x, y)) {
            tabIndex_ = index;
            DoTabChange(old, index);
        }
    }
}

void TCustomDrawTabs::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseMove(shift, x, y);
    for (const TTabRects& rects : tabRects_)
        if (PointInRect(rects.Tab, x, y)) Cursor = crHandPoint;
}

void TCustomDrawTabs::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawPanel::MouseUp(button, shift, x, y);
}

void TCustomDrawTabs::PopupMenuAt(QMenu& menu, int x, int y) const {
    const QPoint at = Control != nullptr ? Control->mapToGlobal(QPoint(x, y)) : QCursor::pos();
    // popup returns at once, unlike exec, so the caller switches the tab while the menu is still
    // open.
    menu.popup(at);
}

namespace {

// The map keeps its own reference, so pictures stay loaded after the last panel is gone, and a
// file changed later is not read again. The lock is held through loading, so two threads cannot
// load the same folder twice.
std::shared_ptr<const TCustomDrawPanel::ButtonImages> LoadButtonImages(const std::string& folder) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TCustomDrawPanel::ButtonImages>> loaded;
    std::lock_guard lock(mutex);
    auto& images = loaded[folder];
    if (images) return images;
    auto fresh = std::make_shared<TCustomDrawPanel::ButtonImages>();
    const QString base = QString::fromStdString(folder);
    // A missing picture leaves an empty button image; nothing is reported.
    const auto load = [&](TBitmap& bitmap, const char* file) {
        // The file name is appended directly, so the folder has to end with a separator.
        bitmap.LoadFromFile(base + QString::fromLatin1(file));
        bitmap.Transparent = true;
    };
    load(fresh->up, "upbtn.bmp");
    load(fresh->down, "downbtn.bmp");
    load(fresh->close, "closebtn.bmp");
    // Stored only once all three are loaded; if loading throws, the entry stays null and the next
    // call tries again.
    images = fresh;
    return images;
}

}  // namespace

}  // namespace velmora
