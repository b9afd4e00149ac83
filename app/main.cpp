#include "app/resources.h"
#include "app/singleinstance.h"
#include "app/tform1.h"
#include "platform/svgicon.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("orvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvex.Orvex"));
    QApplication app(argc, argv);
    orvex::initResources();
    QApplication::setWindowIcon(orvex::svgIcon(QStringLiteral(":/icons/orvex.svg")));

    QStringList arguments = app.arguments().mid(1);
    // The documents keep their whole paths, so that the recent list still
    // finds them when the program is started from another folder.
    QStringList files;
    for (QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--")))
            files << (argument = QFileInfo(argument).absoluteFilePath());
    }
    // A second start hands its files to the program already running.
    orvex::SingleInstance instance;
    const bool newWindow = arguments.contains(QStringLiteral("--new-window"));
    if (!newWindow) {
        if (instance.handOver(files))
            return 0;
        instance.listen();
    }

    orvex::TForm1 form;
    form.setCommandLine(arguments);
    QObject::connect(&instance, &orvex::SingleInstance::filesReceived, &form,
                     &orvex::TForm1::openHandedOverFiles);
    // Without a window manager a maximize request is not honoured; start at
    // the size of the screen then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
