// The income statement page and its breakdown panel.
#include "fundamentals/statements/IncomePage.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <cmath>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TitledFloat.h"

namespace corvane {
namespace {

using f10::TLayoutSlot;

// Builds the income statement page on the shared statement page: a policy that tells the base how
// to lay out and fill its four lists, plus a floating panel that splits main-business figures by
// product, region or industry. At the end of a report fill the base calls AfterFill, which keeps a
// pre-2007 record and marks the link cell. A click on that cell arrives through OpenCell and leads
// to ShowBreakdown, which the three labels inside the panel also call to switch kind.
// ShowBreakdown reads the kept record, so the panel needs no request of its own.
constexpr int kFloatWidth = 564;
constexpr int kFloatTop = 68;
constexpr int kIncomeTitleHeight = 24;
constexpr int kGroupHeight = 26;
constexpr int kBottomHeight = 26;
// Both arrays are indexed by the same number that ShowBreakdown compares with a row's Kind, so
// their order must follow the record's numbering.
const char* const kKindTitles[3] = {"主营业务收入产品分布表", "主营业务收入地区分布表", "主营业务收入行业分布表"};
const char* const kKindLabels[3] = {"产品分布表", "地区分布表", "行业分布表"};

// A label that runs an action when clicked.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The action runs on a left-button release only, and an empty function is skipped, since
        // calling one would throw.
        if (event->button() == Qt::LeftButton && click_) click_();
    }

private:
    std::function<void()> click_;
};

// The value is already a percentage: 12.5 means 12.5%, so nothing is multiplied by 100 here.
QString Share(double percent) { return QString::fromStdString(f10::FormatAmount(percent)) + QStringLiteral("%"); }

}  // namespace

const TStatementPolicy& IncomePolicy() {
    using B = TStatementPolicy::TBold;
    // The four-element arrays are indexed by layout slot, with the two pre-2007 lists first and
    // the two later ones after them. The third list bolds entire rows while the others bold just
    // the label cell, and a header colour of 0 leaves the header as it is. The dialog names and
    // captions go in the order export, compare, trend, which HandOver relies on.
    static const TStatementPolicy policy{
        .statement = f10::TStatement::Income,
        .module = 17,
        .title = QStringLiteral(" 利润分配 "),
        .heights = {584, 822, 866, 1608},
        .valueColumns = {2, 2, 2, 2},
        .headers = {true, true, true, true},
        .notes = {true, true, false, false},
        .bold = {B::ByLabel, B::ByLabel, B::ByRow, B::ByLabel},
        .headerColour = {kColorBand, kColorBand, 0, 0},
        .rewriteLabels = {false, false, false, false},
        .notePlacement = TStatementPolicy::TNotePlacement::FixedLeft,
        .noteLeft = 93,
        .dialogClasses = {QStringLiteral("TStockLRFPExportFrm"), QStringLiteral("TStockLRFPCompareFrm"),
                          QStringLiteral("TTrendStockLRFPFrm")},
        .dialogCaptions = {QStringLiteral("个股利润分配数据导出"), QStringLiteral("个股利润分配数据对比"),
                           QStringLiteral("个股利润分配数据趋势")},
    };
    return policy;
}

QString BreakdownAmount(double yuan) {
    // The default rounding mode rounds halves to the even neighbour.
    return QString::number(static_cast<qlonglong>(std::nearbyint(yuan / 10000.0)));
}

