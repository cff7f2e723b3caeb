// The analysis dialogs offscreen. The export dialog against the HTTP test server: the year lists,
// the report types, the layout check, the refusals in order, the jobs, and a run from the server to
// a workbook. The security picker and the security list on a hand-made code table and catalogue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <sys/socket.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/DrawnCheck.h"
#include "common/TestFolder.h"
#include "excel/XlsxReader.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/analysis/CompareDialog.h"
#include "fundamentals/analysis/CompareView.h"
#include "fundamentals/analysis/ExportDialog.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/SecurityPicker.h"
#include "fundamentals/analysis/TrendDialog.h"
#include "fundamentals/analysis/TrendView.h"
#include "fundamentals/excel/Labels.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ShowAnimation.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "support/LoopbackServer.h"

using namespace corvane;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

// Gives the entries in the order shown, so one comparison with a QStringList checks both the texts
// and their order.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// A balance sheet of the 2007 general layout (class 20, kind 28): the record whole behind the
// header; "货币资金" at record offset 16.
platform::Bytes BalanceFile(std::int32_t number, std::uint32_t date, double cash = 0) {
    using namespace f10test;
    // The number, the date and one byte take the first 9 bytes. The resize fills the rest up to
    // 2376 with zeros, so the 8 bytes written at offset 16 overlap none of the first three fields,
    // and the default amount leaves the record zero there.
    Bytes record = Cat({U32(static_cast<std::uint32_t>(number)), U32(date), B({1})});
    record.resize(2376, 0);
    std::memcpy(record.data() + 16, &cash, 8);
    return Pack(Cat({Header(20, 28), record}));
}

// The fixture runs a real dialog against the environment's HTTP server and code table, but puts
// recorders in place of the two services that would reach the desktop. Tests then read messages_
// and opened_ instead of looking for message boxes or started programs.
class ExportDialogTest : public ::testing::Test {
protected:
    // ViewerServices() hands out one object shared by all dialogs, so it is copied before the
    // hooks go in and TearDown can put it back for the next test.
    void SetUp() override {
        platform::InstallQtMessageLoop();
        saved_ = ViewerServices();
        // A message is kept as one string, caption and text joined by "|", with "|!" added for a
        // warning. A test that expects "系统提示|日期列表为空" therefore also checks that the message was
        // not raised as a warning.
        ViewerServices().message = [this](QWidget*, const QString& caption, const QString& text, bool warning) {
            messages_.push_back(caption + "|" + text + (warning ? "|!" : ""));
        };
        // The workbook is noted, not opened, and the callback passed along is left uncalled. The
        // path in opened_ is how the tests find the written file and read it back.
        ViewerServices().openFile = [this](QWidget*, const std::string& file, const std::function<void()>&) {
            opened_.push_back(file);
        };
    }
    // The dialog goes first, while the hooks it may still call are in place; they capture this
    // fixture. The services come back next, and the shared download centre is released last, still
    // before env_ and its server are destroyed. The QPointer is null when the test has already
    // deleted its dialog.
    void TearDown() override {
        if (dialog_) delete dialog_.data();
        ViewerServices() = saved_;
        f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
    }

    // Builds and shows a fresh dialog for one security. The pointer is simply replaced, so a test
    // that opens several in a loop deletes each one before the next call; otherwise TearDown would
    // see only the last. The reference returned is good until that deletion.
    TExportFrm& Open(const std::vector<std::uint32_t>& dates, const std::string& code = "600000",
                     std::uint8_t market = common::kMarketShanghai) {
        dialog_ = new TExportFrm(StatementDescriptor(f10::TStatement::BalanceSheet), "TStockZCFZExportFrm",
                                 U("个股资产负债数据导出"));
        dialog_->SetTickerbook(env_.codeTable);
        dialog_->SetConfig(env_.config);
        dialog_->SetInnerCode(env_.InnerCode(code, market));
        dialog_->SetDateList(dates);
        dialog_->show();
        return *dialog_;
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to make the dialog react as to a real choice. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    static void Choose(QComboBox* combo, const char* text) {
        const int at = combo->findText(U(text));
        ASSERT_GE(at, 0) << text;
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    static void Check(TExportFrm& d, std::initializer_list<TReportType> types) {
        for (TReportType t : types) d.ReportType(t)->setChecked(true);
    }
    // Puts a balance sheet where the test server will find it under the path the dialog asks for.
    // The number goes into the record itself and need not agree with the code in the path. A date
    // without a call to this is a report the server does not have, unless the environment brought
    // one.
    void Serve(const std::string& code, std::uint32_t date, std::int32_t number) {
        const platform::Bytes file = BalanceFile(number, date);
        const auto path = env_.ServerFile(Relative(code, date));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // For 600000 and 20081231 this gives "Stock/ZCFZ2/600000/600000_20081231.F10". The same
    // relative path names the file in the server's folder, the stored copy in the cache and, with
    // "/" in front, the request.
    static std::string Relative(const std::string& code, std::uint32_t date) {
        return "Stock/ZCFZ2/" + code + "/" + code + "_" + std::to_string(date) + ".F10";
    }
    // The fundamentals address of the dialogs opened from here on.
    void UseServer(const std::string& url) {
        // The file is truncated, so only the address section is left in it. A new configuration
        // object is then needed to read it, and the user number has to be set on that object
        // again. The final check makes sure that the new address has really been taken up before a
        // dialog uses it.
        std::ofstream(platform::RootFolder() / "System" / "Setwell.ini", std::ios::trunc)
            << "[Addresses]\nF10URL=" << url << "\n";
        env_.config.reset();
        env_.config = common::CreateSetwellCenterObject();
        env_.config->SetUserNumber(1);
        ASSERT_EQ(env_.config->GetF10URL(), url);
    }

    // Declared first and so destroyed last, after the other members of the fixture.
    f10test::F10Environment env_;
    // Does not own the dialog. It turns null when the dialog is deleted, which tells TearDown
    // whether anything is left to delete and lets a test prove that close() during a run did not
    // destroy the dialog.
    QPointer<TExportFrm> dialog_;
    TViewerServices saved_;
    std::vector<QString> messages_;
    std::vector<std::string> opened_;
};

// The years appear once each, in the order of the date list, and the end list keeps those not
// before the begin year. In the first case the begin year stands at 2008, so only 2008 can end the
// range; in the second, 2007 is chosen and 2008 and 2007 remain, with the first of them shown. The
// third case gives bare years in ascending order, which is kept.
TEST_F(ExportDialogTest, YearListsFollowTheDatesAndTheBeginYear) {
    const struct {
        std::vector<std::uint32_t> dates;
        const char* begin;  // chosen, nullptr: as filled
        QStringList begins, ends;
        QString end;
    } cases[] = {
        {{20081231, 20080930, 20071231, 20061231}, nullptr, {U("2008年"), U("2007年"), U("2006年")}, {U("2008年")}, U("2008年")},
        {{20081231, 20071231, 20061231}, "2007年", {U("2008年"), U("2007年"), U("2006年")}, {U("2008年"), U("2007年")}, U("2008年")},
        {{2005, 2006}, nullptr, {U("2005年"), U("2006年")}, {U("2005年"), U("2006年")}, U("2005年")},
        {{}, nullptr, {U("日期列表为空")}, {U("日期列表为空")}, U("日期列表为空")},
    };
    for (const auto& c : cases) {
        TExportFrm& d = Open(c.dates);
        if (c.begin) Choose(d.BeginYears(), c.begin);
        EXPECT_EQ(Items(d.BeginYears()), c.begins);
        EXPECT_EQ(Items(d.EndYears()), c.ends);
        EXPECT_EQ(d.EndYears()->currentText(), c.end);
        // With no dates both boxes hold one entry that is only a notice. Its data is 0, so it
        // cannot be mistaken for a year.
        if (c.dates.empty()) {
            EXPECT_EQ(d.BeginYears()->currentData().toInt(), 0);
        }
        delete dialog_.data();
    }
}

// Ticking the fourth single type is what triggers the change: the dialog clears and disables all
// four and ticks 全部类型 in their place. Taking that tick away again makes the single types
// available.
TEST_F(ExportDialogTest, CheckingTheFourTypesLeavesOnlyAllTypes) {
    TExportFrm& d = Open({20071231});
    Check(d, {rtFirstQuarter, rtHalfYear, rtThirdQuarter, rtYear});
    for (TReportType t : {rtFirstQuarter, rtHalfYear, rtThirdQuarter, rtYear}) {
        EXPECT_FALSE(d.ReportType(t)->isChecked()) << t;
        EXPECT_FALSE(d.ReportType(t)->isEnabled()) << t;
    }
    EXPECT_TRUE(d.ReportType(rtAll)->isChecked());
    d.ReportType(rtAll)->setChecked(false);
    EXPECT_TRUE(d.ReportType(rtYear)->isEnabled());
}

// The layouts part at the beginning of 2007. A range of 2006 to 2007 has a foot on each side and
// is refused, 2007 to 2008 uses the new layout and 2005 to 2006 the old one.
TEST_F(ExportDialogTest, MixedLayoutsAreRefusedAndTheRangeChoosesTheLayout) {
    TExportFrm& d = Open({20081231, 20071231, 20061231, 20051231});
    const struct {
        const char* begin;
        const char* end;
        bool enabled, newLayout, mixing;
    } cases[] = {{"2006年", "2007年", false, false, true}, {"2007年", "2008年", true, true, false},
                 {"2005年", "2006年", true, false, false}};
    for (const auto& c : cases) {
        messages_.clear();
        Choose(d.BeginYears(), c.begin);
        // Choosing the begin year can raise the same message by itself, since the end year
        // standing at that moment may lie across the boundary. The record is cleared again so that
        // only the message for the finished range is counted.
        messages_.clear();
        Choose(d.EndYears(), c.end);
        EXPECT_EQ(d.ExportButton()->isEnabled(), c.enabled) << c.begin;
        // While the export is barred the test asks nothing of the layout, since no single one fits
        // the range.
        if (c.enabled) {
            EXPECT_EQ(d.NewLayout(), c.newLayout) << c.begin;
        }
        ASSERT_EQ(messages_.size(), c.mixing ? 1u : 0u) << c.begin;
        if (c.mixing) {
            EXPECT_EQ(messages_[0], U("系统提示|对不起，由于2007年01月01日之后的数据与之前的数据格式不一致，\r"
                                      "所以不能同时导出，如果您要导出数据请分两次导出"));
        }
    }
}

// Each case meets one obstacle after passing the earlier ones: first the empty date list, then no
// report type, then no date that fits both type and years. In the fourth case 20080331 is in range
// but is not a year report, and 20071231 is a year report but out of range. In the last one the
// first-quarter report belongs to 2008 while only 2007 is chosen.
TEST_F(ExportDialogTest, RefusalsComeInOrder) {
    const QString caption = U("系统提示|");
    const struct {
        std::vector<std::uint32_t> dates;
        std::vector<TReportType> types;
        const char* begin;
        const char* end;
        QString message;
    } cases[] = {
        {{}, {rtYear}, nullptr, nullptr, caption + U("日期列表为空")},
        {{20071231}, {}, nullptr, nullptr, caption + U("您尚未选择报告期")},
        {{20081231, 20071231}, {rtYear}, "2008年", nullptr, QString()},  // 2008-2008 is fine
        {{20080331, 20071231}, {rtYear}, "2008年", nullptr, caption + U("没有相关数据披露！")},
        {{20080331, 20071231}, {rtFirstQuarter}, "2007年", "2007年", caption + U("没有相关数据披露！")},
    };
    for (const auto& c : cases) {
        TExportFrm& d = Open(c.dates);
        for (TReportType t : c.types) d.ReportType(t)->setChecked(true);
        if (c.begin) Choose(d.BeginYears(), c.begin);
        if (c.end) Choose(d.EndYears(), c.end);
        // Drops whatever the choices above may have raised, so that the comparison sees only what
        // Export itself says.
        messages_.clear();
        d.Export();
        // An empty expectation means the run is allowed to start. It must then be waited out,
        // because the dialog is deleted at the end of the loop body.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.empty());
            ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
        } else {
            EXPECT_EQ(messages_, std::vector<QString>{c.message});
            EXPECT_FALSE(d.Running());
        }
        EXPECT_TRUE(d.ExportButton()->isEnabled());
        delete dialog_.data();
    }
}

// A job list is the date list filtered by year range and type, with its order kept. With 2005 to
// 2006, 20070331 and 20041231 drop out in every step, whichever types are ticked.
TEST_F(ExportDialogTest, JobsFollowTheTypesAndYearsInDateListOrder) {
    const std::vector<std::uint32_t> dates{20070331, 20061231, 20060930, 20060630, 20051231, 20050331, 20041231};
    TExportFrm& d = Open(dates);
    const std::int64_t innerCode = env_.InnerCode("600000");
    auto jobDates = [&](int begin, int end) {
        std::vector<std::uint32_t> out;
        // The job carries the inner code as two 32-bit halves. The low half goes through an
        // unsigned type before the two are joined; a negative one would otherwise be sign-extended
        // and overwrite the high half with ones.
        for (const auto& job : d.BuildJobList(begin, end)) {
            EXPECT_EQ((static_cast<std::int64_t>(job.InnerCodeHigh) << 32) | static_cast<std::uint32_t>(job.InnerCodeLow),
                      innerCode);
            out.push_back(job.ReportDate);
        }
        return out;
    };
    d.ReportType(rtYear)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20051231}));
    // The types add up, since the year box is still ticked: 20060630 joins the two year-end dates
    // and takes its place between them, as in the date list.
    d.ReportType(rtHalfYear)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20060630, 20051231}));
    // With 全部类型 the third-quarter date 20060930 and the first-quarter date 20050331 come in as
    // well, which makes five jobs.
    d.ReportType(rtAll)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20060930, 20060630, 20051231, 20050331}));

    const struct {
        const char* code;
        std::uint8_t market;
        std::int32_t number;
    } numbers[] = {{"600000", common::kMarketShanghai, 600000}, {"000001", common::kMarketShenzhen, 1000001}};
    // A Shanghai code is its own number, while Shenzhen codes have 1,000,000 added: 000001 becomes
    // 1000001. This keeps the Shenzhen share apart from the Shanghai index with the same six
    // digits, whose number is 1.
    for (const auto& n : numbers) EXPECT_EQ(d.SecurityNumber(env_.InnerCode(n.code, n.market)), n.number) << n.code;
}

