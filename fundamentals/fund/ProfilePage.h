// The fund profile page: short profile, net values, terms and the fund's basic data.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/GridFill.h"

namespace corvane {

// Five label-and-value grids filled from the one profile file by a table of cells; the terms of
// daily redemption and subscription show only for money funds (market 7).
class TFundJJGKFrame : public TChildBaseFrame {
public:
    enum List { Fund1, Fund2, Base1, Base2, Base3, ListCount };

    TFundJJGKFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;

    TF10ListView* ListOf(List list) const { return lists_[list]; }
    // The value cell beside a label.
    QString Value(List list, int row, int labelColumn) const;

    // The table of every value cell, and the money-fund cells among them (list Fund1).
    static const std::vector<TGridCell<f10::TFundJJGKData>>& Cells();
    static const std::vector<std::pair<int, int>>& MoneyFundCells();

    static constexpr int kWidth = 681;
    static constexpr int kMoneyFundMarket = 7;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowData();
    void Layout();

    f10::TSingleFileItem<f10::TFundJJGKData>* item_ = nullptr;
    std::array<TF10ListView*, ListCount> lists_{};
    std::array<QWidget*, 2> sections_{};
    std::array<QWidget*, 2> titleBars_{};
};

}  // namespace corvane
