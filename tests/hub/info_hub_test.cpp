// Tests of the hub's info mines, instant messages, news, private placement and web services,
// through its reply handlers and end to end against the simulated HTTP data server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "common/ClientMessages.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/info/InfoService.h"
#include "quote/hub/info/WebService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/InfoMines.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/store/UserProfile.h"
#include "support/ServedHeadline.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleInfoFiles.h"

using namespace velmora;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

platform::MemoryStream Stream(std::string_view text) { return platform::MemoryStream(platform::Bytes(text.begin(), text.end())); }

platform::MemoryStream PackedList(const TJSXX& list) {
    platform::MemoryStream packed;
    EXPECT_TRUE(common::PackStreamTo(platform::MemoryStream(TJSXXFile::Encode(list)), packed, common::PackLevel::Default));
    return packed;
}

TJSXX Messages(std::initializer_list<std::int32_t> ids) {
    TJSXX list;
    for (std::int32_t id : ids) list.messages.push_back({id, "title " + std::to_string(id), "text", 46370.0 + id, 0});
    return list;
}

std::vector<std::int32_t> ReadFlags(const TJSXX& list) {
    std::vector<std::int32_t> flags;
    for (const auto& m : list.messages) flags.push_back(m.read);
    return flags;
}

// A hub over a fresh root folder holding a small sample market's code table, online, with its
// addresses on a simulated HTTP data server that serves the sample market's info files.
class InfoHub : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRootFolder(root_.Path());
        TLocalData::CreateFolders(root_.Path());
        ASSERT_TRUE(market_.WriteCodeTable(root_ / "System/CodeTable.dat"));
        // Dated by the machine's day: the hub keeps the minute chart's info-mine entries of its own today.
        files_ = sim::WriteSampleInfoFiles(market_, root_ / "www", kFilesOfToday);
        const std::string web = http_.Url("/");
        std::ofstream(root_ / "System/Setwell.ini")
            << "[Addresses]\nInfoURL=" << web << "\nNewsURL=" << web << "\nDataURL=" << http_.Url("")
            << "\nNewsMinePath=" << http_.Url("/NewsMine/") << "\n[Program]\nAddOnHost=" << http_.Url("")
            << "\nWebProductHost=" << http_.Url("") << "\n";
        OpenHub();
    }
    void TearDown() override {
        CloseHub();
        platform::DrainMessages();
    }

    void OpenHub() {
        TDataCenterTimes times;
        times.Http.ReadTimeout = 300ms;
        times.Http.MaxFruitlessResumes = 1;
        hub_ = std::make_unique<TDataCenter>(times);
        hub_->Config()->SetUserNumber(1);  // online: the download centre fetches
        hub_->AddReceiver(WM_NEW_INSTANT_MESSAGE, main_.Handle());
        hub_->AddReceiver(WM_EX_RIGHTS_LOADED, main_.Handle());
        platform::DrainMessages();
    }
    void CloseHub() {
        if (hub_) hub_->Config()->SetUserNumber(0);
        hub_.reset();
    }
    void Restart() {
        CloseHub();
        OpenHub();
    }

    // Generous: a loaded machine answers late, and a wait that holds returns at once.
    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
        return platform::PumpMessagesUntil(done, limit);
    }
    std::size_t Seen(std::uint32_t msg) const {
        std::size_t n = 0;
        for (const auto& m : main_.Messages()) n += m.msg == msg;
        return n;
    }
    std::size_t Asked(std::string_view path) const { return http_.RequestsFor(path).size(); }
    // Waits until every download queued so far has been answered: a stamp download queued last
    // (the lowest priority, served after the others) moves the stamp forward.
    void Settle() {
        static int minute = 0;
        ++minute;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2030-01-01 10:%02d:00", minute % 60);
        const std::string name = std::to_string(hub_->Info().MessageSetNumber()) + "update.txt";
        std::ofstream(root_ / "www" / name) << stamp << "\r\n";
        hub_->Info().Request(TInfoService::MessageUpdate, {});
        ASSERT_TRUE(WaitFor([&] { return ReadFile(hub_->Info().MessageFile(name)).rfind(stamp, 0) == 0; }));
    }
    const sim::SampleSecurity& FirstStock() const {
        for (const auto& s : market_.Securities())
            if (s.kind != common::kKindIndex) return s;
        throw std::logic_error("no stock");
    }

    TestFolder root_;
    sim::SampleMarket market_{sim::SampleMarketOptions{.seed = 3, .securities = 40}};
    const sim::SampleInfoOptions kFilesOfToday{.today = sim::MachineDate()};
    sim::SampleInfoFiles files_;
    sim::HttpSimServer http_{root_.Path() / "www"};
    RecordingReceiver main_;
    std::unique_ptr<TDataCenter> hub_;
};

