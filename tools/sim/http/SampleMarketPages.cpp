// The index's market pages of the sample market.
#include "tools/sim/http/SampleMarketPages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/InnerCode.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// A name as one token of a layout line.
std::string NameToken(std::string text) {
    std::erase(text, ' ');
    return text;
}
// a over b, 0 where b is 0 (a price-earnings ratio without earnings).
double PriceRatio(double a, double b) { return b != 0 ? a / b : 0; }

// The A shares with a capital, in the market's order: the shares the boards count, an industry's
// as the Level-2 industry lists count them.
std::vector<const SampleSecurity*> ListedAShares(const SampleMarket& market) {
    std::vector<const SampleSecurity*> shares;
    for (const SampleSecurity& s : market.Securities())
        if (SampleIndustryCounts(s)) shares.push_back(&s);
    return shares;
}

// The share reforms of the market (SampleShareReforms).
using Reform = SampleShareReform;
std::vector<Reform> ReformsOf(const SampleMarket& market) { return SampleShareReforms(market); }
// With market-wide figures the layout writer's "$p" gives the plan the further lines of a real one.
std::string PlanText(const Reform& r) {
    char text[48];
    std::snprintf(text, sizeof text, "每10股送%g股", r.consideration);
    return std::string(text) + "$p";
}
constexpr std::string_view kCommitment = "c=非流通股自获得上市流通权之日起十二个月内不上市交易。";

}  // namespace

std::vector<const SampleSecurity*> SampleReformShares(const SampleMarket& market) {
    std::vector<const SampleSecurity*> shares;
    for (const Reform& r : ReformsOf(market)) shares.push_back(r.share);
    return shares;
}

std::string SampleBoardsLayout(const SampleMarket& market, std::string_view folder, std::uint32_t date) {
    // Each share in the boards of its column, the boards in the order met (the industries in
    // the industry table's).
    std::vector<std::pair<std::string, std::vector<const SampleSecurity*>>> boards;
    if (folder == "Index/HYBK")
        for (const SampleIndustry& industry : kSampleIndustries) boards.push_back({std::string(industry.name), {}});
    for (const SampleSecurity* s : ListedAShares(market)) {
        const SampleShareBoards of = SampleBoardsOf(*s);
        const std::vector<std::string> names = folder == "Index/DYBK"   ? std::vector<std::string>{of.region}
                                               : folder == "Index/GNBK" ? of.concepts
                                               : folder == "Index/ZLBK" ? std::vector<std::string>{of.mainForce}
                                                                        : std::vector<std::string>{of.industry};
        for (const std::string& name : names) {
            auto board = std::find_if(boards.begin(), boards.end(), [&](const auto& b) { return b.first == name; });
            if (board == boards.end()) board = boards.insert(boards.end(), {name, {}});
            board->second.push_back(s);
        }
    }
    std::erase_if(boards, [](const auto& b) { return b.second.empty(); });
    std::string out = "S u=0 w=" + std::to_string(boards.size());
    for (const auto& [name, members] : boards) {
        std::array<double, 6> sums{};  // capital, tradable, eps, net assets per share, revenue, return on equity
        for (const SampleSecurity* s : members) {
            const SampleReport r = SampleReportOf(market, *s, date, SampleFinancialCompany(*s));
            // The capital of the date, as the share's capital history has it.
            const SampleCapitalChange then = SampleCapitalAt(SampleCapitalChanges(market, *s, SampleFinancialCompany(*s)), date);
            const std::array<double, 6> figures = {then.total,
                                                   then.tradable,
                                                   r.eps,
                                                   SampleNetAssetsPerShare(r),
                                                   r.revenue / 10000,
                                                   r.equity != 0 ? r.parentProfit / r.equity * 100 : 0};
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += figures[k];
        }
        out += " t44=" + NameToken(name) + " i=" + std::to_string(members.size());
        for (double sum : sums)
            out += " d=" + LayoutNumber(members.empty() ? 0 : sum / static_cast<double>(members.size()));
    }
    return out;
}

namespace {

// The newest listings' rows, each dated by its issue or by its listing, newest first.
std::string NewStocksLayout(const SampleMarket& market, bool listings) {
    const auto shares = ListedAShares(market);
    const std::size_t count = std::min<std::size_t>(5, shares.size());
    std::string out = "S T w=" + std::to_string(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SampleSecurity& s = *shares[shares.size() - 1 - i];
        const SampleFirstIssue issue = SampleFirstIssueOf(market, s);
        out += " i=" + std::to_string(listings ? issue.listingDate : issue.issueDate) + " t21=" + NameToken(s.name) + " t7=" + s.code +
               " d=" + LayoutNumber(issue.shares) + " d=" + LayoutNumber(issue.price);
    }
    return out;
}

}  // namespace

std::string SampleNewIssuesLayout(const SampleMarket& market) { return NewStocksLayout(market, false); }
std::string SampleNewListingsLayout(const SampleMarket& market) { return NewStocksLayout(market, true); }

