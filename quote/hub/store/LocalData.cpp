// The local store's folders and cache files.
#include "quote/hub/store/LocalData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/Paths.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

// The data folders, created in this order at start-up.
constexpr std::array kLocalFolders{
    "Help", "System", "Data\\Now", "Data\\Sort", "Data\\Group", "Data\\F10", "Data\\NewsData", "Data\\Temp",
    "Data\\PrivatePlacement", "Data\\His2\\Sz", "Data\\His2\\Sh", "Data\\His2\\Fund", "Data\\His2\\Min\\Sz",
    "Data\\His2\\Min\\Sh", "Data\\His2\\Min\\Fund", "Data\\Min\\Sz", "Data\\Min\\Sh", "Data\\Min\\Fund",
    "Data\\Deal\\Sz", "Data\\Deal\\Sh", "Data\\Deal\\Fund", "Data\\Min2\\Sz", "Data\\Min2\\Sh", "Data\\Min2\\Fund",
    "Data\\Deal2\\Sz", "Data\\Deal2\\Sh", "Data\\Deal2\\Fund", "Data\\Order2\\Sz", "Data\\Order2\\Sh",
    "Data\\Order2\\Fund",
};

// A folder relative to the store's root and the mask of the files DeleteFiles removes directly in
// it.
struct FolderMask {
    const char* folder;
    const char* mask;
};
// The volatile files.
constexpr std::array kTempFiles{
    FolderMask{"data\\sort", "*.dat"},       FolderMask{"data\\now", "*.dat"},
    FolderMask{"data\\Temp", "*.dat"},       FolderMask{"data\\min\\Sz", "*.dat"},
    FolderMask{"data\\min\\Sh", "*.dat"},    FolderMask{"data\\min\\Fund", "*.dat"},
    FolderMask{"data\\deal\\Sz", "*.dat"},   FolderMask{"data\\deal\\Sh", "*.dat"},
    FolderMask{"data\\deal\\Fund", "*.dat"}, FolderMask{"Data\\Min2\\Sz", "*.dat"},
    FolderMask{"Data\\Min2\\Sh", "*.dat"},   FolderMask{"Data\\Min2\\Fund", "*.dat"},
    FolderMask{"Data\\Deal2\\Sz", "*.dat"},  FolderMask{"Data\\Deal2\\Sh", "*.dat"},
    FolderMask{"Data\\Deal2\\Fund", "*.dat"}, FolderMask{"Data\\Order2\\Sz", "*.dat"},
    FolderMask{"Data\\Order2\\Sh", "*.dat"}, FolderMask{"Data\\Order2\\Fund", "*.dat"},
    FolderMask{"Data\\MineData\\SH", "*.*"}, FolderMask{"Data\\MineData\\SZ", "*.*"},
    FolderMask{"Data\\NewsData", "*.*"},
};
// The histories ClearAllData deletes besides; the "Fund" history folders stay.
constexpr std::array kHistoryFiles{
    FolderMask{"data\\His2\\SH", "*.*"},
    FolderMask{"data\\His2\\SZ", "*.*"},
    FolderMask{"data\\His2\\MIN\\SH", "*.*"},
    FolderMask{"data\\His2\\MIN\\SZ", "*.*"},
};

