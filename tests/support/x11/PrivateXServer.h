// A private X server for tests and benchmarks that need a real display: Xvfb on a display number
// it picks itself, stopped with the object; and the key code of a key symbol on a server.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

extern char** environ;

namespace xtest {

constexpr auto kServerStartLimit = std::chrono::seconds(20);  // a loaded machine starting several servers at once

// The full path of a program found on PATH.
inline std::optional<std::string> FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Stops the server when it goes.
class PrivateXServer {
public:
    // Empty when the server did not come up in time. `screen` is WIDTHxHEIGHTxDEPTH.
    std::string Start(const std::string& program, const std::string& screen = "320x240x24") {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
        const int readEnd = pipeFds[0];
        const int writeEnd = ::fcntl(pipeFds[1], F_DUPFD, 3);  // without close-on-exec: the server writes here
        ::close(pipeFds[1]);
        const std::string fd = std::to_string(writeEnd);
        const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                              "-screen", "0", screen.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(argv),
                                           environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(writeEnd);
        std::string number;
        const auto limit = std::chrono::steady_clock::now() + kServerStartLimit;
        while (spawned && std::chrono::steady_clock::now() < limit) {
            pollfd wait{readEnd, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char c;
            if (::read(readEnd, &c, 1) != 1) break;  // the server ended
            if (c == '\n') {
                ::close(readEnd);
                return ":" + number;
            }
            number += c;
        }
        ::close(readEnd);
        return {};
    }

    ~PrivateXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

// The first key code that types `keysym` on the server's keyboard, 0 when none does.
inline xcb_keycode_t Keycode(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count),
                                       nullptr),
        &std::free);
    if (!map) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int code = 0; code < count; ++code) {
        if (keysyms[code * map->keysyms_per_keycode] == keysym) return setup->min_keycode + code;
    }
    return 0;
}

}  // namespace xtest
