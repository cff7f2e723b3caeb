// Tests of login, logout and re-login against the simulated server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "common/ClientMessages.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/channel/MachineId.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/SampleTrading.h"
#include "tools/sim/SessionHandlers.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Model.h"

using namespace velmora;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A login's wait for its reply: one that is answered never runs into it, however busy the machine
// (a re-login that ran out of time would try again on a connection more). The bound itself is
// tested with a short one.
constexpr auto kLoginWait = 60s;
constexpr auto kShortLoginWait = 800ms;

// A hub over a fresh root folder, pointed at a simulated market server and an HTTP data server on
// 127.0.0.1. The market server answers login and base data from a sample market of 617 securities.
class Session : public ::testing::Test {
protected:
    // The root folder, its subfolders and the ini file must be in place, and the server must have
    // its handlers, before MakeHub builds the hub on them.
    void SetUp() override {
        platform::SetRootFolder(root_.Path());
        TLocalData::CreateFolders(root_.Path());
        std::ofstream(root_ / "System/Setwell.ini") << "[Addresses]\nInfoURL=" << http_.Url("/") << "\n";
        sim::RegisterLoginHandler(server_, account_);
        sim::RegisterBaseDataHandlers(server_, data_);
        MakeHub(kLoginWait);
    }
    // Also called by tests that need another login wait. The old hub is destroyed before the new
    // one is built, so two never share the root folder. Server list and receivers belong to the
    // hub and are set again each time; the servers and their counters carry on.
    void MakeHub(std::chrono::milliseconds loginWait) {
        hub_.reset();
        TDataCenterTimes times;
        times.LoginWait = loginWait;
        times.UpdateExitPause = 10ms;
        hub_ = std::make_unique<TDataCenter>(times);
        hub_->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server_.Port())});
        hub_->Config()->SetServerIndex(0);
        hub_->AddReceiver(WM_EX_RIGHTS_LOADED, main_.Handle());
        hub_->AddReceiver(WM_NEW_INSTANT_MESSAGE, main_.Handle());
        // Starts the test with an empty queue, so that messages left from the old hub or from
        // building the new one aren't taken for results.
        platform::DrainMessages();
    }
    // The hub goes first, while the servers and receivers it works with still exist. Draining
    // afterwards keeps its last messages from reaching the next test.
    void TearDown() override {
        hub_.reset();
        platform::DrainMessages();
    }

    // The code is passed through by reference, so a test can preset it and see whether the login
    // wrote to it.
    std::int64_t LogIn(std::int32_t& code, const std::string& password) {
        return hub_->Session().Login(account_.UserName, password, code);
    }
    std::int64_t LogIn() {
        std::int32_t code = -1;
        return LogIn(code, account_.Password);
    }
    // Pumps this thread's messages while it waits; a plain sleep would keep the hub's posted
    // messages from being handled. Returns false when the limit passes first.
    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return platform::PumpMessagesUntil(done, limit);
    }
    // Counts since the receiver was created, as nothing here clears its list. Tests that wait for
    // one more message therefore compare with an earlier count.
    std::size_t Seen(const RecordingReceiver& r, std::uint32_t msg) const {
        std::size_t n = 0;
        for (const auto& m : r.Messages()) n += m.msg == msg;
        return n;
    }
    // Requests of one type the market server received, as (first, count) of page requests.
    std::vector<std::pair<std::int32_t, std::int32_t>> PagesAsked(std::int32_t type) const {
        // The result covers the server's whole life, across logins and hubs. For requests that
        // aren't paged, such as the login (type 1), the pairs mean nothing and tests use the size
        // alone.
        std::vector<std::pair<std::int32_t, std::int32_t>> pages;
        for (const auto& packet : server_.Received())
            for (const auto& request : packet.Requests)
                if (request.Type == type) {
                    // The first number is read into a variable of its own because C++ doesn't fix
                    // the order in which arguments are evaluated; two reads inside one call could
                    // swap first and count.
                    platform::ByteReader r(request.Fields());
                    const std::int32_t first = r.I32();
                    pages.emplace_back(first, r.I32());
                }
        return pages;
    }
    // Reads the table back from disk, independently of the tables in the hub's memory. EXPECT is
    // used because ASSERT can't return from a function with a result; after a failure the caller
    // gets whatever was decoded.
    common::CodeTableFile FileTable() const {
        platform::MemoryStream plain;
        common::CodeTableFile table;
        EXPECT_TRUE(common::LoadPackedFile(root_ / "System/CodeTable.dat", plain));
        EXPECT_TRUE(common::CodeTableFile::Decode(plain.Data(), table));
        return table;
    }
    // The lock is held over both counts, so the sum can't mix an old table with one being loaded.
    int Securities() const {
        auto lock = hub_->Tables().Lock();
        return hub_->Tables().StockCount() + hub_->Tables().IndexCount();
    }
    // The skip count goes down only on securities of the wanted kind, so skip 1 gives the second
    // of them. The reference points into market_ and lives as long as the fixture. Throws when
    // there are too few, which ends the test.
    const sim::SampleSecurity& FirstOf(std::uint8_t kind, int skip = 0) const {
        for (const auto& s : market_.Securities())
            if (s.kind == kind && skip-- == 0) return s;
        throw std::logic_error("no such security");
    }

    // The order of these members matters: data_ is built from market_ and http_ from the path of
    // root_, so those must come first. The hub comes last and so is destroyed before everything it
    // uses.
    TestFolder root_;
    // A fixed seed makes the same market in every run. The tests expect 617 in many places, and
    // the paging test needs a number that isn't a multiple of 300.
    sim::SampleMarket market_{sim::SampleMarketOptions{.seed = 5, .securities = 617}};
    std::shared_ptr<const sim::SampleBaseData> data_ = std::make_shared<sim::SampleBaseData>(market_);
    sim::SimAccount account_;
    sim::MarketServer server_;
    sim::HttpSimServer http_{root_.Path() / "www"};
    RecordingReceiver main_;
    RecordingReceiver dialog_;
    std::unique_ptr<TDataCenter> hub_;
};

