// Every body decoder against the simulator's files: read whole, another class or kind, cut short, cleared.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "fundamentals/core/F10Classes.h"
#include "fundamentals/core/decoders/BondFiles.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals_core/F10Fixtures.h"
#include "tools/sim/http/SampleF10Files.h"

using namespace f10;
using f10test::Bytes;

namespace {

// What a decoder leaves in a record that held data when the file is not one of its own.
enum class Other { Untouched, Emptied, EmptiedByWholeHeader };

// The record type differs from decoder to decoder, so it is hidden inside check. That lets one
// plain array hold all the cases and one loop run them.
struct DecoderCase {
    const char* name;
    int fileClass;
    int kind;
    // The three values differ in when old data is dropped. Untouched keeps it for both a foreign
    // file and a short header, Emptied clears it for both, and EmptiedByWholeHeader clears it for
    // a foreign file but keeps it when the header is incomplete.
    Other other;
    std::function<void(const Bytes& sample, Other other)> check;
};

// The prefixes a cut-short file is tried at: every length near the start, then evenly spaced.
std::vector<std::size_t> CutLengths(std::size_t size) {
    std::vector<std::size_t> lengths;
    // The step is 1 up to length 80 and then size / 300, but at least 1. A file of 6000 bytes is
    // cut at 0 to 79, then at 80, 100, 120 and so on. Without the lower bound of 1, a file under
    // 300 bytes would give a step of 0 and the loop would not end.
    for (std::size_t n = 0; n < size; n += n < 80 ? 1 : std::max<std::size_t>(1, size / 300)) lengths.push_back(n);
    // The loop can step over the cut that lacks just the last byte, so it is added here; for small
    // files it then appears twice, which does no harm. The size must not be 0, or the subtraction
    // wraps around.
    lengths.push_back(size - 1);
    return lengths;
}

// The content is taken by value, so the caller's sample stays intact for the next check. The index
// must lie inside the content.
Bytes WithHeaderByte(Bytes content, std::size_t index, std::uint8_t value) {
    content[index] = value;
    return content;
}

// Record is deduced from both function pointers, so a loader paired with the clearer of another
// record type does not compile. The lambda keeps copies of the pointers and numbers and can
// outlive this call.
template <typename Record>
DecoderCase Case(const char* name, int fileClass, int kind, void (*load)(std::span<const std::uint8_t>, Record&),
                 void (*clear)(Record&), Other other = Other::Untouched) {
    return {name, fileClass, kind, other, [load, clear, fileClass, kind](const Bytes& sample, Other other) {
                // The simulator's file, written from the layout tables apart from the decoders,
                // is read to its last byte and not beyond.
                TF10Reader in(sample);
                // A failed ASSERT returns from this lambda only, so the remaining checks of this
                // case are skipped while the test goes on to the next case.
                ASSERT_TRUE(in.OpenBody(static_cast<std::uint8_t>(fileClass), static_cast<std::uint8_t>(kind)));
                Record walked{};
                // The record type selects the layout that is read here. Walking it directly gives
                // access to the reader's position afterwards, which the loader does not expose.
                ReadBody(in, walked);
                // The two checks catch opposite errors: a layout longer than the file fails Ok,
                // and one shorter than the file leaves bytes behind and fails AtEnd.
                EXPECT_TRUE(in.Ok()) << "the layout reads past the end of the file";
                EXPECT_TRUE(in.AtEnd()) << in.Remaining() << " bytes of the file left unread";

                Record decoded{};
                load(sample, decoded);
                EXPECT_EQ(decoded, walked);
                // Without this, a sample of nothing but zeros and empty lists would let the
                // comparison above and the clearing checks below pass without proving anything.
                EXPECT_NE(decoded, Record{}) << "the sample file decodes to an empty record";

                // A file of another class, of another kind, or with a header cut short.
                const Record empty{};
                // Byte 9 of the header holds the class and byte 10 the kind. For the case with
                // class 10 and kind 17, the first file claims class 11 and the second claims kind
                // 18, which is the kind of the content decoder, so a loader must check both bytes.
                const Bytes others[] = {WithHeaderByte(sample, 9, static_cast<std::uint8_t>(fileClass + 1)),
                                        WithHeaderByte(sample, 10, static_cast<std::uint8_t>(kind + 1))};
                for (const Bytes& file : others) {
                    // Each try starts from a full record, because with an empty one keeping the
                    // data and clearing it would look the same.
                    Record held = decoded;
                    load(file, held);
                    EXPECT_EQ(held, other == Other::Untouched ? decoded : empty) << "file of another class or kind";
                }
                // Ten bytes take in the class at index 9 but stop just before the kind at index
                // 10, so the file cannot be identified. Only decoders marked Emptied clear the
                // record at this point.
                Record held = decoded;
                load(std::span(sample).first(10), held);
                EXPECT_EQ(held, other == Other::Emptied ? empty : decoded) << "header cut short";

                // A body cut short: what was read is kept, the rest is zero, nothing of the record's
                // earlier contents remains.
                for (std::size_t length : CutLengths(sample.size())) {
                    const auto part = std::span(sample).first(length);
                    Record fresh{};
                    load(part, fresh);
                    // The same cut file is loaded into a blank record and into a full one. If they
                    // end up equal, nothing of the old contents has leaked through, whatever the
                    // cut left readable.
                    Record reused = decoded;
                    load(part, reused);
                    // Below the header size, a decoder not marked Emptied keeps the old record.
                    // The reused record then still holds data while the fresh one is blank, so
                    // comparing them would fail for a decoder that behaves as declared.
                    if (length >= TF10FileHeader::kSize || other == Other::Emptied) {
                        EXPECT_EQ(reused, fresh) << "cut at " << length;
                    }
                }

                // The clearer frees every list and text and zeroes the record.
                Record cleared = decoded;
                clear(cleared);
                EXPECT_EQ(cleared, empty);
            }};
}

// Class and kind must match what the loader accepts, since they also choose the sample file it is
// given. Rows without a last argument expect Untouched. Building the array only stores functions;
// no sample is made or decoded until a test runs.
const DecoderCase kCases[] = {
    // Documents and holders.
    Case("TStockGSWDFile::LoadTitles", 10, 17, TStockGSWDFile::LoadTitles, TStockGSWDFile::ClearTitles,
         Other::EmptiedByWholeHeader),
    Case("TStockGSWDFile::LoadContent", 10, 18, TStockGSWDFile::LoadContent, TStockGSWDFile::ClearContent, Other::Emptied),
    Case("TDebt_ZQGGFile::LoadTitles", 44, 57, TDebt_ZQGGFile::LoadTitles, TDebt_ZQGGFile::ClearTitles,
         Other::EmptiedByWholeHeader),
    Case("TDebt_ZQGGFile::LoadContent", 44, 58, TDebt_ZQGGFile::LoadContent, TDebt_ZQGGFile::ClearContent, Other::Emptied),
    Case("TFundSCFXFile::LoadContent", 40, 52, TFundSCFXFile::LoadContent, TFundSCFXFile::ClearContent, Other::Emptied),
    Case("TFundJJKMFile::LoadContent", 41, 54, TFundJJKMFile::LoadContent, TFundJJKMFile::ClearContent, Other::Emptied),
    Case("TStockSDGDFile::LoadLast12HolderNum", 0, 1, TStockSDGDFile::LoadLast12HolderNum,
         TStockSDGDFile::ClearLast12HolderNum, Other::Emptied),
    Case("TStockSDGDFile::LoadTop10Holders", 0, 2, TStockSDGDFile::LoadTop10Holders, TStockSDGDFile::ClearTop10Holders,
         Other::Emptied),
    Case("TStockSDGDFile::LoadNewChangeHolders", 0, 3, TStockSDGDFile::LoadNewChangeHolders,
         TStockSDGDFile::ClearNewChangeHolders, Other::Emptied),
    Case("TStockLTGDFile::LoadLast12HolderNum", 3, 7, TStockLTGDFile::LoadLast12HolderNum,
         TStockLTGDFile::ClearLast12HolderNum, Other::Emptied),
    Case("TStockLTGDFile::LoadTop10Holders", 3, 8, TStockLTGDFile::LoadTop10Holders, TStockLTGDFile::ClearTop10Holders,
         Other::Emptied),
    Case("TStockLTGDFile::LoadNewChangeHolders", 3, 9, TStockLTGDFile::LoadNewChangeHolders,
         TStockLTGDFile::ClearNewChangeHolders, Other::Emptied),
    Case("TFundSDCYFile::LoadTop10Holders", 38, 48, TFundSDCYFile::LoadTop10Holders, TFundSDCYFile::ClearTop10Holders),
    Case("TFundSDCYFile::LoadNewChangeHolders", 38, 49, TFundSDCYFile::LoadNewChangeHolders,
         TFundSDCYFile::ClearNewChangeHolders),
    Case("TDEBT_ZZ_SDCYFile::LoadTop10Holders", 70, 84, TDEBT_ZZ_SDCYFile::LoadTop10Holders,
         TDEBT_ZZ_SDCYFile::ClearTop10Holders),
    // Stock report pages (the equity changes decoder is tried on its own fixtures).
    Case("TStockYJYGFile", 8, 15, TStockYJYGFile::LoadFromStream, TStockYJYGFile::Clear),
    Case("TStockGLJYFile", 9, 16, TStockGLJYFile::LoadFromStream, TStockGLJYFile::Clear),
    Case("TStockCHMXFile", 11, 19, TStockCHMXFile::LoadFromStream, TStockCHMXFile::Clear, Other::Emptied),
    Case("TStockJZZBFile", 12, 20, TStockJZZBFile::LoadFromStream, TStockJZZBFile::Clear),
    Case("TStockZLFXFile", 14, 22, TStockZLFXFile::LoadFromStream, TStockZLFXFile::Clear),
    Case("TStockCWZBFile", 15, 23, TStockCWZBFile::LoadFromStream, TStockCWZBFile::Clear),
    // Funds.
    Case("TFundTZMXFile", 22, 30, TFundTZMXFile::LoadFromStream, TFundTZMXFile::Clear),
    Case("TFundJJJZFile::LoadTrend", 23, 31, TFundJJJZFile::LoadTrend, TFundJJJZFile::ClearTrend),
    Case("TFundJJJZFile::LoadList", 23, 32, TFundJJJZFile::LoadList, TFundJJJZFile::ClearList),
    Case("TFundSTSLFile::LoadTrend", 24, 33, TFundSTSLFile::LoadTrend, TFundSTSLFile::ClearTrend),
    Case("TFundSTSLFile::LoadList", 24, 34, TFundSTSLFile::LoadList, TFundSTSLFile::ClearList),
    Case("TFundHYTZFile", 25, 35, TFundHYTZFile::LoadFromStream, TFundHYTZFile::Clear),
    Case("TFundZCFZFile", 26, 36, TFundZCFZFile::LoadFromStream, TFundZCFZFile::Clear),
    Case("TFundLRFPFile", 27, 37, TFundLRFPFile::LoadFromStream, TFundLRFPFile::Clear),
    Case("TFundCPTJFile", 28, 38, TFundCPTJFile::LoadFromStream, TFundCPTJFile::Clear),
    Case("TFundFEJGFile", 29, 39, TFundFEJGFile::LoadFromStream, TFundFEJGFile::Clear),
    Case("TFundFHSPFile", 30, 40, TFundFHSPFile::LoadFromStream, TFundFHSPFile::Clear),
    Case("TFundCWZBFile", 31, 41, TFundCWZBFile::LoadFromStream, TFundCWZBFile::Clear),
    Case("TFundFQRFile", 32, 42, TFundFQRFile::LoadFromStream, TFundFQRFile::Clear),
    Case("TFundTGRFile", 33, 43, TFundTGRFile::LoadFromStream, TFundTGRFile::Clear),
    Case("TFundGLRFile", 34, 44, TFundGLRFile::LoadFromStream, TFundGLRFile::Clear),
    Case("TFundJJJLFile", 35, 45, TFundJJJLFile::LoadFromStream, TFundJJJLFile::Clear),
    Case("TFundCCTZFile", 36, 46, TFundCCTZFile::LoadFromStream, TFundCCTZFile::Clear),
    Case("TFundZCTZFile", 37, 47, TFundZCTZFile::LoadFromStream, TFundZCTZFile::Clear),
    Case("TFundGSYJFile", 39, 50, TFundGSYJFile::LoadFromStream, TFundGSYJFile::Clear),
    Case("TFundSCFXFile::LoadInfo", 40, 51, TFundSCFXFile::LoadInfo, TFundSCFXFile::Clear),
    Case("TFundJJKMFile::LoadInfo", 41, 53, TFundJJKMFile::LoadInfo, TFundJJKMFile::Clear),
    Case("TFundGSCCFile", 42, 55, TFundGSCCFile::LoadFromStream, TFundGSCCFile::Clear),
    Case("TFundJJGKFile", 43, 56, TFundJJGKFile::LoadFromStream, TFundJJGKFile::Clear),
    // Bonds, repurchase, convertible bonds.
    Case("TDebt_GZ_GKXXFile", 45, 59, TDebt_GZ_GKXXFile::LoadFromStream, TDebt_GZ_GKXXFile::Clear),
    Case("TDEBT_GZ_ZQFXFile", 46, 60, TDEBT_GZ_ZQFXFile::LoadFromStream, TDEBT_GZ_ZQFXFile::Clear, Other::Emptied),
    Case("TDebt_GZ_FXZLFile", 47, 61, TDebt_GZ_FXZLFile::LoadFromStream, TDebt_GZ_FXZLFile::Clear),
    Case("TDebt_GZ_TFXRFile", 48, 62, TDebt_GZ_TFXRFile::LoadFromStream, TDebt_GZ_TFXRFile::Clear),
    Case("TDebt_GZ_XJQXFile", 49, 63, TDebt_GZ_XJQXFile::LoadFromStream, TDebt_GZ_XJQXFile::Clear),
    Case("TDebt_GZ_XTFXFile", 51, 65, TDebt_GZ_XTFXFile::LoadFromStream, TDebt_GZ_XTFXFile::Clear),
    Case("TDEBT_QZ_ZQFXFile", 52, 66, TDEBT_QZ_ZQFXFile::LoadFromStream, TDEBT_QZ_ZQFXFile::Clear, Other::Emptied),
    Case("TDebt_QZ_GKXXFile", 53, 67, TDebt_QZ_GKXXFile::LoadFromStream, TDebt_QZ_GKXXFile::Clear),
    Case("TDebt_QZ_FXZLFile", 55, 69, TDebt_QZ_FXZLFile::LoadFromStream, TDebt_QZ_FXZLFile::Clear),
    Case("TDebt_QZ_TFXRFile", 57, 71, TDebt_QZ_TFXRFile::LoadFromStream, TDebt_QZ_TFXRFile::Clear),
    Case("TDebt_QZ_XJQXFile", 58, 72, TDebt_QZ_XJQXFile::LoadFromStream, TDebt_QZ_XJQXFile::Clear),
    Case("TDebt_QZ_XTFXFile", 59, 73, TDebt_QZ_XTFXFile::LoadFromStream, TDebt_QZ_XTFXFile::Clear),
    Case("TDebt_HG_HGGKFile", 60, 74, TDebt_HG_HGGKFile::LoadFromStream, TDebt_HG_HGGKFile::Clear),
    Case("TDebt_HG_HGGZFile", 61, 75, TDebt_HG_HGGZFile::LoadFromStream, TDebt_HG_HGGZFile::Clear),
    Case("TDebt_HG_HGGNFile", 62, 76, TDebt_HG_HGGNFile::LoadFromStream, TDebt_HG_HGGNFile::Clear),
    Case("TDebt_HG_HGPZFile", 63, 77, TDebt_HG_HGPZFile::LoadFromStream, TDebt_HG_HGPZFile::Clear),
    Case("TDebt_ZZ_JBZLFile", 64, 78, TDebt_ZZ_JBZLFile::LoadFromStream, TDebt_ZZ_JBZLFile::Clear),
    Case("TDEBT_ZZ_ZQFXFile", 65, 79, TDEBT_ZZ_ZQFXFile::LoadFromStream, TDEBT_ZZ_ZQFXFile::Clear, Other::Emptied),
    Case("TDebt_ZZ_FXZLFile", 66, 80, TDebt_ZZ_FXZLFile::LoadFromStream, TDebt_ZZ_FXZLFile::Clear),
    Case("TDebt_ZZ_ZQGKFile", 67, 81, TDebt_ZZ_ZQGKFile::LoadFromStream, TDebt_ZZ_ZQGKFile::Clear),
    Case("TDebt_ZZ_ZGTKFile", 68, 82, TDebt_ZZ_ZGTKFile::LoadFromStream, TDebt_ZZ_ZGTKFile::Clear),
    Case("TDebt_ZZ_FEBDFile", 69, 83, TDebt_ZZ_FEBDFile::LoadFromStream, TDebt_ZZ_FEBDFile::Clear),
    // Market information.
    Case("TIndexNewsFile::LoadFileList", 81, 96, TIndexNewsFile::LoadFileList, TIndexNewsFile::ClearFileList),
    Case("TIndexNewsFile::LoadTitles", 81, 97, TIndexNewsFile::LoadTitles, TIndexNewsFile::ClearTitles),
    Case("TIndexNewsFile::LoadContent", 81, 98, TIndexNewsFile::LoadContent, TIndexNewsFile::ClearContent),
    Case("TIndexTradeFile", 82, 99, TIndexTradeFile::LoadFromStream, TIndexTradeFile::Clear),
    Case("TIndexRankFile", 83, 100, TIndexRankFile::LoadFromStream, TIndexRankFile::Clear),
    Case("TIndexBoardFile", 84, 101, TIndexBoardFile::LoadFromStream, TIndexBoardFile::Clear),
    Case("TIndexNewStockFile", 85, 102, TIndexNewStockFile::LoadFromStream, TIndexNewStockFile::Clear),
    Case("TIndexFinanceRankFile", 89, 106, TIndexFinanceRankFile::LoadFromStream, TIndexFinanceRankFile::Clear),
};

// The sample market is built on the first call and then shared, so all cases draw their files from
// the same data and the cost is paid once. Being local to the function, it does not depend on the
// order in which globals are initialised.
const sim::SampleMarket& Market() {
    static const sim::SampleMarket market;
    return market;
}

}  // namespace

