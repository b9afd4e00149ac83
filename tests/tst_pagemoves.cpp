// Renaming and moving a project's page: the links to it and its own
// relative links follow, byte for byte, in files and in open documents.
#include "documentsfixture.h"
#include "formfixture.h"
#include "pages/encodings.h"
#include "project/projectfile.h"
#include "project/tprojectdlg.h"
#include "tools/pagemoves.h"
#include "widgets.h"

#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

using orvex::tools::MoveKind;

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison cannot
// mistake a missing page for an empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Creates the parent folders first, and aborts the run on failure, because it is also called from
// constructors and lambdas, where a QVERIFY could not end the test. The file is closed on return,
// so the bytes can be read back at once.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// The word struct is needed because the function stat hides the type's name. The status starts as
// zeros, so for a missing file the link count and mode compared later are 0 and do not match.
struct stat statusOf(const QString &path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Keeps the old bytes of a file overwritten in place, as the recovery
// store does for the program.
class CopiesInFolder : public orvex::SafetyCopies
{
public:
    // The path returned is also the handle that release takes. The counter never goes back, so a
    // released copy's name is not used again; the copies are named 1, 2, 3 and so on. Copies that
    // are not released go when the temporary folder is destroyed.
    QString keep(const QString &, QByteArrayView oldBytes) override
    {
        const QString copy = m_dir.filePath(QString::number(++m_count));
        writeBytes(copy, oldBytes.toByteArray());
        return copy;
    }
    void release(const QString &copy) override { QFile::remove(copy); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Supplies the store above to whatever asks the fixture for its safety copies. As a member of the
// derived class, copies is built after the DocumentsFixture part and destroyed before it.
class MovesFixture : public DocumentsFixture
{
public:
    orvex::SafetyCopies *safetyCopies() override { return &copies; }
    CopiesInFolder copies;
};

// The site: pages in nested folders, links of each kind, a base, comments
// and scripts, a page in Windows-1252 with CR LF breaks and one in UTF-16.
struct Site
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Absolute paths in the order of the add calls. moveTo passes this list as the project's
    // pages, so a file written with writeBytes alone lies in the site without belonging to the
    // project.
    QStringList pages;

    Site()
    {
        // The byte \xe9 is é in Windows-1252 and not valid UTF-8 before "<", so a page read in the
        // wrong encoding would not come back byte for byte. The page mixes links to about.html
        // with look-alikes that must stay: in a comment, in a script, on the web and from the
        // root.
        add("index.html",
            "<P>Caf\xe9</P>\r\n<A HREF=\"about.html\">About</A> <a href='about.html#team'>x</a>\r\n"
            "<a href=about.html?x=1&amp;y=2>q</a> <img src=\"img/logo.gif\">\r\n"
            "<!-- <a href=\"about.html\"> -->\r\n"
            "<script>var s = '<a href=\"about.html\">';</script>\r\n"
            "<a href=\"http://example.org/about.html\">e</a> <a href=\"/about.html\">r</a>\r\n"
            "<meta http-equiv=\"refresh\" content=\"0; url=about.html\">\r\n");
        add("sub/page.html",
            "<a href=\"../about.html\">up</a>\n<a href=\"../index.html\">home</a>\n");
        // The base ../ makes links start from the site's root, so about.html#a leads to the page
        // there although this file lies in sub.
        add("sub/based.html", "<base href=\"../\">\n<a href=\"about.html#a\">b</a>\n");
        // The same address under a web base leads to example.org, so no move within the site may
        // touch it.
        add("sub/remote.html",
            "<base href=\"http://example.org/\">\n<a href=\"about.html\">r</a>\n");
        // The mark comes first and is not part of the encoded text. U+263A does not exist in
        // Windows-1252, so this page survives only if it is read and written as UTF-16.
        QByteArray utf16 = orvex::encodings::byteOrderMark(orvex::encodings::Utf16LE);
        utf16 += orvex::encodings::encode(u"<a href=\"../about.html\">\u263A</a>\n",
                                          orvex::encodings::Utf16LE);
        add("sub/utf16.html", utf16);
        // The page that is moved most often here. It links to itself by name and by fragment
        // alone, and to pictures through src, srcset, a style attribute and a style element, so
        // its own relative links can be checked in each of these forms.
        add("about.html", "<a href=\"index.html\">home</a>\n<a href=\"sub/page.html#x\">p</a>\n"
                          "<a href=\"about.html#top\">self</a> <a href=\"#top\">top</a>\n"
                          "<img src=\"img/logo.gif\"> <a href=\"mailto:a@b.org\">m</a>\n"
                          "<img srcset=\"img/logo.gif 1x, img/big.gif 2x\">\n"
                          "<p style=\"background: url('img/bg.gif')\">\n"
                          "<style>p { background: url(img/bg.gif) }</style>\n");
    }
    // Writes the file and lists it as a page of the project, whatever its type. A plain literal
    // turned into a QByteArray ends at its first zero byte, so bytes that hold zeros must be
    // passed with their length.
    void add(const char *name, const QByteArray &bytes)
    {
        writeBytes(path(QString::fromLatin1(name)), bytes);
        pages << path(QString::fromLatin1(name));
    }
    // Every file's bytes, by name relative to the site.
    QMap<QString, QByteArray> snapshot() const
    {
        // The map is sorted by name, so the keys of two snapshots compare directly. Only files are
        // recorded; an empty folder leaves no trace.
        QMap<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(QDir(dir.path()).relativeFilePath(file), readBytes(file));
        }
        return files;
    }
};

} // namespace