// --- Login, session and logout -------------------------------------------------------------------

TEST_F(Session, LoginWithTheSampleAccount) {
    // Switched off first, so that finding it on after the login proves that the login did it.
    hub_->Config()->SetLevel2SH(false);
    // Starts at -1, so the 0 expected below must have been written by the login.
    std::int32_t code = -1;
    EXPECT_EQ(LogIn(code, account_.Password), 80261);
    EXPECT_EQ(code, 0);
    const auto& config = *hub_->Config();
    EXPECT_TRUE(config.GetOnline());
    EXPECT_EQ(config.GetAccountClass(), 'A');
    EXPECT_TRUE(config.GetLevel2SH());  // switched on by every login
    EXPECT_EQ(hub_->Session().LoginWebAccount(), (TLoginWebAccount{"77", "88"}));
    // This number also begins the names of the message lists whose requests LogInLogOutLogInAgain
    // counts.
    EXPECT_EQ(hub_->Info().MessageSetNumber(), 181);

    // What went out: one 122-byte login naming this machine.
    const auto packets = server_.Received();
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(packets[0].Requests.size(), 1u);
    const auto& body = packets[0].Requests[0].Body;
    ASSERT_EQ(body.size(), 122u);
    // The machine id starts at offset 74 of the login body, behind two 4-byte numbers and two
    // 33-byte texts: 8 + 33 + 33 = 74.
    platform::ByteReader r(std::span<const std::uint8_t>(body).subspan(74));
    EXPECT_EQ(r.FixedString(33), GetMachineId());
}

TEST_F(Session, FailedLogins) {
    struct Case {
        const char* what;
        std::vector<std::string> servers;
        std::function<void(sim::MarketServer&)> shape;
        std::int64_t session;
        std::int32_t code;
    };
    // Code -7 is the value the loop presets, so those rows state that a login without a usable
    // server entry leaves the code alone. The row that changes the server's behaviour has to stay
    // last, because the loop doesn't set the behaviour back.
    const Case cases[] = {
        {"wrong password", {}, nullptr, kSessionRefused, 1002},
        {"no colon in the entry", {"a=127.0.0.1"}, nullptr, kSessionNoServer, -7},
        {"no host in the entry", {"a=:27501"}, nullptr, kSessionNoServer, -7},
        {"nothing listens", {"a=127.0.0.1:1"}, nullptr, kSessionNoReply, 1003},
        {"server closes", {}, [](sim::MarketServer& s) { s.SetBehaviour(1, sim::Behaviour::CutMidReply()); },
         kSessionNoReply, 1003},
    };
    for (const auto& c : cases) {
        if (!c.servers.empty()) hub_->Config()->SetServerList(c.servers);
        if (c.shape) c.shape(server_);
        std::int32_t code = -7;
        EXPECT_EQ(LogIn(code, "wrong"), c.session) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_FALSE(hub_->Config()->GetOnline()) << c.what;
        // Points the hub at the simulated server again. Rows with an empty server list rely on
        // this.
        hub_->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server_.Port())});
    }
}

