// A ranking panel: its kind's texts and colours, layout, rows, selection and keys.
#include "quote/lists/ranking/RankingPanel.h"

#include <algorithm>
#include <cmath>

#include "common/Hintwisp.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {
namespace {

using K = TRankingKind;
// Turns the entries of one ranking kind into a painted, selectable list. The table below is
// indexed by kind - 1 and supplies title, divisor, number format and colour rule, so its order
// must follow the kind numbers. Painting first runs the layout, which derives row height, row
// count and title from the box and the fonts; key and mouse selection then work with those stored
// results. Prices and values come from the page passed in, names and previous closes from the hub,
// and the panel itself keeps no market data.
constexpr TRankingKind kKinds[kRankingKinds] = {
    {"涨幅前%1名", 1, K::Percent, K::BySign},      {"资金流向前%1名", 1e8, K::HundredMillions, K::Neutral},
    {"量比前%1名", 0.01, K::Plain, K::BySign},     {"振幅前%1名", 1, K::Percent, K::Neutral},
    {"跌幅前%1名", 1, K::Percent, K::BySign},      {"换手率前%1名", 1, K::Percent, K::AsPrice},
    {"5分钟涨幅前%1名", 1, K::Percent, K::BySign}, {"成交后%1名", 1, K::Plain, K::AsPrice},
    {"委比前%1名", 1, K::Percent, K::BySign},      {"成交价前%1名", 1, K::Plain, K::AsPrice},
    {"5分钟跌幅前%1名", 1, K::Percent, K::BySign}, {"委比后%1名", 1, K::Percent, K::BySign},
};

// Positions in the colour block, not colours themselves.
constexpr int kBackground = 0, kFrame = 4, kRise = 14, kFlat = 15, kFall = 16, kTitle = 17, kText = 18;

// NaN and infinities become 0, which the text functions show as "--" and the colour rules treat as
// flat.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The mask keeps the 24 colour bits, so the subtraction cannot go below zero: 0x000000 gives
// 0xFFFFFF.
TColor Complement(TColor colour) { return 0xFFFFFF - (colour & 0xFFFFFF); }

}  // namespace

const TRankingKind& RankingKind(int kind) { return kKinds[kind >= 1 && kind <= kRankingKinds ? kind - 1 : 0]; }

QString RankingTitle(int kind, int rows) { return QString::fromUtf8(RankingKind(kind).title).arg(rows); }

// Divides the raw value by the kind's divisor before formatting: for kind 3, 0.0125 / 0.01 shows
// as "1.25". The test for 0 comes before rounding, so a tiny non-zero value still shows as a
// number.
QString RankingValueText(int kind, float value) {
    value = Finite(value);
    if (value == 0) return QStringLiteral("--");
    const TRankingKind& row = RankingKind(kind);
    const double shown = double(value) / row.divisor;
    switch (row.format) {
        case TRankingKind::Percent: return QString::number(shown, 'f', 2) + QLatin1Char('%');
        case TRankingKind::Plain: return QString::number(shown, 'f', 2);
        case TRankingKind::HundredMillions: {
            // "0.##": at most two decimals, trailing zeros dropped.
            QString text = QString::number(shown, 'f', 2);
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
            return text + QStringLiteral("亿");
        }
    }
    return {};
}

QString RankingPriceText(float price, int codeTableClass) {
    price = Finite(price);
    if (price == 0) return QStringLiteral("--");
    return QString::number(double(price), 'f', UsesThreeDecimals(codeTableClass) ? 3 : 2);
}

