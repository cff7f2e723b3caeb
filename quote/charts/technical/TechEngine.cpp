// The engine: dispatch by exact name over the indicator table, and the crossing marks.
#include "quote/charts/technical/TechEngine.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "quote/charts/technical/Indicators.h"
#include "quote/charts/technical/TechRoutines.h"
#include "quote/hub/store/HistoryDataCenter.h"

namespace velmora::charts {

// Float products are rounded to float (no wider evaluation), as the crossing marks need.
static_assert(FLT_EVAL_METHOD == 0);

namespace {

using namespace indicators;

// Dispatch order, the line pairs compared by the crossing marks and the indicators drawn over the bars.
constexpr std::array<TIndicatorEntry, 50> kIndicators{{
    {"EXPMA", Expma, 0, 1, true}, {"MACD", Macd, 0, 1},       {"MTM", Mtm, 0, 1},      {"KDJ", Kdj, 0, 1},
    {"RSI", Rsi, 0, 1},       {"ROC", Roc, 0, 1},         {"OBV", Obv, -1, -1},    {"CCI", Cci, 2, 3},
    {"PSY", Psy, -1, -1},     {"WR", Wr, -1, -1},         {"BRAR", Brar, -1, -1},  {"BIAS", Bias, -1, -1},
    {"CR", Cr, -1, -1},       {"B3612", B3612, -1, -1},   {"OSC", Osc, 0, 1},      {"DMI", Dmi, -1, -1},
    {"EMV", Emv, 1, 2},       {"TAPI", Tapi, -1, -1},     {"DMA", Dma, 0, 1},      {"ASI", Asi, -1, -1},
    {"TRIX", Trix, 0, 1},     {"WVAD", Wvad, 0, 1},       {"VR", Vr, -1, -1},      {"TWR", Twr, -1, -1},
    {"SAR", Sar, 4, 0},       {"BOLL", Boll, -1, -1, true}, {"TREND", Trend, -1, -1, true}, {"CHAIKIN", Chaikin, -1, -1},
    {"SLOWKD", Slowkd, 0, 1}, {"MASS", Mass, -1, -1},     {"PMA1", Pma1, 0, 1},    {"PMA2", Pma2, 0, 1},
    {"ACD", Acd, 0, 1},       {"AMV", Amv, 0, 1},         {"BDZX", Bdzx, 0, 1},    {"CYHT", Cyht, 0, 1},
    {"DKX", Dkx, 0, 1},       {"MFI", Mfi, 0, 1},         {"QLCX", Qlcx, 0, 1},    {"VMA", Vma, 0, 1},
    {"VOLER", Voler, -1, -1}, {"BVSV", Bvsv, -1, -1},     {"LBSB", Lbsb, -1, -1},  {"CI", Ci, -1, -1},
    {"BBOBSO", Bbobso, -1, -1}, {"TBTS", Tbts, -1, -1},   {"DTLD", Dtld, -1, -1},  {"HJLP", Hjlp, -1, -1},
    {"CPYH", Cpyh, -1, -1},   {"CPEH", Cpeh, -1, -1},
}};

}  // namespace

// Without a parameter store the fallback goes through the same clamp, so an algorithm never gets a
// period of zero or below from that path, and may divide by it or use it as a window length.
std::int32_t TIndicatorInput::P(std::size_t index, std::int32_t fallback) const {
    return params ? params->UserValue(name, index, fallback) : ClampIndicatorParam(fallback);
}

// Each line takes over the last buffer left in the recycle list, or starts empty once the list
// runs out. resize zeroes only the values it adds, so a reused line still holds numbers of the
// previous result until the algorithm overwrites them.
TTechValue TIndicatorInput::UnfilledLines(std::size_t count, std::size_t n) const {
    TTechValue lines(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (recycle && !recycle->empty()) {
            lines[k] = std::move(recycle->back());
            recycle->pop_back();
        }
        lines[k].resize(n);
    }
    return lines;
}

TTechValue TIndicatorInput::Lines(std::size_t count, std::size_t n) const {
    TTechValue lines = UnfilledLines(count, n);
    for (TTechLine& line : lines) std::fill(line.begin(), line.end(), 0.0f);
    return lines;
}

// The counter points at the first free array and moves on with each request: two calls hand out
// arrays 0 and 1, and after ReleaseAll the next call gets array 0 again. A deque keeps its
// elements in place when one is added at the end, so references handed out earlier stay valid; a
// vector would move them.
std::vector<float>& TIndicatorWork::Floats(std::size_t n, bool zeros) {
    if (floatsUsed_ == floats_.size()) floats_.emplace_back();
    std::vector<float>& array = floats_[floatsUsed_++];
    if (zeros) array.assign(n, 0.0f);
    else array.resize(n);
    return array;
}

std::vector<double>& TIndicatorWork::Doubles(std::size_t n) {
    if (doublesUsed_ == doubles_.size()) doubles_.emplace_back();
    std::vector<double>& array = doubles_[doublesUsed_++];
    array.resize(n);
    return array;
}

// Draws on the same recycle list as UnfilledLines, so one buffer never serves two lines of a
// result.
TTechLine TIndicatorInput::Copy(const std::vector<float>& source) const {
    TTechLine line;
    if (recycle && !recycle->empty()) {
        line = std::move(recycle->back());
        recycle->pop_back();
    }
    line.assign(source.begin(), source.end());
    return line;
}

std::span<const TIndicatorEntry> IndicatorTable() { return kIndicators; }

// The comparison is by text and case-sensitive. The pointer leads into the constant table and
// stays valid; null means an unknown name.
const TIndicatorEntry* FindIndicator(const std::string& name) {
    for (const auto& entry : kIndicators)
        if (name == entry.name) return &entry;
    return nullptr;
}

void TStaticTechCalcEngine::SetData(const THisData2& bars) {
    THistoryDataCenter::CopyHisData(bars, bars_);
}

void TStaticTechCalcEngine::Calc(const std::string& name, TTechValue& values) {
    // The old lines move out before anything else, so an unknown name or an empty bar set leaves
    // the caller with no lines instead of stale ones.
    TTechValue previous = std::move(values);
    values.clear();
    const TIndicatorEntry* entry = FindIndicator(name);
    if (!entry || bars_.Size() == 0) return;
    // Arrays of the last call become free here, so no algorithm may keep a reference to a work
    // array beyond its own call.
    work_.ReleaseAll();
    TIndicatorInput input{&bars_, &stock_, params_, name, &previous, &work_};
    values = entry->calc(input);
}

void TStaticTechCalcEngine::CalcMarkers(const std::string& name, const TTechValue& values, TTechMarkerData& marks) {
    marks.marks.clear();
    const TIndicatorEntry* entry = FindIndicator(name);
    if (!entry || entry->markFirst < 0) return;
    const std::size_t need = static_cast<std::size_t>(std::max(entry->markFirst, entry->markSecond));
    if (values.size() <= need) return;
    CrossMarks(bars_.dates.Items(), values[entry->markFirst], values[entry->markSecond], marks.marks);
}

// All callers share this one object, so bars, stock data or parameters set by one of them apply to
// the next Calc of every other.
std::shared_ptr<ITechCalcEngine> TTechEngineFactory::GetEngine() {
    static const std::shared_ptr<ITechCalcEngine> engine = std::make_shared<TStaticTechCalcEngine>();
    return engine;
}

}  // namespace velmora::charts
