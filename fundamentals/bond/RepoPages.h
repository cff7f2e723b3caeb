// The treasury-repo pages: the overview with its conversion rates, and the three text pages.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "fundamentals/core/items/BondItems.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ListView.h"

class QLabel;
class QPlainTextEdit;

namespace corvane {

// 国债回购概况 (77): the bond's name, code and repo kind, and the rate table.
class TRepoOverviewPage : public TChildBaseFrame {
public:
    TRepoOverviewPage();
    void SetInnerCode(std::int64_t innerCode) override;

    TF10ListView* Fixed() const { return fixed_; }
    TF10ListView* Rates() const { return rates_; }
    QWidget* DetailPanel() const { return detail_; }

    static constexpr int kEmptyDetailHeight = 138;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillData();
    void Relayout();

    f10::TSingleFileItem<f10::TDebt_HG_HGGKData>* item_ = nullptr;
    QWidget* detail_ = nullptr;
    QLabel* rateCaption_ = nullptr;
    TF10ListView* fixed_ = nullptr;
    TF10ListView* rates_ = nullptr;
};

// The three text pages of the repo: rules (75), concept (78), kinds (79).
struct TRepoTextMember {
    TModule module;
    const char* title;     // " 国债回购规则 "
    int bottomHeight;      // the space below the text panel
    void (*load)(std::span<const std::uint8_t>, f10::TDebtHGTextData&);
};
const std::vector<TRepoTextMember>& RepoTextMembers();

class TRepoTextPage : public TChildBaseFrame {
public:
    explicit TRepoTextPage(TModule module);
    void SetInnerCode(std::int64_t innerCode) override;
    bool SameClassAs(const TChildBaseFrame& other) const override {
        return TChildBaseFrame::SameClassAs(other) && other.Module() == Module();
    }

    QPlainTextEdit* Memo() const { return memo_; }
    QWidget* DetailPanel() const { return detail_; }
    QLabel* TitleLabel() const { return title_; }
    // The panel around a text of `lines` displayed lines: the memo's font height per line, two
    // lines more, and the margins above and below.
    static int DetailHeight(int lines) { return kFontHeight * (lines + 2) + 2 * kMargin; }
    // The lines the memo shows for its text at its width, wrapped lines counted.
    int DisplayedLines() const;

    static constexpr int kFontHeight = 14;
    static constexpr int kMargin = 12;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillData();

    TRepoTextMember member_;
    f10::TSingleFileItem<f10::TDebtHGTextData>* item_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* detail_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

}  // namespace corvane
