#include "app/startup.h"

#include "app/commandline.h"
#include "app/resources.h"
#include "app/tform1.h"
#include "ui/svgicon.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

namespace orvex {

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("orvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvex"));
    QApplication::setApplicationVersion(programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvex.Orvex"));
}

Startup::Startup(const CommandLine &commandLine, bool resources)
{
    if (resources)
        initResources();
    QApplication::setWindowIcon(svgIcon(QStringLiteral(":/icons/orvex.svg")));
    qApp->installEventFilter(&m_onScreen);

    // A second start hands its files to the program already running, unless
    // a window of its own was asked for.
    if (!commandLine.newWindow) {
        if (m_instance.handOver(commandLine.files))
            return;
        if (m_instance.wasUnanswered())
            std::fputs("orvex: the running Orvex does not answer; this start opens a window of "
                       "its own\n",
                       stderr);
        m_instance.listen();
    }

    m_form = std::make_unique<TForm1>();
    m_form->setCommandLine(commandLine.files);
    QObject::connect(&m_instance, &SingleInstance::filesReceived, m_form.get(),
                     &TForm1::openHandedOverFiles);
}

Startup::~Startup() = default;

void Startup::showMainWindow()
{
    // Without a window manager a maximize request is not honoured; start at
    // the size of the screen then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_form->setGeometry(screen->availableGeometry());
    m_form->showMaximized();
}

} // namespace orvex
