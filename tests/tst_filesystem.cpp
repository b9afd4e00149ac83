// The editor on a real file system: a save, and Replace in Files, keep what
// belongs to the file (owner, group, mode, access control lists, extended
// attributes, other hard links), never fall back to a new file without them,
// never write through a link planted since, a file with NUL bytes is never
// cut silently, projects never wait on a FIFO, and recovery files live only
// in a folder of the user's alone.
// Cases the machine cannot produce are skipped with the reason.
#include "documentsfixture.h"
#include "files.h"
#include "filesizelimit.h"
#include "formfixture.h"

#include "files/errors.h"
#include "files/filesave.h"
#include "project/projectfile.h"
#include "recovery/recovery.h"
#include "recovery/recoverynotice.h"
#include "tools/filesearch.h"
#include "tools/findinfiles.h"
#include "ui/notificationbar.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using orvex::FileSave;
using orvex::SaveMethod;

namespace {

// The user and group id given to files that shall belong to somebody else, and the user named in
// the access control list entry.
constexpr uid_t Nobody = 65534;

// Keeps the copies in memory and counts them.
class MemoryCopies : public orvex::SafetyCopies
{
public:
    // The copies not yet released, by the name that keep() gave them. An empty hash after a save
    // means that each copy was released.
    QHash<QString, QByteArray> kept;
    // Also counts released copies, so a test can tell a save that needed no copy from one that
    // kept a copy and let it go.
    int made = 0;

