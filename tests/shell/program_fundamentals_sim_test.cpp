// The program started as main() starts it, offscreen, against the simulated servers: F9 shows the
// fundamentals viewer ("资讯档案") with the share's pages and F10 the text viewer ("个股资讯") for the
// current security.
#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "common/BoardCatalogFiles.h"
#include "common/F10CachePaths.h"
#include "common/PackedStream.h"
#include "common/SetwellCenter.h"
#include "common/TestFolder.h"
#include "excel/XlsxReader.h"
#include "fundamentals/FundFileBodies.h"
#include "fundamentals_core/BodyFixture.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"
#include "quote/shell/fundamentals/TextFundamentalsHost.h"
#include "shell/OnDesktop.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/DrawnCharts.h"
#include "support/DrawnCheck.h"
#include "support/x11/XKeys.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleTextF10Files.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// The trend comparison's setup as a user fills it: every type of item, from the first report's
// year to the newest's.
void ChooseEveryTypeOverTheReports(QWidget& dialog, const std::vector<std::uint32_t>& dates) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
    for (auto [name, date] : {std::pair{"comboBeginDate", dates.back()}, std::pair{"comboEndDate", dates.front()}}) {
        auto* combo = dialog.findChild<QComboBox*>(name);
        const int at = combo ? combo->findText(QStringLiteral("%1年").arg(date / 10000)) : -1;
        ASSERT_GE(at, 0) << name;
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
}

// The first item of the setup's tree checked, as a user ticks it.
void CheckTheFirstItem(QWidget& dialog) {
    auto* tree = dialog.findChild<QTreeWidget*>("CheckTreeContent");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItemIterator line(tree, QTreeWidgetItemIterator::UserFlag);
    while (*line && !((*line)->flags() & Qt::ItemIsUserCheckable)) ++line;
    ASSERT_TRUE(*line);
    (*line)->setCheckState(0, Qt::Checked);
}

class FundamentalsHostsAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override {
        sim::WriteSampleF10Files(sample_, root_ / "web", {"600000", GeneralCode()});
        sim::WriteSampleTextF10Files(sample_, root_ / "web", {"600000", "000001"});
    }

    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000));
    }
    // Types a code and takes the wizard's first row: the security becomes the current one.
    void Choose(const char* code) {
        QTest::keyClicks(KeyTarget(), code);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
    void Save(const QImage& image, const std::string& name) const {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        if (folder.isEmpty()) return;
        const std::filesystem::path file = std::filesystem::path(folder.toStdString()) / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    }
    static bool ShowsLabel(const QWidget& parent, const QString& text) {
        for (QLabel* label : parent.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }

    // A dated report as the test server serves it, read with the client's own decoders: the date
    // list of `module` (below "Fund/") and the report of its first date.
    template <class File>
    struct ServedReport {
        std::vector<std::uint32_t> dates;
        typename File::TRecord first;
    };
    template <class File>
    ServedReport<File> Served(const char* module, const std::string& code) const {
        const std::filesystem::path folder = root_ / "web" / "Fund" / module / code;
        const auto content = [](const std::filesystem::path& file) {
            const std::string packed = ReadFile(file);
            platform::Bytes bytes;
            EXPECT_TRUE(f10::UnpackF10(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), bytes))
                << file;
            return bytes;
        };
        ServedReport<File> served;
        f10::TF10DateListRec list;
        File::LoadDateList(content(folder / (code + "_DateList.F10")), list);
        served.dates = list.Dates;
        if (!served.dates.empty())
            File::LoadFromStream(content(folder / (code + "_" + std::to_string(served.dates.front()) + ".F10")), served.first);
        return served;
    }
    static QStringList ComboTexts(const QWidget& form) {
        QStringList texts;
        for (QComboBox* c : form.findChildren<QComboBox*>("comboDateList"))
            if (c->isVisible())
                for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        return texts;
    }
    static QStringList DateTexts(const std::vector<std::uint32_t>& dates) {
        QStringList texts;
        for (std::uint32_t date : dates) texts << QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
        return texts;
    }
    // Waits until a dated page offers the served report dates and shows `text` in the cell. The
    // page shown while its files are on their way ("日期列表为空" and a dash in every cell) does
    // not pass.
    static void ExpectReport(const QWidget& form, const std::vector<std::uint32_t>& dates, const char* list, int row,
                             int column, const QString& text) {
        ASSERT_FALSE(dates.empty());
        shelltest::ProcessUntil([&] {
            return ComboTexts(form) == DateTexts(dates) && Cell(form, list, row, column) == text;
        }, 30000);
        EXPECT_EQ(ComboTexts(form).join(' ').toStdString(), DateTexts(dates).join(' ').toStdString());
        EXPECT_EQ(Cell(form, list, row, column).toStdString(), text.toStdString()) << row << "," << column;
    }
    static QString Amount(double value) { return QString::fromStdString(f10::FormatAmountIn(value, 1)); }

    // The first Shanghai share of a general company (600000 is a bank): its statements in the
    // general layouts.
    std::string GeneralCode() const {
        for (const sim::SampleSecurity& s : sample_.Securities())
            if (s.kind == common::kKindAShare && s.market == common::kMarketShanghai && !sim::SampleFinancialCompany(s) && !sim::IsSpecialTreatment(s))
                return s.code;
        return "600000";
    }

    // Makes 600000 the current security and opens the fundamentals viewer on it (F9): its stock
    // form once shown with its buttons; nullptr when it does not come.
    QWidget* OpenStockForm(TF10ChildForm** viewer = nullptr, const char* code = "600000") {
        return OpenForm(*sample_.Find(code, 1), "TStockFrm", "btnGSGK", viewer);
    }
    // Makes `security` the current one as typed and opens the viewer on it (F9): its container
    // `formName` once shown, with `ready` (a button of its start page) when given; nullptr when
    // it does not come.
    QWidget* OpenForm(const sim::SampleSecurity& security, const char* formName, const char* ready = nullptr,
                      TF10ChildForm** viewer = nullptr) {
        Choose(security.code.c_str());
        if (!shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == security.InnerCode(); }, 30000))
            return nullptr;
        QTest::keyClick(KeyTarget(), Qt::Key_F9);
        auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
        if (viewer) *viewer = f10;
        if (!f10) return nullptr;
        QWidget* form = nullptr;
        const bool shown = shelltest::ProcessUntil([&] {
            form = f10->Panel()->findChild<QWidget*>(formName);
            return form && form->isVisible() && (!ready || form->findChild<QAbstractButton*>(ready));
        }, 30000);
        return shown ? form : nullptr;
    }
    // A list of the stock form's page on screen, by name, and one of its cells.
    static QString Cell(const QWidget& stock, const char* list, int row, int column) {
        for (QTreeWidget* l : stock.findChildren<QTreeWidget*>(list))
            if (l->isVisible() && row < l->topLevelItemCount()) return l->topLevelItem(row)->text(column);
        return {};
    }
    // Clicks a node of the stock form's module tree.
    static void ClickTree(const QWidget& stock, const char* caption) {
        auto* tree = stock.findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        const auto nodes = tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(nodes.isEmpty()) << caption;
        tree->scrollToItem(nodes.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.front()).center());
    }

    // The message a dialog shows when the desktop did not open the workbook it wrote: its text,
    // once it is up with a button that opens the folder; empty while there is none.
    static QString WrittenMessage(const QWidget& dialog) {
        for (QMessageBox* box : dialog.findChildren<QMessageBox*>("WrittenFileMessage")) {
            if (!box->isVisible()) continue;
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("打开所在文件夹") && button->isVisible()) return box->text();
        }
        return {};
    }
    // The message names the workbook's file: the path on its second line is that file.
    static void ExpectTellsWhere(const QString& message, const std::filesystem::path& book) {
        ASSERT_TRUE(message.startsWith(QStringLiteral("数据已导出到文件："))) << message.toStdString();
        const QFileInfo told(message.section('\n', 1, 1));
        EXPECT_EQ(told.canonicalFilePath(), QFileInfo(QString::fromStdString(book.string())).canonicalFilePath())
            << message.toStdString();
    }

    // Whether a cell of a list on `form` is drawn without any text: one colour inside its grid lines,
    // as far as the cell shows.
    static bool DrawnBlank(QWidget& form, QTreeWidget& list, int row, int column) {
        const QImage drawn = form.grab().toImage();
        const QRect cell = list.visualRect(list.model()->index(row, column)).adjusted(3, 3, -3, -3) &
                           list.viewport()->visibleRegion().boundingRect();
        const QRect at = QRect(list.viewport()->mapTo(&form, cell.topLeft()), cell.size()) & drawn.rect();
        if (at.isEmpty()) return false;
        const QRgb background = drawn.pixel(at.topLeft());
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                if (drawn.pixel(x, y) != background) return false;
        return true;
    }

    // Clicks "点击查看" of the audit opinions' first row on screen and checks the detail that opens:
    // shown under the list, its heading "<period> <company><suffix>" with the company of the file
    // the server gave (`served`), its lines the explanation that file holds.
    static void ExpectAuditDetail(const QWidget& form, const std::filesystem::path& served, const char* suffix) {
        QTreeWidget* audit = nullptr;
        for (QTreeWidget* l : form.findChildren<QTreeWidget*>("TLAudit"))
            if (l->isVisible()) audit = l;
        ASSERT_NE(audit, nullptr);
        ASSERT_EQ(audit->topLevelItem(0)->text(4), QStringLiteral("点击查看"));
        QTest::mouseClick(audit->viewport(), Qt::LeftButton, {}, audit->visualRect(audit->model()->index(0, 4)).center());
        QLabel* title = nullptr;
        QTreeWidget* lines = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            for (QLabel* l : form.findChildren<QLabel*>("pnlMemoTop"))
                if (l->isVisible() && !l->text().isEmpty()) title = l;
            for (QTreeWidget* l : form.findChildren<QTreeWidget*>("TLContent"))
                if (l->isVisible() && l->topLevelItemCount() > 0) lines = l;
            return title && lines;
        }, 30000));
        // Below the list, not over it.
        EXPECT_GE(title->mapTo(audit->window(), QPoint(0, 0)).y(),
                  audit->mapTo(audit->window(), QPoint(0, audit->height())).y());
        std::ifstream in(served, std::ios::binary);
        const std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::Bytes plain;
        ASSERT_TRUE(common::UnpackBytes(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), plain));
        const std::string content(plain.begin(), plain.end());
        const QString period = audit->topLevelItem(0)->text(0);
        const QString heading = title->text();
        ASSERT_TRUE(heading.startsWith(period + " ")) << heading.toStdString();
        ASSERT_TRUE(heading.endsWith(QString::fromUtf8(suffix))) << heading.toStdString();
        const QString company = heading.mid(period.size() + 1, heading.size() - period.size() - 1 - QString::fromUtf8(suffix).size());
        EXPECT_FALSE(company.isEmpty());
        EXPECT_NE(content.find(platform::Utf8ToGb(company.toStdString())), std::string::npos) << company.toStdString();
        for (int r = 0; r < lines->topLevelItemCount(); ++r) {
            const QString line = lines->topLevelItem(r)->text(0);
            EXPECT_NE(content.find(platform::Utf8ToGb(line.toStdString())), std::string::npos) << line.toStdString();
            // Each line drawn whole inside its list.
            EXPECT_TRUE(lines->viewport()->rect().contains(lines->visualItemRect(lines->topLevelItem(r)))) << r;
        }
        EXPECT_FALSE(lines->topLevelItem(0)->text(0).trimmed().isEmpty());
    }

    // Chooses a report date in the combo of the statement page on screen, as the user does.
    static void ChooseDate(const QWidget& stock, std::uint32_t date) {
        QComboBox* combo = nullptr;
        for (QComboBox* c : stock.findChildren<QComboBox*>("comboDateList"))
            if (c->isVisible()) combo = c;
        ASSERT_NE(combo, nullptr);
        const int index = combo->findData(QVariant::fromValue<uint>(date));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

// The viewer's runs on a private desktop: keys and clicks through XTest, as a keyboard and a
// mouse send them to the window in front.
class FundamentalsOnDesktop : public FundamentalsHostsAgainstSimulator {
protected:
    void SetUp() override {
        FundamentalsHostsAgainstSimulator::SetUp();
        ASSERT_FALSE(shelltest::DesktopDisplay().empty());
        ASSERT_TRUE(input_.Connected());
    }
    // The first Shenzhen A share of the sample: a peer that 600000's dialogs add by its code.
    const sim::SampleSecurity* ShenzhenShare() const {
        for (const auto& s : sample_.Securities())
            if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen) return &s;
        return nullptr;
    }
    // After login, with the board catalogue stored: 600000's income statement, its compare and
    // trend buttons enabled; nullptr when it does not come.
    QWidget* OpenIncomeStatementAfterLogin() {
        StartAndLogIn();
        if (!shelltest::ProcessUntil([] { return std::filesystem::exists(platform::LocalPath("System\\stocks.dat")); }))
            return nullptr;
        QWidget* stock = OpenStockForm();
        if (!stock) return nullptr;
        ClickTree(*stock, "利润及利润分配表");
        auto* compare = stock->findChild<QAbstractButton*>("btnCompare");
        auto* trend = stock->findChild<QAbstractButton*>("btnTrend");
        if (!compare || !trend) return nullptr;
        const bool ready = shelltest::ProcessUntil([&] { return compare->isEnabled() && trend->isEnabled(); }, 30000);
        return ready ? stock : nullptr;
    }
    // Runs `body` on the modal window that `open` opens (shelltest::TModalRunner).
    void InModal(const std::function<void()>& open, const std::function<void(QWidget&)>& body) {
        EXPECT_TRUE(modal_.Run(open, body)) << "no window came";
    }
    // A double click on the first row's cell of `column` opens its editor; "AB7" typed there goes
    // into it, not to the keyboard wizard, and shows in the cell after Enter; the security stays.
    void ExpectCellTakesTypedText(QTreeWidget& list, int column) {
        const QRect cell = list.visualRect(list.model()->index(0, column));
        ASSERT_TRUE(input_.DoubleClick(*list.viewport(), cell.center())) << input_.Failure().toStdString();
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const std::int64_t current = GetDataCenter()->Browse().CurrentSecurity();
        ASSERT_TRUE(input_.Press(Qt::Key_A, Qt::ControlModifier) && input_.Type("AB7")) << input_.Failure().toStdString();
        EXPECT_EQ(editor->text(), QStringLiteral("AB7"));
        EXPECT_FALSE(shelltest::WizardShown());
        ASSERT_TRUE(input_.Press(Qt::Key_Return)) << input_.Failure().toStdString();
        // The editor commits when the X server's Enter has reached it.
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return list.topLevelItem(0)->text(column) == QStringLiteral("AB7"); }))
            << list.topLevelItem(0)->text(column).toStdString();
        EXPECT_FALSE(shelltest::WizardShown());
        EXPECT_EQ(GetDataCenter()->Browse().CurrentSecurity(), current);
    }
    // The text of every row of a list.
    static QStringList Rows(const QAbstractItemView& list) {
        QStringList rows;
        for (int r = 0; r < list.model()->rowCount(); ++r) rows << list.model()->index(r, 0).data().toString();
        return rows;
    }

    xtest::TXInput input_{shelltest::DesktopDisplay()};
    shelltest::TModalRunner modal_;
};

TEST_F(FundamentalsHostsAgainstSimulator, F9ShowsTheFundamentalsViewerAndF10TheTextViewer) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    TfrmMain& window = *program_->MainWindow();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    Choose("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }, 30000));

    // F9: the fundamentals viewer, loaded from the program's folder, shows the stock start page.
    QTest::keyClick(KeyTarget(), Qt::Key_F9);
    ASSERT_EQ(cc.CurrentView(), cwtStockInfo);
    auto* f10 = dynamic_cast<TF10ChildForm*>(cc.View(cwtStockInfo));
    ASSERT_NE(f10, nullptr);
    EXPECT_EQ(f10->windowTitle(), QStringLiteral("资讯档案"));
    ASSERT_TRUE(f10->LibraryLoaded());
    QWidget* stock = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        stock = f10->Panel()->findChild<QWidget*>("TStockFrm");
        auto* code = stock ? stock->findChild<QLabel*>("RzLabelCodeNum") : nullptr;
        return stock && stock->isVisible() && code && code->text() == QStringLiteral("600000");
    }, 30000));
    EXPECT_EQ(f10->GetShownSecurity(), pufa);
    Save(window.grab().toImage(), "host-fundamentals-viewer.png");
    Save(stock->grab().toImage(), "viewer-stock-start.png");

    // F10: the text viewer shows the security's titles and its first section.
    QTest::keyClick(KeyTarget(), Qt::Key_F10);
    ASSERT_EQ(cc.CurrentView(), cwtCompanyInfo);
    auto* f9 = dynamic_cast<TF9ChildForm*>(cc.View(cwtCompanyInfo));
    ASSERT_NE(f9, nullptr);
    EXPECT_EQ(f9->windowTitle(), QStringLiteral("个股资讯"));
    auto* text = f9->Panel()->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return text->toPlainText().startsWith(QStringLiteral("【最新提示】")) &&
               ShowsLabel(*f9->Panel(), QStringLiteral("经营分析"));
    }, 30000));
    EXPECT_TRUE(ShowsLabel(*f9->Panel(), QString::fromStdString("600000  " + sample_.Find("600000", 1)->name)));
    EXPECT_TRUE(f9->isVisible());
    // The viewer fills its panel but for three pixels each way.
    QWidget* viewer = f9->Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->size(), f9->Panel()->size() - QSize(3, 3));
    EXPECT_GE(http_->RequestsFor("/sourceSHa/600000.F10").size(), 1u);
    Save(window.grab().toImage(), "host-text-viewer.png");
}

TEST_F(FundamentalsHostsAgainstSimulator, F9ShowsTheProfileFromCacheThenServerAndTheSharePagesOfTheTree) {
    // A cached profile of an earlier day in the client's folder, and the server's answer held back
    // until the cached one was shown.
    const std::string profile = "Stock/GSGK/600000/600000_General.F10";
    sim::F10FileWriter cached(16, 24);
    cached.Body().I32(1);
    cached.Text("CACHED", 41);
    const platform::Bytes packed = cached.Packed();
    WriteFile(common::F10CacheFile(profile), std::string(packed.begin(), packed.end()));
    http_->HoldReplies("/" + profile);

    StartAndLogIn();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    TF10ChildForm* f10 = nullptr;
    QWidget* stock = OpenStockForm(&f10);
    ASSERT_NE(stock, nullptr);

    stock->findChild<QAbstractButton*>("btnGSGK")->click();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLStock1", 0, 1) == "CACHED"; }, 30000));
    http_->ReleaseReplies("/" + profile);
    const QString name = QString::fromStdString(sample_.Find("600000", 1)->name);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLStock1", 0, 1) == name; }, 30000));
    EXPECT_EQ(Cell(*stock, "TLStock1", 0, 3), "600000");
    Save(stock->grab().toImage(), "viewer-stock-profile.png");

    // The managers page has no node of its own: the host goes to it by number.
    f10->GoToModule(4, pufa);
    const auto shows = [&](const char* list, int column, const char* text) {
        return shelltest::ProcessUntil([&] { return Cell(*stock, list, 0, column) == QString::fromUtf8(text); }, 30000);
    };
    ASSERT_TRUE(shows("TLManager", 1, sim::SampleCompanyOf(*sample_.Find("600000", 1)).chairman.c_str()));
    Save(stock->grab().toImage(), "viewer-stock-managers.png");
    ClickTree(*stock, "分红送配");
    ASSERT_TRUE(shows("TLfhsg", 0, "2025(预案)"));
    Save(stock->grab().toImage(), "viewer-stock-dividends.png");
    ClickTree(*stock, "业绩状况");
    ASSERT_TRUE(shows("TLProfits", 0, "2024年三季报"));
    auto* latest = stock->findChild<QLabel*>("lblLastReportDate");
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->text(), QString::fromUtf8("2026年三季季报"));
    Save(stock->grab().toImage(), "viewer-stock-results.png");
}

TEST_F(FundamentalsHostsAgainstSimulator, TheIncomeStatementShowsA2007AndAPre2007Report) {
    StartAndLogIn();
    const std::string code = GeneralCode();
    QWidget* stock = OpenStockForm(nullptr, code.c_str());
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "利润及利润分配表");

    // The newest report is of 2007 on, general layout: the server's amounts (the general company's
    // revenue to the third quarter of the sample's year) and earnings per share in yuan.
    const auto shows = [&](const char* list, int row, int column, const char* text) {
        return shelltest::ProcessUntil([&] { return Cell(*stock, list, row, column) == QString::fromUtf8(text); }, 30000);
    };
    // An amount of the sample model as the statements show it.
    const sim::SampleSecurity& share = *sample_.Find(code, 1);
    const auto amount = [](double yuan) { return QLocale(QLocale::English).toString(yuan, 'f', 2).toStdString(); };
    const std::uint32_t newest = sim::SampleF10ReportDates(sample_).front();
    ASSERT_TRUE(shows("lstFJRNewRpt", 0, 1, amount(sim::SampleReportOf(sample_, share, newest, false).revenue).c_str()));
    EXPECT_EQ(Cell(*stock, "lstFJRNewRpt", 33, 1),
              QString::asprintf("%.2f", sim::SampleReportOf(sample_, share, sim::SampleF10ReportDates(sample_).front(), false).eps));
    EXPECT_EQ(Cell(*stock, "lstFJRNewRpt", 32, 0), QStringLiteral("五、每股收益： "));
    Save(stock->grab().toImage(), "viewer-income-statement.png");

    // The year-end report of 2006 from the date combo: the pre-2007 general sheet.
    ChooseDate(*stock, 20061231);
    ASSERT_TRUE(shows("TLInfoFJR", 0, 1, amount(sim::SampleReportOf(sample_, share, 20061231, false).revenue).c_str()));
    QTreeWidget* old = nullptr;
    for (QTreeWidget* l : stock->findChildren<QTreeWidget*>("TLInfoFJR"))
        if (l->isVisible()) old = l;
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->headerItem()->text(1), QStringLiteral("本年数 (2006-12-31)"));
    // Its first row opens the main-business breakdown.
    const QRect cell = old->visualRect(old->model()->index(0, 1));
    QTest::mouseClick(old->viewport(), Qt::LeftButton, {}, cell.center());
    QWidget* panel = stock->findChild<QWidget*>("pnlFloat");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return panel && panel->isVisible(); }, 30000));
    EXPECT_EQ(stock->findChild<QLabel*>("pnlFloatTop")->text(), QStringLiteral("主营业务收入产品分布表"));
    Save(stock->grab().toImage(), "viewer-income-breakdown.png");
}

// The sample's securities company: its balance sheets in the financial layouts, 2007 on and
// before, each balanced where the page shows its totals side by side.
TEST_F(FundamentalsHostsAgainstSimulator, TheFinancialCompanysBalanceSheetsShowTheFinancialLayouts) {
    const sim::SampleSecurity* company = sim::SampleF10Roles(sample_).financial;
    ASSERT_NE(company, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {company->code});
    StartAndLogIn();
    QWidget* stock = OpenStockForm(nullptr, company->code.c_str());
    ASSERT_NE(stock, nullptr);
    // The row whose left label is `left`: its left and right amounts.
    const auto totals = [&](const char* list, const QString& left) -> std::pair<QString, QString> {
        for (QTreeWidget* l : stock->findChildren<QTreeWidget*>(list))
            if (l->isVisible())
                for (int r = 0; r < l->topLevelItemCount(); ++r)
                    if (l->topLevelItem(r)->text(0).trimmed() == left) return {l->topLevelItem(r)->text(1), l->topLevelItem(r)->text(3)};
        return {};
    };
    ClickTree(*stock, "资产负债表");
    std::pair<QString, QString> now;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !(now = totals("lstJRNewRpt", QStringLiteral("资产总计"))).first.isEmpty(); }, 30000));
    EXPECT_EQ(now.first, now.second) << now.first.toStdString() << " / " << now.second.toStdString();
    ChooseDate(*stock, 20061231);
    std::pair<QString, QString> old;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !(old = totals("TLInfoJR", QStringLiteral("资产总计"))).first.isEmpty(); }, 30000));
    EXPECT_EQ(old.first, old.second) << old.first.toStdString() << " / " << old.second.toStdString();
    EXPECT_NE(old.first, now.first);
}

TEST_F(FundamentalsHostsAgainstSimulator, TheBalanceSheetAndTheCashFlowShowTheServersReports) {
    StartAndLogIn();
    const std::string code = GeneralCode();
    QWidget* stock = OpenStockForm(nullptr, code.c_str());
    ASSERT_NE(stock, nullptr);
    const auto shows = [&](const char* list, int row, int column, const char* text) {
        return shelltest::ProcessUntil([&] { return Cell(*stock, list, row, column) == QString::fromUtf8(text); }, 30000);
    };
    const auto amount = [](double yuan) { return QLocale(QLocale::English).toString(yuan, 'f', 2).toStdString(); };
    const sim::SampleSecurity& share = *sample_.Find(code, 1);
    // The balance sheet's newest report (2007 on, general): the left half's first amount of the
    // sample (the company's cash), the right half's label and the guarantee line.
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shows("lstFJRNewRpt", 1, 1, amount(sim::SampleReportOf(sample_, share, sim::SampleF10ReportDates(sample_).front(), false).cash).c_str()));
    EXPECT_EQ(Cell(*stock, "lstFJRNewRpt", 1, 2), QStringLiteral("  短期借款"));
    const QString guaranteed = QStringLiteral("注：本公司本期对外担保总额为") +
                               QString::fromStdString(amount(sim::SampleExternalGuarantees(sample_, share, sim::SampleF10ReportDates(sample_).front(), false))) +
                               QStringLiteral("万元");
    bool guarantee = false;
    for (QLabel* l : stock->findChildren<QLabel*>("pnlBottom")) guarantee = guarantee || (l->isVisible() && l->text() == guaranteed);
    EXPECT_TRUE(guarantee);
    Save(stock->grab().toImage(), "viewer-balance-sheet.png");
    // 2006's year-end report: a click on 货币资金's amount opens its note.
    ChooseDate(*stock, 20061231);
    ASSERT_TRUE(shows("TLInfoFJR", 1, 1, amount(sim::SampleReportOf(sample_, share, 20061231, false).cash).c_str()));
    QTreeWidget* old = nullptr;
    for (QTreeWidget* l : stock->findChildren<QTreeWidget*>("TLInfoFJR"))
        if (l->isVisible()) old = l;
    ASSERT_NE(old, nullptr);
    QTest::mouseClick(old->viewport(), Qt::LeftButton, {}, old->visualRect(old->model()->index(1, 1)).center());
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        for (QWidget* note : stock->findChildren<QWidget*>("pnlHint"))
            if (note->isVisible()) return true;
        return false;
    }, 30000));
    Save(stock->grab().toImage(), "viewer-balance-sheet-note.png");

    // The cash flow: its 2007 report with the year before, then 2006's year-end report in one column.
    ClickTree(*stock, "现金流量表");
    ASSERT_TRUE(shows("lstFJRNewRpt", 1, 2, amount(sim::SampleReportOf(sample_, share, sim::SampleF10ReportDates(sample_).front() - 10000, false).salesCash).c_str()));
    EXPECT_EQ(Cell(*stock, "lstFJRNewRpt", 0, 0), QStringLiteral("一、经营活动产生的现金流量："));
    Save(stock->grab().toImage(), "viewer-cash-flow.png");
    ChooseDate(*stock, 20061231);
    ASSERT_TRUE(shows("TLInfoFJR", 1, 1, amount(sim::SampleReportOf(sample_, share, 20061231, false).salesCash).c_str()));
    EXPECT_EQ(Cell(*stock, "TLInfoFJR", 1, 0), QStringLiteral("  销售商品、提供劳务收到的现金"));
    EXPECT_GE(http_->RequestsFor("/Stock/XJLL2/" + code + "/" + code + "_20061231.F10").size(), 1u);
}

