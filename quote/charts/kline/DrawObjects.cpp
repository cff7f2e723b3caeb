// User drawings on the K-line price pane.
#include "quote/charts/kline/DrawObjects.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "quote/hub/TimeUtil.h"

namespace velmora::charts {

namespace {

// Pixel positions far outside any pane are held at this distance, so that sums and products of
// positions stay inside their integers whatever a drawing's anchors say.
constexpr std::int64_t kFarPixel = 1 << 24;
// The clamp comes before the narrowing cast, so a huge 64-bit position becomes 16777216 or
// -16777216 and does not wrap to a wrong sign.
int Pixel(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFarPixel, kFarPixel)); }
int Round(double v) { return Pixel(SafeRound(std::clamp(v, -double(kFarPixel), double(kFarPixel)))); }

constexpr std::uint32_t kFileMagic = 0x5744'4B56;  // "VKDW"
// Load accepts exactly this number, so any change to the order or size of what the kinds write
// needs a new one; otherwise old files would be read with shifted fields.
constexpr std::uint32_t kFileVersion = 1;
// A file never holds more than this many records or items per list; more means a broken file.
constexpr std::uint32_t kMaxCount = 1'000'000;
// No drawing lies further than this many bars from the chart's ends, nor at a price past this:
// a file saying so is broken.
constexpr std::int32_t kMaxBeyondBars = 1'000'000;
constexpr float kMaxDrawPrice = 1e7f;
// A person's drawings take kilobytes; a larger file is damaged, and is refused before it is read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

// One sink serves every TDrawCenter in the process. Keeping it as a static inside a function means
// it exists before its first use, whatever the start-up order.
std::function<void(const std::string&)>& WarningSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void Warn(const std::string& text) {
    if (WarningSink()) WarningSink()(text);
}

}  // namespace

// --- the pane ---------------------------------------------------------------------------------

int TKLineDrawInfoObj::BarToX(std::int64_t bar) const {
    // BarPitch counts eighths of a pixel, so several bars can share a column. With Left 0,
    // FirstBar 100, CandleWidth 6 and BarPitch 64, bar 103 gives offset 3 * 64 / 8 = 24 and x = 0
    // + 1 + 3 + 24 = 28, the middle of the candle.
    const std::int64_t offset = Pixel(bar - FirstBar) * std::int64_t{BarPitch} / 8;
    return Pixel(std::int64_t{Left} + 1 + CandleWidth / 2 + offset);
}

std::int64_t TKLineDrawInfoObj::XToBar(int x) const {
    // The reverse of BarToX without the half candle: with the same numbers x = 28 gives 27 * 8 /
    // 64 = 3, so bar 103, and so does every x from 25 to 32. The division truncates, and max(1,
    // ...) keeps a pitch of 0 from dividing by zero.
    return (std::int64_t(x - Left - 1) * 8) / std::max(1, BarPitch) + FirstBar;
}

int TKLineDrawInfoObj::PriceToY(float price) const {
    // Highest maps to Top and Lowest to Bottom. With Top 10, Bottom 210, Highest 20 and Lowest 10,
    // price 15 gives (200 * 20 - 200 * 15) / 10 = 100, so row 110. A flat or unset price range
    // returns row 1 instead of dividing by zero.
    const float span = Highest - Lowest;
    if (span <= 0) return 1;
    const double h = Bottom - Top;
    return Pixel(std::int64_t{Top} + Round((h * Highest - h * price) / span));
}

float TKLineDrawInfoObj::YToPrice(int y) const {
    // The reverse of PriceToY: row 110 in the same pane gives (200 * 20 - 100 * 10) / 200 = 15.
    // Rows outside the pane continue the scale beyond Highest and Lowest; a pane without height
    // answers 1.
    const int h = Bottom - Top;
    if (h <= 0) return 1.0f;
    return static_cast<float>((double(h) * Highest - double(y - Top) * (Highest - Lowest)) / h);
}

void TKLineDrawInfoObj::SetSecurity(std::int64_t code) {
    // Stored before the callback runs, because a listener such as TDrawCenter::SecurityChanged
    // looks up its records by info.Security.
    Security = code;
    if (OnSecurityChange) OnSecurityChange(*this);
}

TBarAnchor TKLineDrawInfoObj::AnchorOf(std::int64_t bar) const {
    // An anchor is a date plus a count of bars past the chart's end, so a drawing keeps its place
    // when bars are added or the period changes. With 100 bars, bar 102 becomes the last date with
    // beyond 3, bar -2 the first date with beyond -2, and bar 40 its own date with 0.
    const auto n = static_cast<std::int64_t>(Dates.size());
    if (n == 0) return {0, static_cast<std::int32_t>(bar)};
    if (bar >= n) return {Dates.back(), static_cast<std::int32_t>(bar - (n - 1))};
    if (bar < 0) return {Dates.front(), static_cast<std::int32_t>(bar)};
    return {Dates[std::size_t(bar)], 0};
}

std::int64_t TKLineDrawInfoObj::BarOf(const TBarAnchor& anchor) const {
    // Undoes AnchorOf: the last of 100 dates is index 99, and beyond 3 gives bar 102 again. Dates
    // must be ascending for the binary search. Without any dates the anchor carries the plain bar
    // number in beyond.
    const auto n = static_cast<std::int64_t>(Dates.size());
    if (n == 0) return anchor.beyond;
    // The first bar on or after the date; a date past the newest bar stays on the newest bar.
    const auto at = std::lower_bound(Dates.begin(), Dates.end(), anchor.date) - Dates.begin();
    return std::min<std::int64_t>(at, n - 1) + anchor.beyond;
}

// --- the file --------------------------------------------------------------------------------

void TDrawWriter::U32(std::uint32_t v) {
    // Lowest byte first whatever the machine's own order, which TDrawReader::U32 relies on. The
    // file magic therefore appears in the file as the letters V, K, D, W.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void TDrawWriter::I64(std::int64_t v) {
    // Low half first, then high half. Going through the unsigned type keeps the bit pattern of a
    // negative value, so I64 of the reader gives it back unchanged.
    U32(static_cast<std::uint32_t>(std::uint64_t(v) & 0xFFFFFFFFu));
    U32(static_cast<std::uint32_t>(std::uint64_t(v) >> 32));
}
void TDrawWriter::F32(float v) {
    std::uint32_t bits = 0;
    // The bits are copied, not converted, so a price comes back exactly as it was saved.
    std::memcpy(&bits, &v, 4);
    U32(bits);
}
void TDrawWriter::Text(const std::string& text) {
    // The limit must match the one in TDrawReader::Text, which treats a longer length as damage
    // and fails the whole file. It counts bytes, not characters.
    const std::string cut = text.substr(0, 255);
    U32(static_cast<std::uint32_t>(cut.size()));
    bytes += cut;
}

std::uint32_t TDrawReader::U32() {
    // Once ok is false it stays so: each later read returns 0 and does not advance. Callers can
    // thus read a whole item without checks and test ok once at the end.
    if (!ok || at + 4 > bytes.size()) {
        ok = false;
        return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + std::size_t(i)])) << (8 * i);
    at += 4;
    return v;
}
std::int64_t TDrawReader::I64() {
    // Two statements, because the order of two calls inside one expression is not fixed and the
    // low half must be read first.
    const std::uint64_t low = U32();
    const std::uint64_t high = U32();
    return static_cast<std::int64_t>(low | (high << 32));
}
float TDrawReader::F32() {
    const std::uint32_t bits = U32();
    float v = 0;
    std::memcpy(&v, &bits, 4);
    // A NaN or infinity becomes 0 without marking the file as damaged. LoadPrice depends on this,
    // since a NaN would pass its range comparison.
    return std::isfinite(v) ? v : 0.0f;
}
std::string TDrawReader::Text() {
    const std::uint32_t size = U32();
    // The length is checked before anything is copied, so a damaged one can neither read past the
    // end nor ask for a large string.
    if (!ok || size > 255 || at + size > bytes.size()) {
        ok = false;
        return {};
    }
    std::string text = bytes.substr(at, size);
    at += size;
    return text;
}

