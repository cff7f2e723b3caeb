// The indicator engine: 50 indicators known by name, computed over the bars last handed over,
// and the crossing marks of an indicator's two main lines.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quote/charts/technical/TechParam.h"
#include "quote/hub/records/HistoryRecords.h"
#include "quote/hub/records/SecurityRecords.h"

namespace velmora::charts {

using TTechLine = std::vector<float>;
// Lines of one indicator, each one value per bar; no lines means too few bars.
using TTechValue = std::vector<TTechLine>;

struct TTechMarker {
    std::int32_t date = 0;  // bar date modulo 100,000,000
    std::int32_t kind = 0;  // 1 first line crosses above the second, 2 below
    bool operator==(const TTechMarker&) const = default;
};

struct TTechMarkerData {
    std::vector<TTechMarker> marks;
};

inline constexpr std::int32_t kMarkCrossUp = 1;
inline constexpr std::int32_t kMarkCrossDown = 2;

class ITechCalcEngine {
public:
    virtual ~ITechCalcEngine() = default;
    virtual void Calc(const std::string& name, TTechValue& values) = 0;
    virtual void CalcMarkers(const std::string& name, const TTechValue& values, TTechMarkerData& marks) = 0;
    virtual void SetData(const THisData2& bars) = 0;
    virtual void SetTechParam(const TTechParam* params) = 0;
    virtual void SetStockData(const TStockData& stock) = 0;
};

// Work arrays of the indicators, kept from one call to the next, so that a call over as many bars
// as the last allocates nothing.
class TIndicatorWork {
public:
    // A free array of n zeros (unfilled, or doubles: n unspecified values), valid until ReleaseAll.
    std::vector<float>& Floats(std::size_t n, bool zeros = true);
    std::vector<double>& Doubles(std::size_t n);
    void ReleaseAll() { floatsUsed_ = doublesUsed_ = 0; }

private:
    std::deque<std::vector<float>> floats_;
    std::deque<std::vector<double>> doubles_;
    std::size_t floatsUsed_ = 0;
    std::size_t doublesUsed_ = 0;
};

// What an indicator algorithm sees: the stored bars as float columns, its parameters and the
// stored snapshot.
struct TIndicatorInput {
    const THisData2* bars = nullptr;  // columns of equal length
    const TStockData* stock = nullptr;
    const TTechParam* params = nullptr;
    std::string name;
    // Lines of the previous result, whose memory a new result may take over.
    TTechValue* recycle = nullptr;
    TIndicatorWork* work = nullptr;

    std::size_t Size() const { return bars->close.Size(); }
    // `count` lines of n zeros, reusing recycled memory where there is some.
    TTechValue Lines(std::size_t count, std::size_t n) const;
    // `count` lines of n values left as they are: for an algorithm that writes every value itself.
    TTechValue UnfilledLines(std::size_t count, std::size_t n) const;
    // A copy of `source` in recycled memory where there is some.
    TTechLine Copy(const std::vector<float>& source) const;
    // A work array of n zeros, or of n doubles, alive to the end of the call.
    std::vector<float>& Work(std::size_t n) const { return work->Floats(n); }
    // A work array of n values left as they are: for an algorithm that writes each value it reads.
    std::vector<float>& UnfilledWork(std::size_t n) const { return work->Floats(n, false); }
    std::vector<double>& WorkDoubles(std::size_t n) const { return work->Doubles(n); }
    const std::vector<float>& O() const { return bars->open.Items(); }
    const std::vector<float>& H() const { return bars->high.Items(); }
    const std::vector<float>& L() const { return bars->low.Items(); }
    const std::vector<float>& C() const { return bars->close.Items(); }
    const std::vector<float>& A() const { return bars->amount.Items(); }
    const std::vector<float>& V() const { return bars->volume.Items(); }
    // p`index` of the indicator's user section, clamped to 1..999 (see TTechParam::UserValue).
    std::int32_t P(std::size_t index, std::int32_t fallback = 1) const;
};

using TIndicatorFunction = TTechValue (*)(const TIndicatorInput&);

// One row of the dispatch table.
struct TIndicatorEntry {
    const char* name;
    TIndicatorFunction calc;
    int markFirst;   // line compared by the crossing marks, -1 for none
    int markSecond;
    // Drawn over the bars: the bars' open, high, low and close follow the indicator's lines in its
    // picture, its legend and its range, read from the bars the chart holds rather than copied.
    bool overBars = false;
};

// The 50 indicators in dispatch order.
std::span<const TIndicatorEntry> IndicatorTable();
const TIndicatorEntry* FindIndicator(const std::string& name);

class TStaticTechCalcEngine : public ITechCalcEngine {
public:
    void Calc(const std::string& name, TTechValue& values) override;
    void CalcMarkers(const std::string& name, const TTechValue& values, TTechMarkerData& marks) override;
    void SetData(const THisData2& bars) override;
    void SetTechParam(const TTechParam* params) override { params_ = params; }
    void SetStockData(const TStockData& stock) override { stock_ = stock; }

private:
    const TTechParam* params_ = nullptr;
    THisData2 bars_;
    TStockData stock_;
    TIndicatorWork work_;
};

// Crossing marks of two lines over the bars' dates: each value times 100 (a float product) rounded
// to a whole number, ties to even; a bar where the first line's number goes above (below) the
// second's after lying below (above) it on the last bar where they differed is marked. A line
// shorter than the dates, or a product that is not a number or above 9e18 in size, gives no marks.
// The second form fills `marks`, reusing its memory.
std::vector<TTechMarker> CrossMarks(std::span<const std::uint32_t> dates, const TTechLine& first,
                                    const TTechLine& second);
void CrossMarks(std::span<const std::uint32_t> dates, const TTechLine& first, const TTechLine& second,
                std::vector<TTechMarker>& marks);

class TTechEngineFactory {
public:
    // The one engine of the process; the factory keeps it alive to the end.
    static std::shared_ptr<ITechCalcEngine> GetEngine();
};

}  // namespace velmora::charts
