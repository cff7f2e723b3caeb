// Market-information files: news channels, trading and market rankings, boards, new issues, financial rankings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"

// Records of the channel files below "Index" (no folder per security). A date-time is a Double
// counting days since 1899-12-30 with the time of day as the fraction. Texts stay GBK bytes.
namespace f10 {

// ---- Class 81: news channels (kinds 96 file list, 97 titles, 98 article) ---------------------

struct TNewsFileList {  // 260 bytes
    std::int32_t Period = 0;  // read by the list's period type
    TTextField<256> Text;     // not shown
    static constexpr std::size_t kSize = 260;
    F10_FIELDS(TNewsFileList, &TNewsFileList::Period, &TNewsFileList::Text);
};
VELMORA_RECORD_SIZE(TNewsFileList, 260);

struct TNewsFileListData {
    std::uint32_t Stamp = 0;
    std::uint32_t PeriodType = 0;  // 0 dates, 1 weeks, 2 months, 3 quarters, 4 years
    std::vector<TNewsFileList> Periods;  // a UInt32 count
    static constexpr auto Layout() {
        return std::tuple{&TNewsFileListData::Stamp, &TNewsFileListData::PeriodType, List32(&TNewsFileListData::Periods)};
    }
    bool operator==(const TNewsFileListData&) const = default;
};

// How the periods of a file list are shown (UTF-8): type 0 a date yyyymmdd ("2007年04月15日"),
// 1 year * 100 + week ("2007年 第15周"), 2 (and any unknown type) year * 100 + month ("2007年4月"),
// 3 year * 100 + quarter ("2007年 第2季度"), 4 the year ("2007年").
std::string NewsPeriodText(std::uint32_t periodType, std::int32_t period);

struct TTitles {  // 1040 bytes
    std::int32_t ArticleNo = 0;  // the number of "%d_Content.F10"
    TTextField<256> Author;
    TTextField<256> Title;
    TTextField<256> Spare1;
    TTextField<256> Note;
    std::uint32_t Spare2 = 0;
    double DateTime = 0;
    static constexpr std::size_t kSize = 1040;
    F10_FIELDS(TTitles, &TTitles::ArticleNo, &TTitles::Author, &TTitles::Title, &TTitles::Spare1, &TTitles::Note,
               &TTitles::Spare2, &TTitles::DateTime);
};
VELMORA_RECORD_SIZE(TTitles, 1040);

struct TTitlesData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TTitles> Titles;  // a UInt32 count
    static constexpr auto Layout() {
        return std::tuple{&TTitlesData::Stamp, &TTitlesData::Spare, List32(&TTitlesData::Titles)};
    }
    bool operator==(const TTitlesData&) const = default;
};

struct TNewsContentData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::string Html;  // the article; empty: no data
    std::uint64_t Tail = 0;
    static constexpr auto Layout() {
        return std::tuple{&TNewsContentData::Stamp, &TNewsContentData::Spare, Counted32(&TNewsContentData::Html),
                          &TNewsContentData::Tail};
    }
    bool operator==(const TNewsContentData&) const = default;
};

// ---- Class 82, kind 99: trading rankings -----------------------------------------------------

struct TIndexTrade {  // 80 bytes
    std::uint32_t Rank = 0;
    TTextField<7> Code;
    TTextField<21> Name;
    float Change = 0;     // 涨跌幅
    float Amplitude = 0;  // 振幅
    float Turnover = 0;   // 换手率
    float Open = 0;
    std::uint32_t Spare = 0;
    float Close = 0;
    float High = 0;
    float Low = 0;
    double Volume = 0;  // 手
    double Amount = 0;  // 万元
    static constexpr std::size_t kSize = 80;
    F10_FIELDS(TIndexTrade, &TIndexTrade::Rank, &TIndexTrade::Code, &TIndexTrade::Name, &TIndexTrade::Change,
               &TIndexTrade::Amplitude, &TIndexTrade::Turnover, &TIndexTrade::Open, &TIndexTrade::Spare,
               &TIndexTrade::Close, &TIndexTrade::High, &TIndexTrade::Low, &TIndexTrade::Volume, &TIndexTrade::Amount);
};
VELMORA_RECORD_SIZE(TIndexTrade, 80);

