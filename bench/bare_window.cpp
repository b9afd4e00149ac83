// The reference for the start-up benchmark: a bare Qt main window holding a
// plain text editor, given the page's bytes when a page is named, until
// idle. Like the program it is given the size of the screen first: without
// a window manager (Xvfb) a maximize request is not honoured, and a small
// window would be compared with a full-screen one.
#include "startup_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *editor = new QPlainTextEdit;
    window.setCentralWidget(editor);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    if (argc > 1) {
        QFile page(QString::fromLocal8Bit(argv[1]));
        if (!page.open(QIODevice::ReadOnly))
            return 1;
        editor->setPlainText(QString::fromLatin1(page.readAll()));
    }
    startupprobe::Watch watch;
    watch.shown = [&window] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    watch.idleSeconds = qEnvironmentVariableIntValue("ORVEX_BENCH_IDLE_SECONDS");
    return startupprobe::reportWhenIdle(watch);
}
