// Start-up benchmark: the program and a bare Qt window with a plain text
// editor, in turns, each in processes of its own, from process start until
// the window is shown, the page (if any) painted and the process idle
// (nothing pending, spelling marks done with their dictionary loaded, no CPU
// for 500 ms): with no page and with generated pages of 32 KB, 1 MB and
// 10 MB in French (lang="fr", with accented words), and of 32 KB and 1 MB in
// English with every word spelled right, "Check spelling as I type" on as by
// default. Prints the medians of the time, the peak memory
// and when the first spelling marks showed after the page, with the ratios;
// then the CPU used and the paints made in 10 s of idle with no document.
// Each child reports its own figures and ends without its exit's clean-up.
// The word lists of the dictionaries are built first, as a start after the
// first finds them; "--no-word-lists" times Hunspell alone. The words the
// dictionaries rejected are kept from one round to the next, as from one
// day to the next; "--first-open" forgets them before each round, so that
// every round opens its page for the first time.
// Run it under a display (for example xvfb-run -a build/bench/bench_startup).
#include "benchtools.h"
#include "pagegen.h"
#include "wordlists.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Run
{
    double idleMs = 0;
    double shownMs = 0;
    double marksMs = -1;
    double peakMiB = 0;
    double idleCpuMs = 0;
    int idlePaints = 0;
};

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Run runOnce(const QByteArray &program, const QByteArray &page)
{
    qputenv("ORVEX_BENCH_LAUNCH_NS", QByteArray::number(monotonicNs()));
    const QList<QByteArray> figures =
        benchtools::runPrinting(program, page.isEmpty() ? nullptr : page.constData(), {})
            .trimmed()
            .split(' ');
    Run run;
    run.idleMs = figures.value(0).toDouble();
    run.shownMs = figures.value(1).toDouble();
    run.marksMs = figures.value(2).toDouble();
    run.peakMiB = figures.value(3).toDouble() / 1024;
    run.idleCpuMs = figures.value(4).toDouble();
    run.idlePaints = figures.value(5).toInt();
    return run;
}

// The page in English with every word spelled right: no accents, "over"
// for the made-up word, the American "color".
QByteArray spelledRight(QByteArray page)
{
    static const char *const entities[][2] = {
        {"&agrave;", "a"}, {"&auml;", "a"},   {"&ccedil;", "c"}, {"&Ccedil;", "c"},
        {"&eacute;", "e"}, {"&egrave;", "e"}, {"&iuml;", "i"},   {"&icirc;", "i"},
        {"&ntilde;", "n"}, {"&Ntilde;", "n"}, {"&ouml;", "o"},   {"&ocirc;", "o"},
        {"&uuml;", "u"},   {"&ugrave;", "u"}};
    for (const auto &entity : entities)
        page.replace(entity[0], entity[1]);
    page.replace(orvex::bench::SentenceWord, "over");
    page.replace("colour", "color");
    page.replace("<HTML>", "<HTML lang=\"en\">");
    return page;
}

// The measured program ends at once, leaving the lock of its recovery
// session, which a program that exits removes itself; the next start would
// otherwise take over a dead session's lock, as only after a crash.
void removeRecoveryLocks(const QTemporaryDir &folders)
{
    QDir recovery(folders.filePath(QStringLiteral("state/orvex")));
    for (const QString &lock : recovery.entryList({QStringLiteral("*.lock")}, QDir::Files))
        recovery.remove(lock);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir folders; // the programs read no settings of the user's
    const QString config = benchtools::useFoldersOfItsOwn(folders);
    // A page on the command line opens without the about window first.
    benchtools::writeAll(QDir(config).filePath(QStringLiteral("orvex16.ini")),
                         "[Start-up]\nShowAboutWindow=0\n");
    QCoreApplication app(argc, argv);
    benchtools::prepareWordLists(benchtools::wantsWordLists(argc, argv),
                                 {QStringLiteral("en_US"), QStringLiteral("fr")});
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    const bool firstOpen = benchtools::hasFlag(argc, argv, "--first-open");
    const auto runOrvex = [&](const QByteArray &program, const QByteArray &page) {
        if (firstOpen)
            benchtools::forgetRejectedWords();
        const Run run = runOnce(program, page);
        removeRecoveryLocks(folders);
        return run;
    };
    const QString dir = QCoreApplication::applicationDirPath();
    const QByteArray bare = QDir(dir).filePath(QStringLiteral("bare_window")).toLocal8Bit();
    const QByteArray orvex = QDir(dir).filePath(QStringLiteral("orvex_window")).toLocal8Bit();

    const struct
    {
        const char *name;
        qsizetype bytes;
        bool spelledRight = false;
    } sizes[] = {{"no page", 0},
                 {"32 KB", orvex::bench::Page32K},
                 {"1 MB", orvex::bench::Page1M},
                 {"10 MB", orvex::bench::Page10M},
                 {"32 KB en", orvex::bench::Page32K, true},
                 {"1 MB en", orvex::bench::Page1M, true}};
    std::printf("Launch to idle, medians of %d alternating rounds, pages in French"
                " (lang=\"fr\"), spelling as you type on%s\n",
                rounds, firstOpen ? ", each page opened for the first time" : "");
    std::printf("  %-8s %22s   %22s   %-19s %s\n", "page", "plain QPlainTextEdit", "Orvex",
                "ratio time / memory", "first marks after the page shown");
    for (const auto &size : sizes) {
        QByteArray path;
        if (size.bytes > 0) {
            QByteArray page = orvex::bench::generatePage(size.bytes);
            if (size.spelledRight)
                page = spelledRight(page);
            else
                page.replace("<HTML>", "<HTML lang=\"fr\">");
            path = folders.filePath(QStringLiteral("page-%1.htm").arg(size.bytes)).toLocal8Bit();
            benchtools::writeAll(QString::fromLocal8Bit(path), page);
        }
        runOnce(bare, path); // warm the caches for both
        runOrvex(orvex, path);
        std::vector<double> bareMs, orvexMs, bareMiB, orvexMiB, marks;
        for (int i = 0; i < rounds; ++i) {
            const Run b = runOnce(bare, path);
            const Run o = runOrvex(orvex, path);
            bareMs.push_back(b.idleMs);
            bareMiB.push_back(b.peakMiB);
            orvexMs.push_back(o.idleMs);
            orvexMiB.push_back(o.peakMiB);
            if (o.marksMs >= 0)
                marks.push_back(o.marksMs - o.shownMs);
        }
        const double bm = benchtools::median(bareMs), om = benchtools::median(orvexMs);
        const double bk = benchtools::median(bareMiB), ok = benchtools::median(orvexMiB);
        if (om < 0) {
            std::printf("  %-8s %8.1f ms %7.1f MiB   never idle %7.1f MiB   %5s / %5.2f", size.name,
                        bm, bk, ok, "-", ok / bk);
        } else {
            std::printf("  %-8s %8.1f ms %7.1f MiB   %8.1f ms %7.1f MiB   %5.2f / %5.2f", size.name,
                        bm, bk, om, ok, om / bm, ok / bk);
        }
        if (!marks.empty())
            std::printf("         %6.1f ms", benchtools::median(marks));
        std::printf("\n");
        std::fflush(stdout);
    }
    qputenv("ORVEX_BENCH_IDLE_SECONDS", "10");
    const Run idle = runOnce(orvex, {});
    std::printf("Idle with no document, 10 s after start-up: %.1f ms of CPU, %d paints\n",
                idle.idleCpuMs, idle.idlePaints);
    return 0;
}
