#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Quits the program as soon as the window has been shown and painted, so
// that the run time of the process is its start-up time.
inline void quitWhenShown(QWidget &window)
{
    auto *poll = new QTimer(&window);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll] {
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            poll->stop();
            window.repaint();
            QCoreApplication::exit(0);
        }
    });
    poll->start();
}
