// Keystrokes in a 10 MB document while its recovery file is written: the
// time of each keystroke (the key event and whatever the event loop runs
// before the next one, the recovery timer's text snapshot included) with
// recovery off, as the reference, and with the file written over and over.
// Prints the median and the longest keystroke of each, and how many files
// were written meanwhile.
//   bench_recovery [keystrokes]

#include "benchtools.h"
#include "editor/memo.h"
#include "recovery/recovery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <vector>

using orvex::RecoveryStore;
using orvex::TMemo;

namespace {

constexpr qsizetype DocumentBytes = 10 * 1024 * 1024;
constexpr double FrameMs = 16.0;

QString makeDocument()
{
    const QString line =
        QStringLiteral("<p>caf\u00e9 &amp; cr\u00e8me, a line of markup of a page</p>\r\n");
    QString text;
    text.reserve(DocumentBytes + line.size());
    while (text.size() < DocumentBytes)
        text += line;
    return text;
}

struct Figures
{
    double medianMs = 0;
    double maxMs = 0;
};

Figures summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2.0;
    return {median, times.back()};
}

// Keys arrive every 5 ms (a fast typist, or a key held down); each one's
// time runs from its arrival to the end of its handling, so a key that
// arrives while the event loop is busy (taking the recovery snapshot, say)
// counts the wait too. A key typed in the middle of the text.
std::vector<double> typeKeys(TMemo &memo, int keystrokes)
{
    constexpr qint64 IntervalNs = 5'000'000;
    std::vector<double> times;
    times.reserve(keystrokes);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < keystrokes; ++i) {
        const qint64 arrival = (i + 1) * IntervalNs;
        while (clock.nsecsElapsed() < arrival)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const QString letter(QChar('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QApplication::sendEvent(&memo, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QApplication::sendEvent(&memo, &release);
        QCoreApplication::processEvents();
        times.push_back(double(clock.nsecsElapsed() - arrival) / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir folders; // never the user's settings or recovery files
    benchtools::useFoldersOfItsOwn(folders);
    QApplication app(argc, argv);
    const int keystrokes = argc > 1 ? std::max(10, atoi(argv[1])) : 400;
    QTextStream out(stdout);

    TMemo memo;
    memo.resize(800, 600);
    memo.show();
    memo.setText(makeDocument());
    memo.setSelStart(memo.textLength() / 2);
    memo.setModified(false);
    QCoreApplication::processEvents();

    typeKeys(memo, 20); // the first keys lay the text out
    const std::vector<double> reference = typeKeys(memo, keystrokes);

    QTemporaryDir folder;
    // The shortest intervals: a new snapshot as soon as the last write ends.
    RecoveryStore store(folder.path(),
                        {std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    int written = 0;
    QObject::connect(&store, &RecoveryStore::fileWritten, [&written] { ++written; });
    store.track(memo.document(), [] { return RecoveryStore::Description{}; });
    QElapsedTimer writing;
    writing.start();
    const std::vector<double> withWrites = typeKeys(memo, keystrokes);
    const double typingMs = double(writing.elapsed());
    store.waitForWrites();

    // The whole text copied at once, as a snapshot in one piece would take it.
    std::vector<double> snapshots;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString raw = memo.document()->toRawText();
        snapshots.push_back(double(timer.nsecsElapsed()) / 1e6);
        Q_UNUSED(raw);
    }

    const Figures off = summarize(reference);
    const Figures on = summarize(withWrites);
    const Figures snapshot = summarize(snapshots);
    out << "document: " << memo.textLength() << " characters, " << keystrokes
        << " keystrokes each way\n";
    out << QStringLiteral("recovery off:      median %1 ms, max %2 ms\n")
               .arg(off.medianMs, 0, 'f', 3)
               .arg(off.maxMs, 0, 'f', 3);
    out << QStringLiteral(
               "recovery writing:  median %1 ms, max %2 ms (%3 files written in %4 ms)\n")
               .arg(on.medianMs, 0, 'f', 3)
               .arg(on.maxMs, 0, 'f', 3)
               .arg(written)
               .arg(typingMs, 0, 'f', 0);
    out << QStringLiteral("median ratio writing/off: %1\n")
               .arg(on.medianMs / off.medianMs, 0, 'f', 2);
    out << QStringLiteral(
               "the whole text copied at once (not done; for scale): median %1 ms, max %2 ms\n")
               .arg(snapshot.medianMs, 0, 'f', 3)
               .arg(snapshot.maxMs, 0, 'f', 3);
    out << (on.maxMs <= FrameMs ? "no keystroke over 16 ms\n" : "KEYSTROKES OVER 16 ms\n");
    return on.maxMs <= FrameMs ? 0 : 1;
}
