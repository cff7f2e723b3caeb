// The fund management company, custodian and managers pages.
#include "fundamentals/fund/CompanyPages.h"

#include <algorithm>

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::DateCell;
using fund::F;
using fund::kCentre;
using fund::kLeft;
using Format = TValueFormat;
using Company = f10::TFundGLRData;
using Custodian = f10::TFundTGRData;
using Manager = f10::TFundJJJL;

// Builds three fund pages: two profiles with a fixed label column and one value column, and a list
// of managers. Each constructor takes a data item and installs a Fill handler that reads the
// current record from it and writes the list through the page's static Cells or Fields table. The
// custodian and manager pages also keep that record in shown_, so that a later click works on the
// data the list was filled from. A click on the custodian's name opens a float with its funds, and
// a click on a manager's name opens a note with the résumé.
constexpr std::uint32_t WM_COMPANY_DATA = 1125;
constexpr int kFloatColour = 15461355;

using platform::U;

// A profile page's plan: the label column, the value column, no rows until the labels come.
TListPagePlan ProfilePlan(TModule module, const char* title, const char* band, int labelWidth) {
    // Both profile pages share this shape and differ in module, titles and label width. Column 0
    // holds the labels and column 1 the values; the click handling on the custodian page relies on
    // that.
    return {.module = module, .width = 581, .title = U(title),
            .columns = {{U("项目"), labelWidth, kLeft, csTitle}, {U("内容"), 0, kCentre}}, .bands = {{U(band), 0, 2}},
            .cellFocus = true, .dashZeros = true, .dataMessage = WM_COMPANY_DATA};
}

// Word wrap needs uniform row heights switched off: with them on, the tree gives all rows the
// height of one, and a long address or profile would be cut.
void WrapRows(TF10ListView* list) {
    list->setUniformRowHeights(false);
    list->setWordWrap(true);
}

// Places a field in the value column of a profile page; only the row and the field differ between
// the cells.
template <class R>
TGridCell<R> CompanyRow(int row, TField<R> field) {
    return {0, row, 1, std::move(field)};
}

QString BirthYear(const TCell& cell) {
    // get_if gives null when the cell does not hold an integer, so such a cell reads "-" just as a
    // zero does; 1968 reads "1968年".
    const auto* year = std::get_if<std::int64_t>(&cell);
    // A year of 0 reads "0年", which the list draws as "-".
    return year && *year != 0 ? QString::number(*year) + U("年") : U("-");
}

}  // namespace

// --- Management company -------------------------------------------------------------------------

const std::vector<TGridCell<Company>>& TFundGLRFrame::Cells() {
    using C = Company;
    // One table serves both steps: ResetView writes the labels from it and Fill the values. The
    // row numbers are given by hand, so inserting a line means renumbering those after it.
    static const std::vector<TGridCell<C>> cells = {
        CompanyRow(0, F<C>(U("基金管理公司名称"), Format::Text, [](const C& r) { return r.Name; }, kCentre)),
        CompanyRow(1, F<C>(U("法定代表人"), Format::Text, [](const C& r) { return r.LegalRepresentative; }, kCentre)),
        CompanyRow(2, F<C>(U("总经理"), Format::Text, [](const C& r) { return r.GeneralManager; }, kCentre)),
        CompanyRow(3, Custom<C>(U("设立日期"), [](const C& r) { return r.FoundingDate; }, &DateCell, kCentre)),
        CompanyRow(4, F<C>(U("注册资本(亿元)"), Format::Number, [](const C& r) { return r.Capital; }, kCentre)),
        CompanyRow(5, F<C>(U("注册地址"), Format::Text, [](const C& r) { return r.Address; }, kCentre)),
        CompanyRow(6, F<C>(U("联系人"), Format::Text, [](const C& r) { return r.Contact; }, kCentre)),
        CompanyRow(7, F<C>(U("邮编"), Format::Text, [](const C& r) { return r.PostCode; }, kCentre)),
        CompanyRow(8, F<C>(U("电话"), Format::Text, [](const C& r) { return r.Phone; }, kCentre)),
        CompanyRow(9, F<C>(U("传真"), Format::Text, [](const C& r) { return r.Fax; }, kCentre)),
        CompanyRow(10, F<C>(U("电子邮件"), Format::Text, [](const C& r) { return r.Email; }, kCentre)),
        CompanyRow(11, F<C>(U("简介"), Format::Text, [](const C& r) { return r.Profile; }, kLeft)),
    };
    return cells;
}