// --- Instant messages ----------------------------------------------------------------------------

TEST_F(InfoHub, StampRules) {
    // The set number is 0 before a login; the file names follow it.
    const fs::path folder = root_ / "Data/IM";
    const fs::path stamp = hub_->Info().MessageFile("0update.txt");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(hub_->Info().MessagesChanged());  // a new hub fetches everything once

    struct Step {
        const char* what;
        std::string reply;
        bool changed;
        std::string file;  // the stamp file afterwards
    };
    const Step steps[] = {
        {"first stamp creates the folder", "2026-12-14 10:00:00\r\n", true, "2026-12-14 10:00:00\r\n"},
        {"the same stamp", "2026-12-14 10:00:00\r\n", false, "2026-12-14 10:00:00\r\n"},
        {"a later stamp", "2026-12-14 11:00:00\r\n", true, "2026-12-14 11:00:00\r\n"},
        {"a failed download keeps file and flag", "", true, "2026-12-14 11:00:00\r\n"},
        {"an earlier stamp", "2026-12-14 09:00:00\r\n", false, "2026-12-14 09:00:00\r\n"},
        {"a failed download again", "", false, "2026-12-14 09:00:00\r\n"},
    };
    for (const Step& s : steps) {
        platform::MemoryStream reply = Stream(s.reply);
        Answer(hub_->Info(), TInfoService::MessageUpdate, {}, reply.Data());
        EXPECT_EQ(hub_->Info().MessagesChanged(), s.changed) << s.what;
        EXPECT_EQ(ReadFile(stamp), s.file) << s.what;
    }
}

