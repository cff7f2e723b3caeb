// The fund first-issue and expansion pages: the offering's data and, on request, a document's text.
#pragma once

#include <memory>
#include <vector>

#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/items/CatalogueItems.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "fundamentals/viewer/kit/ListPage.h"

namespace corvane {

class TNotePanel;

// A fund offering page: the offering's data from a catalogue item and, on a click, a document's
// text in the panel below the list.
class TFundOfferingPage : public TListPage {
public:
    TNotePanel* Content() const { return pnlContent_; }

protected:
    // `contentTitle` heads the text panel; a text shows with `extraLines` more lines of room.
    TFundOfferingPage(const TListPagePlan& plan, const char* contentTitle, int extraLines);
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    // The page takes its catalogue item: the catalogue posts the plan's data message, a document's
    // text the page's content message.
    template <class Item>
    Item* TakeCatalogueItem(f10::TF10ItemPtr<Item> item) {
        Item* held = item.get();
        HookCatalogue(held);
        SetDataItem(std::move(item));
        return held;
    }
    // Empties and hides the text panel.
    void CloseDocument();
    // Asks for document `id`, its panel headed `title`.
    void OpenDocument(const QString& title, std::int32_t id);

private:
    void HookCatalogue(f10::TCatalogueItemBase* catalogue);

    f10::TCatalogueItemBase* catalogue_ = nullptr;
    TNotePanel* pnlContent_ = nullptr;
    int extraLines_ = 0;
};

// The first issue: twelve label-and-value rows; the value of "发行文档" fetches the first
// document, whose text opens in the panel below.
class TFundSCFXFrame : public TFundOfferingPage {
public:
    TFundSCFXFrame();
    void ResetView() override;
    // A click on a cell: the document of row 11's value, or the text panel closed.
    void ClickCell(int row, int column);
    f10::TCatalogueItem<f10::TFundSCFXData>* Item() const { return item_; }

    static const std::vector<TGridCell<f10::TFundSCFXData>>& Cells();
    static constexpr int kDocumentRow = 11;

private:
    f10::TCatalogueItem<f10::TFundSCFXData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundSCFXData> shown_;
};

// The expansions: a column per expansion beside thirty-one row labels (the room shared by one or
// two, 150 pixels each from three on), then the list of expansion documents; a chosen document's
// text opens in the panel below.
class TFundJJKMFrame : public TFundOfferingPage {
public:
    TFundJJKMFrame();
    // A click on a row of the documents: its text.
    void ClickDocument(int row);
    TF10ListView* Documents() const { return tlList_; }
    f10::TCatalogueItem<f10::TFundJJKMData>* Item() const { return item_; }

    static const std::vector<TField<f10::TFundJJKMInfo>>& Fields();
    static constexpr int kLabelWidth = 180;

private:
    void FillDocuments();

    f10::TCatalogueItem<f10::TFundJJKMData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundJJKMData> shown_;
    TF10ListView* tlList_ = nullptr;
};

}  // namespace corvane