// --- common drawing ----------------------------------------------------------------------------

void TBaseDrawObject::DrawClippedLine(int x1, int y1, int x2, int y2) {
    const int L = info_.Left, T = info_.Top, R = info_.Right, B = info_.Bottom;
    // Drops lines whose two ends lie beyond the same edge. A line passing a corner can still get
    // through and is dealt with by the steps below.
    if ((x1 > R && x2 > R) || (x1 < L && x2 < L) || (y1 > B && y2 > B) || (y1 < T && y2 < T)) return;
    // The added 0.01 keeps a vertical line from dividing by zero: with dx = 0 and dy = 50 the
    // slope is 5000. Since dx is whole, dx + 0.01 is never 0.
    const float k = float(y2 - y1) / (float(x2 - x1) + 0.01f);
    // Each step computes the new y from the old x before x is moved onto the edge, so the order
    // inside each statement matters. With Right = 100, the line (50,10) to (150,60) has k of about
    // 0.5, and its second end becomes (100,35).
    if (x1 > R) y1 = Round((R - x1) * k + y1), x1 = R;
    if (x1 < L) y1 = Round(k * (L - x1) + y1), x1 = L;
    if (x2 > R) y2 = Round(k * (R - x1) + y1), x2 = R;
    if (x2 < L) y2 = Round(y1 + k * (L - x1)), x2 = L;
    // A level line needs no cut at the top or bottom, as the test above has already dropped it
    // when its row is outside; with k = 0 the divisions below would fail.
    if (k != 0) {
        if (y1 > B) x1 = Round((B - y1) / k + x1), y1 = B;
        if (y1 < T) x1 = Round((T - y1) / k + x1), y1 = T;
        if (y2 < T) y2 = T, x2 = Round((T - y1) / k + x1);
        if (y2 > B) y2 = B, x2 = Round(x1 + (B - y1) / k);
    }
    canvas_.MoveTo(x1, y1);
    canvas_.LineTo(x2, y2);
}

void TBaseDrawObject::DrawHandle(int x, int y) {
    if (!info_.InArea(x, y)) return;
    const TPen pen = canvas_.Pen;
    const TBrush brush = canvas_.Brush;
    // Exclusive-or: drawing the same handle a second time restores the pixels. The kinds use this
    // to erase a handle, so it must be drawn at the same place both times.
    canvas_.Pen = TPen{clRed, 1, psSolid, pmXor};
    canvas_.Brush.Style = bsClear;
    canvas_.Rectangle(x - 4, y - 4, x + 4, y + 4);
    canvas_.Pen = pen;
    canvas_.Brush = brush;
}

namespace {

// Text written into an image on black, to be exclusive-ored onto the canvas.
QImage TextImage(const QString& text, const TFont& font, TColor color, int width, int height, int& textWidth,
                 int& textHeight) {
    // Black is all zero bits, so the exclusive-or leaves the canvas unchanged wherever the text
    // has no pixels.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    TCanvas temp;
    temp.Font = font;
    temp.Font.Color = color;
    // The extra pixel makes room for the text starting at column 1. Both sizes are capped at those
    // of the image.
    textWidth = std::min(temp.TextWidth(text) + 1, width);
    textHeight = std::min(temp.TextHeight(text), height);
    TCanvasScope scope(temp, image);
    temp.Brush.Style = bsClear;
    temp.TextOut(1, 1, text);
    return image;
}

void XorImage(TCanvas& canvas, const QImage& image, int x, int y, int w, int h) {
    QPainter* painter = canvas.Painter();
    if (painter == nullptr || w <= 0 || h <= 0) return;
    // save and restore bring back the painter's former composition mode; without them everything
    // drawn later would be exclusive-ored too.
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->drawImage(QPoint(x, y), image, QRect(0, 0, w, h));
    painter->restore();
}

}  // namespace

void TBaseDrawObject::DrawLevelLabel(const QString& text, int x, int y) {
    TFont font = canvas_.Font;
    font.Style = 0;
    int w = 0, h = 0;
    const QImage image = TextImage(text, font, 0x00CED3D6, 150, 30, w, h);
    // y is the row of the level's line, and the label sits above it in rows y - h - 2 to y - 3. A
    // label that does not fit wholly inside the pane is left out, not cut.
    if (info_.Left <= x && info_.Top <= y - h - 2 && info_.Right >= x + w && info_.Bottom >= y - 2) {
        XorImage(canvas_, image, x, y - h - 2, w, h);
        labels_.push_back({text, {x, y - h - 2, x + w, y - 2}});
    }
}

int TBaseDrawObject::LevelLabelHeight(const QString& text) const {
    // Renders with the same font, style and image size as DrawLevelLabel, so the height returned
    // is the one the label will really take.
    TFont font = canvas_.Font;
    font.Style = 0;
    int w = 0, h = 0;
    TextImage(text, font, 0x00CED3D6, 150, 30, w, h);
    return h;
}

// --- one kind: records per security ------------------------------------------------------------

namespace {

// The drawings of one kind for one security. Order matters: items are addressed by index, and hit
// tests go from the oldest to the newest.
template <typename Item>
struct TDrawRecord {
    std::int64_t code = 0;
    std::vector<Item> items;
};

// Keeps the records of one kind for all securities and points CurrentRecord at the one on show, or
// -1 for none. Item must offer Save and a static Load that agree on the order of fields. DrawItem
// works as a toggle: the first call shows an item, a second with unchanged state erases it, so
// each change has to be framed by two calls.
template <typename Item>
class TDrawKind : public TBaseDrawObject {
public:
    using TBaseDrawObject::TBaseDrawObject;

