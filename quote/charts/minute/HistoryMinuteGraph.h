// The intraday chart of one past day: a reduced twin of the Level-2 minute chart without cursor,
// input, tabs or optional layers.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/charts/minute/MinuteGeometry.h"
#include "quote/panels/BaseGraph.h"

namespace velmora {

class THistoryMinuteGraph : public TBaseGraph {
public:
    THistoryMinuteGraph(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub);

    float TopPrice = 0, BottomPrice = 0;
    int GridCount = 3;
    float MaxVolume = 0;
    QString Title;
    std::vector<TL2LocadMinuteData> Minutes;
    std::shared_ptr<TColorTheme> Theme;
    double DayHigh = 0, DayLow = 0;
    bool ShowTitle = true;
    double DayOpen = 0;
    float PrevClose = 0;  // set by the owner before painting
    double DayLast = 0;
    int AuctionWidth = 0;

    void ClearData();
    void SetData(const std::vector<TL2LocadMinuteData>& minutes);

    void Paint() override;
    void MouseDown(QWidget*, TMouseButton, TShiftState, int, int) override {}
    void MouseMove(QWidget*, TShiftState, int, int) override {}
    void MouseUp(QWidget*, TMouseButton, TShiftState, int, int) override {}
    void DblClick(QWidget*, int, int) override {}

    const std::vector<TDrawnText>& DrawnTexts() const { return texts_.texts; }

private:
    IMinuteChartHub& hub_;
    TTextLog texts_;
};

}  // namespace velmora