// A per-security cache: folder literal + market folder + "\" + prefix + code text + suffix.
struct CacheFile {
    // Ends with a backslash, because SecurityFile appends the market folder straight after it.
    std::string_view folder;
    std::string_view prefix;
    // Keeps apart files that share a folder and a code. Code texts hold letters and digits only,
    // so a suffix such as "_pd.dat" cannot be mistaken for part of a code.
    std::string_view suffix;
    // When set, market 7 has no file of this kind.
    bool shanghaiShenzhenOnly = false;
};
// For market 1 and code 123456 this gives "Data\Min\Sh\123456.dat".
constexpr CacheFile kMinFile{"Data\\Min\\", "", ".dat"};
constexpr CacheFile kDealFile{"Data\\Deal\\", "", ".dat"};
constexpr CacheFile kL2MinuteFile{"Data\\Min2\\", "", ".dat"};
// Differs from kL2MinuteFile only in the letter case of the suffix.
constexpr CacheFile kIndexL2MinuteFile{"Data\\Min2\\", "", ".Dat"};
constexpr CacheFile kL2DealFile{"Data\\Deal2\\", "", ".dat"};
constexpr CacheFile kPriceDetailFile{"Data\\Deal2\\", "", "_pd.dat"};
constexpr CacheFile kCancelDetailFile{"Data\\Deal2\\", "", "_cd.dat"};
// The four averages lie beside the minute files in Min2 and are told apart by prefix:
// "AB123456.dat" holds bid prices, "ABV123456.dat" bid volumes.
constexpr CacheFile kAveBidPriceFile{"Data\\Min2\\", "AB", ".dat"};
constexpr CacheFile kAveOfferPriceFile{"Data\\Min2\\", "AO", ".dat"};
constexpr CacheFile kAveBidVolumeFile{"Data\\Min2\\", "ABV", ".dat"};
constexpr CacheFile kAveOfferVolumeFile{"Data\\Min2\\", "AOV", ".dat"};
constexpr CacheFile kHandRateFile{"data\\His2\\", "", "_hr.dat", true};
constexpr CacheFile kInnerOuterFile{"data\\His2\\", "", "_io.dat", true};
constexpr CacheFile kTractorNumFile{"data\\His2\\", "", "_tn.dat", true};
constexpr CacheFile kBigOrderFile{"data\\His2\\", "", "_bo.dat", true};

constexpr const char* kAllStockFile = "data\\now\\allstock.dat";
constexpr const char* kAllIndexFile = "data\\now\\allindex.dat";
constexpr const char* kIndustryRankFile = "Data\\Temp\\IndustRank.dat";
constexpr const char* kIndustryCapsFile = "Data\\Temp\\IndustCaps.dat";
constexpr const char* kL2RankFile = "Data\\Temp\\L2Rank.dat";
constexpr const char* kUnusualFile = "Data\\Temp\\Unusual.dat";
constexpr const char* kAttackFile = "Data\\Temp\\Attack.dat";
// First int32 of an alert file; ReadAlertFile rejects a file that starts with anything else.
constexpr std::int32_t kAlertFileMarker = -1;

// Empty when the security has no file of that kind (unsafe code text, market without a folder).
fs::path SecurityFile(const fs::path& root, const CacheFile& cache, const TTickerbookItem& item) {
    // The code becomes part of a file name, so it is checked first: separators and dots could
    // otherwise lead out of the market's folder.
    if (!TLocalData::IsSafeCodeText(item.code)) return {};
    std::string_view market;
    switch (item.market) {
        case 1: market = "Sh"; break;
        case 2: market = "Sz"; break;
        case 7: market = cache.shanghaiShenzhenOnly ? "" : "Fund"; break;
        default: break;
    }
    // An empty path is the signal for "no such file": ReadFile and WriteFile both turn it into a
    // failure, so the callers need no check of their own.
    if (market.empty()) return {};
    std::string relative(cache.folder);
    relative.append(market).append("\\").append(cache.prefix).append(item.code).append(cache.suffix);
    return platform::ResolvePath(root, relative);
}

// Nothing when the path is empty or the read fails. Callers take this as "leave the record alone",
// unlike a readable file with short content, which they decode as far as it goes.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::string content;
    if (file.empty() || !platform::ReadWholeFile(file, content)) return std::nullopt;
    return content;
}

// A file that already holds the bytes is left as it is: each refresh stores its reply again, and
// a reply that brought nothing new would rewrite the same file every few seconds.
bool HoldsBytes(const fs::path& file, const Bytes& bytes) {
    std::error_code error;
    // Comparing sizes first avoids reading a file that cannot match. A missing file sets the error
    // and counts as different.
    if (fs::file_size(file, error) != bytes.size() || error) return false;
    std::string content;
    // Both sides are compared as unsigned bytes; where char is signed, a byte such as 0xFF would
    // otherwise differ from itself.
    return platform::ReadWholeFile(file, content) &&
           std::equal(content.begin(), content.end(), bytes.begin(), bytes.end(),
                      [](char a, auto b) { return static_cast<unsigned char>(a) == static_cast<unsigned char>(b); });
}

bool WriteFile(const fs::path& file, const Bytes& bytes) {
    if (file.empty()) return false;
    // True means the file holds the bytes, whether or not anything was written now.
    return HoldsBytes(file, bytes) || platform::WriteFileAtomic(file, bytes.data(), bytes.size());
}

// int32 count, then the elements.
template <typename List>
void EncodeCounted(ByteWriter& out, const List& list) {
    // DecodeCounted reads this same head, so both have to change together.
    out.I32(static_cast<std::int32_t>(list.size()));
    EncodeList(out, list);
}

