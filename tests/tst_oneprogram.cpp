// One program for every window: the hand-over of files from a second start
// to the running program, a socket left by a crash, messages that are no
// list of paths, the runtime folder's ownership; and the settings file of
// two programs that ran at once, merged at exit.
#include "app/settings.h"
#include "files.h"
#include "files/inifile.h"
#include "formfixture.h"
#include "singleinstance/handover.h"
#include "singleinstance/singleinstance.h"
#include "singleinstance/socketlistener.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// A folder that only its owner can enter, as a runtime folder is.
struct RuntimeFolder
{
    // Removed with everything in it when the object goes. The tests declare the folder before the
    // SingleInstance that listens in it, so the listener is destroyed first.
    QTemporaryDir dir;
    RuntimeFolder()
    {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
    QString socket() const { return dir.filePath(u"orvex-test.socket"_s); }
};

// A second start, on a thread of its own as it would be a process of its own.
bool handOverFromAnotherStart(const QString &socket, const QStringList &paths)
{
    // Read by this thread while the other still runs, hence atomic. The plain "taken" is read only
    // after join(), which makes the other thread's write visible.
    std::atomic<bool> done = false;
    bool taken = false;
    std::thread second([&] {
        SingleInstance instance(socket);
        taken = instance.handOver(paths, 5000);
        done = true;
    });
    // The running program answers from its event loop.
    QElapsedTimer waited;
    // qWait() keeps this thread's event loop turning; a bare join() would block the very program
    // that has to answer. After 10 seconds the loop gives up, and join() waits for the thread to
    // end by itself.
    waited.start();
    while (!done && waited.elapsed() < 10000)
        QTest::qWait(5);
    second.join();
    return taken;
}

} // namespace

// Plays both sides of a second start inside one process, from the bare message to a form that
// opens the files, and then the merge of settings lists. A listener answers only while its
// thread's event loop runs, so a hand-over that has to succeed goes through
// handOverFromAnotherStart(), and one that has to fail is called directly. Sockets live in a fresh
// RuntimeFolder for each test. Where a test lowers the descriptor limit, it puts the limit back
// before it checks the outcome, because a failing QCOMPARE returns from the function at once.
class TestOneProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageRoundTrip_data();
    void messageRoundTrip();
    void messagesThatAreNoListOfPaths_data();
    void messagesThatAreNoListOfPaths();

    void secondStartHandsOverItsFiles();
    void garbageOnTheSocketIsIgnored();
    void staleSocketIsTakenOver();
    void runningProgramIsNotTakenOver();
    void listeningSurvivesRunningOutOfDescriptors();
    void aFloodOfPeersLeavesDescriptorsFree();
    void silentProgramIsToldApart();
    void runtimeFolderMustBeTheUsersOwn();

    void mergeSettings_data();
    void mergeSettings();
    void twoProgramsAtOnceKeepBothRecentLists();
};

void TestOneProgram::messageRoundTrip_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("none") << QStringList();
    QTest::newRow("two") << QStringList{u"/home/a/x.htm"_s, u"/tmp/caf\u00e9 b.html"_s};
    // After its line break the name goes on with something that looks like an entry of its own.
    // Only the length in front of each path tells the parser where the path ends.
    QTest::newRow("line break in a name") << QStringList{u"/tmp/a\nb:3:x.htm"_s};
}

void TestOneProgram::messageRoundTrip()
{
    QFETCH(QStringList, paths);
    const QByteArray message = handover::message(paths);
    const handover::Parsed parsed = handover::parse(message);
    QCOMPARE(parsed.status, handover::Status::Complete);
    QCOMPARE(parsed.paths, paths);
    // Every shorter prefix is still on its way.
    for (qsizetype n = 0; n < message.size(); ++n)
        QCOMPARE(handover::parse(message.left(n)).status, handover::Status::Incomplete);
}