// One period's six lists, kept top and bottom side by side per market; the file stores the three
// top lists (沪深, 深市, 沪市) before the three bottom lists.
struct TIndexMarketTrade {
    std::vector<TIndexTrade> TopBoth, BottomBoth, TopShenzhen, BottomShenzhen, TopShanghai, BottomShanghai;
    static constexpr auto Layout() {
        return std::tuple{List16(&TIndexMarketTrade::TopBoth),      List16(&TIndexMarketTrade::TopShenzhen),
                          List16(&TIndexMarketTrade::TopShanghai),  List16(&TIndexMarketTrade::BottomBoth),
                          List16(&TIndexMarketTrade::BottomShenzhen), List16(&TIndexMarketTrade::BottomShanghai)};
    }
    bool operator==(const TIndexMarketTrade&) const = default;
};

struct TIndexTradeData {
    std::int32_t Stamp = 0;  // 0 or less: no data
    double DataDate = 0;     // date-time
    std::array<TIndexMarketTrade, 3> Periods;  // daily, weekly, monthly
    static constexpr auto Layout() {
        return std::tuple{&TIndexTradeData::Stamp, &TIndexTradeData::DataDate, &TIndexTradeData::Periods};
    }
    bool operator==(const TIndexTradeData&) const = default;
};

// ---- Class 83, kind 100: market rankings -----------------------------------------------------

struct TIndexRank {  // 44 bytes
    std::int32_t Rank = 0;  // or the days of a rise (LXSZ) or fall (LXXD) in a row
    TTextField<7> Code;
    TTextField<21> Name;
    float Close = 0;
    float Accumulated = 0;  // %
    float Change = 0;       // 增减幅, %
    static constexpr std::size_t kSize = 44;
    F10_FIELDS(TIndexRank, &TIndexRank::Rank, &TIndexRank::Code, &TIndexRank::Name, &TIndexRank::Close,
               &TIndexRank::Accumulated, &TIndexRank::Change);
};
VELMORA_RECORD_SIZE(TIndexRank, 44);

struct TIndexRankData {
    std::int32_t Stamp = 0;
    double DataDate = 0;  // date-time
    std::vector<TIndexRank> Both, Shenzhen, Shanghai;
    static constexpr auto Layout() {
        return std::tuple{&TIndexRankData::Stamp, &TIndexRankData::DataDate, List16(&TIndexRankData::Both),
                          List16(&TIndexRankData::Shenzhen), List16(&TIndexRankData::Shanghai)};
    }
    bool operator==(const TIndexRankData&) const = default;
};

// ---- Class 84, kind 101: board statistics ----------------------------------------------------

struct TIndexBoard {  // 96 bytes
    TTextField<44> Name;
    std::int32_t Companies = 0;
    double AverageShares = 0;          // 万股
    double AverageTradableShares = 0;  // 万股
    double AverageEarnings = 0;        // 元 per share
    double AverageNetAssets = 0;       // 元 per share
    double AverageRevenue = 0;         // 万元
    double AverageReturnOnEquity = 0;  // %
    static constexpr std::size_t kSize = 96;
    F10_FIELDS(TIndexBoard, &TIndexBoard::Name, &TIndexBoard::Companies, &TIndexBoard::AverageShares,
               &TIndexBoard::AverageTradableShares, &TIndexBoard::AverageEarnings, &TIndexBoard::AverageNetAssets,
               &TIndexBoard::AverageRevenue, &TIndexBoard::AverageReturnOnEquity);
};
VELMORA_RECORD_SIZE(TIndexBoard, 96);

