// Quote books of the price panel and of the order-book panel.
#include "quote/panels/QuoteBooks.h"

#include <array>
#include <cmath>

#include "quote/hub/TimeUtil.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

namespace {

// Draws the order book of two panels from a quote snapshot. TQuoteBookRules::Cleaned first zeroes
// figures that cannot be shown, a TQuoteBookRules built for the paint picks decimals, colour and
// mark, and TBookWriter draws the figures and records text, position and colour in cells_. The
// price panel shows five or ten levels with totals, the order-book panel ten levels without them.
// In both, labels and figures are drawn in two passes that step down by the same row height and
// gaps, so a change to the spacing of one has to be made in the other as well.
constexpr int kBookTitleColor = 7;
constexpr int kMarkColor = 16;
constexpr int kTotalVolumeColor = 17;
constexpr int kLevelVolumeColor = 18;
constexpr int kTotalsBandColor = 75;

// Indexed by level - 1 without a range check, so a level has to lie between 1 and 10.
const std::array<const char*, 10> kOfferLabels{"卖①", "卖②", "卖③", "卖④", "卖⑤", "卖⑥", "卖⑦", "卖⑧", "卖⑨", "卖⑩"};
const std::array<const char*, 10> kBidLabels{"买①", "买②", "买③", "买④", "买⑤", "买⑥", "买⑦", "买⑧", "买⑨", "买⑩"};

// A row of the label column: a separator ("-") or a label.
struct TLabelRow {
    QString text;
    bool separator = false;
    bool totalsBand = false;
};

// Gives the rows from top to bottom: five levels yield 12 labels and 5 separators, ten levels 22
// labels and 5 separators. PaintLevels moves down a row height for a label and kGap for a
// separator, then repeats these steps by hand for the figures.
std::vector<TLabelRow> LabelRows(int levels, const char* offerTotal, const char* bidTotal) {
    std::vector<TLabelRow> rows;
    const auto separator = [&] { rows.push_back({QString(), true, false}); };
    separator();
    rows.push_back({QString::fromUtf8(offerTotal), false, true});
    separator();
    for (int level = levels; level >= 1; --level) rows.push_back({QString::fromUtf8(kOfferLabels[level - 1])});
    separator();
    for (int level = 1; level <= levels; ++level) rows.push_back({QString::fromUtf8(kBidLabels[level - 1])});
    separator();
    rows.push_back({QString::fromUtf8(bidTotal), false, true});
    separator();
    return rows;
}

// NaN, infinity and values above the limit become 0, which the book shows as "-". The limit itself
// passes, and so do negative values.
float Clean(float value, float limit) { return std::isfinite(value) && value <= limit ? value : 0.0f; }

// Where prices end and volumes end: the price column ends half a third into the second third.
struct TColumns {
    int price = 0;
    int volume = 0;
};

// For bounds from 0 to 216 a third is 72, so prices end at 5 + 72 + 36 = 113 and volumes at 216 -
// 5 = 211.
TColumns ColumnsOf(const TRect& bounds) {
    const int third = bounds.Width() / 3;
    return {bounds.Left + 5 + third + static_cast<int>(SafeRound(third / 2.0)), bounds.Right - 5};
}

// Draws one book's figures and keeps what it drew.
class TBookWriter {
public:
    // The writer holds references to the caller's quote, rules, colours and cell list, so it must
    // not outlive the paint that made it. It only appends to the cell list; Paint clears that
    // beforehand.
    TBookWriter(TCanvas& canvas, IPanelHub& hub, const TPanelQuote& quote, const TQuoteBookRules& rules,
                const ColorBlock& colors, TColumns columns, std::vector<TBookCell>& cells)
        : canvas_(canvas), hub_(hub), quote_(quote), rules_(rules), colors_(colors), columns_(columns), cells_(cells) {}

