// One panel of the composite ranking: a titled list of at most ten securities of one ranking kind.
#pragma once

#include <QString>
#include <cstdint>

#include "quote/lists/ranking/RankingHub.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"

namespace velmora {

// The texts and colours of a ranking kind (1-12).
struct TRankingKind {
    const char* title;  // with %1 for the number of shown rows
    double divisor;
    enum TValueFormat { Percent, Plain, HundredMillions } format;
    enum TValueColour { BySign, Neutral, AsPrice } colour;
};
const TRankingKind& RankingKind(int kind);  // kinds outside 1-12 read as kind 1
QString RankingTitle(int kind, int rows);
QString RankingValueText(int kind, float value);  // "--" for 0 or a value that is not a number
QString RankingPriceText(float price, int codeTableClass);

// The panel's menu items, by tag.
enum TRankingMenuTag { kMenuKLine = 1100, kMenuMinute = 1200, kMenuOwnStock = 1300, kMenuBoards = 1400, kMenuSwitch = 1500 };

// Paints on the window's canvas inside its box; holds its kind, rows, selection and focus.
class TDrawMarketRanking {
public:
    static constexpr int kMaxRows = kRankingRows;

    void SetKind(int kind) { kind_ = kind >= 1 && kind <= kRankingKinds ? kind : kind_; }
    int Kind() const { return kind_; }
    void SetBounds(int left, int top, int width, int height);
    TRect Box() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetPage(int page) { page_ = page; }
    int Page() const { return page_; }
    void SetWideLayout(bool wide) { wide_ = wide; }
    bool WideLayout() const { return wide_; }
    void SetFocused(bool focused) { focused_ = focused; }
    bool Focused() const { return focused_; }
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row) { selectedRow_ = row; }
    int Rows() const { return rows_; }
    int RowHeight() const { return rowHeight_; }
    TRect ListRect() const { return listRect_; }
    QString Title() const { return title_; }

    // Lays out the title and the rows, then draws them from `page` with `colors`.
    void Paint(TCanvas& canvas, const TRankingPage& page, const IRankingHub& hub, const ColorBlock& colors);
    // Up and Down move the selection around the shown rows; true when the key was one of them.
    bool KeyDown(std::uint16_t key);
    void SelectRowAt(int y);
    // The inner code of the selected entry of this panel's kind on `page`; 0 without one.
    std::int64_t SelectedCode(const TRankingPage& page) const;

private:
    void Layout(TCanvas& canvas);
    void PaintTitle(TCanvas& canvas, const ColorBlock& colors);
    void PaintRows(TCanvas& canvas, const TRankingPage& page, const IRankingHub& hub, const ColorBlock& colors);

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int kind_ = 1;
    int page_ = 0;
    bool wide_ = false;
    bool focused_ = false;
    int selectedRow_ = 0;
    int rows_ = 1;
    int rowHeight_ = 1;
    TRect titleRect_{};
    TRect listRect_{};
    QString title_;
};

}  // namespace velmora
