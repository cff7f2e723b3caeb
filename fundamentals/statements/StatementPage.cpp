// The one statement page, driven by a statement's row tables and policy.
#include "fundamentals/statements/StatementPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/analysis/CompareDialog.h"
#include "fundamentals/analysis/ExportDialog.h"
#include "fundamentals/analysis/TrendDialog.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/UnitButton.h"

namespace corvane {
namespace {

using f10::TGeneration;
using f10::TLayoutSlot;

// Runs a statement page for whichever statement its policy names, with one list per layout slot
// built from the row tables. Setting a security passes it to the data item, whose hooks post
// messages back: one leads to FillDateList, the other to FillReport. A date chosen in the combo
// goes through SelectReport to the item. FillReport clears the generation's sheets, picks the
// slot, writes the values and lets a derived page finish in AfterFill. Clicks run through
// ClickCell to a note or to the derived page's OpenCell, and HandOver passes the same security and
// dates to the dialogs.
constexpr int kStatementMargin = 12;
constexpr int kBottomSpace = 10;
constexpr int kLabelWidth = 250;
constexpr int kHalfLabelWidth = 135;
// The sheets' fixed heights hold every row of their list at this row height.
constexpr int kSheetRowHeight = 17;
// FillReport takes this text in the date combo as the sign of an empty list and then shows
// captions without dates.
const QString kStatementEmptyDates = QStringLiteral("日期列表为空");

TLayoutSlot Slot(int index) { return static_cast<TLayoutSlot>(index); }

// The columns of one half of a list: its label, its current-year value and its prior-year value
// (-1 for none). One-half lists: label 0, values 1 and 2. Two-half lists (balance sheet): the left
// half's label 0 and value 1, the right half's label 2 and value 3, no prior year.
struct THalf {
    std::span<const f10::TStatementRow> rows;
    int label, current, prior;
};
std::vector<THalf> Halves(const f10::TStatementLayout& layout, int valueColumns) {
    // The presence of right rows alone decides the shape, so valueColumns matters only for
    // one-half lists; any value but 2 there means no prior-year column. The halves view the
    // layout's rows and do not copy them.
    if (layout.RightRows.empty()) return {{layout.Rows, 0, 1, valueColumns == 2 ? 2 : -1}};
    return {{layout.Rows, 0, 1, -1}, {layout.RightRows, 2, 3, -1}};
}

QString Label(std::string_view label) { return QString::fromUtf8(label.data(), static_cast<int>(label.size())); }

// Trimmed as the pages trim notes: blanks and control characters at both ends go.
std::string_view TrimNote(std::string_view note) {
    while (!note.empty() && static_cast<unsigned char>(note.front()) <= ' ') note.remove_prefix(1);
    while (!note.empty() && static_cast<unsigned char>(note.back()) <= ' ') note.remove_suffix(1);
    // The bytes are compared as unsigned: with a signed char, those of a multi-byte character
    // would be negative and be cut off as blanks. The result points into the caller's text, which
    // must outlive it, and a note of blanks comes out empty.
    return note;
}

QString DashedDate(std::uint32_t date) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
}

}  // namespace

std::array<QString, 2> StatementCaptions(std::uint32_t reportDate, bool emptyDateList) {
    if (reportDate == 0 || emptyDateList) return {QStringLiteral("本年数"), QStringLiteral("上年同期数")};
    // Dates are numbers of the form yyyymmdd, so subtracting 10000 goes back one year: 20061231
    // becomes 20051231.
    return {QStringLiteral("本年数 (") + DashedDate(reportDate) + QStringLiteral(")"),
            QStringLiteral("上年同期数 (") + DashedDate(reportDate - 10000) + QStringLiteral(")")};
}

