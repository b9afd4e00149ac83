#pragma once

#include "tags/commands.h"

#include <QList>
#include <QObject>

#include <vector>

class QKeyEvent;
class QStackedWidget;
class QToolButton;

namespace orvex {

class TabSet;

// The tag tool bar: a page of buttons for each tab of the catalogue, the
// buttons of a page made when the page is first needed. A button reports
// its tag number (a generic tag) when clicked, or triggers its command's
// action, with which it is enabled.
//
// From the keyboard: focusFirstButton() puts the focus on the first button
// of the page on view; then Left and Right, Home and End move between the
// buttons, Ctrl+Page Up and Ctrl+Page Down between the pages, Return or
// Space runs the button, and Esc leaves. The buttons never take the focus
// from the editor by a click.
class TagToolBar : public QObject
{
    Q_OBJECT

public:
    // The property that holds a button's tag number.
    static constexpr const char *TagProperty = "Tag";

    // eventFilter watches every button (right-click help).
    TagToolBar(QStackedWidget &pages, TabSet &tabs, const CommandTable &commands,
               QObject *eventFilter, QObject *parent = nullptr);

    // Makes the pages and their tabs and the buttons of the first page.
    void build();
    void buildPage(int pageIndex);
    // The button of a tag number, its page made if need be; null for none.
    QToolButton *tagButton(int number);

    // Puts the keyboard focus on the first button of the page on view.
    void focusFirstButton();
    // Whether the keyboard focus is on one of the buttons.
    bool hasFocus() const;

Q_SIGNALS:
    void tagClicked(int number);
    // The keyboard leaves the tool bar: Esc, or a button run from it.
    void focusLeaving();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QToolButton *> pageButtons(int pageIndex) const;
    bool handleKey(QToolButton *button, const QKeyEvent &key);
    void focusButtonAt(int pageIndex, qsizetype position);

    QStackedWidget &m_pages;
    TabSet &m_tabs;
    const CommandTable &m_commands;
    QObject *m_eventFilter;
    std::vector<QToolButton *> m_tagButtons;
    std::vector<bool> m_pageBuilt;
};

} // namespace orvex
