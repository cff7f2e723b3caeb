// The seven container forms as data.
#pragma once

#include "fundamentals/viewer/ContainerSpec.h"

namespace corvane {

// The tree, actions and start page of a container form.
const TContainerSpec& ContainerSpecOf(TFormKind kind);

}  // namespace corvane