TEST_F(InfoHub, TodaysMessagesAnnounceNewOnesAndKeepReadMarksAcrossARestart) {
    platform::MemoryStream first = PackedList(Messages({1, 2, 3}));
    Answer(hub_->Info(), TInfoService::TodayMessages, {}, first.Data());
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_NEW_INSTANT_MESSAGE) == 3; }));
    EXPECT_EQ(hub_->Info().NewestMessage().id, 3);
    EXPECT_EQ(hub_->Info().MessageCount(), 3);
    EXPECT_EQ(hub_->Info().UnreadMessageCount(), 3);
    EXPECT_TRUE(hub_->Info().HasUnreadMessages());

    hub_->Info().MarkMessageRead(2);
    EXPECT_EQ(hub_->Info().UnreadMessageCount(), 2);

    // The next list: known messages keep their marks, only the new one is announced.
    platform::MemoryStream second = PackedList(Messages({1, 2, 3, 4}));
    Answer(hub_->Info(), TInfoService::TodayMessages, {}, second.Data());
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_NEW_INSTANT_MESSAGE) == 4; }));
    EXPECT_EQ(ReadFlags(hub_->Info().TodayMessageList()), (std::vector<std::int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(hub_->Info().NewestMessage().id, 4);

    // A damaged or empty list keeps what is held.
    for (platform::MemoryStream bad : {Stream("not a container"), Stream(""), PackedList(TJSXX{})}) {
        Answer(hub_->Info(), TInfoService::TodayMessages, {}, bad.Data());
        EXPECT_EQ(hub_->Info().TodayMessageList().Count(), 4);
    }

    // A mark set after the list was saved reaches the file with the next save.
    hub_->Info().MarkMessageRead(4);
    platform::MemoryStream again = PackedList(Messages({1, 2, 3, 4}));
    Answer(hub_->Info(), TInfoService::TodayMessages, {}, again.Data());

    // After a restart the saved list comes first: nothing is announced again, the marks stay.
    Restart();
    main_.hook = nullptr;
    const std::size_t before = Seen(WM_NEW_INSTANT_MESSAGE);
    platform::MemoryStream afterRestart = PackedList(Messages({1, 2, 3, 4, 5}));
    Answer(hub_->Info(), TInfoService::TodayMessages, {}, afterRestart.Data());
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_NEW_INSTANT_MESSAGE) == before + 1; }));
    platform::DrainMessages();
    EXPECT_EQ(Seen(WM_NEW_INSTANT_MESSAGE), before + 1);
    EXPECT_EQ(ReadFlags(hub_->Info().TodayMessageList()), (std::vector<std::int32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(hub_->Info().UnreadMessageCount(), 3);
}

TEST_F(InfoHub, AllMessagesKeepWhatIsHeldOnADamagedReply) {
    platform::MemoryStream good = PackedList(Messages({1, 2}));
    Answer(hub_->Info(), TInfoService::MessageList, {}, good.Data());
    EXPECT_EQ(hub_->Info().AllMessages().Count(), 2);
    platform::MemoryStream bad = Stream("damaged");
    Answer(hub_->Info(), TInfoService::MessageList, {}, bad.Data());
    EXPECT_EQ(hub_->Info().AllMessages().Count(), 2);
    // An empty reply (failure) takes the saved file.
    Restart();
    EXPECT_EQ(hub_->Info().AllMessages().Count(), 0);
    platform::MemoryStream empty;
    Answer(hub_->Info(), TInfoService::MessageList, {}, empty.Data());
    EXPECT_EQ(hub_->Info().AllMessages().Count(), 2);
}

TEST_F(InfoHub, MessagesFromTheServer) {
    hub_->Info().Request(TInfoService::TodayMessages, {});
    hub_->Info().Request(TInfoService::MessageList, {});
    // Set 0 has no files on the server: the failed downloads change nothing.
    Settle();
    EXPECT_EQ(hub_->Info().MessageCount(), 0);
    EXPECT_EQ(Asked("/0TodayjsxxList.dat"), 1u);

    // As after a login: set 181.
    fs::rename(root_ / "www/181update.txt", root_ / "www/0update.txt");
    sim::WriteSampleInfoFiles(market_, root_ / "www", kFilesOfToday);
    for (const char* name : {"update.txt", "TodayjsxxList.dat", "jsxxList.dat"})
        fs::copy_file(root_ / "www" / (std::string("181") + name), root_ / "www" / (std::string("0") + name),
                      fs::copy_options::overwrite_existing);
    hub_->Info().Request(TInfoService::TodayMessages, {});
    hub_->Info().Request(TInfoService::MessageList, {});
    ASSERT_TRUE(WaitFor([&] {
        return hub_->Info().MessageCount() == files_.todayMessages && hub_->Info().AllMessages().Count() == files_.allMessages;
    }));
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_NEW_INSTANT_MESSAGE) == static_cast<std::size_t>(files_.todayMessages); }));
    // The newest is the closing comment on the composites' day (its words follow the day).
    EXPECT_TRUE(platform::GbToUtf8(hub_->Info().NewestMessage().title).starts_with("收盘点评：沪指"))
        << platform::GbToUtf8(hub_->Info().NewestMessage().title);

    // A server answering 404, or cutting the transfer, loses nothing held.
    http_.NotFound("/0TodayjsxxList.dat");
    http_.StallAlways("/0jsxxList.dat", 40);
    http_.IgnoreRange("/0jsxxList.dat");
    hub_->Info().Request(TInfoService::TodayMessages, {});
    hub_->Info().Request(TInfoService::MessageList, {});
    Settle();
    EXPECT_GE(Asked("/0jsxxList.dat"), 2u);
    EXPECT_EQ(hub_->Info().MessageCount(), files_.todayMessages);
    EXPECT_EQ(hub_->Info().AllMessages().Count(), files_.allMessages);
    TJSXX saved;
    EXPECT_TRUE(TJSXXFile::LoadFromFile(hub_->Info().MessageFile("0jsxxList.dat"), saved));
    EXPECT_EQ(saved.Count(), files_.allMessages);
}

