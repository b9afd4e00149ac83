#pragma once

#include <QObject>
#include <QString>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace orvex {

// Listens on a local socket and keeps listening whatever happens to single
// connections. QLocalServer stops for good, and removes its socket, at the
// first failed accept (when the program runs out of descriptors, say); here a
// failed accept waits a moment and tries again. A flood of peers cannot take
// the descriptors the program needs for its files and its display: at most
// MaxPeers are open at a time (the others wait in the backlog), and a peer
// that would leave fewer than ReserveDescriptors free is closed at once.
class SocketListener : public QObject
{
    Q_OBJECT

public:
    explicit SocketListener(QObject *parent = nullptr);
    ~SocketListener() override;

    // Binds to the path; false with errno set when it cannot (EADDRINUSE:
    // something is there).
    bool listen(const QString &path);
    bool isListening() const { return m_fd >= 0; }

    // How long a failed accept waits before the next try.
    static constexpr int RetryMs = 200;
    static constexpr int MaxPeers = 8;
    static constexpr int ReserveDescriptors = 32;

Q_SIGNALS:
    // A peer connected; the socket is a child of the listener.
    void connected(QLocalSocket *socket);

private:
    void acceptPending();
    void pauseAccepting();
    void peerGone();

    int m_fd = -1;
    int m_peers = 0; // open connections, children of this object
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_retry = nullptr;
};

} // namespace orvex