// A fundamentals server of the test's own on loopback: each path answered whole, or in one of
// the hostile ways below, or 404.
enum class THostile {
    Silent,    // reads the request, then says nothing until the client goes
    Trickle,   // a 200 without a length, then 100 bytes every 150 ms for ever
    Endless,   // a 200 without a length, then bytes as fast as they go, for ever
};

// Answer runs apart from the test's thread, once per connection, while the test registers paths,
// waits and reads counters. All shared maps and the count of open connections are therefore
// touched only under mutex_, and changed_ is notified when a request has been read and when its
// connection is finished. A path must be registered before the client asks for it, or it is
// answered with 404.
class THostileReportServer {
public:
    // Members are built in the order of their declaration, so the mutex and the maps that the
    // callback uses already exist when server_ starts to take connections.
    THostileReportServer() : server_([this](int fd) { Answer(fd); }) {}
    // The address ends with a slash, as the base to which the dialogs add their relative paths.
    // The paths registered here and compared in the counters start with one instead.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/"; }
    void Whole(const std::string& path, const platform::Bytes& file) {
        std::lock_guard lock(mutex_);
        files_[path] = file;
    }
    void Hostile(const std::string& path, THostile how) {
        std::lock_guard lock(mutex_);
        hostile_[path] = how;
    }
    // Waits until `count` requests for the path have come.
    bool WaitForRequests(const std::string& path, std::size_t count) {
        // Requests are counted as soon as they have been read, before the reply, so this also
        // returns for a path that will never be answered. It gives false when 60 seconds pass
        // first.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return requests_[path] >= count; });
    }
    // Waits until every connection has ended (the client closed the hostile ones).
    bool WaitUntilAllEnded() {
        // The count is also zero before the first connection, so this says something only after a
        // request is known to have come. Tests use WaitForRequests or a finished run for that.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return open_ == 0; });
    }
    std::size_t Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return requests_[path];
    }
    // Only the two endless replies add to this count; for a whole file, a silent path or a 404 it
    // stays 0.
    std::uint64_t BodyBytesSent(const std::string& path) {
        std::lock_guard lock(mutex_);
        return sent_[path];
    }

private:
    void Answer(int fd) {
        std::string request;
        // A connection that ends without a complete request head, or exceeds 8192 bytes, is
        // dropped before anything is counted, so neither the requests nor the open connections are
        // affected.
        if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 8192, request)) return;
        // The path is what stands between the first two spaces of the request. In "GET /a
        // HTTP/1.0" `from` is 4 and the path is "/a".
        const std::size_t from = request.find(' ') + 1;
        const std::string path = request.substr(from, request.find(' ', from) - from);
        std::optional<platform::Bytes> file;
        std::optional<THostile> how;
        {
            // The reply is chosen and copied out under the lock, but sent after it is released. A
            // reply that goes on for ever would otherwise block other connections and the waiting
            // test. If a path is registered both ways, the whole file wins.
            std::lock_guard lock(mutex_);
            ++requests_[path];
            ++open_;
            if (auto found = files_.find(path); found != files_.end()) file = found->second;
            if (auto found = hostile_.find(path); found != hostile_.end()) how = found->second;
        }
        changed_.notify_all();
        if (file) {
            testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(file->size()) + "\r\n\r\n" +
                                         std::string(file->begin(), file->end()));
        } else if (!how) {
            testsupport::SendAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        } else if (*how == THostile::Silent) {
            // Reading on until the other side closes keeps the connection open without a reply, so
            // it ends only when the client gives up or is cancelled.
            testsupport::DrainUntilClosed(fd);
        } else {
            // Without a Content-Length the body of an HTTP/1.0 reply lasts until the connection
            // closes, so the client cannot tell from the head that this one has no end.
            testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
            const std::string piece(*how == THostile::Trickle ? 100 : 64 * 1024, 'x');
            // The loop ends when the client has closed and send fails. MSG_NOSIGNAL turns that
            // case into an error return; without it the signal for a broken connection would end
            // the whole test program.
            while (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) > 0) {
                {
                    std::lock_guard lock(mutex_);
                    sent_[path] += piece.size();
                }
                if (*how == THostile::Trickle) std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Reached by every answered connection, whichever branch it took, so the count returns
            // to 0 once all clients are done or have been cut off.
            --open_;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, platform::Bytes> files_;
    std::map<std::string, THostile> hostile_;
    std::map<std::string, std::size_t> requests_;
    std::map<std::string, std::uint64_t> sent_;
    int open_ = 0;
    testsupport::LoopbackServer server_;  // last: its connections end before the rest goes
};

// The reply for the oldest date is held back to keep the run in progress for as long as the test
// needs, and everything that must be barred meanwhile is checked in that window.
TEST_F(ExportDialogTest, ARunLoadsFromTheServerWritesTheWorkbookAndRefusesToCloseMeanwhile) {
    // Shenzhen 000001: its files are asked for under its own code; one date has no report.
    Serve("000001", 20081231, 77);
    // The 77 inside the records is not the number of Shenzhen 000001. The two columns expected at
    // the end show that the run takes the reports by their path and date all the same.
    Serve("000001", 20071231, 77);
    TExportFrm& d = Open({20081231, 20080630, 20071231}, "000001", common::kMarketShenzhen);
    Check(d, {rtAll});
    Choose(d.BeginYears(), "2007年");
    const std::string held = "/" + Relative("000001", 20071231);
    // Set before the run starts; otherwise the reply could already be out by the time the test
    // wants to hold it.
    env_.server->HoldReplies(held);
    d.Export();
    ASSERT_TRUE(d.Running());
    EXPECT_FALSE(d.ExportButton()->isEnabled());
    EXPECT_FALSE(d.CloseButton()->isEnabled());
    ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(30)));
    // The user-interface thread stays free while the worker waits for the server.
    viewertest::Settle();
    // Closing must have no effect during a run. Events are delivered before and after, so that a
    // deletion or hiding that was merely posted would show up in the checks that follow.
    d.close();
    viewertest::Settle();
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Running());
    env_.server->ReleaseReplies(held);
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(d.ExportButton()->isEnabled());
    EXPECT_TRUE(d.CloseButton()->isEnabled());
    EXPECT_TRUE(messages_.empty());
    // Each date is asked for exactly once, including 20080630, for which the server has nothing: a
    // missing report is not retried.
    for (std::uint32_t date : {20081231u, 20080630u, 20071231u})
        EXPECT_EQ(env_.Gets(Relative("000001", date)), 1u) << date;

    ASSERT_EQ(opened_.size(), 1u);
    excel_test::TXlsxReader book(opened_[0]);
    ASSERT_TRUE(book.Ok());
    // One column per report that came: 2008-12-31 and 2007-12-31.
    EXPECT_TRUE(book.HasValue("B2"));
    EXPECT_TRUE(book.HasValue("C2"));
    EXPECT_FALSE(book.HasValue("D2"));
}

TEST_F(ExportDialogTest, AHostileServerCostsAReportAFewSecondsAndAnotherDatesReportIsNone) {
    // Before: a silent server was asked four times over some 21 s, a trickling one held the run
    // 600 s, an endless body was taken up to 256 MiB, and a report of another date was stored under
    // the requested date's name and exported as that date's.
    const struct {
        const char* what;
        std::optional<THostile> how;  // else the report of another date
    } cases[] = {{"silent", THostile::Silent}, {"trickling", THostile::Trickle}, {"endless", THostile::Endless},
                 {"another date's report", std::nullopt}};
    // Every case has a server of its own on a new port, and the configuration is pointed at it
    // before the dialog opens. The good reports lie on both sides of the bad one, so the run has
    // to get past it to finish.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THostileReportServer server;
        UseServer(server.Url());
        const std::string middle = "/" + Relative("600000", 20080630);
        server.Whole("/" + Relative("600000", 20081231), BalanceFile(600000, 20081231));
        server.Whole("/" + Relative("600000", 20071231), BalanceFile(600000, 20071231));
        // In the last case the server sends a perfectly readable file under the path of 20080630,
        // but the record inside carries 20071231. The dialog has to notice this from the content,
        // since nothing in the transfer is wrong.
        if (c.how) server.Hostile(middle, *c.how);
        else server.Whole(middle, BalanceFile(600000, 20071231));
        opened_.clear();
        TExportFrm& d = Open({20081231, 20080630, 20071231});
        Check(d, {rtAll});
        Choose(d.BeginYears(), "2007年");
        d.Export();
        ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 120000));
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(server.Requests(middle), 1u);  // given up, not asked again
        // Whatever arrived for the bad date must not be stored, or the next run would take it from
        // the cache as that date's report.
        EXPECT_FALSE(env_.Cached(Relative("600000", 20080630)));
        // The limit is 32 MiB, or 512 of the 64 KiB pieces of the endless reply. It bounds what
        // the server managed to send, which includes data still lying in the socket buffers that
        // the client did not read.
        EXPECT_LE(server.BodyBytesSent(middle), std::uint64_t{32} << 20);  // socket buffers at most
        // The two reports that came, each in its column.
        ASSERT_EQ(opened_.size(), 1u);
        excel_test::TXlsxReader book(opened_[0]);
        ASSERT_TRUE(book.Ok());
        EXPECT_TRUE(book.HasValue("B2"));
        EXPECT_TRUE(book.HasValue("C2"));
        EXPECT_FALSE(book.HasValue("D2"));
        delete dialog_.data();
        // The stored copies are removed so that the next case downloads from its own server. With
        // them in place its request counts would no longer tell anything.
        for (std::uint32_t date : {20081231u, 20080630u, 20071231u})
            std::filesystem::remove(env_.CacheFile(Relative("600000", date)));
    }
}

// --- The trend dialog ------------------------------------------------------------------------

using f10::TLayoutSlot;
using f10::TStatement;