// A message is "ORVEX-OPEN 1", the number of paths and a line break, then for each path its length
// in bytes, a colon, the path and a line break. The rows break that form in different ways and
// must be Invalid, not Incomplete, which would mean that more bytes could still mend them.
void TestOneProgram::messagesThatAreNoListOfPaths_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("other version") << QByteArray("ORVEX-OPEN 2 0\n");
    QTest::newRow("relative path") << QByteArray("ORVEX-OPEN 1 1\n5:a.htm\n");
    QTest::newRow("length too short") << QByteArray("ORVEX-OPEN 1 1\n2:/a.htm\n");
    // The size is given because the constructor would otherwise stop at the NUL: 15 bytes for the
    // first line and 6 for "3:/a", the NUL and the line break.
    QTest::newRow("NUL in a path") << QByteArray("ORVEX-OPEN 1 1\n3:/a\0\n", 21);
    QTest::newRow("not UTF-8") << QByteArray("ORVEX-OPEN 1 1\n3:/a\xff\n");
    QTest::newRow("trailing bytes") << QByteArray("ORVEX-OPEN 1 0\nx");
    // Refused for the number alone, before a single path has come. The huge length below is
    // likewise refused without waiting for its bytes.
    QTest::newRow("too many files") << QByteArray("ORVEX-OPEN 1 5000\n");
    QTest::newRow("leading zero") << QByteArray("ORVEX-OPEN 01 0\n");
    QTest::newRow("huge length") << QByteArray("ORVEX-OPEN 1 1\n99999:/");
}

void TestOneProgram::messagesThatAreNoListOfPaths()
{
    QFETCH(QByteArray, bytes);
    const handover::Parsed parsed = handover::parse(bytes);
    QCOMPARE(parsed.status, handover::Status::Invalid);
    QVERIFY(parsed.paths.isEmpty());
}

void TestOneProgram::secondStartHandsOverItsFiles()
{
    RuntimeFolder runtime;
    QTemporaryDir pages;
    const QString a = pages.filePath(u"a.htm"_s);
    const QString b = pages.filePath(u"b.htm"_s);
    writeFileBytes(a, "first\r\n");
    writeFileBytes(b, "second\r\n");

    FormFixture fixture;
    SingleInstance running(runtime.socket());
    QVERIFY(running.listen());
    connect(&running, &SingleInstance::filesReceived, fixture.form.get(),
            &TForm1::openHandedOverFiles);
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {a, b}));
    QTRY_COMPARE(fixture.form->documents().DocList().size(), size_t(2));
    QCOMPARE(fixture.form->documents().DocList()[0]->Path, a);
    QCOMPARE(fixture.form->documents().DocList()[1]->Path, b);
    QCOMPARE(fixture.memo()->text(), u"second\r\n"_s);

    // A start without files only brings the window to the front.
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(fixture.form->documents().DocList().size(), size_t(2));
}

void TestOneProgram::garbageOnTheSocketIsIgnored()
{
    RuntimeFolder runtime;
    SingleInstance running(runtime.socket());
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    QLocalSocket peer;
    peer.connectToServer(runtime.socket());
    QVERIFY(peer.waitForConnected(2000));
    peer.write("ORVEX-OPEN 1 1\n7:../etc/\n"); // a path that is not whole
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    QVERIFY(received.isEmpty());
    QVERIFY(peer.readAll().isEmpty()); // no acknowledgement
    // The program still listens to the next start.
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {}));
}

void TestOneProgram::staleSocketIsTakenOver()
{
    RuntimeFolder runtime;
    // A program that crashed leaves its socket file, with nobody behind it.
    const QByteArray path = QFile::encodeName(runtime.socket());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    // bind() creates the file, and close() does not remove it. As listen() is not called on this
    // socket, a later connect is refused, just as after a crash.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(runtime.socket()));

    SingleInstance second(runtime.socket());
    // A start that tries to hand over finds nobody. After that listen() must clear the old file
    // away, because a bind to an existing path fails with EADDRINUSE.
    QVERIFY(!second.handOver({}, 500));
    QVERIFY(second.listen());
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {}));
}

void TestOneProgram::runningProgramIsNotTakenOver()
{
    RuntimeFolder runtime;
    SingleInstance first(runtime.socket());
    QVERIFY(first.listen());
    SingleInstance second(runtime.socket());
    // The socket file exists here as in the stale case, but somebody listens behind it, so this
    // listen() has to fail and leave the first program's socket working.
    QVERIFY(!second.listen());
    QVERIFY(first.isListening());
}

