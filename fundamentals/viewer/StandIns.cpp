// Stand-in pages for the modules whose pages are not built yet.
#include "fundamentals/viewer/StandIns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <array>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// News channels 1-53 and the modules of the market-information columns they feed.
constexpr std::array<std::pair<int, TModule>, 49> kNewsChannels = {{
    {1, 120},  {2, 121},  {3, 122},  {4, 123},  {5, 124},  {6, 125},  {7, 126},  {8, 127},  {9, 128},  {10, 129},
    {11, 130}, {12, 131}, {13, 132}, {50, 133}, {14, 134}, {15, 135}, {16, 136}, {17, 137}, {18, 138}, {19, 139},
    {20, 140}, {21, 141}, {22, 142}, {23, 143}, {47, 144}, {25, 145}, {26, 146}, {51, 147}, {52, 148}, {27, 149},
    {53, 150}, {32, 167}, {33, 168}, {34, 169}, {35, 170}, {36, 171}, {37, 172}, {38, 173}, {39, 174}, {40, 178},
    {41, 179}, {42, 180}, {43, 181}, {44, 182}, {45, 183}, {46, 184}, {24, 185}, {48, 187}, {49, 188},
}};

// Channels of the other containers' news pages.
constexpr std::array<std::pair<int, TModule>, 9> kOtherChannels = {{
    {54, 27}, {55, 28}, {56, 53}, {57, 61}, {58, 70}, {59, 81}, {60, 82}, {61, 76}, {63, 108},
}};

TModule NewsModule(int channel) {
    for (const auto& [c, module] : kNewsChannels) {
        if (c == channel) return module;
    }
    for (const auto& [c, module] : kOtherChannels) {
        if (c == channel) return module;
    }
    if (channel >= 100 && channel <= 113) return static_cast<TModule>(201 + channel - 100);
    return 0;
}

template <std::size_t N>
std::optional<TModule> ByKind(int kind, const std::array<TModule, N>& modules) {
    if (kind < 1 || kind > static_cast<int>(N)) return std::nullopt;
    return modules[kind - 1];
}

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

std::optional<TModule> ModuleOfKind(TPageFamily family, int kind) {
    switch (family) {
        case TPageFamily::News: return NewsModule(kind);
        case TPageFamily::Documents: return ByKind<6>(kind, {23, 24, 25, 26, 51, 52});
        case TPageFamily::CodeList: return kind == 1 ? 175 : kind == 2 ? 186 : 0;
        case TPageFamily::TradeRanking: return ByKind<5>(kind, {151, 152, 153, 154, 155});
        case TPageFamily::MarketRanking: return ByKind<6>(kind, {156, 157, 159, 158, 161, 160});
        case TPageFamily::Boards: return kind >= 1 && kind <= 4 ? static_cast<TModule>(161 + kind) : 0;
        case TPageFamily::NewStocks: return ByKind<2>(kind, {176, 177});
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

bool TStandInPage::SameClassAs(const TChildBaseFrame& other) const {
    const auto* page = dynamic_cast<const TStandInPage*>(&other);
    return page && page->Module() == Module();
}

TStandInList::TStandInList(TPageFamily family) : family_(family) {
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
    SetKind(0);
}

bool TStandInList::SameClassAs(const TChildBaseFrame& other) const {
    return TChildBaseFrame::SameClassAs(other) && other.Family() == family_;
}

void TStandInList::SetKind(int kind) {
    kind_ = kind;
    if (const std::optional<TModule> module = ModuleOfKind(family_, kind)) SetModule(*module);
    const QStringList columns = ListColumns(family_, kind);
    list_->setColumnCount(columns.size());
    list_->setHeaderLabels(columns);
}

void TStandInList::SetTitle(const QString& title) { title_->setText(title); }

void TStandInList::resizeEvent(QResizeEvent* event) {
    TChildBaseFrame::resizeEvent(event);
    title_->setGeometry(0, 8, width(), 28);
    note_->setGeometry(12, 40, width() - 24, 20);
    list_->setGeometry(0, 64, width(), std::max(60, height() - 64));
}

std::unique_ptr<TChildBaseFrame> CreateStandInPage(TModule module) { return std::make_unique<TStandInPage>(module); }

std::unique_ptr<TChildBaseFrame> CreateStandInList(TPageFamily family) {
    return std::make_unique<TStandInList>(family);
}

}  // namespace corvane