// Unwraps a shared list so that it gets the same layout as a plain vector.
template <typename T>
void EncodeCounted(ByteWriter& out, const SharedList<T>& list) {
    EncodeCounted(out, list.Items());
}

// The elements a count announces, as far as they lie in the bytes.
template <typename T>
std::vector<T> DecodeCounted(ByteReader& in) {
    const std::int32_t count = in.I32();
    // A missing count gives an empty list. The reader is left behind the elements, which lets a
    // caller decode several counted lists one after another.
    return in.Ok() ? DecodeList<T>(in, count) : std::vector<T>{};
}

// An empty list is still written, as a lone count of 0, and so replaces what an earlier run
// stored. WriteBlocks and WriteDealFile refuse empty input instead.
template <typename List>
bool WriteCountedFile(const fs::path& file, const List& list) {
    Bytes bytes;
    ByteWriter out(bytes);
    EncodeCounted(out, list);
    return WriteFile(file, bytes);
}

template <typename T>
bool ReadCountedFile(const fs::path& file, SharedList<T>& list) {
    const auto content = ReadFile(file);
    // The list keeps its content only if the file cannot be read; a file too short for its count
    // replaces it with an empty list and still returns true.
    if (!content) return false;
    ByteReader in(*content);
    list.Replace(DecodeCounted<T>(in));
    return true;
}

template <typename T>
bool WriteBlocks(const fs::path& file, std::span<const T> blocks) {
    // Refusing an empty span keeps the blocks stored earlier.
    if (blocks.empty()) return false;
    Bytes bytes;
    bytes.reserve(blocks.size() * T::kSize);
    ByteWriter out(bytes);
    EncodeList(out, blocks);
    return WriteFile(file, bytes);
}

template <typename T>
bool ReadBlocks(const fs::path& file, std::vector<T>& blocks) {
    const auto content = ReadFile(file);
    if (!content) return false;
    ByteReader in(*content);
    // The file has no count, so its size gives the number of records; a partial one at the end is
    // dropped, two and a half records giving two.
    blocks = DecodeList<T>(in, content->size() / T::kSize);
    return true;
}

// int32 stamp, int32 count, the elements.
template <typename T>
bool WriteStampedList(const fs::path& file, std::int32_t stamp, const std::vector<T>& list) {
    Bytes bytes;
    ByteWriter out(bytes);
    // The stamp goes ahead of the count, so ReadStampedList can tell a file too short for a stamp
    // from one with an empty list.
    out.I32(stamp);
    EncodeCounted(out, list);
    return WriteFile(file, bytes);
}

template <typename T>
bool ReadStampedList(const fs::path& file, std::int32_t& stamp, std::vector<T>& list) {
    const auto content = ReadFile(file);
    if (!content) return false;
    ByteReader in(*content);
    const std::int32_t value = in.I32();
    // Both outputs are assigned only after the stamp was read, so a failure leaves the caller's
    // values alone.
    if (!in.Ok()) return false;
    stamp = value;
    list = DecodeCounted<T>(in);
    return true;
}

template <std::size_t N>
bool ReadRawBlock(const fs::path& file, std::array<std::uint8_t, N>& block) {
    const auto content = ReadFile(file);
    if (!content) return false;
    // A longer file is cut to the block. A shorter one fills the front only: 40 bytes read into a
    // block of 100 leave bytes 40 to 99 as the caller had them.
    std::copy_n(content->begin(), std::min(content->size(), N), block.begin());
    return true;
}

bool ReadAlertFile(const fs::path& file, std::int32_t& nextNumber, TChangeStocks& alerts) {
    // Both outputs are reset first, so each failure below hands back no alerts and the number 0.
    alerts.clear();
    nextNumber = 0;
    const auto content = ReadFile(file);
    if (!content) return false;
    ByteReader in(*content);
    if (in.I32() != kAlertFileMarker || !in.Ok()) return false;
    const std::int32_t value = in.I32();
    const std::int32_t count = in.I32();
    if (!in.Ok()) return false;
    // Set once the whole head was read, so a file cut inside its head does not pass on a number.
    nextNumber = value;
    // Each alert takes at least its fixed bytes and the text's terminating zero.
    for (std::int32_t i = 0; i < count && in.CanRead(TAlertStock::kFixedSize + 1); ++i) {
        TAlertStock alert;
        DecodeInto(in, alert);
        // The text has no length field; it runs from the reader's position to the next zero byte.
        // With the reader at 50 and the zero at 53, the text is three bytes and the skip of four
        // moves on to 54, the next alert.
        const std::size_t textEnd = content->find('\0', in.Position());
        if (textEnd == std::string::npos) break;  // text cut off by the end of the file: not a whole alert
        alert.text = content->substr(in.Position(), textEnd - in.Position());
        in.Skip(textEnd - in.Position() + 1);
        alerts.push_back(std::move(alert));
    }
    // Alerts read before a cut are kept, and the result is still true.
    return true;
}

