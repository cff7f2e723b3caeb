// The program started as main() starts it, offscreen, against peers that misbehave: a data server
// in front of the simulated one that misbehaves for the files of one page (an endless reply is cut
// at what a file of its kind can be, a page whose files trickle keeps no other page waiting, a
// date list that came as garbage is fetched again by 刷新, a workbook run that got not one report
// writes nothing), and a desktop whose opener fails on the workbook an export wrote or on its
// folder (the user is told where it went).
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "platform/ProcessStart.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/LoopbackServer.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// A data server in front of the simulated one: requests for files below `folder` get a reply that
// misbehaves, every other request goes to the simulator. What it sends is bounded in bytes and in
// time, and it stops with the test.
class MisbehavingDataServer {
public:
    enum class TReply {
        Endless,  // 64 KiB chunks for ever (up to kMostSent)
        Trickle,  // a 5,000-byte file at 600 bytes a second, just above the client's speed floor
        Garbage,  // a whole reply whose 512 bytes are no file
    };
    struct TServed {
        std::string path;
        std::uint64_t sent = 0;     // body bytes the connection took
        bool clientClosed = false;  // the client ended it, not the server's own bound
    };
    static constexpr std::uint64_t kMostSent = std::uint64_t{64} << 20;

    MisbehavingDataServer(std::uint16_t simulator, std::string folder, TReply reply)
        : simulator_(simulator), folder_(std::move(folder)), reply_(reply),
          server_([this](int fd) { Serve(fd); }) {}

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/"; }
    // The paths asked for, in the order the requests arrived.
    std::vector<std::string> Arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    std::size_t ArrivalsBelow(const std::string& folder) const {
        std::size_t count = 0;
        for (const std::string& path : Arrivals()) count += path.starts_with(folder);
        return count;
    }
    // The misbehaving replies that have ended.
    std::vector<TServed> Served() const {
        std::lock_guard lock(mutex_);
        return served_;
    }
    // From now on every request goes to the simulator.
    void Behave() { behaving_ = true; }

private:
    void Serve(int fd) {
        std::string head;
        if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 16384, head)) return;
        std::istringstream line(head);
        std::string method, path;
        line >> method >> path;
        {
            std::lock_guard lock(mutex_);
            arrivals_.push_back(path);
        }
        if (behaving_ || !path.starts_with(folder_)) {
            const int simulator = testsupport::ConnectLoopback(simulator_);
            if (simulator < 0) return;
            if (testsupport::SendAll(simulator, head)) testsupport::Relay(fd, simulator);
            ::close(simulator);
            return;
        }
        // A small send buffer: what the connection took is close to what the client read.
        const int buffer = 64 * 1024;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        TServed served{path};
        switch (reply_) {
            case TReply::Endless: served.clientClosed = SendEndless(fd, served.sent); break;
            case TReply::Trickle: served.clientClosed = Trickle(fd, served.sent); break;
            case TReply::Garbage: served.clientClosed = SendGarbage(fd, served.sent); break;
        }
        std::lock_guard lock(mutex_);
        served_.push_back(served);
    }

    // True when the client ended the reply before the server's bound.
    static bool SendEndless(int fd, std::uint64_t& sent) {
        if (!testsupport::SendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
            return true;
        const std::string chunk = "10000\r\n" + std::string(65536, 'x') + "\r\n";
        while (sent < kMostSent) {
            if (!testsupport::SendAll(fd, chunk)) return true;
            sent += 65536;
        }
        return false;
    }
    static bool SendGarbage(int fd, std::uint64_t& sent) {
        std::string body(512, '\0');
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 37 + 11);
        if (!testsupport::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 512\r\nConnection: close\r\n\r\n" + body))
            return true;
        sent = body.size();
        return false;
    }
    static bool Trickle(int fd, std::uint64_t& sent) {
        constexpr std::uint64_t kSize = 5000;
        if (!testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kSize) + "\r\n\r\n"))
            return true;
        const auto end = std::chrono::steady_clock::now() + 150s;
        while (sent < kSize && std::chrono::steady_clock::now() < end) {
            // 60 bytes every 100 ms; the client closing (or the server stopping) ends the wait.
            pollfd watched{fd, POLLRDHUP, 0};
            if (::poll(&watched, 1, 100) != 0) return true;
            if (!testsupport::SendAll(fd, std::string(60, 'x'))) return true;
            sent += 60;
        }
        return false;
    }

    const std::uint16_t simulator_;
    const std::string folder_;
    const TReply reply_;
    std::atomic<bool> behaving_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> arrivals_;
    std::vector<TServed> served_;
    testsupport::LoopbackServer server_;  // last: serves once everything above exists
};