struct TIndexBoardData {
    std::uint32_t Stamp = 0;
    std::uint32_t Spare = 0;
    std::vector<TIndexBoard> Boards;
    static constexpr auto Layout() {
        return std::tuple{&TIndexBoardData::Stamp, &TIndexBoardData::Spare, List16(&TIndexBoardData::Boards)};
    }
    bool operator==(const TIndexBoardData&) const = default;
};

// ---- Class 85, kind 102: new issues and listings ---------------------------------------------

struct TIndexNewStock {  // 48 bytes
    std::int32_t ListingDate = 0;
    TTextField<21> Name;
    TTextField<7> Code;
    double Shares = 0;  // 万股
    double Price = 0;   // 元
    static constexpr std::size_t kSize = 48;
    F10_FIELDS(TIndexNewStock, &TIndexNewStock::ListingDate, &TIndexNewStock::Name, &TIndexNewStock::Code,
               &TIndexNewStock::Shares, &TIndexNewStock::Price);
};
VELMORA_RECORD_SIZE(TIndexNewStock, 48);

struct TIndexNewStockData {
    std::int32_t Stamp = 0;
    double EndDate = 0;  // date-time: the end of the three months covered
    std::vector<TIndexNewStock> Stocks;
    static constexpr auto Layout() {
        return std::tuple{&TIndexNewStockData::Stamp, &TIndexNewStockData::EndDate, List16(&TIndexNewStockData::Stocks)};
    }
    bool operator==(const TIndexNewStockData&) const = default;
};

// ---- Class 89, kind 106: financial rankings --------------------------------------------------

struct TIndexFinanceRank {  // 96 bytes
    TTextField<7> Code;
    TTextField<25> Name;
    // Indicators 1-8: 每股收益增长率, 每股净资产增长率, 净资产收益率, 净资产收益率增长率,
    // 主营业务收入增长率, 主营利润增长率, 净利润增长率, 股东权益增长率 (%).
    std::array<double, 8> Indicators{};
    static constexpr std::size_t kSize = 96;
    F10_FIELDS(TIndexFinanceRank, &TIndexFinanceRank::Code, &TIndexFinanceRank::Name, &TIndexFinanceRank::Indicators);
};
VELMORA_RECORD_SIZE(TIndexFinanceRank, 96);

struct TIndexFinanceRankData {
    std::int32_t Stamp = 0;  // 0 or less: no data
    std::uint32_t Spare = 0;
    // List k of a market is ranked by indicator k + 1; the file's lists 1-8 are Shenzhen's, 9-16 Shanghai's.
    std::array<std::vector<TIndexFinanceRank>, 8> Shenzhen, Shanghai;
    static constexpr auto Layout() {
        return std::tuple{&TIndexFinanceRankData::Stamp, &TIndexFinanceRankData::Spare,
                          List32(&TIndexFinanceRankData::Shenzhen), List32(&TIndexFinanceRankData::Shanghai)};
    }
    bool operator==(const TIndexFinanceRankData&) const = default;
};

// ---- Decoder classes -------------------------------------------------------------------------

struct TIndexNewsFile {
    static constexpr auto LoadFileList = &LoadBody<81, 96, TNewsFileListData>;
    static constexpr auto LoadTitles = &LoadBody<81, 97, TTitlesData>;
    static constexpr auto LoadContent = &LoadBody<81, 98, TNewsContentData>;
    static constexpr auto ClearFileList = &ClearRecord<TNewsFileListData>;
    static constexpr auto ClearTitles = &ClearRecord<TTitlesData>;
    static constexpr auto ClearContent = &ClearRecord<TNewsContentData>;
};
struct TIndexTradeFile : TBodyFile<82, 99, TIndexTradeData> {};
struct TIndexRankFile : TBodyFile<83, 100, TIndexRankData> {};
struct TIndexBoardFile : TBodyFile<84, 101, TIndexBoardData>, TDatedFile {};
struct TIndexNewStockFile : TBodyFile<85, 102, TIndexNewStockData> {};
struct TIndexFinanceRankFile : TBodyFile<89, 106, TIndexFinanceRankData>, TDatedFile {};

}  // namespace f10
