// Colouring benchmark: what a user waits for with HTML colouring on, against
// a plain QPlainTextEdit given the same bytes, measured in the same run.
//
// Opening: from process start until the page is shown and no work is
// pending (the event loop idle, no colouring waiting, no CPU used for
// 500 ms), with the CPU time spent after the first paint and the peak
// memory; each side in processes of its own, in alternating rounds. Orvex
// starts as the program does, with the page on its command line.
// A typed key: from the key until the event loop is idle again (every
// timer and posted event it causes has run and the screen is painted), with
// the area repainted per key; the two editors side by side, typed into in
// turns of ten keys. Ctrl+End: the jump to the last line until it
// is painted with its colours.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_highlight [rounds] [--quick] [--open]
//   --quick: without the 64 MiB page and the 20 MB one-line page
//   --open: the opening of the pages with line breaks alone
//   ... bench_highlight --keys        the typed key and Ctrl+End in the 10 MB page alone
//   ... bench_highlight --line-keys   the typed keys in the one-line pages alone
//   ... bench_highlight --code [rounds]  opening, typed key and Ctrl+End in pages whose
//                                        style and scripts are a third of their text
//   ... bench_highlight --code-keys   the typed key and Ctrl+End in the 10 MB page of code alone

#include "app/commandline.h"
#include "app/editorcomforts.h"
#include "app/startup.h"
#include "app/tform1.h"
#include "benchtools.h"
#include "editor/htmlhighlighter.h"
#include "editor/memo.h"
#include "pagegen.h"
#include "pages/pagecodec.h"
#include "spelling/spelling.h"
#include "spelling/spellingunderline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

constexpr QSize WindowSize(1256, 877);
constexpr qint64 QuietMs = 500; // no CPU for this long: idle
constexpr int PollMs = 2;
const char *const LaunchVariable = "ORVEX_BENCH_LAUNCH_NS";

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double cpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Counts the paints of a widget and the area they cover.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    qint64 pixels = 0;
    void reset() { paints = 0, pixels = 0; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

// --- opening, in a process of its own ------------------------------------

// Counts the paints of the widget that `shown` names at each paint: Orvex
// makes the page's editor only when it opens the page.
class ShownPaints : public QObject
{
public:
    explicit ShownPaints(std::function<QWidget *()> shown) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    int paints = 0;
    qint64 firstPaintNs = 0; // when the first paint began

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_shown()) {
            if (paints++ == 0)
                firstPaintNs = monotonicNs();
        }
        return false;
    }

private:
    std::function<QWidget *()> m_shown;
};

// Runs the event loop until the page has been painted, nothing waits and
// the process has used no CPU for QuietMs; prints the time from process
// start to the end of the work, the CPU time after the first paint and the
// peak memory. `viewport` names the page's editor once there is one.
int reportWhenIdle(const std::function<QWidget *()> &viewport, const std::function<bool()> &pending)
{
    const qint64 launch = qEnvironmentVariable(LaunchVariable).toLongLong();
    ShownPaints watch(viewport);
    double firstPaintMs = -1, cpuAtPaint = 0;
    qint64 lastBusy = monotonicNs();
    double lastCpu = cpuMs(); // at the end of the work
    double previousCpu = lastCpu;
    QTimer poll;
    poll.setInterval(PollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const qint64 now = monotonicNs();
        const double cpu = cpuMs();
        if (firstPaintMs < 0 && watch.paints > 0) {
            firstPaintMs = double(watch.firstPaintNs - launch) / 1e6;
            cpuAtPaint = cpu;
        }
        // Busy: more than a tenth of a core in the last poll (a caret
        // blink and the poll itself stay below).
        const bool busy = cpu - previousCpu > 0.1 * PollMs;
        previousCpu = cpu;
        if (busy || pending() || watch.paints == 0) {
            lastBusy = now;
            lastCpu = cpu;
            return;
        }
        if ((now - lastBusy) / 1000000 >= QuietMs) {
            std::printf("%.3f %.3f %.3f %ld\n", double(lastBusy - launch) / 1e6, firstPaintMs,
                        lastCpu - cpuAtPaint, peakMemoryKb());
            QCoreApplication::exit(0);
        }
    });
    poll.start();
    return QCoreApplication::exec();
}

int openBare(const QString &path)
{
    QPlainTextEdit editor;
    editor.resize(WindowSize);
    editor.show();
    waitExposed(editor);
    editor.setPlainText(QString::fromLatin1(readAll(path)));
    return reportWhenIdle([&editor] { return editor.viewport(); }, [] { return false; });
}

