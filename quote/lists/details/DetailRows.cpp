// Row builders of the detail tables: texts and colours from copies of the hub's records.
#include "quote/lists/details/DetailRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "quote/hub/TimeUtil.h"
#include "quote/panels/NumberText.h"

namespace velmora {
namespace {


// A number with fixed decimals ("####0.00"); `blankZero` gives an empty text for a value that
// rounds to 0 ("####").
std::string Fixed(double value, int decimals, bool blankZero = false) {
    // The zero test rounds to a whole number whatever `decimals` is, so with `blankZero` a value
    // of 0.4 gives an empty text.
    if (blankZero && std::round(value) == 0) return {};
    return FixedText(value, decimals).toStdString();
}

// The price as its row shows it: a 4-byte price lies just off its cent, which a product of
// tens of thousands of shares would carry into the amount's cents.
double ShownPrice(float price, int decimals) {
    // Rounding happens in double at the shown precision. For example 12.34 held in 4 bytes is
    // about 12.34000015, and times 50000 shares that gives 617000.01 instead of 617000.00.
    const double scale = std::pow(10.0, decimals);
    return std::round(double(price) * scale) / scale;
}

THqDataItem Cell(std::string text, TColor color) { return THqDataItem{std::move(text), color}; }

TColor DirectionColor(std::uint8_t direction, const ColorBlock& colors) {
    // Any value other than 1 and 255 counts as neutral. DirectionText splits the values the same
    // way, so text and colour agree; change both together.
    if (direction == 1) return colors[kRiseColor];
    if (direction == 255) return colors[kFallColor];
    return colors[kFlatColor];
}

const char* DirectionText(std::uint8_t direction) {
    if (direction == 1) return "多方";
    if (direction == 255) return "空方";
    return "-";
}

// Rise, flat or fall colour of `value` against the one before it.
TColor MoveColor(double value, double before, const ColorBlock& colors) {
    // Equal values fall through to flat, and so does a NaN on either side, because both
    // comparisons are then false.
    if (value > before) return colors[kRiseColor];
    if (value < before) return colors[kFallColor];
    return colors[kFlatColor];
}

}  // namespace

int PriceDecimals(std::uint8_t kind) { return kind >= 3 && kind <= 6 ? 3 : 2; }

std::string HmsText(std::int64_t hms) {
    const auto part = [](std::int64_t value) {
        std::array<char, 24> text{};
        std::snprintf(text.data(), text.size(), "%02lld", static_cast<long long>(value));
        return std::string(text.data());
    };
    // 93005 splits into 9, 30 and 5 and gives "09:30:05"; the padding restores the zero that the
    // number cannot hold. The hour part is not wrapped or checked.
    return part(hms / 10000) + ":" + part(hms / 100 % 100) + ":" + part(hms % 100);
}

std::string TSameSecondNumbering::Next(const std::string& time) {
    // The first call needs its own flag: `previous_` starts empty, so an empty first time would
    // otherwise pass for a repeat and come out as "2".
    if (first_) {
        first_ = false;
        previous_ = time;
        counter_ = 1;
        return time;
    }
    if (time != previous_) {
        previous_ = time;
        counter_ = 1;
        return time;
    }
    // `previous_` keeps the real time, not the returned number, so a third row of the same second
    // still matches and shows "3". Only neighbours are compared: a time that returns after a
    // different one is shown in full again.
    ++counter_;
    return std::to_string(counter_);
}

std::vector<TDetailRow> TickRows(const std::vector<TL2FullTrans>& window, int lines, int decimals, const ColorBlock& colors) {
    std::vector<TDetailRow> rows;
    TSameSecondNumbering numbering;
    // The index is cast to int because `lines` is signed: a zero or negative count then gives no
    // rows, where an unsigned comparison would turn a negative one into a huge limit.
    for (std::size_t i = 0; i < window.size() && static_cast<int>(i) < lines; ++i) {
        const TL2FullTrans& tick = window[i];
        if (tick.time == 0) break;
        const TColor side = DirectionColor(tick.direction, colors);
        // Next changes the counter, so it must be called once per row and in row order.
        rows.push_back({Cell(numbering.Next(HmsText(tick.time)), colors[kPlainText]),
                        Cell(Fixed(tick.price, decimals), side), Cell(DirectionText(tick.direction), side),
                        Cell(Fixed(tick.volume, 0), colors[kTitleText]),
                        Cell(Fixed(ShownPrice(tick.price, decimals) * double(tick.volume), 2), colors[kTitleText])});
    }
    return rows;
}

std::vector<TDetailRow> PriceLevelRows(const TL2PriceTransList& levels, double prevClose, int decimals,
                                       const ColorBlock& colors) {
    // A first pass finds the largest volume, because the last column shows each level as a part of
    // it: 300 against a largest of 1200 gives "0.25". If all volumes are 0 that cell stays empty,
    // which avoids dividing by zero.
    float largest = 0;
    for (const TL2PriceTrans& level : levels) largest = std::max(largest, level.volume);
    std::vector<TDetailRow> rows;
    rows.reserve(levels.Size());
    for (const TL2PriceTrans& level : levels) {
        rows.push_back({Cell(Fixed(level.price, decimals), PriceColor(colors, level.price, prevClose)),
                        Cell(Fixed(level.volume, 0, true), colors[kPlainText]),
                        Cell(Fixed(level.innerVolume, 0, true), colors[kTitleText]),
                        Cell(Fixed(level.outerVolume, 0, true), colors[kTitleText]),
                        Cell(largest > 0 ? Fixed(double(level.volume) / largest, 2) : std::string(), colors[kPlainText])});
    }
    return rows;
}

std::vector<TDetailRow> ReplayRows(const std::vector<TL2FullTrans>& window, int top, int lines,
                                   const std::vector<TL2FullTrans>& wide, int decimals, const ColorBlock& colors) {
    std::vector<TDetailRow> rows;
    std::vector<std::uint32_t> groups;
    TSameSecondNumbering numbering;
    for (std::size_t i = 0; i < window.size() && static_cast<int>(i) < lines; ++i) {
        const TL2FullTrans& tick = window[i];
        if (tick.time == 0) break;
        const std::string volume = Fixed(tick.volume, 0);
        // The sign of `orderSide` picks the marker text, which the second pass below reads back
        // from the row to decide which volume cell to replace.
        const char* side = tick.orderSide > 0 ? kRestoredBuy : tick.orderSide < 0 ? kRestoredSell : "";
        // Numbers continue from the window's start: with `top` 40 the first row shows 41. The
        // tick's own volume goes into both cell 2 and cell 4 for now; a restored order later
        // overwrites one of them.
        rows.push_back({Cell(std::to_string(top + static_cast<int>(i) + 1), colors[kPlainText]),
                        Cell(numbering.Next(HmsText(tick.time)), colors[kPlainText]), Cell(volume, colors[kPlainText]),
                        Cell(DirectionText(tick.direction), DirectionColor(tick.direction, colors)),
                        Cell(volume, colors[kPlainText]), Cell(Fixed(tick.price, decimals), colors[kPlainText]),
                        Cell(Fixed(ShownPrice(tick.price, decimals) * double(tick.volume), 2), colors[kTitleText]),
                        Cell(Fixed(tick.orderGroup, 0, true), colors[kPlainText]), Cell(side, colors[kPlainText])});
        // One entry is pushed per row, zeros included, so that groups[line] belongs to rows[line]
        // in the second pass.
        groups.push_back(tick.orderGroup);
    }
    if (groups.empty() || groups.back() == 0) return rows;

    // Each restored order's volume: the first run of its ticks in the wide window, summed.
    const std::uint32_t low = groups.front();
    // The first and last rows' groups bound the ones restored; a row whose group lies outside
    // them, or is 0, keeps its own tick's volume.
    const std::uint32_t high = groups.back();
    for (std::size_t line = 0; line < groups.size(); ++line) {
        const std::uint32_t g = groups[line];
        if (g == 0 || g < low || g > high) continue;
        double sum = 0;
        bool inRun = false;
        // `wide` reaches further than the shown rows, so an order that began above the window is
        // still summed whole. Groups 7, 7, 8, 7 with volumes 100, 200, 50, 400 give 300 for group
        // 7, as the sum stops where the run ends. `wide` must cover the shown ticks: a group not
        // found there would put 0 in place of the volume.
        for (const TL2FullTrans& tick : wide) {
            if (tick.orderGroup == g) {
                inRun = true;
                sum += tick.volume;
            } else if (inRun) {
                break;
            }
        }
        TDetailRow& row = rows[line];
        const std::string restored = Fixed(sum, 0);
        // A buy's total replaces cell 2 and a sell's cell 4, coloured by the tick's direction; the
        // opposite cell keeps the single tick's volume. Every row of one order shows the same
        // total.
        if (row[kReplaySideCell].text == kRestoredBuy) row[2] = Cell(restored, row[3].color);
        if (row[kReplaySideCell].text == kRestoredSell) row[4] = Cell(restored, row[3].color);
    }
    return rows;
}

std::vector<TDetailRow> CancelRows(const TL2CancelDetailList& list, int top, int lines, double prevClose,
                                   int decimals, const ColorBlock& colors) {
    std::vector<TDetailRow> rows;
    TSameSecondNumbering numbering;
    const int count = static_cast<int>(list.Size());
    // A negative `top` starts at the first record. The same-second numbering starts afresh here,
    // so the first visible row always shows a full time even when the record scrolled off above it
    // has the same one.
    for (int index = std::max(top, 0); index < count && static_cast<int>(rows.size()) < lines; ++index) {
        const TL2CancelDetail& record = list[static_cast<std::size_t>(index)];
        const bool firstRow = rows.empty();
        // Called before the zero check, so a record without a time also becomes the previous one,
        // and the record after it shows its full time.
        const std::string time = numbering.Next(HmsText(record.time));
        if (record.time == 0) {
            // Unlike the tick table, a record with time 0 does not end the list: it keeps a row of
            // dashes, so later rows still carry their record's index plus one.
            rows.push_back({Cell(std::to_string(index + 1), colors[kPlainText]),
                            Cell(firstRow ? time : "-", colors[kPlainText]), Cell("-", colors[kTitleText]),
                            Cell("-", PriceColor(colors, record.price, prevClose)), Cell("-", colors[kTitleText])});
            continue;
        }
        rows.push_back({Cell(std::to_string(index + 1), colors[kPlainText]), Cell(time, colors[kPlainText]),
                        Cell(Fixed(record.volume, 0), colors[kTitleText]),
                        Cell(Fixed(record.price, decimals), PriceColor(colors, record.price, prevClose)),
                        Cell(Fixed(ShownPrice(record.price, decimals) * double(record.volume), 2), colors[kTitleText])});
    }
    return rows;
}

std::string StampText(std::int32_t stamp) {
    const std::string digits = std::to_string(stamp);
    // A morning stamp has lost its leading zero: 93005 becomes "09:30", while 130500 takes the
    // last line and becomes "13:05".
    if (digits.size() == 5) return "0" + digits.substr(0, 1) + ":" + digits.substr(1, 2);
    if (digits.size() < 4) return digits;
    return digits.substr(0, 2) + ":" + digits.substr(2, 2);
}

std::vector<TDetailRow> MinuteRows(const TL2LocadMinuteList& minutes, std::int32_t stamp, bool afternoon,
                                   const ColorBlock& colors, const TDetailRow* morningLast) {
    const std::string now = StampText(stamp);
    // The halves cover axis indexes 10 to 130 and 130 to 250, so index 130 ends the morning and
    // also opens the afternoon. Row numbers run on from 1 to 121 and 122 to 242.
    const int firstIndex = afternoon ? 130 : 10;
    std::vector<TDetailRow> rows;
    rows.reserve(kMinuteRowsPerHalf);
    for (int i = 0; i < kMinuteRowsPerHalf; ++i) {
        const int m = firstIndex + i;
        const std::string axis = TTimeUtil::L2MinuteIndexToText(m, false);
        // The first row of each half holds the minute before the session's first one.
        std::string label = axis;
        if (!afternoon && axis == "09:25") label = "09:30";
        if (afternoon && axis == "11:30") label = "13:00";
        TDetailRow row = {Cell(std::to_string(afternoon ? i + 122 : i + 1), colors[kPlainText]),
                          Cell(label, colors[kPlainText]), Cell({}, colors[kFlatColor]), Cell({}, colors[kTitleText]),
                          Cell({}, colors[kTitleText])};
        // Comparing as text works because both sides are zero-padded "hh:mm"; the stamp's own
        // minute is already filled. `axis` is used and not `label`, so a relabelled first row
        // still follows its real minute.
        if (m < static_cast<int>(minutes.Size()) && !(now < axis)) {
            const TL2LocadMinuteData& minute = minutes[static_cast<std::size_t>(m)];
            // NaN, infinite and negative values count as 0, so they never reach the division or
            // the text.
            const double volume = std::isfinite(minute.volume) && minute.volume > 0 ? minute.volume : 0;
            const double amount = std::isfinite(minute.amount) && minute.amount > 0 ? minute.amount : 0;
            row[2].text = Fixed(minute.price, 2);
            row[3].text = Fixed(volume / 1e4, 0);
            row[4].text = Fixed(amount / 1e4, 2);
        }
        // Rise and fall against the minute above, compared as numbers.
        const TDetailRow* above = i > 0 ? &rows.back() : morningLast;
        if (above && above->size() > 2) {
            row[2].color = MoveColor(CellNumber(row[2].text), CellNumber((*above)[2].text), colors);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string PeriodName(int period) {
    static constexpr const char* kNames[] = {"日", "周", "月", "5分钟", "15分钟", "30分钟", "60分钟"};
    // Periods count from 1 and the array from 0; the range check keeps any other value from
    // reading outside it and gives an empty name.
    return period >= 1 && period <= 7 ? kNames[period - 1] : "";
}

std::vector<TDetailRow> PeriodRows(const std::vector<THisData>& bars, int period,
                                   const std::function<double(double volume)>& turnover, const ColorBlock& colors) {
    const std::size_t n = bars.size();
    std::vector<TDetailRow> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Reads from the back, so row 0 is the newest bar and bars[n - 2 - i] below is the one
        // before it in time.
        const THisData& bar = bars[n - 1 - i];
        std::string date;
        if (period <= 3) {
            // A number rejected as a date is shown unchanged, so one bad bar does not stop the
            // whole table.
            try {
                // A day file's first bar may carry 10^8 on top of its date.
                date = TTimeUtil::DateToSeparatedText('-', TTimeUtil::YmdToDate(bar.date % 100000000));
            } catch (const std::invalid_argument&) {
                date = std::to_string(bar.date);
            }
        } else {
            std::array<char, 24> text{};
            std::snprintf(text.data(), text.size(), "%08d", bar.date);
            date = text.data();
        }
        // The base is the earlier bar's close; the oldest bar has none and uses its own open. With
        // base 10, close 10.5, high 10.8 and low 9.9, the change is 5.00% and the amplitude 9.00%.
        // A base of 0 or less gives 0 for both.
        const double base = i + 1 < n ? bars[n - 2 - i].close : bar.open;
        const double change = base > 0 ? (bar.close - base) / base * 100 : 0;
        const double amplitude = base > 0 ? (bar.high - bar.low) / base * 100 : 0;
        // `turnover` may be empty, and calling an empty std::function throws, hence the test; its
        // fraction becomes a percentage here.
        const double rate = turnover ? turnover(bar.volume) * 100 : 0;
        TDetailRow row = {Cell(std::to_string(i + 1), colors[kPlainText]),
                          Cell(date, colors[kPlainText]),
                          Cell(Fixed(bar.open, 2), colors[kFlatColor]),
                          Cell(Fixed(bar.close, 2), colors[kFlatColor]),
                          Cell(Fixed(bar.high, 2), colors[kFlatColor]),
                          Cell(Fixed(bar.low, 2), colors[kFlatColor]),
                          Cell(Fixed(bar.volume, 0), colors[kTitleText]),
                          Cell(Fixed(bar.amount, 2), colors[kTitleText]),
                          Cell(Fixed(change, 2) + "%", MoveColor(change, 0, colors)),
                          Cell(Fixed(amplitude, 2) + "%", colors[kTitleText]),
                          Cell(Fixed(rate, 2) + "%", colors[kTitleText])};
        // The newer bar's prices take their colour from this older one, compared as numbers.
        if (i > 0) {
            // The current row is not pushed yet, so the last one is the newer bar. Open, close,
            // high and low are each compared with the same column; the oldest row is never
            // recoloured and stays flat.
            TDetailRow& newer = rows.back();
            for (std::size_t c = 2; c <= 5; ++c) {
                newer[c].color = MoveColor(CellNumber(newer[c].text), CellNumber(row[c].text), colors);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace velmora
