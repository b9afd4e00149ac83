// Saving the 10 MB page of the page generator: a new file put in place of the
// old one (the usual way), and the old file overwritten in place with a
// safety copy in the recovery folder first (a page with a second hard link),
// against a plain write of the same bytes, with and without the flush to
// disk that both saves do. The median of each, measured in the same run.
//   bench_save [rounds]
#include "benchtools.h"
#include "files/filesave.h"
#include "pagegen.h"
#include "recovery/recovery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()> &step)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void plainWrite(const QString &path, const QByteArray &bytes, bool flush)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush() ||
        (flush && ::fsync(file.handle()) != 0))
        qFatal("cannot write %s", qPrintable(path));
}

void save(const QString &path, const QByteArray &bytes, orvex::SafetyCopies *copies,
          orvex::SaveMethod expected)
{
    const orvex::FileSave result = orvex::saveFile(path, bytes, copies);
    if (!result.ok() || result.method != expected)
        qFatal("%s", qPrintable(result.message(path)));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folders; // never the user's settings or recovery files
    benchtools::useFoldersOfItsOwn(folders);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    orvex::RecoveryStore recovery(dir.filePath(QStringLiteral("recovery")));
    if (!recovery.isActive())
        qFatal("no recovery folder");
    const QByteArray page = orvex::bench::generatePage(10 * 1024 * 1024);
    const QString plain = dir.filePath(QStringLiteral("plain.htm"));
    const QString replaced = dir.filePath(QStringLiteral("replaced.htm"));
    const QString linked = dir.filePath(QStringLiteral("linked.htm"));
    for (const QString &path : {plain, replaced, linked})
        plainWrite(path, page, false);
    if (::link(QFile::encodeName(linked).constData(),
               QFile::encodeName(dir.filePath(QStringLiteral("linked-too.htm"))).constData()) != 0)
        qFatal("cannot make a hard link");

    // Taken in turns, so that a noisy moment of the machine hits all of them.
    std::vector<double> write, writeFlush, rename, inPlace;
    for (int i = 0; i < rounds; ++i) {
        write.push_back(medianMs(1, [&] { plainWrite(plain, page, false); }));
        writeFlush.push_back(medianMs(1, [&] { plainWrite(plain, page, true); }));
        rename.push_back(
            medianMs(1, [&] { save(replaced, page, &recovery, orvex::SaveMethod::Replaced); }));
        inPlace.push_back(
            medianMs(1, [&] { save(linked, page, &recovery, orvex::SaveMethod::InPlace); }));
    }
    auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double reference = median(write);
    const double flushed = median(writeFlush);
    std::printf("10 MB page, median of %d rounds (ms; ratio to a plain write / to a plain "
                "write with fsync)\n",
                rounds);
    std::printf("%-34s %9.1f\n", "plain write (reference)", reference);
    std::printf("%-34s %9.1f  %5.2fx\n", "plain write + fsync", flushed, flushed / reference);
    for (const auto &[name, times] : {std::pair{"save, new file renamed in place", rename},
                                      std::pair{"save in place, with safety copy", inPlace}}) {
        const double ms = median(times);
        std::printf("%-34s %9.1f  %5.2fx  %5.2fx\n", name, ms, ms / reference, ms / flushed);
    }
    return 0;
}
