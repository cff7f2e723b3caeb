// Share-reform files: reforms carried out and not yet, comparison within a board, related holdings,
// plans by month.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fundamentals/core/F10File.h"
#include "fundamentals/core/F10Reader.h"

// Whole-market files below "Index" (no folder per security). Short texts keep their field form;
// long texts (a signed 32-bit or an unsigned 16-bit length, then the bytes) become strings: a
// negative length is an empty text, one beyond the file's end the bytes that remain. A row cut
// short by the file's end keeps what it holds and zeros after it; nothing is read past the end.
// Every loader empties its record first, so a file of another class or kind leaves it empty.
namespace f10 {

// "YJSS.F10" (class 91, kind 108): reforms carried out.
struct TIndexDataYSS {
    TTextField<11> Code;
    TTextField<21> Name;
    std::string Summary;       // 方案简介
    std::int32_t Date = 0;     // 实施日期
    float Consideration = 0;   // 实际对价股数, per 10 circulating shares
    std::string Commitment;    // 非流通股东承诺
    float PrevClose = 0;       // 昨收价
    bool operator==(const TIndexDataYSS&) const = default;
};
struct TIndexDataYSSData {
    std::uint32_t Stamp = 0;
    std::vector<TIndexDataYSS> Rows;
    bool operator==(const TIndexDataYSSData&) const = default;
};

// "WSS.F10" (92, 109): reforms not yet carried out.
struct TIndexDataWSS {
    TTextField<11> Code;
    TTextField<21> Name;
    std::string Summary;
    std::string Commitment;
    std::int32_t ResumeDate = 0;    // 最晚复盘日期
    std::int32_t RegisterDate = 0;  // 股权登记日
    std::int32_t VoteDate = 0;      // 网络投票起始日
    std::int32_t MeetingDate = 0;   // 股东会议召开日
    float SuspendPrice = 0;         // 停盘价
    bool operator==(const TIndexDataWSS&) const = default;
};
struct TIndexDataWSSData {
    std::uint32_t Stamp = 0;
    std::vector<TIndexDataWSS> Rows;
    bool operator==(const TIndexDataWSSData&) const = default;
};

// "QLTTYBK.F10" (93, 110): reforms compared within a board. A row is stored name first; here the
// code comes first as in the other rows.
struct TIndexDataTYBK {
    TTextField<11> Code;
    TTextField<21> Name;
    std::string Summary;
    float Consideration = 0;  // 实际对价数
    float PE = 0;             // 市盈率
    float PB = 0;             // 市净率
    float RatioBefore = 0;    // 股改前流通股比例
    float RatioAfter = 0;     // 股改后可流通股比例
    float PrevClose = 0;      // 昨收盘
    bool operator==(const TIndexDataTYBK&) const = default;
};
// A security's membership of a board (62 bytes).
struct TIndexTYBKMember {
    TTextField<11> Code;
    TTextField<51> Board;
    static constexpr std::size_t kSize = 62;
    static constexpr auto Fields() { return std::tuple{&TIndexTYBKMember::Code, &TIndexTYBKMember::Board}; }
    bool operator==(const TIndexTYBKMember&) const = default;
};
VELMORA_RECORD_SIZE(TIndexTYBKMember, 62);

enum TReformBoard : std::size_t { rbIndustry, rbRegion, rbConcept, rbMainForce, rbCount };

struct TIndexDataTYBKData {
    std::uint32_t Stamp = 0;
    std::vector<TIndexDataTYBK> Rows;
    std::vector<TIndexTYBKMember> Members;
    // The board names of the four filters: industries, regions, concepts, main-force boards.
    std::array<std::vector<TTextField<51>>, rbCount> Boards;
    bool operator==(const TIndexDataTYBKData&) const = default;
};

// "GGGL.F10" (94, 111): stocks related through holdings (144 bytes a row).
struct TIndexDataGGGL {
    TTextField<11> Code;
    TTextField<21> Name;
    TTextField<104> Holder;   // 股东名称
    float Ratio = 0;          // 持股比例, percent
    std::uint32_t Shares = 0; // 持股数
    static constexpr std::size_t kSize = 144;
    static constexpr auto Fields() {
        return std::tuple{&TIndexDataGGGL::Code, &TIndexDataGGGL::Name, &TIndexDataGGGL::Holder, &TIndexDataGGGL::Ratio,
                          &TIndexDataGGGL::Shares};
    }
    bool operator==(const TIndexDataGGGL&) const = default;
};
VELMORA_RECORD_SIZE(TIndexDataGGGL, 144);
struct TIndexDataGGGLData {
    std::uint32_t Stamp = 0;
    std::vector<TIndexDataGGGL> Rows;
    bool operator==(const TIndexDataGGGLData&) const = default;
};

// "GGFA_<yyyymm>.F10" (96, 113): the plans of a month; "GGFAList.F10" (96, 0) lists the months.
struct TIndexGGFA {
    TTextField<11> Code;
    TTextField<13> Name;
    TTextField<101> Method;  // 对价方式
    std::string Plan;        // 对价方案, UInt16 length
    bool operator==(const TIndexGGFA&) const = default;
};
struct TIndexGGFAData {
    std::uint32_t Stamp = 0;
    std::uint32_t Word2 = 0;
    std::vector<TIndexGGFA> Rows;
    bool operator==(const TIndexGGFAData&) const = default;
};

void LoadYJSS(std::span<const std::uint8_t> content, TIndexDataYSSData& rec);
void LoadWSS(std::span<const std::uint8_t> content, TIndexDataWSSData& rec);
void LoadTYBK(std::span<const std::uint8_t> content, TIndexDataTYBKData& rec);
void LoadGGGL(std::span<const std::uint8_t> content, TIndexDataGGGLData& rec);
void LoadGGFA(std::span<const std::uint8_t> content, TIndexGGFAData& rec);

template <typename Record>
void ClearReform(Record& rec) {
    rec = Record{};
}

struct TIndexYJSSFile {
    using TRecord = TIndexDataYSSData;
    static constexpr std::uint8_t kClass = 91, kKind = 108;
    static constexpr auto LoadFromStream = &LoadYJSS;
    static constexpr auto Clear = &ClearReform<TIndexDataYSSData>;
};
struct TIndexWSSFile {
    using TRecord = TIndexDataWSSData;
    static constexpr std::uint8_t kClass = 92, kKind = 109;
    static constexpr auto LoadFromStream = &LoadWSS;
    static constexpr auto Clear = &ClearReform<TIndexDataWSSData>;
};
struct TIndexTYBKFile {
    using TRecord = TIndexDataTYBKData;
    static constexpr std::uint8_t kClass = 93, kKind = 110;
    static constexpr auto LoadFromStream = &LoadTYBK;
    static constexpr auto Clear = &ClearReform<TIndexDataTYBKData>;
};
struct TIndexGGGLFile {
    using TRecord = TIndexDataGGGLData;
    static constexpr std::uint8_t kClass = 94, kKind = 111;
    static constexpr auto LoadFromStream = &LoadGGGL;
    static constexpr auto Clear = &ClearReform<TIndexDataGGGLData>;
};
struct TIndexGGFAFile {
    using TRecord = TIndexGGFAData;
    static constexpr std::uint8_t kClass = 96, kKind = 113;
    static constexpr auto LoadFromStream = &LoadGGFA;
    static constexpr auto Clear = &ClearReform<TIndexGGFAData>;
    static constexpr auto LoadDateList = &f10::LoadDateList;
};

}  // namespace f10