// Takes over the environment, the recorders and the file helpers of the export tests, but has a
// pointer of its own for the trend dialog. A test can so use both dialogs in one body.
class TrendDialogTest : public ExportDialogTest {
protected:
    // The trend dialog is deleted before the base class restores the services, for the same reason
    // as the export dialog: until then it may still call the hooks.
    void TearDown() override {
        if (trend_) delete trend_.data();
        ExportDialogTest::TearDown();
    }
    // Set up as the statement pages do it: the old rows first when the page shows a 2007 report.
    TTrendFrm& OpenTrend(const std::vector<std::uint32_t>& dates, TStatement statement = TStatement::BalanceSheet,
                         const std::string& code = "600000") {
        // Unlike Open, this deletes the former dialog itself, so loops may call it straight away.
        // References and tree items taken from the earlier dialog are dead after the call.
        if (trend_) delete trend_.data();
        trend_ = new TTrendFrm(StatementDescriptor(statement), "TTrendStockZCFZFrm", U("个股资产负债数据趋势"));
        trend_->SetTickerbook(env_.codeTable);
        trend_->SetConfig(env_.config);
        trend_->SetInnerCode(env_.InnerCode(code));
        trend_->SetDateList(dates);
        // The dialog gets the rows of both layouts, because a later choice of years can switch
        // from one content tree to the other.
        trend_->SetOldRows(f10::StatementLayout(statement, TLayoutSlot::OldGeneral));
        trend_->SetNewRows(f10::StatementLayout(statement, TLayoutSlot::NewGeneral));
        trend_->show();
        return *trend_;
    }
    // Looks on all levels for the exact label as shown, and gives null when there is none. The
    // item belongs to the tree, so it must be looked up again after a change of years has rebuilt
    // the tree.
    static QTreeWidgetItem* Content(TTrendFrm& d, const char* label) {
        const auto found = d.ContentTree()->findItems(U(label), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Walks the whole tree from top to bottom and takes only entries that are fully checked. The
    // result shows at once if a check has spread to a parent or a child.
    static QStringList Checked(TTrendFrm& d) {
        QStringList out;
        for (QTreeWidgetItemIterator it(d.ContentTree()); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked) out << (*it)->text(0);
        return out;
    }
    // Differs from Serve only in the amount under "货币资金", which gives the view and the workbook
    // known numbers to show.
    void ServeCash(const std::string& code, std::uint32_t date, std::int32_t number, double cash) {
        const platform::Bytes file = BalanceFile(number, date, cash);
        const auto path = env_.ServerFile(Relative(code, date));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // Runs `start` and reads the trend view it opens, then closes the view.
    static void ReadView(const std::function<void()>& start, const std::function<void(TTrendView&)>& read) {
        // The view is modal and keeps control until it is closed, so it can only be read from
        // inside the event loop. The timer looks for it every 20 ms, also while the view's own
        // loop runs. `seen` is set before reading, so that events handled during `read` cannot
        // start a second reading.
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* view = dynamic_cast<TTrendView*>(QApplication::activeModalWidget());
            if (!view || seen) return;
            seen = true;
            read(*view);
            view->close();
        });
        poll.start(20);
        start();
        EXPECT_TRUE(ProcessUntil([&] { return seen; }, 60000));
    }

    QPointer<TTrendFrm> trend_;
};

// The trend follows one content row, so a new check replaces the old one. A heading can be checked
// only in the income statement, where "二、营业利润" is itself a row with figures; "流动资产" and the cash
// flow headings only group the rows below them.
TEST_F(TrendDialogTest, OneContentRowAtATimeAndSectionsOnlyWhereChecksDoNotCascade) {
    const struct {
        TStatement statement;
        const char* section;  // a top-level entry with rows
        const char* first;
        const char* second;
        bool sectionCheckable;
    } cases[] = {
        {TStatement::Income, "二、营业利润", "营业外收入", "减：营业外支出", true},
        {TStatement::BalanceSheet, "流动资产", "货币资金", "应收票据", false},
        {TStatement::CashFlow, "一、经营活动产生的现金流量：", "收到的税费返还", "支付的各项税费", false},
    };
    for (const auto& c : cases) {
        TTrendFrm& d = OpenTrend({20071231}, c.statement);
        QTreeWidgetItem* section = Content(d, c.section);
        ASSERT_TRUE(section) << c.section;
        ASSERT_GT(section->childCount(), 0) << c.section;
        EXPECT_EQ(bool(section->flags() & Qt::ItemIsUserCheckable), c.sectionCheckable) << c.section;
        EXPECT_TRUE(d.ContentTree()->findItems(U("附注"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        ASSERT_TRUE(Content(d, c.first) && Content(d, c.second)) << c.first;
        Content(d, c.first)->setCheckState(0, Qt::Checked);
        // The second check must take away the first, which the next line sees as a list with one
        // entry.
        Content(d, c.second)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(Checked(d), QStringList{U(c.second)});
        EXPECT_EQ(d.CheckedContent(), excel::CleanLabel(c.second));
        // A click on the selected row's text toggles its check as its box does.
        QTreeWidgetItem* first = Content(d, c.first);
        // The entry is made current first, because this part is about clicking a row that is
        // already selected. It is also scrolled into view; for a row outside the visible area the
        // computed point would miss the viewport.
        d.ContentTree()->setCurrentItem(first);
        d.ContentTree()->scrollToItem(first);
        const QPoint text = d.ContentTree()->visualItemRect(first).center();
        QTest::mouseClick(d.ContentTree()->viewport(), Qt::LeftButton, {}, text);
        EXPECT_EQ(Checked(d), QStringList{U(c.first)});
        QTest::mouseClick(d.ContentTree()->viewport(), Qt::LeftButton, {}, text);
        EXPECT_TRUE(Checked(d).isEmpty());
        // Checking the heading clears nothing below it and checks nothing below it either: the
        // list of checked entries holds the heading alone.
        if (c.sectionCheckable) {
            section->setCheckState(0, Qt::Checked);
            EXPECT_EQ(Checked(d), QStringList{U(c.section)});
            EXPECT_EQ(d.CheckedContent(), "营业利润");  // handed over cleaned
        }
    }
}

// The test moves the range across the boundary of 2007 and back out on the other side: 2008 alone
// uses the new layout, 2006 to 2008 is refused, and 2006 alone uses the old one with its own tree.
TEST_F(TrendDialogTest, YearsChooseTheLayoutAndItsContentTree) {
    TTrendFrm& d = OpenTrend({20081231, 20080930, 20071231, 20061231}, TStatement::Income);
    EXPECT_EQ(Items(d.Periods()->BeginYears()), (QStringList{U("2008年"), U("2007年"), U("2006年")}));
    EXPECT_EQ(d.Periods()->BeginYears()->currentText(), U("2008年"));
    EXPECT_EQ(Items(d.Periods()->EndYears()), QStringList{U("2008年")});
    const QString newTop = QString::fromStdString(
        f10::ContentTree(f10::StatementLayout(TStatement::Income, TLayoutSlot::NewGeneral)).front().Text);
    const QString oldTop = QString::fromStdString(
        f10::ContentTree(f10::StatementLayout(TStatement::Income, TLayoutSlot::OldGeneral)).front().Text);
    // The first entry serves as the mark of a layout, which works only if the two differ. Were the
    // labels ever made equal, the test stops here instead of passing without meaning.
    ASSERT_NE(newTop, oldTop);
    EXPECT_TRUE(d.NewLayout());
    EXPECT_EQ(d.ContentTree()->topLevelItem(0)->text(0), newTop);
    EXPECT_TRUE(d.TrendButton()->isEnabled());

    messages_.clear();
    // Going back to 2006 opens the end list to all three years but leaves 2008 shown, so the range
    // is mixed at once: the message comes and both run buttons are barred.
    Choose(d.Periods()->BeginYears(), "2006年");
    EXPECT_EQ(Items(d.Periods()->EndYears()), (QStringList{U("2008年"), U("2007年"), U("2006年")}));
    EXPECT_EQ(d.Periods()->EndYears()->currentText(), U("2008年"));
    EXPECT_EQ(messages_, std::vector<QString>{U("系统提示|对不起，由于2007年01月01日之后的数据与之前的数据格式不一致，\r"
                                                 "所以不能同时导出，如果您要导出数据请分两次导出")});
    EXPECT_FALSE(d.TrendButton()->isEnabled());
    EXPECT_FALSE(d.ExcelButton()->isEnabled());

    // Moving the end year to 2006 makes the range uniform again. That alone must free the buttons
    // and bring in the older tree.
    Choose(d.Periods()->EndYears(), "2006年");
    EXPECT_TRUE(d.TrendButton()->isEnabled());
    EXPECT_TRUE(d.ExcelButton()->isEnabled());
    EXPECT_FALSE(d.NewLayout());
    EXPECT_EQ(d.ContentTree()->topLevelItem(0)->text(0), oldTop);
}

// The outer order is by date and the inner one by the security list, so all reports of 20081231
// come before the first of 20071231. 20061231 lies before the begin year and drops out.
TEST_F(TrendDialogTest, JobsGoDateByDateAndWithinADateInListOrder) {
    // 20080815 is no quarter end: only 全部类型 takes it.
    TTrendFrm& d = OpenTrend({20081231, 20080930, 20080815, 20071231, 20061231});
    Choose(d.Periods()->BeginYears(), "2007年");
    ASSERT_EQ(d.Periods()->EndYears()->currentText(), U("2008年"));
    // A the reference, B checked, C listed but unchecked, D checked but unknown to the code table.
    const std::int32_t a = 600000, b = 600016, c = 601000, unknown = 999999;
    TSecurityList& list = *d.Securities();
    // Row 0 belongs to the reference, so a security that was really added gets a row above 0. It
    // comes in unchecked, and the lines below tick only two of the three.
    for (const std::int32_t number : {b, c, unknown}) ASSERT_GT(list.AddSecurity(number, QString::number(number)), 0);
    list.Items()->SetChecked(list.Items()->IndexOfNumber(b), true);
    list.Items()->SetChecked(list.Items()->IndexOfNumber(unknown), true);
    auto jobs = [&] {
        f10::TExportJobList all;
        EXPECT_TRUE(d.BuildJobList(all));
        std::vector<std::pair<std::int32_t, std::uint32_t>> out;
        for (const auto& job : all) out.emplace_back(job.Security, job.ReportDate);
        return out;
    };
    using J = std::vector<std::pair<std::int32_t, std::uint32_t>>;
    d.Periods()->ReportType(rtYear)->setChecked(true);
    EXPECT_EQ(jobs(), (J{{a, 20081231}, {b, 20081231}, {unknown, 20081231}, {a, 20071231}, {b, 20071231}, {unknown, 20071231}}));
    EXPECT_TRUE(d.NewLayout());
    // Only the dates of the reference are collected here, because the order within a date has been
    // settled above. The result now includes 20080930 and the odd 20080815, which no single type
    // takes.
    d.Periods()->ReportType(rtAll)->setChecked(true);
    std::vector<std::uint32_t> dates;
    for (const auto& job : jobs())
        if (job.first == a) dates.push_back(job.second);
    EXPECT_EQ(dates, (std::vector<std::uint32_t>{20081231, 20080930, 20080815, 20071231}));
    // The view and the writer get the known ones, the reference first.
    std::vector<std::int32_t> handed;
    // The number unknown to the code table has jobs but no entry here: it is asked for like the
    // others and is missing only from what the view and the workbook receive.
    for (const auto& security : d.ChosenSecurities()) handed.push_back(security.Number);
    EXPECT_EQ(handed, (std::vector<std::int32_t>{a, b}));
}

// The reference counts as chosen, so a list with nothing added already says one of one. The limit
// of 20 in the same line includes it too.
TEST_F(TrendDialogTest, TheListCountsTwentyWithTheReferenceAndEscapeFocusesTheTypingBox) {
    TTrendFrm& d = OpenTrend({20081231});
    TSecurityList& list = *d.Securities();
    EXPECT_EQ(list.CountLine(), U("共1只股票  已选中1只\r最多允许选择20只股票"));
    EXPECT_TRUE(d.windowTitle().startsWith(U("【") + list.ReferenceName() + U("】")));
    QApplication::setActiveWindow(&d);
    // The focus is put elsewhere first, so that its arrival in the typing box can only be the work
    // of Escape. A plain QDialog would close on that key, which is why the dialog is checked for
    // being still there.
    d.ContentTree()->setFocus();
    ASSERT_TRUE(ProcessUntil([&] { return d.ContentTree()->hasFocus(); }));
    QTest::keyClick(list.TypingBox(), Qt::Key_Escape);
    // The focus is in the box or its opened list; the dialog stays.
    const auto inBox = [&] {
        // The focus may rest on a part of the box, such as its text field or the opened list, so
        // the search climbs from the focused widget through its parents.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == list.TypingBox()) return true;
        return false;
    };
    EXPECT_TRUE(ProcessUntil(inBox));
    ASSERT_TRUE(trend_);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(TrendDialogTest, RefusalsComeInOrderWithTheirTexts) {
    const QString caption = U("系统提示|");
    // The steps are compared by size, so a later one includes the earlier ones. kNoRange thus
    // means a type and a content are chosen and then the end year is taken away, while kNone
    // leaves the dialog as opened.
    enum Step { kNone, kType, kContent, kNoRange };
    const struct {
        std::vector<std::uint32_t> dates;
        Step upTo;  // the choices made, in order
        QString trend, excel;
        int others = 0;  // checked besides the reference
    } cases[] = {
        {{}, kNoRange, caption + U("日期列表为空"), caption + U("日期列表为空")},
        {{20081231}, kNone, caption + U("您尚未选择相关报告期"), caption + U("您尚未选择相关报告期")},
        {{20081231}, kType, caption + U("您尚未选择显示内容"), caption + U("您尚未选择显示内容")},
        {{20081231}, kNoRange, caption + U("日期选择错误，请重新选择！"),
         caption + U("日期范围选择错误，起始日期不能大于截止日期，请重新选择！")},
        {{20080331}, kContent, caption + U("没有相关数据披露！"), caption + U("没有相关数据披露！")},
        // 20 with the reference pass, 21 do not.
        {{20080331}, kContent, caption + U("没有相关数据披露！"), caption + U("没有相关数据披露！"), 19},
        {{20081231}, kContent, caption + U("您选择了过多的股票，请确认选择数量在20只以下"),
         caption + U("您选择了过多的股票，请确认选择数量在20只以下"), 20},
    };
    for (const auto& c : cases) {
        // Both buttons go through the same checks in the same order; only the wording for a
        // missing range differs between them.
        for (const bool excel : {false, true}) {
            TTrendFrm& d = OpenTrend(c.dates);
            if (c.upTo >= kType) d.Periods()->ReportType(rtYear)->setChecked(true);
            if (c.upTo >= kContent) Content(d, "货币资金")->setCheckState(0, Qt::Checked);
            // Index -1 leaves the end box with nothing chosen, which gives the dialog a range
            // without an end.
            if (c.upTo >= kNoRange) d.Periods()->EndYears()->setCurrentIndex(-1);
            // With 19 others the reference makes 20, which is allowed, and the refusal comes only
            // from the missing year report. With 20 others there are 21, and the count is refused
            // although a fitting date exists.
            for (int i = 0; i < c.others; ++i) {
                const int row = d.Securities()->AddSecurity(601000 + i, QString::number(601000 + i));
                d.Securities()->Items()->SetChecked(row, true);
            }
            messages_.clear();
            excel ? d.Export() : d.Trend();
            EXPECT_EQ(messages_, std::vector<QString>{excel ? c.excel : c.trend}) << c.upTo << " " << c.others;
            EXPECT_FALSE(d.Running());
            EXPECT_TRUE(d.TrendButton()->isEnabled());
        }
    }
}

// Follows one run from the button to the view and then to a workbook. 2008 has 250 million and
// 2007 has 100 million, so a swapped order of dates would show in every check that follows.
TEST_F(TrendDialogTest, ARunShowsTheViewOfTheLoadedReportsAndRefusesToCloseMeanwhile) {
    ServeCash("600000", 20081231, 600000, 2.5e8);
    ServeCash("600000", 20071231, 600000, 1.0e8);
    TTrendFrm& d = OpenTrend({20081231, 20080930, 20071231});
    d.Periods()->ReportType(rtAll)->setChecked(true);
    Choose(d.Periods()->BeginYears(), "2007年");
    Content(d, "货币资金")->setCheckState(0, Qt::Checked);
    const std::string held = "/" + Relative("600000", 20071231);
    env_.server->HoldReplies(held);
    // The first function starts the run and tests the dialog while one reply is held; releasing
    // that reply lets the view open, and the second function then reads it. An ASSERT that fails
    // in either one leaves only that function.
    ReadView(
        [&] {
            d.Trend();
            ASSERT_TRUE(d.Running());
            EXPECT_FALSE(d.TrendButton()->isEnabled());
            EXPECT_FALSE(d.CloseButton()->isEnabled());
            ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(30)));
            viewertest::Settle();
            d.close();
            viewertest::Settle();
            ASSERT_TRUE(trend_);
            EXPECT_TRUE(d.isVisible());
            env_.server->ReleaseReplies(held);
        },
        [&](TTrendView& view) {
            // 2008-09-30 has no report; the oldest date at the left.
            EXPECT_EQ(view.Dates(), (std::vector<std::uint32_t>{20081231, 20071231}));
            EXPECT_EQ(view.Grid()->Model()->headerData(1, Qt::Horizontal).toString(), U("2007-12-31"));
            // The expected name is cut out of the window title: the part after the first "【" and
            // before the next "】", which is the name of the reference.
            EXPECT_EQ(view.Grid()->TextAt(0, 0), d.windowTitle().section(U("【"), 1).section(U("】"), 0, 0));
            EXPECT_EQ(view.Grid()->TextAt(0, 1), U("100,000,000.000"));
            EXPECT_EQ(view.Grid()->TextAt(0, 2), U("250,000,000.000"));
            // One security gives one line. The horizontal value is the position of the date
            // counted from the oldest, so 2007 stands at 0 and 2008 at 1.
            ASSERT_EQ(view.ChartData().Lines.size(), 1u);
            EXPECT_EQ(view.ChartData().Lines[0].Points,
                      (std::vector<std::pair<double, double>>{{0, 1.0e8}, {1, 2.5e8}}));
            EXPECT_EQ(view.ContentLabel()->text(), U("  货币资金"));
        });
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(d.TrendButton()->isEnabled());
    EXPECT_TRUE(d.CloseButton()->isEnabled());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);

    // The same choices to a workbook.
    d.Export();
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    ASSERT_EQ(opened_.size(), 1u);
    excel_test::TXlsxReader book(opened_[0]);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Title(), "趋势比较－资产负债表");
    // The workbook runs the other way round from the view's grid: the newest report stands in B
    // and the older one in C.
    EXPECT_EQ(book.Cell("B4")->Number, 2.5e8);
    EXPECT_EQ(book.Cell("C4")->Number, 1.0e8);
}

// Both dialogs show the same busy window, so the table gives each three small functions, and one
// body checks the two. The middle report is the silent one: the first has then arrived, the last
// has not been asked for, and the run is sure to be waiting when Cancel is clicked.
TEST_F(TrendDialogTest, CancelInTheBusyWindowEndsTheRunAtOnceAndKeepsWhatCame) {
    // Before, the busy window had no Cancel button: a run went on until every report had come or
    // failed, and only then could the dialog close.
    const struct {
        const char* what;
        std::function<QDialog*()> open;
        std::function<void(QDialog&)> start;
        std::function<bool(QDialog&)> running;
    } dialogs[] = {
        {"export",
         [&] {
             TExportFrm& d = Open({20081231, 20080630, 20071231});
             Check(d, {rtAll});
             Choose(d.BeginYears(), "2007年");
             return static_cast<QDialog*>(&d);
         },
         [](QDialog& d) { static_cast<TExportFrm&>(d).Export(); },
         [](QDialog& d) { return static_cast<TExportFrm&>(d).Running(); }},
        {"trend",
         [&] {
             TTrendFrm& d = OpenTrend({20081231, 20080630, 20071231});
             d.Periods()->ReportType(rtAll)->setChecked(true);
             Choose(d.Periods()->BeginYears(), "2007年");
             Content(d, "货币资金")->setCheckState(0, Qt::Checked);
             return static_cast<QDialog*>(&d);
         },
         [](QDialog& d) { static_cast<TTrendFrm&>(d).Trend(); },
         [](QDialog& d) { return static_cast<TTrendFrm&>(d).Running(); }},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.what);
        THostileReportServer server;
        UseServer(server.Url());
        const std::string first = Relative("600000", 20081231), silent = Relative("600000", 20080630),
                          last = Relative("600000", 20071231);
        server.Whole("/" + first, BalanceFile(600000, 20081231));
        server.Hostile("/" + silent, THostile::Silent);
        server.Whole("/" + last, BalanceFile(600000, 20071231));
        opened_.clear();
        // A QPointer, since the dialog belongs to the fixture's member as well. Deleting it below
        // turns both null, and TearDown does not delete it a second time.
        QPointer<QDialog> d = c.open();
        c.start(*d);
        ASSERT_TRUE(c.running(*d));
        // Only after this request is the first report known to be done and the run known to be
        // stuck, so the click that follows falls at a defined moment.
        ASSERT_TRUE(server.WaitForRequests("/" + silent, 1));
        TShowAnimationFrm* busy = TShowAnimationFrm::Instance();
        ASSERT_NE(busy, nullptr);
        ASSERT_TRUE(busy->CancelButton()->isVisible());
        QTest::mouseClick(busy->CancelButton(), Qt::LeftButton);
        ASSERT_TRUE(ProcessUntil([&] { return !c.running(*d); }, 60000));
        EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);
        // The download under way was cut; no later report was asked for, nothing was shown or written.
        EXPECT_TRUE(server.WaitUntilAllEnded());
        // The silent connection ends only because the client closes it, and the wait above proves
        // that it did. The zero here shows that the cancelled run did not simply move on to the
        // next date.
        EXPECT_EQ(server.Requests("/" + last), 0u);
        EXPECT_TRUE(opened_.empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(messages_.empty());
        // What came before stays for the next run; the cut one left nothing behind.
        EXPECT_TRUE(env_.Cached(first));
        EXPECT_FALSE(env_.Cached(silent));
        EXPECT_TRUE(d->close());
        delete d.data();
        // The first report was kept on purpose. It is removed here so that the next dialog starts
        // with nothing stored and the check on its cached copy cannot be met by this one.
        std::filesystem::remove(env_.CacheFile(first));
    }
}

