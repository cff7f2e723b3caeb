// One running copy per user: lock file and local socket.
#include "platform/qt/SingleInstance.h"

#include "platform/ProcessStart.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The requests: a later start's, and the update launcher's.
constexpr char kComeForward[] = "come-forward\n";
constexpr char kClose[] = "close\n";
constexpr char kTaken[] = "ok\n";
// More than this without a line end is not a request of ours.
constexpr int kLongestRequest = 64;

QString KeyOf(const QString& name, const QString& folder) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder.isEmpty() ? QDir::tempPath() : folder)
        .filePath(QStringLiteral("velmora-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash)));
}

bool AddressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return true;
}

void CloseFd(int fd) {
    // Linux releases the descriptor even when close is interrupted: no retry.
    if (fd >= 0) ::close(fd);
}

// Removes the lock when the process it names has ended (also one not yet reaped) while its files
// may still be open: a killed process's first thread ends (a zombie) before the others have
// closed its files. QLockFile takes such a lock for stale as well (and one whose id went to another
// program), but removes it only once no process holds the file any more; until then a later start
// would take the ending process for the first one and ask it in vain. The id of the ended holder
// when the lock was removed.
std::optional<qint64> RemoveLockOfEndedHolder(const QString& lockPath) {
    // One remover at a time, QLockFile's own included.
    QLockFile guard(lockPath + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0)) return std::nullopt;
    qint64 pid = 0;
    QString host, program;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &program) || pid <= 0) return std::nullopt;
    if (ProcessRunning(pid)) return std::nullopt;
    if (!QFile::remove(lockPath)) return std::nullopt;
    return pid;
}

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(left));
        if (ready > 0) return true;  // an error or hang-up shows in the next call
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool ConnectBy(int fd, const sockaddr_un& address, Clock::time_point deadline) {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        switch (errno) {
            case EISCONN:
                return true;  // an interrupted attempt went through
            case EINTR:
                continue;
            case EAGAIN: {
                // The first process's queue of connections is full: try again shortly.
                if (Clock::now() >= deadline) return false;
                const auto turn = std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - Clock::now());
                ::poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(turn).count()));
                continue;
            }
            case EINPROGRESS:
            case EALREADY: {
                if (!WaitFor(fd, POLLOUT, deadline)) return false;
                int error = 0;
                socklen_t size = sizeof error;
                return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
            }
            default:
                return false;
        }
    }
}

bool SendAll(int fd, const char* text, size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, text, size, MSG_NOSIGNAL);
        if (sent > 0) {
            text += sent;
            size -= static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The answer's first line, up to a few bytes; empty when none came in time.
QByteArray ReadAnswer(int fd, Clock::time_point deadline) {
    QByteArray answer;
    char chunk[16];
    while (!answer.contains('\n') && answer.size() < 8) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            answer.append(chunk, got);
        } else if (got == 0) {
            break;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLIN, deadline)) break;
        } else {
            break;
        }
    }
    const qsizetype end = answer.indexOf('\n');
    return end < 0 ? QByteArray() : answer.left(end + 1);
}

}  // namespace

struct SingleInstance::TPeer {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString& name, QObject* parent, const QString& folder)
    : QObject(parent),
      lockPath_(KeyOf(name, folder) + QStringLiteral(".lock")),
      socketPath_(KeyOf(name, folder) + QStringLiteral(".sock")) {}

SingleInstance::~SingleInstance() { StopTakingRequests(); }

void SingleInstance::StopTakingRequests() {
    for (auto& [fd, peer] : peers_) {
        peer->notifier.reset();
        CloseFd(fd);
    }
    peers_.clear();
    if (listenFd_ >= 0) {
        delete listener_;
        listener_ = nullptr;
        CloseFd(listenFd_);
        listenFd_ = -1;
        // Still ours: a later process replaces it only once it holds the lock, released after this.
        QFile::remove(socketPath_);
    }
}

bool SingleInstance::TryBecomeFirst() {
    if (lock_) return true;
    auto lock = std::make_unique<QLockFile>(lockPath_);
    lock->setStaleLockTime(0);  // a lock whose process has gone is taken over at once
    // The holder the lock names now. QLockFile takes a stale lock over by itself and says nothing
    // of it: a lock taken while it named another process was taken over, unless that process was
    // still running when looked at here and has ended since (it released its lock on the way out).
    qint64 named = 0;
    QString host, program;
    const bool held = QLockFile(lockPath_).getLockInfo(&named, &host, &program) && named > 0 &&
                      named != QCoreApplication::applicationPid();
    const bool namedRunning = held && ProcessRunning(named);
    if (lock->tryLock(0)) {
        if (held && (!namedRunning || ProcessRunning(named))) endedHolder_ = named;
    } else {
        const std::optional<qint64> ended = RemoveLockOfEndedHolder(lockPath_);
        if (!ended || !lock->tryLock(0)) return false;
        endedHolder_ = ended;
    }
    lock_ = std::move(lock);
    // The lock is ours, so a socket file left by an ended first process can go.
    ::unlink(QFile::encodeName(socketPath_).constData());
    Listen();  // without it later starts still end; they only cannot raise us
    return true;
}