class TestPageMoves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so every move starts from an untouched site and an
    // empty script of answers.
    void init()
    {
        m_fixture = std::make_unique<MovesFixture>();
        m_site = std::make_unique<Site>();
    }
    void cleanup()
    {
        // The fixture goes first, while the files its documents refer to still exist. Left to the
        // members' own order, the site would be destroyed first, since it is declared last.
        m_fixture.reset();
        m_site.reset();
    }

    void linkForms_data();
    void linkForms();
    void renameRewritesLinksByteForByte();
    void moveRewritesTheMovedPagesOwnLinks();
    void theListShowsEachChange();
    void openDocumentsChangeInTheirEditors();
    void stopsBeforeAnyChange_data();
    void stopsBeforeAnyChange();
    void aPageChangedWhileTheListIsShownStopsIt();
    void anUnwritableFolderStopsIt();
    void pagesInEveryOfferedEncoding_data();
    void pagesInEveryOfferedEncoding();
    void relativePathsMatchPython();
    void renameFromTheProjectWindow();

private:
    ScriptedDialogs &dialogs() { return m_fixture->scripted; }
    Site &site() { return *m_site; }
    // Runs the whole move with names relative to the site. The result is the page's new path, or
    // nullopt when the move was stopped or cancelled.
    std::optional<QString> moveTo(const QString &from, const QString &to,
                                  MoveKind kind = MoveKind::Move)
    {
        return orvex::tools::movePageTo(dialogs(), m_fixture->documents, site().pages,
                                        site().dir.path(), site().path(from), site().path(to),
                                        kind);
    }
    // Queues the answer that accepts the list of changes. It has to be called before moveTo, which
    // returns only after the dialog has been answered.
    void confirm()
    {
        dialogs().dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    }

    std::unique_ptr<MovesFixture> m_fixture;
    std::unique_ptr<Site> m_site;
};

