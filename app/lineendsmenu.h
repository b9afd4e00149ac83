#pragma once

#include <QObject>

#include <functional>

class QActionGroup;
class QBoxLayout;
class QLabel;
class QMenu;
class QWidget;

namespace orvex {

class TDocInfo;

// The Line Ends submenu of the Document menu ("CR LF", "LF") and the
// status-line field that shows the line ends the current document's next
// save writes.
class LineEndsMenu : public QObject
{
    Q_OBJECT

public:
    // The submenu goes at the end of `documentMenu`; the field goes into
    // the status line's layout right after `after`.
    LineEndsMenu(QMenu *documentMenu, QBoxLayout *statusLine, QWidget *after,
                 std::function<TDocInfo *()> currentDocument);

    // Shows the current document's line ends (the status tick).
    void refresh();
    QMenu *menu() const { return m_menu; }

private:
    std::function<TDocInfo *()> m_currentDocument;
    QMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
    QLabel *m_field = nullptr;
};

} // namespace orvex
