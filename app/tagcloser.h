#pragma once

#include <QObject>

namespace orvex {

class TMemo;

// "Close tags as I type": typing "</" in the editor completes the end tag of
// the innermost element still open before it, "</B>" after "<B>bold", as
// one undo step of its own (Undo gives back the bare "</"). The keys typed
// right after it that spell what it added ("B>", in any letter case) are
// typed over it, so that typing a whole "</B>" still gives "</B>".
class TagCloser : public QObject
{
    Q_OBJECT

public:
    explicit TagCloser(TMemo &editor);
    static TagCloser *of(TMemo &editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool slashWouldOpenEndTag() const;
    void completeEndTag();
    bool typeOver(const QString &typed);

    TMemo &m_editor;
    bool m_passing = false;
    // What of the last completion may still be typed over, and where the
    // caret and the document stood after it (or after the last key typed
    // over it): any other key, edit or caret move ends the typing over.
    QString m_typedOver;
    int m_typedOverAt = -1;
    int m_typedOverRevision = -1;
};

} // namespace orvex