// Finding nothing on the server is not a refusal, because that is known only after the jobs have
// run. The view opens with the name column alone, and the chart falls back to a range of -0.1 to
// 0.1, since there are no values to take one from.
TEST_F(TrendDialogTest, JobsWithoutAnyReportStillOpenTheEmptyView) {
    TTrendFrm& d = OpenTrend({19991231});  // no file on the server
    d.Periods()->ReportType(rtYear)->setChecked(true);
    Content(d, "货币资金")->setCheckState(0, Qt::Checked);
    ReadView([&] { d.Trend(); },
             [&](TTrendView& view) {
                 EXPECT_TRUE(view.Dates().empty());
                 EXPECT_EQ(view.Grid()->Model()->columnCount(), 1);
                 EXPECT_EQ(view.ChartData().Low, -0.1);
                 EXPECT_EQ(view.ChartData().High, 0.1);
             });
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_EQ(env_.Gets(Relative("600000", 19991231)), 1u);  // asked for, and nothing came
}

}  // namespace

// --- The security picker and the security list, on a small hand-made code table and catalogue ---

namespace securities {

using f10test::B;
using f10test::Bytes;
using f10test::Cat;
using f10test::U16;
using f10test::U32;

// The rows are chosen to collide: 000001 is both a Shenzhen share and a Shanghai index, so a
// lookup by code alone would mix them up. Market and kind are needed to make the inner code.
struct TSample {
    const char* code;
    std::uint8_t market, kind;
    const char* name;  // UTF-8
    const char* pinyin;
};

// The reference 600000, peers of both markets, a B share, indexes, funds (one on the open-fund
// market 7), a warrant, and a share without a name.
const TSample kSamples[] = {
    {"600000", 1, 2, "东泰银行", "DTYH"}, {"600016", 1, 2, "恒川银行", "HCYH"}, {"600036", 1, 2, "华泽银行", "HZYH"},
    {"900901", 1, 4, "云赛B股", "YSBG"},  {"000001", 2, 2, "宁和银行", "NHYH"}, {"200002", 2, 4, "万科B", "WKB"},
    {"000001", 1, 1, "上证指数", "SZZS"}, {"399001", 2, 1, "深证成指", "SZCZ"}, {"510050", 1, 6, "上证50ETF", "SZ50"},
    {"159901", 2, 6, "深100ETF", "S100"}, {"519888", 7, 6, "长华货币", "CHHB"}, {"580001", 1, 3, "宝钢CWB1", "BGCW"},
    {"600999", 1, 2, "", "ZSZQ"},
};

// The cast keeps the bits, so negative values would be written in the same four bytes.
Bytes I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }

