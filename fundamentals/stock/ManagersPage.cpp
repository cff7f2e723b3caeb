// The senior managers page.
#include "fundamentals/stock/ManagersPage.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {
namespace {

using f10::TStockGGRYInfo;

// Shows senior managers in two tables, the current ones and the latest changes, and opens a
// floating panel with one person's details when a name is clicked. The constructor builds the
// widgets once and draws a first state; after SetInnerCode, the data item's ready callback posts a
// message and PageMessage answers it with ShowData. ShowData keeps the record in shown_, fills
// both tables through AddPersonRow and lets Layout stack the panels. Each table row stores an
// index into shown_, which ClickCell reads back, so shown_ and the tables must be replaced
// together.
constexpr std::uint32_t WM_MANAGERS_SHOWDATA = 1124;
constexpr int kManagersMargin = 12;
// AddPersonRow writes the person's index under this role and ClickCell reads it; the number must
// not clash with another role used on these items.
constexpr int kManagersRowIndexRole = Qt::UserRole + 60;
constexpr int kDetailWidth = 446;
// Serves both as the memo's font size and as the height per line in ShowPersonDetail, so changing
// it alters the panel's height too.
constexpr int kMemoFont = 14;

QString Unknown() { return QStringLiteral("不详"); }

// Columns 1 to 7; column 0 (the category) shows only on the first row of its category.
const std::vector<TField<TStockGGRYInfo>>& PersonFields() {
    using F = TField<TStockGGRYInfo>;
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // std::get needs the exact type held in the cell, which is why the two date columns widen
    // their value to int64 first. A zero date shows as unknown.
    auto date = [](const TCell& c) {
        const auto v = static_cast<std::int32_t>(std::get<std::int64_t>(c));
        return v != 0 ? FormatYmdText(v) : Unknown();
    };
    // Built once and shared by both tables. Missing numbers differ by column: a share count of
    // zero or less stays blank, while such a pay shows as unknown. The last column shows only a
    // "*"; its full text appears in the detail panel.
    static const std::vector<F> fields = {
        {{QStringLiteral("人员类别"), 90, left, csBold, 16251903}, TValueFormat::Text,
         [](const TStockGGRYInfo& r) { return TCell{r.Category.Text()}; }},
        {{QStringLiteral("姓名"), 70, centre, csLink}, TValueFormat::Text,
         [](const TStockGGRYInfo& r) { return TCell{r.Name.Text()}; }},
        {{QStringLiteral("职务"), 110, left}, TValueFormat::Text, [](const TStockGGRYInfo& r) { return TCell{r.Post.Text()}; }},
        {{QStringLiteral("持股数(股)"), 90, right}, TValueFormat::Custom,
         [](const TStockGGRYInfo& r) { return TCell{r.Shares}; },
         [](const TCell& c) { const double v = std::get<double>(c); return v > 0 ? AmountText(v, 0) : QString(); }},
        {{QStringLiteral("任职日期"), 80, centre}, TValueFormat::Custom,
         [](const TStockGGRYInfo& r) { return TCell{std::int64_t{r.OfficeStart}}; }, date},
        {{QStringLiteral("离职日期"), 80, centre}, TValueFormat::Custom,
         [](const TStockGGRYInfo& r) { return TCell{std::int64_t{r.OfficeEnd}}; }, date},
        {{QStringLiteral("报酬(元)"), 90, right}, TValueFormat::Custom, [](const TStockGGRYInfo& r) { return TCell{r.Pay}; },
         [](const TCell& c) { const double v = std::get<double>(c); return v > 0 ? AmountText(v) : Unknown(); }},
        {{QStringLiteral("兼任兼职"), 0, centre}, TValueFormat::Custom,
         [](const TStockGGRYInfo& r) { return TCell{r.OtherPosts.Text()}; },
         [](const TCell& c) { return GbText(std::get<std::string>(c)).trimmed().isEmpty() ? QString() : QStringLiteral("*"); }},
    };
    return fields;
}

// `widths`: the columns' own widths (the bond's tables), else the share's.
TF10ListView* NewPersonList(QWidget* parent, const char* name, const int* widths = nullptr) {
    auto* list = new TF10ListView(parent);
    list->setObjectName(name);
    // A copy, because PersonFields returns a shared static list: widths written there would carry
    // over to tables built later.
    std::vector<TField<TStockGGRYInfo>> fields = PersonFields();
    if (widths)
        for (std::size_t c = 0; c < fields.size(); ++c) fields[c].column.width = widths[c];
    SetFieldColumns(list, fields);
    list->SetCellFocus(true);
    return list;
}

QPlainTextEdit* NewMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFont(ViewerFont(kMemoFont));
    // With both scroll bars off, long text would be cut without a sign of it, so ShowPersonDetail
    // has to size each memo to its text.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetBackground(memo->viewport(), kColorBand);
    return memo;
}

