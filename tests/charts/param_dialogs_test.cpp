// The indicator and moving-average parameter dialogs, offscreen, against a recording chart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include "charts/ChartsTestSupport.h"
#include "quote/charts/paramdialogs/FramedItemDelegate.h"
#include "quote/charts/paramdialogs/MAConfigDialog.h"
#include "quote/charts/paramdialogs/TechParamDialog.h"

using namespace velmora::charts;
using namespace chartstest;

namespace {

// Stands in for the K-line chart until it exists: records every call.
struct RecordingChart : IChartPreview {
    // Every kind of call goes into this one list, so a test can check the order between different
    // calls as well as their number. Tests that care about one step clear it just before that
    // step.
    std::vector<std::string> calls;
    // The suffix appears only when show is true, so an expected "SelectTech MACD show" also checks
    // the flag.
    void SelectTech(const std::string& name, bool show) override { calls.push_back("SelectTech " + name + (show ? " show" : "")); }
    void RepaintGraph() override { calls.push_back("RepaintGraph"); }
    void ApplyVolumeMAParams() override { calls.push_back("ApplyVolumeMAParams"); }
    void SelectMAGroup(int group) override { calls.push_back("SelectMAGroup " + std::to_string(group)); }
};

std::vector<std::string> Items(const QComboBox* combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
}

// The tests count on the shape of this text: MA4 has one period, no label and the period W, ASI
// has labels but no parameters, and the other MA groups have seven periods. Changing a number here
// changes the expected values below.
const std::string kShipped =
    "[MA1]\nParamSet=N1[5],N2[10],N3[20],N4[30],N5[60],N6[120],N7[250]\nLabels=G1\nCoorAttr=D\n"
    "[MA2]\nParamSet=N1[3],N2[6],N3[9],N4[12],N5[15],N6[18],N7[21]\nLabels=G2\nCoorAttr=D\n"
    "[MA3]\nParamSet=N1[4],N2[8],N3[12],N4[16],N5[20],N6[24],N7[28]\nLabels=G3\nCoorAttr=D\n"
    "[MA4]\nParamSet=N1[7]\nCoorAttr=W\n"
    "[MA5]\nParamSet=N1[5],N2[10],N3[20],N4[30],N5[60],N6[120],N7[250]\nLabels=G5\nCoorAttr=M\n"
    "[VOLMA]\nParamSet=N1[5],N2[10],N3[20]\n"
    "[ASI]\nLabels=ASI\n"
    "[KDJ]\nParamSet=N[9],M1[3],M2[3]\nLabels=K,D,J\n"
    "[MACD]\nParamSet=SHORT[12],LONG[26],MID[9]\nLabels=DIF,DEA,MACD\n";

struct DialogTest : testing::Test {
    TempFolder folder;
    // The comma expression writes the shipped file first and then yields the folder's path, so the
    // file is there before the constructor runs. Members are initialised in the order they are
    // declared, so folder must stay above params.
    TTechParam params{(folder.Write("techparam.cfg", kShipped), folder.Path())};
    RecordingChart chart;
    std::string FileText() const { return folder.Read("userparam.cfg"); }
    // Reads the set held in memory, not the file, so it shows an edit before OK is pressed. The
    // index is not checked: i must lie within the indicator's parameters.
    int Stored(const std::string& name, std::size_t i) {
        TTechParamData data;
        params.GetParam(name, data);
        return data.params[i].value;
    }
};

TEST_F(DialogTest, VolumeAveragesOpenAloneAndTellTheChart) {
    TfrmTechParam dialog(params, chart);
    dialog.SetIndicator("VOLMA");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("成交量均线参数设定"));
    EXPECT_EQ(Items(dialog.comboTechName), std::vector<std::string>{"VOLMA"});
    EXPECT_FALSE(dialog.comboTechName->isEnabled());
    EXPECT_EQ(Items(dialog.comboTechParamList), (std::vector<std::string>{"N1", "N2", "N3"}));
    EXPECT_EQ(dialog.edtTechValue->value(), 5);
    EXPECT_TRUE(chart.calls.empty()) << "volume mode switches no indicator";
    dialog.comboTechParamList->setCurrentIndex(2);
    dialog.edtTechValue->setValue(30);
    EXPECT_EQ(Stored("VOLMA", 2), 30);
    // The comparison is exact, so moving to N3, which loads another value into the edit, must not
    // be recorded. Only the change from 20 to 30 is, with the averages applied before the repaint.
    EXPECT_EQ(chart.calls, (std::vector<std::string>{"ApplyVolumeMAParams", "RepaintGraph"}));
}

