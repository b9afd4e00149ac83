#pragma once

// What the start-up benchmark's two programs report: the time from process
// start (passed in ORVEX_BENCH_LAUNCH_NS) until the window is shown, the page
// (if any) painted and the process idle (nothing pending, no CPU used for
// QuietMs), the peak memory, when the first spelling marks showed, and the
// CPU used and the paints made in the idle time after. The process then ends
// at once: its exit is no part of what the user waits for.

#include "benchtools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace startupprobe {

constexpr qint64 QuietMs = 500;
constexpr int PollMs = 2;
// A program that never falls idle (a timer that keeps painting) is reported
// as such (-1) after this long.
constexpr qint64 GiveUpNs = 10'000'000'000;

inline qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline double cpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Counts every paint of the program's widgets.
class Paints : public QObject
{
public:
    Paints() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

struct Watch
{
    std::function<bool()> shown;   // the window, and the page if any, painted
    std::function<bool()> pending; // work the program still has queued
    std::function<bool()> marked;  // spelling marks shown
    int idleSeconds = 0;           // then measure the CPU and paints for this long
};

// Prints "idle-ms shown-ms first-marks-ms peak-KiB idle-cpu-ms idle-paints"
// (times from the launch; -1 for never idle, marks never shown) and ends the
// process.
inline int reportWhenIdle(const Watch &watch)
{
    const qint64 launch = qEnvironmentVariable("ORVEX_BENCH_LAUNCH_NS").toLongLong();
    static Paints paints;
    qint64 lastBusy = monotonicNs();
    double previousCpu = cpuMs();
    double firstMarksMs = -1;
    double shownMs = -1;
    auto *poll = new QTimer;
    poll->setInterval(PollMs);
    QObject::connect(poll, &QTimer::timeout, [=]() mutable {
        const qint64 now = monotonicNs();
        const double cpu = cpuMs();
        if (firstMarksMs < 0 && watch.marked && watch.marked())
            firstMarksMs = double(now - launch) / 1e6;
        const bool shown = watch.shown();
        if (shownMs < 0 && shown)
            shownMs = double(now - launch) / 1e6;
        // Busy: more than a tenth of a core in the last poll.
        const bool busy = cpu - previousCpu > 0.1 * PollMs;
        previousCpu = cpu;
        const bool givenUp = now - launch > GiveUpNs;
        if (!givenUp && (busy || !shown || (watch.pending && watch.pending()))) {
            lastBusy = now;
            return;
        }
        if (!givenUp && (now - lastBusy) / 1000000 < QuietMs)
            return;
        poll->stop();
        const double idleMs = givenUp ? -1 : double(lastBusy - launch) / 1e6;
        const long peak = benchtools::peakMemoryKb();
        const auto finish = [=](double idleCpu, int idlePaints) {
            std::printf("%.3f %.3f %.3f %ld %.3f %d\n", idleMs, shownMs, firstMarksMs, peak,
                        idleCpu, idlePaints);
            std::fflush(stdout);
            _exit(0);
        };
        if (watch.idleSeconds <= 0)
            finish(0, 0);
        const double cpuBefore = cpuMs();
        const int paintsBefore = paints.count;
        QTimer::singleShot(watch.idleSeconds * 1000,
                           [=] { finish(cpuMs() - cpuBefore, paints.count - paintsBefore); });
    });
    poll->start();
    return QCoreApplication::exec();
}

} // namespace startupprobe