    std::int64_t GetRecordCode(int index) const override {
        return index >= 0 && index < GetRecordCount() ? records_[std::size_t(index)].code : -1;
    }
    int GetRecordCount() const override { return static_cast<int>(records_.size()); }
    // Gives 0 when the security has no record, which lets loops over the items run without
    // touching Items().
    int ItemCount() const override { return CurrentRecord < 0 ? 0 : static_cast<int>(Items().size()); }
    int FindRecord(std::int64_t code) const override {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].code == code) return static_cast<int>(i);
        return -1;
    }
    void DrawAll() override {
        if (CurrentRecord < 0) return;
        for (int i = 0; i < ItemCount(); ++i) DrawItem(i);
    }
    void DeleteSelected() override {
        if (CurrentRecord < 0 || Items().empty() || SelectedItem < 0 || SelectedItem >= ItemCount()) return;
        // Erases the item from the canvas, handles included. This has to happen before the erase
        // below and while SelectedItem is still set, or the picture drawn would not match the one
        // on screen.
        DrawItem(SelectedItem);
        Items().erase(Items().begin() + SelectedItem);
        SelectedItem = HotItem = -1;
    }
    void ClearAll() override {
        // Removes the drawings of every security, not just the current one, and does not touch the
        // canvas; the caller has to repaint.
        records_.clear();
        SelectedItem = HotItem = CurrentRecord = -1;
    }
    void Save(TDrawWriter& out) const override {
        // Layout: the number of records, then for each its code, its number of items and the
        // items. Records emptied by deletion are written as well. Load reads exactly this order.
        out.U32(static_cast<std::uint32_t>(records_.size()));
        for (const auto& record : records_) {
            out.I64(record.code);
            out.U32(static_cast<std::uint32_t>(record.items.size()));
            for (const auto& item : record.items) item.Save(out);
        }
    }
    void Load(TDrawReader& in) override {
        records_.clear();
        const std::uint32_t count = in.U32();
        // A count is checked before the loop and no memory is reserved from it. The loops also
        // stop at the first failed read, so a false count cannot keep them running past the end of
        // the data.
        if (count > kMaxCount) in.ok = false;
        for (std::uint32_t r = 0; r < count && in.ok; ++r) {
            TDrawRecord<Item> record;
            record.code = in.I64();
            const std::uint32_t items = in.U32();
            if (items > kMaxCount) in.ok = false;
            for (std::uint32_t i = 0; i < items && in.ok; ++i) record.items.push_back(Item::Load(in));
            if (in.ok) records_.push_back(std::move(record));
        }
        // The indexes belonged to the old records. Until SecurityChanged looks up the security
        // again, this kind shows nothing.
        SelectedItem = HotItem = CurrentRecord = -1;
    }

protected:
    // Valid only while CurrentRecord is 0 or more; there is no check here. EnsureRecord may move
    // the records, so a reference taken before it must not be used after it.
    std::vector<Item>& Items() { return records_[std::size_t(CurrentRecord)].items; }
    const std::vector<Item>& Items() const { return records_[std::size_t(CurrentRecord)].items; }
    void EnsureRecord() {
        // A record is created with the first drawing, not when a security is shown, so securities
        // that were merely looked at leave nothing in the file.
        if (CurrentRecord >= 0) return;
        records_.push_back({info_.Security, {}});
        CurrentRecord = static_cast<int>(records_.size()) - 1;
    }
    bool HasLastItem() const { return CurrentRecord >= 0 && !Items().empty(); }
    // The pen of every line: not-xor in blue, restored afterwards.
    struct PenScope {
        TCanvas& canvas;
        TPen saved;
        // Not-xor of the same pen twice gives back the old pixel. On white the line has the pen's
        // own colour, on black its inverse: blue shows as yellow.
        PenScope(TCanvas& c, TColor color) : canvas(c), saved(c.Pen) { canvas.Pen = TPen{color, 1, psSolid, pmNotXor}; }
        ~PenScope() { canvas.Pen = saved; }
    };

    std::vector<TDrawRecord<Item>> records_;
};

void SaveAnchor(TDrawWriter& out, const TBarAnchor& a) {
    out.U32(a.date);
    out.I32(a.beyond);
}
TBarAnchor LoadAnchor(TDrawReader& in) {
    TBarAnchor a;
    a.date = in.U32();
    a.beyond = in.I32();
    // AnchorOf itself can give any distance, but BarOf adds this one to an index; a value past the
    // limit fails the whole file, not just this item.
    if (a.beyond < -kMaxBeyondBars || a.beyond > kMaxBeyondBars) in.ok = false;
    return a;
}
float LoadPrice(TDrawReader& in) {
    const float price = in.F32();
    if (std::abs(price) > kMaxDrawPrice) in.ok = false;
    return price;
}

// --- straight line and Gann fan: two points ----------------------------------------------------

struct TTwoPointItem {
    // The ends' pixel columns while dragging; they are not saved, and drawing goes by the anchors.
    // They keep the pixels that are lost in whole bars: with bars 8 pixels wide, steps of 3 from x
    // = 28 reach 31, still the same bar, then 34, the next one. Starting from the anchor each time
    // would never leave the bar.
    int x1 = 0, x2 = 0;
    TBarAnchor bar1, bar2;
    float price1 = 0, price2 = 0;
    void Save(TDrawWriter& out) const {
        // Both anchors first, then both prices; Load reads them in the same order.
        SaveAnchor(out, bar1);
        SaveAnchor(out, bar2);
        out.F32(price1);
        out.F32(price2);
    }
    static TTwoPointItem Load(TDrawReader& in) {
        TTwoPointItem item;
        item.bar1 = LoadAnchor(in);
        item.bar2 = LoadAnchor(in);
        item.price1 = LoadPrice(in);
        item.price2 = LoadPrice(in);
        return item;
    }
};

class TTwoPointKind : public TDrawKind<TTwoPointItem> {
public:
    using TDrawKind::TDrawKind;

    void MouseDown(int x, int y) override {
        EnsureRecord();
        TTwoPointItem item;
        // Both ends start at the click, which gives a line of no length. This matters because
        // MouseDown does not draw, while the first MouseMove begins by erasing: a new item has to
        // draw nothing.
        item.x1 = item.x2 = x;
        item.bar1 = item.bar2 = info_.AnchorOf(info_.XToBar(x));
        item.price1 = item.price2 = info_.YToPrice(y);
        Items().push_back(item);
    }
    void MouseMove(int x, int y) override {
        // Outside the pane the end stays at the last point inside it.
        if (!HasLastItem() || !info_.InArea(x, y)) return;
        const int last = ItemCount() - 1;
        // Erases the line at its old end; the second call below shows it at the new one. Changing
        // the item before this call would leave the old line on the canvas.
        DrawItem(last);
        auto& item = Items().back();
        item.x2 = x;
        item.bar2 = info_.AnchorOf(info_.XToBar(x));
        item.price2 = info_.YToPrice(y);
        DrawItem(last);
    }
    void MouseUp(int x, int y) override {
        if (!HasLastItem()) return;
        const auto& item = Items().back();
        // A click without a drag draws nothing.
        if (info_.AnchorOf(info_.XToBar(x)) == item.bar1 && info_.YToPrice(y) == item.price1) {
            // Equal means the same bar and the same row, so a sideways shift inside one bar also
            // counts as no drag. The exact comparison of prices works because the same y always
            // gives the same price. The item is erased first, then removed.
            DrawItem(ItemCount() - 1);
            Items().pop_back();
        }
    }
    void MoveItem(int i, int dx, int dy) override {
        auto& item = Items()[std::size_t(i)];
        // The shift goes into the pixel columns, and the anchors are derived from them.
        // SyncHotItem must have set the columns for the present scroll and zoom before a drag
        // begins.
        item.x1 += dx;
        item.x2 += dx;
        item.bar1 = info_.AnchorOf(info_.XToBar(item.x1));
        item.bar2 = info_.AnchorOf(info_.XToBar(item.x2));
        item.price1 = info_.YToPrice(info_.PriceToY(item.price1) + dy);
        item.price2 = info_.YToPrice(info_.PriceToY(item.price2) + dy);
    }
    void MovePoint(int i, int x, int y, std::uint8_t mode) override {
        if (!info_.InArea(x, y)) return;
        auto& item = Items()[std::size_t(i)];
        // The modes are the HitMode values set by EndHits: 2 for the first point, 3 for the
        // second. x is stored too, so a later move starts from the right column.
        if (mode == 2) {
            item.x1 = x, item.bar1 = info_.AnchorOf(info_.XToBar(x)), item.price1 = info_.YToPrice(y);
        } else {
            item.x2 = x, item.bar2 = info_.AnchorOf(info_.XToBar(x)), item.price2 = info_.YToPrice(y);
        }
    }
    void SyncHotItem() override {
        if (CurrentRecord < 0 || HotItem < 0 || HotItem >= ItemCount()) return;
        auto& item = Items()[std::size_t(HotItem)];
        // Scrolling or zooming since the last drag makes the stored columns stale, and after
        // loading they are 0.
        item.x1 = info_.AnchorToX(item.bar1);
        item.x2 = info_.AnchorToX(item.bar2);
    }

protected:
    void Points(const TTwoPointItem& item, int& x1, int& y1, int& x2, int& y2) const {
        x1 = info_.AnchorToX(item.bar1), y1 = info_.PriceToY(item.price1);
        x2 = info_.AnchorToX(item.bar2), y2 = info_.PriceToY(item.price2);
    }
    bool EndHits(int X, int Y, int x1, int y1, int x2, int y2, std::string& text) {
        // Each end answers within a square reaching 4 pixels to every side. The first point is
        // tried first, so it wins when both ends are close together.
        if (std::abs(X - x1) <= 4 && std::abs(Y - y1) <= 4) return HitMode = 2, text = "rmStart", true;
        if (std::abs(X - x2) <= 4 && std::abs(Y - y2) <= 4) return HitMode = 3, text = "rmEnd", true;
        return false;
    }
};

