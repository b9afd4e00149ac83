#pragma once

#include "commandsfixture.h"

#include "app/tagtoolbar.h"
#include "ui/tabset.h"

#include <QStackedWidget>
#include <QToolButton>

// The tag tool bar over the open documents and the commands, as the main
// window builds it, without the window: its buttons trigger the commands'
// actions and the generic ones wrap the selection in their tags.
class ToolBarFixture : public CommandsFixture
{
public:
    ToolBarFixture()
    {
        QObject::connect(&toolBar, &orvex::TagToolBar::tagClicked, &toolBar,
                         [this](int number) { TagBtnClick(number); });
        toolBar.build();
    }

    // The button of a tag number, its page made if need be.
    QToolButton *tagButton(int number) { return toolBar.tagButton(number); }

    QStackedWidget pages;
    orvex::TabSet pageTabs;
    orvex::TagToolBar toolBar{pages, pageTabs, commands, nullptr, nullptr};
};