// A desktop opener, a script in the folder first on the search path while this lives. The script
// writes its process id and argument to `log` ("<pid> <argument>" lines, each whole once there),
// then runs `script`; a new one replaces it.
class OpenerFirstOnPath {
public:
    explicit OpenerFirstOnPath(std::filesystem::path log) : bin_(shelltest::FirstOnPath()), log_(std::move(log)) {}
    ~OpenerFirstOnPath() {
        std::error_code error;
        std::filesystem::remove(bin_ / "xdg-open", error);
    }
    void Use(const std::string& script) const {
        std::filesystem::remove(log_);
        {
            std::ofstream out(bin_ / "xdg-open", std::ios::trunc);
            out << "#!/bin/sh\n{ cat '" << log_.string() << "' 2>/dev/null; echo \"$$ $1\"; } > '" << log_.string()
                << ".part'\nmv '" << log_.string() << ".part' '" << log_.string() << "'\n" << script;
        }
        std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    }
    // The arguments the opener was handed, once the runs that took them have ended.
    std::vector<std::string> Ended() const {
        std::vector<std::string> arguments;
        std::ifstream in(log_);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos || platform::ProcessRunning(std::stoll(line.substr(0, blank)))) return {};
            arguments.push_back(line.substr(blank + 1));
        }
        return arguments;
    }

private:
    const std::filesystem::path bin_;
    const std::filesystem::path log_;
};

