// The HTTP test server's fundamentals tree: a file of every class, every file its lists name, read by the data items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "common/InnerCode.h"
#include "common/TestFolder.h"
#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/SampleF10Model.h"

using namespace f10;
using namespace f10test;

namespace {

// The codes come back in the order of the role list. A role the market has no security for gives a
// null pointer and is skipped, so a shorter result tells the caller that a role is missing.
std::vector<std::string> RoleCodes(const sim::SampleMarket& market) {
    const sim::F10SampleRoles roles = sim::SampleF10Roles(market);
    std::vector<std::string> codes;
    for (auto role : {sim::F10Role::Share, sim::F10Role::Fund, sim::F10Role::MoneyFund, sim::F10Role::TreasuryBond,
                      sim::F10Role::CorporateBond, sim::F10Role::ConvertibleBond, sim::F10Role::Repo, sim::F10Role::Index})
        if (const auto* security = roles.Of(role)) codes.push_back(security->code);
    return codes;
}

// Uses EXPECT because a gtest ASSERT can only return from a void function. After a failed unpack
// the caller still gets whatever is in the buffer, so callers must check the content before
// relying on it.
platform::Bytes Content(const std::filesystem::path& file) {
    const std::string packed = ReadFile(file);
    platform::Bytes content;
    EXPECT_TRUE(UnpackF10(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), content))
        << file;
    return content;
}

bool HasFileNamed(const std::filesystem::path& folder, const std::string& name) {
    return std::filesystem::exists(folder / name);
}

}  // namespace

