/*
 * Builds the keyword menu as a grid of buttons inside a single widget action, and supplies the
 * keyboard handling and screen-reader roles that such a grid lacks by itself. Each keyword has an
 * action, a button and a grid cell, held in three vectors under the same index. Key presses arrive
 * through the event filter on the buttons or through the menu's own handler, and both lead to
 * handleKey. A click or a confirming key triggers the action, which closes the menu and emits
 * keywordChosen.
 */
#include "tags/keywordmenu.h"

#include "tags/keywords.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QWidgetAction>

#include <algorithm>

namespace orvex {

namespace {

// Reports a keyword button to assistive tools as a menu item. The name is trimmed because many
// captions start with a blank that belongs to the keyword text.
class KeywordItemAccessible : public QAccessibleWidget
{
public:
    explicit KeywordItemAccessible(QWidget *item) : QAccessibleWidget(item, QAccessible::MenuItem)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->text().trimmed();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            button()->click();
    }

private:
    // The cast holds because the factory below makes this object only for the KeywordItem class
    // name.
    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
};

// Qt passes the class name as its meta-object spells it, namespace included, so renaming the class
// or the namespace means changing this string too. Returning null leaves other objects to other
// factories.
QAccessibleInterface *keywordItemAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("orvex::KeywordItem") && object && object->isWidgetType())
        return new KeywordItemAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    // The static initialiser runs once, so the factory is installed a single time however many
    // menus are built.
    static const bool installed = [] {
        QAccessible::installFactory(keywordItemAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

bool startsColumn(int index)
{
    return std::find(std::begin(KeywordColumnStarts), std::end(KeywordColumnStarts), index) !=
           std::end(KeywordColumnStarts);
}

} // namespace

KeywordMenu::KeywordMenu(QWidget *parent) : QMenu(parent)
{
    installAccessibleFactory();
    setObjectName(QStringLiteral("KeywordPopup"));
    setAccessibleName(QStringLiteral("Attribute keywords"));

    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("KeywordGrid"));
    grid->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; padding: 1px 6px; border: none; }"
                       "QToolButton:focus, QToolButton:hover { background: palette(highlight);"
                       " color: palette(highlighted-text); }"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);

    const auto captions = keywordCaptions();
    int column = -1;
    int row = 0;
    for (int i = 0; i < int(captions.size()); ++i) {
        if (startsColumn(i)) {
            ++column;
            row = 0;
        }
        auto *item = new QAction(QString::fromLatin1(captions[i]), this);
        item->setObjectName(QStringLiteral("ACTION%1").arg(i + 1));
        // The menu closes before the signal goes out, so a receiver already finds it closed.
        connect(item, &QAction::triggered, this, [this, item] {
            close();
            Q_EMIT keywordChosen(item);
        });
        auto *button = new KeywordItem(grid);
        // The button takes its text from the action and triggers it when clicked, so mouse and
        // keyboard share the one path above.
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setAccessibleName(item->text().trimmed());
        // Keys go to the button that has the focus, not to the menu, so the menu has to watch each
        // button.
        button->installEventFilter(this);
        layout->addWidget(button, row, column);
        // The three vectors grow together; an index found in one is used directly in the others.
        m_items.push_back(item);
        m_buttons.push_back(button);
        m_cells.push_back({column, row});
        ++row;
    }
    m_columns = column + 1;
    auto *widgetAction = new QWidgetAction(this);
    widgetAction->setDefaultWidget(grid);
    addAction(widgetAction);
    // Each opening starts on the first item.
    connect(this, &QMenu::aboutToShow, this, [this] { setCurrentIndex(0); });
}

QAction *KeywordMenu::item(int index) const
{
    return index >= 0 && index < itemCount() ? m_items[index] : nullptr;
}

KeywordItem *KeywordMenu::itemButton(int index) const
{
    return index >= 0 && index < itemCount() ? m_buttons[index] : nullptr;
}

// hasFocus can be false while the menu's window is not active; focusWidget still tells which child
// last received the focus.
int KeywordMenu::currentIndex() const
{
    for (int i = 0; i < itemCount(); ++i) {
        if (m_buttons[i]->hasFocus() || m_buttons[i] == focusWidget())
            return i;
    }
    return -1;
}

void KeywordMenu::setCurrentIndex(int index)
{
    if (KeywordItem *button = itemButton(index))
        button->setFocus(Qt::TabFocusReason);
}

int KeywordMenu::rowsIn(int column) const
{
    return int(std::count_if(m_cells.begin(), m_cells.end(),
                             [column](const Cell &cell) { return cell.column == column; }));
}

int KeywordMenu::indexAt(int column, int row) const
{
    for (int i = 0; i < itemCount(); ++i) {
        if (m_cells[i].column == column && m_cells[i].row == row)
            return i;
    }
    return -1;
}

// Returns true when the key was used. Movement keys compute a target index and focus it; the
// confirming keys and Escape act at once. With no item focused, the first counts as current.
bool KeywordMenu::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    int current = currentIndex();
    if (current < 0)
        current = 0;
    const Cell cell = m_cells[current];
    const int rows = rowsIn(cell.column);
    int target = -1;
    switch (key) {
    case Qt::Key_Up:
        // Adding the row count before the remainder keeps the value from going negative: from row
        // 0 of 24, (0 + 24 - 1) % 24 gives 23, the last row.
        target = indexAt(cell.column, (cell.row + rows - 1) % rows);
        break;
    case Qt::Key_Down:
        target = indexAt(cell.column, (cell.row + 1) % rows);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left is a step of one column less than a full round: with three columns, column 0 goes
        // to (0 + 2) % 3 = 2.
        const int step = key == Qt::Key_Left ? m_columns - 1 : 1;
        const int column = (cell.column + step) % m_columns;
        // Columns differ in length, so the row is cut to the last one there. From row 22 of the
        // second column, Right lands on row 19 of the third, which has 20 rows; without the cut
        // indexAt would give -1 and the focus would stay put.
        target = indexAt(column, std::min(cell.row, rowsIn(column) - 1));
        break;
    }
    case Qt::Key_Home:
        target = indexAt(cell.column, 0);
        break;
    case Qt::Key_End:
        target = indexAt(cell.column, rows - 1);
        break;
    case Qt::Key_Tab:
        target = (current + 1) % itemCount();
        break;
    case Qt::Key_Backtab:
        target = (current + itemCount() - 1) % itemCount();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Triggering the action runs the lambda set up in the constructor, which closes the menu
        // and emits the choice.
        m_items[current]->trigger();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
    Q_UNUSED(modifiers);
    setCurrentIndex(target);
    return true;
}

void KeywordMenu::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

bool KeywordMenu::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<KeywordItem *>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the key from the button, which would otherwise act on Space a
        // second time.
        if (handleKey(key->key(), key->modifiers()))
            return true;
    } else if (button && event->type() == QEvent::Enter) {
        button->setFocus(Qt::MouseFocusReason); // the pointer and the keys share one highlight
    }
    return QMenu::eventFilter(watched, event);
}

} // namespace orvex
