// The alert monitor's latest-alert bar: what it shows and when it sounds.
#pragma once

#include <cstdint>
#include <string>

#include "quote/lists/alerts/AlertBook.h"

namespace velmora {

// The texts of the bar and the time of the alert they show. Offer() takes an alert only when its
// time is strictly later than the one shown; a new security in the bar asks for the sound and,
// while the monitor is hidden, for the monitor to come up.
class TLatestAlertBar {
public:
    static constexpr const char* kNoTime = "--:--";
    static constexpr const char* kNoCode = "------";

    struct Change {
        bool shown = false;        // the bar took the alert
        bool newSecurity = false;  // its security differs from the one shown before
    };

    Change Offer(const TAlertBook& book, std::size_t index);

    std::uint32_t Time() const { return time_; }
    const std::string& TimeText() const { return timeText_; }
    const std::string& Name() const { return name_; }
    const std::string& Code() const { return code_; }
    const std::string& Type() const { return type_; }

private:
    std::uint32_t time_ = 0;
    std::string timeText_ = kNoTime;
    std::string name_;
    std::string code_ = kNoCode;
    std::string type_;
};

}  // namespace velmora
