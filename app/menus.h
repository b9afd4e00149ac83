#pragma once

#include "tags/commands.h"

class QMenuBar;

namespace orvex {

// The commands that are the window's own: closing it and all its documents,
// its help and about window, and what it wires to settings of several
// folders (the options, the editing aids, spelling).
enum class WindowCommand {
    CloseAll,
    Exit,
    GoToLine,
    MatchingTag,
    Spelling,
    LineNumbers,
    Options,
    Contents,
    About,
};

// The handler's name ("Exit1Click" for WindowCommand::Exit).
const char *commandName(WindowCommand command);

// Puts each registered command's action into its place in the window's
// menus (the table in menus.cpp), ahead of the items the form gives a menu
// (the recent documents).
void placeMenuCommands(const CommandTable &commands, QMenuBar &menuBar);

} // namespace orvex