TEST_F(FundamentalsHostsAgainstSimulator, TheBalanceSheetExportsTheChosenYearsToAWorkbook) {
    // The balance sheet's dates of the sample and three reports of 2007 and 2008.
    const std::filesystem::path folder = root_ / "web" / "Stock" / "ZCFZ2" / "600000";
    std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
    for (std::uint32_t date : {20081231u, 20080630u, 20071231u, 20061231u, 20060630u}) dates.push_back(date);
    sim::F10FileWriter list(20, 0);
    list.Body().U32(1);
    list.Body().U16(static_cast<std::uint16_t>(dates.size()));
    for (std::uint32_t date : dates) list.Body().U32(date);
    list.Save(folder / "600000_DateList.F10");
    for (std::uint32_t date : {20081231u, 20080630u, 20071231u})
        sim::SampleBalanceReport(date, 1, sim::StatementValues::Sample).Save(folder / ("600000_" + std::to_string(date) + ".F10"));

    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    auto* exportButton = stock->findChild<QAbstractButton*>("btnExport");
    ASSERT_NE(exportButton, nullptr);
    EXPECT_TRUE(exportButton->isVisible());
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return exportButton->isEnabled(); }, 30000));

    // The dialog: all types, 2007 to 2008, then "导出数据" and wait for the run to end.
    bool ran = false;
    QString told;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "TStockZCFZExportFrm") return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("个股资产负债数据导出"));
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
        for (auto [name, year] : {std::pair{"comboBeginDate", "2007年"}, std::pair{"comboEndDate", "2008年"}}) {
            auto* combo = dialog->findChild<QComboBox*>(name);
            const int at = combo ? combo->findText(QString::fromUtf8(year)) : -1;
            if (at < 0) return;
            combo->setCurrentIndex(at);
            emit combo->activated(at);
        }
        Save(dialog->grab().toImage(), "viewer-statement-export.png");
        auto* run = dialog->findChild<QPushButton*>("btnExport");
        auto* close = dialog->findChild<QPushButton*>("btnClose");
        if (!run || !close || !run->isEnabled()) return;
        QTest::mouseClick(run, Qt::LeftButton);
        ran = shelltest::ProcessUntil([&] { return close->isEnabled(); }, 60000);
        // No desktop here opens the workbook: the dialog tells where it was written.
        shelltest::ProcessUntil([&] { return !(told = WrittenMessage(*dialog)).isEmpty(); }, 30000);
        dialog->close();
    });
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(ran);

    // The workbook, read back: one column per report, newest first.
    std::vector<std::filesystem::path> books;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        if (entry.path().extension() == ".xlsx") books.push_back(entry.path());
    ASSERT_EQ(books.size(), 1u);
    ExpectTellsWhere(told, books[0]);
    excel_test::TXlsxReader book(books[0]);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Cell("B2")->Number, 39813);  // 2008-12-31
    EXPECT_EQ(book.Cell("C2")->Number, 39629);  // 2008-06-30
    EXPECT_EQ(book.Cell("D2")->Number, 39447);  // 2007-12-31
    EXPECT_FALSE(book.HasValue("E2"));
}

TEST_F(FundamentalsOnDesktop, TheIncomeStatementComparesChosenSecuritiesInTheViewAndAWorkbook) {
    // Two more Shanghai shares and a Shenzhen share with statements on the server.
    std::vector<const sim::SampleSecurity*> peers;
    for (const auto& s : sample_.Securities())
        if (s.kind == common::kKindAShare && s.code != "600000" &&
            std::count_if(peers.begin(), peers.end(), [&](auto* p) { return p->market == s.market; }) < (s.market == 1 ? 2 : 1))
            peers.push_back(&s);
    ASSERT_EQ(peers.size(), 3u);
    for (const sim::SampleSecurity* peer : peers)
        sim::WriteSampleStatements(sample_, *peer, sim::SampleF10ReportDates(sample_), root_ / "web");

    StartAndLogIn();
    ASSERT_TRUE(shelltest::ProcessUntil([] { return std::filesystem::exists(platform::LocalPath("System\\stocks.dat")); }));
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    auto* compareButton = stock->findChild<QAbstractButton*>("btnCompare");
    ASSERT_NE(compareButton, nullptr);
    ClickTree(*stock, "利润及利润分配表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return compareButton->isEnabled(); }, 30000));

    // The view the run opens: read and closed by a timer, as the dialog waits for it.
    std::vector<QStringList> rows;
    std::function<void()> readView = [&] {
        QWidget* view = QApplication::activeModalWidget();
        if (!view || view->objectName() != "TCompareViewFrm") {
            QTimer::singleShot(50, readView);
            return;
        }
        auto* grid = view->findChild<QTableView*>("dtrlCompareView");
        if (grid) {
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                QStringList texts;
                for (int column = 0; column < grid->model()->columnCount(); ++column)
                    texts << grid->model()->index(row, column).data().toString();
                rows.push_back(texts);
            }
        }
        view->resize(760, 260);
        Save(view->grab().toImage(), "viewer-statement-compare.png");
        view->close();
    };
    bool compared = false, exported = false, typed = true;
    int boardMembers = 0;
    QString told;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "TStockLRFPCompareFrm") return;
        auto* boards = dialog->findChild<QComboBox*>("ComboBoard");
        auto* members = dialog->findChild<QListView*>("CheckListStock");
        auto* typing = dialog->findChild<QComboBox*>("ComboStock");
        auto* add = dialog->findChild<QPushButton*>("btnAddStock");
        auto* close = dialog->findChild<QPushButton*>("btnClose");
        if (!boards || boards->count() == 0 || !members || !typing || !add || !close) return;
        // One of 600000's boards (a category steps to its first board), then three shares typed.
        emit boards->activated(0);
        boardMembers = members->model()->rowCount();
        // As on a keyboard: the box clicked, the code typed, its drop-down closed, "添加" clicked.
        for (const sim::SampleSecurity* peer : peers) {
            typed = typed && input_.Click(*typing) && input_.Type(peer->code) && input_.Press(Qt::Key_Escape) &&
                    input_.Click(*add);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnContentSelAll"), Qt::LeftButton);
        Save(dialog->grab().toImage(), "viewer-statement-compare-dialog.png");
        QTimer::singleShot(0, readView);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnCompare"), Qt::LeftButton);
        compared = shelltest::ProcessUntil([&] { return close->isEnabled(); }, 60000);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnExcel"), Qt::LeftButton);
        exported = shelltest::ProcessUntil([&] { return close->isEnabled(); }, 60000);
        shelltest::ProcessUntil([&] { return !(told = WrittenMessage(*dialog)).isEmpty(); }, 30000);
        dialog->close();
    });
    QTest::mouseClick(compareButton, Qt::LeftButton);
    EXPECT_TRUE(typed) << input_.Failure().toStdString();
    ASSERT_TRUE(compared);
    ASSERT_TRUE(exported);
    EXPECT_GT(boardMembers, 1);

    // The average row over the reference and the three typed shares, each with values.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0], QStringLiteral("平均值"));
    EXPECT_EQ(rows[1][0], QString::fromStdString(sample_.Find("600000", 1)->name));
    EXPECT_GT(rows[0].size(), 10);
    for (const QStringList& row : rows)
        EXPECT_TRUE(std::any_of(row.begin() + 1, row.end(), [](const QString& t) { return t != "-" && t != "0.00"; }))
            << row.join("|").toStdString();

    // The workbook, read back.
    std::vector<std::filesystem::path> books;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        if (entry.path().extension() == ".xlsx") books.push_back(entry.path());
    ASSERT_EQ(books.size(), 1u);
    ExpectTellsWhere(told, books[0]);
    excel_test::TXlsxReader book(books[0]);
    ASSERT_TRUE(book.Ok());
    EXPECT_TRUE(book.HasValue("B3"));
}

TEST_F(FundamentalsOnDesktop, TheCashFlowsTrendFollowsOneLineOverTheChosenYears) {
    // The cash flow's dates of the sample and four reports of 2007 and 2008, one no quarter end, of
    // the financial layout (its supplement lists the net increase as a line of its own), for 600000
    // and two more shares; the last has no report of 2007-08-15.
    std::vector<std::string> codes{"600000"};
    for (const auto& s : sample_.Securities())
        if (s.kind == common::kKindAShare && s.code != "600000" && codes.size() < 3) codes.push_back(s.code);
    ASSERT_EQ(codes.size(), 3u);
    std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
    for (std::uint32_t date : {20081231u, 20080630u, 20071231u, 20070815u, 20061231u}) dates.push_back(date);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::filesystem::path folder = root_ / "web" / "Stock" / "XJLL2" / codes[i];
        sim::F10FileWriter list(18, 0);
        list.Body().U32(1);
        list.Body().U16(static_cast<std::uint16_t>(dates.size()));
        for (std::uint32_t date : dates) list.Body().U32(date);
        list.Save(folder / (codes[i] + "_DateList.F10"));
        for (std::uint32_t date : {20081231u, 20080630u, 20071231u, 20070815u}) {
            if (i == 2 && date == 20070815u) continue;
            sim::SampleCashFlowReport(date, 0, sim::StatementValues::Sample, static_cast<int>((date + i) % 7))
                .Save(folder / (codes[i] + "_" + std::to_string(date) + ".F10"));
        }
    }

    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    auto* trendButton = stock->findChild<QAbstractButton*>("btnTrend");
    ASSERT_NE(trendButton, nullptr);
    ClickTree(*stock, "现金流量表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return trendButton->isEnabled(); }, 30000));
    ChooseDate(*stock, 20081231);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "lstJRNewRpt", 1, 1).isEmpty(); }, 30000));

    // The view, once the run opens it: the grid's texts and the chart's lines, in both modes.
    struct Seen {
        QStringList columns, names;
        int shownValues = 0;
        std::vector<int> points;
    } seen;
    bool viewed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* view = QApplication::activeModalWidget();
        if (viewed || !view || view->objectName() != "TTrendViewStockFrm") return;
        viewed = true;
        auto* grid = view->findChild<QTableView*>("dtrlTrendView");
        auto* chart = view->findChild<QChartView*>("LineChart");
        if (!grid || !chart) return view->close(), void();
        const QAbstractItemModel* model = grid->model();
        for (int c = 1; c < model->columnCount(); ++c) seen.columns << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < model->rowCount(); ++r) {
            seen.names << model->index(r, 0).data().toString();
            for (int c = 1; c < model->columnCount(); ++c) {
                const QString text = model->index(r, c).data().toString();
                seen.shownValues += text != "-" && text != "0.000";  // "0.000" is drawn "-"
            }
        }
        for (QAbstractSeries* series : chart->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(series)) seen.points.push_back(static_cast<int>(line->count()));
        QTest::qWait(100);
        Save(view->grab().toImage(), "viewer-trend-absolute.png");
        if (auto* percent = view->findChild<QAbstractButton*>("PercentBtn")) {
            QTest::mouseClick(percent, Qt::LeftButton);
            QTest::qWait(100);  // the chart's scene redraws on the next passes of the loop
            Save(view->grab().toImage(), "viewer-trend-percent.png");
        }
        view->close();
    });
    poll.start(20);

    bool ran = false, exported = false;
    QString told;
    const auto run = [&](QWidget& dialog) {
        EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("】与其他个股的现金流量表趋势比较")));
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
        for (auto [name, year] : {std::pair{"comboBeginDate", "2007年"}, std::pair{"comboEndDate", "2008年"}}) {
            auto* combo = dialog.findChild<QComboBox*>(name);
            const int at = combo ? combo->findText(QString::fromUtf8(year)) : -1;
            ASSERT_GE(at, 0) << name;
            combo->setCurrentIndex(at);
            emit combo->activated(at);
        }
        // The line, where the tree offers it to check (a section with rows offers no box).
        auto* tree = dialog.findChild<QTreeWidget*>("CheckTreeContent");
        ASSERT_NE(tree, nullptr);
        bool checked = false;
        for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("现金及现金等价物净增加额"), Qt::MatchEndsWith | Qt::MatchRecursive))
            if (!checked && (item->flags() & Qt::ItemIsUserCheckable)) {
                item->setCheckState(0, Qt::Checked);
                tree->scrollToItem(item);
                checked = true;
            }
        ASSERT_TRUE(checked);
        // The two others typed into the list as on a keyboard (the box clicked, the code typed,
        // Enter), checked as they are added.
        auto* typing = dialog.findChild<QComboBox*>("ComboStock");
        ASSERT_NE(typing, nullptr);
        for (std::size_t i = 1; i < codes.size(); ++i)
            ASSERT_TRUE(input_.Click(*typing) && input_.Type(codes[i]) && input_.Press(Qt::Key_Return))
                << input_.Failure().toStdString();
        auto* count = dialog.findChild<QLabel*>("lblStockList");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), QStringLiteral("共3只股票  已选中3只\n最多允许选择20只股票"));  // shown on two lines
        Save(dialog.grab().toImage(), "viewer-trend-dialog.png");
        auto* start = dialog.findChild<QPushButton*>("btnTrend");
        auto* close = dialog.findChild<QPushButton*>("btnClose");
        ASSERT_TRUE(start && close && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        ran = shelltest::ProcessUntil([&] { return viewed && close->isEnabled(); }, 60000);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnExcel"), Qt::LeftButton);
        exported = shelltest::ProcessUntil([&] { return close->isEnabled(); }, 60000);
        shelltest::ProcessUntil([&] { return !(told = WrittenMessage(dialog)).isEmpty(); }, 30000);
    };
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        EXPECT_EQ(dialog->objectName(), "TTrendStockXJLLFrm");
        run(*dialog);
        dialog->close();
    });
    QTest::mouseClick(trendButton, Qt::LeftButton);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(exported);

    // The oldest date at the left; 2007-08-15 is taken with all types; every report has a value,
    // and the third share's line starts at its first report.
    EXPECT_EQ(seen.columns, (QStringList{"2007-08-15", "2007-12-31", "2008-06-30", "2008-12-31"}));
    ASSERT_EQ(seen.names.size(), 3);
    EXPECT_EQ(seen.names[0], QString::fromStdString(sample_.Find("600000", 1)->name));
    EXPECT_EQ(seen.shownValues, 11);
    EXPECT_EQ(seen.points, (std::vector<int>{4, 4, 3}));

    // The workbook, read back: the dates from the newest, a row per share.
    std::vector<std::filesystem::path> books;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        if (entry.path().extension() == ".xlsx") books.push_back(entry.path());
    ASSERT_EQ(books.size(), 1u);
    ExpectTellsWhere(told, books[0]);
    excel_test::TXlsxReader book(books[0]);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Title(), "趋势比较－现金流量表");
    EXPECT_EQ(book.Cell("B3")->Number, 39813);  // 2008-12-31
    EXPECT_EQ(book.Cell("A4")->Text, seen.names[0].toStdString());
    EXPECT_TRUE(book.HasValue("B6"));
    EXPECT_FALSE(book.HasValue("F3"));
}

// The busy window's 取消, clicked as a mouse clicks it while the dialog runs modal, ends the run
// at once: the report on its way is cut, no later report is asked for, nothing is shown or written.
TEST_F(FundamentalsOnDesktop, TheBusyWindowsCancelEndsTheRunAtOnce) {
    const struct {
        const char* open;  // the page's button that opens the dialog, and the dialog's that runs
        bool content;      // whether the run needs a line checked
    } cases[] = {{"btnExport", false}, {"btnTrend", true}};
    // A general company's balance sheet reports over all the sample's years: the server holds them back.
    const std::string code = GeneralCode();
    const std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
    std::vector<std::string> reports;
    for (std::uint32_t date : dates) reports.push_back("/Stock/ZCFZ2/" + code + "/" + code + "_" + std::to_string(date) + ".F10");
    // The reports asked for since `before` (a report asked again after a stall counts once).
    const auto arrivals = [&] {
        std::vector<std::size_t> counts;
        for (const std::string& report : reports) counts.push_back(http_->Arrivals(report));
        return counts;
    };
    const auto asked = [&](const std::vector<std::size_t>& before) {
        const std::vector<std::size_t> now = arrivals();
        std::size_t count = 0;
        for (std::size_t i = 0; i < now.size(); ++i) count += now[i] > before[i];
        return count;
    };
    // The 取消 of the busy window on screen (the window with the bar), shown or not; nullptr
    // without that window.
    const auto busy = []() -> QPushButton* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QWidget*>("barProgress"))
                return window->findChild<QPushButton*>("btnCancel");
        return nullptr;
    };

    StartAndLogIn();
    QWidget* stock = OpenStockForm(nullptr, code.c_str());
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "lstFJRNewRpt", 1, 1).isEmpty(); }, 30000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        auto* open = stock->findChild<QAbstractButton*>(c.open);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return open->isEnabled(); }, 30000));
        for (const std::string& report : reports) http_->HoldReplies(report);
        const std::vector<std::size_t> before = arrivals();
        bool clicked = false, ended = false;
        std::size_t whileRunning = 0;
        QStringList unasked;  // windows the run opened
        QPointer<QWidget> dialog;
        InModal([&] { QTest::mouseClick(open, Qt::LeftButton); }, [&](QWidget& d) {
            dialog = &d;
            // Closed as they come, also inside a wait of the test, so that a run that goes on ends.
            QTimer others;
            QObject::connect(&others, &QTimer::timeout, [&] {
                QWidget* top = QApplication::activeModalWidget();
                if (!top || top == &d) return;
                unasked << top->objectName();
                top->close();
            });
            others.start(50);
            ASSERT_NO_FATAL_FAILURE(ChooseEveryTypeOverTheReports(d, dates));
            if (c.content) {
                ASSERT_NO_FATAL_FAILURE(CheckTheFirstItem(d));
            }
            auto* run = d.findChild<QPushButton*>(c.open);
            auto* close = d.findChild<QPushButton*>("btnClose");
            ASSERT_TRUE(run && close);
            ASSERT_TRUE(input_.Click(*run)) << input_.Failure().toStdString();
            // A report on its way, held back by the server, under the busy window.
            ASSERT_TRUE(shelltest::ProcessUntil([&] { return asked(before) >= 1 && busy() && busy()->isVisible(); }, 30000));
            clicked = input_.Click(*busy());
            EXPECT_TRUE(clicked) << input_.Failure().toStdString();
            // The run ends while that report is still held, before any other is asked for.
            shelltest::ProcessUntil([&] { return !busy() || asked(before) > 1; }, 60000);
            ended = !busy() && close->isEnabled();
            whileRunning = asked(before);
            // Either way the run ends before the dialog closes.
            for (const std::string& report : reports) http_->ReleaseReplies(report);
            shelltest::ProcessUntil([&] { return close->isEnabled(); }, 120000);
        });
        // The dialog gone with its loader: no report was asked for after the cut one.
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return dialog.isNull(); }, 30000));
        EXPECT_TRUE(ended);
        EXPECT_EQ(whileRunning, 1u);
        EXPECT_EQ(asked(before), 1u);
        EXPECT_TRUE(unasked.isEmpty()) << unasked.join(", ").toStdString();
    }
    // No workbook, whole or half.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        EXPECT_NE(entry.path().extension(), ".xlsx") << entry.path();
}

// Another program may destroy the X windows of the trend view and of its dialog (a tool that closes
// windows by their id), in either order: both go as if closed, and the main window takes the next
// click and key. A modal window left as shown without its X window would block the main window
// with nothing on the screen to close.
TEST_F(FundamentalsOnDesktop, TrendWindowsDestroyedByAnotherProgramLeaveTheMainWindowTakingInput) {
    const struct {
        const char* order;
        bool viewFirst;  // the view's window destroyed before the dialog's
    } cases[] = {{"the view, then the dialog", true}, {"the dialog under the view, then the view", false}};
    const std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
    ASSERT_FALSE(dates.empty());

    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    QMenu* system = window.Menu(QStringLiteral("系统(&S)"));
    ASSERT_NE(system, nullptr);
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "资产负债表");
    auto* open = stock->findChild<QAbstractButton*>("btnTrend");
    ASSERT_NE(open, nullptr);
    // The main window's menu opens under a click on its title and closes with Escape.
    const auto takesInput = [&] {
        const QRect title = window.menuBar()->actionGeometry(system->menuAction());
        EXPECT_TRUE(input_.Click(*window.menuBar(), title.center())) << input_.Failure().toStdString();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return system->isVisible(); }, 10000)) << "the click did not open the menu";
        if (system->isVisible()) {
            const QPoint below = window.menuBar()->mapToGlobal(title.bottomLeft());
            EXPECT_LE(std::abs(system->geometry().left() - below.x()), 2);
            EXPECT_LE(std::abs(system->geometry().top() - below.y()), 2);
            EXPECT_TRUE(input_.Press(Qt::Key_Escape)) << input_.Failure().toStdString();
            EXPECT_TRUE(shelltest::ProcessUntil([&] { return !system->isVisible(); }, 10000)) << "Escape left the menu open";
        }
        if (system->isVisible()) system->close();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return open->isEnabled(); }, 30000));
        QPointer<QWidget> dialog;
        bool gone = false;
        InModal([&] { QTest::mouseClick(open, Qt::LeftButton); }, [&](QWidget& d) {
            dialog = &d;
            ASSERT_NO_FATAL_FAILURE(ChooseEveryTypeOverTheReports(d, dates));
            ASSERT_NO_FATAL_FAILURE(CheckTheFirstItem(d));
            auto* run = d.findChild<QPushButton*>("btnTrend");
            auto* close = d.findChild<QPushButton*>("btnClose");
            ASSERT_TRUE(run && close);
            // The view runs its own loop: its windows are destroyed from there once it is on the screen.
            bool destroyed = false, viewGone = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget* view = QApplication::activeModalWidget();
                if (destroyed || !view || view == &d || !view->windowHandle() || !view->windowHandle()->isExposed()) return;
                destroyed = true;
                if (!c.viewFirst) EXPECT_TRUE(input_.DestroyWindow(d)) << input_.Failure().toStdString();
                EXPECT_TRUE(input_.DestroyWindow(*view)) << input_.Failure().toStdString();
                viewGone = shelltest::ProcessUntil([&] { return !view->isVisible() && (c.viewFirst || !d.isVisible()); }, 10000);
                if (!c.viewFirst) takesInput();
                // What the fault left up is closed here, so that the run ends and the case goes on.
                if (view->isVisible()) view->close();
            });
            poll.start(20);
            ASSERT_TRUE(input_.Click(*run)) << input_.Failure().toStdString();
            ASSERT_TRUE(shelltest::ProcessUntil([&] { return destroyed && close->isEnabled(); }, 60000));
            poll.stop();
            EXPECT_TRUE(viewGone) << "a window stayed as shown after its X window was destroyed";
            if (c.viewFirst) {
                ASSERT_TRUE(input_.DestroyWindow(d)) << input_.Failure().toStdString();
                shelltest::ProcessUntil([&] { return !d.isVisible(); }, 10000);
                takesInput();
            }
            gone = !d.isVisible();
        });
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return dialog.isNull(); }, 30000));
        EXPECT_TRUE(gone);
    }
}

TEST_F(FundamentalsHostsAgainstSimulator, TheIncomeStatementsCompareAndTrendOfferItsFirstSectionWithItsRows) {
    StartAndLogIn();
    const std::string code = GeneralCode();
    QWidget* stock = OpenStockForm(nullptr, code.c_str());
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "利润及利润分配表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "lstFJRNewRpt", 0, 1).isEmpty(); }, 30000));
    // The sheet on screen (2007 on, general layout): its first section and the rows up to the next
    // heading, as the dialogs should offer them.
    QTreeWidget* sheet = nullptr;
    for (QTreeWidget* l : stock->findChildren<QTreeWidget*>("lstFJRNewRpt"))
        if (l->isVisible()) sheet = l;
    ASSERT_NE(sheet, nullptr);
    const QString section = sheet->topLevelItem(0)->text(0).trimmed();
    ASSERT_EQ(section, QStringLiteral("一、营业收入"));
    QStringList rows;
    for (int r = 1; r < sheet->topLevelItemCount() && sheet->topLevelItem(r)->text(0).startsWith(' '); ++r)
        rows << sheet->topLevelItem(r)->text(0).trimmed();
    ASSERT_GT(rows.size(), 10);

    for (const char* button : {"btnCompare", "btnTrend"}) {
        SCOPED_TRACE(button);
        auto* open = stock->findChild<QAbstractButton*>(button);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return open->isEnabled(); }, 30000));
        QString first;
        QStringList children;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            auto* tree = dialog->findChild<QTreeWidget*>("CheckTreeContent");
            if (tree && tree->isVisible() && tree->topLevelItemCount() > 0) {
                seen = true;
                QTreeWidgetItem* top = tree->topLevelItem(0);
                first = top->text(0);
                for (int c = 0; c < top->childCount(); ++c) children << top->child(c)->text(0);
            }
            dialog->close();
        });
        QTest::mouseClick(open, Qt::LeftButton);
        ASSERT_TRUE(seen);
        EXPECT_EQ(first, section);
        EXPECT_EQ(children, rows);
    }
}

TEST_F(FundamentalsHostsAgainstSimulator, F9ShowsTheHoldersStructureAndFundPagesOfTheTree) {
    StartAndLogIn();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    Choose("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }, 30000));
    QTest::keyClick(KeyTarget(), Qt::Key_F9);
    auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
    ASSERT_NE(f10, nullptr);
    QWidget* stock = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        stock = f10->Panel()->findChild<QWidget*>("TStockFrm");
        return stock && stock->isVisible() && stock->findChild<QAbstractButton*>("btnSDGD");
    }, 30000));
    const auto rows = [&](const char* list, int count) {
        return shelltest::ProcessUntil([&] {
            for (QTreeWidget* l : stock->findChildren<QTreeWidget*>(list))
                if (l->isVisible() && l->topLevelItemCount() == count && !l->topLevelItem(0)->text(2).isEmpty()) return true;
            return false;
        }, 30000);
    };
    const std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
    const auto holdersFile = [&](std::uint32_t date) {
        return "/Stock/SDGD/600000/600000_" + std::to_string(date) + ".F10";
    };

    // The start page's button opens the ten largest shareholders of the latest report date.
    stock->findChild<QAbstractButton*>("btnSDGD")->click();
    ASSERT_TRUE(rows("tlTop10Holder", 10));
    const std::string largest = sim::SampleTopHolders(*sample_.Find("600000", 1), sim::SampleHolderList::All, dates.front()).front().name;
    EXPECT_EQ(Cell(*stock, "tlTop10Holder", 0, 2), QString::fromStdString(largest));
    ASSERT_TRUE(rows("tlNewChange", 5));
    Save(stock->grab().toImage(), "viewer-stock-holders.png");
    // Another report date is fetched once.
    QComboBox* combo = nullptr;
    for (auto* c : stock->findChildren<QComboBox*>("ComboDateList"))
        if (c->isVisible()) combo = c;
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return http_->RequestsFor(holdersFile(dates[1])).size() == 1; }, 30000));
    ASSERT_TRUE(rows("tlTop10Holder", 10));
    EXPECT_EQ(http_->RequestsFor(holdersFile(dates[1])).size(), 1u);
    EXPECT_EQ(http_->RequestsFor(holdersFile(dates[0])).size(), 1u);

    ClickTree(*stock, "大流通股东");
    ASSERT_TRUE(rows("tlTop10Holder", 10));
    EXPECT_GE(http_->RequestsFor("/Stock/LTGD/600000/600000_" + std::to_string(dates[0]) + ".F10").size(), 1u);
    Save(stock->grab().toImage(), "viewer-stock-tradable-holders.png");

    ClickTree(*stock, "股本结构");
    // The structure's total: the profile's total shares.
    const QString total = QLocale(QLocale::English).toString(sim::SampleShareStructure(*sample_.Find("600000", 1))[0], 'f', 2);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLChange", 0, 1) == total; }, 30000));
    // Its history, oldest first: listed, the rights issue and the additional issue the dividend
    // page lists, a bonus issue, restricted shares listed.
    const auto changes = sim::SampleCapitalChanges(sample_, *sample_.Find("600000", 1), false);
    const int last = static_cast<int>(changes.size()) - 1;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "TLHistory", last, 1).isEmpty(); }, 30000));
    QStringList reasons;
    for (int row = 0; row <= last; ++row) reasons << Cell(*stock, "TLHistory", row, 1).trimmed();
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("首次公开发行上市"), QStringLiteral("配股上市"), QStringLiteral("增发新股上市"),
                                    QStringLiteral("送股、转增股本"), QStringLiteral("限售股份上市流通")}));
    Save(stock->grab().toImage(), "viewer-stock-structure.png");

    ClickTree(*stock, "基金持仓");
    // The funds among the share's holders, the first of its company first.
    const std::string_view firstFund = sim::SampleFundHolders().front();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return Cell(*stock, "TLFunds", 0, 1) == QString::fromUtf8(firstFund.data(), static_cast<int>(firstFund.size()));
    }, 30000));
    EXPECT_EQ(Cell(*stock, "TLFunds", 0, 0), QStringLiteral("恒远基金管理有限公司"));
    Save(stock->grab().toImage(), "viewer-stock-funds.png");
}

