// Bar fixtures and parameter folders shared by the indicator and bar-series tests.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "quote/charts/technical/TechParam.h"
#include "quote/hub/records/HistoryRecords.h"

namespace chartstest {

namespace fs = std::filesystem;

// One bar in row form, the shape in which tests write their data by hand. The tests fill it by
// position, so the field order is part of its contract: amount comes before volume, and swapping
// the two would still compile.
struct Bar {
    std::uint32_t date;
    float open, high, low, close, amount, volume;
};

// Turns rows into columns: one pass collects each field in its own vector, then each vector
// replaces the matching column. All seven columns get the same length, so one index addresses the
// same bar in each of them, and an empty list gives empty columns.
inline velmora::THisData2 MakeBars(const std::vector<Bar>& bars) {
    std::vector<std::uint32_t> d;
    std::vector<float> o, h, l, c, a, v;
    for (const Bar& b : bars) {
        d.push_back(b.date), o.push_back(b.open), h.push_back(b.high), l.push_back(b.low);
        c.push_back(b.close), a.push_back(b.amount), v.push_back(b.volume);
    }
    velmora::THisData2 out;
    out.dates.Replace(d), out.open.Replace(o), out.high.Replace(h), out.low.Replace(l);
    out.close.Replace(c), out.amount.Replace(a), out.volume.Replace(v);
    return out;
}

// Trading days from Monday 2026-01-05, weekends left out.
inline std::vector<std::uint32_t> TradingDays(std::size_t count) {
    std::vector<std::uint32_t> days;
    // The weekday runs from 1 for Monday to 7 for Sunday and has to agree with the start date,
    // because it is counted along and not computed from the date.
    int y = 2026, m = 1, d = 5, weekday = 1;  // Monday
    auto monthDays = [](int year, int month) {
        static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The table starts at index 0 for January. The plain divisible-by-four rule is right up to
        // 2099, and counting starts in 2026.
        return month == 2 && year % 4 == 0 ? 29 : k[month - 1];
    };
    while (days.size() < count) {
        // Dates are packed as year, month and day: 2026 * 10000 + 1 * 100 + 5 gives 20260105. A
        // weekend day moves the calendar on but adds nothing, so the loop runs until enough
        // weekdays are stored.
        if (weekday <= 5) days.push_back(static_cast<std::uint32_t>(y * 10000 + m * 100 + d));
        weekday = weekday % 7 + 1;
        // Both assignments belong to the if. Past 31 January the day becomes 32, so it returns to
        // 1 and the month goes to 2; after December the comma expression raises the year and
        // yields month 1.
        if (++d > monthDays(y, m)) d = 1, m = m == 12 ? (++y, 1) : m + 1;
    }
    return days;
}

// Ten hand-made bars: open, high, low, close, amount, volume.
inline velmora::THisData2 ShortFixture() {
    const float rows[10][6] = {{10, 11, 9, 10, 1000, 100},   {10, 12, 10, 11, 2200, 200}, {11, 12, 10, 10, 1500, 150},
                               {10, 13, 10, 12, 3600, 300},  {12, 14, 11, 13, 2600, 200}, {13, 13, 11, 11, 1100, 100},
                               {11, 12, 10, 12, 2400, 200},  {12, 15, 12, 14, 5600, 400}, {14, 14, 12, 12, 1200, 100},
                               {12, 13, 11, 13, 3900, 300}};
    // The ten dates are 5 to 9 and 12 to 16 January, so the fixture covers two full weeks.
    const auto days = TradingDays(10);
    std::vector<Bar> bars;
    for (int i = 0; i < 10; ++i) bars.push_back({days[i], rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][4], rows[i][5]});
    return MakeBars(bars);
}

// A longer series whose values are exact binary fractions, so comparisons never depend on rounding.
inline velmora::THisData2 LongFixture(std::size_t n) {
    const auto days = TradingDays(n);
    std::vector<Bar> bars;
    for (std::size_t k = 0; k < n; ++k) {
        // The signed copy matters for the open below: with the unsigned k, (k % 3) - 1 would wrap
        // to a huge number instead of giving -1.
        const int i = static_cast<int>(k);
        // The two cycles of 11 and 8 steps keep the close between 10 and 13.375, in multiples of
        // 1/8.
        const float c = 10 + ((i * 7) % 11) * 0.25f + (i % 8) * 0.125f;
        // The open lies above the close when i % 3 is 0, on it when 1 and below it when 2, so
        // falling, flat and rising bars alternate.
        const float o = c - ((i % 3) - 1) * 0.125f;
        // The high clears open and close by at least 0.25 and the low by at least 0.125, so high
        // and low stay the true extremes of the bar.
        const float h = std::max(o, c) + 0.25f + (i % 4) * 0.125f;
        const float l = std::min(o, c) - 0.125f - (i % 5) * 0.0625f;
        const float v = 1000.0f + ((i * 37) % 17) * 100.0f;
        // The amount is exact as well: at most 13.375 * 2600 = 34775, in multiples of 1/8, which
        // fits the 24-bit precision of a float.
        bars.push_back({days[k], o, h, l, c, c * v, v});
    }
    return MakeBars(bars);
}

