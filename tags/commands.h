#pragma once

#include <array>
#include <functional>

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

// The handler of each command, as the folders that carry them out register
// them.
class CommandTable
{
public:
    using Handler = std::function<void()>;

    void add(Command command, Handler handler);
    bool has(Command command) const;
    // Runs the command's handler; false when none is registered.
    bool run(Command command) const;

private:
    std::array<Handler, CommandCount> m_handlers;
};

} // namespace orvex