// The newest listing, days old, has no report date of its own yet: its holders and structure are
// those at its listing, the structure its profile's capital and float.
TEST_F(FundamentalsHostsAgainstSimulator, F9OnTheNewestListingShowsItsHoldersAndStructureAtItsListing) {
    const sim::SampleSecurity* listing = sim::SampleNewestListing(sample_);
    ASSERT_NE(listing, nullptr);
    const auto listed = static_cast<std::uint32_t>(sim::SampleFirstIssueOf(sample_, *listing).listingDate);
    sim::WriteSampleF10Files(sample_, root_ / "web", {listing->code});
    StartAndLogIn();
    QWidget* stock = OpenForm(*listing, "TStockFrm", "btnSDGD");
    ASSERT_NE(stock, nullptr);

    stock->findChild<QAbstractButton*>("btnSDGD")->click();
    const std::string largest = sim::SampleTopHolders(*listing, sim::SampleHolderList::All, listed).front().name;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "tlTop10Holder", 0, 2) == QString::fromStdString(largest); }, 30000));
    EXPECT_GE(http_->RequestsFor("/Stock/SDGD/" + listing->code + "/" + listing->code + "_" + std::to_string(listed) + ".F10").size(), 1u);

    ClickTree(*stock, "股本结构");
    const auto amounts = sim::SampleShareStructure(*listing);
    const QString total = QLocale(QLocale::English).toString(amounts[0], 'f', 2);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLChange", 0, 1) == total; }, 30000));
    EXPECT_NE(total, QStringLiteral("0.00"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "TLHistory", 0, 1).isEmpty(); }, 30000));
    EXPECT_EQ(Cell(*stock, "TLHistory", 0, 1).trimmed(), QStringLiteral("首次公开发行上市"));
    EXPECT_TRUE(Cell(*stock, "TLHistory", 1, 1).isEmpty());
}

// A convertible bond's issuer, no sample share of its own: its F9 股本结构 shows the capital its
// bond's pages show, the model's history.
TEST_F(FundamentalsHostsAgainstSimulator, F9OnAConvertibleBondsIssuerShowsItsStructure) {
    const sim::SampleSecurity* bond = sample_.Find("110002", common::kMarketShanghai);
    ASSERT_NE(bond, nullptr);
    const sim::SampleSecurity* issuer = sample_.Find(bond->underlyingCode, bond->underlyingMarket);
    ASSERT_NE(issuer, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {bond->code});
    StartAndLogIn();
    QWidget* stock = OpenForm(*issuer, "TStockFrm", "btnSDGD");
    ASSERT_NE(stock, nullptr);

    ClickTree(*stock, "股本结构");
    const auto changes = sim::SampleCapitalChanges(sample_, *issuer, false);
    ASSERT_FALSE(changes.empty());
    const QString total = QLocale(QLocale::English).toString(changes.front().total, 'f', 2);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLChange", 0, 1) == total; }, 30000));
    const int last = static_cast<int>(changes.size()) - 1;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*stock, "TLHistory", last, 1).isEmpty(); }, 30000));
    EXPECT_EQ(Cell(*stock, "TLHistory", 0, 1).trimmed(), QStringLiteral("首次公开发行上市"));

    // Its key indicators: the return on equity of its newest report, as on the bond's issuer pages.
    const sim::SampleReport report = sim::SampleReportOf(sample_, *issuer, sim::SampleF10ReportDates(sample_).front(), false);
    const QString returnOnEquity = QString::asprintf("%.2f%%", std::round(report.parentProfit / report.equity * 10000) / 100);
    ClickTree(*stock, "重要财务指标");
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLylzk", 0, 1) == returnOnEquity; }, 30000))
        << Cell(*stock, "TLylzk", 0, 1).toStdString() << " for " << returnOnEquity.toStdString();
    // Its news, as any share's.
    ClickTree(*stock, "公司资讯");
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        for (auto* browser : stock->window()->findChildren<QTextBrowser*>("WebContent"))
            if (browser->isVisible() && browser->toPlainText().contains(QStringLiteral("公司新闻第"))) return true;
        for (auto* edit : stock->window()->findChildren<QPlainTextEdit*>("WebContent"))
            if (edit->isVisible() && edit->toPlainText().contains(QStringLiteral("公司新闻第"))) return true;
        return false;
    }, 30000)) << "公司资讯 of " << issuer->code;
}

TEST_F(FundamentalsHostsAgainstSimulator, TheReportPagesAreReachedByTheStartPageAndByModuleNumber) {
    StartAndLogIn();
    // A general company's: its receivables, inventories and costs.
    const std::string code = GeneralCode();
    const std::int64_t pufa = sample_.Find(code, 1)->InnerCode();
    TF10ChildForm* f10 = nullptr;
    QWidget* stock = OpenStockForm(&f10, code.c_str());
    ASSERT_NE(stock, nullptr);
    const auto shows = [&](const char* list, int row, int column, const char* text) {
        return shelltest::ProcessUntil([&] { return Cell(*stock, list, row, column) == QString::fromUtf8(text); }, 30000);
    };

    // The results forecast from its button on the start page.
    stock->findChild<QAbstractButton*>("btnYJYB")->click();
    ASSERT_TRUE(shows("TLSummary", 0, 1, "预增"));
    // The newest report's figures: the forecast's growth, the return on equity, the bad debts.
    const sim::SampleSecurity& share = *sample_.Find(code, 1);
    const std::uint32_t newest = sim::SampleF10ReportDates(sample_).front();
    const sim::SampleReport report = sim::SampleReportOf(sample_, share, newest, false);
    const double growth = report.parentProfit / sim::SampleReportOf(sample_, share, newest - 10000, false).parentProfit - 1;
    EXPECT_EQ(Cell(*stock, "TLEffect", 0, 0), QString::asprintf("预计净利润同比增长%.0f%%左右。", growth * 100));
    const std::string returnOnEquity = QString::asprintf("%.2f%%", std::round(report.parentProfit / report.equity * 10000) / 100).toStdString();
    // A turnover (times) in the page's percent cells: 3.43 times shows 343.00%.
    const std::string receivablesTurnover =
        QLocale(QLocale::English).toString(std::round(report.revenue / report.receivables * 10000) / 100, 'f', 2).toStdString() + "%";
    const std::string badDebts =
        QLocale(QLocale::English).toString((std::round(report.receivables * 5) + std::round(report.receivables * 0.4)) / 100, 'f', 2).toStdString();
    // The purchases from the controlling holder: a part of the report's costs.
    const std::string purchases = QLocale(QLocale::English).toString(std::round(report.cost * 0.04 / 100) / 100, 'f', 2).toStdString() + "万元";
    Save(stock->grab().toImage(), "viewer-stock-forecast.png");

    // The other pages by module number, as the host's GoToModule reaches them.
    struct Page {
        int module;
        const char* list;
        int row, column;
        const char* text;
        const char* picture;
    };
    const Page pages[] = {
        {15, "TLylzk", 0, 1, returnOnEquity.c_str(), "viewer-stock-indicators.png"},
        {19, "TLInfo", 0, 1, badDebts.c_str(), "viewer-stock-impairment.png"},
        {20, "TLInfo", 29, 1, "本期实现净利润", "viewer-stock-equity-changes.png"},
        {22, "TLInfo", 0, 0, "原材料", "viewer-stock-inventory.png"},
        {21, "TLInfo", 4, 0, "合计", "viewer-stock-ageing.png"},  // after the four age brackets
        {11, "TLDetail", 0, 4, purchases.c_str(), "viewer-stock-related-trades.png"},
        {9, "TLAudit", 0, 4, "点击查看", "viewer-stock-audit.png"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.module);
        f10->GoToModule(static_cast<std::uint8_t>(page.module), pufa);
        ASSERT_TRUE(shows(page.list, page.row, page.column, page.text));
        if (page.module == 15) EXPECT_EQ(Cell(*stock, "TLglnl", 2, 1).toStdString(), receivablesTurnover);
        Save(stock->grab().toImage(), page.picture);
    }
    // The audit opinion's explanation, as a user opens it.
    f10->GoToModule(9, pufa);
    ASSERT_TRUE(shows("TLAudit", 0, 4, "点击查看"));
    ExpectAuditDetail(*stock, root_ / "web" / "Stock" / "SJYJ" / code / (code + "_Audit.F10"), "审计结果说明");
    f10->GoToModule(8, pufa);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*stock, "TLList", 0, 1).endsWith('%'); }, 30000));
    Save(stock->grab().toImage(), "viewer-stock-related-companies.png");

    // The indicators' history float over the page, as a user opens it.
    f10->GoToModule(15, pufa);
    ASSERT_TRUE(shows("TLylzk", 0, 1, returnOnEquity.c_str()));
    QTreeWidget* roe = nullptr;
    for (QTreeWidget* l : stock->findChildren<QTreeWidget*>("TLylzk"))
        if (l->isVisible()) roe = l;
    ASSERT_NE(roe, nullptr);
    QTest::mouseClick(roe->viewport(), Qt::LeftButton, {}, roe->visualRect(roe->model()->index(0, 1)).center());
    QWidget* panel = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        for (QWidget* p : stock->findChildren<QWidget*>("pnlFloat"))
            if (p->isVisible()) panel = p;
        return panel != nullptr;
    }, 30000));
    Save(stock->grab().toImage(), "viewer-stock-indicators-history.png");
}

TEST_F(FundamentalsHostsAgainstSimulator, F9OnTheSampleBondsAndRepoOpensTheirContainersAndFillsEveryPage) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.treasuryBond->code, roles.corporateBond->code, roles.repo->code});
    StartAndLogIn();
    // A page of the tree: the list (or text) it fills and what it shows there.
    struct Page {
        const char* leaf;
        const char* widget;
        int row, column;
        const char* text;  // "" : any text
    };
    const struct {
        const sim::SampleSecurity* security;
        const char* form;
        const char* button;
        const char* picture;
        std::vector<Page> pages;
    } cases[] = {
        {roles.treasuryBond, "TDebt_GZForm", "btnGKXX", "viewer-bond-treasury-navigation.png",
         {{"发行资料", "TLDetail", 0, 1, "财政部"},
          {"概况信息", "TLDetail", 4, 1, "100.00元"},
          {"付息资料", "TLDetail", 0, 1, "1次"},
          {"债券公告", "reditContent", 0, 0, ""},
          {"相同发行人", "TLDetail", 0, 2, "财政部"},
          {"相近到期日", "TLDetail", 0, 7, "按年付息"},
          {"相同付息方式", "TLDetail", 0, 7, "按年付息"}}},
        {roles.corporateBond, "TDebt_QZForm", "btnGKXX", "viewer-bond-corporate-navigation.png",
         {{"发行资料", "TLList", 1, 2, "澜泰银行股份有限公司"},
          {"概况信息", "TLDetail", 6, 1, "AAA"},
          {"付息资料", "TLList", 0, 4, "发行定价"},
          {"债券公告", "reditContent", 0, 0, ""},
          {"相同发行人", "TLDetail", 0, 2, "新天地产股份有限公司"},
          {"相近到期日", "TLDetail", 0, 0, ""},
          {"相同付息方式", "TLDetail", 0, 0, ""}}},
        {roles.repo, "TDebt_HGForm", "btnDebt_HG_HGGK", "viewer-repo-navigation.png",
         {{"国债回购概况", "TLDetail", 0, 1, ""},
          {"回购规则", "Memo", 0, 0, "回购期满按约定价格购回债券，资金与债券同时交割。"},
          {"回购概念", "Memo", 0, 0, "融资方以债券质押融入资金，到期还本付息；融券方融出资金，收取利息。"},
          {"回购品种", "Memo", 0, 0, "国债质押式回购：1天、2天、3天、4天、7天、14天、28天、91天和182天九个品种。"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Choose(c.security->code.c_str());
        ASSERT_TRUE(shelltest::ProcessUntil(
            [&] { return GetDataCenter()->Browse().CurrentSecurity() == c.security->InnerCode(); }, 30000));
        QTest::keyClick(KeyTarget(), Qt::Key_F9);
        auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
        ASSERT_NE(f10, nullptr);
        QWidget* form = nullptr;
        // The container's navigation page with its picture buttons.
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            form = f10->Panel()->findChild<QWidget*>(c.form);
            auto* button = form ? form->findChild<QAbstractButton*>(c.button) : nullptr;
            return form && form->isVisible() && button && button->isVisible();
        }, 30000));
        Save(form->grab().toImage(), c.picture);
        for (const Page& page : c.pages) {
            SCOPED_TRACE(page.leaf);
            ClickTree(*form, page.leaf);
            const QString expected = QString::fromUtf8(page.text);
            ASSERT_TRUE(shelltest::ProcessUntil([&] {
                for (QPlainTextEdit* memo : form->findChildren<QPlainTextEdit*>(page.widget))
                    if (memo->isVisible() && !memo->toPlainText().isEmpty())
                        return expected.isEmpty() || memo->toPlainText() == expected;
                const QString cell = Cell(*form, page.widget, page.row, page.column);
                return expected.isEmpty() ? !cell.isEmpty() : cell == expected;
            }, 30000));
            if (QString::fromUtf8(page.leaf) == QStringLiteral("概况信息") && c.security == roles.corporateBond)
                Save(form->grab().toImage(), "viewer-bond-corporate-profile.png");
        }
    }
    // A notice text reached the page: the sample notices' body.
    EXPECT_GE(http_->RequestsFor("/Debt/QZ/ZQGG/" + roles.corporateBond->code + "/" + roles.corporateBond->code +
                                 "_1001_Content.F10").size(), 1u);
}

TEST_F(FundamentalsHostsAgainstSimulator, F9OnAConvertibleBondShowsItsNavigationPageAndItsOwnPages) {
    const sim::SampleSecurity* bond = sim::SampleF10Roles(sample_).convertibleBond;
    ASSERT_NE(bond, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {bond->code});
    StartAndLogIn();
    QWidget* form = OpenForm(*bond, "TDebt_ZZForm");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return form->findChild<QAbstractButton*>("btnDebt_ZZ_JBZL") != nullptr; }, 30000));
    Save(form->grab().toImage(), "viewer-convertible-navigation.png");
    const QString name = QString::fromStdString(bond->name);
    const auto shows = [&](const char* list, int row, int column, const QString& text) {
        return shelltest::ProcessUntil([&] { return Cell(*form, list, row, column) == text; }, 30000);
    };

    // The navigation page's buttons of the bond's own pages.
    const struct {
        const char* button;
        const char* list;
        int row, column;
        QString text;
    } buttons[] = {
        {"btnDebt_ZZ_JBZL", "TLDetail", 0, 1, name},
        {"btnDebt_ZZ_ZQGK", "TLStock1", 0, 1, name},
        {"btnDebt_ZZ_FEBD", "TLDetail", 0, 0, QStringLiteral("转股")},
        {"btnDebt_ZZ_ZQFX", "TLDetail", 2, 1, QStringLiteral("按年付息")},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        ClickTree(*form, "快速导航");
        QAbstractButton* button = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            button = form->findChild<QAbstractButton*>(b.button);
            return button && button->isVisible();
        }, 30000));
        button->click();
        ASSERT_TRUE(shows(b.list, b.row, b.column, b.text));
    }

    // Each tree node of the bond's own pages.
    const struct {
        const char* node;
        const char* list;
        int row, column;
        QString text;
        const char* picture;
    } nodes[] = {
        {"基本资料", "TLDetail", 0, 1, name, "viewer-convertible-basic.png"},
        {"可转债发行资料", "TLDetail", 6, 1, QStringLiteral("网上定价"), "viewer-convertible-issue.png"},
        {"转股条款", "TLDetail", 4, 1, QStringLiteral("公司派送红股、转增股本、增发新股或配股时，转股价格按相应公式调整，保留小数点后两位。"),
         "viewer-convertible-terms.png"},
        {"付息资料", "TLDetail", 2, 1, QStringLiteral("按年付息"), "viewer-convertible-interest.png"},
        {"份额变动", "TLDetail", 0, 0, QStringLiteral("转股"), "viewer-convertible-share-changes.png"},
        {"证券概况", "TLStock1", 0, 1, name, ""},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.node);
        ClickTree(*form, n.node);
        ASSERT_TRUE(shows(n.list, n.row, n.column, n.text));
        if (*n.picture) Save(form->grab().toImage(), n.picture);
    }
    // The initial conversion price is a price, in yuan (the ratio beside it is in shares a hundred yuan).
    {
        const sim::SampleSecurity* share = sample_.Find(bond->underlyingCode, bond->underlyingMarket);
        ASSERT_NE(share, nullptr);
        ClickTree(*form, "转股条款");
        ASSERT_TRUE(shows("TLDetail", 3, 1, QString::number(std::round(share->prevClose * 110) / 100, 'f', 2) + QStringLiteral("元")));
        EXPECT_TRUE(Cell(*form, "TLDetail", 2, 1).endsWith(QStringLiteral("股/百元")));
        ClickTree(*form, "证券概况");
        ASSERT_TRUE(shows("TLStock1", 0, 1, name));
        // The price in force there: the share's bonus issue since the bond's issue has lowered it.
        const double now = sim::SampleConversionPriceAt(sample_, *bond, sample_.TradeDate());
        EXPECT_LT(now, std::round(share->prevClose * 110) / 100);
        EXPECT_TRUE(shows("TLStock1", 2, 1, QString::number(now, 'f', 2))) << Cell(*form, "TLStock1", 2, 1).toStdString();
    }
    // The profile's hot-topic window, as a user opens it.
    QTreeWidget* stock1 = nullptr;
    for (QTreeWidget* l : form->findChildren<QTreeWidget*>("TLStock1"))
        if (l->isVisible()) stock1 = l;
    ASSERT_NE(stock1, nullptr);
    QTest::mouseClick(stock1->viewport(), Qt::LeftButton, {}, stock1->visualRect(stock1->model()->index(1, 5)).center());
    QWidget* window = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        for (QWidget* w : form->findChildren<QWidget*>("pnlContent"))
            if (w->isVisible()) window = w;
        return window != nullptr;
    }, 30000));
    Save(form->grab().toImage(), "viewer-convertible-profile.png");

    // The issuer's pages from the tree, on the share's page families with the bond's files; its
    // purchases from its controlling holder a part of its newest report's costs.
    const sim::SampleSecurity* issuerShare = sample_.Find(bond->underlyingCode, bond->underlyingMarket);
    const sim::SampleSecurity& company = issuerShare ? *issuerShare : *bond;
    const sim::SampleReport issuerReport =
        sim::SampleReportOf(sample_, company, sim::SampleF10ReportDates(sample_).front(), &company == sim::SampleF10Roles(sample_).financial);
    const double purchases = (issuerReport.cost > 0 ? issuerReport.cost : issuerReport.opExpenses) * 0.04 / 10000;
    const std::string issuerChairman = sim::SampleCompanyOf(company).chairman;
    const std::string purchasesText = QLocale(QLocale::English).toString(std::round(purchases * 100) / 100, 'f', 2).toStdString() + "万元";
    const struct {
        const char* node;
        const char* list;
        int row, column;
        const char* text;  // "": any value
    } issuer[] = {
        {"高级管理人员", "TLManager", 0, 1, issuerChairman.c_str()},
        {"业绩预告", "TLSummary", 0, 1, "预增"},
        {"业绩状况", "TLProfits", 0, 0, "2024年三季报"},
        {"十大持有人一览", "tlTop10Holder", 0, 2, "华泽银行股份有限公司－可转债基金"},
        {"分红送配", "TLfhsg", 0, 0, "2025(预案)"},
        {"重要财务指标", "TLylzk", 0, 1, ""},
        {"资产减值准备明细表", "TLInfo", 0, 1, ""},
        // The conversions grew the capital, and the surplus reserve with it.
        {"股东权益增减变动表", "TLInfo", 29, 1, "本期实现净利润，提取盈余公积"},
        {"应收账款账龄分析", "TLInfo", 4, 0, "合计"},  // after the four age brackets
        {"存货明细", "TLInfo", 0, 0, "原材料"},
        {"审计意见", "TLAudit", 0, 4, "点击查看"},
        {"关联交易", "TLDetail", 0, 4, purchasesText.c_str()},
        {"资产负债表", "lstFJRNewRpt", 1, 1, ""},
        {"利润及利润分配表", "lstFJRNewRpt", 0, 1, ""},
        {"现金流量表", "lstFJRNewRpt", 1, 2, ""},
    };
    for (const auto& page : issuer) {
        SCOPED_TRACE(page.node);
        ClickTree(*form, page.node);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            const QString cell = Cell(*form, page.list, page.row, page.column);
            return *page.text ? cell == QString::fromUtf8(page.text) : !cell.isEmpty() && cell != "-";
        }, 30000)) << Cell(*form, page.list, page.row, page.column).toStdString();
    }
    // The basic data's last row has one label: the pair beside it is drawn empty.
    ClickTree(*form, "基本资料");
    ASSERT_TRUE(shows("TLDetail", 0, 1, name));
    QTreeWidget* basic = nullptr;
    for (QTreeWidget* l : form->findChildren<QTreeWidget*>("TLDetail"))
        if (l->isVisible()) basic = l;
    ASSERT_TRUE(basic && basic->topLevelItemCount() == 15);
    EXPECT_FALSE(basic->topLevelItem(14)->text(0).isEmpty());
    for (int column : {2, 3}) EXPECT_TRUE(DrawnBlank(*form, *basic, 14, column)) << column;
    // The issuer's income statement before 2007: the bare captions.
    ClickTree(*form, "利润及利润分配表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*form, "lstFJRNewRpt", 0, 1).isEmpty(); }, 30000));
    ChooseDate(*form, 20061231);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*form, "TLInfoFJR", 0, 1).isEmpty(); }, 30000));
    QTreeWidget* oldIncome = nullptr;
    for (QTreeWidget* l : form->findChildren<QTreeWidget*>("TLInfoFJR"))
        if (l->isVisible()) oldIncome = l;
    ASSERT_NE(oldIncome, nullptr);
    EXPECT_TRUE(oldIncome->header()->isVisible());
    EXPECT_EQ(oldIncome->headerItem()->text(1), QStringLiteral("本年数"));
    EXPECT_EQ(oldIncome->headerItem()->text(2), QStringLiteral("上年同期数"));
    // The issuer's audit opinion explained, as a user opens it.
    ClickTree(*form, "审计意见");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*form, "TLAudit", 0, 4) == QStringLiteral("点击查看"); }, 30000));
    ExpectAuditDetail(*form, root_ / "web" / "Debt" / "ZZ" / "SJYJ" / bond->code / (bond->code + "_Audit.F10"),
                      "公司审计结果说明");
    ClickTree(*form, "现金流量表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*form, "lstFJRNewRpt", 1, 2).isEmpty(); }, 30000));
    // The cash flow's pre-2007 report from the bond's folder.
    ChooseDate(*form, 20061231);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*form, "TLInfoFJR", 1, 1).isEmpty(); }, 30000));
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        return !http_->RequestsFor("/Debt/ZZ/XJLL2/" + bond->code + "/" + bond->code + "_20061231.F10").empty();
    }, 30000));
    Save(form->grab().toImage(), "viewer-convertible-cash-flow.png");
    // Another unit refills the sheet from the report held: nothing is asked again.
    const std::string oldCashFlow = "/Debt/ZZ/XJLL2/" + bond->code + "/" + bond->code + "_20061231.F10";
    const std::size_t asked = http_->RequestsFor(oldCashFlow).size();
    const QString inYuan = Cell(*form, "TLInfoFJR", 1, 1);
    QToolButton* unit = nullptr;
    for (QToolButton* b : form->findChildren<QToolButton*>("btnUnit"))
        if (b->isVisible()) unit = b;
    ASSERT_TRUE(unit && unit->menu());
    for (QAction* action : unit->menu()->actions())
        if (action->objectName() == "N2") action->trigger();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*form, "TLInfoFJR", 1, 1) != inYuan; }, 30000));
    EXPECT_EQ(unit->text(), QStringLiteral("单位：万元"));
    EXPECT_EQ(http_->RequestsFor(oldCashFlow).size(), asked);

    // No page of the form offers export, compare or trend.
    for (const char* name : {"btnExport", "btnCompare", "btnTrend"}) {
        auto* button = form->findChild<QWidget*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
}

