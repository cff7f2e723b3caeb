// What the bond pages share.
#include "fundamentals/bond/BondPageKit.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Builds a page of stacked sections from a plan and refits it when its data item reports data. The
// constructor makes the widgets of the sections, kept in vectors that share one index, and hands
// the item to the base page. A new security goes to the item; its data event posts a message,
// whose handler calls Fill and then Relayout. Fill and OnHideFloats are set after construction and
// may be empty, so they are tested before each call.
constexpr std::uint32_t WM_BOND_DATA = 1125;

QLabel* TitleText(QWidget* bar, const QString& caption, int height) {
    auto* text = new QLabel(caption, bar);
    text->setFont(ViewerFont(15, true));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, WinColor(235));
    text->setPalette(palette);
    text->setGeometry(12, 0, 400, height);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return text;
}

}  // namespace

// Two pairs give four columns, label then value; the captions of the second pair stay blank.
std::vector<TColumnPlan> LabelColumns(int pairs, int labelWidth, int valueWidth) {
    std::vector<TColumnPlan> columns;
    for (int p = 0; p < pairs; ++p) {
        columns.push_back({p == 0 ? QStringLiteral("项目") : QString(), labelWidth, kLeft, csTitle | csNoDash});
        columns.push_back({p == 0 ? QStringLiteral("内容") : QString(), valueWidth, kCentre});
    }
    return columns;
}

TBondPage::TBondPage(const TBondPagePlan& plan, f10::TF10ItemPtr<f10::TSingleFileItemBase> item) : plan_(plan) {
    SetModule(plan.module);
    setFixedWidth(plan.width);
    SetBackground(this, kColorBase);
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName("pnlTitle");
    titleBar->setGeometry(0, 0, plan.width, kTitleHeight);
    title_ = TitleText(titleBar, plan.title, kTitleHeight);
    title_->setObjectName("lblTitle");
    for (const TBondSection& section : plan.sections) {
        QWidget* caption = nullptr;
        if (!section.caption.isEmpty()) {
            caption = new QWidget(this);
            TitleText(caption, section.caption, kCaptionHeight);
        }
        // A null entry is stored for a section without a caption, so that the index still matches
        // lists_; Relayout tests for it. The hints work the same way.
        captions_.push_back(caption);
        auto* panel = new QFrame(this);
        panel->setObjectName("section");
        panel->setStyleSheet(QStringLiteral("QFrame#section { border: 1px solid #CCCCCC; border-radius: 4px; }"));
        panels_.push_back(panel);
        QLabel* hint = nullptr;
        if (!section.hint.isEmpty()) {
            hint = new QLabel(section.hint, panel);
            hint->setObjectName("pnlTop");
            hint->setFont(ViewerFont(14));
            hint->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
        hints_.push_back(hint);
        auto* list = new TF10ListView(panel);
        list->setObjectName(section.name);
        list->SetColumns(section.columns);
        list->SetDashZeros(true);
        list->setHeaderHidden(!section.header);
        lists_.push_back(list);
    }
    item->SetOnDataReady([post = PostHook(WM_BOND_DATA)](f10::TF10DataItem&) { post(); });
    // The base page owns the item from here on, so the hook has to be set before the release.
    SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem>(item.release()));
    Relayout();
}

void TBondPage::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    if (OnHideFloats) OnHideFloats();
    DataItem()->SetInnerCode(innerCode);
}

void TBondPage::SetCode(const std::string& codeText) {
    TChildBaseFrame::SetCode(codeText);
    if (OnHideFloats) OnHideFloats();
    // The base call above comes first because CodeText() is read back from the page.
    DataItem()->SetCode(CodeText());
}

void TBondPage::DoClick() {
    if (OnHideFloats) OnHideFloats();
}

void TBondPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg != WM_BOND_DATA) return;
    if (OnHideFloats) OnHideFloats();
    // Painting is held until the rows and the panel heights agree again.
    setUpdatesEnabled(false);
    if (Fill) Fill();
    Relayout();
    setUpdatesEnabled(true);
}

void TBondPage::Relayout() {
    int y = kTitleHeight;
    const int inner = plan_.width - 2 * kMargin;
    for (std::size_t s = 0; s < lists_.size(); ++s) {
        if (captions_[s]) {
            captions_[s]->setGeometry(0, y, plan_.width, kCaptionHeight);
            y += kCaptionHeight;
        }
        // The list starts at 12, or at 12 + 33 = 45 below a hint.
        const int above = kMargin + (hints_[s] ? kHintHeight : 0);
        if (hints_[s]) hints_[s]->setGeometry(kMargin, kMargin, inner - 2 * kMargin, kHintHeight - 4);
        TF10ListView* list = lists_[s];
        list->setGeometry(kMargin, above, inner - 2 * kMargin, list->height());
        const int height = list->FitHeight(panels_[s], plan_.sections[s].emptyHeight, above, kMargin);
        // An empty list fills what its panel leaves: a panel 53 high without a hint gives 53 - 12
        // - 12 = 29. The max keeps a low panel from giving a negative height.
        if (list->topLevelItemCount() == 0) list->resize(list->width(), std::max(0, height - above - kMargin));
        panels_[s]->setGeometry(kMargin, y, inner, height);
        y += height + kMargin;
    }
    setFixedHeight(y + kBottomHeight);
}

}  // namespace corvane
