// The market-data and finance tables of the stock container.
#include "quote/panels/MarketDataPanels.h"

#include <array>
#include <cmath>

#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/NumberText.h"

namespace velmora {

namespace {

// Draws two tables from snapshots handed over beforehand: today's trading figures and the
// fundamentals of a security. Each Paint starts from an empty cell list, draws labels and
// right-aligned values row by row, and records what it drew with position and colour. Labels and
// values are matched by row number alone, so a change to the order of one needs the same change in
// the other. Missing or unusable figures are shown as a dash where the helpers recognise them.
constexpr int kFigureColor = 17;

// Each pair holds the left and right label of one row. The put calls in Paint use the same row
// numbers.
const std::array<std::array<const char*, 2>, 7> kMarketLabels{{{"现价", "均价"},
                                                               {"涨跌", "开盘"},
                                                               {"幅度", "最高"},
                                                               {"总手", "最低"},
                                                               {"金额", "换手"},
                                                               {"成交笔数", "量比"},
                                                               {"外盘", "内盘"}}};

const std::array<const char*, 12> kStockLabels{
    "总股本[万股]",   "流通A/B股[万股]", "股东总数",       "市盈率1[现价/(净利/总股本)]",
    "市盈率2[前收/每股收益]", "总市值[万元]", "每股收益[元]", "每股净资产[元]",
    "营业收入[万元]", "资产总计[万元]",  "净利润[万元]",   "报告日期"};

// Written as a negation so that a NaN price also counts as suspended, which a plain test for price
// at or below 0 would miss.
bool IsSuspended(float price) { return !(price > 0); }

}  // namespace

TMarketDataPanel::TMarketDataPanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    const int textHeight = canvas_.TextHeight(QStringLiteral("H"));
    rowHeight_ = textHeight + 2;
    // This equals seven row heights. With text 12 high a row takes 14 and the panel 98, and the
    // last row, starting at 2 + 6 * 14 = 86, ends exactly there.
    requiredHeight_ = 7 * textHeight + 14;
    SetHeight(requiredHeight_);
}

int TMarketDataPanel::ValueColorIndex(float value, float prevClose, bool threeDecimals) {
    if (value == 0) return kFlatColor;
    const double scale = threeDecimals ? 1000.0 : 100.0;
    // Both sides are rounded to the displayed precision, so a value that prints like the previous
    // close stays flat. Against 10.00, a value of 10.004 is flat with two decimals (1000 and 1000)
    // but a rise with three (10004 and 10000).
    if (std::round(double(value) * scale) == std::round(double(prevClose) * scale)) return kFlatColor;
    if (value > prevClose) return kRiseColor;
    if (value < prevClose) return kFallColor;
    // Reached when neither comparison holds, as with NaN.
    return kFlatColor;
}

void TMarketDataPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    cells_.clear();
    const common::TTickerbookItem& item = snapshot_.item;
    const TAllStockNowData& now = snapshot_.stock;
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));

    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    canvas_.Brush.Style = bsClear;
    const int quarter = Width() / 4;
    const int x1 = Left() + 5;
    // The second label column starts 2.3 quarters across: for a width of 200 that is 115 from the
    // left edge, and the first value column then ends at 103.
    const int x2 = Left() + static_cast<int>(std::lround(quarter * 2.3));
    const int right = BoundsRect().Right;
    for (std::size_t row = 0; row < kMarketLabels.size(); ++row) {
        const int y = Top() + 2 + static_cast<int>(row) * rowHeight_;
        canvas_.Font.Color = Color(kLabelColor);
        canvas_.TextOut(x1, y, QString::fromUtf8(kMarketLabels[row][0]));
        canvas_.TextOut(x2, y, QString::fromUtf8(kMarketLabels[row][1]));
    }

    // The top bit of kind is masked off, so only the lower seven bits select the number of
    // decimals.
    const bool three = UsesThreeDecimals(item.kind & 0x7F);
    const int decimals = three ? 3 : 2;
    const bool suspended = IsSuspended(now.price);
    const auto colorOf = [&](float value) { return Color(ValueColorIndex(value, item.prevClose, three)); };
    const auto lots = [&](float volume) { return FixedText(hub_.VolumeToLots(volume, snapshot_.code), 0); };
    // For a suspended stock every value becomes a dash but keeps the colour passed in. The
    // recorded x is the right edge of the text, not its start.
    const auto put = [&](int row, int x, const QString& text, TColor color) {
        const QString shown = suspended ? QStringLiteral("-") : text;
        const int y = Top() + 2 + row * rowHeight_;
        canvas_.Font.Color = color;
        DrawTextRight(canvas_, x, y, shown);
        cells_.push_back({shown, {x, y}, color});
    };
    const int column1 = x2 - 12;
    const int column2 = right - 5;
    // Change and percentage reuse this colour, because they are differences and comparing them
    // with the previous close would mean nothing.
    const TColor priceColor = colorOf(now.price);
    put(0, column1, FixedText(now.price, decimals), priceColor);
    put(0, column2, FixedText(now.averagePrice, decimals), colorOf(now.averagePrice));
    put(1, column1, FixedText(now.change, decimals), priceColor);
    put(1, column2, FixedText(now.open, decimals), colorOf(now.open));
    put(2, column1, FixedText(now.changePercent, decimals) + QLatin1Char('%'), priceColor);
    put(2, column2, FixedText(now.high, decimals), colorOf(now.high));
    put(3, column1, lots(now.volume), Color(kFigureColor));
    put(3, column2, FixedText(now.low, decimals), colorOf(now.low));
    // The amount is shown in units of ten thousand: 123456789 gives 12346.
    put(4, column1, FixedText(now.amount / 10000.0, 0), Color(kFigureColor));
    // The turnover arrives as a fraction, so 0.0123 shows as 1.23%.
    put(4, column2, FixedText(now.turnover * 100.0, 2) + QLatin1Char('%'), Color(kFigureColor));
    put(5, column1, QString::number(static_cast<std::uint32_t>(now.tradeCount)), Color(kFigureColor));
    put(5, column2, FixedText(now.volumeRatio, decimals), Color(kFigureColor));
    put(6, column1, lots(now.volumeA), Color(kRiseColor));
    put(6, column2, lots(now.volumeB), Color(kFallColor));
}

