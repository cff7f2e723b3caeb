// The trade rankings, market rankings and new-issue pages.
#include "fundamentals/market/RankingPages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/market/ArticleView.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {
namespace {

// Builds the ranking pages on one shared base, which holds the title, the date label and the
// radio-button choices. SetKind adapts captions and columns to the chosen kind, and the
// SetInnerCode that follows makes a data item for that kind and asks it for the files. FillPage
// then draws from whatever the item holds, and a click on a radio button only posts another fill,
// because the markets and periods to choose from are already in the loaded data. The market
// rankings and new issues also share a one-list layout whose height follows the content, while the
// trade rankings stack two lists.
constexpr int kRankingTitleHeight = 41;
constexpr int kChoicesHeight = 56;
constexpr int kNoteHeight = 28;  // the new-issue page's cut-off note
constexpr int kRankingMargin = 12;
const QColor kGreen(0, 0x80, 0);
const QColor kNavy(0, 0, 0x80);

// The length is passed along because a string_view need not end in a zero byte.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
// Judges the text as displayed and not the raw number, so the colour agrees with the rounded
// figure the user sees. Zero counts as a rise and is red.
QColor SignColour(const QString& text) { return ChangeValue(text.toStdString()) >= 0 ? QColor(Qt::red) : kGreen; }

f10::TModuleFiles MarketWide(std::string_view folder, std::uint8_t fileClass, std::uint8_t kind, std::string_view file) {
    return f10::TModuleFiles{.Folder = folder, .FileClass = fileClass, .DataKind = kind, .DataFile = file,
                             .PerSecurity = false};
}

// The files of a kind of `kinds`: its folder (none for a kind without a row) and the page's file.
template <typename Table>
f10::TModuleFiles KindFiles(const Table& kinds, int kind, std::uint8_t fileClass, std::uint8_t dataKind, std::string_view file) {
    const auto* row = FindKind(kinds, kind);
    // An empty folder is the sign of an unknown kind that TRankingPage::SetInnerCode checks before
    // it asks for data.
    return MarketWide(row ? row->Folder : std::string_view{}, fileClass, dataKind, file);
}

}  // namespace

// --- The shared page ------------------------------------------------------------------------------

TRankingPage::TRankingPage() {
    pnlTop1_ = new QWidget(this);
    pnlTop1_->setObjectName("pnlTop1");
    lblTitle_ = new QLabel(pnlTop1_);
    lblTitle_->setObjectName("lblTitle");
    SetTitleLook(lblTitle_);
    lblTitle_->setGeometry(kRankingMargin, 8, 400, 28);
    pnlInfo_ = new QWidget(this);
    pnlInfo_->setObjectName("pnlInfo");
    pnlTop_ = new QWidget(pnlInfo_);
    pnlTop_->setObjectName("pnlTop");
    // Starts out in the strip above the list; pages with a date box move it there.
    lblDate_ = new QLabel(pnlTop_);
    lblDate_->setObjectName("lblDate");
}

void TRankingPage::SetTitle(const QString& title) { lblTitle_->setText(title); }

void TRankingPage::SetInnerCode(std::int64_t innerCode) {
    // The item is made here and not in SetKind, so changing the kind several times costs nothing
    // until data is wanted. itemKind_ remembers which kind the present item was made for; a new
    // security code with the same kind reuses it. This has to come before DataItem() is used
    // below.
    if (itemKind_ != kind_) {
        MakeItem();
        itemKind_ = kind_;
    }
    TChildBaseFrame::SetInnerCode(innerCode);
    // Without a folder there is nothing to request, so the page is filled at once and loses the
    // rows of the kind before.
    if (!FilesOf(kind_).Folder.empty()) DataItem()->SetInnerCode(innerCode);
    else FillPage();
}

void TRankingPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == kFillMessage) FillPage();
}

// Posting lets the click handler finish before the lists are rebuilt; the fill runs when
// PageMessage receives the message.
void TRankingPage::PostFill() { platform::PostMessage(Handle(), kFillMessage); }