void TDrawMarketRanking::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Measures with the fonts that painting uses for the title and, for the row height, with System
// 12. The steps depend on each other: title height gives the list box, the list box gives the row
// count, and the count goes into the title.
void TDrawMarketRanking::Layout(TCanvas& canvas) {
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = 12;
    const TRect box = Box();
    // The title text is set at the end of the layout, so its height is measured on the text of the
    // previous layout, or on "H" the first time.
    titleRect_ = {box.Left, box.Top, box.Right, box.Top + canvas.TextHeight(title_.isEmpty() ? QStringLiteral("H") : title_) + 3};
    listRect_ = {box.Left + 3, titleRect_.Bottom + 1, box.Right, box.Bottom};
    canvas.Font.Name = QStringLiteral("System");
    canvas.Font.Size = 12;
    // At least 1, because the row count and SelectRowAt divide by it.
    rowHeight_ = std::max(1, canvas.TextHeight(QStringLiteral("H")) + 2);
    // A list 120 high with rows of 18 shows 6. The upper limit keeps row indexes inside the 10
    // entries of a list, and a box too low for one row still counts one.
    rows_ = std::clamp(listRect_.Height() / rowHeight_, 1, kMaxRows);
    title_ = RankingTitle(kind_, rows_);
}

void TDrawMarketRanking::Paint(TCanvas& canvas, const TRankingPage& page, const IRankingHub& hub, const ColorBlock& colors) {
    Layout(canvas);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = colors[kBackground];
    canvas.FillRect(Box());
    PaintTitle(canvas, colors);
    PaintRows(canvas, page, hub, colors);
    // Drawn last so that the title and row fills do not cover it. It reaches one pixel past the
    // box, onto the first column and row of the neighbouring panels.
    canvas.Brush.Color = colors[kFrame];
    canvas.FrameRect({left_, top_, left_ + width_ + 1, top_ + height_ + 1});
}

void TDrawMarketRanking::PaintTitle(TCanvas& canvas, const ColorBlock& colors) {
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = 12;
    canvas.Font.Color = colors[kTitle];
    canvas.Brush.Color = colors[kBackground];
    canvas.FillRect(titleRect_);
    const int textWidth = canvas.TextWidth(title_);
    // The box starts where centred text would start and is 10 wider than the text, which is drawn
    // 5 inside it: a title 100 wide in 200 gives a box from 50 to 160 and text at 55.
    const int boxLeft = titleRect_.Left + (titleRect_.Width() - textWidth) / 2;
    const TRect box{boxLeft, titleRect_.Top, boxLeft + textWidth + 10, titleRect_.Bottom};
    const int y = titleRect_.Top + (titleRect_.Height() - canvas.TextHeight(title_)) / 2;
    canvas.TextRect(box, boxLeft + 5, y, title_);
}

