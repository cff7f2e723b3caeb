// One running copy of the program per user.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace platform {

// One running copy of the program per user and name. The first process holds a lock file that
// records its process id and listens on a local socket (both in the temporary folder, the socket
// reachable by the same user only); a later process finds the lock taken, tells the first one to
// come forward and ends. The update launcher finds the running copy the same way, asks it to
// close and waits for its process to end. `folder` holds both instead of the temporary folder
// where the caller names the lock's folder itself.
class SingleInstance : public QObject {
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr, const QString& folder = {});
    ~SingleInstance() override;

    // True when this process is the first: it holds the lock from now on and listens for later
    // starts. False when another running copy holds it. A lock left by a process that has ended
    // (also one not yet reaped whose files are still open, or whose id another program has now)
    // is taken over.
    bool TryBecomeFirst();
    // The process id of the ended holder whose lock TryBecomeFirst took over (also where the
    // lock file's own stale check took it, and where that id now belongs to another program).
    std::optional<qint64> EndedHolder() const { return endedHolder_; }
    // In a later process: asks the first one to come forward; true when it took the request.
    bool AskFirstToComeForward(int timeoutMs = 2000);

    // A start: this process becomes the first, or asks the first one to come forward. A first one
    // that does not take the request (it is ending, or still starting) is asked again while this
    // process waits for its lock, up to `waitMs`.
    enum class TStartTurn { First, BroughtForward, NoAnswer };
    TStartTurn BecomeFirstOrBringForward(int waitMs);
    // In the first process once it begins to end: later starts are no longer answered (they wait
    // for the lock, held until this object goes), nor is the update launcher.
    void StopTakingRequests();

    // Asks the first process to close as a user closes it, without its questions; true when it
    // took the request (false also while it is still starting and takes no requests yet).
    bool AskFirstToClose(int timeoutMs = 2000);
    // The process id of the first process while it runs; nothing when no process holds the lock
    // (none started, or it has ended, even without removing its lock file).
    std::optional<qint64> FirstProcessId() const;

    // In the first process, on its thread: a later start asked it to come forward.
    std::function<void()> OnComeForward;
    // In the first process, on its thread: the update launcher asked it to close.
    std::function<void()> OnCloseRequest;

private:
    struct TPeer;

    bool Listen();
    void AcceptPeers();
    void ReadPeer(int fd);
    void DropPeer(int fd);
    bool SendRequest(const char* request, int timeoutMs);

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    std::optional<qint64> endedHolder_;
    int listenFd_ = -1;
    QSocketNotifier* listener_ = nullptr;
    std::map<int, std::unique_ptr<TPeer>> peers_;  // by socket
};

}  // namespace platform
