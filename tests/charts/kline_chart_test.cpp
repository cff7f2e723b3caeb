// The K-line chart painted offscreen against the sample market's 20 years of day bars: what a
// person sees in the panes, the hit tests and menus, the floating boxes, and the user drawings
// with their exclusive-or drawing, per-security keeping, dates and file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "quote/charts/kline/DenseColumns.h"
#include "quote/charts/kline/HistoryGraph.h"
#include "quote/panels/DrawUtils.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/ColorTheme.h"
#include "tests/charts/ChartsTestSupport.h"
#include "tools/pictures/KLineChartSupport.h"

namespace {

using namespace velmora;
using namespace velmora::charts;

struct ChartFixture : testing::Test {
    TKLineChartWorld world{VELMORA_TECHPARAM_FILE};
    QImage image{1000, 600, QImage::Format_RGB32};
    TCanvas canvas;
    std::unique_ptr<TCanvasScope> scope;
    std::unique_ptr<THistoryGraph> chart;
    ColorBlock colors = TColorTheme::Scheme(0);
    std::int64_t share = world.First(common::kKindAShare, common::kMarketShanghai);

    void SetUp() override {
        scope = std::make_unique<TCanvasScope>(canvas, image);
        chart = std::make_unique<THistoryGraph>(canvas, world.source, share);
        chart->SetColors(colors);
        chart->SetBoundsRect({0, 0, 999, 599});
        chart->SetTechName("MACD");
        chart->SetSecurity(share);
    }
    void TearDown() override {
        chart.reset();
        scope.reset();
        std::error_code ec;
        std::filesystem::remove_all(world.root, ec);
    }
    void Paint() {
        image.fill(Qt::black);
        chart->Paint();
    }
    QRgb Rgb(int entry) const { return ToQColor(colors[std::size_t(entry)]).rgb(); }
    // `text` as the chart writes its small texts (Verdana 8) in colour `entry` at (x, y), alone on
    // the background: what the chart's pixels there must equal.
    QImage Written(const QString& text, int entry, int x, int y) const {
        QImage drawn(image.size(), QImage::Format_RGB32);
        drawn.fill(ToQColor(colors[0]));
        TCanvas c;
        TCanvasScope s(c, drawn);
        c.Font.Name = QStringLiteral("Verdana");
        c.Font.Size = 8;
        c.Font.Color = colors[std::size_t(entry)];
        c.Brush.Style = bsClear;
        c.TextOut(x, y, text);
        return drawn;
    }
    int Count(const TRect& r, QRgb colour) const {
        int n = 0;
        for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
};

TEST_F(ChartFixture, DayBarsWithAveragesVolumeAndMacd) {
    Paint();
    const auto& m = chart->Model;
    ASSERT_TRUE(m.Painted);
    EXPECT_GT(m.BarCount, 4000) << "20 years of day bars";
    EXPECT_EQ(m.LastIndex, m.BarCount - 1);
    // Rising and falling candles in the price pane, volume bars below them, MACD sticks of both signs.
    EXPECT_GT(Count(m.KLineRect, Rgb(29)), 200);
    EXPECT_GT(Count(m.KLineRect, Rgb(30)), 200);
    EXPECT_GT(Count(m.VolumeRect, Rgb(29)) + Count(m.VolumeRect, Rgb(30)), 500);
    EXPECT_GT(Count(m.TechRect, Rgb(14)), 50);
    EXPECT_GT(Count(m.TechRect, Rgb(16)), 50);
    // The first two moving averages and both MACD lines.
    EXPECT_GT(Count(m.KLineRect, Rgb(32)), 50);
    EXPECT_GT(Count(m.KLineRect, Rgb(33)), 50);
    EXPECT_GT(Count(m.TechRect, Rgb(39)), 50);
    // Price labels right of the panes and date labels in the date row.
    EXPECT_GT(Count({m.KLineRect.Right, m.KLineRect.Top, 999, m.KLineRect.Bottom}, Rgb(14)), 20);
    EXPECT_GT(Count(m.DateRect, Rgb(13)), 20);
}

// The date row's labels stay inside the plot whatever bar ends it: the newest month (or day)
// whose tick stands near the right edge does not spill into the axis column, and no label runs
// into another.
TEST_F(ChartFixture, DateLabelsStayInsideThePlotAndApart) {
    struct Case {
        const char* name;
        std::uint8_t period;
    };
    const Case cases[] = {{"day", kPeriodDay}, {"week", kPeriodWeek}, {"month", kPeriodMonth}, {"5 minutes", 4}};
    int pressed = 0;  // paints whose newest label did not fit right of its tick
    for (const Case& c : cases) {
        chart->Model.SetPeriod(c.period);
        for (int back = 0; back < 30; ++back) {
            SCOPED_TRACE(testing::Message() << c.name << " bars, scrolled back " << back);
            chart->Model.ScrollOffset = -back;
            Paint();
            const auto& m = chart->Model;
            const int plotRight = m.DateRect.Right - 1;
            const QRect column(plotRight, m.DateRect.Top - 1, 1000 - plotRight, m.DateRect.Height() + 2);
            EXPECT_EQ(Count({column.left(), column.top(), column.right() + 1, column.bottom() + 1}, Rgb(13)), 0)
                << "a date label in the axis column";
            struct Span {
                int left, right;
            };
            std::vector<Span> labels;
            for (const auto& t : chart->WrittenTexts()) {
                if (t.y != m.DateRect.Top && t.y != m.DateRect.Top - 1) continue;
                TCanvas measure;
                QImage scratch(1, 1, QImage::Format_RGB32);
                TCanvasScope s(measure, scratch);
                measure.Font.Name = QStringLiteral("Verdana");
                measure.Font.Size = t.text.contains(QLatin1Char('.')) ? 8 : 9;
                labels.push_back({t.x, t.x + measure.TextWidth(t.text)});
            }
            const auto ticks = m.DateTicks();
            ASSERT_FALSE(ticks.empty());
            if (m.BarX(ticks.front().bar) > plotRight - 30) ++pressed;
            std::sort(labels.begin(), labels.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
            for (std::size_t i = 0; i < labels.size(); ++i) {
                EXPECT_GE(labels[i].left, m.DateRect.Left);
                EXPECT_LE(labels[i].right, plotRight);
                if (i > 0) EXPECT_LT(labels[i - 1].right, labels[i].left) << "two date labels overlap";
                for (const auto& tick : ticks) {
                    const int x = m.BarX(tick.bar);
                    EXPECT_FALSE(x >= labels[i].left && x < labels[i].right) << "a tick line through a label";
                }
            }
        }
    }
    EXPECT_GT(pressed, 0) << "no scroll position put a tick near the plot's right edge";
}

// The cross-hair's price label follows the mouse's row; when the axis under the row changes (another
// security, another period, a zoom, a scroll) the label shows the price at the row on the new axis.
TEST_F(ChartFixture, TheCrossHairLabelIsThePriceAtItsLineAfterTheAxisChanges) {
    // The Shanghai share whose price lies farthest from the first one's.
    std::int64_t other = 0;
    float pricedAt = 0, farthest = 0;
    for (const auto& s : world.market.Securities())
        if (s.InnerCode() == share) pricedAt = s.prevClose;
    for (const auto& s : world.market.Securities()) {
        const float apart = std::abs(std::log(s.prevClose / pricedAt));
        if (s.kind == common::kKindAShare && s.market == common::kMarketShanghai && s.prevClose > 0 && apart > farthest)
            other = s.InnerCode(), farthest = apart;
    }
    ASSERT_NE(other, 0);
    struct Case {
        const char* name;
        std::function<void(THistoryGraph&)> change;
    };
    const Case cases[] = {
        {"another security", [&](THistoryGraph& c) { c.SetSecurity(other); }},
        {"week bars", [](THistoryGraph& c) { c.Model.SetPeriod(2); }},
        {"zoomed out", [](THistoryGraph& c) { for (int i = 0; i < 8; ++i) c.Model.ZoomOut(); }},
        {"scrolled back", [](THistoryGraph& c) { c.Model.ScrollOffset -= 2000; }},
    };
    // The label beside the price pane as the chart draws it for `price` at row `y`.
    const auto label = [&](int y, float price) {
        QImage drawn(image.size(), QImage::Format_RGB32);
        drawn.fill(Qt::black);
        TCanvas c;
        TCanvasScope s(c, drawn);
        const auto& pane = chart->Model.KLineRect;
        c.Brush = TBrush{colors[0], bsSolid};
        DrawFrameRect(c, pane.Right + 1, y, pane.Right + 57, y + 14, colors[53]);
        c.Brush.Style = bsClear;
        DrawPriceLeft(c, pane.Right + 3, y + 1, price, colors[11], chart->Model.ThreeDecimals, false);
        return drawn.copy(pane.Right + 1, y, 56, 14);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart = std::make_unique<THistoryGraph>(canvas, world.source, share);
        chart->SetColors(colors);
        chart->SetBoundsRect({0, 0, 999, 599});
        chart->SetTechName("MACD");
        chart->SetSecurity(share);
        auto& m = chart->Model;
        Paint();
        const int x = m.BarX(m.LastIndex - 40), y = m.KLineRect.Top + (m.KLineRect.Bottom - m.KLineRect.Top) / 3;
        chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x, y);
        chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x, y);
        chart->MouseMove(nullptr, 0, x, y);
        Paint();
        const float before = m.PriceAtY(y);
        ASSERT_TRUE(image.copy(m.KLineRect.Right + 1, y, 56, 14) == label(y, before));
        c.change(*chart);
        Paint();
        ASSERT_TRUE(m.CursorFollowsMouse);
        ASSERT_GE(std::abs(m.PriceAtY(y) - before), 0.01) << "the axis at the row stayed";
        EXPECT_TRUE(image.copy(m.KLineRect.Right + 1, y, 56, 14) == label(y, m.PriceAtY(y)))
            << "shows " << m.CursorPrice << ", the row's price is " << m.PriceAtY(y);
    }
}

// The cross-hair's price label stays beside the price pane at its lowest rows: it never hangs over
// the volume pane's own labels below, and it still shows the price at the mouse's row.
TEST_F(ChartFixture, TheCrossHairLabelStaysBesideThePricePane) {
    auto& m = chart->Model;
    chart->SetTechName("KDJ");
    Paint();
    const auto k = m.KLineRect;
    const QRect below(k.Right + 1, k.Bottom + 1, 60, 16);
    const QImage plain = image.copy(below);
    const QRgb frame = ToQColor(colors[53]).rgb();
    const int x = m.BarX(m.LastIndex - 40);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x, k.Top + 40);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x, k.Top + 40);
    for (const int y : {k.Top + 40, k.Bottom - 14, k.Bottom - 8, k.Bottom - 1}) {
        SCOPED_TRACE(y - k.Bottom);
        chart->MouseMove(nullptr, 0, x, y);
        Paint();
        ASSERT_TRUE(m.CursorFollowsMouse);
        EXPECT_TRUE(image.copy(below) == plain) << "the label reaches below the price pane";
        // The whole box, 14 rows of frame, inside the pane and over the mouse's row.
        int top = -1, bottom = -1;
        for (int row = k.Top; row <= k.Bottom; ++row) {
            if (image.pixel(k.Right + 30, row) != frame) continue;
            if (top < 0) top = row;
            bottom = row;
        }
        EXPECT_EQ(bottom - top, 13);
        EXPECT_LE(top, y);
        EXPECT_GE(bottom, y);
        EXPECT_LE(bottom, k.Bottom);
        EXPECT_NEAR(m.CursorPrice, m.PriceAtY(y), 1e-4);
    }
}

