// The price table in the program started as main() starts it, against the simulated servers:
// "61" and Enter shows the Shanghai A shares in the server's order by change, descending, and the
// view asks for its page again once per refresh period only while it is on screen. Screenshots
// of the quote and finance columns go to $VELMORA_PICTURES_DIR (default: the test's root folder).
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include "common/SetwellCenter.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/lists/pricetable/PriceTableWindow.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/HintwispPopup.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/PriceTableHandlers.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class PriceTableAgainstSimulator : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        qputenv("TMPDIR", temp_.path().toLocal8Bit());  // the single-instance lock of this test only
        cwd_ = std::filesystem::current_path();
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
        std::filesystem::current_path(cwd_);
        qunsetenv("TMPDIR");
        ShellTest::TearDown();
    }

    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        ASSERT_NE(program_->MainWindow(), nullptr);
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
    }
    QWidget* KeyTarget() const {
        TfrmMain& window = *program_->MainWindow();
        QMdiSubWindow* sub = window.MdiArea()->activeSubWindow();
        return sub && sub->widget() ? sub->widget() : static_cast<QWidget*>(&window);
    }
    // Types the text and takes the wizard's first row.
    void Type(const char* text) {
        QTest::keyClicks(KeyTarget(), text);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
    int BoardRequests() const {
        int count = 0;
        for (const sim::ReceivedPacket& packet : market_.Received())
            for (const sim::Request& request : packet.Requests) count += request.Type == kBoardQuotesRequestType;
        return count;
    }
    void Save(const QImage& image, const std::string& name) const {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        const std::filesystem::path dir = folder.isEmpty() ? root_ : std::filesystem::path(folder.toStdString());
        EXPECT_TRUE(image.save(QString::fromStdString((dir / name).string()))) << name;
    }

    QTemporaryDir temp_;
    std::filesystem::path cwd_;
    sim::SampleMarket sample_;
    sim::MarketServer market_;
    std::unique_ptr<sim::HttpSimServer> http_;
    TMainWindowPrompts prompts_{[] { return true; }, [](const QString&, const QString&) {},
                                [](const QString&, const QString&) { return false; }, [](const QString&, const QString&) {}};
    std::unique_ptr<TProgramStart> program_;
};

TEST_F(PriceTableAgainstSimulator, TypedSixtyOneShowsShanghaiASharesInTheServersOrderAndRefreshesWhileShown) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1024, 768);
    // The quote list exists from the start.
    auto* view = dynamic_cast<TfrmPriceTable*>(GetControlCenter()->View(cwtGrid));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        auto lock = hub.Tables().Lock();
        return hub.Tables().StockCount() > 0;
    }));

    Type("61");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGrid; }));
    EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget(), view);
    EXPECT_EQ(view->ListKind(), 0);
    EXPECT_EQ(view->Title(), QStringLiteral("上证A股报价列表"));

    // The server's own order of the board by change, descending.
    const sim::MarketDay day(sample_);
    TBoardSortRequest asked;
    BuildStockSortRequest({1, 2, 3, 0, 0, 50}, asked);
    const auto sorted = sim::BoardOrder(sim::PriceRowsOf(day), asked.board, asked.sortField, false);
    ASSERT_FALSE(sorted.empty());
    const int shown = std::min<int>(view->Table().VisibleRows(), static_cast<int>(sorted.size()));
    ASSERT_GT(shown, 5);
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return view->Table().Row(shown - 1).hasData;
    }, 8000));
    for (int i = 0; i < shown; ++i) {
        EXPECT_EQ(view->Table().Row(i).captions[1].toStdString(), sorted[std::size_t(i)].security->code) << i;
        EXPECT_EQ(view->Table().Row(i).captions[0], QString::number(i + 1));
    }
    EXPECT_EQ(view->Table().HeaderRow().captions[3], QStringLiteral("涨幅↓"));
    Save(view->grab().toImage(), "price-table-quotes.png");

    // The finance columns of the same list, built from the hub's tables; back to the quotes.
    view->ShowColumnSet(csFinance);
    EXPECT_EQ(view->Title(), QStringLiteral("上证A股财务列表"));
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        view->repaint();
        return view->Table().Row(shown - 1).hasData;
    }));
    EXPECT_EQ(view->Table().HeaderRow().captions[3], QStringLiteral("本年每股收益"));
    Save(view->grab().toImage(), "price-table-finance.png");
    int before = BoardRequests();
    view->ShowColumnSet(csQuote);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return BoardRequests() > before; }));

    // One request per refresh period while the list is on screen.
    before = BoardRequests();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> arrivals;
    while (arrivals.size() < 2 && clock.elapsed() < 12000) {
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return BoardRequests() > before; }, 8000));
        arrivals.push_back(clock.elapsed());
        EXPECT_EQ(BoardRequests(), before + 1);
        before = BoardRequests();
    }
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_GE(arrivals[1] - arrivals[0], 2900);

    // Another view on screen: no more pages.
    Type("600000");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return GetControlCenter()->CurrentView() == cwtGraph; }));
    const int stopped = BoardRequests();
    EXPECT_FALSE(shelltest::ProcessUntil([&] { return BoardRequests() > stopped; }, 3500));
}

}  // namespace
