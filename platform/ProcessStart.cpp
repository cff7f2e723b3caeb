// Starting programs with posix_spawn, and watching and ending processes by their id.
#include "platform/ProcessStart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Spawn attributes and file actions, released however the start ends.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::optional<ProcessId> StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::filesystem::path& workingFolder,
                                      const EnvironmentEntries& environment) {
    if (program.empty()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // This process's environment less the names given, then the given entries.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        const bool given =
            std::any_of(environment.begin(), environment.end(), [&](const auto& e) { return e.first == name; });
        if (!given) entries.emplace_back(text);
    }
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    SpawnSetup setup;
    // A session of its own: the new process outlives this one and takes no signal meant for it.
    // Signals start unblocked and with their default handling, whatever this process changed.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGXFSZ}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    // Nothing of this process beyond the standard streams: no lock file, socket or download.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data()) != 0)
        return std::nullopt;
    // Collect its end so that no finished process lingers while this one runs.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<ProcessId>(pid);
}

bool ProcessRunning(ProcessId pid) {
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return pid > 0 && errno == EPERM;
    // The state follows the command name, which is wrapped in parentheses and may hold blanks.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No state to read: the process has just been reaped (or /proc hides it); ask once more.
    if (!std::getline(stat, line)) return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return true;
    // Ended: a zombie not yet collected, or dead while it is being collected.
    const char state = line[close + 2];
    return state != 'Z' && state != 'X' && state != 'x';
}

bool AskProcessToEnd(ProcessId pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0; }

bool KillProcess(ProcessId pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

void AnchorTempFolder() {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0' || folder[0] == '/') return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error) ::setenv("TMPDIR", absolute.lexically_normal().c_str(), 1);
}

}  // namespace platform