// A cursor moved by the mouse stays on the bar it was moved to when the bars reload (here to weeks
// and back), not on the bar first clicked.
TEST_F(ChartFixture, TheCursorTheMouseMovedStaysOnItsBarThroughAReload) {
    auto& m = chart->Model;
    Paint();
    const int y = m.KLineRect.Top + (m.KLineRect.Bottom - m.KLineRect.Top) / 3;
    const int clicked = m.BarX(m.LastIndex - 40), moved = m.BarX(m.LastIndex - 20);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, clicked, y);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, clicked, y);
    chart->MouseMove(nullptr, 0, moved, y);
    ASSERT_TRUE(m.CursorFollowsMouse);
    const std::int64_t bar = m.CursorIndex;
    ASSERT_EQ(bar, m.LastIndex - 20);
    const std::uint32_t date = m.DateOf(bar);
    m.SetPeriod(kPeriodWeek);
    Paint();
    m.SetPeriod(kPeriodDay);
    Paint();
    EXPECT_EQ(m.DateOf(m.CursorIndex), date);
}

TEST_F(ChartFixture, ZoomLevelsChangeHowManyBarsShow) {
    chart->Model.ZoomLevel = 0;
    Paint();
    const auto wide = chart->Model.VisibleCount;
    chart->Model.ZoomLevel = 26;
    Paint();
    EXPECT_GT(wide, 10 * chart->Model.VisibleCount);
    EXPECT_EQ(chart->Model.CandleWidth, 40);
}

TEST_F(ChartFixture, WithoutBarsOnlyFrameAndTitleAndNoInput) {
    chart->SetSecurity(0x0102010200999999);
    Paint();
    EXPECT_FALSE(chart->Model.Painted);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, 300, 200);
    EXPECT_FALSE(chart->Model.CursorShown);
}

TEST_F(ChartFixture, EveryIndicatorPaintsInItsPane) {
    const auto names = TTechParamFactory::GetTechParam().GetIndicatorNames();
    ASSERT_GT(names.size(), 40u);
    int drawn = 0;
    for (const auto& name : names) {
        if (name == "VOLMA") continue;
        chart->SetTechName(QString::fromStdString(name));
        Paint();
        const auto& t = chart->Model.TechRect;
        int lines = 0;
        for (int entry : {4, 14, 16, 29, 30, 39, 40, 41, 42, 43}) lines += Count({t.Left, t.Top + 1, t.Right, t.Bottom}, Rgb(entry));
        drawn += lines > 0;
    }
    EXPECT_GT(drawn, 40) << "recipes draw the indicators of the parameter file";
}

TEST_F(ChartFixture, WrIsDrawnUpsideDown) {
    chart->SetTechName("WR");
    Paint();
    const auto& m = chart->Model;
    const auto& v = m.KLine.GetTechValues()[0];
    const std::int64_t i = m.LastIndex;
    // The largest value is at the pane's bottom: the point's row is bottom - (its normal offset).
    const double range = m.TechMax - m.TechMin;
    const int y = m.TechRect.Bottom - Nearest(m.TechRect.Height() * (m.TechMax - std::clamp(v[std::size_t(i)], m.TechMin, m.TechMax)) / range);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found = found || image.pixel(m.BarX(i), y + dy) == Rgb(39);
    EXPECT_TRUE(found);
}

// BOLL's lines are prices: in the indicator pane it takes its scale from its values, its middle
// line climbs and falls over many rows and the axis labels are prices, not an oscillator's 20/50/80.
TEST_F(ChartFixture, BollInTheIndicatorPaneIsScaledByItsValues) {
    chart->SetTechName("BOLL");
    Paint();
    const auto& m = chart->Model;
    EXPECT_NE(m.TechMax, 100.0f);
    EXPECT_LT(m.TechMin, m.TechMax);
    const auto& mid = m.KLine.GetTechValues()[0];
    float low = mid[std::size_t(m.LastIndex)], high = low;
    for (std::int64_t i = m.FirstIndex; i <= m.LastIndex; ++i)
        if (mid[std::size_t(i)] != 0) low = std::min(low, mid[std::size_t(i)]), high = std::max(high, mid[std::size_t(i)]);
    EXPECT_LE(m.TechMin, low);
    EXPECT_GE(m.TechMax, high);
    const auto& t = m.TechRect;
    std::set<int> rows;
    for (int y = t.Top + 1; y < t.Bottom; ++y)
        for (int x = t.Left; x < t.Right; ++x)
            if (image.pixel(x, y) == Rgb(39)) rows.insert(y);
    EXPECT_GT(rows.size(), 10u) << "a flat line";
    EXPECT_EQ(Count({t.Left, t.Top + 1, t.Right, t.Bottom}, Rgb(45)), 0) << "the oscillator's grid";
}

