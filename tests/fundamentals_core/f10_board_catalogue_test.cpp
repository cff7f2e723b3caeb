// The analysis dialogs' board catalogue against hand-written catas.dat and stocks.dat.
#include <gtest/gtest.h>

#include <fstream>

#include "common/TestFolder.h"
#include "fundamentals/core/BoardCatalogue.h"
#include "tests/fundamentals_core/F10Fixtures.h"

namespace {

using namespace f10test;
using f10::TF10ModulAndStock;

// The cast keeps the bit pattern, so a negative number is stored in two's complement.
Bytes I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }

// A 64-byte entry: id, length byte and 51 name bytes, parent, level, kind, 2 reserved bytes.
Bytes Entry(std::int32_t id, std::string_view name, std::int32_t parent, int level, int kind) {
    // A longer name is cut to 51 bytes and a shorter one filled with zeros, which keeps the entry
    // at 4 + 1 + 51 + 4 + 4 = 64 bytes. The length byte below is limited in the same way: a name
    // of 60 letters is stored with length 51.
    Bytes field = Text(name.substr(0, 51));
    field.resize(51, 0);
    return Cat({I32(id), B({static_cast<int>(std::min<std::size_t>(name.size(), 51))}), field, I32(parent),
                B({level, kind, 0xEE, 0xEE})});
}

