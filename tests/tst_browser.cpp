// Preview in Browser opens the user's web browser: the browser command of
// the options, else the desktop's default browser, else its program for
// https addresses. The desktop is faked: xdg-settings and xdg-mime on PATH,
// launcher entries in a temporary XDG_DATA_DIRS, browsers that write down
// their arguments.
#include "files/inifile.h"
#include "files/launch.h"
#include "formfixture.h"
#include "toolmenufixture.h"
#include "tools/browser.h"
#include "tools/desktopentry.h"
#include "tools/optionsdlg.h"
#include "tools/preview.h"
#include "widgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

using orvex::tools::commandForPage;
using orvex::tools::DesktopEntry;
using orvex::tools::splitExecLine;

namespace {

// Previews saved pages with small shell scripts in place of the browser, then checks which
// arguments the script received or which error message the user got. FakeDesktop points the
// environment at a temporary folder for as long as it lives, so it is created before the fixture
// that starts the browser. previewSavedPage writes a page, runs the preview command and returns
// once the launcher has stopped watching the process; the recorded arguments and messages are read
// after that. The steps in between, splitting an Exec line, filling in its field codes and reading
// a launcher entry, have tests of their own that start no process.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    // QVERIFY returns from this function alone when it fails. The test is then marked as failed,
    // but the caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// A desktop of its own: bin/ goes first on PATH, share/applications holds
// the launcher entries.
struct FakeDesktop
{
    // Members are destroyed after the destructor's body, so the folder is removed once the
    // environment no longer points into it.
    QTemporaryDir root;
    // The old values are read while the members are initialised, before the constructor's body
    // overwrites the variables.
    QByteArray oldPath = qgetenv("PATH");
    QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");

    // bin/ becomes the whole of PATH. That is why the scripts below call programs such as /bin/mv
    // or /usr/bin/head by their full path.
    FakeDesktop()
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("share/applications"));
        QDir(root.path()).mkpath(QStringLiteral("home"));
        // Only the fake tools: the machine's own desktop stays out of it.
        qputenv("PATH", QFile::encodeName(bin()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("share"))));
        // An empty folder of its own, so that launcher entries in the user's real data folder
        // cannot be found.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    }
    ~FakeDesktop()
    {
        qputenv("PATH", oldPath);
        qputenv("XDG_DATA_DIRS", oldDataDirs);
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString record() const { return root.filePath(QStringLiteral("arguments")); }

    // A query tool that answers with one line, or fails.
    void tool(const QString &name, const QByteArray &answer, int exitCode = 0)
    {
        // The answer is placed between single quotes in the script, so it must not contain one
        // itself. It is printed even when the exit code reports a failure.
        writeFile(bin() + QLatin1Char('/') + name,
                  "#!/bin/sh\nprintf '%s\\n' '" + answer + "'\nexit " +
                      QByteArray::number(exitCode) + "\n",
                  true);
    }
    // A browser that writes each of its arguments on a line of its own.
    QString browser(const QString &name)
    {
        const QString path = bin() + QLatin1Char('/') + name;
        // The arguments are written to a .part file that is then renamed, so a reader finds either
        // no record or a complete one. The redirection creates the file even when there are no
        // arguments, which keeps such a run apart from no run at all.
        writeFile(path,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                      QFile::encodeName(record()) + ".part'\n/bin/mv '" +
                      QFile::encodeName(record()) + ".part' '" + QFile::encodeName(record()) +
                      "'\n",
                  true);
        return path;
    }
    void entry(const QString &relativePath, const QByteArray &text)
    {
        const QString path = root.filePath(QStringLiteral("share/applications/") + relativePath);
        // The relative path may name a vendor's folder, which has to exist before the file can be
        // written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, text);
    }
    QStringList recordedArguments() const
    {
        QFile file(record());
        // A missing record becomes a readable word in the list, so a failed comparison says at
        // once that nothing was started.
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no browser ran)")};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Each argument ends with a line feed, so the split leaves one empty piece at the end.
        // Just that one is removed; an empty last argument would still show.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// The preview of the tools' fixture or of the window, and its command.
orvex::tools::Preview &previewOf(ToolMenuFixture &f)
{
    return f.preview;
}
// The overloads for the two fixtures let previewSavedPage be a single template for the tools'
// fixture and the whole window.
orvex::tools::Preview &previewOf(FormFixture &f)
{
    return f.form->preview();
}
void runPreview(ToolMenuFixture &f)
{
    f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
}
void runPreview(FormFixture &f)
{
    f.form->runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
}

} // namespace