// The lines a text takes in a memo of `width` pixels (0 for an empty text).
int MemoLines(const QString& text, const QFont& font, int width) {
    // Zero is also the signal for ShowPersonDetail to hide the part.
    if (text.isEmpty()) return 0;
    const QFontMetrics metrics(font);
    const QRect box = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    // The box of several lines need not be an exact multiple of the line spacing, so the quotient
    // is rounded: a height of 50 at a spacing of 17 is 2.94, so 3 lines. Text that is not empty
    // counts as at least one.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(box.height()) / metrics.lineSpacing())));
}

}  // namespace

QString FormatYmdText(std::int32_t value) {
    // The size of the number tells how precise the date is: 1998 is a year, 200705 gives
    // "2007-05", and 20070515 gives "2007-05-15" (515 / 100 = 5, padded to two digits). Zero would
    // come out as "0年", so the table columns test for it before calling.
    if (value < 10000) return QStringLiteral("%1年").arg(value);
    if (value < 1000000) return QString::asprintf("%d-%.2d", value / 100, value % 100);
    return QString::asprintf("%d-%.2d-%.2d", value / 10000, value % 10000 / 100, value % 100);
}

TGGRYFrame::TGGRYFrame(std::string_view area) {
    SetModule(4);
    setFixedWidth(kWidth);
    const int listWidth = kWidth - 2 * kManagersMargin;

    pnlManager_ = new QWidget(this);
    pnlTitle_ = NewTitleBar(pnlManager_, QStringLiteral(" 管理人员情况"), 33);
    lblDate1_ = new QLabel(QStringLiteral("截至"), pnlTitle_);
    lblDate1_->setObjectName("lblDate1");
    lblDate1_->setGeometry(140, 0, 300, 33);
    // The bond's two tables keep their own column widths.
    static constexpr int kBondCurrent[8] = {101, 87, 84, 85, 74, 77, 83, 60};
    // NewPersonList reads one width per field and gets no length, so a field added to PersonFields
    // needs an entry in both arrays.
    static constexpr int kBondChanges[8] = {99, 85, 84, 85, 73, 78, 81, 59};
    const bool bond = area == f10::kConvertibleArea;
    tlManager_ = NewPersonList(pnlManager_, "TLManager", bond ? kBondCurrent : nullptr);
    tlManager_->setFixedWidth(listWidth);

    note_ = new QLabel(this);
    note_->setObjectName("RzPanel3");
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pnlNewManager_ = new QWidget(this);
    pnlTitle2_ = NewTitleBar(pnlNewManager_, QStringLiteral("最新管理人员变动情况"), 23);
    lblDate2_ = new QLabel(QStringLiteral("截至"), pnlTitle2_);
    lblDate2_->setObjectName("lblDate2");
    lblDate2_->setGeometry(200, 0, 300, 23);
    tlNewManager_ = NewPersonList(pnlNewManager_, "TLNewManager", bond ? kBondChanges : nullptr);
    tlNewManager_->setFixedWidth(listWidth);

    pnlBottom_ = new QWidget(this);
    pnlBottom_->setObjectName("pnlTop3");
    pnlBottom_->setFixedHeight(208);

    // The floating personal-data panel.
    auto* detail = new QFrame(this);
    detail->setFrameShape(QFrame::Box);
    pnlDetail_ = detail;
    pnlDetail_->setObjectName("pnlDetail");
    SetBackground(pnlDetail_, kColorBand);
    detailTitle_ = new QLabel(QStringLiteral("个人资料"), pnlDetail_);
    detailTitle_->setObjectName("pnlHeader");
    detailTitle_->setAlignment(Qt::AlignCenter);
    SetBackground(detailTitle_, kColorNoteTitle);
    // A child of the title label, so it moves and hides with it; its left edge at 446 - 22 = 424
    // leaves 2 pixels to the right of the button.
    auto* close = new QToolButton(detailTitle_);
    close->setObjectName("btnHideDetail");
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setGeometry(kDetailWidth - 22, 1, 20, 20);
    connect(close, &QToolButton::clicked, pnlDetail_, &QWidget::hide);
    tlResume_ = new TF10ListView(pnlDetail_);
    tlResume_->setObjectName("TLResume");
    // Captions and values alternate: ResetView writes the even columns, ShowPersonDetail the odd
    // ones.
    tlResume_->SetColumns({{QString(), 45, Qt::AlignCenter, csTitle}, {QString(), 50, Qt::AlignCenter},
                           {QString(), 45, Qt::AlignCenter, csTitle}, {QString(), 80, Qt::AlignCenter},
                           {QString(), 65, Qt::AlignCenter, csTitle}, {QString(), 55, Qt::AlignCenter},
                           {QString(), 45, Qt::AlignCenter, csTitle}, {QString(), 0, Qt::AlignCenter}});
    tlResume_->setHeaderHidden(true);
    // The panel's only row. ResetView and ShowPersonDetail fetch it with topLevelItem(0) and do
    // not test it, so it must exist before the ResetView call below.
    auto* resumeRow = new QTreeWidgetItem(tlResume_);
    for (int c = 0; c < 8; ++c) resumeRow->setTextAlignment(c, Qt::AlignCenter);
    // Returns the box holding a caption and a memo and hands the memo out through the pointer. The
    // box gets its place and height in ShowPersonDetail, once the text is known.
    auto part = [this](const QString& caption, QPlainTextEdit** memo) {
        auto* box = new QWidget(pnlDetail_);
        auto* label = new QLabel(caption, box);
        label->setGeometry(4, 5, 80, 20);
        *memo = NewMemo(box);
        return box;
    };
    resumePart_ = part(QStringLiteral("简  历"), &memoResume_);
    otherPart_ = part(QStringLiteral("兼任兼职情况"), &memoOtherPost_);
    hideBar_ = new QLabel(QStringLiteral("关闭该个人资料窗口"), pnlDetail_);
    hideBar_->setObjectName("RzPanel2");
    hideBar_->setAlignment(Qt::AlignCenter);
    hideBar_->setCursor(Qt::PointingHandCursor);
    SetBackground(hideBar_, kColorBase);
    pnlDetail_->setGeometry(0, 0, kDetailWidth, 185);
    pnlDetail_->hide();

    for (TF10ListView* list : {tlManager_, tlNewManager_})
        connect(list, &QTreeWidget::itemClicked, this, [this, list](QTreeWidgetItem* item, int column) {
            ClickCell(list, list->indexOfTopLevelItem(item), column);
        });

    auto item = f10::NewManagersItem(area);
    // The raw pointer has to be taken before the move below, which leaves the local owner empty.
    item_ = item.get();
    // The callback touches no widget; it only posts the message that PageMessage turns into
    // ShowData.
    item_->SetOnDataReady([post = PostHook(WM_MANAGERS_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ResetView();
    // Gives the page its texts and heights at once, without waiting for the first message.
    ShowData();
}

void TGGRYFrame::ResetView() {
    QTreeWidgetItem* row = tlResume_->topLevelItem(0);
    row->setText(0, QStringLiteral("性别"));
    row->setText(2, QStringLiteral("学历"));
    row->setText(4, QStringLiteral("出生年份"));
    row->setText(6, QStringLiteral("国籍"));
}

void TGGRYFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    // The panel may still show a person of the previous code, so it goes before new data is asked
    // for.
    pnlDetail_->hide();
    item_->SetInnerCode(innerCode);
}

void TGGRYFrame::DoClick() { pnlDetail_->hide(); }

void TGGRYFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_MANAGERS_SHOWDATA) ShowData();
}

