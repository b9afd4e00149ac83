#pragma once

#include <QColor>
#include <QTabBar>

namespace orvex {

// A tab strip that may have no tab selected: after its tabs are rebuilt
// nothing is selected, and selecting any index then raises tabClicked.
// Selecting the tab that is already selected raises nothing, whether by
// program or by mouse.
class TabSet : public QTabBar
{
    Q_OBJECT

public:
    explicit TabSet(QWidget *parent = nullptr);

    int tabIndex() const { return m_selected; }
    void setTabIndex(int index);
    // Shows the tab as selected without raising tabClicked; -1 shows none.
    void showTabIndex(int index);
    void setTabs(const QStringList &captions);
    QStringList captions() const;
    // The colour of every caption, also of tabs added later.
    void setCaptionColor(const QColor &color) { m_captionColor = color; }

Q_SIGNALS:
    void tabClicked();

private:
    int m_selected = -1;
    QColor m_captionColor;
};

} // namespace orvex
