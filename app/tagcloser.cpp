#include "app/tagcloser.h"

#include "editor/memo.h"
#include "tags/markupcase.h"
#include "tags/openelement.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace orvex {

namespace {

// How far before the caret open elements are looked for, in characters.
constexpr int CloseReach = 100000;

QChar characterBefore(const QTextCursor &cursor)
{
    const int position = cursor.position();
    return position > 0 ? cursor.document()->characterAt(position - 1) : QChar();
}

} // namespace

TagCloser::TagCloser(TMemo &editor) : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("TagCloser"));
    editor.installEventFilter(this);
}

TagCloser *TagCloser::of(TMemo &editor)
{
    return editor.findChild<TagCloser *>(QStringLiteral("TagCloser"), Qt::FindDirectChildrenOnly);
}

bool TagCloser::slashWouldOpenEndTag() const
{
    const QTextCursor cursor = m_editor.textCursor();
    return !m_editor.isReadOnly() && !cursor.hasSelection() && !m_editor.overwriteMode() &&
           characterBefore(cursor) == QLatin1Char('<');
}

bool TagCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_editor || m_passing || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (typeOver(key->text()))
        return true;
    if (key->text() != QLatin1String("/") || !slashWouldOpenEndTag())
        return false;
    // The editor types the "/" as ever; the completion follows it.
    const int before = m_editor.textCursor().position();
    m_passing = true;
    QCoreApplication::sendEvent(&m_editor, event);
    m_passing = false;
    const QTextCursor cursor = m_editor.textCursor();
    if (cursor.position() == before + 1 && characterBefore(cursor) == QLatin1Char('/'))
        completeEndTag();
    return true;
}

void TagCloser::completeEndTag()
{
    QTextCursor cursor = m_editor.textCursor();
    const int lessThan = cursor.position() - 2;
    QTextCursor window(m_editor.document());
    window.setPosition(std::max(0, lessThan - CloseReach));
    window.setPosition(lessThan, QTextCursor::KeepAnchor);
    const QString name = insertedTagName(m_editor, innermostOpenElement(window.selectedText()));
    if (name.isEmpty())
        return;
    {
        // A step of its own, apart from the typing before it.
        const EditBlock step(&m_editor);
        cursor.insertText(name + QLatin1Char('>'));
    }
    m_editor.setTextCursor(cursor);
    m_typedOver = name + QLatin1Char('>');
    m_typedOverAt = cursor.position();
    m_typedOverRevision = m_editor.document()->revision();
}

// A key that spells the next character of the completion is taken in
// place of that character: the text stays and the caret stays after it.
bool TagCloser::typeOver(const QString &typed)
{
    if (m_typedOver.isEmpty())
        return false;
    const QTextCursor cursor = m_editor.textCursor();
    const bool untouched = !cursor.hasSelection() && cursor.position() == m_typedOverAt &&
                           m_editor.document()->revision() == m_typedOverRevision;
    if (!untouched || typed.size() != 1 ||
        typed.front().toCaseFolded() != m_typedOver.front().toCaseFolded()) {
        // Modifier keys alone type nothing and leave the typing over be.
        if (!untouched || !typed.isEmpty())
            m_typedOver.clear();
        return false;
    }
    m_typedOver.remove(0, 1);
    return true;
}

} // namespace orvex