TEST_F(Session, ASilentServerGivesNoReplyWithinTheBound) {
    // Replaces the hub from SetUp by one with the 800 ms wait; with the usual bound this test
    // would take a minute.
    MakeHub(kShortLoginWait);
    server_.SetBehaviour(1, sim::Behaviour::Silence());
    std::int32_t code = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LogIn(code, account_.Password), kSessionNoReply);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, 1003);
    // The lower bound shows that the login really waited and didn't fail for some quicker reason;
    // the upper one leaves two seconds for a busy machine.
    EXPECT_GE(took, kShortLoginWait);
    EXPECT_LT(took, kShortLoginWait + 2s);

    // The next login runs on a new connection and is answered normally.
    server_.SetBehaviour(1, {});
    EXPECT_EQ(LogIn(), 80261);
    // One connection for the login that timed out and one for this login: the silent connection
    // isn't used again.
    EXPECT_EQ(server_.Connections(), 2);
}

TEST_F(Session, AbortEndsAWaitingLoginAtOnce) {
    server_.SetBehaviour(1, sim::Behaviour::Silence());
    // The user's click arrives while the login pumps messages.
    dialog_.hook = [&](std::uint32_t, platform::WParam, platform::LParam) {
        hub_->Session().AbortLogin();
        return 0;
    };
    // Posted before the login starts, the message stays in the queue until the login's own message
    // loop delivers it. That puts the abort inside the waiting call without a second thread.
    platform::PostMessage(dialog_.Handle(), 1);
    std::int32_t code = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LogIn(code, account_.Password), kSessionAborted);
    // The server stays silent, so without the abort the login would last the full 60 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLoginWait);
    EXPECT_FALSE(hub_->Config()->GetOnline());
    // The program's end right after it does not wait out the read time-out of a login the channel
    // had still queued for the silent server.
    const auto ending = std::chrono::steady_clock::now();
    // Destroyed here rather than in TearDown so that its duration can be measured.
    hub_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - ending, kLoginWait);
}

TEST_F(Session, LogInLogOutLogInAgain) {
    // Sums the requests for both message lists. The server keeps its record, so the first login
    // brings the sum to 2 and the second to 4.
    const auto messageRequests = [&] {
        return http_.RequestsFor("/181TodayjsxxList.dat").size() + http_.RequestsFor("/181jsxxList.dat").size();
    };
    ASSERT_EQ(LogIn(), 80261);
    EXPECT_TRUE(WaitFor([&] { return messageRequests() == 2; }));

    hub_->Session().Logout();
    EXPECT_FALSE(hub_->Config()->GetOnline());
    EXPECT_FALSE(hub_->BaseData().RequestExRights());  // logged out: the channel takes nothing but a login

    // After the logout the download centre fetches again: the second login's message downloads run.
    ASSERT_EQ(LogIn(), 80261);
    EXPECT_TRUE(WaitFor([&] { return messageRequests() == 4; }));
    EXPECT_EQ(server_.Connections(), 2);
}

TEST_F(Session, LostConnectionLogsInAgainOrGivesUp) {
    int givenUp = 0;
    // Counts how often the hub gives up; a re-login that succeeds must leave it at 0.
    hub_->OnConnectionLost = [&](TDataCenter&) { ++givenUp; };
    ASSERT_EQ(LogIn(), 80261);

    // The server is there: the first re-login brings the user back.
    hub_->ChannelDisconnected();
    platform::DrainMessages();
    EXPECT_TRUE(hub_->Config()->GetOnline());
    EXPECT_EQ(givenUp, 0);

    // The server refuses: two attempts, then the event, once.
    const auto loginsBefore = PagesAsked(1).size();
    server_.SetBehaviour(1, sim::Behaviour::Refuse(1002));
    hub_->ChannelDisconnected();
    platform::DrainMessages();
    EXPECT_FALSE(hub_->Config()->GetOnline());
    EXPECT_EQ(givenUp, 1);
    EXPECT_EQ(PagesAsked(1).size(), loginsBefore + 2);
}

TEST_F(Session, NewerProgramRunsTheUpdateCheckOnTheUserInterfaceThread) {
    struct Case {
        int result;
        bool ends;
    };
    // The callback's result decides what follows: 1 leaves the user logged in, 0 means the update
    // was accepted, so the hub logs out and asks for the program's end.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        account_.NewestVersion = 99;  // the installed program is version 1
        // Registered again after the account has changed, so that the login reply announces
        // version 99.
        sim::RegisterLoginHandler(server_, account_);
        std::vector<std::pair<std::thread::id, bool>> checks;  // thread, logged in at the time
        int terminated = 0;
        // Only records what it sees; the checks are made after the queue is drained, outside the
        // callback.
        hub_->Session().OnCheckUpdate = [&](common::ICommonConfigCenter& config) {
            checks.emplace_back(std::this_thread::get_id(), config.GetOnline());
            return c.result;
        };
        hub_->Session().OnTerminate = [&] { ++terminated; };
        ASSERT_EQ(LogIn(), 80261);
        // The check is expected once the login has returned and the queue is drained, not during
        // the login itself.
        platform::DrainMessages();
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].first, std::this_thread::get_id());
        EXPECT_TRUE(checks[0].second);  // after the reply was handled
        EXPECT_EQ(terminated, c.ends ? 1 : 0);
        EXPECT_EQ(hub_->Config()->GetOnline(), !c.ends);  // an accepted update logs out first
    }
    // A server that announces no newer program asks for no check.
    account_.NewestVersion = 1;
    sim::RegisterLoginHandler(server_, account_);
    int checks = 0;
    // The comma expression counts the call and then returns 1, the answer that changes nothing.
    hub_->Session().OnCheckUpdate = [&](common::ICommonConfigCenter&) { return ++checks, 1; };
    ASSERT_EQ(LogIn(), 80261);
    platform::DrainMessages();
    EXPECT_EQ(checks, 0);
}