    // The name returned is what release() gets later. It must not be empty, since an empty name
    // says that no copy could be kept.
    QString keep(const QString &, QByteArrayView oldBytes) override
    {
        const QString name = u"copy-%1"_s.arg(++made);
        // Copied in full, because the view only points to bytes of the caller's.
        kept.insert(name, oldBytes.toByteArray());
        return name;
    }
    void release(const QString &copy) override { kept.remove(copy); }
};

// A recovery folder that cannot be written (planted by another user, or on a
// full disk): no copy is ever kept.
class NoCopies : public orvex::SafetyCopies
{
public:
    // Lets a test check that a copy was really asked for before the save gave up.
    int asked = 0;
    QString keep(const QString &, QByteArrayView) override
    {
        ++asked;
        return {};
    }
    void release(const QString &) override {}
};

// A document list whose safety copies cannot be kept.
class NoCopiesFixture : public DocumentsFixture
{
public:
    NoCopies copies;
    // Puts the refusing copies in place of the base fixture's choice; the fixture keeps the
    // ownership.
    orvex::SafetyCopies *safetyCopies() override { return &copies; }
};

// How a test changes a file: a save of a document's new text, or Replace in
// Files of the old text in a folder.
enum class Through { SaveFile, ReplaceInFiles };

// What run() brings back. A status of -1 means that the tool did not run to its end; otherwise it
// is the tool's own exit code, 0 for success.
struct Tool
{
    int status = -1;
    QByteArray output;
};

// Runs one of the system's tools; status -1 when it cannot be started.
Tool run(const QString &program, const QStringList &arguments)
{
    // Looked up first, so that a missing tool is told at once and the test can skip with that
    // reason.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    // A tool that crashes or takes more than ten seconds is reported like one that is not there.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// Uses lstat, so a symbolic link is described itself and not the file it leads to. Checks made on
// a name therefore notice when a link stands there instead of a file.
struct stat statusOf(const QString &path)
{
    // The word struct is needed because stat is also a function. The empty braces zero the fields
    // before lstat fills them.
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Asks for the effective user, since that is the one the kernel goes by when it checks access to
// files.
bool isRoot()
{
    return ::geteuid() == 0;
}

// A group of the user's other than the current one; 0 when there is none.
gid_t otherGroup()
{
    // Root can give a file to whatever group it likes, so group 1 will do without root being a
    // member.
    if (isRoot())
        return 1;
    // With more than 64 groups getgroups fails and returns -1. The loop then does not run, and the
    // result is 0, as if there were no second group.
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        // The current group is passed over: a new file may get that one anyway, so a lost group
        // would not show.
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return 0;
}

// The folder's entries, hidden ones included: a save leaves nothing behind.
QStringList entriesOf(const QString &folder)
{
    // System adds FIFOs and dangling links, which QDir leaves out otherwise. Sorting by name makes
    // two lists equal whenever the folder's entries are the same.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes a folder read-only for the time of a test. Root writes anywhere the
// permission bits forbid, so for root the folder is made immutable instead
// (its files stay writable).
class ReadOnlyFolder
{
public:
    // A failure is only noted here; the test asks done() and skips itself.
    explicit ReadOnlyFolder(const QString &folder) : m_folder(folder)
    {
        // An immutable folder takes no new, renamed or removed entries, not even from root. Some
        // file systems do not know this flag; chattr then fails and done() is false.
        if (isRoot())
            m_done = run(u"chattr"_s, {u"+i"_s, folder}).status == 0;
        else
            m_done = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
    }
    // Gives the folder back its write permission, without which QTemporaryDir could not remove the
    // files in it. The object therefore has to end before the temporary folder does.
    ~ReadOnlyFolder()
    {
        if (isRoot())
            run(u"chattr"_s, {u"-i"_s, m_folder});
        else
            ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    bool done() const { return m_done; }

private:
    QString m_folder;
    bool m_done = false;
};

// A small tmpfs mounted for the time of a test: a really full file system.
class SmallFileSystem
{
public:
    // The mount covers the folder, so files meant for the small file system have to be written
    // after this.
    explicit SmallFileSystem(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        // 64 KiB hold the short old page but not the 256 KiB that the failing save tries to write.
        m_mounted = ::mount("orvex-test", m_folder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        // MNT_DETACH takes the mount out of the tree at once, even when a file in it is still
        // open, so that the temporary folder can be removed after it.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Holds "old text" exactly once. Replacing it with the words used in writeThrough() gives
// NewBytes, so a save and Replace in Files can be checked against the same result. NewBytes is
// longer, so an overwrite in place has to extend the file.
const QByteArray OldBytes = "<P>old text</P>\r\n";
const QByteArray NewBytes = "<P>new text, somewhat longer than the old one</P>\r\n";

// The new bytes written to the file through a save, or through Replace in
// Files (found by one name, written by it as the search read it).
FileSave writeThrough(Through through, const QString &path, orvex::SafetyCopies *copies,
                      QString *problem = nullptr)
{
    if (through == Through::SaveFile)
        return orvex::saveFile(path, NewBytes, copies);
    namespace filesearch = orvex::filesearch;
    const orvex::search::Pattern pattern(u"old text"_s, orvex::search::Options{});
    // The result carries what the search read of the file. The replacement works from it, and
    // refuses when the file has changed since.
    const filesearch::FileResult found = filesearch::searchFile(path, pattern);
    const filesearch::FileReplaced replaced = filesearch::replaceInFile(
        found, pattern, u"new text, somewhat longer than the old one"_s, {{}, copies});
    if (problem)
        *problem = replaced.problem;
    FileSave save;
    // OldBytes has one match, so a count other than 1 is a failure. It is turned into a failed
    // save, which lets callers test ok() for both ways.
    if (replaced.count != 1)
        save.status = FileSave::Status::WriteFailed;
    // The method shows in the file: the same inode after an overwrite.
    return save;
}

// Gives one line for each top-level row: the file name without its folder, then the text of column
// 3, such as "out.htm: Skipped: a link to ...".
QStringList panelRows(const orvex::tools::FindInFilesPanel &panel)
{
    QStringList rows;
    for (int i = 0; i < panel.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = panel.list()->topLevelItem(i);
        rows << QFileInfo(row->text(0)).fileName() + u": "_s + row->text(3);
    }
    return rows;
}

} // namespace

// Tests in four groups: saves and replacements that must keep the file, NUL bytes and names that
// are not UTF-8, project files, and recovery files. The save tests note the lstat fields and the
// folder's entries before the action and compare them after it. A file exchanged for another one
// shows in its inode, a forgotten temporary file in the entries. Conditions that need root, a tool
// or a certain file system are tried first, and the row is skipped when they cannot be had.
class TestFileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Leads QStandardPaths to its test folders before the first fixture asks for one, so that the
    // settings of the user who runs the tests are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void saveKeepsTheFile_data();
    void saveKeepsTheFile();
    void failedSaveLeavesTheFile_data();
    void failedSaveLeavesTheFile();
    void documentSaveInReadOnlyFolder();
    void saveWithoutSafetyCopy_data();
    void saveWithoutSafetyCopy();
    void replaceInFilesWithoutSafetyCopy();
    void saveDoesNotFollowAPlantedLink_data();
    void saveDoesNotFollowAPlantedLink();
    void replaceInFilesDoesNotFollowAPlantedLink();
    void fileSizeLimitFailsTheSave_data();
    void fileSizeLimitFailsTheSave();
    void replaceInFilesOverLinks();

    void nulBytes_data();
    void nulBytes();
    void reloadRefusesNulBytes();
    void nameThatIsNotUtf8();

    void projectsAreReadLikePages_data();
    void projectsAreReadLikePages();

    void recoveryFolderOfOthersIsRefused_data();
    void recoveryFolderOfOthersIsRefused();
    void leftoversOnlyOwnRegularFiles_data();
    void leftoversOnlyOwnRegularFiles();
    void recoveryWriteReplacesAPlantedLink();
    void safetyCopyIsOfferedAfterACrash();
};

void TestFileSystem::saveKeepsTheFile_data()
{
    QTest::addColumn<Through>("through");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SaveMethod>("method");
    // Nine kinds of file go through both ways with the same expected method, which makes 18 rows.
    for (const Through through : {Through::SaveFile, Through::ReplaceInFiles}) {
        const char *prefix = through == Through::SaveFile ? "save" : "Replace in Files";
        const auto row = [&](const char *name, const QString &kind, SaveMethod method) {
            QTest::addRow("%s, %s", prefix, name) << through << kind << method;
        };
        // Replaced stands for a new file renamed over the old one, with what belonged to the old
        // one carried over. InPlace stands for an overwrite of the old file's own bytes. It is
        // expected where a new file would part the hard links, or where the folder lets no new
        // file be made.
        row("plain file", u"plain"_s, SaveMethod::Replaced);
        row("symbolic link", u"symlink"_s, SaveMethod::Replaced);
        row("hard link", u"hard link"_s, SaveMethod::InPlace);
        row("group", u"group"_s, SaveMethod::Replaced);
        row("owner, saved by root", u"owner"_s, SaveMethod::Replaced);
        row("another user's group-writable file", u"group-writable"_s, SaveMethod::Replaced);
        row("access control list", u"acl"_s, SaveMethod::Replaced);
        row("extended attribute", u"xattr"_s, SaveMethod::Replaced);
        row("read-only folder", u"read-only folder"_s, SaveMethod::InPlace);
    }
}

void TestFileSystem::saveKeepsTheFile()
{
    QFETCH(Through, through);
    QFETCH(QString, kind);
    QFETCH(SaveMethod, method);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    // Not the 0644 that a new file commonly gets, so a lost mode shows in st_mode.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString saved = path; // the name the editor saves under
    const QString other = dir.filePath(u"other.htm"_s);
    std::unique_ptr<ReadOnlyFolder> readOnly;

    if (kind == u"symlink") {
        // The save is given the link's name, while the checks look at page.htm: the new file has
        // to take the target's place, and link.htm has to stay a link.
        saved = dir.filePath(u"link.htm"_s);
        QVERIFY(QFile::link(path, saved));
    } else if (kind == u"hard link") {
        // Both names now lead to one inode with a link count of 2. A new file renamed over
        // page.htm would leave other.htm behind with the old text.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) ==
                0);
    } else if (kind == u"group") {
        const gid_t group = otherGroup();
        // 0 is how otherGroup() says that there is none.
        if (group == 0)
            QSKIP("the user belongs to no second group");
        // uid_t(-1) leaves the owner as it is. An ordinary user may hand a file of their own to
        // another group they belong to.
        QVERIFY(::chown(QFile::encodeName(path).constData(), uid_t(-1), group) == 0);
        // Group-writable, so that losing the group would take the right to write from its members.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
    } else if (kind == u"owner") {
        if (!isRoot())
            QSKIP("only root can give a file to another user");
        QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0);
    } else if (kind == u"group-writable") {
        if (!isRoot())
            QSKIP("only root can give a file to another user");
        // Root runs this row, so otherGroup() gives 1. Owner and group then both differ from those
        // of a file that root creates.
        QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, otherGroup()) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
    } else if (kind == u"acl") {
        // One more user gets read access. The entry is looked for later as user:65534:r--, the
        // form that getfacl prints with numeric ids.
        const Tool set = run(u"setfacl"_s, {u"-m"_s, u"u:%1:r"_s.arg(Nobody), path});
        // -1 means that the tool is missing. Another status than 0 means that it ran and was
        // refused, which the next check reports with its own reason.
        if (set.status == -1)
            QSKIP("setfacl is not installed (Debian package acl)");
        if (set.status != 0)
            QSKIP("this file system takes no access control lists");
    } else if (kind == u"xattr") {
        // The name lies in the user namespace, where an ordinary user may set attributes on files
        // of their own.
        const Tool set = run(u"setfattr"_s, {u"-n"_s, u"user.orvex"_s, u"-v"_s, u"kept"_s, path});
        if (set.status == -1)
            QSKIP("setfattr is not installed (Debian package attr)");
        if (set.status != 0)
            QSKIP("this file system takes no user attributes");
    } else if (kind == u"read-only folder") {
        // Made last, after the page is in place, since nothing can be added to the folder from
        // here on. The save cannot put a new file beside the page and has to overwrite it.
        readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
        if (!readOnly->done())
            QSKIP("the folder cannot be made read-only here (chattr on this file system)");
    }
    const QStringList entries = entriesOf(dir.path());
    // Taken after all preparations, because chown, chmod and link change the very fields that are
    // compared.
    const struct stat before = statusOf(path);
    // Runs for each kind, but only the access control list row uses the output. Without getfacl it
    // is empty.
    const Tool aclBefore = run(u"getfacl"_s, {u"-cn"_s, path});

    MemoryCopies copies;
    QString problem;
    const FileSave save = writeThrough(through, saved, &copies, &problem);
    readOnly.reset();

    // A save gives its reason in message(), Replace in Files in problem, so both are shown.
    QVERIFY2(save.ok(), qPrintable(save.message(saved) + problem));
    // writeThrough() fills in no method for Replace in Files; for that way the inode check below
    // decides.
    if (through == Through::SaveFile)
        QCOMPARE(save.method, method);
    QCOMPARE(readFileBytes(path), NewBytes);
    const struct stat after = statusOf(path);
    // An overwrite keeps the inode and a rename brings another one, so the two sides must agree:
    // both true for InPlace, both false for Replaced.
    QCOMPARE(after.st_ino == before.st_ino, method == SaveMethod::InPlace);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(entriesOf(dir.path()), entries); // no temporary left, the link still a link
    // A safety copy was kept only for the overwrite, and went after it.
    QCOMPARE(copies.made, method == SaveMethod::InPlace ? 1 : 0);
    QVERIFY(copies.kept.isEmpty());

    if (kind == u"symlink")
        QVERIFY(QFileInfo(saved).isSymLink());
    if (kind == u"hard link") {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFileBytes(other), NewBytes);
    }
    if (kind == u"acl") {
        const Tool aclAfter = run(u"getfacl"_s, {u"-cn"_s, path});
        // Checked on its own first, since the comparison after it would also pass with two empty
        // outputs, as when getfacl is missing.
        QVERIFY2(aclAfter.output.contains("user:65534:r--"), aclAfter.output.constData());
        QCOMPARE(aclAfter.output, aclBefore.output);
    }
    if (kind == u"xattr") {
        // Prints the bare value without a name or a line end, so it can be compared as it is.
        const Tool get = run(u"getfattr"_s, {u"--only-values"_s, u"-n"_s, u"user.orvex"_s, path});
        QCOMPARE(get.output, QByteArray("kept"));
    }
}

void TestFileSystem::failedSaveLeavesTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hardLink"); // the in-place path
    QTest::addColumn<QString>("reason");
    // The reasons are the C library's English texts for ENOSPC and EFBIG. Each cause is tried on
    // both ways of writing.
    QTest::newRow("full file system") << u"tmpfs"_s << false << u"No space left on device"_s;
    QTest::newRow("full file system, in place")
        << u"tmpfs"_s << true << u"No space left on device"_s;
    QTest::newRow("file size limit") << u"limit"_s << false << u"File too large"_s;
    QTest::newRow("file size limit, in place") << u"limit"_s << true << u"File too large"_s;
}

void TestFileSystem::failedSaveLeavesTheFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, hardLink);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    std::unique_ptr<SmallFileSystem> small;
    if (kind == u"tmpfs") {
        // Mounted before the page is written, so that the page and whatever the save puts beside
        // it lie on the small file system.
        small = std::make_unique<SmallFileSystem>(dir.path());
        if (!small->mounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root and mount rights)");
    }
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(dir.filePath(u"other.htm"_s)).constData()) == 0);
    const QStringList entries = entriesOf(dir.path());
    // 256 KiB are more than either obstacle allows: the file system of 64 KiB and the file size
    // limit of 4096 bytes.
    const QByteArray large(256 * 1024, 'x');

    MemoryCopies copies;
    // Declared outside the block, because the checks have to run after the limit has ended.
    FileSave save;
    {
        // The limit holds for each file the process writes, so its life is kept to the save alone.
        // In the tmpfs rows it stays null.
        std::unique_ptr<FileSizeLimit> limit;
        if (kind == u"limit") {
            limit = std::make_unique<FileSizeLimit>(4096);
            QVERIFY(limit->active());
        }
        save = orvex::saveFile(path, large, &copies);
    }
    QCOMPARE(save.status, FileSave::Status::WriteFailed);
    // The method is reported for a failed save too, which shows that the row took the way it was
    // made for.
    QCOMPARE(save.method, hardLink ? SaveMethod::InPlace : SaveMethod::Replaced);
    const QString message = save.message(path);
    QVERIFY2(message.startsWith(u"Stream write error"_s), qPrintable(message));
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    // For the overwrite in place this matters most: no shortened page and no mixture of old and
    // new bytes may be left.
    QCOMPARE(readFileBytes(path), OldBytes);
    QCOMPARE(entriesOf(dir.path()), entries);
    QVERIFY(copies.kept.isEmpty()); // the old bytes never left the file
}