// The resident and the peak memory of this process, in KiB.
long ProcStatusKb(const char* field) {
    std::istringstream status(shelltest::ProcText("/proc/self/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

class ProgramAgainstMisbehavingPeers : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    void WriteFiles() override { sim::WriteSampleF10Files(sample_, root_ / "web", {"600000"}); }

    // Logs in with the fundamentals files taken from `data` and opens the viewer on 600000 (F9):
    // its stock form once shown; nullptr when it does not come.
    QWidget* StartAndOpenStockForm(const MisbehavingDataServer& data) {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        {
            const std::filesystem::path file = root_ / "System" / "Setwell.ini";
            std::string text = ReadText(file);
            const std::string served = "F10URL=" + http_->Url("/") + "\n";
            const std::size_t at = text.find(served);
            if (at == std::string::npos) return nullptr;
            text.replace(at, served.size(), "F10URL=" + data.Url() + "\n");
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        }
        GetControlCenter()->SetLogoutWait(200ms);
        if (!PrepareLocalStore() || !shelltest::StartAndPressLogin(program_, prompts_) || !program_->MainWindow())
            return nullptr;
        if (!shelltest::ProcessUntil([] { return common::CreateSetwellCenterObject()->GetOnline(); }, 30000))
            return nullptr;
        const std::int64_t security = sample_.Find("600000", 1)->InnerCode();
        QTest::keyClicks(KeyTarget(), "600000");
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        if (!shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == security; }, 30000))
            return nullptr;
        QTest::keyClick(KeyTarget(), Qt::Key_F9);
        auto* f10 = dynamic_cast<TF10ChildForm*>(GetControlCenter()->View(cwtStockInfo));
        if (!f10) return nullptr;
        QWidget* form = nullptr;
        const bool shown = shelltest::ProcessUntil([&] {
            form = f10->Panel()->findChild<QWidget*>("TStockFrm");
            return form && form->isVisible() && form->findChild<QAbstractButton*>("btnGSGK");
        }, 30000);
        return shown ? form : nullptr;
    }
    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    template <class W>
    static W* Visible(const QWidget& parent, const char* name) {
        for (W* w : parent.findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // The balance sheet of 600000 on the server: the sample's dates and two more, of 2008 and
    // 2007, whose reports are there.
    void ServeTwoBalanceSheets() const {
        const std::filesystem::path folder = root_ / "web" / "Stock" / "ZCFZ2" / "600000";
        std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
        for (std::uint32_t date : {20081231u, 20071231u}) dates.push_back(date);
        sim::F10FileWriter list(20, 0);
        list.Body().U32(1);
        list.Body().U16(static_cast<std::uint16_t>(dates.size()));
        for (std::uint32_t date : dates) list.Body().U32(date);
        list.Save(folder / "600000_DateList.F10");
        for (std::uint32_t date : {20081231u, 20071231u})
            sim::SampleBalanceReport(date, 1, sim::StatementValues::Sample).Save(folder / ("600000_" + std::to_string(date) + ".F10"));
    }
    // An opener's end as one without a program for the file's type ends.
    static constexpr const char* kNoMethod = "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    // The workbooks written anywhere below the test's folder, oldest first.
    std::vector<std::filesystem::path> Workbooks() const {
        std::vector<std::filesystem::path> books;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.path().extension() == ".xlsx") books.push_back(entry.path());
        std::sort(books.begin(), books.end(), [](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
        });
        return books;
    }
    // Checks the all-types box of an analysis dialog and, where it has them, sets its year range
    // to the years of the sample's report dates.
    void ChooseAllOfTheSamplesYears(QWidget& dialog) const {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
        const std::vector<std::uint32_t> dates = sim::SampleF10ReportDates(sample_);
        const std::uint32_t first = *std::min_element(dates.begin(), dates.end()) / 10000;
        const std::uint32_t last = *std::max_element(dates.begin(), dates.end()) / 10000;
        for (auto [name, year] : {std::pair{"comboBeginDate", first}, std::pair{"comboEndDate", last}}) {
            auto* combo = dialog.findChild<QComboBox*>(name);
            const int at = combo ? combo->findText(QString::number(year) + QStringLiteral("年")) : -1;
            if (at < 0) continue;
            combo->setCurrentIndex(at);
            emit combo->activated(at);
        }
    }
    // The children of this process the system keeps as ended and not waited for.
    static std::vector<long> ZombieChildren() {
        std::vector<long> zombies;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string stat = shelltest::ProcText(entry.path() / "stat");
            // "pid (command) state ppid ...": the command may hold blanks and parentheses.
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(stat.substr(close + 1));
            char state = 0;
            long parent = 0;
            rest >> state >> parent;
            if (state == 'Z' && parent == ::getpid()) zombies.push_back(std::stol(name));
        }
        return zombies;
    }
    // The files of a module of 600000 in the cache.
    std::size_t Cached(const char* module) const {
        const std::filesystem::path folder = root_ / "Data" / "F10" / "Stock" / module / "600000";
        std::error_code error;
        std::size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
             it.increment(error))
            ++count;
        return count;
    }
};

