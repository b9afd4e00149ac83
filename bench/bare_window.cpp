// The reference for the start-up benchmark: a bare Qt main window holding a
// plain text editor, quitting once it is shown. Like the program it is given
// the size of the screen first: without a window manager (Xvfb) a maximize
// request is not honoured, and a small window would be compared with a
// full-screen one.
#include "startup_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    quitWhenShown(window);
    return app.exec();
}
