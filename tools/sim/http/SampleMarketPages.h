// The index's market pages of the sample market, written from its shares' model (SampleF10Model.h):
// the board statistics, the new issues and the share-reform pages. Each function returns a body
// layout for F10LayoutWriter.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/SampleMarket.h"

namespace sim {

// A board column's boards at a report date ("Index/HYBK" the industries, "Index/DYBK" regions,
// "Index/GNBK" concepts, "Index/ZLBK" main-force boards), which share out the A shares, each with
// the averages of its shares' capital and report figures.
std::string SampleBoardsLayout(const SampleMarket& market, std::string_view folder, std::uint32_t date);
// The newest first issues: the market's last A shares, newest first within the last two months,
// each issued at a part of its price and of its float, dated by its issue; their listings the same
// shares dated by their listing.
std::string SampleNewIssuesLayout(const SampleMarket& market);
std::string SampleNewListingsLayout(const SampleMarket& market);
// The newest issues' allotments as a news article words them (UTF-8, no blanks): each issue's
// code, name, lottery rate and issue date, newest first, as the new-issue page lists them.
std::string SampleNewIssueLotteriesText(const SampleMarket& market);
// A new-issue article (UTF-8, no blanks) of the issues SampleNewIssuesLayout lists: their lotteries
// (SampleNewIssueLotteriesText) after the one issue the article features; their count and
// the funds they raised, with one issue's shares and funds; one issue's price and price-earnings
// ratio as its profile gives them, priced or commented. The `article`th article of a day (from 1)
// tells the `article`th newest issue. An article
// of a past year's day (yyyymmdd) tells only the issues of that year up to that day, or that the
// sample had none.
enum class NewIssueArticle { Lotteries, Totals, Pricing, Comment };
std::string SampleNewIssueArticleText(const SampleMarket& market, NewIssueArticle kind, int article, std::int32_t day);
// The shares the share-reform pages list, in their order: each row's notices link opens the share's
// notices, so whoever writes the pages writes those notices too.
std::vector<const SampleSecurity*> SampleReformShares(const SampleMarket& market);
// A share-reform page of its folder ("Index/YJSS" carried out, "Index/WSS" not yet, "Index/TYBK"
// compared within the boards, "Index/GGGL" the largest holders at `report`, "Index/GGFA" the plans
// carried out in the month `month` yyyymm, 200601 or 200602): one consideration per share on every
// page, the shares at their price.
std::string SampleReformLayout(const SampleMarket& market, std::string_view folder, std::int64_t month,
                               std::uint32_t report);

}  // namespace sim
