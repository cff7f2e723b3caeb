// Tests of the hub's tables and snapshots.
#include "quote/hub/DataCenter.h"
#include "quote/hub/channel/TcpDownCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/ClientMessages.h"
#include "common/Contracts.h"
#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "platform/Paths.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"

using namespace velmora;
namespace fs = std::filesystem;
using common::MakeInnerCode;

namespace {

// Encode fills the memory stream and the result is packed into the file; if encoding fails, no
// file is written and false comes back.
bool WriteCodeTable(const fs::path& file, const common::CodeTableFile& table) {
    platform::MemoryStream plain;
    return table.Encode(plain.Data()) && common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

// A hub over a fresh root folder holding the sample market's code table (or none).
class Hub : public ::testing::Test {
protected:
    // The root folder has to be set before the first GetDataCenter, which takes no folder of its
    // own. Draining drops messages an earlier test left, which would otherwise run in this one.
    void SetUp() override {
        platform::SetRootFolder(dir.Path());
        TLocalData::CreateFolders(dir.Path());
        platform::DrainMessages();
    }
    // The hub goes first and the queue is emptied afterwards, so messages posted while it shuts
    // down are taken off too.
    void TearDown() override {
        FreeDataCenter();
        platform::DrainMessages();
    }

    // The code table must be on disk before GetDataCenter, since the hub fills its tables from it
    // on opening. EXPECT is used because an ASSERT cannot stand in a function that returns a
    // value. The reference holds until FreeDataCenter.
    TDataCenter& Open(const common::CodeTableFile& table) {
        EXPECT_TRUE(WriteCodeTable(dir / "System/CodeTable.dat", table));
        return *GetDataCenter();
    }
    TDataCenter& Open() { return Open(market.CodeTable()); }

    // The kind must occur in the sample market: the result of the search is dereferenced without a
    // check.
    const sim::SampleSecurity& First(std::uint8_t kind) const {
        const auto& all = market.Securities();
        return *std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.kind == kind; });
    }
    std::vector<std::int64_t> CodesOf(std::uint8_t kind) const {
        std::vector<std::int64_t> codes;
        for (const auto& s : market.Securities())
            if (s.kind == kind) codes.push_back(s.InnerCode());
        return codes;
    }

    TestFolder dir;
    sim::SampleMarket market{sim::SampleMarketOptions{7, 300, 20261214}};
};

// --- Tables and look-ups -------------------------------------------------------------------------

TEST_F(Hub, TablesHoldEverySecurityOfTheCodeTableInOrder) {
    TDataCenter& hub = Open();
    // StockAt and IndexAt may only be used under this lock, and the references they return only
    // while it is held, so it spans the whole loop.
    auto lock = hub.Tables().Lock();
    EXPECT_EQ(static_cast<std::size_t>(hub.Tables().StockCount() + hub.Tables().IndexCount()), market.Securities().size());
    EXPECT_EQ(hub.Tables().CodeTableDate(), 20261214);
    EXPECT_EQ(hub.GetRootPath(), (dir.Path() / "").string());
    for (const auto& s : market.Securities()) {
        // FindSecurity gives a position in the stock or the index table without saying which;
        // IsIndex tells where the number applies.
        const int at = hub.Tables().FindSecurity(s.InnerCode());
        ASSERT_GE(at, 0) << s.code;
        const bool index = s.kind == common::kKindIndex;
        EXPECT_EQ(hub.Tables().IsIndex(s.InnerCode()), index);
        const auto& item = index ? hub.Tables().IndexAt(at).item : hub.Tables().StockAt(at).item;
        EXPECT_EQ(item.innerCode, s.InnerCode());
        EXPECT_EQ(item.code, s.code);
        EXPECT_FLOAT_EQ(index ? hub.Tables().IndexAt(at).now.prevClose : hub.Tables().StockAt(at).now.prevClose, s.prevClose);
        EXPECT_EQ(hub.Tables().GetPrevClose(s.InnerCode()), static_cast<double>(s.prevClose));
    }
    const auto& stock = First(common::kKindAShare);
    EXPECT_EQ(hub.Tables().GetSecurityName(stock.InnerCode()), stock.nameGb);
    EXPECT_EQ(hub.Tables().GetCodeText(stock.InnerCode()), stock.code);
    EXPECT_EQ(hub.Tables().StockAt(hub.Tables().FindSecurity(stock.InnerCode())).newsMine.code, stock.code);
}

TEST_F(Hub, UnknownSecuritiesAreNotFound) {
    TDataCenter& hub = Open();
    const auto& stock = First(common::kKindAShare);
    // An inner code has the code in its low 32 bits and the rest in the high 32. Apart from 0, the
    // entries spoil one half each, which a search comparing only the other half would miss.
    const std::int64_t unknown[] = {
        0,
        MakeInnerCode(0x999998, stock.InnerCode() >> 32),                  // no such code
        MakeInnerCode(common::InnerCodeLow(stock.InnerCode()), 0x01010107),  // code of the wrong market
        MakeInnerCode(common::InnerCodeLow(stock.InnerCode()), -0x7EFEFEFF),  // negative high half
        MakeInnerCode(-1, 0x01020101),
    };
    // Unknown is reported by value: position -1, price -1 and an empty name. These look-ups are
    // called here without the table lock.
    for (std::int64_t code : unknown) {
        EXPECT_EQ(hub.Tables().FindSecurity(code), -1) << std::hex << code;
        EXPECT_EQ(hub.Tables().GetPrevClose(code), -1);
        EXPECT_EQ(hub.Tables().GetSecurityName(code), "");
    }
}