// Builds a titled box of radio buttons whose ids are the positions in entries. The FillPage
// methods compare checkedId() with these positions, so reordering the captions means changing
// those comparisons too. The list must not be empty, since button 0 is checked without a test. The
// box owns both the group and the buttons.
QButtonGroup* TRankingPage::AddChoice(const char* name, const QString& caption, const QStringList& entries, int x, int width) {
    auto* box = new QGroupBox(caption, pnlTop_);
    box->setObjectName(name);
    box->setGeometry(x, 2, width, kChoicesHeight - 6);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < entries.size(); ++i) {
        auto* button = new QRadioButton(entries[i], box);
        group->addButton(button, i);
        row->addWidget(button);
    }
    group->button(0)->setChecked(true);
    // idClicked reports clicks by the user only, so checking a button from code does not post a
    // fill.
    connect(group, &QButtonGroup::idClicked, this, [this] { PostFill(); });
    return group;
}

// --- The one-list pages ----------------------------------------------------------------------------

void TRankingListPage::AddList(const std::vector<TColumnPlan>& columns) {
    // A derived constructor must call this before SetKind or any layout, because those use TLInfo_
    // without checking it.
    TLInfo_ = new TF10ListView(pnlInfo_);
    TLInfo_->setObjectName("TLInfo");
    TLInfo_->SetAutoWidth(true);  // columns fitted to the width
    TLInfo_->SetColumns(columns);
}

void TRankingListPage::resizeEvent(QResizeEvent* event) {
    if (event) TChildBaseFrame::resizeEvent(event);
    const int w = width() - 2 * kRankingMargin;
    pnlTop1_->setGeometry(0, 0, width(), kRankingTitleHeight);
    pnlTop_->setGeometry(kRankingMargin, 0, w, strip_);
    // The width is set first, with the height left as it was, so that ContentHeight below is asked
    // of a list that already has its new width.
    TLInfo_->setGeometry(kRankingMargin, strip_, w, TLInfo_->height());
    // emptyHeight_ is 98 - 56 = 42 for the market rankings and 66 - 28 = 38 for the new issues.
    const int list = TLInfo_->ContentHeight(emptyHeight_);
    TLInfo_->setGeometry(kRankingMargin, strip_, w, list);
    // The panel wraps the strip and the list with 13 pixels to spare: a strip of 28 and a list of
    // 200 make it 241 high.
    pnlInfo_->setGeometry(0, kRankingTitleHeight, width(), strip_ + list + 13);
}

// --- Trade rankings -------------------------------------------------------------------------------

TIndexTradeFrame::TIndexTradeFrame() {
    resize(860, 600);
    rgMarket_ = AddChoice("rgMarket", QStringLiteral("选择市场"), {QStringLiteral("沪深"), QStringLiteral("深市"), QStringLiteral("沪市")}, 0, 230);
    rgTime_ = AddChoice("rgTime", QStringLiteral("选择时间段"),
                        {QStringLiteral("统计日报"), QStringLiteral("统计周报"), QStringLiteral("统计月报")}, 240, 290);
    auto* dateBox = new QGroupBox(QStringLiteral("数据日期"), pnlTop_);
    dateBox->setObjectName("rgDate");
    dateBox->setGeometry(540, 2, 200, kChoicesHeight - 6);
    // The label made by the base class moves into the box, so the geometry set next is relative to
    // the box.
    lblDate_->setParent(dateBox);
    lblDate_->setGeometry(10, 20, 180, 20);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Both lists come from the same plan, so a column number means the same in each. The columns
    // must stay in the order of the tc constants, by which FillList places its cells and SetKind
    // hides columns.
    auto makeList = [&](const char* name, const QString& band) {
        auto* list = new TF10ListView(pnlInfo_);
        list->setObjectName(name);
        list->SetAutoWidth(true);  // columns fitted to the width
        list->SetColumns({{QStringLiteral("名次"), 40, Qt::AlignCenter},
                          {QStringLiteral("代码"), 60, Qt::AlignCenter},
                          {QStringLiteral("证券名称"), 70, Qt::AlignCenter},
                          {QStringLiteral("涨跌幅"), 65, right},
                          {QStringLiteral("换手率"), 65, right},
                          {QStringLiteral("振幅"), 65, right},
                          {QStringLiteral("开盘价(元)"), 70, right},
                          {QStringLiteral("收盘价(元)"), 70, right},
                          {QStringLiteral("最高价(元)"), 70, right},
                          {QStringLiteral("最低价(元)"), 70, right},
                          {QStringLiteral("量(手)"), 80, right},
                          {QStringLiteral("额(万元)"), 80, right}});
        list->SetBands({{band, 0, tcCount}});
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return list;
    };
    TLTop50_ = makeList("TLTop50", QStringLiteral("前50名"));
    TLBottom50_ = makeList("TLBottom50", QStringLiteral("后50名"));
    SetKind(0);
}

