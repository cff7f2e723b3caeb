// The convertible bond's pages and their registration with the fundamentals viewer.
#pragma once

#include <memory>

#include "fundamentals/convertible/LabelGridPage.h"
#include "fundamentals/core/decoders/ConvertiblePageFiles.h"

class QPercentBarSeries;

namespace corvane {

class TFrameRegistry;
class TNotePanel;
class TPageChart;

// The bond's own pages (83 basic data, 84 issue data, 85 profile, 88 share changes, 89 conversion
// terms, 90 interest payments) and its issuer's pages.
void RegisterConvertiblePages(TFrameRegistry& registry);
// The issuer's pages on the share's page families, from the bond's folders: 86 managers, 87
// forecast, 91 top-ten holders, 92 results, 93 dividends, 94 indicators, 95-97 the statements, 98 impairment, 99 equity
// changes, 100 receivables ageing, 101 inventory, 102 audit opinions, 103 related-party trades.
void RegisterIssuerPages(TFrameRegistry& registry);

std::unique_ptr<TChildBaseFrame> NewConvertibleBasicPage();
std::unique_ptr<TChildBaseFrame> NewConversionTermsPage();
std::unique_ptr<TChildBaseFrame> NewConvertibleInterestPage();

// Basic data (83): fifteen rows of two label/value pairs.
using TDebt_ZZ_ZQGYFrame = TRecordGridPage<f10::TDebt_ZZ_JBZLData>;
// Conversion terms (89) and interest payments (90): one label/value pair a row.
using TDebt_ZZ_ZGTKFrame = TRecordGridPage<f10::TDebt_ZZ_ZGTKData>;
using TDebt_ZZ_ZQFXFrame = TRecordGridPage<f10::TDebt_ZZ_ZQFXData>;

// Issue data (84): the eighteen rows and the underwriters, each column as wide as its
// widest entry.
class TDebt_ZZ_FXZLFrame : public TRecordGridPage<f10::TDebt_ZZ_FXZLData> {
public:
    enum List { Detail, Underwriters };
    TDebt_ZZ_FXZLFrame();

protected:
    void FillMore(const f10::TDebt_ZZ_FXZLData& rec) override;
};

// Profile (85): the bond, the company, the stock's first issue; the hot-topic window opens from
// "查看详情".
class TDebt_ZZ_ZQGKFrame : public TRecordGridPage<f10::TDebt_ZZ_ZQGKData> {
public:
    enum List { Stock1, Stock2, Company1, Company2, Company3, First };
    TDebt_ZZ_ZQGKFrame();

    TNotePanel* HotTopics() const { return pnlContent_; }
    void SetInnerCode(std::int64_t innerCode) override;

protected:
    void FillMore(const f10::TDebt_ZZ_ZQGKData& rec) override;

private:
    void OnStock1Cell(int row, int column);

    TNotePanel* pnlContent_ = nullptr;
};

// Share changes (88): the converted shares as 100 % bars, oldest date first, and the changes;
// rows about the bond itself ("可转债" in the reason) in the button face colour.
class TDebt_ZZ_FEBDFrame : public TChildBaseFrame {
public:
    TDebt_ZZ_FEBDFrame();

    void SetInnerCode(std::int64_t innerCode) override;

    TF10ListView* List() const { return list_; }
    TPageChart* Chart() const { return chart_; }
    QPercentBarSeries* Bars() const;  // as drawn
    QWidget* ListPanel() const { return pnlTL_; }
    // The bar labels, left to right.
    QStringList Dates() const;

    static constexpr std::uint32_t kDataMessage = 1124;
    static constexpr unsigned kBondRowColour = 0xF0F0F0;  // the system's button face

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillData();
    void Layout();

    f10::TConvertibleChangesItem* item_ = nullptr;
    QWidget* pnlChart_ = nullptr;
    QWidget* listTitle_ = nullptr;
    QWidget* pnlTL_ = nullptr;
    TPageChart* chart_ = nullptr;
    TF10ListView* list_ = nullptr;
};

}  // namespace corvane
