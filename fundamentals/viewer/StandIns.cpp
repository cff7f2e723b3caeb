// Stand-in pages for the modules whose pages are not built yet.
#include "fundamentals/viewer/StandIns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <array>

#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// The module of a kind of a family's table; nothing for a kind outside it.
template <typename Table>
std::optional<TModule> ModuleOf(const Table& table, int kind) {
    // A kind without a row gives an empty optional, not module 0; SetKind reads that as leaving
    // the page's module alone.
    const auto* row = FindKind(table, kind);
    return row ? std::optional<TModule>(row->Module) : std::nullopt;
}

// Gives the header texts for a family and kind. A kind that is not singled out still gets its
// family's general columns, so the list has a header even for kind 0, which the constructor sets.
QStringList ListColumns(TPageFamily family, int kind) {
    switch (family) {
        case TPageFamily::News:
            if (kind == 51) return {QStringLiteral("专家名称"), QStringLiteral("最近观点")};
            if (kind == 52) return {QStringLiteral("机构名称"), QStringLiteral("机构观点"), QStringLiteral("趋势")};
            return {QStringLiteral("题目")};
        case TPageFamily::Documents:
            // The type column shows for announcements, periodic reports, issues and results reports.
            if (kind == 4 || kind == 5) return {QStringLiteral("日期"), QStringLiteral("标题")};
            return {QStringLiteral("日期"), QStringLiteral("类型"), QStringLiteral("标题")};
        case TPageFamily::CodeList: return {QStringLiteral("代码"), QStringLiteral("名称")};
        case TPageFamily::Boards: return {QStringLiteral("板块"), QStringLiteral("涨跌幅")};
        default: return {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数值")};
    }
}

QLabel* TitleLabel(QWidget* parent) {
    auto* title = new QLabel(parent);
    title->setFont(ViewerFont(15, true));
    title->setAutoFillBackground(true);
    SetBackground(title, kColorBand);
    return title;
}

constexpr char kNotBuilt[] = "本栏目的资料页面尚在建设中。";

}  // namespace

// Families treat an unknown kind in two ways. News, code lists and boards answer with module 0,
// which SetKind then stores; documents, both rankings and new stocks answer with nothing, and the
// page keeps the module it had.
std::optional<TModule> ModuleOfKind(TPageFamily family, int kind) {
    switch (family) {
        case TPageFamily::News: {
            const TNewsChannel* row = FindNewsChannel(kind);
            // The 0 becomes an optional that holds a value, so it does not count as nothing.
            return row ? row->Module : 0;
        }
        case TPageFamily::Documents: return ModuleOf(kDocumentKinds, kind);
        case TPageFamily::CodeList: {
            const TCodeListKind* row = FindCodeListKind(kind);
            return row ? row->Module : 0;
        }
        case TPageFamily::TradeRanking: return ModuleOf(kTradeKinds, kind);
        case TPageFamily::MarketRanking: return ModuleOf(kRankKinds, kind);
        case TPageFamily::Boards: {
            const TBoardKind* row = FindKind(kBoardKinds, kind);
            return row ? row->Module : 0;
        }
        case TPageFamily::NewStocks: return ModuleOf(kNewIssueKinds, kind);
    }
    return std::nullopt;
}

TStandInPage::TStandInPage(TModule module) {
    SetModule(module);
    resize(590, 160);
    title_ = TitleLabel(this);
    title_->setObjectName("lblTitle");
    title_->setGeometry(0, 8, 590, 28);
    title_->setText(QStringLiteral(" %1 ").arg(QString::fromStdString(ModuleName(module))));
    auto* note = new QLabel(QString::fromUtf8(kNotBuilt), this);
    note->setGeometry(12, 48, 566, 24);
}

// One C++ class stands in for many modules, so the type alone cannot tell two pages apart; the
// module number has to match as well.
bool TStandInPage::SameClassAs(const TChildBaseFrame& other) const {
    const auto* page = dynamic_cast<const TStandInPage*>(&other);
    return page && page->Module() == Module();
}

TStandInList::TStandInList(TPageFamily family) : family_(family) {
    // A widget that is not yet shown gets its resize event later, before it appears, so
    // resizeEvent finds the label, note and list already created.
    resize(590, 300);
    title_ = TitleLabel(this);
    // News and code lists name their title label lblName, the others lblTitle.
    title_->setObjectName(family == TPageFamily::News || family == TPageFamily::Documents ||
                                  family == TPageFamily::CodeList
                              ? "lblName"
                              : "lblTitle");
    note_ = new QLabel(QString::fromUtf8(kNotBuilt), this);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->header()->setDefaultAlignment(Qt::AlignCenter);
    // This must come last because SetKind writes to list_. Called from the constructor, it runs
    // this class's own version, even if a derived class overrides it.
    SetKind(0);
}

bool TStandInList::SameClassAs(const TChildBaseFrame& other) const {
    // All families share this class, so the family is compared too. A page without a family
    // returns an empty optional, which never equals family_.
    return TChildBaseFrame::SameClassAs(other) && other.Family() == family_;
}

void TStandInList::SetKind(int kind) {
    // The kind is stored even when it has no module: document kind 9 keeps the old module but
    // still sets Kind() to 9 and shows three columns.
    kind_ = kind;
    if (const std::optional<TModule> module = ModuleOfKind(family_, kind)) SetModule(*module);
    const QStringList columns = ListColumns(family_, kind);
    // Setting labels does not remove surplus columns, so the count is set first; going from
    // document kind 1 to 4 shrinks the header from three columns to two.
    list_->setColumnCount(columns.size());
    list_->setHeaderLabels(columns);
}

void TStandInList::SetTitle(const QString& title) { title_->setText(title); }

void TStandInList::resizeEvent(QResizeEvent* event) {
    TChildBaseFrame::resizeEvent(event);
    title_->setGeometry(0, 8, width(), 28);
    note_->setGeometry(12, 40, width() - 24, 20);
    // The title covers y 8 to 36, the note 40 to 60, and the list takes the rest. At height 300
    // the list gets 236 pixels; at height 100 the remaining 36 are raised to 60 and the list runs
    // past the bottom edge.
    list_->setGeometry(0, 64, width(), std::max(60, height() - 64));
}

std::unique_ptr<TChildBaseFrame> CreateStandInPage(TModule module) { return std::make_unique<TStandInPage>(module); }

// Each call builds a new page that the caller owns; it starts at kind 0 until SetKind chooses
// another.
std::unique_ptr<TChildBaseFrame> CreateStandInList(TPageFamily family) {
    return std::make_unique<TStandInList>(family);
}

}  // namespace corvane
