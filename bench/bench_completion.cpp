// Completion in the 10 MB page: from the key that opens the list until the
// event loop is idle with the list painted, against a letter typed at the
// same place until idle, measured in the same run, in the middle of the page
// and near its end. The editor is the program's own, with colouring, the
// matching tag and "Suggest as I type" on. Fails when a median is over 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_completion [rounds]

#include "app/editorcomforts.h"
#include "benchtools.h"
#include "editor/htmlhighlighter.h"
#include "editor/memo.h"
#include "pagegen.h"
#include "pages/pagecodec.h"
#include "tags/completer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace orvex;
using benchtools::median;

namespace {

constexpr double FrameMs = 16.0;
const QSize WindowSize(1000, 700);

// What is typed before the key, the key, and what the list then holds.
struct Context
{
    const char *name;
    const char *typedBefore;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr Context Contexts[] = {
    {"typed \"<\" (suggesting)", "", Qt::Key_Less, Qt::NoModifier},
    {"elements after \"<p\"", "<p", Qt::Key_Space, Qt::ControlModifier},
    {"attributes of img", "<img ", Qt::Key_Space, Qt::ControlModifier},
    {"values of input type", "<input type=\"", Qt::Key_Space, Qt::ControlModifier},
    {"entities after \"&eac\"", "&eac", Qt::Key_Space, Qt::ControlModifier},
    {"end tag after \"</\"", "<b>x</", Qt::Key_Space, Qt::ControlModifier},
};

// Counts the paints of a widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct Bench
{
    TMemo memo;
    Completer *completer = nullptr;
    PaintCount *editorPaints = nullptr;
    PaintCount *listPaints = nullptr;

    bool pending()
    {
        const QTimer *marks = memo.findChild<TagMatchMarker *>()->findChild<QTimer *>();
        return (memo.highlighter() && memo.highlighter()->hasPendingLines()) ||
               (marks && marks->isActive());
    }

    void settle()
    {
        for (int i = 0; i < 5 || pending(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // From the key until nothing is pending and what it changed is painted.
    double keyUntilIdle(Qt::Key key, Qt::KeyboardModifiers modifiers, bool listExpected)
    {
        editorPaints->paints = 0;
        listPaints->paints = 0;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&memo, key, modifiers);
        bool turned = false;
        QTimer::singleShot(0, &memo, [&turned] { turned = true; });
        auto painted = [&] {
            return listExpected ? listPaints->paints > 0 : editorPaints->paints > 0;
        };
        while (!turned || pending() || !painted()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (clock.elapsed() > 60000)
                qFatal("nothing painted after a key");
        }
        QCoreApplication::processEvents();
        return double(clock.nsecsElapsed()) / 1e6;
    }
};

struct Times
{
    std::vector<double> completion;
    std::vector<double> letter;
};

// One round of a context at a place: the completion's key, then a letter
// typed at the same place as the reference; the page is put back after each.
void measureAt(Bench &bench, const Context &context, int position, Times &times)
{
    QTextCursor cursor(bench.memo.document());
    for (const bool completion : {true, false}) {
        cursor.setPosition(position);
        cursor.insertText(QString::fromLatin1(context.typedBefore));
        bench.memo.setTextCursor(cursor);
        bench.settle();
        if (completion) {
            times.completion.push_back(bench.keyUntilIdle(context.key, context.modifiers, true));
            if (!bench.completer->isOpen())
                qFatal("the list did not open for %s", context.name);
            QTest::keyClick(&bench.memo, Qt::Key_Escape);
        } else {
            times.letter.push_back(bench.keyUntilIdle(Qt::Key_X, Qt::NoModifier, false));
        }
        QTextCursor back = bench.memo.textCursor();
        back.setPosition(position, QTextCursor::KeepAnchor);
        back.removeSelectedText();
        bench.settle();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    benchtools::useFoldersOfItsOwn(dir);

    const QByteArray bytes = bench::generatePage(bench::Page10M);
    const QString text = pagecodec::readPage(bytes, pagecodec::Breaks::CrLf).decoded.text;
    Bench bench;
    bench.memo.setText(text);
    EditorComforts comforts;
    EditorComforts::Settings settings;
    settings.suggestAsYouType = true;
    comforts.setSettings(settings);
    comforts.attach(bench.memo);
    bench.completer = Completer::of(bench.memo);
    bench.editorPaints = new PaintCount(bench.memo.viewport());
    bench.listPaints = new PaintCount(bench.completer->list()->viewport());
    bench.memo.resize(WindowSize);
    bench.memo.show();
    benchtools::waitExposed(bench.memo);
    bench.memo.setFocus();

    // Places at the start of a line, where text (not a tag) goes on.
    const QTextDocument *document = bench.memo.document();
    const int middle = document->findBlockByNumber(document->blockCount() / 2).position();
    const int nearEnd = document->findBlockByNumber(document->blockCount() - 20).position();

    std::printf("Completion in the 10 MB page (%lld bytes, %d lines), key until idle with the "
                "list painted, against a letter typed at the same place; medians of %d rounds\n",
                static_cast<long long>(bytes.size()), document->blockCount(), rounds);
    std::printf("  %-28s %-8s %12s %12s %8s\n", "list", "place", "completion", "letter", "ratio");
    bool withinFrame = true;
    for (const Context &context : Contexts) {
        for (const auto &[placeName, position] : {std::pair{"middle", middle}, {"end", nearEnd}}) {
            // The list is scrolled to the caret, as the user sees it.
            QTextCursor at(bench.memo.document());
            at.setPosition(position);
            bench.memo.setTextCursor(at);
            bench.memo.ensureCursorVisible();
            bench.settle();
            Times times;
            for (int round = 0; round < rounds; ++round)
                measureAt(bench, context, position, times);
            const double completion = median(times.completion);
            const double letter = median(times.letter);
            withinFrame = withinFrame && completion <= FrameMs;
            std::printf("  %-28s %-8s %9.2f ms %9.2f ms %8.2f\n", context.name, placeName,
                        completion, letter, completion / letter);
            std::fflush(stdout);
        }
    }
    std::printf("Every list open within %.0f ms: %s\n", FrameMs, withinFrame ? "yes" : "NO");
    return withinFrame ? 0 : 1;
}