// A member entry: security number, kind, uint16 count, the board ids.
Bytes Member(std::int32_t number, int kind, const std::vector<std::uint32_t>& boards) {
    // An entry takes 7 bytes plus 4 for each board id, so its length varies. The count is 16 bits
    // wide, which limits a list to 65,535 boards.
    Bytes out = Cat({I32(number), B({kind}), U16(static_cast<std::uint16_t>(boards.size()))});
    for (std::uint32_t id : boards) {
        const Bytes bytes = U32(id);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Each test gets a folder of its own, empty at the start, into which it writes the two files
// before it creates a catalogue on that folder.
class BoardCatalogueTest : public ::testing::Test {
protected:
    // Stores the packed form of the bytes and replaces a file of the same name. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when a catalogue
    // is made next.
    void Write(const char* name, const Bytes& plain) {
        const Bytes packed = Pack(plain);
        std::ofstream(folder_.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    }
    // Industry (1) > Finance (10) > Banks (100), Insurance (101); Regions (2) > Shanghai (20).
    // Entry 1 stores a parent although it is on level 1; the file ends with 10 stray bytes.
    void WriteSample() {
        // Id 1 occurs under kind 1 and again under kind 2, so an id alone does not name an entry.
        // The 60-letter name of entry 20 ends up as 51 letters.
        Write("catas.dat", Cat({Entry(1, "Industry", 77, 1, 1), Entry(10, "Finance", 1, 2, 1),
                                Entry(100, "Banks", 10, 3, 1), Entry(101, "Insurance", 10, 3, 1),
                                Entry(2, "Regions", 0, 1, 1), Entry(20, std::string(60, 'S'), 2, 2, 1),
                                Entry(1, "Fund families", 0, 1, 2), B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}));
        // Security 1000001 is also on board 999, which has no entry in catas.dat.
        Write("stocks.dat", Cat({Member(600000, 1, {100, 101, 20}), Member(600016, 1, {101}),
                                 Member(1000001, 1, {20, 999}), Member(500001, 2, {1})}));
    }
    TestFolder folder_;
};

// Keeps the order of the list, so the comparisons below check order as well as content.
std::vector<std::int32_t> Numbers(const f10::TStocks& stocks) {
    std::vector<std::int32_t> out;
    for (const auto& s : stocks) out.push_back(s.Number);
    return out;
}

TEST_F(BoardCatalogueTest, ReadsEntriesAndAnswersLookupsByIdAndKind) {
    WriteSample();
    TF10ModulAndStock catalogue(folder_.Path());
    // Seven entries of 64 bytes take 448 bytes; what follows is shorter than one entry.
    ASSERT_EQ(catalogue.CatalogCount(), 7u);  // the 10 trailing bytes make no entry
    // Index 5 is the sixth entry of the file, id 20. All 51 bytes of its name field are in use and
    // all are kept.
    EXPECT_EQ(catalogue.Catalog(5).Name, std::string(51, 'S'));

    // Each row gives a level, a kind and the ids expected in file order. Level 0 stands for all
    // levels, so kind 1 gives six ids, while level 2 gives only 10 and 20. Levels -1 and 4 match
    // nothing.
    const struct {
        int level;
        std::uint8_t kind;
        std::vector<std::int32_t> ids;
    } lists[] = {{0, 1, {1, 10, 100, 101, 2, 20}}, {2, 1, {10, 20}}, {-1, 1, {}}, {0, 2, {1}}, {4, 1, {}}};
    for (const auto& c : lists) {
        common::TBoardCatalogs list;
        catalogue.GetCatalogs(c.level, c.kind, list);
        std::vector<std::int32_t> ids;
        for (const auto& e : list) {
            ids.push_back(e.Id);
            // Names in these lists are held to 50 characters, one fewer than Catalog() returned
            // for entry 20 above.
            EXPECT_LE(e.Name.size(), 50u);
        }
        EXPECT_EQ(ids, c.ids) << c.level << "/" << int(c.kind);
    }

    // A lookup needs id and kind to match: id 1 is "Industry" under kind 1 and "Fund families"
    // under kind 2, and id 100 is unknown under kind 2. A lookup that finds nothing gives parent
    // -1 and leaves the caller's string as it was, hence the name "unchanged".
    const struct {
        std::int32_t id;
        std::uint8_t kind;
        std::int32_t parent;
        const char* name;
    } lookups[] = {{1, 1, -1, "Industry"},  // level 1: -1 whatever it stores
                   {100, 1, 10, "Banks"}, {1, 2, -1, "Fund families"}, {999, 1, -1, "unchanged"},
                   {100, 2, -1, "unchanged"}};
    for (const auto& c : lookups) {
        std::string name = "unchanged";
        catalogue.GetCatalogName(c.id, c.kind, name);
        EXPECT_EQ(name, c.name) << c.id;
        EXPECT_EQ(catalogue.GetParentCatalog(c.id, c.kind), c.parent) << c.id;
    }
}

TEST_F(BoardCatalogueTest, MembersAreListedOnceAndPathsClimbToTheTop) {
    WriteSample();
    TF10ModulAndStock catalogue(folder_.Path());
    // A board's members include those of the boards below it. 600000 is on 100 and 101, both under
    // 10 and so under 1; board 2 gets its two members through 20. Board 999 still lists 1000001
    // although the catalogue has no entry for it, and board 3, which nobody names, lists none.
    const struct {
        std::int32_t catalogue;
        std::uint8_t kind;
        std::vector<std::int32_t> numbers;
    } members[] = {{1, 1, {600000, 600016}},  // 600000 on two boards under Industry: once
                   {101, 1, {600000, 600016}}, {100, 1, {600000}}, {2, 1, {600000, 1000001}},
                   {999, 1, {1000001}}, {1, 2, {500001}}, {3, 1, {}}};
    for (const auto& c : members) {
        f10::TStocks stocks;
        catalogue.GetCatalogStocks(c.catalogue, c.kind, stocks);
        EXPECT_EQ(Numbers(stocks), c.numbers) << c.catalogue;
        for (const auto& s : stocks) EXPECT_EQ(s.Name, "");  // no code table
    }

    f10::TModulInfos paths;
    // There is one path for each board of the security, in the order stored. Each path starts at
    // the board and goes up: 20, then its parent 2, where it ends because 2 is on level 1.
    catalogue.GetStockCatalogPaths(1000001, 1, paths);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].CatalogIds, (std::vector<std::uint32_t>{20, 2}));
    EXPECT_EQ(paths[0].CatalogNames, (std::vector<std::string>{std::string(51, 'S'), "Regions"}));
    EXPECT_EQ(paths[0].Count, 2);
    // A board the catalogue lacks: a chain of one with an empty name.
    EXPECT_EQ(paths[1].CatalogIds, (std::vector<std::uint32_t>{999}));
    EXPECT_EQ(paths[1].CatalogNames, (std::vector<std::string>{""}));
    paths.clear();
    catalogue.GetStockCatalogPaths(600000, 1, paths);
    ASSERT_EQ(paths.size(), 3u);
    // The climb from 100 stops at 1. The parent 77 stored in that entry is not followed, as the
    // entry is on level 1.
    EXPECT_EQ(paths[0].CatalogIds, (std::vector<std::uint32_t>{100, 10, 1}));
    paths.clear();
    // 600000 was written with kind 1 only, so asking for kind 2 finds no boards.
    catalogue.GetStockCatalogPaths(600000, 2, paths);
    EXPECT_TRUE(paths.empty());
}

TEST_F(BoardCatalogueTest, DamagedFilesGiveWhatCanBeReadAndCyclesEnd) {
    // The three numbers are the entries kept, the members kept and the boards of the last member
    // kept. In the first case the two bytes left over are shorter than the 7-byte start of a
    // member, so 600016 stays last with boards 5 and 6. In the second, the list announces three
    // ids but holds one whole id and two bytes of another, so the member is kept with one board.
    const struct {
        const char* what;
        Bytes catas, stocks;
        std::size_t entries, members, lastBoards;
    } cases[] = {
        {"stocks.dat cut inside its last board list",
         Entry(5, "A", 0, 1, 1), Cat({Member(600000, 1, {5}), Member(600016, 1, {5, 6}), B({1, 0})}), 1, 2, 2},
        {"stocks.dat cut inside the ids", Entry(5, "A", 0, 1, 1),
         Cat({Member(600000, 1, {5}), I32(600016), B({1}), U16(3), U32(5), B({6, 0})}), 1, 2, 1},
        {"no files", {}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        for (auto [name, bytes] : {std::pair{"catas.dat", &c.catas}, std::pair{"stocks.dat", &c.stocks}}) {
            // An empty body means that no file is written, so the last case opens a folder with
            // neither file.
            if (bytes->empty()) continue;
            const Bytes packed = Pack(*bytes);
            std::ofstream(folder.Path() / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        }
        TF10ModulAndStock catalogue(folder.Path());
        EXPECT_EQ(catalogue.CatalogCount(), c.entries) << c.what;
        // This must stop the test on failure, because the count is used for an index below.
        ASSERT_EQ(catalogue.MemberCount(), c.members) << c.what;
        // With no members, the count minus one would wrap round to a huge index.
        if (c.members) {
            EXPECT_EQ(catalogue.Member(catalogue.MemberCount() - 1).BoardIds.size(), c.lastBoards) << c.what;
        }
    }

    // Two entries below level 1 that name each other as parent.
    Write("catas.dat", Cat({Entry(7, "X", 8, 2, 1), Entry(8, "Y", 7, 2, 1)}));
    // The member sits on board 7, so both listing it and showing its path lead into the loop 7, 8,
    // 7.
    Write("stocks.dat", Member(600000, 1, {7}));
    TF10ModulAndStock cyclic(folder_.Path());
    EXPECT_TRUE(cyclic.IsInCatalog(7, 8, 1));
    // The climb from 7 meets only 8 and 7 again. Board 9 is never reached, so the answer depends
    // on the walk noticing the loop.
    EXPECT_FALSE(cyclic.IsInCatalog(7, 9, 1));
    f10::TStocks stocks;
    cyclic.GetCatalogStocks(9, 1, stocks);
    EXPECT_TRUE(stocks.empty());
    f10::TModulInfos paths;
    cyclic.GetStockCatalogPaths(600000, 1, paths);
    ASSERT_EQ(paths.size(), 1u);
    // Without an end to the walk this chain would go on for ever; a loop of two entries may give
    // three ids at most.
    EXPECT_LE(paths[0].CatalogIds.size(), 3u);
}

TEST_F(BoardCatalogueTest, HostileCataloguesFromTheServerAreWalkedOnceAndTheirChainsBounded) {
    // Both files as the market server may send them: small packed, huge when walked naively.
    constexpr std::int32_t kLength = 16384;
    const auto append = [](Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); };
    // The loop of 7 and 8 stands first, followed by unrelated top entries, which makes 16,386
    // entries in all.
    Bytes cycle = Cat({Entry(7, "X", 8, 2, 1), Entry(8, "Y", 7, 2, 1)});
    for (std::int32_t i = 0; i < kLength; ++i) append(cycle, Entry(1000 + i, "F", 0, 1, 1));
    // Entry i has entry i - 1 as its parent, so the climb from the last entry to the top passes
    // every entry.
    Bytes chain = Entry(1, "Top", 0, 1, 1);
    for (std::int32_t i = 2; i <= kLength; ++i) append(chain, Entry(i, "C", i - 1, 2, 1));
    Bytes foot;  // every member on the chain's last board
    for (std::int32_t n = 1; n <= kLength; ++n) append(foot, Member(n, 1, {kLength}));
    // In the loop case the share names 7 and 8 five times each: it is listed once under 8, but has
    // ten chains of two ids, 20 in total. In the second case all 16,384 members are found under
    // entry 1, although a shown chain is cut at kMaxChainLength; the limit applies to the display
    // and not to membership. In the last case the ids of all chains together stop at
    // kMaxPathEntries, so not all 100 boards need get a chain.
    const struct {
        const char* what;
        Bytes catas, stocks;
        std::int32_t top;          // the entry whose members are listed
        std::size_t members;       // how many
        std::int32_t reference;    // the security whose chains are shown
        std::size_t chains, longest, total;  // how many, the first one's length, all their ids
        std::vector<std::uint32_t> climb;    // the first chain's first ids
    } cases[] = {
        {"two entries each the other's parent among 16,384 fillers, a share in 10 boards of the cycle", cycle,
         Member(600000, 1, {7, 8, 7, 8, 7, 8, 7, 8, 7, 8}), 8, 1, 600000, 10, 2, 20, {7, 8}},
        {"a chain of 16,384 entries with 16,384 members at its foot", chain, foot, 1, kLength, 5, 1,
         TF10ModulAndStock::kMaxChainLength, TF10ModulAndStock::kMaxChainLength, {kLength, kLength - 1}},
        {"a share in 100 boards at the foot of that chain", chain,
         Member(600000, 1, std::vector<std::uint32_t>(100, kLength)), 1, 1, 600000,
         TF10ModulAndStock::kMaxPathEntries / TF10ModulAndStock::kMaxChainLength + 1,
         TF10ModulAndStock::kMaxChainLength, TF10ModulAndStock::kMaxPathEntries, {kLength, kLength - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are replaced before the catalogue is made, so nothing of the previous case
        // remains.
        Write("catas.dat", c.catas);
        Write("stocks.dat", c.stocks);
        TF10ModulAndStock catalogue(folder_.Path());
        f10::TStocks stocks;
        catalogue.GetCatalogStocks(c.top, 1, stocks);
        EXPECT_EQ(stocks.size(), c.members);

        f10::TModulInfos paths;
        catalogue.GetStockCatalogPaths(c.reference, 1, paths);
        std::size_t total = 0;
        for (const f10::TModulInfo& path : paths) {
            total += path.CatalogIds.size();
            // Count, ids and names must stay equal in length, also for a chain that was cut short.
            EXPECT_EQ(path.Count, path.CatalogIds.size());
            EXPECT_EQ(path.CatalogNames.size(), path.CatalogIds.size());
        }
        EXPECT_EQ(total, c.total);
        // The lines below read the first path, so a wrong number of paths has to end the test
        // here.
        ASSERT_EQ(paths.size(), c.chains);
        EXPECT_EQ(paths[0].CatalogIds.size(), c.longest);
        // Takes the first two ids, which needs a first chain of at least two; the length check
        // above does not stop the test.
        EXPECT_EQ(std::vector<std::uint32_t>(paths[0].CatalogIds.begin(), paths[0].CatalogIds.begin() + 2), c.climb);
    }
}

TEST_F(BoardCatalogueTest, FilesPastTheCeilingsAreReadAsFarAsTheCeilingsAndSaySo) {
    constexpr std::size_t kEntries = common::kMaxCatalogEntries;
    constexpr std::size_t kMembers = common::kMaxMemberEntries;
    const auto append = [](Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); };
    // A top entry and `count` - 1 boards below it; `count` members of `ids` boards each.
    const auto catalogue = [&](std::size_t count) {
        Bytes plain = Entry(1, "Top", 0, 1, 1);
        plain.reserve(count * 64);
        // One entry is built and only its first four bytes, the id, are rewritten for each board.
        // Ids therefore run from 1 to count in file order.
        Bytes board = Entry(0, "B", 1, 2, 1);
        for (std::size_t i = 2; i <= count; ++i) {
            const Bytes id = I32(static_cast<std::int32_t>(i));
            std::copy(id.begin(), id.end(), board.begin());
            append(plain, board);
        }
        return plain;
    };
    const auto members = [&](std::size_t count, std::size_t ids) {
        // The same member is repeated, and its list names board 2 as often as asked, so the number
        // of members and the number of ids can be raised separately.
        const Bytes list = Member(600000, 1, std::vector<std::uint32_t>(ids, 2));
        Bytes plain;
        plain.reserve(count * list.size());
        for (std::size_t n = 0; n < count; ++n) append(plain, list);
        return plain;
    };
    // A cut gives the file, the number kept and a third number, which is the number of entries in
    // the file for catas.dat and 0 for stocks.dat. Files exactly at their ceilings give no cut. In
    // the last case 30 lists hold 1,966,050 ids and still fit, while a 31st would make 2,031,585;
    // a list that does not fit is dropped whole, not shortened.
    const struct {
        const char* what;
        std::size_t entries, members, ids;  // in the files
        std::size_t keptEntries, keptMembers;
        std::vector<f10::TCatalogueCut> cuts;
    } cases[] = {
        {"both files at their ceilings", kEntries, kMembers, 1, kEntries, kMembers, {}},
        {"both past them",
         kEntries + 3,
         kMembers + 1,
         1,
         kEntries,
         kMembers,
         {{folder_.Path() / "catas.dat", kEntries, kEntries + 3}, {folder_.Path() / "stocks.dat", kMembers, 0}}},
        // 31 lists of 65,535 boards pass the ceiling of all boards ids: the 31st is left out.
        {"board ids past their ceiling", 2, 31, 65535, 2, 30, {{folder_.Path() / "stocks.dat", 30, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("catas.dat", catalogue(c.entries));
        Write("stocks.dat", members(c.members, c.ids));
        const TF10ModulAndStock read(folder_.Path());
        EXPECT_EQ(read.CatalogCount(), c.keptEntries);
        EXPECT_EQ(read.MemberCount(), c.keptMembers);
        EXPECT_EQ(read.Cuts(), c.cuts);
        // What was kept is whole: the last entry kept named, its tree complete below the top.
        std::string name;
        // Since ids run from 1 in file order, the number of entries kept is also the id of the
        // last one kept.
        read.GetCatalogName(static_cast<std::int32_t>(c.keptEntries), 1, name);
        EXPECT_EQ(name, "B");
        const f10::TBoardTree tree(read, 1);
        ASSERT_EQ(tree.ChildCount(f10::TBoardTree::kTop), 1u);
        // Node 0 is the top entry, and each other entry kept is a direct child of it.
        EXPECT_EQ(tree.ChildCount(0), c.keptEntries - 1);
        EXPECT_EQ(read.Member(c.keptMembers - 1).BoardIds.size(), c.ids);
    }
}

}  // namespace
