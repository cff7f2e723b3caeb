// The fund container: its module tree follows the kind of fund shown.
#pragma once

#include <QString>

#include "fundamentals/viewer/F10Form.h"

namespace corvane {

// A money-market fund (code-table market 7) shows its yield per 10,000 units in place of the
// premium page and has no top-holders page; every other fund the other way round.
class TFundFrm : public TF10Frm {
public:
    using TF10Frm::TF10Frm;

    // Labels and current page follow the security, then the tree follows the kind of fund.
    void SetInnerCode(std::int64_t innerCode) override;
    // Adds and removes the nodes that differ between money-market and other funds; the
    // selection does not move.
    void AdjustFundModules(bool isMoneyFund);
    // The index in tree order of the first node with this text; -1 when there is none.
    int FindModuleNode(const QString& caption) const;
    bool IsMoneyFund() const { return moneyFund_; }
    // Whether the tree of a fund of this kind lists `module`: the pages of the other kind it does not.
    static bool ListsModule(bool moneyFund, TModule module);

private:
    bool moneyFund_ = false;
};

// The market value of the code table that marks a money-market fund.
inline constexpr int kMoneyFundMarket = 7;
// The fund container's start page.
inline constexpr TModule kFundStartModule = 29;

}  // namespace corvane