// A 64-byte catalogue entry: id, length byte and 51 name bytes, parent, level, kind, 2 spare bytes.
Bytes Entry(std::int32_t id, const char* nameUtf8, std::int32_t parent, int level, int kind) {
    // The length byte counts bytes of the GBK text, not characters: "银行" gives 4. The name must
    // fit the 51 bytes of its field, or the length would exceed what is stored. With 4 for the id,
    // 1, 51, 4 for the parent and 4 for the rest, an entry has 64 bytes.
    const std::string name = platform::Utf8ToGb(nameUtf8);
    Bytes field(name.begin(), name.end());
    field.resize(51, 0);
    return Cat({I32(id), B({static_cast<int>(name.size())}), field, I32(parent), B({level, kind, 0, 0})});
}

// A member entry: security number, kind, uint16 count, the board ids.
Bytes Member(std::int32_t number, int kind, std::initializer_list<std::uint32_t> boards) {
    // The entry's length depends on its boards: 600000 with three of them takes 4 + 1 + 2 + 12 =
    // 19 bytes. Entries follow each other without a gap, so the count is what tells a reader where
    // the next one starts.
    Bytes out = Cat({I32(number), B({kind}), U16(static_cast<std::uint16_t>(boards.size()))});
    for (std::uint32_t id : boards) out = Cat({out, U32(id)});
    return out;
}

void WritePacked(const std::filesystem::path& file, const Bytes& plain) {
    std::filesystem::create_directories(file.parent_path());
    const Bytes packed = f10test::Pack(plain);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
}

// Every test gets a temporary root folder with its own small code table and catalogue, which makes
// the expected lists short enough to write out in full.
class SecuritiesTest : public ::testing::Test {
protected:
    // The root folder is a setting of the whole process, so the old one is kept for TearDown. It
    // is switched before the files are written and before a widget can look for the catalogue
    // under it.
    void SetUp() override {
        platform::InstallQtMessageLoop();
        oldRoot_ = platform::RootFolder();
        platform::SetRootFolder(folder_.Path());
        common::CodeTableFile file;
        file.tradeDate = file.secondDate = 20261214;
        for (const TSample& s : kSamples) {
            common::TTickerbookItem item;
            item.innerCode = common::InnerCodeOf(s.code, s.market, s.kind);
            item.name = platform::Utf8ToGb(s.name);
            item.secondName = s.pinyin;
            item.code = s.code;
            item.kind = s.kind;
            item.market = s.market;
            file.items.push_back(item);
        }
        // The table is written sorted by inner code, not in the order of kSamples. Where a test
        // below speaks of table order, it means this one.
        std::sort(file.items.begin(), file.items.end(),
                  [](const auto& a, const auto& b) { return common::InnerCodeLess(a.innerCode, b.innerCode); });
        Bytes plain;
        ASSERT_TRUE(file.Encode(plain));
        WritePacked(folder_.Path() / "CodeTable.dat", plain);
        table_ = common::CreateTickerbookObject();
        ASSERT_TRUE(table_->LoadFromFile(folder_.Path() / "CodeTable.dat"));

        // 行业板块 > 银行; 概念板块 > 金融改革; 地区板块 > 上海 > 浦东; an orphan (parent 99), then
        // 浦西 on level 3 right below its level-1 parent. Funds: 基金系 > 长华系.
        WritePacked(folder_.Path() / "System" / "catas.dat",
                    Cat({Entry(1, "行业板块", 0, 1, 1), Entry(10, "银行", 1, 2, 1), Entry(2, "概念板块", 0, 1, 1),
                         Entry(20, "金融改革", 2, 2, 1), Entry(3, "地区板块", 0, 1, 1), Entry(30, "上海", 3, 2, 1),
                         Entry(31, "浦东", 30, 3, 1), Entry(40, "孤儿", 99, 2, 1), Entry(32, "浦西", 3, 3, 1),
                         Entry(5, "基金系", 0, 1, 2), Entry(50, "长华系", 5, 2, 2)}));
        WritePacked(folder_.Path() / "System" / "stocks.dat",
                    Cat({Member(600000, 1, {10, 20, 31}), Member(600016, 1, {10}), Member(600036, 1, {10, 1, 3}),
                         Member(1000001, 1, {10, 30}), Member(600999, 1, {10}), Member(510050, 2, {50}),
                         Member(1159901, 2, {50})}));
        saved_ = ViewerServices();
        ViewerServices().message = [this](QWidget*, const QString& caption, const QString& text, bool) {
            messages_.push_back(caption + "|" + text);
        };
    }
    void TearDown() override {
        ViewerServices() = saved_;
        platform::SetRootFolder(oldRoot_);
    }

    // The kind is part of the inner code, so the share and the index 000001 need different
    // arguments here even apart from their markets.
    std::int64_t Inner(const char* code, std::uint8_t market, std::uint8_t kind) const {
        return common::InnerCodeOf(code, market, kind);
    }
    // Reads the item model rather than the widget, so the order and the exact text are compared,
    // including the leading space that the picker's members carry.
    static QStringList Texts(const TSecurityItems* items) {
        QStringList out;
        for (int i = 0; i < items->Count(); ++i) out << items->Entry(i).Text;
        return out;
    }
    static std::vector<std::int32_t> Numbers(const TSecurityItems* items) {
        std::vector<std::int32_t> out;
        for (int i = 0; i < items->Count(); ++i) out.push_back(items->Entry(i).Number);
        return out;
    }
    // Types into a typing box as a person would: each key pressed and released, sent to the box
    // (its text field passes the keyboard focus to it).
    static void Type(TSecurityCombo* box, const QString& text) {
        // The box is emptied first, since a second text would otherwise be added to the one left
        // from the call before.
        box->clearEditText();
        QTest::keyClicks(box, text);
    }

    TestFolder folder_;
    std::filesystem::path oldRoot_;
    std::shared_ptr<common::ITickerbook> table_;
    TViewerServices saved_;
    std::vector<QString> messages_;
};

// An invalid index stands for the invisible root, so the same loop serves for the top entries.
QStringList ChildTexts(const QAbstractItemModel* model, const QModelIndex& node) {
    QStringList out;
    for (int i = 0; i < model->rowCount(node); ++i) out << model->index(i, 0, node).data().toString();
    return out;
}

QStringList TopTexts(const QTreeView* tree) { return ChildTexts(tree->model(), {}); }

// Starts at the first top entry and searches all levels for the exact text. The result is an
// invalid index if there is none, which one test uses to prove that the orphan was left out.
QModelIndex NodeOf(const QTreeView* tree, const QString& text) {
    const QAbstractItemModel* model = tree->model();
    const auto found =
        model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front();
}

// The kinds are flags that can be combined. Boards and share markets appear only with plShares;
// with all three flags the index entry comes between the boards and the share markets, and the
// funds are last.
TEST_F(SecuritiesTest, PickerTreeFollowsTheListKinds) {
    const QStringList catalogue{U("行业板块"), U("概念板块"), U("地区板块")};
    const QStringList shares{U("沪市Ａ股"), U("沪市Ｂ股"), U("深市Ａ股"), U("深市Ｂ股")};
    const QStringList funds{U("沪市基金"), U("深市基金")};
    const struct {
        std::uint8_t kinds;
        QStringList tops;
    } cases[] = {{plShares, catalogue + shares}, {plFunds, funds}, {plShares | plFunds | plIndexes, catalogue + QStringList{U("指数")} + shares + funds}};
    for (const auto& c : cases) {
        TfrmAddOtherStock picker;
        picker.ListKinds = c.kinds;
        picker.SetTickerbook(table_);
        EXPECT_EQ(TopTexts(picker.Tree()), c.tops) << int(c.kinds);
    }
    // Nodes hang below their parent's id: the orphan is left out, and 浦西 (level 3 right below
    // its level-1 parent) goes to 地区板块, not to the branch read last.
    TfrmAddOtherStock picker;
    picker.SetTickerbook(table_);
    const QAbstractItemModel* model = picker.Tree()->model();
    EXPECT_EQ(ChildTexts(model, NodeOf(picker.Tree(), U("地区板块"))), (QStringList{U("上海"), U("浦西")}));
    EXPECT_EQ(ChildTexts(model, NodeOf(picker.Tree(), U("上海"))), QStringList{U("浦东")});
    EXPECT_FALSE(NodeOf(picker.Tree(), U("孤儿")).isValid());
}

// The test walks through the picker as a user would: look at nodes, gather securities from several
// places, confirm. What counts is the security number, so the same share reached in three ways is
// one entry.
TEST_F(SecuritiesTest, PickerListsNodesWithOneNumberPerSecurityAndHandsBackTheChosenInOrder) {
    TfrmAddOtherStock picker;
    picker.ListKinds = plShares | plFunds | plIndexes;
    picker.SetTickerbook(table_);
    picker.show();
    // Shown: the first node's members, the node itself not chosen.
    EXPECT_FALSE(picker.Tree()->currentIndex().isValid());
    // The first node is the category 行业板块, which lists the members of the board below it. 600036
    // belongs to both the category and that board and still appears once. The share without a name
    // is shown here with empty brackets.
    EXPECT_EQ(Texts(picker.Members()),
              (QStringList{U(" 600000 [东泰银行]"), U(" 600016 [恒川银行]"), U(" 600036 [华泽银行]"),
                           U(" 000001 [宁和银行]"), U(" 600999 []")}));

    const struct {
        const char* node;
        QStringList texts;
        std::vector<std::int32_t> numbers;
        QString count;
    } cases[] = {
        {"指数", {U(" 000001 [上证指数]"), U(" 399001 [深证成指]")}, {1, 1399001}, U("总数[2]")},
        {"深市Ａ股", {U(" 000001 [宁和银行]")}, {1000001}, U("总数[1]")},
        {"沪市Ｂ股", {U(" 900901 [云赛B股]")}, {900901}, U("总数[1]")},
        {"深市基金", {U(" 159901 [深100ETF]")}, {1159901}, U("总数[1]")},
        {"上海", {U(" 600000 [东泰银行]"), U(" 000001 [宁和银行]")}, {600000, 1000001}, U("总数[2]")},
    };
    for (const auto& c : cases) {
        // The first two cases show why the numbers are compared besides the texts: "000001" is the
        // index with number 1 under 指数 and the share with number 1000001 under 深市Ａ股.
        picker.Tree()->setCurrentIndex(NodeOf(picker.Tree(), U(c.node)));
        EXPECT_EQ(Texts(picker.Members()), c.texts) << c.node;
        EXPECT_EQ(Numbers(picker.Members()), c.numbers) << c.node;
        EXPECT_EQ(picker.CountLabel()->text(), c.count) << c.node;
    }

    // Shenzhen 000001 from 深市Ａ股, again from a board and by typing its pinyin: one entry.
    picker.Tree()->setCurrentIndex(NodeOf(picker.Tree(), U("深市Ａ股")));
    picker.MemberList()->selectAll();
    picker.AddSelected();
    picker.Tree()->setCurrentIndex(NodeOf(picker.Tree(), U("上海")));
    // The board has 600000 and 000001, but the latter was taken in from 深市Ａ股 already. Only 600000
    // is added, behind it, so the joined list keeps the order in which the securities were first
    // chosen.
    picker.AddAll();
    Type(picker.TypingBox(), "NHYH");
    EXPECT_EQ(picker.TypingBox()->Chosen(), (TSecurityEntry{U("宁和银行"), 1000001}));
    // Enter adds the chosen entry and empties the box. The security is in the list already, so
    // only the emptied box shows that the key was handled.
    QTest::keyClick(picker.TypingBox(), Qt::Key_Return);
    EXPECT_EQ(picker.TypingBox()->count(), 0);
    EXPECT_EQ(Texts(picker.Joined()), (QStringList{U("000001 [宁和银行]"), U("600000 [东泰银行]")}));
    EXPECT_EQ(Numbers(picker.Joined()), (std::vector<std::int32_t>{1000001, 600000}));

    // Text that matches nothing leaves the box empty once the key is up; Enter adds nothing.
    Type(picker.TypingBox(), "QQQ");
    EXPECT_EQ(picker.TypingBox()->count(), 0);
    QTest::keyClick(picker.TypingBox(), Qt::Key_Return);
    EXPECT_EQ(picker.Joined()->Count(), 2);
    // Typing finds every kind: the warrant too.
    Type(picker.TypingBox(), "BGCW");
    EXPECT_EQ(picker.TypingBox()->Chosen().Number, 580001);

    std::vector<std::pair<std::int32_t, std::string>> handed;
    picker.OnAddSecurity = [&](std::int32_t number, const std::string& name) { handed.emplace_back(number, name); };
    // The callback receives the securities one by one, in the order of the joined list, and the
    // names come back in GBK although the list shows them as QStrings.
    picker.Confirm();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(handed, (std::vector<std::pair<std::int32_t, std::string>>{
                          {1000001, platform::Utf8ToGb("宁和银行")}, {600000, platform::Utf8ToGb("东泰银行")}}));

    // OK with nothing chosen closes with OK and hands back nothing.
    TfrmAddOtherStock empty;
    empty.SetTickerbook(table_);
    handed.clear();
    empty.OnAddSecurity = [&](std::int32_t number, const std::string& name) { handed.emplace_back(number, name); };
    empty.Confirm();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(handed.empty());
}

