// The dividends and placements page: dividends, rights issues, additional issues, schemes by year.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QPushButton;
class QStackedWidget;

namespace corvane {

class TF10ListView;

// The dividend rows a page lists, by index: a proposal ("预案") only as the first row, and rows
// without cash, bonus or transferred shares only when they are that proposal.
std::vector<std::size_t> ListedDividends(const f10::TStockFHSPData& rec);
// The year of a row, followed by its status in parentheses when the status holds "预案" or "未通过".
QString YearWithStatus(std::int32_t year, const QString& status);

// Two views chosen by two buttons: the detail view (dividends, rights issues and the transposed
// additional issues, each section hidden when empty) and the schemes by year. The view stays
// chosen across refills.
class TFHSPFrame : public TChildBaseFrame {
public:
    explicit TFHSPFrame(std::string_view area = f10::kStockArea);

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;

    TF10ListView* Dividends() const { return tlFhsg_; }
    TF10ListView* Rights() const { return tlPg_; }
    TF10ListView* Additional() const { return tlZf_; }
    TF10ListView* Schemes() const { return tlScheme_; }
    QWidget* RightsSection() const { return rightsSection_; }
    QWidget* AdditionalSection() const { return additionalSection_; }
    QStackedWidget* Views() const { return pages_; }
    QPushButton* DetailButton() const { return btnOne_; }
    QPushButton* ByYearButton() const { return btnTwo_; }

    static constexpr int kWidth = 860;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowData();
    void ShowDetailView();
    void ShowByYearView();
    void LayoutDetail();

    f10::TDividendsItem* item_ = nullptr;
    QPushButton* btnOne_;
    QPushButton* btnTwo_;
    QStackedWidget* pages_;
    QWidget* detailPage_;
    TF10ListView* tlFhsg_;
    QWidget* dividendsSection_;
    QWidget* rightsSection_;
    TF10ListView* tlPg_;
    QWidget* additionalSection_;
    TF10ListView* tlZf_;
    TF10ListView* tlScheme_;
};

}  // namespace corvane