// The tests that start a browser declare their FakeDesktop before the fixture. Locals go in
// reverse order, so the fixture is gone before the real environment comes back.
class TestBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execLineWords_data();
    void execLineWords();
    void fieldCodes_data();
    void fieldCodes();
    void launcherEntryGroup();
    void desktopChoosesTheBrowser_data();
    void desktopChoosesTheBrowser();
    void aPageNameIsNeverShellText();
    void entryLookupOverDeepFolders();
    void browserCommandOfTheOptions();
    void browserThatFailsAtOnceIsReported();
    void errorOutputIsNotKept();
    void browserThatCannotStart_data();
    void browserThatCannotStart();
    void noBrowserAnywhere();

private:
    // Previews a saved page of the fixture (the tools' or the window's) and
    // waits for the browser's watch to end.
    template <typename Fixture>
    QString previewSavedPage(Fixture &f, QTemporaryDir &folder,
                             const QString &name = QStringLiteral("my page.htm"));
};

void TestBrowser::execLineWords_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("words");
    // Splitting leaves field codes as they are; commandForPage fills them in later.
    QTest::newRow("plain") << "firefox-esr %u" << QStringList{"firefox-esr", "%u"};
    QTest::newRow("runs of blanks") << "  a \t b  " << QStringList{"a", "b"};
    QTest::newRow("quoted blank") << R"("/opt/My Browser/run" --x %U)"
                                  << QStringList{"/opt/My Browser/run", "--x", "%U"};
    // Inside quotes a backslash is dropped in front of a quote, a dollar sign, a backtick or
    // another backslash, and the character behind it is kept.
    QTest::newRow("escapes in quotes")
        << R"(sh "a \"b\" \$c \`d\` \\e")" << QStringList{"sh", R"(a "b" $c `d` \e)"};
    // Quotes do not end a word. The text before, inside and after them forms one argument, here
    // --name=a bc.
    QTest::newRow("quotes join a word") << R"(--name="a b"c)" << QStringList{"--name=a bc"};
    // An empty pair of quotes still counts as an argument and must not vanish like a run of
    // blanks.
    QTest::newRow("empty quoted word") << R"(a "" b)" << QStringList{"a", "", "b"};
    QTest::newRow("no shell meaning") << "a;b $(c) |d" << QStringList{"a;b", "$(c)", "|d"};
    // A percent sign inside quotes is doubled, so that commandForPage turns it back into a plain
    // "%f" instead of the page. The unquoted x%f keeps its code.
    QTest::newRow("a field code in quotes is plain")
        << R"(sh -c "log %f" x%f)" << QStringList{"sh", "-c", "log %%f", "x%f"};
}

void TestBrowser::execLineWords()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, words);
    QCOMPARE(splitExecLine(exec), std::optional<QStringList>(words));
}