// "Data\Temp\Activity" with 50 gives "Data\Temp\Activity50.dat"; each number has a file of its
// own.
std::string IntegerName(const char* head, long long number) {
    return std::string(head) + std::to_string(number) + ".dat";
}

}  // namespace

TLocalData::TLocalData(fs::path rootFolder)
    : root_(rootFolder.empty() ? platform::RootFolder() : std::move(rootFolder)) {}

// Joining an empty name adds the trailing separator, so callers can append a relative name
// directly.
std::string TLocalData::GetRootPath() const { return (root_ / "").string(); }

fs::path TLocalData::PathOf(std::string_view relative) const { return platform::ResolvePath(root_, relative); }

// One to nine ASCII letters or digits. The ranges are spelled out so that the answer does not
// depend on the locale.
bool TLocalData::IsSafeCodeText(std::string_view code) {
    if (code.empty() || code.size() > 9) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool TLocalData::ForceFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the folder afterwards.
    return fs::is_directory(folder, ec);
}

bool TLocalData::CreateFolders(const fs::path& rootFolder) {
    const fs::path root = rootFolder.empty() ? platform::RootFolder() : rootFolder;
    bool all = true;
    // ForceFolder stands left of the &&, so the remaining folders are still created after one has
    // failed.
    for (const char* folder : kLocalFolders) all = ForceFolder(platform::ResolvePath(root, folder)) && all;
    return all;
}

bool TLocalData::DeleteFileForced(const fs::path& file) {
    std::error_code ec;
    // Looks at a link itself, not at its target, so a dangling link is still found and removed.
    const auto status = fs::symlink_status(file, ec);
    // A file that is not there counts as deleted.
    if (ec || !fs::exists(status)) return true;
    if (fs::is_directory(status)) return false;
    // A read-only file can refuse deletion on some systems, so write permission is added first.
    // Links are left out because the change would reach their target.
    if (!fs::is_symlink(status)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    // The result rests on the removal alone: remove sets `ec` anew, so a failed permission change
    // does not count by itself.
    return fs::remove(file, ec) && !ec;
}

int TLocalData::DeleteFiles(const fs::path& folder, std::string_view mask) {
    // "*.*" is every file, names without a dot included, as the system's masks mean it.
    const std::string_view pattern = mask == "*.*" ? std::string_view("*") : mask;
    // Names are collected before anything is deleted, because it is unspecified whether a running
    // directory iterator notices removed entries.
    std::vector<fs::path> doomed;
    std::error_code ec;
    // A missing folder sets `ec` at once and yields no files; an error on the way ends the search,
    // and what was found so far is still deleted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Real subfolders are passed over, so even "*.*" works on one level only. A link to a
        // folder is not skipped and is removed as a link.
        if (it->symlink_status(typeError).type() == fs::file_type::directory) continue;
        if (platform::MatchMask(it->path().filename().string(), pattern)) doomed.push_back(it->path());
    }
    int deleted = 0;
    for (const auto& file : doomed) deleted += DeleteFileForced(file) ? 1 : 0;
    return deleted;
}

void TLocalData::ClearTempData() const {
    // The number of deleted files is ignored: one that cannot be removed does not stop the rest
    // and is not reported.
    for (const auto& [folder, mask] : kTempFiles) DeleteFiles(PathOf(folder), mask);
}

void TLocalData::ClearAllData() const {
    ClearTempData();
    for (const auto& [folder, mask] : kHistoryFiles) DeleteFiles(PathOf(folder), mask);
}

