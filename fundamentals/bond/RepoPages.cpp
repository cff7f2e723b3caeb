// The treasury-repo pages.
#include "fundamentals/bond/RepoPages.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "fundamentals/bond/BondPageKit.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Builds the repo overview and the repo text pages, which show downloaded bond data in a framed
// panel under a title. Both page classes follow one path: the constructor creates the widgets and
// the data item, the item's ready callback posts WM_REPO_DATA, and PageMessage answers it with
// FillData. FillData writes the widgets and then sizes the panel and the page to the content. The
// widgets must therefore exist before the first layout, which each constructor leaves to its end.
constexpr std::uint32_t WM_REPO_DATA = 1125;
constexpr int kRepoTitleHeight = 41;
constexpr int kRepoMargin = 12;
constexpr int kFixedHeight = 53;
constexpr int kCaptionHeight = 32;
constexpr int kPageWidth = 636;

// The height is fixed on the label, so a later setGeometry must pass the same height to agree with
// it.
QLabel* NewTitleLabel(QWidget* parent, const QString& caption, int height) {
    auto* text = new QLabel(caption, parent);
    text->setFont(ViewerFont(15, true));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, WinColor(235));
    text->setPalette(palette);
    text->setFixedHeight(height);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return text;
}

// The style selects by object name because QLabel and other framed widgets derive from QFrame; a
// bare QFrame rule would draw the border around the children too. Renaming the object without the
// selector loses the border.
QFrame* FramedPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName("pnlDetail");
    panel->setStyleSheet(QStringLiteral("QFrame#pnlDetail { border: 1px solid #CCCCCC; border-radius: 4px; }"));
    return panel;
}

}  // namespace

// --- Overview -------------------------------------------------------------------------------------

TRepoOverviewPage::TRepoOverviewPage() {
    SetModule(77);
    setFixedWidth(kPageWidth);
    SetBackground(this, kColorBase);
    QLabel* title = NewTitleLabel(this, QStringLiteral(" 国债回购概况 "), kRepoTitleHeight);
    title->setObjectName("lblTitle");
    title->setGeometry(kRepoMargin, 0, 400, kRepoTitleHeight);
    detail_ = FramedPanel(this);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, centre = Qt::AlignCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // Neither table draws zeros as "-": a term of 0 shows 0.00.
    fixed_ = new TF10ListView(detail_);
    fixed_->setObjectName("TLTiltle");
    fixed_->SetColumns({{QStringLiteral("项目"), 80, left, csTitle | csNoDash}, {QStringLiteral("内容"), 0, centre, csNoDash}});
    fixed_->setHeaderHidden(true);
    fixed_->SetRowHeight(17);
    // FillData addresses these rows by index, so their order is fixed: name, code, kind. Three
    // rows of 17 take 51 of the 53 pixels in kFixedHeight.
    for (const char* label : {"债券简称", "债券代码", "回购品种"}) {
        auto* row = new QTreeWidgetItem(fixed_);
        row->setText(0, QString::fromUtf8(label));
        row->setTextAlignment(1, centre);
    }
    rateCaption_ = NewTitleLabel(detail_, QStringLiteral(" 折算率 "), kCaptionHeight);
    rates_ = new TF10ListView(detail_);
    rates_->setObjectName("TLDetail");
    rates_->SetColumns({{QStringLiteral("国债简称"), 0, centre, csNoDash},
                        {QStringLiteral("代码"), 70, centre, csNoDash},
                        {QStringLiteral("期限(年)"), 80, right, csNoDash},
                        {QStringLiteral("到期日期"), 120, centre, csNoDash},
                        {QStringLiteral("现券面值(元)"), 100, right, csNoDash},
                        {QStringLiteral("折算比例"), 80, right, csNoDash}});

    auto item = f10::NewBondItem<f10::TDebt_HG_HGGKFile>(FilesOf(77));
    // A plain pointer for later calls, taken before release() empties the smart pointer.
    // SetDataItem receives the ownership, so this class must not delete item_.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_REPO_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem>(item.release()));
    Relayout();
}

// Passes the new bond on to the item; the tables are not refilled here but when WM_REPO_DATA
// arrives.
void TRepoOverviewPage::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TRepoOverviewPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_REPO_DATA) FillData();
}

// Reads Data() once, so the fixed rows and the rate table come from the same result.
void TRepoOverviewPage::FillData() {
    const auto data = item_->Data();
    fixed_->topLevelItem(0)->setText(1, ConvertText(data->Info.ShortName.Text()));
    fixed_->topLevelItem(1)->setText(1, QString::fromLatin1(data->Info.Code.Text().c_str()));
    fixed_->topLevelItem(2)->setText(1, ConvertText(data->Info.Kind.Text()));
    {
        // The fill object lives in its own block so that it ends before Relayout counts the rows
        // and measures the list.
        TListFill fill(rates_);
        for (const f10::TDebt_HG_Rate& rate : data->Rates) {
            auto* row = new QTreeWidgetItem(rates_);
            const QString cells[] = {
                ConvertText(rate.ShortName.Text()),
                QString::fromLatin1(rate.Code.Text().c_str()),
                QString::fromStdString(f10::FormatAmount(rate.Years)),
                QString::fromStdString(f10::TTimeUtil::IntToDateText(rate.MaturityDate)),
                QString::number(rate.FaceValue),
                QString::fromStdString(f10::FormatAmount(rate.Ratio)) + QLatin1Char('%'),
            };
            // The bound must match both the cells array and the columns set in the constructor,
            // since the alignment is looked up by the same index.
            for (int c = 0; c < 6; ++c) {
                row->setText(c, cells[c]);
                row->setTextAlignment(c, rates_->Columns()[c].align);
            }
        }
    }
    Relayout();
}