// The MACD pane's scale: five labels, each the value at its gridline (within a tenth of the step
// between gridlines) with at least two decimals, so labels of neighbouring gridlines differ, also where a fund's MACD moves by
// thousandths; a value that rounds to zero reads without a sign.
TEST_F(ChartFixture, IndicatorScaleLabelsReadTheValuesAtTheirGridlines) {
    const std::int64_t fund = world.First(common::kKindFund, common::kMarketShanghai);
    ASSERT_NE(fund, 0);
    const struct Case {
        const char* what;
        std::int64_t code;
        int zoomIns;  // below 0: zoomed out
    } cases[] = {
        {"the share's", share, 0},
        {"the fund's", fund, 0},
        {"the fund's over fewer bars", fund, 2},
        {"the fund's over the most bars", fund, -8},
    };
    const auto decimalsOf = [](const QString& text) {
        return text.contains(QLatin1Char('.')) ? int(text.size() - text.indexOf(QLatin1Char('.')) - 1) : 0;
    };
    // The text drawn at a label's place: the one of the candidate texts whose drawing the pixels
    // there show, or nothing.
    const auto drawnText = [&](int x, int y, const std::vector<QString>& candidates) {
        const QRect place(x - 1, y - 2, image.width() - x, 17);
        const QImage shown = image.copy(place);
        for (const QString& text : candidates)
            if (Written(text, 44, x, y).copy(place) == shown) return text;
        return QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart = std::make_unique<THistoryGraph>(canvas, world.source, c.code);
        chart->SetColors(colors);
        chart->SetBoundsRect({0, 0, 999, 599});
        chart->SetTechName("MACD");
        chart->SetSecurity(c.code);
        Paint();
        for (int i = 0; i < c.zoomIns; ++i) chart->Model.ZoomIn();
        for (int i = 0; i > c.zoomIns; --i) chart->Model.ZoomOut();
        Paint();
        const auto& m = chart->Model;
        ASSERT_TRUE(m.Painted);
        const auto& t = m.TechRect;
        const double step = (double(m.TechMax) - m.TechMin) / 5;
        ASSERT_GT(step, 0);
        std::vector<QString> labels;
        for (int j = 0; j <= 4; ++j) {
            const double value = m.TechMax - j * step;
            std::vector<QString> candidates;  // each also without its sign
            for (int decimals = 0; decimals <= 6; ++decimals) {
                const QString text = QString::number(value, 'f', decimals);
                candidates.push_back(text);
                if (text.startsWith(QLatin1Char('-'))) candidates.push_back(text.mid(1));
            }
            const QString text = drawnText(t.Right + 2, t.Top + Nearest(j * t.Height() / 5.0) - 4, candidates);
            ASSERT_FALSE(text.isEmpty()) << "label " << j << " is not its gridline's value " << value;
            labels.push_back(text);
            EXPECT_NEAR(text.toDouble(), value, step / 10) << text.toStdString();
            EXPECT_GE(decimalsOf(text), 2) << text.toStdString();
            EXPECT_FALSE(text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) << text.toStdString();
        }
        for (int j = 1; j <= 4; ++j) EXPECT_NE(labels[j - 1], labels[j]) << "gridlines " << j - 1 << " and " << j;
        if (c.code == share) EXPECT_EQ(decimalsOf(labels[0]), 2) << "cents suffice";
    }
}

// The indicator legend of the bar under the cursor: a fund's DIF that rounds to zero reads
// "0.00", one further below zero keeps its sign. The legend is read back from its pixels.
TEST_F(ChartFixture, TheIndicatorLegendWritesAValueThatRoundsToZeroWithoutASign) {
    const std::int64_t fund = world.First(common::kKindFund, common::kMarketShanghai);
    ASSERT_NE(fund, 0);
    chart = std::make_unique<THistoryGraph>(canvas, world.source, fund);
    chart->SetColors(colors);
    chart->SetBoundsRect({0, 0, 999, 599});
    chart->SetTechName("MACD");
    chart->SetSecurity(fund);
    Paint();
    auto& m = chart->Model;
    ASSERT_TRUE(m.Painted);
    const std::vector<float>& dif = m.KLine.GetTechValues().at(0);
    std::int64_t nearZero = -1, below = -1;
    for (std::int64_t i = std::max(m.FirstIndex, m.LegendWarmup()); i < m.LastIndex && i < std::int64_t(dif.size()); ++i) {
        const float v = dif[std::size_t(i)];
        if (nearZero < 0 && v < 0 && v > -0.004f) nearZero = i;
        if (below < 0 && v < -0.006f) below = i;
    }
    ASSERT_GE(nearZero, 0) << "no shown bar whose DIF rounds to -0.00";
    ASSERT_GE(below, 0);
    const TRect& t = m.TechRect;
    const QRect place(t.Left + 1, t.Top - 14, 98, 14);  // the first legend column, above the pane
    // The pixels of the legend's colour in its place.
    const auto mask = [&](const QImage& picture) {
        QImage bits(place.size(), QImage::Format_Mono);
        for (int y = 0; y < place.height(); ++y)
            for (int x = 0; x < place.width(); ++x)
                bits.setPixel(x, y, picture.pixel(place.x() + x, place.y() + y) == Rgb(39) ? 1 : 0);
        return bits;
    };
    const auto written = [&](const QString& text) { return mask(Written(text, 39, t.Left + 2, t.Top - 13)); };
    const struct Case {
        std::int64_t bar;
        QString shown;
    } cases[] = {
        {nearZero, QStringLiteral("DIF: 0.00")},
        {below, QStringLiteral("DIF: ") + QString::number(double(dif[std::size_t(below)]), 'f', 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const int y = (m.KLineRect.Top + m.KLineRect.Bottom) / 2;
        chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, m.BarX(c.bar), y);
        chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, m.BarX(c.bar), y);
        ASSERT_EQ(m.CursorIndex, c.bar);
        Paint();
        const QImage shown = mask(image);
        ASSERT_NE(shown, written(QString())) << "no legend drawn";
        EXPECT_TRUE(shown == written(c.shown))
            << (shown == written(QStringLiteral("DIF: -0.00")) ? "drawn as \"DIF: -0.00\"" : "drawn otherwise");
    }
}

// EXPMA, TREND and BOLL are drawn over the bars: the pane shows rising and falling candles (bars
// for BOLL) of the bars the chart holds, scaled so that every visible high and low fits.
TEST_F(ChartFixture, IndicatorsOverTheBarsShowTheBarsInTheirPane) {
    for (const char* name : {"EXPMA", "TREND", "BOLL"}) {
        chart->SetTechName(name);
        Paint();
        const auto& m = chart->Model;
        const auto& t = m.TechRect;
        EXPECT_GT(Count({t.Left, t.Top + 1, t.Right, t.Bottom}, Rgb(29)), 100) << name;
        EXPECT_GT(Count({t.Left, t.Top + 1, t.Right, t.Bottom}, Rgb(30)), 100) << name;
        const auto& bars = m.KLine.Bars();
        for (std::int64_t i = std::max<std::int64_t>(m.FirstIndex, m.LegendWarmup()); i <= m.LastIndex; ++i) {
            EXPECT_GE(m.TechMax, bars.high[std::size_t(i)]) << name << " bar " << i;
            EXPECT_LE(m.TechMin, bars.low[std::size_t(i)]) << name << " bar " << i;
        }
    }
}