// The file itself is writable, so it is saved though no new file can be made
// beside it.
void TestFileSystem::documentSaveInReadOnlyFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    DocumentsFixture fixture;
    fixture.documents.openfile(path);
    QCOMPARE(fixture.documents.DocList().size(), size_t(1));
    orvex::TDocInfo &doc = *fixture.documents.DocList().front();
    doc.Editor->setText(u"<P>caf\u00e9</P>"_s);
    // Locked only after the page was written and opened. The object is declared after the
    // temporary folder, so it ends first and the folder can be removed.
    ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.done())
        QSKIP("the folder cannot be made read-only here (chattr on this file system)");
    QVERIFY(!QFileInfo(dir.filePath(u"new.htm"_s)).exists());
    // This list keeps no safety copies: the overwrite is asked for.
    fixture.scripted.messageAnswers = {orvex::MsgResult::Yes};
    // True means that the file was written. After Yes the page gets the same entity and final CR
    // LF as in an ordinary save.
    QVERIFY(doc.SaveDocument(false));
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{orvex::withoutCopyQuestion(path)});
    QCOMPARE(readFileBytes(path), QByteArray("<P>caf&eacute;</P>\r\n"));
}

void TestFileSystem::saveWithoutSafetyCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("overwrite"); // the answer to the question
    QTest::newRow("hard link, refused") << u"hard link"_s << false;
    QTest::newRow("hard link, overwritten") << u"hard link"_s << true;
    QTest::newRow("read-only folder, refused") << u"read-only folder"_s << false;
    QTest::newRow("read-only folder, overwritten") << u"read-only folder"_s << true;
}

