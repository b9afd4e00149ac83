// Large pages: opening (bytes to document text) against a plain read, and on
// a 10 MB page in the main window: Save, Find of a word at the end, Replace
// All, a typed key, the tag wrap, Title and Text Color, and open-to-painted
// with peak memory against a bare QPlainTextEdit given the same text, each
// until the event loop is idle (the colouring and the spelling marks done,
// the dictionary loaded). It runs in folders of its own, never with the
// user's settings or recent list. Every
// figure is a median, each with its reference measured in the same run. Run
// it under a display, e.g.
//   xvfb-run -a build/bench/bench_pages      (or QT_QPA_PLATFORM=offscreen)
#include "app/resources.h"
#include "app/tform1.h"
#include "benchtools.h"
#include "builders/commands.h"
#include "documents/commands.h"
#include "documents/docinfo.h"
#include "editor/htmlhighlighter.h"
#include "editor/memo.h"
#include "files/pagefile.h"
#include "pagegen.h"
#include "pages/pagecodec.h"
#include "scripteddialogs.h"
#include "spelling/spellingunderline.h"
#include "tools/findreplace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvex;

using benchtools::median;
using benchtools::peakMemoryKb;
using benchtools::readAll;
using benchtools::runPrinting;
using benchtools::waitExposed;
using benchtools::writeAll;

