// Progress of an export: the caller sets a receiver (the dialogs forward to their busy window).
#pragma once

#include <cstdint>
#include <functional>

namespace excel {

// The busy window's "filling" message: wParam the rows (or reports) in all, lParam those done.
inline constexpr std::uint32_t kFillingMessage = 1125;

using TProgressReceiver = std::function<void(std::uint32_t message, std::int32_t wParam, std::int32_t lParam)>;

// Sets the receiver of SendProgress; an empty one sends nothing. Set on the thread that exports.
void SetProgressReceiver(TProgressReceiver receiver);
// Hands the message to the receiver, when one is set.
void SendProgress(std::uint32_t message, std::int32_t wParam, std::int32_t lParam);

}  // namespace excel