// A private page that must be overwritten in place while no safety copy can
// be kept: it is written in place once the user said so, or not at all, and
// never becomes a new file with the default mode.
void TestFileSystem::saveWithoutSafetyCopy()
{
    QFETCH(QString, kind);
    QFETCH(bool, overwrite);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    const QString other = dir.filePath(u"other.htm"_s);
    writeFileBytes(path, OldBytes);
    // Readable by the owner alone, so a new file with the default mode would open the page to
    // others. The mode is compared at the end.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    if (kind == u"hard link")
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) ==
                0);

    // The write itself refuses.
    {
        // The copies and the lock end with this block, so the folder is writable again before the
        // second part sets its own lock.
        NoCopies copies;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (kind == u"read-only folder") {
            readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
            if (!readOnly->done())
                QSKIP("the folder cannot be made read-only here (chattr on this file system)");
        }
        const FileSave refused = orvex::saveFile(path, NewBytes, &copies);
        // saveFile() itself asks the user nothing: it tries once to keep a copy and gives up
        // before it touches the page. The question belongs to the document, tested below.
        QCOMPARE(refused.status, FileSave::Status::NoSafetyCopy);
        QCOMPARE(copies.asked, 1);
        QVERIFY2(refused.message(path).contains(u"no safety copy"_s),
                 qPrintable(refused.message(path)));
        QCOMPARE(readFileBytes(path), OldBytes);
    }

    NoCopiesFixture fixture;
    fixture.documents.openfile(path);
    QCOMPARE(fixture.documents.DocList().size(), size_t(1));
    orvex::TDocInfo &doc = *fixture.documents.DocList().front();
    // The last two bytes, the CR LF, are left off because the save adds them again. After Yes the
    // file therefore equals NewBytes exactly.
    doc.Editor->setText(QString::fromLatin1(NewBytes.chopped(2)));
    doc.Editor->setModified(true);
    std::unique_ptr<ReadOnlyFolder> readOnly;
    // done() is not asked again, since the same step already succeeded in the block above.
    if (kind == u"read-only folder")
        readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
    const QStringList entries = entriesOf(dir.path());
    const struct stat before = statusOf(path);
    fixture.scripted.messageAnswers = {overwrite ? orvex::MsgResult::Yes : orvex::MsgResult::No};
    // SaveDocument() tells whether the file was written, which here is just the user's answer.
    QCOMPARE(doc.SaveDocument(false), overwrite);
    readOnly.reset();
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{orvex::withoutCopyQuestion(path)});
    QCOMPARE(readFileBytes(path), overwrite ? NewBytes : OldBytes);
    // After No the mark has to stay, or the document could be closed later without a prompt and
    // the text would be lost.
    QCOMPARE(doc.Editor->modified(), !overwrite);
    const struct stat after = statusOf(path);
    // The inode is the same for both answers: either nothing was written, or the bytes went into
    // the old file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(entriesOf(dir.path()), entries);
    // Holds for both answers, as the two names still lead to the same file.
    if (kind == u"hard link")
        QCOMPARE(readFileBytes(other), readFileBytes(path));
}

// Replace in Files asks nothing: such a file is listed as not replaced.
void TestFileSystem::replaceInFilesWithoutSafetyCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    // The second name rules out a new file, so the replacement has to overwrite in place and needs
    // a copy first, which NoCopies refuses.
    QVERIFY(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(dir.filePath(u"other.htm"_s)).constData()) == 0);
    const struct stat before = statusOf(path);
    NoCopies copies;
    QString problem;
    // Not ok because the count of replacements is not 1; the reason is handed back in problem.
    QVERIFY(!writeThrough(Through::ReplaceInFiles, path, &copies, &problem).ok());
    QVERIFY2(problem.startsWith(u"no safety copy of it can be kept"_s), qPrintable(problem));
    QCOMPARE(readFileBytes(path), OldBytes);
    QCOMPARE(statusOf(path).st_mode, before.st_mode);
    QCOMPARE(statusOf(path).st_nlink, before.st_nlink);
}

void TestFileSystem::saveDoesNotFollowAPlantedLink_data()
{
    QTest::addColumn<QString>("kind");
    // The kind tells what the page's name was when the document was opened: a plain file, one of
    // two hard links, or a symbolic link. In each row it then becomes a link to profile.
    QTest::newRow("a page, replaced by a link") << u"plain"_s;
    QTest::newRow("a hard-linked page, replaced by a link") << u"hard link"_s;
    QTest::newRow("a link, led elsewhere") << u"link"_s;
}