// Adds the security list widget to the small market, with the reference security given by each
// test.
class SecurityListTest : public SecuritiesTest {
protected:
    TSecurityList& Open(std::int64_t innerCode, const TSecurityListParams& params = {}) {
        // The former widget is destroyed here, so a reference from an earlier call must not be
        // used after the next one. Helpers such as AddTyped and Checks work on the newest list.
        list_ = std::make_unique<TSecurityList>(params);
        list_->SetTickerbook(table_);
        list_->SetInnerCode(innerCode);
        // Comes after the reference is set, because the boards offered are those the reference
        // belongs to.
        list_->FillBoards();
        list_->show();
        return *list_;
    }
    QStringList Boards() const {
        QStringList out;
        for (int i = 0; i < list_->BoardBox()->count(); ++i) out << list_->BoardBox()->itemText(i);
        return out;
    }
    // Gives the checks in row order, so the first value is the reference's.
    std::vector<bool> Checks() const {
        std::vector<bool> out;
        for (int i = 0; i < list_->Items()->Count(); ++i) out.push_back(list_->Items()->Checked(i));
        return out;
    }
    void AddTyped(const char* text) {
        Type(list_->TypingBox(), U(text));
        list_->AddTyped();
    }
    std::unique_ptr<TSecurityList> list_;
};

// 600000 belongs to the boards 10, 20 and 31. The chain of 20 starts at 概念板块 and is left out; the
// others are listed from the top category down, each level one space further in, so 浦东 on level 3
// has two.
TEST_F(SecurityListTest, BoardsOfTheReferenceSkipConceptChainsAndStepOverCategories) {
    TSecurityList& list = Open(Inner("600000", 1, 2));
    EXPECT_EQ(list.KindWord(), U("股票"));
    EXPECT_EQ(list.AddGroup()->title(), U("手工添加股票代码或拼音"));
    EXPECT_EQ(list.ListGroup()->title(), U("股票列表"));
    EXPECT_EQ(Boards(), (QStringList{U("行业板块"), U(" 银行"), U("地区板块"), U(" 上海"), U("  浦东")}));

    const struct {
        // Entry 0 is the category 行业板块, so the box moves on to 银行 and loads its members without
        // the nameless 600999. Entry 2 moves on to 上海, which counts 600000 through its sub-board
        // 浦东. Entry 4 is a board itself and has no member but the reference.
        int chosen;
        int selected;
        QStringList texts;
    } cases[] = {
        // A category steps to the next entry and loads that board (the reference stays on top).
        {0, 1, {U("东泰银行"), U("恒川银行"), U("华泽银行"), U("宁和银行")}},
        {2, 3, {U("东泰银行"), U("宁和银行")}},
        {4, 4, {U("东泰银行")}},
    };
    for (const auto& c : cases) {
        list.ChooseBoard(c.chosen);
        EXPECT_EQ(list.BoardBox()->currentIndex(), c.selected) << c.chosen;
        EXPECT_EQ(Texts(list.Items()), c.texts) << c.chosen;
        EXPECT_TRUE(list.Items()->Locked(0));
        const std::vector<bool> checks = Checks();
        EXPECT_EQ(checks.front(), true);
        // Loading a board replaces the list and checks none of its members; only the locked
        // reference stays checked.
        EXPECT_EQ(std::count(checks.begin(), checks.end(), true), 1);
    }
    EXPECT_TRUE(list.BoardGroup()->isEnabled());
    EXPECT_TRUE(list.ListGroup()->isEnabled());

    // A reference whose last two entries are both categories: the stepping stops, nothing loads.
    TSecurityList& other = Open(Inner("600036", 1, 2));
    EXPECT_EQ(Boards(), (QStringList{U("行业板块"), U(" 银行"), U("行业板块"), U("地区板块")}));
    AddTyped("HCYH");
    // From entry 3 there is nothing to step to, and entry 2 is followed by another category, so
    // the choice stays where it was made. The security typed before is still listed, which proves
    // that the list was not replaced.
    for (int chosen : {3, 2}) {
        other.ChooseBoard(chosen);
        EXPECT_EQ(other.BoardBox()->currentIndex(), chosen);
        EXPECT_EQ(Texts(other.Items()), (QStringList{U("华泽银行"), U("恒川银行")})) << chosen;
    }
    other.ChooseBoard(0);
    EXPECT_EQ(other.BoardBox()->currentIndex(), 1);

    // A fund reference: the fund catalogue, a category loads as it is; only funds are found.
    TSecurityList& fund = Open(Inner("510050", 1, 6));
    EXPECT_EQ(fund.KindWord(), U("基金"));
    EXPECT_EQ(Boards(), (QStringList{U("基金系"), U(" 长华系")}));
    fund.ChooseBoard(0);
    EXPECT_EQ(Texts(fund.Items()), (QStringList{U("上证50ETF"), U("深100ETF")}));
    // Both funds have a pinyin starting with S, and so does the index 上证指数, which must not turn up
    // here.
    EXPECT_EQ(fund.SearchSecurities("S"), (TSecurityEntries{{U("深100ETF"), 1159901}, {U("上证50ETF"), 510050}}));

    // An index is neither: no boards, nothing found, an empty kind word.
    TSecurityList& index = Open(Inner("000001", 1, 1));
    EXPECT_TRUE(Boards().isEmpty());
    EXPECT_TRUE(index.SearchSecurities("6").empty());
    EXPECT_EQ(index.ListGroup()->title(), U("列表"));
}

// Row 0 is the reference and must come out checked whatever the buttons do, even when everything
// is cleared, inverted or clicked.
TEST_F(SecurityListTest, TheReferenceStaysCheckedThroughEveryQuickCheck) {
    TSecurityList& list = Open(Inner("600000", 1, 2));
    // 恒川银行 (A), 云赛B股 (B), 宁和银行 (A), by typing; a listed one is only checked again.
    AddTyped("HCYH");
    AddTyped("YSBG");
    AddTyped("NHYH");
    EXPECT_EQ(Texts(list.Items()), (QStringList{U("东泰银行"), U("恒川银行"), U("云赛B股"), U("宁和银行")}));
    // After the clearing, typing a security that is listed already adds no second row. It only
    // checks the existing row 1 and makes it the current one.
    list.ClearButton()->click();
    AddTyped("HCYH");
    EXPECT_EQ(list.Items()->Count(), 4);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(list.CheckList()->currentIndex().row(), 1);

    // The steps run on the same list, so each expected row builds on the one before it. Clearing
    // leaves only the reference, so inverting checks the other three; B股 then leaves row 2, A股
    // rows 1 and 3, and the next inversion is row 2 again.
    const struct {
        const char* name;
        std::function<void()> run;
        std::vector<bool> checks;
    } steps[] = {
        {"清空", [&] { list.ClearButton()->click(); }, {true, false, false, false}},
        {"反选", [&] { list.InvertButton()->click(); }, {true, true, true, true}},
        {"B股", [&] { list.QuickCheck(U("B股"))->trigger(); }, {true, false, true, false}},
        {"A股", [&] { list.QuickCheck(U("A股"))->trigger(); }, {true, true, false, true}},
        {"反选", [&] { list.InvertButton()->click(); }, {true, false, true, false}},
        {"全选", [&] { list.QuickCheck(U("全选"))->trigger(); }, {true, true, true, true}},
        {"a click on the reference", [&] { list.Items()->UserToggle(0); }, {true, true, true, true}},
        {"a click on an entry",
         [&] { QTest::mouseClick(list.CheckList()->viewport(), Qt::LeftButton, {}, list.CheckList()->visualRect(list.Items()->index(2)).center()); },
         {true, true, false, true}},
        {"清空", [&] { list.ClearButton()->click(); }, {true, false, false, false}},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(Checks(), s.checks) << s.name;
    }
    // The two texts differ only in the line break: the line is handed out with "\r", while the
    // label needs "\n" to show two lines.
    EXPECT_EQ(list.CountLine(), U("共4只股票  已选中1只股票\r最多允许选择200只股票"));
    EXPECT_EQ(list.CountLabel()->text(), U("共4只股票  已选中1只股票\n最多允许选择200只股票"));
    EXPECT_EQ(list.CheckedNumbers(), std::vector<std::int32_t>{600000});
    EXPECT_TRUE(messages_.empty());

    // A fund reference's own quick checks: closed funds by kind, open funds by market 7.
    TSecurityList& fund = Open(Inner("510050", 1, 6));
    AddTyped("CHHB");
    AddTyped("S100");
    // The open-fund check goes by market and takes only 长华货币, which is in market 7. The
    // closed-fund check goes by kind, and all three funds have kind 6, so it takes that one too.
    // The reference is in neither selection by need: it stays checked anyway.
    fund.QuickCheck(U("开放基金"))->trigger();
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false}));
    fund.QuickCheck(U("封闭基金"))->trigger();
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
    // The set of quick checks depends on the reference, so a fund list has no entry for A shares
    // at all.
    EXPECT_EQ(fund.QuickCheck(U("A股")), nullptr);
}

// Covers what the typing box offers, what it refuses, and how the keyboard moves between its text
// and its opened list.
TEST_F(SecurityListTest, TypingKeepsSharesOnlyAndAFailedAddChecksNothing) {
    TSecurityList& list = Open(Inner("600000", 1, 2));
    // "6": the A shares in table order (the warrant 580001 and the index are not shares).
    Type(list.TypingBox(), "6");
    QStringList offered;
    for (int i = 0; i < list.TypingBox()->count(); ++i) offered << list.TypingBox()->itemText(i);
    EXPECT_EQ(offered, (QStringList{U("东泰银行"), U("恒川银行"), U("华泽银行")}));
    EXPECT_EQ(list.TypingBox()->currentText(), "6");
    // 600999 has no name: nothing is added, checked or selected.
    EXPECT_EQ(list.SearchSecurities("ZSZQ").size(), 0u);
    // The current row is taken away first, so that any selection made by the failed attempts below
    // would be seen.
    list.CheckList()->setCurrentIndex({});
    EXPECT_EQ(list.AddSecurity(600999, " "), -1);
    // The nameless share would not be offered by typing, so it is put into the box by hand to
    // drive AddTyped into the failing case.
    list.TypingBox()->addItem(" ", 600999);
    list.AddTyped();
    EXPECT_EQ(list.Items()->Count(), 1);
    EXPECT_FALSE(list.CheckList()->currentIndex().isValid());
    // No match: the box is emptied of the filler rows too.
    Type(list.TypingBox(), "QQ");
    EXPECT_EQ(list.TypingBox()->count(), 0);
    list.AddTyped();
    EXPECT_EQ(list.Items()->Count(), 1);
    // The reference's number again is entry 0.
    EXPECT_EQ(list.AddSecurity(600000, U("东泰银行")), 0);

    // Typing with the focus opens the list, and the keys typed while it is open reach the text.
    QApplication::setActiveWindow(&list);
    list.TypingBox()->setFocus();
    ASSERT_TRUE(viewertest::ProcessUntil([&] { return list.TypingBox()->hasFocus(); }));
    Type(list.TypingBox(), "600");
    EXPECT_TRUE(list.TypingBox()->view()->isVisible());
    EXPECT_EQ(list.TypingBox()->currentText(), "600");
    EXPECT_EQ(list.TypingBox()->count(), 3);
    // The key goes to the opened list, not to the text field, and must still end up in the text:
    // "600" becomes "6000", which fits the same three shares.
    QTest::keyClick(list.TypingBox()->view(), Qt::Key_0);
    EXPECT_EQ(list.TypingBox()->currentText(), "6000");
    EXPECT_EQ(list.TypingBox()->count(), 3);
    // Enter on the list's third entry adds that one.
    list.TypingBox()->view()->setCurrentIndex(list.TypingBox()->model()->index(2, 0));
    // The entry picked in the list wins over the first match, so row 2, 华泽银行, is added and
    // checked. The list closes and the box is emptied for the next input.
    QTest::keyClick(list.TypingBox()->view(), Qt::Key_Return);
    EXPECT_FALSE(list.TypingBox()->view()->isVisible());
    EXPECT_EQ(Texts(list.Items()), (QStringList{U("东泰银行"), U("华泽银行")}));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(list.TypingBox()->count(), 0);
}

