// The financial statements' files: the six statement records, their body plans and decoders.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fundamentals/core/F10Reader.h"

// A statement (income, balance sheet, cash flow) comes in two generations chosen by the report
// date: pre-2007 for dates up to 20061231, "2007-on" after. Each generation's record holds both
// layouts (general and financial); its layout flag says which one the report uses.
//
// A record is kept as an image of its fixed size, so that the row tables address every value by
// its record offset. The balance sheet and the cash flow store their records in one piece after
// the header; the income statement stores its record in pieces around a list of main-business
// breakdown rows. Each statement's body plan lists those pieces in file order.
namespace f10 {

enum class TStatement : std::uint8_t { Income, BalanceSheet, CashFlow };
enum class TGeneration : std::uint8_t { Pre2007, From2007 };

// Dates up to 20061231 are pre-2007 reports; 20061232 and later 2007-on.
inline constexpr std::uint32_t kFirst2007Date = 20061232;
constexpr TGeneration GenerationOf(std::uint32_t reportDate) {
    return reportDate < kFirst2007Date ? TGeneration::Pre2007 : TGeneration::From2007;
}

// The layout flag: 0 the financial layout, any other value the general one; a cleared record 255.
inline constexpr std::uint8_t kFinancialLayout = 0;
inline constexpr std::uint8_t kClearedLayout = 255;

// A main-business breakdown row of the income statement (both generations, 176 bytes).
struct TStockLRFP_SRFB {
    std::uint8_t Kind = 0;  // 0 by product, 1 by region, 2 by industry
    TTextField<103> Name;
    double Income = 0;  // yuan
    double IncomeShare = 0;  // percent
    double Cost = 0;
    double CostShare = 0;
    double Profit = 0;
    double ProfitShare = 0;
    TTextField<24> Remark;

    static constexpr std::size_t kSize = 176;
    static constexpr auto Fields() {
        using T = TStockLRFP_SRFB;
        return std::tuple{&T::Kind, &T::Name, &T::Income, &T::IncomeShare, &T::Cost,
                          &T::CostShare, &T::Profit, &T::ProfitShare, &T::Remark};
    }
    bool operator==(const TStockLRFP_SRFB&) const = default;
};
VELMORA_RECORD_SIZE(TStockLRFP_SRFB, 176);

// Storage whose new bytes are left for the writer to fill: the decoder writes each byte of a
// record once instead of zeroing the whole image first.
template <typename T>
struct TFillLaterAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TFillLaterAllocator<U>;
    };
    TFillLaterAllocator() = default;
    template <typename U>
    TFillLaterAllocator(const TFillLaterAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct TStatementFiles;
enum class TGeneration : std::uint8_t;

// One statement record of one generation: the fixed image and, for the income statement, its
// breakdown rows. A default record is empty: all zero (layout flag 0, the financial layout).
class TStatementRecord {
public:
    TStatementRecord() = default;
    explicit TStatementRecord(std::size_t size) : image_(size, 0) {}

    // Head: stamp > 0 when a report is present, report date yyyymmdd, layout flag.
    std::int32_t Stamp() const;
    std::uint32_t ReportDate() const;
    std::uint8_t LayoutFlag() const;
    bool IsFinancial() const { return LayoutFlag() == kFinancialLayout; }
    void SetLayoutFlag(std::uint8_t flag);

    // The Double at a record offset (0 outside the image).
    double Value(std::uint32_t offset) const;
    // The note text at a record offset: GBK bytes up to the first zero, at most 1001 bytes.
    std::string Note(std::uint32_t offset) const;

    std::span<const std::uint8_t> Image() const { return image_; }
    std::span<std::uint8_t> Image() { return image_; }
    std::vector<TStockLRFP_SRFB> Breakdown;

    bool operator==(const TStatementRecord&) const = default;

private:
    friend bool LoadStatement(const TStatementFiles& files, TGeneration generation,
                              std::span<const std::uint8_t> content, TStatementRecord& rec);
    std::vector<std::uint8_t, TFillLaterAllocator<std::uint8_t>> image_;
};

inline constexpr std::size_t kNoteSize = 1001;

// One step of a body plan: a run of bytes copied to a record offset, or the UInt16 count of the
// breakdown rows (stored at `RecordOffset`) followed by that many rows.
struct TBodyPiece {
    enum Kind : std::uint8_t { Run, BreakdownRows } What = Run;
    std::uint32_t RecordOffset = 0;
    std::uint32_t Size = 0;  // Run only
};

// What a statement's files are: folder, file class, record kind, the two records' sizes and
// body plans.
struct TStatementFiles {
    TStatement Statement;
    std::string_view Folder;  // below the cache root, a folder per security below it
    std::uint8_t FileClass;
    std::uint8_t RecordKind;
    std::array<std::uint32_t, 2> RecordSize;            // by generation
    std::array<std::span<const TBodyPiece>, 2> Plan;    // by generation
};

// `area`: the folder of the files' area ("Stock"; the convertible bonds' issuers "Debt/ZZ").
const TStatementFiles& StatementFiles(TStatement statement, std::string_view area = "Stock");

// Decodes a report's unpacked content into a fresh record of the generation. When the header is
// short or names another class or kind, the record is left as it was (false). A body that ends
// early leaves the rest of the record zero.
bool LoadStatement(const TStatementFiles& files, TGeneration generation, std::span<const std::uint8_t> content,
                   TStatementRecord& rec);

// An empty record of the generation's size; `cleared` sets the layout flag to 255.
TStatementRecord EmptyStatement(const TStatementFiles& files, TGeneration generation, bool cleared);

}  // namespace f10
