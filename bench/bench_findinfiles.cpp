// Find and replace with the find window's choices:
// - Find in Files through 1,000 generated pages of 50 KB, from the press of
//   Find until the results are in the panel, against `rg -F` and `grep -rF`
//   on the same folder (their lines written to a file), alternating, in the
//   same run, for a word in one page of ten; and for the word every sentence
//   holds (about 680 in each page) against the counts of `rg -Fc` and
//   `grep -rFc`, since Orvex counts them too;
// - a regular-expression Find of a match at the end of the 10 MB page,
//   against QRegularExpression on a QString of the same text;
// - Replace All of 100,000 pattern matches (one undo step), against
//   QString::replace with the same expression;
// - Replace in Files of one word at the end of the 10 MB page (a file that is
//   not open, written through a new file renamed into place), from the press
//   of Replace until the file is written, against a save of the same bytes.
// Medians; run it as  QT_QPA_PLATFORM=offscreen build/bench/bench_findinfiles [rounds]
// (--files: Find in Files alone)
#include "app/resources.h"
#include "app/tform1.h"
#include "benchtools.h"
#include "editor/memo.h"
#include "files/filesave.h"
#include "pagegen.h"
#include "scripteddialogs.h"
#include "tags/textops.h"
#include "tools/findinfiles.h"
#include "tools/findreplace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvex;

namespace {

constexpr int Pages = 1000;
constexpr qsizetype PageBytes = 50 * 1024;
constexpr const char *RareWord = "quetzalcoatl";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double timedMs(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void makePages(const QString &folder)
{
    for (int i = 0; i < Pages; ++i) {
        QByteArray page = bench::generatePage(PageBytes - 64, quint32(i + 1));
        if (i % 10 == 0) {
            const qsizetype at = page.indexOf(' ', page.size() / 2);
            page.insert(at, QByteArray(" ") + RareWord);
        }
        writeAll(QStringLiteral("%1/page%2.html").arg(folder).arg(i, 4, 10, QLatin1Char('0')),
                 page);
    }
}

// A command-line tool's run over the folder, its output written to a file:
// given /dev/null grep would stop at the first match of each file.
double toolMs(const QString &program, QStringList arguments)
{
    static QTemporaryDir out;
    return timedMs([&] {
        QProcess tool;
        tool.setStandardOutputFile(out.filePath(QStringLiteral("tool.out")));
        tool.start(program, arguments);
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() > 1)
            qFatal("%s did not finish", qPrintable(program));
    });
}

struct Tool
{
    QString program;
    QStringList options;
};

// The tools Orvex is measured against for a word: what finds the lines, or
// what counts the matches for the common word, whose matches Orvex counts.
std::vector<Tool> toolsFor(bool counted)
{
    std::vector<Tool> tools;
    // ripgrep, the fastest on this machine (Debian's package "ripgrep").
    if (!QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty())
        tools.push_back({QStringLiteral("rg"),
                         {QStringLiteral("--no-config"),
                          counted ? QStringLiteral("-Fc") : QStringLiteral("-F")}});
    else
        std::printf("  (rg not found: apt-get install ripgrep)\n");
    tools.push_back(
        {QStringLiteral("grep"), {counted ? QStringLiteral("-rFc") : QStringLiteral("-rF")}});
    return tools;
}

double findInFilesMs(tools::FindInFilesDialog &window, const char *word, QString &status)
{
    window.findField()->setText(QLatin1String(word));
    QEventLoop loop;
    QObject::connect(&window, &tools::FindInFilesDialog::searchEnded, &loop, &QEventLoop::quit);
    const double ms = timedMs([&] {
        window.findInFiles();
        loop.exec();
        QCoreApplication::processEvents(); // the panel's rows painted
    });
    status = window.statusLine()->text();
    return ms;
}

void findInFiles(TForm1 &form, int rounds)
{
    QTemporaryDir dir;
    makePages(dir.path());
    tools::FindInFilesDialog &window = *form.findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    form.FindOptions = search::Options{};
    window.syncChoices();
    std::printf("Find in Files, %d pages of %lld KB (%lld MB), Look in: folder\n", Pages,
                qlonglong(PageBytes / 1024), qlonglong(Pages * PageBytes / 1000000));
    for (const char *word : {RareWord, bench::SentenceWord}) {
        const std::vector<Tool> tools = toolsFor(word != RareWord);
        std::vector<double> ours;
        std::vector<std::vector<double>> theirs(tools.size());
        QString status;
        const auto run = [&](const Tool &tool) {
            return toolMs(tool.program,
                          tool.options + QStringList{QLatin1String(word), dir.path()});
        };
        for (const Tool &tool : tools)
            run(tool); // all read from the page cache
        findInFilesMs(window, word, status);
        for (int round = 0; round < rounds; ++round) {
            for (size_t t = 0; t < tools.size(); ++t)
                theirs[t].push_back(run(tools[t]));
            ours.push_back(findInFilesMs(window, word, status));
        }
        const double o = median(ours);
        std::printf("  %-13s Orvex %8.1f ms   (%s)\n", word, o, qPrintable(status));
        for (size_t t = 0; t < tools.size(); ++t) {
            const double m = median(theirs[t]);
            std::printf("  %-13s %-4s %-9s %8.1f ms   Orvex %.2fx\n", "",
                        qPrintable(tools[t].program), qPrintable(tools[t].options.last()), m,
                        o / m);
        }
    }
}

// Opens the bytes as a page in a new tab, as Open does.
TMemo &openPage(TForm1 &form, const QByteArray &bytes, const QString &name)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeAll(path, bytes);
    form.documents().openfile(path);
    TMemo *editor = form.documents().currentEditor();
    if (!editor)
        qFatal("cannot open %s", qPrintable(path));
    return *editor;
}

