// Starting programs as processes of their own, and watching and ending processes by their id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Export.h"

namespace platform {

using ProcessId = std::int64_t;

// Starts `program` (a path, or a name looked up in PATH) with the arguments exactly as given, without
// a shell and without waiting for it. The new process runs in a session of its own, in
// `workingFolder` (empty: this process's current folder, which is never changed), and inherits no
// descriptor but standard input, output and error, so no lock or socket of this process stays open
// in it. Its end is collected in the background. It inherits this process's environment, with each
// of `environment` (name and value) set over it: a caller gives a started program its own variables
// without writing them into this process, where another thread may be reading them. Returns its
// process id; nothing when it could not be started (missing program, folder or rights).
using EnvironmentEntries = std::vector<std::pair<std::string, std::string>>;
COMMON_API std::optional<ProcessId> StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                                 const std::filesystem::path& workingFolder = {},
                                                 const EnvironmentEntries& environment = {});

// Makes a relative TMPDIR absolute against this process's current folder, in the environment that
// every program it starts inherits: the single-instance lock then stays in one folder however and
// from wherever the next client is started (the update launcher starts it in the program folder).
COMMON_API void AnchorTempFolder();

// True while the process exists and has not ended (an ended child not yet collected counts as ended).
COMMON_API bool ProcessRunning(ProcessId pid);

// Asks the process to end (SIGTERM); false when there is no such process or it may not be signalled.
COMMON_API bool AskProcessToEnd(ProcessId pid);
// Ends the process at once (SIGKILL); false as above.
COMMON_API bool KillProcess(ProcessId pid);

}  // namespace platform
