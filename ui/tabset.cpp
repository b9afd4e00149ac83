/*
 * Keeps its own selected index beside QTabBar's current one, because QTabBar makes a tab current
 * by itself while this strip may have none selected. Clicks, wheel moves and setTabIndex raise
 * tabClicked when the selection changes; showTabIndex and setTabs do not.
 */
#include "ui/tabset.h"

#include <QSignalBlocker>

namespace orvex {

TabSet::TabSet(QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setFocusPolicy(Qt::NoFocus);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    // A click on the tab QTabBar already holds current changes nothing there, so currentChanged
    // alone would miss it after a rebuild.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            setTabIndex(index);
    });
    // Other changes made by the user (the mouse wheel) select as a click does.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_selected) {
            m_selected = index;
            Q_EMIT tabClicked();
        }
    });
}

void TabSet::setTabIndex(int index)
{
    if (index == m_selected || index < 0 || index >= count())
        return;
    m_selected = index;
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    // Emitted once the blocker is gone, or it would be swallowed too.
    Q_EMIT tabClicked();
}

void TabSet::showTabIndex(int index)
{
    if (index >= count())
        return;
    m_selected = index < 0 ? -1 : index;
    if (m_selected >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}

void TabSet::setTabs(const QStringList &captions)
{
    // The first addTab makes index 0 current; unblocked, that would raise tabClicked.
    const QSignalBlocker blocker(this);
    while (count() > 0)
        removeTab(count() - 1);
    for (const QString &caption : captions) {
        const int index = addTab(caption);
        setTabToolTip(index, caption);
        if (m_captionColor.isValid())
            setTabTextColor(index, m_captionColor);
    }
    m_selected = -1;
}

QStringList TabSet::captions() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << tabText(i);
    return result;
}

} // namespace orvex
