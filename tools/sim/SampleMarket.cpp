// The sample market's securities.
#include "tools/sim/SampleMarket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <random>

#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

using namespace common;

// Syllables of the generated names with their pinyin initials; every character is in GB2312.
struct Syllable {
    const char* text;
    char initial;
};
constexpr Syllable kFirst[] = {
    {"华", 'H'}, {"东", 'D'}, {"南", 'N'}, {"中", 'Z'}, {"长", 'C'}, {"新", 'X'}, {"金", 'J'}, {"海", 'H'},
    {"天", 'T'}, {"恒", 'H'}, {"宏", 'H'}, {"安", 'A'}, {"明", 'M'}, {"光", 'G'}, {"信", 'X'}, {"盛", 'S'},
    {"大", 'D'}, {"国", 'G'}, {"远", 'Y'}, {"泰", 'T'}, {"永", 'Y'}, {"嘉", 'J'}, {"兴", 'X'}, {"福", 'F'},
};
// Syllable pairs that spell a well-known real firm's name: such a name takes an invented first
// syllable instead, one no generated name starts with, so the sample's companies stay invented.
struct Respelling {
    const char* pair;
    Syllable first;
};
constexpr Respelling kRespelled[] = {
    {"国泰", {"澜", 'L'}}, {"安信", {"沣", 'F'}}, {"中国", {"岚", 'L'}}, {"中信", {"澄", 'C'}}, {"国信", {"棠", 'T'}},
    {"光大", {"沅", 'Y'}}, {"华泰", {"汀", 'T'}}, {"华安", {"芷", 'Z'}}, {"海信", {"霁", 'J'}}, {"长安", {"翎", 'L'}},
    {"中金", {"蕤", 'R'}}, {"中远", {"湄", 'M'}}, {"国金", {"溆", 'X'}}, {"远大", {"漪", 'Y'}}, {"远光", {"苒", 'R'}},
    {"华福", {"黛", 'D'}}, {"宏信", {"椿", 'C'}}, {"新安", {"鹭", 'L'}}, {"华海", {"屿", 'Y'}}, {"天安", {"梧", 'W'}},
    {"中泰", {"璞", 'P'}}, {"国海", {"翊", 'Y'}}, {"东海", {"昱", 'Y'}}, {"华信", {"峻", 'J'}}, {"大华", {"霖", 'L'}},
    {"新华", {"蘅", 'H'}}, {"中海", {"钧", 'J'}}, {"华远", {"澈", 'C'}}, {"中天", {"骏", 'J'}}, {"永安", {"沂", 'Y'}},
    {"东兴", {"渚", 'Z'}}, {"恒大", {"滢", 'Y'}}, {"海天", {"琪", 'Q'}}, {"华东", {"珂", 'K'}}, {"南国", {"瑾", 'J'}},
    {"光明", {"杉", 'S'}}, {"东华", {"柘", 'Z'}}, {"中华", {"荻", 'D'}},
};
// Trade words of share names, with their initials and the industry code of the share.
struct Trade {
    const char* text;
    const char* initials;
    const char* industry;
};
constexpr Trade kTrades[] = {
    {"钢铁", "GT", "C6"}, {"银行", "YH", "I"},  {"电子", "DZ", "C5"}, {"医药", "YY", "C8"}, {"地产", "DC", "J"},
    {"汽车", "QC", "C7"}, {"能源", "NY", "B"},  {"科技", "KJ", "G"},  {"化工", "HG", "C4"}, {"食品", "SP", "C0"},
    {"电力", "DL", "D"},  {"机械", "JX", "C7"}, {"证券", "ZQ", "I"},  {"传媒", "CM", "L"},  {"航空", "HK", "F"},
    {"建设", "JS", "E"},  {"材料", "CL", "C6"}, {"通信", "TX", "G"},  {"物流", "WL", "F"},  {"股份", "GF", "M"},
    {"纺织", "FZ", "C1"}, {"造纸", "ZZ", "C3"}, {"农业", "NY", "A"},  {"商贸", "SM", "H"},
};