TEST_F(Session, ThePasswordIsNeverWrittenAnywhere) {
    ASSERT_EQ(LogIn(), 80261);
    // Adds a login that fails in the middle of its reply, so that what the hub writes on its error
    // path is searched as well.
    server_.SetBehaviour(1, sim::Behaviour::CutMidReply());
    std::int32_t code = 0;
    LogIn(code, account_.Password);
    hub_->Session().Logout();
    // The hub is destroyed before the files are read, so anything it writes while closing is
    // included.
    hub_.reset();
    // No file under the root folder (the log "zorv2.log" and the configuration included) holds it.
    for (const auto& entry : fs::recursive_directory_iterator(root_.Path())) {
        if (!entry.is_regular_file()) continue;
        std::string content;
        ASSERT_TRUE(platform::ReadWholeFile(entry.path(), content));
        EXPECT_EQ(content.find(account_.Password), std::string::npos) << entry.path().filename();
    }
}

// --- Base data -----------------------------------------------------------------------------------

TEST_F(Session, CodeTablePagesOf300300And17Items) {
    ASSERT_EQ(Securities(), 0);  // no code table yet
    ASSERT_EQ(LogIn(), 80261);
    // With -1 and -1 the hub pages through the table from its start, as the list of requests below
    // shows.
    ASSERT_TRUE(hub_->BaseData().RequestCodeTablePage(dialog_.Handle(), -1, -1));
    ASSERT_TRUE(WaitFor([&] { return Seen(dialog_, WM_CODE_TABLE_LOADED) == 1; }));

    using Pages = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // Each request starts at the number of items received so far and asks for 300: 0, 300, 600,
    // and 617 after the short page of 17. A short page doesn't end the download; it takes one more
    // request, starting just past the last item.
    EXPECT_EQ(PagesAsked(kReqCodeTablePage), (Pages{{0, 300}, {300, 300}, {600, 300}, {617, 300}}));
    const auto table = FileTable();
    EXPECT_EQ(table.items.size(), 617u);
    EXPECT_EQ(table.tradeDate, market_.TradeDate());
    EXPECT_EQ(table.secondDate, market_.TradeDate());  // the page date twice
    EXPECT_EQ(Securities(), 617);
    EXPECT_EQ(hub_->Tables().CodeTableDate(), market_.TradeDate());
}

TEST_F(Session, ABrokenCodeTableDownloadKeepsTheOldTable) {
    // Forty securities instead of 617, so the count alone tells whether the old table is still in
    // use.
    ASSERT_TRUE(sim::SampleMarket({.seed = 9, .securities = 40}).WriteCodeTable(root_ / "System/CodeTable.dat"));
    // The hub was built before this file was written, so it has to be told to read it.
    hub_->BaseData().ReloadCodeTable();
    ASSERT_EQ(Securities(), 40);
    ASSERT_EQ(LogIn(), 80261);

    // The handler holds the counter through a shared pointer, so copies of the handler count
    // together. It is atomic because the handler may run on another thread than the test.
    auto pages = std::make_shared<std::atomic<int>>(0);
    const auto wrongFirst = [this, pages](const sim::Request& q) {  // the second page claims to start at 5
        sim::SubRecord reply{q.Type, 1, {}};
        platform::ByteWriter w(reply.Data);
        w.I32(market_.TradeDate());
        w.I32(0);
        // The first page says it starts at 0 and holds two items, so the next would have to start
        // at 2. The second page says 5, which leaves a gap the hub must not store.
        w.I32((*pages)++ == 0 ? 0 : 5);
        w.I32(2);
        // Two items of 98 bytes each, matching the count written before them.
        w.Write(std::span(data_->CodeTableItems).subspan(0, 2 * 98));
        return std::vector{reply};
    };
    struct Case {
        const char* what;
        std::int32_t type;
        sim::Handler handler;
    };
    const Case cases[] = {
        {"a page out of its place", kReqCodeTablePage, wrongFirst},
        {"a whole table that does not unpack", kReqCodeTable,
         [](const sim::Request& q) { return std::vector{sim::SubRecord{q.Type, 1, {0x40, 0, 0, 0, 1, 2, 3}}}; }},
        {"a failed transfer", kReqCodeTable,
         [](const sim::Request& q) { return std::vector{sim::SubRecord::Error(q.Type, 1001)}; }},
    };
    for (const auto& c : cases) {
        server_.SetHandler(c.type, c.handler);
        // Taken before the request, because every row adds one more message to the same receiver.
        const auto before = Seen(dialog_, WM_CODE_TABLE_LOADED);
        ASSERT_TRUE(c.type == kReqCodeTable ? hub_->BaseData().RequestCodeTable(dialog_.Handle())
                                            : hub_->BaseData().RequestCodeTablePage(dialog_.Handle(), -1, -1));
        // The message comes after a failed download too, so a waiting dialog isn't left hanging.
        // That is why the test must look at the table itself to see what happened.
        ASSERT_TRUE(WaitFor([&] { return Seen(dialog_, WM_CODE_TABLE_LOADED) == before + 1; })) << c.what;
        EXPECT_EQ(FileTable().items.size(), 40u) << c.what;
        EXPECT_EQ(Securities(), 40) << c.what;
    }

    // A sound whole table replaces it.
    sim::RegisterBaseDataHandlers(server_, data_);
    ASSERT_TRUE(hub_->BaseData().RequestCodeTable(dialog_.Handle()));
    ASSERT_TRUE(WaitFor([&] { return Securities() == 617; }));
}

