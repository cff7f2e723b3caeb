// The sample market's company profile, senior managers, dividends and results files of an A share.
#include <array>
#include <cmath>
#include <cstdio>

#include "common/InnerCode.h"

#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {


// Builds a path such as folder/Stock/GSGK/600000/600000_General.F10: the code names both the
// directory and the start of the file name. The four writers differ only in module and suffix.
std::filesystem::path StockFile(const std::filesystem::path& folder, std::string_view module, const std::string& code,
                                std::string_view suffix) {
    return folder / "Stock" / std::string(module) / code / (code + std::string(suffix));
}

// Company profile: class 16, kind 24; the 1344-byte identity block of version 2.
// The newest quarter end before the trading date.
std::uint32_t NewestReport(std::int32_t tradeDate) {
    // The comparison is strict, so a quarter end that is itself the trading date does not count:
    // 20260331 gives 20251231, while 20260415 gives 20260331. Expects a real yyyymmdd date; the
    // loop has no other way out than finding an earlier quarter end.
    for (int year = tradeDate / 10000;; --year)
        for (int mmdd : {1231, 930, 630, 331})
            if (year * 10000 + mmdd < tradeDate) return static_cast<std::uint32_t>(year * 10000 + mmdd);
}

// Writes the trading date, identity block, first issue, figures and 13 texts in one fixed
// sequence. The fields carry no tags, so adding, dropping or reordering a write shifts everything
// after it.
void WriteProfile(const SampleMarket& market, const SampleSecurity& share, const SampleFirstIssue& issue, std::int32_t tradeDate, const std::filesystem::path& folder,
                  bool financial) {
    F10FileWriter f(16, 24);
    // The body that f.Text also fills, so calls through f and b can be mixed and land in call
    // order.
    auto& b = f.Body();
    b.I32(tradeDate);
    // Identity block.
    f.Text(share.nameGb, 41);
    // The text widths from the name to the 46-byte field that ends the block, plus 8 for the
    // capital and 4 for the founding date, add up to 1344. A changed width must be made up
    // elsewhere in the block.
    f.Text(share.code, 7);
    f.Text(platform::Utf8ToGb(std::string(SampleIndustryName(share.industry))), 51);
    const SampleShareBoards boards = SampleBoardsOf(share);
    std::string concepts;
    // Joins with ";" between names only: the separator is left out while the string is still
    // empty. The joined text is turned to GB as a whole afterwards.
    for (const std::string& name : boards.concepts) concepts += (concepts.empty() ? "" : ";") + name;
    f.Text(platform::Utf8ToGb(concepts), 256);
    f.Text(platform::Utf8ToGb(boards.region), 51);
    // The short exchange name for an 11-byte field; the history text further down uses the full
    // one. Every market other than Shenzhen is taken as Shanghai in both places.
    f.Text(platform::Utf8ToGb(share.market == common::kMarketShenzhen ? "深交所" : "上交所"), 11);
    const SampleCompany company = SampleCompanyOf(share);
    f.Text(platform::Utf8ToGb(SampleCompanyName(share)), 101);
    f.Text(company.nameEn, 101);
    f.Text(platform::Utf8ToGb(company.registeredAddress), 81);
    f.Text(platform::Utf8ToGb(company.officeAddress), 81);
    f.Text(platform::Utf8ToGb(company.city + "市"), 41);
    f.Text(company.postCode, 7);
    f.Text(platform::Utf8ToGb(company.chairman), 21);
    f.Text(platform::Utf8ToGb(company.generalManager), 21);
    f.Text(platform::Utf8ToGb(company.secretary), 41);
    b.F64(share.totalShares);  // registered capital: the shares at 1 yuan
    f.Text(company.registration, 21);
    f.Text(company.fax, 51);
    b.I32(SampleFoundingDate(issue));
    f.Text(company.areaCode, 7);
    f.Text(company.phone, 51);
    f.Text(company.email, 81);
    f.Text(company.homePage, 81);
    f.Text(platform::Utf8ToGb(company.lawFirm), 41);
    f.Text(platform::Utf8ToGb(company.accountant), 41);
    f.Text(platform::Utf8ToGb("不详"), 46);
    // First issue.
    f.Text(platform::Utf8ToGb("上网定价发行"), 48);
    b.F64(issue.price);
    b.F64(SampleIssuePriceEarnings(market, share, issue, financial));
    // One securities company underwrote and sponsored the listing.
    const std::string underwriter = platform::Utf8ToGb(SampleUnderwriterOf(market, share));
    // The same converted name fills two 104-byte fields, here as underwriter and below as sponsor.
    f.Text(underwriter, 104);
    b.I32(issue.issueDate);
    b.I32(0);
    b.F64(issue.shares);
    b.F64(issue.costs);
    f.Text(underwriter, 104);
    b.I32(issue.listingDate);
    b.I32(0);
    b.F64(issue.raised);
    b.F64(issue.lotteryRate);
    b.F64(issue.sharesAfter);
    // These zero bytes close the first issue block, which takes 352 bytes from the issue method to
    // here. The figures start right behind them.
    for (int i = 0; i < 24; ++i) b.U8(0);
    // Figures.
    // The newest report's figures per share, as its key indicators show them.
    const SampleReport report = SampleReportOf(market, share, NewestReport(tradeDate), financial);
    // Rounds to three decimals: 12346 over a capital of 10000 is 1.2346, which becomes 1.235. The
    // report's capital must not be zero.
    const auto perShare = [&](double amount) { return std::round(amount / report.capital * 1000) / 1000; };
    // Positions carry the meaning here. The zeros hold the places of figures the sample does not
    // supply, and the two share counts at the end are totals, not per-share values.
    const double figures[11] = {report.eps, 0, 0, SampleNetAssetsPerShare(report), 0, perShare(report.capitalReserve),
                                perShare(report.surplus), perShare(report.opNet), perShare(report.retained),
                                share.circulatingShares, share.totalShares};
    for (double v : figures) b.F64(v);
    b.I32(SampleHolderAccounts(share));
    // Texts.
    const std::string scope = company.business;
    // The latest dividend carried out and the additional issue, as the dividend page lists them.
    std::string dividend;
    // Keeps the first match and ignores the rest, so it yields the latest dividend as long as the
    // list runs newest first. The string_view makes the comparison one of characters, against the
    // UTF-8 status before any conversion to GB.
    for (const SampleDividend& r : SampleDividendsOf(market, share, tradeDate / 10000, financial))
        if (dividend.empty() && SampleListedFor(r, issue.listingDate) && SamplePaid(r) && std::string_view(r.status) == "实施") dividend = std::to_string(r.year) + "年度：" + SampleSchemeText(r);
    std::string additional;
    // Each pass overwrites the text, so the last issue in the list wins, and a share without one
    // leaves it empty.
    for (const SampleAdditionalIssue& a : SampleAdditionalIssuesOf(market, share)) {
        char text[64];
        // Issue sizes count in units of 10000 shares, and dividing by 10000 again gives 亿: 25000
        // is printed as 2.5亿股.
        std::snprintf(text, sizeof text, "%d年：增发普通股%g亿股", a.year, a.shares / 10000);
        additional = text;
    }
    const std::string exchange = share.market == common::kMarketShenzhen ? "深圳证券交易所" : "上海证券交易所";
    // The outlook follows the year to date against the same period of the year before (the key
    // indicators' 净利润增长率): within a band of 5 points around it.
    const SampleReport yearBefore = SampleReportOf(market, share, NewestReport(tradeDate) - 10000, financial);
    // Covers a loss this year, worded by whether the year before was a loss too. The two
    // conditions below replace it when the newest report shows no loss.
    std::string outlook = yearBefore.netProfit < 0 ? "预计全年继续亏损" : "预计全年亏损";
    // A year before of exactly zero also counts as a turnaround, which keeps the division below
    // away from a zero base.
    if (report.netProfit >= 0 && !(yearBefore.netProfit > 0)) outlook = "预计全年扭亏为盈";
    if (report.netProfit >= 0 && yearBefore.netProfit > 0) {
        const double growth = (report.netProfit / yearBefore.netProfit - 1) * 100;
        // Rounds down to a multiple of 5, also below zero: growth of 12.3 gives 10 and the band
        // 10%-15%, growth of -7 gives -10. Plain truncation would give -5 for the latter, a band
        // that does not contain -7.
        const int low = static_cast<int>(std::floor(growth / 5)) * 5;
        char text[96];
        // A falling band is printed without signs and with the smaller drop first: a low of -10
        // reads 下降5%-10%.
        if (low >= 0) std::snprintf(text, sizeof text, "预计全年净利润同比增长%d%%-%d%%", low, low + 5);
        else std::snprintf(text, sizeof text, "预计全年净利润同比下降%d%%-%d%%", -(low + 5), -low);
        outlook = text;
    }
    // The texts are known by position only, so the empty ones must be written too. Dates are cut
    // to their year by dividing by 10000.
    const std::string texts[13] = {dividend, "", additional, outlook,
                                   scope, "", "", "", "", "",
                                   "关于召开2026年第一次临时股东大会的通知", "",
                                   "公司于" + std::to_string(SampleFoundingDate(issue) / 10000) + "年经批准设立，\r\n总部设在" + company.city + "。\r\n" +
                                       std::to_string(issue.listingDate / 10000) + "年在" + exchange + "上市。"};
    // Conversion comes before the call, so the count belongs to the GB bytes and not to the longer
    // UTF-8 text.
    for (const std::string& text : texts) f.CountedText32(platform::Utf8ToGb(text));
    f.Save(StockFile(folder, "GSGK", share.code, "_General.F10"));
}

