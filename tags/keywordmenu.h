#pragma once

#include <QMenu>
#include <QToolButton>

#include <vector>

namespace orvex {

// One keyword of the menu: a menu item to screen readers.
class KeywordItem : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;
};

// The editor's keyword menu: the attribute keywords in three columns. It
// works as any menu does from the keyboard: Up and Down move within a
// column, Left and Right across the columns, Home and End to a column's
// ends, Tab through all the items; Return, Enter or Space inserts the item,
// Esc closes the menu.
class KeywordMenu : public QMenu
{
    Q_OBJECT

public:
    explicit KeywordMenu(QWidget *parent = nullptr);

    int itemCount() const { return int(m_items.size()); }
    QAction *item(int index) const;
    KeywordItem *itemButton(int index) const;
    // The item with the keyboard focus, or -1.
    int currentIndex() const;
    void setCurrentIndex(int index);

Q_SIGNALS:
    // An item was chosen, by mouse or keyboard; the menu has closed.
    void keywordChosen(QAction *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cell
    {
        int column;
        int row;
    };
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    int indexAt(int column, int row) const;
    int rowsIn(int column) const;

    std::vector<QAction *> m_items;
    std::vector<KeywordItem *> m_buttons;
    std::vector<Cell> m_cells;
    int m_columns = 0;
};

} // namespace orvex
