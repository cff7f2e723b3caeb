// The top-ten holders pages: the largest shareholders and the largest tradable holders.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListView.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;

namespace corvane {

class TPageChart;
class TDateCombo;
class TF10ListView;

// Where the holder pages differ; everything else they share.
struct THolderPagePlan {
    f10::THolderKind kind;
    TModule module;
    const char* pieAreaTitle;
    const char* dateCaption;
    const char* top10Title;
    const char* top10Foot;    // the pie of the ten holders' shares
    const char* inTotalFoot;  // the pie of the capital
    const char* last12Title;
    const char* holdersTitle;
    const char* historyTitle;
    const char* hint;
    const char* percentCaption;
    const char* historyChartTitle;
    int nameCut;                  // detail titles keep this many characters, then "..."
    const char* newChangeSuffix;  // after "【name】" over the latest changes
    bool sliceSelectsHolder;      // a click on a slice of the holders' pie selects the holder
    bool placeholderRow;          // a new security shows one empty row until its holders arrive
    // The share's pages: the capital pie, the holder counts, the last periods and the latest
    // changes. The bond's page shows one pie of the holders' parts of the issue.
    bool capitalAndPeriods;
    const char* historyChartCaption;
    const char* historyFoot;
    const char* otherTitle;
    int chartHeight;   // the date and pie area
    int historyWidth;  // table two; the chart takes the rest
    std::vector<TColumnPlan> holderColumns;  // after the hidden first column
    std::vector<TColumnPlan> historyColumns;
    std::vector<TColumnPlan> otherColumns;
    bool historyRankAndChange;  // table two shows the rank and the change besides the holding
    // An other holding's name, when its inner code is not in the code table, by its number
    // written as a code.
    bool otherNameByNumberText;
    bool otherNamesBlue;  // the other holdings' names drawn in blue
    bool holdersFitWidth;  // table one's columns scaled to fill the list's width
};
const THolderPagePlan& HolderPagePlan(f10::THolderKind kind);

// The palette of the holders' slices, in turn: holder i takes colour i mod 11.
const std::array<unsigned, 11>& HolderPalette();

// A pie slice: label, value and palette index.
struct THolderSlice {
    QString label;
    double value = 0;
    int colour = 0;
};
// The two pies of a report: the ten holders' shares, and their parts of the capital with the rest
// as "其他" first (left out when the parts add up to more than 100). Slices run from the last
// holder to the first; no slice is below zero.
struct THolderPies {
    std::vector<THolderSlice> top10;
    std::vector<THolderSlice> inTotal;
};
// The slices are labelled `prefix` and the rank ("股东3"); `restBelowHundred` adds "其他" only
// while the parts add up to less than 100 (else up to 100 itself).
THolderPies HolderPies(const std::vector<f10::TTop10StockHolderRec>& holders, const QString& prefix = QStringLiteral("股东"),
                       bool restBelowHundred = false);
// The bond's pie: the holders in file order, each labelled "持有人<rank>" and two blanks (one for
// rank 10, so the legend lines up), then "其他     " with the rest of 100 when the parts add up
// to no more than 100. The sum is kept in single precision.
std::vector<THolderSlice> BondHolderPie(const std::vector<f10::TTop10StockHolderRec>& holders);
// The colour index of the bond pie's "其他" slice, past the palette.
inline constexpr int kBondOtherSlice = 11;
// A slice's colour ($BBGGRR): the palette's, or the bond's "其他" colour.
unsigned HolderSliceColour(int index);

// "58,120 " for a number of shareholders, "-" for none.
QString HolderCountText(double count);
// "23,456.50 " for an average holding, "-" for none.
QString AverageHoldingText(double shares);
// A percent with two decimals and "%", with or without thousands separators.
QString PercentText(double percent, bool separators);
// A figure of a holder file as its text, "-" where the file has none (a 0: a holding, part, rank or
// change the file leaves out).
QString HolderFigure(double value, const QString& text);
// A rank, "-" for none.
QString RankText(int rank);
// The holder's name in the detail titles: "【name】", cut to `cut` characters plus "...".
QString DetailTitle(const QString& name, int cut);
// The value axis of a chart: from `lowFactor` × the smallest value to `highFactor` × the largest;
// 0 .. 0 without values.
std::pair<double, double> ValueAxisRange(const std::vector<double>& values, double lowFactor, double highFactor);

// The holder pages' lists: a table with its columns, and a row of texts from the second column on
// (the first is the hidden one), each aligned as its column.
TF10ListView* NewHolderList(QWidget* parent, const char* name, const std::vector<TColumnPlan>& columns);
QTreeWidgetItem* AddHolderRow(TF10ListView* list, const QStringList& texts);
// A pie's slices in the holders' palette.
void ShowHolderSlices(TPageChart* pie, const std::vector<THolderSlice>& slices);
// The capital pie: its legend at the left, the first holder on top.
TChartModel InTotalPieModel(const QString& title, const QString& foot);
// The chart of the chosen holder's history: horizontal bars, bar i beside row i of `rows`.
TPageChart* NewHolderHistoryChart(QWidget* parent, QTreeWidget* rows, const QString& title, const QString& foot = {});
// The room the history chart needs under the list's last row: its value axis.
inline constexpr int kHolderHistoryAxisHeight = 40;
// The history's holdings in ten thousands by month; without entries the value axis keeps its range.
void ShowHolderHistory(TPageChart* chart, const std::vector<f10::TStockHolderOnHistory>& history);

// What every top-ten holders page shows a report with: the two pies with the number of holders
// and the average holding, the chosen holder's history (a table and a chart) and other holdings,
// and the latest announcement's changes.
class THolderWidgets {
public:
    TPageChart* Top10Pie() const { return chrTop10_; }
    TPageChart* InTotalPie() const { return chrTop10InTotal_; }
    QLabel* HolderCount() const { return lblHolderCount_; }
    QLabel* AverageHolding() const { return lblAvgStockHold_; }
    TF10ListView* History() const { return TLHistory_; }
    TF10ListView* Others() const { return TLOther_; }
    TF10ListView* NewChanges() const { return tlNewChange_; }
    TPageChart* HistoryChart() const { return chrHistory_; }
    QLabel* HistoryListTitle() const { return lblHistoryList_; }
    QLabel* OtherTitle() const { return lblHoldOther_; }
    QLabel* NewChangeTitle() const { return lblNewChange_; }
    QWidget* DetailPanel() const { return pnlAddition_; }
    QWidget* HistoryPanel() const { return pnlHistory_; }
    QWidget* OtherPanel() const { return pnlOther_; }
    QWidget* NewChangePanel() const { return pnlNewChange_; }

protected:
    TPageChart* chrTop10_ = nullptr;
    TPageChart* chrTop10InTotal_ = nullptr;
    QLabel* lblHolderCount_ = nullptr;
    QLabel* lblAvgStockHold_ = nullptr;
    QWidget* pnlAddition_ = nullptr;
    QWidget* pnlHistory_ = nullptr;
    TF10ListView* TLHistory_ = nullptr;
    QLabel* lblHistoryList_ = nullptr;
    TPageChart* chrHistory_ = nullptr;
    QWidget* pnlOther_ = nullptr;
    TF10ListView* TLOther_ = nullptr;
    QLabel* lblHoldOther_ = nullptr;
    QWidget* pnlNewChange_ = nullptr;
    QLabel* lblNewChange_ = nullptr;
    TF10ListView* tlNewChange_ = nullptr;
};

class THoldersFrame : public TChildBaseFrame, public THolderWidgets {
public:
    explicit THoldersFrame(f10::THolderKind kind);

