// The institution stock pool in a program whose folder holds no chart part: the window still opens,
// reads and keeps its lists, and says in the chart's place why there is no chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "outside/TempRoot.h"
#include "quote/shell/InstitutionStocks.h"

namespace {

using namespace velmora;

using InstitutionWithoutChartPart = TempRootTest;

TEST_F(InstitutionWithoutChartPart, TheWindowOpensWithItsListsAndATextInTheChartsPlace) {
    int downloads = 0;
    TfrmInstitutionStocks window(nullptr, [&](const std::string&) {
        ++downloads;
        return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<InfoData><TopMarketValue><A Code="600000" Name="东泰银行" TotalValue="1234567.5" InstCount="42"/></TopMarketValue></InfoData>)");
    });
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(downloads, 1);
    ASSERT_EQ(window.Lists()[0].size(), 1u);
    EXPECT_EQ(window.Lists()[0][0].code, QStringLiteral("600000"));

    auto* text = qobject_cast<QLabel*>(window.ChartWidget());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("图表组件无法载入，不能显示图表："))) << text->text().toStdString();
    EXPECT_TRUE(text->text().contains(QStringLiteral("libvelmora_charts.so"))) << text->text().toStdString();
    EXPECT_TRUE(window.ValueMarks().isEmpty());

    // The type box and the refresh link still work, without a chart to draw.
    window.SelectType(2);
    EXPECT_EQ(window.Types()->currentIndex(), 2);
    emit window.RefreshLink()->linkActivated(QStringLiteral("refresh"));
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(window.Lists()[0].size(), 1u);
}

}  // namespace
