// The share-reform pages.
#include "fundamentals/market/ReformPages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <unordered_set>
#include <utility>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/market/FloatDetail.h"
#include "fundamentals/viewer/ControlCenter.h"

namespace corvane {
namespace {

// Turns decoded share-reform records into rows of text and shows them in list pages. One class
// serves four of the pages: a plan chosen by page gives the file, the columns and how each
// column's cells act, and a reader bound to the item turns its record into rows. Each fill
// replaces data_ and then the list rows, with listed_ leading from a list row back to its data
// row, and clicks are answered from that data rather than from the list. The page of plans by
// month fills its list straight from the record of a dated item.
constexpr std::uint32_t kReformDataMessage = 1125;
// Kept apart from the data message because the month page uses both: this one for its list of
// months, the other for the report of a month.
constexpr std::uint32_t kMonthsMessage = 1126;
const QString kDetailLink = QStringLiteral("查看明细");
const QString kNoticesLink = QStringLiteral("查看");

QString Gb(std::string_view gb) { return TChildBaseFrame::ConvertText(gb); }
QString Fixed(double value) { return QString::number(value, 'f', 2); }
QString Date(std::int32_t date) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
}
// "###,###": thousands separated, nothing for 0 (the list shows "-").
QString Thousands(std::uint32_t value) {
    if (value == 0) return {};
    QString digits = QString::number(value);
    // Commas go in from the right, so the positions still to come are not shifted: 1234567 becomes
    // 1234,567 at position 4 and 1,234,567 at position 1. With three digits or fewer the loop does
    // not run.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return digits;
}
// Text of spaces alone counts as missing. LinkOrDash and ClickCell share this test, so a cell that
// shows "-" has no detail to open.
bool Blank(const QString& text) { return text.trimmed().isEmpty(); }
QString LinkOrDash(const QString& text) { return Blank(text) ? QStringLiteral("-") : kDetailLink; }

// The part common to all rows. The code is taken as it stands, while the name goes through the GB
// conversion; the caller adds the cells and any long texts.
template <typename Row>
TReformRow Start(const Row& row) {
    TReformRow out;
    out.code = QString::fromStdString(row.Code.Text());
    out.name = Gb(row.Name.Text());
    return out;
}

// What tells one list from another. The views point at string literals, so a plan can be copied
// and outlive the call that made it.
struct TPagePlan {
    TModule module;
    std::string_view folder, file;
    std::uint8_t fileClass, kind;
    QString heading;
    std::vector<TReformColumn> columns;
    QString footnote{};  // "说明" under the list
    QString headnote{};  // "说明" under the heading
};

// The columns must stand in the same order as the cells that the matching ReformRows overload
// builds, since cells and columns are paired by index alone. A column's cell kind also decides
// what a click on it does, so a column added here needs its cell there at the same place.
TPagePlan PlanOf(TReformPage page) {
    using C = TReformCell;
    switch (page) {
        case TReformPage::CarriedOut:
            return {202, "Index/YJSS", "YJSS.F10", 91, 108, QStringLiteral(" 已经实施股改的股票"),
                    {{QStringLiteral("股票代码"), 60}, {QStringLiteral("股票名称"), 70}, {QStringLiteral("方案简介"), 70, C::Summary},
                     {QStringLiteral("实施日期"), 80}, {QStringLiteral("实际对价股数"), 80},
                     {QStringLiteral("非流通股东承诺"), 100, C::Commitment}, {QStringLiteral("昨收价"), 60},
                     {QStringLiteral("近期公告"), 60, C::Notices}},
                    QStringLiteral("    说明：实际对价股数的含义：上市公司股权分置方案折算成流通股股东每10股可获得的股数")};
        case TReformPage::NotCarriedOut:
            return {203, "Index/WSS", "WSS.F10", 92, 109, QStringLiteral(" 未实施股改的股票"),
                    {{QStringLiteral("股票代码"), 60}, {QStringLiteral("股票名称"), 70}, {QStringLiteral("方案简介"), 70, C::Summary},
                     {QStringLiteral("非流通股东承诺"), 100, C::Commitment}, {QStringLiteral("最晚复盘日期"), 85},
                     {QStringLiteral("股权登记日"), 85}, {QStringLiteral("网络投票起始日"), 95},
                     {QStringLiteral("股东会议召开日"), 95}, {QStringLiteral("停盘价"), 60}, {QStringLiteral("近期公告"), 60, C::Notices}},
                    {}};
        case TReformPage::Comparison:
            return {204, "Index/TYBK", "QLTTYBK.F10", 93, 110, QStringLiteral(" 同一板块股改比较"),
                    {{QStringLiteral("股票代码"), 60}, {QStringLiteral("股票名称"), 70}, {QStringLiteral("方案简介"), 70, C::Summary},
                     {QStringLiteral("实际对价数"), 70}, {QStringLiteral("市盈率"), 60}, {QStringLiteral("市净率"), 60},
                     {QStringLiteral("股改前流通股比例"), 100}, {QStringLiteral("股改后可流通股比例"), 110},
                     {QStringLiteral("昨收盘"), 60}, {QStringLiteral("近期公告"), 60, C::Notices}},
                    {}};
        case TReformPage::Related:
            return {205, "Index/GGGL", "GGGL.F10", 94, 111, QStringLiteral(" 个股关联股改数据"),
                    {{QStringLiteral("股票代码"), 70}, {QStringLiteral("股票名称"), 80}, {QStringLiteral("股东名称"), 300},
                     {QStringLiteral("持股比例"), 90}, {QStringLiteral("持股数"), 120}},
                    {},
                    QStringLiteral("说明：对价方案是非流通股和流通股相互博弈的过程，关联公司的股改方案可供参考。")};
    }
    // Reached only with a value outside the enumeration; the plan then has module 0 and no
    // columns.
    return {};
}

// The item of a page's file and the reader of its rows.
template <typename Record>
std::pair<f10::TF10ItemPtr<f10::TF10DataItem>, std::function<TReformData()>> NewReformItem(
    const TPagePlan& plan, void (*load)(std::span<const std::uint8_t>, Record&), std::function<void()> dataReady) {
    // The file is market-wide, not one per security. A record counts as holding data only when its
    // stamp, read as a signed number, is above 0, so a zero stamp means none.
    auto item = f10::MakeItem<f10::TSingleFileItem<Record>>(
        f10::TModuleFiles{.Folder = plan.folder, .FileClass = plan.fileClass, .DataKind = plan.kind,
                          .DataFile = plan.file, .PerSecurity = false},
        f10::TRecordDecoder<Record>{load, [](const Record& r) { return static_cast<std::int32_t>(r.Stamp) > 0; }});
    // Taken before the item is moved into the result. The reader below keeps this plain pointer
    // and owns nothing, so it may run only while the item's new owner keeps it alive.
    auto* raw = item.get();
    raw->SetOnDataReady([dataReady](f10::TF10DataItem&) { dataReady(); });
    // The record type is forgotten here: the page sees a plain item and a function. The function
    // asks for Data() at each call, so it reads the record current at that moment, and the
    // record's type picks the ReformRows overload.
    return {f10::TF10ItemPtr<f10::TF10DataItem>(std::move(item)), [raw] { return ReformRows(*raw->Data()); }};
}

TListPagePlan ListPlan(const TPagePlan& plan, TReformPage page) {
    TListPagePlan list;
    list.module = plan.module;
    // The list of shares not yet reformed is wider than the form: its ten columns and their
    // dates show whole.
    list.width = page == TReformPage::NotCarriedOut ? 812 : 780;
    list.title = plan.heading;
    // Only caption and width go to the list. The cell kinds stay behind in the page's columns_,
    // where the click and link code looks them up.
    for (const TReformColumn& column : plan.columns)
        list.columns.push_back({column.caption, column.width, Qt::AlignCenter});
    list.footnote = plan.footnote;
    list.headnote = plan.headnote;
    // The click action belongs to a cell, not a row, so the current cell has to be tracked by
    // column. The related page has text columns only and needs none of this.
    list.cellFocus = page != TReformPage::Related;
    list.dashZeros = true;
    list.dataMessage = kReformDataMessage;
    // These four pages have no list of dates, so there is no message for one.
    list.dateListMessage = 0;
    return list;
}

}  // namespace