void TestBrowser::fieldCodes_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("command");
    const QString file = QStringLiteral("/tmp/my page.htm");
    const QString url = QStringLiteral("file:///tmp/my%20page.htm");
    QTest::newRow("%u") << QStringList{"b", "%u"} << QStringList{"b", url};
    QTest::newRow("%U") << QStringList{"b", "--new", "%U"} << QStringList{"b", "--new", url};
    QTest::newRow("%f") << QStringList{"b", "%f"} << QStringList{"b", file};
    QTest::newRow("%F") << QStringList{"b", "%F", "-x"} << QStringList{"b", file, "-x"};
    // A command without a page code still gets the page, as an address and not as a path.
    QTest::newRow("no code: the address last")
        << QStringList{"b", "-x"} << QStringList{"b", "-x", url};
    // "%%" gives a single percent sign. The words %d and %m disappear altogether instead of
    // leaving empty arguments, and as none of these stands for the page, the address is added at
    // the end.
    QTest::newRow("%% and an old code")
        << QStringList{"b", "100%%", "%d", "%m"} << QStringList{"b", "100%", url};
    QTest::newRow("inside a word")
        << QStringList{"b", "--url=%u"} << QStringList{"b", "--url=" + url};
    // %i becomes two arguments, --icon and the icon's name; %c gives the entry's name and %k the
    // path of the entry's file.
    QTest::newRow("icon, name, entry")
        << QStringList{"b", "%i", "%c", "%k", "%u"}
        << QStringList{"b", "--icon", "web", "Web Browser", "/e.desktop", url};
    // %U is not filled in within a longer word, so the whole word is dropped, the %u in it
    // included. The page would be lost with it, so the address is added at the end.
    QTest::newRow("a list code inside a word goes, with its page")
        << QStringList{"b", "x%u%U"} << QStringList{"b", url};
    // This is what splitExecLine makes of a quoted "log %f". The shell's text ends up with a
    // literal %f, and the page becomes a separate argument.
    QTest::newRow("a quoted code stays: the address last")
        << QStringList{"sh", "-c", "log %%f"} << QStringList{"sh", "-c", "log %f", url};
    // No words must give no command; the address alone would otherwise be taken for the program.
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestBrowser::fieldCodes()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, command);
    DesktopEntry entry;
    entry.name = QStringLiteral("Web Browser");
    entry.icon = QStringLiteral("web");
    QCOMPARE(commandForPage(words, QStringLiteral("/tmp/my page.htm"),
                            QStringLiteral("file:///tmp/my%20page.htm"), entry,
                            QStringLiteral("/e.desktop")),
             command);
}

void TestBrowser::launcherEntryGroup()
{
    // Only the [Desktop Entry] group counts, so the Exec lines of the groups before and after it
    // are ignored, as is the German name. In the file's text, \s stands for a blank and a double
    // backslash for a single one.
    const auto entry = orvex::tools::parseDesktopEntry(
        "# comment\n[Desktop Action new]\nExec=wrong\n\n[Desktop Entry]\nName=Web\n"
        "Name[de]=Netz\nExec=/opt/web\\sbrowser --a=\\\\ %u\nIcon=web\n[Other]\nExec=no\n");
    QVERIFY(entry);
    QCOMPARE(entry->exec, QStringLiteral("/opt/web browser --a=\\ %u"));
    QCOMPARE(entry->name, QStringLiteral("Web"));
    QVERIFY(!entry->hidden);
    // An entry without an Exec line, or with one outside any group, gives no result, and neither
    // does a command line whose quote stays open.
    QVERIFY(!orvex::tools::parseDesktopEntry("[Desktop Entry]\nName=x\n"));
    QVERIFY(!orvex::tools::parseDesktopEntry("Exec=x\n"));
    QVERIFY(!splitExecLine(QStringLiteral("a \"b")));
}

template <typename Fixture>
QString TestBrowser::previewSavedPage(Fixture &f, QTemporaryDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    writeFile(path, "<P>x");
    orvex::TDocInfo *doc = f.addDocument(QStringLiteral("<P>x"), name);
    // The document now counts as saved under this path, which is the file the tests expect the
    // browser to be given.
    doc->Path = path;
    doc->Saved = true;
    runPreview(f);
    orvex::tools::BrowserLauncher &launcher = previewOf(f).browser();
    // The start is watched for a moment; then the watcher goes.
    [&] {
        // QTRY_VERIFY returns without a value when it fails, which a function returning a QString
        // does not allow, hence the lambda. A launch that is still watched is a child object of
        // the launcher, so an empty list means that the outcome is known.
        QTRY_VERIFY_WITH_TIMEOUT(launcher.findChildren<orvex::DetachedStart *>().isEmpty(), 10000);
    }();
    return path;
}

