// The check of what a window draws: each fixture is a small page, once laid out so that every text
// shows and once made wrong on purpose; the check must list the wrong one and nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "support/DrawnCheck.h"

using namespace corvane;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A date the kit's owner-drawn list cannot show when the list is narrowed (the kit fits its
// columns to their texts, but not past the list's width).
void KitList(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvDates");
    list->SetColumns({{U("公告日期"), 120}, {U("内容"), 0}});
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("2026年12月14日"));
    row->setText(1, U("分红"));
    list->setGeometry(10, 10, wrong ? 60 : 360, 60);
}

// The kit's header caption wider than its fixed section.
void KitHeader(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvPremium");
    list->SetColumns({{U("升贴水值(元)"), 110}, {U("日期"), 0}});
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("0.25"));
    row->setText(1, U("2026-12-14"));
    list->setGeometry(10, 10, wrong ? 50 : 360, 60);
}

// A plain list elides what its column cannot hold.
void PlainList(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setObjectName("lvDeals");
    list->setColumnCount(2);
    list->setHeaderLabels({U("名称"), U("金额")});
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 90);
    list->setColumnWidth(1, wrong ? 60 : 150);
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("浦发银行"));
    row->setText(1, U("1877499900.00"));
    list->setGeometry(10, 10, 300, 120);
}

// A label narrower than its text.
void Label(QWidget& page, bool wrong) {
    auto* label = new QLabel(U("上市地点：上海证券交易所"), &page);
    label->setObjectName("lbPlace");
    label->setGeometry(10, 10, wrong ? 70 : 300, 20);
}

// A floating panel over a list that reaches below its page.
void Float(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setGeometry(0, 0, 380, 200);
    auto* panel = new QFrame(&page);
    panel->setObjectName("pnlFloat");
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(40, wrong ? 180 : 60, 200, 100);
    auto* close = new QLabel(U("关闭该窗口"), panel);
    close->setGeometry(0, 80, 200, 20);
    close->setAlignment(Qt::AlignCenter);
    panel->raise();
}

// A page that asks for its label to be elided: not listed, however short.
void DeclaredElision(QWidget& page, bool wrong) {
    auto* label = new QLabel(&page);
    label->setGeometry(10, 10, 60, 20);
    const QString text = U("中国工商银行股份有限公司");
    label->setText(wrong ? text : label->fontMetrics().elidedText(text, Qt::ElideRight, 60));
    label->setProperty("drawncheck_elides", true);
}

// A banded amount list without scroll bars whose last columns lie past its right edge, with no
// row to show them; the right one is wide enough.
void ColumnsBeyondTheList(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setObjectName("lvSeats");
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHeaderLabels({U("操盘场所"), U("金额(万元)"), U("比例")});
    list->header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c) list->setColumnWidth(c, 110);
    list->setGeometry(10, 10, wrong ? 200 : 360, 120);
}

// The same list scrolling sideways: every column can be scrolled to, however narrow the list.
void ColumnsScrolledTo(QWidget& page, bool wrong) {
    ColumnsBeyondTheList(page, true);
    auto* list = page.findChild<QTreeWidget*>("lvSeats");
    list->setHorizontalScrollBarPolicy(wrong ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// A profile column of the kit's list where only "点击查看" opens a profile: a "-" in the link's
// style invites a click that opens nothing.
void LinkStyledPlaceholder(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvSponsors");
    list->SetColumns({{U("发起人名称"), 120}, {U("发起人简介"), 0, Qt::AlignCenter}});
    for (const char* profile : {"点击查看", "-"}) {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, U("发起人"));
        row->setText(1, U(profile));
        TF10ListView::SetLinkCell(row, 1, wrong || row->text(1) == U("点击查看"));
    }
    list->setGeometry(10, 10, 360, 100);
}

TEST(DrawnCheck, ListsEveryTextThatDoesNotFitAndNothingElse) {
    const struct {
        const char* name;
        std::function<void(QWidget&, bool)> build;
        const char* found;  // a part of the finding of the wrong page; null: none
    } cases[] = {
        {"owner-drawn cell", KitList, "lvDates: column 1 (公告日期), 1 row(s), row 1: \"2026年12月14日\" lies outside what the list shows"},
        {"owner-drawn header", KitHeader, "lvPremium: header \"升贴水值(元)\" lies outside what the list shows"},
        {"elided cell", PlainList, "is elided (the text is \"1877499900.00\")"},
        {"cut label", Label, "lbPlace: text \"上市地点：上海证券交易所\" reaches past its widget"},
        {"float below its page", Float, "pnlFloat: floating panel (200 x 100) reaches out of what its page shows: 80 px down"},
        {"declared elision", DeclaredElision, nullptr},
        {"column beyond a list that cannot scroll", ColumnsBeyondTheList,
         "lvSeats: column 3 (比例) lies beyond what the list shows and can scroll to"},
        {"column a scroll bar reaches", ColumnsScrolledTo,
         "lvSeats: column 3 (比例) lies beyond what the list shows and can scroll to"},
        {"link style without a link", LinkStyledPlaceholder,
         "lvSponsors: column 2 (发起人简介), row 2: \"-\" is drawn as a link where there is nothing to open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool wrong : {false, true}) {
            QWidget page;
            page.setObjectName("page");
            page.setFont(ViewerFont());
            page.setFixedSize(380, 200);
            c.build(page, wrong);
            page.show();
            QApplication::processEvents();
            const auto findings = drawncheck::DrawnFindings(&page);
            const QString text = drawncheck::FindingsText(findings);
            if (!wrong || !c.found) {
                EXPECT_TRUE(findings.empty()) << (wrong ? "wrong: " : "right: ") << text.toStdString();
            } else {
                EXPECT_TRUE(text.contains(U(c.found))) << text.toStdString();
            }
        }
    }
}

}  // namespace
