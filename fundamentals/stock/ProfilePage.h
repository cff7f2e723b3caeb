// The company profile page: a security's short profile, company data and first public issue.
#pragma once

#include <array>
#include <memory>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

namespace corvane {

class TF10ListView;
class TNotePanel;

// Three sections of fixed label/value grids, filled from one file by a table of cells; the
// hot-topic panel opens from "查看详情", the latest daily notice jumps to the daily notices.
class TGSGKFrame : public TChildBaseFrame {
public:
    enum List { Stock1, Stock2, Company1, Company2, Company3, First, ListCount };

    TGSGKFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;

    TF10ListView* ListOf(List list) const { return lists_[list]; }
    TNotePanel* HotTopics() const { return pnlContent_; }
    // The value cell beside a label, as shown ("" before a fill).
    QString Value(List list, int row, int labelColumn) const;

    static constexpr int kWidth = 669;
    static constexpr int kModuleDailyNotices = 23;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowData();
    void Layout();
    void OnStock1Cell(int row, int column);
    void OnStock2Click(int row, int column);

    f10::TProfileItem* item_ = nullptr;
    std::array<TF10ListView*, ListCount> lists_{};
    std::array<QWidget*, 3> sections_{};
    std::array<QWidget*, 3> titleBars_{};
    TNotePanel* pnlContent_ = nullptr;
};

}  // namespace corvane
