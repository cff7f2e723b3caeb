// The fund's price history year by year: net values, premium or discount, and a money fund's
// income per 10,000 units. One page class; each module is a row of the member table.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/fund/ChartHint.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QAbstractButton;

namespace corvane {

// One row of a year's table, whichever file it came from: its date and up to four values.
struct TNetValueRow {
    std::uint32_t Date = 0;
    std::array<double, 4> Values{};
};

// The trend over the whole history: day, week and month series of (date, first, second value).
struct TNetValueTrend {
    struct Row {
        std::uint32_t Date = 0;
        double First = 0;
        double Second = 0;
    };
    bool daily = false;  // the day series is offered
    std::array<std::vector<Row>, 3> series;
};

// What differs between the three pages.
struct TNetValuePlan {
    enum class Axis : std::uint8_t {
        Fitted,    // the axis fits the bars
        NetValue,  // min(0.5, a little below the smallest) .. 1.2 x the largest
        FromZero,  // 0 .. 1.2 x the largest
    };
    enum class Trend : std::uint8_t { None, Growth, Plain };
    struct Bars {
        QString name;
        int value = 0;          // the row's value index
        QString button;         // the switch's caption and object name ("" for none)
        const char* buttonName = "";
        QString axisFormat;     // the value axis's labels
    };

    TListPagePlan list;
    const char* listName = "TLNetValue";
    QString pageTitle;  // the title above the trend chart ("" for none)
    std::vector<TField<TNetValueRow>> fields;
    std::vector<Bars> bars;  // one series, or two switched by their buttons
    Axis axis = Axis::Fitted;
    Trend trend = Trend::None;
    QString trendTitle;
    std::array<QString, 2> trendNames;
    bool trendWithYears = false;  // a new year asks for the trend again
    QStringList trendHint;        // the lines of the trend chart's "绘图说明" ("" for none)
};

class TNetValuePage : public TListPage {
public:
    // The member's plan and how its item answers rows and trend.
    TNetValuePage(const TNetValuePlan& plan, f10::TF10ItemPtr<f10::TDatedReportItemBase> item,
                  std::function<std::vector<TNetValueRow>()> rows, std::function<TNetValueTrend()> trend);

    const TNetValuePlan& Member() const { return member_; }
    // One class serves three modules: a page is reused only for its own module.
    bool SameClassAs(const TChildBaseFrame& other) const override;
    // The bars beside the rows and the trend lines as the charts show them.
    const TChartModel& BarModel() const;
    const TChartModel& TrendModel() const;
    TPageChart* BarChart() const { return bars_; }
    TChartHint* TrendHint() const { return trendHint_; }
    int Period() const { return period_; }
    // 0 day, 1 week, 2 month; the trend is drawn again.
    void SetPeriod(int period);
    // The first bar series (true) or the second.
    void ShowBars(bool first);

    static constexpr std::uint32_t kTrendMessage = 1126;
    static constexpr int kTrendHeight = 224;
    static constexpr int kBarWidth = 240;
    static constexpr int kBarAxisHeight = 24;  // the bars' value axis under the last row

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillRows(TF10ListView* list);
    void FillTrend();
    void DrawTrend();

    TNetValuePlan member_;
    f10::TDatedReportItemBase* item_ = nullptr;
    std::function<std::vector<TNetValueRow>()> rows_;
    std::function<TNetValueTrend()> trend_;
    std::vector<TNetValueRow> shown_;
    TPageChart* bars_ = nullptr;
    TPageChart* trendChart_ = nullptr;
    TChartHint* trendHint_ = nullptr;
    std::vector<QAbstractButton*> barButtons_;
    std::array<QAbstractButton*, 3> periodButtons_{};
    int period_ = 0;
    bool firstBars_ = true;
};

// The members: 44 net values, 54 premium or discount, 43 a money fund's income.
const TNetValuePlan& FundJJJZPlan();
const TNetValuePlan& FundSTSLPlan();
const TNetValuePlan& FundSYQKPlan();
std::unique_ptr<TNetValuePage> NewFundJJJZPage();
std::unique_ptr<TNetValuePage> NewFundSTSLPage();
std::unique_ptr<TNetValuePage> NewFundSYQKPage();

}  // namespace corvane