void TGGRYFrame::ShowData() {
    // Painting is off while tables and panels are rebuilt, so half-filled states do not show. An
    // early return added below would leave it off.
    setUpdatesEnabled(false);
    pnlDetail_->hide();
    // Holding the record here keeps it alive for later clicks, whose stored indexes refer to
    // exactly these rows.
    shown_ = item_->Data();
    // Stands in when there is no record. It has no rows, so AddPersonRow, which dereferences
    // shown_, is not reached in that case.
    static const f10::TStockGGRYRec kEmpty;
    const f10::TStockGGRYRec& rec = shown_ ? *shown_ : kEmpty;
    const QString asOf = QStringLiteral("（截至") + LongDateText(rec.AsOf) + QStringLiteral("）");
    lblDate1_->setText(asOf);
    lblDate2_->setText(asOf);
    {
        // The two fills live in their own block so that they have ended before Layout measures the
        // rows.
        TListFill current(tlManager_);
        TListFill changes(tlNewManager_);
        for (std::size_t i = 0; i < rec.Rows.size(); ++i) {
            // A person marked kBoth gets a row in each table, both with the same index; a value
            // other than the three constants gives no row.
            const std::uint8_t list = rec.Rows[i].List;
            if (list == TStockGGRYInfo::kCurrent || list == TStockGGRYInfo::kBoth) AddPersonRow(tlManager_, i);
            if (list == TStockGGRYInfo::kChanges || list == TStockGGRYInfo::kBoth) AddPersonRow(tlNewManager_, i);
        }
    }
    Layout();
    setUpdatesEnabled(true);
}