TReformData ReformRows(const f10::TIndexDataYSSData& rec) {
    TReformData data;
    for (const f10::TIndexDataYSS& row : rec.Rows) {
        TReformRow out = Start(row);
        // The full text is kept beside the cells, because the cell itself holds only the link
        // words or "-".
        out.summary = Gb(row.Summary);
        out.commitment = Gb(row.Commitment);
        // The date shows whenever it is set and the commitment link only with a commitment.
        out.cells = {out.code, out.name, LinkOrDash(out.summary), Date(row.Date), Fixed(row.Consideration),
                     LinkOrDash(out.commitment), Fixed(row.PrevClose), kNoticesLink};
        data.rows.push_back(std::move(out));
    }
    return data;
}

TReformData ReformRows(const f10::TIndexDataWSSData& rec) {
    TReformData data;
    for (const f10::TIndexDataWSS& row : rec.Rows) {
        TReformRow out = Start(row);
        out.summary = Gb(row.Summary);
        out.commitment = Gb(row.Commitment);
        // Ten cells for the ten columns of the not-carried-out plan; here the commitment comes
        // before the dates, unlike in the carried-out list.
        out.cells = {out.code, out.name, LinkOrDash(out.summary), LinkOrDash(out.commitment), Date(row.ResumeDate),
                     Date(row.RegisterDate), Date(row.VoteDate), Date(row.MeetingDate), Fixed(row.SuspendPrice), kNoticesLink};
        data.rows.push_back(std::move(out));
    }
    return data;
}