// Senior managers: class 2, kind 6, rows of 2452 bytes.
struct ManagerRow {
    std::uint8_t list;
    // The text members are borrowed UTF-8 pointers; whatever they point into must outlive the
    // rows.
    const char* category;
    const char* name;
    const char* post;
    double shares;
    // Precision varies between rows: a full date such as 20010518, a month such as 200105, a bare
    // year such as 2001, or 0 for no date. The values go to the file unchanged.
    std::int32_t start, end;
    double pay;
    std::uint8_t gender;
    std::int32_t birth;
    const char* resume;
    const char* other;
};

void WriteManagers(const SampleSecurity& share, std::int32_t tradeDate, const std::filesystem::path& folder) {
    // Must stay alive until the rows are written, since two of them point into its strings. The
    // profile takes chairman and general manager from the same function, so both pages agree; the
    // other people are the same for every share.
    const SampleCompany company = SampleCompanyOf(share);
    const ManagerRow rows[] = {
        {0, "董事会", company.chairman.c_str(), "董事长", 120000, 20010518, 0, 1850000, 1, 1962, "经济学博士。\r\n曾任某银行行长。", "某集团董事"},
        {2, "董事会", "李华", "董事", 0, 200105, 0, 0, 0, 1968, "硕士研究生。", ""},
        {0, "监事会", "王芳", "监事长", 5600, 2001, 0, 960000, 0, 1970, "", ""},
        {0, "高管", company.generalManager.c_str(), "总经理", 80000, 20150301, 0, 1620000.5, 1, 1966, "高级经济师。", "某证券公司独立董事"},
        {1, "高管", "陈刚", "副总经理", 0, 20100101, 20260630, 0, 1, 1959, "", ""},
        {7, "高管", "不显示", "顾问", 0, 0, 0, 0, 2, 0, "", ""},
    };
    F10FileWriter f(2, 6);
    auto& b = f.Body();
    b.I32(tradeDate);
    b.I32(tradeDate);
    b.U16(static_cast<std::uint16_t>(std::size(rows)));
    for (const ManagerRow& r : rows) {
        // One row is 2452 bytes: 1 for this byte, 63 for three names, 24 for shares, dates and
        // pay, 1 for gender, 51, 4 and 51 for degree, birth and nationality, then 2001 and 256 for
        // the long texts.
        b.U8(r.list);
        f.Text(platform::Utf8ToGb(r.category), 21);
        f.Text(platform::Utf8ToGb(r.name), 21);
        f.Text(platform::Utf8ToGb(r.post), 21);
        b.F64(r.shares);
        b.I32(r.start);
        b.I32(r.end);
        b.F64(r.pay);
        b.U8(r.gender);
        f.Text(platform::Utf8ToGb(r.gender ? "博士" : "硕士"), 51);
        b.I32(r.birth);
        f.Text(platform::Utf8ToGb("中国"), 51);
        std::string resume = platform::Utf8ToGb(r.resume);
        // Pads the GB text with NUL bytes to the fixed field width, or cuts it there.
        resume.resize(2001, '\0');
        b.Write(resume.data(), resume.size());
        f.Text(platform::Utf8ToGb(r.other), 256);
    }
    (void)share;
    f.Save(StockFile(folder, "GGRY", share.code, "_Manager.F10"));
}