namespace {

// The lotteries of `issues`, newest first.
std::string LotteriesText(const SampleMarket& market, const std::vector<const SampleSecurity*>& issues) {
    std::string text;
    for (const SampleSecurity* s : issues) {
        const SampleFirstIssue issue = SampleFirstIssueOf(market, *s);
        char line[96];
        std::snprintf(line, sizeof line, "中签率%.4f%%，发行日期%04d-%02d-%02d", issue.lotteryRate, issue.issueDate / 10000,
                      issue.issueDate / 100 % 100, issue.issueDate % 100);
        text += (text.empty() ? "" : "；") + s->code + NameToken(s->name) + line;
    }
    return text.empty() ? "近期无新股发行。" : text + "。";
}

// The newest issues (those SampleNewIssuesLayout lists), newest first; as of a past year's `day`
// only those of that year issued by then.
std::vector<const SampleSecurity*> NewIssuesBy(const SampleMarket& market, std::int32_t day) {
    const auto shares = ListedAShares(market);
    const std::size_t count = std::min<std::size_t>(5, shares.size());
    const bool pastYear = day / 10000 < market.TradeDate() / 10000;
    std::vector<const SampleSecurity*> issues;
    for (std::size_t i = 0; i < count; ++i) {
        const SampleSecurity* s = shares[shares.size() - 1 - i];
        const std::int32_t issued = SampleFirstIssueOf(market, *s).issueDate;
        if (!pastYear || (issued <= day && issued / 10000 == day / 10000)) issues.push_back(s);
    }
    return issues;
}

}  // namespace

std::string SampleNewIssueLotteriesText(const SampleMarket& market) { return LotteriesText(market, NewIssuesBy(market, market.TradeDate())); }

std::string SampleNewIssueArticleText(const SampleMarket& market, NewIssueArticle kind, int article, std::int32_t day) {
    const auto issues = NewIssuesBy(market, day);
    const std::size_t count = issues.size();
    if (count == 0)
        return day / 10000 < market.TradeDate() / 10000 ? std::to_string(day / 10000) + "年截至" + std::to_string(day / 100 % 100) + "月" +
                                                              std::to_string(day % 100) + "日，样本市场无新股发行。"
                                                        : "近期无新股发行。";
    // The article's issue: the newest for the first article of a day, the next newest for the next.
    const SampleSecurity& s = *issues[static_cast<std::size_t>(std::max(article - 1, 0)) % count];
    const SampleFirstIssue issue = SampleFirstIssueOf(market, s);
    const std::string named = s.code + NameToken(s.name);
    char text[160];
    switch (kind) {
        case NewIssueArticle::Lotteries: return "本期关注" + named + "。" + LotteriesText(market, issues);
        case NewIssueArticle::Totals: {
            double raised = 0;
            for (const SampleSecurity* one : issues) raised += SampleFirstIssueOf(market, *one).raised;
            std::snprintf(text, sizeof text, "近期共%zu只新股发行，合计募集资金%.2f万元；其中", count, raised);
            std::string out = text + named;
            std::snprintf(text, sizeof text, "发行%.2f万股，募集资金%.2f万元。", issue.shares, issue.raised);
            return out + text;
        }
        case NewIssueArticle::Pricing:
            std::snprintf(text, sizeof text, "发行价%.2f元，发行市盈率%.2f倍，定价参考同行业上市公司估值水平。", issue.price,
                          SampleIssuePriceEarnings(market, s, issue, SampleFinancialCompany(s)));
            return named + text;
        case NewIssueArticle::Comment:
            std::snprintf(text, sizeof text, "以%.2f元发行，对应市盈率%.2f倍，投资者申购前宜关注公司基本面与上市后的流通压力。", issue.price,
                          SampleIssuePriceEarnings(market, s, issue, SampleFinancialCompany(s)));
            return named + text;
    }
    return {};
}