// The program's own start, as main() runs it, with the page on the command
// line; only the window's size is the benchmark's, that of the plain editor.
int openOrvex(const QString &path)
{
    nameApplication();
    Startup program(parseCommandLine({QStringLiteral("orvex"), path}, QDir::currentPath()));
    if (program.handedOver())
        return 1;
    TForm1 &form = program.form();
    form.resize(WindowSize);
    form.show();
    const auto editor = [&form]() -> TMemo * { return form.documents().currmemo(); };
    const auto viewport = [editor]() -> QWidget * {
        return editor() ? editor()->viewport() : nullptr;
    };
    return reportWhenIdle(viewport, [editor] {
        TMemo *memo = editor();
        return !memo || (memo->highlighter() && memo->highlighter()->hasPendingLines());
    });
}

struct OpenRun
{
    double idleMs;
    double firstPaintMs;
    double cpuAfterPaintMs;
    double peakMiB;
};

OpenRun runChild(const char *mode, const QString &path)
{
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray file = path.toLocal8Bit();
    qputenv(LaunchVariable, QByteArray::number(monotonicNs()));
    const QByteArray printed = runPrinting(program, mode, file);
    const QList<QByteArray> figures = printed.trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble(), figures.value(2).toDouble(),
            figures.value(3).toDouble() / 1024};
}

struct Page
{
    const char *name;
    QByteArray bytes;
};

struct OpenFigures
{
    double idleMs, firstPaintMs, cpuAfterPaintMs, peakMiB;
};

OpenFigures medians(const std::vector<OpenRun> &runs)
{
    std::vector<double> idle, paint, cpu, peak;
    for (const OpenRun &run : runs) {
        idle.push_back(run.idleMs);
        paint.push_back(run.firstPaintMs);
        cpu.push_back(run.cpuAfterPaintMs);
        peak.push_back(run.peakMiB);
    }
    return {median(idle), median(paint), median(cpu), median(peak)};
}

// Returns Orvex's median time to idle for each page.
std::vector<double> benchOpening(const QTemporaryDir &dir, const std::vector<Page> &pages,
                                 int rounds)
{
    std::printf("Open, process start to idle (page shown, nothing pending, no CPU for %lld ms);"
                " medians of %d alternating rounds\n",
                qlonglong(QuietMs), rounds);
    std::printf("  %-22s %28s   %28s   %s\n", "page", "plain QPlainTextEdit", "Orvex, colouring on",
                "ratio time / memory");
    std::printf("  %-22s %28s   %28s\n", "", "idle ms (paint, cpu after) MiB",
                "idle ms (paint, cpu after) MiB");
    std::vector<double> orvexIdle;
    for (const Page &page : pages) {
        const QString path = dir.filePath(QStringLiteral("%1.htm").arg(orvexIdle.size()));
        writeAll(path, page.bytes);
        std::vector<OpenRun> bare, orvex;
        for (int round = 0; round < rounds; ++round) {
            bare.push_back(runChild("--open-bare", path));
            orvex.push_back(runChild("--open-orvex", path));
        }
        const OpenFigures b = medians(bare), o = medians(orvex);
        std::printf(
            "  %-22s %8.0f (%6.0f, %6.0f) %5.0f   %8.0f (%6.0f, %6.0f) %5.0f   %.2f / %.2f\n",
            page.name, b.idleMs, b.firstPaintMs, b.cpuAfterPaintMs, b.peakMiB, o.idleMs,
            o.firstPaintMs, o.cpuAfterPaintMs, o.peakMiB, o.idleMs / b.idleMs,
            o.peakMiB / b.peakMiB);
        std::fflush(stdout);
        orvexIdle.push_back(o.idleMs);
    }
    return orvexIdle;
}

// --- typed keys, in this process -----------------------------------------

// An editor of either kind with the page loaded and shown.
struct Editor
{
    std::unique_ptr<QPlainTextEdit> widget;
    std::function<bool()> pending = [] { return false; };
    TMemo *memo = nullptr;
};

Editor bareEditor(const QString &text)
{
    Editor editor;
    editor.widget = std::make_unique<QPlainTextEdit>();
    editor.widget->setPlainText(text);
    return editor;
}

// The dictionary of the spelling marks, loaded once for every editor.
spelling::Spelling &englishSpelling()
{
    static QTemporaryDir data;
    static spelling::Spelling spelling(spelling::systemDictionaryFolders(),
                                       data.filePath(QStringLiteral("words.txt")),
                                       QStringLiteral("en_US"));
    if (!spelling.checker(QStringLiteral("en_US")))
        qFatal("no en_US dictionary: install hunspell-en-us");
    return spelling;
}

