// Pictures of the K-line chart against the sample market's day and 5-minute bars.
#include "tools/pictures/KLinePictures.h"

#include <QImage>
#include <cstdio>

#include "quote/charts/kline/HistoryGraph.h"
#include "quote/panels/ColorTheme.h"
#include "tools/pictures/KLineChartSupport.h"
#include "tools/pictures/PictureFile.h"

namespace velmora {

using namespace charts;

namespace {

struct TChartPicture {
    const char* name;
    void (*setUp)(THistoryGraph& chart, TKLineChartWorld& world);
};

}  // namespace

bool RenderKLineCharts(const QString& folder) {
    const std::filesystem::path previousRoot = platform::RootFolder();
    TKLineChartWorld world(VELMORA_TECHPARAM_FILE);
    const std::int64_t share = world.First(common::kKindAShare, common::kMarketShanghai);
    const TChartPicture pictures[] = {
        // Day bars with the moving averages of group 1, volume and MACD, the cursor and its data tip.
        {"kline-day-macd",
         [](THistoryGraph& chart, TKLineChartWorld&) {
             chart.Model.CursorShown = true;
             chart.Paint();
             chart.Model.CursorIndex = chart.Model.LastIndex - 25;
         }},
        // Weekly bars with the Shanghai composite superposed and KDJ.
        {"kline-week-index",
         [](THistoryGraph& chart, TKLineChartWorld&) {
             chart.Model.SetPeriod(kPeriodWeek);
             chart.Model.IndexSuperposed = true;
             chart.Model.ZoomLevel = 17;
             chart.SetTechName("KDJ");
         }},
        // 5-minute bars of the last days, American bars, RSI.
        {"kline-5-minute",
         [](THistoryGraph& chart, TKLineChartWorld&) {
             chart.Model.SetPeriod(kPeriodMin5);
             chart.Model.BarStyle = 1;
             chart.Model.ZoomLevel = 18;
             chart.SetTechName("RSI");
         }},
        // User drawings: a line, a golden section and a Gann fan, over 200 days with zigzag and a region.
        {"kline-drawings",
         [](THistoryGraph& chart, TKLineChartWorld& world) {
             world.source.SetProfileFlag("ShowZigZag", true);
             chart.Model.Layout = 3;
             chart.Model.ZoomLevel = 13;
             chart.SetTechName("DMI");
             chart.Paint();
             const TRect k = chart.Model.KLineRect;
             auto gesture = [&](std::uint8_t tool, int x1, int y1, int x2, int y2) {
                 chart.SetDrawTool(tool);
                 chart.MouseDown(nullptr, TMouseButton::mbLeft, 0, x1, y1);
                 chart.MouseMove(nullptr, 0, x2, y2);
                 chart.MouseUp(nullptr, TMouseButton::mbLeft, 0, x2, y2);
             };
             gesture(dtLine, k.Left + 60, k.Bottom - 60, k.Right - 80, k.Top + 60);
             gesture(dtGolden, k.Left + 300, k.Top + 40, k.Left + 300, k.Top + 140);
             gesture(dtGann, k.Left + 420, k.Bottom - 40, k.Left + 620, k.Top + 120);
             chart.SetDrawTool(dtNone);
         }},
    };
    bool ok = true;
    const ColorBlock colors = TColorTheme::Scheme(0);
    for (const auto& picture : pictures) {
        QImage image(1000, 600, QImage::Format_RGB32);
        TCanvas canvas;
        TCanvasScope scope(canvas, image);
        THistoryGraph chart(canvas, world.source, share);
        chart.DrawCentre.ClearAll();
        chart.SetColors(colors);
        chart.SetBoundsRect({0, 0, 999, 599});
        chart.SetTechName("MACD");
        chart.SetSecurity(share);
        picture.setUp(chart, world);
        chart.Paint();
        ok = SavePicture(image, folder, picture.name) && ok;
    }
    std::error_code ec;
    std::filesystem::remove_all(world.root, ec);
    platform::SetRootFolder(previousRoot);
    return ok;
}

}  // namespace velmora