f10::TModuleFiles TIndexTradeFrame::FilesOf(int kind) const { return KindFiles(kTradeKinds, kind, 82, 99, "IndexTrade.F10"); }

void TIndexTradeFrame::MakeItem() {
    item_ = NewItem<TTradeItem, f10::TIndexTradeData>([](const f10::TIndexTradeData& r) { return r.Stamp > 0; },
                                                      f10::TIndexTradeFile::LoadFromStream);
}

void TIndexTradeFrame::SetKind(int kind) {
    const TTradeKind* row = ChooseKind(kTradeKinds, kind);
    for (TF10ListView* list : {TLTop50_, TLBottom50_}) {
        // Everything is shown first, so a column hidden for an earlier kind comes back; for a kind
        // without a row it stays at that.
        for (int c = 0; c < tcCount; ++c) list->setColumnHidden(c, false);
        if (!row) continue;
        // The ranked column stands right after the name; columns moved by earlier kinds stay moved.
        QHeaderView* header = list->header();
        // moveSection works with positions on screen, hence visualIndex. From the order 0 1 2 3 4
        // 5, ranking by column 4 gives 0 1 2 4 3 5, and ranking by column 5 after that gives 0 1 2
        // 5 4 3. Position 3 therefore holds the ranked column whatever came before, and the first
        // three columns stay in place.
        header->moveSection(header->visualIndex(row->Ranked), 3);
        // Addressed by column number and not by position, so it finds the amplitude wherever the
        // moves have put it.
        list->setColumnHidden(tcAmplitude, !row->ShowAmplitude);
    }
    // The ranked quantity's caption, right after the name, in navy.
    for (TF10ListView* list : {TLTop50_, TLBottom50_}) {
        // Read back from the header and not from the table row, so it also works for a kind
        // without a row, where the previous order remains.
        const int ranked = list->header()->logicalIndex(3);
        // Every column is set, the others with an empty colour, so the caption marked for an
        // earlier kind does not stay navy.
        for (int c = 0; c < tcCount; ++c) list->SetHeaderLook(c, c == ranked ? kNavy : QColor());
    }
}

// The upper list can answer for both, since SetKind makes the same moves in each.
int TIndexTradeFrame::ColumnAt(int position) const { return TLTop50_->header()->logicalIndex(position); }

void TIndexTradeFrame::FillPage() {
    lblDate_->clear();
    // Before the first MakeItem there is no item; an empty data object takes its place, so the
    // code below needs no null checks and simply draws no rows. The shared pointer also keeps the
    // data alive while block refers into it.
    const auto data = item_ ? item_->Data() : std::make_shared<const f10::TIndexTradeData>();
    const int period = rgTime_->checkedId();
    // Button 0 is the daily, 1 the weekly and any other id the monthly block, so the index stays
    // within 0 to 2 even if no button were checked.
    const f10::TIndexMarketTrade& block = data->Periods[static_cast<std::size_t>(period == 0 ? 0 : period == 1 ? 1 : 2)];
    // Ids follow the captions given to AddChoice: 1 is Shenzhen, 2 is Shanghai, and anything else
    // shows both markets together.
    switch (rgMarket_->checkedId()) {
        case 1:
            FillList(TLTop50_, block.TopShenzhen);
            FillList(TLBottom50_, block.BottomShenzhen);
            break;
        case 2:
            FillList(TLTop50_, block.TopShanghai);
            FillList(TLBottom50_, block.BottomShanghai);
            break;
        default:
            FillList(TLTop50_, block.TopBoth);
            FillList(TLBottom50_, block.BottomBoth);
            break;
    }
    // Data without a stamp leaves the date blank, as cleared at the start.
    if (data->Stamp > 0) lblDate_->setText(DayText(data->DataDate));
}

