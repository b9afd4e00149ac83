// Check Links through 1,000 generated pages of 50 KB in ten folders, 50
// local links in each (50,000 in all: pages of the other folders, their
// fragments, images, style sheets), from the press of Check until the
// panel's counts show and the event loop is idle, against Find in Files of
// one word over the same pages in the same run, rounds alternating.
// Medians; run it as  QT_QPA_PLATFORM=offscreen build/bench/bench_linkcheck [rounds]
#include "app/resources.h"
#include "app/tform1.h"
#include "benchtools.h"
#include "pagegen.h"
#include "scripteddialogs.h"
#include "tools/findinfiles.h"
#include "tools/linkcheckpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstdio>

using namespace orvex;

namespace {

constexpr int Folders = 10;
constexpr int PagesPerFolder = 100;
constexpr int LinksPerPage = 50;
constexpr qsizetype PageBytes = 50 * 1024;
constexpr const char *Word = "quetzalcoatl";

QString pageName(int folder, int page)
{
    return QStringLiteral("part%1/page%2.html").arg(folder).arg(page, 3, 10, QLatin1Char('0'));
}

// Fifty links to other folders' pages (every fifth with a fragment that the
// target holds), an image and a style sheet.
QByteArray linksOf(int folder, int page)
{
    QByteArray links = "<div class=\"related\" id=\"related\">\r\n";
    for (int i = 0; i < LinksPerPage - 2; ++i) {
        const int toFolder = (folder + 1 + i) % Folders;
        const int toPage = (page * 7 + i * 13) % PagesPerFolder;
        QByteArray href = "../" + pageName(toFolder, toPage).toUtf8();
        if (i % 5 == 0)
            href += "#related";
        links += "<a href=\"" + href + "\">see also</a>\r\n";
    }
    links += "<img src=\"../images/logo.png\" alt=\"\">\r\n";
    links += "<link rel=\"stylesheet\" href=\"../css/site.css\">\r\n</div>\r\n";
    return links;
}

// The generator's own links lead nowhere in this folder: they go, so that
// the counted links are the ones made here.
QByteArray withoutLinks(QByteArray page)
{
    for (const char *attribute : {"href=\"", "HREF=\"", "src=\"", "SRC=\""})
        page.replace(attribute, "title=\"");
    return page;
}

void makeSite(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/images"));
    QDir().mkpath(root + QStringLiteral("/css"));
    benchtools::writeAll(root + QStringLiteral("/images/logo.png"), "png");
    benchtools::writeAll(root + QStringLiteral("/css/site.css"), "body {}");
    for (int folder = 0; folder < Folders; ++folder) {
        QDir().mkpath(root + QStringLiteral("/part%1").arg(folder));
        for (int page = 0; page < PagesPerFolder; ++page) {
            const QByteArray links = linksOf(folder, page);
            QByteArray bytes =
                withoutLinks(bench::generatePage(PageBytes - links.size() - 64, quint32(page + 1)));
            const qsizetype body = bytes.indexOf("</body>");
            bytes.insert(body < 0 ? bytes.size() : body, links);
            if (page % 10 == 0)
                bytes.insert(bytes.indexOf(' ', bytes.size() / 2), QByteArray(" ") + Word);
            benchtools::writeAll(root + u'/' + pageName(folder, page), bytes);
        }
    }
}

double timedMs(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void waitIdle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double checkLinksMs(tools::LinkCheckPanel &panel, const QString &root, QString &summary)
{
    QEventLoop loop;
    QObject::connect(&panel, &tools::LinkCheckPanel::done, &loop, &QEventLoop::quit);
    const double ms = timedMs([&] {
        panel.checkFolder(root, filesearch::DefaultFilter);
        if (panel.isRunning())
            loop.exec();
        waitIdle();
    });
    summary = panel.summaryText();
    return ms;
}

double findInFilesMs(tools::FindInFilesDialog &window, QString &status)
{
    QEventLoop loop;
    QObject::connect(&window, &tools::FindInFilesDialog::searchEnded, &loop, &QEventLoop::quit);
    const double ms = timedMs([&] {
        window.findInFiles();
        loop.exec();
        waitIdle();
    });
    status = window.statusLine()->text();
    return ms;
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
    TForm1 form(std::make_unique<ScriptedDialogs>());
    form.FirstTick = false;
    form.show();

    QTemporaryDir site;
    makeSite(site.path());
    tools::FindInFilesDialog &find = *form.findInFilesDlg();
    find.setLookIn(tools::LookIn::Folder);
    find.folderField()->setText(site.path());
    find.findField()->setText(QLatin1String(Word));
    form.FindOptions = search::Options{};
    find.syncChoices();
    tools::LinkCheckPanel &panel = *form.linkCheckPanel();

    std::printf("Check Links, %d pages of %lld KB in %d folders, %d local links\n",
                Folders * PagesPerFolder, qlonglong(PageBytes / 1024), Folders,
                Folders * PagesPerFolder * LinksPerPage);
    QString summary, status;
    checkLinksMs(panel, site.path(), summary); // all read from the page cache
    findInFilesMs(find, status);
    std::vector<double> ours, reference;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(checkLinksMs(panel, site.path(), summary));
        reference.push_back(findInFilesMs(find, status));
    }
    // The check alone: reading, scanning and looking up, without the panel.
    QList<linkcheck::Page> pages;
    for (const QString &file :
         filesearch::filesInFolder(site.path(), filesearch::NameFilter(filesearch::DefaultFilter)))
        pages.append({file, {}, false, {}});
    std::vector<double> alone;
    for (int round = 0; round < rounds; ++round) {
        alone.push_back(timedMs([&] {
            std::atomic_bool cancelled = false;
            (void)linkcheck::checkPages(pages, {}, cancelled);
        }));
    }
    const double o = benchtools::median(ours), r = benchtools::median(reference);
    std::printf("  Check Links          %8.1f ms   (%s; %d rows)\n", o, qPrintable(summary),
                panel.list()->topLevelItemCount());
    std::printf("  the check alone      %8.1f ms\n", benchtools::median(alone));
    std::printf("  Find in Files \"%s\" %8.1f ms   (%s)\n", Word, r, qPrintable(status));
    std::printf("  Check Links / Find in Files %.2fx\n", o / r);
    return 0;
}
