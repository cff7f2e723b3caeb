// The key financial indicators page: 47 indicators of a report in eight lists, their history and share pop-ups.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;

namespace corvane {

class TPageChart;
class TDateCombo;
class TF10ListView;
class TNotePanel;

enum class TIndicatorFormat : std::uint8_t {
    PerShare,  // "%-.2n", a zero shows "0.00"
    Number,    // "%-.2n" (the turnover days), a zero shows "-"
    Percent,   // "%-.2n" + "%", a zero shows "-"
};
enum class TIndicatorPopup : std::uint8_t { None, History, Share, ShareAndHistory };

// One value cell of the page: its list (0-7, top to bottom), row and column (1 or 3), the body
// offset of its Double (with history, the first of three), the caption left of it, how it shows,
// which pop-up it opens, whether 9999 means "not available", and the caption's formula hint.
struct TIndicatorCell {
    int list = 0;
    int row = 0;
    int column = 1;
    std::size_t offset = 0;
    const char* caption = "";
    TIndicatorFormat format = TIndicatorFormat::Percent;
    TIndicatorPopup popup = TIndicatorPopup::None;
    bool unavailableAt9999 = false;
    const char* hint = "";  // "" for none
};
std::span<const TIndicatorCell> IndicatorCells();

// The eight indicator lists and the dividend plan: object name, band caption, rows.
struct TIndicatorList {
    const char* name;
    const char* band;
    int rows;
};
inline constexpr std::array<TIndicatorList, 9> kIndicatorLists{{
    {"TLcwsj", "每股财务数据", 5},
    {"TLylzk", "盈利状况分析", 3},
    {"TLczfx", "成长性分析", 3},
    {"TLzyyw", "主营业务分析", 2},
    {"TLglnl", "经营管理能力分析", 4},
    {"TLxjl", "现金流分析", 1},
    {"TLfzzk", "负债状况", 4},
    {"TLzczk", "资本状况", 2},
    {"TLfhya", "分红预案", 1},
}};

// The text of a value cell: "12.50%", "0.45", "-" for 9999 where that means not available.
QString IndicatorText(const TIndicatorCell& cell, const f10::TStockCWZBData& data);

// What the history pop-up shows for an indicator of the report dated `date`.
struct THistoryView {
    QString title;   // the caption without "*"
    QString footer;  // "数据来源：中报"
    struct TBar {
        QString label;
        double value = 0;
        unsigned colour = 0;  // $BBGGRR
    };
    std::vector<TBar> bars;                        // two years earlier, one year earlier, the report
    std::vector<std::pair<QString, QString>> rows;  // the report first: "2007年", "12.50%"
};
// The values as the record holds them: the rows read as the cells of the page do.
THistoryView HistoryView(const QString& caption, std::uint32_t date, double current, double oneYearEarlier,
                         double twoYearsEarlier);

// The share pie: the value and the rest of 100, neither below 0; none for 9999 (not available) or
// a value that is not a number.
std::vector<std::pair<QString, double>> SharePie(double value);

// Where a pop-up opens for a cell (`cell` in the list's coordinates, the list at `listPos` in an
// area of `area`): below the cell, or above it when it would leave the area at the bottom; from
// the cell's left edge, or ending at its right edge when it would leave the area at the right.
QPoint PopupPlace(const QRect& cell, const QPoint& listPos, const QSize& popup, const QSize& area);

class TCWZBFrame : public TChildBaseFrame {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds use "Debt/ZZ").
    explicit TCWZBFrame(std::string_view area = f10::kStockArea);

    void SetInnerCode(std::int64_t innerCode) override;
    void DoClick() override;
    void ResetView() override;

    // A click on a cell of indicator list `list` (0-7), as the user gives it.
    void ClickCell(int list, int row, int column);
    std::uint32_t SelectedDate() const { return selectedDate_; }

    TDateCombo* DateCombo() const { return comboDateList_; }
    TF10ListView* List(int index) const { return lists_[index]; }
    QWidget* FloatPanel() const { return pnlFloat_; }
    QLabel* FloatTitle() const { return pnlFloatTop_; }
    QWidget* HistoryPanel() const { return pnlHistory_; }
    TF10ListView* HistoryList() const { return TLHis_; }
    TPageChart* HistoryChart() const { return chrHistory_; }
    QLabel* HistoryFooter() const { return historyFoot_; }
    TPageChart* SharePieChart() const { return chrNow_; }
    TNotePanel* HintPanel() const { return pnlHint_; }

    static constexpr int kWidth = 640;
    static constexpr int kFloatWidth = 321;
    static constexpr int kFloatShortHeight = 189;
    static constexpr int kFloatTallHeight = 349;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowDates();
    void ShowData();
    void ClearLists();
    void HidePopups();
    void ShowFloat(const TIndicatorCell& cell, const QString& caption);
    void Place(QWidget* popup, int list, int row, int column);
    void Relayout();

    f10::TIndicatorsItem* item_ = nullptr;
    std::shared_ptr<const f10::TStockCWZBData> shown_;
    std::uint32_t selectedDate_ = 0;
    TDateCombo* comboDateList_;
    std::array<QLabel*, 9> bands_{};
    std::array<TF10ListView*, 9> lists_{};
    QLabel* pnlBottom_;
    QWidget* pnlFloat_;
    QLabel* pnlFloatTop_;
    QWidget* pnlHistory_;
    TF10ListView* TLHis_;
    TPageChart* chrHistory_;
    QLabel* historyFoot_;
    TPageChart* chrNow_;
    QWidget* floatClose_;
    TNotePanel* pnlHint_;
};

}  // namespace corvane
