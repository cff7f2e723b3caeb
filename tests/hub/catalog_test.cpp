// Tests of the board catalogs.
#include "quote/hub/store/CatalogFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/PackedStream.h"
#include "hub/HubTestSupport.h"
#include "outside/TempRoot.h"
#include "quote/hub/basedata/SecurityBaseData.h"
#include "tools/sim/SampleMarket.h"

using hubtest::I32;
using hubtest::Join;
using platform::Bytes;
using namespace velmora;

namespace {

// A 64-byte catalog entry: id, name (length byte, 51 bytes), parent, level, kind, 2 unused.
Bytes Catalog(std::int32_t id, std::string_view name, std::int32_t parent, std::uint8_t level, std::uint8_t kind) {
    // The length byte is part of the 52, so a name may have at most 51 bytes; the copy below has
    // no check of its own. With 4 bytes each for id, parent and tail the entry comes to 64.
    Bytes nameField(52, 0);
    nameField[0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), nameField.begin() + 1);
    return Join({I32(id), nameField, I32(parent), {level, kind, 0, 0}});
}

// A member entry: security number, kind, uint16 count, catalog ids.
Bytes Member(std::int32_t number, std::uint8_t kind, std::vector<std::int32_t> ids) {
    // Only the low byte of the count is filled and the 0 after it is the high byte, so a member
    // can list at most 255 catalogs here. One id makes 4 + 1 + 2 + 4 = 11 bytes.
    Bytes b = Join({I32(number), {kind, static_cast<std::uint8_t>(ids.size()), 0}});
    for (auto id : ids) b = Join({b, I32(id)});
    return b;
}

// SetUp packs a small catalog tree and its members and loads them into catalogs_; a test that
// wants other data packs its own files and loads again.
class CatalogTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // Id 10 stands for Industry in kind 1 and for Concept in kind 2, so a look-up that ignores
        // the kind gives a wrong answer in the tests. Below Industry hang 11 and 12, and 13 hangs
        // below 12.
        Pack(Join({Catalog(10, "Industry", 0, 1, 1), Catalog(11, "Banks", 10, 2, 1), Catalog(12, "Steel", 10, 2, 1),
                   Catalog(13, "Special steel", 12, 3, 1), Catalog(20, "Regions", 0, 1, 1),
                   Catalog(10, "Concept", 0, 1, 2)}),
             "catas.dat");
        // Security 1 belongs to two sisters below catalog 10 and must still be reported once.
        // 600003 names catalog 99, which no catalog entry defines.
        Pack(Join({Member(600000, 1, {11, 20}), Member(600001, 1, {13}), Member(1, 1, {11, 12}),
                   Member(600002, 2, {10}), Member(600003, 1, {99})}),
             "stocks.dat");
        catalogs_.LoadFromFolder(root_ / "System");
    }
    void Pack(const Bytes& plain, const char* name) {
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), root_ / "System" / name,
                                             common::PackLevel::Default));
    }
    TF10ModulAndStock catalogs_;
};

TEST_F(CatalogTest, CatalogStocksReachEverySubCatalogOnce) {
    struct Case {
        std::int32_t id;
        std::uint8_t kind;
        std::vector<std::int64_t> stocks;
    };
    const Case cases[] = {
        {10, 1, {600000, 600001, 1}},  // top level: members of every catalog below, each once
        {12, 1, {600001, 1}},
        {13, 1, {600001}},
        {10, 2, {600002}},
        {20, 1, {600000}},
        {77, 1, {}},
    };
    for (const auto& c : cases) {
        // The 42 shows that the list is replaced and not added to, also for the unknown id 77,
        // where it must end up empty.
        std::vector<std::int64_t> list{42};
        catalogs_.GetCatalogStocks(c.id, c.kind, list);
        EXPECT_EQ(list, c.stocks) << c.id << "/" << int(c.kind);
    }
}