struct IndexEntry {
    const char* code;
    std::uint8_t market;
    const char* name;
    const char* pinyin;
    float level;  // typical previous close
};
// The two composite indexes first, then every index the client's menus, toolbar, typed commands
// and home page link to; the last ones join as the market grows.
constexpr IndexEntry kIndexes[] = {
    {"000001", kMarketShanghai, "上证指数", "SZZS", 3100},  {"399001", kMarketShenzhen, "深证成指", "SZCZ", 10200},
    {"000300", kMarketShanghai, "沪深300", "HS300", 3700},  {"000016", kMarketShanghai, "上证50", "SZ50", 2500},
    {"000010", kMarketShanghai, "上证180", "SZ180", 8200},  {"399106", kMarketShenzhen, "深证综指", "SZZZ", 1900},
    {"000002", kMarketShanghai, "A股指数", "AGZS", 3250},  {"000003", kMarketShanghai, "B股指数", "BGZS", 260},
    {"000011", kMarketShanghai, "基金指数", "JJZS", 6400},  {"399002", kMarketShenzhen, "成份A指", "CFAZ", 11300},
    {"399003", kMarketShenzhen, "成份B指", "CFBZ", 5600},   {"399004", kMarketShenzhen, "深证100", "SZ100", 6100},
    {"399305", kMarketShenzhen, "深基金指", "SJJZ", 5400},
    {"399006", kMarketShenzhen, "创业板指", "CYBZ", 2100},  {"399005", kMarketShenzhen, "中小板指", "ZXBZ", 6800},
};
// The indexes the client links to: all of a market of 100 securities or more.
constexpr int kLinkedIndexes = 13;

enum class Naming { Share, BShare, Fund, GovernmentBond, CorporateBond, Convertible, Repo, CallWarrant, PutWarrant };

// One group of securities: kind, market, first code (consecutive codes follow), share of the
// securities beyond the indexes in parts per thousand, and how many it has at least.
struct Group {
    std::uint8_t kind;
    std::uint8_t market;
    int firstCode;
    int perMille;
    int minimum;
    Naming naming;
};
constexpr Group kGroups[] = {
    {kKindAShare, kMarketShanghai, 600000, 385, 1, Naming::Share},
    {kKindAShare, kMarketShenzhen, 1, 330, 1, Naming::Share},
    {kKindBShare, kMarketShanghai, 900901, 20, 1, Naming::BShare},
    {kKindBShare, kMarketShenzhen, 200002, 20, 1, Naming::BShare},
    {kKindFund, kMarketShanghai, 510010, 40, 1, Naming::Fund},
    {kKindFund, kMarketShenzhen, 159901, 40, 1, Naming::Fund},
    {kKindGovernmentBond, kMarketShanghai, 10107, 20, 1, Naming::GovernmentBond},
    {kKindGovernmentBond, kMarketShenzhen, 100213, 10, 0, Naming::GovernmentBond},
    {kKindCorporateBond, kMarketShanghai, 122001, 20, 1, Naming::CorporateBond},
    {kKindCorporateBond, kMarketShenzhen, 112001, 20, 0, Naming::CorporateBond},
    {kKindConvertibleBond, kMarketShanghai, 110001, 15, 1, Naming::Convertible},
    {kKindConvertibleBond, kMarketShenzhen, 125001, 15, 0, Naming::Convertible},
    {kKindRepo, kMarketShanghai, 204001, 10, 1, Naming::Repo},
    {kKindRepo, kMarketShenzhen, 131801, 10, 0, Naming::Repo},
    {kKindCallWarrant, kMarketShanghai, 580001, 15, 1, Naming::CallWarrant},
    {kKindCallWarrant, kMarketShenzhen, 31001, 10, 0, Naming::CallWarrant},
    {kKindPutWarrant, kMarketShanghai, 582001, 10, 1, Naming::PutWarrant},
    {kKindPutWarrant, kMarketShenzhen, 38001, 10, 0, Naming::PutWarrant},
};
constexpr std::size_t kGroupCount = std::size(kGroups);

constexpr int kSmallBoardFirstCode = 2001;

// The position of the special-treatment share among the Shanghai shares (600005).
constexpr int kSpecialTreatmentShare = 5;

// Repos are left out of bulk history downloads.
constexpr std::int32_t kNoBulkHistory = 0x03000000;