void TestBrowser::desktopChoosesTheBrowser_data()
{
    QTest::addColumn<QByteArray>("settingsAnswer");
    QTest::addColumn<int>("settingsExit");
    QTest::addColumn<QString>("entryPath"); // where the chosen entry lives
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QStringList>("expected"); // "@" stands for the page
    // The temporary folder is not known while the table is built, so %BIN% and "@" are filled in
    // by the test itself.
    QTest::newRow("default browser") << QByteArray("webby.desktop") << 0 << "webby.desktop"
                                     << QByteArray("%BIN%/browser %u") << QStringList{"file://@"};
    // A dash in an entry's id can stand for a folder: acme-webby.desktop is found as
    // acme/webby.desktop.
    QTest::newRow("vendor folder")
        << QByteArray("acme-webby.desktop") << 0 << "acme/webby.desktop"
        << QByteArray("\"%BIN%/browser\" --new-window %f") << QStringList{"--new-window", "@"};
    // Here the first dash belongs to the folder's name and just the second one separates folder
    // and file, so replacing every dash would miss the entry.
    QTest::newRow("a dash in the vendor's name")
        << QByteArray("acme-web-webby.desktop") << 0 << "acme-web/webby.desktop"
        << QByteArray("%BIN%/browser %u") << QStringList{"file://@"};
    // Each dash may stand for a folder: the lookup must not try every way.
    QTest::newRow("an id of many dashes: the https handler")
        << ("a" + QByteArray("-a").repeated(40) + ".desktop") << 0 << "secure.desktop"
        << QByteArray("%BIN%/browser %u") << QStringList{"file://@"};
    // xdg-settings fails with exit code 2, and the id is taken from xdg-mime instead.
    QTest::newRow("no default: the https handler")
        << QByteArray("") << 2 << "secure.desktop" << QByteArray("%BIN%/browser --from-mime %U")
        << QStringList{"--from-mime", "file://@"};
    // An answer that is a path and not a plain id is passed over, and the https handler is used.
    QTest::newRow("odd answer: the https handler")
        << QByteArray("../../etc/evil.desktop") << 0 << "secure.desktop"
        << QByteArray("%BIN%/browser %u") << QStringList{"file://@"};
}

void TestBrowser::desktopChoosesTheBrowser()
{
    QFETCH(QByteArray, settingsAnswer);
    QFETCH(int, settingsExit);
    QFETCH(QString, entryPath);
    QFETCH(QByteArray, exec);
    QFETCH(QStringList, expected);
    FakeDesktop desktop;
    desktop.browser(QStringLiteral("browser"));
    desktop.tool(QStringLiteral("xdg-settings"), settingsAnswer, settingsExit);
    desktop.tool(QStringLiteral("xdg-mime"), "secure.desktop");
    // The handler of text/html would be an editor: never asked for.
    desktop.entry(QStringLiteral("editor.desktop"), "[Desktop Entry]\nExec=/bin/false\n");
    // Apart from the editor's, only the entry that the row expects exists. Asking the wrong tool
    // therefore leads to an id without a file and leaves no record.
    desktop.entry(entryPath, "[Desktop Entry]\nType=Application\nName=Webby\nExec=" +
                                 exec.replace("%BIN%", QFile::encodeName(desktop.bin())) + "\n");

    ToolMenuFixture f;
    QTemporaryDir folder;
    const QString page = previewSavedPage(f, folder);
    // The page's name contains a blank, so its address has %20 where the path has the blank
    // itself.
    const QString pageUrl = QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
    for (QString &word : expected)
        word = word == u"file://@" ? pageUrl : word == u"@" ? page : word;
    QCOMPARE(desktop.recordedArguments(), expected);
    QVERIFY(f.dialogs->messages.isEmpty());
}