// The paths under /s are only names: linkEditsForMove gets the page's text and three paths, and
// the test creates no files. A row whose link is the same before and after expects no change to
// the page.
void TestPageMoves::linkForms_data()
{
    QTest::addColumn<QString>("page"); // the linking page, under /s
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // the link afterwards
    // clang-format off
    QTest::newRow("blanks") << "x.html" << "my page.html" << "new.html" << "my page.html" << "new.html";
    QTest::newRow("percent") << "x.html" << "my page.html" << "new.html" << "my%20page.html" << "new.html";
    // The link is compared in its decoded form, a&b.html, and the new name is encoded again for
    // HTML. The fragment #t is carried over as written.
    QTest::newRow("entity") << "x.html" << "a&b.html" << "c&d.html" << "a&amp;b.html#t" << "c&amp;d.html#t";
    // A changed link is written anew as the shortest relative path, so the leading ./ does not
    // come back.
    QTest::newRow("dot") << "x.html" << "a.html" << "b.html" << "./a.html" << "b.html";
    // The page moves from /s into /s/sub, next to the linking page, so ../ drops out of the link
    // while the query stays.
    QTest::newRow("up and down") << "sub/x.html" << "a.html" << "sub/b.html" << "../a.html?q=1" << "b.html?q=1";
    // In a link "#" would start a fragment and "?" a query, so both must be escaped when they
    // belong to the file's name, as must the blank.
    QTest::newRow("new name needs escapes") << "x.html" << "a.html" << "b c#d?.html" << "a.html" << "b%20c%23d%3F.html";
    // From /s/sub two steps up already reach the root and the third goes past it, so this link
    // does not lead to /s/a.html and stays.
    QTest::newRow("above the root") << "sub/x.html" << "a.html" << "b.html" << "../../../a.html" << "../../../a.html";
    QTest::newRow("backslash") << "sub/x.html" << "a.html" << "b.html" << "..\\a.html" << "..\\a.html";
    // This address names exactly the moved file, yet it stays: links written in full are left
    // alone, and so is the path from the root in the next row.
    QTest::newRow("file URL") << "x.html" << "a.html" << "b.html" << "file:///s/a.html" << "file:///s/a.html";
    QTest::newRow("from the root") << "x.html" << "a.html" << "b.html" << "/s/a.html" << "/s/a.html";
    QTest::newRow("other case") << "x.html" << "a.html" << "b.html" << "A.html" << "A.html";
    QTest::newRow("web") << "x.html" << "a.html" << "b.html" << "https://s/a.html" << "https://s/a.html";
    // Here the linking page is the one that moves. The folder stays at /s/pics, so from /s/sub the
    // link needs ../, and its closing slash is kept.
    QTest::newRow("moved page's folder link") << "a.html" << "a.html" << "sub/a.html" << "pics/" << "../pics/";
    // A new name in the same folder leaves the page's links to its neighbours as they are.
    QTest::newRow("moved page, sibling stays") << "a.html" << "a.html" << "b.html" << "c.html#x" << "c.html#x";
    // clang-format on
}

void TestPageMoves::linkForms()
{
    QFETCH(QString, page);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const QString text = QStringLiteral("<p><a href=\"%1\">x</a>").arg(link);
    const QString s = QStringLiteral("/s/");
    QString result = text;
    const auto edits = orvex::tools::linkEditsForMove(text, s + page, s + from, s + to);
    // Positions refer to the original text, and an edit that changes the length shifts everything
    // after it. Working from the last edit back keeps the earlier positions valid, provided the
    // edits come in order of position.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        result.replace(edit->position, edit->length, edit->text);
    QCOMPARE(result, QStringLiteral("<p><a href=\"%1\">x</a>").arg(expected));
}

