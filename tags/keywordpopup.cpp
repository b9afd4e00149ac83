/*
 * Builds a keyword menu from a plain QMenu, with the keywords as tool buttons in a grid held by
 * one widget action. Each button stands for an action whose trigger closes the menu and then calls
 * the chosen callback.
 */
#include "tags/keywordpopup.h"

#include "tags/keywords.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace orvex {

QMenu *makeKeywordPopup(QWidget *parent, const std::function<void(QAction *)> &chosen)
{
    auto *popup = new QMenu(parent);
    popup->setObjectName(QStringLiteral("KeywordPopup"));
    popup->setAccessibleName(QStringLiteral("Attribute keywords"));

    auto *grid = new QWidget(popup);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);

    const auto captions = keywordCaptions();
    int column = -1;
    int row = 0;
    for (int i = 0; i < int(captions.size()); ++i) {
        // An index listed as a column start moves on to the next column and back to its top row;
        // index 24, for example, becomes row 0 of column 1.
        if (std::find(std::begin(KeywordColumnStarts), std::end(KeywordColumnStarts), i) !=
            std::end(KeywordColumnStarts)) {
            ++column;
            row = 0;
        }
        auto *item = new QAction(QString::fromLatin1(captions[i]), popup);
        item->setObjectName(QStringLiteral("ACTION%1").arg(i + 1));
        // The callback is captured by copy because the menu outlives this call. Closing first
        // means it runs with the menu already gone from the screen.
        QObject::connect(item, &QAction::triggered, popup, [popup, item, chosen] {
            popup->close();
            chosen(item);
        });
        auto *button = new QToolButton(grid);
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(
            QStringLiteral("QToolButton { text-align: left; padding: 1px 6px; }"));
        button->setAccessibleName(item->text().trimmed());
        layout->addWidget(button, row++, column);
    }
    auto *widgetAction = new QWidgetAction(popup);
    widgetAction->setDefaultWidget(grid);
    popup->addAction(widgetAction);
    // The menu belongs to the parent; if that is null, the caller has to delete it.
    return popup;
}

} // namespace orvex