TFundGLRFrame::TFundGLRFrame() : TListPage(ProfilePlan(30, " 基金管理公司概况 ", "基金管理公司概况", 110)) {
    List()->setObjectName("TLDetail");
    ListPanel()->setObjectName("pnlDetail");
    WrapRows(List());
    item_ = TakeSingleItem(fund::NewSingleItem<f10::TFundGLRFile>(kFundGLRFiles, &fund::StampPositive<Company>));
    // Without a record a default-constructed one is passed, so FillGrid has something to read and
    // values of an earlier record do not stay behind.
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        FillGrid<Company>(list, data ? *data : Company{}, Cells());
    };
    ResetView();
    Refit();
}

void TFundGLRFrame::ResetView() { WriteGridLabels<Company>(List(), Cells()); }

// --- Custodian ----------------------------------------------------------------------------------

std::vector<TCustodyRow> CustodyRows(const std::vector<f10::TFundTGR_Fund>& funds) {
    // Groups the funds by company in order of first appearance. Only the first row of a group
    // carries the company name, and it is the one find_if meets; each later fund goes directly
    // below it. Funds A/1, B/2, A/3, A/4 thus give the rows A 1, blank 4, blank 3, B 2.
    std::vector<TCustodyRow> rows;
    for (const f10::TFundTGR_Fund& fund : funds) {
        const QString company = TChildBaseFrame::ConvertText(fund.Company.Text());
        const QString name = TChildBaseFrame::ConvertText(fund.FundName.Text());
        // The code's bytes are taken over one to one, while company and fund names go through the
        // text conversion.
        const QString code = QString::fromLatin1(fund.FundCode.Text().c_str());
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const TCustodyRow& r) { return r.company == company; });
        if (first == rows.end())
            rows.push_back({company, name, code});
        else
            rows.insert(first + 1, {QString(), name, code});
    }
    return rows;
}

const std::vector<TGridCell<Custodian>>& TFundTGRFrame::Cells() {
    using C = Custodian;
    // The custodian's name has to stay in row 0: Fill makes that cell a link, ClickCell tests for
    // it and ShowCustodyFunds takes the header text from it.
    static const std::vector<TGridCell<C>> cells = {
        CompanyRow(0, F<C>(U("托管人名称"), Format::Text, [](const C& r) { return r.Name; }, kCentre)),
        CompanyRow(1, Custom<C>(U("设立日期"), [](const C& r) { return r.FoundingDate; }, &DateCell, kCentre)),
        CompanyRow(2, F<C>(U("法人代表"), Format::Text, [](const C& r) { return r.LegalRepresentative; }, kCentre)),
        CompanyRow(3, F<C>(U("注册资本(亿元)"), Format::Number, [](const C& r) { return r.Capital; }, kCentre)),
        CompanyRow(4, F<C>(U("注册地址"), Format::Text, [](const C& r) { return r.Address; }, kCentre)),
        CompanyRow(5, F<C>(U("负责人"), Format::Text, [](const C& r) { return r.Head; }, kCentre)),
        CompanyRow(6, F<C>(U("联系人"), Format::Text, [](const C& r) { return r.Contact; }, kCentre)),
        CompanyRow(7, F<C>(U("邮编"), Format::Text, [](const C& r) { return r.PostCode; }, kCentre)),
        CompanyRow(8, F<C>(U("电话"), Format::Text, [](const C& r) { return r.Phone; }, kCentre)),
        CompanyRow(9, F<C>(U("传真"), Format::Text, [](const C& r) { return r.Fax; }, kCentre)),
        CompanyRow(10, F<C>(U("简介"), Format::Text, [](const C& r) { return r.Profile; }, kLeft)),
    };
    return cells;
}

