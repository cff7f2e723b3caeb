// Date-and-time values (days since 1899-12-30) and the system's date-time text "yyyy-mm-dd hh:nn:ss".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A date and time as the files store it: days since 1899-12-30, the time of day as fraction.
using TDateTime = double;

// The value of a local calendar date and time; nothing for an impossible one.
std::optional<TDateTime> EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The local date and time now.
TDateTime NowDateTime();
// The whole days of a value (its date without the time).
std::int32_t DayNumber(TDateTime value);
// yyyymmdd of a value.
std::int32_t DateTimeYmd(TDateTime value);

// The system's date-time text: "yyyy-mm-dd" with an optional " hh:nn" or " hh:nn:ss" ('/' also
// separates the date). Surrounding blanks are ignored; anything else is not a date and time.
std::optional<TDateTime> ParseDateTime(std::string_view text);
// "yyyy-mm-dd hh:nn:ss".
std::string FormatDateTime(TDateTime value);
// Pieces of a value as text: "hh:nn" and "mm-dd hh:nn".
std::string FormatHourMinute(TDateTime value);
std::string FormatMonthDayHourMinute(TDateTime value);

}  // namespace velmora
