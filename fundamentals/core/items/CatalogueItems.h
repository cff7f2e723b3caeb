// A catalogue-then-content data item: a catalogue file names documents, the chosen one is fetched
// from a file of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/core/items/Snapshot.h"

// The company documents, the fund notices and the fund issue documents share one shape: a
// catalogue (titles, or an info record that ends with document titles) and, for the chosen
// document id, "%s_%d_Content.F10" with the document's text. For example the daily notices of a
// share and a fund's first issue:
//
//   const TCatalogueFiles kRCGG{.Folder = "Stock/RCGG", .FileClass = 10, .CatalogueKind = 17,
//                               .CatalogueFile = "%s_Titles.F10", .ContentKind = 18};
//   const TCatalogueFiles kSCFX{.Folder = "Fund/SCFX", .FileClass = 40, .CatalogueKind = 51,
//                               .CatalogueFile = "%s_Open.F10", .CatalogueMode = kFetchCacheThenFresh,
//                               .ContentKind = 52, .RefreshCatalogue = true};
//
// The page sets the events, the code table and the configuration, then calls SetInnerCode; the
// catalogue arrives (OnCatalogueReady), the page calls SelectDocument with an id it lists, the
// text arrives (OnContentReady). Contents are read from the cache first (they never change).
namespace f10 {

struct TCatalogueFiles {
    std::string_view Folder;  // below the cache root; empty: no files (the item only clears)
    std::uint8_t FileClass = 0;
    std::uint8_t CatalogueKind = 0;
    std::string_view CatalogueFile;  // "%s_Titles.F10"
    std::uint8_t CatalogueMode = kFetchFresh;
    std::uint8_t ContentKind = 0;
    std::string_view ContentFile = "%s_%d_Content.F10";
    bool PerSecurity = true;
    // Refresh asks for the catalogue again too, not only the chosen document.
    bool RefreshCatalogue = false;
};

// Decodes one document's text; the record is emptied first, whatever the file.
using TContentDecoder = void (*)(std::span<const std::uint8_t> content, TStockGSWDContentData& rec);

class TCatalogueItemBase : public TF10DataItem {
public:
    TCatalogueItemBase(const TCatalogueFiles& files, TContentDecoder content);
    TCatalogueItemBase(common::THttpDownCenter& centre, const TCatalogueFiles& files, TContentDecoder content);

    // A new security: both records emptied, the chosen document forgotten, the catalogue asked for.
    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(std::string_view codeText) override;
    // The files of another module (a page shown for another kind); used from the next SetInnerCode.
    void SetFiles(const TCatalogueFiles& files);
    // Empties the catalogue, then the content (OnCatalogueReady, OnContentReady).
    void Clear() override;
    // The chosen document again, forced (nothing while none is chosen), and the catalogue when the
    // module says so. What is shown stays until the new file arrives.
    void Refresh() override;

    // Asks for the catalogue (its fetch mode).
    void RequestCatalogue(bool force);
    // Remembers `documentId` and asks for its text: emptied (OnContentReady), then from the cache
    // or the server.
    void SelectDocument(std::int32_t documentId);
    // The chosen document id; 0 before one is chosen for this security.
    std::int32_t CurrentDocument() const;

    std::shared_ptr<const TStockGSWDContentData> Content() const { return content_.Get(); }

    void SetOnCatalogueReady(TItemEvent handler);
    void SetOnContentReady(TItemEvent handler);

protected:
    // Decodes the catalogue into a fresh record and publishes it. The status it sets: data, empty,
    // or none (the catalogue leaves the status to the content).
    enum class TCatalogueStatus { Data, Empty, Unchanged };
    virtual TCatalogueStatus DecodeCatalogue(std::span<const std::uint8_t> content) = 0;
    virtual void ClearCatalogue() = 0;

    bool ParseData(std::span<const std::uint8_t> content) override;
    bool Accepts(const TF10FileHeader& header) const override;
    bool IsStale(const std::string& localPath) const override;

private:
    void Start();
    void RequestContent(std::int32_t documentId, bool force);
    TCatalogueFiles Files() const;
    void FireCatalogueReady();
    void FireContentReady();

    const TContentDecoder decodeContent_;
    TSnapshot<TStockGSWDContentData> content_;
    // Under state_:
    TCatalogueFiles files_;
    std::int32_t document_ = 0;
    std::string cataloguePath_;
    std::string contentPath_;
    std::mutex pageEventsMutex_;
    TItemEvent onCatalogueReady_;
    TItemEvent onContentReady_;
};

// `Catalogue` is the module's catalogue record; its decoder's HasData sets the status (data or
// empty), or, when null, the catalogue leaves the status to the document.
template <typename Catalogue>
class TCatalogueItem final : public TCatalogueItemBase {
public:
    TCatalogueItem(const TCatalogueFiles& files, TRecordDecoder<Catalogue> catalogue, TContentDecoder content)
        : TCatalogueItemBase(files, content), decoder_(catalogue) {}
    TCatalogueItem(common::THttpDownCenter& centre, const TCatalogueFiles& files, TRecordDecoder<Catalogue> catalogue,
                   TContentDecoder content)
        : TCatalogueItemBase(centre, files, content), decoder_(catalogue) {}
    ~TCatalogueItem() override { Detach(); }

    // The catalogue shown now (an empty record before one arrived).
    std::shared_ptr<const Catalogue> Catalog() const { return catalogue_.Get(); }

private:
    TCatalogueStatus DecodeCatalogue(std::span<const std::uint8_t> content) override {
        auto rec = std::make_shared<Catalogue>();
        decoder_.Load(content, *rec);
        const auto status = !decoder_.HasData       ? TCatalogueStatus::Unchanged
                            : decoder_.HasData(*rec) ? TCatalogueStatus::Data
                                                     : TCatalogueStatus::Empty;
        catalogue_.Publish(std::move(rec));
        return status;
    }
    void ClearCatalogue() override { catalogue_.Reset(); }

    const TRecordDecoder<Catalogue> decoder_;
    TSnapshot<Catalogue> catalogue_;
};

}  // namespace f10
