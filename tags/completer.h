#pragma once

#include "tags/completion.h"

#include <QObject>

class QKeyEvent;
class QListWidget;

namespace orvex {

class TMemo;

// The completion list of an editor. Ctrl+Space opens it at the caret with
// the names that fit there; with "Suggest as I type" typing "<", "/", "&",
// a blank, "=" or a quote opens it too. It filters as the user types; Up,
// Down, Page Up and Page Down move in it, Enter or Tab takes the choice as
// one undo step, Esc closes it. The editor keeps the keyboard focus.
class Completer : public QObject
{
    Q_OBJECT

public:
    explicit Completer(TMemo &editor);
    static Completer *of(TMemo &editor);

    void setSuggestAsYouType(bool on) { m_suggestAsYouType = on; }
    bool suggestAsYouType() const { return m_suggestAsYouType; }

    // Opens the list at the caret; false (and closed) when nothing fits.
    bool open();
    void close();
    bool isOpen() const;
    // Puts the current choice in place of what was typed of it.
    void take();

    QListWidget *list() const { return m_list; }

    // What the list would hold at the editor's caret.
    static Completion completionAtCaret(const TMemo &editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *key);
    void typeAndSuggest(QKeyEvent *key);
    void refilter();
    void markObsolete();
    bool show(const Completion &completion);
    void placeAtCaret();

    TMemo &m_editor;
    QListWidget *m_list;
    Completion m_completion;
    bool m_suggestAsYouType = false;
    bool m_busy = false; // while a key passes or a choice is taken
};

} // namespace orvex