TStatementFrame::TStatementFrame(const TStatementPolicy& policy) : policy_(policy) {
    SetModule(policy.module);
    setFixedWidth(kWidth);

    titleBar_ = new QWidget(this);
    titleBar_->setObjectName("pnlDate");
    auto* bar = new QHBoxLayout(titleBar_);
    bar->setContentsMargins(kStatementMargin, 6, kStatementMargin, 6);
    title_ = new QLabel(policy.title, titleBar_);
    title_->setObjectName("lblStock");
    SetTitleLook(title_);
    bar->addWidget(title_);
    bar->addStretch(1);
    auto* period = new QLabel(QStringLiteral(" 报告期 "), titleBar_);
    period->setObjectName("lblDate");
    bar->addWidget(period);
    dateCombo_ = new TDateCombo(titleBar_);
    dateCombo_->setObjectName("comboDateList");
    dateCombo_->OnDateChosen = [this](std::uint32_t date) { SelectReport(date); };
    bar->addWidget(dateCombo_);

    pnlInfo_ = new QWidget(this);
    pnlInfo_->setObjectName("pnlInfo");
    pnlTop_ = new QWidget(pnlInfo_);
    pnlTop_->setObjectName("pnlTop");
    unitButton_ = new TUnitButton(pnlTop_);
    unitButton_->setObjectName("btnUnit");
    // The button posts the message that also announces a report, so a change of unit rewrites the
    // whole sheet through FillReport without the page requesting anything.
    unitButton_->OnChanged = [this] { platform::PostMessage(Handle(), WM_REPORT); };
    pcInfo_ = new QStackedWidget(pnlInfo_);
    pcInfo_->setObjectName("pcInfo");
    for (int s = 0; s < f10::kLayoutSlots; ++s) {
        const f10::TStatementLayout& layout = f10::StatementLayout(policy.statement, Slot(s));
        auto* list = new TF10ListView(pcInfo_);
        list->setObjectName(Label(layout.Name));
        const auto halves = Halves(layout, policy.valueColumns[s]);
        std::vector<TColumnPlan> columns;
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        if (halves.size() == 1) {
            // The csTitle style marks a label column; ClearValues leaves columns with it alone, so
            // labels survive each fill.
            columns.push_back({QStringLiteral("项目"), kLabelWidth, Qt::AlignLeft | Qt::AlignVCenter, csTitle});
            columns.push_back({QStringLiteral("本年数"), 0, right});
            if (halves[0].prior >= 0) columns.push_back({QStringLiteral("上年同期数"), 0, right});
        } else {
            for (int h = 0; h < 2; ++h) {
                columns.push_back({QString(), kHalfLabelWidth, Qt::AlignLeft | Qt::AlignVCenter, csTitle});
                columns.push_back({QString(), 0, right});
            }
        }
        list->SetColumns(columns);
        list->SetCellFocus(true);
        list->SetRowHeight(kSheetRowHeight);
        list->setHeaderHidden(!policy.headers[s]);
        list->header()->setDefaultAlignment(Qt::AlignCenter);
        if (policy.headerColour[s] != 0) list->SetHeaderColour(policy.headerColour[s]);
        // Nodes are created for the main rows only, and the right half writes into the same nodes.
        // The right half must therefore not be longer than the left, or ResetView and FillReport
        // would look up a node that does not exist.
        for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
            auto* node = new QTreeWidgetItem(list);
            for (int c = 1; c < static_cast<int>(columns.size()); ++c) node->setTextAlignment(c, columns[c].align);
            for (const THalf& half : halves) {
                if (r >= half.rows.size()) continue;
                const bool bold = half.rows[r].Bold;
                if (policy.bold[s] == TStatementPolicy::TBold::ByRow) list->SetBoldRow(node, bold);
                else TF10ListView::SetBoldCell(node, half.label, bold);
            }
        }
        // The slot number and list are captured by value, as the loop variables are gone when a
        // click arrives.
        connect(list, &QTreeWidget::itemClicked, this, [this, s, list](QTreeWidgetItem* node, int column) {
            ClickCell(Slot(s), list->indexOfTopLevelItem(node), column);
        });
        pcInfo_->addWidget(list);
        lists_[s] = list;
    }
    // The sheet the page shows until its first report.
    pcInfo_->setCurrentIndex(static_cast<int>(TLayoutSlot::NewFinancial));
    pnlBottom_ = new QLabel(pnlInfo_);
    pnlBottom_->setObjectName("pnlBottom");
    note_ = new TNotePanel(QStringLiteral("附注"), pnlInfo_);
    note_->setGeometry(policy.noteLeft, 0, 473, 217);
    note_->hide();

    auto item = f10::MakeItem<f10::TStatementItem>(policy.statement, policy.area);
    // The plain pointer is taken before SetDataItem receives ownership below; after the move the
    // local item is empty.
    item_ = item.get();
    // The hooks are in place before the item is handed over, and they only post. The filling is
    // done later by PageMessage, not inside the item's callback.
    item_->SetOnDatesReady([post = PostHook(WM_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_REPORT)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // The nodes were created without text; this gives them their labels, so it has to come after
    // the lists are built.
    ResetView();
    Place(policy.heights[static_cast<int>(TLayoutSlot::NewFinancial)]);
}

void TStatementFrame::ResetView() {
    for (int s = 0; s < f10::kLayoutSlots; ++s) {
        const f10::TStatementLayout& layout = f10::StatementLayout(policy_.statement, Slot(s));
        for (const THalf& half : Halves(layout, policy_.valueColumns[s]))
            for (std::size_t r = 0; r < half.rows.size(); ++r)
                lists_[s]->topLevelItem(static_cast<int>(r))->setText(half.label, Label(half.rows[r].Label));
    }
}

// The unit goes back to its default and the floating panels close before the item gets the new
// code, because an open note belongs to the previous security.
void TStatementFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    unitButton_->Reset();
    HideFloating();
    item_->SetInnerCode(innerCode);
}