TLRFPFrame::TLRFPFrame(const TStatementPolicy& policy) : TStatementFrame(policy) {
    const TTitledFloat breakdown =
        NewTitledFloat(Center(), kFloatWidth, kIncomeTitleHeight, "btnHide", QRect(kFloatWidth - 22, 2, 20, 20));
    pnlFloat_ = breakdown.panel;
    pnlFloatTop_ = breakdown.title;
    pnlFloatTop_->setFont(ViewerFont(12, true));
    pnlFloatGroup_ = new QWidget(pnlFloat_);
    pnlFloatGroup_->setObjectName("pnlFloatGroup");
    pnlFloatGroup_->setGeometry(0, kIncomeTitleHeight, kFloatWidth, kGroupHeight);
    for (int kind = 0; kind < 3; ++kind) {
        // The lambda copies kind, so each label keeps its own number after the loop has moved on.
        // The labels start at x = 12, 102 and 192.
        kindLabels_[kind] = new TClickLabel(QString::fromUtf8(kKindLabels[kind]), pnlFloatGroup_,
                                            [this, kind] { ShowBreakdown(kind); });
        kindLabels_[kind]->setGeometry(12 + kind * 90, 4, 80, 18);
        QPalette blue = kindLabels_[kind]->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        kindLabels_[kind]->setPalette(blue);
    }
    pnlTLFloat_ = new QWidget(pnlFloat_);
    pnlTLFloat_->setObjectName("pnlTLFloat");
    tlFloat_ = new TF10ListView(pnlTLFloat_);
    tlFloat_->setObjectName("TLFloat");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // These eight columns must stay in the order of the texts array in ShowBreakdown, which fills
    // cells by position and takes each cell's alignment from here.
    tlFloat_->SetColumns({{QStringLiteral("项目名称"), 104, Qt::AlignCenter},
                          {QStringLiteral("金额(万元)"), 0, right}, {QStringLiteral("比例"), 0, right},
                          {QStringLiteral("金额(万元)"), 0, right}, {QStringLiteral("比例"), 0, right},
                          {QStringLiteral("金额(万元)"), 0, right}, {QStringLiteral("比例"), 0, right},
                          {QStringLiteral("备注"), 74, Qt::AlignCenter}});
    // The number pairs are first column and span, and together they cover columns 0 to 7 without a
    // gap: 0, 1-2, 3-4, 5-6 and 7.
    tlFloat_->SetBands({{QString(), 0, 1}, {QStringLiteral("主营业务收入"), 1, 2}, {QStringLiteral("主营业务利润"), 3, 2},
                        {QStringLiteral("主营业务成本"), 5, 2}, {QString(), 7, 1}});
    tlFloat_->SetDashZeros(true);
    tlFloat_->header()->setDefaultAlignment(Qt::AlignCenter);
    tlFloat_->header()->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; }").arg(WinColor(kColorBand).name()));
    pnlFloatBottom_ = new QLabel(QStringLiteral("关闭该窗口"), pnlFloat_);
    pnlFloatBottom_->setObjectName("RzPanel2");
    pnlFloatBottom_->setAlignment(Qt::AlignCenter);
    pnlFloatBottom_->setCursor(Qt::PointingHandCursor);
    SetBackground(pnlFloatBottom_, kColorBase);
    pnlFloatNoData_ = new QLabel(pnlFloat_);
    pnlFloatNoData_->setObjectName("pnlFloatNoData");
    // The field is declared as a plain QWidget, so the label's own calls need the cast; the object
    // created above is a QLabel.
    static_cast<QLabel*>(pnlFloatNoData_)->setPixmap(StatusPicture(false));
    static_cast<QLabel*>(pnlFloatNoData_)->setAlignment(Qt::AlignCenter);
    pnlFloatNoData_->hide();
    pnlFloat_->setGeometry(1, kFloatTop, kFloatWidth, kFloatEmptyHeight);
    pnlFloat_->hide();
    // A plain QLabel has no click action, so an empty click label of the same size lies over the
    // bottom bar and closes the panel. As its child it moves along whenever ShowBreakdown
    // repositions the bar.
    auto* closeBar = new TClickLabel(QString(), pnlFloatBottom_, [this] { pnlFloat_->hide(); });
    closeBar->setGeometry(0, 0, kFloatWidth, kBottomHeight);
    closeBar->setCursor(Qt::PointingHandCursor);
}

// The base calls this on a change of security, date list or report and on a cell click, so the
// panel does not stay open over rows it no longer belongs to.
void TLRFPFrame::HideFloating() {
    TStatementFrame::HideFloating();
    pnlFloat_->hide();
}

