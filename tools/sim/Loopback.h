// Listening sockets on 127.0.0.1 only.
#pragma once

#include <csignal>
#include <cstdint>
#include <string_view>

namespace sim {

// A listening TCP socket on 127.0.0.1 only.
struct LoopbackListener {
    int Fd = -1;
    std::uint16_t Port = 0;  // the port it got (a free one when 0 was asked for)
};
// Throws std::runtime_error naming `who` when the port cannot be had.
LoopbackListener ListenOnLoopback(std::uint16_t port, int backlog, std::string_view who);

// For the server programs: blocks SIGINT and SIGTERM in the calling thread and every thread it
// starts afterwards (so construct it first), and lets Wait() take one of them.
class StopSignals {
public:
    StopSignals();
    int Wait();

private:
    sigset_t set_;
};

}  // namespace sim