TEST_F(Hub, MissingCodeTableGivesEmptyTables) {
    TDataCenter& hub = *GetDataCenter();
    {
        auto lock = hub.Tables().Lock();
        EXPECT_EQ(hub.Tables().StockCount(), 0);
        EXPECT_EQ(hub.Tables().IndexCount(), 0);
    }
    EXPECT_EQ(hub.Tables().FindSecurity(kShanghaiCompositeIndex), -1);
    EXPECT_FALSE(hub.Tables().IsIndex(kShanghaiCompositeIndex));

    // Old values go in first to show that an unknown security clears the copy. A security of the
    // wrong kind is treated differently: that leaves the copy as it was.
    TStockData copy;
    copy.item.innerCode = 42;
    copy.item.code = "600000";
    copy.now.price = 9;
    hub.Quotes().GetStockData(1, copy, MakeInnerCode(0x600000, 0x01020101));
    EXPECT_EQ(copy.item.innerCode, 0);
    EXPECT_EQ(copy.item.code, "");
    EXPECT_EQ(copy.now.price, 0);
    EXPECT_EQ(hub.Browse().CurrentSecurity(), kShanghaiCompositeIndex);
}

// The contracts the tables' header states, checked in the test build: records only under the
// table lock and within the table, and no request queued under it (the channel's threads take it).
TEST_F(Hub, BrokenTableContractsStopTheProgram) {
    if (!common::kContractsChecked) GTEST_SKIP() << "a build without contracts";
    // This style starts the test program anew for each death test rather than only forking, which
    // matters because the hub has threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TDataCenter& hub = Open();
    const std::int64_t share = First(common::kKindAShare).InnerCode();
    EXPECT_DEATH(hub.Tables().StockAt(0), "contract broken: LockHeld");
    EXPECT_DEATH(hub.Tables().FindStock(share), "contract broken: LockHeld");
    // The lock is taken inside the statement, which runs in the child process, so this process
    // does not hold it and can lock below. IndexCount() is the first position past the end.
    EXPECT_DEATH(
        {
            auto lock = hub.Tables().Lock();
            hub.Tables().IndexAt(hub.Tables().IndexCount());
        },
        "contract broken: index >= 0");
    EXPECT_DEATH(
        {
            auto lock = hub.Tables().Lock();
            hub.Quotes().RequestQuote(share);
        },
        "contract broken: !tables");
    // Held as stated, the same calls pass.
    auto lock = hub.Tables().Lock();
    EXPECT_EQ(hub.Tables().FindStock(share), &hub.Tables().StockAt(hub.Tables().FindSecurity(share)));
}

TEST_F(Hub, LotsVolumesAndTurnover) {
    common::CodeTableFile table = market.CodeTable();
    const auto& bond = First(common::kKindCorporateBond);
    const std::int64_t share = CodesOf(common::kKindAShare)[0];
    const std::int64_t thin = CodesOf(common::kKindAShare)[1];
    for (auto& item : table.items) {
        // The unit is 10,000 shares: 50000 x 10,000 = 500 million, and a volume of 5e6 gives the
        // rate 5e6 / 5e8 = 0.01 checked below.
        if (item.innerCode == share) item.circulatingShares = 50000;  // 500 million shares
        // That is 50 shares. So small a figure counts as no figure, and the expected rate is 0
        // instead of 100000.
        if (item.innerCode == thin) item.circulatingShares = 0.005f;
    }
    TDataCenter& hub = Open(table);

    struct Case {
        std::int64_t code;
        double lots;
        double shares;
    };
    // A lot of the bond is 10 units, in the other rows 100. Each row is checked both ways, so the
    // two conversions must be inverse to each other.
    const Case cases[] = {
        {bond.InnerCode(), 1234, 12340},
        {share, 1234, 123400},
        {First(common::kKindIndex).InnerCode(), 5, 500},
        {MakeInnerCode(0x999998, 0x01020101), 5, 500},  // unknown: lots of 100
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hub.Tables().LotsToVolume(c.lots, c.code), c.shares);
        EXPECT_EQ(hub.Tables().VolumeToLots(c.shares, c.code), c.lots);
    }

    EXPECT_DOUBLE_EQ(hub.Quotes().CalcTurnoverRate(5e6, share), 0.01);
    EXPECT_EQ(hub.Quotes().CalcTurnoverRate(5e6, thin), 0);
    EXPECT_EQ(hub.Quotes().CalcTurnoverRate(5e6, First(common::kKindIndex).InnerCode()), 0);
    EXPECT_EQ(hub.Quotes().CalcTurnoverRate(5e6, MakeInnerCode(0x999998, 0x01020101)), 0);
}

