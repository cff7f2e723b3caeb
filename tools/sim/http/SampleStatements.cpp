// The sample market's income statements of an A share: the date list and one report per date.
#include <cstring>

#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Files.h"

namespace sim {
namespace {

constexpr std::size_t kOldIncomeSize = 23208;
constexpr std::size_t kNewIncomeSize = 2096;

// The current-year offsets of the pre-2007 items that carry a note (1032-byte items: the two
// values, 8 spare bytes, the note of 1001 bytes at +24, 7 padding bytes).
constexpr std::uint32_t kNotedItems[] = {48,    5288,  6320,  7352,  8384,  9416,  10448, 11480, 12512, 13544,
                                         14576, 15608, 16640, 17704, 1096,  2128,  3160,  4224,  18984, 20016,
                                         21048, 22096};

void PutF64(platform::Bytes& image, std::size_t at, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) image[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
void PutU32(platform::Bytes& image, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A record image whose every 8-byte slot after the head holds a value: its own offset, or a
// sample amount.
platform::Bytes ValuedImage(std::size_t size, StatementValues values, int seed) {
    platform::Bytes image(size);
    for (std::size_t at = 16; at + 8 <= size; at += 8) {
        const double sample = 1000000.0 * static_cast<double>((at / 8 + seed) % 57 + 1) + 1234.56;
        PutF64(image, at, values == StatementValues::Offsets ? static_cast<double>(at) : sample);
    }
    return image;
}

struct BreakdownRow {
    std::uint8_t kind;
    const char* name;
    double income, incomeShare, cost, costShare, profit, profitShare;
    const char* remark;
};

void WriteRows(F10FileWriter& f, std::span<const BreakdownRow> rows) {
    auto& b = f.Body();
    b.U16(static_cast<std::uint16_t>(rows.size()));
    for (const BreakdownRow& r : rows) {
        b.U8(r.kind);
        f.Text(platform::Utf8ToGb(r.name), 103);
        for (double v : {r.income, r.incomeShare, r.cost, r.costShare, r.profit, r.profitShare}) b.F64(v);
        f.Text(platform::Utf8ToGb(r.remark), 24);
    }
}

void Append(F10FileWriter& f, const platform::Bytes& image, std::size_t from, std::size_t size) {
    f.Body().Write(image.data() + from, size);
}

}  // namespace

F10FileWriter SampleIncomeReport(std::uint32_t date, std::uint8_t layoutFlag, StatementValues values, int seed) {
    static const BreakdownRow kRows[] = {
        {0, "存贷款业务", 1234567890.0, 82.5, 456789000.0, 75.0, 777778890.0, 85.25, "主营"},
        {0, "中间业务", 261832110.0, 17.5, 152263000.0, 25.0, 109569110.0, 14.75, ""},
        {1, "华东地区", 1496400000.0, 100.0, 609052000.0, 100.0, 887348000.0, 0.0, ""},
    };
    F10FileWriter f(19, 27);
    const bool old = date < 20061232;
    platform::Bytes image = ValuedImage(old ? kOldIncomeSize : kNewIncomeSize, values, seed);
    PutU32(image, 0, 20000 + static_cast<std::uint32_t>(seed));
    PutU32(image, 4, date);
    image[8] = layoutFlag;
    if (old) {
        for (std::uint32_t item : kNotedItems) std::fill(image.begin() + item + 16, image.begin() + item + 1032, 0);
        const std::string note = platform::Utf8ToGb("本期主营业务税金及附加包括营业税、城市维护建设税及教育费附加。");
        std::copy(note.begin(), note.end(), image.begin() + 48 + 24);
        const std::string profit = platform::Utf8ToGb("主营业务利润较上年同期增长12.5%。");
        std::copy(profit.begin(), profit.end(), image.begin() + 5288 + 24);
        std::fill(image.begin() + 6320 + 24, image.begin() + 6320 + 30, ' ');  // a note of blanks only
        Append(f, image, 0, 9);
        Append(f, image, 16, 18944);
        WriteRows(f, kRows);
        Append(f, image, 18968, 4240);
    } else {
        if (values == StatementValues::Sample) {
            // Earnings per share in yuan, general and financial layouts, current and prior year.
            for (std::size_t at : {272u, 280u, 1312u, 1320u, 1032u, 1040u, 1048u, 2072u, 2080u, 2088u}) PutF64(image, at, 0.35);
        }
        Append(f, image, 0, 9);
        WriteRows(f, std::span(kRows, 2));
        Append(f, image, 16, 344);
        Append(f, image, 1056, 344);
        Append(f, image, 360, 696);
        Append(f, image, 1400, 696);
    }
    return f;
}

void WriteSampleStatements(const SampleSecurity& share, const std::vector<std::uint32_t>& reportDates,
                           const std::filesystem::path& folder) {
    const auto file = [&](const std::string& name) { return folder / "Stock" / "LRFP2" / share.code / (share.code + name); };
    // The sample's quarter ends, then two reports of the first generation.
    std::vector<std::uint32_t> dates = reportDates;
    dates.push_back(20061231);
    dates.push_back(20060630);
    F10FileWriter list(19, 0);
    list.Body().U32(1);
    list.Body().U16(static_cast<std::uint16_t>(dates.size()));
    for (std::uint32_t date : dates) list.Body().U32(date);
    list.Save(file("_DateList.F10"));
    const int seed = std::stoi(share.code) % 13;
    for (std::uint32_t date : dates) {
        // The half-year report of 2006 is one of the financial layout.
        const std::uint8_t flag = date == 20060630 ? 0 : 1;
        SampleIncomeReport(date, flag, StatementValues::Sample, seed).Save(file("_" + std::to_string(date) + ".F10"));
    }
}

}  // namespace sim