// Same numbers from the same seed on every platform (the standard distributions are not portable).
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    double Uniform(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    float Price(double low, double high, int decimals) {
        double scale = decimals == 3 ? 1000 : 100;
        return static_cast<float>(static_cast<long>(Uniform(low, high) * scale) / scale);
    }

private:
    std::mt19937 engine_;
};

std::string CodeText(int code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", code);
    return buf;
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

std::vector<int> GroupSizes(int rest) {
    std::vector<int> sizes(kGroupCount);
    int total = 0;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        sizes[g] = std::max(kGroups[g].minimum, rest * kGroups[g].perMille / 1000);
        total += sizes[g];
    }
    // Small markets: take back from the biggest groups above their minimum; big ones: fill with shares.
    while (total > rest) {
        std::size_t biggest = 0;
        for (std::size_t g = 0; g < kGroupCount; ++g)
            if (sizes[g] - kGroups[g].minimum > sizes[biggest] - kGroups[biggest].minimum) biggest = g;
        --sizes[biggest];
        --total;
    }
    sizes[0] += rest - total;
    return sizes;
}

std::chrono::sys_days DayOf(std::int32_t ymd) {
    using namespace std::chrono;
    return sys_days{year{ymd / 10000} / month{static_cast<unsigned>(ymd / 100 % 100)} /
                    day{static_cast<unsigned>(ymd % 100)}};
}

std::int32_t SampleMarketYmdOf(std::chrono::sys_days d) {
    std::chrono::year_month_day ymd{d};
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd.day()));
}

// The last trading day on or before d.
std::chrono::sys_days LastTradingDay(std::chrono::sys_days d) {
    while (!IsTradingDay(SampleMarketYmdOf(d))) d -= std::chrono::days{1};
    return d;
}

// New Year's days of the lunar calendar, 2000-2030: the exchanges close for the spring festival.
constexpr std::int32_t kSpringFestivals[] = {
    20000205, 20010124, 20020212, 20030201, 20040122, 20050209, 20060129, 20070218, 20080207, 20090126, 20100214,
    20110203, 20120123, 20130210, 20140131, 20150219, 20160208, 20170128, 20180216, 20190205, 20200125, 20210212,
    20220201, 20230122, 20240210, 20250129, 20260217, 20270206, 20280126, 20290213, 20300203,
};
// One a year, in order, each week within its year: a day's festival is found by its year.
constexpr bool OneFestivalWeekInEachYear() {
    for (std::size_t i = 0; i < std::size(kSpringFestivals); ++i) {
        const int md = kSpringFestivals[i] % 10000;
        if (kSpringFestivals[i] / 10000 != kSpringFestivals[0] / 10000 + static_cast<int>(i) || md < 102 || md > 1225)
            return false;
    }
    return true;
}
static_assert(OneFestivalWeekInEachYear());

}  // namespace

bool IsTradingDay(std::int32_t ymd) {
    using namespace std::chrono;
    const year_month_day date{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                              day{static_cast<unsigned>(ymd % 100)}};
    if (!date.ok()) return false;
    const sys_days d{date};
    if (weekday{d} == Saturday || weekday{d} == Sunday) return false;
    const int md = ymd % 10000;
    // New Year's Day, Labour Day, and the National Day week.
    if (md == 101 || md == 501 || (md >= 1001 && md <= 1007)) return false;
    // The spring festival week: from the lunar New Year's Eve six days on. It never leaves its
    // year, so only the year's own festival can hold the day (the day bars ask this for every day
    // of twenty years).
    const int index = ymd / 10000 - kSpringFestivals[0] / 10000;
    if (index < 0 || index >= static_cast<int>(std::size(kSpringFestivals))) return true;
    const sys_days first = DayOf(kSpringFestivals[index]) - days{1};
    return !(d >= first && d <= first + days{6});
}

std::int32_t LatestTradingDay(std::int32_t ymd) { return SampleMarketYmdOf(LastTradingDay(DayOf(ymd))); }

std::int32_t MachineDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool IsValidSampleDate(std::int32_t ymd) {
    using namespace std::chrono;
    return ymd >= 19900101 && year_month_day{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                                             day{static_cast<unsigned>(ymd % 100)}}
                                  .ok();
}