class TDrawLineObj final : public TTwoPointKind {
public:
    using TTwoPointKind::TTwoPointKind;

    void DrawItem(int index) override {
        if (CurrentRecord < 0 || index < 0 || index >= ItemCount()) return;
        int x1, y1, x2, y2;
        Points(Items()[std::size_t(index)], x1, y1, x2, y2);
        {
            PenScope pen(canvas_, clBlue);
            DrawClippedLine(x1, y1, x2, y2);
        }
        // The handles are part of the picture being toggled, so SelectedItem must have the same
        // value when the item is erased as when it was drawn.
        if (index == SelectedItem) DrawHandle(x1, y1), DrawHandle(x2, y2);
    }
    bool HitTest(int X, int Y, std::string& text) override {
        HotItem = -1, HitMode = 0, text.clear();
        for (int i = 0; CurrentRecord >= 0 && i < ItemCount(); ++i) {
            int x1, y1, x2, y2;
            Points(Items()[std::size_t(i)], x1, y1, x2, y2);
            if (EndHits(X, Y, x1, y1, x2, y2, text)) return HotItem = i, true;
            // A product of 0 or less means the pointer lies between the two ends; 64 bits keep the
            // product of two large distances from overflowing.
            if (std::int64_t{X - x1} * (X - x2) <= 0 && std::int64_t{Y - y1} * (Y - y2) <= 0) {
                const float k = float(y2 - y1) / (float(x2 - x1) + 0.01f);
                // Steep lines are measured sideways, flat ones up and down, so the reach stays
                // similar at any slope. For (0,0) to (100,50) and the pointer at (40,22) the
                // distance is 0.5 * 40 - 22 = -2, a hit; at (40,23) it is -3, a miss.
                const int e = std::abs(k) > 1 ? Round((Y - y1) / k - (X - x1)) : Round(k * (X - x1) - (Y - y1));
                if (std::abs(e) < 3) return HotItem = i, HitMode = 1, text = "rmMove", true;
            }
        }
        return false;
    }
};

class TDrawGanLineObj final : public TTwoPointKind {
public:
    using TTwoPointKind::TTwoPointKind;

    void MouseDown(int x, int y) override {
        // Drops what the pointer was over before a new fan begins, so the old item does not count
        // as hit any more.
        HotItem = -1;
        HitMode = 0;
        TTwoPointKind::MouseDown(x, y);
    }
    void DrawItem(int index) override {
        if (CurrentRecord < 0 || index < 0 || index >= ItemCount()) return;
        int x1, y1, x2, y2;
        Points(Items()[std::size_t(index)], x1, y1, x2, y2);
        {
            PenScope pen(canvas_, clBlue);
            DrawClippedLine(x1, y1, x2, y2);
            // The fan is built from quarters of the dragged box. From (0,100) to (40,60) qx is 10
            // and qy is -10, which gives the slopes -4, -2 and -1.33 and the flatter -0.25, -0.5
            // and -0.75 around the dragged line at -1.
            const int qx = (x2 - x1) / 4, qy = (y2 - y1) / 4;
            // A drag under 4 pixels in either direction makes a quarter 0, and then the slopes
            // would divide by zero or be level; only the dragged line is drawn.
            if (qx != 0 && qy != 0) {
                // Extends a slope from the start point in the direction of the drag: flat rays run
                // to the side, steep ones to the top or bottom, and DrawClippedLine cuts the rest.
                // Choosing by slope keeps the division by k away from values near 0.
                auto ray = [&](double k) {
                    if (std::abs(k) <= 1) {
                        const int r = x1 < x2 ? info_.Right - x1 : -x1;
                        DrawClippedLine(x1, y1, x1 + r, y1 + Round(r * k));
                    } else {
                        const int w = y1 < y2 ? info_.Bottom - y1 : info_.Top - y1;
                        DrawClippedLine(x1, y1, x1 + Round(w / k), y1 + w);
                    }
                };
                for (int i = 1; i <= 3; ++i) {
                    ray(4.0 * qy / (i * qx));
                    ray(double(i) * qy / (4.0 * qx));
                }
            }
        }
        if (index == SelectedItem) DrawHandle(x1, y1), DrawHandle(x2, y2);
    }
    bool HitTest(int X, int Y, std::string& text) override {
        HotItem = -1, HitMode = 0, text.clear();
        for (int i = 0; CurrentRecord >= 0 && i < ItemCount(); ++i) {
            int x1, y1, x2, y2;
            Points(Items()[std::size_t(i)], x1, y1, x2, y2);
            if (EndHits(X, Y, x1, y1, x2, y2, text)) return HotItem = i, true;
            // Skips fans whose start point has the pointer behind it, since the slopes alone would
            // also match on the opposite side.
            if (std::int64_t{X - x1} * (x2 - x1) < 0 || std::int64_t{Y - y1} * (y2 - y1) < 0) continue;
            const int qx = (x2 - x1) / 4, qy = (y2 - y1) / 4;
            auto near = [&](double k) {
                return std::abs(k) <= 1 ? std::abs(k * (X - x1) - (Y - y1)) < 3 : std::abs((Y - y1) / k - (X - x1)) < 3;
            };
            bool hit = false;
            // With a = 4 this is the dragged line itself; 1 to 3 are the steep rays, and the loop
            // below takes the three flat ones. The 0.01 keeps a fan with qx = 0 from dividing by
            // zero.
            for (int a = 1; a <= 4 && !hit; ++a) hit = near(4.0 * qy / (a * qx + 0.01));
            for (int b = 1; b <= 3 && !hit; ++b) hit = near(double(b) * qy / (4.0 * qx + 0.01));
            if (hit) return HotItem = i, HitMode = 1, text = "rmMove", true;
        }
        return false;
    }
};

// --- golden section ----------------------------------------------------------------------------

struct TGoldItem {
    std::array<float, 9> prices{};  // start, end, 0.236, 0.382, 0.618, 1.618, 2.618, 4.236, 6.854
    void Save(TDrawWriter& out) const {
        for (float p : prices) out.F32(p);
    }
    static TGoldItem Load(TDrawReader& in) {
        TGoldItem item;
        for (float& p : item.prices) p = LoadPrice(in);
        return item;
    }
};