    void Right(int x, int y, const QString& text, TColor color) {
        canvas_.Font.Color = color;
        DrawTextRight(canvas_, x, y, text);
        // The cell keeps the anchor as passed: the right end of the text here, its left end in
        // Left.
        cells_.push_back({text, {x, y}, color});
    }
    void Left(int x, int y, const QString& text, TColor color) {
        canvas_.Font.Color = color;
        canvas_.TextOut(x, y, text);
        cells_.push_back({text, {x, y}, color});
    }
    void Price(int y, float price) { Right(columns_.price, y, rules_.PriceText(price), rules_.PriceColor(price)); }
    void LevelVolume(int y, float volume, int colorIndex) {
        // The dash stands for a volume of exactly 0; a small one that converts to 0.3 lots is
        // rounded and shows as "0".
        const QString text = volume == 0 ? QStringLiteral("-") : Lots(volume);
        Right(columns_.volume, y, text, colors_[static_cast<std::size_t>(colorIndex)]);
    }
    void TotalVolume(int y, float volume) {
        const QString text = std::isnan(volume) || volume == 0 ? QStringLiteral("-") : Lots(volume);
        Right(columns_.volume, y, text, colors_[kTotalVolumeColor]);
    }
    void Level(int y, bool offer, int level, const TPriceLevel& figures, float average, bool marks) {
        Price(y, figures.price);
        if (marks) {
            const QString mark = rules_.LevelMark(offer, level, figures.price, average);
            if (!mark.isEmpty()) Left(columns_.price, y, mark, colors_[kMarkColor]);
        }
        LevelVolume(y, figures.volume, kLevelVolumeColor);
    }

private:
    QString Lots(float volume) const {
        return QString::number(SafeRound(hub_.VolumeToLots(volume, quote_.code)));
    }

    TCanvas& canvas_;
    IPanelHub& hub_;
    const TPanelQuote& quote_;
    const TQuoteBookRules& rules_;
    const ColorBlock& colors_;
    TColumns columns_;
    std::vector<TBookCell>& cells_;
};

}  // namespace