std::int32_t SampleDayOf(std::int32_t ymd) { return LatestTradingDay(ymd == 0 ? MachineDate() : ymd); }

float LotShares(std::uint8_t kind) {
    return kind == kKindGovernmentBond || kind == kKindCorporateBond || kind == kKindConvertibleBond || kind == kKindRepo
               ? 10.0f
               : 100.0f;
}

bool IsSpecialTreatment(const SampleSecurity& security) {
    return security.name.starts_with("*ST") || security.name.starts_with("ST");
}

double SampleFundUnitsOf(std::string_view code, SampleFigures figures) {
    std::uint32_t h = static_cast<std::uint32_t>(std::stoul(std::string(code))) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    const double top = figures == SampleFigures::MarketWide ? kSampleWideFundUnits : 1.0e9;
    return top * static_cast<double>(1000 - h % 400) / 1000;
}

TTickerbookItem SampleSecurity::ToItem() const {
    TTickerbookItem item;
    item.innerCode = InnerCode();
    item.name = nameGb;
    item.secondName = pinyin;
    item.code = code;
    item.historyWord = historyWord;
    item.kind = kind;
    item.market = market;
    item.prevClose = prevClose;
    item.industry = industry;
    item.circulatingShares = circulatingShares;
    item.volumeRatioBase = volumeRatioBase;
    return item;
}

