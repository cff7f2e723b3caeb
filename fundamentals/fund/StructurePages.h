// The fund unit structure and dividends pages.
#pragma once

#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

// Each change of the unit structure as a column beside the fixed row labels: the room shared by
// one or two changes, a third each from three on, and a scroll bar from the fourth.
class TFundFEJGFrame : public TListPage {
public:
    TFundFEJGFrame();
    static const std::vector<TField<f10::TFundFEJG>>& Fields();
    static constexpr int kLabelWidth = 201;

private:
    f10::TSingleFileItem<f10::TFundFEJGData>* item_ = nullptr;
};

// The dividends by year.
class TFundFHSPFrame : public TListPage {
public:
    TFundFHSPFrame();
    static const std::vector<TField<f10::TFundFHSP>>& Fields();

private:
    f10::TSingleFileItem<f10::TFundFHSPData>* item_ = nullptr;
};

}  // namespace corvane