// A launcher entry that hands the page to a shell inside a quoted argument
// gets the page as an argument of its own, never as part of the shell's text.
void TestBrowser::aPageNameIsNeverShellText()
{
    FakeDesktop desktop;
    desktop.browser(QStringLiteral("browser"));
    // PATH holds just the fake bin/, so without this link touch would not be found, and the check
    // for INJECTED would pass for the wrong reason.
    QFile::link(QStringLiteral("/usr/bin/touch"), desktop.bin() + QStringLiteral("/touch"));
    desktop.tool(QStringLiteral("xdg-settings"), "webby.desktop");
    desktop.entry(QStringLiteral("webby.desktop"), "[Desktop Entry]\nExec=/bin/sh -c \"" +
                                                       QFile::encodeName(desktop.bin()) +
                                                       "/browser %f\"\n");
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = desktop.root.filePath(QStringLiteral("home"));
    // If the page's name became part of the shell's text, its bare cd would change to HOME and
    // touch would create INJECTED there. A file name cannot contain a slash, so the test needs
    // HOME to be a folder it can look into.
    qputenv("HOME", QFile::encodeName(home));
    {
        ToolMenuFixture f;
        QTemporaryDir folder;
        previewSavedPage(f, folder, QStringLiteral("x;cd;touch INJECTED;.htm"));
        QVERIFY(!QFile::exists(home + QStringLiteral("/INJECTED")));
        // The browser sees the literal %f from the quoted text. The page itself went to the shell
        // as a further argument, which the shell's text does not use.
        QCOMPARE(desktop.recordedArguments(), QStringList{"%f"});
        QVERIFY(f.dialogs->messages.isEmpty());
    }
    qputenv("HOME", oldHome);
}

