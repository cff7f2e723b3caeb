// The seven container forms as data.
#pragma once

#include "fundamentals/viewer/ContainerPlan.h"

namespace corvane {

// The tree, actions and start page of a container form.
const TContainerPlan& ContainerPlanOf(TFormKind kind);

}  // namespace corvane