void TStatementFrame::DoClick() { HideFloating(); }

// One class can serve several statements through its policy, so the base's comparison is not
// enough and the statement itself must match too.
bool TStatementFrame::SameClassAs(const TChildBaseFrame& other) const {
    const auto* page = dynamic_cast<const TStatementFrame*>(&other);
    return TChildBaseFrame::SameClassAs(other) && page && page->policy_.statement == policy_.statement;
}

void TStatementFrame::HideFloating() { note_->hide(); }

void TStatementFrame::SelectReport(std::uint32_t date) {
    if (date == 0) return;
    // The date is stored before the request because FillReport derives the generation from it, not
    // from the record.
    reportDate_ = date;
    item_->RequestReport(date);
}

TF10ListView* TStatementFrame::ShownList() const { return lists_[pcInfo_->currentIndex()]; }
TLayoutSlot TStatementFrame::ShownSlot() const { return Slot(pcInfo_->currentIndex()); }

void TStatementFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_DATELIST) FillDateList();
    else if (msg == WM_REPORT) FillReport();
}

void TStatementFrame::FillDateList() {
    HideFloating();
    const auto dates = item_->DateList();
    // The function passed in turns a yyyymmdd number into the text of its combo entry.
    const bool any = dateCombo_->Fill(dates->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
    // The actions are switched on only once there are dates and the policy offers dialogs. Each
    // hook is optional and is tested, since calling an empty one would throw.
    if (!any || !policy_.offersDialogs) return;
    if (OnExportEnabled) OnExportEnabled(true);
    if (OnCompareEnabled) OnCompareEnabled(true);
    if (OnTrendEnabled) OnTrendEnabled(true);
}

void TStatementFrame::ClearValues(TGeneration generation) {
    // Slots 0 and 1 are the pre-2007 pair, 2 and 3 the later one. Both sheets of the pair are
    // cleared, the financial and the general, as the next report may use either.
    const int first = generation == TGeneration::Pre2007 ? 0 : 2;
    for (int s = first; s < first + 2; ++s) {
        TF10ListView* list = lists_[s];
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* node = list->topLevelItem(r);
            for (int c = 0; c < list->columnCount(); ++c) {
                if (list->Columns()[c].style & csTitle) continue;
                node->setText(c, QString());
                // The link mark must go as well: FillReport sets it just for rows that have a
                // note, so an old mark would otherwise remain on the rest.
                TF10ListView::SetLinkCell(node, c, false);
            }
        }
    }
    pnlBottom_->clear();
}