void TDrawMarketRanking::PaintRows(TCanvas& canvas, const TRankingPage& page, const IRankingHub& hub,
                                   const ColorBlock& colors) {
    canvas.Font.Name = QStringLiteral("System");
    canvas.Brush.Color = colors[kBackground];
    canvas.FillRect(listRect_);
    canvas.Font.Size = 11;
    const int columns = wide_ ? 4 : 3;
    // Column width, rounded down; the last cell runs to the row's right edge and takes up the
    // remainder.
    const int c = listRect_.Width() / columns;
    const int t = canvas.TextHeight(QStringLiteral("H")) + 5;
    // In range because SetKind ignores kinds outside 1-12 and the initial kind is 1.
    const auto& entries = page[std::size_t(kind_ - 1)];
    const TRankingKind& kind = RankingKind(kind_);
    const int firstTop = listRect_.Top + (wide_ ? 2 : 1);
    for (int i = 0; i < rows_; ++i) {
        const TRankingEntry& entry = entries[std::size_t(i)];
        const bool selected = focused_ && i == selectedRow_;
        // Selection shows in the focused panel alone. Background, text and flat colours are
        // inverted there, while the rise, fall and title colours stay as they are.
        const TColor background = selected ? Complement(colors[kBackground]) : colors[kBackground];
        const TColor text = selected ? Complement(colors[kText]) : colors[kText];
        const TColor flat = selected ? Complement(colors[kFlat]) : colors[kFlat];
        const TRect row{listRect_.Left, firstTop + i * rowHeight_, listRect_.Right, firstTop + (i + 1) * rowHeight_};
        canvas.Brush.Color = background;
        canvas.FillRect(row);
        const TRankingSecurity security = hub.Security(entry.code);
        const float price = Finite(entry.price);
        const float value = Finite(entry.value);
        TColor priceColour = flat;
        // Coloured against the previous close: 10.5 after 10 is a rise. A missing price stays
        // flat, and an unknown security has a previous close of 0, so a positive price then counts
        // as a rise.
        if (price != 0) priceColour = security.prevClose < price ? colors[kRise] : security.prevClose == price ? flat : colors[kFall];
        TColor valueColour = colors[kTitle];
        // Neutral kinds keep the title colour set above.
        if (kind.colour == TRankingKind::BySign) {
            valueColour = value > 0 ? colors[kRise] : value < 0 ? colors[kFall] : flat;
        } else if (kind.colour == TRankingKind::AsPrice) {
            valueColour = priceColour;
        }
        const int y = row.Top + (rowHeight_ - t) / 2 + 1;
        const QString name = security.name.empty() ? QStringLiteral("--") : QString::fromStdString(security.name);
        const QString code = security.code.empty() ? QStringLiteral("--") : QString::fromStdString(security.code);
        const QString priceText = RankingPriceText(price, security.kind);
        const QString valueText = RankingValueText(kind_, value);
        const auto rightAligned = [&](const TRect& cell, const QString& s, TColor colour) {
            canvas.Font.Color = colour;
            canvas.TextRect(cell, cell.Right - 3 - canvas.TextWidth(s), y, s);
        };
        canvas.Brush.Color = background;
        if (!wide_) {
            canvas.Font.Color = text;
            canvas.TextRect({row.Left, row.Top, row.Left + c, row.Bottom}, row.Left + 3, y, name);
            // The value column gains a fifth of a column from the price: with 180 split into
            // columns of 60, name takes 0-60, price 60-108 and value 108-180.
            rightAligned({row.Left + c, row.Top, row.Left + c + c - c / 5, row.Bottom}, priceText, priceColour);
            rightAligned({row.Right - (c + c / 5), row.Top, row.Right, row.Bottom}, valueText, valueColour);
        } else {
            canvas.Font.Color = text;
            canvas.TextRect({row.Left, row.Top, row.Left + c, row.Bottom}, row.Left + 3, y, code);
            canvas.TextRect({row.Left + c, row.Top, row.Left + 2 * c, row.Bottom}, row.Left + c + 3, y, name);
            rightAligned({row.Left + 2 * c, row.Top, row.Left + 3 * c, row.Bottom}, priceText, priceColour);
            rightAligned({row.Left + 3 * c, row.Top, row.Right, row.Bottom}, valueText, valueColour);
        }
    }
}

// Wraps at both ends of the rows counted by the last layout: with 6 rows, Down from 5 goes to 0
// and Up from 0 goes to 5.
bool TDrawMarketRanking::KeyDown(std::uint16_t key) {
    if (key == common::VK_UP) {
        selectedRow_ = selectedRow_ <= 0 ? rows_ - 1 : selectedRow_ - 1;
    } else if (key == common::VK_DOWN) {
        selectedRow_ = selectedRow_ >= rows_ - 1 ? 0 : selectedRow_ + 1;
    } else {
        return false;
    }
    return true;
}

// `y` is in the same coordinates as the panel's box. With the list at 20 and rows of 18, y = 60
// gives row 2; a click on the title picks row 0, one below the rows the last row.
void TDrawMarketRanking::SelectRowAt(int y) {
    const int distance = std::max(0, y - listRect_.Top);
    selectedRow_ = std::min(distance / rowHeight_, rows_ - 1);
}

std::int64_t TDrawMarketRanking::SelectedCode(const TRankingPage& page) const {
    // An empty place also holds code 0, so one test by the caller covers both cases.
    if (selectedRow_ < 0 || selectedRow_ >= kMaxRows) return 0;
    return page[std::size_t(kind_ - 1)][std::size_t(selectedRow_)].code;
}

}  // namespace velmora
