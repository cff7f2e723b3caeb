// Decoders and modules of the company profile, senior managers, dividends and results files.
#include "fundamentals/core/decoders/StockPageFiles.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace f10 {
namespace {

// A text kept up to its first zero byte.
std::string UpToZero(std::string text) {
    // Only the first zero matters: whatever follows it is dropped, and a text without one is
    // returned unchanged.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace

// Folder names built from an area live as long as the process, as the module rows' texts must.
std::string_view AreaFolder(std::string_view area, std::string_view module) {
    static std::mutex mutex;
    // Set elements stay in place on insertion and none is erased, so views of them remain valid.
    static std::set<std::string, std::less<>> folders;
    std::string folder = std::string(area) + "/" + std::string(module);
    std::lock_guard lock(mutex);
    // For a folder already known, `insert` returns the existing element, so repeated calls yield a
    // view of the same stored text.
    return *folders.insert(std::move(folder)).first;
}

void LoadStockGSGK(std::span<const std::uint8_t> content, TStockGSGKData& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(16, 24)) return;
    rec.Stamp = in.I32();
    // Files before version (1, 5) carry only the first 1139 bytes of the identity block.
    const TF10FileHeader& header = in.Header();
    const bool oldBlock = header.Version <= 1 && header.MinorVersion <= 4;
    if (oldBlock) {
        // The zeroed full-size block lets the old form go through the same field decoder. The cut
        // at 1139 falls four bytes into `HomePages`, so the rest of that field and the three after
        // it come out zero.
        std::array<std::uint8_t, TProfileIdentity::kSize> block{};
        // Only the old size is taken from `in`, which leaves it at `FirstIssue`; reading 1344
        // bytes here would swallow the start of that block.
        const auto part = in.Read<std::array<std::uint8_t, TProfileIdentity::kOldSize>>();
        std::copy(part.begin(), part.end(), block.begin());
        TF10Reader blockReader(block);
        blockReader.Read(rec.Identity);
    } else {
        in.Read(rec.Identity);
    }
    in.Read(rec.FirstIssue);
    in.Read(rec.Figures);
    rec.Shareholders = in.I32();
    // Each text's position depends on the lengths before it, so all thirteen are read in order,
    // including those without a name in `Text`.
    for (std::string& text : rec.Texts) text = UpToZero(in.CountedText32());
}

std::string TStockGGRYInfo::ResumeText() const {
    // A resume that fills all 2001 bytes has no zero; `find` then returns the end and the whole
    // array is the text.
    const auto end = std::find(Resume.begin(), Resume.end(), std::uint8_t{0});
    return std::string(Resume.begin(), end);
}

void LoadStockGGRY(std::span<const std::uint8_t> content, TStockGGRYRec& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(2, 6)) return;
    rec.Stamp = in.I32();
    // This date sits between the stamp and the rows and must be read for the list to start at the
    // right place.
    rec.AsOf = in.I32();
    rec.Rows = in.List16<TStockGGRYInfo>();
}

void LoadStockFHSP(std::span<const std::uint8_t> content, TStockFHSPData& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(17, 25)) return;
    rec.Stamp = in.I32();
    rec.Dividends = in.List16<TStockFHSPBonus>();
    rec.Rights = in.List16<TStockFHSP_PG>();
    rec.Additional = in.List16<TStockFHSP_ZF>();
    // A text longer than the bytes left keeps what is there (the count is bounded the same way).
    const std::uint16_t schemes = in.U16();
    // The end test keeps an overstated count from adding empty entries.
    for (std::uint16_t i = 0; i < schemes && in.Ok() && !in.AtEnd(); ++i) {
        TStockFHSPByYear entry;
        entry.Year = in.I32();
        // An entry whose year cannot be read is dropped, whereas one with a cut text is kept.
        if (!in.Ok()) break;
        entry.Text = UpToZero(in.CountedText32());
        rec.Schemes.push_back(std::move(entry));
    }
}

void LoadStockYJZK(std::span<const std::uint8_t> content, TStockYJZKData& rec) {
    TF10Reader in(content);
    if (!in.OpenBody(5, 12)) return;
    rec.Stamp = in.I32();
    rec.Rows = in.List16<TStockYJZK>();
}

TModuleFiles ProfileFiles() {
    // Class and kind repeat the numbers `LoadStockGSGK` passes to `OpenBody`; change both
    // together, or the decoder turns the files away. The same holds for the three modules below.
    return TModuleFiles{.Folder = "Stock/GSGK", .FileClass = 16, .DataKind = 24, .DataFile = "%s_General.F10"};
}
TModuleFiles ManagersFiles(std::string_view area) {
    // The area "Debt/ZZ" gives "Debt/ZZ/GGRY"; class, kind and file name pattern do not depend on
    // the area.
    return TModuleFiles{.Folder = AreaFolder(area, "GGRY"), .FileClass = 2, .DataKind = 6, .DataFile = "%s_Manager.F10"};
}
TModuleFiles DividendsFiles(std::string_view area) {
    return TModuleFiles{.Folder = AreaFolder(area, "FHSP"), .FileClass = 17, .DataKind = 25, .DataFile = "%s_Bonus.F10"};
}
TModuleFiles ResultsFiles(std::string_view area) {
    return TModuleFiles{.Folder = AreaFolder(area, "YJZK"), .FileClass = 5, .DataKind = 12, .DataFile = "%s_Profits.F10"};
}

TF10ItemPtr<TProfileItem> NewProfileItem() {
    // The item pairs the file description with a decoder and a test for data. For the profile that
    // test is a stamp above 0.
    return MakeItem<TProfileItem>(ProfileFiles(), TRecordDecoder<TStockGSGKData>{&LoadStockGSGK, &StockGSGKHasData});
}
TF10ItemPtr<TManagersItem> NewManagersItem(std::string_view area) {
    // Here the test looks at the rows, not the stamp: a file with a valid stamp but no managers
    // counts as having no data.
    return MakeItem<TManagersItem>(ManagersFiles(area), TRecordDecoder<TStockGGRYRec>{&LoadStockGGRY, &StockGGRYHasData});
}
TF10ItemPtr<TDividendsItem> NewDividendsItem(std::string_view area) {
    // Dividends go by the stamp again, so a report whose lists are all empty still counts as data.
    return MakeItem<TDividendsItem>(DividendsFiles(area),
                                    TRecordDecoder<TStockFHSPData>{&LoadStockFHSP, &StockFHSPHasData});
}
TF10ItemPtr<TResultsItem> NewResultsItem(std::string_view area) {
    // Like the managers, results count as data only when there is at least one row.
    return MakeItem<TResultsItem>(ResultsFiles(area), TRecordDecoder<TStockYJZKData>{&LoadStockYJZK, &StockYJZKHasData});
}

}  // namespace f10
