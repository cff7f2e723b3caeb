// The institution stock pool "机构股票池": six top-15 rankings read from an XML list, as a bar chart.
#pragma once

#include <QByteArray>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "quote/views/ViewBase.h"

class QComboBox;
class QLabel;

namespace velmora {

class IInstitutionChart;

// One ranked security of a list.
struct TInstitutionRank {
    static constexpr int kCodeLength = 15;
    static constexpr int kNameLength = 19;

    std::int32_t rank = 0;     // from 1
    QString code;              // at most kCodeLength characters
    QString name;              // at most kNameLength characters
    double totalValue = 0;     // in 10 000 yuan
    double incValue = 0;
    double newValue = 0;
    double decValue = 0;
    std::int32_t instCount = 0;
    float shareProp = 0;       // percent
};

inline constexpr int kInstitutionListCount = 6;
using TInstitutionLists = std::array<std::vector<TInstitutionRank>, kInstitutionListCount>;

// The figures a chart series can show.
enum class TInstitutionFigure { TotalValue, IncValue, NewValue, DecValue, InstCount, ShareProp };

// One choice of the type box: its XML list, the chart's title and its three series.
struct TInstitutionChoice {
    const char* item;
    const char* list;
    const char* title;
    struct Series {
        const char* title;
        TInstitutionFigure figure;
    } series[3];
};
extern const std::array<TInstitutionChoice, kInstitutionListCount> kInstitutionChoices;

// The value a bar shows: amounts in 100 million yuan, counts, percent.
double InstitutionFigure(const TInstitutionRank& rank, TInstitutionFigure figure);
// The bar's label: the code, a line break and the name, each cut to its first 16 characters.
QString InstitutionLabel(const TInstitutionRank& rank);

// Reads "InstStocks.xml": nothing when the document has no InfoData element or is not well formed
// (a cut download); a missing list element leaves its list empty.
std::optional<TInstitutionLists> ParseInstitutionStocks(const QByteArray& xml);

// "机构股票池": the six lists of the last good download, one drawn at a time. A failed or empty
// download keeps what is shown; switching the type never downloads. The chart comes from the chart
// part, loaded with the first window; without it the window says so in the chart's place.
class TfrmInstitutionStocks : public TfrmBase<QWidget> {
public:
    // Fetches an address into memory; empty on failure.
    using Download = std::function<QByteArray(const std::string& address)>;

    explicit TfrmInstitutionStocks(QWidget* owner = nullptr, Download download = {},
                                   std::shared_ptr<common::IL2SetwellCenter> config = nullptr);
    ~TfrmInstitutionStocks() override;

    // Downloads the lists and draws the chosen one.
    void Load();
    void SelectType(int index);
    const TInstitutionLists& Lists() const { return lists_; }
    QComboBox* Types() const { return types_; }
    QLabel* RefreshLink() const { return refresh_; }
    // The chart's widget, or the text that stands in its place when the chart part is missing.
    QWidget* ChartWidget() const;
    // The value marks above the bars, series by series.
    QStringList ValueMarks() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Draw();

    Download download_;
    std::shared_ptr<common::IL2SetwellCenter> config_;
    TInstitutionLists lists_;
    QComboBox* types_;
    QLabel* refresh_;
    IInstitutionChart* chart_ = nullptr;  // owned by its widget, a child of the window
    QWidget* chartWidget_ = nullptr;
    bool loading_ = false;
};

}  // namespace velmora