// The limit counts the reference. With 205 added there are 206 rows, and rows 1 to 199 checked by
// the user make exactly 200, which is still allowed.
TEST_F(SecurityListTest, TheCountLineTurnsRedAboveTheLimitAndWarnsOnTheWayUp) {
    TSecurityList& list = Open(Inner("600000", 1, 2));
    for (int i = 0; i < 205; ++i) list.AddSecurity(601000 + i, QStringLiteral("S%1").arg(i));
    const QColor normal = list.CountLabel()->palette().color(QPalette::WindowText);
    for (int row = 1; row <= 199; ++row) list.Items()->UserToggle(row);
    EXPECT_TRUE(list.SelectionWithinLimit());
    EXPECT_TRUE(messages_.empty());
    // This is the step over the limit: the line turns red and the message names 201. Unchecking
    // the same row brings back the former colour without a second message.
    list.Items()->UserToggle(200);  // the 201st
    EXPECT_FALSE(list.SelectionWithinLimit());
    EXPECT_EQ(list.CountLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(messages_, std::vector<QString>{U("您选择了过多的股票|已选中201只股票\r最多允许选择200只\r请手动删减多余的股票")});
    EXPECT_EQ(list.LimitMessage(), U("您选择了过多的股票，请确认选择数量在200只以下"));
    list.Items()->UserToggle(200);
    EXPECT_TRUE(list.SelectionWithinLimit());
    EXPECT_EQ(list.CountLabel()->palette().color(QPalette::WindowText), normal);
    EXPECT_EQ(messages_.size(), 1u);
    // 清空 never warns; 全选 does.
    list.QuickCheck(U("全选"))->trigger();
    // 全选 checks all 206 rows and so crosses the limit upwards again, which gives the second
    // message. Clearing crosses it downwards and is silent.
    EXPECT_EQ(messages_.size(), 2u);
    list.ClearButton()->click();
    EXPECT_EQ(messages_.size(), 2u);

    // The trend's parameters: 20 with the reference counted, the selected part without kind word.
    TSecurityList& trend = Open(Inner("600000", 1, 2), {20, false, true});
    EXPECT_EQ(trend.CountLine(), U("共1只股票  已选中1只\r最多允许选择20只股票"));
    for (int i = 0; i < 20; ++i) trend.AddSecurity(601000 + i, QStringLiteral("S%1").arg(i));
    // 19 others and the reference fill the 20. The next toggle makes 21, so the limit is met by
    // the same rule as for 200.
    for (int row = 1; row <= 19; ++row) trend.Items()->UserToggle(row);
    EXPECT_TRUE(trend.SelectionWithinLimit());
    trend.Items()->UserToggle(20);
    EXPECT_FALSE(trend.SelectionWithinLimit());
    EXPECT_EQ(trend.LimitMessage(), U("您选择了过多的股票，请确认选择数量在20只以下"));

    // Escape puts the focus on the typing box only where the parameters ask for it.
    for (bool escapeFocuses : {true, false}) {
        TSecurityList& box = Open(Inner("600000", 1, 2), {20, false, escapeFocuses});
        QApplication::setActiveWindow(&box);
        // The focus starts on the add button, so a key that is ignored leaves it there. One loop
        // can then check both settings by comparing with the parameter.
        box.AddButton()->setFocus();
        ASSERT_TRUE(viewertest::ProcessUntil([&] { return box.AddButton()->hasFocus(); }));
        QTest::keyClick(box.TypingBox(), Qt::Key_Escape);
        // With the focus the box opens its list, as for any other key.
        EXPECT_EQ(box.AddButton()->hasFocus(), !escapeFocuses);
        EXPECT_EQ(box.TypingBox()->view()->isVisible(), escapeFocuses);
    }
}

// PickFromBoards does not return while the picker is open, so what happens inside the picker is
// scheduled beforehand and runs in the picker's own event loop.
TEST_F(SecurityListTest, ThePickerAppendsItsSecuritiesUnchecked) {
    TSecurityList& list = Open(Inner("600000", 1, 2));
    AddTyped("HCYH");
    // Starts at a value that no set of kinds has, so the comparison below fails if the picker did
    // not appear.
    int kinds = -1;
    QTimer::singleShot(0, [&] {
        auto* picker = dynamic_cast<TfrmAddOtherStock*>(QApplication::activeModalWidget());
        if (!picker) return;
        kinds = picker->ListKinds;
        // 银行 has five members. Two are listed already and keep their checks, one has no name and
        // is dropped, and the remaining two are added at the end without a check.
        picker->Tree()->setCurrentIndex(NodeOf(picker->Tree(), U("银行")));
        picker->AddAll();
        picker->Confirm();
    });
    list.PickFromBoards();
    EXPECT_EQ(kinds, plShares);
    // 东泰银行 and 恒川银行 were listed; the nameless 600999 is left out.
    EXPECT_EQ(Texts(list.Items()), (QStringList{U("东泰银行"), U("恒川银行"), U("华泽银行"), U("宁和银行")}));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(list.CountLine(), U("共4只股票  已选中2只股票\r最多允许选择200只股票"));

    // The picker's lists follow the reference's kind.
    const struct {
        std::int64_t reference;
        int kinds;
    } references[] = {{Inner("510050", 1, 6), plFunds}, {Inner("000001", 1, 1), plShares | plFunds | plIndexes}};
    for (const auto& r : references) {
        TSecurityList& other = Open(r.reference);
        kinds = -1;
        QTimer::singleShot(0, [&] {
            if (auto* picker = dynamic_cast<TfrmAddOtherStock*>(QApplication::activeModalWidget())) {
                kinds = picker->ListKinds;
                // Only the kinds are of interest here; rejecting closes the picker so that
                // PickFromBoards can return. An index as reference is neither share nor fund, and
                // the picker then offers all kinds.
                picker->reject();
            }
        });
        other.PickFromBoards();
        EXPECT_EQ(kinds, r.kinds);
    }
}

}  // namespace securities

// --- The compare dialog against the HTTP test server ---------------------------------------------

