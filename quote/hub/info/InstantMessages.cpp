// Instant messages: the message records, their list files and the stamp file.
#include "quote/hub/info/InstantMessages.h"

#include <algorithm>

#include "common/PackedStream.h"
#include "platform/Paths.h"

namespace velmora {
namespace {

// Turns message lists into packed files and back, and merges a fresh list of today's messages into
// the one held. Saving runs Encode and then packs; loading unpacks and then runs Decode, which
// gives a whole list or nothing. Encode and Decode must keep the same field order and title
// capacity, because the format has no field tags. The functions keep no state and take no lock, so
// callers guard the lists they pass.
constexpr std::size_t kTitleCapacity = 200;
// The smallest stored message: id, title field, text length, date-time and read flag.
constexpr std::size_t kMinMessageSize = 4 + (kTitleCapacity + 1) + 4 + 8 + 1;

}  // namespace

platform::Bytes TJSXXFile::Encode(const TJSXX& list) {
    platform::Bytes out;
    platform::ByteWriter w(out);
    w.I32(list.Count());
    for (const TJSXXInfo& m : list.messages) {
        w.I32(m.id);
        w.ShortString(m.title, kTitleCapacity);
        w.I32(static_cast<std::int32_t>(m.text.size()));
        w.Write(m.text.data(), m.text.size());
        w.F64(m.dateTime);
        w.U8(m.read);
    }
    return out;
}

std::optional<TJSXX> TJSXXFile::Decode(std::span<const std::uint8_t> plain) {
    platform::ByteReader in(plain);
    const std::int32_t count = in.I32();
    // Checks the count before it is used to reserve memory. A message takes at least 4 + 201 + 4 +
    // 8 + 1 = 218 bytes, so a count of 10 needs 2180 bytes.
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kMinMessageSize)) return std::nullopt;
    TJSXX list;
    list.messages.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TJSXXInfo m;
        m.id = in.I32();
        m.title = in.ShortString(kTitleCapacity);
        const std::int32_t length = in.I32();
        if (length > kMaxMessageTextLength) return std::nullopt;
        if (length > 0) {
            auto text = in.View(static_cast<std::size_t>(length));
            m.text.assign(text.begin(), text.end());
        }
        m.dateTime = in.F64();
        m.read = in.U8();
        // One check covers all fields of the message; a list cut short is refused whole, not
        // returned in part.
        if (!in.Ok()) return std::nullopt;
        list.messages.push_back(std::move(m));
    }
    return list;
}

std::optional<TJSXX> TJSXXFile::LoadFromStream(const platform::MemoryStream& container) {
    platform::MemoryStream plain;
    if (container.Empty() || !common::UnpackStreamTo(container, plain)) return std::nullopt;
    return Decode(plain.Data());
}

bool TJSXXFile::LoadFromFile(const std::filesystem::path& file, TJSXX& list) {
    std::string bytes;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, bytes)) return false;
    auto loaded = LoadFromStream(platform::MemoryStream(platform::Bytes(bytes.begin(), bytes.end())));
    if (!loaded) return false;
    // Assigned only after a full decode, so on failure the caller's list is unchanged.
    list = std::move(*loaded);
    return true;
}

bool TJSXXFile::SaveToFile(const std::filesystem::path& file, const TJSXX& list) {
    return common::PackStreamToFile(platform::MemoryStream(Encode(list)), file, common::PackLevel::Default);
}

// Only the first line is parsed, or the whole text when it has no line feed. A missing, unreadable
// or unparsable stamp gives the current time, so callers must test for the file themselves.
TDateTime TJSXXFile::ReadStampFile(const std::filesystem::path& file) {
    std::string text;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && platform::ReadWholeFile(file, text)) {
        const std::string_view first = std::string_view(text).substr(0, text.find('\n'));
        if (auto stamp = ParseDateTime(first)) return *stamp;
    }
    return NowDateTime();
}

TMessageCounters CountMessages(const TJSXX& today) {
    TMessageCounters c;
    c.total = today.Count();
    c.unread = static_cast<int>(
        std::count_if(today.messages.begin(), today.messages.end(), [](const TJSXXInfo& m) { return m.read == 0; }));
    return c;
}

// The result follows the incoming list. With 1 (read) and 2 held and 1 and 3 incoming, the list
// becomes 1 (read) and 3, only 3 is announced, and 2 is gone.
TTodayMerge MergeTodayMessages(const TJSXX& held, TJSXX incoming) {
    TTodayMerge merge;
    for (TJSXXInfo& m : incoming.messages) {
        auto known = std::find_if(held.messages.begin(), held.messages.end(),
                                  [&](const TJSXXInfo& h) { return h.id == m.id; });
        if (known != held.messages.end()) {
            // The held flag wins over the received one; a new message keeps the flag it came with.
            m.read = known->read;
        } else {
            merge.announced.push_back(m);
        }
    }
    merge.list = std::move(incoming);
    return merge;
}

}  // namespace velmora