TEST_F(Session, ExRightsFinanceAndFormerNamesReachTheRecords) {
    // The table comes first because the ex-rights, finance figures and names checked below belong
    // to securities in it.
    ASSERT_TRUE(market_.WriteCodeTable(root_ / "System/CodeTable.dat"));
    hub_->BaseData().ReloadCodeTable();
    ASSERT_EQ(LogIn(), 80261);

    // Paged and whole downloads store the same files.
    struct Download {
        std::function<bool()> request;
        const char* file;
    };
    // Three paged requests and then the whole ones for the same files. The file is what shows that
    // a download has finished, so the loop deletes it before each request.
    const Download downloads[] = {
        {[&] { return hub_->BaseData().RequestExRightsPage(-1, -1); }, "quanG.dat"},
        {[&] { return hub_->BaseData().RequestFinancePage(-1, -1); }, "Finance.dat"},
        {[&] { return hub_->BaseData().RequestHistoryNamesPage(-1, -1); }, "HisStockName.dat"},
        {[&] { return hub_->BaseData().RequestExRights(); }, "quanG.dat"},
        {[&] { return hub_->BaseData().RequestFinance(); }, "Finance.dat"},
        {[&] { return hub_->BaseData().RequestHistoryNames(); }, "HisStockName.dat"},
    };
    for (const auto& d : downloads) {
        fs::remove(root_ / "System" / d.file);
        ASSERT_TRUE(d.request());
        EXPECT_TRUE(WaitFor([&] { return fs::exists(root_ / "System" / d.file); })) << d.file;
    }
    // One message for the paged ex-rights download and one for the whole one.
    EXPECT_TRUE(WaitFor([&] { return Seen(main_, WM_EX_RIGHTS_LOADED) == 2; }));
    for (const auto& m : main_.Messages())
        if (m.msg == WM_EX_RIGHTS_LOADED) {
            EXPECT_EQ(m.lParam, 1);
        }
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(root_ / "System/HisStockName.dat", text));
    EXPECT_EQ(text, data_->HistoryNamesText);
    // Shows that the paged download really needed several pages, so joining them was tested.
    EXPECT_GT(PagesAsked(kReqExRightsPage).size(), 1u);

    // The first share has the dividends its dividend page carries out (the newest ex-rights on the
    // ex-date of its dividend of the year before last), a former name and finance figures.
    const auto& share = FirstOf(common::kKindAShare);
    TStockData stock;
    hub_->Quotes().GetStockData(1, stock, share.InnerCode());
    ASSERT_EQ(stock.exRights.Size(), sim::SampleExRightsOf(market_, share).size());
    ASSERT_GE(stock.exRights.Size(), 2u);
    // Dates are numbers of the form yyyymmdd, so dividing by 10000 leaves the year: 20270101 gives
    // 2027.
    const int year = market_.TradeDate() / 10000;
    const auto dividends = sim::SampleDividendsOf(market_, share, year, false);
    // For a trade date in 2027 this finds the dividend of 2025. Its ex-date falls in 2026, and the
    // share's last ex-rights entry must carry that same date.
    const auto lastYears = std::find_if(dividends.begin(), dividends.end(),
                                        [&](const sim::SampleDividend& d) { return d.year == year - 2; });
    ASSERT_NE(lastYears, dividends.end());
    EXPECT_EQ(lastYears->exDate / 10000, year - 1);
    EXPECT_EQ(stock.exRights.Back().date, lastYears->exDate);
    EXPECT_EQ(stock.finance.totalShares, share.totalShares);
    // The former name holds for the first day of 2000. For 1999 and for the trade date no former
    // name applies and the present one is returned, so an earlier date doesn't always give an
    // older name. Names are compared in the GB encoding the hub returns, hence the conversion.
    EXPECT_EQ(hub_->BaseData().GetNameAtDate(20000101, share.InnerCode()),
              platform::Utf8ToGb("S" + share.name.substr(0, 6) + "实业"));
    EXPECT_EQ(hub_->BaseData().GetNameAtDate(19990101, share.InnerCode()), share.nameGb);
    EXPECT_EQ(hub_->BaseData().GetNameAtDate(market_.TradeDate(), share.InnerCode()), share.nameGb);

    // A call warrant is listed with its underlying share.
    const auto& warrant = FirstOf(common::kKindCallWarrant);
    // The warrant carries just the code and market of its underlying share, so the inner code is
    // put together from these and the share kind.
    hub_->Quotes().GetStockData(1, stock, sim::InnerCodeOf(warrant.underlyingCode, warrant.underlyingMarket, common::kKindAShare));
    bool listed = false;
    for (const auto& w : stock.related.lists.callWarrants) listed = listed || TextOf(w.code) == warrant.code;
    EXPECT_TRUE(listed);
}

