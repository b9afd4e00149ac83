#pragma once

// Small helpers the benchmark programs share: medians, peak memory, whole
// files and waiting for a window to show.

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace benchtools {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The peak resident memory of this process since its start. The rusage of a
// spawned child also counts the parent it was spawned from, so the child
// reads its own.
inline long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Runs `program mode argument` (either may be left out) and returns what it
// printed; a failed run ends the benchmark.
inline QByteArray runPrinting(const QByteArray &program, const char *mode,
                              const QByteArray &argument)
{
    int out[2];
    if (pipe(out) != 0)
        qFatal("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(mode),
                    argument.isEmpty() ? nullptr : const_cast<char *>(argument.constData()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
        qFatal("posix_spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray printed;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, got);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s %s %s failed", program.constData(), mode, argument.constData());
    return printed;
}

// Points every per-user folder of this process and its children at a
// folder of the benchmark's own: the program then reads and writes no
// settings, recent list, recovery files or caches of the user's, and talks to
// no other running Orvex (the socket of the one program for every window
// lives in the runtime folder). Returns the settings folder.
inline QString useFoldersOfItsOwn(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        qFatal("no temporary folder");
    const auto point = [&dir](const char *variable, const char *name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        qputenv(variable, path.toLocal8Bit());
        return path;
    };
    const QString config = point("XDG_CONFIG_HOME", "config");
    point("XDG_STATE_HOME", "state");
    point("XDG_DATA_HOME", "data");
    point("XDG_CACHE_HOME", "cache");
    const QString runtime = point("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return config;
}

// Runs the event loop until it is idle: nothing posted, no timer due, and
// `pending` (work on a worker thread whose answer is awaited) false.
inline void runUntilIdle(const std::function<bool()> &pending = {})
{
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            continue;
        if (!pending || !pending())
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

inline void waitExposed(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace benchtools