TEST_F(ChartFixture, HitTestsOfSplitsRowsAndBoxes) {
    Paint();
    auto& m = chart->Model;
    struct Case {
        int layout;
        int y;
        bool split;
        int index;
    } splits[] = {{0, m.KLineRect.Bottom + 1, true, 0}, {0, m.KLineRect.Bottom + 3, false, 0}, {2, m.KLineRect.Bottom + 1, false, 0}};
    for (const auto& c : splits) {
        m.Layout = std::uint8_t(c.layout);
        m.CalcLayout();
        EXPECT_EQ(chart->HitPaneSplit(c.y), c.split) << c.layout << " " << c.y;
    }
    m.Layout = 0;
    m.CalcLayout();
    EXPECT_TRUE(chart->HitPaneSplit(m.VolumeRect.Bottom + 2));
    EXPECT_EQ(m.SplitIndex, 1);
    std::string name;
    struct Row {
        int y;
        const char* name;
    } rows[] = {{m.KLineRect.Top - 6, "MA1"}, {m.VolumeRect.Top - 6, "VOLMA"}, {m.TechRect.Top - 6, "MACD"}};
    for (const auto& r : rows) {
        ASSERT_TRUE(chart->HitIndicatorTitle(100, r.y, name)) << r.name;
        EXPECT_EQ(name, r.name);
    }
    EXPECT_FALSE(chart->HitIndicatorTitle(100, m.KLineRect.Top, name)) << "strictly above the pane";
    m.Layout = 2;
    EXPECT_FALSE(chart->HitIndicatorTitle(100, m.TechRect.Top - 6, name));
    m.Layout = 0;
    // The data tip only while the cursor shows and no region is selected.
    EXPECT_FALSE(chart->HitDataTip(600, 300));
    m.CursorShown = true;
    EXPECT_TRUE(chart->HitDataTip(600, 300));
    EXPECT_FALSE(chart->HitDataTip(550, 300)) << "strictly inside";
    m.RegionSelected = true;
    EXPECT_FALSE(chart->HitDataTip(600, 300));
    EXPECT_TRUE(chart->HitRegionBox(600, 260)) << "the title tab counts";
    EXPECT_FALSE(chart->HitRegionBox(771, 300));
}

TEST_F(ChartFixture, ClickShowsCursorCtrlClickSelectsRegionWithStatistics) {
    Paint();
    auto& m = chart->Model;
    const int x1 = m.BarX(m.LastIndex - 40), x2 = m.BarX(m.LastIndex - 10);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x1, 150);
    EXPECT_TRUE(m.CursorShown);
    EXPECT_EQ(m.MouseMode, mmDrag);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x1, 150);
    EXPECT_EQ(m.CursorIndex, m.LastIndex - 40);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, common::ssCtrl, x2, 150);
    EXPECT_TRUE(m.RegionSelected);
    EXPECT_EQ(m.RegionEndIndex, m.LastIndex - 10);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x2, 150);
    Paint();
    // The statistics box at its place, in the region box colour.
    EXPECT_GT(Count({552, 272, 760, 420}, Rgb(75)), 5000);
    // A Ctrl+click in a minute period does nothing.
    m.RegionSelected = false;
    m.Period = kPeriodMin5;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, common::ssCtrl, x2, 150);
    EXPECT_FALSE(m.RegionSelected);
}

TEST_F(ChartFixture, DataTipStaysInsideTheChartWhenDragged) {
    Paint();
    auto& m = chart->Model;
    m.CursorShown = true;
    Paint();
    const int width = chart->DataTipWidth;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, 560, 280);
    EXPECT_EQ(m.MouseMode, mmDataTip);
    chart->MouseMove(nullptr, 0, 5000, 5000);
    EXPECT_EQ(chart->DataTipPos.X, 999 - width);
    EXPECT_EQ(chart->DataTipPos.Y, 599 - THistoryGraph::kDataTipHeight);
    chart->MouseMove(nullptr, 0, -5000, -5000);
    EXPECT_EQ(chart->DataTipPos, (TPoint{0, 0}));
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(m.MouseMode, mmIdle);
}

TEST_F(ChartFixture, ExRightsMarkerClickSwitchesManualAdjustmentOnAndOff) {
    auto& m = chart->Model;
    Paint();
    const std::uint32_t date = m.DateOf(m.LastIndex - 20);
    world.source.exRights[share] = {TQuanData{0, std::int32_t(date), 1, 0, 0.5f, 0, 0}};
    Paint();
    // The marker: a triangle at the bar's x above the pane's bottom, in the uncovered colour.
    const int x = m.BarX(m.LastIndex - 20);
    EXPECT_EQ(image.pixel(x + 1, m.KLineRect.Bottom - 7), Rgb(49));
    int index = -1;
    ASSERT_TRUE(chart->HitQuanMarker(x + 1, m.KLineRect.Bottom - 3, index));
    EXPECT_EQ(index, 0);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x + 1, m.KLineRect.Bottom - 3);
    EXPECT_EQ(m.ManualQuanDate, date);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x + 1, m.KLineRect.Bottom - 3);
    Paint();
    EXPECT_EQ(m.KLine.quanBaseDate, std::int32_t(date)) << "the next load adjusts at the record";
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x + 1, m.KLineRect.Bottom - 3);
    EXPECT_EQ(m.ManualQuanDate, 0u);
    // The ex-rights tip near the right edge flips to the left of the cursor.
    m.CursorShown = true;
    m.CursorIndex = m.LastIndex - 20;
    const TRect tip = chart->QuanTipRect();
    EXPECT_EQ(tip.Right, x);
}

TEST_F(ChartFixture, EnterOpensTheDayWithThePreviousClose) {
    Paint();
    auto& m = chart->Model;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, m.BarX(m.LastIndex - 5), 150);
    std::uint32_t openedDate = 0;
    float prev = 0;
    chart->OnOpenDayMinutes = [&](std::uint32_t date, std::int64_t, float close) { openedDate = date, prev = close; };
    chart->OpenCursorBarMinutes();
    EXPECT_EQ(openedDate, m.DateOf(m.LastIndex - 5));
    EXPECT_FLOAT_EQ(prev, m.KLine.GetBar(m.LastIndex - 6).close);
}

