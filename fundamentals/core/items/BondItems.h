// The data items of the bond and repo pages: single files keyed by the bond's code text, and the
// notices of the five bond families.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fundamentals/core/decoders/BondFiles.h"
#include "fundamentals/core/decoders/DocumentFiles.h"
#include "fundamentals/core/items/ModuleItems.h"

namespace f10 {

// Where the file of a bond or repo page lies, by the page's module number (57-59, 62-64, 66-68,
// 71-73, 75, 77-79); nullptr for any other number.
const TModuleFiles* BondModuleFiles(int module);

// A bond page's item: its file holds data when the stamp, read as a signed number, is above 0.
template <typename File>
using TBondItem = TSingleFileItem<typename File::TRecord>;

template <typename Record>
TF10ItemPtr<TSingleFileItem<Record>> NewBondItem(const TModuleFiles& files,
                                                 void (*load)(std::span<const std::uint8_t>, Record&)) {
    return MakeItem<TSingleFileItem<Record>>(
        files, TRecordDecoder<Record>{load, [](const Record& rec) { return static_cast<std::int32_t>(rec.Stamp) > 0; }});
}
template <typename File>
TF10ItemPtr<TBondItem<File>> NewBondItem(const TModuleFiles& files) {
    return NewBondItem<typename File::TRecord>(files, File::LoadFromStream);
}

// The bond families whose notices the notices page shows: kind, folder and module number.
struct TBondNoticeKind {
    int kind;
    std::string_view folder;  // "Debt/GZ/ZQGG"
    std::uint8_t module;
};
// Kinds 1-5; nullptr for any other kind (such a page asks for nothing).
const TBondNoticeKind* BondNoticeKindOf(int kind);

// The notices of one bond: the catalogue ("%s_Titles.F10", fetched fresh when on line) and the
// notice chosen in it ("%s_%d_Content.F10", from the cache when there). A new security forgets
// the notice chosen before; Refresh fetches the chosen notice again and asks nothing while none
// is chosen.
class TBondNoticesItem final : public TF10DataItem {
public:
    TBondNoticesItem() = default;
    explicit TBondNoticesItem(common::THttpDownCenter& centre) : TF10DataItem(centre) {}
    ~TBondNoticesItem() override { Detach(); }

    // The family; set before the security.
    void SetKind(int kind);
    int Kind() const;

    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(std::string_view codeText) override;
    // Empties the catalogue (OnTitles) and the notice (OnContent).
    void Clear() override;
    void Refresh() override;

    // Chooses a notice of the catalogue: empties the notice shown (OnContent) and asks for it.
    void SelectDocument(std::int32_t noticeId);
    // The notice chosen last for this security; nothing before a choice.
    std::optional<std::int32_t> CurrentDocument() const;

    std::shared_ptr<const TStockGSWDTitleData> Titles() const { return titles_.Get(); }
    std::shared_ptr<const TStockGSWDContentData> Content() const { return content_.Get(); }

    void SetOnTitles(TItemEvent handler);
    void SetOnContent(TItemEvent handler);

protected:
    bool ParseData(std::span<const std::uint8_t> content) override;
    bool Accepts(const TF10FileHeader& header) const override;
    bool IsStale(const std::string& localPath) const override;

private:
    void Start();
    void RequestContent(std::int32_t noticeId, bool force);
    std::string TitlesPath() const;

    TSnapshot<TStockGSWDTitleData> titles_;
    TSnapshot<TStockGSWDContentData> content_;
    // Under state_:
    int kind_ = 0;
    std::optional<std::int32_t> notice_;
    std::string contentPath_;
    std::mutex pageEventsMutex_;
    TItemEvent onTitles_;
    TItemEvent onContent_;
};

}  // namespace f10
