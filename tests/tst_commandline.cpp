// The command line: options, files made absolute, errors; and the real
// program's exit status and output for the options that end it at once.
#include "app/commandline.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace orvex;
using Outcome = CommandLine::Outcome;

// Qt Test keeps its data columns in QVariant, so the enum is declared to the meta-type system. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Outcome)

namespace {

// The parser is given the directory as an argument, so the expected paths do not depend on where
// the test runs.
const QString WorkingDir = QStringLiteral("/home/user/pages");

// The version as the project declares it, read from the build file rather
// than taken from the program.
QString declaredVersion()
{
    // If the variable is not set or the file cannot be opened, the result is empty.
    // versionIsTheProjectVersion() checks for that, so a wrong setup cannot pass as a match.
    QFile cmake(qEnvironmentVariable("ORVEX_SOURCE_DIR") + QStringLiteral("/CMakeLists.txt"));
    if (!cmake.open(QIODevice::ReadOnly))
        return {};
    // Captures the digits and dots after the project's name: "project(Orvex VERSION 1.2.3" gives
    // "1.2.3". The blanks may include line breaks, and without a match the result is empty.
    const QRegularExpression project(QStringLiteral(R"(project\(\s*Orvex\s+VERSION\s+([0-9.]+))"));
    return project.match(QString::fromUtf8(cmake.readAll())).captured(1);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void versionIsTheProjectVersion();
    void manualPageNamesEveryOption();
    void program_data();
    void program();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("newWindow");
    QTest::addColumn<QStringList>("outputHas");

    const QStringList none;
    QTest::newRow("nothing") << QStringList{"orvex"} << Outcome::Run << none << false << none;
    // An empty list must be taken like a start without arguments, although the first entry is
    // normally skipped as the program's name.
    QTest::newRow("not even the program name") << none << Outcome::Run << none << false << none;
    // Names are joined to the working directory and "." and ".." resolved, so "../up.html" becomes
    // "/home/user/up.html". The repeated b.htm is kept twice, so dropping duplicates is not the
    // parser's job.
    QTest::newRow("several files, made absolute, in order")
        << QStringList{"orvex", "b.htm", "../up.html", "/abs/a.htm", "./sub/c.htm", "b.htm"}
        << Outcome::Run
        << QStringList{"/home/user/pages/b.htm", "/home/user/up.html", "/abs/a.htm",
                       "/home/user/pages/sub/c.htm", "/home/user/pages/b.htm"}
        << false << none;
    QTest::newRow("new window, before and after files")
        << QStringList{"orvex", "a.htm", "--new-window", "b.htm"} << Outcome::Run
        << QStringList{"/home/user/pages/a.htm", "/home/user/pages/b.htm"} << true << none;
    // The first "--" ends the options and is dropped itself. The second is already a file name,
    // and --new-window still counts because it stands before.
    QTest::newRow("files named like options after --")
        << QStringList{"orvex", "--new-window", "--", "--version", "-x", "--"} << Outcome::Run
        << QStringList{"/home/user/pages/--version", "/home/user/pages/-x", "/home/user/pages/--"}
        << true << none;
    QTest::newRow("names Qt would take for resources or URLs")
        << QStringList{"orvex", ":notes.htm", "file:page.htm"} << Outcome::Run
        << QStringList{"/home/user/pages/:notes.htm", "/home/user/pages/file:page.htm"} << false
        << none;
    QTest::newRow("a lone dash is a file") << QStringList{"orvex", "-"} << Outcome::Run
                                           << QStringList{"/home/user/pages/-"} << false << none;

    const QStringList usage{"Usage: orvex [options] [files...]", "--help", "--version",
                            "--new-window"};
    QTest::newRow("--help") << QStringList{"orvex", "--help"} << Outcome::ShowHelp << none << false
                            << usage;
    // Help wins over the version, and the files given along with it are dropped.
    QTest::newRow("-h before files and versions")
        << QStringList{"orvex", "a.htm", "-h", "--version"} << Outcome::ShowHelp << none << false
        << usage;
    // Just the major version is fixed here, so this text has to change with it. The full number is
    // compared in versionIsTheProjectVersion().
    QTest::newRow("--version") << QStringList{"orvex", "--version"} << Outcome::ShowVersion << none
                               << false << QStringList{"orvex 2."};
    QTest::newRow("-v") << QStringList{"orvex", "-v", "a.htm"} << Outcome::ShowVersion << none
                        << false << QStringList{"orvex 2."};

    const QStringList tryHelp{"Try 'orvex --help' for more information."};
    QTest::newRow("unknown long option")
        << QStringList{"orvex", "a.htm", "--frobnicate"} << Outcome::Error << none << false
        << QStringList{"orvex: Unknown option 'frobnicate'.", tryHelp.first()};
    QTest::newRow("unknown short option")
        << QStringList{"orvex", "-q"} << Outcome::Error << none << false
        << QStringList{"Unknown option 'q'.", tryHelp.first()};
    // An error goes before help, so a mistyped option is reported even when --help is given too.
    QTest::newRow("unknown option beside --help") << QStringList{"orvex", "--help", "--frobnicate"}
                                                  << Outcome::Error << none << false << tryHelp;
    QTest::newRow("value given to a switch")
        << QStringList{"orvex", "--new-window=yes"} << Outcome::Error << none << false
        << QStringList{"Unexpected value after '--new-window'.", tryHelp.first()};
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, files);
    QFETCH(bool, newWindow);
    QFETCH(QStringList, outputHas);

