// Colouring benchmark: opening the 10 MB page of the page generator in an
// editor with HTML colouring against the bare editor, and the time of a
// typed key in it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_highlight [rounds] [megabytes]

#include "pagegen.h"
#include "platform/htmlhighlighter.h"
#include "platform/memo.h"
#include "platform/pagecodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using orvex::TMemo;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Loading the text and showing its first screen, with whatever the event
// loop does next (the colouring's first pass among it).
enum class Colouring { Off, BeforeLoading, AfterLoading };

// As the program opens a file: the text is loaded into a new editor, and
// the colouring is attached when the document's tab is shown.
double openMs(const QString &page, Colouring colouring, double *restMs = nullptr)
{
    TMemo editor;
    editor.resize(900, 700);
    if (colouring == Colouring::BeforeLoading)
        editor.setColouring(true);
    editor.show();
    settle();
    QElapsedTimer clock;
    clock.start();
    editor.setText(page);
    if (colouring == Colouring::AfterLoading)
        editor.setColouring(true);
    editor.repaint();
    settle();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (restMs && editor.highlighter()) {
        clock.restart();
        editor.highlighter()->finishPending();
        *restMs = clock.nsecsElapsed() / 1e6;
    }
    return ms;
}

struct KeyTimes
{
    double keyMs;
    double keyAndEventsMs;
};

enum class Typing { Bare, Coloured, WhileColouring };

KeyTimes typedKeyMs(const QString &page, Typing typing, int keys)
{
    TMemo editor;
    editor.resize(900, 700);
    editor.show();
    editor.setText(page);
    editor.setColouring(typing != Typing::Bare);
    settle();
    if (typing == Typing::Coloured)
        editor.highlighter()->finishPending();
    editor.setSelStart(editor.textLength() / 2);
    editor.setFocus();
    settle();
    std::vector<double> key, keyAndEvents;
    for (int i = 0; i < keys; ++i) {
        const Qt::Key k = (i % 10 == 9) ? Qt::Key_Return : Qt::Key(Qt::Key_A + i % 26);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&editor, k);
        key.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        keyAndEvents.push_back(clock.nsecsElapsed() / 1e6);
    }
    return {median(key), median(keyAndEvents)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const qsizetype bytes =
        argc > 2 ? qsizetype(std::max(1, atoi(argv[2]))) * 1024 * 1024 : orvex::bench::Page10M;
    // The text as the document holds it once the page is open.
    const QString page = orvex::pagecodec::readPage(orvex::bench::generatePage(bytes),
                                                    orvex::pagecodec::Breaks::CrLf)
                             .decoded.text;
    std::printf("page: %lld bytes as a file, %lld characters in the editor, %d rounds\n",
                static_cast<long long>(bytes), static_cast<long long>(page.size()), rounds);

    std::vector<double> bare, coloured, colouredBefore, rest;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(openMs(page, Colouring::Off));
        double restMs = 0;
        coloured.push_back(openMs(page, Colouring::AfterLoading, &restMs));
        rest.push_back(restMs);
        colouredBefore.push_back(openMs(page, Colouring::BeforeLoading));
    }
    const double bareMs = median(bare);
    const double colouredMs = median(coloured);
    const double beforeMs = median(colouredBefore);
    std::printf("open, bare editor:                        median %.1f ms\n", bareMs);
    std::printf("open, colouring attached after loading:   median %.1f ms, ratio %.3f"
                " (goal <= 1.3)\n",
                colouredMs, colouredMs / bareMs);
    std::printf("open, colouring attached before loading:  median %.1f ms, ratio %.3f\n", beforeMs,
                beforeMs / bareMs);
    std::printf("colouring the rest of the page in idle slices: median %.1f ms in all\n",
                median(rest));

    const KeyTimes bareKey = typedKeyMs(page, Typing::Bare, 200);
    const KeyTimes colouredKey = typedKeyMs(page, Typing::Coloured, 200);
    const KeyTimes duringKey = typedKeyMs(page, Typing::WhileColouring, 200);
    std::printf("typed key, bare editor:    median %.3f ms (%.3f ms with the events after it)\n",
                bareKey.keyMs, bareKey.keyAndEventsMs);
    std::printf("typed key, with colouring: median %.3f ms (%.3f ms with the events after it)"
                " (goal <= 5 ms)\n",
                colouredKey.keyMs, colouredKey.keyAndEventsMs);
    std::printf("typed key, while the slices colour: median %.3f ms (%.3f ms with the events"
                " after it)\n",
                duringKey.keyMs, duringKey.keyAndEventsMs);
    return 0;
}
