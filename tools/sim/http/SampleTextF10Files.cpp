// Generated titles and section texts of the sample securities.
#include "tools/sim/http/SampleTextF10Files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// Builds the packed title file and text file of each sample share or index.
// WriteSampleTextF10Files picks the securities, SampleTextF10Of renders them in memory, and
// SampleTextF10FilesWritePacked packs and stores the results. SampleTextF10Of walks one title
// list, asks ShareSection or IndexSection for each text, converts it to GB and records where it
// lands in the text file. The two files therefore belong together: the offsets and lengths in one
// hold only for the other made in the same call. The order of the titles here is the order of the
// entries and of the sections.
constexpr const char* kShareTitles[] = {"最新提示", "公司概况", "财务分析", "股东研究", "股本结构",
                                        "分红扩股", "高管介绍", "行业地位", "经营分析"};
constexpr const char* kIndexTitles[] = {"指数简介", "编制方法", "成份股"};

// Rounds to `decimals` places; the buffer bounds the result at 47 characters, and a longer number
// would be cut.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The report period's name of a quarter end: "2026年三季报".
std::string PeriodName(std::uint32_t date) {
    // Indexed by quarter, so `date` must be a yyyymmdd day in month 3, 6, 9 or 12. For 20260930
    // the month is 9, and 9 / 3 - 1 = 2 picks the third name; a month below 3 would index before
    // the array.
    static constexpr const char* kNames[] = {"一季报", "中报", "三季报", "年报"};
    return std::to_string(date / 10000) + "年" + kNames[(date / 100 % 100) / 3 - 1];
}

