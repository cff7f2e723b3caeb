// A decoded record handed from the thread that decoded it to the thread that shows it.
#pragma once

#include <memory>
#include <mutex>

namespace f10 {

// Holds the current version of a record as an immutable object. The download worker decodes
// into a fresh record and publishes it; a page takes the current version on the user-interface
// thread and reads it as long as it likes. A record is never refilled in place, so a page never
// sees one half-written, and no lock is held while it reads.
template <typename T>
class TSnapshot {
public:
    TSnapshot() : value_(std::make_shared<const T>()) {}

    std::shared_ptr<const T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Publish(std::shared_ptr<const T> value) {
        if (!value) value = std::make_shared<const T>();
        std::lock_guard lock(mutex_);
        value_.swap(value);  // the old version goes when its last reader lets go of it
    }
    void Reset() { Publish(std::make_shared<const T>()); }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const T> value_;
};

}  // namespace f10