bool TLocalData::WriteAllStockNow(std::span<const TAllStockNowData> blocks) const {
    return WriteBlocks(PathOf(kAllStockFile), blocks);
}
bool TLocalData::ReadAllStockNow(std::vector<TAllStockNowData>& blocks) const {
    return ReadBlocks(PathOf(kAllStockFile), blocks);
}
bool TLocalData::WriteAllIndexNow(std::span<const TAllIndexNowData> blocks) const {
    return WriteBlocks(PathOf(kAllIndexFile), blocks);
}
bool TLocalData::ReadAllIndexNow(std::vector<TAllIndexNowData>& blocks) const {
    return ReadBlocks(PathOf(kAllIndexFile), blocks);
}

namespace {

// Now-block, minute block and quote time, each taken only when it lies whole in the file.
template <typename Record>
bool ReadMinFile(const fs::path& file, Record& record) {
    const auto content = ReadFile(file);
    if (!content) return false;
    ByteReader in(*content);
    using NowBlock = decltype(record.now);
    // The three parts are stored in a fixed order, so the first one missing ends the reading. The
    // record keeps its old values for whatever was not read, and true says only that the file
    // could be opened.
    if (!in.CanRead(NowBlock::kSize)) return true;
    record.now = Decode<NowBlock>(in);
    if (!DecodeMinuteBlock(in, record.minuteBlock)) return true;
    const std::int32_t time = in.I32();
    // The time is taken over only if all four bytes were there; otherwise the old update time
    // stays beside the new blocks.
    if (in.Ok()) record.updateTime = time;
    return true;
}

}  // namespace

bool TLocalData::ReadStockMinFile(TStockData& stock) const {
    // Stocks and indexes use the same file naming, so market and code alone decide which file is
    // read.
    return ReadMinFile(SecurityFile(root_, kMinFile, stock.item), stock);
}
bool TLocalData::ReadIndexMinFile(TIndexData& index) const {
    return ReadMinFile(SecurityFile(root_, kMinFile, index.item), index);
}

bool TLocalData::WriteDealFile(const TStockData& stock) const {
    if (stock.deals.Empty()) return false;  // keeps the deals of an earlier run
    Bytes bytes;
    ByteWriter out(bytes);
    // Written without a count, so ReadDealFile derives the number of deals from the file size.
    EncodeList(out, stock.deals);
    return WriteFile(SecurityFile(root_, kDealFile, stock.item), bytes);
}
bool TLocalData::ReadDealFile(TStockData& stock) const {
    const auto content = ReadFile(SecurityFile(root_, kDealFile, stock.item));
    if (!content) return false;
    ByteReader in(*content);
    stock.deals.Replace(DecodeList<TDealData>(in, content->size() / TDealData::kSize));
    return true;
}

bool TLocalData::WriteL2MinuteFile(const TStockData& stock) const {
    // An empty minute list overwrites the stored one with a count of 0, unlike the deals above.
    return WriteCountedFile(SecurityFile(root_, kL2MinuteFile, stock.item), stock.minutes);
}
bool TLocalData::ReadL2MinuteFile(TStockData& stock) const {
    return ReadCountedFile(SecurityFile(root_, kL2MinuteFile, stock.item), stock.minutes);
}
bool TLocalData::WriteIndexL2MinuteFile(const TIndexData& index) const {
    return WriteCountedFile(SecurityFile(root_, kIndexL2MinuteFile, index.item), index.minutes);
}