// One sample is made for each row and handed to that row's check, which does all the comparing.
// The trace adds the decoder's name, as the failure lines inside the shared lambda are the same
// for all decoders.
TEST(F10Decoders, EveryDecoderReadsItsFileWholeAndNothingElse) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.check(sim::SampleF10Content(Market(), static_cast<std::uint8_t>(c.fileClass), static_cast<std::uint8_t>(c.kind)),
                c.other);
    }
}

// This guards the case table itself: a record kind added to the file table in one of the chosen
// classes fails here until it gets a row in kCases. The reverse is not checked, so a row whose
// kind is absent from the file table goes unnoticed here.
TEST(F10Decoders, EveryBodyKindOfTheFileTableHasADecoder) {
    // Every record kind of the document, holder, fund, bond and market-information classes.
    std::set<std::pair<int, int>> covered;
    // Class and kind are kept as a pair because one class can hold several kinds: class 0 has rows
    // for kinds 1, 2 and 3, and each must be found separately.
    for (const auto& c : kCases) covered.insert({c.fileClass, c.kind});
    for (const auto& file : F10KindFiles()) {
        const int fileClass = file.FileClass;
        // Classes outside this choice are passed over even where kCases has rows for them, such as
        // 8, 9, 11, 12, 14 and 15. A missing decoder there is not reported by this test.
        const bool ours = fileClass == 0 || fileClass == 3 || fileClass == 10 || (fileClass >= 22 && fileClass <= 89);
        // Entries with kind 0 are left out, so they need no row in kCases.
        if (!ours || file.Kind == 0) continue;
        EXPECT_TRUE(covered.count({fileClass, file.Kind})) << "class " << fileClass << " kind " << int(file.Kind);
    }
}
