// The HTTP data server's info files of the sample market.
#include "tools/sim/http/SampleInfoFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/PackedStream.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleIndustries.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

using namespace std::chrono;

sys_days DaysOf(std::int32_t ymd) {
    return sys_days{year{ymd / 10000} / month{static_cast<unsigned>(ymd / 100 % 100)} /
                    day{static_cast<unsigned>(ymd % 100)}};
}

std::int32_t SampleInfoFilesYmdOf(sys_days d) {
    const year_month_day ymd{d};
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::int32_t DaysBefore(std::int32_t ymd, int days) { return SampleInfoFilesYmdOf(DaysOf(ymd) - std::chrono::days{days}); }

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("SampleInfoFiles: cannot write " + file.string());
}

void SampleInfoFilesWritePacked(const std::filesystem::path& file, platform::Bytes plain) {
    if (!common::PackStreamToFile(platform::MemoryStream(std::move(plain)), file, common::PackLevel::Default))
        throw std::runtime_error("SampleInfoFiles: cannot write " + file.string());
}


struct Message {
    std::int32_t id;
    const char* title;
    const char* text;
    int hhmmss;
    int daysBack;
    std::int32_t date = 0;  // yyyymmdd in place of the days back
};

// Today's first three messages tell the market's day as the market server's day has it
// (OpeningComment, BankBoardComment, ClosingComment).
constexpr Message kMessages[] = {
    {1, "", "", 93500, 0},
    {2, "", "", 131000, 0},
    {3, "", "", 150500, 0},
    {4, "周末要闻回顾", "周末发布的多项政策利好资本市场。", 200000, 3},
    {5, "新股申购提示", "", 83000, 4},  // on the newest issue's subscription day, naming it
};
constexpr int kTodayMessages = 3;

// Today's minutes as the market server's minute charts show them beside its moving quotes: the
// still day bent onto the day's first quote by the first move, then the moves.
std::vector<MarketDay::Point> TodaysMinutes(const MarketDay& day, const SampleSecurity& security) {
    return QuoteMotion::Minutes(day, security, QuoteMotion::kLastRound + 1);
}

// The minutes of the day's points the messages look at: the opening auction, 09:35, the morning's
// close and 13:10.
constexpr int kPointOpen = MarketDay::kFirstTrade, kPoint0935 = MarketDay::kFirstTrade + 5, kPointMorningClose = 130,
              kPoint1310 = 140;

std::string PercentText(float change) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(std::fabs(change)));
    return text;
}

// An open against the previous close in percent, in words: 小幅 under half a percent, 大幅 from
// one percent.
std::string OpenWords(float change) {
    if (change == 0) return "平开";
    const float size = std::fabs(change);
    return std::string(size < 0.5f ? "小幅" : size >= 1 ? "大幅" : "") + (change > 0 ? "高开" : "低开") + PercentText(change);
}

// The 09:35 comment on the composites' opens against their previous closes, the Shanghai
// composite's first five minutes and both composites' volume against yesterday's first five.
std::pair<std::string, std::string> OpeningComment(const SampleMarket& market) {
    const MarketDay day(market);
    const SampleSecurity* shanghai = market.Find("000001", common::kMarketShanghai);
    const SampleSecurity* shenzhen = market.Find("399001", common::kMarketShenzhen);
    const auto open = [&](const SampleSecurity* index) {
        return index ? (TodaysMinutes(day, *index)[kPointOpen].price - index->prevClose) / index->prevClose * 100 : 0.0f;
    };
    const float sh = open(shanghai), sz = open(shenzhen);
    const char* both = sh > 0 && sz > 0 ? "双双高开" : sh < 0 && sz < 0 ? "双双低开" : sh == 0 && sz == 0 ? "平开" : "涨跌不一";
    const std::string title = std::string("沪深两市早盘") + both;
    std::string text = "沪指" + OpenWords(sh) + "，深成指" + OpenWords(sz);
    // Each composite's first five minutes in its own words, both at once where they went alike.
    const auto trend = [&](const SampleSecurity& index) {
        const auto minutes = TodaysMinutes(day, index);
        const float from = minutes[kPointOpen].price, to = minutes[kPoint0935].price;
        return std::string(to > from ? "震荡走高" : to < from ? "震荡回落" : "震荡整理");
    };
    if (shanghai && shenzhen) {
        const std::string sha = trend(*shanghai), szn = trend(*shenzhen);
        text += sha == szn ? "，随后两市" + sha : "，随后沪指" + sha + "，深成指" + szn;
    } else if (shanghai) {
        text += "，随后沪指" + trend(*shanghai);
    }
    double lots = 0, lotsBefore = 0;
    for (const SampleSecurity* index : {shanghai, shenzhen}) {
        if (!index) continue;
        lots += TodaysMinutes(day, *index)[kPoint0935].cumLots;
        const auto before = day.Minutes(*index, market.PrevTradeDate());
        if (before.size() > kPoint0935) lotsBefore += before[kPoint0935].cumLots;
    }
    if (lotsBefore > 0)
        text += lots > lotsBefore * 1.1 ? "，成交量较昨日同期明显放大"
                : lots > lotsBefore     ? "，成交量较昨日同期略有放大"
                : lots * 1.1 < lotsBefore ? "，成交量较昨日同期明显萎缩"
                : lots < lotsBefore     ? "，成交量较昨日同期略有萎缩"
                                        : "，成交量与昨日同期持平";
    return {title, text + "。"};
}