void TIndexTradeFrame::FillList(TF10ListView* list, const std::vector<f10::TIndexTrade>& rows) {
    TListFill fill(list);
    for (const f10::TIndexTrade& trade : rows) {
        // Created at full size because the cells are assigned by index, not appended.
        QStringList cells(tcCount);
        cells[tcNo] = QString::number(trade.Rank);
        cells[tcCode] = QString::fromStdString(trade.Code.Text());
        cells[tcName] = ConvertText(trade.Name.Text()).trimmed();
        cells[tcChange] = PercentText(trade.Change);
        cells[tcTurnover] = PercentText(trade.Turnover);
        cells[tcAmplitude] = PercentText(trade.Amplitude);
        cells[tcOpen] = AmountText(trade.Open);
        cells[tcClose] = AmountText(trade.Close);
        cells[tcHigh] = AmountText(trade.High);
        cells[tcLow] = AmountText(trade.Low);
        cells[tcVolume] = AmountText(trade.Volume);
        cells[tcAmount] = AmountText(trade.Amount);
        auto* row = new QTreeWidgetItem(list, cells);
        for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignCenter);
        for (int c = 3; c < tcCount; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Prices and the change in red for a rise (a change of -0.00 reads as 0), green for a fall.
        const QColor colour = SignColour(cells[tcChange]);
        for (int c : {tcChange, tcOpen, tcClose, tcHigh, tcLow}) row->setForeground(c, colour);
    }
}

void TIndexTradeFrame::resizeEvent(QResizeEvent* event) {
    TChildBaseFrame::resizeEvent(event);
    const int w = width() - 2 * kRankingMargin;
    pnlTop1_->setGeometry(0, 0, width(), kRankingTitleHeight);
    pnlInfo_->setGeometry(0, kRankingTitleHeight, width(), height() - kRankingTitleHeight);
    pnlTop_->setGeometry(kRankingMargin, 0, w, kChoicesHeight);
    const int top = kChoicesHeight;
    // Each list is offered half of the space left under the choices after three margins, but no
    // less than 120.
    const int half = std::max(120, (pnlInfo_->height() - top - 3 * kRankingMargin) / 2);
    TLTop50_->setGeometry(kRankingMargin, top, w, std::min(half, 224));
    // The lower list takes the rest. On a page 600 high the panel has 559, so half is (559 - 56 -
    // 36) / 2 = 233 and the upper list is held to 224. Its bottom() is 279, the last pixel inside
    // it, so the lower list starts at 291 and gets 559 - 279 - 24 = 256. On a low page both keep
    // 120 and can run past the panel's edge.
    TLBottom50_->setGeometry(kRankingMargin, TLTop50_->geometry().bottom() + kRankingMargin, w, std::max(120, pnlInfo_->height() - TLTop50_->geometry().bottom() - 2 * kRankingMargin));
}

// --- Market rankings ------------------------------------------------------------------------------

TIndexRankFrame::TIndexRankFrame() : TRankingListPage(kChoicesHeight, 98 - kChoicesHeight) {
    resize(640, 400);
    rgMarket_ = AddChoice("rgMarket", QStringLiteral("选择市场"), {QStringLiteral("沪深"), QStringLiteral("深市"), QStringLiteral("沪市")}, 0, 230);
    auto* dateBox = new QGroupBox(QStringLiteral("数据日期"), pnlTop_);
    dateBox->setObjectName("rgDate");
    dateBox->setGeometry(240, 2, 200, kChoicesHeight - 6);
    lblDate_->setParent(dateBox);
    lblDate_->setGeometry(10, 20, 180, 20);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The captions of columns 0 and 5 are only starting values; SetKind replaces them and decides
    // whether column 4 is shown.
    AddList({{QStringLiteral("连续上涨天数"), 100, Qt::AlignCenter},
             {QStringLiteral("证券代码"), 80, Qt::AlignCenter},
             {QStringLiteral("证券名称"), 90, Qt::AlignCenter},
             {QStringLiteral("收盘价(元)"), 90, right},
             {QStringLiteral("增减幅"), 90, right},
             {QStringLiteral("累计涨跌幅"), 90, right}});
    SetKind(0);
}

f10::TModuleFiles TIndexRankFrame::FilesOf(int kind) const { return KindFiles(kRankKinds, kind, 83, 100, "IndexRank.F10"); }

void TIndexRankFrame::MakeItem() {
    item_ = NewItem<TRankItem, f10::TIndexRankData>([](const f10::TIndexRankData& r) { return r.Stamp > 0; },
                                                    f10::TIndexRankFile::LoadFromStream);
}

void TIndexRankFrame::SetKind(int kind) {
    const TRankKind* row = ChooseKind(kRankKinds, kind);
    // For a kind without a row the captions and columns of the kind before stay.
    if (!row) return;
    TLInfo_->headerItem()->setText(0, Utf8(row->RankCaption));
    TLInfo_->headerItem()->setText(5, Utf8(row->ChangeCaption));
    TLInfo_->setColumnHidden(4, !row->ShowQuantityChange);
}

