// One running copy of the program per user.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace platform {

// One running copy of the program per user and name. The first process holds a lock file and
// listens on a local socket (both in the temporary folder, the socket reachable by the same user
// only); a later process finds the lock taken, tells the first one to come forward and ends.
class SingleInstance : public QObject {
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first: it holds the lock from now on and listens for later
    // starts. False when another process holds it.
    bool TryBecomeFirst();
    // In a later process: asks the first one to come forward; true when it took the request.
    bool AskFirstToComeForward(int timeoutMs = 2000);

    // In the first process, on its thread: a later start asked it to come forward.
    std::function<void()> OnComeForward;

private:
    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
