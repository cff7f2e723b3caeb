// The fund management company, custodian and managers pages.
#pragma once

#include <memory>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "fundamentals/viewer/kit/ListPage.h"

class QLabel;

namespace corvane {

// The management company's profile: fixed rows of labels and values.
class TFundGLRFrame : public TListPage {
public:
    TFundGLRFrame();
    void ResetView() override;
    static const std::vector<TGridCell<f10::TFundGLRData>>& Cells();

private:
    f10::TSingleFileItem<f10::TFundGLRData>* item_ = nullptr;
};

// One row of the custodian's funds as listed: the company on its first fund's row only.
struct TCustodyRow {
    QString company;
    QString fund;
    QString code;
};
// The funds grouped by company in file order: a company's first fund beside it, its later funds
// below it in reverse file order.
std::vector<TCustodyRow> CustodyRows(const std::vector<f10::TFundTGR_Fund>& funds);

// The custodian's profile; its name opens the funds in its custody in a floating list.
class TFundTGRFrame : public TListPage {
public:
    TFundTGRFrame();
    void ResetView() override;
    void DoClick() override;
    // A click on a cell: row 0's name opens the funds, any other cell closes them.
    void ClickCell(int row, int column);
    QWidget* Float() const { return pnlFloat_; }
    QLabel* FloatHeader() const { return pnlHeader_; }
    TF10ListView* FloatList() const { return tlFloat_; }
    static const std::vector<TGridCell<f10::TFundTGRData>>& Cells();

private:
    void ShowCustodyFunds();
    // The header as tall as its text wraps to, the list below it.
    void FitFloatHeader();

    f10::TSingleFileItem<f10::TFundTGRData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundTGRData> shown_;
    QWidget* pnlFloat_ = nullptr;
    QLabel* pnlHeader_ = nullptr;
    TF10ListView* tlFloat_ = nullptr;
};

// The fund managers: a row each; a name opens the manager's résumé.
class TFundJJJLFrame : public TListPage {
public:
    TFundJJJLFrame();
    void ClickCell(int row, int column);
    static const std::vector<TField<f10::TFundJJJL>>& Fields();

private:
    f10::TSingleFileItem<f10::TFundJJJLData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundJJJLData> shown_;
};

}  // namespace corvane
