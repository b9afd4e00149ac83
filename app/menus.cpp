/*
 * Fills the main window's menus from a fixed table of command ids. placeMenuCommands() walks the
 * table, finds each menu by its object name and looks up the action behind each id, so the menus
 * and the actions must exist before it runs. The window's own commands get their names from an
 * array indexed by the enum value.
 */
#include "app/menus.h"

#include "builders/commands.h"
#include "documents/commands.h"
#include "project/commands.h"
#include "tags/tchardlg.h"
#include "tools/commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

namespace orvex {

namespace {

constexpr const char *Names[] = {
    "CloseAll1Click",    "Exit1Click",    "GoToLine1Click", "MatchingTag1Click", "Spelling1Click",
    "LineNumbers1Click", "Options1Click", "Contents1Click", "About1Click",
};
// Catches a command added without a name, as long as About stays the last enumerator. It checks
// the count and not the order, so Names has to be kept in the order of the enum by hand.
static_assert(std::size(Names) == std::size_t(WindowCommand::About) + 1, "one name per command");

// A menu's items in order; an empty one is a separator line.
struct MenuCommands
{
    const char *menu;
    std::vector<std::optional<CommandId>> items;
};

constexpr std::nullopt_t Separator = std::nullopt;

// Each menu's commands, top to bottom.
std::vector<MenuCommands> menuTable()
{
    using project::ProjectCommand;
    using tools::ToolCommand;
    // The strings are the object names of menus under the menu bar. The separator that ends File1
    // divides its commands from the items already in that menu.
    return {
        {"File1",
         {ProjectCommand::OpenProject, ProjectCommand::SaveProject, ProjectCommand::SaveProjectAs,
          ProjectCommand::CloseProject, ToolCommand::CheckProjectLinks, Separator,
          ToolCommand::NewFile, DocumentCommand::OpenFile, DocumentCommand::SaveFile,
          DocumentCommand::SaveFileAs, DocumentCommand::CloseFile, Separator,
          tools::ToolCommand::Print, Separator, WindowCommand::CloseAll, WindowCommand::Exit,
          Separator}},
        {"Edit1",
         {DocumentCommand::Undo, DocumentCommand::Redo, Separator, DocumentCommand::Cut,
          DocumentCommand::Copy, DocumentCommand::Paste, Separator, DocumentCommand::ClearAll,
          DocumentCommand::SelectAll}},
        {"Search1",
         {tools::ToolCommand::Find, tools::ToolCommand::Replace, ToolCommand::FindInFiles,
          ToolCommand::CheckLinks, Separator, WindowCommand::GoToLine, WindowCommand::MatchingTag,
          Separator, WindowCommand::Spelling}},
        {"View1",
         {ProjectCommand::ShowProjectManager, PaletteCommand::ShowSpecialCharacters,
          ToolCommand::PreviewInBrowser, WindowCommand::LineNumbers}},
        {"Attribute1",
         {builders::BuilderCommand::SetTitle, builders::BuilderCommand::SetBackgroundColor,
          builders::BuilderCommand::SetBackgroundGraphic, builders::BuilderCommand::SetWatermark,
          builders::BuilderCommand::SetTextColor, builders::BuilderCommand::SetLinkColor,
          builders::BuilderCommand::SetActiveLinkColor,
          builders::BuilderCommand::SetVisitedLinkColor, Separator, WindowCommand::Options,
          Separator, ToolCommand::CheckPage, builders::BuilderCommand::UpdateImageSizes}},
        {"Help1", {WindowCommand::Contents, Separator, WindowCommand::About}},
    };
}

} // namespace

const char *commandName(WindowCommand command)
{
    return Names[int(command)];
}

void placeMenuCommands(const CommandTable &commands, QMenuBar &menuBar)
{
    for (const MenuCommands &entry : menuTable()) {
        auto *menu = menuBar.findChild<QMenu *>(QString::fromLatin1(entry.menu));
        Q_ASSERT(menu);
        // The item that is first now stays the anchor throughout: inserting ahead of it again and
        // again keeps the table's order, so A and B put before X give A, B, X. An empty menu gives
        // null here, and inserting before null appends.
        QAction *before = menu->actions().value(0);
        for (const std::optional<CommandId> &item : entry.items) {
            if (!item) {
                menu->insertSeparator(before);
            } else if (QAction *action = commands.action(*item)) {
                menu->insertAction(before, action);
            } else {
                // A missing action costs its own item and a warning; the rest of the menu is still
                // filled.
                qWarning("No action is registered for %s", item->name());
            }
        }
    }
}

} // namespace orvex