void regexFind(TForm1 &form, int rounds)
{
    QByteArray page = bench::generatePage(bench::Page10M - 64);
    page += "<!-- last 12345 -->\r\n";
    TMemo &editor = openPage(form, page, QStringLiteral("10mb.html"));
    const search::Options regex{true, false, true};
    const QString pattern = QStringLiteral("last \\d+ -->");
    std::vector<double> ours, plain;
    QString editorText = findreplace::searchableText(editor);
    const QRegularExpression reference(pattern);
    for (int round = 0; round < rounds; ++round) {
        editor.setSelStart(0);
        ours.push_back(timedMs([&] { findreplace::DoFindWith(&editor, pattern, regex); }));
        plain.push_back(timedMs([&] { (void)reference.match(editorText).capturedStart(); }));
    }
    if (editor.selText() != QStringLiteral("last 12345 -->"))
        qFatal("the regular-expression Find found the wrong text");
    const double o = median(ours), p = median(plain);
    std::printf("Regular-expression Find in the 10 MB page (match at the end)\n"
                "  Find %8.1f ms   QRegularExpression on a QString %8.1f ms   %.2fx\n",
                o, p, o / p);

    // The exact search alone (no selection, no scrolling), which reads the
    // document's raw text, against reading it through cursors in pieces of
    // 256 K characters and against a search of a QString already at hand.
    const QString word = QStringLiteral("last 12345");
    const auto inPieces = [&] {
        constexpr int Piece = 256 * 1024;
        const int end = editor.document()->characterCount() - 1;
        QTextCursor cursor(editor.document());
        for (int start = 0; start < end; start += Piece) {
            cursor.setPosition(start);
            cursor.setPosition(std::min(end, start + Piece + int(word.size()) - 1),
                               QTextCursor::KeepAnchor);
            if (cursor.selectedText().indexOf(word) >= 0)
                return;
        }
    };
    std::vector<double> exact, pieces, atHand;
    int found = -1;
    for (int round = 0; round < rounds; ++round) {
        exact.push_back(timedMs([&] { found = findInEditor(editor, word, 0); }));
        pieces.push_back(timedMs(inPieces));
        atHand.push_back(timedMs([&] { (void)editorText.indexOf(word); }));
    }
    if (found < 0)
        qFatal("the exact search found nothing");
    std::printf("Exact search in the 10 MB page (match at the end), the search alone\n"
                "  Find's search %8.1f ms   read in pieces %8.1f ms   "
                "QString::indexOf %8.1f ms\n",
                median(exact), median(pieces), median(atHand));

    // Find Again with the next occurrence near the caret, in the middle of
    // the page: the windows read from the caret against a copy of the
    // whole raw text searched from there.
    const int middle = editor.document()->characterCount() / 2;
    const QString near = QStringLiteral("</");
    std::vector<double> windows, wholeCopy;
    int inWindows = -1, inCopy = -1;
    for (int round = 0; round < rounds; ++round) {
        windows.push_back(timedMs([&] { inWindows = findInEditor(editor, near, middle); }));
        wholeCopy.push_back(timedMs([&] {
            inCopy = int(editor.document()->toRawText().indexOf(near, editor.toQtPosition(middle)));
        }));
    }
    if (inWindows < 0 || editor.toQtPosition(inWindows) != inCopy)
        qFatal("the search near the caret found another place");
    std::printf("Find Again in the 10 MB page, next occurrence near the caret (mid-page)\n"
                "  Find's search %8.3f ms   copy of the whole text %8.3f ms   %.3fx\n",
                median(windows), median(wholeCopy), median(windows) / median(wholeCopy));
}

