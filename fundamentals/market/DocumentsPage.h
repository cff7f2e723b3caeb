// The company and fund documents page: the catalogue, filtered by type, and the chosen document.
#pragma once

#include <QString>
#include <cstdint>

#include "fundamentals/core/items/CatalogueItems.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace corvane {

class TF10ListView;

using TDocumentsItem = f10::TCatalogueItem<f10::TStockGSWDTitleData>;

// The files of document kind 1-6; no files for any other kind.
f10::TCatalogueFiles DocumentFiles(int kind);

// A document's text as shown: blank or space-only lines at its start left out.
QString DocumentText(std::string_view gb);

// One page class for the six kinds. Messages: 1124 the catalogue, 1125 the document.
class TGSWDFrame : public TChildBaseFrame {
public:
    TGSWDFrame();

    std::optional<TPageFamily> Family() const override { return TPageFamily::Documents; }
    void SetKind(int kind) override;
    void SetTitle(const QString& title) override;
    void SetInnerCode(std::int64_t innerCode) override;

    int Kind() const { return kind_; }
    QComboBox* TypeList() const { return WDTypeList_; }
    QWidget* TypePanel() const { return pnlTypeList_; }
    QTreeWidget* TitleList() const;
    QLabel* DocumentTitle() const { return lblTitle_; }
    QPlainTextEdit* Content() const { return reditContent_; }
    TDocumentsItem* Item() const { return item_; }
    // Lists the titles of the type at `index` of the drop-down (0: every type) and loads the first.
    void ChooseType(int index);

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillTypeList();
    void ShowDocument();
    void RowChosen();

    int kind_ = 0;
    TDocumentsItem* item_ = nullptr;
    std::shared_ptr<const f10::TStockGSWDTitleData> shown_;
    QWidget* topBar_;
    QLabel* lblName_;
    QWidget* pnlTypeList_;
    QComboBox* WDTypeList_;
    TF10ListView* TLList_;
    QWidget* pnlTitle1_;
    QLabel* lblTitle_;
    QPlainTextEdit* reditContent_;
};

}  // namespace corvane