void TStatementFrame::FillReport() {
    HideFloating();
    const TGeneration generation = f10::GenerationOf(reportDate_);
    ClearValues(generation);
    const auto rec = item_->Record(generation);
    // Keeping the record by generation lets ShowNote read the note from the very record that
    // filled the sheet.
    shown_[static_cast<int>(generation)] = rec;
    const TLayoutSlot slot = f10::SlotOf(generation, rec->IsFinancial());
    const int s = static_cast<int>(slot);
    pcInfo_->setCurrentIndex(s);
    Place(policy_.heights[s]);

    TF10ListView* list = lists_[s];
    // Repainting is held back while the cells change one by one; the last line of the method must
    // turn it on again or the list would stay frozen.
    list->setUpdatesEnabled(false);
    if (policy_.headers[s]) {
        // Pre-2007 sheets get captions without dates unless the policy asks for them; passing 0 as
        // the date makes StatementCaptions return the plain pair.
        const bool bare = generation == TGeneration::Pre2007 && !policy_.datedPre2007Captions;
        const auto captions =
            StatementCaptions(bare ? 0 : rec->ReportDate(), dateCombo_->currentText() == kStatementEmptyDates);
        // Column 1 takes caption 0 and column 2 caption 1. There are just two captions, so a
        // policy may switch headers on only for lists with at most two value columns; a
        // four-column list would read past the array.
        for (int c = 1; c < list->columnCount(); ++c) list->headerItem()->setText(c, captions[c - 1]);
    }
    const f10::TStatementLayout& layout = f10::StatementLayout(policy_.statement, slot);
    // A divisor of zero or below is replaced by 1, so the amounts are then shown in their stored
    // unit.
    const double divisor = unitButton_->Divisor() > 0 ? unitButton_->Divisor() : 1;
    // Per-share figures ignore the chosen unit: with a divisor of 10000 an amount of 25000000
    // becomes 2500, but earnings of 0.35 per share stay 0.35.
    auto text = [&](std::uint32_t offset, bool perShare) {
        return QString::fromStdString(f10::FormatAmountIn(rec->Value(offset), perShare ? 1 : divisor));
    };
    for (const THalf& half : Halves(layout, policy_.valueColumns[s])) {
        for (std::size_t r = 0; r < half.rows.size(); ++r) {
            const f10::TStatementRow& row = half.rows[r];
            QTreeWidgetItem* node = list->topLevelItem(static_cast<int>(r));
            if (policy_.rewriteLabels[s]) node->setText(half.label, Label(row.Label));
            const f10::TRowOffsets at = layout.Offsets(row);
            // A row without an offset, such as a heading, keeps the blank that ClearValues left.
            if (at.Current != f10::kNoOffset) node->setText(half.current, text(at.Current, row.PerShare));
            if (half.prior >= 0 && at.Prior != f10::kNoOffset) node->setText(half.prior, text(at.Prior, row.PerShare));
            // The cell is marked as a link only if the trimmed note has text, the same test
            // ShowNote makes before it opens the panel.
            if (policy_.notes[s] && row.Note != f10::kNoOffset)
                TF10ListView::SetLinkCell(node, half.current, !TrimNote(rec->Note(row.Note)).empty());
        }
    }
    // The line appears only for an amount above zero; otherwise the label stays empty, as
    // ClearValues left it. The amount is not divided by the unit button's divisor, since the text
    // names a fixed unit.
    const std::uint32_t guarantee = policy_.guarantee[static_cast<int>(generation)];
    if (guarantee != f10::kNoOffset && rec->Value(guarantee) > 0)
        pnlBottom_->setText(QStringLiteral("注：本公司本期对外担保总额为") +
                            QString::fromStdString(f10::FormatAmount(rec->Value(guarantee))) + QStringLiteral("万元"));
    // The derived page comes last so that its link marks are not overwritten by the loop above.
    AfterFill(slot, rec);
    list->setUpdatesEnabled(true);
}

void TStatementFrame::ClickCell(TLayoutSlot slot, int row, int column) {
    TF10ListView* list = lists_[static_cast<int>(slot)];
    // A row of -1, which indexOfTopLevelItem returns for an item that is not at top level, gives
    // no node. The click then still closes the floating panels but does nothing else.
    QTreeWidgetItem* node = row >= 0 ? list->topLevelItem(row) : nullptr;
    HideFloating();
    if (!node) return;
    list->setCurrentItem(node, column);
    const int sl = static_cast<int>(slot);
    const f10::TStatementLayout& layout = f10::StatementLayout(policy_.statement, slot);
    for (const THalf& half : Halves(layout, policy_.valueColumns[sl])) {
        // Only current-year cells open something; a click on a label or a prior-year value just
        // moves the current cell.
        if (column != half.current) continue;
        // The row is checked against this half before it is used as an index, because the right
        // half can be shorter than the list.
        const bool noted = policy_.notes[sl] && row < static_cast<int>(half.rows.size()) &&
                           half.rows[row].Note != f10::kNoOffset;
        // A row with a note offset goes to ShowNote even when its note turns out blank, and
        // OpenCell is not asked about it.
        if (noted) ShowNote(slot, node, column, half.rows[row].Note);
        else OpenCell(slot, row, column);
    }
}

void TStatementFrame::ShowNote(TLayoutSlot slot, QTreeWidgetItem* node, int column, std::uint32_t noteAt) {
    const f10::TStatementLayout& layout = f10::StatementLayout(policy_.statement, slot);
    TF10ListView* list = lists_[static_cast<int>(slot)];
    // The entry stays null until a report of this generation has been filled, so a click before
    // that shows nothing.
    const auto& rec = shown_[static_cast<int>(layout.Generation)];
    if (!rec) return;
    const std::string note(TrimNote(rec->Note(noteAt)));
    if (note.empty()) return;
    note_->ShowNote(ConvertText(note));
    // The cell in the list's coordinates: below the header, inside the frame.
    QRect cell = list->visualRect(list->indexFromItem(node, column));
    cell.translate(0, (list->isHeaderHidden() ? 0 : list->header()->height()) + list->frameWidth());
    note_->PlaceAt(cell, kUnitBarHeight, pnlInfo_->height());
    // QRect::right() is the last pixel inside the cell, hence the + 1 to align the note's right
    // edge with the cell's. With the stack at x = 12, a frame of 1 and a cell from 450 that is 150
    // wide, the edge is 12 + 1 + 599 + 1 = 613, and a 473-wide note starts at 140. The vertical
    // position stays as PlaceAt set it.
    if (policy_.notePlacement == TStatementPolicy::TNotePlacement::RightAligned)
        note_->move(pcInfo_->x() + list->frameWidth() + cell.right() + 1 - note_->width(), note_->y());
    note_->show();
    note_->raise();
}