// Dividends and placements: class 17, kind 25.
void WriteDividends(const SampleMarket& market, const SampleSecurity& share, std::int32_t tradeDate, const std::filesystem::path& folder,
                    bool financial) {
    F10FileWriter f(17, 25);
    auto& b = f.Body();
    const int year = tradeDate / 10000;
    b.I32(tradeDate);
    // A company lists no dividend of a year before it listed.
    const std::int32_t listed = SampleFirstIssueOf(market, share).listingDate;
    std::vector<SampleDividend> bonus;
    for (const SampleDividend& r : SampleDividendsOf(market, share, year, financial))
        if (SampleListedFor(r, listed)) bonus.push_back(r);
    // The count precedes the rows, which is why the list is filtered into a vector first.
    b.U16(static_cast<std::uint16_t>(std::size(bonus)));
    for (const SampleDividend& r : bonus) {
        b.I32(r.year);
        b.I32(0);
        b.F64(r.cash);
        b.F64(r.bonus);
        b.F64(r.reserve);
        for (std::int32_t d : {r.announced, r.record, r.exDate, r.listing, r.pay}) b.I32(d);
        f.Text(platform::Utf8ToGb(r.status), 28);
    }
    const auto rights = SampleRightsIssuesOf(market, share);
    b.U16(static_cast<std::uint16_t>(rights.size()));
    for (const SampleRightsIssue& r : rights) {
        b.I32(r.year);
        b.I32(0);
        b.F64(r.ratio);
        b.F64(r.price);
        for (std::int32_t d : {r.notice, r.record, r.exDate, r.payFrom, r.payTo, r.listing}) b.I32(d);
        f.Text(platform::Utf8ToGb("实施"), 24);
    }
    const auto additional = SampleAdditionalIssuesOf(market, share);
    b.U16(static_cast<std::uint16_t>(additional.size()));
    for (const SampleAdditionalIssue& a : additional) {
        b.I32(a.year);
        f.Text(platform::Utf8ToGb("人民币普通股"), 108);
        b.F64(a.shares);
        b.F64(a.price);
        b.F64(a.raised);
        b.F64(0);  // no placement for existing holders: shown "-"
        // Half the issue, rounded to two decimals: 333.25 gives 166.63. The other part is written
        // as the remainder, 166.62, so the two add up to the issue.
        const double offline = std::round(a.shares * 50) / 100;
        b.F64(offline);
        b.F64(a.shares - offline);
        for (std::int32_t d : {a.record, a.start, 0, a.listing}) b.I32(d);
        f.Text(platform::Utf8ToGb("余额包销"), 101);
        f.Text(platform::Utf8ToGb("实施"), 67);
    }
    // The schemes of the years carried out that the dividend table shows, newest first,
    // blank-padded as the files carry them.
    std::vector<const SampleDividend*> schemes;
    // Must loop by reference: the address is compared with the front element to tell whether this
    // is the first listed dividend, and it is kept in schemes. The bonus vector must therefore not
    // change until the schemes are written.
    for (const SampleDividend& r : bonus)
        if (std::string_view(r.status) == "实施" && SampleDividendShown(r, &r == &bonus.front())) schemes.push_back(&r);
    b.U16(static_cast<std::uint16_t>(schemes.size()));
    for (const SampleDividend* r : schemes) {
        b.I32(r->year);
        f.CountedText32(platform::Utf8ToGb(" " + SampleSchemeText(*r) + " "));
    }
    f.Save(StockFile(folder, "FHSP", share.code, "_Bonus.F10"));
}

