// Cancellation tokens of requesters.
#include "common/DataReq.h"

namespace common {

void TCallbackToken::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

bool TCallbackToken::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool TReqCallback::Invoke(const std::string& context, platform::MemoryStream& reply) const {
    if (!handler_) return false;
    std::unique_lock<std::recursive_mutex> lock;
    if (token_) {
        lock = std::unique_lock(token_->mutex_);
        if (token_->cancelled_) return false;
    }
    try {
        handler_(context, reply);
    } catch (...) {
        // A failing requester must not take the channel's thread down with it.
    }
    return true;
}

}  // namespace common