// Peers that connect while the program has no descriptor left wait until
// there is room again; the program goes on listening on its socket.
void TestOneProgram::listeningSurvivesRunningOutOfDescriptors()
{
#if defined(__SANITIZE_ADDRESS__)
    // Their checks of memory open pipes, which fail here and then report
    // good objects as bad ones.
    QSKIP("the sanitizers need descriptors of their own, and this test uses all of them up");
#endif
    RuntimeFolder runtime;
    SingleInstance running(runtime.socket());
    QVERIFY(running.listen());
    const QByteArray path = QFile::encodeName(runtime.socket());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);

    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 256;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> peers;
    for (;;) {
        // Non-blocking, because once the queue of waiting peers is full a blocking connect would
        // hang the same thread that has to accept them. The loop ends when socket() gets no
        // descriptor any more.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        peers.push_back(fd);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        QCoreApplication::processEvents(); // the program tries to take each one
    }
    QTest::qWait(50);
    for (int fd : peers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    QVERIFY(peers.size() > 100);

    QVERIFY(running.isListening());
    QVERIFY(QFileInfo::exists(runtime.socket()));
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {}));
}

// Another process holds 300 connections open and sends nothing: the program
// takes a few at a time, keeps descriptors free for its files, and answers a
// start again once the flood is over.
void TestOneProgram::aFloodOfPeersLeavesDescriptorsFree()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizers need descriptors of their own, and this test counts them");
#endif
    RuntimeFolder runtime;
    QTemporaryDir pages;
    const QString page = pages.filePath(u"page.htm"_s);
    writeFileBytes(page, "old\r\n");
    FormFixture fixture;
    fixture.form->documents().openfile(page);
    fixture.memo()->setSelText(u"typed "_s);
    SingleInstance running(runtime.socket());
    QVERIFY(running.listen());
    const QByteArray path = QFile::encodeName(runtime.socket());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    // A child process, as descriptors are counted per process: 300 sockets opened here would use
    // up this program's own limit.
    const pid_t flood = ::fork();
    if (flood == 0) {
        // The sockets are left open on purpose, and pause() keeps the child alive until it is
        // killed. _exit() would end it without running the exit handlers copied from the parent.
        for (int i = 0; i < 300; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child has made its connects. Since the parent has closed its writing end, a
    // child that died early gives end of file, 0 bytes, instead of an endless wait.
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::close(ready[0]);

    // As under "ulimit -n 64" (more when the test has more open already).
    int highest = 0;
    // /proc/self/fd has one entry for each open descriptor, named by its number. QDir::System is
    // there for the entries that lead to sockets and pipes.
    for (const QString &name : QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System))
        highest = std::max(highest, name.toInt());
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // RLIMIT_NOFILE is one above the highest descriptor allowed. Counted from the highest one in
    // use, this leaves room for MaxPeers connections and 24 more, for the save and the 16 files
    // below. With highest = 20 the sum is 45 + MaxPeers, and the result is at least 64.
    low.rlim_cur = rlim_t(std::max(highest + 1 + SocketListener::MaxPeers + 24, 64));
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The event loop has not run since the flood began, so the peers are still queued and are
    // taken only now, under the low limit.
    QTest::qWait(300); // the program takes what it takes
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    std::vector<int> files;
    // The 16 files stay open together while the peers are still connected; opened and closed in
    // turn, they would need just one free descriptor.
    for (int i = 0; i < 16; ++i)
        files.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ::setrlimit(RLIMIT_NOFILE, &old);
    ::kill(flood, SIGKILL);
    ::waitpid(flood, nullptr, 0);
    // Worked out before the descriptors are closed, but checked only after the child is gone and
    // the limit is back.
    const bool allOpened = std::all_of(files.begin(), files.end(), [](int fd) { return fd >= 0; });
    for (int fd : files)
        if (fd >= 0)
            ::close(fd);
    QCOMPARE(readFileBytes(page), QByteArray("typed old\r\n"));
    QVERIFY2(fixture.dialogs->messages.isEmpty(),
             qPrintable(fixture.dialogs->messageTexts().join(u'\n')));
    QVERIFY2(allOpened, "the peers took the descriptors a save needs");

    QVERIFY(running.isListening());
    QVERIFY(handOverFromAnotherStart(runtime.socket(), {}));
}

