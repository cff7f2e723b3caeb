// The research windows and download dialogs in the program started as main() starts it, offscreen,
// against the simulated market server and HTTP server on 127.0.0.1: the day-history download of
// 50 securities, the institution stock pool from the served XML list (with its picture), the
// private-placement window and the help archive through the command hub.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <zip.h>

#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/HistoryFiles.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/HistoryDownload.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/LoginDialog.h"
#include "quote/shell/PrivatePlacementWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/ResearchWindows.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleResearchFiles.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kSecurities = 50;

class ResearchAgainstSimulator : public shelltest::ShellTest {
protected:
    void SetUp() override {
        // Closing a form makes the root folder current: an earlier test's root may be gone.
        std::error_code error;
        cwd_ = fs::current_path(error);
        if (error) cwd_ = "/";
        ShellTest::SetUp();
        sim::WriteSampleResearchFiles(sample_, root_ / "web");
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        sim::RegisterMarketHandlers(market_, sample_);
        TDataCenterTimes times;
        times.LoginWait = 700ms;
        SetDataCenterTimes(times);
    }
    void TearDown() override {
        program_.reset();
        http_.reset();
        SetDataCenterTimes({});
        common::CreateSetwellCenterObject()->SetUserNumber(0);
        std::error_code error;
        fs::current_path(cwd_, error);
        ShellTest::TearDown();
    }

    // Starts the program configured for the simulated servers and logs in through its dialog.
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        ASSERT_NE(program_->MainWindow(), nullptr);
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        GetControlCenter()->Services().inform = [this](const QString&, const QString& text) { informed_ << text; };
    }

    fs::path cwd_;
    sim::SampleMarket sample_{sim::SampleMarketOptions{.securities = kSecurities}};
    sim::MarketServer market_;
    std::unique_ptr<sim::HttpSimServer> http_;
    QStringList informed_;
    TMainWindowPrompts prompts_{[] { return true; }, [this](const QString&, const QString& text) { informed_ << text; },
                                [](const QString&, const QString&) { return false; },
                                [](const QString&, const QString&) {}};
    std::unique_ptr<TProgramStart> program_;
};

TEST_F(ResearchAgainstSimulator, TheDayHistoryDownloadWritesTheHistoryOfEverySecurity) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    struct Seen {
        bool shown = false;
        QDate start, end;
        std::vector<int> progress;
        QStringList statuses;
        int total = 0;
        QString finalStatus;
    } seen;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TfrmDataMan*>(QApplication::activeModalWidget());
        if (!dialog || seen.shown) return;
        driver.stop();
        seen.shown = true;
        seen.start = dialog->StartDate()->date();
        seen.end = dialog->EndDate()->date();
        QObject::connect(dialog->Progress(), &QProgressBar::valueChanged, [&](int v) { seen.progress.push_back(v); });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.statuses.isEmpty() || seen.statuses.back() != dialog->Status()->text())
                seen.statuses << dialog->Status()->text();
        });
        watch.start(0);
        QTest::mouseClick(dialog->DownloadButton(), Qt::LeftButton);
        watch.stop();
        seen.total = dialog->Progress()->maximum();
        seen.finalStatus = dialog->Status()->text();
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    });
    driver.start();
    window.Action(QStringLiteral("actDownData"))->trigger();
    ASSERT_TRUE(seen.shown);

    // Nothing saved yet: one year back from the trading date, to the trading date.
    const QDate trade = DateOfYmd(sample_.TradeDate());
    EXPECT_EQ(seen.start, trade.addYears(-1));
    EXPECT_EQ(seen.end, trade);
    EXPECT_EQ(seen.finalStatus, QStringLiteral("下载完成"));
    EXPECT_EQ(seen.total, kSecurities + 1);  // the end lies after the last completed day
    // The progress moved security by security, then today's bars filled it.
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_EQ(seen.progress.back(), kSecurities + 1);
    for (std::size_t i = 1; i < seen.progress.size(); ++i) EXPECT_GE(seen.progress[i], seen.progress[i - 1]);
    EXPECT_GE(seen.progress.size(), static_cast<std::size_t>(kSecurities) / 2);
    EXPECT_TRUE(seen.statuses.contains(QStringLiteral("下载当天的K线")));
    EXPECT_EQ(TUserProfile().GetHistoryEndDate(), sample_.TradeDate());

    // Every security that is not left out has its day bars up to the trading date.
    const THistoryFiles files;
    int written = 0, skipped = 0;
    for (const sim::SampleSecurity& s : sample_.Securities()) {
        const common::TTickerbookItem item = s.ToItem();
        if (SkippedByHistoryDownload(item)) {
            ++skipped;
            continue;
        }
        EXPECT_TRUE(seen.statuses.contains(QStringLiteral("正在下载[%1]").arg(QString::fromStdString(s.code)))) << s.code;
        std::vector<THisData> bars;
        ASSERT_EQ(files.Read(1, item, bars), THistoryFiles::ReadResult::Read) << s.code;
        // A year of trading days, or those since its listing day for a share listed within the year.
        const std::int32_t listed = s.kind == common::kKindAShare && s.totalShares > 0 ? sim::SampleFirstIssueOf(sample_, s).listingDate : 0;
        if (listed > YmdOf(seen.start)) {
            EXPECT_EQ(bars.front().date % 100000000, listed) << s.code;  // a file's first bar may carry 10^8
        } else {
            ASSERT_GT(bars.size(), 200u) << s.code;
            EXPECT_GE(bars.front().date, YmdOf(seen.start)) << s.code;
        }
        EXPECT_EQ(bars.back().date, sample_.TradeDate()) << s.code;
        ++written;
    }
    EXPECT_GT(written, kSecurities / 2);
    EXPECT_GT(skipped, 0);
}

