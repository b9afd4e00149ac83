/*
 * Makes the tag buttons from the catalogue and runs them by mouse and keyboard. build() makes an
 * empty page and a tab for each catalogue page and fills page 0; buildPage() fills another when it
 * is shown, looked up or given the focus. One index names the same page in toolBarPages(), the
 * stacked widget, the tabs and m_pageBuilt. A click leaves as tagClicked() or triggers the
 * command's action, so the commands must be registered before a page is filled. Keys on a focused
 * button pass through eventFilter() to handleKey(), which moves the focus or emits focusLeaving().
 */
#include "app/tagtoolbar.h"

#include "app/buttonfaces.h"
#include "tags/catalogue.h"
#include "ui/svgicon.h"
#include "ui/tabset.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace orvex {

namespace {

constexpr int TagButtonSize = 25;
// One less than the size, so neighbours overlap by a pixel: the first buttons start at x 4, 28 and
// 52.
constexpr int TagButtonStep = 24;
constexpr int TagButtonLeft = 4;

QString hintOf(const CatalogueRow &row)
{
    // The Registered button carries no hint; it is still named for screen readers.
    return QString::fromUtf8(row.hint);
}

void giveFace(QToolButton *button, const CatalogueRow &row)
{
    if (const ButtonFace *face = buttonFace(row.number)) {
        // Qt takes a single "&" in a button's text as a shortcut mark and does not draw it; "A&B"
        // is set as "A&&B" to show as written.
        button->setText(
            QString::fromUtf8(face->text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QFont font = button->font();
        // An empty family keeps the button's own font and size; the pixel size counts only along
        // with a family.
        if (face->family[0] != '\0') {
            font.setFamily(QString::fromLatin1(face->family));
            font.setPixelSize(face->pixelSize);
        }
        font.setBold(face->bold);
        font.setItalic(face->italic);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(face->color)));
        button->setPalette(palette);
        return;
    }
    // Every button without a text face has a picture of its own.
    button->setIcon(svgIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(row.button))));
    button->setIconSize(QSize(19, 19));
}

} // namespace

// Keeps references only, so the pages, tabs and commands must outlive this object; nothing is made
// until build().
TagToolBar::TagToolBar(QStackedWidget &pages, TabSet &tabs, const CommandTable &commands,
                       QObject *eventFilter, QObject *parent)
    : QObject(parent), m_pages(pages), m_tabs(tabs), m_commands(commands),
      m_eventFilter(eventFilter)
{
}

void TagToolBar::build()
{
    QStringList captions;
    for (const ToolBarPage &page : toolBarPages()) {
        auto *pageWidget = new QWidget(&m_pages);
        pageWidget->setObjectName(QString::fromLatin1(page.pageName));
        pageWidget->setAccessibleName(QString::fromLatin1(page.pageName));
        // addWidget() appends, so a page's index equals its place in toolBarPages() only when the
        // stack was empty before build(), which is therefore called once.
        m_pages.addWidget(pageWidget);
        captions << QString::fromLatin1(page.tabCaption);
    }
    // Sized before buildPage(0), which ignores an index outside this vector.
    m_pageBuilt.assign(captions.size(), false);
    m_tabs.setTabs(captions);
    m_tabs.setTabIndex(0);
    buildPage(0);
}

// Made once and kept: making every page at start-up would make it slow.
void TagToolBar::buildPage(int pageIndex)
{
    // Also takes the -1 that currentIndex() gives for an empty stack.
    if (pageIndex < 0 || pageIndex >= int(m_pageBuilt.size()) || m_pageBuilt[pageIndex])
        return;
    m_pageBuilt[pageIndex] = true;
    const ToolBarPage &page = toolBarPages()[pageIndex];
    QWidget *pageWidget = m_pages.widget(pageIndex);
    int x = TagButtonLeft;
    // Both ends are included. A number without a row leaves no gap, because x moves on only after
    // a button is made.
    for (int number = page.firstTag; number <= page.lastTag; ++number) {
        const CatalogueRow *row = catalogueRow(number);
        if (!row)
            continue;
        auto *button = new QToolButton(pageWidget);
        button->setObjectName(QString::fromLatin1(row->button));
        button->setProperty(TagProperty, number);
        button->setGeometry(x, 4, TagButtonSize, TagButtonSize);
        button->setAutoRaise(true);
        // Keeps clicks and Tab from taking the focus; setFocus() in focusButtonAt() still works.
        button->setFocusPolicy(Qt::NoFocus);
        const QString hint = hintOf(*row);
        button->setToolTip(hint);
        button->setAccessibleName(hint.isEmpty() ? QString::fromLatin1(row->helpTopic) : hint);
        giveFace(button, *row);
        // Qt asks the filter installed last first, so this one has to be installed before the tool
        // bar's own.
        if (m_eventFilter)
            button->installEventFilter(m_eventFilter);
        button->installEventFilter(this); // the keys of the tool bar come first
        const CommandId command = row->command;
        // Many tags share this command, so the click carries the tag number, captured by value.
        if (command == TagCommand::WrapInTag) {
            connect(button, &QToolButton::clicked, this,
                    [this, number] { Q_EMIT tagClicked(number); });
        } else if (QAction *action = m_commands.action(command)) {
            connect(button, &QToolButton::clicked, action, &QAction::trigger);
            // changed() reports later changes only; the state at this moment has to be copied.
            button->setEnabled(action->isEnabled());
            connect(action, &QAction::changed, button,
                    [button, action] { button->setEnabled(action->isEnabled()); });
        }
        // A child added to a page already on view stays hidden until it is shown.
        button->show();
        m_tagButtons.push_back(button);
        x += TagButtonStep;
    }
}