TEST_F(FundamentalsHostsAgainstSimulator, F9OnAFundShowsItsProfileStatementsAndTablePages) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code, roles.moneyFund->code});
    // A cached profile of an earlier day, and the server's answer held back until it was shown.
    const std::string code = roles.fund->code;
    const std::string profile = "Fund/JJGK/" + code + "/" + code + "_General.F10";
    sim::F10FileWriter cached(43, 56);
    cached.Body().I32(1);
    cached.Text("CACHED", 51);
    for (int i = 0; i < 1880 - 55; ++i) cached.Body().U8(0);
    for (int i = 0; i < 3; ++i) cached.CountedText32("");
    const platform::Bytes packed = cached.Packed();
    WriteFile(common::F10CacheFile(profile), std::string(packed.begin(), packed.end()));
    http_->HoldReplies("/" + profile);

    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    QWidget* fund = OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK", &f10);
    ASSERT_NE(fund, nullptr);
    fund->findChild<QAbstractButton*>("btnFundJJGK")->click();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLFund1", 0, 1) == "CACHED"; }, 30000));
    http_->ReleaseReplies("/" + profile);
    const QString name = QString::fromStdString(roles.fund->name);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLFund1", 0, 1) == name; }, 30000));
    EXPECT_EQ(Cell(*fund, "TLFund1", 0, 3), QString::fromStdString(code));
    EXPECT_EQ(Cell(*fund, "TLFund1", 2, 5), "-");  // not a money fund
    // The premium of the newest net value at the fund's close that day, as its K-line shows it.
    const sim::SampleNetValue newest = sim::SampleNewestNetValue(*roles.fund, sample_.TradeDate()).value();
    double close = 0;
    for (const sim::MarketDay::Bar& bar : sim::MarketDay(sample_).DayBars(*roles.fund))
        if (bar.date <= static_cast<std::int32_t>(newest.date)) close = std::round(double(bar.close) * 1000) / 1000;
    EXPECT_EQ(Cell(*fund, "TLFund1", 1, 3).toStdString(), QString::number(double(newest.unit), 'f', 2).toStdString());
    EXPECT_EQ(Cell(*fund, "TLFund1", 2, 1).toStdString(),
              QString::number(std::round((close - newest.unit) / newest.unit * 10000) / 100, 'f', 2).toStdString() + "%");
    Save(fund->grab().toImage(), "viewer-fund-profile.png");

    // Each page, chosen from its node of the tree, asks the server for its file and shows it; then
    // again by module number. None is a stand-in.
    struct Page {
        const char* caption;
        int module;
        const char* folder;  // below "Fund/": where the page's files lie
        const char* list;
        int row, column;
        const char* text;  // "" for any text
    };
    const auto income = Served<f10::TFundLRFPFile>("LRFP", code);
    const auto balance = Served<f10::TFundZCFZFile>("ZCFZ", code);
    const sim::SampleFundCompany fundCompany = sim::SampleFundCompanyOf(sample_);
    const std::string leadUnderwriter = sim::SampleSecuritiesCompanyName(sample_, 0);
    const std::string firstBranch = leadUnderwriter + "上海南京西路营业部";
    // The custodian: the sample bank 600000, by its profile's name.
    std::string custodian = sample_.Find("600000", 1)->name + "股份有限公司";
    std::erase(custodian, ' ');
    // The company's results list its funds by their names, the sample fund first.
    std::string fundName = roles.fund->name;
    std::erase(fundName, ' ');
    const Page pages[] = {
        {"利润表", 50, "LRFP", "TLInfo", 0, 1, ""},
        {"资产负债表", 49, "ZCFZ", "TLInfo", 1, 1, ""},
        {"财务指标", 48, "CWZB", "TLsyfx", 0, 1, ""},
        {"基金发起人", 42, "FQR", "TLInfo", 0, 0, fundCompany.name.c_str()},
        {"基金管理公司概况", 30, "GLR", "TLDetail", 1, 1, fundCompany.legalPerson.c_str()},
        {"基金托管人", 55, "TGR", "TLDetail", 0, 1, custodian.c_str()},
        {"基金经理", 38, "JJJL", "TLInfo", 0, 0, "吴静怡"},
        {"基金份额结构", 40, "FEJG", "TLDetail", 1, 1, "基金扩募"},
        {"基金分红", 39, "FHSP", "TLInfo", 0, 0, ""},
        {"基金首次发行", 36, "SCFX", "TLDetail", 0, 1, "契约型封闭式"},
        {"基金扩募", 37, "JJKM", "TLDetail", 12, 1, leadUnderwriter.c_str()},
        {"基金净值", 44, "JJJZ", "TLNetValue", 0, 1, ""},
        {"基金升贴水", 54, "STSL", "TLPremium", 0, 3, ""},
        {"基金持仓调整", 33, "CCTZ", "TLInfo", 0, 2, ""},
        {"基金管理公司业绩", 31, "GSYJ", "TLFBDetail", 0, 0, fundName.c_str()},
        {"基金持仓", 32, "TZMX", "TLStocks", 0, 0, "1"},
        {"资产配置及调整", 45, "ZCTZ", "TLInfo", 0, 3, "增持"},
        {"行业配置及调整", 34, "HYTZ", "TLIndustry", 0, 3, ""},
        {"基金十大持有人", 41, "SDCY", "tlTop10Holder", 0, 2, "长宁人寿保险股份有限公司－分红"},
        // No share is held by two of the company's funds (the other, the money fund, holds none): the
        // page shows its caption over no row.
        {"基金管理公司交叉持仓", 46, "GSCC", "TLInfo", -1, 0, "旗下基金交叉持仓情况"},
        {"基金操盘统计", 47, "CPTJ", "TLInfo", 0, 0, firstBranch.c_str()},
    };
    const auto shows = [&](const Page& page) {
        return shelltest::ProcessUntil([&] {
            if (page.row < 0) {
                bool captioned = false, listed = false;
                for (const QLabel* caption : fund->findChildren<QLabel*>("pnlTop"))
                    captioned = captioned || (caption->isVisible() && caption->text().contains(QString::fromUtf8(page.text)));
                for (const QTreeWidget* list : fund->findChildren<QTreeWidget*>(page.list))
                    listed = listed || (list->isVisible() && list->topLevelItemCount() > 0);
                return captioned && !listed;
            }
            const QString text = Cell(*fund, page.list, page.row, page.column);
            return *page.text ? text == QString::fromUtf8(page.text) : !text.isEmpty();
        }, 30000);
    };
    const auto asked = [&](const Page& page) {
        const std::string folder = std::string("/Fund/") + page.folder + "/" + code + "/";
        std::size_t count = 0;
        for (const auto& request : http_->Requests()) count += request.path.starts_with(folder);
        return count;
    };
    // Every leaf of the fund's tree is a page of the table, but the start page, the profile shown
    // above and the document and news columns.
    auto* tree = fund->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    QStringList leaves, expected{"快速导航", "基金概况", "基金公告", "业绩报告", "资讯与评论"};
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) leaves << (*it)->text(0);
    for (const Page& page : pages) expected << QString::fromUtf8(page.caption);
    leaves.sort();
    expected.sort();
    EXPECT_EQ(leaves, expected);
    const QString notBuilt = QString::fromUtf8("本栏目的资料页面尚在建设中。");
    for (const Page& page : pages) {
        SCOPED_TRACE(page.caption);
        const std::size_t before = asked(page);
        ClickTree(*fund, page.caption);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return asked(page) > before; }, 30000));
        ASSERT_TRUE(shows(page));
        EXPECT_FALSE(ShowsLabel(*fund, notBuilt));
        // The statements show the served report of the first date before their picture is taken.
        if (page.module == 50) {
            ExpectReport(*fund, income.dates, "TLInfo", 0, 1, Amount(income.first.Rows[0].ThisYear));
            EXPECT_EQ(Cell(*fund, "TLInfo", 0, 2).toStdString(), Amount(income.first.Rows[0].LastYear).toStdString());
        }
        if (page.module == 49) ExpectReport(*fund, balance.dates, "TLInfo", 1, 1, Amount(balance.first.Assets[0]));
        if (page.module == 50) Save(fund->grab().toImage(), "viewer-fund-income.png");
        if (page.module == 37) {
            Save(fund->grab().toImage(), "viewer-fund-expansions.png");
            // As a reader checks the newest expansion: the ratio the units placed over the base in
            // percent, the proceeds the units placed at the price shown.
            const auto number = [&](int row) { return Cell(*fund, "TLDetail", row, 1).remove(',').remove('%').toDouble(); };
            EXPECT_TRUE(Cell(*fund, "TLDetail", 3, 1).endsWith('%'));
            EXPECT_NEAR(number(3), number(0) / number(29) * 100, 0.0051) << Cell(*fund, "TLDetail", 3, 1).toStdString();
            EXPECT_EQ(Cell(*fund, "TLDetail", 9, 1).toStdString(), Amount(number(0) * number(2)).toStdString());
        }
        if (page.module == 44) Save(fund->grab().toImage(), "viewer-fund-net-values.png");
        if (page.module == 32) Save(fund->grab().toImage(), "viewer-fund-holdings.png");
        if (page.module == 34) Save(fund->grab().toImage(), "viewer-fund-industries.png");
        if (page.module == 47) Save(fund->grab().toImage(), "viewer-fund-trading.png");
    }
    const auto visibleList = [&](const char* name) -> QTreeWidget* {
        for (QTreeWidget* l : fund->findChildren<QTreeWidget*>(name))
            if (l->isVisible()) return l;
        return nullptr;
    };
    const auto page = [&](const char* caption) -> const Page& {
        return *std::find_if(std::begin(pages), std::end(pages), [&](const Page& p) { return std::string(p.caption) == caption; });
    };

    // The sponsors' total row: each sum right under the column it sums.
    ClickTree(*fund, "基金发起人");
    ASSERT_TRUE(shows(page("基金发起人")));
    QTreeWidget* sponsors = visibleList("TLInfo");
    QTreeWidget* total = visibleList("TLTotal");
    ASSERT_TRUE(sponsors && total);
    for (auto [summed, sum] : {std::pair{2, 1}, std::pair{3, 2}}) {
        const QRect column = sponsors->visualRect(sponsors->model()->index(0, summed));
        const QRect cell = total->visualRect(total->model()->index(0, sum));
        const QPoint columnAt = sponsors->viewport()->mapToGlobal(column.topLeft());
        const QPoint cellAt = total->viewport()->mapToGlobal(cell.topLeft());
        EXPECT_EQ(cellAt.x(), columnAt.x()) << summed;
        EXPECT_EQ(cell.width(), column.width()) << summed;
        EXPECT_FALSE(total->topLevelItem(0)->text(sum).isEmpty()) << sum;
    }

    // The financial indicators: each list's band without an empty row of captions under it, and
    // the cells beside no label drawn empty.
    ClickTree(*fund, "财务指标");
    ASSERT_TRUE(shows(page("财务指标")));
    for (const char* name : {"TLsyfx", "TLjzfx", "TLzcjg"}) {
        QTreeWidget* list = visibleList(name);
        ASSERT_NE(list, nullptr) << name;
        // One row of text, the band's, not two.
        EXPECT_TRUE(list->header()->isVisible()) << name;
        EXPECT_LT(list->header()->height(), 2 * list->header()->fontMetrics().height()) << name;
    }
    for (auto [list, row] : {std::pair{visibleList("TLsyfx"), 3}, std::pair{visibleList("TLjzfx"), 2}}) {
        EXPECT_FALSE(list->topLevelItem(row)->text(0).isEmpty());
        for (int column : {2, 3}) EXPECT_TRUE(DrawnBlank(*fund, *list, row, column)) << row << "," << column;
    }

    // The net values: the drawing rules, opened from their link, close when another year is chosen.
    ClickTree(*fund, "基金净值");
    ASSERT_TRUE(shows(page("基金净值")));
    QLabel* rules = nullptr;
    for (QLabel* l : fund->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == QStringLiteral("绘图说明")) rules = l;
    ASSERT_NE(rules, nullptr);
    QTest::mouseClick(rules, Qt::LeftButton);
    const auto rulesShown = [&] {
        for (QWidget* p : fund->findChildren<QWidget*>("pnlHint"))
            if (p->isVisible()) return true;
        return false;
    };
    ASSERT_TRUE(rulesShown());
    QComboBox* years = nullptr;
    for (QComboBox* c : fund->findChildren<QComboBox*>("comboDateList"))
        if (c->isVisible()) years = c;
    ASSERT_TRUE(years && years->count() > 1);
    years->setCurrentIndex(1);
    emit years->activated(1);
    EXPECT_FALSE(rulesShown());

    f10->GoToModule(35, roles.fund->InnerCode());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLFund1", 0, 1) == name; }, 30000));
    for (const Page& page : pages) {
        SCOPED_TRACE(page.module);
        f10->GoToModule(static_cast<std::uint8_t>(page.module), roles.fund->InnerCode());
        ASSERT_TRUE(shows(page));
        EXPECT_FALSE(ShowsLabel(*fund, notBuilt));
    }

    // The money-market fund (market 7 in the code table): its profile shows the terms of daily
    // subscription and redemption.
    ASSERT_EQ(GetDataCenter()->Tickerbook()->GetMarket(roles.moneyFund->InnerCode()) & 0xFF, 7);
    f10->GoToModule(35, roles.moneyFund->InnerCode());
    const QString moneyName = QString::fromStdString(roles.moneyFund->name);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLFund1", 0, 1) == moneyName; }, 30000));
    EXPECT_EQ(Cell(*fund, "TLFund1", 0, 5), QStringLiteral("货币市场型"));
    EXPECT_EQ(Cell(*fund, "TLFund1", 2, 5), QStringLiteral("1,000.00"));
    EXPECT_EQ(Cell(*fund, "TLFund1", 3, 3), QStringLiteral("0.25%"));
    EXPECT_FALSE(Cell(*fund, "TLFund1", 3, 1).isEmpty());
    EXPECT_NE(Cell(*fund, "TLFund1", 3, 1), QStringLiteral("-"));

    // Its statements: its own served reports.
    const auto moneyIncome = Served<f10::TFundLRFPFile>("LRFP", roles.moneyFund->code);
    f10->GoToModule(50, roles.moneyFund->InnerCode());
    ExpectReport(*fund, moneyIncome.dates, "TLInfo", 0, 1, Amount(moneyIncome.first.Rows[0].ThisYear));
    EXPECT_EQ(Cell(*fund, "TLInfo", 0, 2).toStdString(), Amount(moneyIncome.first.Rows[0].LastYear).toStdString());
    const auto moneyBalance = Served<f10::TFundZCFZFile>("ZCFZ", roles.moneyFund->code);
    f10->GoToModule(49, roles.moneyFund->InnerCode());
    ExpectReport(*fund, moneyBalance.dates, "TLInfo", 1, 1, Amount(moneyBalance.first.Assets[0]));

    // Its income per 10,000 units from its tree; another year is fetched once.
    ClickTree(*fund, "货币基金每万份收益");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*fund, "TLIncome", 0, 1).isEmpty(); }, 30000));
    EXPECT_FALSE(ShowsLabel(*fund, notBuilt));
    const std::string incomeFolder = "/Fund/SYQK/" + roles.moneyFund->code + "/" + roles.moneyFund->code + "_";
    const int year = sample_.TradeDate() / 10000 - 1;
    ASSERT_EQ(http_->RequestsFor(incomeFolder + std::to_string(year) + ".F10").size(), 0u);
    ChooseDate(*fund, static_cast<std::uint32_t>(year));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return http_->RequestsFor(incomeFolder + std::to_string(year) + ".F10").size() > 0 &&
               !Cell(*fund, "TLIncome", 0, 1).isEmpty();
    }, 30000));
    EXPECT_EQ(http_->RequestsFor(incomeFolder + std::to_string(year) + ".F10").size(), 1u);

    // The money fund's largest holders also hold the sample fund: a double click on it opens the
    // sample fund's holders.
    f10->GoToModule(41, roles.moneyFund->InnerCode());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "tlTop10Holder", 0, 2) == QStringLiteral("长宁人寿保险股份有限公司－分红"); }, 30000));
    QTreeWidget* holders = nullptr;
    for (QTreeWidget* l : fund->findChildren<QTreeWidget*>("tlTop10Holder"))
        if (l->isVisible()) holders = l;
    ASSERT_NE(holders, nullptr);
    holders->setCurrentItem(holders->topLevelItem(0));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLOther", 0, 1) == QString::fromStdString(code); }, 30000));
    EXPECT_EQ(Cell(*fund, "TLOther", 0, 2), name);
    QTreeWidget* others = nullptr;
    for (QTreeWidget* l : fund->findChildren<QTreeWidget*>("TLOther"))
        if (l->isVisible()) others = l;
    ASSERT_NE(others, nullptr);
    const QPoint other = others->visualItemRect(others->topLevelItem(0)).center();
    QTest::mouseClick(others->viewport(), Qt::LeftButton, {}, other);  // a double click follows a press
    QTest::mouseDClick(others->viewport(), Qt::LeftButton, {}, other);
    // The sample fund's own holders, fetched for it.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return http_->RequestsFor("/Fund/SDCY/" + code + "/" + code + "_DateList.F10").size() > 0 &&
               Cell(*fund, "tlTop10Holder", 0, 2) == QStringLiteral("长宁人寿保险股份有限公司－分红");
    }, 30000));
    Save(fund->grab().toImage(), "viewer-fund-holders.png");

    // Its company's cross holdings: the money fund holds no share, so no share is held by two of the
    // company's funds; the page names the company over no row.
    f10->GoToModule(46, roles.moneyFund->InnerCode());
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        bool captioned = false;
        for (const QLabel* caption : fund->findChildren<QLabel*>("pnlTop"))
            captioned = captioned || (caption->isVisible() && caption->text().contains(QStringLiteral("旗下基金交叉持仓情况")));
        return captioned;
    }, 30000));
    for (const QTreeWidget* l : fund->findChildren<QTreeWidget*>("TLInfo"))
        if (l->isVisible()) EXPECT_EQ(l->topLevelItemCount(), 0);
}

TEST_F(FundamentalsHostsAgainstSimulator, ClosingTheProgramWithTextDownloadsQueuedIsClean) {
    StartAndLogIn();
    // Either 000001 may come first in the wizard's list: both title files are held.
    for (const char* path : {"/sourceSHa/000001.F10", "/sourceSZa/000001.F10"}) http_->HoldReplies(path);
    Choose("000001");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() != 0; }, 30000));
    const int market = GetDataCenter()->Tickerbook()->GetMarket(GetDataCenter()->Browse().CurrentSecurity());
    const std::string held = market == 1 ? "/sourceSHa/000001.F10" : "/sourceSZa/000001.F10";
    QTest::keyClick(KeyTarget(), Qt::Key_F10);
    ASSERT_EQ(GetControlCenter()->CurrentView(), cwtCompanyInfo);
    ASSERT_TRUE(http_->WaitForArrivals(held, 1, 20s));
    // Queued behind the held reply: the text file and another security's files.
    auto* f9 = dynamic_cast<TF9ChildForm*>(GetControlCenter()->View(cwtCompanyInfo));
    ASSERT_NE(f9, nullptr);
    f9->ShowSecurity(sample_.Find("600000", 1)->InnerCode());
    program_.reset();
    http_->ReleaseReplies(held);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_TRUE(http_->RequestsFor("/sourceSHa/600000.F10").empty());
}

// The visible widget of a kind and name below `parent`; nullptr when none shows.
template <typename W>
W* VisibleChild(const QWidget* parent, const char* name) {
    for (W* w : parent->findChildren<W*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// The market-information pages through F9: the index's news column, the share's company news and
// notices, the fund's notices, the fund code list opening the fund, and the index's market-wide
// pages.
TEST_F(FundamentalsHostsAgainstSimulator, F9ShowsTheMarketInformationPages) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_NE(roles.fund, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001", roles.fund->code});
    StartAndLogIn();
    const std::int64_t index = roles.index->InnerCode();
    const std::int64_t fund = roles.fund->InnerCode();
    TF10ChildForm* f10 = nullptr;
    QWidget* stock = OpenStockForm(&f10);
    ASSERT_NE(stock, nullptr);
    QWidget* panel = f10->Panel();
    // Whether a visible text view shows a text.
    const auto shows = [&](const char* view, const char* text) {
        return shelltest::ProcessUntil([&] {
            for (auto* edit : panel->findChildren<QPlainTextEdit*>(view))
                if (edit->isVisible() && edit->toPlainText().contains(QString::fromUtf8(text))) return true;
            for (auto* browser : panel->findChildren<QTextBrowser*>(view))
                if (browser->isVisible() && browser->toPlainText().contains(QString::fromUtf8(text))) return true;
            return false;
        }, 30000);
    };
    const auto titled = [&](const char* label, const char* text) {
        for (QLabel* l : panel->findChildren<QLabel*>(label))
            if (l->isVisible() && l->text() == QString::fromUtf8(text)) return true;
        return false;
    };

    // The share: its company news and a routine notice.
    ClickTree(*stock, "公司资讯");
    ASSERT_TRUE(shows("WebContent", "公司新闻第"));
    EXPECT_TRUE(titled("lblName", " 公司资讯 "));
    Save(panel->grab().toImage(), "viewer-stock-news.png");
    ClickTree(*stock, "日常公告");
    ASSERT_TRUE(shows("reditContent", "公告正文"));
    EXPECT_TRUE(titled("lblName", " 日常公告 "));
    Save(panel->grab().toImage(), "viewer-stock-documents.png");

    // The index: today's notes with their first article.
    f10->GoToModule(120, index);
    ASSERT_TRUE(shows("WebContent", "今日提示第"));
    EXPECT_TRUE(titled("lblName", " 今日提示 "));
    EXPECT_NE(VisibleChild<QWidget>(panel, "TIndexForm"), nullptr);

    // The fund code list with its links.
    f10->GoToModule(175, index);
    ASSERT_TRUE(shows("WebContent", "全部基金代码"));
    // The container in front, where the user looks, and the code its title shows.
    const auto front = [&] {
        QWidget* w = panel->childAt(panel->rect().center());
        while (w && w->parentWidget() != panel) w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    const auto codeShown = [&](const char* form, const std::string& code) {
        auto* label = VisibleChild<QWidget>(panel, form)->findChild<QLabel*>("RzLabelCodeNum");
        return label && label->text() == QString::fromStdString(code);
    };
    // A click on a security's link of the list shown, as a user clicks: through the window, to
    // whatever widget lies there.
    const auto clickLink = [&](const std::string& code) {
        QTextBrowser* list = VisibleChild<QTextBrowser>(panel, "WebContent");
        ASSERT_NE(list, nullptr);
        QTextCursor link;
        for (QTextBlock block = list->document()->begin(); block.isValid() && link.isNull(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().text() == QString::fromStdString(code)) {
                    link = QTextCursor(list->document());
                    link.setPosition(fragment.fragment().position() + 1);
                    break;
                }
        ASSERT_FALSE(link.isNull()) << code;
        ASSERT_FALSE(link.charFormat().anchorHref().isEmpty());
        ASSERT_EQ(front(), "TIndexForm");
        QWidget* window = list->window();
        const QPoint at = list->viewport()->mapTo(window, list->cursorRect(link).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    };
    // The fund code list: its link to the fund opens the fund's container on the fund.
    clickLink(roles.fund->code);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return front() == "TFundFrm" && codeShown("TFundFrm", roles.fund->code); }, 30000));

    // The small-board code list from the index's tree: its link to a small-board share opens it.
    const sim::SampleSecurity* small = nullptr;
    for (const sim::SampleSecurity& s : sample_.Securities())
        if (!small && s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && s.code.starts_with("002")) small = &s;
    ASSERT_NE(small, nullptr);
    f10->GoToModule(120, index);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return front() == "TIndexForm"; }, 30000));
    ClickTree(*VisibleChild<QWidget>(panel, "TIndexForm"), "全部中小板代码");
    ASSERT_TRUE(shows("WebContent", "全部中小板代码"));
    clickLink(small->code);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return front() == "TStockFrm" && codeShown("TStockFrm", small->code); }, 30000));

    // The fund's notices.
    f10->GoToModule(51, fund);
    ASSERT_TRUE(shows("reditContent", "公告正文"));
    EXPECT_TRUE(titled("lblName", " 基金公告 "));
}


// The index's market-wide pages from its tree: boards, financial ranking, trade and market
// rankings, new issues and the share-reform pages, each filled from the HTTP test server's tree.
TEST_F(FundamentalsHostsAgainstSimulator, F9ShowsTheIndexsMarketWidePagesFromItsTree) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    QWidget* panel = f10->Panel();
    f10->GoToModule(120, sim::SampleF10Roles(sample_).index->InnerCode());
    QWidget* form = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (form = VisibleChild<QWidget>(panel, "TIndexForm")) != nullptr; }, 30000));
    // Its start page from the tree.
    ClickTree(*form, "快速导航");
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        auto* item = form->findChild<QLabel*>("lblItemName");
        return item && item->text().contains(QStringLiteral("快速导航"));
    }, 30000));
    Save(form->grab().toImage(), "viewer-index-start.png");
    struct Page {
        const char* node;
        const char* list;
        const char* picture;
    } pages[] = {
        {"行业板块", "TLInfo", "viewer-index-boards.png"},
        {"财务数据", "TLInfo_SH", "viewer-index-finance-ranking.png"},
        {"涨跌幅", "TLTop50", nullptr},
        {"连续上涨", "TLInfo", nullptr},
        {"新股发行信息", "TLInfo", nullptr},
        {"股改方案一览", "TLList", nullptr},
        {"已经实施", "TLList", "viewer-index-reforms.png"},
        // The start page's buttons' channels and a column of each kind besides.
        {"个股公告", "TLList", nullptr},
        {"实时股评", "TLList", nullptr},
        {"股改公告", "TLList", nullptr},
        {"振幅", "TLTop50", nullptr},
        {"连续下跌", "TLInfo", nullptr},
        {"地域板块", "TLInfo", nullptr},
        {"新股上市信息", "TLInfo", nullptr},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.node);
        ClickTree(*form, page.node);
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            auto* list = VisibleChild<QTreeWidget>(panel, page.list);
            return list && list->topLevelItemCount() > 0 && !list->topLevelItem(0)->text(1).isEmpty();
        }, 30000));
        if (page.picture) Save(panel->grab().toImage(), page.picture);
    }
}

TEST_F(FundamentalsHostsAgainstSimulator, TheFundArchiveOnAShareShowsTheDefaultFundWithItsPagesFilled) {
    const sim::SampleSecurity* fundSecurity = sample_.Find("500001", common::kMarketShanghai);
    ASSERT_NE(fundSecurity, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {"500001"});
    StartAndLogIn();
    const std::int64_t pufa = sample_.Find("600000", 1)->InnerCode();
    Choose("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == pufa; }, 30000));

    // 资讯 > 基金档案 on a share: the archive falls back to the fund 500001.
    QAction* archive = nullptr;
    for (QAction* entry : program_->MainWindow()->Menu(QStringLiteral("资讯"))->actions())
        if (entry->text() == QStringLiteral("基金档案")) archive = entry;
    ASSERT_NE(archive, nullptr);
    archive->trigger();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == fundSecurity->InnerCode(); }, 30000));
    auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
    ASSERT_NE(f10, nullptr);
    QWidget* fund = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        fund = f10->Panel()->findChild<QWidget*>("TFundFrm");
        return fund && fund->isVisible() && fund->findChild<QAbstractButton*>("btnFundJJGK");
    }, 30000));
    EXPECT_EQ(f10->GetShownSecurity(), fundSecurity->InnerCode());
    Save(fund->grab().toImage(), "viewer-fund-start.png");

    // Its profile and its pages show the server's figures.
    fund->findChild<QAbstractButton*>("btnFundJJGK")->click();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, "TLFund1", 0, 1) == QString::fromStdString(fundSecurity->name); }, 30000));
    EXPECT_EQ(Cell(*fund, "TLFund1", 0, 3), QStringLiteral("500001"));
    const struct {
        const char* caption;
        const char* list;
        int row, column;
    } pages[] = {{"基金净值", "TLNetValue", 0, 1}, {"基金持仓", "TLStocks", 0, 0}, {"资产负债表", "TLInfo", 1, 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.caption);
        ClickTree(*fund, page.caption);
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return !Cell(*fund, page.list, page.row, page.column).isEmpty(); }, 30000));
    }
}


// --- Figures as wide as a real market's -----------------------------------------------------------

// Serves a fundamentals file (a hand-written body) at `path` below the server's root.
void ServeBody(const std::filesystem::path& web, const std::string& path, const f10test::Body& body) {
    const platform::Bytes packed = f10test::Pack(body.bytes());
    std::filesystem::create_directories((web / path).parent_path());
    std::ofstream(web / path, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
}

// The fund's trading statistics with seven-figure commissions and twelve-digit amounts, and its
// manager's results in the millions of percent: every band and column shows whole (the page grows
// sideways and its box scrolls to it), the totals on one line, the sponsors' links only where a
// profile opens.
TEST_F(FundamentalsHostsAgainstSimulator, FundListsShowMarketWideFiguresWhole) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    const std::string code = roles.fund->code;
    sim::WriteSampleF10Files(sample_, root_ / "web", {code});
    const auto trading = Served<f10::TFundCPTJFile>("CPTJ", code);
    ASSERT_FALSE(trading.dates.empty());
    f10test::Body report(28, 38);
    report.U32(1).U32(trading.dates.front()).U16(2);
    report.Add(f10test::SeatRow("证券公司1营业部", {61.25, 58.5, 70, 40, 61.25},
                                {987654321098.76, 876543210987.65, 111111111111.11, 222222222222.22, 5829496.45}));
    report.Add(f10test::SeatRow("证券公司2营业部", {38.75, 41.5, 30, 60, 38.75},
                                {623456789012.34, 512345678901.23, 48765432109.87, 333333333333.33, 3687563.10}));
    ServeBody(root_ / "web", "Fund/CPTJ/" + code + "/" + code + "_" + std::to_string(trading.dates.front()) + ".F10", report);
    // Sponsors, the second without a profile: its "-" is no link.
    const auto sponsors = Served<f10::TFundFQRFile>("FQR", code);
    ASSERT_FALSE(sponsors.dates.empty());
    f10test::Body sponsorReport(32, 42);
    sponsorReport.U32(1).U32(sponsors.dates.front()).U16(2);
    for (const char* profile : {"发起人1成立于一九九八年。", ""}) {
        sponsorReport.Text(101, platform::Utf8ToGb(*profile ? "发起人1" : "发起人2")).Text(21, platform::Utf8ToGb("法人"));
        sponsorReport.F64(987654321.5).F32(50).Zeros(12).Counted(platform::Utf8ToGb(profile));
    }
    ServeBody(root_ / "web", "Fund/FQR/" + code + "/" + code + "_" + std::to_string(sponsors.dates.front()) + ".F10",
              sponsorReport);
    ServeBody(root_ / "web", "Fund/GSYJ/" + code + "/" + code + "_Manage.F10",
              f10test::PerformanceFile({{20251231, 1.2f}, {20250630, 1.0f}}, {{20251231, 1.1f}, {20250630, 1.0f}},
                                       {{0, "封闭A", 987654321.5, 1.2345, 4773702.16, 9547404.32},
                                        {0, "封闭B", 123456789.5, 1.5, 4773702.16, 9547404.32},
                                        {1, "开放A", 30, 1.2, 4773702.16, 9547404.32}}));
    StartAndLogIn();
    QWidget* fund = OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK");
    ASSERT_NE(fund, nullptr);
    const struct {
        const char* node;
        const char* list;
        int row, column;
        const char* text;
    } pages[] = {
        {"基金操盘统计", "TLInfo", 0, 9, "5,829,496.45"},
        {"基金管理公司业绩", "TLFBTotal", 0, 4, "4,773,702.16%"},
        {"基金发起人", "TLInfo", 1, 4, "-"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.node);
        ClickTree(*fund, page.node);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return Cell(*fund, page.list, page.row, page.column) == QString::fromUtf8(page.text); }, 30000))
            << Cell(*fund, page.list, page.row, page.column).toStdString();
        QTest::qWait(0);
        const auto findings = drawncheck::DrawnFindings(fund);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
    // The sponsors' totals caption stands in the middle of its cell.
    QTreeWidget* total = VisibleChild<QTreeWidget>(fund, "TLTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// With market-wide figures a holder's or a related party's name fills its field: the list wraps it
// in its column, its row grows, and every other column stays in sight.
TEST_F(FundamentalsHostsAgainstSimulator, ShareListsWrapMarketWideNamesInTheirColumns) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    // The newest report's largest related party, a company: its name filled to the field.
    const std::string party = [&] {
        const sim::SampleFiguresScope wide(sim::SampleFigures::MarketWide);
        return sim::SampleRelatedParties(*sample_.Find("600000", 1), sim::SampleF10ReportDates(sample_).front()).front().name;
    }();
    // A long name reads "…环球…有限公司": the name's own words first.
    const std::string partyWords = party.substr(0, party.rfind("有限公司"));
    const struct {
        const char* node;
        const char* list;
        int column;  // of the long name
        std::string name;  // its start
    } pages[] = {
        {"大股东", "tlTop10Holder", 2, ""},
        {"大流通股东", "tlTop10Holder", 2, ""},
        {"关联交易", "TLDetail", 1, partyWords + "环球"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.node);
        ClickTree(*stock, page.node);
        QTreeWidget* list = nullptr;
        const auto longName = [&] {
            for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
                const QString text = list->topLevelItem(row)->text(page.column);
                if (text.contains(QStringLiteral("环球")) && text.startsWith(QString::fromStdString(page.name))) return true;
            }
            return false;
        };
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            list = VisibleChild<QTreeWidget>(stock, page.list);
            return longName();
        }, 30000)) << (list && list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(page.column).toStdString() : std::string());
        QTest::qWait(0);
        const auto findings = drawncheck::DrawnFindings(list);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        int tallest = 0;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            tallest = std::max(tallest, list->visualItemRect(list->topLevelItem(row)).height());
        EXPECT_GT(tallest, 20) << "a long name's row grew";
    }
}