void TGGRYFrame::AddPersonRow(TF10ListView* list, std::size_t index) {
    const TStockGGRYInfo& person = shown_->Rows[index];
    const auto& fields = PersonFields();
    const QString category = GbText(person.Category.Text());
    bool known = false;
    // Searches the rows already in this table, not just the one above: categories A, A, B, A show
    // as "A", blank, "B", blank. The two tables are searched separately, so each shows its own
    // first A.
    for (int i = 0; i < list->topLevelItemCount() && !known; ++i) known = list->topLevelItem(i)->text(0) == category;
    auto* row = new QTreeWidgetItem(list);
    // The table row number would not do, as each table holds only part of the record: its row 0
    // may be person 5.
    row->setData(0, kManagersRowIndexRole, static_cast<qulonglong>(index));
    for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
        if (c > 0 || !known) row->setText(c, FieldText(fields[c], person, 1));
        row->setTextAlignment(c, fields[c].column.align);
    }
}

void TGGRYFrame::Layout() {
    // y runs down the page, each panel starting where the one before ended. With both tables empty
    // the page is 9 + 52 + 80 + 28 + 208 = 377 high.
    int y = 9;
    const bool none = tlManager_->topLevelItemCount() == 0;
    pnlTitle_->setGeometry(0, 0, kWidth, 33);
    tlManager_->move(kManagersMargin, 33);
    if (none) {
        tlManager_->hide();
        pnlManager_->setGeometry(0, y, kWidth, 52);
        note_->setText(QStringLiteral("本表无数据"));
    } else {
        tlManager_->show();
        // The table is made as tall as its rows, so the page grows instead of the table scrolling.
        const int listHeight = ListRowsBottom(tlManager_);
        tlManager_->setFixedHeight(listHeight);
        pnlManager_->setGeometry(0, y, kWidth, 33 + listHeight + 3);
        note_->setText(QStringLiteral("说明: 如有人员兼任兼职，以 \"*\"表示"));
    }
    y += pnlManager_->height();
    note_->setGeometry(kManagersMargin, y, kWidth - 2 * kManagersMargin, 80);
    y += 80;
    const bool changes = tlNewManager_->topLevelItemCount() > 0;
    // The title ends at 5 + 23 = 28, where the table begins. It stays visible without changes; the
    // panel is then just these 28 pixels.
    pnlTitle2_->setGeometry(0, 5, kWidth, 23);
    tlNewManager_->setVisible(changes);
    tlNewManager_->move(kManagersMargin, 28);
    const int changesHeight = changes ? ListRowsBottom(tlNewManager_) : 0;
    // The hidden table keeps a height of 1, but the panel is sized with the real 0, so no gap is
    // left.
    tlNewManager_->setFixedHeight(std::max(changesHeight, 1));
    pnlNewManager_->setGeometry(0, y, kWidth, 28 + changesHeight);
    y += pnlNewManager_->height();
    pnlBottom_->setGeometry(0, y, kWidth, 208);
    setFixedHeight(y + 208);
}

