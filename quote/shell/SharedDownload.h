// The program's blocking download centre, shared by the windows that fetch a file while the user
// waits (the institution stock pool, the home page's add-ons).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>

#include "common/download/HttpDownCenter.h"

namespace velmora {

// The one shared centre; it lives as long as the program.
common::THttpBlockDownCenter& SharedBlockDownCenter();

// Fetches `address` with `centre` (its size, speed and time bounds apply) through the proxy of
// `config`, on a thread of its own while the window messages keep flowing. `progress` (expected
// size, 0 when unknown; bytes so far) runs on the calling thread. One such download runs at a
// time in the program: another one started meanwhile answers empty at once. Empty on any failure
// and when the download was cut (THttpBlockDownCenter::Disconnect).
QByteArray BlockDownload(common::THttpBlockDownCenter& centre, const std::string& address,
                         common::THttpConfigSource config,
                         const std::function<void(std::int64_t expected, std::int64_t received)>& progress = {});

}  // namespace velmora