// The related companies with market-wide names and relations: the columns keep their planned
// widths inside the page's, each long text wraps in its column and every row is as tall as its
// tallest text needs, no taller; what the list shows stays whole when the rows are sorted anew.
TEST_F(FundamentalsHostsAgainstSimulator, RelatedCompaniesWrapMarketWideTextsInTheirColumns) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "关联公司");
    QTreeWidget* list = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        list = VisibleChild<QTreeWidget>(stock, "TLList");
        return list && list->topLevelItemCount() > 0 && list->topLevelItem(0)->text(0).contains(QStringLiteral("环球"));
    }, 30000));
    QTest::qWait(0);
    const auto check = [&](const char* at) {
        SCOPED_TRACE(at);
        const auto findings = drawncheck::DrawnFindings(list);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        // The page keeps its designed width: the relation column its 150 pixels.
        EXPECT_EQ(list->parentWidget()->width(), 833);
        EXPECT_EQ(list->columnWidth(3), 150);
        const QFontMetrics metrics(list->font());
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            int tallest = 0;
            for (int c = 0; c < list->columnCount(); ++c)
                tallest = std::max(tallest, metrics.boundingRect(QRect(0, 0, list->columnWidth(c) - 8, 1 << 20),
                                                                 Qt::TextWordWrap, row->text(c)).height());
            const int height = list->visualItemRect(row).height();
            EXPECT_GE(height, tallest) << "row " << r;
            EXPECT_LE(height, std::max(20, tallest + 6)) << "row " << r << " taller than its text and its margins";
        }
    };
    check("filled");
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    QTest::qWait(0);
    check("sorted");
}

// A fund company's name as long as its field: the titles that name it wrap and their panels grow,
// the cross holdings' pie legend wraps the fund's name beside the pie, and the custodian's funds
// float wraps the custodian's name in its header.
TEST_F(FundamentalsHostsAgainstSimulator, FundPagesShowMarketWideCompanyNamesWhole) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    QWidget* fund = OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK");
    ASSERT_NE(fund, nullptr);
    ClickTree(*fund, "基金管理公司业绩");
    QLabel* manager = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        manager = VisibleChild<QLabel>(fund, "pnlTop");
        return manager && manager->text().contains(QStringLiteral("环球"));
    }, 30000));
    QTest::qWait(0);
    for (const char* panel : {"pnlTop", "pnlLineTitle"}) {
        const auto findings = drawncheck::DrawnFindings(VisibleChild<QLabel>(fund, panel));
        EXPECT_TRUE(findings.empty()) << panel << ": " << drawncheck::FindingsText(findings).toStdString();
    }

    // The company's other fund, the money fund, holds no shares: the cross holdings list none, under
    // a caption naming the company whole.
    ClickTree(*fund, "基金管理公司交叉持仓");
    QLabel* crossTitle = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        crossTitle = VisibleChild<QLabel>(fund, "pnlTop");
        return crossTitle && crossTitle->text().contains(QStringLiteral("旗下基金交叉持仓情况")) && crossTitle->text().contains(QStringLiteral("环球"));
    }, 30000));
    QTest::qWait(0);
    const auto findings = drawncheck::DrawnFindings(crossTitle);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    const QTreeWidget* list = VisibleChild<QTreeWidget>(fund, "TLInfo");
    EXPECT_TRUE(list == nullptr || list->topLevelItemCount() == 0);

    ClickTree(*fund, "基金托管人");
    QTreeWidget* custodian = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        custodian = VisibleChild<QTreeWidget>(fund, "TLDetail");
        return custodian && custodian->topLevelItemCount() > 0 && custodian->topLevelItem(0)->text(1).contains(QStringLiteral("环球"));
    }, 30000));
    QTest::qWait(0);
    QTest::mouseClick(custodian->viewport(), Qt::LeftButton, {}, custodian->visualRect(custodian->model()->index(0, 1)).center());
    QLabel* header = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (header = VisibleChild<QLabel>(fund, "pnlHeader")) != nullptr; }, 30000));
    QTest::qWait(0);
    const auto headerFindings = drawncheck::DrawnFindings(header);
    EXPECT_TRUE(headerFindings.empty()) << drawncheck::FindingsText(headerFindings).toStdString();
}

// A growth rate from a tiny base runs to millions of percent: the indicator's history float shows
// it whole in its list and on its chart's value axis.
TEST_F(FundamentalsHostsAgainstSimulator, TheIndicatorHistoryShowsGrowthInTheMillionsWhole) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "重要财务指标");
    // 净利润增长率: its history reaches back to the growth out of the year of next to no profit.
    QTreeWidget* growth = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        growth = VisibleChild<QTreeWidget>(stock, "TLczfx");
        return growth && growth->topLevelItemCount() > 1 && growth->topLevelItem(1)->text(3).contains(QRegularExpression("[1-9]"));
    }, 30000)) << (growth && growth->topLevelItemCount() > 1 ? growth->topLevelItem(1)->text(3).toStdString() : "");
    QTest::qWait(0);
    QTest::mouseClick(growth->viewport(), Qt::LeftButton, {}, growth->visualRect(growth->model()->index(1, 3)).center());
    QWidget* history = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (history = VisibleChild<QWidget>(stock, "pnlHistory")) != nullptr; }, 30000));
    QTest::qWait(0);
    auto* list = history->findChild<QTreeWidget*>("TLHis");
    ASSERT_NE(list, nullptr);
    QStringList values;
    for (int row = 0; row < list->topLevelItemCount(); ++row) values << list->topLevelItem(row)->text(1);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const QString& v) { return v.size() >= 12; }))
        << "a growth rate in the millions of percent: " << values.join(' ').toStdString();
    const auto findings = drawncheck::DrawnFindings(history);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

// The fund's top holders shown, the money-market fund typed: its tree lists neither the top
// holders nor the premium, and the page shown is one it lists (its start page); its yield is the
// last page of 价值分析, where the other fund's premium stood.
TEST_F(FundamentalsHostsAgainstSimulator, AMoneyFundTypedOverAnotherFundsPageShowsAPageOfItsOwnTree) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code, roles.moneyFund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    QWidget* fund = OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK", &f10);
    ASSERT_NE(fund, nullptr);
    auto* tree = fund->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    const auto group = [&] {
        QStringList children;
        const auto groups = tree->findItems(QStringLiteral("价值分析"), Qt::MatchExactly | Qt::MatchRecursive);
        for (int i = 0; !groups.isEmpty() && i < groups.front()->childCount(); ++i) children << groups.front()->child(i)->text(0);
        return children.join('|').toStdString();
    };
    EXPECT_EQ(group(), "基金净值|基金操盘统计|基金升贴水");
    ClickTree(*fund, "基金十大持有人");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return VisibleChild<QTreeWidget>(fund, "tlTop10Holder") != nullptr; }, 30000));
    Choose(roles.moneyFund->code.c_str());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return f10->GetShownSecurity() == roles.moneyFund->InnerCode(); }, 30000));
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        fund = VisibleChild<QWidget>(f10->Panel(), "TFundFrm");
        return fund && !VisibleChild<QTreeWidget>(fund, "tlTop10Holder") && VisibleChild<QAbstractButton>(fund, "btnFundJJGK");
    }, 30000));
    ASSERT_NE(fund, nullptr);
    tree = fund->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
    EXPECT_TRUE(tree->findItems(QStringLiteral("基金十大持有人"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    EXPECT_EQ(group(), "基金净值|基金操盘统计|货币基金每万份收益");
}

// The month's share-reform plans: a plan of three lines, the last one long, reads whole in its row.
TEST_F(FundamentalsHostsAgainstSimulator, AThreeLinePlanReadsWholeInTheMonthsReformList) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    f10test::Body plans(96, 113);
    plans.U32(1).U32(0).U16(2);
    const std::string plan = platform::Utf8ToGb(
        "流通股股东每10股获得3.2股股份对价；\r\n非流通股股东承诺所持股份自获得上市流通权之日起36个月内不上市交易；\r\n"
        "控股股东承诺在未来三年内提出不低于当年实现可分配利润百分之五十的现金分红议案并在股东大会上投赞成票。");
    for (const char* code : {"600000", "600001"}) {
        plans.Text(11, code).Text(13, platform::Utf8ToGb("示例股份")).Text(101, platform::Utf8ToGb("送股"));
        plans.U16(static_cast<std::uint16_t>(plan.size())).Add(platform::Bytes(plan.begin(), plan.end()));
    }
    ServeBody(root_ / "web", "Index/GGFA/GGFA_200601.F10", plans);
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(120, sim::SampleF10Roles(sample_).index->InnerCode());
    QWidget* form = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (form = VisibleChild<QWidget>(f10->Panel(), "TIndexForm")) != nullptr; }, 30000));
    ClickTree(*form, "股改方案一览");
    QTreeWidget* list = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        list = VisibleChild<QTreeWidget>(f10->Panel(), "TLList");
        return list && list->topLevelItemCount() == 2 && list->topLevelItem(0)->text(3).contains(QStringLiteral("现金分红"));
    }, 30000));
    QTest::qWait(0);
    const auto findings = drawncheck::DrawnFindings(form);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    // Each row holds at least the plan's three lines.
    const int line = list->fontMetrics().height();
    for (int r = 0; r < 2; ++r) EXPECT_GE(list->visualItemRect(list->topLevelItem(r)).height(), 3 * line) << r;
}

// The empty-data picture on pages shorter than where it stands: the related-bond lists of a bond
// the server has no files for, and a board page whose date list is empty. The page grows to show
// the whole picture.
TEST_F(FundamentalsHostsAgainstSimulator, ShortPagesGrowToShowTheEmptyDataPicture) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    ServeBody(root_ / "web", "Index/HYBK/DateList.F10", f10test::Body(84, 0).U32(1).U16(0));
    StartAndLogIn();
    const auto expectPictureShown = [&](QWidget& panel) {
        QWidget* picture = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return (picture = VisibleChild<QWidget>(&panel, "pnlNoData")) != nullptr; }, 30000));
        QTest::qWait(0);
        QWidget* page = picture->parentWidget();
        EXPECT_TRUE(page->rect().contains(picture->geometry()))
            << "picture at " << picture->y() << ".." << picture->geometry().bottom() << " in a page " << page->height() << " high";
    };
    for (const char* code : {"010109", "112002"}) {
        SCOPED_TRACE(code);
        const sim::SampleSecurity* bond = sample_.Find(code, code[0] == '0' ? 1 : 2);
        ASSERT_NE(bond, nullptr);
        TF10ChildForm* f10 = nullptr;
        QWidget* form = OpenForm(*bond, code[0] == '0' ? "TDebt_GZForm" : "TDebt_QZForm", nullptr, &f10);
        ASSERT_NE(form, nullptr);
        for (const char* node : {"相同发行人", "相近到期日", "相同付息方式"}) {
            SCOPED_TRACE(node);
            ClickTree(*form, node);
            expectPictureShown(*f10->Panel());
        }
    }
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(120, sim::SampleF10Roles(sample_).index->InnerCode());
    QWidget* form = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (form = VisibleChild<QWidget>(f10->Panel(), "TIndexForm")) != nullptr; }, 30000));
    ClickTree(*form, "行业板块");
    expectPictureShown(*f10->Panel());
}


// --- Keys as a keyboard sends them ----------------------------------------------------------------

// The index's container on screen, reached from the share's viewer; nullptr when it does not come.
QWidget* OpenIndexForm(TF10ChildForm& f10, std::int64_t index) {
    f10.GoToModule(120, index);
    QWidget* form = nullptr;
    shelltest::ProcessUntil([&] { return (form = VisibleChild<QWidget>(f10.Panel(), "TIndexForm")) != nullptr; }, 30000);
    return form;
}

// The share-reform list on screen, once filled from the server.
QTreeWidget* FilledReformList(const QWidget& panel) {
    QTreeWidget* list = nullptr;
    shelltest::ProcessUntil([&] {
        list = VisibleChild<QTreeWidget>(&panel, "TLList");
        return list && list->topLevelItemCount() > 0 && !list->topLevelItem(0)->text(1).isEmpty();
    }, 30000);
    return list;
}

QStringList HeaderTexts(const QTreeWidget& list) {
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c) texts << list.headerItem()->text(c);
    return texts;
}

// The detail window of the share-reform lists, when it shows.
QWidget* ShownDetail() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmFloatDetail" && window->isVisible()) return window;
    return nullptr;
}

// Each of the four share-reform nodes shows its own list, whatever list was shown before (they are
// one page class), asked of the server from its own file; and "查看" leaves the list for the
// security's notices, closing the detail window that the list had open.
TEST_F(FundamentalsHostsAgainstSimulator, EachShareReformNodeShowsItsOwnListAndNoticesCloseTheDetail) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    QWidget* form = OpenIndexForm(*f10, sim::SampleF10Roles(sample_).index->InnerCode());
    ASSERT_NE(form, nullptr);
    const struct {
        const char* node;
        const char* file;
        const char* column;  // a column of this list alone
    } nodes[] = {{"已经实施", "/Index/YJSS/YJSS.F10", "实际对价股数"},
                 {"未实施", "/Index/WSS/WSS.F10", "股权登记日"},
                 {"同一板块", "/Index/TYBK/QLTTYBK.F10", "市净率"},
                 {"个股关联", "/Index/GGGL/GGGL.F10", "股东名称"},
                 {"未实施", "/Index/WSS/WSS.F10", "股权登记日"}};
    for (const auto& node : nodes) {
        SCOPED_TRACE(node.node);
        ClickTree(*form, node.node);
        EXPECT_TRUE(shelltest::ProcessUntil([&] {
            QTreeWidget* list = VisibleChild<QTreeWidget>(f10->Panel(), "TLList");
            return list && HeaderTexts(*list).contains(QString::fromUtf8(node.column));
        }, 30000)) << HeaderTexts(*VisibleChild<QTreeWidget>(f10->Panel(), "TLList")).join("|").toStdString();
        EXPECT_TRUE(http_->WaitForArrivals(node.file, 1, 30s)) << [&] {
            std::string asked;
            for (const auto& request : http_->Requests())
                if (request.path.find("/Index/") != std::string::npos) asked += request.path + " ";
            return asked;
        }();
    }

    // 未实施 in front: a plan's detail opens, then a row's "查看" shows that share's notices.
    QTreeWidget* list = FilledReformList(*f10->Panel());
    ASSERT_NE(list, nullptr);
    const int summary = static_cast<int>(HeaderTexts(*list).indexOf(QStringLiteral("方案简介")));
    const int notices = static_cast<int>(HeaderTexts(*list).indexOf(QStringLiteral("近期公告")));
    int row = 0;
    while (row < list->topLevelItemCount() && list->topLevelItem(row)->text(summary) != QStringLiteral("查看明细")) ++row;
    ASSERT_LT(row, list->topLevelItemCount());
    const auto click = [&](int r, int c) {
        const QRect cell = list->visualRect(list->model()->index(r, c));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(row, summary);
    ASSERT_TRUE(shelltest::ProcessUntil([] { return ShownDetail() != nullptr; }));
    EXPECT_TRUE(ShownDetail()->windowTitle().contains(list->topLevelItem(row)->text(0)));
    const QString code = list->topLevelItem(row)->text(0);
    click(row, notices);
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        QWidget* stock = VisibleChild<QWidget>(f10->Panel(), "TStockFrm");
        auto* shown = stock ? stock->findChild<QLabel*>("RzLabelCodeNum") : nullptr;
        return shown && shown->text() == code;
    }, 30000));
    EXPECT_TRUE(shelltest::ProcessUntil([] { return ShownDetail() == nullptr; }));
}

// The typing boxes of the compare and trend dialogs and of their security picker: a code typed as
// on a keyboard opens the drop-down with the matching share, Enter adds it to the dialog's list,
// and Escape keeps the focus in the box, the dialog open.
TEST_F(FundamentalsOnDesktop, TheSecurityBoxesTakeTypedCodesEnterAddsEscapeStays) {
    // A Shenzhen share other than the reference: its code typed, its name offered.
    const sim::SampleSecurity* peer = ShenzhenShare();
    ASSERT_NE(peer, nullptr);
    const QString name = QString::fromStdString(peer->name);
    QWidget* stock = OpenIncomeStatementAfterLogin();
    ASSERT_NE(stock, nullptr);
    auto* compare = stock->findChild<QAbstractButton*>("btnCompare");
    auto* trend = stock->findChild<QAbstractButton*>("btnTrend");

    struct Seen {
        bool offered = false, added = false, stayed = false, wizard = false;
        QString failure;
    };
    // The box clicked, the code typed, Enter; then Escape in the box, and again to close the
    // drop-down it opened.
    const auto typeInto = [&](QWidget& window, const char* listName) {
        Seen seen;
        auto* box = window.findChild<QComboBox*>("ComboStock");
        auto* list = window.findChild<QAbstractItemView*>(listName);
        if (!box || !list) return seen.failure = "no box or list", seen;
        const auto listed = [&] { return Rows(*list).filter(name).size(); };
        const qsizetype before = listed();
        if (!input_.Click(*box) || !input_.Type(peer->code)) return seen.failure = input_.Failure(), seen;
        seen.offered = box->view()->isVisible() && box->findText(name) >= 0;
        seen.wizard = shelltest::WizardShown();
        if (!input_.Press(Qt::Key_Return)) return seen.failure = input_.Failure(), seen;
        seen.added = listed() == before + 1;
        // Escape opens the drop-down as any key but the arrows and Enter do; in the drop-down it
        // closes it.
        if (!input_.Press(Qt::Key_Escape)) return seen.failure = input_.Failure(), seen;
        if (window.isVisible() && box->view()->isVisible() && !input_.Press(Qt::Key_Escape))
            return seen.failure = input_.Failure(), seen;
        seen.stayed = window.isVisible() && box->hasFocus();
        return seen;
    };
    std::map<std::string, Seen> seen;
    for (QAbstractButton* button : {compare, trend}) {
        const std::string dialog = button == compare ? "compare" : "trend";
        InModal([&] { EXPECT_TRUE(input_.Click(*button)) << input_.Failure().toStdString(); }, [&](QWidget& window) {
            seen[dialog] = typeInto(window, "CheckListStock");
            auto* boards = window.findChild<QPushButton*>("btnAllBoard");
            if (!boards || !window.isVisible()) return;
            InModal([&] { EXPECT_TRUE(input_.Click(*boards)) << input_.Failure().toStdString(); },
                    [&](QWidget& picker) { seen[dialog + " picker"] = typeInto(picker, "listJoined"); });
        });
    }
    for (const char* box : {"compare", "compare picker", "trend", "trend picker"}) {
        SCOPED_TRACE(box);
        const Seen& s = seen[box];
        EXPECT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        EXPECT_TRUE(s.offered);
        EXPECT_TRUE(s.added);
        EXPECT_TRUE(s.stayed);
        EXPECT_FALSE(s.wizard);
    }
    EXPECT_TRUE(modal_.strays.isEmpty()) << modal_.strays.join(", ").toStdString();
}

// "添加" clicked while the typed code's drop-down is open adds the code in that one click; a code
// the table does not know is refused with a message naming it, and the typed text stays.
TEST_F(FundamentalsOnDesktop, TheCompareDialogAddsOnOneClickBesideTheOpenListAndNamesAnUnknownCode) {
    const sim::SampleSecurity* peer = ShenzhenShare();
    ASSERT_NE(peer, nullptr);
    const std::string unknown = "987654";
    for (const auto& s : sample_.Securities()) ASSERT_NE(s.code.substr(0, 4), unknown.substr(0, 4));
    const QString name = QString::fromStdString(peer->name);
    QWidget* stock = OpenIncomeStatementAfterLogin();
    ASSERT_NE(stock, nullptr);
    auto* compare = stock->findChild<QAbstractButton*>("btnCompare");

    bool listOpen = false, added = false, drawn = false, stays = false;
    QString told, failure;
    InModal([&] { EXPECT_TRUE(input_.Click(*compare)) << input_.Failure().toStdString(); }, [&](QWidget& dialog) {
        auto* box = dialog.findChild<QComboBox*>("ComboStock");
        auto* add = dialog.findChild<QPushButton*>("btnAddStock");
        auto* list = dialog.findChild<QListView*>("CheckListStock");
        if (!box || !add || !list) return void(failure = "no box, button or list");
        const auto row = [&] { return Rows(*list).indexOf(name); };
        if (!input_.Click(*box) || !input_.Type(peer->code)) return void(failure = input_.Failure());
        listOpen = box->view()->isVisible() && box->findText(name) >= 0;
        if (!input_.Click(*add)) return void(failure = input_.Failure());
        added = shelltest::ProcessUntil([&] { return row() >= 0; }, 5000);
        // Drawn: its row lies inside the list's visible area.
        if (added) drawn = list->viewport()->rect().contains(list->visualRect(list->model()->index(row(), 0)));

        if (!input_.Click(*box) || !input_.Type(unknown)) return void(failure = input_.Failure());
        if (box->view()->isVisible() && !input_.Press(Qt::Key_Escape)) return void(failure = input_.Failure());
        const QString typed = box->currentText();
        InModal([&] { EXPECT_TRUE(input_.Click(*add)) << input_.Failure().toStdString(); }, [&](QWidget& message) {
            if (auto* m = qobject_cast<QMessageBox*>(&message)) told = m->windowTitle() + "|" + m->text();
        });
        stays = dialog.isVisible() && box->currentText() == typed && typed.contains(QString::fromStdString(unknown));
    });
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(listOpen);
    EXPECT_TRUE(added);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(told.startsWith(QStringLiteral("系统提示|"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString(unknown))) << told.toStdString();
    EXPECT_TRUE(stays);
    EXPECT_TRUE(modal_.strays.isEmpty()) << modal_.strays.join(", ").toStdString();
}

// A board catalogue past its ceilings (common/BoardCatalogFiles.h): the compare dialog and the
// picker open on it, each says which files it read only in part, and the picker shows the top
// level and fills a node when it is opened, all through clicks on the desktop.
TEST_F(FundamentalsOnDesktop, ACatalogueBeyondItsCeilingsIsCutWithAMessageAndThePickerFillsANodeWhenOpened) {
    const sim::SampleSecurity* peer = nullptr;
    for (const auto& s : sample_.Securities())
        if (!peer && s.kind == common::kKindAShare && s.market == common::kMarketShanghai && s.code != "600000")
            peer = &s;
    ASSERT_NE(peer, nullptr);
    StartAndLogIn();
    // The market server's files stored and read by the hub: then ours replace them.
    ASSERT_TRUE(shelltest::ProcessUntil(
        [] {
            return std::filesystem::exists(platform::LocalPath("System\\catas.dat")) &&
                   std::filesystem::exists(platform::LocalPath("System\\stocks.dat")) &&
                   !GetDataCenter()->BaseData().Boards().Members().empty();
        },
        30000));
    // 行业板块 (1) > 银行 (10); 超大目录 (2) with boards below it up to 3 past the ceiling.
    platform::MemoryStream catalogs, members;
    const auto entry = [&](std::int32_t id, const char* name, std::int32_t parent, std::uint8_t level) {
        platform::ByteWriter w(catalogs.Data());
        std::string field = platform::Utf8ToGb(name);
        w.I32(id);
        w.U8(static_cast<std::uint8_t>(field.size()));
        field.resize(51, '\0');
        w.Write(field.data(), field.size());
        w.I32(parent);
        w.U8(level);
        w.U8(1);
        w.U16(0);
    };
    entry(1, "行业板块", 0, 1);
    entry(10, "银行", 1, 2);
    entry(2, "超大目录", 0, 1);
    const std::size_t entries = common::kMaxCatalogEntries + 3;
    for (std::size_t i = 3; i < entries; ++i) entry(static_cast<std::int32_t>(100 + i), "板块", 2, 2);
    // 600000 and a peer on 银行, then fillers on a board of 超大目录, one past the ceiling.
    platform::ByteWriter m(members.Data());
    const std::int32_t peerNumber = std::stoi(peer->code);
    for (std::int32_t number : {600000, peerNumber}) {
        m.I32(number);
        m.U8(1);
        m.U16(1);
        m.U32(10);
    }
    for (std::size_t n = 0; n < common::kMaxMemberEntries; ++n) {
        m.I32(static_cast<std::int32_t>(n + 1));
        m.U8(1);
        m.U16(1);
        m.U32(103);
    }
    ASSERT_TRUE(
        common::PackStreamToFile(catalogs, platform::LocalPath("System\\catas.dat"), common::PackLevel::Fastest));
    ASSERT_TRUE(
        common::PackStreamToFile(members, platform::LocalPath("System\\stocks.dat"), common::PackLevel::Fastest));

    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "利润及利润分配表");
    auto* compare = stock->findChild<QAbstractButton*>("btnCompare");
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return compare->isEnabled(); }, 30000));

    // Each window handled as it comes on top; a click that opens a window is sent from a timer of
    // its own, so that the watch goes on inside the window's loop.
    QStringList told;
    bool pickerAsked = false, pickerDone = false, compareClosed = false;
    struct Seen {
        QStringList tops;
        bool topDrawn = false, childHidden = false, childDrawn = false;
        QStringList members;
        QString count;
        QString failure;
    } seen;
    std::set<QWidget*> answered;
    const auto later = [&](QAbstractButton* button) {
        QTimer::singleShot(0, [&, button = QPointer<QAbstractButton>(button)] {
            if (button && !input_.Click(*button)) seen.failure = input_.Failure();
        });
    };
    const auto inPicker = [&](QWidget& picker) {
        auto* tree = picker.findChild<QTreeView*>("TVGroups");
        auto* list = picker.findChild<QAbstractItemView*>("listStocks");
        auto* count = picker.findChild<QLabel*>("lblCount");
        if (!tree || !list || !count) return void(seen.failure = "no tree, list or count");
        const QAbstractItemModel& model = *tree->model();
        for (int r = 0; r < model.rowCount(); ++r) seen.tops << model.index(r, 0).data().toString();
        const QModelIndex top = model.index(0, 0);
        const QRect shown = tree->viewport()->rect();
        seen.topDrawn = shown.contains(tree->visualRect(top));
        const QModelIndex child = model.index(0, 0, top);
        seen.childHidden = tree->visualRect(child).isEmpty();
        // Opened by a double click on its text, as a person opens it.
        if (!input_.DoubleClick(*tree->viewport(), tree->visualRect(top).center()))
            return void(seen.failure = input_.Failure());
        seen.childDrawn = shelltest::ProcessUntil(
            [&] {
                const QRect at = tree->visualRect(model.index(0, 0, top));
                return !at.isEmpty() && shown.contains(at);
            },
            10000);
        const QModelIndex bank = model.index(0, 0, top);
        if (bank.data().toString() != QStringLiteral("银行"))
            return void(seen.failure = "first child " + bank.data().toString());
        if (!input_.Click(*tree->viewport(), tree->visualRect(bank).center()))
            return void(seen.failure = input_.Failure());
        shelltest::ProcessUntil([&] { return count->text() == QStringLiteral("总数[2]"); }, 10000);
        seen.members = Rows(*list);
        seen.count = count->text();
    };
    QTimer watch;
    watch.setInterval(20);
    bool busy = false;
    // A window's message comes right after it shows; without one the run goes on after a bound.
    std::map<QString, QElapsedTimer> shown;
    const auto toldOrLate = [&](const QWidget& window, qsizetype messages) {
        auto [at, first] = shown.try_emplace(window.objectName());
        if (first) at->second.start();
        return told.size() >= messages || at->second.hasExpired(30000);
    };
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (busy || !top || answered.contains(top)) return;
        busy = true;
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            answered.insert(box);
            told << box->text();
            later(box->button(QMessageBox::Ok));
        } else if (top->objectName() == "TStockLRFPCompareFrm" && !pickerAsked && toldOrLate(*top, 1)) {
            pickerAsked = true;
            later(top->findChild<QPushButton*>("btnAllBoard"));
        } else if (top->objectName() == "TStockLRFPCompareFrm" && pickerDone && !compareClosed) {
            compareClosed = true;
            answered.insert(top);
            later(top->findChild<QPushButton*>("btnClose"));
        } else if (top->objectName() == "frmAddOtherStock" && !pickerDone && toldOrLate(*top, 2)) {
            inPicker(*top);
            pickerDone = true;
            answered.insert(top);
            later(top->findChild<QPushButton*>("btnCancel"));
        }
        busy = false;
    });
    watch.start();
    EXPECT_TRUE(input_.Click(*compare)) << input_.Failure().toStdString();
    shelltest::ProcessUntil([&] { return compareClosed && !QApplication::activeModalWidget(); }, 120000);
    watch.stop();

    EXPECT_TRUE(seen.failure.isEmpty()) << seen.failure.toStdString();
    // Each window said which files it cut, naming them: both past their ceilings.
    ASSERT_EQ(told.size(), 2) << told.join(" | ").toStdString();
    for (const QString& text : told) {
        EXPECT_TRUE(text.contains(QStringLiteral("System/catas.dat 有 %1 条目录，超过上限 %2 条，只读入了前 %2 条")
                                      .arg(entries)
                                      .arg(common::kMaxCatalogEntries)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("System/stocks.dat 超过上限"))) << text.toStdString();
    }
    // The top level drawn with the fixed share lists; the node's child drawn once it was opened.
    EXPECT_EQ(seen.tops,
              (QStringList{QStringLiteral("行业板块"), QStringLiteral("超大目录"), QStringLiteral("沪市Ａ股"),
                           QStringLiteral("沪市Ｂ股"), QStringLiteral("深市Ａ股"), QStringLiteral("深市Ｂ股")}));
    EXPECT_TRUE(seen.topDrawn);
    EXPECT_TRUE(seen.childHidden);
    EXPECT_TRUE(seen.childDrawn);
    EXPECT_EQ(seen.count, QStringLiteral("总数[2]"));
    EXPECT_EQ(seen.members,
              (QStringList{QStringLiteral(" 600000 [") + QString::fromStdString(sample_.Find("600000", 1)->name) + "]",
                           QStringLiteral(" ") + QString::fromStdString(peer->code) + " [" +
                               QString::fromStdString(peer->name) + "]"}));
}