// The page's name was made a link to another file of the user's after the
// page was opened: the save says where it leads, writes nothing through it
// and offers another name.
void TestFileSystem::saveDoesNotFollowAPlantedLink()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString page = dir.filePath(u"shared.htm"_s);
    const QString real = dir.filePath(u"real.htm"_s);
    const QString victim = dir.filePath(u"profile"_s);
    writeFileBytes(victim, "mine\n");
    // In the link row the text lies in real.htm and shared.htm only leads there. In the other two
    // shared.htm is the file itself.
    writeFileBytes(kind == u"link"_s ? real : page, OldBytes);
    if (kind == u"hard link")
        QVERIFY(::link(QFile::encodeName(page).constData(), QFile::encodeName(real).constData()) ==
                0);
    if (kind == u"link")
        QVERIFY(QFile::link(real, page));

    DocumentsFixture fixture;
    fixture.documents.openfile(page);
    orvex::TDocInfo *doc = fixture.documents.currentDoc();
    QVERIFY(doc);
    doc->Editor->setText(u"<P>typed</P>"_s);
    doc->Editor->setModified(true);
    // Exchanged while the document is open. The document has to notice by what it remembers of the
    // name, since nothing tells it.
    QVERIFY(QFile::remove(page));
    QVERIFY(QFile::link(victim, page));

    const QString question = u"%1 is now a link to %2; it was not when the document was opened "
                             u"or last saved. Orvex does not write through it. Save the document "
                             u"under another name?"_s.arg(page, victim);
    // In the first round No ends the save: it returns false, the other file keeps its bytes and
    // the document its mark.
    fixture.scripted.messageAnswers = {orvex::MsgResult::No};
    QVERIFY(!doc->SaveDocument(false));
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{question});
    QCOMPARE(readFileBytes(victim), QByteArray("mine\n"));
    QVERIFY(doc->Editor->modified());

    const QString chosen = dir.filePath(u"mine.htm"_s);
    // Emptied, so that the second round's question is compared alone.
    fixture.scripted.messages.clear();
    fixture.scripted.messageAnswers = {orvex::MsgResult::Yes};
    // Yes leads to the file dialog, which gives this new name. The document then goes on under it.
    fixture.scripted.fileAnswers = {chosen};
    QVERIFY(doc->SaveDocument(false));
    // Asked again in the same words, because the first answer changed nothing about the link.
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{question});
    QCOMPARE(fixture.scripted.fileDialogs.size(), 1);
    QCOMPARE(readFileBytes(victim), QByteArray("mine\n"));
    QCOMPARE(readFileBytes(chosen), QByteArray("<P>typed</P>\r\n"));
    QCOMPARE(doc->Path, chosen);
    // The plain row has no real.htm. In the other two it is the file the name used to lead to, and
    // it must keep its text as well.
    if (kind != u"plain")
        QCOMPARE(readFileBytes(real), OldBytes);
}

// The same between the search and the replacement: the file the search read
// is no longer at its name.
void TestFileSystem::replaceInFilesDoesNotFollowAPlantedLink()
{
    QTemporaryDir dir;
    const QString page = dir.filePath(u"shared.htm"_s);
    const QString victim = dir.filePath(u"profile"_s);
    writeFileBytes(page, OldBytes);
    writeFileBytes(victim, OldBytes); // even with the same bytes
    namespace filesearch = orvex::filesearch;
    const orvex::search::Pattern pattern(u"old"_s, orvex::search::Options{});
    // Notes the page as it is now; the exchange below happens between this and the replacement.
    const filesearch::FileResult found = filesearch::searchFile(page, pattern);
    QCOMPARE(found.count, 1);
    QVERIFY(QFile::remove(page));
    QVERIFY(QFile::link(victim, page));
    const filesearch::FileReplaced replaced = filesearch::replaceInFile(found, pattern, u"new"_s);
    // The bytes behind the name are still those that the search read, so comparing contents alone
    // would not notice the exchange.
    QCOMPARE(replaced.problem, u"changed since the search; not replaced"_s);
    QCOMPARE(readFileBytes(victim), OldBytes);
}

void TestFileSystem::fileSizeLimitFailsTheSave_data()
{
    QTest::addColumn<bool>("hardLink"); // the in-place path
    QTest::newRow("new file renamed in place") << false;
    QTest::newRow("in place") << true;
}