TEST_F(DialogTest, IndicatorDialogShowsNamesParametersAndTheRecommendation) {
    TfrmTechParam dialog(params, chart);
    dialog.SetIndicator("MACD");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("技术指标参数设定"));
    // The shipped file also holds MA1 to MA5 and VOLMA; the list must leave them out.
    EXPECT_EQ(Items(dialog.comboTechName), (std::vector<std::string>{"ASI", "KDJ", "MACD"}));
    EXPECT_TRUE(dialog.comboTechName->isEnabled());
    EXPECT_EQ(dialog.comboTechName->currentText(), QStringLiteral("MACD"));
    EXPECT_EQ(Items(dialog.comboTechParamList), (std::vector<std::string>{"SHORT", "LONG", "MID"}));
    dialog.comboTechParamList->setCurrentIndex(1);
    EXPECT_EQ(dialog.edtTechValue->value(), 26);
    EXPECT_EQ(dialog.lblComments->text(), QStringLiteral("最大:999, 最小:1, 推荐:26"));
    // Still the single call from opening: choosing another parameter does not touch the chart.
    EXPECT_EQ(chart.calls, std::vector<std::string>{"SelectTech MACD show"});

    // An indicator without parameters disables the value controls.
    dialog.comboTechName->setCurrentIndex(0);
    EXPECT_EQ(dialog.CurrentName(), "ASI");
    EXPECT_FALSE(dialog.comboTechParamList->isEnabled());
    EXPECT_FALSE(dialog.edtTechValue->isEnabled());
    EXPECT_EQ(dialog.edtTechValue->value(), 0);
    EXPECT_TRUE(dialog.lblComments->text().isEmpty());
}

TEST_F(DialogTest, DiscardRestoresEverythingAndWritesNothing) {
    const std::string before = FileText();
    TfrmTechParam dialog(params, chart);
    dialog.SetIndicator("MACD");
    dialog.chkPreview->setChecked(false);
    dialog.edtTechValue->setValue(40);
    // With the preview off the edit still reaches the parameter set at once; only the chart is
    // spared.
    EXPECT_EQ(Stored("MACD", 0), 40);
    dialog.comboTechName->setCurrentIndex(1);  // KDJ
    // A second indicator is changed too, so discarding has to undo more than the one on display.
    dialog.edtTechValue->setValue(20);
    chart.calls.clear();
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored("MACD", 0), 12);
    EXPECT_EQ(Stored("KDJ", 0), 9);
    // The chart goes back to MACD, the indicator the dialog was opened with, although KDJ was
    // selected last. This happens even with the preview off.
    EXPECT_EQ(chart.calls, (std::vector<std::string>{"SelectTech MACD show", "RepaintGraph"}));
    EXPECT_EQ(FileText(), before);
}

TEST_F(DialogTest, ConfirmSavesAndReturnsToTheOpenedIndicator) {
    TfrmTechParam dialog(params, chart);
    dialog.SetIndicator("MACD");
    dialog.comboTechParamList->setCurrentIndex(2);
    dialog.edtTechValue->setValue(7);
    EXPECT_EQ(chart.calls.back(), "RepaintGraph");
    dialog.comboTechName->setCurrentIndex(1);  // KDJ, shown in the chart meanwhile
    chart.calls.clear();
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The values are already in the set, so confirming only switches the chart back and asks for
    // no repaint.
    EXPECT_EQ(chart.calls, std::vector<std::string>{"SelectTech MACD show"});
    // Loading the file into a separate set shows that the value was written and not just kept in
    // params.
    const TTechParamSet saved = TTechParam::LoadFromFile(folder.Path() / "userparam.cfg");
    EXPECT_EQ(saved[TTechParam::IndexOf("MACD", saved)].params[2].value, 7);
}

TEST_F(DialogTest, DefaultButtonRestoresTheShippedValues) {
    TfrmTechParam dialog(params, chart);
    dialog.SetIndicator("KDJ");
    dialog.edtTechValue->setValue(44);
    dialog.btnDefault->click();
    EXPECT_EQ(Stored("KDJ", 0), 9);
    EXPECT_EQ(dialog.edtTechValue->value(), 9);
    EXPECT_NE(std::find(chart.calls.begin(), chart.calls.end(), "RepaintGraph"), chart.calls.end());
}