// Integer division by 5 decides: 0 and 4 both give 0, 4 and 5 give 0 and 1, and 93000 and 93004
// both give 18600. The distance does not count: 9 and 10 differ by one and still fall into
// separate blocks.
TEST(SameFiveBlock, ComparesQuotientsOfFive) {
    struct Case {
        int a, b;
        bool same;
    } const cases[] = {{0, 4, true}, {4, 5, false}, {5, 9, true}, {10, 9, false}, {93000, 93004, true}};
    for (const auto& c : cases) EXPECT_EQ(SameFiveBlock(c.a, c.b), c.same) << c.a << " " << c.b;
}

// --- Snapshots -----------------------------------------------------------------------------------

TEST_F(Hub, SnapshotsCopyTheRecordAndShareItsLists) {
    TDataCenter& hub = Open();
    const std::int64_t stock = First(common::kKindAShare).InnerCode();
    const std::int64_t index = First(common::kKindIndex).InnerCode();
    {
        auto lock = hub.Tables().Lock();
        TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(stock));
        record.now.price = 10.5f;
        record.deals.Replace(std::vector<TDealData>(500, TDealData{93000, 10.5f, 100}));
        hub.Tables().IndexAt(hub.Tables().FindSecurity(index)).now.value = 3000;
    }

    TStockData copy;
    hub.Quotes().GetStockData(2, copy, stock);
    EXPECT_EQ(copy.item.innerCode, stock);
    EXPECT_EQ(copy.period, 2);
    EXPECT_EQ(copy.now.price, 10.5f);
    EXPECT_EQ(copy.deals.Size(), 500u);
    {
        auto lock = hub.Tables().Lock();
        TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(stock));
        // The snapshot shares the deals with the record rather than copying 500 of them, so taking
        // one costs little however long the list is.
        EXPECT_TRUE(copy.deals.SharesWith(record.deals));
        // Mutate has to give the record storage of its own before it appends, because the snapshot
        // still refers to the shared one. Otherwise the copy would grow to 501.
        record.deals.Mutate([](auto& deals) { deals.push_back({93001, 10.6f, 200}); });
    }
    EXPECT_EQ(copy.deals.Size(), 500u);  // a later change never reaches a copy taken before

    TIndexData indexCopy;
    hub.Quotes().GetIndexData(1, indexCopy, index);
    EXPECT_EQ(indexCopy.item.innerCode, index);
    EXPECT_EQ(indexCopy.now.value, 3000);

    // The wrong kind of security leaves the copy untouched.
    TStockData untouched = copy;
    // The call asks for period 1 while the copy holds period 2 and the values of the stock; none
    // of it may change.
    hub.Quotes().GetStockData(1, untouched, index);
    EXPECT_EQ(untouched, copy);
    TIndexData untouchedIndex = indexCopy;
    hub.Quotes().GetIndexData(1, untouchedIndex, stock);
    EXPECT_EQ(untouchedIndex, indexCopy);
}

TEST_F(Hub, LoggedOutSnapshotReadsTheLocalCaches) {
    TDataCenter& hub = Open();
    const auto& s = First(common::kKindAShare);
    TStockData cached;
    cached.item = s.ToItem();
    cached.deals.Replace({{93000, 10.5f, 100}, {93001, 10.6f, 300}});
    ASSERT_TRUE(hub.LocalData().WriteDealFile(cached));

    TStockData copy;
    hub.Quotes().GetStockData(1, copy, s.InnerCode());
    // The table record never received deals, so these can only come from the file. Nobody has
    // logged in, and that is what makes the snapshot read the cache.
    EXPECT_EQ(copy.deals, cached.deals);
}