QString SecurityStatusText(char code) {
    const std::string_view text = SecurityStatusTextOf(static_cast<std::uint8_t>(code));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TradingPhaseText(std::uint8_t code) {
    static const std::array<const char*, 8> kTexts{"开市前", "开盘集合竞价", "连续竞价阶段", "盘中临时停市",
                                                   "收盘集合竞价", "集中竞价闭市", "协议转让结束", "闭市"};
    // Codes 0 to 7 index the table, so 2 gives "连续竞价阶段"; 8 and above give "未知".
    return code < kTexts.size() ? QString::fromUtf8(kTexts[code]) : QStringLiteral("未知");
}

// --- Shared rules --------------------------------------------------------------------------------

TAllStockNowData TQuoteBookRules::Cleaned(const TAllStockNowData& now) {
    TAllStockNowData clean = now;
    // These figures are checked for NaN and infinity alone, without an upper limit. The list is
    // written out by hand, so a float member added to the struct stays unchecked until it is named
    // here.
    for (float* field : {&clean.price, &clean.prevClose, &clean.open, &clean.high, &clean.low, &clean.volume,
                         &clean.amount, &clean.unused28, &clean.averagePrice, &clean.change, &clean.changePercent,
                         &clean.amplitude, &clean.bidVolumeSum, &clean.offerVolumeSum, &clean.volumeA, &clean.volumeB,
                         &clean.orderRatio, &clean.bidOfferDiff, &clean.volumeRatio, &clean.turnover, &clean.pe1,
                         &clean.pe2})
        if (!std::isfinite(*field)) *field = 0;
    // The levels, and the averages and totals below, must also stay within a price or volume
    // limit; a level can lose its price and keep its volume, or the reverse.
    for (auto* levels : {&clean.bids, &clean.offers}) {
        for (TPriceLevel& level : *levels) {
            level.price = Clean(level.price, kPriceLimit);
            level.volume = Clean(level.volume, kVolumeLimit);
        }
    }
    clean.averageOfferPrice = Clean(clean.averageOfferPrice, kPriceLimit);
    clean.averageBidPrice = Clean(clean.averageBidPrice, kPriceLimit);
    clean.totalOfferVolume = Clean(clean.totalOfferVolume, kVolumeLimit);
    clean.totalBidVolume = Clean(clean.totalBidVolume, kVolumeLimit);
    return clean;
}

TQuoteBookRules::TQuoteBookRules(const common::TTickerbookItem& item, const ColorBlock& colors)
    : threeDecimals_(UsesThreeDecimals(item.kind)), prevClose_(item.prevClose), colors_(colors) {}

double TQuoteBookRules::Rounded(float value) const {
    const double scale = threeDecimals_ ? 1000.0 : 100.0;
    // At two decimals 10.004 becomes 1000.4, then 1000, then 10.0, and 10.001 ends at the same
    // value, which lets SameAfterRounding compare with ==; at three decimals the two stay apart.
    return static_cast<double>(SafeRound(static_cast<double>(value) * scale)) / scale;
}

bool TQuoteBookRules::SameAfterRounding(float a, float b) const { return Rounded(a) == Rounded(b); }

TColor TQuoteBookRules::PriceColor(float value) const {
    // The rounded comparison comes before the raw one so that the colour agrees with the printed
    // text: with a previous close of 10.00, a price of 10.004 prints as 10.00 and stays flat,
    // while 10.02 takes the rise colour.
    if (std::isnan(value) || value > kPriceLimit || value == 0 || SameAfterRounding(value, prevClose_))
        return colors_[kFlatColor];
    return colors_[value > prevClose_ ? kRiseColor : kFallColor];
}

QString TQuoteBookRules::PriceText(float value) const {
    if (value == 0) return QStringLiteral("-");
    return QString::number(static_cast<double>(value), 'f', threeDecimals_ ? 3 : 2);
}

QString TQuoteBookRules::LevelMark(bool offer, int level, float price, float average) const {
    // Without this an empty level would match an average of 0 and get a ◆.
    if (price == 0) return {};
    const bool same = SameAfterRounding(price, average);
    // Level 10 is the outermost row, so an average beyond it gets an arrow: an offer of 10.50 with
    // an average of 10.80 gives ▲, a bid of 9.50 with an average of 9.20 gives ▼. Otherwise, as on
    // the other levels, ◆ marks a price equal to the average after rounding.
    if (level == 10) {
        if (offer && average > price && !same) return QStringLiteral("▲");
        if (!offer && average < price && !same) return QStringLiteral("▼");
    }
    return same ? QStringLiteral("◆") : QString();
}

// --- Quote book of the price panel ---------------------------------------------------------------

namespace stockprice {

TOffersPanel::TOffersPanel(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub), popup_(std::make_unique<TOrderDetailPanel>(canvas, hub)) {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    const int textHeight = canvas_.TextHeight(QStringLiteral("H"));
    rowHeight_ = textHeight + 1;
    requiredHeight_ = textHeight * 22 + 34;
    popup_->Visible = false;
}

TOffersPanel::~TOffersPanel() = default;

// The choice follows the hub's current security, not the snapshot. An index, a security the hub
// does not know and markets other than these two get five levels; Shanghai gets ten only while
// Level2Shanghai() holds.
bool TOffersPanel::TenLevels() const {
    const std::int64_t current = hub_.CurrentSecurity();
    if (hub_.IsIndex(current)) return false;
    common::TTickerbookItem item;
    if (!hub_.Item(current, item)) return false;
    return item.market == common::kMarketShenzhen || (item.market == common::kMarketShanghai && hub_.Level2Shanghai());
}

bool TOffersPanel::ShowsStatusStrip() const {
    const std::int64_t current = hub_.CurrentSecurity();
    common::TTickerbookItem item;
    return !hub_.IsIndex(current) && hub_.Item(current, item) && item.market == common::kMarketShenzhen;
}

int TOffersPanel::RequiredHeight() {
    // The 22 rows are ten offers, ten bids and two totals, the 12 are the same with five a side; a
    // row height of 13 gives 286 or 156 pixels before gaps and strip. The result depends on the
    // current security, so it has to be asked for again when that changes.
    requiredHeight_ = TenLevels() ? rowHeight_ * 22 + kGap * 4 : rowHeight_ * 12 + kGap * 5;
    if (ShowsStatusStrip()) requiredHeight_ += kStatusStripHeight;
    return requiredHeight_;
}

void TOffersPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    cells_.clear();
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    canvas_.Font.Name = QStringLiteral("宋体");
    int top = Top();
    if (TenLevels()) {
        canvas_.Font.Size = 10;
        canvas_.Font.Style = fsBold;
        canvas_.Font.Color = Color(kLabelColor);
        canvas_.Pen.Color = Color(kLineColor);
        // The strip is for Shenzhen securities, which TenLevels also accepts, so testing for it
        // inside this branch misses none.
        if (ShowsStatusStrip()) {
            const int price = ColumnsOf(BoundsRect()).price;
            FillSolidRect(canvas_, TRect{Left(), top, Left() + 40, top + kStatusStripHeight}, Color(kBookTitleColor));
            FillSolidRect(canvas_, TRect{price - 5, top, price + 55, top + kStatusStripHeight}, Color(kBookTitleColor));
            canvas_.TextOut(Left() + 5, top + 4, SecurityStatusText(snapshot_.statusCode));
            canvas_.TextOut(price - 3, top + 4, TradingPhaseText(snapshot_.stock.flag));
            // These texts do not pass through TBookWriter, so their cells are added by hand.
            cells_.push_back({SecurityStatusText(snapshot_.statusCode), {Left() + 5, top + 4}, Color(kLabelColor)});
            cells_.push_back({TradingPhaseText(snapshot_.stock.flag), {price - 3, top + 4}, Color(kLabelColor)});
            DrawHLine(canvas_, Left(), top, BoundsRect().Right, Color(kLineColor));
            top += kStatusStripHeight;
        }
        PaintLevels(10, top);
    } else {
        PaintLevels(5, top);
    }
    if (popup_->Visible) popup_->Paint();
}

void TOffersPanel::PaintLevels(int levels, int top) {
    const bool ten = levels == 10;
    canvas_.Font.Size = 9;
    canvas_.Font.Style = 0;
    canvas_.Font.Color = Color(kLabelColor);
    canvas_.Pen.Color = Color(kLineColor);
    const int left = Left(), right = BoundsRect().Right;
    int y = top;
    for (const TLabelRow& row : LabelRows(levels, ten ? "总委卖均价" : "总委卖", ten ? "总委买均价" : "总委买")) {
        if (row.separator) {
            DrawHLine(canvas_, left, y, right, Color(kLineColor));
            y += kGap;
            continue;
        }
        // The separator line lies at y - kGap; the band starts one pixel below it and ends at y +
        // rowHeight_, where the next separator is drawn, so it covers neither line.
        if (row.totalsBand) FillSolidRect(canvas_, Bounds(left, y - kGap + 1, Width(), rowHeight_ + kGap - 1), Color(kTotalsBandColor));
        canvas_.Brush.Style = bsClear;
        canvas_.Font.Color = Color(kLabelColor);
        canvas_.TextOut(left + 5, y, row.text);
        y += rowHeight_;
    }

    const TAllStockNowData now = TQuoteBookRules::Cleaned(snapshot_.stock);
    const TQuoteBookRules rules(snapshot_.item, colors_);
    TBookWriter out(canvas_, hub_, snapshot_, rules, colors_, ColumnsOf(BoundsRect()), cells_);
    canvas_.Brush.Style = bsClear;
    // The second pass starts again at the upper totals row and must hit the same rows as the
    // labels: with ten levels, offer 1 lies at top + 2 * kGap + 10 * rowHeight_ and bid 1 at top +
    // 3 * kGap + 11 * rowHeight_ in both.
    y = top + kGap;
    out.Price(y, now.averageOfferPrice);
    out.TotalVolume(y, now.totalOfferVolume);
    y += rowHeight_ + kGap;
    for (int level = levels; level >= 1; --level, y += rowHeight_)
        out.Level(y, true, level, now.offers[static_cast<std::size_t>(level - 1)], now.averageOfferPrice, ten);
    y += kGap;
    for (int level = 1; level <= levels; ++level, y += rowHeight_)
        out.Level(y, false, level, now.bids[static_cast<std::size_t>(level - 1)], now.averageBidPrice, ten);
    y += kGap;
    out.Price(y, now.averageBidPrice);
    out.TotalVolume(y, now.totalBidVolume);
}

void TOffersPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    popup_->Visible = false;
}

}  // namespace stockprice

