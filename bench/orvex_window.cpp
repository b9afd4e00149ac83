// The program's start-up as the benchmark measures it: everything main()
// does, quitting once the main window is shown.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/tform1.h"
#include "startup_probe.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const orvex::CommandLine commandLine = orvex::parseCommandLine(arguments, QDir::currentPath());
    orvex::nameApplication();
    QApplication app(argc, argv);
    orvex::Startup program(commandLine, !qEnvironmentVariableIsSet("NOICONS"));
    if (program.handedOver())
        return 0;
    program.form().FirstTick = false; // the about window comes after the main window is shown
    program.showMainWindow();
    quitWhenShown(program.form());
    return app.exec();
}