    const CommandLine line = parseCommandLine(arguments, WorkingDir);
    QCOMPARE(line.outcome, outcome);
    QCOMPARE(line.files, files);
    QCOMPARE(line.newWindow, newWindow);
    for (const QString &text : outputHas)
        QVERIFY2(line.output.contains(text), qPrintable(line.output));
    // Output is empty exactly when the program is to go on. Each outcome that ends it has
    // something to print, closed by a line break.
    QCOMPARE(line.output.isEmpty(), outcome == Outcome::Run);
    QVERIFY(line.output.isEmpty() || line.output.endsWith(QLatin1Char('\n')));
    // Wrong usage gives 2, so that it differs from the status 1 used when no display can be
    // reached. Help and version count as success.
    QCOMPARE(line.exitCode(), outcome == Outcome::Error ? 2 : 0);
}

void TestCommandLine::versionIsTheProjectVersion()
{
    const QString version = declaredVersion();
    QVERIFY(!version.isEmpty());
    QCOMPARE(programVersion(), version);
    QCOMPARE(parseCommandLine({"orvex", "--version"}, WorkingDir).output,
             QStringLiteral("orvex %1\n").arg(version));
}

void TestCommandLine::manualPageNamesEveryOption()
{
    QFile page(qEnvironmentVariable("ORVEX_SOURCE_DIR") + QStringLiteral("/doc/orvex.1.in"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString roff = QString::fromUtf8(page.readAll());
    const QString help = parseCommandLine({"orvex", "--help"}, WorkingDir).output;
    // A dash after a letter, a digit or another dash starts no option, so a hyphen within a word
    // of the help text is passed over, while "-h" and "--help" are both found whole.
    const QRegularExpression option(QStringLiteral(R"((?<![\w-])(--?[a-z][a-z-]*))"));
    QStringList options;
    for (const QRegularExpressionMatch &match : option.globalMatch(help))
        options.append(match.captured(1));
    // Were the expression to find nothing, the loop below would check nothing and pass. One known
    // option makes sure that it works.
    QVERIFY(options.contains(QStringLiteral("--new-window")));
    // Each name is copied, because it is rewritten for the search: "--new-window" is looked for as
    // "\-\-new\-window".
    for (QString name : options) {
        // In roff a dash in an option is written \-.
        name.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        QVERIFY2(roff.contains(name), qPrintable(name));
    }
}

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // whether a platform is at hand
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString version = QStringLiteral("orvex %1\n").arg(declaredVersion());
    QTest::newRow("--version needs no display")
        << QStringList{"--version"} << false << 0 << version << QString();
    QTest::newRow("--help needs no display")
        << QStringList{"--help"} << false << 0 << QStringLiteral("Usage: orvex ") << QString();
    // Qt takes its own option with its value, so neither reaches the parser as an unknown option
    // or a file.
    QTest::newRow("Qt's own options are still taken")
        << QStringList{"-platform", "offscreen", "--version"} << false << 0 << version << QString();
    QTest::newRow("unknown option without a display")
        << QStringList{"--frobnicate"} << false << 2 << QString()
        << QStringLiteral("orvex: Unknown option 'frobnicate'.\nTry 'orvex --help'");
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.htm"} << true << 2
                                    << QString() << QStringLiteral("Unknown option 'frobnicate'");
    // After "--" every argument is a file, also one named like one of Qt's
    // own options.
    QTest::newRow("Qt's option names after --")
        << QStringList{"--frobnicate", "--", "-platform", "nowhere.htm"} << true << 2 << QString()
        << QStringLiteral("Unknown option 'frobnicate'");
    QTest::newRow("a file without a display")
        << QStringList{"nowhere.htm"} << false << 1 << QString()
        << QStringLiteral("orvex: cannot connect to a display\n");
    // The command line is judged before the display is needed, so the status is 2 and not 1.
    QTest::newRow("Qt's option names after -- without a display")
        << QStringList{"--frobnicate", "--", "-platform", "nowhere.htm"} << false << 2 << QString()
        << QStringLiteral("Unknown option 'frobnicate'");
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the environment of the test run, so what could lead it to a display is
    // removed and the row alone decides.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QTemporaryDir runtime; // Qt warns on standard error without one
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORVEX_PROGRAM), arguments);
    // False also when the program cannot be started or is still running after 30 seconds, as it
    // would be with a window open.
    QVERIFY(program.waitForFinished(30000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // The exit code has a meaning just after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // An empty expectation demands an empty stream, so stray warnings fail the row. Otherwise
    // standard output must begin with the text, and standard error need merely contain it.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

// The test itself needs no display, since anything graphical happens in the child process. It can
// therefore run where none exists.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
