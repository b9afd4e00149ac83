// The program's start-up as the benchmark measures it: everything main()
// does, quitting once the main window is shown.
#include "app/commandline.h"
#include "app/resources.h"
#include "app/singleinstance.h"
#include "app/tform1.h"
#include "platform/svgicon.h"
#include "startup_probe.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const orvex::CommandLine commandLine = orvex::parseCommandLine(arguments, QDir::currentPath());
    QApplication::setApplicationName(QStringLiteral("orvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvex.Orvex"));
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("NOICONS"))
        orvex::initResources();
    QApplication::setWindowIcon(orvex::svgIcon(QStringLiteral(":/icons/orvex.svg")));
    orvex::SingleInstance instance;
    if (!commandLine.newWindow) {
        if (instance.handOver(commandLine.files))
            return 0;
        instance.listen();
    }
    orvex::TForm1 form;
    form.setCommandLine(commandLine.files);
    form.FirstTick = false; // the about window comes after the main window is shown
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    quitWhenShown(form);
    return app.exec();
}
