/*
 * Moves the keyboard focus around a ring of three stops: editor, tool bar, file tabs, then editor
 * again. F6 steps forward and Shift+F6 back; each step asks currentStop afresh, so no stored
 * position can go stale after a mouse click. Leaving the bar, or pressing Escape or Enter on the
 * tabs, goes straight to focusEditor.
 */
#include "app/focuscycle.h"

#include "app/tagtoolbar.h"
#include "editor/memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace orvex {

// The window owns this object and both shortcuts, while the bar and the tabs are held by reference
// and must stay alive as long as it is used.
FocusCycle::FocusCycle(QWidget &window, TagToolBar &toolBar, QWidget &fileTabs,
                       CurrentEditor editor)
    : QObject(&window), m_toolBar(toolBar), m_fileTabs(fileTabs), m_editor(std::move(editor))
{
    auto *next = new QShortcut(QKeySequence(Qt::Key_F6), &window);
    connect(next, &QShortcut::activated, this, &FocusCycle::forward);
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), &window);
    connect(previous, &QShortcut::activated, this, &FocusCycle::backward);
    connect(&m_toolBar, &TagToolBar::focusLeaving, this, &FocusCycle::focusEditor);
    m_fileTabs.installEventFilter(this);
}

FocusCycle::Stop FocusCycle::currentStop() const
{
    if (m_toolBar.hasFocus())
        return Stop::ToolBar;
    if (m_fileTabs.hasFocus())
        return Stop::FileTabs;
    // Also the answer when neither widget reports the focus, even with no document open, so F6
    // then goes to the tool bar.
    return Stop::Editor;
}

void FocusCycle::forward()
{
    switch (currentStop()) {
    case Stop::Editor:
        focus(Stop::ToolBar);
        break;
    case Stop::ToolBar:
        focus(Stop::FileTabs);
        break;
    case Stop::FileTabs:
        focus(Stop::Editor);
        break;
    }
}

void FocusCycle::backward()
{
    switch (currentStop()) {
    case Stop::Editor:
        focus(Stop::FileTabs);
        break;
    case Stop::ToolBar:
        focus(Stop::Editor);
        break;
    case Stop::FileTabs:
        focus(Stop::ToolBar);
        break;
    }
}

void FocusCycle::focus(Stop stop)
{
    switch (stop) {
    case Stop::Editor:
        focusEditor();
        break;
    case Stop::ToolBar:
        m_toolBar.focusFirstButton();
        break;
    case Stop::FileTabs:
        m_fileTabs.setFocus(Qt::ShortcutFocusReason);
        break;
    }
}

void FocusCycle::focusEditor()
{
    if (TMemo *editor = m_editor())
        editor->setFocus(Qt::ShortcutFocusReason);
    else if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus(); // no document: the keyboard leaves the bar all the same
}

bool FocusCycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_fileTabs && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the keypad's. Returning true keeps these keys from the
        // tabs; others, such as the arrows, pass on.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusEditor();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
