// The price-distribution profile chart: letters of periods packed along price rows, in four groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quote/panels/Canvas.h"

namespace velmora {

namespace charts {
class TBaseKLine;
}
using charts::TBaseKLine;

struct TSiDuBar {
    std::int32_t date = 0;
    float close = 0, open = 0, high = 0, low = 0;
};

struct TSiDuSign {
    std::uint8_t letter = 0;
    bool shown = false;
    int x = -1, y = -1;
    TColor color = clGray;
    int period = 0;  // which period the letter stands for
};

struct TSiDuGroup {
    std::vector<std::vector<TSiDuSign>> columns;
    int firstColumn = 0, lastColumn = -1;
    int firstLetter = 0, lastLetter = 0;
    int captionX = 0;
    QString caption;
};

// The letter of period p: A, B, ... up to code 254, then codes 33 to 64.
std::uint8_t PeriodLetter(int period);
QString LetterText(std::uint8_t letter);

class TSiDuDraw {
public:
    static constexpr int kPeriodCap = 222;
    static constexpr TColor kAxisColor = 0x00FAF213;
    static constexpr TColor kRiseColor = 0x000A13D5;
    static constexpr TColor kFallColor = 0x0048DC1E;
    static constexpr TColor kCloseColor = 0x00B622C6;
    static constexpr TColor kOpenColor = 0x00BE0000;

    explicit TSiDuDraw(TCanvas& canvas) : canvas_(&canvas) {}
    void SetCanvas(TCanvas& canvas) { canvas_ = &canvas; }

    // Copies the series' bars and its current range values.
    void LoadBars(const TBaseKLine& series);
    void LoadBars(std::vector<TSiDuBar> bars, float highest, float lowest);
    void ComputeRange(int first, int last);
    // The periods cover the bars first..last - 1; the price range also takes the bar at last.
    void SetRange(int first, int last, float step, int barsPerLetter);
    void SetBounds(const TRect& rect);
    void Draw();

    // What the drawing decided, for the dialog and the tests.
    const std::vector<TSiDuBar>& Bars() const { return bars_; }
    int BarCount() const { return static_cast<int>(bars_.size()); }
    float Highest() const { return highest_; }
    float Lowest() const { return lowest_; }
    int Rows() const { return rows_; }
    float Step() const { return step_; }
    int Periods() const { return periods_; }
    int FirstBar() const { return firstBar_; }
    int LastBar() const { return lastBar_; }
    int LeftMargin() const { return leftMargin_; }
    int RowHeight() const { return rowHeight_; }
    int GridBottom() const { return gridBottom_; }
    int LetterWidth() const { return letterWidth_; }
    int DrawPasses() const { return passes_; }
    // True when the rows do not fit the pixel rows: only background and frame are drawn.
    bool TooManyRows() const { return rows_ > 0 && rowHeight_ < 1; }
    const std::vector<std::vector<TSiDuSign>>& Grid() const { return grid_; }
    const std::vector<TSiDuGroup>& Groups() const { return groups_; }
    int Row(float price) const;

private:
    void Lay();
    void DrawBackground();
    void DrawFrame();
    void BuildGrid();
    void BuildSigns();
    void DrawPriceAxis();
    void LayoutGroups();
    void DrawLetters();
    int FontSize() const;
    void Show(int period, int lowRow, int highRow, TColor color);

    TCanvas* canvas_;
    TRect rect_{};
    int width_ = 0, height_ = 0;
    bool relayout_ = false;
    int leftMargin_ = 60;
    float topPrice_ = 0, bottomPrice_ = 0;
    int rows_ = 0;
    float step_ = 0;
    int gridTop_ = 0, gridBottom_ = 0, rowHeight_ = 0, letterWidth_ = 0;
    float requestedStep_ = 0;
    int barsPerLetter_ = 1;
    int firstBar_ = 0, lastBar_ = -1;
    std::vector<TSiDuGroup> groups_ = std::vector<TSiDuGroup>(4);
    int barCount_ = 0, periods_ = 0;
    std::vector<std::vector<TSiDuSign>> grid_;
    std::vector<TSiDuBar> bars_;
    float highest_ = 0, lowest_ = 0;
    int passes_ = 0;
};

}  // namespace velmora
