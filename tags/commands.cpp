/*
 * Ties each command to its name and to the handler that carries it out. The name array and the
 * handler array are both indexed by the integer value of Command, so a lookup is one array access
 * with no search. Handlers go in through add; run then calls the one stored for the command.
 */
#include "tags/commands.h"

#include <cstddef>

namespace orvex {

namespace {

constexpr const char *Names[] = {
    "TagBtnClick",       "BaseBtnClick",     "IndexBtnClick",    "MetaBtnClick",
    "NextIDBtnClick",    "RangeBtnClick",    "BaseFontBtnClick", "LFLBtnClick",
    "ListBtnClick",      "NumListBtnClick",  "DirBtnClick",      "MenuBtnClick",
    "LIBtnClick",        "DLBtnClick",       "DTBtnClick",       "DDBtnClick",
    "DateBtnClick",      "TimeBtnClick",     "Title1Click",      "BackgroundGif1Click",
    "Watermark1Click",   "Background1Click", "TextColor1Click",  "LinkColor1Click",
    "ALinkColor1Click",  "VLinkColor1Click", "StyleBtnClick",    "LinkBtnClick",
    "NameBtnClick",      "SpotBtnClick",     "GIFBtnClick",      "MapBtnClick",
    "AreaBtnClick",      "HexColorBtnClick", "FormBtnClick",     "InputBtnClick",
    "PasswordBtnClick",  "CheckBtnClick",    "RadioBtnClick",    "SelectBtnClick",
    "SelectOptBtnClick", "TextAreaBtnClick", "SubmitBtnClick",   "ResetBtnClick",
    "FrameBtnClick",     "BGSoundBtnClick",  "VideoBtnClick",    "AudioBtnClick",
    "Find1Click",        "Replace1Click",    "Print1Click",
};
// The check catches a missing or extra name but not two swapped ones, so a new name goes at its
// command's place in the enum.
static_assert(std::size(Names) == std::size_t(CommandCount), "one name per command");

} // namespace

const char *commandName(Command command)
{
    return Names[int(command)];
}

// A second handler for the same command replaces the first.
void CommandTable::add(Command command, Handler handler)
{
    m_handlers[int(command)] = std::move(handler);
}

bool CommandTable::has(Command command) const
{
    return bool(m_handlers[int(command)]);
}

bool CommandTable::run(Command command) const
{
    const Handler &handler = m_handlers[int(command)];
    // Calling an empty std::function throws, so a command without a handler is reported as false
    // instead.
    if (!handler)
        return false;
    handler();
    return true;
}

} // namespace orvex
