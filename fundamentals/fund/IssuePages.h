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

// The first issue: twelve label-and-value rows; the value of "发行文档" fetches the first
// document, whose text opens in the panel below.
class TFundSCFXFrame : public TListPage {
public:
    TFundSCFXFrame();
    void ResetView() override;
    // A click on a cell: the document of row 11's value, or the text panel closed.
    void ClickCell(int row, int column);
    TNotePanel* Content() const { return pnlContent_; }
    f10::TCatalogueItem<f10::TFundSCFXData>* Item() const { return item_; }

    static const std::vector<TGridCell<f10::TFundSCFXData>>& Cells();
    static constexpr int kDocumentRow = 11;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowDocument();

    f10::TCatalogueItem<f10::TFundSCFXData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundSCFXData> shown_;
    TNotePanel* pnlContent_ = nullptr;
};

// The expansions: a column per expansion beside thirty-one row labels (the room shared by one or
// two, 150 pixels each from three on), then the list of expansion documents; a chosen document's
// text opens in the panel below.
class TFundJJKMFrame : public TListPage {
public:
    TFundJJKMFrame();
    // A click on a row of the documents: its text.
    void ClickDocument(int row);
    TF10ListView* Documents() const { return tlList_; }
    TNotePanel* Content() const { return pnlContent_; }
    f10::TCatalogueItem<f10::TFundJJKMData>* Item() const { return item_; }

    static const std::vector<TField<f10::TFundJJKMInfo>>& Fields();
    static constexpr int kLabelWidth = 180;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDocuments();
    void ShowDocument();

    f10::TCatalogueItem<f10::TFundJJKMData>* item_ = nullptr;
    std::shared_ptr<const f10::TFundJJKMData> shown_;
    TF10ListView* tlList_ = nullptr;
    TNotePanel* pnlContent_ = nullptr;
};

}  // namespace corvane
