// The reference for the start-up benchmark: a bare Qt main window holding a
// plain text editor, quitting once it is shown.
#include "startup_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit);
    window.showMaximized();
    quitWhenShown(window);
    return app.exec();
}