// Every file of the holders page answered with an endless body: each is given up once it is larger
// than a file of its kind can be (a date list far sooner than the 64 MiB the server would send),
// the page shows its no-data picture and nothing is cached.
TEST_F(ProgramAgainstMisbehavingPeers, AnEndlessPageFileIsCutAtWhatItsKindCanBeAndShowsNoData) {
    const std::string folder = "/Stock/SDGD/600000/";
    MisbehavingDataServer data(http_->Port(), folder, MisbehavingDataServer::TReply::Endless);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    const long residentBefore = ProcStatusKb("VmRSS:");
    ClickTree(*stock, "大股东");
    // The page asks for its date list and its two side files at once; the one worker fetches them
    // in turn, so the no-data picture may show before the last of them has even been asked for.
    const std::vector<std::string> pageFiles = {folder + "600000_DateList.F10", folder + "600000_Last12.F10",
                                                folder + "600000_NewChange.F10"};
    const auto servedPaths = [&] {
        std::vector<std::string> paths;
        for (const auto& served : data.Served()) paths.push_back(served.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    // The page gives up every file it asked for, and says it has no data.
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        const std::vector<std::string> served = servedPaths();
        return std::includes(served.begin(), served.end(), pageFiles.begin(), pageFiles.end()) &&
               Visible<QWidget>(*stock, "pnlNoData");
    }, 120000)) << data.Served().size() << " of " << data.ArrivalsBelow(folder) << " replies ended";
    // Each asked for once: a file given up is not fetched again.
    std::vector<std::string> asked;
    for (const std::string& path : data.Arrivals())
        if (path.starts_with(folder)) asked.push_back(path);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, pageFiles);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return Visible<QWidget>(*stock, "pnlNoData") != nullptr; }));
    for (const auto& served : data.Served()) {
        SCOPED_TRACE(served.path);
        const std::uint64_t bound = f10::PageFileBound(served.path);
        // The client ended each reply, past its file's bound by no more than the bytes on their way.
        EXPECT_TRUE(served.clientClosed) << served.sent;
        EXPECT_LE(served.sent, bound + (std::uint64_t{8} << 20)) << bound;
        std::cout << served.path << ": " << served.sent << " bytes sent, bound " << bound << "\n";
    }
    std::cout << "resident " << residentBefore << " -> " << ProcStatusKb("VmRSS:") << " KiB, peak "
              << ProcStatusKb("VmHWM:") << " KiB\n";
    EXPECT_EQ(Cached("SDGD"), 0u);
}

// The tradable holders' files trickle in; the user leaves that page for the related companies,
// served normally. Those load at once: the left page's file in flight is given up and its other
// files are not fetched.
TEST_F(ProgramAgainstMisbehavingPeers, APageOpenedWhileAnotherPagesFilesTrickleLoadsWithoutWaitingForThem) {
    const std::string slow = "/Stock/LTGD/600000/";
    const std::string related = "/Stock/GLGS/600000/";
    MisbehavingDataServer data(http_->Port(), slow, MisbehavingDataServer::TReply::Trickle);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "大流通股东");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return data.ArrivalsBelow(slow) > 0; }, 30000));

    QElapsedTimer clicked;
    clicked.start();
    ClickTree(*stock, "关联公司");
    qint64 firstRequest = -1;
    const bool shown = shelltest::ProcessUntil([&] {
        if (firstRequest < 0 && data.ArrivalsBelow(related) > 0) firstRequest = clicked.elapsed();
        const QTreeWidget* list = Visible<QTreeWidget>(*stock, "TLList");
        return list && list->topLevelItemCount() > 0;
    }, 60000);
    std::cout << "the related companies' first request " << firstRequest << " ms after the click\n";
    ASSERT_TRUE(shown);
    // Nothing of the left page was asked for after its file in flight, before the page shown now.
    const std::vector<std::string> arrivals = data.Arrivals();
    std::size_t slowFirst = 0;
    for (const std::string& path : arrivals) {
        if (path.starts_with(related)) break;
        slowFirst += path.starts_with(slow);
    }
    EXPECT_EQ(slowFirst, 1u);
    const QComboBox* dates = Visible<QComboBox>(*stock, "comboDateList");
    if (!dates) dates = Visible<QComboBox>(*stock, "ComboDateList");
    ASSERT_NE(dates, nullptr);
    EXPECT_NE(dates->currentText(), QStringLiteral("日期列表为空"));
}