// The views' getters copy one now-block: the one a snapshot would hold, nothing of the other table.
TEST_F(Hub, NowBlocksForTheViewsAreThoseOfTheSnapshots) {
    TDataCenter& hub = Open();
    const std::int64_t stock = First(common::kKindAShare).InnerCode();
    const auto& indexSecurity = First(common::kKindIndex);
    const std::int64_t index = indexSecurity.InnerCode();
    {
        auto lock = hub.Tables().Lock();
        TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(stock));
        record.now.price = 10.5f;
        record.deals.Replace(std::vector<TDealData>(50, TDealData{93000, 10.5f, 100}));
        TIndexData& indexRecord = hub.Tables().IndexAt(hub.Tables().FindSecurity(index));
        indexRecord.now.value = 3000;
        indexRecord.now.breadth = {400, 300, 20};
    }
    TStockData stockCopy;
    hub.Quotes().GetStockData(0, stockCopy, stock);
    TIndexData indexCopy;
    hub.Quotes().GetIndexData(0, indexCopy, index);
    EXPECT_EQ(hub.Quotes().GetStockNow(stock), stockCopy.now);
    EXPECT_EQ(hub.Quotes().GetStockNow(stock).price, 10.5f);
    EXPECT_EQ(hub.Quotes().GetIndexNow(index), indexCopy.now);
    EXPECT_EQ(hub.Quotes().GetIndexNow(index).breadth, (std::array<std::int16_t, 3>{400, 300, 20}));

    const std::int64_t unknown = MakeInnerCode(0x999998, stock >> 32);
    // A security from the other table or an unknown one yields a default block, so no index value
    // can pass for a stock figure or the reverse.
    EXPECT_EQ(hub.Quotes().GetStockNow(index), TAllStockNowData{});
    EXPECT_EQ(hub.Quotes().GetIndexNow(stock), TAllIndexNowData{});
    EXPECT_EQ(hub.Quotes().GetStockNow(unknown), TAllStockNowData{});
    EXPECT_EQ(hub.Quotes().GetIndexNow(0), TAllIndexNowData{});

    // Logged out, the index's local minute file gives its block: value 3100.0 (00 C0 41 45).
    ASSERT_EQ(indexSecurity.market, common::kMarketShanghai);
    std::string block(TAllIndexNowData::kSize, '\0');
    // The value fills the first four bytes and the rest stays zero. The length 4 must be given,
    // since the text starts with a zero byte and would otherwise end up empty.
    block.replace(0, 4, std::string("\x00\xC0\x41\x45", 4));
    {
        std::ofstream file(dir / "Data/Min/Sh" / (indexSecurity.code + ".dat"), std::ios::binary);
        file << block;
    }
    // The record was set to 3000 above; while nobody is logged in, the value from the file takes
    // its place.
    EXPECT_EQ(hub.Quotes().GetIndexNow(index).value, 3100.0f);
    hub.Quotes().GetIndexData(0, indexCopy, index);
    EXPECT_EQ(hub.Quotes().GetIndexNow(index), indexCopy.now);
}

// A reply handler on one thread rewrites a record under the table lock while another thread takes
// snapshots: every snapshot is a whole state, never a mix (run under the sanitizers).
TEST_F(Hub, SnapshotsWhileAnotherThreadUpdatesRecords) {
    TDataCenter& hub = Open();
    hub.Config()->SetUserNumber(7);  // logged in: snapshots do not read the caches
    const std::int64_t stock = First(common::kKindAShare).InnerCode();
    constexpr int kUpdates = 3000;

    std::atomic<bool> done{false};
    std::thread channel([&] {
        for (int n = 1; n <= kUpdates; ++n) {
            {
                // The fields of one update change under a single lock. That is the rule the reader
                // relies on: tradeCount n goes with n deals and n / 100 cancelled buys.
                auto lock = hub.Tables().Lock();
                TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(stock));
                record.deals.Mutate([&](auto& deals) { deals.push_back({93000 + n, 10.0f + n, 100}); });
                // The list is renewed at each hundredth update, and in between its size still
                // fits: at n = 250 it holds the 2 from n = 200, and 250 / 100 is 2.
                if (n % 100 == 0) record.cancelledBuys.Replace(std::vector<TL2CancelDetail>(n / 100));
                record.now.tradeCount = n;
                record.updateTime = 93000 + n;
            }
            // The notice goes out after the lock is released, when the record is complete.
            hub.NotifyDataArrived(TDataArrivedKind::Ticks, stock);
        }
        done = true;
    });
    std::atomic<int> arrivals{0};
    // The updating thread is already running when the sink is set, so early notices can go
    // uncounted; the check at the end therefore gives an upper bound.
    hub.SetDataArrivedSink([&](TDataArrivedKind kind, std::uint8_t reserved, std::int64_t code) {
        if (kind == TDataArrivedKind::Ticks && reserved == 0 && code == stock) ++arrivals;
    });

    int snapshots = 0;
    std::vector<TStockData> kept;  // copies outlive later changes and are freed on this thread
    // The second condition forces one round even if the other thread has finished before the loop
    // begins.
    while (!done || snapshots == 0) {
        TStockData copy;
        hub.Quotes().GetStockData(0, copy, stock);
        const auto n = static_cast<std::size_t>(copy.now.tradeCount);
        ASSERT_EQ(copy.deals.Size(), n);
        ASSERT_EQ(copy.cancelledBuys.Size(), n / 100);
        if (n > 0) {
            ASSERT_EQ(copy.deals.Back().time, 93000 + copy.now.tradeCount);
        }
        // Each 50th snapshot is kept while the other thread goes on changing the record, and is
        // checked once more after the last update.
        if (++snapshots % 50 == 0) kept.push_back(std::move(copy));
    }
    channel.join();
    for (const auto& copy : kept) EXPECT_EQ(copy.deals.Size(), static_cast<std::size_t>(copy.now.tradeCount));
    EXPECT_LE(arrivals.load(), kUpdates);
}

// --- Saved quote snapshots -----------------------------------------------------------------------