SampleMarket::SampleMarket(const SampleMarketOptions& options) {
    static std::atomic<std::uint64_t> markets{0};
    identity_ = ++markets;
    Random random(options.seed);
    int count = std::clamp(options.securities, kMinSecurities, kMaxSecurities);
    auto day = LastTradingDay(DayOf(options.tradeDate));
    tradeDate_ = SampleMarketYmdOf(day);
    figures_ = options.figures;
    prevTradeDate_ = SampleMarketYmdOf(LastTradingDay(day - std::chrono::days{1}));

    auto add = [&](SampleSecurity s) {
        s.nameGb = platform::Utf8ToGb(s.name);
        securities_.push_back(std::move(s));
    };

    const int indexCount = count < 100 ? 4 : std::min(kLinkedIndexes + count / 1000, static_cast<int>(std::size(kIndexes)));
    for (int i = 0; i < indexCount; ++i) {
        const IndexEntry& e = kIndexes[i];
        SampleSecurity s;
        s.code = e.code;
        s.market = e.market;
        s.kind = kKindIndex;
        s.name = e.name;
        s.pinyin = e.pinyin;
        s.prevClose = random.Price(e.level * 0.95, e.level * 1.05, 2);
        s.volumeRatioBase = static_cast<float>(random.Uniform(50000, 500000) * 241);
        add(std::move(s));
    }

    // Share names: two syllables and a trade word, every combination once, in a seeded order.
    std::vector<int> names(std::size(kFirst) * std::size(kFirst) * std::size(kTrades));
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = static_cast<int>(i);
    std::shuffle(names.begin(), names.end(), std::mt19937(options.seed));
    std::size_t nextName = 0;

    std::vector<int> sizes = GroupSizes(count - indexCount);
    std::vector<std::size_t> sharesOf[3];  // positions of the A shares per market
    int governmentBonds = 0;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const Group& group = kGroups[g];
        for (int i = 0; i < sizes[g]; ++i) {
            SampleSecurity s;
            s.code = CodeText(group.firstCode + i);
            // The small and medium enterprise board (002001 on): the last tenth of the Shenzhen
            // shares of a market too small to number up to it (none of a handful).
            if (group.kind == kKindAShare && group.market == kMarketShenzhen && group.firstCode + sizes[g] <= kSmallBoardFirstCode) {
                const int board = sizes[g] / 10;
                if (i >= sizes[g] - board) s.code = CodeText(kSmallBoardFirstCode + i - (sizes[g] - board));
            }
            s.market = group.market;
            s.kind = group.kind;
            int n = names[nextName++ % names.size()];
            const Syllable& a = kFirst[n % std::size(kFirst)];
            const Syllable& b = kFirst[n / std::size(kFirst) % std::size(kFirst)];
            const Trade& t = kTrades[n / std::size(kFirst) / std::size(kFirst)];
            std::string two = std::string(a.text) + b.text;
            std::string twoInitials{a.initial, b.initial};
            for (const Respelling& r : kRespelled)
                if (two == r.pair) {
                    two = std::string(r.first.text) + b.text;
                    twoInitials[0] = r.first.initial;
                }
            const SampleSecurity* under = nullptr;
            if (group.naming == Naming::Convertible || group.naming == Naming::CallWarrant ||
                group.naming == Naming::PutWarrant) {
                const auto& pool = sharesOf[group.market];
                under = &securities_[pool[random.Below(pool.size())]];
                s.underlyingCode = under->code;
                s.underlyingMarket = under->market;
                // The first two characters of the share's name (UTF-8: three bytes each).
                two = under->name.substr(0, 6);
                twoInitials = under->pinyin.substr(0, 2);
            }
            switch (group.naming) {
                case Naming::Share:
                    s.name = two + t.text;
                    s.pinyin = twoInitials + t.initials;
                    s.industry = t.industry;
                    s.prevClose = random.Price(3, 60, 2);
                    break;
                case Naming::BShare:
                    s.name = two + "B股";
                    s.pinyin = twoInitials + "BG";
                    s.industry = t.industry;
                    // On the market's price step: Shenzhen's B shares trade on whole cents.
                    s.prevClose = random.Price(0.3, 3, group.market == kMarketShenzhen ? 2 : 3);
                    break;
                case Naming::Fund:
                    s.name = two + "基金";
                    s.pinyin = twoInitials + "JJ";
                    s.prevClose = random.Price(0.5, 3, 3);
                    // The first Shanghai fund is the closed-end fund 500001, which the fund archive
                    // shows for a security that is not a fund.
                    if (group.market == kMarketShanghai && i == 0) s.code = "500001";
                    // The second Shanghai fund is a money-market fund, listed under its own market,
                    // quoted per unit as its net value is (1 yuan).
                    if (group.market == kMarketShanghai && i == 1) {
                        s.market = kMoneyFundMarket;
                        s.name = two + "货币";
                        s.pinyin = twoInitials + "HB";
                        s.prevClose = 1;
                    }
                    break;
                case Naming::GovernmentBond: {
                    // One numbering over both exchanges: a Shenzhen bond numbers on after the
                    // Shanghai ones, as each is a bond of its own.
                    const int n = governmentBonds++;
                    s.name = "国债" + TwoDigits(n / 99 + 7) + TwoDigits(n % 99 + 1);
                    s.pinyin = "GZ" + TwoDigits(n / 99 + 7) + TwoDigits(n % 99 + 1);
                    s.prevClose = random.Price(95, 105, 2);
                    break;
                }
                case Naming::CorporateBond:
                    s.name = two + "债" + TwoDigits(8 + i % 10);
                    s.pinyin = twoInitials + "Z" + TwoDigits(8 + i % 10);
                    s.prevClose = random.Price(90, 110, 2);
                    break;
                case Naming::Convertible:
                    s.name = two + "转债";
                    s.pinyin = twoInitials + "ZZ";
                    s.prevClose = random.Price(95, 160, 2);
                    break;
                case Naming::Repo:
                    s.name = (group.market == kMarketShanghai ? "GC" : "R-") + CodeText(i + 1).substr(3);
                    s.pinyin = (group.market == kMarketShanghai ? "GC" : "R") + CodeText(i + 1).substr(3);
                    // A repo trades in whole cents like the other two-decimal kinds.
                    s.prevClose = random.Price(1, 4, 2);
                    s.historyWord = kNoBulkHistory;
                    break;
                case Naming::CallWarrant:
                case Naming::PutWarrant: {
                    bool call = group.naming == Naming::CallWarrant;
                    std::string tag = (call ? "CWB" : "P") + std::to_string(i % 9 + 1);
                    s.name = two + tag;
                    s.pinyin = twoInitials + tag;
                    s.warrantSide = call ? 'C' : 'P';
                    s.prevClose = random.Price(0.1, 5, 3);
                    break;
                }
            }
            // The sixth Shanghai share is under special treatment: its name says so, and its
            // daily limits are 5 %.
            if (group.naming == Naming::Share && group.market == kMarketShanghai && i == kSpecialTreatmentShare) {
                s.name = "*ST" + two;
                s.pinyin = "ST" + twoInitials;
            }
            bool traded = group.naming == Naming::Share || group.naming == Naming::BShare;
            s.totalShares = traded ? static_cast<float>(static_cast<long>(random.Uniform(5000, 500000))) : 0;
            s.circulatingShares = traded ? static_cast<float>(static_cast<long>(s.totalShares *
                                                                                 random.Uniform(0.4, 1.0)))
                                         : static_cast<float>(static_cast<long>(random.Uniform(1000, 50000)));
            // The base is the average day's volume in lots of 100 shares, as the volume ratio
            // divides by it; a share trades 0.4 % to 4.4 % of its float on an average day.
            const double activity = random.Uniform(0, 1);
            const double dayShares = traded ? s.circulatingShares * 10000.0 * (0.004 + 0.04 * activity)
                                            : (10 + 4990 * activity) * 241 * LotShares(s.kind);
            s.volumeRatioBase = static_cast<float>(std::floor(dayShares / 100));
            // A fund's units as its fundamentals pages state them: up to a thousand million (a market-wide
            // fund's many more), of which the public's and the insurers' (97.5 %) trade and the
            // sponsors' do not.
            if (group.naming == Naming::Fund) {
                const double units = SampleFundUnitsOf(s.code, options.figures) / 10000;
                s.totalShares = static_cast<float>(units);
                s.circulatingShares = static_cast<float>(units * 0.975);
            }
            // A bond's as its pages state them: issued and outstanding, in 10,000 bonds.
            if (group.naming == Naming::GovernmentBond || group.naming == Naming::CorporateBond ||
                group.naming == Naming::Convertible) {
                s.totalShares = static_cast<float>(SampleBondIssued(s, tradeDate_));
                s.circulatingShares = static_cast<float>(SampleBondOutstanding(s, tradeDate_));
            }
            // A repo's amount, the money lent on it in 10,000s of 100 yuan, is its whole: its total
            // and its float are one figure.
            if (group.naming == Naming::Repo) s.totalShares = s.circulatingShares;
            if (group.naming == Naming::Share) sharesOf[group.market].push_back(securities_.size());
            add(std::move(s));
        }
    }

    std::stable_sort(securities_.begin(), securities_.end(), [](const SampleSecurity& a, const SampleSecurity& b) {
        return InnerCodeLess(a.InnerCode(), b.InnerCode());
    });
    // The shares that carried out the share reform float their whole capital.
    std::size_t place = 0;
    for (SampleSecurity& s : securities_)
        if (s.kind == kKindAShare && s.totalShares > 0 && s.prevClose > 0 && place++ < kSampleReformShares &&
            SampleReformCarriedOut(place - 1))
            s.circulatingShares = s.totalShares;
    // The last five listed A shares listed days ago (the fundamentals' newest listings): their float
    // is what their first issue sold, a fifth of the capital, the rest not yet tradable.
    int newest = 0;
    for (auto s = securities_.rbegin(); s != securities_.rend() && newest < 5; ++s)
        if (s->kind == kKindAShare && s->totalShares > 0 && s->prevClose > 0) {
            s->circulatingShares = static_cast<float>(static_cast<long>(s->totalShares * 0.2));
            ++newest;
        }
    for (std::size_t i = 0; i < securities_.size(); ++i)
        byCode_.emplace(std::pair(securities_[i].code, securities_[i].market), i);
}

const SampleSecurity* SampleMarket::Find(std::string_view code, std::uint8_t market) const {
    auto it = byCode_.find(std::pair(std::string(code), market));
    return it == byCode_.end() ? nullptr : &securities_[it->second];
}

CodeTableFile SampleMarket::CodeTable() const {
    CodeTableFile file;
    file.tradeDate = tradeDate_;
    file.secondDate = prevTradeDate_;
    for (const auto& s : securities_) file.items.push_back(s.ToItem());
    return file;
}

bool SampleMarket::WriteCodeTable(const std::filesystem::path& file) const {
    platform::MemoryStream plain;
    if (!CodeTable().Encode(plain.Data())) return false;
    return PackStreamToFile(plain, file, PackLevel::Default);
}

}  // namespace sim