TFinancePanel::TFinancePanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {}

TFinanceLabelSet TFinancePanel::LabelSet() const {
    const std::int64_t current = hub_.CurrentSecurity();
    common::TTickerbookItem currentItem;
    const bool shenzhenSecurity = hub_.Item(current, currentItem) && currentItem.market == 2 && !hub_.IsIndex(current);
    if (!shenzhenSecurity) return TFinanceLabelSet::Stock;
    common::TTickerbookItem item;
    // When the hub does not know the panel's security, the kind comes from the snapshot handed
    // over last.
    if (!hub_.Item(key_, item)) item = snapshot_.item;
    switch (item.kind & 0x7F) {
        case 2:
        case 4: return TFinanceLabelSet::Stock;
        case 3:
        case 5: return TFinanceLabelSet::Warrant;
        case 6: return TFinanceLabelSet::Fund;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: return TFinanceLabelSet::Bond;
        default: return TFinanceLabelSet::None;
    }
}

QString TFinancePanel::Label(TFinanceLabelSet set, int row) {
    if (set == TFinanceLabelSet::None || row < 0 || row >= 12) return {};
    // The sets differ from the stock labels only in rows 3 and 4; the other rows fall through to
    // the shared table.
    if (row == 3 && set == TFinanceLabelSet::Bond) return QStringLiteral("每百元应计利息");
    if (row == 4) {
        switch (set) {
            case TFinanceLabelSet::Bond: return QStringLiteral("到期收益率");
            case TFinanceLabelSet::Fund: return QStringLiteral("IOPV或净值");
            case TFinanceLabelSet::Warrant: return QStringLiteral("溢价率");
            default: break;
        }
    }
    return QString::fromUtf8(kStockLabels[static_cast<std::size_t>(row)]);
}

QString TFinancePanel::EarningsRatioText(float price, float ratio) {
    // The dash also covers a NaN ratio and prices within 0.0001 of zero. Otherwise 23.6 gives 24,
    // and a negative ratio gives the word for a loss.
    if (std::fabs(price) <= 0.0001f || ratio == 0 || std::isnan(ratio)) return QStringLiteral("-");
    if (ratio > 0) return FixedText(ratio, 0);
    return QStringLiteral("亏损");
}

void TFinancePanel::Paint() {
    TCustomDrawDataPanel::Paint();
    cells_.clear();
    const TFinanceLabelSet set = LabelSet();
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    DrawLine(canvas_, Left(), Top(), Left() + Width(), Top(), Color(kLineColor));

    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    canvas_.Brush.Style = bsClear;
    const int h = canvas_.TextHeight(QStringLiteral("H")) + 3;
    const int bottom = BoundsRect().Bottom;
    canvas_.Font.Color = Color(kLabelColor);
    // A label is drawn only if its whole row fits above the bottom edge. For the None set the
    // texts are empty, yet their cells are still recorded.
    for (int row = 0, y = Top() + 5; row < 12 && y + h <= bottom; ++row, y += h) {
        const QString label = Label(set, row);
        canvas_.TextOut(Left() + 5, y, label);
        cells_.push_back({label, {Left() + 5, y}, Color(kLabelColor)});
    }

    const TFinanceBlock& f = detail_.finance;
    const float price = snapshot_.stock.price;
    const std::int32_t date = f.reportDate;
    // The values follow the row order of kStockLabels. Total shares are in units of ten thousand,
    // so price times shares is already in ten thousand yuan: 10.5 * 20000 gives 210000. The
    // statement figures are divided by 10000 to reach that unit. The date is split as yyyymmdd, so
    // 20240331 yields 2024, 3 and 31, without leading zeros.
    const std::array<QString, 12> values{
        FixedText(f.totalShares, 0),
        FixedText(snapshot_.item.circulatingShares, 0),
        QString::number(static_cast<std::uint32_t>(f.shareholders)),
        EarningsRatioText(price, snapshot_.stock.pe1),
        EarningsRatioText(price, snapshot_.stock.pe2),
        FixedText(double(snapshot_.item.prevClose) * f.totalShares, 0),
        FixedText(f.earningsPerShare, 3),
        FixedText(f.figures[2], 3),
        FixedText(f.figures[3] / 10000.0, 0),
        FixedText(f.figures[0] / 10000.0, 0),
        FixedText(f.netProfit / 10000.0, 0),
        // A security without reports (a repo) has the date 0, which is no day.
        date == 0 ? QStringLiteral("-")
                  : QStringLiteral("%1年%2月%3日").arg(date / 10000).arg(date % 10000 / 100).arg(date % 100)};
    const TColor color = Color(kFigureColor);
    canvas_.Font.Color = color;
    const int x = BoundsRect().Right - 5;
    for (int row = 0, y = Top() + 5; row < 12 && (row == 0 || y + h <= bottom); ++row, y += h) {
        DrawTextRight(canvas_, x, y, values[static_cast<std::size_t>(row)]);
        cells_.push_back({values[static_cast<std::size_t>(row)], {x, y}, color});
    }
}

}  // namespace velmora
