#pragma once

#include "tags/edits.h"

#include <QObject>

class QWidget;

namespace orvex {

class TagToolBar;

// F6 moves the keyboard focus round the main window: editor, tool bar (the
// first button of the page on view), file tabs, editor again; Shift+F6 goes
// the other way. Esc, or Return, on the file tabs goes back to the editor,
// as a button run from the tool bar does.
class FocusCycle : public QObject
{
    Q_OBJECT

public:
    FocusCycle(QWidget &window, TagToolBar &toolBar, QWidget &fileTabs, CurrentEditor editor);

    void forward();
    void backward();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Stop { Editor, ToolBar, FileTabs };

    Stop currentStop() const;
    void focus(Stop stop);
    void focusEditor();

    TagToolBar &m_toolBar;
    QWidget &m_fileTabs;
    CurrentEditor m_editor;
};

} // namespace orvex