// Beyond a file-size limit the program is not ended by SIGXFSZ: the save
// fails with the system's reason, leaves nothing behind, and the text stays.
void TestFileSystem::fileSizeLimitFailsTheSave()
{
    QFETCH(bool, hardLink);
    // The default action of this signal ends the process. It is put back before the window is
    // made, so a setting left by an earlier test cannot hide that the program has to deal with the
    // signal itself.
    std::signal(SIGXFSZ, SIG_DFL); // as the program starts
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(dir.filePath(u"other.htm"_s)).constData()) == 0);
    FormFixture fixture;
    fixture.form->documents().openfile(path);
    orvex::TDocInfo *doc = fixture.form->currentDoc();
    QVERIFY(doc);
    // 61 characters repeated 4096 times make 249,856, well over the limit of 64 KiB set below.
    doc->Editor->setText((QString(60, u'x') + u'\n').repeated(4096));
    doc->Editor->setModified(true);
    // Read back from the editor and not taken from the string above, so that the later comparison
    // is between two texts of the editor's own.
    const QString text = doc->Editor->text();
    const QStringList entries = entriesOf(dir.path());

    rlimit old{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without being root.
    rlimit limited = old;
    limited.rlim_cur = 64 * 1024;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
    QString message;
    // Caught here so that the limit is lifted before a check can end the test. Without an
    // exception the message stays empty and the check below fails.
    try {
        doc->SaveDocument(false);
    } catch (const orvex::PlatformError &error) {
        message = error.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY2(message.startsWith(u"Stream write error"_s) && message.contains(u"File too large"_s),
             qPrintable(message));
    QCOMPARE(readFileBytes(path), OldBytes);
    QCOMPARE(entriesOf(dir.path()), entries);
    QCOMPARE(doc->Editor->text(), text);
    QVERIFY(doc->Editor->modified());
}

// Replace in Files of a folder: a link that leads out of it, or to a file
// that is not a page by the filter, is listed and left alone; a file reached
// by two names (a link to an open page, a hard link) is searched and
// replaced once.
void TestFileSystem::replaceInFilesOverLinks()
{
    QTemporaryDir home;
    const QString folder = home.filePath(u"site"_s);
    const QString outside = home.filePath(u"outside/target.txt"_s);
    writeFileBytes(outside, "foo\n");
    writeFileBytes(folder + u"/notes.txt"_s, "foo\n");
    writeFileBytes(folder + u"/a.htm"_s, "<P>foo</P>\r\n");
    writeFileBytes(folder + u"/b.htm"_s, "<P>foo</P>\r\n");
    QVERIFY(QFile::link(outside, folder + u"/out.htm"_s));
    // The link's text is relative and is taken from the folder the link lies in. The name txt.htm
    // passes the file filter, but notes.txt behind it does not.
    QVERIFY(QFile::link(u"notes.txt"_s, folder + u"/txt.htm"_s));
    QVERIFY(QFile::link(u"a.htm"_s, folder + u"/link.htm"_s));
    // b.htm and hard.htm are two names of one file, which shall be searched and changed once.
    QVERIFY(::link(QFile::encodeName(folder + u"/b.htm"_s).constData(),
                   QFile::encodeName(folder + u"/hard.htm"_s).constData()) == 0);

    FormFixture fixture;
    fixture.form->documents().openfile(folder + u"/a.htm"_s);
    // a.htm is open, so its replacement is made in the editor. b.htm is not, so it is written on
    // disk, and the question counts it as the one file that cannot be undone.
    orvex::TMemo &open = *fixture.memo();
    orvex::tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    window.setLookIn(orvex::tools::LookIn::Folder);
    window.folderField()->setText(folder);
    window.findField()->setText(u"foo"_s);
    // The new text contains the old one, so a file handled twice, once under each name, would show
    // xxfoo.
    window.replaceField()->setText(u"xfoo"_s);
    // Made before the search starts, so that no signal is missed. It goes on counting through the
    // replacement.
    QSignalSpy done(&window, &orvex::tools::FindInFilesDialog::searchEnded);
    window.findInFiles();
    QVERIFY(done.wait(10000));
    // The two matches are in a.htm and b.htm; link.htm and hard.htm are second names of these and
    // add none. The two skipped are out.htm and txt.htm.
    QCOMPARE(window.statusLine()->text(), u"2 matches in 2 files, 2 skipped"_s);
    const QStringList rows = panelRows(*fixture.form->findInFilesPanel());
    // The panel names the target by its canonical path, so the expected text is built from that
    // too. The two could differ if the temporary folder is itself reached through a link.
    QVERIFY2(rows.contains(u"out.htm: Skipped: a link to %1, outside the searched folder"_s.arg(
                 QFileInfo(outside).canonicalFilePath())),
             qPrintable(rows.join(u'\n')));
    QVERIFY2(
        rows.contains(u"txt.htm: Skipped: a link to %1, which the file filter does not take"_s.arg(
            QFileInfo(folder + u"/notes.txt"_s).canonicalFilePath())),
        qPrintable(rows.join(u'\n')));

    fixture.dialogs->messageAnswers = {orvex::MsgResult::Yes};
    window.replaceInFiles();
    QVERIFY(done.wait(10000));
    QVERIFY(done.size() == 2 || done.wait(10000));
    QCOMPARE(
        fixture.dialogs->messages.last().text,
        u"Replace 2 occurrences in 2 files? 1 file is not open: its change cannot be undone."_s);
    QCOMPARE(window.statusLine()->text(), u"2 replaced in 2 files"_s);
    QCOMPARE(open.text(), u"<P>xfoo</P>\r\n"_s);
    QCOMPARE(readFileBytes(folder + u"/b.htm"_s), QByteArray("<P>xfoo</P>\r\n"));
    // Both names still share one inode, so the page was overwritten in place and the new text
    // shows under hard.htm too.
    QCOMPARE(statusOf(folder + u"/b.htm"_s).st_ino, statusOf(folder + u"/hard.htm"_s).st_ino);
    QCOMPARE(readFileBytes(outside), QByteArray("foo\n"));
    QCOMPARE(readFileBytes(folder + u"/notes.txt"_s), QByteArray("foo\n"));
    QVERIFY(QFileInfo(folder + u"/out.htm"_s).isSymLink());
}

void TestFileSystem::nulBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text"); // null: the file is refused
    QTest::addColumn<QByteArray>("saved");

    // 12 bytes of text and 4 NULs make 16. The length is given because a QByteArray made from a
    // plain literal would stop at the first NUL. Padding is dropped on loading and not written
    // back.
    QTest::newRow("padding at the end") << QByteArray("<P>one</P>\r\n\0\0\0\0", 16)
                                        << u"<P>one</P>\r\n"_s << QByteArray("<P>one</P>\r\n");
    // One NUL with text after it is not padding: 10 bytes, the NUL and 12 more make 23. The file
    // is refused instead of being cut there.
    QTest::newRow("NUL in the middle")
        << QByteArray("<P>one</P>\0<P>two</P>\r\n", 23) << QString() << QByteArray();
    QByteArray binary;
    // 7 and 256 have no common factor, so the bytes run through all 256 values and come to NUL at
    // each 256th step, in the midst of other bytes.
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 7);
    QTest::newRow("a binary file") << binary << QString() << QByteArray();
    // The byte order mark, two characters and two NUL units: 2 + 4 + 4 = 10 bytes. The save drops
    // the padding and adds CR and LF as units of two bytes, so it has 10 bytes again.
    QTest::newRow("UTF-16 padding") << QByteArray("\xFF\xFEo\0k\0\0\0\0\0", 10) << u"ok"_s
                                    << QByteArray("\xFF\xFEo\0k\0\r\0\n\0", 10);
    // Here k follows the NUL unit, so it is not padding and the file is refused as in the
    // single-byte case.
    QTest::newRow("UTF-16 NUL unit in the middle")
        << QByteArray("\xFF\xFEo\0\0\0k\0", 8) << QString() << QByteArray();
    // A NUL byte of a UTF-16 character is part of the character.
    QTest::newRow("UTF-16 without NUL units")
        << QByteArray("\xFF\xFEo\0k\0", 6) << u"ok"_s << QByteArray("\xFF\xFEo\0k\0\r\0\n\0", 10);
}