TEST_F(Hub, QuoteSnapshotsSurviveANewCodeTable) {
    TDataCenter& hub = Open();
    std::size_t stockCount = 0, indexCount = 0;
    {
        auto lock = hub.Tables().Lock();
        stockCount = static_cast<std::size_t>(hub.Tables().StockCount());
        indexCount = static_cast<std::size_t>(hub.Tables().IndexCount());
        // The first and the last record are marked, so that blocks written or read at a shifted
        // position show up.
        hub.Tables().StockAt(0).now.price = 12.5f;
        hub.Tables().StockAt(0).now.prevClose = 12.0f;
        hub.Tables().StockAt(hub.Tables().StockCount() - 1).now.volume = 1e6f;
        hub.Tables().IndexAt(0).now.value = 3000.5f;
        hub.Tables().StockAt(0).updateTime = 100000;
    }
    ASSERT_TRUE(hub.Quotes().SaveSnapshots());

    // One 269-byte block per stock in table order, beginning with price and previous close.
    const std::string stocks = ReadFile(hub.LocalData().PathOf("Data\\Now\\AllStock.dat"));
    ASSERT_EQ(stocks.size(), stockCount * 269);
    // 12.5 is 0x41480000 and 12.0 is 0x41400000, stored low byte first. The length 8 is needed
    // because the text contains zero bytes.
    EXPECT_EQ(stocks.substr(0, 8), std::string("\x00\x00\x48\x41\x00\x00\x40\x41", 8));
    EXPECT_EQ(ReadFile(hub.LocalData().PathOf("Data\\Now\\AllIndex.dat")).size(),
              indexCount * 54);

    // The tables are built anew from the same code table and the saved quotes are laid over them.
    // updateTime is not restored, so a reload does not pass for a new quote.
    hub.BaseData().ReloadCodeTable();
    {
        auto lock = hub.Tables().Lock();
        EXPECT_EQ(hub.Tables().StockAt(0).now.price, 12.5f);
        EXPECT_EQ(hub.Tables().StockAt(hub.Tables().StockCount() - 1).now.volume, 1e6f);
        EXPECT_EQ(hub.Tables().IndexAt(0).now.value, 3000.5f);
        EXPECT_EQ(hub.Tables().StockAt(0).updateTime, 0);  // a fresh record: no quote since the reset
    }

    // A cut stock file restores no stock, and the index file still applies.
    fs::resize_file(hub.LocalData().PathOf("Data\\Now\\AllStock.dat"), stocks.size() - 100);
    hub.BaseData().ReloadCodeTable();
    auto lock = hub.Tables().Lock();
    // The block of stock 0 is intact at the front of the file, and still it is not used: the cut
    // rejects the file for all stocks. The previous close then comes from the code table.
    EXPECT_EQ(hub.Tables().StockAt(0).now.price, 0);
    EXPECT_EQ(hub.Tables().StockAt(0).now.prevClose, hub.Tables().StockAt(0).item.prevClose);
    EXPECT_EQ(hub.Tables().IndexAt(0).now.value, 3000.5f);
}

TEST_F(Hub, ClearVolatileDataForgetsQuotesAndCaches) {
    TDataCenter& hub = Open();
    {
        auto lock = hub.Tables().Lock();
        hub.Tables().StockAt(3).updateTime = 103000;
        hub.Tables().IndexAt(0).updateTime = 103000;
    }
    ASSERT_TRUE(hub.Quotes().SaveSnapshots());
    hub.Quotes().ClearVolatileData();
    EXPECT_FALSE(fs::exists(hub.LocalData().PathOf("Data\\Now\\AllStock.dat")));
    auto lock = hub.Tables().Lock();
    EXPECT_EQ(hub.Tables().StockAt(3).updateTime, 0);
    EXPECT_EQ(hub.Tables().IndexAt(0).updateTime, 0);
}

TEST_F(Hub, ResetBaseDataReloadsTheLevel2ListsFromTheCaches) {
    TDataCenter& hub = Open();
    const std::vector<THighActivityStocks> active = {{93000, First(common::kKindAShare).InnerCode(), 10.5f, 12}};
    const TChangeStocks alerts = {{93000, First(common::kKindAShare).InnerCode(), 3, 1.5f, "up"}};
    // The 100 leads to slot 1 of activeStocks, as the checks below show, and 77 returns as its
    // stamp; slot 0 has no file and stays empty.
    ASSERT_TRUE(hub.LocalData().WriteActivityStocks(100, 77, active));
    ASSERT_TRUE(hub.LocalData().WriteAttackAlerts(5, alerts));
    {
        auto lock = hub.Tables().Lock();
        // These two leftovers have no cache file behind them, so the reset must bring them back to
        // empty and 0.
        hub.Level2Lists().Lists().bigDeals[0].items.push_back({});
        hub.Level2Lists().Lists().unusualNextNumber = 9;
    }
    hub.BaseData().ResetBaseData();
    auto lock = hub.Tables().Lock();
    const auto& lists = hub.Level2Lists().Lists();
    EXPECT_EQ(lists.activeStocks[1].stamp, 77);
    EXPECT_EQ(lists.activeStocks[1].items, active);
    EXPECT_TRUE(lists.activeStocks[0].items.empty());
    EXPECT_TRUE(lists.bigDeals[0].items.empty());
    EXPECT_EQ(lists.unusualNextNumber, 0);
    EXPECT_EQ(lists.attackAlerts, alerts);
    EXPECT_EQ(lists.attackNextNumber, 5);
}

// --- Browse list ---------------------------------------------------------------------------------

