/*
 * Holds one QAction per command in an array indexed by the enum value, and connects the registered
 * handler to its triggered signal. Running a command from code triggers that same action, so it
 * takes the path of a click. The name table is positional too: its strings must stand in the order
 * of the enum, and the static_assert checks the count alone.
 */
#include "tags/commands.h"

#include <QAction>
#include <QKeySequence>

#include <cstddef>

namespace orvex {

namespace {

// clang-format off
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
    "UpdateImageSizes1Click",
    "Find1Click",        "Replace1Click",    "Print1Click",      "CheckProjectLinks1Click",
    "CheckLinks1Click",
};
// clang-format on
static_assert(std::size(Names) == std::size_t(CommandCount), "one name per command");

} // namespace

const char *commandName(Command command)
{
    return Names[int(command)];
}

// m_ownParent is declared before m_owner and so is built first; the second initializer reads it.
CommandTable::CommandTable(QObject *owner)
    : m_ownParent(owner ? nullptr : std::make_unique<QObject>()),
      m_owner(owner ? owner : m_ownParent.get())
{
}

// Defined here because the header only forward-declares QObject, and destroying the unique_ptr
// needs the complete type.
CommandTable::~CommandTable() = default;

QAction *CommandTable::add(Command command, Handler handler)
{
    // A reference to the array entry, so the new action lands in the table. Registering a command
    // again deletes its former action, and pointers to that one dangle.
    QAction *&action = m_actions[int(command)];
    delete action;
    action = new QAction(m_owner);
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(handler)] { handler(); });
    return action;
}

QAction *CommandTable::add(Command command, const MenuItem &item, Handler handler)
{
    QAction *action = add(command, std::move(handler));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setText(QString::fromUtf8(item.text));
    action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
    action->setCheckable(item.checkable);
    return action;
}

bool CommandTable::run(Command command) const
{
    QAction *item = action(command);
    if (!item)
        return false;
    // A disabled action does not call its handler, yet the result is still true: it tells that an
    // action exists.
    item->trigger();
    return true;
}

} // namespace orvex
