#pragma once

#include <array>
#include <functional>

namespace orvex {

// The commands of the tool-bar buttons and of the menu items that share
// them, each named after its handler. The tag catalogue names one for every
// button; the folders that carry them out (tags/, builders/, tools/)
// register a handler for each of theirs in a CommandTable.
enum class Command {
    TagBtnClick, // the button's tag wraps the selection (run by tag number)

    // Fixed texts (tags/).
    BaseBtnClick,
    IndexBtnClick,
    MetaBtnClick,
    NextIDBtnClick,
    RangeBtnClick,
    BaseFontBtnClick,
    LFLBtnClick,
    ListBtnClick,
    NumListBtnClick,
    DirBtnClick,
    MenuBtnClick,
    LIBtnClick,
    DLBtnClick,
    DTBtnClick,
    DDBtnClick,
    DateBtnClick,
    TimeBtnClick,

    // Prompted elements, links, images, map areas, BODY attributes (builders/).
    Title1Click,
    BackgroundGif1Click,
    Watermark1Click,
    Background1Click,
    TextColor1Click,
    LinkColor1Click,
    ALinkColor1Click,
    VLinkColor1Click,
    StyleBtnClick,
    LinkBtnClick,
    NameBtnClick,
    SpotBtnClick,
    GIFBtnClick,
    MapBtnClick,
    AreaBtnClick,
    HexColorBtnClick,
    FormBtnClick,
    InputBtnClick,
    PasswordBtnClick,
    CheckBtnClick,
    RadioBtnClick,
    SelectBtnClick,
    SelectOptBtnClick,
    TextAreaBtnClick,
    SubmitBtnClick,
    ResetBtnClick,
    FrameBtnClick,
    BGSoundBtnClick,
    VideoBtnClick,
    AudioBtnClick,

    // Find and replace, printing (tools/).
    Find1Click,
    Replace1Click,
    Print1Click,
};
inline constexpr int CommandCount = int(Command::Print1Click) + 1;

// The handler's name, as the catalogue and the help name it.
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