// The socket is made and narrowed to its owner in a fresh private folder, then moved to its name,
// so that no other user can ever connect to it.
bool SingleInstance::Listen() {
    const QByteArray target = QFile::encodeName(socketPath_);
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray folder = target.left(slash + 1) + ".velmora-XXXXXX";
    sockaddr_un address;
    if (!AddressOf(target, address) || !::mkdtemp(folder.data())) return false;  // 0700
    const QByteArray path = folder + "/s";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool listening = fd >= 0 && AddressOf(path, address) &&
                           ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           ::chmod(path.constData(), 0600) == 0 && ::listen(fd, SOMAXCONN) == 0 &&
                           ::rename(path.constData(), target.constData()) == 0;
    ::unlink(path.constData());  // only when it did not move
    ::rmdir(folder.constData());
    if (!listening) {
        CloseFd(fd);
        return false;
    }
    listenFd_ = fd;
    listener_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, [this] { AcceptPeers(); });
    return true;
}

void SingleInstance::AcceptPeers() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none left (or out of descriptors: the rest wait in the queue)
        }
        auto peer = std::make_unique<TPeer>();
        peer->fd = fd;
        // Without a parent: a handler may end this object while the peer's notifier signals.
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { ReadPeer(fd); });
        peers_[fd] = std::move(peer);
    }
}

void SingleInstance::ReadPeer(int fd) {
    const auto found = peers_.find(fd);
    if (found == peers_.end()) return;
    QByteArray& received = found->second->received;
    bool ended = false;
    char chunk[128];
    while (!received.contains('\n') && received.size() <= kLongestRequest) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            received.append(chunk, got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
    }
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        if (ended || received.size() > kLongestRequest) DropPeer(fd);  // gone, or not a request of ours
        return;
    }
    const QByteArray line = received.left(end + 1);
    // A request is taken only once a handler is there (not while the program starts).
    std::function<void()> handler = line == kComeForward ? OnComeForward
                                    : line == kClose     ? OnCloseRequest
                                                         : nullptr;
    // The answer fits the empty buffer of a fresh socket; a peer that has gone misses it.
    if (handler) ::send(fd, kTaken, sizeof kTaken - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    DropPeer(fd);
    if (handler) handler();  // last: it may end this object
}

void SingleInstance::DropPeer(int fd) {
    const auto found = peers_.find(fd);
    if (found == peers_.end()) return;
    std::unique_ptr<TPeer> peer = std::move(found->second);
    peers_.erase(found);
    // Off before its socket closes; deleted later, as it may be the one signalling now.
    peer->notifier->setEnabled(false);
    peer->notifier.release()->deleteLater();
    CloseFd(peer->fd);
}

bool SingleInstance::AskFirstToComeForward(int timeoutMs) { return SendRequest(kComeForward, timeoutMs); }

SingleInstance::TStartTurn SingleInstance::BecomeFirstOrBringForward(int waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (TryBecomeFirst()) return TStartTurn::First;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (AskFirstToComeForward(static_cast<int>(std::clamp<long long>(left, 1, 2000)))) return TStartTurn::BroughtForward;
        if (Clock::now() >= deadline) return TStartTurn::NoAnswer;
        ::poll(nullptr, 0, 50);  // its lock is not free yet
    }
}

bool SingleInstance::AskFirstToClose(int timeoutMs) { return SendRequest(kClose, timeoutMs); }

std::optional<qint64> SingleInstance::FirstProcessId() const {
    if (lock_) return QCoreApplication::applicationPid();
    qint64 pid = 0;
    QString host, application;
    if (!QLockFile(lockPath_).getLockInfo(&pid, &host, &application) || !ProcessRunning(pid)) return std::nullopt;
    return pid;
}

bool SingleInstance::SendRequest(const char* request, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un address;
    if (!AddressOf(QFile::encodeName(socketPath_), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool taken = ConnectBy(fd, address, deadline) && SendAll(fd, request, std::strlen(request), deadline) &&
                       ReadAnswer(fd, deadline) == kTaken;
    CloseFd(fd);
    return taken;
}

}  // namespace platform
