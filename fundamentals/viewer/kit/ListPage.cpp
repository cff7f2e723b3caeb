// A table-driven list page.
#include "fundamentals/viewer/kit/ListPage.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/FloatHolder.h"
#include "fundamentals/viewer/kit/GridFill.h"

namespace corvane {
namespace {
// Builds a page around one list from a plan and keeps its parts stacked. Two messages drive it:
// the date-list message refills the combo, which asks for the selected date through RequestDate,
// and the data message runs Fill on the list. The data fill and the setters for extra widgets end
// in Refit, which places the parts from top to bottom and fixes the page's height last. Floating
// panels stay outside this stack; the float holder keeps them within the page and lengthens it for
// them.
constexpr int kListMargin = 12;
constexpr int kBottomSpace = 10;
constexpr int kFootnoteHeight = 30;
}  // namespace

TListPage::TListPage(const TListPagePlan& plan) : plan_(plan) {
    SetModule(plan.module);
    setFixedWidth(plan.width);

    titleBar_ = new QWidget(this);
    titleBar_->setObjectName("pnlDate");
    auto* bar = new QHBoxLayout(titleBar_);
    bar->setContentsMargins(kListMargin, 6, kListMargin, 6);
    title_ = new QLabel(plan.title, titleBar_);
    title_->setObjectName("lblTitle");
    SetTitleLook(title_);
    bar->addWidget(title_);
    bar->addStretch(1);
    if (plan.dates) {
        auto* period = new QLabel(plan.dateCaption, titleBar_);
        period->setObjectName("lblDate");
        bar->addWidget(period);
        dateCombo_ = new TDateCombo(titleBar_);
        dateCombo_->setObjectName("comboDateList");
        // RequestDate is looked up when a date is chosen, so it may be assigned after
        // construction.
        dateCombo_->OnDateChosen = [this](std::uint32_t date) { if (RequestDate) RequestDate(date); };
        bar->addWidget(dateCombo_);
    }
    if (plan.units) {
        unitBar_ = new QWidget(this);
        unitBar_->setObjectName("pnlTop");
        unitButton_ = new TUnitButton(unitBar_);
        unitButton_->OnChanged = [this] { PostRefill(); };
    }
    listPanel_ = new QWidget(this);
    listPanel_->setObjectName("pnlInfo");
    if (!plan.caption.isEmpty()) {
        caption_ = new QLabel(plan.caption, listPanel_);
        caption_->setObjectName("pnlTop");
        caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A caption that names a long company wraps, and the list moves down under it.
        caption_->setWordWrap(true);
    }
    list_ = new TF10ListView(listPanel_);
    list_->setObjectName("lstInfo");
    list_->SetColumns(plan.columns);
    list_->SetBands(plan.bands);
    list_->SetAutoWidth(plan.autoWidth);
    list_->SetHeaderLines(plan.headerLines);
    list_->SetCellFocus(plan.cellFocus);
    list_->SetDashZeros(plan.dashZeros);
    if (!plan.footnote.isEmpty()) {
        // Lines joined by carriage returns show as lines; a long one wraps.
        QString footnote = plan.footnote;
        // The pairs are replaced first; the other way round, each would become two line breaks.
        footnote.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        footnote_ = new QLabel(footnote, listPanel_);
        footnote_->setObjectName("pnlBottom");
        footnote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        footnote_->setWordWrap(true);
        bottom_ = footnote_;
        bottomHeight_ = kFootnoteHeight;
    }
    if (!plan.headnote.isEmpty()) {
        headnote_ = new QLabel(plan.headnote, listPanel_);
        headnote_->setObjectName("lblHeadnote");
        headnote_->setWordWrap(true);
        headnote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The holder must exist before the note is handed to it, and it sees the heights that Refit
    // sets from here on.
    floats_ = new TFloatHolder(this);
    if (!plan.note.isEmpty()) {
        note_ = new TNotePanel(plan.note, this);
        note_->setGeometry(93, 0, 473, 217);
        floats_->Hold(note_);
    }
    Refit();
}

void TListPage::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    if (unitButton_) unitButton_->Reset();
    if (note_) note_->hide();
    if (DataItem()) DataItem()->SetInnerCode(innerCode);
}

void TListPage::DoClick() {
    if (note_) note_->hide();
}

void TListPage::SetTitle(const QString& title) { title_->setText(title); }

void TListPage::HoldFloat(QWidget* panel) { floats_->Hold(panel); }

// Needs a plan with a note. The cell is in the list's coordinates, so listTop turns it into the
// page's: with listTop 60 and a cell from 40 to 59, the note goes to 120. ContentHeight leaves out
// any height the page gained for a floating panel, so an open note does not affect its own
// placing.
void TListPage::PlaceNote(const QRect& cell, bool belowOnly) {
    const int listTop = listPanel_->y() + list_->y();
    note_->move(note_->x(), belowOnly ? listTop + cell.bottom() + 1
                                      : NotePanelTop(note_->height(), cell, listTop, floats_->ContentHeight()));
}

void TListPage::SetBottom(QWidget* widget, int height) {
    bottom_ = widget;
    bottomHeight_ = height;
    widget->setParent(listPanel_);
    widget->show();
    Refit();
}

// The tail keeps its own height and is not shown here. Refit gives it room only while it is not
// hidden, so a later change of its visibility takes effect at the next Refit.
void TListPage::SetTail(QWidget* widget, int gap) {
    tail_ = widget;
    tailGap_ = gap;
    widget->setParent(this);
    Refit();
}

void TListPage::SetHead(QWidget* widget, int height) {
    head_ = widget;
    headHeight_ = height;
    widget->setParent(this);
    widget->show();
    Refit();
}

void TListPage::SetAbove(QWidget* widget, int height) {
    above_ = widget;
    aboveHeight_ = height;
    widget->setParent(this);
    widget->show();
    Refit();
}

void TListPage::SetSide(QWidget* widget, int width, int below) {
    side_ = widget;
    sideWidth_ = width;
    sideBelow_ = below;
    widget->setParent(listPanel_);
    Refit();
}

void TListPage::ForwardCellClicks(std::function<void(int row, int column)> click) {
    // Each call adds a handler beside the earlier ones. A click on a child row arrives with row
    // -1, as only top-level rows are looked up.
    connect(list_, &QTreeWidget::itemClicked, this, [this, click = std::move(click)](QTreeWidgetItem* row, int column) {
        click(list_->indexOfTopLevelItem(row), column);
    });
}

// Sets ScrollBarRoom, which Refit reads, so it has to run before the Refit that lays out the new
// columns. The width comes from the plan, not from the page as an earlier fill may have widened
// it: a plan of 600 with a label column of 150 leaves 426, so two records get 211 each. The plan
// needs at least one column.
int TListPage::PrepareTransposed(int count, const TTransposedWidths& rule, int scrollRoom) {
    list_->setHorizontalScrollBarPolicy(count > 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    ScrollBarRoom = count > 3 ? scrollRoom : 0;
    return TransposedColumnWidth(plan_.width - 2 * kListMargin, plan_.columns.front().width, count, rule);
}

void TListPage::PostRefill() { platform::PostMessage(Handle(), plan_.dataMessage); }

void TListPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == plan_.dateListMessage && dateCombo_) {
        FillDates();
    } else if (msg == plan_.dataMessage) {
        FillData();
    }
}

