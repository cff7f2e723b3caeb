// The viewer's download centre: one per process, created on first use, ended by DestroyF10.
#pragma once

#include "common/download/HttpDownCenter.h"

namespace corvane {

// The centre, created on first use (it reads the on-line flag and the proxy from its own
// reference to the configuration centre).
common::THttpDownCenter& ViewerDownCenter();
// The centre when it exists, else nullptr.
common::THttpDownCenter* ExistingViewerDownCenter();
// Stops the queue, unhooks the progress events, destroys the centre and joins its worker: no
// callback and no progress event runs once it has returned. Nothing when there is none.
void DestroyViewerDownCenter();

}  // namespace corvane