// Results overview: class 5, kind 12, rows of 28 bytes: the quarter ends of the last two years
// and this year's up to the trading date, each the statements' net profit of the year to the date
// and the quarter's part of it.
void WriteResults(const SampleMarket& market, const SampleSecurity& share, std::int32_t founded, std::int32_t tradeDate,
                  const std::filesystem::path& folder, bool financial) {
    F10FileWriter f(5, 12);
    auto& b = f.Body();
    // Filled oldest first, which the quarter differences below depend on. It holds 11 dates at
    // most, and for a trading date of 20260415 nine: all of 2024 and 2025 plus 20260331.
    std::vector<std::int32_t> dates;
    // No period ending before the company was founded.
    for (int year = tradeDate / 10000 - 2; year <= tradeDate / 10000; ++year)
        for (int mmdd : {331, 630, 930, 1231})
            if (year * 10000 + mmdd < tradeDate && year * 10000 + mmdd >= founded) dates.push_back(year * 10000 + mmdd);
    b.I32(tradeDate);
    b.U16(static_cast<std::uint16_t>(dates.size()));
    double before = 0;  // the year's profit up to the quarter before
    for (std::int32_t date : dates) {
        // Profits accumulate within a year, so the first quarter starts from zero again. With 100
        // at March and 250 at June, the June row carries 250 and 150. A company founded in May
        // starts with its June row, whose quarter part is then the whole 250.
        if (date % 10000 == 331) before = 0;
        const SampleReport report = SampleReportOf(market, share, static_cast<std::uint32_t>(date), financial);
        b.I32(date);
        b.F64(report.eps);
        b.F64(report.parentProfit);
        b.F64(report.parentProfit - before);
        before = report.parentProfit;
    }
    f.Save(StockFile(folder, "YJZK", share.code, "_Profits.F10"));
}

}  // namespace

// Fetches the trading date and first issue once and hands them on, so listing and founding dates
// rest on the same issue. Each writer builds and saves its own file, and none reads what another
// wrote.
void WriteSampleStockPages(const SampleMarket& market, const SampleSecurity& share, const std::filesystem::path& folder,
                           bool financial) {
    const std::int32_t tradeDate = market.TradeDate();
    const SampleFirstIssue issue = SampleFirstIssueOf(market, share);
    WriteProfile(market, share, issue, tradeDate, folder, financial);
    WriteManagers(share, tradeDate, folder);
    WriteDividends(market, share, tradeDate, folder, financial);
    WriteResults(market, share, SampleFoundingDate(issue), tradeDate, folder, financial);
}

}  // namespace sim
