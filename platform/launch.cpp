/*
 * Starts a program through a second process, the watcher, which forks the program, polls it for
 * the watch time and then exits, leaving the program to run on. One pipe tells the constructor
 * whether exec succeeded; another carries a WatchReport at the end of the watch. A socket notifier
 * on that second pipe calls watchEnded, which reaps the watcher and emits the signals, so the
 * outcome arrives only while an event loop runs. The program's error output goes to a file in
 * memory that is read once it has ended.
 */
#include "platform/launch.h"

#include "platform/errors.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace orvex {

namespace {

// What the watching process reports when the watch ends.
struct WatchReport
{
    int running = 0; // the program still runs
    int status = 0;  // its wait status when it ended
};

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // Marking the descriptor closed makes a second call harmless, so watchEnded and the destructor
    // can both clean up.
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

// Gives the bytes read before the end of the pipe or an error, so callers compare the count with
// the size they need: fewer bytes mean that no whole message came.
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

// Runs in the watching process, after fork: only calls that are safe there.
[[noreturn]] void watch(const char *path, char *const argv[], int execErrorPipe, int statusPipe,
                        int errorOutput, long watchMs)
{
    ::setsid();
    ::signal(SIGCHLD, SIG_DFL); // this process waits for the program itself
    const pid_t program = ::fork();
    if (program == 0) {
        // A blocked signal stays blocked across exec, so the mask is emptied for the new program.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
        }
        ::dup2(errorOutput, STDERR_FILENO);
        ::execve(path, argv, environ);
        // Reached only when execve fails, as it does not return on success. The error number
        // travels through the pipe to the constructor, which turns it into the exception's text.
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
    WatchReport report;
    report.running = 1;
    const timespec step{0, 20 * 1000 * 1000};
    // The default of 2000 ms makes 100 polls, 20 ms apart. A program that outlasts them is
    // reported as running, and one that ends sooner stops the wait at once.
    for (long waited = 0; waited < watchMs; waited += 20) {
        int status = 0;
        if (::waitpid(program, &status, WNOHANG) == program) {
            report.running = 0;
            report.status = status;
            break;
        }
        ::nanosleep(&step, nullptr);
    }
    writeAll(statusPipe, &report, sizeof report);
    ::_exit(0);
}

QString describeStatus(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("it was ended by signal %1").arg(WTERMSIG(status));
    // waitpid is called without asking for stopped children, so a status not from a signal is that
    // of a normal exit.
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
    // These pointers lead into words, which must not change or go away before the fork. The first
    // word is the program as given, not the path found for it.
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int execError[2] = {-1, -1};
    int status[2] = {-1, -1};
    m_errorOutput = ::memfd_create("orvex-browser-errors", MFD_CLOEXEC);
    if (m_errorOutput < 0 || ::pipe2(execError, O_CLOEXEC) != 0 ||
        ::pipe2(status, O_CLOEXEC) != 0) {
        // Read before the closing calls, which could change errno. The descriptors are closed by
        // hand because a destructor does not run when its constructor throws; those never opened
        // are still -1 and are skipped.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        closeIfOpen(execError[0]);
        closeIfOpen(execError[1]);
        closeIfOpen(m_errorOutput);
        throw PlatformError(QStringLiteral("Cannot start %1: %2").arg(program, reason));
    }
    const pid_t watcher = ::fork();
    if (watcher == 0)
        watch(pathBytes.constData(), argv.data(), execError[1], status[1], m_errorOutput,
              long(watchTime.count()));
    const int forkError = errno;
    ::close(execError[1]);
    ::close(status[1]);
    m_statusPipe = status[0];
    if (watcher < 0) {
        ::close(execError[0]);
        throw PlatformError(QStringLiteral("Cannot start %1: %2")
                                .arg(program, QString::fromLocal8Bit(std::strerror(forkError))));
    }
    m_watcher = watcher;
    // The pipe closes when the program has been started, or holds why not.
    int error = 0;
    // Blocks until a whole error number arrives or the last writing end is closed: this process
    // and the watcher close theirs, and a successful exec closes the program's through O_CLOEXEC.
    // A started program thus gives 0 bytes.
    const bool failed = readAll(execError[0], &error, sizeof error) == sizeof error;
    ::close(execError[0]);
    if (failed) {
        // Reaps the watcher and closes the descriptors before the throw. No notifier exists yet,
        // and nobody can be connected to the signals it may emit.
        watchEnded();
        throw PlatformError(QStringLiteral("Cannot start %1: %2")
                                .arg(program, QString::fromLocal8Bit(std::strerror(error))));
    }
    m_notifier = new QSocketNotifier(m_statusPipe, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DetachedStart::watchEnded);
}

// Destroying the object during the watch blocks until the watcher has ended and emits no outcome;
// the program itself is not stopped.
DetachedStart::~DetachedStart()
{
    // The watcher ends by itself within the watch time; it is not left a zombie.
    if (m_watcher > 0)
        ::waitpid(pid_t(m_watcher), nullptr, 0);
    closeIfOpen(m_statusPipe);
    closeIfOpen(m_errorOutput);
}

void DetachedStart::watchEnded()
{
    // The notifier must be off before its descriptor is closed below.
    if (m_notifier)
        m_notifier->setEnabled(false);
    WatchReport report;
    const bool reported = readAll(m_statusPipe, &report, sizeof report) == sizeof report;
    if (m_watcher > 0)
        ::waitpid(pid_t(m_watcher), nullptr, 0);
    // Tells the destructor that there is no process left to wait for.
    m_watcher = 0;
    closeIfOpen(m_statusPipe);
    // Silent when the program still runs, ended with code 0, or no whole report came; done()
    // follows in those cases too.
    if (reported && !report.running &&
        !(WIFEXITED(report.status) && WEXITSTATUS(report.status) == 0)) {
        QByteArray output(4096, '\0');
        // Reads from offset 0 without moving the file position, which the program's writes have
        // left at their end. At most the first 4096 bytes are shown.
        const ssize_t got = ::pread(m_errorOutput, output.data(), size_t(output.size()), 0);
        output.resize(got > 0 ? got : 0);
        const QString said = QString::fromLocal8Bit(output).trimmed();
        Q_EMIT exitedWithError(said.isEmpty()
                                   ? QStringLiteral("%1 could not open the page: %2.")
                                         .arg(m_program, describeStatus(report.status))
                                   : QStringLiteral("%1 could not open the page (%2):\n%3")
                                         .arg(m_program, describeStatus(report.status), said));
    }
    closeIfOpen(m_errorOutput);
    // Comes last, after the descriptors are closed, and no member is used behind it.
    Q_EMIT done();
}

} // namespace orvex
