// Related securities of a Shenzhen stock as labelled text lines.
#include "quote/panels/RelationStockPanel.h"

#include <algorithm>
#include <cstring>

#include "platform/GbText.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/NumberText.h"

namespace velmora {

namespace {

// Turns a stock's related securities into coloured text lines and draws the part that fits, with a
// scroll bar at the right edge. A paint rebuilds the lines from the detail last handed over,
// looking up names and previous closes through the hub, so only the scroll position carries over
// to the next one. The line count gives the bar its range and the panel height its page, and the
// bar's position then picks the first line drawn. Scrolling draws nothing itself: it asks the hub
// to refresh the active view.
constexpr int kTermColor = 5;
constexpr std::uint8_t kShenzhen = 2;

// Stops at the first NUL, or takes all nine characters when there is none, so an unterminated code
// is never read past its array.
std::string CodeText(const std::array<char, 9>& code) {
    const auto end = std::find(code.begin(), code.end(), '\0');
    return std::string(code.begin(), end);
}

// How many items of a list are read: the announced count, never more than the array holds.
template <class List>
std::size_t Readable(std::int32_t count, const List& list) {
    // The sign is tested before the cast, because a negative count cast to size_t would become
    // huge and select the whole array. A list of size 5 announced as 8 gives 5, announced as -1
    // gives 0.
    return count > 0 ? std::min(static_cast<std::size_t>(count), list.Size()) : 0;
}

}  // namespace

TRelationStockPanel::TRelationStockPanel(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub), scrollBar_(std::make_unique<TDrawScrollBar>(canvas)) {
    scrollBar_->SetMax(0);
    scrollBar_->SetMin(0);
    scrollBar_->SetPosition(0);
    scrollBar_->SetLargeChange(0);
    // The panel owns the bar, so the captured pointer lives as long as the callback.
    scrollBar_->OnChange = [this](TCustomDrawPanel&) { hub_.RefreshActiveView(); };
    Visible = false;
}

void TRelationStockPanel::RefreshData() {
    if (key_ > 0) hub_.RequestRelatedQuotes(key_);
}

// Every security takes four head lines plus its terms: eight lines for a convertible, seven for a
// bond, six for a warrant. Two convertibles and one warrant make 22 lines.
std::vector<TRelationStockPanel::TLine> TRelationStockPanel::BuildLines() const {
    std::vector<TLine> lines;
    const ColorBlock& colors = Colors();
    const TColor nameColor = colors[kNameColor];
    const TColor termColor = colors[kTermColor];
    const auto number = [](double value) { return FixedText(value, 3); };
    // The head of every block: name, code, latest price and change.
    const auto head = [&](const std::array<char, 9>& codeBytes, float price, bool secondWarrantList) {
        const std::string code = CodeText(codeBytes);
        // An inner code of 0 means the code was not found. The block still appears then, with an
        // empty name, the code and the price.
        const std::int64_t inner = hub_.FindInnerCode(code, kShenzhen);
        common::TTickerbookItem item;
        const bool known = inner != 0 && hub_.Item(inner, item);
        const double prevClose = inner != 0 ? hub_.PrevClose(inner) : 0.0;
        const QString name = known ? QString::fromStdString(platform::GbToUtf8(item.name)) : QString();
        // Both prices must be positive, which guards the division and keeps a price of 0 from
        // showing as a fall of 100%. A close of 10 and a price of 10.5 give 5.000%.
        const bool priced = prevClose > 0.0001f && price > 0.0001f;
        const double change = priced ? (double(price) - prevClose) / prevClose * 100 : 0.0;
        // Without a previous close there is nothing to compare with: flat.
        const TColor priceColor = priced ? PriceColor(colors, price, prevClose) : colors[kFlatColor];
        const QString codeText = QString::fromStdString(code);
        lines.push_back({(secondWarrantList ? QStringLiteral("名    称：") : QStringLiteral("名    称：  ")) + name, nameColor});
        lines.push_back({(secondWarrantList ? QStringLiteral("      代    码：  ") : QStringLiteral("    代    码：  ")) + codeText,
                         nameColor});
        lines.push_back({QStringLiteral("    最 新 价：  ") + number(price), priceColor});
        lines.push_back({QStringLiteral("    涨 跌 幅：  ") + number(change) + QLatin1Char('%'), priceColor});
    };
    const TSZRelationStockData& related = detail_.related;
    const auto& l = related.lists;
    for (std::size_t i = 0; i < Readable(related.convertibleCount, l.convertibles); ++i) {
        const TSZZZData& bond = l.convertibles[i];
        head(bond.code, bond.price, false);
        lines.push_back({QStringLiteral("    发 行 价：  ") + number(bond.issuePrice), termColor});
        lines.push_back({QStringLiteral("    转 股 价：  ") + number(bond.conversionPrice), termColor});
        lines.push_back({QStringLiteral("    票面利率：  ") + number(bond.couponRate), termColor});
        lines.push_back({QStringLiteral("    转股截至日：  ") + QString::number(bond.conversionEndDate), termColor});
    }
    for (std::size_t i = 0; i < Readable(related.bondCount, l.bonds); ++i) {
        const TSZQZData& bond = l.bonds[i];
        head(bond.code, bond.price, false);
        lines.push_back({QStringLiteral("    发 行 价：  ") + number(bond.issuePrice), termColor});
        lines.push_back({QStringLiteral("    票面利率：  ") + number(bond.couponRate), termColor});
        lines.push_back({QStringLiteral("    到 期 日：  ") + QString::number(bond.maturityDate), termColor});
    }
    const auto warrants = [&](std::int32_t count, const TSZWarrantDatas& list, bool second) {
        for (std::size_t i = 0; i < Readable(count, list); ++i) {
            const TSZWarrantData& warrant = list[i];
            head(warrant.code, warrant.price, second);
            lines.push_back({QStringLiteral("    行 权 价：  ") + number(warrant.exercisePrice), termColor});
            lines.push_back({QStringLiteral("    行 权 日：  ") + QString::number(warrant.exerciseDate), termColor});
        }
    };
    warrants(related.callWarrantCount, l.callWarrants, false);
    warrants(related.putWarrantCount, l.putWarrants, true);
    return lines;
}

void TRelationStockPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    drawn_.clear();
    const std::vector<TLine> lines = BuildLines();
    const TRect& b = BoundsRect();
    scrollBar_->SetBoundsRect({b.Right - kScrollBarWidth, b.Top, b.Right, b.Bottom});
    scrollBar_->SetMax(static_cast<int>(lines.size()));
    FillSolidRect(canvas_, b, Color(kBackColor));
    DrawLine(canvas_, Left(), Top(), Left() + Width(), Top(), Color(kLineColor));

    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    const int h = canvas_.TextHeight(QStringLiteral("H"));
    // A line takes its text height plus 3 pixels: with a height of 150 and h = 12 a page is 10
    // lines. The font has to be set before h is measured.
    const int page = Height() / (h + 3);
    scrollBar_->SetLargeChange(page);
    const int count = static_cast<int>(lines.size());
    int first = 0, last = count - 1;
    if (page < count) {
        first = std::clamp(scrollBar_->Position(), 0, count);
        last = std::min(first + page, count - 1);
    }
    canvas_.Brush.Style = bsClear;
    int y = Top() + 5;
    for (int i = first; i <= last && y + h + 3 <= b.Bottom; ++i, y += h + 3) {
        const TLine& line = lines[static_cast<std::size_t>(i)];
        canvas_.Font.Color = line.color;
        canvas_.TextOut(Left() + 5, y, line.text);
        drawn_.push_back({line, {Left() + 5, y}});
    }
    scrollBar_->Paint();
}

void TRelationStockPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (scrollBar_->PtInPanel(x, y)) scrollBar_->MouseDown(button, shift, x, y);
}

void TRelationStockPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Releases are passed on wherever the pointer is, so the bar also learns of a drag that ends
    // outside it.
    scrollBar_->MouseUp(button, shift, x, y);
}

}  // namespace velmora