void replaceAll(TForm1 &form, int rounds)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<li>item %1</li>\r\n").arg(i);
    TMemo &editor = openPage(form, text.toLatin1(), QStringLiteral("list.html"));
    text = editor.text();
    const search::Options regex{true, false, true};
    const QString pattern = QStringLiteral("item (\\d+)");
    std::vector<double> ours, plain;
    bool oneStep = true;
    int replaced = 0;
    for (int round = 0; round < rounds; ++round) {
        editor.setText(text);
        ours.push_back(timedMs([&] {
            replaced =
                findreplace::DoReplaceAllWith(&editor, pattern, QStringLiteral("entry \\1"), regex)
                    .replaced;
            QCoreApplication::processEvents();
        }));
        editor.undo();
        oneStep = oneStep && editor.text() == text;
        QString copy = text;
        plain.push_back(timedMs(
            [&] { copy.replace(QRegularExpression(pattern), QStringLiteral("entry \\1")); }));
    }
    const double o = median(ours), p = median(plain);
    std::printf("Replace All of %d pattern matches (%lld KB page)\n"
                "  Replace All %8.1f ms   QString::replace %8.1f ms   %.2fx   one undo step: %s\n",
                replaced, qlonglong(text.size() / 1024), o, p, o / p, oneStep ? "yes" : "NO");
}

// The word at the end of the page changes back and forth, so every round
// writes a file of the same size.
void replaceInFiles(TForm1 &form, ScriptedDialogs &dialogs, int rounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("10mb.html"));
    QByteArray page = bench::generatePage(bench::Page10M - 64);
    page += "<!-- last alpha -->\r\n";
    writeAll(path, page);
    tools::FindInFilesDialog &window = *form.findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    form.FindOptions = search::Options{};
    window.syncChoices();
    const char *words[] = {"alpha", "omega"};
    std::vector<double> ours, saves;
    QString status;
    for (int round = 0; round < rounds; ++round) {
        window.findField()->setText(QLatin1String(words[round % 2]));
        window.replaceField()->setText(QLatin1String(words[(round + 1) % 2]));
        dialogs.messageAnswers.append(MsgResult::Yes);
        QEventLoop loop;
        QObject::connect(&window, &tools::FindInFilesDialog::searchEnded, &loop, &QEventLoop::quit);
        ours.push_back(timedMs([&] {
            window.replaceInFiles();
            loop.exec();
            QCoreApplication::processEvents();
        }));
        status = window.statusLine()->text();
        const QByteArray bytes = [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        saves.push_back(timedMs([&] {
            if (!orvex::saveFile(path, bytes).ok())
                qFatal("cannot save %s", qPrintable(path));
        }));
    }
    const double o = median(ours), p = median(saves);
    std::printf("Replace in Files of one word at the end of the 10 MB page (rename path)\n"
                "  Replace in Files %8.1f ms   saveFile %8.1f ms   %.2fx   (%s)\n",
                o, p, o / p, qPrintable(status));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folders;
    benchtools::useFoldersOfItsOwn(folders);
    QApplication app(argc, argv);
    initResources();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs &dialogs = *scripted;
    TForm1 form(std::move(scripted));
    form.FirstTick = false;
    form.show();
    findInFiles(form, rounds);
    if (QCoreApplication::arguments().contains(QStringLiteral("--files")))
        return 0;
    regexFind(form, std::max(rounds, 11));
    replaceAll(form, std::max(rounds, 3));
    replaceInFiles(form, dialogs, std::max(rounds, 9));
    return 0;
}
