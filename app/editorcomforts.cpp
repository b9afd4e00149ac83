#include "app/editorcomforts.h"

#include "app/tagcloser.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "tags/tagmatch.h"

#include <QTextBlock>
#include <QTimer>

namespace orvex {

namespace {

// How far around the caret a matching tag is looked for, in characters.
constexpr int MatchReach = 100000;

struct Window
{
    int start = 0;
    QString text;
};

// The text around the caret, in Qt positions (breaks as U+2029).
Window textAroundCaret(const TMemo &editor)
{
    const QTextDocument *doc = editor.document();
    const int caret = editor.textCursor().position();
    const int start = std::max(0, caret - MatchReach);
    const int end = std::min(doc->characterCount() - 1, caret + MatchReach);
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return {start, cursor.selectedText()};
}

QTextEdit::ExtraSelection markOf(TMemo &editor, int start, int length, const QColor &colour)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(editor.document());
    mark.cursor.setPosition(start);
    mark.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    mark.format.setBackground(colour);
    return mark;
}

// A tint between the editor's background and its selection colour, so the
// text stays readable on it.
QColor markColour(const TMemo &editor)
{
    const QColor base = editor.palette().color(QPalette::Base);
    const QColor highlight = editor.palette().color(QPalette::Highlight);
    auto mix = [](int a, int b) { return (2 * a + b) / 3; };
    return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                  mix(base.blue(), highlight.blue()));
}

} // namespace

void EditorComforts::attach(TMemo &editor) const
{
    if (editor.colouring() != m_settings.colouring)
        editor.setColouring(m_settings.colouring);
    editor.setLineNumbersShown(m_settings.lineNumbers);
    if (!TagMatchMarker::of(editor))
        new TagMatchMarker(editor);
    if (TagCloser *closer = TagCloser::of(editor); closer && !m_settings.closeTags)
        delete closer;
    else if (!closer && m_settings.closeTags)
        new TagCloser(editor);
}

QString EditorComforts::caretText(const TMemo *editor)
{
    if (!editor)
        return {};
    return QStringLiteral("Ln %1, Col %2").arg(editor->caretLine()).arg(editor->caretColumn());
}

bool EditorComforts::goToLine(Dialogs &dialogs, TMemo &editor)
{
    QString answer = QString::number(editor.caretLine());
    if (!dialogs.inputQuery(QStringLiteral("Go to Line"),
                            QStringLiteral("Line number (1 to %1):").arg(editor.blockCount()),
                            answer)) {
        editor.setFocus();
        return false;
    }
    bool isNumber = false;
    const int line = answer.trimmed().toInt(&isNumber);
    if (!isNumber || line < 1) {
        messageBeep(BeepKind::Default);
        editor.setFocus();
        return false;
    }
    const QTextBlock block =
        editor.document()->findBlockByNumber(std::min(line, editor.blockCount()) - 1);
    QTextCursor cursor(block);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    editor.setFocus();
    return true;
}

bool EditorComforts::jumpToMatchingTag(TMemo &editor)
{
    const Window window = textAroundCaret(editor);
    const int caret = editor.textCursor().position() - window.start;
    const std::optional<TagPair> pair = findMatchingTag(window.text, caret);
    if (!pair || !pair->match) {
        messageBeep(BeepKind::Default);
        return false;
    }
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(window.start + pair->match->start);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    if (TagMatchMarker *marker = TagMatchMarker::of(editor))
        marker->markNow();
    return true;
}

// --- the matching-tag marks ----------------------------------------------

TagMatchMarker::TagMatchMarker(TMemo &editor)
    : QObject(&editor), m_editor(editor), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("TagMatchMarker"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TagMatchMarker::markNow);
    connect(&editor, &QPlainTextEdit::cursorPositionChanged, m_timer, qOverload<>(&QTimer::start));
}

TagMatchMarker *TagMatchMarker::of(TMemo &editor)
{
    return editor.findChild<TagMatchMarker *>(QStringLiteral("TagMatchMarker"),
                                              Qt::FindDirectChildrenOnly);
}

void TagMatchMarker::markNow()
{
    m_timer->stop();
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_editor.textCursor().hasSelection()) {
        const Window window = textAroundCaret(m_editor);
        const int caret = m_editor.textCursor().position() - window.start;
        if (const std::optional<TagPair> pair = findMatchingTag(window.text, caret)) {
            const QColor colour = markColour(m_editor);
            marks << markOf(m_editor, window.start + pair->tag.start, pair->tag.length, colour);
            if (pair->match)
                marks << markOf(m_editor, window.start + pair->match->start, pair->match->length,
                                colour);
        }
    }
    m_editor.setSelectionLayer(QStringLiteral("tag match"), marks);
}

} // namespace orvex