std::string SampleReformLayout(const SampleMarket& market, std::string_view folder, std::int64_t month,
                               std::uint32_t report) {
    const auto reforms = ReformsOf(market);
    std::vector<const Reform*> rows;
    for (const Reform& r : reforms) {
        const bool carriedOut = folder != "Index/WSS";
        if (r.carriedOut == carriedOut && (folder != "Index/GGFA" || r.date / 100 == month)) rows.push_back(&r);
    }
    if (folder == "Index/GGGL") {
        rows.clear();
        for (const Reform& r : reforms) rows.push_back(&r);
    }
    const std::string count = std::to_string(rows.size());
    const std::int32_t today = market.TradeDate();
    std::string out = folder == "Index/GGFA" ? "S u=0 w=" + count : "S w=" + count;
    // A reform not yet carried out: its holders register, vote on the net and meet in the month after
    // the trading date, and its trading resumes after that: each on a trading day after the one before
    // (from the 5th, 10th, 15th and 20th).
    const std::int32_t next = today / 100 % 100 == 12 ? (today / 10000 + 1) * 10000 + 100 : today / 100 * 100 + 100;
    std::array<std::int32_t, 4> ahead{};  // registration, first vote, meeting, resumption
    {
        namespace ch = std::chrono;
        const auto dayOf = [](std::int32_t ymd) {
            return ch::sys_days{ch::year{ymd / 10000} / ch::month{static_cast<unsigned>(ymd / 100 % 100)} / ch::day{static_cast<unsigned>(ymd % 100)}};
        };
        const auto ymdOf = [](ch::sys_days d) {
            const ch::year_month_day x{d};
            return int(x.year()) * 10000 + static_cast<std::int32_t>(unsigned(x.month())) * 100 + static_cast<std::int32_t>(unsigned(x.day()));
        };
        ch::sys_days earliest = dayOf(next + 5);
        for (std::size_t k = 0; k < ahead.size(); ++k) {
            ch::sys_days d = std::max(earliest, dayOf(next + 5 + 5 * static_cast<std::int32_t>(k)));
            while (!IsTradingDay(ymdOf(d))) d += ch::days{1};
            ahead[k] = ymdOf(d);
            earliest = d + ch::days{1};
        }
    }
    for (const Reform* r : rows) {
        const SampleSecurity& s = *r->share;
        const std::string code = " t11=" + s.code, name = NameToken(s.name), plan = PlanText(*r);
        if (folder == "Index/YJSS") {
            out += code + " t21=" + name + " c=" + plan + " i=" + std::to_string(r->date) +
                   " f=" + LayoutNumber(r->consideration) + " " + std::string(kCommitment) +
                   " f=" + LayoutNumber(s.prevClose);
        } else if (folder == "Index/WSS") {
            out += code + " t21=" + name + " c=" + plan + " " + std::string(kCommitment) +
                   " i=" + std::to_string(ahead[3]) + " i=" + std::to_string(ahead[0]) +
                   " i=" + std::to_string(ahead[1]) + " i=" + std::to_string(ahead[2]) +
                   " f=" + LayoutNumber(s.prevClose);
        } else if (folder == "Index/TYBK") {
            const SampleReport rep = SampleReportOf(market, s, report, SampleFinancialCompany(s));
            // The float's part of the capital before the reform and after it, as the capital history has them.
            const auto changes = SampleCapitalChanges(market, s, SampleFinancialCompany(s));
            const auto floating = [&](std::int32_t date) {
                const SampleCapitalChange then = SampleCapitalAt(changes, static_cast<std::uint32_t>(date));
                return then.total > 0 ? then.tradable / then.total * 100 : 0;
            };
            out += " t21=" + name + code + " c=" + plan + " f=" + LayoutNumber(r->consideration) +
                   " f=" + LayoutNumber(PriceRatio(s.prevClose, rep.eps)) +
                   " f=" + LayoutNumber(PriceRatio(s.prevClose, SampleNetAssetsPerShare(rep))) +
                   " f=" + LayoutNumber(floating(r->date - 1)) + " f=" + LayoutNumber(floating(r->date)) +
                   " f=" + LayoutNumber(s.prevClose);
        } else if (folder == "Index/GGGL") {
            const SampleHolder holder = SampleTopHolders(s, SampleHolderList::All, report).front();
            // The file's field holds at most 2^32 - 1 shares.
            out += code + " t21=" + name + " t104=" + holder.name + " f=" + LayoutNumber(holder.percent) +
                   " u=" + std::to_string(static_cast<std::uint32_t>(std::min(holder.shares, 4294967295.0)));
        } else {
            out += code + " t13=" + name + " t101=送股 C=" + plan;
        }
    }
    if (folder == "Index/TYBK") {
        // Each share in its industry, region, first concept and main-force board (SampleBoardsOf):
        // the four filters' boards.
        std::array<std::vector<std::string>, 4> boards;
        std::string members;
        std::size_t memberships = 0;
        for (const Reform* r : rows) {
            const SampleSecurity& s = *r->share;
            const SampleShareBoards boardsOf = SampleBoardsOf(s);
            const std::array<std::string, 4> of = {boardsOf.industry, boardsOf.region, boardsOf.concepts.front(),
                                                   boardsOf.mainForce};
            for (std::size_t b = 0; b < of.size(); ++b) {
                members += " t11=" + s.code + " t51=" + NameToken(of[b]);
                ++memberships;
                if (std::find(boards[b].begin(), boards[b].end(), of[b]) == boards[b].end()) boards[b].push_back(of[b]);
            }
        }
        out += " w=" + std::to_string(memberships) + members;
        for (const auto& names : boards) {
            out += " w=" + std::to_string(names.size());
            for (const std::string& n : names) out += " t51=" + NameToken(n);
        }
    }
    return out;
}

}  // namespace sim