namespace {

// The command number that benchWindow hands to TagBtnClick for the tag wrap.
constexpr int BoldTag = 32; // "<B>" and "</B>"

// The median time of the step in milliseconds.
double medianMs(int runs, const std::function<void()> &step)
{
    // The timer starts afresh for each run, so only the step itself is counted and not the storing
    // of the figure before it. The step has no set-up or clean-up hook: whatever it changes is
    // still there for the next run, and a step that needs an untimed undo has a loop of its own
    // further down.
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// repaint() paints at once instead of queueing an update, and processEvents() then handles what is
// already waiting. It does not wait for later work, which is why openBare runs the loop until idle
// afterwards.
void paintNow(QWidget &window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

// Whether the editor's colouring or spelling marks still have work to do.
bool editorPending(TMemo *memo)
{
    // A missing editor counts as done; otherwise paintUntilIdle would have to read through a null
    // pointer when no document is open.
    if (!memo)
        return false;
    if (memo->highlighter() && memo->highlighter()->hasPendingLines())
        return true;
    // The highlighter and the underline are both optional here: either may be null, and then it
    // has no work to wait for.
    const spelling::SpellingUnderline *underline = spelling::SpellingUnderline::of(*memo);
    return underline && underline->hasPendingWork();
}

// Paints the window and runs the event loop until the editor's work is done.
void paintUntilIdle(QWidget &window, TMemo *memo)
{
    // The paint comes before the wait, so work that painting sets off is waited for as well. The
    // check is asked anew while the loop runs, because colouring one part may leave more lines
    // pending.
    window.repaint();
    benchtools::runUntilIdle([memo] { return editorPending(memo); });
}

// --- the two programs of open-to-painted, each in a process of its own ------

int openBare(const QString &path)
{
    // The window is up and exposed before the clock starts, so creating it is not counted. Reading
    // the file and decoding it are counted, as they are for openOrvex, where openfile does both.
    QPlainTextEdit editor;
    editor.showMaximized();
    waitExposed(editor);
    QElapsedTimer timer;
    timer.start();
    editor.setPlainText(QString::fromUtf8(readAll(path)));
    paintNow(editor);
    benchtools::runUntilIdle();
    // runChild reads this line back: milliseconds, one space, KiB. openOrvex prints the same form,
    // and a change to it must be made in all three places.
    std::printf("%.3f %ld\n", double(timer.nsecsElapsed()) / 1e6, peakMemoryKb());
    return 0;
}

// The counterpart of openBare. The clock covers openfile, the painting and the wait for colouring
// and spelling marks, while the building and showing of the main window stay outside it.
int openOrvex(const QString &path)
{
    initResources();
    TForm1 form;
    form.FirstTick = false;
    form.showMaximized();
    waitExposed(form);
    QElapsedTimer timer;
    timer.start();
    form.documents().openfile(path);
    paintUntilIdle(form, form.documents().currmemo());
    std::printf("%.3f %ld\n", double(timer.nsecsElapsed()) / 1e6, peakMemoryKb());
    // The figures are printed by now, so a failed open shows only in the exit code: exactly one
    // document must be open for the run to count as good.
    if (form.documents().DocList().size() != 1)
        return 1;
    return 0;
}

// The two figures one child process prints, in the order it prints them; runChild fills the struct
// by position.
struct ChildRun
{
    double ms;
    long maxRssKb;
};

ChildRun runChild(const QByteArray &program, const char *mode, const QByteArray &path)
{
    const QByteArray printed = runPrinting(program, mode, path);
    // "812.345 204800" with its line end becomes 812.345 ms and 204800 KiB. value() gives an empty
    // array for a missing figure, which converts to 0, so a child that prints nothing yields zeros
    // instead of an index out of range.
    const QList<QByteArray> figures = printed.trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toLong()};
}

// --- the measurements ------------------------------------------------------

void benchOpening(const QTemporaryDir &dir)
{
    std::printf("Opening: bytes to document text (read, detect, decode, entities), "
                "against a plain read of the same file\n");
    // Small pages get more runs because single times in the microseconds scatter more. The counts
    // are odd, so the median is a time that was really measured.
    const struct
    {
        const char *name;
        qsizetype bytes;
        int runs;
    } sizes[] = {
        {"32 KB", bench::Page32K, 301}, {"1 MB", bench::Page1M, 31}, {"10 MB", bench::Page10M, 11}};
    for (const auto &size : sizes) {
        const QString path = dir.filePath(QStringLiteral("open-%1.htm").arg(size.bytes));
        writeAll(path, bench::generatePage(size.bytes));
        const double plain = medianMs(size.runs, [&] { readAll(path); });
        const double open = medianMs(
            size.runs, [&] { pagecodec::readPage(readPageFile(path), pagecodec::Breaks::Lf); });
        // The medians are in milliseconds and printed in microseconds: 0.025 ms shows as 25.0 us.
        // The ratio needs no conversion, since both sides share the unit.
        std::printf("  %-6s plain read %9.1f us   open with conversion %9.1f us   ratio %.2f\n",
                    size.name, plain * 1000, open * 1000, open / plain);
    }
    // The same 10 MB page with its accented letters as UTF-8 characters.
    const QString path = dir.filePath(QStringLiteral("open-utf8.htm"));
    // The generated page is decoded first and its text encoded again as UTF-8, so this file holds
    // the same content in another form. The meta line put in front declares the encoding for the
    // detection to find.
    const QString text =
        pagecodec::readPage(bench::generatePage(bench::Page10M), pagecodec::Breaks::CrLf)
            .decoded.text;
    writeAll(path, "<meta charset=\"utf-8\">\r\n" + text.toUtf8());
    const double plain = medianMs(11, [&] { readAll(path); });
    const double open =
        medianMs(11, [&] { pagecodec::readPage(readPageFile(path), pagecodec::Breaks::Lf); });
    std::printf("  10 MB as UTF-8 characters: plain read %9.1f us   open %9.1f us   ratio %.2f\n",
                plain * 1000, open * 1000, open / plain);
}

// sendEvent delivers the events before it returns and does not take ownership, so they can live on
// the stack. The key's direct handling is finished on return; what it queued still needs the event
// loop.
void typeKey(QWidget *editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

// All steps share one window and one document, so their order matters: the typed keys and the tag
// wraps stay in the text, while Replace All and the builders are undone. Each later step takes its
// own snapshot or position from the text as it then stands.
void benchWindow(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("window.htm"));
    const QByteArray page = bench::generatePage(bench::Page10M);
    // The word goes behind the generated page, so that Find has to pass the whole page before it
    // meets this paragraph.
    writeAll(path, page + "<P>zyzzyva</P>\r\n");
    initResources();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The form takes over the dialogs in the move below, which leaves the unique_ptr empty. This
    // pointer is kept to queue answers later and is good only as long as the form keeps them.
    ScriptedDialogs *dialogs = scripted.get();
    TForm1 form(std::move(scripted));
    form.FirstTick = false;
    form.showMaximized();
    waitExposed(form);
    form.documents().openfile(path);
    TMemo *memo = form.documents().currmemo();
    paintUntilIdle(form, memo);
    std::printf("The 10 MB page in the main window (%lld bytes, %d characters)\n",
                qlonglong(page.size()), memo->textLength());

    const QString copyPath = dir.filePath(QStringLiteral("copy.htm"));
    const double plainWrite = medianMs(7, [&] { writeAll(copyPath, page); });
    const double save = medianMs(7, [&] { form.runCommand(orvex::DocumentCommand::SaveFile); });
    std::printf("  Save                %9.3f ms   plain write of the bytes %9.3f ms   "
                "(goal <= 100 ms)\n",
                save, plainWrite);

    const QString word = QStringLiteral("zyzzyva");
    // Made from the page without the added paragraph, so indexOf runs through the generated text
    // to its end, about the distance Find covers.
    const QString plainText = QString::fromLatin1(page);
    const double plainFind = medianMs(11, [&] { (void)plainText.indexOf(word); });
    int found = -1;
    const double find = medianMs(11, [&] { found = form.findit(word, 0, false); });
    std::printf("  Find at the end     %9.3f ms   QString::indexOf        %9.3f ms   "
                "(goal <= 20 ms; found at %d)\n",
                find, plainFind, found);

    // Serves three times: to count the occurrences, to check each undo, and as the input of the
    // plain replace.
    const QString before = memo->text();
    const qsizetype occurrences = before.count(QLatin1String(bench::SentenceWord));
    std::vector<double> replaceTimes;
    bool oneStep = true;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        findreplace::DoReplaceAll(form.documents().currentEditor(),
                                  QString::fromLatin1(bench::SentenceWord),
                                  QStringLiteral("ORVEX"));
        replaceTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The time is already taken, so the undo is not part of it. A single undo must bring back
        // the exact text; if one round fails, oneStep stays false for the rest.
        memo->undo();
        oneStep = oneStep && memo->text() == before;
    }
    const double plainReplace = medianMs(3, [&] {
        // The copy shares its buffer with before until replace changes it, so every run starts
        // from the unchanged text and the cost of making new text falls inside the timing.
        QString copy = before;
        copy.replace(QLatin1String(bench::SentenceWord), QLatin1String("ORVEX"));
    });
    std::printf("  Replace All         %9.3f ms   QString::replace        %9.3f ms   "
                "(goal <= 1000 ms; %lld occurrences, one undo step: %s)\n",
                median(replaceTimes), plainReplace, qlonglong(occurrences), oneStep ? "yes" : "NO");

    // A key typed in the middle: the insert, the status tick, the repaint,
    // and all that the event loop runs after it.
    memo->setFocus();
    memo->setSelStart(memo->textLength() / 2);
    // Moving to the middle may bring layout, painting and colouring of its own. Finishing that
    // here keeps it out of the first key's time.
    paintUntilIdle(form, memo);
    const double key = medianMs(51, [&] {
        typeKey(memo);
        // The tick is called directly, so that every sample holds exactly this one, whenever the
        // form's own timer may fire.
        form.Timer1Timer();
        // The text is drawn on the viewport, not on the editor widget around it, so it is the
        // viewport that must be repainted.
        memo->viewport()->repaint();
        benchtools::runUntilIdle([memo] { return editorPending(memo); });
    });
    QPlainTextEdit bare;
    bare.setPlainText(QString::fromUtf8(page));
    bare.showMaximized();
    waitExposed(bare);
    QTextCursor middle = bare.textCursor();
    // characterCount() includes the closing paragraph separator, so the last valid position is one
    // less; half of the count stays within range.
    middle.setPosition(bare.document()->characterCount() / 2);
    bare.setTextCursor(middle);
    bare.setFocus();
    const double bareKey = medianMs(51, [&] {
        typeKey(&bare);
        bare.viewport()->repaint();
        benchtools::runUntilIdle();
    });
    std::printf("  Typed key           %9.3f ms   bare QPlainTextEdit     %9.3f ms   "
                "(goal <= 5 ms)\n",
                key, bareKey);
    // This hides the window, so it has no more painting to do during the steps below. The object
    // itself lives until the function returns.
    bare.close();

    // The tag wrap at the middle (bold around a word), then closing.
    memo->setSelStart(memo->textLength() / 2);
    // Only the first run starts from this selection as set here. The wraps are not undone, so
    // later runs work on what the one before left.
    memo->setSelLength(5);
    const double wrap = medianMs(11, [&] {
        form.TagBtnClick(BoldTag);
        memo->viewport()->repaint();
    });
    std::printf("  Tag wrap            %9.3f ms   (the typed key above for scale)\n", wrap);

    // The builders that search the text, each undone between runs: Title
    // replaces the page's title; Text Color looks for TEXT= in the whole page
    // and, finding none, adds it after "<BODY".
    const auto builder = [&](const std::function<void()> &answer,
                             const std::function<void()> &command) {
        std::vector<double> times;
        for (int i = 0; i < 11; ++i) {
            // The answer is queued before the clock starts and before the command that asks for
            // it. One is added per run, so the queue must not run short or keep a leftover for the
            // next command.
            answer();
            QElapsedTimer timer;
            timer.start();
            command();
            memo->viewport()->repaint();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Undone after the time is read, so each run meets the same page; without it, the
            // second Text Color would already find the TEXT= of the first.
            memo->undo();
        }
        return median(times);
    };
    const QString beforeBuilders = memo->text();
    const double title =
        builder([&] { dialogs->inputAnswers.append(QStringLiteral("A benchmarked title")); },
                [&] { form.runCommand(orvex::builders::BuilderCommand::SetTitle); });
    // Compared after all eleven runs, so one command that took more than a single undo step shows
    // as NO. The colour check uses the same snapshot and therefore also depends on the title
    // having been undone.
    const bool titleUndone = memo->text() == beforeBuilders;
    const double textColor =
        builder([&] { dialogs->colorAnswers.append(QColor(0x12, 0x34, 0x56)); },
                [&] { form.runCommand(orvex::builders::BuilderCommand::SetTextColor); });
    const bool colorUndone = memo->text() == beforeBuilders;
    // Again, with the TEXT= the first one put in.
    dialogs->colorAnswers.append(QColor(0x65, 0x43, 0x21));
    // Run outside the timing and left in place, so the runs below find TEXT= and replace its
    // value. Its colour differs from theirs, so each of them really changes the text.
    form.runCommand(orvex::builders::BuilderCommand::SetTextColor);
    const double textColorAgain =
        builder([&] { dialogs->colorAnswers.append(QColor(0x12, 0x34, 0x56)); },
                [&] { form.runCommand(orvex::builders::BuilderCommand::SetTextColor); });
    // Takes back the untimed Text Color above; the timed ones have been undone in the builder.
    memo->undo();
    std::printf("  Title               %9.3f ms   (the typed key above for scale; undone: %s)\n",
                title, titleUndone ? "yes" : "NO");
    std::printf("  Text Color          %9.3f ms   (the typed key above for scale; undone: %s)\n",
                textColor, colorUndone ? "yes" : "NO");
    std::printf("  Text Color again    %9.3f ms   (TEXT= in the page already)\n", textColorAgain);
    // The keys and wraps are still in the text. With the mark cleared there are no unsaved changes
    // for closing to ask about, and no answer is queued for such a question.
    memo->setModified(false);
    QElapsedTimer timer;
    timer.start();
    form.runCommand(orvex::DocumentCommand::CloseFile);
    const double close = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    {
        QPlainTextEdit other;
        other.setPlainText(QString::fromUtf8(page));
        // Started again once the text is in, so that only the freeing is timed: the editor is
        // destroyed at the closing brace, before the clock is read.
        timer.start();
    }
    const double bareClose = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  Close               %9.3f ms   bare QPlainTextEdit freed %7.3f ms\n", close,
                bareClose);
}

