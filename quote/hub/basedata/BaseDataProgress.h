// Which base-data downloads of the session are still unfinished, so that a re-login can ask for
// them again and the user hears of those that could not be completed.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/WindowMessages.h"

namespace velmora {

enum class TBaseDownload : std::uint8_t {
    CodeTable,
    CodeTablePages,
    ExRights,
    ExRightsPages,
    Finance,
    FinancePages,
    HistoryNames,
    HistoryNamesPages,
    Catalogs,
    CatalogMembers,
};
inline constexpr std::size_t kBaseDownloadCount = 10;

// A download is open from its request until its reply was stored; a cut or refused one stays
// open (failed) until it is asked for again or given up. Safe from any thread.
class TBaseDataProgress {
public:
    // Asked for (again); the code-table downloads name the window that hears of their end.
    void Started(TBaseDownload download, platform::WindowHandle window = platform::kNoWindow);
    // Its reply arrived: stored, or not (cut, refused, unusable).
    void Finished(TBaseDownload download, bool stored);

    struct Open {
        TBaseDownload Download;
        platform::WindowHandle Window = platform::kNoWindow;
    };
    // After a re-login: the open downloads to ask for again. One that failed is asked for again at
    // most `maxRetries` times; beyond that it is closed and counted in `givenUp`.
    std::vector<Open> TakeForRetry(int maxRetries, int& givenUp);
    // Closes the failed downloads (no re-login will come for them); how many there were.
    int GiveUpFailed();
    // Closes everything (a login from scratch starts over).
    void Clear();

private:
    enum class State : std::uint8_t { Idle, Running, Failed };
    struct Entry {
        State Now = State::Idle;
        int Retries = 0;
        platform::WindowHandle Window = platform::kNoWindow;
    };
    std::mutex lock_;
    std::array<Entry, kBaseDownloadCount> entries_{};
};

}  // namespace velmora