    void SetInnerCode(std::int64_t innerCode) override;
    // The two holder pages are one class but never stand in for each other.
    bool SameClassAs(const TChildBaseFrame& other) const override;
    void SelectDate(std::uint32_t date);
    // Bars or lines in both charts of the last periods; kept across securities.
    void SetChartStyle(bool lines);
    bool ChartStyleLines() const { return lines_; }
    // The chart of holder counts (0) or of average holdings (1).
    void ShowLast12Page(int page);
    // The holder of a row of the holders list in the detail area (-1: none).
    void SelectHolder(int row);
    // A click on slice `index` of the holders' pie.
    void ClickSlice(int index);
    // The double click on a row of the other holdings.
    void OpenOther(int row);

    const THolderPagePlan& Plan() const { return plan_; }
    TDateCombo* DateCombo() const { return ComboDateList_; }
    TPageChart* Last12Count() const { return chrLast12HolderCount_; }
    TPageChart* Last12Average() const { return chrLast12AvgCount_; }
    QStackedWidget* Last12Pages() const { return PageLast12_; }
    TF10ListView* Holders() const { return tlTop10Holder_; }
    QLabel* HistoryChartTitle() const { return lblHistoryChartTitle_; }

    static constexpr int kWidth = 833;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDateList();
    void FillHolders();
    void FillLast12();
    void FillNewChange();
    QString SecurityName() const;
    void Relayout();
    QString OtherName(std::int64_t innerCode, std::int32_t number) const;

    // The bond's lists show the file's figures as they are.
    bool AsIs() const { return plan_.kind == f10::THolderKind::ConvertibleBond; }

    const THolderPagePlan& plan_;
    f10::THoldersItem* item_ = nullptr;
    // The records the lists show: their rows refer to them by index.
    std::shared_ptr<const f10::TTop10HolderDataRec> holders_;
    int shownHolder_ = -1;
    bool lines_ = false;

    QWidget* pnlChart_;
    QLabel* dateCaption_;
    TDateCombo* ComboDateList_;
    QPushButton* btnNumber_;
    QPushButton* btnAvg_;
    QStackedWidget* PageLast12_;
    TPageChart* chrLast12HolderCount_;
    TPageChart* chrLast12AvgCount_;
    QToolButton* btnViewLine_;
    QToolButton* btnViewBar_;
    QWidget* pnlHolder_;
    TF10ListView* tlTop10Holder_;
    QLabel* lblHistoryChartTitle_;
};

}  // namespace corvane
