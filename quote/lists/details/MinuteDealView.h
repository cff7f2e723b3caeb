// The minute deals of an index "上午，下午分钟成交明细": the morning and the afternoon side by side.
#pragma once

#include <memory>

#include "quote/lists/details/DetailSource.h"
#include "quote/lists/details/DetailTable.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/views/ViewBase.h"

namespace velmora {

// Two tables of 121 minutes each on the Level-2 minute axis, rebuilt from the hub's minutes of
// the current index on every paint. Its refresh asks for the minutes and the market indexes and
// leaves the other windows' pending requests alone.
class TfrmIndexDealNew : public TfrmBaseMDI {
public:
    explicit TfrmIndexDealNew(std::unique_ptr<IDetailSource> source, QWidget* parent = nullptr);
    ~TfrmIndexDealNew() override;

    void RefreshData() override;

    TBaseF1Graph& Morning() const { return *morning_; }
    TBaseF1Graph& Afternoon() const { return *afternoon_; }
    TDrawScrollBar& MorningBar() const { return *morningBar_; }
    TDrawScrollBar& AfternoonBar() const { return *afternoonBar_; }
    bool LeftFocus() const { return leftFocus_; }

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
    void BuildRows();
    TBaseF1Graph& Focused() const { return leftFocus_ ? *morning_ : *afternoon_; }
    TDrawScrollBar& FocusedBar() const { return leftFocus_ ? *morningBar_ : *afternoonBar_; }

    std::unique_ptr<IDetailSource> source_;
    bool leftFocus_ = true;
    TRect morningRect_, morningBarRect_, afternoonRect_, afternoonBarRect_;
    std::unique_ptr<TDrawScrollBar> morningBar_;
    std::unique_ptr<TDrawScrollBar> afternoonBar_;
    std::unique_ptr<TBaseF1Graph> morning_;
    std::unique_ptr<TBaseF1Graph> afternoon_;
};

}  // namespace velmora