// Peak memory is a high mark for a whole process and does not fall again, so each opening needs a
// process of its own; in a shared one, the larger would hide the smaller.
void benchOpenToPainted(const QTemporaryDir &dir, const QByteArray &program)
{
    // Kept in the local 8-bit encoding because it travels as a command-line argument, which main
    // turns back with fromLocal8Bit.
    const QByteArray path = dir.filePath(QStringLiteral("painted.htm")).toLocal8Bit();
    writeAll(QString::fromLocal8Bit(path), bench::generatePage(bench::Page10M));
    std::vector<double> bareMs, orvexMs, bareKb, orvexKb;
    for (int round = 0; round < 5; ++round) {
        // The two programs take turns within a round, so a slow spell of the machine falls on both
        // and distorts the ratio less.
        const ChildRun bare = runChild(program, "--open-bare", path);
        const ChildRun orvex = runChild(program, "--open-orvex", path);
        bareMs.push_back(bare.ms);
        orvexMs.push_back(orvex.ms);
        bareKb.push_back(double(bare.maxRssKb));
        orvexKb.push_back(double(orvex.maxRssKb));
    }
    const double bm = median(bareMs), om = median(orvexMs);
    const double bk = median(bareKb), ok = median(orvexKb);
    std::printf("Open to painted and idle, 10 MB page, each in a process of its own (5 rounds)\n");
    std::printf("  bare QPlainTextEdit %9.1f ms   peak memory %7.0f KiB\n", bm, bk);
    std::printf("  orvex               %9.1f ms   peak memory %7.0f KiB\n", om, ok);
    // Orvex over bare: 600 ms against 500 ms gives 1.20, just within the goal.
    std::printf("  ratio time %.2f (goal <= 1.20), memory %.2f (goal <= 1.20)\n", om / bm, ok / bk);
}

} // namespace

int main(int argc, char *argv[])
{
    // The child modes are handled first and return at once. A child that went on would run the
    // whole benchmark and start children itself.
    if (argc == 3 && qstrcmp(argv[1], "--open-bare") == 0) {
        QApplication app(argc, argv);
        return openBare(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--open-orvex") == 0) {
        QApplication app(argc, argv);
        return openOrvex(QString::fromLocal8Bit(argv[2]));
    }
    QTemporaryDir dir;
    // The children inherit the folders.
    benchtools::useFoldersOfItsOwn(dir);
    // Created after the folders are set, so that nothing in the application or its windows looks
    // up the user's own first.
    QApplication app(argc, argv);
    benchOpening(dir);
    benchWindow(dir);
    // The program starts itself again for the children, by its full path, so the current directory
    // does not matter.
    benchOpenToPainted(dir, QCoreApplication::applicationFilePath().toLocal8Bit());
    return 0;
}