void TestPageMoves::renameRewritesLinksByteForByte()
{
    // A page with a second hard link and a mode of its own keeps both.
    const QString index = site().path("index.html");
    // These flags make mode 0640, which is compared again at the end.
    QVERIFY(QFile::setPermissions(index, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QCOMPARE(::link(QFile::encodeName(index).constData(),
                    QFile::encodeName(site().path("linked.html")).constData()),
             0);
    // Replacing the file with a newly written one would give it another inode and cut the hard
    // link. The same number afterwards shows that the page was overwritten in place.
    const ino_t indexInode = statusOf(index).st_ino;
    // A picture among the project's files holds no links and stops nothing.
    site().add("img/pic.gif", QByteArray("GIF89a\0\0\x01", 9));
    // Taken after the hard link and the picture were added, so both are expected to be there
    // afterwards. Pages that no line below changes, such as sub/remote.html, must keep these
    // bytes.
    QMap<QString, QByteArray> expected = site().snapshot();
    expected.remove("about.html");
    expected["team page.html"] = expected.value("about.html", readBytes(site().path("about.html")));
    // Of the page's own links only the one that names the page changes; "#top" alone keeps
    // working. The blank in the new name is written as %20 in links but stays a blank in the file
    // name.
    expected["team page.html"].replace("about.html#top", "team%20page.html#top");
    expected["index.html"] =
        "<P>Caf\xe9</P>\r\n<A HREF=\"team%20page.html\">About</A> <a "
        "href='team%20page.html#team'>x</a>\r\n"
        "<a href=team%20page.html?x=1&amp;y=2>q</a> <img src=\"img/logo.gif\">\r\n"
        "<!-- <a href=\"about.html\"> -->\r\n"
        "<script>var s = '<a href=\"about.html\">';</script>\r\n"
        "<a href=\"http://example.org/about.html\">e</a> <a href=\"/about.html\">r</a>\r\n"
        "<meta http-equiv=\"refresh\" content=\"0; url=team%20page.html\">\r\n";
    // linked.html is not among the project's pages. It changes only because it shares its content
    // with index.html.
    expected["linked.html"] = expected["index.html"];
    expected["sub/page.html"].replace("../about.html", "../team%20page.html");
    expected["sub/based.html"].replace("about.html#a", "team%20page.html#a");
    QByteArray utf16 = orvex::encodings::byteOrderMark(orvex::encodings::Utf16LE);
    utf16 += orvex::encodings::encode(u"<a href=\"../team%20page.html\">\u263A</a>\n",
                                      orvex::encodings::Utf16LE);
    expected["sub/utf16.html"] = utf16;

    confirm();
    QCOMPARE(moveTo("about.html", "team page.html", MoveKind::Rename),
             site().path("team page.html"));
    const QMap<QString, QByteArray> actual = site().snapshot();
    // Comparing the names first reports a file that is missing or left over, such as a forgotten
    // temporary one, before any bytes are compared.
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()), it.value());
    QCOMPARE(statusOf(index).st_ino, indexInode);
    QCOMPARE(statusOf(index).st_nlink, nlink_t(2));
    QCOMPARE(statusOf(index).st_mode & 0777, mode_t(0640));
    QVERIFY(dialogs().messages.isEmpty());
}

void TestPageMoves::moveRewritesTheMovedPagesOwnLinks()
{
    // The target folder must exist before the move, which does not create it: the row "no such
    // folder" further down stops for that reason.
    QDir().mkpath(site().path("sub/deeper"));
    confirm();
    QCOMPARE(moveTo("about.html", "sub/deeper/about.html"), site().path("sub/deeper/about.html"));
    QCOMPARE(readBytes(site().path("sub/deeper/about.html")),
             QByteArray("<a href=\"../../index.html\">home</a>\n<a href=\"../page.html#x\">p</a>\n"
                        "<a href=\"about.html#top\">self</a> <a href=\"#top\">top</a>\n"
                        "<img src=\"../../img/logo.gif\"> <a href=\"mailto:a@b.org\">m</a>\n"
                        "<img srcset=\"../../img/logo.gif 1x, ../../img/big.gif 2x\">\n"
                        "<p style=\"background: url('../../img/bg.gif')\">\n"
                        "<style>p { background: url(../../img/bg.gif) }</style>\n"));
    QCOMPARE(
        readBytes(site().path("sub/page.html")),
        QByteArray("<a href=\"deeper/about.html\">up</a>\n<a href=\"../index.html\">home</a>\n"));
    // The base leads to the site's root, so the new link is written from there and not from sub,
    // where the page lies.
    QCOMPARE(readBytes(site().path("sub/based.html")),
             QByteArray("<base href=\"../\">\n<a href=\"sub/deeper/about.html#a\">b</a>\n"));
    QCOMPARE(readBytes(site().path("sub/remote.html")),
             QByteArray("<base href=\"http://example.org/\">\n<a href=\"about.html\">r</a>\n"));
    QVERIFY(!QFileInfo::exists(site().path("about.html")));

    // A relative base moves with the page; the links that start from it stay.
    confirm();
    // The page list still names about.html at its old place, so this move also runs with a listed
    // page that is no longer on disk. From the root the old base ../ has to be written ./ to mean
    // the same folder.
    QCOMPARE(moveTo("sub/based.html", "based.html"), site().path("based.html"));
    QCOMPARE(readBytes(site().path("based.html")),
             QByteArray("<base href=\"./\">\n<a href=\"sub/deeper/about.html#a\">b</a>\n"));
}