// Runs once for the empty page and again after every fill, because the panel height depends on the
// rate rows. The widths are constant: inner is 636 - 24 = 612 and the lists get 612 - 24 = 588.
// The rate list starts at 12 + 53 + 32 = 97.
void TRepoOverviewPage::Relayout() {
    const int inner = kPageWidth - 2 * kRepoMargin;
    const int listWidth = inner - 2 * kRepoMargin;
    fixed_->setGeometry(kRepoMargin, kRepoMargin, listWidth, kFixedHeight);
    rateCaption_->setGeometry(kRepoMargin, kRepoMargin + kFixedHeight, listWidth, kCaptionHeight);
    const int listTop = kRepoMargin + kFixedHeight + kCaptionHeight;
    rates_->setGeometry(kRepoMargin, listTop, listWidth, rates_->height());
    // Without rates the panel keeps its design height; else it follows the last row.
    const int height = rates_->FitHeight(detail_, kEmptyDetailHeight, listTop, kRepoMargin);
    // An empty list fills what the panel leaves: at a height of 138 that is 138 - 97 - 12 = 29
    // pixels.
    if (rates_->topLevelItemCount() == 0) rates_->resize(listWidth, height - listTop - kRepoMargin);
    detail_->setGeometry(kRepoMargin, kRepoTitleHeight, inner, height);
    setFixedHeight(kRepoTitleHeight + height + 55);
}

// --- Text pages -----------------------------------------------------------------------------------

const std::vector<TRepoTextMember>& RepoTextMembers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The first entry doubles as the fallback for an unknown module.
    static const std::vector<TRepoTextMember> members = {
        {75, " 国债回购规则 ", 55, f10::TDebt_HG_HGGZFile::LoadFromStream},
        {78, " 国债回购概念 ", 55, f10::TDebt_HG_HGGNFile::LoadFromStream},
        {79, " 国债回购品种 ", 88, f10::TDebt_HG_HGPZFile::LoadFromStream},
    };
    return members;
}

TRepoTextPage::TRepoTextPage(TModule module) {
    const auto& members = RepoTextMembers();
    const auto it = std::find_if(members.begin(), members.end(), [&](const TRepoTextMember& m) { return m.module == module; });
    // Copies the entry. With an unknown module the page takes the first one and reports its
    // module, 75, through SetModule below, not the number asked for.
    member_ = it != members.end() ? *it : members.front();
    SetModule(member_.module);
    setFixedWidth(kPageWidth);
    SetBackground(this, kColorBase);
    title_ = NewTitleLabel(this, QString::fromUtf8(member_.title), kRepoTitleHeight);
    title_->setObjectName("lblTitle");
    title_->setGeometry(kRepoMargin, 0, 400, kRepoTitleHeight);
    detail_ = FramedPanel(this);
    memo_ = new QPlainTextEdit(detail_);
    memo_->setObjectName("Memo");
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // DisplayedLines measures with a margin of 0 as well; the two must agree, or the text would
    // wrap at different widths.
    memo_->document()->setDocumentMargin(0);
    memo_->setFont(ViewerFont(kFontHeight));
    SetBackground(memo_->viewport(), kColorBase);

    auto item = f10::NewBondItem<f10::TDebtHGTextData>(FilesOf(member_.module), member_.load);
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_REPO_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem>(item.release()));
    // Gives the page its size before any data message has come. An empty text counts 0 lines, so
    // for module 75 the panel is 14 * 2 + 24 = 52 high and the page 41 + 52 + 55 = 148.
    FillData();
}

void TRepoTextPage::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TRepoTextPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_REPO_DATA) FillData();
}

// Lays the text out in a separate document with the memo's font, wrap mode and width, then adds up
// the lines of each paragraph. The result is only right once the memo has its final width.
int TRepoTextPage::DisplayedLines() const {
    const QString text = memo_->toPlainText();
    // Needed because an empty document still holds one block, which would count as a line.
    if (text.isEmpty()) return 0;
    QTextDocument document;
    document.setDefaultFont(memo_->font());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(memo_->wordWrapMode());  // a long word wraps anywhere, as in the memo
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    // At least 1, since a negative text width would turn wrapping off.
    document.setTextWidth(std::max(1, memo_->width()));
    document.size();  // lays the document out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return lines;
}

void TRepoTextPage::FillData() {
    memo_->clear();
    // The text up to its first zero, converted.
    memo_->setPlainText(ConvertText(item_->Data()->Text));
    const int inner = kPageWidth - 2 * kRepoMargin;
    // Sets the width first, 612 - 24 = 588, because DisplayedLines wraps at it. The height stays
    // as it was until the lines are counted.
    memo_->setGeometry(kRepoMargin, kRepoMargin, inner - 2 * kRepoMargin, memo_->height());
    // The panel grows with the text, so the container scrolls instead of the memo.
    const int height = DetailHeight(DisplayedLines());
    detail_->setGeometry(kRepoMargin, kRepoTitleHeight, inner, height);
    // Ten lines give a panel of 14 * 12 + 24 = 192 and a memo of 168, two lines more than the text
    // needs. The scroll bars are off, so text beyond this height would have no bar to reach it.
    memo_->setGeometry(kRepoMargin, kRepoMargin, inner - 2 * kRepoMargin, height - 2 * kRepoMargin);
    setFixedHeight(kRepoTitleHeight + height + member_.bottomHeight);
}

}  // namespace corvane