TEST_F(Hub, BrowseListFollowsTheCurrentSecurityAndWraps) {
    TDataCenter& hub = Open();
    const auto indexes = CodesOf(common::kKindIndex);
    const auto shares = CodesOf(common::kKindAShare);

    // Choosing a security also chooses the list, here the securities of its kind in the order of
    // the sample market. Position 1 is its place there.
    hub.Browse().SetCurrentSecurity(indexes[1]);
    EXPECT_EQ(hub.Browse().GetBrowseList(), indexes);
    EXPECT_EQ(hub.Browse().BrowsePosition(), 1);

    hub.Browse().SetCurrentSecurity(shares.back());
    EXPECT_EQ(hub.Browse().GetBrowseList(), shares);
    // Next and Prior move the current security as well as return it, so each call starts from the
    // result of the one before.
    EXPECT_EQ(hub.Browse().NextSecurity(), shares.front());  // past the last: the first
    EXPECT_EQ(hub.Browse().PriorSecurity(), shares.back());  // before the first: the last
    EXPECT_EQ(hub.Browse().PriorSecurity(), shares[shares.size() - 2]);
    EXPECT_EQ(hub.Browse().CurrentSecurity(), shares[shares.size() - 2]);

    hub.Browse().SetCurrentSecurity(MakeInnerCode(0x999998, 0x01020101));  // unknown: no list
    EXPECT_TRUE(hub.Browse().GetBrowseList().empty());
    EXPECT_EQ(hub.Browse().NextSecurity(), MakeInnerCode(0x999998, 0x01020101));
}

TEST_F(Hub, SetBrowseList) {
    TDataCenter& hub = Open();
    const std::vector<std::int64_t> list = {11, 22, 33};
    struct Case {
        const char* name;
        std::vector<std::int64_t> codes;
        std::int64_t code;
        std::vector<std::int64_t> browse;
        int position;
        std::int64_t current;
    } const cases[] = {
        {"given security", list, 33, list, 2, 33},
        {"absent security", list, 44, list, 0, 11},
        {"no security", list, 0, list, 0, 11},
        {"empty list changes nothing", {}, 22, {5, 6}, 1, 6},
    };
    for (const auto& c : cases) {
        // Each case starts from {5, 6} with 6 current, so the row with the empty list can show
        // position 1 and security 6 unchanged.
        hub.Browse().SetBrowseList(std::vector<std::int64_t>{5, 6}, 6);
        hub.Browse().SetBrowseList(c.codes, c.code);
        EXPECT_EQ(hub.Browse().GetBrowseList(), c.browse) << c.name;
        EXPECT_EQ(hub.Browse().BrowsePosition(), c.position) << c.name;
        EXPECT_EQ(hub.Browse().CurrentSecurity(), c.current) << c.name;
    }
}

// --- Alert lists ---------------------------------------------------------------------------------

TEST(MergeAlerts, KeepsOneAlertPerSecurityAndTypeInOrderOfArrival) {
    constexpr std::int64_t a = MakeInnerCode(0x600000, 0x01020101);
    constexpr std::int64_t b = MakeInnerCode(0x000002, 0x01020102);
    // The high half is 0x81020102 as an unsigned number, that is 0x01020102 with the top bit set,
    // which makes the whole inner code negative.
    constexpr std::int64_t bad = MakeInnerCode(0x000003, -0x7EFDFEFE);
    const TAlertStock a1{93000, a, 1, 1.0f, "a1"};
    const TAlertStock a2{93000, a, 2, 2.0f, "a2"};
    const TAlertStock b1{94000, b, 1, 3.0f, "b1"};
    const TAlertStock a1Later{100000, a, 1, 9.0f, "again"};
    struct Case {
        const char* name;
        TChangeStocks kept;
        TChangeStocks incoming;
        // Counts positions in the incoming reply, not in the kept list: with 2 and {a1, a2, b1}
        // only b1 is merged.
        int first;
        TChangeStocks expected;
    } const cases[] = {
        {"appended", {a1}, {b1}, 0, {a1, b1}},
        {"same security and type moves to the end with the new fields", {a1, a2, b1}, {a1Later}, 0, {a2, b1, a1Later}},
        {"same security, other type is kept", {a1}, {a2}, 0, {a1, a2}},
        {"after 15:00:00 skipped", {}, {{150001, a, 1, 0, ""}, {150000, b, 1, 0, "close"}}, 0, {{150000, b, 1, 0, "close"}}},
        {"negative high half skipped", {a1}, {{93000, bad, 1, 0, "x"}}, 0, {a1}},
        {"from the first index on", {}, {a1, a2, b1}, 2, {b1}},
        {"negative first index counts as 0", {}, {a1, b1}, -3, {a1, b1}},
        {"first index past the end", {a1}, {b1}, 5, {a1}},
        {"repeats within one reply", {}, {a1, b1, a1Later}, 0, {b1, a1Later}},
    };
    for (const auto& c : cases) {
        TChangeStocks kept = c.kept;
        // MergeAlerts edits kept in place. An incoming alert replaces the kept one of the same
        // security and type but takes its place at the end, so {a1, a2, b1} with a1Later becomes
        // {a2, b1, a1Later}. Within one reply the later entry wins in the same way.
        MergeAlerts(kept, c.incoming, c.first);
        EXPECT_EQ(kept, c.expected) << c.name;
    }
}