// Folders a/a/a/… that match every dash of the id: still a bounded search.
void TestBrowser::entryLookupOverDeepFolders()
{
    FakeDesktop desktop;
    QString folder = desktop.root.filePath(QStringLiteral("share/applications"));
    for (int depth = 0; depth < 30; ++depth)
        folder += QStringLiteral("/a");
    QVERIFY(QDir().mkpath(folder));
    desktop.entry(QStringLiteral("a/a/b.desktop"), "[Desktop Entry]\nExec=b\n");
    QElapsedTimer timer;
    timer.start();
    // The id has 40 dashes, and the first 30 of them can each be followed into a real folder.
    // Trying both readings of each dash would double the work every time. No such entry exists, so
    // the result is an empty string.
    QCOMPARE(orvex::tools::BrowserChoice::entryFile(QStringLiteral("a") +
                                                    QStringLiteral("-a").repeated(40) + ".desktop"),
             QString());
    // An id of a million characters and more has to be turned down just as quickly.
    QCOMPARE(orvex::tools::BrowserChoice::entryFile(QStringLiteral("a-").repeated(500000) +
                                                    QStringLiteral("b.desktop")),
             QString());
    // The search must still find an entry two folders down, where both dashes stand for folders.
    QCOMPARE(orvex::tools::BrowserChoice::entryFile(QStringLiteral("a-a-b.desktop")),
             desktop.root.filePath(QStringLiteral("share/applications/a/a/b.desktop")));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestBrowser::browserCommandOfTheOptions()
{
    FakeDesktop desktop;
    desktop.tool(QStringLiteral("xdg-settings"), "webby.desktop");
    // The desktop's own choice is /bin/false, which records nothing, so the test fails if the
    // command from the options is not preferred.
    desktop.entry(QStringLiteral("webby.desktop"), "[Desktop Entry]\nExec=/bin/false %u\n");
    // The blank in the program's name means that the command has to quote it.
    const QString browser = desktop.browser(QStringLiteral("my browser"));

    auto f = std::make_unique<FormFixture>();
    const QString command = QLatin1Char('"') + browser + QStringLiteral("\" --profile \"a b\" %f");
    // Stands in for the user: the function is called with the open options dialog, and its return
    // value is the dialog's result.
    f->dialogs->dialogAnswers << [&](QDialog &dialog) {
        auto &options = static_cast<orvex::TOptionsDlg &>(dialog);
        // The inner lambda is needed because QVERIFY returns without a value, while the outer one
        // returns an int. The field starts empty, as no browser command has been set yet.
        [&] { QVERIFY(child<QLineEdit>(options, "BrowserCommandEdit")->text().isEmpty()); }();
        child<QLineEdit>(options, "BrowserCommandEdit")->setText(command);
        return int(QDialog::Accepted);
    };
    f->form->runCommand(orvex::WindowCommand::Options);
    QTemporaryDir folder;
    const QString page = previewSavedPage(*f, folder);
    // "a b" arrives as one argument without its quotes, and %f gives the path and not the address.
    QCOMPARE(desktop.recordedArguments(), (QStringList{"--profile", "a b", page}));

    // Kept in the settings file, beside the other options.
    f->restart();
    // The window is destroyed before the settings file is read, so the check sees what is left on
    // disk after a restart.
    f->form.reset();
    orvex::IniFile ini;
    QVERIFY(ini.load(f->settingsPath()));
    QCOMPARE(ini.readString(QStringLiteral("Previewers"), QStringLiteral("BrowserCommand")),
             command);
    // Tests the reading alone, from a settings file prepared in advance. The value begins with a
    // quote and has more inside, and all of them must come back unchanged.
    FormFixture again(QByteArrayLiteral("[Previewers]\nBrowserCommand=") + command.toUtf8());
    QCOMPARE(again.form->preview().browser().browserCommand(), command);
}

void TestBrowser::browserThatFailsAtOnceIsReported()
{
    FakeDesktop desktop;
    const QString failing = desktop.bin() + QStringLiteral("/chromium");
    writeFile(failing,
              "#!/bin/sh\necho 'Running as root without --no-sandbox is not supported.' >&2\n"
              "exit 1\n",
              true);
    desktop.tool(QStringLiteral("xdg-settings"), "chromium.desktop");
    desktop.entry(QStringLiteral("chromium.desktop"),
                  "[Desktop Entry]\nExec=" + QFile::encodeName(failing) + " %U\n");
    ToolMenuFixture f;
    QTemporaryDir folder;
    previewSavedPage(f, folder);
    // One message has to hold both the browser's own error text and its exit code; the failure
    // must not be reported twice.
    QCOMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().type, orvex::MsgType::Error);
    const QString text = f.dialogs->messages.first().text;
    QVERIFY2(
        text.contains(QLatin1String("Running as root without --no-sandbox is not supported.")) &&
            text.contains(QLatin1String("exit code 1")),
        qPrintable(text));
}

