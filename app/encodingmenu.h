#pragma once

#include <QObject>

#include <functional>

class QActionGroup;
class QBoxLayout;
class QLabel;
class QMenu;

namespace orvex {

class TDocInfo;

// The Encoding submenu of the Document menu and the status-line fields that
// show the current document's encoding and what the user should know about
// it. Choosing an encoding changes the one the next save writes.
class EncodingMenu : public QObject
{
    Q_OBJECT

public:
    // The submenu goes at the end of `documentMenu`; the fields go into the
    // status line's layout, `fieldsAt` the index of the first of them.
    EncodingMenu(QMenu *documentMenu, QBoxLayout *statusLine, int fieldsAt,
                 std::function<TDocInfo *()> currentDocument);

    // Shows the current document's encoding and notice (the status tick).
    void refresh();
    QMenu *menu() const { return m_menu; }

private:
    void choose(const QString &encoding);
    void addItems();
    void checkCurrent();

    std::function<TDocInfo *()> m_currentDocument;
    QMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_encoding = nullptr;
};

} // namespace orvex