// --- Info mines ----------------------------------------------------------------------------------

TEST_F(InfoHub, InfoMinesFollowTheProfileSwitches) {
    const sim::SampleSecurity& stock = FirstStock();
    const std::int64_t code = stock.InnerCode();
    TUserProfile& profile = hub_->UserProfile();

    // The master switch off: nothing is fetched.
    profile.SetShowNewsMine(false);
    profile.SetFlag(ProfileFlag::ShowHisGG, true);
    hub_->Info().RequestInfoMines(code);
    Settle();
    EXPECT_EQ(Asked("/NewsMineA/GG/" + stock.code + ".dat"), 0u);

    // Only the minute chart's announcements: category 1 alone, today's entries alone.
    profile.SetShowNewsMine(true);
    profile.SetFlag(ProfileFlag::ShowHisGG, false);
    profile.SetFlag(ProfileFlag::ShowMinGG, true);
    hub_->Info().RequestInfoMines(code);
    ASSERT_TRUE(WaitFor([&] { return hub_->Info().HasInfoMineCategory(1, code); }));
    Settle();
    for (const char* folder : {"XW", "YB", "YC", "XGYB"})
        EXPECT_EQ(Asked("/NewsMineA/" + std::string(folder) + "/" + stock.code + ".dat"), 0u) << folder;
    TStockData record;
    hub_->Quotes().GetStockData(0, record, code);
    ASSERT_EQ(record.newsMineIndex.entries.Size(), 1u);
    const auto& entry = record.newsMineIndex.entries[0];
    EXPECT_EQ(entry.category, 1);
    EXPECT_EQ(DayNumber(entry.dateTime), DayNumber(NowDateTime()));
    EXPECT_EQ(entry.address, http_.Url("/NewsMineA/GG/" + stock.code + "_1.html"));

    // Held: not fetched again.
    hub_->Info().RequestInfoMines(code);
    Settle();
    EXPECT_EQ(Asked("/NewsMineA/GG/" + stock.code + ".dat"), 1u);
}

TEST_F(InfoHub, TheShanghaiCompositeAsksForItsServerName) {
    TUserProfile& profile = hub_->UserProfile();
    profile.SetShowNewsMine(true);
    for (ProfileFlag f : {ProfileFlag::ShowHisJRTS, ProfileFlag::ShowMinYZBW, ProfileFlag::ShowHisHGSJ,
                          ProfileFlag::ShowHisGG})
        profile.SetFlag(f, true);
    hub_->Info().RequestInfoMines(kShanghaiCompositeIndex);
    ASSERT_TRUE(WaitFor([&] {
        return hub_->Info().HasInfoMineCategory(6, kShanghaiCompositeIndex) &&
               hub_->Info().HasInfoMineCategory(8, kShanghaiCompositeIndex);
    }));
    Settle();
    EXPECT_EQ(Asked("/NewsMineA/JRTS/1A0001.dat"), 1u);
    EXPECT_EQ(Asked("/NewsMineA/YZBW/1A0001.dat"), 1u);
    EXPECT_EQ(Asked("/NewsMineA/HGSJ/1A0001.dat"), 1u);
    EXPECT_EQ(Asked("/NewsMineA/GG/1A0001.dat"), 0u);
    EXPECT_EQ(Asked("/NewsMineA/JRTS/000001.dat"), 0u);
    TIndexData record;
    hub_->Quotes().GetIndexData(0, record, kShanghaiCompositeIndex);
    EXPECT_EQ(record.newsMineIndex.code, "1A0001");
    // JRTS and HGSJ without today's entry, YZBW with today's only.
    EXPECT_EQ(record.newsMineIndex.entries.Size(), 2u + 1u + 2u);

    // A category whose download fails is asked for again on the next refresh.
    profile.SetFlag(ProfileFlag::ShowHisXW, true);
    const sim::SampleSecurity& stock = FirstStock();
    http_.NotFound("/NewsMineA/XW/" + stock.code + ".dat");
    hub_->Info().RequestInfoMines(stock.InnerCode());
    Settle();
    EXPECT_FALSE(hub_->Info().HasInfoMineCategory(2, stock.InnerCode()));
    http_.ResetControls();
    hub_->Info().RequestInfoMines(stock.InnerCode());
    ASSERT_TRUE(WaitFor([&] { return hub_->Info().HasInfoMineCategory(2, stock.InnerCode()); }));
}