// Powers of 0.618: its square is 0.381924, its cube 0.236029032 and its fourth power
// 0.145865941776. Dividing by them gives the levels beyond the end point, 1.618, 2.618, 4.236 and
// 6.854 or so.
constexpr long double kGolden236 = 0.236029032L, kGolden382 = 0.381924L, kGolden618 = 0.618L,
                      kGolden146 = 0.145865941776L;

class TDrawGoldLineObj final : public TDrawKind<TGoldItem> {
public:
    using TDrawKind::TDrawKind;

    void Levels(TGoldItem& item, int s, int e) const {
        // Works in rows, not prices, so the levels are evenly proportioned on the screen. From row
        // 100 to row 200 they fall on 124, 138, 162, 262, 362, 524 and 786. Entries 0 and 1 are
        // left to the caller, which must set them itself.
        const long double d = e - s;
        auto at = [&](long double row) { return info_.YToPrice(Round(static_cast<double>(row))); };
        item.prices[2] = at(s + d * kGolden236);
        item.prices[3] = at(s + d * kGolden382);
        item.prices[4] = at(s + d * kGolden618);
        item.prices[5] = at(s + d / kGolden618);
        item.prices[6] = at(s + d / kGolden382);
        item.prices[7] = at(s + d / kGolden236);
        item.prices[8] = at(s + d / kGolden146);
    }
    void MouseDown(int, int y) override {
        EnsureRecord();
        TGoldItem item;
        // With all nine prices equal, DrawItem finds two levels on one row and draws nothing,
        // which the erasing call in the first MouseMove needs.
        item.prices.fill(info_.YToPrice(y));
        Items().push_back(item);
    }
    void MouseMove(int x, int y) override {
        if (!HasLastItem() || !info_.InArea(x, y)) return;
        const int last = ItemCount() - 1;
        DrawItem(last);
        auto& item = Items().back();
        item.prices[1] = info_.YToPrice(y);
        Levels(item, info_.PriceToY(item.prices[0]), y);
        DrawItem(last);
    }
    void MouseUp(int, int y) override {
        if (!HasLastItem()) return;
        // Only the row counts here; a purely sideways drag adds nothing.
        if (info_.YToPrice(y) == Items().back().prices[0]) {
            DrawItem(ItemCount() - 1);
            Items().pop_back();
        }
    }
    void DrawItem(int index) override {
        if (CurrentRecord < 0 || index < 0 || index >= ItemCount()) return;
        const auto& item = Items()[std::size_t(index)];
        const int mid = (info_.Right - info_.Left) / 2;
        // When the 0.236 and 0.382 levels share a row, the section is too small to tell its lines
        // apart and none are drawn.
        if (info_.PriceToY(item.prices[2]) != info_.PriceToY(item.prices[3])) {
            PenScope pen(canvas_, clBlue);
            static const char* const kLabels[9] = {nullptr, nullptr, "0.236", "0.381", "0.618", "1.618", "2.617", "4.235", "6.852"};
            std::array<int, 9> rows{};
            for (std::size_t level = 0; level < 9; ++level) rows[level] = info_.PriceToY(item.prices[level]);
            // Levels closer than a label's height would stack their exclusive-ored labels into an
            // unreadable blot, or run another level's line through one: such a label is left out
            // (the same choice on every drawing, so a second drawing still erases the first).
            const int h = LevelLabelHeight(QStringLiteral("0.236"));
            std::vector<int> labelled;
            // The label fills rows y - h - 2 to y - 3. With h = 14 and y = 100 that is 84 to 97:
            // any other level's line there rules it out, and so does an already accepted label
            // less than 14 rows away. Lower levels come first and so win.
            const auto readable = [&](int level) {
                const int y = rows[std::size_t(level)];
                for (int other = 0; other < 9; ++other)
                    if (other != level && rows[std::size_t(other)] >= y - h - 2 && rows[std::size_t(other)] < y - 2)
                        return false;
                for (int shown : labelled)
                    if (std::abs(shown - y) < h) return false;
                return true;
            };
            for (int level = 0; level < 9; ++level) {
                const int y = rows[std::size_t(level)];
                // The three levels between start and end are dashed. The style goes back to solid
                // before the labels and the next level.
                canvas_.Pen.Style = level >= 2 && level <= 4 ? psDash : psSolid;
                DrawClippedLine(info_.Left, y, info_.Right, y);
                canvas_.Pen.Style = psSolid;
                if (kLabels[level] != nullptr && readable(level)) {
                    labelled.push_back(y);
                    DrawLevelLabel(QString::fromLatin1(kLabels[level]), 2, y);
                    if (OnGetPrice)
                        DrawLevelLabel(QString::number(double(OnGetPrice(info_.Right, y)), 'f', 2), info_.Right - 45, y);
                }
            }
        }
        if (index == SelectedItem) {
            const int s = info_.PriceToY(item.prices[0]), e = info_.PriceToY(item.prices[1]);
            if (info_.InArea(10, s)) DrawHandle(mid, s);
            if (info_.InArea(10, e)) DrawHandle(mid, e);
        }
    }
    bool HitTest(int X, int Y, std::string& text) override {
        HotItem = -1, HitMode = 0, text.clear();
        const int mid = (info_.Right - info_.Left) / 2;
        for (int i = 0; CurrentRecord >= 0 && i < ItemCount(); ++i) {
            const auto& item = Items()[std::size_t(i)];
            // The lines are tried before the handles and need the exact row, so on a line's own
            // row the whole section is moved; an end is picked up from the rows next to it.
            for (float p : item.prices)
                if (Y == info_.PriceToY(p)) return HotItem = i, HitMode = 1, text = "rmMove", true;
            if (std::abs(X - mid) < 5) {
                if (std::abs(Y - info_.PriceToY(item.prices[0])) < 5) return HotItem = i, HitMode = 2, text = "rmStart", true;
                if (std::abs(Y - info_.PriceToY(item.prices[1])) < 5) return HotItem = i, HitMode = 3, text = "rmEnd", true;
            }
        }
        return false;
    }
    void MoveItem(int i, int, int dy) override {
        // All nine rows shift by the same amount, so the proportions stay without calling Levels.
        // The sideways part of the drag has no meaning for this kind.
        for (float& p : Items()[std::size_t(i)].prices) p = info_.YToPrice(info_.PriceToY(p) + dy);
    }
    void MovePoint(int i, int, int y, std::uint8_t mode) override {
        if (!(info_.Top < y && y < info_.Bottom)) return;
        auto& item = Items()[std::size_t(i)];
        // The dragged end takes the pointer's row, the other keeps its price, and the seven levels
        // are worked out afresh between them.
        if (mode == 2) {
            item.prices[0] = info_.YToPrice(y);
            Levels(item, y, info_.PriceToY(item.prices[1]));
        } else {
            item.prices[1] = info_.YToPrice(y);
            Levels(item, info_.PriceToY(item.prices[0]), y);
        }
    }
    // Nothing to do: this kind stores no pixel columns.
    void SyncHotItem() override {}
};

// --- parallel lines ----------------------------------------------------------------------------