void TestPageMoves::theListShowsEachChange()
{
    QStringList rows;
    QString summary;
    // Runs while moveTo is waiting for the dialog, so the rows are read from the live window and
    // copied into locals that outlive it. The cast is unchecked and relies on the list of changes
    // being the dialog that is shown.
    dialogs().dialogAnswers << [&](QDialog &dialog) {
        auto &window = static_cast<orvex::tools::TPageMoveDlg &>(dialog);
        summary = window.summary();
        QTreeWidget *list = window.changeList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            // The columns are the page's path, the line, the old link and the new one. The path is
            // made relative, as the temporary folder has another name in each run.
            rows << QStringLiteral("%1:%2 %3 -> %4")
                        .arg(QDir(site().dir.path()).relativeFilePath(row->text(0)), row->text(1),
                             row->text(2), row->text(3));
        }
        return int(QDialog::Rejected);
    };
    const QMap<QString, QByteArray> before = site().snapshot();
    QCOMPARE(moveTo("sub/page.html", "page.html"), std::nullopt);
    QCOMPARE(dialogs().dialogsShown, QStringList{"PageMoveDlg"});
    QCOMPARE(site().snapshot(), before); // Cancel changes nothing
    // The moved page's own two links come first, under its old name, then the link in about.html
    // that leads to it. That makes the three links in two pages of the summary.
    QCOMPARE(rows, (QStringList{"sub/page.html:1 ../about.html -> about.html",
                                "sub/page.html:2 ../index.html -> index.html",
                                "about.html:2 sub/page.html#x -> page.html#x"}));
    QVERIFY(summary.contains(QStringLiteral("3 links in 2 pages")));
}

void TestPageMoves::openDocumentsChangeInTheirEditors()
{
    orvex::DocumentList &documents = m_fixture->documents;
    documents.openfile(site().path("index.html"));
    documents.openfile(site().path("about.html"));
    // The bytes on disk are kept apart from the editor's text because the two part ways here: the
    // move edits the open text and leaves the page unsaved.
    const QByteArray indexBytes = readBytes(site().path("index.html"));
    orvex::TMemo *index = documents.DocList()[0]->Editor;
    orvex::TMemo *about = documents.DocList()[1]->Editor;
    const QString indexText = index->text();
    const QString aboutText = about->text();

    confirm();
    QCOMPARE(moveTo("about.html", "sub/about.html"), site().path("sub/about.html"));
    QCOMPARE(readBytes(site().path("index.html")), indexBytes); // open: only its editor changes
    QVERIFY(index->modified());
    QVERIFY(index->text().contains(QStringLiteral("<A HREF=\"sub/about.html\">")));
    QVERIFY(index->text().contains(QStringLiteral("<!-- <a href=\"about.html\"> -->")));
    // One undo must bring back the whole text although several links changed, so the edits of one
    // move have to form a single step.
    index->undo();
    QCOMPARE(index->text(), indexText);

    // The open document follows the file to its new path. Its display name stays the same, since
    // only the folder changed.
    QCOMPARE(documents.DocList()[1]->Path, site().path("sub/about.html"));
    QCOMPARE(documents.DocList()[1]->DisplayName, QStringLiteral("about.html"));
    QVERIFY(about->text().startsWith(QStringLiteral("<a href=\"../index.html\">")));
    QVERIFY(about->modified());
    about->undo();
    QCOMPARE(about->text(), aboutText);
    // Undo gives back the old links in the text but does not move the file back.
    QVERIFY(QFileInfo::exists(site().path("sub/about.html")));
}

void TestPageMoves::stopsBeforeAnyChange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("name taken") << "about.html"
                                << "index.html"
                                << "There is already a file named";
    QTest::newRow("onto itself") << "about.html"
                                 << "about.html"
                                 << "already has that name";
    QTest::newRow("outside the project") << "about.html"
                                         << "../elsewhere.html"
                                         << "is outside the project's folder";
    QTest::newRow("no such folder") << "about.html"
                                    << "none/about.html"
                                    << "does not exist";
    // This picture exists on disk but is not in the list of pages, so the refusal comes from the
    // list and not from a missing file.
    QTest::newRow("not a page of the project") << "img/logo.gif"
                                               << "logo.gif"
                                               << "is not a page of the project";
}