// The desktop's opener, a script first on the search path: one that fails as an opener without a
// program for the file's type does, and one that opens it. The user is told where the exported
// workbook went exactly when no program opened it.
TEST_F(ProgramAgainstMisbehavingPeers, AnExportedWorkbookNoProgramOpensIsToldWhereItWent) {
    ServeTwoBalanceSheets();
    OpenerFirstOnPath opener(root_ / "opened.txt");

    MisbehavingDataServer data(http_->Port(), "/none/", MisbehavingDataServer::TReply::Endless);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    auto* exportButton = stock->findChild<QAbstractButton*>("btnExport");
    ASSERT_NE(exportButton, nullptr);
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return exportButton->isEnabled(); }, 30000));

    const struct {
        const char* name;
        const char* script;  // after the lines that log the opener's process id and argument
        bool told;
    } openers[] = {
        {"no program for the type", kNoMethod, true},
        {"a program opens it", "exit 0\n", false},
    };
    for (const auto& c : openers) {
        SCOPED_TRACE(c.name);
        opener.Use(c.script);
        bool ran = false;
        QString told;
        std::string handed;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != "TStockZCFZExportFrm") return;
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
            auto* run = dialog->findChild<QPushButton*>("btnExport");
            auto* close = dialog->findChild<QPushButton*>("btnClose");
            if (!run || !close || !run->isEnabled()) return;
            QTest::mouseClick(run, Qt::LeftButton);
            ran = shelltest::ProcessUntil([&] { return close->isEnabled(); }, 60000);
            // The opener has been handed the workbook and has ended.
            std::vector<std::string> ended;
            shelltest::ProcessUntil([&] { return !(ended = opener.Ended()).empty(); }, 30000);
            if (!ended.empty()) handed = ended.front();
            const auto message = [&] {
                for (QMessageBox* box : dialog->findChildren<QMessageBox*>("WrittenFileMessage"))
                    if (box->isVisible()) return box->text();
                return QString();
            };
            // Told: the message comes. Not told: none came by the time the opener's end is long known.
            shelltest::ProcessUntil([&] { return !(told = message()).isEmpty(); }, c.told ? 30000 : 2000);
            dialog->close();
        });
        QTest::mouseClick(exportButton, Qt::LeftButton);
        ASSERT_TRUE(ran);
        const std::vector<std::filesystem::path> books = Workbooks();
        ASSERT_FALSE(books.empty());
        const QString book = QFileInfo(QString::fromStdString(books.back().string())).canonicalFilePath();
        EXPECT_EQ(QFileInfo(QString::fromStdString(handed)).canonicalFilePath(), book);
        if (c.told) {
            ASSERT_TRUE(told.startsWith(QStringLiteral("数据已导出到文件："))) << told.toStdString();
            EXPECT_EQ(QFileInfo(told.section('\n', 1, 1)).canonicalFilePath(), book);
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        }
    }
}