struct TPLineItem {
    // Points 0 and 1 are the ends of the first line; point 2 marks how far away the fifth one
    // lies. x serves dragging only and is not saved.
    std::array<int, 3> x{};
    std::array<TBarAnchor, 3> bar{};
    std::array<float, 3> price{};
    void Save(TDrawWriter& out) const {
        // Each anchor is followed by its price, unlike the two-point items, which write both
        // anchors first.
        for (int k = 0; k < 3; ++k) SaveAnchor(out, bar[std::size_t(k)]), out.F32(price[std::size_t(k)]);
    }
    static TPLineItem Load(TDrawReader& in) {
        TPLineItem item;
        for (int k = 0; k < 3; ++k) item.bar[std::size_t(k)] = LoadAnchor(in), item.price[std::size_t(k)] = LoadPrice(in);
        return item;
    }
};

class TDrawPLineObj final : public TDrawKind<TPLineItem> {
public:
    using TDrawKind::TDrawKind;

    void SetPoint(TPLineItem& item, int k, int x, int y) const {
        item.x[std::size_t(k)] = x;
        item.bar[std::size_t(k)] = info_.AnchorOf(info_.XToBar(x));
        item.price[std::size_t(k)] = info_.YToPrice(y);
    }
    void MouseDown(int x, int y) override {
        EnsureRecord();
        TPLineItem item;
        SetPoint(item, 0, x, y);
        SetPoint(item, 1, x, y);
        // The third point starts 20 pixels right of and below the click and stays there while the
        // second is dragged. Until then all five lines have no length, so the new item draws
        // nothing.
        SetPoint(item, 2, x + 20, y + 20);
        Items().push_back(item);
    }
    void MouseMove(int x, int y) override {
        if (!HasLastItem() || !info_.InArea(x, y)) return;
        const int last = ItemCount() - 1;
        DrawItem(last);
        SetPoint(Items().back(), 1, x, y);
        DrawItem(last);
    }
    void MouseUp(int x, int y) override {
        if (!HasLastItem()) return;
        const auto& item = Items().back();
        if (info_.AnchorOf(info_.XToBar(x)) == item.bar[0] && info_.YToPrice(y) == item.price[0]) {
            DrawItem(ItemCount() - 1);
            Items().pop_back();
        }
    }
    void Pixels(const TPLineItem& item, std::array<int, 3>& xs, std::array<int, 3>& ys) const {
        for (std::size_t k = 0; k < 3; ++k) xs[k] = info_.AnchorToX(item.bar[k]), ys[k] = info_.PriceToY(item.price[k]);
    }
    void DrawItem(int index) override {
        if (CurrentRecord < 0 || index < 0 || index >= ItemCount()) return;
        std::array<int, 3> xs{}, ys{};
        Pixels(Items()[std::size_t(index)], xs, ys);
        // The five lines are four equal steps apart. A third point 20 pixels away gives steps of
        // 5; at 22 the whole division still gives 5, so the last line lies 2 pixels short of the
        // handle.
        const int qx = (xs[2] - xs[0]) / 4, qy = (ys[2] - ys[0]) / 4;
        for (int j = 0; j <= 4; ++j) {
            PenScope pen(canvas_, j == 0 || j == 4 ? clBlue : clOlive);
            DrawClippedLine(xs[0] + j * qx, ys[0] + j * qy, xs[1] + j * qx, ys[1] + j * qy);
        }
        if (index == SelectedItem)
            for (std::size_t k = 0; k < 3; ++k) DrawHandle(xs[k], ys[k]);
    }
    bool HitTest(int X, int Y, std::string& text) override {
        HotItem = -1, HitMode = 0, text.clear();
        for (int i = 0; CurrentRecord >= 0 && i < ItemCount(); ++i) {
            std::array<int, 3> xs{}, ys{};
            Pixels(Items()[std::size_t(i)], xs, ys);
            if (std::abs(X - xs[0]) < 5 && std::abs(Y - ys[0]) < 5) return HotItem = i, HitMode = 2, text = "rmStart", true;
            if (std::abs(X - xs[1]) < 5 && std::abs(Y - ys[1]) < 5) return HotItem = i, HitMode = 3, text = "rmEnd", true;
            if (std::abs(X - xs[2]) <= 4 && std::abs(Y - ys[2]) <= 4) return HotItem = i, HitMode = 4, text = "rmResize", true;
            // The steps must be computed as in DrawItem, or the pointer would hit beside the
            // visible lines. One slope is enough, since the lines are parallel.
            const int qx = (xs[2] - xs[0]) / 4, qy = (ys[2] - ys[0]) / 4;
            const float k = float(ys[1] - ys[0]) / (float(xs[1] - xs[0]) + 0.01f);
            for (int j = 0; j <= 4; ++j) {
                // A positive product means the pointer is beyond both ends of this line in one
                // direction, so the line is skipped.
                if (std::int64_t{X - (xs[0] + j * qx)} * (X - (xs[1] + j * qx)) > 0 ||
                    std::int64_t{Y - (ys[0] + j * qy)} * (Y - (ys[1] + j * qy)) > 0)
                    continue;
                const int F = Y - ys[0] - j * qy, G = X - xs[0] - j * qx;
                if ((std::abs(k) <= 1 && std::abs(Round(k * G - F)) < 3) || (std::abs(k) > 1 && std::abs(Round(F / k - G)) < 3))
                    return HotItem = i, HitMode = 1, text = "rmMove", true;
            }
        }
        return false;
    }
    void MoveItem(int i, int dx, int dy) override {
        auto& item = Items()[std::size_t(i)];
        for (std::size_t k = 0; k < 3; ++k) {
            item.x[k] += dx;
            item.bar[k] = info_.AnchorOf(info_.XToBar(item.x[k]));
            item.price[k] = info_.YToPrice(info_.PriceToY(item.price[k]) + dy);
        }
    }
    void MovePoint(int i, int x, int y, std::uint8_t mode) override {
        if (!info_.InArea(x, y)) return;
        // Turns HitMode into an index: 2, 3 and 4 become points 0, 1 and 2.
        SetPoint(Items()[std::size_t(i)], mode == 2 ? 0 : mode == 3 ? 1 : 2, x, y);
    }
    void SyncHotItem() override {
        if (CurrentRecord < 0 || HotItem < 0 || HotItem >= ItemCount()) return;
        auto& item = Items()[std::size_t(HotItem)];
        for (std::size_t k = 0; k < 3; ++k) item.x[k] = info_.AnchorToX(item.bar[k]);
    }
};

// --- text notes --------------------------------------------------------------------------------

struct TTextItem {
    int x = 0;
    float price = 0;
    TBarAnchor bar;
    // Set by DrawItem from the rendered text and not saved. Until a note has been drawn once both
    // are 0, and HitTest cannot find it.
    int width = 0, height = 0;
    std::string text;  // UTF-8, at most 255 bytes
    void Save(TDrawWriter& out) const {
        SaveAnchor(out, bar);
        out.F32(price);
        out.Text(text);
    }
    static TTextItem Load(TDrawReader& in) {
        TTextItem item;
        item.bar = LoadAnchor(in);
        item.price = LoadPrice(in);
        item.text = in.Text();
        return item;
    }
};

class TDrawTextObj;

// Enter and Escape of the editing box.
class TEditKeys final : public QObject {
public:
    explicit TEditKeys(TDrawTextObj& owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDrawTextObj& owner_;
};

class TDrawTextObj final : public TDrawKind<TTextItem> {
public:
    TDrawTextObj(TCanvas& canvas, TKLineDrawInfoObj& info) : TDrawKind(canvas, info), keys_(*this) {}
    // The box goes while keys_, its event filter, still exists. If the host form has already
    // deleted it, the QPointer is null and the delete does nothing.
    ~TDrawTextObj() override { delete edit_; }