TEST_F(InfoHub, LoggedOutAStockShowsItsSavedInfoMineList) {
    const sim::SampleSecurity* shanghai = nullptr;
    for (const auto& s : market_.Securities())
        if (s.kind != common::kKindIndex && s.market == 1) shanghai = &s;
    ASSERT_NE(shanghai, nullptr);
    // code (length byte and 10 bytes), count, one item: 201 + 101 + 21 bytes of short strings,
    // text length and text, number, date-time.
    platform::Bytes plain;
    platform::ByteWriter w(plain);
    w.ShortString(shanghai->code, 10);
    w.I32(1);
    w.ShortString("Annual report", 200);
    w.ShortString("Exchange", 100);
    w.ShortString("GG", 20);
    w.I32(4);
    w.Write("Text", 4);
    w.I32(7);
    w.F64(46370.5);
    ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain),
                                         root_ / ("Data/MineData/SH/" + shanghai->code + "MineList.dat"),
                                         common::PackLevel::Default));
    TStockData record;
    hub_->Quotes().GetStockData(0, record, shanghai->InnerCode());
    EXPECT_TRUE(record.newsMine.items.Empty());  // online: the list files are not read
    hub_->Config()->SetUserNumber(0);
    hub_->Quotes().GetStockData(0, record, shanghai->InnerCode());
    EXPECT_EQ(record.newsMine.code, shanghai->code);
    ASSERT_EQ(record.newsMine.items.Size(), 1u);
    EXPECT_EQ(record.newsMine.items[0].text200, "Annual report");
    EXPECT_EQ(record.newsMine.items[0].body, "Text");
}

// --- News, private placement and web services ----------------------------------------------------

TEST_F(InfoHub, NewsHeadlinesAndTheSavedList) {
    hub_->Info().Request(TInfoService::NewsList, {});
    ASSERT_TRUE(WaitFor([&] { return hub_->Info().NewsHeadlines().size() == static_cast<std::size_t>(files_.headlines); }));
    const auto headlines = hub_->Info().NewsHeadlines();
    EXPECT_EQ(platform::GbToUtf8(headlines[0].name), testsupport::ShownFirstHeadline(files_));
    EXPECT_EQ(headlines[0].link, "http://127.0.0.1:27580/news/930.html");
    EXPECT_TRUE(fs::exists(root_ / "Data/NewsData/NewsList.txt"));

    // A failed download rebuilds the headlines from the saved list.
    Restart();
    http_.NotFound("/newslist.txt");
    hub_->Info().Request(TInfoService::NewsList, {});
    ASSERT_TRUE(WaitFor([&] { return hub_->Info().NewsHeadlines().size() == static_cast<std::size_t>(files_.headlines); }));
}

