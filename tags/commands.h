#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

class QAction;
class QObject;

namespace orvex {

// The commands of the tag catalogue's own buttons, each named for what it
// does: the generic tag command and the fixed texts (registered by
// registerFixedTextCommands). The catalogue names the commands of the other
// buttons by their handlers' names (CommandId), and the folders that carry
// them out name them in enums of their own.
enum class TagCommand {
    WrapInTag, // the button's tag wraps the selection (run by tag number)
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
};

namespace detail {
inline constexpr const char *TagCommandNames[] = {
    "TagBtnClick",   "BaseBtnClick",     "IndexBtnClick", "MetaBtnClick", "NextIDBtnClick",
    "RangeBtnClick", "BaseFontBtnClick", "LFLBtnClick",   "ListBtnClick", "NumListBtnClick",
    "DirBtnClick",   "MenuBtnClick",     "LIBtnClick",    "DLBtnClick",   "DTBtnClick",
    "DDBtnClick",    "DateBtnClick",     "TimeBtnClick",
};
static_assert(std::size(TagCommandNames) == std::size_t(TagCommand::InsertTime) + 1,
              "one name per command");
} // namespace detail

// The handler's name, as the catalogue and the help name it ("BaseBtnClick"
// for TagCommand::InsertBase).
constexpr const char *commandName(TagCommand command)
{
    return detail::TagCommandNames[int(command)];
}

// A command of any folder, known by its handler's name. Each folder names
// its commands in an enum of its own with a commandName() beside it
// (TagCommand here, DocumentCommand in documents/commands.h ...), and their
// values convert to a CommandId; the table and the tests run commands by it.
class CommandId
{
public:
    constexpr explicit CommandId(const char *handlerName) : m_name(handlerName) {}
    template <typename FolderCommand, typename = std::enable_if_t<std::is_enum_v<FolderCommand>>>
    constexpr CommandId(FolderCommand command) : m_name(commandName(command))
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
