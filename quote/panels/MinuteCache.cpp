// Reading and writing the minute cache files.
#include "quote/panels/MinuteCache.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/PackedStream.h"
#include "common/RecordCodec.h"
#include "platform/Paths.h"

namespace velmora::minutecache {

namespace {

// Stores one day of minute records per security in a packed file and reads it back. FilePath
// builds the name and returns an empty path for input it rejects; Load and Save both answer an
// empty path with false, so callers can pass the result straight on. A code text passes only with
// one to nine alphanumeric characters, which excludes separators and dots.
bool PlainCodeText(std::string_view code) {
    return !code.empty() && code.size() <= 9 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::filesystem::path FilePath(const std::filesystem::path& root, std::uint8_t market, std::int32_t date,
                               std::string_view codeText) {
    if (date <= 0 || !PlainCodeText(codeText)) return {};
    // Market 2, date 20240105 and code 000001 give Data\His2\Min\SZ\20240105\000001.dat.
    const std::string relative = std::string(market == 2 ? "Data\\His2\\Min\\SZ\\" : "Data\\His2\\Min\\SH\\") +
                                 std::to_string(date) + "\\" + std::string(codeText) + ".dat";
    return platform::ResolvePath(root, relative);
}

bool Load(const std::filesystem::path& file, std::vector<TL2LocadMinuteData>& minutes) {
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
    platform::MemoryStream plain;
    if (!common::LoadPackedFile(file, plain)) plain.Data().clear();  // damaged: no records
    const std::size_t size = plain.Data().size();
    // Length 0 passes this test, so an unpackable file yields true with an empty list. A length of
    // 3856 gives 241 records.
    if (size % TL2LocadMinuteData::kSize != 0) return false;
    platform::ByteReader in(plain.Data().data(), size);
    minutes = DecodeList<TL2LocadMinuteData>(in, static_cast<std::int64_t>(size / TL2LocadMinuteData::kSize));
    return true;
}

bool Save(const std::filesystem::path& file, const std::vector<TL2LocadMinuteData>& minutes) {
    if (file.empty() || minutes.empty()) return false;
    platform::MemoryStream plain;
    platform::ByteWriter out(plain.Data());
    EncodeList(out, minutes);
    return common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

}  // namespace velmora::minutecache
