// The reminder of optional updates in "Update.Ini".
#include "update/library/UpdateReminder.h"

#include <cstdio>
#include <ctime>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace updater {
namespace {

// Decides whether the prompt of an optional update is due and stores the answer for later checks.
// TUpdateReminder keeps just the path of the ini file, so each call opens the file anew and sees
// what was last saved. Dates cross the file as text: ReminderDateText writes a form that
// ParseReminderDate reads back. The caller passes in the current day, which LocalToday supplies.
constexpr char kSection[] = "Notify";
constexpr char kNotifyKey[] = "Notify";
constexpr char kDateKey[] = "NextNotifyDate";
constexpr std::chrono::days kQuietDays{7};

// Digits of `text` from `at`, at least 1 and at most `most` of them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t most) {
    int value = 0;
    std::size_t count = 0;
    // Stopping at `most` leaves further digits for the caller, and `at` shows how far the text was
    // understood. With the limits of 4 and 2 used below the int cannot overflow.
    while (at < text.size() && count < most && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        ++count;
    }
    return count ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<std::chrono::sys_days> ParseReminderDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::optional<int> year, month, day;
    std::size_t at = 0;
    // Without separators only fixed widths tell the fields apart: "20240309" gives 2024, 03 and
    // 09. "2024-3-9" is eight characters long too, but takes the other branch.
    if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
        year = Digits(text, at, 4);
        month = Digits(text, at, 2);
        day = Digits(text, at, 2);
    } else {
        year = Digits(text, at, 4);
        // The year needs all four digits, so "24-3-9" is refused.
        if (at == 4 && at < text.size() && (text[at] == '-' || text[at] == '/' || text[at] == '.')) {
            const char separator = text[at++];
            month = Digits(text, at, 2);
            if (at < text.size() && text[at] == separator) {
                ++at;
                day = Digits(text, at, 2);
            }
        }
    }
    // Text left over makes the date invalid: in "2024-3-123" the day stops at 12, with `at` 9 of
    // 10.
    if (!year || !month || !day || at != text.size()) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Refuses days the calendar lacks; unchecked, 2024-02-30 would convert to 1 March.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

std::string ReminderDateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::chrono::sys_days LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Built from the local calendar fields, because the day of the system clock is the UTC one and
    // differs around midnight.
    return std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                                             std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                                             std::chrono::day(static_cast<unsigned>(local.tm_mday))));
}

TUpdateReminder::TUpdateReminder(std::filesystem::path programFolder)
    : file_(platform::ResolvePath(programFolder, "Update.Ini")) {}

bool TUpdateReminder::ShouldNotify(std::chrono::sys_days today) const {
    const platform::IniFile ini(file_);
    if (ini.ReadBool(kSection, kNotifyKey, true)) return true;
    const auto next = ParseReminderDate(ini.ReadString(kSection, kDateKey));
    // Saved on 2024-03-09, the date is 2024-03-16 and the prompt is due again from 2024-03-17.
    return today > next.value_or(today - std::chrono::days(1));
}

void TUpdateReminder::SaveNotify(bool notify, std::chrono::sys_days today) const {
    platform::IniFile ini(file_);
    ini.WriteBool(kSection, kNotifyKey, notify);
    ini.WriteString(kSection, kDateKey, ReminderDateText(today + kQuietDays));
    ini.Save();
}

}  // namespace updater
