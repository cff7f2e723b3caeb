// The Level-2 statistics pages window: requests per item, replies from another thread, the page
// file, the stock pages' flow and the link table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "lists/support/FakeCommandHub.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/lists/statistics/Level2StatWindow.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// The window takes ownership of its hub, so the fixture holds this record through a shared pointer
// of its own and reads from it what the hub was asked. Requests are kept as text in the order they
// were made.
struct StatCalls {
    std::vector<std::string> asked;  // "stat 1", "tractor 1", "market 2/5"
    // Filled by market requests alone, and never emptied by the tests, even where they clear
    // asked. Index 0 is therefore the first market request of a test, whatever stock requests came
    // before it.
    std::vector<std::function<void(const TMarketStats&)>> callbacks;
};

class FakeStatHub : public ILevel2StatHub {
public:
    explicit FakeStatHub(std::shared_ptr<StatCalls> calls) : calls_(std::move(calls)) {}

    std::int64_t CurrentSecurity() const override { return current; }
    // Code 100 counts as an index though the securities table has no entry for it.
    bool IsIndex(std::int64_t code) const override { return code == 100; }
    TStatSecurity Security(std::int64_t code) const override {
        const auto it = securities.find(code);
        return it == securities.end() ? TStatSecurity{} : it->second;
    }
    // Code text and market must both match: "000001" gives 2 for market 2 and 3 for market 1. No
    // match gives 0.
    std::int64_t FindSecurity(const std::string& code, std::uint8_t market) const override {
        for (const auto& [inner, s] : securities)
            if (s.code == code && s.market == market) return inner;
        return 0;
    }
    // Only security 1 has a day of figures; another code gets an empty copy.
    TStockStatCopy StockStats(std::int64_t code) const override {
        return code == 1 ? TStockStatCopy{"东泰", {{20240105, 10.5f, 1, 2, 3, 4, 5, 6, 7, 8}}, {}} : TStockStatCopy{};
    }
    void RequestStockStatList(std::int64_t code) override { calls_->asked.push_back("stat " + std::to_string(code)); }
    void RequestTractorStatList(std::int64_t code) override { calls_->asked.push_back("tractor " + std::to_string(code)); }
    // The callback is stored, not run, so a test chooses when the reply comes and on which thread.
    void RequestMarketStats(int page, int days, std::function<void(const TMarketStats&)> callback) override {
        calls_->asked.push_back("market " + std::to_string(page) + "/" + std::to_string(days));
        calls_->callbacks.push_back(std::move(callback));
    }

    std::int64_t current = 1;
    // The same code text in both markets: a Shenzhen link must not select the Shanghai security.
    std::map<std::int64_t, TStatSecurity> securities{{1, {true, "600001", "东泰", "", 1}},
                                                     {2, {true, "000001", "宁和<银行>", "", 2}},
                                                     {3, {true, "000001", "上证指数", "", 1}}};

private:
    std::shared_ptr<StatCalls> calls_;
};

