// Listening sockets on 127.0.0.1.
#include "tools/sim/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace sim {

// The caller owns the returned descriptor and must close it, since the struct has no destructor;
// on failure nothing stays open.
LoopbackListener ListenOnLoopback(std::uint16_t port, int backlog, std::string_view who) {
    LoopbackListener listener;
    listener.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener.Fd < 0) throw std::runtime_error(std::string(who) + ": no socket");
    // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
    int one = 1;
    ::setsockopt(listener.Fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // Stops at the first failure; getsockname then overwrites addr with the bound address, so a
    // request for port 0 yields the port the kernel picked.
    if (::bind(listener.Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener.Fd, backlog) != 0 ||
        ::getsockname(listener.Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener.Fd);
        throw std::runtime_error(std::string(who) + ": cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    listener.Port = ntohs(addr.sin_port);
    return listener;
}

// Blocked, the signals stay pending for Wait() instead of ending the process; a thread started
// earlier would still take their default action.
StopSignals::StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
}

int StopSignals::Wait() {
    int signal = 0;
    sigwait(&set_, &signal);
    return signal;
}

}  // namespace sim