// The float and its children are built before the Fill handler is installed, because the handler
// begins by hiding the float.
TFundTGRFrame::TFundTGRFrame() : TListPage(ProfilePlan(55, " 基金托管人 ", "基金托管人", 90)) {
    List()->setObjectName("TLDetail");
    ListPanel()->setObjectName("pnlDetail");
    WrapRows(List());

    pnlFloat_ = new QFrame(this);
    pnlFloat_->setObjectName("pnlFloat");
    pnlFloat_->setAutoFillBackground(true);
    SetBackground(pnlFloat_, kFloatColour);
    pnlFloat_->setGeometry(107, 92, 454, 444);
    pnlHeader_ = new QLabel(U("基金托管人："), pnlFloat_);
    pnlHeader_->setObjectName("pnlHeader");
    // A custodian's name as long as its field wraps the header: it grows and the list below gives way.
    pnlHeader_->setWordWrap(true);
    auto* hide = new QToolButton(pnlFloat_);
    hide->setObjectName("btnHideFloat");
    hide->setText(U("×"));
    // Starts at x 432, clear of the header label, which ends at 4 + 420 = 424.
    hide->setGeometry(454 - 22, 2, 18, 18);
    connect(hide, &QToolButton::clicked, pnlFloat_, &QWidget::hide);
    tlFloat_ = new TF10ListView(pnlFloat_);
    tlFloat_->setObjectName("TLFloat");
    tlFloat_->SetColumns({{U("基金管理公司"), 150, kCentre, csTitle}, {U("基金名称"), 111, kCentre}, {U("基金代码"), 50, kCentre}});
    tlFloat_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Gives the header and the list a geometry for the short initial text; ShowCustodyFunds
    // repeats it for the real one.
    FitFloatHeader();
    auto* close = new QToolButton(pnlFloat_);
    close->setObjectName("RzPanel4");
    close->setText(U("关闭该窗口"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setGeometry(0, 444 - TNotePanel::kBottomHeight, 454, TNotePanel::kBottomHeight);
    connect(close, &QToolButton::clicked, pnlFloat_, &QWidget::hide);
    pnlFloat_->hide();
    HoldFloat(pnlFloat_);

    // The test passed here asks for at least one fund, where the company page passes a check on
    // the record's stamp.
    item_ = TakeSingleItem(
        fund::NewSingleItem<f10::TFundTGRFile>(kFundTGRFiles, [](const Custodian& r) { return !r.Funds.empty(); }));
    Fill = [this](TF10ListView* list, double) {
        pnlFloat_->hide();
        // Keeps the record for the float, so the funds listed there belong to the custodian named
        // in the list. The float was hidden just before because it may show another record's
        // funds.
        shown_ = item_->Data();
        FillGrid<Custodian>(list, shown_ ? *shown_ : Custodian{}, Cells());
        // Marks the name as a link only when there is one. ClickCell applies the same test, so the
        // cell looks clickable exactly when a click opens the float.
        TF10ListView::SetLinkCell(list->topLevelItem(0), 1, !list->topLevelItem(0)->text(1).isEmpty());
    };
    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });
    ResetView();
    Refit();
}

void TFundTGRFrame::ResetView() { WriteGridLabels<Custodian>(List(), Cells()); }

void TFundTGRFrame::DoClick() {
    TListPage::DoClick();
    pnlFloat_->hide();
}

// Hides the float first, so a click on any other cell dismisses it, while a click on the name
// opens it again with fresh content.
void TFundTGRFrame::ClickCell(int row, int column) {
    pnlFloat_->hide();
    if (row == 0 && column == 1 && !List()->topLevelItem(0)->text(1).isEmpty()) ShowCustodyFunds();
}

// Splits the fixed height of 444 between the header, the list and the closing strip. The header is
// as high as its wrapped text needs at 420 wide, but not below the title height; what it gains the
// list loses, so the list still ends where the strip begins.
void TFundTGRFrame::FitFloatHeader() {
    constexpr int kHeaderWidth = 420, kFloatHeight = 444;
    const int header = std::max(TNotePanel::kTitleHeight, pnlHeader_->heightForWidth(kHeaderWidth));
    pnlHeader_->setGeometry(4, 0, kHeaderWidth, header);
    tlFloat_->setGeometry(4, header, 446, kFloatHeight - header - TNotePanel::kBottomHeight);
}