TEST(KLineMenus, TagsMapToCommands) {
    using C = TCommandId;
    struct Case {
        int tag;
        std::optional<C> command;  // none: the chart's own switch, or no command
        int value;
    } cases[] = {
        {1101, C::SetKLinePeriod, 1}, {1107, C::SetKLinePeriod, 7},  {1201, C::SetKLineLayout, 1},
        {1202, C::SetKLineLayout, 0}, {1203, C::SetKLineLayout, 3},  {1204, C::SetKLineLayout, 2},
        {1205, C::SetKLineLayout, 4}, {1300, C::AddCustomStock, 0},  {1400, C::ShowBelongBoards, 0},
        {1500, C::ToggleTechChip, 0}, {1601, C::QuanForward, 0},     {1602, C::QuanBackward, 0},
        {1603, std::nullopt, 0},      {1605, C::SetAutoQuan, 0},     {1702, C::SetLineTool, 2},
        {1703, C::SetLineTool, 4},    {1704, C::SetLineTool, 3},     {1705, C::SetLineTool, 5},
        {1706, C::SetLineTool, 6},    {1801, C::SelectTech, 1},      {1900, C::ShowF10, 0},
        {2000, C::ShowMinuteChart, 0}, {1910, std::nullopt, 0},      {1920, std::nullopt, 0},
        {3000, C::ShowTechParams, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TCommand> got = MenuCommandForTag(c.tag);
        ASSERT_EQ(got.has_value(), c.command.has_value()) << c.tag;
        if (!got) continue;
        EXPECT_EQ(got->id, *c.command) << c.tag;
        EXPECT_EQ(got->value, c.value) << c.tag;
    }
}

TEST_F(ChartFixture, MenuChecksFollowTheChart) {
    auto& m = chart->Model;
    m.Period = kPeriodWeek;
    m.Layout = 3;
    m.AutoQuan = true;
    m.QuanDirection = 1;
    chart->RefreshPopupMenu();
    std::map<int, bool> checked;
    std::function<void(QMenu&)> walk = [&](QMenu& menu) {
        for (QAction* a : menu.actions()) {
            if (a->menu()) walk(*a->menu());
            else if (a->data().toInt() != 0) checked[a->data().toInt()] = a->isChecked();
        }
    };
    walk(chart->PopupMenu());
    EXPECT_TRUE(checked[1102]);
    EXPECT_FALSE(checked[1101]);
    EXPECT_TRUE(checked[1203]) << "K线+指标 is layout 3";
    EXPECT_TRUE(checked[1602]);
    EXPECT_FALSE(checked[1605]);
    // The zigzag item toggles the profile key and asks for a repaint.
    QAction* zigzag = nullptr;
    for (QAction* a : chart->PopupMenu().actions())
        if (a->data().toInt() == 1910) zigzag = a;
    ASSERT_NE(zigzag, nullptr);
    chart->PopupMenuClick(zigzag);
    EXPECT_TRUE(world.source.ProfileFlag("ShowZigZag"));
    EXPECT_TRUE(zigzag->isChecked());
}

// The indicator lists of both popup menus offer the indicators that draw a pane, not the volume
// averages' parameter section "VOLMA".
TEST_F(ChartFixture, TheIndicatorMenusOfferPaneIndicatorsOnly) {
    chart->RefreshPopupMenu();
    for (QMenu* root : {&chart->PopupMenu(), &chart->TechMenu()}) {
        QStringList offered;
        for (QAction* a : root->actions()) {
            if (!a->menu() || (a->text() != QStringLiteral("技术指标") && a->text() != QStringLiteral("切换指标"))) continue;
            for (QAction* item : a->menu()->actions()) offered << item->text();
        }
        EXPECT_TRUE(offered.contains(QStringLiteral("MACD"))) << offered.join(' ').toStdString();
        EXPECT_TRUE(offered.contains(QStringLiteral("VOLER"))) << offered.join(' ').toStdString();
        EXPECT_FALSE(offered.contains(QStringLiteral("VOLMA"))) << offered.join(' ').toStdString();
    }
}

// --- user drawings ---------------------------------------------------------------------------

TEST_F(ChartFixture, DrawingALineTwiceRestoresTheImage) {
    Paint();
    const QImage before = image.copy();
    chart->SetDrawTool(dtLine);
    const auto& k = chart->Model.KLineRect;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 50);
    chart->MouseMove(nullptr, 0, k.Left + 400, k.Top + 200);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 400, k.Top + 200);
    EXPECT_EQ(chart->GetDrawTool(), dtSelect) << "a finished gesture returns to the select tool";
    EXPECT_NE(image, before);
    chart->DrawCentre.Object(0).DrawItem(0);
    EXPECT_EQ(image, before) << "the second drawing erases the first";
    // A press and release at one point leaves no line.
    chart->SetDrawTool(dtLine);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 50, k.Top + 50);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 50, k.Top + 50);
    EXPECT_EQ(chart->DrawCentre.Object(0).ItemCount(), 1);
}

TEST_F(ChartFixture, LineHitTestsNameTheGrabbedPart) {
    Paint();
    const auto& k = chart->Model.KLineRect;
    chart->SetDrawTool(dtLine);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 100);
    chart->MouseMove(nullptr, 0, k.Left + 300, k.Top + 100);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + 100);
    const auto& info = chart->DrawInfo;
    const int x1 = info.AnchorToX(info.AnchorOf(info.XToBar(k.Left + 100)));
    const int x2 = info.AnchorToX(info.AnchorOf(info.XToBar(k.Left + 300)));
    const int y = info.PriceToY(info.YToPrice(k.Top + 100));
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {{x1 + 2, y - 3, "rmStart"}, {x2 - 4, y + 4, "rmEnd"}, {(x1 + x2) / 2, y, "rmMove"},
                 {(x1 + x2) / 2, y + 2, ""},  // a level line is only hit on its own row
                 {x2 + 20, y, ""}};
    for (const auto& c : cases) {
        std::string text;
        chart->DrawCentre.HitTest(c.x, c.y, text);
        EXPECT_EQ(text, c.text) << c.x << "," << c.y;
    }
    // The cursor shape while a tool is active: four-way over a line's body.
    chart->MouseMove(nullptr, 0, (x1 + x2) / 2, y);
    EXPECT_EQ(chart->CursorShape, -22);
}

TEST_F(ChartFixture, GoldenSectionLevelsAndGannFanAndParallelLines) {
    Paint();
    const auto& k = chart->Model.KLineRect;
    const auto& info = chart->DrawInfo;
    chart->SetDrawTool(dtGolden);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 40);
    chart->MouseMove(nullptr, 0, k.Left + 100, k.Top + 140);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 140);
    std::string text;
    // The 0.618 level sits 61.8 % of the way from the start row to the end row.
    chart->DrawCentre.HitTest(k.Left + 10, info.PriceToY(info.YToPrice(k.Top + 40 + 62)), text);
    EXPECT_EQ(text, "rmMove");
    const int mid = (info.Right - info.Left) / 2;
    chart->DrawCentre.HitTest(mid + 2, k.Top + 42, text);
    EXPECT_EQ(text, "rmStart");
    // A Gann fan whose box is less than 4 px high shows only its base line: the same pixels as a line.
    const QImage before = image.copy();
    chart->SetDrawTool(dtGann);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 500, k.Top + 100);
    chart->MouseMove(nullptr, 0, k.Left + 700, k.Top + 102);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 700, k.Top + 102);
    int changed = 0;
    for (int x = k.Left; x < k.Right; ++x)
        for (int y = k.Top; y < k.Bottom; ++y) changed += image.pixel(x, y) != before.pixel(x, y);
    EXPECT_LT(changed, 260);
    // Pressing on a fan's start handle grabs the start point.
    chart->DrawCentre.HitTest(k.Left + 501, info.PriceToY(info.YToPrice(k.Top + 100)), text);
    EXPECT_EQ(text, "rmStart");
    // Parallel lines: the third point resizes.
    chart->SetDrawTool(dtParallel);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 200, k.Top + 200);
    chart->MouseMove(nullptr, 0, k.Left + 300, k.Top + 150);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + 150);
    const int x3 = info.AnchorToX(info.AnchorOf(info.XToBar(k.Left + 220)));
    chart->DrawCentre.HitTest(x3, info.PriceToY(info.YToPrice(k.Top + 220)), text);
    EXPECT_EQ(text, "rmResize");
}

