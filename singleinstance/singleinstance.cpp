/*
 * Lets a second start pass its files to the program already running, over a local socket named
 * after the display. A start first tries handOver(), which sends one message and waits for the
 * acknowledgement; the program that called listen() gathers each peer's bytes in readFrom() until
 * they parse, answers and emits filesReceived(). Without a private runtime folder the path is
 * empty, and both handOver() and listen() return false without touching a socket.
 */
#include "singleinstance/singleinstance.h"

#include "singleinstance/handover.h"
#include "singleinstance/socketlistener.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// A handed-over message arrives at once; a peer that sends nothing whole in
// this time is dropped.
constexpr int ReadTimeoutMs = 5000;

// The result becomes part of a file name, so a character such as a colon or slash turns into an
// underscore: ":0" gives "_0", while "wayland-0" stays as it is.
QString displayName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("none");
    for (QChar &c : display) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return display.left(64);
}

} // namespace

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent), m_path(socketPath)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isPrivateFolder(const QString &folder)
{
    // lstat does not follow a symbolic link, so a link to a private folder is refused as well.
    // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
    struct stat info;
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString SingleInstance::socketPathForSession()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime) || !isPrivateFolder(runtime))
        return {};
    return QDir(runtime).filePath(QStringLiteral("orvex-%1.socket").arg(displayName()));
}

bool SingleInstance::handOver(const QStringList &paths, int timeoutMs)
{
    if (m_path.isEmpty())
        return false;
    m_unanswered = false;
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs)) {
        // Nobody there is the usual case; anything else is a program that
        // does not answer.
        m_unanswered = socket.error() != QLocalSocket::ServerNotFoundError &&
                       socket.error() != QLocalSocket::ConnectionRefusedError;
        return false;
    }
    socket.write(handover::message(paths));
    QByteArray answer;
    if (socket.waitForBytesWritten(timeoutMs)) {
        // The answer may come in pieces, so reading goes on until three bytes are there or one
        // wait fails; the timeout holds for each wait, not for the whole exchange.
        while (answer.size() < handover::Acknowledgement.size() &&
               socket.waitForReadyRead(timeoutMs))
            answer += socket.readAll();
    }
    m_unanswered = !answer.startsWith(handover::Acknowledgement);
    return !m_unanswered;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (m_path.isEmpty())
        return false;
    m_server = new SocketListener(this);
    connect(m_server, &SocketListener::connected, this, &SingleInstance::accept);
    if (m_server->listen(m_path))
        return true;
    // Relies on SocketListener::listen() leaving errno as the failed call set it; no other call
    // may come between.
    if (errno != EADDRINUSE)
        return false;
    // Somebody answers: a program is running there. Nobody: a crash left it.
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(500))
        return false;
    QFile::remove(m_path);
    return m_server->listen(m_path);
}

void SingleInstance::accept(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // Counts from the connection and is not restarted by arriving bytes. The socket is the timer's
    // context, so nothing fires once it is deleted.
    QTimer::singleShot(ReadTimeoutMs, socket, [socket] { socket->abort(); });
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // What has arrived is kept on the socket itself, so peers sending at the same time do not mix
    // and the bytes go away with their connection.
    QByteArray received = socket->property("received").toByteArray();
    received += socket->readAll();
    const handover::Parsed parsed = handover::parse(received);
    switch (parsed.status) {
    case handover::Status::Incomplete:
        socket->setProperty("received", received);
        return;
    case handover::Status::Invalid:
        socket->abort();
        return;
    case handover::Status::Complete:
        // Answered before the signal, so the sender need not wait while the files are opened.
        socket->write(handover::Acknowledgement);
        socket->flush();
        socket->disconnectFromServer();
        Q_EMIT filesReceived(parsed.paths);
        return;
    }
}

} // namespace orvex