// A share's sections: its newest report, holders, capital, dividends and company as its F10
// pages show them, so that a reader can hold one against the other.
std::string ShareSection(const SampleMarket& market, const SampleSecurity& share, const std::string& title) {
    // A yyyymmdd number; the dividend branch divides it by 10000 to get the current year, so
    // 20261015 gives 2026.
    const std::int32_t today = market.TradeDate();
    const bool financial = SampleFinancialCompany(share);
    // The newest report date comes first in the list, which must not be empty here. The same date
    // feeds the report, the holders and the period names, so the sections of a share agree with
    // each other.
    const std::uint32_t newest = SampleF10ReportDates(market).front();
    const SampleReport r = SampleReportOf(market, share, newest, financial);
    const SampleCompany company = SampleCompanyOf(share);
    const SampleFirstIssue issue = SampleFirstIssueOf(market, share);
    const std::string wan = "万元";
    std::string text = "【" + title + "】\n" + share.name + "（" + share.code + "）\n";
    // The branches compare with the literal texts of kShareTitles, so a title renamed there must
    // be renamed here too or it falls into the last branch.
    if (title == "最新提示") {
        text += "每股收益：" + Fixed(r.eps, 4) + "元（" + PeriodName(newest) + "）\n";
        text += "每股净资产：" + Fixed(SampleNetAssetsPerShare(r), 2) + "元\n";
        text += "股东户数：" + std::to_string(SampleHolderAccounts(share)) + "户\n";
        text += "总股本：" + Fixed(share.totalShares, 2) + "万股，流通A股：" + Fixed(share.circulatingShares, 2) + "万股\n";
    } else if (title == "公司概况") {
        text += "公司名称：" + SampleShownName(SampleCompanyName(share)) + "\n所属地域：" + company.city + "\n注册地址：" + company.registeredAddress +
                "\n法人代表：" + company.chairman + "\n主营业务：" + company.business + "\n上市日期：" + std::to_string(issue.listingDate) + "\n";
    } else if (title == "财务分析") {
        // Amounts are divided by 10000 to be shown in units of ten thousand yuan: 123456789
        // becomes 12345.68. Earnings per share stay in yuan.
        text += PeriodName(newest) + "：营业收入" + Fixed(r.revenue / 10000, 2) + wan + "，净利润" + Fixed(r.netProfit / 10000, 2) + wan +
                "，总资产" + Fixed(r.totalAssets / 10000, 2) + wan + "，每股收益" + Fixed(r.eps, 4) + "元。\n";
    } else if (title == "股东研究") {
        text += "股东户数：" + std::to_string(SampleHolderAccounts(share)) + "户\n前三大股东：\n";
        const auto holders = SampleTopHolders(share, SampleHolderList::All, newest);
        // Stops at three holders, or earlier when the list is shorter.
        for (std::size_t i = 0; i < holders.size() && i < 3; ++i)
            text += "  " + SampleShownName(holders[i].name) + " " + Fixed(holders[i].shares, 0) + "股\n";
    } else if (title == "股本结构") {
        for (const SampleCapitalChange& c : SampleCapitalChanges(market, share, financial))
            text += std::to_string(c.date) + " " + c.reason + "：总股本" + Fixed(c.total, 2) + "万股，流通A股" + Fixed(c.tradable, 2) + "万股\n";
    } else if (title == "分红扩股") {
        // The years the dividend page lists: each since the listing that its dividend table shows.
        bool first = true;
        // `first` marks the first dividend that passes the listing test, not the first of the
        // list: skipped ones leave it set, while one that passes clears it even if
        // SampleDividendShown then leaves it out.
        for (const SampleDividend& d : SampleDividendsOf(market, share, today / 10000, financial)) {
            if (!SampleListedFor(d, issue.listingDate)) continue;
            if (SampleDividendShown(d, first)) text += std::to_string(d.year) + "年度：" + SampleSchemeText(d) + "（" + d.status + "）\n";
            first = false;
        }
        // The rights issues and additional issues the dividend page lists, with its figures and days.
        const auto day = [](std::int32_t date) { return std::to_string(date); };
        for (const SampleRightsIssue& r : SampleRightsIssuesOf(market, share))
            text += std::to_string(r.year) + "年配股：每10股配" + Fixed(r.ratio, 2) + "股，配股价" + Fixed(r.price, 2) + "元，公告日期" + day(r.notice) +
                    "，股权登记日" + day(r.record) + "，除权日" + day(r.exDate) + "，缴款起始日" + day(r.payFrom) + "，缴款截止日" + day(r.payTo) +
                    "，配股上市日" + day(r.listing) + "（实施）\n";
        for (const SampleAdditionalIssue& a : SampleAdditionalIssuesOf(market, share))
            text += std::to_string(a.year) + "年增发：人民币普通股" + Fixed(a.shares, 2) + "万股，发行价格" + Fixed(a.price, 2) + "元，实际募集资金" +
                    Fixed(a.raised, 2) + "万元，股权登记日" + day(a.record) + "，增发起始日" + day(a.start) + "，增发股上市日" + day(a.listing) + "（实施）\n";
    } else if (title == "高管介绍") {
        text += "董事长：" + company.chairman + "\n总经理：" + company.generalManager + "\n董事会秘书：" + company.secretary + "\n";
    } else if (title == "行业地位") {
        text += "所属行业：" + std::string(SampleIndustryName(share.industry)) + "\n";
    } else {
        // Serves the last share title, and would also take a title that no branch above names.
        text += company.business + "\n" + PeriodName(newest) + "营业收入" + Fixed(r.revenue / 10000, 2) + wan + "。\n";
    }
    // The blank line that parts two sections belongs to the section before it and is counted in
    // its recorded length.
    return text + "\n";
}

// An index has no company figures, so its sections are fixed sentences chosen by title; the last
// one answers for whatever is neither of the first two titles.
std::string IndexSection(const SampleSecurity& index, const std::string& title) {
    return "【" + title + "】\n" + index.name + "（" + index.code + "）\n" +
           (title == "指数简介" ? index.name + "反映市场中样本股票的价格变动。\n"
            : title == "编制方法" ? "以样本股的总股本加权，按派许公式计算。\n"
                                  : "成份股依总市值和成交金额定期调整。\n") + "\n";
}