// A golden section's labels stay readable: levels too close for a label above each leave the
// crowded labels out rather than stacking them, and no level's line runs through a label; a wide
// section keeps all seven pairs. Drawing the section a second time still erases it.
TEST_F(ChartFixture, GoldenSectionLabelsNeitherStackNorAreStruckThrough) {
    struct Case {
        const char* name;
        int from, to;     // rows below the pane's top
        int everyLabel;   // 1: all seven levels inside the pane carry their two labels
    } cases[] = {
        {"a short drag down", 120, 160, 0},
        {"a short drag up", 200, 160, 0},
        {"a very short drag", 150, 162, 0},
        {"a wide drag down", 20, 220, 1},
        {"a wide drag up", 240, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->DrawCentre.ClearAll();
        Paint();
        const QImage plain = image.copy();
        const auto& k = chart->Model.KLineRect;
        const auto& info = chart->DrawInfo;
        chart->SetDrawTool(dtGolden);
        chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + c.from);
        chart->MouseMove(nullptr, 0, k.Left + 300, k.Top + c.to);
        chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + c.to);
        Paint();
        // The nine rows as the section computes them from its start and end rows.
        const int s = info.PriceToY(info.YToPrice(k.Top + c.from)), e = k.Top + c.to, d = e - s;
        const auto row = [&](double at) { return info.PriceToY(info.YToPrice(int(std::lround(at)))); };
        const std::vector<int> rows = {s, info.PriceToY(info.YToPrice(e)), row(s + d * 0.236029032), row(s + d * 0.381924),
                                       row(s + d * 0.618), row(s + d / 0.618), row(s + d / 0.381924),
                                       row(s + d / 0.236029032), row(s + d / 0.145865941776)};
        const auto& labels = chart->DrawCentre.Object(1).DrawnLabels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const TRect& a = labels[i].rect;
            for (int y : rows)
                EXPECT_FALSE(y >= a.Top && y < a.Bottom) << "the line at " << y << " strikes " << labels[i].text.toStdString();
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const TRect& b = labels[j].rect;
                EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                    << labels[i].text.toStdString() << " on " << labels[j].text.toStdString();
            }
        }
        if (c.everyLabel) {
            int inside = 0;
            for (std::size_t level = 2; level < rows.size(); ++level)
                inside += rows[level] - 20 >= k.Top && rows[level] <= k.Bottom;
            EXPECT_EQ(int(labels.size()), 2 * inside);
        } else {
            EXPECT_FALSE(labels.empty()) << "the section shows some labels";
        }
        chart->DrawCentre.Object(1).DrawItem(0);
        EXPECT_EQ(image, plain) << "the second drawing erases the first";
    }
}

// The highest and lowest bar's figures ("←81.63") stand on the background: an average whose line
// runs through a figure's rows passes behind it, so no pixel of an average lies inside it. Scrolled
// through the history, the averages cross the figures' rows many times.
TEST_F(ChartFixture, NoAverageRunsThroughTheHighAndLowFigures) {
    int crossings = 0, marks = 0;
    for (int back = 0; back <= 600; back += 15) {
        chart->Model.ScrollOffset = -back;
        Paint();
        const auto& m = chart->Model;
        ASSERT_TRUE(m.Painted);
        for (const float price : {m.KLine.rangeHigh, m.KLine.rangeLow}) {
            const QString figure = QString::number(price, 'f', m.ThreeDecimals ? 3 : 2);
            const auto written = std::find_if(chart->WrittenTexts().begin(), chart->WrittenTexts().end(),
                                              [&](const auto& t) { return t.text == figure; });
            if (written == chart->WrittenTexts().end()) continue;
            ++marks;
            canvas.Font.Name = QStringLiteral("Verdana");
            canvas.Font.Size = 7;
            const TRect box{written->x, written->y, written->x + canvas.TextWidth(figure),
                            written->y + canvas.TextHeight(figure)};
            SCOPED_TRACE(testing::Message() << figure.toStdString() << " scrolled back " << back);
            for (std::size_t i = 0; i < 7; ++i) {
                const TPMA* ma = m.KLine.GetPriceMA(i);
                if (ma == nullptr || ma->Period() <= 1) continue;
                const auto& values = ma->Values();
                for (std::int64_t bar = std::max<std::int64_t>(m.FirstIndex, ma->Period()); bar <= m.LastIndex; ++bar) {
                    const int x = m.BarX(bar), y = m.PriceY(values[std::size_t(bar)]);
                    crossings += x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
                }
                EXPECT_EQ(Count(box, Rgb(32 + int(i))), 0) << "average " << i + 1;
            }
        }
    }
    EXPECT_GT(marks, 40);
    EXPECT_GT(crossings, 0) << "no average came near a figure";
}

TEST_F(ChartFixture, DeleteRemovesOnlyTheEarlierKindsSelection) {
    Paint();
    const auto& k = chart->Model.KLineRect;
    for (std::uint8_t tool : {dtLine, dtGann}) {
        chart->SetDrawTool(tool);
        chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 100);
        chart->MouseMove(nullptr, 0, k.Left + 300, k.Top + 200);
        chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + 200);
    }
    chart->DrawCentre.Object(0).SelectedItem = 0;
    chart->DrawCentre.Object(3).SelectedItem = 0;
    chart->DeleteSelectedDrawing();
    EXPECT_EQ(chart->DrawCentre.Object(0).ItemCount(), 0);
    EXPECT_EQ(chart->DrawCentre.Object(3).ItemCount(), 1);
}

TEST_F(ChartFixture, DrawingsArePerSecurityOnTheirDatesAndSurviveARestart) {
    Paint();
    const TRect k = chart->Model.KLineRect;
    chart->SetDrawTool(dtLine);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 100);
    chart->MouseMove(nullptr, 0, k.Left + 300, k.Top + 200);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + 200);
    const std::int64_t bar = chart->DrawInfo.XToBar(k.Left + 100);
    const std::uint32_t date = chart->Model.DateOf(bar);
    // Another security shows none of them; coming back shows them again.
    const std::int64_t other = world.First(common::kKindAShare, common::kMarketShenzhen);
    chart->SetSecurity(other);
    Paint();
    EXPECT_EQ(chart->DrawCentre.Object(0).ItemCount(), 0);
    chart->SetSecurity(share);
    Paint();
    ASSERT_EQ(chart->DrawCentre.Object(0).ItemCount(), 1);
    // Older bars put in front move the bar indexes, not the dates.
    auto dates = chart->DrawInfo.Dates;
    dates.insert(dates.begin(), {19000101u, 19000102u, 19000103u});
    chart->DrawInfo.Dates = dates;
    EXPECT_EQ(chart->DrawInfo.BarOf(chart->DrawInfo.AnchorOf(bar + 3)), bar + 3);
    EXPECT_EQ(chart->DrawInfo.Dates[std::size_t(chart->DrawInfo.BarOf(TBarAnchor{date, 0}))], date);
    // A new chart in the same root folder reads the drawings back.
    chart.reset();
    TKLineChartWorld restarted(VELMORA_TECHPARAM_FILE, world.root);
    THistoryGraph again(canvas, restarted.source, share);
    again.SetColors(colors);
    again.SetBoundsRect({0, 0, 999, 599});
    again.SetSecurity(share);
    again.Paint();
    EXPECT_EQ(again.DrawCentre.Object(0).ItemCount(), 1);
    std::string text;
    const int x = again.DrawInfo.AnchorToX(TBarAnchor{date, 0});
    again.DrawCentre.HitTest(x, again.DrawInfo.PriceToY(again.DrawInfo.YToPrice(k.Top + 100)), text);
    EXPECT_EQ(text, "rmStart");
}

TEST_F(ChartFixture, DamagedDrawingsFileLoadsNothing) {
    const auto file = platform::LocalPath("Data\\KLineDraw.dat");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string("VKDW\x01\0\0\0\xff\xff\xff\xff", 12);
    chart.reset();
    chart = std::make_unique<THistoryGraph>(canvas, world.source, share);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chart->DrawCentre.Object(i).GetRecordCount(), 0);
}

TEST_F(ChartFixture, TextToolKeys) {
    QWidget host;
    host.resize(1000, 600);
    chart->SetDrawingHostForm(&host);
    Paint();
    chart->SetDrawTool(dtText);
    const auto& k = chart->Model.KLineRect;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 100);
    QLineEdit* edit = DrawTextEditor(chart->DrawCentre);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 30);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(edit->isHidden()) << "Enter on an empty box keeps it open";
    EXPECT_EQ(chart->DrawCentre.Object(4).ItemCount(), 0);
    edit->setText(QStringLiteral("支撑位"));
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(chart->DrawCentre.Object(4).ItemCount(), 1);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, k.Left + 100, k.Top + 100);
    chart->SetDrawTool(dtText);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, k.Left + 300, k.Top + 100);
    edit = DrawTextEditor(chart->DrawCentre);
    edit->setText(QStringLiteral("x"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &escape);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(chart->DrawCentre.Object(4).ItemCount(), 1) << "Escape adds nothing";
}

}  // namespace

