// The results forecast, related companies, audit opinions and related-party trades pages.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ListPage.h"

class QLabel;
class QTreeWidget;

namespace corvane {

class TDateCombo;
class TF10ListView;

// --- Results forecast ---------------------------------------------------------------------------
// The summary row: "2004年年报前瞻", the kind of forecast, the previous period's earnings per share;
// all "-" without a period.
std::array<QString, 3> ForecastSummary(const f10::TStockYJYGData& data);
// The reason and the result without trailing blanks, "未公布原因" / "未公布结果" when empty.
std::array<QString, 2> ForecastTexts(const f10::TStockYJYGData& data);

class TYJYGFrame : public TChildBaseFrame {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds use "Debt/ZZ").
    explicit TYJYGFrame(std::string_view area = f10::kStockArea);

    void SetInnerCode(std::int64_t innerCode) override;

    TDateCombo* DateCombo() const { return ComboDateList_; }
    TF10ListView* Summary() const { return TLSummary_; }
    QTreeWidget* Reason() const { return TLReason_; }
    QTreeWidget* Effect() const { return TLEffect_; }

    static constexpr int kWidth = 833;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDates();
    void ShowData();
    void Relayout();

    f10::TForecastItem* item_ = nullptr;
    TDateCombo* ComboDateList_;
    TF10ListView* TLSummary_;
    QWidget* reasonTitle_;
    QTreeWidget* TLReason_;
    QWidget* effectTitle_;
    QTreeWidget* TLEffect_;
};

// --- Related companies ----------------------------------------------------------------------------
// The order of two cells of a sortable column (1, 2: the leading numbers, "51.00%" after "9.50%";
// 3: the texts byte by byte): below 0 when `a` comes first in ascending order.
int RelatedCompare(const QString& a, const QString& b, int column);

class TGLGSFrame : public TListPage {
public:
    TGLGSFrame();
    // A click on a column's header: columns 1-3 sort, turning between descending and ascending;
    // column 0 does not sort.
    void SortBy(int column);

private:
    void FillRows(TF10ListView* list);

    f10::TRelatedCompaniesItem* item_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

// --- Audit opinions -------------------------------------------------------------------------------
// The detail's heading: "2004年年报 NAME审计结果说明"; a convertible bond's issuer
// "2004年年报 NAME公司审计结果说明".
QString AuditDetailTitle(const QString& period, const QString& name, std::string_view area = f10::kStockArea);

// The opinions, and under them (below a 48-pixel gap) the detail panel of the chosen one: its
// heading with a hide button, the explanation line by line (long lines wrapped) and the firm.
class TSJYJFrame : public TListPage {
public:
    explicit TSJYJFrame(std::string_view area = f10::kStockArea);
    // A new security closes the detail.
    void SetInnerCode(std::int64_t innerCode) override;
    // A click on a row: its explanation in the detail panel, or the panel closed.
    void ClickRow(int row);

    QWidget* DetailPanel() const { return pnlMemo_; }
    QLabel* DetailTitle() const { return pnlMemoTop_; }
    QTreeWidget* DetailLines() const { return TLContent_; }
    QLabel* DetailFirm() const { return pnlMemoBottom_; }

private:
    void FillRows(TF10ListView* list);
    void HideDetail();

    std::string_view area_;
    f10::TAuditItem* item_ = nullptr;
    std::shared_ptr<const f10::TStockSJYJData> shown_;
    QWidget* pnlMemo_ = nullptr;
    QLabel* pnlMemoTop_ = nullptr;
    QTreeWidget* TLContent_ = nullptr;
    QLabel* pnlMemoBottom_ = nullptr;
};

// --- Related-party trades -----------------------------------------------------------------------
// The amount cells and the unit label: with one unit for all rows, bare amounts and " 单位：<unit>";
// with rows in different units, each amount followed by its own unit and no label.
struct TTradeAmounts {
    std::vector<QString> cells;
    QString unitLabel;  // "" when the rows differ
};
TTradeAmounts TradeAmounts(const std::vector<f10::TStockGLJY>& rows);

class TGLJYFrame : public TListPage {
public:
    explicit TGLJYFrame(std::string_view area = f10::kStockArea);
    // A click on a cell: the trade content of column 5 in the floating panel.
    void ClickCell(int row, int column);
    QLabel* UnitLabel() const { return lblDataUnit_; }

private:
    void FillRows(TF10ListView* list);

    f10::TRelatedTradesItem* item_ = nullptr;
    std::shared_ptr<const f10::TStockGLJYData> shown_;
    QLabel* lblDataUnit_;
};

}  // namespace corvane
