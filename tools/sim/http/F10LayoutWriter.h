// Writes a fundamentals file body from a one-line layout description, with sample values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sim/http/SampleF10Files.h"

// The simulator describes every body layout as a line of tokens, written from the layout tables
// and read by nothing but this writer (the client's decoders never see it):
//
//   S      the stamp, an Int32 (the trading date)
//   i u    Int32, UInt32          w  UInt16        b  one byte
//   f d    Single, Double         xN N zero bytes
//   D      a date yyyymmdd: the file's date, a month earlier for each row of the list it is in
//   R      the row's report date (a quarter end)     Y  the row's year
//   T      a date-time: a Double of days since 1899-12-30 (the trading date, 15:00; in a file
//          named by a past year, days of that year's end)
//   tN     a length-prefixed text field of N bytes   c  a counted text (UInt32 length)
//   C      a counted text with a UInt16 length
//   [N ... ]  a UInt16 count N and N rows            {N ... }  a UInt32 count N and N rows
//
// A number or text may carry its value after "=" ("d=100", "t101=$n债券"), where $_ is a blank, $n is the
// security's name, $p a share-reform plan's further lines (two with market-wide figures, else
// none), $c its code, $i the row number (from 1), $o the row number modulo 2, $d the
// number in the file's name, $s and $m the code and name of the row's sample share (the market's
// A shares in turn) and $h the row's industry, so that a ranking or list names real securities
// and industries. Every number carries its value (a layout with a bare number is refused). Any token or list
// may be repeated: "d*21", "[10 ... ]*18". Texts are written as GB2312 bytes.
namespace sim {

struct F10LayoutValues {
    std::string name;  // UTF-8
    std::string code;
    std::int32_t tradeDate = 0;
    std::int64_t fileNumber = 0;  // the %d of the file's name, 0 when it has none
    std::vector<std::uint32_t> reportDates;  // newest first
    std::vector<std::pair<std::string, std::string>> shares;  // code and UTF-8 name of the A shares
    std::vector<std::string> industries;                      // UTF-8 industry names
};

// A number as the value of a layout token ("d=" + LayoutNumber(v)), to four decimals.
std::string LayoutNumber(double value);

// Appends the body described by `layout` to `out`; throws std::invalid_argument for a layout it
// cannot read.
void WriteF10Layout(F10FileWriter& out, std::string_view layout, const F10LayoutValues& values);

}  // namespace sim
