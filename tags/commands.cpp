#include "tags/commands.h"

#include <QAction>
#include <QKeySequence>

namespace orvex {

CommandTable::CommandTable(QObject *owner)
    : m_ownParent(owner ? nullptr : std::make_unique<QObject>()),
      m_owner(owner ? owner : m_ownParent.get())
{
}

CommandTable::~CommandTable() = default;

QAction *CommandTable::add(CommandId command, Handler handler)
{
    QAction *&action = m_actions[command.name()];
    delete action;
    action = new QAction(m_owner);
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(handler)] { handler(); });
    return action;
}

QAction *CommandTable::add(CommandId command, const MenuItem &item, Handler handler)
{
    QAction *action = add(command, std::move(handler));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setText(QString::fromUtf8(item.text));
    action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
    action->setCheckable(item.checkable);
    if (item.helpContext != 0)
        action->setProperty("helpContext", item.helpContext);
    return action;
}

QAction *CommandTable::action(CommandId command) const
{
    const auto found = m_actions.find(command.name());
    return found == m_actions.end() ? nullptr : found->second;
}

bool CommandTable::run(CommandId command) const
{
    QAction *item = action(command);
    if (!item)
        return false;
    item->trigger();
    return true;
}

} // namespace orvex