void TIndexRankFrame::FillPage() {
    lblDate_->clear();
    const auto data = item_ ? item_->Data() : std::make_shared<const f10::TIndexRankData>();
    const int market = rgMarket_->checkedId();
    // All three choices are vectors inside data, so the reference copies nothing and is valid as
    // long as data is held.
    const std::vector<f10::TIndexRank>& rows = market == 1 ? data->Shenzhen : market == 2 ? data->Shanghai : data->Both;
    {
        TListFill fill(TLInfo_);
        for (const f10::TIndexRank& rank : rows) {
            auto* row = new QTreeWidgetItem(TLInfo_, {QString::number(rank.Rank), QString::fromStdString(rank.Code.Text()),
                                                      ConvertText(rank.Name.Text()).trimmed(), AmountText(rank.Close),
                                                      PercentText(rank.Change), PercentText(rank.Accumulated)});
            for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignCenter);
            for (int c = 3; c < 6; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // Days of a rise in red, of a fall in green; places in the default colour.
            if (kind_ == 1) row->setForeground(0, QColor(Qt::red));
            if (kind_ == 2) row->setForeground(0, kGreen);
            // The colour is taken from the cell's own text, so it cannot differ from the figure on
            // show.
            row->setForeground(4, SignColour(row->text(4)));
            row->setForeground(5, SignColour(row->text(5)));
        }
    }
    if (data->Stamp > 0) lblDate_->setText(DayText(data->DataDate));
    // The list's height depends on its content, so the page is laid out again after each fill,
    // also when no rows came. The null event leaves out the base handler.
    resizeEvent(nullptr);
}

// --- New issues -----------------------------------------------------------------------------------

TIndexNewStockFrame::TIndexNewStockFrame() : TRankingListPage(kNoteHeight, 66 - kNoteHeight) {
    resize(640, 300);
    // Here the label stays in the strip itself: 4 + 20 fits into its height of 28.
    lblDate_->setGeometry(0, 4, 600, 20);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    AddList({{QStringLiteral("上市日期"), 110, Qt::AlignCenter},
             {QStringLiteral("股票代码"), 90, Qt::AlignCenter},
             {QStringLiteral("股票名称"), 100, Qt::AlignCenter},
             {QStringLiteral("发行总量(万股)"), 130, right},
             {QStringLiteral("发行价格(元)"), 110, right}});
    SetKind(0);
}

f10::TModuleFiles TIndexNewStockFrame::FilesOf(int kind) const {
    return KindFiles(kNewIssueKinds, kind, 85, 102, "IndexNewStock.F10");
}

void TIndexNewStockFrame::MakeItem() {
    // The check handed over looks for rows and not for a stamp, unlike that of the two ranking
    // pages.
    item_ = NewItem<TNewIssueItem, f10::TIndexNewStockData>(
        [](const f10::TIndexNewStockData& r) { return !r.Stocks.empty(); }, f10::TIndexNewStockFile::LoadFromStream);
}

void TIndexNewStockFrame::SetKind(int kind) {
    const TNewIssueKind* row = ChooseKind(kNewIssueKinds, kind);
    if (!row) return;
    // Only the date and code captions vary with the kind; the other three columns keep those set
    // in the constructor.
    TLInfo_->headerItem()->setText(0, Utf8(row->DateCaption));
    TLInfo_->headerItem()->setText(1, Utf8(row->CodeCaption));
}

void TIndexNewStockFrame::FillPage() {
    lblDate_->clear();
    const auto data = item_ ? item_->Data() : std::make_shared<const f10::TIndexNewStockData>();
    {
        TListFill fill(TLInfo_);
        for (const f10::TIndexNewStock& stock : data->Stocks) {
            auto* row = new QTreeWidgetItem(
                TLInfo_, {QString::fromStdString(f10::TTimeUtil::IntToDateText(stock.ListingDate)),
                          QString::fromStdString(stock.Code.Text()), ConvertText(stock.Name.Text()).trimmed(),
                          AmountText(stock.Shares), AmountText(stock.Price)});
            for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignCenter);
            for (int c = 3; c < 5; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Either rows or a stamp are enough for the note, so a stamped file without new issues still
    // shows its cut-off date.
    if (!data->Stocks.empty() || data->Stamp > 0)
        lblDate_->setText(QStringLiteral("下表显示的是最新三个月数据，截止日期：") + DayText(data->EndDate));
    resizeEvent(nullptr);
}

}  // namespace corvane