// The editor as a document's tab has it: colouring, line numbers, the
// matching-tag marks, the spelling marks and the caret's line and column in
// a status field.
Editor orvexEditor(const QString &text, QString *status)
{
    Editor editor;
    auto memo = std::make_unique<TMemo>();
    memo->setText(text);
    EditorComforts comforts;
    comforts.setSettings({true, true});
    comforts.attach(*memo);
    TMemo *raw = memo.get();
    auto *underline = new spelling::SpellingUnderline(*raw, englishSpelling());
    QObject::connect(raw, &QPlainTextEdit::cursorPositionChanged, raw,
                     [raw, status] { *status = EditorComforts::caretText(raw); });
    editor.pending = [raw, underline] {
        const QTimer *marks = raw->findChild<TagMatchMarker *>()->findChild<QTimer *>();
        return (raw->highlighter() && raw->highlighter()->hasPendingLines()) ||
               (marks && marks->isActive()) || underline->hasPendingWork();
    };
    editor.memo = raw;
    editor.widget = std::move(memo);
    return editor;
}

struct KeyFigures
{
    double ms = 0;
    double worstMs = 0;
    double pixels = 0; // repainted per key
};

// Sends one key and runs the event loop until it is idle again: every timer
// and posted event the key caused has run and the editor has been painted.
double keyUntilIdle(Editor &editor, PaintWatch &watch, Qt::Key key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    watch.reset();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(editor.widget.get(), key, modifiers);
    bool turned = false;
    QTimer::singleShot(0, editor.widget.get(), [&turned] { turned = true; });
    while (!turned || editor.pending() || watch.paints == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 120000)
            qFatal("no paint after a key");
    }
    QCoreApplication::processEvents(); // a paint posted by the last of them
    return double(clock.nsecsElapsed()) / 1e6;
}