QToolButton *TagToolBar::tagButton(int number)
{
    // The page is filled first, since the search below sees only buttons already made.
    const auto pages = toolBarPages();
    for (int i = 0; i < int(pages.size()); ++i) {
        if (number >= pages[i].firstTag && number <= pages[i].lastTag)
            buildPage(i);
    }
    for (QToolButton *button : m_tagButtons) {
        if (button->property(TagProperty).toInt() == number)
            return button;
    }
    return nullptr;
}

QList<QToolButton *> TagToolBar::pageButtons(int pageIndex) const
{
    QWidget *page = m_pages.widget(pageIndex);
    if (!page)
        return {};
    QList<QToolButton *> buttons =
        page->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    // Sorted by tag number, the positions run from left to right as buildPage() placed the
    // buttons.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
        return a->property(TagProperty).toInt() < b->property(TagProperty).toInt();
    });
    return buttons;
}

void TagToolBar::focusButtonAt(int pageIndex, qsizetype position)
{
    buildPage(pageIndex);
    const QList<QToolButton *> buttons = pageButtons(pageIndex);
    // Without buttons the upper bound below would be -1, under the lower one, which std::clamp()
    // does not allow.
    if (buttons.isEmpty())
        return;
    // Positions past either end stay on the end button: Left on the first asks for -1 and gets 0.
    buttons.at(std::clamp<qsizetype>(position, 0, buttons.size() - 1))
        ->setFocus(Qt::TabFocusReason);
}

void TagToolBar::focusFirstButton()
{
    focusButtonAt(m_pages.currentIndex(), 0);
}

bool TagToolBar::hasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && m_pages.isAncestorOf(focus);
}

bool TagToolBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(button, *static_cast<QKeyEvent *>(event));
    // The flat buttons show a frame only under the mouse; the one with the
    // keyboard shows it too.
    case QEvent::FocusIn:
        button->setAutoRaise(false);
        break;
    case QEvent::FocusOut:
        button->setAutoRaise(true);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// True means the key is used up; with false it goes on to the button.
bool TagToolBar::handleKey(QToolButton *button, const QKeyEvent &key)
{
    const int page = m_pages.currentIndex();
    const QList<QToolButton *> buttons = pageButtons(page);
    const qsizetype position = buttons.indexOf(button);
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Left:
        focusButtonAt(page, position - 1);
        return true;
    case Qt::Key_Right:
        focusButtonAt(page, position + 1);
        return true;
    case Qt::Key_Home:
        focusButtonAt(page, 0);
        return true;
    case Qt::Key_End:
        focusButtonAt(page, buttons.size() - 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!control)
            return false;
        {
            const int step = key.key() == Qt::Key_PageUp ? -1 : 1;
            const int pages = m_tabs.count();
            // Adding the count keeps the sum from going negative, as % keeps the sign: with 5
            // pages, Page Up on page 0 gives (0 - 1 + 5) % 5 = 4, and Page Down on page 4 gives 0.
            m_tabs.setTabIndex((page + step + pages) % pages);
            // The page comes on view before one of its buttons takes the focus.
            m_pages.setCurrentIndex(m_tabs.tabIndex());
            focusButtonAt(m_tabs.tabIndex(), 0);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The editor has the focus again before the command runs, so that
        // a prompt it opens hands the focus back there.
        Q_EMIT focusLeaving();
        button->click();
        return true;
    case Qt::Key_Escape:
        Q_EMIT focusLeaving();
        return true;
    default:
        return false;
    }
}

} // namespace orvex
