/*
 * Registers the project commands with their menu entries and actions. The actions keep references
 * to the project and the dialogs, so both must outlive the table's use of them. Operations on the
 * project run inside guarded(), and opening and closing also run inside the context's
 * movingRecentEntries callback.
 */
#include "project/commands.h"

#include "project/project.h"
#include "ui/dialogs.h"
#include "ui/helpviewer.h"

#include <cstddef>
#include <iterator>

namespace orvex::project {

namespace {

constexpr const char *Names[] = {
    "OpenProject1Click",  "SaveProject1Click",     "SaveProjectAs1Click",
    "CloseProject1Click", "ShowProjectInfo1Click",
};
// Checks only the count, and relies on ShowProjectManager being the last command. The order of the
// names must be kept in step with the enum by hand, since commandName() uses the command's value
// as the index.
static_assert(std::size(Names) == std::size_t(ProjectCommand::ShowProjectManager) + 1,
              "one name per command");

constexpr int ProjectHelp = HelpViewer::ProjectCommandsContext;

} // namespace

const char *commandName(ProjectCommand command)
{
    return Names[int(command)];
}

void registerProjectCommands(CommandTable &table, const ProjectCommandContext &context)
{
    using enum ProjectCommand;
    Project &project = context.project;
    Dialogs &dialogs = context.dialogs;
    // `moving` is captured by value, so the action does not depend on `context` living on after
    // registration.
    table.add(OpenProject, {"OpenProject1", "Open Project...", "", false, ProjectHelp},
              [&project, &dialogs, moving = context.movingRecentEntries] {
                  moving([&] { guarded(dialogs, [&] { project.openProjectFromDialog(); }); });
              });
    table.add(SaveProject, {"SaveProject1", "Save Project", "", false, ProjectHelp},
              [&project, &dialogs] { guarded(dialogs, [&] { project.saveProject(); }); });
    table.add(SaveProjectAs, {"SaveProjectAs1", "Save Project As...", "", false, ProjectHelp},
              [&project, &dialogs] { guarded(dialogs, [&] { project.saveProjectAs(); }); });
    table.add(CloseProject, {"CloseProject1", "Close Project", "", false, ProjectHelp},
              [&project, &dialogs, moving = context.movingRecentEntries] {
                  moving([&] { guarded(dialogs, [&] { project.closeProject(); }); });
              });
    // The callback is handed over as it is, without guarded() around it.
    table.add(ShowProjectManager, {"ProjectManager1", "&Project Manager", "F11"},
              context.showProjectWindow);
}

} // namespace orvex::project
