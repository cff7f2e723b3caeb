// Byte counts as the updater's windows show them: "1,024.00 KB", "3.00 MB", "512.00KB / 3.00MB".
#pragma once

#include <cstdint>
#include <string>

namespace updater {

// Kilobytes (÷ 1024) up to 1048576 bytes, megabytes (÷ 1048576) above, with two decimals and
// thousands separators. The size column: number, a blank, unit ("1,024.00 KB", "1.00 MB").
std::string SizeColumnText(std::int64_t bytes);

// The progress line: each count in its own unit, number and unit without a blank
// ("512.00KB / 3.00MB").
std::string ProgressText(std::int64_t done, std::int64_t total);

}  // namespace updater
