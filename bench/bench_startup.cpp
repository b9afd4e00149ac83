// Start-up benchmark: runs the program's start-up and a bare Qt window in
// turns, and prints the median time from process start to the window shown
// and the peak memory of each, with the ratios. Run it under a display
// (for example xvfb-run -a build/bench/bench_startup).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double ms;
    long maxRssKb;
};

Run runOnce(const QByteArray &program)
{
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.constData());
        std::exit(1);
    }
    return {ms, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    const QString dir = QCoreApplication::applicationDirPath();
    const QByteArray bare = QDir(dir).filePath(QStringLiteral("bare_window")).toLocal8Bit();
    const QByteArray orvex = QDir(dir).filePath(QStringLiteral("orvex_window")).toLocal8Bit();

    QTemporaryDir config; // the program reads no settings of the user's
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    runOnce(bare); // warm the caches for both
    runOnce(orvex);
    std::vector<double> bareMs, orvexMs;
    std::vector<long> bareKb, orvexKb;
    for (int i = 0; i < rounds; ++i) {
        const Run b = runOnce(bare);
        const Run o = runOnce(orvex);
        bareMs.push_back(b.ms);
        bareKb.push_back(b.maxRssKb);
        orvexMs.push_back(o.ms);
        orvexKb.push_back(o.maxRssKb);
    }
    const double bm = median(bareMs), om = median(orvexMs);
    const long bk = median(bareKb), ok = median(orvexKb);
    std::printf("rounds: %d\n", rounds);
    std::printf("bare Qt window:  median %.1f ms, peak memory %ld KiB\n", bm, bk);
    std::printf("orvex:           median %.1f ms, peak memory %ld KiB\n", om, ok);
    std::printf("ratio time %.2f (goal <= 1.10), memory %.2f (goal <= 1.30)\n", om / bm,
                double(ok) / double(bk));
    return 0;
}
