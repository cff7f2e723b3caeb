// The results overview page: earnings per share and net profit by report period.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;
class QPushButton;

namespace corvane {

class TPageChart;
class TF10ListView;

// Report periods by the day of their date: 1 first quarter (03-31), 2 interim (06-30), 3 third
// quarter (09-30), 4 annual (12-31); 0 for any other day.
int PeriodKind(std::int32_t yyyymmdd);

// What the latest report of a file selects: the filter (the kind of the latest date, 0 for all)
// and the label ("2004年中报"; "没有数据" without rows).
struct TLatestReport {
    int filter = 0;
    QString label;
};
TLatestReport LatestReport(const std::vector<f10::TStockYJZK>& rows);

// A year's quarters: the list rows (file order) and the pie's slices, or none when a quarter lost.
struct TQuarterDetail {
    std::vector<std::pair<QString, double>> rows;  // quarter text, net profit of the period
    std::vector<std::pair<QString, double>> slices;
    std::vector<int> colours;                      // palette index of each slice
    bool loss = false;
};
TQuarterDetail QuarterDetail(const std::vector<f10::TStockYJZK>& rows, int year);

// A table of report periods of one kind (or all), two bar charts and, from a period cell, a
// panel with the pie of that year's quarters.
class TYJZKFrame : public TChildBaseFrame {
public:
    explicit TYJZKFrame(std::string_view area = f10::kStockArea);

    void SetInnerCode(std::int64_t innerCode) override;
    void DoClick() override;

    // 0 all periods, 1 first quarter, 2 interim, 3 third quarter, 4 annual.
    void SetPeriodFilter(int filter);
    int PeriodFilter() const { return filter_; }
    // A click on a table cell, as the user gives it.
    void ClickCell(int row, int column);

    TF10ListView* Profits() const { return tlProfits_; }
    TPageChart* EarningChart() const { return chrEarning_; }
    TPageChart* ProfitChart() const { return chrProfits_; }
    QLabel* ProfitChartTitle() const { return profitTitle_; }
    QLabel* LastReport() const { return lblLastReportDate_; }
    QPushButton* FilterButton(int filter) const { return buttons_[filter]; }
    QWidget* QuarterPanel() const { return pnlQuarter_; }
    QLabel* QuarterTitle() const { return pnlYearTitle_; }
    TF10ListView* Quarters() const { return tlQuarter_; }
    TPageChart* QuarterPie() const { return chrQuarter_; }
    QLabel* CannotDraw() const { return lblCannotDraw_; }

    static constexpr int kWidth = 833;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowData();
    void FillPeriods();
    void ShowQuarterDetail(int year);

    f10::TResultsItem* item_ = nullptr;
    // The record the table shows: its rows refer to it by index.
    std::shared_ptr<const f10::TStockYJZKData> shown_;
    int filter_ = 0;
    QWidget* pnlAll_;
    QLabel* lblLastReportDate_;
    std::array<QPushButton*, 5> buttons_{};  // by filter: all, one, two, three, four
    TF10ListView* tlProfits_;
    TPageChart* chrEarning_;
    QLabel* profitTitle_;
    TPageChart* chrProfits_;
    QWidget* pnlQuarter_;
    QLabel* pnlYearTitle_;
    TF10ListView* tlQuarter_;
    TPageChart* chrQuarter_;
    QLabel* lblCannotDraw_;
};

}  // namespace corvane