    QWidget* HostForm = nullptr;
    std::function<void()> OnChanged;
    QLineEdit* Editor() const { return edit_; }

    void MouseDown(int x, int y) override {
        if (HostForm == nullptr) return;
        const bool selected = CurrentRecord >= 0 && SelectedItem >= 0 && SelectedItem < ItemCount();
        // There is one box at most. Text left in an earlier one without Enter is dropped here.
        delete edit_;
        edit_ = new QLineEdit(HostForm);
        QFont font(QStringLiteral("宋体"));
        if (selected) {
            const auto& item = Items()[std::size_t(SelectedItem)];
            edit_->setGeometry(info_.AnchorToX(item.bar), info_.PriceToY(item.price), 155, edit_->sizeHint().height());
            edit_->setMaxLength(20);
            edit_->setText(QString::fromStdString(item.text));
        } else {
            font.setPixelSize(FontPixelSize(14));
            edit_->setFont(font);
            edit_->setMaxLength(30);
            edit_->setGeometry(x, y, 300, edit_->sizeHint().height());
        }
        edit_->installEventFilter(&keys_);
        edit_->show();
        edit_->setFocus();
    }
    // Once the click that opened the box is over (its release is the chart's, which then returns
    // to the select tool), the pointer's clicks stay on the box until Enter or Escape.
    void MouseUp(int, int) override {
        if (edit_ != nullptr && !edit_->isHidden()) edit_->grabMouse();
    }
    // Enter and Escape; true when the key was used.
    bool EditKeyDown(int key) {
        if (edit_ == nullptr || edit_->isHidden()) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on an empty box is used up but changes nothing: the box stays open, and a note
            // being edited is not deleted.
            if (edit_->text().isEmpty()) return true;
            // A note being edited is replaced: the old one is erased and removed, and the new text
            // is added at the end of the list.
            if (SelectedItem >= 0) DeleteSelected();
            EnsureRecord();
            TTextItem item;
            item.x = edit_->x();
            item.price = info_.YToPrice(edit_->y());
            item.bar = info_.AnchorOf(info_.XToBar(edit_->x()));
            // The box takes at most 30 characters, which is 90 bytes or fewer in UTF-8, so this
            // limit does not cut a typed note.
            item.text = edit_->text().toStdString().substr(0, 255);
            Items().push_back(item);
            Release();
            DrawItem(ItemCount() - 1);
            // Enter comes after the click's MouseUp has already saved, so the note needs a save of
            // its own.
            if (OnChanged) OnChanged();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Release();
            return true;
        }
        return false;
    }
    // The box closes and the chart takes the keys again.
    void Release() {
        if (edit_ == nullptr) return;
        if (QWidget::mouseGrabber() == edit_) edit_->releaseMouse();
        // The focus moves before the box is hidden; otherwise Qt would choose the next widget
        // itself. The box is hidden and not deleted, because this runs inside its own key event.
        if (edit_->hasFocus() && HostForm != nullptr) HostForm->setFocus(Qt::OtherFocusReason);
        edit_->hide();
    }
    void DrawItem(int index) override {
        if (CurrentRecord < 0 || index < 0 || index >= ItemCount()) return;
        auto& item = Items()[std::size_t(index)];
        TFont font;
        font.Name = QStringLiteral("宋体");
        font.Size = 14;
        // The underline marks the selection and is part of the toggled picture, so the item must
        // be erased before SelectedItem changes.
        font.Style = index == SelectedItem ? fsUnderline : 0;
        const int x = info_.AnchorToX(item.bar), y = info_.PriceToY(item.price);
        int w = 0, h = 0;
        const QImage image = TextImage(QString::fromStdString(item.text), font, clYellow, 400, 50, w, h);
        // The note is drawn only when its whole rectangle, with 6 spare rows below, lies inside
        // the pane. The size is stored either way.
        if (info_.InArea(x, y) && info_.InArea(x + w, y + h + 6)) XorImage(canvas_, image, x, y, w, h + 6);
        item.width = w;
        item.height = h + 6;
    }
    bool HitTest(int X, int Y, std::string& text) override {
        HotItem = -1, HitMode = 0, text.clear();
        for (int i = 0; CurrentRecord >= 0 && i < ItemCount(); ++i) {
            const auto& item = Items()[std::size_t(i)];
            const int x = info_.AnchorToX(item.bar), y = info_.PriceToY(item.price);
            if (x < X && X < x + item.width && y < Y && Y < y + item.height)
                return HotItem = i, HitMode = 1, text = "rmMove", true;
        }
        return false;
    }
    void MoveItem(int i, int dx, int dy) override {
        auto& item = Items()[std::size_t(i)];
        item.x = info_.AnchorToX(item.bar) + dx;
        item.bar = info_.AnchorOf(info_.XToBar(item.x));
        item.price = info_.YToPrice(info_.PriceToY(item.price) + dy);
    }
    void SyncHotItem() override {
        if (CurrentRecord < 0 || HotItem < 0 || HotItem >= ItemCount()) return;
        auto& item = Items()[std::size_t(HotItem)];
        item.x = info_.AnchorToX(item.bar);
    }

private:
    TEditKeys keys_;
    QPointer<QLineEdit> edit_;  // owned by the host form, which may go first
};

// Defined down here because it needs the complete TDrawTextObj. Returning true keeps a used Enter
// or Escape from the box; other keys go on to it as usual.
bool TEditKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && owner_.EditKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace

// --- the centre --------------------------------------------------------------------------------

TDrawCenter::TDrawCenter(TCanvas& canvas, TKLineDrawInfoObj& info) : info_(info) {
    // The order is fixed in three places: ObjectForTool and SetTextHost use these indexes, and the
    // file holds the kinds one after another in this order.
    objects_.push_back(std::make_unique<TDrawLineObj>(canvas, info));
    objects_.push_back(std::make_unique<TDrawGoldLineObj>(canvas, info));
    objects_.push_back(std::make_unique<TDrawPLineObj>(canvas, info));
    objects_.push_back(std::make_unique<TDrawGanLineObj>(canvas, info));
    auto text = std::make_unique<TDrawTextObj>(canvas, info);
    text->OnChanged = [this] { Save(); };
    objects_.push_back(std::move(text));
}

TDrawCenter::~TDrawCenter() = default;

TBaseDrawObject* TDrawCenter::ObjectForTool(std::uint8_t tool) const {
    switch (tool) {
    case dtLine: return objects_[0].get();
    case dtGolden: return objects_[1].get();
    case dtParallel: return objects_[2].get();
    case dtGann: return objects_[3].get();
    case dtText: return objects_[4].get();
    default: return nullptr;
    }
}

void TDrawCenter::SecurityChanged(TKLineDrawInfoObj& info) {
    for (auto& object : objects_) {
        // Selection is reset only when the record really changes, so a repeated call for the same
        // security leaves it alone. A result of -1 is normal: the security has no drawings of that
        // kind yet.
        const int record = object->FindRecord(info.Security);
        if (record != object->CurrentRecord) {
            object->CurrentRecord = record;
            object->HotItem = object->SelectedItem = -1;
        }
    }
}

void TDrawCenter::DrawAll() {
    for (auto& object : objects_) {
        // Labels are noted as they are drawn, so the list has to be emptied before each full pass.
        // The pass expects a freshly painted pane; over its own drawings it would erase them.
        object->ForgetDrawnLabels();
        object->DrawAll();
    }
}

