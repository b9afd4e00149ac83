#pragma once

#include <array>
#include <functional>
#include <memory>

class QAction;
class QObject;

namespace orvex {

// The commands of the tool-bar buttons and of the menu items that share
// them, each named for what it does; commandName() gives the name of its
// handler, which the catalogue and the help use. The tag catalogue names one
// for every button; the folders that carry them out (tags/, builders/,
// tools/) register a handler for each of theirs in a CommandTable.
enum class Command {
    WrapInTag, // the button's tag wraps the selection (run by tag number)

    // Fixed texts (tags/).
    InsertBase,
    InsertIsIndex,
    InsertMeta,
    InsertNextId,
    InsertRange,
    InsertBaseFont,
    EnlargeFirstLetter,
    InsertUnorderedList,
    InsertNumberedList,
    InsertDirectoryList,
    InsertMenuList,
    InsertListItem,
    InsertDescriptiveList,
    InsertDescriptiveTerm,
    InsertDescription,
    InsertDate,
    InsertTime,

    // Prompted elements, links, images, map areas, BODY attributes (builders/).
    SetTitle,
    SetBackgroundGraphic,
    SetWatermark,
    SetBackgroundColor,
    SetTextColor,
    SetLinkColor,
    SetActiveLinkColor,
    SetVisitedLinkColor,
    InsertStyle,
    InsertLink,
    InsertAnchor,
    InsertSpot,
    InsertGraphic,
    InsertMap,
    InsertMapArea,
    InsertHexColor,
    InsertForm,
    InsertInput,
    InsertPassword,
    InsertCheckBox,
    InsertRadioButtons,
    InsertSelect,
    InsertSelectOption,
    InsertTextArea,
    InsertSubmitButton,
    InsertResetButton,
    InsertFrame,
    InsertBackgroundSound,
    InsertVideo,
    InsertAudio,
    UpdateImageSizes,

    // Find and replace, printing, the link check (tools/).
    Find,
    Replace,
    Print,
    CheckProjectLinks,
    CheckLinks,
};
inline constexpr int CommandCount = int(Command::CheckLinks) + 1;

// The handler's name, as the catalogue and the help name it ("Find1Click"
// for Command::Find).
const char *commandName(Command command);

// A command's item in the window's menus: its object name, its caption and
// its shortcut, in the words of a form file ("Ctrl+F").
struct MenuItem
{
    const char *name;
    const char *text;
    const char *shortcut = "";
    bool checkable = false;
};

// One action per command, made by the folder that carries the command out
// when it registers its handler. The tool-bar button and the menu item, if
// the command has one, both trigger it; its caption, shortcut and enabled
// state live on it.
class CommandTable
{
public:
    using Handler = std::function<void()>;

    // The actions are children of the owner; without one, of the table.
    explicit CommandTable(QObject *owner = nullptr);
    ~CommandTable();
    CommandTable(const CommandTable &) = delete;
    CommandTable &operator=(const CommandTable &) = delete;

    QAction *add(Command command, Handler handler);
    // A command that the menus show as well.
    QAction *add(Command command, const MenuItem &item, Handler handler);
    // The command's action; null when none is registered.
    QAction *action(Command command) const { return m_actions[int(command)]; }
    bool has(Command command) const { return action(command) != nullptr; }
    // Triggers the command's action; false when none is registered.
    bool run(Command command) const;

private:
    std::unique_ptr<QObject> m_ownParent;
    QObject *m_owner;
    std::array<QAction *, CommandCount> m_actions{};
};

} // namespace orvex