// Writes the low `size` bytes of `value`, least significant first: 0x1234 with size 2 at 10 puts
// 0x34 at 10 and 0x12 at 11. The buffer must already reach at + size, since nothing is grown here,
// and size may not exceed 4.
void PutLe(platform::Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Packs completely in memory before touching the disk, so a packing failure leaves an existing
// file as it was.
void SampleTextF10FilesWritePacked(const platform::Bytes& plain, const std::filesystem::path& file) {
    platform::MemoryStream source(plain), packed;
    if (!common::PackStreamTo(source, packed, common::PackLevel::Default))
        throw std::runtime_error("cannot pack " + file.string());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.Data().data()), static_cast<std::streamsize>(packed.Size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SampleTextF10 SampleTextF10Of(const SampleMarket& market, const SampleSecurity& security) {
    // Has to live until the last section is built, because the figures are computed while it is in
    // force.
    const SampleFiguresScope figures(market);
    SampleTextF10 out;
    if (security.kind == common::kKindIndex) {
        out.titles.assign(std::begin(kIndexTitles), std::end(kIndexTitles));
    } else {
        out.titles.assign(std::begin(kShareTitles), std::end(kShareTitles));
    }
    // Room for the head and sixteen entries, 16 + 16 * 256 = 4112 bytes, whatever the number of
    // titles. Zero filling leaves unused entries blank and ends short titles with zeros; a title
    // list may not grow beyond sixteen.
    out.titleFile.assign(16 + 16 * 256, 0);
    PutLe(out.titleFile, 10, static_cast<std::uint32_t>(out.titles.size()), 2);
    for (std::size_t i = 0; i < out.titles.size(); ++i) {
        // Converted before anything is measured: offsets and lengths count GB bytes, and a Chinese
        // character usually takes two there but three in UTF-8.
        const std::string gbTitle = platform::Utf8ToGb(out.titles[i]);
        const std::string gbText = platform::Utf8ToGb(security.kind == common::kKindIndex ? IndexSection(security, out.titles[i])
                                                                                          : ShareSection(market, security, out.titles[i]));
        // Entry 1 starts at 16 + 256 = 272, which puts its title at 283, its offset at 427 and its
        // length at 431.
        const std::size_t entry = 16 + 256 * i;
        // At most 64 bytes are copied, so a title ends by byte 75 of its entry, well before the
        // offset at 155.
        std::copy_n(gbTitle.begin(), std::min<std::size_t>(gbTitle.size(), 64), out.titleFile.begin() + entry + 11);
        // The current size of the text file is where this section will begin, so it must be read
        // before the insert below. After a first section of 120 bytes, the second gets offset 120.
        PutLe(out.titleFile, entry + 155, static_cast<std::uint32_t>(out.textFile.size()), 4);
        PutLe(out.titleFile, entry + 159, static_cast<std::uint32_t>(gbText.size()), 4);
        out.textFile.insert(out.textFile.end(), gbText.begin(), gbText.end());
    }
    return out;
}

void WriteSampleTextF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                             const std::vector<std::string>& onlyCodes) {
    for (const SampleSecurity& security : market.Securities()) {
        if (security.kind != common::kKindAShare && security.kind != common::kKindIndex) continue;
        // An empty list means no filter. Only the code is compared, not the market, so a code that
        // exists in both markets selects both securities.
        if (!onlyCodes.empty() && std::find(onlyCodes.begin(), onlyCodes.end(), security.code) == onlyCodes.end())
            continue;
        // Every market other than Shanghai goes to the Shenzhen folder.
        const std::string source = security.market == common::kMarketShanghai ? "sourceSHa" : "sourceSZa";
        const SampleTextF10 files = SampleTextF10Of(market, security);
        SampleTextF10FilesWritePacked(files.titleFile, folder / source / (security.code + ".F10"));
        SampleTextF10FilesWritePacked(files.textFile, folder / source / (security.code + ".TXT"));
    }
}

}  // namespace sim