void TFundTGRFrame::ShowCustodyFunds() {
    // The text has to be set before FitFloatHeader, which measures it to find the header's height.
    pnlHeader_->setText(U("托管在 ") + List()->topLevelItem(0)->text(1) + U(" 的基金及其基金管理公司名录"));
    FitFloatHeader();
    {
        // The braces end the fill object's life before the float is shown. Without a record no
        // rows are added.
        TListFill fill(tlFloat_);
        if (shown_)
            for (const TCustodyRow& r : CustodyRows(shown_->Funds)) {
                // Creating the item with the tree as parent appends it and hands it over to the
                // tree, so nothing here deletes it.
                auto* row = new QTreeWidgetItem(tlFloat_, {r.company, r.fund, r.code});
                for (int c = 0; c < 3; ++c) row->setTextAlignment(c, kCentre);
            }
    }
    pnlFloat_->show();
    pnlFloat_->raise();
}

// --- Managers -----------------------------------------------------------------------------------

namespace {

TListPagePlan ManagersPlan() {
    // Takes its columns from Fields(), the table Fill also uses, so a column added there appears
    // in both heading and rows.
    return {.module = 38, .width = 623, .title = U(" 基金经理 "), .columns = FieldColumns(TFundJJJLFrame::Fields()),
            .autoWidth = true, .emptyHeight = 53, .cellFocus = true, .dashZeros = true, .note = U("个人简历"),
            .dataMessage = WM_COMPANY_DATA};
}

}  // namespace

const std::vector<TField<Manager>>& TFundJJJLFrame::Fields() {
    using M = Manager;
    // The name must stay the first column: it is drawn as a link, and ClickCell reacts to column 0
    // only and reads the name from it.
    static const std::vector<TField<M>> fields = {
        F<M>(U("姓名"), Format::Text, [](const M& m) { return m.Name; }, kCentre, 80, csLink),
        Custom<M>(U("任职日期"), [](const M& m) { return m.StartDate; }, &DateCell, kCentre, 127),
        Custom<M>(U("离职日期"), [](const M& m) { return m.EndDate; }, &DateCell, kCentre, 107),
        F<M>(U("性别"), Format::Text, [](const M& m) { return m.Sex; }, kCentre, 60),
        Custom<M>(U("出生日期"), [](const M& m) { return m.Birth; }, &BirthYear, kCentre, 0),
        F<M>(U("学历"), Format::Text, [](const M& m) { return m.Education; }, kCentre, 80),
        F<M>(U("国籍"), Format::Text, [](const M& m) { return m.Nationality; }, kCentre, 80),
    };
    return fields;
}

TFundJJJLFrame::TFundJJJLFrame() : TListPage(ManagersPlan()) {
    List()->setObjectName("TLInfo");
    ListPanel()->setObjectName("pnlInfo");
    item_ = TakeSingleItem(
        fund::NewSingleItem<f10::TFundJJJLFile>(kFundJJJLFiles, [](const f10::TFundJJJLData& r) { return !r.Managers.empty(); }));
    Fill = [this](TF10ListView* list, double) {
        // Rows are written in the order of Managers, so a row number in the list is also the index
        // into shown_ that ClickCell uses.
        shown_ = item_->Data();
        static const f10::TFundJJJLData kEmpty;
        FillRecords(list, (shown_ ? *shown_ : kEmpty).Managers, Fields());
    };
    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });
}

// Hides the open note first, then goes on only for a name cell within the record. A row with a
// blank name opens nothing, as there would be no one to put in the title.
void TFundJJJLFrame::ClickCell(int row, int column) {
    Note()->hide();
    if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Managers.size()) || column != 0) return;
    QTreeWidgetItem* node = List()->topLevelItem(row);
    if (node->text(0).isEmpty()) return;
    List()->setCurrentItem(node, column);
    Note()->Title()->setText(node->text(0) + U(" 个人简历"));
    Note()->ShowNote(ConvertText(shown_->Managers[row].Resume));
    // visualRect counts from the viewport, which lies below the header, so its position is added
    // to get coordinates of the list widget. With the viewport at y 24, a cell at the top edge
    // comes out at 24.
    const QRect cell = List()->visualRect(List()->indexFromItem(node, 0)).translated(List()->viewport()->pos());
    PlaceNote(cell, true);
    // Keeps the height PlaceNote chose and replaces only the x, so the note starts just right of
    // the name. With the list at x 10 and a cell spanning 0 to 79, that is 10 + 79 + 1 = 90. It
    // has to follow PlaceNote, which would otherwise overwrite it.
    Note()->move(List()->x() + cell.right() + 1, Note()->y());
}

}  // namespace corvane