// A socket with a program behind it that takes no files is not a socket
// with nobody behind it: the second start can say so.
void TestOneProgram::silentProgramIsToldApart()
{
    RuntimeFolder runtime;
    SingleInstance nobody(runtime.socket());
    QVERIFY(!nobody.handOver({}, 200));
    QVERIFY(!nobody.wasUnanswered());

    const QByteArray path = QFile::encodeName(runtime.socket());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // The kernel completes connections into the queue without accept(), so the second start does
    // connect and then waits in vain for an answer.
    QCOMPARE(::listen(fd, 4), 0); // listens, never accepts
    SingleInstance second(runtime.socket());
    QVERIFY(!second.handOver({}, 300));
    QVERIFY(second.wasUnanswered());
    ::close(fd);
}

void TestOneProgram::runtimeFolderMustBeTheUsersOwn()
{
    RuntimeFolder runtime;
    QVERIFY(SingleInstance::isPrivateFolder(runtime.dir.path()));
    // The variable belongs to the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.dir.path()));
    QVERIFY(SingleInstance::socketPathForSession().startsWith(runtime.dir.path() + u"/orvex-"_s));

    // Others may enter it: not used, the program runs on its own.
    QFile::setPermissions(runtime.dir.path(), QFile::permissions(runtime.dir.path()) |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
    QVERIFY(!SingleInstance::isPrivateFolder(runtime.dir.path()));
    QVERIFY(SingleInstance::socketPathForSession().isEmpty());
    // Another user's folder (root's own /, when not run as root).
    if (::getuid() != 0)
        QVERIFY(!SingleInstance::isPrivateFolder(u"/"_s));
    qputenv("XDG_RUNTIME_DIR", u"relative/run"_s.toLocal8Bit());
    QVERIFY(SingleInstance::socketPathForSession().isEmpty());
    qputenv("XDG_RUNTIME_DIR", saved);
}

// A merge from three sides: this program's lists, the same lists as they were at its start, and
// what the file holds now. The start decides what a difference means: a template on disk but not
// in "mine" was removed here if the start had it, and added by the other program if not. Names and
// files are parallel lists, so a name and its file come and go together.
void TestOneProgram::mergeSettings_data()
{
    QTest::addColumn<SettingsLists>("mine");
    QTest::addColumn<SettingsLists>("atStart");
    QTest::addColumn<SettingsLists>("onDisk");
    QTest::addColumn<SettingsLists>("merged");
    const QStringList blank{u"Blank Document"_s};
    const QStringList none{u"(none)"_s};
    const SettingsLists start{blank, none, {u"/x"_s}};
    QTest::newRow("nobody else wrote") << SettingsLists{blank, none, {u"/a"_s, u"/x"_s}} << start
                                       << start << SettingsLists{blank, none, {u"/a"_s, u"/x"_s}};
    QTest::newRow("both added recent entries")
        << SettingsLists{blank, none, {u"/a"_s, u"/x"_s}} << start
        << SettingsLists{blank, none, {u"/b"_s, u"/x"_s}}
        << SettingsLists{blank, none, {u"/a"_s, u"/b"_s, u"/x"_s}};
    const QStringList xy{u"/x"_s, u"/y"_s};
    const QStringList yx{u"/y"_s, u"/x"_s};
    QTest::newRow("the other closed an entry again")
        << SettingsLists{blank, none, yx} << SettingsLists{blank, none, yx}
        << SettingsLists{blank, none, xy} << SettingsLists{blank, none, xy};
    const QStringList abcd{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s};
    // Here "/d" moved to the front; the other program moved "/c" up, added "/e" and lost "/d".
    // This program's move comes first, then the file's order: d, c, e, a, b.
    QTest::newRow("both closed entries again")
        << SettingsLists{blank, none, {u"/d"_s, u"/a"_s, u"/b"_s, u"/c"_s}}
        << SettingsLists{blank, none, abcd}
        << SettingsLists{blank, none, {u"/c"_s, u"/e"_s, u"/a"_s, u"/b"_s}}
        << SettingsLists{blank, none, {u"/d"_s, u"/c"_s, u"/e"_s, u"/a"_s, u"/b"_s}};
    // "/a" is missing on disk but still in this program's list, so it stays. That "/b" now leads
    // on disk is no move, only the gap closing. With templates, by contrast, a removal by the
    // other program is followed.
    QTest::newRow("an entry that left the other's list moves nothing up")
        << SettingsLists{blank, none, abcd} << SettingsLists{blank, none, abcd}
        << SettingsLists{blank, none, {u"/b"_s, u"/c"_s, u"/d"_s}}
        << SettingsLists{blank, none, abcd};
    // The other way round, a recent entry gone from "mine" since the start is not brought back by
    // the file.
    QTest::newRow("an entry opened here stays off")
        << SettingsLists{blank, none, {}} << start << start << SettingsLists{blank, none, {}};
    QTest::newRow("the other added a template")
        << start << start
        << SettingsLists{blank + QStringList{u"Theirs"_s},
                         none + QStringList{u"/t.htm"_s},
                         {u"/x"_s}}
        << SettingsLists{
               blank + QStringList{u"Theirs"_s}, none + QStringList{u"/t.htm"_s}, {u"/x"_s}};
    QTest::newRow("the other removed a template")
        << SettingsLists{blank + QStringList{u"Old"_s}, none + QStringList{u"/o.htm"_s}, {}}
        << SettingsLists{blank + QStringList{u"Old"_s}, none + QStringList{u"/o.htm"_s}, {}}
        << SettingsLists{blank, none, {}} << SettingsLists{blank, none, {}};
    QTest::newRow("a template removed here stays removed")
        << SettingsLists{blank, none, {}}
        << SettingsLists{blank + QStringList{u"Old"_s}, none + QStringList{u"/o.htm"_s}, {}}
        << SettingsLists{blank + QStringList{u"Old"_s}, none + QStringList{u"/o.htm"_s}, {}}
        << SettingsLists{blank, none, {}};
    QTest::newRow("same new template in both: mine")
        << SettingsLists{blank + QStringList{u"T"_s}, none + QStringList{u"/mine"_s}, {}} << start
        << SettingsLists{blank + QStringList{u"T"_s}, none + QStringList{u"/theirs"_s}, {}}
        << SettingsLists{blank + QStringList{u"T"_s}, none + QStringList{u"/mine"_s}, {}};
}

void TestOneProgram::mergeSettings()
{
    QFETCH(SettingsLists, mine);
    QFETCH(SettingsLists, atStart);
    QFETCH(SettingsLists, onDisk);
    QFETCH(SettingsLists, merged);
    // Qualified, because inside the class the plain name means this test slot.
    const SettingsLists result = orvex::mergeSettings(mine, atStart, onDisk);
    QCOMPARE(result.templateNames, merged.templateNames);
    QCOMPARE(result.templateFiles, merged.templateFiles);
    QCOMPARE(result.recentDocs, merged.recentDocs);
}

void TestOneProgram::twoProgramsAtOnceKeepBothRecentLists()
{
    FormFixture first("[Recent Docs]\n1=/web/old.htm\n");
    // A second program (--new-window) on the same settings file.
    auto scripted = std::make_unique<ScriptedDialogs>();
    // Made while the first window is still open, so what it knows from its start has neither
    // "/web/first.htm" nor the template "First's".
    auto second = std::make_unique<TForm1>(std::move(scripted));
    second->FirstTick = false;

    first.form->AddRecentDoc(u"/web/first.htm"_s);
    first.form->templates().TemplateNames << u"First's"_s;
    first.form->templates().TemplateFiles << u"/t/first.htm"_s;
    first.form->close();
    second->AddRecentDoc(u"/web/second.htm"_s);
    // The first window has already closed, so this one has to merge: its own "/web/second.htm"
    // leads, then comes "/web/first.htm" from the file, then "/web/old.htm", which both had.
    second->close();

    IniFile ini;
    QVERIFY(ini.load(first.settingsPath()));
    QCOMPARE(ini.readString(u"Recent Docs", u"1"), u"/web/second.htm"_s);
    QCOMPARE(ini.readString(u"Recent Docs", u"2"), u"/web/first.htm"_s);
    QCOMPARE(ini.readString(u"Recent Docs", u"3"), u"/web/old.htm"_s);
    QCOMPARE(ini.readString(u"Templates", u"First's"), u"/t/first.htm"_s);
}

QTEST_MAIN(TestOneProgram)
#include "tst_oneprogram.moc"
