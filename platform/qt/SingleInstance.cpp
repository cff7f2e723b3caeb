// One running copy per user: lock file and local socket.
#include "platform/qt/SingleInstance.h"

#include "platform/ProcessStart.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace platform {
namespace {

// The requests: a later start's, and the update launcher's.
constexpr char kComeForward[] = "come-forward\n";
constexpr char kClose[] = "close\n";

QString KeyOf(const QString& name) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("velmora-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash)));
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), lockPath_(KeyOf(name) + QStringLiteral(".lock")), socketPath_(KeyOf(name) + QStringLiteral(".sock")) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

bool SingleInstance::TryBecomeFirst() {
    if (lock_) return true;
    auto lock = std::make_unique<QLockFile>(lockPath_);
    lock->setStaleLockTime(0);  // a lock whose process has gone is taken over at once
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);

    // The lock is ours, so a socket file left by an ended first process can go.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > 64) peer->abort();  // not a request of ours
                    return;
                }
                const QByteArray line = peer->readLine(64);
                // A request is taken only once a handler is there (not while the program starts).
                std::function<void()> handler = line == kComeForward ? OnComeForward
                                                : line == kClose     ? OnCloseRequest
                                                                     : nullptr;
                if (handler) {
                    peer->write("ok\n");
                    peer->flush();
                }
                peer->disconnectFromServer();
                if (handler) handler();
            });
        }
    });
    server_->listen(socketPath_);  // without it later starts still end; they only cannot raise us
    return true;
}

bool SingleInstance::AskFirstToComeForward(int timeoutMs) { return SendRequest(kComeForward, timeoutMs); }

bool SingleInstance::AskFirstToClose(int timeoutMs) { return SendRequest(kClose, timeoutMs); }

std::optional<qint64> SingleInstance::FirstProcessId() const {
    if (lock_) return QCoreApplication::applicationPid();
    qint64 pid = 0;
    QString host, application;
    if (!QLockFile(lockPath_).getLockInfo(&pid, &host, &application) || !ProcessRunning(pid)) return std::nullopt;
    return pid;
}

bool SingleInstance::SendRequest(const char* request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    return socket.waitForReadyRead(timeoutMs) && socket.readLine(8) == "ok\n";
}

}  // namespace platform
