// What the user is told when a downloaded add-on program fails its signature check.
#pragma once

#include <string>

#include "common/Signature.h"

namespace velmora {

// The refusal's text; empty for a good signature.
std::string AddOnCheckText(common::TSignatureCheck check);

}  // namespace velmora