void TStatementFrame::Place(int height) {
    titleBar_->setGeometry(0, 0, kWidth, kTitleBarHeight);
    pnlInfo_->setGeometry(0, kTitleBarHeight, kWidth, height);
    pnlTop_->setGeometry(0, 0, kWidth, kUnitBarHeight);
    unitButton_->setGeometry(kWidth - kStatementMargin - 130, 5, 130, 23);
    // The strip for the guarantee line is reserved if either generation has one, so the bottom
    // space stays the same when the report's generation changes.
    const bool guarantee = policy_.guarantee[0] != f10::kNoOffset || policy_.guarantee[1] != f10::kNoOffset;
    const int bottom = guarantee ? kGuaranteeHeight : 0;
    // The list area gets what the unit bar and the strip leave; the lower bound of 0 avoids a
    // negative height for a very small sheet.
    pcInfo_->setGeometry(kStatementMargin, kUnitBarHeight, kWidth - 2 * kStatementMargin, std::max(0, height - kUnitBarHeight - bottom));
    pnlBottom_->setGeometry(kStatementMargin, height - bottom, kWidth - 2 * kStatementMargin, bottom);
    // The height passed in covers only the part under the title bar, so the frame adds that bar
    // and a margin of 10 below.
    setFixedHeight(kTitleBarHeight + height + kBottomSpace);
}

void TStatementFrame::ShowExport() { HandOver(0); }
void TStatementFrame::ShowCompare() { HandOver(1); }
void TStatementFrame::ShowTrend() { HandOver(2); }

// The kind also indexes the policy's dialog class names: 0 export, 1 compare, 2 trend. Export gets
// no row lists, and compare alone gets the report date and is built without a caption.
void TStatementFrame::HandOver(int kind) {
    if (kind == 0) {
        auto* dialog = new TExportFrm(StatementDescriptor(policy_.statement), policy_.dialogClasses[0],
                                      policy_.dialogCaptions[0]);
        dialog->SetTickerbook(codeTable_);
        dialog->SetConfig(config_);
        dialog->SetInnerCode(InnerCode());
        dialog->SetDateList(item_->DateList()->Dates);
        dialog->ShowModal();
        return;
    }
    if (kind == 1) {
        auto* dialog = new TCompareFrm(StatementDescriptor(policy_.statement), policy_.dialogClasses[1]);
        dialog->SetTickerbook(codeTable_);
        dialog->SetConfig(config_);
        dialog->SetInnerCode(InnerCode());
        dialog->SetDateList(item_->DateList()->Dates);
        dialog->SetReportDate(reportDate_);
        HandOverRows(*dialog);
        dialog->ShowModal();
        return;
    }
    auto* dialog = new TTrendFrm(StatementDescriptor(policy_.statement), policy_.dialogClasses[2],
                                 policy_.dialogCaptions[2]);
    dialog->SetTickerbook(codeTable_);
    dialog->SetConfig(config_);
    dialog->SetInnerCode(InnerCode());
    dialog->SetDateList(item_->DateList()->Dates);
    HandOverRows(*dialog);
    dialog->ShowModal();
}

// The dialog type only needs SetOldRows and SetNewRows. The body is defined in this source file,
// so just the calls made here can instantiate it.
template <typename Dialog>
void TStatementFrame::HandOverRows(Dialog& dialog) const {
    // The list of the report's own generation goes last: it is the one the user picks from.
    const TGeneration generation = f10::GenerationOf(reportDate_);
    // The selected report decides between financial and general, and the answer is used for both
    // generations, so the two lists handed over are of the same kind.
    const bool financial = item_->Record(generation)->IsFinancial();
    const auto& old = f10::StatementLayout(policy_.statement, f10::SlotOf(TGeneration::Pre2007, financial));
    const auto& fresh = f10::StatementLayout(policy_.statement, f10::SlotOf(TGeneration::From2007, financial));
    if (generation == TGeneration::From2007) {
        dialog.SetOldRows(old);
        dialog.SetNewRows(fresh);
    } else {
        dialog.SetNewRows(fresh);
        dialog.SetOldRows(old);
    }
}

}  // namespace corvane
