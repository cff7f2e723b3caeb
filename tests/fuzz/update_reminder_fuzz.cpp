// libFuzzer target of the update reminder's date: the text of "NextNotifyDate" in Update.Ini, in
// each of the forms it accepts. A date that reads is written back in the stored form and reads
// the same again; the reminder answers from whatever the file holds.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "update/library/UpdateReminder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto date = updater::ParseReminderDate(text);
    if (date) {
        const std::string stored = updater::ReminderDateText(*date);
        if (stored.size() != 10 || updater::ParseReminderDate(stored) != date) __builtin_trap();
    }
    const auto folder = fuzzsupport::ScratchFolder();
    std::ofstream(folder / "Update.Ini", std::ios::binary | std::ios::trunc)
        << "[Notify]\r\nNotify=0\r\nNextNotifyDate=" << text << "\r\n";
    const updater::TUpdateReminder reminder(folder);
    const std::chrono::sys_days today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 16);
    const bool due = reminder.ShouldNotify(today);
    // A text of digits, separators and blanks reads as it stands: due only after its date, or at
    // once when it is none.
    if (text.find_first_not_of("0123456789-/. ") == std::string_view::npos && due != (date ? today > *date : true))
        __builtin_trap();
    return 0;
}
