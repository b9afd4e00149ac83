// The program's start-up as the benchmark measures it: everything main()
// does, with the page (if any) on the command line, until idle.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/tform1.h"
#include "editor/htmlhighlighter.h"
#include "editor/memo.h"
#include "spelling/spellingunderline.h"
#include "startup_probe.h"

#include <QApplication>
#include <QDir>

using namespace orvex;

// Starts the program as usual, shows its main window and hands the probe three callbacks that it
// polls: window shown, work still queued, spelling marks present. They refer to the form, so
// program must live until the event loop inside reportWhenIdle ends. When handedOver() is true it
// returns 0 and prints no report.
int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = parseCommandLine(arguments, QDir::currentPath());
    nameApplication();
    QApplication app(argc, argv);
    Startup program(commandLine, !qEnvironmentVariableIsSet("NOICONS"));
    if (program.handedOver())
        return 0;
    program.showMainWindow();
    TForm1 &form = program.form();
    // Counted after QApplication has removed the options it knows; whatever is left makes shown
    // wait for a current document.
    const bool page = argc > 1;
    // Looked up afresh at each poll, as there may be no document yet.
    const auto underline = [&form]() -> spelling::SpellingUnderline * {
        TMemo *memo = form.documents().currmemo();
        return memo ? spelling::SpellingUnderline::of(*memo) : nullptr;
    };
    startupprobe::Watch watch;
    watch.shown = [&form, page] {
        return form.windowHandle() && form.windowHandle()->isExposed() &&
               (!page || form.documents().currmemo());
    };
    watch.pending = [&form, underline] {
        TMemo *memo = form.documents().currmemo();
        if (!memo)
            return false;
        const spelling::SpellingUnderline *marks = underline();
        return (memo->highlighter() && memo->highlighter()->hasPendingLines()) ||
               (marks && marks->hasPendingWork());
    };
    watch.marked = [underline] {
        const spelling::SpellingUnderline *marks = underline();
        return marks && !marks->marks().isEmpty();
    };
    // Unset gives 0, which skips the idle measurement.
    watch.idleSeconds = qEnvironmentVariableIntValue("ORVEX_BENCH_IDLE_SECONDS");
    return startupprobe::reportWhenIdle(watch);
}