// Writes the segment count, then for each segment its start index, tick count and ticks.
// TickFileSize and AppendTicks compute offsets from this layout, so a change here has to be made
// there too.
bool TLocalData::WriteL2DealFile(const TStockData& stock) const {
    Bytes bytes;
    ByteWriter out(bytes);
    out.I32(static_cast<std::int32_t>(stock.tickSegments.Size()));
    for (const auto& segment : stock.tickSegments) {
        out.I32(segment.startIndex);
        EncodeCounted(out, segment.ticks);
    }
    return WriteFile(SecurityFile(root_, kL2DealFile, stock.item), bytes);
}
namespace {

// The shape holds only each segment's start and number of ticks. Appending therefore relies on
// ticks already written staying as they are: a tick changed in place leaves the shape equal and is
// not noticed.
TTickFileShape ShapeOf(const TL2FullTransAll& segments) {
    TTickFileShape shape;
    for (const auto& segment : segments) shape.push_back({segment.startIndex, segment.ticks.Size()});
    return shape;
}

// The size of a tick file of that shape: the segment count, then per segment its start, its count
// and its ticks.
std::uint64_t TickFileSize(const TTickFileShape& shape) {
    // Two segments of 3 and 5 ticks take 4 + 8 + 8 = 20 bytes of heads plus eight ticks.
    std::uint64_t size = 4;
    for (const TTickFileSegment& segment : shape) size += 8 + segment.ticks * TL2FullTrans::kSize;
    return size;
}

// Whether `now` is `written` grown at its end only: the same segments but the last, which is as
// long or longer, and maybe segments after it.
bool GrewAtTheEnd(const TTickFileShape& written, const TTickFileShape& now) {
    // An empty shape means that nothing is known about the file, which leads to a full write.
    if (written.empty() || now.size() < written.size()) return false;
    const std::size_t last = written.size() - 1;
    // With tick counts 3 and 5 written, 3, 7 and 2 is growth at the end. 4 and 5 is not, because
    // the second segment's bytes would have to move.
    for (std::size_t i = 0; i < last; ++i)
        if (now[i] != written[i]) return false;
    return now[last].startIndex == written[last].startIndex && now[last].ticks >= written[last].ticks;
}

// Overwrites four bytes in place at an absolute offset. Encoding through ByteWriter keeps the byte
// order of the rest of the file.
void PutI32(std::fstream& file, std::uint64_t at, std::int32_t value) {
    Bytes bytes;
    ByteWriter(bytes).I32(value);
    file.seekp(static_cast<std::streamoff>(at));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends what `segments` hold beyond `written` to the file, then patches the last written
// segment's count and the segment count: a write cut short leaves the file as it was, bar bytes
// past its end that no reader reaches.
bool AppendTicks(const fs::path& file, const TL2FullTransAll& segments, const TTickFileShape& written,
                 const TTickFileShape& now) {
    Bytes tail;
    ByteWriter out(tail);
    // Relies on GrewAtTheEnd having passed: `written` is not empty and the last written segment
    // still exists with at least as many ticks.
    const std::size_t last = written.size() - 1;
    const auto& grown = segments[last].ticks.Items();
    // Starts at the first tick the file lacks. These bytes directly follow the last written
    // segment, so they continue it without a new head.
    for (std::size_t i = written[last].ticks; i < grown.size(); ++i) Encode(out, grown[i]);
    // Segments begun since the last write go in whole, each with its start index and count.
    for (std::size_t k = written.size(); k < now.size(); ++k) {
        out.I32(segments[k].startIndex);
        EncodeCounted(out, segments[k].ticks);
    }
    // Opening for both reading and writing keeps the content and fails if the file is missing,
    // whereas opening for output alone would empty it.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!stream) return false;
    stream.seekp(0, std::ios::end);
    stream.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    // Hands the ticks on before the counts that announce them are touched; the other order could
    // leave a count pointing past the end of the file.
    stream.flush();
    // Finds the head of the last written segment. With 3 and 5 ticks written it starts at 4 + 8 +
    // three ticks, and its count lies four bytes further on, behind the start index.
    std::uint64_t countAt = 4;
    for (std::size_t i = 0; i < last; ++i) countAt += 8 + written[i].ticks * TL2FullTrans::kSize;
    PutI32(stream, countAt + 4, static_cast<std::int32_t>(now[last].ticks));
    // Patched last: if the writing stops before this, the file still reads as the old segments
    // with the last one grown.
    if (now.size() != written.size()) PutI32(stream, 0, static_cast<std::int32_t>(now.size()));
    stream.flush();
    // A failed seek or write leaves the stream in a failed state, and the caller then rewrites the
    // whole file.
    return static_cast<bool>(stream);
}

}  // namespace

bool TLocalData::WriteL2DealFile(const TStockData& stock, TTickFileShape& written) const {
    const fs::path file = SecurityFile(root_, kL2DealFile, stock.item);
    TTickFileShape now = ShapeOf(stock.tickSegments);
    std::error_code error;
    // The size check catches a file that was deleted or replaced since `written` was taken, for
    // instance by ClearTempData, which empties this folder too.
    const bool appendable = !file.empty() && GrewAtTheEnd(written, now) &&
                            fs::file_size(file, error) == TickFileSize(written) && !error;
    bool done = false;
    // An equal shape means there is nothing to add, so the file is not even opened.
    if (appendable) done = now == written || AppendTicks(file, stock.tickSegments, written, now);
    // Covers both the first write and a failed append, whose leftover bytes the full write
    // replaces.
    if (!done) done = WriteL2DealFile(stock);
    // After a failure the shape is emptied, so the next call writes the whole file instead of
    // appending to unknown content.
    written = done ? std::move(now) : TTickFileShape{};
    return done;
}

bool TLocalData::ReadL2DealFile(TStockData& stock) const {
    const auto content = ReadFile(SecurityFile(root_, kL2DealFile, stock.item));
    if (!content) return false;
    ByteReader in(*content);
    const std::int32_t count = in.I32();
    std::vector<TL2FullTransAllItem> segments;
    // Each segment takes at least its two int32 heads.
    for (std::int32_t i = 0; i < count && in.CanRead(8); ++i) {
        TL2FullTransAllItem segment;
        segment.startIndex = in.I32();
        segment.ticks.Replace(DecodeCounted<TL2FullTrans>(in));
        segments.push_back(std::move(segment));
    }
    // Replaces the list even if no segment was read, so a readable but empty file clears the ticks
    // in memory.
    stock.tickSegments.Replace(std::move(segments));
    return true;
}

bool TLocalData::WritePriceDetailFile(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kPriceDetailFile, stock.item), stock.priceLevels);
}
bool TLocalData::ReadPriceDetailFile(TStockData& stock) const {
    return ReadCountedFile(SecurityFile(root_, kPriceDetailFile, stock.item), stock.priceLevels);
}