// Writes the tree for the eight role codes, then walks it from disk. Each file is unpacked, its
// header checked, and, if it is a list, the files it names are looked up beside it. An ASSERT here
// ends the whole test, while an EXPECT lets the walk go on to report further files.
TEST(F10SampleTree, HoldsEveryClassForItsSampleSecuritiesAndEveryFileTheirListsName) {
    TestFolder folder;
    const sim::SampleMarket market;
    const auto codes = RoleCodes(market);
    ASSERT_EQ(codes.size(), 8u) << "a share, a fund, a money-market fund, three bonds, a repo, an index";
    sim::WriteSampleF10Files(market, folder.Path(), codes);

    // Pairs of class and record kind met during the walk. They are compared at the end with the
    // table of known kinds, so the test works both ways: no unknown file is written, and no
    // required kind is left out.
    std::set<std::pair<int, int>> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        const auto file = entry.path();
        // The text pages beside the tree are the text viewer's files, not of these classes.
        const std::string top = std::filesystem::relative(file, folder.Path()).begin()->string();
        if (top == "sourceSHa" || top == "sourceSZa") continue;
        const std::string name = file.filename().string();
        const platform::Bytes content = Content(file);
        const auto header = PeekHeader(content);
        // The header is dereferenced from here on, so a file without a readable one has to stop
        // the test.
        ASSERT_TRUE(header) << file;
        EXPECT_TRUE(IsCurrentVersion(*header));
        EXPECT_TRUE(IsKnownFile(header->FileClass, header->RecordKind)) << file;
        seen.insert({header->FileClass, header->RecordKind});
        const auto dir = file.parent_path();
        // In a folder per security the parent folder's name is the code that also starts the file
        // names. Channels kept in one shared folder have no code there, which is why dates are
        // also tried with names that begin with the date.
        const std::string code = dir.filename().string();

        // Every file a list names is there.
        if (header->RecordKind == 0) {
            // Kind 0 is a date list whatever the class, so this branch goes by the header and the
            // later ones by file name. For code 600000 and date 20240331 the first name tried is
            // 600000_20240331.F10; one match of the three is enough.
            TF10DateListRec dates;
            LoadDateList(content, dates);
            ASSERT_FALSE(dates.Dates.empty()) << file;
            for (std::uint32_t date : dates.Dates) {
                const std::string d = std::to_string(date);
                EXPECT_TRUE(HasFileNamed(dir, code + "_" + d + ".F10") || HasFileNamed(dir, d + "_IndexBoard.F10") ||
                            HasFileNamed(dir, d + "_IndexFinanceRank.F10"))
                    << file << " names " << d;
            }
        } else if (name.ends_with("_Titles.F10")) {
            TStockGSWDTitleData titles;
            TF10Reader in(content);
            // The body is read with the class and kind just peeked from the same content, and it
            // must open before ReadBody runs.
            ASSERT_TRUE(in.OpenBody(header->FileClass, header->RecordKind));
            ReadBody(in, titles);
            ASSERT_FALSE(titles.Titles.empty());
            for (const auto& title : titles.Titles)
                EXPECT_TRUE(HasFileNamed(dir, code + "_" + std::to_string(title.DocumentNo) + "_Content.F10")) << file;
        } else if (name == "FileList.F10") {
            TNewsFileListData list;
            TIndexNewsFile::LoadFileList(content, list);
            // The first page of titles must exist even when the list holds no periods, in which
            // case the loop below checks nothing.
            EXPECT_TRUE(HasFileNamed(dir, "Titles_1.F10"));
            for (const auto& period : list.Periods)
                EXPECT_TRUE(HasFileNamed(dir, "Titles_" + std::to_string(period.Period) + ".F10"));
        } else if (name.starts_with("Titles_")) {
            TTitlesData titles;
            TIndexNewsFile::LoadTitles(content, titles);
            ASSERT_FALSE(titles.Titles.empty());
            for (const auto& title : titles.Titles)
                EXPECT_TRUE(HasFileNamed(dir, std::to_string(title.ArticleNo) + "_Content.F10")) << file;
        }
    }
    // Fund issues and expansions list their documents too.
    const auto fund = sim::SampleF10Roles(market).fund->code;
    // Both loaders run on both files and their document numbers go into one list, so the check
    // does not depend on which of the two records a file holds. An empty list fails, since the
    // loop after it would then pass without looking at anything.
    for (const char* module : {"Fund/SCFX", "Fund/JJKM"}) {
        const auto dir = folder.Path() / module / fund;
        const platform::Bytes content = Content(dir / (fund + "_Open.F10"));
        TFundSCFXData issue;
        TFundSCFXFile::LoadInfo(content, issue);
        TFundJJKMData expansion;
        TFundJJKMFile::LoadInfo(content, expansion);
        std::vector<std::int32_t> documents;
        for (const auto& d : issue.Documents) documents.push_back(d.DocumentNo);
        for (const auto& d : expansion.Documents) documents.push_back(d.DocumentNo);
        ASSERT_FALSE(documents.empty()) << module;
        for (std::int32_t d : documents) EXPECT_TRUE(HasFileNamed(dir, fund + "_" + std::to_string(d) + "_Content.F10"));
    }

    // A file of every kind of the document, holder, fund, bond and market-information classes.
    for (const auto& file : F10KindFiles()) {
        const int c = file.FileClass;
        // Limits the demand to the classes this tree must cover. Class 43, for example, lies
        // within 22 to 89 and so needs a file of each of its kinds, while class 5 may be absent.
        // Walked files of other classes only had to be known ones.
        if (c == 0 || c == 3 || c == 10 || (c >= 22 && c <= 89)) {
            EXPECT_TRUE(seen.count({c, file.Kind})) << "class " << c << " kind " << int(file.Kind);
        }
    }
}

