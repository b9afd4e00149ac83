#pragma once

#include "tags/commands.h"

#include <QObject>

#include <vector>

class QStackedWidget;
class QToolButton;

namespace orvex {

class TabSet;

// The tag tool bar: a page of buttons for each tab of the catalogue, the
// buttons of a page made when the page is first needed. A button reports
// its tag number (a generic tag) or its command when clicked.
class TagToolBar : public QObject
{
    Q_OBJECT

public:
    // The property that holds a button's tag number.
    static constexpr const char *TagProperty = "Tag";

    // eventFilter watches every button (right-click help).
    TagToolBar(QStackedWidget &pages, TabSet &tabs, QObject *eventFilter,
               QObject *parent = nullptr);

    // Makes the pages and their tabs and the buttons of the first page.
    void build();
    void buildPage(int pageIndex);
    // The button of a tag number, its page made if need be; null for none.
    QToolButton *tagButton(int number);

Q_SIGNALS:
    void tagClicked(int number);
    void commandClicked(Command command);

private:
    QStackedWidget &m_pages;
    TabSet &m_tabs;
    QObject *m_eventFilter;
    std::vector<QToolButton *> m_tagButtons;
    std::vector<bool> m_pageBuilt;
};

} // namespace orvex
