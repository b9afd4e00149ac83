#include "app/resources.h"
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

    orvex::TForm1 form;
    QStringList arguments = app.arguments().mid(1);
    // The document keeps the whole path, so that the recent list still finds
    // it when the program is started from another folder.
    if (!arguments.isEmpty())
        arguments.first() = QFileInfo(arguments.first()).absoluteFilePath();
    form.setCommandLine(arguments);
    // Without a window manager a maximize request is not honoured; start at
    // the size of the screen then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