TEST(F10SampleTree, DataItemsShowHoldersFundProfileAndBoardsFromTheServer) {
    F10Environment env;
    const sim::F10SampleRoles roles = sim::SampleF10Roles(env.market);
    // The files must be in the server's folder before an item asks for them. Only the three
    // securities used below are written.
    sim::WriteSampleF10Files(env.market, env.ServerFile(""), {roles.share->code, roles.fund->code, roles.index->code});

    // The ten largest shareholders of 600000: a dated module.
    PageProbe holdersProbe;
    // The data file pattern takes the code and then the date. The lambda tells a record with
    // holders from an empty one.
    auto holders = MakeItem<TDatedReportItem<TTop10HolderDataRec>>(
        TModuleFiles{.Folder = "Stock/SDGD", .FileClass = 0, .DataKind = 2, .DataFile = "%s_%d.F10"},
        TRecordDecoder<TTop10HolderDataRec>{TStockSDGDFile::LoadTop10Holders,
                                            [](const TTop10HolderDataRec& r) { return !r.Holders.empty(); }});
    // The probe is wired before the code is set, so that it sees the notifications of the first
    // load too.
    env.Wire(*holders, holdersProbe);
    holders->SetInnerCode(env.InnerCode(roles.share->code));
    ASSERT_TRUE(holdersProbe.WaitFor([&] { return holdersProbe.datesReady == 2; }));
    // The date list may be read only once the wait above has succeeded. The date picked here is
    // also the one given to the model below.
    holders->SelectDate(holders->DateList()->Dates.at(0));
    ASSERT_TRUE(holdersProbe.WaitFor([&] { return !holdersProbe.statuses.empty() && holdersProbe.dataReady >= 3; }));
    ASSERT_EQ(holders->Data()->Holders.size(), 10u);
    // The expected holders are computed again from the same share, list and date that the files
    // were made from, so no values are written into the test. Model names are UTF-8 and the
    // record's are GB, hence the conversion.
    const auto model = sim::SampleTopHolders(*roles.share, sim::SampleHolderList::All, holders->DateList()->Dates.at(0));
    EXPECT_EQ(holders->Data()->Holders[2].Name.Text(), platform::Utf8ToGb(model[2].name));
    EXPECT_EQ(holders->Data()->Holders[2].Shares, model[2].shares);
    EXPECT_EQ(holdersProbe.Statuses().back(), kStatusData);

    // The fund's profile: a single file.
    PageProbe profileProbe;
    // With no date in the file pattern, setting the code is enough to load the record, and there
    // is no date to select.
    auto profile = MakeItem<TSingleFileItem<TFundJJGKData>>(
        TModuleFiles{.Folder = "Fund/JJGK", .FileClass = 43, .DataKind = 56, .DataFile = "%s_General.F10"},
        TRecordDecoder<TFundJJGKData>{TFundJJGKFile::LoadFromStream, [](const TFundJJGKData& r) { return r.Stamp > 0; }});
    env.Wire(*profile, profileProbe);
    profile->SetInnerCode(roles.fund->InnerCode());
    ASSERT_TRUE(profileProbe.WaitFor([&] { return !profileProbe.statuses.empty(); }));
    EXPECT_EQ(profile->Data()->A.Code.Text(), roles.fund->code);
    EXPECT_EQ(profile->Data()->A.ShortName.Text(), roles.fund->nameGb);
    EXPECT_FALSE(profile->Data()->CompanyProfile.empty());

    // Board statistics: a market-information channel without a folder per security.
    PageProbe boardsProbe;
    // The pattern has only a date, and PerSecurity is false, so the files sit directly in
    // Index/HYBK and the index code is no part of their path.
    auto boards = MakeItem<TDatedReportItem<TIndexBoardData>>(
        TModuleFiles{.Folder = "Index/HYBK", .FileClass = 84, .DataKind = 101, .DataFile = "%d_IndexBoard.F10",
                     .DateListFile = "DateList.F10", .PerSecurity = false},
        TRecordDecoder<TIndexBoardData>{TIndexBoardFile::LoadFromStream,
                                        [](const TIndexBoardData& r) { return !r.Boards.empty(); }});
    env.Wire(*boards, boardsProbe);
    boards->SetInnerCode(roles.index->InnerCode());
    ASSERT_TRUE(boardsProbe.WaitFor([&] { return boardsProbe.datesReady == 2; }));
    boards->SelectDate(boards->DateList()->Dates.at(0));
    ASSERT_TRUE(boardsProbe.WaitFor([&] { return boardsProbe.dataReady >= 3 && !boardsProbe.statuses.empty(); }));
    // One board for each industry of the market's shares, in the industry table's order.
    std::vector<std::string> industries;
    // Walking the table rather than the shares keeps the table's order and gives one entry per
    // industry however many shares it has. An industry counts only if some A share in it has both
    // a share count and a previous close above zero; otherwise no board is expected.
    for (const sim::SampleIndustry& industry : sim::kSampleIndustries)
        if (std::any_of(env.market.Securities().begin(), env.market.Securities().end(), [&](const sim::SampleSecurity& s) {
                return s.kind == common::kKindAShare && s.totalShares > 0 && s.prevClose > 0 && sim::SampleIndustryName(s.industry) == industry.name;
            }))
            industries.push_back(platform::Utf8ToGb(std::string(industry.name)));
    ASSERT_EQ(boards->Data()->Boards.size(), industries.size());
    EXPECT_EQ(boards->Data()->Boards[0].Name.Text(), industries.front());
}