TEST_F(DialogTest, MovingAverageGroupsEditSaveAndUndo) {
    TfrmMAConfig dialog(params, chart);
    dialog.SetGroup("MA3");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("均线系统参数设置"));
    EXPECT_EQ(dialog.comboMAGroup->currentIndex(), 2);
    // The combo index counts from 0 and the group number from 1, so MA3 is index 2 and group 3.
    EXPECT_EQ(dialog.GroupNumber(), 3);
    EXPECT_EQ(dialog.edtPMA[6]->value(), 28);
    EXPECT_EQ(dialog.edtMAGroupName->text(), QStringLiteral("G3"));
    EXPECT_EQ(dialog.comboMAPeriod->currentText(), QStringLiteral("日线"));
    EXPECT_EQ(chart.calls, std::vector<std::string>{"SelectMAGroup 3"});

    dialog.edtPMA[0]->setValue(0);  // 0 is accepted: that average is switched off
    dialog.edtPMA[1]->setValue(11);
    dialog.comboMAPeriod->setCurrentIndex(1);
    // One call from opening the group and three from the three edits above.
    EXPECT_EQ(chart.calls.size(), 4u);
    dialog.btnOK->click();
    const TTechParamSet saved = TTechParam::LoadFromFile(folder.Path() / "userparam.cfg");
    const TTechParamData& ma3 = saved[TTechParam::IndexOf("MA3", saved)];
    EXPECT_EQ(ma3.params[0].value, 0);
    EXPECT_EQ(ma3.params[1].value, 11);
    // Index 1 of the period combo is stored as W, replacing the D the group was shipped with.
    EXPECT_EQ(ma3.coorAttr, "W");

    // Another showing: changes then "放弃" put the set back.
    TfrmMAConfig again(params, chart);
    again.SetGroup("MA1");
    again.chkPreview->setChecked(false);
    chart.calls.clear();
    again.edtPMA[0]->setValue(99);
    EXPECT_TRUE(chart.calls.empty());
    again.btnCancel->click();
    EXPECT_EQ(Stored("MA1", 0), 5);
    // Discarding selects the opened group again, preview or not. Unlike the indicator dialog, it
    // makes no separate RepaintGraph call.
    EXPECT_EQ(chart.calls, std::vector<std::string>{"SelectMAGroup 1"});
}

TEST_F(DialogTest, MonthGroupsShortGroupsAndBlankNames) {
    TfrmMAConfig dialog(params, chart);
    dialog.SetGroup("MA5");
    EXPECT_EQ(dialog.comboMAPeriod->currentText(), QStringLiteral("月线"));
    // A group with one period and no label shows zeros and an empty name, and can be edited.
    dialog.comboMAGroup->setCurrentIndex(3);
    EXPECT_EQ(dialog.CurrentName(), "MA4");
    EXPECT_EQ(dialog.edtPMA[0]->value(), 7);
    EXPECT_EQ(dialog.edtPMA[3]->value(), 0);
    dialog.edtPMA[3]->setValue(40);
    // MA4 was shipped with one parameter, so editing the fourth box must lengthen the set to at
    // least four entries for this read to be valid.
    EXPECT_EQ(Stored("MA4", 3), 40);

    dialog.show();
    dialog.edtMAGroupName->setFocus();
    dialog.edtMAGroupName->setText(QString());
    dialog.edtPMA[0]->setFocus();  // leaving the edit blank
    // Sent by hand so that the check does not depend on the offscreen window being activated.
    // sendEvent delivers before it returns and does not take ownership, so an event on the stack
    // is fine.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(dialog.edtMAGroupName, &focusOut);
    EXPECT_EQ(dialog.edtMAGroupName->text(), QStringLiteral("缺省"));
    TTechParamData ma4;
    params.GetParam("MA4", ma4);
    ASSERT_FALSE(ma4.labels.empty());
    EXPECT_EQ(ma4.labels[0].text, "\xC8\xB1\xCA\xA1");  // 缺省 in GB2312

    // A long name is cut to ten bytes without splitting a character.
    dialog.edtMAGroupName->setText(QStringLiteral("一二三四五六"));
    params.GetParam("MA4", ma4);
    // Six characters of two bytes each make 12 bytes in GB2312; the first five fill the ten
    // exactly. The text is stored as it changes, without the edit losing focus.
    EXPECT_EQ(ma4.labels[0].text.size(), 10u);
}

TEST(ParamDialogPainting, ComboEntriesAreFramedWithTheTextOnePixelIn) {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("MID")));
    FramedItemDelegate delegate(16);
    QImage image(60, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    // The entry covers the whole image, so its frame must fall on columns 0 and 59 and rows 0 and
    // 15.
    option.rect = QRect(0, 0, 60, 16);
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // The frame runs round the edge; the text starts inside it.
    for (QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 15), QPoint(59, 15), QPoint(30, 0), QPoint(0, 8)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    // Counts dark pixels from column 1 and row 1 inwards, stopping above the bottom row, so the
    // frame itself cannot make up the count.
    int inked = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 30; ++x) inked += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(inked, 10);
    // The height hint is the 16 given to the delegate's constructor.
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 16);
}

}  // namespace