TReformData ReformRows(const f10::TIndexDataTYBKData& rec) {
    TReformData data;
    for (const f10::TIndexDataTYBK& row : rec.Rows) {
        TReformRow out = Start(row);
        out.summary = Gb(row.Summary);
        // No commitment is stored, as the comparison plan has no column that would open it.
        out.cells = {out.code, out.name, LinkOrDash(out.summary), Fixed(row.Consideration), Fixed(row.PE), Fixed(row.PB),
                     Fixed(row.RatioBefore), Fixed(row.RatioAfter), Fixed(row.PrevClose), kNoticesLink};
        data.rows.push_back(std::move(out));
    }
    // A code appears once for each membership listed in the file. Board names here and filter
    // names below go through the same conversion, which the exact comparison in FilterReformRows
    // relies on.
    for (const f10::TIndexTYBKMember& member : rec.Members)
        data.members.emplace_back(QString::fromStdString(member.Code.Text()), Gb(member.Board.Text()));
    // The index is the board kind, and the drop-downs and their prompts follow the same order.
    for (std::size_t b = 0; b < f10::rbCount; ++b)
        for (const auto& name : rec.Boards[b]) data.boards[b] << Gb(name.Text());
    return data;
}

TReformData ReformRows(const f10::TIndexDataGGGLData& rec) {
    TReformData data;
    for (const f10::TIndexDataGGGL& row : rec.Rows) {
        TReformRow out = Start(row);
        // The ratio is printed as it is stored, with no scaling: 12.5 shows as "12.50%".
        out.cells = {out.code, out.name, Gb(row.Holder.Text()), Fixed(row.Ratio) + QLatin1Char('%'), Thousands(row.Shares)};
        data.rows.push_back(std::move(out));
    }
    return data;
}

