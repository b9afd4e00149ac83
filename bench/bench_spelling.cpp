// Spelling benchmark: stepping through a 1 MB page in the Spelling window to
// its end (the time spent finding misspelled words, against reading the
// page's text words alone), typed keys in the 10 MB page with "Check
// spelling as I type" on and off, and opening pages of 32 KB (in French),
// 1 MB and 10 MB with and without the underline: from the text set until
// the underline's work is done and the event loop is idle, the dictionary's
// load inside the clock (a Spelling of its own each time, as at start-up),
// with the time the first marks showed.
//
// The word lists of the dictionaries are built first, as a start after the
// first finds them; "--no-word-lists" times Hunspell alone.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_spelling [rounds] [--no-word-lists]

#include "benchtools.h"
#include "editor/memo.h"
#include "pagegen.h"
#include "pages/pagecodec.h"
#include "spelling/spelling.h"
#include "spelling/spellingunderline.h"
#include "spelling/spellingwindow.h"
#include "spelling/textwords.h"
#include "wordlists.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using orvex::TMemo;
using namespace orvex::spelling;

namespace {

constexpr int SuggestedStops = 20;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double part)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(part * double(values.size())))];
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString pageText(qsizetype bytes, const QByteArray &language = {})
{
    QByteArray page = orvex::bench::generatePage(bytes);
    if (!language.isEmpty())
        page.replace("<HTML>", "<HTML lang=\"" + language + "\">");
    return orvex::pagecodec::readPage(page, orvex::pagecodec::Breaks::CrLf).decoded.text;
}

