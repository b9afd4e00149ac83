#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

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

    // Find and replace, printing (tools/).
    Find,
    Replace,
    Print,
};
inline constexpr int CommandCount = int(Command::Print) + 1;

// The handler's name, as the catalogue and the help name it ("Find1Click"
// for Command::Find).
const char *commandName(Command command);

// A command of any folder, known by its handler's name. The tag catalogue's
// commands are the values of Command; each folder above names its own in
// an enum of its own with a commandName() beside it (documents/commands.h:
// DocumentCommand), and its values convert to a CommandId.
class CommandId
{
public:
    constexpr explicit CommandId(const char *handlerName) : m_name(handlerName) {}
    template <typename FolderCommand, typename = std::enable_if_t<std::is_enum_v<FolderCommand>>>
    CommandId(FolderCommand command) : m_name(commandName(command))
    {
    }

    const char *name() const { return m_name; }
    friend bool operator==(CommandId a, CommandId b)
    {
        return std::strcmp(a.m_name, b.m_name) == 0;
    }

private:
    const char *m_name;
};

// A command's item in the window's menus: its object name, its caption and
// its shortcut, in the words of a form file ("Ctrl+F").
struct MenuItem
{
    const char *name;
    const char *text;
    const char *shortcut = "";
    bool checkable = false;
    int helpContext = 0; // the help viewer's context that F1 on the item opens
};

// One action per command, made by the folder that carries the command out
// when it registers its handler. The tool-bar button and the menu item, if
// the command has one, both trigger it; its caption, shortcut, enabled
// state and help context live on it.
//
// A new menu command: name it in its folder's enum (with its handler's name
// in that folder's commandName() table), register it in the folder's
// register...Commands() with its MenuItem and handler, and give it its place
// in the window's menu table (app/menus.cpp).
class CommandTable
{
public:
    using Handler = std::function<void()>;

    // The actions are children of the owner; without one, of the table.
    explicit CommandTable(QObject *owner = nullptr);
    ~CommandTable();
    CommandTable(const CommandTable &) = delete;
    CommandTable &operator=(const CommandTable &) = delete;

    QAction *add(CommandId command, Handler handler);
    // A command that the menus show as well.
    QAction *add(CommandId command, const MenuItem &item, Handler handler);
    // The command's action; null when none is registered.
    QAction *action(CommandId command) const;
    bool has(CommandId command) const { return action(command) != nullptr; }
    // Triggers the command's action; false when none is registered.
    bool run(CommandId command) const;

private:
    std::unique_ptr<QObject> m_ownParent;
    QObject *m_owner;
    std::unordered_map<std::string_view, QAction *> m_actions; // by handler name
};

} // namespace orvex