namespace {

using namespace velmora;

// Crowded columns drawn the short way give the very pixels of drawing every bar and segment.
TEST(KLineDenseColumns, SamePixelsAsDrawingEverything) {
    // The short way is taken for lines with more points than columns, which every trial has.
    std::mt19937 random(7);
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<TPoint> points;
        std::vector<std::array<int, 3>> lines;  // x, y1, y2
        int y = 100;
        const int perColumn = trial % 8 + 1;
        for (int i = 0; i < 1500; ++i) {
            y = std::clamp(y + int(random() % 21) - 10, 0, 199);
            // Up to eight points a column, and in the last trials lines that stride over columns.
            points.push_back({trial < 9 ? 3 + i / perColumn : 3 + i * (trial - 8) / 4, y});
            lines.push_back({3 + i / perColumn, int(random() % 200), int(random() % 200)});
        }
        std::vector<TPoint> crossing = points, alone = points;
        for (auto& p : crossing) p.Y = 199 - p.Y;
        for (auto& p : alone) p.Y = (p.Y * 7) % 200;
        std::vector<TPoint> dotted = points;
        for (auto& p : dotted) p.Y = (p.Y * 3 + 50) % 200;
        QImage plain(1200, 200, QImage::Format_RGB32), dense(1200, 200, QImage::Format_RGB32);
        plain.fill(Qt::black);
        dense.fill(Qt::black);
        {
            TCanvas canvas;
            TCanvasScope scope(canvas, plain);
            for (std::size_t i = 0; i < lines.size(); ++i)
                DrawVLine(canvas, lines[i][0], lines[i][1], lines[i][2], i % 2 ? clRed : clAqua);
            canvas.Pen = TPen{clYellow, 1, psSolid, pmCopy};
            canvas.Polyline(points);
            canvas.Pen.Color = clFuchsia;
            canvas.Polyline(crossing);
            canvas.Pen.Color = clLime;
            canvas.Polyline(alone);
            canvas.Brush.Style = bsClear;
            canvas.Pen = TPen{clRed, 1, trial % 2 ? psDot : psDash, pmCopy};
            canvas.Polyline(dotted);
        }
        {
            TCanvas canvas;
            TCanvasScope scope(canvas, dense);
            {
                charts::TColumnLines columns(canvas);
                for (std::size_t i = 0; i < lines.size(); ++i) columns.Add(lines[i][0], lines[i][1], lines[i][2], i % 2 ? clRed : clAqua);
            }
            // Two lines in one layer, the later one winning where they cross; a third on its own.
            charts::TFillBatch layer(canvas, true);
            canvas.Pen = TPen{clYellow, 1, psSolid, pmCopy};
            charts::DenseSolidPolyline(canvas, points, &layer);
            canvas.Pen.Color = clFuchsia;
            charts::DenseSolidPolyline(canvas, crossing, &layer);
            layer.Draw();
            canvas.Pen.Color = clLime;
            charts::DenseSolidPolyline(canvas, alone);
            canvas.Brush.Style = bsClear;
            canvas.Pen = TPen{clRed, 1, trial % 2 ? psDot : psDash, pmCopy};
            charts::DenseSolidPolyline(canvas, dotted);
        }
        EXPECT_EQ(plain, dense) << "trial " << trial;
    }
}

}  // namespace

namespace {

using namespace velmora;
using namespace velmora::charts;

struct ChipFixture : ChartFixture {};

TEST_F(ChipFixture, ChipsSplitAtTheCursorPriceAndTheShareBoxFlipsNearTheRightEdge) {
    auto& m = chart->Model;
    m.ShowChip = true;
    Paint();
    // Without a cursor the chips of the visible bars stand at the pane's right edge in entry 46.
    EXPECT_GT(Count({m.KLineRect.Right - 200, m.KLineRect.Top, m.KLineRect.Right, m.KLineRect.Bottom}, Rgb(46)), 100);
    // With the cursor following the mouse the levels from the cursor price up change colour.
    const int x = m.BarX(m.LastIndex - 5);
    const int y = (m.KLineRect.Top + m.KLineRect.Bottom) / 2;
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x, y);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x, y);
    chart->MouseMove(nullptr, 0, x, y);
    Paint();
    EXPECT_GT(m.ChipAbove, 0);
    EXPECT_GT(m.ChipBelow, 0);
    EXPECT_NEAR(m.CursorPrice, m.PriceAtY(y), 1e-6);
    // The share box stands left of a cursor within 56 px of the pane's right edge, in entry 0.
    ASSERT_LT(x, m.KLineRect.Right - 0);
    ASSERT_GT(x, m.KLineRect.Right - 56);
    EXPECT_EQ(image.pixel(x - 20, y), Rgb(0));
    EXPECT_EQ(image.pixel(x - 42, y - 13), Rgb(59)) << "dotted edge of the box left of the cursor";
}

// Near the price pane's top and bottom the share box moves in to stay inside the pane (below lie
// the volume pane's labels), its two figures whole and clear of the cursor's line.
TEST_F(ChipFixture, TheShareBoxStaysInsideThePricePaneWithItsFiguresClearOfTheLine) {
    auto& m = chart->Model;
    m.ShowChip = true;
    Paint();
    const auto k = m.KLineRect;
    const int x = m.BarX(m.LastIndex - 60);
    const QRect below(x + 1, k.Bottom + 1, 46, 14);  // under the box, right of the cursor's line
    const QImage plain = image.copy(below);
    chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, x, k.Top + 40);
    chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, x, k.Top + 40);
    for (const int y : {k.Top + 40, k.Top + 8, k.Top + 12, k.Bottom - 12, k.Bottom - 6, k.Bottom - 1}) {
        SCOPED_TRACE(y - k.Top);
        chart->MouseMove(nullptr, 0, x, y);
        Paint();
        ASSERT_TRUE(m.CursorFollowsMouse);
        ASSERT_GT(m.ChipAbove + m.ChipBelow, 0);
        EXPECT_TRUE(image.copy(below) == plain) << "the box reaches below the price pane";
        // The box's dotted right edge: its rows inside the pane, 26 apart.
        int top = -1, bottom = -1;
        for (int row = k.Top - 20; row <= k.Bottom + 20; ++row)
            if (image.pixel(x + 44, row) == Rgb(59)) {
                if (top < 0) top = row;
                bottom = row;
            }
        EXPECT_GT(top, k.Top) << "the box reaches above the price pane";
        EXPECT_LE(bottom, k.Bottom);
        EXPECT_EQ(bottom - top, 25);
        // Both figures drawn inside the box, and no dot of the cursor's line between its edges.
        EXPECT_GT(Count({x + 3, top + 1, x + 44, (top + bottom) / 2}, Rgb(14)), 5) << "the share above";
        EXPECT_GT(Count({x + 3, (top + bottom) / 2, x + 44, bottom}, Rgb(16)), 5) << "the share below";
        if (y > top && y < bottom && y != (top + bottom + 1) / 2)
            EXPECT_EQ(Count({x + 3, y, x + 44, y + 1}, Rgb(59)), 0) << "the line crosses the figures";
    }
}

}  // namespace