// The 13:10 comment on the financial industry's afternoon so far (its shares' mean move from the
// morning's close), whether all moved alike, and where that left the Shanghai composite against
// its previous close; a market without such shares gets the composite's afternoon. The board is
// the one F9 lists the banks under, named as it names it.
std::pair<std::string, std::string> BankBoardComment(const SampleMarket& market) {
    const MarketDay day(market);
    const SampleSecurity* composite = market.Find("000001", common::kMarketShanghai);
    constexpr std::string_view kFinancial = "I";
    std::vector<const SampleSecurity*> board;
    for (const SampleSecurity& s : market.Securities())
        if (SampleIndustryCounts(s) && s.industry == kFinancial) board.push_back(&s);
    const bool banks = !board.empty();
    if (!banks && composite) board.push_back(composite);
    const std::string name = banks ? std::string(SampleIndustryName(kFinancial)) + "板块" : "沪指";
    double afternoon = 0, sinceClose = 0;
    int up = 0, down = 0;
    for (const SampleSecurity* s : board) {
        const auto minutes = TodaysMinutes(day, *s);
        const float noon = minutes[kPointMorningClose].price, now = minutes[kPoint1310].price;
        afternoon += (now - noon) / noon * 100 / static_cast<double>(board.size());
        sinceClose += (now - s->prevClose) / s->prevClose * 100 / static_cast<double>(board.size());
        up += now > noon;
        down += now < noon;
    }
    const char* way = afternoon > 0 ? "走强" : afternoon < 0 ? "走弱" : "持平";
    std::string text = "午后" + name;
    if (board.size() > 1 && (up == static_cast<int>(board.size()) || down == static_cast<int>(board.size())))
        text += std::string("集体") + way;
    else if (board.size() > 1)
        text += std::string("个股涨跌互现，整体") + way;
    else
        text += way;
    text += std::string("，较昨收") + (sinceClose > 0 ? "上涨" : sinceClose < 0 ? "下跌" : "持平") +
            (sinceClose != 0 ? PercentText(static_cast<float>(sinceClose)) : "");
    if (banks && composite) {
        const auto minutes = TodaysMinutes(day, *composite);
        const float noon = minutes[kPointMorningClose].price, now = minutes[kPoint1310].price, close = composite->prevClose;
        if (noon <= close && now > close)
            text += afternoon > 0 ? "，带动沪指翻红" : "，沪指翻红";
        else if (noon >= close && now < close)
            text += afternoon < 0 ? "，拖累沪指翻绿" : "，沪指翻绿";
        else
            text += now > close ? "，沪指维持红盘" : now < close ? "，沪指仍在水下" : "，沪指平盘";
    }
    return {name + "午后" + way, text + "。"};
}