// --- Hidden window -------------------------------------------------------------------------------

TEST_F(Hub, HiddenWindowRaisesTheLevel2EventsOnTheUserInterfaceThread) {
    TDataCenter& hub = Open();
    // Both handlers run while this thread drains its messages, so the list needs no mutex. The
    // recorded thread ids check just that.
    std::vector<std::pair<std::string, std::thread::id>> raised;
    hub.OnLevel2Error = [&](TDataCenter& sender) {
        EXPECT_EQ(&sender, &hub);
        raised.emplace_back("error", std::this_thread::get_id());
    };
    hub.OnLevel2Lists = [&](TDataCenter& sender) {
        EXPECT_EQ(&sender, &hub);
        raised.emplace_back("lists", std::this_thread::get_id());
    };

    platform::PostMessage(hub.HubWindow(), WM_TCP_LEVEL2_REFUSED);
    // The join fixes the order: the list event is queued after the refusal, as the expected
    // sequence demands.
    std::thread([&] { hub.FireLevel2ListEvent(); }).join();  // from a reply handler
    platform::PostMessage(hub.HubWindow(), 1429);            // not handled
    EXPECT_TRUE(raised.empty());  // nothing runs before the user-interface thread gets to it
    platform::DrainMessages();
    const std::vector<std::pair<std::string, std::thread::id>> expected = {
        {"error", std::this_thread::get_id()}, {"lists", std::this_thread::get_id()}};
    EXPECT_EQ(raised, expected);

    hub.OnLevel2Error = nullptr;
    platform::PostMessage(hub.HubWindow(), WM_TCP_LEVEL2_REFUSED);
    EXPECT_EQ(platform::DrainMessages(), 1u);  // unassigned: nothing to call
}

TEST_F(Hub, LostConnectionTriesTwoLoginsThenGivesUp) {
    TDataCenter& hub = Open();
    int givenUp = 0;
    hub.OnConnectionLost = [&](TDataCenter&) { ++givenUp; };

    // Logged out: nothing happens.
    std::thread([&] { hub.ChannelDisconnected(); }).join();
    platform::DrainMessages();
    EXPECT_EQ(givenUp, 0);

    // Logged in: two re-logins fail (no server), the user stays logged out, the event comes once;
    // a second loss reported meanwhile does nothing.
    hub.Config()->SetUserNumber(5);
    // Both losses are reported from other threads before this thread handles a message, so the
    // second arrives while the first is still pending and must not raise the event again.
    std::thread([&] { hub.ChannelDisconnected(); }).join();
    std::thread([&] { hub.ChannelDisconnected(); }).join();
    platform::DrainMessages();
    EXPECT_EQ(givenUp, 1);
    EXPECT_FALSE(hub.Config()->GetOnline());
}

TEST_F(Hub, LoginElsewhereLogsOutAndWarnsOnlyALoggedInUser) {
    TDataCenter& hub = Open();
    std::vector<std::string> warnings;
    hub.OnShowWarning = [&](const std::string& text) { warnings.push_back(text); };

    platform::PostMessage(hub.HubWindow(), WM_TCP_LOGGED_IN_ELSEWHERE);
    platform::DrainMessages();
    EXPECT_TRUE(warnings.empty());

    hub.Config()->SetUserNumber(5);
    platform::PostMessage(hub.HubWindow(), WM_TCP_LOGGED_IN_ELSEWHERE);
    platform::DrainMessages();
    EXPECT_FALSE(hub.Config()->GetOnline());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "您的帐号在别处被登录，您的行情传输已中断。请检查您的帐号是否被盗用。如有疑问，请与我们联系。");
}

// --- With the channel -----------------------------------------------------------------------------

// The hub's channel talks to a simulated market server on 127.0.0.1; the user is logged in.
class HubOnline : public Hub {
protected:
    void SetUp() override {
        Hub::SetUp();
        server.SetFallback(sim::EchoHandler);
    }

    TDataCenter& OpenOnline() {
        TDataCenter& hub = Open();
        hub.TcpChannel().SetHost("127.0.0.1");
        hub.TcpChannel().SetPort(server.Port());
        // Host and port come before the login: AddRequest refuses requests without a host, and the
        // user number is what makes the hub count as logged in.
        hub.Config()->SetUserNumber(5);
        return hub;
    }