void settle(Editor &editor)
{
    for (int i = 0; i < 5 || editor.pending(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Letters, then as many Backspaces, and so on: typing and taking back, in
// a line that keeps its length.
Qt::Key typedKey(int i)
{
    constexpr int Run = 25;
    return (i / Run) % 2 ? Qt::Key_Backspace : Qt::Key(Qt::Key_A + i % Run);
}

// The two editors side by side in one window, each at the window size, with
// the caret in the middle of the page; the keys go to them in turns, so that
// a slower spell of the machine weighs on both alike.
// With a `marker`, the caret goes just before its first occurrence instead.
std::pair<KeyFigures, KeyFigures> typeKeysInTurns(Editor bare, Editor orvex, int keys,
                                                  const QString &marker = {})
{
    constexpr int KeysInATurn = 10;
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Editor *const editors[] = {&bare, &orvex};
    for (Editor *editor : editors) {
        editor->widget->setFixedSize(WindowSize);
        row->addWidget(editor->widget.get());
    }
    window.show();
    waitExposed(window);
    std::vector<std::unique_ptr<PaintWatch>> watches;
    for (Editor *editor : editors) {
        QTextCursor middle(editor->widget->document());
        middle.setPosition(editor->widget->document()->characterCount() / 2);
        if (!marker.isEmpty())
            middle.setPosition(editor->widget->document()->find(marker).selectionStart());
        editor->widget->setTextCursor(middle);
        editor->widget->centerCursor();
        watches.push_back(std::make_unique<PaintWatch>(editor->widget->viewport()));
    }
    std::vector<double> times[2], pixels[2];
    for (int turn = 0; turn * KeysInATurn < keys; ++turn) {
        for (int side = 0; side < 2; ++side) {
            Editor &editor = *editors[side];
            editor.widget->setFocus();
            settle(editor);
            for (int i = turn * KeysInATurn; i < std::min(keys, (turn + 1) * KeysInATurn); ++i) {
                times[side].push_back(keyUntilIdle(editor, *watches[side], typedKey(i)));
                pixels[side].push_back(double(watches[side]->pixels));
            }
        }
    }
    KeyFigures figures[2];
    for (int side = 0; side < 2; ++side) {
        figures[side] = {median(times[side]),
                         *std::max_element(times[side].begin(), times[side].end()),
                         median(pixels[side])};
        editors[side]->widget->setParent(nullptr); // the editor owns it
    }
    return {figures[0], figures[1]};
}

// The share of a page's bytes inside its STYLE and SCRIPT elements and its
// style and event attributes' values, as the code pages write them.
double codeShare(const QByteArray &page)
{
    qsizetype code = 0;
    const std::pair<const char *, const char *> stretches[] = {{"<STYLE>", "</STYLE>"},
                                                               {"<SCRIPT", "</SCRIPT>"},
                                                               {"STYLE=\"", "\""},
                                                               {"ONCLICK=\"", "\""}};
    for (const auto &[open, close] : stretches) {
        for (qsizetype at = page.indexOf(open); at >= 0; at = page.indexOf(open, at)) {
            const qsizetype from = page.indexOf('>', at) + 1;
            const qsizetype inside = qstrlen(open) > 0 && open[qstrlen(open) - 1] == '"'
                                         ? at + qsizetype(qstrlen(open))
                                         : from;
            const qsizetype end = page.indexOf(close, inside);
            if (end < 0)
                break;
            code += end - inside;
            at = end;
        }
    }
    return double(code) / double(page.size());
}

QString pageText(const QByteArray &bytes)
{
    return pagecodec::readPage(bytes, pagecodec::Breaks::CrLf).decoded.text;
}

void benchKeys(const std::vector<Page> &pages, const std::vector<int> &keys,
               const QString &marker = {})
{
    std::printf("\nTyped key until idle (caret in the middle, keys to the two editors in turns),"
                " medians; repainted area per key in pixels and in rows of the %dx%d editor\n",
                WindowSize.width(), WindowSize.height());
    std::printf("  %-22s %26s   %30s   %s\n", "page", "plain QPlainTextEdit", "Orvex, colouring on",
                "ratio");
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString text = pageText(pages[i].bytes);
        QString status;
        const auto [bare, orvex] =
            typeKeysInTurns(bareEditor(text), orvexEditor(text, &status), keys[i], marker);
        const double width = WindowSize.width();
        std::printf("  %-22s %9.2f ms %7.0f px (%4.0f)   %9.2f ms, worst %7.2f, %7.0f px (%4.0f)"
                    "   %.2f  [%d keys]\n",
                    pages[i].name, bare.ms, bare.pixels, bare.pixels / width, orvex.ms,
                    orvex.worstMs, orvex.pixels, orvex.pixels / width, orvex.ms / bare.ms, keys[i]);
        std::fflush(stdout);
    }
}

// Ctrl+End from the first line: until the last line is painted, with its
// colours those of a pass over the whole text.
void benchCtrlEnd(const Page &page, int rounds)
{
    const QString text = pageText(page.bytes);
    int wholePassState = -1;
    {
        for (QStringView line : QStringView(text).split(u'\n'))
            wholePassState = lineEndState(line, wholePassState);
    }
    std::vector<double> bareTimes, orvexTimes;
    bool right = true;
    for (int round = 0; round < rounds; ++round) {
        for (const bool orvex : {false, true}) {
            QString status;
            Editor editor = orvex ? orvexEditor(text, &status) : bareEditor(text);
            editor.widget->resize(WindowSize);
            editor.widget->show();
            waitExposed(*editor.widget);
            editor.widget->setFocus();
            settle(editor);
            PaintWatch watch(editor.widget->viewport());
            const double ms = keyUntilIdle(editor, watch, Qt::Key_End, Qt::ControlModifier);
            (orvex ? orvexTimes : bareTimes).push_back(ms);
            if (orvex) {
                const QTextBlock last = editor.widget->document()->lastBlock();
                const int lastLine = editor.widget->blockCount() - 1;
                right = right &&
                        editor.memo->highlighter()->lineEndState(lastLine) == wholePassState &&
                        !last.previous().layout()->formats().isEmpty();
            }
        }
    }
    std::printf("\nCtrl+End in the %s page until painted and idle: plain %.2f ms, Orvex %.2f ms,"
                " ratio %.2f; last lines coloured as a whole pass: %s\n",
                page.name, median(bareTimes), median(orvexTimes),
                median(orvexTimes) / median(bareTimes), right ? "yes" : "NO");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A blinking caret in a long line costs the editor a walk over the line
    // at every blink (QTextLine::cursorToX), in both editors alike: without
    // it the process can fall idle.
    QApplication::setCursorFlashTime(0);
    if (argc == 3 && qstrcmp(argv[1], "--open-bare") == 0)
        return openBare(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--open-orvex") == 0)
        return openOrvex(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && qstrcmp(argv[1], "--keys") == 0) { // the typed key and Ctrl+End alone
        const Page page{"10 MB", bench::generatePage(bench::Page10M)};
        benchKeys({page}, {100});
        benchCtrlEnd(page, 3);
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], "--code-keys") == 0) { // the same in the page of code
        const Page page{"10 MB of code", bench::generateCodePage(bench::Page10M)};
        benchKeys({page}, {100});
        benchCtrlEnd(page, 3);
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], "--line-keys") == 0) { // typed keys in one-line pages alone
        benchKeys({{"1 MB on one line", bench::generateOneLinePage(bench::Page1M)},
                   {"5 MB on one line", bench::generateOneLinePage(5 * bench::Page1M)},
                   {"20 MB on one line", bench::generateOneLinePage(20 * bench::Page1M)}},
                  {5, 3, 2});
        return 0;
    }
    const bool codePages = argc >= 2 && qstrcmp(argv[1], "--code") == 0;
    const int roundsAt = codePages ? 2 : 1; // the rounds come after the option
    const int rounds = argc > roundsAt ? std::max(1, atoi(argv[roundsAt])) : 3;
    const QByteArrayList options(argv + std::min(argc, 2), argv + argc);
    const bool quick = options.contains("--quick");
    const bool openOnly = options.contains("--open");

    QTemporaryDir dir;
    // The program reads and writes no settings or recovery files of the
    // user's, and talks to no other running Orvex (a folder of its own for
    // the socket of the one program for every window).
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // A page opened from the command line, without the about window, which
    // waits for the user.
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    writeAll(dir.filePath(QStringLiteral("config/orvex16.ini")), "[Start-up]\nShowAboutWindow=0\n");

    using namespace orvex::bench;
    if (codePages) {
        const std::vector<Page> pages = {{"1 MB of code", generateCodePage(Page1M)},
                                         {"10 MB of code", generateCodePage(Page10M)}};
        for (const Page &page : pages)
            std::printf("%s: %.0f %% of it style and script\n", page.name,
                        100 * codeShare(page.bytes));
        benchOpening(dir, pages, rounds);
        benchKeys({pages[1]}, {100});
        benchCtrlEnd(pages[1], std::max(3, rounds));
        // Typing at the end of a template literal of 10,000 lines, and of a
        // comment as long, with as much after them.
        QByteArray lines;
        for (int i = 0; i < 10000; ++i)
            lines += "the text of line " + QByteArray::number(i) + " of the long stretch\r\n";
        const QByteArray after = generatePage(lines.size());
        const std::vector<Page> longOnes = {
            {"10,000-line template",
             "<SCRIPT>\r\nvar t = `" + lines + "end`;\r\n</SCRIPT>\r\n" + after},
            {"10,000-line comment", "<!--\r\n" + lines + "end -->\r\n" + after}};
        std::printf(
            "\nTyped just before the end of a long template literal and of a long comment:");
        benchKeys(longOnes, {100, 100}, QStringLiteral("end"));
        return 0;
    }
    constexpr qsizetype Page5M = 5 * Page1M;
    constexpr qsizetype Page20M = 20 * Page1M;
    constexpr qsizetype Page64Mi = 64 * Page1M;
    std::vector<Page> openPages = {
        {"1 MB", generatePage(Page1M)},
        {"10 MB", generatePage(Page10M)},
        {"5 MB", generatePage(Page5M)},
    };
    if (!openOnly) {
        openPages.push_back({"5 MB on one line", generateOneLinePage(Page5M)});
        openPages.push_back({"1 MB on one line", generateOneLinePage(Page1M)});
    }
    if (!quick)
        openPages.push_back({"64 MiB", generatePage(Page64Mi)});
    const std::vector<double> idle = benchOpening(dir, openPages, rounds);
    if (openOnly)
        return 0;
    std::printf("  5 MB on one line against the same bytes with line breaks (Orvex): %.2f\n",
                idle[3] / idle[2]);
    openPages.clear();

    std::vector<Page> keyPages = {
        {"10 MB", generatePage(Page10M)},
        {"1 MB on one line", generateOneLinePage(Page1M)},
        {"5 MB on one line", generateOneLinePage(Page5M)},
    };
    std::vector<int> keys = {100, 5, 3};
    if (!quick) {
        keyPages.push_back({"20 MB on one line", generateOneLinePage(Page20M)});
        keys.push_back(2);
    }
    benchKeys(keyPages, keys);
    benchCtrlEnd(keyPages.front(), std::max(3, rounds));
    return 0;
}
