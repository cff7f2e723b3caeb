// The fundamentals files of the sample market for the simulated HTTP server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// One fundamentals file as the server writes it: the 11-byte header, then a body built from the
// layouts' primitives. Texts are given as GB2312 bytes.
class F10FileWriter {
public:
    F10FileWriter(std::uint8_t fileClass, std::uint8_t kind, std::uint8_t version = 2, std::uint8_t minor = 0);

    platform::ByteWriter& Body() { return out_; }
    // A length-prefixed text field of n bytes: the length byte, then n - 1 bytes.
    void Text(std::string_view gb, std::size_t n);
    // A counted text with a UInt32 or a UInt16 length.
    void CountedText32(std::string_view gb);
    void CountedText16(std::string_view gb);

    const platform::Bytes& Content() const { return bytes_; }
    // The compressed container, as the server sends it and the cache keeps it.
    platform::Bytes Packed() const;
    // Writes the packed file, creating its folders; throws std::runtime_error when it cannot.
    void Save(const std::filesystem::path& file) const;

private:
    platform::Bytes bytes_;
    platform::ByteWriter out_{bytes_};
};

// What the generated tree holds, for the tests.
struct SampleF10Files {
    std::vector<std::string> codes;          // the A shares with files
    std::vector<std::uint32_t> reportDates;  // the dates of every dated module's list, newest first
    std::uint32_t emptyReportDate = 0;       // the one report of each list that has no rows
};

// Writes the fundamentals tree of the sample market's A shares (or of those among `onlyCodes`,
// when given) below `folder`, in the server's layout ("Stock/GLGS/600000/600000_DateList.F10"):
// for each share the related-companies module (a date list and a report per date) and the
// audit-opinions file. The same market gives the same bytes. Throws std::runtime_error when a
// file cannot be written.
// The company profile, senior managers, dividends and results files of one A share.
void WriteSampleStockPages(const SampleSecurity& share, std::int32_t tradeDate, const std::filesystem::path& folder);

SampleF10Files WriteSampleF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                                   const std::vector<std::string>& onlyCodes = {});

}  // namespace sim