// --- Quote book of the order-book panel ----------------------------------------------------------

namespace pkpanel {

TOffersPanel::TOffersPanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    // Measured at size 9, the size Paint uses for the rows; the spacing is one pixel wider than in
    // the price panel's book.
    rowHeight_ = canvas_.TextHeight(QStringLiteral("H")) + 2;
}

void TOffersPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    cells_.clear();
    const int left = Left(), top = Top(), right = BoundsRect().Right, bottom = BoundsRect().Bottom;
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    // A security the code table does not know: two decimals, compared with a previous close of 0.
    common::TTickerbookItem item;
    hub_.Item(snapshot_.code, item);

    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 10;
    canvas_.Font.Style = fsBold;
    canvas_.Font.Color = Color(kLabelColor);
    canvas_.Pen.Color = Color(kLineColor);
    FillSolidRect(canvas_, Bounds(left, top, Width(), kTitleHeight), Color(kBookTitleColor));
    const QString title = QStringLiteral("实时委托");
    // 92 is half of the 185 pixels that PkPanelGraph.h sets for the right column, so the title is
    // centred for that width alone.
    canvas_.TextOut(left + 92 - canvas_.TextWidth(title) / 2, top + 4, title);
    canvas_.Pen.Color = Color(kLineColor);
    canvas_.Polyline({{left - 1, top}, {left - 1, bottom}, {right - 1, bottom}, {right - 1, top}});

    canvas_.Font.Size = 9;
    canvas_.Font.Style = 0;
    canvas_.Font.Color = Color(kLabelColor);
    // Both passes start from this y, so labels and figures share their rows; bid level 1 lies at
    // first + 10 * rowHeight_ + kGap in each.
    const int first = top + kTitleHeight + kGap;
    int y = first;
    for (int level = 10; level >= 1; --level, y += rowHeight_)
        canvas_.TextOut(left + 5, y, QString::fromUtf8(kOfferLabels[static_cast<std::size_t>(level - 1)]));
    DrawHLine(canvas_, left, y, right, Color(kLineColor));
    y += kGap;
    canvas_.Brush.Style = bsClear;
    for (int level = 1; level <= 10; ++level, y += rowHeight_)
        canvas_.TextOut(left + 5, y, QString::fromUtf8(kBidLabels[static_cast<std::size_t>(level - 1)]));

    const TAllStockNowData now = TQuoteBookRules::Cleaned(snapshot_.stock);
    const TQuoteBookRules rules(item, colors_);
    TBookWriter out(canvas_, hub_, snapshot_, rules, colors_, ColumnsOf(BoundsRect()), cells_);
    y = first;
    for (int level = 10; level >= 1; --level, y += rowHeight_)
        out.Level(y, true, level, now.offers[static_cast<std::size_t>(level - 1)], now.averageOfferPrice, true);
    y += kGap;
    for (int level = 1; level <= 10; ++level, y += rowHeight_)
        out.Level(y, false, level, now.bids[static_cast<std::size_t>(level - 1)], now.averageBidPrice, true);
}

}  // namespace pkpanel

}  // namespace velmora
