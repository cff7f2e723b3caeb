// The chart folder's pictures, drawn offscreen from the sample market.
#include "tools/pictures/ChartPictures.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>

#include "common/InnerCode.h"
#include "platform/Paths.h"
#include "quote/charts/grid/HubMultiGraphSource.h"
#include "quote/charts/grid/MultiGraph.h"
#include "quote/charts/boxcharts/BoxChartForms.h"
#include "quote/charts/technical/BaseKLine.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/pictures/PictureFile.h"

namespace velmora {
namespace {

// Fills charts with sample market data and saves what they draw as pictures. The grid function
// writes minute points into the hub's tables and then paints one graph at two cell counts; the box
// chart function builds a day bar series and grabs two forms that show it. Each works from the
// first Shanghai A share and returns false before drawing when there is none.
class TNoCommands final : public ICommandSink {
public:
    bool Execute(const TCommand&) override { return false; }
};

// Today's minute points of the sample day in the record's form: per-minute amount and volume.
TL2LocadMinuteList MinutesOf(const sim::MarketDay& day, const sim::SampleSecurity& security) {
    const float lot = sim::MarketDay::LotSize(security.kind);
    std::vector<TL2LocadMinuteData> points;
    float amount = 0, lots = 0;
    for (const sim::MarketDay::Point& p : day.Minutes(security)) {
        // The average price is amount over shares: an amount of 10000 over 10 lots of 100 gives
        // 10. Until something has traded the price stands in, which avoids dividing by zero.
        const float average = p.cumLots > 0 ? p.cumAmount / (p.cumLots * lot) : p.price;
        // The day's figures are cumulative, so each point takes the difference from the one
        // before: 10 lots, then 15, gives 500 shares for the second minute at 100 a lot.
        points.push_back({p.price, average, p.cumAmount - amount, (p.cumLots - lots) * lot});
        amount = p.cumAmount;
        lots = p.cumLots;
    }
    return TL2LocadMinuteList(std::move(points));
}

}  // namespace

bool RenderGridPictures(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day,
                        const QString& folder) {
    const sim::SampleSecurity* first = nullptr;
    for (const sim::SampleSecurity& s : market.Securities()) {
        if (s.market == common::kMarketShanghai && s.kind == common::kKindAShare) {
            first = &s;
            break;
        }
    }
    if (!first) return false;
    hub.Browse().SetCurrentSecurity(first->InnerCode());
    {
        // The lock covers all the table writes and is released at the end of this block, before
        // the grid is built.
        auto lock = hub.Tables().Lock();
        for (const sim::SampleSecurity& s : market.Securities()) {
            const int at = hub.Tables().FindSecurity(s.InnerCode());
            // A negative position means the tables do not hold the security; it is skipped, as are
            // indexes.
            if (at >= 0 && !hub.Tables().IsIndex(s.InnerCode())) hub.Tables().StockAt(at).minutes = MinutesOf(day, s);
        }
    }
    THubMultiGraphSource source(hub);
    TNoCommands commands;
    TMultiGraph graph(source, commands);
    graph.LoadListAt(first->InnerCode());
    const ColorBlock colors = TColorTheme::Scheme(0);
    bool ok = true;
    for (const auto& [cells, name] : {std::pair{16, "multi-graph-16"}, std::pair{4, "multi-graph-4"}}) {
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(Qt::black);
        TCanvas canvas;
        {
            TCanvasScope scope(canvas, image);
            graph.SetClientSize(image.width(), image.height());
            graph.SetCellsPerPage(cells);
            graph.Paint(canvas, colors);
        }
        // The save stands left of the && so that it still runs after an earlier picture failed.
        ok = SavePicture(image, folder, name) && ok;
    }
    return ok;
}

bool RenderBoxChartPictures(const sim::SampleMarket& market, const sim::MarketDay& day, const QString& folder) {
    // Every bar series reads the installation's indicator parameters.
    std::error_code ignored;
    // This has to happen before the series below is created. With the error code passed in, a
    // failed copy neither throws nor ends the function.
    std::filesystem::copy_file(VELMORA_TECHPARAM_FILE, platform::LocalPath("System") / "techparam.cfg",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    const sim::SampleSecurity* share = nullptr;
    for (const sim::SampleSecurity& s : market.Securities()) {
        if (s.market == common::kMarketShanghai && s.kind == common::kKindAShare) {
            share = &s;
            break;
        }
    }
    if (!share) return false;
    std::vector<std::uint32_t> dates;
    std::vector<float> open, high, low, close, amount, volume;
    for (const sim::MarketDay::Bar& bar : day.DayBars(*share)) {
        dates.push_back(static_cast<std::uint32_t>(bar.date));
        open.push_back(bar.open), high.push_back(bar.high), low.push_back(bar.low), close.push_back(bar.close);
        // Volume is kept in shares: 25 lots become 2500.
        amount.push_back(bar.amount), volume.push_back(bar.lots * 100);
    }
    THisData2 bars;
    bars.dates.Replace(dates), bars.open.Replace(open), bars.high.Replace(high), bars.low.Replace(low);
    bars.close.Replace(close), bars.amount.Replace(amount), bars.volume.Replace(volume);
    charts::TBaseKLine series;
    series.SetHistory(bars);
    const int last = static_cast<int>(series.GetBarCount()) - 1;
    // At least 121 bars are needed. With exactly 121, last is 120 and first is 1, so the window
    // holds 120 bars; an empty series gives last = -1 and also ends here.
    if (last < 120) return false;
    const int first = last - 119;
    series.CalcVisibleRange(first, last);
    bool ok = true;
    {
        TOXGraphForm form;
        form.codeText = share->code;
        form.name = share->nameGb;
        form.ShowChart(series, first, last, 120);
        form.show();
        // Handles the events that showing the form has queued, so that it is laid out before it is
        // grabbed.
        QApplication::processEvents();
        ok = SavePicture(form.grab().toImage(), folder, "point-figure-chart") && ok;
    }
    {
        // The first form is already destroyed here; this one shows the same series over the same
        // 120 bars.
        TSiDuGraphForm form;
        form.codeText = share->code;
        form.name = share->nameGb;
        form.ShowChart(series, first, last, 120);
        form.show();
        QApplication::processEvents();
        ok = SavePicture(form.grab().toImage(), folder, "profile-chart") && ok;
    }
    return ok;
}

}  // namespace velmora