    // A request of `type` whose context names it; its answer is logged.
    common::TDataReq Request(const std::string& name, std::int32_t type, std::uint8_t priority) {
        platform::Bytes body;
        platform::ByteWriter out(body);
        out.I32(type);
        out.I32(16);
        // The 16 written above is the full length of the body: two numbers of 4 bytes, then zeros
        // up to it.
        body.resize(16, 0);
        common::TDataReq req;
        req.Context = name;
        req.Body.assign(body.begin(), body.end());
        req.Priority = priority;
        // The callback can run on a thread of the channel, so the answers are guarded by the
        // fixture's own mutex, which is not the table lock.
        req.Callback = common::TReqCallback([this](const std::string& context, platform::MemoryStream&) {
            std::lock_guard guard(lock);
            answered.push_back(context);
        });
        return req;
    }
    std::vector<std::string> Answered() {
        std::lock_guard guard(lock);
        return answered;
    }
    // Pumping is what lets the hub's events run on this thread; a plain sleep would not deliver
    // them. After five seconds without success the result is false.
    bool WaitUntil(const std::function<bool()>& done) {
        return platform::PumpMessagesUntil(done, std::chrono::seconds(5));
    }

    // The callbacks keep a pointer to this fixture. TearDown frees the hub before these members
    // are destroyed.
    sim::MarketServer server;
    std::mutex lock;
    std::vector<std::string> answered;
};

TEST_F(HubOnline, RefusedLevel2RequestRaisesTheEventOnTheUserInterfaceThread) {
    TDataCenter& hub = OpenOnline();
    server.SetBehaviour(10014, sim::Behaviour::Refuse(1009));
    std::thread::id raisedOn;
    hub.OnLevel2Error = [&](TDataCenter&) { raisedOn = std::this_thread::get_id(); };
    ASSERT_TRUE(hub.TcpChannel().AddRequest(Request("ticks", 10014, 1)));
    EXPECT_TRUE(WaitUntil([&] { return raisedOn != std::thread::id(); }));
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

TEST_F(HubOnline, ConnectionLostMidReplyEndsInTheGivenUpEvent) {
    TDataCenter& hub = OpenOnline();
    server.SetBehaviour(10004, sim::Behaviour::CutMidReply());
    int givenUp = 0;
    hub.OnConnectionLost = [&](TDataCenter&) { ++givenUp; };
    ASSERT_TRUE(hub.TcpChannel().AddRequest(Request("minutes", 10004, 1)));
    EXPECT_TRUE(WaitUntil([&] { return givenUp > 0; }));
    EXPECT_EQ(givenUp, 1);
    EXPECT_FALSE(hub.Config()->GetOnline());
}

// Requests queued behind a request whose reply the server holds back, then dropped or kept.
TEST_F(HubOnline, CancellingAndLoggingOutDropQueuedRequests) {
    struct Case {
        const char* name;
        std::function<void(TDataCenter&)> action;
        std::vector<std::string> answered;
    } const cases[] = {
        {"cancel keeps priority 3", [](TDataCenter& hub) { hub.CancelPendingRequests(); }, {"blocker", "p3"}},
        {"logging out elsewhere drops all",
         [](TDataCenter& hub) {
             platform::PostMessage(hub.HubWindow(), WM_TCP_LOGGED_IN_ELSEWHERE);
             platform::DrainMessages();
         },
         {"blocker"}},
    };
    for (const auto& c : cases) {
        TDataCenter& hub = OpenOnline();
        {
            std::lock_guard guard(lock);
            answered.clear();
        }
        server.HoldReplies(true);
        // The server is shared by the cases and its count goes on, so the wait below is relative
        // to the packets already received.
        const std::size_t before = server.Received().size();
        ASSERT_TRUE(hub.TcpChannel().AddRequest(Request("blocker", 999, 3)));
        // Once the blocker has reached the server it is no longer queued. Without this wait the
        // log-out could drop it as well, and the expected answer would be missing.
        ASSERT_TRUE(server.WaitForPackets(before + 1, std::chrono::seconds(5)));
        for (std::uint8_t priority = 1; priority <= 3; ++priority)
            ASSERT_TRUE(hub.TcpChannel().AddRequest(Request("p" + std::to_string(priority), 20 + priority, priority)));
        c.action(hub);
        // Releasing the replies lets the blocker finish; only then does the channel turn to what
        // the action left in the queue.
        server.HoldReplies(false);
        EXPECT_TRUE(WaitUntil([&] { return Answered().size() >= c.answered.size(); })) << c.name;
        // The worker had nothing else left: what is answered by now is all that ever will be.
        EXPECT_EQ(Answered(), c.answered) << c.name;
        // Each case needs a new hub, as the second logs the user out. TearDown frees once more
        // after the last case, so FreeDataCenter must accept that no hub is open.
        FreeDataCenter();
    }
}

TEST_F(HubOnline, RequestsDroppedByTheChannelAreReportedToTheCaller) {
    TDataCenter& hub = OpenOnline();
    EXPECT_TRUE(hub.TcpChannel().AddRequest(Request("quote", 10001, 1)));
    // A user number below zero counts as logged out; the request is refused at once, and false
    // tells the caller that no answer will come.
    hub.Config()->SetUserNumber(-3);
    EXPECT_FALSE(hub.TcpChannel().AddRequest(Request("offline", 10001, 1)));
    // The login is restored so that the empty host is the only reason left for the refusal.
    hub.Config()->SetUserNumber(5);
    hub.TcpChannel().SetHost("");
    EXPECT_FALSE(hub.TcpChannel().AddRequest(Request("no host", 10001, 1)));
}

}  // namespace
