/*
 * Accepts peers on a non-blocking Unix socket, driven by a notifier that calls acceptPending()
 * while connections wait. The notifier is switched off when MaxPeers are open or when accepting
 * fails for want of resources; peerGone() switches it on again in the first case, the retry timer
 * in the second. m_peers goes up before a socket is announced and down when that socket is
 * destroyed, so whoever receives it must see to its deletion.
 */
#include "singleinstance/socketlistener.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvex {

SocketListener::SocketListener(QObject *parent) : QObject(parent)
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        m_notifier->setEnabled(true);
        acceptPending();
    });
}

SocketListener::~SocketListener()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool SocketListener::listen(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, since the zeroed address must keep a terminating
    // zero. A listener that already listens gives EINVAL as well.
    if (m_fd >= 0 || name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path)) {
        errno = EINVAL;
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        // close() may change errno, and the caller tells a path in use from other failures by it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SocketListener::acceptPending);
    return true;
}

namespace {

// Whether a new descriptor leaves the reserve free. Descriptors are handed
// out lowest first, so every one below it is in use.
bool leavesReserve(int fd)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    // With a limit of 1024, descriptor 991 is kept (1023 is below 1024) and 992 is not.
    return rlim_t(fd) + SocketListener::ReserveDescriptors < limit.rlim_cur;
}

} // namespace

void SocketListener::acceptPending()
{
    while (m_peers < MaxPeers) {
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory: the peers wait in the backlog
            // until there is room again.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pauseAccepting();
            return;
        }
        if (!leavesReserve(peer)) {
            ::close(peer);
            pauseAccepting();
            return;
        }
        auto *socket = new QLocalSocket(this);
        // The QLocalSocket owns the descriptor only when this succeeds; otherwise it is closed by
        // hand.
        if (!socket->setSocketDescriptor(peer)) {
            ::close(peer);
            delete socket;
            continue;
        }
        ++m_peers;
        connect(socket, &QObject::destroyed, this, &SocketListener::peerGone);
        Q_EMIT connected(socket);
    }
    // As many peers as are taken at a time: the next waits for one to go.
    m_notifier->setEnabled(false);
}

void SocketListener::pauseAccepting()
{
    // The notifier reports as long as a peer waits in the backlog, so leaving it on would call
    // acceptPending() over and over until the retry.
    m_notifier->setEnabled(false);
    m_retry->start();
}

void SocketListener::peerGone()
{
    --m_peers;
    // During a pause the timer switches the notifier on, so a peer that goes does not cut the wait
    // short.
    if (!m_retry->isActive())
        m_notifier->setEnabled(true);
}

} // namespace orvex