class Level2StatTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The root folder is shared by the whole process, so the old one is saved before the
        // window is pointed at the temporary folder.
        root_ = platform::RootFolder();
        platform::SetRootFolder(temp_.path().toStdString());
        std::filesystem::create_directories(std::filesystem::path(temp_.path().toStdString()) / "Data" / "Temp");
        window_ = std::make_unique<TfrmLevel2Stat>(std::make_unique<FakeStatHub>(calls_), commands_, TStatPageBrowserFactory{});
    }
    // The window goes first, while the temporary root is still set; only then is the old root
    // restored.
    void TearDown() override {
        window_.reset();
        platform::SetRootFolder(root_);
    }
    // A reply on another thread, as the channel delivers it; then the posted page is built.
    void Reply(std::size_t call, const TMarketStats& stats) {
        // The index must be that of a stored callback: at() would throw on the thread and end the
        // whole program. Joining before the pump makes sure the reply has posted its message, and
        // keeps the captured references alive while the thread runs.
        std::thread channel([&] { calls_->callbacks.at(call)(stats); });
        channel.join();
        platform::PumpMessages();
    }
    std::string PageFile() const {
        // Read as binary so that line ends and GB2312 bytes arrive unchanged. A file that is
        // absent reads as an empty string.
        std::ifstream file(TfrmLevel2Stat::PageFilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    QTemporaryDir temp_;
    std::filesystem::path root_;
    std::shared_ptr<StatCalls> calls_ = std::make_shared<StatCalls>();
    liststest::FakeCommandHub commands_;
    std::unique_ptr<TfrmLevel2Stat> window_;
};

TEST_F(Level2StatTest, EachGroupItemAsksForItsListAndStockItemsBuildTheirPageAtOnce) {
    window_->show();
    EXPECT_EQ(calls_->asked, std::vector<std::string>{"stat 1"});  // first show: page 6 of the stock
    calls_->asked.clear();
    // Items 0 and 1 ask for the current security, the other five for market pages 1 to 5 over the
    // five days the window starts with. Item i from 2 on means page i - 1, so item 3 asks for
    // "market 2/5".
    const char* const expected[] = {"stat 1", "tractor 1", "market 1/5", "market 2/5", "market 3/5", "market 4/5", "market 5/5"};
    for (int item = 0; item < TfrmLevel2Stat::kItems; ++item) {
        window_->Item(item).click();
        EXPECT_EQ(calls_->asked.back(), expected[item]) << item;
    }
    window_->ClickItem(0);
    // The file holds GB2312, so the UTF-8 literal has to be converted before the search.
    EXPECT_NE(PageFile().find(platform::Utf8ToGb("【东泰】大单统计")), std::string::npos);
    EXPECT_EQ(window_->Page(), -1);  // direct builds leave the page as it was
}

TEST_F(Level2StatTest, AMarketReplyIsStoredFromTheChannelThreadAndItsPageWrittenAsGb2312) {
    window_->ClickItem(3);  // big sells
    TMarketStats stats;
    // Security 2 is used because its name holds angle brackets, which must reach the page escaped.
    stats.bigTrades = {{2, {0.0123f, 8.5f, 0.1f}}};
    Reply(0, stats);
    EXPECT_EQ(window_->Page(), 2);
    const std::string file = PageFile();
    EXPECT_NE(file.find(platform::Utf8ToGb("近期大卖单排名")), std::string::npos);
    EXPECT_NE(file.find("<A Href=\"stock://000001.2/\">000001</A>"), std::string::npos);
    EXPECT_NE(file.find(platform::Utf8ToGb("宁和&lt;银行&gt;")), std::string::npos);
    EXPECT_NE(file.find("\r\n"), std::string::npos);
    EXPECT_EQ(window_->Browser().Address(), QUrl::fromLocalFile(QString::fromStdString(TfrmLevel2Stat::PageFilePath())).toString());
    // An empty reply keeps the list received before.
    window_->ClickItem(3);
    // The second click stored callback 1. The code can still be in the file only if the first list
    // was kept.
    Reply(1, TMarketStats{});
    EXPECT_NE(PageFile().find("000001"), std::string::npos);
}

TEST_F(Level2StatTest, LinksAreHandledHereAndCancelled) {
    window_->ClickItem(3);
    Reply(0, TMarketStats{});  // page 2 now
    calls_->asked.clear();
    // The cases run in order on one window: the first link sets three days, and the later ones
    // must leave that count alone. The scheme is matched in either letter case, and a day number
    // such as 9 or 0 is taken as handled but changes and requests nothing.
    struct Case {
        const char* address;
        int days;                 // the day count afterwards
        const char* request;      // the request sent, or ""
        std::int64_t selected;    // the security selected, or 0
    } const cases[] = {
        {"zorvc://3/", 3, "market 2/3", 0},
        {"ZORVC://9", 3, "", 0},
        {"zorvc://0\\", 3, "", 0},
        {"stock://000001.2/", 3, "", 2},
        {"STOCK://000001.1/", 3, "", 3},
        {"stock://600001", 3, "", 1},  // a bare code is a Shanghai one
        {"stock://999999.1/", 3, "", 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an empty list means this link asked for or selected
        // nothing.
        calls_->asked.clear();
        commands_.commands.clear();
        EXPECT_TRUE(window_->HandleNavigation(QString::fromUtf8(c.address))) << c.address;
        EXPECT_EQ(window_->Days(), c.days) << c.address;
        EXPECT_EQ(calls_->asked.empty() ? "" : calls_->asked.back(), std::string(c.request)) << c.address;
        EXPECT_EQ(commands_.commands.empty() ? 0 : commands_.commands.back().code, c.selected) << c.address;
    }
    // False for addresses that are not the window's own links, such as a page file or the blank
    // page.
    EXPECT_FALSE(window_->HandleNavigation("file:///tmp/Data/Temp/webtemp.html"));
    EXPECT_FALSE(window_->HandleNavigation("about:blank"));
}

TEST_F(Level2StatTest, StockPagesFollowTheSecurityAndAnIndexHidesTheStockGroup) {
    window_->show();
    calls_->asked.clear();
    window_->SetSecurity(100);  // an index
    EXPECT_TRUE(window_->StockGroup().isHidden());
    EXPECT_TRUE(calls_->asked.empty());
    window_->SetSecurity(1);
    EXPECT_FALSE(window_->StockGroup().isHidden());
    EXPECT_EQ(calls_->asked, std::vector<std::string>{"stat 1"});
    // Once the tractor list is the page shown, a change of security asks for that list, not for
    // the big deal statistics asked for before.
    window_->HandleMessage(1174, 7, 0);  // the tractor list arrived
    calls_->asked.clear();
    window_->SetSecurity(2);
    EXPECT_EQ(calls_->asked, std::vector<std::string>{"tractor 2"});
    // A market page does not depend on the security, so the next change of security requests
    // nothing.
    window_->HandleMessage(1174, 4, 0);  // a market page
    calls_->asked.clear();
    window_->SetSecurity(1);
    EXPECT_TRUE(calls_->asked.empty());
}

TEST_F(Level2StatTest, APageThatCannotBeWrittenShowsABlankPage) {
    // With the Data folder gone the page file has no folder to be written to, which makes the
    // write fail.
    std::filesystem::remove_all(std::filesystem::path(temp_.path().toStdString()) / "Data");
    window_->ShowPage(6);
    EXPECT_EQ(window_->Browser().Address(), "about:blank");
}

}  // namespace