bool TLocalData::WriteCancelDetailFile(const TStockData& stock) const {
    Bytes bytes;
    ByteWriter out(bytes);
    // Buys come first, then sells. Nothing in the file marks which is which, so
    // ReadCancelDetailFile has to keep this order.
    EncodeCounted(out, stock.cancelledBuys);
    EncodeCounted(out, stock.cancelledSells);
    return WriteFile(SecurityFile(root_, kCancelDetailFile, stock.item), bytes);
}
bool TLocalData::ReadCancelDetailFile(TStockData& stock) const {
    const auto content = ReadFile(SecurityFile(root_, kCancelDetailFile, stock.item));
    if (!content) return false;
    ByteReader in(*content);
    stock.cancelledBuys.Replace(DecodeCounted<TL2CancelDetail>(in));
    // Continues where the buys ended. A file that stops there leaves the sells empty, not at their
    // old content.
    stock.cancelledSells.Replace(DecodeCounted<TL2CancelDetail>(in));
    return true;
}

bool TLocalData::WriteAveBidPrices(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kAveBidPriceFile, stock.item), stock.aveBidPrices);
}
bool TLocalData::WriteAveOfferPrices(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kAveOfferPriceFile, stock.item), stock.aveOfferPrices);
}
bool TLocalData::WriteAveBidVolumes(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kAveBidVolumeFile, stock.item), stock.aveBidVolumes);
}
bool TLocalData::WriteAveOfferVolumes(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kAveOfferVolumeFile, stock.item), stock.aveOfferVolumes);
}

// This and the three histories below return false for market 7, whose files their CacheFile
// entries rule out.
bool TLocalData::WriteHandRateHistory(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kHandRateFile, stock.item), stock.handRates);
}
bool TLocalData::WriteInnerOuterHistory(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kInnerOuterFile, stock.item), stock.innerOuter);
}
bool TLocalData::WriteTractorNumHistory(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kTractorNumFile, stock.item), stock.tractorNums);
}
bool TLocalData::WriteBigOrderHistory(const TStockData& stock) const {
    return WriteCountedFile(SecurityFile(root_, kBigOrderFile, stock.item), stock.bigOrders);
}

bool TLocalData::WriteActivityStocks(std::int32_t threshold, std::int32_t stamp,
                                     const std::vector<THighActivityStocks>& list) const {
    // The threshold is part of the name, so lists for different thresholds do not overwrite each
    // other.
    return WriteStampedList(PathOf(IntegerName("Data\\Temp\\Activity", threshold)), stamp, list);
}
bool TLocalData::ReadActivityStocks(std::int32_t threshold, std::int32_t& stamp,
                                    std::vector<THighActivityStocks>& list) const {
    return ReadStampedList(PathOf(IntegerName("Data\\Temp\\Activity", threshold)), stamp, list);
}
bool TLocalData::WriteBigDealStocks(std::int32_t threshold, std::int32_t stamp,
                                    const std::vector<TBigDealStocks>& list) const {
    return WriteStampedList(PathOf(IntegerName("Data\\Temp\\BigDeal", threshold)), stamp, list);
}
bool TLocalData::ReadBigDealStocks(std::int32_t threshold, std::int32_t& stamp, std::vector<TBigDealStocks>& list) const {
    return ReadStampedList(PathOf(IntegerName("Data\\Temp\\BigDeal", threshold)), stamp, list);
}

