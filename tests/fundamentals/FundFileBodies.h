// Hand-written fund files for the page tests and the program's: the trading statistics' seat rows
// and the manager performance file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fundamentals_core/BodyFixture.h"
#include "platform/GbText.h"

namespace f10test {

// A seat of the trading statistics (184 bytes): its name, then per trade type the amount and the
// share. Amounts 1000.5, 2001, ... by type unless given.
inline Block SeatRow(const std::string& name, const std::array<double, 5>& shares,
                     const std::array<double, 5>& amounts = {1000.5, 2001, 3001.5, 4002, 5002.5}) {
    Block row(184);
    row.Text(0, 104, platform::Utf8ToGb(name));
    for (std::size_t t = 0; t < 5; ++t) row.F64(104 + 16 * t, amounts[t]).F64(112 + 16 * t, shares[t]);
    return row;
}

struct PerformanceFund {
    std::uint8_t kind;
    const char* name;
    double size, unitValue, months, year;
};

// The manager performance file: the closed-end and open-end series (date, average unit value) and
// the company's funds.
inline Body PerformanceFile(const std::vector<std::pair<std::uint32_t, float>>& closedEnd,
                            const std::vector<std::pair<std::uint32_t, float>>& openEnd,
                            const std::vector<PerformanceFund>& funds) {
    Body body(39, 50);
    body.U32(1).Text(101, platform::Utf8ToGb("示例基金管理公司"));
    for (const auto* series : {&closedEnd, &openEnd}) {
        body.U16(static_cast<std::uint16_t>(series->size()));
        for (const auto& [date, value] : *series) body.U32(date).F32(value).U32(0);
    }
    body.U16(static_cast<std::uint16_t>(funds.size()));
    for (const PerformanceFund& f : funds) {
        Block row(112);
        row.U8(0, f.kind).Text(1, 51, platform::Utf8ToGb(f.name)).Text(52, 12, "500001").F64(64, f.size).I32(80, 19980325);
        row.F64(88, f.unitValue).F64(96, f.months).F64(104, f.year);
        body.Add(row);
    }
    return body;
}

}  // namespace f10test