void TestFileSystem::nulBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nul.htm"_s);
    writeFileBytes(path, file);
    DocumentsFixture fixture;
    // guarded() turns the error thrown for a refused file into a message, so both kinds of row go
    // on from here.
    orvex::guarded(fixture.scripted, [&] { fixture.documents.openfile(path); });
    if (text.isNull()) {
        QCOMPARE(fixture.scripted.messageTexts(),
                 QStringList{path + u" is not a text file: it holds NUL bytes"_s});
        // A refusal leaves no half-made document in the list.
        QVERIFY(fixture.documents.DocList().empty());
        QCOMPARE(readFileBytes(path), file);
        return;
    }
    QVERIFY(fixture.scripted.messages.isEmpty());
    QCOMPARE(fixture.documents.DocList().size(), size_t(1));
    orvex::TDocInfo &doc = *fixture.documents.DocList().front();
    QCOMPARE(doc.Editor->text(), text);
    // Both padded files end with at least two NUL bytes. The UTF-16 file without NUL units ends
    // with only one, the high byte of k, and must not be reported as padded.
    QCOMPARE(doc.Notice.contains(u"padded"_s), file.endsWith(QByteArray(2, '\0')));
    // The text is as it was loaded, so the mark is set by hand before the save.
    doc.Editor->setModified(true);
    QVERIFY(doc.SaveDocument(false));
    QCOMPARE(readFileBytes(path), saved);
}

void TestFileSystem::reloadRefusesNulBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    writeFileBytes(path, OldBytes);
    DocumentsFixture fixture;
    fixture.documents.openfile(path);
    orvex::TDocInfo &doc = *fixture.documents.DocList().front();
    // The length of 14 takes in the NUL and the three bytes after it, which a plain literal would
    // lose.
    writeFileBytes(path, QByteArray("<P>one</P>\0two", 14));
    // reload() throws instead of showing a message itself, so the text is read from the exception.
    // QFAIL is reached only when it returns normally.
    try {
        doc.reload();
        QFAIL("a file with NUL bytes was reloaded");
    } catch (const orvex::PlatformError &error) {
        QCOMPARE(error.message(), path + u" is not a text file: it holds NUL bytes"_s);
    }
    // The file is refused before the editor's text is exchanged, so the user keeps what was there.
    QCOMPARE(doc.Editor->text(), u"<P>old text</P>\r\n"_s);
}

// Qt holds file names as UTF-8 text: a name of other bytes cannot be
// reached, and the message says why.
void TestFileSystem::nameThatIsNotUtf8()
{
    QTemporaryDir dir;
    // The byte E9 with a full stop after it is not valid UTF-8.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.htm"; // Latin-1
    // Made with fopen, because QFile takes names as QString and could not produce this byte where
    // names are UTF-8.
    FILE *file = std::fopen(name.constData(), "wb");
    QVERIFY(file);
    std::fputs("<P>Latin-1 name</P>", file);
    std::fclose(file);
    const QString path = QFile::decodeName(name);
    // The byte is lost in decoding when names are taken as UTF-8. When the name comes back whole,
    // names are read in another encoding here and the refusal cannot be tested.
    if (QFile::encodeName(path) == name)
        QSKIP("file names are not read as UTF-8 here");
    DocumentsFixture fixture;
    orvex::guarded(fixture.scripted, [&] { fixture.documents.openfile(path); });
    QCOMPARE(fixture.scripted.messageTexts(),
             QStringList{u"Cannot open file %1: its name is not valid UTF-8, and Orvex can open "
                         u"files only by UTF-8 names"_s.arg(path)});
    QVERIFY(fixture.documents.DocList().empty());
}

void TestFileSystem::projectsAreReadLikePages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("device") << u"device"_s;
}

// Refused at once, without waiting for a writer on the FIFO.
void TestFileSystem::projectsAreReadLikePages()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(u"site.oxp"_s);
    // Each kind is a name that must not be opened and read like a page: a FIFO would wait for a
    // writer, a folder has no bytes, and /dev/zero never ends.
    if (kind == u"fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        path = u"/dev/zero"_s;
    // Only checks the type of the exception. The call is made again below to compare its message.
    QVERIFY_THROWS_EXCEPTION(orvex::PlatformError, orvex::readProjectFile(path));
    try {
        orvex::readProjectFile(path);
    } catch (const orvex::PlatformError &error) {
        QCOMPARE(error.message(), u"Cannot open file %1"_s.arg(path));
    }
}

void TestFileSystem::recoveryFolderOfOthersIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // empty: used, and made private
    QTest::newRow("symbolic link") << u"symlink"_s << u"not a folder of its own"_s;
    QTest::newRow("another user's") << u"foreign"_s << u"belongs to another user"_s;
    QTest::newRow("another user's, open to all")
        << u"foreign 0777"_s << u"belongs to another user"_s;
    QTest::newRow("the user's, open to all") << u"open"_s << QString();
}

void TestFileSystem::recoveryFolderOfOthersIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir shared;
    const QString folder = shared.filePath(u"orvex"_s);
    const QByteArray name = QFile::encodeName(folder);
    if (kind == u"symlink") {
        // The link leads to a proper folder of the user's own, so the refusal can only be for the
        // link.
        QVERIFY(QDir().mkdir(shared.filePath(u"elsewhere"_s)));
        QVERIFY(QFile::link(shared.filePath(u"elsewhere"_s), folder));
    } else {
        QVERIFY(QDir().mkdir(folder));
        // Mode 0700 for the kind "foreign" and 0777 for the other two. A folder of another user is
        // refused with either mode.
        QVERIFY(::chmod(name.constData(), kind == u"foreign" ? 0700 : 0777) == 0);
        if (kind.startsWith(u"foreign"_s)) {
            if (!isRoot())
                QSKIP("a folder of another user can only be made by root");
            QVERIFY(::chown(name.constData(), Nobody, Nobody) == 0);
        }
    }
    // The constructor examines the folder, so isActive() and problem() can be asked at once.
    orvex::RecoveryStore store(folder);
    if (problem.isEmpty()) {
        QVERIFY(store.isActive());
        // A folder of the user's own is not refused for being open to all; it is used after its
        // mode was narrowed.
        QCOMPARE(statusOf(folder).st_mode & 0777, mode_t(0700));
        return;
    }
    QVERIFY(!store.isActive());
    QVERIFY2(store.problem().contains(problem), qPrintable(store.problem()));
    QVERIFY(store.leftovers().isEmpty());
    // In the row with the link this lists the folder behind it, so it also shows that nothing was
    // written through the link.
    QVERIFY(entriesOf(folder).isEmpty()); // not even a lock

    // The recovery failure bar says why at the first unsaved change.
    orvex::NotificationBar bar;
    new orvex::RecoveryFailureNotice(store, bar);
    QTextDocument document;
    // An empty description will do, since a refused folder gets no recovery file. Tracking is
    // still needed, because the bar appears on a tracked document's change.
    store.track(&document, [] { return orvex::RecoveryStore::Description{}; });
    document.setPlainText(u"typed"_s);
    document.setModified(true);
    // Polled, since the notice may come only in a later turn of the event loop.
    QTRY_VERIFY(!bar.isHidden());
    QVERIFY2(bar.text().contains(problem), qPrintable(bar.text()));
}

