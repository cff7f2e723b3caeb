// The alert monitor's latest-alert bar.
#include "quote/lists/alerts/LatestAlertBar.h"

namespace velmora {

// Copies one alert of the book into the bar's texts and reports what changed. The stored time
// gates every call: it starts at 0, so an alert with time 0 is not taken, and offering the same
// alert twice changes nothing the second time.
TLatestAlertBar::Change TLatestAlertBar::Offer(const TAlertBook& book, std::size_t index) {
    Change change;
    if (index >= book.Alerts().size()) return change;
    const TAlertStock& alert = book.Alerts()[index];
    const auto time = static_cast<std::uint32_t>(alert.time);
    if (time <= time_) return change;
    change.shown = true;
    time_ = time;
    timeText_ = AlertTimeText(alert.time);
    const TAlertSecurity& security = book.Security(alert.innerCode);
    name_ = security.name;
    // The comparison has to come before the assignment. code_ starts as kNoCode, so the first
    // alert taken also reports a new security unless its code is that same text.
    if (code_ != security.code) {
        change.newSecurity = true;
        code_ = security.code;
    }
    type_ = AlertTypeName(alert.alertType);
    return change;
}

}  // namespace velmora