// After an export no program opened, "打开所在文件夹" hands the workbook's folder to the desktop's
// opener and waits for it: when no file manager takes the folder the user is told where the file
// is; when one does, nothing more is said. Either way the opener's process is waited for.
TEST_F(ProgramAgainstMisbehavingPeers, AFolderNoFileManagerOpensIsToldWithItsPath) {
    ServeTwoBalanceSheets();
    OpenerFirstOnPath opener(root_ / "opened.txt");

    MisbehavingDataServer data(http_->Port(), "/none/", MisbehavingDataServer::TReply::Endless);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    auto* exportButton = stock->findChild<QAbstractButton*>("btnExport");
    ASSERT_NE(exportButton, nullptr);
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return exportButton->isEnabled(); }, 30000));

    const struct {
        const char* name;
        std::string script;  // the workbook is never opened; a folder as this says
        bool told;
    } managers[] = {
        {"no file manager", std::string("if [ -d \"$1\" ]; then exit 4; fi\n") + kNoMethod, true},
        {"a file manager opens it", std::string("if [ -d \"$1\" ]; then exit 0; fi\n") + kNoMethod, false},
    };
    for (const auto& c : managers) {
        SCOPED_TRACE(c.name);
        opener.Use(c.script);
        bool clicked = false;
        QString told;
        std::vector<std::string> handed;
        std::vector<long> zombies;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != "TStockZCFZExportFrm") return;
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral("全部类型")) box->setChecked(true);
            auto* run = dialog->findChild<QPushButton*>("btnExport");
            auto* close = dialog->findChild<QPushButton*>("btnClose");
            if (!run || !close || !run->isEnabled()) return;
            QTest::mouseClick(run, Qt::LeftButton);
            QAbstractButton* folder = nullptr;
            shelltest::ProcessUntil([&] {
                if (!close->isEnabled()) return false;
                for (QMessageBox* box : dialog->findChildren<QMessageBox*>("WrittenFileMessage"))
                    if (box->isVisible()) folder = box->findChild<QAbstractButton*>("btnOpenFolder");
                return folder && folder->isVisible();
            }, 60000);
            if (!folder) return dialog->close(), void();
            QTest::mouseClick(folder, Qt::LeftButton);
            clicked = true;
            // The opener has been handed the workbook, then the folder, and both have ended.
            shelltest::ProcessUntil([&] { return (handed = opener.Ended()).size() == 2; }, 30000);
            const auto message = [&] {
                for (QMessageBox* box : dialog->findChildren<QMessageBox*>("FolderNotOpenedMessage"))
                    if (box->isVisible()) return box->text();
                return QString();
            };
            shelltest::ProcessUntil([&] { return !(told = message()).isEmpty(); }, c.told ? 30000 : 2000);
            shelltest::ProcessUntil([&] { return (zombies = ZombieChildren()).empty(); }, 2000);
            dialog->close();
        });
        QTest::mouseClick(exportButton, Qt::LeftButton);
        ASSERT_TRUE(clicked);
        const std::vector<std::filesystem::path> books = Workbooks();
        ASSERT_FALSE(books.empty());
        const QFileInfo book(QString::fromStdString(books.back().string()));
        ASSERT_EQ(handed.size(), 2u);
        EXPECT_EQ(QFileInfo(QString::fromStdString(handed[0])).canonicalFilePath(), book.canonicalFilePath());
        EXPECT_EQ(QFileInfo(QString::fromStdString(handed[1])).canonicalFilePath(), book.canonicalPath());
        if (c.told) {
            ASSERT_TRUE(told.startsWith(QStringLiteral("无法打开文件夹，导出的文件在："))) << told.toStdString();
            EXPECT_EQ(QFileInfo(told.section('\n', 1, 1)).canonicalFilePath(), book.canonicalPath());
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        }
        EXPECT_TRUE(zombies.empty()) << zombies.size() << " ended children not waited for";
    }
}