namespace {

using namespace velmora;
using namespace velmora::charts;

struct MineFixture : ChartFixture {};

TEST_F(MineFixture, InformationMineDiamondsStackOnOneDateAndAreHit) {
    auto& m = chart->Model;
    Paint();
    const std::uint32_t ymd = m.DateOf(m.LastIndex - 30);
    // Days since 1899-12-30 of that date.
    const auto days = (TTimeUtil::YmdToDate(std::int32_t(ymd)) - std::chrono::sys_days(std::chrono::year{1899} / 12 / 30)).count();
    world.source.newsMine[share] = {{9, double(days) + 0.4, "a", ""}, {9, double(days) + 0.6, "b", ""}};
    Paint();
    const int x = m.BarX(m.LastIndex - 30), t = m.KLineRect.Top;
    EXPECT_NE(image.pixel(x, t + 4), Rgb(83)) << "nothing without the profile switch";
    world.source.SetProfileFlag("ShowNewsMine", true);
    Paint();
    EXPECT_EQ(image.pixel(x, t + 4), Rgb(83));
    EXPECT_EQ(image.pixel(x, t + 8), Rgb(83)) << "the second item's diamond 3 px lower";
    int index = -1;
    ASSERT_TRUE(chart->HitInfoMineMarker(x + 2, t + 5, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(chart->HitInfoMineMarker(x + 2, t + 12, index));
}

}  // namespace

namespace {

using namespace velmora;
using namespace velmora::charts;

// A share listed a few weeks ago: 38 day bars, with the Level-2 inner and outer volumes that
// `series` gives for them.
class FewBarsSource : public TSimKLineSource {
public:
    using TSimKLineSource::TSimKLineSource;
    std::vector<TInner_Outter> series;
    THisData2 bars = chartstest::LongFixture(38);
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override {
        TSimKLineSource::GetStockData(period, out, code);
        out.bars = bars;
        out.innerOuter.Replace(series);
    }
};

struct FewBarsFixture : ChartFixture {
    FewBarsSource few{world.day};

    // A fresh chart of the share showing `indicator`, painted.
    void Show(const char* indicator, const std::function<TInner_Outter(int)>& day) {
        few.series.clear();
        for (int k = 0; k < 38; ++k) few.series.push_back(day(k));
        chart = std::make_unique<THistoryGraph>(canvas, few, share);
        chart->SetColors(colors);
        chart->SetBoundsRect({0, 0, 999, 599});
        chart->SetTechName(indicator);
        chart->SetSecurity(share);
        Paint();
        ASSERT_TRUE(chart->Model.Painted);
    }
};

// Level-2 sticks of values that all lie on one side of zero, however small, stand between their
// values and the pane's edge; zeros (of either sign) draw nothing tall. Nothing of the sticks'
// colours reaches the volume or price panes above the pane, nor the dates below it.
TEST_F(FewBarsFixture, LevelTwoSticksStayInsideTheirPane) {
    const struct Case {
        const char* what;
        const char* indicator;
        std::function<TInner_Outter(int)> day;
        bool drawn;
    } cases[] = {
        {"tiny negative ratios", "LBSB", [](int k) { return TInner_Outter{k, 48.0f + float(k % 3), 52}; }, true},
        {"tiny positive ratios", "LBSB", [](int k) { return TInner_Outter{k, 52.0f + float(k % 3), 48}; }, true},
        {"zeros and negative zeros", "LBSB", [](int k) { return TInner_Outter{k, k % 2 ? -0.0f : 0.0f, 0}; }, false},
        {"volumes on every bar", "BVSV", [](int k) { return TInner_Outter{k, 100.0f + float(k % 4), 120.0f + float(k % 5)}; }, true},
    };
    const auto noSticks = [](int k) { return TInner_Outter{k, 0, 0}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.indicator, noSticks);
        const QImage before = image.copy();
        Show(c.indicator, c.day);
        const auto& t = chart->Model.TechRect;
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = t.Left; x <= t.Right; ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == before.pixel(x, y) || (p != Rgb(14) && p != Rgb(16))) continue;
                (y >= t.Top && y <= t.Bottom ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0);
        if (c.drawn) EXPECT_GT(inside, 38) << "the sticks show";
        else EXPECT_EQ(inside, 0) << "zeros draw flat";
    }
}

// MACD of a share with 38 day bars, falling for four weeks, then rallying: DIF is drawn from the
// 26th bar, DEA and the bars from the 35th. The pane's scale holds every value it draws (DIF's
// lowest, early, value included: no flat run along the pane's bottom edge), and the cursor on a
// bar where DIF alone is defined shows DIF's value, on a later bar all three.
TEST_F(FewBarsFixture, AShortHistorysMacdDrawsItsDefinedValuesInsideItsScaleWithTheirValues) {
    std::vector<chartstest::Bar> path;
    const auto days = chartstest::TradingDays(38);
    for (int k = 0; k < 38; ++k) {
        const float close = k < 30 ? 25.0f - 0.0625f * float(k) : 23.125f + 0.375f * float(k - 29);
        path.push_back({days[std::size_t(k)], close, close + 0.125f, close - 0.125f, close, close * 1000, 1000});
    }
    few.bars = chartstest::MakeBars(path);
    Show("MACD", [](int k) { return TInner_Outter{k, 0, 0}; });
    const auto& m = chart->Model;
    const TTechValue& v = m.KLine.GetTechValues();
    ASSERT_EQ(v.size(), 3u);
    const std::int64_t difFrom = m.LegendWarmup(0), allFrom = m.LegendWarmup();
    ASSERT_EQ(difFrom, 26);
    ASSERT_EQ(allFrom, 35);
    ASSERT_EQ(m.FirstIndex, 0);
    float early = 1e9f, late = 1e9f;
    for (std::int64_t i = difFrom; i <= m.LastIndex; ++i) (i < allFrom ? early : late) = std::min(i < allFrom ? early : late, v[0][std::size_t(i)]);
    ASSERT_LT(early, late) << "the fixture's DIF is lowest before DEA starts";
    // The scale's five labels right of the pane, top down, a fifth of the pane apart: the first at
    // its top edge, the bottom edge a step below the last.
    const TRect& t = m.TechRect;
    std::vector<double> labels;
    for (const auto& w : chart->WrittenTexts())
        if (w.x == t.Right + 2 && w.y >= t.Top - 4 && w.y <= t.Bottom) labels.push_back(w.text.toDouble());
    ASSERT_EQ(labels.size(), 5u);
    const double top = labels.front(), bottom = labels.back() - (labels.front() - labels.back()) / 4;
    for (std::size_t line = 0; line < 3; ++line)
        for (std::int64_t i = m.LegendWarmup(line); i <= m.LastIndex; ++i) {
            EXPECT_GE(v[line][std::size_t(i)], bottom - 0.01) << "line " << line << " bar " << i;
            EXPECT_LE(v[line][std::size_t(i)], top + 0.01) << "line " << line << " bar " << i;
        }
    // DIF's colour along the pane's bottom row: where its lowest value touches, not a flat run.
    const int pitch = std::max(1, int(m.BarPitch / 8));
    int along = 0;
    for (int x = t.Left; x <= t.Right; ++x) along += image.pixel(x, m.TechY(m.TechMin)) == Rgb(39);
    EXPECT_LE(along, 2 * pitch) << "DIF runs along the bottom edge";

    const auto legend = [&](std::int64_t bar) {
        const int y = (m.KLineRect.Top + m.KLineRect.Bottom) / 2;
        chart->MouseDown(nullptr, TMouseButton::mbLeft, 0, m.BarX(bar), y);
        chart->MouseUp(nullptr, TMouseButton::mbLeft, 0, m.BarX(bar), y);
        EXPECT_EQ(m.CursorIndex, bar);
        Paint();
        QStringList shown;
        for (const auto& w : chart->WrittenTexts())
            if (w.y == t.Top - 13) shown << w.text;
        return shown.join(' ').toStdString();
    };
    const auto value = [&](std::size_t line, std::int64_t bar) {
        return QString::number(double(v[line][std::size_t(bar)]), 'f', 2).toStdString();
    };
    EXPECT_EQ(legend(30), "DIF: " + value(0, 30));
    EXPECT_EQ(legend(37), "DIF: " + value(0, 37) + " DEA: " + value(1, 37) + " MACD: " + value(2, 37));
    EXPECT_EQ(legend(20), "");
}

}  // namespace