// Runs the event loop until nothing is posted or due and the underline, if
// any, has no work left; notes when its first marks showed.
void untilIdle(SpellingUnderline *underline, const QElapsedTimer &clock, double *firstMarksMs)
{
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (underline && firstMarksMs && *firstMarksMs < 0 && !underline->marks().isEmpty())
            *firstMarksMs = clock.nsecsElapsed() / 1e6;
        if (!underline || !underline->hasPendingWork()) {
            // Nothing more comes within a few milliseconds: idle.
            if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
                return;
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

struct WindowRun
{
    double findingMs;
    double suggestingMs;
    double wallMs;
    int stops;
};

// Ignore All at every stop, as a user clearing a page of names would; the
// suggestions are waited for at the first `suggested` stops only (they come
// after the word, and pressing on does not wait for them).
WindowRun throughTheWindow(Spelling &spelling, const QString &page, int suggested)
{
    TMemo editor;
    editor.setText(page);
    editor.setSelStart(0);
    SpellingWindow window(spelling, {});
    QElapsedTimer clock;
    clock.start();
    window.start(editor);
    int stops = 0;
    while (window.current()) {
        if (++stops <= suggested)
            QCoreApplication::processEvents();
        window.ignoreAll();
    }
    return {window.findingNanoseconds() / 1e6, window.suggestingNanoseconds() / 1e6,
            clock.nsecsElapsed() / 1e6, stops};
}

double textWordsMs(const QString &page)
{
    QElapsedTimer clock;
    clock.start();
    const auto words = textWordsOf(page);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (words.empty())
        std::printf("(no words)\n");
    return ms;
}

struct OpenTimes
{
    double idleMs;
    double firstMarksMs = -1; // from the text set; -1 without marks
};

// As the program opens a file: the text into a new editor with colouring,
// the underline attached when its tab is shown, with a Spelling of its own
// whose dictionary loads when the page asks for it, until idle.
OpenTimes openMs(const QString &page, bool underlined, const QString &personalList)
{
    TMemo editor;
    editor.resize(900, 700);
    editor.setColouring(true);
    editor.show();
    settle();
    std::unique_ptr<Spelling> spelling;
    OpenTimes times;
    QElapsedTimer clock;
    clock.start();
    SpellingUnderline *underline = nullptr;
    if (underlined)
        spelling = std::make_unique<Spelling>(systemDictionaryFolders(), personalList,
                                              QStringLiteral("en_US"));
    editor.setText(page);
    if (spelling)
        underline = new SpellingUnderline(editor, *spelling);
    editor.repaint();
    untilIdle(underline, clock, &times.firstMarksMs);
    times.idleMs = clock.nsecsElapsed() / 1e6;
    if (underline && underline->marks().isEmpty())
        std::printf("(no marks shown)\n");
    return times;
}

struct KeyTimes
{
    double medianMs;
    double p99Ms;
    double maxMs;
    double checkerMedianMs = 0; // the underline's longest slice after each key
    double checkerMaxMs = 0;
};

// Keys typed in the middle of the page at once after going there, while
// the underline still reads its way to the shown lines.
KeyTimes typedKeys(const QString &page, Spelling *spelling, int keys)
{
    TMemo editor;
    editor.resize(900, 700);
    editor.setColouring(true);
    editor.show();
    editor.setText(page);
    SpellingUnderline *underline = spelling ? new SpellingUnderline(editor, *spelling) : nullptr;
    settle();
    editor.setSelStart(editor.textLength() / 2);
    editor.ensureCursorVisible();
    editor.setFocus();
    std::vector<double> times, checker;
    if (underline)
        underline->takeLongestSliceNanoseconds();
    for (int i = 0; i < keys; ++i) {
        const Qt::Key k = (i % 10 == 9) ? Qt::Key_Space : Qt::Key(Qt::Key_A + i % 26);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&editor, k);
        QCoreApplication::processEvents();
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (underline)
            checker.push_back(underline->takeLongestSliceNanoseconds() / 1e6);
    }
    KeyTimes result{median(times), percentile(times, 0.99),
                    *std::max_element(times.begin(), times.end())};
    if (underline) {
        if (underline->marks().isEmpty())
            std::printf("(no words underlined while typing)\n");
        result.checkerMedianMs = median(checker);
        result.checkerMaxMs = *std::max_element(checker.begin(), checker.end());
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folders;
    benchtools::useFoldersOfItsOwn(folders);
    QApplication app(argc, argv);
    benchtools::prepareWordLists(benchtools::wantsWordLists(argc, argv),
                                 {QStringLiteral("en_US"), QStringLiteral("fr")});
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir data;
    Spelling spelling(systemDictionaryFolders(), data.filePath(QStringLiteral("words.txt")),
                      QStringLiteral("en_US"));
    if (!spelling.checker(QStringLiteral("en_US"))) {
        std::printf("no en_US dictionary: install hunspell-en-us\n");
        return 1;
    }

    const QString page1 = pageText(orvex::bench::Page1M);
    std::vector<double> finding, suggesting, wall, words;
    int stops = 0;
    for (int round = 0; round < rounds; ++round) {
        // A fresh checker each round: no verdicts kept from the last.
        // (its dictionary loads when the window asks for it, inside the clock)
        Spelling fresh(systemDictionaryFolders(), data.filePath(QStringLiteral("words.txt")),
                       QStringLiteral("en_US"));
        const WindowRun run = throughTheWindow(fresh, page1, SuggestedStops);
        finding.push_back(run.findingMs);
        suggesting.push_back(run.suggestingMs);
        wall.push_back(run.wallMs);
        stops = run.stops;
        words.push_back(textWordsMs(page1));
    }
    std::printf("1 MB page (%lld characters), Spelling window to its end, Ignore All at each of"
                " %d stops, %d rounds:\n",
                static_cast<long long>(page1.size()), stops, rounds);
    std::printf("  finding the misspelled words:  median %.1f ms (goal <= 500 ms)\n",
                median(finding));
    std::printf("  reference, reading the text words alone: median %.1f ms (ratio %.2f)\n",
                median(words), median(finding) / median(words));
    std::printf("  suggestions, shown after the word: median %.2f ms a stop (over the first %d)\n",
                median(suggesting) / SuggestedStops, SuggestedStops);
    std::printf("  the whole run with the window: median %.1f ms\n", median(wall));

    const QString page10 = pageText(orvex::bench::Page10M);
    const QString personal = data.filePath(QStringLiteral("words.txt"));
    const struct
    {
        const char *name;
        QString text;
    } pages[] = {{"32 KB, lang=\"fr\"", pageText(orvex::bench::Page32K, "fr")},
                 {"1 MB, lang=\"fr\"", pageText(orvex::bench::Page1M, "fr")},
                 {"10 MB", page10}};
    std::printf("Open to idle (the underline's work done, its dictionary loaded inside the"
                " clock), %d rounds:\n",
                rounds);
    for (const auto &page : pages) {
        std::vector<double> bare, underlined, marks;
        for (int round = 0; round < rounds; ++round) {
            bare.push_back(openMs(page.text, false, personal).idleMs);
            const OpenTimes on = openMs(page.text, true, personal);
            underlined.push_back(on.idleMs);
            marks.push_back(on.firstMarksMs);
        }
        std::printf("  %-18s colouring only %8.1f ms   with the underline %8.1f ms (first marks"
                    " %6.1f ms)   ratio %.3f\n",
                    page.name, median(bare), median(underlined), median(marks),
                    median(underlined) / median(bare));
    }

    const KeyTimes off = typedKeys(page10, nullptr, 300);
    const KeyTimes on = typedKeys(page10, &spelling, 300);
    std::printf("10 MB page, 300 keys typed in its middle, each with the events after it:\n");
    std::printf(
        "  reference, as I type off: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
        off.medianMs, off.p99Ms, off.maxMs);
    std::printf(
        "  as I type on:             median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
        on.medianMs, on.p99Ms, on.maxMs);
    std::printf("  the checker's longest slice after a key: median %.2f ms, longest %.2f ms"
                " (goal <= 16 ms)\n",
                on.checkerMedianMs, on.checkerMaxMs);
    return 0;
}
