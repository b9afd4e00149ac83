#include "app/resources.h"
#include "app/tform1.h"
#include "platform/svgicon.h"

#include <QApplication>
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
    form.setCommandLine(app.arguments().mid(1));
    // Without a window manager a maximize request is not honoured; start at
    // the size of the screen then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