// The closing comment on the two composites' day as the market server's day closes them.
std::pair<std::string, std::string> ClosingComment(const SampleMarket& market) {
    const MarketDay day(market);
    const auto move = [&](const char* code, std::uint8_t area) {
        const SampleSecurity* index = market.Find(code, area);
        return index ? (day.TodayBar(*index).close - index->prevClose) / index->prevClose * 100 : 0.0f;
    };
    const float shanghai = move("000001", common::kMarketShanghai), shenzhen = move("399001", common::kMarketShenzhen);
    // A close in words: 小幅 under half a percent, 大幅 from two percent.
    const auto way = [](float change) {
        if (change == 0) return std::string("平盘报收");
        const float size = std::fabs(change);
        return std::string(size < 0.5f ? "小幅" : size >= 2 ? "大幅" : "") + (change > 0 ? "收涨" : "收跌");
    };
    return {std::string("收盘点评：沪指") + way(shanghai),
            std::string("沪指") + (shanghai > 0 ? "收涨" : shanghai < 0 ? "收跌" : "平收") + "，深成指" +
                (shenzhen > 0 ? "收涨" : shenzhen < 0 ? "收跌" : "平收") + "，两市成交额维持高位。"};
}

// The 10:30 headline on the two markets' amount so far, as the composites' minutes give it: the
// hundreds of millions passed (an hundred at a time).
std::string MorningAmountHeadline(const SampleMarket& market) {
    constexpr int kMinuteTo1030 = MarketDay::kFirstTrade + 60;  // the minute from 10:29
    const MarketDay day(market);
    double amount = 0;
    for (const auto& [code, area] : {std::pair{"000001", common::kMarketShanghai}, std::pair{"399001", common::kMarketShenzhen}})
        if (const SampleSecurity* index = market.Find(code, area)) amount += TodaysMinutes(day, *index)[kMinuteTo1030].cumAmount;
    const auto hundreds = static_cast<long long>(amount / 1e10);
    return hundreds > 0 ? "两市成交额突破" + std::to_string(hundreds * 100) + "亿" : "两市早盘成交清淡";
}

// The 11:30 headline on the industry board whose shares moved most on average by the morning's
// close (the industries the code table gives the shares), and that move.
std::string MorningBoardHeadline(const SampleMarket& market) {
    const MarketDay day(market);
    std::map<std::string_view, std::pair<double, int>> boards;  // the moves' sum, the shares
    std::vector<std::string_view> order;
    for (const SampleSecurity& s : market.Securities()) {
        if (s.industry.empty() || !SampleIndustryCounts(s)) continue;
        const std::string_view name = SampleIndustryName(s.industry);
        if (!boards.contains(name)) order.push_back(name);
        boards[name].first += (TodaysMinutes(day, s)[kPointMorningClose].price - s.prevClose) / s.prevClose * 100;
        ++boards[name].second;
    }
    std::string_view active;
    double most = -1, move = 0;
    for (std::string_view name : order)
        if (const double mean = boards[name].first / boards[name].second; std::fabs(mean) > most)
            most = std::fabs(mean), move = mean, active = name;
    if (active.empty()) return "两市早盘收盘";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", std::fabs(move));
    return std::string(active) + "板块早盘" +
           (move > 0   ? "领涨"
            : move < 0 ? "领跌"
                       : "平稳") +
           "，平均" + (move >= 0 ? "上涨" : "下跌") + text;
}

platform::Bytes MessageList(std::int32_t today, const Message* first, int count) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(count);
    for (int i = 0; i < count; ++i) {
        const Message& m = first[i];
        const std::string title = platform::Utf8ToGb(m.title), text = platform::Utf8ToGb(m.text);
        w.I32(m.id);
        w.ShortString(title, 200);
        w.I32(static_cast<std::int32_t>(text.size()));
        w.Write(text.data(), text.size());
        w.F64(SampleDateTimeValue(m.date ? m.date : DaysBefore(today, m.daysBack), m.hhmmss));
        w.U8(0);
    }
    return out;
}

// Info-mine index files: three groups per security and category, one of them today's.
constexpr const char* kStockFolders[] = {"GG", "XW", "YB", "YC", "XGYB"};
constexpr const char* kIndexFolders[] = {"JRTS", "YZBW", "HGSJ"};
constexpr const char* kCategoryTitles[] = {"公告", "相关新闻", "研究报告", "评级预测", "相关研报",
                                           "交易所信息", "交易备忘", "宏观数据"};
constexpr int kMineGroups = 3;

