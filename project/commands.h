#pragma once

#include "tags/commands.h"

#include <functional>

namespace orvex {

class Dialogs;

namespace project {

class Project;

// The project commands of the File and View menus.
enum class ProjectCommand {
    OpenProject,
    SaveProject,
    SaveProjectAs,
    CloseProject,
    ShowProjectManager,
};

// The handler's name ("OpenProject1Click" for ProjectCommand::OpenProject).
const char *commandName(ProjectCommand command);

// What the project commands run against.
struct ProjectCommandContext
{
    Project &project;
    Dialogs &dialogs;
    std::function<void()> showProjectWindow;
    // Runs a command that moves entries of the recent list, so that the
    // settings file is written once, at its end.
    std::function<void(const std::function<void()> &)> movingRecentEntries;
};

// Registers the project commands with their menu items. A failed command
// shows in an error box.
void registerProjectCommands(CommandTable &table, const ProjectCommandContext &context);

} // namespace project
} // namespace orvex