namespace compare {

using f10::TLayoutSlot;
using f10::TStatement;

QStringList Tops(const QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
}

// Searches all levels for the exact label and gives null if there is none, which some tests use to
// show that an entry is absent.
QTreeWidgetItem* Node(const QTreeWidget* tree, const char* text) {
    const auto found = tree->findItems(U(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// The texts as drawn.
QStringList Column(const TResultGrid& grid, int column) {
    QStringList out;
    for (int row = 0; row < grid.model()->rowCount(); ++row) out << grid.LookOf(row, column, false).shown;
    return out;
}

// The same arrangement as for the export dialog: the recorders stand in for messages and opened
// files, and the saved services come back after the dialog is gone.
class CompareDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallQtMessageLoop();
        saved_ = ViewerServices();
        ViewerServices().message = [this](QWidget*, const QString& caption, const QString& text, bool warning) {
            messages_.push_back(caption + "|" + text + (warning ? "|!" : ""));
        };
        ViewerServices().openFile = [this](QWidget*, const std::string& file, const std::function<void()>&) {
            opened_.push_back(file);
        };
    }
    void TearDown() override {
        if (dialog_) delete dialog_.data();
        ViewerServices() = saved_;
        f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
    }

    // The dialog as a statement page opens it: the rows of the report's own generation last.
    TCompareFrm& Open(TStatement statement, const std::vector<std::uint32_t>& dates, std::uint32_t reportDate,
                      std::int64_t innerCode = 0, bool financial = false) {
        // Only the pointer is replaced; the dialog opened before stays alive. The test of the
        // content tree relies on this, as it goes on using its first balance sheet after opening
        // two more dialogs.
        dialog_ = new TCompareFrm(StatementDescriptor(statement), "TStockCompareFrm");
        dialog_->SetTickerbook(env_.codeTable);
        dialog_->SetConfig(env_.config);
        // An inner code of 0 stands for the usual reference, 600000, so a test passes one only to
        // have another reference.
        dialog_->SetInnerCode(innerCode ? innerCode : env_.InnerCode("600000"));
        dialog_->SetDateList(dates);
        dialog_->SetReportDate(reportDate);
        const auto& old = f10::StatementLayout(statement, f10::SlotOf(f10::TGeneration::Pre2007, financial));
        const auto& fresh = f10::StatementLayout(statement, f10::SlotOf(f10::TGeneration::From2007, financial));
        // The date decides which rows are set last: 20071231 belongs to the generation from 2007
        // and sets the old rows first, 20061231 does it the other way round. The tree must come
        // out right in both orders.
        if (f10::GenerationOf(reportDate) == f10::TGeneration::From2007) {
            dialog_->SetOldRows(old);
            dialog_->SetNewRows(fresh);
        } else {
            dialog_->SetNewRows(fresh);
            dialog_->SetOldRows(old);
        }
        dialog_->show();
        return *dialog_;
    }
    // The name comes from the code table in GBK and is converted for the list. The added security
    // starts unchecked and would be left out of the jobs, hence the last line.
    void Add(TCompareFrm& d, const char* code, std::uint8_t market = common::kMarketShanghai) {
        common::TTickerbookItem item;
        ASSERT_TRUE(env_.codeTable->GetItemByInnerCode(item, env_.InnerCode(code, market)));
        const int at = d.Securities()->AddSecurity(SecurityNumberOf(item), TChildBaseFrame::ConvertText(item.name));
        ASSERT_GE(at, 0);
        d.Securities()->Items()->SetChecked(at, true);
    }
    // Clicks a content node's label.
    static void ClickLabel(QTreeWidget* tree, QTreeWidgetItem* node) {
        // The point lies 4 pixels inside the right edge of the entry, away from the check box at
        // its left, so that the click meets the label.
        const QRect rect = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
    }

    f10test::F10Environment env_;
    QPointer<TCompareFrm> dialog_;
    TViewerServices saved_;
    std::vector<QString> messages_;
    std::vector<std::string> opened_;
};

// In a balance sheet a heading stands for its rows, and its check is passed down and summed up
// again. In an income statement a parent is a content with a label of its own, so parents and
// children are checked independently.
TEST_F(CompareDialogTest, ContentTreeChecksFollowTheStatement) {
    // Balance sheet: the left half's sections first; a section checks its rows, and only the rows
    // are contents.
    TCompareFrm& balance = Open(TStatement::BalanceSheet, {20071231}, 20071231);
    EXPECT_EQ(Tops(balance.ContentTree()).front(), U("流动资产"));
    EXPECT_EQ(Tops(balance.ContentTree()).back(), U("负债和所有者权益（或股东权益）总计"));
    // Every caption whole as the tree draws it, the longest ones reached by scrolling sideways.
    for (TStatement statement : {TStatement::BalanceSheet, TStatement::Income}) {
        TCompareFrm& shown = Open(statement, {20071231}, 20071231);
        viewertest::Settle();
        const auto findings = drawncheck::DrawnFindings(shown.ContentTree());
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
    QTreeWidgetItem* current = Node(balance.ContentTree(), "流动资产");
    ASSERT_NE(current, nullptr);
    ASSERT_GE(current->childCount(), 2);
    current->setCheckState(0, Qt::Checked);
    std::vector<std::string> rows;
    for (int i = 0; i < current->childCount(); ++i) {
        EXPECT_EQ(current->child(i)->checkState(0), Qt::Checked);
        rows.push_back(excel::CleanLabel(current->child(i)->text(0).toStdString()));
    }
    // Every row below the heading is reported with its label cleaned, but the heading itself is
    // not, although it shows as checked.
    EXPECT_EQ(balance.CheckedContents(), rows);
    current->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(current->checkState(0), Qt::PartiallyChecked);
    // 反选 toggles the rows; the section follows.
    balance.InvertContents();
    EXPECT_EQ(current->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(current->child(1)->checkState(0), Qt::Unchecked);

    // Income: a parent is a content of its own and leaves its rows; its label cleaned.
    TCompareFrm& income = Open(TStatement::Income, {20061231}, 20061231);
    QTreeWidgetItem* revenue = Node(income.ContentTree(), "一、主营业务收入");
    ASSERT_NE(revenue, nullptr);
    ASSERT_GT(revenue->childCount(), 0);
    revenue->setCheckState(0, Qt::Checked);
    EXPECT_EQ(revenue->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(income.CheckedContents(), std::vector<std::string>{"主营业务收入"});
    // A click on the label of a node that is not selected only selects it; a second click toggles.
    income.ClearContents();
    // The test wants a node that is not selected, so the current entry is taken away first. The
    // first click then only selects, and it takes the second to set the check.
    income.ContentTree()->setCurrentItem(nullptr);
    ClickLabel(income.ContentTree(), revenue);
    EXPECT_EQ(income.ContentTree()->currentItem(), revenue);
    EXPECT_EQ(revenue->checkState(0), Qt::Unchecked);
    ClickLabel(income.ContentTree(), revenue);
    EXPECT_EQ(revenue->checkState(0), Qt::Checked);

    // Cash flow: never "附注", in any list.
    for (bool financial : {false, true}) {
        TCompareFrm& cash = Open(TStatement::CashFlow, {20061231}, 20061231, 0, financial);
        EXPECT_EQ(Node(cash.ContentTree(), "附注"), nullptr);
        EXPECT_FALSE(Tops(cash.ContentTree()).isEmpty());
    }
}

// The dialog starts on the second of the two dates, whose layout is the older one. Moving to the
// first date replaces the whole tree, and the checks made before are gone with it.
TEST_F(CompareDialogTest, AChangeOfDateRebuildsTheTreeFromItsLayout) {
    TCompareFrm& d = Open(TStatement::Income, {20071231, 20061231}, 20061231);
    EXPECT_EQ(d.ReportDates()->currentText(), U("2006年12月31日"));
    EXPECT_NE(Node(d.ContentTree(), "一、主营业务收入"), nullptr);  // the pre-2007 list
    d.CheckAllContents();
    d.ReportDates()->setCurrentIndex(0);
    // Emitted by hand, because setting the index from code does not count as a user's choice for
    // Qt.
    emit d.ReportDates()->activated(0);
    EXPECT_EQ(d.ReportDate(), 20071231u);
    EXPECT_EQ(Node(d.ContentTree(), "一、主营业务收入"), nullptr);
    EXPECT_NE(Node(d.ContentTree(), "二、营业利润"), nullptr);  // the 2007 list
    EXPECT_TRUE(d.CheckedContents().empty());
}

// The second case breaks two rules at once, with no content chosen and 301 securities checked, and
// must complain about the content. In the third, 200 others and the reference make 201. The last
// has a reference the code table does not know, which leaves nothing to load.
TEST_F(CompareDialogTest, RefusalsComeInOrder) {
    const QString caption = U("系统提示|");
    const std::int64_t unknown = common::InnerCodeOf("699999", common::kMarketShanghai, common::kKindAShare);
    const struct {
        const char* name;
        std::vector<std::uint32_t> dates;
        std::uint32_t reportDate;
        bool contents;
        int extraChecked;
        std::int64_t reference;
        QString message;
    } cases[] = {
        {"no date", {}, 0, true, 0, 0, caption + U("日期列表为空")},
        {"no content", {20071231}, 20071231, false, 300, 0, caption + U("您尚未选择显示内容")},
        {"201 checked", {20071231}, 20071231, true, 200, 0, caption + U("您选择了过多的股票，请确认选择数量在200只以下")},
        {"nothing to load", {20071231}, 20071231, true, 0, unknown, caption + U("没有相关数据披露！")},
    };
    for (const auto& c : cases) {
        TCompareFrm& d = Open(TStatement::Income, c.dates, c.reportDate, c.reference);
        EXPECT_EQ(d.ReportDates()->currentText(), c.dates.empty() ? U("日期列表为空") : U("2007年12月31日")) << c.name;
        if (c.contents) d.CheckAllContents();
        for (int i = 0; i < c.extraChecked; ++i)
            d.Securities()->Items()->Append({QStringLiteral("S%1").arg(i), 601000 + i}, true);
        // Both buttons must refuse with the same text, so the loop goes over the two member
        // functions.
        for (const auto run : {&TCompareFrm::Compare, &TCompareFrm::ExportToExcel}) {
            messages_.clear();
            (d.*run)();
            EXPECT_EQ(messages_, std::vector<QString>{c.message}) << c.name;
            EXPECT_FALSE(d.Running());
            EXPECT_TRUE(d.CompareButton()->isEnabled());
        }
    }
    // An empty date list with the page's own date still runs.
    TCompareFrm& d = Open(TStatement::Income, {}, 20071231);
    // The page's own date counts even if the list has none, so an empty list leads to a refusal
    // only when the report date is 0 as well.
    EXPECT_EQ(d.ReportDate(), 20071231u);
}

// Every checked security gives one job for the single report date, in the order of the list. The
// unchecked 601999 is in neither result; 699999, unknown to the code table, has a job but is not
// among the securities shown.
TEST_F(CompareDialogTest, JobsAndResultSecuritiesFollowTheCheckedList) {
    TCompareFrm& d = Open(TStatement::Income, {20071231}, 20071231);
    Add(d, "000001", common::kMarketShenzhen);
    Add(d, "600016");
    d.Securities()->AddSecurity(601999, U("无此证券"));  // unchecked
    d.Securities()->Items()->Append({U("代码表外"), 699999}, true);
    std::vector<std::pair<std::int32_t, std::uint32_t>> jobs;
    for (const auto& job : d.BuildJobList()) jobs.emplace_back(job.Security, job.ReportDate);
    EXPECT_EQ(jobs, (std::vector<std::pair<std::int32_t, std::uint32_t>>{
                        {600000, 20071231}, {1000001, 20071231}, {600016, 20071231}, {699999, 20071231}}));
    // The reference first; the security the code table does not know is left out.
    std::vector<std::int32_t> numbers;
    std::vector<std::string> codes;
    for (const auto& s : d.ResultSecurities()) {
        numbers.push_back(s.Number);
        codes.push_back(s.Code);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{600000, 1000001, 600016}));
    EXPECT_EQ(codes, (std::vector<std::string>{"600000", "000001", "600016"}));
}

// The server's reply for 600016 is held to keep the run open while the buttons and the closing are
// tested. Afterwards the view is read from inside its own event loop.
TEST_F(CompareDialogTest, ARunShowsTheViewThenWritesTheWorkbookAndRefusesToCloseMeanwhile) {
    const std::uint32_t date = env_.files.reportDates.front();
    TCompareFrm& d = Open(TStatement::Income, env_.files.reportDates, date);
    // 600016 has reports on the server; Shenzhen 000001 has none.
    Add(d, "600016");
    Add(d, "000001", common::kMarketShenzhen);
    d.CheckAllContents();
    // Remembered before the run, since the number of columns in the view is derived from it: one
    // per content and one for the names.
    const std::size_t contents = d.CheckedContents().size();
    ASSERT_GT(contents, 3u);

    const std::string held = "/Stock/LRFP2/600016/600016_" + std::to_string(date) + ".F10";
    env_.server->HoldReplies(held);
    d.Compare();
    ASSERT_TRUE(d.Running());
    EXPECT_FALSE(d.CompareButton()->isEnabled());
    EXPECT_FALSE(d.CloseButton()->isEnabled());
    ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(30)));
    viewertest::Settle();
    d.close();
    viewertest::Settle();
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(d.isVisible());

    struct {
        QString title;
        QStringList names, first;
        int columns = 0;
    } seen;
    // Waits for the view the run opens, reads it and closes it.
    std::function<void()> look = [&] {
        // Looks for the open view and, as long as there is none, calls itself again after 20 ms.
        // Closing the view at the end lets the run finish, which the wait below depends on.
        auto* view = dynamic_cast<TCompareView*>(QApplication::activeModalWidget());
        if (!view) {
            QTimer::singleShot(20, look);
            return;
        }
        seen = {view->windowTitle(), Column(*view->Grid(), 0), Column(*view->Grid(), 1),
                view->Grid()->model()->columnCount()};
        view->close();
    };
    // Scheduled before the reply is released, so that the search is already under way when the
    // view opens.
    QTimer::singleShot(0, look);
    env_.server->ReleaseReplies(held);
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(messages_.empty());
    common::TTickerbookItem item;
    env_.codeTable->GetItemByInnerCode(item, env_.InnerCode("600000"));
    const QString reference = TChildBaseFrame::ConvertText(item.name);
    EXPECT_EQ(seen.title, U("【") + reference + U("】与其他个股的利润及利润分配表数据比较"));
    // The four rows are the average, the reference and the two added securities. 000001 keeps its
    // row although no report came for it and shows "-" instead of a value.
    ASSERT_EQ(seen.names.size(), 4);
    EXPECT_EQ(seen.names[0], U("平均值"));
    EXPECT_EQ(seen.names[1], reference);
    EXPECT_EQ(seen.columns, static_cast<int>(contents) + 1);
    // The two with reports have values; the one without shows "-".
    ASSERT_EQ(seen.first.size(), 4);
    EXPECT_NE(seen.first[1], "-");
    EXPECT_NE(seen.first[2], "-");
    EXPECT_EQ(seen.first[3], "-");
    EXPECT_TRUE(d.CompareButton()->isEnabled());
    EXPECT_TRUE(d.CloseButton()->isEnabled());

    // The same comparison as a workbook: a row per security under the contents.
    d.ExportToExcel();
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(opened_.size(), 1u);
    excel_test::TXlsxReader book(opened_[0]);
    ASSERT_TRUE(book.Ok());
    EXPECT_TRUE(book.HasValue("B3"));
}

// The failure comes at the last step, when the workbook is already written and is to be opened.
// The dialog must catch it, show its text as a message and leave the state of a run completely.
TEST_F(CompareDialogTest, AFailureAtTheEndOfARunRestoresTheDialog) {
    const std::uint32_t date = env_.files.reportDates.front();
    TCompareFrm& d = Open(TStatement::Income, env_.files.reportDates, date);
    Add(d, "600016");
    d.CheckAllContents();
    // The desktop fails on the written workbook.
    ViewerServices().openFile = [](QWidget*, const std::string&, const std::function<void()>&) {
        throw std::runtime_error("no desktop");
    };
    d.ExportToExcel();
    // The run gets under way as usual, so the exception is thrown later from the event loop and
    // not from this call.
    ASSERT_TRUE(d.Running());
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_EQ(messages_, std::vector<QString>{U("系统提示|no desktop")});
    // Besides the buttons, the list of securities is checked, and after it the wait cursor and the
    // busy window. If one of them were left as it was during the run, the dialog would look busy
    // for ever.
    for (QWidget* w : std::initializer_list<QWidget*>{d.CompareButton(), d.ExcelButton(), d.CloseButton(), d.Securities()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TShowAnimationFrm::Instance(), nullptr);

    // The next run goes through, and the dialog closes.
    messages_.clear();
    // The recorder is put back so that a second run can succeed, which shows that the failed one
    // left nothing that would stop it.
    ViewerServices().openFile = [this](QWidget*, const std::string& file, const std::function<void()>&) {
        opened_.push_back(file);
    };
    d.ExportToExcel();
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(d.close());
}

}  // namespace compare
