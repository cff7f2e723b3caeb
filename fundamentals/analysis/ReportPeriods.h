// The report periods a statement dialog runs over: the report-type checks and the begin and end
// years from the page's dates, with the check that a range keeps to one report layout.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace corvane {

// The report types of the check group, by index; the last checks all four.
enum TReportType { rtFirstQuarter, rtHalfYear, rtThirdQuarter, rtYear, rtAll, kReportTypes };

// The groups "选择报告期" and "选择时间范围" side by side.
class TReportPeriods : public QWidget {
public:
    explicit TReportPeriods(QWidget* parent);

    // Keeps the page's dates (in the page's order) and fills both year lists.
    void SetDates(const std::vector<std::uint32_t>& dates);
    const std::vector<std::uint32_t>& Dates() const { return dates_; }

    // The years chosen, 0 for none (also for "日期列表为空").
    int BeginYear() const;
    int EndYear() const;
    bool HasReportType() const;
    // The dates of the years begin..end whose type is checked ("全部类型": every date), in the
    // page's order.
    std::vector<std::uint32_t> ChosenDates(int beginYear, int endYear) const;

    // False, after the message, when the range spans both report layouts; else true, and the
    // range's layout is kept (NewLayout). A list without selection passes unchanged.
    bool CheckDateRange();
    bool NewLayout() const { return newLayout_; }
    // After the user changed a year, with the result of CheckDateRange.
    std::function<void(bool inOneLayout)> OnRangeChecked;

    QComboBox* BeginYears() const { return comboBeginDate_; }
    QComboBox* EndYears() const { return comboEndDate_; }
    QCheckBox* ReportType(TReportType type) const { return types_[type]; }

private:
    void FillBeginYears();
    void FillEndYears();
    void TypeChanged(int index);

    std::vector<std::uint32_t> dates_;
    bool newLayout_ = false;
    std::array<QCheckBox*, kReportTypes> types_{};
    QComboBox* comboBeginDate_;
    QComboBox* comboEndDate_;
};

}  // namespace corvane