QImage RenderInstitutionChart(TfrmInstitutionStocks& window) {
    window.resize(799, 497);
    // The chart lays itself out in posted events.
    shelltest::ProcessUntil([] { return false; }, 200);
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int CountNear(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) < 24 && std::abs(p.green() - colour.green()) < 24 &&
                     std::abs(p.blue() - colour.blue()) < 24;
        }
    return count;
}

TEST_F(ResearchAgainstSimulator, TheInstitutionStockPoolFillsFromTheServedListAndKeepsItWhenADownloadFails) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    // The menu bar's entry "机构股票池" opens the pool.
    QAction* entry = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("机构股票池")) entry = action;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    TfrmInstitutionStocks& pool = window.Research().InstitutionStocks();
    ASSERT_TRUE(pool.isVisible());
    EXPECT_TRUE(pool.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !pool.Lists()[0].empty(); }));
    EXPECT_EQ(http_->RequestsFor("/InstStocks/InstStocks.xml").size(), 1u);
    EXPECT_TRUE(fs::exists(root_ / "Data" / "Temp" / "InstStocks.xml"));

    // Fifteen A shares of the sample in each list, ranked from 1.
    for (const auto& list : pool.Lists()) {
        ASSERT_EQ(list.size(), 15u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].rank, static_cast<int>(i) + 1);
            const sim::SampleSecurity* s = sample_.Find(list[i].code.toStdString(), 1);
            if (!s) s = sample_.Find(list[i].code.toStdString(), 2);
            ASSERT_NE(s, nullptr) << list[i].code.toStdString();
            EXPECT_EQ(list[i].name, QString::fromStdString(s->name));
        }
    }
    const auto& top = pool.Lists()[0];
    for (std::size_t i = 1; i < top.size(); ++i) EXPECT_GE(top[i - 1].totalValue, top[i].totalValue);

    // The chart of the first type (from the chart part): title, three series with their titles,
    // bars and labels.
    auto* view = qobject_cast<QChartView*>(pool.ChartWidget());
    ASSERT_NE(view, nullptr) << qPrintable(pool.ChartWidget()->property("text").toString());
    QChart& chart = *view->chart();
    EXPECT_EQ(chart.title(), QStringLiteral("机构重仓前15名"));
    ASSERT_EQ(chart.series().size(), 1);
    auto* series = qobject_cast<QBarSeries*>(chart.series()[0]);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 3);
    EXPECT_EQ(series->barSets()[0]->label(), QStringLiteral("机构持有总市值(单位：亿元)"));
    EXPECT_EQ(series->barSets()[1]->label(), QStringLiteral("机构家数(单位：家)"));
    EXPECT_EQ(series->barSets()[2]->label(), QStringLiteral("机构控盘度(单位：%)"));
    ASSERT_EQ(series->barSets()[0]->count(), 15);
    EXPECT_DOUBLE_EQ(series->barSets()[0]->at(0), top[0].totalValue / 10000);
    EXPECT_DOUBLE_EQ(series->barSets()[1]->at(0), top[0].instCount);
    EXPECT_FLOAT_EQ(static_cast<float>(series->barSets()[2]->at(0)), top[0].shareProp);
    // Value marks as whole numbers ("###0").
    const QStringList marks = pool.ValueMarks();
    ASSERT_EQ(marks.size(), 45);
    EXPECT_EQ(marks[0], QString::number(std::llround(top[0].totalValue / 10000)));
    EXPECT_EQ(marks[30], QString::number(std::llround(top[0].shareProp)));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->at(0), top[0].code + "<br>" + top[0].name);

    // What the user sees: yellow and orange bars under the title.
    const QImage image = RenderInstitutionChart(pool);
    EXPECT_GT(CountNear(image, QColor(Qt::yellow)), 500);
    EXPECT_GT(CountNear(image, QColor(0xff, 0x80, 0x00)), 40);
    // scripts/pictures.sh keeps the picture of the README.
    if (const QByteArray pictures = qgetenv("VELMORA_PICTURES_DIR"); !pictures.isEmpty())
        image.save(QString::fromLocal8Bit(pictures) + "/institution_stocks.png");

    // Switching the type draws another list without a download.
    pool.Types()->setCurrentIndex(2);
    EXPECT_EQ(chart.title(), QStringLiteral("机构建仓前15名"));
    EXPECT_EQ(qobject_cast<QBarSeries*>(chart.series()[0])->barSets()[0]->label(),
              QStringLiteral("机构建仓市值(单位：亿元)"));
    EXPECT_EQ(http_->RequestsFor("/InstStocks/InstStocks.xml").size(), 1u);

    // A failed download keeps the lists and the chart.
    const auto before = pool.Lists()[2];
    http_->NotFound("/InstStocks/InstStocks.xml");
    emit pool.RefreshLink()->linkActivated(QStringLiteral("refresh"));
    EXPECT_EQ(http_->RequestsFor("/InstStocks/InstStocks.xml").size(), 2u);
    ASSERT_EQ(pool.Lists()[2].size(), before.size());
    EXPECT_EQ(pool.Lists()[2][0].code, before[0].code);
    EXPECT_EQ(chart.title(), QStringLiteral("机构建仓前15名"));
    EXPECT_EQ(qobject_cast<QBarSeries*>(chart.series()[0])->barSets()[0]->count(), 15);
}

