#pragma once

#include <QObject>
#include <QStringList>

class QLocalSocket;

namespace orvex {

class SocketListener;

// One program for every window of a user on a display: a second start hands
// its files to the program already running and ends. The two meet at a
// local socket in the user's runtime folder.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // socketPath: empty for socketPathForSession(); a program without a safe
    // runtime folder runs on its own.
    explicit SingleInstance(const QString &socketPath = socketPathForSession(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/orvex-<display>.socket; empty when the runtime folder
    // is missing, is not the user's own or can be reached by others.
    static QString socketPathForSession();
    // Whether a folder is the user's alone (owned by the user, mode 0700).
    static bool isPrivateFolder(const QString &folder);

    // Sends the files to a running program; true when it took them.
    bool handOver(const QStringList &paths, int timeoutMs = 3000);
    // Becomes the running program. A socket left by a program that crashed
    // (nobody answers on it) is taken over.
    bool listen();
    bool isListening() const;
    // The last handOver() found a program at the socket that did not take
    // the files (it does not answer, or answers wrongly).
    bool wasUnanswered() const { return m_unanswered; }

Q_SIGNALS:
    // Another start asked for these files (possibly none: it asks to be
    // brought to the front).
    void filesReceived(const QStringList &paths);

private:
    void accept(QLocalSocket *socket);
    void readFrom(QLocalSocket *socket);

    QString m_path;
    SocketListener *m_server = nullptr;
    bool m_unanswered = false;
};

} // namespace orvex