// A browser that floods its error output: only the start is kept, and only
// while it is watched; later writes neither pile up nor meet a closed pipe.
void TestBrowser::errorOutputIsNotKept()
{
    FakeDesktop desktop;
    const QString noisy = desktop.bin() + QStringLiteral("/noisy");
    const QByteArray record = QFile::encodeName(desktop.record());
    // The script floods its error output, notes the size of the file behind descriptor 2, and
    // sleeps beyond the 300 ms watch before it writes again. The .later file appears only if that
    // second write succeeded.
    writeFile(noisy,
              "#!/bin/sh\n"
              "/usr/bin/head -c 4000000 /dev/zero >&2\n"
              "/usr/bin/stat -L -c %s /proc/$$/fd/2 > '" +
                  record +
                  ".size'\n"
                  "/bin/sleep 1\n"
                  "/usr/bin/head -c 4000000 /dev/zero >&2 && echo wrote > '" +
                  record + ".later'\nexit 3\n",
              true);
    auto *start = new orvex::DetachedStart(noisy, {}, std::chrono::milliseconds(300));
    QSignalSpy done(start, &orvex::DetachedStart::done);
    QSignalSpy failed(start, &orvex::DetachedStart::exitedWithError);
    QVERIFY(done.wait(10000));
    // The script's exit code 3 comes after the watch and is not reported as a failed start.
    QVERIFY(failed.isEmpty()); // still running when the watch ended
    // The object goes while the script is still asleep, so the second write has to succeed without
    // anyone watching it.
    delete start;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop.record() + QStringLiteral(".later")), 15000);
    QFile size(desktop.record() + QStringLiteral(".size"));
    QVERIFY(size.open(QIODevice::ReadOnly));
    // The script wrote 4000000 bytes before it measured, so a size below 65536 shows that they
    // were not collected in a file.
    QVERIFY2(size.readAll().trimmed().toLongLong() < 65536, "the error output was kept");

    // One that ends within the watch: the message holds the start only.
    writeFile(noisy,
              "#!/bin/sh\nprintf 'first words' >&2\n/usr/bin/head -c 4000000 /dev/zero | "
              "/usr/bin/tr '\\0' x >&2\nexit 3\n",
              true);
    // The script ends well within these five seconds, so this time exit code 3 has to be reported.
    orvex::DetachedStart ending(noisy, {}, std::chrono::milliseconds(5000));
    QSignalSpy endingFailed(&ending, &orvex::DetachedStart::exitedWithError);
    QVERIFY(QSignalSpy(&ending, &orvex::DetachedStart::done).wait(10000));
    QCOMPARE(endingFailed.size(), 1);
    const QString message = endingFailed.first().first().toString();
    // The zero bytes were turned into x, so the beginning of the flood is readable right behind
    // "first words". The limit of 5000 characters shows that the rest was cut off.
    QVERIFY2(message.contains(QLatin1String("exit code 3")) &&
                 message.contains(QLatin1String("first wordsxxx")) && message.size() < 5000,
             qPrintable(message.left(200)));
}

void TestBrowser::browserThatCannotStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "/nonexistent/browser %u"
                             << "No such file or directory";
    // A bare name is looked up on PATH, and a miss has its own wording, unlike the system's error
    // for a full path that does not exist.
    QTest::newRow("not on PATH") << "no-such-browser"
                                 << "no such program";
    QTest::newRow("not executable") << "%BIN%/plain %u"
                                    << "Permission denied";
    // The command cannot be split into words, so the message has to name the quote as the reason.
    QTest::newRow("open quote") << "\"browser %u"
                                << "quote";
}

void TestBrowser::browserThatCannotStart()
{
    QFETCH(QString, command);
    QFETCH(QString, reason);
    FakeDesktop desktop;
    // Written without the executable flag, which is what the "not executable" row depends on.
    writeFile(desktop.bin() + QStringLiteral("/plain"), "#!/bin/sh\nexit 0\n");
    ToolMenuFixture f;
    f.preview.browser().setBrowserCommand(command.replace(QLatin1String("%BIN%"), desktop.bin()));
    QTemporaryDir folder;
    previewSavedPage(f, folder);
    QCOMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().type, orvex::MsgType::Error);
    QVERIFY2(f.dialogs->messages.first().text.contains(reason),
             qPrintable(f.dialogs->messages.first().text));
}

void TestBrowser::noBrowserAnywhere()
{
    FakeDesktop desktop; // no xdg-settings, no xdg-mime, no entries
    ToolMenuFixture f;
    QTemporaryDir folder;
    previewSavedPage(f, folder);
    QCOMPARE(f.dialogs->messages.size(), 1);
    // With nothing to start, the message has to point the user to the browser command option.
    // Either spelling will do, so the words may begin a sentence or stand inside one.
    QVERIFY(f.dialogs->messages.first().text.contains(QLatin1String("Browser command")) ||
            f.dialogs->messages.first().text.contains(QLatin1String("browser command")));
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