std::string MineIndexFile(const std::string& code, int category, std::int32_t today, const std::string& nameUtf8) {
    std::string text = code + "\r\n" + std::to_string(kMineGroups) + "\r\n";
    const int daysBack[kMineGroups] = {0, 2, 9};
    for (int g = 0; g < kMineGroups; ++g) {
        text += SampleDateTimeText(DaysBefore(today, daysBack[g]), 100000 + g * 10000) + "\r\n";
        text += code + "_" + std::to_string(g + 1) + ".html\r\n";
        text += platform::Utf8ToGb(nameUtf8 + kCategoryTitles[category - 1] + "第" + std::to_string(g + 1) + "条") + "\r\n";
    }
    return text;
}

platform::Bytes PlacementFile(bool stockView) {
    struct Row {
        const char* name;
        std::int32_t value;
        const char* code;
        const char* stock;
    };
    const Row rows[] = {{"澜峰投资", 152000, "600000", "东泰银行"}, {"石岸资本", 98000, "000002", "万科Ａ"}};
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(static_cast<std::int32_t>(std::size(rows)));
    for (const Row& r : rows) {
        w.ShortString(platform::Utf8ToGb(stockView ? r.stock : r.name), 50);
        w.I32(r.value);
        w.U8(2);
        for (int k = 0; k < 2; ++k) {
            w.ShortString(r.code, 6);
            w.ShortString(platform::Utf8ToGb(stockView ? r.name : r.stock), 52);
            w.F32(1200000.0f * static_cast<float>(k + 1));
            w.F32(1.25f * static_cast<float>(k + 1));
            w.F32(560.0f * static_cast<float>(k + 1));
        }
    }
    return out;
}

platform::Bytes PlacementStatFile(std::int32_t today) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(1);
    w.ShortString(platform::Utf8ToGb("澜峰投资"), 50);
    w.I32(2);
    for (int k = 0; k < 2; ++k) {
        w.I32(DaysBefore(today, 90 * (k + 1)));
        w.I32(600000);
        w.ShortString(platform::Utf8ToGb("东泰银行"), 11);
        w.F32(1000000.0f + 100000.0f * static_cast<float>(k));
        w.F32(0.5f);
        w.U8(1);
        w.Zeros(3);
        w.F32(50000.0f);
        w.U8(static_cast<std::uint8_t>(3 + k));
        w.Zeros(3);
    }
    return out;
}

}  // namespace

std::string SampleDateTimeText(std::int32_t ymd, int hhmmss) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", ymd / 10000, ymd / 100 % 100, ymd % 100,
                  hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
    return buf;
}

double SampleDateTimeValue(std::int32_t ymd, int hhmmss) {
    const auto days = (DaysOf(ymd) - sys_days{year{1899} / December / 30}).count();
    const int seconds = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
    return static_cast<double>(days) + seconds / 86400.0;
}

