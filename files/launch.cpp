#include "files/launch.h"

#include "files/errors.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char **environ;

namespace orvex {

namespace {

// How much of a program's error output the message shows.
constexpr int KeptErrorOutput = 4096;

// What the watching process reports when the watch ends; the first
// errorBytes bytes of the program's error output follow it.
struct WatchReport
{
    int running = 0;    // the program still runs
    int status = 0;     // its wait status when it ended
    int errorBytes = 0; // at most KeptErrorOutput
};

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool writeAll(int fd, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

ssize_t readAll(int fd, void *data, size_t size)
{
    char *bytes = static_cast<char *>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

long millisecondsSince(const timespec &start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Reads what is there of the error output: the start is kept, the rest
// goes. False once no writer is left.
bool takeErrorOutput(int errors, char *kept, int &keptBytes, int waitMs)
{
    pollfd ready{errors, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0)
        return true;
    char chunk[4096];
    const ssize_t got = ::read(errors, chunk, sizeof chunk);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN;
    if (got == 0)
        return false;
    const int room = KeptErrorOutput - keptBytes;
    const int taken = int(got) < room ? int(got) : room;
    std::memcpy(kept + keptBytes, chunk, size_t(taken));
    keptBytes += taken;
    return true;
}

// Whoever still holds the error output after the watch (the program, or
// what it started) writes into a process that throws it away, so that
// nothing is kept and no writer meets a closed pipe.
void discardTheRest(int errors)
{
    const pid_t drain = ::fork();
    if (drain != 0)
        return;
    ::setsid();
    ::dup2(errors, STDIN_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        ::dup2(devNull, STDOUT_FILENO);
    char *const argv[] = {const_cast<char *>("cat"), nullptr};
    ::execve("/bin/cat", argv, environ);
    char chunk[4096];
    while (::read(STDIN_FILENO, chunk, sizeof chunk) > 0) {
    }
    ::_exit(0);
}

// Runs in the watching process, after fork: only calls that are safe there.
[[noreturn]] void watch(const char *path, char *const argv[], int execErrorPipe, int statusPipe,
                        int errorRead, int errorWrite, long watchMs)
{
    ::setsid();
    ::signal(SIGCHLD, SIG_DFL); // this process waits for the program itself
    const pid_t program = ::fork();
    if (program == 0) {
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
        }
        ::dup2(errorWrite, STDERR_FILENO);
        ::execve(path, argv, environ);
        const int error = errno;
        writeAll(execErrorPipe, &error, sizeof error);
        ::_exit(127);
    }
    if (program < 0) {
        const int error = errno;
        writeAll(execErrorPipe, &error, sizeof error);
        ::_exit(127);
    }
    ::close(execErrorPipe);
    ::close(errorWrite);
    WatchReport report;
    report.running = 1;
    char kept[KeptErrorOutput];
    bool writers = true;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (millisecondsSince(start) < watchMs) {
        int status = 0;
        if (::waitpid(program, &status, WNOHANG) == program) {
            report.running = 0;
            report.status = status;
            break;
        }
        if (writers)
            writers = takeErrorOutput(errorRead, kept, report.errorBytes, 20);
        else
            ::poll(nullptr, 0, 20);
    }
    // What the program wrote before it ended is taken, as far as it is kept.
    for (int chunk = 0; writers && !report.running && chunk < 64; ++chunk) {
        pollfd ready{errorRead, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0)
            break;
        writers = takeErrorOutput(errorRead, kept, report.errorBytes, 0);
    }
    if (writers)
        discardTheRest(errorRead);
    writeAll(statusPipe, &report, sizeof report);
    writeAll(statusPipe, kept, size_t(report.errorBytes));
    ::_exit(0);
}

QString describeStatus(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("it was ended by signal %1").arg(WTERMSIG(status));
    return QStringLiteral("it ended with exit code %1").arg(WEXITSTATUS(status));
}

} // namespace

DetachedStart::DetachedStart(const QString &program, const QStringList &arguments,
                             std::chrono::milliseconds watchTime, QObject *parent)
    : QObject(parent), m_program(program)
{
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw PlatformError(QStringLiteral("Cannot start %1: no such program").arg(program));

    // Everything the processes after fork need is made before it.
    const QByteArray pathBytes = QFile::encodeName(path);
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int execError[2] = {-1, -1};
    int status[2] = {-1, -1};
    int errors[2] = {-1, -1}; // the program's error output, read by the watcher
    if (::pipe2(errors, O_CLOEXEC) != 0 || ::pipe2(execError, O_CLOEXEC) != 0 ||
        ::pipe2(status, O_CLOEXEC) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        for (int *fd : {&errors[0], &errors[1], &execError[0], &execError[1]})
            closeIfOpen(*fd);
        throw PlatformError(QStringLiteral("Cannot start %1: %2").arg(program, reason));
    }
    const pid_t watcher = ::fork();
    if (watcher == 0)
        watch(pathBytes.constData(), argv.data(), execError[1], status[1], errors[0], errors[1],
              long(watchTime.count()));
    const int forkError = errno;
    ::close(execError[1]);
    ::close(status[1]);
    ::close(errors[0]);
    ::close(errors[1]);
    m_statusPipe = status[0];
    if (watcher < 0) {
        ::close(execError[0]);
        throw PlatformError(QStringLiteral("Cannot start %1: %2")
                                .arg(program, QString::fromLocal8Bit(std::strerror(forkError))));
    }
    m_watcher = watcher;
    // The pipe closes when the program has been started, or holds why not.
    int error = 0;
    const bool failed = readAll(execError[0], &error, sizeof error) == sizeof error;
    ::close(execError[0]);
    if (failed) {
        watchEnded();
        throw PlatformError(QStringLiteral("Cannot start %1: %2")
                                .arg(program, QString::fromLocal8Bit(std::strerror(error))));
    }
    m_notifier = new QSocketNotifier(m_statusPipe, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DetachedStart::watchEnded);
}

DetachedStart::~DetachedStart()
{
    // The watcher ends by itself within the watch time; it is not left a zombie.
    if (m_watcher > 0)
        ::waitpid(pid_t(m_watcher), nullptr, 0);
    closeIfOpen(m_statusPipe);
}

void DetachedStart::watchEnded()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    WatchReport report;
    const bool reported = readAll(m_statusPipe, &report, sizeof report) == sizeof report;
    QByteArray output(std::clamp(report.errorBytes, 0, KeptErrorOutput), '\0');
    if (reported)
        output.resize(
            std::max<ssize_t>(0, readAll(m_statusPipe, output.data(), size_t(output.size()))));
    if (m_watcher > 0)
        ::waitpid(pid_t(m_watcher), nullptr, 0);
    m_watcher = 0;
    closeIfOpen(m_statusPipe);
    if (reported && !report.running &&
        !(WIFEXITED(report.status) && WEXITSTATUS(report.status) == 0)) {
        const QString said = QString::fromLocal8Bit(output).trimmed();
        Q_EMIT exitedWithError(said.isEmpty()
                                   ? QStringLiteral("%1 could not open the page: %2.")
                                         .arg(m_program, describeStatus(report.status))
                                   : QStringLiteral("%1 could not open the page (%2):\n%3")
                                         .arg(m_program, describeStatus(report.status), said));
    }
    Q_EMIT done();
}

} // namespace orvex