// The demo's server (no codes chosen) has the same files for 600000 and for the first Shenzhen
// share as for its first share: every built page of those shares shows data. Each share's structure
// is also kept at the days its own capital changed, which differ: those files are left out here.
TEST(F10SampleTree, TheDemosShanghaiAndShenzhenSharesHaveEveryModulesFiles) {
    TestFolder folder;
    const sim::SampleMarket market(sim::SampleMarketOptions{7, 200, 20261214});
    sim::WriteSampleF10Files(market, folder.Path());
    // Collects the files lying directly in a folder named after the code, with the code replaced
    // by C so that two shares can be compared. Stock/SDGD/600000/600000_DateList.F10 becomes
    // Stock/SDGD/C/C_DateList.F10. The generic form keeps forward slashes on Windows as well, as
    // the names below need.
    const auto filesOf = [&](const std::string& code) {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            if (!entry.is_regular_file() || entry.path().parent_path().filename() != code) continue;
            std::string name = std::filesystem::relative(entry.path(), folder.Path()).generic_string();
            for (std::size_t at; (at = name.find(code)) != std::string::npos;) name.replace(at, code.size(), "C");
            files.insert(name);
        }
        // Drops a dated structure file unless Stock/CWZB has a file of the same day. Only
        // Stock/GBJG names can be erased, so the CWZB names looked up stay in the set while it
        // shrinks. The match covers the whole name, so C_ReportDates.F10 is kept.
        std::erase_if(files, [&](const std::string& name) {
            static const std::regex dated("Stock/GBJG/C/C_([0-9]{8})\\.F10");
            std::smatch m;
            return std::regex_match(name, m, dated) && !files.contains("Stock/CWZB/C/C_" + m[1].str() + ".F10");
        });
        return files;
    };
    const sim::SampleSecurity* shenzhen = nullptr;
    // The null test keeps the first match in the market's order; later Shenzhen shares do not
    // replace it.
    for (const auto& s : market.Securities())
        if (!shenzhen && s.kind == common::kKindAShare && s.market == common::kMarketShenzhen) shenzhen = &s;
    ASSERT_NE(shenzhen, nullptr);
    const std::set<std::string> shanghai = filesOf("600000");
    // Two empty or equally incomplete sets would compare equal, so these modules are first
    // required by name for one share. The comparison after the loop then extends that to the
    // other.
    for (const char* module : {"Stock/SDGD/C/C_DateList.F10", "Stock/LTGD/C/C_DateList.F10", "Stock/GBJG/C/C_ReportDates.F10",
                               "Stock/JJCC/C/C_DateList.F10", "Stock/YJYG/C/C_DateList.F10", "Stock/CWZB/C/C_DateList.F10",
                               "Stock/GSGK/C/C_General.F10"})
        EXPECT_TRUE(shanghai.count(module)) << module;
    EXPECT_EQ(filesOf(shenzhen->code), shanghai);
}
