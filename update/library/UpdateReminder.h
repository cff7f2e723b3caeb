// The reminder of optional updates: "Update.Ini", section Notify, in the program folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

// [Notify] Notify=1|0 (absent: 1, remind at every check) and NextNotifyDate, written as
// "yyyy-mm-dd". Dates in other short forms ("2024/3/9", "2024.3.9", "20240309") are read too;
// an unreadable date counts as yesterday, so the reminder is due.
class TUpdateReminder {
public:
    explicit TUpdateReminder(std::filesystem::path programFolder);

    // Whether the prompt of an optional update is due today: always while Notify is on,
    // otherwise only on a day after NextNotifyDate.
    bool ShouldNotify(std::chrono::sys_days today) const;
    // Stores Notify and NextNotifyDate := today + 7 days (whichever button closed the prompt).
    void SaveNotify(bool notify, std::chrono::sys_days today) const;

private:
    std::filesystem::path file_;
};

// The date of a text in one of the forms above; nothing when it is not a valid date.
std::optional<std::chrono::sys_days> ParseReminderDate(std::string_view text);
std::string ReminderDateText(std::chrono::sys_days day);

// Today in local time.
std::chrono::sys_days LocalToday();

}  // namespace updater
