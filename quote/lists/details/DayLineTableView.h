// The K-line table "K线报表": the bars of the current security newest first, for one period.
#pragma once

#include <memory>

#include "quote/charts/technical/BaseKLine.h"
#include "quote/lists/details/DetailSource.h"
#include "quote/lists/details/DetailTable.h"
#include "quote/panels/CommandSink.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"

namespace velmora {

// One table of the bar series (day, week, month, 5, 15, 30 or 60 minutes) with change,
// amplitude and turnover. The rows are built when the window is activated (and when the colour
// scheme changes); between activations it shows the bars of the last build. Only the shown rows
// are painted.
class TfrmDayLineNew : public TfrmBaseMDI, public IDayLineView {
public:
    // `commands`: where the activation hides the alert monitor (none: not hidden).
    explicit TfrmDayLineNew(std::unique_ptr<IDetailSource> source, ICommandSink* commands = nullptr,
                            QWidget* parent = nullptr);
    ~TfrmDayLineNew() override;

    void RefreshData() override;
    // Switched on by the command hub: the rows are built afresh, the newest bars at the top.
    void SetViewActive(bool active) override;
    int GetPeriod() const override { return period_; }
    // The period of the next build, 1-7.
    void SetPeriod(int period) override;
    // Builds the rows from the hub's bars of the current security.
    void BuildRows();

    TBaseF1Graph& Table() const { return *table_; }
    TDrawScrollBar& Bar() const { return *bar_; }

protected:
    void Paint(TCanvas& canvas) override;
    void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) override;
    void Activate() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutRects();

    std::unique_ptr<IDetailSource> source_;
    ICommandSink* commands_;
    int schemeIndex_ = -1;  // the colour scheme of the last build
    TRect tableRect_;
    std::unique_ptr<TBaseF1Graph> table_;
    TRect barRect_;
    std::unique_ptr<TDrawScrollBar> bar_;
    int period_ = 1;
    charts::TBaseKLine series_;
    std::shared_ptr<TColorTheme> theme_;
};

}  // namespace velmora
