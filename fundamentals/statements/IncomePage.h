// The income statement page: the statement page with the main-business breakdown panel.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "fundamentals/statements/StatementPage.h"

class QLabel;

namespace corvane {

// The income statement's policy: four layouts, notes in the pre-2007 lists.
const TStatementPolicy& IncomePolicy();

// A breakdown amount in 万元: yuan / 10000 rounded to an integer, halves to the even neighbour.
QString BreakdownAmount(double yuan);

class TLRFPFrame : public TStatementFrame {
public:
    explicit TLRFPFrame(const TStatementPolicy& policy = IncomePolicy());

    // Fills and shows the breakdown panel: 0 by product, 1 by region, 2 by industry.
    void ShowBreakdown(int kind);

    QWidget* BreakdownPanel() const { return pnlFloat_; }
    QLabel* BreakdownTitle() const { return pnlFloatTop_; }
    TF10ListView* BreakdownList() const { return tlFloat_; }
    QWidget* BreakdownNoData() const { return pnlFloatNoData_; }
    QLabel* KindLabel(int kind) const { return kindLabels_[kind]; }

    static constexpr int kFloatEmptyHeight = 184;

protected:
    void AfterFill(f10::TLayoutSlot slot, const std::shared_ptr<const f10::TStatementRecord>& rec) override;
    bool OpenCell(f10::TLayoutSlot slot, int row, int column) override;
    void HideFloating() override;

private:
    // The pre-2007 record of the last fill, whose breakdown rows the panel shows.
    std::shared_ptr<const f10::TStatementRecord> breakdown_;
    QWidget* pnlFloat_;
    QLabel* pnlFloatTop_;
    QWidget* pnlFloatGroup_;
    QWidget* pnlTLFloat_;
    TF10ListView* tlFloat_;
    QLabel* pnlFloatBottom_;
    QWidget* pnlFloatNoData_;
    QLabel* kindLabels_[3];
};

}  // namespace corvane