// Every report of the balance sheet comes as garbage, its date list whole: each dialog's run that
// writes a workbook (the export's, the comparison's and the trend's) gets not one report. It
// writes no file and says so in the dialog's message box; so does 导出数据 of the comparison's and
// the trend's views, which still open on such a run.
TEST_F(ProgramAgainstMisbehavingPeers, AWorkbookRunThatGetsNotOneReportWritesNothingAndSaysSo) {
    const std::string reports = "/Stock/ZCFZ2/600000/600000_2";  // the reports, not the date list
    MisbehavingDataServer data(http_->Port(), reports, MisbehavingDataServer::TReply::Garbage);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    ClickTree(*stock, "资产负债表");
    for (const char* button : {"btnExport", "btnCompare", "btnTrend"}) {
        auto* open = stock->findChild<QAbstractButton*>(button);
        ASSERT_NE(open, nullptr) << button;
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return open->isEnabled(); }, 30000)) << button;
    }

    // What the runs' message boxes say, each read and closed as it comes.
    QStringList told;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        told << box->text();
        box->done(QMessageBox::Ok);
    });
    poll.start(20);
    // The views a run opens on screen: their 导出数据 clicked once, each closed once it has said its
    // word.
    QPointer<QWidget> runDialog, exportedView;
    QTimer views;
    QObject::connect(&views, &QTimer::timeout, [&] {
        QWidget* view = QApplication::activeModalWidget();
        if (!view || view == runDialog || qobject_cast<QMessageBox*>(view)) return;
        auto* save = view->findChild<QPushButton*>("btnExport");
        if (!save || !save->isVisible()) return;
        if (exportedView != view) {
            exportedView = view;
            QTest::mouseClick(save, Qt::LeftButton);
        } else if (!told.isEmpty()) {
            view->close();
        }
    });
    views.start(50);

    const struct {
        const char* open;  // the page's button
        const char* run;   // the dialog's: a workbook, or a view on screen with its own 导出数据
    } dialogs[] = {{"btnExport", "btnExport"}, {"btnCompare", "btnExcel"}, {"btnTrend", "btnExcel"},
                   {"btnCompare", "btnCompare"}, {"btnTrend", "btnTrend"}};
    for (const auto& c : dialogs) {
        SCOPED_TRACE(std::string(c.open) + " " + c.run);
        told.clear();
        const std::size_t servedBefore = data.Served().size();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            runDialog = dialog;
            ChooseAllOfTheSamplesYears(*dialog);
            // The contents: all of them where the dialog offers that, else the first row.
            if (auto* all = dialog->findChild<QPushButton*>("btnContentSelAll")) {
                QTest::mouseClick(all, Qt::LeftButton);
            } else if (auto* tree = dialog->findChild<QTreeWidget*>("CheckTreeContent")) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->flags() & Qt::ItemIsUserCheckable) {
                        (*it)->setCheckState(0, Qt::Checked);
                        break;
                    }
            }
            auto* run = dialog->findChild<QPushButton*>(c.run);
            auto* close = dialog->findChild<QPushButton*>("btnClose");
            if (run && close && run->isEnabled()) {
                QTest::mouseClick(run, Qt::LeftButton);
                ran = shelltest::ProcessUntil([&] { return close->isEnabled() && !told.isEmpty(); }, 60000);
            }
            dialog->close();
        });
        QTest::mouseClick(stock->findChild<QAbstractButton*>(c.open), Qt::LeftButton);
        ASSERT_TRUE(ran) << told.join('|').toStdString();
        EXPECT_GT(data.Served().size(), servedBefore);  // the run asked, and got garbage
        EXPECT_EQ(told.join('|').toStdString(), "未能取得任何报告数据，没有导出文件。");
    }
    EXPECT_TRUE(Workbooks().empty());
}

// The balance sheet's date list comes as garbage: the page shows its no-data picture. Once the
// server answers, 刷新 fetches the list again and the page shows its report.
TEST_F(ProgramAgainstMisbehavingPeers, RefreshFetchesADateListThatFailedAndShowsThePage) {
    const std::string dateList = "/Stock/ZCFZ2/600000/600000_DateList";
    MisbehavingDataServer data(http_->Port(), dateList, MisbehavingDataServer::TReply::Garbage);
    QWidget* stock = StartAndOpenStockForm(data);
    ASSERT_NE(stock, nullptr);
    auto* refresh = stock->findChild<QAbstractButton*>("btnRefresh");
    ASSERT_NE(refresh, nullptr);
    ClickTree(*stock, "资产负债表");
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return data.Served().size() == 1 && Visible<QWidget>(*stock, "pnlNoData") != nullptr;
    }, 30000));

    data.Behave();
    QTest::mouseClick(refresh, Qt::LeftButton);
    const auto shown = [&] {
        const QComboBox* dates = Visible<QComboBox>(*stock, "comboDateList");
        return !Visible<QWidget>(*stock, "pnlNoData") && dates && dates->count() > 0 &&
               dates->currentText() != QStringLiteral("日期列表为空");
    };
    EXPECT_TRUE(shelltest::ProcessUntil(shown, 30000));
    EXPECT_EQ(data.ArrivalsBelow(dateList), 2u);
}

}  // namespace
