// The updater's blocking downloads: longer read waits, the configuration's proxy.
#pragma once

#include <memory>

#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "platform/Export.h"

namespace common {

// The updater's client settings: a read that brings nothing for 10 s counts as a stall.
COMMON_API THttpClientOptions UpdaterHttpOptions();

// A blocking download centre as the updater's windows create one: the updater's settings, and the
// configuration's proxy settings handed over (the configuration must outlive the centre).
COMMON_API std::unique_ptr<THttpBlockDownCenter> CreateUpdaterDownCenter(const ICommonConfigCenter* config,
                                                                         THttpClientOptions options = UpdaterHttpOptions());

}  // namespace common
