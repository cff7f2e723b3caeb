// Instant messages: the message records, their list files and the stamp file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "quote/hub/DateTimeText.h"

namespace velmora {

// One instant message. Title and text are GB2312 bytes as the service sends them.
struct TJSXXInfo {
    std::int32_t id = 0;
    std::string title;  // at most 200 bytes
    std::string text;
    TDateTime dateTime = 0;
    std::uint8_t read = 0;  // 0 unread, 1 read
    bool operator==(const TJSXXInfo&) const = default;
};

// A list of messages: all messages, or today's with their read flags.
struct TJSXX {
    std::vector<TJSXXInfo> messages;
    int Count() const { return static_cast<int>(messages.size()); }
    bool operator==(const TJSXX&) const = default;
};

// A stored text longer than this marks the list as damaged.
inline constexpr std::int32_t kMaxMessageTextLength = 16 * 1024 * 1024;

// The file operations of the message lists ("jsxxList.dat", "TodayjsxxList.dat": compressed
// containers) and of the stamp file ("update.txt").
class TJSXXFile {
public:
    static void ClearData(TJSXX& list) { list.messages.clear(); }
    // A missing file leaves `list` untouched; true when the file was read whole into it. A damaged
    // file leaves `list` as it was and gives false.
    static bool LoadFromFile(const std::filesystem::path& file, TJSXX& list);
    // The list of a container; nothing when it is damaged (bad container, counts or lengths that
    // do not fit the content, a text over kMaxMessageTextLength).
    static std::optional<TJSXX> LoadFromStream(const platform::MemoryStream& container);
    // The plain content of a list file.
    static platform::Bytes Encode(const TJSXX& list);
    static std::optional<TJSXX> Decode(std::span<const std::uint8_t> plain);
    // Stores the list as a container (its folder created when missing); false when it could not.
    static bool SaveToFile(const std::filesystem::path& file, const TJSXX& list);
    // The date and time on the first line of a stamp file; the current date and time when the
    // file is missing, its first line is blank or is no date and time.
    static TDateTime ReadStampFile(const std::filesystem::path& file);
};

// The message counters the status line shows.
struct TMessageCounters {
    int total = 0;
    int unread = 0;
};
TMessageCounters CountMessages(const TJSXX& today);

// What a today-list reply does to the held list: the new list with the read flags of the held
// messages carried over, and the messages not held before (to be announced, in list order).
struct TTodayMerge {
    TJSXX list;
    std::vector<TJSXXInfo> announced;
};
TTodayMerge MergeTodayMessages(const TJSXX& held, TJSXX incoming);

}  // namespace velmora
