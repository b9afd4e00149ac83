#pragma once

#include "singleinstance/singleinstance.h"
#include "ui/onscreen.h"

#include <memory>

namespace orvex {

struct CommandLine;
class TForm1;

// Names the program for Qt; called before the application object exists.
void nameApplication();

// The program once the application object exists and its command line has
// been read: the pictures and help pages, the window icon, every window kept
// on screen, the one program for every window, and the main window.
class Startup
{
public:
    // Hands the files to the program already running, unless a window of
    // its own was asked for; else makes the main window (not yet shown).
    // Without resources the window starts without its pictures.
    explicit Startup(const CommandLine &commandLine, bool resources = true);
    ~Startup();

    // The files went to the program already running: this one ends.
    bool handedOver() const { return !m_form; }
    TForm1 &form() { return *m_form; }
    // Shows the main window maximized.
    void showMainWindow();

private:
    OnScreenKeeper m_onScreen;
    SingleInstance m_instance;
    std::unique_ptr<TForm1> m_form;
};

} // namespace orvex
