// The share-reform pages: the four lists (carried out, not yet, compared within a board, related
// holdings) and the plans by month.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fundamentals/core/decoders/ShareReformFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/kit/ListPage.h"

class QComboBox;
class QPushButton;

namespace corvane {

// --- What a list shows -----------------------------------------------------------------------------
// How a column's cells act: plain text, a link to the plan summary or the commitments (opened in
// the detail window), or a link to the security's routine notices.
enum class TReformCell { Text, Summary, Commitment, Notices };

struct TReformColumn {
    QString caption;
    int width = 80;
    TReformCell cell = TReformCell::Text;
};

// A row as the list shows it, with the long texts its links open.
struct TReformRow {
    QString code, name;
    QString summary, commitment;
    QStringList cells;
};

// A list's rows and, for the comparison page, the boards each code belongs to and the names of
// the four filters.
struct TReformData {
    std::vector<TReformRow> rows;
    std::vector<std::pair<QString, QString>> members;  // code, board name
    std::array<QStringList, f10::rbCount> boards;
};

enum class TReformPage { CarriedOut, NotCarriedOut, Comparison, Related };

// The cell texts of the pages ("-" for what the list shows as missing).
TReformData ReformRows(const f10::TIndexDataYSSData& rec);
TReformData ReformRows(const f10::TIndexDataWSSData& rec);
TReformData ReformRows(const f10::TIndexDataTYBKData& rec);
TReformData ReformRows(const f10::TIndexDataGGGLData& rec);

// The rows of the comparison list whose code is a member of each chosen board (an empty filter:
// a member of any board); board names match exactly.
std::vector<std::size_t> FilterReformRows(const TReformData& data, const std::array<QString, f10::rbCount>& filters);

// One of the four lists.
class TReformListFrame : public TListPage {
public:
    explicit TReformListFrame(TReformPage page);
    ~TReformListFrame() override;

    void SetInnerCode(std::int64_t innerCode) override;
    // The four lists are one class: each node shows its own list, never the one shown before.
    bool SameClassAs(const TChildBaseFrame& other) const override {
        return TListPage::SameClassAs(other) && other.Module() == Module();
    }
    TReformPage Page() const { return page_; }
    const std::vector<TReformColumn>& Columns() const { return columns_; }
    // The click action on a cell (also run when the current cell moves): a detail opens or closes
    // the detail window, "查看" closes it and opens the security's routine notices; any other cell
    // closes the window.
    void ClickCell(int row, int column);
    // Comparison page: the four filter drop-downs and "重置".
    QComboBox* Filter(f10::TReformBoard board) const { return filters_[board]; }
    QPushButton* ResetButton() const { return reset_; }
    void ApplyFilters();
    void FillAll();
    // Opens a module of a security (the control centre's; tests put their own).
    std::function<void(TModule module, std::int64_t innerCode)> OpenModule;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FillRows(TF10ListView* list);
    void AddRows(const std::vector<std::size_t>& rows);

    TReformPage page_;
    std::vector<TReformColumn> columns_;
    std::function<TReformData()> read_;
    TReformData data_;
    std::vector<std::size_t> listed_;  // the data row of each list row
    std::array<QComboBox*, f10::rbCount> filters_{};
    QPushButton* reset_ = nullptr;
    bool filling_ = false;     // the list is being filled: its current cell moves by itself
    bool pressMoved_ = false;  // the mouse press under way moved the current cell (and ran its action)
    bool clickRan_ = false;    // the last press ran the action: its click does not again
};

// The plans by month (module 201): "2006年3月" in the month list.
QString ReformMonthText(std::uint32_t month);

class TIndexGGFAFrame : public TListPage {
public:
    TIndexGGFAFrame();

private:
    void FillRows(TF10ListView* list);
    f10::TDatedReportItem<f10::TIndexGGFAData>* item_ = nullptr;
};

}  // namespace corvane