TEST_F(Session, CatalogFilesServeTheNextCodeTable) {
    ASSERT_TRUE(market_.WriteCodeTable(root_ / "System/CodeTable.dat"));
    hub_->BaseData().ReloadCodeTable();
    ASSERT_EQ(LogIn(), 80261);
    // One request brings two files, catas.dat and stocks.dat.
    ASSERT_TRUE(hub_->BaseData().RequestCatalogFiles());
    // Read as soon as stored, so the board windows show what this login brought; a code table
    // loaded afterwards reads them again.
    ASSERT_TRUE(WaitFor([&] { return !hub_->BaseData().Boards().Members().empty(); }));
    EXPECT_TRUE(fs::exists(root_ / "System/stocks.dat"));
    // Reads the boards again from the stored files, so the checks below also cover loading them
    // from disk.
    hub_->BaseData().ReloadCodeTable();

    std::vector<std::int64_t> regional;  // the top-level board: every share of both regions
    hub_->BaseData().Boards().GetCatalogStocks(sim::kRegionBoards, 1, regional);
    std::size_t shares = 0;
    for (const auto& s : market_.Securities()) shares += s.kind == common::kKindAShare;
    EXPECT_EQ(regional.size(), shares);
    const auto& share = FirstOf(common::kKindAShare);
    std::vector<TL2ModulInfo> boards;
    hub_->BaseData().Boards().GetStockModules(1, boards, share.InnerCode());
    // Each share belongs to one region, so exactly one board is expected. The last of its catalog
    // names is the region's: Shanghai for market 1, Shenzhen for the other.
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].CatalogNames.back(), platform::Utf8ToGb(share.market == 1 ? "上海" : "深圳"));
}

TEST_F(Session, NameOfAnIndexWithoutOne) {
    // A copy, so clearing the name below leaves the sample market as it was.
    common::CodeTableFile table = market_.CodeTable();
    table.items[0].name.clear();  // 000001, the Shanghai composite
    platform::MemoryStream plain;
    ASSERT_TRUE(table.Encode(plain.Data()));
    ASSERT_TRUE(common::PackStreamToFile(plain, root_ / "System/CodeTable.dat", common::PackLevel::Default));
    hub_->BaseData().ReloadCodeTable();
    // An index without a name gets a fixed text meaning "unknown index"; the second item shows
    // that an existing name is left alone.
    EXPECT_EQ(hub_->BaseData().GetNameAtDate(20200101, table.items[0].innerCode), platform::Utf8ToGb("未知指数"));
    EXPECT_EQ(hub_->BaseData().GetNameAtDate(20200101, table.items[1].innerCode), table.items[1].name);
}

// --- A session made whole again -------------------------------------------------------------------

// What the login dialog asks for after a login on a fast network: every base file, whole.
void RequestAllWholeBaseData(TDataCenter& hub, platform::WindowHandle dialog) {
    // A failing ASSERT here leaves this helper only, and the calling test runs on.
    ASSERT_TRUE(hub.BaseData().RequestCodeTable(dialog));
    ASSERT_TRUE(hub.BaseData().RequestCatalogFiles());
    ASSERT_TRUE(hub.BaseData().RequestHistoryNames());
    ASSERT_TRUE(hub.BaseData().RequestFinance());
    ASSERT_TRUE(hub.BaseData().RequestExRights());
}