// A cell of the share-reform comparison, retyped in place: the keys go to the cell's editor, not to
// the keyboard wizard, and the list shows what was typed.
TEST_F(FundamentalsOnDesktop, ACellOfTheReformComparisonTakesTheTypedText) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    const std::int64_t index = sim::SampleF10Roles(sample_).index->InnerCode();
    QWidget* form = OpenIndexForm(*f10, index);
    ASSERT_NE(form, nullptr);
    ClickTree(*form, "同一板块");
    QTreeWidget* list = FilledReformList(*f10->Panel());
    ASSERT_NE(list, nullptr);
    const int column = static_cast<int>(HeaderTexts(*list).indexOf(QStringLiteral("市盈率")));
    ASSERT_GE(column, 0);
    ExpectCellTakesTypedText(*list, column);
    EXPECT_EQ(VisibleChild<QTreeWidget>(f10->Panel(), "TLList"), list);
}

// The convertible bond's forecast summary: a double click on a cell opens its editor, the typed
// text goes into it (not to the keyboard wizard) and shows in the cell after Enter.
TEST_F(FundamentalsOnDesktop, TheBondsForecastSummaryTakesTheTypedText) {
    const sim::SampleSecurity* bond = sim::SampleF10Roles(sample_).convertibleBond;
    sim::WriteSampleF10Files(sample_, root_ / "web", {bond->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    QWidget* form = OpenForm(*bond, "TDebt_ZZForm", nullptr, &f10);
    ASSERT_NE(form, nullptr);
    ClickTree(*form, "业绩预告");
    // Each date list the page asked for selects its first forecast, which clears the summary
    // before it is asked for: once every list has its forecast asked and the summary shows one,
    // no later fill writes over the edit.
    const auto asked = [&](const std::string& name) {
        std::size_t count = 0;
        for (const auto& request : http_->Requests())
            count += request.path.starts_with("/Debt/ZZ/YJYG/") && request.path.ends_with(name);
        return count;
    };
    QTreeWidget* summary = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        summary = VisibleChild<QTreeWidget>(f10->Panel(), "TLSummary");
        const std::size_t lists = asked("_DateList.F10");
        return summary && summary->topLevelItem(0)->text(0) != QStringLiteral("-") && lists > 0 &&
               asked(".F10") - lists >= lists;
    }, 30000));
    ExpectCellTakesTypedText(*summary, 1);
}

// The detail window of a share-reform list follows the focused cell as the arrow keys move it down
// the plan column, as it follows a click.
TEST_F(FundamentalsOnDesktop, TheReformDetailFollowsTheArrowKeys) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"000001"});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    QWidget* form = OpenIndexForm(*f10, sim::SampleF10Roles(sample_).index->InnerCode());
    ASSERT_NE(form, nullptr);
    ClickTree(*form, "未实施");
    QTreeWidget* list = FilledReformList(*f10->Panel());
    ASSERT_NE(list, nullptr);
    const int summary = static_cast<int>(HeaderTexts(*list).indexOf(QStringLiteral("方案简介")));
    // Two rows in a row with a plan, from the served list.
    int row = 0;
    const auto hasPlan = [&](int r) { return r < list->topLevelItemCount() && list->topLevelItem(r)->text(summary) == QStringLiteral("查看明细"); };
    while (row + 1 < list->topLevelItemCount() && !(hasPlan(row) && hasPlan(row + 1))) ++row;
    ASSERT_TRUE(hasPlan(row) && hasPlan(row + 1));
    const auto detailOf = [&](int r) {
        QWidget* detail = ShownDetail();
        return detail && detail->windowTitle().contains(QStringLiteral("(") + list->topLevelItem(r)->text(0) + QStringLiteral(")"));
    };
    ASSERT_TRUE(input_.Click(*list->viewport(), list->visualRect(list->model()->index(row, summary)).center()))
        << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return detailOf(row); }));
    // Framed by the window manager, it stands at the bottom right of the work area, wholly on it.
    const QRect area = ShownDetail()->screen()->availableGeometry();
    const auto placed = [&] {
        const QRect frame = ShownDetail()->frameGeometry();
        return frame.size() != ShownDetail()->size() && frame.bottomRight() == area.bottomRight();
    };
    EXPECT_TRUE(shelltest::ProcessUntil(placed, 5000))
        << "frame " << ShownDetail()->frameGeometry().bottom() << " in an area to " << area.bottom();
    // The detail window stays on top, the keys go to the list.
    QWidget* window = list->window();
    if (!window->isActiveWindow()) ASSERT_TRUE(input_.Click(*list->viewport(), list->visualRect(list->model()->index(row, summary)).center()));
    ASSERT_TRUE(input_.Press(Qt::Key_Down)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return detailOf(row + 1); }));
    ASSERT_TRUE(input_.Press(Qt::Key_Up)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return detailOf(row); }));
    // A plain column closes it.
    ASSERT_TRUE(input_.Press(Qt::Key_Left)) << input_.Failure().toStdString();
    EXPECT_TRUE(shelltest::ProcessUntil([] { return ShownDetail() == nullptr; }));
}

// A page's drop-down with the focus keeps its keys: Page Down there neither goes to the next
// security nor jumps in the list; Down steps to its next entry.
TEST_F(FundamentalsOnDesktop, APagesDropDownKeepsThePagingKeys) {
    const sim::SampleSecurity* bond = sim::SampleF10Roles(sample_).treasuryBond;
    ASSERT_NE(bond, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {bond->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    QWidget* form = OpenForm(*bond, "TDebt_GZForm", nullptr, &f10);
    ASSERT_NE(form, nullptr);
    ClickTree(*form, "资讯与评论");
    QComboBox* times = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        times = VisibleChild<QComboBox>(form, "TimeListCombobox");
        return times && times->count() >= 2;
    }, 30000));
    const auto codeShown = [&] {
        QWidget* shown = VisibleChild<QWidget>(f10->Panel(), "TDebt_GZForm");
        auto* label = shown ? shown->findChild<QLabel*>("RzLabelCodeNum") : nullptr;
        return label ? label->text() : QString();
    };
    ASSERT_EQ(codeShown(), QString::fromStdString(bond->code));
    // A click opens the list, Escape closes it: the drop-down has the focus.
    ASSERT_TRUE(input_.Click(*times)) << input_.Failure().toStdString();
    if (times->view()->isVisible()) ASSERT_TRUE(input_.Press(Qt::Key_Escape)) << input_.Failure().toStdString();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return times->hasFocus() && !times->view()->isVisible(); }));
    const QString first = times->currentText();
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        ASSERT_TRUE(input_.Press(key)) << input_.Failure().toStdString();
        EXPECT_EQ(GetDataCenter()->Browse().CurrentSecurity(), bond->InnerCode()) << key;
        EXPECT_EQ(codeShown().toStdString(), bond->code) << key;
        EXPECT_EQ(times->currentText().toStdString(), first.toStdString()) << key;
    }
    ASSERT_TRUE(input_.Press(Qt::Key_Down)) << input_.Failure().toStdString();
    EXPECT_EQ(times->currentText(), times->itemText(1));
    EXPECT_EQ(codeShown().toStdString(), bond->code);
}

// --- What the charts draw -----------------------------------------------------------------------

// Lets the charts of a page lay themselves out once its data is shown.
void SettleCharts() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The viewer's form `form` once its list `list` shows the figures of its first row; none when
// they do not come.
QWidget* FilledForm(TF10ChildForm& f10, const char* form, const char* list) {
    QWidget* shown = nullptr;
    const bool filled = shelltest::ProcessUntil(
        [&] {
            shown = f10.Panel()->findChild<QWidget*>(form);
            auto* rows = shown && shown->isVisible() ? VisibleChild<QTreeWidget>(shown, list) : nullptr;
            return rows && rows->topLevelItemCount() > 0 && !rows->topLevelItem(0)->text(1).isEmpty();
        },
        30000);
    return filled ? shown : nullptr;
}

// Clicks a cell of the visible list `name` below `form`, as the mouse does.
void ClickCell(const QWidget& form, const char* name, int row, int column) {
    auto* list = VisibleChild<QTreeWidget>(&form, name);
    ASSERT_NE(list, nullptr) << name;
    ASSERT_LT(row, list->topLevelItemCount()) << name;
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Clicks a cell of the list `name`, once it shows a figure, until the float it opens shows the
// chart `chart`: a page shows the empty record's zeros until its security's figures arrive, and
// every refill of the page closes its float, so the user clicks again.
QChartView* OpenFloatChart(QWidget& form, const char* name, int row, int column, const char* chart) {
    static const QStringList kNoFigure = {"", "0", "0.00", "0.00%"};
    QChartView* view = nullptr;
    shelltest::ProcessUntil(
        [&] {
            view = VisibleChild<QChartView>(&form, chart);
            if (view) return true;
            auto* list = VisibleChild<QTreeWidget>(&form, name);
            auto* node = list && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr;
            if (node && !kNoFigure.contains(node->text(column))) ClickCell(form, name, row, column);
            return false;
        },
        30000);
    return view;
}

// Clicks where the page draws nothing of its own: a free spot of the page, else beside it in the
// scroll box that holds it.
void ClickBesidePage(QWidget& page) {
    for (QWidget* w = &page; w && !w->isWindow(); w = w->parentWidget()) {
        for (int y = w->height() - 3; y > 0; y -= 5)
            for (int x = w->width() - 3; x > 0; x -= 5)
                if (!w->childAt(x, y)) {
                    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, y));
                    return;
                }
        if (qobject_cast<QAbstractScrollArea*>(w)) break;
    }
    FAIL() << "no free spot on the page";
}

// The pixels of exactly `colour` inside `rect` of `image`.
int CountPixels(const QImage& image, const QRect& rect, QColor colour) {
    int count = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

// Every text a chart's scene draws.
QStringList SceneTexts(const QChartView& chart) {
    QStringList texts;
    for (QGraphicsItem* item : chart.items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) texts << text->toPlainText();
    return texts;
}

// The dates under a chart's plot area as drawn, left to right ("2026-12-14" or "2026.12").
QStringList DrawnDates(const QChartView& chart) {
    QStringList dates;
    for (const QString& text : drawncheck::DrawnBottomTexts(chart))
        if (QDate::fromString(text, "yyyy-MM-dd").isValid() || QDate::fromString(text, "yyyy.MM").isValid())
            dates << text;
    return dates;
}

// Every chart page of the sample share, fund, money fund and convertible bond, with what the user
// opens on it (a float, another period, the other bars): no label or legend entry cut, every bar
// beside a table standing beside its row, lines with the oldest date on the left, the legend
// entries each page's charts promise; and the check finds an axis left unreversed.
TEST_F(FundamentalsHostsAgainstSimulator, ChartsDrawWholeLabelsEveryLegendEntryAndTheirTablesOrder) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund && roles.moneyFund && roles.convertibleBond);
    sim::WriteSampleF10Files(sample_, root_ / "web",
                             {roles.fund->code, roles.moneyFund->code, roles.convertibleBond->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);

    const auto chart = [](const QWidget& form, const char* name) { return VisibleChild<QChartView>(&form, name); };
    const auto oldestLeft = [&](const char* name) {
        return [&chart, name](QWidget& form) {
            QChartView* view = chart(form, name);
            ASSERT_NE(view, nullptr) << name;
            const QStringList dates = DrawnDates(*view);
            ASSERT_GE(dates.size(), 2) << name << ": " << drawncheck::DrawnBottomTexts(*view).join(", ").toStdString();
            EXPECT_LT(dates.front(), dates.back()) << name << ": " << dates.join(", ").toStdString();
        };
    };
    const auto sharesInLegend = [&](const char* name) {
        return [&chart, name](QWidget& form) {
            QChartView* view = chart(form, name);
            ASSERT_NE(view, nullptr) << name;
            const QStringList legend = drawncheck::DrawnLegend(*view);
            ASSERT_FALSE(legend.isEmpty()) << name;
            for (const QString& entry : legend) EXPECT_TRUE(entry.endsWith('%')) << name << ": " << entry.toStdString();
        };
    };
    const auto legendOfLabels = [&](const char* name) {
        return [&chart, name](QWidget& form) {
            QChartView* view = chart(form, name);
            ASSERT_NE(view, nullptr) << name;
            auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
            ASSERT_TRUE(pie && pie->count() > 0) << name;
            QStringList labels;
            for (const QPieSlice* slice : pie->slices()) labels << slice->label();
            EXPECT_EQ(drawncheck::DrawnLegend(*view), labels) << name;  // plain labels, each slice's
        };
    };
    const auto floatHidesOnAClickBeside = [](QWidget& form) {
        auto* panel = VisibleChild<QWidget>(&form, "pnlFloat");
        ASSERT_NE(panel, nullptr);
        ClickBesidePage(*panel->parentWidget());
        EXPECT_FALSE(panel->isVisible());
    };
    const auto holdingsReadAsLinks = [](QWidget& form) {
        auto* tree = VisibleChild<QTreeWidget>(&form, "StockTV");
        ASSERT_NE(tree, nullptr);
        ASSERT_GE(tree->topLevelItemCount(), 3);
        // The holdings underlined in the hot-light colour (the selected first one in the
        // selection's), the last node plain.
        EXPECT_FALSE(drawncheck::DrawnLinks(*tree).empty());
        const QImage image = tree->viewport()->grab().toImage();
        const QColor hotLight(0x00, 0x66, 0xCC);
        EXPECT_GT(CountPixels(image, tree->visualItemRect(tree->topLevelItem(1)), hotLight), 10);
        const int last = tree->topLevelItemCount() - 1;
        EXPECT_EQ(CountPixels(image, tree->visualItemRect(tree->topLevelItem(last)), hotLight), 0);
    };
    const auto historyFloatWhole = [&chart](QWidget& form) {
        auto* foot = VisibleChild<QLabel>(&form, "chrHistoryFoot");
        auto* close = VisibleChild<QWidget>(&form, "pnlFloatBottom");
        ASSERT_TRUE(foot && close);
        const QRect footRect(foot->mapTo(&form, QPoint()), foot->size());
        const QRect closeRect(close->mapTo(&form, QPoint()), close->size());
        EXPECT_FALSE(footRect.intersects(closeRect));
        QChartView* view = chart(form, "chrHistory");
        ASSERT_NE(view, nullptr);
        const QStringList ticks = drawncheck::DrawnLeftTexts(*view);
        ASSERT_GE(ticks.size(), 2) << ticks.join(", ").toStdString();
        for (const QString& tick : ticks) EXPECT_TRUE(tick.endsWith('%')) << tick.toStdString();
    };
    // The figures beside the bars written with the decimals of the list beside them, each alike.
    const auto figuresWith = [&](const char* name, int decimals) {
        return [&chart, name, decimals](QWidget& form) {
            QChartView* view = chart(form, name);
            ASSERT_NE(view, nullptr) << name;
            const QStringList figures = drawncheck::DrawnPlotTexts(*view);
            ASSERT_FALSE(figures.isEmpty()) << name;
            for (const QString& figure : figures) {
                const qsizetype point = figure.indexOf('.');
                EXPECT_EQ(point < 0 ? 0 : figure.size() - point - 1, decimals)
                    << name << ": " << figures.join(", ").toStdString();
            }
        };
    };
    const auto click = [](const char* list, int row, int column) {
        return [list, row, column](QWidget& form) { ClickCell(form, list, row, column); };
    };
    // A float opened before the page's figures arrive closes with the refill: clicked again.
    const auto openFloat = [](const char* list, int row, int column, const char* chart) {
        return [=](QWidget& form) { ASSERT_NE(OpenFloatChart(form, list, row, column, chart), nullptr) << chart; };
    };
    const auto press = [](const char* button) {
        return [button](QWidget& form) {
            auto* b = VisibleChild<QAbstractButton>(&form, button);
            ASSERT_NE(b, nullptr) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    using TStep = std::function<void(QWidget&)>;
    struct Page {
        const char* caption;
        int module;                // where the form's tree has no node for it
        const char* list;          // filled once the page has its data
        std::vector<TStep> steps;  // what the user does, then what the charts must show
    };
    struct Security {
        const sim::SampleSecurity* security;
        const char* form;
        std::vector<Page> pages;
    };
    const Security securities[] = {
        {sample_.Find("600000", 1),
         "TStockFrm",
         {{"大股东", 2, "tlTop10Holder", {click("tlTop10Holder", 0, 2)}},
          {"股本结构", 3, "TLChange", {}},
          {"基金持仓", 6, "TLFunds", {click("TLFunds", 1, 2)}},
          {"业绩状况", 7, "TLProfits", {figuresWith("chrEarning", 2), figuresWith("chrProfits", 2)}},
          {"重要财务指标", 15, "TLylzk", {openFloat("TLylzk", 0, 1, "chrHistory"), historyFloatWhole, floatHidesOnAClickBeside}}}},
        {roles.fund,
         "TFundFrm",
         {{"基金净值", 44, "TLNetValue", {figuresWith("chrHistory", 4), press("MonthBtn"), oldestLeft("LineChart"), press("LJJZbtn"),
                                            figuresWith("chrHistory", 4)}},
          {"基金升贴水", 54, "TLPremium", {}},
          {"基金持仓", 32, "TLStocks", {[&chart](QWidget& form) {
               QChartView* view = chart(form, "chrTotalHistory");
               ASSERT_NE(view, nullptr);
               const QStringList legend = drawncheck::DrawnLegend(*view);
               EXPECT_TRUE(legend.contains(QStringLiteral("基金年报、半年报持有该证券的数据统计")))
                   << legend.join(", ").toStdString();
               EXPECT_TRUE(legend.contains(QStringLiteral("基金一季度、三季度持有该证券的数据统计")))
                   << legend.join(", ").toStdString();
           },
           holdingsReadAsLinks}},
          {"资产配置及调整", 45, "TLInfo", {legendOfLabels("ChartGGX"), legendOfLabels("ChartGXZ"), click("TLInfo", 0, 0)}},
          {"行业配置及调整", 34, "TLIndustry", {sharesInLegend("chrJZZB"), click("TLIndustry", 0, 0)}},
          {"基金十大持有人", 41, "tlTop10Holder", {click("tlTop10Holder", 0, 2)}},
          // 基金管理公司交叉持仓 lists no share (the company's other fund holds none): no chart to draw.
          {"基金操盘统计", 47, "TLInfo", {sharesInLegend("chrPercent")}},
          {"基金管理公司业绩", 31, "TLFBDetail", {oldestLeft("ChartFB"), oldestLeft("ChartKF")}}}},
        {roles.moneyFund, "TFundFrm", {{"货币基金每万份收益", 43, "TLIncome", {press("LJJZbtn")}}}},
        {roles.convertibleBond,
         "TDebt_ZZForm",
         {{"十大持有人一览",
           91,
           "tlTop10Holder",
           {[&chart](QWidget& form) {
                QChartView* view = chart(form, "chrTop10");
                ASSERT_NE(view, nullptr);
                auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
                ASSERT_NE(pie, nullptr);
                EXPECT_EQ(drawncheck::DrawnLegend(*view).size(), pie->count());  // every holder and the rest
            },
            click("tlTop10Holder", 0, 2)}},
          {"份额变动", 88, "TLDetail", {}}}},
    };
    for (const Security& s : securities) {
        ASSERT_NE(s.security, nullptr);
        SCOPED_TRACE(s.security->code);
        for (const Page& page : s.pages) {
            SCOPED_TRACE(page.caption);
            f10->GoToModule(static_cast<std::uint8_t>(page.module), s.security->InnerCode());
            QWidget* form = FilledForm(*f10, s.form, page.list);
            ASSERT_NE(form, nullptr);
            SettleCharts();
            const auto check = [&](const char* when) {
                SettleCharts();
                const auto findings = drawncheck::ChartFindings(form);
                EXPECT_TRUE(findings.empty()) << when << ":\n" << drawncheck::FindingsText(findings).toStdString();
            };
            check("shown");
            for (const TStep& step : page.steps) {
                step(*form);
                check("after a step");
            }
            Save(form->grab().toImage(), "charts-" + s.security->code + "-" + std::to_string(page.module) + ".png");
        }
    }

    // The net values' bars drawn as an axis left unreversed draws them: the check names the rows.
    f10->GoToModule(44, roles.fund->InnerCode());
    QWidget* fund = f10->Panel()->findChild<QWidget*>("TFundFrm");
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] { return fund->isVisible() && VisibleChild<QChartView>(fund, "chrHistory"); }, 30000));
    SettleCharts();
    ASSERT_TRUE(drawncheck::ChartFindings(fund).empty());
    QChartView* bars = VisibleChild<QChartView>(fund, "chrHistory");
    auto* series = qobject_cast<QHorizontalBarSeries*>(bars->chart()->series().value(0));
    ASSERT_TRUE(series && !series->barSets().isEmpty());
    QBarSet* set = series->barSets().front();
    ASSERT_GE(set->count(), 2);
    for (int i = 0, j = set->count() - 1; i < j; ++i, --j) {
        const double first = set->at(i);
        set->replace(i, set->at(j));
        set->replace(j, first);
    }
    SettleCharts();
    const auto findings = drawncheck::ChartFindings(fund);
    ASSERT_FALSE(findings.empty());
    // The rows' bars in the wrong places, and the figures the chart placed beside them beside bars
    // of other values.
    int rows = 0;
    for (const auto& f : findings) {
        rows += f.what.contains(QStringLiteral("beside row")) ? 1 : 0;
        EXPECT_TRUE(f.what.contains(QStringLiteral("beside row")) || f.what.contains(QStringLiteral("outside the band of its bar")))
            << f.what.toStdString();
    }
    EXPECT_GT(rows, 0);
}

// Each legend drawn where its page places it, on its ground, with colour boxes of the page's
// width and its entries in the page's order: read from the chart's drawn items and pixels.
TEST_F(FundamentalsHostsAgainstSimulator, LegendsDrawnWhereAndAsTheirPagesDeclareThem) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund && roles.convertibleBond);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code, roles.convertibleBond->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);

    const QColor pageGround(0xFA, 0xFA, 0xFA), floatGround(0xEB, 0xEB, 0xEB);
    struct Case {
        const sim::SampleSecurity* security;
        const char* form;
        int module;
        const char* list;  // filled once the page has its data
        int clickRow;      // a click on this row's first cell opens the chart's float; -1: none
        const char* chart;
        Qt::Alignment side;       // where the legend lies beside the plot area
        QColor ground;            // under the entries; invalid: not checked
        int boxWidth;             // the colour boxes' width; 0: not checked
        bool holdersInRankOrder;  // plain labels, the first holder first and "其他" last
    };
    const Case cases[] = {
        {sample_.Find("600000", 1), "TStockFrm", 2, "tlTop10Holder", -1, "chrTop10InTotal", Qt::AlignLeft, {}, 0, true},
        {sample_.Find("600000", 1), "TStockFrm", 7, "TLProfits", 0, "chrQuarter", Qt::AlignBottom, floatGround, 0,
         false},
        {roles.fund, "TFundFrm", 41, "tlTop10Holder", -1, "chrTop10InTotal", Qt::AlignLeft, pageGround, 20, true},
        {roles.fund, "TFundFrm", 47, "TLInfo", -1, "chrPercent", Qt::AlignRight, pageGround, 10, false},
        {roles.fund, "TFundFrm", 45, "TLInfo", -1, "LineChart", Qt::AlignTop, {}, 0, false},
        {roles.fund, "TFundFrm", 45, "TLInfo", 0, "chrTrend", Qt::AlignTop, {}, 0, false},
        {roles.fund, "TFundFrm", 34, "TLIndustry", 0, "chrTrend", Qt::AlignTop, {}, 0, false},
        {roles.convertibleBond, "TDebt_ZZForm", 88, "TLDetail", -1, "Chart", Qt::AlignRight, pageGround, 10, false},
    };
    const Case* shown = nullptr;
    for (const Case& c : cases) {
        ASSERT_NE(c.security, nullptr);
        SCOPED_TRACE(c.security->code + " " + std::to_string(c.module) + " " + c.chart);
        // A page shown again would fetch its data anew and close its float.
        if (!shown || shown->security != c.security || shown->module != c.module)
            f10->GoToModule(static_cast<std::uint8_t>(c.module), c.security->InnerCode());
        shown = &c;
        QWidget* form = FilledForm(*f10, c.form, c.list);
        ASSERT_NE(form, nullptr);
        if (c.clickRow >= 0) ClickCell(*form, c.list, c.clickRow, 0);
        SettleCharts();
        auto* view = VisibleChild<QChartView>(form, c.chart);
        ASSERT_NE(view, nullptr);
        const auto findings = drawncheck::ChartFindings(form);  // nothing over the title or the axes
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        const auto entries = drawncheck::DrawnLegendEntries(*view);
        ASSERT_FALSE(entries.empty());
        const QRectF plot = view->mapFromScene(view->chart()->plotArea()).boundingRect();
        const QImage picture = view->grab().toImage();
        for (const drawncheck::TDrawnLegendEntry& entry : entries) {
            SCOPED_TRACE(entry.text.toStdString());
            ASSERT_FALSE(entry.box.isNull());
            const QRectF whole = entry.rect | entry.box;
            if (c.side == Qt::AlignLeft) EXPECT_LE(whole.right(), plot.left() + 1);
            if (c.side == Qt::AlignRight) EXPECT_GE(whole.left(), plot.right() - 1);
            if (c.side == Qt::AlignTop) EXPECT_LE(whole.bottom(), plot.top() + 1);
            if (c.side == Qt::AlignBottom) EXPECT_GE(whole.top(), plot.bottom() - 1);
            if (c.boxWidth > 0) EXPECT_NEAR(entry.box.width(), c.boxWidth, 1.5);
            // Just right of the text lies the legend's ground.
            const QPoint beside(static_cast<int>(entry.rect.right()) + 4, static_cast<int>(entry.rect.center().y()));
            if (c.ground.isValid())
                EXPECT_EQ(picture.pixelColor(beside).name().toStdString(), c.ground.name().toStdString());
        }
        if (c.holdersInRankOrder) {
            QStringList drawn;
            for (const auto& entry : entries) drawn << entry.text;
            auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
            ASSERT_NE(pie, nullptr);
            QStringList labels;
            for (const QPieSlice* slice : pie->slices()) labels.prepend(slice->label());
            EXPECT_EQ(drawn, labels);
            EXPECT_EQ(drawn.value(0).right(1), QStringLiteral("1"));
            EXPECT_EQ(drawn.value(drawn.size() - 1), QStringLiteral("其他"));
        }
        Save(view->grab().toImage(),
             "legend-" + c.security->code + "-" + std::to_string(c.module) + "-" + c.chart + ".png");
    }
}