void TestPageMoves::stopsBeforeAnyChange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    writeBytes(site().path("img/logo.gif"), "GIF89a");
    const QMap<QString, QByteArray> before = site().snapshot();
    // An acceptance is queued although no dialog is expected. If a check let the move through, the
    // move would go ahead and the snapshots would differ.
    confirm();
    QCOMPARE(moveTo(from, to), std::nullopt);
    QCOMPARE(site().snapshot(), before);
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY2(dialogs().messages.constFirst().text.contains(message),
             qPrintable(dialogs().messages.constFirst().text));
    // The refusal must come before the list of changes is offered, so the user confirms nothing
    // that cannot be done.
    QVERIFY(dialogs().dialogsShown.isEmpty());
}

void TestPageMoves::aPageChangedWhileTheListIsShownStopsIt()
{
    const QString page = site().path("sub/page.html");
    // The answer itself alters the page, at the moment between the reading of the links and the
    // writing of the new ones, and then accepts.
    dialogs().dialogAnswers << [&](QDialog &) {
        writeBytes(page, readBytes(page) + "<!-- edited elsewhere -->\n");
        return int(QDialog::Accepted);
    };
    QCOMPARE(moveTo("about.html", "team.html", MoveKind::Rename), std::nullopt);
    const QMap<QString, QByteArray> after = site().snapshot();
    QVERIFY(after.contains("about.html"));
    QVERIFY(!after.contains("team.html"));
    // index.html stands before sub/page.html in the list and has links of its own to rewrite.
    // Finding them unchanged shows that one stale page holds back the whole move, not just itself.
    QVERIFY(after.value("index.html").contains("HREF=\"about.html\""));
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY(dialogs().messages.constFirst().text.contains(QStringLiteral("changed since")));
}

void TestPageMoves::anUnwritableFolderStopsIt()
{
    const QString folder = site().path("locked");
    QDir().mkpath(folder);
    // Root may write any folder; an immutable one it may not.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
        QSKIP("no chattr here");
    const QMap<QString, QByteArray> before = site().snapshot();
    confirm();
    // The result is kept and the flag taken off before anything is compared, because a failed
    // QCOMPARE returns at once and would leave a folder that the temporary site cannot delete.
    const auto moved = moveTo("about.html", "locked/about.html");
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    QCOMPARE(moved, std::nullopt);
    QCOMPARE(site().snapshot(), before);
    QVERIFY(dialogs().messages.constFirst().text.contains(QStringLiteral("cannot be written")));
}

void TestPageMoves::pagesInEveryOfferedEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    // The rows come from the program's own list, so an encoding added there is tested without a
    // change here.
    for (const QString &encoding : orvex::encodings::offered())
        QTest::newRow(qPrintable(encoding)) << encoding;
}

void TestPageMoves::pagesInEveryOfferedEncoding()
{
    QFETCH(QString, encoding);
    const bool utf16 = orvex::encodings::isUtf16(encoding);
    // Builds the page from the link alone, so the page expected afterwards comes from the same
    // code with the new link. UTF-16 pages carry a byte order mark; the others name their encoding
    // in a meta tag.
    const auto page = [&](const QString &link) {
        const QString text =
            (utf16 ? QString() : QStringLiteral("<meta charset=\"%1\">\n").arg(encoding)) +
            QStringLiteral("<a href=\"%1\">x</a>\n").arg(link);
        return (utf16 ? orvex::encodings::byteOrderMark(encoding) : QByteArray()) +
               orvex::encodings::encode(text, encoding);
    };
    site().add("sub/encoded.html", page(QStringLiteral("../about.html#x")));
    confirm();
    QCOMPARE(moveTo("about.html", "sub/about.html"), site().path("sub/about.html"));
    // The move brings about.html next to this page, so ../ goes. All other bytes must match, the
    // mark or the meta tag included.
    QCOMPARE(readBytes(site().path("sub/encoded.html")), page(QStringLiteral("about.html#x")));
}

