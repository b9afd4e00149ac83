#pragma once

#include <QObject>

namespace orvex {

class TMemo;

// "Close tags as I type": typing "</" in the editor completes the end tag of
// the innermost element still open before it, "</B>" after "<B>bold", as
// one undo step of its own (Undo gives back the bare "</").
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

    TMemo &m_editor;
    bool m_passing = false;
};

} // namespace orvex