// Six files from the five requests above, since the catalog request stores two.
constexpr const char* kBaseFiles[] = {"CodeTable.dat", "catas.dat", "stocks.dat", "HisStockName.dat", "Finance.dat",
                                      "quanG.dat"};

TEST_F(Session, PlainWholeDownloadsStoreTheSameFilesAsPackedOnes) {
    ASSERT_EQ(LogIn(), 80261);
    std::map<std::string, platform::Bytes> packed;
    // The packed round must come first: it saves the contents that the plain round is compared
    // with.
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        sim::RegisterBaseDataHandlers(server_, data_, plain);
        for (const char* file : {"CodeTable.dat", "Finance.dat"}) fs::remove(root_ / "System" / file);
        ASSERT_TRUE(hub_->BaseData().RequestCodeTable(dialog_.Handle()));
        ASSERT_TRUE(hub_->BaseData().RequestFinance());
        ASSERT_TRUE(WaitFor([&] {
            return fs::exists(root_ / "System/CodeTable.dat") && fs::exists(root_ / "System/Finance.dat");
        }));
        for (const char* file : {"CodeTable.dat", "Finance.dat"}) {
            platform::MemoryStream content;
            // The stored file is unpacked in both rounds, so the form in which it was sent makes
            // no difference to the form on disk.
            ASSERT_TRUE(common::LoadPackedFile(root_ / "System" / file, content)) << file;
            if (plain) {
                EXPECT_EQ(content.Data(), packed[file]) << file;
            } else {
                packed[file] = content.Data();
            }
        }
        EXPECT_TRUE(WaitFor([&] { return Securities() == 617; }));
        TStockData stock;
        const auto& share = FirstOf(common::kKindAShare);
        EXPECT_TRUE(WaitFor([&] {
            // Fetched afresh on each poll, because the figures reach the record some time after
            // the file appears.
            hub_->Quotes().GetStockData(0, stock, share.InnerCode());
            return stock.finance.totalShares == share.totalShares;
        }));
    }
}

TEST_F(Session, ACutBaseDownloadIsAskedForAgainAfterTheReLogin) {
    // The connection drops in the middle of the code table or of the finance file, during the
    // downloads that follow a login: the hub logs in again by itself and every file arrives.
    for (std::int32_t cut : {kReqCodeTable, kReqFinance}) {
        SCOPED_TRACE(cut);
        for (const char* file : kBaseFiles) fs::remove(root_ / "System" / file);
        std::vector<std::string> warnings;
        hub_->OnShowWarning = [&](const std::string& text) { warnings.push_back(text); };
        // Counted before the login, so the login's own connection is one of the two expected
        // below.
        const int connections = server_.Connections();
        ASSERT_EQ(LogIn(), 80261);
        sim::Behaviour once = sim::Behaviour::CutMidReply();
        // Limits the cut to a single reply. The repeated request after the re-login is then
        // answered in full.
        once.Times = 1;
        server_.SetBehaviour(cut, once);
        RequestAllWholeBaseData(*hub_, dialog_.Handle());
        for (const char* file : kBaseFiles)
            EXPECT_TRUE(WaitFor([&] { return fs::exists(root_ / "System" / file); }, 10s)) << file;
        EXPECT_TRUE(hub_->Config()->GetOnline());
        EXPECT_EQ(server_.Connections(), connections + 2);  // the login, and the re-login
        EXPECT_EQ(FileTable().items.size(), 617u);
        EXPECT_TRUE(WaitFor([&] { return Securities() == 617; }));
        // A loss that the hub repairs by itself isn't shown to the user.
        EXPECT_TRUE(warnings.empty());
        // With a code table, the re-login asks for the status line's indexes again.
        if (cut == kReqFinance) {
            EXPECT_TRUE(WaitFor([&] { return !PagesAsked(10007).empty(); }));
        }
        // Ends the session, so the next round begins with a login on a new connection.
        hub_->Session().Logout();
    }
}