void TestFileSystem::leftoversOnlyOwnRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("symbolic link") << u"symlink"_s << u"not a file"_s;
    QTest::newRow("FIFO") << u"fifo"_s << u"not a file"_s;
    QTest::newRow("another user's file") << u"foreign"_s << u"another user"_s;
    QTest::newRow("NUL in the text") << u"nul"_s << u"NUL bytes"_s;
}

void TestFileSystem::leftoversOnlyOwnRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"orvex"_s);
    QVERIFY(QDir().mkdir(folder));
    orvex::recovery::Record record;
    record.path = dir.filePath(u"victim.htm"_s);
    record.encoding = "UTF-8";
    record.changed = QDateTime::currentDateTimeUtc();
    record.text = u"planted"_s;
    // The NUL is in the text of the record, while the file is a regular one of the user's own.
    // This row thus gets past the checks on the file and tests the contents.
    if (kind == u"nul")
        record.text = u"one"_s + QChar(0) + u"two"_s;
    // Has the form of a recovery file's name, so that the store lists it instead of passing it
    // over.
    const QString planted = QDir(folder).filePath(u"999999-deadbeef-1.orvexrecovery"_s);
    const QString elsewhere = dir.filePath(u"record"_s);
    // Apart from the NUL row the record could be read, so the refusal is for the file itself. In
    // the symlink row it lies outside the folder, with only a link inside.
    writeFileBytes(kind == u"symlink" ? elsewhere : planted, orvex::recovery::serialize(record));
    if (kind == u"symlink") {
        QVERIFY(QFile::link(elsewhere, planted));
    } else if (kind == u"fifo") {
        // The FIFO takes the name of the file just written. A store that opened it for reading
        // without care would wait here for a writer.
        QVERIFY(QFile::remove(planted));
        QVERIFY(::mkfifo(QFile::encodeName(planted).constData(), 0600) == 0);
    } else if (kind == u"foreign") {
        if (!isRoot())
            QSKIP("a file of another user can only be made by root");
        QVERIFY(::chown(QFile::encodeName(planted).constData(), Nobody, Nobody) == 0);
    }
    orvex::RecoveryStore store(folder);
    // One bad file does not put the store out of use, unlike a bad folder.
    QVERIFY(store.isActive());
    const QList<orvex::RecoveryStore::Leftover> found = store.leftovers();
    QCOMPARE(found.size(), 1);
    // The entry is listed without a record: the user learns the reason from problem, and the
    // planted text is not offered.
    QVERIFY(!found.first().record);
    QVERIFY2(found.first().problem.contains(problem), qPrintable(found.first().problem));
}

// A link put at the name of a recovery file is replaced, never written
// through.
void TestFileSystem::recoveryWriteReplacesAPlantedLink()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"orvex"_s);
    const QString victim = dir.filePath(u"victim"_s);
    writeFileBytes(victim, "mine\n");
    // Short delays, so that the two writes awaited below come soon.
    orvex::RecoveryStore store(folder,
                               {std::chrono::milliseconds(10), std::chrono::milliseconds(50)});
    QTextDocument document;
    store.track(&document, [] { return orvex::RecoveryStore::Description{}; });
    QSignalSpy written(&store, &orvex::RecoveryStore::fileWritten);
    document.setPlainText(u"first"_s);
    document.setModified(true);
    // The first write has to be done before the file's name is taken and the file exchanged for a
    // link.
    QTRY_COMPARE(written.size(), 1);
    const QString file = store.fileOf(&document);
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::link(victim, file));
    document.setPlainText(u"second"_s);
    document.setModified(true);
    QTRY_COMPARE(written.size(), 2);
    // Makes sure that no write is still under way when the files are read.
    store.waitForWrites();
    QCOMPARE(readFileBytes(victim), QByteArray("mine\n"));
    // The link is gone, so the second write put a file of its own at the name instead of following
    // it.
    QVERIFY(!QFileInfo(file).isSymLink());
    QVERIFY(readFileBytes(file).endsWith("second"));
    // The recovery file holds the user's text, so nobody else may read it, also when it took the
    // place of something else.
    QCOMPARE(statusOf(file).st_mode & 0777, mode_t(0600));
}

// A save killed while it overwrote a file in place leaves the old text, which
// the next start offers.
void TestFileSystem::safetyCopyIsOfferedAfterACrash()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"orvex"_s);
    const QString page = dir.filePath(u"page.htm"_s);
    writeFileBytes(page, "<P>caf&eacute;</P>\r\n");
    {
        // The block ends the store's life while its copy is still kept. The destructor must leave
        // that copy on disk; only release() may remove it.
        orvex::RecoveryStore crashed(folder);
        QVERIFY(!crashed.keep(page, readFileBytes(page)).isEmpty());
    } // never released
    // A second store on the same folder plays the next start of the program.
    orvex::RecoveryStore next(folder);
    const QList<orvex::RecoveryStore::Leftover> found = next.leftovers();
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().record, qPrintable(found.first().problem));
    QCOMPARE(found.first().record->path, page);
    // The record holds decoded text and not the bytes of the page: &eacute; comes back as U+00E9,
    // as if the page had been opened.
    QCOMPARE(found.first().record->text, u"<P>caf\u00e9</P>\r\n"_s);
    // The page has only ASCII bytes and is taken as windows-1252. The encoding is kept with the
    // text, since the record alone is left to say how the page was encoded.
    QCOMPARE(found.first().record->encoding, QByteArray("windows-1252"));
}

// Makes a main() with a QApplication, which the window and the notification bar need as widgets.
QTEST_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
