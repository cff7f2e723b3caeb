// The inventory detail and receivables ageing pages.
#include "fundamentals/stock/ItemRowsPage.h"

#include <QTreeWidgetItem>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using platform::U;

// Builds two list pages, inventory detail and receivables ageing, on one TListPage frame. The plan
// made here fixes columns, captions and message numbers before the frame's own members exist,
// since it feeds the base constructor. The constructor then takes the data item for its kind and
// hangs DateText and Fill on the page. FillRows asks the item for its data, has the free functions
// turn it into finished text, and puts that text into the list by column index, so the column
// order here and the cell order there must agree.
TListPagePlan ItemRowsPlan(TItemRowsKind kind, std::string_view area) {
    TListPagePlan plan;
    plan.dates = true;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    if (kind == TItemRowsKind::Inventory) {
        plan.module = 22;
        plan.width = 833;
        plan.title = U(" 存货明细 ");
        plan.dateCaption = U(" 变动日期 ");
        plan.columns = {{U("项目"), 0, Qt::AlignCenter}, {U("期初金额"), 150, right}, {U("期初跌价准备"), 150, right},
                        {U("期末金额"), 150, right}, {U("期末跌价准备"), 150, right}};
        if (area == f10::kConvertibleArea) {
            plan.width = 673;  // the bond's page keeps its designed width, every column 150
            plan.columns[0].width = 150;
            plan.autoWidth = true;  // its five columns sized to the list's width
        }
        plan.emptyHeight = 53;
        plan.dashZeros = true;
        // This page posts its date list as 1125 and its report as 1124.
        plan.dateListMessage = 1125;
        plan.dataMessage = 1124;
    } else {
        plan.module = 21;
        plan.width = 833;
        plan.title = U(" 应收账款账龄分析 ");
        plan.columns = {{U("账龄"), 0, Qt::AlignCenter},          {U("期末金额(元)"), 0, right},
                        {U("期末项目比率"), 80, right},           {U("期末坏账准备(元)"), 120, right},
                        {U("期初金额(元)"), 0, right},            {U("期初项目比率"), 80, right},
                        {U("期初坏账准备(元)"), 120, right}};
        // Each band gives its caption, first column and column count: 1 + 3 + 3 covers the seven
        // columns. FillRows replaces the captions of bands 1 and 2 by index, so their order must
        // stay.
        plan.bands = {{QString(), 0, 1}, {U("期末数"), 1, 3}, {U("期初数"), 4, 3}};
        plan.emptyHeight = 70;
        plan.dashZeros = true;
        // The two numbers stand the other way round from the inventory's, so the pair cannot be
        // moved out of the branches.
        plan.dateListMessage = 1124;
        plan.dataMessage = 1125;
    }
    return plan;
}

}  // namespace

QString ItemRowsDateText(TItemRowsKind kind, std::uint32_t date) {
    if (kind == TItemRowsKind::Ageing) return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    // 20071231 / 10000 gives 2007, and the period text follows directly; a separator, where one
    // shows, comes from that text.
    return QString::number(date / 10000) + QString::fromStdString(f10::TF10DataItem::ReportPeriodText(date));
}

std::optional<std::array<QString, 4>> InventoryCaptions(const f10::TStockCHMXData& data, TCaptionUnit unit) {
    // front() and back() are undefined on an empty vector, so this test has to come first.
    if (data.Rows.empty()) return std::nullopt;
    const auto& row = unit == TCaptionUnit::FirstRow ? data.Rows.front() : data.Rows.back();
    const QString note = GbText(row.Note.Text());
    return std::array<QString, 4>{U("期初金额(") + note + U(")"), U("期初跌价准备(") + note + U(")"),
                                  U("期末金额(") + note + U(")"), U("期末跌价准备(") + note + U(")")};
}

std::vector<std::array<QString, 5>> InventoryCells(const f10::TStockCHMXData& data) {
    std::vector<std::array<QString, 5>> cells;
    for (const f10::TStockCHMX& row : data.Rows)
        cells.push_back({GbText(row.Name.Text()), AmountText(row.OpeningAmount), AmountText(row.OpeningProvision),
                         AmountText(row.ClosingAmount), AmountText(row.ClosingProvision)});
    return cells;
}