namespace {
std::string HandRateName(double rate) {
    // The name carries the rate in hundredths: 2.5 gives "HHRate250.dat", and 2.501 rounds to the
    // same file. The clamp keeps llround within its range, and an infinite or undefined rate uses
    // 0. Reader and writer both go through here, so they agree on the name.
    return IntegerName("Data\\Temp\\HHRate", std::isfinite(rate) ? std::llround(std::clamp(rate * 100, -1e9, 1e9)) : 0);
}
}  // namespace

bool TLocalData::WriteHandRateStocks(std::int32_t stamp, const std::vector<THighHandRateStocks>& list, double rate) const {
    return WriteStampedList(PathOf(HandRateName(rate)), stamp, list);
}
bool TLocalData::ReadHandRateStocks(std::int32_t& stamp, std::vector<THighHandRateStocks>& list, double rate) const {
    return ReadStampedList(PathOf(HandRateName(rate)), stamp, list);
}

bool TLocalData::WriteIndustryRank(const TL2IndustryList& lists) const {
    Bytes bytes;
    ByteWriter out(bytes);
    // A list's position alone says which industry it belongs to, so an empty one still has to take
    // its place with a count of 0.
    for (const auto& list : lists) EncodeCounted(out, list);
    return WriteFile(PathOf(kIndustryRankFile), bytes);
}
bool TLocalData::ReadIndustryRank(TL2IndustryList& lists) const {
    const auto content = ReadFile(PathOf(kIndustryRankFile));
    if (!content) return false;
    ByteReader in(*content);
    for (auto& list : lists) {
        if (!in.CanRead(4)) break;  // industries past the end keep their lists
        list = DecodeCounted<TL2IndustryStocks>(in);
    }
    return true;
}

bool TLocalData::WriteIndustryCaps(const TIndustryCapsBlock& block) const {
    return WriteFile(PathOf(kIndustryCapsFile), Bytes(block.begin(), block.end()));
}
bool TLocalData::ReadIndustryCaps(TIndustryCapsBlock& block) const {
    // A short file fills only the front of the block, as ReadRawBlock does, and this still returns
    // true.
    return ReadRawBlock(PathOf(kIndustryCapsFile), block);
}
bool TLocalData::WriteL2Rank(const TL2RankBlock& block) const {
    return WriteFile(PathOf(kL2RankFile), Bytes(block.begin(), block.end()));
}
bool TLocalData::ReadL2Rank(TL2RankBlock& block) const { return ReadRawBlock(PathOf(kL2RankFile), block); }

bool TLocalData::WriteAttackAlerts(std::int32_t nextNumber, const TChangeStocks& alerts) const {
    Bytes bytes;
    ByteWriter out(bytes);
    out.I32(kAlertFileMarker);
    // The next number is stored even when there are no alerts, so the numbering can go on after a
    // restart.
    out.I32(nextNumber);
    out.I32(static_cast<std::int32_t>(alerts.size()));
    for (const auto& alert : alerts) {
        Encode(out, alert);
        // The text ends at its first zero byte, so the file reads back as written.
        const std::string_view text(alert.text.c_str());
        out.Write(text.data(), text.size());
        // ReadAlertFile looks for this zero to find the end of the text and the start of the next
        // alert.
        out.U8(0);
    }
    return WriteFile(PathOf(kAttackFile), bytes);
}
bool TLocalData::ReadAttackAlerts(std::int32_t& nextNumber, TChangeStocks& alerts) const {
    return ReadAlertFile(PathOf(kAttackFile), nextNumber, alerts);
}
bool TLocalData::ReadUnusualAlerts(std::int32_t& nextNumber, TChangeStocks& alerts) const {
    // The unusual alerts have the attack file's layout, marker included, so one reader serves
    // both.
    return ReadAlertFile(PathOf(kUnusualFile), nextNumber, alerts);
}

bool ResetCurrentFolder() {
    std::error_code ec;
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // in every thread.
    fs::current_path(platform::RootFolder(), ec);
    return !ec;
}

}  // namespace velmora