// Small periods so that every value of the fixtures can be worked out by hand.
inline const char* kTestParamText =
    "[MA1]\nFullName=one\nParamSet=N1[2],N2[3],N3[5],N4[0],N5[1],N6[3]\nLabels=G1\nCoorAttr=D\n"
    "[MA2]\nParamSet=N1[3]\nLabels=G2\n[MA3]\nParamSet=N1[4]\nLabels=G3\n[MA4]\nParamSet=N1[5]\nLabels=G4\nCoorAttr=W\n"
    "[MA5]\nParamSet=N1[6]\nLabels=G5\nCoorAttr=M\n"
    "[VOLMA]\nParamSet=N1[2],N2[3],N3[4]\n"
    "[EXPMA]\nParamSet=N1[2],N2[3]\n[MACD]\nParamSet=S[3],L[5],M[2]\n[MTM]\nParamSet=N[2],M[3]\n"
    "[KDJ]\nParamSet=N[3],M1[2],M2[2]\n[RSI]\nParamSet=N1[2],N2[3],M[3]\n[ROC]\nParamSet=N[2],M[3]\n[OBV]\n"
    "[CCI]\nParamSet=N[3],M[2]\n[PSY]\nParamSet=N[3]\n[WR]\nParamSet=N[3]\n[BRAR]\nParamSet=N[3]\n"
    "[BIAS]\nParamSet=N1[2],N2[3],N3[12]\n[CR]\nParamSet=N[3],M1[2],M2[3],M3[2],M4[3]\n[B3612]\n"
    "[OSC]\nParamSet=N[3],M[3]\n[DMI]\nParamSet=N[2]\n[EMV]\nParamSet=N[2],M[2]\n[TAPI]\nParamSet=N[2]\n"
    "[DMA]\nParamSet=S[2],L[4],M[2]\n[ASI]\n[TRIX]\nParamSet=N[3],M[2]\n[WVAD]\nParamSet=N[2],M[3]\n"
    "[VR]\nParamSet=N[3],M[2]\n[TWR]\nParamSet=N[3]\n[SAR]\nParamSet=N[3],S[10],M[20]\n[BOLL]\nParamSet=N[2]\n"
    "[TREND]\nParamSet=N[3],U[10],D[10]\n[CHAIKIN]\nParamSet=S[3],L[4]\n[SLOWKD]\nParamSet=N[3],M1[3],M2[3],M3[2]\n"
    "[MASS]\nParamSet=N1[3],N2[2]\n[PMA1]\nParamSet=N1[2],N2[3]\n[PMA2]\nParamSet=N[3]\n[ACD]\nParamSet=M[3]\n"
    "[AMV]\nParamSet=N1[2],N2[3]\n[BDZX]\nParamSet=N1[3],N2[2],N3[2]\n[CYHT]\nParamSet=N[3],M1[2],M2[3]\n"
    "[DKX]\nParamSet=M[3]\n[MFI]\nParamSet=N[3],M[2]\n[QLCX]\nParamSet=N[3],M1[3],M2[3],M3[2]\n"
    "[VMA]\nParamSet=N1[2],N2[3]\n[VOLER]\n[BVSV]\n[LBSB]\n[CI]\n[BBOBSO]\n[TBTS]\n[DTLD]\n[HJLP]\n[CPYH]\n[CPEH]\n";

// A fresh folder standing for the program's System folder; removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // Process id and counter together keep folders apart, both within one test program and
        // between programs running at once.
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("velmora-charts-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder behind; its files must not
        // leak into this test.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error code versions report failure without throwing, which matters inside a
        // destructor. It also covers tests that never created userparam.cfg.
        std::error_code ec;
        // Gives the owner full rights again in case a test had made the file read-only.
        fs::permissions(path_ / "userparam.cfg", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the text is in the file when Write returns; an existing file is replaced.
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        // A file that does not exist reads as an empty string, the same as an empty file.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path path_;
};

// A System folder holding the small test parameters as the shipped file.
struct TestParams {
    // Must stay before params: members are built in declaration order, and params is built from
    // this folder. Destruction runs the other way, so the folder goes last.
    TempFolder folder;
    velmora::charts::TTechParam params;
    // The comma operator writes the parameter file first and then passes on the path, so the file
    // exists before TTechParam is constructed.
    explicit TestParams(const std::string& text = kTestParamText) : params((folder.Write("techparam.cfg", text), folder.Path())) {}
};

}  // namespace chartstest