// Python's os.path.relpath and urllib.parse read the same site: every link
// that led to the page leads to it from its new place.
void TestPageMoves::relativePathsMatchPython()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("no python3");
    QDir().mkpath(site().path("a/b"));
    confirm();
    QVERIFY(moveTo("about.html", "a/b/moved.html").has_value());
    // For each link that ends at the moved page, the script prints whether Python's own shortest
    // relative path occurs in it. It also counts the links that still end at a file called
    // about.html. The pages are read as Windows-1252, so the UTF-16 one is not in its list.
    const QString script = QStringLiteral(R"(
import html.parser, os, sys, urllib.parse
root, target = sys.argv[1], os.path.join(sys.argv[1], 'a/b/moved.html')
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.base = None; self.links = []
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if tag == 'base' and name == 'href' and self.base is None: self.base = value
            elif name in ('href', 'src'): self.links.append(value)
wrong = 0
for page in ['index.html', 'sub/page.html', 'sub/based.html', 'a/b/moved.html']:
    path = os.path.join(root, page)
    data = open(path, 'rb').read().decode('cp1252')
    parser = Links(); parser.feed(data)
    base = 'file://' + urllib.parse.quote(path)
    if parser.base: base = urllib.parse.urljoin(base, parser.base)
    for link in parser.links:
        url = urllib.parse.urljoin(base, link)
        if not url.startswith('file://') or link.startswith('#'): continue
        local = urllib.parse.unquote(urllib.parse.urlparse(url).path)
        if os.path.basename(local) in ('about.html',): wrong += 1
        start = os.path.dirname(urllib.parse.unquote(urllib.parse.urlparse(base).path))
        if local == target: print(page, os.path.relpath(target, start) in link)
print('wrong', wrong)
)");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, site().dir.path()});
    QVERIFY(process.waitForFinished());
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // A "False" means that a link reaches the page by another path than the one Python works out.
    QVERIFY2(!out.contains(QStringLiteral("False")), qPrintable(out));
    // The links in the comment and the script are no links to html.parser
    // either; the absolute ones lead elsewhere.
    QVERIFY2(out.contains(QStringLiteral("wrong 1")), qPrintable(out));
    // Three links in index.html, one in sub/page.html, one in sub/based.html and the page's link
    // to itself make six. The refresh is not among them, as the script reads only href and src.
    // The one counted wrong is /about.html, which starts from the file system's root and rightly
    // stays.
    QCOMPARE(out.count(QStringLiteral("True")), 6);
}

// F2 on a row of the project window: the entry and its open document follow.
void TestPageMoves::renameFromTheProjectWindow()
{
    // This test uses a full form with its own scripted dialogs, not those of m_fixture. Being
    // local, the form is gone before cleanup removes the site.
    FormFixture f;
    const QString project = site().path("site.oxp");
    orvex::writeProjectFile(project, site().pages);
    f.form->project().openproject(project);
    orvex::TProjectDlg &window = *f.form->projectDlg();
    auto *list = child<QListWidget>(window, "ListBox1");
    const QList<QListWidgetItem *> rows =
        list->findItems(QStringLiteral("about.html"), Qt::MatchExactly);
    // Checked before first() is used, which needs a list that is not empty.
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows.first());
    // Two questions come up, the new name and then the list of changes. Both answers are queued
    // before the action is triggered, as trigger returns only when the work is done.
    f.dialogs->inputAnswers << QStringLiteral("team.html");
    f.dialogs->dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    QAction *rename = child<QAction>(window, "Rename1");
    QCOMPARE(rename->text(), QStringLiteral("&Rename..."));
    QCOMPARE(rename->shortcut(), QKeySequence(Qt::Key_F2));
    rename->trigger();

    QVERIFY2(f.dialogs->messages.isEmpty(), qPrintable(f.dialogs->messageTexts().join(u'|')));
    const QString team = site().path("team.html");
    QVERIFY(f.form->project().ProjectFiles.contains(team));
    QVERIFY(!f.form->project().ProjectFiles.contains(site().path("about.html")));
    // The project's list changes in memory and is marked as modified; the test does not expect the
    // project file to be saved.
    QVERIFY(f.form->project().ProjectModified);
    QCOMPARE(list->findItems(QStringLiteral("team.html"), Qt::MatchExactly).size(), 1);
    QCOMPARE(f.form->documents().GetIndexOf(site().path("about.html")), -1);
    // GetIndexOf gives -1 for a path that is not open, so the index is checked before it is
    // converted to the unsigned type used below.
    const int moved = f.form->documents().GetIndexOf(team);
    QVERIFY(moved >= 0);
    QVERIFY(f.form->documents().DocList()[size_t(moved)]->Editor->text().contains(
        QStringLiteral("team.html#top")));
    QVERIFY(QFileInfo::exists(team));
}

QTEST_MAIN(TestPageMoves)
#include "tst_pagemoves.moc"
