#include "app/commandline.h"
#include "app/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

namespace orvex {

namespace {

const QString ProgramName = QStringLiteral("orvex");

// Qt's usage line names the executable as it was started (or not at all
// before the application object exists); ours always says "orvex".
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const qsizetype endOfUsage = text.indexOf(QLatin1Char('\n'));
    text.remove(0, endOfUsage);
    return QStringLiteral("Usage: %1 [options] [files...]").arg(ProgramName) + text;
}

QString errorText(const QString &problem)
{
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
        .arg(ProgramName, problem);
}

QStringList absoluteFiles(const QStringList &names, const QString &workingDirectory)
{
    // Documents keep the whole path, so that the recent list still finds a
    // file when the program is started from another folder. The path is
    // joined as text: QFileInfo would take a name such as ":notes.htm" for
    // one of the program's own resources.
    QStringList files;
    for (const QString &name : names) {
        const bool absolute = name.startsWith(QLatin1Char('/'));
        files.append(QDir::cleanPath(absolute ? name : workingDirectory + QLatin1Char('/') + name));
    }
    return files;
}

} // namespace

int CommandLine::exitCode() const
{
    switch (outcome) {
    case Outcome::Run:
    case Outcome::ShowHelp:
    case Outcome::ShowVersion:
        return 0;
    case Outcome::Error:
        break;
    }
    return 2;
}

QString programVersion()
{
    return QStringLiteral(ORVEX_VERSION);
}

CommandLine parseCommandLine(const QStringList &arguments, const QString &workingDirectory)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orvex, an editor for the source of HTML pages."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption newWindow(
        QStringLiteral("new-window"),
        QStringLiteral("Open the files in a window of its own, even when Orvex is running."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(newWindow);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Pages to open, each in a tab of its own."),
                                 QStringLiteral("[files...]"));

    CommandLine result;
    // An empty list has not even the program name; Qt's parser expects one.
    const QStringList withProgram = arguments.isEmpty() ? QStringList{ProgramName} : arguments;
    if (!parser.parse(withProgram)) {
        result.outcome = CommandLine::Outcome::Error;
        result.output = errorText(parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.outcome = CommandLine::Outcome::ShowHelp;
        result.output = helpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = CommandLine::Outcome::ShowVersion;
        result.output = QStringLiteral("%1 %2\n").arg(ProgramName, programVersion());
        return result;
    }
    result.newWindow = parser.isSet(newWindow);
    result.files = absoluteFiles(parser.positionalArguments(), workingDirectory);
    return result;
}

} // namespace orvex