// Returns indexes into data.rows, ascending, so the file's order is kept. With only the first
// filter set to board X, the first set holds the codes of X and the other three hold each code
// found in members; a row stays if its code is in all four. A row whose code has no membership is
// therefore dropped even when all filters are empty, which is why the unfiltered list is filled by
// FillAll and not through here.
std::vector<std::size_t> FilterReformRows(const TReformData& data, const std::array<QString, f10::rbCount>& filters) {
    // One pass over the memberships builds the codes of each chosen board, one over the rows
    // keeps those in all four.
    std::array<std::unordered_set<QString>, f10::rbCount> codes;
    // A membership does not say which kind of board it is, so each filter is compared with all of
    // them by name.
    for (const auto& [code, board] : data.members)
        for (std::size_t b = 0; b < f10::rbCount; ++b)
            if (filters[b].isEmpty() || board == filters[b]) codes[b].insert(code);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < data.rows.size(); ++i) {
        bool in = true;
        for (const auto& set : codes) in = in && set.count(data.rows[i].code) > 0;
        if (in) rows.push_back(i);
    }
    return rows;
}

// The plan is made once for the base, which is built before the members, and once more for the
// body.
TReformListFrame::TReformListFrame(TReformPage page) : TListPage(ListPlan(PlanOf(page), page)), page_(page) {
    const TPagePlan plan = PlanOf(page);
    columns_ = plan.columns;
    List()->setObjectName("TLList");
    // Only the carried-out plan has a footnote text and only the related plan a headnote, so each
    // label is tested before use.
    if (Footnote()) Footnote()->setObjectName("RzPanel1");
    if (Headnote()) Headnote()->setObjectName("RzLabel1");
    const std::function<void()> post = PostHook(kReformDataMessage);
    std::pair<f10::TF10ItemPtr<f10::TF10DataItem>, std::function<TReformData()>> made;
    // Each case ties a record type to its own loader; the template makes the compiler reject a
    // mismatched pair.
    switch (page) {
        case TReformPage::CarriedOut: made = NewReformItem<f10::TIndexDataYSSData>(plan, f10::LoadYJSS, post); break;
        case TReformPage::NotCarriedOut: made = NewReformItem<f10::TIndexDataWSSData>(plan, f10::LoadWSS, post); break;
        case TReformPage::Comparison: made = NewReformItem<f10::TIndexDataTYBKData>(plan, f10::LoadTYBK, post); break;
        case TReformPage::Related: made = NewReformItem<f10::TIndexDataGGGLData>(plan, f10::LoadGGGL, post); break;
    }
    // The reader is set before the item is handed over, so it is in place for any fill that
    // follows.
    read_ = std::move(made.second);
    SetDataItem(std::move(made.first));
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    OpenModule = [this](TModule module, std::int64_t innerCode) { GoToSecurityModule(module, innerCode); };
    if (page != TReformPage::Related) {
        // Without tracking, itemEntered would come only while a mouse button is held, and the
        // cursor would not change on hovering.
        List()->setMouseTracking(true);
        connect(List(), &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem*, int column) {
            const bool link = column >= 0 && column < static_cast<int>(columns_.size()) &&
                              columns_[static_cast<std::size_t>(column)].cell != TReformCell::Text;
            List()->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        });
        // The click action runs for the cell the user moves to, by mouse or by key, so that the
        // detail window follows; a key never leaves the list for a security's notices, though.
        // A click runs it on the cell that had the focus already.
        connect(List()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
            // A mouse press moves the current cell while the button is still down, so a held
            // button tells a mouse move from a key move.
            const bool byMouse = QGuiApplication::mouseButtons() != Qt::NoButton;
            // AddRows moves the current cell too while it rebuilds the list; filling_ keeps that
            // from opening or closing the detail window.
            if (!at.isValid() || filling_) return;
            const bool notices = at.column() < static_cast<int>(columns_.size()) &&
                                 columns_[static_cast<std::size_t>(at.column())].cell == TReformCell::Notices;
            if (notices && !byMouse) return;
            // Set before the action runs, for the pressed signal that follows. A press on a new
            // cell runs the action here, pressed turns pressMoved_ into clickRan_, and the click
            // is then skipped. A press on the cell already current changes nothing here, so both
            // flags stay false and the click runs the action.
            pressMoved_ = byMouse;
            ClickCell(at.row(), at.column());
        });
        // Each press overwrites clickRan_, so a press that never became a click, such as one
        // released elsewhere, cannot swallow the next click.
        connect(List(), &QAbstractItemView::pressed, this, [this] { clickRan_ = std::exchange(pressMoved_, false); });
        connect(List(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
            if (std::exchange(clickRan_, false)) return;
            ClickCell(List()->indexOfTopLevelItem(item), column);
        });
    }
    // The user may move the columns of the not-carried-out list.
    if (page == TReformPage::NotCarriedOut) List()->header()->setSectionsMovable(true);
    if (page == TReformPage::Comparison) {
        // The user may retype a cell (a double click or F2); only what shows changes.
        List()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        // The filters join the bar that holds the title; the base must lay that bar out with a
        // QHBoxLayout for this cast to hold.
        auto* bar = static_cast<QHBoxLayout*>(TitleLabel()->parentWidget()->layout());
        // In board index order, like the widths here, the prompts in FillAll and data_.boards.
        const char* names[] = {"ComboBoxHY", "ComboBoxDQ", "ComboBoxGN", "ComboBoxZL"};
        const int widths[] = {145, 97, 145, 145};
        for (std::size_t b = 0; b < f10::rbCount; ++b) {
            filters_[b] = new QComboBox(TitleLabel()->parentWidget());
            filters_[b]->setObjectName(names[b]);
            filters_[b]->setFixedWidth(widths[b]);
            bar->addWidget(filters_[b]);
            // The activated signal comes only from a choice by the user, so FillAll can clear and
            // reset the boxes without starting ApplyFilters.
            connect(filters_[b], qOverload<int>(&QComboBox::activated), this, [this] { ApplyFilters(); });
        }
        reset_ = new QPushButton(QStringLiteral("重置"), TitleLabel()->parentWidget());
        reset_->setObjectName("RzButton1");
        bar->addWidget(reset_);
        // Reset needs no new read: FillAll puts the boxes back to their prompts and lists the rows
        // already held in data_.
        connect(reset_, &QPushButton::clicked, this, [this] { FillAll(); });
    }
}

