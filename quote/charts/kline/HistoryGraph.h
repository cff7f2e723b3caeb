// The K-line chart: bars of one security with moving averages, volume and an indicator pane, the
// superposed market index, ex-rights and information-mine markers, chips, zigzag, the cursor with
// its data tip, a selected region with its statistics, pop-up menus and the user's drawings.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quote/charts/kline/DrawObjects.h"
#include "quote/charts/kline/KLineModel.h"
#include "quote/panels/BaseGraph.h"
#include "quote/panels/CommandSink.h"

class QAction;

namespace velmora::charts {

class TColumnLines;

// The command a menu tag of the chart's pop-up menus hands up, without the security, the
// indicator's name or the caption it takes from the chart; none for the tags the chart carries out
// itself (the zigzag and Z-line switches) and for unknown tags.
std::optional<TCommand> MenuCommandForTag(int tag);

class THistoryGraph : public TBaseGraph {
public:
    THistoryGraph(TCanvas& canvas, IKLineSource& source, std::int64_t key);
    ~THistoryGraph() override;

    TKLineModel Model;
    TKLineDrawInfoObj DrawInfo;
    TDrawCenter DrawCentre;

    std::int16_t CursorShape = 0;
    bool MineHover = false;
    bool RepaintWanted = false;
    int MouseX = 0, MouseY = 0, DragDX = 0, DragDY = 0, DownX = 0, DownY = 0;
    TPoint DataTipPos{550, 270};
    TPoint RegionBoxPos{550, 270};
    int DataTipWidth = 120;
    static constexpr int kDataTipHeight = 175;
    static constexpr int kRegionBoxWidth = 220;
    static constexpr int kRegionBoxHeight = 161;

    // Where the menus' commands go, each followed by a repaint of the chart (nowhere while unset).
    ICommandSink* Commands = nullptr;
    // The history intraday window for a day with the close before it.
    std::function<void(std::uint32_t date, std::int64_t key, float prevClose)> OnOpenDayMinutes;

    // TBaseGraph
    void LoadData() override;
    void SetSecurity(std::int64_t key) override;
    void SetTechName(const QString& name) override;
    void Paint() override;
    void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(QWidget* sender, TShiftState shift, int x, int y) override;
    void MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick(QWidget*, int, int) override {}

    void ResetChart();
    std::uint8_t GetDrawTool() const { return DrawCentre.Tool; }
    void SetDrawTool(std::uint8_t tool) { DrawCentre.Tool = tool; }
    void SetDrawingHostForm(QWidget* form) { DrawCentre.SetTextHost(form); }
    void DeleteSelectedDrawing() { DrawCentre.DeleteSelected(); }
    void OpenCursorBarMinutes();

    // Hit tests the host also uses.
    bool HitDataTip(int x, int y) const;
    bool HitRegionBox(int x, int y) const;
    bool HitPaneSplit(int y);
    bool HitIndicatorTitle(int x, int y, std::string& name) const;
    bool HitQuanMarker(int x, int y, int& index) const;
    bool HitInfoMineMarker(int x, int y, int& index) const;

    void BuildPopupMenus();
    void RefreshPopupMenu();
    void PopupMenuClick(QAction* item);
    QMenu& TechMenu() const { return *techMenu_; }

    // The ex-rights tip's rectangle at the cursor bar (empty when none shows).
    TRect QuanTipRect() const;

    // Every text the last paint wrote, in order, at the top-left corner it was written at (for
    // the tests and the pictures).
    struct TWrittenText {
        QString text;
        int x = 0, y = 0;
    };
    const std::vector<TWrittenText>& WrittenTexts() const { return written_; }

private:
    void SyncDrawInfo();
    TColor C(int entry) const { return colors_[std::size_t(entry)]; }
    void Write(int x, int y, const QString& text);
    void SetFont(const char* name, int size, TColor color, TFontStyles style = 0);
    QString PriceText(double value) const;

    void DrawFrame();
    void DrawTitle();
    void DrawPriceAxis();
    void DrawVolumeAxis();
    void DrawDateAxis();
    void DrawRangeTitle();
    void DrawStartDate();
    void DrawMainPane();
    void DrawSuperposedLine();
    void DrawCandles();
    void DrawAmericanBars(bool closeLine);
    void DrawVolumeBar(std::int64_t i, bool rising, TColumnLines* thin);
    void DrawExtremeMarks(std::int64_t highBar, std::int64_t lowBar, float low, float high);
    void DrawMALines();
    void DrawQuanMarks();
    void DrawInfoMineMarks(bool hover);
    void DrawChipDistribution();
    void DrawZigZag(bool zigzag, bool channels);
    void DrawTechPane();
    void DrawTechAxis(const std::string& kind);
    void DrawLegends(std::int64_t index);
    void DrawCursor();
    void DrawDataTip();
    void DrawQuanTip();
    void DrawRegionBounds();
    void DrawRegionStats();
    void DrawSplitLine();
    void DrawBox(int x, int y, int w, int h, TColor fill);

    // Indicator pane primitives.
    void Curve(const TTechValue& v, std::size_t r, std::int64_t s, bool dotted = false, bool inverted = false);
    void ZeroLine(TColor color);
    void Sticks(const TTechValue& v, std::size_t r, std::int64_t s);
    // The bars' candles and bars in the indicator pane, under an indicator drawn over them.
    void TechCandles();
    void TechBars();
    void SarDots(const TTechValue& v, std::int64_t s);
    void TwrBoxes(const TTechValue& v);

    std::vector<TPoint> points_, scratch_;  // scratch polylines
    std::unique_ptr<QMenu> techMenu_;
    std::vector<TWrittenText> written_;
    bool buttonHeld_ = false;
};

}  // namespace velmora::charts
