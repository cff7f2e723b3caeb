// Renders pages of the fundamentals viewer's page kit into PNG files, offscreen
// (scripts/pictures.sh runs it).
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <string>
#include <vector>

#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/TableFill.h"
#include "platform/GbText.h"

namespace {

using namespace corvane;

// Draws one list page filled with ten sample shareholders and saves it as a PNG with its unit menu
// open. HolderFields ties each column to the value it shows, SampleHolders makes the rows, and
// ListPage hands both to the page, sends it the messages that load it and grabs the result. The
// exit code is 2 without a folder and 1 when a group is unknown or cannot be saved.
struct Holder {
    int rank;
    std::string name;  // GB2312, as a file holds it
    double shares;
    double percent;
    std::string type;
    double change;
};

// The order of the fields is the order of the columns. The bands in ListPage name columns by
// position, so a field added or moved here needs them adjusted too.
std::vector<TField<Holder>> HolderFields() {
    using F = TValueFormat;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {{QStringLiteral("排名"), 40, Qt::AlignCenter}, F::Integer, [](const Holder& h) { return TCell{std::int64_t{h.rank}}; }},
        {{QStringLiteral("股东名称"), 0, Qt::AlignLeft | Qt::AlignVCenter, csLink}, F::Text,
         [](const Holder& h) { return TCell{h.name}; }},
        {{QStringLiteral("持股数"), 110, right}, F::Money, [](const Holder& h) { return TCell{h.shares}; }},
        {{QStringLiteral("持股比例"), 70, right}, F::Percent, [](const Holder& h) { return TCell{h.percent}; }},
        {{QStringLiteral("增减(股)"), 100, right, csChange}, F::Money, [](const Holder& h) { return TCell{h.change}; }},
        {{QStringLiteral("股票类型"), 80, Qt::AlignCenter}, F::Text, [](const Holder& h) { return TCell{h.type}; }},
    };
}

std::vector<Holder> SampleHolders() {
    const char* names[] = {"东泰集团有限公司", "汇通证券股份有限公司", "普惠保障基金一零三组合", "瑞丰创新证券投资基金",
                           "中元国际信托有限公司", "恒远价值增长证券投资基金", "华泽银行股份有限公司",
                           "长宁人寿保险股份有限公司", "泰和平稳增长基金", "长华稳健成长基金"};
    std::vector<Holder> holders;
    double shares = 1.8e9;
    for (int i = 0; i < 10; ++i) {
        // The percentage is taken of 6.5e9 shares in all, so the first row's 1.8e9 shows about
        // 27.69. Names are converted because the rows hold GB2312 text while this source is UTF-8.
        holders.push_back({i + 1, platform::Utf8ToGb(names[i]), shares, shares / 6.5e9 * 100,
                           platform::Utf8ToGb(i == 2 ? "流通A股" : "A股"), i % 3 == 1 ? -2.35e6 * (i + 1) : (i == 4 ? 0 : 4.1e6 * i)});
        // Each holder has 55% of the one before, which keeps the rows in falling order and their
        // sum below the 6.5e9 total.
        shares *= 0.55;
    }
    return holders;
}

bool ListPage(const QString& folder) {
    TListPagePlan plan;
    plan.module = 2;
    plan.width = 640;
    plan.title = QStringLiteral(" 大股东列表 ");
    plan.dates = true;
    plan.units = true;
    const std::vector<TField<Holder>> fields = HolderFields();
    for (const TField<Holder>& field : fields) plan.columns.push_back(field.column);
    plan.bands = {{QStringLiteral("股东"), 0, 2}, {QStringLiteral("持股情况"), 2, 4}};
    const std::vector<Holder> holders = SampleHolders();
    TListPage page(plan);
    page.Dates = [] { return std::vector<std::uint32_t>{20261231, 20260930, 20260630}; };
    page.DateText = [](std::uint32_t d) {
        // Month and day are padded to two digits: 20260930 gives 2026, 09 and 30.
        return QStringLiteral("%1年%2月%3日").arg(d / 10000).arg(d / 100 % 100, 2, 10, QLatin1Char('0')).arg(d % 100, 2, 10, QLatin1Char('0'));
    };
    // Holds `holders` and `fields` by reference. Both are declared before the page, so they are
    // destroyed after it.
    page.Fill = [&](TF10ListView* list, double divisor) { FillRecords(list, holders, fields, divisor); };
    page.show();
    // The callbacks are set by now. Dates come first, then the unit, and the data message last, so
    // the unit is already chosen when the records are asked for.
    platform::SendMessage(page.Handle(), plan.dateListMessage);
    page.UnitButton()->Choose(1);  // 万元
    platform::SendMessage(page.Handle(), plan.dataMessage);
    // Needs at least four rows, as topLevelItem gives null past the end.
    page.List()->topLevelItem(3)->setSelected(true);
    // Lets pending layout and paint events run before the page is grabbed.
    QApplication::processEvents();

    // The page with its unit menu open under the button.
    QPixmap picture = page.grab();
    // A menu is a window of its own and would not be in the page's grab, so it is rendered apart
    // and painted in at the button's lower left corner.
    QMenu* menu = page.UnitButton()->Menu();
    menu->setActiveAction(menu->actions().at(1));
    menu->adjustSize();
    const QPixmap menuPicture = menu->grab();
    const QPoint at = page.UnitButton()->mapTo(&page, QPoint(0, page.UnitButton()->height()));
    QPainter painter(&picture);
    painter.drawPixmap(at, menuPicture);
    // Ends painting on the pixmap before it is saved.
    painter.end();
    const bool saved = picture.save(folder + "/viewer-list-page.png");
    if (!saved) std::fprintf(stderr, "cannot write viewer-list-page.png\n");
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A value
    // already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Checked after QApplication has taken its own options out of argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-viewer-pictures <folder> [list-page]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);  // a fresh build folder has none yet
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::string group = argv[i];
        if (group == "list-page") {
            // The `&=` still renders a group after an earlier one failed, and keeps the failure
            // for the exit code.
            ok &= ListPage(folder);
        } else {
            std::fprintf(stderr, "unknown group %s\n", group.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