void TDrawCenter::MouseDown(int x, int y) {
    for (auto& object : objects_) {
        // A press away from a kind's items ends its selection. The item is drawn once with its
        // handles to erase it, then again with SelectedItem at -1 to show it without them.
        if (object->SelectedItem >= 0 && object->HotItem == -1) {
            object->DrawItem(object->SelectedItem);
            const int item = object->SelectedItem;
            object->SelectedItem = -1;
            object->DrawItem(item);
        }
    }
    // The starting point for the distances MouseMove passes to MoveItem.
    LastPoint = {x, y};
    if (TBaseDrawObject* object = ObjectForTool(Tool)) {
        object->MouseDown(x, y);
        return;
    }
    // With a drawing tool the press has been handled above; anything other than the select tool or
    // none must not select.
    if (Tool != dtNone && Tool != dtSelect) return;
    for (auto& object : objects_) {
        if (object->SelectedItem >= 0) {
            object->DrawItem(object->SelectedItem);
            const int item = object->SelectedItem;
            object->SelectedItem = -1;
            object->DrawItem(item);
        }
    }
    for (auto& object : objects_) {
        // HotItem comes from the last HitTest, which has to have run for this pointer position.
        // That call leaves at most one kind with a hot item, so at most one item becomes selected.
        if (object->HotItem >= 0 && object->HotItem < object->ItemCount()) {
            // Must come before the first drag step, since MoveItem adds to the columns set here.
            object->SyncHotItem();
            object->DrawItem(object->HotItem);
            object->SelectedItem = object->HotItem;
            object->DrawItem(object->SelectedItem);
        }
    }
}

void TDrawCenter::MouseMove(int x, int y) {
    if (TBaseDrawObject* object = ObjectForTool(Tool)) {
        object->MouseMove(x, y);
        return;
    }
    if (!info_.InArea(x, y)) return;
    for (auto& object : objects_) {
        if (object->SelectedItem < 0 || object->SelectedItem >= object->ItemCount()) continue;
        // Erase, change, draw. No button state is checked here: while an item is selected and
        // HitMode is set, every call drags it.
        object->DrawItem(object->SelectedItem);
        if (object->HitMode == 1) {
            object->MoveItem(object->SelectedItem, x - LastPoint.X, y - LastPoint.Y);
            // MoveItem takes distances, so the point moves along: from 10 to 13 and on to 16 gives
            // 3 and 3, not 3 and 6. MovePoint takes the position itself and needs no such step.
            LastPoint = {x, y};
        } else if (object->HitMode >= 2) {
            object->MovePoint(object->SelectedItem, x, y, object->HitMode);
        }
        object->DrawItem(object->SelectedItem);
    }
}

void TDrawCenter::HitTest(int x, int y, std::string& text) {
    text.clear();
    // All kinds are reset first, because the loop below stops at the first hit and the kinds after
    // it would keep an old hot item.
    for (auto& object : objects_) object->HotItem = -1;
    for (auto& object : objects_)
        if (object->HitTest(x, y, text)) return;
}

void TDrawCenter::MouseUp(int x, int y) {
    if (TBaseDrawObject* object = ObjectForTool(Tool)) {
        object->MouseUp(x, y);
        // A tool is good for one drawing; the next press selects again.
        Tool = dtSelect;
    }
    // Runs at every release, since a drag with the select tool may have changed an item.
    Save();
}

void TDrawCenter::DeleteSelected() {
    for (auto& object : objects_) {
        if (object->SelectedItem >= 0) {
            object->DeleteSelected();
            break;
        }
    }
    Save();
}

void TDrawCenter::ClearAll() {
    for (auto& object : objects_) object->ClearAll();
    Save();
}

// The cast is valid only because the constructor puts the text kind at index 4.
void TDrawCenter::SetTextHost(QWidget* form) { static_cast<TDrawTextObj&>(*objects_[4]).HostForm = form; }

void TDrawCenter::SetPriceEvent(std::function<float(int, int)> event) {
    for (auto& object : objects_) object->OnGetPrice = event;
}

void TDrawCenter::SetStoreFile(std::filesystem::path file) {
    storeFile_ = std::move(file);
    Load();
}

void TDrawCenter::SetWarningSink(std::function<void(const std::string& text)> sink) { WarningSink() = std::move(sink); }

bool TDrawCenter::Save() const {
    // Returns true although nothing is written: without a store file there is nothing to do, and a
    // damaged file that could not be moved must not be overwritten.
    if (storeFile_.empty() || keepsDamagedFile_) return true;
    TDrawWriter out;
    out.U32(kFileMagic);
    out.U32(kFileVersion);
    for (const auto& object : objects_) object->Save(out);
    // Never a file that the next start would refuse.
    if (out.bytes.size() > kMaxFileBytes) return false;
    // The folder has to exist before the write. The atomic write leaves the old file in place if
    // it fails partway.
    return platform::EnsureParentFolder(storeFile_) &&
           platform::WriteFileAtomic(storeFile_, out.bytes.data(), out.bytes.size(), platform::FileAccess::Default,
                                     platform::FileSync::Flush);
}

bool TDrawCenter::Load() {
    keepsDamagedFile_ = false;
    std::string bytes;
    const platform::FileRead read = platform::ReadLocalFile(storeFile_, bytes, kMaxFileBytes);
    // A missing or empty file is not damage: nothing is set aside, no warning is given, and the
    // drawings in memory stay as they are.
    if (read == platform::FileRead::Missing || (read == platform::FileRead::Read && bytes.empty())) return false;
    TDrawReader in{bytes};
    // A file too short for these two numbers reads as 0, fails the comparison and is treated as
    // damaged, as is one that could not be read or is too large.
    in.ok = read == platform::FileRead::Read && in.U32() == kFileMagic && in.U32() == kFileVersion;
    for (auto& object : objects_)
        if (in.ok) object->Load(in);
    if (in.ok) {
        // Loading has reset every CurrentRecord to -1; without this call the drawings would stay
        // hidden until the next change of security.
        SecurityChanged(info_);
        return true;
    }
    // A damaged file (or one of a newer version) loads nothing rather than half of it, and is kept
    // aside before the next change saves over it.
    static const std::string kNothing;
    // Kinds read before the damaged place already hold records. Load clears a kind before it
    // reads, so this drops them again.
    for (auto& object : objects_) {
        TDrawReader none{kNothing};
        object->Load(none);
    }
    SetAsideDamagedFile();
    return false;
}

void TDrawCenter::SetAsideDamagedFile() {
    const std::filesystem::path aside = platform::FreeBackupPath(storeFile_);
    std::error_code ec;
    // The overload with an error code is used so that a failed rename does not throw but leads to
    // the branch below.
    if (!aside.empty()) std::filesystem::rename(storeFile_, aside, ec);
    if (aside.empty() || ec) {
        // It stays where it is, and no drawing of this run replaces it.
        keepsDamagedFile_ = true;
        Warn("画线数据文件 " + storeFile_.filename().string() +
             " 无法读取，也无法另存；本次画线不会保存。");
        return;
    }
    Warn("画线数据文件 " + storeFile_.filename().string() + " 无法读取，原文件已另存为 " +
         aside.filename().string() + "，原有画线未能载入。");
}

QLineEdit* DrawTextEditor(TDrawCenter& centre) {
    // Null until the text tool has been used once. After Enter or Escape it still returns the box,
    // now hidden.
    return static_cast<TDrawTextObj*>(centre.ObjectForTool(dtText))->Editor();
}

}  // namespace velmora::charts