TEST_F(CatalogTest, CatalogStocksOfALongChainListedChildFirst) {
    // Catalog i hangs below catalog i + 1, every child before its parent in the file; the member
    // of the deepest catalog is found from the top. (Speed: bench_catalogs.)
    constexpr std::int32_t kChain = 20000;
    Bytes catas;
    for (std::int32_t id = 1; id <= kChain; ++id) {
        // Each entry has level 1, so only the parent ids tie the chain together. The last one
        // names parent 20001, which is not in the file, and so is the top.
        const Bytes entry = Catalog(id, "c", id + 1, 1, 1);
        catas.insert(catas.end(), entry.begin(), entry.end());
    }
    Pack(catas, "catas.dat");
    // 600001 belongs to catalog 20005, which does not exist, so it must not turn up below the top
    // of the chain.
    Pack(Join({Member(600000, 1, {1}), Member(600001, 1, {kChain + 5})}), "stocks.dat");
    catalogs_.LoadFromFolder(root_ / "System");
    std::vector<std::int64_t> list;
    catalogs_.GetCatalogStocks(kChain, 1, list);
    EXPECT_EQ(list, std::vector<std::int64_t>{600000});
}

TEST_F(CatalogTest, CatalogsByLevelAndKind) {
    // Level 0 asks for catalogs of all levels, 2 for that level alone; -1 matches nothing.
    auto ids = [&](int level, std::uint8_t kind) {
        TBoardCatalogs list;
        catalogs_.GetCatalogs(level, kind, list);
        std::vector<std::int32_t> out;
        for (const auto& c : list) out.push_back(c.Id);
        return out;
    };
    EXPECT_EQ(ids(0, 1), (std::vector<std::int32_t>{10, 11, 12, 13, 20}));
    EXPECT_EQ(ids(2, 1), (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(ids(0, 2), (std::vector<std::int32_t>{10}));
    EXPECT_TRUE(ids(-1, 1).empty());

    std::string name = "kept";
    EXPECT_TRUE(catalogs_.GetCatalogName(10, 2, name));
    EXPECT_EQ(name, "Concept");
    // Catalog 11 exists in kind 1 only. A failed look-up returns false and leaves the caller's
    // string as it was.
    name = "kept";
    EXPECT_FALSE(catalogs_.GetCatalogName(11, 2, name));
    EXPECT_EQ(name, "kept");
}

TEST_F(CatalogTest, ModulesOfAStock) {
    std::vector<TL2ModulInfo> list;
    catalogs_.GetStockModules(1, list, 600000);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (TL2ModulInfo{600000, 2, {11, 20}, {"Banks", "Regions"}}));
    // The second call reuses the list and still finds one element, so earlier results are dropped.
    // A catalog id without an entry keeps its place with an empty name.
    catalogs_.GetStockModules(1, list, 600003);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].CatalogNames, (std::vector<std::string>{""}));  // unknown board
    catalogs_.GetStockModules(2, list, 600000);
    EXPECT_TRUE(list.empty());
}

TEST_F(CatalogTest, MissingOrCutFiles) {
    // The two files load independently: without the member file the six catalogs are still there,
    // and the members of the earlier load are gone.
    std::filesystem::remove(root_ / "System" / "stocks.dat");
    catalogs_.LoadFromFolder(root_ / "System");
    EXPECT_TRUE(catalogs_.Members().empty());
    EXPECT_EQ(catalogs_.Catalogs().size(), 6u);

    // An entry cut short ends the list; a partial catalog entry is not read.
    Bytes cut = Join({Member(600000, 1, {11}), Member(600001, 1, {13, 12})});
    // The two members take 11 and 15 bytes. Cut from 26 to 24, the second has half of its last id
    // left and is dropped whole, though its first id is complete.
    cut.resize(cut.size() - 2);
    Pack(cut, "stocks.dat");
    Bytes catas = Catalog(10, "Industry", 0, 1, 1);
    // 64 bytes of entry and 36 of zeros: the remainder is too short for a second entry and must
    // not become a catalog with id 0.
    catas.resize(100, 0);
    Pack(catas, "catas.dat");
    catalogs_.LoadFromFolder(root_ / "System");
    EXPECT_EQ(catalogs_.Members().size(), 1u);
    EXPECT_EQ(catalogs_.Catalogs().size(), 1u);
}

TEST(BaseDataNames, NameAtDate) {
    // A name holds from its date until the next entry's date, with the start day included; a day
    // before the first entry gets the current name passed in.
    const THisStockNameList names{{"OLD", 20000101, 0}, {"NEW", 20100101, 0}};
    const std::pair<std::int32_t, const char*> cases[] = {
        {19991231, "CUR"}, {20000101, "OLD"}, {20050505, "OLD"}, {20100101, "NEW"}, {20200101, "NEW"},
    };
    for (auto [date, name] : cases) EXPECT_EQ(NameAtDate(names, date, "CUR"), name) << date;
    EXPECT_EQ(NameAtDate({}, 20200101, "CUR"), "CUR");
}