SampleInfoFiles WriteSampleInfoFiles(const SampleMarket& market, const std::filesystem::path& folder,
                                     const SampleInfoOptions& options) {
    // Every file tells the market's day: dated by its trading day, as the market server's quotes
    // are (started on a weekend, Friday's), so a headline's figures stand under their own date.
    const std::int32_t today = options.today ? options.today : market.TradeDate();
    SampleInfoFiles made;
    made.date = today;

    // Info mines of every security.
    const std::filesystem::path mines = folder / kSampleInfoMineFolder;
    for (const SampleSecurity& s : market.Securities()) {
        const bool index = s.kind == common::kKindIndex;
        const std::string code = index && s.code == "000001" && s.market == 1 ? "1A0001" : s.code;
        const int first = index ? 6 : 1;
        const int count = index ? 3 : 5;
        for (int c = 0; c < count; ++c) {
            const char* sub = index ? kIndexFolders[c] : kStockFolders[c];
            WriteFile(mines / sub / (code + ".dat"), MineIndexFile(code, first + c, today, s.name));
        }
    }
    made.mineEntriesPerFile = kMineGroups;

    // Instant messages: the stamp, today's list and all messages.
    const std::string set = std::to_string(options.messageSet);
    Message messages[std::size(kMessages)];
    const std::pair<std::string, std::string> told[] = {OpeningComment(market), BankBoardComment(market), ClosingComment(market)};
    for (std::size_t i = 0; i < std::size(kMessages); ++i) {
        messages[i] = kMessages[i];
        if (i < std::size(told)) messages[i].title = told[i].first.c_str(), messages[i].text = told[i].second.c_str();
    }
    // The weekend's review on the Sunday before the trading day, whatever weekday that is.
    for (Message& m : messages)
        if (m.id == 4) m.date = DaysBefore(today, static_cast<int>((weekday(DaysOf(today)).c_encoding() + 6) % 7) + 1);
    // The subscription notice names the issue the new issues' page dates newest, on its day.
    std::string subscription = "近期暂无新股申购。";
    if (const SampleSecurity* newest = SampleNewestListing(market)) {
        const SampleFirstIssue issue = SampleFirstIssueOf(market, *newest);
        char price[32];
        std::snprintf(price, sizeof price, "%.2f", issue.price);
        subscription = newest->name + "（" + newest->code + "）今日申购，发行价" + price + "元。";
        for (Message& m : messages)
            if (m.id == 5) m.date = issue.issueDate;
    }
    for (Message& m : messages)
        if (m.id == 5) m.text = subscription.c_str();
    // Only what the market's day has reached: a day still trading has no later message yet. The
    // stamp is the newest message's time.
    const int tradedTo = options.movingQuotes ? QuoteMotion::MoveTime(0) : 235959;
    std::vector<Message> listed;
    int todays = 0, newest = 0;
    for (const Message& m : messages) {
        const bool ofToday = m.date ? m.date == today : m.daysBack == 0;
        if (ofToday && m.hhmmss > tradedTo) continue;
        listed.push_back(m);
        if (m.id <= kTodayMessages) ++todays;
        if (ofToday) newest = std::max(newest, m.hhmmss);
    }
    WriteFile(folder / (set + "update.txt"), SampleDateTimeText(today, newest) + "\r\n");
    SampleInfoFilesWritePacked(folder / (set + "TodayjsxxList.dat"), MessageList(today, listed.data(), todays));
    SampleInfoFilesWritePacked(folder / (set + "jsxxList.dat"), MessageList(today, listed.data(), static_cast<int>(listed.size())));
    made.todayMessages = todays;
    made.firstMessageText = messages[0].text;
    made.allMessages = static_cast<int>(listed.size());

    // News: a leading line, then link, time and title per headline.
    const std::string amountHeadline = MorningAmountHeadline(market);
    const std::string boardHeadline = MorningBoardHeadline(market);
    const char* titles[] = {"央行开展逆回购操作", amountHeadline.c_str(), boardHeadline.c_str()};
    std::string news = platform::Utf8ToGb("澜石资讯");
    int hhmm = 930;
    for (const char* title : titles) {
        // Each headline links to its page on this server.
        const std::string page = "news/" + std::to_string(hhmm) + ".html";
        news += "|" + options.baseUrl + page + "|" + SampleDateTimeText(today, hhmm * 100) + "|" + platform::Utf8ToGb(title);
        WriteFile(folder / page, std::string("<html><head><meta charset=\"utf-8\"><title>") + title + "</title></head><body><h1>" +
                                     title + "</h1>\r\n<p>" + SampleDateTimeText(today, hhmm * 100) + "</p></body></html>\r\n");
        hhmm += 100;
    }
    WriteFile(folder / kSampleNewsFile, news + "\r\n");
    made.headlines = static_cast<int>(std::size(titles));
    made.firstHeadlineTitle = titles[0];

    // Private placement.
    SampleInfoFilesWritePacked(folder / "PrivatePlacement" / "PrivatePlacement.dat", PlacementFile(false));
    SampleInfoFilesWritePacked(folder / "PrivatePlacement" / "PrivatePlacementStat.dat", PlacementStatFile(today));
    SampleInfoFilesWritePacked(folder / "PrivatePlacement" / "PrivatePlacementStock.Dat", PlacementFile(true));

    // Web services: the add-on directory, the token page and the credit answer.
    WriteFile(folder / "UpDownFileA" / "Dir.aspx",
              "<html><body><h1>附加工具</h1>\r\n"
              "<a href=" + options.baseUrl + "UpDownFileA/files/StockTool.exe>StockTool.exe</a><br>\r\n"
              "<a href=" + options.baseUrl + "UpDownFileA/files/行情助手.exe>行情助手.exe</a><br>\r\n"
              "</body></html>\r\n");
    WriteFile(folder / "Quenlo" / "tool" / "gettoken.aspx", "<html><token>" + options.token + "</token></html>");
    WriteFile(folder / "Quenlo" / "tool" / "addcent.aspx", "1");
    return made;
}

}  // namespace sim