std::pair<QString, QString> AgeingBands(std::uint32_t selectedDate) {
    // Zero must leave early: the year is unsigned, so 0 / 10000 - 1 would wrap to 4294967295.
    if (selectedDate == 0) return {U("期末数"), U("期初数")};
    const QString closing =
        QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(selectedDate)));
    // The opening date is the last day of the year before, whatever the month picked: 20070630
    // gives 2007 - 1, so 2006-12-31.
    return {U("期末数 (") + closing + U(")"), U("期初数 (") + QString::number(selectedDate / 10000 - 1) + U("-12-31)")};
}

std::vector<std::array<QString, 7>> AgeingCells(const f10::TStockZLFXData& data) {
    std::vector<std::array<QString, 7>> cells;
    std::array<double, 6> sums{};
    for (const f10::TStockZLFX& row : data.Rows) {
        std::array<QString, 7> cell{GbText(row.Bracket.Text())};
        for (int c = 0; c < 6; ++c) {
            // Values holds amount, share and provision for the closing date, then the same three
            // for the opening date, so 1 and 4 are the shares. Cell 0 is the bracket, hence c + 1.
            cell[c + 1] = AmountText(row.Values[c]) + (c == 1 || c == 4 ? U("%") : QString());
            // The raw values are summed, not the formatted texts, so display rounding does not add
            // up in the totals.
            sums[c] += row.Values[c];
        }
        cells.push_back(cell);
    }
    if (!cells.empty()) {
        // Only the sign of the summed shares counts: 60 + 39.9 still shows "100%".
        const auto share = [](double sum) { return sum > 0 ? U("100%") : U("0.00%"); };
        cells.push_back({U("合计"), AmountText(sums[0]), share(sums[1]), AmountText(sums[2]), AmountText(sums[3]), share(sums[4]),
                         AmountText(sums[5])});
    }
    return cells;
}

TItemRowsFrame::TItemRowsFrame(TItemRowsKind kind, std::string_view area)
    : TListPage(ItemRowsPlan(kind, area)),
      kind_(kind),
      captionUnit_(area == f10::kConvertibleArea ? TCaptionUnit::LastRow : TCaptionUnit::FirstRow) {
    List()->setObjectName("TLInfo");
    // Just one of inventory_ and ageing_ is set, and FillRows picks its branch by testing
    // inventory_; item_ points to the same object through its base type.
    if (kind == TItemRowsKind::Inventory)
        item_ = inventory_ = TakeDatedItem(f10::NewInventoryItem(area));
    else
        item_ = ageing_ = TakeDatedItem(f10::NewAgeingItem(area));
    DateText = [kind](std::uint32_t date) { return ItemRowsDateText(kind, date); };
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    EnableExportWithDates = true;
}

bool TItemRowsFrame::SameClassAs(const TChildBaseFrame& other) const {
    // Both kinds are this one class, so the cast alone would match an inventory page with an
    // ageing page. The area is not compared.
    const auto* page = dynamic_cast<const TItemRowsFrame*>(&other);
    return page && page->kind_ == kind_;
}

void TItemRowsFrame::FillRows(TF10ListView* list) {
    TListFill fill(list);
    if (inventory_) {
        const auto data = inventory_->Data();
        if (const auto captions = InventoryCaptions(*data, captionUnit_))
            for (int c = 0; c < 4; ++c) list->headerItem()->setText(c + 1, (*captions)[c]);
        for (const auto& cells : InventoryCells(*data)) {
            auto* row = new QTreeWidgetItem(list, {cells[0], cells[1], cells[2], cells[3], cells[4]});
            // Items do not inherit the alignment of their column, so it is set cell by cell.
            for (int c = 0; c < 5; ++c) row->setTextAlignment(c, list->Columns()[c].align);
        }
        return;
    }
    const auto [closing, opening] = AgeingBands(DateCombo()->SelectedDate());
    // Works on a copy and hands the whole set back; band 0, over the brackets, keeps its empty
    // caption.
    std::vector<TBandPlan> bands = list->Bands();
    bands[1].caption = closing;
    bands[2].caption = opening;
    list->SetBands(bands);
    // The last entry is the totals row whenever there are entries, which the marking below relies
    // on.
    const auto cells = AgeingCells(*ageing_->Data());
    for (std::size_t r = 0; r < cells.size(); ++r) {
        auto* row = new QTreeWidgetItem(list);
        for (int c = 0; c < 7; ++c) {
            row->setText(c, cells[r][c]);
            row->setTextAlignment(c, list->Columns()[c].align);
            // The totals row stands out in the band colour.
            if (r + 1 == cells.size()) TF10ListView::SetMarkedCell(row, c, false, kColorBand);
        }
    }
}

}  // namespace corvane