// The pies whose pages mark their slices: each slice's part of the pie drawn beside it, two
// decimals at most ("##0.##%"), the marks apart from each other and inside the chart.
TEST_F(FundamentalsHostsAgainstSimulator, MarkedPiesDrawEachSlicesPartOfThePie) {
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    const sim::SampleSecurity* share = sample_.Find("600000", 1);
    ASSERT_NE(share, nullptr);
    struct Case {
        int module;
        const char* list;       // filled once the page has its data
        const char* clickList;  // a click on its cell opens the pie's float; none: the pie is on the page
        int row, column;
        const char* chart;
    };
    const Case cases[] = {
        {6, "TLFunds", nullptr, 0, 0, "chrPercent"},
        {15, "TLylzk", "TLzczk", 0, 1, "chrNow"},  // 股东权益比: its share of the whole, and its history
    };
    const auto part = [](double percent) {
        QString text = QString::number(percent, 'f', 2);
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
        return text + '%';
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        f10->GoToModule(static_cast<std::uint8_t>(c.module), share->InnerCode());
        QWidget* form = FilledForm(*f10, "TStockFrm", c.list);
        ASSERT_NE(form, nullptr);
        if (c.clickList) ASSERT_NE(OpenFloatChart(*form, c.clickList, c.row, c.column, c.chart), nullptr);
        SettleCharts();
        auto* view = VisibleChild<QChartView>(form, c.chart);
        ASSERT_NE(view, nullptr);
        auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
        ASSERT_TRUE(pie && pie->count() > 0);
        QStringList parts;
        const QPieSlice* largest = pie->slices().front();
        for (const QPieSlice* slice : pie->slices()) {
            parts << part(slice->percentage() * 100);
            if (slice->value() > largest->value()) largest = slice;
        }
        const QStringList drawn = drawncheck::DrawnPlotTexts(*view);
        EXPECT_TRUE(drawn.contains(part(largest->percentage() * 100))) << drawn.join(", ").toStdString();
        if (pie->count() <= 2) EXPECT_EQ(drawn.size(), pie->count()) << drawn.join(", ").toStdString();
        for (const QString& mark : drawn) EXPECT_TRUE(parts.contains(mark)) << mark.toStdString();
        const auto findings = drawncheck::ChartFindings(form);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        Save(view->grab().toImage(), std::string("marks-") + c.chart + ".png");
    }
}

// The floats' value axes in their pages' pictures: the parts of the net assets ("#,##0.###%")
// and the growth lines ("#,##0%") each with its "%".
TEST_F(FundamentalsHostsAgainstSimulator, TrendFloatsLabelTheirValueAxesAsPercent) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    struct Case {
        int module;
        const char* list;  // a click on its first row's name opens the float
        const char* chart;
    };
    const Case cases[] = {
        {45, "TLInfo", "chrProportion"},
        {45, "TLInfo", "chrTrend"},
        {34, "TLIndustry", "chrProportion"},
        {34, "TLIndustry", "chrTrend"},
    };
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " " + c.chart);
        // A page shown again would fetch its data anew and close its float.
        if (std::exchange(shown, c.module) != c.module)
            f10->GoToModule(static_cast<std::uint8_t>(c.module), roles.fund->InnerCode());
        QWidget* form = FilledForm(*f10, "TFundFrm", c.list);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(OpenFloatChart(*form, c.list, 0, 0, c.chart), nullptr);
        SettleCharts();
        QChartView* view = VisibleChild<QChartView>(form, c.chart);
        ASSERT_NE(view, nullptr);
        const QStringList ticks = drawncheck::DrawnLeftTexts(*view);
        ASSERT_GE(ticks.size(), 2) << ticks.join(", ").toStdString();
        for (const QString& tick : ticks) EXPECT_TRUE(tick.endsWith('%')) << ticks.join(", ").toStdString();
    }
}

// The net value and premium trends draw the series of the pressed period: under "周" one point a
// week, under "月" one a month; the dates under the line span those weeks or months and end at
// the newest net value the fund has published (the weeks) or at the last month end (the months),
// no week drawn past it.
TEST_F(FundamentalsHostsAgainstSimulator, TheNetValueTrendsDrawOnePointAWeekOrAMonthAsPressed) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    struct Case {
        int module;
        const char* list;
        const char* button;
        int points;
        int fewestDays, mostDays;  // from the oldest date drawn to the newest
        bool weeks;
    };
    const Case cases[] = {
        {44, "TLNetValue", "WeekBtn", 12, 7 * 9, 7 * 12, true},
        {44, "TLNetValue", "MonthBtn", 6, 28 * 4, 31 * 5, false},
        {54, "TLPremium", "WeekBtn", 12, 7 * 9, 7 * 12, true},
        {54, "TLPremium", "MonthBtn", 6, 28 * 4, 31 * 5, false},
    };
    const QDate today = QDate::fromString(QString::number(sample_.TradeDate()), "yyyyMMdd");
    const auto shownDate = [](std::uint32_t date) { return QDate::fromString(QString::number(date), "yyyyMMdd").toString("yyyy-MM-dd"); };
    const QString lastNetValue = shownDate(sim::SampleNewestNetValue(*roles.fund, sample_.TradeDate()).value().date);
    const QString lastMonthEnd = shownDate(sim::SampleLatestNetValues(*roles.fund, sample_.TradeDate(), 1).front().date);
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " " + c.button);
        // A page shown again would fetch its trend anew.
        if (std::exchange(shown, c.module) != c.module)
            f10->GoToModule(static_cast<std::uint8_t>(c.module), roles.fund->InnerCode());
        QWidget* form = FilledForm(*f10, "TFundFrm", c.list);
        ASSERT_NE(form, nullptr);
        auto* chart = VisibleChild<QChartView>(form, "LineChart");
        auto* button = VisibleChild<QAbstractButton>(form, c.button);
        ASSERT_TRUE(chart && button);
        const auto drawnPoints = [&] {
            const auto series = chart->chart()->series();
            auto* line = series.isEmpty() ? nullptr : qobject_cast<QLineSeries*>(series.front());
            return line ? line->count() : 0;
        };
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return drawnPoints() > 0; }, 30000));
        QTest::mouseClick(button, Qt::LeftButton);
        SettleCharts();
        EXPECT_EQ(drawnPoints(), c.points);
        const QStringList dates = DrawnDates(*chart);
        ASSERT_GE(dates.size(), 2) << drawncheck::DrawnBottomTexts(*chart).join(", ").toStdString();
        const QDate oldest = QDate::fromString(dates.front(), "yyyy-MM-dd"), newest = QDate::fromString(dates.back(), "yyyy-MM-dd");
        EXPECT_GE(oldest.daysTo(newest), c.fewestDays) << dates.join(", ").toStdString();
        EXPECT_LE(oldest.daysTo(newest), c.mostDays) << dates.join(", ").toStdString();
        EXPECT_LT(newest, today);
        EXPECT_EQ(dates.back().toStdString(), (c.weeks ? lastNetValue : lastMonthEnd).toStdString()) << dates.join(", ").toStdString();
    }
}

// The points of a chart's line `series`, left to right, and the values of its first bar set.
std::vector<double> DrawnLine(const QChartView& chart, int series) {
    auto* line = qobject_cast<QLineSeries*>(chart.chart()->series().value(series));
    if (!line) return {};
    QList<QPointF> points = line->points();
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    std::vector<double> values;
    for (QPointF p : points) values.push_back(p.y());
    return values;
}
std::vector<double> DrawnBars(const QChartView& chart) {
    for (QAbstractSeries* s : chart.chart()->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s); bars && !bars->barSets().isEmpty()) {
            std::vector<double> values;
            for (int i = 0; i < bars->barSets().front()->count(); ++i) values.push_back(bars->barSets().front()->at(i));
            return values;
        }
    return {};
}

// The stock class's float of the allocation page: its bars the class's share at each report, its
// lines the change of that share and of the Shanghai composite's close from the oldest report on.
TEST_F(FundamentalsHostsAgainstSimulator, TheAllocationFloatDrawsTheClassesShareAndTheCompositeOverItsReports) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(45, roles.fund->InnerCode());
    QWidget* form = FilledForm(*f10, "TFundFrm", "TLInfo");
    ASSERT_NE(form, nullptr);
    ASSERT_NE(OpenFloatChart(*form, "TLInfo", 0, 0, "chrTrend"), nullptr);
    SettleCharts();
    auto* bars = VisibleChild<QChartView>(form, "chrProportion");
    auto* lines = VisibleChild<QChartView>(form, "chrTrend");
    ASSERT_TRUE(bars && lines);
    const std::vector<double> shares = DrawnBars(*bars);
    const QStringList months = drawncheck::DrawnBottomTexts(*bars);
    ASSERT_GE(shares.size(), 2u);
    ASSERT_EQ(static_cast<std::size_t>(months.size()), shares.size()) << months.join(", ").toStdString();

    // The composite's close at the end of each month drawn, as its own day bars have it.
    const sim::SampleSecurity* composite = sample_.Find("000001", 1);
    ASSERT_NE(composite, nullptr);
    const auto days = sim::MarketDay(sample_).DayBars(*composite);
    std::vector<double> closes;
    for (const QString& month : months) {
        const int yyyymm = QString(month).remove('.').toInt();
        double close = 0;
        for (const auto& day : days)
            if (day.date / 100 <= yyyymm) close = std::round(day.close * 100) / 100;
        closes.push_back(close);
    }
    const auto growth = [](const std::vector<double>& values) {
        std::vector<double> out;
        for (double v : values) out.push_back((v - values.front()) / values.front() * 100);
        return out;
    };
    const std::vector<double> expected[] = {growth(shares), growth(closes)};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "share" : "composite");
        const std::vector<double> drawn = DrawnLine(*lines, s);
        ASSERT_EQ(drawn.size(), shares.size());
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](double v) { return std::abs(v) > 0.1; }));
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], expected[s][i], 0.01) << months[static_cast<qsizetype>(i)].toStdString();
    }
}

// Each industry's float draws the reports that list the industry: no bar of nothing, no growth
// line falling to -100 % at a report without it.
TEST_F(FundamentalsHostsAgainstSimulator, TheIndustryFloatsDrawOnlyTheReportsThatHoldTheIndustry) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(34, roles.fund->InnerCode());
    QWidget* form = FilledForm(*f10, "TFundFrm", "TLIndustry");
    ASSERT_NE(form, nullptr);
    ASSERT_NE(OpenFloatChart(*form, "TLIndustry", 0, 0, "chrTrend"), nullptr);
    auto* list = VisibleChild<QTreeWidget>(form, "TLIndustry");
    ASSERT_NE(list, nullptr);
    int drawn = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        SCOPED_TRACE(list->topLevelItem(row)->text(0).toStdString());
        ClickCell(*form, "TLIndustry", row, 0);
        SettleCharts();
        auto* bars = VisibleChild<QChartView>(form, "chrProportion");
        auto* lines = VisibleChild<QChartView>(form, "chrTrend");
        ASSERT_TRUE(bars && lines);
        const std::vector<double> shares = DrawnBars(*bars);
        ASSERT_FALSE(shares.empty());
        for (double share : shares) EXPECT_GT(share, 0) << drawncheck::DrawnBottomTexts(*bars).join(", ").toStdString();
        for (double growth : DrawnLine(*lines, 1)) EXPECT_GT(growth, -99.0) << drawncheck::DrawnBottomTexts(*lines).join(", ").toStdString();
        drawn += shares.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);  // some industry with a history to draw
}

// Net values as wide as a real market's: the bars' figures and the value axis in their pictures
// ("#0.####", "#,##0.####元"), never in scientific notation.
TEST_F(FundamentalsHostsAgainstSimulator, WideNetValuesShowInTheirPicturesNotInScientificNotation) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code});
    const std::string code = roles.fund->code;
    const std::filesystem::path folder = root_ / "web" / "Fund" / "JJJZ" / code;
    const std::int32_t tradeDate = sample_.TradeDate();
    const std::uint32_t year = static_cast<std::uint32_t>(tradeDate / 10000);
    sim::F10FileWriter years(23, 0);
    years.Body().U32(1);
    years.Body().U16(1);
    years.Body().U32(year);
    years.Save(folder / (code + "_DateList.F10"));
    sim::F10FileWriter values(23, 32);
    values.Body().I32(tradeDate);
    values.Body().U8(0);
    values.Body().U16(0);
    const float unit[] = {7828978.5f, 5998540.5f, 4213307.5f};
    values.Body().U16(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        values.Body().U32(year * 10000 + (10 - i) * 100 + 28);
        values.Body().F32(unit[i]);
        values.Body().F32(unit[i] + 1.5f);
    }
    values.Save(folder / (code + "_" + std::to_string(year) + ".F10"));
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(44, roles.fund->InnerCode());
    QWidget* form = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil(
        [&] {
            form = f10->Panel()->findChild<QWidget*>("TFundFrm");
            auto* list = form && form->isVisible() ? VisibleChild<QTreeWidget>(form, "TLNetValue") : nullptr;
            return list && list->topLevelItemCount() == 3;
        },
        30000));
    SettleCharts();
    QChartView* bars = VisibleChild<QChartView>(form, "chrHistory");
    ASSERT_NE(bars, nullptr);
    const auto findings = drawncheck::ChartFindings(form);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    const QStringList texts = SceneTexts(*bars);
    // In the four decimals of the list beside the bars.
    EXPECT_TRUE(texts.contains(QStringLiteral("7828978.5000"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("5998540.5000"))) << texts.join(" | ").toStdString();
    const QRegularExpression axis(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]{1,4})?元$"));
    int axisLabels = 0;
    for (const QString& text : drawncheck::DrawnBottomTexts(*bars)) axisLabels += axis.match(text).hasMatch() ? 1 : 0;
    EXPECT_GE(axisLabels, 1) << drawncheck::DrawnBottomTexts(*bars).join(" | ").toStdString();
}

// With market-wide figures the related parties' names fill their field (the share's page and the
// convertible bond's): each name wraps in its column, the columns keep their widths so that every
// one of them stands inside the viewer's page box, and a row is as tall as its text.
TEST_F(FundamentalsHostsAgainstSimulator, RelatedTradesWrapLongPartyNamesInTheirColumn) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_NE(roles.convertibleBond, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600005", roles.convertibleBond->code}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    program_->MainWindow()->resize(1280, 960);  // a viewer wider than the pages as designed
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10, "600005"), nullptr);
    const struct {
        const sim::SampleSecurity* security;
        const char* form;
        std::uint8_t module;
    } pages[] = {{sample_.Find("600005", 1), "TStockFrm", 11}, {roles.convertibleBond, "TDebt_ZZForm", 103}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.form);
        f10->GoToModule(page.module, page.security->InnerCode());
        QWidget* form = nullptr;
        QTreeWidget* list = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            form = VisibleChild<QWidget>(f10->Panel(), page.form);
            list = form ? VisibleChild<QTreeWidget>(form, "TLDetail") : nullptr;
            return list && list->topLevelItemCount() > 0 && !list->topLevelItem(0)->text(1).isEmpty();
        }, 30000));
        QTest::qWait(0);
        const auto findings = drawncheck::DrawnFindings(list);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        // Every column inside the page box as the viewer shows it, nothing to scroll sideways to.
        QAbstractScrollArea* box = nullptr;
        for (QWidget* w = list->parentWidget(); w && !box; w = w->parentWidget()) box = qobject_cast<QAbstractScrollArea*>(w);
        ASSERT_NE(box, nullptr);
        const int last = list->columnCount() - 1;
        const QPoint right = list->viewport()->mapTo(box->viewport(),
                                                     QPoint(list->header()->sectionViewportPosition(last) + list->columnWidth(last), 0));
        EXPECT_LE(right.x(), box->viewport()->width()) << "the last column ends at " << right.x() << " in a box of "
                                                        << box->viewport()->width();
        // Each row as tall as its tallest cell's text at its column's width: a long name on
        // several lines, a row of short texts on one.
        const QFontMetrics metrics(list->font());
        bool wrapped = false;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            int text = 0;
            for (int c = 0; c <= last; ++c) {
                const QRect box = metrics.boundingRect(QRect(0, 0, list->columnWidth(c) - 8, 1 << 20),
                                                       Qt::TextWordWrap | Qt::AlignCenter, row->text(c));
                text = std::max(text, box.height());
            }
            const int height = list->visualItemRect(row).height();
            wrapped = wrapped || text > metrics.lineSpacing() * 3 / 2;
            EXPECT_GE(height, text) << "row " << r << ": " << row->text(1).toStdString();
            EXPECT_LE(height, std::max(20, text + 8)) << "row " << r << ": " << row->text(1).toStdString();
        }
        EXPECT_TRUE(wrapped) << "a long name wraps";
        // The amounts on one line and the columns out to the list's right edge: the bond's page
        // as the share's.
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            EXPECT_LE(metrics.horizontalAdvance(list->topLevelItem(r)->text(4)) + 8, list->columnWidth(4))
                << "row " << r << ": " << list->topLevelItem(r)->text(4).toStdString();
        EXPECT_GE(list->header()->sectionViewportPosition(last) + list->columnWidth(last), list->viewport()->width() - 1)
            << "the columns stop short of the list's edge";
    }
}

// Every row of a list that wraps long texts is as tall as its tallest text at its column's width as
// the list has it, no taller: with market-wide texts on each page that wraps them, as the page
// opens and again once the list's width has changed (its rows laid out anew, none kept at the
// height of its first fill).
TEST_F(FundamentalsHostsAgainstSimulator, WrappedRowsFollowTheWidthOfTheirColumns) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund && roles.convertibleBond);
    sim::WriteSampleF10Files(sample_, root_ / "web", {roles.fund->code, roles.convertibleBond->code},
                             sim::SampleFigures::MarketWide);
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK", &f10), nullptr);
    const struct {
        const sim::SampleSecurity* security;
        const char* form;
        std::uint8_t module;
        const char* list;
    } pages[] = {
        {roles.fund, "TFundFrm", 40, "TLDetail"},                 // 基金份额结构
        {roles.fund, "TFundFrm", 42, "TLInfo"},                   // 基金发起人
        {roles.fund, "TFundFrm", 36, "TLDetail"},                 // 基金首次发行
        {roles.fund, "TFundFrm", 37, "TLDetail"},                 // 基金扩募
        {roles.fund, "TFundFrm", 30, "TLDetail"},                 // 基金管理公司概况
        {roles.fund, "TFundFrm", 55, "TLDetail"},                 // 基金托管人
        {roles.convertibleBond, "TDebt_ZZForm", 88, "TLDetail"},  // 份额变动
    };
    const auto rowsFollowTheirTexts = [](QTreeWidget& list, const char* at) {
        SCOPED_TRACE(at);
        const QFontMetrics metrics(list.font());
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list.topLevelItem(r);
            int text = 0;
            for (int c = 0; c < list.columnCount(); ++c) {
                if (list.isColumnHidden(c)) continue;
                text = std::max(
                    text,
                    metrics.boundingRect(QRect(0, 0, list.columnWidth(c) - 8, 1 << 20), Qt::TextWordWrap, row->text(c))
                        .height());
            }
            const int height = list.visualItemRect(row).height();
            EXPECT_GE(height, text) << "row " << r << ": " << row->text(0).toStdString();
            EXPECT_LE(height, std::max(20, text + 6)) << "row " << r << ": " << row->text(0).toStdString();
        }
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(std::to_string(page.module));
        f10->GoToModule(page.module, page.security->InnerCode());
        QTreeWidget* list = nullptr;
        ASSERT_TRUE(shelltest::ProcessUntil(
            [&] {
                QWidget* form = VisibleChild<QWidget>(f10->Panel(), page.form);
                list = form ? VisibleChild<QTreeWidget>(form, page.list) : nullptr;
                return list && list->topLevelItemCount() > 0 && !list->topLevelItem(0)->text(1).isEmpty();
            },
            30000));
        QTest::qWait(0);
        rowsFollowTheirTexts(*list, "opened");
        // Wider, narrower, then back: the rows follow each width.
        const int width = list->width();
        for (const auto& [to, at] :
             {std::pair{width * 3 / 2, "widened"}, std::pair{width * 2 / 3, "narrowed"}, std::pair{width, "back"}}) {
            list->setFixedWidth(to);
            QTest::qWait(0);
            rowsFollowTheirTexts(*list, at);
        }
    }
}

// The first holder clicked after the fund's top-holders page opens shows its other funds at once:
// one row per holding the served report gives it, each drawn with its code and name. A double
// click on the money-market fund among them, whose tree lists no top holders, opens its start
// page, as typing its code over the page does.
TEST_F(FundamentalsHostsAgainstSimulator, AHoldersOtherFundsShowAtTheFirstClickAndOpenAPageOfTheirTree) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_TRUE(roles.fund && roles.moneyFund);
    const std::string code = roles.fund->code;
    sim::WriteSampleF10Files(sample_, root_ / "web", {code, roles.moneyFund->code});
    const std::filesystem::path folder = root_ / "web" / "Fund" / "SDCY" / code;
    const auto content = [](const std::filesystem::path& file) {
        const std::string packed = ReadFile(file);
        platform::Bytes bytes;
        EXPECT_TRUE(f10::UnpackF10(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), bytes)) << file;
        return bytes;
    };
    f10::TF10DateListRec dates;
    f10::TFundSDCYFile::LoadDateList(content(folder / (code + "_DateList.F10")), dates);
    ASSERT_FALSE(dates.Dates.empty());
    f10::TTop10HolderDataRec served;
    f10::TFundSDCYFile::LoadTop10Holders(content(folder / (code + "_" + std::to_string(dates.Dates.front()) + ".F10")), served);
    int holder = -1;
    for (std::size_t i = 0; i < served.Holders.size() && holder < 0; ++i)
        if (!served.Holders[i].Others.empty()) holder = static_cast<int>(i);
    ASSERT_GE(holder, 0) << "a holder of other funds";

    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    QWidget* fund = OpenForm(*roles.fund, "TFundFrm", "btnFundJJGK", &f10);
    ASSERT_NE(fund, nullptr);
    ClickTree(*fund, "基金十大持有人");
    QTreeWidget* holders = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        holders = VisibleChild<QTreeWidget>(fund, "tlTop10Holder");
        return holders && holders->topLevelItemCount() == static_cast<int>(served.Holders.size());
    }, 30000));
    QTest::qWait(0);
    QAbstractScrollArea* box = nullptr;
    for (QWidget* w = holders->parentWidget(); w && !box; w = w->parentWidget()) box = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(box, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(box);
    ASSERT_NE(scroll, nullptr);
    QTreeWidgetItem* row = holders->topLevelItem(holder);
    scroll->ensureWidgetVisible(holders);
    holders->scrollToItem(row);
    QTest::qWait(0);
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {}, holders->visualRect(holders->model()->index(holder, 2)).center());
    QTreeWidget* others = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return (others = VisibleChild<QTreeWidget>(fund, "TLOther")) != nullptr; }, 30000));
    QTest::qWait(0);
    scroll->ensureWidgetVisible(others);
    QTest::qWait(0);
    const auto& held = served.Holders[static_cast<std::size_t>(holder)].Others;
    ASSERT_EQ(others->topLevelItemCount(), static_cast<int>(held.size()));
    for (int r = 0; r < others->topLevelItemCount(); ++r) {
        SCOPED_TRACE(r);
        QTreeWidgetItem* other = others->topLevelItem(r);
        EXPECT_TRUE(others->viewport()->rect().contains(others->visualItemRect(other))) << "the row shows whole";
        EXPECT_EQ(other->text(3).toStdString(), f10::FormatAmount(held[static_cast<std::size_t>(r)].Shares, 0));
        for (int column : {1, 2, 3}) EXPECT_FALSE(DrawnBlank(*fund, *others, r, column)) << "column " << column;
    }

    int money = -1;
    for (int r = 0; r < others->topLevelItemCount(); ++r)
        if (others->topLevelItem(r)->text(1) == QString::fromStdString(roles.moneyFund->code)) money = r;
    ASSERT_GE(money, 0) << "the holder holds the money-market fund";
    const QPoint at = others->visualItemRect(others->topLevelItem(money)).center();
    QTest::mouseClick(others->viewport(), Qt::LeftButton, {}, at);  // a double click follows a press
    QTest::mouseDClick(others->viewport(), Qt::LeftButton, {}, at);
    // The money fund's tree (its yield listed), its start page shown.
    const auto listed = [&](const char* caption) {
        auto* tree = fund ? fund->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>() : nullptr;
        return tree && !tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    EXPECT_TRUE(shelltest::ProcessUntil([&] {
        fund = VisibleChild<QWidget>(f10->Panel(), "TFundFrm");
        return fund && listed("货币基金每万份收益") && VisibleChild<QAbstractButton>(fund, "btnFundJJGK");
    }, 30000));
    ASSERT_NE(fund, nullptr);
    EXPECT_FALSE(listed("基金十大持有人"));
    EXPECT_EQ(VisibleChild<QTreeWidget>(fund, "tlTop10Holder"), nullptr);
}