TEST(BaseDataNames, MarketOfBareCode) {
    // 399999 and 399998 sit on either side of the border between the two markets. Texts that are
    // too short, empty or hold a letter give no market.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"600000", 1}, {"399999", 1}, {"399998", 2}, {"000001", 2}, {"0", std::nullopt}, {"60A000", std::nullopt},
        {"", std::nullopt},
    };
    for (auto [code, market] : cases) EXPECT_EQ(MarketOfBareCode(code), market) << code;
}

class RelatedTest : public TempRootTest {};

TEST_F(RelatedTest, RelatedSecuritiesFromFinanceBlocks) {
    struct Sec {
        const char* code;
        std::uint8_t market, kind;
        const char* under;
        std::uint8_t underMarket;
        char side;
    };
    // The side picks the warrant list, not the kind: 580001 and 031001 are both kind 3 yet go to
    // calls and puts. Kind 10 goes to the convertibles, kind 8 to the bonds.
    const Sec secs[] = {
        {"600000", 1, 2, "", 0, 0},        {"000002", 2, 2, "", 0, 0},
        {"110001", 1, 10, "600000", 1, 0}, {"122001", 1, 8, "600000", 1, 0},
        {"580001", 1, 3, "600000", 1, 'C'}, {"582001", 1, 5, "600000", 1, 'P'},
        {"031001", 2, 3, "000002", 2, 'P'}, {"580003", 1, 3, "999999", 1, 'C'},  // unknown underlying
        {"600001", 1, 2, "600000", 1, 0},   // a share names no related list
        {"580004", 1, 3, "600000", 2, 'C'}, // wrong market: unknown
    };
    common::CodeTableFile table;
    std::vector<TStockData> stocks;
    for (const auto& s : secs) {
        TStockData stock;
        stock.item.innerCode = sim::InnerCodeOf(s.code, s.market, s.kind);
        stock.item.code = s.code;
        stock.item.market = s.market;
        stock.item.kind = s.kind;
        stock.finance.underlyingCode = TextField<9>(s.under);
        stock.finance.underlyingMarket = s.underMarket;
        stock.finance.warrantSide = static_cast<std::uint8_t>(s.side);
        table.items.push_back(stock.item);
        stocks.push_back(stock);
    }
    auto less = [](const auto& a, const auto& b) { return common::InnerCodeLess(a.innerCode, b.innerCode); };
    std::sort(table.items.begin(), table.items.end(), less);
    std::sort(stocks.begin(), stocks.end(), [&](const auto& a, const auto& b) { return less(a.item, b.item); });
    Bytes plain;
    ASSERT_TRUE(table.Encode(plain));
    ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), root_ / "CodeTable.dat", common::PackLevel::Default));
    auto book = common::CreateTickerbookObject();
    ASSERT_TRUE(book->LoadFromFile(root_ / "CodeTable.dat"));

    // Lists left from an earlier build go.
    FindStock(stocks, sim::InnerCodeOf("000002", 2, 2))->related.lists.bonds.Replace({TSZQZData{}});
    // Each finance block names an underlying by code and market, and the security is entered in
    // the lists of that underlying's record. The bond put in above must vanish, since no row is a
    // bond on 000002.
    BuildRelatedSecurities(stocks, *book);

    auto codes = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(TextOf(e.code) + "/" + std::to_string(e.market));
        return out;
    };
    using V = std::vector<std::string>;
    const auto& a = FindStock(stocks, sim::InnerCodeOf("600000", 1, 2))->related;
    EXPECT_EQ(codes(a.lists.convertibles), V{"110001/1"});
    EXPECT_EQ(codes(a.lists.bonds), V{"122001/1"});
    EXPECT_EQ(codes(a.lists.callWarrants), V{"580001/1"});
    EXPECT_EQ(codes(a.lists.putWarrants), V{"582001/1"});
    EXPECT_EQ((std::array{a.convertibleCount, a.bondCount, a.callWarrantCount, a.putWarrantCount}),
              (std::array{1, 1, 1, 1}));
    const auto& b = FindStock(stocks, sim::InnerCodeOf("000002", 2, 2))->related;
    EXPECT_EQ(codes(b.lists.putWarrants), V{"031001/2"});
    EXPECT_EQ(b.bondCount, 0);
    EXPECT_TRUE(b.lists.bonds.Empty());
}

}  // namespace