TEST_F(Session, ABaseDownloadThatCannotBeCompletedIsReported) {
    struct Case {
        const char* title;
        sim::Behaviour behaviour;
        int connections;  // beyond the login's
    } cases[] = {
        {"refused by the server", sim::Behaviour::Refuse(1016), 0},
        {"cut again after every re-login: asked for twice more", sim::Behaviour::CutMidReply(), 3},
    };
    // A refusal leaves the connection standing: no re-login and no second request. A cut ends it:
    // the file is asked for once and then twice more, and each of these three requests costs a
    // connection, which makes three re-logins before the hub gives up on the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(root_ / "System/Finance.dat");
        fs::remove(root_ / "System/HisStockName.dat");
        std::vector<std::string> warnings;
        hub_->OnShowWarning = [&](const std::string& shown) { warnings.push_back(shown); };
        ASSERT_EQ(LogIn(), 80261);
        // Taken after the login here, so the expected numbers count re-logins alone.
        const int connections = server_.Connections();
        server_.SetBehaviour(kReqFinance, c.behaviour);
        ASSERT_TRUE(hub_->BaseData().RequestFinance());
        // Asked for behind the failing file, to show that one lost download doesn't hold up the
        // rest.
        ASSERT_TRUE(hub_->BaseData().RequestHistoryNames());
        ASSERT_TRUE(WaitFor([&] { return !warnings.empty(); }, kLoginWait));
        EXPECT_TRUE(WaitFor([&] { return fs::exists(root_ / "System/HisStockName.dat"); }, kLoginWait));
        // Gives a second warning the chance to arrive before the exact count is checked.
        platform::DrainMessages();
        ASSERT_EQ(warnings.size(), 1u);
        // The text says that the base data could not be downloaded completely, that some of it may
        // be missing, and that the user should log in again later.
        EXPECT_EQ(warnings[0], "基础数据未能下载完整，部分行情资料可能缺失。请稍后重新登录。");
        EXPECT_EQ(server_.Connections(), connections + c.connections);
        // Giving up on a file doesn't end the session.
        EXPECT_TRUE(hub_->Config()->GetOnline());
        EXPECT_FALSE(fs::exists(root_ / "System/Finance.dat"));
        server_.SetBehaviour(kReqFinance, {});
        hub_->Session().Logout();
    }
}

TEST_F(Session, AnEmptyCatalogReplyEndsItsDownloadAndIsReported) {
    std::vector<std::string> warnings;
    hub_->OnShowWarning = [&](const std::string& shown) { warnings.push_back(shown); };
    ASSERT_EQ(LogIn(), 80261);
    const int connections = server_.Connections();
    // The server answers the board catalogs with a reply that carries no bytes.
    server_.SetHandler(kReqCatalogs, [](const sim::Request& request) {
        // The reply counts as answered but holds no data, so there is nothing to store as
        // catas.dat. The hub has to treat this as the end of the download, or it would wait for
        // more.
        return std::vector<sim::SubRecord>{sim::SubRecord{request.Type, 1, {}}};
    });
    fs::remove(root_ / "System/catas.dat");
    fs::remove(root_ / "System/stocks.dat");
    ASSERT_TRUE(hub_->BaseData().RequestCatalogFiles());
    ASSERT_TRUE(WaitFor([&] { return !warnings.empty(); }, 10s));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(root_ / "System/stocks.dat"); }));
    platform::DrainMessages();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "基础数据未能下载完整，部分行情资料可能缺失。请稍后重新登录。");
    EXPECT_EQ(server_.Connections(), connections);
    EXPECT_FALSE(fs::exists(root_ / "System/catas.dat"));
    // Ended, it is not asked for again when the connection drops and the hub logs in again.
    sim::Behaviour once = sim::Behaviour::CutMidReply();
    once.Times = 1;
    // The connection is cut through another download, so the re-login has a reason to repeat
    // requests. The names file must be asked for again and the catalog must not.
    server_.SetBehaviour(kReqHistoryNames, once);
    fs::remove(root_ / "System/HisStockName.dat");
    ASSERT_TRUE(hub_->BaseData().RequestHistoryNames());
    EXPECT_TRUE(WaitFor([&] { return fs::exists(root_ / "System/HisStockName.dat"); }, 10s));
    EXPECT_EQ(server_.Connections(), connections + 1);
    // Still the one request from before the cut, and below it still the one warning.
    EXPECT_EQ(PagesAsked(kReqCatalogs).size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
    hub_->Session().Logout();
}

TEST_F(Session, NothingIsAskedForASecurityOutsideTheCodeTable) {
    ASSERT_EQ(Securities(), 0);  // no code table
    ASSERT_EQ(LogIn(), 80261);
    // These calls return no error to check, so the test proves their silence by what the server
    // received.
    hub_->Quotes().RequestMarketIndexes();
    hub_->Quotes().RequestQuote(kShanghaiCompositeIndex);
    hub_->Quotes().RequestMinutes(kShanghaiCompositeIndex);
    const std::int64_t codes[] = {kShanghaiCompositeIndex};
    hub_->Quotes().RequestMultiMinutes(codes);
    // The channel works, and has had time to send anything queued.
    ASSERT_TRUE(hub_->BaseData().RequestHistoryNames());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "System/HisStockName.dat"); }));
    // The condition is never true, so this pumps messages for the full 300 ms and gives late
    // requests time to show up.
    platform::PumpMessagesUntil([] { return false; }, 300ms);
    // Looks through everything received since the fixture was built: the login (type 1) and the
    // request for former names may be there, and nothing else.
    for (const auto& packet : server_.Received())
        for (const auto& request : packet.Requests)
            EXPECT_TRUE(request.Type == 1 || request.Type == kReqHistoryNames) << request.Type;
}

}  // namespace
