// The fund sponsors page.
#include "fundamentals/fund/SponsorsPage.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <utility>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using Sponsor = f10::TFundFQR;
using fund::F;
using fund::kCentre;
using fund::kRight;

// Lists a fund's sponsors for a chosen date, with a row of sums beneath and a note that opens a
// sponsor's profile. SponsorsPlan describes the page to TListPage, which gets FillRows as its Fill
// callback and passes cell clicks to ClickCell. FillRows keeps the record it shows in shown_, and
// ClickCell reads the profile from there, so a click fits the rows on screen. The link text in
// column 4 decides in both whether a profile can be opened.
constexpr std::uint32_t WM_SPONSORS_DATA = 1124;
constexpr std::uint32_t WM_SPONSORS_DATELIST = 1125;
constexpr int kSponsorsTotalHeight = 31;

using platform::U;

// A text that starts with a zero character counts as no profile, even if its length is not 0, as
// with a field of nothing but zero bytes.
QString ProfileLink(const TCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text && !text->empty() && (*text)[0] != '\0' ? fund::kLinkText : U("-");
}

TListPagePlan SponsorsPlan() {
    TListPagePlan plan;
    plan.module = 42;
    plan.width = 690;
    plan.title = U(" 基金发起人 ");
    plan.dates = true;
    // Taken from Fields, which FillRows also uses, so headers and cells keep the same order.
    for (const TField<Sponsor>& field : TFundFQRFrame::Fields()) plan.columns.push_back(field.column);
    plan.bands = {{U("基金发起人"), 0, 5}};
    plan.emptyHeight = 72;
    plan.dashZeros = true;
    plan.cellFocus = true;
    plan.note = U("发起人简介");
    plan.dataMessage = WM_SPONSORS_DATA;
    plan.dateListMessage = WM_SPONSORS_DATELIST;
    return plan;
}

}  // namespace

const std::vector<TField<Sponsor>>& TFundFQRFrame::Fields() {
    static const std::vector<TField<Sponsor>> fields = {
        F<Sponsor>(U("发起人名称"), TValueFormat::Text, [](const Sponsor& s) { return s.Name; }, kCentre, 180),
        F<Sponsor>(U("法定代表人"), TValueFormat::Text, [](const Sponsor& s) { return s.LegalRepresentative; }, kCentre, 60),
        F<Sponsor>(U("持有份额(万份)"), TValueFormat::Number, [](const Sponsor& s) { return s.Holding; }, kRight, 90),
        F<Sponsor>(U("占基金份额比例"), TValueFormat::Percent, [](const Sponsor& s) { return s.Share; }, kRight, 80),
        // Only "点击查看" is a link (FillRows); the "-" of a sponsor without a profile is not.
        fund::Custom<Sponsor>(U("发起人简介"), [](const Sponsor& s) { return s.Profile; }, &ProfileLink, kCentre, 60),
    };
    return fields;
}

TFundFQRFrame::TFundFQRFrame() : TListPage(SponsorsPlan()) {
    List()->setObjectName("TLInfo");
    // A long name wraps in its column and its row grows, at whatever width the columns take.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    DateCombo()->setObjectName("ComboDateList");
    total_ = new TF10ListView;
    total_->setObjectName("TLTotal");
    total_->SetColumns({{QString(), 333, kCentre, csTitle}, {QString(), 125, kRight, csTitle}, {QString(), 111, kRight, csTitle}, {QString(), 0, kCentre, csTitle}});
    total_->setHeaderHidden(true);
    // The sums stand under the columns they sum, whatever widths the list's columns take.
    AlignTotal();
    // Follows each later change of width, by the user or by the list itself; the call above covers
    // only the widths at construction.
    connect(List()->header(), &QHeaderView::sectionResized, this, [this] { AlignTotal(); });
    total_->SetDashZeros(false);
    // The single row of sums. ResetView, FillRows and AlignTotal's neighbours in the constructor
    // take it as present, so it must be made before ResetView runs.
    new QTreeWidgetItem(total_);
    SetBottom(total_, kSponsorsTotalHeight);

    item_ = TakeDatedItem(
        fund::NewDatedItem<f10::TFundFQRFile>(kFundFQRFiles, [](const f10::TFundFQRData& r) { return !r.Sponsors.empty(); }));
    DateText = &fund::ComboDateText;
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });
    ResetView();
}

// The caption spans name and representative, so at the designed widths it takes 180 + 60 = 240,
// and the two sums take 90 and 80. The sums thus sit one column number lower than what they sum.
void TFundFQRFrame::AlignTotal() {
    QHeaderView* columns = List()->header();
    total_->setColumnWidth(0, columns->sectionSize(0) + columns->sectionSize(1));
    total_->setColumnWidth(1, columns->sectionSize(2));
    total_->setColumnWidth(2, columns->sectionSize(3));
}

void TFundFQRFrame::ResetView() {
    total_->topLevelItem(0)->setText(0, U("总       计"));
    total_->topLevelItem(0)->setTextAlignment(0, kCentre);
}

void TFundFQRFrame::FillRows(TF10ListView* list) {
    shown_ = item_->Data();
    static const f10::TFundFQRData kEmpty;
    const f10::TFundFQRData& rec = shown_ ? *shown_ : kEmpty;
    FillRecords(list, rec.Sponsors, Fields());
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        TF10ListView::SetLinkCell(list->topLevelItem(r), 4, list->topLevelItem(r)->text(4) == fund::kLinkText);
    QTreeWidgetItem* total = total_->topLevelItem(0);
    // Sums and least widths are cleared before the return for no sponsors; otherwise old sums
    // would stay, and a former large sum would keep its column wide.
    for (int c = 1; c < 4; ++c) total->setText(c, QString());
    for (int column : {2, 3}) list->SetLeastWidth(column, 0);
    if (rec.Sponsors.empty()) return;
    double holdings = 0;
    float shares = 0;
    for (const Sponsor& s : rec.Sponsors) {
        holdings += s.Holding;
        shares += s.Share;
    }
    total->setText(1, QString::fromStdString(f10::FormatAmount(holdings)));
    total->setText(2, QString::fromStdString(f10::FormatAmount(shares)) + U("%"));
    for (int c = 1; c < 3; ++c) total->setTextAlignment(c, kRight);
    // The sums stand under the columns they sum: those columns hold them whole too.
    for (auto [column, sum] : {std::pair{2, 1}, std::pair{3, 2}}) list->SetLeastWidth(column, total_->LeastColumnWidth(sum));
}

void TFundFQRFrame::ClickCell(int row, int column) {
    // Hidden before the tests, so a click on any other cell closes an open note.
    Note()->hide();
    // Row numbers index shown_->Sponsors directly, so the list must keep the record's order.
    if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Sponsors.size()) || column != 4) return;
    QTreeWidgetItem* node = List()->topLevelItem(row);
    if (node->text(4) != fund::kLinkText) return;
    List()->setCurrentItem(node, column);
    Note()->ShowNote(ConvertText(shown_->Sponsors[row].Profile));
    // visualItemRect counts from the viewport; adding the viewport's position turns it into the
    // list's coordinates, below the header.
    const QRect cell = List()->visualItemRect(node).translated(List()->viewport()->pos());
    PlaceNote(cell, true);
}

}  // namespace corvane
