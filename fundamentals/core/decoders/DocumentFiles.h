// Document catalogues and document texts: company and fund documents, bond notices, fund issue documents.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fundamentals/core/decoders/BodyLayout.h"

// Two layouts serve every document page: the title file (document types and titles) and the
// content file (one document's text). Texts stay GBK bytes.
namespace f10 {

// A document type of a catalogue (28 bytes).
struct TStockGSWDCatalog {
    std::int32_t TypeNo = 0;
    TTextField<24> Name;

    static constexpr std::size_t kSize = 28;
    static constexpr auto Fields() { return std::tuple{&TStockGSWDCatalog::TypeNo, &TStockGSWDCatalog::Name}; }
    bool operator==(const TStockGSWDCatalog&) const = default;
};
VELMORA_RECORD_SIZE(TStockGSWDCatalog, 28);

// A title of a catalogue (156 bytes); DocumentNo is the number of its content file.
struct TStockGSWDTitles {
    std::int32_t DocumentNo = 0;
    std::int32_t TypeNo = 0;
    TTextField<144> Title;
    std::int32_t Date = 0;

    static constexpr std::size_t kSize = 156;
    static constexpr auto Fields() {
        return std::tuple{&TStockGSWDTitles::DocumentNo, &TStockGSWDTitles::TypeNo, &TStockGSWDTitles::Title,
                          &TStockGSWDTitles::Date};
    }
    bool operator==(const TStockGSWDTitles&) const = default;
};
VELMORA_RECORD_SIZE(TStockGSWDTitles, 156);

struct TStockGSWDTitleData {
    std::uint32_t Stamp = 0;
    std::uint8_t Spare = 0;
    std::vector<TStockGSWDCatalog> Types;
    std::vector<TStockGSWDTitles> Titles;

    static constexpr auto Layout() {
        return std::tuple{&TStockGSWDTitleData::Stamp, &TStockGSWDTitleData::Spare, List16(&TStockGSWDTitleData::Types),
                          List16(&TStockGSWDTitleData::Titles)};
    }
    // The name of a type number; empty for a number the catalogue does not list.
    std::string TypeName(std::int32_t typeNo) const;
    bool operator==(const TStockGSWDTitleData&) const = default;
};

// One document: two words no page shows, then the text (GBK); an empty text is no data.
struct TStockGSWDContentData {
    std::uint32_t Word1 = 0;
    std::uint32_t Word2 = 0;
    std::string Text;

    static constexpr auto Layout() {
        return std::tuple{&TStockGSWDContentData::Word1, &TStockGSWDContentData::Word2,
                          Counted32(&TStockGSWDContentData::Text)};
    }
    bool operator==(const TStockGSWDContentData&) const = default;
};

// The title decoder never keeps the previous security's catalogue: a title file of another class
// or kind empties the record (a header cut short leaves it). The content decoder empties its
// record first, whatever the file.
template <std::uint8_t FileClass, std::uint8_t Kind>
inline constexpr auto LoadDocumentContent = &LoadBody<FileClass, Kind, TStockGSWDContentData, TOtherFile::Cleared>;

template <std::uint8_t FileClass, std::uint8_t TitleKind, std::uint8_t ContentKind>
struct TDocumentFile {
    static constexpr auto LoadTitles = &LoadBody<FileClass, TitleKind, TStockGSWDTitleData, TOtherFile::ClearedByWhole>;
    static constexpr auto LoadContent = LoadDocumentContent<FileClass, ContentKind>;
    static constexpr auto ClearTitles = &ClearRecord<TStockGSWDTitleData>;
    static constexpr auto ClearContent = &ClearRecord<TStockGSWDContentData>;
};

// Company and fund documents (class 10) and bond notices (class 44).
struct TStockGSWDFile : TDocumentFile<10, 17, 18> {};
struct TDebt_ZQGGFile : TDocumentFile<44, 57, 58> {};

}  // namespace f10