TEST_F(InfoHub, PrivatePlacementFilesReachTheHubsCopies) {
    RecordingReceiver window;
    hub_->AddReceiver(WM_PRIVATEPLACEMENT_DATA, window.Handle());
    hub_->Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Placement);
    hub_->Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Stat);
    hub_->Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Stock);
    ASSERT_TRUE(WaitFor([&] { return window.Count() == 3; }));
    for (const auto& m : window.Messages()) EXPECT_EQ(m.msg, WM_PRIVATEPLACEMENT_DATA);
    const TPrivatePlacement placement = hub_->Info().GetPrivatePlacement();
    ASSERT_EQ(placement.entries.size(), 2u);
    EXPECT_EQ(platform::GbToUtf8(placement.entries[0].name), "澜峰投资");
    EXPECT_EQ(placement.entries[0].items.size(), 2u);
    EXPECT_EQ(hub_->Info().GetPrivatePlacementStat().entries.size(), 1u);
    EXPECT_EQ(platform::GbToUtf8(hub_->Info().GetPrivatePlacementStock().entries[0].name), "东泰银行");
    for (const char* name : {"PrivatePlacement.dat", "PrivatePlacementStat.dat", "PrivatePlacementStock.dat"})
        EXPECT_TRUE(fs::exists(root_ / "Data/PrivatePlacement" / name)) << name;

    // An empty or damaged reply changes nothing, neither the copy nor the saved file.
    const std::string saved = ReadFile(root_ / "Data/PrivatePlacement/PrivatePlacement.dat");
    for (platform::MemoryStream bad : {Stream(""), Stream("damaged")}) {
        Answer(hub_->Info(), TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Placement, bad.Data());
        EXPECT_EQ(hub_->Info().GetPrivatePlacement(), placement);
        EXPECT_EQ(ReadFile(root_ / "Data/PrivatePlacement/PrivatePlacement.dat"), saved);
    }
    platform::DrainMessages();
    EXPECT_EQ(window.Count(), 3u);
}

TEST_F(InfoHub, WebServices) {
    RecordingReceiver home;
    hub_->AddReceiver(WM_WEB_TOKEN_ARRIVED, home.Handle());
    hub_->Web().Request(TWebService::AddOnDirectory, {});
    ASSERT_TRUE(WaitFor([&] { return !hub_->Web().AddOnList().empty(); }));
    EXPECT_EQ(platform::GbToUtf8(hub_->Web().AddOnList()), "StockTool.exe,行情助手.exe");

    hub_->Web().RequestWebToken();
    ASSERT_TRUE(WaitFor([&] { return home.Count() == 1; }));
    EXPECT_EQ(home.Messages()[0].msg, WM_WEB_TOKEN_ARRIVED);
    EXPECT_EQ(hub_->Web().Token(), "TK20261214SIM");
    EXPECT_EQ(hub_->Web().CreditCount(), 1);

    // The credit call carries the values encoded; only the exact success answer resets the count.
    hub_->Web().Request(TWebService::WebCredit, {"a+b", "  ", 1});  // no user: nothing sent
    hub_->Web().Request(TWebService::WebCredit, {hub_->Web().Token(), "user 1", hub_->Web().CreditCount()});
    ASSERT_TRUE(WaitFor([&] { return hub_->Web().CreditCount() == 0; }));
    EXPECT_EQ(Asked("/Quenlo/tool/addcent.aspx"), 1u);

    std::ofstream(root_ / "www/Quenlo/tool/addcent.aspx") << "-1";
    platform::MemoryStream token = Stream("<token>T2</token>");
    Answer(hub_->Web(), TWebService::WebToken, {}, token.Data());
    hub_->Web().Request(TWebService::WebCredit, {"T2", "user", 1});
    Settle();
    EXPECT_EQ(hub_->Web().CreditCount(), 1);
    // A failed token download raises the count but does not call the home window.
    platform::MemoryStream empty;
    Answer(hub_->Web(), TWebService::WebToken, {}, empty.Data());
    EXPECT_EQ(hub_->Web().CreditCount(), 2);
    EXPECT_EQ(hub_->Web().Token(), "T2");
    platform::DrainMessages();
    EXPECT_EQ(home.Count(), 2u);
}

}  // namespace