// The detail window goes with the list that opened it (a list deleted shown gets no hide event).
TReformListFrame::~TReformListFrame() { CloseFloatDetail(); }

void TReformListFrame::SetInnerCode(std::int64_t innerCode) {
    // Market-wide files: whatever the security, the list empties and loads again.
    CloseFloatDetail();
    TListPage::SetInnerCode(innerCode);
}

void TReformListFrame::FillRows(TF10ListView*) {
    // New data makes the indexes in listed_ stale, so each path below goes on to AddRows, which
    // replaces them.
    data_ = read_ ? read_() : TReformData{};
    // The comparison page goes through FillAll because new data may bring other board names, and
    // the drop-downs must be rebuilt with them.
    if (page_ == TReformPage::Comparison) {
        FillAll();
        return;
    }
    std::vector<std::size_t> all(data_.rows.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    AddRows(all);
}

void TReformListFrame::FillAll() {
    const QString prompts[] = {QStringLiteral("按行业查询"), QStringLiteral("按地域查询"), QStringLiteral("按概念查询"),
                               QStringLiteral("按主力查询")};
    for (std::size_t b = 0; b < f10::rbCount; ++b) {
        // The boxes exist only on the comparison page.
        if (!filters_[b]) continue;
        filters_[b]->clear();
        // Entry 0 is the prompt and stands for no choice; the board names start at 1, which is
        // what ApplyFilters tests for.
        filters_[b]->addItem(prompts[b]);
        filters_[b]->addItems(data_.boards[b]);
        filters_[b]->setCurrentIndex(0);
    }
    std::vector<std::size_t> all(data_.rows.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    AddRows(all);
    Refit();
}

void TReformListFrame::ApplyFilters() {
    // A box left at its prompt leaves an empty string, which the filter takes as no restriction.
    // The choices are combined, so a row must satisfy each box that is set.
    std::array<QString, f10::rbCount> chosen;
    for (std::size_t b = 0; b < f10::rbCount; ++b)
        if (filters_[b] && filters_[b]->currentIndex() > 0) chosen[b] = filters_[b]->currentText();
    AddRows(FilterReformRows(data_, chosen));
    Refit();
}

// Replaces the whole list with the given rows of data_. The indexes must be valid for data_ as it
// is now, because they are used unchecked here and again in ClickCell.
void TReformListFrame::AddRows(const std::vector<std::size_t>& rows) {
    TF10ListView* list = List();
    // Emptying and filling the list moves its current cell: that is no choice of the user's.
    const QScopedValueRollback quiet(filling_, true);
    // Declared after the rollback and so destroyed before it: whatever ends the fill still happens
    // with filling_ true.
    TListFill fill(list);
    // List row n shows data row listed_[n]: after a filter that keeps rows 2 and 5, a click on
    // list row 1 leads to data row 5.
    listed_ = rows;
    for (std::size_t index : rows) {
        const TReformRow& data = data_.rows[index];
        auto* row = new QTreeWidgetItem(list, data.cells);
        // Tree items are not editable by default. An edit changes the item's text alone; data_
        // keeps the original, so a retyped code still opens the notices of the row's own security.
        if (page_ == TReformPage::Comparison) row->setFlags(row->flags() | Qt::ItemIsEditable);
        for (int c = 0; c < data.cells.size(); ++c) {
            row->setTextAlignment(c, Qt::AlignCenter);
            // A "-" in a link column means there is nothing to open, so it is not drawn as a link.
            // The notices cell holds its link words in each row and stays a link throughout.
            const bool link = c < static_cast<int>(columns_.size()) &&
                              columns_[static_cast<std::size_t>(c)].cell != TReformCell::Text && data.cells[c] != QStringLiteral("-");
            TF10ListView::SetLinkCell(row, c, link);
        }
    }
}

void TReformListFrame::ClickCell(int row, int column) {
    // A position outside the list has no detail of its own, so it closes the window like a text
    // cell does.
    if (row < 0 || row >= static_cast<int>(listed_.size()) || column < 0 || column >= static_cast<int>(columns_.size())) {
        CloseFloatDetail();
        return;
    }
    const TReformRow& data = data_.rows[listed_[static_cast<std::size_t>(row)]];
    // Qt reports the logical column, which does not change when the user drags a header section,
    // so this index stays right in the list whose columns can be moved.
    const TReformColumn& col = columns_[static_cast<std::size_t>(column)];
    switch (col.cell) {
        case TReformCell::Summary:
        case TReformCell::Commitment: {
            const QString& text = col.cell == TReformCell::Summary ? data.summary : data.commitment;
            if (Blank(text)) {
                CloseFloatDetail();
                return;
            }
            ShowFloatDetail(col.caption + QStringLiteral(" - (") + data.code + QStringLiteral(")") + data.name, text);
            return;
        }
        case TReformCell::Notices: {
            // The row's own security: its number from its code text; an unknown code opens nothing.
            if (!codeTable_) return;
            // A number of 0 or less means the code was not found; it becomes inner code 0, and the
            // detail window is then left as it was.
            const std::int32_t number = codeTable_->NumberOfCode(data.code.toStdString());
            const std::int64_t innerCode = number > 0 ? codeTable_->InnerCodeOfNumber(number) : 0;
            if (innerCode == 0 || !OpenModule) return;
            // The list is left for the security's notices: its detail goes with it.
            CloseFloatDetail();
            OpenModule(23, innerCode);
            return;
        }
        case TReformCell::Text: CloseFloatDetail(); return;
    }
}

// The detail window is closed when the page is hidden, not only when it is destroyed, so it does
// not stay open over another page.
void TReformListFrame::hideEvent(QHideEvent* event) {
    CloseFloatDetail();
    TListPage::hideEvent(event);
}

// --- Plans by month -------------------------------------------------------------------------------

QString ReformMonthText(std::uint32_t month) {
    // The month is packed as year times 100 plus month: 200603 gives 2006 and 3, shown without a
    // leading zero.
    return QStringLiteral("%1年%2月").arg(month / 100).arg(month % 100);
}

namespace {

TListPagePlan MonthPlan() {
    TListPagePlan plan;
    plan.module = 201;
    plan.width = 780;
    plan.title = QStringLiteral(" 股改方案一览");
    // Turns on the choice of a period, which the four lists do without; hence the second message
    // below.
    plan.dates = true;
    plan.dateCaption = QStringLiteral(" 选择时间段 ");
    plan.columns = {{QStringLiteral("股票代码"), 60, Qt::AlignCenter},
                    {QStringLiteral("股票名称"), 60, Qt::AlignCenter},
                    {QStringLiteral("对价方式"), 150},
                    {QStringLiteral("对价方案"), 400}};
    plan.dateListMessage = kMonthsMessage;
    plan.dataMessage = kReformDataMessage;
    return plan;
}

}  // namespace

TIndexGGFAFrame::TIndexGGFAFrame() : TListPage(MonthPlan()) {
    List()->setObjectName("TLList");
    // A plan of several lines reads whole: its row grows, a long line wraps in its column.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    // The page hands over the item and keeps only a plain pointer to it, for FillRows. The months
    // come from the list file, and the data file's name is a pattern with a place for a number.
    item_ = TakeDatedItem(f10::MakeItem<f10::TDatedReportItem<f10::TIndexGGFAData>>(
        f10::TModuleFiles{.Folder = "Index/GGFA", .FileClass = 96, .DataKind = 113, .DataFile = "GGFA_%d.F10",
                          .DateListFile = "GGFAList.F10", .PerSecurity = false, .ReportCacheThenFresh = true,
                          .DateStampStatus = true},
        f10::TRecordDecoder<f10::TIndexGGFAData>{f10::LoadGGFA, [](const f10::TIndexGGFAData& r) {
                                                     return static_cast<std::int32_t>(r.Stamp) > 0;
                                                 }}));
    DateText = [](std::uint32_t month) { return ReformMonthText(month); };
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
}

// No TReformRow is built here: this list has no links, filters or detail window, so nothing needs
// to outlive the fill.
void TIndexGGFAFrame::FillRows(TF10ListView* list) {
    TListFill fill(list);
    // Held while the rows are filled: a fresh download may publish another record meanwhile.
    const auto data = item_->Data();
    for (const f10::TIndexGGFA& plan : data->Rows) {
        QString text = Gb(plan.Plan);
        // The pair must be replaced before the single character. The other way round, "\r\n" would
        // become two line feeds and each line would be followed by an empty one.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        auto* row = new QTreeWidgetItem(list, {QString::fromStdString(plan.Code.Text()), Gb(plan.Name.Text()),
                                               Gb(plan.Method.Text()), text});
        row->setTextAlignment(0, Qt::AlignCenter);
        row->setTextAlignment(1, Qt::AlignCenter);
        // Set through the role as an int because TextWordWrap is a text flag, not an alignment,
        // and has to be combined with the alignment bits.
        row->setData(3, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    }
}

}  // namespace corvane