void TListPage::FillDates() {
    if (note_) note_->hide();
    const std::vector<std::uint32_t> dates = Dates ? Dates() : std::vector<std::uint32_t>{};
    auto text = [this](std::uint32_t date) { return DateText ? DateText(date) : QString::number(date); };
    // Fill runs the change itself, so RequestDate can be called before the buttons below are
    // enabled.
    const bool any = dateCombo_->Fill(dates, text);
    if (any && EnableExportWithDates && OnExportEnabled) OnExportEnabled(true);
    if (any && EnableAnalysisWithDates) {
        if (OnExportEnabled) OnExportEnabled(true);
        if (OnCompareEnabled) OnCompareEnabled(true);
        if (OnTrendEnabled) OnTrendEnabled(true);
    }
}

void TListPage::FillData() {
    if (note_) note_->hide();
    // Holds back painting, so the half-filled list and the old layout do not show in between.
    setUpdatesEnabled(false);
    if (Fill) Fill(list_, unitButton_ ? unitButton_->Divisor() : 1);
    // Must follow the fill, as it measures the new rows and columns.
    Refit();
    setUpdatesEnabled(true);
    // Rows alone are enough here, so a page without a date combo can enable its export too.
    if (EnableExportWithDates && list_->topLevelItemCount() > 0 && OnExportEnabled) OnExportEnabled(true);
}

