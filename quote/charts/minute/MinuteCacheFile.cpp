// The minute cache files of past days.
#include "quote/charts/minute/MinuteCacheFile.h"

#include "common/PackedStream.h"
#include "common/RecordCodec.h"

namespace velmora {

// Locates, reads and writes the packed file holding one past day's minute records. Writing encodes
// the records back to back and packs them, while reading unpacks the file and decodes as many
// records as its length holds; both report failure by returning false.
std::filesystem::path MinuteCachePath(const std::filesystem::path& root, std::uint8_t market,
                                      const std::string& codeText, std::int32_t date) {
    return root / "Data/His2/Min" / (market == 2 ? "SZ" : "SH") / std::to_string(date) / (codeText + ".dat");
}

bool ReadMinuteCacheFile(const std::filesystem::path& file, std::vector<TL2LocadMinuteData>& minutes) {
    std::error_code error;
    // With the error code passed in, a path that cannot be queried gives false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    platform::MemoryStream plain;
    if (!common::LoadPackedFile(file, plain)) return false;
    const auto& bytes = plain.Data();
    if (bytes.size() % TL2LocadMinuteData::kSize != 0) return false;
    platform::ByteReader in(bytes);
    // The count comes from the plain length, so 4000 bytes give 250 records. Decoding into a local
    // list keeps the caller's minutes untouched if the reader fails.
    std::vector<TL2LocadMinuteData> read = DecodeList<TL2LocadMinuteData>(in, bytes.size() / TL2LocadMinuteData::kSize);
    if (!in.Ok()) return false;
    minutes = std::move(read);
    return true;
}

bool WriteMinuteCacheFile(const std::filesystem::path& file, const std::vector<TL2LocadMinuteData>& minutes) {
    if (minutes.empty()) return false;
    platform::MemoryStream plain;
    platform::ByteWriter out(plain.Data());
    for (const auto& m : minutes) Encode(out, m);
    return common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

}  // namespace velmora
