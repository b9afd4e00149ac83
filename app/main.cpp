#include "app/resources.h"
#include "app/tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("orvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvex"));
    QApplication app(argc, argv);
    orvex::initResources();

    orvex::TForm1 form;
    form.setCommandLine(app.arguments().mid(1));
    form.showMaximized();
    return app.exec();
}