int TListPage::FittedWidth() const {
    // A list that scrolls sideways itself keeps the page's width.
    if (list_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return plan_.width;
    // A list that needs 620 makes a page planned at 600 grow to 644, both margins included; a
    // narrower list leaves it at 600.
    return std::max(plan_.width, list_->LeastWidth() + 2 * kListMargin + (side_ ? sideWidth_ : 0));
}

void TListPage::Refit() {
    const int width = FittedWidth();
    if (width != this->width()) setFixedWidth(width);
    int y = 0;
    if (head_) {
        head_->setGeometry(0, 0, width, headHeight_);
        y += headHeight_;
    }
    titleBar_->setGeometry(0, y, width, kTitleBarHeight);
    y += kTitleBarHeight;
    if (above_) {
        above_->setGeometry(0, y, width, aboveHeight_);
        y += aboveHeight_;
    }
    listPanel_->move(0, y);
    listPanel_->setFixedWidth(width);
    // Only the plan's own footnote is measured again for the current width; a widget given to
    // SetBottom keeps its stated height.
    if (bottom_ && bottom_ == footnote_)
        bottomHeight_ = std::max(kFootnoteHeight, footnote_->heightForWidth(width - 2 * kListMargin) + 8);
    int above = unitBar_ ? kUnitBarHeight : 0;
    if (caption_) {
        const int height = std::max(kUnitBarHeight, caption_->heightForWidth(width - 2 * kListMargin) + 8);
        caption_->setGeometry(kListMargin, 0, width - 2 * kListMargin, height);
        // Caption and unit bar share the strip at the top, so the list starts under the taller
        // one.
        above = std::max(above, height);
    }
    if (unitBar_) {
        unitBar_->setParent(listPanel_);
        unitBar_->setGeometry(0, 0, width, kUnitBarHeight);
        unitButton_->setGeometry(width - kListMargin - 130, 5, 130, 23);
        // Moving the bar from the page into the list panel hides it, so it has to be shown again.
        unitBar_->show();
    }
    if (headnote_) {
        const int height = headnote_->heightForWidth(width - 2 * kListMargin) + 8;
        headnote_->setGeometry(kListMargin, above + 4, width - 2 * kListMargin, height - 8);
        above += height;
    }
    const int listWidth = width - 2 * kListMargin - (side_ ? sideWidth_ : 0);
    list_->setGeometry(kListMargin, above, listWidth, list_->height());
    // An empty list gets no extra room for the side widget.
    const int sideBelow = side_ && list_->topLevelItemCount() > 0 ? sideBelow_ : 0;
    const int below = (bottom_ ? bottomHeight_ : 0) + ScrollBarRoom + sideBelow;
    int panel = 0;
    if (plan_.fixedHeight > 0) {
        panel = plan_.fixedHeight;
        listPanel_->setFixedHeight(panel);
        // A panel of 400 with 30 above and 40 below leaves the list 317; the lower bound keeps a
        // small panel from giving a negative height.
        list_->resize(list_->width(), std::max(0, panel - above - below - 13));
    } else {
        panel = list_->FitHeight(listPanel_, plan_.emptyHeight, above, below);
        if (list_->topLevelItemCount() == 0)
            list_->setGeometry(kListMargin, above, listWidth, std::max(0, panel - above - below));
    }
    // The room was reserved in `below` and now goes to the list for its scroll bar. This comes
    // before the side and bottom widgets are placed, because they read the list's final geometry.
    if (ScrollBarRoom > 0) list_->resize(list_->width(), list_->height() + ScrollBarRoom);
    if (side_) side_->setGeometry(list_->geometry().right() + 1, above, sideWidth_, list_->height() + sideBelow);
    if (bottom_)
        bottom_->setGeometry(kListMargin, list_->geometry().bottom() + 1 + sideBelow, width - 2 * kListMargin,
                             bottomHeight_);
    y += panel;
    if (tail_ && !tail_->isHidden()) {
        y += tailGap_;
        tail_->setGeometry(0, y, width, tail_->height());
        y += tail_->height();
    }
    // The float holder takes this height as the content's and lengthens the page again if a shown
    // panel reaches past it.
    setFixedHeight(y + kBottomSpace);
}

}  // namespace corvane