void TGGRYFrame::ClickCell(TF10ListView* list, int row, int column) {
    // Comes before the tests, so a click on another column closes an open panel.
    pnlDetail_->hide();
    QTreeWidgetItem* node = row >= 0 ? list->topLevelItem(row) : nullptr;
    // Column 1 is the name, the one column styled as a link.
    if (!node || column != 1 || !shown_) return;
    list->setCurrentItem(node, column);
    const auto index = node->data(0, kManagersRowIndexRole).toULongLong();
    // Guards the access below against an index beyond the record now held.
    if (index >= shown_->Rows.size()) return;
    ShowPersonDetail(shown_->Rows[index]);
    detailTitle_->setText(node->text(1) + QStringLiteral(" 个人资料"));
    // Under the clicked cell, its left edge at the cell's right edge.
    const QRect cell = list->visualItemRect(node);
    // visualItemRect measures from the viewport, below header and frame, while mapTo expects list
    // coordinates, so both are added back. QRect's bottom() is the last row inside the cell, hence
    // the + 1: bottom 19, header 24 and frame 1 give 45.
    const int header = list->isHeaderHidden() ? 0 : list->header()->height();
    const int cellRight = list->header()->sectionViewportPosition(1) + list->header()->sectionSize(1);
    const QPoint below = list->mapTo(this, QPoint(cellRight, cell.bottom() + 1 + header + list->frameWidth()));
    pnlDetail_->move(below.x(), below.y());
    pnlDetail_->show();
    // Puts the panel above its sibling widgets, which would otherwise be able to cover it.
    pnlDetail_->raise();
}

void TGGRYFrame::ShowPersonDetail(const TStockGGRYInfo& person) {
    QTreeWidgetItem* row = tlResume_->topLevelItem(0);
    row->setText(1, person.Gender == 0 ? QStringLiteral("女") : person.Gender == 1 ? QStringLiteral("男") : QStringLiteral("-"));
    row->setText(3, GbText(person.Education.Text()));
    row->setText(5, person.BirthYear < 1 ? QStringLiteral("-") : QString::number(person.BirthYear));
    row->setText(7, GbText(person.Nationality.Text()));
    // Measured only after the cell texts are set, because the parts below start from this height.
    const int resumeHeight = ListRowsBottom(tlResume_);
    tlResume_->setGeometry(0, 22, kDetailWidth, resumeHeight);

    // 446 - 90 = 356: the memo starts at 86, right of the caption, and leaves 4 pixels at the
    // right edge.
    const int memoWidth = kDetailWidth - 90;
    auto fillPart = [&](QWidget* part, QPlainTextEdit* memo, const QString& text) {
        memo->setPlainText(text);
        const int lines = MemoLines(text, memo->font(), memoWidth);
        // One spare line plus margins: three lines give 14 * 4 + 15 = 71, with the memo taking 66
        // of them from y = 5. An empty text returns 0 instead, so the next part moves up.
        const int height = kMemoFont * (lines + 1) + 5 + 10;
        memo->setGeometry(86, 5, memoWidth, height - 5);
        part->setVisible(lines > 0);
        return lines > 0 ? height : 0;
    };
    // Line breaks in the résumé are dropped so that it runs on and wraps at the memo's width; the
    // other posts keep theirs.
    const QString resume = GbText(person.ResumeText()).remove(QStringLiteral("\r\n"));
    const int top = 22 + resumeHeight;
    const int resumePart = fillPart(resumePart_, memoResume_, resume);
    resumePart_->setGeometry(0, top, kDetailWidth, resumePart);
    const int otherPart = fillPart(otherPart_, memoOtherPost_, GbText(person.OtherPosts.Text()));
    otherPart_->setGeometry(0, top + resumePart, kDetailWidth, otherPart);
    // With a résumé row of 20, a part of 71 and one of 43, bottom is 22 + 20 + 71 + 43 = 156, and
    // the panel becomes 156 + 24 + 10 = 190 high.
    const int bottom = top + resumePart + otherPart;
    hideBar_->setGeometry(0, bottom, kDetailWidth, 24);
    detailTitle_->setGeometry(0, 0, kDetailWidth, 22);
    pnlDetail_->resize(kDetailWidth, bottom + 24 + 10);
}

}  // namespace corvane
