#include "app/commandline.h"
#include "app/startup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Whether Qt could open a display at all; without one it ends the program
// before it has taken its own options out of the arguments.
bool displayAtHand(const QStringList &arguments)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break; // files only from here on
        for (const char *option : {"-platform", "--platform", "-display", "--display"})
            if (argument == QLatin1String(option))
                return true;
    }
    return false;
}

// Qt ends the program with a fatal message (and SIGABRT) when no display can
// be opened; while the application object is made, such a message ends it
// with a plain word and status 1 instead.
QtMessageHandler previousHandler = nullptr;

void startUpMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs("orvex: cannot connect to a display\n", stderr);
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

int finish(const orvex::CommandLine &commandLine)
{
    std::FILE *stream = commandLine.exitCode() == 0 ? stdout : stderr;
    std::fputs(commandLine.output.toLocal8Bit().constData(), stream);
    return commandLine.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before the application object exists, so
    // they work without a display. Anything the parser does not know may be
    // one of Qt's own options (-platform, -style ...), which the application
    // object takes out of the arguments; it is judged after that, or at once
    // when there is no display that Qt could open.
    const QStringList rawArguments = argumentsOf(argc, argv);
    const orvex::CommandLine early = orvex::parseCommandLine(rawArguments, QDir::currentPath());
    if (early.outcome == orvex::CommandLine::Outcome::ShowHelp ||
        early.outcome == orvex::CommandLine::Outcome::ShowVersion ||
        (early.outcome == orvex::CommandLine::Outcome::Error && !displayAtHand(rawArguments)))
        return finish(early);

    orvex::nameApplication();
    // Qt takes its own options (-platform, -style, -reverse ...) from
    // anywhere in the arguments; after "--" they are all files, so Qt is
    // shown only what comes before it.
    int qtArgc = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            qtArgc = i;
            break;
        }
    }
    std::vector<char *> qtArgv(argv, argv + qtArgc);
    qtArgv.push_back(nullptr);
    const QStringList filesOnly = rawArguments.mid(qtArgc); // "--" and what follows
    previousHandler = qInstallMessageHandler(startUpMessage);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(previousHandler);
    const orvex::CommandLine commandLine =
        early.outcome == orvex::CommandLine::Outcome::Run
            ? early
            : orvex::parseCommandLine(app.arguments() + filesOnly, QDir::currentPath());
    if (commandLine.outcome != orvex::CommandLine::Outcome::Run)
        return finish(commandLine);

    orvex::Startup program(commandLine);
    if (program.handedOver())
        return 0;
    program.showMainWindow();
    return app.exec();
}