// Only the general pre-2007 list has the breakdown link, on its first row's current-year cell.
void TLRFPFrame::AfterFill(TLayoutSlot slot, const std::shared_ptr<const f10::TStatementRecord>& rec) {
    // A later-generation report leaves breakdown_ at the last pre-2007 record; the slot test in
    // OpenCell keeps clicks in the newer lists from reaching it.
    if (slot != TLayoutSlot::OldGeneral && slot != TLayoutSlot::OldFinancial) return;
    breakdown_ = rec;
    if (slot == TLayoutSlot::OldGeneral)
        TF10ListView::SetLinkCell(List(slot)->topLevelItem(0), 1, !rec->Breakdown.empty());
}

bool TLRFPFrame::OpenCell(TLayoutSlot slot, int row, int column) {
    // ClickCell has already hidden the floating panels when it gets here, so returning false
    // leaves the breakdown closed.
    if (slot != TLayoutSlot::OldGeneral || row != 0 || column != 1) return false;
    if (!breakdown_ || breakdown_->Breakdown.empty()) return false;
    ShowBreakdown(0);
    return true;
}

void TLRFPFrame::ShowBreakdown(int kind) {
    pnlFloatTop_->setText(QString::fromUtf8(kKindTitles[kind]));
    int rows = 0;
    {
        // The block ends the fill object's life before the list's content height is read below.
        TListFill fill(tlFloat_);
        if (breakdown_) {
            for (const f10::TStockLRFP_SRFB& r : breakdown_->Breakdown) {
                // Rows of the other kinds are skipped and the record's order is kept; rows counts
                // just the matches and decides between list and picture.
                if (r.Kind != kind) continue;
                auto* node = new QTreeWidgetItem(tlFloat_);
                const QString texts[8] = {ConvertText(r.Name.Text()), BreakdownAmount(r.Income), Share(r.IncomeShare),
                                          BreakdownAmount(r.Profit), Share(r.ProfitShare), BreakdownAmount(r.Cost),
                                          Share(r.CostShare), ConvertText(r.Remark.Text())};
                for (int c = 0; c < 8; ++c) {
                    node->setText(c, texts[c]);
                    node->setTextAlignment(c, tlFloat_->Columns()[c].align);
                }
                ++rows;
            }
        }
    }
    const int listTop = kIncomeTitleHeight + kGroupHeight;
    if (rows == 0) {
        // With no match the panel has its fixed height of 184. Above the list lie 24 + 26 = 50
        // pixels and below it 26, which leaves 108 for the list area; the 252-wide picture is
        // centred at x = 156 and is 100 high.
        pnlFloat_->resize(kFloatWidth, kFloatEmptyHeight);
        pnlTLFloat_->setGeometry(0, listTop, kFloatWidth, kFloatEmptyHeight - listTop - kBottomHeight);
        tlFloat_->setGeometry(0, 0, kFloatWidth, pnlTLFloat_->height());
        pnlFloatNoData_->setGeometry((kFloatWidth - 252) / 2, listTop + 4, 252, kFloatEmptyHeight - listTop - kBottomHeight - 8);
        pnlFloatNoData_->show();
        pnlFloatNoData_->raise();
    } else {
        // The list gets its full width before its content is measured; the height of 100 is
        // provisional and replaced a few lines below.
        tlFloat_->setGeometry(0, 0, kFloatWidth, 100);
        const int listHeight = tlFloat_->ContentHeight(0);
        // The 11 extra pixels are a gap under the list, also added to its container. A list 200
        // high gives a panel of 24 + 26 + 26 + 200 + 11 = 287.
        const int height = kIncomeTitleHeight + kGroupHeight + kBottomHeight + listHeight + 11;
        pnlTLFloat_->setGeometry(0, listTop, kFloatWidth, listHeight + 11);
        tlFloat_->setGeometry(0, 0, kFloatWidth, listHeight);
        pnlFloat_->resize(kFloatWidth, height);
        pnlFloatNoData_->hide();
    }
    // The bar hangs from the panel's bottom edge, so it can be placed only after one of the
    // branches has set the height; for the empty panel it lands at y = 158.
    pnlFloatBottom_->setGeometry(0, pnlFloat_->height() - kBottomHeight, kFloatWidth, kBottomHeight);
    pnlFloat_->show();
    pnlFloat_->raise();
}

}  // namespace corvane