// A source with one stock list for the window, the rest of the program as it runs.
class OneStockSource : public IPrivatePlacementSource {
public:
    TPlacementLists LoadSaved() const override { return lists; }
    void RequestDownloads() override {}
    TPlacementLists Copy() const override { return lists; }
    void SetWindow(platform::WindowHandle) override {}
    TPlacementLists lists;
};

TEST_F(ResearchAgainstSimulator, PrivatePlacementShowsWhenOnlineAndAStockRowOpensItsFundamentals) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    window.Action(QStringLiteral("actPrivateInvest"))->trigger();
    TFrmPrivatePlacement& placement = window.Research().PrivatePlacement();
    EXPECT_TRUE(placement.isVisible());
    EXPECT_TRUE(placement.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(placement.CurrentPage(), TFrmPrivatePlacement::kHolderPage);
    placement.close();

    // A focused stock row makes the security current and opens fundamentals module 5 through
    // the command hub (its view is a stand-in until the fundamentals viewer comes).
    const sim::SampleSecurity* share = nullptr;
    for (const sim::SampleSecurity& s : sample_.Securities())
        if (s.kind == common::kKindAShare && s.market == 1) share = &s;
    ASSERT_NE(share, nullptr);
    OneStockSource source;
    source.lists.stocks = {{"", 0, {{share->code, share->nameGb, 100, 1, 1}}}};
    TControlCenter& center = *GetControlCenter();
    TFrmPrivatePlacement stocks(source, ProgramPlacementActions(*GetDataCenter(), center));
    stocks.ShowStocks();
    stocks.StockList()->setCurrentItem(stocks.StockList()->topLevelItem(0));
    EXPECT_EQ(GetDataCenter()->Browse().CurrentSecurity(), share->InnerCode());
    EXPECT_EQ(center.CurrentView(), cwtStockInfo);

    // Logged out: a message instead of the window.
    center.Logout();
    informed_.clear();
    window.Action(QStringLiteral("actPrivateInvest"))->trigger();
    EXPECT_EQ(informed_, QStringList{QStringLiteral("请先登录服务器")});
}

TEST_F(ResearchAgainstSimulator, TheHelpArchiveComesThroughTheFileDownloadDialog) {
    for (const auto& [name, entry] : {std::pair<std::string, std::string>{"Good.zip", "Help.chm"}, {"Evil.zip", "../x.chm"}}) {
        fs::create_directories(root_ / "web" / "Soft");
        int error = 0;
        zip_t* archive = zip_open((root_ / "web" / "Soft" / name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        static const char content[] = "help";
        zip_file_add(archive, entry.c_str(), zip_source_buffer(archive, content, 4, 0), 0);
        ASSERT_EQ(zip_close(archive), 0);
    }
    StartAndLogIn();
    TControlCenter& center = *GetControlCenter();
    const fs::path target = root_ / "help" / "ZorvL2.ZIP";
    center.DownloadHelpArchive(target.string(), "帮助文件", http_->Url("/Soft/Good.zip"));
    EXPECT_TRUE(fs::exists(root_ / "help" / "Help.chm"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(informed_.isEmpty());

    center.DownloadHelpArchive(target.string(), "帮助文件", http_->Url("/Soft/Evil.zip"));
    EXPECT_FALSE(fs::exists(root_ / "x.chm"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(informed_, QStringList{QStringLiteral("帮助文件下载失败，请重新下载")});
}

}  // namespace
