// Renaming a project's page that 500 pages of 50 KB link to, five links
// each, from the command until the list of changes is shown and the event
// loop is idle; then the rename carried out (500 files rewritten in place of
// their links), renamed back between rounds. Against Find in Files' own
// reading of the same 500 pages for the page's name, on all cores, in the
// same run. Medians; run it as
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pagemoves [rounds]
#include "benchtools.h"
#include "documentsfixture.h"
#include "pagegen.h"
#include "tools/filesearch.h"
#include "tools/pagemoves.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtConcurrent>

#include <cstdio>

using namespace orvex;

namespace {

constexpr int Pages = 500;
constexpr qsizetype PageBytes = 50 * 1024;

QStringList makeSite(const QString &root)
{
    QStringList pages;
    benchtools::writeAll(root + QStringLiteral("/target.html"),
                         bench::generatePage(PageBytes, 9999));
    pages << root + QStringLiteral("/target.html");
    for (int i = 0; i < Pages; ++i) {
        const QString folder = root + QStringLiteral("/part%1").arg(i % 10);
        QDir().mkpath(folder);
        QByteArray page = bench::generatePage(PageBytes - 400, quint32(i + 1));
        const qsizetype body = page.indexOf("<P>");
        QByteArray links;
        for (int l = 0; l < 5; ++l)
            links += "<A HREF=\"../target.html#s" + QByteArray::number(l) + "\">see</A>\r\n";
        page.insert(body < 0 ? 0 : body, links);
        const QString path = folder + QStringLiteral("/page%1.html").arg(i);
        benchtools::writeAll(path, page);
        pages << path;
    }
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    benchtools::useFoldersOfItsOwn(home);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    QStringList pages = makeSite(dir.path());
    DocumentsFixture fixture;

    std::vector<double> toList;
    std::vector<double> carriedOut;
    std::vector<double> workedOut;
    std::vector<double> findInFiles;
    const search::Pattern word(QStringLiteral("target.html"), search::Options{});
    QString name = QStringLiteral("target.html");
    for (int round = 0; round < rounds; ++round) {
        // Find in Files' reading of the same pages, the baseline.
        QElapsedTimer timer;
        timer.start();
        const QList<filesearch::FileResult> found = QtConcurrent::blockingMapped(
            pages, [&word](const QString &path) { return filesearch::searchFile(path, word); });
        findInFiles.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (found.size() != pages.size())
            qFatal("the search lost pages");

        // The changes worked out, nothing shown.
        timer.restart();
        {
            const tools::PageMove move(dir.filePath(name), dir.filePath(QStringLiteral("x.html")),
                                       pages, dir.path(), fixture.documents);
            if (move.changes().size() != Pages * 5)
                qFatal("the move lost changes");
        }
        workedOut.push_back(double(timer.nsecsElapsed()) / 1e6);

        // The list of changes, shown; Cancel.
        const QString from = dir.filePath(name);
        const QString to = dir.filePath(name == u"target.html" ? QStringLiteral("renamed.html")
                                                               : QStringLiteral("target.html"));
        qsizetype rows = 0;
        fixture.scripted.dialogAnswers << [&](QDialog &dialog) {
            dialog.show();
            benchtools::runUntilIdle();
            toList.push_back(double(timer.nsecsElapsed()) / 1e6);
            rows = static_cast<tools::TPageMoveDlg &>(dialog).changeList()->topLevelItemCount();
            dialog.hide();
            return int(QDialog::Rejected);
        };
        timer.restart();
        tools::movePageTo(fixture.scripted, fixture.documents, pages, dir.path(), from, to,
                          tools::MoveKind::Rename);
        if (rows != Pages * 5)
            qFatal("%lld changes listed, not %d", qlonglong(rows), Pages * 5);

        // The rename itself, from OK until every file is written.
        fixture.scripted.dialogAnswers << [&](QDialog &) {
            timer.restart();
            return int(QDialog::Accepted);
        };
        if (!tools::movePageTo(fixture.scripted, fixture.documents, pages, dir.path(), from, to,
                               tools::MoveKind::Rename))
            qFatal("the rename failed: %s", qPrintable(fixture.scripted.messageTexts().join(u' ')));
        carriedOut.push_back(double(timer.nsecsElapsed()) / 1e6);
        pages.replace(0, to);
        name = QFileInfo(to).fileName();
    }
    const double list = benchtools::median(toList);
    const double search = benchtools::median(findInFiles);
    std::printf("rename of a page linked from %d pages of 50 KB (%d links), %d rounds:\n", Pages,
                Pages * 5, rounds);
    std::printf("  to the list of changes, shown and idle: %8.1f ms  (%.2fx Find in Files)\n", list,
                list / search);
    std::printf("  the changes worked out, not shown:      %8.1f ms\n",
                benchtools::median(workedOut));
    std::printf("  carried out (files rewritten):          %8.1f ms\n",
                benchtools::median(carriedOut));
    std::printf("  Find in Files' reading of the pages:    %8.1f ms\n", search);
    return 0;
}
