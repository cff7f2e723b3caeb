// Pages for the tests of the viewer alone.
#include "fundamentals/ProbePages.h"

#include <QLabel>

#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// The parent owns the label, as Qt does with child widgets, so the pages keep plain pointers to it
// and delete nothing.
QLabel* TitleLabel(QWidget* parent) {
    auto* title = new QLabel(parent);
    title->setFont(ViewerFont(15, true));
    title->setAutoFillBackground(true);
    SetBackground(title, kColorBand);
    return title;
}

// RegisterProbePages walks this list; a family missing from it gets no probe page.
constexpr TPageFamily kFamilies[] = {TPageFamily::News,         TPageFamily::Documents,     TPageFamily::CodeList,
                                     TPageFamily::TradeRanking, TPageFamily::MarketRanking, TPageFamily::Boards,
                                     TPageFamily::NewStocks};

}  // namespace

TProbePage::TProbePage(TModule module) {
    SetModule(module);
    resize(590, 160);
    title_ = TitleLabel(this);
    title_->setObjectName("lblTitle");
    title_->setGeometry(0, 8, 590, 28);
    title_->setText(QStringLiteral(" %1 ").arg(QString::fromStdString(ModuleName(module))));
}

// The cast gives null for another kind of page, which then counts as a different class; two probe
// pages are alike only with the same module number.
bool TProbePage::SameClassAs(const TChildBaseFrame& other) const {
    const auto* page = dynamic_cast<const TProbePage*>(&other);
    return page && page->Module() == Module();
}

// The label gets no geometry here: resizeEvent places it, and Qt sends that event at the latest
// when the page is first shown.
TProbeList::TProbeList(TPageFamily family) : family_(family) {
    resize(590, 300);
    title_ = TitleLabel(this);
    // News and code lists name their title label lblName, the others lblTitle.
    title_->setObjectName(family == TPageFamily::News || family == TPageFamily::Documents ||
                                  family == TPageFamily::CodeList
                              ? "lblName"
                              : "lblTitle");
    SetKind(0);
}

bool TProbeList::SameClassAs(const TChildBaseFrame& other) const {
    return TChildBaseFrame::SameClassAs(other) && other.Family() == family_;
}

// A kind without a module in this family is still remembered, but the page keeps the module number
// it had.
void TProbeList::SetKind(int kind) {
    kind_ = kind;
    if (const std::optional<TModule> module = ModuleOfKind(family_, kind)) SetModule(*module);
}

void TProbeList::SetTitle(const QString& title) { title_->setText(title); }

void TProbeList::resizeEvent(QResizeEvent* event) {
    TChildBaseFrame::resizeEvent(event);
    title_->setGeometry(0, 8, width(), 28);
}

// The factories capture the number and the family by value, because they run long after the loop
// variables are gone. Module numbers 1 to 255 are covered; 0 gets no page.
void RegisterProbePages(TFrameRegistry& registry) {
    for (int module = 1; module <= 255; ++module) {
        const auto number = static_cast<TModule>(module);
        registry.RegisterModule(number, [number] { return std::make_unique<TProbePage>(number); });
    }
    for (TPageFamily family : kFamilies) {
        registry.RegisterFamily(family, [family] { return std::make_unique<TProbeList>(family); });
    }
}

}  // namespace corvane
