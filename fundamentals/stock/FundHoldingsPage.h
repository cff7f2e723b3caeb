// The fund holdings page: the funds holding a share at a report date, grouped by company.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;
class QToolButton;

namespace corvane {

class TPageChart;
class TDateCombo;
class TF10ListView;

// First- and third-quarter reports (31 March, 30 September) publish only each fund's ten largest
// holdings; their bars are drawn in their own colour.
bool IsQuarterReport(std::uint32_t date);
unsigned FundReportColour(std::uint32_t date);

// The rows of the funds list: the funds of one company stand together under one company cell,
// the first fund of a company in its place and the later ones directly after it, the latest
// added first (F1, F2, F3 of one company are listed F1, F3, F2).
struct TFundRow {
    std::size_t fund = 0;        // index in the file
    bool companyShown = false;   // the row carries the company cell
    bool companyHeadsGroup = false;  // ... and more funds of the company follow it
};
std::vector<TFundRow> FundRows(const std::vector<f10::TStockJJCCInFundRec>& funds);

// The pie of the tradable A shares: "基金持仓 " (the funds' percents added) and "非基金持仓" (the
// rest), neither below zero.
std::vector<std::pair<QString, double>> FundPie(const std::vector<f10::TStockJJCCInFundRec>& funds);

// A bar of a history chart: label "2007.03", value, colour.
struct TFundBar {
    QString label;
    double value = 0;
    unsigned colour = 0;
};
// The funds' total holding: the first twelve rows in file order, amounts or percents.
std::vector<TFundBar> TotalHistoryBars(const std::vector<f10::TStockJJCCHistory>& rows, bool percent);
// One fund's holding: its last twelve rows, the last first.
std::vector<TFundBar> FundHistoryBars(const std::vector<f10::TStockJJCCHistory>& rows);

class TJJCCFrame : public TChildBaseFrame {
public:
    TJJCCFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void SelectDate(std::uint32_t date);
    // Amounts (false) or percents of the tradable A shares; kept across securities and dates.
    void SetChartMode(bool percent);
    bool ChartModePercent() const { return percent_; }
    // A click on a cell of the funds list, as the user gives it.
    void ClickCell(int row, int column);

    TDateCombo* DateCombo() const { return ComboDateList_; }
    TPageChart* TotalHistory() const { return chrTotalHistory_; }
    TPageChart* PercentPie() const { return chrPercent_; }
    TF10ListView* Funds() const { return TLFunds_; }
    QWidget* HistoryPanel() const { return pnlHistory_; }
    QLabel* HistoryTitle() const { return pnlTop_; }
    TPageChart* OneHistory() const { return chrOneHistory_; }

    static constexpr int kWidth = 833;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDateList();
    void FillHoldings();
    void FillHistory();
    void Relayout();
    void LayOutHistory();
    void HideHistory();

    f10::TFundHoldingsItem* item_ = nullptr;
    // The record the list shows: its rows refer to it by index.
    std::shared_ptr<const f10::TStockJJCCData> shown_;
    bool percent_ = false;

    TDateCombo* ComboDateList_;
    QWidget* RzPanel1_;
    TPageChart* chrTotalHistory_;
    QToolButton* btnViewProportion_;
    QToolButton* btnViewCount_;
    TPageChart* chrPercent_;
    QWidget* detailTitle_;
    QWidget* pnlFunds_;
    TF10ListView* TLFunds_;
    QWidget* pnlHistory_;
    QLabel* pnlTop_;
    QToolButton* hideHistory_;
    TPageChart* chrOneHistory_;
    QToolButton* closeHistory_;
};

}  // namespace corvane
