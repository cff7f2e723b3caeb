// Where the views hand the keys they do not keep.
#pragma once

#include <cstdint>

#include "common/Hintwisp.h"

namespace velmora {

// Takes the keys of the views and the main window (the command hub in the program). It may
// set `key` to 0 when it used the key.
class IKeySink {
 public:
  virtual void HandleKeyDown(std::uint16_t& key, common::TShiftState shift) = 0;
  // True while the keyboard wizard's list is open: every key is then the wizard's, not the view's.
  virtual bool TypingOpen() const { return false; }

 protected:
  ~IKeySink() = default;
};

}  // namespace velmora