// A trend run over the share's four quarter ends whose server has lost three of their reports:
// the view shows the one the cache holds and names the three that did not come.
TEST_F(FundamentalsHostsAgainstSimulator, ATrendRunNamesTheReportsThatDidNotCome) {
    StartAndLogIn();
    QWidget* stock = OpenStockForm();
    ASSERT_NE(stock, nullptr);
    auto* trendButton = stock->findChild<QAbstractButton*>("btnTrend");
    ASSERT_NE(trendButton, nullptr);
    ClickTree(*stock, "利润及利润分配表");
    const auto reportFile = [](std::uint32_t date) { return "600000_" + std::to_string(date) + ".F10"; };
    std::uint32_t shown = 0;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        auto* combo = VisibleChild<QComboBox>(stock, "comboDateList");
        shown = combo ? combo->currentData().toUInt() : 0;
        return shown != 0 && trendButton->isEnabled() &&
               std::filesystem::exists(common::F10CacheFile(common::F10RelativePath("Stock/LRFP2", "600000", reportFile(shown))));
    }, 30000));
    const std::vector<std::uint32_t> quarters = sim::SampleF10ReportDates(sample_);
    ASSERT_NE(std::find(quarters.begin(), quarters.end(), shown), quarters.end());
    QStringList lost;
    for (std::uint32_t date : quarters) {
        if (date == shown) continue;
        std::filesystem::remove(root_ / "web" / "Stock" / "LRFP2" / "600000" / reportFile(date));
        lost << QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
    }
    ASSERT_EQ(lost.size(), 3);
    const std::uint32_t firstYear = *std::min_element(quarters.begin(), quarters.end()) / 10000;
    const std::uint32_t lastYear = *std::max_element(quarters.begin(), quarters.end()) / 10000;

    QString told;
    bool toldWhole = false, viewed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* view = QApplication::activeModalWidget();
        if (viewed || !view || view->objectName() != "TTrendViewStockFrm") return;
        viewed = true;
        if (auto* note = VisibleChild<QLabel>(view, "lblMissing")) {
            told = note->text();
            toldWhole = drawncheck::DrawnFindings(note).empty();
        }
        view->close();
    });
    poll.start(20);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
        for (auto [name, year] : {std::pair{"comboBeginDate", firstYear}, std::pair{"comboEndDate", lastYear}}) {
            auto* combo = dialog->findChild<QComboBox*>(name);
            const int at = combo ? combo->findText(QString::number(year) + QStringLiteral("年")) : -1;
            if (at < 0) return dialog->close(), void();
            combo->setCurrentIndex(at);
            emit combo->activated(at);
        }
        auto* tree = dialog->findChild<QTreeWidget*>("CheckTreeContent");
        for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
            if ((*it)->flags() & Qt::ItemIsUserCheckable) {
                (*it)->setCheckState(0, Qt::Checked);
                break;
            }
        auto* start = dialog->findChild<QPushButton*>("btnTrend");
        auto* close = dialog->findChild<QPushButton*>("btnClose");
        if (start && close && start->isEnabled()) {
            QTest::mouseClick(start, Qt::LeftButton);
            ran = shelltest::ProcessUntil([&] { return viewed && close->isEnabled(); }, 60000);
        }
        dialog->close();
    });
    QTest::mouseClick(trendButton, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(told.contains(QString::fromStdString(sample_.Find("600000", 1)->name))) << told.toStdString();
    for (const QString& date : lost) EXPECT_TRUE(told.contains(date)) << date.toStdString() << " in " << told.toStdString();
    EXPECT_FALSE(told.contains(QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(shown)))))
        << told.toStdString();
    EXPECT_TRUE(toldWhole);
}

}  // namespace

namespace {

// What the charts mean, with the sample's normal figures and with figures as wide as a real
// market's: every chart page the demo reaches, with what the user opens on it.
class ChartMeanings : public FundamentalsHostsAgainstSimulator, public testing::WithParamInterface<sim::SampleFigures> {
protected:
    struct TPage {
        const char* what;
        const sim::SampleSecurity* sim::F10SampleRoles::*role;  // null: `code` in the Shanghai market
        const char* code;
        const char* form;
        int module;
        const char* list;  // filled once the page shows its data
        std::vector<const char*> buttons;  // pressed in turn: another period, the other bars
        const char* clickList = nullptr;   // a cell of it opens a float with the chart `floatChart`
        int row = 0, column = 0;
        const char* floatChart = nullptr;
    };

    // Opens each page and lets `check` look at it after every step the user takes on it.
    void Walk(const std::vector<TPage>& pages, const std::function<void(const TPage&, QWidget& form)>& check) {
        const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
        std::vector<std::string> codes;
        for (const TPage& page : pages) codes.push_back(Security(roles, page)->code);
        sim::WriteSampleF10Files(sample_, root_ / "web", codes, GetParam());
        StartAndLogIn();
        TF10ChildForm* f10 = nullptr;
        ASSERT_NE(OpenStockForm(&f10), nullptr);
        for (const TPage& page : pages) {
            const sim::SampleSecurity* security = Security(roles, page);
            SCOPED_TRACE(std::string(page.what) + " of " + security->code);
            f10->GoToModule(static_cast<std::uint8_t>(page.module), security->InnerCode());
            QWidget* form = FilledForm(*f10, page.form, page.list);
            ASSERT_NE(form, nullptr);
            SettleCharts();
            check(page, *form);
            for (const char* text : page.buttons) {
                SCOPED_TRACE(text);
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                    if (b->isVisible() && (b->text() == QString::fromUtf8(text) || b->objectName() == QLatin1String(text))) button = b;
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                SettleCharts();
                check(page, *form);
            }
            if (page.clickList) {
                ASSERT_NE(OpenFloatChart(*form, page.clickList, page.row, page.column, page.floatChart), nullptr);
                SettleCharts();
                check(page, *form);
            }
        }
    }
    const sim::SampleSecurity* Security(const sim::F10SampleRoles& roles, const TPage& page) const {
        return page.role ? roles.*page.role : sample_.Find(page.code, 1);
    }
};

// The chart check's findings of one kind, one per line.
QString FindingsAbout(QWidget& form, const QStringList& kinds) {
    QStringList lines;
    for (const drawncheck::TChartFinding& f : drawncheck::ChartFindings(&form))
        for (const QString& kind : kinds)
            if (f.what.contains(kind)) {
                lines << f.where + ": " + f.what;
                break;
            }
    return lines.join('\n');
}

// Every value axis labels the values at its gridlines, in steps its picture writes exactly, over
// a range that holds every value drawn; a rate axis that starts at 0 labels it.
TEST_P(ChartMeanings, ValueAxesLabelTheValuesAtTheirGridlines) {
    using R = sim::F10SampleRoles;
    const std::vector<TPage> pages = {
        {"资产配置及调整", &R::fund, nullptr, "TFundFrm", 45, "TLInfo", {}, "TLInfo", 0, 0, "chrTrend"},
        {"基金净值", &R::fund, nullptr, "TFundFrm", 44, "TLNetValue", {"LJJZbtn"}},
        {"基金升贴水", &R::fund, nullptr, "TFundFrm", 54, "TLPremium", {}},
        {"货币基金每万份收益", &R::moneyFund, nullptr, "TFundFrm", 43, "TLIncome", {}},
        {"股本结构", nullptr, "600000", "TStockFrm", 3, "TLChange", {}},
        {"业绩状况", nullptr, "600000", "TStockFrm", 7, "TLProfits", {"三季报", "全部"}},
        // Losses only, and a small profit among large ones: the axis tight around the bars.
        {"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"全部"}},
        {"业绩状况", nullptr, "110002", "TDebt_ZZForm", 92, "TLProfits", {"全部"}},
    };
    Walk(pages, [](const TPage& page, QWidget& form) {
        EXPECT_EQ(FindingsAbout(form, {"value label", "labelled range", "no value label"}).toStdString(), "");
        if (page.module != 45) return;
        // The chart's link at its bottom right lies on none of its labels.
        auto* lines = VisibleChild<QChartView>(&form, "LineChart");
        auto* link = VisibleChild<QLabel>(&form, "Label3");
        if (lines && link)
            EXPECT_FALSE(link->geometry().intersects(lines->geometry()))
                << "link " << link->geometry().y() << " .. " << link->geometry().bottom() << ", chart to " << lines->geometry().bottom();
        // The growth lines start together at the base, 0 %, labelled where they start.
        for (const char* name : {"LineChart", "chrTrend"})
            if (auto* view = VisibleChild<QChartView>(&form, name))
                EXPECT_TRUE(drawncheck::DrawnLeftTexts(*view).contains("0%"))
                    << name << ": " << drawncheck::DrawnLeftTexts(*view).join(", ").toStdString();
    });
}

// The bars' figures read whole where a person sees them: beyond the bar's end, or inside it in a
// colour that shows, never under a bar, cut, or over another bar or text.
TEST_P(ChartMeanings, BarFiguresReadWholeWhereTheyCanBeSeen) {
    using R = sim::F10SampleRoles;
    const std::vector<TPage> pages = {
        {"业绩状况", nullptr, "600000", "TStockFrm", 7, "TLProfits", {"三季报", "全部"}},
        {"业绩状况", nullptr, "110002", "TDebt_ZZForm", 92, "TLProfits", {"三季报", "全部"}},
        {"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"全部"}},
        {"业绩状况", nullptr, "110001", "TDebt_ZZForm", 92, "TLProfits", {"全部"}},
        {"基金升贴水", &R::fund, nullptr, "TFundFrm", 54, "TLPremium", {}},
        {"基金净值", &R::fund, nullptr, "TFundFrm", 44, "TLNetValue", {"LJJZbtn"}},
        {"货币基金每万份收益", &R::moneyFund, nullptr, "TFundFrm", 43, "TLIncome", {"LJJZbtn"}},
        {"股本结构", nullptr, "600000", "TStockFrm", 3, "TLChange", {}},
    };
    Walk(pages, [](const TPage& page, QWidget& form) {
        // A loaded machine may draw the page's charts a little after its list: the figures are
        // waited for before they are judged.
        const auto figures = [&] {
            int drawn = 0;
            for (QChartView* view : form.findChildren<QChartView*>())
                if (view->isVisible()) drawn += static_cast<int>(drawncheck::DrawnPlotTexts(*view).size());
            return drawn;
        };
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return figures() > 0; }, 30000)) << "no figure drawn";
        EXPECT_EQ(FindingsAbout(form, {"figure", "value labels", "cut by the plot area", "reaches out of the chart"}).toStdString(), "");
        // The sample's earnings of 2025 are missing ("-" in the list): no bar and no figure "0" for them.
        if (page.module == 7 || page.module == 92)
            if (auto* earnings = VisibleChild<QChartView>(&form, "chrEarning"))
                EXPECT_FALSE(drawncheck::DrawnPlotTexts(*earnings).contains("0"))
                    << drawncheck::DrawnPlotTexts(*earnings).join(", ").toStdString();
    });
}

// The earnings' bars write the figures their rows in the table beside show: one number, two places.
TEST_P(ChartMeanings, TheEarningsFiguresAreTheTablesFigures) {
    const std::vector<TPage> pages = {
        {"业绩状况", nullptr, "600000", "TStockFrm", 7, "TLProfits", {"中报", "年报", "全部"}},
        {"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"中报", "全部"}},
        {"业绩状况", nullptr, "110001", "TDebt_ZZForm", 92, "TLProfits", {"全部"}},
    };
    Walk(pages, [](const TPage&, QWidget& form) {
        auto* table = VisibleChild<QTreeWidget>(&form, "TLProfits");
        auto* earnings = VisibleChild<QChartView>(&form, "chrEarning");
        ASSERT_NE(table, nullptr);
        ASSERT_NE(earnings, nullptr);
        const auto number = [](QString text) { return text.remove(',').toDouble(); };
        std::vector<double> rows, figures;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            if (const QString text = table->topLevelItem(i)->text(1); !text.isEmpty() && text != "-") rows.push_back(number(text));
        for (const QString& text : drawncheck::DrawnPlotTexts(*earnings)) figures.push_back(number(text));
        std::sort(rows.begin(), rows.end());
        std::sort(figures.begin(), figures.end());
        const auto list = [](const std::vector<double>& values) {
            std::string out;
            for (double v : values) out += QString::number(v, 'f', 2).toStdString() + " ";
            return out;
        };
        EXPECT_EQ(list(figures), list(rows));
    });
}

// The indicators' tall float: each of its three years labelled under its bar, as each label fits;
// the results' bars each beside its report date.
TEST_P(ChartMeanings, EveryCategoryWhoseLabelFitsHasIt) {
    const std::vector<TPage> pages = {
        {"重要财务指标", nullptr, "600000", "TStockFrm", 15, "TLylzk", {}, "TLzczk", 0, 1, "chrHistory"},
        {"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"全部"}},
        {"业绩状况", nullptr, "110001", "TDebt_ZZForm", 92, "TLProfits", {}},
    };
    Walk(pages, [](const TPage& page, QWidget& form) {
        EXPECT_EQ(FindingsAbout(form, {"categor"}).toStdString(), "");
        auto* view = page.floatChart ? VisibleChild<QChartView>(&form, page.floatChart) : nullptr;
        if (!view) return;
        const QStringList years = drawncheck::DrawnBottomTexts(*view).filter(QRegularExpression("^[0-9]{4}年$"));
        EXPECT_EQ(years.size(), 3) << drawncheck::DrawnBottomTexts(*view).join(", ").toStdString();
    });
}

// The results' figures stand beyond their bars' ends, the value axis leaving them the room: none
// is written inside its bar, in the annual reports' two bars as in all periods' eleven.
TEST_P(ChartMeanings, TheResultsFiguresStandBeyondTheirBars) {
    const std::vector<TPage> pages = {
        {"业绩状况", nullptr, "600000", "TStockFrm", 7, "TLProfits", {"年报", "全部"}},
        {"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"全部"}},
    };
    Walk(pages, [](const TPage&, QWidget& form) {
        for (const char* name : {"chrEarning", "chrProfits"}) {
            SCOPED_TRACE(name);
            auto* view = VisibleChild<QChartView>(&form, name);
            ASSERT_NE(view, nullptr);
            QChart& chart = *view->chart();
            ASSERT_FALSE(chart.series().isEmpty());
            // The figures the chart draws carry "mark" and their value (data keys 0 and 1); those
            // written inside their bars.
            const auto inside = [&](int& figures) {
                QStringList found;
                figures = 0;
                QAbstractSeries* bars = chart.series().front();
                for (QGraphicsItem* item : view->scene()->items()) {
                    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    if (!text || !text->isVisible() || text->data(0).toString() != "mark") continue;
                    ++figures;
                    const double value = text->data(1).toDouble();
                    const double end = chart.mapToPosition(QPointF(value, 0), bars).x();
                    const QRectF drawn = text->sceneBoundingRect();
                    if (value >= 0 ? drawn.left() < end : drawn.right() > end) found << text->toPlainText();
                }
                return found;
            };
            // A loaded machine may lay the figures out a little after the chart shows.
            int figures = 0;
            shelltest::ProcessUntil([&] { return inside(figures).isEmpty() && figures > 0; }, 30000);
            EXPECT_EQ(inside(figures).join(", ").toStdString(), "") << "figures inside their bars";
            EXPECT_GT(figures, 0);
        }
    });
}

// The results' bars have no outline: a loss's green bar shows no edge in the profits' red.
TEST_P(ChartMeanings, TheResultsBarsHaveNoOutline) {
    const std::vector<TPage> pages = {{"业绩状况", nullptr, "600005", "TStockFrm", 7, "TLProfits", {"全部"}}};
    Walk(pages, [](const TPage&, QWidget& form) {
        const auto green = [](QRgb p) { return std::abs(qRed(p) - 16) <= 8 && std::abs(qGreen(p) - 159) <= 12 && qBlue(p) <= 10; };
        const auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; };
        int lossPixels = 0, redEdges = 0;
        for (const char* name : {"chrEarning", "chrProfits"}) {
            auto* view = VisibleChild<QChartView>(&form, name);
            ASSERT_NE(view, nullptr) << name;
            const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 1; y + 1 < image.height(); ++y)
                for (int x = 1; x + 1 < image.width(); ++x) {
                    if (!green(image.pixel(x, y))) continue;
                    ++lossPixels;
                    for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                        if (red(image.pixel(x + d.x(), y + d.y()))) ++redEdges;
                }
        }
        EXPECT_GT(lossPixels, 0) << "the sample's losses draw green bars";
        EXPECT_EQ(redEdges, 0);
    });
}

// Each pie draws its foot, a line of text under it.
TEST_P(ChartMeanings, EveryPieDrawsItsFootUnderIt) {
    using R = sim::F10SampleRoles;
    const std::vector<TPage> pages = {
        {"大股东", nullptr, "600000", "TStockFrm", 2, "tlTop10Holder", {}},
        {"大流通股东", nullptr, "600000", "TStockFrm", 5, "tlTop10Holder", {}},
        {"基金十大持有人", &R::fund, nullptr, "TFundFrm", 41, "tlTop10Holder", {}},
    };
    Walk(pages, [](const TPage&, QWidget& form) {
        EXPECT_EQ(FindingsAbout(form, {"foot"}).toStdString(), "");
        QStringList feet;
        for (QChartView* view : form.findChildren<QChartView*>()) {
            if (!view->isVisible() || !qobject_cast<QPieSeries*>(view->chart()->series().value(0))) continue;
            const QRectF plot = view->mapFromScene(view->chart()->plotArea()).boundingRect();
            for (const QString& text : drawncheck::DrawnBottomTexts(*view)) feet << text;
            EXPECT_GT(plot.height(), 60) << view->objectName().toStdString() << ": the pie keeps its room";
        }
        EXPECT_EQ(feet.size(), 2) << feet.join(", ").toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Figures, ChartMeanings, testing::Values(sim::SampleFigures::Normal, sim::SampleFigures::MarketWide),
                         [](const testing::TestParamInfo<sim::SampleFigures>& info) {
                             return info.param == sim::SampleFigures::Normal ? std::string("Normal") : std::string("MarketWide");
                         });

// A fund's history float on the fund holdings page, opened from a holding's cell with
// market-wide names: the whole float on its page and shown by the page's scroll box, its caption
// whole; and the seat pie's legend in its page's type, the long seat names wrapped.
TEST_F(FundamentalsHostsAgainstSimulator, MarketWideFloatsAndLegendsShowWholeInTheirPagesType) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_NE(roles.fund, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000", roles.fund->code}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);

    f10->GoToModule(6, sample_.Find("600000", 1)->InnerCode());
    QWidget* form = FilledForm(*f10, "TStockFrm", "TLFunds");
    ASSERT_NE(form, nullptr);
    SettleCharts();
    auto* funds = VisibleChild<QTreeWidget>(form, "TLFunds");
    ASSERT_NE(funds, nullptr);
    const QString fund = funds->topLevelItem(0)->text(1);
    ASSERT_TRUE(fund.contains(QStringLiteral("环球"))) << fund.toStdString();
    auto* pageBefore = form->findChild<QWidget*>("pnlHistory")->parentWidget();
    const int heightBefore = pageBefore->height();
    QWidget* panel = nullptr;
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        if ((panel = VisibleChild<QWidget>(form, "pnlHistory"))) return true;
        ClickCell(*form, "TLFunds", 0, 2);
        return false;
    }, 30000));
    SettleCharts();
    QWidget* page = panel->parentWidget();
    EXPECT_TRUE(page->rect().contains(panel->geometry()))
        << "page " << page->width() << " x " << page->height() << ", float at " << panel->geometry().x() << ", "
        << panel->geometry().y() << " " << panel->width() << " x " << panel->height();
    auto* caption = VisibleChild<QLabel>(panel, "pnlTop");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("[") + fund + QStringLiteral("]对[")));
    EXPECT_TRUE(caption->text().endsWith(QStringLiteral("]历史持仓变化图")));
    const auto findings = drawncheck::DrawnFindings(page);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    // What the scroll box shows holds the whole float, its close bar too.
    auto* scroll = qobject_cast<QScrollArea*>(form->findChild<QWidget*>("ScrollBox"));
    ASSERT_NE(scroll, nullptr);
    const QRect shown(panel->mapTo(scroll->viewport(), QPoint(0, 0)), panel->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << "viewport " << scroll->viewport()->width() << " x " << scroll->viewport()->height() << ", float from "
        << shown.left() << ", " << shown.top() << " to " << shown.right() << ", " << shown.bottom();
    // Closed, the float leaves the page as tall as its list again.
    auto* close = VisibleChild<QWidget>(panel, "RzPanel13");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget()->height(), heightBefore);

    f10->GoToModule(47, roles.fund->InnerCode());
    form = FilledForm(*f10, "TFundFrm", "TLInfo");
    ASSERT_NE(form, nullptr);
    SettleCharts();
    auto* pie = VisibleChild<QChartView>(form, "chrPercent");
    ASSERT_NE(pie, nullptr);
    int entries = 0;
    for (QGraphicsItem* item : pie->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->data(0).toString() != QStringLiteral("legend")) continue;
        ++entries;
        EXPECT_EQ(text->font().pixelSize(), 12) << text->toPlainText().toStdString();
    }
    EXPECT_GT(entries, 0);
    const auto legendFindings = drawncheck::ChartFindings(form);
    EXPECT_TRUE(legendFindings.empty()) << drawncheck::FindingsText(legendFindings).toStdString();

    // The company's charts: "元" at the left, the blanks kept, then the kind of fund.
    f10->GoToModule(31, roles.fund->InnerCode());
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        form = f10->Panel()->findChild<QWidget*>("TFundFrm");
        auto* title = form ? VisibleChild<QLabel>(form, "pnlLineTitle") : nullptr;
        if (!title || title->text().isEmpty()) return false;
        // The trend lines fill after the caption: wait for the closed-end line's points.
        auto* chart = VisibleChild<QChartView>(form, "ChartFB");
        if (!chart || chart->chart()->series().isEmpty()) return false;
        const auto* series = qobject_cast<const QLineSeries*>(chart->chart()->series().front());
        return series && series->count() > 0;
    }, 30000));
    SettleCharts();
    for (const auto& [name, kind] : {std::pair{"ChartFB", "封闭式基金"}, std::pair{"ChartKF", "开放式基金"}}) {
        SCOPED_TRACE(name);
        auto* chart = VisibleChild<QChartView>(form, name);
        ASSERT_NE(chart, nullptr);
        const QGraphicsTextItem* title = nullptr;
        for (QGraphicsItem* item : chart->items())
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                text && text->isVisible() && text->toPlainText().startsWith(QStringLiteral("元")))
                title = text;
        ASSERT_NE(title, nullptr) << "no title starting with 元";
        EXPECT_EQ(title->toPlainText(), QStringLiteral("元") + QString(88, ' ') + QString::fromUtf8(kind));
        const QRectF drawn = chart->mapFromScene(title->sceneBoundingRect()).boundingRect();
        EXPECT_LT(drawn.left(), 10) << "the title starts at the chart's left";
    }
    // In 元 as the title says: the closed-end line's points are the unit net values of the company's
    // one closed-end fund, those its 基金净值 lists: its newest and the last six month ends.
    auto* closedEnd = VisibleChild<QChartView>(form, "ChartFB");
    ASSERT_NE(closedEnd, nullptr);
    ASSERT_EQ(closedEnd->chart()->series().size(), 1);
    const auto* line = qobject_cast<const QLineSeries*>(closedEnd->chart()->series().front());
    ASSERT_NE(line, nullptr);
    auto values = sim::SampleLatestNetValues(*roles.fund, sample_.TradeDate(), 6);
    if (const auto newest = sim::SampleNewestNetValue(*roles.fund, sample_.TradeDate()); newest && newest->date > values.front().date)
        values.insert(values.begin(), *newest);
    ASSERT_EQ(line->count(), static_cast<int>(values.size()));
    for (const sim::SampleNetValue& v : values) {
        const auto points = line->points();
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const QPointF& p) { return std::abs(p.y() - v.unit) < 1e-4; }))
            << v.date << " " << v.unit;
    }
}

// The premium page's trend chart: its title "元", 23 blanks, then the name, the blanks kept, so that
// on the screen the unit stands that far left of the whole name and the line is centred.
TEST_F(FundamentalsHostsAgainstSimulator, ThePremiumTrendTitleKeepsItsUnitApartFromTheName) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(sample_);
    ASSERT_NE(roles.fund, nullptr);
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000", roles.fund->code});
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(54, roles.fund->InnerCode());
    QWidget* form = FilledForm(*f10, "TFundFrm", "TLPremium");
    ASSERT_NE(form, nullptr);
    SettleCharts();
    auto* chart = VisibleChild<QChartView>(form, "LineChart");
    ASSERT_NE(chart, nullptr);
    const QImage image = chart->grab().toImage();
    const QFontMetrics metrics(chart->chart()->titleFont());
    const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 110; };
    int top = -1;  // the title is the highest thing drawn
    for (int y = 0; y < image.height() && top < 0; ++y)
        for (int x = 2; x < image.width() - 2 && top < 0; ++x)
            if (ink(x, y)) top = y;
    ASSERT_GE(top, 0);
    // The columns with ink in the title's rows, as runs [from, to].
    std::vector<std::pair<int, int>> runs;
    for (int x = 2; x < image.width() - 2; ++x) {
        bool any = false;
        for (int y = top; y < std::min(image.height(), top + metrics.height()) && !any; ++y) any = ink(x, y);
        if (!any) continue;
        if (!runs.empty() && x - runs.back().second <= metrics.horizontalAdvance(QLatin1Char(' ')))
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    ASSERT_EQ(runs.size(), 2u) << "the unit and the name, apart";
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    EXPECT_LE(runs[0].second - runs[0].first, metrics.horizontalAdvance(QStringLiteral("元")));
    EXPECT_GE(runs[1].first - runs[0].second, 20 * blank) << "the unit stands by the name";
    EXPECT_GE(runs[1].second - runs[1].first + 1, metrics.horizontalAdvance(QStringLiteral("基金净值与价格走势对比图")) * 9 / 10)
        << "the name is cut";
    EXPECT_NEAR((runs[0].first + runs[1].second) / 2.0, image.width() / 2.0, 3 * blank) << "the line is not centred";
}

// The holders' counts and average holdings of the last twelve reports: value labels with
// thousands separators, as every axis without a picture of its page has them.
TEST_F(FundamentalsHostsAgainstSimulator, TheHoldersLastReportsAxesGroupTheirThousands) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(2, sample_.Find("600000", 1)->InnerCode());
    QWidget* form = FilledForm(*f10, "TStockFrm", "tlTop10Holder");
    ASSERT_NE(form, nullptr);
    static const QRegularExpression ungrouped(QStringLiteral("[0-9]{4}"));
    int grouped = 0;
    for (const char* button : {"btnNumber", "btnAvg"}) {
        auto* press = VisibleChild<QAbstractButton>(form, button);
        ASSERT_NE(press, nullptr) << button;
        QTest::mouseClick(press, Qt::LeftButton);
        SettleCharts();
        QChartView* shown = nullptr;
        for (const char* name : {"chrLast12HolderCount", "chrLast12AvgCount"})
            if (auto* view = VisibleChild<QChartView>(form, name)) shown = view;
        ASSERT_NE(shown, nullptr) << button;
        QStringList labels;
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            labels = drawncheck::DrawnLeftTexts(*shown);
            return labels.size() > 1;
        }, 30000));
        EXPECT_TRUE(labels.filter(ungrouped).isEmpty()) << button << ": " << labels.join(", ").toStdString();
        grouped += static_cast<int>(labels.filter(QStringLiteral(",")).size());
    }
    EXPECT_GT(grouped, 0) << "no label in the thousands";
}

// Each indicator's float reads its report's figure as the cell that opened it does, however
// large the figure.
TEST_F(FundamentalsHostsAgainstSimulator, TheIndicatorFloatReadsEachFigureAsItsCell) {
    sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}, sim::SampleFigures::MarketWide);
    StartAndLogIn();
    TF10ChildForm* f10 = nullptr;
    ASSERT_NE(OpenStockForm(&f10), nullptr);
    f10->GoToModule(15, sample_.Find("600000", 1)->InnerCode());
    QWidget* form = FilledForm(*f10, "TStockFrm", "TLylzk");
    ASSERT_NE(form, nullptr);
    int compared = 0;
    for (const char* name : {"TLylzk", "TLczfx", "TLzyyw", "TLglnl", "TLxjl", "TLzczk"}) {
        auto* list = VisibleChild<QTreeWidget>(form, name);
        ASSERT_NE(list, nullptr) << name;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            for (const int column : {1, 3}) {
                const QString cell = list->topLevelItem(row)->text(column);
                if (cell.isEmpty() || cell == "-") continue;
                list->scrollToItem(list->topLevelItem(row));
                ClickCell(*form, name, row, column);
                SettleCharts();
                auto* history = VisibleChild<QTreeWidget>(form, "TLHis");
                if (!history || history->topLevelItemCount() == 0) continue;  // a cell without history
                EXPECT_EQ(history->topLevelItem(0)->text(1).toStdString(), cell.toStdString())
                    << name << " row " << row << " column " << column;
                ++compared;
            }
    }
    EXPECT_GT(compared, 10);
}

}  // namespace
